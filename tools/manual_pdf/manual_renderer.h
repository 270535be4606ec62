#pragma once
// Renders the manual's Markdown chapters into one A4 PDF: the text before the first chapter
// heading is the cover, a table of contents (chapters and sections with their pages) follows,
// every chapter starts on a new page, pictures are scaled to the text width, the CJK font is
// embedded and every page carries its number.
#include <QString>
#include <QStringList>

namespace molva::tools {

struct ManualSource {
    QString folder;          // pictures are resolved against it
    QStringList chapters;    // Markdown files, in order
};

struct RenderResult {
    bool ok = false;
    QStringList errors;      // every missing picture, unreadable chapter or write failure
    int pages = 0;
};

// The chapters of a manual folder: its *.md files in name order.
ManualSource manualSourceIn(const QString& folder);

// Writes the PDF to a scratch file beside `pdfPath` and renames it into place only when all
// went well, so a failed rendering never leaves a cut or stale-looking document.
RenderResult renderManual(const ManualSource& source, const QString& pdfPath);

}  // namespace molva::tools
