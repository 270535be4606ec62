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
WindowCase distributionCase(const char* name, int itemIndex, std::vector<ui::LayoutAllowance> allowances = {}) {
    return {"mordavex", name,
            [itemIndex](Context&, OpenWindow& w) {
                F& f = shown<F>(w);
                f.Combo1.setListIndex(itemIndex);
                f.Combo2.setListIndex(kStageIndex);
            },
            std::move(allowances)};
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
                                            "leaves; whole in the box's tool tip"}}});
    const std::vector<ui::LayoutAllowance> deformation{kDrawingInItsFrame, projectName("TextBox(1275,120)")};
    // A stage drawn, then a node asked for.
    auto deformed = [](bool perStage) {
        return [perStage](Context&, OpenWindow& w) {
            auto& f = shown<mv::deformation::drawmove>(w);
            (perStage ? f.Command5 : f.Command1).press();
            f.Combo2.setListIndex(kNodeIndex);
        };
    };
    cases.push_back({"mordavex", "drawmove", deformed(false), deformation});
    cases.push_back({"mordavex", "drawmove_per_stage", deformed(true), deformation});
    // A stage checked, then an element and a support asked for.
    cases.push_back({"mordavex", "drawstress", [](Context&, OpenWindow& w) {
                         auto& f = shown<mv::stress::drawstress>(w);
                         f.Command4.press();
                         f.Combo3.setListIndex(kElementIndex);
                         f.Combo4.setListIndex(kSupportIndex);
                     }});
    cases.push_back(distributionCase<dist::totalmovement>("totalmovement", kNodeIndex));
    cases.push_back(distributionCase<dist::totalforc>("totalforc", kElementIndex, {projectName("TextBox(3600,120)")}));
    cases.push_back(distributionCase<dist::totalstres>("totalstres", kElementIndex));
    cases.push_back(distributionCase<dist::totalsup>("totalsup", kSupportIndex));
    return cases;
}

}  // namespace molva::gallery
