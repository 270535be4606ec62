// window_gallery OUTDIR [NAME...]: opens every window of the six programs (or the named ones) on
// the current display with the sample files and their results, and saves one picture per window
// as OUTDIR/<window>.png. Prints what the layout check finds in each window. A developer tool.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/ui/classic_look.h"
#include "platform/ui/desktop.h"
#include "platform/ui/handler.h"
#include "platform/ui/scripted_desktop.h"
#include "platform/ui/twips.h"
#include "tools/window_gallery/window_catalogue.h"

namespace fs = std::filesystem;
namespace ui = molva::ui;
namespace gallery = molva::gallery;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_gallery OUTDIR [WINDOW...]\n");
        return 2;
    }
    ui::Application app(argc, argv);
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    std::set<std::string> wanted;
    for (int i = 2; i < argc; ++i) wanted.insert(argv[i]);

    QTemporaryDir stageDir;
    const fs::path stage = fs::path(stageDir.path().toStdString()) / "bin";
    gallery::prepareStage(stage);

    int problems = 0;
    for (const gallery::WindowCase& c : gallery::allWindows()) {
        if (!wanted.empty() && !wanted.count(c.name)) continue;
        // A desktop of its own for each window: one that ended its program does not end the next.
        ui::ScriptedDesktop desktop;
        desktop.setFailureHandler([](const std::string& what) { std::fprintf(stderr, "  desktop: %s\n", what.c_str()); });
        desktop.setScreenSize({ui::toTwips(QGuiApplication::primaryScreen()->geometry().width()),
                               ui::toTwips(QGuiApplication::primaryScreen()->geometry().height())});
        ui::installDesktop(&desktop);
        gallery::Context context{stage, desktop};
        try {
            gallery::OpenWindow window;
            c.open(context, window);
            gallery::settle();
            const QString file = QString::fromStdString((out / (c.name + ".png")).string());
            window.form().window()->grab().save(file);
            const auto found = ui::checkLayout(window.form(), c.allowances, gallery::shownValues(c, window.form()));
            std::printf("%-10s %-24s %s\n", c.program.c_str(), c.name.c_str(), found.empty() ? "ok" : "LAYOUT");
            for (const auto& p : found) std::printf("    %s\n", ui::describe(window.form(), p).c_str());
            problems += static_cast<int>(found.size());
            // The window goes with its owners, without closing: closing a main window asks its
            // questions or ends its program.
        } catch (const std::exception& e) {
            std::printf("%-10s %-24s failed: %s\n", c.program.c_str(), c.name.c_str(), e.what());
            ++problems;
        } catch (const ui::ProgramEnded&) {
            std::printf("%-10s %-24s ended the program\n", c.program.c_str(), c.name.c_str());
            ++problems;
        }
        ui::reapUnloadedForms();
        ui::installDesktop(nullptr);
    }
    std::printf("%d layout problem(s); pictures in %s\n", problems, out.string().c_str());
    return problems == 0 ? 0 : 1;
}
