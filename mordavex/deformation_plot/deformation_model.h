#pragma once
// The state of the deformation plot and the reading of its two result files, TResultm.txt (the
// result structure header, then one stage block per press, "END" with the envelope block,
// "TEND") and TResultf.txt (one stage load block per press). The readers write into the state as
// they go, so a block that fails part way keeps what was read before the failure. UI-free.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/plot_transform/plot_transform.h"
#include "mordavex/load_symbols/load_tables.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::deformation {

inline constexpr int kNodeSlots = 1000;     // node tables 0..1000
inline constexpr int kElementSlots = 5000;  // element keys and the stage element list 0..5000
inline constexpr int kSupportSlots = 1000;  // support codes and the stage support list 0..1000

inline constexpr std::int32_t kFirstStageColour = 2000;
inline constexpr std::int32_t kStageColourStep = 17000;

using load_symbols::kLoadGroupCount;
using load_symbols::LoadGroup;
using load_symbols::loadTable;

struct DeformationPlotState {
    // The result structure header (window reset).
    std::vector<double> nodeX = std::vector<double>(kNodeSlots + 1, 0.0);  // m
    std::vector<double> nodeY = std::vector<double>(kNodeSlots + 1, 0.0);  // m, down the screen
    std::int16_t nodeCount = 0;
    std::int16_t elementCount = 0;
    std::int16_t supportCount = 0;
    std::vector<double> elementKeys = std::vector<double>(kElementSlots + 1, 0.0);
    std::vector<double> supportCodes = std::vector<double>(kSupportSlots + 1, 0.0);
    double maxX = 0;  // structure extents, never below 0
    double maxY = 0;

    plot::PlotTransform transform;
    double f = 0;   // drawn displacement factor: twips per cm of displacement
    double k = 10;  // load symbol scale

    int stageCounter = 1;                      // 1: nothing stepped since the reset
    std::int32_t stageColour = kFirstStageColour;

    // The block read last (a stage block, or after "END" the envelope block).
    std::int16_t stageElementCount = 0;
    std::vector<double> stageElements = std::vector<double>(kElementSlots + 1, 0.0);  // codes
    std::int16_t stageNodeCount = 0;
    std::vector<double> dx = std::vector<double>(kNodeSlots + 1, 0.0);  // cm
    std::vector<double> dy = std::vector<double>(kNodeSlots + 1, 0.0);  // cm
    std::vector<double> rotation = std::vector<double>(kNodeSlots + 1, 0.0);  // rad
    std::int16_t stageSupportCount = 0;
    std::vector<double> stageSupports = std::vector<double>(kSupportSlots + 1, 0.0);

    // The head of the stage load block read last ("STEP=" with the stage, or "END").
    std::string stageLoadMarker;
    load_symbols::StageLoadTables loads;

    // Node coordinates and displacements of nodes 1..1000 back to 0 (every resize handling).
    void clearNodes();
};

// The stage colour as a drawable &HBBGGRR value: its low 24 bits (after 986 raises the value
// passes the largest colour and wraps round).
std::uint32_t drawableColour(std::int32_t colour);

// Checked table slots: std::out_of_range outside 0..the table's last slot.
double slot(const std::vector<double>& table, long index);
int nodeIndex(double node);  // a node number as an index of the node tables (0..1000)

// The end nodes of a code of the stage element list (an element code, or after "END" a node-pair
// code): I = whole part of (1000·c + 0.03), J = whole part of (1000·(1000·c − I) + 0.03).
struct MemberEnds {
    int i = 0;
    int j = 0;
};
MemberEnds stageMemberEnds(double code);
// The end nodes of a header element key, by truncation (the section digits behind J dropped).
MemberEnds keyMemberEnds(double key);

// A support code's node (whole part), direction DD = round(100·code − 100·node) and type TT,
// halves to even.
struct SupportParts {
    int node = 0;
    int direction = 0;
    int type = 0;
};
SupportParts supportParts(double code);

// Drawn position of node n: as built, or displaced by f·(dx, dy).
double builtX(const DeformationPlotState& s, int node);
double builtY(const DeformationPlotState& s, int node);
double displacedX(const DeformationPlotState& s, int node);
double displacedY(const DeformationPlotState& s, int node);

// ---- TResultm.txt ----------------------------------------------------------------------------

// The result structure header: project name, nodes, element keys, support codes, and the
// structure extents. text::ReadError for a missing or malformed item; std::out_of_range for a
// count beyond its table (1000 nodes, 5000 elements, 1000 supports) or a node beyond the node
// table in an element key or a support code; text::RangeError for a code part out of 16 bits.
struct Header {
    std::string projectName;
};
Header readHeader(text::ItemReader& in, DeformationPlotState& s);

// The head of the next block, blanks trimmed: "STEP=" with the stage, "END" or "TEND".
std::string readBlockHead(text::ItemReader& in);
bool isEnd(const std::string& head);
bool isTotalEnd(const std::string& head);

// The six extremes of a block's node rows and their nodes (the first row keeps a tie).
struct StageExtremes {
    double maxDx = -100000, minDx = 100000;
    double maxDy = -100000, minDy = 100000;
    double maxRotation = -100000, minRotation = 100000;
    int maxDxNode = 0, minDxNode = 0;
    int maxDyNode = 0, minDyNode = 0;
    int maxRotationNode = 0, minRotationNode = 0;
};

// The rows of a stage or envelope block, each part into the state as it is read. A count is
// reported as soon as it is read. std::out_of_range for more than 5000 element rows, more than
// 1000 support rows or a node number outside the node table; text::ReadError as above.
void readElementRows(text::ItemReader& in, DeformationPlotState& s, const std::function<void(int count)>& countRead);
StageExtremes readNodeRows(text::ItemReader& in, DeformationPlotState& s,
                           const std::function<void(int count)>& countRead,
                           const std::function<void(int node)>& nodeRead);
void readSupportRows(text::ItemReader& in, DeformationPlotState& s, const std::function<void(int count)>& countRead);

// ---- TResultf.txt ----------------------------------------------------------------------------

// The next stage load block into the marker and the seven tables; recordRead(group, row) runs
// for each record as soon as it is read. Reading never throws: a marker that cannot be read
// leaves "END" (the file has no further stage); a count or record that cannot be read ends the
// block there, the group keeping the records read before it and the later groups none. A group
// of more than 3000 records keeps and reports the first 3000 and reads past the rest.
void readStageLoads(text::ItemReader* in, DeformationPlotState& s,
                    const std::function<void(LoadGroup group, int row)>& recordRead);

}  // namespace molva::mordavex::deformation
