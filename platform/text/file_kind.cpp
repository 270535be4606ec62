#include "platform/text/file_kind.h"

#include <iterator>
#include <stdexcept>
#include <utility>

namespace molva::text {
namespace {

constexpr std::uint64_t kKB = 1000;
constexpr std::uint64_t kMB = 1000 * kKB;
constexpr std::uint64_t kGB = 1000 * kMB;

// The bounds stand on the documented limits (950 nodes, 3000 elements, 950 supports, 900
// materials, 900 sections, 1000 stages; 100 pile types and 100 mass points; ten tendons of 50
// segments and 1000 calculation segments; 100 trapezoids) with room to spare:
// - a structure data file at those limits, every stage loading every node and element once with
//   each kind of load, is 684 MB as the wizard writes it (every number as wide as its mask);
// - a run of that model writes per stage 3000 element codes, 950 displacements and 950
//   reactions into TResultm.txt (174 MB in all), 3000 end-force and flange-stress rows into
//   TResults.txt (635 MB) and with the node rows into TResultt.txt (781 MB), and the loads again
//   into TResultf.txt (848 MB), every number taking a whole print zone of 14 columns;
// - the small files are a few hundred lines of a few dozen items at most.
constexpr FileKindRule kRules[] = {
    {"结构数据文件", false, 800 * kMB},
    {"梯形列表文件", false, 1 * kMB},
    {"钢束数据文件", false, 1 * kMB},
    {"桩基数据文件", false, 1 * kMB},
    {"位移结果文件", true, 300 * kMB},
    {"应力结果文件", true, 800 * kMB},
    {"工况结果表文件", true, 900 * kMB},
    {"工况荷载文件", true, 900 * kMB},
    {"工况数文件", true, 1 * kKB},
    {"桩基绘图数据文件", true, 1 * kMB},
    {"报告", true, 4 * kGB},
    {"交接文件", true, 64 * kKB},
};
static_assert(std::size(kRules) == static_cast<std::size_t>(FileKind::HandOver) + 1, "a rule for every kind");

}  // namespace

const FileKindRule& ruleOf(FileKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= std::size(kRules)) throw std::invalid_argument("no such kind of file");
    return kRules[index];
}

std::string sizeText(std::uint64_t bytes) {
    for (const auto& [unit, name] : {std::pair{kGB, " GB"}, std::pair{kMB, " MB"}, std::pair{kKB, " KB"}})
        if (bytes >= unit && bytes % unit == 0) return std::to_string(bytes / unit) + name;
    return std::to_string(bytes) + " 字节";
}

}  // namespace molva::text
