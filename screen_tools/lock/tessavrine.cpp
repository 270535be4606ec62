#include "screen_tools/lock/tessavrine.h"

#include <cstddef>
#include <exception>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QByteArray>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>
#include <QTime>
#include <QWidget>
#include <QWindow>

#include "platform/ui/busy_cursor.h"
#include "platform/ui/desktop.h"
#include "platform/ui/programs.h"
#include "platform/ui/surface/colour.h"
#include "screen_tools/lock/lock_password.h"
#include "screen_tools/lock/lock_settings.h"

namespace molva::screen_lock {

namespace {

// The lock, unlock and timer handlers pass over a step that fails (a missing font, a size the
// window system refuses) and go on with the next one.
template <class Fn>
void passOver(Fn&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

constexpr ui::Rgb kRed = ui::rgb(255, 0, 0);
constexpr ui::Rgb kLightGrey = ui::rgb(192, 192, 192);
constexpr ui::Rgb kBlack = ui::rgb(0, 0, 0);
constexpr ui::Rgb kGreen = ui::rgb(0, 192, 0);
constexpr ui::Rgb kBlue = ui::rgb(0, 0, 255);

// Right edge of the two password prompts: 105 twips before their boxes.
constexpr int kPromptRight = 2175;

double secondsSinceMidnight() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

void swallowEnter(int& keyAscii) {
    if (keyAscii == 13) keyAscii = 0;
}

// The set password boxes start with a mark of four characters nobody types, standing for the
// default unlock password, which is known only as a hash.
constexpr char16_t kMarkChar = 0xE000;
const QString& defaultMark() {
    static const QString mark(4, QChar(kMarkChar));
    return mark;
}

bool holdsDefault(const ui::TextBox& box) { return box.lineEdit()->text() == defaultMark(); }

// A box holding the mark takes what the user types in its place.
void dropDefaultMark(ui::TextBox& box) {
    QLineEdit* e = box.lineEdit();
    QString t = e->text();
    if (t == defaultMark() || !t.contains(QChar(kMarkChar))) return;
    const int at = e->cursorPosition();
    int caret = at;
    for (int i = 0; i < at && i < t.size(); ++i)
        if (t.at(i) == QChar(kMarkChar)) --caret;
    t.remove(QChar(kMarkChar));
    QSignalBlocker block(e);
    e->setText(t);
    e->setCursorPosition(caret);
}

// The box's text as UTF-8 in a buffer of its own, zeroed when it goes.
class BoxBytes {
public:
    explicit BoxBytes(const ui::TextBox& box) : bytes_(box.lineEdit()->text().toUtf8()) {}
    ~BoxBytes() { wipeMemory(bytes_.data(), static_cast<std::size_t>(bytes_.size())); }
    BoxBytes(const BoxBytes&) = delete;
    BoxBytes& operator=(const BoxBytes&) = delete;
    std::string_view view() const { return {bytes_.constData(), static_cast<std::size_t>(bytes_.size())}; }

private:
    QByteArray bytes_;
};

// Zeroes the box's own copy of its text, then empties it.
void wipeBox(ui::TextBox& box) {
    QString held = box.lineEdit()->text();  // shares the box's buffer: no copy is made
    QString::DataPointer& d = held.data_ptr();
    if (d.isMutable()) wipeMemory(d.data(), static_cast<std::size_t>(held.size()) * sizeof(char16_t));
    box.setText("");
}

}  // namespace

std::string noDefaultPasswordMessage(const std::filesystem::path& program) {
    return "无法锁定屏幕：保存的默认解锁密码无法读取。请在两个密码框中输入密码后锁定，或在终端运行 " +
           program.string() + " --set-default-password 重新设置默认密码。";
}

tessavrine::tessavrine(std::string defaultPasswordHash, std::unique_ptr<ScreenGrab> grab, std::string problem,
                       bool factoryDefault)
    : ui::Form("tessavrine"),
      Label1(this, "屏幕锁定程序"),
      Label2(this, "设置解锁密码"),
      Label3(this, "确认解锁密码"),
      Label4(this, "输入解锁密码"),
      Label5(this),
      Label7(this),
      Text1(this),
      Text2(this),
      Text3(this),
      Command1(this, "解锁"),
      Command2(this, "锁定"),
      Command3(this, "取消"),
      Shape1(this),
      timeOfDay(secondsSinceMidnight),
      defaultPasswordHash_(std::move(defaultPasswordHash)),
      defaultProblem_(std::move(problem)),
      grab_(grab ? std::move(grab) : makeScreenGrab()) {
    setCaption("锁屏幕");
    setBorderStyle(ui::BorderStyle::None);
    setShowInTaskbar(false);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(4680, 3150);

    Shape1.move(0, 0, 4680, 3150);
    Shape1.setBorderColor(kBlue);
    Shape1.setBorderWidth(3);
    Shape1.sendToBack();

    Label1.move(1800, 360);
    Label1.setForeColor(kRed);
    Label1.setAutoSize(true);

    for (ui::Label* l : {&Label2, &Label3}) {
        l->setForeColor(kRed);
        l->setAlignment(ui::Align::Right);
        l->setAutoSize(true);
    }
    Label2.move(1095, 1080);
    Label3.move(1095, 1560);

    // The tool tips name the shipped default, which anyone may read in the manual; a default the
    // user set is never shown: they only say the boxes start filled.
    Text1.move(2280, 1080, 1575, 255);
    Text2.move(2280, 1560, 1575, 255);
    const std::string defaultTip =
        factoryDefault ? "默认密码" + std::string(kShippedUnlockPassword) : std::string("已填入默认密码");
    for (ui::TextBox* t : {&Text1, &Text2}) {
        t->setPasswordChar("*");
        t->setToolTip(defaultTip);
        t->onKeyPress = swallowEnter;
        t->onChange = [t] { dropDefaultMark(*t); };
    }

    Command2.move(1320, 2520, 855, 375);
    Command2.setToolTip("锁定");
    Command2.onClick = [this] { Command2_Click(); };
    Command3.move(2760, 2520, 855, 375);
    Command3.setToolTip("取消");
    Command3.onClick = [this] { Command3_Click(); };

    Label5.move(240, 2640);
    Label5.setForeColor(kLightGrey);
    Label5.setAutoSize(true);

    Label4.move(240, 2280);
    Label4.setForeColor(kLightGrey);
    Label4.setAutoSize(true);
    Label4.setVisible(false);

    Text3.move(2040, 2280, 1575, 255);
    Text3.setPasswordChar("*");
    Text3.setBackColor(kLightGrey);
    // A context menu would take the pointer from the lock and give it back to nobody.
    Text3.lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    Text3.setVisible(false);

    Command1.move(3720, 2160, 855, 280);
    Command1.setBackColor(kLightGrey);
    Command1.onClick = [this] { Command1_Click(); };
    Command1.setVisible(false);

    Label7.move(120, 480, 2160, 180);
    Label7.setForeColor(kGreen);
    Label7.setVisible(false);

    Timer1.setInterval(1);
    Timer1.setEnabled(false);
    Timer1.onTimer = [this] { Timer1_Timer(); };
}

tessavrine::~tessavrine() {
    if (grab_) grab_->release();
}

void tessavrine::onLoad() {
    passOver([this] { centerOnScreen(); });
    passOver([this] {
        Label1.setFontSize(12);
        Label1.setFontBold(true);
    });
    passOver([this] {
        Label2.setFontSize(11);
        Label3.setFontSize(11);
    });
    // Right-aligned labels sized to their text keep their right edge when the text grows, a
    // little before the boxes they name.
    for (ui::Label* l : {&Label2, &Label3})
        passOver([l] { l->setLeft(kPromptRight - l->width()); });
    passOver([this] {
        Label4.setFontSize(10);
        Label4.setFontBold(true);
    });
    passOver([this] {
        Label5.setFontSize(10);
        Label5.setFontBold(true);
    });
    passOver([this] { Label5.setCaption(""); });
    passOver([this] {
        Text1.setVisible(true);
        Text2.setVisible(true);
        Text3.setVisible(false);
    });
    passOver([this] {
        const std::string mark = defaultMark().toStdString();
        Text1.setText(mark);
        Text2.setText(mark);
    });
    passOver([this] {
        Label1.setCaption("屏幕锁定程序");
        Label2.setVisible(true);
        Label3.setVisible(true);
        Label4.setVisible(false);
        Command1.setVisible(false);
    });
}

void tessavrine::onActivate() {
    // Once locked the set password box is hidden: the unlock box takes the focus instead.
    passOver([this] { (locked_ ? Text3 : Text1).setFocus(); });
}

void tessavrine::onQueryUnload(bool& cancel, ui::UnloadMode mode) {
    // The locked screen ends only through the right password, never through a close request.
    if (locked_ && mode == ui::UnloadMode::CloseBox) cancel = true;
}

void tessavrine::onUnload(bool&) {
    Timer1.setEnabled(false);
    grab_->release();
    // The program's only window: its end is the program's end.
    ui::endProgram();
}

void tessavrine::Command3_Click() { unload(); }

void tessavrine::Command2_Click() {
    // Compared where the boxes hold them: no copy of a password is made for it.
    if (Text1.lineEdit()->text() != Text2.lineEdit()->text()) {
        passOver([this] { Label5.move(Command2.left() + 200, Command2.top() - 450); });
        passOver([this] { Label5.setCaption("密码不同，未锁定"); });
        // The status's grey is for the black of the locked screen; on the light window it takes
        // the nearest grey that reads.
        passOver([this] { Label5.setForeColor(ui::draw::readableColour(kLightGrey, backColor())); });
        passOver([this] { Text2.setFocus(); });
        return;
    }
    // A default that cannot be read locks nothing: neither the factory password nor any other
    // stands in for the one the user set.
    if (holdsDefault(Text1) && defaultPasswordHash_.empty()) {
        const std::string message = noDefaultPasswordMessage(ui::ownExecutable());
        ui::msgBox(defaultProblem_.empty() ? message : message + "\r\n" + defaultProblem_);
        return;
    }
    // Without the keyboard and the pointer the screen is not locked, and the window says so
    // instead of turning black.
    switch (grab_->take()) {
    case GrabOutcome::Unsupported:
        ui::msgBox(kNoGrabMessage);
        return;
    case GrabOutcome::Refused:
        ui::msgBox(kGrabRefusedMessage);
        return;
    case GrabOutcome::Held:
        break;
    }
    try {
        // Hashing takes a moment a person notices.
        const ui::BusyCursor busy;
        unlockHash_ = holdsDefault(Text1) ? defaultPasswordHash_ : hashPassword(BoxBytes(Text1).view());
    } catch (const std::exception&) {
        grab_->release();
        ui::msgBox(kNoMemoryMessage);
        return;
    }
    passOver([this] { wipeBox(Text1); });
    passOver([this] { wipeBox(Text2); });
    grabLost_ = false;
    lock();
}

void tessavrine::lock() {
    locked_ = true;
    // Black over the whole screen, above every other window, and the active window again
    // (a change of the stay-on-top flag shows the window anew).
    passOver([this] { setTopmost(true); });
    passOver([this] { coverScreen(); });
    passOver([this] { show(); });
    passOver([this] { setBackColor(kBlack); });
    for (ui::Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label7})
        passOver([l] { l->setBackColor(kBlack); });
    passOver([this] { Label5.setForeColor(kLightGrey); });
    passOver([this] { Shape1.setVisible(false); });
    passOver([this] { Text1.setVisible(false); });
    passOver([this] { Text2.setVisible(false); });
    passOver([this] { Text3.setVisible(true); });
    passOver([this] { Label1.move(100, 100); });
    passOver([this] { Label1.setCaption(std::string("屏幕锁定,别动我^_^,谢谢合作！") + kWebAddress); });
    passOver([this] { Label1.setFontSize(11); });
    passOver([this] { Label5.move(Label1.left(), Label1.top() + Label1.height() + 120); });
    passOver([this] { Label5.setCaption("状态：已锁定"); });
    passOver([this] { Label2.setVisible(false); });
    passOver([this] { Label3.setVisible(false); });
    passOver([this] { Label4.move(Label5.left() + Label5.width() + 400, Label5.top()); });
    passOver([this] { Label4.setVisible(true); });
    passOver([this] { Text3.move(Label4.left() + Label4.width() + 50, Label4.top() - 40); });
    passOver([this] { Command1.move(Text3.left() + Text3.width() + 100, Label4.top() - 40); });
    passOver([this] { Command1.setVisible(true); });
    passOver([this] { Command2.setVisible(false); });
    passOver([this] { Command3.setVisible(false); });
    passOver([this] { Text3.setText(""); });
    passOver([this] { Text3.setFocus(); });

    // The banner: sized to its text in its font, then widened a little and centred low on the
    // screen.
    passOver([this] { Label7.setAutoSize(true); });
    passOver([this] { Label7.setCaption("欢迎使用vozozevaMolva"); });
    passOver([this] { Label7.setFontName("隶书"); });
    passOver([this] { Label7.setFontBold(true); });
    passOver([this] { Label7.setFontItalic(true); });
    passOver([this] { Label7.setFontSize(bannerFontSize(ui::screenWidth())); });
    passOver([this] { Label7.setAutoSize(false); });
    passOver([this] { Label7.setWidth(Label7.width() + 50); });
    passOver([this] { Label7.setAlignment(ui::Align::Center); });
    passOver([this] { Label7.setTop(ui::screenHeight() - Label7.height() - 1000); });
    passOver([this] { Label7.setLeft(ui::screenWidth() / 2.0 - Label7.width() / 2.0); });
    passOver([this] { Label7.setVisible(true); });
    passOver([this] { Timer1.setEnabled(true); });
    passOver([this] { holdActive(); });
}

void tessavrine::Command1_Click() {
    bool right = false;
    try {
        // The check takes a moment a person notices.
        const ui::BusyCursor busy;
        right = verifyPassword(unlockHash_, BoxBytes(Text3).view());
    } catch (const std::exception&) {
    }
    if (right) {
        passOver([this] { wipeBox(Text3); });
        unload();
        return;
    }
    passOver([this] { Label5.setCaption("请输入正确密码"); });
    passOver([this] { Text3.setFocus(); });
}

void tessavrine::coverScreen() {
    const int w = ui::screenWidth();
    const int h = ui::screenHeight();
    if (windowState() != ui::WindowState::Normal) setWindowState(ui::WindowState::Normal);
    if (left() != 0 || top() != 0 || width() != w || height() != h) move(0, 0, w, h);
}

void tessavrine::keepOnTop() {
    // Another program may unmap the window (the window system then reports it unexposed): it
    // comes back at once, so the unlock box is on the screen while the keyboard is held.
    passOver([this] {
        QWindow* handle = window()->windowHandle();
        if (handle && !handle->isExposed()) grab_->keepMapped(handle->winId());
    });
    passOver([this] { setTopmost(true); });
    passOver([this] { coverScreen(); });
    passOver([this] { bringToTop(); });
    // The refresh also makes the lock the active window again: keys typed while another
    // window had the focus would reach a program hidden behind the lock. Only when needed,
    // so the window manager is not asked at every tick.
    passOver([this] {
        if (!window()->isActiveWindow()) window()->activateWindow();
    });
    passOver([this] { holdActive(); });
}

// Under the keyboard grab the X server reports the focus as grabbed away, and Qt takes the lock
// for an inactive window: no caret and no focus mark in the unlock box or on 解锁. The keys come
// to the lock all the same; it is the active window.
void tessavrine::holdActive() {
    if (locked_ && !grabLost_ && !window()->isActiveWindow()) QApplication::setActiveWindow(window());
}

void tessavrine::keepGrab() {
    const bool held = grab_->keep();
    if (grabLost_ == !held) return;  // as it was
    grabLost_ = !held;
    Label5.setCaption(held ? "状态：已锁定" : "状态：未锁定");
}

void tessavrine::Timer1_Timer() {
    passOver([this] { keepOnTop(); });
    passOver([this] { keepGrab(); });
    double now = 0;
    try {
        now = timeOfDay();
    } catch (const std::exception&) {
        return;
    }
    if (!bannerStepDue(now, lastStepTime_)) return;
    bannerStep();
    passOver([this, now] { lastStepTime_ = stepTime(now); });
}

void tessavrine::bannerStep() {
    passOver([this] {
        const BannerColourStep s = nextBannerColour(colourIncrement_, Label7.foreColor(), random_);
        colourIncrement_ = s.increment;
        Label7.setForeColor(static_cast<ui::Rgb>(s.colour));
    });
    int t = 0;
    try {
        t = Label7.top();
    } catch (const std::exception&) {
        return;
    }
    passOver([this, t] { Label7.setTop(t + 300); });
    passOver([this, t] {
        if (t > ui::screenHeight() - Label7.height() - 1000) Label7.setTop(top() + 3000);
    });
}

}  // namespace molva::screen_lock
