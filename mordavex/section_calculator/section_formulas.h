#pragma once
// Section properties of the eleven closed-form shapes of the section calculator: the inputs each
// window takes and checks, the formulas, and the result values in the units in which the input
// wizard takes a cross-section (area cm², moment of inertia cm²·m², moduli cm²·m, distances cm).
// No Qt: plain values in, values out, SectionError for anything that cannot give a result.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace molva::mordavex::section {

// The value of pi the calculators compute with, and the two stored multiples used where the
// formulas write 3π and 9π (other multiples are formed from kPi at run time).
inline constexpr double kPi = 3.141592654;
inline constexpr double kThreePi = 9.424777962;
inline constexpr double kNinePi = 28.274333886;

// An input that is refused or a computation without a valid result. The window shows its one
// message for every SectionError, whatever the reason.
struct SectionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The six values of a section result line.
struct SectionValues {
    double F = 0;    // area, cm²
    double Ix = 0;   // moment of inertia about the centroidal horizontal axis, cm⁴ / 10000
    double Wxt = 0;  // modulus of the upper edge, cm³ / 100
    double Wxb = 0;  // modulus of the lower edge (the shape's bottom reference), cm³ / 100
    double ex = 0;   // centroid to the highest point, cm
    double rx = 0;   // radius of gyration, cm
};

enum class Shape {
    Rectangle = 1,        // section1
    Circle = 2,           // section2
    Triangle = 3,         // section3
    Trapezoid = 4,        // section4
    Ellipse = 5,          // section5
    Semicircle = 6,       // section6
    HalfAnnulus = 7,      // section7
    Sector = 8,           // section8
    Segment = 9,          // section9
    PartialAnnulus = 10,  // section10
    HalfEllipse = 11,     // section11
};
inline constexpr int kShapeCount = 11;

enum class Accept {
    Positive,     // > 0, tool tip "大于0"
    NonNegative,  // >= 0, tool tip "不小于0"
    Inner,        // >= 0 and less than the outer dimension, tool tip "不小于0,小于外径"
};

struct InputSpec {
    std::string_view caption;  // label above the box, with its unit
    std::string_view toolTip;
    Accept accept;
};

struct ShapeSpec {
    Shape shape;
    std::string_view window;   // "section1"
    std::string_view caption;  // window caption
    std::vector<InputSpec> inputs;  // in checking order, the first one takes the focus
    std::string_view message;  // the window's one message
    std::vector<std::string_view> formulas;  // labels on the right, top to bottom
};

const ShapeSpec& shapeSpec(Shape shape);

// Messages of the closed-form windows: with and without the full stop.
inline constexpr std::string_view kMessageWithStop = "数据格式错误或出现非预期负数。";
inline constexpr std::string_view kMessageWithoutStop = "数据格式错误或出现非预期负数";

// Checks the typed texts in the window's order (every single-box rule first, then the rule
// between an inner and an outer dimension on the values as typed) and computes the six values.
// SectionError at the first failure.
SectionValues computeFromTexts(Shape shape, const std::vector<std::string>& texts);

// The formulas on checked values (lengths cm, angles in degrees). Each throws SectionError when
// a value comes out that is not finite, or a distance, area or modulus that must be positive
// does not.
SectionValues rectangle(double a, double b);
SectionValues circle(double d);
SectionValues triangle(double b, double h);
SectionValues trapezoid(double a, double b, double h);
SectionValues ellipse(double a, double b);
SectionValues semicircle(double d);
SectionValues halfAnnulus(double D, double d);
SectionValues sector(double r, double a);
SectionValues segment(double r, double a);
SectionValues partialAnnulus(double R, double r, double a);
SectionValues halfEllipse(double a, double b);

}  // namespace molva::mordavex::section
