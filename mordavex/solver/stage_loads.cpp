/*
 * Turns the loads of one construction stage into right-hand side entries of the skyline store and,
 * for loads on members, into fixed-end forces in the end-force tables. Loads given along a member
 * become a FixedEndForces set as if both ends were held, are corrected for the element's end
 * codes, and then go through AddMemberLoad to the tables and, reversed, to the two nodes. Supports
 * and forced displacements act through the penalty on their equation instead. The functions for
 * load types 1 to 7 return 1 when the type had something to apply and 0 when it did not. Those
 * that read a group check its records before writing or applying them. TensionCables changes the
 * model's removal stages, and RestoreTensionedElements must undo that once the stage no longer
 * needs it.
 */
#include "mordavex/solver/stage_loads.h"

#include <cmath>
#include <string>
#include <vector>

#include "mordavex/run_text/run_data_error.h"
#include "mordavex/solver/assembly.h"
#include "mordavex/solver/load_echo_lines.h"
#include "platform/text/numbers.h"

namespace molva::mordavex {

namespace {

struct Geometry {
    double length, c, s;
};

// Geometry is stored per group, not per element: the element's type leads to the group, and
// elements of one group share length and direction.
Geometry geometryOf(const AnalysisModel& model, int e) {
    const auto& g = model.geometry[model.typeOrigins[model.elementEnds[e].type].group];
    return {g[2], g[3], g[4]};
}

// The material number is stored as a floating value in the section's row. The added 0.03 moves the
// rounding threshold down, so 2.48 becomes 2.51 and gives material 3, while 2.00 still gives 2.
int materialOf(const AnalysisModel& model, int section) {
    return static_cast<int>(molva::text::roundHalfEven(model.sections[section][5] + 0.03));
}

// Nodes and freedoms both count from 1, so node 5 in Y is equation 3 * 4 + 2 = 14. The store maps
// the equation to its row, so callers need not know whether it is reordered.
double& rhs(SkylineStore& store, int node, int freedom) { return store.rhs(3 * (node - 1) + freedom); }

// Prefix of the data error messages: stage, group and record. The record number counts from 1,
// which is why callers pass i + 1.
std::string place(const AnalysisModel& model, const char* group, std::size_t record) {
    return "第" + std::to_string(model.stageNumber) + "工况" + group + "第" + std::to_string(record) + "条记录：";
}

// Must run before a node number reaches rhs, which turns it into a position in the store without a
// range test of its own.
void checkNode(const AnalysisModel& model, int node, const char* group, std::size_t record) {
    if (node < 1 || node > model.nodeCount)
        throw RunDataError(place(model, group, record) + "节点号" + std::to_string(node) + "不在1.." +
                           std::to_string(model.nodeCount));
}

// Element 0 passes only when zeroAllowed is set, as it is for cable tensions, whose loop then
// skips it. The other groups index the tables with the number directly.
void checkElement(const AnalysisModel& model, int e, const char* group, std::size_t record, bool zeroAllowed = false) {
    if ((e < 1 && !(zeroAllowed && e == 0)) || e > model.elementCount)
        throw RunDataError(place(model, group, record) + "单元号" + std::to_string(e) + "不在" +
                           (zeroAllowed ? "0.." : "1..") + std::to_string(model.elementCount));
}

// A group read whole; a malformed or short group is the run's data error.
template <class Read>
auto readGroup(const StageFiles& files, Read read) {
    // Only StructureFileError is translated, keeping its text; other exceptions pass through
    // unchanged.
    try {
        return read(files.data);
    } catch (const StructureFileError& e) {
        throw RunDataError(e.what());
    }
}

// A record goes to the stage load file and the report as read.
template <class... Fields>
void copyRecord(const StageFiles& files, LoadEcho group, Fields... fields) {
    // The argument order is the column order in both outputs. Values are written as read, before
    // the division by 10 that the load calculation applies to forces and moments.
    const double values[] = {static_cast<double>(fields)...};
    writeLoadRecord(files.stageLoads, values);
    writeLoadEchoRecord(files.report, group, values);
}

}  // namespace

// ---------------------------------------------------------------- fixed-end forces

void ReleaseEndMoment(FixedEndForces& f, int end, double length) {
    // Releasing an end adds a moment equal and opposite to the one there, carries half of it to
    // the other end, and adds the shear pair 3m / 2l that balances both. With l = 10, shears -60
    // and -60 and moments -100 and 100, releasing end 2 gives m = -100: shears -75 and -45,
    // moments -150 and 0. The shear sum stays -120, so the total load is unchanged.
    if (end == 2) {
        const double m = -f.mJ;
        f.vI += 3 * m / (2 * length);
        f.vJ -= 3 * m / (2 * length);
        f.mI += m / 2;
        f.mJ += m;
    } else {
        const double m = -f.mI;
        f.vI += 3 * m / (2 * length);
        f.vJ -= 3 * m / (2 * length);
        f.mI += m;
        f.mJ += m / 2;
    }
}

namespace {

// The transverse part of a both-fixed set adjusted for the element's end codes.
void applyEndCodes(const AnalysisModel& model, int e, FixedEndForces& both, const FixedEndForces& hinged,
                   double length) {
    // Code 0 is a hinged end and 1 a fixed one. With both ends hinged, releasing one after the
    // other would carry a moment back to the first, so the shears are taken from the simply
    // supported set instead. Any other pair, such as 1 and 1, leaves the set as it is, and the
    // axial forces are never touched here.
    const int codeI = model.elementDefinitions[e][5];
    const int codeJ = model.elementDefinitions[e][6];
    if (codeI == 0 && codeJ == 0) {
        both.vI = hinged.vI;
        both.vJ = hinged.vJ;
        both.mI = 0;
        both.mJ = 0;
    } else if (codeI == 1 && codeJ == 0) {
        ReleaseEndMoment(both, 2, length);
    } else if (codeI == 0 && codeJ == 1) {
        ReleaseEndMoment(both, 1, length);
    }
}

}  // namespace

// Takes q as load per unit of member length acting along positive Y. For l = 10, q = 12, c = 0.6,
// s = 0.8, the end forces are n = -48 and v = -36. AddMemberLoad turns them into 48 * 0.8 + 36 *
// 0.6 = 60 in Y and 48 * 0.6 - 36 * 0.8 = 0 in X, half the weight at each node whatever the slope.
// With one end released the shears differ between the ends, but their sum is kept.
FixedEndForces SelfWeightFixedEndForces(const AnalysisModel& model, int e, double q) {
    const Geometry g = geometryOf(model, e);
    const double l = g.length;
    FixedEndForces f;
    f.nI = f.nJ = -q * g.s * l / 2;
    f.vI = f.vJ = -q * g.c * l / 2;
    f.mI = -q * g.c * l * l / 12;
    f.mJ = q * g.c * l * l / 12;
    FixedEndForces hinged;
    hinged.vI = hinged.vJ = -q * g.c * l / 2;
    applyEndCodes(model, e, f, hinged, l);
    return f;
}

FixedEndForces PointLoadFixedEndForces(const AnalysisModel& model, int e, double a, double fx, double fy, double m) {
    const Geometry g = geometryOf(model, e);
    const double l = g.length;
    const double p = fx * g.c + fy * g.s;
    const double py = -fx * g.s + fy * g.c;
    const double xi = a / l;
    const double eta = 1 - xi;
    FixedEndForces f;
    f.nI = -p * eta;
    f.nJ = -p * xi;
    f.vI = -py * eta * eta * (1 + 2 * xi) + 6 * xi * eta * m / l;
    f.vJ = -py * xi * xi * (3 - 2 * xi) - 6 * xi * eta * m / l;
    f.mI = eta * ((3 * xi - 1) * m - py * a * eta);
    f.mJ = xi * ((2 - 3 * xi) * m + py * a * eta);
    // Simply supported shears, used when both ends are hinged: the lever rule for the force, and
    // the couple m / l for the moment. The example above gives -6 and -4.
    FixedEndForces hinged;
    hinged.vI = -py * eta + m / l;
    hinged.vJ = -py * xi - m / l;
    applyEndCodes(model, e, f, hinged, l);
    return f;
}

// The load runs from a1 to a2, measured from node I, and changes linearly from the first intensity
// to the second. It is split into a uniform part of the first intensity and a triangular part of
// the difference, which is 0 at a1 and full at a2. Decreasing loads need no case of their own,
// since the difference is then negative.
FixedEndForces DistributedLoadFixedEndForces(const AnalysisModel& model, int e, double a1, double a2, double qx1,
                                             double qx2, double qy1, double qy2) {
    const Geometry g = geometryOf(model, e);
    const double l = g.length;
    const double p1 = qx1 * g.c + qy1 * g.s;
    const double p2 = qx2 * g.c + qy2 * g.s;
    const double w1 = -qx1 * g.s + qy1 * g.c;
    const double w2 = -qx2 * g.s + qy2 * g.c;
    // The loaded length and the unloaded rest up to J. Here c is a length, not the direction
    // cosine g.c.
    const double c = a2 - a1;
    const double d = l - a2;
    const double dw = w2 - w1;

    FixedEndForces f;
    // Moment of the axial load about J: the uniform resultant p1 * c at d + c / 2 and the
    // triangular one (p2 - p1) * c / 2 at d + c / 3. Dividing it by l gives the share of I, and J
    // takes the rest of the total.
    const double t = p1 * c * c / 2 + p1 * c * d + (p2 - p1) * c * c / 6 + (p2 - p1) * c * d / 2;
    f.nI = -t / l;
    f.nJ = t / l - p1 * c - (p2 - p1) * c / 2;

    FixedEndForces hinged;
    // Lever rule for each resultant. The triangle's lies 2c / 3 beyond a1 because its intensity
    // grows towards a2.
    hinged.vI = -(l - a1 - c / 2) * c * w1 / l - (l - a1 - 2 * c / 3) * c * dw / (2 * l);
    hinged.vJ = -(a1 + c / 2) * c * w1 / l - (a1 + 2 * c / 3) * c * dw / (2 * l);

    // Both ends fixed, by the force method on a cantilever free at I: a uniform part and a
    // triangular part, each with the area A and first moment G of its moment diagram.
    struct Part {
        double area, moment, resultant, arm;
    };
    const double c3 = c * c * c;
    // Over the loaded length the diagram is curved, so it is entered as the triangle under its
    // chord less the segment between chord and curve. For the uniform part this is -1/4 + 1/12 =
    // -1/6 of c3 * w1. The remaining terms are the straight diagram over d, as a rectangle and a
    // triangle. Each first moment repeats the area's terms multiplied by their centroid distances
    // from I, so the two must be changed together.
    const Part parts[2] = {
        {-c3 * w1 / 4 + c3 * w1 / 12 - c * c * d * w1 / 2 - c * d * d * w1 / 2,
         c3 * w1 * (a1 + 2 * c / 3) / 4 - c3 * w1 * (a1 + c / 2) / 12 + c * c * d * w1 * (a2 + d / 2) / 2 +
             c * d * d * w1 * (a2 + 2 * d / 3) / 2,
         c * w1, d + c / 2},
        {-c3 * dw / 12 + c3 * dw / 24 - c * c * d * dw / 6 - c * d * d * dw / 4,
         c3 * dw * (a1 + 2 * c / 3) / 12 - c3 * dw * (a1 + 8 * c / 15) / 24 + c * c * d * dw * (a2 + d / 2) / 6 +
             c * d * d * dw * (a2 + 2 * d / 3) / 4,
         c * dw / 2, d + c / 3},
    };
    for (const Part& part : parts) {
        const double vI = -6 * part.area / (l * l) - 12 * part.moment / (l * l * l);
        const double vJ = -vI - part.resultant;
        const double mI = l * vI / 2 - part.area / l;
        const double mJ = l * vI + part.arm * part.resultant - mI;
        f.vI += vI;
        f.vJ += vJ;
        f.mI += mI;
        f.mJ += mJ;
    }
    applyEndCodes(model, e, f, hinged, l);
    return f;
}

// Everything is added, so several loads on one element superpose, and the caller decides what the
// tables and the right-hand side start from.
void AddMemberLoad(const AnalysisModel& model, SkylineStore& store, EndForceTables& lt, int e,
                   const FixedEndForces& f) {
    lt.axial[e][1] += f.nI;
    // The axial force at J enters with its sign reversed, so an equal and opposite pair n, -n
    // raises both table entries by n. Shears and moments keep their signs.
    lt.axial[e][2] -= f.nJ;
    lt.shear[e][1] += f.vI;
    lt.shear[e][2] += f.vJ;
    lt.moment[e][1] += f.mI;
    lt.moment[e][2] += f.mJ;
    const Geometry g = geometryOf(model, e);
    const auto& ends = model.elementEnds[e];
    const struct {
        int node;
        double n, v, m;
    } sides[2] = {{ends.nodeI, f.nI, f.vI, f.mI}, {ends.nodeJ, f.nJ, f.vJ, f.mJ}};
    for (const auto& side : sides) {
        // The nodes receive the fixed-end forces reversed, turned from the member's axes to X and
        // Y. The moment needs no turning.
        rhs(store, side.node, 1) -= side.n * g.c - side.v * g.s;
        rhs(store, side.node, 2) -= side.n * g.s + side.v * g.c;
        rhs(store, side.node, 3) -= side.m;
    }
}

// ---------------------------------------------------------------- load type 1

int ApplyStageLoads(const StageFiles& files, const AnalysisModel& model, SkylineStore& store, EndForceTables& lt) {
    // A flag despite its name: it becomes 1 when any of the four groups has a load.
    int count = 0;

    // Self-weight of the elements installed in this stage.
    std::vector<InstalledElement> installed;
    for (int e = 1; e <= model.elementCount; ++e) {
        // An element's weight is applied only in the stage that installs it.
        if (model.elementStages[e][1] != model.stageNumber) continue;
        count = 1;
        const int section = model.elementDefinitions[e][4];
        const int material = materialOf(model, section);
        const double gamma = model.materials[material][2];
        const double area = model.sections[section][1];
        // Collected first because the stage load file needs the number of elements before their
        // records.
        installed.push_back({e, gamma});
        // For a unit weight of 250 and an area of 6000 this gives 25 * 0.6 = 15.
        const double q = (gamma / 10) * (area / 10000);
        AddMemberLoad(model, store, lt, e, SelfWeightFixedEndForces(model, e, q));
    }
    writeSelfWeightEcho(files.report, installed);
    writeLoadCount(files.stageLoads, static_cast<long long>(installed.size()));
    for (const InstalledElement& i : installed) {
        const auto& definition = model.elementDefinitions[i.element];
        writeSelfWeightRecord(files.stageLoads, i.element, definition[2], definition[3],
                              selfWeightPerLength(i.unitWeight, model.sections[definition[4]][1]));
    }

    // Nodal loads.
    const auto nodal = readGroup(files, [](StructureFileReader& r) { return r.readNodalLoads(); });
    // The whole group is checked before any of it is written or applied, so a bad record stops the
    // run before this group's count reaches the stage load file.
    for (std::size_t i = 0; i < nodal.records.size(); ++i) checkNode(model, nodal.records[i].node, "节点荷载", i + 1);
    // The count is written even when it is 0, whereas the report gets a heading only for a group
    // with records.
    writeLoadCount(files.stageLoads, nodal.count);
    if (nodal.count > 0) {
        writeLoadEchoHeading(files.report, LoadEcho::Nodal, static_cast<double>(nodal.count));
        count = 1;
    }
    for (const NodalLoad& r : nodal.records) {
        copyRecord(files, LoadEcho::Nodal, r.node, r.horizontal, r.vertical, r.moment);
        // Nodal loads go straight to the equations and leave the end-force tables alone, since no
        // member carries a fixed-end force from them.
        rhs(store, r.node, 1) += r.horizontal / 10;
        rhs(store, r.node, 2) += r.vertical / 10;
        rhs(store, r.node, 3) += r.moment / 10;
    }

    // Member point loads.
    const auto point = readGroup(files, [](StructureFileReader& r) { return r.readMemberPointLoads(); });
    for (std::size_t i = 0; i < point.records.size(); ++i)
        checkElement(model, point.records[i].element, "单元集中荷载", i + 1);
    writeLoadCount(files.stageLoads, point.count);
    if (point.count > 0) {
        writeLoadEchoHeading(files.report, LoadEcho::MemberPoint, static_cast<double>(point.count));
        count = 1;
    }
    for (const MemberPointLoad& r : point.records) {
        copyRecord(files, LoadEcho::MemberPoint, r.element, r.distance, r.horizontal, r.vertical, r.moment);
        // Only forces and moment are divided by 10; the distance is used as read.
        AddMemberLoad(model, store, lt, r.element,
                      PointLoadFixedEndForces(model, r.element, r.distance, r.horizontal / 10, r.vertical / 10,
                                              r.moment / 10));
    }

    // Distributed loads.
    const auto spread = readGroup(files, [](StructureFileReader& r) { return r.readDistributedLoads(); });
    for (std::size_t i = 0; i < spread.records.size(); ++i)
        checkElement(model, spread.records[i].element, "均布荷载", i + 1);
    writeLoadCount(files.stageLoads, spread.count);
    if (spread.count > 0) {
        writeLoadEchoHeading(files.report, LoadEcho::Distributed, static_cast<double>(spread.count));
        count = 1;
    }
    for (const DistributedLoad& r : spread.records) {
        copyRecord(files, LoadEcho::Distributed, r.element, r.distance1, r.distance2, r.horizontal1, r.horizontal2,
                   r.vertical1, r.vertical2);
        AddMemberLoad(model, store, lt, r.element,
                      DistributedLoadFixedEndForces(model, r.element, r.distance1, r.distance2, r.horizontal1 / 10,
                                                    r.horizontal2 / 10, r.vertical1 / 10, r.vertical2 / 10));
    }
    return count;
}

// ---------------------------------------------------------------- load type 2

int ReengageSupports(const AnalysisModel& model, SkylineStore& store, const NodeTable& totals, LineSink& report) {
    int count = 0;
    const int stage = model.stageNumber;
    for (int s = 1; s <= model.supportCount; ++s) {
        const auto& st = model.supportStages[s];
        // The support must be in place, from stage st[1] up to but not including st[2], and the
        // stage must also lie before st[4].
        if (!(st[1] <= stage && stage < st[2] && stage < st[4])) continue;
        // Acts in one stage only, the one directly after st[3]. For st[1] to st[4] of 1, 9, 4 and
        // 8, that is stage 5.
        if (st[3] != stage - 1) continue;
        count = 1;
        const auto& p = model.supportPlaces[s];
        // How far the node has moved since the displacement recorded at release.
        const double drift = totals[p.node][p.direction] - model.releaseDisplacements[p.node][p.direction];
        writeReengageLine(report, model.supportCodes[s], p.direction, drift);
        // With the penalty on the diagonal, a load of -penalty * drift solves to a displacement of
        // about -drift. A node now at 0.012 that was released at 0.010 is moved back by 0.002. The
        // value is assigned, not added, so it replaces what the equation carried. A smaller drift
        // is reported and counted but loads nothing.
        if (std::fabs(drift) > 0.00001) rhs(store, p.node, p.direction) = -AnalysisModel::kPenalty * drift;
    }
    return count;
}

// ---------------------------------------------------------------- load type 3

int RemoveSupports(const AnalysisModel& model, SkylineStore& store, LineSink& report) {
    std::vector<int> removed;
    for (int s = 1; s <= model.supportCount; ++s) {
        // The same st[2] at which ReengageSupports stops treating the support as present.
        if (model.supportStages[s][2] != model.stageNumber) continue;
        removed.push_back(s);
        const auto& p = model.supportPlaces[s];
        const double reaction = model.supportReactions[s];
        double& entry = rhs(store, p.node, p.direction);
        // The support's force on the structure is withdrawn by applying its opposite. Reactions in
        // direction 2 are recorded with the opposite sense to Y, so they are added: a reaction of
        // 80 becomes a load of 80 in the direction self-weight acts. In the other directions the
        // reaction is subtracted.
        entry = p.direction == 2 ? entry + reaction : entry - reaction;
    }
    if (removed.empty()) return 0;
    writeRemovedSupports(report, removed);
    return 1;
}

// ---------------------------------------------------------------- load type 4

int ApplyForcedDisplacements(const StageFiles& files, const AnalysisModel& model, SkylineStore& store) {
    const auto group = readGroup(files, [](StructureFileReader& r) { return r.readForcedDisplacements(); });
    // A forced value acts through the penalty of the support that holds its freedom; on a free
    // freedom it would be a load of 1E50 times the value.
    auto held = [&](int node, int direction) {
        // A support counts only if it is active in this stage and holds exactly this node and
        // direction.
        for (int s = 1; s <= model.supportCount; ++s)
            if (model.supportPlaces[s].node == node && model.supportPlaces[s].direction == direction &&
                model.supportActive(s, model.stageNumber))
                return true;
        return false;
    };
    for (std::size_t i = 0; i < group.records.size(); ++i) {
        const ForcedDisplacement& r = group.records[i];
        checkNode(model, r.node, "强迫位移", i + 1);
        // The leading 0 makes the index equal the direction number, 1 to 3.
        const double values[4] = {0, r.horizontal, r.vertical, r.rotation};
        // Components within 0.00001 of zero count as not given, so they need no support. The same
        // limit below decides which ones are applied.
        for (int d = 1; d <= 3; ++d)
            if (std::fabs(values[d]) > 0.00001 && !held(r.node, d))
                throw RunDataError(place(model, "强迫位移", i + 1) + "节点" + std::to_string(r.node) + "方向" +
                                   std::to_string(d) + "在本工况无支座约束");
    }
    writeLoadCount(files.stageLoads, group.count);
    if (group.count <= 0) return 0;
    writeLoadEchoHeading(files.report, LoadEcho::Forced, static_cast<double>(group.count));
    for (const ForcedDisplacement& r : group.records) {
        copyRecord(files, LoadEcho::Forced, r.node, r.horizontal, r.vertical, r.rotation);
        // Divided by the penalty on the diagonal, the load gives back the forced value. Loads of
        // several records on one freedom add up. The rotation is also multiplied by 100, so a
        // value of 0.02 enters as 2.
        if (std::fabs(r.horizontal) > 0.00001) rhs(store, r.node, 1) += AnalysisModel::kPenalty * r.horizontal;
        if (std::fabs(r.vertical) > 0.00001) rhs(store, r.node, 2) += AnalysisModel::kPenalty * r.vertical;
        if (std::fabs(r.rotation) > 0.00001) rhs(store, r.node, 3) += AnalysisModel::kPenalty * r.rotation * 100;
    }
    return 1;
}

// ---------------------------------------------------------------- load type 5

int TensionCables(const StageFiles& files, AnalysisModel& model, SkylineStore& store, EndForceTables& lt,
                  int firstEquation, int lastEquation) {
    int count = 0;
    const auto group = readGroup(files, [](StructureFileReader& r) { return r.readCableTensions(); });
    for (std::size_t i = 0; i < group.records.size(); ++i)
        checkElement(model, group.records[i].element, "索张拉", i + 1, true);
    writeLoadCount(files.stageLoads, group.count);
    if (group.count > 0) {
        count = 1;
        writeLoadEchoHeading(files.report, LoadEcho::CableTension, static_cast<double>(group.count));
        for (const CableTension& r : group.records) {
            copyRecord(files, LoadEcho::CableTension, r.element, r.tension);
            const int e = r.element;
            if (e == 0) continue;  // the wizard allows it; it tensions nothing
            // Out of the stiffness for the rest of the stage, once however many records name it.
            int& removal = model.elementStages[e][2];
            if (removal > 0) removal = -removal;
            const double t = r.tension / 10;
            const double f1 = -t;
            const double f2 = t;
            lt.axial[e][1] = lt.axial[e][1] - f1;
            lt.axial[e][2] = lt.axial[e][2] + f2;
            const Geometry g = geometryOf(model, e);
            const auto& ends = model.elementEnds[e];
            rhs(store, ends.nodeI, 1) = rhs(store, ends.nodeI, 1) - g.c * f1;
            rhs(store, ends.nodeI, 2) = rhs(store, ends.nodeI, 2) - g.s * f1;
            rhs(store, ends.nodeJ, 1) = rhs(store, ends.nodeJ, 1) - g.c * f2;
            rhs(store, ends.nodeJ, 2) = rhs(store, ends.nodeJ, 2) - g.s * f2;
        }
    }
    // Unless a record took an element out, the stiffness is the one factorised at the stage start.
    AssembleAndFactorise(model, store, firstEquation, lastEquation);
    return count;
}

// Turns the marks of TensionCables back into plain removal stages. Until this has run, an element
// due for removal in stage 6 stands at -6, and RemoveElements would not recognise it in stage 6.
void RestoreTensionedElements(AnalysisModel& model) {
    for (int e = 1; e <= model.elementCount; ++e)
        if (model.elementStages[e][2] < 0) model.elementStages[e][2] = -model.elementStages[e][2];
}

// ---------------------------------------------------------------- load type 6

int ApplyTemperature(const StageFiles& files, const AnalysisModel& model, SkylineStore& store, EndForceTables& lt) {
    const auto group = readGroup(files, [](StructureFileReader& r) { return r.readTemperatureLoads(); });
    for (std::size_t i = 0; i < group.records.size(); ++i)
        checkElement(model, group.records[i].element, "温度荷载", i + 1);
    writeLoadCount(files.stageLoads, group.count);
    if (group.count == 0) return 0;
    writeLoadEchoHeading(files.report, LoadEcho::Temperature, static_cast<double>(group.count));
    for (const TemperatureLoad& r : group.records) {
        copyRecord(files, LoadEcho::Temperature, r.element, r.topChange, r.bottomChange);
        const int e = r.element;
        const Geometry g = geometryOf(model, e);
        const int section = model.typeOrigins[model.elementEnds[e].type].section;
        const auto& sec = model.sections[section];
        const auto& mat = model.materials[materialOf(model, section)];
        const double modulus = mat[1];
        const double alpha = mat[3];
        const double area = 100 * sec[1];
        const double inertia = 10000 * sec[2];
        const double tt = r.topChange;
        const double tb = r.bottomChange;
        double fa1 = 0, fs1 = 0, fm1 = 0, fa2 = 0, fs2 = 0, fm2 = 0;
        // Cables are the elements numbered 1 to cableCount. They take only an axial force, from
        // the mean of the two temperature changes.
        const bool cable = e <= model.cableCount;
        if (cable) {
            const double n = area * modulus * (((tt + tb) * alpha) / 2);
            fa1 = n;
            fa2 = -n;
        } else {
            // Distances from the centroid to the bottom and top fibres, as inertia divided by the
            // section modulus of each side; their sum h is the depth.
            const double yb = (sec[2] * 100) / sec[4];
            const double yt = (sec[2] * 100) / sec[3];
            const double h = yb + yt;
            // The temperature at the centroid of a linear variation over the depth. With yt = 40,
            // yb = 60, a top change of 30 and a bottom change of 10, it is (30 * 60 + 10 * 40) /
            // 100 = 22, not the mean of 20. A depth of 0 falls back to the mean and, below, to no
            // bending.
            const double tc = h == 0 ? (tt + tb) / 2 : (tt * yb + tb * yt) / h;
            const double n = area * modulus * (tc * alpha);
            fa1 = n;
            fa2 = -n;
            // Only the difference between top and bottom bends the member. The end moments are
            // equal and opposite, so there is no shear while both ends are fixed.
            fm2 = h == 0 ? 0 : (inertia * modulus * (tt - tb) * (-alpha)) / h;
            fm1 = -fm2;
            const int codeI = model.elementDefinitions[e][5];
            const int codeJ = model.elementDefinitions[e][6];
            // The same release as ReleaseEndMoment. With moments 20 and -20 and length 10,
            // releasing J gives v = 20: shears 3 and -3, moments 30 and 0. With both ends hinged
            // the member bends freely and only the axial force remains.
            if (codeI == 1 && codeJ == 0) {
                const double v = -fm2;
                fs1 = fs1 + ((3 * v) / 2) / g.length;
                fs2 = fs2 - ((3 * v) / 2) / g.length;
                fm1 = fm1 + v / 2;
                fm2 = fm2 + v;
            } else if (codeI == 0 && codeJ == 1) {
                const double v = -fm1;
                fs1 = fs1 + ((3 * v) / 2) / g.length;
                fs2 = fs2 - ((3 * v) / 2) / g.length;
                fm1 = fm1 + v;
                fm2 = fm2 + v / 2;
            } else if (codeI == 0 && codeJ == 0) {
                fm1 = 0;
                fm2 = 0;
            }
        }
        // As fa2 = -fa1, both axial entries rise by the same n.
        lt.axial[e][1] = lt.axial[e][1] + fa1;
        lt.axial[e][2] = lt.axial[e][2] - fa2;
        const auto& ends = model.elementEnds[e];
        if (cable) {
            // Heating makes n positive, which pushes the two nodes apart along the member.
            rhs(store, ends.nodeI, 1) = rhs(store, ends.nodeI, 1) - g.c * fa1;
            rhs(store, ends.nodeI, 2) = rhs(store, ends.nodeI, 2) - g.s * fa1;
            rhs(store, ends.nodeJ, 1) = rhs(store, ends.nodeJ, 1) - g.c * fa2;
            rhs(store, ends.nodeJ, 2) = rhs(store, ends.nodeJ, 2) - g.s * fa2;
            continue;
        }
        lt.shear[e][1] += fs1;
        lt.shear[e][2] += fs2;
        lt.moment[e][1] += fm1;
        lt.moment[e][2] += fm2;
        const struct {
            int node;
            double fa, fs, fm;
        } sides[2] = {{ends.nodeI, fa1, fs1, fm1}, {ends.nodeJ, fa2, fs2, fm2}};
        for (const auto& side : sides) {
            // The same reversal and turning to X and Y as in AddMemberLoad.
            rhs(store, side.node, 1) = rhs(store, side.node, 1) - g.c * side.fa + g.s * side.fs;
            rhs(store, side.node, 2) = rhs(store, side.node, 2) - g.s * side.fa - g.c * side.fs;
            rhs(store, side.node, 3) = rhs(store, side.node, 3) - side.fm;
        }
    }
    return 1;
}

// ---------------------------------------------------------------- load type 7

int RemoveElements(const AnalysisModel& model, SkylineStore& store, const EndForceTables& totals, LineSink& report) {
    std::vector<int> removed;
    for (int e = 1; e <= model.elementCount; ++e) {
        // Compares with the plain removal stage, so elements still marked negative by
        // TensionCables are passed over.
        if (model.elementStages[e][2] != model.stageNumber) continue;
        removed.push_back(e);
        const Geometry g = geometryOf(model, e);
        const auto& ends = model.elementEnds[e];
        // The accumulated forces the element holds, not those of a single load type.
        const double n1 = totals.axial[e][1], n2 = totals.axial[e][2];
        const double q1 = totals.shear[e][1], q2 = totals.shear[e][2];
        const double m1 = totals.moment[e][1], m2 = totals.moment[e][2];
        rhs(store, ends.nodeI, 1) = rhs(store, ends.nodeI, 1) - g.c * n1 + g.s * q1;
        rhs(store, ends.nodeI, 2) = rhs(store, ends.nodeI, 2) - g.s * n1 - g.c * q1;
        rhs(store, ends.nodeI, 3) = rhs(store, ends.nodeI, 3) + m1;
        rhs(store, ends.nodeJ, 1) = rhs(store, ends.nodeJ, 1) + g.c * n2 - g.s * q2;
        rhs(store, ends.nodeJ, 2) = rhs(store, ends.nodeJ, 2) + g.s * n2 + g.c * q2;
        rhs(store, ends.nodeJ, 3) = rhs(store, ends.nodeJ, 3) - m2;
    }
    if (removed.empty()) return 0;
    writeRemovedElements(report, removed);
    return 1;
}

}  // namespace molva::mordavex
