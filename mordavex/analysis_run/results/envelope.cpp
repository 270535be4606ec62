#include "mordavex/analysis_run/results/envelope.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "common/codes/codes.h"
#include "common/codes/result_set.h"
#include "mordavex/analysis_run/results/composer.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/solver/run_data_error.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::results {

using namespace detail;

// ---------------------------------------------------------------- reading

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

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

template <std::size_t N>
void initialise(std::vector<std::array<Extreme, N>>& table, int rows, double start) {
    std::array<Extreme, N> init;
    init.fill(Extreme{start, 0});
    table.assign(static_cast<std::size_t>(rows) + 1, init);
}

void initialise(Envelopes::Values& v, int nodes, int elements, int supports, double start) {
    initialise(v.node, nodes, start);
    initialise(v.force, elements, start);
    initialise(v.stress, elements, start);
    v.reaction.assign(static_cast<std::size_t>(supports) + 1, Extreme{start, 0});
}

}  // namespace

Envelopes::Envelopes() : Envelopes(kNodes, kElements, kSupports) {}

Envelopes::Envelopes(int nodes, int elements, int supports)
    : nodeMark(static_cast<std::size_t>(nodes) + 1, 0),
      elementNumber(static_cast<std::size_t>(elements) + 1, 0),
      elementI(static_cast<std::size_t>(elements) + 1, 0),
      elementJ(static_cast<std::size_t>(elements) + 1, 0),
      supportMark(static_cast<std::size_t>(supports) + 1, 0),
      supportCode(static_cast<std::size_t>(supports) + 1, 0) {
    initialise(maximum, nodes, elements, supports, -kInfinity);
    initialise(minimum, nodes, elements, supports, kInfinity);
    initialise(maximumAbsolute, nodes, elements, supports, 0);
}

const Envelopes::Values& Envelopes::of(EnvelopeKind kind) const {
    switch (kind) {
        case EnvelopeKind::Maximum: return maximum;
        case EnvelopeKind::Minimum: return minimum;
        case EnvelopeKind::MaximumAbsolute: break;
    }
    return maximumAbsolute;
}

void Envelopes::take(std::array<Extreme*, 3> kept, double value, int stage) {
    if (value > kept[0]->value) *kept[0] = {value, stage};
    if (value < kept[1]->value) *kept[1] = {value, stage};
    if (std::fabs(value) > std::fabs(kept[2]->value)) *kept[2] = {value, stage};
}

void Envelopes::takeStage(int k, const PrintedStageBlock& block) {
    for (const PrintedStageBlock::Node& r : block.nodes) {
        const int i = r.node;
        nodeMark[static_cast<std::size_t>(i)] = i;
        for (std::size_t c = 0; c < 3; ++c)
            take({&maximum.node[i][c], &minimum.node[i][c], &maximumAbsolute.node[i][c]}, r.values[c], k);
    }
    auto identify = [&](const PrintedStageBlock::Element& r) {
        const auto e = static_cast<std::size_t>(r.element);
        elementNumber[e] = r.number;
        elementI[e] = r.nodeI;
        elementJ[e] = r.nodeJ;
    };
    for (const PrintedStageBlock::Element& r : block.forces) {
        identify(r);
        const int e = r.element;
        for (std::size_t c = 0; c < 6; ++c)
            take({&maximum.force[e][c], &minimum.force[e][c], &maximumAbsolute.force[e][c]}, r.values[c], k);
    }
    for (const PrintedStageBlock::Element& r : block.stresses) {
        identify(r);
        const int e = r.element;
        for (std::size_t c = 0; c < 4; ++c)
            take({&maximum.stress[e][c], &minimum.stress[e][c], &maximumAbsolute.stress[e][c]}, r.values[c], k);
    }
    for (const PrintedStageBlock::Support& r : block.supports) {
        const int s = r.support;
        supportMark[static_cast<std::size_t>(s)] = s;
        supportCode[static_cast<std::size_t>(s)] = r.code;
        take({&maximum.reaction[s], &minimum.reaction[s], &maximumAbsolute.reaction[s]}, r.reaction, k);
    }
}

Envelopes readEnvelopes(const std::filesystem::path& stageTableFile) {
    Envelopes env;
    ItemStream in(stageTableFile);

    const long keys = count(in);
    for (long i = 0; i < keys; ++i) in.number();

    PrintedStageBlock block;
    auto element = [&](std::size_t values) {
        PrintedStageBlock::Element r;
        r.number = in.number();
        r.element = itemIndex(in, r.number, Envelopes::kElements, "单元号");
        r.nodeI = in.number();
        r.nodeJ = in.number();
        for (std::size_t c = 0; c < values; ++c) r.values[c] = in.number();
        return r;
    };
    int k = 0;
    while (k < Envelopes::kStageLimit) {
        if (in.text() == "END") break;
        ++k;
        block.nodes.clear();
        block.forces.clear();
        block.stresses.clear();
        block.supports.clear();
        for (long n = count(in); n > 0; --n) {
            PrintedStageBlock::Node r;
            r.node = itemIndex(in, in.number(), Envelopes::kNodes, "节点号");
            for (std::size_t c = 0; c < 3; ++c) r.values[c] = in.number();
            block.nodes.push_back(r);
        }
        for (long n = count(in); n > 0; --n) block.forces.push_back(element(6));
        for (long n = count(in); n > 0; --n) block.stresses.push_back(element(4));
        for (long n = count(in); n > 0; --n) {
            PrintedStageBlock::Support r;
            r.support = itemIndex(in, in.number(), Envelopes::kSupports, "支座号");
            r.code = in.number();
            r.reaction = in.number();
            block.supports.push_back(r);
        }
        env.takeStage(k, block);
    }
    env.stages = k;
    return env;
}

// ---------------------------------------------------------------- writing

namespace {

struct SummaryTexts {
    std::string_view title, node, force, forceColumns, stress, support;
    double nodeStart, forceStart, stressStart, reactionStart;  // what an item never compared shows
};

const SummaryTexts& textsOf(EnvelopeKind kind) {
    static const SummaryTexts kMaximum{
        "                               工况最大值汇总",
        "节点总位移最大值汇总(cm)",
        "单元总内力最大值汇总(kN/kN.m)",
        "编号  节  点      Ni.          Mi          Qi          Nj          Mj          Qj",
        "单元两端上(T)下(B)翼缘总应力最大值汇总(Mpa)",
        "支点编号  支点信息(01-X.02-Y.03-M).   支点总反力最大值汇总(kN)",
        -10000, -10000000, -100000, -10000000};
    static const SummaryTexts kMinimum{
        "                               工况最小值汇总",
        "节点总位移最小值汇总(cm)",
        "单元总内力最小值汇总(kN/kN.m)",
        "编号  节  点      N.          Mi          Qi          Nj          Mj          Qj",
        "单元两端上(T)下(B)翼缘总应力最小值汇总(Mpa)",
        "支点编号  支点信息(01-X.02-Y.03-M).   支点总反力最小值汇总(kN)",
        10000, 10000000, 100000, 10000000};
    static const SummaryTexts kMaximumAbsolute{
        "                              工况最大绝对值汇总",
        "节点总位移最大绝对值汇总(cm)",
        "单元总内力最大绝对值汇总(kN/kN.m)",
        "编号  节  点      N.          Mi          Qi          Nj          Mj          Qj",
        "单元两端上(T)下(B)翼缘总应力最大绝对值汇总(Mpa)",
        "支点编号  支点信息(01-X.02-Y.03-M).   支点总反力最大绝对值汇总(kN)",
        0, 0, 0, 0};
    switch (kind) {
        case EnvelopeKind::Maximum: return kMaximum;
        case EnvelopeKind::Minimum: return kMinimum;
        case EnvelopeKind::MaximumAbsolute: break;
    }
    return kMaximumAbsolute;
}

// A maximum or minimum that no stage reached (an element with force rows but no stress rows
// in a hand-edited file) prints the finite start value the summaries always showed for it.
double shown(const Extreme& x, double start) { return std::isfinite(x.value) ? x.value : start; }

void put(LineSink& out, std::string_view text) { out.put(text); }

}  // namespace

// The element rows of a summary section: per element the values under `mask`, then the
// "相应工况" row with their stages.
template <class Value, class Stage>
void putSummaryElements(LineSink& out, const Envelopes& env, Value value, Stage stage, int count, const NumberMask& mask) {
    for (int e = 1; e < static_cast<int>(env.elementNumber.size()); ++e) {
        if (env.elementNumber[e] == 0) continue;
        ColumnRow values;
        putRow(out, values, [&](auto& r) {
            r.at(1).mask(env.elementNumber[e], k0000).at(6).mask(env.elementI[e], k000).at(9).text("--").at(11).mask(
                env.elementJ[e], k000);
            for (int c = 0; c < count; ++c) r.at(18 + 12 * c).mask(value(e, c), mask);
        });
        RowText& r = row().at(6).text("相应工况");
        for (int c = 0; c < count; ++c) r.at(15 + 12 * c).mask(stage(e, c), k000);
        out.put(r.view());
    }
}

void writeEnvelopeSummaryPart(LineSink& out, const Envelopes& env, EnvelopeKind kind, SummaryPart part) {
    const SummaryTexts& t = textsOf(kind);
    const Envelopes::Values& v = env.of(kind);
    switch (part) {
    case SummaryPart::Nodes: {
        constexpr std::string_view kStars = "                         **************************";
        put(out, kStars);
        put(out, t.title);
        put(out, kStars);

        put(out, t.node);
        put(out, "    节    点.       X向.       Y向.        转角");
        for (int n = 1; n < static_cast<int>(env.nodeMark.size()); ++n) {
            if (env.nodeMark[n] == 0) continue;
            const auto& x = v.node[n];
            ColumnRow values;
            putRow(out, values, [&](auto& r) {
                r.at(8).mask(env.nodeMark[n], k000)
                    .at(20).mask(shown(x[0], t.nodeStart), kDisplacement)
                    .at(31).mask(shown(x[1], t.nodeStart), kDisplacement)
                    .at(43).mask(shown(x[2], t.nodeStart), kDisplacement);
            });
            out.put(row()
                        .at(5).text("相应工况")
                        .at(17).mask(x[0].stage, k000)
                        .at(28).mask(x[1].stage, k000)
                        .at(40).mask(x[2].stage, k000)
                        .view());
        }
        break;
    }
    case SummaryPart::Forces:
        put(out, t.force);
        put(out, t.forceColumns);
        putSummaryElements(out, env, [&](int e, int c) { return shown(v.force[e][c], t.forceStart); },
                           [&](int e, int c) { return v.force[e][c].stage; }, 6, kForce);
        break;
    case SummaryPart::Stresses:
        put(out, t.stress);
        put(out, "编号  节  点     STRIT.      STRIB.      STRJT.      STRJB.");
        putSummaryElements(out, env, [&](int e, int c) { return shown(v.stress[e][c], t.stressStart); },
                           [&](int e, int c) { return v.stress[e][c].stage; }, 4, kEnvelopeStress);
        break;
    case SummaryPart::Supports:
        put(out, t.support);
        for (int s = 1; s < static_cast<int>(env.supportMark.size()); ++s) {
            if (env.supportMark[s] == 0) continue;
            out.put(row()
                        .at(3).mask(env.supportMark[s], k0000)
                        .at(14).mask(env.supportCode[s], kEnvelopeSupportCode)
                        .at(40).mask(shown(v.reaction[s], t.reactionStart), kStress)
                        .view());
            out.put(row().at(13).text("相应工况").at(37).mask(v.reaction[s].stage, k000).view());
        }
        break;
    }
}

void writeEnvelopeSummary(LineSink& out, const Envelopes& env, EnvelopeKind kind) {
    for (SummaryPart part : {SummaryPart::Nodes, SummaryPart::Forces, SummaryPart::Stresses, SummaryPart::Supports})
        writeEnvelopeSummaryPart(out, env, kind, part);
}

namespace {

int summarisedNodes(const Envelopes& env) {
    int n = 0;
    for (int i = 1; i < static_cast<int>(env.nodeMark.size()); ++i) n += env.nodeMark[i] != 0;
    return n;
}
int summarisedElements(const Envelopes& env) {
    int n = 0;
    for (int i = 1; i < static_cast<int>(env.elementNumber.size()); ++i) n += env.elementNumber[i] != 0;
    return n;
}
int summarisedSupports(const Envelopes& env) {
    int n = 0;
    for (int i = 1; i < static_cast<int>(env.supportMark.size()); ++i) n += env.supportMark[i] != 0;
    return n;
}

void writeElementCodes(LineSink& out, const Envelopes& env) {
    writeCountLine(out, summarisedElements(env));
    for (int e = 1; e < static_cast<int>(env.elementNumber.size()); ++e) {
        if (env.elementNumber[e] == 0) continue;
        const double code = molva::codes::nodePairCode(env.elementI[e], env.elementJ[e]);
        out.put(row().at(1).mask(env.elementNumber[e], k0000).at(8).mask(code, kNodePairCode).view());
    }
}

void writeSupports(LineSink& out, const Envelopes& env) {
    writeCountLine(out, summarisedSupports(env));
    for (int s = 1; s < static_cast<int>(env.supportMark.size()); ++s) {
        if (env.supportMark[s] == 0) continue;
        out.put(row()
                    .at(4).mask(env.supportCode[s], kEnvelopeSupportCode)
                    .at(30).mask(env.maximumAbsolute.reaction[s].value, kStress)
                    .view());
    }
}

}  // namespace

void writeTendLine(LineSink& out) { out.put(std::string_view("TEND")); }

void writeDisplacementEnvelopeBlock(LineSink& out, const Envelopes& env) {
    writeElementCodes(out, env);
    writeCountLine(out, summarisedNodes(env));
    for (int n = 1; n < static_cast<int>(env.nodeMark.size()); ++n) {
        if (env.nodeMark[n] == 0) continue;
        const auto& x = env.maximumAbsolute.node[n];
        ColumnRow values;
        putRow(out, values, [&](auto& r) {
            r.at(8).mask(env.nodeMark[n], k000)
                .at(20).mask(x[0].value, kDisplacement)
                .at(31).mask(x[1].value, kDisplacement)
                .at(43).mask(x[2].value, kDisplacement);
        });
    }
    writeSupports(out, env);
    writeTendLine(out);
}

void writeStressEnvelopeBlock(LineSink& out, const Envelopes& env) {
    writeElementCodes(out, env);
    const int elements = summarisedElements(env);
    writeCountLine(out, elements);
    for (int e = 1; e < static_cast<int>(env.elementNumber.size()); ++e) {
        if (env.elementNumber[e] == 0) continue;
        ColumnRow values;
        putRow(out, values, [&](auto& r) {
            r.at(1).mask(env.elementNumber[e], k0000);
            for (int c = 0; c < 6; ++c) r.at(18 + 12 * c).mask(env.maximumAbsolute.force[e][c].value, kForce);
        });
    }
    writeCountLine(out, elements);
    for (int e = 1; e < static_cast<int>(env.elementNumber.size()); ++e) {
        if (env.elementNumber[e] == 0) continue;
        ColumnRow values;
        putRow(out, values, [&](auto& r) {
            r.at(1).mask(env.elementNumber[e], k0000);
            for (int c = 0; c < 4; ++c) r.at(8 + 12 * c).mask(env.maximumAbsolute.stress[e][c].value, kEnvelopeStress);
        });
    }
    writeSupports(out, env);
    writeTendLine(out);
}

void appendEnvelopes(const std::filesystem::path& folder) { appendEnvelopes(folder, readEnvelopes(folder / codes::kStageTableFile)); }

void appendEnvelopes(const std::filesystem::path& folder, const Envelopes& env) {
    using molva::text::TextWriter;
    TextWriter report(folder / codes::kReportFile, TextWriter::Mode::Append);
    TextWriter displacement(folder / codes::kDisplacementFile, TextWriter::Mode::Append);
    TextWriter stress(folder / codes::kStressFile, TextWriter::Mode::Append);

    // The five parts are composed side by side and written in their order; a part that fails
    // is written as far as it came, and nothing after it, as writing them in turn would.
    constexpr std::size_t kParts = 5;
    std::array<LineCapture, kParts> parts;
    std::array<std::exception_ptr, kParts> failed;
    auto compose = [&](std::size_t i) {
        try {
            switch (i) {
                case 0: writeEnvelopeSummary(parts[i], env, EnvelopeKind::Maximum); break;
                case 1: writeEnvelopeSummary(parts[i], env, EnvelopeKind::Minimum); break;
                case 2:
                    writeEnvelopeSummary(parts[i], env, EnvelopeKind::MaximumAbsolute);
                    writeTendLine(parts[i]);
                    break;
                case 3: writeDisplacementEnvelopeBlock(parts[i], env); break;
                default: writeStressEnvelopeBlock(parts[i], env); break;
            }
        } catch (...) {
            failed[i] = std::current_exception();
        }
    };
    {
        std::vector<std::thread> helpers;
        std::size_t next = 1;
        try {
            for (; next < kParts; ++next) helpers.emplace_back(compose, next);
        } catch (const std::system_error&) {
            // No more threads: the rest are composed here.
        }
        compose(0);
        for (std::size_t i = next; i < kParts; ++i) compose(i);
        for (std::thread& t : helpers) t.join();
    }
    TextWriter* const files[kParts] = {&report, &report, &report, &displacement, &stress};
    for (std::size_t i = 0; i < kParts; ++i) {
        for (const std::string& line : parts[i].lines) files[i]->writeLine(line);
        if (failed[i]) std::rethrow_exception(failed[i]);
    }
    report.close();
    displacement.close();
    stress.close();
}

}  // namespace molva::mordavex::results
