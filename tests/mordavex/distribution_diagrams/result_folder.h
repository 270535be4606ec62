#pragma once
// A temporary program folder holding the three result files a distribution window reads: the
// real files of a three-stage cable-stayed run, or small hand-written ones.
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "platform/text/text_file.h"

namespace distribution_test {

namespace fs = std::filesystem;

inline const fs::path kCableStayed = fs::path(MOLVA_TEST_DATA_DIR) / "cable_stayed";

// Turns "\n" into CR LF, as the run writes its files.
inline std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

class ResultFolder {
public:
    ResultFolder() {
        std::random_device rd;
        path_ = fs::current_path() / ("results_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~ResultFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ResultFolder(const ResultFolder&) = delete;
    ResultFolder& operator=(const ResultFolder&) = delete;

    const fs::path& path() const { return path_; }

    // The cable-stayed run's TResultist.txt, TResultc.txt and TResultt.txt.
    ResultFolder& withCableStayedRun() {
        for (const char* name : {"TResultist.txt", "TResultc.txt", "TResultt.txt"})
            fs::copy_file(kCableStayed / name, path_ / name, fs::copy_options::overwrite_existing);
        return *this;
    }
    // A file written in CP936 with CR LF line ends from UTF-8 text with "\n".
    ResultFolder& write(std::string_view name, std::string_view text) {
        molva::text::writeFileCp936(path_ / name, crlf(text));
        return *this;
    }
    // A file written as it stands (line ends included), in CP936.
    ResultFolder& writeAsIs(std::string_view name, std::string_view text) {
        molva::text::writeFileCp936(path_ / name, text);
        return *this;
    }
    ResultFolder& remove(std::string_view name) {
        fs::remove(path_ / name);
        return *this;
    }
    std::string read(std::string_view name) const { return molva::text::readTextFile(path_ / name, molva::text::FileKind::Report); }

private:
    fs::path path_;
};

// A run of three nodes, two elements and two supports over four stage blocks, written for
// the gaps: node 2 has no row in block 3, element 1 no force or stress row there, support 2
// (code 3.0201) no row there; "END" follows block 4 although the stage count file says 5.
inline constexpr std::string_view kGapsCount = " 5 \n";
inline constexpr std::string_view kGapsHead =
    "间隙测试                                                                                            \n"
    " 3 \n"
    "0.000     0.000\n"
    "5.000     0.000\n"
    "10.000    0.000\n"
    " 2 \n"
    " .001002001 \n"
    " .002003002 \n"
    " 2 \n"
    "1       1.0200\n"
    "2       3.0201\n"
    "STEP=          1 \n"
    " 2 \n"
    " 1             .001002001 \n"
    " 2             .002003002 \n"
    " 3 \n"
    "     1    0.000     0.000     0.000\n"
    "     2    0.000     -1.000    0.002\n"
    "     3    0.000     0.000     0.000\n"
    "END\n";
inline constexpr std::string_view kGapsTable =
    " 2 \n"
    " .001002001 \n"
    " .002003002 \n"
    "STEP=          1 \n"
    " 3 \n"
    "     1    0.000     0.000     0.000\n"
    "     2    0.500     -1.000    0.002\n"
    "     3    0.000     0.000     0.000\n"
    " 2 \n"
    "1     1    2   10.00       0.00        5.00        10.00       -25.00      -5.00\n"
    "2     2    3   12.50       -25.00      5.00        12.50       0.00        -5.00\n"
    " 2 \n"
    "1     1    2   1.000       -1.000      2.000       -2.000\n"
    "2     2    3   3.000       -3.000      4.000       -4.000\n"
    " 2 \n"
    "1        1.0200              50.000\n"
    "2        3.0201              -12.500\n"
    "STEP=          2 \n"
    " 3 \n"
    "     1    0.000     0.000     0.000\n"
    "     2    0.750     -2.000    0.003\n"
    "     3    0.000     0.000     0.000\n"
    " 2 \n"
    "1     1    2   20.00       0.00        5.00        20.00       -30.00      -5.00\n"
    "2     2    3   -12.50      -30.00      5.00        -12.50      0.00        -5.00\n"
    " 2 \n"
    "1     1    2   1.500       -1.500      2.500       -2.500\n"
    "2     2    3   3.500       -3.500      4.500       -4.500\n"
    " 2 \n"
    "1        1.0200              50.000\n"
    "2        3.0201              -20.000\n"
    "STEP=          3 \n"
    " 2 \n"
    "     1    0.000     0.000     0.000\n"
    "     3    0.000     0.000     0.000\n"
    " 1 \n"
    "2     2    3   0.00        -35.00      5.00        0.00        0.00        -5.00\n"
    " 1 \n"
    "2     2    3   0.000       -4.000      5.000       -5.000\n"
    " 1 \n"
    "1        1.0200              50.000\n"
    "STEP=          4 \n"
    " 3 \n"
    "     1    0.000     0.000     0.000\n"
    "     2    -0.250    -3.000    0.004\n"
    "     3    0.000     0.000     0.000\n"
    " 2 \n"
    "1     1    2   40.00       0.00        5.00        40.00       -45.00      -5.00\n"
    "2     2    3   7.50        -45.00      5.00        7.50        0.00        -5.00\n"
    " 2 \n"
    "1     1    2   2.000       -2.000      3.000       -3.000\n"
    "2     2    3   4.500       -4.500      5.500       -5.500\n"
    " 2 \n"
    "1        1.0200              50.000\n"
    "2        3.0201              -30.000\n"
    "END\n";

}  // namespace distribution_test
