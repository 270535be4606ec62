/*
 * Writes the pile data file, reads it back and checks its values. Writer and reader share one
 * fixed sequence of items, in which caption lines alternate with value lines or blocks of rows, so
 * a change to the order on one side needs the same change on the other. PileDataItems cuts the
 * text into items and counts lines, and readPileDataFile assigns the items to fields by position
 * alone. The seismic block is written, read and checked under the same flag. Reading tests the
 * format and the counts; validatePileData tests what the values mean and is a separate call.
 */
#include "borlund/pile_calculation/pile_data_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/text/errors.h"
#include "platform/text/line.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"

namespace molva::borlund {

namespace {

namespace tx = molva::text;

// The reader skips each caption as a single item, so a caption must not contain a comma. One comma
// here would split it in two and shift the values that follow.
const char* const kLine1 =
    "数据文件名                采用标准              桩类型              计算地震信息";
const char* const kLine3 =
    "圆桩外径     圆桩内径     方桩顺力方向边长      方桩垂直力方向边长    桩身弹性模量    填充料弹性模量";
const char* const kLine5 = "地层处M      桩尖处M0     桩尖处C0     ";
const char* const kLine7 = "单桩作用宽度 p1修正系数   承台入土深度          承台作用宽度";
const char* const kLine9 = "总竖向力     总弯矩       总水平力              墩顶至承台底高";
const char* const kLine11 = "桩类型数";
const char* const kLine13 =
    "坐标    斜度    根数 入土深度 自由长度 顺力方向作用边长(圆桩桩尖作用半径) 垂直力方向作用边长 连接信息";
const char* const kLineS1 = "左跨梁重     右跨梁重      其他重量";
const char* const kLineS3 =
    "左跨梁重心至墩顶高         右跨梁重心至墩顶高          其他重量重心至墩顶高        承台底至冲刷线高度";
const char* const kLineS5 = "墩顶惯性矩   承台惯性矩    墩身及墩帽高  承台高        墩身弹性模量";
const char* const kLineS7 = "质点总数";
const char* const kLineS9 = "设计地震烈度 地基土类型    综合影响系数";
const char* const kLineS11 = "质点的重量   质点到地面的高度";

// A value line: each item at its column, a comma after every item but the last. An item that
// would need a column the line has already passed follows the comma directly, keeping the line
// whole for the readers (which go by commas, never by columns).
class ValueLine {
public:
    // Columns are 1-based. When the line has reached column 10 and the item belongs at 14, 14 - 1
    // - 10 = 3 blanks are added.
    ValueLine& item(int column, std::string_view text) {
        // The comma goes in before the padding, so the blanks lead the next item, where the reader
        // drops them.
        if (!first_) line_.text(",");
        first_ = false;
        if (line_.column() < column - 1) line_.text(std::string(column - 1 - line_.column(), ' '));
        line_.text(text);
        return *this;
    }
    ValueLine& number(int column, double value, std::string_view mask) {
        return item(column, tx::formatMask(value, mask));
    }
    std::string str() const { return line_.str(); }

private:
    tx::Line line_;
    bool first_ = true;
};

// Callers pass a 1-based number, as the user counts the pile types.
std::string pileText(int i) { return "第 " + std::to_string(i) + " 类桩"; }

void requireFinite(double value, const std::string& name) {
    if (!std::isfinite(value)) throw PileDataError(name + "不是有限数值！");
}

}  // namespace

// The ending is compared in a lowered copy, so the name keeps the letter case it was typed in.
// "PILE.TXT" stays as it is, while "pile.dat" becomes "pile.dat.txt". A name shorter than four
// bytes cannot hold either ending and gets ".txt" at once.
std::string pileDataFileName(std::string_view typed) {
    std::string name(typed);
    if (name.size() >= 4) {
        std::string tail = name.substr(name.size() - 4);
        for (char& c : tail)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (tail == ".txt" || tail == ".doc") return name;
    }
    return name + ".txt";
}

// Captions and value lines alternate, and the list ends with the caption of the pile rows, so the
// caller must write those rows directly after it. The count is passed in and has to match the
// number of rows that follow, because the reader relies on it to know where they stop.
std::vector<std::string> generalDataLines(const GeneralData& g, int pileTypeCount) {
    std::vector<std::string> lines;
    lines.emplace_back(kLine1);
    lines.push_back(ValueLine()
                        .item(1, g.dataFileName)
                        .item(27, g.standard)
                        .item(48, g.pileKind)
                        .item(69, g.seismicFlag)
                        .str());
    lines.emplace_back(kLine3);
    lines.push_back(ValueLine()
                        .number(1, g.D, "###.000")
                        .number(14, g.d, "###.000")
                        .number(27, g.a, "###.000")
                        .number(48, g.b, "###.000")
                        .number(69, g.E, "####.000")
                        .number(84, g.Efill, "####.000")
                        .str());
    lines.emplace_back(kLine5);
    lines.push_back(ValueLine()
                        .number(1, g.m, "########.000")
                        .number(14, g.M0, "########.000")
                        .number(27, g.C0, "##########.000")
                        .str());
    lines.emplace_back(kLine7);
    lines.push_back(ValueLine()
                        .number(1, g.b0, "###.000")
                        .number(14, g.xi, "##.000")
                        .number(27, g.hn, "###.000")
                        .number(48, g.B1, "###.000")
                        .str());
    lines.emplace_back(kLine9);
    lines.push_back(ValueLine()
                        .number(1, g.N, "########.000")
                        .number(14, g.M, "########.000")
                        .number(27, g.H, "########.000")
                        .number(48, g.pierHeight, "####.000")
                        .str());
    lines.emplace_back(kLine11);
    lines.push_back(ValueLine().number(1, pileTypeCount, "###").str());
    lines.emplace_back(kLine13);
    return lines;
}

// The items follow the order in which the reading loop takes them. A seven-character value at
// column 1 and its comma fill columns 1 to 8, so the next value starts at column 9 without
// padding.
std::string pileTypeLine(const PileType& p) {
    return ValueLine()
        .number(1, p.x, "###.000")
        .number(9, p.slope, "###.000")
        .number(17, p.pileCount, "##")
        .number(22, p.h, "###.000")
        .number(31, p.l0, "###.000")
        .number(40, p.tipAlong, "###.000")
        .number(73, p.tipAcross, "###.000")
        .item(91, p.head)
        .str();
}

std::vector<std::string> seismicHeadLines(const SeismicData& s, int massPointCount) {
    std::vector<std::string> lines;
    // The mask is twelve characters wide. A value of that width and its comma fill columns 1 to
    // 13, which is why the second item often stands at column 14.
    const char* const big = "########.000";
    lines.emplace_back(kLineS1);
    lines.push_back(
        ValueLine().number(1, s.Wl, big).number(14, s.Wr, big).number(27, s.Wo, big).str());
    lines.emplace_back(kLineS3);
    lines.push_back(ValueLine()
                        .number(1, s.hl, big)
                        .number(27, s.hr, big)
                        .number(54, s.ho, big)
                        .number(81, s.hs, big)
                        .str());
    lines.emplace_back(kLineS5);
    lines.push_back(ValueLine()
                        .number(1, s.Ip, big)
                        .number(14, s.Ic, big)
                        .number(27, s.Hp, big)
                        .number(41, s.Hc, big)
                        .number(54, s.Ep, big)
                        .str());
    lines.emplace_back(kLineS7);
    // The count stands alone on its line, so the line end closes it as an item.
    lines.push_back(tx::bareNumber(massPointCount));
    lines.emplace_back(kLineS9);
    lines.push_back(ValueLine()
                        .number(1, s.intensity, "###")
                        .number(14, s.soilClass, "###")
                        .number(27, s.Cz, "##.000")
                        .str());
    lines.emplace_back(kLineS11);
    return lines;
}

std::string massPointLine(const MassPoint& point) {
    return ValueLine()
        .number(1, point.weight, "########.000")
        .number(14, point.height, "########.000")
        .str();
}

// Both counts are taken from the vectors themselves, so they agree with the rows written. Seismic
// data held in memory is left out of the file unless the flag asks for it, since the reader would
// not look for it either.
void writePileDataFile(const std::filesystem::path& path, const PileDataFile& data) {
    tx::TextWriter out(path, tx::TextWriter::Mode::Replace);
    for (const std::string& line : generalDataLines(data.general, static_cast<int>(data.pileTypes.size())))
        out.writeLine(line);
    for (const PileType& pile : data.pileTypes) out.writeLine(pileTypeLine(pile));
    if (data.general.seismic()) {
        for (const std::string& line :
             seismicHeadLines(data.seismic, static_cast<int>(data.seismic.massPoints.size())))
            out.writeLine(line);
        for (const MassPoint& point : data.seismic.massPoints) out.writeLine(massPointLine(point));
    }
    out.close();
}

namespace {

// Blanks and line ends are kept apart because a line end closes an item and a blank does not.
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

PileDataItems::PileDataItems(std::string utf8) : data_(std::move(utf8)) {}

// Looks ahead without moving the position. Blank lines at the end of the data count as the end
// here, although raw() would still hand them out as empty items.
bool PileDataItems::atEnd() const {
    for (std::size_t i = pos_; i < data_.size(); ++i)
        if (!isBlank(data_[i]) && !isLineEnd(data_[i])) return false;
    return true;
}

// The line is a parameter because raw() may already have moved line_ past the item that is at
// fault.
void PileDataItems::fail(int line, const std::string& what) const {
    throw PileDataError("数据文件第 " + std::to_string(line) + " 行的“" + what +
                        "”缺失或格式错误！");
}

// Takes one item and leaves the position at the start of the next. From "1.5, 2" and a line end it
// returns "1.5" and then "2", and a line holding a single blank gives one empty item. The last
// item may be closed by the end of the data instead of a comma or line end.
std::string PileDataItems::raw(const std::string& what) {
    const int line = line_;
    // Having no characters left is an error, unlike an empty item. Without this test a file cut
    // short would read as a run of zeros.
    if (pos_ >= data_.size()) fail(line, what);
    while (pos_ < data_.size() && isBlank(data_[pos_])) ++pos_;
    std::string item;
    if (pos_ < data_.size() && data_[pos_] == '"') {
        const std::size_t close = data_.find('"', pos_ + 1);
        const std::size_t eol = data_.find_first_of("\r\n", pos_ + 1);
        // The closing quote has to be on the same line. Otherwise a quote left open would swallow
        // the following lines up to some later quote and put the remaining items out of step.
        if (close == std::string::npos || (eol != std::string::npos && eol < close)) fail(line, what);
        item = data_.substr(pos_ + 1, close - pos_ - 1);
        // A comma or blank inside the quotes belongs to the item. Whatever stands between the
        // closing quote and the next comma or line end is dropped.
        pos_ = close + 1;
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
        std::size_t end = pos_;
        while (end > start && isBlank(data_[end - 1])) --end;
        item = data_.substr(start, end - start);
    }
    // The comma or the line end that closes the item goes with it.
    if (pos_ < data_.size()) {
        if (data_[pos_] == ',') {
            ++pos_;
        } else {
            // A CR LF pair is consumed as one line end. If the LF were left behind, it would read
            // as an extra empty item, shift the later values by one place and upset the line
            // count.
            if (data_[pos_] == '\r' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\n') ++pos_;
            ++pos_;
            ++line_;
        }
    }
    return item;
}

std::string PileDataItems::text(const std::string& what) { return raw(what); }

double PileDataItems::number(const std::string& what) {
    // The line is noted before raw() runs, because reading the last item of a line moves line_ on
    // to the next one.
    const int line = line_;
    const std::string item = raw(what);
    // An item left empty between two commas counts as zero, not as an error, so validatePileData
    // has to refuse zero where the formulas cannot take it.
    if (item.empty()) return 0;
    const std::optional<double> value = tx::tryParseNumber(item);
    if (!value || !std::isfinite(*value)) fail(line, what);
    return *value;
}

int PileDataItems::int16(const std::string& what) {
    const int line = line_;
    const double value = number(what);
    // A value outside the 16-bit range arrives as a TextError and leaves as a PileDataError with
    // the line. An item that is not a number has already thrown from number(), outside this try.
    try {
        return tx::toInt16(value);
    } catch (const tx::TextError&) {
        fail(line, what);
    }
}

// The names passed along serve the error messages and are not compared with the file, so a caption
// may be worded differently as long as it stays one item. Each call consumes an item, which makes
// the order of these statements the file format itself.
PileDataFile readPileDataFile(PileDataItems& in) {
    PileDataFile data;
    GeneralData& g = data.general;

    in.skip("数据文件名");
    g.dataFileName = in.text("数据文件名");
    g.standard = in.text("采用标准");
    g.pileKind = in.text("桩类型");
    g.seismicFlag = in.text("计算地震信息");

    in.skip("圆桩外径");
    g.D = in.number("圆桩外径");
    g.d = in.number("圆桩内径");
    g.a = in.number("方桩顺力方向边长");
    g.b = in.number("方桩垂直力方向边长");
    g.E = in.number("桩身弹性模量");
    g.Efill = in.number("填充料弹性模量");

    in.skip("地层处M");
    g.m = in.number("地层处M");
    g.M0 = in.number("桩尖处M0");
    g.C0 = in.number("桩尖处C0");

    in.skip("单桩作用宽度");
    g.b0 = in.number("单桩作用宽度");
    g.xi = in.number("p1修正系数");
    g.hn = in.number("承台入土深度");
    g.B1 = in.number("承台作用宽度");

    in.skip("总竖向力");
    g.N = in.number("总竖向力");
    g.M = in.number("总弯矩");
    g.H = in.number("总水平力");
    g.pierHeight = in.number("墩顶至承台底高");

    in.skip("桩类型数");
    const int count = in.int16("桩类型数");
    // The range is tested before the resize, where a negative count converted to size_t would ask
    // for an enormous vector.
    if (count < 1 || count > kMaxPileTypes)
        throw PileDataError("桩类型数必须在1到100之间（数据文件中为" + std::to_string(count) +
                            "）！");
    in.skip("坐标");
    data.pileTypes.resize(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        PileType& p = data.pileTypes[static_cast<std::size_t>(i - 1)];
        const std::string who = pileText(i) + "的";
        p.x = in.number(who + "坐标");
        p.slope = in.number(who + "斜度");
        p.pileCount = in.int16(who + "根数");
        p.h = in.number(who + "入土深度");
        p.l0 = in.number(who + "自由长度");
        p.tipAlong = in.number(who + "顺力方向作用边长");
        p.tipAcross = in.number(who + "垂直力方向作用边长");
        p.head = in.text(who + "连接信息");
    }

    // Without the flag, reading stops here: the seismic fields keep their zeros and any text that
    // follows is ignored.
    if (g.seismic()) {
        SeismicData& s = data.seismic;
        in.skip("左跨梁重");
        s.Wl = in.number("左跨梁重");
        s.Wr = in.number("右跨梁重");
        s.Wo = in.number("其他重量");
        in.skip("左跨梁重心至墩顶高");
        s.hl = in.number("左跨梁重心至墩顶高");
        s.hr = in.number("右跨梁重心至墩顶高");
        s.ho = in.number("其他重量重心至墩顶高");
        s.hs = in.number("承台底至冲刷线高度");
        in.skip("墩顶惯性矩");
        s.Ip = in.number("墩顶惯性矩");
        s.Ic = in.number("承台惯性矩");
        s.Hp = in.number("墩身及墩帽高");
        s.Hc = in.number("承台高");
        s.Ep = in.number("墩身弹性模量");
        in.skip("质点总数");
        const double n = in.number("质点总数");
        // The number is tested while still a double, so the conversion to a size below is exact
        // and in range. Unlike the pile type count, a fraction is not rounded: 2.5 pile types are
        // read as 2, but 2.5 mass points are refused.
        if (n != std::floor(n) || n < 0 || n > kMaxMassPoints)
            throw PileDataError("质点总数必须为0到100之间的整数（数据文件中为" +
                                tx::plainNumberText(n) + "）！");
        in.skip("设计地震烈度");
        s.intensity = in.number("设计地震烈度");
        s.soilClass = in.number("地基土类型");
        s.Cz = in.number("综合影响系数");
        in.skip("质点的重量");
        s.massPoints.resize(static_cast<std::size_t>(n));
        for (std::size_t j = 0; j < s.massPoints.size(); ++j) {
            const std::string who = "第 " + std::to_string(j + 1) + " 个质点的";
            s.massPoints[j].weight = in.number(who + "重量");
            s.massPoints[j].height = in.number(who + "到地面的高度");
        }
    }
    return data;
}

// Serves text already in memory. It does not look at what follows the last expected item.
PileDataFile readPileDataFileText(std::string utf8) {
    PileDataItems items(std::move(utf8));
    return readPileDataFile(items);
}

PileDataFile readPileDataFile(const std::filesystem::path& path) {
    std::string text;
    // The two specific errors are caught ahead of TextError so that their own text reaches the
    // message. Other TextErrors are reported as a data file that was not found.
    try {
        text = tx::readTextFile(path, tx::FileKind::PileData);
    } catch (const tx::EncodingError& e) {
        throw PileDataError("数据文件" + std::string(e.what()) + "！");
    } catch (const tx::FileKindError& e) {
        throw PileDataError(e.what());
    } catch (const tx::TextError&) {
        throw PileDataError("未找到数据文件！");
    }
    return readPileDataFileText(std::move(text));
}

// Stops at the first value that fails. The pile type and mass point counts are tested again
// because the data need not have come through the reader, and the finite checks come before the
// comparisons that depend on them.
void validatePileData(const PileDataFile& data) {
    const GeneralData& g = data.general;
    const int count = static_cast<int>(data.pileTypes.size());
    if (count < 1 || count > kMaxPileTypes)
        throw PileDataError("桩类型数必须在1到100之间（数据文件中为" + std::to_string(count) +
                            "）！");

    const std::pair<double, const char*> general[] = {
        {g.D, "圆桩外径"},         {g.d, "圆桩内径"},       {g.a, "方桩顺力方向边长"},
        {g.b, "方桩垂直力方向边长"}, {g.E, "桩身弹性模量"},   {g.Efill, "填充料弹性模量"},
        {g.m, "地层处M"},          {g.M0, "桩尖处M0"},      {g.C0, "桩尖处C0"},
        {g.b0, "单桩作用宽度"},     {g.xi, "p1修正系数"},    {g.hn, "承台入土深度"},
        {g.B1, "承台作用宽度"},     {g.N, "总竖向力"},       {g.M, "总弯矩"},
        {g.H, "总水平力"},          {g.pierHeight, "墩顶至承台底高"}};
    for (const auto& [value, name] : general) requireFinite(value, name);

    if (!(g.m > 0)) throw PileDataError("地层处M必须大于0！");
    if (!(g.b0 > 0)) throw PileDataError("单桩作用宽度必须大于0！");

    // Any kind other than "A" or "B", an empty text included, is treated as friction.
    const bool friction = g.pileKind != "A" && g.pileKind != "B";
    for (int i = 1; i <= count; ++i) {
        const PileType& p = data.pileTypes[static_cast<std::size_t>(i - 1)];
        const std::string who = pileText(i) + "的";
        const std::pair<double, const char*> values[] = {
            {p.x, "坐标"},     {p.slope, "斜度"},    {p.h, "入土深度"},
            {p.l0, "自由长度"}, {p.tipAlong, "顺力方向作用边长"},
            {p.tipAcross, "垂直力方向作用边长"}};
        for (const auto& [value, name] : values) requireFinite(value, who + name);
        // Zero piles of a type are accepted here.
        if (p.pileCount < 0) throw PileDataError(who + "根数不能为负数！");
        if (p.h < 0) throw PileDataError(who + "入土深度不能为负数！");
        if (p.l0 < 0) throw PileDataError(who + "自由长度不能为负数！");
        // Below 0.5 m of embedment the pile needs a free length: h = 0.4 with l0 = 0 is refused,
        // while h = 0.5 with l0 = 0 passes this test.
        if (p.h < 0.5 && !(p.l0 > 0))
            throw PileDataError(pileText(i) + "为无覆盖层嵌入桩，其自由长度必须大于0！");
        // The tip's vertical stiffness C0i * A0, in the signs as read (the unit conversion
        // divides by 10 and keeps them).
        const double area = g.D > 0 ? p.tipAlong * p.tipAlong : p.tipAlong * p.tipAcross;
        double tip = g.C0;
        // For friction piles the largest of three values counts. With C0 = 0 and M0 = 5000, a
        // depth of 8 m gives 10 * 5000 = 50000, and a depth of 12 m gives 5000 * 12 = 60000. Other
        // piles, and friction piles under 0.5 m deep, depend on C0 alone, so a zero C0 fails for
        // them.
        if (friction && p.h >= 0.5) tip = std::max({g.C0, 10 * g.M0, g.M0 * p.h});
        // Written as a negated ">" so that a product that is not a number is refused along with
        // zero and negative ones.
        if (!(tip * area > 0))
            throw PileDataError(who + "桩尖竖向刚度（桩尖处C0与桩尖作用面积之积）必须大于0！");
    }

    if (!g.seismic()) return;
    const SeismicData& s = data.seismic;
    const std::pair<double, const char*> seismic[] = {
        {s.Wl, "左跨梁重"}, {s.Wr, "右跨梁重"}, {s.Wo, "其他重量"},
        {s.hl, "左跨梁重心至墩顶高"}, {s.hr, "右跨梁重心至墩顶高"},
        {s.ho, "其他重量重心至墩顶高"}, {s.hs, "承台底至冲刷线高度"},
        {s.Ip, "墩顶惯性矩"}, {s.Ic, "承台惯性矩"}, {s.Hp, "墩身及墩帽高"}, {s.Hc, "承台高"},
        {s.Ep, "墩身弹性模量"}, {s.intensity, "设计地震烈度"}, {s.soilClass, "地基土类型"},
        {s.Cz, "综合影响系数"}};
    for (const auto& [value, name] : seismic) requireFinite(value, name);
    if (s.massPoints.size() > static_cast<std::size_t>(kMaxMassPoints))
        throw PileDataError("质点总数必须为0到100之间的整数（数据文件中为" +
                            std::to_string(s.massPoints.size()) + "）！");
    for (std::size_t j = 0; j < s.massPoints.size(); ++j) {
        const std::string who = "第 " + std::to_string(j + 1) + " 个质点的";
        requireFinite(s.massPoints[j].weight, who + "重量");
        requireFinite(s.massPoints[j].height, who + "到地面的高度");
    }
    // These doubles stand for table choices, so they are compared exactly. Small whole numbers are
    // exact in a double, and a value such as 7.5 is refused instead of being rounded to a
    // neighbour.
    if (s.intensity != 7 && s.intensity != 8 && s.intensity != 9)
        throw PileDataError("设计地震烈度必须为7、8或9（数据文件中为" +
                            tx::plainNumberText(s.intensity) + "）！");
    if (s.soilClass != 1 && s.soilClass != 2 && s.soilClass != 3)
        throw PileDataError("地基土类型必须为1、2或3（数据文件中为" +
                            tx::plainNumberText(s.soilClass) + "）！");
}

}  // namespace molva::borlund
