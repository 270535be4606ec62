// The fast line composition must print exactly what the text kit prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "mordavex/run_text/composer.h"
#include "mordavex/run_text/row_text.h"
#include "platform/text/errors.h"
#include "platform/text/line.h"
#include "platform/text/numbers.h"

namespace molva::mordavex::results {
namespace {

// Every mask the run's files use, and a few shapes they do not.
const char* const kMasks[] = {"0",        "#0",         "##0",        "###0",         "####0",
                              "#####0",   "#######0",   "#########0", "#####0.000",   "########0.00",
                              "#######0.000", "######0.000", "####0.0000", "##0.0000",  "######0.0000",
                              "0.000000", "###0.0000",  "###0.000",   "####0.000",    "0.000",
                              "########0.000", "#########0.0000", "##########0.000000", "###0.00000000",
                              "###",      "000",        "###.###",    "#.##0#",       "0.00e-",
                              "000000000000.00000000"};

std::string fast(double v, const char* mask) {
    std::string s;
    appendMasked(s, v, NumberMask(mask));
    return s;
}

std::string fastText(double v) {
    std::string s;
    appendNumberText(s, v);
    return s;
}

struct MaskCase {
    double value;
    const char* mask;
    const char* text;
};

TEST(NumberMask, ExamplesOfTheFileLayouts) {
    const MaskCase cases[] = {
        {0, "#####0.000", "0.000"},         {12.5, "#####0.000", "12.500"},   {-3.25, "#####0.000", "-3.250"},
        {7, "###0", "7"},                   {0.0102, "0.000000", "0.010200"}, {-0.0004, "#####0.000", "0.000"},
        {2.0005, "0.000", "2.001"},         {1.0005, "#####0.000", "1.001"},  {0.785, "0.000", "0.785"},
        {12.0201, "####0.0000", "12.0201"}, {0.027508, "0.000000", "0.027508"}, {-0.125, "##0", "0"},
        {2.5, "##0", "3"},                  {-2.5, "##0", "-3"},              {198.967, "###0.0000", "198.9670"},
        {-1234567895, "########0.00", "-1234567895.00"}, {0.5, "###", "1"}, {0, "###", ""},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(fast(c.value, c.mask), c.text) << c.value << " " << c.mask;
        EXPECT_EQ(molva::text::formatMask(c.value, c.mask), c.text) << c.value << " " << c.mask;
    }
}

// Values where rounding on the 15-digit form and rounding the binary value directly part:
// decimal half points and their neighbours, for every mask.
TEST(NumberMask, AgreesWithTheTextKitAtHalfPointsAndTheirNeighbours) {
    std::mt19937_64 g(7);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const long long k = static_cast<long long>(g() % 20000000) - 10000000;
        const int places = static_cast<int>(g() % 9);
        const double half = (static_cast<double>(k) + 0.5) / std::pow(10.0, places);
        for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300), -half}) {
            for (const char* m : kMasks) {
                ASSERT_EQ(fast(v, m), molva::text::formatMask(v, m)) << v << " through " << m;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(NumberMask, AgreesWithTheTextKitOverManyMagnitudes) {
    std::mt19937_64 g(11);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-24, 18);
    for (int i = 0; i < 60000; ++i) {
        const double v = unit(g) * std::pow(10.0, exponent(g));
        for (const char* m : kMasks) ASSERT_EQ(fast(v, m), molva::text::formatMask(v, m)) << v << " through " << m;
        ASSERT_EQ(fastText(v), molva::text::numberText(v)) << v;
    }
    for (double v : {0.0, -0.0, 1e15, -1e15, 999999999999999.5, 123456789012345.5, 99999999999999.95, 1e-5,
                     5e-324, 1.7976931348623157e308, 0.5, 0.05, 0.045, 9.9999999999999995e-1}) {
        for (const char* m : kMasks) EXPECT_EQ(fast(v, m), molva::text::formatMask(v, m)) << v << " through " << m;
        EXPECT_EQ(fastText(v), molva::text::numberText(v)) << v;
    }
}

// Whole numbers (elements, nodes, stages) take a path of their own.
TEST(RowText, WholeNumbersPrintAsTheKitPrintsThem) {
    RowText row;
    for (const char* m : kMasks)
        for (int v : {-12, -1, 0, 1, 7, 9, 10, 99, 100, 999, 1000, 3100, 9999, 10000, 123456}) {
            row.clear().at(3).mask(v, NumberMask(m));
            molva::text::Line line;
            line.at(3).mask(v, m);
            ASSERT_EQ(row.str(), line.str()) << v << " through " << m;
        }
}

TEST(NumberMask, NumberTextOfCodesAndWholeNumbers) {
    EXPECT_EQ(fastText(0.001002003), " .001002003");
    EXPECT_EQ(fastText(12), " 12");
    EXPECT_EQ(fastText(-20), "-20");
    EXPECT_EQ(fastText(0.5), " .5");
    EXPECT_EQ(fastText(1.18e-5), " 1.18E-05");
    EXPECT_EQ(fastText(1e15), " 1E+15");
    for (int i = -3000; i <= 3000; ++i) EXPECT_EQ(fastText(i), molva::text::numberText(i));
}

TEST(NumberMask, NotFiniteIsRefusedLikeTheKit) {
    std::string s;
    EXPECT_THROW(appendMasked(s, NAN, NumberMask("##0.00")), molva::text::RangeError);
    EXPECT_THROW(appendMasked(s, INFINITY, NumberMask("##0.00")), molva::text::RangeError);
    EXPECT_THROW(appendNumberText(s, -INFINITY), molva::text::RangeError);
}

// The items of a row, each taken alike by the kit's Line and by RowText.
enum class Item { AtMask, Bare, ZoneBare, AtBare, AtText, Text, AtOnly };

const char* maskFor(const molva::text::Line&, const char* mask) { return mask; }
NumberMask maskFor(const RowText&, const char* mask) { return NumberMask(mask); }

template <class Row>
void put(Row& r, Item item, int column, double v, const char* mask, const char* text) {
    switch (item) {
        case Item::AtMask: r.at(column).mask(v, maskFor(r, mask)); break;
        case Item::Bare: r.bare(v); break;
        case Item::ZoneBare: r.zone().bare(v); break;
        case Item::AtBare: r.at(column).bare(v); break;
        case Item::AtText: r.at(column).text(text); break;
        case Item::Text: r.text(text); break;
        case Item::AtOnly: r.at(column); break;  // a column asked for and left without an item
    }
}

// Random rows of one shape: what they hold, how far apart, and numbers of which sizes.
struct RowShape {
    const char* what;
    unsigned seed;
    int items;
    int lowestExponent, highestExponent;
    int widestGap;
    std::size_t masks;  // the first of kMasks drawn from
    std::vector<Item> kinds;
    std::vector<const char*> texts;
};

// Rows placed at columns and zones come out as the kit's Line makes them, also when a value
// overflows into the next column. Rows that mix texts and numbers at columns (the report's "--",
// titles before counts, labels between numbers), empty items ("#"-only masks of 0) and columns
// left without an item break and pad exactly as the kit's Line does.
TEST(RowText, RandomRowsEqualTheKitLine) {
    const RowShape shapes[] = {
        {"numbers at columns and zones", 3, 6, -3, 9, 14, 24, {Item::AtMask, Item::Bare, Item::ZoneBare}, {}},
        {"texts and numbers mixed",
         5,
         7,
         -3,
         6,
         12,
         29,
         {Item::AtMask, Item::AtText, Item::Text, Item::AtBare, Item::ZoneBare, Item::AtOnly},
         {"--", "### 释放支承力支座编号 ###", "位移Y=", "(rad)", "kN(/kN.m)", "STEP=", "x"}},
    };
    for (const RowShape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::mt19937_64 g(shape.seed);
        std::uniform_real_distribution<double> unit(-1, 1);
        std::uniform_int_distribution<int> exponent(shape.lowestExponent, shape.highestExponent);
        std::uniform_int_distribution<int> gap(0, shape.widestGap);
        RowText row;
        for (int i = 0; i < 20000; ++i) {
            molva::text::Line line;
            row.clear();
            int column = 1 + gap(g);
            for (int k = 0; k < shape.items; ++k) {
                const double v = unit(g) * std::pow(10.0, exponent(g));
                const char* mask = kMasks[g() % shape.masks];
                const char* text = shape.texts.empty() ? "" : shape.texts[g() % shape.texts.size()];
                const Item item = shape.kinds[g() % shape.kinds.size()];
                put(line, item, column, v, mask, text);
                put(row, item, column, v, mask, text);
                column += gap(g);
            }
            ASSERT_EQ(row.str(), line.str()) << "row " << i;
        }
    }
}

TEST(RowText, TouchingNumbersBreakTheLineButTextMayTouch) {
    RowText row;
    // Two numbers: 12345 fills columns 1-5, the next due at column 6 would run into it.
    row.at(1).mask(12345, NumberMask("###0")).at(6).mask(7, NumberMask("###0"));
    EXPECT_EQ(row.str(), "12345\r\n     7");
    // The report's "I--J": three-digit end nodes and the dashes keep to one line.
    row.clear().at(1).mask(12, NumberMask("###0")).at(7).mask(100, NumberMask("##0")).at(10).text("--").at(12).mask(
        101, NumberMask("##0"));
    EXPECT_EQ(row.str(), "12    100--101");
    // An item inside what is written still starts a new line.
    row.clear().at(1).text("### 恢复受力 ###").at(5).mask(3, NumberMask("0"));
    EXPECT_EQ(row.str(), "### 恢复受力 ###\r\n    3");
}

TEST(RowText, ColumnsCountCharactersNotBytes) {
    RowText row;
    row.text("项目").at(6).mask(1, NumberMask("0"));
    EXPECT_EQ(row.str(), "项目   1");
}

// The masks of the run's files print from blocks of digits. Every value is held against the
// kit: the text, and the number the text reads back as.
TEST(NumberMask, TheRunsMasksAgreeWithTheKitAtTheirEdges) {
    const char* const runMasks[] = {"0",          "#0",           "##0",        "###0",      "####0",
                                    "#####0.000", "########0.00", "#######0.000", "######0.000",
                                    "####0.0000", "##0.0000",     "0.000000",   "###0.0000"};
    auto check = [&](double v) {
        for (const char* m : runMasks) {
            const NumberMask mask(m);
            char text[kMaskedTextRoom];
            double read = 0;
            const int size = writeMasked(text, v, mask, &read);
            const std::string kit = molva::text::formatMask(v, m);
            if (size < 0) continue;  // the kit decides (checked through appendMasked elsewhere)
            const std::string fastText(text, static_cast<std::size_t>(size));
            ASSERT_EQ(fastText, kit) << v << " through " << m;
            ASSERT_EQ(read, std::stod(kit.empty() ? "0" : kit)) << v << " through " << m;
            ASSERT_EQ(std::signbit(read), kit.front() == '-') << v << " through " << m;
        }
    };
    // Ties of every number of places, their neighbours, negative zero and values that round to
    // it, the digit counts where the blocks change (eight digits and more), 2^31 after scaling.
    const double edges[] = {0.0005,  0.005,   0.05,      0.5,      1.5,      2.5,      9.9995,  0.0015,
                            1.0005,  2.0005,  0.125,     0.375,    99.995,   -0.0,     -0.0004, -0.004,
                            -0.0005, 4e-4,    1e-300,    5e-324,   9999999.995, 99999999.995, 99999999.5,
                            12345678.9, 123456789.01, 21474836.475, 2147483.6475, 2147483647.5,
                            2147483648.5, 999999999999.995, 1e15,  123456789012345.5, 1e-5,
                            0.00049999999999999, 0.00050000000000001, 1234.5678, 21.47483648};
    for (double e : edges) {
        for (double v : {e, -e, std::nextafter(e, 0.0), std::nextafter(e, 1e300)}) check(v);
    }
    // A sweep: values of every size the files print, and half points of 1 to 9 places with
    // their neighbours.
    std::mt19937_64 g(2026);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-7, 13);
    for (int i = 0; i < 150000; ++i) check(unit(g) * std::pow(10.0, exponent(g)));
    for (int i = 0; i < 50000; ++i) {
        const int places = 1 + static_cast<int>(g() % 9);
        const double half = (static_cast<double>(g() % 100000000) + 0.5) / std::pow(10.0, places);
        for (double v : {half, -half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) check(v);
    }
}

// A row composed in a ColumnRow, where it keeps it, is RowText's row byte for byte; items that
// reach the next column, long whole numbers and empty items send it back to RowText.
TEST(ColumnRow, KeepsOnlyRowsThatRowTextComposesTheSame) {
    std::mt19937_64 g(17);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-4, 12);
    const int wholes[] = {0, 1, 9, 10, 99, 100, 999, 1000, 3100, 9999, 10000, 123456, -5};
    const char* const masks[] = {"########0.00", "#######0.000", "####0.0000", "0.000000", "###", "#.##0#"};
    int kept = 0;
    for (int i = 0; i < 30000; ++i) {
        ColumnRow fast;
        RowText slow;
        std::vector<MaskedText> cached(8);
        int column = 1 + static_cast<int>(g() % 6);
        for (int k = 0; k < 8; ++k) {
            const double v = unit(g) * std::pow(10.0, exponent(g) % 7);
            const NumberMask mask(masks[g() % 6]);
            switch (g() % 4) {
                case 0:
                    fast.at(column).mask(v, mask);
                    slow.at(column).mask(v, mask);
                    break;
                case 1:
                    cached[static_cast<std::size_t>(k)].set(v, mask);
                    fast.at(column).numeric(cached[static_cast<std::size_t>(k)]);
                    slow.at(column).numeric(cached[static_cast<std::size_t>(k)]);
                    break;
                case 2: {
                    const int w = wholes[g() % 13];
                    fast.at(column).mask(w, NumberMask("###0"));
                    slow.at(column).mask(w, NumberMask("###0"));
                    break;
                }
                default:
                    fast.at(column).text("--");
                    slow.at(column).text("--");
                    break;
            }
            column += 2 + static_cast<int>(g() % 16);
        }
        if (!fast.ok()) continue;
        ++kept;
        ASSERT_EQ(fast.view(), slow.view()) << "row " << i;
    }
    // Most rows stay (their items fit), and some go back.
    EXPECT_GT(kept, 1000);
    EXPECT_LT(kept, 30000);
}

// A row that takes another row's values (adopt) is the row RowText composes with its own
// first items and those values, or gives up; prefixes that reach the values' column give up.
TEST(ColumnRow, AdoptedValuesStandWhereRowTextPutsThem) {
    std::mt19937_64 g(23);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-4, 12);
    const int wholes[] = {1, 9, 99, 999, 1000, 3100, 9999, 10000, 123456};
    const NumberMask value("########0.00"), whole("###0");
    int kept = 0;
    for (int i = 0; i < 20000; ++i) {
        std::vector<MaskedText> values(6);
        for (MaskedText& v : values) v.set(unit(g) * std::pow(10.0, exponent(g) % 9), value);
        const int first = 8 + static_cast<int>(g() % 10);
        auto withValues = [&](auto& r) {
            for (std::size_t k = 0; k < values.size(); ++k) r.at(first + 12 * static_cast<int>(k)).numeric(values[k]);
        };
        const int a = wholes[g() % 9], b = wholes[g() % 9];
        ColumnRow from;
        from.at(1).mask(a, whole);
        withValues(from);
        ColumnRow taker;
        taker.at(1).mask(b, whole).at(5).mask(a, whole).adopt(from, first);
        RowText slow;
        slow.at(1).mask(b, whole).at(5).mask(a, whole);
        withValues(slow);
        if (!taker.ok()) continue;
        ++kept;
        ASSERT_TRUE(from.ok());
        ASSERT_EQ(taker.view(), slow.view()) << "row " << i;
    }
    EXPECT_GT(kept, 1000);
}

// The run's masks are constants where the rows are composed, so the formatting folds them in:
// each mask in use, called as the rows call it, against the kit, and the number its text reads
// back as (zero without a sign).
template <const NumberMask& Mask>
void expectTheKitsText(double v) {
    char text[kMaskedTextRoom];
    double read = 1;
    const int size = writeMasked(text, v, Mask, &read);
    if (!std::isfinite(v)) {
        EXPECT_EQ(size, -1) << v;
        return;
    }
    const std::string kit = molva::text::formatMask(v, Mask.text());
    if (size < 0) {
        std::string slow;
        appendMasked(slow, v, Mask);
        EXPECT_EQ(slow, kit) << v << " through " << Mask.text();
        return;
    }
    ASSERT_EQ(std::string(text, static_cast<std::size_t>(size)), kit) << v << " through " << Mask.text();
    ASSERT_EQ(read, std::stod(kit)) << v << " through " << Mask.text();
    ASSERT_EQ(std::signbit(read), kit.front() == '-') << v << " through " << Mask.text();
}

TEST(NumberMask, TheRunsMasksAsTheRowsUseThemAgreeWithTheKit) {
    using namespace detail;
    std::vector<double> values = {
        0.0, -0.0, 1e-300, -1e-300, 5e-324, -4e-4, -0.0049999, -0.005, 0.0005, 0.00049999999999999,
        0.125, 0.375, 2.5, 1.0005, 2.0005, 0.0045, 0.045, 12345.675, 99.995, 999999.995, 9999999.995,
        99999.9995, 999999.9995, 99999999.5, 999999.99, 9999999.99, 99999999.0, 99999999.49, 123456.7,
        1234567.885, 21474836.475, 2147483647.5, 1e15, -1e15, 1.7976931348623157e308,
        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    // Half points of two to six places and their neighbours, on both sides of zero.
    std::mt19937_64 g(31);
    for (int i = 0; i < 4000; ++i) {
        const int places = 2 + static_cast<int>(g() % 5);
        const double half = (static_cast<double>(g() % 100000000) + 0.5) / std::pow(10.0, places);
        for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    for (double v : values) {
        expectTheKitsText<kDisplacement>(v);
        expectTheKitsText<kForce>(v);
        expectTheKitsText<kStress>(v);
        expectTheKitsText<kEnvelopeStress>(v);
        expectTheKitsText<kSupportCode>(v);
        expectTheKitsText<kEnvelopeSupportCode>(v);
        expectTheKitsText<kNodePairCode>(v);
        expectTheKitsText<kModulus>(v);
        expectTheKitsText<k0>(v);
        expectTheKitsText<k00>(v);
        expectTheKitsText<k000>(v);
        expectTheKitsText<k0000>(v);
        expectTheKitsText<k00000>(v);
    }
}

// Element, node and stage numbers print from a table of digit words: each one as the kit prints it.
TEST(RowText, EveryWholeNumberOfTheTableAsTheKitPrintsIt) {
    for (int v = 1; v < 10000; ++v) {
        const std::string kit = molva::text::formatMask(v, "###0");
        const std::uint32_t word = detail::kWholeWords[static_cast<std::size_t>(v)];
        std::string text(reinterpret_cast<const char*>(&word), 4);
        ASSERT_EQ(text, kit + std::string(4 - kit.size(), ' ')) << v;
        ASSERT_EQ(detail::wholeWidth(static_cast<unsigned>(v)), kit.size()) << v;
        RowText row;
        ASSERT_EQ(row.at(3).mask(v, detail::k00000).view(), "  " + kit) << v;
    }
}

// A column row counts bytes as columns: a text beyond ASCII sends the row to RowText, which
// counts its characters as the kit does, and the row is then the kit's line.
TEST(ColumnRow, ATextBeyondAsciiGoesBackToRowText) {
    const NumberMask whole("###0"), value("########0.00");
    ColumnRow fast;
    fast.at(1).mask(12, whole).at(6).text("桥").at(12).mask(3.5, value);
    EXPECT_FALSE(fast.ok());
    RowText slow;
    slow.at(1).mask(12, whole).at(6).text("桥").at(12).mask(3.5, value);
    molva::text::Line kit;
    kit.at(1).mask(12, "###0").at(6).text("桥").at(12).mask(3.5, "########0.00");
    EXPECT_EQ(slow.view(), kit.str());
    ColumnRow ascii;
    ascii.at(1).mask(12, whole).at(6).text("--").at(12).mask(3.5, value);
    ASSERT_TRUE(ascii.ok());
    EXPECT_EQ(ascii.view(), "12   --    3.50");
}

// A row composed by the composer wideComposer chooses for its shape, as a table's rows are.
template <const NumberMask& Mask>
bool composeWide(std::span<char* const> texts, const double* source, double factor, std::size_t count,
                 std::size_t spacing, double* read, std::size_t& size) {
    const detail::WideComposer compose = detail::wideComposer<Mask>(texts.size(), count, spacing);
    return compose && compose(texts.data(), source, factor, count, spacing, read, size);
}

// Rows of values composed four at a time give the bytes, the lengths and the numbers read back
// that the values give one at a time, for every value in every place of a row: ordinary values,
// zeros of either sign, values that round to zero, half points and their neighbours, values
// beyond eight digits and values that are not finite (the last ones leave the row to the single
// values, which decide as before).
template <const NumberMask& Mask>
void expectRowsAsSingleValues(const std::vector<double>& values, std::size_t count, std::size_t spacing,
                              double factor) {
    using namespace detail;
    int composed = 0;
    for (std::size_t shift = 0; shift < count; ++shift) {
        for (std::size_t first = shift; first + count <= values.size(); first += count) {
            double source[6] = {};
            std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(first), count, source);
            ValueBlock wide, single;
            double wideRead[6] = {7, 7, 7, 7, 7, 7}, singleRead[6] = {7, 7, 7, 7, 7, 7};
            // Value by value, as the row's path of last resort composes it.
            double scaled[6] = {};
            for (std::size_t k = 0; k < count; ++k) scaled[k] = source[k] * factor;
            const bool singleOk = composeValues<Mask>(single, scaled, count, spacing, singleRead);
            char* const text[] = {wide.text};
            const bool wideOk = composeScaledInto<Mask>(wideComposer<Mask>(1, count, spacing), text, source, factor,
                                                        count, spacing, wideRead, wide.size);
            // The same row composed into the lines of three files at once.
            ValueBlock lines[3];
            char* const texts[] = {lines[0].text, lines[1].text, lines[2].text};
            std::size_t size = 0;
            const bool intoThree = composeWide<Mask>(texts, source, factor, count, spacing, nullptr, size);
            if (intoThree) ++composed;
            ASSERT_EQ(wideOk, singleOk) << Mask.text() << " from " << source[0];
            if (!singleOk) continue;
            ASSERT_EQ(std::string_view(wide.text, wide.size), std::string_view(single.text, single.size))
                << Mask.text() << " from " << source[0];
            ASSERT_EQ(std::memcmp(wideRead, singleRead, sizeof wideRead), 0) << Mask.text() << " from " << source[0];
            if (!intoThree) continue;
            for (const ValueBlock& line : lines)
                ASSERT_EQ(std::string_view(line.text, size), std::string_view(single.text, single.size))
                    << Mask.text() << " from " << source[0];
        }
    }
    if (wideRowsAvailable()) {
        EXPECT_GT(composed, 0) << Mask.text() << ": no row composed four at a time";
    }
}

TEST(ValueRows, FourAtATimeAsOneAtATime) {
    std::vector<double> values = {0.0, -0.0, -0.004, 0.004, -0.0049999, 0.005, -0.0005, 1.0, -1.0, 12.5, -7.25,
                                  3.14159, -2718.28, 99999.995, -999999.994, 9999999.99, 99999999.0, 1e9, -1e12,
                                  std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 g(47);
    for (int i = 0; i < 3000; ++i) {
        // Half points of two or three places and their neighbours, and plain values of every length.
        const int places = 2 + static_cast<int>(g() % 2);
        const double half = (static_cast<double>(g() % 10000000) + 0.5) / std::pow(10.0, places);
        const double plain = std::ldexp(static_cast<double>(g() % 1000000), -static_cast<int>(g() % 20));
        for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300), plain}) values.push_back(g() % 2 ? v : -v);
    }
    expectRowsAsSingleValues<detail::kForce>(values, 6, 12, 10);
    expectRowsAsSingleValues<detail::kForce>(values, 6, 12, 1);
    expectRowsAsSingleValues<detail::kStress>(values, 4, 12, 0.1);
    expectRowsAsSingleValues<detail::kStress>(values, 5, 12, 1);
    // Texts of ten characters reach the next column ten apart.
    expectRowsAsSingleValues<detail::kDisplacement>(values, 3, 10, 1);
    expectRowsAsSingleValues<detail::kNodePairCode>(values, 2, 10, 0.001);
    expectRowsAsSingleValues<detail::k0000>(values, 6, 12, 1);
}

// MOLVA_SCALAR=1 (the second run of these tests) keeps every row to the values one at a time;
// otherwise the four-at-a-time composer serves wherever the processor has AVX2.
TEST(ValueRows, TheScalarSwitchDecidesWhetherFourAtATimeServes) {
    const char* const scalar = std::getenv("MOLVA_SCALAR");
    const bool forced = scalar && *scalar && std::string(scalar) != "0";
#if defined(__x86_64__)
    const bool avx2 = __builtin_cpu_supports("avx2");
#else
    const bool avx2 = false;
#endif
    EXPECT_EQ(detail::wideRowsAvailable(), avx2 && !forced);
    const double values[6] = {1.25, -2, 3, 0, 5, 6};
    char line[detail::ValueBlock::kCopied + 16];
    char* const texts[] = {line};
    std::size_t size = 0;
    EXPECT_EQ(composeWide<detail::kForce>(texts, values, 10, 6, 12, nullptr, size), avx2 && !forced);
}

// Four values that all print as zero take a path of their own: whole rows of them, and rows
// where they meet values that do not.
TEST(ValueRows, FourZerosAtATimeAsOneAtATime) {
    const std::vector<double> zeros = {0.0,     -0.0,    1e-300, -1e-300, 4e-12, -3e-9,   0.0004, -0.0004,
                                       0.00049, -0.0004, 0.0,    -0.0,    0.0,   0.0,     -0.0,   1e-7};
    std::vector<double> mixed = zeros;
    for (double v : {1.0, -0.0, 0.0, 0.0, 0.0, 0.0, -2.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 12345.678, -0.0})
        mixed.push_back(v);
    for (const std::vector<double>* values : {&zeros, static_cast<const std::vector<double>*>(&mixed)}) {
        expectRowsAsSingleValues<detail::kForce>(*values, 6, 12, 10);
        expectRowsAsSingleValues<detail::kStress>(*values, 4, 12, 0.1);
        expectRowsAsSingleValues<detail::kDisplacement>(*values, 3, 10, 1);
        expectRowsAsSingleValues<detail::kNodePairCode>(*values, 2, 10, 0.001);
        expectRowsAsSingleValues<detail::k0000>(*values, 6, 12, 1);
    }
}

}  // namespace
}  // namespace molva::mordavex::results
