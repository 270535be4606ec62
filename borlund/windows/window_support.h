#pragma once
// What the windows of the pile data file and group calculation share: their link to the main
// window, centring over it, the relaunch on cancel and the data file test.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"

namespace molva::borlund {

// The main window as the other windows see it: its frame, over which they centre themselves,
// and the two buttons the calculation presses.
struct MainWindowLink {
    const ui::Form* form = nullptr;
    ui::CommandButton* refresh = nullptr;  // "屏幕刷新"
    ui::CommandButton* draw = nullptr;     // "绘制图形"
};

// The message of every failed check of the wizard windows.
inline constexpr std::string_view kWizardRefusal = "数据格式错误或出现非预期的负数。";
inline constexpr std::string_view kNoDataFile = "未找到数据文件！";

// Runs one step of a handler that goes on past a failing step.
template <class Fn>
void passOver(const Fn& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Left and top so that the window's centre lies over the main window's centre.
void centreOverMain(ui::Form& window, const MainWindowLink& main);

// "退出" of a wizard, review or intermediate result window: a fresh copy of the program starts
// and this one ends (the end actions close what is open).
[[noreturn]] void relaunchOnCancel();

// A file chosen by folder and name: the folder and the name joined by one separator.
std::filesystem::path joinFolderAndName(const std::string& folder, const std::string& name);

// A data file the windows take: an existing regular file whose name is neither empty, nor hidden
// (starting with "."), nor holding the wildcards "*" or "?".
bool isUsableDataFile(const std::filesystem::path& path);
// The name rule of the above alone, plus no '"' (which starts a quoted item when the name is read
// back from the file's first line): a file named otherwise could not be taken by the calculation.
bool isUsableDataFileName(const std::filesystem::path& path);

// A file of the program folder named without regard to letter case ("presultd.txt" finds
// "Presultd.txt"); empty when there is none.
std::filesystem::path findInProgramFolder(std::string_view name);

// Sets an 11-point (or other) font, passing over a font the platform refuses.
void setFontPoints(ui::Control& control, double points);

}  // namespace molva::borlund
