// The sample tendon file that ships beside quenit: byte for byte the tendon file writer's output
// of the sample set, and a file quenit opens from its open command's default name, draws and
// runs tendon by tendon without a single message.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <variant>

#include "platform/text/cp936.h"
#include "platform/ui/scripted_desktop.h"
#include "quenit/calculation_window/yunsuan.h"
#include "tests/quenit/tendon_table/quenit_fixture.h"
#include "tests/support/pipe_text.h"
#include "tools/tendon_sample/tendon_sample.h"

using namespace quenit_test;
using molva::quenit::yunsuan;
using molva::tools::kSampleTendons;
using molva::tools::kTendonSampleName;
using molva::tools::Stressing;
namespace draw = molva::ui::draw;

namespace {

// Points at the file in the source tree itself, so the tests that open it in the program first
// copy it into their own folder.
fs::path shippedSample() { return fs::path(MOLVA_SOURCE_DIR) / "examples" / std::string(kTendonSampleName); }

}  // namespace

TEST(TendonSample, ShippedFileIsTheWritersOutputOfTheSampleSet) {
    // The text is built as UTF-8 and then converted to code page 936. The comparison is on bytes,
    // so encoding, line ends and number formats all count.
    const std::string expected =
        molva::text::utf8ToCp936(molva::quenit::formatTendonFile(molva::tools::tendonSampleTexts()));
    EXPECT_EQ(fileBytes(shippedSample()), expected)
        << "regenerate it with build/devtools/tendon_sample examples/" << kTendonSampleName;
}

// (ulimit -f 8; tendon_sample target.doc) over an existing file: the write past the limit is an
// ordinary failure (the tool ignores SIGXFSZ), said on standard error, exit status 1, the old
// file as it was and no temporary file beside it.
TEST(TendonSample, AFileSizeLimitLeavesTheOldFileAndSaysSo) {
    // The process id keeps the folders of test runs going on at the same time apart; remove_all
    // clears what an earlier run with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("tendon_sample_limit_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path target = folder / "target.doc";
    { std::ofstream(target, std::ios::binary) << "old content\r\n"; }
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(errors[1], 2);
        // After dup2 the child needs neither pipe descriptor. Standard error alone keeps the write
        // end open, so the parent sees end of file when the child ends.
        close(errors[0]);
        close(errors[1]);
        signal(SIGXFSZ, SIG_DFL);  // as a shell starts it: the tool must ignore the signal itself
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers the soft limit to 8192 bytes and leaves the hard limit as read. The test relies
        // on the sample being longer than that.
        limit.rlim_cur = 8 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        execl(TENDON_SAMPLE, TENDON_SAMPLE, target.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. 127 then breaks the check for exit status 1, and _exit
        // skips the exit handlers and buffered output copied from the parent.
        _exit(127);
    }
    // The parent must drop its own write end first, or the read below would never meet end of
    // file.
    close(errors[1]);
    // Reading comes before waitpid: a child blocked on a full pipe would never end if the parent
    // were already waiting for it.
    const std::string said = molva::testing::readPipeToEnd(errors[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(said, "tendon_sample: 文件 " + target.string() + " 未能保存：文件大小超过限制。\n");
    EXPECT_EQ(fileBytes(target), "old content\r\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Comparing the whole listing also catches a temporary file left under some unexpected name.
    EXPECT_EQ(names, std::vector<std::string>{"target.doc"});
    fs::remove_all(folder);
}

TEST(TendonSample, SetHoldsReverseCurvesAndBothStressingModes) {
    const molva::quenit::TendonTableTexts t = molva::tools::tendonSampleTexts();
    std::set<Stressing> modes;
    int reverseCurves = 0;
    for (std::size_t r = 0; r < std::size(kSampleTendons); ++r) {
        modes.insert(kSampleTendons[r].stressing);
        const int n = std::stoi(t.cells[r][2]);
        double previous = 0;
        for (int k = 1; k <= n; ++k) {
            // Segment k has its radius in column 3k + 4, so the first is in column 7 and the
            // second in column 10; column 2 holds the number of segments.
            const double radius = std::stod(t.cells[r][static_cast<std::size_t>(3 * k + 4)]);
            if (radius != 0 && previous != 0 && (radius > 0) != (previous > 0)) ++reverseCurves;
            // A zero radius is skipped and the last curved segment remembered: radii 5, 0, -8
            // count as one reverse curve. The memory starts afresh with each tendon.
            if (radius != 0) previous = radius;
        }
    }
    EXPECT_EQ(modes.size(), 3u);
    EXPECT_GE(reverseCurves, 4);
    EXPECT_EQ(t.cells[std::size(kSampleTendons)][1], "0");  // the count that ends the set
}

class TendonSampleInQuenit : public QuenitTest {};

TEST_F(TendonSampleInQuenit, OpensFromTheDefaultNameDrawsAndRunsEveryTendon) {
    fs::copy_file(shippedSample(), folder() / std::string(kTendonSampleName));
    quenit& w = open();

    // The open dialog proposes the sample's name; the user takes it as proposed.
    desk->expectOpenFile((folder() / std::string(kTendonSampleName)).string());
    w.Command3.press();
    // ASSERT, because the next line reads the first dialog.
    ASSERT_EQ(desk->dialogs().size(), 1u);
    EXPECT_EQ(desk->dialogs()[0].request.fileName, kTendonSampleName);
    EXPECT_EQ(w.Text15.text(), molva::tools::tendonSampleTexts().projectName);
    EXPECT_EQ(w.row(7)[1].text(), "0");

    // Drawing passes every check and draws each tendon in its own colour.
    w.Command8.press();
    EXPECT_TRUE(w.Command12.enabled());
    EXPECT_EQ(w.Text16.text(), "0.000");
    EXPECT_EQ(w.Text17.text(), "100.000");
    EXPECT_EQ(w.Text18.text(), "0.200");
    EXPECT_EQ(w.Text19.text(), "2.000");
    std::set<std::uint32_t> colours;
    int arcs = 0;
    // Lines and arcs both give their pen colour, but arcs alone are counted. Comparing the whole
    // set makes a missing colour fail as well as an extra one.
    for (const draw::Primitive& p : w.Picture2.displayList()) {
        if (const auto* line = std::get_if<draw::LineRec>(&p)) colours.insert(line->pen.colour);
        if (const auto* arc = std::get_if<draw::CircleRec>(&p)) {
            colours.insert(arc->pen.colour);
            ++arcs;
        }
    }
    EXPECT_EQ(colours, (std::set<std::uint32_t>{0x8080FF, 0x0000FF, 0x404080, 0x0040C0, 0x00C0C0, 0x008080}));
    EXPECT_EQ(arcs, 5 + 5 + 2 + 2 + 2 + 2);

    // The hook is set before Command12 is pressed, so that the real calculation window opens and
    // the scripts queued below have a yunsuan to work on.
    w.showCalculationWindow = [](quenit& main) { molva::quenit::showCalculationWindow(main); };
    for (std::size_t r = 0; r < std::size(kSampleTendons); ++r) {
        // The list index counts from 0 and the tendon number in the report from 1.
        const int tendon = static_cast<int>(r) + 1;
        desk->expectModal<yunsuan>([&](yunsuan& y) {
            ASSERT_EQ(y.Combo1.listCount(), static_cast<int>(std::size(kSampleTendons)));
            y.Combo1.setListIndex(static_cast<int>(r));
            switch (kSampleTendons[r].stressing) {
                case Stressing::BothEnds: y.Option3.setValue(true); break;
                case Stressing::IEnd: y.Option4.setValue(true); break;
                case Stressing::JEnd: y.Option5.setValue(true); break;
            }
            y.Command1.press();
            const std::string text = y.Text7.text();
            // "\r\nEND" is five characters long. A text shorter than that makes substr throw,
            // which also fails the test.
            EXPECT_EQ(text.substr(text.size() - 5), "\r\nEND") << "tendon " << tendon;
            EXPECT_NE(text.find("钢筋编号：" + std::to_string(tendon)), std::string::npos);
            EXPECT_GT(std::stod(y.Text22.text()), 50.0) << "tendon " << tendon;
            const bool bothEnds = kSampleTendons[r].stressing == Stressing::BothEnds;
            // Compares two truth values, so the balance point must be named when both ends are
            // stressed and must be absent when one end is.
            EXPECT_EQ(y.Label36.caption().find("张拉力平衡点位于") != std::string::npos, bothEnds) << y.Label36.caption();
            EXPECT_FALSE(y.Picture1.displayList().empty());
            EXPECT_TRUE(fs::exists(folder() / "Yresult.doc"));
            y.Command3.press();
        });
        w.Command12.press();
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(desk->messages().empty()) << desk->messageTexts().front();
}

TEST_F(TendonSampleInQuenit, SavingWhatWasOpenedGivesTheSameFile) {
    fs::copy_file(shippedSample(), folder() / std::string(kTendonSampleName));
    quenit& w = open();
    desk->expectOpenFile((folder() / std::string(kTendonSampleName)).string());
    w.Command3.press();
    // Saving under a second name leaves the opened copy alone, so the bytes compared below come
    // from the save.
    const fs::path again = folder() / "again.doc";
    desk->expectSaveFile(again.string());
    w.Command1.press();
    EXPECT_EQ(fileBytes(again), fileBytes(shippedSample()));
    EXPECT_TRUE(desk->messages().empty());
}
