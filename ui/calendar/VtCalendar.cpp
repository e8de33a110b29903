/*
 * Draws a month calendar of 42 day cells and turns mouse and keyboard input into date changes,
 * with helpers for week numbers and recurring plans. The first cell follows from the month of
 * FDate, so a change of FDate alone moves the whole grid. User input goes through ChangeDate,
 * which checks the limits, resets the selected block on request and calls OnDateChange. Relayout
 * derives the cell size that painting and hit testing share, so it must run after a change of size
 * or of the visible parts. TdsPlanner overrides the drag and cell hooks to mark days and let a
 * handler draw lines in them.
 */
#include "VtTheme.h"
#include "VtCalendar.h"

#include "CnCalendar.h"
#include "VtDateValue.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

// The number of days shown before the 1st, from 1 to 7. For March 2026, which starts on a Sunday,
// a Monday start gives 7 - 1 = 6, while a Sunday start gives 0 and so a full week of 7. Even 7 +
// 31 days fit into 42 cells.
int VtCalendarDayOffset(int AYear, int AMonth, Qt::DayOfWeek AFirstDay)
{
    const int offset = QDate(AYear, AMonth, 1).dayOfWeek() - int(AFirstDay);
    return offset > 0 ? offset : offset + 7;
}

QDate VtCalendarCellDate(int AYear, int AMonth, Qt::DayOfWeek AFirstDay, int ACell)
{
    // With a Monday start, cell 6 of March 2026 is 1 March and cell 0 is 23 February.
    return QDate(AYear, AMonth, 1).addDays(ACell - VtCalendarDayOffset(AYear, AMonth, AFirstDay));
}

namespace {

// A calendar's title in its parts: "2026年" and "3月".
QString YearTitle(const QDate &ADate)
{
    return QStringLiteral("%1年").arg(ADate.year());
}

QString MonthTitle(const QDate &ADate)
{
    return QStringLiteral("%1月").arg(ADate.month());
}

} // namespace

QString VtCalendarMonthTitle(const QDate &ADate)
{
    return YearTitle(ADate) + MonthTitle(ADate);
}

QString VtCalendarDayText(const QDate &ADate)
{
    return VtCalendarMonthTitle(ADate) + QStringLiteral("%1日").arg(ADate.day());
}

namespace {


QDate WeekStart(const QDate &d, Qt::DayOfWeek first)
{
    // Adding 7 keeps the remainder from going negative: a Monday in a week that starts on Sunday
    // gives (1 - 7 + 7) % 7 = 1 day back.
    return d.addDays(-((d.dayOfWeek() - int(first) + 7) % 7));
}

// The first day of week 1 of a year.
QDate WeekOneStart(int year, Qt::DayOfWeek first)
{
    const QDate jan1(year, 1, 1);
    const QDate start = WeekStart(jan1, first);
    // Week 1 is the first week with at least four days in the new year. With a Monday start, 1
    // January 2026 is a Thursday and leaves 4 days, so week 1 starts on 29 December 2025; 1
    // January 2027 is a Friday and leaves 3, so it starts on 4 January.
    return jan1.daysTo(start.addDays(7)) >= 4 ? start : start.addDays(7);
}

int MonthsBetween(const QDate &from, const QDate &to)
{
    // Days of the month are ignored: 31 January to 1 February counts as one month.
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

bool IsLastDayOfMonth(const QDate &d)
{
    return d.day() == d.daysInMonth();
}

} // namespace

// With a Monday start, 30 December 2025 already belongs to week 1 of 2026. Days before week 1,
// such as 2 January 2027, give 0 and not the last week number of the old year.
int VtWeekNumber(const QDate &ADate, Qt::DayOfWeek AFirstDay)
{
    if (WeekOneStart(ADate.year() + 1, AFirstDay) <= ADate)
        return 1;
    const QDate one = WeekOneStart(ADate.year(), AFirstDay);
    if (ADate < one)
        return 0;
    return int(one.daysTo(ADate) / 7) + 1;
}

// Keeps the day when the month has it, else takes the last one: day 31 in February 2026 becomes
// the 28th. A month outside 1..12 yields an invalid date, which DateInRange refuses.
QDate VtClampedDate(int AYear, int AMonth, int ADay)
{
    const QDate first(AYear, AMonth, 1);
    return QDate(AYear, AMonth, qMin(ADay, first.daysInMonth()));
}

// ---------------------------------------------------------------- categories

TdsPlanerCategorie::TdsPlanerCategorie()
{
    // A new plan covers today alone until its dates are set.
    Begindate = TDateTime::Today().Date();
    EndDate = Begindate;
}

bool TdsPlanerCategorie::IsToDo(const QDate &d) const
{
    // Both end dates belong to the plan. A Frequency of 0 has to be refused here, because the
    // cases below divide by it.
    if (!d.isValid() || d < Begindate || d > EndDate || Frequency <= 0)
        return false;
    const QDate &b = Begindate;
    switch (FrequencyUnit) {
    case TFrequencyUnit::fuonce:
        return d == b;
    case TFrequencyUnit::fuday:
        // Counted from the first day: a Frequency of 3 from the 1st falls on the 1st, 4th, 7th and
        // so on.
        return b.daysTo(d) % Frequency == 0;
    case TFrequencyUnit::fuweek:
        return b.daysTo(d) % (7 * Frequency) == 0;
    case TFrequencyUnit::fumonth: {
        // Calendar months from the first month, not a day span divided by an
        // average month, which drifts for plans of several months.
        if (MonthsBetween(b, d) % Frequency != 0)
            return false;
        // A plan begun on the 31st falls on the last day of shorter months. One begun on the 29th
        // or 30th needs this only in February: from 30 January it goes to 28 February, then 30
        // March.
        return d.day() == b.day() || (b.day() == 31 && IsLastDayOfMonth(d))
               || (b.day() >= 29 && d.month() == 2 && IsLastDayOfMonth(d));
    }
    case TFrequencyUnit::fuyear: {
        // Full years are counted up to the day after d, so that 28 February completes a year for a
        // plan begun on 29 February. With a start in 2024, 28 February 2026 then counts 2 years;
        // counted to d itself it would be 1, and a two-year plan would miss the day.
        const QDate next = d.addDays(1);
        int years = next.year() - b.year();
        if (next.month() < b.month() || (next.month() == b.month() && next.day() < b.day()))
            --years;
        if (years % Frequency != 0 || d.month() != b.month())
            return false;
        return d.day() == b.day() || (b.day() == 31 && IsLastDayOfMonth(d))
               || (b.day() >= 29 && d.month() == 2 && IsLastDayOfMonth(d));
    }
    }
    return false;
}

// ---------------------------------------------------------------- TdsCalendar

TdsCalendar::TdsCalendar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setProperty("vtMonthCalendar", true);
    FDate = TDateTime::Today().Date();
    FNextButton = new QToolButton(this);
    FNextButton->setObjectName(QStringLiteral("btnNextMonth"));
    FNextButton->setArrowType(Qt::RightArrow);
    FPrevButton = new QToolButton(this);
    FPrevButton->setObjectName(QStringLiteral("btnPrevMonth"));
    FPrevButton->setArrowType(Qt::LeftArrow);
    for (QToolButton *b : {FNextButton, FPrevButton}) {
        // Pressing an arrow leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->resize(20, 20);
    }
    // A held button repeats after 500 ms, then every 200 ms.
    FRepeat = new QTimer(this);
    connect(FRepeat, &QTimer::timeout, this, [this] {
        QToolButton *b = FRepeatStep > 0 ? FNextButton : FPrevButton;
        // A held button stops being down when the pointer leaves it.
        if (!b->isDown()) {
            FRepeat->stop();
            return;
        }
        MoveMonths(FRepeatStep);
        FRepeat->start(200);
    });
    // Steps at once on the press, not on the click, so that holding the button can go on repeating
    // through the timer.
    auto press = [this](int step) {
        FRepeatStep = step;
        MoveMonths(step);
        FRepeat->start(500);
    };
    connect(FNextButton, &QToolButton::pressed, this, [press] { press(1); });
    connect(FPrevButton, &QToolButton::pressed, this, [press] { press(-1); });
    connect(FNextButton, &QToolButton::released, FRepeat, &QTimer::stop);
    connect(FPrevButton, &QToolButton::released, FRepeat, &QTimer::stop);
    FMonthMenu = new QMenu(this);
    for (int m = 1; m <= 12; ++m) {
        QAction *a = FMonthMenu->addAction(QStringLiteral("%1月").arg(m));
        connect(a, &QAction::triggered, this, [this, m] {
            ChangeDate(FDate, VtClampedDate(FDate.year(), m, FDate.day()), true);
        });
    }
    FYearSpin = new QSpinBox(this);
    FYearSpin->setRange(1800, 9999);
    FYearSpin->hide();
    // A refused year puts the old one back. That setValue enters this handler again, where the
    // year now equals that of FDate and nothing more happens.
    connect(FYearSpin, &QSpinBox::valueChanged, this, [this](int year) {
        if (year != FDate.year() && !ChangeDate(FDate, VtClampedDate(year, FDate.month(), FDate.day()), true))
            FYearSpin->setValue(FDate.year());
    });
    resize(230, 250);
    // Qt holds back the resize event of a widget that is not yet shown, so the first layout is
    // done directly.
    Relayout();
}

// For the program's own use: unlike ChangeDate it checks no limits, keeps the block and does not
// call OnDateChange.
void TdsCalendar::SetDate(const QDate &AValue)
{
    if (!AValue.isValid() || AValue == FDate)
        return;
    FDate = AValue;
    update();
}

void TdsCalendar::SetShowWeekNumbers(bool AValue)
{
    FShowWeekNumbers = AValue;
    Relayout();
}

void TdsCalendar::SetShowTitle(bool AValue)
{
    FShowTitle = AValue;
    Relayout();
}

void TdsCalendar::SetCanChangeMonthYear(bool AValue)
{
    FCanChange = AValue;
    Relayout();
}

void TdsCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void TdsCalendar::Relayout()
{
    // The lower bound of 1 keeps cells from collapsing to zero size in a very small widget.
    FCellWidth = qMax(1, (width() - 10) / Columns());
    FCellHeight = qMax(1, (height() - 6) / Rows());
    const bool buttons = FCanChange && FShowTitle;
    FNextButton->setVisible(buttons);
    FPrevButton->setVisible(buttons);
    // The buttons are 20 pixels square and centred on the title band, which is two cells high. At
    // a width of 230 they sit at x = 205 and x = 180.
    FNextButton->move(width() - 5 - 20, FCellHeight - 10);
    FPrevButton->move(width() - 5 - 20 - 5 - 20, FCellHeight - 10);
    update();
}

bool TdsCalendar::DateInRange(const QDate &ADate) const
{
    if (!ADate.isValid())
        return false;
    // An invalid MinDate or MaxDate means no limit on that side.
    if (MinDate.isValid() && ADate < MinDate)
        return false;
    if (MaxDate.isValid() && ADate > MaxDate)
        return false;
    // With month and year fixed, only days of the shown month are accepted, so the neighbouring
    // months' cells cannot be chosen.
    if (!FCanChange && (ADate.year() != FDate.year() || ADate.month() != FDate.month()))
        return false;
    return true;
}

// The dates are passed by value because callers hand in FDate itself, which is overwritten below;
// a reference would make AOld equal the new date by the time of the callback. A date equal to the
// current one is accepted too and still calls OnDateChange.
bool TdsCalendar::ChangeDate(QDate AOld, QDate ANew, bool AReset)
{
    if (!DateInRange(ANew))
        return false;
    if (AReset) {
        FBlockStart = QDate();
        FBlockEnd = QDate();
    }
    FDate = ANew;
    update();
    if (OnDateChange)
        OnDateChange(AOld, ANew);
    // Set after the callback, so OnDateChange sees no block during a reset. Without AReset the old
    // block stays, which lets Shift moves and drags extend it.
    if (AReset && FSelectType == TSelectType::stBlockSelect) {
        FBlockStart = ANew;
        FBlockEnd = ANew;
    }
    return true;
}

void TdsCalendar::MoveMonths(int AMonths)
{
    // Stepping from the 1st finds the target month before the day is clamped: 31 January 2026 goes
    // to 28 February. The next step gives 28 March, since the original day is not remembered.
    const QDate first = QDate(FDate.year(), FDate.month(), 1).addMonths(AMonths);
    ChangeDate(FDate, VtClampedDate(first.year(), first.month(), FDate.day()), true);
}

void TdsCalendar::NextMonth()
{
    MoveMonths(1);
}

void TdsCalendar::PreviousMonth()
{
    MoveMonths(-1);
}

void TdsCalendar::GoToday()
{
    const QDate today = TDateTime::Today().Date();
    // The block collapses to today and is reported only when the limits allow today.
    if (ChangeDate(FDate, today, false) && FSelectType == TSelectType::stBlockSelect) {
        FBlockStart = today;
        FBlockEnd = today;
        emit BlockSelect();
    }
}

bool TdsCalendar::IsHoliday(const QDate &ADate) const
{
    // The year is not compared, so a holiday recurs on the same day every year.
    for (const THoliday &h : Holidays)
        if (h.Day == ADate.day() && h.Month == ADate.month())
            return true;
    return false;
}

QRect TdsCalendar::CellRect(int ACell) const
{
    const int r = ACell / 7;
    const int c = ACell % 7;
    // The title takes two rows and the weekday names one, so the days start at row 3, or at row 1
    // without a title. Cell 9 is row 1, column 2: with a title and no week numbers it lies at x =
    // 2 * FCellWidth + 5, y = 4 * FCellHeight.
    const int left = FCellWidth * (FShowWeekNumbers ? c + 1 : c) + 5;
    const int top = FCellHeight * (FShowTitle ? r + 3 : r + 1);
    return QRect(left, top, FCellWidth, FCellHeight);
}

// Gives -1 for a point outside the days, such as the title, the week numbers or the today line.
int TdsCalendar::CellAt(const QPoint &APoint) const
{
    for (int cell = 0; cell < 42; ++cell)
        if (CellRect(cell).contains(APoint))
            return cell;
    return -1;
}

QString TdsCalendar::TodayText() const
{
    return TodayString + VtCalendarDayText(TDateTime::Today().Date());
}

QRect TdsCalendar::TodayLineRect() const
{
    if (!ShowToday)
        return QRect();
    // Measured in bold because paintEvent draws this text in bold. The added cell width is the
    // marker in front of it.
    QFont bold = font();
    bold.setBold(true);
    const QString text = TodayText();
    const int right = QFontMetrics(bold).horizontalAdvance(text) + FCellWidth + 15;
    return QRect(5, FCellHeight * (Rows() - 1), right - 5, FCellHeight);
}

QString TdsCalendar::WeekDayName(int ADayOfWeek) const
{
    const QString name = QLocale().dayName(ADayOfWeek, QLocale::ShortFormat);
    // The last character: "一" .. "日" for Chinese, the whole name elsewhere.
    if (ShortWeekName && !name.isEmpty())
        return name.right(1);
    return name;
}

bool TdsCalendar::InBlock(const QDate &ADate) const
{
    if (!FBlockStart.isValid() || !FBlockEnd.isValid())
        return false;
    // A drag or Shift move may run backwards and leave FBlockEnd before FBlockStart, so the ends
    // are sorted first.
    const QDate a = qMin(FBlockStart, FBlockEnd);
    const QDate b = qMax(FBlockStart, FBlockEnd);
    return ADate >= a && ADate <= b;
}

void TdsCalendar::CellColors(const QDate &ADate, QColor &AText, bool &ABold) const
{
    ABold = false;
    // A neighbouring month's day keeps the trailing colour even on a holiday. The month number is
    // enough, as the grid reaches no further than the adjacent months.
    if (ADate.month() != FDate.month())
        AText = Colors.TrailingDasyColor;
    else if (IsHoliday(ADate))
        AText = Colors.MarkColor;
    else
        AText = palette().color(QPalette::WindowText);
}

void TdsCalendar::CellTexts(QPainter &APainter, const QRect &ARect, const QDate &ADate, const QColor &AText,
                            bool ABold)
{
    const QRect inner = ARect.adjusted(3, 2, -3, -2);
    QFont f = font();
    f.setBold(ABold);
    APainter.setFont(f);
    APainter.setPen(AText);
    const QString number = QString::number(ADate.day());
    if (ShowLunar) {
        QFont small = f;
        // pointSizeF() is negative for a font sized in pixels; the small text then takes 8 points.
        small.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() * 0.8 : 8);
        APainter.setFont(small);
        APainter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                          GetLunarDayText(TDateTime::FromQDate(ADate)));
        APainter.setFont(f);
        APainter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, number);
    } else {
        APainter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, number);
    }
}

void TdsCalendar::DrawCell(QPainter &APainter, int ACell, bool ASelected)
{
    const QRect r = CellRect(ACell);
    const QDate d = CellDate(ACell);
    // Clears the cell first, because paintEvent draws the selected day a second time over its
    // plain version.
    APainter.fillRect(r, Colors.BkColor);
    if (ShowGridLine) {
        APainter.setPen(Colors.GridLineColor);
        APainter.drawLine(r.topLeft(), r.bottomLeft());
        APainter.drawLine(r.bottomLeft(), r.bottomRight());
        if (d.dayOfWeek() == Qt::Sunday)
            APainter.drawLine(r.topRight(), r.bottomRight());
    }
    QColor text;
    bool bold = false;
    CellColors(d, text, bold);
    const QDate today = TDateTime::Today().Date();
    const bool isToday = ShowTodayCircle && d == today && d.month() == FDate.month() && d.year() == FDate.year();
    if (ASelected || isToday) {
        // Today's outline lies one pixel outside the cell, that of another selected day one pixel
        // inside. When today is selected it keeps its own outline and takes the selection's fill.
        const QRect shape = isToday ? r.adjusted(-1, -1, 1, 1) : r.adjusted(1, 1, -1, -1);
        APainter.setPen(isToday ? QPen(Colors.CircleColor) : QPen(Colors.SelectedColor));
        if (isToday)
            APainter.setBrush(ASelected ? Colors.SelectedColor : Colors.TodayBkColor);
        else
            APainter.setBrush(TransparentCursor ? QBrush(Qt::NoBrush) : QBrush(Colors.SelectedColor));
        if (SelectedShape == TSelectedShape::ssEllipse)
            APainter.drawEllipse(shape);
        else
            APainter.drawRect(shape);
        APainter.setBrush(Qt::NoBrush);
        // The text colour changes only over a filled selection; with TransparentCursor the colour
        // from CellColors stays.
        if (ASelected && !TransparentCursor)
            text = d.month() == FDate.month() ? QColor::fromRgb(VtThemeColor::MonthDayText) : Colors.TrailingDasyColor;
    }
    CellTexts(APainter, r, d, text, bold);
}

void TdsCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Colors.BkColor);
    QFont titleFont = font();
    titleFont.setBold(true);
    if (FShowTitle) {
        const QRect band(0, 0, width(), FCellHeight * 2);
        p.fillRect(band, Colors.TitleColor);
        p.setFont(titleFont);
        p.setPen(QColor::fromRgb(VtThemeColor::OnAccent));
        // "2026年3月", as every calendar of the program heads its month.
        const QString title = (ShowYear ? YearTitle(FDate) : QString()) + MonthTitle(FDate);
        p.drawText(band.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    // Weekday row.
    const int weekRow = FShowTitle ? 2 : 0;
    const QRect weekBand(5, FCellHeight * weekRow, FCellWidth * Columns(), FCellHeight);
    if (ShowWeekRect) {
        p.setPen(Colors.WeekLineColor);
        p.setBrush(Colors.WeekRectColor);
        p.drawRect(weekBand);
        p.setBrush(Qt::NoBrush);
    }
    p.setFont(titleFont);
    p.setPen(Colors.TitleColor);
    for (int i = 0; i < 7; ++i) {
        // Qt numbers Monday 1 to Sunday 7. A Sunday start gives (7 - 1 + 0) % 7 + 1 = 7 for the
        // first column and 1 for the second.
        const int dow = (int(FFirstDay) - 1 + i) % 7 + 1;
        const QRect cell(FCellWidth * (FShowWeekNumbers ? i + 1 : i) + 5, FCellHeight * weekRow, FCellWidth,
                         FCellHeight);
        p.drawText(cell, Qt::AlignCenter, WeekDayName(dow));
    }
    p.setPen(Colors.WeekLineColor);
    p.drawLine(weekBand.bottomLeft(), weekBand.bottomRight());
    // Day grid, then the block, then the selected day.
    int selected = -1;
    for (int cell = 0; cell < 42; ++cell) {
        const QDate d = CellDate(cell);
        if (d == FDate)
            selected = cell;
        DrawCell(p, cell, InBlock(d) && d != FDate);
    }
    // Drawn after the other cells so that they do not paint over its outline.
    if (selected >= 0)
        DrawCell(p, selected, true);
    // Week numbers.
    if (FShowWeekNumbers) {
        p.setFont(font());
        p.setPen(Colors.TitleColor);
        for (int r = 0; r < 6; ++r) {
            // The number stands one column left of the row's first day, and that day decides it.
            const QRect cell = CellRect(r * 7).translated(-FCellWidth, 0);
            p.drawText(cell, Qt::AlignCenter, QString::number(WeekNumber(CellDate(r * 7))));
        }
        const int x = FCellWidth + 5;
        p.drawLine(x, CellRect(0).top(), x, CellRect(41).bottom());
    }
    // Today line.
    if (ShowToday) {
        const int top = FCellHeight * (Rows() - 1);
        p.setPen(Colors.TitleColor);
        p.drawLine(5, top, 5 + FCellWidth * Columns(), top);
        QPen circle(Colors.CircleColor, 3);
        p.setPen(circle);
        const QRect box(5, top, FCellWidth, FCellHeight);
        if (SelectedShape == TSelectedShape::ssEllipse)
            p.drawEllipse(box.adjusted(3, 3, -3, -3));
        else
            p.drawRect(box.adjusted(3, 3, -3, -3));
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(FCellWidth + 5, top, width(), FCellHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   TodayText());
    }
}

void TdsCalendar::keyPressEvent(QKeyEvent *event)
{
    // A key that reaches the calendar itself closes the year chooser.
    FYearSpin->hide();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    int days = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FSelectType == TSelectType::stDateSelect)
            emit DateSelect();
        else
            emit BlockSelect();
        return;
    case Qt::Key_Space:
        GoToday();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (!FCanChange)
            return;
        const int step = event->key() == Qt::Key_PageUp ? 1 : -1;
        // Ctrl moves by a year instead of a month; 29 February 2024 becomes 28 February 2025.
        if (ctrl)
            ChangeDate(FDate, VtClampedDate(FDate.year() + step, FDate.month(), FDate.day()), true);
        else
            MoveMonths(step);
        return;
    }
    case Qt::Key_Left: days = -1; break;
    case Qt::Key_Right: days = 1; break;
    case Qt::Key_Up: days = -7; break;
    case Qt::Key_Down: days = 7; break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (FSelectType == TSelectType::stBlockSelect && shift) {
        // The day before the first Shift move becomes the fixed end of the block. FBlockEnd
        // follows only when the move is accepted, so a limit stops the block from growing.
        if (!FBlockStart.isValid())
            FBlockStart = FDate;
        if (ChangeDate(FDate, FDate.addDays(days), false))
            FBlockEnd = FDate;
        update();
    } else {
        ChangeDate(FDate, FDate.addDays(days), true);
    }
}

bool TdsCalendar::CanStartDrag(Qt::KeyboardModifiers) const
{
    return FSelectType == TSelectType::stBlockSelect;
}

void TdsCalendar::EndBlockDrag()
{
    emit BlockSelect();
}

void TdsCalendar::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    if (FShowTitle && FCanChange && at.y() < FCellHeight * 2) {
        // Must be the font paintEvent uses for the title; with other widths the clickable areas
        // would not match the drawn year and month.
        QFont titleFont = font();
        titleFont.setBold(true);
        const QFontMetrics fm(titleFont);
        // The year first, then the month: each opens its own chooser.
        const int yearEnd = 5 + (ShowYear ? fm.horizontalAdvance(YearTitle(FDate)) : 0);
        const int monthEnd = yearEnd + fm.horizontalAdvance(MonthTitle(FDate));
        if (at.x() >= yearEnd && at.x() < monthEnd) {
            FMonthMenu->popup(mapToGlobal(QPoint(yearEnd, FCellHeight * 2)));
        } else if (ShowYear && at.x() >= 5 && at.x() < yearEnd) {
            // Set before the chooser is shown. The value equals the current year, so the handler
            // of valueChanged leaves the date alone.
            FYearSpin->setValue(FDate.year());
            FYearSpin->setGeometry(monthEnd + 2, 2, 70, FCellHeight * 2 - 4);
            FYearSpin->show();
        }
        return;
    }
    const int cell = CellAt(at);
    if (cell >= 0) {
        const QDate old = FDate;
        const QDate d = CellDate(cell);
        const bool changed = ChangeDate(old, d, true);
        // Compared with the month before the press: a day of a neighbouring month turns the
        // calendar to that month but emits no DateSelect.
        const bool sameMonth = d.month() == old.month() && d.year() == old.year();
        if (changed && sameMonth && FSelectType == TSelectType::stDateSelect) {
            emit DateSelect();
            if (event->button() == Qt::RightButton && OnDateRightClick)
                OnDateRightClick(event->button(), event->modifiers(), at.x(), at.y());
            // A left press on the day that was already selected emits DateDbClick after
            // DateSelect, however long ago the first press was.
            if (event->button() == Qt::LeftButton && d == old)
                emit DateDbClick();
        }
        // ChangeDate has just made the pressed day both ends of the block, so the drag extends
        // from there.
        if (changed && FSelectType == TSelectType::stBlockSelect && CanStartDrag(event->modifiers()))
            FDragging = true;
        return;
    }
    if (ShowToday && TodayLineRect().contains(at))
        GoToday();
}

void TdsCalendar::mouseMoveEvent(QMouseEvent *event)
{
    if (!FDragging)
        return;
    const int cell = CellAt(event->position().toPoint());
    if (cell >= 0 && CellDate(cell) != FDate && ChangeDate(FDate, CellDate(cell), false)) {
        // Taken from FDate, not from CellDate(cell): the move may have switched the month, and the
        // same cell then stands for another day.
        FBlockEnd = FDate;
        update();
    }
}

void TdsCalendar::mouseReleaseEvent(QMouseEvent *)
{
    if (!FDragging)
        return;
    // Cleared first, so that a BlockSelect handler already finds the drag finished.
    FDragging = false;
    EndBlockDrag();
}

void TdsCalendar::focusOutEvent(QFocusEvent *event)
{
    // Opening the chooser can take the focus from the calendar; hiding it then would close it
    // before a year is entered.
    if (!FYearSpin->hasFocus())
        FYearSpin->hide();
    QWidget::focusOutEvent(event);
}

// ---------------------------------------------------------------- TdsPlanner

TdsPlanner::TdsPlanner(QWidget *parent) : TdsCalendar(parent) {}

// Collects the captions of all plans due on the day, separated by carriage returns, but returns
// only the last of them in list order. With none due it gives nullptr and an empty text. The
// pointer leads into Categories and must not outlive a change to that list.
const TdsPlanerCategorie *TdsPlanner::GetDateCategorie(const QDate &ADate, QString &AEventStr) const
{
    const TdsPlanerCategorie *last = nullptr;
    QStringList captions;
    for (const TdsPlanerCategorie &c : Categories) {
        if (!c.IsToDo(ADate))
            continue;
        captions << c.EventCaption;
        last = &c;
    }
    AEventStr = captions.join(QLatin1Char('\r'));
    return last;
}

bool TdsPlanner::CanStartDrag(Qt::KeyboardModifiers AModifiers) const
{
    // A press without Shift selects a single day and starts no drag.
    return SelectType() == TSelectType::stBlockSelect && (AModifiers & Qt::ShiftModifier);
}

void TdsPlanner::EndBlockDrag()
{
    // The planner takes the block day by day (nothing to record here) and
    // fires no BlockSelect.
    update();
}

void TdsPlanner::CellColors(const QDate &ADate, QColor &AText, bool &ABold) const
{
    // The base colours come first, so that an event mark replaces the holiday colour.
    TdsCalendar::CellColors(ADate, AText, ABold);
    if (!ShortWeekName || !OnDrawDateEvent)
        return;
    QString event;
    bool allow = false;
    OnDrawDateEvent(ADate, event, allow);
    // OnDrawDateEvent is asked for the neighbouring months' days too, but its mark counts only in
    // the shown month. On a filled selection DrawCell replaces the colour afterwards, while the
    // bold type remains.
    if (allow && ADate.month() == Date().month() && ADate.year() == Date().year()) {
        AText = Colors.MarkColor;
        ABold = true;
    }
}

void TdsPlanner::CellTexts(QPainter &APainter, const QRect &ARect, const QDate &ADate, const QColor &AText,
                           bool ABold)
{
    if (!OnCustomCellDraw) {
        TdsCalendar::CellTexts(APainter, ARect, ADate, AText, ABold);
        return;
    }
    // A cell that lists lines of its own: the number and the lunar text head
    // it, one text line high, and leave the rest to the lines.
    const QRect head(ARect.left(), ARect.top(), ARect.width(), QFontMetrics(font()).height() + 4);
    TdsCalendar::CellTexts(APainter, head, ADate, AText, ABold);
    // The handler gets the lunar text whether or not ShowLunar is set, and a rectangle moved 3
    // pixels right and 15 down from the cell.
    OnCustomCellDraw(APainter, ARect.translated(3, 15), GetLunarDayText(TDateTime::FromQDate(ADate)), ADate);
}
