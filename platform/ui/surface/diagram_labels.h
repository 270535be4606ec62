#pragma once
// The labels a diagram prints on a picture box, placed so that none covers another, a control
// standing on the picture, or the picture's edge (LabelPlacer): each where the diagram puts it
// when that is free, else moved near it, else in a narrower face near it, else anywhere free;
// a label with no free place left is not printed. A label that repeats one already printed (the
// same text where the same figure puts it) is printed at the same place again.
#include <optional>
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

    // A control standing on the picture (a caption label) or an area of the figure (a line):
    // labels keep clear of it.
    void keepClear(const QWidget& control);
    void keepClear(const draw::LabelArea& area) { placer_.keepClear(area); }

    struct Place {
        double x, y;  // where to print the text (its top-left corner, blanks included)
        bool narrow;  // in the narrower face (narrowFace)
    };
    // Where the text goes whose top-left corner the diagram puts at (x, y); nullopt when it has
    // no free place. Values move any way; numbers under an axis move down only; a label that
    // must stay in place may still take the narrower face there.
    std::optional<Place> place(double x, double y, std::string_view text,
                               draw::LabelMoves moves = draw::LabelMoves::AnyWay);

    // Prints the text at its place in the picture's foreground colour, in the narrower face when
    // the place says so; false when it had no place.
    bool print(double x, double y, std::string_view text, draw::LabelMoves moves = draw::LabelMoves::AnyWay);

    // The face a label takes, at its own size, when its own face finds no room near its point:
    // a narrow sans face whose digits take four fifths of the layout face's (installed by
    // scripts/setup.sh; without it the label keeps the picture's face).
    static constexpr const char* kNarrowerFace = "Nimbus Sans Narrow";
    // How far, in label heights, a label looks for room in its own and the narrower face
    // before it looks anywhere in the picture.
    static constexpr int kNear = 3;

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
