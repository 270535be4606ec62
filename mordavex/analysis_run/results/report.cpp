#include "mordavex/analysis_run/results/report.h"

#include <stdexcept>
#include <string>

#include "mordavex/analysis_run/results/composer.h"
#include "mordavex/analysis_run/results/result_files.h"

namespace molva::mordavex::results {

using namespace detail;

namespace {

void put(LineSink& out, std::string_view text) { out.put(text); }

// Lists of numbers, thirteen to a line every six columns.
void writeNumberList(LineSink& out, std::span<const int> numbers) {
    for (std::size_t i = 0; i < numbers.size(); i += 13) {
        RowText& r = row();
        for (std::size_t k = 0; k < 13 && i + k < numbers.size(); ++k)
            r.at(1 + 6 * static_cast<int>(k)).mask(numbers[i + k], k000000);
        out.put(r.view());
    }
}

struct EchoLayout {
    std::string_view title;
    int countColumn;
    std::string_view columns;
    std::span<const int> fieldColumns;  // first field (the node or element) at column 1
    const NumberMask* valueMask;
};

constexpr int kNodalColumns[] = {1, 9, 22, 34};
constexpr int kMemberPointColumns[] = {1, 9, 22, 36, 50};
constexpr int kDistributedColumns[] = {1, 7, 17, 27, 40, 53, 66};
constexpr int kForcedColumns[] = {1, 10, 22, 33};
constexpr int kCableColumns[] = {1, 10};
constexpr int kTemperatureColumns[] = {1, 10, 24};

const EchoLayout& layoutOf(LoadEcho group) {
    static const EchoLayout kLayouts[] = {
        {"### 节点荷载总数 ###", 20, "节点号  水平力(kN)    竖向力(kN)  弯矩(kN.m)", kNodalColumns, &kStress},
        {"### 单元集中荷载总数 ###", 25, "单元号  作用点(m)     水平力(kN)    竖向力(kN)    弯矩 (kN.m)",
         kMemberPointColumns, &kStress},
        {"### 均布荷载总数 ###", 20,
         "单元号作用点1(m)作用点2(m) 水平力1(kN/m)水平力2(kN/m) 竖向力1(kN/m)竖向力2(kN/m)", kDistributedColumns,
         &kStress},
        {"### 强迫位移总数 ###", 22, "节点号   水平(cm)    竖向(cm)   转角(rad)", kForcedColumns, &kStress},
        {"### 缆索张拉总数 ###", 20, "单元号   拉力(kN)", kCableColumns, &kStress},
        {"### 温度荷载总数 ###", 24, "单元编号 上翼温度(^c)  下翼温度(^c)", kTemperatureColumns, &kDrift},
    };
    return kLayouts[static_cast<int>(group)];
}

}  // namespace

void writeReportHead(LineSink& out, std::string_view projectName) {
    put(out, "");
    out.put("项目名称：" + projectNameField(projectName));
    put(out, "");
    put(out, "计    算：______________________ 日期：_________________");
    put(out, "");
    put(out, "复    核：______________________ 日期：_________________");
    put(out, "");
    put(out, "");
}

void writeStageBanner(LineSink& out, int stage) {
    constexpr std::string_view kStars = "              ************************** ";
    put(out, kStars);
    out.put(row().text("                    STEP=").zone().bare(stage).view());
    put(out, kStars);
}

void writeSelfWeightEcho(LineSink& out, std::span<const InstalledElement> installed) {
    put(out, "### 单元自重荷载 ###");
    out.put(row().text("### 本阶段安装单元总数 ###").at(22).mask(static_cast<double>(installed.size()), k0000).view());
    put(out, "编号 容重    编号 容重     编号 容重    编号 容重     编号 容重     编号 容重 ");
    for (std::size_t i = 0; i < installed.size(); i += 6) {
        RowText& r = row();
        for (std::size_t k = 0; k < 6 && i + k < installed.size(); ++k) {
            const int shift = 13 * static_cast<int>(k);
            r.at(1 + shift).mask(installed[i + k].element, k00000);
            r.at(6 + shift).mask(installed[i + k].unitWeight, kUnitWeight);
        }
        out.put(r.view());
    }
}

void writeLoadEchoHeading(LineSink& out, LoadEcho group, double count) {
    const EchoLayout& l = layoutOf(group);
    out.put(row().text(l.title).at(l.countColumn).mask(count, k00000).view());
    put(out, l.columns);
}

void writeLoadEchoRecord(LineSink& out, LoadEcho group, std::span<const double> fields) {
    const EchoLayout& l = layoutOf(group);
    if (fields.size() != l.fieldColumns.size())
        throw std::invalid_argument("a load echo record of " + std::to_string(fields.size()) + " fields where " +
                                    std::to_string(l.fieldColumns.size()) + " belong");
    RowText& r = row().at(1).mask(fields[0], k00000);
    for (std::size_t k = 1; k < fields.size(); ++k) r.at(l.fieldColumns[k]).mask(fields[k], *l.valueMask);
    out.put(r.view());
}

void writeReengageLine(LineSink& out, double supportCode, int direction, double drift) {
    std::string_view label = "位移X=";
    std::string_view unit = "(cm)";
    if (direction == 2) {
        label = "位移Y=";
    } else if (direction == 3) {
        label = "转角C=";
        unit = "(rad)";
        drift /= 100;
    }
    out.put(row()
                .at(1).text("### 恢复受力进行体系调整支点编号 ###")
                .at(26).mask(supportCode, kSupportCode)
                .at(35).text(label)
                .at(43).mask(drift, kDrift)
                .at(53).text(unit)
                .view());
}

void writeRemovedSupports(LineSink& out, std::span<const int> supports) {
    out.put(row().text("### 拆除支承单元总数 ###").at(27).mask(static_cast<double>(supports.size()), k00000000).view());
    put(out, "编号  编号  编号  编号  编号   编号  编号  编号  编号  编号  编号  编号  编号");
    writeNumberList(out, supports);
}

void writeRemovedElements(LineSink& out, std::span<const int> elements) {
    out.put(row().at(1).text("### 拆除单元总数 ###").at(25).mask(static_cast<double>(elements.size()), k0000).view());
    put(out, "编号  编号  编号  编号  编号   编号  编号  编号   编号  编号  编号  编号  编号");
    writeNumberList(out, elements);
}

void writeEndForceTableHeading(LineSink& out) {
    put(out, "本阶段单元两端(对应编号)轴向力(kN),弯矩(kN.m),剪力(kN)");
    put(out, "编号   节点    RNI.        RMI.        RQI.        RNJ.        RMJ.        RQJ.");
}

void writeEndForceRow(LineSink& out, const ElementForces& e) {
    const EndForces& f = e.forces;
    out.put(row()
                .at(1).mask(e.element, k000)
                .at(7).mask(e.nodeI, k000)
                .at(10).text("--")
                .at(12).mask(e.nodeJ, k000)
                .at(16).mask(f.axialI * 10, kForce)
                .at(28).mask(f.momentI * 10, kForce)
                .at(40).mask(f.shearI * 10, kForce)
                .at(52).mask(f.axialJ * 10, kForce)
                .at(64).mask(f.momentJ * 10, kForce)
                .at(76).mask(f.shearJ * 10, kForce)
                .view());
}

void writeEndForceTable(LineSink& out, std::span<const ElementForces> rows) {
    writeEndForceTableHeading(out);
    for (const ElementForces& e : rows) writeEndForceRow(out, e);
}

void writeReleaseLine(LineSink& out, double supportCode, double reaction) {
    out.put(row()
                .at(1).text("### 释放支承力支座编号 ###")
                .at(20).mask(supportCode, kSupportCode)
                .at(32).text("支承力F(/M)=")
                .at(46).mask(reaction * 10, kStress)
                .text("kN(/kN.m)")
                .view());
}

void writeCableModulusTable(LineSink& out, std::span<const CableModulus> cables) {
    put(out, "### 修正模量 ###");
    put(out, "索单元编号   弹性模量(GPa)");
    for (const CableModulus& c : cables)
        out.put(row().at(3).mask(c.cable, k00000).at(14).mask(c.modulus * 10, kModulus).view());
}

}  // namespace molva::mordavex::results
