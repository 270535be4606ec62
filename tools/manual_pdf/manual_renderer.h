#pragma once
// Renders the manual's Markdown chapters into one A4 PDF: the text before the first chapter
// heading is the cover (no page number), a table of contents (chapters and sections with their
// pages) follows, every chapter starts on a new page, the CJK font is embedded and every page
// after the cover carries its number. The results the chapters quote stand in them as {{key}}
// and are filled in from a numbers file (tools/manual_numbers). Window pictures print as large
// as the page allows, and never so small that a window's 12-pixel text falls under 7 pt.
#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace molva::tools {

// Results by name, as tools/manual_numbers writes them.
using ManualNumbers = std::map<std::string, std::string>;

// The smallest size the window text of a picture may print at: a window's 9-point text is
// 12 pixels high, so a picture prints at no less than 7/12 pt per pixel.
inline constexpr double kSmallestWindowTextPt = 7.0;
inline constexpr double kWindowTextPixels = 12.0;
// The smallest size a code block shrinks to so that its longest line fits the page.
inline constexpr double kSmallestCodePt = 6.5;

struct ManualSource {
    QString folder;          // pictures are resolved against it
    QStringList chapters;    // Markdown files, in order
    QStringList numbersFiles;  // the values of the {{key}} places; none when the chapters have none
};

struct RenderResult {
    bool ok = false;
    QStringList errors;      // every missing picture or value, unreadable chapter or write failure
    int pages = 0;
    double smallestWindowText = 0;  // pt, over all pictures (0 without pictures)
    QString smallestPicture;        // the picture that prints it
};

// The chapters of a manual folder: its *.md files in name order.
ManualSource manualSourceIn(const QString& folder, const QStringList& numbersFiles = {});

// Renders in memory and replaces `pdfPath` through the save rule only when all went well, so
// a failed rendering leaves the earlier document as it was and no scratch file behind.
RenderResult renderManual(const ManualSource& source, const QString& pdfPath);

// The numbers file: one "key<TAB>value" line per value.
ManualNumbers readNumbersFile(const QString& path, QStringList& errors);

// Every {{key}} of a chapter replaced by its value. In a code block an item set off from the
// value by two blanks or more keeps its column where the value leaves room (the excerpts'
// comments stay aligned); in prose
// the value is escaped so that Markdown shows it as it is. A key without a value is an error
// naming the chapter and line, and stays in the text.
QString fillNumbers(const QString& markdown, const ManualNumbers& numbers, const QString& chapter,
                    QStringList& errors);

}  // namespace molva::tools
