// The beam a user checks by hand (简支梁.txt): what the staged run reports, and the manual quotes,
// is what the textbook formulas give, within the rounding of the report.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include "tools/manual_numbers/manual_numbers.h"

namespace fs = std::filesystem;

namespace {

// 简支梁.txt: span L = 10 m on a pin and a roller, E = 200 GPa, I = 10 cm²·m² = 0.001 m⁴,
// WT = WB = 20 cm²·m = 0.002 m³, no self-weight, P = 96 kN downwards (+Y) at mid-span.
constexpr double P = 96, L = 10, E = 200e6 /* kN/m² */, I = 0.001, W = 0.002;

TEST(HandCheckedBeam, TheReportGivesWhatTheFormulasGive) {
    const fs::path scratch = fs::current_path() / ("beam_" + std::to_string(std::random_device{}()));
    fs::create_directories(scratch);
    const molva::manual::Numbers n = molva::manual::computeManualNumbers(fs::path(MOLVA_SOURCE_DIR) / "examples", scratch);
    std::error_code ec;
    fs::remove_all(scratch, ec);

    struct Case {
        const char* key;
        double formula;
        double half;  // half a unit of the report's last decimal
    };
    const double mid = P * L / 4;                          // PL/4, kN·m
    const double deflection = P * L * L * L / (48 * E * I) * 100;  // PL³/48EI, cm
    const double slope = P * L * L / (16 * E * I);         // PL²/16EI, rad, clockwise at the left end
    const Case cases[] = {
        {"beam.element.1.mj", mid, 0.005},                 // sagging: the bottom flange in tension
        {"beam.element.2.mi", mid, 0.005},
        {"beam.element.1.mi", 0, 0.005},
        {"beam.node.2.dy", deflection, 0.0005},            // downwards, the way Y points
        {"beam.node.1.rot", slope, 0.0005},
        {"beam.node.3.rot", -slope, 0.0005},
        {"beam.reaction.2", P / 2, 0.0005},                // upwards on the beam
        {"beam.reaction.3", P / 2, 0.0005},
        {"beam.reaction.1", 0, 0.0005},
        {"beam.element.1.qi", P / 2, 0.005},               // dM/dx from end I to end J
        {"beam.element.2.qj", -P / 2, 0.005},
        {"beam.element.1.strjb", mid / W / 1000, 0.0005},  // M/W, MPa
        {"beam.element.1.strjt", -mid / W / 1000, 0.0005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(n.count(c.key), 1u);
        EXPECT_NEAR(std::stod(n.at(c.key)), c.formula, c.half + 1e-9) << n.at(c.key);
    }
}

}  // namespace
