#pragma once
// A result file of the stage loop: the text kit's writer, flushed by this sink before the
// writer's own buffer fills, so that every system write happens in one timed place.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "mordavex/solver/line_sink.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::run {

class ResultFileSink final : public LineSink {
public:
    // Creates or empties the file (FileError when it cannot).
    ResultFileSink(const std::filesystem::path& path, double& writeSeconds);
    using LineSink::put;
    void put(std::string_view utf8) override;
    void putLines(std::string_view utf8) override;
    // Writes what is buffered and closes the file; throws when the file was not written whole.
    void close();

private:
    void flush();
    molva::text::TextWriter writer_;
    double& writeSeconds_;
    std::size_t pending_ = 0;  // UTF-8 bytes handed to the writer since its last flush
};

}  // namespace molva::mordavex::run
