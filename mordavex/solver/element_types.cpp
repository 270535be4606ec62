#include "mordavex/solver/element_types.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/codes/codes.h"
#include "mordavex/run_text/run_data_error.h"
#include "platform/text/numbers.h"

namespace molva::mordavex {

namespace {

using molva::codes::UnpackElementCode;

std::string elementPlace(int e) { return "单元" + std::to_string(e) + "："; }

// The elimination multiplies stiffness terms by each other: beyond this a product is no longer a
// finite number, and the failure would show as a pivot of the structure instead of the value at
// fault. Real sections and moduli stay many orders of magnitude below it.
constexpr double kLargestStiffnessTerm = 1e150;

// A stiffness term, times the modulus factor the assembly applies, that the elimination cannot
// take is a material value out of range: named by its record.
void checkStiffness(const std::array<double, 14>& st, double factor, int material, double modulus, int section) {
    for (int i = 1; i <= 13; ++i) {
        if (std::fabs(st[static_cast<std::size_t>(i)] * factor) <= kLargestStiffnessTerm) continue;
        const std::string value = std::isfinite(modulus * 10) ? molva::text::plainNumberText(modulus * 10) : "";
        throw RunDataError("材料表第" + std::to_string(material) + "条记录：弹性模量" + value + "过大，截面表第" +
                           std::to_string(section) + "条记录的单元刚度超出可计算的范围");
    }
}

// Groups, types and coefficients of one build, computed apart from the model so that the
// model changes only once everything has succeeded.
struct TypeBuild {
    std::vector<double> codes;     // [e] I/J part on entry; gains the type
    std::vector<double> keys;      // [e] S/1000 on entry; gains the group
    std::vector<double> typeKeys;  // [t]
    std::vector<std::array<double, 5>> geometry;
    std::vector<std::array<double, 14>> stiffness;
    std::vector<std::array<double, 10>> terms;
    std::vector<AnalysisModel::TypeOrigin> origins;
    int groupCount = 0;
    int typeCount = 0;
    int lastGroup = 0;  // geometry group of the last element
};

using Position = std::function<std::array<double, 2>(int node)>;

void buildGroupsAndTypes(const AnalysisModel& model, const Position& position, TypeBuild& b) {
    const int count = model.elementCount;
    b.geometry.assign(static_cast<std::size_t>(count) + 1, {});
    b.groupCount = 0;
    b.lastGroup = 0;

    // Geometry groups, in element order.
    for (int e = 1; e <= count; ++e) {
        double gi, gj, unused;
        UnpackElementCode(b.codes[e], gi, gj, unused);
        if (gi < 1 || gi > model.nodeCount || gj < 1 || gj > model.nodeCount)
            throw RunDataError(elementPlace(e) + "节点号超出节点表");
        const auto pi = position(static_cast<int>(gi));
        const auto pj = position(static_cast<int>(gj));
        const double dx = pj[0] - pi[0];
        const double dy = pj[1] - pi[1];
        const double length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0) || !std::isfinite(length)) throw RunDataError(elementPlace(e) + "单元长度为0");
        const double s = dy / length;
        const double c = dx / length;
        int group = 0;
        for (int h = 1; h <= b.groupCount; ++h) {
            const auto& g = b.geometry[h];
            if (std::fabs(g[2] - length) < 0.001 && std::fabs(g[3] - c) < 0.0001 && std::fabs(g[4] - s) < 0.0001) {
                group = h;
                break;
            }
        }
        if (group == 0) {
            group = ++b.groupCount;
            b.geometry[group][2] = length;
            b.geometry[group][3] = c;
            b.geometry[group][4] = s;
        }
        b.keys[e] = b.keys[e] + group * 0.000001;
        b.lastGroup = group;
    }
    for (int g = 1; g <= b.groupCount; ++g) b.geometry[g][1] = g;

    // Types, numbered in order of their first element. Keys of one section and group are
    // bitwise equal; the 0.0000008 window is kept as the matching rule. Cables and ordinary
    // elements are never put into one type.
    std::vector<int> typeOf(static_cast<std::size_t>(count) + 1, 0);
    b.typeKeys.assign(static_cast<std::size_t>(count) + 1, 0);
    b.origins.assign(static_cast<std::size_t>(count) + 1, {});
    int k = 0;
    for (int d = 1; d <= count; ++d) {
        if (typeOf[d] != 0) continue;
        ++k;
        const double key = b.keys[d];
        const bool cable = d <= model.cableCount;
        for (int h = d; h <= count; ++h) {
            if (typeOf[h] != 0 || (h <= model.cableCount) != cable) continue;
            if (std::fabs(b.keys[h] - key) < 0.0000008) {
                typeOf[h] = k;
                b.codes[h] = molva::codes::withElementType(b.codes[h], k);
            }
        }
        b.typeKeys[k] = key;
        b.origins[k].cable = cable;
    }
    b.typeCount = k;
}

// A cable's stiffness takes its own material's modulus in the assembly (cable e, material e).
void checkCableStiffness(const AnalysisModel& model, const TypeBuild& b) {
    for (int e = 1; e <= model.cableCount && e <= model.elementCount; ++e) {
        double i, j, t;
        UnpackElementCode(b.codes[static_cast<std::size_t>(e)], i, j, t);
        if (t < 1 || t > b.typeCount) continue;  // refused when the codes are decoded
        const int type = static_cast<int>(t);
        checkStiffness(b.stiffness[static_cast<std::size_t>(type)], model.materials[e][1], e, model.materials[e][1],
                       b.origins[static_cast<std::size_t>(type)].section);
    }
}

void buildCoefficients(const AnalysisModel& model, TypeBuild& b) {
    b.stiffness.assign(static_cast<std::size_t>(b.typeCount) + 1, {});
    b.terms.assign(static_cast<std::size_t>(b.typeCount) + 1, {});
    for (int t = 1; t <= b.typeCount; ++t) {
        double sd, gd, unused;
        UnpackElementCode(b.typeKeys[t], sd, gd, unused);
        if (sd < 1 || sd > model.sectionCount)
            throw RunDataError("单元类型" + std::to_string(t) + "：截面号超出截面表");
        if (gd < 1 || gd > b.groupCount)
            throw RunDataError("单元类型" + std::to_string(t) + "：几何分组超出范围");
        const int section = static_cast<int>(sd);
        const int group = static_cast<int>(gd);
        const auto& sec = model.sections[section];
        const double materialNumber = molva::text::roundHalfEven(sec[5] + 0.03);
        if (materialNumber < 1 || materialNumber > model.materialCount)
            throw RunDataError("截面" + std::to_string(section) + "：材料号超出材料表");
        b.origins[t].section = section;
        b.origins[t].group = group;
        const double modulus = b.origins[t].cable ? 1.0 : model.materials[static_cast<int>(materialNumber)][1];

        const double length = b.geometry[group][2];
        const double c = b.geometry[group][3];
        const double s = b.geometry[group][4];
        const double k = modulus / length;
        const double eal = k * sec[1];
        const double k2 = k * 2 * sec[2];
        const double k6 = k2 * 3 / length;
        const double k12 = k6 * 2 / length;
        const double cs = c * s;
        const double c2 = c * c;
        const double s2 = s * s;

        auto& st = b.stiffness[t];
        st[1] = eal;
        st[2] = k12;
        st[3] = k2;
        st[4] = k6;
        st[5] = c2 * eal + s2 * k12;
        st[6] = s2 * eal + c2 * k12;
        st[7] = (eal - k12) * cs;
        st[8] = s * k6;
        st[9] = c * k6;
        st[10] = c * eal;
        st[11] = s * eal;
        st[12] = c * k12;
        st[13] = s * k12;

        if (!b.origins[t].cable)
            checkStiffness(st, 1.0, static_cast<int>(materialNumber), modulus, section);

        auto& tt = b.terms[t];
        tt[1] = eal;
        tt[2] = k12;
        tt[3] = k2;
        tt[4] = k6;
        tt[5] = c;
        tt[6] = s;
        tt[7] = cs;
        tt[8] = c2;
        tt[9] = s2;
    }
}

bool beyondLimit(const TypeBuild& b) {
    return b.lastGroup > AnalysisModel::kTypeWarning || b.typeCount + 1 > AnalysisModel::kTypeWarning;
}

std::string logLine(const std::string& label, const TypeBuild& b) {
    using molva::text::numberText;
    return label + " " + numberText(b.lastGroup) + " " + numberText(b.typeCount);
}

std::vector<AnalysisModel::ElementEnds> decode(const std::vector<double>& codes, int elements, int nodes, int types) {
    std::vector<AnalysisModel::ElementEnds> ends(static_cast<std::size_t>(elements) + 1);
    for (int e = 1; e <= elements; ++e) {
        double i, j, t;
        UnpackElementCode(codes[e], i, j, t);
        if (i < 1 || i > nodes || j < 1 || j > nodes)
            throw RunDataError(elementPlace(e) + "单元码解出的节点号超出节点表");
        if (t < 1 || t > types) throw RunDataError(elementPlace(e) + "单元码解出的类型号超出类型表");
        ends[e] = {static_cast<int>(i), static_cast<int>(j), static_cast<int>(t)};
    }
    return ends;
}

// Puts a finished build into the model; the new codes are decoded (and checked) first.
void commit(AnalysisModel& model, TypeBuild& b) {
    auto ends = decode(b.codes, model.elementCount, model.nodeCount, b.typeCount);
    model.elementEnds = std::move(ends);
    model.elementCodes = std::move(b.codes);
    model.typeKeys = std::move(b.typeKeys);
    model.geometry = std::move(b.geometry);
    model.typeStiffness = std::move(b.stiffness);
    model.typeTerms = std::move(b.terms);
    model.typeOrigins = std::move(b.origins);
    model.groupCount = b.groupCount;
    model.typeCount = b.typeCount;
}

}  // namespace

void DecodeElementCodes(AnalysisModel& model) {
    model.elementEnds = decode(model.elementCodes, model.elementCount, model.nodeCount, model.typeCount);
}

void BuildElementTypes(AnalysisModel& model, ElementTypeLog& log) {
    TypeBuild b;
    b.codes = model.elementCodes;
    b.keys = model.typeKeys;
    buildGroupsAndTypes(model, [&](int n) { return std::array<double, 2>{model.nodeCoordinates[n][1], model.nodeCoordinates[n][2]}; }, b);
    buildCoefficients(model, b);
    checkCableStiffness(model, b);
    const bool limit = beyondLimit(b);
    const std::string line = logLine("原始", b);
    commit(model, b);

    log.text = "步骤 单元 截面/单元\r\n" + line;
    if (limit) {
        log.red = true;
        log.text = kTypeLimitMessage;
    }
}

void CorrectCoordinates(AnalysisModel& model, const NodeTable& totals, ElementTypeLog& log) {
    const int count = model.elementCount;
    TypeBuild b;
    b.codes.assign(static_cast<std::size_t>(count) + 1, 0);
    b.keys.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int e = 1; e <= count; ++e) {
        const double key = model.elementKeys[e];
        const double f = std::trunc(key * 1000000 + 0.03);  // I*1000 + J
        b.codes[e] = f * 0.000001;
        // The section from the key's nine digits, in whole-number arithmetic.
        const std::int64_t all = static_cast<std::int64_t>(std::trunc(key * 1000000000 + 0.03));
        const std::int64_t section = all - 1000 * static_cast<std::int64_t>(f);
        b.keys[e] = static_cast<double>(section) * 0.001;
    }
    buildGroupsAndTypes(
        model,
        [&](int n) {
            const auto& xy = model.nodeCoordinates[n];
            const auto& d = totals.at(static_cast<std::size_t>(n));
            return std::array<double, 2>{xy[1] + d[1] / 100, xy[2] + d[2] / 100};
        },
        b);
    buildCoefficients(model, b);
    checkCableStiffness(model, b);
    const bool limit = beyondLimit(b);
    const std::string line = logLine(molva::text::numberText(model.correctionCount + 1), b);
    commit(model, b);

    log.text += "\r\n" + line;
    if (limit) {
        log.red = true;
        log.text = kTypeLimitMessage;
    }
    model.correctionCount += 1;
}

}  // namespace molva::mordavex
