// Every save of the six programs, driven through its window: a target whose folder cannot be
// made says so in exactly one "提示" message naming the file and writes nothing; an existing
// target whose write fails midway stays byte for byte as it was, with no temporary file left.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "borlund/main_window/borlund_window.h"
#include "borlund/windows/wizard_windows.h"
#include "fenwarik/windows/dravimo.h"
#include "fenwarik/windows/viririr.h"
#include "mordavex/deformation_plot/drawmove.h"
#include "mordavex/main_window_and_wizard/file_windows.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/original_view/draworiginal.h"
#include "mordavex/original_view/view_data.h"
#include "mordavex/section_calculator/section12.h"
#include "mordavex/stress_plot/drawstress.h"
#include "platform/text/file_size_limit.h"
#include "platform/text/save_file.h"
#include "platform/text/text_file.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "platform/ui/saving.h"
#include "quenit/calculation_window/yunsuan.h"
#include "quenit/tendon_table/quenit_window.h"
#include "tests/mordavex/main_window_and_wizard/wizard_script.h"

namespace {

namespace fs = std::filesystem;
namespace ui = molva::ui;
using ui::Answer;

// MOLVA_SOURCE_DIR has to be defined by the build as the source tree's path; the example inputs
// are copied from below it, so the tests do not depend on the folder they are started in.
const fs::path kSource = MOLVA_SOURCE_DIR;

// The program folder "bin", the current folder "home" and the folder the user saves into.
class Env {
public:
    // The old current folder is kept before anything moves, and root_ is built on it, so root_
    // stays absolute after the switch to home. The random number in the name keeps the folders of
    // separate cases and runs apart.
    Env() {
        std::random_device rd;
        previous_ = fs::current_path();
        root_ = previous_ / ("work_" + std::to_string(rd()));
        for (const char* f : {"bin", "home", "out"}) fs::create_directories(root_ / f);
        ui::setProgramFolder(bin());
        fs::current_path(home());
    }
    // Undoes the process-wide state a case leaves behind: an armed write fault, the program folder
    // and the current folder. Without this, one table row would change the outcome of the next.
    ~Env() {
        molva::text::testing::clearSaveFaults();
        ui::setProgramFolder(std::nullopt);
        std::error_code ec;
        // The current folder lies below root_, so it is left before root_ is deleted; the next Env
        // asks for the current folder first thing, and that call throws in a deleted one. The
        // error_code forms keep the destructor from throwing.
        fs::current_path(previous_, ec);
        fs::remove_all(root_, ec);
    }
    fs::path bin() const { return root_ / "bin"; }
    fs::path home() const { return root_ / "home"; }
    fs::path out() const { return root_ / "out"; }
    void copy(const fs::path& from, const fs::path& folder) const {
        fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing);
    }

    // Expected questions, dialogs and messages are queued here before the click or press that
    // raises them. Being a member, it is still alive while the destructor body runs.
    ui::testing::ScopedDesktop desk;
    // The message the save is to end with, if it is to fail.
    std::optional<std::string> failure;

private:
    fs::path root_, previous_;
};

// Every file below a folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder. Folders are entered too, with a fixed mark in place
    // of bytes, so a stray empty folder makes two snapshots differ just as a stray file does.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().lexically_relative(folder).string()] =
            e.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<folder>";
    }
    return files;
}

struct SaveCase {
    // Serves as the label in the failure trace, telling which row of the table was running.
    const char* window;
    // Appended to "saved" to form the target's name; ".bmp" also selects the row for the
    // file-size-limit test.
    const char* extension;
    // Drives the window so that it saves to `target`; `existing`: the target is there, so the
    // window's overwrite question is answered Yes.
    std::function<void(Env&, const fs::path& target, bool existing)> save;
    // A window with its own words for a failed write puts them first; a wizard whose first
    // window already makes the file has words of its own there.
    const char* lead = "";
    // Null means that `lead` holds for the first window as well. It matters when the folder cannot
    // be made, since the wizard then stops at its first window.
    const char* firstWindowLead = nullptr;
};

// The lead stands on a line of its own before the common text; an empty lead adds no line break.
// `lead` is dereferenced, so it may be empty but not null.
std::string failureText(const char* lead, const fs::path& target, const std::string& reason) {
    const std::string text = ui::saveFailedText(target, reason);
    return *lead ? std::string(lead) + "\r\n" + text : text;
}

// The messages of one save: the window's own overwrite question answered Yes when the target
// is there, then the failure, if one is due.
void yesTo(Env& e, bool existing, const std::string& question) {
    if (existing) e.desk->expectMessage(question, Answer::Yes);
    // With no failure set nothing is queued here, so a save that should succeed has just its
    // question to answer.
    if (e.failure) e.desk->expectMessage(*e.failure);
}

const char* const kQuestion = "文件已经存在，是否覆盖？";

// Every later step is scripted before the first window is touched, because pressing Command1 sets
// the whole wizard going. Without an existing target no step is scripted: that run is expected to
// fail in the first window.
void mordavexWizard(Env& e, const fs::path& target, bool existing) {
    using namespace molva::mordavex;
    mordavex main;
    main.load();
    yesTo(e, existing, kQuestion);
    if (existing) {  // the wizard runs to its end; otherwise it stops at its first window
        wizard_test::WizardScript script{*e.desk};
        script.exampleModel();
        script.step<wenjiangongkuang>({"1"});
        script.emptyStage("加载");
    }
    main.makefile.click();
    // The window pointer is read after the menu click, which is what opens the wizard.
    wenjian& w = *main.wenjianWindow.get();
    w.Text1.setText(target.string());
    w.Text3.setText("p");
    w.Text2.setText("2");
    w.Command1.press();
}

// Works like mordavexWizard, but with a single further step window, and this wizard also announces
// its success.
void borlundWizard(Env& e, const fs::path& target, bool existing) {
    using namespace molva::borlund;
    borlund main;
    main.show();
    yesTo(e, existing, kQuestion);
    // The closing message appears when the file was written, so it is expected exactly when no
    // failure is: a run ends in one or the other.
    if (!e.failure) e.desk->expectMessage(std::string(kWizardDone));
    if (existing) {
        // Runs when the wizard opens its second window, during the press of Command1 at the end of
        // this function; it fills the page and presses on.
        e.desk->expectModal<wenjian1>([](wenjian1& p) {
            p.Text1.setText("0");
            p.Text2.setText("0");
            p.Text3.setText("1");
            p.Text4.setText("25");
            p.Text5.setText("1.5");
            p.Combo1.setText("0.6");
            p.Text6.setText("0");
            p.Command1.press();
        });
    }
    main.edit1.click();
    wenjian& w = *main.wenjianWindow.get();
    w.Combo1.setText(target.string());
    w.Combo4.setListIndex(1);
    // Just the first entry spells out std::pair; the list's type is deduced from it and the other
    // braces convert to it. A box of another class would need a loop of its own, as the combo
    // boxes have below.
    for (auto [box, text] : {std::pair{&w.Text1, "1.2"}, {&w.Text5, "1.98"}, {&w.Text6, "2"}, {&w.Text7, "6.5"},
                             {&w.Text8, "12000"}, {&w.Text9, "0"}, {&w.Text10, "600"}, {&w.Text11, "8"},
                             {&w.Text12, "1"}})
        box->setText(text);
    for (auto [combo, text] : {std::pair{&w.Combo7, "10000"}, {&w.Combo8, "10000"}, {&w.Combo9, "300000"}})
        combo->setText(text);
    w.Command1.press();
}

// Each row builds its window afresh, queues the answers and presses the save button last, since
// the dialogs come up during that press. A row added here is picked up by the tests below without
// further changes.
const std::vector<SaveCase> kSaves = {
    {"mordavex 保存 (input transcript, wenjiansave)", ".txt",
     [](Env& e, const fs::path& target, bool existing) {
         using namespace molva::mordavex;
         mordavex main;
         main.load();
         yesTo(e, existing, kQuestion);
         e.desk->expectModal<wenjiansave>([&](wenjiansave& w) {
             w.Dir1.setPath(e.out().string());
             // This dialog takes a folder and a name apart, so the name is given relative to out:
             // "saved.txt" as a rule, but "plain.txt/saved.txt" when the folder cannot be made.
             w.Text1.setText(target.lexically_relative(e.out()).string());
             w.Command1.press();
         });
         main.save.click();
     },
     "数据格式错误或出现非预期错误。"},
    {"mordavex wenjian (structure data file)", ".txt", mordavexWizard, "数据格式错误或出现非预期错误。", "数据格式错误"},
    {"mordavex draworiginal 保存图片", ".bmp",
     [](Env& e, const fs::path& target, bool existing) {
         // The window learns which model to draw from a hand-over file in the current folder,
         // holding the model's full path and a line end. Both files are in place before the window
         // is made.
         e.copy(kSource / "examples/示例.txt", e.home());
         molva::text::writeFileCp936(e.home() / std::string(molva::mordavex::original::kHandOverFile),
                                     (e.home() / "示例.txt").string() + "\r\n");
         molva::mordavex::draworiginal w;
         w.load();
         w.show();
         e.desk->expectSaveFile(target.string());
         yesTo(e, existing, kQuestion);
         w.Command2.press();
     }},
    {"mordavex drawmove 保存图片", ".bmp",
     [](Env& e, const fs::path& target, bool existing) {
         // These results belong in the program folder, not the current one, and have to be there
         // before the window is shown.
         for (const char* f : {"TResultm.txt", "TResultf.txt"})
             e.copy(kSource / "tests/mordavex/analysis_run/core/data/example" / f, e.bin());
         molva::mordavex::deformation::drawmove w;
         w.show();
         e.desk->expectSaveFile(target.string());
         yesTo(e, existing, kQuestion);
         w.Command6.press();
     }},
    {"mordavex drawstress 保存图片", ".bmp",
     [](Env& e, const fs::path& target, bool existing) {
         // Uses the stress plot's own example set, whose TResultf.txt comes from a different
         // folder than the one drawmove is given.
         for (const char* f : {"TResults.txt", "TResultf.txt"})
             e.copy(kSource / "tests/mordavex/stress_plot/data/example" / f, e.bin());
         molva::mordavex::stress::drawstress w;
         w.show();
         e.desk->expectSaveFile(target.string());
         yesTo(e, existing, kQuestion);
         w.Command5.press();
     }},
    {"mordavex section12 数据保存 (trapezoid list)", ".txt",
     [](Env& e, const fs::path& target, bool existing) {
         molva::mordavex::section::section12 w;
         w.show();
         w.Text1.setText("1,20,0,20,0,10,0");
         e.desk->expectSaveFile(target.string());
         yesTo(e, existing, std::string(molva::mordavex::section::kOverwriteQuestion));
         w.Command5.press();
     }},
    {"quenit 另存文件 (tendon data file)", ".txt",
     [](Env& e, const fs::path& target, bool existing) {
         molva::quenit::quenit w;
         w.load();
         w.show();
         e.desk->expectSaveFile(target.string());
         // This question names the full path and ends in a plain "?", unlike kQuestion, so it has
         // to be built for each target.
         yesTo(e, existing, "文件 " + target.string() + " 已经存在，是否覆盖?");
         w.Command1.press();
     }},
    {"quenit yunsuan 保存 (loss report copy)", ".doc",
     [](Env& e, const fs::path& target, bool existing) {
         molva::quenit::quenit main;
         main.load();
         // yunsuan is built on the main window, so main is declared first and destroyed last.
         molva::quenit::yunsuan w(main);
         w.show();
         e.desk->expectSaveFile(target.string());
         yesTo(e, existing, "文件 " + target.string() + " 已经存在，是否覆盖?");
         w.Command5.press();
     }},
    {"borlund 保存图片", ".bmp",
     [](Env& e, const fs::path& target, bool existing) {
         molva::borlund::borlund w;
         w.show();
         e.desk->expectSaveFile(target.string());
         yesTo(e, existing, kQuestion);
         w.Command2.press();
     }},
    {"borlund wenjian (pile data file)", ".txt", borlundWizard, "数据格式错误或出现非预期的负数。"},
    {"fenwarik dravimo 保存 (cable report)", ".doc",
     [](Env& e, const fs::path& target, bool existing) {
         molva::fenwarik::dravimo w;
         w.show();
         e.desk->expectSaveFile(target.string(), 2);
         yesTo(e, existing, "文件 " + target.string() + " 已经存在，是否覆盖?");
         w.Command4.press();
     }},
    {"fenwarik viririr 保存 (point-load report)", ".doc",
     [](Env& e, const fs::path& target, bool existing) {
         molva::fenwarik::dravimo main;
         main.show();
         molva::fenwarik::viririr w(main);
         w.show();
         e.desk->expectSaveFile(target.string(), 2);
         yesTo(e, existing, "文件 " + target.string() + " 已经存在，是否覆盖?");
         w.Command4.press();
     }},
};

// Counts rather than merely finds, so that a failure told twice is caught as well as one not told
// at all. Messages with another title, or without the full path, do not count.
int messagesNaming(const ui::ScriptedDesktop& desk, const fs::path& file) {
    int n = 0;
    for (const auto& m : desk.messages())
        if (m.request.title == "提示" && m.request.text.find(file.string()) != std::string::npos) ++n;
    return n;
}

TEST(EverySave, AFolderThatCannotBeMadeIsToldOnceAndNothingIsWritten) {
    for (const SaveCase& c : kSaves) {
        SCOPED_TRACE(c.window);
        Env e;
        // A plain file stands where a folder is needed: the target becomes
        // out/plain.txt/saved.txt, whose parent no program can create, whatever its rights. The
        // temporary stream closes at the end of the statement, so the bytes are on disk for the
        // snapshot.
        std::ofstream(e.out() / "plain.txt", std::ios::binary) << "a file, not a folder";
        const fs::path target = e.out() / "plain.txt" / (std::string("saved") + c.extension);
        const auto before = snapshot(e.out());
        e.failure = failureText(c.firstWindowLead ? c.firstWindowLead : c.lead, target, "路径中有一段不是文件夹。");
        // Nothing can exist below a plain file, so no overwrite question is expected.
        c.save(e, target, false);
        EXPECT_EQ(messagesNaming(*e.desk, target), 1);
        EXPECT_EQ(snapshot(e.out()), before);
    }
}

TEST(EverySave, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporaryFile) {
    for (const SaveCase& c : kSaves) {
        SCOPED_TRACE(c.window);
        Env e;
        const fs::path target = e.out() / (std::string("saved") + c.extension);
        std::ofstream(target, std::ios::binary) << "the old file\r\n";
        const auto before = snapshot(e.out());
        molva::text::testing::failSaveWrite(1);
        // Uses `lead` even for a wizard with a first-window text: the target exists here, so the
        // wizard runs to its end and fails there.
        e.failure = failureText(c.lead, target, "磁盘空间不足。");
        c.save(e, target, true);
        // One comparison covers both promises: changed bytes alter a value, and a leftover
        // temporary file adds a key.
        EXPECT_EQ(snapshot(e.out()), before);
    }
}

// Under a file-size limit (as quotas and batch set-ups impose) a picture save is an ordinary
// failure: the program goes on, says so, and leaves the old picture with no temporary file.
TEST(EverySave, APictureBeyondAFileSizeLimitIsToldAndTheOldFileStays) {
    // By default POSIX ends a process that writes past its file-size limit with SIGXFSZ, which
    // would take the whole test run down; this has to come before the limit is lowered.
    molva::text::treatFileSizeLimitAsWriteError();
    int pictures = 0;
    for (const SaveCase& c : kSaves) {
        // A limit of 4096 bytes is sure to stop a save only if the file is larger; the small text
        // files could fit below it.
        if (std::string(c.extension) != ".bmp") continue;
        SCOPED_TRACE(c.window);
        ++pictures;
        Env e;
        const fs::path target = e.out() / "saved.bmp";
        std::ofstream(target, std::ios::binary) << "the old picture\r\n";
        const auto before = snapshot(e.out());
        e.failure = failureText(c.lead, target, "文件大小超过限制。");
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        // Lowers the soft limit alone: an unprivileged process may raise that again up to the hard
        // limit, but could not restore a lowered hard one.
        limited.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        c.save(e, target, true);
        // The limit holds for every file the process writes, so it is lifted straight after the
        // save, before the next row prepares its files.
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(snapshot(e.out()), before);
    }
    // Guards against an empty pass: if no row matched ".bmp", the loop would check nothing and
    // still succeed.
    EXPECT_GT(pictures, 0) << "the table holds the picture saves";
}

// The same windows save for real when nothing fails: the table reaches every save.
TEST(EverySave, WithoutAFaultEachSaveReplacesTheFile) {
    for (const SaveCase& c : kSaves) {
        SCOPED_TRACE(c.window);
        Env e;
        const fs::path target = e.out() / (std::string("saved") + c.extension);
        std::ofstream(target, std::ios::binary) << "the old file\r\n";
        // `failure` stays unset, so the overwrite question is expected but no failure message.
        c.save(e, target, true);
        // One entry means the target alone: the temporary file is gone after a successful save
        // too.
        EXPECT_EQ(snapshot(e.out()).size(), 1u);
        std::ifstream in(target, std::ios::binary);
        // Shows that the bytes were replaced, not that they are right; the content of each format
        // is not checked here.
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}), "the old file\r\n");
    }
}

}  // namespace
