/*
 * Fills the drive, folder and file lists of a chooser from the mounted volumes and the file
 * system, and tells the window when a choice changes. Each control keeps plain state (a root index
 * or a path) beside its Qt widget, and a fill reads the disk and rebuilds the rows in the same
 * order as that state, so row numbers serve as indexes into it. Code that moves a selection blocks
 * the widget's signals and runs the handler itself, while user actions arrive through Qt signals.
 * Paths given to a setter are checked before any state changes, so a refused path leaves the
 * control as it was. linkFileChooser chains the three: drive to folder, folder to files, file to
 * name box.
 */
#include "platform/ui/file_lists.h"

#include "platform/ui/text_box.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include "platform/ui/handler.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/list_widget.h"

namespace molva::ui {

namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// True when path is root or lies below it. The added slash keeps "/media/usb2" from counting as
// inside "/media/usb". The root "/" needs its own case, since adding a slash would look for "//".
bool startsWithFolder(const QString& path, const QString& root) {
    if (root == QLatin1String("/")) return path.startsWith(u'/');
    return path == root || path.startsWith(root + u'/');
}

// Pseudo and system volumes hold nothing a user would choose.
bool isUserVolume(const QStorageInfo& v) {
    static const QStringList skipTypes = {QStringLiteral("tmpfs"),    QStringLiteral("devtmpfs"),
                                          QStringLiteral("squashfs"), QStringLiteral("ramfs"),
                                          QStringLiteral("autofs"),   QStringLiteral("overlay"),
                                          QStringLiteral("proc"),     QStringLiteral("sysfs")};
    const QString root = v.rootPath();
    // The root volume passes before the type test, because "/" can itself be of a skipped type
    // such as overlay.
    if (root == QLatin1String("/")) return true;
    if (!v.isValid() || !v.isReady()) return false;
    if (skipTypes.contains(QString::fromLatin1(v.fileSystemType()))) return false;
    // Whole folder names are compared: "/boot/efi" is skipped, a volume at "/bootcamp" is not.
    for (const char* sys : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot"})
        if (startsWithFolder(root, QString::fromLatin1(sys))) return false;
    return true;
}

// Rows of a folder or file list too long for it lose the middle of their text, not its end: the
// start and the end of a name tell folders and files apart. The whole path is the row's tool tip.
void elideRowsInTheMiddle(QListWidget* list) { list->setTextElideMode(Qt::ElideMiddle); }

// Draws each row of a folder list its indent (kRowIndentRole, in pixels) in from the left.
class IndentedRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves, so the row gets narrower and the base class elides the name to
        // the room that is left. A row without the role reads as 0 and is drawn unindented.
        indented.rect.setLeft(indented.rect.left() + index.data(kRowIndentRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Adds the same indent that paint() takes away, so the width asked for still covers the
        // whole name.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(index.data(kRowIndentRole).toInt(), 0);
    }
};

// Keeps the levels of a folder list indented to fit the list when its rows' room changes.
class ReindentOnResize final : public QObject {
public:
    // The list is the parent and so deletes this object. The filter sits on the viewport because
    // indent() measures the viewport's width, which also changes when a scroll bar comes or goes.
    ReindentOnResize(QListWidget* list, std::function<void()> reindent) : QObject(list), reindent_(std::move(reindent)) {
        list->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) reindent_();
        // False lets the viewport go on to handle the resize itself.
        return false;
    }

private:
    std::function<void()> reindent_;
};

QString volumeName(const QString& root) {
    const QStorageInfo v(root);
    return v.isValid() ? v.name() : QString();
}

// The folder as a clean absolute path; PathError when it is no readable folder.
fs::path readableFolder(std::string_view path) {
    QString q = toQString(path);
    // An empty path would otherwise resolve to the current folder and be accepted.
    if (q.isEmpty()) throw PathError("路径未找到", std::string(path));
    const QFileInfo info(QDir::current(), q);
    // Cleaning works on the text alone: from "/home/u/src", "../docs/" becomes "/home/u/docs".
    // Links are not resolved, which is why the cleaned path is looked up afresh below.
    const QString abs = QDir::cleanPath(info.absoluteFilePath());
    const QFileInfo clean(abs);
    if (!clean.exists() || !clean.isDir()) throw PathError("路径未找到", std::string(path));
    if (!clean.isReadable() || !QDir(abs).isReadable()) throw PathError("设备未准备好", std::string(path));
    return fs::path(abs.toStdString());
}

// Not checked as readableFolder() does, so a list can be built even when the current folder cannot
// be read.
fs::path currentFolderPath() { return fs::path(QDir::currentPath().toStdString()); }

}  // namespace

// The result is never empty, and DriveListBox relies on that when it indexes its roots. "/" stays
// out of the sort to remain first, and a mount point listed twice is taken once: "/media/b", "/",
// "/media/a", "/media/a" gives "/", "/media/a", "/media/b".
std::vector<std::string> listDrives() {
    std::vector<std::string> roots{"/"};
    std::vector<std::string> others;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const std::string root = v.rootPath().toStdString();
        if (root == "/" || !isUserVolume(v)) continue;
        if (std::find(others.begin(), others.end(), root) == others.end()) others.push_back(root);
    }
    std::sort(others.begin(), others.end());
    roots.insert(roots.end(), others.begin(), others.end());
    return roots;
}

// --- DriveListBox -------------------------------------------------------------------------------

DriveListBox::DriveListBox(Parent parent) : Control(new QComboBox(parent.widget()), true) {
    fill();
    const QString cur = QDir::currentPath();
    // The longest matching root wins. For "/media/usb/docs" both "/" and "/media/usb" match, and
    // the second is the volume that holds the folder. Starting at 0 is sound because "/" holds
    // every absolute path.
    int best = 0;
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (startsWithFolder(cur, QString::fromStdString(roots_[i])) &&
            roots_[i].size() > roots_[static_cast<std::size_t>(best)].size())
            best = static_cast<int>(i);
    current_ = best;
    QSignalBlocker block(combo());
    combo()->setCurrentIndex(best);
    // activated is sent for the user's choices only, not for setCurrentIndex(), so setDrive() has
    // to run onChange itself.
    QObject::connect(combo(), &QComboBox::activated, combo(), [this](int index) { pick(index); });
}

// The widget goes in the destructor body, while the members its connected handlers use still
// exist.
DriveListBox::~DriveListBox() { destroyWidget(); }

QComboBox* DriveListBox::combo() const { return static_cast<QComboBox*>(widget()); }

void DriveListBox::fill() {
    // The choice is remembered by its root, not its index, since volumes that come or go shift the
    // indexes. If the volume has gone, the choice falls back to "/" without running onChange.
    const std::string keep = roots_.empty() ? std::string() : roots_[static_cast<std::size_t>(current_)];
    roots_ = listDrives();
    QSignalBlocker block(combo());
    combo()->clear();
    current_ = 0;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        const QString root = QString::fromStdString(roots_[i]);
        const QString name = volumeName(root);
        combo()->addItem(name.isEmpty() ? root : root + QStringLiteral(" [") + name + u']');
        if (roots_[i] == keep) current_ = static_cast<int>(i);
    }
    combo()->setCurrentIndex(current_);
}

void DriveListBox::pick(int index) {
    if (index < 0 || index >= static_cast<int>(roots_.size())) return;
    if (index == current_) return;
    const QString root = QString::fromStdString(roots_[static_cast<std::size_t>(index)]);
    // Tested before current_ moves, so drive() never reports a drive that failed this test.
    if (!QFileInfo(root).isDir() || !QDir(root).isReadable()) {
        // A drive that is not ready: the list stays at the old drive, as a failed change does.
        QSignalBlocker block(combo());
        combo()->setCurrentIndex(current_);
        return;
    }
    current_ = index;
    if (onChange) runFromWindowSystem([this] { onChange(); });
}

std::string DriveListBox::drive() const { return roots_.empty() ? std::string("/") : roots_[static_cast<std::size_t>(current_)]; }

void DriveListBox::setDrive(std::string_view path) {
    // Throws before anything has changed. The match below uses the roots of the last fill(), so a
    // folder on a volume mounted since then counts as part of the volume around it until
    // refresh().
    const fs::path folder = readableFolder(path);
    const QString q = qpath(folder);
    int best = -1;
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (startsWithFolder(q, QString::fromStdString(roots_[i])) &&
            (best < 0 || roots_[i].size() > roots_[static_cast<std::size_t>(best)].size()))
            best = static_cast<int>(i);
    if (best < 0) throw PathError("设备未准备好", std::string(path));
    if (best == current_) return;
    current_ = best;
    {
        QSignalBlocker block(combo());
        combo()->setCurrentIndex(best);
    }
    runHandler(onChange);
}

int DriveListBox::listCount() const { return combo()->count(); }

std::string DriveListBox::item(int index) const {
    if (index < 0 || index >= listCount()) throw PropertyError("无效的列表索引");
    return fromQString(combo()->itemText(index));
}

void DriveListBox::refresh() { fill(); }

// --- DirListBox ---------------------------------------------------------------------------------

DirListBox::DirListBox(Parent parent) : Control(new detail::ListWidget(parent.widget()), true) {
    list()->setSelectionMode(QAbstractItemView::SingleSelection);
    list()->setItemDelegate(new IndentedRows(list()));
    elideRowsInTheMiddle(list());
    // Installed before the first fill(), so indent() must cope with a list that has no levels yet.
    new ReindentOnResize(list(), [this] { indent(); });
    path_ = currentFolderPath();
    fill();
    // Sent only when the current row changes: a click on the row that is already current runs
    // nothing. onClick is tested at that moment, so it can be set or replaced after construction.
    QObject::connect(list(), &QListWidget::currentRowChanged, list(), [this] {
        if (onClick) runFromWindowSystem([this] { onClick(); });
    });
    auto open = [this](QListWidgetItem* it) {
        const int row = list()->row(it);
        const int index = indexOfRow(row);
        // The path is copied out first, because setPath() refills the list, which deletes the
        // activated item and replaces the strings that item() builds from.
        const std::string target = item(index);
        runFromWindowSystem([this, target] {
            try {
                setPath(target);
            } catch (const PathError&) {
                // A folder that went away meanwhile: the list stays as it is.
            }
        });
    };
    QObject::connect(list(), &QListWidget::itemActivated, list(), open);
}

DirListBox::~DirListBox() { destroyWidget(); }

QListWidget* DirListBox::list() const { return static_cast<QListWidget*>(widget()); }

std::string DirListBox::path() const { return path_.string(); }

void DirListBox::fill() {
    ancestors_.clear();
    // Each folder goes in at the front, so "/home/u" gives "/", "/home", "/home/u". The root is
    // its own parent, which ends the loop.
    for (fs::path p = path_;; p = p.parent_path()) {
        ancestors_.insert(ancestors_.begin(), p);
        if (p == p.parent_path() || p.empty()) break;
    }
    subfolders_.clear();
    const QDir dir(qpath(path_));
    // Hidden folders are left out, as no filter asks for them. A folder that cannot be read yields
    // no names rather than an error.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        subfolders_.push_back(name.toStdString());

    // Clearing the list and setting the row would otherwise send currentRowChanged and run onClick
    // for a choice nobody made.
    QSignalBlocker block(list());
    list()->clear();
    const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const fs::path& a : ancestors_) {
        // The root has an empty file name, so its whole path is shown instead.
        const QString name = a == a.parent_path() ? qpath(a) : QString::fromStdString(a.filename().string());
        auto* row = new QListWidgetItem(open, name);
        row->setToolTip(qpath(a));
        list()->addItem(row);
    }
    for (const std::string& s : subfolders_) {
        auto* row = new QListWidgetItem(closed, QString::fromStdString(s));
        row->setToolTip(qpath(path_ / s));
        list()->addItem(row);
    }
    indent();
    // The folder itself becomes the current row, so listIndex() is -1 after every fill, refresh()
    // included.
    list()->setCurrentRow(static_cast<int>(ancestors_.size()) - 1);
}

// Each level stands two blanks further in than its parent, the subfolders one level below the
// folder; in a deep folder the levels come closer together, so that the indents never take more
// than a third of the list's width and every name keeps room to be read.
void DirListBox::indent() {
    const int levels = static_cast<int>(ancestors_.size());
    const int room = list()->viewport()->width() / 3;
    // With a viewport 300 pixels wide the levels share 100. If two blanks take 8 pixels, 3 levels
    // (33 each) keep the step of 8, while 20 levels get 5, which puts the subfolders at 100.
    // Without levels the step is 0, which avoids a division by zero.
    const int step = std::min(2 * list()->fontMetrics().horizontalAdvance(u' '), levels > 0 ? room / levels : 0);
    for (int row = 0; row < list()->count(); ++row) {
        // Rows below levels are the ancestors, one level each; all later rows are subfolders and
        // share the level after the last ancestor.
        const int level = std::min(row, levels);
        list()->item(row)->setData(kRowIndentRole, level * step);
    }
}

// Rows count from the root, indexes from the first subfolder. In "/home/u" the rows 0, 1 and 2 are
// "/", "/home" and "/home/u", so index -2 is row 1, "/home", and index 0 is row 3.
int DirListBox::rowOf(int index) const { return static_cast<int>(ancestors_.size()) + index; }
int DirListBox::indexOfRow(int row) const { return row - static_cast<int>(ancestors_.size()); }

void DirListBox::setPath(std::string_view path) {
    const fs::path folder = readableFolder(path);
    // The paths are compared as text, so a link to the same folder counts as a change. Setting the
    // folder already shown does not read it again; refresh() does.
    if (folder == path_) return;
    path_ = folder;
    fill();
    runHandler(onChange);
}

int DirListBox::listCount() const { return static_cast<int>(subfolders_.size()); }

std::string DirListBox::item(int index) const {
    const int row = rowOf(index);
    // A negative row lies above the root. In "/home/u" the valid indexes run from -3 to
    // listCount() - 1.
    if (row < 0 || index >= listCount()) throw PropertyError("无效的列表索引");
    if (index < 0) return ancestors_[static_cast<std::size_t>(row)].string();
    return (path_ / subfolders_[static_cast<std::size_t>(index)]).string();
}

int DirListBox::listIndex() const { return indexOfRow(list()->currentRow()); }

// Moves the selection only; path_ stays, and opening the folder takes setPath().
void DirListBox::setListIndex(int index) {
    const int row = rowOf(index);
    if (row < 0 || index >= listCount()) throw PropertyError("无效的列表索引");
    if (index == listIndex()) return;
    {
        // Without the block, currentRowChanged would run onClick once and the call below a second
        // time.
        QSignalBlocker block(list());
        list()->setCurrentRow(row);
    }
    runHandler(onClick);
}

void DirListBox::refresh() { fill(); }

// --- FileListBox --------------------------------------------------------------------------------

FileListBox::FileListBox(Parent parent) : Control(new detail::ListWidget(parent.widget()), true) {
    list()->setSelectionMode(QAbstractItemView::SingleSelection);
    elideRowsInTheMiddle(list());
    path_ = currentFolderPath();
    refresh();
    QObject::connect(list(), &QListWidget::currentRowChanged, list(), [this] {
        if (onClick) runFromWindowSystem([this] { onClick(); });
    });
    QObject::connect(list(), &QListWidget::itemDoubleClicked, list(), [this] {
        if (onDblClick) runFromWindowSystem([this] { onDblClick(); });
    });
}

FileListBox::~FileListBox() { destroyWidget(); }

QListWidget* FileListBox::list() const { return static_cast<QListWidget*>(widget()); }

std::string FileListBox::path() const { return path_.string(); }

void FileListBox::setPath(std::string_view path) {
    // Unlike the folder list, this one reads the folder again even when it is the one already
    // shown.
    path_ = readableFolder(path);
    refresh();
}

void FileListBox::setPattern(std::string_view pattern) {
    pattern_ = std::string(pattern);
    refresh();
}

void FileListBox::refresh() {
    QStringList filters;
    for (QString p : toQString(pattern_).split(u';', Qt::SkipEmptyParts)) {
        // Trimming lets "*.doc; *.txt" work with a blank after the semicolon.
        p = p.trimmed();
        // To Qt "*.*" matches only names with a dot in them; "*" also lists a file such as
        // "README".
        filters << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    // An empty pattern, or one of semicolons alone, shows every file that the listing below
    // admits.
    if (filters.isEmpty()) filters << QStringLiteral("*");
    QDir dir(qpath(path_));
    const QStringList names = dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The rebuilt list has no current row, so fileName() is empty afterwards, and onClick is not
    // run to say so.
    QSignalBlocker block(list());
    list()->clear();
    for (const QString& name : names) {
        auto* row = new QListWidgetItem(name);
        row->setToolTip(dir.filePath(name));
        list()->addItem(row);
    }
}

int FileListBox::listCount() const { return list()->count(); }

std::string FileListBox::item(int index) const {
    if (index < 0 || index >= listCount()) throw PropertyError("无效的列表索引");
    return fromQString(list()->item(index)->text());
}

int FileListBox::listIndex() const { return list()->currentRow(); }

void FileListBox::setListIndex(int index) {
    // -1 is allowed and clears the choice; onClick then runs with an empty fileName().
    if (index < -1 || index >= listCount()) throw PropertyError("无效的列表索引");
    if (index == listIndex()) return;
    {
        QSignalBlocker block(list());
        list()->setCurrentRow(index);
    }
    runHandler(onClick);
}

std::string FileListBox::fileName() const {
    const int i = listIndex();
    return i < 0 ? std::string() : fromQString(list()->item(i)->text());
}

// Replaces whatever handlers the lists had. Picking "/media/usb" makes the folder list show it,
// whose onChange in turn makes the file list read it. Nothing is brought into step here: the lists
// agree at first only if they already show the same folder.
void linkFileChooser(DriveListBox& drive, DirListBox& dir, FileListBox& files, TextBox& name,
                     bool doubleClickToo) {
    drive.onChange = [&drive, &dir] {
        try {
            dir.setPath(drive.drive());
        } catch (const std::exception&) {
        }
    };
    dir.onChange = [&dir, &files] {
        try {
            files.setPath(dir.path());
        } catch (const std::exception&) {
        }
    };
    // Clearing the file choice from code also runs this and empties the name box.
    files.onClick = [&files, &name] { name.setText(files.fileName()); };
    // A copy of the handler as it stands now: replacing onClick later leaves the double click as
    // it was.
    if (doubleClickToo) files.onDblClick = files.onClick;
}

}  // namespace molva::ui
