/*
 * Calculates a cable under its own load q and a list of vertical point loads, and builds the text
 * report along with the values behind it. runPointLoad() wraps one result in a PointLoadRun. Its
 * run() first checks the load list for items that are no number, then reads the cable inputs,
 * derives the end forces from equilibrium and the sag at each load. tables() cuts the cable at the
 * loads and passes each piece to the catenary functions of main_cable.h. The result is filled as
 * the run proceeds, so a fault leaves the part already written. The sums and segment lengths rely
 * on the loads being in ascending order of x, which readLoadList() enforces.
 */
#include "fenwarik/cable/point_load.h"

#include <cmath>

#include "fenwarik/cable/checked_math.h"
#include "fenwarik/cable/main_cable.h"
#include "platform/text/numbers.h"

namespace molva::fenwarik {

namespace c = checked;

namespace {

constexpr const char* kCrLf = "\r\n";

// Items of the load list: an item ends at a comma or a line end, blanks before it are
// skipped, a blank line is one empty item, text in double quotes is taken whole. Each item
// knows the line of the list it starts on.
class ItemCursor {
public:
    // The added line end gives the last item a delimiter. An empty list therefore yields one empty
    // item, and a list that already ends in a line end yields one extra empty item.
    explicit ItemCursor(std::string_view text) : data_(std::string(text) + kCrLf) {}

    struct Item {
        std::string text;
        int line = 1;
    };

    // nullopt at the end of the data.
    std::optional<Item> next() {
        while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
        if (pos_ >= data_.size()) return std::nullopt;
        // The line number is taken before the text is consumed, so a quoted item that spans
        // several lines reports the line it starts on.
        Item item{{}, line_};
        if (data_[pos_] == '"') {
            const auto close = data_.find('"', pos_ + 1);
            // Without a closing quote the item runs to the end of the data, including the added
            // line end.
            const auto end = close == std::string::npos ? data_.size() : close;
            item.text = data_.substr(pos_ + 1, end - pos_ - 1);
            countLineEnds(pos_, end);
            // Text between the closing quote and the next delimiter is dropped: "12"abc,5 gives 12
            // and then 5.
            pos_ = close == std::string::npos ? data_.size() : close + 1;
            while (pos_ < data_.size() && !isDelimiter(data_[pos_])) ++pos_;
        } else {
            const auto start = pos_;
            while (pos_ < data_.size() && !isDelimiter(data_[pos_])) ++pos_;
            item.text = data_.substr(start, pos_ - start);
            while (!item.text.empty() && (item.text.back() == ' ' || item.text.back() == '\t')) item.text.pop_back();
        }
        // Exactly one delimiter is consumed, so two commas in a row produce an empty item between
        // them.
        skipDelimiter();
        return item;
    }

private:
    static bool isDelimiter(char ch) { return ch == ',' || ch == '\r' || ch == '\n'; }
    void skipDelimiter() {
        if (pos_ >= data_.size()) return;
        if (data_[pos_] == '\r') {
            ++pos_;
            // CR LF counts as one line end; taking the LF separately would create an empty item
            // after each line.
            if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
            ++line_;
        } else {
            if (data_[pos_] == '\n') ++line_;
            ++pos_;  // a comma or a lone line feed
        }
    }
    // Line ends inside a quoted item: CR LF, a lone CR or a lone LF each end one line.
    void countLineEnds(std::size_t from, std::size_t to) {
        // In a CR LF pair only the LF is counted, so the pair adds one line and not two.
        for (std::size_t i = from; i < to; ++i)
            if (data_[i] == '\n' || (data_[i] == '\r' && (i + 1 >= to || data_[i + 1] != '\n'))) ++line_;
    }

    std::string data_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

std::string recordMessage(int i, const char* rest) {
    return "第" + text::numberText(i) + rest;
}

// Appends blanks up to the column `stop` (0-based); a line already past it is a fault.
void padTo(std::string& line, std::size_t stop) {
    // A line exactly as long as `stop` passes and gets no blank, so the next text follows it
    // directly.
    if (line.size() > stop) throw CalculationFault("text wider than its column");
    line.append(stop - line.size(), ' ');
}

std::string whole(int n) { return text::formatMask(n, "0"); }

}  // namespace

// Takes items in threes (number, force, distance) without regard to line ends. The list ends
// silently at a missing, empty or non-numeric item, and with a notice at a negative force or a
// distance out of range; the records before that point are kept. The number item only has to be
// numeric: its value is not used, and notices count by position.
std::vector<LoadRecord> readLoadList(std::string_view listText, double l1,
                                     const NoticeSink& notice) {
    std::vector<LoadRecord> loads;
    ItemCursor items(listText);
    // Starting at 0 makes the comparison below also demand that the first load lies beyond A.
    double previous = 0;
    const auto say = [&](int i, const char* rest) {
        if (notice) notice({kNoticeTitle, recordMessage(i, rest)});
    };
    for (int i = 1; i <= kMaxLoads; ++i) {
        const auto number = items.next();
        const auto force = items.next();
        const auto distance = items.next();
        if (!number || !force || !distance) break;
        if (number->text.empty() || force->text.empty() || distance->text.empty()) break;
        const auto F = readNumber(force->text);
        if (!readNumber(number->text) || !F) break;
        if (*F < 0) {
            say(i, "组集中力错误,集中力应不小于0");
            break;
        }
        const auto x = readNumber(distance->text);
        if (!x) break;
        if (*x <= previous) {
            say(i, "组集中力x坐标错误,集中力距A端水平距离应大于0并递增");
            break;
        }
        previous = *x;
        // Together with the ascending check this keeps 0 < x < l1, so each segment cut at the
        // loads has a positive horizontal length.
        if (*x >= l1) {
            say(i, "组集中力x坐标错误,集中力距A端水平距离应小于索A/B点水平距l1");
            break;
        }
        loads.push_back({*F, *x});
    }
    return loads;
}

// Looks at the same number of items as readLoadList() can use, but goes on past empty ones, so a
// bad item after a blank line is reported too. Signs and the order of distances are not checked
// here.
std::optional<std::string> loadListFault(std::string_view listText) {
    ItemCursor items(listText);
    for (int read = 0; read < 3 * kMaxLoads; ++read) {
        const auto item = items.next();
        if (!item) break;
        if (!item->text.empty() && !readNumber(item->text))
            return "集中力数据第" + std::to_string(item->line) + "行的“" + item->text + "”不是数字，请改正后再运算。";
    }
    return std::nullopt;
}

namespace {

struct PointLoadRun {
    const PointLoadInput& in;
    const NoticeSink& sink;
    PointLoadRunResult& r;

    // Records the notice even when no sink is set, so the result holds the full sequence.
    void say(const Notice& n) {
        r.notices.push_back(n);
        if (sink) sink(n);
    }

    // Turns text that is no number into a CalculationFault, which ends the run in runPointLoad().
    double read(const std::string& text) {
        const auto v = readNumber(text);
        if (!v) throw CalculationFault("input is no number");
        return *v;
    }

    void run() {
        // A load that does not read as a number would end the list there and the run would
        // compute with the loads before it, while the report lists them all.
        if (const auto fault = loadListFault(in.loadList)) {
            // Returns before any input is read, so a refused run leaves only this flag and its
            // notice.
            r.refused = true;
            say({kNoticeTitle, *fault});
            return;
        }
        const double l1 = read(in.cable.l1);
        r.l1 = l1;
        const double h1 = read(in.cable.h1);
        r.h1 = h1;
        const double H = read(in.cable.H);
        const double q = read(in.cable.q);
        const double E = read(in.cable.E);
        const double A = read(in.cable.A);
        // Set only once all six inputs have been read; later faults do not take it back.
        r.frameDrawable = true;

        // The estimate uses neither A nor the point loads, so the verdict is the same for any load
        // list.
        const double sigma = estimatedStress(l1, h1, H, q);
        r.stress = fmt3(sigma);
        r.verdict = stressVerdict(sigma);

        // The load list.
        r.loadCount = 0;
        const auto loads =
            readLoadList(in.loadList, l1, [&](const Notice& n) { say(n); });
        const int count = static_cast<int>(loads.size());
        r.loadCount = count;
        r.countLabel = std::string(kCountLabelStart) + " " + text::plainNumberText(count) +
                       " 个,若有错误,请核查数据";
        // Row 0 stays as constructed and serves as end A in tables(), which subtracts row 0 from
        // row 1. The loads occupy rows 1 to count, while `loads` counts from 0.
        auto& table = r.table.emplace(static_cast<std::size_t>(count) + 1);
        for (int i = 1; i <= count; ++i) table[i] = {i, loads[i - 1].F, loads[i - 1].x, 0};

        std::string& list = r.resultList;
        if (count == 0) {
            list += "没有集中力作用";
        } else {
            list = "序号 集中力(kN)  距A端水平距离(m)";
            for (int i = 1; i <= count; ++i) {
                std::string line = whole(i);
                padTo(line, 5);
                line += fmt3(table[i].F);
                padTo(line, 17);
                line += fmt3(table[i].x);
                list += kCrLf + line;
            }
        }

        // End forces from the moments about B and the vertical equilibrium.
        const double cosp = c::div(l1, c::sqrt(c::fin(c::sq(l1) + c::sq(h1))));
        double Va = c::fin(c::div(c::fin(q * l1), c::fin(2 * cosp)) -
                           c::div(c::fin(H * h1), l1));
        double sumF = 0;
        for (int i = 1; i <= count; ++i) {
            // Each load gives A its share by the lever arm to B: with l1 = 100, a load of 50 at x
            // = 40 adds 50 * 60 / 100 = 30 to Va and leaves 20 for B.
            Va = c::fin(Va + c::div(c::fin(table[i].F * c::fin(l1 - table[i].x)), l1));
            sumF = c::fin(sumF + table[i].F);
        }
        const double Ta = c::sqrt(c::fin(c::sq(H) + c::sq(Va)));
        list += kCrLf;
        list += std::string(kCrLf) + "A端水平力H(kN)=" + fmt3(H);
        list += std::string(kCrLf) + "A端竖向力Va(kN)=" + fmt3(Va);
        list += std::string(kCrLf) + "A端张拉力Ta(kN)=" + fmt3(Ta);
        // kN/cm2 times 10 is MPa: 500 kN on 50 cm2 gives 100 MPa.
        list += std::string(kCrLf) + "A端应力(MPa)=" + fmt3(c::fin(c::div(Ta, A) * 10));
        // B carries whatever part of the total vertical load A does not.
        const double Vb = c::fin(c::fin(c::div(c::fin(q * l1), cosp) + sumF) - Va);
        const double Tb = c::sqrt(c::fin(c::sq(H) + c::sq(Vb)));
        list += std::string(kCrLf) + "B端水平力H(kN)=" + fmt3(H);
        list += std::string(kCrLf) + "B端竖向力Vb(kN)=" + fmt3(Vb);
        list += std::string(kCrLf) + "B端张拉力Tb(kN)=" + fmt3(Tb);
        list += std::string(kCrLf) + "B端应力(MPa)=" + fmt3(c::fin(c::div(Tb, A) * 10));

        // Sags: the moment of a simply supported beam under q/cos p and the loads, over H.
        if (count > 0) {
            for (int i = 1; i <= count; ++i) {
                const double x = table[i].x;
                double M = 0;
                // Only loads left of x have a moment here, and ascending order makes those the
                // rows before i. Load i itself has no lever arm at its own position.
                for (int j = 1; j < i; ++j)
                    M = c::fin(M + c::fin(table[j].F * c::fin(x - table[j].x)));
                double m = c::fin(Va * x);
                // Cancels the -H*h1/l1 part of Va, so the sag is measured from the chord and not
                // from a horizontal line. With l1 = 100, h1 = 0, H = 1000, a load of 50 at 40 and
                // q left out, m = 30 * 40 = 1200 and f = 1.2 m.
                m = c::fin(m + c::div(c::fin(c::fin(H * h1) * x), l1));
                m = c::fin(m - c::div(c::fin(q * c::sq(x)), c::fin(2 * cosp)));
                m = c::fin(m - M);
                table[i].f = c::div(m, H);
            }
            list += kCrLf;
            for (int i = 1; i <= count; ++i)
                list += std::string(kCrLf) + "第" + text::numberText(i) + "集中力作用点矢度(m)：" +
                        fmt3(table[i].f);
            // Set before tables(), so a fault there still leaves the cable drawable.
            r.cableDrawable = true;
        }

        tables(l1, h1, H, q, E, A, table);
        r.completed = true;
    }

    void tables(double l1, double h1, double H, double q, double E, double A,
                const std::vector<PointLoadRow>& table) {
        const int n = static_cast<int>(table.size()) - 1;
        std::string& list = r.resultList;
        std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
        // Height above A is the chord's height less the sag: x = 40, h1 = 50, l1 = 100 and f = 1.2
        // give 20 - 1.2 = 18.8. y[0] stays 0 for A.
        for (int i = 1; i <= n; ++i)
            y[i] = c::fin(c::div(c::fin(table[i].x * h1), l1) - table[i].f);

        // Needs one stop for each value, as both lists advance together. Only the label may
        // overrun its column; a value that does so raises the fault in padTo().
        const auto row = [&](const std::string& label, std::initializer_list<std::size_t> stops,
                             std::initializer_list<double> values) {
            std::string line = label;
            auto stop = stops.begin();
            for (const double v : values) {
                // Segment labels from 1001(1000-1001) on are wider than their column; the
                // value then follows the label at once rather than failing the run.
                if (stop == stops.begin() && line.size() > *stop)
                    ++stop;
                else
                    padTo(line, *stop++);
                line += fmt3(v);
            }
            list += kCrLf + line;
        };

        list += std::string(kCrLf) + kCrLf + "起止点及集中力作用点参数";
        list += std::string(kCrLf) + "序号 x坐标(m)  y坐标(m)  f矢度(m)";
        list += std::string(kCrLf) + "A    0.000     0.000     0.000";
        for (int i = 1; i <= n; ++i) row(whole(i), {5, 15, 25}, {table[i].x, y[i], table[i].f});
        row("B", {5, 15, 25}, {l1, h1, 0.0});

        list += std::string(kCrLf) + kCrLf + "各分段参数1(分段间的矢度请参照斜拉索长度计算)";
        list += std::string(kCrLf) + "分段序号      水平距l1(m) 竖向距h1(m)";
        auto& seg = r.segments;
        seg.clear();
        if (n == 0) {
            seg.push_back({l1, h1, 0, 0});
        } else {
            // Loads at 40 and 70 on l1 = 100 give lengths 40, 30 and 30, labelled 1(A-1), 2(1-2)
            // and 3(2-B). The last piece takes the remainder up to B, so the pieces add up to l1
            // and h1. A segment's h is negative where the cable descends towards B.
            for (int i = 1; i <= n; ++i)
                seg.push_back({c::fin(table[i].x - table[i - 1].x), c::fin(y[i] - y[i - 1]), 0, 0});
            seg.push_back({c::fin(l1 - table[n].x), c::fin(h1 - y[n]), 0, 0});
        }
        for (std::size_t k = 1; k <= seg.size(); ++k) {
            std::string label = whole(static_cast<int>(k));
            if (n == 0) {
                label += "(A-B)";
            } else {
                const std::string from = k == 1 ? "A" : whole(static_cast<int>(k) - 1);
                const std::string to = k == seg.size() ? "B" : whole(static_cast<int>(k));
                label += "(" + from + "-" + to + ")";
            }
            row(label, {14, 26}, {seg[k - 1].l, seg[k - 1].h});
        }

        list += kCrLf;
        list += std::string(kCrLf) + "各分段参数2";
        list += std::string(kCrLf) + "序号 索长Si(m) 伸长量⊿Li(m) 无应力索长S0i(m)";
        // H is the same in each segment because vertical loads do not change the horizontal force.
        // All segments are calculated before the first row is written, so a fault here leaves the
        // heading without rows.
        for (auto& s : seg) {
            s.S = catenaryLength(s.l, s.h, H, q);
            s.dL = catenaryElongation(s.l, s.h, H, q, E, A);
        }
        double sumS = 0, sumDL = 0;
        for (std::size_t k = 1; k <= seg.size(); ++k) {
            const auto& s = seg[k - 1];
            row(whole(static_cast<int>(k)), {5, 15, 29}, {s.S, s.dL, c::fin(s.S - s.dL)});
            // The sums use the unformatted values, so the printed rows may differ from the printed
            // totals in the last digit.
            sumS = c::fin(sumS + s.S);
            sumDL = c::fin(sumDL + s.dL);
        }
        const double L = c::sqrt(c::fin(c::sq(l1) + c::sq(h1)));
        const double S0 = c::fin(sumS - sumDL);
        const double ratio = c::fin(c::div(S0, L) * 100);
        r.sumS = sumS;
        r.sumDL = sumDL;
        r.chord = L;
        list += std::string(kCrLf) + kCrLf + "斜边长L(m)：" + fmt3(L);
        list += std::string(kCrLf) + "索长总和S(m)：" + fmt3(sumS);
        list += std::string(kCrLf) + "伸长量总和⊿L(m)：" + fmt3(sumDL);
        list += std::string(kCrLf) + "无应力索长总和S0(m)：" + fmt3(S0);
        list += std::string(kCrLf) + "无应力索长/斜边长L(%)：" + fmt3(ratio);
        list += std::string(kCrLf) + "End";
        // Written last, so a fault anywhere earlier leaves these three totals unwritten.
        r.totalLength = fmt3(sumS);
        r.totalElongation = fmt3(sumDL);
        r.totalUnstressed = fmt3(S0);
    }
};

}  // namespace

// Faults do not reach the caller as exceptions: they become one notice, and the result comes back
// with what was written before the fault and without `completed` being set.
PointLoadRunResult runPointLoad(const PointLoadInput& input, const NoticeSink& notice) {
    PointLoadRunResult r;
    PointLoadRun run{input, notice, r};
    try {
        run.run();
    } catch (const CalculationFault&) {
        run.say({kPointLoadFaultTitle, kPointLoadFaultText});
    } catch (const std::exception&) {
        // Anything else the text kit raises while formatting is the same unexpected error.
        run.say({kPointLoadFaultTitle, kPointLoadFaultText});
    }
    return r;
}

}  // namespace molva::fenwarik
