#pragma once
// The structure data file of mordavex: its model (thirteen parts in file order), a writer of
// a whole model and a reader that follows the file's reading rule and says where a file is
// malformed. The run, the original-structure view and the tests read through StructureFileReader;
// the input wizard writes record by record through structure_lines.h.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_file.h"

namespace molva::mordavex {

// ---- model ----
struct NodeRecord {
    double x = 0;  // m
    double y = 0;  // m, pointing down
    bool operator==(const NodeRecord&) const = default;
};

struct ElementRecord {
    int number = 0;  // as written in the record; only echoed, the position is the element number
    int nodeI = 0;
    int nodeJ = 0;
    int section = 0;
    int endCodeI = 1;  // 0 hinged, 1 fixed
    int endCodeJ = 1;
    bool operator==(const ElementRecord&) const = default;
};

// Element stage and support stage records: active from install up to the stage before removal.
struct StageSpan {
    int install = 1;
    int removal = 1000;
    bool operator==(const StageSpan&) const = default;
};

struct SupportRecord {
    int node = 0;
    int direction = 0;  // 1 X, 2 Y, 3 rotation
    int type = 0;       // 0 two-way, 1 tension-only / anticlockwise, 2 compression-only / clockwise
    bool operator==(const SupportRecord&) const = default;
};

struct MaterialRecord {
    double modulus = 0;     // 1000 MPa
    double unitWeight = 0;  // kN/m3
    double expansion = 0;   // per degree
    bool operator==(const MaterialRecord&) const = default;
};

struct SectionRecord {
    double area = 0;           // cm2
    double inertia = 0;        // cm2.m2
    double topModulus = 0;     // cm2.m
    double bottomModulus = 0;  // cm2.m
    double material = 0;       // material number, kept as read
    bool operator==(const SectionRecord&) const = default;
};

struct NodalLoad {
    int node = 0;
    double horizontal = 0, vertical = 0, moment = 0;  // kN, kN.m
    bool operator==(const NodalLoad&) const = default;
};
struct MemberPointLoad {
    int element = 0;
    double distance = 0;  // m from the I node
    double horizontal = 0, vertical = 0, moment = 0;
    bool operator==(const MemberPointLoad&) const = default;
};
struct DistributedLoad {
    int element = 0;
    double distance1 = 0, distance2 = 0;
    double horizontal1 = 0, horizontal2 = 0, vertical1 = 0, vertical2 = 0;  // kN/m
    bool operator==(const DistributedLoad&) const = default;
};
struct ForcedDisplacement {
    int node = 0;
    double horizontal = 0, vertical = 0;  // cm
    double rotation = 0;                  // rad
    bool operator==(const ForcedDisplacement&) const = default;
};
struct CableTension {
    int element = 0;  // 0 is allowed (the wizard writes it); it tensions nothing
    double tension = 0;
    bool operator==(const CableTension&) const = default;
};
struct TemperatureLoad {
    int element = 0;
    double topChange = 0, bottomChange = 0;
    bool operator==(const TemperatureLoad&) const = default;
};

// A load group: the count line as read and its records. A count of 0 or below has no records
// (the stage load file repeats the count as read, so it is kept).
template <class Record>
struct LoadGroup {
    long long count = 0;
    std::vector<Record> records;
    bool operator==(const LoadGroup&) const = default;
};

struct StageBlock {
    std::string header;  // whole stage header line, e.g. "1Step--加载"; a label only
    LoadGroup<NodalLoad> nodalLoads;
    LoadGroup<MemberPointLoad> memberPointLoads;
    LoadGroup<DistributedLoad> distributedLoads;
    LoadGroup<ForcedDisplacement> forcedDisplacements;
    LoadGroup<CableTension> cableTensions;
    LoadGroup<TemperatureLoad> temperatureLoads;
    bool operator==(const StageBlock&) const = default;
};

// File parts 2 to 11: what the model reader and the original-structure view read.
struct ModelPart {
    std::vector<NodeRecord> nodes;
    std::vector<ElementRecord> elements;
    std::vector<StageSpan> elementStages;  // one per element
    std::vector<SupportRecord> supports;
    std::vector<StageSpan> supportStages;  // one per support
    int cableCount = 0;                    // elements 1..cableCount are the cables
    std::vector<MaterialRecord> materials;
    std::vector<SectionRecord> sections;
    int modulusCorrectionFlag = 2;     // 1 correct, 2 do not
    int coordinateCorrectionFlag = 2;  // 1 correct, 2 do not
    bool operator==(const ModelPart&) const = default;
};

struct StructureModel {
    std::string projectName;
    ModelPart model;
    std::vector<StageBlock> stages;
    bool operator==(const StructureModel&) const = default;
};

// The thirteen parts, numbered in file order.
enum class FilePart {
    ProjectHeader = 1,
    NodeTable,
    ElementTable,
    ElementStageTable,
    SupportTable,
    SupportStageTable,
    CableCount,
    MaterialTable,
    SectionTable,
    CorrectionFlags,
    LoadDescription,
    StageBlocks,
    EndLine,
};
std::string_view partName(FilePart part);

// A file that does not follow the layout: which part, which stage (stage part only, else 0),
// which record (1-based; 0 for a header, count or title line), at which line (1-based: the
// line of the item that could not be read), and why.
class StructureFileError : public std::runtime_error {
public:
    StructureFileError(FilePart part, int stage, int record, int line, const std::string& reason);
    FilePart part;
    int stage;
    int record;
    int line;
    std::string reason;
};

// ---- writer ----
// Every line of the whole file in order, without line ends (std::invalid_argument when the
// model's tables disagree, e.g. fewer element stage records than elements, or when the project
// name or a stage header holds a comma or a line end, or a stage header begins with "END").
std::vector<std::string> structureFileLines(const StructureModel& model);
// Writes the file (CP936, CR LF) as a file a user keeps: complete or not at all
// (TextWriter::Mode::Replace). Throws the text kit's errors.
void writeStructureFile(const StructureModel& model, const std::filesystem::path& path);

// ---- reader ----
// Reads the file sequentially as the run does: project header, model part, then one stage
// block at a time until "END". Every failure throws StructureFileError.
class StructureFileReader {
public:
    explicit StructureFileReader(std::string utf8Text);
    // FileError or EncodingError of the text kit when the file cannot be read.
    static StructureFileReader fromFile(const std::filesystem::path& path);

    // File part 1: the header line and the project name, returned.
    std::string readProjectHeader();
    // File parts 2 to 11; afterwards the reader stands at the first stage header line.
    ModelPart readModelPart();
    // File part 12 / 13: the next stage header line into header; false when the line is "END"
    // (its first three characters). A file that ends here is an error (no "END").
    bool readStageHeader(std::string& header);
    // The six groups of the current stage, in file order.
    LoadGroup<NodalLoad> readNodalLoads();
    LoadGroup<MemberPointLoad> readMemberPointLoads();
    LoadGroup<DistributedLoad> readDistributedLoads();
    LoadGroup<ForcedDisplacement> readForcedDisplacements();
    LoadGroup<CableTension> readCableTensions();
    LoadGroup<TemperatureLoad> readTemperatureLoads();
    // A whole stage block after its header.
    StageBlock readStageLoads(std::string header);

    int stageNumber() const { return stage_; }  // stages read so far (the current one)
    int lineNumber() const { return items_.lineNumber(); }

private:
    struct Place;
    Place here(FilePart part, int record) const;
    std::string headerItem(FilePart part, int record);
    std::int16_t tableCount(FilePart part);
    long long groupCount(FilePart part);
    double number(const Place& place);
    std::int16_t int16(const Place& place);
    int int32(const Place& place);
    [[noreturn]] void fail(const Place& place, const std::string& reason);
    template <class Record, class ReadOne>
    LoadGroup<Record> readGroup(ReadOne readOne);

    molva::text::ItemReader items_;
    int stage_ = 0;
};

// Reads a whole file: project header, model part, every stage block and "END".
StructureModel readStructureFile(const std::filesystem::path& path);
StructureModel parseStructureFile(std::string utf8Text);

}  // namespace molva::mordavex
