#pragma once
// Small structure data files for the run tests, written as the wizard writes them, and readers
// of what a run leaves behind.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "mordavex/structure_file/structure_file.h"

namespace molva::mordavex::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Builds a structure data file record by record (numbers are positions, from 1).
class ModelBuilder {
public:
    explicit ModelBuilder(std::string projectName = "测试");
    ModelBuilder& node(double x, double y);
    ModelBuilder& element(int nodeI, int nodeJ, int section, int endI = 1, int endJ = 1, int install = 1,
                          int removal = 1000);
    ModelBuilder& support(int node, int direction, int type = 0, int install = 1, int removal = 1000);
    ModelBuilder& cables(int count);
    ModelBuilder& material(double modulus, double unitWeight, double expansion = 0.000012);
    ModelBuilder& section(double area, double inertia, double top, double bottom, int material);
    ModelBuilder& flags(int modulus, int coordinate);
    // A new stage (header "kStep--加载"); the load setters below fill the last one.
    ModelBuilder& stage();
    ModelBuilder& nodal(int node, double horizontal, double vertical, double moment = 0);
    ModelBuilder& pointLoad(int element, double a, double horizontal, double vertical, double moment = 0);
    ModelBuilder& distributed(int element, double a1, double a2, double qx1, double qx2, double qy1, double qy2);
    ModelBuilder& forced(int node, double horizontal, double vertical, double rotation);
    ModelBuilder& tension(int element, double tension);
    ModelBuilder& temperature(int element, double top, double bottom);

    const StructureModel& model() const { return model_; }
    // The file with its "END" line, or without it.
    void write(const std::filesystem::path& file, bool withEnd = true) const;

private:
    StageBlock& last();
    StructureModel model_;
};

// Models of the tests.
// The wizard's example: a 10.5 m beam, one stage, 100 kN at node 2; E in GPa.
ModelBuilder exampleModel(double modulus = 210);
// Two 4 m elements over nodes 1-2-3 with `supports`; no weight; E 210 GPa, A 100 cm2,
// I 2 cm2.m2, WT = WB = 10 cm2.m.
ModelBuilder twoSpanBeam();
// A cable-stayed deck of four spans with a tower and two cables over three stages: self-weight,
// cables tensioned (the compression-only end supports lift off), a support removed with
// temperature, nodal, point and distributed loads (the lifted supports pushed back first).
ModelBuilder cableStayedModel(int modulusFlag = 1, int coordinateFlag = 1);

// A model whose run takes about a second or more and writes some megabytes: a beam of `nodes`
// nodes on a support at every fifth node, a load walking along it over `stages` stages.
ModelBuilder longRunModel(int nodes = 600, int stages = 150, std::string projectName = "长时间运算");

std::string readBytes(const std::filesystem::path& file);
// A run's file as UTF-8 lines (CP936 decoded, CR LF removed).
std::vector<std::string> readLines(const std::filesystem::path& file);
std::map<std::string, std::string> filesIn(const std::filesystem::path& folder);  // name -> bytes

// A row of a stage end-force table of the report, as printed (kN, kN.m).
struct ForceRow {
    int element = 0, nodeI = 0, nodeJ = 0;
    double values[6] = {};  // NI, MI, QI, NJ, MJ, QJ
};
// Every stage end-force table of a stage of the report, in order (stage counted from 1).
std::vector<std::vector<ForceRow>> endForceTables(const std::vector<std::string>& report, int stage);
// The lines of one stage of the report (from its banner to the next banner or "END").
std::vector<std::string> reportStage(const std::vector<std::string>& report, int stage);
// The support rows of a stage's totals in the report: support number -> printed reaction.
std::map<int, double> supportTotals(const std::vector<std::string>& report, int stage);

// The golden files of a test, compared byte for byte; with MOLVA_UPDATE_GOLDEN set the produced
// bytes go into the build tree and the test fails (tests/support/golden_file.h).
void expectGolden(const std::filesystem::path& produced, const std::string& goldenName);

}  // namespace molva::mordavex::testing
