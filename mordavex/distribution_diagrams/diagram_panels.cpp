/*
 * Keeps the picture boxes of a distribution window with their captions, styled when added and
 * reached afterwards by window number or, for drawing, by the order of adding. It stores only
 * pointers, so the widgets must outlive it. Drawing does not erase, so clear comes before a fresh
 * draw.
 */
#include "mordavex/distribution_diagrams/diagram_panels.h"

#include <stdexcept>

namespace molva::mordavex::distribution {

void DiagramPanels::add(int number, ui::HostedWidget& picture, double left, double top, double width, double height,
                        ui::Label& caption, double captionLeft, ui::Rgb captionColour) {
    panels_.push_back({number, &picture, &caption});
    picture.move(left, top, width, height);
    surface(panels_.back()).setBackColor(ui::draw::rgb(255, 255, 255));
    surface(panels_.back()).setTextHalo(true);  // no bar or line runs through a value
    caption.move(captionLeft, 0, 0, 0);
    caption.setTransparent(true);
    caption.setForeColor(captionColour);
    caption.setAutoSize(true);
}

// The cast is unchecked: the hosted widget must be a PictureBox.
ui::PictureBox& DiagramPanels::surface(const Panel& p) { return *static_cast<ui::PictureBox*>(p.picture->widget()); }

ui::PictureBox& DiagramPanels::picture(int number) const {
    for (const Panel& p : panels_)
        if (p.number == number) return surface(p);
    throw std::out_of_range("no such picture");
}

void DiagramPanels::clear() {
    for (const Panel& p : panels_) surface(p).Cls();
}

void DiagramPanels::draw(const std::vector<std::vector<double>>& histories) {
    // The shorter of the two lists ends the loop.
    for (std::size_t k = 0; k < panels_.size() && k < histories.size(); ++k)
        drawStageHistory(surface(panels_[k]), shape_, histories[k], panels_[k].caption->widget());
}

}  // namespace molva::mordavex::distribution
