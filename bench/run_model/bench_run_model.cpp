// Whole staged runs through the run core:
// - a large cable-stayed bridge: a truss deck of 425 panel points on two pylons, 950 nodes, 2945
//   elements, 200 cables, 200 stages (one cable tensioned a stage while the deck is built out from
//   the pylons), compression-only piers, some removed near the end; with its nodes numbered along
//   the deck and numbered at random;
// - the same bridge over 1000 stages, at the node limit: after the 200 building stages, 800
//   stages of a vehicle crossing the deck and temperature changes, nothing tensioned;
// - a staged frame of 940 nodes and 30 stages (47 columns of 20 levels, built level by level),
//   numbered column by column and at random.
// Prints per run the whole run, solving, factorising, composing (the composer threads' time
// summed), writing (the writer thread's) and the envelope phase, whole run / solving, composing /
// solving, the factorisations made (and of them those that kept the rows before the first changed
// one) and skipped, the profiles of the user's numbering
// and of the solver's order; then random numbering / natural numbering, the bytes written
// against writing the same bytes with no formatting, and bridge_200 run again into the folder of
// an earlier run.
//
// bench_run_model --write_models=FOLDER writes the structure data files of the runs and ends.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/codes/result_set.h"
#include "mordavex/analysis_run/core/staged_run.h"
#include "mordavex/structure_file/structure_file.h"
#include "tools/models/staged_frame.h"

namespace {

namespace fs = std::filesystem;
using namespace molva::mordavex;

// Gives node numbers to the nodes of a model in the order they were made: the order itself, or a
// shuffle of it.
StructureModel numbered(StructureModel file, bool atRandom) {
    const int nodes = static_cast<int>(file.model.nodes.size());
    std::vector<int> number(static_cast<std::size_t>(nodes) + 1);
    std::iota(number.begin(), number.end(), 0);
    if (!atRandom) return file;
    std::mt19937 random(2024);
    std::shuffle(number.begin() + 1, number.end(), random);
    std::vector<NodeRecord> placed(file.model.nodes.size());
    for (int n = 1; n <= nodes; ++n) placed[static_cast<std::size_t>(number[n] - 1)] = file.model.nodes[n - 1];
    file.model.nodes = placed;
    for (ElementRecord& e : file.model.elements) {
        e.nodeI = number[e.nodeI];
        e.nodeJ = number[e.nodeJ];
    }
    for (SupportRecord& s : file.model.supports) s.node = number[s.node];
    for (StageBlock& b : file.stages) {
        for (NodalLoad& l : b.nodalLoads.records) l.node = number[l.node];
        for (ForcedDisplacement& l : b.forcedDisplacements.records) l.node = number[l.node];
    }
    return file;
}

constexpr int kPanels = 424;  // panel points 0..424 at 4 m
constexpr int kLevels = 25;   // pylon levels above the bottom chord, 6 m each
constexpr int kCables = 200;  // one tensioned per building stage
constexpr std::array<int, 2> kPylons = {106, 318};  // panel points at the pylons' centres

class Bridge {
public:
    explicit Bridge(int stages) : stages_(stages) {
        file_.projectName = "斜拉桥性能测试";
        numberNodes();
        addElements();
        addSupports();
        addMaterials();
        addStages();
    }
    const StructureModel& model() const { return file_; }

private:
    // Nodes along the deck, top chord then bottom chord of each panel point; each pylon's leg
    // nodes follow its centre point, so that cables stay as short in the numbering as they are.
    void numberNodes() {
        for (int p = 0; p <= kPanels; ++p) {
            top_[p] = add(4.0 * p, 0);
            bottom_[p] = add(4.0 * p, 4);
            for (int t = 0; t < 2; ++t) {
                if (p != kPylons[t]) continue;
                for (int leg = 0; leg < 2; ++leg)
                    for (int l = 1; l <= kLevels; ++l)
                        legs_[t][leg][l] = add(4.0 * (p - 1 + 2 * leg), 4 - 6.0 * l);
            }
        }
        // Level 0 of each leg is the bottom chord point beside the centre.
        for (int t = 0; t < 2; ++t)
            for (int leg = 0; leg < 2; ++leg) legs_[t][leg][0] = bottom_[kPylons[t] - 1 + 2 * leg];
    }

    int add(double x, double y) {
        file_.model.nodes.push_back({x, y});
        return static_cast<int>(file_.model.nodes.size());
    }

    void element(int i, int j, int section, int install, int endI = 1, int endJ = 1) {
        auto& m = file_.model;
        m.elements.push_back({static_cast<int>(m.elements.size()) + 1, i, j, section, endI, endJ});
        m.elementStages.push_back({install, 1000});
    }

    // The stage that builds deck panel p (the segment from point p to p + 1).
    static int panelStage(int p) {
        for (int t = 0; t < 2; ++t) {
            const int c = kPylons[t];
            if (p == c - 1 || p == c) return 1;  // on the pylon
            for (int k = 1; k <= 50; ++k) {
                const int cable = 100 * t + 2 * (k - 1);  // stage - 1 of the left cable k
                if (p == c - 1 - 2 * k || p == c - 2 * k) return cable + 1;
                if (p == c + 2 * k - 1 || p == c + 2 * k) return cable + 2;
            }
        }
        return p < kPylons[0] ? 1 : p > kPylons[1] ? 1 : kCables;  // approaches; the closure last
    }

    void addElements() {
        // Cables first: cable s is tensioned in stage s, from a pylon leg to the deck's top chord.
        for (int s = 1; s <= kCables; ++s) {
            const int t = (s - 1) / 100, j = (s - 1) % 100, k = j / 2 + 1, side = j % 2;
            const int anchor = side == 0 ? kPylons[t] - 1 - 2 * k : kPylons[t] + 1 + 2 * k;
            const int level = (k + 1) / 2;
            element(legs_[t][side][level], top_[anchor], 1, s, 0, 0);
        }
        file_.model.cableCount = kCables;
        std::vector<int> pointStage(kPanels + 1, kCables + 1);
        for (int p = 0; p < kPanels; ++p) {
            const int s = panelStage(p);
            element(top_[p], top_[p + 1], 2, s);
            element(bottom_[p], bottom_[p + 1], 2, s);
            element(bottom_[p], bottom_[p + 1], 3, s);
            element(top_[p], bottom_[p + 1], 4, s, 0, 0);
            element(bottom_[p], top_[p + 1], 4, s, 0, 0);
            pointStage[p] = std::min(pointStage[p], s);
            pointStage[p + 1] = std::min(pointStage[p + 1], s);
        }
        for (int p = 0; p <= kPanels; ++p) element(top_[p], bottom_[p], 4, pointStage[p], 0, 0);
        for (int t = 0; t < 2; ++t)
            for (int l = 1; l <= kLevels; ++l) {
                element(legs_[t][0][l - 1], legs_[t][0][l], 5, 1);
                element(legs_[t][1][l - 1], legs_[t][1][l], 5, 1);
                element(legs_[t][0][l], legs_[t][1][l], 6, 1);
                element(legs_[t][0][l - 1], legs_[t][1][l], 6, 1, 0, 0);
            }
    }

    void support(int node, int direction, int type, int removal = 1000) {
        file_.model.supports.push_back({node, direction, type});
        file_.model.supportStages.push_back({1, removal});
    }

    void addSupports() {
        support(bottom_[0], 1, 0);
        support(bottom_[0], 2, 0);
        support(bottom_[kPanels], 1, 0);
        support(bottom_[kPanels], 2, 0);
        for (int t = 0; t < 2; ++t)
            for (int leg = 0; leg < 2; ++leg)
                for (int d = 1; d <= 3; ++d) support(legs_[t][leg][0], d, 0);
        // Compression-only piers: two under the approaches, four temporary ones in the spans.
        support(bottom_[2], 2, 2);
        support(bottom_[kPanels - 2], 2, 2);
        for (int p : {55, 160, 265, 370}) support(bottom_[p], 2, 2, 180);
    }

    void addMaterials() {
        auto& m = file_.model;
        for (int s = 1; s <= kCables; ++s) m.materials.push_back({195, 78.5, 0.000012});
        m.materials.push_back({206, 78.5, 0.000012});  // steel
        m.materials.push_back({34.5, 26, 0.00001});    // concrete
        const double steel = kCables + 1, concrete = kCables + 2;
        m.sections = {{60, 0.0001, 1, 1, 1},
                      {800, 20, 60, 60, steel},
                      {20000, 50, 500, 600, concrete},
                      {300, 2, 20, 20, steel},
                      {40000, 2000, 5000, 5000, concrete},
                      {10000, 100, 300, 300, concrete}};
        m.modulusCorrectionFlag = 1;
        m.coordinateCorrectionFlag = 2;
    }

    void addStages() {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> crane(50, 150);
        for (int s = 1; s <= stages_; ++s) {
            StageBlock b;
            if (s <= kCables) {
                b.header = std::to_string(s) + "Step--安装索" + std::to_string(s);
                b.cableTensions.records.push_back({s, 1800 + 5.0 * (s % 40)});
                b.cableTensions.count = 1;
                // The traveller at the new tip.
                const auto& cable = file_.model.elements[static_cast<std::size_t>(s - 1)];
                b.nodalLoads.records.push_back({cable.nodeJ, 0, crane(random), 0});
            } else {
                // A vehicle crossing the finished deck, three axles on the top chord.
                b.header = std::to_string(s) + "Step--车辆";
                const int at = 2 + (s - kCables) % (kPanels - 4);
                for (int axle = 0; axle < 3; ++axle) b.nodalLoads.records.push_back({top_[at + axle], 0, 120, 0});
            }
            b.nodalLoads.count = static_cast<long long>(b.nodalLoads.records.size());
            // Surfacing on the whole deck at the closure; a temperature change on the top chord
            // then and every 50 stages of service.
            const bool temperature = s == kCables || (s > kCables && s % 50 == 0);
            for (int p = 0; p < kPanels && temperature; ++p) {
                if (s == kCables) b.distributedLoads.records.push_back({kCables + 5 * p + 3, 0, 4, 0, 0, 12, 12});
                b.temperatureLoads.records.push_back({kCables + 5 * p + 1, s == kCables ? 15.0 : 8.0, 5});
            }
            b.distributedLoads.count = static_cast<long long>(b.distributedLoads.records.size());
            b.temperatureLoads.count = static_cast<long long>(b.temperatureLoads.records.size());
            file_.stages.push_back(std::move(b));
        }
    }

    int stages_;
    StructureModel file_;
    std::array<int, kPanels + 1> top_{}, bottom_{};
    std::array<std::array<std::array<int, kLevels + 1>, 2>, 2> legs_{};
};

struct Scratch {
    Scratch() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("molva-bench-run-" + std::to_string(rd()));
        fs::create_directories(path / "out");
        fs::create_directories(path / "plain");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr std::string_view kFiles[] = {molva::codes::kReportFile,     molva::codes::kDisplacementFile,
                                       molva::codes::kStressFile,     molva::codes::kStageTableFile,
                                       molva::codes::kStageLoadFile,  molva::codes::kDisplacementCopyFile,
                                       molva::codes::kStageCountFile};

struct Model {
    std::string name;
    StructureModel file;
};

std::vector<Model>& models() {
    static std::vector<Model> all = [] {
        std::vector<Model> m;
        m.push_back({"bridge_200", Bridge(200).model()});
        m.push_back({"bridge_200_random", numbered(Bridge(200).model(), true)});
        m.push_back({"bridge_1000", Bridge(1000).model()});
        m.push_back({"frame_30", molva::models::stagedFrame()});
        m.push_back({"frame_30_random", numbered(molva::models::stagedFrame(), true)});
        return m;
    }();
    return all;
}

std::map<std::string, run::RunSummary>& summaries() {
    static std::map<std::string, run::RunSummary> all;
    return all;
}

double plainWriteSeconds = 0, bytesWritten = 0;

void BM_Run(benchmark::State& state, const Model* model) {
    Scratch scratch;
    const fs::path data = scratch.path / "model.doc";
    writeStructureFile(model->file, data);

    run::RunSummary summary;
    for (auto _ : state) summary = run::RunStagedAnalysis({data, scratch.path / "out"});
    summaries()[model->name] = summary;
    const run::RunTimings& t = summary.timings;
    state.counters["total_s"] = t.total;
    state.counters["solve_s"] = t.solving;
    state.counters["factorise_s"] = t.factorising;
    state.counters["compose_s"] = t.composing;
    state.counters["write_s"] = t.writing;
    state.counters["envelope_s"] = t.envelope;
    state.counters["run/solve"] = t.total / t.solving;
    if (model->name != "bridge_200") return;

    // The same bytes written plainly, file by file, in large blocks; best of three, each replacing
    // the files of the one before, as a run replaces its files.
    std::vector<std::string> contents;
    bytesWritten = 0;
    for (std::string_view name : kFiles) {
        contents.push_back(readBytes(scratch.path / "out" / name));
        bytesWritten += static_cast<double>(contents.back().size());
    }
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < contents.size(); ++i) {
            std::FILE* f = std::fopen((scratch.path / "plain" / kFiles[i]).c_str(), "wb");
            if (!f || std::fwrite(contents[i].data(), 1, contents[i].size(), f) != contents[i].size()) {
                if (f) std::fclose(f);
                state.SkipWithError("cannot write the plain copy");
                return;
            }
            std::fclose(f);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        plainWriteSeconds = round == 0 ? seconds : std::min(plainWriteSeconds, seconds);
    }
}

// bridge_200 run again into the folder of an earlier run whose files are on the disk, as a user
// runs a model again after changing it.
double againSeconds = 0;
void BM_RunAgain(benchmark::State& state, const Model* model) {
    Scratch scratch;
    const fs::path data = scratch.path / "model.doc";
    writeStructureFile(model->file, data);
    run::RunStagedAnalysis({data, scratch.path / "out"});
    ::sync();
    for (auto _ : state) againSeconds = run::RunStagedAnalysis({data, scratch.path / "out"}).timings.total;
    state.counters["total_s"] = againSeconds;
}

void printSummaries() {
    std::printf("\n%-18s %6s %9s %9s %7s %7s %7s %7s %7s %7s %8s %8s %6s %6s %7s\n", "run", "stages", "profile",
                "solver's", "whole", "solving", "factor.", "compose", "write", "envel.", "whole/", "compose/", "factor",
                "of them", "skipped");
    std::printf("%-18s %6s %9s %9s %7s %7s %7s %7s %7s %7s %8s %8s %6s %6s %7s\n", "", "", "(user)", "profile", "s", "s",
                "s", "s", "s", "s", "solving", "solving", "ised", "partly", "");
    for (const Model& m : models()) {
        const auto found = summaries().find(m.name);
        if (found == summaries().end()) continue;
        const run::RunSummary& s = found->second;
        const run::RunTimings& t = s.timings;
        std::printf("%-18s %6d %9lld %9lld %7.2f %7.2f %7.2f %7.2f %7.2f %7.2f %8.2f %8.2f %6lld %6lld %7lld\n",
                    m.name.c_str(), s.stages, s.storeLength, s.solverStoreLength, t.total, t.solving, t.factorising,
                    t.composing, t.writing, t.envelope, t.total / t.solving, t.composing / t.solving, s.factorisations,
                    s.partialFactorisations, s.skippedFactorisations);
    }
    for (const char* pair : {"bridge_200", "frame_30"}) {
        const auto natural = summaries().find(pair);
        const auto random = summaries().find(std::string(pair) + "_random");
        if (natural != summaries().end() && random != summaries().end())
            std::printf("%s: random numbering / natural numbering, whole run %.2f\n", pair,
                        random->second.timings.total / natural->second.timings.total);
    }
    if (const auto b = summaries().find("bridge_200"); b != summaries().end() && plainWriteSeconds > 0)
        std::printf("bridge_200: %.1f MB written; the same bytes written plainly %.3f s; run / plain write %.1f\n",
                    bytesWritten / 1e6, plainWriteSeconds, b->second.timings.total / plainWriteSeconds);
    if (const auto b = summaries().find("bridge_200"); b != summaries().end() && againSeconds > 0)
        std::printf("bridge_200 run again into its folder, the earlier files on the disk: whole %.2f s, %.2f of a "
                    "run into an empty folder\n",
                    againSeconds, againSeconds / b->second.timings.total);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        constexpr std::string_view kWrite = "--write_models=";
        if (arg.substr(0, kWrite.size()) != kWrite) continue;
        const fs::path folder(arg.substr(kWrite.size()));
        fs::create_directories(folder);
        for (const Model& m : models()) writeStructureFile(m.file, folder / (m.name + ".doc"));
        return 0;
    }
    for (const Model& m : models())
        benchmark::RegisterBenchmark(("run/" + m.name).c_str(), BM_Run, &m)->Unit(benchmark::kSecond)->Iterations(1);
    benchmark::RegisterBenchmark("run_again/bridge_200", BM_RunAgain, &models().front())
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummaries();
    benchmark::Shutdown();
    return 0;
}
