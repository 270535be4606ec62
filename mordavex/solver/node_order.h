#pragma once
// A numbering of the nodes for the solver's own use: the skyline profile follows the order the
// equations are eliminated in, and the order a user numbered the nodes in may make it nearly
// full. The graph is that of the profile: every element joins its two end nodes, whatever its
// install and removal stages.
#include <vector>

#include "mordavex/solver/analysis_model.h"

namespace molva::mordavex {

// The node graph of every element, without self-loops or repeated neighbours.
struct NodeGraph {
    int nodes = 0;
    std::vector<int> start;       // [n] neighbours of n are neighbour[start[n] .. start[n + 1] - 1]
    std::vector<int> neighbour;   // rising node numbers within each node
    int degree(int n) const { return start[n + 1] - start[n]; }
};
NodeGraph nodeGraphOf(const AnalysisModel& model);

// Entries of the profile a node order gives: order[p] is the node eliminated at place p
// (1-based, order[0] unused); each node n at place p takes 9 (p - m) + 6 entries, m the
// earliest place among n and its neighbours.
long long profileLength(const NodeGraph& graph, const std::vector<int>& order);

// What the skyline factorisation of the profile a node order gives costs: its multiplications
// (each with a subtraction), for every row b and column i of the profile i - max(F(b), F(i)).
// The work grows with the squares of the rows' heights, not with the profile's length alone.
double factorisationCost(const NodeGraph& graph, const std::vector<int>& order);

// Of several profile-reducing orders (reverse Cuthill-McKee and Sloan's, each from a
// pseudo-peripheral node of every connected part), per part the one whose factorisation costs
// least. Ties between nodes are broken by their place in the plane (x, then y) and only then by
// their number, so a renumbering of the same structure gives the same order of its nodes.
std::vector<int> profileReducingOrder(const AnalysisModel& model, const NodeGraph& graph);

// The orders profileReducingOrder weighs, each made whole: every part in that candidate's order.
std::vector<std::vector<int>> candidateOrders(const AnalysisModel& model, const NodeGraph& graph);

}  // namespace molva::mordavex
