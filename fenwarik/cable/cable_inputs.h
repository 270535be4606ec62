#pragma once
// The checks the two cable windows make on their input boxes, and the load line that the
// point-load window's "增加" appends to its load list. Plain rules: the windows show the
// message and put the returned text back.
#include <optional>
#include <string>
#include <string_view>

namespace molva::fenwarik {

enum class CableField { L1, H1, H, Q, E, A };

inline constexpr const char* kInputRefused = "数据格式错误！";
inline constexpr const char* kAddRefused = "数据格式错误!";

// Main window: nullopt when the text is accepted, else the put-back text (after the message
// "数据格式错误！"). l1, H, q, E and A must be above 0, h1 not below 0.
std::optional<std::string> checkMainInput(CableField field, std::string_view text);

// Search precisions: any number passes; otherwise the put-back text, without a message.
std::optional<std::string> checkCoarsePrecision(std::string_view text);
std::optional<std::string> checkFinePrecision(std::string_view text);

// Point-load window, when a box is left: l1, h1 and H must not be below 0; q, E and A must
// be above 0.
std::optional<std::string> checkPointLoadInput(CableField field, std::string_view text);

enum class LoadEntryField { Force, Distance, Increment };
// Point-load window, on every change: force and distance not below 0, increment above 0.
std::optional<std::string> checkLoadEntry(LoadEntryField field, std::string_view text);

// The first line of a fresh load list.
inline constexpr const char* kInitialLoadList = "1,   100.000,    10.000";

struct AddedLoad {
    std::string loadList;      // the list with the new line
    std::string distanceText;  // the new text of the distance box
    int lastLoadNumber = 0;    // raised by one
};
// "增加": the next load line at the distance box's value plus the increment. nullopt means
// the message "数据格式错误!" and no change (a box that is no number, a load number of
// 10000 or more, or a force whose text leaves no room before the distance).
std::optional<AddedLoad> addLoadLine(std::string_view loadList, int lastLoadNumber,
                                     std::string_view forceText, std::string_view distanceText,
                                     std::string_view incrementText);

}  // namespace molva::fenwarik
