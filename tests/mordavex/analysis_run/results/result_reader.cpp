/*
 * Turns the run's text files into nested lists of numbers that tests can compare. The readers of
 * block files differ only in the row widths they pass to readFile, which walks header, stage
 * blocks, END and envelope in file order. The reader's position is the only state, so lists must
 * be requested in the order they are stored.
 */
#include "result_reader.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/text/text_file.h"

namespace molva::mordavex::results::testing {

namespace {

using molva::text::ItemReader;

// Rows are measured in numbers, not lines, so a row broken over two lines is still read whole. A
// count of 0 or -1 gives an empty list.
Rows readList(ItemReader& in, int width) {
    const double count = in.number();
    Rows rows;
    for (int i = 0; i < static_cast<int>(count); ++i) {
        Row row;
        for (int k = 0; k < width; ++k) row.push_back(in.number());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Rows> readLists(ItemReader& in, const std::vector<int>& widths) {
    std::vector<Rows> lists;
    for (int w : widths) lists.push_back(readList(in, w));
    return lists;
}

ResultFile readFile(const std::filesystem::path& path, molva::text::FileKind kind, bool projectLine,
                    const std::vector<int>& head, const std::vector<int>& block, bool envelope) {
    ItemReader in = ItemReader::fromFile(path, kind);
    ResultFile f;
    if (projectLine) f.firstLine = in.line();
    f.head = readLists(in, head);
    // A file that stops without END is not an error here; end just stays false.
    while (!in.atEnd()) {
        const std::string line = in.text();
        if (line == "END") {
            f.end = true;
            break;
        }
        // rfind with position 0 tests only the start of the line.
        if (line.rfind("STEP=", 0) != 0) throw std::runtime_error("not a stage line: " + line);
        f.stages.push_back({line, readLists(in, block)});
    }
    // The envelope is optional: a file that stops at END leaves it empty and tend false.
    if (envelope && f.end && !in.atEnd()) {
        f.envelope = readLists(in, block);
        f.tend = in.text() == "TEND";
    }
    // Leftover items mean the widths or counts do not fit the file.
    if (!in.atEnd()) throw std::runtime_error("data after the last block");
    return f;
}

}  // namespace

ResultFile readDisplacementFile(const std::filesystem::path& path) {
    return readFile(path, molva::text::FileKind::DisplacementResults, true, {2, 1, 2}, {2, 4, 2}, true);
}

ResultFile readStressFile(const std::filesystem::path& path) {
    return readFile(path, molva::text::FileKind::StressResults, true, {2, 1, 2}, {2, 7, 5, 2}, true);
}

ResultFile readStageTableFile(const std::filesystem::path& path) {
    return readFile(path, molva::text::FileKind::StageTable, false, {1}, {4, 9, 7, 3}, false);
}

ResultFile readStageLoadFile(const std::filesystem::path& path) {
    return readFile(path, molva::text::FileKind::StageLoads, false, {}, {4, 4, 5, 7, 4, 2, 3}, false);
}

double readStageCountFile(const std::filesystem::path& path) {
    ItemReader in = ItemReader::fromFile(path, molva::text::FileKind::StageCount);
    const double v = in.number();
    if (!in.atEnd()) throw std::runtime_error("more than one number");
    return v;
}

std::string readBytes(const std::filesystem::path& path) {
    // Binary mode keeps CR LF as two bytes for exact comparisons.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace molva::mordavex::results::testing
