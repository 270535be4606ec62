#pragma once
// The step windows of the model part of the structure data file: nodes, elements, element
// stages, supports, support stages, cables, materials, cross-sections and the correction flags.
#include "mordavex/main_window_and_wizard/step_window_base.h"
#include "platform/ui/lists.h"

namespace molva::mordavex {

// A record window of the model part: it takes record n, handed over by the driver.
class ModelRecordWindow : public StepWindowBase {
public:
    ui::CommandButton Command1;
    ui::CommandButton Command2;
    int recordIndex() const { return n_; }

protected:
    ModelRecordWindow(StepWindow kind, WizardSession& session, int width, int height,
                      std::string_view designCaption);
    // Centres the window, reads n and builds the caption; the window then reads its defaults.
    void onLoad() override;
    ui::Label& inputLabel(std::string_view caption);
    void addBox(ui::TextBox& box, std::string_view label, std::string_view designText,
                std::string_view toolTip);
    // A drop-down list of the given items.
    void addList(ui::ComboBox& list, std::string_view label,
                 std::initializer_list<std::string_view> items, std::string_view toolTip);

    virtual void accept() = 0;
    virtual std::vector<std::string_view> ownFiles() const = 0;

    int n_ = 0;

private:
    void Command1_Click();
    void Command2_Click();
    StepWindow kind_;
};

class wenjianxy final : public ModelRecordWindow {
public:
    explicit wenjianxy(WizardSession& session);
    ui::TextBox Text1, Text2, Text3, Text4;

protected:
    void onLoad() override;
    void accept() override;
    std::vector<std::string_view> ownFiles() const override;
};

class wenjianelement1 final : public CountWindow {
public:
    explicit wenjianelement1(WizardSession& session);
    ui::HostedWidget Picture1;  // the example the explanation refers to, drawn
    ui::PictureBox& picture() const { return pictureIn(Picture1); }
};

class wenjianelement final : public ModelRecordWindow {
public:
    explicit wenjianelement(WizardSession& session);
    ui::TextBox Text1, Text2, Text3, Text4, Text5, Text6;
    ui::ComboBox Combo1, Combo2;
    ui::HostedWidget Picture1;  // the example the explanation refers to, drawn
    ui::PictureBox& picture() const { return pictureIn(Picture1); }

protected:
    void onLoad() override;
    void accept() override;
    std::vector<std::string_view> ownFiles() const override;
};

class wenjianinstall final : public ModelRecordWindow {
public:
    explicit wenjianinstall(WizardSession& session);
    ui::TextBox Text1, Text2;
    ui::HostedWidget Picture1;  // the example the explanation refers to, drawn
    ui::PictureBox& picture() const { return pictureIn(Picture1); }

protected:
    void onLoad() override;
    void accept() override;
    std::vector<std::string_view> ownFiles() const override;
};

class wenjiansupport2 final : public CountWindow {
public:
    explicit wenjiansupport2(WizardSession& session);
    ui::HostedWidget Picture1;  // the example the explanation refers to, drawn
    ui::PictureBox& picture() const { return pictureIn(Picture1); }
};

class wenjiansupport final : public ModelRecordWindow {
public:
    explicit wenjiansupport(WizardSession& session);
    ui::TextBox Text1;
    ui::ComboBox Combo1, Combo2;
    ui::HostedWidget Picture1;  // the example the explanation refers to, drawn
    ui::PictureBox& picture() const { return pictureIn(Picture1); }

protected:
    void onLoad() override;
    void accept() override;
    std::vector<std::string_view> ownFiles() const override;
};

class wenjiansupport1 final : public ModelRecordWindow {
public:
    explicit wenjiansupport1(WizardSession& session);
    ui::TextBox Text1, Text2;

protected:
    void onLoad() override;
    void accept() override;
    std::vector<std::string_view> ownFiles() const override;
};

class wenjianlansuo1 final : public CountWindow {
public:
    explicit wenjianlansuo1(WizardSession& session);
};

class wenjianE1 final : public CountWindow {
public:
    explicit wenjianE1(WizardSession& session);
};

class wenjianE final : public ModelRecordWindow {
public:
    explicit wenjianE(WizardSession& session);
    ui::TextBox Text1, Text2, Text3;

protected:
    void onLoad() override;
    void accept() override;
    std::vector<std::string_view> ownFiles() const override;
};

class wenjiansection1 final : public CountWindow {
public:
    explicit wenjiansection1(WizardSession& session);
};

class wenjiansection final : public ModelRecordWindow {
public:
    explicit wenjiansection(WizardSession& session);
    ui::TextBox Text1, Text2, Text3, Text4, Text5;

protected:
    void onLoad() override;
    void accept() override;
    std::vector<std::string_view> ownFiles() const override;
};

// The correction flags: no "退出"; "继续" writes the flags part and the load description lines.
class wenjianwendu final : public StepWindowBase {
public:
    explicit wenjianwendu(WizardSession& session);
    ui::ComboBox Combo1, Combo2;
    ui::CommandButton Command1;

protected:
    void onLoad() override;

private:
    void Command1_Click();
};

}  // namespace molva::mordavex
