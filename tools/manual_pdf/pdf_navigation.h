#pragma once
// The outline (bookmarks) and the internal links of the manual's PDF. Qt's PDF writer makes
// neither, so they are added to the finished document as an incremental update: new objects
// and a new cross-reference section appended after the original bytes, which stay as they are.
#include <QByteArray>
#include <QRectF>
#include <QString>

#include <vector>

namespace molva::tools {

// A place in the document: a 0-based page and a point on it, in PDF points from the page's
// lower left corner.
struct PdfPlace {
    int page = 0;
    double x = 0;
    double y = 0;
};

// An outline entry: level 1 entries are the top level, each level 2 entry belongs to the
// level 1 entry before it.
struct OutlineEntry {
    QString title;
    int level = 1;
    PdfPlace place;
};

// A clickable area on a page that leads to an outline entry's place.
struct PdfLink {
    int page = 0;
    QRectF area;      // PDF points, y upwards
    int entry = 0;    // index into the outline entries
};

struct NavigationResult {
    QByteArray pdf;   // empty on failure
    QString error;
};

// `pdf` with the outline shown when the document opens and the links added. Fails (with a
// reason) on a document whose structure it does not find: no cross-reference table, no catalog,
// fewer pages than a place names.
NavigationResult withNavigation(const QByteArray& pdf, const std::vector<OutlineEntry>& outline,
                                const std::vector<PdfLink>& links);

}  // namespace molva::tools
