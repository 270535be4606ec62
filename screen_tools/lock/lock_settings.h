#pragma once
// The screen lock's one setting: the default unlock password, put into both password boxes
// when the window opens. It is read from an INI file in the user's configuration folder
// (key "unlock/defaultPassword"), and is "7095" where none is stored or the file cannot be
// read. The value is never logged or shown.
#include <filesystem>
#include <string>
#include <string_view>

namespace molva::screen_lock {

inline constexpr std::string_view kShippedUnlockPassword = "7095";

// <user configuration folder>/Molva/Gardemolle.ini
std::filesystem::path defaultSettingsFile();

std::string readDefaultUnlockPassword(const std::filesystem::path& settingsFile);

}  // namespace molva::screen_lock
