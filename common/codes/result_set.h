#pragma once
// The staged run's result files in a folder (TResult.doc, TResultm.txt and the others) as one
// set under one lock (platform/text/result_folder_lock.h, the lock file ".TResult.lock"): the run
// holds it while it writes them, and the windows that read them ask whether it is held.
#include <string_view>

namespace molva::codes {

inline constexpr std::string_view kRunResultSet = "TResult";

}  // namespace molva::codes
