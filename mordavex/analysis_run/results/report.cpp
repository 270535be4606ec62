/*
 * Composes the report's head, stage banners, end-force tables, release lines and cable moduli, and
 * puts each line into the sink in the order of the calls. End-force rows have two routes, a quick
 * one that writes characters straight into the line's memory and a masked one for rows the first
 * cannot take; both must yield the same text. Callers pass forces, reactions and moduli in kept
 * units, and the factor 10 is applied here.
 */
#include "mordavex/analysis_run/results/report.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/run_text/composer.h"

namespace molva::mordavex::results {

using namespace detail;

namespace {

void put(LineSink& out, std::string_view text) { out.put(text); }

}  // namespace

void writeReportHead(LineSink& out, std::string_view projectName) {
    put(out, "");
    // The name is cut or padded to 100 characters, counted as UTF-8 characters and not as bytes: a
    // name of 3 characters is followed by 97 spaces.
    out.put("项目名称：" + projectNameField(projectName));
    put(out, "");
    put(out, "计    算：______________________ 日期：_________________");
    put(out, "");
    put(out, "复    核：______________________ 日期：_________________");
    put(out, "");
    put(out, "");
}

void writeStageBanner(LineSink& out, int stage) {
    constexpr std::string_view kStars = "              ************************** ";
    put(out, kStars);
    out.put(row().text("                    STEP=").zone().bare(stage).view());
    put(out, kStars);
}

void writeEndForceTableHeading(LineSink& out) {
    put(out, "本阶段单元两端(对应编号)轴向力(kN),弯矩(kN.m),剪力(kN)");
    put(out, "编号   节点    RNI.        RMI.        RQI.        RNJ.        RMJ.        RQJ.");
}

// Also the fallback of writeEndForceRows, so a change of column, mask or factor here has to be
// repeated there. A kept force of 12.5 prints as 125.00.
void writeEndForceRow(LineSink& out, const ElementForces& e) {
    const EndForces& f = e.forces;
    ColumnRow line;
    putRow(out, line, [&](auto& r) {
        r.at(1).mask(e.element, k000)
            .at(7).mask(e.nodeI, k000)
            .at(10).text("--")
            .at(12).mask(e.nodeJ, k000)
            .at(16).mask(f.axialI * 10, kForce)
            .at(28).mask(f.momentI * 10, kForce)
            .at(40).mask(f.shearI * 10, kForce)
            .at(52).mask(f.axialJ * 10, kForce)
            .at(64).mask(f.momentJ * 10, kForce)
            .at(76).mask(f.shearJ * 10, kForce);
    });
}

void writeEndForceRows(LineSink& out, std::span<const ElementForces> rows) {
    // Values from column 16, the element columns before them.
    constexpr std::size_t kFirst = 15;
    RowOut report(out);  // its place kept in the rows' own function, in registers
    const WideComposer wide = wideComposer<kForce>(1, 6, 12);
    for (const ElementForces& e : rows) {
        // The six forces are read as a plain array of doubles, so the member order of EndForces
        // must be the column order. The assertion guards the size, not the order.
        static_assert(std::is_standard_layout_v<EndForces> && sizeof(EndForces) == 6 * sizeof(double));
        // The values composed in the line's own memory; a row that falls back leaves what they
        // wrote there unused.
        char* const w = report.begin(kFirst + ValueBlock::kCopied);
        char* const values[] = {w + kFirst};
        std::size_t size = 0;
        if (e.element > 0 && e.element < 10000 && e.nodeI > 0 && e.nodeI < 1000 && e.nodeJ > 0 && e.nodeJ < 1000 &&
            composeScaledInto<kForce>(wide, values, &e.forces, 10, 6, 12, nullptr, size)) {
            // Blanks go down first because the numbers are laid over them. The word for the second
            // node ends at w[14], directly before the values.
            std::memcpy(w, kBlanks, kFirst);  // up to the values, already there
            putWhole(w, e.element);
            putWhole(w + 6, e.nodeI);  // a word of four: the dashes after it
            w[9] = w[10] = '-';
            putWhole(w + 11, e.nodeJ);
            report.end(kFirst + size);
        } else {
            // Rows already composed must reach the sink before the fallback puts its own line
            // there, or the rows would change places.
            report.flush();
            writeEndForceRow(out, e);
        }
    }
}

void writeEndForceTable(LineSink& out, std::span<const ElementForces> rows) {
    writeEndForceTableHeading(out);
    writeEndForceRows(out, rows);
}

void writeReleaseLine(LineSink& out, double supportCode, double reaction) {
    out.put(row()
                .at(1).text("### 释放支承力支座编号 ###")
                .at(20).mask(supportCode, kSupportCode)
                .at(32).text("支承力F(/M)=")
                .at(46).mask(reaction * 10, kStress)
                .text("kN(/kN.m)")
                .view());
}

void writeCableModulusTable(LineSink& out, std::span<const CableModulus> cables) {
    put(out, "### 修正模量 ###");
    put(out, "索单元编号   弹性模量(GPa)");
    // A kept modulus of 19.5 prints as 195.0000.
    for (const CableModulus& c : cables)
        out.put(row().at(3).mask(c.cable, k00000).at(14).mask(c.modulus * 10, kModulus).view());
}

}  // namespace molva::mordavex::results
