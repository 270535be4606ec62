#include "platform/ui/layout_check.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/twips.h"

namespace molva::ui {

namespace {

// QLineEdit keeps this much room between its contents rectangle and its text on each side.
constexpr int kLineEditHorizontalMargin = 2;
// Rows of a list: the item delegate's text margin on each side.
int itemTextMargin(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1; }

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
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return cls.mid(cls.lastIndexOf(u':') + 1);
}

QString shownText(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->displayText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return {};
}

QString controlName(const QWidget* w) {
    QString name = kindOf(w) + QStringLiteral("(%1,%2)").arg(toTwips(w->x())).arg(toTwips(w->y()));
    QString text = shownText(w).simplified();
    if (text.size() > 24) text = text.left(24) + QStringLiteral("…");
    if (!text.isEmpty()) name += QStringLiteral(" \"%1\"").arg(text);
    return name;
}

class Checker {
public:
    explicit Checker(std::vector<LayoutProblem>& out) : out_(out) {}

    void walk(const QWidget* container) {
        checkOverlaps(container);
        for (const QObject* o : container->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisible()) continue;
            checkInside(w, container);
            checkText(w);
            // Composite widgets draw their own insides; containers hold controls of their own.
            if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
                qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                qobject_cast<const QLineEdit*>(w) || qobject_cast<const QLabel*>(w))
                continue;
            walk(w);
        }
    }

private:
    // Where a control shows text, in its container's coordinates: a label its text, the other
    // text-bearing controls their whole face. Empty for controls that show no text.
    static QRect textArea(const QWidget* w) {
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->textFormat() != Qt::PlainText || l->text().isEmpty()) return {};
            const QRect room = labelRoom(l);
            const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
            return QFontMetrics(l->font()).boundingRect(room, flags, l->text()).intersected(room).translated(l->pos());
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
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QRect both = shown[i].second.intersected(shown[j].second);
                if (both.width() < 3 || both.height() < 3) continue;
                out_.push_back({controlName(shown[j].first).toStdString(), controlName(shown[i].first).toStdString(),
                                "overlaps", std::min(both.width(), both.height())});
            }
    }

    static QRect labelRoom(const QLabel* l) {
        QRect room = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
        int indent = l->indent();
        if (indent < 0 && l->frameWidth() > 0) indent = QFontMetrics(l->font()).horizontalAdvance(u'x') / 2;
        if (indent > 0) {
            const Qt::Alignment a = l->alignment();
            if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
            if (a & Qt::AlignRight) room.setRight(room.right() - indent);
        }
        return room;
    }

    void add(const QWidget* w, const QString& text, const char* what, int shortfall) {
        out_.push_back({controlName(w).toStdString(), text.toStdString(), what, shortfall});
    }

    void checkInside(const QWidget* w, const QWidget* container) {
        const QRect g = w->geometry();
        const QRect room = container->rect();
        if (room.contains(g)) return;
        const int beyond = std::max({room.left() - g.left(), room.top() - g.top(), g.right() - room.right(),
                                     g.bottom() - room.bottom()});
        add(w, {}, "outside its container", beyond);
    }

    // Text laid out in a rectangle (wrapped where the flags say): too wide or too tall.
    void fitIn(const QWidget* w, const QString& text, const QRect& room, int flags) {
        if (text.isEmpty()) return;
        const QFontMetrics fm(w->font());
        const QRect need = fm.boundingRect(QRect(0, 0, std::max(0, room.width()), 1 << 20), flags, text);
        if (need.width() > room.width()) add(w, text, "text too wide", need.width() - room.width());
        else if (need.height() > room.height()) add(w, text, "text too tall", need.height() - room.height());
    }

    void fitLine(const QWidget* w, const QString& text, int width, int height) {
        if (text.isEmpty()) return;
        const QFontMetrics fm(w->font());
        const int need = fm.horizontalAdvance(text);
        if (need > width) add(w, text, "text too wide", need - width);
        else if (fm.height() > height) add(w, text, "text too tall", fm.height() - height);
    }

    void checkText(const QWidget* w) {
        const QStyle* style = w->style();
        if (auto* b = qobject_cast<const QPushButton*>(w)) {
            if (!b->icon().isNull()) return;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            fitIn(w, b->text(), room, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic);
            return;
        }
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            const auto* b = static_cast<const QAbstractButton*>(w);
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const auto element = qobject_cast<const QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                                    : QStyle::SE_RadioButtonContents;
            const QRect room = style->subElementRect(element, &opt, b);
            fitIn(w, b->text(), room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic);
            return;
        }
        if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.rect = e->rect();
            opt.lineWidth = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            QRect room = style->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
            fitLine(w, e->displayText(), room.width() - 2 * kLineEditHorizontalMargin, room.height());
            return;
        }
        if (auto* c = qobject_cast<const QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.editable = c->isEditable();
            opt.frame = c->hasFrame();
            QRect room = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
            if (c->isEditable()) room.adjust(kLineEditHorizontalMargin, 0, -kLineEditHorizontalMargin, 0);
            for (int i = 0; i < c->count(); ++i) fitLine(w, c->itemText(i), room.width(), room.height());
            if (c->isEditable() && c->findText(c->currentText()) < 0)
                fitLine(w, c->currentText(), room.width(), room.height());
            return;
        }
        if (auto* l = qobject_cast<const QListWidget*>(w)) {
            const int room = l->viewport()->width() - 2 * itemTextMargin(l);
            for (int i = 0; i < l->count(); ++i) {
                const QListWidgetItem* item = l->item(i);
                const int icon = item->icon().isNull() ? 0 : l->iconSize().width() + itemTextMargin(l);
                fitLine(w, item->text(), room - icon, l->viewport()->height());
            }
            return;
        }
        if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            const QRect room = label.intersected(g->rect());
            fitLine(w, g->title(), room.width(), room.height());
            return;
        }
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->textFormat() != Qt::PlainText || l->text().isEmpty()) return;
            fitIn(w, l->text(), labelRoom(l), int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0));
        }
    }

    std::vector<LayoutProblem>& out_;
};

}  // namespace

std::vector<LayoutProblem> checkLayout(const Form& form, const std::vector<LayoutAllowance>& allowances) {
    std::vector<LayoutProblem> problems;
    Checker(problems).walk(form.client());
    std::erase_if(problems, [&](const LayoutProblem& p) {
        return std::any_of(allowances.begin(), allowances.end(),
                           [&](const LayoutAllowance& a) { return p.control.starts_with(a.controlPrefix); });
    });
    return problems;
}

std::string describe(const Form& form, const LayoutProblem& p) {
    std::string line = form.name() + ": " + p.control + ": " + p.what;
    if (p.what == "overlaps") line += " " + p.text;
    else if (!p.text.empty()) line += " \"" + p.text + "\"";
    line += " by " + std::to_string(p.shortfall) + " px";
    return line;
}

}  // namespace molva::ui
