// The worked examples quote what the programs compute now. The samples are run afresh here,
// through the same calculations as the programs, and every line of the chapters that quotes a
// result ({{key}}) must stand, with the fresh values, in the text layer of the built manual. A
// value that no longer holds (here: the fresh results with one value altered) fails the check.
#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/golden_file.h"
#include "tests/tools/manual_pdf/pdf_tools.h"
#include "tools/manual_numbers/manual_numbers.h"
#include "tools/manual_pdf/manual_renderer.h"

namespace fs = std::filesystem;
using namespace manual_test;
using molva::manual::Numbers;

namespace {

fs::path chapters() { return fs::path(MOLVA_SOURCE_DIR) / "docs" / "manual"; }
fs::path shippedManual() { return fs::path(MOLVA_BIN_DIR) / "readmolva.pdf"; }

// Text as a reader finds it: without blanks, line ends and what Markdown turns into layout.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '|' && c != '`' && c != '*' && c != '\\') out += c;
    return out;
}

// The whole text layer of a PDF, page numbers left out.
std::string textLayer(const fs::path& pdf) {
    std::string all;
    for (const auto& page : pageLines(pdf))
        for (const std::string& line : page) all += line;
    return shown(all);
}

struct StaleQuote {
    std::string where;  // chapter:line
    std::string text;   // the line with the fresh values, as it should read
};

// Every chapter line with a {{key}} that the text layer does not hold with these values.
std::vector<StaleQuote> staleQuotes(const Numbers& numbers, const std::string& layer) {
    static const std::regex listMark(R"(^\s*(?:[-+]|\d+\.)\s+)");
    static const std::regex headingMark(R"(^#+\s+)");
    std::vector<StaleQuote> stale;
    for (const auto& entry : fs::directory_iterator(chapters())) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (line.find("{{") == std::string::npos) continue;
            QStringList errors;
            const std::string where = entry.path().filename().string() + ":" + std::to_string(n);
            std::string filled =
                molva::tools::fillNumbers(QString::fromStdString(line), numbers, QString(), errors).toStdString();
            filled = std::regex_replace(std::regex_replace(filled, listMark, ""), headingMark, "");
            filled = std::regex_replace(filled, std::regex("<!--[^>]*-->"), "");
            if (!errors.isEmpty() || layer.find(shown(filled)) == std::string::npos) stale.push_back({where, filled});
        }
    }
    return stale;
}

std::string describe(const std::vector<StaleQuote>& stale) {
    std::string out;
    for (const StaleQuote& s : stale) out += s.where + ": " + s.text + "\n";
    return out;
}

class QuotedResults : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ensureApplication();
        std::random_device rd;
        const fs::path scratch = fs::current_path() / ("numbers_" + std::to_string(rd()));
        fs::create_directories(scratch);
        fresh_ = new Numbers(molva::manual::computeManualNumbers(fs::path(MOLVA_SOURCE_DIR) / "examples", scratch));
        (*fresh_)["version"] = MOLVA_VERSION;  // the cover's, from the build
        std::error_code ec;
        fs::remove_all(scratch, ec);
        layer_ = new std::string(textLayer(shippedManual()));
    }
    static void TearDownTestSuite() {
        delete fresh_;
        delete layer_;
    }
    static Numbers* fresh_;
    static std::string* layer_;
};

Numbers* QuotedResults::fresh_ = nullptr;
std::string* QuotedResults::layer_ = nullptr;

}  // namespace

TEST_F(QuotedResults, TheManualQuotesAFreshRunOfTheSamples) {
    ASSERT_FALSE(layer_->empty());
    const std::vector<StaleQuote> stale = staleQuotes(*fresh_, *layer_);
    EXPECT_TRUE(stale.empty()) << "lines of the manual that do not hold a fresh run's results:\n" << describe(stale);
}

// One result altered, as if a calculation had changed since the manual was made: the lines
// that quote it, and only those, no longer hold.
TEST_F(QuotedResults, AResultThatNoLongerHoldsIsFound) {
    struct Case {
        const char* key;
        const char* altered;
    };
    const Case cases[] = {
        {"truss.moduli.min", "192.99"},  // the modulus an earlier manual gave
        {"pile.1.rows", "20"},           // the depth points, quoted in two chapters
        {"quen.3.corrected", "216.538"},  // a table cell
        {"cable.elastic.ta", "2448.0181"},
        // a line of an excerpt
        {"truss.report.forces.3", "9     1  --2   -12.17      0.00        2073.99     -12.17      7769.96     1033.98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Numbers altered = *fresh_;
        ASSERT_TRUE(altered.count(c.key));
        ASSERT_NE(altered[c.key], c.altered);
        altered[c.key] = c.altered;
        const std::vector<StaleQuote> stale = staleQuotes(altered, *layer_);
        ASSERT_FALSE(stale.empty());
        for (const StaleQuote& s : stale) EXPECT_NE(s.text.find(c.altered), std::string::npos) << describe(stale);
    }
}

// The values themselves, against a file of them checked by hand against the samples' result files
// (the node that moves most, the lowest and highest modulus, ...): the manual and a fresh run can
// agree on a wrong number, the reviewed file cannot. A calculation that changes on purpose
// changes this file with it (MOLVA_REGENERATE_MANUAL_NUMBERS writes the new one aside).
TEST_F(QuotedResults, TheSamplesGiveTheReviewedNumbers) {
    molva::testing::expectGoldenBytes(molva::manual::numbersFileText(*fresh_), MOLVA_TEST_DATA_DIR,
                                      "manual_numbers.txt", "MOLVA_REGENERATE_MANUAL_NUMBERS");
}
