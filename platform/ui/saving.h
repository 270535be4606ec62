#pragma once
// The one rule for a file a user keeps, as a window sees it: the save runs (through
// molva::text::ReplacingFile, so that a file is replaced whole or not at all), and a failure is
// told in one message titled "提示" that names the file and the reason. Nothing else is shown.
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/desktop.h"

namespace molva::ui {

// Where a window has its own words for a failure (a wizard's refusal), they lead the message, with
// that window's icon, and the file and the reason follow on the next line.
struct SaveFailureWords {
    std::string_view lead;
    Icon icon = Icon::Exclamation;
};

std::string saveFailedText(const std::filesystem::path& file, std::string_view reason);
void tellSaveFailed(const std::filesystem::path& file, const std::exception& error, SaveFailureWords words = {});
// Runs `save`, which writes `file`; a failure is told and gives false.
bool saveOrTell(const std::filesystem::path& file, const std::function<void()>& save, SaveFailureWords words = {});

// A window that reads result files asks this first: while a calculation writes the result set
// `set` in the folder (platform/text/result_folder_lock.h) it says so in a "提示" message and
// gives true, and the window draws nothing of the half-written files.
inline constexpr std::string_view kCalculationUnderWayText = "运算正在进行，结果文件尚未写完，请在运算结束后再打开。";
bool calculationUnderWay(const std::filesystem::path& folder, std::string_view set);

}  // namespace molva::ui
