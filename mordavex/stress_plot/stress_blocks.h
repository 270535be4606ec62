#pragma once
// Reading the stress result file TResults.txt and the stage load file TResultf.txt as the stress
// plot steps through them: the result structure header at a restart, then one block of each
// file per press. The readers fill the window state and report each row as it is read, so the
// window draws while reading and keeps what was drawn when a later row fails. UI-free.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "mordavex/stress_plot/stress_plot_model.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::stress {

// The two result files the window keeps open between presses. Opening reads the whole file
// (the window reads on where it stopped; a later run replacing the files does not disturb it).
class ResultFiles {
public:
    // Opens both from the folder: text::FileError or text::EncodingError when one cannot be read.
    void open(const std::filesystem::path& folder);
    void close();
    void closeLoadFile();
    bool stressOpen() const { return stress_.has_value(); }
    bool loadOpen() const { return loads_.has_value(); }
    // std::runtime_error when the file is not open.
    text::ItemReader& stress();
    text::ItemReader& loads();

private:
    std::optional<text::ItemReader> stress_;
    std::optional<text::ItemReader> loads_;
};

// The result structure header of TResults.txt, from its first line to the last support row,
// into the header part of the state: project name, nodes (slots above the count keep what an
// earlier header left), structure extents, element keys, support codes. Throws text::ReadError
// on a missing or malformed item, std::out_of_range on a count beyond its table (1000 nodes,
// 5000 elements, 1000 supports) or a member end or support node beyond the node table, and
// text::RangeError on a support code whose parts leave 16 bits.
struct HeaderRead {
    std::string projectName;
};
HeaderRead readStructureHeader(text::ItemReader& in, StressPlotState& state);

// What a press reports while it reads a stage block (or the envelope block) of TResults.txt.
class StageBlockEvents {
public:
    virtual ~StageBlockEvents() = default;
    virtual void elementCountRead(std::int16_t /*count*/) {}
    virtual void elementNumberRead(int /*element*/) {}
    // The element's code is stored; its end nodes are known and marked.
    virtual void elementListed(int /*element*/, MemberEnds /*ends*/) {}
    virtual void elementListDone() {}
    virtual void nodeCountKnown(int /*count*/) {}
    // A stress row read: the member of the matching element line, in its colour.
    virtual void memberColoured(int /*element*/, MemberEnds /*ends*/, std::uint32_t /*colour*/) {}
    virtual void extremesKnown(const StageExtremes& /*extremes*/) {}
    virtual void supportCountRead(std::int16_t /*count*/) {}
    virtual void supportRowRead(int /*row*/, const std::string& /*itemText*/, double /*node*/,
                                std::int16_t /*direction*/) {}
    virtual void supportRowsDone() {}
};

// Reads one block after its marker line: the element list, force rows, stress rows and support
// rows, into the stage tables of the state. The members are coloured by the thresholds given.
// Any failure throws (text::ReadError, std::out_of_range for an index beyond a table,
// std::runtime_error for a stress row without a matching element line); what was read and
// reported until then stays.
void readStageBlock(text::ItemReader& in, StressPlotState& state, float red, float yellow,
                    StageBlockEvents& events);

// What a press reports while it reads a block of the stage load file.
class StageLoadEvents {
public:
    virtual ~StageLoadEvents() = default;
    // Row r of the group has just been read into its table.
    virtual void recordRead(LoadGroup /*group*/, int /*row*/) {}
};

// Reads the next block of the stage load file into the stage load header and tables: false
// when its first item is "END" (no more stages). A group whose count is 0 keeps its rows.
// Until the first record of a group after self-weight has been read every failure throws; from
// then on a failing read or store is passed over (its target keeps its value) and reading goes
// on, as does a failing recordRead.
bool readStageLoads(text::ItemReader& in, StressPlotState& state, StageLoadEvents& events);

}  // namespace molva::mordavex::stress
