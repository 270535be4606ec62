// The busy cursor on a real X server: a click whose handler holds the program up for a second
// shows it within the second, and the window's own cursor is back once the handler has returned;
// a message box that waits for the user shows no busy cursor, nor does a quick click.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QApplication>

#include "platform/ui/desktop.h"
#include "platform/ui/ui.h"
#include "tests/x11/x11_driver.h"
#include "tests/x11/x_cursor.h"

namespace ui = molva::ui;
using molva::x11test::Driver;
using molva::x11test::shownCursorSerial;
using molva::x11test::sleepFor;

namespace {

class Window : public ui::Form {
public:
    Window() : Form("window") {
        setClientSize(6000, 3000);
        slow.move(240, 240, 1500, 450);
        quick.move(2000, 240, 1500, 450);
        ask.move(3760, 240, 1500, 450);
        slow.onClick = [this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            ++slowDone;
        };
        quick.onClick = [this] { ++quickDone; };
        ask.onClick = [this] {
            ui::msgBox("继续？", ui::Buttons::Ok);
            ++askDone;
        };
    }
    ui::CommandButton slow{this, "计算"};
    ui::CommandButton quick{this, "确定"};
    ui::CommandButton ask{this, "询问"};
    int slowDone = 0, quickDone = 0, askDone = 0;
};

TEST(BusyCursor, ShowsWhileAClickHoldsTheProgramUpAndNotWhileItWaitsForTheUser) {
    ui::QtDesktop desktop;
    ui::installDesktop(&desktop);
    Window w;
    w.show();
    Driver driver;
    driver.play([&](Driver& d) {
        d.moveTo(d.onMain([&] { return Driver::centreOf(w.quick.widget()); }));
        sleepFor(std::chrono::milliseconds(200));
        const unsigned long idle = shownCursorSerial();
        ASSERT_NE(idle, 0u) << "no cursor read from the server";

        d.click(w.quick.widget());
        ASSERT_TRUE(d.waitFor([&] { return w.quickDone == 1; }));
        EXPECT_EQ(shownCursorSerial(), idle) << "a quick click changed the cursor";

        // The click's handler sleeps 1.2 s on the program's thread: the driver's thread looks.
        d.moveTo(d.onMain([&] { return Driver::centreOf(w.slow.widget()); }));
        Driver::run({"xdotool", "click", "1"});
        sleepFor(std::chrono::milliseconds(800));
        EXPECT_NE(shownCursorSerial(), idle) << "no busy cursor 0.8 s into the hold-up";
        ASSERT_TRUE(d.waitFor([&] { return w.slowDone == 1; }));
        EXPECT_TRUE(d.waitFor([&] { return shownCursorSerial() == idle; })) << "the busy cursor stays";

        // A message box waits for the user: no busy cursor meanwhile.
        d.click(w.ask.widget());
        ASSERT_TRUE(d.waitFor([] { return QApplication::activeModalWidget() != nullptr; })) << "no message";
        sleepFor(std::chrono::milliseconds(800));
        const QPoint ok = d.messageButton("确定");
        ASSERT_FALSE(ok.isNull()) << "no message";
        d.moveTo(ok);
        sleepFor(std::chrono::milliseconds(400));
        EXPECT_EQ(shownCursorSerial(), idle) << "a busy cursor over a message that waits for the user";
        d.clickAt(ok);
        EXPECT_TRUE(d.waitFor([&] { return w.askDone == 1; }));
    });
    ui::installDesktop(nullptr);
}

}  // namespace
