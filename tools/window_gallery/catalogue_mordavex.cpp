// The windows of mordavex.
#include <concepts>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "mordavex/analysis_run/window/jisuanvb.h"
#include "mordavex/main_window_and_wizard/file_windows.h"
#include "mordavex/main_window_and_wizard/hand_over_files.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/main_window_and_wizard/model_step_windows.h"
#include "mordavex/main_window_and_wizard/wenjian.h"
#include "mordavex/original_view/original_view.h"
#include "mordavex/section_calculator/section_calculator.h"
#include "mordavex/structure_file/structure_file.h"
#include "platform/text/numbers.h"
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

namespace mv = molva::mordavex;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStructureSample = "功能测试trussNew.doc";

std::string typed(double value) { return text::plainNumberText(value); }
std::string typed(std::integral auto value) { return std::to_string(value); }

// The input wizard played over the structure sample through its real step windows, as a user
// types the sample's records one window after another, up to the wanted showing of one step
// window, which stays open (modeless here) with the data file open behind it; without a wanted
// window, to the end, which leaves the whole transcript in the main window.
class SampleWizard final : public mv::StepHost {
public:
    struct Stop {
        mv::StepWindow window;
        int showing;
    };

    SampleWizard(const fs::path& stage, std::optional<Stop> stop)
        : sample_(mv::readStructureFile(stage / kStructureSample)), stop_(stop) {
        main_.load();
        const auto input =
            mv::checkFirstWindow("功能测试trussNew副本.txt", sample_.projectName, typed(sample_.model.nodes.size()));
        mv::startDataFile(session_, input.fileName, input);
        try {
            if (mv::runWizardSteps(session_, *this, input.nodeCount) != mv::WizardEnd::Completed)
                throw std::runtime_error("the wizard did not complete");
        } catch (const Reached&) {
            return;
        }
        if (stop_) throw std::runtime_error("the wizard ended before the wanted window");
    }
    ~SampleWizard() override {
        reached_.reset();
        session_.closeDataFile();
        mv::handover::removeAll();
        // The data file written on the way is no sample: other windows' lists do not show it.
        std::error_code ignored;
        fs::remove(session_.dataFilePath(), ignored);
    }

    // The wanted step window, or the main window once the wizard has ended.
    ui::Form& window() { return reached_ ? *reached_->get() : main_; }

    void showStep(mv::StepWindow kind) override {
        auto slot = std::make_unique<ui::FormSlot<ui::Form>>([&] { return mv::makeStepWindow(kind, session_); });
        ui::Form* form = slot->show();
        if (!form) throw std::runtime_error("a step window closed while it opened");
        const int seen = ++shown_[kind];
        if (stop_ && kind == stop_->window && seen == stop_->showing) {
            reached_ = std::move(slot);
            throw Reached{};
        }
        enterAndAccept(*form, sampleRecord(kind, seen - 1));
        if (slot->loaded()) throw std::runtime_error(form->name() + " kept the sample's record");
    }

private:
    struct Reached {};  // not a std::exception: it passes through the driver unchanged

    // Types the texts into the window's boxes and lists in their order and presses its action
    // button, as the user does.
    static void enterAndAccept(ui::Form& form, const std::vector<std::string>& texts) {
        auto& w = dynamic_cast<mv::StepWindowBase&>(form);
        const std::vector<ui::Control*> inputs = w.inputControls();
        if (inputs.size() != texts.size()) throw std::runtime_error(form.name() + ": not the sample's fields");
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (auto* box = dynamic_cast<ui::TextBox*>(inputs[i]))
                box->setText(texts[i]);
            else
                dynamic_cast<ui::ComboBox&>(*inputs[i]).setText(texts[i]);
        }
        w.actionButton().press();
    }

    // What the user types for showing k (0-based) of a step window, in the window's input order.
    std::vector<std::string> sampleRecord(mv::StepWindow kind, int k) {
        using S = mv::StepWindow;
        const mv::ModelPart& m = sample_.model;
        const std::size_t i = static_cast<std::size_t>(k);
        const auto count = [](std::size_t n) { return std::vector<std::string>{typed(n)}; };
        const auto item = [](const auto& items, int index) {
            return std::string(items.at(static_cast<std::size_t>(index)));
        };
        switch (kind) {
            case S::wenjianxy: return {typed(m.nodes.at(i).x), typed(m.nodes.at(i).y), "0", "0"};
            case S::wenjianelement1: return count(m.elements.size());
            case S::wenjianelement: {
                const mv::ElementRecord& e = m.elements.at(i);
                return {typed(e.nodeI), typed(e.nodeJ), typed(e.section), item(mv::kEndConnectionItems, e.endCodeI),
                        "0", "0", "0", item(mv::kEndConnectionItems, e.endCodeJ)};
            }
            case S::wenjianinstall: return {typed(m.elementStages.at(i).install), typed(m.elementStages.at(i).removal)};
            case S::wenjiansupport2: return count(m.supports.size());
            case S::wenjiansupport: {
                const mv::SupportRecord& r = m.supports.at(i);
                return {typed(r.node), item(mv::kSupportDirectionItems, r.direction - 1),
                        item(mv::kSupportTypeItems, r.type)};
            }
            case S::wenjiansupport1:
                return {typed(m.supportStages.at(i).install), typed(m.supportStages.at(i).removal)};
            case S::wenjianlansuo1: return {typed(m.cableCount)};
            case S::wenjianE1: return count(m.materials.size());
            case S::wenjianE: return {typed(m.materials.at(i).modulus), typed(m.materials.at(i).unitWeight),
                                      typed(m.materials.at(i).expansion)};
            case S::wenjiansection1: return count(m.sections.size());
            case S::wenjiansection: {
                const mv::SectionRecord& r = m.sections.at(i);
                return {typed(r.area), typed(r.inertia), typed(r.topModulus), typed(r.bottomModulus),
                        typed(r.material)};
            }
            case S::wenjianwendu: return {item(mv::kCorrectionFlagItems, m.modulusCorrectionFlag - 1),
                                          item(mv::kCorrectionFlagItems, m.coordinateCorrectionFlag - 1)};
            case S::wenjiangongkuang: return count(sample_.stages.size());
            case S::wenjianjiedian1: {
                // A stage starts: its load groups are taken from their first record on.
                stage_ = &sample_.stages.at(i);
                records_ = 0;
                const std::string& header = stage_->header;
                const auto dashes = header.find("--");
                const std::string summary = dashes == std::string::npos ? header : header.substr(dashes + 2);
                return {summary, typed(stage_->nodalLoads.count)};
            }
            default: return stageRecord(kind);
        }
    }

    // The stage part's count and record windows, for the stage of the last stage start window.
    std::vector<std::string> stageRecord(mv::StepWindow kind) {
        using S = mv::StepWindow;
        if (!stage_) throw std::runtime_error("a load window before its stage");
        const mv::StageBlock& s = *stage_;
        // A count window opens its group, whose record windows follow from the first record.
        const auto group = [this](long long n) {
            records_ = 0;
            return std::vector<std::string>{typed(n)};
        };
        const std::size_t r = records_++;
        switch (kind) {
            case S::wenjianjiedian: {
                const auto& l = s.nodalLoads.records.at(r);
                return {typed(l.node), typed(l.horizontal), typed(l.vertical), typed(l.moment)};
            }
            case S::wenjiandanyuan2: return group(s.memberPointLoads.count);
            case S::wenjiandanyuan: {
                const auto& l = s.memberPointLoads.records.at(r);
                return {typed(l.element), typed(l.distance), typed(l.horizontal), typed(l.vertical), typed(l.moment)};
            }
            case S::wenjianjunbu3: return group(s.distributedLoads.count);
            case S::wenjianjunbu: {
                const auto& l = s.distributedLoads.records.at(r);
                return {typed(l.element),     typed(l.distance1),   typed(l.distance2), typed(l.horizontal1),
                        typed(l.horizontal2), typed(l.vertical1), typed(l.vertical2)};
            }
            case S::wenjianweiyi1: return group(s.forcedDisplacements.count);
            case S::wenjianweiyi: {
                const auto& l = s.forcedDisplacements.records.at(r);
                return {typed(l.node), typed(l.horizontal), typed(l.vertical), typed(l.rotation)};
            }
            case S::wenjianlansuo2: return group(s.cableTensions.count);
            case S::wenjianlansuo: {
                const auto& l = s.cableTensions.records.at(r);
                return {typed(l.element), typed(l.tension)};
            }
            case S::wenjianwendu1: return group(s.temperatureLoads.count);
            case S::wenjianwenduhezai: {
                const auto& l = s.temperatureLoads.records.at(r);
                return {typed(l.element), typed(l.topChange), typed(l.bottomChange)};
            }
            default: throw std::runtime_error("no sample record for this step window");
        }
    }

    mv::StructureModel sample_;
    std::optional<Stop> stop_;
    mv::mordavex main_;  // its transcript takes the wizard's lines
    mv::WizardSession session_{main_};
    std::map<mv::StepWindow, int> shown_;
    const mv::StageBlock* stage_ = nullptr;
    std::size_t records_ = 0;
    std::unique_ptr<ui::FormSlot<ui::Form>> reached_;
};

WindowCase windowCase(std::string name, std::function<void(Context&, OpenWindow&)> open) {
    return {"mordavex", std::move(name), std::move(open), {}, {}};
}

// A window that opens on its own, shown as it loads.
template <class F>
WindowCase shown(std::string name) {
    return windowCase(std::move(name), [](Context&, OpenWindow& w) {
        auto& f = w.keep(std::make_unique<F>());
        f.show();
        w.setForm(f);
    });
}

// A wizard step window as the sample's session meets it at its n-th showing.
WindowCase wizardStep(mv::StepWindow kind, int showing) {
    return windowCase(std::string(mv::stepWindowName(kind)), [kind, showing](Context& c, OpenWindow& w) {
        auto& wizard = w.keep(std::make_unique<SampleWizard>(c.stage, SampleWizard::Stop{kind, showing}));
        w.setForm(wizard.window());
    });
}

// Dimensions of an ordinary section of each closed-form shape, in the order of its boxes.
const std::vector<std::string>& sampleDimensions(int n) {
    static const std::vector<std::vector<std::string>> dims = {
        {"30", "50"},          // rectangle a, b
        {"120"},               // circle d
        {"40", "30"},          // triangle b, h
        {"20", "40", "30"},    // trapezoid a, b, h
        {"60", "40"},          // ellipse a, b
        {"100"},               // semicircle d
        {"150", "120"},        // half annulus D, d
        {"50", "60"},          // sector r, a
        {"50", "90"},          // segment r, a
        {"150", "120", "120"}, // partial annulus R, r, a
        {"60", "40"},          // half ellipse a, b
    };
    return dims.at(static_cast<std::size_t>(n - 1));
}

}  // namespace

std::vector<WindowCase> mordavexWindows() {
    using S = mv::StepWindow;
    std::vector<WindowCase> cases;

    cases.push_back(shown<mv::mordavex>("mordavex"));
    // The main window after the whole wizard over the sample: its transcript of the data file.
    cases.push_back(windowCase("mordavex_transcript", [](Context& c, OpenWindow& w) {
        auto& wizard = w.keep(std::make_unique<SampleWizard>(c.stage, std::nullopt));
        wizard.window().show();
        w.setForm(wizard.window());
    }));
    cases.push_back(windowCase("gongneng1", [](Context&, OpenWindow& w) {
        auto& main = w.keep(std::make_unique<mv::mordavex>());
        main.show();
        main.gongneng.click();
        w.setForm(*main.gongnengWindow.get());
    }));
    cases.push_back(windowCase("wenjian", [](Context&, OpenWindow& w) {
        auto& main = w.keep(std::make_unique<mv::mordavex>());
        main.show();
        main.makefile.click();
        w.setForm(*main.wenjianWindow.get());
    }));
    cases.push_back(shown<mv::modifyfile>("modifyfile"));
    cases.push_back(shown<mv::wenjiansave>("wenjiansave"));

    // Every step window of the wizard over the sample: a record well into each table, and the
    // stage windows at a stage that has such loads.
    for (auto [kind, showing] : {std::pair{S::wenjianxy, 12},      {S::wenjianelement1, 1},   {S::wenjianelement, 29},
                                 {S::wenjianinstall, 36},          {S::wenjiansupport2, 1},   {S::wenjiansupport, 12},
                                 {S::wenjiansupport1, 12},         {S::wenjianlansuo1, 1},    {S::wenjianE1, 1},
                                 {S::wenjianE, 10},                {S::wenjiansection1, 1},   {S::wenjiansection, 5},
                                 {S::wenjianwendu, 1},             {S::wenjiangongkuang, 1},  {S::wenjianjiedian1, 6},
                                 {S::wenjianjiedian, 2},           {S::wenjiandanyuan2, 7},   {S::wenjiandanyuan, 2},
                                 {S::wenjianjunbu3, 4},            {S::wenjianjunbu, 6},      {S::wenjianweiyi1, 5},
                                 {S::wenjianweiyi, 1},             {S::wenjianlansuo2, 2},    {S::wenjianlansuo, 4},
                                 {S::wenjianwendu1, 6},            {S::wenjianwenduhezai, 3}})
        cases.push_back(wizardStep(kind, showing));

    cases.push_back(shown<mv::jisuanvb>("jisuanvb"));
    cases.push_back(windowCase("draworiginal1", [](Context&, OpenWindow& w) {
        auto& view = w.keep(std::make_unique<mv::OriginalView>());
        w.setForm(*view.showChooser());
    }));

    // The section calculator: the picker, each closed-form calculator with a result, and the
    // composite with a T-section entered and computed.
    cases.push_back(windowCase("sectioncal1", [](Context&, OpenWindow& w) {
        auto& calc = w.keep(std::make_unique<mv::section::SectionCalculator>());
        w.setForm(*calc.showPicker());
    }));
    for (int n = 1; n <= 11; ++n) {
        cases.push_back(windowCase("section" + std::to_string(n), [n](Context&, OpenWindow& w) {
            auto& calc = w.keep(std::make_unique<mv::section::SectionCalculator>());
            calc.showPicker();
            auto& f = dynamic_cast<mv::section::ClosedFormWindow&>(*calc.showCalculator(n));
            const auto& dims = sampleDimensions(n);
            for (std::size_t i = 0; i < dims.size(); ++i) f.inputBoxes().at(i)->setText(dims[i]);
            f.runButton().press();
            w.setForm(f);
        }));
    }
    cases.push_back(windowCase("section12", [](Context&, OpenWindow& w) {
        auto& calc = w.keep(std::make_unique<mv::section::SectionCalculator>());
        calc.showPicker();
        auto& f = dynamic_cast<mv::section::section12&>(*calc.showCalculator(12));
        f.Text9.setText("2");
        f.Command4.press();
        const std::vector<std::vector<std::string>> rows = {{"60", "60", "10", "0", "0", "40"},
                                                            {"20", "20", "40", "20", "20", "0"}};
        for (const auto& row : rows) {
            ui::TextBox* boxes[] = {&f.Text3, &f.Text4, &f.Text5, &f.Text6, &f.Text7, &f.Text8};
            for (std::size_t i = 0; i < row.size(); ++i) boxes[i]->setText(row[i]);
            f.Command1.press();
        }
        f.Command2.press();
        w.setForm(f);
    }));
    return cases;
}

}  // namespace molva::gallery
