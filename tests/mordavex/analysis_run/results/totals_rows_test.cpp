// The rows of the stage totals, composed in blocks of fixed columns where they fit, are the kit's
// lines: through a sink that lends its memory and through one that takes lines one by one, with
// rows that do not fit (long values, four-digit nodes, five-digit elements) among them; the same
// for the rows of a stage end-force table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "mordavex/analysis_run/results/report.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/run_text/line_sink.h"
#include "mordavex/run_text/row_text.h"
#include "platform/text/line.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::results {
namespace {

// A sink lending rooms only just as large as asked, so that rows fill them and new ones are
// taken; lines end with CR LF in `bytes`.
class LendingSink final : public LineRoom {
public:
    using LineSink::put;
    void put(std::string_view utf8) override {
        ASSERT_FALSE(lent_) << "a line put while a room is out";
        bytes.append(utf8);
        bytes += "\r\n";
    }
    std::span<char> room(std::size_t least) override {
        lent_ = true;
        room_.assign(least + (rooms_++ % 3) * 40, '\x7F');
        return room_;
    }
    void putRoom(std::size_t size) override {
        ASSERT_TRUE(lent_);
        ASSERT_LE(size, room_.size());
        bytes.append(room_.data(), size);
        lent_ = false;
    }
    std::string bytes;

private:
    std::string room_;
    bool lent_ = false;
    int rooms_ = 0;
};

struct Outputs {
    LineCapture report, displacement, stress, stageTable;
    StageSinks sinks() { return {report, displacement, stress, stageTable}; }
};
struct LentOutputs {
    LendingSink report, displacement, stress, stageTable;
    StageSinks sinks() { return {report, displacement, stress, stageTable}; }
};

constexpr double kHuge = 1.2345678901e11;  // prints past the next value's column
constexpr double kNegativeZero = -0.0;

const std::vector<NodeTotal> kNodes = {
    {1, 0.061, -0.0114, 0.0123},  {2, 0, kNegativeZero, -1e-9}, {3, 0.0005, -0.0015, 0.25},
    {999, 123456.7, -99999.9994, 5.5}, {1000, 1e9, 2.5e-4, -100},  {12, kHuge, 1, 1},
    {13, 0.0105, 2.0005, 99.99995},  {14, -12345.678, 0.5, 0.5},  // ten characters: up to the next column
};
// Kept units: forces print times 10, stresses times 0.1.
const std::vector<ElementTotal> kElements = {
    {1, 215, 207, {-3.62, 0, 0, -3.62, 0, 0}, {1.5, -2.5, 0, kNegativeZero}},
    {2, 240, 269, {11.145, 0.0005, 0.188, 11.051, -1e-12, -0.188}, {0.005, 0.015, -0.025, 12345.675}},
    {9999, 999, 1, {0.0015, 0.0025, -0.0035, 1234567.8, -999999.9995, 7}, {3, 4, 5, 6}},
    {3, 1000, 5, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
    {4, 5, 1000, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
    {10000, 1, 2, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
    {5, 6, 7, {kHuge, 1, 2, 3, 4, 5}, {kHuge, 1, 2, 3}},
    {6, 7, 8, {1, 2, 3, 4, 5, kHuge}, {1, 2, 3, kHuge}},
    {7, 8, 9, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0}},
};
const std::vector<SupportTotal> kSupports = {{1, 12.0201, 0.5}, {2, 1.02, -12.345}};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

void writeAll(const StageSinks& out, const StageTotals& totals, PrintedStageBlock& printed) {
    sizePrinted(printed, totals);
    // In pieces, as the run hands them to its composers.
    writeStageTotalsRows(out, totals, TotalsSection::Nodes, 0, 4, &printed);
    writeStageTotalsRows(out, totals, TotalsSection::Nodes, 4, totals.nodes.size(), &printed);
    writeStageTotalsRows(out, totals, TotalsSection::Forces, 0, 5, &printed);
    writeStageTotalsRows(out, totals, TotalsSection::Forces, 5, totals.elements.size(), &printed);
    writeStageTotalsRows(out, totals, TotalsSection::Stresses, 0, totals.elements.size(), &printed);
    writeStageTotalsRows(out, totals, TotalsSection::Supports, 0, totals.supports.size(), &printed);
}

double readBack(const std::string& text) { return text.empty() ? 0 : std::stod(text); }

TEST(TotalsRows, AreTheKitsLinesThroughEitherSink) {
    const StageTotals totals{kNodes, kElements, kSupports};
    Outputs lines;
    LentOutputs lent;
    PrintedStageBlock printed, printedLent;
    writeAll(lines.sinks(), totals, printed);
    writeAll(lent.sinks(), totals, printedLent);

    EXPECT_EQ(lent.report.bytes, joined(lines.report.lines));
    EXPECT_EQ(lent.displacement.bytes, joined(lines.displacement.lines));
    EXPECT_EQ(lent.stress.bytes, joined(lines.stress.lines));
    EXPECT_EQ(lent.stageTable.bytes, joined(lines.stageTable.lines));

    // The rows as the kit composes them, and the numbers the envelope phase keeps.
    using molva::text::Line;
    using molva::text::formatMask;
    std::vector<std::string> report{"节点总位移", "     节点 X向(cm)   Y向(cm)   转向(rad)"};
    std::vector<std::string> displacement{" 8 "}, stageTable{" 8 "}, stress;
    for (std::size_t i = 0; i < kNodes.size(); ++i) {
        const NodeTotal& n = kNodes[i];
        const double v[3] = {n.x, n.y, n.rotation / 100};
        Line line;
        line.at(6).mask(n.node, "####0");
        for (int k = 0; k < 3; ++k) {
            line.at(11 + 10 * k).mask(v[k], "#####0.000");
            EXPECT_EQ(printed.nodes[i].values[static_cast<std::size_t>(k)], readBack(formatMask(v[k], "#####0.000")));
        }
        report.push_back(line.str());
        displacement.push_back(line.str());
        stageTable.push_back(line.str());
    }
    auto elementRows = [&](std::size_t count, const char* mask, const char* stressElement, auto valuesOf,
                           const std::vector<PrintedStageBlock::Element>& kept) {
        stageTable.push_back(" 9 ");
        stress.push_back(" 9 ");
        for (std::size_t i = 0; i < kElements.size(); ++i) {
            const ElementTotal& e = kElements[i];
            const std::vector<double> v = valuesOf(e);
            Line r, t, s;
            r.at(1).mask(e.element, "###0").at(7).mask(e.nodeI, "##0").at(10).text("--").at(12).mask(e.nodeJ, "##0");
            t.at(1).mask(e.element, "###0").at(7).mask(e.nodeI, "###0").at(12).mask(e.nodeJ, "###0");
            s.at(1).mask(e.element, stressElement);
            for (std::size_t k = 0; k < count; ++k) {
                for (Line* l : {&r, &t, &s}) l->at(16 + 12 * static_cast<int>(k)).mask(v[k], mask);
                EXPECT_EQ(kept[i].values[k], readBack(formatMask(v[k], mask))) << e.element << " " << k;
            }
            report.push_back(r.str());
            stageTable.push_back(t.str());
            stress.push_back(s.str());
        }
    };
    report.push_back("单元总内力");
    report.push_back("编号    节点   Ni(kN)      Mi(kN.m)    Qi(kN)      Nj(kN)      Mj(kN.m)    Qj(kN)");
    elementRows(6, "########0.00", "###0", [](const ElementTotal& e) {
        const EndForces& f = e.forces;
        return std::vector<double>{f.axialI * 10, f.momentI * 10, f.shearI * 10, f.axialJ * 10, f.momentJ * 10, f.shearJ * 10};
    }, printed.forces);
    report.push_back("单元两端上(T)下(B)翼缘总应力(MPa)");
    report.push_back("编号    节点   STRIT.      STRIB.      STRJT.      STRJB.");
    elementRows(4, "#######0.000", "####0", [](const ElementTotal& e) {
        const FlangeStresses& st = e.stresses;
        return std::vector<double>{st.topI * 0.1, st.bottomI * 0.1, st.topJ * 0.1, st.bottomJ * 0.1};
    }, printed.stresses);

    auto rowsOf = [](const std::vector<std::string>& all, std::size_t count) {
        return std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
    };
    EXPECT_EQ(rowsOf(lines.report.lines, report.size()), report);
    EXPECT_EQ(rowsOf(lines.displacement.lines, displacement.size()), displacement);
    EXPECT_EQ(rowsOf(lines.stageTable.lines, stageTable.size()), stageTable);
    EXPECT_EQ(rowsOf(lines.stress.lines, stress.size()), stress);
}

// A value that cannot be printed stops the rows after the ones before it, through either sink.
TEST(TotalsRows, AValueThatIsNoNumberStopsAfterTheRowsBeforeIt) {
    std::vector<ElementTotal> elements = {kElements[0], kElements[1], kElements[0]};
    elements[1].forces.momentJ = std::numeric_limits<double>::quiet_NaN();
    const StageTotals totals{kNodes, elements, kSupports};
    Outputs lines;
    LentOutputs lent;
    PrintedStageBlock printed;
    sizePrinted(printed, totals);
    EXPECT_ANY_THROW(writeStageTotalsRows(lines.sinks(), totals, TotalsSection::Forces, 0, 3, &printed));
    EXPECT_ANY_THROW(writeStageTotalsRows(lent.sinks(), totals, TotalsSection::Forces, 0, 3, &printed));
    EXPECT_EQ(lent.report.bytes, joined(lines.report.lines));
    EXPECT_EQ(lent.stageTable.bytes, joined(lines.stageTable.lines));
    EXPECT_EQ(lent.stress.bytes, joined(lines.stress.lines));
    // The headings and the first element's rows, nothing of the second.
    EXPECT_EQ(lines.report.lines.size(), 3u);
    EXPECT_EQ(lines.stageTable.lines.size(), 2u);
}

// A stage end-force table's rows, in the pieces the run composes them in, are the kit's lines
// through either sink; a value that is no number stops them after the rows before it.
TEST(EndForceRows, AreTheKitsLinesThroughEitherSink) {
    std::vector<ElementForces> rows;
    for (const ElementTotal& e : kElements) rows.push_back({e.element, e.nodeI, e.nodeJ, e.forces});
    rows.push_back({1234, 12, 13, {-0.0005, 0.0005, kNegativeZero, 99999999.99, -0.004999, 0.125}});
    std::vector<std::string> expected;
    for (const ElementForces& e : rows) {
        const EndForces& f = e.forces;
        molva::text::Line r;
        r.at(1).mask(e.element, "##0").at(7).mask(e.nodeI, "##0").at(10).text("--").at(12).mask(e.nodeJ, "##0");
        const double v[6] = {f.axialI, f.momentI, f.shearI, f.axialJ, f.momentJ, f.shearJ};
        for (int k = 0; k < 6; ++k) r.at(16 + 12 * k).mask(v[k] * 10, "########0.00");
        expected.push_back(r.str());
    }
    const std::span<const ElementForces> all(rows);
    LineCapture lines;
    LendingSink lent;
    for (LineSink* sink : {static_cast<LineSink*>(&lines), static_cast<LineSink*>(&lent)}) {
        writeEndForceRows(*sink, all.first(4));
        writeEndForceRows(*sink, all.subspan(4));
    }
    EXPECT_EQ(lines.lines, expected);
    EXPECT_EQ(lent.bytes, joined(expected));

    rows[2].forces.shearJ = std::numeric_limits<double>::quiet_NaN();
    LineCapture stopped;
    LendingSink stoppedLent;
    EXPECT_ANY_THROW(writeEndForceRows(stopped, rows));
    EXPECT_ANY_THROW(writeEndForceRows(stoppedLent, rows));
    EXPECT_EQ(stopped.lines, std::vector<std::string>(expected.begin(), expected.begin() + 2));
    EXPECT_EQ(stoppedLent.bytes, joined(stopped.lines));
}

}  // namespace
}  // namespace molva::mordavex::results
