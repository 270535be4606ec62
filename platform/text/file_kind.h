#pragma once
// Every kind of file the programs read, in one place. Who writes a kind decides how its bytes are
// read: a person's files (UTF-8 from a Linux editor, CP936 from Windows) through decodeTextFile,
// the suite's own files as CP936 alone, never guessed at. The documented limits of a kind give
// the largest size a valid file of it can have; anything larger is refused before it is read.
#include <cstdint>
#include <string>
#include <string_view>

namespace molva::text {

enum class FileKind {
    // Written or edited by a person.
    StructureData,  // mordavex structure data file
    TrapezoidList,  // trapezoid list of the composite section calculator
    TendonData,     // quenit tendon data file
    PileData,       // borlund pile data file
    // Written by the suite itself.
    DisplacementResults,  // TResultm.txt and its copy TResultc.txt
    StressResults,        // TResults.txt
    StageTable,           // TResultt.txt
    StageLoads,           // TResultf.txt
    StageCount,           // TResultist.txt
    PilePlotData,         // Presultd.txt
    Report,               // TResult.doc, Presult.doc, Yresult.doc (read back by build tools only)
    HandOver,             // Tempmolva_* between two windows
};

struct FileKindRule {
    std::string_view name;   // the kind in the user's words: "结构数据文件"
    bool writtenBySuite;     // CP936 only
    std::uint64_t maxBytes;  // a decimal round figure: it is quoted in messages and the manual
};

const FileKindRule& ruleOf(FileKind kind);

// A size in decimal units as the messages and the manual give it: "800 MB", "64 KB".
std::string sizeText(std::uint64_t bytes);

}  // namespace molva::text
