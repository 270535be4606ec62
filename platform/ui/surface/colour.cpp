#include "platform/ui/surface/colour.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <stdexcept>

namespace molva::ui::draw {

namespace {

constexpr int kSystemColourCount = 25;

// The usual Windows scheme, used where no palette role corresponds or no application runs.
constexpr std::array<std::uint32_t, kSystemColourCount> kWindowsScheme = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1};

struct Role {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

bool paletteRole(int index, Role& out) {
    switch (index) {
    case 4: out = {QPalette::Active, QPalette::Window}; return true;
    case 5: out = {QPalette::Active, QPalette::Base}; return true;
    case 7: out = {QPalette::Active, QPalette::WindowText}; return true;
    case 8: out = {QPalette::Active, QPalette::Text}; return true;
    case 13: out = {QPalette::Active, QPalette::Highlight}; return true;
    case 14: out = {QPalette::Active, QPalette::HighlightedText}; return true;
    case 15: out = {QPalette::Active, QPalette::Button}; return true;
    case 16: out = {QPalette::Active, QPalette::Dark}; return true;
    case 17: out = {QPalette::Disabled, QPalette::Text}; return true;
    case 18: out = {QPalette::Active, QPalette::ButtonText}; return true;
    case 20: out = {QPalette::Active, QPalette::Light}; return true;
    case 21: out = {QPalette::Active, QPalette::Shadow}; return true;
    case 22: out = {QPalette::Active, QPalette::Midlight}; return true;
    case 23: out = {QPalette::Active, QPalette::ToolTipText}; return true;
    case 24: out = {QPalette::Active, QPalette::ToolTipBase}; return true;
    default: return false;
    }
}

}  // namespace

bool isValidColour(OleColour c) {
    if (c <= 0xFFFFFFu) return true;
    return isSystemColour(c) && (c & 0x00FFFFFFu) < kSystemColourCount;
}

std::uint32_t toRgb(OleColour c) {
    if (c <= 0xFFFFFFu) return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    if (!isValidColour(c)) throw std::invalid_argument("invalid colour value");
    const int index = static_cast<int>(c & 0x00FFFFFFu);
    Role role{};
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && paletteRole(index, role)) {
        return QGuiApplication::palette().color(role.group, role.role).rgb() & 0x00FFFFFFu;
    }
    return kWindowsScheme[static_cast<std::size_t>(index)];
}

}  // namespace molva::ui::draw
