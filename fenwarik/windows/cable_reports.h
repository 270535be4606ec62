#pragma once
// The two reports of fenwarik, made of the texts the windows' boxes hold when 保存 is pressed:
// nothing is recalculated except the ratio line of the cable report. No Qt here.
//
// Texts are UTF-8 with a CR LF after every line; the windows save them as CP936.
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

}  // namespace molva::fenwarik
