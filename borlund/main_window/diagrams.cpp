// The result diagram of the main window: stepping through the pile types of the plot data file,
// the five curves, the imprint of the panel frame, zoom, panning and the depth read-out.
#include <algorithm>
#include <cmath>

#include <QFontMetrics>

#include "borlund/main_window/borlund_window.h"
#include "borlund/windows/value_rules.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"
#include "borlund/pile_calculation/pile_run.h"
#include "platform/ui/surface/diagram_labels.h"

namespace molva::borlund {

namespace fs = std::filesystem;
namespace tx = molva::text;

namespace {

constexpr ui::OleColour kBlack = ui::draw::rgb(0, 0, 0);
constexpr ui::OleColour kBlue = ui::draw::rgb(0, 0, 255);

void notice(std::string_view text) { ui::msgBox(text, ui::Buttons::Ok, ui::Icon::None, "提示"); }

// The next number item as written; one that is there but reads as no finite number is kept in
// `damaged` (the first such item). An empty item counts as 0, as a missing one does.
std::optional<std::string> numberItem(PlotDataReader& in, std::optional<std::string>& damaged) {
    std::optional<std::string> item = in.number();
    if (item && !item->empty() && !numberOf(*item) && !damaged) damaged = *item;
    return item;
}

// Coordinates reach the surface as single-precision values.
double single(double v) { return static_cast<double>(static_cast<float>(v)); }

// The whole number a text stands for, or nothing.
std::optional<long> wholeNumber(const std::string& text) {
    const std::optional<double> v = numberOf(text);
    if (!v) return std::nullopt;
    try {
        return tx::toInt32(tx::roundHalfEven(*v));
    } catch (const tx::TextError&) {
        return std::nullopt;
    }
}

}  // namespace

// ---------------------------------------------------------------- stepping

void borlund::DrawNextPileType() {
    ui::enterProgramFolder();
    const fs::path file = findInProgramFolder("presultd.txt");
    if (file.empty()) {
        notice("未找到计算结果文件presultd.txt，请先进行计算！");
        return;
    }
    // A calculation writing the file: nothing of it is read now.
    if (pressCount_ == 0 && ui::calculationUnderWay(ui::programFolder(), kResultSet)) return;
    ++pressCount_;
    passOver([&] { Command1.setCaption("继续绘图"); });

    if (pressCount_ == 1) {
        // A file that cannot be read reads as empty: the boxes stay empty and the next press
        // ends the stepping. One refused for what it is (far too large) says why, as a damaged
        // one does, and the window starts afresh.
        try {
            plotFile_ = std::make_shared<PlotDataReader>(tx::readTextFile(file, tx::FileKind::PilePlotData));
        } catch (const tx::FileKindError& e) {
            plotFile_.reset();
            notice(e.what());
            LayoutAndResetDiagrams();
            return;
        } catch (const std::exception&) {
            plotFile_ = std::make_shared<PlotDataReader>();
        }
        PlotDataReader& in = *plotFile_;
        passOver([&] { Text5.setText(in.text().value_or("")); });
        passOver([&] { Text7.setText(in.text().value_or("")); });
        std::optional<std::string> damaged;
        for (ui::TextBox* box : {&Text4, &Text1, &Text2, &Text3})
            passOver([&] { box->setText(numberItem(in, damaged).value_or("")); });
        if (damaged) return damagedPlotFile(*damaged);
        readPileTypeBlock();
        return;
    }
    // The count decides the end; a count that is not a number ends the stepping at once.
    const std::optional<long> count = wholeNumber(Text7.text());
    if (!count || pressCount_ >= *count + 1) {
        endStepping();
        return;
    }
    readPileTypeBlock();
}

void borlund::endStepping() {
    plotFile_.reset();
    notice("图形显示结束！");
    LayoutAndResetDiagrams();
}

void borlund::damagedPlotFile(const std::string& item) {
    plotFile_.reset();
    notice("计算结果文件presultd.txt已损坏（“" + item + "”不是数字），请重新进行计算！");
    LayoutAndResetDiagrams();
}

void borlund::setPileTypeCaptions(const std::string& n) {
    passOver([&] { Label9.setCaption("桩顶轴向力N(" + n + ")(kN)"); });
    passOver([&] { Label10.setCaption("桩顶弯矩M(" + n + ")(kN.m)"); });
    passOver([&] { Label11.setCaption("桩顶剪力Q(" + n + ")(kN)"); });
    passOver([&] { Label12.setCaption("al(" + n + ")"); });
}

void borlund::readPileTypeBlock() {
    if (!plotFile_) plotFile_ = std::make_shared<PlotDataReader>();
    const std::shared_ptr<PlotDataReader> file = plotFile_;
    PlotDataReader& in = *file;
    const int resets = resets_;
    // A notice waits for the user; a reset meanwhile (a resize) ends this press.
    const auto noticeOk = [&](std::string_view text) {
        notice(text);
        return resets_ == resets;
    };
    std::optional<std::string> damaged;
    const std::string n = std::to_string(wholeNumber(numberItem(in, damaged).value_or("")).value_or(0));
    passOver([&] {
        Label29.setCaption(std::string(kTitle) + "    第" + n + "类桩");
        Label29.hide();
    });
    for (ui::TextBox* box : {&Text8, &Text9, &Text10, &Text11})
        passOver([&] { box->setText(numberItem(in, damaged).value_or("")); });
    if (damaged) return damagedPlotFile(*damaged);
    ui::TextBox* maxima[] = {&Text12, &Text13, &Text14, &Text15, &Text16};

    const std::optional<double> al = numberOf(Text11.text());
    if (!al || *al == 0) {
        // A pile type without soil cover: its values and title, no curves.
        if (!noticeOk("无覆盖层嵌入桩,无图形显示！")) return;
        setPileTypeCaptions(n);
        for (ui::TextBox* box : maxima) passOver([&] { box->setText(numberItem(in, damaged).value_or("")); });
        if (damaged) return damagedPlotFile(*damaged);
        in.text();  // the note line of the block
        passOver([&] { Picture1.Cls(); });
        ImprintTitle();
        profile_.clear();
        focusZoomList();
        return;
    }
    const bool rigid = *al < 2.5;
    if (pressCount_ == 1) {
        if (rigid && !noticeOk("刚性桩！")) return;
        setPileTypeCaptions(n);
    } else {
        setPileTypeCaptions(n);
        if (rigid && !noticeOk("刚性桩！")) return;
    }
    for (ui::TextBox* box : maxima) passOver([&] { box->setText(numberItem(in, damaged).value_or("")); });
    profile_.clear();
    ProfileColumn* columns[] = {&profile_.profileReducedDepth, &profile_.profileDepth,
                                &profile_.profileDisplacement, &profile_.profileRotation,
                                &profile_.profileMoment,       &profile_.profileShear,
                                &profile_.profileSoilPressure};
    // Always 21 rows, computed or not, so that the next block starts in its place.
    for (int j = 0; j <= 20; ++j) {
        for (ProfileColumn* column : columns) {
            const std::optional<std::string> item = numberItem(in, damaged);
            (*column)[static_cast<std::size_t>(j)] = item ? numberOf(*item) : std::optional<double>(0.0);
        }
    }
    if (damaged) {
        profile_.clear();
        return damagedPlotFile(*damaged);
    }
    DrawDiagramCurves();
    ImprintPanels();
    focusZoomList();
}

// ---------------------------------------------------------------- curves

double borlund::panelScale(int panel, const ProfileColumn& values) const {
    ui::PictureLine* separators[] = {&Line1, &Line2, &Line3, &Line4};
    ui::PictureLine* axes[] = {&Line5, &Line6, &Line7, &Line8, &Line9};
    const ui::TextBox* maxima[] = {&Text12, &Text13, &Text14, &Text15, &Text16};
    const double halfWidth = panel < 4 ? separators[panel]->x1() - axes[panel]->x1() - 200
                                       : axes[4]->x1() - Line4.x1() - 200;
    std::optional<double> largest = numberOf(maxima[panel]->text());
    if (!largest || *largest == 0) {
        // The file's maximum is cut to a fixed number of decimals and can read zero although
        // the column is not: the column's own largest value scales the curve instead.
        double m = 0;
        for (int j = 0; j <= 20; ++j)
            if (const auto& v = values[static_cast<std::size_t>(j)]) m = std::max(m, std::abs(*v));
        largest = m;
    }
    if (*largest == 0) return 0;  // every value 0: the curve lies on the axis
    return halfWidth / std::abs(*largest);
}

void borlund::DrawDiagramCurves() {
    passOver([&] { Picture1.Cls(); });
    const ProfileColumn* columns[] = {&profile_.profileDisplacement, &profile_.profileRotation,
                                      &profile_.profileMoment, &profile_.profileShear,
                                      &profile_.profileSoilPressure};
    ui::PictureLine* axes[] = {&Line5, &Line6, &Line7, &Line8, &Line9};
    const ProfileColumn& depth = profile_.profileDepth;

    // The row values and depths stand where the diagram puts them unless they would cover one
    // another, the panel captions imprinted afterwards, or the picture's edge (rows closer than
    // a line in a low picture, a long value at the right): then they move as little as they
    // must, nearer their own row than any other, a value right of its axis.
    ui::DiagramLabels labels(Picture1);
    for (const ui::PictureLabel* l : imprintedLabels()) {
        const ui::draw::ControlBounds b = l->bounds();
        labels.keepClear(ui::draw::LabelArea{b.left, b.top, Picture1.TextWidth(l->caption()), Picture1.TextHeight(l->caption())});
    }
    // A text's corner stays nearer its own axis (or the depth column) than the next one.
    const auto print = [&](double x, double y, const std::optional<double>& value, double rowSpacing, double nextX) {
        if (!value) return;
        const double halfRow = std::max(0.0, rowSpacing / 2 - 1);
        const double along = std::isfinite(nextX) ? std::max(0.0, (nextX - x) / 2 - 1) : ui::draw::LabelRoom::kAny;
        passOver([&] { labels.print(single(x), single(y), tx::numberText(*value), {0, along, halfRow, halfRow}); });
    };
    for (int r = 0; r < 20; ++r) {
        for (int p = 0; p < 5; ++p) {
            const ui::PictureLine& axis = *axes[p];
            const ProfileColumn& v = *columns[p];
            const auto at = [&](int j) { return v[static_cast<std::size_t>(j)]; };
            const auto level = [&](int j) { return axis.y1() + j * (axis.y2() - axis.y1()) / 20.0; };
            passOver([&] { Picture1.setDrawWidth(1); });
            passOver([&] { Picture1.setForeColor(kBlack); });
            const double s = panelScale(p, v);
            const auto curveX = [&](int j) { return axis.x1() + s * *at(j); };

            // Hatch lines from the curve to the axis: row r, and the last row again.
            for (int j : {r, 20}) {
                if (!at(j)) continue;
                passOver([&] {
                    Picture1.Line(single(curveX(j)), single(level(j)), single(axis.x1()), single(level(j)));
                });
            }
            passOver([&] { Picture1.setDrawWidth(2); });
            passOver([&] { Picture1.setForeColor(kBlue); });
            // A row whose depth reads zero lies past the computed rows: no segment ends there.
            const std::optional<double>& next = depth[static_cast<std::size_t>(r + 1)];
            if ((!next || *next != 0) && at(r) && at(r + 1)) {
                passOver([&] {
                    Picture1.Line(single(curveX(r)), single(level(r)), single(curveX(r + 1)), single(level(r + 1)));
                });
            }
            const double rowSpacing = std::abs(axis.y2() - axis.y1()) / 20.0;
            const double nextAxis = p < 4 ? axes[p + 1]->x1() : ui::draw::LabelRoom::kAny;
            print(axis.x1(), level(r), at(r), rowSpacing, nextAxis);
            print(axis.x1(), level(20), at(20), rowSpacing, nextAxis);
            if (p == 0) {
                print(20, level(r), depth[static_cast<std::size_t>(r)], rowSpacing, axis.x1());
                print(20, level(20), depth[20], rowSpacing, axis.x1());
            }
        }
    }
}

// ---------------------------------------------------------------- imprint

void borlund::ImprintPanels() {
    for (ui::PictureLine* line : lines()) {
        passOver([&] { Picture1.setForeColor(line->borderColor()); });
        passOver([&] { Picture1.setDrawWidth(line->borderWidth()); });
        passOver([&] { Picture1.Line(line->x1(), line->y1(), line->x2(), line->y2()); });
    }
    for (ui::PictureLabel* label : imprintedLabels()) {
        passOver([&] { Picture1.setForeColor(label->foreColor()); });
        passOver([&] {
            const ui::draw::ControlBounds b = label->bounds();
            Picture1.setCurrentX(b.left);
            Picture1.setCurrentY(b.top);
            Picture1.Print(label->caption());
        });
    }
}

void borlund::ImprintTitle() {
    passOver([&] { Picture1.setForeColor(Label29.foreColor()); });
    passOver([&] {
        const ui::draw::ControlBounds b = Label29.bounds();
        Picture1.setCurrentX(b.left);
        Picture1.setCurrentY(b.top);
        Picture1.Print(Label29.caption());
    });
}

// ---------------------------------------------------------------- zoom and panning

void borlund::ApplyZoom() {
    const std::optional<double> z = numberOf(Combo1.text());
    if (!z) return;
    const double frameWidth = Picture2Host.width();
    const double frameHeight = Picture2Host.height();
    passOver([&] { Picture1.resizeTo(single(frameWidth * *z), single(frameHeight * *z)); });
    const ui::draw::ControlBounds grown = Picture1.bounds();
    const double w = grown.width, h = grown.height;
    passOver([&] { Picture1.moveTo((frameWidth - w) / 2, (frameHeight - h) / 2); });

    // The step of a click beside the thumb: one frame's width of the picture. At factor 1.0 it
    // does not fit the bar and stays 32767.
    passOver([&] { HScroll1.setLargeChange(32767); });
    passOver([&] { VScroll1.setLargeChange(32767); });
    passOver([&] {
        HScroll1.setLargeChange(tx::toInt16(tx::roundHalfEven(frameWidth / (w - frameWidth + 1) *
                                                             (HScroll1.max() - HScroll1.min()))));
    });
    passOver([&] {
        VScroll1.setLargeChange(tx::toInt16(tx::roundHalfEven(frameHeight / (h - frameHeight + 1) *
                                                             (VScroll1.max() - VScroll1.min()))));
    });
    passOver([&] { HScroll1.setValue(50); });
    passOver([&] { VScroll1.setValue(50); });
    PanHorizontally();
    PanVertically();

    placePanels(w, h);

    if (pressCount_ == 0) return;
    const std::optional<double> al = numberOf(Text11.text());
    if (!al || *al == 0) return;
    DrawDiagramCurves();
    ImprintPanels();
}

void borlund::PanHorizontally() {
    passOver([&] {
        const int range = static_cast<std::int16_t>(HScroll1.max() - HScroll1.min());
        if (range == 0) return;
        const float spare = static_cast<float>(Picture2Host.width() - Picture1.bounds().width);
        const float left = spare * static_cast<float>(HScroll1.value()) / static_cast<float>(range);
        Picture1.moveTo(left, Picture1.bounds().top);
    });
    focusZoomList();
}

void borlund::PanVertically() {
    passOver([&] {
        const int range = static_cast<std::int16_t>(VScroll1.max() - VScroll1.min());
        if (range == 0) return;
        const float spare = static_cast<float>(Picture2Host.height() - Picture1.bounds().height);
        const float top = spare * static_cast<float>(VScroll1.value()) / static_cast<float>(range);
        Picture1.moveTo(Picture1.bounds().left, top);
    });
    focusZoomList();
}

// ---------------------------------------------------------------- depth read-out

void borlund::ReadOutDepth(double x, double y) {
    if (pressCount_ <= 0) return;
    ui::PictureLine* axes[] = {&Line5, &Line6, &Line7, &Line8, &Line9};
    for (int i = 0; i <= 20; ++i) {
        for (ui::PictureLine* axis : axes) {
            const float level = static_cast<float>(axis->y1() + i * (axis->y2() - axis->y1()) / 20.0);
            const bool hit = axis->x1() - 50 < x && x < axis->x1() + 50 && level - 50 < y && y < level + 50;
            if (!hit) {
                Label28.hide();
                continue;
            }
            const std::optional<double>& depth = profile_.profileDepth[static_cast<std::size_t>(i)];
            if (!depth) {
                // A damaged file's depth: nothing to name.
                Label28.hide();
                return;
            }
            passOver([&] {
                const std::string caption = tx::numberText(*depth) + "m";
                Label28.setCaption(caption);
                // The label is as wide as its caption, border included.
                const QFontMetrics metrics(Label28.font());
                const int widthPx = metrics.horizontalAdvance(QString::fromStdString(caption)) + 2 * Label28.frameWidth() + 4;
                const int heightPx = metrics.height() + 2 * Label28.frameWidth();
                const double widthTw = widthPx * ui::draw::kTwipsPerPixel;
                Label28.setBounds(axis->x1() - widthTw - 20, level, widthTw, heightPx * ui::draw::kTwipsPerPixel);
                Label28.show();
            });
            return;
        }
    }
}

}  // namespace molva::borlund
