#include "mordavex/solver/node_order.h"

#include <algorithm>
#include <numeric>

namespace molva::mordavex {

NodeGraph nodeGraphOf(const AnalysisModel& model) {
    NodeGraph g;
    g.nodes = model.nodeCount;
    const auto rows = static_cast<std::size_t>(g.nodes) + 2;
    std::vector<std::vector<int>> lists(rows);
    for (int e = 1; e <= model.elementCount; ++e) {
        const int i = model.elementEnds[e].nodeI, j = model.elementEnds[e].nodeJ;
        if (i == j || i < 1 || j < 1 || i > g.nodes || j > g.nodes) continue;
        lists[static_cast<std::size_t>(i)].push_back(j);
        lists[static_cast<std::size_t>(j)].push_back(i);
    }
    g.start.assign(rows, 0);
    for (int n = 1; n <= g.nodes; ++n) {
        auto& l = lists[static_cast<std::size_t>(n)];
        std::sort(l.begin(), l.end());
        l.erase(std::unique(l.begin(), l.end()), l.end());
        g.start[static_cast<std::size_t>(n) + 1] = g.start[static_cast<std::size_t>(n)] + static_cast<int>(l.size());
    }
    g.neighbour.reserve(static_cast<std::size_t>(g.start[static_cast<std::size_t>(g.nodes) + 1]));
    for (int n = 1; n <= g.nodes; ++n)
        g.neighbour.insert(g.neighbour.end(), lists[static_cast<std::size_t>(n)].begin(),
                           lists[static_cast<std::size_t>(n)].end());
    return g;
}

namespace {

// The profile of the nodes `part` placed one after the other (any offset gives the same sum).
long long partProfile(const NodeGraph& g, const std::vector<int>& part, std::vector<int>& place) {
    for (std::size_t p = 0; p < part.size(); ++p) place[static_cast<std::size_t>(part[p])] = static_cast<int>(p);
    long long length = 0;
    for (std::size_t p = 0; p < part.size(); ++p) {
        const int n = part[p];
        int earliest = static_cast<int>(p);
        for (int k = g.start[n]; k < g.start[n + 1]; ++k) earliest = std::min(earliest, place[g.neighbour[k]]);
        length += 9LL * (static_cast<long long>(p) - earliest) + 6;
    }
    return length;
}

// Multiplications of the skyline factorisation of the nodes `part` placed one after the other:
// every row b and column i of the profile take i - max(F(b), F(i)) of them. A node at place p
// reaching back to place e gives its three rows the first column 3e + 1 (0-based places), so the
// sum goes node by node: over the three columns of a node q in [e, p) the three rows of p take
// 3·(9q + 3 - 9·max(e, e(q))), and among themselves 9·(p - e) + 1. Every term is a whole number
// and the total stays far below 2^53, so the sum is the row by row sum, exactly.
double partCost(const NodeGraph& g, const std::vector<int>& part, std::vector<int>& place) {
    for (std::size_t p = 0; p < part.size(); ++p) place[static_cast<std::size_t>(part[p])] = static_cast<int>(p);
    std::vector<long long> reach(part.size());
    long long cost = 0;
    for (std::size_t p = 0; p < part.size(); ++p) {
        const int n = part[p];
        int earliest = static_cast<int>(p);
        for (int k = g.start[n]; k < g.start[n + 1]; ++k) earliest = std::min(earliest, place[g.neighbour[k]]);
        const long long e = earliest, at = static_cast<long long>(p);
        reach[p] = e;
        long long across = 0;
        for (long long q = e; q < at; ++q) across += 9 * q + 3 - 9 * std::max(e, reach[static_cast<std::size_t>(q)]);
        cost += 3 * across + 9 * (at - e) + 1;
    }
    return static_cast<double>(cost);
}

class Orderer {
public:
    Orderer(const AnalysisModel& model, const NodeGraph& graph) : g_(graph) {
        const auto rows = static_cast<std::size_t>(g_.nodes) + 1;
        // Place in the plane first, so that ties do not depend on how the nodes were numbered.
        std::vector<int> byPlace(static_cast<std::size_t>(g_.nodes));
        std::iota(byPlace.begin(), byPlace.end(), 1);
        std::sort(byPlace.begin(), byPlace.end(), [&](int a, int b) {
            const auto& pa = model.nodeCoordinates[static_cast<std::size_t>(a)];
            const auto& pb = model.nodeCoordinates[static_cast<std::size_t>(b)];
            if (pa[1] != pb[1]) return pa[1] < pb[1];
            if (pa[2] != pb[2]) return pa[2] < pb[2];
            return a < b;
        });
        rank_.assign(rows, 0);
        for (std::size_t r = 0; r < byPlace.size(); ++r) rank_[static_cast<std::size_t>(byPlace[r])] = static_cast<int>(r);
        distance_.assign(rows, -1);
        place_.assign(rows, 0);
        status_.assign(rows, 0);
        priority_.assign(rows, 0);
        byRank_ = std::move(byPlace);
    }

    // The orders weighed for each connected part, the part's nodes in each candidate's order.
    std::vector<std::vector<std::vector<int>>> candidatesByPart() {
        std::vector<std::vector<std::vector<int>>> parts;
        std::vector<char> done(static_cast<std::size_t>(g_.nodes) + 1, 0);
        for (int seed : byRank_) {
            if (done[static_cast<std::size_t>(seed)]) continue;
            const std::vector<int> part = levels(seed).nodes;
            for (int n : part) done[static_cast<std::size_t>(n)] = 1;
            const auto [from, to] = peripheralPair(part);
            std::vector<std::vector<int>>& candidates = parts.emplace_back();
            candidates.push_back(reverseCuthillMcKee(from, part.size()));
            // Sloan's weights from distance-led to front-led: which costs least depends on the
            // structure (a stayed deck's cables join nodes far apart along it).
            for (const auto& [w1, w2] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{1, 1}, std::pair{4, 1},
                                         std::pair{1, 4}, std::pair{8, 1}, std::pair{16, 1}, std::pair{1, 8}})
                candidates.push_back(sloan(from, to, part, w1, w2));
        }
        return parts;
    }

    // Per part the candidate whose factorisation costs least (the first of equal ones).
    std::vector<int> order() {
        std::vector<int> result{0};
        result.reserve(static_cast<std::size_t>(g_.nodes) + 1);
        for (const std::vector<std::vector<int>>& candidates : candidatesByPart()) {
            std::size_t best = 0;
            double bestCost = partCost(g_, candidates[0], place_);
            for (std::size_t c = 1; c < candidates.size(); ++c) {
                const double cost = partCost(g_, candidates[c], place_);
                if (cost < bestCost) {
                    best = c;
                    bestCost = cost;
                }
            }
            result.insert(result.end(), candidates[best].begin(), candidates[best].end());
        }
        return result;
    }

private:
    bool before(int a, int b) const { return rank_[static_cast<std::size_t>(a)] < rank_[static_cast<std::size_t>(b)]; }
    // Lower degree first, then place.
    bool lighter(int a, int b) const {
        const int da = g_.degree(a), db = g_.degree(b);
        return da != db ? da < db : before(a, b);
    }

    struct Levels {
        std::vector<int> nodes;  // breadth first from the root
        int depth = 0;           // number of levels
        std::size_t lastLevel = 0;  // nodes[lastLevel ..] form the last level
    };
    // The rooted level structure of root's connected part; distance_ holds each node's level.
    Levels levels(int root) {
        Levels l;
        for (int n : visited_) distance_[static_cast<std::size_t>(n)] = -1;
        visited_.clear();
        l.nodes.push_back(root);
        distance_[static_cast<std::size_t>(root)] = 0;
        for (std::size_t head = 0; head < l.nodes.size(); ++head) {
            const int n = l.nodes[head];
            const int d = distance_[static_cast<std::size_t>(n)];
            for (int k = g_.start[n]; k < g_.start[n + 1]; ++k) {
                const int m = g_.neighbour[k];
                if (distance_[static_cast<std::size_t>(m)] >= 0) continue;
                distance_[static_cast<std::size_t>(m)] = d + 1;
                l.nodes.push_back(m);
            }
        }
        visited_ = l.nodes;
        l.depth = distance_[static_cast<std::size_t>(l.nodes.back())] + 1;
        l.lastLevel = l.nodes.size();
        while (l.lastLevel > 0 && distance_[static_cast<std::size_t>(l.nodes[l.lastLevel - 1])] == l.depth - 1)
            --l.lastLevel;
        return l;
    }

    // Two nodes far apart (George and Liu): from a node of least degree, move to the lightest node
    // of the last level while that deepens the level structure.
    std::pair<int, int> peripheralPair(const std::vector<int>& part) {
        int root = *std::min_element(part.begin(), part.end(), [&](int a, int b) { return lighter(a, b); });
        for (std::size_t step = 0; step < part.size(); ++step) {
            const Levels from = levels(root);
            const int far = *std::min_element(from.nodes.begin() + static_cast<std::ptrdiff_t>(from.lastLevel),
                                              from.nodes.end(), [&](int a, int b) { return lighter(a, b); });
            if (levels(far).depth <= from.depth) return {root, far};
            root = far;
        }
        return {root, root};
    }

    std::vector<int> reverseCuthillMcKee(int root, std::size_t size) {
        std::vector<int> seq{root};
        seq.reserve(size);
        for (int n : visited_) status_[static_cast<std::size_t>(n)] = 0;
        status_[static_cast<std::size_t>(root)] = 1;
        std::vector<int> next;
        for (std::size_t head = 0; head < seq.size(); ++head) {
            const int n = seq[head];
            next.clear();
            for (int k = g_.start[n]; k < g_.start[n + 1]; ++k) {
                const int m = g_.neighbour[k];
                if (status_[static_cast<std::size_t>(m)]) continue;
                status_[static_cast<std::size_t>(m)] = 1;
                next.push_back(m);
            }
            std::sort(next.begin(), next.end(), [&](int a, int b) { return lighter(a, b); });
            seq.insert(seq.end(), next.begin(), next.end());
        }
        std::reverse(seq.begin(), seq.end());
        return seq;
    }

    // Sloan's profile and wavefront reduction: the next node is the one of highest priority among
    // those next to the front, the priority rewarding distance from the end node (w1) and
    // penalising the nodes a choice would bring into the front (w2).
    std::vector<int> sloan(int from, int to, const std::vector<int>& part, int w1, int w2) {
        enum : char { kInactive, kPreactive, kActive, kPostactive };
        levels(to);  // distances from the end node
        for (int n : part) {
            status_[static_cast<std::size_t>(n)] = kInactive;
            priority_[static_cast<std::size_t>(n)] =
                static_cast<long long>(w1) * distance_[static_cast<std::size_t>(n)] -
                static_cast<long long>(w2) * (g_.degree(n) + 1);
        }
        std::vector<int> seq;
        seq.reserve(part.size());
        std::vector<int> queue{from};
        status_[static_cast<std::size_t>(from)] = kPreactive;
        auto enter = [&](int n) {
            if (status_[static_cast<std::size_t>(n)] != kInactive) return;
            status_[static_cast<std::size_t>(n)] = kPreactive;
            queue.push_back(n);
        };
        while (!queue.empty()) {
            std::size_t pick = 0;
            for (std::size_t q = 1; q < queue.size(); ++q) {
                const long long a = priority_[static_cast<std::size_t>(queue[q])];
                const long long b = priority_[static_cast<std::size_t>(queue[pick])];
                if (a > b || (a == b && before(queue[q], queue[pick]))) pick = q;
            }
            const int n = queue[pick];
            queue[pick] = queue.back();
            queue.pop_back();
            if (status_[static_cast<std::size_t>(n)] == kPreactive)
                for (int k = g_.start[n]; k < g_.start[n + 1]; ++k) {
                    const int m = g_.neighbour[k];
                    priority_[static_cast<std::size_t>(m)] += w2;
                    enter(m);
                }
            status_[static_cast<std::size_t>(n)] = kPostactive;
            seq.push_back(n);
            for (int k = g_.start[n]; k < g_.start[n + 1]; ++k) {
                const int m = g_.neighbour[k];
                if (status_[static_cast<std::size_t>(m)] != kPreactive) continue;
                status_[static_cast<std::size_t>(m)] = kActive;
                priority_[static_cast<std::size_t>(m)] += w2;
                for (int j = g_.start[m]; j < g_.start[m + 1]; ++j) {
                    const int o = g_.neighbour[j];
                    if (status_[static_cast<std::size_t>(o)] != kPostactive) priority_[static_cast<std::size_t>(o)] += w2;
                    enter(o);
                }
            }
        }
        return seq;
    }

    const NodeGraph& g_;
    std::vector<int> rank_;
    std::vector<int> byRank_;
    std::vector<int> distance_;
    std::vector<int> visited_;
    std::vector<int> place_;
    std::vector<char> status_;
    std::vector<long long> priority_;
};

}  // namespace

double factorisationCost(const NodeGraph& graph, const std::vector<int>& order) {
    std::vector<int> place(static_cast<std::size_t>(graph.nodes) + 1, 0);
    return partCost(graph, std::vector<int>(order.begin() + 1, order.end()), place);
}

long long profileLength(const NodeGraph& graph, const std::vector<int>& order) {
    std::vector<int> place(static_cast<std::size_t>(graph.nodes) + 1, 0);
    return partProfile(graph, std::vector<int>(order.begin() + 1, order.end()), place);
}

std::vector<int> profileReducingOrder(const AnalysisModel& model, const NodeGraph& graph) {
    return Orderer(model, graph).order();
}

std::vector<std::vector<int>> candidateOrders(const AnalysisModel& model, const NodeGraph& graph) {
    const std::vector<std::vector<std::vector<int>>> parts = Orderer(model, graph).candidatesByPart();
    std::vector<std::vector<int>> whole(parts.empty() ? 0 : parts.front().size(), std::vector<int>{0});
    for (const auto& candidates : parts)
        for (std::size_t c = 0; c < whole.size(); ++c) whole[c].insert(whole[c].end(), candidates[c].begin(), candidates[c].end());
    return whole;
}

}  // namespace molva::mordavex
