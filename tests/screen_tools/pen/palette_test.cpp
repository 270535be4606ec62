// The tool palette: start-up state, tool selection, cancel, clear, colour, width and ending.
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

#include "pen_support.h"
#include "platform/ui/errors.h"
#include "platform/ui/programs.h"

namespace molva::screen_pen::test {
namespace {

using ui::draw::PictureRec;

// A chosen tool's image loses its border, so a count of one says that a single tool is marked. The
// count does not tell which one it is, which is why the tests read selectedTool() beside it.
int borderlessImages(const vantoril& p) {
    int n = 0;
    for (int k = 1; k <= 9; ++k) n += p.toolImage(k).borderStyle() == 0 ? 1 : 0;
    return n;
}

TEST_F(PenTest, StartsWithFreehandWidthThreeRedAndTheDrawingWindowOpen) {
    // The palette is off the screen, and nothing captured yet, while the screen catches up.
    desk->duringNextPause([&] {
        EXPECT_FALSE(palette->visible());
        EXPECT_EQ(capture.calls, 0);
        EXPECT_FALSE(palette->drawing.loaded());
    });
    start();

    EXPECT_EQ(palette->caption(), "Vonli");
    EXPECT_TRUE(palette->visible());
    EXPECT_EQ(ui::activeForm(), palette.get());
    EXPECT_EQ(palette->selectedTool(), kFreehand);
    EXPECT_EQ(borderlessImages(*palette), 1);
    EXPECT_EQ(palette->Combo1.text(), "3");
    EXPECT_EQ(palette->swatch().backColor(), ui::draw::rgb(255, 0, 0));
    // Steps of one up to 10, then steps of two up to 20: 10 + 5 = 15 entries. The count is
    // asserted before the loop, so no item past the end is asked for.
    const std::vector<std::string> widths = {"1", "2", "3", "4", "5", "6", "7", "8",
                                             "9", "10", "12", "14", "16", "18", "20"};
    ASSERT_EQ(palette->Combo1.listCount(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(palette->Combo1.item(i), widths[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(palette->Image7.visible()) << "the eraser is never offered";
    EXPECT_FALSE(palette->Image7.onClick) << "and cannot be chosen";
    for (int k = 1; k <= 9; ++k) EXPECT_FALSE(palette->toolImage(k).picture().isNull()) << k;
    EXPECT_EQ(palette->Label1.caption(), kWebAddress);
    EXPECT_DOUBLE_EQ(palette->Label1.fontSize(), 9);
    // Half of the inner width of 1335 twips is 667 in whole numbers. A pixel is 15 twips (15360
    // twips for 1024 pixels), so the label's middle may be one pixel off.
    EXPECT_LE(std::abs(palette->Label1.left() + palette->Label1.width() / 2 - 667), 15) << "centred under the tools";

    EXPECT_EQ(desk->pauses(), std::vector<int>{100});
    EXPECT_EQ(capture.calls, 1);
    ASSERT_TRUE(palette->drawing.loaded());
    EXPECT_TRUE(drawing().visible());
    // The snapshot is itself the first record of the list, so a drawing without strokes holds one
    // record, not none.
    ASSERT_EQ(list().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<PictureRec>(list()[0]));
}

TEST_F(PenTest, PaletteSitsAtTheRightEdgeSevenHundredTwipsAboveTheBottom) {
    // At 15 twips to the pixel these are 1024 x 768, 1920 x 1080 and 800 x 600. The size has to be
    // set before start(), as the palette takes its place while it starts.
    for (const auto& size : {ui::ScreenSize{15360, 11520}, ui::ScreenSize{28800, 16200}, ui::ScreenSize{12000, 9000}}) {
        SCOPED_TRACE(size.width);
        desk->setScreenSize(size);
        start();
        EXPECT_EQ(palette->left() + palette->width(), size.width);
        // The top is held in whole pixels: the gap is 700 twips within half a pixel.
        EXPECT_LE(std::abs(size.height - (palette->top() + palette->height()) - 700), 7);
        // 89 x 116 pixels, the same for the three screens: the position follows the screen, the
        // inner size does not.
        EXPECT_EQ(palette->scaleWidth(), 1335);
        EXPECT_EQ(palette->scaleHeight(), 1740);
        // The palette goes and its unloaded forms are reaped before the next size is set, so each
        // round starts without windows of the one before.
        palette.reset();
        ui::reapUnloadedForms();
    }
}

// The address label's top row lies on the width list and 退出: it must not cover them.
TEST_F(PenTest, AddressLabelLiesBeneathTheWidthListAndExit) {
    start();
    const QObjectList order = palette->client()->children();  // bottom to top
    // A smaller index among the siblings means painted earlier and so lying lower; the label must
    // come before both controls.
    const auto place = [&](const ui::Control& c) { return order.indexOf(c.widget()); };
    EXPECT_LT(place(palette->Label1), place(palette->Combo1));
    EXPECT_LT(place(palette->Label1), place(palette->Command1));
    EXPECT_EQ(palette->Combo1.height(), 300);
}

TEST_F(PenTest, DrawingToolHidesThePaletteThenShowsTheSameDrawing) {
    start();
    transcreen& d = drawing();
    // This stroke gives the drawing something to lose. Without it the list would hold just the
    // snapshot, and an unchanged count would also fit a drawing that had been emptied.
    d.MouseDown(1, 0, 1500, 1500);
    d.MouseMove(1, 0, 1800, 1800);
    const auto before = list().size();

    desk->duringNextPause([&] {
        EXPECT_FALSE(palette->visible());
        EXPECT_EQ(palette->selectedTool(), kFreehand) << "the mark moves after the pause";
    });
    chooseTool(kRectangle);

    EXPECT_FALSE(palette->visible());
    EXPECT_EQ(palette->selectedTool(), kRectangle);
    EXPECT_EQ(borderlessImages(*palette), 1);
    // One pause comes from start() and one from the tool change, which waits even though it takes
    // no snapshot.
    EXPECT_EQ(desk->pauses(), (std::vector<int>{100, 100}));
    EXPECT_EQ(&drawing(), &d) << "the loaded window is shown again";
    EXPECT_EQ(capture.calls, 1) << "no new snapshot";
    EXPECT_EQ(list().size(), before) << "the strokes stay";
    EXPECT_EQ(ui::activeForm(), &d);
}

TEST_F(PenTest, CancelDiscardsTheDrawingAndTheNextToolTakesAFreshSnapshot) {
    start();
    drawing().MouseDown(1, 0, 1500, 1500);
    drawing().MouseMove(1, 0, 1800, 1800);
    chooseTool(kCancelDrawing);
    ui::reapUnloadedForms();

    EXPECT_FALSE(palette->drawing.loaded());
    EXPECT_TRUE(palette->visible());
    EXPECT_EQ(palette->selectedTool(), kCancelDrawing);
    EXPECT_EQ(borderlessImages(*palette), 1);

    capture.image = patternedDesktop(1024, 768);
    // The fill replaces the pattern and keeps the image size. One plain colour tells the second
    // snapshot from the first, which has (110, 110, 90) at the pixel checked below.
    capture.image.fill(qRgb(10, 20, 30));
    chooseTool(kLine);
    ASSERT_TRUE(palette->drawing.loaded());
    EXPECT_EQ(capture.calls, 2);
    ASSERT_EQ(list().size(), 1u) << "a new snapshot without the earlier strokes";
    // 1650 twips is pixel 110, halfway along the earlier stroke from 1500 to 1800, so both
    // leftover ink and the old snapshot would show up here.
    EXPECT_EQ(drawing().picture().Point(1650, 1650), ui::draw::rgb(10, 20, 30));
    EXPECT_EQ(drawing().x0, 0) << "a new window starts a new stroke state";
}

TEST_F(PenTest, CancelWithoutADrawingWindowOnlyMovesTheMark) {
    start();
    // Snapshots by step: start() takes the first, this cancel discards its window, freehand opens
    // another and takes the second, the next cancel discards that. The last cancel finds no window
    // and leaves the count at 2.
    chooseTool(kCancelDrawing);
    chooseTool(kFreehand);
    chooseTool(kCancelDrawing);
    chooseTool(kCancelDrawing);
    EXPECT_EQ(palette->selectedTool(), kCancelDrawing);
    EXPECT_EQ(borderlessImages(*palette), 1);
    EXPECT_FALSE(palette->drawing.loaded());
    EXPECT_EQ(capture.calls, 2);
    EXPECT_TRUE(palette->visible());
}

TEST_F(PenTest, ClearStartsAFreshCopyAndEndsThisOne) {
    start();
    // The scripted desktop ends the program by throwing, so chooseTool() must not return. The flag
    // carries the result out of the handler, and stays false if nothing is thrown.
    bool relaunched = false;
    try {
        chooseTool(kClear);
        ADD_FAILURE() << "the program goes on";
    } catch (const ui::ProgramEnded& e) {
        relaunched = e.relaunched;
    }
    EXPECT_TRUE(relaunched);
    EXPECT_EQ(desk->relaunches(), 1);
    EXPECT_FALSE(palette->visible());
    EXPECT_EQ(palette->selectedTool(), kClear);
    EXPECT_EQ(borderlessImages(*palette), 1);
}

TEST_F(PenTest, ClearThatCannotStartItsCopySaysSoAndEnds) {
    start();
    // The failure and the message are both scripted ahead, since the relaunch attempt and its
    // message box happen within the one chooseTool() call.
    desk->failNextRelaunch();
    desk->expectMessage(relaunchFailedText(ui::ownExecutable()));
    try {
        chooseTool(kClear);
        ADD_FAILURE() << "the program goes on";
    } catch (const ui::ProgramEnded& e) {
        EXPECT_FALSE(e.relaunched);
    }
    // The failed attempt is not counted as a relaunch, yet the program still ends.
    EXPECT_EQ(desk->relaunches(), 0);
    EXPECT_TRUE(desk->ended());
    ASSERT_EQ(desk->messages().size(), 1u);
    EXPECT_EQ(desk->messages()[0].request.title, "提示");
    EXPECT_NE(desk->messages()[0].request.text.find(ui::ownExecutable().string()), std::string::npos);
}

TEST_F(PenTest, ExitAndTheCloseBoxEndTheProgramWithoutARelaunch) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "退出");
        // Each round gets its own desktop, so the ended flag and the relaunch count start afresh.
        // The checks below therefore read own, not the fixture's desk.
        ui::testing::ScopedDesktop own;
        start();
        EXPECT_EQ(palette->Command1.caption(), "退出");
        try {
            if (closeBox)
                palette->closeBox();
            else
                palette->Command1.press();
            ADD_FAILURE() << "the program goes on";
        } catch (const ui::ProgramEnded& e) {
            EXPECT_FALSE(e.relaunched);
        }
        EXPECT_TRUE(own->ended());
        EXPECT_EQ(own->relaunches(), 0);
        palette.reset();
        ui::reapUnloadedForms();
    }
}

TEST_F(PenTest, ColourChoiceSetsTheSwatchAndCancelKeepsIt) {
    start();
    // The answers are used in order: the first dialog returns a colour, the second returns
    // nullopt, which stands for cancel.
    desk->expectColor(ui::rgb(0, 128, 255)).expectColor(std::nullopt);
    palette->Picture1_Click();
    EXPECT_EQ(palette->swatch().backColor(), ui::draw::rgb(0, 128, 255));
    palette->Picture1_Click();
    EXPECT_EQ(palette->swatch().backColor(), ui::draw::rgb(0, 128, 255));
    EXPECT_EQ(desk->dialogs().size(), 2u);
    EXPECT_TRUE(desk->messages().empty());
}

TEST_F(PenTest, WidthListTakesOnlyItsOwnEntries) {
    start();
    EXPECT_EQ(palette->Combo1.style(), ui::ComboStyle::DropDownList);
    // 11 falls in the gap between 10 and 12. The refused text must leave the earlier choice of 3
    // in place.
    EXPECT_THROW(palette->Combo1.setText("11"), ui::PropertyError);
    EXPECT_EQ(palette->Combo1.text(), "3");
    palette->Combo1.setText("16");
    EXPECT_EQ(palette->Combo1.text(), "16");
}

}  // namespace
}  // namespace molva::screen_pen::test
