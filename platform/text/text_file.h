#pragma once
// CP936 text files with CR LF line ends: a line writer and the item reader.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/text/errors.h"
#include "platform/text/file_kind.h"
#include "platform/text/line.h"

namespace molva::text {

// Writes UTF-8 lines into a CP936 file, each ended by CR LF. Every failure (open, encode,
// write, close) throws FileError or EncodingError; the destructor closes without throwing.
// Truncate and Append write into the file itself, so what was written stays on every path
// (the run's result files). Replace is for a file a user keeps: the lines go to a temporary
// file beside it (save_file.h) that replaces it at close(); without a successful close() the
// file stays as it was and failures are SaveErrors. ReplaceResult is Replace for a
// calculation's result file: a link at its place is replaced, never followed (Link::Replace).
class TextWriter {
public:
    enum class Mode { Truncate, Append, Replace, ReplaceResult };
    explicit TextWriter(const std::filesystem::path& path, Mode mode = Mode::Truncate);
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    TextWriter(TextWriter&&) noexcept;
    TextWriter& operator=(TextWriter&&) noexcept;
    ~TextWriter();

    void writeLine(std::string_view utf8);          // text + CR LF
    void writeLine(const Line& line) { writeLine(line.str()); }
    void write(std::string_view utf8);              // no line end added
    void flush();
    void close();                                   // throws on a failed close
    bool isOpen() const;
    const std::filesystem::path& path() const { return path_; }

private:
    void checkWritable() const;
    std::filesystem::path path_;
    struct Impl;
    Impl* impl_ = nullptr;
};

// The whole file as UTF-8, read as its kind says (file_kind.h): a person's file as decodeTextFile
// decides, a file of the suite as CP936 alone (EncodingError as those say). A file that cannot
// be opened is a FileError; one that is no regular file (a folder, a device, a pipe) or is
// larger than any file of its kind a FileKindError, before a byte of it is read. Every reader of
// a file goes through here.
std::string readTextFile(const std::filesystem::path& path, FileKind kind);
// Writes text (UTF-8) as CP936 in one piece into the file itself, as a result file: a link or
// another file that is not regular at its place is replaced, never written through
// (result_file.h); a file removed while it was written is a failure. No line end is added. A
// file a user keeps goes through saveFileCp936 (save_file.h) instead.
void writeFileCp936(const std::filesystem::path& path, std::string_view utf8);

// Reads items the way the data files are read back: items are separated by commas and line
// ends, a number also ends at a blank, leading blanks are skipped (before a number also line
// ends), quoted text is taken whole, an empty item reads as 0 or as empty text. A missing or malformed item throws ReadError
// naming the line; reading never runs past the end silently.
class ItemReader {
public:
    explicit ItemReader(std::string utf8);
    static ItemReader fromFile(const std::filesystem::path& path, FileKind kind);

    double number();
    std::int16_t int16();  // number(), half to even, range-checked (ReadError on range)
    std::int32_t int32();
    std::string text();    // an item up to a comma or line end (quoted: the quoted text)
    std::string line();    // the rest of the current line, whole (ReadError at end of data)

    bool atEnd() const;    // nothing but blanks and line ends remain
    int lineNumber() const { return line_; }  // line of the next item, 1-based

private:
    void skipBlanks();
    void skipBlanksAndLineEnds();
    void finishItem();
    std::string data_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Hand-over files between two windows: items separated by commas, text in double quotes,
// numbers as number text without the sign blank, one record per line.
using HandOverItem = std::variant<double, std::string>;
void writeHandOver(const std::filesystem::path& path,
                   const std::vector<std::vector<HandOverItem>>& lines);

}  // namespace molva::text
