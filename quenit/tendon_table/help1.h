#pragma once
// The help window of quenit: the usage notes in a read-only box, with a choice of font size.
// Opened modally from the main window and from the calculation window, always centred on the
// main window.
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/lists.h"
#include "platform/ui/text_box.h"

namespace molva::quenit {

// The seventeen lines of the usage notes, CR LF between them.
std::string usageNotes();

class help1 final : public ui::Form {
public:
    // mainWindow: the window the help is centred on.
    explicit help1(const ui::Form& mainWindow);
    ~help1() override;

    ui::TextBox Text1;
    ui::ComboBox Combo1;

protected:
    void onLoad() override;
    void onResize() override;

private:
    const ui::Form& main_;
};

}  // namespace molva::quenit
