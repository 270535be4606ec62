/*
 * Follows a list of point loads from its text to the finished result list. A run first refuses a
 * list with an item that is no number, then reads the records up to the first one it cannot use,
 * and works out end forces, sags, segments and totals from the loads it has. The results are
 * checked as fixed-column text with CRLF line ends and as numbers in the table and the segments. A
 * fault on the way leaves the totals at their initial "0". readLoadList and loadListFault are also
 * tested alone, because they treat the same bad text differently.
 */
#include "fenwarik/cable/point_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "fenwarik/cable/main_cable.h"
#include "test_support.h"

namespace molva::fenwarik {
namespace {

namespace fs = std::filesystem;
using fenwarik_test::lines;

// Passes no notice callback; the tests that use it read the notices from the result.
PointLoadRunResult runLoads(const CableTexts& cable, std::string list) {
    return runPointLoad({cable, std::move(list)});
}

// Matches whole lines, so a short table row cannot be found by chance inside a longer one.
bool hasLine(const std::string& text, const std::string& line) {
    const auto l = lines(text);
    return std::find(l.begin(), l.end(), line) != l.end();
}

TEST(PointLoadRun, OneLoadOnALevelCableGivesTheWholeResultList) {
    const auto r = runLoads({"100", "0", "1000", "1", "195", "58.11"}, "1,   100.000,    50.000");
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(r.stress, "82.425");
    ASSERT_TRUE(r.verdict);
    EXPECT_EQ(r.verdict->level, StressLevel::Low);
    EXPECT_EQ(r.countLabel, "提示：集中力数量 1 个,若有错误,请核查数据");
    // Half the weight and half the load give Va = 50 + 50 = 100, and the root of 1000² + 100² is
    // 1004.988. The sag at midspan is (100 * 50 - 50² / 2) / 1000 = 3.750. Stress is the force
    // times 10 over the area 58.11.
    const std::string expected =
        "序号 集中力(kN)  距A端水平距离(m)\r\n"
        "1    100.000     50.000\r\n"
        "\r\n"
        "A端水平力H(kN)=1000.000\r\n"
        "A端竖向力Va(kN)=100.000\r\n"
        "A端张拉力Ta(kN)=1004.988\r\n"
        "A端应力(MPa)=172.946\r\n"
        "B端水平力H(kN)=1000.000\r\n"
        "B端竖向力Vb(kN)=100.000\r\n"
        "B端张拉力Tb(kN)=1004.988\r\n"
        "B端应力(MPa)=172.946\r\n"
        "\r\n"
        "第 1集中力作用点矢度(m)：3.750\r\n"
        "\r\n"
        "起止点及集中力作用点参数\r\n"
        "序号 x坐标(m)  y坐标(m)  f矢度(m)\r\n"
        "A    0.000     0.000     0.000\r\n"
        "1    50.000    -3.750    3.750\r\n"
        "B    100.000   0.000     0.000\r\n"
        "\r\n"
        "各分段参数1(分段间的矢度请参照斜拉索长度计算)\r\n"
        "分段序号      水平距l1(m) 竖向距h1(m)\r\n"
        "1(A-1)        50.000      -3.750\r\n"
        "2(1-B)        50.000      3.750\r\n"
        "\r\n"
        "各分段参数2\r\n"
        "序号 索长Si(m) 伸长量⊿Li(m) 无应力索长S0i(m)\r\n"
        "1    50.146    0.044         50.101\r\n"
        "2    50.146    0.044         50.101\r\n"
        "\r\n"
        "斜边长L(m)：100.000\r\n"
        "索长总和S(m)：100.291\r\n"
        "伸长量总和⊿L(m)：0.089\r\n"
        "无应力索长总和S0(m)：100.202\r\n"
        "无应力索长/斜边长L(%)：100.202\r\n"
        "End";
    EXPECT_EQ(r.resultList, expected);
    // The totals add unrounded segment values: twice the printed 50.146 would be 100.292, and
    // twice 0.044 would be 0.088.
    EXPECT_EQ(r.totalLength, "100.291");
    EXPECT_EQ(r.totalElongation, "0.089");
    EXPECT_EQ(r.totalUnstressed, "100.202");
    ASSERT_TRUE(r.table);
    ASSERT_EQ(r.table->size(), 2u);
    // The index in the table is the load number, with entry 0 ahead of the first load. B has no
    // entry.
    EXPECT_EQ((*r.table)[1].n, 1);
    EXPECT_EQ(fmt3((*r.table)[1].f), "3.750");
    EXPECT_TRUE(r.cableDrawable);
}

TEST(PointLoadRun, TwoLoadsOnAnInclinedCable) {
    // The weight counts along the chord, 111.803 m, not along the span. Va is 125 from the loads
    // plus 55.902 from the weight, less H * h1 / l1 = 500, which gives -319.098. The minus sign is
    // right for a cable that rises steeply from A.
    const auto r = runLoads({"100", "50", "1000", "1", "195", "58.11"},
                            "1,   100.000,    25.000\r\n2,   200.000,    75.000");
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.stress, "92.154");
    const auto& t = r.resultList;
    // These rows are checked one by one so that a failure names the value; the stored text below
    // covers the rest of the list.
    for (const char* line :
         {"A端竖向力Va(kN)=-319.098", "A端张拉力Ta(kN)=1049.678", "A端应力(MPa)=180.636",
          "B端竖向力Vb(kN)=730.902", "B端张拉力Tb(kN)=1238.635", "B端应力(MPa)=213.154",
          "第 1集中力作用点矢度(m)：4.173", "第 2集中力作用点矢度(m)：5.423",
          "1    25.000    8.327     4.173", "2    75.000    32.077    5.423",
          "B    100.000   50.000    0.000", "1(A-1)        25.000      8.327",
          "2(1-2)        50.000      23.750", "3(2-B)        25.000      17.923",
          "1    26.351    0.025         26.326", "2    55.359    0.054         55.305",
          "3    30.762    0.033         30.728", "斜边长L(m)：111.803", "索长总和S(m)：112.471",
          "伸长量总和⊿L(m)：0.112", "无应力索长总和S0(m)：112.359",
          "无应力索长/斜边长L(%)：100.497"})
        EXPECT_TRUE(hasLine(t, line)) << line;
    EXPECT_EQ(t, fenwarik_test::readGolden("two_loads_result_list.txt"));
    EXPECT_EQ(r.totalLength, "112.471");
    EXPECT_EQ(r.totalElongation, "0.112");
    EXPECT_EQ(r.totalUnstressed, "112.359");
    // The segment heights add up to h1 and the distances to l1.
    double l = 0, h = 0;
    // The heights may be negative and are summed with their sign. Here they are 8.327, 23.750 and
    // 17.923, which make 50.
    for (const auto& s : r.segments) {
        l += s.l;
        h += s.h;
    }
    EXPECT_NEAR(l, 100, 1e-9);
    EXPECT_NEAR(h, 50, 1e-9);
}

TEST(PointLoadRun, DefaultCableWithOneLoad) {
    const auto r = runLoads(defaultCableTexts(), "1,   100.000,    10.000");
    // The same stress as in a main window run of this cable: the value does not take the point
    // loads into account.
    EXPECT_EQ(r.stress, "416.662");
    for (const char* line :
         {"A端竖向力Va(kN)=-1387.999", "A端张拉力Ta(kN)=2393.722", "A端应力(MPa)=411.929",
          "B端竖向力Vb(kN)=1565.714", "B端张拉力Tb(kN)=2500.964", "B端应力(MPa)=430.385",
          "第 1集中力作用点矢度(m)：0.655"})
        EXPECT_TRUE(hasLine(r.resultList, line)) << line;
}

TEST(PointLoadRun, WithoutLoadsTheTotalIsTheCatenaryLength) {
    for (const CableTexts& cable :
         {defaultCableTexts(), CableTexts{"100", "0", "1000", "1", "195", "50"},
          CableTexts{"300", "120", "5000", "0.9", "200", "80"}}) {
        const auto r = runLoads(cable, "");
        // The main calculation serves as the reference, so the two ways of working out length and
        // elongation must agree to the last printed digit.
        CableRunInput in;
        in.cable = cable;
        const auto main = runCable(in);
        EXPECT_EQ(r.totalLength, main.length) << cable.l1;
        EXPECT_EQ(r.totalElongation, main.elongation) << cable.l1;
        EXPECT_EQ(r.totalUnstressed, main.unstressed) << cable.l1;
        EXPECT_EQ(r.countLabel, "提示：集中力数量 0 个,若有错误,请核查数据");
        const auto l = lines(r.resultList);
        EXPECT_EQ(l[0], "没有集中力作用");
        EXPECT_EQ(l[1], "");
        // rfind with position 0 tests only the start of the line, because the force that follows
        // differs from cable to cable.
        EXPECT_EQ(l[2].rfind("A端水平力H(kN)=", 0), 0u);
        EXPECT_NE(r.resultList.find("\r\n1(A-B)        " + fmt3(*readNumber(cable.l1)) + " "),
                  std::string::npos);
        EXPECT_FALSE(hasLine(r.resultList, "第 1集中力作用点矢度(m)：0.000"));
        // The run counts as completed, but without a load there is no cable shape to draw.
        EXPECT_FALSE(r.cableDrawable);
        EXPECT_TRUE(r.completed);
    }
}

TEST(LoadList, RecordsAndTheirOutcomes) {
    struct Case {
        const char* name;
        std::string list;
        // Number of records before the first one that cannot be used; that record and those after
        // it are dropped.
        std::size_t accepted;
        std::vector<std::string> messages;
    };
    // A value out of range ends the list with a message, while an item that is empty or no number
    // ends it silently. Commas and line ends separate items alike, so a record may run over two
    // lines. The typed load number is not used, but it must still be a number.
    const Case cases[] = {
        {"negative force in record 3", "1,100,10\r\n2,100,20\r\n3,-5,30\r\n4,100,40", 2,
         {"第 3组集中力错误,集中力应不小于0"}},
        {"distances not increasing", "1,100,10\r\n2,100,20\r\n3,100,15", 2,
         {"第 3组集中力x坐标错误,集中力距A端水平距离应大于0并递增"}},
        {"two loads at one distance", "1,100,10\r\n2,100,10", 1,
         {"第 2组集中力x坐标错误,集中力距A端水平距离应大于0并递增"}},
        {"first load at A", "1,100,0", 0, {"第 1组集中力x坐标错误,集中力距A端水平距离应大于0并递增"}},
        {"distance equal to l1", "1,100,10\r\n2,100,100", 1,
         {"第 2组集中力x坐标错误,集中力距A端水平距离应小于索A/B点水平距l1"}},
        {"record split over two lines", "1,100\r\n10\r\n2,50,20", 2, {}},
        {"force 0 accepted", "1,0,10", 1, {}},
        {"typed numbers not used", "5,1,10\r\n7,1,20\r\n9,1,30", 3, {}},
        {"blanks and the box layout", "1,   100.000,    10.000\r\n2,   100.000,    20.000", 2, {}},
        {"non-numeric force", "1,100,10\r\n2,abc,20", 1, {}},
        {"non-numeric load number", "x,100,10", 0, {}},
        {"non-numeric distance", "1,100,10\r\n2,100,2x", 1, {}},
        {"empty item", "1,,10", 0, {}},
        {"blank line ends the list", "1,100,10\r\n\r\n2,100,20", 1, {}},
        {"trailing line end", "1,100,10\r\n2,100,20\r\n", 2, {}},
        {"missing last item", "1,100,10\r\n2,100", 1, {}},
        {"empty list", "", 0, {}},
        {"line feeds alone", "1,100,10\n2,100,20", 2, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        // The second argument is l1: a load at exactly 100 m is refused, as the distance must stay
        // below it.
        const auto loads = readLoadList(c.list, 100, [&](const Notice& n) {
            EXPECT_EQ(n.title, "提示");
            shown.push_back(n.text);
        });
        EXPECT_EQ(loads.size(), c.accepted) << c.name;
        EXPECT_EQ(shown, c.messages) << c.name;
    }
}

// The first item of the records that is not empty and reads as no number, by its line; empty
// items still end the list as they always did.
TEST(LoadList, AnItemThatIsNoNumberIsFoundByItsLine) {
    const struct {
        const char* list;
        std::optional<std::string> fault;
    } cases[] = {
        {"1,100,10\r\n2, 10O, 20\r\n3,100,30", "集中力数据第2行的“10O”不是数字，请改正后再运算。"},
        {"x,100,10", "集中力数据第1行的“x”不是数字，请改正后再运算。"},
        {"1,100,10\r\n2,100,2x", "集中力数据第2行的“2x”不是数字，请改正后再运算。"},
        {"1,100\r\n1O\r\n2,50,20", "集中力数据第2行的“1O”不是数字，请改正后再运算。"},
        {"1,100,10\r\n\r\nfoo", "集中力数据第3行的“foo”不是数字，请改正后再运算。"},
        {"1,100,10\n2,abc,20", "集中力数据第2行的“abc”不是数字，请改正后再运算。"},
        {"1,100,10\r2,abc,20", "集中力数据第2行的“abc”不是数字，请改正后再运算。"},
        {"\"5\",100,10\r\n2,\"y\",20", "集中力数据第2行的“y”不是数字，请改正后再运算。"},
        {"1,   100.000,    10.000\r\n2,-5,1e1", std::nullopt},
        {"1,,10", std::nullopt},
        {"1,100,10\r\n\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(loadListFault(c.list), c.fault) << c.list;

    // Records past the ten thousandth are never read, so nothing in them is refused.
    std::string list;
    // Each record takes one line, so the line number in a message equals the record number.
    for (int i = 1; i <= kMaxLoads; ++i) list += std::to_string(i) + ",1," + std::to_string(i) + "\r\n";
    EXPECT_EQ(loadListFault(list + "x,y,z"), std::nullopt);
    // Cutting 7 characters removes "10000" and the line end from the last record. The "z" then
    // stands as its distance, still inside the part that is read.
    EXPECT_EQ(loadListFault(list.substr(0, list.size() - 7) + "z"), "集中力数据第10000行的“z”不是数字，请改正后再运算。");
}

TEST(PointLoadRun, AListWithAnItemThatIsNoNumberComputesNothing) {
    std::vector<Notice> shown;
    // readLoadList alone would stop quietly at record 2 and keep one load. The run looks for such
    // an item beforehand and refuses the whole list.
    const auto r = runPointLoad({{"100", "0", "1000", "1", "195", "58.11"}, "1,100,10\r\n2, 10O, 20\r\n3,100,30"},
                                [&](const Notice& n) { shown.push_back(n); });
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.completed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "提示");
    EXPECT_EQ(shown[0].text, "集中力数据第2行的“10O”不是数字，请改正后再运算。");
    // The count is unset, not 0: the list was never read.
    EXPECT_FALSE(r.loadCount);
    EXPECT_FALSE(r.table);
    EXPECT_FALSE(r.frameDrawable);
    EXPECT_EQ(r.resultList, "");
    // The box still holds its initial text, so the refusal comes before the stress is worked out.
    EXPECT_EQ(r.stress, "0");
}

TEST(LoadList, MoreThanTenThousandRecordsKeepTheFirstTenThousand) {
    std::string list;
    for (int i = 1; i <= 10005; ++i) {
        if (!list.empty()) list += "\r\n";
        list += std::to_string(i) + ",1," + std::to_string(i) + ".5";
    }
    int messages = 0;
    // The limit of 20000 m lies beyond all the distances, so only the cap on the number of records
    // ends the reading, and it does so without a message.
    const auto loads = readLoadList(list, 20000, [&](const Notice&) { ++messages; });
    EXPECT_EQ(loads.size(), 10000u);
    EXPECT_EQ(messages, 0);
    EXPECT_DOUBLE_EQ(loads.back().x, 10000.5);

    const auto r = runLoads({"20000", "0", "1e7", "1", "195", "50"}, list);
    EXPECT_EQ(r.countLabel, "提示：集中力数量 10000 个,若有错误,请核查数据");
    EXPECT_TRUE(r.completed);
    // One segment more than there are loads, as the last one runs from load 10000 to B.
    EXPECT_EQ(r.segments.size(), 10001u);
    // From load 1001 on the segment labels are wider than their column; the value follows.
    EXPECT_NE(r.resultList.find("\r\n1001(1000-1001)1.000      -0.002"), std::string::npos);
    // The last segment reaches from 10000.5 m to 20000 m, hence 9999.500.
    EXPECT_NE(r.resultList.find("\r\n10001(10000-B)9999.500"), std::string::npos);
    // The load number 10000 fills its 5 characters, so the force 1.000 follows it without a blank.
    EXPECT_NE(r.resultList.find("\r\n100001.000       10000.500"), std::string::npos);
}

TEST(PointLoadRun, BadRecordLeavesTheLoadsBeforeIt) {
    std::vector<Notice> shown;
    const auto r = runPointLoad({{"100", "0", "1000", "1", "195", "58.11"},
                                 "1,100,10\r\n2,100,20\r\n3,-1,30"},
                                [&](const Notice& n) { shown.push_back(n); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "第 3组集中力错误,集中力应不小于0");
    // The faulty third record is not counted, and the run goes on with the two loads before it.
    EXPECT_EQ(r.loadCount, 2);
    EXPECT_EQ(r.countLabel, "提示：集中力数量 2 个,若有错误,请核查数据");
    EXPECT_TRUE(r.completed);
    EXPECT_NE(r.resultList.find("第 2集中力作用点矢度(m)："), std::string::npos);
    EXPECT_EQ(r.resultList.find("第 3集中力作用点矢度(m)："), std::string::npos);
    // A and B are level, so the rise from load 2 to B equals the sag at load 2. The span of the
    // segment is 100 - 20 = 80.
    EXPECT_TRUE(hasLine(r.resultList, "3(2-B)        80.000      " + fmt3((*r.table)[2].f)));
}

TEST(PointLoadRun, EchoNumbersTheLoadsInListOrder) {
    // Typed load numbers are not used; a force text of 12 characters leaves no blank before x.
    const auto r = runLoads({"100", "0", "1e9", "1", "195", "50"}, "5,10,10\r\n7,10000000,20\r\n9,10,30");
    ASSERT_TRUE(r.completed);
    const auto l = lines(r.resultList);
    EXPECT_EQ(l[1], "1    10.000      10.000");
    EXPECT_EQ(l[2], "2    10000000.00020.000");
    EXPECT_EQ(l[3], "3    10.000      30.000");
    // The third record is reported as load 3 although 9 was typed for it.
    EXPECT_TRUE(hasLine(r.resultList, "第 3集中力作用点矢度(m)：" + fmt3((*r.table)[3].f)));
}

TEST(PointLoadRun, FaultsEndTheRunWithTheProgramTitledMessage) {
    struct Case {
        const char* name;
        CableTexts cable;
        std::string list;
        // Tells whether the loads had been counted before the fault. If not, the label still shows
        // its initial text without a number.
        bool countSet;
    };
    const Case cases[] = {
        {"l1 is no number", {"abc", "0", "1000", "1", "195", "50"}, "1,100,10", false},
        {"A is empty", {"100", "0", "1000", "1", "195", ""}, "1,100,10", false},
        {"l1 of 0 divides by zero", {"0", "0", "1000", "1", "195", "50"}, "", false},
        {"H of 0 divides by zero in the sags", {"100", "0", "0", "1", "195", "50"}, "1,100,10",
         true},
        // F of 100000000 kN is 13 characters: no room before x in the echo line.
        {"force too wide for the echo", {"100", "0", "1000", "1", "195", "50"}, "1,100000000,10",
         true},
        // An x text of 11 characters does not fit before the y column of the point table.
        {"distance too wide for the table", {"2000000", "0", "1e9", "1", "195", "50"},
         "1,100,1000000", true},
    };
    for (const Case& c : cases) {
        const auto r = runLoads(c.cable, c.list);
        EXPECT_FALSE(r.completed) << c.name;
        ASSERT_FALSE(r.notices.empty()) << c.name;
        // A fault is the last notice and has a title of its own, which sets it apart from the
        // messages about single records.
        EXPECT_EQ(r.notices.back().title, "dravimo") << c.name;
        EXPECT_EQ(r.notices.back().text, "集中力数据格式或数值等出现非预期错误!") << c.name;
        EXPECT_EQ(r.totalLength, "0") << c.name;
        EXPECT_EQ(r.countLabel != "提示：集中力数量", c.countSet) << c.name;
        // A result list may be partly written when the fault comes, so it is searched to make sure
        // that no division by zero has reached the text.
        EXPECT_EQ(r.resultList.find("inf"), std::string::npos) << c.name;
        EXPECT_EQ(r.resultList.find("nan"), std::string::npos) << c.name;
    }
}

TEST(PointLoadRun, LeavesTheCurrentFolderAsItWas) {
    const fs::path start = fs::current_path();
    const fs::path here = start / "point_load_folder";
    fs::remove_all(here);
    fs::create_directories(here);
    {
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the run starts.
        std::ofstream(here / "tempmolva_cable.txt", std::ios::binary) << "the user's own file";
    }
    // The runs must take place with this folder as the current one, since a file written under a
    // relative name would land here.
    fs::current_path(here);
    const auto listing = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(here)) names.insert(e.path().filename().string());
        return names;
    };
    const auto before = listing();
    const auto r = runLoads(defaultCableTexts(), "1,100,10\r\n2,100,20");
    // The second run ends in a fault, so that a run broken off halfway is checked for files left
    // behind as well.
    const auto faulted = runLoads({"100", "0", "1000", "1", "195", "50"}, "1,100000000,10");
    const auto after = listing();
    // Goes back before the checks and before the folder is deleted, so later tests start from the
    // folder they expect.
    fs::current_path(start);

    EXPECT_TRUE(r.completed);
    EXPECT_FALSE(faulted.completed);
    EXPECT_EQ(before, after);
    // The listing compares names only; reading the file shows that its content was not overwritten
    // either.
    std::ifstream kept(here / "tempmolva_cable.txt", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "the user's own file");
    // Closed before the folder is removed, because Windows does not delete a file that is still
    // open this way.
    kept.close();
    fs::remove_all(here);
}

}  // namespace
}  // namespace molva::fenwarik
