#include "mordavex/analysis_run/core/stage_sequence.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "mordavex/analysis_run/results/report.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/run_text/run_data_error.h"
#include "mordavex/solver/assembly.h"
#include "mordavex/solver/stage_loads.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molva::mordavex::run {

namespace {

// Adds the time of its scope to a total.
class Stopwatch {
public:
    explicit Stopwatch(double& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    ~Stopwatch() {
        total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    double& total_;
    std::chrono::steady_clock::time_point start_;
};

// Rows of a table composed in one job: a stage of a large model splits into a dozen jobs.
constexpr std::size_t kRowsPerJob = 512;

std::string stagePlace(int stage) { return "第" + std::to_string(stage) + "工况"; }

// A row of one of the model's tables, checked: a code that decodes outside its table is a
// data error of the run, never a read beyond the table.
[[noreturn, gnu::noinline, gnu::cold]] void outsideTable(const char* what, long long index, int stage) {
    throw RunDataError(stagePlace(stage) + what + std::to_string(index) + "超出表的范围");
}

template <class Table>
auto& row(Table& table, long long index, const char* what, int stage) {
    if (index < 0 || index >= static_cast<long long>(table.size())) outsideTable(what, index, stage);
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

// Tables handed to the composers come back once written, for a later stage: their buffers keep
// their size, so stage after stage the run neither allocates them nor touches fresh pages. A
// table comes back on whichever thread let it go last.
template <class T>
class StageSequence::Recycler : public std::enable_shared_from_this<Recycler<T>> {
public:
    Recycler() { kept_.reserve(kKept); }

    // A table as it was given back (or a new one): its contents are the caller's to replace.
    std::shared_ptr<T> take() {
        std::unique_ptr<T> table;
        {
            std::lock_guard lock(mutex_);
            if (!kept_.empty()) {
                table = std::move(kept_.back());
                kept_.pop_back();
            }
        }
        if (!table) table = std::make_unique<T>();
        return {table.release(), [back = this->shared_from_this()](T* done) { back->giveBack(done); }};
    }

private:
    // More than this wait only while the composers lag behind.
    static constexpr std::size_t kKept = 8;

    void giveBack(T* done) noexcept {
        std::unique_ptr<T> table(done);
        std::lock_guard lock(mutex_);
        if (kept_.size() < kKept) kept_.push_back(std::move(table));  // room reserved: no allocation
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<T>> kept_;
};

// A row list handed over to the composers in a table that came back from an earlier hand-over;
// the member keeps room for as many rows next time.
template <class Row>
std::shared_ptr<const std::vector<Row>> StageSequence::handOff(std::vector<Row>& rows,
                                                                Recycler<std::vector<Row>>& back) {
    std::shared_ptr<std::vector<Row>> table = back.take();
    moveRows(rows, *table);
    return table;
}

// The rows into a table that came back: the table's buffer becomes the member's, with room for
// as many rows next time.
template <class Row>
void StageSequence::moveRows(std::vector<Row>& rows, std::vector<Row>& into) {
    into.clear();
    std::swap(into, rows);
    rows.reserve(into.size());
}

void RunTables::allocate(const AnalysisModel& model) {
    totalDisplacements.assign(static_cast<std::size_t>(model.nodeCount) + 1, {});
    totalForces.allocate(model.elementCount);
    loadTypeForces.allocate(model.elementCount);
    flange.assign(static_cast<std::size_t>(std::max(model.cableCount, 0)) + 1, {});
    initialCableModuli.assign(static_cast<std::size_t>(model.cableCount) + 1, 0);
}

bool reactionForbidden(int direction, int type, double reaction) {
    if (type != 1 && type != 2) return false;
    if (reaction == 0) return false;
    const bool positive = reaction > 0;
    if (direction == 3) return type == 1 ? !positive : positive;
    return type == 1 ? positive : !positive;
}

void recoverEndForces(const AnalysisModel& model, const SkylineStore& store, EndForceTables& lt, int e) {
    const auto& ends = model.elementEnds[e];
    const double f = modulusFactor(model, e);
    const auto& t = row(model.typeStiffness, ends.type, "单元类型", model.stageNumber);
    const double k1 = f * t[10], k2 = f * t[11], k3 = f * t[3], k4 = f * t[8], k5 = f * t[9], k6 = f * t[12],
                 k7 = f * t[13], k8 = f * t[4];
    const auto u = [&](int node, int j) { return store.rhs(3 * (node - 1) + j); };
    const double d1 = u(ends.nodeI, 1), d2 = u(ends.nodeI, 2), d3 = u(ends.nodeI, 3);
    const double d4 = u(ends.nodeJ, 1), d5 = u(ends.nodeJ, 2), d6 = u(ends.nodeJ, 3);

    // End release factors by the two end connection codes: shear a, I side b, J side g,
    // I rotation r, carry-over h, J rotation z. Both ends hinged: axial force only.
    double a = 0, b = 0, g = 0, r = 0, h = 0, z = 0;
    const int codeI = model.elementDefinitions[e][5], codeJ = model.elementDefinitions[e][6];
    if (codeI == 1 && codeJ == 1) {
        a = b = g = r = h = z = 1;
    } else if (codeI == 1 && codeJ == 0) {
        a = 0.25, b = 0.5, r = 0.75;
    } else if (codeI == 0 && codeJ == 1) {
        a = 0.25, g = 0.5, z = 0.75;
    }

    const double du = d4 - d1, dv = d5 - d2;
    const double f1 = k1 * du + k2 * dv;
    const double f2 = b * (k4 * du - k5 * dv) + r * 2 * k3 * d3 + h * k3 * d6;
    const double f3 = g * (k4 * du - k5 * dv) + h * k3 * d3 + z * 2 * k3 * d6;
    const double f4 = a * (k7 * du - k6 * dv) + b * k8 * d3 + g * k8 * d6;
    const double f5 = -f4;

    lt.axial[e][1] = f1 - lt.axial[e][1];
    lt.axial[e][2] = f1 - lt.axial[e][2];
    lt.moment[e][1] = lt.moment[e][1] + f2;
    lt.moment[e][2] = -(lt.moment[e][2] + f3);
    lt.shear[e][1] = -(lt.shear[e][1] + f4);
    lt.shear[e][2] = lt.shear[e][2] + f5;
}

StageSequence::StageSequence(AnalysisModel& model, SkylineStore& store, RunTables& tables, StructureFileReader& data,
                             ResultWriter& output, results::Envelopes& envelopes, ElementTypeLog& typeLog,
                             int modulusCorrectionFlag, int coordinateCorrectionFlag)
    : model_(model),
      store_(store),
      tables_(tables),
      data_(data),
      output_(output),
      envelopes_(envelopes),
      typeLog_(typeLog),
      modulusFlag_(modulusCorrectionFlag),
      coordinateFlag_(coordinateCorrectionFlag),
      totals_(std::make_shared<Recycler<Totals>>()),
      forceTables_(std::make_shared<Recycler<ForceTable>>()),
      activeLists_(std::make_shared<Recycler<std::vector<results::ActiveElement>>>()),
      cableLists_(std::make_shared<Recycler<std::vector<results::CableModulus>>>()) {
    nodeMarks_.assign(static_cast<std::size_t>(model.nodeCount) + 1, 0);
}

bool StageSequence::run(int stage) {
    stage_ = stage;
    model_.stageNumber = stage;
    loadTypeClear_ = false;

    listActiveElements();
    {
        Stopwatch watch(solving_);
        AssembleAndFactorise(model_, store_, firstEquation_, lastEquation_);
    }
    loadTypes();
    releasePasses();
    // Every element the tensioning took out of this stage's stiffness takes part again from
    // here on: it is listed in the stage's totals and assembled in the next stage.
    RestoreTensionedElements(model_);
    stageTotals();
    cableModuli();
    if (coordinateFlag_ == 2) return false;
    {
        Stopwatch watch(solving_);
        CorrectCoordinates(model_, tables_.totalDisplacements, typeLog_);
    }
    return true;
}

template <class Row>
void StageSequence::StreamedRows<Row>::Free::operator()(Row* rows) const {
    ::operator delete(rows, std::align_val_t{64});
}

template <class Row>
Row* StageSequence::StreamedRows<Row>::prepare(std::size_t count) {
    size_ = 0;
    if (count > capacity_) {
        // The rows are whole-object images written in place: the type asks nothing of its
        // construction.
        static_assert(std::is_trivially_destructible_v<Row> && std::is_trivially_copyable_v<Row>);
        const std::size_t capacity = std::max(count, capacity_ + capacity_ / 2);
        rows_.reset(static_cast<Row*>(::operator new(capacity * sizeof(Row), std::align_val_t{64})));
        capacity_ = capacity;
    }
    return rows_.get();
}

namespace {

// An element's number, its nodes and end forces, the first 64 bytes of both an end-force table
// row and a row of totals, stored whole. The rows are read by the composers, never again here,
// and their memory last served a stage long gone, on other cores: stored past the caches, a row
// waits for no line to be fetched first. Made of its members, not of a copy, so that no wide
// store reads back narrow ones.
#if defined(__SSE2__)
void storeForcesPart(double* at, int element, int nodeI, int nodeJ, const results::EndForces& f) {
    static_assert(offsetof(results::ElementForces, forces) == 16 && offsetof(results::ElementTotal, forces) == 16 &&
                  sizeof(results::EndForces) == 48);
    _mm_stream_si128(reinterpret_cast<__m128i*>(at), _mm_setr_epi32(element, nodeI, nodeJ, 0));
    _mm_stream_pd(at + 2, _mm_setr_pd(f.axialI, f.momentI));
    _mm_stream_pd(at + 4, _mm_setr_pd(f.shearI, f.axialJ));
    _mm_stream_pd(at + 6, _mm_setr_pd(f.momentJ, f.shearJ));
}
#endif

void storeForceRow(results::ElementForces* to, int element, int nodeI, int nodeJ, const results::EndForces& f) {
#if defined(__SSE2__)
    static_assert(sizeof(results::ElementForces) == 64);
    storeForcesPart(reinterpret_cast<double*>(to), element, nodeI, nodeJ, f);
#else
    ::new (static_cast<void*>(to)) results::ElementForces{element, nodeI, nodeJ, f};
#endif
}

void storeElementRow(results::ElementTotal* to, int element, int nodeI, int nodeJ, const results::EndForces& f,
                     const results::FlangeStresses& s) {
#if defined(__SSE2__)
    static_assert(sizeof(results::ElementTotal) == 96 && offsetof(results::ElementTotal, stresses) == 64);
    auto* const at = reinterpret_cast<double*>(to);
    storeForcesPart(at, element, nodeI, nodeJ, f);
    _mm_stream_pd(at + 8, _mm_setr_pd(s.topI, s.bottomI));
    _mm_stream_pd(at + 10, _mm_setr_pd(s.topJ, s.bottomJ));
#else
    ::new (static_cast<void*>(to)) results::ElementTotal{element, nodeI, nodeJ, f, s};
#endif
}

// Rows stored past the caches are in memory before a composer is given them.
void fenceStoredRows() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace

void StageSequence::listActiveElements() {
    active_.clear();
    int low = 1000, high = 0;
    for (int e = 1; e <= model_.elementCount; ++e) {
        if (!model_.elementActive(e, stage_)) continue;
        active_.push_back({e, model_.elementCodes[e]});
        const auto& ends = model_.elementEnds[e];
        low = std::min({low, ends.nodeI, ends.nodeJ});
        high = std::max({high, ends.nodeI, ends.nodeJ});
    }
    output_.post([rows = handOff(active_, *activeLists_)](const ResultWriter::Sinks& to) {
        results::writeActiveElements(*to[ResultWriter::Displacement], *to[ResultWriter::Stress], *rows);
    });
    // No active element leaves the range empty (2998 to 0): nothing is solved, and every
    // freedom keeps only what its penalty diagonal gives.
    firstEquation_ = 3 * low - 2;
    lastEquation_ = 3 * high;
}

void StageSequence::clearLoadType() {
    if (loadTypeClear_) return;
    // The load-type forces are cleared as each recovery block takes them into the totals.
    store_.clearRightHandSide();
    loadTypeClear_ = true;
}

void StageSequence::loadTypes() {
    const StageFiles files{data_, output_.sink(ResultWriter::Report), output_.sink(ResultWriter::StageLoads)};
    for (int t = 1; t <= 7; ++t) {
        clearLoadType();
        int count = 0;
        {
            Stopwatch watch(solving_);
            auto& lt = tables_.loadTypeForces;
            switch (t) {
                case 1: count = ApplyStageLoads(files, model_, store_, lt); break;
                case 2: count = ReengageSupports(model_, store_, tables_.totalDisplacements, files.report); break;
                case 3: count = RemoveSupports(model_, store_, files.report); break;
                case 4: count = ApplyForcedDisplacements(files, model_, store_); break;
                case 5: count = TensionCables(files, model_, store_, lt, firstEquation_, lastEquation_); break;
                case 6: count = ApplyTemperature(files, model_, store_, lt); break;
                default: count = RemoveElements(model_, store_, tables_.totalForces, files.report); break;
            }
            if (count == 0) continue;
            SolveSkyline(store_, 2, firstEquation_, lastEquation_);
        }
        loadTypeClear_ = false;
        recoveryBlock(t);
    }
}

void StageSequence::recoveryBlock(int loadType) {
    auto& lt = tables_.loadTypeForces;
    auto& total = tables_.totalForces;
    const std::shared_ptr<ForceTable> table = forceTables_->take();
    results::ElementForces* const rows = table->prepare(static_cast<std::size_t>(model_.elementCount));
    std::size_t made = 0;
    {
        Stopwatch watch(solving_);
        // The solver leaves every freedom solved, those outside the stage's range with about 0
        // (their load over a penalty diagonal); what the store holds is added, nothing else.
        for (int n = 1; n <= model_.nodeCount; ++n) {
            auto& t = tables_.totalDisplacements[static_cast<std::size_t>(n)];
            const int q = 3 * (n - 1);
            t[1] += store_.rhs(q + 1);
            t[2] += store_.rhs(q + 2);
            t[3] += store_.rhs(q + 3);
        }
        for (int e = 1; e <= model_.elementCount; ++e) {
            if (model_.elementActive(e, stage_)) {
                recoverEndForces(model_, store_, lt, e);
                const auto& ends = model_.elementEnds[e];
                storeForceRow(rows + made++, e, ends.nodeI, ends.nodeJ,
                              results::EndForces{lt.axial[e][1], lt.moment[e][1], lt.shear[e][1], lt.axial[e][2],
                                                 lt.moment[e][2], lt.shear[e][2]});
            }
        }
    }
    fenceStoredRows();
    table->setSize(made);
    // In pieces composed side by side.
    std::size_t begin = 0;
    do {
        const std::size_t end = std::min(made, begin + kRowsPerJob);
        output_.post([table, begin, end](const ResultWriter::Sinks& to) {
            LineSink& report = *to[ResultWriter::Report];
            if (begin == 0) results::writeEndForceTableHeading(report);
            results::writeEndForceRows(report, table->rows().subspan(begin, end - begin));
        });
        begin = end;
    } while (begin < made);
    Stopwatch watch(solving_);
    ComputeSupportReactions(model_, store_, lt, loadType);
    // The load type's forces join the totals and leave their tables cleared for the next load
    // type, in one pass; cleared apart, the tables were read through once more.
    for (int e = 1; e <= model_.elementCount; ++e) {
        for (int end = 1; end <= 2; ++end) {
            total.axial[e][end] += std::exchange(lt.axial[e][end], 0.0);
            total.moment[e][end] += std::exchange(lt.moment[e][end], 0.0);
            total.shear[e][end] += std::exchange(lt.shear[e][end], 0.0);
        }
    }
}

void StageSequence::releasePasses() {
    for (;;) {
        clearLoadType();
        int released = 0;
        for (int s = 1; s <= model_.supportCount; ++s) {
            const auto& span = model_.supportStages[s];
            if (!(span[1] <= stage_ && stage_ < span[2])) continue;
            const auto& place = model_.supportPlaces[s];
            double& reaction = model_.supportReactions[s];
            if (!reactionForbidden(place.direction, place.type, reaction)) continue;
            if (place.node < 1 || place.node > model_.nodeCount || place.direction < 1 || place.direction > 3)
                throw RunDataError(stagePlace(stage_) + "支座" + std::to_string(s) + "的位置超出节点表");
            model_.supportStages[s][3] = stage_;
            results::writeReleaseLine(output_.sink(ResultWriter::Report), model_.supportCodes[s], reaction);
            store_.rhs(3 * place.node - 3 + place.direction) = place.direction == 2 ? reaction : -reaction;
            reaction = 0;
            model_.releaseDisplacements[static_cast<std::size_t>(place.node)][place.direction] =
                tables_.totalDisplacements[static_cast<std::size_t>(place.node)][place.direction];
            ++released;
        }
        if (released == 0) return;
        loadTypeClear_ = false;
        releases_ += released;
        {
            Stopwatch watch(solving_);
            AssembleAndFactorise(model_, store_, firstEquation_, lastEquation_);
            SolveSkyline(store_, 2, firstEquation_, lastEquation_);
        }
        recoveryBlock(7);
    }
}

void StageSequence::stageTotals() {
    std::fill(nodeMarks_.begin(), nodeMarks_.end(), 0);
    std::shared_ptr<Totals> totals = totals_->take();
    // Room for the whole model at once: grown as the structure is built up, stage by stage, the
    // printed rows moved and took fresh pages again and again.
    if (auto& printed = totals->printed; printed.forces.capacity() < static_cast<std::size_t>(model_.elementCount)) {
        printed.forces.reserve(static_cast<std::size_t>(model_.elementCount));
        printed.stresses.reserve(static_cast<std::size_t>(model_.elementCount));
    }
    std::size_t active = 0;
    for (int e = 1; e <= model_.elementCount; ++e) active += model_.elementActive(e, stage_) ? 1 : 0;
    results::ElementTotal* const elementRows = totals->elements.prepare(active);
    std::size_t made = 0;
    const auto& total = tables_.totalForces;
    // In element order: a failure names the first element that fails, after the stresses of
    // the elements before it.
    for (int e = 1; e <= model_.elementCount; ++e) {
        if (!model_.elementActive(e, stage_)) continue;
        const auto& ends = model_.elementEnds[e];
        nodeMarks_[static_cast<std::size_t>(ends.nodeI)] = 1;
        nodeMarks_[static_cast<std::size_t>(ends.nodeJ)] = 1;
        const int section = row(model_.typeOrigins, ends.type, "单元类型", stage_).section;
        const auto& sec = row(model_.sections, section, "截面", stage_);
        const results::EndForces forces{total.axial[e][1], total.moment[e][1], total.shear[e][1],
                                        total.axial[e][2], total.moment[e][2], total.shear[e][2]};
        const results::FlangeStresses stresses = results::flangeStresses(forces, sec[1], sec[3], sec[4], e, stage_);
        if (e <= model_.cableCount) tables_.flange[static_cast<std::size_t>(e)] = stresses;
        storeElementRow(elementRows + made++, e, ends.nodeI, ends.nodeJ, forces, stresses);
    }
    fenceStoredRows();
    totals->elements.setSize(made);
    nodeRows_.clear();
    for (int n = 1; n <= model_.nodeCount; ++n) {
        if (!nodeMarks_[static_cast<std::size_t>(n)]) continue;
        const auto& t = tables_.totalDisplacements[static_cast<std::size_t>(n)];
        nodeRows_.push_back({n, t[1], t[2], t[3]});
    }
    supportRows_.clear();
    for (int s = 1; s <= model_.supportCount; ++s) {
        const auto& span = model_.supportStages[s];
        if (span[1] <= stage_ && stage_ < span[2])
            supportRows_.push_back({s, model_.supportCodes[s], model_.supportReactions[s]});
    }
    // In pieces composed side by side; the envelope phase takes the stage table's rows as
    // printed, in stage order, once every piece is written. The printed rows are sized here and
    // each filled whole by its piece.
    moveRows(nodeRows_, totals->nodes);
    moveRows(supportRows_, totals->supports);
    const results::StageTotals rows{totals->nodes, totals->elements.rows(), totals->supports};
    results::sizePrinted(totals->printed, rows);
    using results::TotalsSection;
    const std::pair<TotalsSection, std::size_t> sections[] = {{TotalsSection::Nodes, rows.nodes.size()},
                                                              {TotalsSection::Forces, rows.elements.size()},
                                                              {TotalsSection::Stresses, rows.elements.size()},
                                                              {TotalsSection::Supports, rows.supports.size()}};
    for (const auto& [section, count] : sections) {
        std::size_t begin = 0;
        do {
            const std::size_t end = std::min(count, begin + kRowsPerJob);
            const bool last = section == TotalsSection::Supports && end == count;
            ResultWriter::After after;
            if (last)
                after = [&envelopes = envelopes_, totals, stage = stage_] {
                    envelopes.takeStage(stage, totals->printed);
                };
            output_.post(
                [totals, rows, section, begin, end](const ResultWriter::Sinks& to) {
                    results::writeStageTotalsRows({*to[ResultWriter::Report], *to[ResultWriter::Displacement],
                                                   *to[ResultWriter::Stress], *to[ResultWriter::StageTable]},
                                                  rows, section, begin, end, &totals->printed);
                },
                std::move(after));
            begin = end;
        } while (begin < count);
    }
}

void StageSequence::cableModuli() {
    if (modulusFlag_ != 2) {
        for (int i = 1; i <= model_.cableCount; ++i) {
            auto& modulus = row(model_.materials, i, "材料", stage_)[1];
            double& e0 = tables_.initialCableModuli[static_cast<std::size_t>(i)];
            if (stage_ == 1) e0 = modulus;
            if (!model_.elementActive(i, stage_)) continue;
            const int group = row(model_.typeOrigins, model_.elementEnds[i].type, "单元类型", stage_).group;
            const auto& geometry = row(model_.geometry, group, "单元几何", stage_);
            const double length = geometry[2];
            const double cosine = std::abs(geometry[3]);
            const double stress = results::cableStress(tables_.flange[static_cast<std::size_t>(i)]);
            modulus = results::equivalentCableModulus(e0, length, cosine, stress, i, stage_);
        }
    }
    cableRows_.clear();
    for (int i = 1; i <= model_.cableCount; ++i)
        if (model_.elementActive(i, stage_)) cableRows_.push_back({i, model_.materials[static_cast<std::size_t>(i)][1]});
    output_.post([rows = handOff(cableRows_, *cableLists_)](const ResultWriter::Sinks& to) {
        results::writeCableModulusTable(*to[ResultWriter::Report], *rows);
    });
}

}  // namespace molva::mordavex::run
