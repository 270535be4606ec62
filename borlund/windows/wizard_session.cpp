#include "borlund/windows/wizard_session.h"

#include "platform/text/save_file.h"

namespace molva::borlund {

namespace fs = std::filesystem;

WizardSession::WizardSession(fs::path target) : target_(std::move(target)) {}

void WizardSession::begin(const GeneralData& general, int pileTypeCount) {
    (void)generalDataLines(general, pileTypeCount);  // a value that cannot be written fails now
    // The temporary file goes again at once: only whether the name can be saved is asked.
    text::ReplacingFile probe(target_);
    data_ = PileDataFile{};
    data_.general = general;
    pileTypeCount_ = pileTypeCount;
}

void WizardSession::addPileType(const PileType& pile) { data_.pileTypes.push_back(pile); }

void WizardSession::setSeismicHead(const SeismicData& head, int massPointCount) {
    data_.seismic = head;
    data_.seismic.massPoints.clear();
    massPointCount_ = massPointCount;
    seismicHead_ = true;
}

void WizardSession::addMassPoint(const MassPoint& point) { data_.seismic.massPoints.push_back(point); }

bool WizardSession::complete() const {
    if (pileTypesWritten() != pileTypeCount_) return false;
    if (!data_.general.seismic()) return true;
    return seismicHead_ && massPointsWritten() == massPointCount_;
}

void WizardSession::finish() { writePileDataFile(target_, data_); }

}  // namespace molva::borlund
