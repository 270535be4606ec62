#pragma once
// Structure models built in code for the benchmarks and the tests that need a model larger than
// the shipped sample.
#include "mordavex/structure_file/structure_file.h"

namespace molva::models {

// A plane frame of 47 columns and 20 levels (940 nodes), built level by level over 20 stages,
// then loaded by floor and wind loads over 10 more: 30 stages.
mordavex::StructureModel stagedFrame();

}  // namespace molva::models
