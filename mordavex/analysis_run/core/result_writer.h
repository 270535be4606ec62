#pragma once
// The run's files, composed and written beside the solving. The run hands over lines and
// composition jobs in the order a run on one thread writes them. Composer threads run the jobs
// side by side, each into its own lines; one writer thread hands the lines to the files strictly
// in the order they were handed over, so every file receives the same bytes as from a run on one
// thread, and the run waits for no write until its end.
//
// Lines are kept as the files' bytes (CP936, CR LF) in blocks of fixed size taken from a pool
// and given back once written: composing never regrows a buffer nor touches fresh memory once
// the run has warmed up, and the writer hands whole blocks to the system. What waits to be
// written is bounded by the memory it holds (`budgetBytes`): the run waits only when that much
// is composed or queued and not yet written.
//
// A failure of a job (a value that cannot be printed) or of a write stops the writing where a
// run on one thread would have stopped: after the lines that came before it, the failing job's
// lines before the failure included. The run receives the failure at its next job or at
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
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "mordavex/run_text/line_sink.h"

namespace molva::mordavex::run {

// Memory reserved once for blocks of one size and handed out block by block, laid out on the
// system's large pages where it offers them (an madvise hint): a large bridge's lines composed
// there cost the composers 7-10 % less than on the heap's small pages (fewer misses of the
// address translation). Given back only with the arena. Under AddressSanitizer the memory not
// handed out is poisoned, so a line written past its block is reported.
class BlockArena {
public:
    // Room for `bytes` (rounded up to whole blocks) in blocks of `blockBytes`; reserved at the
    // first take().
    BlockArena(std::size_t bytes, std::size_t blockBytes);
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;
    // A block, or null once every block is handed out or the system gave no memory.
    char* take();

private:
    std::size_t blockBytes_;
    std::size_t want_;
    void* map_ = nullptr;
    std::size_t mapBytes_ = 0;
    char* next_ = nullptr;
    char* end_ = nullptr;
    bool tried_ = false;
};

class ResultWriter {
public:
    enum File { Report, Displacement, Stress, StageTable, StageLoads, kFileCount };
    // Sinks that collect a job's lines, one per file.
    using Sinks = std::array<LineSink*, kFileCount>;
    // A composition job: writes lines through the sinks it is given.
    using Job = std::function<void(const Sinks&)>;
    // Work done in order after everything handed over before it has been given to the files
    // (on the writer thread).
    using After = std::function<void()>;

    // Where a file's bytes go, in order: CP936 with every line ended by CR LF.
    class Output {
    public:
        virtual ~Output() = default;
        // Gives the pieces, in order, to the system; throws when not all of them got there.
        virtual void write(std::span<const std::string_view> pieces) = 0;
    };
    using Outputs = std::array<Output*, kFileCount>;

    // What may wait to be written: some fifty stages of a large bridge.
    static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;
    // The lines' blocks: a line longer than a block has one of its own.
    static constexpr std::size_t kDefaultBlockBytes = 32 * 1024;

    ResultWriter(const Outputs& files, int composers, std::size_t budgetBytes = kDefaultBudget,
                 std::size_t blockBytes = kDefaultBlockBytes);
    // Writes what was handed over (unless writing failed) and ends the threads.
    ~ResultWriter();
    ResultWriter(const ResultWriter&) = delete;
    ResultWriter& operator=(const ResultWriter&) = delete;

    // A sink whose lines go to one file after everything handed over before them. A line the
    // code page cannot hold throws EncodingError here.
    LineSink& sink(File file) { return sinks_[static_cast<std::size_t>(file)]; }
    // A job for a composer thread; its lines are written after everything handed over before
    // it, then `after` runs. Jobs handed over one after the other are composed side by side.
    // Throws the writer's failure once it happened.
    // Returns the hand-over's place in the order, for waitUntilReached().
    std::size_t post(Job job, After after = {});
    // Waits until everything handed over before the hand-over `place` is written and its
    // after-work has begun; throws the writer's failure.
    void waitUntilReached(std::size_t place);
    // Waits until everything handed over is written; throws the writer's failure.
    void finish();
    // For a run that failed: waits until everything handed over before the failure is written
    // and returns the writer's own failure, which happened first, when there was one.
    std::exception_ptr finishAfterFailure() noexcept;

    // Seconds the composer threads spent on jobs (summed) and the writer thread on handing
    // lines to the files and on the after-work; read after finish().
    double composingSeconds() const { return composing_; }
    double writingSeconds() const { return writing_; }
    // The most memory the lines held at once, in bytes.
    std::size_t mostHeldBytes() const { return mostHeld_; }
    // Composer threads waiting for a job (tests wait for them to be asleep).
    std::size_t idleComposers();

private:
    struct Block {
        char* bytes = nullptr;
        std::unique_ptr<char[]> owned;  // none for a block of the arena
        std::size_t capacity = 0;
        std::size_t used = 0;
    };
    // Lines for the files, as the files' bytes, every file's in the order they were put.
    struct Lines {
        std::array<std::vector<Block>, kFileCount> blocks;
        std::size_t bytes = 0;  // of the lines
        std::size_t held = 0;   // of the blocks
        bool empty() const { return bytes == 0; }
    };
    // One hand-over: lines the run put, then a job's lines, then the after-work.
    struct Slot {
        Lines before;
        Job job;
        After after;
        Lines composed;
        std::exception_ptr failed;  // of the job, after its lines so far
        std::size_t place = 0;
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
    class Capture;

    void append(Lines& lines, int file, std::string_view utf8);
    // Memory for `need` bytes after a file's lines; endLine() takes `size` of them as a line and ends it.
    char* room(Lines& lines, int file, std::size_t need);
    void endLine(Lines& lines, int file, std::size_t size);
    Block takeBlock(std::size_t need);
    void giveBack(Lines& lines);
    void queueLine(int file, std::string_view utf8);
    std::size_t handOver(std::unique_ptr<Slot> slot);
    void handOverLines();
    // Wakes the sleeping composers for the jobs that wait (mutex_ held), before the run waits.
    void wakeForWaiting();
    void compose();
    void write();

    Outputs files_;
    const std::size_t budget_;
    const std::size_t blockBytes_;
    BlockArena arena_;  // before every block, so that it outlives them
    std::array<QueuedSink, kFileCount> sinks_;
    Lines current_;  // the run's thread only

    std::mutex poolMutex_;     // also of arena_
    std::vector<Block> pool_;  // written blocks, for the next lines

    std::mutex mutex_;
    std::condition_variable jobWaiting_;   // composers
    std::condition_variable frontReady_;   // the writer
    std::condition_variable written_;      // the run
    std::deque<std::unique_ptr<Slot>> queue_;  // handed over, not yet written
    std::size_t nextJob_ = 0;                  // queue_ index from which composers look for work
    std::size_t held_ = 0;                     // bytes of the blocks in queue_
    std::size_t uncomposed_ = 0;               // jobs in queue_ not yet composed
    std::size_t untaken_ = 0;                  // jobs in queue_ no composer has taken
    std::size_t idle_ = 0;                     // composers waiting for a job
    std::size_t composedBytes_ = 0, composedJobs_ = 0;  // for what a job's lines take
    std::size_t handedOver_ = 0;               // hand-overs so far
    std::size_t reached_ = 0;                  // the last hand-over whose after-work began
    std::size_t mostHeld_ = 0;
    bool closing_ = false;
    std::exception_ptr failure_;
    double composing_ = 0;
    double writing_ = 0;
    std::vector<std::thread> composers_;
    std::thread writer_;
};

namespace testing {
// Arenas reserved from now on get no memory from the system, as when it has none to give (the
// heap's blocks serve). For the tests.
void refuseBlockMemory(bool refuse);
}  // namespace testing

}  // namespace molva::mordavex::run
