#pragma once
// The four distribution windows of the main window's menu "分布图", one instance each: opening
// a window that is open brings it to the front as it is; one that has been closed opens afresh
// and reads the results of the last run again.
//
// The menu items call, in this order:
//   "位移分布图" showDisplacementDistribution()   (totalmovement)
//   "内力分布图" showForceDistribution()          (totalforc)
//   "应力分布图" showStressDistribution()         (totalstres)
//   "反力分布图" showSupportDistribution()        (totalsup)
// Each shows its window modeless. When the results cannot be read the window says so in a
// message box and does not appear; the function then returns nullptr. So it does while a run
// writes the results.
#include "mordavex/distribution_diagrams/totalforc.h"
#include "mordavex/distribution_diagrams/totalmovement.h"
#include "mordavex/distribution_diagrams/totalstres.h"
#include "mordavex/distribution_diagrams/totalsup.h"
#include "common/codes/result_set.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"

namespace molva::mordavex::distribution {

class DistributionWindows {
public:
    totalmovement* showDisplacements() { return showUnlessWritten(displacements_); }
    totalforc* showForces() { return showUnlessWritten(forces_); }
    totalstres* showStresses() { return showUnlessWritten(stresses_); }
    totalsup* showSupports() { return showUnlessWritten(supports_); }

    // The open window, or nullptr.
    totalmovement* displacements() const { return open(displacements_); }
    totalforc* forces() const { return open(forces_); }
    totalstres* stresses() const { return open(stresses_); }
    totalsup* supports() const { return open(supports_); }

private:
    // A window that would read the results while a run writes them does not open (a message
    // says why); an open one comes to the front as it is.
    template <class F>
    static F* showUnlessWritten(ui::FormSlot<F>& slot) {
        if (!slot.loaded() && ui::calculationUnderWay(ui::programFolder(), codes::kRunResultSet)) return nullptr;
        return slot.show();
    }
    template <class F>
    static F* open(const ui::FormSlot<F>& slot) {
        return slot.loaded() ? slot.get() : nullptr;
    }
    ui::FormSlot<totalmovement> displacements_;
    ui::FormSlot<totalforc> forces_;
    ui::FormSlot<totalstres> stresses_;
    ui::FormSlot<totalsup> supports_;
};

// The program's windows, made on first use and kept while the program runs.
DistributionWindows& distributionWindows();

totalmovement* showDisplacementDistribution();
totalforc* showForceDistribution();
totalstres* showStressDistribution();
totalsup* showSupportDistribution();

}  // namespace molva::mordavex::distribution
