/*
 * Draws a seven by seven month grid and wraps it in a drop-down window for a date edit. The grid
 * keeps one date; from it UpdateCalendar derives the offset and the selected cell that painting,
 * hit testing and cell texts all read, so it must run after a change of date or week start. A
 * changed date is then announced with Changed, which the pop-up uses to rewrite its year and month
 * titles. WriteValue loads the edit's value into the grid, a click on a day or on the today button
 * calls CloseUp, and ReadValue gives the date back without its time.
 */
#include "VtRxCalendar.h"

#include "CnCalendar.h"
#include "VtCalendar.h"
#include "VtTheme.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// ---------------------------------------------------------------- grid

TBasicPopupCalendar::TBasicPopupCalendar(QWidget *parent) : QWidget(parent), FDate(TDateTime::Now())
{
    // The offset and the selected cell are derived from FDate, so they must be computed once
    // before the first paint.
    UpdateCalendar();
}

TDateTime TBasicPopupCalendar::CalendarDate() const
{
    return FDate;
}

void TBasicPopupCalendar::SetCalendarDate(TDateTime AValue)
{
    // Setting the same date again emits nothing, which keeps listeners from reacting to a change
    // that did not happen.
    if (AValue == FDate)
        return;
    FDate = AValue;
    // The grid is recomputed before the signal, so a slot on Changed already reads a selected cell
    // that matches the new date.
    UpdateCalendar();
    emit Changed();
}

void TBasicPopupCalendar::SetUseCurrentDate(bool AValue)
{
    FUseCurrentDate = AValue;
    // This goes through SetCalendarDate because ChangeDate would clear the flag that was just set.
    if (AValue)
        SetCalendarDate(TDateTime::Now());
}

void TBasicPopupCalendar::ChangeDate(TDateTime AValue)
{
    // The flag is cleared before the comparison, so choosing the date already shown also ends the
    // use of the current date.
    FUseCurrentDate = false;
    if (AValue == FDate)
        return;
    FDate = AValue;
    UpdateCalendar();
    emit Changed();
}

void TBasicPopupCalendar::SetYear(int AValue)
{
    if (AValue < 1 || AValue > 9999)
        return;
    // The day is clamped to the length of the target month: 29 February 2024 moved to 2023 becomes
    // 28 February. The time of day is added back afterwards, because Encode is given only the date
    // parts.
    const int day = std::min(Day(), MonthDays(AValue, Month()));
    ChangeDate(TDateTime::Encode(AValue, Month(), day).AddMSecs(FDate.TimeMSecs()));
}

void TBasicPopupCalendar::SetMonth(int AValue)
{
    if (AValue < 1 || AValue > 12)
        return;
    const int day = std::min(Day(), MonthDays(Year(), AValue));
    ChangeDate(TDateTime::Encode(Year(), AValue, day).AddMSecs(FDate.TimeMSecs()));
}

void TBasicPopupCalendar::SetDay(int AValue)
{
    // A day outside the shown month is ignored, not carried over into the next month.
    if (AValue < 1 || AValue > MonthDays(Year(), Month()))
        return;
    ChangeDate(TDateTime::Encode(Year(), Month(), AValue).AddMSecs(FDate.TimeMSecs()));
}

void TBasicPopupCalendar::SetStartOfWeek(TDayOfWeekName AValue)
{
    FStartOfWeek = AValue;
    // Another week start moves the days to other columns while the date stays the same, so the
    // grid is recomputed but Changed is not emitted.
    UpdateCalendar();
}

void TBasicPopupCalendar::PrevMonth()
{
    ChangeDate(AddMonths(FDate, -1));
}

void TBasicPopupCalendar::NextMonth()
{
    ChangeDate(AddMonths(FDate, 1));
}

void TBasicPopupCalendar::PrevYear()
{
    ChangeDate(AddYears(FDate, -1));
}

void TBasicPopupCalendar::NextYear()
{
    ChangeDate(AddYears(FDate, 1));
}

// Derives the grid from the date. FMonthOffset is the day number that falls in column 0 of row 1,
// and it lies between -5 and 1; a value below 1 means that the row starts with empty cells.
void TBasicPopupCalendar::UpdateCalendar()
{
    const QDate first(Year(), Month(), 1);
    // Sunday = 1 .. Saturday = 7, as the week-start arithmetic counts.
    const int sundayBased = first.dayOfWeek() % 7 + 1;
    const int w = (sundayBased - int(FStartOfWeek) + 7) % 7;
    // With w = 1 the offset is 1 and day 1 stands in column 0; with w = 2 it is 0, which puts day
    // 1 in column 1. For w = 0 the formula 2 - w would give 2 and lose day 1, so -5 is used and
    // day 1 lands in column 6.
    FMonthOffset = w == 0 ? -5 : 2 - w;
    // The inverse of the formula in CellText. Day 15 with offset -5 gives k = 20, thus column 6
    // and row 3, and CellText finds 6 - 5 + 14 = 15 there. The largest k is 31 + 5 = 36, which is
    // row 6, so six day rows are enough.
    const int k = Day() - FMonthOffset;
    FCol = k % 7;
    FRow = k / 7 + 1;
    update();
}

QString TBasicPopupCalendar::CellText(int ACol, int ARow) const
{
    static const char16_t *names[7] = {u"周一", u"周二", u"周三", u"周四", u"周五", u"周六", u"周日"};
    if (ACol < 0 || ACol > 6 || ARow < 0 || ARow > 6)
        return QString();
    if (ARow == 0)
        return QString::fromUtf16(names[ACol]);
    const int day = ACol + FMonthOffset + (ARow - 1) * 7;
    // Cells before day 1 and after the last day are empty strings; the mouse handlers and the
    // drawing use this emptiness to tell that a cell holds no day.
    if (day < 1 || day > MonthDays(Year(), Month()))
        return QString();
    return QString::number(day);
}

bool TBasicPopupCalendar::IsWeekendColumn(int ACol) const
{
    return FWeekends.Contains(TDayOfWeekName((ACol + int(FStartOfWeek)) % 7));
}

QRect TBasicPopupCalendar::CellRect(int ACol, int ARow) const
{
    // Whole pixels per cell: a grid 216 wide and 124 high gets cells of 30 by 17 and leaves 6
    // pixels at the right and 5 at the bottom unused. MouseToCell divides the same way, and the
    // two must stay in step.
    const int w = width() / 7;
    const int h = height() / 7;
    return QRect(ACol * w, ARow * h, w, h);
}

bool TBasicPopupCalendar::MouseToCell(const QPoint &APos, int &ACol, int &ARow) const
{
    // The lower bound of 1 avoids a division by zero when the widget is narrower or lower than
    // seven pixels.
    const int w = std::max(1, width() / 7);
    const int h = std::max(1, height() / 7);
    ACol = APos.x() / w;
    ARow = APos.y() / h;
    // The signs of the position are tested too, because integer division rounds toward zero and a
    // point at x = -3 would otherwise count as column 0. Points in the unused right or bottom
    // strip give column or row 7 and are refused. The output values are set even when the result
    // is false.
    return APos.x() >= 0 && APos.y() >= 0 && ACol < 7 && ARow < 7;
}

void TBasicPopupCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col)
            DrawCell(painter, col, row, CellRect(col, row));
    }
}

void TBasicPopupCalendar::DrawCell(QPainter &APainter, int ACol, int ARow, const QRect &ARect)
{
    const QString text = CellText(ACol, ARow);
    if (ARow == 0) {
        APainter.fillRect(ARect, QColor::fromRgb(VtThemeColor::CalendarHot));
        APainter.setPen(QColor::fromRgb(VtThemeColor::OnAccent));
    } else if (IsWeekendColumn(ACol) && !(ACol == FCol && ARow == FRow)) {
        APainter.setPen(FWeekendColor);
    } else {
        APainter.setPen(palette().color(QPalette::Text));
    }
    APainter.drawText(ARect, Qt::AlignCenter, text);
}

void TBasicPopupCalendar::mousePressEvent(QMouseEvent *event)
{
    int col = 0, row = 0;
    // The press selects the day and the release reports the click, so the date is already the
    // pressed day when the pop-up closes on DayClicked. MouseToCell must come before the row test,
    // as it fills in col and row.
    if (event->button() == Qt::LeftButton && !FReadOnly && MouseToCell(event->position().toPoint(), col, row)
        && row > 0 && !CellText(col, row).isEmpty())
        SetDay(CellText(col, row).toInt());
    event->accept();
}

void TBasicPopupCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    int col = 0, row = 0;
    event->accept();
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier
        && MouseToCell(event->position().toPoint(), col, row) && row > 0 && !CellText(col, row).isEmpty())
        emit DayClicked();
}

// Returning true means that the key is used up, even when the date did not move.
bool TBasicPopupCalendar::HandleKey(int AKey, Qt::KeyboardModifiers AModifiers, const QString &AText)
{
    // The keypad bit is masked out because keys of the numeric pad carry it; with another
    // modifier, such as Ctrl, the key is left to the caller.
    if ((AModifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const bool keypad = AModifiers & Qt::KeypadModifier;
    if (AKey == Qt::Key_Left || (keypad && AKey == Qt::Key_Minus) || AText == QLatin1String("-")) {
        ChangeDate(FDate.AddDays(-1));
        return true;
    }
    if (AKey == Qt::Key_Right || (keypad && AKey == Qt::Key_Plus) || AText == QLatin1String("+")) {
        ChangeDate(FDate.AddDays(1));
        return true;
    }
    if (AKey == Qt::Key_Up || AKey == Qt::Key_Down) {
        // The cell above or below, when it holds a day of this month.
        const int day = Day() + (AKey == Qt::Key_Up ? -7 : 7);
        // The selection does not leave the month this way: Up on day 5 gives -2 and does nothing,
        // while Up on day 12 gives 5.
        if (day >= 1 && day <= MonthDays(Year(), Month()))
            SetDay(day);
        return true;
    }
    // The comparison ignores case, so the key also works with Caps Lock on.
    if (AText.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0) {
        ChangeDate(TDateTime::Today());
        return true;
    }
    return false;
}

void TBasicPopupCalendar::keyPressEvent(QKeyEvent *event)
{
    if (!HandleKey(event->key(), event->modifiers(), event->text()))
        QWidget::keyPressEvent(event);
}

TVtLocCalendar::TVtLocCalendar(QWidget *parent) : TBasicPopupCalendar(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("calLocCalendar"));
}

void TVtLocCalendar::DrawCell(QPainter &APainter, int ACol, int ARow, const QRect &ARect)
{
    if (ARow > 0 && !CellText(ACol, ARow).isEmpty()) {
        const QDate today = TDateTime::Today().Date();
        const int day = CellText(ACol, ARow).toInt();
        // Year and month are compared as well, since the day number alone would match in every
        // month shown.
        const bool isToday = today.year() == Year() && today.month() == Month() && today.day() == day;
        const bool selected = ACol == SelectedCol() && ARow == SelectedRow();
        // Today gets only the frame, even when it is the selected day.
        if (selected && !isToday)
            APainter.fillRect(ARect.adjusted(1, 1, -1, -1), QColor::fromRgb(VtThemeColor::CalendarSelectedDay));
        if (isToday) {
            APainter.save();
            APainter.setPen(palette().color(QPalette::Highlight));
            // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle at the
            // right and bottom, hence -2 here, where the fill above uses -1; both cover the same
            // area.
            APainter.drawRect(ARect.adjusted(1, 1, -2, -2));
            APainter.restore();
        }
    }
    // The base draws the text last, so the fill and the frame lie beneath it.
    TBasicPopupCalendar::DrawCell(APainter, ACol, ARow, ARect);
}

// ---------------------------------------------------------------- pop-up

TVtPopupCalendar::TVtPopupCalendar(TVtComboEdit *editor) : TVtTBXPopupWindow(editor)
{
    setObjectName(QStringLiteral("VtPopupCalendar"));
    const TDateTime today = TDateTime::Today();
    // The today button carries the lunar text; the window is as wide as it
    // needs, at least the classic 220 pixels.
    FToday = new QPushButton(this);
    FToday->setObjectName(QStringLiteral("btnToday"));
    FToday->setFlat(true);
    FToday->setFocusPolicy(Qt::NoFocus);
    FToday->setText(QStringLiteral("今天：") + VtCalendarDayText(today.Date()) + QStringLiteral("  ")
                    + GetLunarDateText(today));
    FToday->setToolTip(QStringLiteral("点击转到今天"));
    // The button is made first because the width of its text decides the width of the whole
    // window; it moves into the bottom panel further down.
    const int width = std::max(220, FToday->sizeHint().width() + 16);
    const int height = 190;
    setFixedSize(width, height);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlCalendarTop"));
    // Mouse events that the panel does not handle stop here and do not travel on to the pop-up
    // window.
    top->setAttribute(Qt::WA_NoMousePropagation);
    top->setGeometry(1, 1, width - 2, 39);
    // The positions below are laid out for a width of 220, and shift centres them in a wider
    // window. At a width of 260 it is 20, so the first arrow stands at 4 + 20 - 1 = 23; the -1
    // makes up for the panel itself starting at x = 1.
    const int shift = (width - 220) / 2;
    const struct
    {
        int x;
        Qt::ArrowType arrow;
        const char16_t *hint;
        const char *name;
    } nav[4] = {{4, Qt::LeftArrow, u"上年", "btnPrevYear"},
                {80, Qt::RightArrow, u"下年", "btnNextYear"},
                {126, Qt::LeftArrow, u"上月", "btnPrevMonth"},
                {190, Qt::RightArrow, u"下月", "btnNextMonth"}};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QToolButton(top);
        button->setObjectName(QString::fromLatin1(nav[i].name));
        button->setArrowType(nav[i].arrow);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QString::fromUtf16(nav[i].hint));
        button->setProperty("vtCalendarNav", true);
        button->setGeometry(nav[i].x + shift - 1, 8, 20, 20);
        FNav[i] = button;
    }
    auto makeTitle = [&](const char *name, int x, const char16_t *hint) {
        auto *label = new QLabel(top);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_Hover);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QString::fromUtf16(hint));
        label->setGeometry(x + shift - 5, 8, 48, 20);
        // A QLabel has no click signal, so eventFilter catches the mouse press on the titles.
        label->installEventFilter(this);
        return label;
    };
    FYearTitle = makeTitle("lblYearTitle", 32, u"点击选择年份");
    FMonthTitle = makeTitle("lblMonthTitle", 148, u"点击选择月份");

    FCalendar = new TVtLocCalendar(this);
    // The grid fills the space between the top panel, which ends at 40, and the bottom panel,
    // which takes the last 26 pixels.
    FCalendar->setGeometry(2, 40, width - 4, height - 40 - 26);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlCalendarBottom"));
    bottom->setAttribute(Qt::WA_NoMousePropagation);
    bottom->setGeometry(1, height - 26, width - 2, 25);
    auto *line = new QFrame(bottom);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(3, 0, width - 8, 1);
    FToday->setParent(bottom);
    // The geometry is set after the change of parent because it is relative to the bottom panel,
    // and setParent resets the position.
    FToday->setGeometry(0, 1, width - 2, 24);

    FYearMonthPanel = new QWidget(this);
    FYearMonthPanel->setObjectName(QStringLiteral("pnlYearMonth"));
    FYearMonthPanel->setAttribute(Qt::WA_NoMousePropagation);
    // The panel lies over the calendar and needs an opaque background, or the grid would show
    // through.
    FYearMonthPanel->setAutoFillBackground(true);
    FYearMonthPanel->setGeometry(contentsRect());
    const int xs[4] = {12, 67, 122, 177};
    // Each pass makes one month and one year button. Both blocks have four columns and three rows:
    // i = 7 falls in column 3 of the second row, at y = 34 for the month and y = 124 for the year.
    for (int i = 0; i < 12; ++i) {
        auto *month = new QPushButton(QStringLiteral("%1月").arg(i + 1), FYearMonthPanel);
        month->setFlat(true);
        month->setFocusPolicy(Qt::NoFocus);
        month->setGeometry(xs[i % 4] + shift - 1, 4 + 30 * (i / 4), 36, 22);
        // The index is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(month, &QPushButton::clicked, this, [this, i] {
            FCalendar->SetCalendarDate(SafeMonth(FCalendar->Year(), i + 1, FCalendar->Day()));
            HideYearMonthPanel();
        });
        FMonthButtons << month;
        // The years around the calendar's year when the pop-up is made.
        const int year = today.Year() - 6 + i;
        auto *yearButton = new QPushButton(QString::number(year), FYearMonthPanel);
        yearButton->setFlat(true);
        yearButton->setFocusPolicy(Qt::NoFocus);
        yearButton->setGeometry(xs[i % 4] + shift - 1, 94 + 30 * (i / 4), 36, 22);
        connect(yearButton, &QPushButton::clicked, this, [this, year] {
            FCalendar->SetCalendarDate(SafeMonth(year, FCalendar->Month(), FCalendar->Day()));
            HideYearMonthPanel();
        });
        FYearButtons << yearButton;
    }
    // An explicit hide keeps the panel closed when the pop-up is shown, which would otherwise show
    // its children too.
    FYearMonthPanel->hide();

    connect(FNav[0], &QToolButton::clicked, FCalendar, &TBasicPopupCalendar::PrevYear);
    connect(FNav[1], &QToolButton::clicked, FCalendar, &TBasicPopupCalendar::NextYear);
    connect(FNav[2], &QToolButton::clicked, FCalendar, &TBasicPopupCalendar::PrevMonth);
    connect(FNav[3], &QToolButton::clicked, FCalendar, &TBasicPopupCalendar::NextMonth);
    connect(FCalendar, &TBasicPopupCalendar::Changed, this, [this] { RefreshTitles(); });
    connect(FCalendar, &TBasicPopupCalendar::DayClicked, this, [this] { CloseUp(true); });
    connect(FToday, &QPushButton::clicked, this, [this] {
        // The date is set before CloseUp, so ReadValue gives today by the time the pop-up closes.
        FCalendar->SetCalendarDate(TDateTime::Today());
        CloseUp(true);
    });
    // The calendar was built before its Changed signal was connected, so the titles need this
    // first fill.
    RefreshTitles();
}

TDateTime TVtPopupCalendar::SafeMonth(int AYear, int AMonth, int ADay)
{
    // For example, picking February while the 31st is selected gives the 28th or 29th. The result
    // carries no time of day.
    return TDateTime::Encode(AYear, AMonth, std::min(ADay, MonthDays(AYear, AMonth)));
}

void TVtPopupCalendar::RefreshTitles()
{
    const TDateTime date = FCalendar->CalendarDate();
    // The year is padded to four digits, so 987 is shown as 0987.
    FYearTitle->setText(QStringLiteral("%1年").arg(date.Year(), 4, 10, QLatin1Char('0')));
    FMonthTitle->setText(QStringLiteral("%1月").arg(date.Month()));
}

bool TVtPopupCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FYearTitle || watched == FMonthTitle) {
        if (event->type() == QEvent::MouseButtonPress) {
            ShowYearMonthPanel();
            return true;
        }
        // The release that belongs to the press is swallowed as well, so neither half of the click
        // reaches the label.
        if (event->type() == QEvent::MouseButtonRelease)
            return true;
    }
    return TVtTBXPopupWindow::eventFilter(watched, event);
}

void TVtPopupCalendar::ShowYearMonthPanel()
{
    FYearMonthPanel->raise();
    FYearMonthPanel->show();
}

void TVtPopupCalendar::HideYearMonthPanel()
{
    FYearMonthPanel->hide();
}

bool TVtPopupCalendar::YearMonthPanelVisible() const
{
    return FYearMonthPanel->isVisible();
}

void TVtPopupCalendar::hideEvent(QHideEvent *event)
{
    // Closing the pop-up also closes the picker, so the next opening starts with the day grid.
    HideYearMonthPanel();
    TVtTBXPopupWindow::hideEvent(event);
}

QVariant TVtPopupCalendar::ReadValue()
{
    // The grid starts with the current time in its date and keeps it while days are changed; only
    // the date part is handed out.
    return QVariant::fromValue(FCalendar->CalendarDate().DateOnly());
}

// Today is the fallback throughout: for a null value, a blank or invalid date, and text that is
// empty or cannot be parsed.
void TVtPopupCalendar::WriteValue(const QVariant &AValue)
{
    TDateTime date = TDateTime::Today();
    // Only a variant that really holds a TDateTime is taken here. If its date is refused, today
    // stays, and the text branch is not tried.
    if (AValue.canConvert<TDateTime>() && AValue.userType() == qMetaTypeId<TDateTime>()) {
        const TDateTime given = AValue.value<TDateTime>();
        if (given != BlankDate() && IsValidDateValue(given))
            date = given;
    } else if (!AValue.isNull()) {
        // The separators are removed only for the test of emptiness, so text that consists of
        // nothing but separators counts as no date. The parse gets the full text.
        const QString text = TrimSpaces(RemoveChar(AValue.toString(), VtRegional().DateSeparator));
        TDateTime parsed;
        if (!text.isEmpty() && TryParseDate(DateFormatFor(FFourDigitYear), AValue.toString(), parsed)
            && parsed != BlankDate())
            date = parsed;
    }
    FCalendar->SetCalendarDate(date.DateOnly());
    RefreshTitles();
}

// The hints go to the arrows in the order previous year, next year, previous month, next month.
void TVtPopupCalendar::ApplyCalendarSettings(TDayOfWeekName AStartOfWeek, TDaysOfWeek AWeekends, bool AFourDigitYear,
                                             const QStringList &AHints, const QColor &AWeekendColor)
{
    FCalendar->SetStartOfWeek(AStartOfWeek);
    FCalendar->SetWeekendColor(AWeekendColor);
    FCalendar->SetWeekends(AWeekends);
    FFourDigitYear = AFourDigitYear;
    int i = 0;
    for (const QString &hint : AHints) {
        // An empty hint uses up no arrow: the next text that is not empty goes to the arrow still
        // waiting. Texts beyond the fourth are dropped, which keeps the index inside FNav.
        if (hint.isEmpty())
            continue;
        if (i >= 4)
            break;
        FNav[i++]->setToolTip(hint);
    }
}

bool TVtPopupCalendar::HandleKey(int AKey, Qt::KeyboardModifiers AModifiers, const QString &AText)
{
    // The page keys are handled before the grid sees them, because the grid refuses keys with Ctrl
    // and could not tell a year step from a month step.
    const bool ctrl = AModifiers & Qt::ControlModifier;
    if (AKey == Qt::Key_PageUp) {
        ctrl ? FCalendar->PrevYear() : FCalendar->PrevMonth();
        return true;
    }
    if (AKey == Qt::Key_PageDown) {
        ctrl ? FCalendar->NextYear() : FCalendar->NextMonth();
        return true;
    }
    return FCalendar->HandleKey(AKey, AModifiers, AText);
}
