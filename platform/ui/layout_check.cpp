/*
 * Measures whether the controls of a shown form have room for their text, and lists what does not
 * fit. One Checker walks the widget tree below the client area and appends its findings to a
 * single vector: overlapping text, controls reaching outside their container, wrong faces, cut
 * text. Text is judged by its ink against the rectangle the widget's style or the label's caption
 * layout gives it. Afterwards checkLayout tries the extra values the caller names and drops the
 * findings that are allowed; describe turns one finding into a line. Hidden widgets are skipped,
 * so a form that is not visible yields no findings.
 */
#include "platform/ui/layout_check.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include "platform/ui/caption_layout.h"
#include "platform/ui/classic_look.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/twips.h"

namespace molva::ui {

namespace {

// QLineEdit keeps this much room between its contents rectangle and its text.
constexpr int kLineEditHorizontalMargin = 2;
// Counts only for text aligned to the top or bottom; a vertically centred line ignores it.
constexpr int kLineEditVerticalMargin = 1;
// Rows of a list: the item delegate's text margin on each side.
int itemTextMargin(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1; }

// The qobject_cast tests also accept subclasses, so a derived button still reports the plain kind.
// The result begins the control's name, and allowances are matched against that name, so changing
// a word here changes which allowances apply.
QString kindOf(const QWidget* w) {
    if (qobject_cast<const QPushButton*>(w)) return QStringLiteral("CommandButton");
    if (qobject_cast<const QCheckBox*>(w)) return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton*>(w)) return QStringLiteral("OptionButton");
    if (qobject_cast<const QLineEdit*>(w) || w->inherits("QPlainTextEdit")) return QStringLiteral("TextBox");
    if (qobject_cast<const QComboBox*>(w)) return QStringLiteral("ComboBox");
    if (qobject_cast<const QListWidget*>(w)) return QStringLiteral("ListBox");
    if (qobject_cast<const QGroupBox*>(w)) return QStringLiteral("Frame");
    if (qobject_cast<const QScrollBar*>(w)) return QStringLiteral("ScrollBar");
    if (qobject_cast<const QLabel*>(w)) return QStringLiteral("Label");
    // For "a::b::Foo" the last colon is at index 5 and mid(6) leaves "Foo"; without a colon
    // lastIndexOf gives -1 and mid(0) keeps the whole name.
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return cls.mid(cls.lastIndexOf(u':') + 1);
}

// Lists and plain text edits yield an empty string here, which is why checkFace and textArea name
// those kinds separately.
QString shownText(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    // displayText is what is on the screen, so a password box is measured, and quoted in findings,
    // by its mask characters.
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->displayText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return {};
}

// Builds a name of the form Label(120,240) "Text". The position is relative to the parent, so
// controls in two different frames can share the same numbers. The text is last, which lets an
// allowance prefix stop after the bracket and survive a change of caption.
QString controlName(const QWidget* w) {
    QString name = kindOf(w) + QStringLiteral("(%1,%2)").arg(toTwips(w->x())).arg(toTwips(w->y()));
    QString text = shownText(w).simplified();
    if (text.size() > 24) text = text.left(24) + QStringLiteral("…");
    if (!text.isEmpty()) name += QStringLiteral(" \"%1\"").arg(text);
    return name;
}

// Holds no state but the caller's vector, which must outlive it. Findings are appended in the
// order of the walk, a container's overlaps before those of its children.
class Checker {
public:
    explicit Checker(std::vector<LayoutProblem>& out) : out_(out) {}

    void walk(const QWidget* container) {
        checkOverlaps(container);
        for (const QObject* o : container->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            // A child that is a window of its own has screen coordinates, not the container's, so
            // comparing it with its siblings would mean nothing.
            if (!w || w->isWindow() || !w->isVisible()) continue;
            checkInside(w, container);
            checkFace(w);
            checkText(w, shownText(w), false);
            // Composite widgets draw their own insides; containers hold controls of their own.
            if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
                qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w))
                continue;
            // Reached by group boxes and plain container widgets; their children are then compared
            // with each other in that container's coordinates, not with controls outside it.
            walk(w);
        }
    }

    // A value the box may come to show, measured in its place.
    void checkValue(const QWidget* w, const QString& value) {
        // The value is measured without being put into the box, so the form and its change
        // handlers are left alone.
        if (w->isVisible()) checkText(w, value, true);
    }

private:
    // Where a control shows text, in its container's coordinates: a label its text, the other
    // text-bearing controls their whole face. Empty for controls that show no text.
    static QRect textArea(const QWidget* w) {
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            // Only plain text can be measured this way; a label in another format takes no part in
            // the overlap check, as in checkText.
            if (l->textFormat() != Qt::PlainText || l->text().isEmpty()) return {};
            const QRect room = captionRectOf(*l);
            // Ink outside the caption rectangle is clipped and cannot cover a neighbour, hence the
            // intersection; it is cut text, which checkText looks for. The translation turns label
            // coordinates into the container's.
            return captionInk(l->font(), room, labelFlags(l), captionLineGap(*l), l->text()).intersected(room).translated(l->pos());
        }
        if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
            qobject_cast<const QComboBox*>(w) || qobject_cast<const QListWidget*>(w) || w->inherits("QPlainTextEdit"))
            return w->geometry();
        return {};
    }

    // Two controls that show text must not cover each other's text. Two pixels are no overlap:
    // the twips grid can round neighbours onto each other, and line boxes hold their leading.
    void checkOverlaps(const QWidget* container) {
        std::vector<std::pair<const QWidget*, QRect>> shown;
        for (const QObject* o : container->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisible()) continue;
            const QRect area = textArea(w);
            if (!area.isEmpty()) shown.emplace_back(w, area);
        }
        // Starting j after i visits each pair once and keeps a control from being compared with
        // itself.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QRect both = shown[i].second.intersected(shown[j].second);
                // A shared area 40 wide and 2 high is ignored; 40 by 5 is reported with a
                // shortfall of 5, the smaller side.
                if (both.width() < 3 || both.height() < 3) continue;
                // The text field carries the other control's name here, and describe relies on
                // that. The later child is the one reported, so an allowance has to name that one.
                out_.push_back({controlName(shown[j].first).toStdString(), controlName(shown[i].first).toStdString(),
                                "overlaps", std::min(both.width(), both.height())});
            }
    }

    // Shared by textArea and checkText, so that both lay a label's text out in the same lines.
    static int labelFlags(const QLabel* l) { return int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0); }

    void add(const QWidget* w, const QString& text, const char* what, int shortfall) {
        out_.push_back({controlName(w).toStdString(), text.toStdString(), what, shortfall});
    }

    // Every control shows its text in the classic look's face (at whatever size and weight its
    // window gives it): a face the window names that the machine lacks falls back to it.
    void checkFace(const QWidget* w) {
        if (!qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLineEdit*>(w) &&
            !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QAbstractItemView*>(w) &&
            !qobject_cast<const QLabel*>(w) && !qobject_cast<const QGroupBox*>(w) && !w->inherits("QPlainTextEdit"))
            return;
        // An empty caption shows no face to judge. Lists, combo boxes and plain text edits are
        // judged even so, since shownText cannot tell whether they hold text.
        if (shownText(w).isEmpty() && !qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QComboBox*>(w) &&
            !w->inherits("QPlainTextEdit"))
            return;
        // QFontInfo tells the family really in use after substitution, whereas the font itself
        // would only repeat the name asked for.
        const QString face = QFontInfo(w->font()).family();
        if (!layoutFontFamilies().contains(face)) out_.push_back({controlName(w).toStdString(), face.toStdString(), "not in the layout face", 0});
    }

    void checkInside(const QWidget* w, const QWidget* container) {
        const QRect g = w->geometry();
        const QRect room = container->rect();
        if (room.contains(g)) return;
        // The largest overhang of the four sides. In a container 200 wide (right edge 199), a
        // control at 150 with width 60 ends at 209 and is 10 beyond.
        const int beyond = std::max({room.left() - g.left(), room.top() - g.top(), g.right() - room.right(),
                                     g.bottom() - room.bottom()});
        add(w, {}, "outside its container", beyond);
    }

    // The text laid out in `layout` as the flags say must ink nothing outside `inner`.
    void fit(const QWidget* w, const QString& text, const QRect& layout, int flags, const QRect& inner, int lineGap = 0) {
        // `layout` decides where lines break and stand, `inner` where ink may be seen; they differ
        // when the style's rectangle reaches past the widget.
        if (text.isEmpty()) return;
        const QRect ink = captionInk(w->font(), layout, flags, lineGap, text);
        if (ink.isNull()) return;
        // The worse side counts, not the sum: ink from 3 to 120 in a room from 5 to 110 gives
        // max(2, 10) = 10. Text that fails both ways is reported only as too wide.
        const int across = std::max(inner.left() - ink.left(), ink.right() - inner.right());
        const int down = std::max(inner.top() - ink.top(), ink.bottom() - inner.bottom());
        if (across > 0) add(w, text, "text too wide", across);
        else if (down > 0) add(w, text, "text too tall", down);
    }

    // A single line of a list, across only: whole, or, in a list that elides the middle of a
    // long row, with enough of it left to read.
    void fitRow(const QAbstractItemView* view, const QString& text, int left, int width) {
        if (text.isEmpty()) return;
        // The row is as high as the font, as height is not judged here; only the right edge can
        // fail.
        const QRect row(left, 0, width, QFontMetrics(view->font()).height());
        const QRect ink = captionInk(view->font(), row, Qt::AlignLeft | Qt::AlignVCenter, 0, text);
        if (ink.isNull() || ink.right() <= row.right()) return;
        if (view->textElideMode() == Qt::ElideMiddle) {
            // An odd count gives the extra character to the front: keeping 9 takes 5 from the
            // start and 4 from the end.
            const qsizetype keep = std::min<qsizetype>(text.size(), kReadableElidedCharacters);
            const QString least = text.left(keep - keep / 2) + QStringLiteral("…") + text.right(keep / 2);
            const int need = QFontMetrics(view->font()).horizontalAdvance(least);
            // The shortfall is measured to the shortest readable form, not to the whole text.
            if (need > width) add(view, text, "text too wide", need - width);
            return;
        }
        add(view, text, "text too wide", ink.right() - row.right());
    }

    // The text a control shows (or a value it may show) where its style puts it.
    void checkText(const QWidget* w, const QString& text, bool value) {
        // Each kind is handled by one branch that returns. Kinds without a branch, such as plain
        // text edits, are not measured, as their text can wrap and scroll.
        const QStyle* style = w->style();
        if (auto* b = qobject_cast<const QPushButton*>(w)) {
            // A button with an icon is not measured, as the text would have to share the contents
            // rectangle with it.
            if (!b->icon().isNull()) return;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = text;
            const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            // TextShowMnemonic makes "&" mark the access key instead of counting as a character of
            // the caption.
            fit(w, text, room, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, room);
            return;
        }
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            const auto* b = static_cast<const QAbstractButton*>(w);
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = text;
            const auto element = qobject_cast<const QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                                    : QStyle::SE_RadioButtonContents;
            const QRect room = style->subElementRect(element, &opt, b);
            // The contents rectangle may reach past the button, where nothing is drawn, so the ink
            // is held to the part inside it.
            fit(w, text, room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                room.intersected(b->rect()));
            return;
        }
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.rect = e->rect();
            // Without a frame the line width is 0, which leaves the text more room.
            opt.lineWidth = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            const QRect r = style->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
            fitLineEdit(e, value ? text : e->displayText(), r, e->alignment());
            return;
        }
        if (auto* c = qobject_cast<const QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.editable = c->isEditable();
            opt.frame = c->hasFrame();
            const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
            auto one = [&](const QString& t) {
                if (c->isEditable()) fitLineEdit(c, t, field, Qt::AlignLeft | Qt::AlignVCenter);
                else fit(c, t, field, Qt::AlignLeft | Qt::AlignVCenter, field);
            };
            if (value) {
                one(text);
                return;
            }
            // All items are measured, not just the current one, since any of them may be picked.
            for (int i = 0; i < c->count(); ++i) one(c->itemText(i));
            // Typed text that matches no item was missed by the loop above.
            if (c->isEditable() && c->findText(c->currentText()) < 0) one(c->currentText());
            return;
        }
        if (auto* l = qobject_cast<const QListWidget*>(w)) {
            // The rows were already measured by the walk, so a single value adds nothing.
            if (value) return;
            const int margin = itemTextMargin(l);
            // With a viewport of 200 and a margin of 3 the room is 194. An indent of 10 and an
            // icon taking 19 make the text start at 32 with 165 left, ending at 197, one margin
            // short of the edge.
            const int room = l->viewport()->width() - 2 * margin;
            for (int i = 0; i < l->count(); ++i) {
                const QListWidgetItem* item = l->item(i);
                const int icon = item->icon().isNull() ? 0 : l->iconSize().width() + margin;
                const int indent = item->data(kRowIndentRole).toInt();
                fitRow(l, item->text(), margin + indent + icon, room - indent - icon);
            }
            return;
        }
        if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = text;
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            // A long title can get a label rectangle wider than the box; cutting it to the box is
            // what brings the overflow to light.
            fit(w, text, label, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, label.intersected(g->rect()));
            return;
        }
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->textFormat() != Qt::PlainText) return;
            // Glyphs on the top or bottom line of a border read as cut: the strokes that close
            // most Chinese characters merge with the border's line. Across, they may run to it.
            const int fw = l->frameWidth();
            const int clear = fw > 0 ? 1 : 0;
            // With a border of 1 the ink must stay 1 pixel in at the sides and 2 at top and
            // bottom; without a border the whole label is free.
            fit(w, text, captionRectOf(*l), labelFlags(l), l->rect().adjusted(fw, fw + clear, -fw, -fw - clear),
                captionLineGap(*l));
        }
    }

    // A line edit (or a combo box's edit field) lays its one line out between its margins and
    // centres it in its height; what goes beyond the margins scrolls out of sight.
    void fitLineEdit(const QWidget* w, const QString& text, const QRect& r, Qt::Alignment alignment) {
        const int lineHeight = QFontMetrics(w->font()).height();
        // In a rectangle at y 2, 17 high, a line of 12 starts at 2 + (17 - 12 + 1) / 2 = 5. A line
        // higher than the rectangle can start above it, and its ink may then be reported as too
        // tall.
        int top = r.y() + (r.height() - lineHeight + 1) / 2;
        if (alignment & Qt::AlignTop) top = r.y() + kLineEditVerticalMargin;
        else if (alignment & Qt::AlignBottom) top = r.bottom() + 1 - lineHeight - kLineEditVerticalMargin;
        const QRect line(r.x() + kLineEditHorizontalMargin, top, r.width() - 2 * kLineEditHorizontalMargin, lineHeight);
        // `top` already holds the vertical placement, so only the horizontal alignment is passed
        // on.
        const int flags = int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        // Across, the margins bound the ink; down, the full height of the rectangle is allowed.
        fit(w, text, line, flags, QRect(line.left(), r.top(), line.width(), r.height()));
    }

    std::vector<LayoutProblem>& out_;
};

}  // namespace

// The values come after the walk and before the filter, so allowances cover them too. An entry
// without a box, or whose box has no widget, is skipped.
std::vector<LayoutProblem> checkLayout(const Form& form, const std::vector<LayoutAllowance>& allowances,
                                       const std::vector<ShownValue>& values) {
    std::vector<LayoutProblem> problems;
    Checker checker(problems);
    checker.walk(form.client());
    for (const ShownValue& v : values)
        if (v.box && v.box->widget()) checker.checkValue(v.box->widget(), QString::fromStdString(v.text));
    // A match on the prefix drops all kinds of findings for that control, not one kind. A short
    // prefix such as "Label" silences all labels, and an empty one everything.
    std::erase_if(problems, [&](const LayoutProblem& p) {
        return std::any_of(allowances.begin(), allowances.end(),
                           [&](const LayoutAllowance& a) { return p.control.starts_with(a.controlPrefix); });
    });
    return problems;
}

// Gives for example: modifyfile: TextBox(120,240) "abc": text too wide "abc" by 10 px.
std::string describe(const Form& form, const LayoutProblem& p) {
    std::string line = form.name() + ": " + p.control + ": " + p.what;
    // Here the text is the other control's name, which may bring quotes of its own. The word must
    // stay the same as the one checkOverlaps writes.
    if (p.what == "overlaps") line += " " + p.text;
    else if (!p.text.empty()) line += " \"" + p.text + "\"";
    // A wrong face has a shortfall of 0, so no pixel count follows it.
    if (p.shortfall > 0) line += " by " + std::to_string(p.shortfall) + " px";
    return line;
}

}  // namespace molva::ui
