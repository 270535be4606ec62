// The original-structure view's data rules: element checks, list entries, colours, support
// marks, number texts, zoom text, scroll arithmetic and hover search.
#include <string>

#include <gtest/gtest.h>

#include "mordavex/original_view/view_data.h"

using namespace molva::mordavex::original;

TEST(ElementCheck, UnpacksAndComparesTheKey) {
    const struct {
        int number, i, j, s;
        bool inOrder, iPasses, jPasses, sPasses;
        int ui, uj, us;
    } cases[] = {
        {5, 12, 13, 2, true, true, true, true, 12, 13, 2},
        {2, 1, 2, 1, false, true, true, true, 1, 2, 1},            // number differs from row 5
        {5, 1, 1000, 1, true, false, false, true, 2, 0, 1},        // J carries into I
        {5, 1, 2, 1000, true, true, false, false, 1, 3, 0},        // section carries into J
        {5, 1000, 2, 3, true, true, true, true, 1000, 2, 3},       // an I above 999 passes
        {5, -1, 2, 3, true, false, false, false, 0, 0, 0},         // negatives fail
        {5, 1, 2, -1, true, true, false, false, 1, 0, 0},           // a negative section borrows from J
        {5, -1, -1, -1, true, false, false, false, 0, 0, 0},       // all negative: whole again, still refused
        {5, -2, 0, -7, true, false, true, false, 0, 0, 0},
        {5, 999, 999, 999, true, true, true, true, 999, 999, 999},
        {5, 12, 970, 985, true, true, true, true, 12, 970, 985},   // high J and S are whole numbers too
        {5, 32767, 998, 1, true, true, true, true, 32767, 998, 1},
        {5, 7, 0, 0, true, true, true, true, 7, 0, 0},
    };
    for (const auto& c : cases) {
        // The first argument is the row, the second the number stored in it; numberInOrder holds
        // when the two agree.
        const ElementCheck k = checkElement(5, c.number, c.i, c.j, c.s);
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j) + "," + std::to_string(c.s));
        EXPECT_EQ(k.numberInOrder, c.inOrder);
        EXPECT_EQ(k.iPasses, c.iPasses);
        EXPECT_EQ(k.jPasses, c.jPasses);
        EXPECT_EQ(k.sPasses, c.sPasses);
        // An unpacked part is compared only where it passes, so the ui, uj and us of a failing
        // part in the table are not tested. The two checks after the loop cover the carried
        // values.
        if (c.iPasses) {
            EXPECT_EQ(k.unpackedI, c.ui);
        }
        if (c.jPasses) {
            EXPECT_EQ(k.unpackedJ, c.uj);
        }
        if (c.sPasses) {
            EXPECT_EQ(k.unpackedS, c.us);
        }
    }
    EXPECT_EQ(checkElement(1, 1, 1, 1000, 1).unpackedI, 2);
    EXPECT_EQ(checkElement(1, 1, 1, 1000, 1).unpackedJ, 0);
}

TEST(ElementList, EntriesAndTheirRows) {
    // The entry is the row, a dash, then J / 1000 + section / 1000000: 12 and 13 give 0.012013.
    // Trailing zeros are dropped, so section 0 leaves 0.002.
    EXPECT_EQ(elementListEntry(5, 12, 13), "5-0.012013");
    EXPECT_EQ(elementListEntry(1, 2, 25), "1-0.002025");
    EXPECT_EQ(elementListEntry(3100, 999, 1), "3100-0.999001");
    EXPECT_EQ(elementListEntry(1, 2, 0), "1-0.002");
    // The way back needs only the digits before the dash. With nothing before it there is no row,
    // which callers must tell apart from row 0.
    EXPECT_EQ(elementRowOfEntry("5-0.012013"), 5);
    EXPECT_EQ(elementRowOfEntry("3100-0.999001"), 3100);
    EXPECT_EQ(elementRowOfEntry("123456-1"), std::nullopt);  // no "-" in the first six: 123456, beyond 16 bits
    EXPECT_EQ(elementRowOfEntry("12345"), 12345);
    EXPECT_EQ(elementRowOfEntry(""), std::nullopt);
    EXPECT_EQ(elementRowOfEntry("-0.001"), std::nullopt);
}

TEST(Colours, ElementsBySectionAndSupportsByType) {
    // The values follow 100000 + 30000 * section, with red in the low byte: section 1 gives
    // 130000, or 208 + 251 * 256 + 1 * 65536.
    EXPECT_EQ(elementColour(1), 130000u);  // (208, 251, 1)
    EXPECT_EQ(elementColour(1) & 0xFF, 208u);
    EXPECT_EQ(elementColour(2), 160000u);  // (0, 113, 2)
    EXPECT_EQ(elementColour(555), 16750000u);
    EXPECT_EQ(elementColour(556), 16780000u - 16777216u);  // beyond 24 bits: wrapped, still a colour
    EXPECT_LE(elementColour(999), 0xFFFFFFu);
    // A negative section makes the sum negative (-5 gives -50000), and the result must still fit
    // in 24 bits.
    EXPECT_LE(elementColour(-5), 0xFFFFFFu);
    // Types 1 and 2 have colours of their own, magenta and teal; types 0 and 7 come out black.
    EXPECT_EQ(supportColour(0), 0u);
    EXPECT_EQ(supportColour(1), 16711935u);
    EXPECT_EQ(supportColour(2), 12632064u);
    EXPECT_EQ(supportColour(7), 0u);
}

TEST(Supports, MarkAndDirectionText) {
    const struct {
        double node, direction, type;
        long long n, d, t;
    } cases[] = {
        {12, 2, 1, 12, 2, 1}, {26, 1, 0, 26, 1, 0}, {27, 2, 2, 27, 2, 2}, {1000, 3, 2, 1000, 3, 2}, {5, 10, 0, 5, 10, 0},
    };
    for (const auto& c : cases) {
        // Node 12, direction 2, type 1 becomes 12.0201. Most such fractions have no exact binary
        // form, so a decoder that merely cut off digits could land one too low. Direction 10
        // checks that both of its digits are read.
        const double code = c.node + c.direction / 100 + c.type / 10000;
        const SupportMark m = supportMark(code);
        EXPECT_EQ(m.node, c.n) << code;
        EXPECT_EQ(m.direction, c.d) << code;
        EXPECT_EQ(m.type, c.t) << code;
    }
    EXPECT_EQ(directionText(1)->text, "x--");
    EXPECT_EQ(directionText(1)->dx, -300);
    EXPECT_EQ(directionText(1)->dy, 20);
    EXPECT_EQ(directionText(2)->text, "|y");
    EXPECT_EQ(directionText(2)->dx, -40);
    EXPECT_EQ(directionText(2)->dy, 100);
    EXPECT_EQ(directionText(3)->text, "m)");
    EXPECT_EQ(directionText(3)->dx, -200);
    EXPECT_FALSE(directionText(0));
    EXPECT_FALSE(directionText(4));
    // The node must be range-checked before it becomes an integer, because converting a double
    // that does not fit is undefined in C++.
    EXPECT_THROW(supportMark(1e300), std::out_of_range);
}

TEST(Texts, NumbersAsTheBoxesAndThePictureShowThem) {
    EXPECT_EQ(generalNumber(78.5), "78.5");
    EXPECT_EQ(generalNumber(210), "210");
    EXPECT_EQ(generalNumber(12.50), "12.5");
    EXPECT_EQ(generalNumber(0.0000118), "1.18E-05");
    EXPECT_EQ(generalNumber(-3), "-3");
    EXPECT_EQ(pictureNumber(12), " 12 ");
    // Each extent is shown less 1000: 11415 gives 10415 and 6255 gives 5255. The scale is rounded
    // with halves going to the even number, so 522.5 shows as 522.
    EXPECT_EQ(displayScaleText(522.6, 11415, 6255), "523_10415/x,5255/y");
    EXPECT_EQ(displayScaleText(522.5, 11415, 6255), "522_10415/x,5255/y");
}

TEST(Texts, WholeNumbersOfListTexts) {
    EXPECT_EQ(wholeNumberOf("12"), 12);
    // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Text that is no number,
    // or lies beyond 16 bits such as 40000, gives no value instead of 0.
    EXPECT_EQ(wholeNumberOf("2.5"), 2);
    EXPECT_EQ(wholeNumberOf("2.6"), 3);
    EXPECT_EQ(wholeNumberOf("3.5"), 4);
    EXPECT_EQ(wholeNumberOf(" 7 "), 7);
    EXPECT_EQ(wholeNumberOf("-1"), -1);
    EXPECT_EQ(wholeNumberOf("a"), std::nullopt);
    EXPECT_EQ(wholeNumberOf(""), std::nullopt);
    EXPECT_EQ(wholeNumberOf("40000"), std::nullopt);
}

TEST(Zoom, TextReplacementAndFactor) {
    // No value means the text may stay as it is, even the half-typed "2.". Zero and negative
    // numbers become 0.1, and text that is no number becomes 1.0.
    EXPECT_EQ(zoomTextReplacement("2.5"), std::nullopt);
    EXPECT_EQ(zoomTextReplacement("2."), std::nullopt);
    EXPECT_EQ(zoomTextReplacement("0"), "0.1");
    EXPECT_EQ(zoomTextReplacement("-3"), "0.1");
    EXPECT_EQ(zoomTextReplacement(""), "1.0");
    EXPECT_EQ(zoomTextReplacement("abc"), "1.0");
    EXPECT_EQ(zoomFactor("2.5"), 2.5f);
    EXPECT_EQ(zoomFactor("0.1"), 0.1f);
    EXPECT_EQ(zoomFactor("Combo1"), std::nullopt);
    EXPECT_EQ(zoomFactor("1e39"), std::nullopt);  // a double, but no single
}

TEST(Zoom, LargeChangeAndPlacement) {
    // The results fit frame * 100 / (content - frame + 1). At factor 2 that is 1141500 / 11416 =
    // 99.99, rounded to 100; at factor 10 it is 1141500 / 102736 = 11.1. Results that are negative
    // or above 32767 give no value.
    EXPECT_EQ(zoomLargeChange(11415, 11415, 100), std::nullopt);     // factor 1: far above 32767
    EXPECT_EQ(zoomLargeChange(22830, 11415, 100), 100);              // factor 2: 99.99
    EXPECT_EQ(zoomLargeChange(114150, 11415, 100), 11);              // factor 10
    EXPECT_EQ(zoomLargeChange(1141.5, 11415, 100), std::nullopt);    // factor 0.1: negative
    EXPECT_EQ(zoomLargeChange(11414, 11415, 100), std::nullopt);     // 0 in the denominator
    // The place is (frame - content) * position / maximum, so halfway along at factor 2 gives
    // -11415 * 50 / 100 = -5707.5. Content smaller than the frame gives a positive place.
    EXPECT_EQ(scrollPlace(11415, 22830, 100, 100), -11415);
    EXPECT_EQ(scrollPlace(11415, 22830, 50, 100), -5707.5);
    EXPECT_EQ(scrollPlace(11415, 11415, 70, 100), 0);
    EXPECT_EQ(scrollPlace(11415, 1141.5, 100, 100), 10273.5);
}

TEST(Hover, FirstRowStrictlyWithin30Twips) {
    Tables t;
    t.nodes[1] = {1, 0, 0};
    t.nodes[2] = {2, 0.02, 0};  // 20 twips to the right of node 1
    t.nodes[3] = {3, 1, 1};
    // Origin 500, 500 and 1000 twips per unit put node 1 at 500, node 2 at 520 and node 3 at 1500,
    // 1500.
    const molva::plot::PlotTransform tr{500, 500, 1000};
    EXPECT_EQ(hoverRow(t, 3, 515, 500, tr), 1);   // nearer node 2, row 1 wins
    // The point is 29 away from node 2 in x and in y, about 41 in a straight line, yet it hits:
    // each axis is measured separately.
    EXPECT_EQ(hoverRow(t, 3, 549, 529, tr), 2);
    EXPECT_EQ(hoverRow(t, 3, 550, 500, tr), 0);   // exactly 30 from node 2
    EXPECT_EQ(hoverRow(t, 3, 520, 530, tr), 0);   // exactly 30 in y
    EXPECT_EQ(hoverRow(t, 2, 1500, 1500, tr), 0); // row 3 beyond the count
    EXPECT_EQ(hoverRow(t, 3, 1500, 1500, tr), 3);
    EXPECT_EQ(hoverRow(t, 0, 500, 500, tr), 0);
}

TEST(DataItems, ReadsItemsAndBoundsCounts) {
    // The readers share one position in the text, so they must be called in the order of the data.
    DataItems in("项目名称\r\n桥, 名\r\n节点总数\r\n 2\r\n标题\r\n1,  .5,  -3\r\n");
    EXPECT_EQ(in.heading(), "项目名称");
    EXPECT_EQ(in.text(), "桥");  // a text item ends at its comma
    EXPECT_EQ(in.text(), "名");
    EXPECT_EQ(in.heading(), "节点总数");
    EXPECT_EQ(in.count(1000, "nodes"), 2);
    EXPECT_EQ(in.heading(), "标题");
    EXPECT_EQ(in.int16(), 1);
    EXPECT_EQ(in.number(), 0.5);
    EXPECT_EQ(in.number(), -3);
    // Reading past the last item throws instead of returning 0.
    EXPECT_THROW(in.number(), ViewDataError);

    // A count above the given limit is refused, here 1001 against 1000.
    DataItems big("1001\r\n");
    EXPECT_THROW(big.count(1000, "nodes"), ViewDataError);
    DataItems wide("40000\r\n");
    EXPECT_THROW(wide.int16(), ViewDataError);
    DataItems word("abc,\r\n");
    EXPECT_THROW(word.number(), ViewDataError);
    EXPECT_THROW(DataItems::open("/no/such/file.txt"), ViewDataError);
}
