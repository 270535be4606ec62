#pragma once
// The labels a diagram prints on a picture box, placed so that none covers another, a control
// standing on the picture, or the picture's edge (LabelPlacer): each where the diagram puts it
// when that is free, else at the nearest free place within the room the diagram gives it, else
// where the diagram puts it. Every label is printed. A label that repeats one already printed
// (the same text where the same figure puts it) is printed at the same place again.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/surface/label_placer.h"

class QWidget;

namespace molva::ui {

class PictureBox;

class DiagramLabels {
public:
    // For the whole drawing area of the picture, in its present font.
    explicit DiagramLabels(PictureBox& picture);

    // A control standing on the picture (a caption label) or an area of the figure: labels
    // keep clear of it.
    void keepClear(const QWidget& control);
    void keepClear(const draw::LabelArea& area) { placer_.keepClear(area); }

    struct Place {
        double x, y;  // where to print the text (its top-left corner, blanks included)
        bool free;    // false: no free place in its room, so where the diagram puts it
    };
    // Where the text goes whose top-left corner the diagram puts at (x, y); `room` bounds the
    // move of that corner. The place is then held.
    Place place(double x, double y, std::string_view text, const draw::LabelRoom& room = {});

    // Prints the text at its place in the picture's foreground colour and font.
    Place print(double x, double y, std::string_view text, const draw::LabelRoom& room = {});

    // The height of a line of text in the picture's font, in picture units.
    double lineHeight() const;

private:
    struct Printed {
        std::string text;
        double x, y;
        Place at;
    };
    draw::LabelArea visible(double x, double y, std::string_view text) const;
    PictureBox& picture_;
    draw::LabelPlacer placer_;
    std::vector<Printed> printed_;
};

}  // namespace molva::ui
