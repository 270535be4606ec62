/*
 * Writes a fixed, invented run into a folder by calling the result writers directly, with no
 * solver behind the numbers. The five text files stay open together for both stages, and one
 * bundle of sinks is passed down so that a step can put matching lines into several of them. Heads
 * come first, then stage one, stage two and the end lines. After that the files are closed, the
 * displacement file is copied and the envelopes are appended. Flange stresses and cable moduli are
 * computed by the production functions; the other results are literals.
 */
#include "two_stage_run.h"

#include <vector>

#include "common/codes/codes.h"
#include "common/codes/result_set.h"
#include "mordavex/analysis_run/results/envelope.h"
#include "mordavex/analysis_run/results/report.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/solver/load_echo_lines.h"
#include "platform/text/line.h"
#include "platform/text/text_file.h"
#include "envelope_files.h"

namespace molva::mordavex::results::testing {

namespace {

using molva::codes::elementCode;
using molva::codes::elementKey;
using molva::codes::kDisplacementCopyFile;
using molva::codes::kDisplacementFile;
using molva::codes::kReportFile;
using molva::codes::kStageCountFile;
using molva::codes::kStageLoadFile;
using molva::codes::kStageTableFile;
using molva::codes::kStressFile;
using molva::codes::supportCode;
using molva::text::Line;
using molva::text::TextWriter;

// The three divisors flangeStresses needs. None may be zero, because it throws on a zero area or
// modulus even when the force above it is zero.
struct Section {
    double area, top, bottom;
};
constexpr Section kSections[] = {{100, 1000, 1000}, {2000, 500, 800}, {50, 20, 40}};  // elements 1, 2, 3

// What the model reader writes after the project name line (a stand-in with the same layout).
void writeHead(LineSink& out) {
    // The count has to match the rows that follow: 12 nodes here, then 3 element keys, then 2
    // supports.
    out.put(Line().bare(12));
    // Node n lies at x = 5(n - 1), so the nodes run from 0 to 55; odd nodes have y = 0 and even
    // ones y = -2.5.
    for (int n = 1; n <= 12; ++n)
        out.put(Line().at(1).mask(5.0 * (n - 1), "#####0.000").at(11).mask(n % 2 ? 0 : -2.5, "#####0.000"));
    out.put(Line().bare(3));
    // The arguments are end node I, end node J and element number. The same triples recur in
    // writeKeyList and in the rows of both stages, so change them together.
    out.put(Line().bare(elementKey(1, 2, 1)));
    out.put(Line().bare(elementKey(2, 12, 2)));
    out.put(Line().bare(elementKey(12, 3, 3)));
    out.put(Line().bare(2));
    out.put(Line().at(1).mask(1, "#######0").at(9).mask(supportCode(1, 2, 0), "######0.0000"));
    out.put(Line().at(1).mask(2, "#######0").at(9).mask(supportCode(12, 2, 1), "######0.0000"));
}

// Repeats the element part of writeHead, without nodes and supports, for the stage table file.
void writeKeyList(LineSink& out) {
    out.put(Line().bare(3));
    out.put(Line().bare(elementKey(1, 2, 1)));
    out.put(Line().bare(elementKey(2, 12, 2)));
    out.put(Line().bare(elementKey(12, 3, 3)));
}

// Derives the stresses from the same forces that are printed, so the two cannot disagree. The
// element number is 1-based and must be 1 to 3, as it picks the section. Element 1 with N = 10 and
// M = 5 gives 1000·10/100 - 1000·5/1000 = 95 at the top, printed as 9.500 MPa.
ElementTotal total(int element, int i, int j, EndForces f, int stage) {
    const Section& s = kSections[element - 1];
    return {element, i, j, f, flangeStresses(f, s.area, s.top, s.bottom, element, stage)};
}

// stage() leaves out the load file, which receives load counts and records but no totals.
struct Sinks {
    TextWriterSink report, displacement, stress, stageTable, stageLoads;
    StageSinks stage() { return {report, displacement, stress, stageTable}; }
};

// Must come first in a stage, since the stage line separates its rows from those before it. The
// stage count file is given as a path, not a sink, so no writer for it is held here.
void openStage(Sinks& o, const std::filesystem::path& folder, int stage) {
    writeStageBanner(o.report, stage);
    writeStageLine(o.displacement, stage);
    writeStageLine(o.stress, stage);
    writeStageLine(o.stageTable, stage);
    writeStageLine(o.stageLoads, stage);
    writeStageCountFile(folder / kStageCountFile, stage);
}

void stageOne(Sinks& o, const std::filesystem::path& folder) {
    openStage(o, folder, 1);
    // The last argument of elementCode is not the element number, unlike in elementKey: element 1
    // has 3 here and element 2 has 1.
    const ActiveElement active[] = {{1, elementCode(1, 2, 3)}, {2, elementCode(2, 12, 1)}};
    writeActiveElements(o.displacement, o.stress, active);

    // Load type 1: self-weight of elements 1 and 2, one nodal load.
    const InstalledElement installed[] = {{1, 78.5}, {2, 25}};
    writeSelfWeightEcho(o.report, installed);
    writeLoadCount(o.stageLoads, 2);
    // The areas 100 and 2000 repeat those in kSections and must be kept in step with them.
    writeSelfWeightRecord(o.stageLoads, 1, 1, 2, selfWeightPerLength(78.5, 100));
    writeSelfWeightRecord(o.stageLoads, 2, 2, 12, selfWeightPerLength(25, 2000));
    writeLoadCount(o.stageLoads, 1);
    writeLoadEchoHeading(o.report, LoadEcho::Nodal, 1);
    writeLoadRecord(o.stageLoads, {2, 0, -100, 0.5});
    writeLoadEchoRecord(o.report, LoadEcho::Nodal, {2, 0, -100, 0.5});
    // Zero counts for member point loads and distributed loads. An empty group still writes its
    // count, so the groups keep their order in the load file.
    writeLoadCount(o.stageLoads, 0);
    writeLoadCount(o.stageLoads, 0);
    // Forces print times 10 with two decimals, so -0.0004 and 0.00049 become -0.004 and 0.0049 and
    // both round to zero.
    const ElementForces type1[] = {{1, 1, 2, {10, 5, -2.5, 10, -5, 2.5}},
                                   {2, 2, 12, {-0.5, 0.25, 0.125, -0.5, -0.0004, 0.00049}}};
    writeEndForceTable(o.report, type1);
    // Load types 4, 5 and 6 read empty groups; nothing else applies.
    writeLoadCount(o.stageLoads, 0);
    writeLoadCount(o.stageLoads, 0);
    writeLoadCount(o.stageLoads, 0);

    // Just the end nodes of the two active elements, which is why the list jumps from 2 to 12.
    const NodeTotal nodes[] = {{1, 0, 0, 0}, {2, 0.1234, -1.5, 0.25}, {12, -0.0004, 2.0005, -0.3}};
    // The axial force of element 2 prints as -1234567895.00, 14 characters where columns start 12
    // apart.
    const ElementTotal elements[] = {total(1, 1, 2, {10, 5, -2.5, 10, -5, 2.5}, 1),
                                     total(2, 2, 12, {-123456789.5, 0.004, -0.0004, 3, 4.56789, -7}, 1)};
    const SupportTotal supports[] = {{1, supportCode(1, 2, 0), -12.345}, {2, supportCode(12, 2, 1), 0.5}};
    writeStageTotals(o.stage(), {nodes, elements, supports});
    const CableModulus cables[] = {{1, equivalentCableModulus(20, 100, 0.8, 5000, 1, 1)}};
    writeCableModulusTable(o.report, cables);
}

void stageTwo(Sinks& o, const std::filesystem::path& folder) {
    openStage(o, folder, 2);
    const ActiveElement active[] = {
        {1, elementCode(1, 2, 3)}, {2, elementCode(2, 12, 1)}, {3, elementCode(12, 3, 2)}};
    writeActiveElements(o.displacement, o.stress, active);

    // Load type 1: self-weight of element 3 (a material without weight), a member point load
    // and a distributed load.
    const InstalledElement installed[] = {{3, 0}};
    // A weight of zero still gets its echo, its count and its record.
    writeSelfWeightEcho(o.report, installed);
    writeLoadCount(o.stageLoads, 1);
    writeSelfWeightRecord(o.stageLoads, 3, 12, 3, selfWeightPerLength(0, 50));
    writeLoadCount(o.stageLoads, 0);
    writeLoadCount(o.stageLoads, 1);
    writeLoadEchoHeading(o.report, LoadEcho::MemberPoint, 1);
    writeLoadRecord(o.stageLoads, {3, 2.5, 0, -20, 0});
    writeLoadEchoRecord(o.report, LoadEcho::MemberPoint, {3, 2.5, 0, -20, 0});
    writeLoadCount(o.stageLoads, 1);
    writeLoadEchoHeading(o.report, LoadEcho::Distributed, 1);
    writeLoadRecord(o.stageLoads, {2, 0, 10, 0, 0, 5, 5});
    writeLoadEchoRecord(o.report, LoadEcho::Distributed, {2, 0, 10, 0, 0, 5, 5});
    // Reused for the tables after load types 1 to 4, as the layout matters here and not the change
    // in forces.
    const ElementForces type1[] = {{1, 1, 2, {1, 2, 3, 4, 5, 6}}, {2, 2, 12, {-1, -2, -3, -4, -5, -6}},
                                   {3, 12, 3, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}}};
    writeEndForceTable(o.report, type1);

    // Load type 2: support 2 carries again; load type 3: support 1 is removed.
    writeReengageLine(o.report, supportCode(12, 2, 1), 2, 0.00123);
    // Load types 2 and 3 write to the report alone; the next count in the load file is the one for
    // forced displacements.
    writeEndForceTable(o.report, type1);
    const int removedSupports[] = {1};
    writeRemovedSupports(o.report, removedSupports);
    writeEndForceTable(o.report, type1);

    // Load type 4: a forced displacement; 5: the cable tensioned; 6: a temperature load.
    writeLoadCount(o.stageLoads, 1);
    writeLoadEchoHeading(o.report, LoadEcho::Forced, 1);
    writeLoadRecord(o.stageLoads, {3, 0, -0.5, 0.001});
    writeLoadEchoRecord(o.report, LoadEcho::Forced, {3, 0, -0.5, 0.001});
    writeEndForceTable(o.report, type1);
    writeLoadCount(o.stageLoads, 1);
    writeLoadEchoHeading(o.report, LoadEcho::CableTension, 1);
    writeLoadRecord(o.stageLoads, {1, 1200});
    writeLoadEchoRecord(o.report, LoadEcho::CableTension, {1, 1200});
    // Element 1, the cable, is left out from its tensioning onwards, so these tables begin with
    // element 2.
    const ElementForces withoutCable[] = {{2, 2, 12, {-1, -2, -3, -4, -5, -6}},
                                          {3, 12, 3, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}}};
    writeEndForceTable(o.report, withoutCable);
    writeLoadCount(o.stageLoads, 1);
    writeLoadEchoHeading(o.report, LoadEcho::Temperature, 1);
    writeLoadRecord(o.stageLoads, {2, 20, -5});
    writeLoadEchoRecord(o.report, LoadEcho::Temperature, {2, 20, -5});
    writeEndForceTable(o.report, withoutCable);

    // Load type 7: element 2 is removed (a made-up case: it stays listed below); then one
    // release pass frees support 2.
    const int removedElements[] = {2};
    writeRemovedElements(o.report, removedElements);
    writeEndForceTable(o.report, withoutCable);
    writeReleaseLine(o.report, supportCode(12, 2, 1), 3.5);
    writeEndForceTable(o.report, withoutCable);

    const NodeTotal nodes[] = {
        {1, 0, 0, 0}, {2, 0.2, -2.5, 0.5}, {3, 1.25, 3.75, -0.125}, {12, -0.0004, 1.5, 0.3}};
    // Element 3 has a moment at end J only: 1000·0.4/50 = 8 on both flanges at I, then 8 - 2.5 =
    // 5.5 at the top and 8 + 1.25 = 9.25 at the bottom of J.
    const ElementTotal elements[] = {total(1, 1, 2, {12, 6, -3, 12, -6, 3}, 2),
                                     total(2, 2, 12, {-100, 0.5, -0.25, 2.5, -4.56789, 7}, 2),
                                     total(3, 12, 3, {0.4, 0, 0.1, 0.4, 0.05, -0.1}, 2)};
    // Support 1 was removed above, so support 2 is listed alone, with its number unchanged and a
    // zero value after its release.
    const SupportTotal supports[] = {{2, supportCode(12, 2, 1), 0}};
    writeStageTotals(o.stage(), {nodes, elements, supports});
    // Half the stress of stage one makes the quotient eight times larger, 0.04153344, because the
    // stress enters cubed; the modulus falls from about 19.8967 to about 19.2025.
    const CableModulus cables[] = {{1, equivalentCableModulus(20, 100, 0.8, 2500, 1, 2)}};
    writeCableModulusTable(o.report, cables);
}

}  // namespace

void writeTwoStageRun(const std::filesystem::path& folder) {
    {
        // The inner block ends the life of writers and sinks before the files are used again by
        // path.
        TextWriter report(folder / kReportFile), displacement(folder / kDisplacementFile),
            stress(folder / kStressFile), stageTable(folder / kStageTableFile), stageLoads(folder / kStageLoadFile);
        Sinks o{TextWriterSink(report), TextWriterSink(displacement), TextWriterSink(stress),
                TextWriterSink(stageTable), TextWriterSink(stageLoads)};
        writeReportHead(o.report, kProjectName);
        writeProjectNameLine(o.displacement, kProjectName);
        writeProjectNameLine(o.stress, kProjectName);
        // Displacement and stress files get the same head after the project name. The stage table
        // starts with the keys, and the load file has nothing before its first stage line.
        writeHead(o.displacement);
        writeHead(o.stress);
        writeKeyList(o.stageTable);

        stageOne(o, folder);
        stageTwo(o, folder);

        for (LineSink* s : {static_cast<LineSink*>(&o.report), static_cast<LineSink*>(&o.displacement),
                            static_cast<LineSink*>(&o.stress), static_cast<LineSink*>(&o.stageTable),
                            static_cast<LineSink*>(&o.stageLoads)})
            writeEndLine(*s);
        // Closing comes before the copy and the envelopes, which would otherwise work on files
        // whose last lines may still be buffered.
        report.close();
        displacement.close();
        stress.close();
        stageTable.close();
        stageLoads.close();
    }
    // Taken before appendEnvelopes, so the copy holds the displacement file as the two stages and
    // the end line left it.
    copyResultFile(folder / kDisplacementFile, folder / kDisplacementCopyFile);
    appendEnvelopes(folder);
}

}  // namespace molva::mordavex::results::testing
