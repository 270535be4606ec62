// The screen pen as a person meets it under a window manager (openbox on Xvfb): right after the
// start the palette stands above the full-screen drawing window, as the window system's stacking
// order says; it has no minimise or maximise box, and a program that minimises it all the same
// does not keep it down; a click on its 退出 ends the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/ui/qt_desktop.h"
#include "platform/ui/surface/screen_capture.h"
#include "screen_tools/pen/transcreen.h"
#include "screen_tools/pen/vantoril.h"
#include "tests/screen_tools/pen/x_stacking.h"
#include "tests/x11/x11_driver.h"

namespace ui = molva::ui;
namespace pen = molva::screen_pen;
using molva::x11test::Driver;
using molva::x11test::stackingOrder;

namespace {

// The programs' desktop, except that the end of the program is the end of this test program,
// with the test's verdict as its exit code.
class EndingDesktop : public ui::QtDesktop {
public:
    [[noreturn]] void endProgram() override {
        const bool failed = ::testing::Test::HasFailure() || ::testing::UnitTest::GetInstance()->failed_test_count() > 0;
        std::printf("[   ENDED  ] the program ended; %s\n", failed ? "the test failed before" : "every check passed");
        std::fflush(nullptr);
        std::_Exit(failed ? 1 : 0);
    }
};

// Place of a window in the stacking order, -1 when the manager does not list it.
int placeOf(const std::vector<unsigned long>& order, unsigned long window) {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == window) return static_cast<int>(i);
    return -1;
}

TEST(PenUnderAWindowManager, PaletteStartsAboveTheDrawingWindowAndItsExitEndsTheProgram) {
    EndingDesktop desktop;
    ui::installDesktop(&desktop);
    ui::QtScreenCapture capture;
    // As the program starts: the palette loads, opens the drawing window and is shown.
    pen::vantoril palette(capture);
    palette.show();
    ASSERT_NE(palette.drawing.get(), nullptr);
    const unsigned long paletteWindow = palette.window()->winId();
    const unsigned long drawingWindow = palette.drawing->window()->winId();

    Driver driver;
    driver.play([&](Driver& d) {
        std::vector<unsigned long> order;
        const bool managed = d.waitFor([&] {
            order = stackingOrder();
            return placeOf(order, paletteWindow) >= 0 && placeOf(order, drawingWindow) >= 0;
        });
        ASSERT_TRUE(managed) << "the window manager does not list both windows";
        // Whatever the window system still has to do of the start comes first.
        molva::x11test::sleepFor(std::chrono::milliseconds(500));
        order = stackingOrder();
        EXPECT_GT(placeOf(order, paletteWindow), placeOf(order, drawingWindow))
            << "the palette is behind the drawing window";

        // Neither box: the window manager offers neither action.
        const std::string actions = Driver::xprop(paletteWindow, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_EQ(actions.find("MINIMIZE"), std::string::npos) << actions;
        EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
        // Minimised by another program, the palette is back (or was never down).
        Driver::run({"xdotool", "windowminimize", std::to_string(paletteWindow)});
        molva::x11test::sleepFor(std::chrono::milliseconds(700));
        EXPECT_TRUE(d.waitFor([&] {
            return palette.windowState() == ui::WindowState::Normal && palette.visible() &&
                   Driver::xprop(paletteWindow, "WM_STATE").find("window state: Normal") != std::string::npos;
        })) << "the palette stays minimised: " << Driver::xprop(paletteWindow, "WM_STATE");
        order = stackingOrder();
        EXPECT_GT(placeOf(order, paletteWindow), placeOf(order, drawingWindow)) << "the palette came back behind";

        d.clickAt(d.onMain([&] { return Driver::centreOf(palette.Command1.widget()); }));
        // 退出 ends the program, and with it this test; still here means the click missed.
        d.waitFor([] { return false; }, std::chrono::seconds(10));
        ADD_FAILURE() << "a click on 退出 did not end the program";
    });
    ui::installDesktop(nullptr);
}

}  // namespace
