#pragma once
// The two reports of fenwarik, made of the texts the windows' boxes hold when 保存 is pressed:
// nothing is recalculated except the ratio line of the cable report. No Qt here.
//
// Texts are UTF-8 with a CR LF after every line; saveReportFile writes them as CP936.
#include <filesystem>
#include <string>
#include <string_view>

namespace molva::fenwarik {

// Label, blanks up to character position n (every character counts one) and the value.
std::string valueLine(std::string_view label, int n, std::string_view value);

// The main window's boxes.
struct CableReportBoxes {
    std::string l1, h1, H, q, E, A;  // Text1, Text2, Text3, Text4, Text8, Text9
    std::string length;              // Text5, method 1
    std::string elongation;          // Text10
    std::string unstressed;          // Text11
    std::string chord;               // Text7
    std::string parabolicLength;     // Text6, method 2
    std::string resultBox;           // Text24, lines parted by CR LF
    bool method3 = false;            // Check1 ticked
};
std::string cableReportText(const CableReportBoxes& boxes);

// The point-load window's boxes.
struct PointLoadReportBoxes {
    std::string l1, h1, H, q, E, A;  // Text1 .. Text6
    std::string loadList;            // Text7
    std::string length;              // Text10
    std::string elongation;          // Text11
    std::string unstressed;          // Text12
    std::string resultList;          // Text16
};
std::string pointLoadReportText(const PointLoadReportBoxes& boxes);

// Writes the whole text as CP936 under exactly this name, or nothing: the text goes to a
// scratch file beside the target first and replaces the target only once it is complete, so a
// failure (a character CP936 cannot hold, a folder that cannot be written, a full disk) leaves
// an existing file as it was. A replaced file keeps its permissions, and a name that is a link
// writes the file the link names. Throws text::FileError or text::EncodingError.
void saveReportFile(const std::filesystem::path& path, std::string_view utf8);

}  // namespace molva::fenwarik
