/*
 * Adds an outline and clickable links to a finished PDF by appending to it, leaving the given
 * bytes unchanged. parse reads the cross-reference table and trailer, pageObjects turns the page
 * tree into a list indexed by 0-based page, and withNavigation collects new and replaced objects
 * in an Update, whose finish writes them behind the original. Objects are read from the original
 * bytes, not from what the Update holds, so an object that changes must get all its changes in one
 * put. The helpers report trouble by throwing Failure, which withNavigation turns into an error
 * result.
 */
#include "tools/manual_pdf/pdf_navigation.h"

#include <QRegularExpression>

#include <map>

namespace molva::tools {

namespace {

struct Failure {
    QString reason;
};

// The objects of a classic cross-reference table (the one Qt writes): object number → offset.
struct Document {
    // Held by reference, so the bytes must outlive the Document and the Update built on it.
    const QByteArray& bytes;
    std::map<int, qsizetype> offsets;
    qsizetype xref = 0;
    // One more than the highest object number, hence the first number free for a new object.
    int size = 0;
    int root = 0;
    // Stays 0 when the trailer names no /Info, and finish then writes none.
    int info = 0;
};

// The pattern needs one group, which holds the number; `what` serves the error text. Latin-1 maps
// each byte to one character, so binary data in the text does no harm.
int capture(const QByteArray& text, const QString& pattern, const QString& what) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(QString::fromLatin1(text));
    if (!m.hasMatch()) throw Failure{QStringLiteral("no %1 in the PDF").arg(what)};
    return m.captured(1).toInt();
}

Document parse(const QByteArray& bytes) {
    Document d{bytes, {}, 0, 0, 0, 0};
    // The last startxref is the one in force: a PDF that was updated before holds an earlier one
    // too.
    const qsizetype start = bytes.lastIndexOf("startxref");
    if (start < 0) throw Failure{QStringLiteral("no startxref in the PDF")};
    d.xref = capture(bytes.mid(start), QStringLiteral("^startxref\\s+(\\d+)"), QStringLiteral("cross-reference offset"));
    if (bytes.mid(d.xref, 4) != "xref") throw Failure{QStringLiteral("no cross-reference table in the PDF")};
    const qsizetype trailer = bytes.indexOf("trailer", d.xref);
    if (trailer < 0) throw Failure{QStringLiteral("no trailer in the PDF")};
    const QList<QByteArray> lines = bytes.mid(d.xref + 4, trailer - d.xref - 4).split('\n');
    int number = 0;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) continue;
        const QList<QByteArray> parts = line.split(' ');
        // Two fields open a subsection (first object number, count); three are an entry (offset,
        // generation, n or f). After "0 3" the next line is object 0, the one after it object 1.
        if (parts.size() == 2) {
            number = parts[0].toInt();
        } else if (parts.size() == 3) {
            if (parts[2] == "n") d.offsets[number] = parts[0].toLongLong();
            // Free entries take a number as well, so the count goes on even where no offset is
            // stored.
            ++number;
        }
    }
    const QByteArray tail = bytes.mid(trailer, start - trailer);
    d.size = capture(tail, QStringLiteral("/Size\\s+(\\d+)"), QStringLiteral("/Size in the trailer"));
    d.root = capture(tail, QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"), QStringLiteral("/Root in the trailer"));
    const QRegularExpressionMatch info =
        QRegularExpression(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R")).match(QString::fromLatin1(tail));
    if (info.hasMatch()) d.info = info.captured(1).toInt();
    return d;
}

// The text between "N 0 obj" and "endobj".
QByteArray objectText(const Document& d, int number) {
    const auto at = d.offsets.find(number);
    if (at == d.offsets.end()) throw Failure{QStringLiteral("object %1 is not in the PDF").arg(number)};
    const qsizetype open = d.bytes.indexOf("obj", at->second);
    // The search starts at the "obj" of the object's own header, so the "endobj" found is the
    // first one after it.
    const qsizetype close = d.bytes.indexOf("endobj", open);
    if (open < 0 || close < 0) throw Failure{QStringLiteral("object %1 is cut off").arg(number)};
    return d.bytes.mid(open + 3, close - open - 3).trimmed();
}

std::vector<int> pageObjects(const Document& d) {
    const int pages = capture(objectText(d, d.root), QStringLiteral("/Pages\\s+(\\d+)\\s+0\\s+R"),
                              QStringLiteral("/Pages in the catalog"));
    const QByteArray tree = objectText(d, pages);
    const qsizetype kids = tree.indexOf("/Kids");
    const qsizetype open = tree.indexOf('[', kids);
    const qsizetype close = tree.indexOf(']', open);
    if (kids < 0 || open < 0 || close < 0) throw Failure{QStringLiteral("no /Kids in the page tree")};
    std::vector<int> out;
    const QString list = QString::fromLatin1(tree.mid(open + 1, close - open - 1));
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("(\\d+)\\s+0\\s+R")).globalMatch(list);
    while (it.hasNext()) out.push_back(it.next().captured(1).toInt());
    // Kids must be pages themselves. The lookahead turns down /Pages, an inner node, whose pages
    // would otherwise be counted as one and shift every later index.
    for (int page : out)
        if (!QRegularExpression(QStringLiteral("/Type\\s*/Page(?![A-Za-z])")).match(QString::fromLatin1(objectText(d, page))).hasMatch())
            throw Failure{QStringLiteral("the page tree has more than one level")};
    return out;
}

// Fixed notation, since PDF numbers allow no exponent: 72.5 becomes "72.50".
QByteArray number(double v) { return QByteArray::number(v, 'f', 2); }

// A text string as UTF-16 with its byte order mark, written in hexadecimal.
QByteArray textString(const QString& s) {
    QByteArray hex = "<FEFF";
    // Adding 0x10000 gives five hex digits, and dropping the first leaves four with their leading
    // zeros: "A" is 0x41, then 10041, then 0041. Hexadecimal also spares escaping brackets and
    // backslashes in titles.
    for (QChar c : s) hex += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return hex + ">";
}

QByteArray ref(int object) { return QByteArray::number(object) + " 0 R"; }

// The page index is not checked here; callers run checkPage first. The null keeps the reader's
// current zoom.
QByteArray destination(const std::vector<int>& pages, const PdfPlace& p) {
    return "[" + ref(pages[static_cast<std::size_t>(p.page)]) + " /XYZ " + number(p.x) + " " + number(p.y) + " null]";
}

// The dictionary `text` ("<< ... >>") with `entries` added before its end.
QByteArray withEntries(const QByteArray& text, const QByteArray& entries) {
    // The last ">>" closes the outer dictionary; an earlier one may close a dictionary nested in
    // it.
    const qsizetype end = text.lastIndexOf(">>");
    if (!text.startsWith("<<") || end < 0) throw Failure{QStringLiteral("an object is not a dictionary")};
    return text.left(end) + entries + "\n>>";
}

// Gathers object bodies by number and writes them as one incremental update. A reserved number
// below the new /Size still needs a put, or references to it lead nowhere. A second put for the
// same number replaces the first body.
class Update {
public:
    explicit Update(const Document& d) : d_(d), next_(d.size) {}
    int reserve() { return next_++; }
    void put(int object, const QByteArray& body) { objects_[object] = body; }

    QByteArray finish() const {
        QByteArray out = d_.bytes;
        if (!out.endsWith('\n')) out += '\n';
        std::map<int, qsizetype> at;
        for (const auto& [object, body] : objects_) {
            // Offsets count from the start of the whole file, so they are taken from `out`, which
            // already holds the original.
            at[object] = out.size();
            out += QByteArray::number(object) + " 0 obj\n" + body + "\nendobj\n";
        }
        const qsizetype xref = out.size();
        out += "xref\n";
        for (auto it = at.begin(); it != at.end();) {
            auto end = it;
            int count = 0;
            // Each run of consecutive numbers becomes one subsection: objects 1, 4 and 5 give "1
            // 1" with one entry and "4 2" with two.
            while (end != at.end() && end->first == it->first + count) {
                ++end;
                ++count;
            }
            out += QByteArray::number(it->first) + " " + QByteArray::number(count) + "\n";
            // An entry must be exactly 20 bytes, because readers find it by position: ten digits
            // of offset, then ten more characters including the space before the newline.
            for (; it != end; ++it) out += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
        }
        out += "trailer\n<<\n/Size " + QByteArray::number(next_) + "\n/Root " + ref(d_.root) + "\n";
        if (d_.info) out += "/Info " + ref(d_.info) + "\n";
        // /Prev leads to the old table, where readers find the objects this update does not
        // replace.
        out += "/Prev " + QByteArray::number(d_.xref) + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }

private:
    const Document& d_;
    int next_;
    std::map<int, QByteArray> objects_;
};

}  // namespace

NavigationResult withNavigation(const QByteArray& pdf, const std::vector<OutlineEntry>& outline,
                                const std::vector<PdfLink>& links) {
    try {
        const Document d = parse(pdf);
        const std::vector<int> pages = pageObjects(d);
        auto checkPage = [&](int page) {
            // Pages are 0-based inside but named from 1 in the message: index 3 in a three-page
            // file is reported as page 4.
            if (page < 0 || page >= static_cast<int>(pages.size()))
                throw Failure{QStringLiteral("page %1 is not in the PDF (%2 pages)").arg(page + 1).arg(pages.size())};
        };
        Update update(d);

        // The outline: chapters at the top, closed, with their sections below them.
        std::vector<int> objects(outline.size());
        // All numbers are reserved before any body is written, since entries refer to parents,
        // neighbours and children that come later.
        for (int& o : objects) o = update.reserve();
        const int root = update.reserve();
        std::vector<std::size_t> top;
        std::map<std::size_t, std::vector<std::size_t>> children;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            checkPage(outline[i].place.page);
            // Levels 1, 2, 2, 1 give top {0, 3} and children {0: {1, 2}}. A deeper entry with no
            // chapter before it goes to the top, and level 3 is treated as level 2.
            if (outline[i].level <= 1 || top.empty())
                top.push_back(i);
            else
                children[top.back()].push_back(i);
        }
        auto putLevel = [&](const std::vector<std::size_t>& items, int parent) {
            for (std::size_t k = 0; k < items.size(); ++k) {
                const std::size_t i = items[k];
                QByteArray body = "<<\n/Title " + textString(outline[i].title) + "\n/Parent " + ref(parent) +
                                  "\n/Dest " + destination(pages, outline[i].place) + "\n";
                if (k > 0) body += "/Prev " + ref(objects[items[k - 1]]) + "\n";
                if (k + 1 < items.size()) body += "/Next " + ref(objects[items[k + 1]]) + "\n";
                const auto below = children.find(i);
                if (below != children.end()) {
                    // A negative /Count marks the entry as closed: two sections give -2, and they
                    // show once the reader opens the chapter.
                    body += "/First " + ref(objects[below->second.front()]) + "\n/Last " +
                            ref(objects[below->second.back()]) + "\n/Count -" +
                            QByteArray::number(below->second.size()) + "\n";
                }
                update.put(objects[i], body + ">>");
            }
        };
        putLevel(top, root);
        for (const auto& [parent, items] : children) putLevel(items, objects[parent]);
        // Counts the chapters alone, as these are the entries visible while all are closed. /First
        // and /Last are left out for an empty outline.
        QByteArray rootBody = "<<\n/Type /Outlines\n/Count " + QByteArray::number(top.size()) + "\n";
        if (!top.empty())
            rootBody += "/First " + ref(objects[top.front()]) + "\n/Last " + ref(objects[top.back()]) + "\n";
        update.put(root, rootBody + ">>");
        // The catalog is written again under its old number, so the newer table entry takes
        // precedence over the original.
        update.put(d.root, withEntries(objectText(d, d.root), "\n/Outlines " + ref(root) + "\n/PageMode /UseOutlines"));

        // The links, each page's added to the annotations it has.
        std::map<int, QByteArray> annotations;  // page → references
        // References are gathered per page first: a put for each link would start from the
        // original page again and drop the links before it.
        for (const PdfLink& link : links) {
            checkPage(link.page);
            if (link.entry < 0 || link.entry >= static_cast<int>(outline.size()))
                throw Failure{QStringLiteral("a link leads to no outline entry")};
            const int object = update.reserve();
            const QRectF& a = link.area;
            // With y upwards, QRectF's top() is the smaller y and so the lower edge, which gives
            // /Rect its lower left corner first.
            update.put(object, "<<\n/Type /Annot\n/Subtype /Link\n/Rect [" + number(a.left()) + " " + number(a.top()) +
                                   " " + number(a.right()) + " " + number(a.bottom()) + "]\n/Border [0 0 0]\n/Dest " +
                                   destination(pages, outline[static_cast<std::size_t>(link.entry)].place) + "\n>>");
            annotations[link.page] += " " + ref(object);
        }
        for (const auto& [page, refs] : annotations) {
            const int object = pages[static_cast<std::size_t>(page)];
            const QByteArray dict = objectText(d, object);
            const QRegularExpressionMatch indirect =
                QRegularExpression(QStringLiteral("/Annots\\s+(\\d+)\\s+0\\s+R")).match(QString::fromLatin1(dict));
            if (indirect.hasMatch()) {
                const int array = indirect.captured(1).toInt();
                QByteArray list = objectText(d, array);
                if (!list.startsWith('[') || !list.endsWith(']')) throw Failure{QStringLiteral("/Annots is no array")};
                // The array is an object of its own, so it is rewritten and the page dictionary
                // stays untouched.
                update.put(array, list.left(list.size() - 1) + refs + " ]");
            } else if (const qsizetype inline_ = dict.indexOf("/Annots"); inline_ >= 0) {
                const qsizetype close = dict.indexOf(']', inline_);
                if (close < 0) throw Failure{QStringLiteral("/Annots is no array")};
                // Here the array stands within the page dictionary, and the references go in
                // before the first "]" after /Annots.
                update.put(object, dict.left(close) + refs + " " + dict.mid(close));
            } else {
                update.put(object, withEntries(dict, "\n/Annots [" + refs + " ]"));
            }
        }
        return {update.finish(), {}};
    } catch (const Failure& f) {
        // The pdf stays empty, so no partly updated file reaches the caller.
        return {{}, f.reason};
    }
}

}  // namespace molva::tools
