/*
 * Works out the axial stiffness EA and bending stiffness EI of the pile section, and from EI the
 * deformation coefficient. sectionKind picks the set of formulas; computeSectionProperties then
 * divides the concrete part of EI by 1.5 for standard "G" or multiplies it by 0.8 otherwise. Steel
 * keeps its full EI, and EA is not reduced.
 */
#include "borlund/pile_calculation/section.h"

#include <cmath>

namespace molva::borlund {

SectionKind sectionKind(double D, double E, double Efill) {
    // Written as a negation so that a NaN diameter also ends up as Square.
    if (!(D > 0.1)) return SectionKind::Square;
    // 210 GPa within 0.001 GPa is the wizard's steel.
    if (std::abs(E - 21000000) < 100)
        return Efill > 0.1 ? SectionKind::FilledSteelPipe : SectionKind::EmptySteelPipe;
    return SectionKind::RoundConcrete;
}

SectionProperties computeSectionProperties(const SectionInput& in) {
    SectionProperties s;
    s.kind = sectionKind(in.D, in.E, in.Efill);
    const bool highway = in.standard == "G";
    if (s.kind == SectionKind::Square) {
        s.As = in.a * in.b;
        // a is cubed, so it is the side along the load: a = 0.4 and b = 0.5 give 0.00267.
        s.Is = in.b * std::pow(in.a, 3) / 12;
        s.EA = in.E * s.As;
        s.EI = highway ? in.E * s.Is / 1.5 : 0.8 * in.E * s.Is;
        return s;
    }
    s.As = kPi * (std::pow(in.D, 2) - std::pow(in.d, 2)) / 4;
    s.Ac = kPi * std::pow(in.d, 2) / 4;
    s.Is = kPi * (std::pow(in.D, 4) - std::pow(in.d, 4)) / 64;
    s.Ic = kPi * std::pow(in.d, 4) / 64;
    switch (s.kind) {
        case SectionKind::FilledSteelPipe:
            // The steel ring counts as ten times the filler; only the core takes the factor.
            s.EA = in.Efill * (s.Ac + 10 * s.As);
            s.EI = highway ? in.Efill * (s.Ic / 1.5 + 10 * s.Is) : in.Efill * (0.8 * s.Ic + 10 * s.Is);
            break;
        case SectionKind::EmptySteelPipe:
            s.EA = in.E * s.As;
            s.EI = in.E * s.Is;
            break;
        default:
            s.EA = in.E * s.As + in.Efill * s.Ac;
            s.EI = highway ? (in.E * s.Is + in.Efill * s.Ic) / 1.5 : 0.8 * (in.E * s.Is + in.Efill * s.Ic);
            break;
    }
    return s;
}

double deformationCoefficient(double m, double b0, double EI) {
    // m b0 = 32 and EI = 100000 give 0.00032, whose fifth root is 0.2.
    return std::pow(m * b0 / EI, 0.2);
}

}  // namespace molva::borlund
