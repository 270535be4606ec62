#pragma once
// A window of the programs: a class derived from Form that owns its controls as members and
// overrides the events it handles. Geometry is in twips; the form's own Left/Top/Width/Height are
// the outer frame on the screen, ScaleWidth/ScaleHeight the client area the controls live in.
//
// Life cycle: load() runs onLoad once; show() loads, shows and activates (Resize, then Activate);
// showModal() does the same through the desktop and returns when the form is hidden or unloaded;
// unload() runs onQueryUnload and onUnload (either may cancel), then hides the form, which keeps
// existing until its owner (a FormSlot, or the code that made it) destroys it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QMargins>
#include <QRect>

#include "platform/ui/colors.h"

class QWidget;
class QMenuBar;

namespace molva::ui {

enum class BorderStyle { None, FixedSingle, Sizable, FixedDialog };
enum class WindowState { Normal, Minimized, Maximized };
// Why a form unloads: the user's close box (or the system menu), or code.
enum class UnloadMode { CloseBox = 0, Code = 1 };

namespace detail {
class FormWindow;
}

class Form {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The window's class name ("modifyfile"); tests find modal windows by it.
    const std::string& name() const { return name_; }
    QWidget* window() const;
    // The client area, parent of the controls (below the menu bar, if any).
    QWidget* client() const;
    QMenuBar* menuBar();
    // Keeps the client area's size when the menu bar's height changes (Menu calls it).
    void syncMenuBar();

    std::string caption() const;
    void setCaption(std::string_view caption);

    // Outer geometry in screen twips. Sizes: PropertyError when negative, and, like every
    // geometry setter, while the form is minimised or maximised.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    void move(double left, double top);
    void move(double left, double top, double width, double height);
    // Client area in twips; 0 by 0 while minimised.
    int scaleWidth() const;
    int scaleHeight() const;
    void setClientSize(double width, double height);
    void centerOnScreen();
    void centerOver(const Form& other);

    BorderStyle borderStyle() const { return border_; }
    // Sizable forms get minimise and maximise buttons, fixed ones none, unless set after.
    void setBorderStyle(BorderStyle style);
    void setMinButton(bool on);
    void setMaxButton(bool on);
    void setShowInTaskbar(bool on);
    void setTopmost(bool on);
    bool topmost() const { return topmost_; }
    // Raises the window above all others (and again above topmost ones when topmost).
    void bringToTop();
    WindowState windowState() const;
    void setWindowState(WindowState state);
    Rgb backColor() const;
    void setBackColor(Rgb color);
    void setOpacity(double opacity);

    bool loaded() const { return loaded_; }
    bool visible() const;
    bool modal() const { return modal_; }

    void load();
    void show();
    void showModal();
    void hide();
    // false when onQueryUnload or onUnload cancelled.
    bool unload(UnloadMode mode = UnloadMode::Code);
    // What the user's close box does.
    bool closeBox() { return unload(UnloadMode::CloseBox); }

    // For desktops: show as the modal window, and be told when the modal state ends.
    void presentModal();
    void setModalEndListener(std::function<void()> listener);
    // For FormSlot: told after the form has unloaded (the last thing unload does).
    void setUnloadListener(std::function<void()> listener);

protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onResize() {}
    virtual void onQueryUnload(bool& /*cancel*/, UnloadMode /*mode*/) {}
    virtual void onUnload(bool& /*cancel*/) {}

private:
    friend class detail::FormWindow;
    void applyFlags();
    void layoutChildren();
    int menuBarHeight() const;
    QMargins frameMargins() const;
    void resizeClientPixels(int width, int height);
    void requireNormalState() const;
    void reportResize();
    void markActive();
    void endModal();
    void applyRestoredFrame();
    void watchRestoredBorders(const QRect& frame, const QMargins& sizedFor, int checksLeft);
    QMargins drawnFrameMargins() const;
    void placeFrame(const QRect& frame, const QMargins& margins);

    std::string name_;
    detail::FormWindow* window_ = nullptr;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    int menuHeight_ = 0;  // pixels of the menu bar the window is sized for
    std::optional<QRect> restoredFrame_;  // outer pixels to take when a maximised window is restored
    BorderStyle border_ = BorderStyle::Sizable;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    bool topmost_ = false;
    bool loaded_ = false;
    bool unloading_ = false;
    bool modal_ = false;
    int reportedWidth_ = -1;
    int reportedHeight_ = -1;
    std::function<void()> modalEndListener_;
    std::function<void()> unloadListener_;
};

// The form active now (the last one activated and not since hidden or unloaded).
Form* activeForm();

}  // namespace molva::ui
