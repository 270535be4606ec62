// The composite section window driven offscreen: count and row entry, the preview it draws,
// "运算", and saving and importing the trapezoid list through the scripted dialogs.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "mordavex/section_calculator/section12.h"
#include "mordavex/section_calculator/section_result.h"
#include "platform/text/cp936.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/handler.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace draw = molva::ui::draw;
using namespace molva::mordavex::section;

namespace {

// No line break after the last row: the import tests compare the list box with this text exactly,
// so a trailing break would make them fail.
const std::string kTSection = std::string(kListHeader) +
                              "\r\n2\r\n1,60.0,60.0,10.0,.0,.0,40.0\r\n2,20.0,20.0,40.0,20.0,20.0,.0";
// Serves both directions: saving kTSection must produce exactly these bytes, and importing the
// file must give kTSection back, so the two tests together pin a round trip.
const fs::path kGolden = fs::path(MOLVA_TEST_DATA_DIR) / "t_section.txt";

// Binary mode keeps every \r\n as it stands on disk, which a byte-for-byte comparison needs. A
// file that cannot be opened gives an empty string rather than an error.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream closes when the function returns, so the window can
// open the file straight afterwards.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The display list split by kind. Order within each vector is drawing order, so tests may index
// into it, but how lines and texts interleave is lost.
struct Drawn {
    std::vector<draw::LineRec> lines;
    std::vector<draw::TextRec> texts;
};
Drawn drawn(const ui::PictureBox& p) {
    Drawn d;
    for (const auto& prim : p.displayList()) {
        // get_if gives null when the primitive holds another alternative, so kinds other than
        // lines and texts are skipped silently.
        if (const auto* l = std::get_if<draw::LineRec>(&prim)) d.lines.push_back(*l);
        if (const auto* t = std::get_if<draw::TextRec>(&prim)) d.texts.push_back(*t);
    }
    return d;
}

// Gives each test its own folders, a scripted desktop and a shown window. The current folder
// starts as home while the program folder is bin, so a test can tell from ui::currentFolder()
// whether a save or import moved the process.
class Section12Test : public ::testing::Test {
protected:
    Section12Test() {
        std::random_device rd;
        // The random suffix keeps tests running at the same time out of each other's folders. The
        // path is built absolute from the current folder, so it stays valid after the change to
        // home below.
        folder = fs::current_path() / ("work_" + std::to_string(rd()));
        bin = folder / "bin";
        home = folder / "home";
        fs::create_directories(bin);
        fs::create_directories(home);
        previous = fs::current_path();
        fs::current_path(home);
        ui::setProgramFolder(bin);
        w.show();
    }
    // The body runs before w and desk are destroyed. The current folder is restored before the
    // removal, since some platforms refuse to delete a folder in use, and the error_code overloads
    // keep a failed cleanup from throwing out of a destructor.
    ~Section12Test() override {
        ui::setProgramFolder(std::nullopt);
        std::error_code ec;
        fs::current_path(previous, ec);
        fs::remove_all(folder, ec);
    }

    // Fills the six measure boxes and presses the row button. The order is that of Trapezoid: top
    // width, bottom width, height, left offset of the top edge, left offset of the bottom edge,
    // height of the bottom edge. The flange of the T is thus 60, 60, 10, 0, 0, 40.
    void enterRow(const std::array<std::string, 6>& m) {
        for (auto [box, text] : {std::pair{&w.Text3, m[0]}, {&w.Text4, m[1]}, {&w.Text5, m[2]}, {&w.Text6, m[3]},
                                 {&w.Text7, m[4]}, {&w.Text8, m[5]}})
            box->setText(text);
        w.Command1.press();
    }

    fs::path folder, bin, home, previous;
    // Must stay declared before w: members are built in order and destroyed in reverse, so the
    // scripted desktop exists for the window's whole life.
    ui::testing::ScopedDesktop desk;
    section12 w;
};

TEST_F(Section12Test, ANewWindowHoldsTheHeaderOnly) {
    EXPECT_EQ(w.caption(), "任意直边形截面特性");
    EXPECT_EQ(w.Text1.text(), kListHeader);
    EXPECT_EQ(w.Text9.text(), "1");
    EXPECT_EQ(w.Text9.toolTip(), "不小于1");
    EXPECT_EQ(w.rowCounter(), 1);
    EXPECT_EQ(w.Text2.text(), "");
    EXPECT_TRUE(w.preview().displayList().empty());
    EXPECT_EQ(w.Command1.caption(), "确定");
    EXPECT_EQ(w.Command2.caption(), "运算");
    EXPECT_EQ(w.Command3.caption(), "退出");
    EXPECT_EQ(w.Command4.caption(), "确认");
    EXPECT_EQ(w.Command5.caption(), "数据保存");
    EXPECT_EQ(w.Command6.caption(), "数据导入");
    EXPECT_EQ(w.Text5.toolTip(), "大于0");
    EXPECT_EQ(w.Text3.fontSize(), 11);
    EXPECT_EQ(w.Text1.fontSize(), 10);
    EXPECT_TRUE(w.Label1.fontBold());
    // The result box is checked to end inside the client area, so its last line is not cut off by
    // the window edge.
    EXPECT_LE(w.Text2.top() + w.Text2.height(), w.scaleHeight());
}

// Each press appends a line and leaves earlier counts in place, so 3 followed by 2.5 leaves two
// count lines, the second rounded half to even to 2.
TEST_F(Section12Test, CountEntryAppendsTheCount) {
    w.Text9.setText("3");
    w.Command4.press();
    EXPECT_EQ(w.Text1.text(), std::string(kListHeader) + "\r\n3");
    w.Text9.setText("2.5");
    w.Command4.press();
    EXPECT_EQ(w.Text1.text(), std::string(kListHeader) + "\r\n3\r\n2");
    for (const char* bad : {"0", "101", "-5", "abc", ""}) {
        w.Text9.setText(bad);
        // The message has to be scripted before the press, because it appears and is answered
        // while the press is still running.
        desk->expectMessage("数据格式错误或数据大于100或数据小于1。");
        w.Command4.press();
    }
    EXPECT_EQ(w.Text1.text(), std::string(kListHeader) + "\r\n3\r\n2");
    EXPECT_EQ(desk->messages().back().request.icon, ui::Icon::Question);
}

// The frame follows from the first rectangle: 20 units span 300 to 4515, so one unit is 4215 / 20
// = 210.75. The top edge is then at 3401.25 - 10 * 210.75 = 1293.75, smaller because y grows
// downwards in the picture.
TEST_F(Section12Test, RowEntryAppendsTheRowAndDrawsThePreview) {
    w.Text9.setText("1");
    w.Command4.press();
    enterRow({"20", "20", "10", "0", "0", "0"});
    EXPECT_EQ(w.Text1.text(), std::string(kListHeader) + "\r\n1\r\n1,20.0,20.0,10.0,.0,.0,.0");
    EXPECT_EQ(w.rowCounter(), 2);
    EXPECT_EQ(w.Text3.text(), "20");  // the boxes keep their texts

    const Drawn d = drawn(w.preview());
    // Two axes and the four edges of one trapezoid.
    ASSERT_EQ(d.lines.size(), 6u);
    // Axes in green, width 1.
    EXPECT_EQ(d.lines[0].pen.colour, draw::rgb(0, 128, 0));
    EXPECT_EQ(d.lines[0].pen.width, 1);
    EXPECT_DOUBLE_EQ(d.lines[0].x1, 300);
    EXPECT_DOUBLE_EQ(d.lines[0].y1, 3401.25);
    EXPECT_DOUBLE_EQ(d.lines[0].x2, 4715);
    EXPECT_DOUBLE_EQ(d.lines[1].x1, 300);
    EXPECT_DOUBLE_EQ(d.lines[1].y1, 100);
    EXPECT_DOUBLE_EQ(d.lines[1].y2, 4395);
    // The rectangle in dark red, width 2: bottom, top, left, right.
    EXPECT_EQ(d.lines[2].pen.colour, draw::rgb(128, 0, 0));
    EXPECT_EQ(d.lines[2].pen.width, 2);
    EXPECT_NEAR(d.lines[2].x2, 4515, 1e-3);
    EXPECT_NEAR(d.lines[3].y1, 1293.75, 1e-3);
    ASSERT_EQ(d.texts.size(), 4u);
    EXPECT_EQ(d.texts[0].text, "x");
    EXPECT_DOUBLE_EQ(d.texts[0].x, 4565);
    EXPECT_DOUBLE_EQ(d.texts[0].y, 3351.25);
    EXPECT_EQ(d.texts[1].text, "y");
    EXPECT_EQ(d.texts[2].text, "0");
    EXPECT_EQ(d.texts[3].text, "(1)");
    // The label sits 100 left of and 100 above the middle of the outline: (300 + 4515) / 2 - 100 =
    // 2307.5, and (3401.25 + 1293.75) / 2 - 100 = 2247.5.
    EXPECT_DOUBLE_EQ(d.texts[3].x, 2307.5);
    EXPECT_DOUBLE_EQ(d.texts[3].y, 2247.5);
    EXPECT_EQ(d.texts[3].colour, draw::rgb(128, 0, 0));

    // A width at the upper limit and a width of zero are both accepted: the row is a triangle
    // standing on its apex. Its label comes last because trapezoids are drawn in row order.
    enterRow({"100000", "0", "1", "0", "0", "0"});
    EXPECT_EQ(w.Text1.text().substr(w.Text1.text().rfind("\r\n") + 2), "2,100000.0,.0,1.0,.0,.0,.0");
    EXPECT_EQ(drawn(w.preview()).texts.back().text, "(2)");
}

// The four bad rows have a zero height, a negative width, a position above the limit and an empty
// box. None may use up a row number, so the counter stays at 2 after the one good row.
TEST_F(Section12Test, RefusedRowsAppendNothing) {
    enterRow({"20", "20", "10", "0", "0", "0"});
    const std::string list = w.Text1.text();
    const std::size_t drawnBefore = w.preview().displayList().size();
    for (const std::array<std::string, 6>& bad :
         {std::array<std::string, 6>{"20", "20", "0", "0", "0", "0"}, {"-1", "20", "10", "0", "0", "0"},
          {"20", "20", "10", "0", "0", "100000.5"}, {"20", "", "10", "0", "0", "0"}}) {
        desk->expectMessage("数据格式错误或数据大于100000或数据小于0。");
        enterRow(bad);
    }
    EXPECT_EQ(w.Text1.text(), list);
    EXPECT_EQ(w.rowCounter(), 2);
    EXPECT_EQ(w.preview().displayList().size(), drawnBefore);
}

// Unit squares stacked upwards, row k starting at height k - 1, so row 100 ends in 99.0. The
// counter then stands at 101, and a row with valid measures is refused with the same message as a
// bad one.
TEST_F(Section12Test, TheHundredAndFirstRowIsRefused) {
    for (int k = 1; k <= 100; ++k) enterRow({"1", "1", "1", "0", "0", std::to_string(k - 1)});
    EXPECT_EQ(w.rowCounter(), 101);
    const std::string list = w.Text1.text();
    EXPECT_EQ(list.substr(list.rfind("\r\n") + 2), "100,1.0,1.0,1.0,.0,.0,99.0");
    desk->expectMessage("数据格式错误或数据大于100000或数据小于0。");
    enterRow({"1", "1", "1", "0", "0", "0"});
    EXPECT_EQ(w.Text1.text(), list);
}

// The list is set as text, without the entry buttons, so the calculation has to read its rows from
// the box and fill the tables itself. The centroid is at (600 * 45 + 800 * 20) / 1400 = 30.714.
TEST_F(Section12Test, CalculationShowsTheResultAndTheCentroidalAxis) {
    w.Text1.setText(kTSection);
    w.Command2.press();
    EXPECT_EQ(w.Text2.text(), std::string(kCompositeResult.header) + "\r\n" +
                                  "1400.00     32.595238          169.0123           106.1240           30.714                15.259");
    const Drawn d = drawn(w.preview());
    // Axes, two trapezoids, and the Xo line last.
    ASSERT_EQ(d.lines.size(), 2u + 8u + 1u);
    const draw::LineRec& axis = d.lines.back();
    EXPECT_EQ(axis.pen.colour, draw::rgb(0, 128, 0));
    const PreviewFrame f = previewFrame(std::vector<Trapezoid>{{60, 60, 10, 0, 0, 40}, {20, 20, 40, 20, 20, 0}});
    const double yo = (600 * 45 + 800 * 20) / 1400.0;
    EXPECT_NEAR(axis.y1, f.y(yo), 1e-3);
    // The axis overhangs the section by 100 on each side, measured from the flange, which runs
    // from 0 to 60.
    EXPECT_NEAR(axis.x1, f.x(0) - 100, 1e-3);
    EXPECT_NEAR(axis.x2, f.x(60) + 100, 1e-3);
    ASSERT_GE(d.texts.size(), 2u);
    EXPECT_EQ(d.texts[d.texts.size() - 2].text, "Xo");
    EXPECT_EQ(d.texts.back().text, "Xo");
    // Both tables count from 1 and hold the rows just read.
    EXPECT_EQ(w.rowNumber(2), 2);
    EXPECT_EQ(w.valueTable(1), (Trapezoid{60, 60, 10, 0, 0, 40}));
    // Twice without a change: the same result.
    const std::string result = w.Text2.text();
    w.Command2.press();
    EXPECT_EQ(w.Text2.text(), result);
    // No scratch file anywhere.
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 0);
}

// The label takes the number written in the row, 7, and not its position in the list. Index 3 is
// the first label after the axis texts x, y and 0.
TEST_F(Section12Test, RowNumbersLabelThePreview) {
    w.Text1.setText(std::string(kListHeader) + "\r\n1\r\n7,20.0,20.0,10.0,.0,.0,.0");
    w.Command2.press();
    const Drawn d = drawn(w.preview());
    EXPECT_EQ(d.texts[3].text, "(7)");
}

// Failure can come at two stages, and the preview tells them apart. Row 2 here has both widths
// zero, which reading accepts, so the outlines are drawn before the properties are refused.
TEST_F(Section12Test, FailedCalculationsSayTheirMessageAndClearTheTables) {
    enterRow({"20", "20", "10", "0", "0", "0"});
    // A trapezoid without width: message after the preview was drawn.
    w.Text1.setText(std::string(kListHeader) + "\r\n2\r\n1,20,20,10,0,0,0\r\n2,0,0,10,0,0,10");
    desk->expectMessage("数据格式错误或出现非预期负数。");
    w.Command2.press();
    EXPECT_EQ(w.Text2.text(), "");
    EXPECT_EQ(drawn(w.preview()).texts.back().text, "(2)");
    EXPECT_EQ(w.valueTable(1), Trapezoid{});

    // A reading failure leaves the preview empty.
    for (const std::string& bad : {std::string(kListHeader) + "\r\n0", std::string(kListHeader) + "\r\n2\r\n1,1,1,1,0,0,0",
                                   std::string(kListHeader) + "\r\n1\r\n\r\n1,1,1,1,0,0,0"}) {
        w.Text1.setText(bad);
        desk->expectMessage("数据格式错误或出现非预期负数。");
        w.Command2.press();
        EXPECT_TRUE(w.preview().displayList().empty());
    }
    // The next row is drawn with the cleared positions below it, at the origin.
    EXPECT_EQ(w.rowCounter(), 2);
    enterRow({"20", "20", "10", "0", "0", "0"});
    const Drawn d = drawn(w.preview());
    EXPECT_EQ(d.texts[d.texts.size() - 2].text, "(1)");
    EXPECT_EQ(d.texts.back().text, "(2)");
}

// A measure box feeds rows not yet entered, so editing it drops the result but keeps the picture.
// The list is what the picture shows, so editing it drops both, even when only a line break is
// added.
TEST_F(Section12Test, EditsEmptyTheResultAndTheListAlsoThePreview) {
    w.Text1.setText(kTSection);
    w.Command2.press();
    ASSERT_NE(w.Text2.text(), "");
    w.Text3.setText("5");
    EXPECT_EQ(w.Text2.text(), "");
    EXPECT_FALSE(w.preview().displayList().empty());
    w.Command2.press();
    w.Text1.setText(kTSection + "\r\n");
    EXPECT_EQ(w.Text2.text(), "");
    EXPECT_TRUE(w.preview().displayList().empty());
}

// A completed save leaves the process in the program folder, not in the folder of the chosen file.
TEST_F(Section12Test, SaveWritesTheListByteForByte) {
    w.Text1.setText(kTSection);
    const fs::path target = folder / "t.txt";
    desk->expectSaveFile(target.string());
    w.Command5.press();
    EXPECT_EQ(bytesOf(target), bytesOf(kGolden));
    ASSERT_EQ(desk->dialogs().size(), 1u);
    EXPECT_EQ(desk->dialogs()[0].request.filter, "TXT Files(*.TXT)|*.txt|All Files(*.*)|*.*");
    EXPECT_EQ(desk->dialogs()[0].request.filterIndex, 1);
    EXPECT_EQ(ui::currentFolder(), bin);
}

// Answering No opens the save dialog again instead of ending, so the script needs a second dialog
// answer. Cancelling there writes nothing and leaves the current folder at home, unlike a
// completed save.
TEST_F(Section12Test, SaveAsksBeforeOverwriting) {
    const fs::path target = folder / "t.txt";
    writeBytes(target, "mine\r\n");
    w.Text1.setText(kTSection);
    // No: choose again, then cancel: the file stays and the folder too.
    desk->expectSaveFile(target.string());
    desk->expectMessage("文件已经存在,要覆盖该文件吗?", ui::Answer::No);
    desk->expectSaveFile(std::nullopt);
    w.Command5.press();
    EXPECT_EQ(bytesOf(target), "mine\r\n");
    EXPECT_EQ(ui::currentFolder(), home);
    EXPECT_EQ(desk->messages()[0].request.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(desk->messages()[0].request.icon, ui::Icon::None);
    // Yes overwrites.
    desk->expectSaveFile(target.string());
    desk->expectMessage("文件已经存在,要覆盖该文件吗?", ui::Answer::Yes);
    w.Command5.press();
    EXPECT_EQ(bytesOf(target), bytesOf(kGolden));
}

// The emoji has no code page 936 character, so the save fails after the overwrite was confirmed.
// The old bytes must survive, which rules out emptying the target before the text is known to be
// writable.
TEST_F(Section12Test, AFailedSaveIsSaidAndLeavesTheFile) {
    const fs::path target = folder / "t.txt";
    writeBytes(target, "mine\r\n");
    w.Text1.setText(kTSection + "\r\n😀");
    desk->expectSaveFile(target.string());
    desk->expectMessage("文件已经存在,要覆盖该文件吗?", ui::Answer::Yes);
    desk->expectMessage(ui::saveFailedText(target, "内容中有不能保存的字符。"));
    w.Command5.press();
    EXPECT_EQ(bytesOf(target), "mine\r\n");
    w.Text1.setText(kTSection);
    // No overwrite question is scripted here, as nothing exists at this path.
    desk->expectSaveFile((folder / "no folder" / "t.txt").string());
    desk->expectMessage(ui::saveFailedText(folder / "no folder" / "t.txt", "文件夹不存在。"));
    w.Command5.press();
}

// Import replaces the list and clears the picture of the row entered before, but leaves the row
// counter at 2.
TEST_F(Section12Test, ImportGivesBackTheList) {
    enterRow({"20", "20", "10", "0", "0", "0"});
    ASSERT_FALSE(w.preview().displayList().empty());
    desk->expectOpenFile(kGolden.string());
    // The lambda runs inside the press, during the window's single pause of 10, the one moment at
    // which the disabled button can be observed.
    desk->duringNextPause([&] { EXPECT_FALSE(w.Command6.enabled()); });
    w.Command6.press();
    EXPECT_EQ(w.Text1.text(), kTSection);
    EXPECT_TRUE(w.Command6.enabled());
    EXPECT_TRUE(w.preview().displayList().empty());
    EXPECT_EQ(w.rowCounter(), 2);
    EXPECT_EQ(ui::currentFolder(), bin);
    ASSERT_EQ(desk->pauses().size(), 1u);
    EXPECT_EQ(desk->pauses()[0], 10);
    w.Command2.press();
    EXPECT_NE(w.Text2.text(), "");
}

// The file's last line break goes as well, since the result must equal kTSection exactly.
TEST_F(Section12Test, ImportDropsLeadingEmptyLines) {
    const fs::path file = folder / "lead.txt";
    writeBytes(file, "\r\n\r\n" + molva::text::utf8ToCp936(kTSection) + "\r\n");
    desk->expectOpenFile(file.string());
    w.Command6.press();
    EXPECT_EQ(w.Text1.text(), kTSection);
}

// One dialog in the first press and two in the second make the three checked at the end.
TEST_F(Section12Test, ImportOfAMissingFileAsksToChooseAgain) {
    const std::string list = w.Text1.text();
    desk->expectOpenFile((folder / "none.txt").string());
    desk->expectMessage("文件不存在,要重新选择文件吗?", ui::Answer::No);
    w.Command6.press();
    EXPECT_EQ(w.Text1.text(), list);
    EXPECT_EQ(ui::currentFolder(), home);  // No ends at once

    desk->expectOpenFile((folder / "none.txt").string());
    desk->expectMessage("文件不存在,要重新选择文件吗?", ui::Answer::Yes);
    desk->expectOpenFile(std::nullopt);
    w.Command6.press();
    EXPECT_EQ(w.Text1.text(), list);
    EXPECT_EQ(ui::currentFolder(), bin);  // a cancel still enters the program folder

    // The open dialog lets a name that does not exist through, or the question could not arise.
    ASSERT_EQ(desk->dialogs().size(), 3u);
    for (const auto& dialog : desk->dialogs()) {
        EXPECT_EQ(dialog.kind, ui::ScriptedDesktop::DialogKind::Open);
        EXPECT_FALSE(dialog.request.mustExist);
        EXPECT_EQ(dialog.request.filter, "TXT Files(*.TXT)|*.txt|All Files(*.*)|*.*");
    }
}

TEST_F(Section12Test, AnUnreadableFileLeavesTheList) {
    w.Text1.setText(kTSection);
    const fs::path file = folder / "bad.txt";
    writeBytes(file, "abc\r\n\x81");
    desk->expectOpenFile(file.string());
    desk->expectMessage("文件不能读取，数据未导入。\n第2行第1列的文字无法识别：文件应为UTF-8或GBK（代码页936）编码");
    w.Command6.press();
    EXPECT_EQ(w.Text1.text(), kTSection);
    EXPECT_TRUE(w.Command6.enabled());

    // A file larger than any list is refused unread, saying why.
    const fs::path huge = folder / "huge.txt";
    std::ofstream(huge, std::ios::binary).close();
    // Resizing sets the length without writing the contents from the test, so a file of
    // 1,000,000,000 bytes costs little time to set up.
    fs::resize_file(huge, 1'000'000'000);
    desk->expectOpenFile(huge.string());
    desk->expectMessage("文件不能读取，数据未导入。\n无法读取文件 " + huge.string() + "：文件大于1 MB，不是有效的梯形列表文件。");
    w.Command6.press();
    EXPECT_EQ(w.Text1.text(), kTSection);
}

TEST_F(Section12Test, ExitUnloadsTheWindow) {
    w.Command3.press();
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(w.visible());
}

}  // namespace
