#pragma once
// The one seam for everything that leaves a window: message boxes, modal show, file and colour
// dialogs, program start, document opening, relaunch, end, beep, pauses, screen size and capture.
// Programs install a QtDesktop; tests install a ScriptedDesktop. Nothing else in the code calls
// Qt's message boxes, dialogs, processes or desktop services.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "platform/ui/colors.h"

namespace molva::ui {

class Form;

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Question, Information, Exclamation, Critical };
// Buttons read "确定", "取消", "是", "否", "重试".
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
    std::string text;             // line ends as the caller wrote them (CR LF, LF CR, ...)
    std::string title = "提示";
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 0;        // 0 the first button, 1 the second, 2 the third
};

// An open or save dialog. The filter is written as the programs write it:
// "BMP Files(*.BMP)|*.bmp|All(*.*)|*.*", patterns of one entry separated by ";".
struct FileDialogRequest {
    std::string title;
    std::string filter;
    int filterIndex = 1;          // 1-based
    std::string fileName;         // proposed name (full path or bare)
    std::string initialFolder;
    // An open dialog refuses a name that does not exist unless the program answers such a name
    // itself (a save dialog takes any name).
    bool mustExist = true;
};
struct FileDialogResult {
    std::string fileName;         // full path
    int filterIndex = 1;
};

enum class OpenResult { Opened, NotFound, NoApplication };

struct ScreenSize {
    int width = 0;                // twips
    int height = 0;
};

// Thrown by a scripted desktop where the program would end; a test catches it. It derives from
// nothing, so handlers that catch std::exception let it through: handlers never catch (...).
struct ProgramEnded {
    bool relaunched = false;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual Answer messageBox(const MessageRequest& request) = 0;
    // The form is loaded; shows it modally and returns when it is hidden or unloaded.
    virtual void runModal(Form& form) = 0;
    virtual std::optional<FileDialogResult> chooseOpenFile(const FileDialogRequest& request) = 0;
    // No overwrite question of the dialog's own: the windows ask themselves.
    virtual std::optional<FileDialogResult> chooseSaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<Rgb> chooseColor(Rgb initial) = 0;

    // Starts a program with an argument list (no shell, no quoting); false when it cannot start.
    virtual bool startProgram(const std::filesystem::path& program,
                              const std::vector<std::string>& arguments) = 0;
    // Hands a document to the desktop's application for a MIME type ("text/plain" for the code
    // page 936 text files whatever their extension; empty: the document's own type), started
    // with an argument list. NoApplication when the desktop names none that can start.
    virtual OpenResult openDocument(const std::filesystem::path& document, const std::string& type) = 0;
    // Starts a fresh copy of the own executable (by its full path) and ends this one.
    [[noreturn]] virtual void relaunchAndEnd() = 0;
    // The same, except that when the copy cannot be started this one is not ended: false.
    virtual bool tryRelaunchAndEnd() = 0;
    // Ends the program at once: no closing handler runs; the end actions run, files are closed.
    [[noreturn]] virtual void endProgram() = 0;

    virtual void beep() = 0;
    // The busy cursor over the program's windows from now on (on), or their own cursors again
    // (off); calls nest, as often off as on. See BusyCursor.
    virtual void showBusy(bool on) = 0;
    // Processes pending window messages the given number of times.
    virtual void pause(int passes) = 0;
    virtual ScreenSize screenSize() = 0;
    virtual QImage captureScreen() = 0;
};

// The installed desktop; a QtDesktop is made on first use when none is installed.
Desktop& desktop();
// Installs a desktop (not owned) and returns the one installed before; nullptr goes back to the
// default QtDesktop.
Desktop* installDesktop(Desktop* d);

// Actions run when the program ends through endProgram or relaunchAndEnd (closing a file that a
// window keeps open across windows). Registered for the life of the object.
class AtProgramEnd {
public:
    explicit AtProgramEnd(std::function<void()> action);
    ~AtProgramEnd();
    AtProgramEnd(const AtProgramEnd&) = delete;
    AtProgramEnd& operator=(const AtProgramEnd&) = delete;

private:
    friend void runProgramEndActions();
    std::function<void()> action_;
};
// Runs every registered end action, newest first, passing over their failures. Desktops call it.
void runProgramEndActions();

// Shortcuts through desktop().
Answer msgBox(std::string_view text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              std::string_view title = "提示", int defaultButton = 0);
void doEvents(int passes);
void beep();
int screenWidth();   // twips
int screenHeight();  // twips
bool startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);
OpenResult openWithDesktop(const std::filesystem::path& document, const std::string& type = {});
inline constexpr const char* kPlainTextType = "text/plain";
inline constexpr const char* kPdfType = "application/pdf";
[[noreturn]] void relaunchAndEnd();
bool tryRelaunchAndEnd();
[[noreturn]] void endProgram();

}  // namespace molva::ui
