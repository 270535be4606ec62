#include "mordavex/solver/model_reader.h"

#include <string>

#include "common/codes/codes.h"
#include "mordavex/solver/run_data_error.h"
#include "platform/text/line.h"
#include "platform/text/numbers.h"

namespace molva::mordavex {

namespace {

using molva::text::Line;

std::string num(long long v) { return std::to_string(v); }

// Everything the model needs before it may be used; the first fault is reported.
void check(const ModelPart& p) {
    const long long nodes = static_cast<long long>(p.nodes.size());
    const long long elements = static_cast<long long>(p.elements.size());
    const long long supports = static_cast<long long>(p.supports.size());
    const long long materials = static_cast<long long>(p.materials.size());
    const long long sections = static_cast<long long>(p.sections.size());
    auto limit = [](const char* what, long long count, int capacity) {
        if (count > capacity) throw RunDataError(std::string(what) + num(count) + "超过上限" + num(capacity));
    };
    if (p.elementStages.size() != p.elements.size() || p.supportStages.size() != p.supports.size())
        throw RunDataError("单元或支座的拆装记录数与其总数不符");
    limit("节点总数", nodes, AnalysisModel::kNodeRows);
    limit("单元总数", elements, AnalysisModel::kElementRows);
    limit("支座总数", supports, AnalysisModel::kSupportRows);
    limit("材料总数", materials, AnalysisModel::kMaterialRows);
    limit("截面总数", sections, AnalysisModel::kSectionRows);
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
    for (long long e = 1; e <= elements; ++e) {
        const ElementRecord& r = p.elements[e - 1];
        const std::string at = "单元表第" + num(e) + "条记录：";
        // The element's codes in the result files carry its end nodes in three digits.
        if (r.nodeI > molva::codes::kLargestNodeI)
            throw RunDataError(at + "I端节点号" + num(r.nodeI) + "超过上限" + num(molva::codes::kLargestNodeI));
        if (r.nodeJ > molva::codes::kLargestNodeJ)
            throw RunDataError(at + "J端节点号" + num(r.nodeJ) + "超过上限" + num(molva::codes::kLargestNodeJ));
        if (r.nodeI < 1 || r.nodeI > nodes) throw RunDataError(at + "I端节点号" + num(r.nodeI) + "不在1.." + num(nodes));
        if (r.nodeJ < 1 || r.nodeJ > nodes) throw RunDataError(at + "J端节点号" + num(r.nodeJ) + "不在1.." + num(nodes));
        if (r.section < 1 || r.section > sections)
            throw RunDataError(at + "截面号" + num(r.section) + "不在1.." + num(sections));
        if (r.endCodeI < 0 || r.endCodeI > 1 || r.endCodeJ < 0 || r.endCodeJ > 1)
            throw RunDataError(at + "联结方式应为0或1");
        const SectionRecord& s = p.sections[r.section - 1];
        const std::string sat = "截面表第" + num(r.section) + "条记录：";
        const double material = molva::text::roundHalfEven(s.material + 0.03);
        if (!(material >= 1 && material <= static_cast<double>(materials)))
            throw RunDataError(sat + "材料号" + molva::text::plainNumberText(s.material) + "不在1.." + num(materials));
        // The flange stresses divide by A, WT and WB of every element's section.
        if (!(s.area > 0)) throw RunDataError(sat + "面积应大于0");
        if (s.topModulus == 0 || s.bottomModulus == 0) throw RunDataError(sat + "面积矩不能为0");
    }
    // A negative removal stage marks a cable out for its tensioning, and every negative stage is
    // made positive again at the end of a stage: read from the file it would bring the element
    // into the structure from the next stage on.
    for (long long e = 1; e <= elements; ++e)
        if (p.elementStages[e - 1].removal < 0)
            throw RunDataError("单元拆装表第" + num(e) + "条记录：拆除工况" + num(p.elementStages[e - 1].removal) + "不能为负");
    for (long long i = 1; i <= supports; ++i) {
        const SupportRecord& r = p.supports[i - 1];
        const std::string at = "支座表第" + num(i) + "条记录：";
        if (r.node < 1 || r.node > nodes) throw RunDataError(at + "节点号" + num(r.node) + "不在1.." + num(nodes));
        if (r.direction < 1 || r.direction > 3) throw RunDataError(at + "约束方向应为1..3");
        if (r.type < 0 || r.type > 2) throw RunDataError(at + "支座类型应为0..2");
    }
}

void fill(const ModelPart& p, AnalysisModel& m) {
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
        m.activeNodes[n] = n;
    }
    for (int e = 1; e <= elements; ++e) {
        const ElementRecord& r = p.elements[e - 1];
        m.elementDefinitions[e] = {0, r.number, r.nodeI, r.nodeJ, r.section, r.endCodeI, r.endCodeJ};
        m.elementStages[e] = {0, p.elementStages[e - 1].install, p.elementStages[e - 1].removal};
        m.elementKeys[e] = molva::codes::elementKey(r.nodeI, r.nodeJ, r.section);
        m.elementCodes[e] = molva::codes::nodePairCode(r.nodeI, r.nodeJ);
        m.elementSectionKeys[e] = static_cast<double>(r.section) / 1000;
        m.typeKeys[e] = static_cast<double>(r.section) / 1000;
    }
    for (int s = 1; s <= supports; ++s) {
        const SupportRecord& r = p.supports[s - 1];
        m.supportCodes[s] = molva::codes::supportCode(r.node, r.direction, r.type);
        m.supportPlaces[s] = {r.node, r.direction, r.type};
        const StageSpan& st = p.supportStages[s - 1];
        m.supportStages[s] = {0, st.install, st.removal, 0, st.removal};
    }
    for (int i = 1; i <= materials; ++i) {
        const MaterialRecord& r = p.materials[i - 1];
        m.materials[i] = {0, r.modulus / 10, r.unitWeight, r.expansion};
    }
    for (int i = 1; i <= sections; ++i) {
        const SectionRecord& r = p.sections[i - 1];
        m.sections[i] = {0, r.area, r.inertia, r.topModulus, r.bottomModulus, r.material};
    }
}

void writeEcho(const ModelPart& p, const AnalysisModel& m, LineSink& out) {
    out.put("输入数据");
    out.put("节点总数");
    out.put(Line().at(1).mask(m.nodeCount, "###0"));
    out.put("节点编号  x坐标     y坐标   节点编号  x坐标     y坐标   节点编号  x坐标     y坐标");
    for (int n = 1; n <= m.nodeCount; n += 3) {
        Line line;
        for (int k = 0; k < 3 && n + k <= m.nodeCount; ++k) {
            const int shift = 27 * k;
            line.at(5 + shift).mask(n + k, "######0");
            line.at(10 + shift).mask(m.nodeCoordinates[n + k][1], "#####0.000");
            line.at(20 + shift).mask(m.nodeCoordinates[n + k][2], "#####0.000");
        }
        out.put(line);
    }

    out.put("单元信息");
    out.put("单元总数");
    out.put(Line().at(1).mask(m.elementCount, "####0"));
    out.put("单元编号 I端节点编号  J端节点编号  对应截面编号  I端联结方式  J端联结方式");
    for (int e = 1; e <= m.elementCount; ++e) {
        const auto& d = m.elementDefinitions[e];
        out.put(Line()
                    .at(5).mask(d[1], "###").text(",")
                    .at(10).mask(d[2], "000").text(",")
                    .at(22).mask(d[3], "000").text(",")
                    .at(34).mask(d[4], "000").text(",")
                    .at(48).mask(d[5], "0").text(",")
                    .at(60).mask(d[6], "0"));
    }
    out.put("单元拆装信息");
    out.put("单元编号  安装工况   拆除工况  单元编号  安装工况   拆除工况");
    for (int e = 1; e <= m.elementCount; e += 2) {
        static constexpr int kColumns[2][3] = {{5, 11, 21}, {35, 40, 50}};
        Line line;
        for (int k = 0; k < 2 && e + k <= m.elementCount; ++k) {
            line.at(kColumns[k][0]).mask(e + k, "#######0");
            line.at(kColumns[k][1]).mask(m.elementStages[e + k][1], "#########0");
            line.at(kColumns[k][2]).mask(m.elementStages[e + k][2], "#########0");
        }
        out.put(line);
    }

    out.put("支座信息");
    out.put("支座总数");
    out.put(Line().at(1).mask(m.supportCount, "####0"));
    out.put("支座编号  位置及类型 支座编号  位置及类型 支座编号  位置及类型");
    for (int s = 1; s <= m.supportCount; s += 3) {
        Line line;
        for (int k = 0; k < 3 && s + k <= m.supportCount; ++k) {
            line.at(5 + 20 * k).mask(s + k, "#######0");
            line.at(10 + 20 * k).mask(m.supportCodes[s + k], "######0.0000");
        }
        out.put(line);
    }
    out.put("支座编号  安装工况  拆除工况 支座编号  安装工况  拆除工况");
    for (int s = 1; s <= m.supportCount; s += 2) {
        Line line;
        for (int k = 0; k < 2 && s + k <= m.supportCount; ++k) {
            line.at(5 + 28 * k).mask(s + k, "#######0");
            line.at(10 + 28 * k).mask(m.supportStages[s + k][1], "#########0");
            line.at(20 + 28 * k).mask(m.supportStages[s + k][2], "#########0");
        }
        out.put(line);
    }

    out.put("缆索总数");
    out.put(Line().at(1).mask(m.cableCount, "####0"));
    out.put("材料弹性模量/材料容重/温度线膨胀系数组合总数");
    out.put(Line().at(1).mask(m.materialCount, "####0"));
    out.put("材料编号   弹性模量  材料容重   线膨胀系数");
    for (int i = 1; i <= m.materialCount; ++i) {
        const MaterialRecord& r = p.materials[i - 1];  // the modulus as read
        out.put(Line()
                    .at(5).mask(i, "#######0")
                    .at(11).mask(r.modulus, "#####0.000")
                    .at(21).mask(r.unitWeight, "#####0.000")
                    .at(31).mask(r.expansion, "###0.00000000"));
    }

    out.put("截面信息");
    out.put("截面分类总数");
    out.put(Line().at(1).mask(m.sectionCount, "####0"));
    out.put("编号 面积        惯性矩         WT          WB          材料编号");
    for (int i = 1; i <= m.sectionCount; ++i) {
        const auto& s = m.sections[i];
        out.put(Line()
                    .at(1).mask(i, "####0")
                    .at(6).mask(s[1], "########0.000")
                    .at(18).mask(s[2], "##########0.000000")
                    .at(32).mask(s[3], "#########0.0000")
                    .at(44).mask(s[4], "#########0.0000")
                    .at(56).mask(s[5], "#####0"));
    }
    out.put("弹性模量修正信息     结构原坐标修正信息");
    out.put(Line().at(1).mask(p.modulusCorrectionFlag, "#0").at(21).mask(p.coordinateCorrectionFlag, "#0"));
}

void writeResultHeader(const AnalysisModel& m, LineSink& out) {
    out.put(Line().bare(m.nodeCount));
    for (int n = 1; n <= m.nodeCount; ++n)
        out.put(Line().at(1).mask(m.nodeCoordinates[n][1], "#####0.000").at(11).mask(m.nodeCoordinates[n][2], "#####0.000"));
    out.put(Line().bare(m.elementCount));
    for (int e = 1; e <= m.elementCount; ++e) out.put(Line().bare(m.elementKeys[e]));
    out.put(Line().bare(m.supportCount));
    for (int s = 1; s <= m.supportCount; ++s)
        out.put(Line().at(1).mask(s, "#######0").at(9).mask(m.supportCodes[s], "######0.0000"));
}

void writeElementKeyList(const AnalysisModel& m, LineSink& out) {
    out.put(Line().bare(m.elementCount));
    for (int e = 1; e <= m.elementCount; ++e) out.put(Line().bare(m.elementKeys[e]));
}

}  // namespace

void ReadModelData(const ModelPart& part, AnalysisModel& model, const ModelOutputs& out, ElementTypeLog& log,
                   int& modulusCorrectionFlag, int& coordinateCorrectionFlag) {
    AnalysisModel built;
    built.correctionCount = model.correctionCount;
    ElementTypeLog builtLog = log;
    try {
        check(part);
        fill(part, built);
        BuildElementTypes(built, builtLog);
        writeEcho(part, built, out.report);
        writeResultHeader(built, out.displacement);
        writeResultHeader(built, out.stress);
        writeElementKeyList(built, out.stageTable);
    } catch (...) {
        model.clear();
        throw;
    }
    model = std::move(built);
    log = std::move(builtLog);
    modulusCorrectionFlag = part.modulusCorrectionFlag;
    coordinateCorrectionFlag = part.coordinateCorrectionFlag;
}

void ReadModelData(StructureFileReader& in, AnalysisModel& model, const ModelOutputs& out, ElementTypeLog& log,
                   int& modulusCorrectionFlag, int& coordinateCorrectionFlag) {
    ModelPart part;
    try {
        part = in.readModelPart();
    } catch (const StructureFileError& e) {
        model.clear();
        throw RunDataError(e.what());
    }
    ReadModelData(part, model, out, log, modulusCorrectionFlag, coordinateCorrectionFlag);
}

}  // namespace molva::mordavex
