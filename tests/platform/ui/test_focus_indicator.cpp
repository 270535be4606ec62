// Focus you can see: every control that has the focus shows a mark of it, at a window's opening
// as after Tab, whose pixels differ from the same pixels without the focus by a contrast of at
// least 3 : 1, over at least as many pixels as a line once round the control.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "platform/ui/colors.h"
#include "platform/ui/ui.h"
#include "tests/platform/ui/active_window.h"
#include "tests/platform/ui/temp_folder.h"
#include "tests/support/gtest_support.h"

namespace ui = molva::ui;

namespace {

// The control's place in the client area, widened by a few pixels for a mark drawn round it.
QRect around(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()).adjusted(-3, -3, 3, 3); }

struct Mark {
    int pixels = 0;     // pixels that change by 3 : 1 or more
    int perimeter = 0;  // a line once round the control
};

Mark markOf(ui::Form& form, QWidget* control, QWidget* elsewhere) {
    QWidget* window = form.window();
    const QRect rect = around(control);
    elsewhere->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QImage without = window->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    control->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QImage with = window->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    Mark m;
    m.perimeter = 2 * (control->width() + control->height());
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (ui::contrastRatio(ui::fromQColor(with.pixelColor(x, y)), ui::fromQColor(without.pixelColor(x, y))) >= 3)
                ++m.pixels;
    return m;
}

TEST(FocusIndicator, EveryControlShowsItsFocus) {
    ui::testing::ScopedDesktop desk;
    TempFolder folder;
    folder.file("a.doc");
    ui_test::ActiveWindow w;
    ui::CommandButton plain(&w, "确定"), orange(&w, "绘制图形"), grey(&w, "解锁"), elsewhere(&w, "退出");
    ui::ComboBox list(&w, ui::ComboStyle::DropDownList);
    ui::TextBox box(&w);
    ui::CheckBox check(&w, "显示");
    ui::OptionButton option(&w, "选项");
    ui::DirListBox folders(&w);
    ui::FileListBox files(&w);
    plain.move(120, 120, 975, 300);
    orange.move(1200, 120, 975, 300);
    orange.setBackColor(0x80C0FF);
    // The lock's button: light grey on a black window.
    ui::Frame black(&w, "");
    black.move(2400, 60, 1500, 500);
    black.setBackColor(0);
    grey.move(2700, 160, 855, 280);
    grey.setBackColor(ui::rgb(192, 192, 192));
    grey.widget()->raise();
    elsewhere.move(7000, 5000, 975, 300);
    list.move(120, 700, 1200, 300);
    list.addItem("1.0");
    list.setListIndex(0);
    box.move(1500, 700, 1500, 285);
    box.setText("0");
    check.move(3200, 700, 1200, 300);
    option.move(4600, 700, 1200, 300);
    folders.move(120, 1200, 2500, 2000);
    files.move(2800, 1200, 2500, 2000);
    files.setPath(folder.path().string());
    w.showActive();
    const std::vector<std::pair<const char*, ui::Control*>> controls = {
        {"button", &plain},        {"orange button", &orange}, {"grey button on black", &grey},
        {"drop-down list", &list}, {"text box", &box},         {"check box", &check},
        {"option button", &option}, {"folder list", &folders},  {"file list, nothing chosen", &files}};
    for (const auto& [what, control] : controls) {
        const Mark m = markOf(w, control->widget(), elsewhere.widget());
        EXPECT_GE(m.pixels, m.perimeter) << what << ": " << m.pixels << " pixels change by 3 : 1";
    }
}

}  // namespace
