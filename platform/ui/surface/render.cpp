#include "platform/ui/surface/render.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRect>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <optional>

namespace molva::ui::draw {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The face a drawing gets for a name the machine lacks ("宋体" above all): a Ming face with
// half-width Latin characters measures what the drawings were laid out for; sans faces next.
QString cjkDefaultFamily() {
    const QStringList preferred = {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei"),
                                   QStringLiteral("Noto Sans CJK SC"),
                                   QStringLiteral("Noto Sans SC"), QStringLiteral("WenQuanYi Zen Hei")};
    const QStringList all = QFontDatabase::families();
    for (const QString& name : preferred)
        if (all.contains(name, Qt::CaseInsensitive)) return name;
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (!chinese.isEmpty()) return chinese.front();
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QString familyFor(const std::string& name) {
    static std::map<std::string, QString> known;
    if (auto it = known.find(name); it != known.end()) return it->second;
    const QString wanted = QString::fromStdString(name);
    // Qt names a face that more than one foundry makes "Family [foundry]".
    const auto installed = [&] {
        for (const QString& f : QFontDatabase::families())
            if (f.compare(wanted, Qt::CaseInsensitive) == 0 || f.startsWith(wanted + QStringLiteral(" ["), Qt::CaseInsensitive))
                return true;
        return false;
    };
    const QString family = !wanted.isEmpty() && installed() ? wanted : cjkDefaultFamily();
    known.emplace(name, family);
    return family;
}

// Copy-mix figures go straight into the canvas; XOR figures are first drawn into a scratch
// band, so that a pixel covered twice by one figure (outline over its fill, a pie's radius over
// its arc) is XORed once with its final colour, and the same figure drawn twice restores every
// pixel exactly.
template <class Draw>
void paintFigure(Canvas& canvas, const PixelRect& bounds, DrawMode mode, Draw&& draw) {
    if (mode == DrawMode::Copy) {
        draw(canvas);
        return;
    }
    const PixelRect area = bounds.intersected(canvas.area);
    if (area.empty()) return;
    std::vector<std::uint32_t> scratchPixels(static_cast<std::size_t>(area.width() * area.height()), 0u);
    Canvas scratch{scratchPixels.data(), static_cast<std::ptrdiff_t>(area.width()), area};
    draw(scratch);
    for (std::int64_t y = area.y0; y < area.y1; ++y) {
        const std::uint32_t* src = &scratch.at(area.x0, y);
        std::uint32_t* dst = &canvas.at(area.x0, y);
        for (std::int64_t i = 0; i < area.width(); ++i)
            if (src[i] & kOpaque) dst[i] ^= (src[i] & 0x00FFFFFFu);
    }
}

void drawPicture(Canvas& canvas, const PictureRec& p) {
    const PixelRect area = p.dest.intersected(canvas.area);
    if (area.empty() || p.image.isNull()) return;
    const std::int64_t sw = p.image.width(), sh = p.image.height();
    const std::int64_t dw = p.dest.width(), dh = p.dest.height();
    for (std::int64_t y = area.y0; y < area.y1; ++y) {
        const std::int64_t sy = (y - p.dest.y0) * sh / dh;
        const auto* src = reinterpret_cast<const std::uint32_t*>(p.image.constScanLine(static_cast<int>(sy)));
        std::uint32_t* dst = &canvas.at(area.x0, y);
        for (std::int64_t x = area.x0; x < area.x1; ++x) {
            const std::int64_t sx = (x - p.dest.x0) * sw / dw;
            *dst++ = kOpaque | (src[sx] & 0x00FFFFFFu);
        }
    }
}

// A painter over the canvas pixels, opened at the first text of a run.
class TextPainter {
public:
    explicit TextPainter(Canvas& canvas) : canvas_(canvas) {}
    ~TextPainter() {
        if (painter_) painter_->end();
    }
    // The text, and its halo under it, within `clip` (pixels of the canvas).
    void draw(const TextRec& t, const PixelRect& clip) {
        if (t.halo) fillRect(canvas_, t.haloArea.intersected(clip), kOpaque | t.haloRgb);
        if (!painter_) {
            image_ = QImage(reinterpret_cast<uchar*>(canvas_.pixels), static_cast<int>(canvas_.area.width()),
                            static_cast<int>(canvas_.area.height()),
                            static_cast<qsizetype>(canvas_.stride * 4), QImage::Format_RGB32);
            painter_.emplace(&image_);
            painter_->setRenderHint(QPainter::Antialiasing, false);
            painter_->setRenderHint(QPainter::TextAntialiasing, false);
            painter_->translate(static_cast<double>(-canvas_.area.x0), static_cast<double>(-canvas_.area.y0));
        }
        if (clip.contains(canvas_.area)) {
            painter_->setClipping(false);
        } else {
            const PixelRect c = clip.intersected(canvas_.area);
            painter_->setClipRect(QRect(static_cast<int>(c.x0), static_cast<int>(c.y0), static_cast<int>(c.width()),
                                        static_cast<int>(c.height())));
        }
        painter_->setFont(t.qfont);
        painter_->setPen(QColor::fromRgb(t.rgb));
        painter_->drawStaticText(QPointF(static_cast<double>(t.at.x), static_cast<double>(t.at.y)), *t.layout);
    }

private:
    Canvas& canvas_;
    QImage image_;
    std::optional<QPainter> painter_;
};

}  // namespace

TextMetrics textMetrics(const FontSpec& spec, const QFont& font, std::string_view utf8) {
    static std::unordered_map<std::string, TextMetrics> known;
    std::string key = spec.name;
    key += '\0';
    key += std::to_string(spec.size);
    key += spec.bold ? 'b' : '-';
    key += spec.italic ? 'i' : '-';
    key += std::to_string(font.pixelSize());  // the same face scaled for a denser screen
    key += '\0';
    key += utf8;
    if (auto it = known.find(key); it != known.end()) return it->second;
    if (known.size() > 50000) known.clear();  // bounded: labels of one picture fit many times over

    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFontMetrics fm(font);
    TextMetrics m;
    auto layout = std::make_shared<QStaticText>(text);
    layout->setTextFormat(Qt::PlainText);
    layout->setPerformanceHint(QStaticText::AggressiveCaching);
    layout->prepare(QTransform(), font);
    m.layout = std::move(layout);
    m.advance = fm.horizontalAdvance(text);
    m.height = fm.height();
    m.ink = text.isEmpty() ? QRect() : fm.boundingRect(text);
    return known.emplace(std::move(key), std::move(m)).first->second;
}

QRect textInk(const FontSpec& spec, const QFont& font, std::string_view utf8) {
    static std::unordered_map<std::string, QRect> known;
    std::string key = spec.name;
    key += '\0';
    key += std::to_string(font.pixelSize());
    key += spec.bold ? 'b' : '-';
    key += spec.italic ? 'i' : '-';
    key += '\0';
    key += utf8;
    if (auto it = known.find(key); it != known.end()) return it->second;
    if (known.size() > 50000) known.clear();

    // Drawn as the renderer draws it, with room round it for overhangs, and looked at.
    const TextMetrics m = textMetrics(spec, font, utf8);
    const int margin = std::max(4, m.height);
    QImage image(std::max(1, m.advance) + 2 * margin, m.height + 2 * margin, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawStaticText(QPointF(margin, margin), *m.layout);
    }
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0x00FFFFFFu) == 0x00FFFFFFu) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    const QRect ink = x1 < 0 ? QRect() : QRect(QPoint(x0 - margin, y0 - margin), QPoint(x1 - margin, y1 - margin));
    return known.emplace(std::move(key), ink).first->second;
}

QFont resolveFont(const FontSpec& spec) {
    QFont f(familyFor(spec.name));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.size * 96.0 / 72.0))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    // Fixed, not the desktop's: Qt drops hinting in a process whose screen is scaled, which
    // would move glyphs and advances, so a picture's text (and the bitmap saved from it) would
    // depend on the screen the program was started on.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

PixelRect recordBounds(const Primitive& p) {
    return std::visit(
        Overloaded{
            [](const LineRec& r) { return lineBounds(r.from, r.to, r.pen.width); },
            [](const BoxRec& r) {
                return boxOuter(r.from, r.to, r.pen.width).united(lineBounds(r.from, r.to, 1));
            },
            [](const CircleRec& r) { return ellipseBounds(r.shape, r.pen.width); },
            [](const PSetRec& r) { return lineBounds(r.at, r.at, r.pen.width); },
            [](const TextRec& r) {
                const TextMetrics m = textMetrics(r.font, r.qfont, r.text);
                const std::int64_t width = std::max<std::int64_t>(m.advance, m.ink.right() + 1);
                const std::int64_t margin = m.height;  // overhangs of italics and fallback glyphs
                const PixelRect around{r.at.x + std::min(0, m.ink.left()) - margin, r.at.y - margin,
                                       r.at.x + width + margin, r.at.y + m.height + margin};
                return r.halo ? around.united(r.haloArea) : around;
            },
            [](const PictureRec& r) { return r.dest; },
        },
        p);
}

namespace {

// The device point for a figure's picture pixel `p` drawn with a pen of `width` pixels, when the
// device pen is `deviceWidth` wide: the rasteriser takes an even width half a pixel up and
// left of its point, so the centre line is mapped through the pixels' edges and back.
PixelPoint scaledPoint(PixelPoint p, int width, int deviceWidth, double ratio) {
    auto axis = [&](std::int64_t v) {
        const double edge = static_cast<double>(v) + (width % 2 == 0 ? 0.0 : 0.5);
        const double centre = edge * ratio - 0.5;
        return static_cast<std::int64_t>(std::floor(centre + (deviceWidth % 2 == 0 ? 1.0 : 0.5)));
    };
    return {axis(p.x), axis(p.y)};
}

std::int64_t scaledEdge(std::int64_t v, double ratio) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(v) * ratio + 0.5));
}

Pen scaledPen(const Pen& pen, double ratio) {
    Pen out = pen;
    out.width = std::max(1, static_cast<int>(std::lround(std::max(pen.width, 1) * ratio)));
    return out;
}

// A line or a box: a pen and two end points.
template <class Rec>
Rec scaledEnds(Rec r, double ratio) {
    const int width = r.pen.width;
    r.pen = scaledPen(r.pen, ratio);
    r.from = scaledPoint(r.from, width, r.pen.width, ratio);
    r.to = scaledPoint(r.to, width, r.pen.width, ratio);
    return r;
}

void drawRecord(const Primitive& record, const PixelRect& b, Canvas& canvas, TextPainter& text,
                const PixelRect& clip) {
    std::visit(Overloaded{
                   [&](const LineRec& r) {
                       paintFigure(canvas, b, r.pen.mode, [&](Canvas& c) {
                           drawLine(c, r.from, r.to, r.pen.width, kOpaque | r.pen.rgb);
                       });
                   },
                   [&](const BoxRec& r) {
                       paintFigure(canvas, b, r.pen.mode, [&](Canvas& c) {
                           if (r.filled) {
                               fillRect(c, boxOuter(r.from, r.to, r.pen.width), kOpaque | r.pen.rgb);
                               return;
                           }
                           if (r.fill.style == FillStyle::Solid) {
                               const PixelRect inside{std::min(r.from.x, r.to.x), std::min(r.from.y, r.to.y),
                                                      std::max(r.from.x, r.to.x) + 1,
                                                      std::max(r.from.y, r.to.y) + 1};
                               fillRect(c, inside, kOpaque | r.fill.rgb);
                           }
                           drawBox(c, r.from, r.to, r.pen.width, kOpaque | r.pen.rgb);
                       });
                   },
                   [&](const CircleRec& r) {
                       paintFigure(canvas, b, r.pen.mode, [&](Canvas& c) {
                           if (r.fill.style == FillStyle::Solid && r.shape.closed())
                               fillEllipse(c, r.shape, kOpaque | r.fill.rgb);
                           drawEllipse(c, r.shape, r.pen.width, kOpaque | r.pen.rgb);
                       });
                   },
                   [&](const PSetRec& r) {
                       paintFigure(canvas, b, r.pen.mode, [&](Canvas& c) {
                           drawLine(c, r.at, r.at, r.pen.width, kOpaque | r.pen.rgb);
                       });
                   },
                   [&](const TextRec& r) { text.draw(r, clip); },
                   [&](const PictureRec& r) { drawPicture(canvas, r); },
               },
               record);
}

}  // namespace

PixelRect scaledRect(const PixelRect& r, double ratio) {
    return {scaledEdge(r.x0, ratio), scaledEdge(r.y0, ratio), scaledEdge(r.x1, ratio), scaledEdge(r.y1, ratio)};
}

Primitive scaledRecord(const Primitive& p, double ratio) {
    return std::visit(
        Overloaded{
            [&](const LineRec& r) -> Primitive { return scaledEnds(r, ratio); },
            [&](const BoxRec& r) -> Primitive { return scaledEnds(r, ratio); },
            [&](const CircleRec& r) -> Primitive {
                CircleRec out = r;
                out.pen = scaledPen(r.pen, ratio);
                out.shape.centre = scaledPoint(r.shape.centre, r.pen.width, out.pen.width, ratio);
                out.shape.rx = r.shape.rx * ratio;
                out.shape.ry = r.shape.ry * ratio;
                return out;
            },
            [&](const PSetRec& r) -> Primitive {
                PSetRec out = r;
                out.pen = scaledPen(r.pen, ratio);
                out.at = scaledPoint(r.at, r.pen.width, out.pen.width, ratio);
                return out;
            },
            [&](const TextRec& r) -> Primitive {
                TextRec out = r;
                out.at = {scaledEdge(r.at.x, ratio), scaledEdge(r.at.y, ratio)};
                out.qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(r.qfont.pixelSize() * ratio))));
                out.layout = textMetrics(out.font, out.qfont, out.text).layout;
                if (r.halo) {
                    // The finer glyphs may stand a device pixel beyond the doubled ones.
                    const QRect ink = textInk(out.font, out.qfont, out.text);
                    const auto m = static_cast<std::int64_t>(std::lround(ratio));
                    out.haloArea = scaledRect(r.haloArea, ratio)
                                       .united({out.at.x + ink.left() - m, out.at.y + ink.top() - m,
                                                out.at.x + ink.right() + 1 + m, out.at.y + ink.bottom() + 1 + m});
                }
                return out;
            },
            [&](const PictureRec& r) -> Primitive {
                PictureRec out = r;
                out.dest = scaledRect(r.dest, ratio);
                return out;
            },
        },
        p);
}

namespace {

// Draws records of a list over a canvas, each within a clip rectangle.
class RecordDrawer {
public:
    RecordDrawer(const DisplayList& list, const std::vector<PixelRect>& bounds, Canvas& canvas, double ratio)
        : list_(list), bounds_(bounds), canvas_(canvas), ratio_(ratio), text_(canvas) {}

    void draw(std::size_t i, const PixelRect& clip) {
        const PixelRect area = clip.intersected(canvas_.area);
        if (area.empty()) return;
        if (ratio_ == 1.0) {
            if (bounds_[i].intersects(area)) drawRecord(list_[i], bounds_[i], canvas_, text_, area);
            return;
        }
        // The picture bounds, scaled and widened, rule out most records before they are scaled.
        const auto margin = static_cast<std::int64_t>(std::ceil(ratio_)) + 1;
        PixelRect near = scaledRect(bounds_[i], ratio_);
        near = {near.x0 - margin, near.y0 - margin, near.x1 + margin, near.y1 + margin};
        if (!near.intersects(area)) return;
        const Primitive scaled = scaledRecord(list_[i], ratio_);
        const PixelRect b = recordBounds(scaled);
        if (b.intersects(area)) drawRecord(scaled, b, canvas_, text_, area);
    }

    // The device pixels record i can touch.
    PixelRect reach(std::size_t i) const {
        return ratio_ == 1.0 ? bounds_[i] : recordBounds(scaledRecord(list_[i], ratio_));
    }

private:
    const DisplayList& list_;
    const std::vector<PixelRect>& bounds_;
    Canvas& canvas_;
    double ratio_;
    TextPainter text_;
};

}  // namespace

void renderRecords(const DisplayList& list, const std::vector<PixelRect>& bounds, Canvas& canvas, double ratio) {
    RecordDrawer drawer(list, bounds, canvas, ratio);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!onHalo(list[i])) drawer.draw(i, canvas.area);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (onHalo(list[i])) drawer.draw(i, canvas.area);
}

void renderAppended(const DisplayList& list, const std::vector<PixelRect>& bounds,
                    const std::vector<std::size_t>& halos, std::size_t from, Canvas& canvas, double ratio) {
    RecordDrawer drawer(list, bounds, canvas, ratio);
    for (std::size_t i = from; i < list.size(); ++i)
        if (!onHalo(list[i])) drawer.draw(i, canvas.area);
    if (halos.empty()) return;
    // Where the new records drew, every text on a halo is drawn again, in order; elsewhere the
    // canvas already holds them as they end.
    PixelRect touched;
    for (std::size_t i = from; i < list.size(); ++i) touched = touched.united(drawer.reach(i));
    for (std::size_t i : halos) drawer.draw(i, touched);
}

}  // namespace molva::ui::draw
