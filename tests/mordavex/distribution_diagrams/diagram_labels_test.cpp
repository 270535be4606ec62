// Every text of every distribution diagram is printed and reads whole, over all the diagrams of
// the shipped sample (7 stages) run through the run core, and over the diagrams of a frame of 30
// and of 40 stages:
// - every stage number and every value is printed once;
// - a text stands where the diagram puts it unless there it would cover an earlier text or the
//   caption standing on the picture, or run out of the picture;
// - a moved text stays nearer its own bar or tick than any other: a stage number only goes down
//   into a second row, a value's corner keeps within half a stage of its bar and on its bar's
//   side of the zero line, a range end nearer its end of the axis;
// - a text covers an earlier one only where it had no free place, so where the diagram puts it;
// - no line runs through a text: within each text's halo the picture is the texts alone, and
//   its glyphs read at 4.5 : 1 on the halo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mordavex/analysis_run/core/staged_run.h"
#include "mordavex/distribution_diagrams/stage_history_diagram.h"
#include "mordavex/structure_file/structure_file.h"
#include "platform/ui/surface/label_placer.h"
#include "tests/support/picture_texts.h"
#include "tools/models/staged_frame.h"
#include "window_test_support.h"

using namespace distribution_test;
namespace dist = molva::mordavex::distribution;
namespace draw = molva::ui::draw;

namespace {

constexpr double kTolerance = 1e-6;  // twips

enum class Kind { Zero, Largest, Smallest, AxisName, Stage, Value };

// A text of a diagram with the point where the diagram puts it, read from the display list: the
// frame's texts in their order, a stage number after its tick, a value after its bar.
struct Label {
    Kind kind;
    const draw::TextRec* rec;
    double wantX, wantY;
    double barTip = 0;  // a value: the level of its bar's tip
};

struct Diagram {
    std::vector<Label> labels;
    double y0 = 0, top = 0, bottom = 0, stageSpacing = 0;
    int stages = 0;
};

Diagram readDiagram(const ui::PictureBox& picture) {
    Diagram d;
    const auto& list = picture.displayList();
    int frameTexts = 0;
    std::optional<Label> pending;
    std::vector<double> ticks;
    for (const auto& p : list) {
        if (const auto* l = std::get_if<draw::LineRec>(&p)) {
            const bool frame = l->pen.colour == dist::kFrameColour, bar = l->pen.colour == dist::kBarColour;
            if (frame && l->x2 == 550) {  // a range tick
                (frameTexts == 1 ? d.top : d.bottom) = l->y1;
                pending = Label{frameTexts == 1 ? Kind::Largest : Kind::Smallest, nullptr, 50, l->y1};
            } else if (frame && l->y1 == l->y2 && l->x1 == 600) {
                d.y0 = l->y1;
            } else if (frame && l->x1 == l->x2 && l->y2 < l->y1 && l->x1 != 600) {  // a stage tick
                pending = Label{Kind::Stage, nullptr, l->x1, l->y1};
                ticks.push_back(l->x1);
            } else if (bar && l->pen.width == 2) {
                pending = Label{Kind::Value, nullptr, l->x2, l->y2, l->y2};
            }
            continue;
        }
        const auto& t = std::get<draw::TextRec>(p);
        if (frameTexts == 0) {
            d.labels.push_back({Kind::Zero, &t, 500, t.y});  // checked against the zero line below
        } else if (t.text == "工况") {
            d.labels.push_back({Kind::AxisName, &t, t.x, t.y});
        } else if (pending) {
            pending->rec = &t;
            d.labels.push_back(*pending);
            pending.reset();
        } else {
            ADD_FAILURE() << "a text that belongs to no figure: " << t.text;
        }
        ++frameTexts;
    }
    d.stages = static_cast<int>(ticks.size());
    d.stageSpacing = ticks.size() > 1 ? ticks[1] - ticks[0] : 1e9;
    for (Label& l : d.labels)
        if (l.kind == Kind::Zero) l.wantY = d.y0;
    return d;
}

// What a reader sees of a text, in picture units: the text without its blanks.
draw::LabelArea visible(const ui::PictureBox& picture, const draw::TextRec& t, double x, double y) {
    const auto first = t.text.find_first_not_of(' ');
    const auto last = t.text.find_last_not_of(' ');
    return {x + picture.TextWidth(t.text.substr(0, first)), y,
            picture.TextWidth(t.text.substr(first, last - first + 1)), picture.TextHeight(t.text)};
}

bool near(double a, double b) { return std::abs(a - b) <= kTolerance; }

// The faults of one picture, each a line naming the texts.
std::vector<std::string> faults(const ui::PictureBox& picture, const QWidget& caption) {
    std::vector<std::string> out;
    const auto fault = [&](const Label& l, const std::string& what) {
        out.push_back("\"" + l.rec->text + "\" " + what);
    };
    const Diagram d = readDiagram(picture);
    const double line = picture.TextHeight();
    const double blank = picture.TextWidth(" ");
    const draw::LabelArea inside{0, 0, picture.scaleWidth(), picture.scaleHeight()};
    const draw::ControlBounds c = draw::boundsInContainer(&caption);
    const draw::LabelArea captionArea{c.left, c.top, c.width, c.height};
    const auto shrunk = [](draw::LabelArea a) {
        return draw::LabelArea{a.left + kTolerance, a.top + kTolerance, a.width - 2 * kTolerance, a.height - 2 * kTolerance};
    };

    const int stageLabels = static_cast<int>(std::count_if(d.labels.begin(), d.labels.end(),
                                                           [](const Label& l) { return l.kind == Kind::Stage; }));
    if (stageLabels != d.stages || d.stages == 0) out.push_back("not every stage number is printed");
    std::vector<draw::LabelArea> earlier;
    for (const Label& l : d.labels) {
        const draw::TextRec& t = *l.rec;
        const bool inPlace = near(t.x, l.wantX) && near(t.y, l.wantY);
        const draw::LabelArea at = shrunk(visible(picture, t, t.x, t.y));
        const draw::LabelArea wanted = shrunk(visible(picture, t, l.wantX, l.wantY));
        // Moved only where its place was taken or out of the picture.
        if (!inPlace) {
            const draw::LabelArea spaced{wanted.left - blank, wanted.top, wanted.width + 2 * blank, wanted.height};
            const bool blocked = !wanted.inside(inside) || wanted.overlaps(captionArea) ||
                                 std::any_of(earlier.begin(), earlier.end(),
                                             [&](const draw::LabelArea& e) { return e.overlaps(spaced); });
            if (!blocked) fault(l, "moved from a free place");
            if (!at.inside(inside)) fault(l, "moved out of the picture");
            if (at.overlaps(captionArea)) fault(l, "moved over the caption");
            for (const draw::LabelArea& e : earlier)
                if (e.overlaps(at)) fault(l, "moved onto another text");
        }
        // Nearer its own bar or tick than any other.
        switch (l.kind) {
        case Kind::Stage:
            if (!near(t.x, l.wantX) || !(near(t.y, l.wantY) || near(t.y, l.wantY + line)))
                fault(l, "left its tick's row and the second row");
            break;
        case Kind::Value:
        {
            // One that would run out of the picture is pulled in first, and goes on from there.
            const double pull = std::min(0.0, inside.right() - (wanted.right() + kTolerance));
            if (t.x - l.wantX >= d.stageSpacing / 2 || t.x - l.wantX <= pull - d.stageSpacing / 2)
                fault(l, "stands nearer another bar");
        }
            if (!inPlace && l.barTip < d.y0 - kTolerance && t.y + line > d.y0 + kTolerance &&
                t.y + line > l.wantY + line + kTolerance)
                fault(l, "went below the zero line from a bar above it");
            if (!inPlace && l.barTip > d.y0 + kTolerance && t.y < d.y0 - kTolerance)
                fault(l, "went above the zero line from a bar below it");
            break;
        case Kind::Largest:
            if (t.y - d.top >= (d.bottom - d.top) / 2 && !inPlace) fault(l, "stands nearer the lower tick");
            break;
        case Kind::Smallest:
            if (d.bottom - t.y >= (d.bottom - d.top) / 2 && !inPlace) fault(l, "stands nearer the upper tick");
            break;
        default:
            break;
        }
        earlier.push_back(at);
    }

    // No line runs through a text, and its glyphs read on its halo.
    for (const molva::testing::TextFault& f : molva::testing::pictureTextFaults(picture))
        out.push_back("\"" + f.text->text + "\" " + f.what);
    return out;
}

class DiagramLabels : public WindowTest {
protected:
    // The run's result files of a model, in the program folder.
    void run(const molva::mordavex::StructureModel& model) {
        const fs::path data = folder.path() / "model.doc";
        molva::mordavex::writeStructureFile(model, data);
        molva::mordavex::run::RunStagedAnalysis({data, folder.path()});
    }

    // Picks every `stride`-th item of the window's list (and the last) and checks each picture.
    template <class W>
    void checkEveryItem(W* w, std::vector<std::pair<int, const ui::Label*>> pictures, int stride, int& diagrams) {
        ASSERT_NE(w, nullptr);
        const int items = w->Combo1.listCount();
        ASSERT_GT(items, 0);
        for (int i = 0; i < items; i += stride) {
            w->Combo1.setListIndex(i);
            for (const auto& [n, caption] : pictures) {
                const ui::PictureBox& picture = pictureOf(*w, n);
                ASSERT_FALSE(picture.displayList().empty()) << w->name() << " " << w->Combo1.text();
                for (const std::string& f : faults(picture, *caption->widget()))
                    ADD_FAILURE() << w->name() << " " << w->Combo1.text() << ", picture " << n << ": " << f;
                ++diagrams;
            }
            if (i + stride >= items && i != items - 1) i = items - 1 - stride;  // the last one too
        }
    }

    template <class W>
    static const ui::PictureBox& pictureOf(const W& w, int n) {
        if constexpr (std::is_same_v<W, dist::totalsup>) return w.picture();
        else return w.picture(n);
    }

    int checkAllWindows(int stride) {
        int diagrams = 0;
        dist::totalmovement* m = windows.showDisplacements();
        checkEveryItem(m, {{1, &m->Label11}, {2, &m->Label12}, {3, &m->Label13}}, stride, diagrams);
        dist::totalforc* f = windows.showForces();
        checkEveryItem(f, {{1, &f->Label7}, {2, &f->Label8}, {3, &f->Label9}, {4, &f->Label10}, {6, &f->Label11},
                           {7, &f->Label12}},
                       stride, diagrams);
        dist::totalstres* s = windows.showStresses();
        checkEveryItem(s, {{1, &s->Label12}, {2, &s->Label13}, {3, &s->Label14}, {4, &s->Label15}}, stride, diagrams);
        dist::totalsup* r = windows.showSupports();
        checkEveryItem(r, {{1, &r->Label9}}, stride, diagrams);
        return diagrams;
    }
};

TEST_F(DiagramLabels, EveryDiagramOfTheSampleReadsWhole) {
    run(molva::mordavex::readStructureFile(fs::path(MOLVA_SOURCE_DIR) / "examples" / "功能测试trussNew.doc"));
    // 29 nodes x 3, 36 elements x 6 and x 4, 12 supports.
    EXPECT_EQ(checkAllWindows(1), 29 * 3 + 36 * 6 + 36 * 4 + 12);
}

TEST_F(DiagramLabels, TheDiagramsOfAThirtyStageFrameReadWhole) {
    run(molva::models::stagedFrame(30));
    // Every 13th of the 940 nodes, 1779 elements and 141 supports, and the last of each.
    EXPECT_GT(checkAllWindows(13), 1000);
}

TEST_F(DiagramLabels, TheDiagramsOfAFortyStageFrameReadWhole) {
    run(molva::models::stagedFrame(40));
    EXPECT_GT(checkAllWindows(29), 400);
}

// The stage numbers of a long run take a second row rather than go missing: at 40 stages in the
// displacement window two-digit numbers stand closer than their width.
// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(DiagramLabels, CrowdedStageNumbersAreAllPrinted) {
    run(molva::models::stagedFrame(40));
    dist::totalmovement* m = windows.showDisplacements();
    m->Combo1.setText("480");
    std::vector<std::string> numbers;
    for (const auto& p : m->picture(1).displayList())
        if (const auto* t = std::get_if<draw::TextRec>(&p); t && t->colour == dist::kFrameColour) numbers.push_back(t->text);
    std::vector<std::string> expected{"0", " 13.648 ", "-.011 ", "工况"};
    for (int i = 1; i <= 40; ++i) expected.push_back(" " + std::to_string(i) + " ");
    EXPECT_EQ(numbers, expected);
}
#pragma GCC diagnostic pop

}  // namespace
