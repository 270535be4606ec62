/*
 * Folds the printed rows of the stage blocks into running extremes, then writes those as three
 * summaries for the report and as the closing blocks of two result files. Stages must be taken in
 * ascending order, because the stage kept beside a value is the one that first reached it. The
 * writers come after the last stage and read the tables without changing them. An identity left at
 * 0 is the filter they share: both the rows and the count lines pass over such an item. The values
 * are already in printed units, so nothing is scaled here.
 */
#include "mordavex/analysis_run/results/envelope.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "common/codes/codes.h"
#include "mordavex/analysis_run/results/result_files.h"
#include "mordavex/run_text/composer.h"

namespace molva::mordavex::results {

using namespace detail;

// ---------------------------------------------------------------- gathering

namespace {

// Start of the maximum and the minimum. Any finite first value lies beyond it, and a slot that is
// still infinite when the summary is written tells shown() that no stage reached it.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Makes one row more than there are items, because item numbers start at 1 and index the table
// directly; row 0 stays unused. Every slot gets `start` with stage 0, and assign() drops whatever
// the table held before.
template <std::size_t N>
void initialise(std::vector<std::array<Extreme, N>>& table, int rows, double start) {
    std::array<Extreme, N> init;
    init.fill(Extreme{start, 0});
    table.assign(static_cast<std::size_t>(rows) + 1, init);
}

// Gives the four tables of one envelope kind the same start. A support has a single reaction, so
// that table holds plain extremes instead of arrays.
void initialise(Envelopes::Values& v, int nodes, int elements, int supports, double start) {
    initialise(v.node, nodes, start);
    initialise(v.force, elements, start);
    initialise(v.stress, elements, start);
    v.reaction.assign(static_cast<std::size_t>(supports) + 1, Extreme{start, 0});
}

}  // namespace

// The counts fix the table sizes, and takeStage does not grow them: with 5 nodes the valid indices
// are 0 to 5. The identities start at 0, which means not listed yet.
Envelopes::Envelopes(int nodes, int elements, int supports)
    : nodeMark(static_cast<std::size_t>(nodes) + 1, 0),
      elementNumber(static_cast<std::size_t>(elements) + 1, 0),
      elementI(static_cast<std::size_t>(elements) + 1, 0),
      elementJ(static_cast<std::size_t>(elements) + 1, 0),
      supportMark(static_cast<std::size_t>(supports) + 1, 0),
      supportCode(static_cast<std::size_t>(supports) + 1, 0) {
    initialise(maximum, nodes, elements, supports, -kInfinity);
    initialise(minimum, nodes, elements, supports, kInfinity);
    // Magnitudes are compared through fabs, so 0 gives way to the first nonzero value. It is also
    // finite, which lets the closing blocks print these slots without shown().
    initialise(maximumAbsolute, nodes, elements, supports, 0);
}

const Envelopes::Values& Envelopes::of(EnvelopeKind kind) const {
    switch (kind) {
        case EnvelopeKind::Maximum: return maximum;
        case EnvelopeKind::Minimum: return minimum;
        case EnvelopeKind::MaximumAbsolute: break;
    }
    return maximumAbsolute;
}

// `kept` must be ordered maximum, minimum, magnitude. The three tests are independent because one
// value can win several: -5 in stage 1 fills all three slots, then 5 in stage 2 replaces just the
// maximum, its magnitude being merely equal. The magnitude slot keeps the signed value, here -5. A
// NaN fails every comparison and changes nothing.
void Envelopes::take(std::array<Extreme*, 3> kept, double value, int stage) {
    if (value > kept[0]->value) *kept[0] = {value, stage};
    if (value < kept[1]->value) *kept[1] = {value, stage};
    if (std::fabs(value) > std::fabs(kept[2]->value)) *kept[2] = {value, stage};
}

// The item numbers in the block index the tables unchecked, so they must lie within the counts
// given to the constructor. `k` is stored as given, and the member `stages` is not advanced here.
void Envelopes::takeStage(int k, const PrintedStageBlock& block) {
    for (const PrintedStageBlock::Node& r : block.nodes) {
        const int i = r.node;
        nodeMark[static_cast<std::size_t>(i)] = i;
        for (std::size_t c = 0; c < 3; ++c)
            take({&maximum.node[i][c], &minimum.node[i][c], &maximumAbsolute.node[i][c]}, r.values[c], k);
    }
    // Used for force rows and stress rows alike, so an element listed in either one gets an
    // identity and with it its output rows. A later listing overwrites an earlier one.
    auto identify = [&](const PrintedStageBlock::Element& r) {
        const auto e = static_cast<std::size_t>(r.element);
        elementNumber[e] = r.number;
        elementI[e] = r.nodeI;
        elementJ[e] = r.nodeJ;
    };
    for (const PrintedStageBlock::Element& r : block.forces) {
        identify(r);
        const int e = r.element;
        for (std::size_t c = 0; c < 6; ++c)
            take({&maximum.force[e][c], &minimum.force[e][c], &maximumAbsolute.force[e][c]}, r.values[c], k);
    }
    // Stress rows share the struct of the force rows but fill four of its six values. The bound of
    // 4 keeps the unused two out and matches the width of the stress table.
    for (const PrintedStageBlock::Element& r : block.stresses) {
        identify(r);
        const int e = r.element;
        for (std::size_t c = 0; c < 4; ++c)
            take({&maximum.stress[e][c], &minimum.stress[e][c], &maximumAbsolute.stress[e][c]}, r.values[c], k);
    }
    for (const PrintedStageBlock::Support& r : block.supports) {
        const int s = r.support;
        supportMark[static_cast<std::size_t>(s)] = s;
        supportCode[static_cast<std::size_t>(s)] = r.code;
        take({&maximum.reaction[s], &minimum.reaction[s], &maximumAbsolute.reaction[s]}, r.reaction, k);
    }
}

// ---------------------------------------------------------------- writing

namespace {

// Everything that differs between the three summaries apart from the numbers, so that one routine
// can write them all.
struct SummaryTexts {
    std::string_view title, node, force, forceColumns, stress, support;
    double nodeStart, forceStart, stressStart, reactionStart;  // what an item never compared shows
};

// The texts are function statics, initialised once even when several threads arrive together.
// Parts of a summary composed side by side can therefore call this freely, and the returned
// reference stays valid.
const SummaryTexts& textsOf(EnvelopeKind kind) {
    // The force heading is held per kind because this one begins with "Ni." and the other two with
    // "N.".
    static const SummaryTexts kMaximum{
        "                               工况最大值汇总",
        "节点总位移最大值汇总(cm)",
        "单元总内力最大值汇总(kN/kN.m)",
        "编号  节  点      Ni.          Mi          Qi          Nj          Mj          Qj",
        "单元两端上(T)下(B)翼缘总应力最大值汇总(Mpa)",
        "支点编号  支点信息(01-X.02-Y.03-M).   支点总反力最大值汇总(kN)",
        -10000, -10000000, -100000, -10000000};
    static const SummaryTexts kMinimum{
        "                               工况最小值汇总",
        "节点总位移最小值汇总(cm)",
        "单元总内力最小值汇总(kN/kN.m)",
        "编号  节  点      N.          Mi          Qi          Nj          Mj          Qj",
        "单元两端上(T)下(B)翼缘总应力最小值汇总(Mpa)",
        "支点编号  支点信息(01-X.02-Y.03-M).   支点总反力最小值汇总(kN)",
        10000, 10000000, 100000, 10000000};
    static const SummaryTexts kMaximumAbsolute{
        "                              工况最大绝对值汇总",
        "节点总位移最大绝对值汇总(cm)",
        "单元总内力最大绝对值汇总(kN/kN.m)",
        "编号  节  点      N.          Mi          Qi          Nj          Mj          Qj",
        "单元两端上(T)下(B)翼缘总应力最大绝对值汇总(Mpa)",
        "支点编号  支点信息(01-X.02-Y.03-M).   支点总反力最大绝对值汇总(kN)",
        0, 0, 0, 0};
    switch (kind) {
        case EnvelopeKind::Maximum: return kMaximum;
        case EnvelopeKind::Minimum: return kMinimum;
        case EnvelopeKind::MaximumAbsolute: break;
    }
    return kMaximumAbsolute;
}

// A maximum or minimum that no stage reached (an element with force rows but no stress rows
// in a hand-edited file) prints the finite start value the summaries always showed for it.
double shown(const Extreme& x, double start) { return std::isfinite(x.value) ? x.value : start; }

void put(LineSink& out, std::string_view text) { out.put(text); }

}  // namespace

// The element rows of a summary section: per element the values under `mask`, then the
// "相应工况" row with their stages.
template <class Value, class Stage>
void putSummaryElements(LineSink& out, const Envelopes& env, Value value, Stage stage, int count, const NumberMask& mask) {
    for (int e = 1; e < static_cast<int>(env.elementNumber.size()); ++e) {
        if (env.elementNumber[e] == 0) continue;
        ColumnRow values;
        putRow(out, values, [&](auto& r) {
            r.at(1).mask(env.elementNumber[e], k0000).at(6).mask(env.elementI[e], k000).at(9).text("--").at(11).mask(
                env.elementJ[e], k000);
            // Six forces or four stresses share this layout: values start at columns 18, 30, 42
            // and so on, and the stage of each starts three columns earlier, at 15, 27, 39.
            for (int c = 0; c < count; ++c) r.at(18 + 12 * c).mask(value(e, c), mask);
        });
        // row() hands out the thread's one scratch line and clears it, so this line is begun after
        // the value row has been put, and is put itself before anyone asks for the next.
        RowText& r = row().at(6).text("相应工况");
        for (int c = 0; c < count; ++c) r.at(15 + 12 * c).mask(stage(e, c), k000);
        out.put(r.view());
    }
}

void writeEnvelopeSummaryPart(LineSink& out, const Envelopes& env, EnvelopeKind kind, SummaryPart part) {
    const SummaryTexts& t = textsOf(kind);
    const Envelopes::Values& v = env.of(kind);
    switch (part) {
    case SummaryPart::Nodes: {
        constexpr std::string_view kStars = "                         **************************";
        put(out, kStars);
        put(out, t.title);
        put(out, kStars);

        put(out, t.node);
        put(out, "    节    点.       X向.       Y向.        转角");
        for (int n = 1; n < static_cast<int>(env.nodeMark.size()); ++n) {
            if (env.nodeMark[n] == 0) continue;
            const auto& x = v.node[n];
            ColumnRow values;
            putRow(out, values, [&](auto& r) {
                r.at(8).mask(env.nodeMark[n], k000)
                    .at(20).mask(shown(x[0], t.nodeStart), kDisplacement)
                    .at(31).mask(shown(x[1], t.nodeStart), kDisplacement)
                    .at(43).mask(shown(x[2], t.nodeStart), kDisplacement);
            });
            // Stages are printed as kept, 0 meaning that none governs. Columns 17, 28 and 40 each
            // lie three before the value they belong to.
            out.put(row()
                        .at(5).text("相应工况")
                        .at(17).mask(x[0].stage, k000)
                        .at(28).mask(x[1].stage, k000)
                        .at(40).mask(x[2].stage, k000)
                        .view());
        }
        break;
    }
    case SummaryPart::Forces:
        put(out, t.force);
        put(out, t.forceColumns);
        // shown() is applied to the value but not to the stage: an element without force rows
        // prints -10000000 in the maximum summary, with stage 0 beneath it.
        putSummaryElements(out, env, [&](int e, int c) { return shown(v.force[e][c], t.forceStart); },
                           [&](int e, int c) { return v.force[e][c].stage; }, 6, kForce);
        break;
    case SummaryPart::Stresses:
        put(out, t.stress);
        put(out, "编号  节  点     STRIT.      STRIB.      STRJT.      STRJB.");
        putSummaryElements(out, env, [&](int e, int c) { return shown(v.stress[e][c], t.stressStart); },
                           [&](int e, int c) { return v.stress[e][c].stage; }, 4, kEnvelopeStress);
        break;
    case SummaryPart::Supports:
        put(out, t.support);
        for (int s = 1; s < static_cast<int>(env.supportMark.size()); ++s) {
            if (env.supportMark[s] == 0) continue;
            out.put(row()
                        .at(3).mask(env.supportMark[s], k0000)
                        .at(14).mask(env.supportCode[s], kEnvelopeSupportCode)
                        .at(40).mask(shown(v.reaction[s], t.reactionStart), kStress)
                        .view());
            out.put(row().at(13).text("相应工况").at(37).mask(v.reaction[s].stage, k000).view());
        }
        break;
    }
}

void writeEnvelopeSummary(LineSink& out, const Envelopes& env, EnvelopeKind kind) {
    // All parts go into the same sink, so the order of this list is the order of the sections; the
    // title is written by the first.
    for (SummaryPart part : {SummaryPart::Nodes, SummaryPart::Forces, SummaryPart::Stresses, SummaryPart::Supports})
        writeEnvelopeSummaryPart(out, env, kind, part);
}

namespace {

// Count lines precede their rows, so the test here must stay the same as the skip test in the row
// loops; otherwise the announced count would not match the rows that follow. The comparison adds 1
// or 0.
int summarisedNodes(const Envelopes& env) {
    int n = 0;
    for (int i = 1; i < static_cast<int>(env.nodeMark.size()); ++i) n += env.nodeMark[i] != 0;
    return n;
}
int summarisedElements(const Envelopes& env) {
    int n = 0;
    for (int i = 1; i < static_cast<int>(env.elementNumber.size()); ++i) n += env.elementNumber[i] != 0;
    return n;
}
int summarisedSupports(const Envelopes& env) {
    int n = 0;
    for (int i = 1; i < static_cast<int>(env.supportMark.size()); ++i) n += env.supportMark[i] != 0;
    return n;
}

// Opens both closing blocks. The pair code is worked out from the two node numbers kept for the
// element, so it follows the last listing.
void writeElementCodes(LineSink& out, const Envelopes& env) {
    writeCountLine(out, summarisedElements(env));
    for (int e = 1; e < static_cast<int>(env.elementNumber.size()); ++e) {
        if (env.elementNumber[e] == 0) continue;
        const double code = molva::codes::nodePairCode(env.elementI[e], env.elementJ[e]);
        out.put(row().at(1).mask(env.elementNumber[e], k0000).at(8).mask(code, kNodePairCode).view());
    }
}

// Closes the data of both blocks. The reaction of largest magnitude is written with its sign: from
// -80 and 60 comes -80.000.
void writeSupports(LineSink& out, const Envelopes& env) {
    writeCountLine(out, summarisedSupports(env));
    for (int s = 1; s < static_cast<int>(env.supportMark.size()); ++s) {
        if (env.supportMark[s] == 0) continue;
        out.put(row()
                    .at(4).mask(env.supportCode[s], kEnvelopeSupportCode)
                    .at(30).mask(env.maximumAbsolute.reaction[s].value, kStress)
                    .view());
    }
}

}  // namespace

void writeTendLine(LineSink& out) { out.put(std::string_view("TEND")); }

// Draws on the largest magnitudes alone. A displacement that stayed 0 in every stage is written as
// 0.000.
void writeDisplacementEnvelopeBlock(LineSink& out, const Envelopes& env) {
    writeElementCodes(out, env);
    writeCountLine(out, summarisedNodes(env));
    for (int n = 1; n < static_cast<int>(env.nodeMark.size()); ++n) {
        if (env.nodeMark[n] == 0) continue;
        const auto& x = env.maximumAbsolute.node[n];
        ColumnRow values;
        putRow(out, values, [&](auto& r) {
            r.at(8).mask(env.nodeMark[n], k000)
                .at(20).mask(x[0].value, kDisplacement)
                .at(31).mask(x[1].value, kDisplacement)
                .at(43).mask(x[2].value, kDisplacement);
        });
    }
    writeSupports(out, env);
    writeTendLine(out);
}

void writeStressEnvelopeBlock(LineSink& out, const Envelopes& env) {
    writeElementCodes(out, env);
    // Counted once and announced twice, before the forces and before the stresses. Both loops walk
    // the same elements, so one without stress rows still gets a line of zeros there and the two
    // counts agree.
    const int elements = summarisedElements(env);
    writeCountLine(out, elements);
    for (int e = 1; e < static_cast<int>(env.elementNumber.size()); ++e) {
        if (env.elementNumber[e] == 0) continue;
        ColumnRow values;
        putRow(out, values, [&](auto& r) {
            r.at(1).mask(env.elementNumber[e], k0000);
            for (int c = 0; c < 6; ++c) r.at(18 + 12 * c).mask(env.maximumAbsolute.force[e][c].value, kForce);
        });
    }
    writeCountLine(out, elements);
    for (int e = 1; e < static_cast<int>(env.elementNumber.size()); ++e) {
        if (env.elementNumber[e] == 0) continue;
        ColumnRow values;
        putRow(out, values, [&](auto& r) {
            r.at(1).mask(env.elementNumber[e], k0000);
            // Stresses start at columns 8, 20, 32 and 44, whereas the forces above start at 18.
            for (int c = 0; c < 4; ++c) r.at(8 + 12 * c).mask(env.maximumAbsolute.stress[e][c].value, kEnvelopeStress);
        });
    }
    writeSupports(out, env);
    writeTendLine(out);
}

}  // namespace molva::mordavex::results
