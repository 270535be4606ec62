/*
 * Plays the desktop for tests: expectations are queued beforehand, and a desktop call takes its
 * answer from the matching queue instead of showing anything. Calls are also logged for later
 * inspection. A call that was not expected, or an expectation left over when verify runs, goes
 * through fail, which records it and lets the test continue. Ending the program is played by
 * throwing ProgramEnded, so the code under test must let that exception through; ended_ exposes
 * code that carries on afterwards.
 */
#include "platform/ui/scripted_desktop.h"

#include <cstdio>
#include <system_error>

#include "platform/ui/handler.h"

namespace molva::ui {

namespace {

const char* kindName(ScriptedDesktop::DialogKind k) {
    switch (k) {
    case ScriptedDesktop::DialogKind::Open: return "open";
    case ScriptedDesktop::DialogKind::Save: return "save";
    case ScriptedDesktop::DialogKind::Color: return "colour";
    }
    return "?";
}

// The order matters, since defaultButton is an index into this list. It is the order in which
// QtDesktop adds its buttons, so an index means the same button on both desktops.
std::vector<Answer> offered(Buttons b) {
    switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

}  // namespace

const char* answerName(Answer a) {
    switch (a) {
    case Answer::Ok: return "确定";
    case Answer::Cancel: return "取消";
    case Answer::Yes: return "是";
    case Answer::No: return "否";
    case Answer::Retry: return "重试";
    }
    return "?";
}

ScriptedDesktop::ScriptedDesktop() = default;

ScriptedDesktop::~ScriptedDesktop() {
    // A test that never calls verify still has its leftover expectations reported here.
    if (!verified_) verify();
}

ScriptedDesktop& ScriptedDesktop::expectMessage(std::string text, Answer answer) {
    expectedMessages_.push_back({std::move(text), answer, nullptr});
    return *this;
}

ScriptedDesktop& ScriptedDesktop::expectMessage(std::string text, std::function<void()> whileShown, Answer answer) {
    expectedMessages_.push_back({std::move(text), answer, std::move(whileShown)});
    return *this;
}

ScriptedDesktop& ScriptedDesktop::expectModal(std::string formName, std::function<void(Form&)> handler) {
    ModalEntry e;
    // The label takes its copy before the name is moved into the matcher on the next line.
    e.label = formName;
    e.matches = [name = std::move(formName)](Form& f) { return f.name() == name; };
    e.run = std::move(handler);
    modal_.push_back(std::move(e));
    return *this;
}

ScriptedDesktop& ScriptedDesktop::expectOpenFile(std::optional<std::string> chosen, int filterIndex) {
    // Open and save expectations share one queue, so their order relative to each other is checked
    // too.
    files_.push_back({DialogKind::Open, std::move(chosen), filterIndex});
    return *this;
}

ScriptedDesktop& ScriptedDesktop::expectSaveFile(std::optional<std::string> chosen, int filterIndex) {
    files_.push_back({DialogKind::Save, std::move(chosen), filterIndex});
    return *this;
}

ScriptedDesktop& ScriptedDesktop::expectColor(std::optional<Rgb> chosen) {
    colors_.push_back(chosen);
    return *this;
}

ScriptedDesktop& ScriptedDesktop::duringNextPause(std::function<void()> action) {
    pauseActions_.push_back(std::move(action));
    return *this;
}

void ScriptedDesktop::setStartHandler(
    std::function<bool(const std::filesystem::path&, const std::vector<std::string>&)> h) {
    startHandler_ = std::move(h);
}

void ScriptedDesktop::setOpenDocumentResult(std::optional<OpenResult> result) { openResult_ = result; }

void ScriptedDesktop::setFailureHandler(std::function<void(const std::string&)> handler) {
    failureHandler_ = std::move(handler);
}

std::vector<std::string> ScriptedDesktop::messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages_) texts.push_back(m.request.text);
    return texts;
}

void ScriptedDesktop::fail(const std::string& what) {
    // Recorded whether or not a handler is set; stderr is used only without one.
    failures_.push_back(what);
    if (failureHandler_)
        failureHandler_(what);
    else
        std::fprintf(stderr, "scripted desktop: %s\n", what.c_str());
}

void ScriptedDesktop::checkNotEnded(const char* what) {
    if (ended_) fail(std::string(what) + " after the program ended (was ProgramEnded swallowed?)");
}

void ScriptedDesktop::verify() {
    // Set first so that the destructor does not verify again. The queues are emptied below, so a
    // second call reports nothing twice.
    verified_ = true;
    for (const auto& m : expectedMessages_) fail("expected message box never shown: \"" + m.text + "\"");
    for (const auto& m : modal_) fail("expected modal window never shown: " + m.label);
    for (const auto& f : files_) fail(std::string("expected ") + kindName(f.kind) + " dialog never shown");
    for (std::size_t i = 0; i < colors_.size(); ++i) fail("expected colour dialog never shown");
    for (std::size_t i = 0; i < pauseActions_.size(); ++i) fail("expected pause never made");
    expectedMessages_.clear();
    modal_.clear();
    files_.clear();
    colors_.clear();
    pauseActions_.clear();
}

Answer ScriptedDesktop::messageBox(const MessageRequest& request) {
    checkNotEnded("message box");
    const std::vector<Answer> buttons = offered(request.buttons);
    // Starts from the default button, with the index held within the list: for Yes/No, 5 becomes 1
    // (No) and -1 becomes 0 (Yes). This answer stands when no message was expected or the scripted
    // answer is not among the buttons.
    Answer answer = buttons[std::min<std::size_t>(static_cast<std::size_t>(std::max(0, request.defaultButton)),
                                                  buttons.size() - 1)];
    if (expectedMessages_.empty()) {
        fail("unexpected message box \"" + request.title + "\": \"" + request.text + "\"");
    } else {
        // Taken off the queue before whileShown runs, so a message box opened from inside it meets
        // the next expectation. A wrong text still uses up the entry, and its answer is still
        // given if the box has that button.
        MessageEntry e = std::move(expectedMessages_.front());
        expectedMessages_.pop_front();
        if (e.text != request.text)
            fail("message box shows \"" + request.text + "\", expected \"" + e.text + "\"");
        if (std::find(buttons.begin(), buttons.end(), e.answer) == buttons.end())
            fail(std::string("answer ") + answerName(e.answer) + " is not a button of \"" + request.text + "\"");
        else
            answer = e.answer;
        if (e.whileShown) e.whileShown();
    }
    // Logged once the answer is known, so a box opened during whileShown stands before this one in
    // the log.
    messages_.push_back({request, answer});
    return answer;
}

void ScriptedDesktop::runModal(Form& form) {
    checkNotEnded("modal show");
    modalShows_.push_back(form.name());
    // Windows are matched by name, not by position in the queue; two entries for the same name are
    // used in the order they were added.
    auto it = std::find_if(modal_.begin(), modal_.end(), [&](const ModalEntry& e) { return e.matches(form); });
    form.presentModal();
    if (it == modal_.end()) {
        fail("unexpected modal window " + form.name());
        form.hide();
        return;
    }
    // The handler is moved out and its entry erased before it runs, because it may open further
    // modal windows or add expectations that change modal_.
    auto run = std::move(it->run);
    modal_.erase(it);
    run(form);
    // A real modal loop would still be waiting here, so a handler has to close or hide the window.
    // Hiding it lets the test go on.
    if (form.loaded() && form.visible()) {
        fail("modal window " + form.name() + " is still open after its handler (the program would wait)");
        form.hide();
    }
}

std::optional<FileDialogResult> ScriptedDesktop::fileDialog(DialogKind kind, const FileDialogRequest& request) {
    checkNotEnded("file dialog");
    dialogs_.push_back({kind, request});
    // A dialog of the wrong kind leaves the front entry in place: with a save expected, an open
    // dialog fails and the save entry still waits for its own dialog.
    if (files_.empty() || files_.front().kind != kind) {
        fail(std::string("unexpected ") + kindName(kind) + " dialog \"" + request.title + "\"");
        return std::nullopt;
    }
    FileEntry e = std::move(files_.front());
    files_.pop_front();
    // An entry without a file plays the user cancelling, which is not a failure.
    if (!e.chosen) return std::nullopt;
    return FileDialogResult{*e.chosen, e.filterIndex};
}

std::optional<FileDialogResult> ScriptedDesktop::chooseOpenFile(const FileDialogRequest& request) {
    return fileDialog(DialogKind::Open, request);
}

std::optional<FileDialogResult> ScriptedDesktop::chooseSaveFile(const FileDialogRequest& request) {
    return fileDialog(DialogKind::Save, request);
}

std::optional<Rgb> ScriptedDesktop::chooseColor(Rgb) {
    checkNotEnded("colour dialog");
    dialogs_.push_back({DialogKind::Color, {}});
    if (colors_.empty()) {
        fail("unexpected colour dialog");
        return std::nullopt;
    }
    auto c = colors_.front();
    colors_.pop_front();
    return c;
}

bool ScriptedDesktop::startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    checkNotEnded("program start");
    starts_.push_back({program, arguments});
    // Without a handler a start counts as successful; nothing is really launched.
    return startHandler_ ? startHandler_(program, arguments) : true;
}

OpenResult ScriptedDesktop::openDocument(const std::filesystem::path& document, const std::string& type) {
    checkNotEnded("document opening");
    opened_.push_back(document);
    openedTypes_.push_back(type);
    // A fixed result wins over the check of the disk. Otherwise an existing path counts as opened,
    // and an error while looking counts as not found.
    if (openResult_) return *openResult_;
    std::error_code ec;
    return std::filesystem::exists(document, ec) ? OpenResult::Opened : OpenResult::NotFound;
}

void ScriptedDesktop::relaunchAndEnd() {
    checkNotEnded("relaunch");
    ++relaunches_;
    // Set before the end actions, so a checked desktop call made by one of them is reported as
    // coming after the end.
    ended_ = true;
    runProgramEndActions();
    throw ProgramEnded{true};
}

bool ScriptedDesktop::tryRelaunchAndEnd() {
    if (failRelaunch_) {
        checkNotEnded("relaunch");
        // The simulated failure serves one attempt; the next one relaunches. That path has no
        // return value because relaunchAndEnd leaves by throwing.
        failRelaunch_ = false;
        return false;
    }
    ScriptedDesktop::relaunchAndEnd();
}

void ScriptedDesktop::endProgram() {
    checkNotEnded("end");
    ended_ = true;
    runProgramEndActions();
    throw ProgramEnded{false};
}

void ScriptedDesktop::beep() { ++beeps_; }

void ScriptedDesktop::showBusy(bool on) {
    if (on) {
        // Counts a spell only when the depth leaves zero: on, on, off, off, on gives two spells
        // and a depth of 1.
        if (busyDepth_++ == 0) ++busySpells_;
    } else if (busyDepth_ == 0) {
        // The depth stays at zero, so a surplus call does not upset later pairs.
        fail("the busy cursor taken off more often than it was put on");
    } else {
        --busyDepth_;
    }
}

void ScriptedDesktop::pause(int passes) {
    pauses_.push_back(passes);
    if (!pauseActions_.empty()) {
        // One action is used per pause, whatever the number of passes. It leaves the queue before
        // running, so a pause made inside it takes the next action.
        auto action = std::move(pauseActions_.front());
        pauseActions_.pop_front();
        runHandler(action);
    }
}

QImage ScriptedDesktop::captureScreen() {
    if (!screenImage_.isNull()) return screenImage_;
    // Without a set image the capture is plain white, each side being the screen size divided by
    // 15 with the remainder dropped: a width of 15360 gives 1024 pixels.
    QImage img(screen_.width / 15, screen_.height / 15, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

}  // namespace molva::ui
