// Factorise-and-solve of generated stage stiffness matrices: the skyline solver in the run's own
// store (SkylineStore::forRun: its own node order where that halves the profile) against, on the
// same matrix in the same row order, LAPACK's band Cholesky (dpbtrf/dpbtrs) of OpenBLAS (single
// thread) and of the reference LAPACK on the reference BLAS, and Eigen's SimplicialLDLT with its
// natural ordering and with AMD. Prints every time, every ratio (the skyline and each reference
// measured turn about), the multiplications the skyline and Eigen's AMD factorisation make, the
// profiles and the store size of a model at the limits.
//
// The LAPACKs are loaded by their paths (Debian's OpenBLAS and reference packages), each with its
// own BLAS; one that is not installed is left out of the tables with a note.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <Eigen/Sparse>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "mordavex/run_text/line_sink.h"
#include "mordavex/solver/assembly.h"
#include "mordavex/solver/model_reader.h"
#include "mordavex/solver/skyline.h"


namespace {

using namespace molva::mordavex;

// A LAPACK loaded by its path, with the BLAS it runs on.
struct Lapack {
    using Dpbtrf = void (*)(const char*, const int*, const int*, double*, const int*, int*, std::size_t);
    using Dpbtrs = void (*)(const char*, const int*, const int*, const int*, const double*, const int*, double*,
                            const int*, int*, std::size_t);
    std::string name;
    Dpbtrf dpbtrf = nullptr;
    Dpbtrs dpbtrs = nullptr;
};

// Loads `library` (after `first`, which then serves its dependency of that name) with its own
// symbols first, so that each LAPACK calls its own BLAS.
bool load(Lapack& lapack, const char* library, const char* first = nullptr) {
    const int flags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
    if (first && !dlopen(first, flags)) {
        std::printf("%s: %s is not available (%s)\n", lapack.name.c_str(), first, dlerror());
        return false;
    }
    void* handle = dlopen(library, flags);
    if (!handle) {
        std::printf("%s: %s is not available (%s)\n", lapack.name.c_str(), library, dlerror());
        return false;
    }
    lapack.dpbtrf = reinterpret_cast<Lapack::Dpbtrf>(dlsym(handle, "dpbtrf_"));
    lapack.dpbtrs = reinterpret_cast<Lapack::Dpbtrs>(dlsym(handle, "dpbtrs_"));
    if (auto threads = reinterpret_cast<void (*)(int)>(dlsym(handle, "openblas_set_num_threads"))) threads(1);
    return lapack.dpbtrf && lapack.dpbtrs;
}

std::vector<Lapack>& lapacks() {
    static std::vector<Lapack> all = [] {
        std::vector<Lapack> found;
        ::setenv("OPENBLAS_NUM_THREADS", "1", 1);
        Lapack openblas{"openblas_dpbtrf"};
        if (load(openblas, "/usr/lib/" MOLVA_MULTIARCH "/openblas-serial/libopenblas.so.0")) found.push_back(openblas);
        Lapack reference{"reference_dpbtrf"};
        if (load(reference, "/usr/lib/" MOLVA_MULTIARCH "/lapack/liblapack.so.3",
                 "/usr/lib/" MOLVA_MULTIARCH "/blas/libblas.so.3"))
            found.push_back(reference);
        return found;
    }();
    return all;
}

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

// R in the store's row order, through rhs(): the profile, and the factorisation it holds, stay.
void loadRightHandSide(Case* c) {
    const int n = c->store.equations();
    for (int p = 1; p <= n; ++p) c->store.rhs(c->store.equationAt(p)) = c->load[static_cast<std::size_t>(p)];
}

// One factorise-and-solve of a case by one solver, to be repeated.
using Once = std::function<void()>;

Once skylineOnce(Case* c) {
    return [c] {
        const int n = c->store.equations();
        std::memcpy(c->store.data(), c->assembled.data(), c->assembled.size() * sizeof(double));
        loadRightHandSide(c);
        SolveSkyline(c->store, 3, 1, n);
        benchmark::DoNotOptimize(c->store.rhs(1));
    };
}

Once lapackOnce(Case* c, const Lapack* lapack) {
    struct Work {
        std::vector<double> ab, b;
    };
    auto work = std::make_shared<Work>();
    work->ab.resize(c->band.size());
    work->b.resize(static_cast<std::size_t>(c->store.equations()));
    return [c, lapack, work] {
        const int n = c->store.equations();
        const int ld = c->kd + 1;
        const int one = 1;
        std::memcpy(work->ab.data(), c->band.data(), work->ab.size() * sizeof(double));
        std::memcpy(work->b.data(), &c->load[1], n * sizeof(double));
        int info = 0;
        lapack->dpbtrf("U", &n, &c->kd, work->ab.data(), &ld, &info, 1);
        if (info != 0) throw std::runtime_error("dpbtrf failed");
        lapack->dpbtrs("U", &n, &c->kd, &one, work->ab.data(), &ld, work->b.data(), &n, &info, 1);
        benchmark::DoNotOptimize(work->b[0]);
    };
}

// The pattern is analysed (and with AMD ordered) once, as a run would.
template <class Ordering>
Once eigenOnce(Case* c) {
    struct Work {
        Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Ordering> ldlt;
        Eigen::VectorXd b;
    };
    auto work = std::make_shared<Work>();
    work->ldlt.analyzePattern(c->sparse);
    const int n = c->store.equations();
    work->b.resize(n);
    for (int k = 0; k < n; ++k) work->b(k) = c->load[k + 1];
    return [c, work] {
        work->ldlt.factorize(c->sparse);
        if (work->ldlt.info() != Eigen::Success) throw std::runtime_error("LDLT failed");
        Eigen::VectorXd x = work->ldlt.solve(work->b);
        benchmark::DoNotOptimize(x.data());
    };
}

void BM_Once(benchmark::State& state, Once once) {
    try {
        for (auto _ : state) once();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The two halves of the skyline apart: a stage factorises once and solves up to seven load types.
void BM_SkylineFactorise(benchmark::State& state, Case* c) {
    const int n = c->store.equations();
    for (auto _ : state) {
        std::memcpy(c->store.data(), c->assembled.data(), c->assembled.size() * sizeof(double));
        SolveSkyline(c->store, 1, 1, n);
        benchmark::DoNotOptimize(c->store.rhs(1));
    }
}

void BM_SkylineSolve(benchmark::State& state, Case* c) {
    const int n = c->store.equations();
    std::memcpy(c->store.data(), c->assembled.data(), c->assembled.size() * sizeof(double));
    SolveSkyline(c->store, 1, 1, n);
    for (auto _ : state) {
        loadRightHandSide(c);
        SolveSkyline(c->store, 2, 1, n);
        benchmark::DoNotOptimize(c->store.rhs(1));
    }
}

// Seconds per run of `once`, over `runs` runs.
double secondsEach(const Once& once, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < runs; ++k) once();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// The time of `a` over that of `b`, the two measured turn about, some 10 ms each turn, and the
// median of eleven turns taken: this machine's speed drifts over seconds, so timings taken one
// after the other, seconds apart, give the drift's ratio as much as the solvers'. 0 when either
// fails.
double ratioTurnAbout(const Once& a, const Once& b) {
    try {
        const auto runsFor = [](const Once& once) {
            return static_cast<int>(std::clamp(0.01 / secondsEach(once, 1), 1.0, 10000.0));
        };
        const int runsA = runsFor(a), runsB = runsFor(b);
        std::vector<double> ratios;
        for (int turn = 0; turn < 11; ++turn) {
            const double ta = secondsEach(a, runsA);
            const double tb = secondsEach(b, runsB);
            ratios.push_back(ta / tb);
        }
        std::nth_element(ratios.begin(), ratios.begin() + 5, ratios.end());
        return ratios[5];
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    struct Model {
        std::string name;
        ModelPart part;
    };
    // Every matrix in the run's own store; the LAPACKs and Eigen take it in the store's row order.
    std::vector<Model> models = {
        {"frame_171n", frame(9, 18)},        // ~513 equations, half-bandwidth ~30
        {"frame_540n", frame(20, 26)},       // ~1620 equations, ~63
        {"frame_950n", frame(50, 18)},       // ~2850 equations, ~153
        {"frame_950n_random", frame(50, 18, 11)},  // the same, nodes numbered at random
        {"frame_wide_950n", frame(95, 9)},   // ~2850 equations, ~288
        {"stayed_168n", cableStayed(4, 36, 6)},    // ~500 equations, ~126
        {"stayed_950n", cableStayed(19, 40, 10)},  // ~2850 equations, ~150
        {"stayed_wide_950n", cableStayed(10, 80, 15)},  // ~2850 equations, ~285
    };
    const std::vector<Lapack>& lapack = lapacks();
    std::map<std::string, std::map<std::string, Once>> solvers;  // by matrix, by solver
    std::printf("%-22s %9s %14s %14s %14s %12s\n", "matrix", "equations", "half-bandwidth", "profile (user)",
                "store length", "store memory");
    for (Model& s : models) {
        Case& c = makeCase(s.name, s.part, true);
        std::printf("%-22s %9d %14lld %14lld %14lld %9.2f MB%s\n", s.name.c_str(), c.store.equations(),
                    c.model.halfBandwidth, c.model.diagonalAddresses[static_cast<std::size_t>(c.store.equations())],
                    c.store.length(), c.store.memoryBytes() / 1048576.0, c.store.reordered() ? "  (own order)" : "");
        std::map<std::string, Once>& runs = solvers[s.name];
        runs["skyline"] = skylineOnce(&c);
        for (const Lapack& l : lapack) runs[l.name] = lapackOnce(&c, &l);
        runs["eigen_natural"] = eigenOnce<Eigen::NaturalOrdering<int>>(&c);
        runs["eigen_amd"] = eigenOnce<Eigen::AMDOrdering<int>>(&c);
        const auto ms = benchmark::kMillisecond;
        benchmark::RegisterBenchmark(("skyline/" + s.name).c_str(), BM_Once, runs["skyline"])->Unit(ms);
        benchmark::RegisterBenchmark(("skyline_factorise/" + s.name).c_str(), BM_SkylineFactorise, &c)->Unit(ms);
        benchmark::RegisterBenchmark(("skyline_solve/" + s.name).c_str(), BM_SkylineSolve, &c)->Unit(ms);
        for (const Lapack& l : lapack)
            benchmark::RegisterBenchmark((l.name + "/" + s.name).c_str(), BM_Once, runs[l.name])->Unit(ms);
        for (const char* r : {"eigen_natural", "eigen_amd"})
            benchmark::RegisterBenchmark((std::string(r) + "/" + s.name).c_str(), BM_Once, runs[r])->Unit(ms);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<std::string> references;
    for (const Lapack& l : lapack) references.push_back(l.name);
    references.push_back("eigen_natural");
    references.push_back("eigen_amd");
    std::printf("\nskyline time / reference time, factorise and solve, measured turn about (below 1: the skyline is "
                "faster)\n%-22s",
                "matrix");
    for (const std::string& r : references) std::printf(" %16s", r.c_str());
    std::printf("\n");
    std::map<std::string, std::map<std::string, double>> ratios;
    for (Model& s : models) {
        std::map<std::string, Once>& runs = solvers[s.name];
        std::printf("%-22s", s.name.c_str());
        for (const std::string& r : references) {
            const double ratio = ratios[s.name][r] = ratioTurnAbout(runs["skyline"], runs[r]);
            if (ratio > 0)
                std::printf(" %16.2f", ratio);
            else
                std::printf(" %16s", "-");
        }
        std::printf("\n");
    }
    // Why the skyline trails a fill-reducing sparse factorisation where it does: the multiplications
    // each factorisation makes. The profile store computes every entry of its rows from their first
    // column, zero or not; AMD's factor holds only the entries its order fills.
    std::printf("\nmultiplications of the factorisation, millions (skyline: every entry of the profile from its "
                "row's first column; Eigen AMD: its factor's entries)\n%-22s %16s %16s %16s %16s\n",
                "matrix", "skyline", "eigen_amd", "skyline/amd", "time skyline/amd");
    for (Model& s : models) {
        const Case& c = *cases()[s.name];
        const int n = c.store.equations();
        double profileWork = 0;
        for (int b = 1; b <= n; ++b)
            for (int i = c.store.firstColumn(b); i < b; ++i)
                profileWork += i - std::max(c.store.firstColumn(b), c.store.firstColumn(i)) + 1;
        Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::AMDOrdering<int>> ldlt(c.sparse);
        const auto& factor = ldlt.matrixL().nestedExpression();
        double amdWork = 0;
        for (int j = 0; j < factor.outerSize(); ++j) {
            double below = 0;
            for (Eigen::SparseMatrix<double>::InnerIterator it(factor, j); it; ++it)
                if (it.row() > j) ++below;
            amdWork += below * (below + 3) / 2;
        }
        const double ratio = ratios[s.name]["eigen_amd"];
        std::printf("%-22s %16.2f %16.2f %16.2f", s.name.c_str(), profileWork / 1e6, amdWork / 1e6,
                    profileWork / amdWork);
        if (ratio > 0)
            std::printf(" %16.2f\n", ratio);
        else
            std::printf(" %16s\n", "-");
    }
    if (const double ratio = ratioTurnAbout(solvers["frame_950n_random"]["skyline"], solvers["frame_950n"]["skyline"]);
        ratio > 0)
        std::printf("frame_950n_random / frame_950n (factorise and solve, turn about): %.2f\n", ratio);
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
