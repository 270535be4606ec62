// The structure data file of a two-node model, written record by record the way the input
// wizard writes it, must equal the reference file byte for byte and read back to its values.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/text/errors.h"
#include "platform/text/line.h"
#include "platform/text/text_file.h"
#include "temp_folder.h"

namespace molva::text {
namespace {

// A node stores no number of its own: its number is its position in the vector plus one, and
// elements, supports and loads refer to it by that one-based number.
struct Node { double x, y; };
struct Element { int i, j, section, connI, connJ; };
// Shared by elements and supports. The entries run parallel to the records they belong to, so
// entry k holds the stages of record k.
struct Stages { int install, removal; };
struct Support { int node, direction, type; };
struct Material { double modulus, weight, expansion; };
struct Section { double area, inertia, topModulus, bottomModulus; int material; };
struct NodalLoad { int node; double fx, fy, moment; };

// The default values are the contents of the reference file, and both tests build on them, so a
// value changed here no longer matches that file.
struct Model {
    std::string project = "示例";
    std::vector<Node> nodes{{0, 0}, {10.5, 0}};
    std::vector<Element> elements{{1, 2, 1, 1, 1}};
    std::vector<Stages> elementStages{{1, 1000}};
    // One record per restrained direction: node 1 appears twice, for directions 1 and 2, so two
    // nodes give three supports and supportStages needs three entries.
    std::vector<Support> supports{{1, 1, 0}, {1, 2, 0}, {2, 2, 0}};
    std::vector<Stages> supportStages{{1, 1000}, {1, 1000}, {1, 1000}};
    // Only this count is written; writeModel has no rows for cables.
    int cables = 0;
    std::vector<Material> materials{{210, 78.5, 0.0000118}};
    std::vector<Section> sections{{1, 1, 100, 100, 1}};
    int modulusFlag = 2, coordinateFlag = 2;
    std::string stageSummary = "加载";
    std::vector<NodalLoad> nodalLoads{{2, 0, 100, 0}};
};

// Written and compared as whole lines, so the leading blanks belong to the text.
const char* const kLoadDescription[] = {
    "工况荷载包括1:节点集中力:节点号_水平力_竖向力_弯矩",
    "  2:单元集中力:单元号_作用点至小节点号距离_水平力_竖向力_弯矩",
    "  3:单元均布荷载:单元号_1点距离_2点距离_1水平力_2水平力_1竖向力_2竖向力",
    "  4:强迫位移:节点号_水平位移_竖向位移_转角",
    "  5:索张拉:索单元号_拉力",
    "  6:温度荷载:单元号_上翼温度_下翼温度。共六项荷载:无某项荷载该项应填0。",
};

std::string count(std::size_t n) { return std::to_string(n); }

// Most sections are a count line, a heading and one row per record. The order is fixed because a
// reader finds its place only by counting lines and items. Closing the writer is left to the
// caller.
void writeModel(TextWriter& w, const Model& m) {
    w.writeLine("项目名称");
    w.writeLine(m.project);
    w.writeLine("节点总数");
    w.writeLine(count(m.nodes.size()));
    w.writeLine("节点号 X坐标      Y坐标");
    // The commas separate the items on reading back, while the at() columns matter to the byte
    // comparison.
    for (std::size_t k = 0; k < m.nodes.size(); ++k)
        w.writeLine(Line().at(1).mask(double(k + 1), "###").text(",").at(8).mask(m.nodes[k].x, "####.000").text(",")
                        .at(19).mask(m.nodes[k].y, "####.000"));
    w.writeLine("单元总数");
    w.writeLine(count(m.elements.size()));
    w.writeLine("单元号   I端节点编号  J端节点编号  对应截面编号  I端联结方式  J端联结方式");
    for (std::size_t k = 0; k < m.elements.size(); ++k) {
        const Element& e = m.elements[k];
        // The zeros in the mask pad the numbers, so node 1 is written as 001 and still reads back
        // as 1.
        w.writeLine(Line().mask(double(k + 1), "###").text(",").at(10).mask(e.i, "000").text(",").at(22)
                        .mask(e.j, "000").text(",").at(34).mask(e.section, "000").text(",").at(48)
                        .mask(e.connI, "0").text(",").at(60).mask(e.connJ, "0"));
    }
    w.writeLine("单元号 安装工况   拆除工况");
    for (std::size_t k = 0; k < m.elementStages.size(); ++k)
        w.writeLine(Line().mask(double(k + 1), "###").text(",").at(8).mask(m.elementStages[k].install, "####")
                        .text(",").at(19).mask(m.elementStages[k].removal, "####"));
    w.writeLine("支座总数");
    w.writeLine(count(m.supports.size()));
    w.writeLine("支座编号  支座所在节点号  支座约束方向信息  支座类型信息");
    for (std::size_t k = 0; k < m.supports.size(); ++k) {
        const Support& s = m.supports[k];
        w.writeLine(Line().mask(double(k + 1), "###").text(",").at(11).mask(s.node, "000").text(",").at(26)
                        .mask(s.direction, "00").text(",").at(43).mask(s.type, "00"));
    }
    w.writeLine("支座编号 安装工况   拆除工况");
    for (std::size_t k = 0; k < m.supportStages.size(); ++k)
        w.writeLine(Line().mask(double(k + 1), "###").text(",").at(10).mask(m.supportStages[k].install, "####")
                        .text(",").at(21).mask(m.supportStages[k].removal, "####"));
    w.writeLine("缆索总数");
    // The cast fits a count that is not negative; -1 would be written as a huge unsigned number.
    w.writeLine(count(static_cast<std::size_t>(m.cables)));
    w.writeLine("材料特性组合总数");
    w.writeLine(count(m.materials.size()));
    w.writeLine("材料编号  弹性模量  材料容重  温度线膨胀系数");
    for (std::size_t k = 0; k < m.materials.size(); ++k) {
        const Material& mat = m.materials[k];
        // Eight decimals keep 0.0000118 whole. With six it would be rounded to 0.000012 and fail
        // the exact comparison on reading back.
        w.writeLine(Line().mask(double(k + 1), "###").text(",").at(10).mask(mat.modulus, "#####.000").text(",")
                        .at(20).mask(mat.weight, "#####.000").text(",").at(30).mask(mat.expansion, "##.00000000"));
    }
    w.writeLine("截面分类总数");
    w.writeLine(count(m.sections.size()));
    w.writeLine("截面编号 面积         惯性矩             上翼面积矩       下翼面积矩      对应材料编号");
    for (std::size_t k = 0; k < m.sections.size(); ++k) {
        const Section& s = m.sections[k];
        // Digits beyond each mask's decimals are lost, two for the area, so the model uses values
        // that fit, such as 1 and 100.
        w.writeLine(Line().mask(double(k + 1), "###").text(",").at(9).mask(s.area, "########.00").text(",").at(22)
                        .mask(s.inertia, "##########.000000").text(",").at(41).mask(s.topModulus, "#########.0000")
                        .text(",").at(57).mask(s.bottomModulus, "#########.0000").text(",").at(73)
                        .mask(s.material, "###"));
    }
    w.writeLine("弹性模量修正信息    原结构坐标修正信息");
    w.writeLine(Line().at(6).mask(m.modulusFlag, "###").text(",").at(28).mask(m.coordinateFlag, "###"));
    for (const char* l : kLoadDescription) w.writeLine(l);

    w.writeLine("1Step--" + m.stageSummary);
    // The nodal loads are the first of the six load groups named in kLoadDescription: a count,
    // then the rows.
    w.writeLine(count(m.nodalLoads.size()));
    for (const NodalLoad& l : m.nodalLoads)
        w.writeLine(Line().mask(l.node, "####").text(",").at(8).mask(l.fx, "########.000").text(",").at(20)
                        .mask(l.fy, "########.000").text(",").at(32).mask(l.moment, "########.000"));
    // The other five groups hold no loads, but each still needs its zero count, or END would stand
    // where a count is due.
    for (int group = 0; group < 5; ++group) w.writeLine("0");
    w.writeLine("END");
}

TEST(StructureDataFile, WrittenThroughTheKitEqualsTheReference) {
    testing::TempFolder dir;
    const auto path = dir / "example.txt";
    {
        TextWriter w(path);
        writeModel(w, Model{});
        // An explicit close lets a write failure surface as an exception and puts all lines in the
        // file before it is read.
        w.close();
    }
    const std::string reference = testing::readBytes(std::string(MOLVA_TEST_DATA_DIR) + "/structure_example.txt");
    // readBytes gives an empty string for a file it can't open, so a missing reference stops here
    // instead of showing up as a difference in bytes.
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(testing::readBytes(path), reference);
}

// Reads the reference file, not the output of the test above, so the two tests don't depend on
// each other. Every heading and number must be consumed in file order, even those not checked.
TEST(StructureDataFile, ReadsBackToTheSameValues) {
    const Model m;
    auto r = ItemReader::fromFile(std::string(MOLVA_TEST_DATA_DIR) + "/structure_example.txt", FileKind::StructureData);
    EXPECT_EQ(r.line(), "项目名称");
    EXPECT_EQ(r.line(), m.project);
    r.line();
    // The loop below reads as many rows as the model has, so a different count would shift every
    // later read; the test stops instead.
    ASSERT_EQ(r.int16(), 2);
    r.line();
    for (const Node& n : m.nodes) {
        // The pointer difference is the node's index: the second node gives 1 + 1 = 2.
        EXPECT_EQ(r.number(), &n - m.nodes.data() + 1);
        EXPECT_EQ(r.number(), n.x);
        EXPECT_EQ(r.number(), n.y);
    }
    r.line();
    ASSERT_EQ(r.int16(), 1);
    r.line();
    for (const Element& e : m.elements) {
        // A fixed 1 is enough only while the model has a single element.
        EXPECT_EQ(r.int16(), 1);
        EXPECT_EQ(r.int16(), e.i);
        EXPECT_EQ(r.int16(), e.j);
        EXPECT_EQ(r.int16(), e.section);
        EXPECT_EQ(r.int16(), e.connI);
        EXPECT_EQ(r.int16(), e.connJ);
    }
    EXPECT_EQ(r.line(), "单元号 安装工况   拆除工况");
    for (const Stages& s : m.elementStages) {
        // The row number is not checked but has to be read to reach the stages behind it.
        r.number();
        EXPECT_EQ(r.number(), s.install);
        EXPECT_EQ(r.number(), s.removal);
    }
    r.line();
    ASSERT_EQ(r.int16(), 3);
    r.line();
    for (const Support& s : m.supports) {
        r.number();
        EXPECT_EQ(r.number(), s.node);
        EXPECT_EQ(r.number(), s.direction);
        EXPECT_EQ(r.number(), s.type);
    }
    r.line();
    for (const Stages& s : m.supportStages) {
        r.number();
        EXPECT_EQ(r.number(), s.install);
        EXPECT_EQ(r.number(), s.removal);
    }
    EXPECT_EQ(r.line(), "缆索总数");
    // With no cables, neither heading nor rows follow, and the next line already belongs to the
    // materials.
    EXPECT_EQ(r.int16(), m.cables);
    r.line();
    ASSERT_EQ(r.int16(), 1);
    r.line();
    r.number();
    EXPECT_EQ(r.number(), 210);
    EXPECT_EQ(r.number(), 78.5);
    // Exact equality holds because the written decimal and this literal denote the same value and
    // so give the same double.
    EXPECT_EQ(r.number(), 0.0000118);
    r.line();
    ASSERT_EQ(r.int16(), 1);
    r.line();
    const Section& s = m.sections[0];
    r.number();
    EXPECT_EQ(r.number(), s.area);
    EXPECT_EQ(r.number(), s.inertia);
    EXPECT_EQ(r.number(), s.topModulus);
    EXPECT_EQ(r.number(), s.bottomModulus);
    EXPECT_EQ(r.int16(), s.material);
    r.line();
    EXPECT_EQ(r.int16(), m.modulusFlag);
    EXPECT_EQ(r.int16(), m.coordinateFlag);
    for (const char* l : kLoadDescription) EXPECT_EQ(r.line(), l);
    EXPECT_EQ(r.line(), "1Step--加载");
    ASSERT_EQ(r.number(), 1);
    EXPECT_EQ(r.int16(), 2);
    EXPECT_EQ(r.number(), 0);
    EXPECT_EQ(r.number(), 100);
    EXPECT_EQ(r.number(), 0);
    for (int group = 0; group < 5; ++group) EXPECT_EQ(r.number(), 0);
    EXPECT_EQ(r.line(), "END");
    EXPECT_TRUE(r.atEnd());
    // Reading past the end must throw, not return an empty line.
    EXPECT_THROW(r.line(), ReadError);
}

}  // namespace
}  // namespace molva::text
