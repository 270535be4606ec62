#include "mordavex/solver/assembly.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mordavex/run_text/run_data_error.h"

namespace molva::mordavex {

EndFixity endFixity(int endCodeI, int endCodeJ) {
    if (endCodeI == 1 && endCodeJ == 1) return {1, 1, 1, 1, 1, 1, 1};
    if (endCodeI == 1 && endCodeJ == 0) return {1, 0.25, 0.5, 0.75, 0, 1, 0};
    if (endCodeI == 0 && endCodeJ == 1) return {1, 0.25, 0.5, 0.75, 0, 0, 1};
    return {1, 0, 0, 0, 0, 0, 0};  // both hinged (other codes are refused when the model is read)
}

double modulusFactor(const AnalysisModel& model, int e) {
    return e <= model.cableCount ? model.materials[e][1] : 1.0;
}

void AssembleStiffness(const AnalysisModel& model, SkylineStore& store, int fromRow) {
    const int stage = model.stageNumber;
    std::vector<unsigned char> touched(static_cast<std::size_t>(model.nodeCount) + 1, 0);
    double* const profile = store.data();
    for (int e = 1; e <= model.elementCount; ++e) {
        if (!model.elementActive(e, stage)) continue;
        const auto& ends = model.elementEnds[e];
        touched[ends.nodeI] = touched[ends.nodeJ] = 1;
        // A node's three rows follow one another, its rotation's last.
        if (std::max(store.rowOf(3 * ends.nodeI), store.rowOf(3 * ends.nodeJ)) < fromRow) continue;
        const auto& t = model.typeTerms[ends.type];
        const auto& def = model.elementDefinitions[e];
        const EndFixity f = endFixity(def[5], def[6]);
        const double F = modulusFactor(model, e);

        const double kxx = ((t[8] * t[1]) * f.axial + (t[2] * t[9]) * f.shear) * F;
        const double kyy = ((t[8] * t[2]) * f.shear + (t[1] * t[9]) * f.axial) * F;
        const double kxy = ((f.axial * t[1] - f.shear * t[2]) * t[7]) * F;
        const double kxr = ((t[6] * t[4]) * f.bending) * F;
        const double kyr = ((t[5] * t[4]) * f.bending) * F;
        const double krr = ((t[3] + t[3]) * f.rotation) * F;
        const double krr2 = (f.carryOver * t[3]) * F;
        const double rI = f.rotationI;
        const double rJ = f.rotationJ;

        // Lower triangle in the freedoms xI, yI, θI, xJ, yJ, θJ, row by row.
        const double k[21] = {
            kxx,
            kxy, kyy,
            -rI * kxr, rI * kyr, rI * krr,
            -kxx, -kxy, rI * kxr, kxx,
            -kxy, -kyy, -rI * kyr, kxy, kyy,
            -rJ * kxr, rJ * kyr, krr2, rJ * kxr, -rJ * kyr, rJ * krr,
        };
        // Entry (p, q) of the store's rows lies at diagonal(p) - p + q for q <= p.
        const int base[2] = {3 * (ends.nodeI - 1), 3 * (ends.nodeJ - 1)};
        int row[6];
        long long from[6];
        for (int a = 0; a < 6; ++a) {
            row[a] = store.rowOf(base[a / 3] + a % 3 + 1);
            from[a] = store.diagonal(row[a]) - row[a];
        }
        const double* term = k;
        if (fromRow <= 1) {
            for (int a = 0; a < 6; ++a)
                for (int b = 0; b <= a; ++b)
                    profile[row[a] >= row[b] ? from[a] + row[b] : from[b] + row[a]] += *term++;
        } else {
            for (int a = 0; a < 6; ++a)
                for (int b = 0; b <= a; ++b, ++term)
                    if (std::max(row[a], row[b]) >= fromRow)
                        profile[row[a] >= row[b] ? from[a] + row[b] : from[b] + row[a]] += *term;
        }
    }
    for (int k = 1; k <= store.equations(); ++k) {
        if (store.rowOf(k) < fromRow) continue;
        double& d = profile[store.diagonal(store.rowOf(k))];
        const bool guarded = std::fabs(d) < 1e-12;
        if (guarded) d = AnalysisModel::kPenalty;
        // Rotations of pin-jointed nodes are meant to be held by the guard; translations are not.
        store.setFloating(k, guarded && k % 3 != 0 && touched[(k - 1) / 3 + 1]);
    }
    for (int s = 1; s <= model.supportCount; ++s) {
        if (!model.supportActive(s, stage)) continue;
        const auto& place = model.supportPlaces[s];
        const int k = 3 * (place.node - 1) + place.direction;
        if (store.rowOf(k) < fromRow) continue;
        store.at(k, k) = AnalysisModel::kPenalty;
        store.setFloating(k, false);
    }
}

namespace {

constexpr std::size_t kElementInputs = 15;  // e, I, J, two end codes, modulus factor, nine type terms
constexpr std::size_t kSupportInputs = 3;   // s, node, direction

// Everything AssembleStiffness reads, in the order it reads it: the node count, the active
// elements with their ends, end codes, modulus factor and type terms, and the active supports.
void recordAssemblyInputs(const AnalysisModel& model, std::vector<double>& record) {
    const int stage = model.stageNumber;
    record.clear();
    record.push_back(model.nodeCount);
    for (int e = 1; e <= model.elementCount; ++e) {
        if (!model.elementActive(e, stage)) continue;
        const auto& ends = model.elementEnds[e];
        const auto& def = model.elementDefinitions[e];
        const auto& t = model.typeTerms[ends.type];
        static_assert(std::tuple_size_v<std::decay_t<decltype(t)>> == 10);
        const double values[kElementInputs] = {static_cast<double>(e), static_cast<double>(ends.nodeI),
                                               static_cast<double>(ends.nodeJ), static_cast<double>(def[5]),
                                               static_cast<double>(def[6]), modulusFactor(model, e), t[1], t[2], t[3],
                                               t[4], t[5], t[6], t[7], t[8], t[9]};
        record.insert(record.end(), values, values + kElementInputs);
    }
    record.push_back(-1.0);  // the supports follow
    for (int s = 1; s <= model.supportCount; ++s) {
        if (!model.supportActive(s, stage)) continue;
        const auto& place = model.supportPlaces[s];
        record.insert(record.end(), {static_cast<double>(s), static_cast<double>(place.node),
                                     static_cast<double>(place.direction)});
    }
}

// The first row of the store whose assembled stiffness the inputs `now` give differently from
// the inputs `held` (bit for bit): equations + 1 when none does, 1 when the node count differs.
// Both records list their elements and their supports by rising number, so they are walked side
// by side; an element or support in one only changes the rows of its nodes.
int firstChangedRow(const std::vector<double>& held, const std::vector<double>& now, const SkylineStore& store) {
    const int equations = store.equations();
    if (held.empty() || held[0] != now[0]) return 1;
    int lowest = equations + 1;
    auto nodeRow = [&](double node) {
        const int n = static_cast<int>(node);
        return n >= 1 && 3 * n <= equations ? store.rowOf(3 * n - 2) : 1;
    };
    auto changedNodes = [&](const double* entry) { lowest = std::min({lowest, nodeRow(entry[1]), nodeRow(entry[2])}); };
    // The supports' part of a record and its entries; the elements' part before it.
    auto walk = [&](std::size_t a, std::size_t aEnd, std::size_t b, std::size_t bEnd, std::size_t width,
                    auto&& changed) {
        while (a < aEnd || b < bEnd) {
            const double* x = a < aEnd ? held.data() + a : nullptr;
            const double* y = b < bEnd ? now.data() + b : nullptr;
            if (x && y && x[0] == y[0]) {
                if (std::memcmp(x, y, width * sizeof(double)) != 0) {
                    changed(x);
                    changed(y);
                }
                a += width;
                b += width;
            } else if (x && (!y || x[0] < y[0])) {
                changed(x);
                a += width;
            } else {
                changed(y);
                b += width;
            }
        }
    };
    auto split = [](const std::vector<double>& r) {
        std::size_t i = 1;
        while (i < r.size() && r[i] != -1.0) i += kElementInputs;
        return i;  // the separator
    };
    const std::size_t heldSplit = split(held), nowSplit = split(now);
    if (heldSplit >= held.size() || nowSplit >= now.size()) return 1;
    walk(1, heldSplit, 1, nowSplit, kElementInputs, changedNodes);
    walk(heldSplit + 1, held.size(), nowSplit + 1, now.size(), kSupportInputs, [&](const double* entry) {
        const int n = static_cast<int>(entry[1]), d = static_cast<int>(entry[2]);
        const int k = 3 * (n - 1) + d;
        lowest = std::min(lowest, k >= 1 && k <= equations ? store.rowOf(k) : 1);
    });
    return lowest;
}

}  // namespace

void AssembleAndFactorise(const AnalysisModel& model, SkylineStore& store, int first, int last) {
    std::vector<double>& now = store.newAssemblyInputs();
    recordAssemblyInputs(model, now);
    const int changed = firstChangedRow(store.assemblyInputs(), now, store);
    std::swap(store.assemblyInputs(), now);
    if (changed > store.equations() && store.holdsFactorisation(first, last)) {
        store.countSkippedFactorisation();
        return;
    }
    // Rows before the first that changed keep what they hold when the store holds the
    // factorisation over this range: each row's factorisation is made of its own row and the
    // rows before it.
    const int from = store.refactorisedFrom(changed, first, last);
    try {
        if (from > 1) {
            store.clearProfileFrom(from);
            AssembleStiffness(model, store, from);
            RefactoriseSkyline(store, first, last, from);
        } else {
            store.clearProfile();
            AssembleStiffness(model, store);
            SolveSkyline(store, 1, first, last);
        }
    } catch (const RunDataError&) {
        if (!store.reordered()) throw;
        // A structure that cannot be solved is named as the user's order names it: the pivot
        // that order meets first. Should that order pass, the failure found here stands.
        SkylineStore users(model);
        AssembleStiffness(model, users);
        SolveSkyline(users, 1, first, last);
        throw;
    }
    store.noteFactorisation(first, last);
}

void ComputeSupportReactions(AnalysisModel& model, const SkylineStore& store, const EndForceTables& lt,
                             int loadTypeNumber) {
    const int stage = model.stageNumber;
    const bool spring = loadTypeNumber == 1 || loadTypeNumber == 3 || loadTypeNumber == 5 ||
                        loadTypeNumber == 6 || loadTypeNumber == 7;
    for (int i = 1; i <= model.supportCount; ++i) {
        if (!model.supportActive(i, stage)) continue;
        const int n = model.supportPlaces[i].node;
        const int d = model.supportPlaces[i].direction;
        double& reaction = model.supportReactions[i];
        if (spring) {
            const double u = store.rhs(3 * (n - 1) + d);
            if (d == 1) reaction = reaction - u * AnalysisModel::kPenalty;
            else if (d == 2) reaction = u * AnalysisModel::kPenalty + reaction;
            else if (d == 3) reaction = reaction - u * AnalysisModel::kPenalty;
            continue;
        }
        for (int e = 1; e <= model.elementCount; ++e) {
            const auto& ends = model.elementEnds[e];
            if (!model.elementActive(e, stage) || (ends.nodeI != n && ends.nodeJ != n)) continue;
            const auto& g = model.geometry[model.typeOrigins[ends.type].group];
            const double c = g[3];
            const double s = g[4];
            if (ends.nodeI == n) {
                if (d == 1) reaction = (reaction - c * lt.axial[e][1]) + s * lt.shear[e][1];
                else if (d == 2) reaction = (reaction + s * lt.axial[e][1]) + c * lt.shear[e][1];
                else if (d == 3) reaction = lt.moment[e][1] + reaction;
            }
            if (ends.nodeJ == n) {
                if (d == 1) reaction = (reaction + c * lt.axial[e][2]) - s * lt.shear[e][2];
                else if (d == 2) reaction = (reaction - s * lt.axial[e][2]) - c * lt.shear[e][2];
                else if (d == 3) reaction = reaction - lt.moment[e][2];
            }
        }
    }
}

}  // namespace molva::mordavex
