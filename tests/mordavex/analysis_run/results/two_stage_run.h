#pragma once
// A hand-made two-stage run written through the result writers in the order a run writes its
// files: 12 nodes, 3 elements (element 1 the cable), 2 supports; stage 1 installs elements 1
// and 2 with self-weight and a nodal load; stage 2 installs element 3 and has every other kind
// of load, a re-engaged support, a removed support and element, and a release pass. The
// values are made up (no solve), chosen to reach the layout rules: a 15th-digit rounding
// (2.0005), a value rounding to zero, a force too wide for its column, " .001002003 ", 12.0201.
#include <filesystem>
#include <string_view>

namespace molva::mordavex::results::testing {

inline constexpr std::string_view kProjectName = "双阶段测试桥 Two-stage check";

// Writes TResult.doc, TResultm.txt, TResults.txt, TResultt.txt, TResultf.txt, TResultist.txt,
// TResultc.txt into the folder, envelopes included.
void writeTwoStageRun(const std::filesystem::path& folder);

}  // namespace molva::mordavex::results::testing
