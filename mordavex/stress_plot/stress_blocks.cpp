/*
 * Reads the two result files in sequence into the plot state: the structure header once, then for
 * each stage a stress block and a load block. Values are stored as they arrive, and the event
 * objects are called between reads, so drawing advances with the file. A failure midway therefore
 * leaves the state partly updated and earlier events already delivered. Every block must be read
 * to its end, because the next one starts where the reader stops.
 */
#include "mordavex/stress_plot/stress_blocks.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/codes/result_set.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::stress {

namespace {

// A negative index becomes a huge value, which the .at() calls below reject; plain [] is kept for
// indices already bounded by a loop or a check.
std::size_t at(int index) { return static_cast<std::size_t>(index); }

// Tests the upper limit only: a zero or negative count passes and the 1-based loops then do not
// run.
void requireCount(std::int16_t count, int capacity, const char* what) {
    if (count > capacity) throw std::out_of_range(std::string(what) + " beyond the table");
}

// Passes over a failing statement (the reading mode of the load symbol groups).
template <class Fn>
void passOver(const Fn& fn) {
    try {
        fn();
    } catch (const std::exception&) {
    }
}

}  // namespace

// ---------------------------------------------------------------- ResultFiles

void ResultFiles::open(const std::filesystem::path& folder) {
    // The old readers go first, so a failed open never leaves the previous run's data behind; if
    // the second file fails, the stress reader alone stays open.
    close();
    stress_.emplace(text::ItemReader::fromFile(folder / codes::kStressFile, text::FileKind::StressResults));
    loads_.emplace(text::ItemReader::fromFile(folder / codes::kStageLoadFile, text::FileKind::StageLoads));
}

void ResultFiles::close() {
    stress_.reset();
    loads_.reset();
}

void ResultFiles::closeLoadFile() { loads_.reset(); }

text::ItemReader& ResultFiles::stress() {
    if (!stress_) throw std::runtime_error("the stress result file is not open");
    return *stress_;
}

text::ItemReader& ResultFiles::loads() {
    if (!loads_) throw std::runtime_error("the stage load file is not open");
    return *loads_;
}

// ---------------------------------------------------------------- header

HeaderRead readStructureHeader(text::ItemReader& in, StressPlotState& s) {
    HeaderRead h;
    h.projectName = in.text();

    const std::int16_t nodes = in.int16();
    requireCount(nodes, kNodeSlots, "node count");
    s.nodeCount = nodes;
    for (int n = 1; n <= nodes; ++n) {
        s.nodeX[at(n)] = in.number();
        s.nodeY[at(n)] = in.number();
    }
    // Starting from 0 keeps the extents from going negative: x values of -3 and -1 give 0.
    s.largestX = 0;
    s.largestY = 0;
    for (int n = 1; n <= nodes; ++n) {
        if (s.nodeX[at(n)] > s.largestX) s.largestX = s.nodeX[at(n)];
        if (s.nodeY[at(n)] > s.largestY) s.largestY = s.nodeY[at(n)];
    }

    const std::int16_t elements = in.int16();
    requireCount(elements, kElementSlots, "element count");
    s.elementCount = elements;
    for (int e = 1; e <= elements; ++e) {
        const double key = in.number();
        s.elementKeys[at(e)] = key;
        // The slotIndex results are dropped; the calls serve to check both end nodes against the
        // node table.
        const MemberEnds ends = keyEnds(key);
        slotIndex(ends.i, kNodeSlots);
        slotIndex(ends.j, kNodeSlots);
    }

    const std::int16_t supports = in.int16();
    requireCount(supports, kSupportSlots, "support count");
    s.supportCount = supports;
    for (int r = 1; r <= supports; ++r) {
        in.number();  // the support's own number is not kept
        const double code = in.number();
        s.supportCodes[at(r)] = code;
        slotIndex(supportParts(code).node, kNodeSlots);
    }
    return h;
}

// ---------------------------------------------------------------- stage block

void readStageBlock(text::ItemReader& in, StressPlotState& s, float red, float yellow, StageBlockEvents& ev) {
    // Element list. The element lines are replayed in step with the stress rows below: the i-th
    // stress row is drawn as the member of the i-th listed element.
    for (int n = 1; n <= kNodeSlots; ++n) s.nodeMarks[at(n)] = 0;
    s.stageElementCount = in.int16();
    ev.elementCountRead(s.stageElementCount);
    // Keeps file order and repeated elements, which the table indexed by element number cannot.
    std::vector<std::pair<int, double>> listed;
    for (int i = 1; i <= s.stageElementCount; ++i) {
        const int e = in.int16();
        ev.elementNumberRead(e);
        const double code = in.number();
        s.stageElements.at(at(e)) = code;
        listed.emplace_back(e, code);
        const MemberEnds ends = codeEnds(code);
        s.nodeMarks.at(at(slotIndex(ends.i, kNodeSlots))) = ends.i;
        s.nodeMarks.at(at(slotIndex(ends.j, kNodeSlots))) = ends.j;
        ev.elementListed(e, ends);
    }
    ev.elementListDone();

    // Each mark sits in its node's own slot, so shared nodes count once: members 1-2 and 2-3 give
    // 3 nodes, not 4.
    int nodes = 0;
    for (int n = 1; n <= kNodeSlots; ++n)
        if (s.nodeMarks[at(n)] > 0) ++nodes;
    ev.nodeCountKnown(nodes);

    // End forces.
    s.stageForceRowCount = in.int16();
    for (int i = 1; i <= s.stageForceRowCount; ++i) {
        const int e = in.int16();
        auto& row = s.stageForces.at(at(e));
        for (double& v : row) v = in.number();
    }

    // Flange stresses and member colours.
    s.stageForceRowCount = in.int16();
    StageExtremes extremes;
    for (int i = 1; i <= s.stageForceRowCount; ++i) {
        const int e = in.int16();
        auto& row = s.stageStresses.at(at(e));
        for (double& v : row) v = in.number();
        if (static_cast<std::size_t>(i) > listed.size())
            throw std::runtime_error("a stress row without its element line");
        // Pairing is by position, not number. If the list runs 7, 3 and the first row names 3, the
        // stresses and extremes go to 3 while the ends come from 7.
        const auto [listedElement, code] = listed[at(i - 1)];
        s.stageElements.at(at(listedElement)) = code;
        const MemberEnds ends = codeEnds(code);
        ev.memberColoured(e, ends, memberColour(largestMagnitude(row), red, yellow));
        extremes.take(e, row);
    }
    ev.extremesKnown(extremes);

    // Support rows.
    s.stageSupportCount = in.int16();
    ev.supportCountRead(s.stageSupportCount);
    for (int i = 1; i <= s.stageSupportCount; ++i) {
        auto& row = s.stageSupports.at(at(i));
        row[0] = in.number();
        row[1] = in.number();
        const std::string item = supportItemText(i, row[0]);
        const double node = std::trunc(row[0]);
        // The whole part is the node, the two decimals the direction: 12.03 gives node 12 and 1203
        // - 1200 = 3, up to floating error.
        const std::int16_t direction = text::toInt16(row[0] * 100 - node * 100);
        ev.supportRowRead(i, item, node, direction);
    }
    ev.supportRowsDone();
}

// ---------------------------------------------------------------- stage load block

bool readStageLoads(text::ItemReader& in, StressPlotState& s, StageLoadEvents& ev) {
    s.stageLoadHeader = in.text();
    // At the end mark the load tables keep the previous stage's rows.
    if (s.stageLoadHeader == "END") return false;

    // Never reset within a block, so later groups, their counts included, are read tolerantly too;
    // a count that fails to read leaves the old one in force.
    bool passing = false;  // from the first record of a symbol group on
    auto step = [&](const auto& fn) {
        if (passing)
            passOver(fn);
        else
            fn();
    };
    for (int g = 0; g < kLoadGroupCount; ++g) {
        const auto group = static_cast<LoadGroup>(g);
        load_symbols::LoadTable& table = loadTable(s.loads, group);
        step([&] { table.count = in.int16(); });
        // A zero count skips empty(), so stale rows remain and only the count shows that the group
        // has no loads.
        if (table.count == 0) continue;
        table.empty();
        for (int r = 1; r <= table.count; ++r) {
            for (int c = 1; c <= table.columns(); ++c) {
                step([&] {
                    const double v = in.number();
                    table.set(r, c, v);
                });
            }
            // Set before recordRead, so a failure while handling the first record is already
            // passed over, though its values were read strictly.
            if (group != LoadGroup::SelfWeight) passing = true;
            step([&] { ev.recordRead(group, r); });
        }
    }
    return true;
}

}  // namespace molva::mordavex::stress
