#pragma once
// ReadModelData: the model part of the structure data file into the analysis model, with the
// model echo of the calculation report, the result structure headers of the displacement and
// stress result files and the element key list of the stage result table file.
#include "mordavex/run_text/line_sink.h"
#include "mordavex/solver/analysis_model.h"
#include "mordavex/solver/element_types.h"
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

// The two halves of ReadModelData, for a run that composes the lines apart from the model:
// the model part read (RunDataError for a malformed file), the model checked, filled and its
// types built without a line written (the same errors; a failure leaves the model cleared),
// and the lines, which depend on the part alone.
ModelPart ReadModelPart(StructureFileReader& in);
void BuildModel(const ModelPart& part, AnalysisModel& model, ElementTypeLog& log, int& modulusCorrectionFlag,
                int& coordinateCorrectionFlag);
void WriteModelLines(const ModelPart& part, const ModelOutputs& out);
// WriteModelLines file by file: the model echo of the report, the structure header of the
// displacement or the stress result file, the element key list of the stage result table file.
void WriteModelEcho(const ModelPart& part, LineSink& report);
void WriteResultStructureHeader(const ModelPart& part, LineSink& out);
void WriteElementKeyList(const ModelPart& part, LineSink& stageTable);

}  // namespace molva::mordavex
