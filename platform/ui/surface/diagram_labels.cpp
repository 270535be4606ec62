#include "platform/ui/surface/diagram_labels.h"

#include <QWidget>

#include "platform/ui/surface/picture_box.h"

namespace molva::ui {

namespace {

// Runs `fn` with the picture's font made narrower, and restores it.
template <class Fn>
auto inNarrowerFace(PictureBox& picture, Fn&& fn) {
    const draw::FontSpec face = picture.fontSpec();
    draw::FontSpec narrow = face;
    narrow.name = DiagramLabels::kNarrowerFace;
    picture.setFontSpec(narrow);
    struct Restore {
        PictureBox& p;
        draw::FontSpec f;
        ~Restore() { p.setFontSpec(f); }
    } restore{picture, face};
    return fn();
}

}  // namespace

DiagramLabels::DiagramLabels(PictureBox& picture)
    : picture_(picture),
      placer_({picture.scaleLeft(), picture.scaleTop(), picture.scaleWidth(), picture.scaleHeight()},
              picture.TextWidth(" ")) {}

void DiagramLabels::keepClear(const QWidget& control) {
    const draw::ControlBounds b = draw::boundsInContainer(&control);
    placer_.keepClear({b.left, b.top, b.width, b.height});
}

// The part of a printed text a reader sees: its blanks before and after take no room.
draw::LabelArea DiagramLabels::visible(double x, double y, std::string_view text) const {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {x, y, 0, 0};
    const auto last = text.find_last_not_of(' ');
    return {x + picture_.TextWidth(text.substr(0, first)), y, picture_.TextWidth(text.substr(first, last - first + 1)),
            picture_.TextHeight(text)};
}

std::optional<DiagramLabels::Place> DiagramLabels::place(double x, double y, std::string_view text,
                                                         draw::LabelMoves moves) {
    for (const Printed& p : printed_)
        if (p.text == text && p.x == x && p.y == y) return p.at;
    const auto placed = [&](const draw::LabelArea& wanted, const std::optional<draw::LabelArea>& got, bool narrow)
        -> std::optional<Place> {
        if (!got) return std::nullopt;
        const Place at{x + (got->left - wanted.left), y + (got->top - wanted.top), narrow};
        printed_.push_back({std::string(text), x, y, at});
        return at;
    };
    const draw::LabelArea wanted = visible(x, y, text);
    if (wanted.width <= 0) return Place{x, y, false};  // blanks only: nothing to see
    if (auto at = placed(wanted, placer_.place(wanted, moves, kNear), false)) return at;
    const draw::LabelArea narrow = inNarrowerFace(picture_, [&] { return visible(x, y, text); });
    if (auto at = placed(narrow, placer_.place(narrow, moves, kNear), true)) return at;
    if (moves == draw::LabelMoves::InPlace) return std::nullopt;
    return placed(wanted, placer_.place(wanted, moves), false);
}

bool DiagramLabels::print(double x, double y, std::string_view text, draw::LabelMoves moves) {
    const std::optional<Place> at = place(x, y, text, moves);
    if (!at) return false;
    const auto out = [&] {
        picture_.setCurrentX(at->x);
        picture_.setCurrentY(at->y);
        picture_.Print(text);
    };
    if (at->narrow) inNarrowerFace(picture_, [&] { out(); return 0; });
    else out();
    return true;
}

}  // namespace molva::ui
