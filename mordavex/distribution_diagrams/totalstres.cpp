/*
 * Presents the four flange stresses of one element, as diagrams over the stages and as values at
 * one stage. onLoad moves the results into results_ once, and the two handlers query its tables 0
 * to 3 by element and stage. Combo1 drives DrawElementDiagrams and Combo2 drives
 * ShowStageStresses; the former also triggers the latter by emptying Combo2. Both handlers can run
 * nested in themselves, because filling an empty combo with 1 fires its change event; the outer
 * call then returns and leaves the work to the inner one.
 */
#include "mordavex/distribution_diagrams/totalstres.h"

#include "mordavex/distribution_diagrams/item_labels.h"
#include "mordavex/distribution_diagrams/window_parts.h"

namespace molva::mordavex::distribution {

totalstres::totalstres()
    : ui::Form("totalstres"),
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
      Label6(this, "查询单元"),
      Combo1(this),
      Label7(this, "查询工况"),
      Combo2(this),
      Label8(this, "STRIT."),
      Text6(this),
      Label9(this, "STRIB."),
      Text7(this),
      Label10(this, "STRJT."),
      Text8(this),
      Label11(this, "STRJB."),
      Text9(this),
      Picture1(this, new ui::PictureBox),
      Picture2(this, new ui::PictureBox),
      Picture3(this, new ui::PictureBox),
      Picture4(this, new ui::PictureBox),
      Label12(Picture1, "STRIT(I端上翼应力)"),
      Label13(Picture2, "STRIB(I端下翼应力)"),
      Label14(Picture3, "STRJT(J端上翼应力)"),
      Label15(Picture4, "STRJB(J端下翼应力)") {
    setUpWindow(*this, "应力分布图", 11520, 8115);
    placeLabel(Label1, 60, 120, 915, 255);
    placeBox(Text1, 1040, 120, 3135, 270);
    placeLabel(Label2, 4260, 120, 855, 255);
    placeBox(Text2, 5160, 120, 855, 270);
    placeLabel(Label3, 6100, 120, 855, 255);
    placeBox(Text3, 6990, 120, 855, 270);
    placeLabel(Label4, 7940, 120, 855, 255);
    placeBox(Text4, 8840, 120, 855, 270);
    placeLabel(Label5, 9780, 120, 855, 255);
    placeBox(Text5, 10680, 120, 795, 270);
    placeLabel(Label6, 60, 480, 915, 255, true);
    placeCombo(Combo1, 1040, 460, 1410, 300, "选择单元");
    placeLabel(Label7, 2520, 480, 855, 255, true);
    placeCombo(Combo2, 3440, 460, 735, 300, "选择工况");

    // The box starts 660 right of its caption, so one left edge is enough, but the width is
    // listed: the last box gets 1035 to end at 9780 + 660 + 1035 = 11475, level with the
    // right-hand panels (5820 + 5655).
    struct Reading {
        ui::Label& label;
        ui::TextBox& box;
        double left, boxWidth;
        const char* tip;
    };
    const Reading readings[] = {
        {Label8, Text6, 4260, 1095, "小节点号端上翼应力"},
        {Label9, Text7, 6100, 1095, "小节点号端下翼应力"},
        {Label10, Text8, 7940, 1095, "大节点号端上翼应力"},
        {Label11, Text9, 9780, 1035, "大节点号端下翼应力"},
    };
    for (const Reading& r : readings) {
        placeLabel(r.label, r.left, 480, 615, 255, true);
        placeBox(r.box, r.left + 660, 480, r.boxWidth, 270);
        r.label.setToolTip(r.tip);
        r.box.setToolTip(r.tip);
    }

    panels_.add(1, Picture1, 60, 840, 5655, 3615, Label12, 840, 0x404000);
    panels_.add(2, Picture2, 60, 4440, 5655, 3615, Label13, 840, 0x404000);
    panels_.add(3, Picture3, 5820, 840, 5655, 3615, Label14, 840, 0x404000);
    panels_.add(4, Picture4, 5820, 4440, 5655, 3615, Label15, 840, 0x404000);

    Combo1.onChange = [this] { DrawElementDiagrams(false); };
    Combo1.onClick = [this] { DrawElementDiagrams(true); };
    Combo2.onChange = [this] { ShowStageStresses(false); };
    Combo2.onClick = [this] { ShowStageStresses(true); };
}

totalstres::~totalstres() = default;

ui::PictureBox& totalstres::picture(int n) const { return panels_.picture(n); }

// Index c here must match table c, because ShowStageStresses pairs them: c = 2 puts STRJT into
// Text8.
std::array<ui::TextBox*, 4> totalstres::valueBoxes() { return {&Text6, &Text7, &Text8, &Text9}; }

void totalstres::onLoad() {
    loadResults(*this, Component::FlangeStresses, [this](StageResults&& r) {
        results_ = std::move(r);
        Text1.setText(results_.head.projectName);
        Text2.setText(countText(results_.head.nodeCount));
        Text3.setText(countText(results_.head.elementCount));
        // Elements count from 1 and keys from 0, so element 1 reads elementKeys[0]. The vector
        // must hold elementCount keys, as [] does not check the index.
        for (int n = 1; n <= results_.head.elementCount; ++n)
            if (auto label = elementLabel(n, results_.head.elementKeys[static_cast<std::size_t>(n - 1)]))
                Combo1.addItem(*label);
        Text4.setText(countText(results_.head.supportCount));
        Text5.setText(countText(results_.stageCount));
        for (int i = 1; i <= results_.stageCount; ++i) Combo2.addItem(countText(i));
    });
}

void totalstres::onActivate() { Combo1.setFocus(); }

void totalstres::DrawElementDiagrams(bool picked) {
    try {
        panels_.clear();
        // Emptying the stage list is a change of it: with an element named, its query puts
        // stage 1 back; the value boxes are emptied after it.
        Combo2.setText("");
        for (ui::TextBox* box : valueBoxes()) box->setText("");
        if (Combo1.text().empty()) {
            Combo1.setText("1");  // runs this handler for element 1, which draws it
            return;
        }
        // A typed text is a number; a picked entry is a label naming its element.
        const auto e = picked ? elementNumberOf(Combo1.text()) : wholeNumber(Combo1.text());
        const auto& strit = results_.tables.at(0);
        // An unreadable element number, one outside the table or a run without stages ends here,
        // after the clearing, so no earlier diagram remains.
        if (!e || !strit.contains(0, *e) || results_.stageCount < 1) return;
        std::vector<std::vector<double>> histories;
        for (std::size_t c = 0; c < 4; ++c) histories.push_back(results_.tables.at(c).column(*e));
        panels_.draw(histories);
    } catch (const std::exception&) {
        // A drawing that fails stops where it is; the window stays usable.
    }
}

void totalstres::ShowStageStresses(bool picked) {
    try {
        if (!picked)
            for (ui::TextBox* box : valueBoxes()) box->setText("");
        // When DrawElementDiagrams empties Combo2 while Combo1 is empty, the query this fires ends
        // here and Combo2 stays empty.
        if (Combo1.text().empty()) return;
        const auto n = elementNumberOf(Combo1.text());
        if (!n) return;
        // The inner call runs with picked false, so it blanks the boxes before filling them; if
        // the results have no stages, stage 1 fails the range test and they stay blank.
        if (Combo2.text().empty()) {
            Combo2.setText("1");  // runs this handler for stage 1, which shows it
            return;
        }
        const auto s = wholeNumber(Combo2.text());
        const auto& strit = results_.tables.at(0);
        if (!s || !strit.contains(*s, *n)) return;
        // Only STRIT tells whether the element takes part in the stage.
        const bool active = strit.at(*s, *n) != kInactive;
        const auto boxes = valueBoxes();
        // Boxes are written one at a time, so if a lookup throws, those already written keep their
        // new text.
        for (std::size_t c = 0; c < 4; ++c)
            boxes[c]->setText(active ? valueText(results_.tables.at(c).at(*s, *n)) : std::string(kNotActive));
    } catch (const std::exception&) {
        // Nothing more is shown for a stage the tables cannot answer.
    }
}

}  // namespace molva::mordavex::distribution
