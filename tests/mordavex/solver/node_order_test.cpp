// The solver's own equation order: the node orders, the run's store in that order (the same
// system, the user's equation numbers in every message), and factorisations not repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "mordavex/run_text/run_data_error.h"
#include "mordavex/solver/assembly.h"
#include "mordavex/solver/node_order.h"
#include "mordavex/solver/skyline.h"
#include "mordavex/solver/stage_loads.h"
#include "solver_test_support.h"

namespace {

using namespace molva::mordavex;
using namespace molva::mordavex::testing;

using Numbering = std::function<int(int column, int level)>;

// A plane frame of `columns` x `levels` nodes, fixed at level 0, with every fifth beam hinged
// at one end; number(c, l) gives node numbers 1..columns * levels.
ModelPart grid(int columns, int levels, const Numbering& number) {
    ModelPart p = basePart();
    p.nodes.resize(static_cast<std::size_t>(columns * levels));
    for (int c = 0; c < columns; ++c)
        for (int l = 0; l < levels; ++l) p.nodes[static_cast<std::size_t>(number(c, l) - 1)] = {5.0 * c, -3.0 * l};
    for (int l = 1; l < levels; ++l) {
        for (int c = 0; c < columns; ++c) addElement(p, number(c, l - 1), number(c, l));
        for (int c = 1; c < columns; ++c) addElement(p, number(c - 1, l), number(c, l), 1, 1, c % 5 == 0 ? 0 : 1);
    }
    for (int c = 0; c < columns; ++c)
        for (int d = 1; d <= 3; ++d) addSupport(p, number(c, 0), d);
    return p;
}

Numbering columnByColumn(int levels) {
    return [levels](int c, int l) { return c * levels + l + 1; };
}

Numbering atRandom(int columns, int levels, unsigned seed) {
    auto shuffled = std::make_shared<std::vector<int>>(static_cast<std::size_t>(columns * levels));
    std::iota(shuffled->begin(), shuffled->end(), 1);
    std::shuffle(shuffled->begin(), shuffled->end(), std::mt19937(seed));
    return [shuffled, levels](int c, int l) { return (*shuffled)[static_cast<std::size_t>(c * levels + l)]; };
}

AnalysisModel laidOut(const ModelPart& part, int stage = 1) {
    AnalysisModel m = readModel(part);
    BuildSkylineAddresses(m);
    m.stageNumber = stage;
    return m;
}

TEST(ProfileReducingOrder, TakesEveryNodeOnceAcrossSeparateParts) {
    ModelPart p = grid(4, 3, columnByColumn(3));
    for (int n = 0; n < 3; ++n) addNode(p, 100.0 + n, 0);  // nodes 13..15: a bar 13-15, node 14 alone
    addElement(p, 15, 13);
    const AnalysisModel m = laidOut(p);
    const NodeGraph g = nodeGraphOf(m);
    std::vector<int> order = profileReducingOrder(m, g);
    ASSERT_EQ(order.size(), 16u);
    std::sort(order.begin() + 1, order.end());
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(order[static_cast<std::size_t>(n)], n);
}

TEST(ProfileReducingOrder, DependsOnTheStructureNotOnItsNumbering) {
    auto placesInOrder = [](const ModelPart& p) {
        const AnalysisModel m = laidOut(p);
        const std::vector<int> order = profileReducingOrder(m, nodeGraphOf(m));
        std::vector<std::pair<double, double>> places;
        for (std::size_t k = 1; k < order.size(); ++k)
            places.emplace_back(m.nodeCoordinates[order[k]][1], m.nodeCoordinates[order[k]][2]);
        return places;
    };
    const auto natural = placesInOrder(grid(12, 9, columnByColumn(9)));
    EXPECT_EQ(placesInOrder(grid(12, 9, atRandom(12, 9, 3))), natural);
    EXPECT_EQ(placesInOrder(grid(12, 9, atRandom(12, 9, 4))), natural);
}

// The order taken is, per connected part, the candidate whose factorisation costs least: for a
// structure of one part its cost is the least of the candidates' costs, and they differ (the
// dearest candidate of a stayed bridge doubles its run). With parts apart, no whole candidate
// costs less than the order taken.
TEST(ProfileReducingOrder, TakesTheCheapestCandidate) {
    // A deck on pylons with cables from each pylon to nodes far along the deck.
    const auto stayed = [](const Numbering& number) {
        ModelPart p = grid(40, 2, number);
        p.sections.push_back({60, 0.001, 1, 1, 1});
        for (int c = 2; c < 40; c += 3) {
            const int pylon = c < 20 ? 10 : 30;
            if (c != pylon) addElement(p, number(pylon, 1), number(c, 0), 2, 0, 0);
        }
        return p;
    };
    const struct {
        const char* what;
        ModelPart part;
        bool onePart;
    } cases[] = {
        {"a square frame", grid(20, 20, columnByColumn(20)), true},
        {"a square frame numbered at random", grid(20, 20, atRandom(20, 20, 5)), true},
        {"a long strip", grid(80, 8, atRandom(80, 8, 6)), true},
        {"a stayed deck", stayed(columnByColumn(2)), true},
        {"two frames apart", [] {
             ModelPart p = grid(12, 10, atRandom(12, 10, 7));
             const int first = static_cast<int>(p.nodes.size());
             for (int n = 0; n < 30; ++n) addNode(p, 500.0 + 5 * (n % 6), -3.0 * (n / 6));
             for (int n = 1; n < 30; ++n) addElement(p, first + n, first + n + 1);
             for (int n = 1; n + 6 <= 30; ++n) addElement(p, first + n, first + n + 6);
             return p;
         }(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AnalysisModel m = laidOut(c.part);
        const NodeGraph g = nodeGraphOf(m);
        const double taken = factorisationCost(g, profileReducingOrder(m, g));
        const std::vector<std::vector<int>> candidates = candidateOrders(m, g);
        ASSERT_GT(candidates.size(), 1u);
        std::vector<double> costs;
        for (const std::vector<int>& order : candidates) {
            ASSERT_EQ(order.size(), static_cast<std::size_t>(m.nodeCount) + 1);
            costs.push_back(factorisationCost(g, order));
        }
        const double cheapest = *std::min_element(costs.begin(), costs.end());
        EXPECT_LT(cheapest, *std::max_element(costs.begin(), costs.end())) << "the candidates cost alike";
        if (c.onePart)
            EXPECT_EQ(taken, cheapest);
        else
            EXPECT_LE(taken, cheapest);
    }
}

// The cost is summed node by node; it must be the count row by row and column by column of
// i - max(F(b), F(i)) over the profile, for any graph and any order (parts apart included).
TEST(FactorisationCost, IsTheRowByRowCountOfTheProfile) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 60; ++trial) {
        const int nodes = 1 + static_cast<int>(random() % 120);
        std::vector<std::vector<int>> lists(static_cast<std::size_t>(nodes) + 2);
        const auto join = [&](int a, int b) {
            lists[static_cast<std::size_t>(a)].push_back(b);
            lists[static_cast<std::size_t>(b)].push_back(a);
        };
        for (int k = static_cast<int>(random() % (3 * nodes)); k > 0; --k) {
            const int a = 1 + static_cast<int>(random() % nodes), b = 1 + static_cast<int>(random() % nodes);
            if (a != b) join(a, b);
        }
        if (trial % 3 == 0)
            for (int a = 1; a < nodes; ++a) join(a, a + 1);
        NodeGraph g;
        g.nodes = nodes;
        g.start.assign(static_cast<std::size_t>(nodes) + 2, 0);
        for (int a = 1; a <= nodes; ++a) {
            auto& l = lists[static_cast<std::size_t>(a)];
            std::sort(l.begin(), l.end());
            l.erase(std::unique(l.begin(), l.end()), l.end());
            g.start[static_cast<std::size_t>(a) + 1] = g.start[static_cast<std::size_t>(a)] + static_cast<int>(l.size());
            g.neighbour.insert(g.neighbour.end(), l.begin(), l.end());
        }
        std::vector<int> order(static_cast<std::size_t>(nodes) + 1);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin() + 1, order.end(), random);

        // F of every equation row from the node each row belongs to.
        std::vector<int> place(static_cast<std::size_t>(nodes) + 1);
        for (int p = 1; p <= nodes; ++p) place[static_cast<std::size_t>(order[static_cast<std::size_t>(p)])] = p;
        std::vector<long long> first(3 * static_cast<std::size_t>(nodes));
        for (int p = 1; p <= nodes; ++p) {
            const int n = order[static_cast<std::size_t>(p)];
            int earliest = p;
            for (int k = g.start[static_cast<std::size_t>(n)]; k < g.start[static_cast<std::size_t>(n) + 1]; ++k)
                earliest = std::min(earliest, place[static_cast<std::size_t>(g.neighbour[static_cast<std::size_t>(k)])]);
            for (int j = 0; j < 3; ++j) first[static_cast<std::size_t>(3 * (p - 1) + j)] = 3LL * (earliest - 1);
        }
        long long counted = 0;
        for (std::size_t b = 0; b < first.size(); ++b)
            for (long long i = first[b]; i < static_cast<long long>(b); ++i)
                counted += i - std::max(first[b], first[static_cast<std::size_t>(i)]);
        EXPECT_EQ(factorisationCost(g, order), static_cast<double>(counted)) << "trial " << trial;
    }
}

TEST(SkylineStoreForRun, ReordersOnlyWhereItsOwnOrderCutsTheFactorisation) {
    const struct {
        const char* what;
        ModelPart part;
        bool reordered;
    } cases[] = {
        {"small, numbered at random", grid(6, 5, atRandom(6, 5, 1)), false},
        {"a long strip numbered across", grid(80, 8, columnByColumn(8)), false},
        {"a square numbered column by column", grid(20, 20, columnByColumn(20)), true},
        {"large, numbered at random", grid(20, 20, atRandom(20, 20, 2)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AnalysisModel m = laidOut(c.part);
        const long long user = m.diagonalAddresses[static_cast<std::size_t>(m.equationCount())];
        const SkylineStore store = SkylineStore::forRun(m);
        EXPECT_EQ(store.reordered(), c.reordered);
        const NodeGraph g = nodeGraphOf(m);
        std::vector<int> numbering(static_cast<std::size_t>(m.nodeCount) + 1);
        std::iota(numbering.begin(), numbering.end(), 0);
        const double own = factorisationCost(g, profileReducingOrder(m, g)), users = factorisationCost(g, numbering);
        if (!c.reordered) {
            EXPECT_EQ(store.length(), user);
            if (user >= SkylineStore::kReorderFrom) {
                EXPECT_GT(own, SkylineStore::kReorderBelow * users);
            }
            continue;
        }
        EXPECT_LE(own, SkylineStore::kReorderBelow * users);
        EXPECT_EQ(store.length(), profileLength(g, profileReducingOrder(m, g)));
        // The user's quantities keep their meaning.
        EXPECT_EQ(store.halfBandwidth(), m.halfBandwidth);
        for (int k = 1; k <= store.equations(); ++k) ASSERT_EQ(store.equationAt(store.rowOf(k)), k);
    }
}

// The same stage assembled into the user's store and the run's store: the same entries, and
// solutions equal to rounding.
TEST(SkylineStoreForRun, SolvesTheSameSystemInItsOwnOrder) {
    ModelPart p = grid(20, 20, atRandom(20, 20, 9));
    for (std::size_t e = 0; e < p.elements.size(); e += 3) p.elementStages[e].install = 2;  // some not yet built
    for (const int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        const AnalysisModel m = laidOut(p, stage);
        SkylineStore user(m);
        SkylineStore own = SkylineStore::forRun(m);
        ASSERT_TRUE(own.reordered());
        AssembleStiffness(m, user);
        AssembleStiffness(m, own);
        const int n = user.equations();
        // Both layouts hold the same stiffness (outside a profile it is 0).
        auto dense = [n](const SkylineStore& s) {
            std::vector<double> k(static_cast<std::size_t>(n + 1) * (n + 1), 0.0);
            for (int r = 1; r <= n; ++r)
                for (int c = s.firstColumn(r); c <= r; ++c) {
                    const int a = s.equationAt(r), b = s.equationAt(c);
                    k[static_cast<std::size_t>(std::max(a, b)) * (n + 1) + std::min(a, b)] =
                        s.data()[s.diagonal(r) - (r - c)];
                }
            return k;
        };
        ASSERT_EQ(dense(own), dense(user));
        std::mt19937 rng(stage);
        std::uniform_real_distribution<double> load(-5, 5);
        for (int k = 1; k <= n; ++k) user.rhs(k) = own.rhs(k) = load(rng);
        SolveSkyline(user, 1, 1, n);
        SolveSkyline(user, 2, 1, n);
        SolveSkyline(own, 3, 1, n);
        double scale = 0;
        for (int k = 1; k <= n; ++k) scale = std::max(scale, std::fabs(user.rhs(k)));
        ASSERT_GT(scale, 1e-6);
        for (int k = 1; k <= n; ++k) EXPECT_NEAR(own.rhs(k), user.rhs(k), 1e-10 * scale) << "equation " << k;
    }
}

std::string failureOf(SkylineStore& store, int mode) {
    try {
        SolveSkyline(store, mode, 1, store.equations());
    } catch (const RunDataError& e) {
        return e.where();
    }
    return "no failure";
}

TEST(SkylineStoreForRun, NamesTheUsersEquationsInItsMessages) {
    // An unsupported bar beside the frame (nodes 401 and 402): a mechanism in any order.
    ModelPart p = grid(20, 20, atRandom(20, 20, 6));
    addNode(p, 200, 0);
    addNode(p, 205, 0);
    addElement(p, 402, 401);
    {
        const AnalysisModel m = laidOut(p);
        SkylineStore user(m), own = SkylineStore::forRun(m);
        ASSERT_TRUE(own.reordered());
        auto failure = [&](SkylineStore& s) {
            try {
                AssembleAndFactorise(m, s, 1, s.equations());
            } catch (const RunDataError& e) {
                return e.where();
            }
            return std::string("no failure");
        };
        // The pivot the user's order meets first, as every run named it.
        const std::string expected = failure(user);
        EXPECT_NE(expected.find("（节点402，"), std::string::npos) << expected;
        EXPECT_EQ(failure(own), expected);
    }
    // A straight chain of two hinged bars held at its ends (nodes 401-403-402) loaded across at
    // node 403: the floating translation is named as in the user's order.
    addNode(p, 210, 0);
    p.elements.back().nodeJ = 403;
    p.elements.back().endCodeI = p.elements.back().endCodeJ = 0;
    addElement(p, 403, 401, 1, 0, 0);
    for (int node : {401, 402})
        for (int d = 1; d <= 2; ++d) addSupport(p, node, d);
    const AnalysisModel m = laidOut(p);
    SkylineStore user(m), own = SkylineStore::forRun(m);
    ASSERT_TRUE(own.reordered());
    for (SkylineStore* s : {&user, &own}) {
        AssembleStiffness(m, *s);
        SolveSkyline(*s, 1, 1, s->equations());
        s->rhs(3 * 402 + 2) = 1;  // node 403 Y
    }
    const std::string expected = failureOf(user, 2);
    EXPECT_NE(expected.find("方程1208（节点403，自由度2）"), std::string::npos) << expected;
    EXPECT_EQ(failureOf(own, 2), expected);
}

TEST(AssembleAndFactorise, FactorisesOnlyAStiffnessItDoesNotHold) {
    const AnalysisModel base = laidOut(grid(5, 4, columnByColumn(4)));
    SkylineStore store(base);
    const int n = store.equations();
    AnalysisModel m = base;
    AssembleAndFactorise(m, store, 1, n);
    const SkylineStore& held = store;  // reading the layout through a writable store forgets what it holds
    const std::vector<double> factorised(held.data(), held.data() + held.length() + 1);
    EXPECT_EQ(store.factorisations().factorised, 1);

    AssembleAndFactorise(m, store, 1, n);  // the same stiffness: the store is left as it is
    EXPECT_EQ(store.factorisations().factorised, 1);
    EXPECT_EQ(store.factorisations().skipped, 1);
    EXPECT_EQ(std::memcmp(held.data(), factorised.data(), factorised.size() * sizeof(double)), 0);

    const struct {
        const char* what;
        std::function<void(AnalysisModel&, SkylineStore&)> change;
        int first, last;
    } changes[] = {
        {"an element taken out", [](AnalysisModel& a, SkylineStore&) { a.elementStages[7][2] = -a.elementStages[7][2]; }, 1, n},
        {"the element back", [](AnalysisModel& a, SkylineStore&) { a.elementStages[7][2] = -a.elementStages[7][2]; }, 1, n},
        {"another range", [](AnalysisModel&, SkylineStore&) {}, 4, n},
        {"a support released", [](AnalysisModel& a, SkylineStore&) { a.supportStages[2][3] = 1; }, 4, n},
        {"a cleared profile", [](AnalysisModel&, SkylineStore& s) { s.clearProfile(); }, 4, n},
        {"an entry written", [](AnalysisModel&, SkylineStore& s) { s.at(9, 9) += 1; }, 4, n},
        {"a factorisation of its own",
         [](AnalysisModel& a, SkylineStore& s) {
             s.clearProfile();
             AssembleStiffness(a, s);
             SolveSkyline(s, 1, 4, s.equations());
         },
         4, n},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change(m, store);
        const long long before = store.factorisations().factorised;
        AssembleAndFactorise(m, store, c.first, c.last);
        EXPECT_EQ(store.factorisations().factorised, before + 1);
        // What was factorised is what a fresh store factorises.
        SkylineStore fresh(base);
        fresh.clearProfile();
        AssembleStiffness(m, fresh);
        SolveSkyline(fresh, 1, c.first, c.last);
        EXPECT_EQ(std::memcmp(held.data(), std::as_const(fresh).data(), sizeof(double) * (held.length() + 1)), 0);
    }
    EXPECT_EQ(store.factorisations().skipped, 1);
}

// A portal frame of three members with a cable across it (element 1, its own material), fixed
// at both feet: every input the assembly reads has a place in it.
AnalysisModel stayedPortal() {
    ModelPart p;
    p.materials = {{195, 78.5, 0.000012}, {34.5, 26, 0.00001}};
    p.sections = {{100, 2, 10, 10, 2}, {0.5, 0.0001, 1, 1, 1}};
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, -6.0}, {8.0, -6.0}, {8.0, 0.0}}) addNode(p, x, y);
    addElement(p, 1, 3, 2, 0, 0);
    addElement(p, 1, 2);
    addElement(p, 2, 3);
    addElement(p, 3, 4);
    p.cableCount = 1;
    for (int node : {1, 4})
        for (int d = 1; d <= 3; ++d) addSupport(p, node, d);
    return laidOut(p);
}

TEST(AssembleAndFactorise, AnyChangeOfWhatTheAssemblyReadsFactorisesAgain) {
    const AnalysisModel laidOutAtFirst = stayedPortal();  // the store's layout
    AnalysisModel m = laidOutAtFirst;
    SkylineStore store(m);
    const int n = store.equations();
    AssembleAndFactorise(m, store, 1, n);
    const struct {
        const char* what;
        std::function<void(AnalysisModel&)> change;  // none: the same stiffness, skipped
    } steps[] = {
        {"nothing changed", nullptr},
        {"the cable's modulus corrected", [](AnalysisModel& a) { a.materials[1][1] *= 0.995; }},
        {"nothing changed", nullptr},
        {"a cross-section term", [](AnalysisModel& a) { a.typeTerms[a.elementEnds[3].type][3] *= 1.5; }},
        {"an end code", [](AnalysisModel& a) { a.elementDefinitions[3][6] = 0; }},
        {"an end node", [](AnalysisModel& a) { a.elementEnds[1].nodeJ = 2; }},
        {"a support released", [](AnalysisModel& a) { a.supportStages[6][3] = a.stageNumber; }},
        {"a support's direction", [](AnalysisModel& a) { a.supportPlaces[5].direction = 3; }},
        {"nothing changed", nullptr},
        {"the cable tensioned (out of the stiffness)", [](AnalysisModel& a) { a.elementStages[1][2] *= -1; }},
        {"nothing changed", nullptr},
        {"the tensioned cable back", [](AnalysisModel& a) { RestoreTensionedElements(a); }},
        {"nothing changed", nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const FactorisationCount before = store.factorisations();
        if (step.change) step.change(m);
        AssembleAndFactorise(m, store, 1, n);
        const FactorisationCount after = store.factorisations();
        EXPECT_EQ(after.factorised - before.factorised, step.change ? 1 : 0);
        EXPECT_EQ(after.skipped - before.skipped, step.change ? 0 : 1);
        // Whatever was skipped or done, the store holds the factorisation of the stiffness now.
        SkylineStore fresh(laidOutAtFirst);
        AssembleStiffness(m, fresh);
        SolveSkyline(fresh, 1, 1, n);
        const SkylineStore& held = store;
        EXPECT_EQ(std::memcmp(held.data(), std::as_const(fresh).data(), sizeof(double) * (held.length() + 1)), 0);
    }
}


// Stages that change the structure in one place: the rows before the first row the change
// reaches keep their factorisation, and the store holds, bit for bit, what a whole assembly and
// factorisation give; a mechanism met in the rows made again is named as a whole factorisation
// names it.
TEST(AssembleAndFactorise, AChangeReachingLaterRowsKeepsTheRowsBeforeIt) {
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "the run's order" : "the user's order");
        ModelPart p = grid(20, 20, own ? atRandom(20, 20, 4) : columnByColumn(20));
        // An unsupported bar beside the frame, built in a later stage: a mechanism when it comes.
        addNode(p, 200, 0);
        addNode(p, 205, 0);
        addElement(p, 402, 401);
        p.elementStages.back().install = 3;
        const AnalysisModel laidOutAtFirst = laidOut(p);
        AnalysisModel m = laidOutAtFirst;
        SkylineStore store = own ? SkylineStore::forRun(m) : SkylineStore(m);
        ASSERT_EQ(store.reordered(), own);
        const int n = store.equations();
        const SkylineStore blank = own ? SkylineStore::forRun(laidOutAtFirst) : SkylineStore(laidOutAtFirst);
        auto fresh = [&] {
            SkylineStore f = blank;
            AssembleStiffness(m, f);
            return f;
        };
        AssembleAndFactorise(m, store, 1, n);
        std::mt19937 rng(own ? 7 : 8);
        std::uniform_int_distribution<int> element(1, m.elementCount - 1), support(1, m.supportCount);
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE(step);
            if (step % 3 == 2) {
                // A support released or held again.
                auto& released = m.supportStages[support(rng)][3];
                released = released == m.stageNumber ? -1 : m.stageNumber;
            } else {
                // An element taken out or put back.
                auto& removal = m.elementStages[element(rng)][2];
                removal = -removal;
            }
            AssembleAndFactorise(m, store, 1, n);
            SkylineStore whole = fresh();
            SolveSkyline(whole, 1, 1, n);
            const SkylineStore& held = store;
            ASSERT_EQ(std::memcmp(held.data(), std::as_const(whole).data(), sizeof(double) * (held.length() + 1)), 0);
        }
        EXPECT_GT(store.factorisations().partly, 20);
        EXPECT_LT(store.factorisations().partly, store.factorisations().factorised);

        m.stageNumber = 3;  // the bar comes
        std::string named = "no failure", expected = "no failure";
        try {
            AssembleAndFactorise(m, store, 1, n);
        } catch (const RunDataError& e) {
            named = e.where();
        }
        SkylineStore whole = fresh();
        try {
            AssembleAndFactorise(m, whole, 1, n);
        } catch (const RunDataError& e) {
            expected = e.where();
        }
        EXPECT_NE(expected.find("（节点40"), std::string::npos) << expected;
        EXPECT_EQ(named, expected);
    }
}

}  // namespace
