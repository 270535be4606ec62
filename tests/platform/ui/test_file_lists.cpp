// Drive, folder and file lists, wired as the file chooser windows wire them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QListWidget>

#include "tests/support/gtest_support.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui.h"
#include "temp_folder.h"

namespace ui = molva::ui;

namespace {

// The three lists with the handlers of the windows: a failing drive change is passed over.
class Chooser : public ui::Form {
public:
    Chooser() : Form("modifyfile") {
        File1.setPattern("*.doc;*.txt");
        Drive1.onChange = [this] {
            try {
                Dir1.setPath(Drive1.drive());
            } catch (const ui::PathError&) {
            }
        };
        Dir1.onChange = [this] { File1.setPath(Dir1.path()); };
        File1.onClick = [this] { Text1.setText(File1.fileName()); };
    }
    ui::DriveListBox Drive1{this};
    ui::DirListBox Dir1{this};
    ui::FileListBox File1{this};
    ui::TextBox Text1{this};
};

std::vector<std::string> files(const ui::FileListBox& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.listCount(); ++i) names.push_back(list.item(i));
    return names;
}

TEST(FileLists, FileListShowsTheMatchingFilesOfTheFolderAndFollowsAFolderChange) {
    ui::testing::ScopedDesktop desk;
    TempFolder tmp;
    tmp.file("b.doc");
    tmp.file("A.TXT");
    tmp.file("功能测试trussNew.doc");
    tmp.file("c.pdf");
    tmp.file("d.doc.bak");
    tmp.file("notxt");
    tmp.file(".hidden.txt");
    tmp.folder("folder.txt");
    tmp.file("sub/inner.txt");
    tmp.file("sub/inner.bmp");

    Chooser w;
    w.Dir1.setPath(tmp.path().string());
    EXPECT_EQ(w.Dir1.path(), tmp.path().string());
    EXPECT_EQ(files(w.File1), std::vector<std::string>({"A.TXT", "b.doc", "功能测试trussNew.doc"}));

    // The subfolders, then a folder change through the list.
    ASSERT_EQ(w.Dir1.listCount(), 2);
    EXPECT_EQ(w.Dir1.item(0), (tmp / "folder.txt").string());
    EXPECT_EQ(w.Dir1.item(1), (tmp / "sub").string());
    EXPECT_EQ(w.Dir1.item(-1), tmp.path().string());
    EXPECT_EQ(w.Dir1.item(-2), tmp.path().parent_path().string());
    // A double click (or Enter) on a subfolder opens it.
    QListWidget* dirs = w.Dir1.list();
    emit dirs->itemActivated(dirs->item(dirs->count() - 1));
    EXPECT_EQ(w.Dir1.path(), (tmp / "sub").string());
    EXPECT_EQ(files(w.File1), std::vector<std::string>({"inner.txt"}));

    // A click hands the bare name over.
    w.File1.setListIndex(0);
    EXPECT_EQ(w.Text1.text(), "inner.txt");
    EXPECT_EQ(w.File1.fileName(), "inner.txt");
}

TEST(FileLists, AFolderThatCannotBeEnteredIsRefusedAndTheListsStay) {
    ui::testing::ScopedDesktop desk;
    TempFolder tmp;
    tmp.file("a.txt");
    Chooser w;
    w.Dir1.setPath(tmp.path().string());
    int changes = 0;
    w.Dir1.onChange = [&] { ++changes; };
    EXPECT_THROW(w.Dir1.setPath((tmp / "missing").string()), ui::PathError);
    EXPECT_THROW(w.Dir1.setPath((tmp / "a.txt").string()), ui::PathError);
    EXPECT_EQ(w.Dir1.path(), tmp.path().string());
    w.Dir1.setPath(tmp.path().string() + "/.");  // the same folder: no change
    EXPECT_EQ(changes, 0);
    EXPECT_THROW(w.File1.setPath((tmp / "missing").string()), ui::PathError);
    EXPECT_EQ(w.File1.path(), tmp.path().string());
}

TEST(FileLists, DriveListHoldsTheRootAndADriveChangeMovesTheFolderList) {
    ui::testing::ScopedDesktop desk;
    TempFolder tmp;
    Chooser w;
    ASSERT_GE(w.Drive1.listCount(), 1);
    EXPECT_EQ(ui::listDrives().front(), "/");
    EXPECT_EQ(w.Drive1.item(0).substr(0, 1), "/");
    w.Drive1.setDrive(tmp.path().string());
    const std::string drive = w.Drive1.drive();
    EXPECT_EQ(tmp.path().string().rfind(drive, 0), 0u) << drive;
    // The window's drive change: the folder list goes to the drive.
    w.Dir1.setPath(tmp.path().string());
    w.Drive1.onChange();
    EXPECT_EQ(w.Dir1.path(), drive);
    EXPECT_THROW(w.Drive1.setDrive((tmp / "no such folder").string()), ui::PathError);
    EXPECT_EQ(w.Drive1.drive(), drive);
}

TEST(FileLists, PatternsIgnoreCaseAndStarDotStarIsEveryFile) {
    ui::testing::ScopedDesktop desk;
    TempFolder tmp;
    tmp.file("x.BMP");
    tmp.file("noext");
    ui::Form f("f");
    ui::FileListBox list(&f);
    list.setPath(tmp.path().string());
    EXPECT_EQ(list.pattern(), "*.*");
    EXPECT_EQ(files(list), std::vector<std::string>({"noext", "x.BMP"}));
    list.setPattern("*.bmp");
    EXPECT_EQ(files(list), std::vector<std::string>({"x.BMP"}));
}

// A folder ten levels below the temporary folder, in a list as narrow as the windows' own: every
// level keeps room for its name, a name too long for its row loses its middle, and each row
// names its whole path in its tool tip; the layout check finds every row readable.
TEST(FileLists, ADeepFolderReadsWholeInANarrowFolderList) {
    ui::testing::ScopedDesktop desk;
    TempFolder tmp;
    const std::string longName = "window_gallery-KspXdE";
    const std::filesystem::path deep = tmp.folder("a1/b2/c3/d4/e5/f6/g7/h8/i9/" + longName);
    tmp.folder("a1/b2/c3/d4/e5/f6/g7/h8/i9/" + longName + "/bin");

    ui::Form form("draworiginal1");
    form.setClientSize(3000, 4000);
    ui::DirListBox dir(&form);
    dir.move(60, 60, 2880, 3800);  // 192 px, as the chooser windows' lists
    dir.setPath(deep.string());
    form.show();
    QCoreApplication::processEvents();

    QListWidget* list = dir.list();
    const int rows = list->count();
    const int levels = rows - 1;  // the ancestors and the folder; then its one subfolder
    const int deepest = list->item(levels - 1)->data(ui::kRowIndentRole).toInt();
    EXPECT_GT(deepest, 0);
    EXPECT_LE(list->item(rows - 1)->data(ui::kRowIndentRole).toInt(), list->viewport()->width() / 3);
    for (int row = 1; row < rows; ++row)
        EXPECT_GT(list->item(row)->data(ui::kRowIndentRole).toInt(), list->item(row - 1)->data(ui::kRowIndentRole).toInt() - 1);
    EXPECT_EQ(list->item(levels - 1)->text().toStdString(), longName);
    EXPECT_EQ(list->item(levels - 1)->toolTip().toStdString(), deep.string());
    EXPECT_EQ(list->item(rows - 1)->toolTip().toStdString(), (deep / "bin").string());
    EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
    for (const auto& p : ui::checkLayout(form)) ADD_FAILURE() << ui::describe(form, p);

    // Narrower, the levels come closer and the rows still read.
    dir.setWidth(2100);
    QCoreApplication::processEvents();
    EXPECT_LT(list->item(levels - 1)->data(ui::kRowIndentRole).toInt(), deepest);
    for (const auto& p : ui::checkLayout(form)) ADD_FAILURE() << ui::describe(form, p);
}

// A row is high enough for what the font draws below its lines: a file named with an underscore
// does not read as one named with a space.
TEST(FileLists, AnUnderscoreInAFileNameShows) {
    ui::testing::ScopedDesktop desk;
    TempFolder tmp;
    tmp.file("bridge_200.doc");
    tmp.file("bridge 200.doc");
    ui::Form form("modifyfile");
    form.setClientSize(4000, 3000);
    ui::FileListBox files(&form);
    files.move(60, 60, 3800, 2800);
    files.setPath(tmp.path().string());
    form.show();
    QCoreApplication::processEvents();

    QListWidget* list = files.list();
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(-1);
    const QImage shown = list->viewport()->grab().toImage();
    auto row = [&](int r) { return shown.copy(list->visualItemRect(list->item(r))); };
    const bool underscoreFirst = list->item(0)->text().contains(u'_');
    EXPECT_NE(row(0), row(1)) << "the rows of " << list->item(underscoreFirst ? 0 : 1)->text().toStdString()
                              << " and " << list->item(underscoreFirst ? 1 : 0)->text().toStdString()
                              << " look the same";
}

}  // namespace
