#pragma once
// The pile data file: what the wizard writes, what the calculation and the review windows read.
// Values are held as they stand in the file (kN, m, GPa); the run converts them itself.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace molva::borlund {

inline constexpr int kMaxPileTypes = 100;
inline constexpr int kMaxMassPoints = 100;

struct GeneralData {
    std::string dataFileName;  // the name written inside the file
    std::string standard;      // "G" highway, anything else railway
    std::string pileKind;      // "A" socketed, "B" end-bearing, other: friction
    std::string seismicFlag;   // "D" asks for the seismic pass; the wizard writes " " otherwise
    double D = 0, d = 0, a = 0, b = 0;  // m
    double E = 0, Efill = 0;            // GPa
    double m = 0, M0 = 0;               // kN/m^4
    double C0 = 0;                      // kN/m^3
    double b0 = 0, xi = 0, hn = 0, B1 = 0;  // m, -, m, m
    double N = 0, M = 0, H = 0;         // kN, kN.m, kN
    double pierHeight = 0;              // m

    bool seismic() const { return seismicFlag == "D"; }
};

struct PileType {
    double x = 0;         // coordinate of the heads, m
    double slope = 0;     // tan of the inclination, signed
    int pileCount = 0;    // 16-bit in the file
    double h = 0;         // embedded depth, m
    double l0 = 0;        // free length, m
    double tipAlong = 0;  // tip width along the force (tip radius of a round pile), m
    double tipAcross = 0; // tip width across the force, m
    std::string head;     // "J" hinged, anything else fixed
};

struct MassPoint {
    double weight = 0;  // kN
    double height = 0;  // above the ground, m
};

struct SeismicData {
    double Wl = 0, Wr = 0, Wo = 0;          // kN
    double hl = 0, hr = 0, ho = 0, hs = 0;  // m
    double Ip = 0, Ic = 0, Hp = 0, Hc = 0;  // m^4, m^4, m, m
    double Ep = 0;                          // GPa
    double intensity = 0, soilClass = 0, Cz = 0;
    std::vector<MassPoint> massPoints;
};

struct PileDataFile {
    GeneralData general;
    std::vector<PileType> pileTypes;
    SeismicData seismic;  // present in the file only when general.seismic()
};

// Bad or unreadable data; what() is the text of the "提示" message.
struct PileDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The name the wizard creates: ".txt" is appended unless the name already ends in ".txt" or
// ".doc" in any letter case.
std::string pileDataFileName(std::string_view typed);

// The wizard's lines, without line ends. Lines 1 to 13 (general data, pile type count and the
// caption of the pile type rows); one pile type row; seismic lines s1 to s11; one mass point row.
// A value wider than the room before the next column follows the previous comma directly, so
// that every value line stays one line for the readers.
std::vector<std::string> generalDataLines(const GeneralData& general, int pileTypeCount);
std::string pileTypeLine(const PileType& pile);
std::vector<std::string> seismicHeadLines(const SeismicData& seismic, int massPointCount);
std::string massPointLine(const MassPoint& point);

// The whole file as the wizard would write it (seismic block only when the flag is "D"), saved
// as a file a user keeps: whole or not at all (molva::text::TextError, SaveError).
void writePileDataFile(const std::filesystem::path& path, const PileDataFile& data);

// The items of a pile data file, one after the other. An item starts after any blanks and ends
// at the next comma or at the end of its line, which it consumes; so a line end right after a
// comma (or after the blanks that follow it) is one empty item, as the single blank of a
// missing seismic flag is. A header line is one item. Quoted text is taken whole.
// Nothing here depends on columns: a hand-edited file only has to keep its items in order.
class PileDataItems {
public:
    explicit PileDataItems(std::string utf8);

    // Each throws PileDataError naming `what` and the line when the data has ended or the
    // item is not a number (an empty item reads as 0 or as the empty text).
    std::string text(const std::string& what);
    double number(const std::string& what);   // finite only
    int int16(const std::string& what);       // rounded half to even, 16-bit range
    void skip(const std::string& what) { (void)text(what); }

    int lineNumber() const { return line_; }  // line of the next item, 1-based
    bool atEnd() const;

private:
    std::string raw(const std::string& what);
    [[noreturn]] void fail(int line, const std::string& what) const;
    std::string data_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Reads the items in the file's order. A missing or malformed item, a count outside its range
// or a value that is not finite throws PileDataError naming the quantity and the line.
PileDataFile readPileDataFile(PileDataItems& items);
PileDataFile readPileDataFileText(std::string utf8);
PileDataFile readPileDataFile(const std::filesystem::path& path);

// Checks of the values themselves that need no calculation: counts, finite values, signs the
// formulas rely on, the seismic tables. Throws PileDataError naming the quantity (and the pile
// type or mass point).
void validatePileData(const PileDataFile& data);

}  // namespace molva::borlund
