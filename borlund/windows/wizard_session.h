#pragma once
// One run of the input wizard: the pile data file it is making, filled window by window and
// saved only when it is complete, as a file a user keeps (text::ReplacingFile), so that a
// wizard abandoned half-way ("退出", a window closed) leaves no truncated data file behind and an
// earlier file of that name as it was. No Qt.
#include <filesystem>

#include "borlund/pile_calculation/pile_data_file.h"

namespace molva::borlund {

class WizardSession {
public:
    // `target`: the data file the wizard creates (the name as typed, ".txt" appended).
    explicit WizardSession(std::filesystem::path target);

    // Takes the general data. A name whose folder takes no new file, or a read-only file, is
    // known here, while the general data window is still open (molva::text::SaveError).
    void begin(const GeneralData& general, int pileTypeCount);
    void addPileType(const PileType& pile);
    void setSeismicHead(const SeismicData& head, int massPointCount);
    void addMassPoint(const MassPoint& point);

    int pileTypeCount() const { return pileTypeCount_; }
    int pileTypesWritten() const { return static_cast<int>(data_.pileTypes.size()); }
    bool seismicHeadWritten() const { return seismicHead_; }
    int massPointCount() const { return massPointCount_; }
    int massPointsWritten() const { return static_cast<int>(data_.seismic.massPoints.size()); }
    // Every row the counts call for is there.
    bool complete() const;

    // Saves the whole file through the pile data file writer, replacing a file of that name.
    // Throws molva::text::TextError; on failure the named file is as it was.
    void finish();

    const PileDataFile& data() const { return data_; }
    const std::filesystem::path& target() const { return target_; }

private:
    std::filesystem::path target_;
    PileDataFile data_;
    int pileTypeCount_ = 0;
    int massPointCount_ = 0;
    bool seismicHead_ = false;
};

}  // namespace molva::borlund
