#include "envelope_files.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "common/codes/result_set.h"
#include "mordavex/run_text/line_sink.h"
#include "mordavex/run_text/run_data_error.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::results::testing {

// The grammar of typed numbers: sign, digits, point, digits, exponent.
bool readPrintedNumber(std::string_view s, double& value) {
    if (s.empty()) return false;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    const std::size_t body = s[0] == '+' ? 1 : 0;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    const auto res = std::from_chars(s.data() + body, s.data() + s.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // The text kit reads a too small number as 0 and refuses a too large one.
        const auto v = molva::text::tryParseNumber(s);
        if (!v) return false;
        value = *v;
        return true;
    }
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

namespace {

// A file's tables take every item a stage table file can list, and the first thousand stage
// blocks are read, as a run writes at most that many.
constexpr int kNodes = 1000;
constexpr int kElements = 3100;
constexpr int kSupports = 1000;
constexpr int kStageLimit = 1000;

// The item reading rule of the run's files (that of the text kit's ItemReader) over a file
// read in chunks: a stage result table file of a long run is large, and only numbers and the
// stage lines are read from it.
class ItemStream {
public:
    explicit ItemStream(const std::filesystem::path& path) : path_(path) {
        do {
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) fail(std::string("无法打开：") + std::strerror(errno));
        buffer_.resize(kChunk + kLookahead);
    }
    ~ItemStream() {
        if (fd_ >= 0) ::close(fd_);
    }
    ItemStream(const ItemStream&) = delete;
    ItemStream& operator=(const ItemStream&) = delete;

    // A number skips the line ends before it: they carry no meaning of their own, so an empty
    // line is no item (it must not read as 0).
    double number() {
        skipBlanks();
        if (atEnd()) fail("数据不完整（缺少数字）");
        skipBlanksAndLineEnds();
        const std::size_t start = pos_;
        while (pos_ < end_ && !isSeparator(buffer_[pos_])) ++pos_;
        if (pos_ == end_ && !eof_) fail("数据项过长");
        const std::string_view item(buffer_.data() + start, pos_ - start);
        double value = 0;
        if (!item.empty() && !readPrintedNumber(item, value)) fail("“" + std::string(item) + "”不是数字");
        finishItem();
        return value;
    }

    // An item up to a comma or the line end, without its trailing blanks.
    std::string_view text() {
        skipBlanks();
        if (atEnd()) fail("数据不完整（缺少END）");
        const std::size_t start = pos_;
        while (pos_ < end_ && buffer_[pos_] != ',' && !isLineEnd(buffer_[pos_])) ++pos_;
        if (pos_ == end_ && !eof_) fail("数据项过长");
        std::size_t stop = pos_;
        while (stop > start && isBlank(buffer_[stop - 1])) --stop;
        text_.assign(buffer_.data() + start, stop - start);
        finishItem();
        return text_;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw RunDataError(path_.filename().string() + "第" + std::to_string(line_) + "行：" + what);
    }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    static constexpr std::size_t kLookahead = 1 << 12;  // an item is never longer

    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
    static bool isSeparator(char c) { return c == ',' || isBlank(c) || isLineEnd(c); }

    // Keeps at least `need` bytes after pos_ in the buffer unless the file ends first.
    void ensure(std::size_t need) {
        if (end_ - pos_ >= need || eof_) return;
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        if (need > buffer_.size()) buffer_.resize(need + kChunk);
        while (end_ < buffer_.size() && !eof_) {
            const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(std::string("读取失败：") + std::strerror(errno));
            }
            if (n == 0) eof_ = true;
            end_ += static_cast<std::size_t>(n);
            if (end_ - pos_ >= need) break;
        }
    }

    void skipBlanks() {
        for (;;) {
            ensure(kLookahead);
            while (pos_ < end_ && isBlank(buffer_[pos_])) ++pos_;
            if (pos_ < end_) {
                ensure(kLookahead);  // a whole item lies ahead
                return;
            }
            if (eof_) return;
        }
    }

    // Nothing but blanks and line ends remain (looks ahead without consuming).
    bool atEnd() {
        std::size_t p = pos_;
        for (;;) {
            while (p < end_ && (isBlank(buffer_[p]) || isLineEnd(buffer_[p]))) ++p;
            if (p < end_) return false;
            if (eof_) return true;
            const std::size_t offset = p - pos_;
            ensure(offset + kLookahead);
            p = pos_ + offset;
            if (p >= end_ && eof_) return true;
        }
    }

    void skipBlanksAndLineEnds() {
        for (;;) {
            skipBlanks();
            if (pos_ >= end_ || !isLineEnd(buffer_[pos_])) return;
            consumeLineEnd();
        }
    }

    void consumeLineEnd() {
        ensure(2);
        if (pos_ >= end_ || !isLineEnd(buffer_[pos_])) return;
        if (buffer_[pos_] == '\r' && pos_ + 1 < end_ && buffer_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    void finishItem() {
        skipBlanks();
        if (pos_ >= end_) return;
        if (buffer_[pos_] == ',') {
            ++pos_;
            skipBlanks();
        }
        consumeLineEnd();
    }

    std::filesystem::path path_;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    int line_ = 1;
    std::string text_;
};

// A count line of the file: a whole number of rows, not negative.
long count(ItemStream& in) {
    const double v = in.number();
    const double n = molva::text::roundHalfEven(v);
    if (!(n >= 0 && n <= 1e9)) in.fail("行数" + molva::text::plainNumberText(v) + "不正确");
    return static_cast<long>(n);
}

// The table row of an item number (node, element or support), rounded to the nearest whole.
int itemIndex(ItemStream& in, double number, int capacity, const char* what) {
    const double n = molva::text::roundHalfEven(number);
    if (!(n >= 0 && n <= capacity))
        in.fail(std::string(what) + molva::text::plainNumberText(number) + "超出范围0.." + std::to_string(capacity));
    return static_cast<int>(n);
}

}  // namespace

Envelopes readEnvelopes(const std::filesystem::path& stageTableFile) {
    Envelopes env(kNodes, kElements, kSupports);
    ItemStream in(stageTableFile);

    const long keys = count(in);
    for (long i = 0; i < keys; ++i) in.number();

    PrintedStageBlock block;
    auto element = [&](std::size_t values) {
        PrintedStageBlock::Element r;
        r.number = in.number();
        r.element = itemIndex(in, r.number, kElements, "单元号");
        r.nodeI = in.number();
        r.nodeJ = in.number();
        for (std::size_t c = 0; c < values; ++c) r.values[c] = in.number();
        return r;
    };
    int k = 0;
    while (k < kStageLimit) {
        if (in.text() == "END") break;
        ++k;
        block.nodes.clear();
        block.forces.clear();
        block.stresses.clear();
        block.supports.clear();
        for (long n = count(in); n > 0; --n) {
            PrintedStageBlock::Node r;
            r.node = itemIndex(in, in.number(), kNodes, "节点号");
            for (std::size_t c = 0; c < 3; ++c) r.values[c] = in.number();
            block.nodes.push_back(r);
        }
        for (long n = count(in); n > 0; --n) block.forces.push_back(element(6));
        for (long n = count(in); n > 0; --n) block.stresses.push_back(element(4));
        for (long n = count(in); n > 0; --n) {
            PrintedStageBlock::Support r;
            r.support = itemIndex(in, in.number(), kSupports, "支座号");
            r.code = in.number();
            r.reaction = in.number();
            block.supports.push_back(r);
        }
        env.takeStage(k, block);
    }
    env.stages = k;
    return env;
}

void appendEnvelopes(const std::filesystem::path& folder) {
    appendEnvelopes(folder, readEnvelopes(folder / molva::codes::kStageTableFile));
}

void appendEnvelopes(const std::filesystem::path& folder, const Envelopes& env) {
    using molva::text::TextWriter;
    TextWriter report(folder / molva::codes::kReportFile, TextWriter::Mode::Append);
    TextWriter displacement(folder / molva::codes::kDisplacementFile, TextWriter::Mode::Append);
    TextWriter stress(folder / molva::codes::kStressFile, TextWriter::Mode::Append);
    TextWriterSink reportLines(report), displacementLines(displacement), stressLines(stress);
    for (EnvelopeKind kind : {EnvelopeKind::Maximum, EnvelopeKind::Minimum, EnvelopeKind::MaximumAbsolute})
        writeEnvelopeSummary(reportLines, env, kind);
    writeTendLine(reportLines);
    writeDisplacementEnvelopeBlock(displacementLines, env);
    writeStressEnvelopeBlock(stressLines, env);
    report.close();
    displacement.close();
    stress.close();
}

}  // namespace molva::mordavex::results::testing
