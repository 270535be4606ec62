#pragma once
// The main window of quenit offscreen with the scripted desktop, in a folder of the test's own
// that is also its program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "platform/ui/twips.h"
#include "quenit/tendon_table/quenit_window.h"

namespace quenit_test {

namespace fs = std::filesystem;
namespace ui = molva::ui;
using molva::quenit::quenit;

inline std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The quantised value a twips size reads back as.
inline int quantised(double twips) { return ui::toTwips(ui::toPixels(twips)); }

class QuenitTest : public ::testing::Test {
protected:
    QuenitTest() {
        std::random_device rd;
        folder_ = fs::current_path() / ("work_" + std::to_string(rd()));
        fs::create_directories(folder_);
        previous_ = fs::current_path();
        fs::current_path(folder_);
        ui::setProgramFolder(folder_);
    }
    ~QuenitTest() override {
        window.reset();
        ui::reapUnloadedForms();
        ui::setProgramFolder(std::nullopt);
        std::error_code ec;
        fs::current_path(previous_, ec);
        fs::remove_all(folder_, ec);
    }

    // The main window loaded and shown at an inner size of width × height twips.
    quenit& open(int width = 15000, int height = 8010) {
        window = std::make_unique<quenit>();
        window->load();
        window->setClientSize(width, height);
        window->show();
        return *window;
    }

    // Types a value into a cell of tendon t in one piece.
    void type(int tendon, int column, const std::string& text) { window->row(tendon)[column].setText(text); }

    const fs::path& folder() const { return folder_; }

    ui::testing::ScopedDesktop desk;
    std::unique_ptr<quenit> window;

private:
    fs::path folder_;
    fs::path previous_;
};

}  // namespace quenit_test
