#include "mordavex/analysis_run/window/jisuanvb.h"

#include <string>

#include "mordavex/analysis_run/core/result_folder.h"
#include "platform/text/result_folder_lock.h"
#include "platform/ui/colors.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/programs.h"

namespace molva::mordavex {

namespace {

constexpr ui::Rgb kRed = ui::rgb(255, 0, 0);
constexpr ui::Rgb kBlack = ui::rgb(0, 0, 0);
constexpr ui::Rgb kWhite = ui::rgb(255, 255, 255);

// The path of the run: the folder list's path, a separator and the name exactly as typed. It is
// joined as text, so a typed name can never replace the folder.
std::string dataFilePath(const std::string& folder, const std::string& name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    return path + name;
}

}  // namespace

jisuanvb::jisuanvb()
    : ui::Form("jisuanvb"),
      Drive1(this),
      Dir1(this),
      File1(this),
      Label1(this, "请输入数据文件名："),
      Text1(this),
      Label2(this, "默认输出结果文件名："),
      Text2(this),
      Label5(this, "单元类型数(若提示错误，取消坐标修正)"),
      Text4(this, ui::ScrollBars::Vertical),
      Label3(this, "运行信息："),
      Text3(this),
      Label4(this, "  如果运算过程出现长时间停止，请关闭程序窗口或结束mordavex进程后，重新运行。"),
      Command1(this, "运行"),
      Command2(this, "退出") {
    setCaption("运行计算程序");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(8460, 5220);

    Drive1.move(60, 120, 3555, 300);
    Dir1.move(60, 480, 3555, 2610);
    File1.move(3720, 120, 4695, 2970);
    File1.setPattern("*.doc;*.txt");
    Label1.move(60, 3165);
    Label1.setAutoSize(true);
    Text1.move(60, 3360, 6315, 375);
    Text1.setText("功能测试trussNew.doc");
    Label2.move(60, 3885);
    Label2.setAutoSize(true);
    Text2.move(60, 4080, 2595, 375);
    Text2.setText("Tresult.doc");
    Text2.setLocked(true);
    Label5.move(2760, 3885);
    Label5.setAutoSize(true);
    Text4.move(2760, 4080, 3615, 1095);
    Text4.setLocked(true);
    Text4.setForeColor(kBlack);
    Label3.move(60, 4605);
    Label3.setAutoSize(true);
    Text3.move(60, 4800, 2595, 375);
    Text3.setLocked(true);
    Text3.setBackColor(kWhite);
    Text3.setText("等待运行");
    Label4.move(6480, 3360, 1935, 1335);
    Label4.setBorder(true);
    Label4.setWordWrap(true);
    Command1.move(6480, 4800, 855, 375);
    Command2.move(7560, 4800, 855, 375);

    ui::linkFileChooser(Drive1, Dir1, File1, Text1, true);
    Command1.onClick = [this] { RunStagedAnalysis(); };
    Command2.onClick = [this] { unload(); };
}

jisuanvb::~jisuanvb() = default;

void jisuanvb::onLoad() {
    try {
        centerOnScreen();
    } catch (const std::exception&) {
    }
    for (ui::TextBox* box : {&Text1, &Text2, &Text3}) {
        try {
            box->setFontSize(10);
        } catch (const std::exception&) {
        }
    }
    typeLog_.correctionCount = 0;
    try {
        File1.setPath(Dir1.path());
    } catch (const std::exception&) {
    }
}

void jisuanvb::onActivate() {
    // Coming back to the window shows the folder's files as they are now.
    try {
        File1.refresh();
    } catch (const std::exception&) {
    }
}

void jisuanvb::onQueryUnload(bool& cancel, ui::UnloadMode) {
    // The run keeps its files open and reports into this window until its handler ends.
    if (state_ == State::Running) cancel = true;
}

void jisuanvb::runFailed(const std::string& text) {
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Question, "提示");
    ui::enterProgramFolder();
}

void jisuanvb::refused(const std::string& text) {
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Exclamation, "提示");
    ui::enterProgramFolder();
}

void jisuanvb::RunStagedAnalysis() {
    // One run per showing: a second press while a run works, or after one ended, does nothing.
    if (state_ != State::Waiting) return;

    const std::string path = dataFilePath(Dir1.path(), Text1.text());
    if (!ui::fileExists(path)) {
        runFailed(std::string(RunDataError::runMessage()));
        return;
    }
    // Another calculation writing this program's result files: refused before anything is asked
    // or written, and the window stays ready for a run once that one has ended.
    if (molva::text::resultFolderBusy(ui::programFolder(), run::kResultSet)) {
        refused(molva::text::resultFolderBusyText(ui::programFolder()));
        return;
    }
    ui::msgBox("数据文件路径为" + path, ui::Buttons::Ok, ui::Icon::None, "提示");
    ui::enterProgramFolder();

    state_ = State::Running;
    // Whatever ends the handler early, the window may be closed afterwards.
    struct Ending {
        State& state;
        ~Ending() {
            if (state == State::Running) state = State::Failed;
        }
    } ending{state_};
    Command1.setEnabled(false);
    try {
        run::RunInResultFolder({path, ui::programFolder()}, typeLog_, *this);
    } catch (const RunDataError& e) {
        if (e.kind() == RunDataError::Kind::Refused) {
            state_ = State::Waiting;
            Command1.setEnabled(true);
            refused(run::runFailureText(e));
            return;
        }
        state_ = State::Failed;
        runFailed(run::runFailureText(e));
        return;
    }
    state_ = State::Finished;

    Command1.setVisible(false);
    Text3.setForeColor(kRed);
    Text3.setText("运算结束！");
    ui::beep();
    ui::doEvents(1000);
    ui::beep();
    ui::doEvents(1000);
    ui::beep();
    ui::enterProgramFolder();
}

void jisuanvb::stageStarted(int stage) { Text3.setText("步骤 " + std::to_string(stage) + " 运算中"); }

void jisuanvb::typeLogChanged(const ElementTypeLog& log) {
    Text4.setText(log.text);
    if (log.red) Text4.setForeColor(kRed);
}

void jisuanvb::envelopePhaseStarted() { Text3.setText("数据处理中,需要几秒钟"); }

void jisuanvb::processMessages(int passes) { ui::doEvents(passes); }

void showRunWindow() {
    ui::FormSlot<jisuanvb> window;
    window.showModal();
}

}  // namespace molva::mordavex
