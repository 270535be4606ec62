#pragma once
// A bordered box that holds and clips controls (the frames of the tendon table and of the
// segment length list): controls placed in it count from the inside of its border. The cells lie
// on a sheet that spans the whole table or list, of which the box shows the part that fits; the
// scroll bar lies on the box itself, above the sheet.
#include "platform/ui/control.h"

class QFrame;

namespace molva::quenit {

class TableFrame final : public ui::Control {
public:
    // sheetWidth: twips the sheet spans, enough for every cell at the farthest place it takes.
    TableFrame(ui::Parent parent, double sheetWidth);
    ~TableFrame() override;
    QWidget* containerWidget() const { return client_; }
    // Where the cells go: its origin is the inside corner of the border.
    QWidget* sheet() const { return sheet_; }

private:
    QWidget* client_ = nullptr;
    QWidget* sheet_ = nullptr;
};

}  // namespace molva::quenit
