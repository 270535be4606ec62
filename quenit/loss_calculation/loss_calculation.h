#pragma once
// Prestress loss and elongation of one tendon: geometry, calculation sections, force along
// the tendon, anchorage set, elongation and the whole result text as the result box of
// `yunsuan` holds it. UI-free: the window reads its boxes into CalculationInput, calls
// runCalculation, shows what comes back and writes Yresult.doc through writeResultFile.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molva::quenit {

// Option3, Option4, Option5 of the frame "张拉方式".
enum class StressingMode { BothEnds, IEnd, JEnd };

// The parameter boxes, as texts, exactly as the window holds them (defaults of a fresh window).
struct CalculationParameters {
    StressingMode mode = StressingMode::BothEnds;
    std::string modulus = "195";      // Text1, E in GPa
    std::string area = "2641";        // Text2, A in mm^2
    std::string forceI = "3100.000";  // Text3, kN
    std::string forceJ = "3100.000";  // Text18, kN
    std::string mu = "0.250";         // Combo2
    std::string wobble = "0.0025";    // Combo3, k per metre
    std::string setI = "6";           // Text5, anchorage set at I, mm
    std::string setJ = "6";           // Text6, anchorage set at J, mm
    std::string anchorLoss = "2.50";  // Text4, percent
    std::string trumpetLoss = "3.0";  // Text19, percent
    std::string reverseCurve = "5";   // Text20, percent per reverse curve
};

inline constexpr int kTendonColumns = 155;
inline constexpr int kMaxTendonSegments = 50;
inline constexpr int kSegmentLengthCount = 1000;

struct CalculationInput {
    int tendonChoice = 1;  // Combo1, 1..10
    // Cells of the chosen tendon row by column: 0 number, 1 count, 2 segment count n,
    // 3/4 start X/Y, then X(j), Y(j), R(j) in columns 2+3j, 3+3j, 4+3j. A missing column reads
    // as empty text.
    std::vector<std::string> cells;
    std::vector<std::string> segmentLengths;  // entry j-1 is the box of calculation segment j
    std::string projectName = "项目名称";
    CalculationParameters parameters;
};

enum class StopScope {
    None,      // the run completed: the text ends with "END"
    Geometry,  // stopped in the report head or the tendon geometry
    Loss,      // stopped in the sections or the force and elongation phase, before "END"
};

inline constexpr const char* kDataFormatError = "数据格式错误!";

// Notices of the two-end force pass. The run goes on whatever the answer.
struct FarEndWarning {
    enum class Box { Text18, Text3 };  // the box whose back colour turns light red
    std::string text;
    bool yesNo = false;  // Yes/No buttons; otherwise OK alone
    Box box = Box::Text18;
};

struct TendonGeometry {
    std::int32_t tendonNumber = 0;
    std::int32_t tendonCount = 0;
    std::int32_t segmentCount = 0;
    double startX = 0;
    double startY = 0;
    // Indexed 0..n (as far as a run that stopped got).
    std::vector<double> x, y, r, rx0, ry0, segmentLength;
    std::vector<double> arcRadii;  // radii of the arc segments in order
    std::int16_t reverseCurveCount = 0;
    double elongationCorrection = 0;  // percent, as the geometry sets it
    double totalLength = 0;
};

struct Section {
    std::string label;
    double x = 0;
    double y = 0;
    double radius = 0;
    double centreX = 0;
    double centreY = 0;        // the slope on a straight piece
    double includedAngle = 0;  // degrees
    double length = 0;         // of the piece ending here
    double tangentAngle = 0;   // degrees
};

struct ForceRow {
    double stressingForce = 0;
    double frictionLoss = 0;
    double effectiveForce1 = 0;
    double elongation = 0;
    double anchorageSetLoss = 0;
    double effectiveForce2 = 0;
};

struct CalculationResult {
    // The result box text: every line has CR LF in front of it, so the text starts with CR LF
    // and ends with "END" (or with whatever line was complete when the run stopped).
    std::string text;
    std::string hint = "提示：";  // caption of the hint label (Label36)
    StopScope stop = StopScope::None;
    std::string stopMessage;  // shown titled "提示" when stop != None
    std::vector<FarEndWarning> warnings;

    TendonGeometry geometry;
    std::vector<Section> sections;  // 0..s: the section table for the result plot
    double totalSectionLength = 0;
    std::vector<ForceRow> forces;     // 0..s
    std::optional<int> balanceIndex;  // the first section where the J end governs
    double elongationCorrection = 0;  // percent, as used for the corrected elongation
    double totalElongation = 0;       // mm
    double correctedElongation = 0;   // mm
    std::string theoreticalText;      // what the run puts into Text22 ("0.000")

    bool completed() const { return stop == StopScope::None; }
    int lastSectionIndex() const { return static_cast<int>(sections.size()) - 1; }
};

CalculationResult runCalculation(const CalculationInput& input);

// Writes folder/Yresult.doc: the text and one CR LF, code page 936, in one piece. Throws
// molva::text::EncodingError (nothing written) or molva::text::FileError on any failure.
std::filesystem::path writeResultFile(const std::filesystem::path& folder, std::string_view text);

// Yresult.doc in its folder as the lock of one calculation at a time names it
// (platform/text/result_folder_lock.h: the lock file ".Yresult.lock").
inline constexpr std::string_view kResultSet = "Yresult";

}  // namespace molva::quenit
