#include "mordavex/analysis_run/results/result_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "mordavex/run_text/composer.h"
#include "platform/text/errors.h"
#include "platform/text/save_file.h"
#include "platform/text/text_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molva::mordavex::results {

using namespace detail;

namespace {

// Printed units from kept units.
constexpr double kPrintedForce = 10;
constexpr double kPrintedStress = 0.1;
double printedForce(double kept) { return kept * kPrintedForce; }
double printedRotation(double kept) { return kept / 100; }

// An element's row of totals in the report, the stage table and the stress file: the first
// `count` cached values after each file's element columns (the stress file's element number
// under `stressElement`).
void putElementRows(const StageSinks& out, const ElementTotal& e, const NumberCache<6>& values, std::size_t count,
                    const NumberMask& stressElement) {
    static constexpr int kValueColumns[6] = {16, 28, 40, 52, 64, 76};
    ColumnRow report, stageTable, stress;
    auto withValues = [&](auto& r) {
        // The values stand at the same columns in the three rows: composed once, in the report's.
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, ColumnRow>) {
            if (&r != &report && report.ok()) {
                r.adopt(report, kValueColumns[0]);
                return;
            }
        }
        for (std::size_t k = 0; k < count; ++k) r.at(kValueColumns[k]).numeric(values.text(k));
    };
    putRow(out.report, report, [&](auto& r) {
        r.at(1).mask(e.element, k0000).at(7).mask(e.nodeI, k000).at(10).text("--").at(12).mask(e.nodeJ, k000);
        withValues(r);
    });
    putRow(out.stageTable, stageTable, [&](auto& r) {
        r.at(1).mask(e.element, k0000).at(7).mask(e.nodeI, k0000).at(12).mask(e.nodeJ, k0000);
        withValues(r);
    });
    putRow(out.stress, stress, [&](auto& r) {
        r.at(1).mask(e.element, stressElement);
        withValues(r);
    });
}

// An element's row as printed, for the envelope phase (the values of a stress row the first four,
// the others 0). Stored whole past the caches: the rows' memory last served the writer thread,
// which reads them once, at the end of the stage.
void storePrinted(PrintedStageBlock::Element* to, const ElementTotal& e, const double (&values)[6]) {
#if defined(__SSE2__)
    static_assert(sizeof(PrintedStageBlock::Element) == 80 && offsetof(PrintedStageBlock::Element, number) == 8 &&
                  offsetof(PrintedStageBlock::Element, values) == 32);
    if (reinterpret_cast<std::uintptr_t>(to) % 16 == 0) {  // else an allocator that aligns less
        auto* const at = reinterpret_cast<double*>(to);
        _mm_stream_si128(reinterpret_cast<__m128i*>(to),
                         _mm_set_epi64x(std::bit_cast<long long>(static_cast<double>(e.element)),
                                        static_cast<long long>(static_cast<std::uint32_t>(e.element))));
        _mm_stream_pd(at + 2, _mm_setr_pd(static_cast<double>(e.nodeI), static_cast<double>(e.nodeJ)));
        _mm_stream_pd(at + 4, _mm_load_pd(values));
        _mm_stream_pd(at + 6, _mm_load_pd(values + 2));
        _mm_stream_pd(at + 8, _mm_load_pd(values + 4));
        return;
    }
#endif
    *to = {e.element, static_cast<double>(e.element), static_cast<double>(e.nodeI), static_cast<double>(e.nodeJ)};
    std::copy(values, values + 6, to->values.begin());
}

// The rows of elements [begin, end), an element's `count` printed values under `Mask` being the
// doubles of its `Kept` member (`kept`) times `factor`; what they print is kept for the envelope
// phase in `printed` when given.
template <const NumberMask& Mask, class Kept>
void putElementSection(const StageSinks& out, const StageTotals& totals, std::size_t begin, std::size_t end,
                       const NumberMask& stressElement, Kept ElementTotal::*kept, double factor,
                       std::vector<PrintedStageBlock::Element>* printed) {
    static_assert(std::is_standard_layout_v<Kept> && sizeof(Kept) % sizeof(double) == 0);
    constexpr std::size_t count = sizeof(Kept) / sizeof(double);
    static_assert(count <= 6);
    thread_local NumberCache<6> cache;
    // Values from column 16, the element columns before them.
    constexpr std::size_t kFirst = 15;
    constexpr std::size_t kMost = kFirst + ValueBlock::kCopied;
    // The lines' places kept in the rows' own function, where they stay in registers.
    RowOut report(out.report), stageTable(out.stageTable), stress(out.stress);
    const WideComposer wide = wideComposer<Mask>(3, count, 12);
    alignas(16) double read[6] = {};
    for (std::size_t i = begin; i < end; ++i) {
        const ElementTotal& e = totals.elements[i];
        // The values composed once, straight into the three lines' memory; a row that falls back
        // leaves what they wrote there unused.
        char* const lines[] = {report.begin(kMost), stageTable.begin(kMost), stress.begin(kMost)};
        char* const values[] = {lines[0] + kFirst, lines[1] + kFirst, lines[2] + kFirst};
        std::size_t size = 0;
        if (e.element > 0 && e.element < 10000 && e.nodeI > 0 && e.nodeI < 1000 && e.nodeJ > 0 && e.nodeJ < 1000 &&
            composeScaledInto<Mask>(wide, values, &(e.*kept), factor, count, 12, read, size)) {
            // The element, its nodes as the file shows them ("I--J" in the report, none in the
            // stress file), then the values.
            enum class Nodes { Joined, Apart, None };
            auto put = [&](RowOut& to, char* w, Nodes nodes) {
                std::memcpy(w, kBlanks, kFirst);  // up to the values, already there
                putWhole(w, e.element);
                if (nodes != Nodes::None) {
                    putWhole(w + 6, e.nodeI);  // a word of four: the dashes after it
                    if (nodes == Nodes::Joined) w[9] = w[10] = '-';
                    putWhole(w + 11, e.nodeJ);
                }
                to.end(kFirst + size);
            };
            put(report, lines[0], Nodes::Joined);
            put(stageTable, lines[1], Nodes::Apart);
            put(stress, lines[2], Nodes::None);
        } else {
            double values[count];
            std::memcpy(values, &(e.*kept), sizeof(Kept));
            for (std::size_t k = 0; k < count; ++k) read[k] = cache.set(k, values[k] * factor, Mask).read();
            report.flush();
            stageTable.flush();
            stress.flush();
            putElementRows(out, e, cache, count, stressElement);
        }
        if (printed) storePrinted(&(*printed)[i], e, read);
    }
#if defined(__SSE2__)
    _mm_sfence();  // the rows stored past the caches are in memory before the writer reads them
#endif
}

}  // namespace

std::string projectNameField(std::string_view name) {
    constexpr int kWidth = 100;
    std::string field;
    int characters = 0;
    std::size_t i = 0;
    while (i < name.size() && characters < kWidth) {
        std::size_t next = i + 1;
        while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
        field.append(name, i, next - i);
        ++characters;
        i = next;
    }
    field.append(static_cast<std::size_t>(kWidth - characters), ' ');
    return field;
}

void writeProjectNameLine(LineSink& out, std::string_view projectName) { out.put(projectNameField(projectName)); }

void writeStageLine(LineSink& out, int stage) { out.put(row().text("STEP=").zone().bare(stage).view()); }

void writeCountLine(LineSink& out, double count) { out.put(row().bare(count).view()); }

void writeEndLine(LineSink& out) { out.put(std::string_view("END")); }

void writeActiveElements(LineSink& displacement, LineSink& stress, std::span<const ActiveElement> elements) {
    const double count = static_cast<double>(elements.size());
    writeCountLine(displacement, count);
    writeCountLine(stress, count);
    // An element's line changes only with its code, so most stages print the lines of the stage
    // before: each thread keeps the last line of every element with the code it shows, and puts
    // it as a block of fixed size.
    struct Kept {
        std::uint64_t code = 0;
        int element = 0;  // 0: none kept
        std::uint8_t size = 0;
        char text[48];
    };
    thread_local std::vector<Kept> kept;
    RowOut keptDisplacement(displacement), keptStress(stress);
    for (const ActiveElement& e : elements) {
        const auto code = std::bit_cast<std::uint64_t>(e.code);
        const auto slot = static_cast<std::size_t>(e.element);
        if (e.element > 0 && e.element <= 100000 && slot >= kept.size()) kept.resize(slot + 1);
        Kept* k = e.element > 0 && slot < kept.size() ? &kept[slot] : nullptr;
        if (k && k->element == e.element && k->code == code) {
            for (RowOut* out : {&keptDisplacement, &keptStress}) {
                std::memcpy(out->begin(sizeof k->text), k->text, sizeof k->text);
                out->end(k->size);
            }
            continue;
        }
        const std::string_view line = row().bare(e.element).zone().bare(e.code).view();
        if (k && line.size() <= sizeof k->text) {
            std::memcpy(k->text, line.data(), line.size());
            k->size = static_cast<std::uint8_t>(line.size());
            k->code = code;
            k->element = e.element;
        }
        keptDisplacement.flush();
        keptStress.flush();
        displacement.put(line);
        stress.put(line);
    }
}

void sizePrinted(PrintedStageBlock& printed, const StageTotals& totals) {
    printed.nodes.resize(totals.nodes.size());
    printed.forces.resize(totals.elements.size());
    printed.stresses.resize(totals.elements.size());
    printed.supports.resize(totals.supports.size());
}

void writeStageTotalsRows(const StageSinks& out, const StageTotals& totals, TotalsSection section, std::size_t begin,
                          std::size_t end, PrintedStageBlock* printed) {
    thread_local NumberCache<6> values;
    const double elementCount = static_cast<double>(totals.elements.size());

    switch (section) {
        case TotalsSection::Nodes: {
            // Node totals: the same row in the report, the displacement and the stage table file.
            if (begin == 0) {
                out.report.put(std::string_view("节点总位移"));
                out.report.put(std::string_view("     节点 X向(cm)   Y向(cm)   转向(rad)"));
                writeCountLine(out.displacement, static_cast<double>(totals.nodes.size()));
                writeCountLine(out.stageTable, static_cast<double>(totals.nodes.size()));
            }
            RowOut report(out.report), displacement(out.displacement), stageTable(out.stageTable);
            const WideComposer wide = wideComposer<kDisplacement>(3, 3, 10);
            for (std::size_t i = begin; i < end; ++i) {
                const NodeTotal& n = totals.nodes[i];
                const double shown[3] = {n.x, n.y, printedRotation(n.rotation)};
                double read[3];
                // The node from column 6, the values from column 11, composed once straight into
                // the three lines.
                char* const lines[] = {report.begin(10 + ValueBlock::kCopied),
                                       displacement.begin(10 + ValueBlock::kCopied),
                                       stageTable.begin(10 + ValueBlock::kCopied)};
                char* const texts[] = {lines[0] + 10, lines[1] + 10, lines[2] + 10};
                std::size_t size = 0;
                if (n.node > 0 && n.node < 10000 &&
                    composeScaledInto<kDisplacement>(wide, texts, shown, 1, 3, 10, read, size)) {
                    for (std::size_t k = 0; k < 3; ++k) {
                        std::memcpy(lines[k], kBlanks, 10);
                        putWhole(lines[k] + 5, n.node);
                    }
                    report.end(10 + size);
                    displacement.end(10 + size);
                    stageTable.end(10 + size);
                    if (printed) printed->nodes[i] = {n.node, {read[0], read[1], read[2]}};
                    continue;
                }
                for (RowOut* o : {&report, &displacement, &stageTable}) o->flush();
                const MaskedText& x = values.set(0, n.x, kDisplacement);
                const MaskedText& y = values.set(1, n.y, kDisplacement);
                const MaskedText& rotation = values.set(2, printedRotation(n.rotation), kDisplacement);
                ColumnRow fast;
                putRow({&out.report, &out.displacement, &out.stageTable}, fast, [&](auto& r) {
                    r.at(6).mask(n.node, k00000).at(11).numeric(x).at(21).numeric(y).at(31).numeric(rotation);
                });
                if (printed) printed->nodes[i] = {n.node, {values.read(0), values.read(1), values.read(2)}};
            }
            break;
        }

        case TotalsSection::Forces:
            // Element total end forces.
            if (begin == 0) {
                out.report.put(std::string_view("单元总内力"));
                out.report.put(std::string_view(
                    "编号    节点   Ni(kN)      Mi(kN.m)    Qi(kN)      Nj(kN)      Mj(kN.m)    Qj(kN)"));
                writeCountLine(out.stageTable, elementCount);
                writeCountLine(out.stress, elementCount);
            }
            putElementSection<kForce>(out, totals, begin, end, k0000, &ElementTotal::forces, kPrintedForce,
                                      printed ? &printed->forces : nullptr);
            break;

        case TotalsSection::Stresses:
            // Flange stresses.
            if (begin == 0) {
                out.report.put(std::string_view("单元两端上(T)下(B)翼缘总应力(MPa)"));
                out.report.put(std::string_view("编号    节点   STRIT.      STRIB.      STRJT.      STRJB."));
                writeCountLine(out.stress, elementCount);
                writeCountLine(out.stageTable, elementCount);
            }
            putElementSection<kStress>(out, totals, begin, end, k00000, &ElementTotal::stresses, kPrintedStress,
                                       printed ? &printed->stresses : nullptr);
            break;

        case TotalsSection::Supports:
            // Support reactions.
            if (begin == 0) {
                out.report.put(std::string_view("支点编号 支点信息(01-X.02-Y.03-M)  支点总反力(kN)"));
                const double supportCount = static_cast<double>(totals.supports.size());
                writeCountLine(out.displacement, supportCount);
                writeCountLine(out.stress, supportCount);
                writeCountLine(out.stageTable, supportCount);
            }
            for (std::size_t i = begin; i < end; ++i) {
                const SupportTotal& st = totals.supports[i];
                const MaskedText& code = values.set(0, st.code, kSupportCode);
                const MaskedText& reaction = values.set(1, printedForce(st.reaction), kStress);
                ColumnRow report, both, stageTable;
                putRow(out.report, report, [&](auto& r) {
                    r.at(4).mask(st.support, k00000).at(10).numeric(code).at(36).numeric(reaction);
                });
                putRow({&out.displacement, &out.stress}, both,
                       [&](auto& r) { r.at(1).numeric(code).at(23).numeric(reaction); });
                putRow(out.stageTable, stageTable, [&](auto& r) {
                    r.at(1).mask(st.support, k0000).at(10).numeric(code).at(30).numeric(reaction);
                });
                if (printed) printed->supports[i] = {st.support, values.read(0), values.read(1)};
            }
            break;
    }
}

void writeStageTotals(const StageSinks& out, const StageTotals& totals, PrintedStageBlock* printed) {
    if (printed) sizePrinted(*printed, totals);
    writeStageTotalsRows(out, totals, TotalsSection::Nodes, 0, totals.nodes.size(), printed);
    writeStageTotalsRows(out, totals, TotalsSection::Forces, 0, totals.elements.size(), printed);
    writeStageTotalsRows(out, totals, TotalsSection::Stresses, 0, totals.elements.size(), printed);
    writeStageTotalsRows(out, totals, TotalsSection::Supports, 0, totals.supports.size(), printed);
}

void writeStageCountFile(const std::filesystem::path& file, int stage) {
    std::string text(row().bare(stage).view());
    text += "\r\n";
    molva::text::saveFileCp936(file, text, molva::text::Link::Replace);
}

namespace {
int openForReading(const std::filesystem::path& file) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw molva::text::fileError(molva::text::FileAction::Read, file, errno);
    return fd;
}
}  // namespace

// The temporary file is made first: a source that cannot be opened then leaves nothing open.
ResultFileCopy::ResultFileCopy(const std::filesystem::path& from, const std::filesystem::path& to)
    : from_(from),
      copy_(to, molva::text::Access::AsBefore, molva::text::Link::Replace),
      chunk_(std::size_t{1} << 20, '\0') {
    fd_ = openForReading(from);
}

ResultFileCopy::~ResultFileCopy() { ::close(fd_); }

void ResultFileCopy::copyUpTo(long long length) {
    while (length < 0 || copied_ < length) {
        const std::size_t want =
            length < 0 ? chunk_.size() : static_cast<std::size_t>(std::min<long long>(length - copied_, chunk_.size()));
        const ssize_t n = ::pread(fd_, chunk_.data(), want, copied_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw molva::text::fileError(molva::text::FileAction::Read, from_, errno);
        if (n == 0) {
            if (length < 0) break;
            throw molva::text::fileError(molva::text::FileAction::Read, from_, EIO);  // shorter than written
        }
        copy_.write(std::string_view(chunk_.data(), static_cast<std::size_t>(n)));
        copied_ += n;
    }
}

void copyResultFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    copyResultFile(from, to, -1);
}

void copyResultFile(const std::filesystem::path& from, const std::filesystem::path& to, long long length) {
    ResultFileCopy copy(from, to);
    copy.copyUpTo(length);
    copy.commit();
}

}  // namespace molva::mordavex::results
