#pragma once
// The analysis model of a staged run: counts and tables indexed from 1 (row 0 exists and
// stays empty), in the internal unit system: lengths m, modulus E/10 (E in GPa), areas cm2,
// inertia cm2.m2, forces in 10 kN and 10 kN.m, displacements cm, rotations 0.01 rad.
// The tables are sized to the counts read; the capacities below are the limits at which a
// model is refused with the run's data error.
#include <array>
#include <cstdint>
#include <vector>

namespace molva::mordavex {

struct AnalysisModel {
    static constexpr int kNodeRows = 1000;
    static constexpr int kElementRows = 3100;
    static constexpr int kSupportRows = 950;
    static constexpr int kMaterialRows = 930;
    static constexpr int kSectionRows = 910;
    static constexpr int kEquationRows = 3000;
    static constexpr int kTypeWarning = 950;  // from this many types the codes stop decoding reliably
    static constexpr long long kStoreCapacity = 9303000;
    static constexpr double kPenalty = 1e50;

    // ---- counts ----
    int nodeCount = 0;
    int elementCount = 0;
    int supportCount = 0;
    int cableCount = 0;  // elements 1..cableCount are the cables
    int materialCount = 0;
    int sectionCount = 0;
    int groupCount = 0;  // geometry groups
    int typeCount = 0;
    int stageNumber = 0;
    long long halfBandwidth = 0;
    int correctionCount = 0;  // coordinate corrections since the run window loaded; clear() keeps it

    // ---- tables ----
    std::vector<std::array<double, 3>> nodeCoordinates;  // [n] 1 X, 2 Y (m, Y down), as read
    // [e] 1 number as read, 2 I, 3 J, 4 section, 5 I-end code, 6 J-end code (0 hinged, 1 fixed)
    std::vector<std::array<int, 7>> elementDefinitions;
    // [e] 1 install stage, 2 removal stage (negative while a tensioned cable is out)
    std::vector<std::array<int, 3>> elementStages;
    std::vector<double> elementKeys;
    std::vector<double> elementCodes;
    std::vector<double> elementSectionKeys;
    std::vector<double> typeKeys;                     // [t] S/1000 + G/1000000
    std::vector<std::array<double, 5>> geometry;      // [g] 1 g, 2 L, 3 cos, 4 sin
    std::vector<std::array<double, 14>> typeStiffness;
    std::vector<std::array<double, 10>> typeTerms;    // 1 EA/L, 2 12EI/L3, 3 2EI/L, 4 6EI/L2, 5 c, 6 s, 7 cs, 8 c2, 9 s2
    std::vector<std::array<double, 4>> materials;     // [m] 1 E/10, 2 unit weight, 3 expansion
    std::vector<std::array<double, 6>> sections;      // [s] 1 A, 2 I, 3 WT, 4 WB, 5 material (real)
    std::vector<double> supportCodes;
    // [s] 1 install, 2 removal, 3 release stage, 4 removal as read
    std::vector<std::array<int, 5>> supportStages;
    std::vector<double> supportReactions;
    std::vector<std::array<double, 4>> releaseDisplacements;  // [n] 1 X, 2 Y, 3 rotation
    std::vector<long long> diagonalAddresses;                 // [equation]
    std::vector<int> activeNodes;                             // [n]

    // ---- the codes decoded, refreshed whenever the codes change ----
    struct ElementEnds {
        int nodeI = 0, nodeJ = 0, type = 0;
    };
    struct SupportPlace {
        int node = 0, direction = 0, type = 0;
    };
    struct TypeOrigin {
        int section = 0, group = 0;
        bool cable = false;  // opened by a cable: built with modulus 1
    };
    std::vector<ElementEnds> elementEnds;    // [e] from the element code
    std::vector<SupportPlace> supportPlaces;  // [s] from the support code
    std::vector<TypeOrigin> typeOrigins;      // [t] from the type key

    int equationCount() const { return 3 * nodeCount; }

    bool elementActive(int e, int stage) const {
        return elementStages[e][1] <= stage && stage < elementStages[e][2];
    }
    bool supportActive(int s, int stage) const {
        const auto& st = supportStages[s];
        return st[1] <= stage && stage < st[2] && stage < st[4] && stage != st[3];
    }

    // Every table and count to zero (a new run); the correction count stays.
    void clear();
    // Sizes every table for the given counts, all zero.
    void allocate(int nodes, int elements, int supports, int materials, int sections);
};

// The run's node table (total node displacements): [node][1 X cm, 2 Y cm, 3 rotation 0.01 rad].
using NodeTable = std::vector<std::array<double, 4>>;

// The run's end force tables, [element][1 end I, 2 end J], internal units; axial force, shear,
// moment in that order wherever the three are passed.
struct EndForceTables {
    std::vector<std::array<double, 3>> axial, shear, moment;
    void allocate(int elements) {
        axial.assign(static_cast<std::size_t>(elements) + 1, {});
        shear.assign(static_cast<std::size_t>(elements) + 1, {});
        moment.assign(static_cast<std::size_t>(elements) + 1, {});
    }
};

}  // namespace molva::mordavex
