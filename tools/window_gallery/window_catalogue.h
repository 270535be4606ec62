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
};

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
