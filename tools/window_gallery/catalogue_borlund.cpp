// The windows of borlund: the main window with the sample's diagrams, the calculation window,
// the review and intermediate result windows of the sample's run, the wizard and the editor
// launcher. Every secondary window centres itself over a main window, as it does for the user.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include <QTemporaryDir>

#include "borlund/main_window/borlund_window.h"
#include "borlund/pile_calculation/pile_data_file.h"
#include "borlund/pile_calculation/pile_run.h"
#include "borlund/windows/intermediate_windows.h"
#include "borlund/windows/modifyfile.h"
#include "borlund/windows/review_windows.h"
#include "borlund/windows/wizard_session.h"
#include "borlund/windows/wizard_windows.h"
#include "borlund/windows/yunsuan1.h"
#include "tools/window_gallery/window_catalogue.h"

namespace fs = std::filesystem;

namespace molva::gallery {

namespace bl = molva::borlund;

namespace {

constexpr const char* kSample = "功能测试pile.doc";

WindowCase windowCase(std::string name, std::function<void(Context&, OpenWindow&)> open,
                      std::vector<ui::LayoutAllowance> allowances = {},
                      std::function<std::vector<ui::ShownValue>(ui::Form&)> values = {}) {
    return {"borlund", std::move(name), std::move(open), std::move(allowances), std::move(values)};
}

// The main window's boxes take the plot data file's numbers as written: the cap's displacements
// and the deformation coefficient through "#.000000" (a cap may move either way), the pile head
// forces and the maxima through "0.000"; the longest of the sample's two pile types.
const auto kMainWindowValues = valueTable<bl::borlund>([](bl::borlund& f) {
    std::vector<ui::ShownValue> values{{&f.Text4, ".399985"}, {&f.Text7, "2"}, {&f.Text11, "9.99900"}};
    for (const ui::TextBox* box : {&f.Text1, &f.Text2, &f.Text3}) values.push_back({box, "-.006841"});
    for (const ui::TextBox* box : {&f.Text8, &f.Text9, &f.Text10}) values.push_back({box, "-2563.700"});
    for (const ui::TextBox* box : {&f.Text12, &f.Text13}) values.push_back({box, ".002980"});
    for (const ui::TextBox* box : {&f.Text14, &f.Text15, &f.Text16}) values.push_back({box, "278.933"});
    return values;
});

// The rule above the maximum row runs to the window's outer width, past the client area's
// right edge, and the client area clips it.
const ui::LayoutAllowance kRuleAcrossWindow{"QWidget(-30,990)", "Line10 runs to the window's outer width"};

// The main window as the program starts it; the other windows centre themselves over it.
bl::borlund& mainWindow(OpenWindow& w) {
    auto& main = w.keep(std::make_unique<bl::borlund>());
    main.show();
    return main;
}

const bl::PileDataFile& sampleData(Context& c, OpenWindow& w) {
    return w.keep(std::make_unique<bl::PileDataFile>(bl::readPileDataFile(c.stage / kSample)));
}

// The values the sample's run hands to its intermediate result windows, in the order shown.
// The run writes its own result files into a folder of its own, so the stage keeps those of
// its preparation.
const std::vector<bl::IntermediateValues>& sampleIntermediates(Context& c) {
    static const std::vector<bl::IntermediateValues> values = [&] {
        QTemporaryDir folder;
        if (!folder.isValid()) throw std::runtime_error("no temporary folder for the pile sample");
        const bl::RunOutcome run =
            bl::runPileGroupCalculation(c.stage / kSample, fs::path(folder.path().toStdString()));
        if (!run.completed()) throw std::runtime_error("pile sample: " + run.message);
        return run.intermediates;
    }();
    return values;
}

template <class V>
const V& intermediate(Context& c, int occurrence = 1) {
    for (const bl::IntermediateValues& v : sampleIntermediates(c))
        if (const V* found = std::get_if<V>(&v); found && --occurrence == 0) return *found;
    throw std::runtime_error("the pile sample's run showed no such window");
}

using Link = bl::MainWindowLink;

// A secondary window shown over the main window, as it centres itself for the user; `make`
// builds it from the main window's link and keeps what it needs alive in `w`.
template <class W, class Make>
WindowCase overMain(std::string name, Make make) {
    return windowCase(std::move(name), [make](Context& c, OpenWindow& w) {
        const Link main = mainWindow(w).link();
        W& f = w.keep(make(c, w, main));
        f.show();
        w.setForm(f);
    });
}

// An intermediate result window with the values of the sample's run.
template <class W, class V>
WindowCase intermediateCase(std::string name, int occurrence = 1) {
    return overMain<W>(std::move(name), [occurrence](Context& c, OpenWindow& w, const Link& main) {
        return std::make_unique<W>(intermediate<V>(c, occurrence), w.keep(std::make_unique<bl::RunChoice>()), main);
    });
}

// A wizard step after the general data window: its session is the one a run of the wizard
// holds; nothing is written until the last step.
bl::WizardSession& wizardSession(Context& c, OpenWindow& w) {
    return w.keep(std::make_unique<bl::WizardSession>(c.stage / "piletest.txt"));
}

}  // namespace

std::vector<WindowCase> borlundWindows() {
    std::vector<WindowCase> cases;

    // The main window as the program starts: empty panels under the bare title.
    cases.push_back(windowCase(
        "borlund_start", [](Context&, OpenWindow& w) { w.setForm(mainWindow(w)); }, {kRuleAcrossWindow},
        kMainWindowValues));
    // The first pile type of the sample's plot data file drawn.
    cases.push_back(windowCase(
        "borlund",
        [](Context&, OpenWindow& w) {
            bl::borlund& main = mainWindow(w);
            main.Command1.press();
            w.setForm(main);
        },
        {kRuleAcrossWindow}, kMainWindowValues));
    // The second pile type, then the zoom list's factor 2.0: the enlarged picture in its frame.
    cases.push_back(windowCase(
        "borlund_zoom",
        [](Context&, OpenWindow& w) {
            bl::borlund& main = mainWindow(w);
            main.Command1.press();
            main.Command1.press();
            main.Combo1.setListIndex(10);  // "2.0"
            w.setForm(main);
        },
        {kRuleAcrossWindow,
         {"PictureBox(-", "the zoomed picture is larger than its frame, which clips it; the pan bars move it"}},
        kMainWindowValues));

    cases.push_back(overMain<bl::yunsuan1>(
        "yunsuan1", [](Context&, OpenWindow&, const Link& main) { return std::make_unique<bl::yunsuan1>(main); }));

    // The review chain of the sample: general data, each pile type, the seismic block, each
    // mass point.
    cases.push_back(overMain<bl::outwenjian>("outwenjian", [](Context& c, OpenWindow& w, const Link& main) {
        return std::make_unique<bl::outwenjian>(sampleData(c, w), main);
    }));
    for (int type : {1, 2}) {
        cases.push_back(overMain<bl::outwenjian1>(
            "outwenjian1_" + std::to_string(type), [type](Context& c, OpenWindow& w, const Link& main) {
                return std::make_unique<bl::outwenjian1>(sampleData(c, w), type, main);
            }));
    }
    cases.push_back(overMain<bl::outwenjian2d>("outwenjian2d", [](Context& c, OpenWindow& w, const Link& main) {
        return std::make_unique<bl::outwenjian2d>(sampleData(c, w), main);
    }));
    for (int point : {1, 2}) {
        cases.push_back(overMain<bl::outwenjian3d>(
            "outwenjian3d_" + std::to_string(point), [point](Context& c, OpenWindow& w, const Link& main) {
                return std::make_unique<bl::outwenjian3d>(sampleData(c, w), point, main);
            }));
    }

    // The intermediate results of the sample's seismic run, in the order the run shows them.
    cases.push_back(intermediateCase<bl::yunsuandi, bl::SeismicValues>("yunsuandi"));
    cases.push_back(intermediateCase<bl::yunsuanp, bl::PileStiffnessValues>("yunsuanp_1", 1));
    cases.push_back(intermediateCase<bl::yunsuanp, bl::PileStiffnessValues>("yunsuanp_2", 2));
    cases.push_back(intermediateCase<bl::yunsuanp1, bl::CapValues>("yunsuanp1"));

    // The wizard, each step as it opens; the first one from the main window's menu. mordavex has
    // windows named wenjian and modifyfile too.
    cases.push_back(windowCase("wenjian_borlund", [](Context&, OpenWindow& w) {
        bl::borlund& main = mainWindow(w);
        main.edit1.click();
        bl::wenjian* f = main.wenjianWindow.get();
        if (!f) throw std::runtime_error("建立数据文件 opened no wizard");
        w.setForm(*f);
    }));
    cases.push_back(overMain<bl::wenjian1>("wenjian1", [](Context& c, OpenWindow& w, const Link& main) {
        return std::make_unique<bl::wenjian1>(wizardSession(c, w), 1, main);
    }));
    cases.push_back(overMain<bl::wenjian2d>("wenjian2d", [](Context& c, OpenWindow& w, const Link& main) {
        return std::make_unique<bl::wenjian2d>(wizardSession(c, w), main);
    }));
    cases.push_back(overMain<bl::wenjian3d>("wenjian3d", [](Context& c, OpenWindow& w, const Link& main) {
        return std::make_unique<bl::wenjian3d>(wizardSession(c, w), 1, main);
    }));

    cases.push_back(overMain<bl::modifyfile>("modifyfile_borlund", [](Context&, OpenWindow&, const Link& main) {
        return std::make_unique<bl::modifyfile>(main);
    }));
    return cases;
}

}  // namespace molva::gallery
