// model_file STAGES DATAFILE: writes the staged frame of the tests and benchmarks, with that many
// stages, as a structure data file (to run it with run_model or the program and look at its
// results). A developer tool.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "mordavex/structure_file/structure_file.h"
#include "tools/models/staged_frame.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: model_file STAGES DATAFILE\n");
        return 2;
    }
    const int stages = std::atoi(argv[1]);
    if (stages < 1 || stages > 1000) {
        std::fprintf(stderr, "model_file: STAGES must be 1 to 1000\n");
        return 2;
    }
    try {
        molva::mordavex::writeStructureFile(molva::models::stagedFrame(stages), argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "model_file: %s\n", e.what());
        return 1;
    }
    return 0;
}
