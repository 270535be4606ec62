/*
 * Turns a StructureModel into the lines of a structure data file and parses such a file back into
 * a model. Writing checks the model, builds all lines in memory and then sends them to the file.
 * Reading goes through one StructureFileReader, whose item position and stage counter move forward
 * with each call, so its steps must run in file order: project header, model part, then stage
 * header and stage loads in turn until the END line. Tables and load groups are recognised by
 * position and count alone, so the writer and reader must keep the same order. Reading failures
 * become StructureFileError with the place where the record began.
 */
#include "mordavex/structure_file/structure_file.h"

#include <cmath>

#include "mordavex/structure_file/structure_lines.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"

namespace molva::mordavex {

namespace {

std::string errorText(FilePart part, int stage, int record, int line, const std::string& reason) {
    std::string text = "结构数据文件第" + std::to_string(line) + "行（";
    if (stage > 0) text += "第" + std::to_string(stage) + "工况 ";
    text += partName(part);
    if (record > 0) text += " 第" + std::to_string(record) + "条记录";
    text += "）：" + reason;
    return text;
}

}  // namespace

std::string_view partName(FilePart part) {
    switch (part) {
        case FilePart::ProjectHeader: return "项目名称";
        case FilePart::NodeTable: return "节点表";
        case FilePart::ElementTable: return "单元表";
        case FilePart::ElementStageTable: return "单元拆装表";
        case FilePart::SupportTable: return "支座表";
        case FilePart::SupportStageTable: return "支座拆装表";
        case FilePart::CableCount: return "缆索总数";
        case FilePart::MaterialTable: return "材料表";
        case FilePart::SectionTable: return "截面表";
        case FilePart::CorrectionFlags: return "修正信息";
        case FilePart::LoadDescription: return "荷载说明行";
        case FilePart::StageBlocks: return "工况荷载";
        case FilePart::EndLine: return "END行";
    }
    // Reached only by a value that is none of the enumerators above; a new part needs its own case
    // or its errors will show this mark.
    return "?";
}

// The full message goes to the base class, while the members keep the place and the bare reason so
// that a caller can use them without parsing the text.
StructureFileError::StructureFileError(FilePart part_, int stage_, int record_, int line_, const std::string& reason_)
    : std::runtime_error(errorText(part_, stage_, record_, line_, reason_)),
      part(part_),
      stage(stage_),
      record(record_),
      line(line_),
      reason(reason_) {}

// ---------------------------------------------------------------- writer

namespace {

// A negative count is written as it stands and must come with no records. This mirrors readGroup,
// which keeps such a count and reads no rows, so the value survives a round trip.
template <class Record, class LineOf>
void appendGroup(std::vector<std::string>& lines, const LoadGroup<Record>& group, LineOf lineOf) {
    const long long expected = group.count > 0 ? group.count : 0;
    if (static_cast<long long>(group.records.size()) != expected)
        throw std::invalid_argument("load group count and records disagree");
    lines.push_back(countLine(group.count));
    for (const Record& r : group.records) lines.push_back(lineOf(r));
}

// A text item is read up to its comma or line end: one holding either would read back as
// something else, so it is refused before anything is written.
void requireOneItem(const std::string& text, const char* what) {
    if (text.find_first_of(",\r\n") != std::string::npos)
        throw std::invalid_argument(std::string(what) + " holds a comma or a line end");
}

}  // namespace

// Throws std::invalid_argument for a model that could not be read back as the same model. Some
// checks come first and the group counts are checked while lines are added, but nothing has
// reached a file by then.
std::vector<std::string> structureFileLines(const StructureModel& file) {
    const ModelPart& m = file.model;
    requireOneItem(file.projectName, "the project name");
    for (const StageBlock& s : file.stages) {
        requireOneItem(s.header, "a stage header");
        // readStageHeader takes any header beginning with these three letters as the end of the
        // file, so such a stage and all stages after it would be lost on reading.
        if (s.header.compare(0, 3, "END") == 0) throw std::invalid_argument("a stage header begins with END");
    }
    // The stage tables are written without a count of their own; the reader reuses the element and
    // support counts, so unequal sizes would shift everything that follows.
    if (m.elementStages.size() != m.elements.size())
        throw std::invalid_argument("one element stage record per element");
    if (m.supportStages.size() != m.supports.size())
        throw std::invalid_argument("one support stage record per support");

    std::vector<std::string> lines;
    auto add = [&](std::string_view text) { lines.emplace_back(text); };

    // From here the order of headers, counts, titles and rows must match readModelPart item for
    // item, since the reader does not compare title texts.
    add(projectHeaderLine());
    add(file.projectName);

    add(nodeCountHeaderLine());
    add(countLine(static_cast<long long>(m.nodes.size())));
    add(nodeColumnTitleLine());
    // Nodes are numbered by position from 1. The reader skips this number, so the order of the
    // vector is what identifies a node.
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
        add(nodeLine(static_cast<int>(i + 1), m.nodes[i].x, m.nodes[i].y));

    add(elementCountHeaderLine());
    add(countLine(static_cast<long long>(m.elements.size())));
    add(elementColumnTitleLine());
    // Unlike the other tables, the element row carries the number stored in the record, and the
    // reader stores it back.
    for (const ElementRecord& e : m.elements)
        add(elementLine(e.number, e.nodeI, e.nodeJ, e.section, e.endCodeI, e.endCodeJ));

    add(elementStageColumnTitleLine());
    for (std::size_t i = 0; i < m.elementStages.size(); ++i)
        add(elementStageLine(static_cast<int>(i + 1), m.elementStages[i].install, m.elementStages[i].removal));

    add(supportCountHeaderLine());
    add(countLine(static_cast<long long>(m.supports.size())));
    add(supportColumnTitleLine());
    for (std::size_t i = 0; i < m.supports.size(); ++i)
        add(supportLine(static_cast<int>(i + 1), m.supports[i].node, m.supports[i].direction, m.supports[i].type));

    add(supportStageColumnTitleLine());
    for (std::size_t i = 0; i < m.supportStages.size(); ++i)
        add(supportStageLine(static_cast<int>(i + 1), m.supportStages[i].install, m.supportStages[i].removal));

    add(cableCountHeaderLine());
    add(countLine(m.cableCount));

    add(materialCountHeaderLine());
    add(countLine(static_cast<long long>(m.materials.size())));
    add(materialColumnTitleLine());
    for (std::size_t i = 0; i < m.materials.size(); ++i)
        add(materialLine(static_cast<int>(i + 1), m.materials[i].modulus, m.materials[i].unitWeight,
                         m.materials[i].expansion));

    add(sectionCountHeaderLine());
    add(countLine(static_cast<long long>(m.sections.size())));
    add(sectionColumnTitleLine());
    for (std::size_t i = 0; i < m.sections.size(); ++i) {
        const SectionRecord& s = m.sections[i];
        add(sectionLine(static_cast<int>(i + 1), s.area, s.inertia, s.topModulus, s.bottomModulus, s.material));
    }

    add(correctionFlagsHeaderLine());
    add(correctionFlagsLine(m.modulusCorrectionFlag, m.coordinateCorrectionFlag));
    // The reader skips exactly six items here, so a change in the number of description lines must
    // be made in readModelPart too.
    for (std::string_view line : loadDescriptionLines()) add(line);

    // The groups have no titles in the file, only a count and rows, so their order must stay that
    // of readStageLoads.
    for (const StageBlock& s : file.stages) {
        add(s.header);
        appendGroup(lines, s.nodalLoads,
                    [](const NodalLoad& r) { return nodalLoadLine(r.node, r.horizontal, r.vertical, r.moment); });
        appendGroup(lines, s.memberPointLoads, [](const MemberPointLoad& r) {
            return memberPointLoadLine(r.element, r.distance, r.horizontal, r.vertical, r.moment);
        });
        appendGroup(lines, s.distributedLoads, [](const DistributedLoad& r) {
            return distributedLoadLine(r.element, r.distance1, r.distance2, r.horizontal1, r.horizontal2,
                                       r.vertical1, r.vertical2);
        });
        appendGroup(lines, s.forcedDisplacements, [](const ForcedDisplacement& r) {
            return forcedDisplacementLine(r.node, r.horizontal, r.vertical, r.rotation);
        });
        appendGroup(lines, s.cableTensions,
                    [](const CableTension& r) { return cableTensionLine(r.element, r.tension); });
        appendGroup(lines, s.temperatureLoads, [](const TemperatureLoad& r) {
            return temperatureLoadLine(r.element, r.topChange, r.bottomChange);
        });
    }
    add(endLine());
    return lines;
}

void writeStructureFile(const StructureModel& model, const std::filesystem::path& path) {
    // All lines are built before the writer is opened, so a model that is refused throws without
    // the target path being touched.
    const std::vector<std::string> lines = structureFileLines(model);
    molva::text::TextWriter out(path, molva::text::TextWriter::Mode::Replace);
    for (const std::string& line : lines) out.writeLine(line);
    out.close();
}

// ---------------------------------------------------------------- reader

// Where an item is read: errors name the line on which the record (or the header or count
// line) begins, since a record cut short shows only when the next line is read into it.
struct StructureFileReader::Place {
    FilePart part;
    // 0 outside the stage blocks, which keeps the stage phrase out of the message.
    int stage;
    int record;
    int line;
};

StructureFileReader::StructureFileReader(std::string utf8Text) : items_(std::move(utf8Text)) {}

StructureFileReader StructureFileReader::fromFile(const std::filesystem::path& path) {
    return StructureFileReader(molva::text::readTextFile(path, molva::text::FileKind::StructureData));
}

// Call this before reading the first item of a record, and pass the same Place to all reads of
// that record, so that errors name its first line. Record 0 stands for a header or count.
StructureFileReader::Place StructureFileReader::here(FilePart part, int record) const {
    return Place{part, part == FilePart::StageBlocks ? stage_ : 0, record, items_.lineNumber()};
}

// Does not return. The value-returning readers rely on this, ending their catch blocks here
// without a return statement.
void StructureFileReader::fail(const Place& place, const std::string& reason) {
    throw StructureFileError(place.part, place.stage, place.record, place.line, reason);
}

double StructureFileReader::number(const Place& place) {
    if (items_.atEnd()) fail(place, "文件提前结束");
    // Taken before the read, so it describes the item about to be read and not a position the read
    // may have moved to.
    const int line = items_.lineNumber();
    try {
        return items_.number();
    } catch (const molva::text::TextError&) {
        std::string reason = "应为数字";
        if (line != place.line) reason += "（第" + std::to_string(line) + "行，记录不完整）";
        fail(place, reason);
    }
}

// Goes through number() first, so text that is no number and a number out of range give different
// reasons. A fraction is rounded by toInt16, not refused.
std::int16_t StructureFileReader::int16(const Place& place) {
    const double value = number(place);
    try {
        return molva::text::toInt16(value);
    } catch (const molva::text::TextError&) {
        fail(place, "整数超出范围");
    }
}

int StructureFileReader::int32(const Place& place) {
    const double value = number(place);
    try {
        return molva::text::toInt32(value);
    } catch (const molva::text::TextError&) {
        fail(place, "整数超出范围");
    }
}

// A header, column title or description line: one item, whose text is not compared. A number
// there means the table above it holds more records than its count says.
std::string StructureFileReader::headerItem(FilePart part, int record) {
    // The place is taken before the item is read, since the error must name the title line itself.
    const Place place = here(part, record);
    if (items_.atEnd()) fail(place, "文件提前结束");
    std::string text;
    try {
        text = items_.text();
    } catch (const molva::text::TextError&) {
        fail(place, "无法读取标题行");
    }
    // Catches a count that is too low: with a count of 2 and three node rows, the third row's
    // number lands here. A count that is too high fails in number() instead, when the missing
    // row's first read meets the next title.
    if (molva::text::tryParseNumber(text)) fail(place, "应为标题行，却是数字（上一表的记录多于其总数）");
    return text;
}

// Table counts go straight into resize(), where a negative value would turn into a huge size;
// hence the check. The 16-bit read also caps a table at 32767 rows.
std::int16_t StructureFileReader::tableCount(FilePart part) {
    const Place place = here(part, 0);
    const std::int16_t count = int16(place);
    if (count < 0) fail(place, "总数不能为负");
    return count;
}

// Load group counts are 64-bit and may be negative, unlike table counts, because readGroup loops
// up to the count and does not size a vector by it.
long long StructureFileReader::groupCount(FilePart part) {
    const Place place = here(part, 0);
    const double value = number(place);
    try {
        return molva::text::toInt64(value);
    } catch (const molva::text::TextError&) {
        fail(place, "荷载总数超出范围");
    }
}

// Must be the first call on a reader. The title item is checked and dropped; the place is taken
// again after it, so an error in the name points to the name's own line.
std::string StructureFileReader::readProjectHeader() {
    headerItem(FilePart::ProjectHeader, 0);
    const Place place = here(FilePart::ProjectHeader, 0);
    if (items_.atEnd()) fail(place, "文件提前结束");
    try {
        return items_.text();  // the name may look like a number; it is taken as text
    } catch (const molva::text::TextError&) {
        fail(place, "无法读取项目名称");
    }
}

// Reads all tables in one pass, with the position left at the first stage header or the END line.
// Most tables follow one pattern: title, count, column title, then rows with one Place each. The
// vectors are sized from the count before their rows are filled.
ModelPart StructureFileReader::readModelPart() {
    ModelPart m;

    headerItem(FilePart::NodeTable, 0);
    const int nodeCount = tableCount(FilePart::NodeTable);
    headerItem(FilePart::NodeTable, 0);
    m.nodes.resize(nodeCount);
    for (int i = 0; i < nodeCount; ++i) {
        const Place p = here(FilePart::NodeTable, i + 1);
        number(p);  // the record's number is read and ignored
        m.nodes[i].x = number(p);
        m.nodes[i].y = number(p);
    }

    headerItem(FilePart::ElementTable, 0);
    const int elementCount = tableCount(FilePart::ElementTable);
    headerItem(FilePart::ElementTable, 0);
    m.elements.resize(elementCount);
    for (int i = 0; i < elementCount; ++i) {
        const Place p = here(FilePart::ElementTable, i + 1);
        ElementRecord& e = m.elements[i];
        // The number is stored as read and not compared with the row's position, so it may differ
        // from i + 1.
        e.number = int16(p);
        e.nodeI = int16(p);
        e.nodeJ = int16(p);
        e.section = int16(p);
        e.endCodeI = int16(p);
        e.endCodeJ = int16(p);
    }

    // This table has a column title but no count; its length is the element count read above. The
    // support stage table below does the same with the support count.
    headerItem(FilePart::ElementStageTable, 0);
    m.elementStages.resize(elementCount);
    for (int i = 0; i < elementCount; ++i) {
        const Place p = here(FilePart::ElementStageTable, i + 1);
        number(p);
        m.elementStages[i].install = int16(p);
        m.elementStages[i].removal = int16(p);
    }

    headerItem(FilePart::SupportTable, 0);
    const int supportCount = tableCount(FilePart::SupportTable);
    headerItem(FilePart::SupportTable, 0);
    m.supports.resize(supportCount);
    for (int i = 0; i < supportCount; ++i) {
        const Place p = here(FilePart::SupportTable, i + 1);
        number(p);
        m.supports[i].node = int16(p);
        m.supports[i].direction = int16(p);
        m.supports[i].type = int16(p);
    }

    headerItem(FilePart::SupportStageTable, 0);
    m.supportStages.resize(supportCount);
    for (int i = 0; i < supportCount; ++i) {
        const Place p = here(FilePart::SupportStageTable, i + 1);
        number(p);
        m.supportStages[i].install = int16(p);
        m.supportStages[i].removal = int16(p);
    }

    // The cable section is a title and a count, with no column title and no rows.
    headerItem(FilePart::CableCount, 0);
    m.cableCount = tableCount(FilePart::CableCount);

    headerItem(FilePart::MaterialTable, 0);
    const int materialCount = tableCount(FilePart::MaterialTable);
    headerItem(FilePart::MaterialTable, 0);
    m.materials.resize(materialCount);
    for (int i = 0; i < materialCount; ++i) {
        const Place p = here(FilePart::MaterialTable, i + 1);
        number(p);
        m.materials[i].modulus = number(p);
        m.materials[i].unitWeight = number(p);
        m.materials[i].expansion = number(p);
    }

    headerItem(FilePart::SectionTable, 0);
    const int sectionCount = tableCount(FilePart::SectionTable);
    headerItem(FilePart::SectionTable, 0);
    m.sections.resize(sectionCount);
    for (int i = 0; i < sectionCount; ++i) {
        const Place p = here(FilePart::SectionTable, i + 1);
        number(p);
        SectionRecord& s = m.sections[i];
        s.area = number(p);
        s.inertia = number(p);
        s.topModulus = number(p);
        s.bottomModulus = number(p);
        // Read with number(), so it gets neither the rounding nor the 16-bit range check that an
        // element's section number has.
        s.material = number(p);
    }

    headerItem(FilePart::CorrectionFlags, 0);
    {
        // Both flags count as record 1 of this part, so an error in the second still names the
        // line where the pair begins.
        const Place p = here(FilePart::CorrectionFlags, 1);
        m.modulusCorrectionFlag = int16(p);
        m.coordinateCorrectionFlag = int16(p);
    }
    // The text is dropped, but each item still passes the check that it is not a number. The index
    // goes in as the record, so an error tells which of the six lines is wrong.
    for (int i = 0; i < 6; ++i) headerItem(FilePart::LoadDescription, i + 1);
    return m;
}

// Returns false at the END line and true when a stage follows, with its header in the argument.
// The file must close with an END line: running out of items here is an error, even after complete
// stages.
bool StructureFileReader::readStageHeader(std::string& header) {
    if (items_.atEnd()) fail(here(FilePart::EndLine, 0), "缺少END行（文件在工况部分结束）");
    // stage_ still counts the stages already begun, so the place is built by hand with the next
    // number; here() would name the stage before.
    const Place place{FilePart::StageBlocks, stage_ + 1, 0, items_.lineNumber()};
    try {
        header = items_.text();
    } catch (const molva::text::TextError&) {
        fail(place, "无法读取工况标题行");
    }
    // Tested before the counter moves, so the END line is not counted as a stage. The comparison
    // takes the first three letters, and a longer text such as "END 1" ends the stages as well.
    if (header.compare(0, 3, "END") == 0) return false;
    // From here until the next header, here() puts this number into the places of all load
    // records.
    ++stage_;
    if (molva::text::tryParseNumber(header)) fail(place, "应为工况标题行，却是数字（上一荷载组的记录多于其总数）");
    return true;
}

// Reads a count and then that many rows, each through readOne with the Place of its first item. A
// count of 0 or less is kept and gives no rows, which is the form appendGroup accepts.
template <class Record, class ReadOne>
LoadGroup<Record> StructureFileReader::readGroup(ReadOne readOne) {
    LoadGroup<Record> group;
    group.count = groupCount(FilePart::StageBlocks);
    for (long long r = 1; r <= group.count; ++r) {
        // The record number in a Place is an int while the count is 64-bit, so it is held at
        // 1073741824 before the cast.
        const Place p = here(FilePart::StageBlocks, static_cast<int>(std::min<long long>(r, 1 << 30)));
        // Rows are added as they are read, with no memory set aside from the count. A count of
        // 5000000000 over three rows therefore fails at the fourth row as a reading error, not as
        // a failed allocation.
        group.records.push_back(readOne(p));
    }
    return group;
}

// Each field is read in its own statement because the reads move the position: their order is the
// column order of nodalLoadLine. The node is read as 32-bit here, while the tables of the model
// part use 16-bit numbers.
LoadGroup<NodalLoad> StructureFileReader::readNodalLoads() {
    return readGroup<NodalLoad>([this](const Place& p) {
        NodalLoad r;
        r.node = int32(p);
        r.horizontal = number(p);
        r.vertical = number(p);
        r.moment = number(p);
        return r;
    });
}

// The distance stands between the element and the three load values, matching the arguments of
// memberPointLoadLine.
LoadGroup<MemberPointLoad> StructureFileReader::readMemberPointLoads() {
    return readGroup<MemberPointLoad>([this](const Place& p) {
        MemberPointLoad r;
        r.element = int32(p);
        r.distance = number(p);
        r.horizontal = number(p);
        r.vertical = number(p);
        r.moment = number(p);
        return r;
    });
}

// The columns run in pairs, both distances, then both horizontal and both vertical values, not all
// values of one end followed by the other. Swapping reads would still parse and silently mix up
// the loads.
LoadGroup<DistributedLoad> StructureFileReader::readDistributedLoads() {
    return readGroup<DistributedLoad>([this](const Place& p) {
        DistributedLoad r;
        r.element = int32(p);
        r.distance1 = number(p);
        r.distance2 = number(p);
        r.horizontal1 = number(p);
        r.horizontal2 = number(p);
        r.vertical1 = number(p);
        r.vertical2 = number(p);
        return r;
    });
}

// Same four columns as a nodal load, led by a node and not an element; the last one is a rotation.
LoadGroup<ForcedDisplacement> StructureFileReader::readForcedDisplacements() {
    return readGroup<ForcedDisplacement>([this](const Place& p) {
        ForcedDisplacement r;
        r.node = int32(p);
        r.horizontal = number(p);
        r.vertical = number(p);
        r.rotation = number(p);
        return r;
    });
}

// Two items make a row, so a wrong count here is noticed at the temperature count or later.
LoadGroup<CableTension> StructureFileReader::readCableTensions() {
    return readGroup<CableTension>([this](const Place& p) {
        CableTension r;
        r.element = int32(p);
        r.tension = number(p);
        return r;
    });
}

// The last group of a stage: a row beyond its count is met by readStageHeader, which refuses a
// number as a header.
LoadGroup<TemperatureLoad> StructureFileReader::readTemperatureLoads() {
    return readGroup<TemperatureLoad>([this](const Place& p) {
        TemperatureLoad r;
        r.element = int32(p);
        r.topChange = number(p);
        r.bottomChange = number(p);
        return r;
    });
}

// Call once after each true result of readStageHeader. A stage has all six groups, an empty one
// being just its count, and nothing in the file names a group, so this order alone decides which
// rows go where.
StageBlock StructureFileReader::readStageLoads(std::string header) {
    StageBlock block;
    block.header = std::move(header);
    block.nodalLoads = readNodalLoads();
    block.memberPointLoads = readMemberPointLoads();
    block.distributedLoads = readDistributedLoads();
    block.forcedDisplacements = readForcedDisplacements();
    block.cableTensions = readCableTensions();
    block.temperatureLoads = readTemperatureLoads();
    return block;
}

// Any failure leaves by exception, so a caller gets a whole model or none. A file whose END line
// follows the model part directly gives a model with no stages, and whatever stands after END is
// not read.
StructureModel parseStructureFile(std::string utf8Text) {
    StructureFileReader reader(std::move(utf8Text));
    StructureModel file;
    file.projectName = reader.readProjectHeader();
    file.model = reader.readModelPart();
    // Reused for each stage; readStageLoads takes its header by value, so the stored block has its
    // own copy and the next read can overwrite this one.
    std::string header;
    while (reader.readStageHeader(header)) file.stages.push_back(reader.readStageLoads(header));
    return file;
}

// Errors from reading the file itself pass through unchanged and are not turned into
// StructureFileError, so callers have both kinds to handle.
StructureModel readStructureFile(const std::filesystem::path& path) {
    return parseStructureFile(molva::text::readTextFile(path, molva::text::FileKind::StructureData));
}

}  // namespace molva::mordavex
