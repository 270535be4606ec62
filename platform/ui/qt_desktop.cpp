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
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTreeView>
#include <QUrl>

#include "platform/ui/busy_cursor.h"
#include "platform/ui/classic_look.h"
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

QLocale chineseLocale() { return QLocale(QLocale::Chinese, QLocale::China); }

QString chineseFileSize(qint64 bytes) {
    if (bytes < 1024) return QStringLiteral("%1 字节").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    return chineseLocale().toString(value, 'f', 2) + u' ' + QLatin1String(units[unit]);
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
        QMessageBox::showEvent(e);  // lays the box out: its text's width and wrapping
        // The text is centred in its label and drawn within it: room above and below its lines
        // keeps the underscores of a file name on the last line.
        if (auto* text = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            const int lines = text->wordWrap() ? text->heightForWidth(text->width()) : text->sizeHint().height();
            if (text->minimumHeight() < lines + 2 * kTextUnderhang) {
                text->setMinimumHeight(lines + 2 * kTextUnderhang);
                // Laid out again now, so that the box is centred at its new height.
                QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
            }
        }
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

// Room a window manager's title bar takes beside the title: its icon, three buttons and margins.
constexpr int kTitleBarRoom = 160;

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
    // Wide enough that a window manager shows the title whole beside its icon and buttons (a
    // short message would make the box narrower than "提示" and its frame).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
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

// Qt's file model writes sizes and dates in the system's locale ("5 bytes", "17 Dec 2026"), which
// on many servers is not Chinese: the dialogs show them through this model, in Chinese, whatever
// the system's locale is.
class ChineseFileDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1: return files->isDir(source) ? QString() : chineseFileSize(files->size(source));
        // Qt's Chinese texts lack the type of a folder and a drive.
        case 2:
            if (files->isDir(source)) return QDir(files->filePath(source)).isRoot() ? QStringLiteral("驱动器") : QStringLiteral("文件夹");
            return QIdentityProxyModel::data(index, role);
        default: return chineseLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
    }
};

// Open and save dialogs at 1024 x 768 and above: the name, size, type and date columns whole.
constexpr QSize kFileDialogSize{900, 560};

std::optional<FileDialogResult> runFileDialog(const FileDialogRequest& request, bool save) {
    refuseOffscreen("a file dialog");
    QFileDialog dialog(dialogParent(), qs(request.title));
    // Qt's own dialog whatever the desktop offers, so that it is Chinese and sized as below.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // A filter reads as the program names it, once: not "BMP Files(*.BMP) (*.bmp)".
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setProxyModel(new ChineseFileDetails(&dialog));
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < 4; ++column) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() - QSize(40, 60) : kFileDialogSize;
    dialog.resize(kFileDialogSize.boundedTo(room));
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

void QtDesktop::showBusy(bool on) {
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    // The thread goes on working: the request leaves now, not when it next waits for events.
    flushWindowSystem();
}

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
