// manual_numbers SAMPLESFOLDER OUTFILE: runs the shipped samples through the programs'
// calculations and writes every result the user manual quotes, one "key<TAB>value" line each.
// Exits non-zero when a run fails or a result is not where the program puts it, so the build
// stops instead of rendering a manual with stale numbers.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/text/save_file.h"
#include "tools/manual_numbers/manual_numbers.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: manual_numbers SAMPLESFOLDER OUTFILE\n";
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "manual_numbers.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::cerr << "manual_numbers: no scratch folder in " << fs::temp_directory_path() << '\n';
        return 1;
    }
    const fs::path scratch = pattern;
    int status = 0;
    try {
        const molva::manual::Numbers numbers = molva::manual::computeManualNumbers(argv[1], scratch);
        molva::text::saveFile(argv[2], molva::manual::numbersFileText(numbers));
        std::cout << "manual_numbers: " << numbers.size() << " values in " << argv[2] << '\n';
    } catch (const std::exception& e) {
        std::cerr << "manual_numbers: " << e.what() << '\n';
        status = 1;
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return status;
}
