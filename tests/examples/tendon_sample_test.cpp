// The sample tendon file that ships beside quenit: byte for byte the tendon file writer's output
// of the sample set, and a file quenit opens from its open command's default name, draws and
// runs tendon by tendon without a single message.
#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "platform/text/cp936.h"
#include "platform/ui/scripted_desktop.h"
#include "quenit/calculation_window/yunsuan.h"
#include "tests/quenit/tendon_table/quenit_fixture.h"
#include "tools/tendon_sample/tendon_sample.h"

using namespace quenit_test;
using molva::quenit::yunsuan;
using molva::tools::kSampleTendons;
using molva::tools::kTendonSampleName;
using molva::tools::Stressing;
namespace draw = molva::ui::draw;

namespace {

fs::path shippedSample() { return fs::path(MOLVA_SOURCE_DIR) / "examples" / std::string(kTendonSampleName); }

}  // namespace

TEST(TendonSample, ShippedFileIsTheWritersOutputOfTheSampleSet) {
    const std::string expected =
        molva::text::utf8ToCp936(molva::quenit::formatTendonFile(molva::tools::tendonSampleTexts()));
    EXPECT_EQ(fileBytes(shippedSample()), expected)
        << "regenerate it with build/devtools/tendon_sample examples/" << kTendonSampleName;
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
            const double radius = std::stod(t.cells[r][static_cast<std::size_t>(3 * k + 4)]);
            if (radius != 0 && previous != 0 && (radius > 0) != (previous > 0)) ++reverseCurves;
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
    for (const draw::Primitive& p : w.Picture2.displayList()) {
        if (const auto* line = std::get_if<draw::LineRec>(&p)) colours.insert(line->pen.colour);
        if (const auto* arc = std::get_if<draw::CircleRec>(&p)) {
            colours.insert(arc->pen.colour);
            ++arcs;
        }
    }
    EXPECT_EQ(colours, (std::set<std::uint32_t>{0x8080FF, 0x0000FF, 0x404080, 0x0040C0, 0x00C0C0, 0x008080}));
    EXPECT_EQ(arcs, 5 + 5 + 2 + 2 + 2 + 2);

    w.showCalculationWindow = [](quenit& main) { molva::quenit::showCalculationWindow(main); };
    for (std::size_t r = 0; r < std::size(kSampleTendons); ++r) {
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
            EXPECT_EQ(text.substr(text.size() - 5), "\r\nEND") << "tendon " << tendon;
            EXPECT_NE(text.find("钢筋编号：" + std::to_string(tendon)), std::string::npos);
            EXPECT_GT(std::stod(y.Text22.text()), 50.0) << "tendon " << tendon;
            const bool bothEnds = kSampleTendons[r].stressing == Stressing::BothEnds;
            EXPECT_EQ(y.Label36.caption().find("张拉力平衡点位于") != std::string::npos, bothEnds) << y.Label36.caption();
            EXPECT_FALSE(y.Picture1.displayList().empty());
            EXPECT_TRUE(fs::exists(folder() / "Yresult.doc"));
            y.Command3.press();
        });
        w.Command12.press();
    }
    EXPECT_TRUE(desk->messages().empty()) << desk->messageTexts().front();
}

TEST_F(TendonSampleInQuenit, SavingWhatWasOpenedGivesTheSameFile) {
    fs::copy_file(shippedSample(), folder() / std::string(kTendonSampleName));
    quenit& w = open();
    desk->expectOpenFile((folder() / std::string(kTendonSampleName)).string());
    w.Command3.press();
    const fs::path again = folder() / "again.doc";
    desk->expectSaveFile(again.string());
    w.Command1.press();
    EXPECT_EQ(fileBytes(again), fileBytes(shippedSample()));
    EXPECT_TRUE(desk->messages().empty());
}
