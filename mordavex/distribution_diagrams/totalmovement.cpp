/*
 * Shows one node's X displacement, Y displacement and rotation over the stages, and the three
 * values at one stage. onLoad takes the results once through loadResults and fills both lists;
 * afterwards the handlers work from results_. Combo1 leads: a change of node redraws the panels
 * and blanks the stage and value boxes, with emptyingStages_ raised meanwhile so that
 * ShowStageValues ignores the blanking. A stage query needs a node in Combo1 before it looks at
 * Combo2.
 */
#include "mordavex/distribution_diagrams/totalmovement.h"

#include "mordavex/distribution_diagrams/item_labels.h"
#include "mordavex/distribution_diagrams/window_parts.h"

namespace molva::mordavex::distribution {

totalmovement::totalmovement()
    : ui::Form("totalmovement"),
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
      Label6(this, "查询节点"),
      Combo1(this),
      Label7(this, "查询工况"),
      Combo2(this),
      Label8(this, "X坐标"),
      Text6(this),
      Label9(this, "Y坐标"),
      Text7(this),
      Label10(this, "C转角"),
      Text8(this),
      Picture1(this, new ui::PictureBox),
      Picture2(this, new ui::PictureBox),
      Picture3(this, new ui::PictureBox),
      Label11(Picture1, "X位移"),
      Label12(Picture2, "Y位移"),
      Label13(Picture3, "C转角") {
    setUpWindow(*this, "位移分布图", 11535, 8490);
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
    placeCombo(Combo1, 1080, 450, 975, 300, "选择节点");
    placeLabel(Label7, 2400, 480, 855, 255, true);
    placeCombo(Combo2, 3360, 480, 855, 300, "选择工况");
    placeLabel(Label8, 4560, 480, 615, 255, true);
    placeBox(Text6, 5280, 480, 1455, 270);
    placeLabel(Label9, 7080, 480, 615, 255, true);
    placeBox(Text7, 7800, 480, 1335, 270);
    placeLabel(Label10, 9420, 480, 615, 255, true);
    placeBox(Text8, 10140, 480, 1335, 270);
    // Stacked at full width in table order X, Y, rotation. The rows start 2520 apart but are 2535
    // high, so neighbouring frames overlap by 15: the first ends at 840 + 2535 = 3375, the second
    // starts at 3360.
    panels_.add(1, Picture1, 60, 840, 11415, 2535, Label11, 720, 0x008000);
    panels_.add(2, Picture2, 60, 3360, 11415, 2535, Label12, 720, 0x004000);
    panels_.add(3, Picture3, 60, 5880, 11415, 2535, Label13, 720, 0x004000);

    // Both events share one handler without a picked flag, because both lists hold plain numbers:
    // picked or typed, the text is read by wholeNumber.
    Combo1.onChange = [this] { DrawNodeDiagrams(); };
    Combo1.onClick = [this] { DrawNodeDiagrams(); };
    Combo2.onChange = [this] { ShowStageValues(); };
    Combo2.onClick = [this] { ShowStageValues(); };
}

totalmovement::~totalmovement() = default;

ui::PictureBox& totalmovement::picture(int n) const { return panels_.picture(n); }

void totalmovement::onLoad() {
    loadResults(*this, Component::Displacements, [this](StageResults&& r) {
        // Has to come first: the lines below read the counts from results_, not from r.
        results_ = std::move(r);
        Text1.setText(results_.head.projectName);
        Text2.setText(countText(results_.head.nodeCount));
        for (int k = 1; k <= results_.head.nodeCount; ++k) Combo1.addItem(countText(k));
        Text3.setText(countText(results_.head.elementCount));
        Text4.setText(countText(results_.head.supportCount));
        Text5.setText(countText(results_.stageCount));
        for (int i = 1; i <= results_.stageCount; ++i) Combo2.addItem(countText(i));
    });
}

void totalmovement::onActivate() { Combo1.setFocus(); }

void totalmovement::DrawNodeDiagrams() {
    try {
        panels_.clear();
        setTextQuietly(Combo2, "", emptyingStages_);
        Text6.setText("");
        Text7.setText("");
        Text8.setText("");
        if (Combo1.text().empty()) {
            Combo1.setText("1");  // runs this handler for node 1, which draws it
            return;
        }
        const auto k = wholeNumber(Combo1.text());
        const auto& x = results_.tables.at(0);
        // Item column 0 exists too, so node 0 passes and its histories consist of markers; a node
        // beyond the last column stops here with the panels already blank.
        if (!k || !x.contains(0, *k) || results_.stageCount < 1) return;
        panels_.draw({x.column(*k), results_.tables.at(1).column(*k), results_.tables.at(2).column(*k)});
    } catch (const std::exception&) {
        // A drawing that fails stops where it is; the window stays usable.
    }
}

void totalmovement::ShowStageValues() {
    if (emptyingStages_) return;
    try {
        Text6.setText("");
        Text7.setText("");
        Text8.setText("");
        if (Combo1.text().empty()) return;
        const auto k = wholeNumber(Combo1.text());
        // Comes before the stage default, so Combo2 is not set to 1 while Combo1 holds no readable
        // node.
        if (!k) return;
        if (Combo2.text().empty()) {
            Combo2.setText("1");  // runs this handler for stage 1, which shows it
            return;
        }
        const auto i = wholeNumber(Combo2.text());
        const auto& x = results_.tables.at(0);
        if (!i || !x.contains(*i, *k)) return;
        // X decides for all three: if its cell is the marker, Y and rotation are not looked up.
        // The exact comparison works because an unfilled cell keeps the very value kInactive it
        // started with.
        if (x.at(*i, *k) == kInactive) {
            for (ui::TextBox* box : {&Text6, &Text7, &Text8}) box->setText(kNotActive);
            return;
        }
        Text6.setText(valueText(x.at(*i, *k)));
        Text7.setText(valueText(results_.tables.at(1).at(*i, *k)));
        Text8.setText(valueText(results_.tables.at(2).at(*i, *k)));
    } catch (const std::exception&) {
        // Nothing is shown for a stage the tables cannot answer.
    }
}

}  // namespace molva::mordavex::distribution
