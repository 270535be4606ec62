#pragma once
// Places the printed labels of a diagram (values beside their points, numbers along an axis) so
// that none covers another or runs out of the picture: a label stands where its figure puts it
// when that is free; otherwise it is pulled inside the picture and takes the free place nearest
// to that, within the room its figure gives it (so that it stays nearer its own bar or tick than
// any other, on its side of an axis); with no free place there it stands where its figure puts
// it. No label is ever left out. Plain geometry in picture units (twips, y down); the caller
// measures and prints.
#include <limits>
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

// How far a label may move each way from where its figure puts it (pulled inside the picture),
// in picture units; unbounded unless told.
struct LabelRoom {
    static constexpr double kAny = std::numeric_limits<double>::infinity();
    double left = kAny, right = kAny, up = kAny, down = kAny;

    static constexpr LabelRoom none() { return {0, 0, 0, 0}; }
};

class LabelPlacer {
public:
    // `spacing`: the room kept between two labels side by side (a blank), so that two numbers
    // never read as one.
    explicit LabelPlacer(const LabelArea& picture, double spacing = 0) : picture_(picture), spacing_(spacing) {}

    // Something the labels keep clear of (a caption standing on the picture); labels may come
    // up to it.
    void keepClear(const LabelArea& area) { obstacles_.push_back(area); }

    struct Placement {
        LabelArea area;
        bool free = true;  // false: no free place in its room; it stands where it was wanted
    };
    // The place of a label whose figure puts it at `wanted`, which it then holds: `wanted` when
    // that is free; else the free place nearest to it (least distance moved, a move up or down
    // before one along the line at equal distance, up before down) within `room`, the room
    // widened by what pulls the label inside the picture; else `wanted`.
    Placement place(const LabelArea& wanted, const LabelRoom& room = {});

    // Marks an area as taken without searching (a label printed where it must stand).
    void take(const LabelArea& area) { taken_.push_back(area); }

    const LabelArea& picture() const { return picture_; }
    const std::vector<LabelArea>& taken() const { return taken_; }

private:
    bool free(const LabelArea& a) const;
    double tolerance() const;
    LabelArea picture_;
    double spacing_;
    std::vector<LabelArea> obstacles_;
    std::vector<LabelArea> taken_;
};

}  // namespace molva::ui::draw
