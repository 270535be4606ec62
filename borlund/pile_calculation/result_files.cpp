/*
 * Turns the data and results of a pile calculation into the text lines of a printed report and of
 * a plot data file. The functions return strings and keep no state between calls, so writing the
 * lines and ordering the blocks is left to the caller. A pile type's results first pass through
 * pileTypeOutput, which converts forces to kN and cuts the maxima; the PileTypeOutput it returns
 * then feeds reportPileTypeBlock and plotPileTypeBlock alike. The other functions print their
 * arguments unscaled, apart from reportStiffnessLine, which works out four flexibilities.
 */
#include "borlund/pile_calculation/result_files.h"

#include <cmath>

#include "platform/text/line.h"
#include "platform/text/numbers.h"

namespace molva::borlund {

namespace {

namespace tx = molva::text;

// The report's column rule: blanks up to column n - 1; nothing when the line is exactly that
// long (the item touches the previous one); a new physical line at column n when the line has
// already reached n. The line writer of the text kit breaks also in the touching case, so that
// case is placed here.
class ReportLine {
public:
    ReportLine& text(int column, std::string_view s) {
        move(column).text(s);
        return *this;
    }
    ReportLine& mask(int column, double value, std::string_view m) {
        move(column).mask(value, m);
        return *this;
    }
    ReportLine& bare(int column, double value) {
        move(column).bare(value);
        return *this;
    }
    // The string can hold a line break when an item was too wide for its column, so one element of
    // a returned vector is not necessarily one physical line.
    std::string str() const { return line_.str(); }

private:
    // column() is taken as the number of characters already written: with 16 written and a target
    // column of 17 the item follows directly, without a blank. Items must be given in rising
    // column order, since a column already passed starts a new physical line.
    tx::Line& move(int column) {
        if (line_.column() == column - 1) return line_;
        return line_.at(column);
    }
    tx::Line line_;
};

// The plot data file is read back by blanks and line ends: values stay on their line and
// keep at least one blank between them even when one is too wide for its column.
class PlotLine {
public:
    PlotLine& mask(int column, double value, std::string_view m) {
        // Column 16 after 9 characters gets 6 blanks, so the value starts at 16. After 15 or more
        // it gets a single blank and starts late, which still separates it for a reader that
        // splits at blanks. At column 1 of an empty line neither case applies and nothing goes in
        // front.
        const int c = line_.column();
        if (c < column - 1)
            line_.text(std::string(column - 1 - c, ' '));
        else if (c > 0)
            line_.text(" ");
        line_.mask(value, m);
        return *this;
    }
    std::string str() const { return line_.str(); }

private:
    tx::Line line_;
};

std::string digits(int i) { return std::to_string(i); }

// Fix(value * scale) / scale on the double as it stands, not on its decimal form: a shear of
// 11.9 kN held as 11.899999999999999 is cut to 11.899.
double truncateDecimals(double value, double scale) { return tx::fix(value * scale) / scale; }

}  // namespace

PileTypeOutput pileTypeOutput(int number, double alpha, const PileType& pile,
                              const HeadForces& forces, const PileProfile* profile) {
    PileTypeOutput out;
    out.number = number;
    // Head forces come in units of 10 kN, so the factor 10 gives kN and kN.m: an N of 12.5 becomes
    // 125. These three are not cut, unlike the maxima below.
    out.N = 10 * forces.N;
    out.M = 10 * forces.M;
    out.Q = 10 * forces.Q;
    // The null test guards the profile reads further down, so a pile type without a profile takes
    // this way whatever its depth. An h of exactly 0.5 with a profile counts as covered.
    if (pile.h < 0.5 || profile == nullptr) {
        out.noCover = true;
        out.al = 0;
        // The moment is taken at the foot of the free length: head shear times l0 plus head
        // moment. out.Q and out.M are already scaled, so no second factor 10 is due: Q = 20, l0 =
        // 3 and M = 15 give 75. maxY, maxPhi, maxP, rigid and rows keep their initial values.
        out.maxM = truncateDecimals(out.Q * pile.l0 + out.M, 1000);
        out.maxQ = truncateDecimals(out.Q, 1000);
        return out;
    }
    // The limit is tested on the full product and al is cut afterwards: alpha h = 2.4996 counts as
    // rigid and is stored as 2.499.
    out.rigid = alpha * pile.h < 2.5;
    out.al = truncateDecimals(alpha * pile.h, 1000);
    // Displacement and rotation need no scaling. They are cut to five decimals while the print
    // masks show six, so the last printed digit is 0.
    out.maxY = truncateDecimals(profile->maxY, 100000);
    out.maxPhi = truncateDecimals(profile->maxPhi, 100000);
    // Scale first, then cut: 1.23456 becomes 12.3456 and then 12.345. Cutting before the factor 10
    // would lose a digit and give 12.34.
    out.maxM = truncateDecimals(10 * profile->maxM, 1000);
    out.maxQ = truncateDecimals(10 * profile->maxQ, 1000);
    out.maxP = truncateDecimals(10 * profile->maxP, 1000);
    // Works on a copy of each row, so the caller's profile keeps its internal units. Depth,
    // displacement and rotation pass unchanged, and the forces are scaled but not cut, which
    // leaves their last printed digit to the masks.
    for (const ProfileRow& r : profile->rows) {
        ProfileRow o = r;
        o.Mz = 10 * r.Mz;
        o.Qz = 10 * r.Qz;
        o.p = 10 * r.p;
        out.rows.push_back(o);
    }
    return out;
}

std::vector<std::string> reportHeadLines(const GeneralData& g, int pileTypeCount) {
    std::vector<std::string> l;
    l.emplace_back("");
    l.emplace_back("项目名称___________________________");
    l.emplace_back("");
    l.emplace_back("设    计___________________________日期____________");
    l.emplace_back("");
    l.emplace_back("复    核___________________________日期____________");
    l.emplace_back("");
    // The value columns follow from the caption when a Chinese character counts as two columns: 10
    // for the first heading and 6 blanks make 16, so the second value starts at 17; 8 more and 7
    // blanks make 31, so the third starts at 32. A change to the blanks needs the same change in
    // the columns below.
    l.emplace_back("数据文件名      采用标准       桩的类型           计算地震信息");
    l.push_back(ReportLine()
                    .text(1, g.dataFileName)
                    .text(17, g.standard)
                    .text(32, g.pileKind)
                    .text(51, g.seismicFlag)
                    .str());
    l.emplace_back("圆桩外径        圆桩内径       方桩顺力方向边长   方桩垂直力方向边长");
    // The diameters and the sides of a square pile are both printed, whichever shape the data
    // describe.
    l.push_back(ReportLine()
                    .mask(1, g.D, "###.000")
                    .mask(17, g.d, "###.000")
                    .mask(32, g.a, "###.000")
                    .mask(51, g.b, "###.000")
                    .str());
    l.emplace_back("桩身弹性模量    填充料弹性模量");
    l.push_back(ReportLine().mask(1, g.E, "########.000").mask(17, g.Efill, "########.000").str());
    l.emplace_back("水平地基系数M   水平地基系数M0 竖向地基系数C0");
    l.push_back(ReportLine()
                    .mask(1, g.m, "########.00")
                    .mask(17, g.M0, "########.00")
                    .mask(32, g.C0, "########.00")
                    .str());
    l.emplace_back("单桩作用宽度b0  p1修正系数");
    l.push_back(ReportLine().mask(1, g.b0, "###.000").mask(17, g.xi, "##.000").str());
    l.emplace_back("承台入土深度    承台作用宽度");
    l.push_back(ReportLine().mask(1, g.hn, "###.000").mask(17, g.B1, "###.000").str());
    l.emplace_back("承台底总竖向力  承台底总弯矩   承台底总剪力");
    l.push_back(ReportLine()
                    .mask(1, g.N, "#######.000")
                    .mask(17, g.M, "#######.000")
                    .mask(32, g.H, "#######.000")
                    .str());
    l.emplace_back("墩顶至承台底高(计算地震用)");
    l.push_back(ReportLine().mask(1, g.pierHeight, "###.000").str());
    l.emplace_back("桩类型总数");
    l.push_back(ReportLine().mask(1, pileTypeCount, "##").str());
    return l;
}

// Belongs above the lines of reportPileTypeLine, whose columns are derived from it: 4 columns of
// heading and 1 blank put the second value at 6, and the last heading starts at 96. The two
// literals join into one string.
std::string reportPileTypeCaption() {
    return "编号 坐标    倾斜度   根数   入土深度   自由长度   桩尖作用半径(顺力边长)  "
           "桩尖垂直力作用边长  桩顶连接信息";
}

std::string reportPileTypeLine(int number, const PileType& p) {
    return ReportLine()
        .mask(1, number, "##")
        .mask(6, p.x, "##.00")
        .mask(14, p.slope, "###.000")
        .mask(23, p.pileCount, "##")
        .mask(30, p.h, "###.000")
        .mask(41, p.l0, "###.000")
        .mask(52, p.tipAlong, "###.000")
        .mask(76, p.tipAcross, "###.000")
        .text(96, p.head)
        .str();
}

// Echoes the values as read, in kN and GPa. computeSeismicLoads converts its own copies, so
// nothing has to be scaled back here.
std::vector<std::string> reportSeismicEchoLines(const SeismicData& s) {
    std::vector<std::string> l;
    l.emplace_back("");
    l.emplace_back("地震力计算数据");
    l.emplace_back("");
    l.emplace_back("左跨梁重               右跨梁重              活载及其他重量");
    l.push_back(ReportLine().bare(1, s.Wl).bare(23, s.Wr).bare(45, s.Wo).str());
    l.emplace_back("左跨梁重心至墩顶高     右跨梁重心至墩顶高    活载等重心至墩顶高");
    l.push_back(ReportLine().bare(1, s.hl).bare(23, s.hr).bare(45, s.ho).str());
    l.emplace_back("承台底至冲刷线平均高度");
    l.push_back(ReportLine().bare(1, s.hs).str());
    l.emplace_back("墩顶平均惯性矩         承台惯性矩            墩身及墩帽高         承台高");
    l.push_back(ReportLine().bare(1, s.Ip).bare(23, s.Ic).bare(45, s.Hp).bare(66, s.Hc).str());
    l.emplace_back("墩身混凝土弹性模量");
    l.push_back(ReportLine().bare(1, s.Ep).str());
    l.emplace_back("设计地震烈度           地基土类型            综合影响系数");
    l.push_back(ReportLine().bare(1, s.intensity).bare(23, s.soilClass).bare(45, s.Cz).str());
    l.emplace_back("质点总数");
    // Counts the points given in the data. The pier top, which computeSeismicLoads adds as its
    // point 0, is not among them.
    l.push_back(ReportLine().bare(1, static_cast<double>(s.massPoints.size())).str());
    return l;
}

std::string reportMassPointCaption() {
    return "编号                   质点重量              质点重心至地面或河床高度";
}

std::string reportMassPointLine(int number, const MassPoint& point) {
    return ReportLine().bare(1, number).bare(23, point.weight).bare(45, point.height).str();
}

// SeismicResult holds F and Ms in units of 10 kN, while this function expects kN and does not
// scale: an F of 12.5 must arrive as 125.
std::vector<std::string> reportSeismicResultLines(double delta, double T, double betaD, double F,
                                                  double Ms, double N, double M, double H) {
    std::vector<std::string> l;
    l.emplace_back("");
    l.emplace_back("### 输出地震力计算结果 ###");
    l.emplace_back("墩顶位移        基本周期         动力系数          地震水平力          地震弯矩");
    l.push_back(ReportLine()
                    .mask(1, delta, "##.00000000")
                    .mask(17, T, "##.00000000")
                    .mask(34, betaD, "##.000")
                    .mask(51, F, "#######.000")
                    .mask(70, Ms, "#######.000")
                    .str());
    l.emplace_back("承台底总轴向力   承台底总弯矩     承台底总水平力");
    l.push_back(ReportLine()
                    .mask(1, N, "#######.000")
                    .mask(17, M, "#######.000")
                    .mask(34, H, "#######.000")
                    .str());
    l.emplace_back("");
    return l;
}

// Two elements, not four: neighbouring literals without a comma between them join into one string,
// and a comma added there would split a caption over two lines.
std::vector<std::string> reportStiffnessCaption() {
    return {"### 输出各类桩顶单位位移所需荷载 -------------------------------------"
            "各类桩地面处单位力产生的位移###",
            "编号  p1              p2              p3              p4              dhh      dhm  "
            "    dmh      dmm"};
}

std::string reportStiffnessLine(int number, const PileHeadStiffness& p, double alpha, double EI,
                                const FlexibilityCoefficients& c) {
    ReportLine line;
    line.mask(1, number, "##")
        .mask(7, p.p1, "#############.000")
        .mask(23, p.p2, "#############.000")
        .mask(39, p.p3, "#############.000")
        .mask(55, p.p4, "#############.000");
    // With alpha zero, negative or NaN the line ends after p4, because alpha is a divisor in the
    // four terms below.
    if (alpha > 0) {
        using std::pow;
        // The coefficients are dimensionless, and the power of alpha drops from 3 for displacement
        // under force to 1 for rotation under moment. EI is in units of 10 kN, so the final / 10
        // makes the result per kN: chh = 2.5, alpha = 0.5 and EI = 100000 give 0.0002 and then
        // 0.00002 m/kN.
        line.mask(71, c.chh / (pow(alpha, 3) * EI) / 10, "0.00e-")
            .mask(80, c.chm / (pow(alpha, 2) * EI) / 10, "0.00e-")
            .mask(89, c.cmh / (pow(alpha, 2) * EI) / 10, "0.00e-")
            .mask(98, c.cmm / (alpha * EI) / 10, "0.00e-");
    }
    return line.str();
}

std::vector<std::string> reportCapLines(const CapStiffness& k, double alpha,
                                        const CapDisplacements& d) {
    std::vector<std::string> l;
    l.emplace_back("### 输出承台单位位移所需荷载 ###");
    l.emplace_back("raa            rbb             rpp             rpa             rba             rpb");
    l.push_back(ReportLine()
                    .mask(1, k.raa, "############.0")
                    .mask(16, k.rbb, "############.0")
                    .mask(32, k.rpp, "############.0")
                    .mask(48, k.rpa, "############.0")
                    .mask(64, k.rba, "############.0")
                    .mask(80, k.rpb, "############.0")
                    .str());
    l.emplace_back("");
    l.emplace_back("### 输出承台位移计算结果 ###");
    l.emplace_back("");
    l.emplace_back("变形系数a      承台竖向位移     承台水平位移    承台转角");
    // The order follows the caption, vertical before horizontal, so d.b comes before d.a. Swapping
    // them into alphabetical order would print each under the other's heading.
    l.push_back(ReportLine()
                    .mask(1, alpha, "#.000000")
                    .mask(16, d.b, "##.000000")
                    .mask(32, d.a, "##.000000")
                    .mask(48, d.beta, "##.000000")
                    .str());
    return l;
}

std::vector<std::string> reportPileBlocksCaption() { return {"", "### 输出各类桩计算结果 ###"}; }

// Expects the output of pileTypeOutput, already in kN and cut. The block's length varies with the
// number of computed rows, unlike the padded table of plotPileTypeBlock.
std::vector<std::string> reportPileTypeBlock(const PileTypeOutput& o) {
    std::vector<std::string> l;
    const std::string i = digits(o.number);
    l.emplace_back("");
    l.push_back("第 " + i + " 类桩");
    l.push_back(ReportLine()
                    .text(1, "桩顶轴向力N(" + i + ")")
                    .text(15, "桩顶弯矩M(" + i + ")")
                    .text(32, "桩顶剪力Q(" + i + ")")
                    .text(49, "al")
                    .str());
    l.push_back(ReportLine()
                    .mask(1, o.N, "#######.000")
                    .mask(20, o.M, "#######.000")
                    .mask(40, o.Q, "#######.000")
                    .mask(60, o.al, "###.00000")
                    .str());
    l.emplace_back("");
    // The two captions differ by one blank before the last heading; the values below use the same
    // columns in both cases.
    l.emplace_back(o.noCover
                       ? "最大位移       最大转角         最大弯矩        最大剪力        最大土压力"
                       : "最大位移       最大转角         最大弯矩        最大剪力         最大土压力");
    l.push_back(ReportLine()
                    .mask(1, o.maxY, "##.000000")
                    .mask(16, o.maxPhi, "##.000000")
                    .mask(32, o.maxM, "#######.000")
                    .mask(48, o.maxQ, "#######.000")
                    .mask(64, o.maxP, "#######.000")
                    .str());
    l.emplace_back("");
    // pileTypeOutput fills no rows for such a pile type, so the note takes the place of the table.
    if (o.noCover) {
        l.emplace_back("无覆盖层嵌入桩！");
        return l;
    }
    l.emplace_back("ay   入土深度 位移          转角         弯矩         剪力         土压力");
    for (const ProfileRow& r : o.rows)
        l.push_back(ReportLine()
                        .mask(1, r.z, "#.0")
                        .mask(7, r.t, "###.000")
                        .mask(15, r.y, "##.000000")
                        .mask(28, r.phi, "##.000000")
                        .mask(41, r.Mz, "#######.000")
                        .mask(54, r.Qz, "#######.000")
                        .mask(67, r.p, "#######.000")
                        .str());
    // Comes after the table and appears in the report alone; plotPileTypeBlock does not pass the
    // rigid flag on.
    if (o.rigid) l.emplace_back("刚性桩！");
    return l;
}

std::string plotCountLine(int pileTypeCount) { return tx::bareNumber(pileTypeCount); }

// Same values, masks and columns as the last line of reportCapLines, again with d.b before d.a.
std::string plotCapLine(double alpha, const CapDisplacements& d) {
    return PlotLine()
        .mask(1, alpha, "#.000000")
        .mask(16, d.b, "##.000000")
        .mask(32, d.a, "##.000000")
        .mask(48, d.beta, "##.000000")
        .str();
}

// A covered pile type gives kMaxProfileRow + 4 lines: number, head forces, maxima and
// kMaxProfileRow + 1 table rows. One without cover gives 4, with the note as the fourth, so a
// reader has to look at that line to know where the next block starts.
std::vector<std::string> plotPileTypeBlock(const PileTypeOutput& o) {
    std::vector<std::string> l;
    l.push_back(digits(o.number));
    l.push_back(PlotLine()
                    .mask(1, o.N, "#######.000")
                    .mask(20, o.M, "#######.000")
                    .mask(40, o.Q, "#######.000")
                    .mask(60, o.al, "###.00000")
                    .str());
    l.push_back(PlotLine()
                    .mask(1, o.maxY, "##.000000")
                    .mask(16, o.maxPhi, "##.000000")
                    .mask(32, o.maxM, "#######.000")
                    .mask(48, o.maxQ, "#######.000")
                    .mask(64, o.maxP, "#######.000")
                    .str());
    if (o.noCover) {
        l.emplace_back("无覆盖层嵌入桩！");
        return l;
    }
    // kMaxProfileRow is the highest index, not the count, hence <=. With 3 computed rows, j = 0 to
    // 2 print them and the rest print fillers.
    for (int j = 0; j <= kMaxProfileRow; ++j) {
        // Rows past the computed ones are zero fillers: depth 0 tells the drawing to stop.
        const ProfileRow r = j < static_cast<int>(o.rows.size()) ? o.rows[static_cast<std::size_t>(j)]
                                                                 : ProfileRow{};
        l.push_back(PlotLine()
                        .mask(1, r.z, "#.0")
                        .mask(7, r.t, "###.000")
                        .mask(15, r.y, "##.000000")
                        .mask(28, r.phi, "##.000000")
                        .mask(41, r.Mz, "#######.000")
                        .mask(54, r.Qz, "#######.000")
                        .mask(67, r.p, "#######.000")
                        .str());
    }
    return l;
}

}  // namespace molva::borlund
