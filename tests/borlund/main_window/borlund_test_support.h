#pragma once
// Shared by the borlund window tests: a fresh working folder with a program folder inside it,
// file helpers, and the display list read back as lines and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/text/text_file.h"
#include "platform/ui/programs.h"
#include "platform/ui/surface/display_list.h"
#include "platform/ui/surface/picture_box.h"
#include "platform/ui/twips.h"

namespace borlund_ui_test {

namespace fs = std::filesystem;

// A fresh folder made current, with "bin" as the program folder; both undone afterwards.
class WorkFolder {
public:
    WorkFolder() {
        std::random_device rd;
        path_ = fs::current_path() / ("work_" + std::to_string(rd()));
        fs::create_directories(path_ / "bin");
        previous_ = fs::current_path();
        fs::current_path(path_);
        molva::ui::setProgramFolder(path_ / "bin");
    }
    ~WorkFolder() {
        molva::ui::setProgramFolder(std::nullopt);
        std::error_code ec;
        fs::current_path(previous_, ec);
        fs::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path bin() const { return path_ / "bin"; }

    // Names of the files in a folder, sorted.
    static std::vector<std::string> names(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path path_, previous_;
};

inline std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A UTF-8 text written as the programs write files (CP936, CR LF joined lines).
inline void writeCp936Lines(const fs::path& path, const std::vector<std::string>& lines) {
    molva::text::TextWriter out(path);
    for (const auto& l : lines) out.writeLine(l);
    out.close();
}

inline fs::path coreData(const std::string& name) {
    return fs::path(MOLVA_SOURCE_DIR) / "tests/borlund/pile_calculation/data" / name;
}

// The quantised value a twips size reads back as.
inline int quantised(double twips) { return molva::ui::toTwips(molva::ui::toPixels(twips)); }

namespace draw = molva::ui::draw;

inline std::vector<draw::LineRec> linesOf(const molva::ui::PictureBox& p) {
    std::vector<draw::LineRec> out;
    for (const auto& prim : p.displayList())
        if (const auto* l = std::get_if<draw::LineRec>(&prim)) out.push_back(*l);
    return out;
}

inline std::vector<draw::TextRec> textsOf(const molva::ui::PictureBox& p) {
    std::vector<draw::TextRec> out;
    for (const auto& prim : p.displayList())
        if (const auto* t = std::get_if<draw::TextRec>(&prim)) out.push_back(*t);
    return out;
}

}  // namespace borlund_ui_test
