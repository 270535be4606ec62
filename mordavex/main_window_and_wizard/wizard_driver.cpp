/*
 * Runs the wizard's fixed sequence of step windows and writes the header and count lines that
 * frame their records in the data file. Driver::run handles the model part first, then each stage,
 * then the end line. Control passes to a window through StepHost::showStep; results come back as
 * hand-over files, as records counted by the session, or as session flags. Count files are deleted
 * once read, and default and index files after their group of windows. A window that leaves no
 * usable result stops the run with an exception, while an abandoned session ends it through a
 * return value.
 */
#include "mordavex/main_window_and_wizard/wizard_driver.h"

#include <exception>
#include <optional>
#include <system_error>
#include <vector>

#include "mordavex/main_window_and_wizard/hand_over_files.h"
#include "mordavex/main_window_and_wizard/wizard_input.h"
#include "mordavex/structure_file/structure_lines.h"
#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"

namespace molva::mordavex {

namespace fs = std::filesystem;

// The checks run in order and the first one that fails throws, so a result is returned only when
// all three inputs pass. The node count is limited to 2 through 32767, the largest signed 16-bit
// value.
FirstWindowInput checkFirstWindow(std::string_view fileName, std::string_view projectName,
                                  std::string_view nodeCount) {
    if (fileName.empty() || hasComma(fileName)) throw InputRefused("data file name");
    if (projectName.empty() || hasComma(projectName)) throw InputRefused("project name");
    FirstWindowInput input;
    input.fileName = fileName;
    input.projectName = projectName;
    input.nodeCount = wholeBox(nodeCount, 2, 32767);
    return input;
}

// Tries the typed name and both suffixed forms, because the suffix may not have been typed:
// "bridge" looks for bridge, bridge.txt and bridge.doc. A directory of that name does not count.
bool dataFileExists(std::string_view typedName) {
    const std::string name(typedName);
    for (const std::string& candidate : {name, name + ".txt", name + ".doc"}) {
        std::error_code ec;
        // The error_code overload reports problems without throwing; a path whose status cannot be
        // read is treated as not existing.
        const auto status = fs::status(fs::path(candidate), ec);
        if (!ec && fs::exists(status) && !fs::is_directory(status)) return true;
    }
    return false;
}

// Writes the lines that come before the node records, so it must run before runWizardSteps, whose
// first windows add those records. The transcript is touched only after all file lines are
// written, so a failed write leaves it as it was.
void startDataFile(WizardSession& session, const std::string& finalName,
                   const FirstWindowInput& input) {
    session.createDataFile(fs::path(finalName));
    session.writeLine(projectHeaderLine());
    session.writeLine(input.projectName);
    session.writeLine(nodeCountHeaderLine());
    session.writeLine(countLine(input.nodeCount));
    session.writeLine(nodeColumnTitleLine());

    auto& transcript = session.transcript();
    transcript.setTranscriptText(projectHeaderLine());
    transcript.appendTranscriptLine(input.projectName + "\r\n" + std::string(nodeCountHeaderLine()) +
                                    "\r\n" + std::to_string(input.nodeCount) + "\r\n" +
                                    std::string(kTranscriptNodeTitle));
}

namespace {

// Thrown by show() and caught in runWizardSteps. It does not derive from std::exception, so
// handlers for ordinary failures do not take it for one.
struct Abandoned {};

class Driver {
public:
    Driver(WizardSession& session, StepHost& host) : session_(session), host_(host) {}

    void run(int nodeCount) {
        // Must come first: the last window of the model part supplies the stage count file read
        // next.
        modelPart(nodeCount);
        // The stage counter is 16-bit like the table counters: a stage count the window took
        // (it allows 32-bit) but the counter cannot hold stops the driver.
        const int stages = readCount(handover::kStageCount, Width::Int16);
        for (int k = 1; k <= stages; ++k) stagePart(k);
        writeLine(endLine());
        transcript(endLine());
        // Reached only when every step has returned without throwing, so a file is finished only
        // after its end line is written.
        session_.finishDataFile();
        handover::removeAll();
    }

private:
    // The range a count must fit: Int16 for the model tables and the stages, Int32 for the load
    // counts of a stage.
    enum class Width { Int16, Int32 };

    void show(StepWindow window) {
        host_.showStep(window);
        // Abandonment is tested before failure, so leaving the wizard is not reported as an error.
        // Rethrowing the stored exception keeps its type, which the caller uses to tell a save
        // error from other stops.
        if (session_.abandoned()) throw Abandoned{};
        if (session_.failed()) std::rethrow_exception(session_.failure());
    }

    // A record window shown once per record; it must leave exactly one record behind.
    void showRecords(StepWindow window, long long count, int index) {
        // An index of 0 hands over the running record number, a positive one is handed over
        // unchanged. Three records with index 0 give 1, 2, 3; with index 2 they give 2, 2, 2. A
        // count of 0 shows no window.
        for (long long n = 1; n <= count; ++n) {
            text::writeHandOver(handover::pathOf(handover::kIndex),
                                {{double(index > 0 ? index : n)}});
            const long long before = session_.recordsWritten();
            show(window);
            // The count line is already in the file, so each showing must add exactly one record.
            // Continuing after none or two would leave the table out of step with its announced
            // count.
            if (session_.recordsWritten() != before + 1)
                throw WizardStopped(std::string(stepWindowName(window)) + " closed without its record");
        }
    }

    // The first item of a count file, deleted right after reading.
    int readCount(std::string_view file, Width width) {
        std::string item;
        try {
            auto items = handover::readItems(file);
            if (!items.empty()) item = items.front();
        } catch (const text::TextError&) {
            // Unreadable or empty: no count (below).
        }
        // Removed before the value is checked, so a refused count leaves no file behind. The load
        // count files are used again in each stage, where a leftover could be taken for a new
        // answer.
        handover::remove(file);
        const auto value = text::tryParseNumber(item);
        if (!value) throw WizardStopped(std::string(file) + " holds no count");
        try {
            // The range is checked after rounding, with halves going to the even neighbour: 2.5
            // becomes 2 and 3.5 becomes 4. For Int16, 32767.4 passes as 32767, while 32767.5
            // becomes 32768 and stops the run.
            const double rounded = text::roundHalfEven(*value);
            return width == Width::Int16 ? text::toInt16(rounded) : text::toInt32(rounded);
        } catch (const text::RangeError&) {
            throw WizardStopped(std::string(file) + ": count out of range");
        }
    }

    void writeLine(std::string_view line) { session_.writeLine(line); }
    void transcript(std::string_view line) { session_.transcript().appendTranscriptLine(line); }

    // A count line into the file and the count into the transcript.
    void countLines(long long count) {
        writeLine(countLine(count));
        transcript(std::to_string(count));
    }

    // Most tables follow one pattern: count window, count file, header lines, seeded defaults, one
    // window per record, cleanup. The header lines must precede showRecords, because the records
    // go into the same file. The node table starts directly with its records, as startDataFile has
    // already written its header.
    void modelPart(int nodeCount) {
        text::writeHandOver(handover::pathOf(handover::kNodeDefaults), {{0.0, 0.0, 0.0, 0.0}});
        showRecords(StepWindow::wenjianxy, nodeCount, 0);
        handover::remove(handover::kNodeDefaults);
        handover::remove(handover::kIndex);

        show(StepWindow::wenjianelement1);
        const int elements = readCount(handover::kElementCount, Width::Int16);
        writeLine(elementCountHeaderLine());
        writeLine(countLine(elements));
        writeLine(elementColumnTitleLine());
        transcript(elementCountHeaderLine());
        transcript(std::to_string(elements));
        transcript(elementColumnTitleLine());

        text::writeHandOver(handover::pathOf(handover::kElementDefaults),
                            {{1.0, 2.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
        showRecords(StepWindow::wenjianelement, elements, 0);
        handover::remove(handover::kElementDefaults);
        handover::remove(handover::kIndex);

        writeLine(elementStageColumnTitleLine());
        transcript(kTranscriptElementStageTitle);
        text::writeHandOver(handover::pathOf(handover::kElementStageDefaults), {{1.0, 1000.0}});
        // This table has no count of its own: it takes one record per element, so the element
        // count is used again.
        showRecords(StepWindow::wenjianinstall, elements, 0);
        handover::remove(handover::kElementStageDefaults);
        handover::remove(handover::kIndex);

        show(StepWindow::wenjiansupport2);
        const int supports = readCount(handover::kSupportCount, Width::Int16);
        writeLine(supportCountHeaderLine());
        writeLine(countLine(supports));
        writeLine(supportColumnTitleLine());
        transcript(supportCountHeaderLine());
        transcript(std::to_string(supports));
        transcript(supportColumnTitleLine());

        // Three lists of one item each, unlike the single list used for nodes and elements. The
        // last two items are the first entries of the direction and type lists.
        text::writeHandOver(handover::pathOf(handover::kSupportDefaults),
                            {{1.0}, {std::string(kSupportDirectionItems[0])},
                             {std::string(kSupportTypeItems[0])}});
        showRecords(StepWindow::wenjiansupport, supports, 0);
        handover::remove(handover::kSupportDefaults);
        handover::remove(handover::kIndex);

        writeLine(supportStageColumnTitleLine());
        transcript(supportStageColumnTitleLine());
        text::writeHandOver(handover::pathOf(handover::kSupportStageDefaults),
                            {{std::string("1"), std::string("1000")}});
        // As with the elements, the second support table reuses the count of the first and writes
        // no count line.
        showRecords(StepWindow::wenjiansupport1, supports, 0);
        handover::remove(handover::kSupportStageDefaults);
        handover::remove(handover::kIndex);

        show(StepWindow::wenjianlansuo1);
        // Only the cable count is recorded here; no column title or record windows follow in the
        // model part.
        const int cables = readCount(handover::kCableCount, Width::Int16);
        writeLine(cableCountHeaderLine());
        writeLine(countLine(cables));
        transcript(cableCountHeaderLine());
        transcript(std::to_string(cables));

        show(StepWindow::wenjianE1);
        const int materials = readCount(handover::kMaterialCount, Width::Int16);
        writeLine(materialCountHeaderLine());
        writeLine(countLine(materials));
        writeLine(materialColumnTitleLine());
        transcript(materialCountHeaderLine());
        transcript(std::to_string(materials));
        transcript(kTranscriptMaterialTitle);

        text::writeHandOver(handover::pathOf(handover::kMaterialDefaults), {{210.0, 78.5, 0.0000118}});
        showRecords(StepWindow::wenjianE, materials, 0);
        handover::remove(handover::kMaterialDefaults);
        handover::remove(handover::kIndex);

        show(StepWindow::wenjiansection1);
        const int sections = readCount(handover::kSectionCount, Width::Int16);
        writeLine(sectionCountHeaderLine());
        writeLine(countLine(sections));
        writeLine(sectionColumnTitleLine());
        transcript(sectionCountHeaderLine());
        transcript(std::to_string(sections));
        transcript(kTranscriptSectionTitle);

        // Written as text lines and not as numbers, so the values are handed over exactly as
        // spelled, "1.0" and "1" alike.
        handover::writeLines(handover::kSectionDefaults, {"1.0", "1.0", "100.0", "100.0", "1"});
        showRecords(StepWindow::wenjiansection, sections, 0);
        handover::remove(handover::kSectionDefaults);
        handover::remove(handover::kIndex);

        show(StepWindow::wenjianwendu);
        // This window returns no count file; the session's flag is the only sign that it did its
        // work.
        if (!session_.flagsWritten()) throw WizardStopped("correction flags not written");

        // Its count file is left in place for run(), which reads it as the number of stages.
        show(StepWindow::wenjiangongkuang);
    }

    void writeStageLabel(int k) { handover::writeLines(handover::kStageLabel, {stageLabel(k)}); }

    // A load group's record windows: the stage number, the seeded defaults, one showing each.
    void loadRecords(LoadKind kind, int k, long long count) {
        // Returns before any file is written, so an empty group needs no cleanup. Its count line
        // has already been written by the caller.
        if (count <= 0) return;
        const auto& info = loadKindInfo(kind);
        // The first field is seeded with 1 and the rest with 0.0; a kind with four fields gets 1,
        // 0.0, 0.0, 0.0.
        std::vector<std::string> seed{"1"};
        for (int f = 1; f < info.fieldCount; ++f) seed.push_back("0.0");
        handover::writeLines(info.defaultsFile, seed);
        // k is at least 1, so the index file holds the stage number for every record of the group,
        // not the record number.
        showRecords(info.recordWindow, count, k);
        handover::remove(handover::kIndex);
        handover::remove(info.defaultsFile);
    }

    // The nodal group comes first because its window returns the load count together with the
    // stage summary, which is needed for the stage header. The other kinds each have a separate
    // count window.
    void stagePart(int k) {
        writeStageLabel(k);
        show(StepWindow::wenjianjiedian1);
        handover::remove(handover::kStageLabel);

        std::vector<std::string> lines;
        try {
            lines = handover::readLines(handover::kStageStart);
        } catch (const text::TextError&) {
        }
        handover::remove(handover::kStageStart);
        // An unreadable or empty file leaves lines empty, and that is tested before lines[0] is
        // used. A missing second line is accepted as an empty summary.
        const auto nodal = lines.empty() ? std::nullopt : text::tryParseNumber(lines[0]);
        if (!nodal) throw WizardStopped("the stage start window returned no count");
        const std::string summary = lines.size() > 1 ? lines[1] : std::string();
        try {
            // Summary and count are both checked before the header is written, so a stop here
            // leaves no part of this stage in the data file.
            checkStageSummary(summary);
        } catch (const InputRefused&) {
            throw WizardStopped("the stage summary holds a comma or is too long");
        }
        int nodalCount = 0;
        try {
            nodalCount = text::toInt32(text::roundHalfEven(*nodal));
        } catch (const text::RangeError&) {
            throw WizardStopped("nodal load count out of range");
        }
        const std::string header = stageHeaderLine(k, summary);
        writeLine(header);
        transcript(header);
        countLines(nodalCount);
        loadRecords(LoadKind::Nodal, k, nodalCount);

        // The order of kLoadKinds fixes the order of the groups within a stage. Every kind gets a
        // count line, even for 0, so a group without loads still has its place in the file.
        for (auto kind : kLoadKinds) {
            if (kind == LoadKind::Nodal) continue;
            const auto& info = loadKindInfo(kind);
            // The label file is deleted after each window, so it has to be written again for the
            // next one.
            writeStageLabel(k);
            show(info.countWindow);
            handover::remove(handover::kStageLabel);
            const int count = readCount(info.countFile, Width::Int32);
            countLines(count);
            loadRecords(kind, k, count);
        }
    }

    WizardSession& session_;
    StepHost& host_;
};

}  // namespace

// Only abandonment becomes a return value. A stopped wizard or a failure rethrown by show() passes
// through to the caller, which must deal with the data file and any remaining hand-over files.
WizardEnd runWizardSteps(WizardSession& session, StepHost& host, int nodeCount) {
    try {
        Driver(session, host).run(nodeCount);
        return WizardEnd::Completed;
    } catch (const Abandoned&) {
        return WizardEnd::Abandoned;
    }
}

}  // namespace molva::mordavex
