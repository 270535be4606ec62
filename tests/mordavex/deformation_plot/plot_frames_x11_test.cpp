// The deformation and stress plots under a window manager: both open maximised, and once the user
// un-maximises them (a double click on the title bar) their frame stands at (50, 50) twips with
// the size the windows give it, the title bar on the screen. The geometry is read from the X
// server, as the window manager left it. Before any run, each plot hides, says so once and
// closes, though the window manager maximises it while the message shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "mordavex/analysis_run/core/staged_run.h"
#include "mordavex/deformation_plot/drawmove.h"
#include "mordavex/stress_plot/drawstress.h"
#include "platform/ui/programs.h"
#include "platform/ui/qt_desktop.h"
#include "platform/ui/twips.h"
#include "tests/x11/x11_driver.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace mv = molva::mordavex;
using molva::x11test::Driver;

namespace {

// What an X client prints, run with an argument list.
QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The outer frame of a managed top-level window, as the X server has it: the client's absolute
// place and size widened by the frame extents the window manager announces.
struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    int titleHeight = 0;
};

std::optional<Frame> frameOf(unsigned long window) {
    const QString id = QString::number(window);
    const QString info = output("xwininfo", {"-id", id});
    const QString extents = output("xprop", {"-id", id, "_NET_FRAME_EXTENTS"});
    auto field = [&](const char* name) -> std::optional<int> {
        const QRegularExpressionMatch m = QRegularExpression(QString(name) + R"(:\s+(-?\d+))").match(info);
        if (!m.hasMatch()) return std::nullopt;
        return m.captured(1).toInt();
    };
    const QRegularExpressionMatch e = QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(extents);
    const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const auto w = field("Width"), h = field("Height");
    if (!x || !y || !w || !h || !e.hasMatch()) return std::nullopt;
    const int left = e.captured(1).toInt(), right = e.captured(2).toInt();
    const int top = e.captured(3).toInt(), bottom = e.captured(4).toInt();
    return Frame{*x - left, *y - top, *w + left + right, *h + top + bottom, top};
}

std::string describe(const std::optional<Frame>& f) {
    if (!f) return "no frame";
    return "frame (" + std::to_string(f->x) + ", " + std::to_string(f->y) + ") " + std::to_string(f->width) + "x" +
           std::to_string(f->height) + ", title bar " + std::to_string(f->titleHeight) + " px";
}

class PlotFrames : public ::testing::Test {
protected:
    PlotFrames() {
        mv::run::RunStagedAnalysis({folder_ / "功能测试trussNew.doc", folder_});
    }

    // Shows the window as the menu does, un-maximises it with a double click on its title bar and
    // checks where the window manager puts the frame.
    void restoresToItsFrame(ui::Form& form, int frameWidthTwips, int frameHeightTwips) {
        Driver driver;
        driver.play([&](Driver& d) {
            d.onMain([&] { form.show(); });
            const unsigned long id = d.onMain([&] { return static_cast<unsigned long>(form.window()->winId()); });
            const int screenWidth = d.onMain([&] { return form.window()->screen()->geometry().width(); });
            const int screenHeight = d.onMain([&] { return form.window()->screen()->geometry().height(); });

            std::optional<Frame> maximised;
            ASSERT_TRUE(d.waitFor([&] {
                maximised = frameOf(id);
                return maximised && maximised->width == screenWidth && form.windowState() == ui::WindowState::Maximized;
            })) << form.name() << " did not open maximised: " << describe(maximised);

            const int titleX = maximised->x + maximised->width / 2;
            const int titleY = maximised->y + maximised->titleHeight / 2;
            const int width = ui::toPixelSize(frameWidthTwips);
            const int height = ui::toPixelSize(frameHeightTwips);
            const int place = ui::toPixels(50);
            std::optional<Frame> restored;
            auto settledNow = [&] {
                restored = frameOf(id);
                return form.windowState() == ui::WindowState::Normal && restored && restored->x == place &&
                       restored->y == place && restored->width == width && restored->height == height;
            };
            // On a busy machine the two clicks can come further apart than the window manager's
            // double-click time and count as two single clicks; a person would double-click again.
            // Only a window still maximised, by its own state and by its frame, is clicked again.
            bool settled = false;
            for (int attempt = 0; attempt < 3 && !settled; ++attempt) {
                const bool stillMaximised = d.onMain([&] { return form.windowState() == ui::WindowState::Maximized; });
                if (attempt > 0 && !(stillMaximised && restored && restored->width == screenWidth)) break;
                Driver::run({"xdotool", "mousemove", std::to_string(titleX), std::to_string(titleY), "click",
                             "--repeat", "2", "--delay", "120", "1"});
                settled = d.waitFor(settledNow, std::chrono::seconds(5));
            }
            if (!settled) settled = d.waitFor(settledNow);
            const int state = d.onMain([&] { return static_cast<int>(form.windowState()); });
            EXPECT_TRUE(settled) << form.name() << ": " << describe(restored) << ", window state " << state
                                 << ", expected (" << place << ", " << place
                                 << ") " << width << "x" << height;
            ASSERT_TRUE(restored);
            EXPECT_GE(restored->y, 0) << "the title bar is above the screen";
            EXPECT_GE(restored->x, 0);
            EXPECT_LE(restored->y + restored->titleHeight, screenHeight);
            EXPECT_LE(restored->x + restored->width, screenWidth);
            // What the window reads as its own place agrees with the window manager's frame.
            EXPECT_EQ(d.onMain([&] { return form.left(); }), ui::toTwips(restored->x));
            EXPECT_EQ(d.onMain([&] { return form.top(); }), ui::toTwips(restored->y));
            d.onMain([&] { form.unload(); });
        });
    }

    molva::x11test::ProgramFolder program_{"功能测试trussNew.doc"};
    const fs::path& folder_ = program_.path();
};

TEST_F(PlotFrames, TheDeformationPlotRestoresToItsFrame) {
    auto window = std::make_unique<mv::deformation::drawmove>();
    restoresToItsFrame(*window, 11800, 8500);
}

TEST_F(PlotFrames, TheStressPlotRestoresToItsFrame) {
    auto window = std::make_unique<mv::stress::drawstress>();
    restoresToItsFrame(*window, 11700, 8500);
}

// Before any run there are no result files: the plot is off the screen when the message shows,
// one press of 确定 answers it, and the plot is gone.
TEST(PlotWithoutResults, HidesSaysSoOnceAndCloses) {
    molva::x11test::ProgramFolder program{};
    const struct {
        std::function<std::unique_ptr<ui::Form>()> make;
        std::string_view message;
    } plots[] = {
        {[] { return std::make_unique<mv::deformation::drawmove>(); }, mv::deformation::kDataErrorMessage},
        {[] { return std::make_unique<mv::stress::drawstress>(); }, mv::stress::kDataErrorMessage},
    };
    for (const auto& p : plots) {
        std::unique_ptr<ui::Form> plot = p.make();
        SCOPED_TRACE(plot->name());
        Driver driver;
        driver.play([&](Driver& d) {
            // The show runs on until the message is answered: it is posted, not waited for.
            d.onMain([&] { QTimer::singleShot(0, plot->window(), [&] { plot->show(); }); });
            ASSERT_TRUE(d.waitFor([] { return QApplication::activeModalWidget() != nullptr; })) << "no message";
            EXPECT_FALSE(d.onMain([&] { return plot->visible(); })) << "the plot stands behind its message";
            // What the window manager does to a window opening maximised has had its time.
            molva::x11test::sleepFor(std::chrono::milliseconds(500));
            EXPECT_EQ(d.answerMessage("确定"), p.message);
            EXPECT_TRUE(d.waitFor([&] { return !plot->loaded(); })) << "the plot did not close";
            molva::x11test::sleepFor(std::chrono::milliseconds(300));
            EXPECT_EQ(d.messageText(), "") << "a second message";
        });
    }
}

}  // namespace
