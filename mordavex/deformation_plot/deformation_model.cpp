/*
 * Decodes the packed numbers of the result files and reads those files into the plot state that
 * the drawing code works from. The readers take items one after another from the ItemReader, so
 * they must be called in the order in which the file holds its parts. Counts and rows go straight
 * into the shared state, and rows beyond a new count keep their older values. The header reader
 * decodes its codes at once to reject bad ones, whereas stage codes are stored as read and decoded
 * when drawn. Failures leave as exceptions, except in the stage load reader, which turns a failed
 * read into a shorter block.
 */
#include "mordavex/deformation_plot/deformation_model.h"

#include <cmath>
#include <stdexcept>

#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::deformation {

void DeformationPlotState::clearNodes() {
    for (int n = 1; n <= kNodeSlots; ++n) {
        nodeX[n] = nodeY[n] = 0;
        dx[n] = dy[n] = rotation[n] = 0;
    }
}

// The mask drops the high byte: 2000 + 987 × 17000 = 16781000 passes 16777215 and comes out as
// 3784.
std::uint32_t drawableColour(std::int32_t colour) { return static_cast<std::uint32_t>(colour) & 0xFFFFFFu; }

double slot(const std::vector<double>& table, long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) throw std::out_of_range("table slot out of range");
    return table[static_cast<std::size_t>(index)];
}

int nodeIndex(double node) {
    // The checks come before the cast, since converting NaN or an oversized double to int is
    // undefined. Node 0 passes, and a fraction is cut off.
    if (!std::isfinite(node) || node < 0 || node > kNodeSlots) throw std::out_of_range("node number out of range");
    return static_cast<int>(node);
}

namespace {

double wholePart(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e9) throw std::out_of_range("code out of range");
    // Floor rather than truncation, so that -0.5 becomes -1 and nodeIndex refuses it instead of
    // taking it for node 0.
    return std::floor(v);
}

}  // namespace

MemberEnds stageMemberEnds(double code) {
    // The 0.03 lifts a product that binary rounding left just under a whole number. For 0.012034,
    // 12.034 + 0.03 gives I = 12, then 34 + 0.03 gives J = 34.
    const double i = wholePart(1000 * code + 0.03);
    const double j = wholePart(1000 * (1000 * code - i) + 0.03);
    return {nodeIndex(i), nodeIndex(j)};
}

MemberEnds keyMemberEnds(double key) {
    const double k1000 = 1000 * key;
    // For 0.0120345, k1000 is 12.0345, so I = 12; the remaining 0.0345 gives 34.5, so J = 34 and
    // the last digit is dropped.
    const double i = std::trunc(k1000);
    const double j = std::trunc((k1000 - i) * 1000);
    return {nodeIndex(i), nodeIndex(j)};
}

SupportParts supportParts(double code) {
    const double node = wholePart(code);
    // For 12.0201 the node is 12, 100·code − 1200 = 2.01 gives direction 2, and 201 − 200 gives
    // type 1. Rounding absorbs the small errors these subtractions leave.
    const double dd = text::roundHalfEven(100 * code - 100 * node);
    const double tt = text::roundHalfEven(100 * (100 * code - 100 * node) - 100 * dd);
    return {nodeIndex(node), text::toInt16(dd), text::toInt16(tt)};
}

double builtX(const DeformationPlotState& s, int node) { return s.transform.x0 + s.transform.s * slot(s.nodeX, node); }
double builtY(const DeformationPlotState& s, int node) { return s.transform.y0 + s.transform.s * slot(s.nodeY, node); }
// f is in twips per cm and dx in cm, so the shift is added after the scaling to the screen: x0 =
// 500, s = 100 and a node at 3 m give 800, and f = 50 with dx = 2 moves it to 900.
double displacedX(const DeformationPlotState& s, int node) { return builtX(s, node) + s.f * slot(s.dx, node); }
double displacedY(const DeformationPlotState& s, int node) { return builtY(s, node) + s.f * slot(s.dy, node); }

// ---- TResultm.txt ----

namespace {

// A count equal to the room still fits, because the tables have one slot more and rows start at 1.
void checkRoom(int count, int room, const char* what) {
    if (count > room) throw std::out_of_range(std::string(what) + " beyond the table");
}

}  // namespace

Header readHeader(text::ItemReader& in, DeformationPlotState& s) {
    Header h;
    h.projectName = in.text();
    s.nodeCount = in.int16();
    checkRoom(s.nodeCount, kNodeSlots, "nodes");
    for (int i = 1; i <= s.nodeCount; ++i) {
        s.nodeX[i] = in.number();
        s.nodeY[i] = in.number();
    }
    s.maxX = 0;
    s.maxY = 0;
    for (int i = 1; i <= s.nodeCount; ++i) {
        if (s.nodeX[i] > s.maxX) s.maxX = s.nodeX[i];
        if (s.nodeY[i] > s.maxY) s.maxY = s.nodeY[i];
    }
    s.elementCount = in.int16();
    checkRoom(s.elementCount, kElementSlots, "elements");
    for (int e = 1; e <= s.elementCount; ++e) {
        s.elementKeys[e] = in.number();
        // Called only for its exception; the decoded ends are thrown away and the drawing decodes
        // the key again.
        keyMemberEnds(s.elementKeys[e]);  // end nodes inside the node table
    }
    s.supportCount = in.int16();
    checkRoom(s.supportCount, kSupportSlots, "supports");
    for (int i = 1; i <= s.supportCount; ++i) {
        in.number();  // the support number
        s.supportCodes[i] = in.number();
        supportParts(s.supportCodes[i]);
    }
    return h;
}

std::string readBlockHead(text::ItemReader& in) {
    std::string head = in.text();
    // Only leading spaces go; a trailing one would stay and defeat the exact matches of isEnd and
    // isTotalEnd. A head of nothing but spaces becomes empty, as substr would throw at npos.
    const auto first = head.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : head.substr(first);
}

bool isEnd(const std::string& head) { return head == "END"; }
bool isTotalEnd(const std::string& head) { return head == "TEND"; }

void readElementRows(text::ItemReader& in, DeformationPlotState& s, const std::function<void(int)>& countRead) {
    s.stageElementCount = in.int16();
    // Reported before the room check, so the caller learns the count even when the block is then
    // refused.
    if (countRead) countRead(s.stageElementCount);
    checkRoom(s.stageElementCount, kElementSlots, "element rows");
    for (int i = 1; i <= s.stageElementCount; ++i) {
        in.number();  // the element number
        s.stageElements[i] = in.number();
    }
}

StageExtremes readNodeRows(text::ItemReader& in, DeformationPlotState& s, const std::function<void(int)>& countRead,
                           const std::function<void(int)>& nodeRead) {
    s.stageNodeCount = in.int16();
    if (countRead) countRead(s.stageNodeCount);
    StageExtremes x;
    // The count needs no room check because rows are stored by node number, which is checked
    // instead. Nodes without a row keep the displacements of an earlier block.
    for (int row = 1; row <= s.stageNodeCount; ++row) {
        const int n = in.int16();
        if (n < 0 || n > kNodeSlots) throw std::out_of_range("node number beyond the node table");
        if (nodeRead) nodeRead(n);
        s.dx[n] = in.number();
        s.dy[n] = in.number();
        s.rotation[n] = in.number();
        // Strict comparison keeps the first of equal values: 0.5 at node 3 and again at node 7
        // leaves node 3. Without rows the extremes stay at their ±100000 start and the nodes at 0.
        if (s.dx[n] > x.maxDx) x.maxDx = s.dx[n], x.maxDxNode = n;
        if (s.dx[n] < x.minDx) x.minDx = s.dx[n], x.minDxNode = n;
        if (s.dy[n] > x.maxDy) x.maxDy = s.dy[n], x.maxDyNode = n;
        if (s.dy[n] < x.minDy) x.minDy = s.dy[n], x.minDyNode = n;
        if (s.rotation[n] > x.maxRotation) x.maxRotation = s.rotation[n], x.maxRotationNode = n;
        if (s.rotation[n] < x.minRotation) x.minRotation = s.rotation[n], x.minRotationNode = n;
    }
    return x;
}

void readSupportRows(text::ItemReader& in, DeformationPlotState& s, const std::function<void(int)>& countRead) {
    s.stageSupportCount = in.int16();
    if (countRead) countRead(s.stageSupportCount);
    checkRoom(s.stageSupportCount, kSupportSlots, "support rows");
    for (int i = 1; i <= s.stageSupportCount; ++i) {
        s.stageSupports[i] = in.number();
        in.number();  // the reaction
    }
}

// ---- TResultf.txt ----

void readStageLoads(text::ItemReader* in, DeformationPlotState& s,
                    const std::function<void(LoadGroup, int)>& recordRead) {
    try {
        if (!in) throw std::runtime_error("stage load file not open");
        s.stageLoadMarker = readBlockHead(*in);
    } catch (const std::exception&) {
        // A null reader ends here too. The load tables are left untouched, so after "END" they
        // still hold the earlier stage and the marker must be looked at first.
        s.stageLoadMarker = "END";
    }
    if (isEnd(s.stageLoadMarker)) return;
    for (int g = 0; g < kLoadGroupCount; ++g) {
        const auto group = static_cast<LoadGroup>(g);
        load_symbols::LoadTable& table = loadTable(s.loads, group);
        try {
            table.count = in->int16();
        } catch (const std::exception&) {
            // The block ends here: this group and the later ones hold no record of this stage.
            for (int later = g; later < kLoadGroupCount; ++later) loadTable(s.loads, static_cast<LoadGroup>(later)).count = 0;
            return;
        }
        if (table.count == 0) continue;
        table.empty();
        const int count = table.count;
        for (int row = 1; row <= count; ++row) {
            try {
                // The whole record is read before any of it is stored, so one cut off midway
                // leaves no half-filled row.
                std::vector<double> values(static_cast<std::size_t>(table.columns()));
                for (double& v : values) v = in->number();
                if (row > load_symbols::kMaxLoadRecords) continue;  // read past, not kept
                for (int c = 1; c <= table.columns(); ++c) table.set(row, c, values[static_cast<std::size_t>(c - 1)]);
            } catch (const std::exception&) {
                // A failure at row 5 keeps 4 records; one at row 3500 keeps 3000, since later rows
                // were never stored.
                table.count = static_cast<std::int16_t>(std::min(row - 1, load_symbols::kMaxLoadRecords));
                for (int later = g + 1; later < kLoadGroupCount; ++later)
                    loadTable(s.loads, static_cast<LoadGroup>(later)).count = 0;
                return;
            }
            // Outside the try, so an exception from the callback reaches the caller and is not
            // taken for the end of the block.
            if (recordRead) recordRead(group, row);
        }
        if (table.count > load_symbols::kMaxLoadRecords) table.count = load_symbols::kMaxLoadRecords;
    }
}

}  // namespace molva::mordavex::deformation
