#pragma once
// The desktop of the real programs: Qt message boxes, modal event loops, Qt file and colour
// dialogs, detached processes and the desktop services.
#include <QLocale>
#include <QString>
#include <QStringList>

#include "platform/ui/desktop.h"

namespace molva::ui {

class QtDesktop : public Desktop {
public:
    QtDesktop();
    Answer messageBox(const MessageRequest& request) override;
    void runModal(Form& form) override;
    std::optional<FileDialogResult> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> chooseSaveFile(const FileDialogRequest& request) override;
    std::optional<Rgb> chooseColor(Rgb initial) override;
    bool startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) override;
    OpenResult openDocument(const std::filesystem::path& document, const std::string& type) override;
    [[noreturn]] void relaunchAndEnd() override;
    bool tryRelaunchAndEnd() override;
    [[noreturn]] void endProgram() override;
    void beep() override;
    void showBusy(bool on) override;
    void pause(int passes) override;
    ScreenSize screenSize() override;
    QImage captureScreen() override;

    // The program start on its own: QProcess::startDetached with the argument list as given.
    static bool startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments);
};

// Message text as a Qt label shows it: CR LF, LF CR, and lone CR or LF each make one line break.
QString messageTextForDisplay(const std::string& text);

// The program's locale, Chinese whatever the environment's is.
QLocale chineseLocale();
// A file size as the file dialogs show it: "787 字节", "1.47 KB", "30.00 MB".
QString chineseFileSize(qint64 bytes);

// A filter written "Text(*.txt)|*.txt;*.doc|..." as Qt's name filters ("Text(*.txt) (*.txt *.doc)");
// the dialogs show the name alone.
QStringList qtNameFilters(const std::string& filter);

}  // namespace molva::ui
