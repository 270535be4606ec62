#pragma once
// The trapezoid list file: the list text exactly as it stands, followed by CR LF, in code page
// 936. No Qt.
#include <filesystem>
#include <string>
#include <string_view>

namespace molva::mordavex::section {

// Saves the list and CR LF as a file a user keeps (text::saveFileCp936): a failure leaves an
// existing file as it was. Throws text::SaveError or text::EncodingError.
void writeTrapezoidListFile(const std::filesystem::path& path, std::string_view list);

// The list a file gives back: its lines (ended by CR LF, CR or LF; the last one may lack its
// end) joined by CR LF, empty lines at the start of the file dropped. Throws text::FileError or
// text::EncodingError.
std::string readTrapezoidListFile(const std::filesystem::path& path);

// The same on text already read.
std::string listFromFileText(std::string_view text);

}  // namespace molva::mordavex::section
