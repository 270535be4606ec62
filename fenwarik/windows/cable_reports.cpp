/*
 * Builds the two report texts line by line from strings the caller took from its boxes. Both
 * reports share the title block and the six input lines, then add their own results, with each
 * value padded to a fixed column behind its label. The functions keep no state and only append to
 * a local string, so the order of the calls is the order of the lines.
 */
#include "fenwarik/windows/cable_reports.h"

#include <cmath>

#include "fenwarik/cable/cable_common.h"
#include "platform/text/cp936.h"
#include "platform/text/numbers.h"

namespace molva::fenwarik {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";

void line(std::string& out, std::string_view text) {
    out += text;
    out += kCrLf;
}

// The title block both reports begin with.
void titleBlock(std::string& out) {
    line(out, "项目名称：______________________");
    line(out, "");
    line(out, "计算：___________ 日期：________年____月____日");
    line(out, "");
    line(out, "复核：___________ 日期：________年____月____日");
    line(out, "");
}

void inputLines(std::string& out, const std::string& l1, const std::string& h1, const std::string& H,
                const std::string& q, const std::string& E, const std::string& A) {
    line(out, valueLine("水平距l1(m)：", 16, l1));
    line(out, valueLine("竖向距h1(m)：", 16, h1));
    line(out, valueLine("水平力H(kN)：", 16, H));
    line(out, valueLine("索自重q(kN/m)：", 16, q));
    line(out, valueLine("弹性模量E(GPa)：", 15, E));
    line(out, valueLine("面积A(cm^2)：", 17, A));
}

}  // namespace

// The label is filled up to n - 1 columns and the value starts at column n: a label of 9 columns
// with n = 16 gets 6 blanks. A label that already takes n - 1 columns or more is not cut; the
// value follows it directly.
std::string valueLine(std::string_view label, int n, std::string_view value) {
    const int used = text::columnCount(label);
    std::string out(label);
    if (n - 1 > used) out.append(static_cast<std::size_t>(n - 1 - used), ' ');
    out += value;
    return out;
}

std::string cableReportText(const CableReportBoxes& b) {
    std::string out;
    titleBlock(out);
    inputLines(out, b.l1, b.h1, b.H, b.q, b.E, b.A);
    line(out, "");
    line(out, valueLine("悬链线索长S(m)：", 16, b.length));
    line(out, valueLine("伸长量⊿L(m)：", 17, b.elongation));
    line(out, valueLine("无应力索长(m)：", 16, b.unstressed));
    line(out, valueLine("斜边长L(m)：", 18, b.chord));
    line(out, valueLine("抛物线索长S(m)：", 16, b.parabolicLength));
    // Worked from the two boxes' three-decimal texts; left out when they give no number.
    const auto s0 = readNumber(b.unstressed);
    const auto L = readNumber(b.chord);
    // The window's boxes show "0" before a run, and the zero test then leaves the line out instead
    // of dividing by it. Texts of 100.500 and 100.000 give 100.500.
    if (s0 && L && *L != 0) {
        const double ratio = *s0 / *L * 100;
        if (std::isfinite(ratio))
            line(out, valueLine("无应力索长/斜边长L(%)：", 16, text::formatMask(ratio, "0.000")));
    }
    line(out, "");
    line(out, "索曲线特征值");
    // The box text goes in as one piece with its own CR LF breaks. If it already ends with one,
    // line adds a second and a blank line follows.
    line(out, b.resultBox);
    // The closing mark is written only when method 3 is not ticked.
    if (!b.method3) line(out, "End");
    return out;
}

std::string pointLoadReportText(const PointLoadReportBoxes& b) {
    std::string out;
    titleBlock(out);
    line(out, "输入数据");
    inputLines(out, b.l1, b.h1, b.H, b.q, b.E, b.A);
    line(out, "序号 集中力(kN)  距A端水平距离(m)");
    // The load list is copied as typed, unparsed, so its columns match the heading above only as
    // far as the user lined them up.
    line(out, b.loadList);
    line(out, "");
    line(out, "计算结果");
    line(out, valueLine("悬链线索长S(m)：", 16, b.length));
    line(out, valueLine("伸长量⊿L(m)：", 17, b.elongation));
    line(out, valueLine("无应力索长(m)：", 16, b.unstressed));
    line(out, "");
    line(out, "集中力参数");
    line(out, b.resultList);
    return out;
}

}  // namespace molva::fenwarik
