// One row per window of the suite: opened as a user meets it, with the samples and their results,
// every visible control lies inside its container and every text it shows fits.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "platform/ui/classic_look.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "platform/ui/tab_order_check.h"
#include "tests/support/reading_order.h"
#include "tools/window_gallery/window_catalogue.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace gallery = molva::gallery;

namespace molva::gallery {
// A failing row names its window, not the bytes of the case.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.program << " " << c.name; }
}  // namespace molva::gallery

namespace {

class WindowLayout : public ::testing::TestWithParam<gallery::WindowCase> {
protected:
    static void SetUpTestSuite() {
        ui::testing::ensureApplication();
        stage_ = fs::current_path() / "stage";
        fs::remove_all(stage_);
        gallery::prepareStage(stage_);
    }
    static fs::path stage_;
};
fs::path WindowLayout::stage_;

TEST_P(WindowLayout, EveryControlInsideAndEveryTextWhole) {
    ASSERT_TRUE(ui::layoutFontInstalled())
        << "the layout font \"" << ui::layoutFontFamilies().front().toStdString()
        << "\" is not installed: run scripts/setup.sh";
    ui::setProgramFolder(stage_);
    ui::setCurrentFolder(stage_);
    ui::testing::ScopedDesktop desk;
    gallery::Context context{stage_, *desk};
    gallery::OpenWindow window;
    GetParam().open(context, window);
    gallery::settle();
    ASSERT_TRUE(window.form().visible()) << GetParam().name << " did not show";
    for (const ui::LayoutProblem& p : ui::checkLayout(window.form(), GetParam().allowances,
                                                             gallery::shownValues(GetParam(), window.form())))
        ADD_FAILURE() << ui::describe(window.form(), p);
    for (const std::string& p : ui::checkTabOrder(window.form())) ADD_FAILURE() << p;
    // The order itself, against the rules of a page rather than the code that computes it.
    QWidget* const top = window.form().window();
    if (QWidget* const start = top->focusWidget())
        for (const std::string& p : molva::testing::readingOrderProblems(top, start)) ADD_FAILURE() << p;
}

std::string caseName(const ::testing::TestParamInfo<gallery::WindowCase>& info) {
    std::string name = info.param.program + "_" + info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowLayout, ::testing::ValuesIn(gallery::allWindows()), caseName);

}  // namespace
