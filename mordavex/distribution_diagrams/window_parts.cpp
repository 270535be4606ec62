/*
 * Gives the windows a common frame and look, and wraps the reading of the last results so that a
 * failure ends in one message and an unloaded window. The placing helpers just set properties on
 * controls the caller owns. loadResults hands its data over through a callback, which puts the
 * caller's filling under the same error handling as the read.
 */
#include "mordavex/distribution_diagrams/window_parts.h"

#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"

namespace molva::mordavex::distribution {

void setUpWindow(ui::Form& form, std::string_view caption, double width, double height) {
    form.setCaption(caption);
    form.setBorderStyle(ui::BorderStyle::FixedSingle);
    form.setMinButton(false);
    form.setMaxButton(false);
    form.setClientSize(width, height);
}

void placeLabel(ui::Label& label, double left, double top, double width, double height, bool query) {
    label.move(left, top, width, height);
    label.setBorder(true);
    label.setAlignment(ui::Align::Center);
    if (query) label.setBackColor(kQueryLabelColour);
}

void placeBox(ui::TextBox& box, double left, double top, double width, double height) {
    box.move(left, top, width, height);
    box.setLocked(true);
}

void placeCombo(ui::ComboBox& combo, double left, double top, double width, double height,
                std::string_view toolTip) {
    combo.move(left, top, width, height);
    if (!toolTip.empty()) combo.setToolTip(toolTip);
}

bool loadResults(ui::Form& form, Component component, const std::function<void(StageResults&&)>& fill) {
    try {
        form.move(50, 50);
    } catch (const std::exception&) {
        // A screen too small for the place keeps the window where the system put it.
    }
    // fill shares this try with the read, so an exception from the caller's own code ends in the
    // same message; controls filled before the throw are not reset here.
    try {
        fill(readStageResults(ui::programFolder(), component));
        return true;
    } catch (const std::exception&) {
        // Whatever went wrong, the user is told to run the analysis first.
    }
    ui::msgBox(kNoResultsMessage, ui::Buttons::Ok, ui::Icon::Question, "提示");
    form.unload();
    return false;
}

std::string valueText(double value) { return text::plainNumberText(value); }

std::string countText(int count) { return text::plainNumberText(count); }

void setTextQuietly(ui::ComboBox& combo, std::string_view text, bool& guard) {
    // Puts back the earlier value rather than false, also when setText throws: a call made while
    // guard is already true leaves it true for the outer step.
    struct Raised {
        bool& flag;
        bool was;
        explicit Raised(bool& f) : flag(f), was(f) { flag = true; }
        ~Raised() { flag = was; }
    } raised(guard);
    combo.setText(text);
}

}  // namespace molva::mordavex::distribution
