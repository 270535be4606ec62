/*
 * Loads one component of a run's results into stage-by-item tables. readStageResults takes the
 * stage count from one file and the structure's counts from a second, sizes the tables with them
 * and then fills them from the stage blocks of a third. Displacements, end forces and flange
 * stresses go into dense tables, one per value of a row; reactions go into columns keyed by the
 * decoded support code. Cells that no row fills keep kInactive, and column returns one item's
 * history in the form drawStageHistory takes.
 */
#include "mordavex/distribution_diagrams/stage_results.h"

#include <cmath>

#include "common/codes/result_set.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::distribution {

namespace fs = std::filesystem;

// Stages and items both run from 0 to their count inclusive: 3 stages and 4 items take 4 × 5 = 20
// cells. The product is formed in long long and tested before the allocation, so large counts
// neither overflow nor reach assign.
HistoryTable::HistoryTable(int stages, int items) : stages_(stages), items_(items) {
    if (stages < 0 || items < 0) throw ResultFilesError("a negative count sizes a result table");
    const long long cells = (static_cast<long long>(stages) + 1) * (static_cast<long long>(items) + 1);
    if (cells > kMaxTableCells) throw ResultFilesError("the result table would be too large");
    cells_.assign(static_cast<std::size_t>(cells), kInactive);
}

std::size_t HistoryTable::index(int stage, int item) const {
    if (!contains(stage, item)) throw std::out_of_range("no such cell of the result table");
    // Rows are stages, each items_ + 1 wide: with 4 items, stage 2 and item 3 give 2 × 5 + 3 = 13.
    return static_cast<std::size_t>(stage) * (static_cast<std::size_t>(items_) + 1) + static_cast<std::size_t>(item);
}

double HistoryTable::at(int stage, int item) const { return cells_[index(stage, item)]; }

void HistoryTable::set(int stage, int item, double value) { cells_[index(stage, item)] = value; }

std::vector<double> HistoryTable::column(int item) const {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(stages_) + 1);
    // Row 0 is included so that the index stays the stage number; the file reader fills from stage
    // 1 on.
    for (int s = 0; s <= stages_; ++s) values.push_back(at(s, item));
    return values;
}

// The node stands before the point, direction and type in two digits each after it: 130.0302 gives
// node 130, direction 3 (from 3.02) and type 2 (from 10000 × 0.0002). Rounding matters because the
// rests are inexact in binary: a product just below 2 must still give 2. A fraction above one half
// rounds the node up, so 5.7 gives node 6 and direction -30, which insideStructure refuses.
std::optional<SupportPlace> decodeSupportCode(double code) {
    try {
        const std::int16_t node = text::toInt16(code);
        const double rest = code - node;
        const std::int16_t direction = text::toInt16(100 * rest);
        const std::int16_t type = text::toInt16(10000 * (rest - direction / 100.0));
        return SupportPlace{node, direction, type};
    } catch (const text::RangeError&) {
        return std::nullopt;
    }
}

ReactionHistory::ReactionHistory(int stages, int nodes) : stages_(stages), nodes_(nodes) {
    if (stages < 0 || nodes < 0) throw ResultFilesError("a negative count sizes the reaction table");
}

namespace {

// Node 0 is admitted, so code 0 names a valid place, (0, 0, 0). As a free function it lets the
// file reader check a code before the reaction table is sized.
bool insideStructure(const SupportPlace& p, int nodes) {
    return p.node >= 0 && p.node <= nodes && p.direction >= 0 && p.direction <= 3 && p.type >= 0 && p.type <= 2;
}

}  // namespace

bool ReactionHistory::placeInside(const SupportPlace& p) const { return insideStructure(p, nodes_); }

bool ReactionHistory::contains(int stage, const SupportPlace& place) const {
    return stage >= 0 && stage <= stages_ && placeInside(place);
}

double ReactionHistory::at(int stage, const SupportPlace& place) const {
    if (!contains(stage, place)) throw std::out_of_range("no such cell of the reaction table");
    const auto it = places_.find({place.node, place.direction, place.type});
    // A valid place that never got a value has no column and reads as kInactive.
    return it == places_.end() ? kInactive : it->second[static_cast<std::size_t>(stage)];
}

void ReactionHistory::set(int stage, const SupportPlace& place, double value) {
    if (!contains(stage, place)) throw std::out_of_range("no such cell of the reaction table");
    auto& column = places_[{place.node, place.direction, place.type}];
    // The column gets its full length on first use, which lets at index it by stage without a
    // length test.
    if (column.empty()) column.assign(static_cast<std::size_t>(stages_) + 1, kInactive);
    column[static_cast<std::size_t>(stage)] = value;
}

std::vector<double> ReactionHistory::column(const SupportPlace& place) const {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(stages_) + 1);
    for (int s = 0; s <= stages_; ++s) values.push_back(at(s, place));
    return values;
}

namespace {

// A count that sizes a table or a loop: a 16-bit whole number, not negative.
int readCount(text::ItemReader& in, const char* what) {
    // Taken first, because reading the item may move the reader to another line.
    const int line = in.lineNumber();
    const int n = in.int16();
    if (n < 0) throw ResultFilesError("line " + std::to_string(line) + ": negative " + what);
    return n;
}

void skipNumbers(text::ItemReader& in, long long count) {
    for (long long i = 0; i < count; ++i) in.number();
}

// A support row's code taken apart and checked against the table's bounds.
SupportPlace supportPlace(double code, int nodeCount, int line) {
    const auto place = decodeSupportCode(code);
    if (!place || !insideStructure(*place, nodeCount))
        throw ResultFilesError("line " + std::to_string(line) + ": support code " + text::plainNumberText(code) +
                               " names no support of the structure");
    return *place;
}

int readStageCount(const fs::path& file) {
    auto in = text::ItemReader::fromFile(file, text::FileKind::StageCount);
    return readCount(in, "stage count");
}

// Reads in file order, since each count tells how many entries follow it. Without supportRows the
// support rows stay unread, which works because nothing after them is wanted here.
ResultHead readHead(const fs::path& file, bool supportRows) {
    auto in = text::ItemReader::fromFile(file, text::FileKind::DisplacementResults);
    ResultHead head;
    head.projectName = in.text();
    head.nodeCount = readCount(in, "node count");
    skipNumbers(in, 2LL * head.nodeCount);
    head.elementCount = readCount(in, "element count");
    head.elementKeys.reserve(static_cast<std::size_t>(head.elementCount));
    for (int e = 0; e < head.elementCount; ++e) head.elementKeys.push_back(in.number());
    head.supportCount = readCount(in, "support count");
    if (supportRows) {
        head.supportCodes.reserve(static_cast<std::size_t>(head.supportCount));
        for (int i = 0; i < head.supportCount; ++i) {
            in.number();  // the support number
            const int line = in.lineNumber();
            const double code = in.number();
            // Called for its check alone: the code is kept undecoded, and supportLabel throws on
            // one that cannot be decoded.
            supportPlace(code, head.nodeCount, line);
            head.supportCodes.push_back(code);
        }
    }
    return head;
}

// The row's item number as the index of a table: a 16-bit whole number within 0..last.
int readItemNumber(text::ItemReader& in, int last, const char* what) {
    const int line = in.lineNumber();
    const int k = in.int16();
    // Refused here with the line number; HistoryTable::set would throw std::out_of_range, which
    // readStageResults does not turn into a ResultFilesError.
    if (k < 0 || k > last)
        throw ResultFilesError("line " + std::to_string(line) + ": " + what + " " + std::to_string(k) +
                               " is outside the structure");
    return k;
}

// Each block holds four counted sections in fixed order. Those of other components are skipped
// number by number, so each skip width must equal the row it stands for: a force row is the
// element, two end nodes and six values, hence 9. The tables must already be sized for the
// component.
void readStageBlocks(const fs::path& file, Component component, StageResults& r) {
    auto in = text::ItemReader::fromFile(file, text::FileKind::StageTable);
    skipNumbers(in, readCount(in, "element count"));
    const int nodes = r.head.nodeCount;
    const int elements = r.head.elementCount;
    for (int s = 1; s <= r.stageCount; ++s) {
        // An early END leaves the remaining stages kInactive.
        if (in.text() == "END") break;  // the "STEP=" line otherwise; its number is not used

        const int nodeRows = readCount(in, "node row count");
        for (int row = 0; row < nodeRows; ++row) {
            if (component != Component::Displacements) {
                skipNumbers(in, 4);
                continue;
            }
            const int k = readItemNumber(in, nodes, "node");
            for (int c = 0; c < 3; ++c) r.tables[static_cast<std::size_t>(c)].set(s, k, in.number());
        }

        const int forceRows = readCount(in, "force row count");
        for (int row = 0; row < forceRows; ++row) {
            if (component != Component::EndForces) {
                skipNumbers(in, 9);
                continue;
            }
            const int e = readItemNumber(in, elements, "element");
            skipNumbers(in, 2);  // end nodes I and J
            for (int c = 0; c < 6; ++c) r.tables[static_cast<std::size_t>(c)].set(s, e, in.number());
        }

        const int stressRows = readCount(in, "stress row count");
        for (int row = 0; row < stressRows; ++row) {
            if (component != Component::FlangeStresses) {
                skipNumbers(in, 7);
                continue;
            }
            const int e = readItemNumber(in, elements, "element");
            skipNumbers(in, 2);
            for (int c = 0; c < 4; ++c) r.tables[static_cast<std::size_t>(c)].set(s, e, in.number());
        }

        const int supportRows = readCount(in, "support row count");
        for (int row = 0; row < supportRows; ++row) {
            if (component != Component::SupportReactions) {
                skipNumbers(in, 3);
                continue;
            }
            in.number();  // the support number
            const int line = in.lineNumber();
            const SupportPlace place = supportPlace(in.number(), nodes, line);
            r.reactions.set(s, place, in.number());  // a later row of the same code wins
        }
    }
}

}  // namespace

StageResults readStageResults(const fs::path& folder, Component component) {
    const fs::path countFile = folder / codes::kStageCountFile;
    const fs::path copyFile = folder / codes::kDisplacementCopyFile;
    std::error_code ec;
    // The error_code overloads make a failed file query count as a missing file instead of
    // throwing filesystem_error.
    if (!fs::is_regular_file(copyFile, ec) || !fs::is_regular_file(countFile, ec))
        throw ResultFilesError("the results of a run are missing");
    try {
        StageResults r;
        r.stageCount = readStageCount(countFile);
        r.head = readHead(copyFile, component == Component::SupportReactions);
        const int n = r.stageCount;
        // The number of tables must match the value loops of readStageBlocks, and their item count
        // the bound it checks: nodes for displacements, elements for forces and stresses.
        switch (component) {
            case Component::Displacements:
                r.tables.assign(3, HistoryTable(n, r.head.nodeCount));
                break;
            case Component::EndForces:
                r.tables.assign(6, HistoryTable(n, r.head.elementCount));
                break;
            case Component::FlangeStresses:
                r.tables.assign(4, HistoryTable(n, r.head.elementCount));
                break;
            case Component::SupportReactions:
                r.reactions = ReactionHistory(n, r.head.nodeCount);
                break;
        }
        readStageBlocks(folder / codes::kStageTableFile, component, r);
        return r;
    } catch (const text::TextError& e) {
        throw ResultFilesError(e.what());
    } catch (const std::bad_alloc&) {
        throw ResultFilesError("too little memory for the result tables");
    }
}

}  // namespace molva::mordavex::distribution
