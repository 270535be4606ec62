#pragma once
// One instance per window, as a program holds its secondary windows: the first show creates and
// loads the window, a second show brings the open one forward with its state, and once it has
// unloaded the next show starts afresh from its design. The unloaded instance is destroyed when no
// handler runs any more, so a handler that unloads its own window may go on safely.
#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/form.h"
#include "platform/ui/handler.h"

namespace molva::ui {

template <class F>
class FormSlot {
public:
    using Factory = std::function<std::unique_ptr<F>()>;

    FormSlot() : make_([] { return std::make_unique<F>(); }) {}
    explicit FormSlot(Factory make) : make_(std::move(make)) {}
    ~FormSlot() {
        if (!form_) return;
        form_->setUnloadListener(nullptr);
        form_->hide();
        detail::retireForm(std::move(form_));
    }
    FormSlot(const FormSlot&) = delete;
    FormSlot& operator=(const FormSlot&) = delete;

    // The loaded instance, or nullptr when its load unloaded it again.
    F* load() {
        HandlerScope scope;
        if (!form_) {
            form_ = make_();
            form_->setUnloadListener([this] { retire(); });
        }
        F* f = form_.get();
        try {
            f->load();
        } catch (...) {
            if (form_.get() == f) retire();
            throw;
        }
        return form_.get() == f && f->loaded() ? f : nullptr;
    }
    // Modeless show; nullptr when the window unloaded itself while loading or showing.
    F* show() {
        HandlerScope scope;
        F* f = load();
        if (!f) return nullptr;
        f->show();
        return form_.get() == f && f->loaded() ? f : nullptr;
    }
    void showModal() {
        HandlerScope scope;
        if (F* f = load()) f->showModal();
    }
    void hide() {
        if (form_) form_->hide();
    }
    bool unload() { return form_ ? form_->unload() : true; }

    bool loaded() const { return form_ && form_->loaded(); }
    F* get() const { return form_.get(); }
    F* operator->() const { return form_.get(); }

private:
    void retire() {
        if (!form_) return;
        form_->setUnloadListener(nullptr);
        detail::retireForm(std::move(form_));
    }

    Factory make_;
    std::unique_ptr<F> form_;
};

}  // namespace molva::ui
