#include "mordavex/distribution_diagrams/distribution_windows.h"

namespace molva::mordavex::distribution {

DistributionWindows& distributionWindows() {
    // Top-level windows of the program's lifetime; they go when the program ends.
    static DistributionWindows* instance = new DistributionWindows;
    return *instance;
}

totalmovement* showDisplacementDistribution() { return distributionWindows().showDisplacements(); }
totalforc* showForceDistribution() { return distributionWindows().showForces(); }
totalstres* showStressDistribution() { return distributionWindows().showStresses(); }
totalsup* showSupportDistribution() { return distributionWindows().showSupports(); }

}  // namespace molva::mordavex::distribution
