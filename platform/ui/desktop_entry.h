#pragma once
// The desktop's applications as Linux desktops describe them: a desktop entry file
// ("gedit.desktop") names the program and how it takes a file. Reading one and making the argument
// list that opens a file with it needs no window system, so it is kept apart from QtDesktop.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molva::ui {

struct DesktopEntry {
    std::string exec;     // the Exec key, its string escapes resolved
    std::string tryExec;  // a program that must be there for the entry to count
    bool terminal = false;
    bool hidden = false;  // Hidden=true: the entry is deleted
};

// The keys of the "[Desktop Entry]" group; nullopt when the text has no such group or no Exec key.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text);

// The Exec line split into its arguments by the desktop entry quoting rules (blanks separate,
// double quotes group, a backslash in quotes escapes the next character); nullopt when the line is
// malformed (an unclosed quote).
std::optional<std::vector<std::string>> splitExec(std::string_view exec);

// The argument list that opens `file` with the entry: field codes %f %F %u %U take the file (as a
// path, or a file URL for %u %U), %k the entry's own file, %% a percent sign; %i, %c and the
// deprecated codes are left out; a file code missing from the line puts the file last. The program (first argument) is as written;
// the caller finds it on the search path. nullopt when the Exec line is malformed or empty.
std::optional<std::vector<std::string>> commandForFile(const DesktopEntry& entry, const std::string& file,
                                                       const std::string& fileUrl, const std::string& entryFile);

}  // namespace molva::ui
