#include "mordavex/analysis_run/core/staged_run.h"

#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <new>
#include <thread>

#include "mordavex/analysis_run/core/result_sink.h"
#include "mordavex/analysis_run/core/result_writer.h"
#include "mordavex/analysis_run/core/stage_sequence.h"
#include "mordavex/analysis_run/results/envelope.h"
#include "mordavex/analysis_run/results/report.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/solver/model_reader.h"
#include "mordavex/solver/skyline.h"
#include "mordavex/structure_file/structure_file.h"
#include "platform/text/errors.h"

namespace molva::mordavex::run {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One run at a time in a program: two runs must never write the same result files together.
std::atomic<bool> runUnderWay{false};

class RunGuard {
public:
    RunGuard() {
        if (runUnderWay.exchange(true))
            throw RunDataError("另一运算正在进行，结果文件正被写入，请在该运算结束后再运行。", RunDataError::Kind::Refused);
    }
    ~RunGuard() { runUnderWay = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
};

class QuietObserver final : public RunObserver {};

// Threads that compose the files' lines beside the solving: the machine's cores less the run's
// and the writer's, at most three.
int composerThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 5 ? 3 : cores > 3 ? static_cast<int>(cores) - 2 : 1;
}

// From the project header to the last stage, the lines handed to `output`.
void solveStages(StructureFileReader& data, ResultWriter& output, results::Envelopes& envelopes,
                 TypeLogState& typeLog, RunObserver& observer, const fs::path& folder, RunSummary& summary) {
    LineSink& report = output.sink(ResultWriter::Report);
    LineSink& displacement = output.sink(ResultWriter::Displacement);
    LineSink& stress = output.sink(ResultWriter::Stress);
    LineSink& stageTable = output.sink(ResultWriter::StageTable);
    LineSink& stageLoads = output.sink(ResultWriter::StageLoads);

    summary.projectName = data.readProjectHeader();
    results::writeProjectNameLine(displacement, summary.projectName);
    results::writeProjectNameLine(stress, summary.projectName);
    results::writeReportHead(report, summary.projectName);

    AnalysisModel model;
    model.correctionCount = typeLog.correctionCount;
    int modulusFlag = 0, coordinateFlag = 0;
    ReadModelData(data, model, {report, displacement, stress, stageTable}, typeLog.log, modulusFlag, coordinateFlag);
    observer.typeLogChanged(typeLog.log);
    // No support has been released yet (the reader leaves 0, which stage 1 would take for
    // a release in the stage before it).
    for (int s = 1; s <= model.supportCount; ++s) model.supportStages[s][3] = -1;
    summary.storeLength = BuildSkylineAddresses(model);
    SkylineStore store = SkylineStore::forRun(model);
    summary.solverStoreLength = store.length();
    RunTables tables;
    tables.allocate(model);

    StageSequence sequence(model, store, tables, data, output, envelopes, typeLog.log, modulusFlag, coordinateFlag);
    std::string header;
    for (int stage = 1; stage <= kStageLimit && data.readStageHeader(header); ++stage) {
        results::writeStageBanner(report, stage);
        results::writeStageLine(displacement, stage);
        results::writeStageLine(stress, stage);
        results::writeStageLine(stageTable, stage);
        results::writeStageLine(stageLoads, stage);
        observer.stageStarted(stage);
        observer.processMessages(50);
        // In order with the files: after a failed write, no later stage is named.
        output.post({}, [file = folder / results::kStageCountFile, stage] { results::writeStageCountFile(file, stage); });

        const bool logChanged = sequence.run(stage);
        typeLog.correctionCount = model.correctionCount;
        if (logChanged) observer.typeLogChanged(typeLog.log);
        summary.stages = stage;
    }
    summary.releases = sequence.releases();
    summary.timings.solving = sequence.solvingSeconds();
    summary.timings.factorising = store.factorisations().seconds;
    summary.factorisations = store.factorisations().factorised;
    summary.skippedFactorisations = store.factorisations().skipped;
}

RunSummary runWhole(const RunRequest& request, TypeLogState& typeLog, RunObserver& observer) {
    const auto start = Clock::now();
    RunSummary summary;
    const fs::path& folder = request.outputFolder;

    // A data file kept under the name of one of the run's own files would be replaced by the
    // run it feeds.
    for (std::string_view name : {results::kReportFile, results::kDisplacementFile, results::kStressFile,
                                  results::kStageTableFile, results::kStageLoadFile, results::kStageCountFile,
                                  results::kDisplacementCopyFile}) {
        std::error_code ec;
        if (fs::equivalent(request.dataFile, folder / name, ec))
            throw RunDataError("数据文件" + request.dataFile.string() + "是运算结果文件，运算会将其覆盖");
    }
    // The whole data file is read before anything is created, so a file that cannot be read
    // changes nothing.
    StructureFileReader data = StructureFileReader::fromFile(request.dataFile);

    double writing = 0;
    results::Envelopes envelopes;
    {
        ResultFileSink report(folder / results::kReportFile, writing);
        ResultFileSink displacement(folder / results::kDisplacementFile, writing);
        ResultFileSink stress(folder / results::kStressFile, writing);
        ResultFileSink stageTable(folder / results::kStageTableFile, writing);
        ResultFileSink stageLoads(folder / results::kStageLoadFile, writing);
        std::array<ResultFileSink*, ResultWriter::kFileCount> files{&report, &displacement, &stress, &stageTable,
                                                                    &stageLoads};
        {
            ResultWriter output({&report, &displacement, &stress, &stageTable, &stageLoads}, composerThreads());
            try {
                solveStages(data, output, envelopes, typeLog, observer, folder, summary);
                for (int f = 0; f < ResultWriter::kFileCount; ++f)
                    results::writeEndLine(output.sink(static_cast<ResultWriter::File>(f)));
                output.finish();
            } catch (...) {
                // What was handed over before the failure is written; a failure of the writing
                // came first and is the run's.
                if (const std::exception_ptr first = output.finishAfterFailure()) std::rethrow_exception(first);
                throw;
            }
            summary.timings.composing = output.composingSeconds();
        }
        for (ResultFileSink* file : files) file->close();
    }
    summary.timings.writing = writing;

    const auto envelopeStart = Clock::now();
    observer.envelopePhaseStarted();
    observer.processMessages(100);
    results::copyResultFile(folder / results::kDisplacementFile, folder / results::kDisplacementCopyFile);
    observer.processMessages(100);
    envelopes.stages = summary.stages;
    results::appendEnvelopes(folder, envelopes);

    summary.timings.envelope = secondsSince(envelopeStart);
    summary.timings.total = secondsSince(start);
    return summary;
}

}  // namespace

RunSummary RunStagedAnalysis(const RunRequest& request, TypeLogState& typeLog, RunObserver& observer) {
    RunGuard guard;
    // Every failure leaves as the run's one error; the files are closed by then.
    try {
        return runWhole(request, typeLog, observer);
    } catch (const RunDataError&) {
        throw;
    } catch (const StructureFileError& e) {
        throw RunDataError(e.what());
    } catch (const molva::text::FileError& e) {
        // The data file that cannot be read is the user's to mend; a result file is the machine's.
        const bool dataFile = e.path == request.dataFile.string();
        throw RunDataError(e.what(), dataFile ? RunDataError::Kind::Data : RunDataError::Kind::Resources);
    } catch (const molva::text::TextError& e) {
        throw RunDataError(e.what());
    } catch (const std::bad_alloc&) {
        throw RunDataError("内存不足。", RunDataError::Kind::Resources);
    } catch (const std::exception& e) {
        throw RunDataError(e.what());
    }
}

RunSummary RunStagedAnalysis(const RunRequest& request) {
    TypeLogState typeLog;
    QuietObserver quiet;
    return RunStagedAnalysis(request, typeLog, quiet);
}

std::string runFailureText(const RunDataError& error) {
    if (error.kind() == RunDataError::Kind::Refused) return error.where();
    std::string text(error.kind() == RunDataError::Kind::Resources ? std::string_view("运算未能完成。")
                                                                   : RunDataError::runMessage());
    if (!error.where().empty()) text += "\r\n" + error.where();
    return text;
}

}  // namespace molva::mordavex::run
