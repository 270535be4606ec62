#pragma once
// A bordered box that holds and clips controls (the frames of the tendon table and of the
// segment length list): controls placed in it count from the inside of its border.
#include "platform/ui/control.h"

class QFrame;

namespace molva::quenit {

class TableFrame final : public ui::Control {
public:
    explicit TableFrame(ui::Parent parent);
    ~TableFrame() override;
    QWidget* containerWidget() const { return client_; }

private:
    QWidget* client_ = nullptr;
};

}  // namespace molva::quenit
