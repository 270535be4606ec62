#include "tools/manual_pdf/page_flow.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <vector>

namespace molva::tools {

namespace {

// Where the lines of a block stand in the document, in device pixels from the top of page 1.
struct Lines {
    std::vector<double> tops;
    std::vector<double> bottoms;
    std::vector<int> starts;  // text offset of each line in the block
};

Lines linesOf(const QTextBlock& b) {
    Lines out;
    QAbstractTextDocumentLayout* layout = b.document()->documentLayout();
    const QRectF rect = layout->blockBoundingRect(b);  // lays the block out first
    const QTextLayout* lines = b.layout();
    if (!lines) return out;
    const double top = rect.top() - lines->boundingRect().top();
    for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        out.tops.push_back(top + line.y());
        out.bottoms.push_back(top + line.y() + line.height());
        out.starts.push_back(line.textStart());
    }
    return out;
}

class Pages {
public:
    explicit Pages(double height) : height_(height) {}
    // The page a line starting at y stands on, and the page a line ending at y ends on (a line
    // that ends exactly at a page's foot belongs to that page).
    int ofTop(double y) const { return static_cast<int>(std::floor((y + 1) / height_)); }
    int ofBottom(double y) const { return static_cast<int>(std::floor((y - 1) / height_)); }
    double end(int page) const { return (page + 1) * height_; }
    double height() const { return height_; }

private:
    double height_;
};

bool keepsWithNext(const QTextBlock& b) { return b.blockFormat().boolProperty(kKeepWithNext); }
bool isCodeLine(const QTextBlock& b) { return b.blockFormat().boolProperty(kCodeLine); }
QTextTable* tableOf(const QTextBlock& b) { return QTextCursor(b).currentTable(); }
bool isFirstOfTable(const QTextBlock& b, const QTextTable* t) {
    return t && t->cellAt(0, 0).firstCursorPosition().block() == b;
}

// A block starts its page when nothing before it stands on that page.
bool startsPage(const QTextBlock& b, const Pages& pages) {
    const Lines own = linesOf(b);
    if (own.tops.empty()) return false;
    const QTextBlock before = b.previous();
    if (!before.isValid()) return true;
    const Lines prior = linesOf(before);
    return prior.bottoms.empty() || pages.ofBottom(prior.bottoms.back()) < pages.ofTop(own.tops.front());
}

// The first block of what has to move together with `b`: the blocks before it that keep with
// their next one (a heading, then a paragraph ending in a colon), back to the first of them.
QTextBlock chainStart(QTextBlock b) {
    for (QTextBlock before = b.previous(); before.isValid() && keepsWithNext(before) && !tableOf(before);
         before = b.previous())
        b = before;
    return b;
}

// Starts the next page with `b` (with its whole table when it opens one). False when `b` starts
// its page already: moving it would only leave a page empty.
bool breakBefore(const QTextBlock& b, const Pages& pages) {
    if (startsPage(b, pages)) return false;
    if (QTextTable* table = tableOf(b); isFirstOfTable(b, table)) {
        QTextTableFormat f = table->format();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(f);
        return true;
    }
    QTextBlockFormat f = b.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(b).setBlockFormat(f);
    return true;
}

// Splits `b` at text offset `at`; the second block continues the first (no space between them,
// no second list marker, the same indent) and starts a new page when `newPage` says so.
QTextBlock continueOnNewBlock(QTextBlock b, int at, bool newPage) {
    QTextBlockFormat before = b.blockFormat();
    QTextList* list = b.textList();
    QTextCursor c(b);
    c.setPosition(b.position() + at);
    c.insertBlock();
    QTextBlock after = c.block();
    QTextBlockFormat continued = after.blockFormat();
    continued.setTopMargin(0);
    continued.setPageBreakPolicy(newPage ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    if (list) {
        list->remove(after);
        continued.setIndent(list->format().indent());
        continued.setObjectIndex(-1);
    }
    QTextCursor(after).setBlockFormat(continued);
    before.setBottomMargin(0);
    before.clearProperty(kKeepWithNext);  // the last part keeps with what follows
    QTextCursor(b).setBlockFormat(before);
    return after;
}

// The first and last page of the lines of the cells of one table row, and the top of its first
// line.
struct RowSpan {
    int firstPage = 0, lastPage = 0;
    double top = 0, bottom = 0;
};

RowSpan rowSpan(const QTextTable* table, int row, const Pages& pages) {
    RowSpan s;
    bool any = false;
    for (int col = 0; col < table->columns(); ++col) {
        const QTextTableCell cell = table->cellAt(row, col);
        if (cell.row() != row || cell.column() != col) continue;
        const int last = cell.lastCursorPosition().block().blockNumber();
        for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid() && b.blockNumber() <= last; b = b.next()) {
            const Lines l = linesOf(b);
            if (l.tops.empty()) continue;
            s.top = any ? std::min(s.top, l.tops.front()) : l.tops.front();
            s.bottom = any ? std::max(s.bottom, l.bottoms.back()) : l.bottoms.back();
            any = true;
        }
    }
    s.firstPage = pages.ofTop(s.top);
    s.lastPage = pages.ofBottom(s.bottom);
    return s;
}

// Ends `table` before `row` and goes on with the rows from `row` in a table of their own, under
// a copy of the header rows, so that the row starts the next page whole. (Qt cuts a row that
// does not fit between its lines, and a row cannot be moved on its own: any space added to the
// row above shortens the page that row's own lines may use.)
QTextTable* splitTable(QTextTable* table, int row) {
    QTextDocument* doc = table->document();
    const int rows = table->rows(), columns = table->columns();
    const int header = std::clamp(table->format().headerRowCount(), 0, row);
    QTextTableFormat format = table->format();
    format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);

    QTextCursor after(doc);
    after.setPosition(table->lastPosition() + 1);
    QTextTable* rest = after.insertTable(rows - row + header, columns, format);
    auto copyRow = [&](int from, int to) {
        for (int col = 0; col < columns; ++col) {
            const QTextTableCell source = table->cellAt(from, col);
            QTextTableCell target = rest->cellAt(to, col);
            target.setFormat(source.format());
            QTextCursor content = source.firstCursorPosition();
            content.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            target.firstCursorPosition().insertFragment(content.selection());
        }
    };
    for (int r = 0; r < header; ++r) copyRow(r, r);
    for (int r = row; r < rows; ++r) copyRow(r, header + r - row);
    table->removeRows(row, rows - row);
    QTextTableFormat ended = table->format();
    ended.setBottomMargin(0);
    table->setFormat(ended);
    // What stands between the two tables takes no room.
    for (QTextBlock b = doc->findBlock(table->lastPosition() + 1); b.isValid() && !QTextCursor(b).currentTable();
         b = b.next()) {
        if (b.position() >= rest->firstPosition()) break;
        QTextBlockFormat f = b.blockFormat();
        f.setTopMargin(0);
        f.setBottomMargin(0);
        f.setLineHeight(0, QTextBlockFormat::FixedHeight);
        QTextCursor(b).setBlockFormat(f);
    }
    return rest;
}

class Flow {
public:
    Flow(QTextDocument& doc, double pageHeight) : doc_(doc), pages_(pageHeight) {}

    // Mends the first break out of place, in reading order; false when there is none left.
    bool mendFirst() {
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            if (hopeless(b)) continue;
            QTextTable* table = tableOf(b);
            if (table) {
                if (isFirstOfTable(b, table) && mendTable(b, table)) return true;
                continue;
            }
            const Lines l = linesOf(b);
            if (l.tops.empty()) continue;
            const int first = pages_.ofTop(l.tops.front());
            const int last = pages_.ofBottom(l.bottoms.back());
            if (holdsPicture(b) && first != last && move(b)) return true;
            if (keepsWithNext(b) && apartFromNext(b, last) && move(chainStart(b))) return true;
            if (isCodeLine(b) ? mendCode(b) : mendParagraph(b, l)) return true;
        }
        return false;
    }

private:
    bool hopeless(const QTextBlock& b) const {
        return std::find(hopeless_.begin(), hopeless_.end(), b) != hopeless_.end();
    }
    // Moves `b` to the next page, or remembers that it starts its page already.
    bool move(const QTextBlock& b) {
        if (breakBefore(b, pages_)) return true;
        hopeless_.push_back(b);
        return false;
    }

    bool apartFromNext(const QTextBlock& b, int lastPage) const {
        const QTextBlock next = b.next();
        if (!next.isValid()) return false;
        const Lines l = linesOf(next);
        return !l.tops.empty() && pages_.ofTop(l.tops.front()) > lastPage;
    }

    // A row cut by a page end starts the rest of the table, which then moves to the next page as
    // a whole. The header and the first row go together, with what introduces the table.
    bool mendTable(const QTextBlock& first, QTextTable* table) {
        for (int row = 0; row < table->rows(); ++row) {
            const RowSpan s = rowSpan(table, row, pages_);
            if (s.firstPage == s.lastPage) continue;
            if (s.bottom - s.top > pages_.height() / 2) continue;  // taller than a row can move
            if (row <= std::max(1, table->format().headerRowCount())) return move(chainStart(first));
            splitTable(table, row);
            return true;
        }
        return false;
    }

    // A paragraph leaves no single line behind at a page's foot (it moves as a whole) and sends
    // no single line on to the next page's top (the line before goes with it).
    bool mendParagraph(const QTextBlock& b, const Lines& l) {
        const int n = static_cast<int>(l.tops.size());
        if (n < 2 || holdsPicture(b) || b.blockFormat().headingLevel() > 0) return false;
        const int page = pages_.ofTop(l.tops.front());
        int next = 1;
        while (next < n && pages_.ofTop(l.tops[static_cast<std::size_t>(next)]) == page) ++next;
        if (next == n) return false;
        if (next == 1 || (n - next == 1 && next - 1 < 2)) return move(chainStart(b));
        if (n - next == 1) {
            continueOnNewBlock(b, l.starts[static_cast<std::size_t>(next - 1)], true);
            return true;
        }
        return false;
    }

    // The same for a code block, whose lines are blocks of their own.
    bool mendCode(const QTextBlock& b) {
        const QTextBlock before = b.previous(), after = b.next();
        const bool opens = !before.isValid() || !isCodeLine(before);
        const bool closes = !after.isValid() || !isCodeLine(after);
        auto page = [&](const QTextBlock& x) {
            const Lines l = linesOf(x);
            return l.tops.empty() ? -1 : pages_.ofTop(l.tops.front());
        };
        if (opens && !closes && page(after) > page(b)) return move(chainStart(b));
        if (closes && !opens && page(before) < page(b)) {
            const QTextBlock earlier = before.previous();
            if (earlier.isValid() && isCodeLine(earlier)) return move(before);
            return move(chainStart(before));
        }
        return false;
    }

    QTextDocument& doc_;
    Pages pages_;
    std::vector<QTextBlock> hopeless_;
};

}  // namespace

bool holdsPicture(const QTextBlock& b) {
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) return true;
    return false;
}

QStringList fitCodeLines(QTextDocument& doc, double devicePerCss, double smallestPoints) {
    QStringList errors;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid();) {
        if (!isCodeLine(b)) {
            b = b.next();
            continue;
        }
        std::vector<QTextBlock> run;
        for (; b.isValid() && isCodeLine(b); b = b.next()) run.push_back(b);
        for (int round = 0; round < 8; ++round) {
            double fit = 1;  // the factor the widest line needs
            QString widest;
            for (const QTextBlock& line : run) {
                layout->blockBoundingRect(line);
                const QTextLayout* l = line.layout();
                if (!l || l->lineCount() == 0) continue;
                const QTextBlockFormat f = line.blockFormat();
                const double room = doc.pageSize().width() - (f.leftMargin() + f.rightMargin()) * devicePerCss;
                const double natural = l->lineAt(0).naturalTextWidth();
                if (natural > room && room / natural < fit) {
                    fit = room / natural;
                    widest = line.text();
                }
            }
            if (fit >= 1) break;
            const double now = run.front().begin().fragment().charFormat().fontPointSize();
            const double size = std::floor(now * fit * 0.99 * 10) / 10;
            if (size < smallestPoints) {
                errors << QStringLiteral("code line too wide for the page even at %1 pt; shorten it or break it: %2")
                              .arg(smallestPoints)
                              .arg(widest);
                break;
            }
            QTextCharFormat f;
            f.setFontPointSize(size);
            QTextCursor c(&doc);
            c.setPosition(run.front().position());
            c.setPosition(run.back().position() + run.back().length() - 1, QTextCursor::KeepAnchor);
            c.mergeCharFormat(f);
        }
    }
    return errors;
}

void flowPages(QTextDocument& doc, double pageHeight) {
    Flow flow(doc, pageHeight);
    for (int round = 0; round < 2000 && flow.mendFirst(); ++round) {
    }
}

void splitBlocksAtPageBreaks(QTextDocument& doc, double pageHeight) {
    const Pages pages(pageHeight);
    for (int round = 0; round < 20; ++round) {
        bool split = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const Lines l = linesOf(b);
            if (l.tops.size() < 2) continue;
            const int first = pages.ofTop(l.tops.front());
            for (std::size_t i = 1; i < l.tops.size(); ++i)
                if (pages.ofTop(l.tops[i]) != first) {
                    continueOnNewBlock(b, l.starts[i], false);
                    split = true;
                    break;
                }
        }
        if (!split) return;
    }
}

}  // namespace molva::tools
