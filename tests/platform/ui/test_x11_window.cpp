// A window of the layer on Qt's X11 platform (run under xvfb-run): Chinese captions render with
// a CJK font and a screenshot of the window is neither blank nor of the wrong size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QRawFont>
#include <QScreen>
#include <QSet>
#include <QAbstractButton>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/qt_desktop.h"
#include "platform/ui/ui.h"

namespace ui = molva::ui;

namespace {

class Editor : public ui::Form {
public:
    Editor() : Form("modifyfile") {
        setCaption("编辑数据文件");
        setBorderStyle(ui::BorderStyle::FixedSingle);
        // Sizes are in twips, 15 to the pixel: 7440 by 4275 gives a client area of 496 by 285
        // pixels, the size the screenshot must have.
        setClientSize(7440, 4275);
        Label1.move(240, 240, 4000, 300);
        Text1.move(240, 600, 4000, 300);
        Command1.move(240, 1200, 1200, 450);
        Command2.move(1680, 1200, 1200, 450);
        // The shape covers the whole client area, so its border runs along the window's edges,
        // where the test samples column 1 for blue.
        Shape1.move(0, 0, 7440, 4275);
        Shape1.setBorderColor(ui::rgb(0, 0, 255));
        Shape1.setBorderWidth(3);
    }
    ui::Label Label1{this, "请输入需编辑数据文件名："};
    ui::TextBox Text1{this};
    ui::CommandButton Command1{this, "确定"};
    ui::CommandButton Command2{this, "退出"};
    ui::Shape Shape1{this};
};

// Handles pending events and then sleeps 20 ms, over and over. One processEvents call is not
// enough, as the X server's replies arrive later; 25 rounds give it at least half a second.
void settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Pixels of the label's text: dark on the light window face.
int darkPixels(const QImage& img, const QRect& r) {
    int n = 0;
    // QRect's bottom and right are the last row and column inside it, hence <=. Pure blue has a
    // qGray of 5 * 255 / 32 = 39 and would count as dark, so the rectangle must keep clear of the
    // frame; the label starts 16 pixels in.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}

TEST(X11Window, ChineseCaptionsRenderAndTheScreenshotIsRight) {
    // Stops at once on any other Qt platform, since the grabs below are meant to read a real X11
    // screen.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Editor w;
    w.Text1.setText("功能测试trussNew.doc");
    w.move(600, 600);
    w.show();
    settle(25);

    // A font that holds the captions' characters (fonts-wqy-microhei).
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    // One family holding both characters, 编 (7F16) and 辑 (8F91), is enough.
    bool cjk = false;
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        QRawFont f = QRawFont::fromFont(QFont(family));
        if (f.supportsCharacter(QChar(0x7F16)) && f.supportsCharacter(QChar(0x8F91))) cjk = true;
    }
    EXPECT_TRUE(cjk) << "no installed font holds 编辑";
    EXPECT_EQ(w.caption(), "编辑数据文件");

    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QImage shot = screen->grabWindow(w.window()->winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), w.scaleWidth() / ui::kTwipsPerPixel);
    EXPECT_EQ(shot.height(), w.scaleHeight() / ui::kTwipsPerPixel);
    shot.save("x11_window.png");

    // Samples every second pixel both ways. A blank window would give a single colour; at least
    // nine are required.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the screenshot is blank";

    // The blue frame along the edges, and the caption's strokes inside the label.
    EXPECT_EQ(shot.pixel(1, shot.height() / 2), qRgb(0, 0, 255));
    const QRect label = w.Label1.widget()->geometry();
    EXPECT_GT(darkPixels(shot, label), 50) << "the label's Chinese caption left no strokes";
    // The whole screen holds the window where it was put.
    const QImage desktop = screen->grabWindow(0).toImage();
    // The client area's corner in screen coordinates, so a title bar or border added by a window
    // manager does not shift the sampled pixel.
    const QPoint at = w.window()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(desktop.pixel(at.x() + 1, at.y() + shot.height() / 2), qRgb(0, 0, 255));
}

// The real desktop: modal windows run their own event loops, nested as the code nests them.
using Log = std::vector<std::string>;

class Step : public ui::Form {
public:
    // The log is held by reference and must outlive the window; the tests declare it first, so it
    // is destroyed last.
    Step(std::string name, Log& log) : Form(std::move(name)), log_(log) { setCaption("步骤"); }
    Log& log_;

protected:
    void onLoad() override { log_.push_back(name() + ".Load"); }
    // The bool is left untouched, so this handler only records the unload and does not interfere
    // with it.
    void onUnload(bool&) override { log_.push_back(name() + ".Unload"); }
};

// Runs `action` once the given window is the active modal one.
void whenModal(const ui::Form& form, std::function<void()> action) {
    // Polls every 20 ms, because showModal blocks its caller and the action has to run from inside
    // the modal loop. The form is captured by reference and must live until the timer has fired;
    // the action is copied.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &form, action] {
        if (!form.visible() || QApplication::activeModalWidget() != form.window()) return;
        // The timer stops before the action runs: an action may open another modal loop, in which
        // a running timer would fire again.
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start(20);
}

TEST(X11Desktop, AModalChainNestsRealEventLoopsInTheOrderTheCodeGives) {
    ui::QtDesktop real;
    // real must stay alive while installed, so the previous desktop is put back before the test
    // ends.
    ui::Desktop* previous = ui::installDesktop(&real);
    Log log;
    Step main("main", log), first("first", log), second("second", log), third("third", log);
    main.show();
    ui::CommandButton next(&first, "下一步");
    next.onClick = [&] {
        // first is unloaded while its click handler is still running. Its showModal cannot return
        // until the handler ends, so "caller goes on" is logged last, after two more windows have
        // come and gone.
        first.unload();
        // Armed before showModal, which does not return until second is closed.
        whenModal(second, [&] { second.unload(); });
        second.showModal();
        log.push_back("between");
        // third is closed through closeBox instead of unload, and the log expects the same Unload
        // entry.
        whenModal(third, [&] { third.closeBox(); });
        third.showModal();
        log.push_back("first.Click end");
    };
    whenModal(first, [&] { next.press(); });
    first.showModal();
    log.push_back("caller goes on");
    EXPECT_EQ(log, Log({"main.Load", "first.Load", "first.Unload", "second.Load", "second.Unload", "between",
                        "third.Load", "third.Unload", "first.Click end", "caller goes on"}));
    EXPECT_TRUE(main.visible());
    ui::installDesktop(previous);
}

TEST(X11Desktop, MessageBoxButtonsAnswerAsLabelled) {
    ui::QtDesktop real;
    ui::Desktop* previous = ui::installDesktop(&real);
    Log log;
    Step main("main", log);
    main.show();
    auto clickLabelled = [](const QString& label) {
        // Set before msgBox is called, since that call blocks; the timer fires inside the box's
        // own event loop. A failed ASSERT leaves only this lambda, not the test.
        QTimer::singleShot(100, [label] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The calls below pass no title, so this checks the default one.
            EXPECT_EQ(box->windowTitle(), "提示");
            for (QAbstractButton* b : box->buttons())
                if (b->text() == label) b->click();
        });
    };
    clickLabelled("是");
    EXPECT_EQ(ui::msgBox("文件已经存在，是否覆盖？", ui::Buttons::YesNo), ui::Answer::Yes);
    clickLabelled("否");
    EXPECT_EQ(ui::msgBox("重新显示？", ui::Buttons::YesNo), ui::Answer::No);
    clickLabelled("确定");
    EXPECT_EQ(ui::msgBox("运算结束！"), ui::Answer::Ok);
    ui::installDesktop(previous);
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication must exist before any test creates a widget. Built first, it also takes Qt's
    // own options out of argv before GoogleTest reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
