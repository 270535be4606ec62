#include "mordavex/solver/skyline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mordavex/run_text/run_data_error.h"
#include "mordavex/run_text/vector_paths.h"
#include "mordavex/solver/node_order.h"
#include "platform/text/numbers.h"

namespace molva::mordavex {

namespace {

// The diagonal addresses of a layout whose rows take the nodes at the places `place` gives
// (place[n] = p: node n's equations are rows 3(p - 1) + 1..3), and the widest reach of a node
// back to its earliest neighbour, in nodes.
std::vector<long long> profileAddresses(const AnalysisModel& model, const std::vector<int>& place, long long& widest) {
    const int nodes = model.nodeCount;
    std::vector<int> lowest(static_cast<std::size_t>(nodes) + 1);
    for (int n = 1; n <= nodes; ++n) lowest[place[n]] = place[n];
    for (int e = 1; e <= model.elementCount; ++e) {
        const auto& ends = model.elementEnds[e];
        const int pair[2] = {place[ends.nodeI], place[ends.nodeJ]};
        for (int a : pair)
            for (int b : pair)
                if (b < lowest[a]) lowest[a] = b;
    }
    std::vector<long long> diag(3 * static_cast<std::size_t>(nodes) + 1, 0);
    widest = 0;
    for (int p = 1; p <= nodes; ++p) {
        for (int j = 1; j <= 3; ++j) {
            const int k = 3 * (p - 1) + j;
            diag[k] = k == 1 ? 1 : diag[k - 1] + 3LL * (p - lowest[p]) + j;
        }
        widest = std::max<long long>(widest, p - lowest[p]);
    }
    return diag;
}

std::vector<int> identity(int nodes) {
    std::vector<int> place(static_cast<std::size_t>(nodes) + 1);
    for (int n = 0; n <= nodes; ++n) place[static_cast<std::size_t>(n)] = n;
    return place;
}

}  // namespace

long long BuildSkylineAddresses(AnalysisModel& model) {
    const int nodes = model.nodeCount;
    long long widest = 0;
    model.diagonalAddresses = profileAddresses(model, identity(nodes), widest);
    model.halfBandwidth = widest * 3 + 3;
    const long long length = nodes > 0 ? model.diagonalAddresses[3 * static_cast<std::size_t>(nodes)] : 0;
    if (length + 3LL * nodes > AnalysisModel::kStoreCapacity)
        throw RunDataError("刚度矩阵存储超过" + std::to_string(AnalysisModel::kStoreCapacity));
    return length;
}

SkylineStore::SkylineStore(const AnalysisModel& model) : SkylineStore(model, identity(model.nodeCount)) {}

SkylineStore SkylineStore::forRun(const AnalysisModel& model) {
    const int nodes = model.nodeCount;
    const NodeGraph graph = nodeGraphOf(model);
    const long long user = nodes > 0 ? model.diagonalAddresses[3 * static_cast<std::size_t>(nodes)] : 0;
    if (user < kReorderFrom) return SkylineStore(model);
    const std::vector<int> order = profileReducingOrder(model, graph);
    std::vector<int> numbering(static_cast<std::size_t>(nodes) + 1);
    for (int n = 0; n <= nodes; ++n) numbering[static_cast<std::size_t>(n)] = n;
    if (factorisationCost(graph, order) > kReorderBelow * factorisationCost(graph, numbering)) return SkylineStore(model);
    std::vector<int> place(static_cast<std::size_t>(nodes) + 1, 0);
    for (int p = 1; p <= nodes; ++p) place[static_cast<std::size_t>(order[static_cast<std::size_t>(p)])] = p;
    return SkylineStore(model, place);
}

SkylineStore::SkylineStore(const AnalysisModel& model, const std::vector<int>& place)
    : equations_(model.equationCount()), halfBandwidth_(model.halfBandwidth) {
    const int nodes = model.nodeCount;
    long long widest = 0;
    diag_ = profileAddresses(model, place, widest);
    diag_.resize(static_cast<std::size_t>(equations_) + 1, 0);
    row_.assign(static_cast<std::size_t>(equations_) + 1, 0);
    equation_.assign(static_cast<std::size_t>(equations_) + 1, 0);
    for (int n = 1; n <= nodes; ++n)
        for (int j = 1; j <= 3; ++j) {
            const int k = 3 * (n - 1) + j;
            const int r = 3 * (place[static_cast<std::size_t>(n)] - 1) + j;
            row_[static_cast<std::size_t>(k)] = r;
            equation_[static_cast<std::size_t>(r)] = k;
            reordered_ = reordered_ || r != k;
        }
    length_ = equations_ > 0 ? diag_[equations_] : 0;
    values_.assign(static_cast<std::size_t>(length_ + equations_) + 1, 0.0);
    first_.assign(static_cast<std::size_t>(equations_) + 1, 1);
    for (int k = 2; k <= equations_; ++k) first_[k] = static_cast<int>(k - (diag_[k] - diag_[k - 1]) + 1);
    offset_.assign(static_cast<std::size_t>(equations_) + 1, 0);
    for (int k = 1; k <= equations_; ++k) offset_[k] = diag_[k] - k;
    columnStart_.assign(static_cast<std::size_t>(equations_) + 2, 0);
    for (int i = 1; i <= equations_; ++i)
        for (int c = first_[i]; c < i; ++c) ++columnStart_[c + 1];
    for (int c = 1; c <= equations_; ++c) columnStart_[c + 1] += columnStart_[c];
    columnRows_.assign(static_cast<std::size_t>(columnStart_[equations_ + 1]), 0);
    {
        std::vector<long long> fill(columnStart_.begin(), columnStart_.end());
        for (int i = 1; i <= equations_; ++i)
            for (int c = first_[i]; c < i; ++c) columnRows_[fill[c]++] = i;
    }
    quotient_.assign(static_cast<std::size_t>(kBlock) * (equations_ + 1), 0.0);
    pivots_.assign(static_cast<std::size_t>(equations_) + 2, 0.0);
    floating_.assign(static_cast<std::size_t>(equations_) + 1, 0);
}

void SkylineStore::clearProfile() {
    std::fill(values_.begin() + 1, values_.begin() + 1 + length_, 0.0);
    std::fill(floating_.begin(), floating_.end(), 0);
    holds_ = false;
}

void SkylineStore::clearProfileFrom(int from) {
    if (from <= 1) {
        clearProfile();
        return;
    }
    std::fill(values_.begin() + 1 + diag_[from - 1], values_.begin() + 1 + length_, 0.0);
    for (int k = 1; k <= equations_; ++k)
        if (row_[k] >= from) floating_[k] = 0;
    holds_ = false;
}

void SkylineStore::clearRightHandSide() {
    std::fill(values_.begin() + 1 + length_, values_.end(), 0.0);
}

std::size_t SkylineStore::memoryBytes() const {
    return values_.capacity() * sizeof(double) + (row_.capacity() + equation_.capacity()) * sizeof(int) +
           heldInputs_.capacity() * sizeof(double) + diag_.capacity() * sizeof(long long) +
           first_.capacity() * sizeof(int) + offset_.capacity() * sizeof(long long) +
           columnStart_.capacity() * sizeof(long long) + columnRows_.capacity() * sizeof(int) +
           (quotient_.capacity() + pivots_.capacity()) * sizeof(double) + floating_.capacity();
}

namespace {

std::string equationPlace(int k) {
    const int node = (k - 1) / 3 + 1;
    const int freedom = (k - 1) % 3 + 1;
    return "方程" + std::to_string(k) + "（节点" + std::to_string(node) + "，自由度" + std::to_string(freedom) + "）";
}

// The number text refuses infinities and NaN; an overflowing elimination must still end in
// the run's data error.
std::string pivotText(double pivot) {
    return std::isfinite(pivot) ? molva::text::plainNumberText(pivot) : std::string("非有限数");
}

}  // namespace

namespace {

// Two lanes of doubles and what the factorisation does with them: every operation is one IEEE
// operation per lane, so the SSE2 pairs and the scalar pairs give the same bits.
struct ScalarLanes {
    struct Pair {
        double lo, hi;
    };
    struct Firsts {
        int lo, hi;
    };
    static Firsts firsts(int lo, int hi) { return {lo, hi}; }
    static Pair broadcast(double x) { return {x, x}; }
    static Pair gather(const double* lo, const double* hi) { return {*lo, *hi}; }
    static Pair load(const double* at) { return {at[0], at[1]}; }
    static void store(double* at, Pair p) {
        at[0] = p.lo;
        at[1] = p.hi;
    }
    static Pair minusProduct(Pair acc, Pair q, Pair x) { return {acc.lo - q.lo * x.lo, acc.hi - q.hi * x.hi}; }
    // The product taken as +0 in a lane whose row begins right of k.
    static Pair minusProductFrom(Pair acc, Pair q, Pair x, Firsts f, int k) {
        const double lo = q.lo * x.lo, hi = q.hi * x.hi;
        return {acc.lo - (f.lo > k ? 0.0 : lo), acc.hi - (f.hi > k ? 0.0 : hi)};
    }
    static Pair divide(Pair a, Pair d) { return {a.lo / d.lo, a.hi / d.hi}; }
};

#if defined(__SSE2__)
struct Sse2Lanes {
    using Pair = __m128d;
    using Firsts = __m128i;  // each first column twice, 32 bits a copy
    static Firsts firsts(int lo, int hi) { return _mm_set_epi32(hi, hi, lo, lo); }
    static Pair broadcast(double x) { return _mm_set1_pd(x); }
    static Pair gather(const double* lo, const double* hi) { return _mm_loadh_pd(_mm_load_sd(lo), hi); }
    static Pair load(const double* at) { return _mm_load_pd(at); }
    static void store(double* at, Pair p) { _mm_store_pd(at, p); }
    static Pair minusProduct(Pair acc, Pair q, Pair x) { return _mm_sub_pd(acc, _mm_mul_pd(q, x)); }
    static Pair minusProductFrom(Pair acc, Pair q, Pair x, Firsts f, int k) {
        // All ones in the lanes whose rows begin right of k.
        const __m128d before = _mm_castsi128_pd(_mm_cmpgt_epi32(f, _mm_set1_epi32(k)));
        return _mm_sub_pd(acc, _mm_andnot_pd(before, _mm_mul_pd(q, x)));
    }
    static Pair divide(Pair a, Pair d) { return _mm_div_pd(a, d); }
};
#endif

// The factorisation works on a block of R rows at a time, R lanes side by side (R / 2 pairs of
// lanes, SSE2 registers where the processor has them), and on C columns of the block's rows per
// pass. Entry (b, i) is S(b, i) less, for k
// rising from max(F(b), F(i)) to i - 1, the quotient S(b, k) / S(k, k) times S(i, k), each
// product rounded and subtracted in turn: the chain of every entry is the one a row after the
// other computes, and the R x C chains of a pass are independent, so they run interleaved and
// keep the floating-point units busy instead of waiting on one subtraction after another.
//
// The block's quotients go to a table Q, column-major (Q[k][r] = S(b0 + r, k) / S(k, k)),
// indexed from the block's lowest first column, so what a block touches stays small and in
// cache. Where some lane's chain has not begun (k < F(b0 + r)), its terms are masked to +0
// after the product, which leaves every value as it was (-0 and NaN included, and whatever Q
// holds there); from where every chain of the pass has begun, its columns run unmasked. A lane
// that does not take a column computes values nothing keeps.
template <int R, class Lanes>
class RowBlock {
public:
    RowBlock(double* s, const long long* offset, const int* firstColumn, const int* equationOf, double* q)
        : s_(s), offset_(offset), firstColumn_(firstColumn), equationOf_(equationOf), q_(q) {}

    // Rows b0 .. b0 + rows - 1 (1 <= rows <= R), the rows above already factorised.
    template <int C>
    void factorise(int b0, int rows);

private:
    static constexpr int kPairs = R / 2;
    static_assert(R % 2 == 0, "lane pairs");

    std::ptrdiff_t at(int k) const { return static_cast<std::ptrdiff_t>(k - lowest_) * R; }
    // Lane r takes column i: the column lies in its row, left of or at the diagonal.
    bool takes(int r, int i) const { return r < rows_ && fb_[r] <= i && i <= b0_ + r; }
    [[noreturn]] void mechanism(int row, double pivot) const {
        throw RunDataError(equationPlace(equationOf_[row]) + "主元为" + pivotText(pivot) + "，结构为机构或约束不足");
    }
    template <int C>
    void pass(int i0);

    double* const s_;                // the profile: row(r)[c] = s_[offset_[r] + c]
    const long long* const offset_;
    const int* const firstColumn_;
    const int* const equationOf_;    // for messages
    double* const q_;                // Q
    int b0_ = 0, rows_ = 0, lowest_ = 0;
    int fb_[R] = {};           // first columns of the rows (b0 + rows for lanes beyond the rows)
    double* rb_[R] = {};       // the rows as arrays indexed by column (lanes beyond: the last row)
    double assembled_[R] = {};
    typename Lanes::Firsts firstPair_[kPairs];  // fb_ of a lane pair
    int sortedFirst_[R] = {};  // fb_, rising
    int reached_ = 0;          // rows whose first column the passes so far reached
    double scrap_[R] = {};
};

template <int R, class Lanes>
template <int C>
void RowBlock<R, Lanes>::factorise(int b0, int rows) {
    const int end = b0 + rows;
    b0_ = b0;
    rows_ = rows;
    lowest_ = b0;
    for (int r = 0; r < R; ++r) {
        fb_[r] = r < rows ? firstColumn_[b0 + r] : end;
        rb_[r] = s_ + offset_[b0 + std::min(r, rows - 1)];
        sortedFirst_[r] = fb_[r];
        lowest_ = std::min(lowest_, fb_[r]);
        if (r < rows) assembled_[r] = rb_[r][b0 + r];
    }
    for (int j = 0; j < kPairs; ++j)
        firstPair_[j] = Lanes::firsts(fb_[2 * j], fb_[2 * j + 1]);
    std::sort(sortedFirst_, sortedFirst_ + R);
    reached_ = 0;
    // A pass lies wholly left of the block or wholly in its triangle.
    int i = lowest_;
    for (; i + C <= b0; i += C) pass<C>(i);
    for (; i < b0; ++i) pass<1>(i);
    for (; i + C <= end; i += C) pass<C>(i);
    for (; i < end; ++i) pass<1>(i);
}

// Columns i0 .. i0 + C - 1; the multipliers S(i, k) come from the rows of the profile (the
// block's own rows hold each column once it is done).
template <int R, class Lanes>
template <int C>
void RowBlock<R, Lanes>::pass(int i0) {
    constexpr int P = kPairs;
    const bool triangle = i0 >= b0_;
    const double* xRow[C];  // row i0 + c
    int from[C];            // where column c's first chain begins
    int full = lowest_;     // from here every chain of the pass has begun
    int joint = lowest_;    // from here every column of the pass has a chain running
    typename Lanes::Pair acc[C][P];
    if (!triangle) {
        // Left of the block every row whose first column is reached takes the column.
        while (reached_ < rows_ && sortedFirst_[reached_] <= i0 + C - 1) ++reached_;
        full = sortedFirst_[reached_ - 1];
    }
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c) {
        const int i = i0 + c;
        const int fi = firstColumn_[i];
        if (triangle) {
            int earliest = i, latest = fi;
#pragma GCC unroll 8
            for (int r = 0; r < R; ++r) {
                const bool t = takes(r, i);
                earliest = std::min(earliest, t ? fb_[r] : i);
                latest = std::max(latest, t ? fb_[r] : fi);
            }
            from[c] = std::max(earliest, fi);
            full = std::max(full, latest);
        } else {
            from[c] = std::max(lowest_, fi);
            full = std::max(full, fi);
        }
        joint = std::max(joint, from[c]);
#pragma GCC unroll 8
        for (int j = 0; j < P; ++j) acc[c][j] = Lanes::gather(rb_[2 * j] + i, rb_[2 * j + 1] + i);
        xRow[c] = s_ + offset_[i];
    }
    auto maskedTerm = [&](int c, int k) {
        const auto xv = Lanes::broadcast(xRow[c][k]);
        const double* const qk = q_ + at(k);
#pragma GCC unroll 8
        for (int j = 0; j < P; ++j)
            acc[c][j] = Lanes::minusProductFrom(acc[c][j], Lanes::load(qk + 2 * j), xv, firstPair_[j], k);
    };
    // Chains that begin before `full`, masked: each column alone until every column has begun.
    const int masked = std::min(full, i0);
    const int together = std::min(joint, masked);
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c)
        for (int k = from[c]; k < together; ++k) maskedTerm(c, k);
    for (int k = together; k < masked; ++k) {
#pragma GCC unroll 8
        for (int c = 0; c < C; ++c) maskedTerm(c, k);
    }
    // Every chain running: the columns together, unmasked.
    {
        const double* qk = q_ + at(full);
        for (int k = full; k < i0; ++k, qk += R) {
            typename Lanes::Pair qv[P];
#pragma GCC unroll 8
            for (int j = 0; j < P; ++j) qv[j] = Lanes::load(qk + 2 * j);
#pragma GCC unroll 8
            for (int c = 0; c < C; ++c) {
                const auto xv = Lanes::broadcast(xRow[c][k]);
#pragma GCC unroll 8
                for (int j = 0; j < P; ++j) acc[c][j] = Lanes::minusProduct(acc[c][j], qv[j], xv);
            }
        }
    }
    // The corner: column c takes the terms of the pass's columns before it, then gives its quotients.
    for (int c = 0; c < C; ++c) {
        const int i = i0 + c;
        for (int k = std::max(i0, firstColumn_[i]); k < i; ++k) maskedTerm(c, k);
        alignas(16) double v[R];
#pragma GCC unroll 8
        for (int j = 0; j < P; ++j) Lanes::store(v + 2 * j, acc[c][j]);
        double pivot;
        int below = 0;  // lanes from here on take the quotient
        if (triangle) {
            // Row i is complete: its pivot divides the rows below.
            const int t = i - b0_;
            pivot = v[t];
            if (!std::isfinite(pivot) || !(pivot > 1e-12 * std::fabs(assembled_[t]))) mechanism(i, pivot);
            below = t;
        } else {
            pivot = xRow[c][i];
        }
        const auto divisor = Lanes::broadcast(pivot);
        double* const qi = q_ + at(i);
#pragma GCC unroll 8
        for (int j = 0; j < P; ++j)
            if (2 * j + 1 > below) Lanes::store(qi + 2 * j, Lanes::divide(acc[c][j], divisor));
        // The lanes that take the column keep their entries; the others write into scrap.
#pragma GCC unroll 8
        for (int r = 0; r < R; ++r) {
            const bool keep = triangle ? (r >= below && takes(r, i)) : fb_[r] <= i;
            *(keep ? rb_[r] + i : scrap_ + r) = v[r];
        }
    }
}

}  // namespace

void SkylineStore::factorise(SkylineStore& store, int first, int last) {
    auto run = [&](auto lanes) {
        RowBlock<kBlock, decltype(lanes)> block(store.values_.data(), store.offset_.data(), store.first_.data(),
                                                store.equation_.data(), store.quotient_.data());
        for (int b0 = first; b0 <= last; b0 += kBlock)
            block.template factorise<kColumns>(b0, std::min(kBlock, last - b0 + 1));
    };
#if defined(__SSE2__)
    if (!scalarPathsForced()) return run(Sse2Lanes{});
#endif
    run(ScalarLanes{});
}

namespace {

// Forward reduction: R(b) less (S(b, i) / S(i, i)) R(i) for i rising from F(b) to b - 1, a row
// after the other. The quotients of a row's contiguous entries are taken two at a time against
// the pivots gathered into `pivots` (pivots[i] = S(i, i)): no lane waits for a row to begin, so
// the divisions, which bound this loop, are all of them needed. The chain of one row's
// subtractions overlaps the next row's divisions.
// Dividing here again costs less than keeping the factorisation's quotients: that store stream
// slows every factorisation more than the divisions slow the reductions that follow it.
void ReduceRightHandSide(const double* s, const long long* offset, const int* firstColumn, double* r, int first,
                         int last, double* pivots) {
    // A row of the range may reach back before the range.
    for (int i = 1; i <= last; ++i) pivots[i] = s[offset[i] + i];
#if defined(__SSE2__)
    const bool pairs = !scalarPathsForced();
#endif
    for (int b = first; b <= last; ++b) {
        const double* const rb = s + offset[b];  // rb[i] = S(b, i)
        double v = r[b];
        int i = firstColumn[b];
#if defined(__SSE2__)
        if (pairs) {
            for (; i + 1 < b; i += 2) {
                const __m128d t =
                    _mm_mul_pd(_mm_div_pd(_mm_loadu_pd(rb + i), _mm_loadu_pd(pivots + i)), _mm_loadu_pd(r + i));
                v -= _mm_cvtsd_f64(t);
                v -= _mm_cvtsd_f64(_mm_unpackhi_pd(t, t));
            }
        }
#endif
        for (; i < b; ++i) v -= (rb[i] / pivots[i]) * r[i];
        r[b] = v;
    }
}

}  // namespace

void SkylineStore::solvedRows(int& first, int& last, int& top, int& bottom) const {
    if (first < 1) first = 1;
    if (last > equations_) last = equations_;
    top = first;
    bottom = last;
    if (!reordered_ || first > last) return;
    // Every factorisation and solve of a stage asks for the same range: the scan is made once.
    if (first != rangeFirst_ || last != rangeLast_) {
        rangeTop_ = equations_ + 1;
        rangeBottom_ = 0;
        for (int k = first; k <= last; ++k) {
            rangeTop_ = std::min(rangeTop_, row_[k]);
            rangeBottom_ = std::max(rangeBottom_, row_[k]);
        }
        rangeFirst_ = first;
        rangeLast_ = last;
    }
    top = rangeTop_;
    bottom = rangeBottom_;
}

int SkylineStore::refactorisedFrom(int changed, int first, int last) const {
    if (!holdsFactorisation(first, last)) return 0;
    int top = 0, bottom = 0;
    solvedRows(first, last, top, bottom);
    if (top > bottom || changed <= top) return 0;
    // Each row's entries are made by the same chain of operations whatever block of rows it
    // is factorised in.
    return std::min(changed, bottom + 1);
}

void RefactoriseSkyline(SkylineStore& store, int first, int last, int from) {
    int top = 0, bottom = 0;
    store.solvedRows(first, last, top, bottom);
    store.holds_ = false;
    const auto start = std::chrono::steady_clock::now();
    if (from <= bottom) SkylineStore::factorise(store, std::max(from, top), bottom);
    store.count_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++store.count_.factorised;
    if (from > top) ++store.count_.partly;
}

void SolveSkyline(SkylineStore& store, int mode, int first, int last) {
    const int equations = store.equations_;
    double* const s = store.values_.data();
    const long long* const offset = store.offset_.data();
    const int* const rowOf = store.row_.data();
    // Row r as an array indexed by column: row(r)[c] = S(r, c).
    auto row = [&](int r) { return s + offset[r]; };
    int top = 0, bottom = 0;
    store.solvedRows(first, last, top, bottom);

    if (mode != 2) {
        store.holds_ = false;
        if (top <= bottom) {
            const auto start = std::chrono::steady_clock::now();
            SkylineStore::factorise(store, top, bottom);
            store.count_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++store.count_.factorised;
        }
    }
    if (mode == 1) return;

    double* const r = s + store.length_;  // r[p] = R of row p
    for (int k = 1; k <= equations; ++k)
        if (store.floating_[k] && r[rowOf[k]] != 0)
            throw RunDataError(equationPlace(k) + "无刚度却受荷载，结构为机构");
    // Rows before the first load hold +0 and keep it: each of their terms takes +0 or -0 from +0,
    // which leaves +0. A load at one place of a structure reduces only from its first row on.
    int loaded = top;
    while (loaded <= bottom && std::bit_cast<std::uint64_t>(r[loaded]) == 0) ++loaded;
    ReduceRightHandSide(s, offset, store.first_.data(), r, loaded, bottom, store.pivots_.data());
    // Back-substitution: R(b) less R(i) S(i, b) for the rows i > b up to the last (and within the
    // half-bandwidth, which every row reaching b is) whose profile holds column b, i rising.
    const long long* const columnStart = store.columnStart_.data();
    const int* const columnRows = store.columnRows_.data();
    for (int b = bottom; b >= top; --b) {
        const int* i = columnRows + columnStart[b];
        const int* end = columnRows + columnStart[b + 1];
        while (end > i && end[-1] > bottom) --end;
        const double* const atColumn = s + b;  // atColumn[offset[i]] = S(i, b)
        double v = r[b];
        for (; i < end; ++i) v -= r[*i] * atColumn[offset[*i]];
        r[b] = v / row(b)[b];
    }
    // Freedoms outside the range carry only their penalty diagonal.
    for (int p = 1; p <= equations; ++p)
        if (p < top || p > bottom) r[p] = r[p] / row(p)[p];
    for (int k = 1; k <= equations; ++k)
        if (!std::isfinite(r[rowOf[k]])) throw RunDataError(equationPlace(k) + "解不是有限数");
}

}  // namespace molva::mordavex
