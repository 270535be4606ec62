#include "platform/ui/qt_desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include "platform/ui/desktop_entry.h"
#include "platform/ui/form.h"
#include "platform/ui/handler.h"
#include "platform/ui/programs.h"
#include "platform/ui/twips.h"

namespace molva::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }
QString qpath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// Offscreen there is nobody to answer: a test that reaches a real dialog has forgotten to
// install its scripted desktop, and would otherwise hang.
void refuseOffscreen(const char* what) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "molva ui: %s on the offscreen platform; install a ScriptedDesktop\n", what);
        std::abort();
    }
}

QWidget* dialogParent() {
    if (Form* f = activeForm()) return f->window();
    return QApplication::activeWindow();
}

}  // namespace

QString messageTextForDisplay(const std::string& text) {
    const QString in = qs(text);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        if (c == u'\r' || c == u'\n') {
            out += u'\n';
            if (i + 1 < in.size() && (in[i + 1] == u'\r' || in[i + 1] == u'\n') && in[i + 1] != c) ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList qtNameFilters(const std::string& filter) {
    QStringList result;
    const QStringList parts = qs(filter).split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        result << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return result;
}

QtDesktop::QtDesktop() {
    // Windows end the program when the last one unloads (Form); a message box shown while no
    // window is on screen must not.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

namespace {

// A message box centred on the screen of its window and held wholly on it, whatever the place of
// the window it belongs to.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!s) return;
        const QRect area = s->availableGeometry();
        const QSize outer = frameGeometry().size();
        QPoint at(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
        move(at);
    }
};

}  // namespace

Answer QtDesktop::messageBox(const MessageRequest& request) {
    refuseOffscreen("a message box");
    CentredMessageBox box(dialogParent());
    box.setWindowTitle(qs(request.title));
    box.setTextFormat(Qt::PlainText);
    box.setText(messageTextForDisplay(request.text));
    switch (request.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    std::vector<std::pair<QPushButton*, Answer>> buttons;
    auto add = [&](const char* text, QMessageBox::ButtonRole role, Answer a) {
        buttons.emplace_back(box.addButton(QString::fromUtf8(text), role), a);
    };
    switch (request.buttons) {
    case Buttons::Ok: add("确定", QMessageBox::AcceptRole, Answer::Ok); break;
    case Buttons::OkCancel:
        add("确定", QMessageBox::AcceptRole, Answer::Ok);
        add("取消", QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::YesNo:
        add("是", QMessageBox::YesRole, Answer::Yes);
        add("否", QMessageBox::NoRole, Answer::No);
        break;
    case Buttons::YesNoCancel:
        add("是", QMessageBox::YesRole, Answer::Yes);
        add("否", QMessageBox::NoRole, Answer::No);
        add("取消", QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::RetryCancel:
        add("重试", QMessageBox::AcceptRole, Answer::Retry);
        add("取消", QMessageBox::RejectRole, Answer::Cancel);
        break;
    }
    const std::size_t def = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, request.defaultButton)),
                                                  buttons.size() - 1);
    box.setDefaultButton(buttons[def].first);
    // The close box of a Yes/No box has no answer of its own; Escape and the close box give the
    // last button (No, Cancel), an OK box gives OK.
    box.setEscapeButton(buttons.back().first);
    box.exec();
    for (const auto& [button, answer] : buttons)
        if (box.clickedButton() == button) return answer;
    return buttons.back().second;
}

void QtDesktop::runModal(Form& form) {
    refuseOffscreen("a modal window");
    QEventLoop loop;
    bool ended = false;
    form.setModalEndListener([&] {
        ended = true;
        loop.quit();
    });
    form.presentModal();
    if (!ended && form.visible()) loop.exec(QEventLoop::DialogExec);
    form.setModalEndListener(nullptr);
}

namespace {

std::optional<FileDialogResult> runFileDialog(const FileDialogRequest& request, bool save) {
    refuseOffscreen("a file dialog");
    QFileDialog dialog(dialogParent(), qs(request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!request.initialFolder.empty()) dialog.setDirectory(qs(request.initialFolder));
    if (!request.fileName.empty()) dialog.selectFile(qs(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    FileDialogResult r;
    r.fileName = QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
    r.filterIndex = filters.isEmpty() ? 1 : static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (r.filterIndex < 1) r.filterIndex = 1;
    return r;
}

}  // namespace

std::optional<FileDialogResult> QtDesktop::chooseOpenFile(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

std::optional<FileDialogResult> QtDesktop::chooseSaveFile(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

std::optional<Rgb> QtDesktop::chooseColor(Rgb initial) {
    refuseOffscreen("a colour dialog");
    const QColor c = QColorDialog::getColor(toQColor(initial), dialogParent());
    if (!c.isValid()) return std::nullopt;
    return fromQColor(c);
}

bool QtDesktop::startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    QStringList args;
    for (const auto& a : arguments) args << qs(a);
    return QProcess::startDetached(qpath(program), args);
}

bool QtDesktop::startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    return startDetached(program, arguments);
}

namespace {

// The output of a short program the desktop provides, or nothing when it is not there or fails.
QString outputOf(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return {};
    QProcess p;
    p.start(path, arguments);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The file of a desktop entry id: "org.kde.kate.desktop", or "kde-kate.desktop" in a folder
// "kde" of the applications folders.
QString desktopEntryFile(QString id) {
    for (;;) {
        const QString found = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
        if (!found.isEmpty()) return found;
        const qsizetype dash = id.indexOf(u'-');
        if (dash < 0) return {};
        id[dash] = u'/';
    }
}

QString executableOf(const std::string& program) {
    const QString p = QString::fromStdString(program);
    if (p.contains(u'/')) return QFileInfo(p).isExecutable() ? p : QString();
    return QStandardPaths::findExecutable(p);
}

// The argument list of the entry for the file, with the program found; empty when the entry
// cannot start here (a missing program, a terminal application without a terminal).
QStringList launchCommand(const QString& entryFile, const QFileInfo& document) {
    QFile f(entryFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto entry = parseDesktopEntry(f.readAll().toStdString());
    if (!entry || entry->hidden) return {};
    if (!entry->tryExec.empty() && executableOf(entry->tryExec).isEmpty()) return {};
    const auto command = commandForFile(*entry, document.absoluteFilePath().toStdString(),
                                        QUrl::fromLocalFile(document.absoluteFilePath()).toString().toStdString(),
                                        entryFile.toStdString());
    if (!command) return {};
    QStringList args;
    for (const std::string& a : *command) args << QString::fromStdString(a);
    args[0] = executableOf(command->front());
    if (args[0].isEmpty()) return {};
    if (entry->terminal) {
        const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        if (terminal.isEmpty()) return {};
        args.prepend(QStringLiteral("-e"));
        args.prepend(terminal);
    }
    return args;
}

}  // namespace

OpenResult QtDesktop::openDocument(const std::filesystem::path& document, const std::string& type) {
    const QFileInfo info(qpath(document));
    if (!info.exists()) return OpenResult::NotFound;
    const QString mime = type.empty() ? QMimeDatabase().mimeTypeForFile(info).name() : qs(type);
    // The desktop's own choice for the type, through its MIME defaults; the application is
    // started here with the argument list its entry gives, so the type chosen is the one used
    // (a ".doc" handed to xdg-open would go to the word processor).
    const QString ids = outputOf(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
    for (const QString& id : ids.split(u';', Qt::SkipEmptyParts)) {
        const QString entryFile = desktopEntryFile(id.trimmed());
        if (entryFile.isEmpty()) continue;
        QStringList args = launchCommand(entryFile, info);
        if (args.isEmpty()) continue;
        const QString program = args.takeFirst();
        if (QProcess::startDetached(program, args)) return OpenResult::Opened;
    }
    return OpenResult::NoApplication;
}

void QtDesktop::relaunchAndEnd() {
    startDetached(ownExecutable(), {});
    QtDesktop::endProgram();
}

bool QtDesktop::tryRelaunchAndEnd() {
    if (!startDetached(ownExecutable(), {})) return false;
    QtDesktop::endProgram();
}

void QtDesktop::endProgram() {
    runProgramEndActions();
    std::fflush(nullptr);
    // At once: no closing handler of any window runs.
    std::_Exit(0);
}

void QtDesktop::beep() { QApplication::beep(); }

void QtDesktop::pause(int passes) {
    for (int i = 0; i < passes; ++i) QCoreApplication::processEvents();
}

ScreenSize QtDesktop::screenSize() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    return {toTwips(s->geometry().width()), toTwips(s->geometry().height())};
}

QImage QtDesktop::captureScreen() {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    return s->grabWindow(0).toImage();
}

}  // namespace molva::ui
