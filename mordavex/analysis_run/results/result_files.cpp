#include "mordavex/analysis_run/results/result_files.h"

#include <cerrno>

#include <fstream>
#include <string>
#include <string_view>

#include "mordavex/analysis_run/results/composer.h"
#include "platform/text/errors.h"
#include "platform/text/save_file.h"
#include "platform/text/text_file.h"

namespace molva::mordavex::results {

using namespace detail;

namespace {

// Printed units from kept units.
double printedForce(double kept) { return kept * 10; }
double printedRotation(double kept) { return kept / 100; }
double printedStress(double kept) { return kept * 0.1; }

}  // namespace

std::string projectNameField(std::string_view name) {
    constexpr int kWidth = 100;
    std::string field;
    int characters = 0;
    std::size_t i = 0;
    while (i < name.size() && characters < kWidth) {
        std::size_t next = i + 1;
        while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
        field.append(name, i, next - i);
        ++characters;
        i = next;
    }
    field.append(static_cast<std::size_t>(kWidth - characters), ' ');
    return field;
}

void writeProjectNameLine(LineSink& out, std::string_view projectName) { out.put(projectNameField(projectName)); }

void writeStageLine(LineSink& out, int stage) { out.put(row().text("STEP=").zone().bare(stage).view()); }

void writeCountLine(LineSink& out, double count) { out.put(row().bare(count).view()); }

void writeEndLine(LineSink& out) { out.put(std::string_view("END")); }

void writeActiveElements(LineSink& displacement, LineSink& stress, std::span<const ActiveElement> elements) {
    const double count = static_cast<double>(elements.size());
    writeCountLine(displacement, count);
    writeCountLine(stress, count);
    for (const ActiveElement& e : elements) {
        const std::string_view line = row().bare(e.element).zone().bare(e.code).view();
        displacement.put(line);
        stress.put(line);
    }
}

void writeStageTotals(const StageSinks& out, const StageTotals& totals, PrintedStageBlock* printed) {
    static constexpr int kValueColumns[6] = {16, 28, 40, 52, 64, 76};
    thread_local NumberCache<6> values;
    if (printed) {
        printed->nodes.clear();
        printed->forces.clear();
        printed->stresses.clear();
        printed->supports.clear();
    }

    // Node totals: the same row in the report, the displacement and the stage table file.
    out.report.put(std::string_view("节点总位移"));
    out.report.put(std::string_view("     节点 X向(cm)   Y向(cm)   转向(rad)"));
    writeCountLine(out.displacement, static_cast<double>(totals.nodes.size()));
    writeCountLine(out.stageTable, static_cast<double>(totals.nodes.size()));
    for (const NodeTotal& n : totals.nodes) {
        const std::string_view x = values.set(0, n.x, kDisplacement);
        const std::string_view y = values.set(1, n.y, kDisplacement);
        const std::string_view rotation = values.set(2, printedRotation(n.rotation), kDisplacement);
        const std::string_view line =
            row().at(6).mask(n.node, k00000).at(11).numeric(x).at(21).numeric(y).at(31).numeric(rotation).view();
        out.report.put(line);
        out.displacement.put(line);
        out.stageTable.put(line);
        if (printed) printed->nodes.push_back({n.node, {values.read[0], values.read[1], values.read[2]}});
    }

    const double elementCount = static_cast<double>(totals.elements.size());

    // Element total end forces.
    out.report.put(std::string_view("单元总内力"));
    out.report.put(
        std::string_view("编号    节点   Ni(kN)      Mi(kN.m)    Qi(kN)      Nj(kN)      Mj(kN.m)    Qj(kN)"));
    writeCountLine(out.stageTable, elementCount);
    writeCountLine(out.stress, elementCount);
    for (const ElementTotal& e : totals.elements) {
        const EndForces& f = e.forces;
        const double forces[6] = {f.axialI, f.momentI, f.shearI, f.axialJ, f.momentJ, f.shearJ};
        for (int k = 0; k < 6; ++k) values.set(static_cast<std::size_t>(k), printedForce(forces[k]), kForce);

        RowText& r = row().at(1).mask(e.element, k0000).at(7).mask(e.nodeI, k000).at(10).text("--").at(12).mask(
            e.nodeJ, k000);
        for (int k = 0; k < 6; ++k) r.at(kValueColumns[k]).numeric(values.text[static_cast<std::size_t>(k)]);
        out.report.put(r.view());

        r.clear();
        r.at(1).mask(e.element, k0000).at(7).mask(e.nodeI, k0000).at(12).mask(e.nodeJ, k0000);
        for (int k = 0; k < 6; ++k) r.at(kValueColumns[k]).numeric(values.text[static_cast<std::size_t>(k)]);
        out.stageTable.put(r.view());

        r.clear();
        r.at(1).mask(e.element, k0000);
        for (int k = 0; k < 6; ++k) r.at(kValueColumns[k]).numeric(values.text[static_cast<std::size_t>(k)]);
        out.stress.put(r.view());

        if (printed) {
            PrintedStageBlock::Element& p = printed->forces.emplace_back();
            p = {e.element, static_cast<double>(e.element), static_cast<double>(e.nodeI), static_cast<double>(e.nodeJ)};
            for (std::size_t k = 0; k < 6; ++k) p.values[k] = values.read[k];
        }
    }

    // Flange stresses.
    out.report.put(std::string_view("单元两端上(T)下(B)翼缘总应力(MPa)"));
    out.report.put(std::string_view("编号    节点   STRIT.      STRIB.      STRJT.      STRJB."));
    writeCountLine(out.stress, elementCount);
    writeCountLine(out.stageTable, elementCount);
    for (const ElementTotal& e : totals.elements) {
        const FlangeStresses& s = e.stresses;
        const double stresses[4] = {s.topI, s.bottomI, s.topJ, s.bottomJ};
        for (int k = 0; k < 4; ++k) values.set(static_cast<std::size_t>(k), printedStress(stresses[k]), kStress);

        RowText& r = row().at(1).mask(e.element, k0000).at(7).mask(e.nodeI, k000).at(10).text("--").at(12).mask(
            e.nodeJ, k000);
        for (int k = 0; k < 4; ++k) r.at(kValueColumns[k]).numeric(values.text[static_cast<std::size_t>(k)]);
        out.report.put(r.view());

        r.clear();
        r.at(1).mask(e.element, k00000);
        for (int k = 0; k < 4; ++k) r.at(kValueColumns[k]).numeric(values.text[static_cast<std::size_t>(k)]);
        out.stress.put(r.view());

        r.clear();
        r.at(1).mask(e.element, k0000).at(7).mask(e.nodeI, k0000).at(12).mask(e.nodeJ, k0000);
        for (int k = 0; k < 4; ++k) r.at(kValueColumns[k]).numeric(values.text[static_cast<std::size_t>(k)]);
        out.stageTable.put(r.view());

        if (printed) {
            PrintedStageBlock::Element& p = printed->stresses.emplace_back();
            p = {e.element, static_cast<double>(e.element), static_cast<double>(e.nodeI), static_cast<double>(e.nodeJ)};
            for (std::size_t k = 0; k < 4; ++k) p.values[k] = values.read[k];
        }
    }

    // Support reactions.
    out.report.put(std::string_view("支点编号 支点信息(01-X.02-Y.03-M)  支点总反力(kN)"));
    const double supportCount = static_cast<double>(totals.supports.size());
    writeCountLine(out.displacement, supportCount);
    writeCountLine(out.stress, supportCount);
    writeCountLine(out.stageTable, supportCount);
    for (const SupportTotal& s : totals.supports) {
        const std::string_view code = values.set(0, s.code, kSupportCode);
        const std::string_view reaction = values.set(1, printedForce(s.reaction), kStress);
        out.report.put(row().at(4).mask(s.support, k00000).at(10).numeric(code).at(36).numeric(reaction).view());
        const std::string_view line = row().at(1).numeric(code).at(23).numeric(reaction).view();
        out.displacement.put(line);
        out.stress.put(line);
        out.stageTable.put(row().at(1).mask(s.support, k0000).at(10).numeric(code).at(30).numeric(reaction).view());
        if (printed) printed->supports.push_back({s.support, values.read[0], values.read[1]});
    }
}

void writeStageCountFile(const std::filesystem::path& file, int stage) {
    molva::text::TextWriter writer(file);
    writer.writeLine(row().bare(stage).view());
    writer.close();
}

void copyResultFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) throw molva::text::fileError(molva::text::FileAction::Read, from, errno);
    molva::text::ReplacingFile copy(to);
    std::string chunk(std::size_t{1} << 20, '\0');
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        copy.write(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    if (in.bad()) throw molva::text::fileError(molva::text::FileAction::Read, from, errno);
    copy.commit();
}

}  // namespace molva::mordavex::results
