#include "mordavex/analysis_run/core/result_sink.h"

#include <chrono>

namespace molva::mordavex::run {

namespace {

// Below the writer's own flush size: a line's CP936 bytes never outnumber its UTF-8 bytes,
// so the writer never flushes by itself.
constexpr std::size_t kFlushAt = 48 * 1024;

}  // namespace

ResultFileSink::ResultFileSink(const std::filesystem::path& path, double& writeSeconds)
    : writer_(path), writeSeconds_(writeSeconds) {}

void ResultFileSink::put(std::string_view utf8) {
    if (pending_ + utf8.size() + 2 >= kFlushAt) flush();
    writer_.writeLine(utf8);
    pending_ += utf8.size() + 2;
}

void ResultFileSink::putLines(std::string_view utf8) {
    if (pending_ + utf8.size() >= kFlushAt) flush();
    writer_.write(utf8);
    pending_ += utf8.size();
}

void ResultFileSink::flush() {
    const auto start = std::chrono::steady_clock::now();
    writer_.flush();
    writeSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pending_ = 0;
}

void ResultFileSink::close() {
    const auto start = std::chrono::steady_clock::now();
    writer_.close();
    writeSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pending_ = 0;
}

}  // namespace molva::mordavex::run
