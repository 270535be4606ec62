#pragma once
// The diagram pictures of a distribution window, each with its caption label standing on it:
// where they stand and how they look, and the stage history diagrams of one item drawn into all
// of them alike, their texts kept apart (stage_history_diagram.h).
#include <span>
#include <vector>

#include "mordavex/distribution_diagrams/stage_history_diagram.h"
#include "platform/ui/colors.h"
#include "platform/ui/control.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/surface/picture_box.h"

namespace molva::mordavex::distribution {

class DiagramPanels {
public:
    explicit DiagramPanels(const DiagramShape& shape) : shape_(shape) {}

    // A white picture at the place, numbered as its window names it (Picture1, ...), and its
    // caption, transparent and sized to its text, at (captionLeft, 0) in it.
    void add(int number, ui::HostedWidget& picture, double left, double top, double width, double height,
             ui::Label& caption, double captionLeft, ui::Rgb captionColour);

    // The picture its window numbers so; std::out_of_range for another number.
    ui::PictureBox& picture(int number) const;

    // Clears every picture, in the order they were added.
    void clear();

    // Draws histories[k] (stage rows 0..n, n >= 1) into the k-th picture added.
    void draw(const std::vector<std::vector<double>>& histories);

private:
    struct Panel {
        int number;
        ui::HostedWidget* picture;
        ui::Label* caption;
    };
    static ui::PictureBox& surface(const Panel& p);
    DiagramShape shape_;
    std::vector<Panel> panels_;
};

}  // namespace molva::mordavex::distribution
