/*
 * Builds structure data files for run tests and reads back the text and reports a run leaves. The
 * ModelBuilder setters append to a single StructureModel and return the builder, so calls chain
 * and their order fixes the numbers that later records refer to; write() turns the model into
 * lines. In the other direction, readLines splits a decoded file, reportStage cuts one stage out
 * of those lines, and endForceTables and supportTotals parse the rows of that cut through
 * numbersOf. A stage has to be opened before a load is added, because loads go into the last stage
 * block.
 */
#include "tests/mordavex/analysis_run/core/run_fixtures.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/text/text_file.h"
#include "tests/support/golden_file.h"

namespace molva::mordavex::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::random_device rd;
    for (;;) {
        path_ = fs::temp_directory_path() / ("molva-run-" + std::to_string(rd()));
        // create_directory returns false when the folder already exists, so a name clash draws
        // another number and two fixtures never share a folder. Other failures throw and end the
        // loop.
        if (fs::create_directory(path_)) break;
    }
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would terminate the test program.
    fs::remove_all(path_, ec);
}

// ---------------------------------------------------------------- ModelBuilder

ModelBuilder::ModelBuilder(std::string projectName) { model_.projectName = std::move(projectName); }

ModelBuilder& ModelBuilder::node(double x, double y) {
    model_.model.nodes.push_back({x, y});
    return *this;
}

ModelBuilder& ModelBuilder::element(int nodeI, int nodeJ, int section, int endI, int endJ, int install, int removal) {
    // Taken before the push, so the first element gets 1. Elements and elementStages grow
    // together: the same index in both describes one element, as with supports and supportStages.
    const int number = static_cast<int>(model_.model.elements.size()) + 1;
    model_.model.elements.push_back({number, nodeI, nodeJ, section, endI, endJ});
    model_.model.elementStages.push_back({install, removal});
    return *this;
}

ModelBuilder& ModelBuilder::support(int node, int direction, int type, int install, int removal) {
    model_.model.supports.push_back({node, direction, type});
    model_.model.supportStages.push_back({install, removal});
    return *this;
}

ModelBuilder& ModelBuilder::cables(int count) {
    model_.model.cableCount = count;
    return *this;
}

ModelBuilder& ModelBuilder::material(double modulus, double unitWeight, double expansion) {
    model_.model.materials.push_back({modulus, unitWeight, expansion});
    return *this;
}

ModelBuilder& ModelBuilder::section(double area, double inertia, double top, double bottom, int material) {
    model_.model.sections.push_back({area, inertia, top, bottom, static_cast<double>(material)});
    return *this;
}

ModelBuilder& ModelBuilder::flags(int modulus, int coordinate) {
    model_.model.modulusCorrectionFlag = modulus;
    model_.model.coordinateCorrectionFlag = coordinate;
    return *this;
}

ModelBuilder& ModelBuilder::stage() {
    StageBlock block;
    block.header = std::to_string(model_.stages.size() + 1) + "Step--加载";
    model_.stages.push_back(block);
    return *this;
}

// Calling back() on an empty vector is undefined, so stage() must come before the first load
// setter.
StageBlock& ModelBuilder::last() { return model_.stages.back(); }

template <class Record>
static void add(LoadGroup<Record>& group, Record record) {
    group.records.push_back(record);
    // The count is set again from the vector after each append, so the two agree however many
    // records a stage receives.
    group.count = static_cast<long long>(group.records.size());
}

ModelBuilder& ModelBuilder::nodal(int node, double horizontal, double vertical, double moment) {
    add(last().nodalLoads, NodalLoad{node, horizontal, vertical, moment});
    return *this;
}

ModelBuilder& ModelBuilder::pointLoad(int element, double a, double horizontal, double vertical, double moment) {
    add(last().memberPointLoads, MemberPointLoad{element, a, horizontal, vertical, moment});
    return *this;
}

ModelBuilder& ModelBuilder::distributed(int element, double a1, double a2, double qx1, double qx2, double qy1,
                                        double qy2) {
    add(last().distributedLoads, DistributedLoad{element, a1, a2, qx1, qx2, qy1, qy2});
    return *this;
}

ModelBuilder& ModelBuilder::forced(int node, double horizontal, double vertical, double rotation) {
    add(last().forcedDisplacements, ForcedDisplacement{node, horizontal, vertical, rotation});
    return *this;
}

ModelBuilder& ModelBuilder::tension(int element, double tension) {
    add(last().cableTensions, CableTension{element, tension});
    return *this;
}

ModelBuilder& ModelBuilder::temperature(int element, double top, double bottom) {
    add(last().temperatureLoads, TemperatureLoad{element, top, bottom});
    return *this;
}

void ModelBuilder::write(const fs::path& file, bool withEnd) const {
    std::vector<std::string> lines = structureFileLines(model_);
    // Relies on "END" being the last line that structureFileLines returns.
    if (!withEnd) lines.pop_back();
    molva::text::TextWriter out(file);
    for (const std::string& line : lines) out.writeLine(line);
    out.close();
}

ModelBuilder exampleModel(double modulus) {
    ModelBuilder b("示例");
    b.node(0, 0).node(10.5, 0);
    b.element(1, 2, 1);
    b.support(1, 1).support(1, 2).support(2, 2);
    b.cables(0).material(modulus, 78.5, 0.0000118).section(1, 1, 100, 100, 1).flags(2, 2);
    b.stage().nodal(2, 0, 100, 0);
    return b;
}

ModelBuilder longRunModel(int nodes, int stages, std::string projectName) {
    ModelBuilder b(std::move(projectName));
    for (int n = 1; n <= nodes; ++n) b.node(n - 1, 0);
    for (int n = 1; n < nodes; ++n) b.element(n, n + 1, 1);
    b.support(1, 1).support(1, 3);
    // Supports stand at nodes 1, 6, 11 and so on; with 600 nodes the last is at 596, leaving nodes
    // 597 to 600 overhanging.
    for (int n = 1; n <= nodes; n += 5) b.support(n, 2);
    b.cables(0).material(210, 78.5).section(0.1, 0.02, 0.1, 0.1, 1).flags(2, 2);
    // The remainder keeps the node within 1 to `nodes`: with 600 nodes, stage 1 loads node 8,
    // stage 85 node 596 and stage 86 wraps to node 3. The load grows by 10 per stage.
    for (int s = 1; s <= stages; ++s) b.stage().nodal(1 + (s * 7) % nodes, 0, 10 * s, 0);
    return b;
}

// Returned without supports or stages; the caller adds both, and needs stage() before any load.
ModelBuilder twoSpanBeam() {
    ModelBuilder b("两跨梁");
    b.node(0, 0).node(4, 0).node(8, 0);
    b.element(1, 2, 1).element(2, 3, 1);
    b.cables(0).material(210, 0).section(100, 2, 10, 10, 1).flags(2, 2);
    return b;
}

ModelBuilder cableStayedModel(int modulusFlag, int coordinateFlag) {
    ModelBuilder b("三阶段斜拉测试");
    // Deck 1..5 at y = 0 (10 m spans), tower 3-6-7 upwards (Y points down).
    b.node(0, 0).node(10, 0).node(20, 0).node(30, 0).node(40, 0).node(20, -10).node(20, -20);
    // Added first so that the cables are elements 1 and 2, the numbers the tension records below
    // use. The deck then takes 3 to 6 and the tower 7 and 8; inserting an element earlier would
    // shift the loads onto other members.
    b.element(7, 1, 1, 0, 0, 2).element(7, 5, 2, 0, 0, 2);  // the cables, installed in stage 2
    b.element(1, 2, 3).element(2, 3, 3).element(3, 4, 3).element(4, 5, 3);
    b.element(3, 6, 4).element(6, 7, 4);
    // The deck's ends rest on compression-only supports, which the cables lift off in stage 2.
    b.support(1, 2, 2).support(3, 1).support(3, 2).support(3, 3).support(5, 2, 2);
    b.support(2, 2, 2, 1, 3);  // temporary, compression-only, removed in stage 3
    b.support(4, 2);
    b.cables(2);
    b.material(195, 78.5).material(195, 78.5).material(34.5, 26, 0.00001);
    b.section(50, 0.0001, 1, 1, 1).section(50, 0.0001, 1, 1, 2);
    b.section(8000, 50, 400, 500, 3).section(20000, 300, 1500, 1500, 3);
    b.flags(modulusFlag, coordinateFlag);
    b.stage();
    b.stage().tension(1, 200).tension(2, 200);
    b.stage().nodal(3, 0, 200, 0).pointLoad(6, 2.5, 0, 50, 0).distributed(3, 0, 10, 0, 0, 5, 5).temperature(5, 20,
                                                                                                             -5);
    return b;
}

// ---------------------------------------------------------------- reading back

std::string readBytes(const fs::path& file) {
    // Binary mode keeps CR LF as it is on disk, which byte comparisons need. A file that cannot be
    // opened gives an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> readLines(const fs::path& file) {
    const std::string text = molva::text::readTextFile(file, molva::text::FileKind::Report);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Steps over the CR LF. A final CR LF adds no empty line, while blank lines inside the
        // text are kept; a last line without CR LF ends the loop, since start then passes the
        // size.
        start = end + 2;
    }
    return lines;
}

std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = readBytes(entry.path());
    return files;
}

namespace {

bool isStageLine(const std::string& line, int stage) {
    std::istringstream in(line);
    std::string word;
    int number = 0;
    // The number is compared as an integer, so stage 1 does not match "STEP= 12". A space must
    // follow "STEP=", or the first word differs.
    return (in >> word) && word == "STEP=" && (in >> number) && number == stage;
}

std::vector<double> numbersOf(std::string line) {
    // Treats a double dash as a separator, while a single dash stays a minus sign: "1---5" gives 1
    // and -5.
    for (std::size_t p = line.find("--"); p != std::string::npos; p = line.find("--")) line.replace(p, 2, "  ");
    std::istringstream in(line);
    std::vector<double> values;
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        // One word that is not wholly a number empties the result, so headings and text end a
        // table just as blank lines do.
        if (end == word.c_str() || *end != '\0') return {};
        values.push_back(v);
    }
    return values;
}

}  // namespace

std::vector<std::string> reportStage(const std::vector<std::string>& report, int stage) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < report.size() && !isStageLine(report[i], stage)) ++i;
    if (i == report.size()) return lines;
    // Skips the STEP line and the line after it. A stage that is not found has already returned
    // empty.
    for (i += 2; i < report.size(); ++i) {
        if (report[i] == "END" || isStageLine(report[i], stage + 1)) break;
        lines.push_back(report[i]);
    }
    if (!lines.empty() && lines.back().find("******") != std::string::npos) lines.pop_back();  // next banner
    return lines;
}

std::vector<std::vector<ForceRow>> endForceTables(const std::vector<std::string>& report, int stage) {
    const std::vector<std::string> lines = reportStage(report, stage);
    std::vector<std::vector<ForceRow>> tables;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "本阶段单元两端(对应编号)轴向力(kN),弯矩(kN.m),剪力(kN)") continue;
        std::vector<ForceRow> rows;
        // Skips the title and the line below it. Rows follow until a line does not hold exactly
        // nine numbers: three integers, then six values.
        for (i += 2; i < lines.size(); ++i) {
            const std::vector<double> v = numbersOf(lines[i]);
            if (v.size() != 9) break;
            ForceRow row;
            row.element = static_cast<int>(v[0]);
            row.nodeI = static_cast<int>(v[1]);
            row.nodeJ = static_cast<int>(v[2]);
            for (int k = 0; k < 6; ++k) row.values[k] = v[static_cast<std::size_t>(3 + k)];
            rows.push_back(row);
        }
        // The outer loop increments i again, so stepping back lets it examine the line that ended
        // this table, which may be the next title.
        --i;
        tables.push_back(rows);
    }
    return tables;
}

std::map<int, double> supportTotals(const std::vector<std::string>& report, int stage) {
    const std::vector<std::string> lines = reportStage(report, stage);
    std::map<int, double> totals;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "支点编号 支点信息(01-X.02-Y.03-M)  支点总反力(kN)") continue;
        // Rows start directly below the title here, and only the first such table is read. The
        // middle column is dropped, so a row "3 02 150.5" stores 150.5 under 3; a repeated number
        // keeps its last value.
        for (++i; i < lines.size(); ++i) {
            const std::vector<double> v = numbersOf(lines[i]);
            if (v.size() != 3) break;
            totals[static_cast<int>(v[0])] = v[2];
        }
        break;
    }
    return totals;
}

void expectGolden(const fs::path& produced, const std::string& goldenName) {
    // Adds the produced path to failure messages, which tells files apart when a test compares
    // several in a loop.
    SCOPED_TRACE(produced.string());
    molva::testing::expectGoldenBytes(readBytes(produced), MOLVA_TEST_DATA_DIR, goldenName, "MOLVA_UPDATE_GOLDEN");
}

}  // namespace molva::mordavex::testing
