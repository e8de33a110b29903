#include "VtTheme.h"

#include "DmUnit.h"
#include "VtDialogs.h"
#include "VtProgressLook.h"
#include "VtThemeWords.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>
#include <QToolTip>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QTextLayout>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionToolButton>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <cmath>
#include <typeinfo>

static void VtInitIconResource()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(vticons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

QString Hex(QRgb rgb)
{
    return QColor::fromRgb(rgb).name(QColor::HexRgb).toUpper();
}

// The desktop's own font size, read once before the theme replaces it.
double &DesktopPointSize()
{
    static double size = 0;
    return size;
}

class TVtProxyStyle : public QProxyStyle
{
public:
    explicit TVtProxyStyle(QStyle *base) : QProxyStyle(base) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
            // A dialog's content widget carries the dialog margin itself, so a
            // layout put on it adds none (and a layout that zeroes its own
            // margins cannot take the dialog's away).
            if (widget && widget->property(VtThemeProperty::Frame).toString() == QLatin1String("dialog"))
                return 0;
            if (widget && widget->isWindow())
                return VtThemeMetric::DialogMargin;
            return VtThemeMetric::LayoutMargin;
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing:
            return VtThemeMetric::Spacing;
        case PM_SmallIconSize:
        case PM_ButtonIconSize:
        case PM_ListViewIconSize:
            return VtThemeMetric::SmallIcon;
        case PM_ToolBarIconSize:
            return VtThemeMetric::ToolBarIcon;
        case PM_FocusFrameHMargin:
            // The item views pad their text by this margin + 1.
            if (qobject_cast<const QAbstractItemView *>(widget))
                return VtThemeMetric::CellPadding - 1;
            break;
        default:
            break;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // A panel's frame as four filled one-pixel strips inside its
        // rectangle, in the base style's colour: a drawn rectangle loses
        // its top and left lines at a fractional scale (150 %).
        if (element == PE_Frame && qobject_cast<const QFrame *>(widget)
            && !qobject_cast<const QAbstractScrollArea *>(widget)
            && !widget->inherits("QComboBoxPrivateContainer")) {
            const QRect r = option->rect;
            const QColor line = option->palette.window().color().darker(140).lighter(108);
            painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
            painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
            painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), line);
            painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), line);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // Every progress bar in the one look of progress, whichever class
        // draws it.
        // Under the application's style sheet a bar arrives in its parts:
        // the groove paints the whole, the done part and figure with it.
        if (element == CE_ProgressBarContents || element == CE_ProgressBarLabel)
            return;
        if (element == CE_ProgressBar || element == CE_ProgressBarGroove) {
            if (const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option)) {
                const int share = VtProgressShare(bar->minimum, bar->maximum, bar->progress);
                VtPaintProgress(painter, bar->rect, share, VtProgressBarColor(false),
                                bar->textVisible && bar->maximum > bar->minimum ? VtPercentText(share) : QString(),
                                bar->palette.color(QPalette::WindowText));
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        // The focused button carries a ring of its own inside its frame, so
        // the keyboard's place is plain and never taken for the default
        // button's frame.
        // Radios and check boxes carry the same ring round their text and
        // mark (the wizard's chosen type, a register's options), however
        // wide a form row stretches them.
        if ((element == CE_PushButton || element == CE_RadioButton || element == CE_CheckBox)
            && (option->state & State_HasFocus) && (option->state & State_Enabled))
            VtPaintFocusRing(painter, element == CE_PushButton ? option->rect : MarkAndTextRect(element, option, widget),
                           element == CE_PushButton ? 3 : 0);
        // A label Tab stops at (a figure's caption, a register's account
        // and range links) shows the ring round its text.
        if (element == CE_ShapedFrame && (option->state & State_HasFocus) && (option->state & State_Enabled))
            if (const auto *label = qobject_cast<const QLabel *>(widget); label && (label->focusPolicy() & Qt::TabFocus))
                VtPaintFocusRing(painter, LabelFocusRect(*label), 0);
    }

    // Round a check box's or radio's mark and text (and icon), with room
    // for the ring, rather than the whole width it was laid out to.
    QRect MarkAndTextRect(ControlElement AElement, const QStyleOption *AOption, const QWidget *AWidget) const
    {
        const bool check = AElement == CE_CheckBox;
        QRect around = proxy()->subElementRect(check ? SE_CheckBoxIndicator : SE_RadioButtonIndicator, AOption, AWidget);
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(AOption);
        if (button && !(button->text.isEmpty() && button->icon.isNull()))
            around |= proxy()->subElementRect(check ? SE_CheckBoxFocusRect : SE_RadioButtonFocusRect, AOption, AWidget);
        return around.adjusted(-3, -2, 3, 2).intersected(AOption->rect);
    }

    // Round the label's text (with what is drawn left of it, a drop-down
    // mark) rather than the whole width it was laid out to.
    static QRect LabelFocusRect(const QLabel &ALabel)
    {
        const QRect contents = ALabel.contentsRect();
        QRect text = ALabel.fontMetrics().boundingRect(contents, int(ALabel.alignment()), ALabel.text());
        if (ALabel.alignment() & Qt::AlignLeft)
            text.setLeft(contents.left());
        return text.adjusted(-2, -2, 3, 2).intersected(ALabel.rect());
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        // A focused tool button (a page's links, a split button, the
        // account button of a register) shows the ring too.
        if (control == CC_ToolButton && (option->state & State_HasFocus) && (option->state & State_Enabled))
            VtPaintFocusRing(painter, option->rect, 0);
        // A refused spin box keeps its own box and arrows; the error frame
        // is drawn round it (a style sheet border would replace both).
        if (control == CC_SpinBox && widget && widget->property(VtThemeProperty::Error).toBool()) {
            painter->save();
            painter->setPen(QColor::fromRgb(VtThemeColor::Error));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        // A tool button that drops its menu on a click draws the menu's
        // arrow in its bottom-right corner over the centred caption: widen
        // it so the caption keeps clear of the arrow on both sides.
        if (type == CT_ToolButton) {
            const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
            if (button && (button->features & QStyleOptionToolButton::HasMenu)
                && !(button->features & QStyleOptionToolButton::MenuButtonPopup) && !button->text.isEmpty()
                && button->toolButtonStyle != Qt::ToolButtonIconOnly) {
                const int indicator = proxy()->pixelMetric(PM_MenuButtonIndicator, option, widget);
                result.rwidth() += 2 * std::max(indicator - 4, 0);
            }
        }
        return result;
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        switch (hint) {
        case SH_DialogButtonLayout:
            return QDialogButtonBox::WinLayout;
        case SH_DialogButtonBox_ButtonsHaveIcons:
            return 0;
        case SH_FormLayoutLabelAlignment:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case SH_FormLayoutFormAlignment:
            return int(Qt::AlignLeft | Qt::AlignTop);
        case SH_FormLayoutFieldGrowthPolicy:
            return 2; // QFormLayout::AllNonFixedFieldsGrow
        case SH_FormLayoutWrapPolicy:
            return 0; // QFormLayout::DontWrapRows
        case SH_MessageBox_CenterButtons:
            return 0;
        case SH_ItemView_ShowDecorationSelected:
            return 1;
        default:
            break;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        // The message icons of Qt's own dialogs come from the bundled set too.
        static const QHash<int, const char *> names{{SP_MessageBoxInformation, "info"},
                                                    {SP_MessageBoxQuestion, "question"},
                                                    {SP_MessageBoxWarning, "warning"},
                                                    {SP_MessageBoxCritical, "error"}};
        if (const char *name = names.value(int(icon), nullptr)) {
            const QIcon own = VtIcon(QString::fromLatin1(name));
            if (!own.isNull())
                return own;
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            VtThemeItemView(view);
        // Wrapped text ends its lines between words.
        if (auto *label = qobject_cast<QLabel *>(widget))
            VtKeepLabelWords(label);
    }
    using QProxyStyle::polish;
};

QPalette ThemePalette(const QPalette &standard)
{
    QPalette pal = standard;
    const QColor text = pal.color(QPalette::Active, QPalette::Text);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, QColor::fromRgb(VtThemeColor::GridBandEven));
        pal.setColor(g, QPalette::AlternateBase, QColor::fromRgb(VtThemeColor::GridBandOdd));
        pal.setColor(g, QPalette::Highlight,
                     QColor::fromRgb(g == QPalette::Active ? VtThemeColor::SelectionFocused
                                                           : VtThemeColor::SelectionUnfocused));
        pal.setColor(g, QPalette::HighlightedText, g == QPalette::Disabled ? pal.color(g, QPalette::Text) : text);
        pal.setColor(g, QPalette::Link, QColor::fromRgb(VtThemeColor::Link));
        pal.setColor(g, QPalette::LinkVisited, QColor::fromRgb(VtThemeColor::Link));
        pal.setColor(g, QPalette::PlaceholderText, QColor::fromRgb(VtThemeColor::Muted));
        pal.setColor(g, QPalette::ToolTipBase, QColor::fromRgb(VtThemeColor::InfoBackground));
        pal.setColor(g, QPalette::ToolTipText, text);
    }
    return pal;
}

// A cell's text for its tooltip: a text wider than nine tenths of the
// screen in the tooltip's font is broken into lines that are not, so a
// long note shows whole instead of running off the screen's edge.
QString VtWrappedTip(const QString &AText, const QWidget *AView)
{
    const QFont font = QToolTip::font();
    const QScreen *screen = AView->screen();
    const int most = (screen ? screen->availableGeometry().width() : 800) * 9 / 10;
    if (QFontMetrics(font).horizontalAdvance(AText) <= most)
        return AText;
    QTextLayout layout(AText, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(most);
        lines << AText.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TVtItemDelegate::TVtItemDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), FView(view)
{
    view->installEventFilter(this);
}

QSize TVtItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), VtThemeRowHeight()));
    return size;
}

bool TVtItemDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The view itself is watched only for its focus (the base class would
    // take it for an editor).
    // The view is compared by address only and asked for its type before it
    // is used as a view: a view being torn down still reports focus changes,
    // and its scroll area is gone by then (converting the pointer would
    // already treat it as a whole view).
    if (static_cast<const void *>(watched) == static_cast<const void *>(FView)) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (auto *view = qobject_cast<QAbstractItemView *>(watched))
                view->viewport()->update();
        }
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool TVtItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    if (event && view && event->type() == QEvent::ToolTip && index.isValid()
        && !index.data(Qt::ToolTipRole).isValid()) {
        QStyleOptionViewItem shown = option;
        initStyleOption(&shown, index);
        // The room the style gives the text, less its own margin either
        // side: where the text is wider, the cell ends it with "…".
        const QWidget *widget = shown.widget ? shown.widget : view;
        const QRect textRect = widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &shown, widget);
        const int margin = widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        if (!shown.text.isEmpty() && !shown.text.contains(QLatin1Char('\n'))
            && QFontMetrics(shown.font).horizontalAdvance(shown.text) > textRect.width() - 2 * margin) {
            // Gone once the mouse leaves the cell.
            QToolTip::showText(event->globalPos(), VtWrappedTip(shown.text, view), view->viewport(),
                               view->visualRect(index));
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void TVtItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
    if (!FView->hasFocus())
        option->state &= ~QStyle::State_Active;
    // A negative amount stays red on a selected row.
    if (index.data(Qt::ForegroundRole).isValid())
        option->palette.setBrush(QPalette::HighlightedText, option->palette.brush(QPalette::Text));
    // What is internal is not spelled out: a yes mark ("√", as pages store
    // it, so sorting and export keep it) shows the set's check icon, centred;
    // the open end of a period ("no end", 2999-12-31) shows blank.
    if (option->text == QStringLiteral("√")) {
        option->text.clear();
        option->icon = VtIcon(QStringLiteral("check"));
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(VtThemeMetric::SmallIcon, VtThemeMetric::SmallIcon);
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = Qt::AlignCenter;
    } else if (option->text.startsWith(QStringLiteral("2999-12-31"))
               || option->text.startsWith(QStringLiteral("2999年12月31日"))) {
        option->text.clear();
    }
}

// Families are asked for by name through hasFamily: the font list names a
// family in the locale's language where the font has such a name (under
// zh_CN "文泉驿微米黑", not "WenQuanYi Micro Hei"), and a font asked for by
// any of its names is the same font.
QString VtThemeFontFamily()
{
    for (const char *name : {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}) {
        const QString family = QString::fromLatin1(name);
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return GetDefaultFontName();
}

QString VtThemePrintFontFamily()
{
    const QString family = QStringLiteral("WenQuanYi Micro Hei");
    return QFontDatabase::hasFamily(family) ? family : VtThemeFontFamily();
}

int VtThemeBodyPointSize()
{
    if (DesktopPointSize() <= 0)
        DesktopPointSize() = QGuiApplication::font().pointSizeF();
    return std::max(10, int(std::lround(DesktopPointSize())));
}

int VtThemeRowHeight()
{
    return QFontMetrics(QApplication::font()).height() + 8;
}

QString VtThemeStyleSheet()
{
    const int body = VtThemeBodyPointSize();
    QString css = QStringLiteral(
        // the notice band of a page
        "#PnlTopHint { background-color: %1; border-bottom: 1px solid %2; }\n"
        "#PnlTopHint QToolButton#btnnoalert { color: %3; }\n"
        // the type scale
        "*[vtText=\"title\"] { font-size: 13pt; font-weight: bold; }\n"
        "*[vtText=\"section\"] { font-size: %4pt; font-weight: bold; }\n"
        "*[vtText=\"secondary\"] { font-size: %5pt; color: %6; }\n"
        "*[vtText=\"link\"] { color: %3; }\n"
        "*[vtText=\"onAccent\"] { color: %13; }\n"
        "*[vtText=\"negative\"], *[vtText=\"error\"] { color: %7; }\n"
        "*[vtText=\"warning\"] { background-color: %1; border: 1px solid %2; padding: 8px; }\n"
        // amounts are typed and shown right-aligned
        "QLineEdit[vtText=\"money\"] { qproperty-alignment: 'AlignRight | AlignVCenter'; }\n"
        // a field the dialog refused
        // (a spin box takes its frame from the style, so its arrows stay)
        "QLineEdit[vtError=\"true\"], QComboBox[vtError=\"true\"], "
        "QPlainTextEdit[vtError=\"true\"], QTextEdit[vtError=\"true\"] "
        "{ border: 1px solid %7; border-radius: 2px; padding: 2px; background-color: %8; }\n"
        // grid headers: flat, padded, one rule below, no stub beyond the last column
        "QHeaderView { background-color: %9; border: none; }\n"
        "QHeaderView::section { background-color: %9; padding: 0px %10px; border: none; "
        "border-bottom: 1px solid %11; border-right: 1px solid %12; }\n"
        "QTableView { gridline-color: %12; }\n"
        // a focused grid or list shows it, a row current or not
        "QTableView:focus, QTreeView:focus, QListView:focus { border: 1px solid %14; }\n");
    return css.arg(Hex(VtThemeColor::InfoBackground), Hex(VtThemeColor::InfoBorder), Hex(VtThemeColor::Link))
        .arg(body)
        .arg(VtThemeMinPointSize)
        .arg(Hex(VtThemeColor::Muted), Hex(VtThemeColor::Error), Hex(VtThemeColor::GridBandEven),
             Hex(VtThemeColor::HeaderBackground))
        .arg(VtThemeMetric::CellPadding)
        .arg(Hex(VtThemeColor::HeaderRule), Hex(VtThemeColor::GridRule))
        .arg(Hex(VtThemeColor::OnAccent), Hex(VtThemeColor::FocusRing));
}

namespace {

class TDropDownKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool drop = (key->key() == Qt::Key_Down && mods == Qt::AltModifier)
                          || (key->key() == Qt::Key_F4 && mods == Qt::NoModifier);
        if (!drop)
            return false;
        if (auto *tool = qobject_cast<QToolButton *>(watched); tool && tool->isEnabled()
            && (tool->menu() || (tool->popupMode() != QToolButton::DelayedPopup && !tool->actions().isEmpty()))) {
            tool->showMenu();
            return true;
        }
        if (auto *push = qobject_cast<QPushButton *>(watched); push && push->isEnabled() && push->menu()) {
            push->showMenu();
            return true;
        }
        return false;
    }
};

} // namespace

void VtInstallDropDownKeys()
{
    static QPointer<TDropDownKeys> keys;
    if (keys || !qApp)
        return;
    keys = new TDropDownKeys(qApp);
    qApp->installEventFilter(keys);
}

void VtApplyTheme()
{
    VtInstallDropDownKeys();
    VtInitIconResource();
    VtApplyLocale();
    VtThemeBodyPointSize(); // keeps the desktop's size before it is replaced
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        auto *style = new TVtProxyStyle(fusion);
        QApplication::setStyle(style);
        QApplication::setPalette(ThemePalette(style->standardPalette()));
    }
    QFont font(VtThemeFontFamily(), VtThemeBodyPointSize());
    QApplication::setFont(font);
    // Qt would append the display name to every window title.
    QGuiApplication::setApplicationDisplayName(QString());
    qApp->setStyleSheet(VtThemeStyleSheet());
}

void VtSetTextRole(QWidget *AWidget, const QString &ARole)
{
    if (!AWidget)
        return;
    AWidget->setProperty(VtThemeProperty::Text, ARole);
    AWidget->style()->unpolish(AWidget);
    AWidget->style()->polish(AWidget);
    AWidget->update();
}

void VtThemePasswordCharacter(QLineEdit *AEdit, QChar ACharacter)
{
    if (AEdit)
        AEdit->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(ACharacter.unicode()));
}

QColor VtThemeGainColor(double AValue)
{
    if (AValue > 0)
        return QColor::fromRgb(VtThemeColor::Rise);
    if (AValue < 0)
        return QColor::fromRgb(VtThemeColor::Fall);
    return QColor();
}

void VtSetErrorMark(QWidget *AWidget, bool AError)
{
    if (!AWidget || VtHasErrorMark(AWidget) == AError)
        return;
    AWidget->setProperty(VtThemeProperty::Error, AError);
    AWidget->style()->unpolish(AWidget);
    AWidget->style()->polish(AWidget);
    AWidget->update();
}

bool VtHasErrorMark(const QWidget *AWidget)
{
    return AWidget && AWidget->property(VtThemeProperty::Error).toBool();
}

void VtThemeNotice(QWidget *AWidget, QRgb ABackground)
{
    if (!AWidget)
        return;
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(ABackground));
    palette.setColor(QPalette::Base, QColor::fromRgb(ABackground));
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Text));
    AWidget->setPalette(palette);
    AWidget->setFont(QApplication::font());
}

void VtThemeItemView(QAbstractItemView *AView)
{
    if (!AView)
        return;
    QAbstractItemDelegate *current = AView->itemDelegate();
    if (current && dynamic_cast<TVtItemDelegate *>(current))
        return;
    // Only the plain default delegate is replaced; a view with a delegate of
    // its own (combo pop-ups, calendars, editors) keeps it.
    if (current && typeid(*current) != typeid(QStyledItemDelegate))
        return;
    AView->setItemDelegate(new TVtItemDelegate(AView));
    if (current && current->parent() == AView)
        current->deleteLater();
}

void VtThemeMainWindow(QMainWindow *AWindow)
{
    if (!AWindow)
        return;
    struct Look
    {
        const char *name;
        const char *icon;
        QKeySequence::StandardKey key;
    };
    static const Look looks[] = {
        {"timback", "back", QKeySequence::Back},
        {"timforward", "forward", QKeySequence::Forward},
        {"timhome", "home", QKeySequence::UnknownKey},
        {"timwastebook", "record", QKeySequence::UnknownKey},
        {"timaccount", "book", QKeySequence::UnknownKey},
        {"timspendbook", "report", QKeySequence::UnknownKey},
        {"timinvebook", "report", QKeySequence::UnknownKey},
        {"timplancenter", "calendar", QKeySequence::UnknownKey},
        {"timreport", "report", QKeySequence::UnknownKey},
        {"timinex", "settings", QKeySequence::UnknownKey},
        {"timonline", "info", QKeySequence::UnknownKey},
        {"timnewalert", "warning", QKeySequence::UnknownKey},
        {"timhelptopic", "help", QKeySequence::UnknownKey},
        {"actnewfile", "new", QKeySequence::New},
        {"actopenfile", "open", QKeySequence::Open},
        {"actprint", "print", QKeySequence::Print},
        {"actbackupfile", "backup", QKeySequence::UnknownKey},
        {"actrestorefile", "restore", QKeySequence::UnknownKey},
        {"actchangepassword", "lock", QKeySequence::UnknownKey},
        {"actwastebook", "record", QKeySequence::UnknownKey},
        {"actcalendar", "calendar", QKeySequence::UnknownKey},
        {"actoption", "settings", QKeySequence::UnknownKey},
        {"acthelptopic", "help", QKeySequence::HelpContents},
        {"actclose", "exit", QKeySequence::UnknownKey},
    };
    const QList<QAction *> actions = AWindow->findChildren<QAction *>();
    for (const Look &look : looks) {
        for (QAction *action : actions) {
            if (action->objectName() != QLatin1String(look.name))
                continue;
            action->setIcon(VtIcon(QString::fromLatin1(look.icon)));
            if (look.key != QKeySequence::UnknownKey && action->shortcut().isEmpty()) {
                // A key another command already answers stays with it.
                const QList<QKeySequence> keys = QKeySequence::keyBindings(look.key);
                bool taken = false;
                for (QAction *other : actions)
                    taken = taken || (other != action && !keys.isEmpty() && other->shortcuts().contains(keys.first()));
                if (!taken)
                    action->setShortcuts(look.key);
            }
        }
    }
    // The caption under its icon: a button is as wide as its caption, not
    // icon and caption side by side, so the main window at its first size
    // (1024 wide) has every item of its toolbar in reach, none behind the
    // "»" overflow, also with a desktop font above 10 pt.
    for (QToolBar *bar : AWindow->findChildren<QToolBar *>()) {
        bar->setIconSize(QSize(VtThemeMetric::ToolBarIcon, VtThemeMetric::ToolBarIcon));
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
}

QIcon VtIcon(const QString &AName)
{
    VtInitIconResource();
    const QString path = QStringLiteral(":/vticons/%1.svg").arg(AName);
    if (!QFile::exists(path))
        return QIcon();
    return QIcon(path);
}

namespace {

const TVtSkin kSkins[VtSkinCount] = {
    {qRgb(21, 179, 253), "Office蓝"},  {qRgb(164, 200, 162), "Office绿"}, {qRgb(255, 230, 244), "Office粉"},
    {qRgb(199, 201, 206), "Office银"}, {qRgb(236, 175, 0), "Office黄"},   {qRgb(98, 149, 255), "Office天蓝"},
};

// The palette of the theme as it was before any skin.
QPalette &SkinBasePalette()
{
    static QPalette palette = QApplication::palette();
    return palette;
}

} // namespace

const TVtSkin *VtSkins()
{
    return kSkins;
}

bool VtApplySkin(const QString &skinName)
{
    for (const TVtSkin &skin : kSkins) {
        if (skinName != QString::fromUtf8(skin.Name))
            continue;
        QPalette palette = SkinBasePalette();
        const QColor swatch = QColor::fromRgb(skin.Color);
        // A light swatch gives a darker accent so selected text stays readable.
        const QColor accent = swatch.lightness() > 170 ? swatch.darker(160) : swatch;
        palette.setColor(QPalette::Highlight, accent);
        palette.setColor(QPalette::Link, accent.darker(130));
        const QColor base = palette.color(QPalette::Window);
        const QColor window = QColor::fromHsl(swatch.hslHue() < 0 ? base.hslHue() : swatch.hslHue(),
                                              qMin(60, swatch.hslSaturation()), qMax(base.lightness(), 238));
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Button, window);
        QApplication::setPalette(palette);
        return true;
    }
    return false;
}

void VtThemeBackground(QWidget *AWidget, const QColor &AColor)
{
    if (!AWidget || !AColor.isValid())
        return;
    QPalette palette = AWidget->palette();
    palette.setColor(QPalette::Window, AColor);
    AWidget->setPalette(palette);
    AWidget->setAutoFillBackground(true);
}

void VtPaintFocusRing(QPainter *APainter, const QRect &ARect, int AInset)
{
    APainter->save();
    APainter->setRenderHint(QPainter::Antialiasing);
    APainter->setPen(QPen(QColor::fromRgb(VtThemeColor::FocusRing), 2));
    APainter->setBrush(Qt::NoBrush);
    APainter->drawRoundedRect(QRectF(ARect).adjusted(AInset + 1, AInset + 1, -AInset - 1, -AInset - 1), 2, 2);
    APainter->restore();
}
