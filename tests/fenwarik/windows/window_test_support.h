#pragma once
// Shared pieces of the fenwarik window tests: a fresh current folder with its own program
// folder, the scripted desktop, figures of a display list, and golden files.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "platform/ui/surface/picture_box.h"

namespace fenwarik_test {

namespace fs = std::filesystem;
namespace ui = molva::ui;

// A fresh folder made current for one test (with "bin" as the program folder), restored after.
class Workspace {
public:
    Workspace() {
        std::random_device rd;
        path_ = fs::current_path() / ("work_" + std::to_string(rd()));
        fs::create_directories(path_ / "bin");
        previous_ = fs::current_path();
        fs::current_path(path_);
        ui::setProgramFolder(path_ / "bin");
    }
    ~Workspace() {
        ui::setProgramFolder(std::nullopt);
        std::error_code ec;
        fs::current_path(previous_, ec);
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const fs::path& path() const { return path_; }
    fs::path bin() const { return path_ / "bin"; }

private:
    fs::path path_;
    fs::path previous_;
};

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string golden(const std::string& name) {
    return readBytes(fs::path(MOLVA_TEST_DATA_DIR) / name);
}

// Compares a written file with its golden file byte for byte; on a difference the written
// bytes are kept beside the test as <name>.actual for a look.
inline void expectGolden(const fs::path& written, const std::string& goldenName) {
    const std::string actual = readBytes(written);
    const std::string expected = golden(goldenName);
    EXPECT_EQ(actual, expected) << "golden " << goldenName;
    if (actual != expected) {
        std::ofstream out(fs::path(MOLVA_BIN_DIR).parent_path() / "testwork" / (goldenName + ".actual"),
                          std::ios::binary);
        out << actual;
    }
}

// One drawn figure, reduced to what the windows decide.
struct Figure {
    enum Kind { Line, Text, Other } kind = Other;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ui::draw::OleColour colour = 0;
    int width = 0;
    std::string text;
};

inline std::vector<Figure> figures(const ui::PictureBox& p) {
    std::vector<Figure> out;
    for (const auto& prim : p.displayList()) {
        Figure f;
        if (const auto* l = std::get_if<ui::draw::LineRec>(&prim)) {
            f.kind = Figure::Line;
            f.x1 = l->x1;
            f.y1 = l->y1;
            f.x2 = l->x2;
            f.y2 = l->y2;
            f.colour = l->pen.colour;
            f.width = l->pen.width;
        } else if (const auto* t = std::get_if<ui::draw::TextRec>(&prim)) {
            f.kind = Figure::Text;
            f.x1 = t->x;
            f.y1 = t->y;
            f.colour = t->colour;
            f.text = t->text;
        }
        out.push_back(f);
    }
    return out;
}

inline bool sameFigures(const std::vector<Figure>& a, const std::vector<Figure>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Figure &x = a[i], &y = b[i];
        if (x.kind != y.kind || x.x1 != y.x1 || x.y1 != y.y1 || x.x2 != y.x2 || x.y2 != y.y2 ||
            x.colour != y.colour || x.width != y.width || x.text != y.text)
            return false;
    }
    return true;
}

}  // namespace fenwarik_test
