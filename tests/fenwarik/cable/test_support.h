/*
 * Splits text at CRLF and reads whole golden files byte for byte.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fenwarik_test {

// Text ending in CRLF yields a last empty string: "a\r\n" gives "a" and "". A lone \n stays inside
// its line.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find("\r\n", start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 2;
    }
}

inline std::string readGolden(const std::string& name) {
    std::ifstream in(std::filesystem::path(MOLVA_TEST_DATA_DIR) / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace fenwarik_test
