/*
 * Reads a desktop entry file and builds from it the argument list that opens a document.
 * parseDesktopEntry picks out the keys needed, splitExec cuts the Exec value into arguments, and
 * commandForFile then fills in the field codes. Splitting comes before filling in, so a file name
 * with spaces or quotes stays inside one argument.
 */
#include "platform/ui/desktop_entry.h"

namespace molva::ui {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The escapes of a string value: \s \n \t \r \\; any other backslash stays as written.
std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has no partner and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += value[i]; out += value[i + 1]; break;
        }
        // Steps over the pair's second character: two backslashes followed by s give one backslash
        // and s, not a backslash and a space.
        ++i;
    }
    return out;
}

}  // namespace

// Lines before the first group header are ignored, and the first occurrence of a key wins. Without
// the group or an Exec key there is no result.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    bool inEntry = false, seenEntry = false, hasExec = false, hasTry = false, hasTerminal = false, hasHidden = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without a line feed takes all the remaining text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Only the first group of that name counts.
            inEntry = !seenEntry && line == "[Desktop Entry]";
            seenEntry = seenEntry || inEntry;
            continue;
        }
        if (!inEntry) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        // Trimmed before the escapes are replaced, so a space written as \s at either end
        // survives.
        const std::string value = unescaped(trimmed(line.substr(eq + 1)));
        auto take = [&](bool& seen, auto&& set) {
            if (!seen) set();
            seen = true;
        };
        if (key == "Exec") take(hasExec, [&] { entry.exec = value; });
        else if (key == "TryExec") take(hasTry, [&] { entry.tryExec = value; });
        else if (key == "Terminal") take(hasTerminal, [&] { entry.terminal = value == "true"; });
        else if (key == "Hidden") take(hasHidden, [&] { entry.hidden = value == "true"; });
    }
    if (!seenEntry || !hasExec) return std::nullopt;
    return entry;
}

// Quotes may start or end within an argument: a "b c"d gives a and b cd. A quote left open gives
// no result; empty text gives an empty list.
std::optional<std::vector<std::string>> splitExec(std::string_view exec) {
    std::vector<std::string> args;
    std::string current;
    // Tells an empty quoted argument, which is kept, from a mere run of blanks, which adds
    // nothing.
    bool inArg = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ' || c == '\t') {
            if (inArg) args.push_back(std::move(current));
            // Brings the string back to a known empty state after the move.
            current.clear();
            inArg = false;
        } else if (c == '"') {
            inArg = true;
            for (++i;; ++i) {
                if (i >= exec.size()) return std::nullopt;
                if (exec[i] == '"') break;
                // Inside quotes a backslash makes the next character literal. The entry's own
                // escapes were replaced earlier, so four backslashes in the file are two here and
                // end as one.
                if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
                current += exec[i];
            }
        } else {
            inArg = true;
            current += c;
        }
    }
    if (inArg) args.push_back(std::move(current));
    return args;
}

// For the file /tmp/a b.txt, the line viewer --in=%f %i becomes viewer and --in=/tmp/a b.txt: the
// code is filled in within its argument, and %i is dropped.
std::optional<std::vector<std::string>> commandForFile(const DesktopEntry& entry, const std::string& file,
                                                       const std::string& fileUrl, const std::string& entryFile) {
    const auto split = splitExec(entry.exec);
    // The program is named as written; a field code there names none.
    if (!split || split->empty() || split->front().empty() || split->front().front() == '%') return std::nullopt;
    std::vector<std::string> args;
    bool fileGiven = false;
    for (const std::string& arg : *split) {
        // A field code that is the whole argument and stands for nothing drops the argument.
        if (arg == "%i" || arg == "%c" || arg == "%d" || arg == "%D" || arg == "%n" || arg == "%N" || arg == "%v" ||
            arg == "%m")
            continue;
        std::string out;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] != '%' || i + 1 == arg.size()) {
                out += arg[i];
                continue;
            }
            // Moving past the code here keeps %%f from being expanded: it yields the literal text
            // %f.
            switch (arg[++i]) {
            case 'f':
            case 'F': out += file; fileGiven = true; break;
            case 'u':
            case 'U': out += fileUrl; fileGiven = true; break;
            case 'k': out += entryFile; break;
            case '%': out += '%'; break;
            default: break;  // codes without a value here, and unknown ones, are removed
            }
        }
        args.push_back(std::move(out));
    }
    // An Exec line without a file or URL code still gets the document, as its last argument.
    if (!fileGiven) args.push_back(file);
    return args;
}

}  // namespace molva::ui
