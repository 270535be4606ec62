// Writes the sample tendon data file that ships in examples/: tendon_sample OUTFILE.
#include <exception>
#include <iostream>

#include "platform/text/file_size_limit.h"
#include "tools/tendon_sample/tendon_sample.h"

int main(int argc, char** argv) {
    molva::text::treatFileSizeLimitAsWriteError();
    if (argc != 2) {
        std::cerr << "usage: tendon_sample OUTFILE\n";
        return 2;
    }
    try {
        molva::quenit::writeTendonFile(argv[1], molva::tools::tendonSampleTexts());
    } catch (const std::exception& e) {
        std::cerr << "tendon_sample: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
