#pragma once
// The load symbols of one stage, drawn by the mordavex plot windows (deformation plot, member
// stress plot) on their picture: one routine per load group of the stage load file, each
// drawing one record of the window's table. The routines read the window's state through a
// LoadSymbolContext, draw in the picture's current colour, width and font, set none of them,
// never clear the picture and never let an error reach the caller: a step that fails (a table
// index out of range, a point the picture cannot take) is skipped and the next one runs.
#include <cstdint>
#include <span>
#include <vector>

#include "common/plot_transform/plot_transform.h"

namespace molva::ui {
class PictureBox;
}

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

// What a load symbol routine reads from the window that calls it; all read-only, all owned by
// the window. Node tables are indexed by node number (0..1000), the element keys by element
// number (0..5000); an index beyond a span's size counts as outside the table.
struct LoadSymbolContext {
    ui::PictureBox* picture = nullptr;   // drawn on in its current colour, width and font
    const StageLoadTables* loads = nullptr;
    std::span<const double> nodeX;       // m
    std::span<const double> nodeY;       // m, pointing down the screen
    std::span<const double> elementKeys; // header element keys I/1000 + J/1e6 + S/1e9
    plot::PlotTransform transform;       // x0, y0 (twips), s (twips per m)
    double k = 10;                       // load symbol scale
    // Deformation plot only: drawn displacement factor f (twips per cm) and the node
    // displacements of the block read last (cm). Empty spans: nodes stand as built (stress plot).
    double f = 0;
    std::span<const double> nodeDx;
    std::span<const double> nodeDy;
};

// Each routine draws record `record` (the caller's loop counter, 1..count of the group) of
// its group's table in context.loads.
void DrawCableTension(const LoadSymbolContext& context, int record);
void DrawTemperatureLoad(const LoadSymbolContext& context, int record);
void DrawDistributedLoad(const LoadSymbolContext& context, int record);
void DrawNodalLoad(const LoadSymbolContext& context, int record);
void DrawMemberPointLoad(const LoadSymbolContext& context, int record);
void DrawForcedDisplacement(const LoadSymbolContext& context, int record);

}  // namespace molva::mordavex::load_symbols
