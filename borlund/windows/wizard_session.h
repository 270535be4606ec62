#pragma once
// One run of the input wizard: the pile data file it is writing, filled window by window and
// given its name only when it is complete. Until then the new file stands beside the named
// one under a working name, so that a wizard abandoned half-way ("退出", a window closed)
// leaves no truncated data file behind and an earlier file of that name as it was. No Qt.
#include <filesystem>

#include "borlund/pile_calculation/pile_data_file.h"

namespace molva::borlund {

class WizardSession {
public:
    // `target`: the data file the wizard creates (the name as typed, ".txt" appended).
    explicit WizardSession(std::filesystem::path target);
    ~WizardSession();
    WizardSession(const WizardSession&) = delete;
    WizardSession& operator=(const WizardSession&) = delete;

    // Creates the working file and writes the general data block into it, so that a name that
    // cannot be created or written is known while the general data window is still open.
    // Throws molva::text::TextError.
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

    // Writes the whole file through the pile data file writer and gives it its name, replacing
    // a file of that name. Throws (molva::text::TextError, std::filesystem::filesystem_error);
    // on failure the working file is gone and the named file is as it was.
    void finish();
    // Removes the working file; the named file is not touched.
    void discard() noexcept;

    const PileDataFile& data() const { return data_; }
    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& workingFile() const { return working_; }

private:
    std::filesystem::path target_, working_;
    PileDataFile data_;
    int pileTypeCount_ = 0;
    int massPointCount_ = 0;
    bool seismicHead_ = false;
    bool finished_ = false;
};

}  // namespace molva::borlund
