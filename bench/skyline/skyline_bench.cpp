// Factorise-and-solve of generated stage stiffness matrices: the skyline solver against
// LAPACK's band Cholesky (dpbtrf/dpbtrs) and Eigen's SimplicialLDLT in natural ordering, on the
// same matrices (in the store's row order). The 950-node frame also comes numbered at random,
// in the user's order and in the run's store (its own order when that halves the profile).
// Prints the time ratios, the profiles, and the store size of a model at the limits.
#include <benchmark/benchmark.h>

#include <Eigen/Sparse>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "mordavex/solver/assembly.h"
#include "mordavex/solver/line_sink.h"
#include "mordavex/solver/model_reader.h"
#include "mordavex/solver/skyline.h"

extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info, std::size_t);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab, const int* ldab,
             double* b, const int* ldb, int* info, std::size_t);
}

namespace {

using namespace molva::mordavex;

class NullSink final : public LineSink {
public:
    using LineSink::put;
    void put(std::string_view) override {}
};

ModelPart baseModel() {
    ModelPart p;
    p.materials = {{34.5, 26, 0.00001}, {195, 78.5, 0.000012}};
    p.sections = {{20000, 5000, 8000, 8000, 1}, {60, 0.001, 1, 1, 2}};
    return p;
}

void element(ModelPart& p, int i, int j, int section = 1, int endI = 1, int endJ = 1) {
    p.elements.push_back({static_cast<int>(p.elements.size()) + 1, i, j, section, endI, endJ});
    p.elementStages.push_back({1, 1000});
}

// A planar frame of `floors` storeys above the ground row, `perFloor` nodes a floor, numbered
// floor by floor (half-bandwidth about 3 * perFloor), or at random with a seed.
ModelPart frame(int perFloor, int floors, unsigned randomSeed = 0) {
    ModelPart p = baseModel();
    std::vector<int> number(static_cast<std::size_t>(perFloor * (floors + 1)) + 1);
    std::iota(number.begin(), number.end(), 0);
    if (randomSeed != 0) std::shuffle(number.begin() + 1, number.end(), std::mt19937(randomSeed));
    auto id = [&](int floor, int k) { return number[static_cast<std::size_t>(floor * perFloor + k + 1)]; };
    p.nodes.resize(number.size() - 1);
    for (int f = 0; f <= floors; ++f)
        for (int k = 0; k < perFloor; ++k)
            p.nodes[static_cast<std::size_t>(id(f, k) - 1)] = {6.0 * k, 3.5 * (floors - f)};
    for (int f = 1; f <= floors; ++f)
        for (int k = 0; k < perFloor; ++k) {
            element(p, id(f - 1, k), id(f, k));
            if (k > 0) element(p, id(f, k - 1), id(f, k), 1, 1, (k % 4 == 0) ? 0 : 1);
        }
    for (int k = 0; k < perFloor; ++k)
        for (int d = 1; d <= 3; ++d) {
            p.supports.push_back({id(0, k), d, 0});
            p.supportStages.push_back({1, 1000});
        }
    return p;
}

// A cable-stayed viaduct of `spans` units: per unit `girder` deck nodes then `tower` pylon nodes,
// every pylon node stayed to deck nodes on both sides (half-bandwidth about 3 * (girder + tower)).
ModelPart cableStayed(int spans, int girder, int tower) {
    ModelPart p = baseModel();
    const int unit = girder + tower;
    struct Cable { int a, b; };
    std::vector<Cable> cables;
    std::vector<std::array<int, 2>> members;
    for (int s = 0; s < spans; ++s) {
        const int base = s * unit;
        const double x0 = s * girder * 5.0;
        for (int g = 0; g < girder; ++g) p.nodes.push_back({x0 + 5.0 * g, 40.0});
        for (int t = 0; t < tower; ++t) p.nodes.push_back({x0 + 5.0 * (girder / 2), 38.0 - 3.0 * t});
        for (int g = 1; g < girder; ++g) members.push_back({base + g, base + g + 1});
        if (s > 0) members.push_back({base - tower, base + 1});  // deck continuous over units
        const int foot = base + girder / 2 + 1;
        members.push_back({foot, base + girder + 1});
        for (int t = 1; t < tower; ++t) members.push_back({base + girder + t, base + girder + t + 1});
        for (int t = 1; t <= tower; ++t) {
            const int pylon = base + girder + t;
            const int reach = std::min(girder / 2 - 1, 2 * t);
            cables.push_back({foot - reach, pylon});
            cables.push_back({foot + reach, pylon});
        }
        for (int d = 1; d <= 3; ++d) {
            p.supports.push_back({foot, d, 0});
            p.supportStages.push_back({1, 1000});
        }
    }
    // Cables are elements 1..C, each with its own material record; the concrete comes after.
    for (const Cable& c : cables) element(p, std::min(c.a, c.b), std::max(c.a, c.b), 2, 0, 0);
    p.cableCount = static_cast<int>(cables.size());
    p.materials.assign(static_cast<std::size_t>(p.cableCount), {195, 78.5, 0.000012});
    p.materials.push_back({34.5, 26, 0.00001});
    p.sections[0].material = static_cast<double>(p.cableCount + 1);
    p.sections[1].material = 1;
    for (auto& m : members) element(p, m[0], m[1]);
    return p;
}

// One assembled stage matrix and its references.
struct Case {
    std::string name;
    AnalysisModel model;
    SkylineStore store;
    std::vector<double> assembled;  // store positions 0..length
    std::vector<double> load;       // [k], 1-based
    int kd = 0;                     // LAPACK superdiagonals
    std::vector<double> band;       // upper band storage, column-major (kd + 1) x n
    Eigen::SparseMatrix<double> sparse;
};

std::map<std::string, std::unique_ptr<Case>>& cases() {
    static std::map<std::string, std::unique_ptr<Case>> all;
    return all;
}

Case& makeCase(const std::string& name, const ModelPart& part, bool runStore = false) {
    auto c = std::make_unique<Case>();
    c->name = name;
    NullSink sink;
    ElementTypeLog log;
    int f1 = 0, f2 = 0;
    ReadModelData(part, c->model, {sink, sink, sink, sink}, log, f1, f2);
    BuildSkylineAddresses(c->model);
    c->store = runStore ? SkylineStore::forRun(c->model) : SkylineStore(c->model);
    c->model.stageNumber = 1;
    AssembleStiffness(c->model, c->store);
    const int n = c->store.equations();
    c->assembled.assign(c->store.data(), c->store.data() + c->store.length() + 1);
    c->load.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int k = 1; k <= n; ++k) c->load[k] = std::sin(0.37 * k);
    for (int r = 1; r <= n; ++r) c->kd = std::max(c->kd, r - c->store.firstColumn(r));
    const int ld = c->kd + 1;
    c->band.assign(static_cast<std::size_t>(ld) * n, 0.0);
    std::vector<Eigen::Triplet<double>> triplets;
    // Rows and columns in the store's row order.
    const double* const profile = c->store.data();
    for (int r = 1; r <= n; ++r)
        for (int col = c->store.firstColumn(r); col <= r; ++col) {
            const double v = profile[c->store.diagonal(r) - (r - col)];
            c->band[static_cast<std::size_t>(r - 1) * ld + (c->kd + col - r)] = v;  // A(col, r), col <= r
            if (v != 0) triplets.emplace_back(r - 1, col - 1, v);
        }
    c->sparse.resize(n, n);
    c->sparse.setFromTriplets(triplets.begin(), triplets.end());  // lower triangle
    Case& ref = *c;
    cases()[name] = std::move(c);
    return ref;
}

void BM_Skyline(benchmark::State& state, Case* c) {
    const int n = c->store.equations();
    for (auto _ : state) {
        std::memcpy(c->store.data(), c->assembled.data(), c->assembled.size() * sizeof(double));
        std::memcpy(c->store.data() + c->store.length() + 1, &c->load[1], n * sizeof(double));  // R in row order
        SolveSkyline(c->store, 3, 1, n);
        benchmark::DoNotOptimize(c->store.rhs(1));
    }
}

// The two halves apart: a stage factorises once and solves up to seven load types.
void BM_SkylineFactorise(benchmark::State& state, Case* c) {
    const int n = c->store.equations();
    for (auto _ : state) {
        std::memcpy(c->store.data(), c->assembled.data(), c->assembled.size() * sizeof(double));
        SolveSkyline(c->store, 1, 1, n);
        benchmark::DoNotOptimize(c->store.data()[1]);
    }
}

void BM_SkylineSolve(benchmark::State& state, Case* c) {
    const int n = c->store.equations();
    std::memcpy(c->store.data(), c->assembled.data(), c->assembled.size() * sizeof(double));
    SolveSkyline(c->store, 1, 1, n);
    for (auto _ : state) {
        std::memcpy(c->store.data() + c->store.length() + 1, &c->load[1], n * sizeof(double));  // R in row order
        SolveSkyline(c->store, 2, 1, n);
        benchmark::DoNotOptimize(c->store.rhs(1));
    }
}

void BM_Lapack(benchmark::State& state, Case* c) {
    const int n = c->store.equations();
    const int ld = c->kd + 1;
    const int one = 1;
    std::vector<double> ab(c->band.size());
    std::vector<double> b(static_cast<std::size_t>(n));
    for (auto _ : state) {
        std::memcpy(ab.data(), c->band.data(), ab.size() * sizeof(double));
        std::memcpy(b.data(), &c->load[1], n * sizeof(double));
        int info = 0;
        dpbtrf_("U", &n, &c->kd, ab.data(), &ld, &info, 1);
        if (info != 0) state.SkipWithError("dpbtrf failed");
        dpbtrs_("U", &n, &c->kd, &one, ab.data(), &ld, b.data(), &n, &info, 1);
        benchmark::DoNotOptimize(b[0]);
    }
}

void BM_Eigen(benchmark::State& state, Case* c) {
    const int n = c->store.equations();
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::NaturalOrdering<int>> ldlt;
    ldlt.analyzePattern(c->sparse);
    Eigen::VectorXd b(n);
    for (int k = 0; k < n; ++k) b(k) = c->load[k + 1];
    for (auto _ : state) {
        ldlt.factorize(c->sparse);
        if (ldlt.info() != Eigen::Success) state.SkipWithError("LDLT failed");
        Eigen::VectorXd x = ldlt.solve(b);
        benchmark::DoNotOptimize(x.data());
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    struct Model {
        std::string name;
        ModelPart part;
        bool runStore = false;
    };
    std::vector<Model> models = {
        {"frame_171n", frame(9, 18)},        // ~513 equations, half-bandwidth ~30
        {"frame_540n", frame(20, 26)},       // ~1620 equations, ~63
        {"frame_950n", frame(50, 18)},       // ~2850 equations, ~153
        {"frame_950n_random", frame(50, 18, 11)},  // the same, nodes numbered at random
        {"frame_950n_random_run", frame(50, 18, 11), true},  // ... in the run's store
        {"frame_wide_950n", frame(95, 9)},   // ~2850 equations, ~288
        {"stayed_168n", cableStayed(4, 36, 6)},    // ~500 equations, ~126
        {"stayed_950n", cableStayed(19, 40, 10)},  // ~2850 equations, ~150
        {"stayed_950n_run", cableStayed(19, 40, 10), true},
        {"stayed_wide_950n", cableStayed(10, 80, 15)},  // ~2850 equations, ~285
    };
    std::printf("%-22s %9s %14s %14s %14s %12s\n", "matrix", "equations", "half-bandwidth", "profile (user)",
                "store length", "store memory");
    for (Model& s : models) {
        Case& c = makeCase(s.name, s.part, s.runStore);
        std::printf("%-22s %9d %14lld %14lld %14lld %9.2f MB%s\n", s.name.c_str(), c.store.equations(),
                    c.model.halfBandwidth, c.model.diagonalAddresses[static_cast<std::size_t>(c.store.equations())],
                    c.store.length(), c.store.memoryBytes() / 1048576.0, c.store.reordered() ? "  (own order)" : "");
        benchmark::RegisterBenchmark(("skyline/" + s.name).c_str(), BM_Skyline, &c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("skyline_factorise/" + s.name).c_str(), BM_SkylineFactorise, &c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("skyline_solve/" + s.name).c_str(), BM_SkylineSolve, &c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("lapack_dpbtrf/" + s.name).c_str(), BM_Lapack, &c)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("eigen_ldlt/" + s.name).c_str(), BM_Eigen, &c)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nskyline time / reference time (below 1: the skyline is faster)\n");
    for (Model& s : models) {
        const double sky = reporter.times["skyline/" + s.name];
        const double lap = reporter.times["lapack_dpbtrf/" + s.name];
        const double eig = reporter.times["eigen_ldlt/" + s.name];
        if (sky > 0 && lap > 0 && eig > 0)
            std::printf("%-22s vs LAPACK %.2f   vs Eigen %.2f\n", s.name.c_str(), sky / lap, sky / eig);
    }
    for (const char* name : {"frame_950n_random", "frame_950n_random_run"}) {
        const double random = reporter.times[std::string("skyline/") + name];
        const double natural = reporter.times["skyline/frame_950n"];
        if (random > 0 && natural > 0)
            std::printf("%s / frame_950n (factorise and solve): %.2f\n", name, random / natural);
    }
    // The store of a model at the limits: 950 nodes, every node joined to the first.
    ModelPart worst = baseModel();
    for (int n = 0; n < 950; ++n) worst.nodes.push_back({static_cast<double>(n % 30), static_cast<double>(n / 30)});
    for (int n = 2; n <= 950; ++n) element(worst, 1, n);
    Case& limit = makeCase("limit", worst);
    std::printf("\nmodel at the limits (950 nodes, full profile): store length %lld, store memory %.1f MB "
                "(the fixed store of 9,303,001 reals would be %.1f MB)\n",
                limit.store.length(), limit.store.memoryBytes() / 1048576.0, 9303001.0 * 8 / 1048576.0);
    benchmark::Shutdown();
    return 0;
}
