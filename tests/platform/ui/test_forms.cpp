// Forms: twips geometry, event order, modeless and modal show, modal chains, presses across
// windows, unloading inside a handler, and ending the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/gtest_support.h"
#include "platform/ui/ui.h"

namespace ui = molva::ui;

namespace {

using Log = std::vector<std::string>;

// Writes each of its events to a log as "name.Event". Several forms may share one log, which then
// shows the order of events across windows as well as within one.
class Logged : public ui::Form {
public:
    // The log is held by reference, so it must outlive the form.
    Logged(std::string name, Log& log) : Form(std::move(name)), log_(log) {}
    Log& log_;
    // The answer given to the next QueryUnload; true keeps the form loaded.
    bool cancelQuery = false;

protected:
    void onLoad() override { log_.push_back(name() + ".Load"); }
    void onActivate() override { log_.push_back(name() + ".Activate"); }
    void onResize() override { log_.push_back(name() + ".Resize"); }
    // The event is logged before the answer is given, so a refused unload leaves its trace too.
    // "(box)" is added just for the close box, which tells it apart from a call to unload().
    void onQueryUnload(bool& cancel, ui::UnloadMode mode) override {
        log_.push_back(name() + ".QueryUnload" + (mode == ui::UnloadMode::CloseBox ? "(box)" : ""));
        cancel = cancelQuery;
    }
    void onUnload(bool&) override { log_.push_back(name() + ".Unload"); }
};

// A pixel is 15 twips, and places and sizes are kept in whole pixels, so a value read back can
// differ from the one set by up to half a pixel.
TEST(Twips, SizesReadBackQuantisedToWholePixels) {
    ui::testing::ScopedDesktop desk;
    ui::Form f("f");
    ui::TextBox box(&f);
    box.move(1000, 2000, 975, 270);
    EXPECT_EQ(box.left(), 1005);   // 66.7 px -> 67 px
    EXPECT_EQ(box.top(), 1995);    // 133.3 px -> 133 px
    EXPECT_EQ(box.width(), 975);   // 65 px exactly
    EXPECT_EQ(box.height(), 270);  // 18 px exactly
    // -307 / 15 is -20.5 rounded to one place, -20.47 more exactly, so it goes to -20 px and reads
    // back as -300.
    box.setLeft(-307);             // negative places are allowed
    EXPECT_EQ(box.left(), -300);
}

TEST(Twips, RefusedSizeKeepsTheOldOne) {
    ui::testing::ScopedDesktop desk;
    ui::Form f("f");
    ui::Label label(&f, "x");
    label.move(60, 0, 1500, 300);
    EXPECT_THROW(label.setWidth(-40), ui::PropertyError);
    // Far more pixels than an int can count, so it has to be refused before it is converted.
    EXPECT_THROW(label.setHeight(1e12), ui::PropertyError);
    // The first three values are valid, but one bad value refuses the whole move: the left edge
    // checked below is still 60, not 0.
    EXPECT_THROW(label.move(0, 0, 100, -1), ui::PropertyError);
    EXPECT_EQ(label.width(), 1500);
    EXPECT_EQ(label.height(), 300);
    EXPECT_EQ(label.left(), 60);

    f.setClientSize(4500, 3000);
    EXPECT_THROW(f.setWidth(-15), ui::PropertyError);
    EXPECT_EQ(f.scaleWidth(), 4500);
}

TEST(FormGeometry, ClientAreaAndOuterFrame) {
    ui::testing::ScopedDesktop desk;
    ui::Form f("f");
    f.setBorderStyle(ui::BorderStyle::FixedSingle);
    f.setClientSize(7170, 4935);
    EXPECT_EQ(f.scaleWidth(), 7170);
    EXPECT_EQ(f.scaleHeight(), 4935);
    // The outer size holds the frame; setting it leaves the client area the rest.
    f.setWidth(8460);
    f.setHeight(5010);
    EXPECT_EQ(f.width(), 8460);
    EXPECT_EQ(f.height(), 5010);
    // Whatever the frame takes is missing from the client area; its thickness depends on the
    // platform, so no exact size is expected.
    EXPECT_LT(f.scaleWidth(), 8460);
    EXPECT_LT(f.scaleHeight(), 5010);

    desk->setScreenSize({15360, 11520});
    f.centerOnScreen();
    // (15360 - 8460) / 2 = 3450 twips, or 230 px, and (11520 - 5010) / 2 = 3255, or 217 px. Both
    // are whole pixels, so exact comparison works.
    EXPECT_EQ(f.left(), (15360 - 8460) / 2);
    EXPECT_EQ(f.top(), (11520 - 5010) / 2);

    // A menu bar takes its height from the client area's window, not from the client area.
    ui::Form m("m");
    // 6000 x 3990 twips is 400 x 266 px exactly, so the size reads back unrounded and a difference
    // after adding the menu would come from the menu.
    m.setClientSize(6000, 3990);
    ui::Menu file(m, "文件");
    ui::MenuItem save(file, "保存");
    EXPECT_EQ(m.scaleWidth(), 6000);
    EXPECT_EQ(m.scaleHeight(), 3990);
    // The window is measured in pixels, hence the factor; it is taller than the client area by the
    // menu bar.
    EXPECT_GT(m.window()->height() * ui::kTwipsPerPixel, 3990);
}

TEST(FormGeometry, MinimisedClientAreaIsEmptyAndResizeRuns) {
    ui::testing::ScopedDesktop desk;
    Log log;
    Logged f("f", log);
    f.setClientSize(6000, 4000);
    f.show();
    // Drops the events of the first show, so that the log holds just what minimising causes.
    log.clear();
    f.setWindowState(ui::WindowState::Minimized);
    EXPECT_EQ(f.scaleWidth(), 0);
    EXPECT_EQ(f.scaleHeight(), 0);
    EXPECT_EQ(log, Log({"f.Resize"}));
    // A minimised form has no outer size to set, so the call is refused rather than kept for
    // later.
    EXPECT_THROW(f.setWidth(3000), ui::PropertyError);
    f.setWindowState(ui::WindowState::Normal);
    // The client size from before minimising comes back.
    EXPECT_EQ(f.scaleWidth(), 6000);
}

TEST(FormEvents, ShowRunsLoadResizeActivateOnceAndAgainOnlyWhatChanged) {
    ui::testing::ScopedDesktop desk;
    Log log;
    Logged f("f", log);
    f.show();
    EXPECT_EQ(log, Log({"f.Load", "f.Resize", "f.Activate"}));
    log.clear();
    f.show();  // already shown and active: nothing
    EXPECT_TRUE(log.empty());
    f.setClientSize(5000, 3000);
    EXPECT_EQ(log, Log({"f.Resize"}));
    f.setClientSize(5000, 3000);  // same size: no Resize
    // Still the one Resize from the change above.
    EXPECT_EQ(log.size(), 1u);
}

TEST(FormEvents, ActivatingAnotherFormDeactivatesTheFirst) {
    ui::testing::ScopedDesktop desk;
    Log log;
    Logged a("a", log), b("b", log);
    a.show();
    b.show();
    log.clear();
    a.show();
    // Neither Load nor Resize runs again: the form stayed loaded and kept its size while the other
    // one was in front.
    EXPECT_EQ(log, Log({"a.Activate"}));
    EXPECT_EQ(ui::activeForm(), &a);
}

TEST(FormEvents, QueryUnloadCanCancelAndTheCloseBoxSaysSo) {
    ui::testing::ScopedDesktop desk;
    Log log;
    Logged f("f", log);
    f.show();
    log.clear();
    f.cancelQuery = true;
    // A refused close returns false, and Unload does not run after the refusal.
    EXPECT_FALSE(f.closeBox());
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(log, Log({"f.QueryUnload(box)"}));
    f.cancelQuery = false;
    log.clear();
    // The same two steps started by code: QueryUnload is asked first and carries no "(box)", then
    // Unload follows.
    EXPECT_TRUE(f.unload());
    EXPECT_EQ(log, Log({"f.QueryUnload", "f.Unload"}));
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(f.visible());
}

// --- FormSlot: one instance per window ------------------------------------------------------------

int notesLoads = 0;
// Counted outside the class because the count is read after the window is gone. Tests that use
// these counters set them to zero first.
int notesDestroyed = 0;

// A window whose button unloads it from within its own click handler. What the handler can still
// read afterwards goes into afterUnload.
class Notes : public ui::Form {
public:
    Notes() : Form("notes") {
        Text1.move(0, 0, 2000, 300);
        Command1.onClick = [this] {
            unload();
            // The window is unloaded but still here while its handler runs.
            afterUnload = Text1.text() + "|" + std::to_string(notesDestroyed);
        };
    }
    ~Notes() override { ++notesDestroyed; }
    ui::TextBox Text1{this};
    ui::CommandButton Command1{this, "关闭"};
    std::string afterUnload;

protected:
    void onLoad() override { ++notesLoads; }
};

TEST(FormSlot, SecondShowBringsTheOpenWindowForwardWithItsState) {
    ui::testing::ScopedDesktop desk;
    notesLoads = 0;
    ui::FormSlot<Notes> slot;
    Notes* a = slot.show();
    ASSERT_NE(a, nullptr);
    a->Text1.setText("typed");
    // A second show neither builds nor loads a new window: the address, the typed text and the
    // load count stay as they were.
    Notes* b = slot.show();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->Text1.text(), "typed");
    EXPECT_EQ(notesLoads, 1);
}

TEST(FormSlot, AWindowUnloadedByItsOwnHandlerLivesUntilTheHandlerEndsThenStartsAfresh) {
    ui::testing::ScopedDesktop desk;
    notesLoads = 0;
    notesDestroyed = 0;
    ui::FormSlot<Notes> slot;
    Notes* a = slot.show();
    a->Text1.setText("typed");
    // Runs the click handler to its end before returning, so afterUnload is filled when the next
    // line reads it.
    a->Command1.press();
    EXPECT_EQ(a->afterUnload, "typed|0");  // read after its own unload, not yet destroyed
    EXPECT_FALSE(slot.loaded());
    // Destruction is a step of its own, after the handler has returned; the count goes from 0 to 1
    // here.
    ui::reapUnloadedForms();
    EXPECT_EQ(notesDestroyed, 1);
    // The slot is empty by now, so this builds a second window: its text is blank and the load
    // count reaches 2.
    Notes* c = slot.show();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Text1.text(), "");  // the design again
    EXPECT_EQ(notesLoads, 2);
}

// --- modal chains ---------------------------------------------------------------------------------

class Second : public Logged {
public:
    // A type of its own lets a slot and a scripted user name this window by its class.
    explicit Second(Log& log) : Logged("second", log) {}
};
class Third : public Logged {
public:
    explicit Third(Log& log) : Logged("third", log) {}
};
class First : public Logged {
public:
    // The slots get functions that build their windows, because these constructors need the log
    // and so cannot be called without arguments.
    explicit First(Log& log)
        : Logged("first", log), second_([&log] { return std::make_unique<Second>(log); }),
          third_([&log] { return std::make_unique<Third>(log); }) {
        // The handler goes on after unloading its own window and still uses the log and both
        // slots, which are members. That works because the form is not destroyed until the handler
        // has ended.
        Command1.onClick = [this] {
            log_.push_back("first.Click");
            unload();
            // Blocks until the second window closes, which is why "first.between" comes after
            // second.Unload in the log.
            second_.showModal();
            log_.push_back("first.between");
            third_.showModal();
            log_.push_back("first.Click end");
        };
    }
    ui::CommandButton Command1{this, "下一步"};

private:
    ui::FormSlot<Second> second_;
    ui::FormSlot<Third> third_;
};

TEST(Modal, ChainRunsItsEventsInTheOrderTheCodeGives) {
    ui::testing::ScopedDesktop desk;
    Log log;
    // The scripted users must be set up before the show, since showModal does not return until the
    // window has closed.
    desk->expectModal<First>([](First& w) { w.Command1.press(); });
    desk->expectModal("second", [&log](ui::Form& w) {
        log.push_back("user closes second");
        w.unload();
    });
    desk->expectModal<Third>([&log](Third& w) {
        log.push_back("user closes third by its box");
        w.closeBox();
    });
    ui::FormSlot<First> first([&log] { return std::make_unique<First>(log); });
    // Returns after the whole chain: the first window is unloaded early, but its click handler,
    // still running, holds the caller back until both other windows are done.
    first.showModal();
    log.push_back("caller goes on");

    const Log expected = {"first.Load",    "first.Resize",         "first.Activate",
                          "first.Click",   "first.QueryUnload",    "first.Unload",
                          "second.Load",   "second.Resize",        "second.Activate",
                          "user closes second", "second.QueryUnload", "second.Unload",
                          "first.between", "third.Load",           "third.Resize",
                          "third.Activate", "user closes third by its box", "third.QueryUnload(box)",
                          "third.Unload",  "first.Click end",      "caller goes on"};
    EXPECT_EQ(log, expected);
    // The windows are listed as they were opened, and each one was shown modally once.
    EXPECT_EQ(desk->modalShows(), std::vector<std::string>({"first", "second", "third"}));
}

class MainWindow : public ui::Form {
public:
    explicit MainWindow(Log& log) : Form("main"), log_(log) {
        Command1.onClick = [this] { log_.push_back("main.Click"); };
    }
    ui::CommandButton Command1{this, "绘制图形"};
    Log& log_;
};

class Child : public ui::Form {
public:
    // Keeps a reference to the main window inside its handler, so the main window has to outlive
    // this one.
    Child(MainWindow& main, Log& log) : Form("child") {
        Command1.onClick = [&main, &log, this] {
            log.push_back("child.before");
            // A direct call, not a queued one: the main window's handler has finished when the
            // next line runs, even though a modal child is open.
            main.Command1.press();
            log.push_back("child.after");
            unload();
        };
    }
    ui::CommandButton Command1{this, "运算"};
};

TEST(Modal, PressFromAModalChildRunsTheMainClickBeforeTheChildGoesOn) {
    ui::testing::ScopedDesktop desk;
    Log log;
    MainWindow main(log);
    main.show();
    ui::FormSlot<Child> child([&] { return std::make_unique<Child>(main, log); });
    desk->expectModal<Child>([](Child& w) { w.Command1.press(); });
    child.showModal();
    EXPECT_EQ(log, Log({"child.before", "main.Click", "child.after"}));
    EXPECT_FALSE(child.loaded());
}

TEST(Modal, HideEndsTheModalShowAndKeepsTheWindowLoaded) {
    ui::testing::ScopedDesktop desk;
    Log log;
    ui::FormSlot<Second> slot([&log] { return std::make_unique<Second>(log); });
    // Hiding is enough to make showModal return. Unlike unload, it leaves the window in its slot,
    // ready to be shown again with its state.
    desk->expectModal("second", [](ui::Form& w) { w.hide(); });
    slot.showModal();
    EXPECT_TRUE(slot.loaded());
    EXPECT_FALSE(slot->visible());
}

// --- ending -----------------------------------------------------------------------------------

TEST(End, EndingFromAHandlerRunsNoClosingHandlerButTheEndActions) {
    ui::testing::ScopedDesktop desk;
    Log log;
    Logged f("f", log);
    ui::CommandButton quit(&f, "退出");
    quit.onClick = [] { ui::endProgram(); };
    bool fileClosed = false;
    // Registered for as long as this object lives, so it has to be in scope when the program ends.
    ui::AtProgramEnd closeFile([&] { fileClosed = true; });
    f.show();
    log.clear();
    // Ending is an exception that travels out through the handler and the press, so code after it
    // in either one does not run.
    EXPECT_THROW(quit.press(), ui::ProgramEnded);
    EXPECT_TRUE(desk->ended());
    EXPECT_TRUE(fileClosed);
    EXPECT_TRUE(log.empty());  // no QueryUnload, no Unload
}

TEST(End, RelaunchIsRecordedAndEnds) {
    ui::testing::ScopedDesktop desk;
    try {
        ui::relaunchAndEnd();
        // Reached just when no exception came, which would otherwise let the test pass without
        // checking anything.
        FAIL() << "relaunch returned";
    } catch (const ui::ProgramEnded& e) {
        // Tells a relaunch from a plain end, as both arrive as the same exception type.
        EXPECT_TRUE(e.relaunched);
    }
    EXPECT_EQ(desk->relaunches(), 1);
}

// --- any widget, control arrays ---------------------------------------------------------------

TEST(Hosting, AnyWidgetSitsInAContainerAtANegativePlace) {
    ui::testing::ScopedDesktop desk;
    ui::Form f("f");
    ui::Frame frame(&f, "框");
    frame.move(100, 100, 3000, 2000);
    // The widget is created without a parent; hosting puts it under the frame's widget, which as
    // its Qt parent then deletes it.
    ui::HostedWidget picture(frame, new QWidget);
    // -600 and -300 twips are -40 and -20 px. At 6000 x 4000 the widget reaches past the 3000 x
    // 2000 frame on every side, so the frame alone limits what shows.
    picture.move(-600, -300, 6000, 4000);
    EXPECT_EQ(picture.widget()->parentWidget(), frame.widget());
    EXPECT_EQ(picture.left(), -600);
    EXPECT_EQ(picture.top(), -300);
    f.show();
    EXPECT_TRUE(picture.widget()->isVisible());
    // Clipped by its container: only the part inside the frame shows.
    EXPECT_EQ(picture.widget()->visibleRegion().boundingRect().size(), frame.widget()->size());
}

// Element 0 is the design that others are copied from. Indexes may have gaps, and an element
// exists only once it is loaded.
TEST(ControlArrays, LoadedElementsCopyTheDesignStartHiddenAndShareTheWiring) {
    ui::testing::ScopedDesktop desk;
    ui::Form f("f");
    ui::ControlArray<ui::TextBox> cells(&f);
    cells[0].move(0, 255, 975, 270);
    cells[0].setMaxLength(6);
    cells[0].setBackColor(0xC0C0FF);
    std::vector<int> changed;
    // Set before element 3 is loaded, yet it reaches both that one and the existing element 0.
    // Each handler keeps its own index, so a change tells which box it came from.
    cells.setWiring([&changed](ui::TextBox& box, int index) { box.onChange = [&changed, index] { changed.push_back(index); }; });

    ui::TextBox& c3 = cells.load(3);
    // The copy starts hidden although its design is visible; size, place, length limit and colour
    // are taken over.
    EXPECT_FALSE(c3.visible());
    EXPECT_TRUE(cells[0].visible());
    EXPECT_EQ(c3.width(), 975);
    EXPECT_EQ(c3.top(), 255);
    EXPECT_EQ(c3.maxLength(), 6);
    EXPECT_EQ(c3.backColor(), 0xC0C0FFu);
    // The copied limit of 6 cuts the seven characters to "123456", and the cut adds no second
    // change event.
    c3.setText("1234567");
    EXPECT_EQ(c3.text(), "123456");
    cells[0].setText("a");
    EXPECT_EQ(changed, std::vector<int>({3, 0}));

    // Loading element 3 did not create the ones between, so reading element 2 is an error rather
    // than a way to make it.
    EXPECT_FALSE(cells.exists(2));
    EXPECT_THROW(cells[2], ui::PropertyError);
    // An index already in use cannot be loaded again.
    EXPECT_THROW(cells.load(3), ui::PropertyError);
    // The design element has to stay, as later loads copy it.
    EXPECT_THROW(cells.unload(0), ui::PropertyError);
    cells.unload(3);
    EXPECT_FALSE(cells.exists(3));
    // Just the design element is left.
    EXPECT_EQ(cells.count(), 1);
}

}  // namespace
