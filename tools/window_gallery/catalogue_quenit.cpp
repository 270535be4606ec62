// The windows of quenit, around the shipped sample tendon file opened and drawn.
#include "quenit/calculation_window/yunsuan.h"
#include "quenit/tendon_table/help1.h"
#include "quenit/tendon_table/quenit_window.h"
#include "tools/window_gallery/window_catalogue.h"

namespace molva::gallery {

namespace qn = molva::quenit;

namespace {

// The main window as the program starts it (maximised), with the sample opened through 打开文件
// under the name it proposes and drawn with 绘制图形.
qn::quenit& openSample(Context& c, OpenWindow& w) {
    auto& main = w.keep(std::make_unique<qn::quenit>());
    main.load();
    main.setWindowState(ui::WindowState::Maximized);
    main.show();
    c.desktop.expectOpenFile((c.stage / "功能测试quen.doc").string());
    main.Command3.press();
    main.Command8.press();
    return main;
}

// The two frames show a part of the table and the list, as wide as they are; the plot picture
// takes its frame's outer size, so its last two pixel rows and columns lie under the frame's border.
const std::vector<ui::LayoutAllowance> kMainWindowAllowances = {
    {"TableSheet(0,0)", "the sheet of all 155 columns or 1000 boxes, of which the frame shows the part that fits"},
    {"PictureBox(30,30)", "the plot picture is as large as its frame, border included"},
};

}  // namespace

std::vector<WindowCase> quenitWindows() {
    std::vector<WindowCase> cases;
    cases.push_back({"quenit", "quenit", [](Context& c, OpenWindow& w) { w.setForm(openSample(c, w)); },
                     kMainWindowAllowances});
    // The profile plot zoomed with its segment marks.
    cases.push_back({"quenit", "quenit_profile", [](Context& c, OpenWindow& w) {
                         qn::quenit& main = openSample(c, w);
                         main.Combo4.setText("2.0");
                         main.Command9.press();
                         w.setForm(main);
                     },
                     [] {
                         auto allowances = kMainWindowAllowances;
                         allowances.push_back({"PictureBox(-", "zoomed, the plot picture is larger than its frame and panned to its middle"});
                         return allowances;
                     }()});
    cases.push_back({"quenit", "help1", [](Context& c, OpenWindow& w) {
                         qn::quenit& main = openSample(c, w);
                         auto& help = w.keep(std::make_unique<qn::help1>(main));
                         help.show();
                         w.setForm(help);
                     },
                     {{"ComboBox(60,75)", "the font size list stands in front of the notes' empty first line"}}});
    // After a run of tendon 1, stressed at both ends.
    cases.push_back({"quenit", "yunsuan", [](Context& c, OpenWindow& w) {
                         qn::quenit& main = openSample(c, w);
                         auto& calc = w.keep(std::make_unique<qn::yunsuan>(main));
                         calc.show();
                         calc.Combo1.setListIndex(0);
                         calc.Command1.press();
                         w.setForm(calc);
                     },
                     {},
                     valueTable<qn::yunsuan>([](qn::yunsuan& f) {
                         // The sample's tendons: elongations of a few hundred millimetres, the
                         // balance point at a section of up to three characters and x up to
                         // 100 m; an error of -14.421 % (tendon 6 measured at 95 mm) and of
                         // -100 % (the measured elongation left at 0).
                         return std::vector<ui::ShownValue>{
                             {&f.Text22, "457.271"},
                             {&f.Text23, "-14.421"},
                             {&f.Text23, "-100.000"},
                             {&f.Label36, "提示：\r\n两端张拉时,张拉力平衡点位于 46+ 断面,x坐标(m)=100.000"},
                         };
                     })});
    return cases;
}

}  // namespace molva::gallery
