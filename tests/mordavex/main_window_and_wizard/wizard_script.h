/*
 * Turns each wizard window a test expects into one queued answer on the scripted desktop. The
 * boxesOf overloads fix the order in which a test's texts go into a window's boxes; step fills
 * them in that order, runs an optional extra action and presses Command1. Nothing runs when a call
 * is made: the answers are used later, while the wizard shows its windows, so they must be queued
 * in the order in which the windows open. The calls return the script itself and can be chained.
 */
#pragma once
// Plays the input wizard through its windows: each call queues what the user does in the next
// showing of one step window (boxes typed, lists picked, button pressed).
#include <functional>
#include <string>
#include <vector>

#include "mordavex/main_window_and_wizard/model_step_windows.h"
#include "mordavex/main_window_and_wizard/stage_step_windows.h"
#include "platform/ui/scripted_desktop.h"

namespace wizard_test {

using namespace molva::mordavex;
namespace ui = molva::ui;

// The order of the pointers is the order in which tests list their texts, so changing it changes
// the meaning of those lists. The pointers lead into the window and hold only while it exists.
inline std::vector<ui::TextBox*> boxesOf(wenjianxy& w) { return {&w.Text1, &w.Text2, &w.Text3, &w.Text4}; }
inline std::vector<ui::TextBox*> boxesOf(wenjianelement& w) {
    return {&w.Text1, &w.Text2, &w.Text3, &w.Text4, &w.Text5, &w.Text6};
}
inline std::vector<ui::TextBox*> boxesOf(wenjianinstall& w) { return {&w.Text1, &w.Text2}; }
inline std::vector<ui::TextBox*> boxesOf(wenjiansupport& w) { return {&w.Text1}; }
inline std::vector<ui::TextBox*> boxesOf(wenjiansupport1& w) { return {&w.Text1, &w.Text2}; }
inline std::vector<ui::TextBox*> boxesOf(wenjianE& w) { return {&w.Text1, &w.Text2, &w.Text3}; }
inline std::vector<ui::TextBox*> boxesOf(wenjiansection& w) {
    return {&w.Text1, &w.Text2, &w.Text3, &w.Text4, &w.Text5};
}
// Plain count windows such as wenjianelement1 have no overload of their own and are matched here
// through their base class. wenjianjiedian1 has its own because it also takes the stage summary.
inline std::vector<ui::TextBox*> boxesOf(CountWindow& w) { return {&w.Text1}; }
inline std::vector<ui::TextBox*> boxesOf(wenjianjiedian1& w) { return {&w.Text1, &w.Text2}; }
inline std::vector<ui::TextBox*> boxesOf(wenjianjiedian& w) { return {&w.Text1, &w.Text2, &w.Text3, &w.Text4}; }
inline std::vector<ui::TextBox*> boxesOf(wenjiandanyuan& w) {
    return {&w.Text1, &w.Text2, &w.Text3, &w.Text4, &w.Text5};
}
inline std::vector<ui::TextBox*> boxesOf(wenjianjunbu& w) {
    return {&w.Text1, &w.Text2, &w.Text3, &w.Text4, &w.Text5, &w.Text6, &w.Text7};
}
inline std::vector<ui::TextBox*> boxesOf(wenjianweiyi& w) { return {&w.Text1, &w.Text2, &w.Text3, &w.Text4}; }
inline std::vector<ui::TextBox*> boxesOf(wenjianlansuo& w) { return {&w.Text1, &w.Text2}; }
inline std::vector<ui::TextBox*> boxesOf(wenjianwenduhezai& w) { return {&w.Text1, &w.Text2, &w.Text3}; }

template <class W>
std::vector<std::string> textsOf(W& w) {
    std::vector<std::string> texts;
    for (auto* box : boxesOf(w)) texts.push_back(box->text());
    return texts;
}

// What one showing of a window looked like when it opened.
struct Shown {
    std::string caption;
    // In the order given by boxesOf; a test's extra action may append more, such as list choices.
    std::vector<std::string> texts;
};

class WizardScript {
public:
    explicit WizardScript(ui::ScriptedDesktop& desk) : desk_(desk) {}

    // The next showing of W: the boxes get the texts given (an empty list keeps what is shown),
    // then the action button is pressed.
    template <class W>
    WizardScript& step(std::vector<std::string> texts, std::vector<Shown>* shown = nullptr,
                       std::function<void(W&)> more = nullptr) {
        // The texts and the extra action are copied because this runs later. shown is only a
        // pointer, so its vector must still exist when the window opens.
        desk_.expectModal<W>([texts, shown, more](W& w) {
            // Recorded before any box is changed, so it holds what the window offered and not what
            // the test types.
            if (shown) shown->push_back({w.caption(), textsOf(w)});
            auto boxes = boxesOf(w);
            // A shorter list leaves the remaining boxes as offered. It must not be longer than the
            // window's box list, as the index is not checked.
            for (std::size_t k = 0; k < texts.size(); ++k) boxes[k]->setText(texts[k]);
            // Runs after the boxes are filled and before the press, so it can choose list entries
            // that the button will then read.
            if (more) more(w);
            w.Command1.press();
        });
        return *this;
    }

    WizardScript& element(std::vector<std::string> texts, const std::string& endI, const std::string& endJ) {
        return step<wenjianelement>(std::move(texts), nullptr, [endI, endJ](wenjianelement& w) {
            w.Combo1.setText(endI);
            w.Combo2.setText(endJ);
        });
    }
    WizardScript& support(const std::string& node, const std::string& direction, const std::string& type) {
        return step<wenjiansupport>({node}, nullptr, [direction, type](wenjiansupport& w) {
            w.Combo1.setText(direction);
            w.Combo2.setText(type);
        });
    }
    WizardScript& flags(const std::string& modulus, const std::string& coordinate) {
        // This window has two lists and no boxesOf overload, so it is queued directly and not
        // through step.
        desk_.expectModal<wenjianwendu>([modulus, coordinate](wenjianwendu& w) {
            w.Combo1.setText(modulus);
            w.Combo2.setText(coordinate);
            w.Command1.press();
        });
        return *this;
    }
    // A stage with no load at all.
    WizardScript& emptyStage(const std::string& summary) {
        // One count window for each of the six load groups, in the order the driver opens them. A
        // count of 0 means no record window follows, and the summary goes in with the nodal count.
        step<wenjianjiedian1>({"0", summary});
        step<wenjiandanyuan2>({"0"});
        step<wenjianjunbu3>({"0"});
        step<wenjianweiyi1>({"0"});
        step<wenjianlansuo2>({"0"});
        step<wenjianwendu1>({"0"});
        return *this;
    }

    // The model of the structure data file's documented example: two nodes, one element,
    // three supports, one material, one cross-section.
    WizardScript& exampleModel() {
        // The first node keeps the offered 0, 0, so only the second has its coordinates typed.
        step<wenjianxy>({});
        step<wenjianxy>({"10.5", "0"});
        step<wenjianelement1>({"1"});
        element({"1", "2", "1", "0", "0", "0"}, "1-固接", "1-固接");
        step<wenjianinstall>({});
        step<wenjiansupport2>({"3"});
        support("1", "1--水平支座", "0--双向支座");
        support("1", "2--竖向支座", "0--双向支座");
        support("2", "2--竖向支座", "0--双向支座");
        // One showing for each of the three supports counted above; a different count needs as
        // many calls here.
        step<wenjiansupport1>({});
        step<wenjiansupport1>({});
        step<wenjiansupport1>({});
        step<wenjianlansuo1>({"0"});
        step<wenjianE1>({"1"});
        step<wenjianE>({});
        step<wenjiansection1>({"1"});
        step<wenjiansection>({});
        // The last window before the stage count. A caller goes on with wenjiangongkuang and its
        // stages.
        flags("2--不修正", "2--不修正");
        return *this;
    }

private:
    ui::ScriptedDesktop& desk_;
};

}  // namespace wizard_test
