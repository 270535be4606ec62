// The tendon data file commands of the main window: save as, open, save, new and print.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/text/cp936.h"

#include "platform/ui/saving.h"
#include "platform/ui/scripted_desktop.h"
#include "tests/quenit/tendon_table/quenit_fixture.h"
#include "tests/quenit/tendon_table/tendon_texts.h"

using namespace quenit_test;
using molva::quenit::kErrorColor;
using molva::quenit::kWhite;

namespace {

// Tests compare against this reference byte for byte or copy it into the test folder first, so
// that open and save never write to the stored data.
fs::path golden() { return fs::path(MOLVA_TEST_DATA_DIR) / "tendon_two.txt"; }

// Sets only what differs from the start-up table; the rest of the golden file is made of the
// window's own defaults. A change to a default therefore breaks the comparison with the golden
// file too.
void fillGolden(quenit& w) {
    w.Text15.setText(kGoldenProject);
    for (const CellValue& v : kGoldenCells) w.row(v.tendon)[v.column].setText(v.text);
    // The first and the last of the 1000 lengths are changed, so a list cut short or shifted by
    // one box shows at one of its ends. setText does not leave the box, so "2" stays "2" and is
    // not formatted to "2.000".
    w.Text83[0].setText("0.700");
    w.Text83[999].setText("2");
}

}  // namespace

TEST_F(QuenitTest, SaveAsWritesTheGoldenFile) {
    quenit& w = open();
    fillGolden(w);
    const fs::path path = folder() / "two.txt";
    // Answers are queued before the press that uses them, because the press runs the whole
    // command, dialog and questions included, before it returns.
    desk->expectSaveFile(path.string());
    w.Command1.press();
    // Comparing raw bytes also covers the code page and the line ends, which a comparison of
    // decoded text would let through.
    EXPECT_EQ(fileBytes(path), fileBytes(golden()));
    EXPECT_EQ(w.currentFileName(), path.string());
    EXPECT_EQ(w.Command4.toolTip(), path.string());
    EXPECT_EQ(w.Command7.toolTip(), path.string());
    // Save and print show the path they would act on; save as asks for a name, so its tip stays
    // empty even with a current file.
    EXPECT_EQ(w.Command1.toolTip(), "");
    ASSERT_EQ(desk->dialogs().size(), 1u);
    EXPECT_EQ(desk->dialogs()[0].request.filter, "TXT Files(*.txt)|*.txt|DOC Files(*.doc)|*.doc");
    EXPECT_TRUE(desk->messages().empty());

    // Save writes to the current file after its question; Cancel writes nothing.
    w.Text15.setText("另一个");
    desk->expectMessage("确认覆盖文件 " + path.string() + " ?", ui::Answer::Cancel);
    w.Command4.press();
    // The window already holds the new project name here, so a file still equal to the golden one
    // shows that Cancel stopped the write.
    EXPECT_EQ(fileBytes(path), fileBytes(golden()));
    desk->expectMessage("确认覆盖文件 " + path.string() + " ?", ui::Answer::Ok);
    w.Command4.press();
    // These six bytes are the three characters in CP936, two bytes each. UTF-8 would need nine
    // different bytes, so the match shows the conversion as well as the write.
    EXPECT_NE(fileBytes(path).find("\xc1\xed\xd2\xbb\xb8\xf6"), std::string::npos);  // 另一个
    EXPECT_EQ(desk->messages()[0].request.buttons, ui::Buttons::OkCancel);
}

TEST_F(QuenitTest, OpenRestoresTheTable) {
    const fs::path path = folder() / "two.txt";
    fs::copy_file(golden(), path);
    quenit& w = open();
    // Most boxes already hold the value that the file gives them. Emptying one makes sure that
    // open really writes the lengths and does not just leave the defaults standing.
    w.Text83[7].setText("");  // no message: empty
    desk->expectOpenFile(path.string());
    w.Command3.press();  // no current file: no question
    ASSERT_EQ(desk->dialogs().size(), 1u);
    EXPECT_EQ(desk->dialogs()[0].request.fileName, "功能测试quen.doc");
    EXPECT_EQ(desk->dialogs()[0].request.filter,
              "Files(*.txt;*.doc)|*.txt;*.doc|Files(*.*)|*.*|TXT Files(*.txt)|*.txt|DOC Files(*.doc)|*.doc");

    const molva::quenit::TendonTableTexts t = goldenTexts();
    EXPECT_EQ(w.Text15.text(), kGoldenProject);
    // The caption row is part of the file and is restored with the cells. Window rows count
    // tendons from 1 while the expected cells count from 0, hence k - 1; columns count from 0 in
    // both.
    for (int c = 0; c < 155; ++c) {
        EXPECT_EQ(w.Text1[c].text(), t.captions[static_cast<std::size_t>(c)]);
        for (int k = 1; k <= 10; ++k)
            ASSERT_EQ(w.row(k)[c].text(), t.cells[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c)])
                << "tendon " << k << " column " << c;
    }
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(w.Text83[i].text(), t.lengths[static_cast<std::size_t>(i)]) << i;
        // After open every number has a leading space, the first included, although box 0 shows
        // "1" without one at start-up.
        ASSERT_EQ(w.Text82[i].text(), " " + std::to_string(i + 1));
    }
    EXPECT_EQ(w.currentFileName(), path.string());
    EXPECT_EQ(w.Command3.toolTip(), path.string());
    EXPECT_TRUE(desk->messages().empty());

    // Saving what was opened gives the same file again.
    const fs::path again = folder() / "again.txt";
    desk->expectSaveFile(again.string());
    w.Command1.press();
    // The round trip catches a value that open reformats, trims or drops in a way the box
    // comparisons above might share with the expected texts.
    EXPECT_EQ(fileBytes(again), fileBytes(golden()));

    // With a current file, open asks first.
    desk->expectMessage("请确认已保存数据，确认打开文件?", ui::Answer::No);
    w.Command3.press();
    // The two dialogs are the first open and the save as; answering No ends the command before a
    // third appears.
    EXPECT_EQ(desk->dialogs().size(), 2u);
}

TEST_F(QuenitTest, OpenReportsEachRejectedValue) {
    std::string text = molva::quenit::formatTendonFile(goldenTexts());
    // The pattern must occur in the formatted text, spaces included. If the layout changes, find
    // returns npos and replace throws, so the test stops instead of running on an unspoilt file.
    const std::string from = "1.2,      0.5,";
    text.replace(text.find(from), from.size(), "1.2,      0.5x,");  // Y(0) of tendon 2
    // The heading is part of the pattern so that the match is the first row of the length list and
    // not similar digits among the tendon cells.
    text.replace(text.find("分段信息\r\n 1,   0.700"), std::string("分段信息\r\n 1,   0.700").size(),
                 "分段信息\r\n 1,   -1");
    const fs::path path = folder() / "bad.txt";
    // Binary mode keeps the "\r\n" pairs as they are, and the edit is made in UTF-8 before the
    // conversion to the code page of the file.
    std::ofstream(path, std::ios::binary) << molva::text::utf8ToCp936(text);

    quenit& w = open();
    desk->expectOpenFile(path.string());
    // One message for the cell and one for the length: a bad value does not stop the loading, and
    // each stays in its box, marked, for the user to correct.
    desk->expectMessage("数据格式错误!");
    desk->expectMessage("数据格式错误!");
    w.Command3.press();
    EXPECT_EQ(w.row(2)[4].text(), "0.5x");
    EXPECT_EQ(w.row(2)[4].backColor(), kErrorColor);
    // The same column of the neighbouring tendon stays white, so the mark belongs to the one cell
    // and not to the column.
    EXPECT_EQ(w.row(1)[4].backColor(), kWhite);
    EXPECT_EQ(w.Text83[0].text(), "-1");
    EXPECT_EQ(w.Text83[0].backColor(), kErrorColor);
}

TEST_F(QuenitTest, UnreadableFileLeavesTheWindowAsItWas) {
    quenit& w = open();
    fillGolden(w);
    const fs::path missing = folder() / "missing.txt";
    desk->expectOpenFile(missing.string());
    // A missing file gets this line alone; the refusals further down add a second line that gives
    // the reason.
    desk->expectMessage("文件 " + missing.string() + " 无法读取,未打开!");
    w.Command3.press();
    EXPECT_EQ(w.Text15.text(), kGoldenProject);
    EXPECT_EQ(w.row(1)[10].text(), "30");
    EXPECT_TRUE(w.currentFileName().empty());

    // Cancel in the dialog changes nothing either.
    desk->expectOpenFile(std::nullopt);
    w.Command3.press();
    EXPECT_EQ(w.row(1)[10].text(), "30");

    // A pipe (it would wait for a writer for ever) and a file larger than any tendon data file
    // are refused unread, saying why.
    const fs::path pipe = folder() / "pipe.doc";
    // If open tried to read the pipe, this test would hang rather than fail, since nothing ever
    // writes to it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path huge = folder() / "huge.doc";
    std::ofstream(huge, std::ios::binary).close();
    // Lengthening the empty file gives it a size far above the 1 MB limit without the test having
    // to write the data.
    fs::resize_file(huge, 1'000'000'000);
    desk->expectOpenFile(pipe.string());
    desk->expectMessage("文件 " + pipe.string() + " 无法读取,未打开!\n无法读取文件 " + pipe.string() +
                        "：它不是普通文件，而是设备、管道或套接字。");
    w.Command3.press();
    desk->expectOpenFile(huge.string());
    desk->expectMessage("文件 " + huge.string() + " 无法读取,未打开!\n无法读取文件 " + huge.string() +
                        "：文件大于1 MB，不是有效的钢束数据文件。");
    w.Command3.press();
    EXPECT_EQ(w.row(1)[10].text(), "30");
    EXPECT_TRUE(w.currentFileName().empty());
}

TEST_F(QuenitTest, SaveAsOverAnExistingFile) {
    const fs::path path = folder() / "old.txt";
    std::ofstream(path, std::ios::binary) << "old";
    // The target is made read-only as well as existing, so that this one file exercises both the
    // removal of the mark and the overwrite question.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
    quenit& w = open();

    desk->expectSaveFile(path.string());
    desk->expectMessage("文件 " + path.string() + " 已经存在，是否覆盖?", ui::Answer::No);
    w.Command1.press();
    EXPECT_EQ(fileBytes(path), "old");
    EXPECT_TRUE(w.currentFileName().empty());
    // The read-only mark went before the question.
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);

    desk->expectSaveFile(path.string());
    desk->expectMessage("文件 " + path.string() + " 已经存在，是否覆盖?", ui::Answer::Yes);
    w.Command1.press();
    const std::string written = fileBytes(path);
    // The table is untouched since start-up, so there is no golden file to compare with; the line
    // count shows that a complete file replaced "old".
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 357);
    EXPECT_EQ(w.currentFileName(), path.string());
}

TEST_F(QuenitTest, FailedSaveIsReportedAndChangesNothing) {
    quenit& w = open();
    // The parent folder is not there, and save as reports that instead of creating it.
    const fs::path path = folder() / "no folder" / "t.txt";
    desk->expectSaveFile(path.string());
    desk->expectMessage(ui::saveFailedText(path, "文件夹不存在。"));
    w.Command1.press();
    EXPECT_TRUE(w.currentFileName().empty());
    EXPECT_FALSE(fs::exists(path));

    // A project name the code page cannot hold is refused before the file is touched.
    const fs::path good = folder() / "t.txt";
    std::ofstream(good, std::ios::binary) << "old";
    // The four bytes after 桥 are one character beyond the range of CP936. The overwrite question
    // still comes first; the conversion then fails before anything is written, so "old" survives a
    // Yes.
    w.Text15.setText("桥\xF0\x9F\x98\x80");
    desk->expectSaveFile(good.string());
    desk->expectMessage("文件 " + good.string() + " 已经存在，是否覆盖?", ui::Answer::Yes);
    desk->expectMessage(ui::saveFailedText(good, "内容中有不能保存的字符。"));
    w.Command1.press();
    EXPECT_EQ(fileBytes(good), "old");

    // Save onto a file marked read-only since it became the current file leaves it as it is.
    w.Text15.setText("桥");
    // With a name that can be stored the same save succeeds. It makes this file the current one,
    // which the plain save below needs.
    desk->expectSaveFile(good.string());
    desk->expectMessage("文件 " + good.string() + " 已经存在，是否覆盖?", ui::Answer::Yes);
    w.Command1.press();
    const std::string saved = fileBytes(good);
    ASSERT_EQ(w.currentFileName(), good.string());
    // Save as takes the read-only mark off, as the test above shows, but save respects it: even
    // after Ok it reports the mark and writes nothing.
    fs::permissions(good, fs::perms::owner_write, fs::perm_options::remove);
    w.Text15.setText("另一个");
    desk->expectMessage("确认覆盖文件 " + good.string() + " ?", ui::Answer::Ok);
    desk->expectMessage(ui::saveFailedText(good, "文件是只读的。"));
    w.Command4.press();
    EXPECT_EQ(fileBytes(good), saved);
    // A failed save keeps the current file, so the user can try again without choosing the name
    // anew.
    EXPECT_EQ(w.currentFileName(), good.string());
}

TEST_F(QuenitTest, NewFileAsksAndPutsTheDefaultsBack) {
    quenit& w = open();
    fillGolden(w);
    // The message comes from setText itself, as the box is checked on each change. It leaves box 3
    // marked, so the white colour checked at the end shows that new clears marks as well as texts.
    desk->expectMessage("数据格式错误!");
    w.Text83[3].setText("x");
    const fs::path path = folder() / "two.txt";
    // Saving gives the window a current file; without it the empty name checked after new would
    // prove nothing.
    desk->expectSaveFile(path.string());
    w.Command1.press();

    desk->expectMessage("请确认已保存数据，确认新建文件?", ui::Answer::No);
    w.Command2.press();
    // The golden value "30" differs from this cell's default "1.000", so the cell tells at once
    // whether the table was reset.
    EXPECT_EQ(w.row(1)[10].text(), "30");

    desk->expectMessage("请确认已保存数据，确认新建文件?", ui::Answer::Yes);
    w.Command2.press();
    EXPECT_EQ(w.Text15.text(), kGoldenProject);  // kept
    EXPECT_TRUE(w.currentFileName().empty());
    EXPECT_EQ(w.Command3.toolTip(), "");
    for (int t = 1; t <= 10; ++t) {
        EXPECT_EQ(w.row(t)[1].text(), "0");
        EXPECT_EQ(w.row(t)[3].text(), "");
        // R(n) stands in column 3n + 4, so columns 10 and 13 are R(2) and R(3), whose defaults
        // differ. A reset that wrote one value along the whole row would fail here.
        EXPECT_EQ(w.row(t)[10].text(), "1.000");
        EXPECT_EQ(w.row(t)[13].text(), "0.000");
    }
    EXPECT_EQ(w.Text83[3].text(), "0.500");
    EXPECT_EQ(w.Text83[3].backColor(), kWhite);
    EXPECT_EQ(w.Text82[0].text(), " 1");
    EXPECT_FALSE(w.Command12.enabled());
}

TEST_F(QuenitTest, PrintShowsTheFileInTheEditor) {
    quenit& w = open();
    // No current file: the open dialog with an empty name; Cancel does nothing.
    desk->expectOpenFile(std::nullopt);
    w.Command7.press();
    EXPECT_EQ(desk->dialogs().back().request.fileName, "");
    EXPECT_TRUE(desk->openedDocuments().empty());

    // A chosen file is shown, without becoming the current file.
    const fs::path other = folder() / "other.doc";
    // The content is no tendon data, yet print shows the file: it passes the path on without the
    // check that open makes.
    std::ofstream(other) << "x";
    desk->expectOpenFile(other.string());
    w.Command7.press();
    ASSERT_EQ(desk->openedDocuments().size(), 1u);
    EXPECT_EQ(desk->openedDocuments()[0], other);
    EXPECT_TRUE(w.currentFileName().empty());

    // With a current file: the update question; No shows the file as saved, in the editor
    // beside the program when there is one.
    const fs::path path = folder() / "two.txt";
    desk->expectSaveFile(path.string());
    w.Command1.press();
    // An empty file is enough, since the scripted desktop only records the start. Its presence
    // moves the request from openedDocuments, used above, to starts.
    std::ofstream(folder() / "WORDPAD.EXE") << "";
    desk->expectMessage("打印前应保存文件以更新数据!是否进行数据更新?", ui::Answer::No);
    w.Command7.press();
    ASSERT_EQ(desk->starts().size(), 1u);
    EXPECT_EQ(desk->starts()[0].program, folder() / "WORDPAD.EXE");
    EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>{path.string()});

    // Yes saves first (with save's own question), then pauses.
    desk->expectMessage("打印前应保存文件以更新数据!是否进行数据更新?", ui::Answer::Yes);
    // Order matters: the update question comes first, then save's own, and the editor starts only
    // after both.
    desk->expectMessage("确认覆盖文件 " + path.string() + " ?", ui::Answer::Ok);
    w.Command7.press();
    EXPECT_EQ(desk->starts().size(), 2u);
    EXPECT_EQ(desk->pauses().back(), 500);
}

TEST_F(QuenitTest, OpenRefusesAFileThatIsNoTendonFile) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Both reports hold 项目名称, but on their second line, so finding the words somewhere is not
    // enough: the file must begin with them.
    const Case cases[] = {
        // The result report of a run lies beside the program, among the "*.doc" the dialog shows.
        {"Yresult.doc", molva::text::utf8ToCp936("预应力损失及伸长量计算结果\r\n项目名称：桥\r\n张拉力,3100,kN\r\nEND\r\n")},
        // The same report as a Linux editor saves it.
        {"utf8.txt", "预应力损失及伸长量计算结果\r\n项目名称：桥\r\n张拉力,3100,kN\r\nEND\r\n"},
    };
    quenit& w = open();
    fillGolden(w);
    for (const Case& c : cases) {
        const fs::path path = folder() / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        // The message log grows through the loop, so each case is measured from its own start;
        // exactly one more message means that no cell was loaded and checked.
        const std::size_t before = desk->messages().size();
        desk->expectOpenFile(path.string());
        desk->expectMessage("文件 " + path.string() + " 不是预应力钢筋数据文件(应以\"项目名称\"开头),未打开!");
        w.Command3.press();
        EXPECT_EQ(desk->messages().size(), before + 1) << c.name;  // no message for each cell
        EXPECT_EQ(w.Text15.text(), kGoldenProject) << c.name;
        // Open overwrites the captions too, so a report taken in even partly could show here
        // before it reached the tendon rows.
        EXPECT_EQ(w.Text1[0].text(), "钢筋编号") << c.name;
        EXPECT_EQ(w.row(1)[10].text(), "30") << c.name;
        EXPECT_EQ(w.Text83[0].text(), "0.700") << c.name;
        EXPECT_TRUE(w.currentFileName().empty()) << c.name;
    }
}

TEST_F(QuenitTest, SaveRefusesATextThatWouldShiftTheFile) {
    quenit& w = open();
    fillGolden(w);
    const fs::path path = folder() / "two.txt";
    desk->expectSaveFile(path.string());
    w.Command1.press();
    ASSERT_EQ(fileBytes(path), fileBytes(golden()));

    struct Case {
        const char* name;
        // The file separates its values by commas, so "0,5" would come back as two values and push
        // all later ones along by one place.
        std::function<void(quenit&, bool)> edit;  // true: the bad text, false: the one before
        std::string place;
    };
    // The places in the messages count from 1: box 41 is segment 42, cell [3][7] is column 8 and
    // cell [10][154] is column 155. Each keep is read while the array is built, before an edit
    // spoils the cell.
    const Case cases[] = {
        {"a decimal comma in a length box",
         [](quenit& q, bool bad) { q.Text83[41].setText(bad ? "0,5" : "0.500"); }, "第 42 段分段长度"},
        {"a decimal comma in a tendon cell",
         [keep = w.row(3)[7].text()](quenit& q, bool bad) { q.row(3)[7].setText(bad ? "12,5" : keep); },
         "第 3 号钢筋第 8 列数据"},
        {"a cell that begins with a quote",
         [keep = w.row(10)[154].text()](quenit& q, bool bad) { q.row(10)[154].setText(bad ? "\"1" : keep); },
         "第 10 号钢筋第 155 列数据"},
    };
    for (const Case& c : cases) {
        // This message belongs to the edit, not to the save: the bad text also fails the number
        // check while it is set.
        desk->expectMessage("数据格式错误!");
        c.edit(w, true);
        // The overwrite question comes before the texts are examined, so the refusal follows an Ok
        // and the file must still be untouched.
        desk->expectMessage("确认覆盖文件 " + path.string() + " ?", ui::Answer::Ok);
        desk->expectMessage("文件 " + path.string() + " 保存失败: " + c.place + "含有逗号或以引号开头!");
        w.Command4.press();
        EXPECT_EQ(fileBytes(path), fileBytes(golden())) << c.name;

        // Save as to a new name refuses as well and leaves the current file.
        const fs::path other = folder() / "other.txt";
        desk->expectSaveFile(other.string());
        desk->expectMessage("文件 " + other.string() + " 保存失败: " + c.place + "含有逗号或以引号开头!");
        w.Command1.press();
        EXPECT_FALSE(fs::exists(other)) << c.name;
        EXPECT_EQ(w.currentFileName(), path.string()) << c.name;
        // Putting the old text back must give the golden bytes again. This shows that the refusal
        // left nothing behind, and it gives the next case a clean start.
        c.edit(w, false);
        desk->expectMessage("确认覆盖文件 " + path.string() + " ?", ui::Answer::Ok);
        w.Command4.press();
        EXPECT_EQ(fileBytes(path), fileBytes(golden())) << c.name;
    }
}
