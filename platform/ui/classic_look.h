#pragma once
// The look the window layouts were drawn for: a 9-point face whose Chinese characters are 12
// pixels and whose Latin characters and digits are 6 pixels wide at 96 dots per inch, and the
// narrow control margins of that platform (captions that may use nearly a button's whole width
// and wrap onto a second line, a slim combo arrow, one-pixel text box frames). Every program and
// every window test starts with it, so that what the tests measure is what a user sees.
#include <memory>

#include <QApplication>
#include <QFont>
#include <QStringList>

class QStyle;

namespace molva::ui {

class BusyCursorWatch;

// Font families tried in turn for the controls; the first is the one the layouts were checked
// with (installed by scripts/setup.sh).
QStringList layoutFontFamilies();
// The controls' font: the layout families at 9 points, rendered as classicRendering says.
QFont layoutFont();
// The font as the classic platform drew it. The layout face holds its glyphs of 11 to 16 pixels
// as pixel drawings; at those sizes (at one device pixel to the pixel, not bold) the font is drawn
// from them, in whole pixels, as the classic face was: smoothed outlines of so small a size turn
// the narrow Latin glyphs grey and run them together ("(m)" read as a smudge). Other sizes, bold,
// other faces and scaled screens keep smoothed outlines.
QFont classicRendering(QFont font);
// True when the first layout family is installed (the layout check refuses to measure otherwise).
bool layoutFontInstalled();
// The leading between the lines of a multi-line label: a sixth of the face's line height (2
// pixels at 9 points), so that the lines of Chinese text stand apart as they did in the classic
// face, whose glyphs left that room in their cells.
int captionLineGap(const QFont& font);
// Room the face needs below its lines for what it draws there (an underscore): a line of text
// given only the face's height reads "bridge_200.doc" as "bridge 200.doc".
inline constexpr int kTextUnderhang = 2;

// A Fusion style with the classic margins; owned by the application once installed.
QStyle* newClassicStyle();

// Style, font and Qt's own Chinese texts (standard dialogs) for the running application.
// Idempotent.
void applyClassicLook(QApplication& app);

// The application object of every program: a QApplication with the classic look applied, and
// the busy cursor over its windows while its thread is held up (busy_cursor.h).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

private:
    std::unique_ptr<BusyCursorWatch> busy_;
};

}  // namespace molva::ui
