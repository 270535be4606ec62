/*
 * Keeps the shape picker and the twelve calculator windows, each in a slot of its own. A choice in
 * the picker calls back into showCalculator, whose slot builds the window on demand, and each
 * window gets a locator that asks pickerPlace for the picker's position. Calculator numbers run
 * from 1 to 12, array positions from 0 to 11.
 */
#include "mordavex/section_calculator/section_calculator.h"

#include <stdexcept>

namespace molva::mordavex::section {

SectionCalculator::SectionCalculator()
    : picker_([this] { return std::make_unique<sectioncal1>([this](int n) { showCalculator(n); }); }) {
    for (int n = 1; n <= 12; ++n) {
        PickerLocator locate = [this] { return pickerPlace(); };
        ui::FormSlot<ui::Form>::Factory make;
        // The factory runs later, when its slot opens the window, so it holds locate and n by
        // value. Through locate it also holds this, so the object must stay at its address.
        if (n == 12)
            make = [locate] { return std::unique_ptr<ui::Form>(std::make_unique<section12>(locate)); };
        else
            make = [locate, n] { return std::unique_ptr<ui::Form>(makeClosedFormWindow(static_cast<Shape>(n), locate)); };
        calculators_[static_cast<std::size_t>(n - 1)] = std::make_unique<ui::FormSlot<ui::Form>>(std::move(make));
    }
}

// Calculators first: they may outlive the picker, never the other way round.
SectionCalculator::~SectionCalculator() {
    for (auto& slot : calculators_) slot.reset();
}

sectioncal1* SectionCalculator::showPicker() { return picker_.show(); }

ui::Form* SectionCalculator::showCalculator(int n) {
    if (n < 1 || n > 12) throw std::out_of_range("no such section calculator");
    return calculators_[static_cast<std::size_t>(n - 1)]->show();
}

ui::Form* SectionCalculator::calculator(int n) const {
    if (n < 1 || n > 12) throw std::out_of_range("no such section calculator");
    const auto& slot = *calculators_[static_cast<std::size_t>(n - 1)];
    return slot.loaded() ? slot.get() : nullptr;
}

std::optional<PickerPlace> SectionCalculator::pickerPlace() const {
    const sectioncal1* p = picker_.get();
    if (!p || !p->loaded()) return std::nullopt;
    return PickerPlace{p->left(), p->top(), p->width(), p->height()};
}

SectionCalculator& sectionCalculator() {
    // Its windows are top-level windows of the program's lifetime; they go when the program ends.
    static SectionCalculator* instance = new SectionCalculator;
    // The object is never deleted, so no window is torn down during static destruction.
    return *instance;
}

void showSectionCalculator() { sectionCalculator().showPicker(); }

}  // namespace molva::mordavex::section
