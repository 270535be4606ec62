// Window frames under openbox on Xvfb, as the window manager announces them: a window of fixed
// size without minimise and maximise boxes, modeless or modal like a wizard step, gets only its
// close box (openbox keeps both boxes by the hints alone, so the window is framed as a toolbar
// window); a sizable window keeps both.
#include <gtest/gtest.h>

#include <string>

#include <QTimer>

#include "platform/ui/form.h"
#include "platform/ui/qt_desktop.h"
#include "tests/x11/x11_driver.h"

namespace ui = molva::ui;
using molva::x11test::Driver;

namespace {

struct Actions {
    std::string text;
    bool has(const char* action) const { return text.find(action) != std::string::npos; }
};

Actions allowedActions(Driver& d, const ui::Form& form) {
    const auto id = d.onMain([&] { return static_cast<unsigned long>(form.window()->winId()); });
    Actions a;
    d.waitFor([&] {
        a.text = Driver::xprop(id, "_NET_WM_ALLOWED_ACTIONS");
        return a.has("_NET_WM_ACTION_CLOSE");
    });
    return a;
}

class Step : public ui::Form {
public:
    explicit Step(const char* name) : Form(name) {
        setBorderStyle(ui::BorderStyle::FixedSingle);
        setMinButton(false);
        setMaxButton(false);
        setClientSize(4000, 2000);
    }
};

TEST(FramesUnderOpenbox, AFixedWindowWithoutBoxesHasOnlyItsCloseBoxModalOrNot) {
    ui::QtDesktop desktop;
    ui::installDesktop(&desktop);
    ui::Form main("main");
    main.setClientSize(9000, 6000);
    main.show();
    Step modeless("modeless");
    Step modal("modal");
    Driver driver;
    driver.play([&](Driver& d) {
        const Actions sizable = allowedActions(d, main);
        EXPECT_TRUE(sizable.has("_NET_WM_ACTION_MINIMIZE")) << sizable.text;
        EXPECT_TRUE(sizable.has("_NET_WM_ACTION_MAXIMIZE_HORZ")) << sizable.text;

        d.onMain([&] { modeless.show(); });
        // The modal show runs on until the window closes: posted, not waited for.
        d.onMain([&] { QTimer::singleShot(0, modal.window(), [&] { modal.showModal(); }); });
        ASSERT_TRUE(d.waitFor([&] { return modal.visible(); }));
        for (const ui::Form* step : {static_cast<const ui::Form*>(&modeless), static_cast<const ui::Form*>(&modal)}) {
            SCOPED_TRACE(step->name());
            const Actions fixed = allowedActions(d, *step);
            EXPECT_TRUE(fixed.has("_NET_WM_ACTION_CLOSE")) << fixed.text;
            EXPECT_FALSE(fixed.has("_NET_WM_ACTION_MINIMIZE")) << fixed.text;
            EXPECT_FALSE(fixed.has("_NET_WM_ACTION_MAXIMIZE")) << fixed.text;
            // The kind openbox draws without the two boxes, not merely with them disabled.
            const auto id = d.onMain([&] { return static_cast<unsigned long>(step->window()->winId()); });
            EXPECT_NE(Driver::xprop(id, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_TOOLBAR"), std::string::npos);
        }
        d.onMain([&] {
            modal.unload();
            modeless.unload();
        });
    });
    ui::installDesktop(nullptr);
}

}  // namespace
