#include "platform/ui/surface/label_placer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace molva::ui::draw {

namespace {

// The area shrunk by e each way: places computed to touch another area may come out a rounding
// error over it.
LabelArea shrunk(const LabelArea& a, double e) {
    return {a.left + e, a.top + e, std::max(0.0, a.width - 2 * e), std::max(0.0, a.height - 2 * e)};
}

LabelArea grown(const LabelArea& a, double dx, double dy) {
    return {a.left - dx, a.top - dy, a.width + 2 * dx, a.height + 2 * dy};
}

// How far the label must move along one axis to lie inside [low, high] (towards low when it
// does not fit).
double pullInside(double from, double to, double low, double high) {
    if (from < low) return low - from;
    if (to > high) return std::max(low - from, high - to);
    return 0;
}

void sortUnique(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

double LabelPlacer::tolerance() const { return 1e-9 * (std::abs(picture_.width) + std::abs(picture_.height) + 1); }

bool LabelPlacer::free(const LabelArea& a) const {
    const LabelArea in = shrunk(a, tolerance());
    if (!in.inside(picture_)) return false;
    if (std::any_of(obstacles_.begin(), obstacles_.end(), [&](const LabelArea& o) { return o.overlaps(in); })) return false;
    const LabelArea spaced = grown(in, spacing_, 0);
    return std::none_of(taken_.begin(), taken_.end(), [&](const LabelArea& t) { return t.overlaps(spaced); });
}

LabelPlacer::Placement LabelPlacer::place(const LabelArea& wanted, const LabelRoom& room) {
    const auto hold = [&](const LabelArea& a, bool isFree) {
        taken_.push_back(a);
        return Placement{a, isFree};
    };
    if (free(wanted)) return hold(wanted, true);

    // The moves allowed: the room, widened by what pulls the label inside the picture.
    const double pullX = pullInside(wanted.left, wanted.right(), picture_.left, picture_.right());
    const double pullY = pullInside(wanted.top, wanted.bottom(), picture_.top, picture_.bottom());
    const double minDx = std::min(0.0, pullX) - room.left, maxDx = std::max(0.0, pullX) + room.right;
    const double minDy = std::min(0.0, pullY) - room.up, maxDy = std::max(0.0, pullY) + room.down;

    // The nearest free place has each edge where it was, at an end of its room or against the
    // picture's edge or another area: moving less along either axis would stay free.
    std::vector<double> dxs{0, pullX, minDx, maxDx, picture_.left - wanted.left, picture_.right() - wanted.right()};
    std::vector<double> dys{0, pullY, minDy, maxDy, picture_.top - wanted.top, picture_.bottom() - wanted.bottom()};
    // Only areas within the label's reach can stop it.
    const double reachLeft = std::max(picture_.left, wanted.left + minDx - spacing_);
    const double reachTop = std::max(picture_.top, wanted.top + minDy);
    const double reachRight = std::min(picture_.right(), wanted.right() + maxDx + spacing_);
    const double reachBottom = std::min(picture_.bottom(), wanted.bottom() + maxDy);
    const LabelArea reachable{reachLeft, reachTop, std::max(0.0, reachRight - reachLeft),
                              std::max(0.0, reachBottom - reachTop)};
    const auto edgesOf = [&](const LabelArea& b, double gap) {
        if (!b.overlaps(reachable)) return;
        dxs.push_back(b.right() + gap - wanted.left);
        dxs.push_back(b.left - gap - wanted.right());
        dys.push_back(b.bottom() - wanted.top);
        dys.push_back(b.top - wanted.bottom());
    };
    for (const LabelArea& o : obstacles_) edgesOf(o, 0);
    for (const LabelArea& t : taken_) edgesOf(t, spacing_);
    // A move computed to end at a room's end may come out a rounding error beyond it.
    const double e = tolerance();
    const auto within = [e](std::vector<double>& v, double low, double high) {
        std::erase_if(v, [&](double d) { return !std::isfinite(d) || d < low - e || d > high + e; });
        for (double& d : v) d = std::clamp(d, low, high);
        sortUnique(v);
    };
    within(dxs, minDx, maxDx);
    within(dys, minDy, maxDy);

    struct Move {
        double dx, dy;
        auto key() const { return std::make_tuple(dx * dx + dy * dy, std::abs(dx), dy, dx); }
    };
    std::vector<Move> moves;
    moves.reserve(dxs.size() * dys.size());
    for (double dx : dxs)
        for (double dy : dys) moves.push_back({dx, dy});
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.key() < b.key(); });
    for (const Move& m : moves) {
        const LabelArea a{wanted.left + m.dx, wanted.top + m.dy, wanted.width, wanted.height};
        if (free(a)) return hold(a, true);
    }
    return hold(wanted, false);
}

}  // namespace molva::ui::draw
