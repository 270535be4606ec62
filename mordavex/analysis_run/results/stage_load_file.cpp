/*
 * Composes single record lines of the stage load file and puts each to the sink whole; count lines
 * and record order are left to the caller.
 */
#include "mordavex/analysis_run/results/stage_load_file.h"

#include "mordavex/analysis_run/results/composer.h"

namespace molva::mordavex::results {

using namespace detail;

void writeSelfWeightRecord(LineSink& out, int element, int nodeI, int nodeJ, double weightPerLength) {
    out.put(row().bare(element).zone().bare(nodeI).zone().bare(nodeJ).zone().mask(weightPerLength, kSelfWeight).view());
}

void writeLoadRecord(LineSink& out, std::span<const double> fields) {
    RowText& r = row();
    bool first = true;
    for (double v : fields) {
        // Zone steps go between fields only, so none trails the last.
        if (!first) r.zone();
        first = false;
        r.bare(v);
    }
    out.put(r.view());
}

}  // namespace molva::mordavex::results
