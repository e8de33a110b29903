// The one look of the program. Every colour, font size, margin and row height
// is decided here or in the page and dialog bases; a page or dialog only says
// what a thing is (a title, an amount, a negative figure, a field in error),
// never how it looks.
//
// VtApplyTheme installs, once at start-up after the application object
// exists: the Chinese (China) default locale, a proxy style over Fusion
// (layout margins and spacing, right-aligned form labels, the dialog button
// order, item padding, icon sizes), the light application palette (one
// selection colour for every item view), the application font and the style
// sheet that reads the properties below. The program, the gallery and the
// tests call it, so they all see the same look.
#pragma once

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QIcon;
class QPainter;
class QRect;
class QWidget;

// Named colour roles. Nothing outside the theme writes a colour literal.
namespace VtThemeColor {
// A negative amount, a deficit, an error text and the border of a field in
// error: at least 5:1 contrast on white, the stripe and both selections.
constexpr QRgb Negative = 0xFFB00000;
constexpr QRgb Error = Negative;
// Gains and losses of investments and price moves, by the local convention:
// red for a gain or rise, green for a loss or fall (VtGrid::SetGainColumn,
// VtThemeGainColor). Never used for income, expense or a negative balance.
constexpr QRgb Rise = 0xFFB00000;
constexpr QRgb Fall = 0xFF00703A;
// The series of income and of expense in charts (bars, lines). Amounts in
// grids and labels are never coloured by their side: the column or caption
// says which they are, and only a value below zero takes Negative.
constexpr QRgb Income = 0xFF2F6DB5;
constexpr QRgb Expense = 0xFFE0862A;
// A link and a link-like button.
constexpr QRgb Link = 0xFF1F4E9A;
// The ring of the button that has the focus: a strong blue, plainly apart
// from the dark frame of the default button.
constexpr QRgb FocusRing = 0xFF0A64D6;
// Secondary text (hints, empty states, captions of lesser weight).
constexpr QRgb Muted = 0xFF666666;
// The warning band of a page and the balloons: background and its rule.
constexpr QRgb InfoBackground = 0xFFFFFFE1;
constexpr QRgb InfoBorder = 0xFFD8D2A8;
// Item views: plain rows, striped rows, the selection while the view has the
// focus and while it has not, the rules under rows and headers.
constexpr QRgb GridBandEven = 0xFFFFFFFF;
constexpr QRgb GridBandOdd = 0xFFF4F6F8;
constexpr QRgb SelectionFocused = 0xFFCCE8FF;
constexpr QRgb SelectionUnfocused = 0xFFE2E2E2;
constexpr QRgb GridRule = 0xFFE3E5E8;
constexpr QRgb HeaderBackground = 0xFFF3F4F6;
constexpr QRgb HeaderRule = 0xFFCDD1D6;
// The underline of link labels and other quiet rules on a window.
constexpr QRgb ButtonShadow = 0xFFA0A0A0;
// Text on a dark accent band, and the balloon's outline.
constexpr QRgb OnAccent = 0xFFFFFFFF;
constexpr QRgb BalloonBorder = 0xFF8C8660;
// The backdrop of a picture balloon.
constexpr QRgb PictureBackdrop = 0xFF000000;
// Printed text and rules (paper is white whatever the screen shows).
constexpr QRgb PrintText = 0xFF000000;
constexpr QRgb PrintRule = 0xFFD0D0D0;
constexpr QRgb Paper = 0xFFFFFFFF;
// The surround of pages in the print preview and its page shadow.
constexpr QRgb PreviewSurround = 0xFFA0A0A0;
constexpr QRgb PreviewShadow = 0xFF707070;
// Calendars and progress speak in the selection and link colours: red in them
// would read as a deficit. Only a progress past its limit is red.
// Calendar: a hot title and the selected day.
constexpr QRgb CalendarHot = 0xFF1F6FB2;
constexpr QRgb CalendarSelectedDay = SelectionFocused;
// Weekend days: plain text in the bare pop-up calendar, the link colour in
// the date edit's calendar.
constexpr QRgb CalendarPlainDay = 0xFF000000;
constexpr QRgb CalendarWeekend = Link;
// The month calendar and planner (their colour properties start from these):
// the surface, the title band, today's circle and the marks of days with
// entries, the selected day, days of the neighbouring months and today's
// band, the grid and week rules, the day numbers, a planner category.
constexpr QRgb MonthBackground = 0xFFFFFEF9;
constexpr QRgb MonthTitle = Link;
constexpr QRgb MonthTodayCircle = Link;
constexpr QRgb MonthMark = Link;
constexpr QRgb MonthSelected = SelectionFocused;
constexpr QRgb MonthTrailingDay = 0xFFC0C0C0;
constexpr QRgb MonthTodayBackground = SelectionUnfocused;
constexpr QRgb MonthGridLine = 0xFF919191;
constexpr QRgb MonthWeekLine = 0xFFC3BFAF;
constexpr QRgb MonthWeekRect = 0xFF808080;
constexpr QRgb MonthDayText = 0xFF000000;
constexpr QRgb PlannerCategory = Link;
// The three-colour progress bar: the low, middle and high end; the whole bar
// once its figure is past the limit (TALProgressBar::SetOverrun).
constexpr QRgb ProgressLow = SelectionFocused;
constexpr QRgb ProgressMiddle = 0xFF7FA6D9;
constexpr QRgb ProgressHigh = Link;
constexpr QRgb ProgressOver = Negative;
// Good and bad news where a screen's design names green and red for them:
// the plan calendar's planned income and expense, the budget page's bars
// (an expense within its budget or an income that reached its plan, and
// the reverse). Dark enough for white text on them and for text on the
// calendar's surface.
constexpr QRgb GoodNews = 0xFF1E8449;
constexpr QRgb BadNews = 0xFFC0392B;
constexpr QRgb BudgetGood = GoodNews;
constexpr QRgb BudgetBad = BadNews;
// The progress ring: the done part from its start to its end colour, the part
// still to do, and the disc inside the ring.
constexpr QRgb WheelDoneStart = 0xFF7FA6D9;
constexpr QRgb WheelDoneEnd = Link;
constexpr QRgb WheelRemain = 0xFFC0C0C0;
constexpr QRgb WheelInner = 0xFFFFFFFF;
} // namespace VtThemeColor

// Sizes on a 4 px grid.
namespace VtThemeMetric {
constexpr int LayoutMargin = 12;  // a widget's layout
constexpr int Spacing = 8;        // between the items of a layout
constexpr int DialogMargin = 16;  // around a dialog's content
constexpr int DialogMinWidth = 360;
constexpr int CellPadding = 6;    // left and right inside cells and headers
constexpr int SmallIcon = 16;     // menus, grids, buttons
constexpr int ToolBarIcon = 24;   // the main toolbar
} // namespace VtThemeMetric

// Properties the style sheet reads: a widget says what it is.
namespace VtThemeProperty {
// "title" (page title, 13 pt bold), "section" (10 pt bold), "secondary"
// (9 pt muted), "link", "negative", "warning" (the notice band).
constexpr const char *Text = "vtText";
// True while the field holds a value the dialog refused (red border).
constexpr const char *Error = "vtError";
// "dialog" on a dialog's content widget (dialog margins).
constexpr const char *Frame = "vtFrame";
} // namespace VtThemeProperty

// The family of the application font: "Noto Sans CJK SC" when installed,
// else "WenQuanYi Micro Hei", else the core's default user-interface font.
QString VtThemeFontFamily();
// The family printouts are drawn in: one whose characters are mapped back
// to themselves in a PDF ("WenQuanYi Micro Hei" carries no Kangxi radicals
// that share their glyphs with the ideographs, so "日期" extracts and is
// found as "日期"), else the application font's.
QString VtThemePrintFontFamily();
// The point size of body text: the larger of the desktop's size and 10 pt.
int VtThemeBodyPointSize();
// The smallest point size anything is drawn in (balloons, secondary text).
constexpr int VtThemeMinPointSize = 9;
// The height of one row of a grid, list or tree: font height + 8.
int VtThemeRowHeight();
// The application style sheet.
QString VtThemeStyleSheet();
// Applies locale, style, palette, font and style sheet to the application,
// and the drop-down keys below.
void VtApplyTheme();
// The house keys of a drop-down for buttons with a menu: Alt+Down and F4
// on a focused tool button (a split button such as a register's 更多) or
// push button with a menu open the menu, as they open a picker's list.
// Installed once for the application; a second call does nothing.
void VtInstallDropDownKeys();

// The one focus look of the program: a ring in VtThemeColor::FocusRing,
// AInset pixels inside ARect (a widget that paints itself draws it so).
void VtPaintFocusRing(QPainter *APainter, const QRect &ARect, int AInset = 0);

// Marks a widget as what it is (VtThemeProperty::Text) and refreshes its look.
void VtSetTextRole(QWidget *AWidget, const QString &ARole);
// The character a password edit shows for each typed character.
class QLineEdit;
void VtThemePasswordCharacter(QLineEdit *AEdit, QChar ACharacter);
// The colour of a gain or loss by its sign: Rise above zero, Fall below, and
// an invalid colour (the text colour) at zero.
QColor VtThemeGainColor(double AValue);
// Sets or clears the error mark of a field and refreshes its look.
void VtSetErrorMark(QWidget *AWidget, bool AError);
bool VtHasErrorMark(const QWidget *AWidget);

// The one item delegate of grids, lists and trees: one row height, the cell
// padding of the style, no focus frame around the current cell of a row
// selection, an item's own text colour kept on a selected row (a negative
// amount stays red), and the grey selection while the view has no focus.
// A view needing a delegate of its own derives it from this one.
class TVtItemDelegate : public QStyledItemDelegate
{
public:
    explicit TVtItemDelegate(QAbstractItemView *view);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A cell too narrow for its text ends it with "…" and shows it whole in
    // its tooltip (unless the cell has a tooltip of its own), in lines no
    // wider than nine tenths of the screen.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // Public so tests and printing read the option a cell is painted with.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QAbstractItemView *FView;
};

// Gives a notice surface (a balloon's panel) the notice background and the
// body font.
void VtThemeNotice(QWidget *AWidget, QRgb ABackground = VtThemeColor::InfoBackground);

// Gives an item view the shared item delegate (row height, padding, no
// per-cell focus frame, item colours kept on selection, grey selection while
// the view has no focus). The style does it for every view it polishes whose
// delegate is the plain default one.
void VtThemeItemView(QAbstractItemView *AView);

// Gives the main window's commands their icons and the frequent ones their
// standard shortcuts (new, open, print, help, back, forward), looked up by the
// actions' object names; the main toolbar shows 24 px icons beside the text.
// An action that already has a shortcut keeps it.
class QMainWindow;
void VtThemeMainWindow(QMainWindow *AWindow);

// The skins: six colour variants of the one theme (an accent and a light
// window background of the same hue), in swatch order, named as the
// preferences store them.
struct TVtSkin
{
    QRgb Color;       // the swatch
    const char *Name; // UTF-8, e.g. "Office蓝"
};
constexpr int VtSkinCount = 6;
const TVtSkin *VtSkins();
// Applies the variant of the named skin to the application's palette; false
// for a name that is no skin (nothing changes).
bool VtApplySkin(const QString &skinName);
// Gives a widget its own window background (a colour its caller was given,
// e.g. a pop-up colour property), filling it.
void VtThemeBackground(QWidget *AWidget, const QColor &AColor);

// An icon of the bundled set by name ("new", "open", "find", "print", ...);
// a null icon for an unknown name.
QIcon VtIcon(const QString &AName);
