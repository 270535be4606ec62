#pragma once
// The tendon table of the golden file data/tendon_two.txt, as the main window holds it.
#include <string>

#include "quenit/tendon_table/file/tendon_file.h"

namespace quenit_test {

// GCC 12 takes a std::string built or inserted into here, inlined, for an overlapping copy (a
// known false positive of -Wrestrict at -O3): silenced for this function alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
inline molva::quenit::TendonTableTexts defaultTexts() {
    molva::quenit::TendonTableTexts t;
    const char* fixed[] = {"钢筋编号", "钢筋数量", "分段数量", "X(0)坐标", "Y(0)坐标"};
    for (int c = 0; c < 5; ++c) t.captions[static_cast<std::size_t>(c)] = fixed[c];
    for (int k = 1; k <= 50; ++k) {
        const std::string n = std::to_string(k);
        t.captions[static_cast<std::size_t>(3 * k + 2)] = "X(" + n + ")坐标";
        t.captions[static_cast<std::size_t>(3 * k + 3)] = "Y(" + n + ")坐标";
        t.captions[static_cast<std::size_t>(3 * k + 4)] = "R(" + n + ")半径";
    }
    for (int r = 0; r < 10; ++r) {
        auto& row = t.cells[static_cast<std::size_t>(r)];
        row[0] = std::to_string(r + 1);
        row[1] = "0";
        row[2] = "0";
        for (int c = 7; c <= 151; c += 6) {
            row[static_cast<std::size_t>(c)] = "0.000";
            row[static_cast<std::size_t>(c) + 3] = "1.000";
        }
    }
    t.labels[0] = "1";
    for (int i = 1; i < 1000; ++i) t.labels[static_cast<std::size_t>(i)] = " " + std::to_string(i + 1);
    t.lengths.fill("0.500");
    return t;
}
#pragma GCC diagnostic pop

struct CellValue {
    int tendon;  // 1..10
    int column;
    const char* text;
};

// Tendon 1: a straight rise then an arc of R 30; tendon 2: one level segment; a cell that runs
// past the next start column and one that fills its line to the last start column.
inline constexpr CellValue kGoldenCells[] = {
    {1, 1, "1"},  {1, 2, "2"},   {1, 3, "0"},  {1, 4, "1.2"}, {1, 5, "10"},  {1, 6, "1.7"},
    {1, 7, "0"},  {1, 8, "20"},  {1, 9, "1.7"}, {1, 10, "30"}, {2, 1, "2"},  {2, 2, "1"},
    {2, 3, "0"},  {2, 4, "0.5"}, {2, 5, "20"}, {2, 6, "0.5"}, {2, 7, "0"},  {3, 3, "123456789012.5"},
    {9, 5, "12345.678"},
};
inline constexpr const char* kGoldenProject = "测试项目";

inline molva::quenit::TendonTableTexts goldenTexts() {
    molva::quenit::TendonTableTexts t = defaultTexts();
    t.projectName = kGoldenProject;
    for (const CellValue& v : kGoldenCells)
        t.cells[static_cast<std::size_t>(v.tendon - 1)][static_cast<std::size_t>(v.column)] = v.text;
    t.lengths[0] = "0.700";
    t.lengths[999] = "2";
    return t;
}

}  // namespace quenit_test
