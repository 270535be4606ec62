/*
 * Runs one pile group calculation from data to committed result files. The public entry points
 * check the data file, take the folder lock and turn exceptions into a RunOutcome, while
 * Run::execute does the work in a fixed order: validate, open the files, convert units, section,
 * pile heads, cap, then forces and profiles by pile type. A seismic run passes twice through the
 * head and cap steps, first under a unit load to obtain the seismic forces, then under the
 * combined loads. Run keeps the changing soil values, loads and alpha in members, so the order of
 * steps matters.
 */
#include "borlund/pile_calculation/pile_run.h"

#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

#include "borlund/pile_calculation/calc_error.h"
#include "platform/text/errors.h"
#include "platform/text/result_folder_lock.h"
#include "platform/text/save_file.h"
#include "platform/text/text_file.h"

namespace molva::borlund {

namespace {

namespace fs = std::filesystem;
namespace tx = molva::text;

// Thrown by show() when the observer declines. It is a type of its own, so the handlers that add a
// pile type to a CalculationError let it through to the entry point.
struct Abandoned {};

// The report and the plot data file of one run, under temporary names until the run commits
// (TextWriter::Mode::ReplaceResult: a link at either place is replaced, never written through).
class ResultFiles {
public:
    // Only builds the paths; no file is opened until create() is called.
    explicit ResultFiles(const fs::path& folder)
        : reportFinal_(folder / kReportFileName), plotFinal_(folder / kPlotFileName) {}
    ResultFiles(const ResultFiles&) = delete;
    ResultFiles& operator=(const ResultFiles&) = delete;

    // Must come before report(), plot() and commit(), which dereference the two writers without a
    // check.
    void create() {
        report_ = open(reportFinal_, kReportFileName);
        plot_ = open(plotFinal_, kPlotFileName);
    }

    void report(const std::string& line) { write(*report_, line, kReportFileName); }
    void report(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) report(line);
    }
    void plot(const std::string& line) { write(*plot_, line, kPlotFileName); }
    void plot(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) plot(line);
    }

    // Gives both files their names, the report first. Until then nothing under those names
    // has changed; a run that does not get here leaves them as they were.
    void commit() {
        // If this first close fails, the exception leaves before the plot file is touched.
        close(*report_, kReportFileName);
        try {
            close(*plot_, kPlotFileName);
        } catch (...) {
            // A new report beside an old plot data file would draw another run's results.
            std::error_code ec;
            // The error_code overload keeps a failed removal from throwing and replacing the
            // original error, which is rethrown next.
            fs::remove(plotFinal_, ec);
            throw;
        }
    }

    const fs::path& reportPath() const { return reportFinal_; }
    const fs::path& plotPath() const { return plotFinal_; }

private:
    // The three helpers below translate errors of the text library into a CalculationError that
    // names the file, so callers handle a single kind of failure.
    static tx::TextWriter open(const fs::path& path, const char* name) {
        try {
            return tx::TextWriter(path, tx::TextWriter::Mode::ReplaceResult);
        } catch (const tx::TextError& e) {
            // Why, as the user can mend it: a folder that is not there, a link another user put
            // there, a file made read-only.
            throw CalculationError(std::string("无法创建结果文件") + name + "：" + tx::saveFailureReason(e));
        }
    }
    static void write(tx::TextWriter& out, const std::string& line, const char* name) {
        try {
            out.writeLine(line);
        } catch (const tx::EncodingError&) {
            // Told apart from other write failures because the cause lies in the input text and
            // not in the disk or folder.
            throw CalculationError(std::string("结果文件") + name +
                                   "无法写入：数据中含有不能保存为中文编码的字符！");
        } catch (const tx::TextError&) {
            throw CalculationError(std::string("写入结果文件") + name + "失败！");
        }
    }
    static void close(tx::TextWriter& out, const char* name) {
        try {
            out.close();
        } catch (const tx::TextError&) {
            throw CalculationError(std::string("无法保存结果文件") + name + "！");
        }
    }

    fs::path reportFinal_, plotFinal_;
    // Empty until create(), since a writer opens its file on construction.
    std::optional<tx::TextWriter> report_, plot_;
};

// Takes the number counted from 1, as the report shows it.
std::string pileTypePrefix(int i) { return "第 " + std::to_string(i) + " 类桩的"; }

// The state of a single calculation. It holds references to the data, the observer and the
// outcome, so these must outlive it. execute() is for one call: it rescales g_ in place and clears
// the seismic flag.
class Run {
public:
    Run(const PileDataFile& data, const fs::path& folder, const IntermediateObserver& observer,
        RunOutcome& out)
        : data_(data), g_(data.general), files_(folder), observer_(observer), out_(out) {}

    void execute() {
        // Comes before create(), so invalid data is refused without opening a result file.
        validatePileData(data_);
        const int count = static_cast<int>(data_.pileTypes.size());
        files_.create();

        // The head lines are printed from data_, which keeps the units of the data file; g_ is the
        // copy that is about to be converted.
        files_.report(reportHeadLines(data_.general, count));
        files_.plot(data_.general.dataFileName);
        files_.plot(plotCountLine(count));

        convertToInternalUnits();

        files_.report(reportPileTypeCaption());
        for (int i = 1; i <= count; ++i) files_.report(reportPileTypeLine(i, pile(i)));

        // Needs the converted moduli, because EA and EI must be in the same force unit as the
        // loads and soil values.
        out_.section = computeSectionProperties(
            {g_.D, g_.d, g_.a, g_.b, g_.E, g_.Efill, g_.standard});
        // The negated comparison catches NaN, and the second test catches infinity, which would
        // pass the first.
        if (!(out_.section.EA > 0) || !std::isfinite(out_.section.EA))
            throw CalculationError("桩身轴向刚度EA必须大于0（请检查桩的截面尺寸与弹性模量）！");
        if (!(out_.section.EI > 0) || !std::isfinite(out_.section.EI))
            throw CalculationError("桩身抗弯刚度EI必须大于0（请检查桩的截面尺寸与弹性模量）！");
        // Needs EI from the section, so it cannot be computed earlier.
        alpha_ = deformationCoefficient();

        heads_.assign(static_cast<std::size_t>(count), PileHeadResult{});
        // Runs once without the seismic flag "D" and twice with it. The first seismic pass ends by
        // clearing the flag, so the next pass takes the ordinary branch and leaves through the
        // break.
        for (;;) {
            const bool firstSeismicPass = g_.seismicFlag == "D";
            double savedM = 0, savedM0 = 0, savedC0 = 0;
            if (firstSeismicPass) {
                savedM = g_.m;
                savedM0 = g_.M0;
                savedC0 = g_.C0;
                // For this pass the soil values give way to very large ones, so the ground hardly
                // yields. alpha_ depends on g_.m and has to be computed again at once.
                g_.m = 1.0E15;
                g_.M0 = 1.0E15;
                g_.C0 = 1.0E15;
                alpha_ = deformationCoefficient();
            } else {
                files_.report(reportStiffnessCaption());
            }

            for (int i = 1; i <= count; ++i) {
                PileHeadResult& head = heads_[static_cast<std::size_t>(i - 1)];
                head = pileHeadStiffness(i);
                // The stiffnesses of the first seismic pass serve only the unit-load solution and
                // are neither printed nor shown.
                if (firstSeismicPass) continue;
                toKn(head.p);
                files_.report(reportStiffnessLine(i, head.p, alpha_, out_.section.EI, head.c));
                show(PileStiffnessValues{i, head.p.p1, head.p.p2, head.p.p3, head.p.p4});
                // The cap sums and the head forces below read these same values, so they must be
                // back in internal units before the loop moves on.
                fromKn(head.p);
            }

            std::vector<CapPile> piles;
            for (int i = 1; i <= count; ++i) {
                const PileType& p = pile(i);
                const PileHeadStiffness& k = heads_[static_cast<std::size_t>(i - 1)].p;
                // Keeps the order of the pile types, because theta_, filled by
                // computeCapStiffness, is later read by the same index.
                piles.push_back({p.x, p.slope, p.pileCount, k.p1, k.p2, k.p3, k.p4});
            }
            cap_ = computeCapStiffness(g_.m, g_.hn, g_.B1, piles, &theta_);
            for (double v : {cap_.raa, cap_.rbb, cap_.rpp, cap_.rpa, cap_.rba, cap_.rpb})
                requireFinite(v, "承台刚度");
            // Piles that leave the cap free to move, whatever the rounded sums say.
            if (isSingularCap(unroundedCapStiffness(g_.m, g_.hn, g_.B1, piles)))
                throw CalculationError(kSingularCapMessage);
            // Declared outside the branch because the saved loads are needed again after the
            // displacements are solved.
            double savedN = 0, savedMoment = 0, savedH = 0;
            if (firstSeismicPass) {
                savedN = g_.N;
                savedMoment = g_.M;
                savedH = g_.H;
                // A unit horizontal force with the moment it has at lever arm pierHeight. The
                // resulting displacements are therefore per unit force: with pierHeight = 8 the
                // load case is N = 0, H = 1, M = 8.
                g_.N = 0;
                g_.H = 1;
                g_.M = g_.pierHeight;
            }
            disp_ = solveCapDisplacements(cap_, g_.N, g_.M, g_.H);

            if (!firstSeismicPass) {
                // The cap stiffnesses are scaled for printing and for the observer, then scaled
                // back, as out_.cap is promised in internal units. The displacements carry no
                // force unit and stay as they are.
                capToKn();
                files_.report(reportCapLines(cap_, alpha_, disp_));
                files_.plot(plotCapLine(alpha_, disp_));
                files_.report(reportPileBlocksCaption());
                show(CapValues{alpha_, cap_.raa, cap_.rbb, cap_.rpp, cap_.rpa, cap_.rba, cap_.rpb,
                               disp_.b, disp_.a, disp_.beta});
                capFromKn();
                // cap_, disp_, heads_ and theta_ now hold the values of the final pass, which the
                // code after the loop uses.
                break;
            }

            // End of the seismic first pass: the seismic loads join the load case.
            const SeismicData& s = data_.seismic;
            files_.report(reportSeismicEchoLines(s));
            files_.report(reportMassPointCaption());
            for (std::size_t j = 0; j < s.massPoints.size(); ++j)
                files_.report(reportMassPointLine(static_cast<int>(j + 1), s.massPoints[j]));
            // Must run while disp_ still holds the unit-load displacements; the next pass
            // overwrites them.
            SeismicResult r = computeSeismicLoads(s, g_.hn, g_.standard, disp_.a, disp_.beta);
            // The seismic force and moment are added to the saved loads, while N is simply
            // restored. With a saved H of 12 and F = 3 the second pass works with H = 15.
            g_.M = savedMoment + r.Ms;
            g_.N = savedN;
            g_.H = savedH + r.F;
            g_.m = savedM;
            g_.M0 = savedM0;
            g_.C0 = savedC0;
            // The real soil values are back, so alpha_ has to follow them before the second pass
            // computes the reduced depths.
            alpha_ = deformationCoefficient();
            for (double* v : {&r.F, &r.Ms, &g_.N, &g_.M, &g_.H}) *v *= 10;
            files_.report(reportSeismicResultLines(r.delta, r.T, r.betaD, r.F, r.Ms, g_.N, g_.M, g_.H));
            show(SeismicValues{r.delta, r.T, r.betaD, r.F, r.Ms, g_.N, g_.M, g_.H});
            // Undoes the scaling before r is stored and before the second pass solves with these
            // loads; otherwise both would be ten times too large.
            for (double* v : {&r.F, &r.Ms, &g_.N, &g_.M, &g_.H}) *v /= 10;
            out_.seismic = r;
            // Without this the loop would take the first seismic pass again and never end.
            g_.seismicFlag = " ";
        }

        // Sized in full beforehand, so the reference st taken in the loop stays valid.
        out_.pileTypes.resize(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) {
            PileTypeState& st = out_.pileTypes[static_cast<std::size_t>(i - 1)];
            const PileType& p = pile(i);
            st.head = heads_[static_cast<std::size_t>(i - 1)];
            st.theta = theta_[static_cast<std::size_t>(i - 1)];
            try {
                // Q and M must be computed first, because the profile starts from their rounded
                // values.
                st.forces = computePileHeadForces(disp_.b, disp_.a, disp_.beta, p.x, st.theta, st.head.p);
                for (double v : {st.forces.N, st.forces.M, st.forces.Q}) requireFinite(v, "桩顶内力");
                // A pile without cover has no reduced depth or flexibility coefficients to work
                // from; its profile stays empty and the output receives a null pointer.
                if (!st.head.noCover)
                    st.profile = computePileProfile(alpha_, out_.section.EI, g_.b0, st.forces.Q,
                                                    st.forces.M, p.l0, st.head.z, st.head.c);
                st.output = pileTypeOutput(i, alpha_, p, st.forces, st.profile ? &*st.profile : nullptr);
                // Stands before the two writes, so a pile type with a non-finite value adds no
                // block to either file.
                requireFiniteOutput(st.output);
            } catch (const CalculationError& e) {
                throw CalculationError(pileTypePrefix(i) + e.what());
            }
            files_.report(reportPileTypeBlock(st.output));
            files_.plot(plotPileTypeBlock(st.output));
        }

        files_.report(kEndLine);
        files_.plot(kEndLine);
        // The outcome is marked Completed only after this succeeds; an exception here leaves the
        // status at Failed.
        files_.commit();

        out_.alpha = alpha_;
        out_.N = g_.N;
        out_.M = g_.M;
        out_.H = g_.H;
        out_.m = g_.m;
        out_.hn = g_.hn;
        out_.B1 = g_.B1;
        out_.cap = cap_;
        out_.displacements = disp_;
        out_.reportPath = files_.reportPath();
        out_.plotPath = files_.plotPath();
        out_.status = RunStatus::Completed;
    }

private:
    // Pile types are numbered from 1 in messages and reports but stored from 0.
    const PileType& pile(int i) const { return data_.pileTypes[static_cast<std::size_t>(i - 1)]; }

    // Must run exactly once, since it scales in place. Forces and soil values are divided by 10,
    // so a load of 500 kN becomes 50; lengths need no change.
    void convertToInternalUnits() {
        g_.E *= 100000;
        g_.Efill *= 100000;
        g_.m /= 10;
        g_.M0 /= 10;
        g_.C0 /= 10;
        g_.N /= 10;
        g_.M /= 10;
        g_.H /= 10;
    }

    double deformationCoefficient() const {
        // The qualified name is needed because this member hides the free function of the same
        // name. The result follows the current g_.m, so callers repeat the call whenever that
        // changes.
        const double a = molva::borlund::deformationCoefficient(g_.m, g_.b0, out_.section.EI);
        if (!std::isfinite(a) || !(a > 0))
            throw CalculationError("变形系数a必须大于0（请检查地层处M、单桩作用宽度与桩身抗弯刚度）！");
        return a;
    }

    // Collects the current soil values and alpha_ afresh on each call, so the same code serves
    // both seismic passes.
    PileHeadResult pileHeadStiffness(int i) const {
        PileHeadInput in;
        in.pileKind = g_.pileKind;
        in.D = g_.D;
        in.C0 = g_.C0;
        in.M0 = g_.M0;
        in.xi = g_.xi;
        in.Efill = g_.Efill;
        in.EA = out_.section.EA;
        in.EI = out_.section.EI;
        in.Is = out_.section.Is;
        in.Ic = out_.section.Ic;
        in.alpha = alpha_;
        try {
            PileHeadResult r = computePileHeadStiffness(in, pile(i));
            // Catches what the checked divisions may let through, and does so inside the try block
            // so that the message gains the pile type number.
            requireFinite(r.p.p1, "桩顶刚度p1");
            requireFinite(r.p.p2, "桩顶刚度p2");
            requireFinite(r.p.p3, "桩顶刚度p3");
            requireFinite(r.p.p4, "桩顶刚度p4");
            return r;
        } catch (const CalculationError& e) {
            throw CalculationError(pileTypePrefix(i) + e.what());
        }
    }

    // The printed values are scaled (x 10, x 1000, x 100000) after the checks of the profile:
    // a value near the top of the double range can still overflow there.
    static void requireFiniteOutput(const PileTypeOutput& o) {
        for (double v : {o.N, o.M, o.Q}) requireFinite(v, "桩顶内力");
        requireFinite(o.al, "换算入土深度");
        requireFinite(o.maxY, "桩身最大位移");
        requireFinite(o.maxPhi, "桩身最大转角");
        for (double v : {o.maxM, o.maxQ}) requireFinite(v, "桩身最大内力");
        requireFinite(o.maxP, "最大土压力");
        for (const ProfileRow& r : o.rows) {
            requireFinite(r.Mz, "桩身弯矩");
            requireFinite(r.Qz, "桩身剪力");
            requireFinite(r.p, "土压力");
        }
    }

    // Into kN units for the output and back again, in place, as the values are kept.
    static void toKn(PileHeadStiffness& p) {
        for (double* v : {&p.p1, &p.p2, &p.p3, &p.p4}) *v *= 10;
    }
    static void fromKn(PileHeadStiffness& p) {
        for (double* v : {&p.p1, &p.p2, &p.p3, &p.p4}) *v /= 10;
    }
    void capToKn() {
        for (double* v : {&cap_.raa, &cap_.rbb, &cap_.rpp, &cap_.rpa, &cap_.rba, &cap_.rpb}) *v *= 10;
    }
    void capFromKn() {
        for (double* v : {&cap_.raa, &cap_.rbb, &cap_.rpp, &cap_.rpa, &cap_.rba, &cap_.rpb}) *v /= 10;
    }

    void show(const IntermediateValues& values) {
        // Recorded before the observer is asked, so an abandoned run still lists the values at
        // which it stopped. An empty observer lets the run continue.
        out_.intermediates.push_back(values);
        if (observer_ && !observer_(values)) throw Abandoned{};
    }

    const PileDataFile& data_;
    GeneralData g_;  // the working general data: internal units, pass-dependent soil and loads
    ResultFiles files_;
    const IntermediateObserver& observer_;
    RunOutcome& out_;

    double alpha_ = 0;
    // Both vectors are indexed by pile type from 0 and are overwritten by the second pass of a
    // seismic run.
    std::vector<PileHeadResult> heads_;
    std::vector<double> theta_;
    CapStiffness cap_;
    CapDisplacements disp_;
};

}  // namespace

RunOutcome runPileGroupCalculation(const PileDataFile& data, const fs::path& programFolder,
                                   const IntermediateObserver& observer) {
    RunOutcome out;
    // One calculation at a time writes the folder's result files; a folder that takes no lock
    // file takes no result file either, and the files' creation says so.
    std::optional<tx::ResultFolderLock> lock;
    try {
        // The lock is declared outside the try block and is held until this function returns, so
        // it covers the writing, the commit and the cleanup after a failure.
        lock.emplace(programFolder, kResultSet);
    } catch (const tx::ResultFolderBusy& e) {
        out.status = RunStatus::Failed;
        out.message = e.what();
        return out;
    } catch (const tx::FileError&) {
    }
    try {
        // The temporary Run and its open writers are destroyed before a handler below runs, while
        // the folder is still locked. Values already placed in out, such as the section and the
        // intermediates, survive a failure.
        Run(data, programFolder, observer, out).execute();
    } catch (const PileDataError& e) {
        out.status = RunStatus::Failed;
        out.message = e.what();
    } catch (const CalculationError& e) {
        out.status = RunStatus::Failed;
        out.message = e.what();
    } catch (const tx::TextError&) {
        // A line the kit refuses to write (a value that overflowed on its way to kN units).
        out.status = RunStatus::Failed;
        out.message = "计算结果中出现非有限数值，无法写入结果文件！";
    } catch (const Abandoned&) {
        out.status = RunStatus::Abandoned;
        // Stopping at the observer's request is not an error, so there is no text to display.
        out.message.clear();
    }
    return out;
}

RunOutcome runPileGroupCalculation(const fs::path& dataFile, const fs::path& programFolder,
                                   const IntermediateObserver& observer) {
    // A wildcard name stands for no file of its own, and a hidden file is not offered.
    const std::string name = dataFile.filename().string();
    // The test for an empty name comes first, so name[0] is read only when there is a character.
    const bool unusable = name.empty() || name.find_first_of("*?") != std::string::npos || name[0] == '.';
    std::error_code ec;
    // With the error_code overload an unreadable or absent path yields false instead of an
    // exception.
    if (unusable || !fs::is_regular_file(dataFile, ec)) {
        RunOutcome out;
        // The status needs no assignment, because a new RunOutcome starts as Failed.
        out.message = "未找到数据文件！";
        return out;
    }
    PileDataFile data;
    try {
        // Reading is finished before the other overload takes the lock, so a faulty data file
        // leaves the result folder untouched.
        data = readPileDataFile(dataFile);
    } catch (const PileDataError& e) {
        RunOutcome out;
        out.message = e.what();
        return out;
    }
    return runPileGroupCalculation(data, programFolder, observer);
}

}  // namespace molva::borlund
