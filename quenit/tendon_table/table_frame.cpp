#include "quenit/tendon_table/table_frame.h"

#include <QFrame>
#include <QResizeEvent>

namespace molva::quenit {

namespace {

// The client follows the frame's inside whenever the frame is resized.
class BorderedBox : public QFrame {
public:
    explicit BorderedBox(QWidget* parent) : QFrame(parent) {
        setFrameShape(QFrame::Box);
        setLineWidth(1);
        client = new QWidget(this);
        client->setObjectName(QStringLiteral("client"));
    }
    QWidget* client = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QFrame::resizeEvent(e);
        client->setGeometry(contentsRect());
    }
};

BorderedBox* makeBox(QWidget* parent) { return new BorderedBox(parent); }

}  // namespace

TableFrame::TableFrame(ui::Parent parent) : ui::Control(makeBox(parent.widget()), true) {
    client_ = static_cast<BorderedBox*>(widget())->client;
}

TableFrame::~TableFrame() { destroyWidget(); }

}  // namespace molva::quenit
