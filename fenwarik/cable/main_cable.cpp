/*
 * Calculates a cable hung between A and B from the texts of the input boxes. runCable reads and
 * checks the inputs, then computes the lengths, the stress estimate and the elongation; on request
 * it searches for the catenary's lowest point and tabulates the sag, and it may finish with the
 * elastic catenary. Nearly all arithmetic goes through the checked functions, so overflow or an
 * undefined result arrives as a CalculationFault, which runCable turns into a message and an end
 * state. Results are written as they are reached, so those obtained before a fault stay in the
 * returned structure.
 */
#include "fenwarik/cable/main_cable.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "fenwarik/cable/checked_math.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::fenwarik {

namespace c = checked;

namespace {

constexpr const char* kCrLf = "\r\n";

// Both targets are optional. The notice is recorded before the sink is called, so the record holds
// it even if the sink throws.
void tell(const NoticeSink& sink, std::vector<Notice>* record, const char* text) {
    const Notice n{kNoticeTitle, text};
    if (record) record->push_back(n);
    if (sink) sink(n);
}

double precisionValue(const std::string& text) {
    // Text that is no number becomes a fault here, which ends the run with the fault message
    // rather than an input message.
    const auto v = readNumber(text);
    if (!v) throw CalculationFault("search precision is no number");
    return *v;
}

std::string spaces(std::size_t n) { return std::string(n, ' '); }

}  // namespace

// ---- methods 1 and 2 -----------------------------------------------------------------------

double catenaryLength(double l1, double h1, double H, double q) {
    // The length is sqrt(h1^2 + (2(H/q) sh a)^2) with a = q l1 / 2H. For a taut cable a is small
    // and 2(H/q) sh a approaches l1, so the length approaches the chord; the start values give a
    // of about 0.0157 and a length near 158.93 m.
    const double a = c::div(c::fin(l1 * q), c::fin(2 * H));
    const double sha = c::sh(a);
    return c::sqrt(c::fin(c::sq(h1) + c::fin(4 * c::sq(c::div(H, q))) * c::sq(sha)));
}

CableLengths cableLengths(double l1, double h1, double H, double q) {
    CableLengths r;
    r.S = catenaryLength(l1, h1, H, q);
    // The full argument's sh is part of the method as the window shows it; evaluating it
    // here makes an overflow there fail the run before anything is written.
    c::sh(c::div(c::fin(l1 * q), H));
    r.L = c::sqrt(c::fin(c::sq(h1) + c::sq(l1)));
    const double cosp = c::div(l1, r.L);
    const double num = c::fin(c::fin(c::sq(q) * c::pow(l1, 3)) * cosp);
    // Parabola approximation: the chord plus q^2 l1^3 cos p / (24 H^2), so the result always
    // exceeds the chord for positive inputs.
    r.parabolicS = c::fin(r.L + c::div(num, c::fin(24 * c::sq(H))));
    return r;
}

double catenaryElongation(double l1, double h1, double H, double q, double E, double A) {
    const double a = c::div(c::fin(l1 * q), c::fin(2 * H));
    const double sha = c::sh(a);
    const double cha = c::ch(a);
    const double b = c::div(c::fin(l1 * q), H);
    const double shb = c::sh(b);
    // E in GPa times A in cm2 needs the factor 100 to give kN: 1 GPa is 1e6 kN/m2 and 1 cm2 is
    // 1e-4 m2. The start values give 1133145 kN.
    const double EA = c::fin(c::fin(100 * E) * A);
    const double inner =
        c::fin(shb + c::fin(c::sq(c::div(c::fin(q * h1), H)) * c::div(cha, sha)));
    // The bracket sums the span and H/q times the hyperbolic terms; H/(2EA) turns it into metres
    // of stretch. sh a is a divisor in it, so an argument that comes out as zero raises a fault.
    return c::fin(c::div(H, c::fin(2 * EA)) * c::fin(l1 + c::fin(c::div(H, q) * inner)));
}

// ---- vertex search ------------------------------------------------------------------------

namespace {

// Tests a trial position of the lowest point. Abscissas are measured from that point, and a
// difference of zero means the catenary through A also passes through B, h1 higher.
struct Scan {
    double l1, h1, c;
    // Height of the catenary y = c*ch(u/c) at abscissa u.
    double height(double u) const { return c::fin(c * c::ch(c::div(u, c))); }
    double outsideA(double x0) const {
        // A lies x0 to the right of the lowest point and B l1 further on.
        return c::fin(height(c::fin(x0 + l1)) - c::fin(height(x0) + h1));
    }
    double betweenAB(double x0) const {
        // A lies x0 to the left and B l1 - x0 to the right. ch is even, so A's distance can be
        // used without its sign.
        return c::fin(height(c::fin(l1 - x0)) - c::fin(height(x0) + h1));
    }
    double D(VertexCase where, double x0) const {
        return where == VertexCase::OutsideA ? outsideA(x0) : betweenAB(x0);
    }
};

// One pass of the fine search: from the coarse hit - 1 m to the coarse hit + 99 m in mm.
std::optional<double> fineScan(const Scan& s, VertexCase where, double hit, double precision) {
    // Positions come from a whole-number counter, so no step error builds up. A coarse hit at 500
    // m starts at 499.000 m and ends at 599.000 m. The first position under the precision is
    // taken, not the closest one.
    const double start = (hit - 1) * 1000;
    for (int k = 0; k <= 100000; ++k) {
        const double x0 = (start + k) / 1000;
        if (std::fabs(s.D(where, x0)) < precision) return x0;
    }
    return std::nullopt;
}

}  // namespace

Vertex findVertex(double l1, double h1, double H, double q, const std::string& coarseText,
                  const std::string& fineText, const VertexSearchHooks& hooks) {
    const auto say = [&](const char* text) { tell(hooks.notice, nullptr, text); };
    Vertex v;
    // c = H/q is the catenary's parameter; both scans and the later table use this same value.
    v.c = c::div(H, q);
    const Scan scan{l1, h1, v.c};

    // Refines a coarse hit and, if that fails, tries once more with 0.005. The fine precision is
    // read only here, so a bad text in that box does no harm until a coarse hit exists.
    const auto fine = [&](VertexCase where, double hit) -> Vertex {
        double precision = precisionValue(fineText);
        if (auto x0 = fineScan(scan, where, hit, precision)) return {where, *x0, v.c};
        // A precision that is already 0.005 skips the retry, which would only repeat the same
        // scan. Zero or a negative precision can never be met by the strict comparison and so
        // always reaches the retry.
        if (precision != 0.005) {
            say("精度设置不合理，不能找到最低点x0精确值，将精度设置为0.005进行查找");
            if (hooks.finePrecisionReset) hooks.finePrecisionReset();
            precision = 0.005;
            if (auto x0 = fineScan(scan, where, hit, precision)) return {where, *x0, v.c};
        }
        // No position of the window meets the fine precision: there is no vertex to tabulate.
        say("初步查找精度设置不合理");
        return {VertexCase::NotFound, 0, v.c};
    };

    const double coarse = precisionValue(coarseText);
    // The position outside A is looked for first, in whole metres; the scan between A and B runs
    // only when this one has no hit. The height difference grows with x0, so a cable whose lowest
    // point lies inside the span normally finds nothing here.
    for (int k = 0; k <= 100000; ++k) {
        if (std::fabs(scan.outsideA(k)) < coarse) {
            say("在a点之外100000m范围内找到最低点x0值");
            return fine(VertexCase::OutsideA, k);
        }
    }
    say("精度设置等原因，在a点之外100000m范围内没有找到最低点x0值");

    // n + 22 whole-metre positions from 10 m beyond A to 11 m beyond B (n = l1 rounded).
    // The positions are 32-bit whole numbers like the program's other rounded values; a wider
    // span is a fault, not a scan of billions of metres that would freeze the window for hours.
    std::int64_t n = 0;
    try {
        n = text::toInt32(l1);
    } catch (const text::RangeError&) {
        throw CalculationFault("span outside the whole-number range");
    }
    // n is held in 64 bits, so adding 11 cannot overflow before the comparison.
    if (n + 11 > std::numeric_limits<std::int32_t>::max())
        throw CalculationFault("span outside the whole-number range");
    for (std::int64_t k = -10; k <= n + 11; ++k) {
        const double x0 = static_cast<double>(k);
        if (std::fabs(scan.betweenAB(x0)) < coarse) {
            say("在a/b之间找到最低点x0值");
            return fine(VertexCase::BetweenAB, x0);
        }
    }
    say("精度设置等原因，在a/b之间没有找到最低点x0值");
    return v;
}

// ---- sag table ----------------------------------------------------------------------------

namespace {

struct SagWriter {
    SagResult& out;
    double l1, h1, H, A;

    // Writes one line and the same point into the table. Rows must come in rising index order
    // without gaps, because points is taken from the last index and tension reads the row before.
    void row(int index, double x, double y, double f) {
        const std::string xs = fmt4(x), ys = fmt4(y), fs = fmt4(f);
        // Checked before the padding below, where an unsigned subtraction would otherwise wrap.
        // The last column needs no limit because nothing follows it.
        if (xs.size() > 11 || ys.size() > 11) throw CalculationFault("sag table column overflow");
        out.text += kCrLf + xs + spaces(11 - xs.size()) + ys + spaces(11 - ys.size()) + fs;
        out.table.x[index] = x;
        out.table.f[index] = f;
        out.points = index + 1;
    }
    // H times the length of the segment from point i-1 to point i over its horizontal span.
    double tension(int i) const {
        const auto& t = out.table;
        const double dx = c::fin(t.x[i] - t.x[i - 1]);
        // The table keeps the sag, not y, so y is recovered as the chord height h1 x / l1 minus f.
        const double yi = c::fin(c::div(c::fin(h1 * t.x[i]), l1) - t.f[i]);
        const double yp = c::fin(c::div(c::fin(h1 * t.x[i - 1]), l1) - t.f[i - 1]);
        const double dy = c::fin(yi - yp);
        // A segment with dx = 1 and dy = 0.75 has length 1.25, so the tension is 1.25 H.
        return c::div(H, c::div(dx, c::sqrt(c::fin(c::sq(dx) + c::sq(dy)))));
    }
    void endLines() {
        out.text += std::string(kCrLf) + "A端张力(kN)：" + fmt3(out.TA);
        // kN over cm2 times 10 gives MPa.
        out.text += std::string(kCrLf) + "A端应力(MPa)：" + fmt3(c::fin(c::div(out.TA, A) * 10));
        out.text += std::string(kCrLf) + "B端张力(kN)：" + fmt3(out.TB);
        out.text += std::string(kCrLf) + "B端应力(MPa)：" + fmt3(c::fin(c::div(out.TB, A) * 10));
        out.text += std::string(kCrLf) + "End";
        // Set last, so a fault while the tensions or stresses are formatted leaves the result not
        // marked complete.
        out.complete = true;
    }
};

}  // namespace

void tabulateSag(const Vertex& v, double l1, double h1, double H, double A, SagResult& out) {
    // The caller's object is filled in place, not returned, so after a fault in a later row it
    // still holds the text written so far; runCable relies on this.
    out = SagResult{};
    if (v.where == VertexCase::NotFound) {
        out.text = "悬链线原点坐标未找到";
        for (const char* line : {"1.张拉力太大,矢度太小", "2.张拉力太小,矢度太大",
                                 "3.水平距,竖向距等参数超出范围", "4.精度设置太小或太大", "End"})
            out.text += std::string(kCrLf) + line;
        return;
    }
    SagWriter w{out, l1, h1, H, A};
    const double cc = v.c, x0 = v.x0;
    const auto height = [&](double u) { return c::fin(cc * c::ch(c::div(u, cc))); };
    // 101 stations at j/100 of the span, with 0 at A and 100 at B.
    const auto station = [&](int j) { return c::div(c::fin(j * l1), 100); };
    const auto sag = [&](double x, double y) { return c::fin(c::div(c::fin(h1 * x), l1) - y); };
    const double y0 = height(x0);
    const char* header = "x坐标(m)   y坐标(m)   f矢度(m)";

    if (v.where == VertexCase::OutsideA) {
        out.text = "悬链线原点坐标x0=" + fmt4(-x0) + "(m)";
        out.text += std::string(kCrLf) + "悬链线原点坐标y0=" + fmt4(-y0) + "(m)";
        out.text += std::string(kCrLf) + header;
        out.vertexInserted = 0;
        for (int j = 0; j <= 100; ++j) {
            // u is measured from the lowest point for the height formula; x is measured from A for
            // the table.
            const double u = c::fin(x0 + station(j));
            const double x = c::fin(u - x0);
            const double y = c::fin(height(u) - y0);
            w.row(j, x, y, sag(x, y));
            if (j == 1) out.TA = w.tension(1);
            if (j == 100) out.TB = w.tension(100);
        }
        w.endLines();
        return;
    }

    // The height of A above the lowest point, since the catenary's height there is c itself.
    const double d = c::fin(y0 - cc);
    out.text = "悬链线原点坐标x0=" + fmt4(x0) + "(m)";
    out.text += std::string(kCrLf) + "悬链线原点坐标y0=" + fmt4(-d) + "(m)";
    out.text += std::string(kCrLf) + header;
    out.vertexInserted = 0;
    // From A to the vertex; a vertex between two stations becomes a point of its own.
    for (int j = 0; j <= 100; ++j) {
        double u = c::fin(x0 - station(j));
        // With l1 = 100 and x0 = 30.5, station 31 would give u = -0.5. It is replaced by the
        // lowest point itself at x = 30.5, stored as row 31, and station 31 then follows as row
        // 32.
        if (u < 0) {
            u = 0;
            out.vertexInserted = 1;
        }
        const double x = c::fin(x0 - u);
        const double y = c::fin(height(u) - y0);
        w.row(j, x, y, sag(x, y));
        if (j == 1) out.TA = w.tension(1);
        // Counts when the lowest point lies at or beyond B, because the second loop then adds no
        // row. Otherwise that loop replaces the value at its own last station.
        if (j == 100) out.TB = w.tension(100);
        if (u == 0) break;
    }
    // From the vertex on to B.
    for (int j = 0; j <= 100; ++j) {
        const double vv = c::fin(station(j) - x0);
        // Skips the stations already written, and also a station exactly at the lowest point, so
        // no point appears twice.
        if (vv <= 0) continue;
        const double x = c::fin(x0 + vv);
        const double y = c::fin(height(vv) - y0);
        // An inserted lowest point shifts the later rows by one, which makes 102 rows instead of
        // 101.
        const int k = out.vertexInserted == 1 ? j + 1 : j;
        w.row(k, x, y, sag(x, y));
        // The first segment is formed here only when the lowest point was row 0, that is, not to
        // the right of A.
        if (k == 1) out.TA = w.tension(1);
        if (j == 100) out.TB = w.tension(k);
    }
    w.endLines();
    out.belowZero = true;
}

// ---- elastic catenary ---------------------------------------------------------------------

void elasticCable(double l1, double h1, double H, double q, double E, double A, ElasticResult& out) {
    out = ElasticResult{};
    // Level supports get no elastic calculation: out stays as just reset and ran is not set.
    if (h1 == 0) return;
    out.ran = true;
    auto& box = out.boxes;

    const double L = c::sqrt(c::fin(c::sq(l1) + c::sq(h1)));
    const double EA = c::fin(c::fin(100 * E) * A);
    const double k = c::fin(2 * EA);

    const double p = c::atan(c::div(h1, l1));
    const double cosp = c::cos(p);
    const double Na = c::div(H, cosp);
    // The vertical force at A is the part due to the chord's slope less half the weight taken
    // along the chord. The start values give about 1518.9 - 38.9 = 1480.0 kN.
    const double Va =
        c::fin(c::fin(c::div(h1, l1) * H) - c::div(c::fin(c::div(q, cosp) * l1), 2));
    const double Nb = c::sqrt(c::fin(c::sq(H) + c::sq(c::fin(c::fin(q * L) + Va))));
    // The boxes are filled as soon as each value is known, so a fault further down leaves the
    // earlier ones in place.
    box.Na = fmt4(Na);
    box.Nb = fmt4(Nb);

    // Tb from Tb^2 + k*Tb = Ta^2 + k*Ta + k*q*h1.
    const auto upperTension = [&](double Ta) {
        const double rhs =
            c::fin(c::fin(c::sq(Ta) + c::fin(k * Ta)) + c::fin(c::fin(k * q) * h1));
        // The larger root of the quadratic, which is positive for a positive right side. With k =
        // 2 and rhs = 3 it gives 1, and 1 + 2 = 3.
        return c::div(c::fin(-k + c::sqrt(c::fin(c::sq(k) + c::fin(4 * rhs)))), 2);
    };

    // End slope scan: trial slopes 0.0001 .. 50 at A, the first that closes the span wins.
    double kn = 0;
    int trial = 0;
    for (int i = 1; i <= 500000; ++i) {
        trial = i;
        const double x = i / 10000.0;
        // A trial slope x fixes the tension at A, that gives the tension at B and the horizontal
        // force, and the span condition then yields a new horizontal force Hn. The slope belonging
        // to Hn is compared with x. A fault in any trial ends the calculation; it does not move on
        // to the next slope.
        const double Ta = c::div(Va, c::sin(c::atan(x)));
        const double Tb = upperTension(Ta);
        const double Hp = c::sqrt(c::fin(c::sq(Ta) - c::sq(Va)));
        const double u = c::acosh(c::div(Tb, Hp));
        const double w = c::asinh(c::div(Va, Hp));
        // This is the vertical force at B, because the horizontal force is the same at both ends.
        const double root = c::sqrt(c::fin(c::fin(c::sq(Tb) - c::sq(Ta)) + c::sq(Va)));
        const double denom =
            c::fin(c::fin(c::fin(u + c::div(root, EA)) - w) - c::div(Va, EA));
        const double Hn = c::div(c::fin(q * l1), denom);
        const double s1 = c::div(Va, c::sqrt(c::fin(c::sq(Hn) + c::sq(Va))));
        // s1 is the sine of the end angle, and atan(s1 / sqrt(1 - s1^2)) is its arcsine, so kn is
        // the slope Va / Hn.
        kn = c::tan(c::atan(c::div(s1, c::sqrt(c::fin(1 - c::sq(s1))))));
        if (std::fabs(kn - x) <= 0.0001) break;
    }
    // A count of 500000 is reached when no trial closed earlier, or only the last did. The slope
    // computed from that last trial is then used all the same.
    out.endSlopeTrial = trial;
    // The recomputed slope is carried on, not the trial value, which may differ from it by up to
    // 0.0001.
    const double Ka = kn;
    box.Ka = fmt4(Ka);

    const double Ta = c::div(Va, c::sin(c::atan(Ka)));
    const double Tb = upperTension(Ta);
    box.Ta = fmt4(Ta);
    box.Tb = fmt4(Tb);

    const double Hc = c::sqrt(c::fin(c::sq(Ta) - c::sq(Va)));
    const double Vb = c::sqrt(c::fin(c::sq(Tb) - c::sq(Hc)));
    const double Kb = c::div(Vb, Hc);
    box.Kb = fmt4(Kb);

    // Largest sag, where the cable runs parallel to the chord.
    const double cr = c::div(h1, l1);
    // Where the cable is parallel to the chord its slope is h1/l1, and xm is the distance from A
    // at which that slope occurs. g is the same inverse function for the slope at A.
    const double a0 = c::asinh(cr);
    const double sh0 = c::sh(a0);
    const double g = c::asinh(c::div(Va, c::sqrt(c::fin(c::sq(Ta) - c::sq(Va)))));
    const double HcQ = c::div(Hc, q);
    const double xm = c::fin(
        HcQ * c::fin(c::fin(c::fin(a0 + c::fin(c::div(Hc, EA) * sh0)) - g) - c::div(Va, EA)));
    const double twoEAq = c::fin(c::fin(2 * EA) * q);
    const double onePlus = c::fin(1 + c::sq(cr));
    // Chord height at xm minus cable height at xm, built up term by term: the terms with H/q and
    // Ta/q belong to the inextensible shape, those over 2EAq to the stretch.
    double fmax = c::div(c::fin(h1 * xm), l1);
    fmax = c::fin(fmax - c::fin(HcQ * c::sqrt(onePlus)));
    fmax = c::fin(fmax - c::div(c::fin(c::sq(Hc) * onePlus), twoEAq));
    fmax = c::fin(fmax + c::div(Ta, q));
    fmax = c::fin(fmax + c::div(c::sq(Ta), twoEAq));
    box.fmax = fmt4(fmax);

    // Midspan slope scan in steps of 1e-7 between the end slopes.
    const double R = c::fin(c::fin(c::div(c::fin(c::div(l1, 2) * q), Hc) + g) + c::div(Va, EA));
    const double HcEA = c::div(Hc, EA);
    std::int64_t j0 = 0, j1 = 0;
    try {
        // Slopes are scaled by 1e7 to whole numbers and widened by one step at each end, so
        // rounding does not cut off an end slope. The 32-bit limit puts the largest slope near
        // 214.7.
        j0 = std::int64_t{text::toInt32(c::fin(Ka * 10000000))} - 1;
        j1 = std::int64_t{text::toInt32(c::fin(Kb * 10000000))} + 1;
    } catch (const text::RangeError&) {
        throw CalculationFault("end slope outside the whole-number range");
    }
    if (j0 < std::numeric_limits<std::int32_t>::min() || j1 > std::numeric_limits<std::int32_t>::max())
        throw CalculationFault("end slope outside the whole-number range");
    const auto residual = [&](double t) {
        return c::fin(R - c::fin(c::asinh(t) + c::fin(HcEA * t)));
    };
    double t = 0;
    // If the slope at A exceeds the slope at B by more than the added steps, the range is empty
    // and t stays 0.
    if (j0 <= j1) {
        // The residual falls strictly with t (HcEA > 0) by far more per step than its rounding
        // error, so a scan that cannot meet the tolerance any more ends at j1 at once.
        const double lastT = j1 / 10000000.0;
        // A residual still above the tolerance at the last position means no earlier one can meet
        // it, as earlier residuals are larger.
        if (residual(lastT) > 0.000001 + 1e-9) {
            t = lastT;
        } else {
            for (std::int64_t j = j0; j <= j1; ++j) {
                t = j / 10000000.0;
                const double r = residual(t);
                if (std::fabs(r) <= 0.000001) break;
                // The residual has passed through the tolerance band without a hit and can only
                // fall further. The extra 1e-9 keeps rounding at the band's edge from ending the
                // scan early.
                if (r < -(0.000001 + 1e-9)) {
                    t = lastT;
                    break;
                }
            }
        }
    }
    const double a1 = c::asinh(t);
    const double c1 = c::ch(a1);
    const double ym = c::fin(
        HcQ * c::fin(c::fin(c::fin(c1 + c::div(c::fin(c::sq(c1) * Hc), c::fin(2 * EA))) -
                            c::div(Ta, Hc)) -
                     c::div(c::sq(Ta), c::fin(c::fin(2 * EA) * Hc))));
    // ym is the cable's height above A at midspan, and the chord is at h1/2 there.
    double fmid = c::fin(c::div(h1, 2) - ym);
    // t is only accurate to the scan's tolerance, so the midspan sag could come out slightly above
    // the largest sag; it is limited to it.
    if (fmid > fmax) fmid = fmax;
    box.fmid = fmt4(fmid);

    const double b2 = c::asinh(Kb);
    const double s2 = c::sh(b2);
    const double c2 = c::ch(b2);
    // The stretched length, added up from the terms at B less those at A.
    double S = c::div(c::fin(c::sq(Hc) * c::fin(c::fin(s2 * c2) + b2)), twoEAq);
    S = c::fin(S + c::div(c::fin(s2 * Hc), q));
    S = c::fin(S - c::div(c::fin(c::fin(Ta * Va) + c::fin(c::fin(c::sq(Ta) - c::sq(Va)) * g)),
                          twoEAq));
    S = c::fin(S - c::div(Va, q));
    // The unstretched length. sh(asinh(Kb)) is Vb/Hc, so this equals (Vb - Va)/q: the cable's
    // weight is the difference between the vertical end forces.
    const double S0 = c::fin(HcQ * c::fin(s2 - c::div(Va, Hc)));
    box.S = fmt4(S);
    box.S0 = fmt4(S0);
    box.dL = fmt4(c::fin(S - S0));
}

// ---- the run ------------------------------------------------------------------------------

CableRunResult runCable(const CableRunInput& in, const VertexSearchHooks& hooks) {
    // The checks are interleaved with the calculation. l1, h1, H and q are read first and the
    // lengths and stress computed from them, so a wrong modulus or area still returns those
    // results.
    CableRunResult r;
    r.busyLabel = kBusyText;
    const auto say = [&](const char* text) { tell(hooks.notice, &r.notices, text); };
    // The shared error exit: tell the user, clear the busy label, set the end state and return a
    // copy of what has been filled so far.
    const auto fail = [&](RunEnd end, const char* text) {
        say(text);
        r.busyLabel.clear();
        r.end = end;
        return r;
    };

    const auto l1 = readNumber(in.cable.l1);
    // Stored before the test, so the caller also receives a value that is refused just below.
    r.l1 = l1;
    if (!l1 || *l1 <= 0) return fail(RunEnd::InputError, "水平距数据格式错误！");
    const auto h1 = readNumber(in.cable.h1);
    r.h1 = h1;
    if (!h1 || *h1 < 0) return fail(RunEnd::InputError, "竖向距数据格式错误！");
    const auto H = readNumber(in.cable.H);
    if (!H || *H <= 0) return fail(RunEnd::InputError, "水平力数据格式错误！");
    const auto q = readNumber(in.cable.q);
    if (!q || *q <= 0) return fail(RunEnd::InputError, "索自重数据格式错误！");

    CableLengths len;
    try {
        // A fault in here leaves the length texts unset; a fault in the stress estimate comes
        // after them and keeps them.
        len = cableLengths(*l1, *h1, *H, *q);
        r.length = fmt3(len.S);
        r.parabolicLength = fmt3(len.parabolicS);
        r.chord = fmt3(len.L);
        len.sigma = estimatedStress(*l1, *h1, *H, *q);
        r.stress = fmt3(len.sigma);
        r.verdict = stressVerdict(len.sigma);
    } catch (const CalculationFault&) {
        return fail(RunEnd::Fault, kRunFaultText);
    }

    const auto E = readNumber(in.cable.E);
    if (!E || *E <= 0) return fail(RunEnd::InputError, "弹性模量数据格式错误！");
    const auto A = readNumber(in.cable.A);
    if (!A || *A <= 0) return fail(RunEnd::InputError, "面积数据格式错误！");

    // A step that fails here is passed over; the steps built on it are passed over with it.
    try {
        const double dL = catenaryElongation(*l1, *h1, *H, *q, *E, *A);
        // Set before the unstressed length is formed, so it remains if that later step fails.
        r.elongation = fmt3(dL);
        const double S0 = c::fin(len.S - dL);
        r.unstressed = fmt3(S0);
        r.ratioTip = "无应力索长/斜边长(%)：" + fmt3(c::fin(c::div(S0, len.L) * 100));
    } catch (const CalculationFault&) {
    }

    try {
        if (in.method3) {
            // findVertex passes its notices on without recording them, so these wrappers add them
            // to the result and then call the window's own hooks, if any.
            VertexSearchHooks searchHooks;
            searchHooks.notice = [&](const Notice& n) {
                r.notices.push_back(n);
                if (hooks.notice) hooks.notice(n);
            };
            searchHooks.finePrecisionReset = [&] {
                r.finePrecisionReset = true;
                r.ratioTip.clear();  // the precision box's change handling removes it
                if (hooks.finePrecisionReset) hooks.finePrecisionReset();
            };
            const Vertex v = findVertex(*l1, *h1, *H, *q, in.coarsePrecision, in.finePrecision,
                                        searchHooks);
            r.vertex = v;
            SagResult sag;
            try {
                tabulateSag(v, *l1, *h1, *H, *A, sag);
            } catch (const CalculationFault&) {
                // Keeps the partial table text for the result box, then rethrows so that the outer
                // handler ends the run as a fault.
                r.resultBox = sag.text;
                throw;
            }
            r.resultBox = sag.text;
            // The table is handed over only when it is complete; otherwise the box shows the text
            // alone.
            if (sag.complete) {
                r.sagTable = sag.table;
                r.sagResult = true;
                r.vertexInserted = sag.vertexInserted;
                r.sagPoints = sag.points;
            }
            // A lowest point tabulated by the second branch of tabulateSag ends the run here: the
            // elastic calculation is skipped and the busy label keeps this message instead of
            // being cleared.
            if (sag.belowZero) {
                r.busyLabel = kBelowZeroText;
                r.end = RunEnd::BelowZero;
                return r;
            }
        }
        // Reached without the vertex search too. The result is written straight into r, so box
        // texts filled before a fault are still returned.
        elasticCable(*l1, *h1, *H, *q, *E, *A, r.elastic);
    } catch (const CalculationFault&) {
        return fail(RunEnd::Fault, kRunFaultText);
    }
    r.busyLabel.clear();
    r.end = RunEnd::Normal;
    return r;
}

}  // namespace molva::fenwarik
