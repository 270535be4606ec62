/*
 * Checks that a structure model and its text file convert into each other without loss, and that
 * bad input on either side is refused with an exact reason. Most tests start from exampleModel(),
 * the in-memory twin of example.txt: they write it, read it, or change one thing in the model or
 * the text and look at the outcome. The sample model and a computed worst case cover real content
 * and size. Written files go to the working directory under a name of their own for each test, so
 * no test depends on the output of another.
 */
#include "mordavex/structure_file/structure_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "mordavex/structure_file/structure_lines.h"
#include "platform/text/cp936.h"
#include "platform/text/text_file.h"

namespace {

using namespace molva::mordavex;
namespace fs = std::filesystem;

// Binary mode keeps each CR LF pair and each code page 936 byte as stored, so a comparison of two
// results also covers line ends and encoding.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kData = MOLVA_TEST_DATA_DIR;

// The two-node example of the file description, as a model.
StructureModel exampleModel() {
    // Nodes, supports, materials and sections carry no number here; their place in the vector
    // gives it, so {10.5, 0} is node 2. The stage tables run parallel to the elements and supports
    // and need one entry for each. A removal stage of 1000 lies beyond the single stage, so
    // nothing is removed.
    StructureModel f;
    f.projectName = "示例";
    ModelPart& m = f.model;
    m.nodes = {{0, 0}, {10.5, 0}};
    m.elements = {{1, 1, 2, 1, 1, 1}};
    m.elementStages = {{1, 1000}};
    m.supports = {{1, 1, 0}, {1, 2, 0}, {2, 2, 0}};
    m.supportStages = {{1, 1000}, {1, 1000}, {1, 1000}};
    m.cableCount = 0;
    m.materials = {{210, 78.5, 0.0000118}};
    m.sections = {{1, 1, 100, 100, 1}};
    m.modulusCorrectionFlag = 2;
    m.coordinateCorrectionFlag = 2;
    StageBlock s;
    s.header = "1Step--加载";
    s.nodalLoads = {1, {{2, 0, 100, 0}}};
    f.stages = {s};
    return f;
}

// The expected file is fixed data, so a change in column, number form, line end or encoding shows
// up here even if the reader would still accept it. The second check makes sure that no file with
// the suffix .partial stays behind after a successful write.
TEST(StructureFile, WritesTheExampleByteForByte) {
    writeStructureFile(exampleModel(), "example_written.txt");
    EXPECT_EQ(readBytes("example_written.txt"), readBytes(kData / "example.txt"));
    EXPECT_FALSE(fs::exists("example_written.txt.partial"));
}

TEST(StructureFile, ReadsTheExampleBack) {
    const StructureModel read = readStructureFile(kData / "example.txt");
    EXPECT_EQ(read, exampleModel());
}

// Drives the reader step by step, as a caller does that doesn't want the whole model at once. The
// calls must follow the order of the file: project header, model part, then for each stage its
// header and the six load groups, empty ones included, since each group has at least its count
// line.
TEST(StructureFile, ReaderStopsAtEachPartInTurn) {
    StructureFileReader reader(molva::text::readTextFile(kData / "example.txt", molva::text::FileKind::StructureData));
    EXPECT_EQ(reader.readProjectHeader(), "示例");
    const ModelPart model = reader.readModelPart();
    EXPECT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(reader.lineNumber(), 42);  // the first stage header line
    std::string header;
    ASSERT_TRUE(reader.readStageHeader(header));
    EXPECT_EQ(header, "1Step--加载");
    EXPECT_EQ(reader.stageNumber(), 1);
    const LoadGroup<NodalLoad> nodal = reader.readNodalLoads();
    EXPECT_EQ(nodal.count, 1);
    EXPECT_EQ(reader.readMemberPointLoads().count, 0);
    EXPECT_EQ(reader.readDistributedLoads().count, 0);
    EXPECT_EQ(reader.readForcedDisplacements().count, 0);
    EXPECT_EQ(reader.readCableTensions().count, 0);
    EXPECT_EQ(reader.readTemperatureLoads().count, 0);
    // At the end of the file the call returns false but still fills in the text it met, here END.
    EXPECT_FALSE(reader.readStageHeader(header));
    EXPECT_EQ(header, "END");
}

// The reading rule depends on items only: other spacing and number forms read the same.
TEST(StructureFile, HandEditedSpacingAndNumberFormsReadTheSame) {
    // The search strings below are UTF-8 and match because readTextFile has already decoded the
    // file.
    std::string text = molva::text::readTextFile(kData / "example.txt", molva::text::FileKind::StructureData);
    auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("1,     .000,      .000", "  1 , 0 ,0");
    replace("2,     10.500,    .000", "2,10.5,0.0");
    // 2.1E2 is 210 and 1.18e-5 is .00001180, so exponent forms must give exactly the same doubles
    // as the fixed forms.
    replace("1,       210.000,  78.500,   .00001180", "1,2.1E2,78.5,1.18e-5");
    replace("     2,                    2", "2,2");
    replace("2,     .000,       100.000,    .000", "2,  0,  100,  0");
    EXPECT_EQ(parseStructureFile(text), exampleModel());
}

// Element 0 is a legal value in a cable tension record and must not be dropped or taken for an
// empty item; the count of 2 includes it.
TEST(StructureFile, CableElementZeroRoundTrips) {
    StructureModel f = exampleModel();
    f.stages[0].cableTensions = {2, {{0, 500}, {1, -20.5}}};
    writeStructureFile(f, "cable_zero.txt");
    const StructureModel read = readStructureFile("cable_zero.txt");
    EXPECT_EQ(read, f);
    EXPECT_EQ(read.stages[0].cableTensions.records[0].element, 0);
}

TEST(StructureFile, SampleModelIsAValidWizardFile) {
    const fs::path sample = fs::path(MOLVA_SOURCE_DIR) / "examples" / "功能测试trussNew.doc";
    const StructureModel read = readStructureFile(sample);
    const ModelPart& m = read.model;
    EXPECT_GE(m.nodes.size(), 25u);
    EXPECT_GE(m.cableCount, 6);
    EXPECT_LE(m.cableCount, 10);
    EXPECT_GE(read.stages.size(), 5u);
    EXPECT_LE(read.stages.size(), 8u);
    // Every load kind occurs in some stage; a temporary element and support are removed.
    bool kinds[6] = {};
    for (const StageBlock& s : read.stages) {
        kinds[0] |= s.nodalLoads.count > 0;
        kinds[1] |= s.memberPointLoads.count > 0;
        kinds[2] |= s.distributedLoads.count > 0;
        kinds[3] |= s.forcedDisplacements.count > 0;
        kinds[4] |= s.cableTensions.count > 0;
        kinds[5] |= s.temperatureLoads.count > 0;
    }
    for (bool k : kinds) EXPECT_TRUE(k);
    // A span counts as removed when its removal stage is not later than the last stage: with 6
    // stages a removal at 4 counts, while 1000 means that the part stays to the end.
    const int stages = static_cast<int>(read.stages.size());
    bool removedElement = false, removedSupport = false, oneWay = false, hinged = false;
    for (const StageSpan& s : m.elementStages) removedElement |= s.removal <= stages;
    for (const StageSpan& s : m.supportStages) removedSupport |= s.removal <= stages;
    for (const SupportRecord& s : m.supports) oneWay |= s.type != 0;
    for (const ElementRecord& e : m.elements) hinged |= e.endCodeI == 0 || e.endCodeJ == 0;
    EXPECT_TRUE(removedElement && removedSupport && oneWay && hinged);
    // Written in the wizard's own layout: writing it again gives the same bytes.
    writeStructureFile(read, "sample_again.doc");
    EXPECT_EQ(readBytes("sample_again.doc"), readBytes(sample));
}

// One edit of the example text and the error it must give. Stage is 0 for errors outside the stage
// blocks, record is 0 when the failure is not inside a numbered record, such as in a count, and
// line counts from 1.
struct Malformed {
    const char* what;
    std::function<void(std::string&)> edit;
    FilePart part;
    int stage;
    int record;
    int line;
};

// Changes the first match only, so the search text must be long enough to hit the intended place.
// The assertion leaves just this function; the calling test then parses the unchanged text and
// reports that it was read without error.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(StructureFile, MalformedFilesNameTheirPartRecordAndLine) {
    const Malformed cases[] = {
        {"node record cut short", [](std::string& t) { replaceOnce(t, "2,     10.500,    .000", "2,     10.500"); },
         FilePart::NodeTable, 0, 2, 7},
        {"node count larger than its records", [](std::string& t) { replaceOnce(t, "节点总数\r\n2", "节点总数\r\n3"); },
         FilePart::NodeTable, 0, 3, 8},
        {"support count larger than its records",
         [](std::string& t) { replaceOnce(t, "支座总数\r\n3", "支座总数\r\n4"); }, FilePart::SupportTable, 0, 4, 20},
        {"element item that is no number",
         [](std::string& t) { replaceOnce(t, "001,        002,", "001,        0x2,"); }, FilePart::ElementTable, 0, 1,
         11},
        {"material record cut short",
         [](std::string& t) { replaceOnce(t, "1,       210.000,  78.500,   .00001180", "1,       210.000,  78.500"); },
         FilePart::MaterialTable, 0, 1, 29},
        {"node count beyond 16 bits", [](std::string& t) { replaceOnce(t, "节点总数\r\n2", "节点总数\r\n40000"); },
         FilePart::NodeTable, 0, 0, 4},
        {"negative element count", [](std::string& t) { replaceOnce(t, "单元总数\r\n1", "单元总数\r\n-1"); },
         FilePart::ElementTable, 0, 0, 9},
        {"no END", [](std::string& t) { replaceOnce(t, "END\r\n", ""); }, FilePart::EndLine, 0, 0, 50},
        {"nodal load count larger than its records",
         [](std::string& t) { replaceOnce(t, "1Step--加载\r\n1", "1Step--加载\r\n3"); }, FilePart::StageBlocks, 1, 3, 49},
        // Items are read in order whatever the lines: a surplus record is read into the next
        // groups, and the error shows where the items run out.
        {"nodal load records beyond their count",
         [](std::string& t) { replaceOnce(t, "1Step--加载\r\n1", "1Step--加载\r\n0"); }, FilePart::StageBlocks, 1, 2, 47},
        {"temperature record beyond its count of 0",
         [](std::string& t) { replaceOnce(t, "0\r\nEND", "0\r\n5,     1.000,    2.000\r\nEND"); },
         FilePart::StageBlocks, 2, 0, 50},
        {"file ends inside the model part",
         [](std::string& t) { t.erase(t.find("截面分类总数")); }, FilePart::SectionTable, 0, 0, 30},
    };
    const std::string original = molva::text::readTextFile(kData / "example.txt", molva::text::FileKind::StructureData);
    for (const Malformed& c : cases) {
        // A fresh copy for each case keeps the edits from adding up.
        std::string text = original;
        c.edit(text);
        try {
            parseStructureFile(text);
            // This failure does not end the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const StructureFileError& e) {
            EXPECT_EQ(e.part, c.part) << c.what << ": " << e.what();
            EXPECT_EQ(e.stage, c.stage) << c.what << ": " << e.what();
            EXPECT_EQ(e.record, c.record) << c.what << ": " << e.what();
            EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
            // The message itself must name the part, since it is the text that a user gets to see.
            EXPECT_NE(std::string(e.what()).find(std::string(partName(c.part))), std::string::npos) << e.what();
        }
    }
}

// Two ways for a model to contradict itself: a stage table shorter than its element table, and a
// load count that differs from its number of records. The refusal has to come before the output
// file is created, which the last check proves.
TEST(StructureFile, WriterRefusesTablesThatDisagree) {
    StructureModel f = exampleModel();
    f.model.elementStages.clear();
    EXPECT_THROW(structureFileLines(f), std::invalid_argument);
    // Starting again from the example leaves the wrong count as the only fault, so the first one
    // cannot cause the second exception.
    f = exampleModel();
    f.stages[0].nodalLoads.count = 2;
    EXPECT_THROW(writeStructureFile(f, "refused.txt"), std::invalid_argument);
    EXPECT_FALSE(fs::exists("refused.txt"));
}

// Text items end at a comma or a line end: a name holding one would read back as other items.
TEST(StructureFile, WriterRefusesTextsThatWouldNotReadBack) {
    const std::function<void(StructureModel&)> edits[] = {
        [](StructureModel& f) { f.projectName = "桥,一"; },
        [](StructureModel& f) { f.projectName = "桥\r\n一"; },
        [](StructureModel& f) { f.stages[0].header = "1Step--张拉,合龙"; },
        [](StructureModel& f) { f.stages[0].header = "1Step--\n"; },
        [](StructureModel& f) { f.stages[0].header = "END of stage 1"; },
    };
    // The END case has no separator in it; it is refused because END is the word by which
    // readStageHeader tells the end of the file from another stage.
    for (const auto& edit : edits) {
        StructureModel f = exampleModel();
        edit(f);
        EXPECT_THROW(writeStructureFile(f, "refused_text.txt"), std::invalid_argument) << f.projectName;
        EXPECT_FALSE(fs::exists("refused_text.txt"));
    }
    StructureModel f = exampleModel();
    f.projectName = "桥，一 (全角逗号)";  // a full-width comma is an ordinary character here
    writeStructureFile(f, "full_width.txt");
    EXPECT_EQ(readStructureFile("full_width.txt"), f);
}

}  // namespace

namespace {

// The largest structure data file the wizard writes: 950 nodes, 3000 elements, 950 supports, 900
// materials and sections, 1000 stages each loading every node and element once with every kind
// of load, every number as wide as its mask. The reader's bound must take it.
TEST(StructureFile, TheLargestFileOfTheLimitsIsWithinTheReadersBound) {
    // The widest values of 13, 9 and 10 characters, minus sign and point included; -9999.999, for
    // example, fills 9.
    const double w13 = -99999999.999, w9 = -9999.999, w10 = -99999.999;
    std::uint64_t bytes = 0;
    // Adds the size on disk, not in memory: the text is measured in code page 936, and 2 bytes are
    // added for CR LF. The character 桥 has 3 bytes in UTF-8 but 2 in the file, so the name of 30
    // characters counts as 60 bytes.
    const auto lines = [&bytes](std::uint64_t count, std::string_view utf8) {
        bytes += count * (molva::text::utf8ToCp936(utf8).size() + 2);
    };
    lines(1, projectHeaderLine());
    std::string name;  // 60 characters' room: 30 Chinese characters
    for (int i = 0; i < 30; ++i) name += "桥";
    lines(1, name);
    for (std::string_view header :
         {nodeCountHeaderLine(), nodeColumnTitleLine(), elementCountHeaderLine(), elementColumnTitleLine(),
          elementStageColumnTitleLine(), supportCountHeaderLine(), supportColumnTitleLine(),
          supportStageColumnTitleLine(), cableCountHeaderLine(), materialCountHeaderLine(), materialColumnTitleLine(),
          sectionCountHeaderLine(), sectionColumnTitleLine(), correctionFlagsHeaderLine()})
        lines(1, header);
    for (std::string_view line : loadDescriptionLines()) lines(1, line);
    // One count line for each of the six tables, all taken at four digits, so the sum errs on the
    // large side.
    lines(6, countLine(3000));
    lines(950, nodeLine(950, w9, w9));
    lines(3000, elementLine(3000, 950, 950, 900, 1, 1));
    lines(3000, elementStageLine(3000, 1000, 1000));
    lines(950, supportLine(950, 950, 3, 2));
    lines(950, supportStageLine(950, 1000, 1000));
    lines(900, materialLine(900, w10, w10, -99.99999999));
    lines(900, sectionLine(900, -99999999.99, -9999999999.999999, -999999999.9999, -999999999.9999, 900));
    lines(1, correctionFlagsLine(2, 2));
    std::uint64_t stage = bytes;
    // 20 characters of 3 UTF-8 bytes each, so the cut at byte 60 does not split a character; they
    // take 40 bytes in the file.
    lines(1, stageHeaderLine(1000, name.substr(0, 20 * 3)));  // a summary of 40 characters' room
    lines(6, countLine(3000));
    lines(950, nodalLoadLine(950, w13, w13, w13));
    lines(3000, memberPointLoadLine(3000, w9, w13, w13, w13));
    lines(3000, distributedLoadLine(3000, w9, w9, w13, w13, w13, w13));
    lines(950, forcedDisplacementLine(950, w13, w13, w13));
    lines(3000, cableTensionLine(3000, w13));
    lines(3000, temperatureLoadLine(3000, w10, w10));
    // Turns the start mark into the size of one stage. That stage is already in the total, so only
    // 999 more are added, each as long as stage 1000 with its four-digit number.
    stage = bytes - stage;
    bytes += 999 * stage;
    lines(1, endLine());
    EXPECT_LT(bytes, molva::text::ruleOf(molva::text::FileKind::StructureData).maxBytes) << bytes;
    RecordProperty("largest_bytes", std::to_string(bytes));
}

}  // namespace
