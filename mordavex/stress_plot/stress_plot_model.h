#pragma once
// The state of the member stress plot and the small rules its handlers share: decoding member
// ends and support codes, the colour of a member by its end flange stresses, and the texts the
// window shows. UI-free: plain values in, values or exceptions out.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/plot_transform/plot_transform.h"
#include "mordavex/load_symbols/load_tables.h"

namespace molva::mordavex::stress {

// Table capacities: slots 0 to the value; the handlers use slots from 1.
inline constexpr int kNodeSlots = 1000;
inline constexpr int kElementSlots = 5000;
inline constexpr int kSupportSlots = 1000;
inline constexpr int kLoadRows = load_symbols::kMaxLoadRecords;

// Colours (&HBBGGRR).
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kYellow = 0x00FFFF;
inline constexpr std::uint32_t kBrightGreen = 0x00FF00;
inline constexpr std::uint32_t kOriginalMember = 0x00C000;
inline constexpr std::uint32_t kOriginalElementLabel = 0x808000;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kSupportType1 = 0xFF00FF;
inline constexpr std::uint32_t kSupportType2 = 0xC0C000;
inline constexpr std::uint32_t kGlyphGrey = 0x404040;
inline constexpr std::uint32_t kLoadOrange = 0x0080FF;

inline constexpr int kFirstStageColour = 2000;
inline constexpr int kStageColourStep = 17000;

using load_symbols::kLoadGroupCount;
using load_symbols::LoadGroup;
using load_symbols::loadTable;

// Everything the handlers of the window share. Tables are indexed by number from 0; a slot
// nothing has written holds 0. Slot access is checked: an index outside a table throws
// std::out_of_range, which the handlers treat as the failure of that statement.
struct StressPlotState {
    // Result structure header (the restart).
    std::vector<double> nodeX = std::vector<double>(kNodeSlots + 1, 0.0);  // m
    std::vector<double> nodeY = std::vector<double>(kNodeSlots + 1, 0.0);  // m, down the screen
    std::int16_t nodeCount = 0;
    double largestX = 0;
    double largestY = 0;
    plot::PlotTransform transform;
    std::vector<double> elementKeys = std::vector<double>(kElementSlots + 1, 0.0);
    std::int16_t elementCount = 0;
    std::vector<double> supportCodes = std::vector<double>(kSupportSlots + 1, 0.0);
    std::int16_t supportCount = 0;

    // Stepping. The counter is 1 while the original structure is shown.
    int stageCounter = 0;
    long long stageColour = kFirstStageColour;
    std::vector<double> stageElements = std::vector<double>(kElementSlots + 1, 0.0);  // code by element
    std::vector<std::array<double, 4>> stageStresses =
        std::vector<std::array<double, 4>>(kElementSlots + 1, std::array<double, 4>{});  // STRIT STRIB STRJT STRJB
    std::vector<std::array<double, 6>> stageForces =
        std::vector<std::array<double, 6>>(kElementSlots + 1, std::array<double, 6>{});  // NI MI QI NJ MJ QJ
    std::vector<std::array<double, 2>> stageSupports =
        std::vector<std::array<double, 2>>(kSupportSlots + 1, std::array<double, 2>{});  // code, reaction
    std::int16_t stageElementCount = 0;
    std::int16_t stageForceRowCount = 0;  // ends as the stress row count of the block
    std::int16_t stageSupportCount = 0;
    std::string stageLoadHeader;
    load_symbols::StageLoadTables loads;
    std::vector<double> nodeMarks = std::vector<double>(kNodeSlots + 1, 0.0);
    double loadSymbolScale = 0;

    // Restart: the element and support tables of the stage go back to 0 (slots 1 on).
    void resetStageTables();
    // The colour the stage colour stands for on the screen (its low 24 bits: the counter passes
    // the colour range after about a thousand presses).
    std::uint32_t stageRgb() const { return static_cast<std::uint32_t>(stageColour) & 0xFFFFFFu; }
};

// A table index from a number read or decoded: rounded to the nearest whole number (halves to
// even) and checked against 0..limit (std::out_of_range otherwise).
int slotIndex(double value, int limit);

struct MemberEnds {
    double i = 0;
    double j = 0;
};
// End nodes of an element key of the structure header: plain truncation.
MemberEnds keyEnds(double key);
// End nodes of an element code or node-pair code read from a block: 0.03 added before cutting.
MemberEnds codeEnds(double code);

struct SupportParts {
    double node = 0;            // integer part of the code
    std::int16_t direction = 0;  // 1 horizontal, 2 vertical, 3 rotation
    std::int16_t type = 0;       // 0 two-way, 1 and 2 one-way
};
// node = integer part; direction = round(100·code − 100·node); type = round(100·(100·code −
// 100·node) − 100·direction), halves to even. text::RangeError when a part leaves 16 bits.
SupportParts supportParts(double code);

// Largest magnitude of the four end flange stresses (STRIT first; a later one wins only when
// strictly larger).
double largestMagnitude(const std::array<double, 4>& stresses);
// Red above the red threshold, else yellow above the yellow one, else green (both strict).
std::uint32_t memberColour(double largest, float red, float yellow);

// A threshold box's text as a single-precision number; nullopt when the text is no number or
// lies outside single precision.
std::optional<float> singleValue(std::string_view text);
// A query box's text as a 16-bit whole number (halves to even); nullopt when it is none.
std::optional<std::int16_t> wholeValue(std::string_view text);

// The stage extremes over the flange stresses of a block.
struct StageExtremes {
    double maximum = -200000;
    double minimum = 200000;
    std::optional<int> maximumElement;
    std::optional<int> minimumElement;
    // STRIT, STRIB, STRJT, STRJB in order; the first value met keeps its place on a tie.
    void take(int element, const std::array<double, 4>& stresses);
};

// Texts.
std::string printNumber(double value);                    // on the picture: " 12 ", "-3.5 "
std::string plainText(double value);                      // in the boxes: "12", "-12.3", "0.5"
std::string elementLabel(int element);                    // "(12)"
std::string nodePairText(double nodeI, double nodeJ);     // "0.001002"
std::string supportCodeText(double code);                 // "12.0201", ".0000"
std::string supportItemText(int row, double code);        // " 1- 12.0201"
// The support row of an item of the support list: the number before its first "-".
std::optional<int> supportRowOfItem(std::string_view item);
std::string stageCaption(int stage);                      // "工况 1"

inline constexpr std::string_view kEnvelopeCaption = "绝对大值";
inline constexpr std::string_view kOriginalCaption = "原结构图";

}  // namespace molva::mordavex::stress
