#pragma once
// The stage loop's files, composed and written beside the solving. The run hands over lines
// and composition jobs in the order a run on one thread writes them. Composer threads run the
// jobs side by side, each into its own lines; one writer thread puts the lines into the files
// strictly in the order they were handed over, so every file receives the same bytes as from a
// run on one thread, and the run waits for no write until its end.
//
// A failure of a job (a value that cannot be printed) or of a write stops the writing where a
// run on one thread would have stopped: after the lines that came before it, the failing job's
// lines before the failure included. The run receives the failure at its next hand-over or at
// finish(). A failure of the run itself is answered by finishAfterFailure(): everything handed
// over before it is written, and a failure of the writing, which happened first, is returned.
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mordavex/solver/line_sink.h"

namespace molva::mordavex::run {

class ResultWriter {
public:
    enum File { Report, Displacement, Stress, StageTable, StageLoads, kFileCount };
    // Sinks that collect a job's lines, one per file.
    using Sinks = std::array<LineSink*, kFileCount>;
    // A composition job: writes lines through the sinks it is given.
    using Job = std::function<void(const Sinks&)>;
    // Work done in order after a job's lines are written (on the writer thread).
    using After = std::function<void()>;
    // The files' own sinks: used on the writer thread, and by the run again after finish().
    using Files = Sinks;

    ResultWriter(const Files& files, int composers);
    // Writes what was handed over (unless writing failed) and ends the threads.
    ~ResultWriter();
    ResultWriter(const ResultWriter&) = delete;
    ResultWriter& operator=(const ResultWriter&) = delete;

    // A sink whose lines go to one file after everything handed over before them.
    LineSink& sink(File file) { return sinks_[static_cast<std::size_t>(file)]; }
    // A job for a composer thread; its lines are written after everything handed over before
    // it, then `after` runs. Throws the writer's failure once it happened.
    void post(Job job, After after = {});
    // Waits until everything handed over is written; throws the writer's failure.
    void finish();
    // For a run that failed: waits until everything handed over before the failure is written
    // and returns the writer's own failure, which happened first, when there was one.
    std::exception_ptr finishAfterFailure() noexcept;

    // Seconds the composer threads spent on jobs (summed) and the writer thread on putting
    // lines into the files; read after finish().
    double composingSeconds() const { return composing_; }
    double writingSeconds() const { return writing_; }

private:
    // Lines for the files, each ended by CR LF, every file's in the order they were put; kept
    // in pieces that are all ASCII or one line that is not, so that a file takes a piece in one
    // call and only the lines that need it are converted.
    struct Lines final {
        struct Piece {
            std::uint32_t offset, size;
            bool ascii;
        };
        std::array<std::string, kFileCount> text;
        std::array<std::vector<Piece>, kFileCount> pieces;
        std::size_t bytes = 0;
        void put(int file, std::string_view utf8);
        bool empty() const { return bytes == 0; }
        void clear();
    };
    // One hand-over: lines the run put, then a job's lines, then the job's after-work.
    struct Slot {
        Lines before;
        Job job;
        After after;
        Lines composed;
        std::exception_ptr failed;  // of the job, after its lines so far
        bool taken = false, done = false;
    };
    class QueuedSink final : public LineSink {
    public:
        void bind(ResultWriter* writer, int file) {
            writer_ = writer;
            file_ = file;
        }
        using LineSink::put;
        void put(std::string_view utf8) override { writer_->queueLine(file_, utf8); }

    private:
        ResultWriter* writer_ = nullptr;
        int file_ = 0;
    };

    void queueLine(int file, std::string_view utf8);
    Lines spareLines();  // cleared, with the memory of lines written before
    void handOver(std::unique_ptr<Slot> slot);
    void handOverLines();
    void waitUntilWritten(std::unique_lock<std::mutex>& lock);
    void compose();
    void write();

    Files files_;
    std::array<QueuedSink, kFileCount> sinks_;
    Lines current_;  // the run's thread only

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Slot>> queue_;  // handed over, not yet written
    std::vector<Lines> spare_;
    std::size_t nextJob_ = 0;                  // queue_ index from which composers look for work
    bool closing_ = false;
    std::exception_ptr failure_;
    double composing_ = 0;
    double writing_ = 0;
    std::vector<std::thread> composers_;
    std::thread writer_;
};

}  // namespace molva::mordavex::run
