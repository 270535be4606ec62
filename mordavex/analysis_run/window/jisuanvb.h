#pragma once
// The run window "运行计算程序": the user picks a structure data file in any folder and presses
// "运行"; the run core solves every stage and writes the report and the result files into the
// program folder while the window shows the stage being solved. One run per showing: "运行" is
// disabled while the run works and hidden once it has ended. One run per program folder across
// processes: while another calculation writes its result files, "运行" is refused with a message.
#include "mordavex/analysis_run/core/staged_run.h"
#include "platform/ui/buttons.h"
#include "platform/ui/file_lists.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace molva::mordavex {

class jisuanvb final : public ui::Form, private run::RunObserver {
public:
    jisuanvb();
    ~jisuanvb() override;

    ui::DriveListBox Drive1;
    ui::DirListBox Dir1;
    ui::FileListBox File1;
    ui::Label Label1;
    ui::TextBox Text1;  // the data file's name, without folder
    ui::Label Label2;
    ui::TextBox Text2;  // the report's name, shown only
    ui::Label Label5;
    ui::TextBox Text4;  // the element type log
    ui::Label Label3;
    ui::TextBox Text3;  // the status box
    ui::Label Label4;
    ui::CommandButton Command1;  // "运行"
    ui::CommandButton Command2;  // "退出"

    // Click of "运行".
    void RunStagedAnalysis();
    // True from the start of a run until its handler ends; the window refuses to close then.
    bool runUnderWay() const { return state_ == State::Running; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    enum class State { Waiting, Running, Finished, Failed };

    // RunObserver
    void stageStarted(int stage) override;
    void typeLogChanged(const ElementTypeLog& log) override;
    void envelopePhaseStarted() override;
    void processMessages(int passes) override;

    void runFailed(const std::string& text);
    // Another calculation holds the result folder: said, and "运行" stays for a later press.
    void refused(const std::string& text);

    run::TypeLogState typeLog_;
    State state_ = State::Waiting;
};

// What the main window's "运算" does: shows a fresh run window modally and returns when it
// has closed.
void showRunWindow();

}  // namespace molva::mordavex
