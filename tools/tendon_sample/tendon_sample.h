#pragma once
// The sample tendon data file that ships beside quenit ("功能测试quen.doc"): the web tendons of a
// three-span continuous girder of 30 + 40 + 30 m, as the main window holds them after the file
// is opened. Written through the tendon file writer, so the sample is byte for byte what quenit
// itself saves.
#include <string_view>

#include "quenit/tendon_table/file/tendon_file.h"

namespace molva::tools {

inline constexpr std::string_view kTendonSampleName = "功能测试quen.doc";

// How a tendon of the sample is meant to be stressed (the mode is chosen in the calculation
// window, not kept in the file).
enum class Stressing { BothEnds, IEnd, JEnd };

struct SampleTendon {
    int count;  // like tendons the row stands for
    Stressing stressing;
};

// Tendons 1 to 6 of the sample, in row order; row 7 has the count 0 and ends the set.
inline constexpr SampleTendon kSampleTendons[] = {
    {2, Stressing::BothEnds}, {2, Stressing::BothEnds}, {2, Stressing::IEnd},
    {2, Stressing::JEnd},     {4, Stressing::BothEnds}, {4, Stressing::BothEnds},
};

quenit::TendonTableTexts tendonSampleTexts();

}  // namespace molva::tools
