#include "mordavex/distribution_diagrams/stage_history_diagram.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "mordavex/distribution_diagrams/stage_results.h"
#include "platform/text/numbers.h"
#include "platform/ui/surface/diagram_labels.h"

namespace molva::mordavex::distribution {

namespace {

constexpr double kAxisX = 600;

// Draws the figures where the diagram puts them and prints its texts through the labels, which
// keep them apart.
class Plotter {
public:
    Plotter(ui::PictureBox& p, const DiagramShape& s, ui::DiagramLabels& labels) : p_(p), s_(s), labels_(labels) {}

    void line(double x1, double y1, double x2, double y2) { p_.Line(c(x1), c(y1), c(x2), c(y2)); }
    void text(double x, double y, const std::string& t, const ui::draw::LabelRoom& room = {}) {
        labels_.print(c(x), c(y), t, room);
    }
    void number(double x, double y, double v, const ui::draw::LabelRoom& room = {}) { text(x, y, numberText(v), room); }
    double c(double v) const {
        if (!s_.singlePrecision) return v;
        // Narrowed through memory: GCC 12 at -O2 was seen to drop a plain float round trip
        // here (some texts came out in double precision while their lines did not).
        volatile float narrowed = static_cast<float>(v);
        return narrowed;
    }

private:
    std::string numberText(double v) const { return text::numberText(v) + (s_.trailingBlank ? " " : ""); }
    ui::PictureBox& p_;
    const DiagramShape& s_;
    ui::DiagramLabels& labels_;
};

}  // namespace

void drawStageHistory(ui::PictureBox& picture, const DiagramShape& shape, std::span<const double> values,
                      const QWidget* caption) {
    if (values.size() < 2) throw std::invalid_argument("a stage history needs at least one stage");
    const int n = static_cast<int>(values.size()) - 1;
    auto active = [&](int i) { return values[static_cast<std::size_t>(i)] != kInactive; };
    auto value = [&](int i) { return values[static_cast<std::size_t>(i)]; };

    double largest = 0, smallest = 0;
    for (int i = 1; i <= n; ++i) {
        if (!active(i)) continue;
        if (value(i) > largest) largest = value(i);
        if (value(i) < smallest) smallest = value(i);
    }
    const double top = shape.top;
    const double ys = shape.height / (largest - smallest + 0.000001);
    const double xs = shape.width / n;
    const double y0 = top + ys * largest;
    const double bottom = top + ys * (largest - smallest);
    auto x = [&](int i) { return kAxisX + i * xs; };
    // Both forms are the same level; each window family computes it its own way.
    auto y = [&](double v) { return shape.singlePrecision ? top + ys * (largest - v) : y0 - ys * v; };

    ui::DiagramLabels labels(picture);
    if (caption) labels.keepClear(*caption);
    Plotter plot(picture, shape, labels);
    const double lineHeight = labels.lineHeight();
    constexpr double kAny = ui::draw::LabelRoom::kAny;
    // A text that has to move stays nearer its own tick or bar than any other: a range end
    // nearer its end of the axis, "0" nearer the zero line, a value's corner within half a
    // stage of its bar and on its bar's side of the zero line. A stage number may only go down
    // into a second row.
    const double halfRange = (bottom - top) / 2;
    const double halfStage = std::max(0.0, xs / 2 - 1);

    picture.setForeColor(kFrameColour);
    picture.setDrawWidth(2);
    plot.line(kAxisX, top - 100, kAxisX, top + shape.height + 100);
    plot.text(500, y0, "0", {kAny, kAny, (y0 - top) / 2, (bottom - y0) / 2});
    plot.line(kAxisX, top, 550, top);
    plot.number(50, top, largest, {kAny, kAny, kAny, halfRange});
    plot.line(kAxisX, bottom, 550, bottom);
    plot.number(50, bottom, smallest, {kAny, kAny, halfRange, kAny});
    plot.line(kAxisX, y0, kAxisX + n * xs, y0);
    plot.text(kAxisX + n * xs + 50, y0 - 200, "工况");
    for (int i = 1; i <= n; ++i) {
        plot.line(x(i), y0, x(i), y0 - 50);
        plot.number(x(i), y0, i, {0, 0, 0, lineHeight});
    }

    picture.setForeColor(kBarColour);
    for (int i = 1; i <= n; ++i) {
        if (!active(i)) continue;
        const double v = value(i);
        plot.line(x(i), y0, x(i), y(v));
        picture.setForeColor(kValueColour);
        const double tip = plot.c(y(v)), zero = plot.c(y0);
        ui::draw::LabelRoom room{halfStage, halfStage, kAny, kAny};
        if (v > 0) room.down = std::max(0.0, zero - (tip + lineHeight));
        if (v < 0) room.up = std::max(0.0, tip - zero);
        plot.number(x(i), y(v), v, room);
        picture.setForeColor(kBarColour);
        if (active(i - 1)) {
            picture.setDrawWidth(1);
            plot.line(x(i - 1), y(value(i - 1)), x(i), y(v));
            picture.setDrawWidth(2);
        }
    }
}

}  // namespace molva::mordavex::distribution
