/*
 * Collects the data file name, project name and node count, creates the data file and then runs
 * the rest of the wizard from inside the button handler. Command1_Click checks the boxes, asks
 * before overwriting, fills a WizardSession through startDataFile, unloads this window and hands
 * control to runWizardSteps. The driver calls back into WizardWindows::showStep, which builds the
 * requested window with makeStepWindow and shows it modally. The session lives on the handler's
 * stack and is shared by the step windows, so it must outlive them. A failure before the unload
 * leaves this window open for another try; a later one ends in stop().
 */
#include "mordavex/main_window_and_wizard/wenjian.h"

#include "mordavex/main_window_and_wizard/hand_over_files.h"
#include "mordavex/main_window_and_wizard/model_step_windows.h"
#include "mordavex/main_window_and_wizard/stage_step_windows.h"
#include "mordavex/main_window_and_wizard/step_pictures.h"
#include "mordavex/main_window_and_wizard/wizard_input.h"
#include "platform/text/save_file.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form_slot.h"
#include "platform/ui/saving.h"

namespace molva::mordavex {

// The switch has no default, so an enumerator without a case here ends in the throw below instead
// of returning a null window. A new step window needs its own case.
std::unique_ptr<ui::Form> makeStepWindow(StepWindow window, WizardSession& s) {
    switch (window) {
        case StepWindow::wenjianxy: return std::make_unique<wenjianxy>(s);
        case StepWindow::wenjianelement1: return std::make_unique<wenjianelement1>(s);
        case StepWindow::wenjianelement: return std::make_unique<wenjianelement>(s);
        case StepWindow::wenjianinstall: return std::make_unique<wenjianinstall>(s);
        case StepWindow::wenjiansupport2: return std::make_unique<wenjiansupport2>(s);
        case StepWindow::wenjiansupport: return std::make_unique<wenjiansupport>(s);
        case StepWindow::wenjiansupport1: return std::make_unique<wenjiansupport1>(s);
        case StepWindow::wenjianlansuo1: return std::make_unique<wenjianlansuo1>(s);
        case StepWindow::wenjianE1: return std::make_unique<wenjianE1>(s);
        case StepWindow::wenjianE: return std::make_unique<wenjianE>(s);
        case StepWindow::wenjiansection1: return std::make_unique<wenjiansection1>(s);
        case StepWindow::wenjiansection: return std::make_unique<wenjiansection>(s);
        case StepWindow::wenjianwendu: return std::make_unique<wenjianwendu>(s);
        case StepWindow::wenjiangongkuang: return std::make_unique<wenjiangongkuang>(s);
        case StepWindow::wenjianjiedian1: return std::make_unique<wenjianjiedian1>(s);
        case StepWindow::wenjianjiedian: return std::make_unique<wenjianjiedian>(s);
        case StepWindow::wenjiandanyuan2: return std::make_unique<wenjiandanyuan2>(s);
        case StepWindow::wenjiandanyuan: return std::make_unique<wenjiandanyuan>(s);
        case StepWindow::wenjianjunbu3: return std::make_unique<wenjianjunbu3>(s);
        case StepWindow::wenjianjunbu: return std::make_unique<wenjianjunbu>(s);
        case StepWindow::wenjianweiyi1: return std::make_unique<wenjianweiyi1>(s);
        case StepWindow::wenjianweiyi: return std::make_unique<wenjianweiyi>(s);
        case StepWindow::wenjianlansuo2: return std::make_unique<wenjianlansuo2>(s);
        case StepWindow::wenjianlansuo: return std::make_unique<wenjianlansuo>(s);
        case StepWindow::wenjianwendu1: return std::make_unique<wenjianwendu1>(s);
        case StepWindow::wenjianwenduhezai: return std::make_unique<wenjianwenduhezai>(s);
    }
    throw std::logic_error("unknown step window");
}

void WizardWindows::showStep(StepWindow window) {
    // The slot is local, so its window is gone when this returns and the next record gets newly
    // built controls. Whatever a window has to pass on must therefore go through the session or a
    // hand-over file.
    ui::FormSlot<ui::Form> slot([&] { return makeStepWindow(window, session_); });
    slot.showModal();
}

// Members are initialised in the header's declaration order. Picture1 is declared before picture_,
// which is why picture_ can be taken from Picture1.widget(); swapping the two declarations would
// read an unconstructed member.
wenjian::wenjian(Transcript& transcript)
    : ui::Form("wenjian"),
      Label3(this, "填写数据前请绘制结构草图，定义节点和单元编号"),
      Label1(this, "请输入保存数据的文件名称"),
      Text1(this),
      Label4(this, "请输入计算项目名称"),
      Text3(this),
      Label2(this, "请输入结构节点总数"),
      Text2(this),
      Label5(this, "说明："),
      Label6(this, "1. 保存数据文件名指计算机保存您输入数据的文件名称，在对输入数据进行编辑修改和进行计算时调用它。"),
      Label7(this, "2. 项目名称指您计算项目的名称，以便识别数据文件所计算的项目。"),
      Label8(this, "3. 结构节点总数指计算的结构总共有多少个节点，并在下一步输入坐标。注意应对整个结构进行节点、单元、支座的编号。"),
      Label9(this, "4. 下图：节点总数6；单元总数9；支座总数3。"),
      Label10(this, "注意：所有输入不能含有逗号，数据文件应为后缀名为.txt或.doc的纯文本文件。"),
      Command1(this, "下一步"),
      Command2(this, "退出"),
      Picture1(this, newIllustration()),
      transcript_(transcript),
      picture_(static_cast<ui::PictureBox*>(Picture1.widget())) {
    setCaption("建立文件_步骤1_节点信息");
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(7860, 6075);

    // The preset texts pass checkFirstWindow as they stand: both names are non-empty and free of
    // commas, and 2 is the smallest node count accepted.
    Text1.setText("testfile.txt");
    Text1.setToolTip("不大于60个字符，不能为空。后缀名为.txt或.doc，否则自动增加后缀名为.txt。");
    Text3.setText("计算项目");
    Text3.setToolTip("不大于60个字符，不能为空。");
    Text2.setText("2");
    Text2.setToolTip("不小于2的整数，否则按四舍五入取整。");
    Command2.setToolTip("如果发现输入数据错误，应继续输入数据，然后用编辑文件进行修改");

    // Fonts before the layout, which sizes the labels to their text; a font that cannot be set
    // is passed over.
    for (ui::Control* box : std::initializer_list<ui::Control*>{&Text1, &Text2, &Text3}) {
        try {
            box->setFontSize(12);
        } catch (const std::exception&) {
        }
    }
    for (ui::Control* label : std::initializer_list<ui::Control*>{&Label3, &Label5, &Label6, &Label7,
                                                                   &Label8, &Label9, &Label10}) {
        try {
            label->setFontSize(11);
        } catch (const std::exception&) {
        }
    }

    // Heading across the top; notes on the left; the three inputs and the buttons on the right.
    const int width = scaleWidth();
    Label3.move(240, 120, width - 480, 360);
    int y = 600;
    for (ui::Label* note : {&Label5, &Label6, &Label7, &Label8, &Label9, &Label10}) {
        // The width has to be set before wrapping and auto-sizing, because the wrapped height
        // depends on it; 300 is just a starting height. The next label is placed from the height
        // read back afterwards, so longer text pushes the later notes down.
        note->move(240, y, width / 2 - 360, 300);
        note->setWordWrap(true);
        note->setAutoSize(true);
        y += note->height() + 90;
    }
    // With a scale width of 7860 the right column starts at 4050 and is 7860 - 4050 - 240 = 3570
    // wide. The notes are also 3570 wide and end at 3810, which leaves a gap of 240 between the
    // columns.
    const int right = width / 2 + 120;
    const int boxWidth = width - right - 240;
    int ry = 600;
    for (auto [label, box] : std::initializer_list<std::pair<ui::Label*, ui::TextBox*>>{
             {&Label1, &Text1}, {&Label4, &Text3}, {&Label2, &Text2}}) {
        label->move(right, ry, boxWidth, 300);
        label->setWordWrap(true);
        label->setAutoSize(true);
        ry += label->height() + 60;
        box->move(right, ry, boxWidth, 420);
        ry += 420 + 240;
    }
    const int buttonsTop = scaleHeight() - 600;
    // The loop left 240 below the last box, so starting at ry - 120 puts the picture 120 under it.
    // With height buttonsTop - ry it ends 120 above the buttons. The sketch is drawn after this
    // move, when the box has its size.
    Picture1.move(right, ry - 120, boxWidth, buttonsTop - ry);
    drawSketch();
    Command1.move(right, buttonsTop, 1300, 450);
    Command2.move(width - 240 - 1300, buttonsTop, 1300, 450);

    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
}

wenjian::~wenjian() = default;

void wenjian::drawSketch() { drawFirstWindowSketch(*picture_); }

void wenjian::onLoad() {
    try {
        // Centring is optional: if it throws, the window still opens, at whatever position it has.
        centerOnScreen();
    } catch (const std::exception&) {
    }
}

// Static, like stop(), because it is also called after the window has been unloaded.
void wenjian::refuse() {
    ui::msgBox(kFirstWindowRefusal, ui::Buttons::Ok, ui::Icon::Question, "提示");
}

void wenjian::Command1_Click() {
    FirstWindowInput input;
    try {
        // Any exception from the check gives the same message and leaves the boxes as typed; no
        // file has been touched yet.
        input = checkFirstWindow(Text1.text(), Text3.text(), Text2.text());
    } catch (const std::exception&) {
        refuse();
        return;
    }
    // The question comes up only when a matching file exists. Any answer but Yes returns with the
    // window open and the typed name unchanged.
    if (dataFileExists(input.fileName) &&
        ui::msgBox(kOverwriteQuestion, ui::Buttons::YesNo, ui::Icon::None, "提示") != ui::Answer::Yes)
        return;
    const std::string finalName = finalDataFileName(input.fileName);
    // The box now shows the name actually used, so a retry after a failed start begins from that
    // name.
    Text1.setText(finalName);

    WizardSession session(transcript_);
    try {
        startDataFile(session, finalName, input);
    } catch (const std::exception& e) {
        // The window stays open for another try: an earlier file of that name stays as it was.
        session.discardDataFile();
        if (dynamic_cast<const text::SaveError*>(&e))
            ui::tellSaveFailed(finalName, e, {kFirstWindowRefusal, ui::Icon::Question});
        else
            refuse();
        return;
    }
    // The data file stays open while the step windows write into it; an end of the program on
    // the way ("退出" in a step window) closes it and deletes the hand-over files.
    ui::AtProgramEnd closeOnEnd([&session] {
        // The lambda refers to the local session. The guard is declared after the session and is
        // therefore destroyed before it.
        session.closeDataFile();
        handover::removeAll();
    });
    // The first window goes away before the step windows appear. From here on the handler works
    // with locals and static functions, not with this window's controls.
    unload();

    WizardWindows windows(session);
    try {
        // An abandoned run comes back as a return value, not as an exception, so it shows no
        // message here.
        runWizardSteps(session, windows, input.nodeCount);
    } catch (const std::exception& e) {
        // A completed run has its hand-over files removed by the driver; when a step throws, that
        // has to happen here.
        handover::removeAll();
        stop(session, finalName, e);
    }
}

void wenjian::stop(WizardSession& session, const std::string& dataFile, const std::exception& e) {
    // The data file keeps what was written so far. One message: a data file that cannot be
    // written is named, with the reason; every other stop is the wizard's refusal.
    if (dynamic_cast<const text::SaveError*>(&e)) {
        session.closeDataFile();
        ui::tellSaveFailed(dataFile, e, {kStepRefusal, ui::Icon::Question});
        return;
    }
    try {
        // Keeping the file can itself fail. That failure is then reported with the file's name,
        // and the return skips the general refusal, so the user sees one message.
        session.keepDataFile();
    } catch (const std::exception& kept) {
        ui::tellSaveFailed(dataFile, kept, {kStepRefusal, ui::Icon::Question});
        return;
    }
    refuse();
}

// Nothing has to be closed or deleted here, since a session exists only while Command1_Click is
// running.
void wenjian::Command2_Click() { unload(); }

}  // namespace molva::mordavex
