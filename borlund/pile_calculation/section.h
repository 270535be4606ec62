#pragma once
// Section of the piles (one for the whole group) and the deformation coefficient.
// Internal units: m and the force unit of 10 kN; moduli already x 100000, m already / 10.
#include <string_view>

namespace molva::borlund {

// Pi as the calculation has always used it (ten significant digits).
inline constexpr double kPi = 3.141592654;

enum class SectionKind { RoundConcrete, EmptySteelPipe, FilledSteelPipe, Square };

struct SectionInput {
    double D = 0, d = 0, a = 0, b = 0;
    double E = 0, Efill = 0;
    std::string_view standard;  // "G" highway; anything else takes the railway factors
};

struct SectionProperties {
    SectionKind kind = SectionKind::Square;
    double As = 0, Ac = 0, Is = 0, Ic = 0;
    double EA = 0, EI = 0;
};

SectionKind sectionKind(double D, double E, double Efill);
SectionProperties computeSectionProperties(const SectionInput& in);

// (m b0 / EI)^0.2 as computed; not finite or not positive when the data do not allow it.
double deformationCoefficient(double m, double b0, double EI);

}  // namespace molva::borlund
