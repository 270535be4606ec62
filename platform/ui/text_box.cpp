/*
 * Puts one interface over two Qt widgets, a QLineEdit or a QPlainTextEdit, so exactly one of line_
 * and area_ is set. A key passes onKeyDown, then onKeyPress, then the Qt widget, whose textChanged
 * signal leads to typed() and onChange. Setters that change the text block that signal and run
 * onChange themselves. The multi-line widget holds LF line ends while callers count CR LF, so text
 * and positions are converted on the way in and out.
 */
#include "platform/ui/text_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "platform/ui/handler.h"

namespace molva::ui {

namespace {

// The character a key types, as the KeyPress event gives it; 0 for keys that type nothing.
int keyAsciiOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    return t.at(0).unicode();
}

// The key code of a key as KeyDown gives it; 0 for keys without one.
int keyCodeOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    const int k = e->key();
    // Qt's codes for these keys equal the ASCII of the digit or upper-case letter, so they pass
    // unchanged: the A key gives 65 with or without Shift.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
    return 0;
}

// Adds up the bits handed to onKeyDown: Shift and Ctrl together give 1 | 2 = 3.
int shiftOf(const QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Qt also moves the focus when another window is activated, a popup opens or the menu bar is
// entered; the focus hooks stay silent for these. Focus moved by code with OtherFocusReason does
// run them.
bool isUserFocusReason(Qt::FocusReason r) {
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason;
}

Qt::Alignment qtAlign(Align a) {
    switch (a) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

// The pairs must go first: were lone CRs replaced before them, each CR LF would become two line
// ends.
QString withLfLineEnds(QString s) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

// A QTextCursor's selectedText() parts paragraphs with U+2029, so that becomes LF before every LF
// grows to CR LF. The input must hold no CR LF, which would come out as CR CR LF.
QString withCrLfLineEnds(QString s) {
    s.replace(QChar(0x2029), u'\n');
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

}  // namespace

namespace detail {

// Runs the key hook; false when the hook swallowed the key. A replaced key is delivered by the
// caller through `replacement`.
template <class Base>
bool filterKey(TextBox* box, QKeyEvent* e, Base* w) {
    // Without a hook, or for a key that types nothing (an arrow, say), the widget handles the
    // event as it came.
    if (!box || !box->onKeyPress) return true;
    const int code = keyAsciiOf(e);
    if (code == 0) return true;
    int key = code;
    runFromWindowSystem([&] { box->onKeyPress(key); });
    if (key == 0) {
        e->accept();
        return false;
    }
    // The replacement goes straight to the Qt base handler through deliverKey, so the hook is not
    // asked about its own answer. Returning false keeps the caller from handling the original too:
    // a hook that turns 97 (a) into 65 (A) types only the A. Enter and Backspace need their real
    // key codes, as Qt acts on the code for them and on the text for characters.
    if (key != code) {
        const int qtKey = key == 13 ? Qt::Key_Return : key == 8 ? Qt::Key_Backspace : Qt::Key_unknown;
        QKeyEvent replaced(e->type(), qtKey, e->modifiers(), QString(QChar(static_cast<char16_t>(key))));
        w->deliverKey(&replaced);
        return false;
    }
    return true;
}

// Single-line widget that passes its events to the TextBox. In the focus and mouse handlers Qt's
// own handling runs first, so a hook finds the caret and selection already updated. After detach()
// box_ is null and the widget behaves as a plain QLineEdit.
class LineEditWidget : public QLineEdit {
public:
    LineEditWidget(QWidget* parent, TextBox* box) : QLineEdit(parent), box_(box) {}
    void detach() { box_ = nullptr; }
    void deliverKey(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // A key swallowed here never reaches the character hook.
        if (box_ && !box_->keyDown(e)) return;
        if (filterKey(box_, e, this)) QLineEdit::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (box_) box_->focusChanged(true, e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        if (box_) box_->focusChanged(false, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLineEdit::mouseReleaseEvent(e);
        // Runs on every release, so a double click runs onClick for its first release, then
        // onDblClick, then onClick again for the second.
        if (box_ && box_->onClick) runFromWindowSystem([b = box_] { b->onClick(); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QLineEdit::mouseDoubleClickEvent(e);
        if (box_ && box_->onDblClick) runFromWindowSystem([b = box_] { b->onDblClick(); });
    }

private:
    TextBox* box_;
};

// Multi-line twin of LineEditWidget with the same order of hooks; it is a class of its own because
// each handler must call its own Qt base.
class PlainTextWidget : public QPlainTextEdit {
public:
    PlainTextWidget(QWidget* parent, TextBox* box) : QPlainTextEdit(parent), box_(box) {}
    void detach() { box_ = nullptr; }
    void deliverKey(QKeyEvent* e) { QPlainTextEdit::keyPressEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (box_ && !box_->keyDown(e)) return;
        if (filterKey(box_, e, this)) QPlainTextEdit::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusInEvent(e);
        if (box_) box_->focusChanged(true, e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusOutEvent(e);
        if (box_) box_->focusChanged(false, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QPlainTextEdit::mouseReleaseEvent(e);
        if (box_ && box_->onClick) runFromWindowSystem([b = box_] { b->onClick(); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QPlainTextEdit::mouseDoubleClickEvent(e);
        if (box_ && box_->onDblClick) runFromWindowSystem([b = box_] { b->onDblClick(); });
    }

private:
    TextBox* box_;
};

}  // namespace detail

namespace {
// Called while the Control base of the box is still to be built, so the widget may store the box
// pointer but must not call through it yet.
QWidget* makeBox(QWidget* parent, TextBox* box, bool multi) {
    if (multi) return new detail::PlainTextWidget(parent, box);
    return new detail::LineEditWidget(parent, box);
}
}  // namespace

TextBox::TextBox(Parent parent) : TextBox(parent, false, ScrollBars::None) {}
TextBox::TextBox(Parent parent, ScrollBars scrollBars) : TextBox(parent, true, scrollBars) {}

TextBox::TextBox(Parent parent, bool multi, ScrollBars bars) : Control(makeBox(parent.widget(), this, multi), true) {
    if (multi) {
        // The cast holds because makeBox chose the widget's class from the same `multi`.
        area_ = static_cast<QPlainTextEdit*>(widget());
        const bool h = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
        const bool v = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
        area_->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        area_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A horizontal bar means long lines stay whole.
        area_->setLineWrapMode(h ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // Tab leaves the box for the next control, as on the classic platform.
        area_->setTabChangesFocus(true);
        QObject::connect(area_, &QPlainTextEdit::textChanged, area_, [this] { typed(); });
    } else {
        line_ = static_cast<QLineEdit*>(widget());
        line_->setMaxLength(65535);
        // Qt emits textChanged for text set by code as well as typed text, which is why the
        // setters block signals.
        QObject::connect(line_, &QLineEdit::textChanged, line_, [this] { typed(); });
    }
}

// Detaching comes before destroyWidget(), since a widget being taken down can still receive a
// focus-out event, which would call into a box half destroyed.
TextBox::~TextBox() {
    if (line_) static_cast<detail::LineEditWidget*>(line_)->detach();
    if (area_) static_cast<detail::PlainTextWidget*>(area_)->detach();
    destroyWidget();
}

QString TextBox::qtext() const { return line_ ? line_->text() : area_->toPlainText(); }

std::string TextBox::text() const {
    return fromQString(line_ ? line_->text() : withCrLfLineEnds(area_->toPlainText()));
}

// Each LF in the multi-line widget counts twice: "ab\ncd" holds 5 characters and gives 6.
int TextBox::textLength() const {
    const QString t = qtext();
    return static_cast<int>(t.size() + (area_ ? t.count(u'\n') : 0));
}

// Cuts by the callers' count, in which a multi-line LF costs 2. With a limit of 4, "abc\nd"
// becomes "abc": the LF would bring the count to 5, and a line end is not split. A limit of 0 cuts
// nothing.
QString TextBox::fitted(QString text) const {
    if (maxLength_ <= 0) return text;
    int units = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const int w = (area_ && text[i] == u'\n') ? 2 : 1;
        if (units + w > maxLength_) break;
        units += w;
    }
    // A cut between the two halves of a surrogate pair would leave half a character, so the first
    // half goes too.
    if (i > 0 && i < text.size() && text[i - 1].isHighSurrogate()) --i;
    text.truncate(i);
    return text;
}

// Line ends and length are settled before the comparison, so the new text is compared in the form
// the widget would hold. Otherwise a multi-line text with CR LF would look changed each time.
void TextBox::setText(std::string_view text) {
    QString q = toQString(text);
    if (area_) q = withLfLineEnds(q);
    q = fitted(q);
    if (q == qtext()) return;
    {
        QSignalBlocker block(widget());
        if (line_) {
            line_->setText(q);
            line_->setCursorPosition(0);
        } else {
            area_->setPlainText(q);
            // typed() does not run under the block, so lastText_ is updated here. With the old
            // text left in it, typing back to that text would pass for no change.
            lastText_ = q;
        }
    }
    // The block has ended by now, so a handler that edits the box gets its signals as usual.
    runHandler(onChange);
}

void TextBox::typed() {
    if (area_) {
        QString now = area_->toPlainText();
        const QString cut = fitted(now);
        if (cut.size() != now.size()) {
            // Typing or pasting past the limit: the excess is dropped, as a single-line box does.
            QSignalBlocker block(area_);
            // setPlainText sends the caret to the start, so its position is saved and put back,
            // held within the shorter text.
            const int pos = area_->textCursor().position();
            area_->setPlainText(cut);
            QTextCursor c = area_->textCursor();
            c.setPosition(std::min<int>(pos, static_cast<int>(cut.size())));
            area_->setTextCursor(c);
            now = cut;
        }
        // Qt signals formatting changes too, and a cut can restore the old text: with a limit of
        // 3, typing d after "abc" gives "abcd", cut back to "abc", and no change is reported.
        if (now == lastText_) return;
        lastText_ = now;
    }
    if (onChange) runFromWindowSystem([this] { onChange(); });
}

// True lets the key go on. A 0 from keyCodeOf means the hook is not asked; a 0 left by the hook
// means the key is swallowed. Any other code the hook writes does not alter the event the widget
// gets.
bool TextBox::keyDown(QKeyEvent* e) {
    if (!onKeyDown) return true;
    int code = keyCodeOf(e);
    if (code == 0) return true;
    runFromWindowSystem([&] { onKeyDown(code, shiftOf(e)); });
    if (code != 0) return true;
    e->accept();
    return false;
}

void TextBox::focusChanged(bool in, QFocusEvent* e) {
    if (!isUserFocusReason(e->reason())) return;
    const auto& hook = in ? onGotFocus : onLostFocus;
    if (hook) runFromWindowSystem([&hook] { hook(); });
}

// A QLineEdit cuts the text it holds to a lower limit at once, and with signals blocked no
// onChange runs. A multi-line box only notes the limit, which fitted() applies at the next change.
void TextBox::setMaxLength(int characters) {
    if (characters < 0) throw PropertyError("无效的属性值");
    maxLength_ = characters;
    if (line_) {
        QSignalBlocker block(line_);
        line_->setMaxLength(characters > 0 ? characters : 65535);
    }
}

bool TextBox::locked() const { return line_ ? line_->isReadOnly() : area_->isReadOnly(); }
void TextBox::setLocked(bool on) {
    if (line_)
        line_->setReadOnly(on);
    else
        area_->setReadOnly(on);
}

void TextBox::setPasswordChar(std::string_view ch) {
    passwordChar_ = std::string(ch);
    if (!line_) return;  // a multi-line box shows its text
    const QString q = toQString(ch);
    if (q.isEmpty()) {
        line_->setEchoMode(QLineEdit::Normal);
        line_->setStyleSheet(QString());
    } else {
        line_->setEchoMode(QLineEdit::Password);
        // The style property takes the character's code, so "*" is written as 42; only the first
        // character counts.
        line_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(q.at(0).unicode()));
    }
}

void TextBox::setAlignment(Align align) {
    align_ = align;
    if (line_) {
        // setAlignment replaces the vertical part as well, so it is given again to keep the text
        // centred in height.
        line_->setAlignment(qtAlign(align) | Qt::AlignVCenter);
    } else {
        // The option is read, changed and set back so that its other settings stay.
        QTextOption o = area_->document()->defaultTextOption();
        o.setAlignment(qtAlign(align));
        area_->document()->setDefaultTextOption(o);
    }
}

void TextBox::setBorder(bool on) {
    border_ = on;
    if (line_)
        line_->setFrame(on);
    else
        area_->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
}

// Walks the text, counting 2 per LF, until `position` is covered. In "ab\ncd", 4 gives 3, the
// start of the second line, while 3 falls inside the line end and steps back to 2. Single-line
// positions pass through unclamped.
int TextBox::toQtPosition(int position) const {
    if (!area_) return position;
    const QString t = qtext();
    int units = 0;
    qsizetype i = 0;
    while (i < t.size() && units < position) {
        units += t[i] == u'\n' ? 2 : 1;
        ++i;
    }
    if (units > position) --i;  // between CR and LF: before the line end
    return static_cast<int>(i);
}

// Adds one for each LF before the position: in "ab\ncd", box position 3 gives 4.
int TextBox::fromQtPosition(int position) const {
    if (!area_) return position;
    const QString t = qtext();
    return position + static_cast<int>(QStringView(t).left(position).count(u'\n'));
}

int TextBox::selStart() const {
    // QLineEdit gives -1 as the selection start when nothing is selected, so the caret stands in.
    if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return fromQtPosition(area_->textCursor().selectionStart());
}

// Placing the caret drops any selection, so set the start before the length.
void TextBox::setSelStart(int position) {
    if (position < 0) throw PropertyError("无效的属性值");
    const int len = static_cast<int>(qtext().size());
    const int p = std::min(toQtPosition(position), len);
    if (line_) {
        line_->setCursorPosition(p);
    } else {
        QTextCursor c = area_->textCursor();
        c.setPosition(p);
        area_->setTextCursor(c);
    }
}

int TextBox::selLength() const {
    if (line_) return static_cast<int>(line_->selectedText().size());
    const QTextCursor c = area_->textCursor();
    // Both ends are converted before subtracting, so a line end inside the selection counts two.
    return fromQtPosition(c.selectionEnd()) - fromQtPosition(c.selectionStart());
}

// Selects from the present start. In "ab\ncd" with start 1, a length of 3 ends at 4, which is box
// positions 1 to 3: the b and the line end.
void TextBox::setSelLength(int length) {
    if (length < 0) throw PropertyError("无效的属性值");
    const int start = selStart();
    const int end = std::min(start + length, textLength());
    const int qs = toQtPosition(start);
    const int qe = toQtPosition(end);
    if (line_) {
        line_->setSelection(qs, qe - qs);
    } else {
        QTextCursor c = area_->textCursor();
        c.setPosition(qs);
        c.setPosition(qe, QTextCursor::KeepAnchor);
        area_->setTextCursor(c);
    }
}

std::string TextBox::selText() const {
    if (line_) return fromQString(line_->selectedText());
    return fromQString(withCrLfLineEnds(area_->textCursor().selectedText()));
}

void TextBox::setSelText(std::string_view text) {
    const QString before = qtext();
    QString q = toQString(text);
    {
        QSignalBlocker block(widget());
        if (line_) {
            // insert replaces the selection and keeps to the line edit's own maximum length.
            line_->insert(q);
        } else {
            QTextCursor c = area_->textCursor();
            c.insertText(withLfLineEnds(q));
            // textCursor() returned a copy, so the visible caret follows only once it is set back.
            area_->setTextCursor(c);
            const QString cut = fitted(area_->toPlainText());
            if (cut.size() != area_->toPlainText().size()) {
                const int pos = area_->textCursor().position();
                area_->setPlainText(cut);
                QTextCursor k = area_->textCursor();
                k.setPosition(std::min<int>(pos, static_cast<int>(cut.size())));
                area_->setTextCursor(k);
            }
            lastText_ = area_->toPlainText();
        }
    }
    // Replacing a selection with the same text changes nothing and runs no onChange.
    if (qtext() != before) runHandler(onChange);
}

// The limit is set before the text, so the copied text meets the right one. Password character,
// alignment and border are copied only when they differ from the defaults, so the target should be
// a fresh box. The text is copied only between boxes of the same kind, without onChange.
void TextBox::copyDesignFrom(const TextBox& other) {
    Control::copyDesignFrom(other);
    setMaxLength(other.maxLength_);
    setLocked(other.locked());
    if (!other.passwordChar_.empty()) setPasswordChar(other.passwordChar_);
    if (other.align_ != Align::Left) setAlignment(other.align_);
    if (!other.border_) setBorder(false);
    QSignalBlocker block(widget());
    if (line_ && other.line_) {
        line_->setText(other.line_->text());
        line_->setCursorPosition(0);
    } else if (area_ && other.area_) {
        area_->setPlainText(other.area_->toPlainText());
        lastText_ = area_->toPlainText();
    }
}

}  // namespace molva::ui
