#pragma once
// The screen lock's one setting: the default unlock password that both password boxes start
// with. It is kept in an INI file in the user's configuration folder as a salted hash behind a
// check of its own,
//
//   [unlock]
//   defaultPasswordHash=crc32:1a2b3c4d:$argon2id$v=19$m=65536,t=2,p=1$...
//
// written whole (a new file renamed over the old one) with mode 0600, every change under a lock
// of the file (".Gardemolle.ini.lock" beside it). Only where no file stands is the default
// "7095"; a file that yields no well-formed hash gives no default at all. A hash without the
// check, as older versions wrote it, is taken as it is and gains the check on the next save; a
// clear-text "defaultPassword" key, as still older versions read it, is hashed on the first
// start and removed from the file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace molva::screen_lock {

inline constexpr std::string_view kShippedUnlockPassword = "7095";
inline constexpr std::string_view kClearTextKey = "defaultPassword";
inline constexpr std::string_view kHashKey = "defaultPasswordHash";
// What stands before the check's eight hexadecimal digits in a stored value.
inline constexpr std::string_view kCheckTag = "crc32:";

// <user configuration folder>/Molva/Gardemolle.ini: $XDG_CONFIG_HOME, else $HOME/.config.
std::filesystem::path defaultSettingsFile();

// The value of `key` in the "[unlock]" section of INI text, the last one where the key is
// repeated; nullopt without it. Blanks around the value are dropped, and one pair of double
// quotes around it is taken off (to keep blanks); every other character is the value's own (a
// password changed on its way in would lock the user out). Lines starting with ";" or "#" are
// comments.
std::optional<std::string> parseUnlockSetting(std::string_view ini, std::string_view key);

// The INI text with every default password key of the "[unlock]" section (clear text or hash)
// replaced by one "defaultPasswordHash=<value>" line (the value as stored, checkedHashValue): in the place of the first such key, else right
// below the section's heading, else in a new section at the end. Every other line is kept byte
// for byte; a new line ends as the file's lines do.
std::string withDefaultPasswordHash(std::string_view ini, std::string_view value);

// The value stored for a hash: the tag, the CRC-32 of the hash in eight lower-case hexadecimal
// digits, a colon and the hash.
std::string checkedHashValue(std::string_view hash);
// The hash a stored value holds: a checked value whose check matches, or a bare hash of an
// older version; nullopt for anything else (a bit changed, a value cut short).
std::optional<std::string> hashFromValue(std::string_view value);

// Stores the hash (with its check) in the settings file, keeping the rest of the file, and
// creates the folder (mode 0700) when missing; the file is read and replaced under its lock, so
// a change made meanwhile by another start is never lost. Throws std::runtime_error, leaving the
// old file as it was, when the file cannot be read or written.
void storeDefaultPasswordHash(const std::filesystem::path& settingsFile, std::string_view hash);

struct DefaultPassword {
    // What the boxes' default unlocks with; empty when the stored default cannot be read: the
    // lock then fails closed and locks only with a password typed into both boxes.
    std::string hash;
    std::string problem;  // why the stored setting was not used or not migrated; empty when fine
    bool factory = false;  // no setting exists: the default is the shipped "7095"
};

// The default unlock password of this start: the stored hash, or a clear-text key hashed and
// migrated, or the shipped "7095" when no settings file exists (the file missing, and perhaps
// its folder and the configuration folder, in a folder that is there). Anything else at that
// place that yields no well-formed hash gives no default at all: a file without the key,
// damaged, empty or cut short, a folder, a link that leads nowhere, a folder that cannot be
// reached (never the shipped default: a user who set their own would be locked out with it and
// anyone let in with "7095"), and the problem says why.
DefaultPassword loadDefaultPassword(const std::filesystem::path& settingsFile);

}  // namespace molva::screen_lock
