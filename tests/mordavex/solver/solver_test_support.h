#pragma once
// Small models and captured outputs for the solver tests.
#include <filesystem>
#include <string>

#include "mordavex/run_text/line_sink.h"
#include "mordavex/solver/analysis_model.h"
#include "mordavex/solver/element_types.h"
#include "mordavex/solver/model_reader.h"
#include "mordavex/structure_file/structure_file.h"

namespace molva::mordavex::testing {

struct Captured {
    LineCapture report, displacement, stress, stageTable;
    ModelOutputs outputs() { return {report, displacement, stress, stageTable}; }
};

// A model part with one material (E = 210, 78.5, 1.18e-5) and one section (A 100, I 2,
// WT = WB = 10); nodes, elements and supports are added by the caller.
ModelPart basePart();
void addNode(ModelPart& p, double x, double y);
void addElement(ModelPart& p, int i, int j, int section = 1, int endI = 1, int endJ = 1, int install = 1,
                int removal = 1000);
void addSupport(ModelPart& p, int node, int direction, int type = 0, int install = 1, int removal = 1000);

// ReadModelData on a part; the lines go to `captured` when given.
AnalysisModel readModel(const ModelPart& part, ElementTypeLog* log = nullptr, Captured* captured = nullptr);

std::string readBytes(const std::filesystem::path& path);
const std::filesystem::path& dataDir();

}  // namespace molva::mordavex::testing
