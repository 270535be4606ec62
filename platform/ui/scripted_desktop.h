#pragma once
// The desktop of the tests: answers from queues, runs a handler when a window is shown modally,
// records every message, dialog, start, opened document, relaunch, end, beep and pause, and
// reports everything nobody scripted (a message box, a modal window, a dialog) as a failure.
// Ending throws ProgramEnded. Failures go to the failure handler (GoogleTest's ADD_FAILURE in
// tests/support/gtest_support.h) and are kept in failures().
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/desktop.h"
#include "platform/ui/form.h"

namespace molva::ui {

class ScriptedDesktop : public Desktop {
public:
    struct MessageRecord {
        MessageRequest request;
        Answer answer;
    };
    struct StartRecord {
        std::filesystem::path program;
        std::vector<std::string> arguments;
    };
    enum class DialogKind { Open, Save, Color };
    struct DialogRecord {
        DialogKind kind;
        FileDialogRequest request;  // empty for a colour dialog
    };

    ScriptedDesktop();
    ~ScriptedDesktop() override;

    // --- the script ---------------------------------------------------------------------------
    // The next message box must show exactly this text; it gets the answer.
    ScriptedDesktop& expectMessage(std::string text, Answer answer = Answer::Ok);
    // The same, running `whileShown` while the box is up, before the answer (what the screen
    // shows then, or an event that comes meanwhile, such as a resize by the window manager).
    ScriptedDesktop& expectMessage(std::string text, std::function<void()> whileShown, Answer answer = Answer::Ok);
    // The next modal show of a window of this name (or, below, this type) runs the handler,
    // which plays the user and must leave the window closed or hidden. Handlers for one window
    // are used in the order given; windows of other names do not disturb the order.
    ScriptedDesktop& expectModal(std::string formName, std::function<void(Form&)> handler);
    template <class F>
    ScriptedDesktop& expectModal(std::function<void(F&)> handler) {
        ModalEntry e;
        e.label = typeid(F).name();
        e.matches = [](Form& f) { return dynamic_cast<F*>(&f) != nullptr; };
        e.run = [h = std::move(handler)](Form& f) { h(dynamic_cast<F&>(f)); };
        modal_.push_back(std::move(e));
        return *this;
    }
    // A file dialog: the chosen full path, or std::nullopt for Cancel.
    ScriptedDesktop& expectOpenFile(std::optional<std::string> chosen, int filterIndex = 1);
    ScriptedDesktop& expectSaveFile(std::optional<std::string> chosen, int filterIndex = 1);
    ScriptedDesktop& expectColor(std::optional<Rgb> chosen);
    // Runs at the next pause (an event that arrives while a handler processes messages).
    ScriptedDesktop& duringNextPause(std::function<void()> action);

    // Program start: by default recorded and reported as started. A handler may do the real
    // start (QtDesktop::startDetached) or refuse it.
    void setStartHandler(std::function<bool(const std::filesystem::path&, const std::vector<std::string>&)> h);
    // Desktop opener: by default Opened for an existing file and NotFound for a missing one.
    void setOpenDocumentResult(std::optional<OpenResult> result);
    // The next tryRelaunchAndEnd finds that the copy cannot be started.
    void failNextRelaunch() { failRelaunch_ = true; }
    void setScreenSize(ScreenSize size) { screen_ = size; }
    void setScreenImage(QImage image) { screenImage_ = std::move(image); }
    void setFailureHandler(std::function<void(const std::string&)> handler);

    // --- what happened ------------------------------------------------------------------------
    const std::vector<MessageRecord>& messages() const { return messages_; }
    std::vector<std::string> messageTexts() const;
    const std::vector<StartRecord>& starts() const { return starts_; }
    const std::vector<std::filesystem::path>& openedDocuments() const { return opened_; }
    // The MIME type each was handed over as, in the same order ("" for the document's own).
    const std::vector<std::string>& openedDocumentTypes() const { return openedTypes_; }
    const std::vector<std::string>& modalShows() const { return modalShows_; }
    const std::vector<DialogRecord>& dialogs() const { return dialogs_; }
    const std::vector<int>& pauses() const { return pauses_; }
    int beeps() const { return beeps_; }
    // How many times the busy cursor was put on, and whether it is on now.
    int busySpells() const { return busySpells_; }
    bool busyNow() const { return busyDepth_ > 0; }
    int relaunches() const { return relaunches_; }
    bool ended() const { return ended_; }
    const std::vector<std::string>& failures() const { return failures_; }

    // Reports every expectation not used up (also done on destruction, once).
    void verify();

    // --- Desktop ------------------------------------------------------------------------------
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
    ScreenSize screenSize() override { return screen_; }
    QImage captureScreen() override;

private:
    struct MessageEntry {
        std::string text;
        Answer answer;
        std::function<void()> whileShown;
    };
    struct ModalEntry {
        std::string label;
        std::function<bool(Form&)> matches;
        std::function<void(Form&)> run;
    };
    struct FileEntry {
        DialogKind kind;
        std::optional<std::string> chosen;
        int filterIndex;
    };
    void fail(const std::string& what);
    void checkNotEnded(const char* what);
    std::optional<FileDialogResult> fileDialog(DialogKind kind, const FileDialogRequest& request);

    std::deque<MessageEntry> expectedMessages_;
    std::deque<ModalEntry> modal_;
    std::deque<FileEntry> files_;
    std::deque<std::optional<Rgb>> colors_;
    std::deque<std::function<void()>> pauseActions_;
    std::function<bool(const std::filesystem::path&, const std::vector<std::string>&)> startHandler_;
    std::optional<OpenResult> openResult_;
    std::function<void(const std::string&)> failureHandler_;
    ScreenSize screen_{15360, 11520};  // 1024 x 768 pixels
    QImage screenImage_;

    std::vector<MessageRecord> messages_;
    std::vector<StartRecord> starts_;
    std::vector<std::filesystem::path> opened_;
    std::vector<std::string> openedTypes_;
    std::vector<std::string> modalShows_;
    std::vector<DialogRecord> dialogs_;
    std::vector<int> pauses_;
    std::vector<std::string> failures_;
    int beeps_ = 0;
    int busySpells_ = 0;
    int busyDepth_ = 0;
    int relaunches_ = 0;
    bool failRelaunch_ = false;
    bool ended_ = false;
    bool verified_ = false;
};

const char* answerName(Answer a);

}  // namespace molva::ui
