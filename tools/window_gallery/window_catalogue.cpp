/*
 * Prepares the sample folder that window cases draw on and joins the separate catalogues into one
 * list. prepareStage comes first, because cases such as quenit's open files from that folder.
 */
#include "tools/window_gallery/window_catalogue.h"

#include <QCoreApplication>
#include <stdexcept>

#include "borlund/pile_calculation/pile_run.h"
#include "mordavex/analysis_run/core/staged_run.h"
#include "platform/ui/programs.h"

namespace fs = std::filesystem;

namespace molva::gallery {

void prepareStage(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path examples = fs::path(MOLVA_SOURCE_DIR) / "examples";
    for (const auto& entry : fs::directory_iterator(examples))
        if (entry.is_regular_file() && entry.path().filename() != "CMakeLists.txt")
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
    // Both runs read the copies made above, so the copying has to come first.
    mordavex::run::RunStagedAnalysis({folder / "功能测试trussNew.doc", folder});
    const borlund::RunOutcome pile = borlund::runPileGroupCalculation(folder / "功能测试pile.doc", folder);
    // A failed pile run is reported in its outcome, so it is turned into an exception here.
    if (!pile.completed()) throw std::runtime_error("pile sample: " + pile.message);
    ui::setProgramFolder(folder);
    ui::setCurrentFolder(folder);
}

void settle() {
    // Handling an event can post new ones, hence several passes.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

std::vector<ui::ShownValue> shownValues(const WindowCase& c, ui::Form& form) {
    // Calling an empty std::function would throw, so a case without a table yields an empty list.
    return c.values ? c.values(form) : std::vector<ui::ShownValue>{};
}

std::vector<WindowCase> allWindows() {
    std::vector<WindowCase> all;
    for (auto part : {mordavexWindows, mordavexPlotWindows, quenitWindows, borlundWindows, fenwarikWindows, screenToolWindows}) {
        std::vector<WindowCase> cases = part();
        for (WindowCase& c : cases) all.push_back(std::move(c));
    }
    return all;
}

}  // namespace molva::gallery
