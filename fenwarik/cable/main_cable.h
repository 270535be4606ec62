#pragma once
// One stay cable between its lower end A and its upper end B: length by the exact catenary
// and by the parabola, elongation and unstressed length, the lowest point of the catenary
// with the sag table and end tensions, and the cable as an elastic catenary.
//
// runCable() is the whole calculation behind the main window's run button; the stages are
// public as well so that each can be checked alone. Nothing here shows anything: messages
// go to a NoticeSink at the moment they arise and are recorded in the result, and every
// text the window shows is in the result.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fenwarik/cable/cable_common.h"

namespace molva::fenwarik {

inline constexpr const char* kBusyText = "计算中，请等待";
inline constexpr const char* kBelowZeroText = "出现y<0";
inline constexpr const char* kRunFaultText =
    "方法三中或其他数据出现非预期错误!请选择计算各点矢度后重新运算";
inline constexpr const char* kResultBoxHeader = "x坐标(m) y坐标(m) f矢度(m)";

// ---- methods 1 and 2 -----------------------------------------------------------------------

struct CableLengths {
    double S = 0;           // method 1, exact catenary
    double parabolicS = 0;  // method 2
    double L = 0;           // chord
    double sigma = 0;       // stress estimate, MPa
};
// Throws CalculationFault.
CableLengths cableLengths(double l1, double h1, double H, double q);
// First-order catenary elongation with EA = 100*E*A kN. Throws CalculationFault.
double catenaryElongation(double l1, double h1, double H, double q, double E, double A);
// Catenary length of one span (method 1). Throws CalculationFault.
double catenaryLength(double l1, double h1, double H, double q);

// ---- vertex search ------------------------------------------------------------------------

enum class VertexCase { OutsideA, BetweenAB, NotFound };

struct Vertex {
    VertexCase where = VertexCase::NotFound;
    double x0 = 0;  // m; beyond A away from B (OutsideA) or from A towards B (BetweenAB)
    double c = 0;   // catenary parameter H/q, m
};

struct VertexSearchHooks {
    NoticeSink notice;
    // The fine precision box has been set to "0.005" (its change handling runs now).
    std::function<void()> finePrecisionReset;
};

// Scans for the lowest point of the catenary. The precisions are the texts of their boxes.
// Throws CalculationFault (overflow, a precision that is no number).
Vertex findVertex(double l1, double h1, double H, double q, const std::string& coarsePrecision,
                  const std::string& finePrecision, const VertexSearchHooks& hooks);

// ---- sag table ----------------------------------------------------------------------------

struct SagTable {
    std::array<double, 106> x{};  // horizontal distance from A, m
    std::array<double, 106> f{};  // sag below the chord, m
};

struct SagResult {
    std::string text;          // the result box
    SagTable table;
    bool complete = false;     // the sag result flag
    int vertexInserted = 0;    // 1: 102 points, the vertex between two stations
    int points = 0;            // points written to the table
    bool belowZero = false;    // the busy label is to read "出现y<0"
    double TA = 0, TB = 0;     // end tensions, kN
};

// Fills `out` as it goes, so a fault leaves the lines written so far. A in cm2.
// Throws CalculationFault.
void tabulateSag(const Vertex& vertex, double l1, double h1, double H, double A, SagResult& out);

// ---- elastic catenary ---------------------------------------------------------------------

struct ElasticBoxes {
    std::optional<std::string> Na, Nb, Ka, Ta, Tb, Kb, fmax, fmid, S, S0, dL;
};
struct ElasticResult {
    ElasticBoxes boxes;  // written in the order Na, Nb, Ka, Ta, Tb, Kb, fmax, fmid, S, S0, dL
    int endSlopeTrial = 0;  // trial i of the end slope scan that stopped it
    bool ran = false;       // false for h1 = 0
};
// Fills `out` as it goes. Throws CalculationFault.
void elasticCable(double l1, double h1, double H, double q, double E, double A, ElasticResult& out);

// ---- the run ------------------------------------------------------------------------------

struct CableRunInput {
    CableTexts cable;
    std::string coarsePrecision = "0.5";
    std::string finePrecision = "0.005";
    bool method3 = false;  // the check box "计算各点矢度(需要较长时间！)"
};

enum class RunEnd {
    Normal,      // busy label emptied
    BelowZero,   // stopped after the drawing; busy label "出现y<0"
    InputError,  // one of the six inputs refused
    Fault,       // the general failure message
};

// What one run leaves on the window. A nullopt box was not written by this run and keeps
// its previous text.
struct CableRunResult {
    RunEnd end = RunEnd::Normal;
    std::vector<Notice> notices;  // in the order shown
    std::string busyLabel;        // at the end of the run

    std::optional<double> l1, h1;  // kept by the window for the redraw

    std::optional<std::string> length;           // "悬链线索长S(m)"
    std::optional<std::string> parabolicLength;  // "抛物线索长S(m)"
    std::optional<std::string> chord;            // "斜边长L(m)"
    std::optional<std::string> stress;           // "索应力(MPa)"
    std::optional<StressVerdict> verdict;
    std::optional<std::string> elongation;  // "伸长量⊿L(m)"
    std::optional<std::string> unstressed;  // "无应力索长(m)"
    std::string ratioTip;                   // tool tip of the chord box ("" = none)

    // Method 3: the result box, the sag table and its flags for the drawing.
    std::string resultBox;
    SagTable sagTable;
    bool sagResult = false;
    std::optional<int> vertexInserted;  // written only by a completed table
    int sagPoints = 0;                  // 101 or 102 when sagResult
    std::optional<Vertex> vertex;
    bool finePrecisionReset = false;  // the fine precision box now reads "0.005"

    ElasticResult elastic;
};

CableRunResult runCable(const CableRunInput& input, const VertexSearchHooks& hooks = {});

}  // namespace molva::fenwarik
