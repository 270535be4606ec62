// run_model DATAFILE OUTDIR: the staged analysis of a structure data file, without a window.
// TResult.doc and the result files land in OUTDIR as a run puts them into the program folder.
// Exit 0 after a complete run; 1 with the run's message on failure, and when another calculation
// holds OUTDIR's result files (nothing is written then); 2 for wrong arguments.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mordavex/analysis_run/core/result_folder.h"
#include "mordavex/analysis_run/core/staged_run.h"
#include "platform/text/file_size_limit.h"

int main(int argc, char** argv) {
    namespace run = molva::mordavex::run;
    molva::text::treatFileSizeLimitAsWriteError();
    if (argc != 3) {
        std::fprintf(stderr, "usage: run_model DATAFILE OUTDIR\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    const std::filesystem::path folder = argv[2];
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "run_model：%s 不是文件夹\n", folder.string().c_str());
        return 2;
    }
    // A missing file is refused before anything is written, as the run window does.
    if (!std::filesystem::is_regular_file(data, ec)) {
        std::fprintf(stderr, "%s\n", std::string(molva::mordavex::RunDataError::runMessage()).c_str());
        return 1;
    }
    try {
        const run::RunSummary summary = run::RunInResultFolder({data, folder});
        std::printf("%s: %d stages, %d supports released, %.3f s\n", summary.projectName.c_str(), summary.stages,
                    summary.releases, summary.timings.total);
        std::printf("profile %lld entries (the node numbering's %lld); %lld factorisations (%lld of them from the "
                    "first changed row on), %lld not repeated\n",
                    summary.solverStoreLength, summary.storeLength, summary.factorisations,
                    summary.partialFactorisations, summary.skippedFactorisations);
        return 0;
    } catch (const molva::mordavex::RunDataError& e) {
        std::string text;
        for (char c : run::runFailureText(e))
            if (c != '\r') text += c;
        std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    }
}
