#include "mordavex/solver/skyline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mordavex/solver/run_data_error.h"
#include "platform/text/numbers.h"

namespace molva::mordavex {

long long BuildSkylineAddresses(AnalysisModel& model) {
    const int nodes = model.nodeCount;
    std::vector<int> lowest(static_cast<std::size_t>(nodes) + 1);
    for (int n = 1; n <= nodes; ++n) lowest[n] = n;
    for (int e = 1; e <= model.elementCount; ++e) {
        const auto& ends = model.elementEnds[e];
        const int pair[2] = {ends.nodeI, ends.nodeJ};
        for (int a : pair)
            for (int b : pair)
                if (b < lowest[a]) lowest[a] = b;
    }
    auto& diag = model.diagonalAddresses;
    diag.assign(3 * static_cast<std::size_t>(nodes) + 1, 0);
    long long widest = 0;
    for (int n = 1; n <= nodes; ++n) {
        for (int j = 1; j <= 3; ++j) {
            const int k = 3 * (n - 1) + j;
            diag[k] = k == 1 ? 1 : diag[k - 1] + 3LL * (n - lowest[n]) + j;
        }
        widest = std::max<long long>(widest, n - lowest[n]);
    }
    model.halfBandwidth = widest * 3 + 3;
    const long long length = nodes > 0 ? diag[3 * nodes] : 0;
    if (length + 3LL * nodes > AnalysisModel::kStoreCapacity)
        throw RunDataError("刚度矩阵存储超过" + std::to_string(AnalysisModel::kStoreCapacity));
    return length;
}

SkylineStore::SkylineStore(const AnalysisModel& model)
    : diag_(model.diagonalAddresses),
      equations_(model.equationCount()),
      halfBandwidth_(model.halfBandwidth) {
    diag_.resize(static_cast<std::size_t>(equations_) + 1, 0);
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
    floating_.assign(static_cast<std::size_t>(equations_) + 1, 0);
}

void SkylineStore::clearProfile() {
    std::fill(values_.begin() + 1, values_.begin() + 1 + length_, 0.0);
    std::fill(floating_.begin(), floating_.end(), 0);
}

void SkylineStore::clearRightHandSide() {
    std::fill(values_.begin() + 1 + length_, values_.end(), 0.0);
}

std::size_t SkylineStore::memoryBytes() const {
    return values_.capacity() * sizeof(double) + diag_.capacity() * sizeof(long long) +
           first_.capacity() * sizeof(int) + offset_.capacity() * sizeof(long long) +
           columnStart_.capacity() * sizeof(long long) + columnRows_.capacity() * sizeof(int) +
           quotient_.capacity() * sizeof(double) + floating_.capacity();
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
// and subtracted in turn, exactly as one row after the other would do it. Entries of the rows of
// a block left of the block do not depend on each other, so their division chains overlap.
void SkylineStore::factorise(SkylineStore& store, int first, int last) {
    constexpr int kBlock = SkylineStore::kBlock;
    double* const s = store.values_.data();
    const int* const firstColumn = store.first_.data();
    const long long* const offset = store.offset_.data();
    // Quotients of the block's rows, column-major: q[k * kBlock + r] = S(b0 + r, k) / S(k, k).
    double* const q = store.quotient_.data();
    auto row = [&](int r) { return s + offset[r]; };

    for (int b0 = first; b0 <= last; b0 += kBlock) {
        const int rows = std::min(kBlock, last - b0 + 1);
        double* rb[kBlock];
        int fb[kBlock];
        double assembled[kBlock];
        int lowest = b0;
        for (int r = 0; r < rows; ++r) {
            rb[r] = row(b0 + r);
            fb[r] = firstColumn[b0 + r];
            assembled[r] = rb[r][b0 + r];
            lowest = std::min(lowest, fb[r]);
        }
        // Rows a block does not have, or columns a row does not reach, take part in the joint
        // loop below with quotient 0 and are never stored.
        for (int r = rows; r < kBlock; ++r) fb[r] = b0 + kBlock;
        std::fill(q + static_cast<std::size_t>(lowest) * kBlock, q + static_cast<std::size_t>(b0 + rows) * kBlock, 0.0);

        // Columns left of the block. Each row's entry is reduced on its own chain, k rising;
        // over the columns every row reaches, the rows go side by side.
        for (int i = lowest; i < b0; ++i) {
            const double* const ri = row(i);
            const int fi = firstColumn[i];
            int joint = fi;  // from here on every row that reaches column i reaches column k
            for (int r = 0; r < rows; ++r)
                if (fb[r] <= i) joint = std::max(joint, fb[r]);
            double v[kBlock];
            for (int r = 0; r < kBlock; ++r) v[r] = r < rows && fb[r] <= i ? rb[r][i] : 0.0;
            for (int r = 0; r < rows; ++r) {
                if (fb[r] > i) continue;
                for (int k = std::max(fb[r], fi); k < joint; ++k) v[r] -= q[k * kBlock + r] * ri[k];
            }
            for (int k = joint; k < i; ++k) {
                const double x = ri[k];
                const double* const qk = q + static_cast<std::size_t>(k) * kBlock;
#pragma GCC unroll 8
                for (int r = 0; r < kBlock; ++r) v[r] -= qk[r] * x;
            }
            const double pivot = ri[i];
            for (int r = 0; r < rows; ++r) {
                if (fb[r] > i) continue;
                rb[r][i] = v[r];
                q[static_cast<std::size_t>(i) * kBlock + r] = v[r] / pivot;
            }
        }
        // The block's own triangle, column by column: row i is complete before the rows
        // below it use it.
        for (int i = b0; i < b0 + rows; ++i) {
            const int self = i - b0;
            const double* const ri = row(i);
            const int fi = firstColumn[i];
            auto reduce = [&](int r) {
                double v = rb[r][i];
                for (int k = std::max(fb[r], fi); k < i; ++k) v -= q[static_cast<std::size_t>(k) * kBlock + r] * ri[k];
                rb[r][i] = v;
                return v;
            };
            const double pivot = reduce(self);
            if (!std::isfinite(pivot) || !(pivot > 1e-12 * std::fabs(assembled[self])))
                throw RunDataError(equationPlace(i) + "主元为" + pivotText(pivot) + "，结构为机构或约束不足");
            for (int r = self + 1; r < rows; ++r) {
                if (fb[r] > i) continue;
                q[static_cast<std::size_t>(i) * kBlock + r] = reduce(r) / pivot;
            }
        }
    }
}

void SolveSkyline(SkylineStore& store, int mode, int first, int last) {
    const int equations = store.equations_;
    if (first < 1) first = 1;
    if (last > equations) last = equations;
    double* const s = store.values_.data();
    const int* const firstColumn = store.first_.data();
    const long long* const offset = store.offset_.data();
    // Row r as an array indexed by column: row(r)[c] = S(r, c).
    auto row = [&](int r) { return s + offset[r]; };

    if (mode != 2) SkylineStore::factorise(store, first, last);
    if (mode == 1) return;

    double* const r = s + store.length_;  // r[k] = R(k)
    for (int k = 1; k <= equations; ++k)
        if (store.floating_[k] && r[k] != 0)
            throw RunDataError(equationPlace(k) + "无刚度却受荷载，结构为机构");
    for (int b = first; b <= last; ++b) {
        const double* const rb = row(b);
        double v = r[b];
        for (int i = firstColumn[b]; i < b; ++i) v -= (rb[i] / row(i)[i]) * r[i];
        r[b] = v;
    }
    // Back-substitution: R(b) less R(i) S(i, b) for the rows i > b up to last (and within the
    // half-bandwidth, which every row reaching b is) whose profile holds column b, i rising.
    const long long* const columnStart = store.columnStart_.data();
    const int* const columnRows = store.columnRows_.data();
    for (int b = last; b >= first; --b) {
        double v = r[b];
        for (long long p = columnStart[b]; p < columnStart[b + 1]; ++p) {
            const int i = columnRows[p];
            if (i > last) break;
            v -= r[i] * s[offset[i] + b];
        }
        r[b] = v / row(b)[b];
    }
    // Freedoms outside the range carry only their penalty diagonal.
    for (int k = 1; k <= equations; ++k) {
        if (k < first || k > last) r[k] = r[k] / row(k)[k];
        if (!std::isfinite(r[k])) throw RunDataError(equationPlace(k) + "解不是有限数");
    }
}

}  // namespace molva::mordavex
