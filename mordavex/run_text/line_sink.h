#pragma once
// Where the model routines put the lines of the report and the result files. The run hands
// TextWriter-backed sinks; tests capture the lines and compare them with golden files.
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/line.h"
#include "platform/text/text_file.h"

namespace molva::mordavex {

class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void put(std::string_view utf8) = 0;  // one line, without its line end
    void put(const molva::text::Line& line) { put(std::string_view(line.str())); }
    // Lines as a file holds them, each ended by CR LF. By default put line by line; a sink that
    // writes a file takes them in one piece, the same bytes.
    virtual void putLines(std::string_view utf8) {
        for (std::size_t start = 0; start < utf8.size();) {
            std::size_t end = utf8.find("\r\n", start);
            if (end == std::string_view::npos) end = utf8.size();
            put(utf8.substr(start, end - start));
            start = end + 2;
        }
    }
};

class TextWriterSink final : public LineSink {
public:
    explicit TextWriterSink(molva::text::TextWriter& writer) : writer_(writer) {}
    using LineSink::put;
    void put(std::string_view utf8) override { writer_.writeLine(utf8); }

private:
    molva::text::TextWriter& writer_;
};

class LineCapture final : public LineSink {
public:
    using LineSink::put;
    void put(std::string_view utf8) override { lines.emplace_back(utf8); }
    // The lines as a file holds them (CR LF after each), still in UTF-8.
    std::string joined() const {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        return text;
    }
    std::vector<std::string> lines;
};

}  // namespace molva::mordavex
