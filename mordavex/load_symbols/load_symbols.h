#pragma once
// The load symbols of one stage, drawn by the mordavex plot windows (deformation plot, member
// stress plot) on their picture: one routine per load group of the stage load file, each
// drawing one record of the window's table. The routines read the window's state through a
// LoadSymbolContext, draw in the picture's current colour, width and font, set none of them,
// never clear the picture and never let an error reach the caller: a step that fails (a table
// index out of range, a point the picture cannot take) is skipped and the next one runs.
#include <span>

#include "common/plot_transform/plot_transform.h"
#include "mordavex/load_symbols/load_tables.h"

namespace molva::ui {
class PictureBox;
}

namespace molva::mordavex::load_symbols {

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
