/*
 * Gathers the figures a manual quotes by running the calculations and picking values out of their
 * results. computeManualNumbers calls one function per calculation, and all of them write into the
 * same Numbers through put, which refuses a key given twice. Where a calculation writes a report,
 * the function finds a heading with findLine and counts lines and items from there, so the layout
 * under each heading is a fixed expectation. Anything missing or out of place throws NumbersError,
 * and no partial set is returned. Values mostly stay text as printed and become numbers only to be
 * compared or rounded.
 */
#include "tools/manual_numbers/manual_numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <vector>

#include "borlund/pile_calculation/pile_run.h"
#include "common/codes/result_set.h"
#include "fenwarik/cable/cable_inputs.h"
#include "fenwarik/cable/main_cable.h"
#include "fenwarik/cable/point_load.h"
#include "mordavex/analysis_run/core/staged_run.h"
#include "platform/text/numbers.h"
#include "platform/text/text_file.h"
#include "quenit/loss_calculation/loss_calculation.h"
#include "quenit/profile_plot/profile_check.h"
#include "quenit/tendon_table/file/tendon_file.h"

namespace fs = std::filesystem;

namespace molva::manual {

namespace {

using Lines = std::vector<std::string>;

// emplace leaves an existing entry alone and reports it, so a repeated key, such as a node listed
// twice in a table, stops the run instead of hiding one of the values.
void put(Numbers& n, const std::string& key, std::string value) {
    if (!n.emplace(key, std::move(value)).second) throw NumbersError("value " + key + " given twice");
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

// Only spaces are dropped in front, while trimRight also takes line-end characters. A line of
// nothing but spaces gives an empty string.
std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return trimRight(std::string(s.substr(first)));
}

// Empty lines are kept, so offsets from a heading stay true to the file. "a\r\nb\n" gives "a", "b"
// and a last empty line, and an empty text gives one empty line.
Lines splitLines(std::string_view text) {
    Lines lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        lines.push_back(trimRight(std::string(text.substr(start, end - start))));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

Lines fileLines(const fs::path& file, text::FileKind kind) { return splitLines(text::readTextFile(file, kind)); }

// Runs of spaces count as one gap, so columns may be padded to any width. A tab is not a separator
// and stays inside its item.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// The first line at or after `from` that holds `needle`.
std::size_t findLine(const Lines& lines, std::string_view needle, const std::string& file, std::size_t from = 0) {
    // A heading that occurs more than once is told apart by `from`: callers pass the line of the
    // block they are in.
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos) return i;
    throw NumbersError(file + " has no line with \"" + std::string(needle) + "\"");
}

// The table loops below have no upper bound of their own. They rely on this throw when a report
// ends before a line that closes the table. The message counts lines from 1, the index from 0.
const std::string& lineAt(const Lines& lines, std::size_t i, const std::string& file) {
    if (i >= lines.size()) throw NumbersError(file + " ends before line " + std::to_string(i + 1));
    return lines[i];
}

// The items of a line, at least `count` of them.
std::vector<std::string> itemsAt(const Lines& lines, std::size_t i, std::size_t count, const std::string& file) {
    // Extra items are accepted. Afterwards the caller may use every index below `count` without a
    // further check.
    std::vector<std::string> w = words(lineAt(lines, i, file));
    if (w.size() < count)
        throw NumbersError(file + " line " + std::to_string(i + 1) + " has " + std::to_string(w.size()) +
                           " items, not " + std::to_string(count) + ": " + lines[i]);
    return w;
}

// `where` serves only the message, which names the source of the text that could not be read.
double number(std::string_view printed, const std::string& where) {
    const std::optional<double> v = text::tryParseNumber(printed);
    if (!v) throw NumbersError(where + ": \"" + std::string(printed) + "\" is no number");
    return *v;
}

// Digits only: a sign, a point or an empty string fails. The table loops use it to tell a row that
// starts with a node or element number from the line after the table.
bool isWhole(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ------------------------------------------------------------------------------ mordavex

void trussNumbers(const fs::path& samples, const fs::path& scratch, Numbers& n) {
    // Each run gets a subfolder of its own, because this run and the beam's write a report of the
    // same name.
    const fs::path folder = scratch / "mordavex";
    fs::create_directories(folder);
    namespace run = mordavex::run;
    run::RunSummary summary;
    try {
        summary = run::RunStagedAnalysis({samples / "功能测试trussNew.doc", folder});
    } catch (const mordavex::RunDataError& e) {
        // The run's own error becomes a NumbersError that names the sample and carries the run's
        // failure text.
        throw NumbersError("the staged run of 功能测试trussNew.doc failed: " + run::runFailureText(e));
    }
    put(n, "truss.stages", std::to_string(summary.stages));
    put(n, "truss.releases", std::to_string(summary.releases));

    const std::string reportName(codes::kReportFile);
    const Lines report = fileLines(folder / reportName, text::FileKind::Report);

    // The summary of the largest absolute values: per node a line of values and a line of the
    // stages they occur in.
    struct NodeRow {
        std::string node;
        // Index k means the same in both arrays and in kNodeItems: 0 for dx, 1 for dy, 2 for rot.
        std::array<std::string, 3> value, stage;
    };
    std::vector<NodeRow> nodes;
    // Rows begin two lines below the heading and take two lines each: the first node at +2 with
    // its stages at +3, the second node at +4.
    for (std::size_t i = findLine(report, "节点总位移最大绝对值汇总", reportName) + 2;; i += 2) {
        const std::vector<std::string> w = words(lineAt(report, i, reportName));
        // The first line that is not a whole number with three values ends the table.
        if (w.size() != 4 || !isWhole(w[0])) break;
        const std::vector<std::string> s = itemsAt(report, i + 1, 4, reportName);
        // Makes sure the two-line step has not slipped, which would pair values with the wrong
        // stages.
        if (s[0] != "相应工况") throw NumbersError(reportName + ": no stages under node " + w[0]);
        nodes.push_back({w[0], {w[1], w[2], w[3]}, {s[1], s[2], s[3]}});
    }
    // An empty table would otherwise go unnoticed until max_element returned the end, which must
    // not be dereferenced.
    if (nodes.empty()) throw NumbersError(reportName + ": no node in the summary of absolute maxima");
    put(n, "truss.nodes", std::to_string(nodes.size()));
    static constexpr const char* kNodeItems[] = {"dx", "dy", "rot"};
    for (const NodeRow& r : nodes)
        for (int k = 0; k < 3; ++k) {
            // Node 5 gives "truss.node.5.dx" for the value and "truss.node.5.dx.stage" for the
            // stage it occurs in.
            const std::string key = "truss.node." + r.node + "." + kNodeItems[k];
            put(n, key, r.value[k]);
            put(n, key + ".stage", r.stage[k]);
        }
    // The node that moves most in each direction.
    for (int k = 0; k < 2; ++k) {
        // Compared by magnitude, so -12.5 beats 11.0, but the value put below keeps its printed
        // sign. Of equal magnitudes the first node in the table wins. Rotation is left out by the
        // bound of 2.
        const auto largest = std::max_element(nodes.begin(), nodes.end(), [&](const NodeRow& a, const NodeRow& b) {
            return std::fabs(number(a.value[k], reportName)) < std::fabs(number(b.value[k], reportName));
        });
        const std::string key = std::string("truss.") + kNodeItems[k];
        put(n, key + ".node", largest->node);
        put(n, key + ".value", largest->value[k]);
        put(n, key + ".stage", largest->stage[k]);
    }

    // The cables' moduli after the last stage: the last table before END.
    std::size_t table = std::string::npos;
    // Each further heading overwrites `table`, so the last one before END remains; npos afterwards
    // means there was none.
    for (std::size_t i = 0; i < report.size() && trim(report[i]) != "END"; ++i)
        if (report[i].find("### 修正模量 ###") != std::string::npos) table = i;
    if (table == std::string::npos) throw NumbersError(reportName + " has no table of corrected moduli");
    std::vector<std::pair<std::string, std::string>> moduli;  // cable, GPa
    for (std::size_t i = table + 2;; ++i) {
        const std::vector<std::string> w = words(lineAt(report, i, reportName));
        // A cable number and its modulus make a row; any other line closes the table.
        if (w.size() != 2 || !isWhole(w[0])) break;
        moduli.emplace_back(w[0], w[1]);
    }
    if (moduli.empty()) throw NumbersError(reportName + ": the last table of corrected moduli is empty");
    // The printed moduli are compared as numbers, since as text "98.50" would sort after "105.20".
    // With equal values the lowest is the first such cable and the highest the last.
    const auto [lowest, highest] = std::minmax_element(moduli.begin(), moduli.end(), [&](const auto& a, const auto& b) {
        return number(a.second, reportName) < number(b.second, reportName);
    });
    put(n, "truss.cables", std::to_string(moduli.size()));
    put(n, "truss.moduli.min", text::formatMask(number(lowest->second, reportName), "0.00"));
    put(n, "truss.moduli.min.cable", lowest->first);
    put(n, "truss.moduli.max", text::formatMask(number(highest->second, reportName), "0.00"));
    put(n, "truss.moduli.max.cable", highest->first);

    // The largest stress of a cable over all stages, from the summary of absolute maxima.
    static const std::regex stressRow(R"(^\s*(\d+)\s+(\d+)\s*--\s*(\d+)\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s*$)");
    const std::size_t stresses = findLine(report, "翼缘总应力最大绝对值汇总", reportName);
    struct Largest {
        // Below any real magnitude, so even a stress of zero is taken; if it is still negative
        // after the loop, no cable was found.
        double magnitude = -1;
        std::string element, from, to, value, stage;
    } cable;
    for (std::size_t i = stresses + 2;; i += 2) {
        std::smatch m;
        // A reference and not a copy made in the call: the match results point into this string
        // and are used further down.
        const std::string& line = lineAt(report, i, reportName);
        // A row is element, node -- node and four stresses, captured as m[1] to m[7]. The first
        // line of another form ends the table.
        if (!std::regex_match(line, m, stressRow)) break;
        // The line below holds a label and then four stages, so stress m[4 + k] belongs to stage
        // s[1 + k].
        const std::vector<std::string> s = itemsAt(report, i + 1, 5, reportName);
        // The summary does not mark cables. An element counts as one when its number stands in the
        // table of moduli, which therefore has to be read first.
        const bool isCable = std::any_of(moduli.begin(), moduli.end(), [&](const auto& c) { return c.first == m[1]; });
        for (int k = 0; k < 4 && isCable; ++k) {
            const double v = std::fabs(number(m[4 + k].str(), reportName));
            // Strictly greater keeps the first of equal stresses. The printed text is stored
            // beside the magnitude, so the quoted value keeps its sign.
            if (v > cable.magnitude) cable = {v, m[1], m[2], m[3], m[4 + k], s[1 + k]};
        }
    }
    if (cable.magnitude < 0) throw NumbersError(reportName + ": no cable in the summary of stresses");
    put(n, "truss.cable.stress.element", cable.element);
    put(n, "truss.cable.stress.nodes", cable.from + "—" + cable.to);
    put(n, "truss.cable.stress.value", cable.value);
    put(n, "truss.cable.stress.stage", cable.stage);

    // The opening of stage 1's table of element end forces.
    const std::size_t forces = findLine(report, "本阶段单元两端(对应编号)轴向力", reportName);
    // The first of the four lines is the heading itself.
    for (int k = 0; k < 4; ++k)
        put(n, "truss.report.forces." + std::to_string(k + 1), lineAt(report, forces + k, reportName));

    // The opening of stage 1 in the displacement result file: the element block, the node block.
    const std::string mName(codes::kDisplacementFile);
    const Lines m = fileLines(folder / mName, text::FileKind::DisplacementResults);
    const std::size_t step = findLine(m, "STEP=", mName);
    const std::vector<std::string> elementCount = itemsAt(m, step + 1, 1, mName);
    // The element count stands right after the STEP line and one line per element follows, then
    // the node count. With STEP at index 0 and 20 elements, the elements fill 2 to 21 and the node
    // count is at 22.
    const std::size_t nodeCountLine = step + 2 + static_cast<std::size_t>(number(elementCount[0], mName));
    put(n, "truss.m.step", lineAt(m, step, mName));
    put(n, "truss.m.elements", lineAt(m, step + 1, mName));
    put(n, "truss.m.element.1", lineAt(m, step + 2, mName));
    put(n, "truss.m.element.2", lineAt(m, step + 3, mName));
    put(n, "truss.m.nodes", lineAt(m, nodeCountLine, mName));
    put(n, "truss.m.node.1", lineAt(m, nodeCountLine + 1, mName));
    put(n, "truss.m.node.2", lineAt(m, nodeCountLine + 2, mName));
}

// ------------------------------------------------------------------------------ quenit

// The simply supported beam with its load at mid-span (简支梁.txt): what the report gives for the
// values a user checks by hand.
void beamNumbers(const fs::path& samples, const fs::path& scratch, Numbers& n) {
    const fs::path folder = scratch / "beam";
    fs::create_directories(folder);
    namespace run = mordavex::run;
    try {
        run::RunStagedAnalysis({samples / "简支梁.txt", folder});
    } catch (const mordavex::RunDataError& e) {
        throw NumbersError("the staged run of 简支梁.txt failed: " + run::runFailureText(e));
    }
    const std::string name(codes::kReportFile);
    const Lines report = fileLines(folder / name, text::FileKind::Report);
    const std::size_t step = findLine(report, "STEP=", name);
    // The search starts at `step`, so the same words earlier in the report are passed over.
    // `moved` is the line under the heading, and the rows start one below it.
    const std::size_t moved = findLine(report, "节点总位移", name, step) + 1;
    // The bounds fit this one sample: three node rows here, two element rows and three supports
    // below. Another beam would need other bounds.
    for (std::size_t i = moved + 1; i < moved + 4; ++i) {
        const std::vector<std::string> w = itemsAt(report, i, 4, name);
        put(n, "beam.node." + w[0] + ".dy", w[2]);
        put(n, "beam.node." + w[0] + ".rot", w[3]);
    }
    const std::size_t forces = findLine(report, "单元总内力", name, step) + 1;
    for (std::size_t i = forces + 1; i < forces + 3; ++i) {
        const std::vector<std::string> w = itemsAt(report, i, 9, name);
        static constexpr const char* kEnds[] = {"ni", "mi", "qi", "nj", "mj", "qj"};
        // Three items stand before the end forces, so these are items 3 to 8, the reason for
        // asking for nine.
        for (int k = 0; k < 6; ++k) put(n, "beam.element." + w[0] + "." + kEnds[k], w[3 + k]);
    }
    const std::size_t stresses = findLine(report, "翼缘总应力(MPa)", name, step) + 1;
    // Only the first row of stresses is used, and it is quoted as element 1.
    const std::vector<std::string> w = itemsAt(report, stresses + 1, 7, name);
    put(n, "beam.element.1.strjt", w[5]);
    put(n, "beam.element.1.strjb", w[6]);
    const std::size_t reactions = findLine(report, "支点总反力(kN)", name, step);
    // Here the rows follow the heading directly, unlike the tables above, which have a line in
    // between.
    for (std::size_t i = reactions + 1; i < reactions + 4; ++i) {
        const std::vector<std::string> r = itemsAt(report, i, 3, name);
        put(n, "beam.reaction." + r[0], r[2]);
    }
}

// Reads the tendon file once, checks that its profiles draw, and then calculates each tendon by
// itself. The results come partly from the fields of the result and partly from its text, where
// the printed form is what is quoted.
void tendonNumbers(const fs::path& samples, Numbers& n) {
    using namespace quenit;
    const TendonFileContents file = readTendonFile(samples / "功能测试quen.doc");
    // The file's table is indexed by column first, while the callers pass the tendon first; the
    // swap happens here alone.
    auto cell = [&](int tendon, int column) { return file.table[column][tendon]; };
    auto length = [&](int box) { return file.lengths[box]; };

    const plot::CheckOutcome drawn = plot::checkProfiles(cell, length);
    // Both conditions are needed, as the extents are optional and are dereferenced right after.
    if (!drawn.passed || !drawn.extents) throw NumbersError("功能测试quen.doc does not draw: " + drawn.message);
    put(n, "quen.x.min", plot::mask3(drawn.extents->xMin));
    put(n, "quen.x.max", plot::mask3(drawn.extents->xMax));
    put(n, "quen.y.min", plot::mask3(drawn.extents->yMin));
    put(n, "quen.y.max", plot::mask3(drawn.extents->yMax));

    // Tendons are numbered from 1, so the test looks at the next one, in column 1. The limit is
    // checked first, which keeps the highest tendon asked for at kFileTendons.
    int tendons = 0;
    while (tendons < kFileTendons && !plot::endsDefinedTendons(cell(tendons + 1, 1))) ++tendons;
    put(n, "quen.tendons", std::to_string(tendons));

    // The worked example stresses tendon 3 from its I end, tendon 4 from its J end, the others
    // from both ends; every other parameter keeps the window's default.
    for (int t = 1; t <= tendons; ++t) {
        // A new input for every tendon, so the cells appended below never pile up and the mode of
        // tendon 3 or 4 does not carry over.
        CalculationInput in;
        in.tendonChoice = t;
        for (int c = 0; c < kTendonColumns; ++c) in.cells.push_back(cell(t, c));
        in.segmentLengths.assign(file.lengths.begin(), file.lengths.end());
        in.projectName = file.projectName;
        in.parameters.mode = t == 3 ? StressingMode::IEnd : t == 4 ? StressingMode::JEnd : StressingMode::BothEnds;
        const CalculationResult r = runCalculation(in);
        const std::string name = "tendon " + std::to_string(t);
        if (!r.completed()) throw NumbersError("the calculation of " + name + " stopped: " + r.stopMessage);
        const std::string key = "quen." + std::to_string(t) + ".";
        const Lines text = splitLines(r.text);

        static const std::regex lengthLine(R"(预应力钢筋的总长度\(m\)：(\S+)\s+建议伸长量修正值\(%\)：(\S+))");
        static const std::regex elongationLine(R"(总伸长量\(未修正,单位mm\)：([^(]+)\(修正后:([^)]+)\))");
        std::smatch lm, em;
        // The lines are held by reference in `text`, because the match results point into them and
        // are read until the values are put.
        const std::string& l = text[findLine(text, "建议伸长量修正值", name)];
        const std::string& e = text[findLine(text, "总伸长量(未修正", name)];
        // With "…：123.4(修正后:120.1)" the second pattern captures "123.4" up to the bracket and
        // "120.1" inside it. The captured text is quoted unchanged.
        if (!std::regex_search(l, lm, lengthLine) || !std::regex_search(e, em, elongationLine))
            throw NumbersError(name + ": the length or elongation line changed its form");
        put(n, key + "mode", in.parameters.mode == StressingMode::BothEnds ? "两端张拉"
                             : in.parameters.mode == StressingMode::IEnd ? "I单端张拉"
                                                                         : "J单端张拉");
        put(n, key + "length", lm[1]);
        put(n, key + "reverse", std::to_string(r.geometry.reverseCurveCount));
        // Taken from the result's field with three decimals. The percentage captured from the
        // length line is not used.
        put(n, key + "correction", text::formatMask(r.elongationCorrection, "0.000"));
        put(n, key + "elongation", em[1]);
        put(n, key + "corrected", em[2]);
        put(n, key + "theoretical", r.theoreticalText);
        std::string hint = r.hint;
        // size() counts bytes, as erase does: the three characters of the prefix take nine in
        // UTF-8.
        if (hint.rfind("提示：", 0) == 0) hint.erase(0, std::string("提示：").size());
        // numbersFileText writes one line per value, so a line break inside the hint would split
        // its entry.
        hint.erase(std::remove_if(hint.begin(), hint.end(), [](char c) { return c == '\r' || c == '\n'; }), hint.end());
        put(n, key + "hint", hint);

        // The force under the anchor at the stressed end and its lowest value along the tendon.
        if (r.forces.empty() || r.forces.size() != r.sections.size()) throw NumbersError(name + ": no force table");
        put(n, key + "force2.start", text::formatMask(r.forces.front().effectiveForce2, "0.000"));
        put(n, key + "force2.end", text::formatMask(r.forces.back().effectiveForce2, "0.000"));
        const auto low = std::min_element(r.forces.begin(), r.forces.end(), [](const ForceRow& a, const ForceRow& b) {
            return a.effectiveForce2 < b.effectiveForce2;
        });
        put(n, key + "force2.min", text::formatMask(low->effectiveForce2, "0.000"));
        // The position of the lowest force is turned into an index, and the section with the same
        // index gives its x. Of equal forces the first is used.
        put(n, key + "force2.min.x", text::formatMask(r.sections[low - r.forces.begin()].x, "0.000"));
        put(n, key + "f3", text::formatMask(r.forces.front().anchorageSetLoss, "0.000"));
        // With both ends stressed the count is halved in whole numbers, so 4 gives 2 and 5 also
        // gives 2; with one end it is used in full.
        put(n, key + "reverse.used",
            std::to_string(in.parameters.mode == StressingMode::BothEnds ? r.geometry.reverseCurveCount / 2
                                                                        : r.geometry.reverseCurveCount));
    }
}

// ------------------------------------------------------------------------------ borlund

void pileNumbers(const fs::path& samples, const fs::path& scratch, Numbers& n) {
    const fs::path folder = scratch / "borlund";
    fs::create_directories(folder);
    const borlund::RunOutcome run = borlund::runPileGroupCalculation(samples / "功能测试pile.doc", folder);
    // This calculation reports failure in its outcome, so it is checked before the report is
    // opened.
    if (!run.completed()) throw NumbersError("the pile calculation of 功能测试pile.doc failed: " + run.message);

    const std::string name = borlund::kReportFileName;
    const Lines report = fileLines(folder / name, text::FileKind::Report);

    const std::size_t seismic = findLine(report, "墩顶位移", name);
    const std::vector<std::string> s = itemsAt(report, seismic + 1, 5, name);
    // The values in this report pass through proseNumber, which gives ".35" the zero a sentence
    // needs: "0.35".
    put(n, "pile.seismic.delta", proseNumber(s[0]));
    put(n, "pile.seismic.period", proseNumber(s[1]));
    put(n, "pile.seismic.beta", proseNumber(s[2]));
    put(n, "pile.seismic.force", proseNumber(s[3]));
    put(n, "pile.seismic.moment", proseNumber(s[4]));
    const std::vector<std::string> total = itemsAt(report, findLine(report, "承台底总轴向力", name) + 1, 3, name);
    put(n, "pile.total.n", proseNumber(total[0]));
    put(n, "pile.total.m", proseNumber(total[1]));
    put(n, "pile.total.h", proseNumber(total[2]));

    const int types = static_cast<int>(run.pileTypes.size());
    put(n, "pile.types", std::to_string(types));
    // The first row lies two lines below the heading, so type 1 is read at `stiffness` itself and
    // type 3 two lines on.
    const std::size_t stiffness = findLine(report, "### 输出各类桩顶单位位移所需荷载", name) + 2;
    for (int t = 1; t <= types; ++t) {
        const std::vector<std::string> p = itemsAt(report, stiffness + t - 1, 5, name);
        // The row's own number must agree with the type, or values would go under the key of
        // another type.
        if (p[0] != std::to_string(t)) throw NumbersError(name + ": no stiffness row of pile type " + std::to_string(t));
        for (int k = 1; k <= 4; ++k) put(n, "pile." + std::to_string(t) + ".p" + std::to_string(k), proseNumber(p[k]));
    }
    // The six values are matched to kCap by position alone, so the two orders must agree.
    const std::vector<std::string> cap = itemsAt(report, findLine(report, "### 输出承台单位位移所需荷载", name) + 2, 6, name);
    static constexpr const char* kCap[] = {"raa", "rbb", "rpp", "rpa", "rba", "rpb"};
    for (int k = 0; k < 6; ++k) put(n, std::string("pile.cap.") + kCap[k], proseNumber(cap[k]));
    const std::vector<std::string> d = itemsAt(report, findLine(report, "变形系数a", name) + 1, 4, name);
    put(n, "pile.alpha", proseNumber(d[0]));
    put(n, "pile.cap.vertical", proseNumber(d[1]));
    put(n, "pile.cap.horizontal", proseNumber(d[2]));
    put(n, "pile.cap.rotation", proseNumber(d[3]));

    for (int t = 1; t <= types; ++t) {
        const std::string key = "pile." + std::to_string(t) + ".";
        // Searches for this type's tables start at its own heading. Without `block` every type
        // would be given the tables of the first.
        const std::size_t block = findLine(report, "第 " + std::to_string(t) + " 类桩", name);
        // The row must have four items, of which the first three are quoted.
        const std::vector<std::string> head = itemsAt(report, block + 2, 4, name);
        put(n, key + "n", proseNumber(head[0]));
        put(n, key + "m", proseNumber(head[1]));
        put(n, key + "q", proseNumber(head[2]));
        const std::vector<std::string> most = itemsAt(report, findLine(report, "最大位移", name, block) + 1, 5, name);
        static constexpr const char* kMost[] = {"max.y", "max.phi", "max.m", "max.q", "max.p"};
        for (int k = 0; k < 5; ++k) put(n, key + kMost[k], proseNumber(most[k]));
        // The table along the pile: reduced depth, depth, displacement, rotation, moment, shear,
        // soil pressure.
        std::size_t row = findLine(report, "入土深度", name, block) + 1;
        std::vector<std::vector<std::string>> rows;
        for (;; ++row) {
            const std::vector<std::string> w = words(lineAt(report, row, name));
            // Any line without exactly seven items ends the table, an empty one included.
            if (w.size() != 7) break;
            rows.push_back(w);
        }
        // Two rows are the least from which the step can be taken.
        if (rows.size() < 2) throw NumbersError(name + ": pile type " + std::to_string(t) + " has no table");
        put(n, key + "rows", std::to_string(rows.size()));
        put(n, key + "ay.first", proseNumber(rows.front()[0]));
        put(n, key + "ay.last", proseNumber(rows.back()[0]));
        // The step is the difference of the first two rows. Rounding to one decimal removes the
        // binary remainder: 0.3 - 0.2 gives 0.0999… and is put as 0.1.
        put(n, key + "ay.step", proseNumber(text::formatMask(number(rows[1][0], name) - number(rows[0][0], name), "0.0")));
        // Item 4 is the moment. Its sign is ignored in the comparison, and the first of equal rows
        // gives the depth.
        const auto deepest = std::max_element(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            return std::fabs(number(a[4], name)) < std::fabs(number(b[4], name));
        });
        put(n, key + "max.m.depth", proseNumber((*deepest)[1]));
        put(n, key + "max.m.row", proseNumber((*deepest)[4]));  // rounded, where the maximum is truncated
    }

    const std::string plotName = borlund::kPlotFileName;
    const Lines plot = fileLines(folder / plotName, text::FileKind::PilePlotData);
    // The first seven lines are quoted as they stand, without proseNumber, so their leading spaces
    // remain.
    for (int k = 0; k < 7; ++k) put(n, "pile.plot." + std::to_string(k + 1), lineAt(plot, k, plotName));
}

// ------------------------------------------------------------------------------ fenwarik

void cableNumbers(Numbers& n) {
    using namespace fenwarik;
    // Needs neither samples nor a scratch folder: the input is made of the default texts, and the
    // results are read from the returned structure.
    CableRunInput in;
    in.cable = defaultCableTexts();
    in.method3 = true;  // "计算各点矢度(需要较长时间！)" ticked, as the worked example does
    const CableRunResult r = runCable(in);
    if (r.end != RunEnd::Normal) throw NumbersError("fenwarik's default cable did not run to its end");
    // The result boxes of the main window and of its elastic catenary, each by its key.
    const ElasticBoxes& e = r.elastic.boxes;
    // Pointers to the optionals, not their values, so that an empty box can be found and named in
    // the loop. They lead into `r`, which must outlive the array.
    const std::pair<const char*, const std::optional<std::string>*> boxes[] = {
        {"length", &r.length},          {"elongation", &r.elongation},     {"unstressed", &r.unstressed},
        {"chord", &r.chord},            {"parabolic", &r.parabolicLength}, {"stress", &r.stress},
        {"elastic.na", &e.Na},          {"elastic.nb", &e.Nb},             {"elastic.ka", &e.Ka},
        {"elastic.kb", &e.Kb},          {"elastic.ta", &e.Ta},             {"elastic.tb", &e.Tb},
        {"elastic.length", &e.S},       {"elastic.elongation", &e.dL},     {"elastic.unstressed", &e.S0},
        {"elastic.fmax", &e.fmax},      {"elastic.fmid", &e.fmid},
    };
    for (const auto& [key, text] : boxes) {
        if (!*text) throw NumbersError(std::string("fenwarik left its box for ") + key + " empty");
        // The first star follows the pointer, the second opens the optional, which the line above
        // has shown to be filled.
        put(n, std::string("cable.") + key, **text);
    }
    if (r.notices.empty()) throw NumbersError("fenwarik's vertex search said nothing");
    put(n, "cable.vertex.notice", r.notices.front().text);
    static const std::regex origin(R"(悬链线原点坐标([xy])0=([^(]+)\(m\))");
    for (const std::string& line : splitLines(r.resultBox)) {
        std::smatch m;
        // The captured letter becomes the end of the key, x or y. Other lines of the box are
        // passed over, and a second line for the same axis would make put throw.
        if (std::regex_search(line, m, origin)) put(n, "cable.vertex." + m[1].str(), m[2]);
    }
    // The loop above does not notice a missing line, so both keys are checked here.
    if (!n.count("cable.vertex.x") || !n.count("cable.vertex.y")) throw NumbersError("fenwarik gave no vertex");

    // The point-load window with its first load and two more added by "增加" from its boxes'
    // start values (force 100.000 kN, distance 10.000 m, increment 10 m).
    std::string list = kInitialLoadList;
    // The initial list holds load number 1. Each addition returns the new list, the next distance
    // and the new last number, and all three must go into the next call.
    int last = 1;
    std::string distance = "10.000";
    for (int k = 0; k < 2; ++k) {
        const std::optional<AddedLoad> added = addLoadLine(list, last, "100.000", distance, "10");
        if (!added) throw NumbersError("fenwarik refused to add a point load");
        list = added->loadList;
        distance = added->distanceText;
        last = added->lastLoadNumber;
    }
    const PointLoadRunResult p = runPointLoad({in.cable, list});
    // The count is optional and dereferenced below, so it is checked together with completion.
    if (!p.completed || !p.loadCount) throw NumbersError("fenwarik's point-load cable did not run to its end");
    put(n, "cable.loads.count", std::to_string(*p.loadCount));
    put(n, "cable.loads.length", p.totalLength);
    put(n, "cable.loads.elongation", p.totalElongation);
    put(n, "cable.loads.unstressed", p.totalUnstressed);
}

}  // namespace

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string proseNumber(std::string_view printed) {
    std::string s = trim(printed);
    // The index of the first character after a sign: "-.35" has its point at 1 and becomes
    // "-0.35", while "1.5" is unchanged. Comparing the size first keeps an empty string or a lone
    // sign from being read past its end.
    const std::size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (s.size() > digits && s[digits] == '.') s.insert(digits, "0");
    return s;
}
#pragma GCC diagnostic pop

// The scratch folder must exist and be writable; the runs create their subfolders in it, and
// removing it is left to the caller.
Numbers computeManualNumbers(const fs::path& samples, const fs::path& scratch) {
    Numbers n;
    try {
        trussNumbers(samples, scratch, n);
        beamNumbers(samples, scratch, n);
        tendonNumbers(samples, n);
        pileNumbers(samples, scratch, n);
        cableNumbers(n);
    } catch (const NumbersError&) {
        // Passed on as it is. Other standard exceptions, such as those of the file system, are
        // turned into NumbersError with their text, so callers can expect one type.
        throw;
    } catch (const std::exception& e) {
        throw NumbersError(e.what());
    }
    return n;
}

// Nothing is escaped, so the form of one key, a tab and a value per line depends on values that
// hold no line break.
std::string numbersFileText(const Numbers& numbers) {
    std::string out;
    for (const auto& [key, value] : numbers) out += key + '\t' + value + '\n';
    return out;
}

}  // namespace molva::manual
