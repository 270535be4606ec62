#include "mordavex/analysis_run/core/result_writer.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include "mordavex/run_text/row_text.h"
#include "mordavex/run_text/run_data_error.h"
#include "platform/text/cp936_append.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MOLVA_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define MOLVA_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define MOLVA_POISON(at, bytes) ((void)(at), (void)(bytes))
#define MOLVA_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace molva::mordavex::run {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The run's lines go over when they reach this many bytes, and with every job.
constexpr std::size_t kHandOverBytes = 64 * 1024;
// A composer with nothing to do looks for jobs this often. The run's thread never wakes one
// for a job: on a large bridge its 1600 wakes took it 3-16 ms, and on a busy machine each could
// cost it its turn on the processor (whole / solving 1.4 against 1.2 polling).
constexpr auto kLook = std::chrono::milliseconds(1);

std::atomic<bool> refuseMemory{false};

}  // namespace

void testing::refuseBlockMemory(bool refuse) { refuseMemory = refuse; }

// Collects a job's lines for one file.
class ResultWriter::Capture final : public results::LineRoom {
public:
    Capture(ResultWriter& writer, Lines& lines, int file)
        : writer_(writer), lines_(lines), list_(lines.blocks[static_cast<std::size_t>(file)]), file_(file) {}
    using LineSink::put;
    void put(std::string_view utf8) override { writer_.append(lines_, file_, utf8); }
    std::span<char> room(std::size_t least) override {
        char* const at = writer_.room(lines_, file_, least);
        const Block& b = list_.back();
        return {at, b.capacity - b.used};
    }
    void putRoom(std::size_t bytes) override {
        Block& b = list_.back();
        // More than the room lent would have run into the memory of another file's lines: the run
        // stops rather than write a wrong file.
        if (bytes > b.capacity - b.used)
            throw RunDataError("结果行超出了写入缓冲区（程序内部错误）。", RunDataError::Kind::Resources);
        b.used += bytes;
        lines_.bytes += bytes;
    }

private:
    ResultWriter& writer_;
    Lines& lines_;
    std::vector<Block>& list_;
    int file_;
};

BlockArena::BlockArena(std::size_t bytes, std::size_t blockBytes)
    : blockBytes_(blockBytes), want_((bytes + blockBytes - 1) / blockBytes * blockBytes) {}

BlockArena::~BlockArena() {
    if (!map_) return;
    MOLVA_UNPOISON(map_, mapBytes_);
    munmap(map_, mapBytes_);
}

char* BlockArena::take() {
    if (!tried_) {
        tried_ = true;
        // Room to start on a large page's boundary: the system lays out only whole large pages.
        constexpr std::size_t kLargePage = std::size_t{2} << 20;
        void* const map = refuseMemory ? MAP_FAILED
                                       : mmap(nullptr, want_ + kLargePage, PROT_READ | PROT_WRITE,
                                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) return nullptr;  // the heap's blocks serve
        map_ = map;
        mapBytes_ = want_ + kLargePage;
        const auto at = reinterpret_cast<std::uintptr_t>(map);
        next_ = static_cast<char*>(map) + ((kLargePage - at % kLargePage) % kLargePage);
        end_ = next_ + want_;
        MOLVA_POISON(map_, mapBytes_);
#ifdef MADV_HUGEPAGE
        madvise(next_, want_, MADV_HUGEPAGE);  // a hint: small pages serve as well
#endif
    }
    // The mapping holds the alignment's slack beyond end_: a block handed out there would be
    // written without a fault, so the bound is the arena's own.
    if (!map_ || static_cast<std::size_t>(end_ - next_) < blockBytes_) return nullptr;
    char* const block = next_;
    next_ += blockBytes_;
    MOLVA_UNPOISON(block, blockBytes_);
    return block;
}

ResultWriter::ResultWriter(const Outputs& files, int composers, std::size_t budgetBytes, std::size_t blockBytes)
    : files_(files),
      budget_(budgetBytes < blockBytes ? blockBytes : budgetBytes),
      blockBytes_(blockBytes),
      // What the budget lets wait, the run's own lines and a job beyond the budget.
      arena_(budget_ + (std::size_t{2} << 20), blockBytes) {
    for (int f = 0; f < kFileCount; ++f) sinks_[static_cast<std::size_t>(f)].bind(this, f);
    try {
        writer_ = std::thread([this] { write(); });
        for (int c = 0; c < (composers < 1 ? 1 : composers); ++c) composers_.emplace_back([this] { compose(); });
    } catch (...) {
        // A thread the system refused: end the ones started, then the run fails.
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        jobWaiting_.notify_all();
        frontReady_.notify_all();
        for (std::thread& t : composers_) t.join();
        if (writer_.joinable()) writer_.join();
        throw;
    }
}

ResultWriter::~ResultWriter() {
    try {
        handOverLines();
    } catch (...) {
        // Out of memory while unwinding: what was handed over is still written.
    }
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    jobWaiting_.notify_all();
    frontReady_.notify_all();
    for (std::thread& t : composers_) t.join();
    writer_.join();
}

ResultWriter::Block ResultWriter::takeBlock(std::size_t need) {
    Block b;
    if (need <= blockBytes_) {
        std::lock_guard lock(poolMutex_);
        if (!pool_.empty()) {
            b = std::move(pool_.back());
            pool_.pop_back();
            MOLVA_UNPOISON(b.bytes, b.capacity);
            return b;
        }
        b.bytes = arena_.take();
    }
    b.capacity = need <= blockBytes_ ? blockBytes_ : need;
    if (!b.bytes) {
        b.owned = std::make_unique_for_overwrite<char[]>(b.capacity);
        b.bytes = b.owned.get();
    }
    return b;
}

void ResultWriter::giveBack(Lines& lines) {
    // Enough blocks are kept for everything the budget lets wait, and the run's own lines.
    const std::size_t keep = budget_ / blockBytes_ + 64;
    std::lock_guard lock(poolMutex_);
    for (std::vector<Block>& list : lines.blocks) {
        for (Block& b : list)
            if (b.capacity == blockBytes_ && (!b.owned || pool_.size() < keep)) {
                b.used = 0;
                MOLVA_POISON(b.bytes, b.capacity);  // nothing may touch it until it is taken again
                pool_.push_back(std::move(b));
            }
        list.clear();
    }
    lines.bytes = lines.held = 0;
}

char* ResultWriter::room(Lines& lines, int file, std::size_t need) {
    std::vector<Block>& list = lines.blocks[static_cast<std::size_t>(file)];
    if (list.empty() || list.back().capacity - list.back().used < need) {
        list.push_back(takeBlock(need));
        lines.held += list.back().capacity;
    }
    Block& b = list.back();
    return b.bytes + b.used;
}

void ResultWriter::endLine(Lines& lines, int file, std::size_t size) {
    Block& b = lines.blocks[static_cast<std::size_t>(file)].back();
    char* const at = b.bytes + b.used;
    at[size] = '\r';
    at[size + 1] = '\n';
    b.used += size + 2;
    lines.bytes += size + 2;
}

namespace {

// The CP936 bytes of a line that is not ASCII: its ASCII as it is, the rest encoded run by run
// (the code page keeps no state from one character to the next). The runs are the few words of
// the headings and row labels, again and again: the last ones encoded are kept, each thread its
// own. A run that does not encode has the whole line encoded, for the line's own error.
std::string_view encoded(std::string_view utf8) {
    struct Kept {
        std::string utf8, cp936;
    };
    constexpr std::size_t kKept = 32;
    thread_local std::array<Kept, kKept> kept;
    thread_local std::size_t next = 0;
    thread_local std::size_t lastFound = 0;  // a table's label recurs line after line
    thread_local std::string line;
    line.clear();
    auto beyondAscii = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]) >= 0x80; };
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t end = i;
        while (end < utf8.size() && !beyondAscii(end)) ++end;
        line.append(utf8, i, end - i);
        if (end == utf8.size()) break;
        i = end;
        while (end < utf8.size() && beyondAscii(end)) ++end;
        const std::string_view run = utf8.substr(i, end - i);
        i = end;
        const Kept* found = kept[lastFound].utf8 == run ? &kept[lastFound] : nullptr;
        for (std::size_t k = 0; !found && k < kKept; ++k)
            if (kept[k].utf8 == run) {
                found = &kept[k];
                lastFound = k;
            }
        if (!found) {
            Kept& k = kept[next];
            k.utf8.clear();
            k.cp936.clear();
            try {
                molva::text::detail::appendCp936(k.cp936, run);
            } catch (...) {
                line.clear();
                molva::text::detail::appendCp936(line, utf8);  // EncodingError of the line
                return line;
            }
            k.utf8 = run;
            lastFound = next;
            next = (next + 1) % kKept;
            found = &k;
        }
        line += found->cp936;
    }
    return line;
}

}  // namespace

void ResultWriter::append(Lines& lines, int file, std::string_view utf8) {
    const std::size_t n = utf8.size();
    if (n >= 8) {
        // Most lines are numbers: copied eight bytes at a time while they are checked, the last
        // eight as one word (overlapping the words before).
        char* const at = room(lines, file, n + 2);
        const char* const p = utf8.data();
        std::uint64_t any = 0, w;
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            std::memcpy(at + i, &w, 8);
            any |= w;
        }
        std::memcpy(&w, p + n - 8, 8);
        std::memcpy(at + n - 8, &w, 8);
        any |= w;
        if ((any & 0x8080808080808080ULL) == 0) {
            endLine(lines, file, n);
            return;
        }
    }
    const std::string_view bytes = molva::text::detail::isAscii(utf8) ? utf8 : encoded(utf8);
    std::memcpy(room(lines, file, bytes.size() + 2), bytes.data(), bytes.size());
    endLine(lines, file, bytes.size());
}

void ResultWriter::queueLine(int file, std::string_view utf8) {
    append(current_, file, utf8);
    if (current_.bytes >= kHandOverBytes) handOverLines();
}

std::size_t ResultWriter::post(Job job, After after) {
    {
        std::lock_guard lock(mutex_);
        if (failure_) std::rethrow_exception(failure_);
    }
    auto slot = std::make_unique<Slot>();
    slot->before = std::exchange(current_, Lines{});
    slot->job = std::move(job);
    slot->after = std::move(after);
    return handOver(std::move(slot));
}

std::size_t ResultWriter::idleComposers() {
    std::lock_guard lock(mutex_);
    return idle_;
}

void ResultWriter::wakeForWaiting() {
    if (untaken_ > 0 && idle_ > 0) jobWaiting_.notify_all();
}

void ResultWriter::waitUntilReached(std::size_t place) {
    std::unique_lock lock(mutex_);
    wakeForWaiting();
    written_.wait(lock, [&] { return reached_ >= place || queue_.empty() || failure_; });
    if (failure_) std::rethrow_exception(failure_);
}

void ResultWriter::handOverLines() {
    if (current_.empty()) return;
    auto slot = std::make_unique<Slot>();
    slot->before = std::exchange(current_, Lines{});
    handOver(std::move(slot));
}

std::size_t ResultWriter::handOver(std::unique_ptr<Slot> slot) {
    const bool job = static_cast<bool>(slot->job);
    if (!job) slot->taken = slot->done = true;
    bool wakeWriter = false;
    std::size_t place = 0;
    {
        std::unique_lock lock(mutex_);
        // The jobs not yet composed count for what a job's lines took so far.
        const auto room = [&] {
            const std::size_t expected = composedJobs_ == 0 ? 0 : uncomposed_ * (composedBytes_ / composedJobs_);
            return held_ + expected < budget_ || queue_.empty() || failure_;
        };
        if (!room()) {
            wakeForWaiting();
            written_.wait(lock, room);
        }
        place = ++handedOver_;
        if (failure_) {
            // After a failure nothing more is written; the run learns of it at its next job.
            lock.unlock();
            giveBack(slot->before);
            return place;
        }
        slot->place = place;
        held_ += slot->before.held;
        if (job) ++uncomposed_;
        if (held_ > mostHeld_) mostHeld_ = held_;
        queue_.push_back(std::move(slot));
        wakeWriter = !job && queue_.size() == 1;
        // A composer that is awake takes the next job when it ends its own; a sleeping one finds
        // it within kLook and wakes the next as it takes it. Only before the run waits are they
        // woken (wakeForWaiting()).
        if (job) ++untaken_;
    }
    if (wakeWriter) frontReady_.notify_one();
    return place;
}

void ResultWriter::finish() {
    handOverLines();
    std::unique_lock lock(mutex_);
    wakeForWaiting();
    written_.wait(lock, [&] { return queue_.empty(); });
    if (failure_) std::rethrow_exception(failure_);
}

std::exception_ptr ResultWriter::finishAfterFailure() noexcept {
    try {
        handOverLines();
    } catch (...) {
        // Out of memory: the lines not handed over are lost with the run's own failure.
    }
    std::unique_lock lock(mutex_);
    wakeForWaiting();
    written_.wait(lock, [&] { return queue_.empty(); });
    return failure_;
}

void ResultWriter::compose() {
    // A composer woken on a busy machine took the CPU of the thread that woke it, the run's own,
    // once for every wake; as a batch thread it waits for its turn instead. Only a hint: without
    // it the composing is the same.
    sched_param batch{};
    batch.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    for (;;) {
        Slot* slot = nullptr;
        bool skip = false, wakeNext = false;
        {
            std::unique_lock lock(mutex_);
            auto untaken = [&] {
                while (nextJob_ < queue_.size() && queue_[nextJob_]->taken) ++nextJob_;
                return nextJob_ < queue_.size();
            };
            // Beyond the budget only the job the writer waits for, the first in line, is composed.
            auto room = [&] { return held_ < budget_ || nextJob_ == 0; };
            ++idle_;
            while (!jobWaiting_.wait_for(lock, kLook, [&] { return (untaken() && room()) || (closing_ && !untaken()); })) {
            }
            --idle_;
            if (!untaken()) return;  // closing, and every job taken
            slot = queue_[nextJob_++].get();
            slot->taken = true;
            --untaken_;
            skip = failure_ != nullptr;  // nothing more is written
            // Sleepers are woken one at a time, each by the one before it: waking them all at
            // once cost the run's thread a wake of every one of them.
            wakeNext = untaken_ > 0 && idle_ > 0;
        }
        if (wakeNext) jobWaiting_.notify_one();
        const auto start = Clock::now();
        if (!skip) {
            Capture report(*this, slot->composed, Report), displacement(*this, slot->composed, Displacement),
                stress(*this, slot->composed, Stress), stageTable(*this, slot->composed, StageTable),
                stageLoads(*this, slot->composed, StageLoads);
            try {
                slot->job({&report, &displacement, &stress, &stageTable, &stageLoads});
            } catch (...) {
                slot->failed = std::current_exception();
            }
        }
        const double seconds = secondsSince(start);
        bool front = false;
        {
            std::lock_guard lock(mutex_);
            slot->done = true;
            held_ += slot->composed.held;
            --uncomposed_;
            composedBytes_ += slot->composed.held;
            ++composedJobs_;
            if (held_ > mostHeld_) mostHeld_ = held_;
            composing_ += seconds;
            front = queue_.front().get() == slot;
        }
        // The writer waits for the first slot only; the ones behind it are taken with it.
        if (front) frontReady_.notify_one();
    }
}

void ResultWriter::write() {
    std::array<std::vector<std::string_view>, kFileCount> pending;
    std::vector<Slot*> batch;
    std::vector<std::unique_ptr<Slot>> written;
    // Hands what is pending to the files, file by file: each file's lines keep their order.
    auto flush = [&] {
        for (std::size_t f = 0; f < kFileCount; ++f) {
            if (pending[f].empty()) continue;
            files_[f]->write(pending[f]);
            pending[f].clear();
        }
    };
    for (;;) {
        bool skip = false;
        batch.clear();
        {
            std::unique_lock lock(mutex_);
            frontReady_.wait(lock, [&] {
                return (!queue_.empty() && queue_.front()->done) || (closing_ && queue_.empty());
            });
            if (queue_.empty()) return;
            for (std::size_t i = 0; i < queue_.size() && queue_[i]->done; ++i) batch.push_back(queue_[i].get());
            skip = failure_ != nullptr;
        }
        std::exception_ptr failed;
        bool heldBack = false;
        const auto start = Clock::now();
        if (!skip) {
            try {
                for (Slot* slot : batch) {
                    for (const Lines* lines : {&slot->before, &slot->composed})
                        for (std::size_t f = 0; f < kFileCount; ++f)
                            for (const Block& b : lines->blocks[f])
                                if (b.used > 0) pending[f].emplace_back(b.bytes, b.used);
                    if (!slot->failed && !slot->after) continue;
                    flush();
                    if (slot->failed) std::rethrow_exception(slot->failed);
                    {
                        std::lock_guard lock(mutex_);
                        reached_ = slot->place;
                    }
                    written_.notify_one();
                    slot->after();
                }
                flush();
            } catch (...) {
                failed = std::current_exception();
                for (auto& p : pending) p.clear();
            }
        }
        const double seconds = secondsSince(start);
        {
            std::lock_guard lock(mutex_);
            writing_ += seconds;
            if (failed) failure_ = failed;
            for (std::size_t i = 0; i < batch.size(); ++i) {
                held_ -= queue_.front()->before.held + queue_.front()->composed.held;
                written.push_back(std::move(queue_.front()));
                queue_.pop_front();  // done, so no composer holds it
            }
            nextJob_ = nextJob_ > batch.size() ? nextJob_ - batch.size() : 0;
            heldBack = untaken_ > 0 && idle_ > 0;
        }
        written_.notify_one();
        if (heldBack) jobWaiting_.notify_all();  // composers held back by the budget
        for (std::unique_ptr<Slot>& slot : written) {
            giveBack(slot->before);
            giveBack(slot->composed);
        }
        written.clear();
    }
}

}  // namespace molva::mordavex::run
