#include "borlund/windows/yunsuan1.h"

#include <QWidget>

#include "borlund/pile_calculation/pile_data_file.h"
#include "borlund/pile_calculation/pile_run.h"
#include "borlund/windows/intermediate_windows.h"
#include "borlund/windows/review_windows.h"
#include "platform/text/result_folder_lock.h"
#include "platform/ui/colors.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/tab_order.h"

namespace molva::borlund {

namespace fs = std::filesystem;

yunsuan1::yunsuan1(const MainWindowLink& main)
    : ui::Form("yunsuan1"),
      Drive1(this),
      Dir1(this),
      File1(this),
      Label1(this, "请输入数据文件名："),
      Text1(this),
      Label2(this, "默认结果输出文件名"),
      Text2(this),
      Label3(this, "运行信息"),
      Text3(this),
      Command1(this, "运算"),
      Command2(this, "退出"),
      Label4(this, "  如果运算过程出现长时间停止，请关闭程序窗口或结束borlund进程后，重新运行。"),
      main_(main) {
    setCaption("输入数据文件名");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(7680, 5760);

    Drive1.move(60, 120, 3315, 300);
    Dir1.move(60, 440, 3315, 4080);
    File1.move(3420, 120, 4215, 4410);
    Label1.move(60, 4605, 1620, 180);
    Text1.move(60, 4840, 5535, 270);
    Label2.move(60, 5220, 1620, 180);
    Text2.move(60, 5440, 1695, 270);
    Label3.move(2040, 5220, 720, 180);
    Text3.move(2040, 5440, 1455, 270);
    Command1.move(3720, 5430, 855, 300);
    Command2.move(4720, 5430, 855, 300);
    Label4.move(5720, 4600, 1935, 1130);
    Label4.setWordWrap(true);

    // Lists, name box and buttons first; the two read-only boxes last.
    ui::setTabOrder({&Drive1, &Dir1, &File1, &Text1, &Command1, &Command2, &Text2, &Text3});

    Text1.setText("功能测试pile.doc");
    Text2.setText("Presult.doc");
    Text2.setLocked(true);
    Text3.setLocked(true);
    showIdle();

    passOver([&] { File1.setPattern("*.txt;*.doc"); });
    passOver([&] { File1.setPath(Dir1.path()); });
    ui::linkFileChooser(Drive1, Dir1, File1, Text1, false);
    Command1.onClick = [this] { RunPileGroupCalculation(); };
    Command2.onClick = [this] { unload(); };
}

yunsuan1::~yunsuan1() = default;

void yunsuan1::onLoad() { centreOverMain(*this, main_); }

void yunsuan1::showIdle() {
    passOver([&] {
        Text3.setText("等待运行");
        Text3.setForeColor(ui::rgb(0, 0, 0));
    });
    Command1.setEnabled(true);
}

void yunsuan1::showRunning() {
    Command1.setEnabled(false);
    passOver([&] {
        Text3.setText("运算进行中...");
        Text3.setForeColor(ui::rgb(255, 0, 0));
    });
}

void yunsuan1::RunPileGroupCalculation() {
    // Another calculation writing the result files: refused at once, the main window's drawing
    // of the earlier results left as it is.
    if (molva::text::resultFolderBusy(ui::programFolder(), kResultSet)) {
        ui::msgBox(molva::text::resultFolderBusyText(ui::programFolder()), ui::Buttons::Ok, ui::Icon::Exclamation, "提示");
        return;
    }
    // The main window lets go of its plot data file and shows the empty panels, also when no
    // data file is found.
    if (main_.refresh) passOver([&] { main_.refresh->press(); });
    ui::enterProgramFolder();

    const fs::path dataFile = joinFolderAndName(Dir1.path(), Text1.text());
    if (!isUsableDataFile(dataFile)) {
        ui::msgBox(kNoDataFile, ui::Buttons::Ok, ui::Icon::None, "提示");
        return;
    }
    showRunning();

    // A file the calculation cannot take is refused before anything is shown or written, with
    // the quantity and line named, and the window stays open for another choice.
    PileDataFile data;
    try {
        data = readPileDataFile(dataFile);
        validatePileData(data);
    } catch (const PileDataError& e) {
        showIdle();
        ui::msgBox(e.what(), ui::Buttons::Ok, ui::Icon::Exclamation, "提示");
        return;
    }

    reviewPileData(data, main_);

    const MainWindowLink main = main_;
    const RunOutcome outcome = runPileGroupCalculation(
        data, ui::programFolder(), [&main](const IntermediateValues& values) { return showIntermediateResult(values, main); });
    if (outcome.status == RunStatus::Abandoned) relaunchOnCancel();
    showIdle();
    if (!outcome.completed()) {
        // The files of the previous run are as they were.
        ui::msgBox(outcome.message, ui::Buttons::Ok, ui::Icon::Exclamation, "提示");
        return;
    }
    unload();
    if (main.draw) main.draw->press();
}

}  // namespace molva::borlund
