// The writer threads of the stage loop's files: lines and jobs land in every file in the order
// they were handed over, whatever the composers' order; a failure stops the writing where a run
// on one thread would have stopped, and reaches the run instead of ending the program.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "mordavex/analysis_run/core/result_writer.h"
#include "mordavex/run_text/row_text.h"
#include "mordavex/run_text/run_data_error.h"
#include "platform/text/cp936.h"
#include "platform/text/errors.h"

namespace {

using molva::mordavex::run::ResultWriter;

// A file of the writer: the lines it was given, in order.
class CapturedFile : public ResultWriter::Output {
public:
    void write(std::span<const std::string_view> pieces) override {
        for (std::string_view p : pieces) bytes_ += p;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes_.find("\r\n", start)) != std::string::npos; start = end + 2)
            take(bytes_.substr(start, end - start));
        bytes_.erase(0, start);
    }
    std::vector<std::string> lines;

protected:
    virtual void take(const std::string& line) { lines.push_back(line); }

private:
    std::string bytes_;
};

struct Files {
    std::array<CapturedFile, ResultWriter::kFileCount> capture;
    ResultWriter::Outputs outputs() {
        ResultWriter::Outputs s{};
        for (std::size_t f = 0; f < capture.size(); ++f) s[f] = &capture[f];
        return s;
    }
};

// A file that fails at its n-th line.
class FailingFile final : public CapturedFile {
public:
    explicit FailingFile(int failAt) : failAt_(failAt) {}

private:
    void take(const std::string& line) override {
        if (++count_ == failAt_) throw std::runtime_error("disk full");
        lines.push_back(line);
    }
    int failAt_;
    int count_ = 0;
};

// What the run of a stage hands over: lines of its own, and jobs whose lines take a while to
// compose (the later ones quicker, so the composers finish out of order).
void handOver(ResultWriter& w, std::vector<int>& afterOrder, int stages) {
    for (int s = 0; s < stages; ++s) {
        w.sink(ResultWriter::Report).put("stage " + std::to_string(s));
        w.sink(ResultWriter::StageLoads).put("loads " + std::to_string(s));
        for (int j = 0; j < 4; ++j)
            w.post(
                [s, j](const ResultWriter::Sinks& to) {
                    std::this_thread::sleep_for(std::chrono::microseconds(50 * (3 - j)));
                    for (int k = 0; k < 3; ++k) {
                        const std::string line = std::to_string(s) + "." + std::to_string(j) + "." + std::to_string(k);
                        to[ResultWriter::Report]->put(line);
                        to[static_cast<std::size_t>(1 + j)]->put(line);
                    }
                },
                [&afterOrder, s, j] { afterOrder.push_back(s * 4 + j); });
        w.sink(ResultWriter::Stress).put("end " + std::to_string(s));
    }
}

TEST(ResultWriter, WritesEveryFileInTheOrderHandedOver) {
    // The same hand-overs composed on one thread are the order the files must have.
    Files one, many;
    std::vector<int> afterOne, afterMany;
    {
        ResultWriter w(one.outputs(), 1);
        handOver(w, afterOne, 30);
        w.finish();
    }
    {
        ResultWriter w(many.outputs(), 3);
        handOver(w, afterMany, 30);
        w.finish();
    }
    for (std::size_t f = 0; f < one.capture.size(); ++f) EXPECT_EQ(many.capture[f].lines, one.capture[f].lines) << f;
    ASSERT_EQ(afterMany.size(), 120u);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(afterMany[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(one.capture[ResultWriter::Report].lines.size(), 30u * 13);
    EXPECT_EQ(one.capture[ResultWriter::Report].lines[1], "0.0.0");
}

// A line is given to the file as it is when it is all ASCII and in the code page otherwise,
// wherever its one Chinese character stands and however long the line.
TEST(ResultWriter, LinesWithACharacterBeyondAsciiAnywhereAreEncoded) {
    Files files;
    std::vector<std::string> expected;
    {
        ResultWriter w(files.outputs(), 1);
        for (std::size_t length = 0; length <= 40; ++length) {
            const std::string ascii(length, 'x');
            w.sink(ResultWriter::Report).put(ascii);
            expected.push_back(ascii);
            for (std::size_t at = 0; at <= length; ++at) {
                const std::string line = ascii.substr(0, at) + "桥" + ascii.substr(at);
                w.sink(ResultWriter::Report).put(line);
                expected.push_back(ascii.substr(0, at) + "\xC7\xC5" + ascii.substr(at));  // 桥 in CP936
            }
        }
        w.finish();
    }
    EXPECT_EQ(files.capture[ResultWriter::Report].lines, expected);
}

TEST(ResultWriter, AFailingJobStopsTheWritingAfterItsOwnLines) {
    Files files;
    std::vector<std::string> after;
    ResultWriter w(files.outputs(), 3);
    w.sink(ResultWriter::Report).put("before");
    const std::size_t failing = w.post([](const ResultWriter::Sinks& to) {
        to[ResultWriter::Report]->put("part of the failing job");
        throw std::range_error("not finite");
    }, [&after] { after.push_back("after the failing job"); });
    // Lines and a job handed over before the run hears of the failure.
    w.sink(ResultWriter::Report).put("later");
    w.post([](const ResultWriter::Sinks& to) { to[ResultWriter::Stress]->put("later job"); },
           [&after] { after.push_back("later"); });
    // The run waits for the failing job: the failure reaches it there, and at every later hand-over.
    EXPECT_THROW(w.waitUntilReached(failing + 1), std::range_error);
    EXPECT_THROW(w.post([](const ResultWriter::Sinks&) {}), std::range_error);
    EXPECT_THROW(w.finish(), std::range_error);
    EXPECT_NE(w.finishAfterFailure(), nullptr);
    EXPECT_EQ(files.capture[ResultWriter::Report].lines,
              (std::vector<std::string>{"before", "part of the failing job"}));
    EXPECT_TRUE(files.capture[ResultWriter::Stress].lines.empty());
    EXPECT_TRUE(after.empty());
}

TEST(ResultWriter, AFailingWriteIsTheRunsFailureAndComesFirst) {
    Files files;
    FailingFile report(3);
    ResultWriter::Outputs outputs = files.outputs();
    outputs[ResultWriter::Report] = &report;
    ResultWriter w(outputs, 2);
    for (int i = 1; i <= 5; ++i) w.sink(ResultWriter::Report).put("line " + std::to_string(i));
    w.sink(ResultWriter::Stress).put("stress");
    // The run fails on its own after handing the lines over: the write failure came first.
    const std::exception_ptr first = w.finishAfterFailure();
    ASSERT_NE(first, nullptr);
    EXPECT_THROW(std::rethrow_exception(first), std::runtime_error);
    EXPECT_EQ(report.lines, (std::vector<std::string>{"line 1", "line 2"}));
    EXPECT_TRUE(files.capture[ResultWriter::Stress].lines.empty());
}

// A disk slower than the composing: the run waits once the lines not yet written hold the
// budget, so the memory they take stays about the budget, and every line still arrives in order.
TEST(ResultWriter, WhatWaitsToBeWrittenStaysWithinTheBudget) {
    class SlowFile final : public CapturedFile {
    public:
        void write(std::span<const std::string_view> pieces) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            CapturedFile::write(pieces);
        }
    };
    Files files;
    SlowFile report;
    ResultWriter::Outputs outputs = files.outputs();
    outputs[ResultWriter::Report] = &report;
    constexpr std::size_t kBudget = 256 * 1024;
    const std::string filler(1000, 'x');
    {
        ResultWriter w(outputs, 3, kBudget);
        for (int j = 0; j < 120; ++j)
            w.post([j, &filler](const ResultWriter::Sinks& to) {
                for (int k = 0; k < 30; ++k) to[ResultWriter::Report]->put(std::to_string(j) + "." + std::to_string(k) + filler);
            });
        w.finish();
        // 120 jobs of some 30 KB each; at most a few jobs beyond the budget are held at once.
        EXPECT_LE(w.mostHeldBytes(), kBudget + 4 * 64 * 1024);
    }
    ASSERT_EQ(report.lines.size(), 120u * 30);
    for (int j = 0; j < 120; ++j)
        for (int k = 0; k < 30; ++k)
            ASSERT_EQ(report.lines[static_cast<std::size_t>(j * 30 + k)], std::to_string(j) + "." + std::to_string(k) + filler);
}

// The blocks' reserved memory holds what the budget lets wait. A job whose lines go far beyond
// it (the first in line is composed whole), and a line longer than a block, take memory from
// the heap; blocks of both kinds are used again by the jobs that follow, every line in its place.
TEST(ResultWriter, LinesBeyondTheReservedMemoryKeepTheirPlace) {
    Files files;
    std::vector<std::string> expected;
    const std::string filler(90, 'y');
    {
        ResultWriter w(files.outputs(), 2, 32 * 1024);
        // Some 6 MB in one job: three times the reserved memory.
        w.post([&](const ResultWriter::Sinks& to) {
            for (int k = 0; k < 60000; ++k) to[ResultWriter::Report]->put("big " + std::to_string(k) + filler);
        });
        for (int k = 0; k < 60000; ++k) expected.push_back("big " + std::to_string(k) + filler);
        const std::string longLine = "long " + std::string(40 * 1024, 'z');
        w.sink(ResultWriter::Report).put(longLine);
        expected.push_back(longLine);
        for (int j = 0; j < 200; ++j) {
            w.post([j, &filler](const ResultWriter::Sinks& to) {
                for (int k = 0; k < 400; ++k)
                    to[ResultWriter::Report]->put(std::to_string(j) + "." + std::to_string(k) + filler);
            });
            for (int k = 0; k < 400; ++k) expected.push_back(std::to_string(j) + "." + std::to_string(k) + filler);
        }
        w.finish();
    }
    const std::vector<std::string>& lines = files.capture[ResultWriter::Report].lines;
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]) << "line " << i;
}

// Until every composer of `w` waits for a job, as between the stages of a run.
void waitUntilTheComposersSleep(ResultWriter& w, std::size_t composers) {
    while (w.idleComposers() < composers) std::this_thread::yield();
}

// A job or two handed over while the composers sleep are composed when the run waits for them,
// at a place or at the end, whether or not a composer has found them yet.
TEST(ResultWriter, AJobOrTwoAreComposedWhenTheRunWaitsForThem) {
    // A wait that nobody ends fails here rather than holding up the whole suite.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
            std::fprintf(stderr, "the run's wait was never ended\n");
            std::abort();
        }
    });
    Files files;
    {
        ResultWriter w(files.outputs(), 3);
        for (int round = 0; round < 5; ++round) {
            waitUntilTheComposersSleep(w, 3);
            const std::size_t place =
                w.post([](const ResultWriter::Sinks& to) { to[ResultWriter::Report]->put("one"); });
            w.waitUntilReached(place);
            EXPECT_EQ(files.capture[ResultWriter::Report].lines.back(), "one");
        }
        waitUntilTheComposersSleep(w, 3);
        w.post([](const ResultWriter::Sinks& to) { to[ResultWriter::Report]->put("two"); });
        w.post([](const ResultWriter::Sinks& to) { to[ResultWriter::Stress]->put("three"); });
        w.finish();
        EXPECT_EQ(files.capture[ResultWriter::Report].lines.back(), "two");
        EXPECT_EQ(files.capture[ResultWriter::Stress].lines.back(), "three");
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
}

// The run's thread hands jobs over without waking anybody: a sleeping composer finds them on its
// own, and they are written while the run goes on, one job as well as many.
TEST(ResultWriter, JobsAreWrittenWhileTheRunGoesOnWithoutWaiting) {
    for (const int jobs : {1, 3, 20}) {
        SCOPED_TRACE(jobs);
        Files files;
        std::atomic<int> written{0};
        ResultWriter w(files.outputs(), 3);
        waitUntilTheComposersSleep(w, 3);
        for (int j = 0; j < jobs; ++j)
            w.post([j](const ResultWriter::Sinks& to) { to[ResultWriter::Report]->put("job " + std::to_string(j)); },
                   [&written] { ++written; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (written < jobs && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(written, jobs);  // before the run waits for them
        w.finish();
        ASSERT_EQ(files.capture[ResultWriter::Report].lines.size(), static_cast<std::size_t>(jobs));
        EXPECT_EQ(files.capture[ResultWriter::Report].lines.back(), "job " + std::to_string(jobs - 1));
    }
}

// The composers give way to the thread that wakes them: they ask to run as batch threads, a hint
// the system may refuse (where a thread of this process can take the policy, they have it), and
// the run's own thread keeps its policy.
TEST(ResultWriter, JobsAreComposedByBatchThreadsWhereTheSystemLetsThem) {
    int offered = -1;
    std::thread([&offered] {
        sched_param batch{};
        offered = pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch) == 0 ? SCHED_BATCH : SCHED_OTHER;
    }).join();
    const int before = sched_getscheduler(0);
    Files files;
    std::vector<int> policies(6, -1);
    {
        ResultWriter w(files.outputs(), 3);
        for (std::size_t j = 0; j < policies.size(); ++j)
            w.post([&policies, j](const ResultWriter::Sinks&) { policies[j] = sched_getscheduler(0); });
        w.finish();
    }
    EXPECT_EQ(policies, std::vector<int>(6, offered));
    EXPECT_EQ(sched_getscheduler(0), before);
}

TEST(ResultWriter, ARunFailureWritesWhatCameBeforeIt) {
    Files files;
    {
        ResultWriter w(files.outputs(), 3);
        w.sink(ResultWriter::Report).put("head");
        w.post([](const ResultWriter::Sinks& to) { to[ResultWriter::Report]->put("table"); });
        w.sink(ResultWriter::Report).put("echo");
        EXPECT_EQ(w.finishAfterFailure(), nullptr);
    }
    EXPECT_EQ(files.capture[ResultWriter::Report].lines, (std::vector<std::string>{"head", "table", "echo"}));
}

// A job's sinks lend their blocks: lines composed there, several put at once, keep their place
// among the lines put one by one, also where a block fills up and the next one is taken.
TEST(ResultWriter, LinesComposedInTheLentRoomKeepTheirPlace) {
    Files files;
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        expected.push_back("put " + std::to_string(i));
        for (int k = 0; k < 1 + i % 3; ++k) expected.push_back("room " + std::to_string(i) + "." + std::string(i % 40, 'x'));
    }
    {
        ResultWriter w(files.outputs(), 2);
        w.post([&](const ResultWriter::Sinks& to) {
            auto* room = dynamic_cast<molva::mordavex::results::LineRoom*>(to[ResultWriter::Report]);
            ASSERT_NE(room, nullptr);
            for (std::size_t at = 0; at < expected.size();) {
                room->put(expected[at++]);
                // The lines that follow, composed in the lent room and put together.
                std::string block;
                while (at < expected.size() && expected[at].starts_with("room")) block += expected[at++] + "\r\n";
                const std::span<char> lent = room->room(block.size());
                ASSERT_GE(lent.size(), block.size());
                std::copy(block.begin(), block.end(), lent.begin());
                room->putRoom(block.size());
            }
        });
        w.finish();
    }
    EXPECT_EQ(files.capture[ResultWriter::Report].lines, expected);
}

// Rows composed in a composer's own memory go into the lent room as blocks of fixed size: a row of
// every length, put where a block has any room left, is written whole, and the lines of another
// file whose blocks lie beside it keep theirs. Lines of every length up to several blocks, put
// line by line, are written whole too. Blocks of 256 bytes stand for the run's: the same code
// meets the end of a block every few rows.
TEST(ResultWriter, RowsOfEveryLengthAreWrittenWholeBesideOtherFilesLines) {
    constexpr std::size_t kBlock = 256;
    constexpr std::size_t kReadable = 240;  // what the row's own memory holds
    std::array<std::vector<std::string>, ResultWriter::kFileCount> expected;
    const auto text = [](std::size_t length, std::size_t seed) {
        std::string t(length, ' ');
        for (std::size_t i = 0; i < length; ++i) t[i] = static_cast<char>('0' + (seed + i) % 43);
        return t;
    };
    // Where each row is composed: its bytes, then what its memory held before (never written).
    char composed[kReadable];
    for (std::size_t length = 1; length <= kReadable; ++length)
        for (std::size_t filler = 0; filler < kBlock + 40; filler += 3) {
            expected[ResultWriter::Report].push_back(text(filler, length));
            expected[ResultWriter::Report].push_back(text(length, filler));
            expected[ResultWriter::Stress].push_back(text((length + filler) % 61, filler));
        }
    for (std::size_t length = 1; length <= 4 * kBlock + 100; ++length) {
        expected[ResultWriter::Displacement].push_back(text(length, 7));
        expected[ResultWriter::Stress].push_back(text(length % 37, length));
    }
    Files files;
    {
        ResultWriter w(files.outputs(), 2, ResultWriter::kDefaultBudget, kBlock);
        w.post([&](const ResultWriter::Sinks& to) {
            auto* const room = dynamic_cast<molva::mordavex::results::LineRoom*>(to[ResultWriter::Report]);
            ASSERT_NE(room, nullptr);
            const auto& report = expected[ResultWriter::Report];
            const auto& stress = expected[ResultWriter::Stress];
            for (std::size_t i = 0; i < report.size(); i += 2) {
                room->put(report[i]);
                const std::string& row = report[i + 1];
                std::memset(composed, '#', sizeof composed);
                std::memcpy(composed, row.data(), row.size());
                room->putAscii(composed, row.size(), sizeof composed);
                to[ResultWriter::Stress]->put(stress[i / 2]);
            }
        });
        w.post([&](const ResultWriter::Sinks& to) {
            const auto& stress = expected[ResultWriter::Stress];
            const std::size_t rows = expected[ResultWriter::Report].size() / 2;
            for (std::size_t i = 0; i < expected[ResultWriter::Displacement].size(); ++i) {
                to[ResultWriter::Displacement]->put(expected[ResultWriter::Displacement][i]);
                to[ResultWriter::Stress]->put(stress[rows + i]);
            }
        });
        w.finish();
    }
    for (std::size_t f = 0; f < ResultWriter::kFileCount; ++f) {
        const std::vector<std::string>& lines = files.capture[f].lines;
        ASSERT_EQ(lines.size(), expected[f].size()) << "file " << f;
        for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[f][i]) << "file " << f << " line " << i;
    }
}

// At the run's own block size: lines about as long as a block, and longer than two, each whole.
TEST(ResultWriter, LinesAboutABlockLongAreWrittenWhole) {
    constexpr std::size_t kBlock = ResultWriter::kDefaultBlockBytes;
    std::vector<std::string> expected;
    for (const std::size_t length : {kBlock - 3, kBlock - 2, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 5, std::size_t{1}})
        for (const char c : {'a', 'b'}) expected.push_back(std::string(length, c));
    Files files;
    {
        ResultWriter w(files.outputs(), 1);
        w.post([&](const ResultWriter::Sinks& to) {
            for (const std::string& line : expected) {
                to[ResultWriter::Report]->put(line);
                to[ResultWriter::Stress]->put("beside");
            }
        });
        for (const std::string& line : expected) w.sink(ResultWriter::Displacement).put(line);
        w.finish();
    }
    EXPECT_EQ(files.capture[ResultWriter::Report].lines, expected);
    EXPECT_EQ(files.capture[ResultWriter::Displacement].lines, expected);
    EXPECT_EQ(files.capture[ResultWriter::Stress].lines, std::vector<std::string>(expected.size(), "beside"));
}

// A sink asked to take more than the room it lent refuses, and the run stops with a failure of
// its own: the lines of the file whose blocks follow would be overwritten.
TEST(ResultWriter, PuttingMoreThanTheRoomLentFailsTheJob) {
    Files files;
    ResultWriter w(files.outputs(), 1);
    w.post([](const ResultWriter::Sinks& to) {
        auto* const room = dynamic_cast<molva::mordavex::results::LineRoom*>(to[ResultWriter::Report]);
        const std::span<char> lent = room->room(10);
        std::memset(lent.data(), 'x', lent.size());
        room->putRoom(lent.size() + 1);
    });
    try {
        w.finish();
        ADD_FAILURE() << "the writing went on";
    } catch (const molva::mordavex::RunDataError& e) {
        EXPECT_EQ(e.kind(), molva::mordavex::RunDataError::Kind::Resources);
        EXPECT_STREQ(e.what(), "结果行超出了写入缓冲区（程序内部错误）。");
    }
}

// The arena hands out each of its blocks once, side by side, and then none: the slack the
// mapping keeps for the large pages' alignment is no block.
TEST(BlockArena, HandsOutEachBlockOnceAndThenNone) {
    for (const std::size_t blocks : {std::size_t{1}, std::size_t{5}, std::size_t{64}}) {
        SCOPED_TRACE(blocks);
        constexpr std::size_t kBlock = 4096;
        molva::mordavex::run::BlockArena arena(blocks * kBlock - 100, kBlock);  // rounded up to whole blocks
        char* const first = arena.take();
        ASSERT_NE(first, nullptr);
        std::memset(first, 1, kBlock);
        for (std::size_t b = 1; b < blocks; ++b) {
            char* const block = arena.take();
            ASSERT_EQ(block, first + b * kBlock);
            std::memset(block, 1, kBlock);
        }
        EXPECT_EQ(arena.take(), nullptr);
        EXPECT_EQ(arena.take(), nullptr);
#if defined(__SANITIZE_ADDRESS__)
        // What lies beyond the blocks handed out is poisoned: a line run past its block is reported.
        EXPECT_TRUE(__asan_address_is_poisoned(first + blocks * kBlock));
        EXPECT_FALSE(__asan_address_is_poisoned(first + blocks * kBlock - 1));
#endif
    }
}

// The system gives no memory for the blocks: the arena hands out none, and the writer's lines go
// to blocks of the heap, every one in its place.
TEST(BlockArena, ARefusedMappingLeavesTheBlocksToTheHeap) {
    struct Refused {
        Refused() { molva::mordavex::run::testing::refuseBlockMemory(true); }
        ~Refused() { molva::mordavex::run::testing::refuseBlockMemory(false); }
    } refused;
    molva::mordavex::run::BlockArena arena(1 << 20, 4096);
    EXPECT_EQ(arena.take(), nullptr);
    EXPECT_EQ(arena.take(), nullptr);
    Files files;
    std::vector<std::string> expected;
    {
        ResultWriter w(files.outputs(), 2, 64 * 1024);
        for (int j = 0; j < 50; ++j) {
            w.post([j](const ResultWriter::Sinks& to) {
                for (int k = 0; k < 500; ++k) to[ResultWriter::Report]->put(std::to_string(j) + "." + std::to_string(k));
            });
            for (int k = 0; k < 500; ++k) expected.push_back(std::to_string(j) + "." + std::to_string(k));
        }
        w.finish();
    }
    EXPECT_EQ(files.capture[ResultWriter::Report].lines, expected);
}

// Section headings come again and again from every composer; their code-page bytes are the same
// each time, and many different ones in turn are each encoded as themselves.
TEST(ResultWriter, HeadingsPutAgainAndAgainKeepTheirBytes) {
    Files files;
    std::vector<std::string> expected;
    {
        ResultWriter w(files.outputs(), 3);
        for (int round = 0; round < 3; ++round)
            for (int h = 0; h < 40; ++h) {
                w.post([h](const ResultWriter::Sinks& to) {
                    to[ResultWriter::Report]->put("节点总位移" + std::to_string(h));
                    to[ResultWriter::Report]->put(std::to_string(h) + "单元");
                });
                expected.push_back("\xBD\xDA\xB5\xE3\xD7\xDC\xCE\xBB\xD2\xC6" + std::to_string(h));
                expected.push_back(std::to_string(h) + "\xB5\xA5\xD4\xAA");
            }
        w.finish();
    }
    EXPECT_EQ(files.capture[ResultWriter::Report].lines, expected);
}

// A line the code page cannot hold fails with the message of that whole line, also after its
// words were encoded before; the lines before it are written.
TEST(ResultWriter, ALineWithoutACodePageFormFailsWithItsOwnMessage) {
    for (const std::string bad : {"节点 \xF0\x9F\x98\x80 1", "ab节点\xE8", "节点\xE8\x8A"}) {
        std::string expected;
        try {
            molva::text::utf8ToCp936(bad);
            FAIL() << "encodes";
        } catch (const molva::text::EncodingError& e) {
            expected = e.what();
        }
        Files files;
        {
            ResultWriter w(files.outputs(), 1);
            w.post([&](const ResultWriter::Sinks& to) {
                to[ResultWriter::Report]->put("节点 1");
                to[ResultWriter::Report]->put(bad);
            });
            try {
                w.finish();
                FAIL() << "no failure";
            } catch (const molva::text::EncodingError& e) {
                EXPECT_EQ(std::string(e.what()), expected);
            }
        }
        EXPECT_EQ(files.capture[ResultWriter::Report].lines, std::vector<std::string>{"\xBD\xDA\xB5\xE3 1"});
    }
}

}  // namespace
