#pragma once
// Places the printed labels of a diagram (values beside their points, numbers along an axis) so
// that none covers another or runs out of the picture: a label stands where its figure puts it
// when that place is free; otherwise it moves to the nearest free place around its point, inside
// the picture, alternately above and below it, and, when nothing near is free, in a narrower face.
// Plain geometry in picture units (twips, y down); the caller measures and prints.
#include <optional>
#include <vector>

namespace molva::ui::draw {

struct LabelArea {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    // Areas that only touch do not overlap.
    bool overlaps(const LabelArea& o) const {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }
    bool inside(const LabelArea& o) const {
        return left >= o.left && top >= o.top && right() <= o.right() && bottom() <= o.bottom();
    }
    bool operator==(const LabelArea&) const = default;
};

// Which ways a label may move from its place.
enum class LabelMoves {
    AnyWay,    // a value at its point: above and below, and along the line
    DownOnly,  // a number under an axis: further down only
    InPlace,   // only into the picture, if it runs out of it
};

class LabelPlacer {
public:
    // `spacing`: the room kept between two labels side by side (a blank), so that two numbers
    // never read as one.
    explicit LabelPlacer(const LabelArea& picture, double spacing = 0) : picture_(picture), spacing_(spacing) {}

    // Something the labels keep clear of (a control standing on the picture, a line through
    // the figure); labels may come up to it.
    void keepClear(const LabelArea& area) { obstacles_.push_back(area); }

    // The free area nearest to `wanted` (the label where its figure puts it) that the label may
    // take, which it then holds; nullopt when there is none. Tries `wanted` itself, pulled inside
    // the picture, then places one, two, ... label heights above and below it (below only for
    // DownOnly), each with the label starting at, ending at and centred on the wanted left edge,
    // pulled inside the picture; no further than `reach` label heights from its point (the whole
    // picture when 0).
    std::optional<LabelArea> place(const LabelArea& wanted, LabelMoves moves = LabelMoves::AnyWay, int reach = 0);

    // Marks an area as taken without searching (a label printed where it must stand).
    void take(const LabelArea& area) { taken_.push_back(area); }

    const LabelArea& picture() const { return picture_; }
    const std::vector<LabelArea>& taken() const { return taken_; }

private:
    bool free(const LabelArea& a) const;
    LabelArea picture_;
    double spacing_;
    std::vector<LabelArea> obstacles_;
    std::vector<LabelArea> taken_;
};

}  // namespace molva::ui::draw
