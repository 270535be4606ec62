#pragma once
// One staged run per result folder, across processes: the run window and run_model start the
// run through RunInResultFolder, which holds the folder's lock (platform/text/
// result_folder_lock.h, the lock file ".TResult.lock") from before the first result file is
// touched until the run has ended. A run into a folder another calculation holds is refused at
// once and writes nothing.
#include <filesystem>
#include <string_view>

#include "common/codes/result_set.h"
#include "mordavex/analysis_run/core/staged_run.h"
#include "platform/text/result_folder_lock.h"

namespace molva::mordavex::run {

// The run's result files in their folder, as the lock and the windows that read them name them.
inline constexpr std::string_view kResultSet = molva::codes::kRunResultSet;

// The lock of the folder's result files. RunDataError: Refused while another calculation holds
// them, Resources when the folder takes no lock file.
molva::text::ResultFolderLock lockResultFolder(const std::filesystem::path& folder);

// RunStagedAnalysis with the output folder locked for its whole length.
RunSummary RunInResultFolder(const RunRequest& request, TypeLogState& typeLog, RunObserver& observer);
RunSummary RunInResultFolder(const RunRequest& request);

}  // namespace molva::mordavex::run
