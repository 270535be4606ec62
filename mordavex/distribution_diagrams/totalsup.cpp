/*
 * Shows one support's reaction as a curve over the stages and as a number at one stage. onLoad
 * fills the head boxes and both lists from a single read and keeps the data in results_ and
 * labels_, which the later queries use. Choosing a support redraws the curve and resets the stage;
 * choosing a stage refreshes the value box alone. Setting a combo's text can run its handler, so
 * the two queries re-enter themselves and each other through the controls, and the order of their
 * statements matters.
 */
#include "mordavex/distribution_diagrams/totalsup.h"

#include "mordavex/distribution_diagrams/item_labels.h"
#include "mordavex/distribution_diagrams/window_parts.h"

namespace molva::mordavex::distribution {

// Label9 is built on Picture1, so Picture1 has to stay declared before it in the class: members
// are initialised in declaration order, not in the order of this list.
totalsup::totalsup()
    : ui::Form("totalsup"),
      Label1(this, "项目名称"),
      Text1(this),
      Label2(this, "节点总数"),
      Text2(this),
      Label3(this, "单元总数"),
      Text3(this),
      Label4(this, "支点总数"),
      Text4(this),
      Label5(this, "工况总数"),
      Text5(this),
      Label6(this, "查询支点"),
      Combo1(this),
      Label7(this, "查询工况"),
      Combo2(this),
      Label8(this, "支点作用力"),
      Text6(this),
      Picture1(this, new ui::PictureBox),
      Label9(Picture1, "支点作用力") {
    setUpWindow(*this, "支承力分布图", 11535, 7515);
    placeLabel(Label1, 60, 120, 915, 255);
    placeBox(Text1, 1080, 120, 2775, 270);
    placeLabel(Label2, 4200, 120, 855, 255);
    placeBox(Text2, 5160, 120, 615, 270);
    placeLabel(Label3, 6120, 120, 855, 255);
    placeBox(Text3, 7080, 120, 615, 270);
    placeLabel(Label4, 8040, 120, 855, 255);
    placeBox(Text4, 9000, 120, 615, 270);
    placeLabel(Label5, 9960, 120, 855, 255);
    placeBox(Text5, 10920, 120, 555, 270);
    placeLabel(Label6, 60, 480, 915, 255, true);
    placeCombo(Combo1, 1080, 460, 2775, 300, "选择支点");
    placeLabel(Label7, 4200, 480, 855, 255, true);
    placeCombo(Combo2, 5280, 460, 2415, 300, "选择工况");
    placeLabel(Label8, 8040, 480, 975, 255, true);
    placeBox(Text6, 9120, 480, 2355, 270);
    panels_.add(1, Picture1, 60, 840, 11415, 6615, Label9, 720, ui::kButtonText);

    Combo1.onChange = [this] { DrawSupportDiagram(); };
    Combo1.onClick = [this] { DrawSupportDiagram(); };
    Combo2.onChange = [this] { ShowStageReaction(false); };
    Combo2.onClick = [this] { ShowStageReaction(true); };
}

totalsup::~totalsup() = default;

ui::PictureBox& totalsup::picture() const { return panels_.picture(1); }

void totalsup::onLoad() {
    // The callback runs inside the loader's try, so a throw halfway through ends in its message
    // and the window unloads. results_ has to be moved in first, since the lines below read it.
    loadResults(*this, Component::SupportReactions, [this](StageResults&& r) {
        results_ = std::move(r);
        Text1.setText(results_.head.projectName);
        Text2.setText(countText(results_.head.nodeCount));
        Text3.setText(countText(results_.head.elementCount));
        Text4.setText(countText(results_.head.supportCount));
        // Slot 0 is a filler that makes the index equal the support's number: supportCodes[0]
        // becomes labels_[1].
        labels_.assign(1, std::string());
        for (std::size_t i = 0; i < results_.head.supportCodes.size(); ++i) {
            labels_.push_back(supportLabel(static_cast<int>(i) + 1, results_.head.supportCodes[i]));
            Combo1.addItem(labels_.back());
        }
        Text5.setText(countText(results_.stageCount));
        for (int i = 1; i <= results_.stageCount; ++i) Combo2.addItem(countText(i));
    });
}

void totalsup::onActivate() { Combo1.setFocus(); }

std::optional<SupportPlace> totalsup::chosenSupport() const {
    const auto place = supportPlaceOf(Combo1.text(), labels_);
    // Asking with stage 0 tests the support before a stage is known; ShowStageReaction repeats the
    // test with its own stage.
    if (!place || !results_.reactions.contains(0, *place)) return std::nullopt;
    return place;
}

void totalsup::DrawSupportDiagram() {
    try {
        panels_.clear();
        // Emptying the stage list is a change of it: with a support named, its query puts
        // stage 1 back; the value box is emptied after it.
        Combo2.setText("");
        Text6.setText("");
        if (Combo1.text().empty()) {
            Combo1.setText("1");  // runs this handler for support 1, which draws it
            return;
        }
        const auto place = chosenSupport();
        if (!place || results_.stageCount < 1) return;
        panels_.draw({results_.reactions.column(*place)});
    } catch (const std::exception&) {
        // A drawing that fails stops where it is; the window stays usable.
    }
}

void totalsup::ShowStageReaction(bool picked) {
    try {
        // A typed change blanks the box first, so a half-typed or unknown stage leaves no earlier
        // value beside it; a pick keeps the old value until a new one replaces it.
        if (!picked || Combo1.text().empty()) Text6.setText("");
        if (Combo1.text().empty()) return;
        const auto place = chosenSupport();
        if (!place) return;
        if (Combo2.text().empty()) {
            Combo2.setText("1");  // runs this handler for stage 1, which shows it
            return;
        }
        const auto s = wholeNumber(Combo2.text());
        if (!s || !results_.reactions.contains(*s, *place)) return;
        const double value = results_.reactions.at(*s, *place);
        // kInactive is a marker stored in place of a reaction, hence the exact comparison before
        // the value is formatted as a number.
        Text6.setText(value == kInactive ? std::string(kNotActive) : valueText(value));
    } catch (const std::exception&) {
        // Nothing more is shown for a stage the table cannot answer.
    }
}

}  // namespace molva::mordavex::distribution
