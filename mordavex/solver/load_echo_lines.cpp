/*
 * Composes the text lines in which a stage's loads appear in the report and in the stage load
 * file. Report lines place masked values at fixed columns, and the six load groups take their
 * title, columns and mask from one table indexed by the group. Stage load file lines hold bare
 * numbers separated by zone steps. Nothing is kept between calls: a line goes to the sink as soon
 * as it is composed, so the callers' order of calls is the order in the file.
 */
#include "mordavex/solver/load_echo_lines.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/text/line.h"

namespace molva::mordavex {

namespace {

using molva::text::Line;

// Lists of numbers, thirteen to a line every six columns.
void writeNumberList(LineSink& out, std::span<const int> numbers) {
    // An empty list writes no line. Fourteen numbers give two lines: thirteen at columns 1, 7 and
    // so on up to 73, then one at column 1.
    for (std::size_t i = 0; i < numbers.size(); i += 13) {
        Line line;
        for (std::size_t k = 0; k < 13 && i + k < numbers.size(); ++k)
            line.at(1 + 6 * static_cast<int>(k)).mask(numbers[i + k], "#####0");
        out.put(line);
    }
}

// The views and spans own nothing. They refer to string literals and to the constant arrays below,
// which live as long as the program.
struct EchoLayout {
    std::string_view title;
    int countColumn;
    std::string_view columns;
    std::span<const int> fieldColumns;  // first field (the node or element) at column 1
    std::string_view valueMask;
};

// The length of a column array is also the number of fields that a record of its group must have;
// writeLoadEchoRecord compares against it.
constexpr int kNodalColumns[] = {1, 9, 22, 34};
constexpr int kMemberPointColumns[] = {1, 9, 22, 36, 50};
constexpr int kDistributedColumns[] = {1, 7, 17, 27, 40, 53, 66};
constexpr int kForcedColumns[] = {1, 10, 22, 33};
constexpr int kCableColumns[] = {1, 10};
constexpr int kTemperatureColumns[] = {1, 10, 24};

constexpr std::string_view kLoadValue = "#######0.000";
constexpr std::string_view kFlangeChange = "####0.000";

const EchoLayout& layoutOf(LoadEcho group) {
    // The entries stand in the order of the LoadEcho enumerators, whose value is the index. Adding
    // or moving an enumerator needs the same change here, or a group is printed with another
    // group's layout.
    static const EchoLayout kLayouts[] = {
        {"### 节点荷载总数 ###", 20, "节点号  水平力(kN)    竖向力(kN)  弯矩(kN.m)", kNodalColumns, kLoadValue},
        {"### 单元集中荷载总数 ###", 25, "单元号  作用点(m)     水平力(kN)    竖向力(kN)    弯矩 (kN.m)",
         kMemberPointColumns, kLoadValue},
        {"### 均布荷载总数 ###", 20,
         "单元号作用点1(m)作用点2(m) 水平力1(kN/m)水平力2(kN/m) 竖向力1(kN/m)竖向力2(kN/m)", kDistributedColumns,
         kLoadValue},
        {"### 强迫位移总数 ###", 22, "节点号   水平(cm)    竖向(cm)   转角(rad)", kForcedColumns, kLoadValue},
        {"### 缆索张拉总数 ###", 20, "单元号   拉力(kN)", kCableColumns, kLoadValue},
        {"### 温度荷载总数 ###", 24, "单元编号 上翼温度(^c)  下翼温度(^c)", kTemperatureColumns, kFlangeChange},
    };
    return kLayouts[static_cast<int>(group)];
}

}  // namespace

void writeSelfWeightEcho(LineSink& out, std::span<const InstalledElement> installed) {
    out.put("### 单元自重荷载 ###");
    out.put(Line().text("### 本阶段安装单元总数 ###").at(22).mask(static_cast<double>(installed.size()), "###0"));
    out.put("编号 容重    编号 容重     编号 容重    编号 容重     编号 容重     编号 容重 ");
    for (std::size_t i = 0; i < installed.size(); i += 6) {
        Line line;
        for (std::size_t k = 0; k < 6 && i + k < installed.size(); ++k) {
            // An entry takes 13 columns: the third one of a line (k = 2) has its element at column
            // 27 and its unit weight at 32.
            const int shift = 13 * static_cast<int>(k);
            line.at(1 + shift).mask(installed[i + k].element, "####0");
            line.at(6 + shift).mask(installed[i + k].unitWeight, "###0.000");
        }
        out.put(line);
    }
}

void writeLoadEchoHeading(LineSink& out, LoadEcho group, double count) {
    const EchoLayout& l = layoutOf(group);
    out.put(Line().text(l.title).at(l.countColumn).mask(count, "####0"));
    out.put(l.columns);
}

void writeLoadEchoRecord(LineSink& out, LoadEcho group, std::span<const double> fields) {
    const EchoLayout& l = layoutOf(group);
    // Tested before the line is composed, so a wrong count writes nothing. It also guarantees that
    // fields[0] exists, since no layout has an empty column list.
    if (fields.size() != l.fieldColumns.size())
        throw std::invalid_argument("a load echo record of " + std::to_string(fields.size()) + " fields where " +
                                    std::to_string(l.fieldColumns.size()) + " belong");
    Line line;
    line.at(1).mask(fields[0], "####0");
    for (std::size_t k = 1; k < fields.size(); ++k) line.at(l.fieldColumns[k]).mask(fields[k], l.valueMask);
    out.put(line);
}

void writeReengageLine(LineSink& out, double supportCode, int direction, double drift) {
    // Direction 1 has no branch of its own: any value other than 2 or 3 is labelled as X in cm.
    std::string_view label = "位移X=";
    std::string_view unit = "(cm)";
    if (direction == 2) {
        label = "位移Y=";
    } else if (direction == 3) {
        label = "转角C=";
        unit = "(rad)";
        // A stored rotation of 2.5 prints as 0.025 rad.
        drift /= 100;
    }
    out.put(Line()
                .at(1).text("### 恢复受力进行体系调整支点编号 ###")
                .at(26).mask(supportCode, "####0.0000")
                .at(35).text(label)
                .at(43).mask(drift, "####0.000")
                .at(53).text(unit));
}

void writeRemovedSupports(LineSink& out, std::span<const int> supports) {
    // The list is not tested for being empty: with no supports the title would show 0 above a
    // column line without numbers, so the caller decides whether to call.
    out.put(Line().text("### 拆除支承单元总数 ###").at(27).mask(static_cast<double>(supports.size()), "#######0"));
    out.put("编号  编号  编号  编号  编号   编号  编号  编号  编号  编号  编号  编号  编号");
    writeNumberList(out, supports);
}

void writeRemovedElements(LineSink& out, std::span<const int> elements) {
    out.put(Line().at(1).text("### 拆除单元总数 ###").at(25).mask(static_cast<double>(elements.size()), "###0"));
    out.put("编号  编号  编号  编号  编号   编号  编号  编号   编号  编号  编号  编号  编号");
    writeNumberList(out, elements);
}

void writeLoadCount(LineSink& out, long long count) { out.put(Line().bare(static_cast<double>(count))); }

void writeSelfWeightRecord(LineSink& out, int element, int nodeI, int nodeJ, double weightPerLength) {
    out.put(Line().bare(element).zone().bare(nodeI).zone().bare(nodeJ).zone().mask(weightPerLength, "0.000"));
}

void writeLoadRecord(LineSink& out, std::span<const double> fields) {
    Line line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // The step stands between fields and not after the last one, so a single field is a bare
        // number alone.
        if (k > 0) line.zone();
        line.bare(fields[k]);
    }
    out.put(line);
}

}  // namespace molva::mordavex
