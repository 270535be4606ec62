#pragma once
// Structure models built in code for the benchmarks and the tests that need a model larger than
// the shipped sample.
#include "mordavex/structure_file/structure_file.h"

namespace molva::models {

// A plane frame of 47 columns and 20 levels (940 nodes), built level by level over the first
// stages (19 at most), then loaded by floor and wind loads over the rest: 30 stages unless told.
mordavex::StructureModel stagedFrame(int stages = 30);

}  // namespace molva::models
