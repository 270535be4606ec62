// mordavex as a person meets it on an X display without a window manager: the menu opens the run
// window and the original-structure chooser, their buttons are on screen, and clicks on them work.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "mordavex/analysis_run/window/jisuanvb.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/original_view/original_view.h"
#include "platform/ui/classic_look.h"
#include "platform/ui/programs.h"
#include "platform/ui/qt_desktop.h"
#include "tests/x11/x11_driver.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace mv = molva::mordavex;
using molva::x11test::Driver;

namespace {

class MordavexOnX : public ::testing::Test {
protected:
    MordavexOnX() {
        folder_ = fs::current_path() / "bin";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(fs::path(MOLVA_SOURCE_DIR) / "examples" / "功能测试trussNew.doc", folder_ / "功能测试trussNew.doc");
        ui::setProgramFolder(folder_);
        ui::setCurrentFolder(folder_);
        previous_ = ui::installDesktop(&desktop_);
        mv::mordavex::Windows windows;
        windows.run = [] { mv::showRunWindow(); };
        windows.drawOriginal = [this] { view_.showChooser(); };
        main_ = std::make_unique<mv::mordavex>(std::move(windows));
        main_->show();
    }
    ~MordavexOnX() override {
        main_.reset();
        ui::installDesktop(previous_);
        ui::setProgramFolder(std::nullopt);
    }

    void pickMenu(Driver& d, const ui::Menu& menu, const ui::MenuItem& item) {
        ASSERT_TRUE(d.chooseMenu(main_->menuBar(), menu.menu(), item.action())) << "the menu did not open";
    }

    fs::path folder_;
    ui::QtDesktop desktop_;
    ui::Desktop* previous_ = nullptr;
    mv::OriginalView view_;
    std::unique_ptr<mv::mordavex> main_;
};

TEST_F(MordavexOnX, ARunStartsWithAClickOnItsButton) {
    Driver driver;
    driver.play([&](Driver& d) {
        pickMenu(d, main_->calculate, main_->jisuan);
        mv::jisuanvb* run = nullptr;
        ASSERT_TRUE(d.waitFor([&] {
            run = dynamic_cast<mv::jisuanvb*>(ui::activeForm());
            return run && run->visible();
        })) << "the run window did not open";
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(run->Command1.widget()); })) << "运行 is not on screen";
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(run->Command2.widget()); })) << "退出 is not on screen";
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(run->Text3.widget()); })) << "the status box is not on screen";
        EXPECT_EQ(d.onMain([&] { return run->Text1.text(); }), "功能测试trussNew.doc");

        d.click(run->Command1.widget());
        EXPECT_EQ(d.answerMessage("确定"), "数据文件路径为" + (folder_ / "功能测试trussNew.doc").string());
        EXPECT_TRUE(d.waitFor([&] { return run->Text3.text() == "运算结束！"; }, std::chrono::seconds(60)))
            << "status: " << d.onMain([&] { return run->Text3.text(); });
        EXPECT_TRUE(fs::exists(folder_ / "TResult.doc"));

        d.click(run->Command2.widget());
        EXPECT_TRUE(d.waitFor([&] { return ui::activeForm() != run; })) << "退出 did not close the run window";
    });
}

TEST_F(MordavexOnX, TheChooserOpensTheDrawingWindowWithAClickOnConfirm) {
    Driver driver;
    driver.play([&](Driver& d) {
        pickMenu(d, main_->draw, main_->draworg);
        ASSERT_TRUE(d.waitFor([&] { return view_.chooser() && view_.chooser()->visible(); }))
            << "the chooser did not open";
        mv::draworiginal1* chooser = view_.chooser();
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(chooser->Command1.widget()); })) << "确认 is not on screen";
        EXPECT_TRUE(d.onMain([&] { return Driver::onScreen(chooser->Text1.widget()); }));
        // The path of the chosen file is confirmed in a message box; its 确定 goes on.
        d.click(chooser->Command1.widget());
        EXPECT_EQ(d.answerMessage("确定"), "数据文件路径为" + (folder_ / "功能测试trussNew.doc").string());
        EXPECT_TRUE(d.waitFor([&] { return view_.view() && view_.view()->visible(); }))
            << "the drawing window did not open";
        d.onMain([&] {
            if (view_.view()) view_.view()->unload();
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
