#pragma once
// The screen lock's only window. It first takes the unlock password twice; on "锁定" it takes
// the keyboard and the pointer on the display and turns into a black window over the whole
// screen, kept above every other window by its timer, with the unlock box and a welcome banner
// that walks down the screen changing colour. The right password and "解锁" end the program.
// It never says it is locked without holding the keyboard and the pointer. The password is kept
// only as a salted hash; the typed text is wiped once hashed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"
#include "screen_tools/lock/lock_banner.h"
#include "screen_tools/lock/screen_grab.h"

namespace molva::screen_lock {

// The web address that follows the lock message.
inline constexpr const char* kWebAddress = "vozozeva.test";

// What "锁定" answers when it cannot lock.
inline constexpr const char* kGrabRefusedMessage =
    "无法锁定屏幕：其他程序正占用键盘或鼠标（例如打开着的菜单），请关闭后再试。";
inline constexpr const char* kNoGrabMessage =
    "无法锁定屏幕：本程序只能锁定 X11 桌面会话，当前桌面（例如 Wayland 会话）不允许独占键盘和鼠标。";
inline constexpr const char* kNoMemoryMessage = "无法锁定屏幕：内存不足。";
// "锁定" with the boxes unchanged when the stored default password cannot be read. The command
// it gives names the program by its full path, since the program folder is not on PATH.
std::string noDefaultPasswordMessage(const std::filesystem::path& program);

class tessavrine : public ui::Form {
public:
    // The default unlock password is the program's setting, as its hash (lock_settings.h); an
    // empty hash means the stored default cannot be read (`problem` says why), and the boxes'
    // default then locks nothing. `factoryDefault`: no setting exists and the default is the
    // shipped "7095", which the boxes' tool tips then name.
    tessavrine(std::string defaultPasswordHash, std::unique_ptr<ScreenGrab> grab, std::string problem = {},
               bool factoryDefault = false);
    ~tessavrine() override;

    bool locked() const { return locked_; }

    // Events.
    void Command1_Click();  // "解锁"
    void Command2_Click();  // "锁定"
    void Command3_Click();  // "取消"
    void Timer1_Timer();

    ui::Label Label1, Label2, Label3, Label4, Label5, Label7;
    ui::TextBox Text1, Text2, Text3;
    ui::CommandButton Command1, Command2, Command3;
    ui::Shape Shape1;
    ui::Timer Timer1;

    // The time of day in seconds, with its fraction (the clock; tests set their own).
    std::function<double()> timeOfDay;

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void onUnload(bool& cancel) override;
    // Puts the window over the whole screen and above every other window (each timer tick); a
    // step that fails is passed over.
    virtual void keepOnTop();

private:
    // The window at (0, 0), as large as the screen, whatever the window manager did with it.
    void coverScreen();
    void lock();
    // Each tick: holds the keyboard and the pointer again, and the status line says whether
    // the screen is locked.
    void keepGrab();
    void holdActive();
    void bannerStep();

    std::string defaultPasswordHash_;
    std::string defaultProblem_;
    std::string unlockHash_;
    std::unique_ptr<ScreenGrab> grab_;
    bool grabLost_ = false;
    bool locked_ = false;
    double lastStepTime_ = 0;
    std::int64_t colourIncrement_ = 0;
    BannerRandom random_;
};

}  // namespace molva::screen_lock
