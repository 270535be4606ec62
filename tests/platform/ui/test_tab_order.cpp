// The Tab order of windows laid out by hand, each with the order a person reads them in, written
// down here: rows closer together than a control is tall, controls a little out of level, a row
// begun by a tall list, a frame among its neighbours. Keys are pressed as the keyboard does.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include <map>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "tests/platform/ui/active_window.h"
#include "tests/support/gtest_support.h"
#include "tests/support/reading_order.h"

namespace ui = molva::ui;

namespace {

struct Place {
    int left, top, width, height;
};

struct Layout {
    const char* what;
    std::vector<Place> boxes;   // text boxes, made in this order
    std::vector<int> expected;  // the boxes in reading order, by their index
};

// Boxes of 300 twips (20 pixels) in height unless given.
const Layout kLayouts[] = {
    {"two rows 200 apart, less than a box is tall: the upper row first, though the lower begins further left",
     {{2000, 300, 1500, 300}, {4000, 300, 1500, 300}, {600, 500, 1200, 300}},
     {0, 1, 2}},
    {"a box 120 lower than its neighbour is in its row: left to right",
     {{2000, 300, 1500, 300}, {600, 420, 1200, 300}, {600, 1200, 1200, 300}},
     {1, 0, 2}},
    {"a row is held by its first box: one 135 below it joins, one 270 below it begins the next",
     {{4000, 300, 1200, 300}, {2000, 435, 1200, 300}, {600, 570, 1200, 300}},
     {1, 0, 2}},
    {"a tall list begins a row: the boxes level with its top read after it, the one below it later",
     {{600, 300, 1500, 3000}, {2400, 300, 1500, 300}, {2400, 1300, 1500, 300}, {4200, 360, 1500, 300}},
     {0, 1, 3, 2}},
    {"a column made first, a row read first",
     {{600, 300, 1200, 300}, {600, 900, 1200, 300}, {600, 1500, 1200, 300}, {3000, 315, 1200, 300},
      {3000, 915, 1200, 300}, {3000, 1515, 1200, 300}},
     {0, 3, 1, 4, 2, 5}},
};

class Window : public ui_test::ActiveWindow {
public:
    QWidget* focus() const { return window()->focusWidget(); }
};

TEST(TabOrder, WindowsLaidOutByHandReadAsWrittenDown) {
    ui::testing::ScopedDesktop desk;
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.what);
        Window w;
        std::vector<std::unique_ptr<ui::TextBox>> boxes;
        for (const Place& p : layout.boxes) {
            boxes.push_back(std::make_unique<ui::TextBox>(&w));
            boxes.back()->move(p.left, p.top, p.width, p.height);
        }
        w.showActive();
        EXPECT_EQ(w.focus(), boxes[static_cast<std::size_t>(layout.expected.front())]->widget())
            << "the window opens on the first box it reads";
        std::vector<QWidget*> walked, expected;
        for (int i : layout.expected) expected.push_back(boxes[static_cast<std::size_t>(i)]->widget());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            walked.push_back(w.focus());
            QTest::keyClick(w.focus(), Qt::Key_Tab);
        }
        EXPECT_EQ(walked, expected);
        EXPECT_EQ(w.focus(), expected.front()) << "Tab goes round";
        QTest::keyClick(w.focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(w.focus(), expected.back());
        w.unload();
    }
}

// A frame's boxes are read together where the frame stands: after the box level with the
// frame's top on its left, before the box below the frame, whatever their own places.
TEST(TabOrder, AFramesControlsAreReadWhereTheFrameStands) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox left(&w), below(&w);
    ui::Frame frame(&w, "框");
    ui::TextBox lower(frame), upper(frame), beside(frame);
    left.move(600, 300, 1500, 300);
    frame.move(2400, 300, 4000, 2000);
    lower.move(200, 1200, 1200, 300);
    upper.move(200, 400, 1200, 300);
    beside.move(2000, 400, 1200, 300);
    below.move(600, 2600, 1500, 300);
    w.showActive();
    std::vector<QWidget*> walked;
    for (int k = 0; k < 5; ++k) {
        walked.push_back(w.focus());
        QTest::keyClick(w.focus(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked, (std::vector<QWidget*>{left.widget(), upper.widget(), beside.widget(), lower.widget(),
                                             below.widget()}));
}

// The rules the layout test holds every window to see a walk out of order: here one whose boxes
// send Tab elsewhere themselves (the upper right box after the lower one).
TEST(TabOrder, ThePageRulesSeeAWalkOutOfOrder) {
    class Redirect : public QObject {
    public:
        std::map<QObject*, QWidget*> to;

    protected:
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Tab || !to.count(o))
                return false;
            to[o]->setFocus(Qt::TabFocusReason);
            return true;
        }
    } redirect;
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox a(&w), b(&w), c(&w);
    a.move(600, 300, 1500, 300);
    b.move(2400, 300, 1500, 300);
    c.move(600, 1200, 1500, 300);
    w.showActive();
    EXPECT_TRUE(molva::testing::readingOrderProblems(w.window(), a.widget()).empty());
    EXPECT_TRUE(molva::testing::readingOrderProblems(w.window(), c.widget()).empty()) << "a round, from any stop";
    redirect.to = {{a.widget(), c.widget()}, {c.widget(), b.widget()}, {b.widget(), a.widget()}};
    for (QWidget* box : {a.widget(), b.widget(), c.widget()}) box->installEventFilter(&redirect);
    const std::vector<std::string> problems = molva::testing::readingOrderProblems(w.window(), a.widget());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("Tab reaches QLineEdit(40,80) before QLineEdit(160,20)", 0), 0u) << problems[0];
}

}  // namespace
