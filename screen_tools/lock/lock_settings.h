#pragma once
// The screen lock's one setting: the default unlock password that both password boxes start
// with. It is kept in an INI file in the user's configuration folder as a salted hash,
//
//   [unlock]
//   defaultPasswordHash=$argon2id$v=19$m=65536,t=2,p=1$...
//
// written whole (a new file renamed over the old one) with mode 0600. Where none is stored, or
// the file cannot be read, the default is "7095". A clear-text "defaultPassword" key, as older
// versions read it, is hashed on the first start and removed from the file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace molva::screen_lock {

inline constexpr std::string_view kShippedUnlockPassword = "7095";
inline constexpr std::string_view kClearTextKey = "defaultPassword";
inline constexpr std::string_view kHashKey = "defaultPasswordHash";

// <user configuration folder>/Molva/Gardemolle.ini: $XDG_CONFIG_HOME, else $HOME/.config.
std::filesystem::path defaultSettingsFile();

// The value of `key` in the "[unlock]" section of INI text, the last one where the key is
// repeated; nullopt without it. Blanks around the value are dropped, and one pair of double
// quotes around it is taken off (to keep blanks); every other character is the value's own (a
// password changed on its way in would lock the user out). Lines starting with ";" or "#" are
// comments.
std::optional<std::string> parseUnlockSetting(std::string_view ini, std::string_view key);

// The INI text with every default password key of the "[unlock]" section (clear text or hash)
// replaced by one "defaultPasswordHash=" line: in the place of the first such key, else right
// below the section's heading, else in a new section at the end. Every other line is kept byte
// for byte; a new line ends as the file's lines do.
std::string withDefaultPasswordHash(std::string_view ini, std::string_view hash);

// Stores the hash in the settings file, keeping the rest of the file, and creates the folder
// (mode 0700) when missing. Throws std::runtime_error, leaving the old file as it was, when the
// file cannot be read or written.
void storeDefaultPasswordHash(const std::filesystem::path& settingsFile, std::string_view hash);

struct DefaultPassword {
    // What the boxes' default unlocks with; empty when the stored default cannot be read: the
    // lock then fails closed and locks only with a password typed into both boxes.
    std::string hash;
    std::string problem;  // why the stored setting was not used or not migrated; empty when fine
};

// The default unlock password of this start: the stored hash, or a clear-text key hashed and
// migrated, or the shipped "7095" when there is no settings file or no key in it. A settings
// file that exists but cannot be read, or whose stored value is no password hash, gives no
// default at all (never the shipped one: a user who set their own would be locked out with it
// and anyone let in with "7095"), and the problem says why.
DefaultPassword loadDefaultPassword(const std::filesystem::path& settingsFile);

}  // namespace molva::screen_lock
