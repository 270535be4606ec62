#pragma once
// One pile group calculation: reads (or takes) a pile data file, computes by the m-method with
// the optional seismic pass, and writes the report Presult.doc and the plot data file
// Presultd.txt into the program folder.
//
// Both files are written under temporary names in the same folder and take their real names
// only when the run has completed; a run that fails or is abandoned removes them, so that the
// files of an earlier completed run stay as they were and no file claims a run that did not
// complete.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "borlund/pile_calculation/cap.h"
#include "borlund/pile_calculation/pile_data_file.h"
#include "borlund/pile_calculation/pile_head.h"
#include "borlund/pile_calculation/pile_profile.h"
#include "borlund/pile_calculation/result_files.h"
#include "borlund/pile_calculation/section.h"
#include "borlund/pile_calculation/seismic.h"

namespace molva::borlund {

// The result files in their folder as the lock of one calculation at a time names them
// (platform/text/result_folder_lock.h: the lock file ".Presult.lock"). A calculation into a
// folder that another one holds is refused at once, with that message, and writes nothing.
inline constexpr std::string_view kResultSet = "Presult";

// What the intermediate result windows show, in kN units as the report prints them.
struct PileStiffnessValues {  // one per pile type, after its row of the stiffness table
    int pileType = 0;
    double p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};
struct CapValues {  // once, after the cap section
    double alpha = 0;
    double raa = 0, rbb = 0, rpp = 0, rpa = 0, rba = 0, rpb = 0;
    double b = 0, a = 0, beta = 0;
};
struct SeismicValues {  // once in a seismic run, before the pile types
    double delta = 0, T = 0, betaD = 0;
    double F = 0, Ms = 0;
    double N = 0, M = 0, H = 0;  // loads of the second pass
};
using IntermediateValues = std::variant<PileStiffnessValues, CapValues, SeismicValues>;

// Called at each point where a window shows intermediate values, after the values are in the
// report; the run waits for it. Returning false abandons the run.
using IntermediateObserver = std::function<bool(const IntermediateValues&)>;

enum class RunStatus { Completed, Failed, Abandoned };

// The final state of one pile type, internal units (force unit 10 kN).
struct PileTypeState {
    PileHeadResult head;  // p1..p4, z, flexibility coefficients
    double theta = 0;
    HeadForces forces;
    std::optional<PileProfile> profile;  // covered pile types
    PileTypeOutput output;               // as printed
};

struct RunOutcome {
    RunStatus status = RunStatus::Failed;
    std::string message;  // the "提示" text when the run did not complete
    std::vector<IntermediateValues> intermediates;  // in the order they were shown

    // Final state, internal units, for the caller's own checks.
    SectionProperties section;
    double alpha = 0;
    double N = 0, M = 0, H = 0;  // loads of the last pass (seismic force and moment included)
    double m = 0, hn = 0, B1 = 0;
    CapStiffness cap;
    CapDisplacements displacements;
    std::optional<SeismicResult> seismic;
    std::vector<PileTypeState> pileTypes;

    std::filesystem::path reportPath, plotPath;  // set when the run completed

    bool completed() const { return status == RunStatus::Completed; }
};

// Reads the data file; a missing file gives "未找到数据文件！" and touches nothing. So do an empty
// name, a folder, a name with the wildcards "*" or "?" and a hidden file (a name starting with ".").
RunOutcome runPileGroupCalculation(const std::filesystem::path& dataFile,
                                   const std::filesystem::path& programFolder,
                                   const IntermediateObserver& observer = {});

// Takes the values as read from a data file.
RunOutcome runPileGroupCalculation(const PileDataFile& data,
                                   const std::filesystem::path& programFolder,
                                   const IntermediateObserver& observer = {});

}  // namespace molva::borlund
