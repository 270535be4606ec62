/*
 * Builds a regular frame of 47 columns and 20 levels, with its supports, sections and load stages.
 * The nodes come first, in the order the numbering lambda assumes; elements and supports then
 * refer to them by number. Level l is installed in stage l whatever `stages` says, so fewer than
 * 19 stages leave elements whose stage has no block.
 */
#include "tools/models/staged_frame.h"

#include <algorithm>
#include <string>

namespace molva::models {

using namespace mordavex;

// Level 0 stands on the ground; the nodes are made column by column.
StructureModel stagedFrame(int stages) {
    constexpr int kColumns = 47, kLevelCount = 20;
    StructureModel f;
    f.projectName = "框架性能测试";
    auto& m = f.model;
    // Numbers start at 1: node(1, 0) is 21 and node(46, 19) is 940. The loops below must push in
    // this order.
    auto node = [](int column, int level) { return column * kLevelCount + level + 1; };
    for (int c = 0; c < kColumns; ++c)
        for (int l = 0; l < kLevelCount; ++l) m.nodes.push_back({6.0 * c, -3.6 * l});
    auto element = [&](int i, int j, int section, int install, int endJ = 1) {
        m.elements.push_back({static_cast<int>(m.elements.size()) + 1, i, j, section, 1, endJ});
        m.elementStages.push_back({install, 1000});
    };
    for (int l = 1; l < kLevelCount; ++l) {
        for (int c = 0; c < kColumns; ++c) element(node(c, l - 1), node(c, l), 1, l);
        for (int c = 1; c < kColumns; ++c) element(node(c - 1, l), node(c, l), 2, l, c % 6 == 0 ? 0 : 1);
    }
    for (int c = 1; c < kColumns; c += 4) element(node(c - 1, 0), node(c, 1), 3, 1);  // bracing at the foot
    for (int c = 0; c < kColumns; ++c)
        for (int d = 1; d <= 3; ++d) {
            m.supports.push_back({node(c, 0), d, 0});
            m.supportStages.push_back({1, 1000});
        }
    m.materials = {{34.5, 26, 0.00001}, {206, 78.5, 0.000012}};
    m.sections = {{3600, 100, 600, 600, 1}, {2400, 60, 400, 500, 1}, {80, 0.5, 5, 5, 2}};
    for (int s = 1; s <= stages; ++s) {
        StageBlock b;
        b.header = std::to_string(s) + "Step--" + (s < kLevelCount ? "施工" : "使用");
        // Loads follow the newest level up to stage 19, then stay on level 19.
        const int level = std::min(s, kLevelCount - 1);
        for (int c = 0; c < kColumns; c += 2) b.nodalLoads.records.push_back({node(c, level), s > 20 ? 15.0 : 0, 40, 0});
        b.nodalLoads.count = static_cast<long long>(b.nodalLoads.records.size());
        f.stages.push_back(std::move(b));
    }
    return f;
}

}  // namespace molva::models
