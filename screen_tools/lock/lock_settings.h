#pragma once
// The screen lock's one setting: the default unlock password, put into both password boxes
// when the window opens. It is read from an INI file in the user's configuration folder
// (section "[unlock]", key "defaultPassword"), and is "7095" where none is stored or the file
// cannot be read. The value is taken as written: the boxes are masked, so a password changed
// on its way in (a backslash or a semicolon eaten) would lock the user out. It is never logged
// or shown.
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace molva::screen_lock {

inline constexpr std::string_view kShippedUnlockPassword = "7095";

// <user configuration folder>/Molva/Gardemolle.ini: $XDG_CONFIG_HOME, else $HOME/.config.
std::filesystem::path defaultSettingsFile();

// The value of "defaultPassword" in the "[unlock]" section of INI text, the last one where the
// key is repeated; nullopt without it. Blanks around the value are dropped, and one pair of
// double quotes around it is taken off (to keep blanks); every other character is the
// password's own. Lines starting with ";" or "#" are comments.
std::optional<std::string> parseDefaultUnlockPassword(std::istream& ini);

std::string readDefaultUnlockPassword(const std::filesystem::path& settingsFile);

}  // namespace molva::screen_lock
