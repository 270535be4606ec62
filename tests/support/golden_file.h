#pragma once
// Golden files of the tests: what a test produced is compared byte for byte with its file under
// the test's data folder. While the test's regenerate variable is set nothing is compared: the
// produced bytes go into the build tree (testwork/regenerated/), never over the golden file,
// and the test fails, so that a changed result cannot pass unseen; putting the new bytes in
// place is a step taken by hand after looking at them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace molva::testing {

inline void expectGoldenBytes(const std::string& produced, const std::filesystem::path& dataDir,
                              const std::string& goldenName, const char* regenerateVariable) {
    namespace fs = std::filesystem;
    const fs::path golden = dataDir / goldenName;
    if (std::getenv(regenerateVariable)) {
        const fs::path regenerated = fs::path(MOLVA_BIN_DIR).parent_path() / "testwork" / "regenerated" / goldenName;
        fs::create_directories(regenerated.parent_path());
        std::ofstream(regenerated, std::ios::binary) << produced;
        ADD_FAILURE() << regenerateVariable << " is set: " << goldenName << " was written to " << regenerated
                      << " and not compared; check it, copy it over " << golden << " and run again without "
                      << regenerateVariable;
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << golden;
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (produced == expected) return;
    std::size_t at = 0;
    while (at < produced.size() && at < expected.size() && produced[at] == expected[at]) ++at;
    const auto line = std::count(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    ADD_FAILURE() << "the produced bytes differ from " << golden << " at byte " << at << " (line " << line
                  << "); sizes " << produced.size() << " and " << expected.size();
}

}  // namespace molva::testing
