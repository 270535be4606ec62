#pragma once
// ReadModelData: the model part of the structure data file into the analysis model, with the
// model echo of the calculation report, the result structure headers of the displacement and
// stress result files and the element key list of the stage result table file.
#include "mordavex/solver/analysis_model.h"
#include "mordavex/solver/element_types.h"
#include "mordavex/solver/line_sink.h"
#include "mordavex/structure_file/structure_file.h"

namespace molva::mordavex {

struct ModelOutputs {
    LineSink& report;        // TResult.doc
    LineSink& displacement;  // TResultm.txt, after the project name line
    LineSink& stress;        // TResults.txt, after the project name line
    LineSink& stageTable;    // TResultt.txt
};

// Reads parts 2 to 11 from the reader (which stands after the project name and is left at the
// first stage header line), checks the model, fills it, writes the lines and builds the
// element types (log: Text4). Throws RunDataError naming the record for malformed or
// inconsistent data; then nothing has been written and the model is left cleared.
void ReadModelData(StructureFileReader& in, AnalysisModel& model, const ModelOutputs& out, ElementTypeLog& log,
                   int& modulusCorrectionFlag, int& coordinateCorrectionFlag);

// The same from a model part already read (the checks, the filling and the lines).
void ReadModelData(const ModelPart& part, AnalysisModel& model, const ModelOutputs& out, ElementTypeLog& log,
                   int& modulusCorrectionFlag, int& coordinateCorrectionFlag);

}  // namespace molva::mordavex
