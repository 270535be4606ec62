#include "mordavex/analysis_run/core/staged_run.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <thread>

#include "common/codes/result_set.h"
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
#include "platform/text/result_file.h"
#include "platform/text/save_file.h"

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

// Every file a run writes or removes in its folder.
constexpr std::string_view kRunFiles[] = {codes::kReportFile,     codes::kDisplacementFile,
                                          codes::kStressFile,     codes::kStageTableFile,
                                          codes::kStageLoadFile,  codes::kStageCountFile,
                                          codes::kDisplacementCopyFile};

// A file of an earlier run that this run will not replace before its files hold anything: it
// goes before the run empties them, so no reader pairs it with this run's files (removing
// waits for no disk, as a save would).
void removeEarlierFile(const fs::path& file) {
    molva::text::removeLeftOverSaves(file, molva::text::Link::Replace);
    std::error_code ec;
    fs::remove(file, ec);
    if (ec)
        throw molva::text::FileError("文件 " + file.string() + " 未能删除：" + molva::text::systemErrorReason(ec.value()),
                                     file.string(), ec.value());
}

// The stage count file names the last stage whose lines every file has been given, never a
// later one. Each save replaces the file whole and waits for the disk, which may take longer
// than writing many stages while the disk is busy with the run's files, so the saves are made
// by a thread of their own and never hold up the writing: it names the last complete stage,
// then waits four times what that save took (kInterval at least) before the next. close() has
// it name the last complete stage at once and end, while the run writes on; finish() waits for
// that (or names the stage itself when the stage loop failed). A save that failed is the run's
// failure there. A run stopped by its data names the stage it had begun (finishStopped), as
// readers of the count have always found it, once every line handed over is in the files.
class StageCount {
public:
    explicit StageCount(fs::path file) : file_(std::move(file)) {}
    ~StageCount() { stop(); }
    StageCount(const StageCount&) = delete;
    StageCount& operator=(const StageCount&) = delete;

    // Before the run empties its files, which then hold no stage: a count of an earlier run goes.
    // Then the saving thread starts.
    void start() {
        removeEarlierFile(file_);
        saver_ = std::thread([this] { saveWhileRunning(); });
    }
    // Stage `stage` has begun: its opening lines are handed over (on the run's thread).
    void begun(int stage) { begun_ = stage; }
    // Stage `stage` is with the system in every file (on the writer thread, in order).
    void completed(int stage) {
        {
            std::lock_guard lock(mutex_);
            completed_ = stage;
        }
        changed_.notify_one();
    }
    // No stage completes after this: the saving thread names the last one now, then ends.
    void close() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_one();
    }
    // Waits for the last complete stage to be named; throws the first failed save.
    void finish() {
        close();
        if (saver_.joinable()) saver_.join();
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        if (completed_ != named_) save(completed_);
    }
    // For a run stopped by its data after every line handed over was written: names the stage
    // begun (the files hold its opening lines and what it wrote before it stopped).
    void finishStopped() {
        close();
        if (saver_.joinable()) saver_.join();
        failure_ = nullptr;  // what the next save mends
        if (std::max(begun_, completed_) != named_) save(std::max(begun_, completed_));
    }

private:
    static constexpr std::chrono::milliseconds kInterval{20};

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_one();
        if (saver_.joinable()) saver_.join();
    }
    void saveWhileRunning() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || closing_ || completed_ != named_; });
            if (stopping_ || completed_ == named_) return;  // closing, every stage named
            const int stage = completed_;
            lock.unlock();
            const auto begin = Clock::now();
            std::exception_ptr failed;
            try {
                save(stage);
            } catch (...) {
                failed = std::current_exception();
            }
            const auto end = Clock::now();
            lock.lock();
            if (failed) {
                failure_ = failed;  // no more saves until finish() tells it
                return;
            }
            changed_.wait_until(lock, end + std::max<Clock::duration>(kInterval, 4 * (end - begin)),
                                [&] { return stopping_ || closing_; });
        }
    }
    void save(int stage) {
        results::writeStageCountFile(file_, stage);
        named_ = stage;
    }

    fs::path file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread saver_;
    int begun_ = 0;
    int completed_ = 0;
    int named_ = -1;  // -1: no count file
    bool closing_ = false, stopping_ = false;
    std::exception_ptr failure_;
};

std::atomic<long long> copyStepForTests{0};

// TResultc.txt, the copy of TResultm.txt as it ends at "END". A thread of its own copies what the
// writer has put in TResultm.txt while the run goes on, into the save's temporary file, and sends
// it on to the disk; at "END" only the rest is copied and synced before the copy takes its name.
// Made whole after "END", the copy's sync waited for the disk to take all of it, a quarter of a
// second on a large bridge. A run that ends without "END" leaves no copy.
class DisplacementCopy {
public:
    DisplacementCopy(const ResultFile& from, fs::path to) : from_(from), to_(std::move(to)) {
        try {
            copier_ = std::thread([this] { copyWhileRunning(); });
        } catch (const std::system_error&) {
            // No thread to spare: the copy is made whole by finish().
        }
    }
    ~DisplacementCopy() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_one();
        if (copier_.joinable()) copier_.join();
    }
    DisplacementCopy(const DisplacementCopy&) = delete;
    DisplacementCopy& operator=(const DisplacementCopy&) = delete;

    // The copy ends at `length` bytes, the file up to "END" (on the writer thread, when it got there).
    void end(long long length) {
        {
            std::lock_guard lock(mutex_);
            length_ = length;
        }
        changed_.notify_one();
    }
    // Waits for the copy to take its name; throws what failed it.
    void finish() {
        if (copier_.joinable()) {
            copier_.join();
            if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
        } else {
            results::copyResultFile(from_.path(), to_, length_);
        }
    }

private:
    // Copied in steps of this many bytes, the writer's progress looked at this often.
    static constexpr long long kStep = 4LL << 20;
    static constexpr auto kLook = std::chrono::milliseconds(20);
    const long long step_ = copyStepForTests.load() > 0 ? copyStepForTests.load() : kStep;

    void copyWhileRunning() {
        try {
            results::ResultFileCopy copy(from_.path(), to_);
            for (;;) {
                long long until;
                bool last;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait_for(lock, kLook, [&] {
                        return stopping_ || length_ >= 0 || from_.size() - copy.copied() >= step_;
                    });
                    if (stopping_) return;  // the temporary file goes with `copy`
                    last = length_ >= 0;
                    until = last ? length_ : from_.size();
                }
                if (!last && until - copy.copied() < step_) continue;
                copy.copyUpTo(until);
                if (last) {
                    copy.commit();
                    return;
                }
                copy.startWriteback();
            }
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    const ResultFile& from_;
    const fs::path to_;
    std::mutex mutex_;
    std::condition_variable changed_;
    long long length_ = -1;  // -1: "END" not reached yet
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread copier_;
};

// Threads that compose the files' lines beside the solving: the machine's cores less the run's
// and the writer's, at most three.
int composerThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 5 ? 3 : cores > 3 ? static_cast<int>(cores) - 2 : 1;
}

// From the project header to the last stage, the lines handed to `output`.
void solveStages(StructureFileReader& data, ResultWriter& output, results::Envelopes& envelopes,
                 TypeLogState& typeLog, RunObserver& observer, StageCount& count, RunSummary& summary) {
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
    {
        // The model's lines depend on the data alone: composed beside the run's start, one job a file.
        auto part = std::make_shared<const ModelPart>(ReadModelPart(data));
        BuildModel(*part, model, typeLog.log, modulusFlag, coordinateFlag);
        output.post([part](const ResultWriter::Sinks& to) { WriteModelEcho(*part, *to[ResultWriter::Report]); });
        for (const ResultWriter::File file : {ResultWriter::Displacement, ResultWriter::Stress})
            output.post([part, file](const ResultWriter::Sinks& to) { WriteResultStructureHeader(*part, *to[file]); });
        output.post([part](const ResultWriter::Sinks& to) { WriteElementKeyList(*part, *to[ResultWriter::StageTable]); });
    }
    observer.typeLogChanged(typeLog.log);
    // No support has been released yet (the reader leaves 0, which stage 1 would take for
    // a release in the stage before it).
    for (int s = 1; s <= model.supportCount; ++s) model.supportStages[s][3] = -1;
    summary.storeLength = BuildSkylineAddresses(model);
    SkylineStore store = SkylineStore::forRun(model);
    summary.solverStoreLength = store.length();
    RunTables tables;
    tables.allocate(model);
    // The envelope tables, a megabyte and more of fresh pages, are filled on the writer thread,
    // idle this early: every stage reaches them there, after this.
    output.post({}, [&envelopes, nodes = model.nodeCount, elements = model.elementCount,
                     supports = model.supportCount] { envelopes = results::Envelopes(nodes, elements, supports); });

    StageSequence sequence(model, store, tables, data, output, envelopes, typeLog.log, modulusFlag, coordinateFlag);
    std::string header;
    for (int stage = 1; stage <= kStageLimit && data.readStageHeader(header); ++stage) {
        results::writeStageBanner(report, stage);
        results::writeStageLine(displacement, stage);
        results::writeStageLine(stress, stage);
        results::writeStageLine(stageTable, stage);
        results::writeStageLine(stageLoads, stage);
        count.begun(stage);
        observer.stageStarted(stage);
        observer.processMessages(50);

        const bool logChanged = sequence.run(stage);
        typeLog.correctionCount = model.correctionCount;
        if (logChanged) observer.typeLogChanged(typeLog.log);
        summary.stages = stage;
        // After a failed write no later stage is named.
        output.post({}, [&count, stage] { count.completed(stage); });
    }
    summary.releases = sequence.releases();
    summary.timings.solving = sequence.solvingSeconds();
    summary.timings.factorising = store.factorisations().seconds;
    summary.factorisations = store.factorisations().factorised;
    summary.skippedFactorisations = store.factorisations().skipped;
    summary.partialFactorisations = store.factorisations().partly;
}

// The three summaries of the report, each in its four parts, and the envelope blocks of
// TResultm.txt and TResults.txt, composed side by side and written in this order.
void postEnvelopes(ResultWriter& output, const results::Envelopes& envelopes) {
    using results::EnvelopeKind;
    using results::SummaryPart;
    for (EnvelopeKind kind : {EnvelopeKind::Maximum, EnvelopeKind::Minimum, EnvelopeKind::MaximumAbsolute})
        for (SummaryPart part : {SummaryPart::Nodes, SummaryPart::Forces, SummaryPart::Stresses, SummaryPart::Supports})
            output.post([&envelopes, kind, part](const ResultWriter::Sinks& to) {
                results::writeEnvelopeSummaryPart(*to[ResultWriter::Report], envelopes, kind, part);
                if (kind == EnvelopeKind::MaximumAbsolute && part == SummaryPart::Supports)
                    results::writeTendLine(*to[ResultWriter::Report]);
            });
    output.post([&envelopes](const ResultWriter::Sinks& to) {
        results::writeDisplacementEnvelopeBlock(*to[ResultWriter::Displacement], envelopes);
    });
    output.post([&envelopes](const ResultWriter::Sinks& to) {
        results::writeStressEnvelopeBlock(*to[ResultWriter::Stress], envelopes);
    });
}

RunSummary runWhole(const RunRequest& request, TypeLogState& typeLog, RunObserver& observer) {
    const auto start = Clock::now();
    RunSummary summary;
    const fs::path& folder = request.outputFolder;

    // A data file kept under the name of one of the run's own files would be replaced by the
    // run it feeds.
    for (std::string_view name : kRunFiles) {
        std::error_code ec;
        if (fs::equivalent(request.dataFile, folder / name, ec))
            throw RunDataError("数据文件" + request.dataFile.string() + "是运算结果文件，运算会将其覆盖");
    }
    // The whole data file is read before anything is created, so a file that cannot be read
    // changes nothing.
    StructureFileReader data = StructureFileReader::fromFile(request.dataFile);
    // Nor does a run that could not replace one of its files (made read-only to keep them, a
    // folder that takes no file, another user's link in a shared folder): it is refused before
    // an earlier result is removed or emptied.
    for (std::string_view name : kRunFiles) {
        try {
            molva::text::checkResultFilePlace(folder / name);
        } catch (const molva::text::FileError& e) {
            throw RunDataError(e.what(), RunDataError::Kind::Refused);
        }
    }

    // The copy is made only after "END": until then an earlier run's copy would stand beside
    // this run's stage blocks.
    removeEarlierFile(folder / codes::kDisplacementCopyFile);
    StageCount count(folder / codes::kStageCountFile);
    count.start();
    EarlierFiles earlier;
    ResultFile report(folder / codes::kReportFile, &earlier);
    ResultFile displacement(folder / codes::kDisplacementFile, &earlier);
    ResultFile stress(folder / codes::kStressFile, &earlier);
    ResultFile stageTable(folder / codes::kStageTableFile, &earlier);
    ResultFile stageLoads(folder / codes::kStageLoadFile, &earlier);
    earlier.closeAside();
    results::Envelopes envelopes(0, 0, 0);  // sized on the writer thread when the model is read
    DisplacementCopy copy(displacement, folder / codes::kDisplacementCopyFile);
    double envelopeStart = 0;
    {
        ResultWriter output({&report, &displacement, &stress, &stageTable, &stageLoads}, composerThreads());
        try {
            solveStages(data, output, envelopes, typeLog, observer, count, summary);
            for (int f = 0; f < ResultWriter::kFileCount; ++f)
                results::writeEndLine(output.sink(static_cast<ResultWriter::File>(f)));
            // After "END": the last stage named and the copy of TResultm.txt as it ends there,
            // beside the envelope phase. Every stage's rows are in the envelopes once the writer
            // has come this far.
            const std::size_t end = output.post({}, [&] {
                count.close();
                copy.end(displacement.size());
            });
            envelopeStart = secondsSince(start);
            observer.envelopePhaseStarted();
            observer.processMessages(100);
            output.waitUntilReached(end);
            summary.timings.composing = output.composingSeconds();
            observer.processMessages(100);
            envelopes.stages = summary.stages;
            postEnvelopes(output, envelopes);
            output.finish();
            stageTable.close();
            stageLoads.close();
        } catch (...) {
            // What was handed over before the failure is written; a failure of the writing
            // came first and is the run's.
            const std::exception_ptr first = output.finishAfterFailure();
            try {
                // A write that failed leaves the count at the last stage every file holds.
                if (first)
                    count.finish();
                else
                    count.finishStopped();
            } catch (const std::exception&) {
                // The count stays at a stage the files hold; the run's failure is the one told.
            }
            if (first) std::rethrow_exception(first);
            throw;
        }
        summary.timings.writing = output.writingSeconds();
    }
    // Results removed while the run wrote them (the folder removed, say) are no success, and
    // what failed for that (a save into a folder no longer there) is told as their removal.
    const auto removed = [&]() -> std::optional<fs::path> {
        for (const ResultFile* file : {&report, &displacement, &stress, &stageTable, &stageLoads})
            if (!file->stillThere()) return file->path();
        return std::nullopt;
    };
    try {
        report.close();
        displacement.close();
        stress.close();
        count.finish();
        copy.finish();
    } catch (const std::exception&) {
        if (const auto file = removed()) throw molva::text::resultFileRemoved(*file);
        throw;
    }
    if (const auto file = removed()) throw molva::text::resultFileRemoved(*file);
    for (std::string_view name : {codes::kStageCountFile, codes::kDisplacementCopyFile}) {
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(folder / name, ec))) throw molva::text::resultFileRemoved(folder / name);
    }

    summary.timings.total = secondsSince(start);
    summary.timings.envelope = summary.timings.total - envelopeStart;
    return summary;
}

}  // namespace

namespace testing {
void setDisplacementCopyStep(long long bytes) { copyStepForTests = bytes; }
}  // namespace testing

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
