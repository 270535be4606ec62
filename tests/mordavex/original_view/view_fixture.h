/*
 * Gives window tests a place to run, input to load and a readable form of what was drawn. A test
 * makes a Folders first, writes a Model into one of its folders, lets the view load it, then
 * compares the lines from describe with expected ones. Folders changes the current folder and the
 * program folder, which belong to the whole process, so two live objects disturb each other. Model
 * keeps its tables as plain data and turns them into text only when asked, so a test can alter any
 * part beforehand.
 */
#pragma once
// Shared by the original-structure view's window tests: a fresh folder pair (program folder and
// the user's current folder), small structure data files written from a table, and the display
// list put into words.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/text/numbers.h"
#include "platform/text/text_file.h"
#include "platform/ui/programs.h"
#include "platform/ui/surface/display_list.h"

namespace view_test {

namespace fs = std::filesystem;

// A folder of its own with "bin" as the program folder and "home" as the current folder.
class Folders {
public:
    Folders() {
        std::random_device rd;
        // The old current folder is saved before anything changes, as the new root is built on it
        // and the destructor returns to it. Both folders must exist before current_path can move
        // into home.
        previous_ = fs::current_path();
        root_ = previous_ / ("work_" + std::to_string(rd()));
        bin = root_ / "bin";
        home = root_ / "home";
        fs::create_directories(bin);
        fs::create_directories(home);
        fs::current_path(home);
        molva::ui::setProgramFolder(bin);
    }
    ~Folders() {
        molva::ui::setProgramFolder(std::nullopt);
        std::error_code ec;
        // The current folder is left before the tree is removed, since some systems refuse to
        // delete a folder in use. The error_code forms keep a failed clean-up from throwing out of
        // the destructor.
        fs::current_path(previous_, ec);
        fs::remove_all(root_, ec);
    }
    // A copy would restore and delete the same folders a second time, while the other object still
    // needs them.
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    fs::path root() const { return root_; }
    fs::path bin, home;

    // A sample file of examples/ copied into a folder.
    fs::path sample(const std::string& name, const fs::path& into) const {
        const fs::path to = into / name;
        // Overwriting lets a test fetch the same sample twice; a sample that does not exist
        // throws.
        fs::copy_file(fs::path(MOLVA_SOURCE_DIR) / "examples" / name, to, fs::copy_options::overwrite_existing);
        return to;
    }

private:
    fs::path previous_, root_;
};

inline std::string num(double v) { return molva::text::plainNumberText(v); }

// A structure data file built from its tables; every part can be cut short for the error cases.
struct Model {
    std::string project = "测试";
    // Only X and Y are held; the node number is the position plus one, so node numbers in the file
    // are always in order.
    std::vector<std::array<double, 2>> nodes;
    std::vector<std::array<int, 6>> elements;  // number, I, J, section, I code, J code
    std::vector<std::array<double, 4>> supports;  // number, node, direction, type
    // Only this count is written, with no cable records after it, so a value above 0 makes a file
    // whose count and content disagree.
    int cables = 0;
    std::vector<std::array<double, 4>> materials{{1, 210, 78.5, 0.0000118}};
    // The last value is the material number and refers to the first field of a materials row, here
    // 1.
    std::vector<std::array<double, 6>> sections{{1, 12.5, 1, 100, 100, 1}};
    // When false, the text stops after the section table, without the correction flags, the load
    // stage and END.
    bool withFlags = true;
    // Written instead of the node count when set (a count that disagrees with the records).
    std::string nodeCountText;
    // Replaces only the written count; the element rows and their stage rows still follow the
    // elements table.
    std::string elementCountText;

    // The order of headings, counts and rows is the file format itself, so a line added or moved
    // here shifts what a reader finds next.
    std::string text() const {
        std::ostringstream s;
        auto line = [&](const std::string& l) { s << l << "\r\n"; };
        line("项目名称");
        line(project);
        line("节点总数");
        line(nodeCountText.empty() ? std::to_string(nodes.size()) : nodeCountText);
        line("节点号 X坐标      Y坐标");
        for (std::size_t i = 0; i < nodes.size(); ++i)
            line(std::to_string(i + 1) + ",     " + num(nodes[i][0]) + ",     " + num(nodes[i][1]));
        line("单元总数");
        line(elementCountText.empty() ? std::to_string(elements.size()) : elementCountText);
        line("单元号   I端节点编号  J端节点编号  对应截面编号  I端联结方式  J端联结方式");
        for (const auto& e : elements) {
            std::string l;
            for (int k = 0; k < 6; ++k) l += (k ? ",  " : "") + std::to_string(e[static_cast<std::size_t>(k)]);
            line(l);
        }
        line("单元号 安装工况   拆除工况");
        // These rows are numbered by position, while the element table prints the number stored in
        // each element. A test that stores a wrong number therefore alters the first table only.
        for (std::size_t i = 0; i < elements.size(); ++i) line(std::to_string(i + 1) + ",  1,  1000");
        line("支座总数");
        line(std::to_string(supports.size()));
        line("支座编号  支座所在节点号  支座约束方向信息  支座类型信息");
        for (const auto& r : supports) line(num(r[0]) + ",  " + num(r[1]) + ",  " + num(r[2]) + ",  " + num(r[3]));
        line("支座编号 安装工况   拆除工况");
        for (std::size_t i = 0; i < supports.size(); ++i) line(std::to_string(i + 1) + ",  1,  1000");
        line("缆索总数");
        line(std::to_string(cables));
        line("材料特性组合总数");
        line(std::to_string(materials.size()));
        line("材料编号  弹性模量  材料容重  温度线膨胀系数");
        for (const auto& m : materials) line(num(m[0]) + ", " + num(m[1]) + ", " + num(m[2]) + ", " + num(m[3]));
        line("截面分类总数");
        line(std::to_string(sections.size()));
        line("截面编号 面积 惯性矩 上翼面积矩 下翼面积矩 对应材料编号");
        for (const auto& k : sections)
            line(num(k[0]) + ", " + num(k[1]) + ", " + num(k[2]) + ", " + num(k[3]) + ", " + num(k[4]) + ", " + num(k[5]));
        if (withFlags) {
            line("弹性模量修正信息    原结构坐标修正信息");
            line("     2,                    1");
            line("工况荷载包括1:节点集中力:节点号_水平力_竖向力_弯矩");
            line("1Step--加载");
            for (int g = 0; g < 6; ++g) line("0");
            line("END");
        }
        return s.str();
    }

    void write(const fs::path& path) const { molva::text::writeFileCp936(path, text()); }
};

// A two-node beam with a support at each end.
inline Model beam() {
    Model m;
    m.nodes = {{0, 0}, {10, 0}};
    m.elements = {{1, 1, 2, 1, 1, 1}};
    // Three records for two nodes: node 1 is held in directions 1 and 2, node 2 in direction 2
    // only.
    m.supports = {{1, 1, 1, 0}, {2, 1, 2, 0}, {3, 2, 2, 0}};
    return m;
}

inline std::string fixed(double v) {
    char buf[64];
    // Three places hide tiny floating-point differences, though a small negative value still
    // prints as -0.000. A number too long for the buffer is cut short, not written past its end.
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// One line of words per primitive: kind, places, colour (&HBBGGRR), width, fill.
inline std::vector<std::string> describe(const molva::ui::draw::DisplayList& list) {
    using namespace molva::ui::draw;
    std::vector<std::string> out;
    for (const Primitive& p : list) {
        if (const auto* l = std::get_if<LineRec>(&p)) {
            out.push_back("line " + fixed(l->x1) + " " + fixed(l->y1) + " " + fixed(l->x2) + " " + fixed(l->y2) + " c" +
                          std::to_string(l->pen.colour) + " w" + std::to_string(l->pen.width));
        } else if (const auto* c = std::get_if<CircleRec>(&p)) {
            out.push_back("circle " + fixed(c->x) + " " + fixed(c->y) + " r" + fixed(c->radius) + " c" +
                          std::to_string(c->pen.colour) + " w" + std::to_string(c->pen.width) +
                          (c->fill.style == FillStyle::Solid ? " solid" : " open"));
        } else if (const auto* t = std::get_if<TextRec>(&p)) {
            out.push_back("text '" + t->text + "' " + fixed(t->x) + " " + fixed(t->y) + " c" + std::to_string(t->colour));
        } else {
            // Unknown kinds still get a line, so line numbers match positions in the display list.
            out.push_back("other");
        }
    }
    return out;
}

// The expected lines must match describe's wording exactly, down to the three decimals. Colour
// 4210752 is &H404040, a dark grey.
inline std::vector<std::string> glyph() {
    const std::string c = " c4210752 w1";
    return {"line 120.000 120.000 1320.000 120.000" + c, "line 960.000 240.000 1320.000 120.000" + c,
            "line 960.000 240.000 1080.000 120.000" + c, "line 120.000 120.000 120.000 1200.000" + c,
            "line 240.000 840.000 120.000 1200.000" + c, "line 120.000 960.000 240.000 840.000" + c,
            "text 'X' 1320.000 120.000 c4210752", "text 'Y' 240.000 1080.000 c4210752",
            "text 'Ostrel Norvik企业版' 1680.000 120.000 c4210752"};
}

inline double roundHalfEven(double v) { return molva::text::roundHalfEven(v); }

inline std::string bytesOf(const fs::path& path) {
    // Binary mode keeps CR LF pairs as they are on every platform. A file that cannot be opened
    // gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::int32_t le32(const std::string& b, std::size_t at) {
    // Going through unsigned char stops bytes above 127 from spreading their sign over the higher
    // bits; 10 27 00 00 in hex reads as 10000. The caller must make sure that at + 3 lies inside
    // the string, as the index is not checked.
    return static_cast<std::int32_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8) |
                                     (static_cast<unsigned char>(b[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24));
}

}  // namespace view_test
