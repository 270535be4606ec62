/*
 * Checks the skyline solver: the addresses of its profile, its factorisation and its solution. For
 * the solver tests assembled() turns a ModelPart into an AnalysisModel with a filled SkylineStore,
 * and SolveSkyline then overwrites that store in place, so what a test still needs of the matrix
 * or the loads is copied out first. Results are held against a dense LU solve, against
 * referenceSolve, or against the RunDataError expected for a structure that cannot carry its load.
 * Equations count from 1, three to a node: freedom j of node n is equation 3 * (n - 1) + j.
 */
#include <gtest/gtest.h>

#include <functional>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <random>
#include <utility>
#include <vector>

#include "mordavex/run_text/run_data_error.h"
#include "mordavex/solver/assembly.h"
#include "mordavex/solver/skyline.h"
#include "solver_test_support.h"

namespace {

using namespace molva::mordavex;
using namespace molva::mordavex::testing;

// The reference elimination, loop for loop and with no pivot test: the order and arithmetic
// every result was computed in, the oracle for exact bits.
void referenceSolve(std::vector<double>& s, long long length, int mode, int first, int last, long long band,
               const std::vector<long long>& diag) {
    // Column of the first stored entry of row k, from the row's length diag[k] - diag[k - 1]. With
    // addresses 0, 1, 3, 6, 10 row 4 holds 4 entries and starts at column 4 - 4 + 1 = 1.
    auto F = [&](int k) { return k == 1 ? 1LL : k - (diag[k] - diag[k - 1]) + 1; };
    // A row is stored with its diagonal last, so column c sits r - c places before diag[r]. A
    // column smaller than F(r) would land in the row before.
    auto S = [&](int r, int c) -> double& { return s[diag[r] - (r - c)]; };
    // The loads follow the profile in the same array, and a solve replaces each load by its
    // displacement.
    auto R = [&](int k) -> double& { return s[length + k]; };
    // Mode 1 factorises, 2 solves with a profile already factorised, 3 does both. Entries beside
    // the diagonal stay undivided: S(b, k) / S(k, k) is worked out at each use, so the solve below
    // divides again. The test k >= F(i) drops the columns that row i does not store.
    if (mode != 2)
        for (int b = first; b <= last; ++b)
            for (int i = static_cast<int>(F(b)); i <= b; ++i)
                for (int k = static_cast<int>(F(b)); k <= i - 1; ++k)
                    if (k >= F(i)) S(b, i) = S(b, i) - (S(b, k) / S(k, k)) * S(i, k);
    if (mode == 1) return;
    // The reduction starts at F(b), not at first, so a range that begins inside the profile still
    // takes in the values of the equations before it as they stand.
    for (int b = first; b <= last; ++b)
        for (int i = static_cast<int>(F(b)); i <= b - 1; ++i) R(b) = R(b) - (S(b, i) / S(i, i)) * R(i);
    for (int b = last; b >= first; --b) {
        // The band is the length of the longest row, so no row beyond b + band can hold column b,
        // and last ends the search with the range. Rows within reach may still start after b,
        // hence the address test on each.
        const long long top = b + band < last ? b + band : last;
        for (int i = b + 1; i <= top; ++i)
            if (diag[i] - (i - b) > diag[i - 1]) R(b) = R(b) - R(i) * S(i, b);
        R(b) = R(b) / S(b, b);
    }
}

struct System {
    AnalysisModel model;
    SkylineStore store;
};

// Reads the part, lays out the store and assembles stage 1.
System assembled(const ModelPart& part, int stage = 1) {
    System s;
    s.model = readModel(part);
    // The addresses must exist before the store is built from them, and the stage number must be
    // set before the assembly, which is given no stage of its own.
    BuildSkylineAddresses(s.model);
    s.store = SkylineStore(s.model);
    s.model.stageNumber = stage;
    AssembleStiffness(s.model, s.store);
    return s;
}

// Gives the full symmetric, zero-based matrix from the stored lower triangle; what lies outside
// the profile stays 0. Take it before a factorisation, which replaces the stiffness in the store.
Eigen::MatrixXd dense(const SkylineStore& store) {
    const int n = store.equations();
    Eigen::MatrixXd k = Eigen::MatrixXd::Zero(n, n);
    for (int r = 1; r <= n; ++r)
        for (int c = store.firstColumn(r); c <= r; ++c) k(r - 1, c - 1) = k(c - 1, r - 1) = store.at(r, c);
    return k;
}

TEST(BuildSkylineAddresses, TwoNodesOneElement) {
    ModelPart p = basePart();
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addElement(p, 2, 1);  // ends given high to low: the same profile
    AnalysisModel m = readModel(p);
    EXPECT_EQ(BuildSkylineAddresses(m), 21);
    // The element joins both nodes, so all six rows reach back to column 1, row k has k entries
    // and the length is 1 + 2 + ... + 6 = 21.
    const long long expected[] = {0, 1, 3, 6, 10, 15, 21};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(m.diagonalAddresses[k], expected[k]) << k;
    EXPECT_EQ(m.halfBandwidth, 6);
}

TEST(BuildSkylineAddresses, IsolatedNodesAndInactiveElementsCount) {
    ModelPart p = basePart();
    for (int n = 0; n < 4; ++n) addNode(p, n, 0);
    addElement(p, 1, 3, 1, 1, 1, 5, 6);  // inactive for most stages, still in the profile
    AnalysisModel m = readModel(p);
    const long long length = BuildSkylineAddresses(m);
    // Node 2 and node 4 keep their own 3 x 3 triangles; node 3 reaches back to node 1.
    EXPECT_EQ(m.diagonalAddresses[6] - m.diagonalAddresses[3], 1 + 2 + 3);
    EXPECT_EQ(m.diagonalAddresses[9] - m.diagonalAddresses[8], 9);  // row 9: columns 1..9
    EXPECT_EQ(length, 6 + 6 + (7 + 8 + 9) + 6);
    EXPECT_EQ(m.halfBandwidth, 9);

    ModelPart lone = basePart();
    addNode(lone, 0, 0);
    addNode(lone, 1, 0);
    addElement(lone, 1, 2);
    AnalysisModel isolated = readModel(lone);
    // Set after reading, so that the profile follows from the nodes alone: the longest row left is
    // the third of a node's own triangle.
    isolated.elementCount = 0;  // nodes without elements
    BuildSkylineAddresses(isolated);
    EXPECT_EQ(isolated.halfBandwidth, 3);
}

// A portal frame with hinges, one-way and two-way supports, five nodes.
ModelPart hingedFrame() {
    ModelPart p = basePart();
    // Section 1 comes from basePart, so this one is number 2, used by the two beam elements.
    p.sections.push_back({300, 40, 60, 50, 1});
    addNode(p, 0, 10);   // 1 base left
    addNode(p, 0, 0);    // 2 top left
    addNode(p, 6, 0);    // 3 hinge in the beam
    addNode(p, 12, 1);   // 4 top right, beam slightly inclined
    addNode(p, 12, 10);  // 5 base right
    addElement(p, 1, 2, 1, 0, 1);  // column hinged at its base
    addElement(p, 2, 3, 2, 1, 0);
    addElement(p, 3, 4, 2, 0, 1);
    addElement(p, 4, 5, 1, 1, 1);
    addSupport(p, 1, 1);
    addSupport(p, 1, 2);
    addSupport(p, 5, 1);
    // Type 2 makes this support one-way; the other four keep the default type 0.
    addSupport(p, 5, 2, 2);
    addSupport(p, 5, 3);
    return p;
}

void loadFrame(SkylineStore& store) {
    // Clearing comes first because a solved store holds displacements in the same places.
    store.clearRightHandSide();
    store.rhs(4) = 3.0;    // node 2 X
    store.rhs(8) = 10.0;   // node 3 Y
    store.rhs(12) = -2.5;  // node 4 rotation
    store.rhs(11) = 1.5;   // node 4 Y
}

TEST(SolveSkyline, MatchesADenseSolve) {
    System s = assembled(hingedFrame());
    const Eigen::MatrixXd k = dense(s.store);
    loadFrame(s.store);
    Eigen::VectorXd rhs(s.store.equations());
    for (int i = 1; i <= s.store.equations(); ++i) rhs(i - 1) = s.store.rhs(i);
    const Eigen::VectorXd x = k.partialPivLu().solve(rhs);
    SolveSkyline(s.store, 3, 1, s.store.equations());
    const double scale = x.cwiseAbs().maxCoeff();
    // The tolerance below is relative to the largest displacement, and this guard keeps a solution
    // of nothing but zeros from passing unnoticed.
    ASSERT_GT(scale, 1e-3);
    for (int i = 1; i <= s.store.equations(); ++i)
        EXPECT_NEAR(s.store.rhs(i), x(i - 1), 1e-12 * scale) << "equation " << i;
}

TEST(SolveSkyline, FactoriseOnceThenSolveEqualsBoth) {
    System a = assembled(hingedFrame());
    System b = assembled(hingedFrame());
    SolveSkyline(a.store, 1, 1, a.store.equations());
    loadFrame(a.store);
    SolveSkyline(a.store, 2, 1, a.store.equations());
    loadFrame(b.store);
    SolveSkyline(b.store, 3, 1, b.store.equations());
    // Entry 0, the profile and the loads are compared as raw bytes, so +0 against -0 would fail
    // too. System a gets its loads after its factorisation, which shows that mode 1 does not need
    // them.
    const long long size = b.store.length() + b.store.equations() + 1;
    EXPECT_EQ(std::memcmp(a.store.data(), b.store.data(), sizeof(double) * size), 0);
}

TEST(SolveSkyline, SameBitsAsTheReferenceElimination) {
    // A banded random SPD profile, wide enough to exercise every loop bound.
    ModelPart p = basePart();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int n = 0; n < 40; ++n) addNode(p, n * 2.0 + u(rng), u(rng) * 3);
    for (int n = 1; n < 40; ++n) {
        addElement(p, n, n + 1, 1, 1, n % 5 == 0 ? 0 : 1);
        // These links stretch some rows: node 5 reaches back to node 2, so its rows 13 to 15 start
        // at column 4.
        if (n + 3 <= 40 && n % 2 == 0) addElement(p, n, n + 3);
    }
    addSupport(p, 1, 1);
    addSupport(p, 1, 2);
    addSupport(p, 1, 3);
    addSupport(p, 40, 2);
    System s = assembled(p);
    for (int k = 1; k <= s.store.equations(); ++k) s.store.rhs(k) = u(rng) - 0.5;
    const long long size = s.store.length() + s.store.equations() + 1;
    // Forty nodes give 120 equations. The ranges are the whole profile, one cut at both ends, and
    // one that leaves out the three held freedoms of node 1.
    for (auto [first, last] : {std::pair{1, 120}, std::pair{10, 100}, std::pair{4, 120}}) {
        // The copy includes the unused entry 0, so the one-based addresses index the vector
        // unchanged.
        std::vector<double> reference(s.store.data(), s.store.data() + size);
        SkylineStore mine = s.store;
        SolveSkyline(mine, 3, first, last);
        referenceSolve(reference, s.store.length(), 3, first, last, s.store.halfBandwidth(), s.model.diagonalAddresses);
        for (long long i = 1; i <= s.store.length(); ++i) ASSERT_EQ(mine.data()[i], reference[i]) << "profile " << i;
        // The comparison stops at first..last: the reference leaves the other equations as loaded,
        // while SolveSkyline divides them by their diagonal, as a test further down shows.
        for (int k = first; k <= last; ++k)
            ASSERT_EQ(mine.rhs(k), reference[s.store.length() + k]) << "solution " << k;
    }
}

// A deck with pylons stayed far back along it: rows of very different first columns side by
// side (long pylon rows between short deck rows, rows starting inside the rows before them),
// the profile where the factorisation's side-by-side rows start their chains apart.
ModelPart stayedDeck() {
    ModelPart p = basePart();
    p.sections.push_back({60, 0.001, 1, 1, 1});
    // A span takes 19 node numbers, its 14 deck nodes first and its 5 pylon nodes after them.
    // Three spans give 57 nodes and 171 equations.
    const int girder = 14, tower = 5;
    for (int span = 0; span < 3; ++span) {
        const int base = span * (girder + tower);
        for (int g = 0; g < girder; ++g) addNode(p, span * girder * 5.0 + 5.0 * g, 40);
        for (int t = 0; t < tower; ++t) addNode(p, span * girder * 5.0 + 35, 38.0 - 3 * t);
        for (int g = 1; g < girder; ++g) addElement(p, base + g, base + g + 1);
        // Joins the last deck node of the span before to the first of this one, across the 5 pylon
        // numbers between them: node 14 to node 20, so rows 58 to 60 start at column 40.
        if (span > 0) addElement(p, base - tower, base + 1);
        // The deck node at x = 35 of the span, right under the pylon nodes: node 8 in the first
        // span.
        const int foot = base + girder / 2 + 1;
        addElement(p, foot, base + girder + 1);
        for (int t = 1; t < tower; ++t) addElement(p, base + girder + t, base + girder + t + 1);
        for (int t = 1; t <= tower; ++t) {
            // For t = 1 to 5 the stays reach 1, 3, 4, 6 and 6 deck nodes to each side; the cap of
            // 6 keeps them inside the span. Node 19, the top of the first pylon, is tied to node
            // 2, so row 57 starts at column 4 and holds 54 entries, where a plain deck row holds
            // at most 6.
            const int reach = std::min(girder / 2 - 1, t + t / 2);
            addElement(p, foot - reach, base + girder + t, 2, 0, 0);
            addElement(p, base + girder + t, foot + reach, 2, 0, 0);
        }
        for (int d = 1; d <= 3; ++d) addSupport(p, foot, d);
    }
    return p;
}

TEST(SolveSkyline, SameBitsAsTheReferenceEliminationOnAStayedDeck) {
    System s = assembled(stayedDeck());
    const int n = s.store.equations();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 1; k <= n; ++k) s.store.rhs(k) = u(rng);
    const long long size = s.store.length() + n + 1;
    struct Range { int first, last; };
    // With n = 171 these are 1..171, 5..168, 57..171 and 2..85, so ranges also begin and end in
    // the middle of a node.
    for (const Range range : {Range{1, n}, Range{5, n - 3}, Range{n / 3, n}, Range{2, n / 2}}) {
        std::vector<double> reference(s.store.data(), s.store.data() + size);
        referenceSolve(reference, s.store.length(), 3, range.first, range.last, s.store.halfBandwidth(),
                  s.model.diagonalAddresses);
        SkylineStore both = s.store;
        SolveSkyline(both, 3, range.first, range.last);
        SkylineStore apart = s.store;  // a stage factorises once and solves each load type
        SolveSkyline(apart, 1, range.first, range.last);
        SolveSkyline(apart, 2, range.first, range.last);
        for (const SkylineStore* mine : {&both, &apart}) {
            for (long long i = 1; i <= s.store.length(); ++i)
                ASSERT_EQ(mine->data()[i], reference[i]) << "profile " << i << " range " << range.first << ".." << range.last;
            for (int k = range.first; k <= range.last; ++k)
                ASSERT_EQ(mine->rhs(k), reference[s.store.length() + k]) << "solution " << k;
        }
    }
}

// A stage's load lies at one place of the structure: every freedom before it holds +0 or -0. The
// reduction skips the leading rows of +0, and the solution keeps the reference's bits, signed
// zeros included.
TEST(SolveSkyline, LoadsFromSomeRowOnGiveTheReferenceBits) {
    System s = assembled(stayedDeck());
    const int n = s.store.equations();
    SolveSkyline(s.store, 1, 1, n);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // A row of +0 behind rows of +0 stays +0, since +0 minus a zero of either sign is +0, and
    // skipping it leaves its bits unchanged. A row of -0 is different: -0 - (+0) is -0 but -0 -
    // (-0) is +0, so its sign depends on the terms it takes.
    const struct {
        const char* what;
        // Called once for each equation in rising order. Some cases draw from the shared rng, so a
        // second call would give a different load.
        std::function<double(int)> load;  // of equation k
    } cases[] = {
        {"no load", [](int) { return 0.0; }},
        {"from the middle on", [&](int k) { return k >= n / 2 ? u(rng) : 0.0; }},
        {"one load at the last equation", [&](int k) { return k == n ? 1.0 : 0.0; }},
        {"a -0 before the loads", [&](int k) { return k == 4 ? -0.0 : k > n / 3 ? u(rng) : 0.0; }},
        {"loads of -0 only at first", [&](int k) { return k < 20 ? -0.0 : u(rng); }},
        {"-0 alone", [](int k) { return k % 7 == 3 ? -0.0 : 0.0; }},
    };
    const long long size = s.store.length() + n + 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SkylineStore mine = s.store;
        for (int k = 1; k <= n; ++k) mine.rhs(k) = c.load(k);
        std::vector<double> reference(std::as_const(mine).data(), std::as_const(mine).data() + size);
        referenceSolve(reference, s.store.length(), 2, 1, n, s.store.halfBandwidth(), s.model.diagonalAddresses);
        SolveSkyline(mine, 2, 1, n);
        for (int k = 1; k <= n; ++k) {
            const double ref = reference[static_cast<std::size_t>(s.store.length() + k)];
            // Compared as bytes, since ASSERT_EQ takes -0 and +0 as equal.
            ASSERT_EQ(std::memcmp(&mine.rhs(k), &ref, sizeof ref), 0) << "solution " << k << ": " << mine.rhs(k)
                                                                       << " and " << ref;
        }
    }
}

// Profiles whose rows start apart: chains of one block of rows side by side begin at different
// columns, some rows begin inside the block itself, a long row stands among short ones. Every
// entry is random, many of them -0 or +0 (a chain that takes no term keeps its -0; one that
// takes terms of 0 changes it by the rules of signed zeros), over ranges whose last block is
// short by each possible count of rows.
struct ProfileCase {
    const char* what;
    // Adds nodes and elements to a part from basePart. What counts is the profile they lead to,
    // because the test overwrites the assembled stiffness with random entries.
    void (*build)(ModelPart&);
};

TEST(SolveSkyline, SameBitsAsTheReferenceOnRowsThatStartApart) {
    const ProfileCase cases[] = {
        {"chain with links of every reach back",
         [](ModelPart& p) {
             for (int n = 1; n <= 24; ++n) addNode(p, n, 0);
             for (int n = 1; n < 24; ++n) addElement(p, n, n + 1);
             // Node n links back by 2 + n % 7 numbers, stopped at node 1: node 13 reaches 8 back
             // to node 5, node 15 just 3 back to node 12. All reaches from 2 to 8 occur.
             for (int n = 3; n <= 24; n += 2) addElement(p, n, std::max(1, n - 2 - n % 7));
         }},
        {"pairs, so that rows begin inside their block",
         [](ModelPart& p) {
             for (int n = 1; n <= 21; ++n) addNode(p, n, n % 3);
             // With pairs 1-2, 3-4 and so on an odd node has no earlier neighbour, so its rows
             // start at its own first column. Element 4-13 is the exception and pulls rows 37 to
             // 39 back to column 10.
             for (int n = 1; n < 21; n += 2) addElement(p, n, n + 1);
             addElement(p, 4, 13);
         }},
        {"one long row among short ones",
         [](ModelPart& p) {
             for (int n = 1; n <= 22; ++n) addNode(p, n, 0);
             // The gaps after nodes 4, 8, 12, 16 and 20 keep groups of nodes apart and their rows
             // short. The two links below break this: rows 49 to 51 start at column 1 and rows 64
             // to 66 at column 4.
             for (int n = 1; n < 22; ++n)
                 if (n % 4 != 0) addElement(p, n, n + 1);
             addElement(p, 1, 17);
             addElement(p, 2, 22);
         }},
    };
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const ProfileCase& c : cases) {
        ModelPart p = basePart();
        c.build(p);
        System s = assembled(p);
        const int n = s.store.equations();
        const long long length = s.store.length();
        double* values = s.store.data();
        for (int row = 1; row <= n; ++row)
            for (int col = s.store.firstColumn(row); col <= row; ++col) {
                // Off the diagonal three entries in eight become -0, one in eight +0 and the rest
                // random within 1. The diagonal lies between 99 and 101, more than the 71 or fewer
                // other entries of a full matrix row can add up to, which keeps the pivots of the
                // whole range well away from zero.
                const int pick = static_cast<int>(rng() % 8);
                values[s.store.diagonal(row) - (row - col)] = col == row ? 100 + u(rng) : pick < 3 ? -0.0 : pick < 4 ? 0.0 : u(rng);
            }
        for (int k = 1; k <= n; ++k) values[length + k] = rng() % 5 == 0 ? -0.0 : u(rng);
        const long long size = length + n + 1;
        // In the first case n = 72 and the ranges hold 72, 71, 69 and 62 rows, which leave 0, 3, 1
        // and 2 on division by 4.
        for (const auto& [first, last] : {std::pair{1, n}, std::pair{2, n}, std::pair{3, n - 1}, std::pair{6, n - 5}}) {
            std::vector<double> reference(values, values + size);
            referenceSolve(reference, length, 3, first, last, s.store.halfBandwidth(), s.model.diagonalAddresses);
            SkylineStore both = s.store;
            SolveSkyline(both, 3, first, last);
            SkylineStore apart = s.store;
            SolveSkyline(apart, 1, first, last);
            SolveSkyline(apart, 2, first, last);
            for (const SkylineStore* mine : {&both, &apart}) {
                const double* got = std::as_const(*mine).data();
                for (long long i = 1; i <= length; ++i)
                    ASSERT_EQ(std::memcmp(got + i, &reference[i], sizeof(double)), 0)
                        << c.what << ": profile " << i << " range " << first << ".." << last;
                for (int k = first; k <= last; ++k)
                    ASSERT_EQ(std::memcmp(got + length + k, &reference[length + k], sizeof(double)), 0)
                        << c.what << ": solution " << k << " range " << first << ".." << last;
            }
            // Further load types on the same factorisation, as a stage solves them one after the other.
            for (int load = 0; load < 2; ++load) {
                // The same draw goes into both systems. Both profiles are factorised by now, the
                // reference's by its mode 3 run, so it is enough to replace the loads before mode
                // 2.
                for (int k = 1; k <= n; ++k) {
                    const double v = rng() % 5 == 0 ? -0.0 : u(rng);
                    reference[length + k] = v;
                    apart.rhs(k) = v;
                }
                referenceSolve(reference, length, 2, first, last, s.store.halfBandwidth(), s.model.diagonalAddresses);
                SolveSkyline(apart, 2, first, last);
                for (int k = first; k <= last; ++k)
                    ASSERT_EQ(std::memcmp(&std::as_const(apart).data()[length + k], &reference[length + k], sizeof(double)), 0)
                        << c.what << ": load " << load << " solution " << k << " range " << first << ".." << last;
            }
        }
    }
}

// A solve after a factorisation divides what the profile holds, entries written since included.
TEST(SolveSkyline, AProfileWrittenAfterItsFactorisationIsSolvedAsItStands) {
    System s = assembled(stayedDeck());
    const int n = s.store.equations();
    SolveSkyline(s.store, 1, 1, n);
    // A pivot is doubled and an entry beside the diagonal halved between factorisation and solve.
    // Quotients remembered from mode 1 would now give other displacements.
    s.store.at(7, 7) *= 2;
    s.store.at(30, 29) = 0.5 * s.store.at(30, 29);
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 1; k <= n; ++k) s.store.rhs(k) = u(rng);
    const long long size = s.store.length() + n + 1;
    // Copied after the two changes, so that the reference divides by the changed pivot as well.
    std::vector<double> reference(std::as_const(s.store).data(), std::as_const(s.store).data() + size);
    referenceSolve(reference, s.store.length(), 2, 1, n, s.store.halfBandwidth(), s.model.diagonalAddresses);
    SolveSkyline(s.store, 2, 1, n);
    for (int k = 1; k <= n; ++k) ASSERT_EQ(s.store.rhs(k), reference[s.store.length() + k]) << "solution " << k;
}

TEST(SolveSkyline, EquationsOutsideTheRangeGetLoadOverDiagonal) {
    System s = assembled(hingedFrame());
    loadFrame(s.store);
    // Load and diagonal are read before the solve replaces the load. Equation 4 lies before the
    // range 7..15, so its result is 3.0 over the assembled diagonal, with no coupling to other
    // equations.
    const double raw = s.store.rhs(4);
    const double diagonal = s.store.at(4, 4);
    const double held = s.store.rhs(2);  // a support's freedom: penalty diagonal
    SolveSkyline(s.store, 3, 7, 15);
    EXPECT_EQ(s.store.rhs(4), raw / diagonal);
    EXPECT_EQ(s.store.rhs(2), held / 1e50);
}

TEST(SolveSkyline, EmptyRangeSolvesNothingInTheProfile) {
    System s = assembled(hingedFrame());
    const std::vector<double> before(s.store.data(), s.store.data() + s.store.length() + 1);
    // The range runStages arrives at when no element is active: 3 * 1000 - 2 = 2998 and 3 * 0 = 0.
    // With first beyond last the profile must stay as it was.
    SolveSkyline(s.store, 1, 2998, 0);
    EXPECT_EQ(std::vector<double>(s.store.data(), s.store.data() + s.store.length() + 1), before);
}

TEST(SolveSkyline, LoadOnANodeNoActiveElementTouchesGivesNoDisplacement) {
    ModelPart p = hingedFrame();
    addNode(p, 20, 0);  // node 6, free and untouched
    System s = assembled(p);
    s.store.clearRightHandSide();
    s.store.rhs(17) = 10;  // node 6 Y
    // Node 6 owns equations 16 to 18, so 1..15 leaves it out. A load of 10 ends below 1e-40 only
    // over a diagonal above 1e41.
    SolveSkyline(s.store, 3, 1, 15);
    EXPECT_LT(std::fabs(s.store.rhs(17)), 1e-40);
    SolveSkyline(s.store, 2, 1, 18);  // the same node inside the range
    EXPECT_LT(std::fabs(s.store.rhs(17)), 1e-40);
}

TEST(SolveSkyline, ANonFinitePivotIsADataError) {
    // An element stiffness that overflowed reaches the elimination as an infinite or NaN entry.
    for (const double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
        System s = assembled(hingedFrame());
        s.store.at(4, 4) = bad;
        try {
            SolveSkyline(s.store, 1, 1, s.store.equations());
            ADD_FAILURE() << bad << ": accepted";
        } catch (const RunDataError& e) {
            // The error has to name the equation with the bad pivot; 方程 is the word for equation.
            // The frame has 15 equations, so the text cannot match a longer number such as 40.
            EXPECT_NE(e.where().find("方程4"), std::string::npos) << e.where();
        }
    }
}

struct MechanismCase {
    const char* what;
    void (*build)(ModelPart&);
    int loadedEquation;  // 0: none, the factorisation itself fails
};

TEST(SolveSkyline, AMechanismIsADataError) {
    const MechanismCase cases[] = {
        {"unsupported bar",
         [](ModelPart& p) {
             addNode(p, 0, 0);
             addNode(p, 5, 0);
             addElement(p, 1, 2);
         },
         0},
        {"unsupported inclined truss bar",
         [](ModelPart& p) {
             addNode(p, 0, 0);
             addNode(p, 3, 4);
             addElement(p, 1, 2, 1, 0, 0);
         },
         0},
        {"straight chain of two hinged bars loaded across",
         [](ModelPart& p) {
             // Both bars lie along X and have no stiffness across, so equation 5, node 2 in Y, has
             // nothing to resist a load. The factorisation passes, and the error is due once that
             // freedom is loaded.
             addNode(p, 0, 0);
             addNode(p, 5, 0);
             addNode(p, 10, 0);
             addElement(p, 1, 2, 1, 0, 0);
             addElement(p, 2, 3, 1, 0, 0);
             addSupport(p, 1, 1);
             addSupport(p, 1, 2);
             addSupport(p, 3, 1);
             addSupport(p, 3, 2);
         },
         5},
        {"inclined straight chain of two hinged bars loaded across",
         [](ModelPart& p) {
             // With direction cosines 0.6 and 0.8 node 2 has 0.36, 0.48 and 0.64 times the axial
             // stiffness, and eliminating X leaves 0.64 - 0.48 * 0.48 / 0.36 = 0 for Y. The pivot
             // vanishes during the elimination, so the factorisation itself must report it.
             addNode(p, 0, 0);
             addNode(p, 3, 4);
             addNode(p, 6, 8);
             addElement(p, 1, 2, 1, 0, 0);
             addElement(p, 2, 3, 1, 0, 0);
             addSupport(p, 1, 1);
             addSupport(p, 1, 2);
             addSupport(p, 3, 1);
             addSupport(p, 3, 2);
         },
         0},
    };
    for (const MechanismCase& c : cases) {
        ModelPart p = basePart();
        c.build(p);
        System s = assembled(p);
        if (c.loadedEquation == 0) {
            // The model is assembled outside the macro, so the error has to come from SolveSkyline
            // and not from reading or assembling.
            EXPECT_THROW(SolveSkyline(s.store, 3, 1, s.store.equations()), RunDataError) << c.what;
            continue;
        }
        SolveSkyline(s.store, 1, 1, s.store.equations());
        s.store.clearRightHandSide();
        SolveSkyline(s.store, 2, 1, s.store.equations());  // unloaded: nothing moves
        s.store.rhs(c.loadedEquation) = 1;
        EXPECT_THROW(SolveSkyline(s.store, 2, 1, s.store.equations()), RunDataError) << c.what;
    }
}

}  // namespace
