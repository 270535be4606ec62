#include "mordavex/analysis_run/core/result_writer.h"

#include <chrono>
#include <utility>

namespace molva::mordavex::run {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The run's lines go over when they reach this many bytes, and with every job.
constexpr std::size_t kHandOverBytes = 64 * 1024;
// The run waits while this many hand-overs are not yet written, so a slow disk bounds the
// memory the waiting lines take.
constexpr std::size_t kMostWaiting = 48;
// Written lines whose memory is kept for the next ones: fresh memory for every stage's lines
// would cost more than composing them.
constexpr std::size_t kMostSpare = 16;

// A piece of ASCII lines grows to this many bytes.
constexpr std::size_t kPieceBytes = 32 * 1024;

bool isAscii(std::string_view s) {
    unsigned char any = 0;
    for (char c : s) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace

void ResultWriter::Lines::put(int file, std::string_view utf8) {
    std::string& t = text[static_cast<std::size_t>(file)];
    std::vector<Piece>& p = pieces[static_cast<std::size_t>(file)];
    const bool ascii = isAscii(utf8);
    const std::size_t size = utf8.size() + 2;
    if (ascii && !p.empty() && p.back().ascii && p.back().size + size <= kPieceBytes)
        p.back().size += static_cast<std::uint32_t>(size);
    else
        p.push_back({static_cast<std::uint32_t>(t.size()), static_cast<std::uint32_t>(size), ascii});
    t.append(utf8);
    t += "\r\n";
    bytes += size;
}

void ResultWriter::Lines::clear() {
    for (std::string& t : text) t.clear();
    for (std::vector<Piece>& p : pieces) p.clear();
    bytes = 0;
}

ResultWriter::ResultWriter(const Files& files, int composers) : files_(files) {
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
        changed_.notify_all();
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
    changed_.notify_all();
    for (std::thread& t : composers_) t.join();
    writer_.join();
}

void ResultWriter::queueLine(int file, std::string_view utf8) {
    current_.put(file, utf8);
    if (current_.bytes >= kHandOverBytes) handOverLines();
}

ResultWriter::Lines ResultWriter::spareLines() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    Lines lines = std::move(spare_.back());
    spare_.pop_back();
    return lines;
}

void ResultWriter::post(Job job, After after) {
    {
        std::lock_guard lock(mutex_);
        if (failure_) std::rethrow_exception(failure_);
    }
    auto slot = std::make_unique<Slot>();
    slot->before = std::exchange(current_, spareLines());
    if (job) slot->composed = spareLines();
    slot->job = std::move(job);
    slot->after = std::move(after);
    handOver(std::move(slot));
}

void ResultWriter::handOverLines() {
    if (current_.empty()) return;
    auto slot = std::make_unique<Slot>();
    slot->before = std::exchange(current_, spareLines());
    handOver(std::move(slot));
}

void ResultWriter::handOver(std::unique_ptr<Slot> slot) {
    if (!slot->job) slot->taken = slot->done = true;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.size() < kMostWaiting || failure_; });
        // After a failure nothing more is written; the run learns of it at its next job.
        if (failure_) return;
        queue_.push_back(std::move(slot));
    }
    changed_.notify_all();
}

void ResultWriter::waitUntilWritten(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [&] { return queue_.empty(); });
}

void ResultWriter::finish() {
    handOverLines();
    std::unique_lock lock(mutex_);
    waitUntilWritten(lock);
    if (failure_) std::rethrow_exception(failure_);
}

std::exception_ptr ResultWriter::finishAfterFailure() noexcept {
    try {
        handOverLines();
    } catch (...) {
        // Out of memory: the lines not handed over are lost with the run's own failure.
    }
    std::unique_lock lock(mutex_);
    waitUntilWritten(lock);
    return failure_;
}

void ResultWriter::compose() {
    // Collects a job's lines, each with its file.
    class Capture final : public LineSink {
    public:
        Capture(Lines& lines, int file) : lines_(lines), file_(file) {}
        using LineSink::put;
        void put(std::string_view utf8) override { lines_.put(file_, utf8); }

    private:
        Lines& lines_;
        int file_;
    };
    for (;;) {
        Slot* slot = nullptr;
        bool skip = false;
        {
            std::unique_lock lock(mutex_);
            auto untaken = [&] {
                while (nextJob_ < queue_.size() && queue_[nextJob_]->taken) ++nextJob_;
                return nextJob_ < queue_.size();
            };
            changed_.wait(lock, [&] { return untaken() || closing_; });
            if (!untaken()) return;  // closing, and every job taken
            slot = queue_[nextJob_++].get();
            slot->taken = true;
            skip = failure_ != nullptr;  // nothing more is written
        }
        const auto start = Clock::now();
        if (!skip) {
            Capture report(slot->composed, Report), displacement(slot->composed, Displacement),
                stress(slot->composed, Stress), stageTable(slot->composed, StageTable),
                stageLoads(slot->composed, StageLoads);
            try {
                slot->job({&report, &displacement, &stress, &stageTable, &stageLoads});
            } catch (...) {
                slot->failed = std::current_exception();
            }
        }
        const double seconds = secondsSince(start);
        {
            std::lock_guard lock(mutex_);
            slot->done = true;
            composing_ += seconds;
        }
        changed_.notify_all();
    }
}

void ResultWriter::write() {
    for (;;) {
        Slot* slot = nullptr;
        bool skip = false;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return (!queue_.empty() && queue_.front()->done) || (closing_ && queue_.empty()); });
            if (queue_.empty()) return;
            slot = queue_.front().get();
            skip = failure_ != nullptr;
        }
        std::exception_ptr failed;
        const auto start = Clock::now();
        if (!skip) {
            try {
                // File by file: each file's lines keep their order.
                for (const Lines* lines : {&slot->before, &slot->composed})
                    for (std::size_t f = 0; f < kFileCount; ++f)
                        for (const Lines::Piece& piece : lines->pieces[f])
                            files_[f]->putLines(std::string_view(lines->text[f]).substr(piece.offset, piece.size));
                if (slot->failed) std::rethrow_exception(slot->failed);
                if (slot->after) slot->after();
            } catch (...) {
                failed = std::current_exception();
            }
        }
        const double seconds = secondsSince(start);
        {
            std::lock_guard lock(mutex_);
            writing_ += seconds;
            if (failed) failure_ = failed;
            for (Lines* lines : {&slot->before, &slot->composed})
                if (spare_.size() < kMostSpare && lines->text[Report].capacity() > 0) {
                    lines->clear();
                    spare_.push_back(std::move(*lines));
                }
            queue_.pop_front();  // done, so no composer holds it
            if (nextJob_ > 0) --nextJob_;
        }
        changed_.notify_all();
    }
}

}  // namespace molva::mordavex::run
