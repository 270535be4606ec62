#include "borlund/windows/wizard_session.h"

#include <system_error>

#include "platform/text/text_file.h"

namespace molva::borlund {

namespace fs = std::filesystem;

WizardSession::WizardSession(fs::path target) : target_(std::move(target)) {
    working_ = target_;
    working_ += ".borlund-new";
}

WizardSession::~WizardSession() { discard(); }

void WizardSession::begin(const GeneralData& general, int pileTypeCount) {
    data_ = PileDataFile{};
    data_.general = general;
    pileTypeCount_ = pileTypeCount;
    text::TextWriter out(working_);
    for (const std::string& line : generalDataLines(general, pileTypeCount)) out.writeLine(line);
    out.close();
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

void WizardSession::finish() {
    try {
        writePileDataFile(working_, data_);
        fs::rename(working_, target_);
    } catch (...) {
        discard();
        throw;
    }
    finished_ = true;
}

void WizardSession::discard() noexcept {
    if (finished_) return;
    std::error_code ec;
    fs::remove(working_, ec);
}

}  // namespace molva::borlund
