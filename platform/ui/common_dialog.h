#pragma once
// The common dialog control of a window: open, save and colour choice through the desktop. It
// keeps its file name, filter index and colour between uses, as the windows rely on.
#include <string>

#include "platform/ui/colors.h"

namespace molva::ui {

class CommonDialog {
public:
    std::string dialogTitle;
    std::string filter;        // "BMP Files(*.BMP)|*.bmp|..."
    int filterIndex = 1;
    std::string fileName;      // full path after a choice; kept on Cancel
    std::string initDir;
    Rgb color = 0;

    // false on Cancel (the file name stays as it was).
    bool showOpen();
    // No overwrite question of its own.
    bool showSave();
    bool showColor();
    // The bare name of fileName.
    std::string fileTitle() const;
};

}  // namespace molva::ui
