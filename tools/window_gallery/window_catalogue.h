#pragma once
// Every window of the six programs, opened the way a user meets it, with realistic content: the
// sample files and the results of running them. The layout test checks each one offscreen; the
// window gallery saves a picture of each one on a real display.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/scripted_desktop.h"

namespace molva::gallery {

// Fills a folder the way a user's program folder looks after a while: the shipped samples and
// the report and result files of running the structure and pile samples. The folder becomes the
// program folder and the current folder.
void prepareStage(const std::filesystem::path& folder);

// What a case gets to open its window with.
struct Context {
    std::filesystem::path stage;     // the prepared program folder
    ui::ScriptedDesktop& desktop;    // answers what the window asks while it opens
};

// A window on screen and whatever it needs around it (the main window it reads from, a wizard
// session). The owners are released newest first, the shown window before what it needs.
class OpenWindow {
public:
    OpenWindow() = default;
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;
    ~OpenWindow() {
        while (!owners_.empty()) owners_.pop_back();
    }

    ui::Form& form() const { return *form_; }
    void setForm(ui::Form& f) { form_ = &f; }
    // Keeps an object alive as long as the window is open.
    template <class T>
    T& keep(std::unique_ptr<T> owner) {
        T& ref = *owner;
        owners_.push_back(std::shared_ptr<void>(std::move(owner)));
        return ref;
    }

private:
    ui::Form* form_ = nullptr;
    std::vector<std::shared_ptr<void>> owners_;
};

struct WindowCase {
    std::string program;  // "mordavex"
    std::string name;     // unique over the suite: the window's name, with a suffix for variants
    std::function<void(Context&, OpenWindow&)> open;  // shows the window (modeless) with content
    // Controls the window places partly outside on purpose.
    std::vector<ui::LayoutAllowance> allowances;
    // The longest value each value box of the open window can come to show (none: a window
    // without value boxes).
    std::function<std::vector<ui::ShownValue>(ui::Form&)> values = {};
};

// The values of a case, for the layout check.
std::vector<ui::ShownValue> shownValues(const WindowCase& c, ui::Form& form);

// A case's value table, written for the window's own class.
template <class F, class Table>
std::function<std::vector<ui::ShownValue>(ui::Form&)> valueTable(Table table) {
    return [table](ui::Form& form) { return table(dynamic_cast<F&>(form)); };
}

// The longest texts the structure results take, from the formats of the result files and the
// extremes of the sample and the bench models (bench/run_model: a cable-stayed bridge of 950
// nodes, 2945 elements and 1000 stages, a frame of 30 stages) at the documented limits.
namespace longest {
inline constexpr const char* kNodeCount = "950";      // the node limit
inline constexpr const char* kElementCount = "3000";  // the element limit
inline constexpr const char* kSupportCount = "950";   // the support limit
inline constexpr const char* kStageCount = "1000";    // the stage limit
inline constexpr const char* kNode = "950";
inline constexpr const char* kElement = "3000";
inline constexpr const char* kDisplacement = "-122.855";  // cm, the bridge's deck under its cables
inline constexpr const char* kRotation = "-0.022";        // rad
inline constexpr const char* kEndForce = "-121950.51";    // kN, the bridge's pylon legs
inline constexpr const char* kFlangeStress = "-426.389";  // MPa
inline constexpr const char* kReaction = "-88662.659";    // kN
inline constexpr const char* kCoordinate = "-104";        // m, the bridge's pier foot
inline constexpr const char* kNotActive = "未参与作用";
}  // namespace longest

// The cases of each program, and all of them.
std::vector<WindowCase> mordavexWindows();
std::vector<WindowCase> mordavexPlotWindows();
std::vector<WindowCase> quenitWindows();
std::vector<WindowCase> borlundWindows();
std::vector<WindowCase> fenwarikWindows();
std::vector<WindowCase> screenToolWindows();
std::vector<WindowCase> allWindows();

// A window case's form shown and brought up to date (pending layout and paint events handled).
void settle();

}  // namespace molva::gallery
