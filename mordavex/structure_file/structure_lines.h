#pragma once
// Every line of the structure data file, one function per fixed line and per record kind.
// The input wizard writes its file record by record through these functions and the
// whole-model writer (structure_file.h) uses the same ones, so both produce the same bytes.
//
// Each function returns the line's text in UTF-8 without the line end; the caller writes it
// with TextWriter::writeLine, which adds CR LF and converts to code page 936.
//
// Record lines: each field starts at its fixed 1-based column (blanks fill up to it), is
// formatted through its numeric mask and, except the last, is followed directly by ",".
// A field whose text already reaches past the next field's column is followed by the next
// field at once (after its comma), so a record always stays one line with its items in order.
// An integer field whose mask is all "#" writes 0 as "0" rather than as nothing, so that
// every item of a record is present (a cable tension record may name element 0).
#include <array>
#include <string>
#include <string_view>

namespace molva::mordavex {

// ---- fixed lines, in file order ----
constexpr std::string_view projectHeaderLine() { return "项目名称"; }
constexpr std::string_view nodeCountHeaderLine() { return "节点总数"; }
constexpr std::string_view nodeColumnTitleLine() { return "节点号 X坐标      Y坐标"; }
constexpr std::string_view elementCountHeaderLine() { return "单元总数"; }
constexpr std::string_view elementColumnTitleLine() {
    return "单元号   I端节点编号  J端节点编号  对应截面编号  I端联结方式  J端联结方式";
}
constexpr std::string_view elementStageColumnTitleLine() { return "单元号 安装工况   拆除工况"; }
constexpr std::string_view supportCountHeaderLine() { return "支座总数"; }
constexpr std::string_view supportColumnTitleLine() {
    return "支座编号  支座所在节点号  支座约束方向信息  支座类型信息";
}
constexpr std::string_view supportStageColumnTitleLine() { return "支座编号 安装工况   拆除工况"; }
constexpr std::string_view cableCountHeaderLine() { return "缆索总数"; }
constexpr std::string_view materialCountHeaderLine() { return "材料特性组合总数"; }
constexpr std::string_view materialColumnTitleLine() {
    return "材料编号  弹性模量  材料容重  温度线膨胀系数";
}
constexpr std::string_view sectionCountHeaderLine() { return "截面分类总数"; }
constexpr std::string_view sectionColumnTitleLine() {
    return "截面编号 面积         惯性矩             上翼面积矩       下翼面积矩      对应材料编号";
}
constexpr std::string_view correctionFlagsHeaderLine() { return "弹性模量修正信息    原结构坐标修正信息"; }
// The six lines that close the model part (readers skip exactly six items there).
constexpr std::array<std::string_view, 6> loadDescriptionLines() {
    return {
        "工况荷载包括1:节点集中力:节点号_水平力_竖向力_弯矩",
        "  2:单元集中力:单元号_作用点至小节点号距离_水平力_竖向力_弯矩",
        "  3:单元均布荷载:单元号_1点距离_2点距离_1水平力_2水平力_1竖向力_2竖向力",
        "  4:强迫位移:节点号_水平位移_竖向位移_转角",
        "  5:索张拉:索单元号_拉力",
        "  6:温度荷载:单元号_上翼温度_下翼温度。共六项荷载:无某项荷载该项应填0。",
    };
}
constexpr std::string_view endLine() { return "END"; }

// ---- count line: the whole number in decimal, no blank, no sign ("6", "0") ----
std::string countLine(long long count);

// ---- model records (number = the record's position 1, 2, 3 ...) ----
// X, Y in m (Y pointing down).
std::string nodeLine(int number, double x, double y);
// End codes: 0 hinged, 1 fixed.
std::string elementLine(int number, int nodeI, int nodeJ, int section, int endCodeI, int endCodeJ);
std::string elementStageLine(int number, int installStage, int removalStage);
// direction: 1 X, 2 Y, 3 rotation; type: 0 two-way, 1 tension-only, 2 compression-only.
std::string supportLine(int number, int node, int direction, int type);
std::string supportStageLine(int number, int installStage, int removalStage);
// modulus in 1000 MPa (GPa), unit weight kN/m3, expansion per degree.
std::string materialLine(int number, double modulus, double unitWeight, double expansion);
// area cm2, inertia cm2.m2, section moduli cm2.m.
// The material number is kept as a real (readers round it after adding 0.03).
std::string sectionLine(int number, double area, double inertia, double topModulus,
                        double bottomModulus, double material);
// Flags: 1 correct, 2 do not correct.
std::string correctionFlagsLine(int modulusFlag, int coordinateFlag);

// ---- stage part ----
// "1Step": the stage number without blanks followed by "Step".
std::string stageLabel(int stage);
// "1Step--加载": label, "--", summary (no comma in it).
std::string stageHeaderLine(int stage, std::string_view summary);
// Forces kN, moments kN.m clockwise positive, distances m from the I node.
std::string nodalLoadLine(int node, double horizontal, double vertical, double moment);
std::string memberPointLoadLine(int element, double distance, double horizontal, double vertical,
                                double moment);
std::string distributedLoadLine(int element, double distance1, double distance2,
                                double horizontal1, double horizontal2, double vertical1,
                                double vertical2);
// Displacements cm, rotation rad.
std::string forcedDisplacementLine(int node, double horizontal, double vertical, double rotation);
// Element 0 is accepted (the wizard allows it) and written as "0".
std::string cableTensionLine(int element, double tension);
// Temperature changes in degrees, rise positive.
std::string temperatureLoadLine(int element, double topChange, double bottomChange);

}  // namespace molva::mordavex
