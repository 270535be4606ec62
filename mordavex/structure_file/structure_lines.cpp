/*
 * Builds the text of count, record, flag and stage header lines as strings; nothing is written to
 * a file here. A record function starts an empty Record, chains its fields from left to right and
 * takes the finished string with str(). The chain order is the item order, and columns must rise
 * along it, since a field can only be appended. Values are formatted as passed, without range
 * checks, and no state outlives a call, so the functions can be called in any order.
 */
#include "mordavex/structure_file/structure_lines.h"

#include <string>

#include "platform/text/numbers.h"

namespace molva::mordavex {
namespace {

using molva::text::formatMask;

// Composes one record line: fields at fixed columns, "," after every field but the last.
class Record {
public:
    // The comma is added before the padding, so it sits directly behind the previous item. For
    // example, "1" becomes "1," (2 characters), and a field at column 8 then gets 5 blanks. The
    // signed comparison also guards the unsigned subtraction: on a line already past the column it
    // would wrap to a huge count.
    Record& field(int column, const std::string& text) {
        if (!line_.empty()) line_ += ',';
        // Record lines hold only ASCII, so bytes are columns.
        if (static_cast<int>(line_.size()) < column - 1) line_.append(column - 1 - line_.size(), ' ');
        line_ += text;
        return *this;
    }
    // GCC 12 takes the assignment of a short literal here, inlined, for an overlapping copy (a
    // known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    // A whole number through an integer mask; an all-"#" mask would print 0 as nothing.
    Record& whole(int column, double value, std::string_view mask) {
        // The value is a double so that the section table's real material number can use this path
        // as well as the integers.
        std::string text = formatMask(value, mask);
        if (text.empty()) text = "0";
        return field(column, text);
    }
#pragma GCC diagnostic pop
    // Needs no fallback for empty text as long as its masks keep 0 digits after the point, as
    // those below do.
    Record& real(int column, double value, std::string_view mask) {
        return field(column, formatMask(value, mask));
    }
    // Returns a copy, because the chained Record is a temporary that dies at the end of the
    // caller's return statement.
    std::string str() const { return line_; }

private:
    std::string line_;
};

}  // namespace

std::string countLine(long long count) { return std::to_string(count); }

std::string nodeLine(int number, double x, double y) {
    return Record().whole(1, number, "###").real(8, x, "####.000").real(19, y, "####.000").str();
}

// The "000" masks pad with zeros: node 5 is written as "005" in columns 10 to 12, its comma in
// column 13.
std::string elementLine(int number, int nodeI, int nodeJ, int section, int endCodeI, int endCodeJ) {
    return Record()
        .whole(1, number, "###")
        .whole(10, nodeI, "000")
        .whole(22, nodeJ, "000")
        .whole(34, section, "000")
        .whole(48, endCodeI, "0")
        .whole(60, endCodeJ, "0")
        .str();
}

std::string elementStageLine(int number, int installStage, int removalStage) {
    return Record().whole(1, number, "###").whole(8, installStage, "####").whole(19, removalStage, "####").str();
}

std::string supportLine(int number, int node, int direction, int type) {
    return Record()
        .whole(1, number, "###")
        .whole(11, node, "000")
        .whole(26, direction, "00")
        .whole(43, type, "00")
        .str();
}

// Columns differ from those of elementStageLine (10 and 21 against 8 and 19), so the two are not
// interchangeable.
std::string supportStageLine(int number, int installStage, int removalStage) {
    return Record().whole(1, number, "###").whole(10, installStage, "####").whole(21, removalStage, "####").str();
}

// Expansion needs the eight decimals: 0.000012 keeps its digits as .00001200, where three decimals
// would leave only zeros.
std::string materialLine(int number, double modulus, double unitWeight, double expansion) {
    return Record()
        .whole(1, number, "###")
        .real(10, modulus, "#####.000")
        .real(20, unitWeight, "#####.000")
        .real(30, expansion, "##.00000000")
        .str();
}

// Columns are spaced so that a number filling its whole mask still leaves room for the comma and
// one blank.
std::string sectionLine(int number, double area, double inertia, double topModulus, double bottomModulus,
                        double material) {
    return Record()
        .whole(1, number, "###")
        .real(9, area, "########.00")
        .real(22, inertia, "##########.000000")
        .real(41, topModulus, "#########.0000")
        .real(57, bottomModulus, "#########.0000")
        .whole(73, material, "###")
        .str();
}

// The first field starts at column 6, so the line opens with five blanks and no comma.
std::string correctionFlagsLine(int modulusFlag, int coordinateFlag) {
    return Record().whole(6, modulusFlag, "###").whole(28, coordinateFlag, "###").str();
}

std::string stageLabel(int stage) { return std::to_string(stage) + "Step"; }

// The line starts with the stage number, so its first three characters can never read as "END",
// which would stop the reader.
std::string stageHeaderLine(int stage, std::string_view summary) {
    std::string line = stageLabel(stage);
    line += "--";
    line += summary;
    return line;
}

// An 11-character number such as -123456.789 just fits: columns 8 to 18, comma in 19, next field
// at 20. One more character shifts the following field.
std::string nodalLoadLine(int node, double horizontal, double vertical, double moment) {
    return Record()
        .whole(1, node, "####")
        .real(8, horizontal, "########.000")
        .real(20, vertical, "########.000")
        .real(32, moment, "########.000")
        .str();
}

std::string memberPointLoadLine(int element, double distance, double horizontal, double vertical, double moment) {
    return Record()
        .whole(1, element, "####")
        .real(8, distance, "####.000")
        .real(18, horizontal, "########.000")
        .real(30, vertical, "########.000")
        .real(42, moment, "########.000")
        .str();
}

// Both horizontal values come before both vertical ones. All six are doubles, so swapped arguments
// would compile unnoticed.
std::string distributedLoadLine(int element, double distance1, double distance2, double horizontal1,
                                double horizontal2, double vertical1, double vertical2) {
    return Record()
        .whole(1, element, "####")
        .real(8, distance1, "####.000")
        .real(18, distance2, "####.000")
        .real(28, horizontal1, "########.000")
        .real(40, horizontal2, "########.000")
        .real(52, vertical1, "########.000")
        .real(64, vertical2, "########.000")
        .str();
}

std::string forcedDisplacementLine(int node, double horizontal, double vertical, double rotation) {
    return Record()
        .whole(1, node, "####")
        .real(8, horizontal, "########.000")
        .real(20, vertical, "########.000")
        .real(32, rotation, "########.000")
        .str();
}

std::string cableTensionLine(int element, double tension) {
    return Record().whole(1, element, "####").real(8, tension, "########.000").str();
}

std::string temperatureLoadLine(int element, double topChange, double bottomChange) {
    return Record().whole(1, element, "####").real(8, topChange, "#####.000").real(18, bottomChange, "#####.000").str();
}

}  // namespace molva::mordavex
