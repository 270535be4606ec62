#include "platform/text/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <exception>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/text/cp936.h"
#include "platform/text/cp936_append.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "platform/text/result_file.h"
#include "platform/text/save_file.h"

namespace molva::text {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;

[[noreturn]] void throwFileError(FileAction action, const std::filesystem::path& path, int err) {
    throw fileError(action, path, err);
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throwFileError(FileAction::Write, path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

int openForWriting(const std::filesystem::path& path, bool append) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throwFileError(FileAction::Write, path, errno);
    return fd;
}

// close() may report a delayed write failure; it must not be retried on EINTR (Linux
// releases the descriptor either way).
void closeChecked(int fd, const std::filesystem::path& path) {
    if (::close(fd) != 0 && errno != EINTR) throwFileError(FileAction::Write, path, errno);
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

FileError fileError(FileAction action, const std::filesystem::path& path, int error) {
    const bool reading = action == FileAction::Read;
    std::string reason = error == 0 ? std::string("出错。") : systemErrorReason(error);
    if (reading && (error == EACCES || error == EPERM)) reason = "没有读取的权限。";
    if (reading && error == ENOENT) reason = "文件不存在。";
    return FileError(std::string(reading ? "无法读取文件 " : "无法写入文件 ") + path.string() + "：" + reason, path.string(),
                     error);
}

// ---------------------------------------------------------------- TextWriter

struct TextWriter::Impl {
    int fd = -1;                               // Truncate and Append
    std::unique_ptr<ReplacingFile> replacing;  // Replace
    // The write that failed: the file's content is unknown, every later call throws it again.
    std::exception_ptr failure;
    std::string buffer;

    bool open() const { return fd >= 0 || replacing; }
    void put(std::string_view bytes, const std::filesystem::path& path) {
        if (replacing)
            replacing->write(bytes);
        else
            writeAll(fd, bytes, path);
    }
};

namespace {

// Truncate and Append: what was written so far goes to the file (an interrupted run leaves its
// files as far as they got, without their end line); failures here cannot be reported.
// Replace: the target stays as it was.
template <typename Impl>
void closeQuietly(Impl* impl, const std::filesystem::path& path) {
    if (!impl) return;
    if (impl->fd >= 0) {
        try {
            if (!impl->failure) writeAll(impl->fd, impl->buffer, path);
        } catch (...) {
        }
        ::close(impl->fd);
    }
    delete impl;
}

}  // namespace

TextWriter::TextWriter(const std::filesystem::path& path, Mode mode) : path_(path) {
    auto impl = std::make_unique<Impl>();
    if (mode == Mode::Replace || mode == Mode::ReplaceResult)
        impl->replacing = std::make_unique<ReplacingFile>(
            path, Access::AsBefore, mode == Mode::ReplaceResult ? Link::Replace : Link::Follow);
    else
        impl->fd = openForWriting(path, mode == Mode::Append);
    impl->buffer.reserve(kFlushAt + 4096);
    impl_ = impl.release();
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : path_(std::move(other.path_)), impl_(std::exchange(other.impl_, nullptr)) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
    if (this != &other) {
        closeQuietly(impl_, path_);
        impl_ = nullptr;
        path_ = std::move(other.path_);
        impl_ = std::exchange(other.impl_, nullptr);
    }
    return *this;
}

TextWriter::~TextWriter() { closeQuietly(impl_, path_); }

bool TextWriter::isOpen() const { return impl_ && impl_->open(); }

void TextWriter::checkWritable() const {
    if (!isOpen()) throw FileError("文件 " + path_.string() + " 未打开，无法写入。", path_.string());
    if (impl_->failure) std::rethrow_exception(impl_->failure);
}

void TextWriter::write(std::string_view utf8) {
    checkWritable();
    if (detail::isAscii(utf8))
        impl_->buffer += utf8;
    else
        detail::appendCp936(impl_->buffer, utf8);  // leaves the buffer as it was on failure
    if (impl_->buffer.size() >= kFlushAt) flush();
}

void TextWriter::writeLine(std::string_view utf8) {
    checkWritable();
    if (detail::isAscii(utf8))
        impl_->buffer += utf8;
    else
        detail::appendCp936(impl_->buffer, utf8);
    impl_->buffer += "\r\n";
    if (impl_->buffer.size() >= kFlushAt) flush();
}

void TextWriter::flush() {
    checkWritable();
    try {
        impl_->put(impl_->buffer, path_);
    } catch (...) {
        impl_->failure = std::current_exception();
        throw;
    }
    impl_->buffer.clear();
}

void TextWriter::close() {
    if (!isOpen()) return;
    std::exception_ptr error = impl_->failure;
    if (!error) {
        try {
            impl_->put(impl_->buffer, path_);
        } catch (...) {
            error = std::current_exception();
        }
    }
    impl_->buffer.clear();
    if (auto replacing = std::move(impl_->replacing)) {
        // Only a complete file takes the target's name.
        if (!error) {
            try {
                replacing->commit();
            } catch (...) {
                error = std::current_exception();
            }
        }
    } else {
        const int fd = std::exchange(impl_->fd, -1);
        try {
            closeChecked(fd, path_);
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);
}

// ---------------------------------------------------------------- whole files

namespace {

[[noreturn]] void refuseKind(const std::filesystem::path& path, const struct stat& st, const FileKindRule& rule) {
    const std::string name = path.string();
    if (S_ISDIR(st.st_mode)) throw FileKindError(fileError(FileAction::Read, path, EISDIR).what(), name, EISDIR);
    if (!S_ISREG(st.st_mode))
        throw FileKindError("无法读取文件 " + name + "：它不是普通文件，而是设备、管道或套接字。", name, ENODEV);
    throw FileKindError("无法读取文件 " + name + "：文件大于" + sizeText(rule.maxBytes) + "，不是有效的" +
                            std::string(rule.name) + "。",
                        name, EFBIG);
}

bool fitsKind(const struct stat& st, const FileKindRule& rule) {
    return S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= rule.maxBytes;
}

}  // namespace

std::string readTextFile(const std::filesystem::path& path, FileKind kind) {
    const FileKindRule& rule = ruleOf(kind);
    // What names no regular file is refused before it is opened (opening a device may act, a
    // pipe would wait for a writer), and again as opened, should the name have changed hands.
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && !fitsKind(st, rule)) refuseKind(path, st, rule);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throwFileError(FileAction::Read, path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) throwFileError(FileAction::Read, path, errno);
    if (!fitsKind(st, rule)) refuseKind(path, st, rule);
    // Read in place into room for the whole file and a byte more, to see its end; a file that
    // grows meanwhile is read no further than its kind allows.
    const std::size_t limit = static_cast<std::size_t>(rule.maxBytes) + 1;
    std::string bytes(std::min(static_cast<std::size_t>(st.st_size) + 1, limit), '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size == limit) {
                st.st_size = static_cast<off_t>(size);
                refuseKind(path, st, rule);
            }
            bytes.resize(std::min(bytes.size() * 2, limit));
        }
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwFileError(FileAction::Read, path, errno);
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    bytes.resize(size);
    if (detail::isAscii(bytes)) return bytes;  // the same in either reading
    return rule.writtenBySuite ? cp936ToUtf8(bytes) : decodeTextFile(bytes);
}

void writeFileCp936(const std::filesystem::path& path, std::string_view utf8) {
    // Encode first: a text that cannot be held leaves the file untouched.
    const std::string bytes = utf8ToCp936(utf8);
    const int fd = openResultFile(path);
    try {
        writeAll(fd, bytes, path);
        if (!resultFileStillThere(fd, path)) throw resultFileRemoved(path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    closeChecked(fd, path);
}

void writeHandOver(const std::filesystem::path& path, const std::vector<std::vector<HandOverItem>>& lines) {
    std::string text;
    for (const auto& line : lines) {
        bool first = true;
        for (const auto& item : line) {
            if (!first) text += ',';
            first = false;
            if (const double* v = std::get_if<double>(&item)) {
                text += plainNumberText(*v);
            } else {
                const std::string& s = std::get<std::string>(item);
                // A quote or a line end inside a quoted item would split it on reading.
                if (s.find_first_of("\"\r\n") != std::string::npos)
                    throw EncodingError("交接文件的文字项中不能有引号或换行。");
                text += '"';
                text += s;
                text += '"';
            }
        }
        text += "\r\n";
    }
    writeFileCp936(path, text);
}

// ---------------------------------------------------------------- ItemReader

ItemReader::ItemReader(std::string utf8) : data_(std::move(utf8)) {}

ItemReader ItemReader::fromFile(const std::filesystem::path& path, FileKind kind) {
    return ItemReader(readTextFile(path, kind));
}

bool ItemReader::atEnd() const {
    for (std::size_t i = pos_; i < data_.size(); ++i)
        if (!isBlank(data_[i]) && !isLineEnd(data_[i])) return false;
    return true;
}

void ItemReader::skipBlanks() {
    while (pos_ < data_.size() && isBlank(data_[pos_])) ++pos_;
}

namespace {

// Consumes one line end (CR LF, LF or a lone CR) at pos; returns whether there was one.
bool consumeLineEnd(const std::string& data, std::size_t& pos, int& line) {
    if (pos >= data.size() || !isLineEnd(data[pos])) return false;
    if (data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n') ++pos;
    ++pos;
    ++line;
    return true;
}

}  // namespace

void ItemReader::finishItem() {
    skipBlanks();
    if (pos_ >= data_.size()) return;
    if (data_[pos_] == ',') {
        ++pos_;
        return;
    }
    consumeLineEnd(data_, pos_, line_);
}

void ItemReader::skipBlanksAndLineEnds() {
    for (;;) {
        skipBlanks();
        if (!consumeLineEnd(data_, pos_, line_)) return;
    }
}

namespace {

[[noreturn]] void failAt(int line, const std::string& what) {
    throw ReadError("第" + std::to_string(line) + "行：" + what, line);
}

}  // namespace

double ItemReader::number() {
    // A number item skips line ends before it, so a row that the column rule broke after a
    // comma reads as the unbroken row; a text item does not (an empty text may end a line).
    skipBlanks();
    if (atEnd()) failAt(line_, "缺少数字，数据已结束。");
    skipBlanksAndLineEnds();
    const int line = line_;
    std::string item;
    if (data_[pos_] == '"') {
        const std::size_t close = data_.find('"', pos_ + 1);
        const std::size_t eol = data_.find_first_of("\r\n", pos_ + 1);
        if (close == std::string::npos || (eol != std::string::npos && eol < close))
            failAt(line, "引号没有配对。");
        item = data_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
    } else {
        const std::size_t start = pos_;
        while (pos_ < data_.size() && data_[pos_] != ',' && !isBlank(data_[pos_]) && !isLineEnd(data_[pos_])) ++pos_;
        // Most items of a data file are whole numbers: up to fifteen digits are their value,
        // exactly, as parsing them gives it.
        const std::size_t size = pos_ - start;
        if (size > 0 && size <= 15) {
            std::uint64_t whole = 0;
            std::size_t i = start;
            for (; i < pos_ && data_[i] >= '0' && data_[i] <= '9'; ++i)
                whole = whole * 10 + static_cast<std::uint64_t>(data_[i] - '0');
            if (i == pos_) {
                finishItem();
                return static_cast<double>(whole);
            }
        }
        item = data_.substr(start, size);
    }
    double value = 0;
    if (item.find_first_not_of(" \t") != std::string::npos) {
        const auto v = tryParseNumber(item);
        if (!v) failAt(line, "“" + item + "”不是数字。");
        value = *v;
    }
    finishItem();
    return value;
}

std::int16_t ItemReader::int16() {
    skipBlanks();
    if (!atEnd()) skipBlanksAndLineEnds();
    const int line = line_;
    const double v = number();
    try {
        return toInt16(v);
    } catch (const RangeError&) {
        failAt(line, plainNumberText(v) + "超出16位整数的范围。");
    }
}

std::int32_t ItemReader::int32() {
    skipBlanks();
    if (!atEnd()) skipBlanksAndLineEnds();
    const int line = line_;
    const double v = number();
    try {
        return toInt32(v);
    } catch (const RangeError&) {
        failAt(line, plainNumberText(v) + "超出32位整数的范围。");
    }
}

std::string ItemReader::text() {
    skipBlanks();
    const int line = line_;
    if (atEnd()) failAt(line, "缺少文字项，数据已结束。");
    std::string item;
    if (data_[pos_] == '"') {
        const std::size_t close = data_.find('"', pos_ + 1);
        const std::size_t eol = data_.find_first_of("\r\n", pos_ + 1);
        if (close == std::string::npos || (eol != std::string::npos && eol < close))
            failAt(line, "引号没有配对。");
        item = data_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
    } else {
        const std::size_t start = pos_;
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
        std::size_t end = pos_;
        while (end > start && isBlank(data_[end - 1])) --end;
        item = data_.substr(start, end - start);
    }
    finishItem();
    return item;
}

std::string ItemReader::line() {
    if (pos_ >= data_.size()) failAt(line_, "缺少一行，数据已结束。");
    const std::size_t start = pos_;
    while (pos_ < data_.size() && !isLineEnd(data_[pos_])) ++pos_;
    std::string text = data_.substr(start, pos_ - start);
    consumeLineEnd(data_, pos_, line_);
    return text;
}

}  // namespace molva::text
