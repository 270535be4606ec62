// The programs' standard dialogs on a 1024 x 768 screen under a window manager, in an environment
// whose locale is not Chinese (LC_ALL=C.UTF-8, as many servers and containers have it): the open
// dialog says everything in Chinese, shows its name, size, type and date columns whole and each
// filter's name once; a short message box is wide enough for its title, and its text shows the
// underscores of a file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

#include "platform/ui/qt_desktop.h"
#include "tests/x11/x11_driver.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
using molva::x11test::Driver;

namespace {

// A run of Latin letters that is a word, not a unit or a product name.
std::vector<std::string> englishWords(const QString& text) {
    static const std::regex word("[A-Za-z]{2,}");
    static const std::set<std::string> names{"KB", "MB", "GB", "Word"};
    std::vector<std::string> found;
    const std::string s = text.toStdString();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), word); it != std::sregex_iterator(); ++it)
        if (!names.count(it->str())) found.push_back(it->str());
    return found;
}

QFileDialog* shownFileDialog() {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    return d && d->isVisible() ? d : nullptr;
}

class Dialogs : public ::testing::Test {
protected:
    Dialogs() {
        folder_ = fs::current_path() / "dialog_files";
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "数据");
        std::ofstream(folder_ / "功能测试trussNew.doc", std::ios::binary) << std::string(7600, 'x');
        std::ofstream(folder_ / "示例.txt", std::ios::binary) << std::string(787, 'x');
    }
    fs::path folder_;
    ui::QtDesktop desktop_;
};

TEST_F(Dialogs, TheOpenDialogIsChineseAndWhole) {
    ASSERT_NE(QLocale::system().language(), QLocale::Chinese) << "run with a locale that is not Chinese";
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
    std::optional<ui::FileDialogResult> chosen;
    // Shown by the desktop as the programs show it, once the driver runs the event loop.
    ui::FileDialogRequest request;
    request.title = "打开";
    request.filter = "Files(*.txt;*.doc)|*.txt;*.doc|Files(*.*)|*.*|BMP Files(*.BMP)|*.bmp";
    request.initialFolder = folder_.string();
    QMetaObject::invokeMethod(
        qApp, [&] { chosen = desktop_.chooseOpenFile(request); }, Qt::QueuedConnection);
    Driver driver;
    driver.play([&](Driver& d) {
        ASSERT_TRUE(d.waitFor([&] {
            QFileDialog* dialog = shownFileDialog();
            auto* tree = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
            return tree && tree->model()->rowCount(tree->rootIndex()) == 3;
        })) << "no open dialog listing the folder";
        d.onMain([&] {
            QFileDialog* dialog = shownFileDialog();
            auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QStringList texts{dialog->windowTitle()};
            for (const QLabel* l : dialog->findChildren<QLabel*>())
                if (l->isVisible()) texts << l->text();
            for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (b->isVisible()) texts << b->text();
            const QHeaderView* header = tree->header();
            const QFontMetrics fm(tree->font());
            const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            for (int c = 0; c < 4; ++c) {
                const QString caption = tree->model()->headerData(c, Qt::Horizontal).toString();
                texts << caption;
                EXPECT_LE(QFontMetrics(header->font()).horizontalAdvance(caption) + margin, header->sectionSize(c))
                    << "column heading " << caption.toStdString() << " is cut";
            }
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 4; ++c) {
                    const QModelIndex index = tree->model()->index(r, c, tree->rootIndex());
                    const QString text = index.data().toString();
                    if (c > 0) texts << text;
                    const int icon = c == 0 ? tree->iconSize().width() + 4 : 0;
                    EXPECT_LE(fm.horizontalAdvance(text) + margin + icon, header->sectionSize(c))
                        << "\"" << text.toStdString() << "\" in column " << c << " is cut";
                }
            }
            // The sidebar, but for the user's own folder, which may have any name.
            if (auto* side = dialog->findChild<QListView*>(QStringLiteral("sidebar")))
                for (int r = 0; r < side->model()->rowCount(); ++r) {
                    const QString entry = side->model()->index(r, 0).data().toString();
                    if (entry != QDir::home().dirName()) texts << entry;
                }
            for (const QString& t : texts)
                EXPECT_TRUE(englishWords(t).empty()) << "English in \"" << t.toStdString() << "\"";

            // Filters read as the program wrote them, once each.
            const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QStringList filters;
            for (int i = 0; i < types->count(); ++i) filters << types->itemText(i);
            EXPECT_EQ(filters, QStringList({"Files(*.txt;*.doc)", "Files(*.*)", "BMP Files(*.BMP)"}));
            dialog->reject();
        });
    });
    EXPECT_FALSE(chosen);
}

TEST_F(Dialogs, AShortMessageBoxShowsItsTitleBesideTheFrameButtons) {
    int width = 0;
    QMetaObject::invokeMethod(
        qApp, [&] { desktop_.messageBox({"数据格式错误!"}); }, Qt::QueuedConnection);
    Driver driver;
    driver.play([&](Driver& d) {
        ASSERT_TRUE(d.waitFor([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible()) width = box->width();
            return width > 0;
        }));
        d.answerMessage("确定");
    });
    // Openbox's frame cuts "提示" to "···" below about 150 pixels.
    EXPECT_GE(width, 200);
}

// A message naming a file shows the underscores of its name: the text of "…bridge_200.doc" does
// not look like that of "…bridge 200.doc".
TEST_F(Dialogs, AnUnderscoreInAMessageShows) {
    auto textOf = [&](const std::string& message) {
        QImage shown;
        QMetaObject::invokeMethod(
            qApp, [&] { desktop_.messageBox({message}); }, Qt::QueuedConnection);
        Driver driver;
        driver.play([&](Driver& d) {
            ASSERT_TRUE(d.waitFor([&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                auto* text = box && box->isVisible() ? box->findChild<QLabel*>("qt_msgbox_label") : nullptr;
                if (text) shown = text->grab().toImage();
                return !shown.isNull();
            }));
            d.answerMessage("确定");
        });
        return shown;
    };
    // On one line, and on the last of lines the box wraps.
    const std::string wrapped = std::string(40, 'x') + " " + std::string(40, 'y') + " " + std::string(40, 'z') + " ";
    for (const std::string& before : {std::string("数据文件路径为"), wrapped}) {
        const QImage underscore = textOf(before + "/tmp/bridge_200.doc");
        ASSERT_FALSE(underscore.isNull());
        EXPECT_NE(underscore, textOf(before + "/tmp/bridge 200.doc")) << before;
    }
}

}  // namespace
