#pragma once
// The step windows of the stage part: the stage count, each stage's start (summary and nodal
// load count), and for each of the six load groups its count window and its record window.
#include "mordavex/main_window_and_wizard/step_window_base.h"

namespace molva::mordavex {

class wenjiangongkuang final : public CountWindow {
public:
    explicit wenjiangongkuang(WizardSession& session);
};

// Stage start: the summary of the stage header line and the nodal load count.
class wenjianjiedian1 final : public StepWindowBase {
public:
    explicit wenjianjiedian1(WizardSession& session);
    ui::Label Label5;
    ui::TextBox Text2;  // stage summary
    ui::Label Label1;
    ui::TextBox Text1;  // nodal load count
    ui::CommandButton Command1;
    ui::CommandButton Command2;

protected:
    void onLoad() override;

private:
    void Command1_Click();
    void Command2_Click();
};

class wenjiandanyuan2 final : public CountWindow {
public:
    explicit wenjiandanyuan2(WizardSession& session);
};
class wenjianjunbu3 final : public CountWindow {
public:
    explicit wenjianjunbu3(WizardSession& session);
};
class wenjianweiyi1 final : public CountWindow {
public:
    explicit wenjianweiyi1(WizardSession& session);
};
class wenjianlansuo2 final : public CountWindow {
public:
    explicit wenjianlansuo2(WizardSession& session);
};
class wenjianwendu1 final : public CountWindow {
public:
    explicit wenjianwendu1(WizardSession& session);
};

class wenjianjiedian final : public LoadRecordWindow {
public:
    explicit wenjianjiedian(WizardSession& session);
    ui::TextBox Text1, Text2, Text3, Text4;
};
class wenjiandanyuan final : public LoadRecordWindow {
public:
    explicit wenjiandanyuan(WizardSession& session);
    ui::TextBox Text1, Text2, Text3, Text4, Text5;
};
class wenjianjunbu final : public LoadRecordWindow {
public:
    explicit wenjianjunbu(WizardSession& session);
    ui::TextBox Text1, Text2, Text3, Text4, Text5, Text6, Text7;
};
class wenjianweiyi final : public LoadRecordWindow {
public:
    explicit wenjianweiyi(WizardSession& session);
    ui::TextBox Text1, Text2, Text3, Text4;
};
class wenjianlansuo final : public LoadRecordWindow {
public:
    explicit wenjianlansuo(WizardSession& session);
    ui::TextBox Text1, Text2;
};
class wenjianwenduhezai final : public LoadRecordWindow {
public:
    explicit wenjianwenduhezai(WizardSession& session);
    ui::TextBox Text1, Text2, Text3;
};

}  // namespace molva::mordavex
