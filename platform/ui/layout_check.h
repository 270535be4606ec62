#pragma once
// What a person sees of a window: every visible control lies inside its container, every
// caption, label, button text, list or combo entry and text box text fits the room the control's
// style leaves for it, and no two controls cover each other's text. Used by the layout test over every window and by the window gallery.
#include <string>
#include <vector>

namespace molva::ui {

class Form;

struct LayoutProblem {
    std::string control;  // kind, place in twips and text, e.g. CommandButton(6480,4800) "运行"
    std::string text;     // the text that does not fit (empty for a control outside its container;
                          // for an overlap, the control it covers)
    std::string what;     // "outside its container", "text too wide", "text too tall", "overlaps"
    int shortfall = 0;    // pixels missing
};

// A control that a window places partly outside on purpose: matched by the start of its name.
struct LayoutAllowance {
    std::string controlPrefix;
    std::string reason;
};

// Checks the shown form as it is now. Allowances remove the problems of the controls they name.
std::vector<LayoutProblem> checkLayout(const Form& form, const std::vector<LayoutAllowance>& allowances = {});

// One line per problem: window, control, text, what and the shortfall.
std::string describe(const Form& form, const LayoutProblem& problem);

}  // namespace molva::ui
