#pragma once
// The feature overview: what the analysis does and the documented limits of a model.
#include <memory>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"

namespace molva::mordavex {

inline constexpr ui::Rgb kOverviewBlue = 0xFF0000;      // &H00FF0000&
inline constexpr ui::Rgb kOverviewDarkRed = 0x0000C0;   // &H000000C0&
inline constexpr ui::Rgb kOverviewPurple = 0xC000C0;    // &H00C000C0&

class gongneng1 final : public ui::Form {
public:
    gongneng1();
    ~gongneng1() override;

    // Every text of the window: the two columns, then the notes heading and the notes.
    const std::vector<std::unique_ptr<ui::Label>>& texts() const { return texts_; }
    ui::Shape Shape1;  // the notes block

protected:
    void onLoad() override;

private:
    ui::Label& add(int x, int y, std::string_view text, ui::Rgb colour);
    std::vector<std::unique_ptr<ui::Label>> texts_;
    std::vector<ui::Label*> columnEntries_;
};

}  // namespace molva::mordavex
