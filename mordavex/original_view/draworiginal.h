#pragma once
// The original-structure window "绘原结构图形": reads a structure data file from its head to the
// correction flags and draws the structure as it was entered, with zoom, scrolling, node hover,
// node/element/section/material queries and bitmap saving. All its work starts in the layout,
// which runs on every resize and ends with the zoom redraw at factor 1.0.
#include <memory>
#include <string>

#include "common/plot_transform/plot_transform.h"
#include "mordavex/original_view/view_data.h"
#include "platform/ui/buttons.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/surface/picture_controls.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex {

class draworiginal final : public ui::Form {
public:
    draworiginal();
    ~draworiginal() override;

    // Row 1
    ui::Label Label1, Label2, Label4, Label7, Label8, Label9, Label10;
    ui::TextBox Text1, Text2, Text4;
    ui::CommandButton Command2;  // "保存图片"
    // Row 2
    ui::Label Label6, Label14, Label3, Label5;
    ui::ComboBox Combo1;  // zoom list
    ui::TextBox Text8, Text3, Text5;
    ui::ComboBox Combo2;  // node list
    ui::TextBox Text6, Text7;
    ui::CommandButton Command1;  // "退出"
    // Rows 3 and 4
    ui::Label Label15, Label16, Label17, Label18, Label19, Label20, Label21, Label22, Label23, Label24, Label25,
        Label26;
    ui::ComboBox Combo3;  // element list
    ui::TextBox Text9, Text10;
    ui::ComboBox Combo4;  // section list
    ui::TextBox Text11, Text12, Text13, Text14;
    ui::ComboBox Combo5;  // material list
    ui::TextBox Text15, Text16, Text17;

private:
    ui::HostedWidget picture2Host_;
    ui::HostedWidget picture1Host_;

public:
    // The viewport and, inside it, the drawing picture.
    ui::PictureBox& Picture2;
    ui::PictureBox& Picture1;
    ui::PictureLabel& Label13;  // node hover label, on Picture1
    ui::ScrollBar HScroll1;
    ui::ScrollBar VScroll1;
    ui::Image Image1;
    ui::CommonDialog CommonDialog1;

    // The layout: places the controls, takes a new path from the hand-over file, reads and
    // draws the data file, fills lists and boxes, runs the first queries and redraws at 1.0.
    // A file that cannot be read gets its message, and the window closes.
    void Layout();
    // The zoom redraw at the zoom list's factor (section highlight while the flag is set).
    void ZoomRedraw();
    // Change handling of the zoom list.
    void ZoomTextChanged();
    // Queries.
    void NodeQueryTyped();    // change of Combo2
    void NodeQueryChosen();   // click of Combo2
    void ElementQuery();      // click of Combo3
    void SectionQuery();      // click of Combo4
    void MaterialQuery();     // click of Combo5
    // Scroll placement and hover.
    void PlaceHorizontally();
    void PlaceVertically();
    void NodeHover(double x, double y);
    // "保存图片".
    void SavePictureFile();

    const std::string& dataFilePath() const { return dataFilePath_; }
    const original::Tables& tables() const { return *tables_; }
    const molva::plot::PlotTransform& transform() const { return transform_; }
    bool sectionHighlight() const { return sectionHighlight_; }

protected:
    void onLoad() override;
    void onResize() override;

private:

    bool layoutPass();  // false when the window closed on a data error
    bool placeControls();
    void takeHandOver();
    bool readAndDraw();
    void closeOnDataError(const std::string& explanation = {});
    void drawAxesGlyph();
    void drawElement(int row, int nodeI, int nodeJ, bool passOver);
    void drawSupport(double code, bool passOver);
    void fitTransform(double maxX, double maxY);
    void zoomRedrawFailed();
    // Selects the entry of a drop-down list whose text is given, without raising its click;
    // false when no entry has that text.
    bool selectQuietly(ui::ComboBox& list, const std::string& text);
    void setTextQuietly(ui::ComboBox& list, const std::string& text);

    std::unique_ptr<original::Tables> tables_;
    std::string dataFilePath_;
    molva::plot::PlotTransform transform_;
    bool sectionHighlight_ = false;
    bool laying_ = false;       // a layout is under way
    bool relayoutPending_ = false;  // the window was resized while it ran
    bool quiet_ = false;        // list events raised by the program itself are not handled
};

}  // namespace molva::mordavex
