/*
 * Packed decimal codes are checked in both directions. An element code carries three whole numbers
 * in its thousandths, millionths and billionths; a support code carries a node before the point,
 * then two digits each for direction and type. Tables of literals fix how the unpackers split a
 * code, the round trip feeds them what the builders produce, and the last test pins the builders
 * themselves. Unpacked groups are compared exactly.
 */
#include "common/codes/codes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace {

using molva::codes::UnpackElementCode;
using molva::codes::UnpackSupportCode;

// A row pairs a code with its expected groups: 0.012013002 is 12 * 0.001 + 13 * 0.000001 + 2 *
// 0.000000001, so 12, 13, 2.
struct ElementCase {
    double code;
    double first, second, third;
    bool onlyFirst = false;  // a spoiled code's later groups carry no meaning and are not checked
};

TEST(UnpackElementCode, SplitsThreeGroupsWithItsKnownLimit) {
    const ElementCase cases[] = {
        {0.012013002, 12, 13, 2, false},  // element key 12-13, section 2
        {0.005017, 5, 17, 0, false},      // type key: section 5, geometry group 17
        {0.001970001, 2, 0, 0, true},  // J = 970 spoils the first group, as the decoding does
        {0.999950949, 999, 950, 949, false},
        {0.001002003, 1, 2, 3, false},
        {1.000002003, 1000, 2, 3, false},  // a first group above 999 is still read whole
        {0, 0, 0, 0, false},
    };
    for (const ElementCase& c : cases) {
        // No row expects -1, so an output left unwritten fails its comparison.
        double a = -1, b = -1, t = -1;
        UnpackElementCode(c.code, a, b, t);
        EXPECT_EQ(a, c.first) << c.code;
        if (c.onlyFirst) continue;
        EXPECT_EQ(b, c.second) << c.code;
        EXPECT_EQ(t, c.third) << c.code;
    }
}

TEST(UnpackElementCode, RoundTripsEveryBuiltCodeBelowTheLimits) {
    for (int i : {1, 2, 9, 10, 99, 100, 500, 949, 950, 969})
        for (int j : {1, 3, 17, 100, 501, 950, 969})
            for (int t : {0, 1, 2, 37, 500, 949, 950, 969}) {
                double a, b, c;
                // elementCode multiplies by 0.001 and elementKey divides by 1000, as the last test
                // pins, so their last bits can differ and each is unpacked separately.
                UnpackElementCode(molva::codes::elementCode(i, j, t), a, b, c);
                ASSERT_EQ(a, i);
                ASSERT_EQ(b, j);
                ASSERT_EQ(c, t) << i << " " << j << " " << t;
                UnpackElementCode(molva::codes::elementKey(i, j, t), a, b, c);
                ASSERT_EQ(a, i);
                ASSERT_EQ(b, j);
                ASSERT_EQ(c, t);
                // A type key has no third group, so it must come back as 0, whatever t is.
                UnpackElementCode(molva::codes::typeKey(i, j), a, b, c);
                ASSERT_EQ(a, i);
                ASSERT_EQ(b, j);
                ASSERT_EQ(c, 0);
            }
}

struct SupportCase {
    double code;
    std::int16_t node, direction, type;
};

TEST(UnpackSupportCode, SplitsNodeDirectionAndType) {
    const SupportCase cases[] = {
        {15.0302, 15, 3, 2},
        {7.01, 7, 1, 0},
        {3.0201, 3, 2, 1},
        {950.0302, 950, 3, 2},
        {1.02, 1, 2, 0},
    };
    for (const SupportCase& c : cases) {
        std::int16_t n = -1, d = -1, t = -1;
        UnpackSupportCode(c.code, n, d, t);
        EXPECT_EQ(n, c.node) << c.code;
        EXPECT_EQ(d, c.direction) << c.code;
        EXPECT_EQ(t, c.type) << c.code;
    }
}

TEST(UnpackSupportCode, RoundsHalvesToEven) {
    std::int16_t n, d, t;
    // 2.47 + 0.03 = 2.5 goes to 2, not 3; 3.47 + 0.03 = 3.5 goes to 4.
    UnpackSupportCode(2.47, n, d, t);
    EXPECT_EQ(n, 2);
    UnpackSupportCode(3.47, n, d, t);
    EXPECT_EQ(n, 4);
}

TEST(UnpackSupportCode, NodeBeyondSixteenBitsIsAnError) {
    std::int16_t n, d, t;
    // Node 40000 exceeds 32767, the largest std::int16_t.
    EXPECT_THROW(UnpackSupportCode(40000.0201, n, d, t), std::overflow_error);
}

TEST(PackedCodes, BuildInTheWrittenOrder) {
    EXPECT_DOUBLE_EQ(molva::codes::supportCode(3, 2, 1), 3.0201);
    EXPECT_DOUBLE_EQ(molva::codes::elementKey(12, 13, 2), 0.012013002);
    EXPECT_DOUBLE_EQ(molva::codes::typeKey(5, 17), 0.005017);
    // Compared to the last bit: the order of the additions, and multiplying instead of dividing,
    // can change the rounding that EXPECT_DOUBLE_EQ tolerates.
    EXPECT_EQ(molva::codes::elementCode(1, 2, 3), 0.001 + 0.000002 + 3 * 0.000000001);
    EXPECT_EQ(molva::codes::elementKey(1, 2, 3), 1.0 / 1000 + 2.0 / 1000000 + 3.0 / 1000000000);
}

}  // namespace
