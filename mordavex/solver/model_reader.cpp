/*
 * Turns the records of a structure file into the solver's analysis model and writes the lines that
 * describe it. A build checks the records, fills the tables of a new model, lets the element types
 * be built from them and, when outputs are given, writes the report echo and the structure lists
 * of the displacement, stress and stage table outputs. The caller's model, log and flags are
 * replaced only after all of that succeeded. Records count from 0 while the model's tables and the
 * printed positions count from 1, hence the many index shifts by one.
 */
#include "mordavex/solver/model_reader.h"

#include <string>

#include "common/codes/codes.h"
#include "mordavex/run_text/row_text.h"
#include "mordavex/run_text/run_data_error.h"
#include "platform/text/numbers.h"

namespace molva::mordavex {

namespace {

using results::NumberMask;
using results::RowText;

// The echo of a large model runs to thousands of lines: composed in one line of the thread, the
// masks parsed once.
RowText& line() {
    // Each call hands out the same row, emptied. A row must therefore be put to the output before
    // line() is called again, and two rows cannot be composed side by side in one thread.
    thread_local RowText r;
    return r.clear();
}

constexpr NumberMask kCount4{"###0"}, kCount5{"####0"}, kFlag{"#0"}, kEndCode{"0"}, kNodeNumber{"000"},
    kElementNumber{"###"}, kWhole6{"#####0"}, kWhole7{"######0"}, kWhole8{"#######0"}, kWhole10{"#########0"},
    kCoordinate{"#####0.000"}, kSupportCode{"######0.0000"}, kExpansion{"###0.00000000"}, kArea{"########0.000"},
    kInertia{"##########0.000000"}, kSectionModulus{"#########0.0000"};

std::string num(long long v) { return std::to_string(v); }

// Everything the model needs before it may be used; the first fault is reported.
void check(const ModelPart& p) {
    // The sizes become signed 64-bit values, so that they compare correctly with the signed
    // numbers in the records and are not cut before the limits are tested.
    const long long nodes = static_cast<long long>(p.nodes.size());
    const long long elements = static_cast<long long>(p.elements.size());
    const long long supports = static_cast<long long>(p.supports.size());
    const long long materials = static_cast<long long>(p.materials.size());
    const long long sections = static_cast<long long>(p.sections.size());
    // A count equal to the capacity still fits; only a larger one is refused.
    auto limit = [](const char* what, long long count, int capacity) {
        if (count > capacity) throw RunDataError(std::string(what) + num(count) + "超过上限" + num(capacity));
    };
    // The loops below and fill() index the stage records by element and support number, so both
    // lists must match their tables before anything else reads them.
    if (p.elementStages.size() != p.elements.size() || p.supportStages.size() != p.supports.size())
        throw RunDataError("单元或支座的拆装记录数与其总数不符");
    limit("节点总数", nodes, AnalysisModel::kNodeRows);
    limit("单元总数", elements, AnalysisModel::kElementRows);
    limit("支座总数", supports, AnalysisModel::kSupportRows);
    limit("材料总数", materials, AnalysisModel::kMaterialRows);
    limit("截面总数", sections, AnalysisModel::kSectionRows);
    // Cables are the elements 1 to the cable count. With 5 cables, 5 elements and 5 materials are
    // just enough.
    if (p.cableCount > elements)
        throw RunDataError("缆索总数" + num(p.cableCount) + "大于单元总数" + num(elements));
    if (p.cableCount > materials)
        throw RunDataError("缆索总数" + num(p.cableCount) + "大于材料总数" + num(materials) + "（每根缆索需对应材料记录）");

    // Every stiffness grows with E and the cable correction divides by it: without it only the
    // assembly's penalty guard would hold the structure, and the run would pass for finished.
    for (long long i = 1; i <= materials; ++i)
        if (!(p.materials[i - 1].modulus > 0))
            throw RunDataError("材料表第" + num(i) + "条记录：弹性模量" +
                               molva::text::plainNumberText(p.materials[i - 1].modulus) + "应大于0");
    // The limit for node J comes first, so a number beyond both bounds is reported as too large
    // for the codes and not as missing from the node table.
    for (long long e = 1; e <= elements; ++e) {
        const ElementRecord& r = p.elements[e - 1];
        const std::string at = "单元表第" + num(e) + "条记录：";
        // The element's codes in the result files carry node J in three digits.
        if (r.nodeJ > molva::codes::kLargestNodeJ)
            throw RunDataError(at + "J端节点号" + num(r.nodeJ) + "超过上限" + num(molva::codes::kLargestNodeJ));
        if (r.nodeI < 1 || r.nodeI > nodes) throw RunDataError(at + "I端节点号" + num(r.nodeI) + "不在1.." + num(nodes));
        if (r.nodeJ < 1 || r.nodeJ > nodes) throw RunDataError(at + "J端节点号" + num(r.nodeJ) + "不在1.." + num(nodes));
        if (r.section < 1 || r.section > sections)
            throw RunDataError(at + "截面号" + num(r.section) + "不在1.." + num(sections));
        if (r.endCodeI < 0 || r.endCodeI > 1 || r.endCodeJ < 0 || r.endCodeJ > 1)
            throw RunDataError(at + "联结方式应为0或1");
        // The section number was checked just above, so it can be used as an index. A section is
        // examined through the elements that use it: one shared by several elements is tested
        // again for each, and one that no element uses is not tested here.
        const SectionRecord& s = p.sections[r.section - 1];
        const std::string sat = "截面表第" + num(r.section) + "条记录：";
        // The material number is held as a floating-point value and is rounded after adding 0.03:
        // 2.4 gives 2.43 and counts as 2, while 2.48 gives 2.51 and counts as 3. The rounded value
        // serves the check only; fill() stores the number as read.
        const double material = molva::text::roundHalfEven(s.material + 0.03);
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused as well.
        if (!(material >= 1 && material <= static_cast<double>(materials)))
            throw RunDataError(sat + "材料号" + molva::text::plainNumberText(s.material) + "不在1.." + num(materials));
        // The flange stresses divide by A, WT and WB of every element's section.
        if (!(s.area > 0)) throw RunDataError(sat + "面积应大于0");
        // Only zero is refused, as a divisor; a negative value passes.
        if (s.topModulus == 0 || s.bottomModulus == 0) throw RunDataError(sat + "面积矩不能为0");
    }
    // A negative removal stage marks a cable out for its tensioning, and every negative stage is
    // made positive again at the end of a stage: read from the file it would bring the element
    // into the structure from the next stage on.
    for (long long e = 1; e <= elements; ++e)
        if (p.elementStages[e - 1].removal < 0)
            throw RunDataError("单元拆装表第" + num(e) + "条记录：拆除工况" + num(p.elementStages[e - 1].removal) + "不能为负");
    // fill() packs node, direction and type into one support code and also stores the three
    // separately, so each must be in range before that.
    for (long long i = 1; i <= supports; ++i) {
        const SupportRecord& r = p.supports[i - 1];
        const std::string at = "支座表第" + num(i) + "条记录：";
        if (r.node < 1 || r.node > nodes) throw RunDataError(at + "节点号" + num(r.node) + "不在1.." + num(nodes));
        if (r.direction < 1 || r.direction > 3) throw RunDataError(at + "约束方向应为1..3");
        if (r.type < 0 || r.type > 2) throw RunDataError(at + "支座类型应为0..2");
    }
}

// Expects a part that check() has passed. Record i - 1 goes to row i, and the 0 that leads most of
// the rows below fills column 0, so that the fields too count from 1.
void fill(const ModelPart& p, AnalysisModel& m) {
    // The casts lose nothing, because check() has held each count to a capacity that is itself an
    // int.
    const int nodes = static_cast<int>(p.nodes.size());
    const int elements = static_cast<int>(p.elements.size());
    const int supports = static_cast<int>(p.supports.size());
    const int materials = static_cast<int>(p.materials.size());
    const int sections = static_cast<int>(p.sections.size());
    m.allocate(nodes, elements, supports, materials, sections);
    m.nodeCount = nodes;
    m.elementCount = elements;
    m.supportCount = supports;
    m.materialCount = materials;
    m.sectionCount = sections;
    m.cableCount = p.cableCount;

    for (int n = 1; n <= nodes; ++n) {
        m.nodeCoordinates[n][1] = p.nodes[n - 1].x;
        m.nodeCoordinates[n][2] = p.nodes[n - 1].y;
        // The list starts as the identity: row n holds node n.
        m.activeNodes[n] = n;
    }
    for (int e = 1; e <= elements; ++e) {
        const ElementRecord& r = p.elements[e - 1];
        m.elementDefinitions[e] = {0, r.number, r.nodeI, r.nodeJ, r.section, r.endCodeI, r.endCodeJ};
        m.elementStages[e] = {0, p.elementStages[e - 1].install, p.elementStages[e - 1].removal};
        m.elementKeys[e] = molva::codes::elementKey(r.nodeI, r.nodeJ, r.section);
        // This is only the node pair part of the code. BuildElementTypes starts from it and from
        // the type key below, so both must be set for every element before it runs.
        m.elementCodes[e] = molva::codes::nodePairCode(r.nodeI, r.nodeJ);
        // Section 12 gives 0.012. The section key and the type key start out equal but are
        // separate tables.
        m.elementSectionKeys[e] = static_cast<double>(r.section) / 1000;
        m.typeKeys[e] = static_cast<double>(r.section) / 1000;
    }
    for (int s = 1; s <= supports; ++s) {
        const SupportRecord& r = p.supports[s - 1];
        m.supportCodes[s] = molva::codes::supportCode(r.node, r.direction, r.type);
        // This row has no leading 0, unlike its neighbours: the node is its first entry.
        m.supportPlaces[s] = {r.node, r.direction, r.type};
        const StageSpan& st = p.supportStages[s - 1];
        // The removal stage is stored twice, in columns 2 and 4, with the installation stage in
        // column 1.
        m.supportStages[s] = {0, st.install, st.removal, 0, st.removal};
    }
    for (int i = 1; i <= materials; ++i) {
        const MaterialRecord& r = p.materials[i - 1];
        // The model holds a tenth of the modulus in the file: 206000 becomes 20600. The echo
        // prints the value from the part, so the report and this table differ by a factor of 10.
        m.materials[i] = {0, r.modulus / 10, r.unitWeight, r.expansion};
    }
    for (int i = 1; i <= sections; ++i) {
        const SectionRecord& r = p.sections[i - 1];
        m.sections[i] = {0, r.area, r.inertia, r.topModulus, r.bottomModulus, r.material};
    }
}

int count(const auto& records) { return static_cast<int>(records.size()); }

// The files get their codes from the same functions that fill() uses, so a printed support code or
// element key agrees with the one in the model. A change of the coding must reach both places.
double supportCodeOf(const SupportRecord& r) { return molva::codes::supportCode(r.node, r.direction, r.type); }
double elementKeyOf(const ElementRecord& r) { return molva::codes::elementKey(r.nodeI, r.nodeJ, r.section); }

}  // namespace

// The lines hold the model as read: every value comes from the part as fill() takes it over.
void WriteModelEcho(const ModelPart& p, LineSink& out) {
    // The stage records are indexed by element and support number further down, so the part must
    // have stage lists as long as its tables. In a build, check() has made sure of that.
    const int nodeCount = count(p.nodes), elementCount = count(p.elements), supportCount = count(p.supports);
    out.put("输入数据");
    out.put("节点总数");
    out.put(line().at(1).mask(nodeCount, kCount4).view());
    out.put("节点编号  x坐标     y坐标   节点编号  x坐标     y坐标   节点编号  x坐标     y坐标");
    // Three nodes share a line, 27 columns apart: the second has its number at column 32 and its
    // coordinates at 37 and 47. With 4 nodes, the second line holds node 4 alone.
    for (int n = 1; n <= nodeCount; n += 3) {
        RowText& row = line();
        for (int k = 0; k < 3 && n + k <= nodeCount; ++k) {
            const int shift = 27 * k;
            const NodeRecord& node = p.nodes[static_cast<std::size_t>(n + k - 1)];
            row.at(5 + shift).mask(n + k, kWhole7);
            row.at(10 + shift).mask(node.x, kCoordinate);
            row.at(20 + shift).mask(node.y, kCoordinate);
        }
        out.put(row.view());
    }

    out.put("单元信息");
    out.put("单元总数");
    out.put(line().at(1).mask(elementCount, kCount5).view());
    out.put("单元编号 I端节点编号  J端节点编号  对应截面编号  I端联结方式  J端联结方式");
    // The number printed here is the one read with the record, whereas the table of stages below
    // counts the elements by position.
    for (const ElementRecord& r : p.elements) {
        out.put(line()
                    .at(5).mask(r.number, kElementNumber).text(",")
                    .at(10).mask(r.nodeI, kNodeNumber).text(",")
                    .at(22).mask(r.nodeJ, kNodeNumber).text(",")
                    .at(34).mask(r.section, kNodeNumber).text(",")
                    .at(48).mask(r.endCodeI, kEndCode).text(",")
                    .at(60).mask(r.endCodeJ, kEndCode).view());
    }
    out.put("单元拆装信息");
    out.put("单元编号  安装工况   拆除工况  单元编号  安装工况   拆除工况");
    for (int e = 1; e <= elementCount; e += 2) {
        // The columns are listed because the second half is no plain shift of the first: the
        // number moves by 30 columns, the two stages by 29.
        static constexpr int kColumns[2][3] = {{5, 11, 21}, {35, 40, 50}};
        RowText& row = line();
        for (int k = 0; k < 2 && e + k <= elementCount; ++k) {
            const StageSpan& span = p.elementStages[static_cast<std::size_t>(e + k - 1)];
            row.at(kColumns[k][0]).mask(e + k, kWhole8);
            row.at(kColumns[k][1]).mask(span.install, kWhole10);
            row.at(kColumns[k][2]).mask(span.removal, kWhole10);
        }
        out.put(row.view());
    }

    out.put("支座信息");
    out.put("支座总数");
    out.put(line().at(1).mask(supportCount, kCount5).view());
    out.put("支座编号  位置及类型 支座编号  位置及类型 支座编号  位置及类型");
    // Three supports to a line every 20 columns; the stages follow in a second pass with two to a
    // line, 28 columns apart, because they need more room.
    for (int s = 1; s <= supportCount; s += 3) {
        RowText& row = line();
        for (int k = 0; k < 3 && s + k <= supportCount; ++k) {
            row.at(5 + 20 * k).mask(s + k, kWhole8);
            row.at(10 + 20 * k).mask(supportCodeOf(p.supports[static_cast<std::size_t>(s + k - 1)]), kSupportCode);
        }
        out.put(row.view());
    }
    out.put("支座编号  安装工况  拆除工况 支座编号  安装工况  拆除工况");
    for (int s = 1; s <= supportCount; s += 2) {
        RowText& row = line();
        for (int k = 0; k < 2 && s + k <= supportCount; ++k) {
            const StageSpan& span = p.supportStages[static_cast<std::size_t>(s + k - 1)];
            row.at(5 + 28 * k).mask(s + k, kWhole8);
            row.at(10 + 28 * k).mask(span.install, kWhole10);
            row.at(20 + 28 * k).mask(span.removal, kWhole10);
        }
        out.put(row.view());
    }

    out.put("缆索总数");
    out.put(line().at(1).mask(p.cableCount, kCount5).view());
    out.put("材料弹性模量/材料容重/温度线膨胀系数组合总数");
    out.put(line().at(1).mask(count(p.materials), kCount5).view());
    out.put("材料编号   弹性模量  材料容重   线膨胀系数");
    for (int i = 1; i <= count(p.materials); ++i) {
        const MaterialRecord& r = p.materials[static_cast<std::size_t>(i - 1)];  // the modulus as read
        out.put(line()
                    .at(5).mask(i, kWhole8)
                    .at(11).mask(r.modulus, kCoordinate)
                    .at(21).mask(r.unitWeight, kCoordinate)
                    .at(31).mask(r.expansion, kExpansion).view());
    }

    out.put("截面信息");
    out.put("截面分类总数");
    out.put(line().at(1).mask(count(p.sections), kCount5).view());
    out.put("编号 面积        惯性矩         WT          WB          材料编号");
    for (int i = 1; i <= count(p.sections); ++i) {
        const SectionRecord& s = p.sections[static_cast<std::size_t>(i - 1)];
        out.put(line()
                    .at(1).mask(i, kCount5)
                    .at(6).mask(s.area, kArea)
                    .at(18).mask(s.inertia, kInertia)
                    .at(32).mask(s.topModulus, kSectionModulus)
                    .at(44).mask(s.bottomModulus, kSectionModulus)
                    .at(56).mask(s.material, kWhole6).view());
    }
    out.put("弹性模量修正信息     结构原坐标修正信息");
    out.put(line().at(1).mask(p.modulusCorrectionFlag, kFlag).at(21).mask(p.coordinateCorrectionFlag, kFlag).view());
}

// The node, element and support lists are each led by their count alone on a line. Node lines
// carry no number, so their order is what identifies a node; support lines do carry one.
void WriteResultStructureHeader(const ModelPart& p, LineSink& out) {
    out.put(line().bare(count(p.nodes)).view());
    for (const NodeRecord& n : p.nodes)
        out.put(line().at(1).mask(n.x, kCoordinate).at(11).mask(n.y, kCoordinate).view());
    WriteElementKeyList(p, out);
    out.put(line().bare(count(p.supports)).view());
    for (int s = 1; s <= count(p.supports); ++s)
        out.put(line()
                    .at(1).mask(s, kWhole8)
                    .at(9).mask(supportCodeOf(p.supports[static_cast<std::size_t>(s - 1)]), kSupportCode)
                    .view());
}

// Used for the head of both result files and, alone, for the stage table. A key's position in the
// list is the element's number, so the order of the records must be kept.
void WriteElementKeyList(const ModelPart& p, LineSink& out) {
    out.put(line().bare(count(p.elements)).view());
    for (const ElementRecord& r : p.elements) out.put(line().bare(elementKeyOf(r)).view());
}

// The displacement and stress outputs receive identical heads.
void WriteModelLines(const ModelPart& part, const ModelOutputs& out) {
    WriteModelEcho(part, out.report);
    WriteResultStructureHeader(part, out.displacement);
    WriteResultStructureHeader(part, out.stress);
    WriteElementKeyList(part, out.stageTable);
}

namespace {

// The model checked, built and, with `out`, its lines written; only then are the model and the
// log replaced. A failure leaves the model cleared and the log as it was.
void buildModel(const ModelPart& part, AnalysisModel& model, const ModelOutputs* out, ElementTypeLog& log,
                int& modulusCorrectionFlag, int& coordinateCorrectionFlag) {
    // All work is done on a local model, so a build that fails halfway never leaves a partly
    // filled one with the caller.
    AnalysisModel built;
    // The count of coordinate corrections outlives the model it came with: without this line,
    // replacing the model below would lose it.
    built.correctionCount = model.correctionCount;
    // BuildElementTypes replaces the log's text, so it works on a copy; a later failure, for
    // example while the lines are written, then leaves the caller's log alone.
    ElementTypeLog builtLog = log;
    try {
        // The order matters: fill() relies on the ranges tested by check(), and the type build on
        // the codes and keys set by fill(). The lines come last, so data that is refused writes
        // none. A failure during the writing itself can leave lines already put to the outputs.
        check(part);
        fill(part, built);
        BuildElementTypes(built, builtLog);
        if (out) WriteModelLines(part, *out);
    } catch (...) {
        // The caller's earlier model is dropped and not kept, so a run cannot go on with old data
        // after a failed read. The two flags, like the log, keep their values, and the exception
        // passes on unchanged.
        model.clear();
        throw;
    }
    model = std::move(built);
    log = std::move(builtLog);
    // The flags are set only here, so they change together with the model they belong to.
    modulusCorrectionFlag = part.modulusCorrectionFlag;
    coordinateCorrectionFlag = part.coordinateCorrectionFlag;
}

}  // namespace

void BuildModel(const ModelPart& part, AnalysisModel& model, ElementTypeLog& log, int& modulusCorrectionFlag,
                int& coordinateCorrectionFlag) {
    // The null pointer leaves out the output lines; checks, tables and element types are the same
    // as in ReadModelData.
    buildModel(part, model, nullptr, log, modulusCorrectionFlag, coordinateCorrectionFlag);
}

void ReadModelData(const ModelPart& part, AnalysisModel& model, const ModelOutputs& out, ElementTypeLog& log,
                   int& modulusCorrectionFlag, int& coordinateCorrectionFlag) {
    buildModel(part, model, &out, log, modulusCorrectionFlag, coordinateCorrectionFlag);
}

ModelPart ReadModelPart(StructureFileReader& in) {
    try {
        return in.readModelPart();
    } catch (const StructureFileError& e) {
        // The reader's message is kept and only the type changes, so callers meet one error type
        // for a bad file and for bad values. Other exceptions pass through as they are.
        throw RunDataError(e.what());
    }
}

void ReadModelData(StructureFileReader& in, AnalysisModel& model, const ModelOutputs& out, ElementTypeLog& log,
                   int& modulusCorrectionFlag, int& coordinateCorrectionFlag) {
    ModelPart part;
    // buildModel clears the model for its own failures, but a failed read never gets that far.
    // Without this handler the model of an earlier read would stay in place after the error.
    try {
        part = ReadModelPart(in);
    } catch (...) {
        model.clear();
        throw;
    }
    ReadModelData(part, model, out, log, modulusCorrectionFlag, coordinateCorrectionFlag);
}

}  // namespace molva::mordavex
