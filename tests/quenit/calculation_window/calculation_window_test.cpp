// The calculation window yunsuan, opened through the main window's gate: defaults, input checks,
// the run on a small tendon (the core's text, Yresult.doc, the result plot), far-end notices,
// the elongation check, saving, printing, help and exit.
#include <gtest/gtest.h>

#include <fstream>

#include <cmath>
#include <variant>

#include "platform/text/cp936.h"
#include "platform/text/result_folder_lock.h"
#include "platform/ui/scripted_desktop.h"
#include "quenit/calculation_window/result_plot.h"
#include "quenit/calculation_window/yunsuan.h"
#include "tests/quenit/tendon_table/quenit_fixture.h"

using namespace quenit_test;
using molva::quenit::CalculationInput;
using molva::quenit::CalculationResult;
using molva::quenit::kErrorColor;
using molva::quenit::kResultNotice;
using molva::quenit::kWhite;
using molva::quenit::yunsuan;
namespace draw = molva::ui::draw;

namespace {

// Two segments: a straight rise, then an arc of R 30, lengths 0.700.
const char* const kRow[] = {"1", "2", "2", "0", "1.2", "10", "1.7", "0", "20", "1.7", "30"};

// The same tendon as the loss calculation gets it, built here without the window.
CalculationInput expectedInput() {
    CalculationInput in;
    in.cells.assign(molva::quenit::kTendonColumns, "");
    for (std::size_t i = 0; i < std::size(kRow); ++i) in.cells[i] = kRow[i];
    in.segmentLengths.assign(molva::quenit::kSegmentLengthCount, "0.700");
    in.projectName = "测试项目";
    return in;
}

class CalculationWindowTest : public QuenitTest {
protected:
    // The main window with the tendon in rows 1 to `tendons`, drawn, so that "运算" is open.
    quenit& ready(int tendons = 1) {
        quenit& w = open();
        w.Text15.setText("测试项目");
        for (int t = 1; t <= tendons; ++t)
            for (int c = 1; c < static_cast<int>(std::size(kRow)); ++c) w.row(t)[c].setText(kRow[c]);
        w.Combo1.setText("1");
        w.Combo2.setText("1000");
        w.Text14.setText("0.7");
        desk->expectMessage("是否重置 1-1000 分段长度为 0.7", ui::Answer::Yes);
        w.Command11.press();
        w.Command8.press();
        EXPECT_TRUE(w.Command12.enabled());
        w.showCalculationWindow = [](quenit& main) { molva::quenit::showCalculationWindow(main); };
        return w;
    }
    // Opens the calculation window and plays the user in it; the window is closed after.
    void inCalculationWindow(quenit& w, std::function<void(yunsuan&)> play) {
        desk->expectModal<yunsuan>([play](yunsuan& y) {
            play(y);
            if (y.loaded()) y.Command3.press();
        });
        w.Command12.press();
    }
};

}  // namespace

TEST_F(CalculationWindowTest, OpensWithItsDefaultsAndTheDefinedTendons) {
    quenit& w = ready(3);
    w.row(5)[1].setText("2");  // after the count "0" of tendon 4: not listed
    w.Command8.press();
    inCalculationWindow(w, [](yunsuan& y) {
        EXPECT_EQ(y.caption(), "运算");
        ASSERT_EQ(y.Combo1.listCount(), 3);
        EXPECT_EQ(y.Combo1.item(2), "3");
        EXPECT_EQ(y.Combo1.text(), "1");
        EXPECT_EQ(y.Text1.text(), "195");
        EXPECT_EQ(y.Text2.text(), "2641");
        EXPECT_EQ(y.Text3.text(), "3100.000");
        EXPECT_EQ(y.Text18.text(), "3100.000");
        EXPECT_EQ(y.Combo2.text(), "0.250");
        EXPECT_EQ(y.Combo2.listCount(), 3);
        EXPECT_EQ(y.Combo3.text(), "0.0025");
        EXPECT_EQ(y.Combo3.item(1), "0.0030");
        EXPECT_EQ(y.Text5.text(), "6");
        EXPECT_EQ(y.Text6.text(), "6");
        EXPECT_EQ(y.Text4.text(), "2.50");
        EXPECT_EQ(y.Text19.text(), "3.0");
        EXPECT_EQ(y.Text20.text(), "5");
        EXPECT_EQ(y.Text21.text(), "0.000");
        EXPECT_EQ(y.Text22.text(), "1.000");
        EXPECT_EQ(y.Text23.text(), "0");
        EXPECT_EQ(y.Text7.text(), kResultNotice);
        EXPECT_EQ(y.Label36.caption(), "提示：");
        EXPECT_TRUE(y.Option3.value());
        EXPECT_FALSE(y.Option2.enabled());
        EXPECT_EQ(y.Check1.value(), 1);
        EXPECT_FALSE(y.Check7.enabled());
        EXPECT_FALSE(y.Text8.enabled());
        // The three loss rows that are always calculated cannot be switched off.
        y.Check2.setValue(0);
        EXPECT_EQ(y.Check2.value(), 1);
        EXPECT_EQ(y.scaleWidth(), 11400);  // wide enough for the error box's longest value
        EXPECT_EQ(y.scaleHeight(), 7320);
        EXPECT_EQ(y.Text7.height(), quantised(y.scaleHeight() - y.Text7.top() - 40));
    });
}

TEST_F(CalculationWindowTest, RunShowsTheCoreTextAndWritesYresult) {
    quenit& w = ready();
    const CalculationResult expected = molva::quenit::runCalculation(expectedInput());
    ASSERT_TRUE(expected.completed()) << expected.stopMessage;
    const std::size_t messagesBefore = desk->messages().size();
    inCalculationWindow(w, [&](yunsuan& y) {
        y.Text23.setText("7");
        y.Command1.press();
        EXPECT_EQ(y.Text7.text(), expected.text);
        EXPECT_EQ(y.Text7.text().substr(y.Text7.text().size() - 5), "\r\nEND");
        EXPECT_EQ(y.Label36.caption(), expected.hint);
        EXPECT_EQ(y.Text22.text(), expected.theoreticalText);
        EXPECT_EQ(y.Text23.text(), "");  // the run's write of Text22 empties the error
        EXPECT_EQ(desk->pauses().back(), 50);

        // Yresult.doc in the program folder: the text and one CR LF, code page 936.
        EXPECT_EQ(fileBytes(folder() / "Yresult.doc"), molva::text::utf8ToCp936(expected.text + "\r\n"));

        // The result plot: one piece per section, in tendon 1's colour, two pixels wide.
        const draw::DisplayList& list = y.Picture1.displayList();
        ASSERT_EQ(list.size(), expected.sections.size() - 1);
        int arcs = 0;
        for (const draw::Primitive& p : list) {
            if (const auto* line = std::get_if<draw::LineRec>(&p)) {
                EXPECT_EQ(line->pen.colour, 0x8080FFu);
                EXPECT_EQ(line->pen.width, 2);
            } else if (const auto* arc = std::get_if<draw::CircleRec>(&p)) {
                EXPECT_EQ(arc->pen.colour, 0x8080FFu);
                ++arcs;
            }
        }
        EXPECT_GT(arcs, 0);

        // A change of a parameter clears the result; a change of the reverse-curve value does not.
        y.Text20.setText("4");
        EXPECT_EQ(y.Text7.text(), expected.text);
        y.Text2.setText("2640");
        EXPECT_EQ(y.Text7.text(), kResultNotice);
        EXPECT_TRUE(y.Picture1.displayList().empty());
    });
    EXPECT_EQ(desk->messages().size(), messagesBefore);
}

// Another calculation writing Yresult.doc of the program folder (its lock held as another process
// holds it): the run is refused at once and leaves the window and the file as they were.
TEST_F(CalculationWindowTest, WhileAnotherCalculationWritesYresultTheRunIsRefused) {
    quenit& w = ready();
    inCalculationWindow(w, [&](yunsuan& y) {
        {
            molva::text::ResultFolderLock other(folder(), "Yresult");
            desk->expectMessage("另一运算正在向文件夹 " + folder().string() + " 写入结果文件，请在该运算结束后再运行。");
            y.Command1.press();
            EXPECT_EQ(y.Text7.text(), kResultNotice);
            EXPECT_FALSE(fs::exists(folder() / "Yresult.doc"));
            EXPECT_TRUE(y.Picture1.displayList().empty());
        }
        y.Command1.press();
        EXPECT_TRUE(fs::exists(folder() / "Yresult.doc"));
    });
}

// Yresult.doc that cannot be written: the file and the reason.
TEST_F(CalculationWindowTest, AResultFileThatCannotBeWrittenIsNamedWithTheReason) {
    quenit& w = ready();
    fs::create_directory(folder() / "Yresult.doc");
    inCalculationWindow(w, [&](yunsuan& y) {
        desk->expectMessage("运算结果文件 " + (folder() / "Yresult.doc").string() + " 写入失败：这个名称是一个文件夹。");
        y.Command1.press();
    });
}

// A link at Yresult.doc's place (planted in a shared program folder) is replaced by the result
// and what it names keeps its bytes.
TEST_F(CalculationWindowTest, ALinkAtTheResultFilesPlaceIsReplacedNotWrittenThrough) {
    quenit& w = ready();
    const fs::path elsewhere = folder() / "elsewhere.txt";
    std::ofstream(elsewhere, std::ios::binary) << "someone's file";
    fs::create_symlink(elsewhere, folder() / "Yresult.doc");
    inCalculationWindow(w, [&](yunsuan& y) {
        y.Command1.press();
        EXPECT_FALSE(fs::is_symlink(folder() / "Yresult.doc"));
        EXPECT_EQ(fileBytes(folder() / "Yresult.doc"), molva::text::utf8ToCp936(y.Text7.text() + "\r\n"));
    });
    EXPECT_EQ(fileBytes(elsewhere), "someone's file");
}

TEST_F(CalculationWindowTest, FarEndNoticeMarksTheWeakEnd) {
    quenit& w = ready();
    CalculationInput in = expectedInput();
    in.parameters.forceJ = "100";
    const CalculationResult expected = molva::quenit::runCalculation(in);
    ASSERT_EQ(expected.warnings.size(), 1u);
    inCalculationWindow(w, [&](yunsuan& y) {
        y.Text18.setText("100");
        desk->expectMessage(expected.warnings[0].text);
        y.Command1.press();
        EXPECT_EQ(y.Text18.backColor(), kErrorColor);
        EXPECT_EQ(y.Label36.caption(), expected.hint);
        EXPECT_EQ(y.Text7.text(), expected.text);
        y.Text18.onDblClick();
        EXPECT_EQ(y.Text18.backColor(), kWhite);
        EXPECT_EQ(y.Text18.text(), "100");
    });
}

TEST_F(CalculationWindowTest, StoppedRunLeavesYresultAndTheTheoreticalValue) {
    quenit& w = ready();
    inCalculationWindow(w, [&](yunsuan& y) {
        desk->expectMessage("数据格式错误");
        y.Text1.setText("abc");
        EXPECT_EQ(y.Text1.backColor(), kErrorColor);
        desk->expectMessage("数据格式错误!");
        y.Command1.press();
        EXPECT_FALSE(fs::exists(folder() / "Yresult.doc"));
        EXPECT_EQ(y.Text22.text(), "1.000");
        EXPECT_TRUE(y.Picture1.displayList().empty());
        EXPECT_EQ(y.Text7.text().find("END"), std::string::npos);
        EXPECT_NE(y.Text7.text().find("项目名称：测试项目"), std::string::npos);
    });
}

TEST_F(CalculationWindowTest, InputChecksAsTheValuesAreTyped) {
    quenit& w = ready();
    inCalculationWindow(w, [&](yunsuan& y) {
        struct Case {
            molva::ui::TextBox* box;
            const char* typed;
            bool fails;
        };
        const Case cases[] = {
            {&y.Text3, "", true},  {&y.Text3, "-", true}, {&y.Text3, "3", false}, {&y.Text3, "0", false},
            {&y.Text1, "0", true}, {&y.Text2, "0", true}, {&y.Text4, "0", false}, {&y.Text5, "0", false},
            {&y.Text19, "x", true},
        };
        for (const Case& c : cases) {
            if (c.fails) desk->expectMessage("数据格式错误");
            c.box->setText(c.typed);
            EXPECT_EQ(c.box->backColor(), c.fails ? kErrorColor : kWhite) << c.typed;
            EXPECT_EQ(c.box->text(), c.typed);
            desk->verify();
        }
        // Three boxes put a value back; the put-back passes and turns the box white.
        const std::tuple<molva::ui::TextBox*, const char*> putBack[] = {
            {&y.Text20, "0"}, {&y.Text21, "0.000"}, {&y.Text22, "1.000"}};
        for (auto [box, value] : putBack) {
            box->setText("7");
            desk->expectMessage("数据格式错误");
            box->setText(box == &y.Text22 ? "0" : "");
            EXPECT_EQ(box->text(), value);
            EXPECT_EQ(box->backColor(), kWhite);
        }
        // The μ list: a typed value is checked, a chosen one only clears the result.
        desk->expectMessage("数据格式错误");
        y.Combo2.setText("-1");
        EXPECT_EQ(y.Combo2.backColor(), kErrorColor);
        y.Combo2.setListIndex(1);
        EXPECT_EQ(y.Combo2.text(), "0.350");
        EXPECT_EQ(y.Combo2.backColor(), kErrorColor);

        // The stressing mode decides which end's boxes take input; the texts stay.
        y.Option4.setValue(true);
        EXPECT_FALSE(y.Text18.enabled());
        EXPECT_FALSE(y.Text6.enabled());
        EXPECT_TRUE(y.Text3.enabled());
        y.Option5.setValue(true);
        EXPECT_FALSE(y.Text3.enabled());
        EXPECT_TRUE(y.Text18.enabled());
        y.Option3.setValue(true);
        EXPECT_TRUE(y.Text3.enabled() && y.Text5.enabled() && y.Text18.enabled() && y.Text6.enabled());
        EXPECT_EQ(y.Text18.text(), "3100.000");
    });
}

TEST_F(CalculationWindowTest, ElongationCheck) {
    quenit& w = ready();
    inCalculationWindow(w, [&](yunsuan& y) {
        y.Text21.setText("105");
        y.Text22.setText("100.000");
        EXPECT_EQ(y.Text23.text(), "");
        y.Command4.press();
        EXPECT_EQ(y.Text23.text(), "5.000");
        y.Text21.setText("0.000");
        y.Text22.setText("1.000");
        y.Command4.press();
        EXPECT_EQ(y.Text23.text(), "-100.000");
        y.Text21.setText("3");
        EXPECT_EQ(y.Text23.text(), "");
    });
}

TEST_F(CalculationWindowTest, SaveAndPrintTheResultText) {
    quenit& w = ready();
    const fs::path saved = folder() / "result.txt";
    inCalculationWindow(w, [&](yunsuan& y) {
        // Before any run both write the notice.
        y.Command6.press();
        EXPECT_EQ(fileBytes(folder() / "Yresult.doc"), molva::text::utf8ToCp936(std::string(kResultNotice) + "\r\n"));
        ASSERT_EQ(desk->openedDocuments().size(), 1u);
        EXPECT_EQ(desk->openedDocuments()[0], folder() / "Yresult.doc");

        y.Command1.press();
        const std::string text = y.Text7.text();
        desk->expectSaveFile(saved.string());
        y.Command5.press();
        EXPECT_EQ(fileBytes(saved), molva::text::utf8ToCp936(text + "\r\n"));
        EXPECT_EQ(desk->dialogs().back().request.fileName, "Yresult.doc");
        EXPECT_EQ(desk->dialogs().back().request.filter, "TXT Files(*.txt)|*.txt|DOC Files(*.doc)|*.doc");
        EXPECT_EQ(desk->openedDocuments().back(), saved);
        EXPECT_EQ(desk->pauses().back(), 100);

        // Onto an existing file: No keeps it and still opens it.
        std::ofstream(saved, std::ios::binary | std::ios::trunc) << "mine";
        desk->expectSaveFile(saved.string());
        desk->expectMessage("文件 " + saved.string() + " 已经存在，是否覆盖?", ui::Answer::No);
        y.Command5.press();
        EXPECT_EQ(fileBytes(saved), "mine");
        EXPECT_EQ(desk->openedDocuments().size(), 3u);

        // Cancel in the dialog: nothing written, nothing opened.
        desk->expectSaveFile(std::nullopt);
        y.Command5.press();
        EXPECT_EQ(desk->openedDocuments().size(), 3u);

        // With the editor beside the program, print starts it on Yresult.doc.
        std::ofstream(folder() / "WORDPAD.EXE") << "";
        y.Command6.press();
        ASSERT_EQ(desk->starts().size(), 1u);
        EXPECT_EQ(desk->starts()[0].arguments, std::vector<std::string>{(folder() / "Yresult.doc").string()});
        EXPECT_EQ(fileBytes(folder() / "Yresult.doc"), molva::text::utf8ToCp936(text + "\r\n"));
    });
}

TEST_F(CalculationWindowTest, ExitDiscardsTheWindowAndHelpCentresOnTheMainWindow) {
    quenit& w = ready();
    inCalculationWindow(w, [&](yunsuan& y) {
        y.Text1.setText("200");
        desk->expectModal<molva::quenit::help1>([&](molva::quenit::help1& h) {
            EXPECT_NEAR(h.left(), w.left() + (w.width() - h.width()) / 2.0, 15);
            h.unload();
        });
        y.Command2.press();
        y.Command3.press();
        EXPECT_FALSE(y.loaded());
    });
    inCalculationWindow(w, [](yunsuan& y) {
        EXPECT_EQ(y.Text1.text(), "195");
        EXPECT_EQ(y.Text23.text(), "0");
    });
}

TEST(ResultPlot, FitsTheSectionsIntoThePicture) {
    molva::ui::testing::ScopedDesktop desk;
    molva::ui::PictureBox picture;
    picture.resizeTo(2400, 1920);
    // A level tendon from 0 to 40 m at y 1: the width governs, the line is centred in height.
    std::vector<molva::quenit::Section> level(3);
    level[1].x = 20;
    level[2].x = 40;
    for (auto& s : level) s.y = 1;
    molva::quenit::DrawResultPlot(picture, level, 2);
    ASSERT_EQ(picture.displayList().size(), 2u);
    const auto& line = std::get<draw::LineRec>(picture.displayList()[1]);
    EXPECT_EQ(std::make_tuple(line.x1, line.y1, line.x2, line.y2), std::make_tuple(1200.0, 970.0, 2200.0, 970.0));
    EXPECT_EQ(line.pen.colour, 0x0000FFu);
    EXPECT_EQ(line.pen.width, 2);

    // An arc of R 2 from (0, 0) to (2, 0), with a section below to give the height.
    std::vector<molva::quenit::Section> arc(3);
    arc[1].x = 2;
    arc[1].radius = 2;
    arc[2].x = 2;
    arc[2].y = 3;
    molva::quenit::DrawResultPlot(picture, arc, 10);
    ASSERT_EQ(picture.displayList().size(), 2u);
    const auto& c = std::get<draw::CircleRec>(picture.displayList()[0]);
    const double scale = 3.0 / 1500;  // the height governs
    const double xOffset = std::nearbyint((2000 - 2 / scale) / 2) + 200;
    EXPECT_NEAR(c.x, xOffset + 1 / scale, 1e-9);
    EXPECT_NEAR(c.y, 220 + std::sqrt(3.0) / scale, 1e-6);
    EXPECT_NEAR(c.radius, 2 / scale, 1e-9);
    EXPECT_NEAR(*c.start, 1.0471976, 1e-7);
    EXPECT_NEAR(*c.end, 2.0943951, 1e-7);
    EXPECT_EQ(c.pen.colour, 0x800080u);

    // A single section draws nothing.
    molva::quenit::DrawResultPlot(picture, std::vector<molva::quenit::Section>(1), 1);
    EXPECT_TRUE(picture.displayList().empty());
}
