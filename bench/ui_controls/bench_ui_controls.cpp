// A window of 3,700 text boxes created at run time (a control array, as the tendon table and
// the segment length list are) and shown offscreen. The reference builds the same number of
// plain QLineEdits without the layer, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <QApplication>
#include <QLineEdit>

#include "platform/ui/scripted_desktop.h"
#include "platform/ui/ui.h"

namespace ui = molva::ui;

namespace {

// Both windows lay their boxes out as a grid of 155 columns, so 3700 boxes fill 23 rows and 135
// places of a 24th. Box 200 falls in column 45 of row 1.
constexpr int kBoxes = 3700;
constexpr int kColumns = 155;
double plainSeconds = 0;  // per window, from the reference

class Table : public ui::Form {
public:
    // The measures are in twips, 15 to a pixel, and match the reference: 960 by 255 is its step of
    // 64 by 17 pixels, 975 by 270 its box of 65 by 18. Change one and the other must follow.
    Table() : Form("quenit") {
        setClientSize(15000, 9000);
        cells[0].move(0, 0, 975, 270);
        cells.setWiring([this](ui::TextBox& box, int) { box.onChange = [this] { ++changes; }; });
        // Element 0 exists already and is placed above, so loading starts at 1.
        for (int i = 1; i < kBoxes; ++i) {
            ui::TextBox& box = cells.load(i);
            box.move((i % kColumns) * 960, (i / kColumns) * 255);
            box.setText("0.500");
            box.setVisible(true);
        }
    }
    ui::ControlArray<ui::TextBox> cells{this};
    int changes = 0;
};

double elapsed(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void PlainQLineEdits(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto window = std::make_unique<QWidget>();
        window->resize(1000, 600);
        for (int i = 0; i < kBoxes; ++i) {
            auto* e = new QLineEdit(window.get());
            e->setGeometry((i % kColumns) * 64, (i / kColumns) * 17, 65, 18);
            e->setText(QStringLiteral("0.500"));
        }
        window->show();
        // Showing only queues events; processing them here brings layout and painting into the
        // measured time.
        QApplication::processEvents();
        total += elapsed(start);
        state.PauseTiming();
        window.reset();
        // Events left over from the destroyed window are handled while the clock is paused, so the
        // next pass does not pay for them.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    plainSeconds = total / static_cast<double>(state.iterations());
}

void LayerTextBoxWindow(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto table = std::make_unique<Table>();
        table->show();
        QApplication::processEvents();
        total += elapsed(start);
        state.PauseTiming();
        table.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const double perWindow = total / static_cast<double>(state.iterations());
    state.counters["window_ms"] = perWindow * 1000.0;
    if (plainSeconds > 0) state.counters["vs_plain_qlineedit"] = perWindow / plainSeconds;
}

}  // namespace

// The reference is registered first because benchmarks run in this order and the second one
// divides by plainSeconds. If a filter skips the reference, plainSeconds stays 0 and the ratio is
// left out.
BENCHMARK(PlainQLineEdits)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LayerTextBoxWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScriptedDesktop quiet;  // nothing here may reach a real dialog
    ui::installDesktop(&quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The pointer is withdrawn before quiet goes out of scope.
    ui::installDesktop(nullptr);
    return 0;
}
