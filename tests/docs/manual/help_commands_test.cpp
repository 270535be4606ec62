// "使用说明" of mordavex and "阅读使用说明" of borlund, run in the real program folder, hand the
// full path of the built readmolva.pdf to the desktop's document opener, with no message.
#include <gtest/gtest.h>

#include <filesystem>

#include "borlund/main_window/borlund_window.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;

namespace {

class HelpCommand : public ::testing::Test {
protected:
    HelpCommand() { ui::setProgramFolder(fs::path(MOLVA_BIN_DIR)); }
    ~HelpCommand() override { ui::setProgramFolder(std::nullopt); }

    void expectManualOpened() {
        ASSERT_EQ(desk->openedDocuments().size(), 1u);
        EXPECT_EQ(desk->openedDocuments()[0], fs::path(MOLVA_BIN_DIR) / "readmolva.pdf");
        EXPECT_TRUE(desk->openedDocuments()[0].is_absolute());
        EXPECT_TRUE(fs::is_regular_file(desk->openedDocuments()[0]));
        EXPECT_TRUE(desk->messages().empty());
        EXPECT_TRUE(desk->starts().empty());  // never the text editor
    }

    ui::testing::ScopedDesktop desk;
};

}  // namespace

TEST_F(HelpCommand, MordavexOpensTheManual) {
    molva::mordavex::mordavex w;
    w.load();
    w.readme.click();
    expectManualOpened();
}

TEST_F(HelpCommand, BorlundOpensTheManual) {
    molva::borlund::borlund w;
    w.load();
    w.help1.click();
    expectManualOpened();
}
