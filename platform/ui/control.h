#pragma once
// Controls: real Qt widgets behind thin wrappers whose properties are in twips and behave the way
// the windows rely on (a text set by code runs Change, a list index set by code runs Click, a
// refused value throws PropertyError and keeps the old one). widget() gives the Qt widget for
// anything the wrapper does not cover. Any QWidget can sit on a form or container: give it
// Parent(...).widget() as its Qt parent and place it with the twips functions of twips.h, or
// wrap it in a HostedWidget.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "platform/ui/colors.h"
#include "platform/ui/errors.h"
#include "platform/ui/form.h"

namespace molva::ui {

enum class Align { Left, Right, Center };

// Where a control sits: a form's client area, a frame, a picture box, or any widget.
class Parent {
public:
    Parent(QWidget* w) : w_(w) {}  // NOLINT: implicit on purpose
    Parent(QWidget& w) : w_(&w) {}
    Parent(Form* f) : w_(f->client()) {}
    Parent(Form& f) : w_(f.client()) {}
    template <class C>
        requires requires(C& c) {
            { c.containerWidget() } -> std::convertible_to<QWidget*>;
        }
    Parent(C& c) : w_(c.containerWidget()) {}
    QWidget* widget() const { return w_; }

private:
    QWidget* w_;
};

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* widget() const { return widget_; }

    // Twips, relative to the container's client area; negative places are allowed.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);    // PropertyError when negative
    void setHeight(double height);  // PropertyError when negative
    void move(double left, double top);
    void move(double left, double top, double width, double height);

    // The control's own Visible flag (true on a form not yet shown).
    bool visible() const;
    void setVisible(bool on);
    bool enabled() const;
    void setEnabled(bool on);
    std::string toolTip() const;
    void setToolTip(std::string_view text);

    // Colours as set (a system colour reference reads back as set), else as shown.
    Rgb backColor() const;
    void setBackColor(Rgb color);
    Rgb foreColor() const;
    void setForeColor(Rgb color);

    std::string fontName() const;
    void setFontName(std::string_view family);
    double fontSize() const;  // points
    void setFontSize(double points);
    bool fontBold() const;
    void setFontBold(bool on);
    bool fontItalic() const;
    void setFontItalic(bool on);

    void setFocus();
    bool hasFocus() const;
    void bringToFront();  // ZOrder 0
    void sendToBack();    // ZOrder 1
    void refresh();

    // The design of another control of the same kind (geometry, colours, font, enabled,
    // tool tip), as a control array gives it to an element loaded at run time.
    void copyDesignFrom(const Control& other);

protected:
    // Takes the widget (already parented); a control made while its container is on screen is
    // shown at once, as designed controls are; one made hidden stays hidden until made visible.
    Control(QWidget* widget, bool visible);
    // Each concrete control calls it first thing in its destructor.
    void destroyWidget();
    virtual QPalette::ColorRole backRole() const { return widget_->backgroundRole(); }
    virtual QPalette::ColorRole foreRole() const { return widget_->foregroundRole(); }
    virtual void fontChanged() {}

private:
    QPointer<QWidget> widget_;
    std::optional<Rgb> back_;
    std::optional<Rgb> fore_;
};

// Any QWidget placed with twips geometry (a picture box of the drawing surface, a custom view).
class HostedWidget : public Control {
public:
    // Takes ownership of the widget and puts it into the container.
    HostedWidget(Parent parent, QWidget* widget);
    ~HostedWidget() override;
    QWidget* containerWidget() const { return widget(); }
};

// A control array: element 0 is made with the array (the designed element); elements loaded at
// run time copy its design, start hidden and share the array's event wiring.
template <class T>
class ControlArray {
public:
    using Factory = std::function<std::unique_ptr<T>(Parent)>;

    explicit ControlArray(Parent parent, Factory make = nullptr)
        : parent_(parent), make_(make ? std::move(make) : Factory([](Parent p) { return std::make_unique<T>(p); })) {
        items_.push_back(make_(parent_));
    }

    T& operator[](int index) const {
        if (!exists(index)) throw PropertyError("控件数组元素不存在");
        return *items_[static_cast<std::size_t>(index)];
    }
    bool exists(int index) const {
        return index >= 0 && index < static_cast<int>(items_.size()) && items_[static_cast<std::size_t>(index)];
    }
    int count() const {
        int n = 0;
        for (const auto& p : items_) n += p ? 1 : 0;
        return n;
    }
    int uBound() const {
        for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i)
            if (items_[static_cast<std::size_t>(i)]) return i;
        return -1;
    }

    // Loads element index (PropertyError when it exists already or index < 0).
    T& load(int index) {
        if (index < 0 || exists(index)) throw PropertyError("控件数组元素已经装入");
        auto item = make_(parent_);
        if (const T* design = first()) item->copyDesignFrom(*design);
        item->setVisible(false);
        if (static_cast<std::size_t>(index) >= items_.size()) items_.resize(static_cast<std::size_t>(index) + 1);
        T& ref = *item;
        items_[static_cast<std::size_t>(index)] = std::move(item);
        if (wire_) wire_(ref, index);
        return ref;
    }
    // Unloads a run-time element; the designed element 0 cannot be unloaded.
    void unload(int index) {
        if (index == 0 || !exists(index)) throw PropertyError("不能卸载该控件数组元素");
        items_[static_cast<std::size_t>(index)].reset();
    }

    // Sets every element's hooks: now for the loaded ones, later for each one loaded.
    void setWiring(std::function<void(T&, int)> wire) {
        wire_ = std::move(wire);
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i]) wire_(*items_[i], static_cast<int>(i));
    }

private:
    const T* first() const {
        for (const auto& p : items_)
            if (p) return p.get();
        return nullptr;
    }
    Parent parent_;
    Factory make_;
    std::vector<std::unique_ptr<T>> items_;
    std::function<void(T&, int)> wire_;
};

// UTF-8 <-> QString at the wrapper boundary.
QString toQString(std::string_view s);
std::string fromQString(const QString& s);

}  // namespace molva::ui
