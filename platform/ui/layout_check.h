#pragma once
// What a person sees of a window: every visible control lies inside its container, shows its
// text in the classic look's face, the ink of every caption, label, button text, list row,
// combo entry, frame title and text box text lies inside the room the control's style leaves
// for it (across and down), the longest value a box can be given reads whole in it, and no two
// controls cover each other's text. Used by the layout test over every window and by the window
// gallery.
#include <string>
#include <vector>

namespace molva::ui {

class Control;
class Form;

struct LayoutProblem {
    std::string control;  // kind, place in twips and text, e.g. CommandButton(6480,4800) "运行"
    std::string text;     // the text that does not fit (empty for a control outside its container;
                          // for an overlap, the control it covers; for a face, the face shown)
    std::string what;     // "outside its container", "text too wide", "text too tall", "overlaps",
                          // "not in the layout face"
    int shortfall = 0;    // pixels missing (0 for a face)
};

// A control that a window places partly outside on purpose: matched by the start of its name.
struct LayoutAllowance {
    std::string controlPrefix;
    std::string reason;
};

// The longest text a value box (text box, label or combo box) of a window can come to show,
// from the formats of its values and their extremes. It is measured as if the box showed it;
// the box keeps what it holds.
struct ShownValue {
    const Control* box;
    std::string text;
};

// Rows of a list whose text stands right of the list's margin by an indent (the folder levels of
// a folder list) give the indent in pixels under this item data role.
inline constexpr int kRowIndentRole = 0x0100 + 1;  // Qt::UserRole + 1

// A list that elides the middle of a row too long for it shows a row readably as long as this
// many characters of it stay (or all of a shorter one).
inline constexpr int kReadableElidedCharacters = 6;

// Checks the shown form as it is now, with the values given. Allowances remove the problems of
// the controls they name.
std::vector<LayoutProblem> checkLayout(const Form& form, const std::vector<LayoutAllowance>& allowances = {},
                                       const std::vector<ShownValue>& values = {});

// One line per problem: window, control, text, what and the shortfall.
std::string describe(const Form& form, const LayoutProblem& problem);

}  // namespace molva::ui
