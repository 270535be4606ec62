#pragma once
// What the four distribution windows share besides their diagram panels (diagram_panels.h):
// their frame, the look of their labels and boxes, the loading of the last run's results with
// its one message, and the value texts.
#include <functional>
#include <string>
#include <string_view>

#include "mordavex/distribution_diagrams/stage_results.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex::distribution {

// What every loading failure says.
inline constexpr std::string_view kNoResultsMessage = "未找到数据文件，请先进行*运算*。";
// A value box's text for an item that takes no part in the stage.
inline constexpr std::string_view kNotActive = "未参与作用";
// Background of the query labels (red 255, green 192, blue 192).
inline constexpr ui::Rgb kQueryLabelColour = 0xC0C0FF;

// Fixed single border, no minimise or maximise button, the given outer size in twips.
void setUpWindow(ui::Form& form, std::string_view caption, double width, double height);

// A label with a single border and centred caption; `query` labels get the query colour.
void placeLabel(ui::Label& label, double left, double top, double width, double height, bool query = false);
// A read-only text box.
void placeBox(ui::TextBox& box, double left, double top, double width, double height);
// An editable combo box that starts empty.
void placeCombo(ui::ComboBox& combo, double left, double top, double width, double height,
                std::string_view toolTip = {});
// Moves the window to 50, 50 twips (passed over when the screen refuses the place), reads the
// results of the last run from the program folder and hands them to `fill`. When reading or
// filling fails the window says kNoResultsMessage and unloads itself before it is shown;
// false then.
bool loadResults(ui::Form& form, Component component, const std::function<void(StageResults&&)>& fill);

// A value for a value box: the shortest decimal form, "0.5", "-12.5", "0".
std::string valueText(double value);
// A count for a head box or a list entry.
std::string countText(int count);

// Sets a combo box's text as the window's own step, with `guard` raised meanwhile so that the
// box's handlers can tell it from the user's typing.
void setTextQuietly(ui::ComboBox& combo, std::string_view text, bool& guard);

}  // namespace molva::mordavex::distribution
