#pragma once
// The envelope phase of a run: over all stage blocks of TResultt.txt, per node displacement,
// element end force, flange stress and support reaction, the maximum, the minimum and the value
// of largest magnitude with the stage that governs; the three summaries of the report and the
// envelope blocks that end TResultm.txt and TResults.txt, each file closed by "TEND".
//
// Rules: a value replaces the kept one only when strictly beyond it, so of equal extremes the
// earliest stage governs. The maximum and the minimum start from the first stage that lists
// the item (any value beats the start); the largest magnitude starts from 0 at stage 0, so a
// value that is 0 in every stage shows 0 with stage 0. Items never listed get no rows.
#include <array>
#include <string_view>
#include <vector>

#include "mordavex/run_text/line_sink.h"

namespace molva::mordavex::results {

enum class EnvelopeKind { Maximum, Minimum, MaximumAbsolute };

// The rows of one stage block of TResultt.txt as the envelope phase reads them: every number as
// the file prints it, read back (item numbers as table rows).
struct PrintedStageBlock {
    struct Node {
        int node = 0;
        std::array<double, 3> values{};  // X, Y, rotation
    };
    struct Element {
        int element = 0;  // table row
        double number = 0, nodeI = 0, nodeJ = 0;
        std::array<double, 6> values{};  // NI, MI, QI, NJ, MJ, QJ; of a stress row the first four
    };
    struct Support {
        int support = 0;
        double code = 0, reaction = 0;
    };
    std::vector<Node> nodes;
    std::vector<Element> forces, stresses;
    std::vector<Support> supports;
};

struct Extreme {
    double value = 0;
    int stage = 0;  // position of the governing stage block, 0: none
};

struct Envelopes {
    // Tables for the items of one model: nodes, elements and supports numbered from 1.
    Envelopes(int nodes, int elements, int supports);

    // Identities as the last listing block gave them; 0 while an item has had no row.
    std::vector<int> nodeMark;          // [0..nodes] the node number
    std::vector<double> elementNumber;  // [0..elements] as read
    std::vector<double> elementI, elementJ;
    std::vector<int> supportMark;       // [0..supports] the support number
    std::vector<double> supportCode;

    struct Values {
        std::vector<std::array<Extreme, 3>> node;    // X, Y, rotation
        std::vector<std::array<Extreme, 6>> force;   // NI, MI, QI, NJ, MJ, QJ
        std::vector<std::array<Extreme, 4>> stress;  // STRIT, STRIB, STRJT, STRJB
        std::vector<Extreme> reaction;
    };
    Values maximum, minimum, maximumAbsolute;
    int stages = 0;  // stage blocks read

    const Values& of(EnvelopeKind kind) const;

    // One value of one stage block into the three envelopes.
    static void take(std::array<Extreme*, 3> kept, double value, int stage);
    // The rows of stage block `stage` (its place in the file, from 1), in the order of the file.
    void takeStage(int stage, const PrintedStageBlock& block);
};

// One envelope summary of the report (stars, title, node, force, stress and support sections,
// each value row followed by its "相应工况" row).
void writeEnvelopeSummary(LineSink& report, const Envelopes& envelopes, EnvelopeKind kind);
// The summary in parts that may be composed side by side: its parts in this order are the
// summary (the stars and the title come with the nodes).
enum class SummaryPart { Nodes, Forces, Stresses, Supports };
void writeEnvelopeSummaryPart(LineSink& report, const Envelopes& envelopes, EnvelopeKind kind, SummaryPart part);
// The envelope block of TResultm.txt (elements with node-pair codes, nodes, supports) and "TEND".
void writeDisplacementEnvelopeBlock(LineSink& out, const Envelopes& envelopes);
// The envelope block of TResults.txt (elements, end forces, flange stresses, supports) and "TEND".
void writeStressEnvelopeBlock(LineSink& out, const Envelopes& envelopes);
void writeTendLine(LineSink& out);

}  // namespace molva::mordavex::results
