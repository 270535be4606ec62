#pragma once
// The stage load tables the mordavex plot windows read from TResultf.txt and draw from. Kept
// apart from the drawing so the UI-free plot cores hold them without Qt.
#include <cstdint>
#include <vector>

namespace molva::mordavex::load_symbols {

inline constexpr int kMaxLoadRecords = 3000;  // rows 1..3000 of a stage load table
inline constexpr int kMaxNodes = 1000;        // node tables are indexed 0..1000
inline constexpr int kMaxElements = 5000;     // element key table is indexed 0..5000

// One load group of the stage read last: a record count and rows 0..3000 of cells in columns
// 0..columns(); row r (1..count) holds record r with its fields from column 1 on. Row 0 and
// column 0 are not used. An empty cell reads as 0.
class LoadTable {
public:
    explicit LoadTable(int columns);

    int columns() const { return columns_; }
    // Throw std::out_of_range outside rows 0..3000 or columns 0..columns().
    double at(int row, int column) const;
    void set(int row, int column, double value);
    // Empties every cell (the window does this before it reads a group whose count is not 0).
    void empty();

    std::int16_t count = 0;

private:
    int columns_;
    std::vector<double> cells_;
};

// The seven groups of a stage load block, in the file's order, with their columns:
struct StageLoadTables {
    LoadTable selfWeight{4};          // 1 element, 2 I node, 3 J node, 4 q (kN/m)
    LoadTable nodal{4};               // 1 node, 2 Fx, 3 Fy (kN), 4 M (kN.m, clockwise +)
    LoadTable memberPoint{5};         // 1 element, 2 a (m from I), 3 Fx, 4 Fy, 5 M
    LoadTable distributed{7};         // 1 element, 2 a1, 3 a2, 4 qx1, 5 qx2, 6 qy1, 7 qy2
    LoadTable forcedDisplacement{4};  // 1 node, 2 dx, 3 dy (cm), 4 rotation (rad)
    LoadTable cableTension{2};        // 1 element, 2 tension (kN)
    LoadTable temperature{3};         // 1 element, 2 top flange, 3 bottom flange change
};

// The groups in the file's order, so a reader can walk them by number.
enum class LoadGroup { SelfWeight, Nodal, MemberPoint, Distributed, ForcedDisplacement, CableTension, Temperature };
inline constexpr int kLoadGroupCount = 7;

// std::out_of_range for a value that names no group.
LoadTable& loadTable(StageLoadTables& tables, LoadGroup group);
const LoadTable& loadTable(const StageLoadTables& tables, LoadGroup group);

}  // namespace molva::mordavex::load_symbols
