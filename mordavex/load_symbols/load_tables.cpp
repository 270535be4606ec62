/*
 * Keeps a load group's records in one flat, zero-filled array, checks indexes on reading and
 * writing, and maps a group to its table.
 */
#include "mordavex/load_symbols/load_tables.h"

#include <algorithm>
#include <stdexcept>

namespace molva::mordavex::load_symbols {

// Row 0 and column 0 exist too, so a row takes columns + 1 cells: with 5 columns, row 2, column 3
// is cell 2 * 6 + 3 = 15.
LoadTable::LoadTable(int columns)
    : columns_(columns), cells_(static_cast<std::size_t>(kMaxLoadRecords + 1) * (columns + 1), 0.0) {}

double LoadTable::at(int row, int column) const {
    if (row < 0 || row > kMaxLoadRecords || column < 0 || column > columns_)
        throw std::out_of_range("load table cell out of range");
    return cells_[static_cast<std::size_t>(row) * (columns_ + 1) + column];
}

void LoadTable::set(int row, int column, double value) {
    if (row < 0 || row > kMaxLoadRecords || column < 0 || column > columns_)
        throw std::out_of_range("load table cell out of range");
    cells_[static_cast<std::size_t>(row) * (columns_ + 1) + column] = value;
}

void LoadTable::empty() { std::fill(cells_.begin(), cells_.end(), 0.0); }

LoadTable& loadTable(StageLoadTables& t, LoadGroup group) {
    switch (group) {
    case LoadGroup::SelfWeight: return t.selfWeight;
    case LoadGroup::Nodal: return t.nodal;
    case LoadGroup::MemberPoint: return t.memberPoint;
    case LoadGroup::Distributed: return t.distributed;
    case LoadGroup::ForcedDisplacement: return t.forcedDisplacement;
    case LoadGroup::CableTension: return t.cableTension;
    case LoadGroup::Temperature: return t.temperature;
    }
    throw std::out_of_range("no such load group");
}

// The cast picks the overload above, where an uncast call would recurse into this one; nothing is
// written through it and the result is const again.
const LoadTable& loadTable(const StageLoadTables& t, LoadGroup group) {
    return loadTable(const_cast<StageLoadTables&>(t), group);
}

}  // namespace molva::mordavex::load_symbols
