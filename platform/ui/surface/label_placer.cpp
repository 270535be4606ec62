#include "platform/ui/surface/label_placer.h"

#include <algorithm>
#include <cmath>

namespace molva::ui::draw {

bool LabelPlacer::free(const LabelArea& a) const {
    if (!a.inside(picture_)) return false;
    if (std::any_of(obstacles_.begin(), obstacles_.end(), [&](const LabelArea& o) { return o.overlaps(a); })) return false;
    const LabelArea spaced{a.left - spacing_, a.top, a.width + 2 * spacing_, a.height};
    return std::none_of(taken_.begin(), taken_.end(), [&](const LabelArea& t) { return t.overlaps(spaced); });
}

std::optional<LabelArea> LabelPlacer::place(const LabelArea& wanted, LabelMoves moves, int reach) {
    if (free(wanted)) {
        taken_.push_back(wanted);
        return wanted;
    }
    // Pulled inside the picture, as far as it fits.
    const auto inside = [&](LabelArea a) {
        a.left = std::clamp(a.left, picture_.left, std::max(picture_.left, picture_.right() - a.width));
        a.top = std::clamp(a.top, picture_.top, std::max(picture_.top, picture_.bottom() - a.height));
        return a;
    };
    const double step = wanted.height > 0 ? wanted.height : 1;
    const int rows = moves == LabelMoves::InPlace ? 0
                     : reach > 0                  ? reach
                                                  : static_cast<int>(std::ceil(picture_.height / step)) + 1;
    const double lefts[] = {wanted.left, wanted.left - wanted.width, wanted.left - wanted.width / 2};
    for (int k = 0; k <= rows; ++k) {
        // Row k: above first, then below; a number under an axis only goes down.
        const double offsets[] = {-k * step, k * step};
        for (double dy : offsets) {
            if (k == 0 && dy > 0) continue;
            if (moves == LabelMoves::DownOnly && dy < 0) continue;
            for (double left : lefts) {
                if (k == 0 && left != lefts[0]) break;  // along its own line it only comes inside
                const LabelArea a = inside({left, wanted.top + dy, wanted.width, wanted.height});
                if (free(a)) {
                    taken_.push_back(a);
                    return a;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace molva::ui::draw
