/*
 * Puts a folder lock around the staged run and turns the lock's exceptions into RunDataError,
 * keeping their message text.
 */
#include "mordavex/analysis_run/core/result_folder.h"

namespace molva::mordavex::run {

molva::text::ResultFolderLock lockResultFolder(const std::filesystem::path& folder) {
    try {
        // Constructed directly in the caller's variable, so nothing is moved or released on
        // return.
        return molva::text::ResultFolderLock(folder, kResultSet);
    } catch (const molva::text::ResultFolderBusy& e) {
        throw RunDataError(e.what(), RunDataError::Kind::Refused);
    } catch (const molva::text::FileError& e) {
        throw RunDataError(e.what(), RunDataError::Kind::Resources);
    }
}

RunSummary RunInResultFolder(const RunRequest& request, TypeLogState& typeLog, RunObserver& observer) {
    // Must stay a named local: an unnamed temporary would be destroyed at the semicolon, before
    // the run starts.
    const molva::text::ResultFolderLock lock = lockResultFolder(request.outputFolder);
    return RunStagedAnalysis(request, typeLog, observer);
}

RunSummary RunInResultFolder(const RunRequest& request) {
    const molva::text::ResultFolderLock lock = lockResultFolder(request.outputFolder);
    return RunStagedAnalysis(request);
}

}  // namespace molva::mordavex::run
