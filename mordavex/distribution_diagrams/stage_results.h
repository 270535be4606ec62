#pragma once
// The results of the last run as the distribution windows hold them: one value per stage and
// item (node, element or support) for every result component, read once from the stage count
// file TResultist.txt, the displacement result copy TResultc.txt and the stage result table
// file TResultt.txt in the program folder. No Qt.
//
// Every cell starts as the inactive marker 1E7; a cell no stage block fills keeps it, which
// means that the item took no part in that stage. Stage row i is the i-th stage block of
// TResultt.txt whatever its "STEP=" line says; reading stops after the stage count's blocks or
// at "END". Stage row 0 and item 0 exist and never receive a value.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace molva::mordavex::distribution {

inline constexpr double kInactive = 10000000.0;

// Cells one history table may hold. The documented limits (1000 stages, 3000 elements) need
// about 3 million; a count file or header far beyond them is refused like any other bad file
// instead of exhausting the memory.
inline constexpr long long kMaxTableCells = 16LL * 1024 * 1024;

// Any failure while reading the result files: a missing file, an item that is not a number
// where one is due, a file that ends early, an item number outside its table, a table too large.
struct ResultFilesError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One result component: stage rows 0..stages by item columns 0..items, 64-bit reals.
class HistoryTable {
public:
    HistoryTable() = default;
    // Every cell the inactive marker. ResultFilesError when a bound is negative or the table
    // would exceed kMaxTableCells.
    HistoryTable(int stages, int items);

    int stages() const { return stages_; }
    int items() const { return items_; }
    bool contains(int stage, int item) const {
        return stage >= 0 && stage <= stages_ && item >= 0 && item <= items_;
    }
    // std::out_of_range outside the table.
    double at(int stage, int item) const;
    void set(int stage, int item, double value);
    // Stage rows 0..stages of one item.
    std::vector<double> column(int item) const;

private:
    std::size_t index(int stage, int item) const;
    int stages_ = 0;
    int items_ = 0;
    std::vector<double> cells_;
};

// A support code node + DD/100 + TT/10000 taken apart: node the code rounded to the nearest
// whole number, direction 100 × the rest, type 10000 × what remains, each rounded half to even.
struct SupportPlace {
    int node = 0;
    int direction = 0;  // 1 X, 2 Y, 3 rotation
    int type = 0;       // 0 two-way, 1 and 2 one-way
    bool operator==(const SupportPlace&) const = default;
};
// nullopt when a part does not fit a 16-bit whole number (or the code is not finite).
std::optional<SupportPlace> decodeSupportCode(double code);

// The reactions of every support place over the stages, keyed by the support code's place
// (node 0..nodes, direction 0..3, type 0..2): two supports of one code share one history.
// Only places a stage block names take memory; every other cell reads as the marker.
class ReactionHistory {
public:
    ReactionHistory() = default;
    ReactionHistory(int stages, int nodes);

    int stages() const { return stages_; }
    int nodes() const { return nodes_; }
    bool contains(int stage, const SupportPlace& place) const;
    // std::out_of_range outside the table.
    double at(int stage, const SupportPlace& place) const;
    void set(int stage, const SupportPlace& place, double value);
    // Stage rows 0..stages of one place.
    std::vector<double> column(const SupportPlace& place) const;

private:
    bool placeInside(const SupportPlace& place) const;
    int stages_ = 0;
    int nodes_ = 0;
    std::map<std::array<int, 3>, std::vector<double>> places_;
};

// The beginning of the result structure header of TResultc.txt.
struct ResultHead {
    std::string projectName;
    int nodeCount = 0;
    int elementCount = 0;
    int supportCount = 0;
    std::vector<double> elementKeys;   // element n at [n - 1], in file order
    std::vector<double> supportCodes;  // support row i at [i - 1]; read for the reactions only
};

// What a window keeps of the stage blocks.
enum class Component {
    Displacements,    // tables X, Y, rotation by node (cm, cm, rad)
    EndForces,        // tables NI, MI, QI, NJ, MJ, QJ by element (kN, kN.m)
    FlangeStresses,   // tables STRIT, STRIB, STRJT, STRJB by element (MPa)
    SupportReactions  // the reaction history by support place (kN, kN.m)
};

struct StageResults {
    int stageCount = 0;  // first item of TResultist.txt
    ResultHead head;
    std::vector<HistoryTable> tables;  // in the order named above; empty for the reactions
    ReactionHistory reactions;         // SupportReactions only
};

// Reads the three files in the folder and keeps the one component. Both TResultc.txt and
// TResultist.txt are tested before anything is read. The stage blocks' rows of the other
// components are read past as numbers. Throws ResultFilesError.
StageResults readStageResults(const std::filesystem::path& folder, Component component);

}  // namespace molva::mordavex::distribution
