#pragma once
// A fresh folder per test, and golden-file comparison that leaves the actual bytes beside the
// test's working folder when they differ.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <random>
#include <string>

#include "result_reader.h"

namespace molva::mordavex::results::testing {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::current_path() / ("work_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// An expected line built column by column: each text starts at its column (1-based), blanks
// in between. Columns count characters.
inline std::string cols(std::initializer_list<std::pair<int, std::string_view>> items) {
    std::string line;
    int used = 0;
    for (const auto& [column, text] : items) {
        line.append(static_cast<std::size_t>(column - 1 - used), ' ');
        line += text;
        used = column - 1;
        for (unsigned char c : text) used += (c & 0xC0) != 0x80;
    }
    return line;
}

inline std::filesystem::path dataDir() { return MOLVA_TEST_DATA_DIR; }

// Compares a written file with data/<golden>; on a difference the written file is kept as
// actual_<golden> in the working folder.
inline ::testing::AssertionResult matchesGolden(const std::filesystem::path& written, const std::string& golden) {
    const std::string actual = readBytes(written);
    std::string expected;
    try {
        expected = readBytes(dataDir() / golden);
    } catch (const std::exception& e) {
        expected = "<missing golden file>";
    }
    if (actual == expected) return ::testing::AssertionSuccess();
    std::filesystem::copy_file(written, std::filesystem::current_path() / ("actual_" + golden),
                               std::filesystem::copy_options::overwrite_existing);
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << written.filename().string() << " differs from " << golden
                                         << " at byte " << at << " (actual kept as actual_" << golden << ")";
}

}  // namespace molva::mordavex::results::testing
