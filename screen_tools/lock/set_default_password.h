#pragma once
// `Gardemolle --set-default-password`: reads a new default unlock password twice and stores
// its hash in the settings file. From a terminal the typed characters are not shown (the
// terminal's echo is off while reading and restored after, also when the program is
// interrupted); other input (a script's pipe) is read line by line. No window here.
#include <filesystem>
#include <ostream>

namespace molva::screen_lock {

inline constexpr std::size_t kMaxPasswordBytes = 4096;

// Reads from `input` (a file descriptor); prompts and the outcome go to `messages`. An empty
// password is refused. Returns the program's exit status: 0 when the hash is stored, 1 when
// nothing was changed.
int setDefaultPassword(int input, std::ostream& messages, const std::filesystem::path& settingsFile);

}  // namespace molva::screen_lock
