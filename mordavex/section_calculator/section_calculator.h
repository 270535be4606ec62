#pragma once
// The section property calculator of mordavex: the shape picker sectioncal1 and its twelve
// calculator windows, one instance of each. The calculators belong to no window: closing the
// picker leaves them open, and each ends only by its own "退出" or close box.
//
// The main window's menu item "截面特性计算" calls showSectionCalculator().
#include <array>
#include <memory>

#include "mordavex/section_calculator/section12.h"
#include "mordavex/section_calculator/section_windows.h"
#include "mordavex/section_calculator/sectioncal1.h"
#include "platform/ui/form_slot.h"

namespace molva::mordavex::section {

class SectionCalculator {
public:
    SectionCalculator();
    ~SectionCalculator();
    SectionCalculator(const SectionCalculator&) = delete;
    SectionCalculator& operator=(const SectionCalculator&) = delete;

    // Shows the picker modeless (an open one comes to the front as it is).
    sectioncal1* showPicker();
    // Shows calculator n (1 to 11 closed forms, 12 the composite) modeless: created and loaded
    // when it is not open, else brought to the front with its inputs and result as they are.
    ui::Form* showCalculator(int n);

    sectioncal1* picker() const { return picker_.get(); }
    // The open calculator n, or nullptr.
    ui::Form* calculator(int n) const;

private:
    std::optional<PickerPlace> pickerPlace() const;

    ui::FormSlot<sectioncal1> picker_;
    std::array<std::unique_ptr<ui::FormSlot<ui::Form>>, 12> calculators_;
};

// The program's calculator, made on first use and kept while the program runs.
SectionCalculator& sectionCalculator();
// What the main window's "截面特性计算" does: shows the picker, modeless.
void showSectionCalculator();

}  // namespace molva::mordavex::section
