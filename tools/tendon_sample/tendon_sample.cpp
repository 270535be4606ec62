#include "tools/tendon_sample/tendon_sample.h"

#include <cstddef>
#include <string>
#include <vector>

namespace molva::tools {

namespace {

// One end point of a segment: X, Y (m, Y downwards from the girder's top) and the radius of
// the segment that ends there (0 straight, > 0 a crest over a support, < 0 a sag in a span).
struct Point {
    const char* x;
    const char* y;
    const char* r;
};

struct Row {
    const char* x0;
    const char* y0;
    std::vector<Point> points;
};

// Straight tangents with circular fillets at the polygon's vertices (tangent points to the mm).
// Tendons 1 and 2 run through all three spans; 3 and 4 end in the middle span at a coupler
// blister and are stressed from the girder's end; 5 are top-slab tendons over the first
// interior support, 6 bottom-slab tendons at the middle of the centre span.
std::vector<Row> rows() {
    return {
        {"0.000", "1.100",
         {{"8.428", "1.767", "0.000"}, {"15.565", "1.693", "-40.000"}, {"27.637", "0.486", "0.000"},
          {"32.365", "0.463", "25.000"}, {"44.622", "1.566", "0.000"}, {"55.378", "1.566", "-60.000"},
          {"67.635", "0.463", "0.000"}, {"72.363", "0.486", "25.000"}, {"84.435", "1.693", "0.000"},
          {"91.572", "1.767", "-40.000"}, {"100.000", "1.100", "0.000"}}},
        {"0.000", "0.800",
         {{"8.707", "1.562", "0.000"}, {"15.296", "1.594", "-40.000"}, {"28.158", "0.593", "0.000"},
          {"31.843", "0.579", "25.000"}, {"45.810", "1.557", "0.000"}, {"54.190", "1.557", "-60.000"},
          {"68.157", "0.579", "0.000"}, {"71.842", "0.593", "25.000"}, {"84.704", "1.594", "0.000"},
          {"91.293", "1.562", "-40.000"}, {"100.000", "0.800", "0.000"}}},
        {"0.000", "1.300",
         {{"10.077", "1.920", "0.000"}, {"15.912", "1.792", "-35.000"}, {"28.095", "0.502", "0.000"},
          {"31.909", "0.464", "20.000"}, {"44.000", "1.500", "0.000"}}},
        {"56.000", "1.500",
         {{"68.091", "0.464", "0.000"}, {"71.905", "0.502", "20.000"}, {"84.088", "1.792", "0.000"},
          {"89.923", "1.920", "-35.000"}, {"100.000", "1.300", "0.000"}}},
        {"22.000", "0.600",
         {{"25.603", "0.240", "0.000"}, {"26.399", "0.200", "8.000"}, {"33.601", "0.200", "0.000"},
          {"34.397", "0.240", "8.000"}, {"38.000", "0.600", "0.000"}}},
        {"40.000", "1.600",
         {{"43.603", "1.960", "0.000"}, {"44.399", "2.000", "-8.000"}, {"55.601", "2.000", "0.000"},
          {"56.397", "1.960", "-8.000"}, {"60.000", "1.600", "0.000"}}},
    };
}

}  // namespace

quenit::TendonTableTexts tendonSampleTexts() {
    quenit::TendonTableTexts t;
    t.projectName = "三跨连续梁(30+40+30m)";

    const char* fixed[] = {"钢筋编号", "钢筋数量", "分段数量", "X(0)坐标", "Y(0)坐标"};
    for (std::size_t c = 0; c < 5; ++c) t.captions[c] = fixed[c];
    for (int k = 1; k <= 50; ++k) {
        const std::string n = std::to_string(k);
        const auto c = static_cast<std::size_t>(3 * k);
        t.captions[c + 2] = "X(" + n + ")坐标";
        t.captions[c + 3] = "Y(" + n + ")坐标";
        t.captions[c + 4] = "R(" + n + ")半径";
    }

    // Every row starts as "新建文件" leaves it: no segments, the radius defaults in place.
    for (std::size_t r = 0; r < quenit::kFileTendons; ++r) {
        auto& row = t.cells[r];
        row[0] = std::to_string(r + 1);
        row[1] = "0";
        row[2] = "0";
        for (std::size_t c = 7; c <= 151; c += 6) {
            row[c] = "0.000";
            row[c + 3] = "1.000";
        }
    }

    const std::vector<Row> tendons = rows();
    for (std::size_t r = 0; r < tendons.size(); ++r) {
        auto& row = t.cells[r];
        row[1] = std::to_string(kSampleTendons[r].count);
        row[2] = std::to_string(tendons[r].points.size());
        row[3] = tendons[r].x0;
        row[4] = tendons[r].y0;
        for (std::size_t k = 1; k <= tendons[r].points.size(); ++k) {
            const Point& p = tendons[r].points[k - 1];
            row[3 * k + 2] = p.x;
            row[3 * k + 3] = p.y;
            row[3 * k + 4] = p.r;
        }
    }

    // The girder is modelled with 2 m elements: every calculation segment is 2 m long.
    for (int i = 0; i < quenit::kFileSegments; ++i) t.labels[static_cast<std::size_t>(i)] = " " + std::to_string(i + 1);
    t.lengths.fill("2.000");
    return t;
}

}  // namespace molva::tools
