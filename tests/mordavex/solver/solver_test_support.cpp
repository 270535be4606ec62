/*
 * Builds small ModelParts in memory and reads them into an AnalysisModel; nodes and elements are
 * numbered from 1 in the order the helpers add them.
 */
#include "solver_test_support.h"

#include <fstream>
#include <iterator>

namespace molva::mordavex::testing {

ModelPart basePart() {
    ModelPart p;
    p.materials = {{210, 78.5, 0.0000118}};
    p.sections = {{100, 2, 10, 10, 1}};
    return p;
}

void addNode(ModelPart& p, double x, double y) { p.nodes.push_back({x, y}); }

void addElement(ModelPart& p, int i, int j, int section, int endI, int endJ, int install, int removal) {
    // Elements and their stages are matched by position, so both lists must grow together.
    const int number = static_cast<int>(p.elements.size()) + 1;
    p.elements.push_back({number, i, j, section, endI, endJ});
    p.elementStages.push_back({install, removal});
}

void addSupport(ModelPart& p, int node, int direction, int type, int install, int removal) {
    p.supports.push_back({node, direction, type});
    p.supportStages.push_back({install, removal});
}

AnalysisModel readModel(const ModelPart& part, ElementTypeLog* log, Captured* captured) {
    Captured local;
    // Without a Captured or a log from the caller, the output goes to locals that are dropped on
    // return.
    Captured& c = captured ? *captured : local;
    ElementTypeLog localLog;
    AnalysisModel model;
    int modulusFlag = 0, coordinateFlag = 0;
    ReadModelData(part, model, c.outputs(), log ? *log : localLog, modulusFlag, coordinateFlag);
    return model;
}

std::string readBytes(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as they are; a file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path& dataDir() {
    static const std::filesystem::path dir = MOLVA_TEST_DATA_DIR;
    return dir;
}

}  // namespace molva::mordavex::testing
