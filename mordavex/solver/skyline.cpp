#include "mordavex/solver/skyline.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <string>

#include "mordavex/solver/node_order.h"
#include "mordavex/solver/run_data_error.h"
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
    quotients_.assign(static_cast<std::size_t>(length_) + 1, 0.0);
    floating_.assign(static_cast<std::size_t>(equations_) + 1, 0);
}

void SkylineStore::clearProfile() {
    std::fill(values_.begin() + 1, values_.begin() + 1 + length_, 0.0);
    std::fill(floating_.begin(), floating_.end(), 0);
    holds_ = false;
    quotientsOf_ = {0, -1};
}

void SkylineStore::clearRightHandSide() {
    std::fill(values_.begin() + 1 + length_, values_.end(), 0.0);
}

std::size_t SkylineStore::memoryBytes() const {
    return values_.capacity() * sizeof(double) + (row_.capacity() + equation_.capacity()) * sizeof(int) +
           heldInputs_.capacity() * sizeof(double) + diag_.capacity() * sizeof(long long) +
           first_.capacity() * sizeof(int) + offset_.capacity() * sizeof(long long) +
           columnStart_.capacity() * sizeof(long long) + columnRows_.capacity() * sizeof(int) +
           (quotient_.capacity() + quotients_.capacity()) * sizeof(double) + floating_.capacity();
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

// Rows are reduced kBlock at a time: entry (b, i) is S(b, i) minus, for k rising from
// max(F(b), F(i)) to i - 1, the quotient S(b, k) / S(k, k) times S(i, k), each product rounded
// and subtracted in turn, exactly as one row after the other would do it. The chains of the
// block's rows do not depend on each other, so they run side by side in SSE2 lanes, column by
// column, the block's own triangle included: column i of the triangle ends in the pivot of row
// i, which gives the quotients the rows below use from column i + 1 on. A lane whose chain has
// not started subtracts its product masked to +0, which leaves every value (-0 and NaN
// included) as it was.
void SkylineStore::factorise(SkylineStore& store, int first, int last) {
    constexpr int kBlock = SkylineStore::kBlock;
    constexpr int kPairs = kBlock / 2;
    static_assert(kBlock % 2 == 0, "SSE2 lane pairs");
    double* const s = store.values_.data();
    const int* const firstColumn = store.first_.data();
    const long long* const offset = store.offset_.data();
    // Quotients of the block's rows, column-major: q[k * kBlock + r] = S(b0 + r, k) / S(k, k)
    // for the columns k row b0 + r reaches (+0 or unused elsewhere).
    double* const q = store.quotient_.data();
    double* const kept = store.quotients_.data();
    auto row = [&](int r) { return s + offset[r]; };
    constexpr std::uint64_t kAll = ~std::uint64_t{0};

    for (int b0 = first; b0 <= last; b0 += kBlock) {
        const int rows = std::min(kBlock, last - b0 + 1);
        const int end = b0 + rows;
        double* rb[kBlock];
        int fb[kBlock];
        double assembled[kBlock];
        int order[kBlock];  // the block's rows by first column, rising
        int lowest = b0;
        for (int r = 0; r < rows; ++r) {
            rb[r] = row(b0 + r);
            fb[r] = firstColumn[b0 + r];
            assembled[r] = rb[r][b0 + r];
            lowest = std::min(lowest, fb[r]);
            int at = r;
            for (; at > 0 && fb[order[at - 1]] > fb[r]; --at) order[at] = order[at - 1];
            order[at] = r;
        }
        for (int r = rows; r < kBlock; ++r) fb[r] = end;  // rows the block does not have

        int reaching = 0;  // order[0 .. reaching - 1] reach column i
        for (int i = lowest; i < end; ++i) {
            while (reaching < rows && fb[order[reaching]] <= i) ++reaching;
            const double* const ri = row(i);
            const int fi = firstColumn[i];
            const int top = i < b0 ? 0 : i - b0;  // rows above hold no column i
            // Lanes taking column i, in order of the column their chain starts at.
            int lane[kBlock], start[kBlock], count = 0;
            alignas(16) double v[kBlock] = {};
            alignas(16) std::uint64_t active[kBlock] = {};
            for (int j = 0; j < reaching; ++j) {
                const int r = order[j];
                if (r < top) continue;
                lane[count] = r;
                start[count++] = std::max(fb[r], fi);
                v[r] = rb[r][i];
            }
            __m128d acc[kPairs];
#pragma GCC unroll 16
            for (int p = 0; p < kPairs; ++p) acc[p] = _mm_load_pd(v + 2 * p);
            const double* const mask = reinterpret_cast<const double*>(active);
            for (int next = 0, k = 0; next < count;) {
                k = start[next];
                while (next < count && start[next] <= k) active[lane[next++]] = kAll;
                if (next < count) {
                    for (const int stop = std::min(start[next], i); k < stop; ++k) {
                        const __m128d x = _mm_set1_pd(ri[k]);
                        const double* const qk = q + static_cast<std::size_t>(k) * kBlock;
#pragma GCC unroll 16
                        for (int p = 0; p < kPairs; ++p)
                            acc[p] = _mm_sub_pd(acc[p], _mm_and_pd(_mm_mul_pd(_mm_load_pd(qk + 2 * p), x),
                                                                   _mm_load_pd(mask + 2 * p)));
                    }
                } else {
                    // Every taking lane runs; the others hold values nothing stores.
                    for (; k < i; ++k) {
                        const __m128d x = _mm_set1_pd(ri[k]);
                        const double* const qk = q + static_cast<std::size_t>(k) * kBlock;
#pragma GCC unroll 16
                        for (int p = 0; p < kPairs; ++p) acc[p] = _mm_sub_pd(acc[p], _mm_mul_pd(_mm_load_pd(qk + 2 * p), x));
                    }
                }
            }
#pragma GCC unroll 16
            for (int p = 0; p < kPairs; ++p) _mm_store_pd(v + 2 * p, acc[p]);
            double pivot = ri[i];
            if (i >= b0) {
                // Column i of the triangle: row i is complete and its pivot divides the rows below.
                pivot = v[top];
                rb[top][i] = pivot;
                if (!std::isfinite(pivot) || !(pivot > 1e-12 * std::fabs(assembled[top])))
                    throw RunDataError(equationPlace(store.equation_[i]) + "主元为" + pivotText(pivot) + "，结构为机构或约束不足");
                active[top] = 0;
            }
            // The lanes that take the column (below the pivot) give quotients, the others +0.
            const __m128d divisor = _mm_set1_pd(pivot);
            double* const qi = q + static_cast<std::size_t>(i) * kBlock;
#pragma GCC unroll 16
            for (int p = 0; p < kPairs; ++p)
                _mm_store_pd(qi + 2 * p, _mm_and_pd(_mm_div_pd(acc[p], divisor), _mm_load_pd(mask + 2 * p)));
            for (int c = 0; c < count; ++c) {
                const int r = lane[c];
                rb[r][i] = v[r];
                kept[offset[b0 + r] + i] = qi[r];
            }
        }
    }
}

namespace {

// Forward reduction: R(b) less (S(b, i) / S(i, i)) R(i) for i rising from F(b) to b - 1. As in
// the factorisation, eight rows go side by side over the columns left of their block (lanes
// masked to +0 before their row starts), then each row adds its terms of the block in turn.
// With kKept the quotients are those the factorisation kept (q at the profile's positions), the
// very bits the division gives; otherwise each is divided here from the profile s.
template <bool kKept>
void ReduceRightHandSide(const double* s, const double* q, const long long* offset, const int* firstColumn, double* r,
                         int first, int last) {
    constexpr int kLanes = 8;
    // Row b as an array indexed by column: row(b)[c] = S(b, c).
    auto row = [&](int b) { return s + offset[b]; };
    // The quotient of entry (b, i) from its row in the source.
    auto quotient = [&](const double* entries, int i) { return kKept ? entries[i] : entries[i] / row(i)[i]; };
    const double* const source = kKept ? q : s;
    for (int b0 = first; b0 <= last; b0 += kLanes) {
        const int rows = std::min(kLanes, last - b0 + 1);
        const double* rb[kLanes];
        int lane[kLanes], start[kLanes], count = 0;
        alignas(16) double v[kLanes] = {};
        alignas(16) std::uint64_t active[kLanes] = {};
        for (int l = 0; l < kLanes; ++l) {
            const int b = b0 + std::min(l, rows - 1);
            rb[l] = source + offset[b];  // rb[l][i]: entry (b, i) or its quotient
            if (l >= rows) continue;
            v[l] = r[b];
            const int from = firstColumn[b];
            if (from >= b0) continue;
            int at = count++;
            for (; at > 0 && start[at - 1] > from; --at) {
                start[at] = start[at - 1];
                lane[at] = lane[at - 1];
            }
            start[at] = from;
            lane[at] = l;
        }
        __m128d v0 = _mm_load_pd(v), v1 = _mm_load_pd(v + 2), v2 = _mm_load_pd(v + 4), v3 = _mm_load_pd(v + 6);
        int i = count > 0 ? start[0] : b0;
        for (int next = 0; i < b0;) {
            while (next < count && start[next] <= i) active[lane[next++]] = ~std::uint64_t{0};
            const int stop = next < count ? start[next] : b0;
            const __m128d m0 = _mm_load_pd(reinterpret_cast<const double*>(active));
            const __m128d m1 = _mm_load_pd(reinterpret_cast<const double*>(active + 2));
            const __m128d m2 = _mm_load_pd(reinterpret_cast<const double*>(active + 4));
            const __m128d m3 = _mm_load_pd(reinterpret_cast<const double*>(active + 6));
            for (; i < stop; ++i) {
                const __m128d x = _mm_set1_pd(r[i]);
                const __m128d pivot = _mm_set1_pd(row(i)[i]);
                auto term = [&](int l, __m128d m) {
                    __m128d entry = _mm_loadh_pd(_mm_load_sd(rb[l] + i), rb[l + 1] + i);
                    if constexpr (!kKept) entry = _mm_div_pd(entry, pivot);
                    return _mm_and_pd(_mm_mul_pd(entry, x), m);
                };
                v0 = _mm_sub_pd(v0, term(0, m0));
                v1 = _mm_sub_pd(v1, term(2, m1));
                v2 = _mm_sub_pd(v2, term(4, m2));
                v3 = _mm_sub_pd(v3, term(6, m3));
            }
        }
        _mm_store_pd(v, v0);
        _mm_store_pd(v + 2, v1);
        _mm_store_pd(v + 4, v2);
        _mm_store_pd(v + 6, v3);
        for (int l = 0; l < rows; ++l) {
            const int b = b0 + l;
            double t = v[l];
            for (int c = std::max(firstColumn[b], b0); c < b; ++c) t -= quotient(rb[l], c) * r[c];
            r[b] = t;
        }
    }
}

}  // namespace

void SolveSkyline(SkylineStore& store, int mode, int first, int last) {
    const int equations = store.equations_;
    if (first < 1) first = 1;
    if (last > equations) last = equations;
    double* const s = store.values_.data();
    const long long* const offset = store.offset_.data();
    const int* const rowOf = store.row_.data();
    // Row r as an array indexed by column: row(r)[c] = S(r, c).
    auto row = [&](int r) { return s + offset[r]; };
    // The rows to eliminate: those of the range's equations and the rows between them.
    int top = first, bottom = last;
    if (store.reordered_ && first <= last) {
        top = equations + 1;
        bottom = 0;
        for (int k = first; k <= last; ++k) {
            top = std::min(top, rowOf[k]);
            bottom = std::max(bottom, rowOf[k]);
        }
    }

    if (mode != 2) {
        store.holds_ = false;
        store.quotientsOf_ = {0, -1};
        if (top <= bottom) {
            const auto start = std::chrono::steady_clock::now();
            SkylineStore::factorise(store, top, bottom);
            store.quotientsOf_ = {top, bottom};
            store.count_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++store.count_.factorised;
        }
    }
    if (mode == 1) return;

    double* const r = s + store.length_;  // r[p] = R of row p
    for (int k = 1; k <= equations; ++k)
        if (store.floating_[k] && r[rowOf[k]] != 0)
            throw RunDataError(equationPlace(k) + "无刚度却受荷载，结构为机构");
    if (store.quotientsOf_.first <= top && bottom <= store.quotientsOf_.second)
        ReduceRightHandSide<true>(s, store.quotients_.data(), offset, store.first_.data(), r, top, bottom);
    else
        ReduceRightHandSide<false>(s, nullptr, offset, store.first_.data(), r, top, bottom);
    // Back-substitution: R(b) less R(i) S(i, b) for the rows i > b up to the last (and within the
    // half-bandwidth, which every row reaching b is) whose profile holds column b, i rising.
    const long long* const columnStart = store.columnStart_.data();
    const int* const columnRows = store.columnRows_.data();
    for (int b = bottom; b >= top; --b) {
        double v = r[b];
        for (long long p = columnStart[b]; p < columnStart[b + 1]; ++p) {
            const int i = columnRows[p];
            if (i > bottom) break;
            v -= r[i] * s[offset[i] + b];
        }
        r[b] = v / row(b)[b];
    }
    // Freedoms outside the range carry only their penalty diagonal.
    for (int p = 1; p <= equations; ++p)
        if (p < top || p > bottom) r[p] = r[p] / row(p)[p];
    for (int k = 1; k <= equations; ++k)
        if (!std::isfinite(r[rowOf[k]])) throw RunDataError(equationPlace(k) + "解不是有限数");
}

}  // namespace molva::mordavex
