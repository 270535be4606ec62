/*
 * Places diagram labels through a LabelPlacer and prints them on the picture box. Scale and blank
 * width are read once, at construction, so both should be settled before then; areas to keep clear
 * must be given before the labels they should affect.
 */
#include "platform/ui/surface/diagram_labels.h"

#include <QWidget>

#include "platform/ui/surface/picture_box.h"

namespace molva::ui {

DiagramLabels::DiagramLabels(PictureBox& picture)
    : picture_(picture),
      placer_({picture.scaleLeft(), picture.scaleTop(), picture.scaleWidth(), picture.scaleHeight()},
              picture.TextWidth(" ")) {}

void DiagramLabels::keepClear(const QWidget& control) {
    const draw::ControlBounds b = draw::boundsInContainer(&control);
    placer_.keepClear({b.left, b.top, b.width, b.height});
}

double DiagramLabels::lineHeight() const { return picture_.TextHeight(); }

// The part of a printed text a reader sees: its blanks before and after take no room.
draw::LabelArea DiagramLabels::visible(double x, double y, std::string_view text) const {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {x, y, 0, 0};
    const auto last = text.find_last_not_of(' ');
    // For "  12 " the area starts two blanks right of x and is as wide as "12".
    return {x + picture_.TextWidth(text.substr(0, first)), y, picture_.TextWidth(text.substr(first, last - first + 1)),
            picture_.TextHeight(text)};
}

DiagramLabels::Place DiagramLabels::place(double x, double y, std::string_view text, const draw::LabelRoom& room) {
    // Exact match on text and position; `room` is not compared, so a repeat keeps its first place.
    for (const Printed& p : printed_)
        if (p.text == text && p.x == x && p.y == y) return p.at;
    const draw::LabelArea wanted = visible(x, y, text);
    if (wanted.width <= 0) return {x, y, true};  // blanks only: nothing to see
    const draw::LabelPlacer::Placement got = placer_.place(wanted, room);
    // Applies the visible part's move to the whole text: x 10, wanted 12, got 15 gives 13.
    const Place at{x + (got.area.left - wanted.left), y + (got.area.top - wanted.top), got.free};
    printed_.push_back({std::string(text), x, y, at});
    return at;
}

DiagramLabels::Place DiagramLabels::print(double x, double y, std::string_view text, const draw::LabelRoom& room) {
    const Place at = place(x, y, text, room);
    picture_.setCurrentX(at.x);
    picture_.setCurrentY(at.y);
    picture_.Print(text);
    return at;
}

}  // namespace molva::ui
