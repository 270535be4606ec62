/*
 * Runs an input text stage by stage and returns the collected results in a StageRun. For a stage,
 * runStages factorises the stiffness of the active part, then takes seven load types in turn: each
 * fills the load vector, is solved in place in run.store, and recoveryBlock adds its displacements
 * and end forces to the totals. One-way supports with a forbidden reaction are then released and
 * the stage is solved again until none is left. The steps share run.store and run.loadType, so
 * zeroLoadType must come before each new load.
 */
#include "stage_driver.h"

#include <algorithm>

#include "mordavex/solver/assembly.h"
#include "mordavex/solver/model_reader.h"
#include "mordavex/solver/stage_loads.h"
#include "mordavex/structure_file/structure_file.h"

namespace molva::mordavex::testing {

namespace {

// End forces of an active element from the displacements of the load type just solved,
// combined with what the load type wrote.
void recover(StageRun& run, int e) {
    AnalysisModel& m = run.model;
    const auto& ends = m.elementEnds[e];
    const double f = modulusFactor(m, e);
    const auto& t = m.typeStiffness[ends.type];
    const double k1 = f * t[10], k2 = f * t[11], k3 = f * t[3], k4 = f * t[8], k5 = f * t[9], k6 = f * t[12],
                 k7 = f * t[13], k8 = f * t[4];
    const auto u = [&](int node, int j) { return run.store.rhs(3 * (node - 1) + j); };
    const double d1 = u(ends.nodeI, 1), d2 = u(ends.nodeI, 2), d3 = u(ends.nodeI, 3);
    const double d4 = u(ends.nodeJ, 1), d5 = u(ends.nodeJ, 2), d6 = u(ends.nodeJ, 3);
    const int ci = m.elementDefinitions[e][5], cj = m.elementDefinitions[e][6];
    double a = 0, b = 0, g = 0, r = 0, h = 0, z = 0;
    if (ci == 1 && cj == 1) a = b = g = r = h = z = 1;
    else if (ci == 1 && cj == 0) a = 0.25, b = 0.5, r = 0.75;
    else if (ci == 0 && cj == 1) a = 0.25, g = 0.5, z = 0.75;
    const double du = d4 - d1, dv = d5 - d2;
    const double f1 = k1 * du + k2 * dv;
    const double f2 = b * (k4 * du - k5 * dv) + r * 2 * k3 * d3 + h * k3 * d6;
    const double f3 = g * (k4 * du - k5 * dv) + h * k3 * d3 + z * 2 * k3 * d6;
    const double f4 = a * (k7 * du - k6 * dv) + b * k8 * d3 + g * k8 * d6;
    const double f5 = -f4;
    auto& lt = run.loadType;
    // Combines in place with what the load type wrote, so it must run once per solve. With nothing
    // written before, both shears come out as -f4.
    lt.axial[e][1] = f1 - lt.axial[e][1];
    lt.axial[e][2] = f1 - lt.axial[e][2];
    lt.moment[e][1] = lt.moment[e][1] + f2;
    lt.moment[e][2] = -(lt.moment[e][2] + f3);
    lt.shear[e][1] = -(lt.shear[e][1] + f4);
    lt.shear[e][2] = lt.shear[e][2] + f5;
}

void recoveryBlock(StageRun& run, int loadType) {
    AnalysisModel& m = run.model;
    for (int n = 1; n <= m.nodeCount; ++n)
        for (int j = 1; j <= 3; ++j) run.totals[n][j] += run.store.rhs(3 * (n - 1) + j);
    for (int e = 1; e <= m.elementCount; ++e) {
        if (m.elementActive(e, m.stageNumber)) recover(run, e);
        for (int end = 1; end <= 2; ++end) {
            run.total.axial[e][end] += run.loadType.axial[e][end];
            run.total.shear[e][end] += run.loadType.shear[e][end];
            run.total.moment[e][end] += run.loadType.moment[e][end];
        }
    }
    // Comes last because run.loadType now holds the recovered end forces.
    ComputeSupportReactions(m, run.store, run.loadType, loadType);
}

void zeroLoadType(StageRun& run) {
    run.loadType.allocate(run.model.elementCount);
    run.store.clearRightHandSide();
}

bool forbidden(int direction, int type, double reaction) {
    if (reaction == 0 || type == 0) return false;
    const bool positive = reaction > 0;
    // In directions 1 and 2 type 1 forbids a positive reaction and type 2 a negative one, so -5 in
    // direction 2 is forbidden for type 2. Direction 3 has the signs swapped.
    if (direction == 3) return type == 1 ? !positive : positive;
    return type == 1 ? positive : !positive;
}

}  // namespace

StageRun runStages(const std::string& text, int stages) {
    StageRun run;
    StructureFileReader in(text);
    in.readProjectHeader();
    int modulusFlag = 0, coordinateFlag = 0;
    ReadModelData(in, run.model, {run.report, run.displacement, run.stress, run.stageTable}, run.log, modulusFlag,
                  coordinateFlag);
    AnalysisModel& m = run.model;
    // Stands for not released: stages count from 1, and the release loop below writes its stage
    // here.
    for (int s = 1; s <= m.supportCount; ++s) m.supportStages[s][3] = -1;
    BuildSkylineAddresses(m);
    run.store = SkylineStore(m);
    run.totals.assign(static_cast<std::size_t>(m.nodeCount) + 1, {});
    run.total.allocate(m.elementCount);
    run.loadType.allocate(m.elementCount);
    StageFiles files{in, run.report, run.stageLoads};

    std::string header;
    // A negative count runs all stages in the text. The count is tested first, so no header is
    // read beyond the last stage wanted.
    for (int k = 1; (stages < 0 || k <= stages) && in.readStageHeader(header); ++k) {
        m.stageNumber = k;
        run.stageLoads.put("STEP=");
        int low = 1000, high = 0;
        for (int e = 1; e <= m.elementCount; ++e)
            if (m.elementActive(e, k)) {
                low = std::min({low, m.elementEnds[e].nodeI, m.elementEnds[e].nodeJ});
                high = std::max({high, m.elementEnds[e].nodeI, m.elementEnds[e].nodeJ});
            }
        // Active nodes 3 to 7 give equations 7 to 21; with no active element the range is 2998..0
        // and so empty.
        const int first = 3 * low - 2, last = 3 * high;
        AssembleAndFactorise(m, run.store, first, last);
        run.solutions.assign(8, {});
        for (int t = 1; t <= 7; ++t) {
            zeroLoadType(run);
            int count = 0;
            switch (t) {
                case 1: count = ApplyStageLoads(files, m, run.store, run.loadType); break;
                case 2: count = ReengageSupports(m, run.store, run.totals, run.report); break;
                case 3: count = RemoveSupports(m, run.store, run.report); break;
                case 4: count = ApplyForcedDisplacements(files, m, run.store); break;
                case 5: count = TensionCables(files, m, run.store, run.loadType, first, last); break;
                case 6: count = ApplyTemperature(files, m, run.store, run.loadType); break;
                case 7: count = RemoveElements(m, run.store, run.total, run.report); break;
            }
            // Nothing to solve for this type, and its entry in run.solutions stays empty.
            if (count == 0) continue;
            SolveSkyline(run.store, 2, first, last);
            run.solutions[t].assign(static_cast<std::size_t>(m.equationCount()) + 1, 0.0);
            // This k counts equations and hides the stage number inside the loop.
            for (int k = 1; k <= m.equationCount(); ++k) run.solutions[t][static_cast<std::size_t>(k)] = run.store.rhs(k);
            recoveryBlock(run, t);
        }
        for (;;) {  // one-way supports
            zeroLoadType(run);
            int released = 0;
            for (int s = 1; s <= m.supportCount; ++s) {
                const auto& st = m.supportStages[s];
                if (!(st[1] <= k && k < st[2])) continue;
                const auto& p = m.supportPlaces[s];
                if (!forbidden(p.direction, p.type, m.supportReactions[s])) continue;
                // The release must be marked before the stiffness is assembled again, and the
                // displacement kept before the next recovery moves the totals. The former reaction
                // becomes a load on the structure.
                m.supportStages[s][3] = k;
                double& entry = run.store.rhs(3 * (p.node - 1) + p.direction);
                entry = p.direction == 2 ? m.supportReactions[s] : -m.supportReactions[s];
                m.supportReactions[s] = 0;
                m.releaseDisplacements[p.node][p.direction] = run.totals[p.node][p.direction];
                ++released;
            }
            if (released == 0) break;
            run.releases += released;
            AssembleAndFactorise(m, run.store, first, last);
            SolveSkyline(run.store, 2, first, last);
            // Release solves are recovered as type 7 but not stored in run.solutions.
            recoveryBlock(run, 7);
        }
        RestoreTensionedElements(m);
        run.stagesRun = k;
    }
    return run;
}

}  // namespace molva::mordavex::testing
