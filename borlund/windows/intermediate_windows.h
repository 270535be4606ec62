#pragma once
// The intermediate result windows of a calculation run: the head stiffnesses of one pile type
// (yunsuanp), the cap stiffnesses and displacements (yunsuanp1) and the seismic results
// (yunsuandi). Each shows the values the run hands it; "继续" (or the close box) lets the run go
// on, "退出" asks the run to stop, after which the program starts afresh.
#include "borlund/pile_calculation/pile_run.h"
#include "borlund/windows/window_support.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace molva::borlund {

// What the user chose in an intermediate result window.
struct RunChoice {
    bool quit = false;
};

class IntermediateWindow : public ui::Form {
public:
    ui::CommandButton Command1;  // continue
    ui::CommandButton Command2;  // 退出

protected:
    IntermediateWindow(std::string name, RunChoice& choice, const MainWindowLink& main);
    void onLoad() override;
    // A value box: locked, 11 points, its value as text.
    static void placeBox(ui::TextBox& box, int left, int top, int width, int height, const std::string& text);

private:
    RunChoice& choice_;
    MainWindowLink main_;
};

class yunsuanp final : public IntermediateWindow {
public:
    yunsuanp(const PileStiffnessValues& values, RunChoice& choice, const MainWindowLink& main);
    ~yunsuanp() override;

    ui::TextBox Text1, Text2, Text3, Text4;  // p1 .. p4
    ui::Label Label1, Label2, Label3, Label4;
};

class yunsuanp1 final : public IntermediateWindow {
public:
    yunsuanp1(const CapValues& values, RunChoice& choice, const MainWindowLink& main);
    ~yunsuanp1() override;

    // raa, rbb, rpp, rpa, rba, rpb, alpha, b, a, beta
    ui::TextBox Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10;
    ui::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10;
};

class yunsuandi final : public IntermediateWindow {
public:
    yunsuandi(const SeismicValues& values, RunChoice& choice, const MainWindowLink& main);
    ~yunsuandi() override;

    // pier-top displacement, period, dynamic coefficient, seismic force and moment, N, M, H
    ui::TextBox Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8;
    ui::Label Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8;
};

// Shows the window of one intermediate result modally; false when the user chose "退出".
bool showIntermediateResult(const IntermediateValues& values, const MainWindowLink& main);

}  // namespace molva::borlund
