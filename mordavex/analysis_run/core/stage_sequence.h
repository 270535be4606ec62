#pragma once
// One stage of a staged run, after its opening lines: the active element list, assembly and
// factorisation, the seven load types with their solves, force recovery, stage end-force
// tables and reactions, the one-way support release passes, the restore of tensioned
// elements, the stage totals with flange stresses, the cable modulus correction with its
// table, and the coordinate update.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "mordavex/analysis_run/core/result_writer.h"
#include "mordavex/analysis_run/results/envelope.h"
#include "mordavex/analysis_run/results/stage_values.h"
#include "mordavex/run_text/line_sink.h"
#include "mordavex/solver/analysis_model.h"
#include "mordavex/solver/element_types.h"
#include "mordavex/solver/skyline.h"
#include "mordavex/structure_file/structure_file.h"

namespace molva::mordavex::run {

// The run's own tables, zero at the run start and kept for the whole run.
struct RunTables {
    NodeTable totalDisplacements;                        // [node][1 X cm, 2 Y cm, 3 rotation 0.01 rad]
    EndForceTables totalForces;                          // sums over all solves of all stages
    EndForceTables loadTypeForces;                       // the solve being recovered
    std::vector<results::FlangeStresses> flange;         // [cable], rows of active cables renewed
    std::vector<double> initialCableModuli;              // [cable] moduli at stage 1

    void allocate(const AnalysisModel& model);
};

// Whether a one-way support's total reaction has the sign its type forbids (direction 1 X,
// 2 Y, 3 rotation; type 1 or 2; type 0 and a reaction of 0 are never forbidden).
bool reactionForbidden(int direction, int type, double reaction);

// End forces of active element e from the displacements in the store's right-hand side,
// combined with what the load type put into its end forces.
void recoverEndForces(const AnalysisModel& model, const SkylineStore& store, EndForceTables& loadType, int e);

class StageSequence {
public:
    // Lines go to the files through `output`; the stage table rows are also taken into
    // `envelopes`, in stage order, as they are written.
    StageSequence(AnalysisModel& model, SkylineStore& store, RunTables& tables, StructureFileReader& data,
                  ResultWriter& output, results::Envelopes& envelopes, ElementTypeLog& typeLog,
                  int modulusCorrectionFlag, int coordinateCorrectionFlag);

    // Solves stage `stage` (the model's stage counter is set to it) and hands over what it writes.
    // Returns true when the coordinate update ran (the type log changed).
    bool run(int stage);

    double solvingSeconds() const { return solving_; }
    int releases() const { return releases_; }

private:
    void listActiveElements();
    void loadTypes();
    void recoveryBlock(int loadType);
    void releasePasses();
    void stageTotals();
    void cableModuli();
    void clearLoadType();

    AnalysisModel& model_;
    SkylineStore& store_;
    RunTables& tables_;
    StructureFileReader& data_;
    ResultWriter& output_;
    results::Envelopes& envelopes_;
    ElementTypeLog& typeLog_;
    int modulusFlag_;
    int coordinateFlag_;

    int stage_ = 0;
    int firstEquation_ = 0;
    int lastEquation_ = 0;
    double solving_ = 0;
    int releases_ = 0;
    // The right-hand side holds only zeros: a load type that loads nothing (count 0) writes it
    // not, so the next one needs no clearing. The load-type end forces are zeros between the
    // recovery blocks, each of which clears what the loads and the solve wrote there.
    bool loadTypeClear_ = false;

    // Rows each written once, whole, past the caches (see stageTotals() and recoveryBlock()):
    // storage that grows without being initialised.
    template <class Row>
    class StreamedRows {
    public:
        StreamedRows() = default;
        StreamedRows(const StreamedRows&) = delete;
        StreamedRows& operator=(const StreamedRows&) = delete;
        // Room for `count` rows, the rows before forgotten.
        Row* prepare(std::size_t count);
        void setSize(std::size_t count) { size_ = count; }
        std::span<const Row> rows() const { return {rows_.get(), size_}; }

    private:
        struct Free {
            void operator()(Row* rows) const;
        };
        std::unique_ptr<Row, Free> rows_;
        std::size_t capacity_ = 0, size_ = 0;
    };
    // What a stage's totals hand to the composers: the rows, and the stage table rows as printed.
    struct Totals {
        std::vector<results::NodeTotal> nodes;
        StreamedRows<results::ElementTotal> elements;
        std::vector<results::SupportTotal> supports;
        results::PrintedStageBlock printed;
    };
    template <class T>
    class Recycler;
    using ForceTable = StreamedRows<results::ElementForces>;
    std::shared_ptr<Recycler<Totals>> totals_;
    std::shared_ptr<Recycler<ForceTable>> forceTables_;
    std::shared_ptr<Recycler<std::vector<results::ActiveElement>>> activeLists_;
    std::shared_ptr<Recycler<std::vector<results::CableModulus>>> cableLists_;
    template <class Row>
    static std::shared_ptr<const std::vector<Row>> handOff(std::vector<Row>& rows, Recycler<std::vector<Row>>& back);
    template <class Row>
    static void moveRows(std::vector<Row>& rows, std::vector<Row>& into);

    // Rows reused from stage to stage.
    std::vector<results::ActiveElement> active_;
    std::vector<results::NodeTotal> nodeRows_;
    std::vector<results::SupportTotal> supportRows_;
    std::vector<results::CableModulus> cableRows_;
    std::vector<char> nodeMarks_;
};

}  // namespace molva::mordavex::run
