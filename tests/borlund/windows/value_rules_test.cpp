// How the windows read their boxes and show values, and the wizard's file session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "borlund/windows/value_rules.h"
#include "borlund/windows/wizard_session.h"

namespace {

using namespace molva::borlund;
namespace fs = std::filesystem;

// Truncation cuts toward zero and rounding sends exact halves to the even neighbour. 0.78917 at 4
// decimals scales to 7891.7, rounds to 7892 and shows as 0.7892, while -0.0004 cut at 3 scales to
// -0.4 and shows as 0 without a minus sign.
TEST(ValueRulesTest, IntermediateValuesAreCutOrRoundedAsTheirWindowsShowThem) {
    struct Case {
        double value;
        bool truncated;
        int decimals;
        // Trailing zeros are dropped, so 0.0386419753 at 7 decimals becomes 0.0386420 and is
        // expected as 0.038642.
        const char* shown;
    };
    const Case cases[] = {
        {860.27361, true, 3, "860.273"},  {-0.0004, true, 3, "0"},     {987.659, true, 2, "987.65"},
        {-987.659, true, 2, "-987.65"},   {0.52, false, 4, "0.52"},    {0.0271868, false, 5, "0.02719"},
        {0.78917, false, 4, "0.7892"},    {0.0386419753, false, 7, "0.038642"},
        {0.125, false, 2, "0.12"},        {0.375, false, 2, "0.38"},  // halves to the even neighbour
        {3e12, false, 3, "3000000000000"},                                // beyond 32 bits once scaled
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.truncated ? shownTruncated(c.value, c.decimals) : shownRounded(c.value, c.decimals), c.shown)
            << c.value;
}

TEST(ValueRulesTest, ReviewValuesShowInGeneralNumberForm) {
    EXPECT_EQ(shownNumber(0.5), "0.5");
    EXPECT_EQ(shownNumber(30), "30");
    EXPECT_EQ(shownNumber(-0.125), "-0.125");
    EXPECT_EQ(shownNumber(1000), "1000");
}

// leadingNumber parses just the given number of characters and cuts the rest without rounding:
// 31.25 read to four gives 31.2, and "210." still counts as 210. numberOf, in contrast, needs the
// whole text to be a number, apart from blanks around it.
TEST(ValueRulesTest, WizardReadsListEntriesByTheirLeadingCharacters) {
    EXPECT_EQ(leadingNumber("28.5-C25", 4), 28.5);
    EXPECT_EQ(leadingNumber("210.0-钢", 4), 210);
    EXPECT_EQ(leadingNumber("31.25", 4), 31.2);
    EXPECT_EQ(leadingNumber("28.55", 4), 28.5);
    EXPECT_EQ(leadingNumber("0.500-钻孔摩擦桩", 5), 0.5);
    EXPECT_EQ(leadingNumber("0.25-其他地基", 4), 0.25);
    EXPECT_EQ(leadingNumber("C30", 4), std::nullopt);
    EXPECT_EQ(leadingNumber("钢材料五", 4), std::nullopt);
    // The result is a whole character even where it takes several bytes, and a leading blank is
    // kept because it is itself a value.
    EXPECT_EQ(firstCharacter("G-公路标准"), "G");
    EXPECT_EQ(firstCharacter(" -不计算地震"), " ");
    EXPECT_EQ(firstCharacter("钢"), "钢");
    EXPECT_EQ(numberOf("3000~5000-淤泥"), std::nullopt);
    EXPECT_EQ(numberOf("0(<0.5判断为无覆盖层)"), std::nullopt);
    EXPECT_EQ(numberOf(""), std::nullopt);
    EXPECT_EQ(numberOf(" -1.5E2 "), -150);
}

// Halves go to the even neighbour, so 1.5 and 2.5 both give 2. 40000 exceeds 32767 and yields no
// value, just as text that is no number does.
TEST(ValueRulesTest, CountsRoundHalfToEvenWithinSixteenBits) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1.5", 2}, {"2.5", 2}, {"3.5", 4}, {"0", 0}, {"32767", 32767}, {"40000", std::nullopt},
        {"-32768", -32768}, {"abc", std::nullopt}, {"", std::nullopt}};
    for (const auto& [text, count] : cases) EXPECT_EQ(wholeCount(text), count) << text;
}

TEST(ValueRulesTest, CommasOfBothWidthsAreFound) {
    EXPECT_TRUE(hasComma("a,b"));
    EXPECT_TRUE(hasComma("桩，基"));
    EXPECT_FALSE(hasComma("piletest.txt"));
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, not as an error.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WizardSessionTest, TheNamedFileChangesOnlyWhenTheWizardCompletes) {
    const fs::path dir = fs::current_path() / "session";
    // Leftovers of an earlier run would upset the directory entry counts below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "pile.txt";
    std::ofstream(target, std::ios::binary) << "old";

    GeneralData g;
    g.dataFileName = "pile.txt";
    g.seismicFlag = " ";
    {
        // The inner scope destroys the session with one of its two announced pile types added,
        // which stands for a wizard given up halfway.
        WizardSession s(target);
        s.begin(g, 2);
        s.addPileType({});
        EXPECT_FALSE(s.complete());
    }  // abandoned
    EXPECT_EQ(bytesOf(target), "old");
    // The one entry is the target itself, so the abandoned session left no working file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    WizardSession s(target);
    s.begin(g, 1);
    PileType p;
    p.pileCount = 1;
    p.tipAlong = 0.5;
    p.head = "G";
    s.addPileType(p);
    // The session must be complete before finish, so the test stops here otherwise.
    ASSERT_TRUE(s.complete());
    s.finish();
    // The same data written in one go must give the same bytes as the session's step by step
    // writing.
    PileDataFile expected;
    expected.general = g;
    expected.pileTypes = {p};
    writePileDataFile(dir / "expected.txt", expected);
    EXPECT_EQ(bytesOf(target), bytesOf(dir / "expected.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(WizardSessionTest, AFolderThatCannotTakeTheFileFailsAtTheStart) {
    // Construction stands outside the expectation: the error has to come from begin, before any
    // window would ask for values.
    WizardSession s(fs::current_path() / "no_such_folder" / "pile.txt");
    EXPECT_ANY_THROW(s.begin(GeneralData{}, 1));
}

}  // namespace
