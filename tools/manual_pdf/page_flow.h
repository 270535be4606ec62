#pragma once
// How the manual's text runs from page to page. Qt lays a document out page by page but keeps
// nothing together: a heading can end a page while its text starts the next, a caption can part
// from its picture, a table row can break mid-cell, a paragraph can leave one line alone on
// either side of a page end. These passes move what must stay together to the next page, with
// the page breaks and paddings Qt's own layout honours, until the layout holds no such break.
#include <QStringList>
#include <QTextFormat>

class QTextBlock;
class QTextDocument;

namespace molva::tools {

// Block properties the styling sets. A block that keeps with the next one (a heading, a picture
// with its caption, a paragraph ending in a colon that introduces a table, list or code) never
// ends a page that the next block does not also stand on. A code line is never wrapped.
inline constexpr int kKeepWithNext = QTextFormat::UserProperty + 1;
inline constexpr int kCodeLine = QTextFormat::UserProperty + 2;

// Whether the block holds a picture: it moves whole, and its caption with it.
bool holdsPicture(const QTextBlock& b);

// Code lines are copied and typed as they stand, so they are never wrapped: a code block with a
// line wider than the text shrinks as a whole until it fits, down to `smallestPoints`. A line
// that would need less is an error naming it (it has to be shortened or broken in the chapter).
QStringList fitCodeLines(QTextDocument& doc, double devicePerCss, double smallestPoints);

// Moves content to the next page until no picture runs over a page end, no block that keeps
// with the next stands apart from it, no table row (nor a table's head with its first row) is
// cut, and no paragraph leaves a single line at a page's foot or top. A table that goes on over
// a page end shows its header rows again at the top of the next page.
void flowPages(QTextDocument& doc, double pageHeight);

// A paragraph (or list item, or table cell text) that runs on over a page's end becomes two
// blocks, one per page. Drawing a page, Qt draws a block's last line above the page as well,
// clipped away but standing in the PDF's text layer, so that search and copy would find that
// line twice. The second block continues the first: no space between them, no second list
// marker, the same indent.
void splitBlocksAtPageBreaks(QTextDocument& doc, double pageHeight);

}  // namespace molva::tools
