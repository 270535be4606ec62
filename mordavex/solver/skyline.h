#pragma once
// The skyline (profile) store of the stage stiffness and its solver.
//
// Equation k = 3(n - 1) + j of node n, freedom j (1 X, 2 Y, 3 rotation), numbered as the user
// numbered the nodes: every routine reads and writes the store by these numbers (at, rhs).
// The store lays the equations out as rows in the order they are eliminated in, which is the
// equations' own order unless the run's store found a profile-reducing order of its own
// (SkylineStore::forRun). Row p of the lower triangle holds columns F(p)..p contiguously, the
// diagonal last, at positions up to diag(p); entry (p, c) of the layout lies at
// diag(p) - (p - c). Positions 1..length hold the profile, positions length + 1..length + rows
// the right-hand side R in row order (the solution after a solve).
//
// SolveSkyline factorises by symmetric Gauss elimination in the row order and with the
// arithmetic order every result was always computed in (quotient, product, subtraction, rising
// k), so one factorisation serves every load type of a stage (mode 1 once, mode 2 per load type).
#include <utility>
#include <vector>

#include "mordavex/solver/analysis_model.h"

namespace molva::mordavex {

// Lays out the profile of the user's numbering from every element (active or not): fills the
// model's diagonal address table and half-bandwidth and returns the store length. RunDataError
// when the store would exceed its capacity.
long long BuildSkylineAddresses(AnalysisModel& model);

// What the store's factorisations cost, for the run's statistics.
struct FactorisationCount {
    long long factorised = 0;  // profiles factorised
    long long skipped = 0;     // re-assemblies whose stiffness was the one already factorised
    long long partly = 0;      // of the factorised, those that kept the rows before the first changed one
    double seconds = 0;        // spent factorising
};

class SkylineStore {
public:
    SkylineStore() = default;
    // A store in the user's order (after BuildSkylineAddresses), all zero.
    explicit SkylineStore(const AnalysisModel& model);
    // The run's store (after BuildSkylineAddresses): in a profile-reducing order of the nodes
    // when the user's profile has kReorderFrom entries or more and the factorisation in that
    // order takes at most kReorderBelow of the multiplications it takes in the user's; otherwise
    // in the user's order, so that a model whose numbering is as good is solved exactly as it
    // always was.
    static SkylineStore forRun(const AnalysisModel& model);
    static constexpr long long kReorderFrom = 20000;
    static constexpr double kReorderBelow = 0.8;

    // ---- the model's equations ----
    int equations() const { return equations_; }
    // Of the user's numbering, as BuildSkylineAddresses laid it out.
    long long halfBandwidth() const { return halfBandwidth_; }
    // Entry (row, column) of the stiffness in equation numbers: of one node's equations or of
    // two nodes an element joins (in a reordered store the profile holds no other pairs).
    // Writing through it forgets the factorisation the store holds.
    double& at(int row, int column) {
        holds_ = false;
        return values_[address(row, column)];
    }
    double at(int row, int column) const { return values_[address(row, column)]; }
    double& rhs(int k) { return values_[length_ + row_[k]]; }
    double rhs(int k) const { return values_[length_ + row_[k]]; }

    void clearProfile();         // the profile to 0 (and the floating marks)
    void clearRightHandSide();   // R to 0

    // A translation that active elements reach but do not stiffen (a straight chain of hinged
    // bars across its line): the assembly's diagonal guard holds it, and a load on it is a
    // mechanism, not a displacement of 0.
    void setFloating(int k, bool floating) { floating_[k] = floating ? 1 : 0; }
    bool floating(int k) const { return floating_[k] != 0; }

    // ---- the layout ----
    bool reordered() const { return reordered_; }
    int rowOf(int k) const { return row_[k]; }          // the row equation k is eliminated at
    int equationAt(int row) const { return equation_[row]; }
    long long length() const { return length_; }
    long long diagonal(int row) const { return diag_[row]; }
    int firstColumn(int row) const { return first_[row]; }
    // Positions 0..length + equations: the profile in rows, then R in rows. The writable view
    // forgets the factorisation the store holds.
    double* data() {
        holds_ = false;
        return values_.data();
    }
    const double* data() const { return values_.data(); }

    // Bytes held by the store and its tables.
    std::size_t memoryBytes() const;

    const FactorisationCount& factorisations() const { return count_; }

    // What the factorisation the store holds was made of: the assembly's inputs, recorded in
    // place by whoever assembles (AssembleAndFactorise compares and overwrites them value by
    // value, so a check takes no memory once the first stage recorded them), and the range.
    // Any change of the profile forgets the factorisation.
    std::vector<double>& assemblyInputs() { return heldInputs_; }
    // A second record, for the inputs of the assembly being made (swapped with the held one).
    std::vector<double>& newAssemblyInputs() { return newInputs_; }
    bool holdsFactorisation(int first, int last) const {
        return holds_ && first == heldFirst_ && last == heldLast_;
    }
    // The profile now holds the factorisation of the recorded inputs over first..last.
    void noteFactorisation(int first, int last) {
        heldFirst_ = first;
        heldLast_ = last;
        holds_ = true;
    }
    void countSkippedFactorisation() { ++count_.skipped; }
    // The row from which a factorisation over first..last is made again when the stiffness
    // changed only in rows from `changed` on, keeping the factorised rows before it; 0 when
    // everything is made again (the store holds no factorisation over this range, or the change
    // reaches its first row).
    int refactorisedFrom(int changed, int first, int last) const;
    // Clears rows `from` on of the profile (and the floating marks of their equations), keeping
    // the rows before it.
    void clearProfileFrom(int from);

private:
    friend void SolveSkyline(SkylineStore& store, int mode, int first, int last);
    friend void RefactoriseSkyline(SkylineStore& store, int first, int last, int from);
    static constexpr int kBlock = 4;    // rows factorised side by side
    static constexpr int kColumns = 3;  // and their columns taken together
    SkylineStore(const AnalysisModel& model, const std::vector<int>& nodeOrder);
    long long address(int row, int column) const {
        int r = row_[row], c = row_[column];
        if (r < c) std::swap(r, c);
        return diag_[r] - (r - c);
    }
    static void factorise(SkylineStore& store, int first, int last);
    // The rows to eliminate for equations first..last (clamped to the store): those of the
    // range's equations and the rows between them.
    void solvedRows(int& first, int& last, int& top, int& bottom) const;

    std::vector<double> values_;
    std::vector<int> row_;       // [k] row of equation k
    std::vector<int> equation_;  // [row] its equation
    std::vector<long long> diag_;  // [row]
    std::vector<int> first_;       // [row] first column of the row
    std::vector<long long> offset_;  // [row] diag(row) - row: a row as an array indexed by column
    // Rows below each column that reach it, rising: rows columnStart_[c] .. columnStart_[c + 1] - 1
    // of columnRows_ are the rows i > c with F(i) <= c (the back-substitution's terms).
    std::vector<long long> columnStart_;
    std::vector<int> columnRows_;
    std::vector<double> quotient_;  // the factorisation's quotients of a block of rows, kBlock a column
    std::vector<double> pivots_;    // [row] the diagonal, gathered for a forward reduction (one to spare)
    std::vector<unsigned char> floating_;  // [k]
    mutable int rangeFirst_ = 0, rangeLast_ = -1, rangeTop_ = 0, rangeBottom_ = 0;  // the last range's rows
    long long length_ = 0;
    int equations_ = 0;
    long long halfBandwidth_ = 0;
    bool reordered_ = false;

    FactorisationCount count_;
    bool holds_ = false;
    std::vector<double> heldInputs_, newInputs_;
    int heldFirst_ = 0, heldLast_ = 0;
};

// mode 1: factorise; 2: reduce and back-substitute with a profile factorised earlier; any other
// (3): both. Equations first..last are solved (an empty range solves nothing). An equation
// outside the range takes R(k) / S(k, k): its diagonal is a penalty, so a load on a freedom no
// active element touches gives about 0, not the load itself.
// In a reordered store the rows from the first to the last row of the range's equations are
// solved; the run's range holds every equation an active element couples, so the rows between
// that belong to no equation of the range have their penalty diagonal alone and the same result.
// RunDataError naming the equation when a pivot is not finite or not larger than 1e-12 times its
// assembled diagonal (a mechanism), when a floating translation carries a load, and when a
// solution is not finite.
void SolveSkyline(SkylineStore& store, int mode, int first, int last);
// SolveSkyline mode 1 for a profile whose rows before `from` (SkylineStore::refactorisedFrom)
// hold the factorisation of rows that are as they were, and whose rows from `from` on are
// assembled: those rows are factorised, by the same operations as a whole factorisation.
void RefactoriseSkyline(SkylineStore& store, int first, int last, int from);

}  // namespace molva::mordavex
