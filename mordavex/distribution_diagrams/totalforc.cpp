/*
 * Builds the end-force window, fills it from one read of the stage results and answers two queries
 * on it. onLoad stores the results, and both queries work from results_ after that. Combo1 names
 * the element and drives the six diagrams; Combo2 names the stage and drives the six value boxes.
 * A new element empties the stage choice, with emptyingStages_ raised so that the emptying does
 * not count as a query. Tables, panels and value boxes share the order NI, MI, QI, NJ, MJ, QJ,
 * which ties them together by index.
 */
#include "mordavex/distribution_diagrams/totalforc.h"

#include "mordavex/distribution_diagrams/item_labels.h"
#include "mordavex/distribution_diagrams/window_parts.h"

namespace molva::mordavex::distribution {

// Members initialise in the order the class declares them, so the pictures exist before the
// captions that take them as parents. Declaring Label7 to Label12 above the pictures would hand
// them unbuilt parents.
totalforc::totalforc()
    : ui::Form("totalforc"),
      Label2(this, "查询单元"),
      Combo1(this),
      Label1(this, "项目名称"),
      Text1(this),
      Label3(this, "节点总数"),
      Text2(this),
      Label4(this, "单元总数"),
      Text3(this),
      Label5(this, "支点总数"),
      Text4(this),
      Label6(this, "工况总数"),
      Text5(this),
      Label13(this, "查询工况"),
      Combo2(this),
      Label14(this, "NI"),
      Text6(this),
      Label15(this, "MI"),
      Text7(this),
      Label16(this, "QI"),
      Text8(this),
      Label17(this, "NJ"),
      Text9(this),
      Label18(this, "MJ"),
      Text10(this),
      Label19(this, "QJ"),
      Text11(this),
      Picture1(this, new ui::PictureBox),
      Picture2(this, new ui::PictureBox),
      Picture3(this, new ui::PictureBox),
      Picture4(this, new ui::PictureBox),
      Picture6(this, new ui::PictureBox),
      Picture7(this, new ui::PictureBox),
      Label7(Picture1, "NI"),
      Label8(Picture2, "MI"),
      Label9(Picture3, "QI"),
      Label10(Picture4, "NJ"),
      Label11(Picture6, "MJ"),
      Label12(Picture7, "QJ") {
    setUpWindow(*this, "内力分布图", 11520, 8475);
    placeLabel(Label2, 60, 120, 925, 255, true);
    placeCombo(Combo1, 1080, 120, 1455, 300);
    placeLabel(Label1, 2640, 120, 855, 255);
    placeBox(Text1, 3600, 120, 1695, 270);
    placeLabel(Label3, 5400, 120, 855, 255);
    placeBox(Text2, 6360, 120, 495, 270);
    placeLabel(Label4, 6960, 120, 855, 255);
    placeBox(Text3, 7920, 120, 495, 270);
    placeLabel(Label5, 8520, 120, 855, 255);
    placeBox(Text4, 9480, 120, 495, 270);
    placeLabel(Label6, 10080, 120, 855, 255);
    placeBox(Text5, 11025, 120, 450, 270);  // a stage count of 1000 whole
    placeLabel(Label13, 60, 480, 925, 255, true);
    placeCombo(Combo2, 1080, 450, 735, 300, "选择工况");

    struct Reading {
        ui::Label& label;
        ui::TextBox& box;
        double labelLeft, boxLeft;
        const char* tip;
    };
    const Reading readings[] = {
        {Label14, Text6, 1920, 2220, "单元小节点端轴力"}, {Label15, Text7, 3530, 3830, "单元小节点端弯矩"},
        {Label16, Text8, 5130, 5440, "单元小节点端剪力"}, {Label17, Text9, 6720, 7030, "单元大节点端轴力"},
        {Label18, Text10, 8340, 8660, "单元大节点端弯矩"}, {Label19, Text11, 9950, 10260, "单元大节点端剪力"},
    };
    for (const Reading& r : readings) {
        placeLabel(r.label, r.labelLeft, 480, 255, 255, true);
        placeBox(r.box, r.boxLeft, 480, 1215, 270);
        r.label.setToolTip(r.tip);
        r.box.setToolTip(r.tip);
    }

    panels_.add(1, Picture1, 60, 840, 5655, 2535, Label7, 720, 0x404000);
    panels_.add(2, Picture2, 60, 3360, 5655, 2535, Label8, 720, 0x004000);
    panels_.add(3, Picture3, 60, 5880, 5655, 2535, Label9, 720, 0x004000);
    panels_.add(4, Picture4, 5820, 840, 5655, 2535, Label10, 720, 0x404000);
    panels_.add(6, Picture6, 5820, 3360, 5655, 2535, Label11, 720, 0x404000);
    panels_.add(7, Picture7, 5820, 5880, 5655, 2535, Label12, 720, 0x404000);

    Combo1.onChange = [this] { DrawElementDiagrams(false); };
    Combo1.onClick = [this] { DrawElementDiagrams(true); };
    Combo2.onChange = [this] { ShowStageForces(false); };
    Combo2.onClick = [this] { ShowStageForces(true); };
}

totalforc::~totalforc() = default;

ui::PictureBox& totalforc::picture(int n) const { return panels_.picture(n); }

std::array<ui::TextBox*, 6> totalforc::valueBoxes() { return {&Text6, &Text7, &Text8, &Text9, &Text10, &Text11}; }

void totalforc::onLoad() {
    loadResults(*this, Component::EndForces, [this](StageResults&& r) {
        results_ = std::move(r);
        Text1.setText(results_.head.projectName);
        Text1.setToolTip(results_.head.projectName);  // a name longer than the box reads whole here
        Text2.setText(countText(results_.head.nodeCount));
        Text3.setText(countText(results_.head.elementCount));
        // An element for which elementLabel gives nothing is left out of the list, so a list
        // position need not equal the element number; the queries take the number from the text of
        // Combo1 instead.
        for (int n = 1; n <= results_.head.elementCount; ++n)
            if (auto label = elementLabel(n, results_.head.elementKeys[static_cast<std::size_t>(n - 1)]))
                Combo1.addItem(*label);
        Text4.setText(countText(results_.head.supportCount));
        Text5.setText(countText(results_.stageCount));
        for (int i = 1; i <= results_.stageCount; ++i) Combo2.addItem(countText(i));
    });
}

void totalforc::onActivate() { Combo1.setFocus(); }

void totalforc::DrawElementDiagrams(bool picked) {
    try {
        panels_.clear();
        // Without the flag this change would run ShowStageForces(false), which, with an element
        // named, would set the stage to 1 and show its forces.
        setTextQuietly(Combo2, "", emptyingStages_);
        for (ui::TextBox* box : valueBoxes()) box->setText("");
        if (Combo1.text().empty()) {
            Combo1.setText("1");  // runs this handler for element 1, which draws it
            return;
        }
        // A typed text is a number; a picked entry is a label naming its element.
        const auto e = picked ? elementNumberOf(Combo1.text()) : wholeNumber(Combo1.text());
        const auto& ni = results_.tables.at(0);
        // Row 0 exists in any table, so contains(0, e) tests just the element number. While
        // results_ holds no tables, at(0) above has already thrown and the panels stay blank.
        if (!e || !ni.contains(0, *e) || results_.stageCount < 1) return;
        std::vector<std::vector<double>> histories;
        // column returns rows 0 to stageCount, so the index equals the stage number: 5 stages give
        // 6 values, the first of them the inactive marker.
        for (std::size_t c = 0; c < 6; ++c) histories.push_back(results_.tables.at(c).column(*e));
        panels_.draw(histories);
    } catch (const std::exception&) {
        // A drawing that fails stops where it is; the window stays usable.
    }
}

void totalforc::ShowStageForces(bool picked) {
    if (emptyingStages_) return;
    try {
        // A pick keeps the old texts until the loop below overwrites them; a typed stage blanks
        // them first, so a number outside the table shows nothing.
        if (!picked)
            for (ui::TextBox* box : valueBoxes()) box->setText("");
        if (Combo1.text().empty()) return;
        // Here picked describes Combo2 and says nothing about how Combo1 was filled, so
        // elementNumberOf reads the element in either case.
        const auto n = elementNumberOf(Combo1.text());
        if (!n) return;
        if (!picked && Combo2.text().empty()) {
            Combo2.setText("1");  // runs this handler for stage 1, which shows it
            return;
        }
        const auto s = wholeNumber(Combo2.text());
        const auto& ni = results_.tables.at(0);
        // Stage 0 passes this test; its row holds nothing but markers, so the boxes then read
        // kNotActive.
        if (!s || !ni.contains(*s, *n)) return;
        // Only NI tells whether the element takes part in the stage.
        const bool active = ni.at(*s, *n) != kInactive;
        const auto boxes = valueBoxes();
        for (std::size_t c = 0; c < 6; ++c)
            boxes[c]->setText(active ? valueText(results_.tables.at(c).at(*s, *n)) : std::string(kNotActive));
    } catch (const std::exception&) {
        // Nothing more is shown for a stage the tables cannot answer.
    }
}

}  // namespace molva::mordavex::distribution
