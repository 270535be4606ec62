/*
 * Turns typed or edited text into trapezoids, and trapezoids into section properties and picture
 * coordinates. A row checked by parseRowEntry is written by rowText in the form readTrapezoidList
 * takes back, so these must keep the same column order a, b, h, xa, xb, yh. The trapezoids then go
 * to compositeProperties for the figures and to previewFrame for the scale, and previewOutline and
 * centroidAxis need the frame that comes out. Nothing is kept between calls, and input that fails
 * a check here ends in a SectionError.
 */
#include "mordavex/section_calculator/composite_section.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "mordavex/section_calculator/section_result.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::section {

namespace {

// Nearest whole number, half to even, within 16 bits; nullopt for anything else.
std::optional<int> wholeNumber(double v) {
    try {
        return text::toInt16(v);
    } catch (const text::RangeError&) {
        return std::nullopt;
    }
}

// Items of the list: separated by commas and line ends (CR LF, CR or LF), blanks around an item
// dropped. An empty line is an empty item; a comma always opens another item.
class ListItems {
public:
    explicit ListItems(std::string_view text) : text_(text) {}

    std::optional<std::string_view> next() {
        // A list ending in a comma yields one last empty item: "1," gives "1", then an empty item,
        // then nullopt. A closing line end opens no further item.
        if (pos_ >= text_.size() && !afterComma_) return std::nullopt;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
        std::string_view item = text_.substr(start, pos_ - start);
        afterComma_ = false;
        if (pos_ < text_.size()) {
            // CR LF is passed as one separator; taken as two, it would put an empty item after
            // each line.
            const char sep = text_[pos_++];
            if (sep == ',')
                afterComma_ = true;
            else if (sep == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
                ++pos_;
        }
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        return item;
    }

    double number() {
        const auto item = next();
        if (!item) throw SectionError("the list ends before the item");
        const auto v = text::tryParseNumber(*item);
        if (!v) throw SectionError("a list item is not a number");
        return *v;
    }

private:
    // Items are views into this text, so its owner must outlive them.
    std::string_view text_;
    std::size_t pos_ = 0;
    bool afterComma_ = false;
};

void requireFinite(double v) {
    if (!std::isfinite(v)) throw SectionError("composite value not finite");
}

}  // namespace

int parseCount(std::string_view text) {
    const auto v = text::tryParseNumber(text);
    if (!v) throw SectionError("count is not a number");
    // Rounding comes before the range check: 0.5 becomes 0 and is refused, 100.5 becomes 100 and
    // is taken.
    const auto n = wholeNumber(*v);
    if (!n || *n < 1 || *n > kMaxTrapezoids) throw SectionError("count out of range");
    return *n;
}

Trapezoid parseRowEntry(const std::array<std::string, 6>& texts) {
    std::array<double, 6> v{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto x = text::tryParseNumber(texts[i]);
        if (!x) throw SectionError("measure is not a number");
        v[i] = *x;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        const bool height = i == 2;
        // Written as conditions to be met, so that a NaN, which fails every comparison, is
        // refused. Only the height must be above 0; an edge of 0 makes a triangle.
        const bool ok = (height ? v[i] > 0 : v[i] >= 0) && v[i] <= kMaxMeasure;
        if (!ok) throw SectionError("measure out of range");
    }
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

std::string rowText(int rowNumber, const Trapezoid& t) {
    std::string s = text::formatMask(rowNumber, "####");
    for (double m : {t.a, t.b, t.h, t.xa, t.xb, t.yh}) {
        // The comma goes before each measure, so the row has no trailing comma, which would open
        // an extra empty item for the reader.
        s += ',';
        s += text::formatMask(m, "#.0");
    }
    return s;
}

std::vector<ListRow> readTrapezoidList(std::string_view list) {
    ListItems items(list);
    // kListHeader holds no comma and so passes as one item; with a comma in the first line, the
    // rest of that line would be read as the count.
    if (!items.next()) throw SectionError("empty list");  // the header line
    const auto count = wholeNumber(items.number());
    if (!count || *count < 1 || *count > kMaxTrapezoids) throw SectionError("count out of range");
    std::vector<ListRow> rows;
    for (int i = 0; i < *count; ++i) {
        const auto number = wholeNumber(items.number());
        if (!number) throw SectionError("row number out of range");
        Trapezoid t;
        for (double* m : {&t.a, &t.b, &t.h, &t.xa, &t.xb, &t.yh}) *m = items.number();
        if (*number < 0 || t.a < 0 || t.b < 0 || !(t.h > 0) || t.xa < 0 || t.xb < 0 || t.yh < 0)
            throw SectionError("negative measure or height not above 0");
        // The cast loses nothing, since wholeNumber has already held the number within 16 bits.
        rows.push_back({static_cast<std::int16_t>(*number), t});
    }
    return rows;
}

CompositeProperties compositeProperties(std::span<const Trapezoid> trapezoids) {
    if (trapezoids.empty()) throw SectionError("no trapezoid");
    struct Part {
        double A, I0, y;
    };
    std::vector<Part> parts;
    for (const Trapezoid& t : trapezoids) {
        const double ab = t.a + t.b;
        // The width divides both formulas below.
        if (!(ab > 0)) throw SectionError("trapezoid without width");
        const double A = ab * t.h / 2;
        const double I0 = (t.a * t.a + 4 * t.a * t.b + t.b * t.b) * std::pow(t.h, 3) / (36 * ab);
        // The centroid's depth below the top edge, hence taken off yh + h. For a = b = 60, h = 10,
        // yh = 40: A = 600, I0 = 5000, c = 5 and y = 45.
        const double c = (t.a + 2 * t.b) * t.h / (3 * ab);
        parts.push_back({A, I0, t.yh + t.h - c});
    }
    CompositeProperties p;
    // Three passes, each needing the one before: total area, centroid, inertia about it. Areas 600
    // at y = 45 and 800 at y = 20 give A = 1400 and yo = 43000 / 1400, about 30.71.
    for (const Part& q : parts) p.A += q.A;
    for (const Part& q : parts) p.yo += q.y * q.A / p.A;
    // Each part's own inertia plus its area times its distance from the common centroid: the
    // same sum as the inertia about the X axis less yo²·A, without the cancellation of two
    // large terms when the section lies far above the axis.
    for (const Part& q : parts) p.Ixo += q.I0 + q.A * (q.y - p.yo) * (q.y - p.yo);
    // Tops are not below 0, so ymax may start there; ymin must start from a real part, or a
    // section above the axis would seem to reach down to it.
    p.ymax = 0;
    p.ymin = trapezoids.front().yh;
    for (const Trapezoid& t : trapezoids) {
        p.ymax = std::max(p.ymax, t.yh + t.h);
        p.ymin = std::min(p.ymin, t.yh);
    }
    p.yt = p.ymax - p.yo;
    p.yb = p.yo - p.ymin;
    p.Wxt = p.Ixo / p.yt;
    p.Wxb = p.Ixo / p.yb;
    p.rx = std::pow(p.Ixo / p.A, 0.5);
    // A zero divisor above gives an infinity or a NaN, which is stopped here before a result
    // leaves.
    for (double v : {p.A, p.yo, p.Ixo, p.yt, p.yb, p.Wxt, p.Wxb, p.rx}) requireFinite(v);
    if (!(p.A > 0) || !(p.Ixo > 0) || !(p.yt > 0) || !(p.yb > 0)) throw SectionError("degenerate composite section");
    return p;
}

std::string compositeResultText(const CompositeProperties& p) {
    return resultText(kCompositeResult, {p.A, p.Ixo / 10000, p.Wxt / 100, p.Wxb / 100, p.yb, p.rx});
}

PreviewFrame previewFrame(std::span<const Trapezoid> trapezoids) {
    double xmax = 0, ymax = 0;
    for (const Trapezoid& t : trapezoids) {
        xmax = std::max({xmax, t.xa + t.a, t.xb + t.b});
        ymax = std::max(ymax, t.yh + t.h);
    }
    PreviewFrame f;
    // The picture less 300 twips on each side; the smaller scale fits both directions, and 1E-10
    // keeps an extent of 0 from dividing by zero. Extents of 60 and 50 cm give 70.25 and 81.9, so
    // s = 70.25, X0 = 300 and Y0 = 4103.75.
    f.s = std::min(4215 / (xmax + 1E-10), 4095 / (ymax + 1E-10));
    f.X0 = 2407.5 - f.s * xmax / 2;
    f.Y0 = 2347.5 + f.s * ymax / 2;
    return f;
}

PreviewOutline previewOutline(const PreviewFrame& f, const Trapezoid& t) {
    PreviewOutline o;
    o.Xb1 = f.x(t.xb);
    o.Xb2 = f.x(t.xb + t.b);
    o.Xt1 = f.x(t.xa);
    o.Xt2 = f.x(t.xa + t.a);
    o.Yb = f.y(t.yh);
    o.Yt = f.y(t.yh + t.h);
    // Mean of the corners, moved left and up because the label is placed by its top-left corner.
    o.labelX = (o.Xb1 + o.Xb2 + o.Xt1 + o.Xt2) / 4 - 100;
    o.labelY = (o.Yb + o.Yt) / 2 - 100;
    return o;
}

CentroidAxis centroidAxis(const PreviewFrame& f, std::span<const Trapezoid> trapezoids, double yo) {
    // Starts from a trapezoid and not from 0, so the line begins at the section rather than at the
    // Y axis.
    double xmin = trapezoids.empty() ? 0 : std::min(trapezoids.front().xa, trapezoids.front().xb);
    double xmax = 0;
    for (const Trapezoid& t : trapezoids) {
        xmin = std::min({xmin, t.xa, t.xb});
        xmax = std::max({xmax, t.xa + t.a, t.xb + t.b});
    }
    CentroidAxis axis;
    axis.x1 = f.x(xmin) - 100;
    axis.x2 = f.x(xmax) + 100;
    axis.y = f.y(yo);
    axis.rightLabelX = f.x(xmax);
    return axis;
}

}  // namespace molva::mordavex::section
