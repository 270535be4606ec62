// The run's start, the report head and the tendon geometry with the reverse-curve correction.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/text/cp936.h"
#include "platform/text/numbers.h"
#include "quenit/loss_calculation/calculation_run.h"

namespace molva::quenit {

namespace detail {

ReportLine& ReportLine::at(int column) {
    // A negative blank count is the layout failure the report cannot recover from.
    if (columns_ > column) throw RunStop();
    text_.append(static_cast<std::size_t>(column - columns_), ' ');
    columns_ = column;
    return *this;
}

ReportLine& ReportLine::text(std::string_view utf8) {
    text_ += utf8;
    columns_ += text::columnCount(utf8);
    return *this;
}

ReportLine& ReportLine::mask(double value, std::string_view mask) {
    return text(text::formatMask(value, mask));
}

std::string mask3(double value) {
    return text::formatMask(value, "0.000");
}

namespace {

// A parameter box's text as the run reads it; a text that is no number stops the run
// where it would be printed.
double boxValue(const std::string& text) {
    return finite(text::parseNumber(text));
}

// Elongation correction in percent for m' reverse curves at p percent each.
double correctionFor(double p, int curves) {
    return finite((1 - std::pow(1 + p / 100, curves)) * 100);
}

}  // namespace

std::string CalculationRun::cell(int column) const {
    if (column < 0 || column >= static_cast<int>(in_.cells.size())) return {};
    return in_.cells[static_cast<std::size_t>(column)];
}

double CalculationRun::cellNumber(int column) const {
    return boxValue(cell(column));
}

std::int32_t CalculationRun::cellInteger(int column) const {
    return text::toInt32(text::parseNumber(cell(column)));
}

void CalculationRun::ComputeTendonGeometry() {
    out_ = CalculationResult{};
    try {
        writeReportHead();
        buildGeometry();
    } catch (const std::exception&) {
        // Whatever failed (no number, a degenerate segment, a line too long for its
        // columns), the lines written so far stay and the loss phases do not run.
        out_.stop = StopScope::Geometry;
        out_.stopMessage = kDataFormatError;
        return;
    }
    ComputeLossElongation();
}

void CalculationRun::writeReportHead() {
    const CalculationParameters& p = in_.parameters;
    appendLine("项目名称：" + in_.projectName);
    append("\r\n");
    appendLine("计算：__________   日期：________年____月____日");
    append("\r\n");
    appendLine("复核：__________   日期：________年____月____日");
    append("\r\n");
    appendLine("预应力体系：后张法");
    switch (p.mode) {
        case StressingMode::BothEnds: appendLine("张拉方式：两端张拉"); break;
        case StressingMode::IEnd: appendLine("张拉方式：I单端张拉"); break;
        case StressingMode::JEnd: appendLine("张拉方式：J单端张拉"); break;
    }
    v_.e = boxValue(p.modulus);
    appendLine("弹性模量(GPa)：" + mask3(v_.e));
    v_.a = boxValue(p.area);
    appendLine("面积(mm^2)：" + mask3(v_.a));

    v_.forceI = boxValue(p.forceI);
    v_.forceJ = boxValue(p.forceJ);
    appendLine(ReportLine("I端张拉力(kN)：")
                   .mask(v_.forceI, "0.000")
                   .at(25)
                   .text("J端张拉力(kN)：")
                   .mask(v_.forceJ, "0.000")
                   .str());
    append("\r\n");
    appendLine("混凝土的收缩和徐变损失  σs1：不计算");
    appendLine("预应力钢筋的应力松弛损失σs2：不计算");

    v_.setI = boxValue(p.setI);
    v_.setJ = boxValue(p.setJ);
    appendLine(ReportLine("张拉端锚具变形和钢筋回缩损失  σs3：  I端(mm):")
                   .mask(v_.setI, "0.000")
                   .at(48)
                   .text("J端(mm):")
                   .mask(v_.setJ, "0.000")
                   .str());

    v_.mu = boxValue(p.mu);
    v_.k = boxValue(p.wobble);
    appendLine(ReportLine("预应力钢筋与孔道壁之间摩擦损失σs4：  孔道摩擦系数μ值:")
                   .mask(v_.mu, "0.000")
                   .at(40)
                   .text("孔道偏差系数k值:")
                   .mask(v_.k, "0.0000")
                   .str());
    appendLine("预应力钢筋与台座的温度差损失  σs5：不计算");
    appendLine("混凝土的弹性压缩损失σs6：不计算");

    v_.anchor = boxValue(p.anchorLoss);
    v_.trumpet = boxValue(p.trumpetLoss);
    appendLine("锚口及喇叭口摩阻损失：  锚口值(%):" + mask3(v_.anchor) +
               "     喇叭口值(%):" + mask3(v_.trumpet));
    v_.p = boxValue(p.reverseCurve);
    appendLine("每一反向曲线伸长量修正值(%)：" + mask3(v_.p));
}

void CalculationRun::buildGeometry() {
    TendonGeometry& g = out_.geometry;
    g.tendonNumber = cellInteger(0);
    g.tendonCount = cellInteger(1);
    g.segmentCount = cellInteger(2);
    const int n = g.segmentCount;
    // The row holds 50 segments; a count outside 0..50 would read cells that are not there.
    // A count of 0 is listed here and refused where the sections need segment 1.
    if (n < 0 || n > kMaxTendonSegments) throw RunStop();

    const bool firstTendon = in_.tendonChoice == 1;
    ReportLine tendonLine("钢筋编号：" + std::to_string(g.tendonNumber));
    tendonLine.at(firstTendon ? 15 : 20).text("钢筋数量：" + std::to_string(g.tendonCount));
    tendonLine.at(firstTendon ? 34 : 40).text("分段数量：" + std::to_string(n));
    append("\r\n");
    appendLine(tendonLine.str());
    append("\r\n");
    appendLine("序号    X坐标(m)    Y坐标(m)    R半径(m)    Rx0圆心X坐标(m)    Ry0圆心Y坐标(m)    长度(m)");

    g.startX = cellNumber(3);
    g.startY = cellNumber(4);
    appendLine(ReportLine("0")
                   .at(8)
                   .mask(g.startX, "0.000")
                   .at(20)
                   .mask(g.startY, "0.000")
                   .at(32)
                   .text("        ")
                   .at(44)
                   .text("(直线时赋大值)")
                   .at(57)
                   .text("(直线时为倾角)")
                   .str());

    const std::size_t size = static_cast<std::size_t>(n) + 1;
    g.x.assign(size, 0);
    g.y.assign(size, 0);
    g.r.assign(size, 0);
    g.rx0.assign(size, 0);
    g.ry0.assign(size, 0);
    g.segmentLength.assign(size, 0);
    g.x[0] = g.startX;
    g.y[0] = g.startY;

    for (int j = 1; j <= n; ++j) {
        const double xj = cellNumber(2 + 3 * j);
        const double yj = cellNumber(3 + 3 * j);
        const double rj = cellNumber(4 + 3 * j);
        g.x[j] = xj;
        g.y[j] = yj;
        g.r[j] = rj;
        const double dx = finite(xj - g.x[j - 1]);
        const double dy = finite(yj - g.y[j - 1]);
        // A segment that does not advance along X has no slope and no arc centre; one that
        // runs backwards would make the sections run backwards.
        if (!(dx > 0)) throw RunStop();
        const double chord = root(finite(dx * dx + dy * dy));
        if (rj == 0) {
            g.rx0[j] = 1000000;
            g.ry0[j] = divide(dy, dx);
            g.segmentLength[j] = chord;
        } else {
            const double half = chord / 2;
            // |R| must exceed half the chord: otherwise there is no centre to take.
            const double h = root(finite(rj * rj - half * half));
            const double theta = 2 * std::atan(divide(half, h));
            g.segmentLength[j] = finite(std::fabs(rj * theta));

            const double mx = (g.x[j - 1] + xj) / 2;
            const double my = (g.y[j - 1] + yj) / 2;
            const double alpha = dy > 0 ? std::atan(divide(dy, dx)) : std::atan(divide(std::fabs(dy), dx));
            const double hc = root(finite(rj * rj - (chord / 2) * (chord / 2)));
            const double s = hc * std::sin(alpha);
            const double c = hc * std::cos(alpha);
            if (rj > 0) {
                g.rx0[j] = dy > 0 ? mx - s : mx + s;
                g.ry0[j] = my + c;
            } else {
                g.rx0[j] = dy > 0 ? mx + s : mx - s;
                g.ry0[j] = my - c;
            }
            finite(g.rx0[j]);
            finite(g.ry0[j]);
            // The sections take y from x on the half of the circle away from the centre; an
            // arc that reaches the level of its centre is no function of x there and would
            // come out on the wrong half.
            const bool oneHalf =
                rj > 0 ? std::max(g.y[j - 1], yj) < g.ry0[j] : std::min(g.y[j - 1], yj) > g.ry0[j];
            if (!oneHalf) throw RunStop();
        }
        appendLine(ReportLine(std::to_string(j))
                       .at(8)
                       .mask(xj, "0.000")
                       .at(20)
                       .mask(yj, "0.000")
                       .at(32)
                       .mask(rj, "0.000")
                       .at(44)
                       .mask(g.rx0[j], "0.000")
                       .at(63)
                       .mask(g.ry0[j], "0.000")
                       .at(82)
                       .mask(g.segmentLength[j], "0.000")
                       .str());
    }

    // Closing block: total length, arc sequence, reverse curves and the correction.
    double total = 0;
    for (int j = 1; j <= n; ++j) total = finite(total + g.segmentLength[j]);
    g.totalLength = total;

    g.arcRadii.clear();
    for (int j = 1; j <= n; ++j) {
        if (g.r[j] != 0) g.arcRadii.push_back(g.r[j]);
    }
    g.reverseCurveCount = 0;
    for (std::size_t i = 1; i < g.arcRadii.size(); ++i) {
        const double before = g.arcRadii[i - 1];
        const double now = g.arcRadii[i];
        if ((before > 0 && now < 0) || (before < 0 && now > 0)) ++g.reverseCurveCount;
    }
    // Stressed from both ends, each end carries about half of the reverse curves.
    const int counted =
        in_.parameters.mode == StressingMode::BothEnds ? g.reverseCurveCount / 2 : g.reverseCurveCount;
    g.elongationCorrection = correctionFor(v_.p, counted);
    out_.elongationCorrection = g.elongationCorrection;

    appendLine(ReportLine("预应力钢筋的总长度(m)：")
                   .mask(total, "0.000")
                   .at(34)
                   .text("建议伸长量修正值(%)：")
                   .mask(g.elongationCorrection, "0.000")
                   .str());
}

}  // namespace detail

CalculationResult runCalculation(const CalculationInput& input) {
    CalculationResult result;
    detail::CalculationRun run(input, result);
    run.ComputeTendonGeometry();
    return result;
}

}  // namespace molva::quenit
