#include "platform/ui/classic_look.h"

#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionFocusRect>
#include <QTranslator>

#include "platform/text/file_size_limit.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/colors.h"

namespace molva::ui {

namespace {

// Classic control margins in pixels.
constexpr int kButtonTextInset = 3;  // border and focus line of a command button
constexpr int kComboArrowWidth = 16;
constexpr int kComboFrame = 1;
constexpr int kIndicator = 13;       // check box and option button squares
constexpr int kIndicatorSpacing = 4;

// The mark of the control that has the focus: a ring of a dark blue (white on a dark face) drawn
// whenever a control has the focus, at a window's opening as after Tab, since the base style marks
// the focus only after a key moved it, and then faintly (a half-transparent outline that vanishes
// on a coloured button). The ring differs from the face under it by more than 3 : 1 on any face.
constexpr QColor kFocusMark(0x00, 0x40, 0x80);

QColor focusMarkOn(const QColor& face) {
    constexpr double kMarkContrast = 3;
    return contrastRatio(fromQColor(face), fromQColor(kFocusMark)) >= kMarkContrast ? kFocusMark : QColor(Qt::white);
}

// A ring `width` pixels thick along the inside of the rectangle.
void drawRing(QPainter* painter, const QRect& r, int width, const QColor& colour) {
    if (r.width() <= 2 * width || r.height() <= 2 * width) return;
    painter->fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    painter->fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
    painter->fillRect(QRect(r.left(), r.top() + width, width, r.height() - 2 * width), colour);
    painter->fillRect(QRect(r.right() - width + 1, r.top() + width, width, r.height() - 2 * width), colour);
}

class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
        setObjectName(QStringLiteral("classic"));
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return kIndicator;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing: return kIndicatorSpacing;
        case PM_ButtonMargin: return 2 * kButtonTextInset;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_ItemViewItem) size.setHeight(size.height() + kTextUnderhang);
        return size;
    }

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        switch (element) {
        case SE_PushButtonContents:
            // A caption may use the whole face but the border and the focus line.
            return option->rect.adjusted(kButtonTextInset, kButtonTextInset, -kButtonTextInset, -kButtonTextInset);
        case SE_CheckBoxContents:
        case SE_RadioButtonContents: {
            const int x = kIndicator + kIndicatorSpacing;
            QRect r = option->rect;
            r.setLeft(r.left() + x);
            return visualRect(option->direction, option->rect, r);
        }
        default: return QProxyStyle::subElementRect(element, option, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        if (control == CC_ComboBox) {
            const QRect r = option->rect;
            const int arrow = std::min(kComboArrowWidth, std::max(0, r.width() - 2 * kComboFrame));
            switch (sub) {
            case SC_ComboBoxArrow:
                return visualRect(option->direction, r,
                                  QRect(r.right() - kComboFrame - arrow + 1, r.top() + kComboFrame, arrow,
                                        r.height() - 2 * kComboFrame));
            case SC_ComboBoxEditField:
                return visualRect(option->direction, r,
                                  QRect(r.left() + kComboFrame + 1, r.top() + kComboFrame,
                                        std::max(0, r.width() - 2 * kComboFrame - arrow - 1),
                                        r.height() - 2 * kComboFrame));
            case SC_ComboBoxListBoxPopup: return r;
            default: break;
            }
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
        case PE_FrameFocusRect: {
            // The focus rectangle of a check box's caption, a list's current row: a solid line.
            const auto* f = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
            const QColor back = f && f->backgroundColor.isValid() ? f->backgroundColor
                                                                    : option->palette.color(QPalette::Window);
            drawRing(painter, option->rect, 1, focusMarkOn(back));
            return;
        }
        case PE_FrameLineEdit:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            if (option->state & State_HasFocus)
                drawRing(painter, option->rect, 2, focusMarkOn(option->palette.color(QPalette::Base)));
            return;
        default: break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox && (option->state & State_HasFocus))
            drawRing(painter, option->rect, 2, focusMarkOn(option->palette.color(QPalette::Button)));
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        switch (element) {
        case CE_PushButton:
            QProxyStyle::drawControl(element, option, painter, widget);
            // Inside the button's border, outside its caption's room.
            if (option->state & State_HasFocus)
                drawRing(painter, option->rect.adjusted(1, 1, -1, -1), 2,
                         focusMarkOn(option->palette.color(QPalette::Button)));
            return;
        case CE_CheckBox:
        case CE_RadioButton:
            QProxyStyle::drawControl(element, option, painter, widget);
            if (option->state & State_HasFocus)
                drawRing(painter, option->rect, 1, focusMarkOn(option->palette.color(QPalette::Window)));
            return;
        case CE_ShapedFrame:
            QProxyStyle::drawControl(element, option, painter, widget);
            // The frame of a list that has the focus.
            if ((option->state & State_HasFocus) && qobject_cast<const QAbstractItemView*>(widget))
                drawRing(painter, option->rect, 2, focusMarkOn(option->palette.color(QPalette::Base)));
            return;
        case CE_PushButtonLabel:
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(option); b && b->icon.isNull()) {
                // Captions wrap onto further lines, centred, as the layouts expect of a button.
                QRect r = b->rect;
                if (b->state & (State_On | State_Sunken)) r.translate(1, 1);
                drawItemText(painter, r, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, b->palette,
                             b->state & State_Enabled, b->text, QPalette::ButtonText);
                return;
            }
            break;
        case CE_CheckBoxLabel:
        case CE_RadioButtonLabel:
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(option); b && b->icon.isNull()) {
                drawItemText(painter, b->rect,
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                             b->palette, b->state & State_Enabled, b->text, QPalette::WindowText);
                return;
            }
            break;
        case CE_MenuBarItem:
            if (const auto* m = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                m && (m->state & State_Selected) && (m->state & State_Enabled)) {
                // A menu title the keyboard reached (Alt, F10, the arrows) shows as one whose menu
                // is open: the base style marks only an open one.
                QStyleOptionMenuItem reached(*m);
                reached.state |= State_Sunken;
                QProxyStyle::drawControl(element, &reached, painter, widget);
                return;
            }
            break;
        case CE_ComboBoxLabel:
            if (const auto* c = qstyleoption_cast<const QStyleOptionComboBox*>(option); c && !c->editable) {
                const QRect r = subControlRect(CC_ComboBox, c, SC_ComboBoxEditField, widget);
                painter->save();
                painter->setClipRect(r);
                drawItemText(painter, r, Qt::AlignLeft | Qt::AlignVCenter, c->palette, c->state & State_Enabled,
                             c->currentText, QPalette::ButtonText);
                painter->restore();
                return;
            }
            break;
        default: break;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

QStringList layoutFontFamilies() {
    return {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
}

QFont layoutFont() {
    QFont f;
    f.setFamilies(layoutFontFamilies());
    f.setPointSize(9);
    return classicRendering(f);
}

QFont classicRendering(QFont font) {
    constexpr int kSmallestDrawn = 11;  // pixels: the sizes the layout face holds as drawings
    constexpr int kLargestDrawn = 16;
    const QStringList families = font.families().isEmpty() ? QStringList{font.family()} : font.families();
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool drawn = families.front().compare(layoutFontFamilies().front(), Qt::CaseInsensitive) == 0 &&
                       !font.bold() && std::lround(pixels) >= kSmallestDrawn && std::lround(pixels) <= kLargestDrawn &&
                       (!screen || screen->devicePixelRatio() == 1);
    font.setStyleStrategy(drawn ? QFont::NoAntialias : QFont::PreferDefault);
    return font;
}

bool layoutFontInstalled() {
    return QFontDatabase::families().contains(layoutFontFamilies().front(), Qt::CaseInsensitive);
}

int captionLineGap(const QFont& font) { return (QFontMetrics(font).height() + 3) / 6; }

QStyle* newClassicStyle() { return new ClassicStyle; }

void applyClassicLook(QApplication& app) {
    if (app.style() && app.style()->objectName() == QLatin1String("classic")) return;
    QApplication::setStyle(newClassicStyle());
    QApplication::setFont(layoutFont());
    // The program's locale is Chinese whatever the environment's: the types Qt's dialogs show
    // (and any number or date Qt writes) follow it.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Qt's own texts (the standard dialogs' captions and buttons) in Chinese, like the rest.
    static QTranslator* qtTexts = nullptr;
    if (!qtTexts) {
        qtTexts = new QTranslator(&app);
        if (qtTexts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtTexts);
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    text::treatFileSizeLimitAsWriteError();
    applyClassicLook(*this);
    busy_ = std::make_unique<BusyCursorWatch>();
}

Application::~Application() = default;

}  // namespace molva::ui
