/*
 * Checks the way from a structure file to the model the solver works on and to the lines printed
 * about it. StructureFileReader gives the project header and then, through ReadModelPart, a
 * ModelPart holding the records as read. BuildModel checks that part and fills an AnalysisModel,
 * while the echo, header and key writers need only the part; ReadModelData does both in one call.
 * The tests compare real files byte for byte, the same work done in halves, numbers at the edges
 * of their print masks, and parts with a fault, which must leave the model empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/codes/codes.h"
#include "mordavex/run_text/run_data_error.h"
#include "platform/text/line.h"
#include "platform/text/text_file.h"
#include "solver_test_support.h"
#include "tests/platform/text/temp_folder.h"

namespace {

using namespace molva::mordavex;
using namespace molva::mordavex::testing;
namespace fs = std::filesystem;

const fs::path kExample = fs::path(MOLVA_SOURCE_DIR) / "examples" / "示例.txt";

// The example file through ReadModelData into real files, as the run opens them.
TEST(ReadModelData, ExampleEchoAndHeadersByteForByte) {
    StructureFileReader in = StructureFileReader::fromFile(kExample);
    ASSERT_EQ(in.readProjectHeader(), "示例");
    AnalysisModel model;
    ElementTypeLog log;
    int modulusFlag = 0, coordinateFlag = 0;
    // The folder is declared outside the block so that it outlives the writers, and the block ends
    // them before the files are read back.
    const molva::text::testing::TempFolder folder;
    {
        molva::text::TextWriter report(folder / "TResult.doc"), disp(folder / "TResultm.txt"),
            stress(folder / "TResults.txt"), table(folder / "TResultt.txt");
        TextWriterSink r(report), d(disp), s(stress), t(table);
        // The outputs go in the order report, displacements, stresses, key table. The project
        // header has to be read before this call, since the reader moves forward through the file.
        ReadModelData(in, model, {r, d, s, t}, log, modulusFlag, coordinateFlag);
    }
    EXPECT_EQ(readBytes(folder / "TResult.doc"), readBytes(dataDir() / "example_echo.txt"));
    // The displacement and stress files get the same structure header, hence one expected file for
    // both.
    EXPECT_EQ(readBytes(folder / "TResultm.txt"), readBytes(dataDir() / "example_header.txt"));
    EXPECT_EQ(readBytes(folder / "TResults.txt"), readBytes(dataDir() / "example_header.txt"));
    EXPECT_EQ(readBytes(folder / "TResultt.txt"), readBytes(dataDir() / "example_keys.txt"));
    EXPECT_EQ(modulusFlag, 2);
    EXPECT_EQ(coordinateFlag, 2);

    // The reader is left at the first stage header.
    std::string header;
    ASSERT_TRUE(in.readStageHeader(header));
    EXPECT_EQ(header, "1Step--加载");

    EXPECT_EQ(model.nodeCount, 2);
    EXPECT_EQ(model.materials[1][1], 21.0);  // 210 GPa held as 21
    EXPECT_EQ(model.materials[1][2], 78.5);
    // A support code starts as the node plus direction/100, so node 1 in direction 1 gives 1.01
    // and node 2 in direction 2 gives 2.02.
    EXPECT_DOUBLE_EQ(model.supportCodes[1], 1.01);
    EXPECT_DOUBLE_EQ(model.supportCodes[3], 2.02);
    EXPECT_EQ(model.supportStages[1][3], 0);     // release stage
    EXPECT_EQ(model.supportStages[1][4], 1000);  // removal as read
    EXPECT_EQ(model.elementKeys[1], molva::codes::elementKey(1, 2, 1));
    EXPECT_EQ(model.elementSectionKeys[1], 0.001);
    EXPECT_EQ(model.activeNodes[2], 2);
    EXPECT_EQ(log.text, "步骤 单元 截面/单元\r\n原始  1  1");
    EXPECT_FALSE(log.red);
}

// The run reads and builds the model on its own thread and composes the lines elsewhere, from
// the model part alone: the same model and, file by file, the same bytes.
TEST(ReadModelData, TheModelAndItsLinesApartAreTheSame) {
    StructureFileReader in = StructureFileReader::fromFile(kExample);
    // The name is not used here, but reading it moves the reader on to the start of the model
    // part.
    in.readProjectHeader();
    const ModelPart part = ReadModelPart(in);
    AnalysisModel model;
    ElementTypeLog log;
    int modulusFlag = 0, coordinateFlag = 0;
    // No output is passed, because building writes no line. The writers below in turn take only
    // the part, which is const, so neither half depends on the other having run.
    BuildModel(part, model, log, modulusFlag, coordinateFlag);
    const molva::text::testing::TempFolder folder;
    {
        molva::text::TextWriter report(folder / "TResult.doc"), disp(folder / "TResultm.txt"),
            stress(folder / "TResults.txt"), table(folder / "TResultt.txt");
        TextWriterSink r(report), d(disp), s(stress), t(table);
        WriteModelEcho(part, r);
        WriteResultStructureHeader(part, d);
        WriteResultStructureHeader(part, s);
        WriteElementKeyList(part, t);
    }
    EXPECT_EQ(readBytes(folder / "TResult.doc"), readBytes(dataDir() / "example_echo.txt"));
    EXPECT_EQ(readBytes(folder / "TResultm.txt"), readBytes(dataDir() / "example_header.txt"));
    EXPECT_EQ(readBytes(folder / "TResults.txt"), readBytes(dataDir() / "example_header.txt"));
    EXPECT_EQ(readBytes(folder / "TResultt.txt"), readBytes(dataDir() / "example_keys.txt"));

    ElementTypeLog wholeLog;
    Captured lines;
    // The same part goes through the test helper with its lines captured. The tables must compare
    // equal with no tolerance, as both ways do the same arithmetic.
    const AnalysisModel whole = readModel(part, &wholeLog, &lines);
    EXPECT_EQ(model.nodeCoordinates, whole.nodeCoordinates);
    EXPECT_EQ(model.elementDefinitions, whole.elementDefinitions);
    EXPECT_EQ(model.typeStiffness, whole.typeStiffness);
    EXPECT_EQ(model.supportCodes, whole.supportCodes);
    EXPECT_EQ(log.text, wholeLog.text);
    EXPECT_EQ(modulusFlag, 2);
    EXPECT_EQ(coordinateFlag, 2);
}

TEST(ReadModelData, EchoRowsHoldWhatRemainsAndTheNumbersAsRead) {
    ModelPart p = basePart();
    for (int n = 0; n < 10; ++n) addNode(p, n, 0);
    for (int n = 1; n < 10; ++n) addElement(p, n, n + 1);
    p.elements[2].number = 77;  // echoed as read, not used
    // The supports are entered out of node order, and the echo must number them as entered, so
    // node 3 gets number 1.
    addSupport(p, 3, 2, 1);
    addSupport(p, 1, 1);
    addSupport(p, 1, 2);
    addSupport(p, 1, 3);
    Captured c;
    readModel(p, nullptr, &c);
    const auto& lines = c.report.lines;
    // Ten nodes: four rows, the last with node 10 alone.
    EXPECT_EQ(lines[4], "    1    0.000     0.000       2    1.000     0.000       3    2.000     0.000");
    EXPECT_EQ(lines[7], "    10   9.000     0.000");
    EXPECT_EQ(lines[14], "    77,  003,        004,        001,          1,          1");
    // Support 1 (node 3, vertical, tension-only) has the code 3.0201.
    const auto supportRow = std::find(lines.begin(), lines.end(), "支座编号  位置及类型 支座编号  位置及类型 支座编号  位置及类型");
    ASSERT_NE(supportRow, lines.end());
    // The code of support 1 is 3 + 2/100 + 1/10000 = 3.0201, and a support of type 0 ends in
    // zeros, as in 1.0100. Three supports fill a row and the fourth starts the next.
    EXPECT_EQ(*(supportRow + 1), "    1    3.0201         2    1.0100         3    1.0200");
    EXPECT_EQ(*(supportRow + 2), "    4    1.0300");
    EXPECT_EQ(c.displacement.lines.back(), "4       1.0300");
    // The header ends with the support count and then four support rows, so the count stands fifth
    // from the end.
    EXPECT_EQ(c.displacement.lines[c.displacement.lines.size() - 5], " 4 ");
    // One count line and nine keys. A key shows node I, node J and the section in three digits
    // each, here 001, 002 and 001.
    EXPECT_EQ(c.stageTable.lines.size(), 10u);
    EXPECT_EQ(c.stageTable.lines[0], " 9 ");
    EXPECT_EQ(c.stageTable.lines[1], " .001002001 ");
}

// The echo and the headers print what the file holds, whatever it holds: at the edges of every
// mask (a rounding half, a value rounding to -0, beyond the mask's digits, beyond 15 digits) the
// text is the text kit's.
TEST(ReadModelData, EchoNumbersAreTheTextKitsAtTheEdgesOfTheirMasks) {
    using molva::text::Line;
    const double edges[] = {0.0005, -0.0005, -0.0004, 99999.9995, 999999.9996, 123456789.125, -1e9, 1e15,
                            0.1 + 0.2, 1234.5675, -0.0, 5e-324, 2.675, 1e-3};
    ModelPart p = basePart();
    // Each value is used with both signs, so that rounding is tried on either side of zero.
    for (double x : edges) addNode(p, x, -x);
    addElement(p, 1, 2);
    // Nodes 1000 and 12345 do not exist in this part of 14 nodes. No model is built from it: the
    // writers are called directly and must print the records as they stand.
    addElement(p, 1000, 12345, 7, 0, 2);
    p.elements.back().number = 0;
    addElement(p, 9999, 3, 1000);
    p.elements.back().number = 12345;
    p.materials = {{1234567.8945, 0.0005, 1.25e-9}, {-0.0000004, 99999999.5, 0.123456785}};
    p.sections = {{0.0005, 1.0000005, 123456789012.34567, -0.00005, 1}, {1e12, 0.0000005, 0.00005, 5e-5, 2}};
    p.modulusCorrectionFlag = 12;
    p.coordinateCorrectionFlag = -3;

    LineCapture echo, header, keys;
    WriteModelEcho(p, echo);
    WriteResultStructureHeader(p, header);
    WriteElementKeyList(p, keys);
    // Looks for the whole line anywhere in the capture, so the loops below prove the text and its
    // columns but not the order of the rows.
    auto has = [](const LineCapture& c, const std::string& line) {
        return std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
    };
    const int nodes = static_cast<int>(std::size(edges));
    for (int n = 1; n <= nodes; n += 3) {
        Line row;
        // Three nodes go to a row, 27 columns apart, with their numbers at columns 5, 32 and 59.
        // With 14 nodes the last row begins at node 13, and the second condition ends it after
        // two.
        for (int k = 0; k < 3 && n + k <= nodes; ++k)
            row.at(5 + 27 * k).mask(n + k, "######0").at(10 + 27 * k).mask(edges[n + k - 1], "#####0.000")
                .at(20 + 27 * k).mask(-edges[n + k - 1], "#####0.000");
        EXPECT_TRUE(has(echo, row.str())) << row.str();
    }
    for (double x : edges) {
        const std::string row = Line().at(1).mask(x, "#####0.000").at(11).mask(-x, "#####0.000").str();
        EXPECT_TRUE(has(header, row)) << row;
    }
    for (const ElementRecord& r : p.elements) {
        const std::string row = Line()
                                    .at(5).mask(r.number, "###").text(",")
                                    .at(10).mask(r.nodeI, "000").text(",")
                                    .at(22).mask(r.nodeJ, "000").text(",")
                                    .at(34).mask(r.section, "000").text(",")
                                    .at(48).mask(r.endCodeI, "0").text(",")
                                    .at(60).mask(r.endCodeJ, "0")
                                    .str();
        EXPECT_TRUE(has(echo, row)) << row;
        const std::string key = Line().bare(molva::codes::elementKey(r.nodeI, r.nodeJ, r.section)).str();
        EXPECT_TRUE(has(keys, key)) << key;
    }
    // The row number is the record's position counted from 1, while the vector counts from 0. The
    // same holds for the sections below.
    for (std::size_t i = 0; i < p.materials.size(); ++i) {
        const MaterialRecord& r = p.materials[i];
        const std::string row = Line()
                                    .at(5).mask(static_cast<double>(i + 1), "#######0")
                                    .at(11).mask(r.modulus, "#####0.000")
                                    .at(21).mask(r.unitWeight, "#####0.000")
                                    .at(31).mask(r.expansion, "###0.00000000")
                                    .str();
        EXPECT_TRUE(has(echo, row)) << row;
    }
    for (std::size_t i = 0; i < p.sections.size(); ++i) {
        const SectionRecord& s = p.sections[i];
        const std::string row = Line()
                                    .at(1).mask(static_cast<double>(i + 1), "####0")
                                    .at(6).mask(s.area, "########0.000")
                                    .at(18).mask(s.inertia, "##########0.000000")
                                    .at(32).mask(s.topModulus, "#########0.0000")
                                    .at(44).mask(s.bottomModulus, "#########0.0000")
                                    .at(56).mask(s.material, "#####0")
                                    .str();
        EXPECT_TRUE(has(echo, row)) << row;
    }
    // The last echo line holds the two correction flags, modulus first, and the first header line
    // holds the node count.
    EXPECT_EQ(echo.lines.back(), Line().at(1).mask(12, "#0").at(21).mask(-3, "#0").str());
    EXPECT_EQ(header.lines.front(), Line().bare(nodes).str());
}

// The function in edit spoils an otherwise valid part. The lambdas in the table capture nothing,
// which is what lets them convert to a plain function pointer.
struct DataErrorCase {
    const char* what;
    void (*edit)(ModelPart&);
    const char* where;  // a piece of the reported place
};

// A part that reads without error: three nodes 5 m apart on a line, two elements and three
// supports. The limits in the cases follow from it: with one section and one material, node 4,
// section 2 and material 2 are the first numbers out of range, and 3 cables are one more than the
// elements.
ModelPart twoElementPart() {
    ModelPart p = basePart();
    addNode(p, 0, 0);
    addNode(p, 5, 0);
    addNode(p, 10, 0);
    addElement(p, 1, 2);
    addElement(p, 2, 3);
    addSupport(p, 1, 1);
    addSupport(p, 1, 2);
    addSupport(p, 3, 2);
    return p;
}

TEST(ReadModelData, DataErrorsNameTheRecordAndLeaveNoModel) {
    // Records are indexed from 0 in the part but counted from 1 in the reported place, so
    // elements[1] is expected as record 2 of the element table.
    const DataErrorCase cases[] = {
        {"I node 0", [](ModelPart& p) { p.elements[1].nodeI = 0; }, "单元表第2条记录"},
        {"J node above N", [](ModelPart& p) { p.elements[0].nodeJ = 4; }, "单元表第1条记录"},
        {"section 0", [](ModelPart& p) { p.elements[0].section = 0; }, "单元表第1条记录"},
        {"section above K", [](ModelPart& p) { p.elements[1].section = 2; }, "单元表第2条记录"},
        {"end code 2", [](ModelPart& p) { p.elements[1].endCodeJ = 2; }, "单元表第2条记录"},
        {"end code -1", [](ModelPart& p) { p.elements[0].endCodeI = -1; }, "单元表第1条记录"},
        {"material 0", [](ModelPart& p) { p.sections[0].material = 0; }, "截面表第1条记录"},
        {"material above M", [](ModelPart& p) { p.sections[0].material = 2; }, "截面表第1条记录"},
        {"zero section modulus", [](ModelPart& p) { p.sections[0].bottomModulus = 0; }, "截面表第1条记录"},
        {"zero area", [](ModelPart& p) { p.sections[0].area = 0; }, "截面表第1条记录"},
        {"negative removal stage", [](ModelPart& p) { p.elementStages[1].removal = -3; }, "单元拆装表第2条记录"},
        {"support node 0", [](ModelPart& p) { p.supports[2].node = 0; }, "支座表第3条记录"},
        {"support node above N", [](ModelPart& p) { p.supports[0].node = 4; }, "支座表第1条记录"},
        {"support direction 4", [](ModelPart& p) { p.supports[1].direction = 4; }, "支座表第2条记录"},
        {"support direction 0", [](ModelPart& p) { p.supports[1].direction = 0; }, "支座表第2条记录"},
        {"support type 3", [](ModelPart& p) { p.supports[2].type = 3; }, "支座表第3条记录"},
        {"cables above elements", [](ModelPart& p) { p.cableCount = 3; }, "缆索总数"},
        {"cables above materials",
         [](ModelPart& p) { p.cableCount = 2; }, "材料总数"},
        {"zero-length element", [](ModelPart& p) { p.nodes[2] = p.nodes[1]; }, "单元2"},
        {"nodes beyond capacity", [](ModelPart& p) { p.nodes.resize(1001); }, "节点总数"},
        // The codes of the result files carry node J in three digits; 970 would spoil node I.
        {"J node 970 of a 1000-node model",
         [](ModelPart& p) {
             // The added nodes are copies of node 3, so node 970 exists and element 1 still has a
             // length. That leaves the limit of 969 on node J as the reason to refuse it.
             p.nodes.resize(1000, p.nodes[2]);
             p.elements[0].nodeJ = 970;
         },
         "单元表第1条记录：J端节点号970超过上限969"},
        // A modulus whose stiffness the elimination cannot take is the material's fault.
        {"modulus 1E+300", [](ModelPart& p) { p.materials[0].modulus = 1e300; },
         "材料表第1条记录：弹性模量1E+300过大，截面表第1条记录的单元刚度超出可计算的范围"},
        {"a cable's modulus 1E+300",
         [](ModelPart& p) {
             // The section moves to record 2, a copy of the usable modulus, before record 1 gets
             // 1E+300. Only element 1, now a cable, still takes its modulus from record 1, so the
             // error can come from the cable alone.
             p.materials.push_back(p.materials[0]);
             p.sections[0].material = 2;
             p.materials[0].modulus = 1e300;
             p.cableCount = 1;
         },
         "材料表第1条记录：弹性模量1E+300过大"},
        {"elements beyond capacity",
         [](ModelPart& p) {
             // The stage rows grow with the elements so that both tables keep the same length and
             // the count is the only fault. The supports below are handled the same way.
             p.elements.resize(3101, p.elements[0]);
             p.elementStages.resize(3101);
         },
         "单元总数"},
        {"supports beyond capacity",
         [](ModelPart& p) {
             p.supports.resize(951, p.supports[0]);
             p.supportStages.resize(951);
         },
         "支座总数"},
        {"materials beyond capacity", [](ModelPart& p) { p.materials.resize(931, p.materials[0]); }, "材料总数"},
        {"sections beyond capacity", [](ModelPart& p) { p.sections.resize(911, p.sections[0]); }, "截面总数"},
    };
    for (const DataErrorCase& c : cases) {
        // The part is made afresh for each case, so no edit carries over into the next.
        ModelPart p = twoElementPart();
        c.edit(p);
        // The model is filled beforehand, because an empty one could not show whether a refused
        // read clears it.
        AnalysisModel model = readModel(twoElementPart());  // a model in use from an earlier read
        ElementTypeLog log;
        Captured out;
        int f1 = 0, f2 = 0;
        try {
            ReadModelData(p, model, out.outputs(), log, f1, f2);
            // ADD_FAILURE records the failure and goes on, so the remaining cases are still tried,
            // whereas FAIL would leave the test.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const RunDataError& e) {
            EXPECT_NE(e.where().find(c.where), std::string::npos) << c.what << ": " << e.where();
            EXPECT_EQ(RunDataError::runMessage(), "文件不存在或数据文件存在错误，请运行*编辑文件*。");
        }
        // A refused part must leave neither the earlier model in use nor the beginning of an echo
        // behind, so the checks have to be finished before the first line is written.
        EXPECT_EQ(model.nodeCount, 0) << c.what;
        EXPECT_EQ(model.elementCount, 0) << c.what;
        EXPECT_TRUE(model.elementCodes.empty()) << c.what;
        EXPECT_TRUE(out.report.lines.empty()) << c.what;
        EXPECT_TRUE(out.displacement.lines.empty()) << c.what;

        // The run's half that writes no line refuses the same data the same way.
        AnalysisModel built = readModel(twoElementPart());
        ElementTypeLog builtLog;
        // The text is set beforehand to show that a refused build keeps the log as it was,
        // although it empties the model.
        builtLog.text = "earlier";
        try {
            BuildModel(p, built, builtLog, f1, f2);
            ADD_FAILURE() << c.what << ": accepted without lines";
        } catch (const RunDataError& e) {
            EXPECT_NE(e.where().find(c.where), std::string::npos) << c.what << ": " << e.where();
        }
        EXPECT_EQ(built.nodeCount, 0) << c.what;
        EXPECT_TRUE(built.elementCodes.empty()) << c.what;
        EXPECT_EQ(builtLog.text, "earlier") << c.what;
    }
}

TEST(ReadModelData, MalformedFileBecomesARunDataErrorWithItsLine) {
    std::string text = molva::text::readTextFile(kExample, molva::text::FileKind::StructureData);
    // Takes the last field off the row of node 2: the 22 characters up to .000 give way to 2 and
    // 10.500 alone. Should the example stop holding this text, find returns npos and replace
    // throws, so the test cannot pass on an unchanged file.
    text.replace(text.find("2,     10.500,    .000"), 22, "2,     10.500");
    StructureFileReader in(text);
    in.readProjectHeader();
    AnalysisModel model;
    ElementTypeLog log;
    Captured out;
    int f1 = 0, f2 = 0;
    try {
        ReadModelData(in, model, out.outputs(), log, f1, f2);
        FAIL() << "accepted";
    } catch (const RunDataError& e) {
        EXPECT_NE(e.where().find("第7行"), std::string::npos) << e.where();
        EXPECT_NE(e.where().find("节点表"), std::string::npos) << e.where();
    }
}

}  // namespace
