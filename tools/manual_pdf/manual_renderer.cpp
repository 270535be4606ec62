#include "tools/manual_pdf/manual_renderer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <vector>

#include "platform/text/save_file.h"
#include "tools/manual_pdf/page_flow.h"
#include "tools/manual_pdf/pdf_navigation.h"

namespace molva::tools {

namespace {

constexpr const char* kBodyFamily = "WenQuanYi Micro Hei";
constexpr const char* kCodeFamily = "WenQuanYi Micro Hei Mono";
constexpr int kResolution = 300;  // dots per inch of the layout and of the PDF
constexpr double kCssDpi = 96.0;  // the unit of picture sizes in a text document

// Marks of the generated table of contents inside the Markdown, taken out again after parsing.
const QChar kTocTitleMark(0xE000);
const QChar kTocChapterMark(0xE001);
const QChar kTocSectionMark(0xE002);
const QChar kTocTabMark(0xE010);
const QString kTocPagePlaceholder = QStringLiteral("000");

// Device pixels of the PDF (page geometry, painting).
double mm(double millimetres) { return millimetres / 25.4 * kResolution; }
// The units of text formats (margins, padding, tab stops, picture sizes): 96 to the inch,
// scaled to the device by the layout.
double css(double millimetres) { return millimetres / 25.4 * kCssDpi; }

struct Heading {
    int level;
    QString text;
};

QString readChapter(const QString& path, QStringList& errors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

std::vector<Heading> headingsOf(const QString& markdown) {
    QTextDocument doc;
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    std::vector<Heading> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level == 1 || level == 2) out.push_back({level, b.text()});
    }
    return out;
}

// One paragraph per entry; the page numbers are filled in once the layout is known.
QString tableOfContents(const std::vector<Heading>& headings) {
    QString md = QStringLiteral("\n\n") + kTocTitleMark + QStringLiteral("目录\n\n");
    for (const Heading& h : headings) {
        const QChar mark = h.level == 1 ? kTocChapterMark : kTocSectionMark;
        QString text = h.text;
        text.replace(QLatin1Char('*'), QStringLiteral("\\*")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        md += mark + text + kTocTabMark + kTocPagePlaceholder + QStringLiteral("\n\n");
    }
    return md;
}

void mergeCharFormat(QTextDocument& doc, int from, int to, const QTextCharFormat& format) {
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    c.mergeCharFormat(format);
}

void setWholeBlock(QTextBlock block, const QTextBlockFormat& blockFormat, const QTextCharFormat& charFormat) {
    QTextCursor c(block);
    c.setBlockFormat(blockFormat);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.mergeCharFormat(charFormat);
}

// A line of a code block: fenced, or indented (then its text is monospaced throughout; a
// paragraph that merely starts with inline code is not one).
bool isCode(const QTextBlock& block) {
    if (block.blockFormat().hasProperty(QTextFormat::BlockCodeFence) ||
        block.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage))
        return true;
    if (!block.charFormat().fontFixedPitch()) return false;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (!it.fragment().charFormat().fontFixedPitch()) return false;
    return true;
}

// Pictures come from the manual's folder; each must load. A window picture prints at its
// screen size (96 pixels to the inch) where the text area allows, else shrunk to fit, but
// never below the smallest window text: a picture too large for that fails the rendering.
void resolvePictures(QTextDocument& doc, const QString& folder, double textWidthCss, double maxHeightCss,
                     RenderResult& result) {
    struct Picture {
        int position;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat()) pictures.push_back({f.position(), f.charFormat().toImageFormat()});
        }
    for (Picture& p : pictures) {
        const QString name = p.format.name();
        const QString path = QDir(folder).filePath(QUrl(name).path());
        QImage image;
        if (!QFileInfo(path).isFile() || !image.load(path) || image.isNull()) {
            result.errors << QStringLiteral("missing or unreadable picture %1").arg(path);
            continue;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double scale =
            std::min({1.0, textWidthCss / image.width(), maxHeightCss / image.height()});  // css px per pixel
        const double textPt = kWindowTextPixels * scale * 72.0 / kCssDpi;
        if (textPt < kSmallestWindowTextPt - 1e-9) {
            result.errors << QStringLiteral("picture %1 (%2 x %3 pixels) would print its window text at %4 pt, "
                                            "under %5 pt: take the window at a smaller size or a part of it")
                                 .arg(path)
                                 .arg(image.width())
                                 .arg(image.height())
                                 .arg(textPt, 0, 'f', 1)
                                 .arg(kSmallestWindowTextPt);
            continue;
        }
        if (result.smallestPicture.isEmpty() || textPt < result.smallestWindowText) {
            result.smallestWindowText = textPt;
            result.smallestPicture = QFileInfo(path).fileName();
        }
        p.format.setWidth(image.width() * scale);
        p.format.setHeight(image.height() * scale);
        QTextCursor c(&doc);
        c.setPosition(p.position);
        c.setPosition(p.position + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(p.format);
    }
}

void styleTables(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat f = table->format();
            f.setBorder(1.5);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBorderBrush(QColor(0x80, 0x80, 0x80));
            f.setBorderCollapse(true);
            f.setCellPadding(css(1.2));
            f.setCellSpacing(0);
            f.setTopMargin(css(1.5));
            f.setBottomMargin(css(2.5));
            f.setHeaderRowCount(1);  // repeated at the top of every page the table continues on
            table->setFormat(f);
            for (int col = 0; col < table->columns(); ++col) {
                QTextTableCell cell = table->cellAt(0, col);
                QTextCharFormat head = cell.format();
                head.setBackground(QColor(0xE8, 0xE8, 0xE8));
                cell.setFormat(head);
                QTextCursor c = cell.firstCursorPosition();
                c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QTextCharFormat bold;
                bold.setFontWeight(QFont::Bold);
                c.mergeCharFormat(bold);
            }
        }
        styleTables(child);
    }
}

void styleDocument(QTextDocument& doc, double textWidth) {
    QTextCharFormat code;
    code.setFontFamilies({QString::fromLatin1(kCodeFamily)});
    code.setFontPointSize(8.5);
    code.setFontFixedPitch(true);

    // Inline code spans keep their pitch but take the CJK monospaced face.
    struct Range {
        int from, to;
    };
    std::vector<Range> inlineCode;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().fontFixedPitch() && !f.charFormat().isImageFormat())
                inlineCode.push_back({f.position(), f.position() + f.length()});
        }
    QTextCharFormat inlineFormat;
    inlineFormat.setFontFamilies({QString::fromLatin1(kCodeFamily)});
    inlineFormat.setFontPointSize(9.5);
    for (const Range& r : inlineCode) mergeCharFormat(doc, r.from, r.to, inlineFormat);

    bool beforeFirstHeading = true;
    bool firstCoverBlock = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        const int level = bf.headingLevel();
        const QString text = b.text();
        QTextCharFormat cf;
        if (!text.isEmpty() && (text[0] == kTocTitleMark || text[0] == kTocChapterMark || text[0] == kTocSectionMark))
            continue;  // the table of contents is styled on its own
        if (level > 0) beforeFirstHeading = false;
        if (beforeFirstHeading) {
            bf.setAlignment(Qt::AlignHCenter);
            if (firstCoverBlock) {
                bf.setBottomMargin(css(12));
                cf.setFontPointSize(26);
                cf.setFontWeight(QFont::Bold);
                firstCoverBlock = false;
            } else {
                bf.setBottomMargin(css(5));
                cf.setFontPointSize(13);
            }
            setWholeBlock(b, bf, cf);
            continue;
        }
        if (level > 0) bf.setProperty(kKeepWithNext, true);
        if (level == 1) {
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            bf.setTopMargin(css(4));
            bf.setBottomMargin(css(6));
            cf.setFontPointSize(20);
            cf.setFontWeight(QFont::Bold);
            setWholeBlock(b, bf, cf);
        } else if (level == 2) {
            bf.setTopMargin(css(6));
            bf.setBottomMargin(css(2.5));
            cf.setFontPointSize(14.5);
            cf.setFontWeight(QFont::Bold);
            setWholeBlock(b, bf, cf);
        } else if (level >= 3) {
            bf.setTopMargin(css(4));
            bf.setBottomMargin(css(1.5));
            cf.setFontPointSize(11.5);
            cf.setFontWeight(QFont::Bold);
            setWholeBlock(b, bf, cf);
        } else if (isCode(b)) {
            // A code block is a run of blocks: space above its first line and below its last.
            bf.setBackground(QColor(0xF3, 0xF3, 0xF3));
            bf.setLeftMargin(css(2));
            bf.setTopMargin(b.previous().isValid() && isCode(b.previous()) ? 0 : css(1.5));
            bf.setBottomMargin(b.next().isValid() && isCode(b.next()) ? 0 : css(2.5));
            bf.setNonBreakableLines(true);
            bf.setProperty(kCodeLine, true);
            setWholeBlock(b, bf, code);
        } else if (holdsPicture(b) || (b.previous().isValid() && holdsPicture(b.previous()))) {
            // A picture and the caption under it, centred; no extra leading under the picture.
            bf.setAlignment(Qt::AlignHCenter);
            bf.setTopMargin(css(holdsPicture(b) ? 2 : 0));
            bf.setBottomMargin(css(holdsPicture(b) ? 1 : 3));
            if (holdsPicture(b)) bf.setProperty(kKeepWithNext, true);
            QTextCursor c(b);
            c.setBlockFormat(bf);
        } else if (!QTextCursor(b).currentTable()) {
            bf.setLineHeight(135, QTextBlockFormat::ProportionalHeight);
            bf.setBottomMargin(css(1.8));
            // A paragraph ending in a colon introduces what follows (a table, a list, code).
            const QString shown = text.trimmed();
            if (shown.endsWith(QChar(0xFF1A)) || shown.endsWith(QLatin1Char(':'))) bf.setProperty(kKeepWithNext, true);
            QTextCursor c(b);
            c.setBlockFormat(bf);
        }
    }

    // The table of contents: a title, then one line per chapter and section with its page at
    // the right edge of the text.
    QTextCharFormat plain;
    plain.setFontPointSize(11);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        if (text.isEmpty()) continue;
        const QChar mark = text[0];
        if (mark != kTocTitleMark && mark != kTocChapterMark && mark != kTocSectionMark) continue;
        QTextCursor c(b);
        c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        const int tab = text.indexOf(kTocTabMark) - 1;
        if (tab >= 0) {
            QTextCursor t(b);
            t.setPosition(b.position() + tab);
            t.setPosition(b.position() + tab + 1, QTextCursor::KeepAnchor);
            t.insertText(QStringLiteral("\t"));
        }
        QTextBlockFormat bf;
        QTextCharFormat cf = plain;
        if (mark == kTocTitleMark) {
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            bf.setBottomMargin(css(8));
            bf.setTopMargin(css(4));
            cf.setFontPointSize(20);
            cf.setFontWeight(QFont::Bold);
        } else {
            // Just inside the right edge: a stop on the edge itself wraps the number.
            if (mark == kTocChapterMark) {
                bf.setTopMargin(css(2.5));
                cf.setFontWeight(QFont::Bold);
            } else {
                bf.setLeftMargin(css(7));
                bf.setTopMargin(css(0.6));
            }
            const double stop = textWidth / (kResolution / kCssDpi) - bf.leftMargin() - css(1);
            bf.setTabPositions({QTextOption::Tab(stop, QTextOption::RightTab)});
        }
        setWholeBlock(b, bf, cf);
    }

    styleTables(doc.rootFrame());

    // The cover's title stands a third down the page. A frame's first block loses its top
    // margin, so an empty block above the title carries the space.
    QTextCursor top(&doc);
    top.movePosition(QTextCursor::Start);
    top.insertBlock();
    QTextBlockFormat spacer;
    spacer.setBottomMargin(css(70));
    QTextCursor(doc.begin()).setBlockFormat(spacer);
}

// Where every chapter and section heading stands, in document order: its page (0-based) and
// its top on that page, in device pixels.
struct HeadingPlace {
    int level;
    QString title;
    int page;
    double top;
};

std::vector<HeadingPlace> headingPlaces(QTextDocument& doc, double pageHeight) {
    std::vector<HeadingPlace> places;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level != 1 && level != 2) continue;
        const double top = layout->blockBoundingRect(b).top();
        const int page = static_cast<int>(top / pageHeight);
        places.push_back({level, b.text(), page, top - page * pageHeight});
    }
    return places;
}

// Writes each heading's page number into its contents line; returns the contents lines.
std::vector<QTextBlock> fillTocPages(QTextDocument& doc, const std::vector<HeadingPlace>& places) {
    std::vector<QTextBlock> lines;
    for (QTextBlock b = doc.begin(); b.isValid() && lines.size() < places.size(); b = b.next()) {
        if (b.blockFormat().tabPositions().isEmpty()) continue;
        const QString text = b.text();
        const int at = text.lastIndexOf(QLatin1Char('\t'));
        if (at < 0 || text.mid(at + 1) != kTocPagePlaceholder) continue;
        QTextCursor c(b);
        c.setPosition(b.position() + at + 1);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(QString::number(places[lines.size()].page + 1));
        lines.push_back(b);
    }
    return lines;
}

// The outline of the chapters and sections, and a link from each contents line to its heading.
// `toPdf` turns a point of the document (device pixels, from the top of page 1) into a PDF
// place.
template <class ToPdf>
void navigation(QTextDocument& doc, double pageHeight, const std::vector<HeadingPlace>& places,
                const std::vector<QTextBlock>& contents, ToPdf toPdf, std::vector<OutlineEntry>& outline,
                std::vector<PdfLink>& links) {
    for (const HeadingPlace& h : places) outline.push_back({h.title, h.level, toPdf(0, h.page * pageHeight + h.top)});
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const QRectF r = layout->blockBoundingRect(contents[i]);
        const PdfPlace topLeft = toPdf(r.left(), r.top());
        const PdfPlace bottomRight = toPdf(r.right(), r.bottom() - 1);
        links.push_back({topLeft.page, QRectF(QPointF(topLeft.x, bottomRight.y), QPointF(bottomRight.x, topLeft.y)),
                         static_cast<int>(i)});
    }
}

// Columns a character takes in the code face: two for the wide East Asian characters.
int columns(QChar c) {
    const char16_t u = c.unicode();
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
                      (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                      (u >= 0xFFE0 && u <= 0xFFE6) || c.isSurrogate();
    return wide ? 2 : 1;
}

int columns(const QString& text) {
    int n = 0;
    for (QChar c : text) n += columns(c);
    return n;
}

// What Markdown would read as markup shows as itself.
QString escapedForProse(const QString& value) {
    QString out;
    for (QChar c : value) {
        if (QStringLiteral("\\`*_[]<>|#").contains(c)) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace

ManualNumbers readNumbersFile(const QString& path, QStringList& errors) {
    ManualNumbers numbers;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << QStringLiteral("cannot read the numbers file %1").arg(path);
        return numbers;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0) {
            errors << QStringLiteral("%1:%2: no \"key<TAB>value\" line").arg(path).arg(i + 1);
            continue;
        }
        numbers[line.left(tab).toStdString()] = line.mid(tab + 1).toStdString();
    }
    return numbers;
}

QString fillNumbers(const QString& markdown, const ManualNumbers& numbers, const QString& chapter,
                    QStringList& errors) {
    QStringList lines = markdown.split(QLatin1Char('\n'));
    bool code = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString& line = lines[n];
        if (line.trimmed().startsWith(QStringLiteral("```"))) {
            code = !code;
            continue;
        }
        for (qsizetype at = line.indexOf(QStringLiteral("{{")); at >= 0; at = line.indexOf(QStringLiteral("{{"), at)) {
            const qsizetype close = line.indexOf(QStringLiteral("}}"), at + 2);
            if (close < 0) break;
            const QString key = line.mid(at + 2, close - at - 2).trimmed();
            const auto value = numbers.find(key.toStdString());
            if (value == numbers.end()) {
                errors << QStringLiteral("%1:%2: no value for {{%3}}").arg(chapter).arg(n + 1).arg(key);
                at = close + 2;
                continue;
            }
            QString text = QString::fromStdString(value->second);
            qsizetype end = close + 2;
            if (code) {
                // An item set off by a run of blanks (a column, a comment) keeps its column
                // while the value leaves it at least one blank; a single blank stays one.
                qsizetype blanks = 0;
                while (end + blanks < line.size() && line[end + blanks] == QLatin1Char(' ')) ++blanks;
                if (blanks > 1 && end + blanks < line.size()) {
                    const int column = columns(line.left(end + blanks));
                    const int reached = columns(line.left(at)) + columns(text);
                    text += QString(std::max(1, column - reached), QLatin1Char(' '));
                    end += blanks;
                }
            } else {
                text = escapedForProse(text);
            }
            line.replace(at, end - at, text);
            at += text.size();
        }
    }
    return lines.join(QLatin1Char('\n'));
}

ManualSource manualSourceIn(const QString& folder, const QStringList& numbersFiles) {
    ManualSource source;
    source.folder = folder;
    source.numbersFiles = numbersFiles;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        source.chapters << dir.filePath(name);
    return source;
}

RenderResult renderManual(const ManualSource& source, const QString& pdfPath) {
    RenderResult result;
    if (source.chapters.isEmpty()) {
        result.errors << QStringLiteral("no chapters in %1").arg(source.folder);
        return result;
    }
    for (const char* family : {kBodyFamily, kCodeFamily})
        if (!QFontDatabase::families().contains(QString::fromLatin1(family)))
            result.errors << QStringLiteral("font \"%1\" is not installed (scripts/setup.sh installs it)").arg(family);

    ManualNumbers numbers;
    for (const QString& file : source.numbersFiles) numbers.merge(readNumbersFile(file, result.errors));
    auto chapter = [&](const QString& path) {
        return fillNumbers(readChapter(path, result.errors), numbers, QFileInfo(path).fileName(), result.errors);
    };
    // The first chapter file is the cover; the contents follow it.
    const QString cover = chapter(source.chapters.front());
    QString body;
    for (qsizetype i = 1; i < source.chapters.size(); ++i) body += chapter(source.chapters[i]) + QStringLiteral("\n\n");
    if (!result.errors.isEmpty()) return result;

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    std::vector<OutlineEntry> outline;
    std::vector<PdfLink> links;
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(kResolution);
        writer.setTitle(QStringLiteral("Molva 软件使用说明"));
        writer.setCreator(QStringLiteral("Molva manual_pdf"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 16, 20, 14), QPageLayout::Millimeter));
        const QRect paint = writer.pageLayout().paintRectPixels(kResolution);
        const double footer = mm(10);
        const QSizeF page(paint.width(), paint.height() - footer);

        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&writer);
        QFont font(QString::fromLatin1(kBodyFamily));
        font.setPointSizeF(10.5);
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setPageSize(page);
        doc.setMarkdown(cover + tableOfContents(headingsOf(body)) + body, QTextDocument::MarkdownDialectGitHub);

        const double css = kResolution / kCssDpi;
        resolvePictures(doc, source.folder, page.width() / css, page.height() * 0.62 / css, result);
        if (!result.errors.isEmpty()) return result;  // nothing painted, nothing written
        styleDocument(doc, page.width());
        result.errors << fitCodeLines(doc, css, kSmallestCodePt);
        if (!result.errors.isEmpty()) return result;
        flowPages(doc, page.height());
        splitBlocksAtPageBreaks(doc, page.height());
        const std::vector<HeadingPlace> places = headingPlaces(doc, page.height());
        const std::vector<QTextBlock> contents = fillTocPages(doc, places);
        const QRectF paper = writer.pageLayout().fullRectPoints();
        const QRectF text = writer.pageLayout().paintRectPoints();
        const double points = 72.0 / kResolution;
        navigation(
            doc, page.height(), places, contents,
            [&](double x, double y) {
                const int p = static_cast<int>(y / page.height());
                return PdfPlace{p, text.left() + x * points, paper.height() - text.top() - (y - p * page.height()) * points};
            },
            outline, links);

        QPainter painter;
        if (!painter.begin(&writer)) {
            result.errors << QStringLiteral("cannot start the PDF of %1").arg(pdfPath);
            return result;
        }
        // Window pictures keep every pixel of their text (Qt would store them as JPEG).
        painter.setRenderHint(QPainter::LosslessImageRendering);
        const int pages = doc.pageCount();
        QFont footerFont(QString::fromLatin1(kBodyFamily));
        footerFont.setPointSizeF(9);
        for (int p = 0; p < pages; ++p) {
            if (p > 0 && !writer.newPage()) {
                result.errors << QStringLiteral("cannot add page %1 to %2").arg(p + 1).arg(pdfPath);
                painter.end();
                return result;
            }
            painter.save();
            painter.translate(0, -p * page.height());
            QAbstractTextDocumentLayout::PaintContext context;
            // The page's last row of pixels belongs to the next page: what starts exactly at a
            // page's top would otherwise leave its first row under the page before.
            context.clip = QRectF(0, p * page.height(), page.width(), page.height() - 1);
            painter.setClipRect(context.clip);
            doc.documentLayout()->draw(&painter, context);
            painter.restore();
            if (p == 0) continue;  // the cover has no page number
            painter.setFont(footerFont);
            painter.setPen(QColor(0x40, 0x40, 0x40));
            painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("第 %1 页  共 %2 页").arg(p + 1).arg(pages));
        }
        if (!painter.end()) {
            result.errors << QStringLiteral("cannot finish the PDF of %1").arg(pdfPath);
            return result;
        }
        result.pages = pages;
    }
    if (pdf.data().isEmpty()) {
        result.errors << QStringLiteral("nothing rendered for %1").arg(pdfPath);
        return result;
    }
    const NavigationResult navigable = withNavigation(pdf.data(), outline, links);
    if (navigable.pdf.isEmpty()) {
        result.errors << QStringLiteral("cannot add the outline to %1: %2").arg(pdfPath, navigable.error);
        return result;
    }
    try {
        text::saveFile(QFile::encodeName(pdfPath).toStdString(),
                       std::string_view(navigable.pdf.constData(), static_cast<std::size_t>(navigable.pdf.size())));
    } catch (const text::SaveError& e) {
        result.errors << QStringLiteral("cannot save %1: %2").arg(pdfPath, QString::fromStdString(e.reason));
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace molva::tools
