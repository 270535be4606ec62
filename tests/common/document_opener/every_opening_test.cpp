// Every command of the six programs that opens a document, driven through its window on a
// desktop that has no application for it: none passes in silence, each says which file (its
// full path) and what kind of program to install.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "borlund/main_window/borlund_window.h"
#include "common/document_opener/document_opener.h"
#include "borlund/windows/modifyfile.h"
#include "fenwarik/windows/dravimo.h"
#include "fenwarik/windows/viririr.h"
#include "mordavex/deformation_plot/drawmove.h"
#include "mordavex/main_window_and_wizard/file_windows.h"
#include "mordavex/main_window_and_wizard/main_window.h"
#include "mordavex/stress_plot/drawstress.h"
#include "tests/support/gtest_support.h"
#include "platform/ui/programs.h"
#include "quenit/calculation_window/yunsuan.h"
#include "quenit/tendon_table/quenit_window.h"
#include "tests/support/work_folder.h"

namespace {

namespace fs = std::filesystem;
namespace ui = molva::ui;

// The root of the source tree, set by the build. The plot window cases copy their recorded result
// files from below it.
const fs::path kSource = MOLVA_SOURCE_DIR;

// The program folder "bin" and the current folder "home", on a desktop that opens nothing.
class Env {
public:
    // Set once, so that an opening made during the life of this Env gets the answer NoApplication
    // and the command has to report it.
    Env() { desk->setOpenDocumentResult(ui::OpenResult::NoApplication); }
    fs::path bin() const { return folder_.bin(); }
    fs::path home() const { return folder_.path(); }
    // Binary mode keeps the bytes as given, "\r\n" included. The stream is a temporary, closed at
    // the end of its statement, so the file is complete before the path is returned. The folder
    // must already exist, since std::ofstream creates none.
    fs::path file(const fs::path& path, const std::string& bytes = "x\r\n") const {
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Keeps the file's own name. fs::copy_file throws when the target exists, so a file can be
    // copied once per Env.
    void copy(const fs::path& from) const { fs::copy_file(from, bin() / from.filename()); }

private:
    // Declared before `desk`, so it is built first and destroyed last: the folders outlive the
    // desktop that the windows talk to.
    molva::testing::WorkFolder folder_;

public:
    ui::testing::ScopedDesktop desk;
};

// One command and the way to reach it. The flag `pdf` selects which of the two message texts
// toldText builds, so it must agree with the kind of document that `open` returns.
struct OpeningCase {
    const char* command;
    bool pdf;  // the help document; otherwise a text document
    // Drives the window to its opening command; `told` scripts the message that the opening
    // fails with, after the messages that come before it. Returns the document that was to open.
    std::function<fs::path(Env&, const std::function<void(const fs::path&)>& told)> open;
};

// Each entry builds its windows inside the lambda, so they are gone before the test inspects the
// desktop. `told` is called before the click or press because the message has to be scripted by
// the time the command raises it.
const std::vector<OpeningCase> kOpenings = {
    {"mordavex 查阅运算结果文件", false,
     [](Env& e, const auto& told) {
         // The report exists before the command runs, so the case is about a missing application
         // and not about a missing report, which has a message of its own.
         const fs::path report = e.file(e.bin() / "TResult.doc");
         molva::mordavex::mordavex main;
         main.load();
         told(report);
         main.resultwenjian.click();
         return report;
     }},
    {"mordavex 使用说明", true,
     [](Env& e, const auto& told) {
         // A PDF header is enough content: this desktop refuses the document, so no page of it is
         // ever shown.
         const fs::path help = e.file(e.bin() / "readmolva.pdf", "%PDF-1.4\n");
         molva::mordavex::mordavex main;
         main.load();
         told(help);
         main.readme.click();
         return help;
     }},
    {"mordavex drawmove 查阅数据", false,
     [](Env& e, const auto& told) {
         // Two recorded result files are put in the program folder before the window is built. The
         // document that the command opens is neither of them but TResult.doc, written next.
         for (const char* f : {"TResultm.txt", "TResultf.txt"})
             e.copy(kSource / "tests/mordavex/analysis_run/core/data/example" / f);
         const fs::path report = e.file(e.bin() / "TResult.doc");
         molva::mordavex::deformation::drawmove w;
         w.show();
         told(report);
         w.Command3.press();
         return report;
     }},
    {"mordavex drawstress 查阅数据", false,
     [](Env& e, const auto& told) {
         // The same arrangement as for drawmove, with TResults.txt in place of TResultm.txt.
         for (const char* f : {"TResults.txt", "TResultf.txt"})
             e.copy(kSource / "tests/mordavex/stress_plot/data/example" / f);
         const fs::path report = e.file(e.bin() / "TResult.doc");
         molva::mordavex::stress::drawstress w;
         w.show();
         told(report);
         w.Command2.press();
         return report;
     }},
    {"mordavex 编辑文件 确定", false,
     [](Env& e, const auto& told) {
         // The file lies in the current folder, not the program folder, and has a blank in its
         // name. Only the bare name is typed below, yet both messages must give the full path.
         const fs::path data = e.file(e.home() / "my data.txt");
         molva::mordavex::mordavex main;
         main.load();
         // Two messages are scripted in the order they are due: first the path of the data file,
         // then the failed opening.
         e.desk->expectMessage("数据文件路径为" + data.string());
         told(data);
         // The dialog's script is registered before the click that raises it. It fills in the
         // name, then presses the two buttons in turn.
         e.desk->expectModal<molva::mordavex::modifyfile>([](molva::mordavex::modifyfile& m) {
             m.Text1.setText("my data.txt");
             m.Command1.press();
             m.Command2.press();
         });
         main.editfile.click();
         return data;
     }},
    {"borlund 查阅数据", false,
     [](Env& e, const auto& told) {
         const fs::path report = e.file(e.bin() / "Presult.doc");
         molva::borlund::borlund w;
         w.show();
         told(report);
         w.Command4.press();
         return report;
     }},
    {"borlund 查阅运算结果文件", false,
     [](Env& e, const auto& told) {
         const fs::path report = e.file(e.bin() / "Presult.doc");
         molva::borlund::borlund w;
         w.show();
         told(report);
         w.cal3.click();
         return report;
     }},
    {"borlund 阅读使用说明", true,
     [](Env& e, const auto& told) {
         const fs::path help = e.file(e.bin() / "readmolva.pdf", "%PDF-1.4\n");
         molva::borlund::borlund w;
         w.show();
         told(help);
         w.help1.click();
         return help;
     }},
    {"borlund 编辑数据文件 确定", false,
     [](Env& e, const auto& told) {
         const fs::path data = e.file(e.bin() / "功能测试pile.doc");
         molva::borlund::borlund w;
         w.show();
         e.desk->expectMessage("数据文件路径为" + data.string());
         told(data);
         // Nothing is typed here, unlike in the mordavex case, so the path must come from the name
         // the dialog already holds, resolved in the program folder.
         e.desk->expectModal<molva::borlund::modifyfile>([](molva::borlund::modifyfile& m) {
             m.Command1.press();
             m.Command2.press();
         });
         w.edit2.click();
         return data;
     }},
    {"quenit 打印", false,
     [](Env& e, const auto& told) {
         const fs::path data = e.file(e.home() / "tendons.doc");
         molva::quenit::quenit w;
         w.load();
         w.show();
         // Scripts the answer of the file dialog, which names the document; the message about the
         // failed opening follows it.
         e.desk->expectOpenFile(data.string());
         told(data);
         w.Command7.press();
         return data;
     }},
    {"quenit yunsuan 打印", false,
     [](Env& e, const auto& told) {
         molva::quenit::quenit main;
         main.load();
         // The calculation window takes the main window by reference, so `main` is declared first
         // and outlives it.
         molva::quenit::yunsuan w(main);
         w.show();
         // The case does not create Yresult.doc; it only states the path, in the program folder,
         // that the command must ask for.
         told(e.bin() / "Yresult.doc");
         w.Command6.press();
         return e.bin() / "Yresult.doc";
     }},
    {"quenit yunsuan 保存", false,
     [](Env& e, const auto& told) {
         molva::quenit::quenit main;
         main.load();
         molva::quenit::yunsuan w(main);
         w.show();
         // Only the path is made here, not the file. It is in the current folder, so a command
         // that opened something from the program folder instead would fail the comparison.
         const fs::path saved = e.home() / "loss report.doc";
         e.desk->expectSaveFile(saved.string());
         told(saved);
         w.Command5.press();
         return saved;
     }},
    {"fenwarik dravimo 保存", false,
     [](Env& e, const auto& told) {
         molva::fenwarik::dravimo w;
         w.show();
         const fs::path saved = e.home() / "cable.doc";
         e.desk->expectSaveFile(saved.string(), 2);
         told(saved);
         w.Command4.press();
         return saved;
     }},
    {"fenwarik viririr 保存", false,
     [](Env& e, const auto& told) {
         molva::fenwarik::dravimo main;
         main.show();
         // As with yunsuan, the second window refers to the first, which must be declared earlier
         // so that it is destroyed later.
         molva::fenwarik::viririr w(main);
         w.show();
         const fs::path saved = e.home() / "points.doc";
         e.desk->expectSaveFile(saved.string(), 2);
         told(saved);
         w.Command4.press();
         return saved;
     }},
};

// What the user is told: the document's full path and the kind of program to install.
std::string toldText(const fs::path& document, bool pdf) {
    // The text case takes its wording from the opener's own function, so it proves only that the
    // right path reached the message. The PDF wording is written out here.
    if (!pdf) return molva::common::noTextEditorText(document);
    return "请安装PDF阅读器软件（如Evince或Okular），它是*.pdf文件阅读器。\n\r\n\r"
           "系统的软件包管理器中含有此软件！\n\r\n\r帮助文件：" + document.string();
}

TEST(EveryOpening, NothingOpensInSilence) {
    for (const OpeningCase& c : kOpenings) {
        SCOPED_TRACE(c.command);
        // A fresh folder and desktop for each command, so files, messages and opened documents of
        // one case cannot satisfy the next.
        Env e;
        // The case calls back with its document while it runs, just before the command, because
        // only then is the path inside this Env known.
        const fs::path document = c.open(e, [&](const fs::path& d) { e.desk->expectMessage(toldText(d, c.pdf)); });
        e.desk->verify();
        // Must stop the test here: back() on an empty list is undefined.
        ASSERT_FALSE(e.desk->messages().empty());
        // The last message is the one about the opening; the two editing commands show the data
        // file's path before it.
        EXPECT_EQ(e.desk->messages().back().request.title, "提示");
        EXPECT_TRUE(document.is_absolute());
        // A refused document is recorded as well, so this counts attempts: one, with no second try
        // after the refusal.
        ASSERT_EQ(e.desk->openedDocuments().size(), 1u);
        EXPECT_EQ(e.desk->openedDocuments()[0], document);
    }
}

}  // namespace
