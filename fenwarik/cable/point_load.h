#pragma once
// A stay cable carrying point loads besides its own weight, with one horizontal force H:
// the load list, the end forces, the sag at every load point, and the cable split at the
// loads into catenary segments with their lengths and elongations.
//
// The load list is read from memory; nothing is written to disk.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fenwarik/cable/cable_common.h"

namespace molva::fenwarik {

inline constexpr const char* kPointLoadFaultTitle = "dravimo";
inline constexpr const char* kPointLoadFaultText = "集中力数据格式或数值等出现非预期错误!";
inline constexpr const char* kCountLabelStart = "提示：集中力数量";
inline constexpr int kMaxLoads = 10000;

// ---- the load list ------------------------------------------------------------------------

struct LoadRecord {
    double F = 0;  // kN, downwards
    double x = 0;  // m from A
};

// Reads records of load number, force and distance, separated by commas and line ends,
// up to kMaxLoads. A bad record ends the list (with the message its fault calls for);
// the records before it are the loads.
std::vector<LoadRecord> readLoadList(std::string_view listText, double l1, const NoticeSink& notice);

// The message for the first item of the list's records (up to kMaxLoads) that is not empty and
// does not read as a number, naming its line ("集中力数据第2行的“10O”不是数字，请改正后再运算。");
// nullopt when there is none. Such a list is refused whole: nothing is computed from it.
std::optional<std::string> loadListFault(std::string_view listText);

// ---- the run ------------------------------------------------------------------------------

struct PointLoadRow {
    int n = 0;     // load number (row index); row 0 is A
    double F = 0;  // kN
    double x = 0;  // m from A
    double f = 0;  // sag below the chord, m
};

struct CableSegment {
    double l = 0;   // horizontal distance, m
    double h = 0;   // vertical distance, m
    double S = 0;   // catenary length, m
    double dL = 0;  // elastic elongation, m
};

struct PointLoadInput {
    CableTexts cable;
    std::string loadList;  // the text of the load list box
};

// What one run leaves on the window. The run first clears the drawing, the result list and
// the three output boxes; a run that fails keeps what it wrote before the fault.
struct PointLoadRunResult {
    bool completed = false;       // the run reached its end: refill the magnification list
    bool refused = false;         // the load list holds an item that is no number: nothing computed
    std::vector<Notice> notices;  // in the order shown; a fault's message comes last

    std::optional<double> l1, h1;  // kept for the redraw (each set once it was read)
    bool frameDrawable = false;    // the six inputs were read

    std::string stress = "0";  // "索应力(MPa)"
    std::optional<StressVerdict> verdict;

    std::string countLabel = kCountLabelStart;
    std::optional<int> loadCount;                    // set when the load list is read
    std::optional<std::vector<PointLoadRow>> table;  // rows 0..count, replaced by the run
    bool cableDrawable = false;                      // the loaded cable's step was reached

    std::string resultList;  // the point-load result list

    std::vector<CableSegment> segments;  // the segments in order
    double sumS = 0, sumDL = 0, chord = 0;
    std::string totalLength = "0";      // "悬链线索长S(m)"
    std::string totalElongation = "0";  // "伸长量⊿L(m)"
    std::string totalUnstressed = "0";  // "无应力索长(m)"
};

PointLoadRunResult runPointLoad(const PointLoadInput& input, const NoticeSink& notice = {});

}  // namespace molva::fenwarik
