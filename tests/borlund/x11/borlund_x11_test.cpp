// borlund as a person meets it on an X display without a window manager: the calculation runs
// with clicks through its calculation, review and intermediate result windows, every one of them
// with all its controls on screen; the zoom list is picked with the mouse; the notice of a pile
// type without soil cover stands wholly on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

#include "borlund/main_window/borlund_window.h"
#include "borlund/windows/yunsuan1.h"
#include "platform/ui/programs.h"
#include "platform/ui/qt_desktop.h"
#include "platform/ui/surface/display_list.h"
#include "tests/x11/x11_driver.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace bl = molva::borlund;
using molva::x11test::Driver;

namespace {

class BorlundOnX : public ::testing::Test {
protected:
    BorlundOnX() {
        main_ = std::make_unique<bl::borlund>();
        main_->show();
    }
    ~BorlundOnX() override { main_.reset(); }

    void pickMenu(Driver& d, const ui::Menu& menu, const ui::MenuItem& item) {
        ASSERT_TRUE(d.chooseMenu(main_->menuBar(), menu.menu(), item.action())) << "the menu did not open";
    }

    static std::vector<std::string> offScreen(const ui::Form& form, const QWidget* except = nullptr) {
        return Driver::controlsOffScreen(form.client(), except);
    }

    // Waits for the window with this caption to be the active one, checks that all its controls
    // are on screen, and clicks its continue button.
    static void continueIn(Driver& d, const std::string& caption) {
        ui::Form* form = nullptr;
        ASSERT_TRUE(d.waitFor([&] {
            form = ui::activeForm();
            return form && form->visible() && form->caption() == caption;
        })) << "\"" << caption << "\" did not open";
        EXPECT_EQ(d.onMain([&] { return offScreen(*form); }), std::vector<std::string>{}) << caption;
        const QWidget* next = d.onMain([&]() -> const QWidget* {
            for (QObject* o : form->client()->children())
                if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isVisible() && b->text().endsWith(u"继续"))
                    return b;
            return nullptr;
        });
        ASSERT_NE(next, nullptr) << caption << " has no continue button";
        d.click(next);
    }

    molva::x11test::ProgramFolder program_{"功能测试pile.doc"};
    const fs::path& folder_ = program_.path();
    std::unique_ptr<bl::borlund> main_;
};

TEST_F(BorlundOnX, TheSampleRunsWithClicksThroughEveryWindowAndIsDrawn) {
    Driver driver;
    driver.play([&](Driver& d) {
        pickMenu(d, main_->cal, main_->cal1);
        ui::Form* run = nullptr;
        ASSERT_TRUE(d.waitFor([&] {
            run = ui::activeForm();
            return run && run->visible() && run->name() == "yunsuan1";
        })) << "the calculation window did not open";
        EXPECT_EQ(d.onMain([&] { return offScreen(*run); }), std::vector<std::string>{});
        auto* calc = dynamic_cast<bl::yunsuan1*>(run);
        ASSERT_NE(calc, nullptr);
        EXPECT_EQ(d.onMain([&] { return calc->Text1.text(); }), "功能测试pile.doc");
        d.click(calc->Command1.widget());

        // The sample is a seismic file with two pile types and two mass points.
        for (const char* caption : {"复核数据文件", "复核数据文件_第1类桩信息", "复核数据文件_第2类桩信息",
                                    "复核地震计算信息", "复核数据文件_第1质点信息", "复核数据文件_第2质点信息",
                                    "输出地震计算结果", "输出第1类桩单位变形产生的力或弯矩",
                                    "输出第2类桩单位变形产生的力或弯矩", "输出承台位移"})
            continueIn(d, caption);

        EXPECT_TRUE(d.waitFor([&] { return main_->Label9.caption() == "桩顶轴向力N(1)(kN)"; }))
            << "the first pile type was not drawn";
        EXPECT_EQ(d.onMain([&] { return main_->Text5.text(); }), "piletest.txt");
        EXPECT_EQ(d.onMain([&] { return main_->Command1.caption(); }), "继续绘图");
        EXPECT_TRUE(fs::exists(folder_ / "Presult.doc"));
        // The rule above the maximum row runs to the window's outer width, past the client area.
        EXPECT_EQ(d.onMain([&] { return offScreen(*main_, main_->Line10.widget()); }), std::vector<std::string>{});
    });
}

TEST_F(BorlundOnX, TheZoomListIsPickedWithTheMouse) {
    Driver driver;
    driver.play([&](Driver& d) {
        QComboBox* zoom = main_->Combo1.combo();
        const double frameWidth = d.onMain([&] { return main_->Picture2Host.width(); });
        d.click(zoom);
        ASSERT_TRUE(d.waitFor([&] { return zoom->view()->isVisible(); })) << "the zoom list did not open";
        // The open list shows its factors whole.
        EXPECT_TRUE(d.onMain([&] {
            const QFontMetrics fm(zoom->view()->font());
            return zoom->view()->viewport()->width() >= fm.horizontalAdvance(QStringLiteral("10.0"));
        }));
        const QPoint two = d.onMain([&] {
            QAbstractItemView* view = zoom->view();
            const QModelIndex index = view->model()->index(10, 0);  // "2.0"
            view->scrollTo(index);
            return view->viewport()->mapToGlobal(
                QPoint(view->viewport()->width() / 2, view->visualRect(index).center().y()));
        });
        d.clickAt(two);
        EXPECT_TRUE(d.waitFor([&] { return main_->Combo1.text() == "2.0"; }));
        EXPECT_NEAR(d.onMain([&] { return main_->Picture1.bounds().width; }), 2 * frameWidth, 15);
    });
}

TEST_F(BorlundOnX, TheNoticeOfAPileTypeWithoutCoverStandsWhollyOnTheScreen) {
    fs::copy_file(fs::path(MOLVA_SOURCE_DIR) / "tests/borlund/pile_calculation/data/three_Presultd.txt",
                  folder_ / "Presultd.txt");
    Driver driver;
    driver.play([&](Driver& d) {
        d.click(main_->Command1.widget());
        ASSERT_TRUE(d.waitFor([&] { return main_->Label12.caption() == "al(1)"; }));
        d.click(main_->Command1.widget());
        ASSERT_TRUE(d.waitFor([&] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }))
            << "no notice";
        const bool wholly = d.onMain([] {
            QWidget* box = QApplication::activeModalWidget();
            return box->screen()->geometry().contains(box->frameGeometry());
        });
        EXPECT_TRUE(wholly);
        EXPECT_EQ(d.answerMessage("确定"), "无覆盖层嵌入桩,无图形显示！");
        EXPECT_TRUE(d.waitFor([&] { return main_->Label12.caption() == "al(2)"; }));
        // Only the title is in the picture.
        const ui::draw::DisplayList records = d.onMain([&] { return main_->Picture1.displayList(); });
        ASSERT_EQ(records.size(), 1u);
        const auto* title = std::get_if<ui::draw::TextRec>(&records.front());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, "Ostrel Norvik企业版    第2类桩");
    });
}

}  // namespace
