#include "platform/ui/form.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "platform/ui/desktop.h"
#include "platform/ui/errors.h"
#include "platform/ui/handler.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/twips.h"
#include "platform/ui/x11_window_kind.h"

namespace molva::ui {

namespace {

std::vector<Form*>& allForms() {
    static std::vector<Form*> forms;
    return forms;
}

Form*& activeSlot() {
    static Form* active = nullptr;
    return active;
}

bool offscreenPlatform() {
    static const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    return offscreen;
}

// The offscreen platform of the tests cannot stack windows and says so on every raise.
void raiseWindow(QWidget* w) {
    if (!offscreenPlatform()) w->raise();
}

// Ends the loop once the watched window is on the screen.
class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

// Under a window manager a new window reaches the screen a little after it was shown, and Qt
// holds back its activation (which is what raises it) until then. When window A is shown, then B,
// then A again before either is on the screen, B's held-back activation comes last and B ends up
// in front. Waits (a second at most, handling no input) until the window is on the screen, so
// that the window shown last is the one in front.
void waitUntilOnScreen(QWidget* w) {
    QWindow* handle = w->windowHandle();
    if (offscreenPlatform() || !handle || handle->isExposed() || (w->windowState() & Qt::WindowMinimized)) return;
    QEventLoop loop;
    ExposeWatch watch(loop);
    handle->installEventFilter(&watch);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    handle->removeEventFilter(&watch);
}

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The box that has the focus when a window opens holds its content selected, as a box that Tab
// reaches does, so that what the user types replaces the default rather than lands before it.
void selectFocusedText(const QWidget* window) {
    QWidget* focus = window->focusWidget();
    QLineEdit* edit = qobject_cast<QLineEdit*>(focus);
    if (auto* combo = qobject_cast<QComboBox*>(focus)) edit = combo->lineEdit();
    if (edit && !edit->isReadOnly()) edit->selectAll();
}

}  // namespace

Form* activeForm() { return activeSlot(); }

namespace detail {

class FormWindow : public QWidget {
public:
    explicit FormWindow(Form* form) : form_(form) {}
    void detach() { form_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override {
        // The close box asks the form; the form hides itself when it unloads.
        e->ignore();
        if (form_) {
            Form* f = form_;
            runFromWindowSystem([f] { f->unload(UnloadMode::CloseBox); });
        }
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (!form_) return;
        form_->layoutChildren();
        Form* f = form_;
        runFromWindowSystem([f] { f->reportResize(); });
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (form_ && e->type() == QEvent::WindowStateChange) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(e);
            if ((change->oldState() & Qt::WindowMaximized) && !(windowState() & ~Qt::WindowActive)) {
                // After the window manager's own restore, which knows only the size the window was
                // given to lay out against before it showed maximised.
                QPointer<FormWindow> self(this);
                QTimer::singleShot(0, this, [self] {
                    if (!self || !self->form_) return;
                    Form* f = self->form_;
                    runFromWindowSystem([f] { f->applyRestoredFrame(); });
                });
            }
            Form* f = form_;
            runFromWindowSystem([f] { f->reportResize(); });
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Enter that no control took presses the window's default button.
        if (form_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            for (QPushButton* b : findChildren<QPushButton*>()) {
                if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                    b->click();
                    return;
                }
            }
        }
        QWidget::keyPressEvent(e);
    }
    bool focusNextPrevChild(bool next) override {
        const std::vector<QWidget*> order = tabOrder(this);
        if (order.empty()) return QWidget::focusNextPrevChild(next);
        const auto n = static_cast<std::ptrdiff_t>(order.size());
        const auto at = std::find(order.begin(), order.end(), tabStopOf(order, focusWidget()));
        std::ptrdiff_t k = at == order.end() ? (next ? -1 : n) : at - order.begin();
        k = ((next ? k + 1 : k - 1) % n + n) % n;
        order[static_cast<std::size_t>(k)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    void showEvent(QShowEvent* e) override {
        // A window opens with the focus on the first control of its Tab order, unless its code
        // has put it elsewhere.
        if (!focusWidget()) {
            const std::vector<QWidget*> order = tabOrder(this);
            if (!order.empty()) order.front()->setFocus(Qt::OtherFocusReason);
        }
        if (form_ && form_->border_ != BorderStyle::None && !form_->minButton_ && !form_->maxButton_)
            declareWithoutMinimiseAndMaximise(this);
        QWidget::showEvent(e);
    }
    bool event(QEvent* e) override {
        if (form_ && e->type() == QEvent::WindowActivate && form_->loaded()) {
            Form* f = form_;
            runFromWindowSystem([f] { f->markActive(); });
        }
        return QWidget::event(e);
    }

private:
    Form* form_;
};

}  // namespace detail

Form::Form(std::string name) : name_(std::move(name)) {
    window_ = new detail::FormWindow(this);
    window_->setObjectName(qs(name_));
    client_ = new QWidget(window_);
    client_->setObjectName(QStringLiteral("client"));
    applyFlags();
    resizeClientPixels(320, 240);
    allForms().push_back(this);
}

Form::~Form() {
    auto& forms = allForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (activeSlot() == this) activeSlot() = nullptr;
    modalEndListener_ = nullptr;
    unloadListener_ = nullptr;
    detail::SuppressWindowEvents quiet;
    window_->detach();
    delete window_;
}

QWidget* Form::window() const { return window_; }
QWidget* Form::client() const { return client_; }

QMenuBar* Form::menuBar() {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(window_);
        // F10 opens the first menu, as Alt and an arrow key do.
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window_);
        QObject::connect(f10, &QShortcut::activated, menuBar_, [bar = menuBar_] {
            for (QAction* a : bar->actions()) {
                if (a->menu() && a->isVisible() && a->isEnabled()) {
                    bar->setActiveAction(a);
                    // Its first item chosen, as when Alt and Down open the menu.
                    for (QAction* item : a->menu()->actions()) {
                        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
                            a->menu()->setActiveAction(item);
                            break;
                        }
                    }
                    return;
                }
            }
        });
        syncMenuBar();
    }
    return menuBar_;
}

void Form::syncMenuBar() {
    const int h = menuBar_ && !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;
    if (h == menuHeight_) return;
    // The client area keeps its size; the window grows or shrinks by the menu bar.
    const int client = std::max(0, window_->height() - menuHeight_);
    menuHeight_ = h;
    const int w = window_->width();
    if (border_ == BorderStyle::FixedSingle || border_ == BorderStyle::FixedDialog)
        window_->setFixedSize(w, client + h);
    else
        window_->resize(w, client + h);
    layoutChildren();
}

int Form::menuBarHeight() const { return menuHeight_; }

void Form::layoutChildren() {
    const int mh = menuBarHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, window_->width(), mh);
    client_->setGeometry(0, mh, window_->width(), std::max(0, window_->height() - mh));
}

QMargins Form::frameMargins() const {
    // Nominal frame: the same on every platform, so that outer sizes do not depend on the
    // window manager (the client area is what the windows lay out in).
    switch (border_) {
    case BorderStyle::None: return {};
    case BorderStyle::Sizable: return {4, 27, 4, 4};
    default: return {3, 25, 3, 3};
    }
}

std::string Form::caption() const { return window_->windowTitle().toStdString(); }
void Form::setCaption(std::string_view caption) { window_->setWindowTitle(qs(caption)); }

int Form::left() const { return toTwips(window_->x()); }
int Form::top() const { return toTwips(window_->y()); }
int Form::width() const {
    const QMargins m = frameMargins();
    return toTwips(window_->width() + m.left() + m.right());
}
int Form::height() const {
    const QMargins m = frameMargins();
    return toTwips(window_->height() + m.top() + m.bottom());
}

void Form::requireNormalState() const {
    if (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        throw PropertyError("最小化或最大化的窗体不能移动或改变大小");
}

void Form::resizeClientPixels(int width, int height) {
    const int w = std::max(0, width);
    const int h = std::max(0, height) + menuBarHeight();
    if (border_ == BorderStyle::FixedSingle || border_ == BorderStyle::FixedDialog)
        window_->setFixedSize(w, h);
    else
        window_->resize(w, h);
    layoutChildren();
    reportResize();
}

void Form::setLeft(double left) {
    const int px = toPixels(left);
    requireNormalState();
    window_->move(px, window_->y());
}
void Form::setTop(double top) {
    const int px = toPixels(top);
    requireNormalState();
    window_->move(window_->x(), px);
}
void Form::setWidth(double width) {
    const int px = toPixelSize(width);
    requireNormalState();
    const QMargins m = frameMargins();
    resizeClientPixels(px - m.left() - m.right(), window_->height() - menuBarHeight());
}
void Form::setHeight(double height) {
    const int px = toPixelSize(height);
    requireNormalState();
    const QMargins m = frameMargins();
    resizeClientPixels(window_->width(), px - m.top() - m.bottom() - menuBarHeight());
}
void Form::move(double left, double top) {
    const int x = toPixels(left);
    const int y = toPixels(top);
    requireNormalState();
    window_->move(x, y);
}
void Form::move(double left, double top, double width, double height) {
    const int x = toPixels(left);
    const int y = toPixels(top);
    const int w = toPixelSize(width);
    const int h = toPixelSize(height);
    requireNormalState();
    const QMargins m = frameMargins();
    window_->move(x, y);
    resizeClientPixels(w - m.left() - m.right(), h - m.top() - m.bottom() - menuBarHeight());
}

int Form::scaleWidth() const {
    if (window_->isMinimized()) return 0;
    return toTwips(window_->width());
}
int Form::scaleHeight() const {
    if (window_->isMinimized()) return 0;
    return toTwips(std::max(0, window_->height() - menuBarHeight()));
}
void Form::setClientSize(double width, double height) {
    const int w = toPixelSize(width);
    const int h = toPixelSize(height);
    requireNormalState();
    resizeClientPixels(w, h);
}

void Form::centerOnScreen() {
    move((screenWidth() - width()) / 2.0, (screenHeight() - height()) / 2.0);
}

void Form::centerOver(const Form& other) {
    move(other.left() + (other.width() - width()) / 2.0, other.top() + (other.height() - height()) / 2.0);
}

void Form::applyFlags() {
    Qt::WindowFlags f = Qt::Window;
    if (!showInTaskbar_) f = Qt::Tool;
    if (border_ == BorderStyle::None) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
        if (minButton_) f |= Qt::WindowMinimizeButtonHint;
        if (maxButton_) f |= Qt::WindowMaximizeButtonHint;
    }
    if (topmost_) f |= Qt::WindowStaysOnTopHint;
    const bool wasVisible = window_->isVisible();
    window_->setWindowFlags(f);
    if (wasVisible) window_->show();
}

void Form::setBorderStyle(BorderStyle style) {
    border_ = style;
    const bool sizable = style == BorderStyle::Sizable;
    minButton_ = sizable;
    maxButton_ = sizable;
    const QSize s = window_->size();
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    applyFlags();
    resizeClientPixels(s.width(), s.height() - menuBarHeight());
}
void Form::setMinButton(bool on) {
    minButton_ = on;
    applyFlags();
}
void Form::setMaxButton(bool on) {
    maxButton_ = on;
    applyFlags();
}
void Form::setShowInTaskbar(bool on) {
    showInTaskbar_ = on;
    applyFlags();
}
void Form::setTopmost(bool on) {
    if (topmost_ == on) return;
    topmost_ = on;
    applyFlags();
}
void Form::bringToTop() {
    if (!window_->isVisible()) window_->show();
    raiseWindow(window_);
}

WindowState Form::windowState() const {
    const Qt::WindowStates s = window_->windowState();
    if (s & Qt::WindowMinimized) return WindowState::Minimized;
    if (s & Qt::WindowMaximized) return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::setWindowState(WindowState state) {
    const bool fixed = border_ == BorderStyle::FixedSingle || border_ == BorderStyle::FixedDialog;
    switch (state) {
    case WindowState::Normal:
        window_->setWindowState(Qt::WindowNoState);
        applyRestoredFrame();
        break;
    case WindowState::Minimized:
        window_->setWindowState(Qt::WindowMinimized);
        break;
    case WindowState::Maximized:
        // A fixed border keeps the user from resizing, not the code from maximising.
        if (fixed) {
            window_->setMinimumSize(0, 0);
            window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        if (!window_->isVisible() && !(window_->windowState() & Qt::WindowMaximized) && !restoredFrame_) {
            // The place and size the window was given stay its restored frame (kept when the
            // screen-sized resize below dropped the state and the window is maximised again).
            const QMargins m = frameMargins();
            restoredFrame_ = QRect(window_->x(), window_->y(), window_->width() + m.left() + m.right(),
                                   window_->height() + m.top() + m.bottom());
        }
        window_->setWindowState(Qt::WindowMaximized);
        if (!window_->isVisible()) {
            // A hidden window takes the maximised size when it shows; take it now so that the
            // load can lay out against the size the window will have.
            if (QScreen* s = window_->screen()) window_->resize(s->availableGeometry().size());
        }
        break;
    }
    layoutChildren();
    reportResize();
}

QMargins Form::drawnFrameMargins() const {
    // The borders the window manager draws once the window is on screen, else the nominal ones.
    if (window_->isVisible())
        if (QWindow* handle = window_->windowHandle(); handle && !handle->frameMargins().isNull())
            return handle->frameMargins();
    return frameMargins();
}

void Form::placeFrame(const QRect& frame, const QMargins& m) {
    window_->move(frame.topLeft());
    resizeClientPixels(frame.width() - m.left() - m.right(), frame.height() - m.top() - m.bottom() - menuBarHeight());
}

void Form::applyRestoredFrame() {
    if (!restoredFrame_ || (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) return;
    const QRect frame = *restoredFrame_;
    restoredFrame_.reset();
    const QMargins m = drawnFrameMargins();
    placeFrame(frame, m);
    if (window_->isVisible()) watchRestoredBorders(frame, m, 25);
}

void Form::watchRestoredBorders(const QRect& frame, const QMargins& sizedFor, int checksLeft) {
    // A window manager may draw the borders of the restored window only after it has restored the
    // geometry, and tell them in a property, without an event: the client is sized again once
    // they differ from those it was sized for.
    QTimer::singleShot(20, window_, [this, frame, sizedFor, checksLeft] {
        runFromWindowSystem([&] {
            if (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
            const QMargins m = drawnFrameMargins();
            if (m != sizedFor) placeFrame(frame, m);
            else if (checksLeft > 1) watchRestoredBorders(frame, sizedFor, checksLeft - 1);
        });
    });
}

Rgb Form::backColor() const { return fromQColor(client_->palette().color(QPalette::Window)); }
void Form::setBackColor(Rgb color) {
    QPalette p = client_->palette();
    p.setColor(QPalette::Window, toQColor(color));
    client_->setPalette(p);
    client_->setAutoFillBackground(true);
}
void Form::setOpacity(double opacity) { window_->setWindowOpacity(std::clamp(opacity, 0.0, 1.0)); }

bool Form::visible() const { return window_->isVisible(); }

void Form::load() {
    if (loaded_) return;
    HandlerScope scope;
    loaded_ = true;
    try {
        onLoad();
    } catch (...) {
        // A load that fails leaves no half-loaded window behind.
        if (loaded_) {
            loaded_ = false;
            window_->hide();
        }
        throw;
    }
}

void Form::show() {
    HandlerScope scope;
    load();
    if (!loaded_) return;  // unloaded by its own load
    const bool opening = !window_->isVisible();
    if (opening) {
        window_->show();
        layoutChildren();
        waitUntilOnScreen(window_);
    }
    raiseWindow(window_);
    window_->activateWindow();
    reportResize();
    if (loaded_ && window_->isVisible()) markActive();
    if (opening && loaded_ && window_->isVisible()) selectFocusedText(window_);
}

void Form::showModal() {
    HandlerScope scope;
    load();
    if (!loaded_) return;
    desktop().runModal(*this);
}

void Form::presentModal() {
    if (window_->isVisible()) window_->hide();
    window_->setWindowModality(Qt::ApplicationModal);
    modal_ = true;
    window_->show();
    layoutChildren();
    raiseWindow(window_);
    window_->activateWindow();
    reportResize();
    if (loaded_ && window_->isVisible()) markActive();
    if (loaded_ && window_->isVisible()) selectFocusedText(window_);
}

void Form::setModalEndListener(std::function<void()> listener) { modalEndListener_ = std::move(listener); }
void Form::setUnloadListener(std::function<void()> listener) { unloadListener_ = std::move(listener); }

void Form::endModal() {
    if (!modal_) return;
    modal_ = false;
    if (!window_->isVisible()) window_->setWindowModality(Qt::NonModal);
    if (modalEndListener_) {
        auto listener = std::move(modalEndListener_);
        modalEndListener_ = nullptr;
        listener();
    }
}

void Form::hide() {
    window_->hide();
    if (activeSlot() == this) activeSlot() = nullptr;
    endModal();
}

bool Form::unload(UnloadMode mode) {
    if (!loaded_ || unloading_) return true;
    HandlerScope scope;
    unloading_ = true;
    bool cancel = false;
    try {
        onQueryUnload(cancel, mode);
        if (!cancel) onUnload(cancel);
    } catch (...) {
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    if (cancel) return false;
    loaded_ = false;
    reportedWidth_ = -1;
    reportedHeight_ = -1;
    hide();
    // The program ends when its last window has gone (not when a message box closes while no
    // window shows: QtDesktop turns Qt's own rule off).
    if (std::none_of(allForms().begin(), allForms().end(), [](const Form* f) { return f->visible(); }))
        QCoreApplication::quit();
    if (unloadListener_) {
        auto listener = unloadListener_;
        listener();  // may hand this form over for destruction: nothing may follow
    }
    return true;
}

void Form::reportResize() {
    if (!loaded_ || !window_->isVisible()) return;
    const int w = scaleWidth();
    const int h = scaleHeight();
    if (w == reportedWidth_ && h == reportedHeight_) return;
    reportedWidth_ = w;
    reportedHeight_ = h;
    runHandler([this] { onResize(); });
}

void Form::markActive() {
    Form*& active = activeSlot();
    if (active == this) return;
    Form* previous = active;
    active = this;
    if (previous) runHandler([previous] { previous->onDeactivate(); });
    if (activeSlot() == this) runHandler([this] { onActivate(); });
}

}  // namespace molva::ui
