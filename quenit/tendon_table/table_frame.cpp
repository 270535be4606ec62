/*
 * Nests a bordered frame, a client filling its inside and a sheet clipped by that client, and
 * passes each resize down from frame to sheet.
 */
#include "quenit/tendon_table/table_frame.h"

#include <QFrame>
#include <QResizeEvent>

#include "platform/ui/twips.h"
#include "quenit/tendon_table/table_sheet.h"

namespace molva::quenit {

namespace {

// The client follows the frame's inside whenever the frame is resized, and the sheet its height.
class BorderedBox : public QFrame {
public:
    BorderedBox(QWidget* parent, int sheetWidth) : QFrame(parent) {
        setFrameShape(QFrame::Box);
        setLineWidth(1);
        client = new QWidget(this);
        client->setObjectName(QStringLiteral("client"));
        sheet = new TableSheet(client);
        sheet->setObjectName(QStringLiteral("sheet"));
        // The height of 0 is provisional: a resize event replaces it with the client's height and
        // keeps this width.
        sheet->resize(sheetWidth, 0);
    }
    QWidget* client = nullptr;
    QWidget* sheet = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QFrame::resizeEvent(e);
        // The client goes first because the sheet takes its height from it.
        client->setGeometry(contentsRect());
        sheet->resize(sheet->width(), client->height());
    }
};

}  // namespace

TableFrame::TableFrame(ui::Parent parent, double sheetWidth)
    : ui::Control(new BorderedBox(parent.widget(), ui::toPixels(sheetWidth)), true) {
    // Both pointers are borrowed: Qt deletes the two widgets with the box.
    auto* box = static_cast<BorderedBox*>(widget());
    client_ = box->client;
    sheet_ = box->sheet;
}

TableFrame::~TableFrame() { destroyWidget(); }

}  // namespace molva::quenit
