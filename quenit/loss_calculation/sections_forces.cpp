// Calculation sections, stressing force, losses, anchorage set, elongation and the end of
// the report.
#include <cmath>
#include <exception>
#include <string>

#include "platform/text/numbers.h"
#include "quenit/loss_calculation/calculation_run.h"

namespace molva::quenit::detail {

namespace {

// carryForces stores these texts in out_.hint, and closeReport compares against them to choose the
// closing line, so the wording must be changed here and nowhere else.
const char* const kNoBalanceHint =
    "提示：两端张拉但未找到张拉力平衡点,有一端张拉力太小.以张拉张拉力大的一端计算及修正";
const char* const kBalanceHintHead = "提示：\r\n两端张拉时,张拉力平衡点位于";

double degrees(double radians) {
    return radians * 180 / kPi;
}

// Strips blanks and tabs from both ends, and an all-blank text gives an empty one. Used to quote a
// box entry in a stop message.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// The order is fixed: carryForces needs the sections and their total length, and closeReport needs
// the hint and the corrected elongation. RunStop is caught first because its own message is shown,
// while other exceptions end in the general format message. After a stop, closeReport is skipped,
// so the text lacks "END".
void CalculationRun::ComputeLossElongation() {
    try {
        buildSections();
        carryForces();
    } catch (const RunStop& stop) {
        out_.stop = StopScope::Loss;
        out_.stopMessage = stop.what();
        return;
    } catch (const std::exception&) {
        out_.stop = StopScope::Loss;
        out_.stopMessage = kDataFormatError;
        return;
    }
    closeReport();
}

// Entries past kSegmentLengthCount are ignored, however many the input holds.
int CalculationRun::segmentListCount() const {
    const int given = static_cast<int>(in_.segmentLengths.size());
    return given < kSegmentLengthCount ? given : kSegmentLengthCount;
}

// j counts from 1 and isn't checked here, so callers must stay within 1..segmentListCount().
const std::string& CalculationRun::segmentText(int j) const {
    return in_.segmentLengths[static_cast<std::size_t>(j - 1)];
}

double CalculationRun::segmentEntry(int j) const {
    return finite(text::parseNumber(segmentText(j)));
}

// The columns are absolute positions. A number so wide that it overruns the next column makes at()
// throw, which stops the run. Section 0 has no piece before it, so its radius, angle and length
// stay blank.
void CalculationRun::appendSectionRow(const Section& sec, bool first) {
    ReportLine row(sec.label);
    row.at(8).mask(sec.x, "0.000").at(20).mask(sec.y, "0.000");
    if (first) {
        row.at(32).text("    ").at(45).text("    ").at(56).text("    ");
    } else {
        row.at(32).mask(sec.radius, "0.000").at(45).mask(sec.includedAngle, "0.000");
        row.at(56).mask(sec.length, "0.000");
    }
    row.at(65).mask(sec.tangentAngle, "0.000");
    appendLine(row.str());
}

// Section at x on tendon segment k, measured from the section before it.
void CalculationRun::addSection(std::string label, double x, int k) {
    const TendonGeometry& g = out_.geometry;
    // Needs at least one section in the list. The reference points into the vector and may dangle
    // after the push_back below, so every read of prev has to come before it.
    const Section& prev = out_.sections.back();
    Section sec;
    sec.label = std::move(label);
    sec.x = x;
    sec.radius = g.r[k];
    sec.centreX = g.rx0[k];
    sec.centreY = g.ry0[k];
    const double r = sec.radius;
    const double xc = sec.centreX;
    const double yc = sec.centreY;
    if (r == 0) {
        // On a straight piece yc is the slope, so y is carried on from the previous section. From
        // (10, 2.0) with slope -0.05 to x = 14, y is 1.8, the length 4.005 and the tangent angle
        // +2.862 degrees: falling is positive, rising negative.
        sec.y = finite(prev.y + (x - prev.x) * yc);
        sec.includedAngle = 0;
        sec.length = root(finite((x - prev.x) * (x - prev.x) + (sec.y - prev.y) * (sec.y - prev.y)));
        sec.tangentAngle = -std::atan(yc) * 180 / kPi;
    } else {
        const double dxc = x - xc;
        const double rise = root(finite(r * r - dxc * dxc));
        // A positive radius has its centre above the arc, so the lower half of the circle is
        // taken, and a negative one the upper half. With r = 50, centre (20, 52) and x = 34, rise
        // is 48 and y is 4.
        sec.y = r > 0 ? yc - rise : yc + rise;
        // The chord method holds only if both sections lie on the same arc, which is why the sweep
        // also places a section at the tendon points inside a calculation segment. From (20, 2) to
        // (34, 4) on that circle the chord is 14.142, the included angle 16.260 degrees and the
        // length 14.190.
        const double chord = root(finite((x - prev.x) * (x - prev.x) + (sec.y - prev.y) * (sec.y - prev.y)));
        const double h = root(finite(r * r - (chord / 2) * (chord / 2)));
        const double a = std::atan(divide(chord / 2, h));
        sec.includedAngle = 2 * a * 180 / kPi;
        sec.length = finite(std::fabs(r) * 2 * a);
        sec.tangentAngle = degrees(std::atan(divide(xc - x, yc - sec.y)));
    }
    out_.sections.push_back(sec);
    appendSectionRow(out_.sections.back(), false);
}

// Checks the length list, sets section 0 at the tendon start and sweeps towards its end. The
// lengths are checked before the table heading is appended, so a refused list leaves no heading in
// the text.
void CalculationRun::buildSections() {
    const TendonGeometry& g = out_.geometry;
    const int n = g.segmentCount;
    const double xEnd = g.x[static_cast<std::size_t>(n)];
    const int count = segmentListCount();
    out_.sections.clear();

    // The entries that reach the tendon's end must be lengths: a negative one would send the
    // sections backwards and inflate the elongation. A length of 0 is allowed.
    double total = 0;
    bool beyond = false;
    for (int j = 1; j <= count; ++j) {
        const double length = segmentEntry(j);
        if (length < 0) {
            throw RunStop("第" + std::to_string(j) + "段分段长度为负值(" + trimmed(segmentText(j)) +
                          ")，请重置分段长度！");
        }
        total = finite(total + length);
        // Strictly beyond, because the sweep also reads the entry after one that ends exactly at
        // xEnd, so that entry has to be checked too.
        if (total > xEnd) {
            beyond = true;
            break;
        }
    }
    // The sections must reach the tendon's end, else the elongation would be too short.
    if (!beyond && total < xEnd) {
        throw RunStop("分段总长度(" + mask3(total) + "m)小于x坐标最大值(" + mask3(xEnd) +
                      "m)，请重置分段长度！");
    }

    append("\r\n");
    appendLine("预应力钢筋特征值");
    appendLine("序号    x坐标(m)    y坐标(m)    半径(m)      夹角(度)   长度(m)  切角(度)");

    // Section 0 takes the geometry of tendon segment 1, which a tendon without segments lacks.
    if (n < 1) throw RunStop();
    Section first;
    first.x = g.x[0];
    first.y = g.y[0];
    first.radius = g.r[1];
    first.centreX = g.rx0[1];
    first.centreY = g.ry0[1];
    if (g.r[1] != 0) {
        first.tangentAngle = degrees(std::atan(divide(g.rx0[1] - g.x[0], g.ry0[1] - g.y[0])));
    } else {
        first.tangentAngle = -std::atan(g.ry0[1]) * 180 / kPi;
    }

    // Start segment: the calculation segment that holds X(0).
    double boundary = 0;
    int j0 = count + 1;
    for (int j = 1; j <= count; ++j) {
        const double length = segmentEntry(j);
        // The interval is half-open, so a start on a boundary belongs to the segment beginning
        // there. With lengths 5, 5, 5 a start at 5 is labelled "2" and one at 7 "2+". On a hit,
        // boundary stays at the start of segment j0, where the sweep takes over.
        if (boundary <= first.x && first.x < boundary + length) {
            j0 = j;
            break;
        }
        boundary += length;
    }
    first.label = std::to_string(j0) + (first.x == boundary ? "" : "+");
    out_.sections.push_back(first);
    appendSectionRow(first, true);

    // Sweep: every tendon point inside a calculation segment, then the segment's end boundary,
    // until the tendon ends.
    for (int j = j0; j <= count; ++j) {
        const double end = boundary + segmentEntry(j);
        // Example: boundary 5, entries of 5, tendon points at 7 and 12. Segment 2 gives "2+" at 7,
        // then "3" at 10 on tendon segment 2. Segment 3 gives "3+" at 12 and then ends the sweep,
        // since no tendon point reaches 15.
        int holder = 0;
        bool over = false;
        for (int k = 1; k <= n; ++k) {
            const double xk = g.x[static_cast<std::size_t>(k)];
            if (boundary < xk && xk < end) addSection(std::to_string(j) + "+", xk, k);
            // A tendon point exactly on the boundary becomes the holder and not an inner point, so
            // it gets one section, under the boundary's label.
            if (xk >= end) {
                holder = k;
                break;
            }
            if (k == n) {
                over = true;
                break;
            }
        }
        if (over) break;
        boundary = end;
        addSection(std::to_string(j + 1), end, holder);
    }

    double length = 0;
    for (std::size_t i = 1; i < out_.sections.size(); ++i) length = finite(length + out_.sections[i].length);
    out_.totalSectionLength = length;
}

// Share of the force left after the piece that ends at section i. The stored angle is in degrees
// and has to be turned into radians. With k = 0.0025, mu = 0.25, 10 m and 18 degrees the exponent
// is -0.1035 and the factor 0.902.
double CalculationRun::frictionFactor(int i) const {
    const Section& sec = out_.sections[static_cast<std::size_t>(i)];
    return finite(std::exp(-(v_.k * sec.length + v_.mu * sec.includedAngle * kPi / 180)));
}

// Fills the rows column by column, because each pass reads what earlier ones left: effective force
// 1, friction loss, elongation, set loss, effective force 2. The rows are printed after all of
// these, so a failing number leaves the table heading without rows.
void CalculationRun::carryForces() {
    const StressingMode mode = in_.parameters.mode;
    const double length = out_.totalSectionLength;
    const int s = out_.lastSectionIndex();
    const double t = v_.trumpet;
    const double a = v_.anchor;

    appendLine("                                 预应力钢筋的总长度(m)：" + mask3(length));
    append("\r\n");
    appendLine("1.F0：锚口及喇叭口摩阻产生的张拉力损失");
    appendLine("2.F4：孔道摩阻产生的张拉力损失,以扣除锚口及喇叭口损失后的张拉力从锚下开始计算");
    appendLine("3.F3：锚具变形和钢筋回缩产生的张拉力损失");
    appendLine("4.有效张拉力1：扣除锚口、喇叭口及孔道摩阻损失后的张拉力.用于计算伸长量");
    appendLine("5.有效张拉力2：扣除锚具变形和钢筋回缩损失后的张拉力.两端修正了喇叭口损失,为锚下张拉力");
    appendLine("6.伸长量：未考虑工具锚与工作锚之间钢筋伸长量影响");
    appendLine("7.空间管道：以管道主投影面参数进行计算并适当修正.或采用分段计算并考虑管道形态适当修正");
    append("\r\n");
    appendLine("预应力钢筋伸长量及预应力损失");
    appendLine("序号   张拉力(kN)  F0 + F4(kN)    有效张拉力1(kN)  伸长量(mm)  F3(kN)    有效张拉力2(kN)");

    const std::size_t size = static_cast<std::size_t>(s) + 1;
    std::vector<ForceRow>& f = out_.forces;
    f.assign(size, ForceRow{});
    std::vector<double> fromI(size, 0);
    std::vector<double> fromJ(size, 0);

    // Jacking force after the anchor-mouth and then the trumpet loss.
    auto afterAnchor = [&](double force) { return finite(force * (1 - a / 100) * (1 - t / 100)); };
    const bool fromIEnd = mode != StressingMode::JEnd;
    const bool fromJEnd = mode != StressingMode::IEnd;

    for (int i = 0; i <= s; ++i) {
        if (fromIEnd) {
            // With 3100 kN, 2.5 and 3 percent, section 0 starts at 2931.825 kN.
            fromI[i] = i == 0 ? afterAnchor(v_.forceI) : finite(fromI[i - 1] * frictionFactor(i));
        }
        if (fromJEnd) {
            const int j = s - i;
            // The J chain runs backwards in the same loop. The piece between j and j + 1 is stored
            // with section j + 1, hence that index for the factor.
            fromJ[j] = j == s ? afterAnchor(v_.forceJ) : finite(fromJ[j + 1] * frictionFactor(j + 1));
        }
        // Only in the last pass are both chains complete, with fromI[s] and fromJ[0] set.
        if (mode == StressingMode::BothEnds && i == s) {
            const double atJ = finite(fromI[s] * (1 - t / 100));
            if (v_.forceJ < atJ) {
                out_.warnings.push_back(
                    {"I端单端张拉时,J端产生的张拉力为" + mask3(atJ) + "(kN),大于J端设置的张拉力", false,
                     FarEndWarning::Box::Text18});
            }
            const double atI = finite(fromJ[0] * (1 - t / 100));
            if (v_.forceI < atI) {
                out_.warnings.push_back(
                    {"J端单端张拉时,I端产生的张拉力为" + mask3(atI) + "(kN),大于I端设置的张拉力", true,
                     FarEndWarning::Box::Text3});
            }
        }
    }

    // Which end governs each section; in two-end stressing the first section where the J end
    // is strictly stronger is the balance point (section 0 counts as found).
    std::optional<int> balance;
    for (int i = 0; i <= s; ++i) {
        ForceRow& row = f[i];
        switch (mode) {
            case StressingMode::IEnd:
                row.effectiveForce1 = fromI[i];
                row.stressingForce = v_.forceI;
                break;
            case StressingMode::JEnd:
                row.effectiveForce1 = fromJ[i];
                row.stressingForce = v_.forceJ;
                break;
            case StressingMode::BothEnds:
                row.effectiveForce1 = fromI[i];
                row.stressingForce = v_.forceI;
                if (fromI[i] < fromJ[i]) {
                    row.effectiveForce1 = fromJ[i];
                    row.stressingForce = v_.forceJ;
                    if (!balance) balance = i;
                }
                break;
        }
    }
    out_.balanceIndex = balance;
    switch (mode) {
        case StressingMode::IEnd: out_.hint = "提示：\r\nI端张拉"; break;
        case StressingMode::JEnd: out_.hint = "提示：\r\nJ端张拉"; break;
        case StressingMode::BothEnds:
            // Index 0 means that the J end governs from the very first section, so it is treated
            // like no balance at all.
            if (balance && *balance >= 1) {
                const Section& at = out_.sections[static_cast<std::size_t>(*balance)];
                out_.hint = std::string(kBalanceHintHead) + " " + at.label + " 断面,x坐标(m)=" + mask3(at.x);
            } else {
                // One end is too weak to meet the other: the whole tendon is stressed from the
                // stronger end, so every reverse curve counts.
                out_.hint = kNoBalanceHint;
                // Replaces the correction that the geometry took from half the curves. At 5
                // percent, 3 reverse curves counted as 1 there and gave -5; all 3 give -15.763.
                out_.elongationCorrection =
                    finite((1 - std::pow(1 + v_.p / 100, out_.geometry.reverseCurveCount)) * 100);
            }
            break;
    }
    // Measured from the jacking force, so the anchor and trumpet losses are included: 168.175 kN
    // at section 0 in the example above.
    for (ForceRow& row : f) row.frictionLoss = finite(row.stressingForce - row.effectiveForce1);

    // Elongation of each piece from the mean of the forces at its two ends.
    for (int i = 1; i <= s; ++i) {
        // GPa times mm^2 gives kN, so the quotient is in metres and the factor 1000 makes it mm. A
        // mean of 2900 kN over 10 m with E = 195 and A = 2641 gives 56.31 mm.
        const double piece = out_.sections[static_cast<std::size_t>(i)].length;
        f[i].elongation = finite(
            divide((f[i - 1].effectiveForce1 + f[i].effectiveForce1) / 2 * piece, finite(v_.e * v_.a)) *
            1000);
    }

    // Anchorage set spread over the whole tendon length, the same at every section.
    double set = v_.setI + v_.setJ;
    if (mode == StressingMode::IEnd) set = v_.setI;
    if (mode == StressingMode::JEnd) set = v_.setJ;
    // A set of 6 + 6 mm over 60 m with the same E and A costs 103.0 kN at each section.
    for (ForceRow& row : f) row.anchorageSetLoss = finite(finite(v_.a * v_.e) * divide(set * 0.001, length));

    for (ForceRow& row : f) row.effectiveForce2 = finite(row.effectiveForce1 - row.anchorageSetLoss);
    // Gives a stressed end back exactly the trumpet share that afterAnchor took, leaving the force
    // after the anchor loss less the set loss. For 3100 kN that is 90.675 kN.
    if (fromIEnd) f[0].effectiveForce2 = finite(f[0].effectiveForce2 + t / 100 * v_.forceI * (1 - a / 100));
    if (fromJEnd) f[s].effectiveForce2 = finite(f[s].effectiveForce2 + t / 100 * v_.forceJ * (1 - a / 100));
    // The far end of a one-end stressing loses the trumpet share of its neighbour.
    if (s >= 1 && mode == StressingMode::IEnd) {
        // Reads the neighbour's final effective force 2, so this has to follow the add-back above:
        // with s = 1 the neighbour is the stressed end itself.
        f[s].effectiveForce2 =
            finite(f[s].effectiveForce1 - f[s].anchorageSetLoss - t / 100 * f[s - 1].effectiveForce2);
    }
    if (s >= 1 && mode == StressingMode::JEnd) {
        f[0].effectiveForce2 =
            finite(f[0].effectiveForce1 - f[0].anchorageSetLoss - t / 100 * f[1].effectiveForce2);
    }

    for (int i = 0; i <= s; ++i) {
        const ForceRow& row = f[i];
        ReportLine line(out_.sections[static_cast<std::size_t>(i)].label);
        line.at(7).mask(row.stressingForce, "0.000").at(19).mask(row.frictionLoss, "0.000");
        line.at(34).mask(row.effectiveForce1, "0.000").at(51);
        if (i == 0) {
            line.text("   ");
        } else {
            line.mask(row.elongation, "0.000");
        }
        line.at(63).mask(row.anchorageSetLoss, "0.000").at(74).mask(row.effectiveForce2, "0.000");
        appendLine(line.str());
    }

    double total = 0;
    for (const ForceRow& row : f) total = finite(total + row.elongation);
    out_.totalElongation = total;
    // The correction is zero or negative for a positive percentage per curve: 400 mm at -5 percent
    // becomes 380 mm.
    out_.correctedElongation = finite(total * (1 + out_.elongationCorrection / 100));
    appendLine("        张拉时预应力钢筋的总伸长量(未修正,单位mm)：" + mask3(total) +
               "(修正后:" + mask3(out_.correctedElongation) + ")");
}

// Reached only when both earlier phases succeeded. The hints of one-end stressing match neither
// test, so they add no line.
void CalculationRun::closeReport() {
    if (out_.hint == kNoBalanceHint) appendLine(out_.hint);
    const std::string head = kBalanceHintHead;
    if (out_.hint.compare(0, head.size(), head) == 0) {
        // The label's line break dropped, so that the balance hint stands on one line.
        appendLine("提示：" + out_.hint.substr(std::string("提示：\r\n").size()));
    }
    out_.theoreticalText = mask3(out_.correctedElongation);
    appendLine("END");
}

}  // namespace molva::quenit::detail
