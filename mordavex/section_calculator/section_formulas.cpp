/*
 * Turns the typed inputs of the eleven closed-form shapes into the six section values, or throws
 * SectionError when they give no valid section. computeFromTexts takes the shape's row from
 * shapeSpec, parses and checks each box, and calls the shape's formula with the values in the
 * row's order. Lengths are in cm throughout, and inertia is divided by 10000 and moduli by 100 for
 * the result units. Some formulas fill all six values themselves, others hand F, Ix and the two
 * edge distances to fromIx; both ways end in checked.
 */
#include "mordavex/section_calculator/section_formulas.h"

#include <cmath>

#include "platform/text/numbers.h"

namespace molva::mordavex::section {

namespace {

constexpr std::string_view kPositive = "大于0";
constexpr std::string_view kNonNegative = "不小于0";
constexpr std::string_view kInner = "不小于0,小于外径";

const std::array<ShapeSpec, kShapeCount>& specs() {
    // Rows must stand in the order of the Shape values, because shapeSpec indexes the table by
    // value minus one. The order of the inputs within a row is also the argument order that
    // computeFromTexts relies on. The formula strings are labels that nothing evaluates, so an
    // edit there changes no result.
    static const std::array<ShapeSpec, kShapeCount> table{{
        {Shape::Rectangle, "section1", "矩形截面特性",
         {{"边长a(cm)", kPositive, Accept::Positive}, {"边长b(cm)", kPositive, Accept::Positive}},
         kMessageWithStop,
         {"面积：F=a*b", "惯性矩：Ix=a*b^3/12", "截面抵抗矩：Wxt=Wxb=a*b^2/6", "重心至相应边的距离：ex=b/2",
          "回转半径：rx=(Ix/F)^0.5=0.289*b"}},
        {Shape::Circle, "section2", "圆形截面特性",
         {{"直径d(cm)", kPositive, Accept::Positive}},
         kMessageWithoutStop,
         {"面积：F=Π*d^2/4", "惯性矩：Ix=Π*d^4/64", "截面抵抗矩：Wxt=Wxb=Π*d^3/32", "重心至相应边的距离：ex=d/2",
          "回转半径：rx=(Ix/F)^0.5=d/4"}},
        {Shape::Triangle, "section3", "三角形截面特性",
         {{"底边长b(cm)", kPositive, Accept::Positive}, {"高度h(cm)", kPositive, Accept::Positive}},
         kMessageWithoutStop,
         {"面积：F=b*h/2", "惯性矩：Ix=b*h^3/36", "截面抵抗矩：Wxt=b*h^2/24", "截面抵抗矩：Wxb=b*h^2/12",
          "重心至相应边的距离：ex=2*h/3", "回转半径：rx=(Ix/F)^0.5=0.236*h"}},
        {Shape::Trapezoid, "section4", "梯形截面特性",
         {{"顶边长a(cm)", kNonNegative, Accept::NonNegative},
          {"底边长b(cm)", kNonNegative, Accept::NonNegative},
          {"高度h(cm)", kPositive, Accept::Positive}},
         kMessageWithoutStop,
         {"面积：F=(a+b)*h/2", "惯性矩：Ix=h^3*(a^2+4*a*b+b^2)/(36*(a+b))", "截面抵抗矩：Wxt=Ix/ex",
          "截面抵抗矩：Wxb=Ix/(h-ex)", "重心至相应边的距离：ex=h*(a+2*b)/(3*(a+b))", "回转半径：rx=(Ix/F)^0.5"}},
        {Shape::Ellipse, "section5", "椭圆形截面特性",
         {{"X向半轴长度a(cm)", kPositive, Accept::Positive}, {"Y向半轴长度b(cm)", kPositive, Accept::Positive}},
         kMessageWithoutStop,
         {"面积：F=Π*a*b", "惯性矩：Ix=Π*a*b^3/4", "截面抵抗矩：Wxt=Wxb=Π*a*b^2/4", "重心至相应边的距离：ex=b",
          "回转半径：rx=(Ix/F)^0.5=b/2"}},
        {Shape::Semicircle, "section6", "半圆形截面特性",
         {{"直径d(cm)", kPositive, Accept::Positive}},
         kMessageWithoutStop,
         {"面积：F=Π*d^2/8", "惯性矩：Ix=0.00686*d^4", "截面抵抗矩：Wxt=0.0238*d^3", "截面抵抗矩：Wxb=0.0323*d^3",
          "重心至相应边的距离：ex=0.2878*d", "回转半径：rx=(Ix/F)^0.5=0.1319*d"}},
        {Shape::HalfAnnulus, "section7", "半圆环截面特性",
         {{"外直径D(cm)", kPositive, Accept::Positive}, {"内直径d(cm)", kInner, Accept::Inner}},
         kMessageWithoutStop,
         {"面积：F=Π*(D^2-d^2)/8", "惯性矩：Ix=0.00686*(D^4-d^4)-(0.0177*D^2*d^2*(D-d)/(D+d))",
          "截面抵抗矩：Wxt=Ix/ex", "截面抵抗矩：Wxb=Ix/(D/2-ex)",
          "重心至相应边的距离：ex=(D/2-(2*(D^2+D*d+d^2))/(3*Π*(D+d)))", "回转半径：rx=(Ix/F)^0.5"}},
        {Shape::Sector, "section8", "扇形截面特性",
         {{"半径r(cm)", kPositive, Accept::Positive}, {"角度a(度)", kPositive, Accept::Positive}},
         kMessageWithoutStop,
         {"面积：F=Π*r^2*a/360",
          "惯性矩：Ix=r^4/4*(Π*a/360+sin(a*Π/360)*cos(a*Π/360)-16*(sin(a*Π/360))^2/(9*Π*a/360))",
          "截面抵抗矩：Wxt=Ix/ex", "截面抵抗矩：Wxb=Ix/(r-ex)",
          "重心至相应边的距离：ex=r*(1-2*sin(a*Π/360)/(3*Π*a/360))", "回转半径：rx=(Ix/F)^0.5"}},
        {Shape::Segment, "section9", "弓形截面特性",
         {{"半径r(cm)", kPositive, Accept::Positive}, {"角度a(度)", kPositive, Accept::Positive}},
         kMessageWithoutStop,
         {"面积：F=r^2/2*(a*Π/180-sin(a*Π/180))", "惯性矩：Ix=r^4/8*(Π*a/180-sin(a*Π/180)*cos(a*Π/180))-F*(r-ex)^2",
          "截面抵抗矩：Wxt=Ix/ex", "截面抵抗矩：Wxb=Ix/(r-ex-cos(Π*a/360)*r)",
          "重心至相应边的距离：ex=r*(1-4/3*(sin(a*Π/360))^3/(Π*a/180-sin(Π*a/180)))", "回转半径：rx=(Ix/F)^0.5"}},
        {Shape::PartialAnnulus, "section10", "部分环形截面特性",
         {{"外径R(cm)", kPositive, Accept::Positive},
          {"内径r(cm)", kInner, Accept::Inner},
          {"角度a(度)", kPositive, Accept::Positive}},
         kMessageWithStop,
         {"面积：F=(a*Π/360)*(R^2-r^2)",
          "惯性矩：Ix=1/4*(Π*a/360+sin(a*Π/360)*cos(a*Π/360)-16*(sin(a*Π/360))^2/(9*a*Π/360))*(R^4-r^4)-4*(sin(a*Π/360))^2*R^2*r^2*(R-r)/(9*a*Π/360*(R+r))",
          "截面抵抗矩：Wxt=Ix/ex", "截面抵抗矩：Wxb=Ix/(R-ex-cos(Π*a/360)*r)",
          "重心至相应边的距离：ex=R-2/3*sin(a*Π/360)/(Π*a/360)*(R^3-r^3)/(R^2-r^2)", "回转半径：rx=(Ix/F)^0.5"}},
        {Shape::HalfEllipse, "section11", "半椭圆截面特性",
         {{"X向半轴长a(cm)", kPositive, Accept::Positive}, {"Y向半轴长b(cm)", kPositive, Accept::Positive}},
         kMessageWithStop,
         {"面积：F=Π*a*b/2", "惯性矩：Ix=a*b^3*(Π/8-8/(9*Π))", "截面抵抗矩：Wxt=Ix/ex", "截面抵抗矩：Wxb=Ix/(b-ex)",
          "重心至相应边的距离：ex=b-4*b/(3*Π)", "回转半径：rx=(Ix/F)^0.5"}},
    }};
    return table;
}

// The power operator of the formulas.
double pw(double x, double y) { return std::pow(x, y); }

void requirePositive(double v) {
    if (!std::isfinite(v) || !(v > 0)) throw SectionError("non-positive or non-finite section value");
}

// Every value of a result is finite and positive: a section has a positive area, inertia and
// extent, and its centroid lies strictly between its upper edge and its bottom reference. A
// value that breaks this (a division by zero, an overflow, the remainder of the stored pi in a
// full-circle sector) is refused rather than shown.
SectionValues checked(const SectionValues& v) {
    for (double x : {v.F, v.Ix, v.Wxt, v.Wxb, v.ex, v.rx}) requirePositive(x);
    return v;
}

// Moduli and radius of gyration from the shown moment of inertia.
SectionValues fromIx(double F, double Ix, double ex, double bottom) {
    SectionValues v;
    v.F = F;
    v.Ix = Ix;
    v.ex = ex;
    // Ix arrives already divided by 10000, so it is taken back to cm⁴ before each division. With
    // Ix = 0.02 and ex = 4, 200 / 4 = 50 cm³, shown as 0.5.
    v.Wxt = (Ix * 10000 / ex) / 100;
    v.Wxb = (Ix * 10000 / bottom) / 100;
    v.rx = pw(Ix * 10000 / F, 0.5);
    // The centroid lies measurably between the upper edge and the bottom reference. A distance at
    // the level of rounding is none: in a full-circle sector the centroid is the vertex, and
    // only the remainder of the stored pi is left of the bottom distance.
    const double height = std::abs(ex) + std::abs(bottom);
    // The height adds absolute values so that a negative distance cannot cancel the other one.
    // Both tests are written as a negated "greater than", so a NaN, a negative distance and a
    // height of zero are refused too.
    if (!(ex > 1e-9 * height) || !(bottom > 1e-9 * height)) throw SectionError("centroid on an edge");
    return checked(v);
}

}  // namespace

const ShapeSpec& shapeSpec(Shape shape) {
    const int i = static_cast<int>(shape);
    if (i < 1 || i > kShapeCount) throw std::out_of_range("no such section shape");
    return specs()[static_cast<std::size_t>(i - 1)];
}

SectionValues computeFromTexts(Shape shape, const std::vector<std::string>& texts) {
    const ShapeSpec& spec = shapeSpec(shape);
    // A wrong count is an error of the calling code, not of the user: std::invalid_argument is no
    // SectionError, so a handler for refused inputs does not catch it.
    if (texts.size() != spec.inputs.size()) throw std::invalid_argument("wrong number of section inputs");
    std::vector<double> v;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto x = text::tryParseNumber(texts[i]);
        if (!x) throw SectionError("input is not a number");
        // An inner dimension passes here with 0 or more; its upper limit has to wait until the
        // outer value is known to be valid. That later test is strict: with an outer value of 10,
        // an inner 0 is accepted and an inner 10 refused.
        const bool ok = spec.inputs[i].accept == Accept::Positive ? *x > 0 : *x >= 0;
        if (!ok) throw SectionError("input out of range");
        v.push_back(*x);
    }
    // The inner dimension is compared with the outer one (the first box) once every box passed.
    for (std::size_t i = 0; i < v.size(); ++i)
        if (spec.inputs[i].accept == Accept::Inner && !(v[i] < v[0])) throw SectionError("inner not less than outer");

    switch (shape) {
        case Shape::Rectangle: return rectangle(v[0], v[1]);
        case Shape::Circle: return circle(v[0]);
        case Shape::Triangle: return triangle(v[0], v[1]);
        case Shape::Trapezoid: return trapezoid(v[0], v[1], v[2]);
        case Shape::Ellipse: return ellipse(v[0], v[1]);
        case Shape::Semicircle: return semicircle(v[0]);
        case Shape::HalfAnnulus: return halfAnnulus(v[0], v[1]);
        case Shape::Sector: return sector(v[0], v[1]);
        case Shape::Segment: return segment(v[0], v[1]);
        case Shape::PartialAnnulus: return partialAnnulus(v[0], v[1], v[2]);
        case Shape::HalfEllipse: return halfEllipse(v[0], v[1]);
    }
    // Not reached for a valid enumerator, since each case returns and shapeSpec has already
    // refused other values.
    throw std::out_of_range("no such section shape");
}

// The side b stands vertical, so it carries the powers. For a = 30 and b = 60, F is 1800, Ix is
// 540000 cm⁴ shown as 54, both moduli are 18000 cm³ shown as 180, ex is 30 and rx is the root of
// 300, about 17.32.
SectionValues rectangle(double a, double b) {
    SectionValues v;
    v.F = a * b;
    v.Ix = a * pw(b, 3) / 12 / 10000;
    v.Wxt = a * pw(b, 2) / 6 / 100;
    v.Wxb = v.Wxt;
    v.ex = b / 2;
    v.rx = pw(v.Ix * 10000 / v.F, 0.5);
    return checked(v);
}

SectionValues circle(double d) {
    SectionValues v;
    v.F = kPi * pw(d, 2) / 4;
    v.Ix = kPi * pw(d, 4) / 64 / 10000;
    v.Wxt = kPi * pw(d, 3) / 32 / 100;
    v.Wxb = v.Wxt;
    v.ex = d / 2;
    v.rx = pw(v.Ix * 10000 / v.F, 0.5);
    return checked(v);
}

// The base b lies at the bottom, so ex runs from the apex down two thirds of the height and the
// upper modulus is half the lower one. For b = 6 and h = 9, ex is 6, Wxt 0.2025 and Wxb 0.405.
SectionValues triangle(double b, double h) {
    SectionValues v;
    v.F = b * h / 2;
    v.Ix = b * pw(h, 3) / 36 / 10000;
    v.Wxt = b * pw(h, 2) / 24 / 100;
    v.Wxb = b * pw(h, 2) / 12 / 100;
    v.ex = 2 * h / 3;
    v.rx = pw(v.Ix * 10000 / v.F, 0.5);
    return checked(v);
}

SectionValues trapezoid(double a, double b, double h) {
    // Both parallel edges 0 leave no section (the formulas divide by a + b).
    if (!(a + b > 0)) throw SectionError("trapezoid without width");
    SectionValues v;
    v.F = (a + b) * h / 2;
    const double I = pw(h, 3) * (pw(a, 2) + 4 * a * b + pw(b, 2)) / (36 * (a + b));
    v.Ix = I / 10000;
    v.ex = h * (a + 2 * b) / (3 * (a + b));
    v.Wxt = I / v.ex / 100;
    v.Wxb = I / (h - v.ex) / 100;
    v.rx = pw(v.Ix * 10000 / v.F, 0.5);
    requirePositive(h - v.ex);
    return checked(v);
}

SectionValues ellipse(double a, double b) {
    SectionValues v;
    v.F = kPi * a * b;
    v.Ix = kPi * a * pw(b, 3) / 4 / 10000;
    v.Wxt = kPi * a * pw(b, 2) / 4 / 100;
    v.Wxb = v.Wxt;
    v.ex = b;
    v.rx = pw(v.Ix * 10000 / v.F, 0.5);
    return checked(v);
}

// ex is measured from the top of the arc, with the flat side at the bottom. The coefficients are
// rounded separately, so Wxt times ex agrees with Ix only to within that rounding. For d = 10, Ix
// is 0.00686 and Wxt 0.2385.
SectionValues semicircle(double d) {
    // The moduli come from fixed coefficients, not from Ix.
    SectionValues v;
    v.F = kPi * pw(d, 2) / 8;
    v.Ix = 0.00686 * pw(d, 4) / 10000;
    v.Wxt = 0.02385 * pw(d, 3) / 100;
    v.Wxb = 0.0323 * pw(d, 3) / 100;
    v.ex = 0.2878 * d;
    v.rx = pw(v.Ix * 10000 / v.F, 0.5);
    return checked(v);
}

SectionValues halfAnnulus(double D, double d) {
    // Raised only after computeFromTexts has compared the diameters as typed, so the addition
    // cannot let an inner diameter equal to the outer one through that check.
    D += 1e-11;
    const double F = kPi * (pw(D, 2) - pw(d, 2)) / 8;
    const double Ix = (0.00686 * (pw(D, 4) - pw(d, 4)) - 0.0177 * pw(D, 2) * pw(d, 2) * (D - d) / (D + d)) / 10000;
    // The term subtracted from D / 2 is the height of the centroid above the straight edge, which
    // is therefore also the bottom distance handed on. With d = 0 this gives about 0.2878 * D, as
    // for the semicircle.
    const double ex = D / 2 - 2 * (pw(D, 2) + D * d + pw(d, 2)) / (kThreePi * (D + d));
    return fromIx(F, Ix, ex, D / 2 - ex);
}

SectionValues sector(double r, double a) {
    // The angle a is the whole opening in degrees, so a * kPi / 360 is half of it in radians. The
    // bottom reference is the vertex: for r = 10 and a = 90 the centroid lies 6.002 above it and
    // ex is 3.998.
    const double s = std::sin(a * kPi / 360);
    const double c = std::cos(a * kPi / 360);
    const double F = kPi * pw(r, 2) * a / 360;
    const double Ix = (pw(r, 4) / 4 * (kPi * a / 360 + s * c - 16 * pw(s, 2) / (kNinePi * a / 360))) / 10000;
    const double ex = r * (1 - 2 * s / (kThreePi * a / 360));
    return fromIx(F, Ix, ex, r - ex);
}

SectionValues segment(double r, double a) {
    const double t = a * kPi / 180;
    const double F = pw(r, 2) / 2 * (t - std::sin(t));
    // For a very small angle t - sin(t) rounds to zero; the quotient is then not finite or not a
    // number, and fromIx refuses it.
    const double ex = r * (1 - 4.0 / 3 * pw(std::sin(a * kPi / 360), 3) / (t - std::sin(t)));
    // The first term is the inertia about the circle's centre, and F * (r - ex)² moves it to the
    // centroid, so ex has to be computed before Ix. The bottom distance ends at the chord, cos(a /
    // 2) * r above the centre. For a = 180 and r = 10 ex is 5.756, the value semicircle(20) gives.
    const double Ix = (pw(r, 4) / 8 * (t - std::sin(t) * std::cos(t)) - F * pw(r - ex, 2)) / 10000;
    return fromIx(F, Ix, ex, (r - ex) - std::cos(a * kPi / 360) * r);
}

SectionValues partialAnnulus(double R, double r, double a) {
    R += 1e-10;
    const double s = std::sin(a * kPi / 360);
    const double c = std::cos(a * kPi / 360);
    const double k = 9 * a * kPi / 360;
    const double F = (a * kPi / 360) * (pw(R, 2) - pw(r, 2));
    const double Ix = (1.0 / 4 * (kPi * a / 360 + s * c - 16 * pw(s, 2) / k) * (pw(R, 4) - pw(r, 4)) -
                       4 * pw(s, 2) * pw(R, 2) * pw(r, 2) * (R - r) / (k * (R + r))) /
                      10000;
    // Equal radii would make this quotient 0 / 0, which the small addition to R prevents at
    // ordinary sizes. For R = 10, r = 5 and a = 180, ex is about 5.0485, as halfAnnulus(20, 10)
    // gives. The bottom reference is the level of the inner arc's ends, c * r above the centre.
    const double ex = R - (2.0 / 3 * s / (kPi * a / 360)) * (pw(R, 3) - pw(r, 3)) / (pw(R, 2) - pw(r, 2));
    return fromIx(F, Ix, ex, (R - ex) - c * r);
}

// The half axis a enters F and Ix as a plain factor, so ex and rx depend on b alone. With a = b =
// d / 2 the inertia factor of about 0.1098 becomes the 0.00686 of the semicircle.
SectionValues halfEllipse(double a, double b) {
    const double F = kPi * a * b / 2;
    const double Ix = a * pw(b, 3) * (kPi / 8 - 8 / kNinePi) / 10000;
    const double ex = b - 4 * b / kThreePi;
    return fromIx(F, Ix, ex, b - ex);
}

}  // namespace molva::mordavex::section
