#pragma once
// The skyline (profile) store of the stage stiffness and its solver.
//
// Equation k = 3(n - 1) + j of node n, freedom j (1 X, 2 Y, 3 rotation). Row k of the lower
// triangle holds columns F(k)..k contiguously, the diagonal last, at positions up to diag(k);
// entry (r, c) lies at diag(r) - (r - c). Positions 1..length hold the profile, positions
// length + 1..length + equations the right-hand side R (the solution after a solve).
//
// SolveSkyline factorises by symmetric Gauss elimination in the row order and with the
// arithmetic order the results were always computed in (quotient, product, subtraction, rising k), so one
// factorisation serves every load type of a stage (mode 1 once, mode 2 per load type).
#include <vector>

#include "mordavex/solver/analysis_model.h"

namespace molva::mordavex {

// Lays out the profile from every element (active or not): fills the model's diagonal address
// table and half-bandwidth and returns the store length. RunDataError when the store would
// exceed its capacity.
long long BuildSkylineAddresses(AnalysisModel& model);

class SkylineStore {
public:
    SkylineStore() = default;
    // A store for the model's addresses (after BuildSkylineAddresses), all zero.
    explicit SkylineStore(const AnalysisModel& model);

    long long length() const { return length_; }
    int equations() const { return equations_; }
    long long halfBandwidth() const { return halfBandwidth_; }
    long long diagonal(int k) const { return diag_[k]; }
    int firstColumn(int k) const { return first_[k]; }

    double& at(int row, int column) { return values_[diag_[row] - (row - column)]; }
    double at(int row, int column) const { return values_[diag_[row] - (row - column)]; }
    double& rhs(int k) { return values_[length_ + k]; }
    double rhs(int k) const { return values_[length_ + k]; }
    // Positions 0..length + equations, as the store is specified.
    double* data() { return values_.data(); }
    const double* data() const { return values_.data(); }

    void clearProfile();         // positions 1..length to 0 (and the floating marks)
    void clearRightHandSide();   // R(1..equations) to 0

    // A translation that active elements reach but do not stiffen (a straight chain of hinged
    // bars across its line): the assembly's diagonal guard holds it, and a load on it is a
    // mechanism, not a displacement of 0.
    void setFloating(int k, bool floating) { floating_[k] = floating ? 1 : 0; }
    bool floating(int k) const { return floating_[k] != 0; }

    // Bytes held by the store and its tables.
    std::size_t memoryBytes() const;

private:
    friend void SolveSkyline(SkylineStore& store, int mode, int first, int last);
    static constexpr int kBlock = 8;  // rows factorised side by side
    static void factorise(SkylineStore& store, int first, int last);
    std::vector<double> values_;
    std::vector<long long> diag_;  // [k]
    std::vector<int> first_;       // [k] first column of row k
    std::vector<long long> offset_;  // [k] diag(k) - k: row k as an array indexed by column
    // Rows below each column that reach it, rising: rows columnStart_[c] .. columnStart_[c + 1] - 1
    // of columnRows_ are the rows i > c with F(i) <= c (the back-substitution's terms).
    std::vector<long long> columnStart_;
    std::vector<int> columnRows_;
    std::vector<double> quotient_;   // work rows of the factorisation (kBlock rows)
    std::vector<unsigned char> floating_;  // [k]
    long long length_ = 0;
    int equations_ = 0;
    long long halfBandwidth_ = 0;
};

// mode 1: factorise; 2: reduce and back-substitute with a profile factorised earlier; any other
// (3): both. Equations first..last are solved (an empty range solves nothing). An equation
// outside the range takes R(k) / S(k, k): its diagonal is a penalty, so a load on a freedom no
// active element touches gives about 0, not the load itself.
// RunDataError when a pivot is not finite or not larger than 1e-12 times its assembled diagonal
// (a mechanism), when a floating translation carries a load, and when a solution is not finite.
void SolveSkyline(SkylineStore& store, int mode, int first, int last);

}  // namespace molva::mordavex
