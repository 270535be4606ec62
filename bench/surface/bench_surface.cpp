// What users wait for on a picture: saving a tenfold zoomed structure as a bitmap, and
// repainting a large structure at zoom 1, on an ordinary screen and on one of twice the density. Each prints its time beside a reference measured in
// the same run (the raw write of the same number of bytes; Qt drawing the same figures
// straight into an image) and the peak memory of the process.
#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/surface/picture_box.h"

namespace {

using molva::ui::PictureBox;
namespace draw = molva::ui::draw;
namespace fs = std::filesystem;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Deterministic pseudo-random numbers.
struct Lcg {
    std::uint64_t s = 88172645463325252ull;
    std::uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(s >> 33);
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 2147483648.0); }
};

fs::path benchFile(const char* name) { return fs::temp_directory_path() / name; }

// Writing the same number of bytes with no rendering and no formatting.
double rawWriteSeconds(std::int64_t bytes) {
    const fs::path path = benchFile("molva_bench_raw.bin");
    const auto start = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::vector<char> block(1 << 20, 0);
    for (std::int64_t left = bytes; left > 0;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(block.size())));
        std::fwrite(block.data(), 1, n, f);
        left -= static_cast<std::int64_t>(n);
    }
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
    const double s = seconds(start);
    fs::remove(path);
    return s;
}

// 18,000 x 9,500 pixels (a full-screen frame zoomed ten times), 20,000 lines, 5,000 labels.
// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void BM_SaveZoomedPicture(benchmark::State& state) {
    constexpr int kWidth = 18000, kHeight = 9500;
    PictureBox pic;
    pic.setBounds(0, 0, kWidth * 15.0, kHeight * 15.0);
    pic.setBackColor(0xFFFFFF);
    Lcg rng;
    for (int i = 0; i < 20000; ++i) {
        const double x = rng.uniform(0, kWidth * 15.0), y = rng.uniform(0, kHeight * 15.0);
        pic.setDrawWidth(i % 3 == 0 ? 3 : 2);
        pic.Line(x, y, x + rng.uniform(-30000, 30000), y + rng.uniform(-30000, 30000),
                 static_cast<draw::OleColour>(rng.next() & 0xFFFFFF));
    }
    pic.setForeColor(draw::rgb(192, 0, 0));
    pic.setFontSize(10.5);
    for (int i = 0; i < 5000; ++i) {
        pic.setCurrentX(rng.uniform(0, kWidth * 15.0 - 3000));
        pic.setCurrentY(rng.uniform(0, kHeight * 15.0 - 600));
        pic.Print(" " + std::to_string(i + 1) + " ");
    }
    const fs::path path = benchFile("molva_bench_surface.bmp");
    const double before = peakMegabytes();
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pic.SavePicture(path);
        wall = seconds(start);
        state.SetIterationTime(wall);
    }
    const std::int64_t bytes = static_cast<std::int64_t>(fs::file_size(path));
    fs::remove(path);
    const double raw = rawWriteSeconds(bytes);
    state.counters["wall_s"] = wall;
    state.counters["raw_write_s"] = raw;
    state.counters["ratio_to_raw"] = raw > 0 ? wall / raw : 0;
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["peak_before_save_MB"] = before;
    std::printf("save %dx%d: %.2f s (raw write of the same %.0f MB: %.2f s), peak memory %.0f MB\n", kWidth, kHeight,
                wall, bytes / 1048576.0, raw, peakMegabytes());
}
#pragma GCC diagnostic pop
BENCHMARK(BM_SaveZoomedPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A structure of 1,000 nodes and 3,000 members, drawn the way the plot windows draw it:
// axes glyph, each member a line of width 2 with its two node numbers, each member's label.
struct Structure {
    std::vector<std::pair<double, double>> nodes;
    std::vector<std::pair<int, int>> members;
};

Structure makeStructure(double width, double height) {
    Structure s;
    constexpr int kCols = 40, kRows = 25;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            s.nodes.emplace_back(500 + (width - 1000) * c / (kCols - 1), 500 + (height - 1000) * r / (kRows - 1));
    auto id = [](int r, int c) { return r * kCols + c; };
    for (int r = 0; r < kRows && s.members.size() < 3000; ++r)
        for (int c = 0; c < kCols && s.members.size() < 3000; ++c) {
            if (c + 1 < kCols) s.members.emplace_back(id(r, c), id(r, c + 1));
            if (r + 1 < kRows) s.members.emplace_back(id(r, c), id(r + 1, c));
            if (r + 1 < kRows && c + 1 < kCols) s.members.emplace_back(id(r, c), id(r + 1, c + 1));
            if (r + 1 < kRows && c > 0) s.members.emplace_back(id(r, c), id(r + 1, c - 1));
        }
    s.members.resize(3000);
    return s;
}

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void drawStructure(PictureBox& pic, const Structure& s) {
    pic.Cls();
    pic.setDrawWidth(1);
    pic.setForeColor(draw::rgb(64, 64, 64));
    pic.Line(120, 120, 1320, 120);
    pic.Line(960, 240, 1320, 120);
    pic.Line(960, 240, 1080, 120);
    pic.Line(120, 120, 120, 1200);
    pic.Line(240, 840, 120, 1200);
    pic.Line(120, 960, 240, 840);
    pic.setCurrentX(1680);
    pic.setCurrentY(120);
    pic.Print("Ostrel Norvik企业版");
    pic.setDrawWidth(2);
    int k = 0;
    for (const auto& [i, j] : s.members) {
        const auto [xi, yi] = s.nodes[static_cast<std::size_t>(i)];
        const auto [xj, yj] = s.nodes[static_cast<std::size_t>(j)];
        pic.setForeColor(draw::sys::MenuText);
        pic.Line(xi, yi, xj, yj);
        pic.setForeColor(draw::rgb(192, 0, 0));
        pic.setCurrentX(xi - 25);
        pic.setCurrentY(yi - 15);
        pic.Print(" " + std::to_string(i + 1) + " ");
        pic.setCurrentX(xj - 25);
        pic.setCurrentY(yj - 15);
        pic.Print(" " + std::to_string(j + 1) + " ");
        pic.setForeColor(draw::rgb(0, 128, 128));
        pic.setCurrentX((xi + xj) / 2 - 30);
        pic.setCurrentY((yi + yj) / 2 - 10);
        pic.Print("(" + std::to_string(++k) + ")");
    }
}
#pragma GCC diagnostic pop

constexpr int kFrameWidth = 1200, kFrameHeight = 800;

// A full-screen frame's picture box, white, with or without halos under its texts.
void setUpFrame(PictureBox& pic, bool halo = false) {
    pic.setBounds(0, 0, kFrameWidth * 15.0, kFrameHeight * 15.0);
    pic.setBackColor(0xFFFFFF);
    pic.setTextHalo(halo);
}

Structure frameStructure() { return makeStructure(kFrameWidth * 15.0, kFrameHeight * 15.0); }

// The whole redraw a window does: clear, draw every figure, and show it.
// Argument 1: its texts on halos, as the plot windows print them.
void BM_RedrawStructure(benchmark::State& state) {
    PictureBox pic;
    setUpFrame(pic, state.range(0) != 0);
    pic.show();
    QApplication::processEvents();  // the window is exposed: repaint paints it at once
    const Structure s = frameStructure();
    for (auto _ : state) {
        drawStructure(pic, s);
        pic.repaint();
    }
    // Run with QT_SCALE_FACTOR=2 for a screen of twice the density.
    const double ratio = pic.devicePixelRatioF();
    const QImage shown = pic.grab().toImage(), expected = pic.renderImageAt(ratio);
    if (shown.size() != expected.size() ||
        shown.pixel(shown.width() / 2, shown.height() / 2) != expected.pixel(expected.width() / 2, expected.height() / 2))
        state.SkipWithError("the screen does not show the picture");
    state.counters["records"] = static_cast<double>(pic.displayList().size());
    state.counters["device_pixel_ratio"] = ratio;
}
BENCHMARK(BM_RedrawStructure)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A stage drawn over a structure of 9,000 texts, as the deformation plot's overlay mode does:
// the new members and the repaint that shows them. Argument 1: the texts on halos, redrawn
// where the members drew.
void BM_StageOverTexts(benchmark::State& state) {
    PictureBox pic;
    setUpFrame(pic, state.range(0) != 0);
    pic.show();
    QApplication::processEvents();
    const Structure s = frameStructure();
    drawStructure(pic, s);
    pic.repaint();
    int stage = 0;
    for (auto _ : state) {
        const double shift = 15.0 * (++stage % 7);
        pic.setForeColor(static_cast<draw::OleColour>(2000 + 17000 * stage) & 0xFFFFFFu);
        for (const auto& [i, j] : s.members) {
            const auto [xi, yi] = s.nodes[static_cast<std::size_t>(i)];
            const auto [xj, yj] = s.nodes[static_cast<std::size_t>(j)];
            pic.Line(xi + shift, yi + shift, xj + shift, yj + shift);
        }
        pic.repaint();
    }
    state.counters["records"] = static_cast<double>(pic.displayList().size());
}
BENCHMARK(BM_StageOverTexts)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// Repainting the frame from the display list alone (after the window was covered or the
// picture scrolled).
void BM_RepaintFromList(benchmark::State& state) {
    PictureBox pic;
    setUpFrame(pic);
    drawStructure(pic, frameStructure());
    for (auto _ : state) benchmark::DoNotOptimize(pic.renderImage());
}
BENCHMARK(BM_RepaintFromList)->Unit(benchmark::kMillisecond);

// The same on a screen of twice the density (QT_SCALE_FACTOR=2): four times the pixels, every
// figure and text drawn at that resolution.
void BM_RepaintFromListAtRatio2(benchmark::State& state) {
    PictureBox pic;
    setUpFrame(pic);
    drawStructure(pic, frameStructure());
    for (auto _ : state) benchmark::DoNotOptimize(pic.renderImageAt(2));
}
BENCHMARK(BM_RepaintFromListAtRatio2)->Unit(benchmark::kMillisecond);

// Reference: Qt's own raster engine drawing the same lines and texts into an image.
void BM_ReferenceQtPainter(benchmark::State& state) {
    const Structure s = frameStructure();
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    QFont font("WenQuanYi Micro Hei");
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        int k = 0;
        for (const auto& [i, j] : s.members) {
            const auto [xi, yi] = s.nodes[static_cast<std::size_t>(i)];
            const auto [xj, yj] = s.nodes[static_cast<std::size_t>(j)];
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(QPointF(xi / 15, yi / 15), QPointF(xj / 15, yj / 15));
            p.setPen(QColor(192, 0, 0));
            p.drawText(QPointF((xi - 25) / 15, (yi - 15) / 15 + 10), QString(" %1 ").arg(i + 1));
            p.drawText(QPointF((xj - 25) / 15, (yj - 15) / 15 + 10), QString(" %1 ").arg(j + 1));
            p.setPen(QColor(0, 128, 128));
            p.drawText(QPointF(((xi + xj) / 2 - 30) / 15, ((yi + yj) / 2 - 10) / 15 + 10), QString("(%1)").arg(++k));
        }
    }
}
BENCHMARK(BM_ReferenceQtPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
