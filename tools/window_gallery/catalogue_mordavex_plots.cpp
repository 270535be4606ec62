// The plot and diagram windows of mordavex, drawn from the sample's results.
#include "mordavex/deformation_plot/drawmove.h"
#include "mordavex/distribution_diagrams/totalforc.h"
#include "mordavex/distribution_diagrams/totalmovement.h"
#include "mordavex/distribution_diagrams/totalstres.h"
#include "mordavex/distribution_diagrams/totalsup.h"
#include "mordavex/original_view/original_view.h"
#include "mordavex/stress_plot/drawstress.h"
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

namespace mv = molva::mordavex;
namespace dist = molva::mordavex::distribution;

namespace {

// Items of the sample whose values change sign and size over the stages, so that every diagram
// has bars on both sides, and a stage in the middle of the run.
constexpr int kNodeIndex = 14;     // node 15, on the girder
constexpr int kElementIndex = 14;  // the fifteenth entry of an element list
constexpr int kSupportIndex = 0;   // the first support
constexpr int kStageIndex = 2;     // stage 3

// The drawing picture of a structure plot is as large as its frame (larger after a zoom); the
// frame shows what lies inside it and the scroll bars move the rest in.
const ui::LayoutAllowance kDrawingInItsFrame{"PictureBox(30,30)", "the drawing, larger than its frame, scrolls in it"};

// A project name is the user's text, of any length; a box that its row leaves little room for
// shows its start (the box scrolls) and the whole name in its tool tip.
ui::LayoutAllowance projectName(const char* box) { return {box, "the project name, whole in the box's tool tip"}; }

template <class F>
F& shown(OpenWindow& w) {
    auto& f = w.keep(std::make_unique<F>());
    f.show();
    w.setForm(f);
    return f;
}

// A distribution window with an item picked from its first list and a stage from its second.
template <class F>
WindowCase distributionCase(const char* name, int itemIndex, std::vector<ui::LayoutAllowance> allowances,
                            std::function<std::vector<ui::ShownValue>(F&)> values) {
    return {"mordavex", name,
            [itemIndex](Context&, OpenWindow& w) {
                F& f = shown<F>(w);
                f.Combo1.setListIndex(itemIndex);
                f.Combo2.setListIndex(kStageIndex);
            },
            std::move(allowances), valueTable<F>(std::move(values))};
}

// The head row of every distribution window: the four counts.
template <class F>
std::vector<ui::ShownValue> counts(const F& f) {
    using namespace longest;
    return {{&f.Text2, kNodeCount}, {&f.Text3, kElementCount}, {&f.Text4, kSupportCount}, {&f.Text5, kStageCount}};
}

// Each box with each of the texts.
std::vector<ui::ShownValue> every(std::initializer_list<const ui::Control*> boxes,
                                  std::initializer_list<const char*> texts) {
    std::vector<ui::ShownValue> out;
    for (const ui::Control* box : boxes)
        for (const char* t : texts) out.push_back({box, t});
    return out;
}

std::vector<ui::ShownValue> operator+(std::vector<ui::ShownValue> a, const std::vector<ui::ShownValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

std::vector<WindowCase> mordavexPlotWindows() {
    std::vector<WindowCase> cases;
    cases.push_back({"mordavex", "draworiginal", [](Context& c, OpenWindow& w) {
                         auto& view = w.keep(std::make_unique<mv::OriginalView>());
                         mv::draworiginal1& chooser = *view.showChooser();  // offers the sample
                         c.desktop.expectMessage(
                             "数据文件路径为" + mv::chosenDataFilePath(chooser.Dir1.path(), chooser.Text1.text()));
                         chooser.Command1.press();
                         w.setForm(*view.view());
                     },
                     {kDrawingInItsFrame, projectName("TextBox(945,120)"),
                      {"TextBox(6165,480)", "the display scale text (scale_width/x,height/y) outgrows the box its row "
                                            "leaves; whole in the box's tool tip"}},
                     valueTable<mv::draworiginal>([](mv::draworiginal& f) {
                         using namespace longest;
                         // The data file's own values, at the longest the sample and the bench
                         // models write them: the bridge's 200 cables, the sample's sections and
                         // materials.
                         return every({&f.Text2}, {kNodeCount}) + every({&f.Text3}, {"3000/200"}) +
                                every({&f.Text4}, {kSupportCount}) + every({&f.Text6, &f.Text7}, {kCoordinate}) +
                                every({&f.Text11}, {"80000"}) + every({&f.Text12}, {"0.0003"}) +
                                every({&f.Text13, &f.Text14}, {"5555.5556"}) + every({&f.Text15, &f.Text16}, {"34.5"}) +
                                every({&f.Text17}, {"1.2E-05"});
                     })});
    const std::vector<ui::LayoutAllowance> deformation{kDrawingInItsFrame, projectName("TextBox(1275,120)")};
    // A stage drawn, then a node asked for.
    auto deformed = [](bool perStage) {
        return [perStage](Context&, OpenWindow& w) {
            auto& f = shown<mv::deformation::drawmove>(w);
            (perStage ? f.Command5 : f.Command1).press();
            f.Combo2.setListIndex(kNodeIndex);
        };
    };
    const auto deformationValues = valueTable<mv::deformation::drawmove>([](mv::deformation::drawmove& f) {
        using namespace longest;
        return every({&f.Text2}, {kNodeCount}) + every({&f.Text4}, {kElementCount}) +
               every({&f.Text3}, {kSupportCount}) +
               every({&f.Text5, &f.Text7, &f.Text8, &f.Text10, &f.Text20, &f.Text21}, {kDisplacement}) +
               every({&f.Text9, &f.Text11, &f.Text22}, {kRotation}) +
               every({&f.Text12, &f.Text13, &f.Text14, &f.Text15, &f.Text16, &f.Text17}, {kNode}) +
               every({&f.Text18, &f.Text19}, {kCoordinate});
    });
    cases.push_back({"mordavex", "drawmove", deformed(false), deformation, deformationValues});
    cases.push_back({"mordavex", "drawmove_per_stage", deformed(true), deformation, deformationValues});
    // A stage checked, then an element and a support asked for.
    cases.push_back({"mordavex", "drawstress", [](Context&, OpenWindow& w) {
                         auto& f = shown<mv::stress::drawstress>(w);
                         f.Command4.press();
                         f.Combo3.setListIndex(kElementIndex);
                         f.Combo4.setListIndex(kSupportIndex);
                     },
                     {},
                     valueTable<mv::stress::drawstress>([](mv::stress::drawstress& f) {
                         using namespace longest;
                         return every({&f.Text2}, {kNodeCount}) + every({&f.Text3}, {kElementCount}) +
                                every({&f.Text4}, {kSupportCount}) + every({&f.Text9, &f.Text11}, {kElement}) +
                                every({&f.Text8, &f.Text10, &f.Text13, &f.Text14, &f.Text15, &f.Text16}, {kFlangeStress}) +
                                every({&f.Text12}, {"0.950949"}) +  // the node pair of two nodes at the limit
                                every({&f.Text18, &f.Text19, &f.Text20, &f.Text21, &f.Text22, &f.Text23}, {kEndForce}) +
                                every({&f.Text17}, {kReaction});
                     })});
    using namespace longest;
    cases.push_back(distributionCase<dist::totalmovement>("totalmovement", kNodeIndex, {}, [](dist::totalmovement& f) {
        return counts(f) + every({&f.Text6, &f.Text7, &f.Text8}, {kDisplacement, kNotActive}) +
               every({&f.Text8}, {kRotation});
    }));
    cases.push_back(distributionCase<dist::totalforc>(
        "totalforc", kElementIndex, {projectName("TextBox(3600,120)")}, [](dist::totalforc& f) {
            return counts(f) + every({&f.Text6, &f.Text7, &f.Text8, &f.Text9, &f.Text10, &f.Text11}, {kEndForce, kNotActive});
        }));
    cases.push_back(distributionCase<dist::totalstres>("totalstres", kElementIndex, {}, [](dist::totalstres& f) {
        return counts(f) + every({&f.Text6, &f.Text7, &f.Text8, &f.Text9}, {kFlangeStress, kNotActive});
    }));
    cases.push_back(distributionCase<dist::totalsup>("totalsup", kSupportIndex, {}, [](dist::totalsup& f) {
        return counts(f) + every({&f.Text6}, {kReaction, kNotActive});
    }));
    return cases;
}

}  // namespace molva::gallery
