/*
 * Resets the model for a new run and sizes its tables with one extra row, so numbers counted from
 * 1 index them directly.
 */
#include "mordavex/solver/analysis_model.h"

namespace molva::mordavex {

void AnalysisModel::clear() {
    const int corrections = correctionCount;
    *this = AnalysisModel{};
    correctionCount = corrections;
}

// clear() runs first and zeroes the counts, so a caller must set them after this call.
void AnalysisModel::allocate(int nodes, int elements, int supports, int materialRows, int sectionRows) {
    clear();
    const auto n = static_cast<std::size_t>(nodes) + 1;
    const auto e = static_cast<std::size_t>(elements) + 1;
    const auto s = static_cast<std::size_t>(supports) + 1;
    nodeCoordinates.assign(n, {});
    releaseDisplacements.assign(n, {});
    activeNodes.assign(n, 0);
    // Three equations per node, numbered from 1: 4 nodes give 15 entries, of which 1 to 12 are
    // used.
    diagonalAddresses.assign(3 * n, 0);
    elementDefinitions.assign(e, {});
    elementStages.assign(e, {});
    elementKeys.assign(e, 0);
    elementCodes.assign(e, 0);
    elementSectionKeys.assign(e, 0);
    // Each type is opened by an element, so the element count bounds the type tables.
    typeKeys.assign(e, 0);
    geometry.assign(e, {});
    typeStiffness.assign(e, {});
    typeTerms.assign(e, {});
    elementEnds.assign(e, {});
    typeOrigins.assign(e, {});
    supportCodes.assign(s, 0);
    supportStages.assign(s, {});
    supportReactions.assign(s, 0);
    supportPlaces.assign(s, {});
    materials.assign(static_cast<std::size_t>(materialRows) + 1, {});
    sections.assign(static_cast<std::size_t>(sectionRows) + 1, {});
}

}  // namespace molva::mordavex
