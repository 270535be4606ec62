// Controls: the events the windows rely on, raised by code and by the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "tests/support/gtest_support.h"
#include "platform/ui/ui.h"
#include "tests/platform/ui/active_window.h"

namespace ui = molva::ui;

namespace {

using Window = ui_test::ActiveWindow;

// --- text boxes ---------------------------------------------------------------------------------

TEST(TextBox, ChangeRunsOnceForANewTextAndNotForTheSameText) {
    // Locals are destroyed in reverse order, so the desktop declared first outlives the window and
    // the controls on it. The other tests keep the same order.
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox box(&w);
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.setText("12.5");
    EXPECT_EQ(changes, 1);
    box.setText("12.5");
    EXPECT_EQ(changes, 1);
    // Empty text differs from "12.5", so clearing the box by setText counts as a change like any
    // other.
    box.setText("");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.text(), "");
}

TEST(TextBox, AChangeHandlerThatRewritesTheTextNestsExactlyOnce) {
    // The integer cells: "007" is written back as "7", which is itself a change.
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox cell(&w);
    std::vector<std::string> seen;
    // setText inside the handler runs the handler again before the outer run goes on. The outer
    // run sees "007" and writes "7"; the nested run sees "7", writes the same text, raises nothing
    // and so ends the recursion.
    cell.onChange = [&] {
        seen.push_back(cell.text());
        const std::string t = cell.text();
        // For "007" the first other digit is at 2, which leaves "7". The size() - 1 bound keeps
        // the last digit of an all-zero text: "000" finds none, is cut at 2 and leaves "0". The
        // text must hold at least one character here.
        const std::string digits = t.substr(std::min(t.find_first_not_of('0'), t.size() - 1));
        cell.setText(digits);
        // The length is read after the rewrite, so the caret lands behind the one digit left and
        // not at the old length of 3.
        cell.setSelStart(cell.textLength());
    };
    cell.setText("007");
    EXPECT_EQ(seen, std::vector<std::string>({"007", "7"}));
    EXPECT_EQ(cell.text(), "7");
    EXPECT_EQ(cell.selStart(), 1);
}

TEST(TextBox, TypingRunsChangePerKeyAndKeyPressCanSwallowEnter) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox box(&w);
    box.move(100, 100, 2000, 300);
    // Qt gives the keyboard focus only within the active window, so the window is shown and
    // activated before setFocus().
    w.showActive();
    int changes = 0;
    std::vector<int> keys;
    box.onChange = [&] { ++changes; };
    // The key arrives by reference, and setting it to 0 keeps it out of the box. Of "a,b" only a
    // and b get in, which makes two changes.
    box.onKeyPress = [&](int& k) {
        // Recorded before the key is zeroed, so the list also holds the swallowed comma and Enter,
        // which arrives as 13.
        keys.push_back(k);
        if (k == 13) k = 0;
        if (k == ',') k = 0;  // a comma never gets in
    };
    box.setFocus();
    QTest::keyClicks(box.widget(), "a,b");
    QTest::keyClick(box.widget(), Qt::Key_Return);
    EXPECT_EQ(box.text(), "ab");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(keys, std::vector<int>({'a', ',', 'b', 13}));
}

TEST(TextBox, EnterPressesTheDefaultButtonUnlessTheBoxSwallowsIt) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox name(&w), password(&w);
    name.move(0, 0, 1500, 300);
    password.move(0, 600, 1500, 300);
    // Zeroing Enter here also keeps it from the default button, so the count stays at 1 after the
    // second Return. The name box has no such handler, and its Return presses the button.
    password.onKeyPress = [](int& k) {
        if (k == 13) k = 0;
    };
    ui::CommandButton ok(&w, "确定");
    ok.move(0, 1200, 900, 300);
    ok.setDefault(true);
    int presses = 0;
    ok.onClick = [&] { ++presses; };
    w.showActive();
    name.setFocus();
    QTest::keyClick(name.widget(), Qt::Key_Return);
    EXPECT_EQ(presses, 1);
    password.setFocus();
    QTest::keyClick(password.widget(), Qt::Key_Return);
    EXPECT_EQ(presses, 1);
}

TEST(TextBox, LostFocusRunsWhenTheFocusMovesToAnotherControl) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox a(&w), b(&w);
    a.move(0, 0, 1500, 300);
    b.move(0, 600, 1500, 300);
    w.showActive();
    int lost = 0, got = 0;
    // Each box carries only one of the two handlers, so focusing the first box counts nothing. The
    // move to the second box then raises both events once.
    a.onLostFocus = [&] { ++lost; };
    b.onGotFocus = [&] { ++got; };
    a.setFocus();
    b.setFocus();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(got, 1);
}

TEST(TextBox, MultiLineReadsCrLfAndCountsItTwice) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox transcript(&w, ui::ScrollBars::Both);
    transcript.setText("在软件运行过程中以下文件将被更新\r\nTResultt.txt\r\nTResult.doc");
    EXPECT_EQ(transcript.text(), "在软件运行过程中以下文件将被更新\r\nTResultt.txt\r\nTResult.doc");
    // Each line break counts as two characters, CR and LF, and each Chinese character as one
    // whatever its length in UTF-8: 43 in all.
    EXPECT_EQ(transcript.textLength(), 16 + 2 + 12 + 2 + 11);
    // The caret at the end, as appending a line does.
    transcript.setSelStart(transcript.textLength());
    EXPECT_EQ(transcript.selStart(), transcript.textLength());
    transcript.setSelStart(18);  // start of the second line
    // The start is set before the length. 12 characters from position 18 end at 30, just before
    // the next CR LF.
    transcript.setSelLength(12);
    EXPECT_EQ(transcript.selText(), "TResultt.txt");
}

TEST(TextBox, MaximumLengthCutsTextSetByCodeAndLaterAppendsAreLost) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox transcript(&w, ui::ScrollBars::Both);
    transcript.setMaxLength(10);
    int changes = 0;
    transcript.onChange = [&] { ++changes; };
    // The limit counts the line break as two: 5 + 2 + 3 characters make up the 10 that stay, and
    // "e2" is cut.
    transcript.setText("line1\r\nline2");  // 12 characters
    EXPECT_EQ(transcript.text(), "line1\r\nlin");
    EXPECT_EQ(transcript.textLength(), 10);
    transcript.setText(transcript.text() + "\r\nmore");  // cut to the same text: no change
    EXPECT_EQ(transcript.text(), "line1\r\nlin");
    EXPECT_EQ(changes, 1);

    ui::TextBox single(&w);
    single.setMaxLength(3);
    // The limit is in characters and not in bytes, so three whole Chinese characters stay.
    single.setText("天地人和");
    EXPECT_EQ(single.text(), "天地人");
    EXPECT_THROW(single.setMaxLength(-1), ui::PropertyError);
}

TEST(TextBox, PasswordLockedAndAlignment) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::TextBox box(&w);
    box.setPasswordChar("*");
    box.setText("7095");
    EXPECT_EQ(box.lineEdit()->echoMode(), QLineEdit::Password);
    // The mask affects only what is displayed; text() still returns the characters that were set.
    EXPECT_EQ(box.lineEdit()->displayText(), "****");
    EXPECT_EQ(box.text(), "7095");
    box.setLocked(true);
    EXPECT_TRUE(box.lineEdit()->isReadOnly());
    box.setAlignment(ui::Align::Right);
    EXPECT_TRUE(box.lineEdit()->alignment() & Qt::AlignRight);
}

// --- combo boxes --------------------------------------------------------------------------------

TEST(ComboBox, DropDownListSelectionByCodeRaisesClickOnceAndOnlyOnAChange) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::ComboBox zoom(&w, ui::ComboStyle::DropDownList);
    for (const char* z : {"1.0", "1.1", "1.2"}) zoom.addItem(z);
    // Adding items selects none of them, so the index is -1 until a pick.
    EXPECT_EQ(zoom.listIndex(), -1);
    int clicks = 0, changes = 0;
    zoom.onClick = [&] { ++clicks; };
    zoom.onChange = [&] { ++changes; };
    zoom.setListIndex(0);
    EXPECT_EQ(clicks, 1);
    zoom.setListIndex(0);  // "1.0" already selected
    EXPECT_EQ(clicks, 1);
    // On a drop-down list setText picks the item with that text, so it raises Click and moves the
    // index to 2.
    zoom.setText("1.2");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(zoom.text(), "1.2");
    // A text that no item has and an index past the last one, 2, are both refused, and the
    // selection stays as it was.
    EXPECT_THROW(zoom.setText("9.9"), ui::PropertyError);
    EXPECT_THROW(zoom.setListIndex(3), ui::PropertyError);
    EXPECT_EQ(zoom.listIndex(), 2);
    EXPECT_EQ(changes, 0);
}

TEST(ComboBox, TypingIntoAnEditableComboRaisesChangeAndNoClick) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::ComboBox element(&w);
    element.move(100, 100, 1500, 300);
    element.addItem("1");
    element.addItem("12");
    // Picked before the handlers are attached, so this selection is not counted below.
    element.setListIndex(0);
    w.showActive();
    int clicks = 0, changes = 0;
    element.onClick = [&] { ++clicks; };
    element.onChange = [&] { ++changes; };
    element.setFocus();
    // End puts the caret behind the "1", so the typed "2" makes "12". An item has that very text,
    // yet it does not become the selected one.
    QTest::keyClick(element.widget(), Qt::Key_End);
    QTest::keyClicks(element.widget(), "2");
    EXPECT_EQ(element.text(), "12");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(element.listIndex(), -1);  // the text is typed, not picked
}

TEST(ComboBox, EditableTextByCodeRaisesChangePickRaisesClickClearRaisesNothing) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::ComboBox element(&w);
    for (const char* e : {"1.002000", "2.003000"}) element.addItem(e);
    int clicks = 0, changes = 0;
    element.onClick = [&] { ++clicks; };
    element.onChange = [&] { ++changes; };
    element.setText("7");
    element.setText("7");
    EXPECT_EQ(changes, 1);
    // A pick by code in an editable box also replaces the text, but it raises Click alone and
    // leaves the change count at 1.
    element.setListIndex(1);
    EXPECT_EQ(element.text(), "2.003000");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
    // A pick by the user: Click, and no Change although the text changes.
    element.combo()->setCurrentIndex(0);
    // Qt emits activated only for a choice made by the user, so after setCurrentIndex the test
    // emits it by hand to play the user's part.
    emit element.combo()->activated(0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(changes, 1);
    // Clearing drops both the items and the text, and neither handler runs.
    element.clear();
    EXPECT_EQ(element.text(), "");
    EXPECT_EQ(element.listCount(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 2);
}

// --- scroll bars --------------------------------------------------------------------------------

TEST(ScrollBar, LargeChangeIsA16BitValueFrom1To32767) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::ScrollBar bar(&w, ui::Orientation::Horizontal);
    bar.setMax(100);
    bar.setLargeChange(32767);
    // Values on both sides of the range throw, and the last accepted value stays in force. The
    // maximum refuses 40000 in the same way further down.
    EXPECT_THROW(bar.setLargeChange(40000), ui::PropertyError);
    EXPECT_EQ(bar.largeChange(), 32767);
    EXPECT_THROW(bar.setLargeChange(0), ui::PropertyError);
    EXPECT_EQ(bar.largeChange(), 32767);
    bar.setLargeChange(11);
    EXPECT_EQ(bar.largeChange(), 11);
    EXPECT_THROW(bar.setMax(40000), ui::PropertyError);
    EXPECT_EQ(bar.max(), 100);
}

TEST(ScrollBar, ValueByCodeRaisesChangeAndATrackClickMovesByLargeChange) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::ScrollBar bar(&w, ui::Orientation::Vertical);
    bar.setMax(100);
    bar.setLargeChange(30);
    int changes = 0, scrolls = 0;
    bar.onChange = [&] { ++changes; };
    bar.onScroll = [&] { ++scrolls; };
    bar.setValue(50);
    EXPECT_EQ(changes, 1);
    bar.setValue(50);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(bar.setValue(101), ui::PropertyError);
    EXPECT_EQ(bar.value(), 50);
    // A page step adds the large change: 50 + 30 gives 80. The next would reach 110 and is held at
    // the maximum of 100.
    bar.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.value(), 80);
    bar.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.value(), 100);
    bar.bar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar.value(), 99);
    // One change each for 50, 80, 100 and 99; the repeated 50 and the refused 101 add none.
    EXPECT_EQ(changes, 4);
    // A range that leaves the value outside moves it in, which is a change.
    bar.setMax(60);
    // The value was 99, above the new maximum, so it is pulled down to 60.
    EXPECT_EQ(bar.value(), 60);
    EXPECT_EQ(changes, 5);
    // Neither code nor track and arrow steps raise Scroll; the dragging test below shows what
    // does.
    EXPECT_EQ(scrolls, 0);
}

TEST(ScrollBar, DraggingRaisesScrollThenOneChangeOnRelease) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::ScrollBar bar(&w, ui::Orientation::Horizontal);
    bar.setMax(155);
    int changes = 0, scrolls = 0;
    bar.onChange = [&] { ++changes; };
    bar.onScroll = [&] { ++scrolls; };
    // Holding the slider down stands for a drag by mouse. Each of the two positions raises Scroll,
    // while Change waits for the release and comes once with the final value, 20.
    bar.bar()->setSliderDown(true);
    bar.bar()->setSliderPosition(10);
    bar.bar()->setSliderPosition(20);
    bar.bar()->setSliderDown(false);
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar.value(), 20);
}

// --- lists, buttons ---------------------------------------------------------------------------

TEST(ListBox, SortedInsertIgnoresCaseAndIndexByCodeRaisesClick) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::ListBox list(&w, true);
    // "A" and "a" compare as equal and keep the order they were added in, so the list reads A, a,
    // b, c.
    for (const char* s : {"b", "A", "c", "a"}) list.addItem(s);
    ASSERT_EQ(list.listCount(), 4);
    EXPECT_EQ(list.item(0), "A");
    EXPECT_EQ(list.item(1), "a");
    EXPECT_EQ(list.item(2), "b");
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    list.setListIndex(2);
    list.setListIndex(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.text(), "b");
    // Index -1 takes the selection away. That is a change of index too, so it raises Click and
    // leaves the text empty.
    list.setListIndex(-1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list.text(), "");
    // With four items the last index is 3, so 4 is refused, and so is inserting at position 9.
    EXPECT_THROW(list.setListIndex(4), ui::PropertyError);
    EXPECT_THROW(list.addItem("x", 9), ui::PropertyError);
}

TEST(Buttons, ValuesSetByCodeRunClickOnlyWhenTheyChange) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::CheckBox weight(&w, "自重");
    int checkClicks = 0;
    weight.onClick = [&] { ++checkClicks; };
    weight.setValue(1);
    weight.setValue(1);
    EXPECT_EQ(checkClicks, 1);
    EXPECT_THROW(weight.setValue(3), ui::PropertyError);
    EXPECT_EQ(weight.value(), 1);

    ui::OptionButton a(&w, "A"), b(&w, "B");
    int aClicks = 0, bClicks = 0;
    a.onClick = [&] { ++aClicks; };
    b.onClick = [&] { ++bClicks; };
    a.setValue(true);
    // The two options share the window and exclude each other: turning B on turns A off. Only the
    // option turned on gets a Click, so A's count stays at 1.
    b.setValue(true);
    EXPECT_FALSE(a.value());
    EXPECT_TRUE(b.value());
    b.setValue(true);
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(bClicks, 1);
    // Turning an option off by code raises no Click and leaves both options off.
    b.setValue(false);
    EXPECT_FALSE(b.value());
    EXPECT_EQ(bClicks, 1);

    ui::CommandButton draw(&w, "绘制图形");
    int presses = 0;
    draw.onClick = [&] { ++presses; };
    draw.setEnabled(false);
    // press() runs the handler even while the button is disabled. A mouse click needs it enabled,
    // hence the setEnabled(true) before the click below.
    draw.press();
    EXPECT_EQ(presses, 1);
    draw.setEnabled(true);
    QTest::mouseClick(draw.widget(), Qt::LeftButton);
    EXPECT_EQ(presses, 2);
}

TEST(StaticControls, AutoSizedLabelFollowsItsCaptionAndColoursReadBackAsSet) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::Label title(&w, "屏幕锁定程序");
    title.move(1800, 360);
    title.setAutoSize(true);
    // Measured with automatic sizing already on, so the longer caption is compared with a fitted
    // width. The label grows to the right and its left edge stays put.
    const int narrow = title.width();
    title.setCaption("屏幕锁定,别动我^_^,谢谢合作！");
    EXPECT_GT(title.width(), narrow);
    EXPECT_EQ(title.left(), 1800);
    title.setForeColor(ui::rgb(255, 0, 0));
    // The red part sits in the lowest byte, so pure red reads back as 0x0000FF.
    EXPECT_EQ(title.foreColor(), 0x0000FFu);
    title.setBackColor(ui::kWindowBackground);
    EXPECT_EQ(title.backColor(), ui::kWindowBackground);
    EXPECT_EQ(ui::resolveColor(0x00C0E0FF), 0xC0E0FFu);

    ui::Shape frame(&w);
    frame.setBorderColor(ui::rgb(0, 0, 255));
    frame.setBorderWidth(3);
    EXPECT_THROW(frame.setBorderWidth(0), ui::PropertyError);
    EXPECT_EQ(frame.borderWidth(), 3);

    ui::LineControl line(&w);
    // Points snap to whole pixels of 15 units: 1000 / 15 is 66.7, so 67 pixels or 1005, and 2000 /
    // 15 is 133.3, so 133 pixels or 1995.
    line.setPoints(1000, 500, 100, 2000);
    EXPECT_EQ(line.x1(), 1005);
    EXPECT_EQ(line.y2(), 1995);
    // The line runs from right to left, so its left edge comes from the second point. The
    // control's area must cover both ends.
    EXPECT_LE(line.left(), 100);
    EXPECT_GE(line.left() + line.width(), 1005);
}

TEST(TimerAndMenu, TicksAndItemsRunTheirHandlers) {
    ui::testing::ScopedDesktop desk;
    Window w;
    ui::Timer timer;
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(1);
    EXPECT_THROW(timer.setInterval(70000), ui::PropertyError);
    timer.setEnabled(false);
    // fire() runs the handler even though the timer has just been disabled.
    timer.fire();
    EXPECT_EQ(ticks, 1);

    ui::Menu help(w, "帮助");
    ui::MenuItem readme(help, "使用说明");
    ui::MenuItem advice(help, "建议将系统中wordpad.exe拷贝到软件安装目录下");
    ui::MenuItem sep(help, "-");
    int clicks = 0;
    readme.onClick = [&] { ++clicks; };
    readme.click();
    advice.click();  // inert
    EXPECT_EQ(clicks, 1);
    readme.setEnabled(false);
    // Unlike press() on a command button, click() on a disabled menu item does nothing.
    readme.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(advice.caption(), "建议将系统中wordpad.exe拷贝到软件安装目录下");
    // The caption "-" turns an item into a separator line.
    EXPECT_TRUE(sep.action()->isSeparator());
}

// Contrast by the relative luminance of WCAG 2: the known ends and a grey at the 4.5 : 1 line.
TEST(Colours, ContrastAndTheTextColourThatReadsBetter) {
    const ui::Rgb black = 0x000000, white = 0xFFFFFF;
    // White against black gives (1 + 0.05) / (0 + 0.05) = 21, whichever colour comes first; a
    // colour against itself gives 1.
    EXPECT_NEAR(ui::contrastRatio(black, white), 21.0, 1e-9);
    EXPECT_NEAR(ui::contrastRatio(white, black), 21.0, 1e-9);
    EXPECT_NEAR(ui::contrastRatio(0x0000FF, 0x0000FF), 1.0, 1e-12);
    EXPECT_NEAR(ui::contrastRatio(ui::rgb(0x76, 0x76, 0x76), white), 4.54, 0.01);  // #767676
    EXPECT_NEAR(ui::contrastRatio(ui::rgb(0x77, 0x77, 0x77), white), 4.48, 0.01);  // #777777
    EXPECT_EQ(ui::readableTextOn(ui::rgb(255, 255, 0)), black);   // yellow
    EXPECT_EQ(ui::readableTextOn(ui::rgb(0, 0, 128)), white);     // navy
    // A near case: white on teal gives about 4.8, so it wins narrowly over black.
    EXPECT_EQ(ui::readableTextOn(ui::rgb(0, 128, 128)), white);   // teal: black gives only 4.4
}

}  // namespace

namespace {

// The separate runs of pixels of exactly `ink` along a row of the image.
int inkRuns(const QImage& image, int y, QRgb ink) {
    int runs = 0;
    bool in = false;
    // A run is counted at its first inked pixel, so runs touching either edge count as well. A row
    // with ink at x = 1, 2 and 4 has two runs.
    for (int x = 0; x < image.width(); ++x) {
        const bool inked = image.pixel(x, y) == ink;
        if (inked && !in) ++runs;
        in = inked;
    }
    return runs;
}

}  // namespace

// At the layout face's own small sizes text is drawn in whole pixels: every pixel of "(m)" is the
// text's colour or the label's, none a smoothed grey between, and a row through the narrow "m"
// shows its three stems apart between the brackets. Bold text keeps smoothed outlines.
TEST(ClassicLook, SmallTextIsDrawnWholeInWholePixels) {
    ui::testing::ScopedDesktop desk;
    ui_test::ActiveWindow w;
    ui::Label small(&w, "(m)"), large(&w, "(m)");
    small.move(60, 60, 1200, 300);
    large.move(60, 600, 1200, 300);
    large.setFontSize(14);  // 19 pixels: no drawing of that size
    w.show();
    // In this format each pixel reads as fully opaque, as the palette's rgb() values do, so the
    // colours can be compared directly.
    const QImage shown = small.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ink = small.widget()->palette().color(QPalette::WindowText).rgb();
    const QRgb back = small.widget()->palette().color(QPalette::Window).rgb();
    int between = 0, mostRuns = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != ink && shown.pixel(x, y) != back) ++between;
        // The highest count over all rows is kept, because rows above or below the stems cross
        // fewer strokes.
        mostRuns = std::max(mostRuns, inkRuns(shown, y, ink));
    }
    EXPECT_EQ(between, 0) << "smoothed pixels";
    EXPECT_EQ(mostRuns, 5) << "the brackets and the three stems of the m";
    EXPECT_EQ(small.widget()->font().styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    EXPECT_EQ(large.widget()->font().styleStrategy() & QFont::NoAntialias, 0);
    // Same size as before, so the weight alone brings the smoothing back.
    small.setFontBold(true);
    EXPECT_EQ(small.widget()->font().styleStrategy() & QFont::NoAntialias, 0);
}
