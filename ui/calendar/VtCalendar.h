// A self-drawn month calendar (TdsCalendar) and planner (TdsPlanner).
//
// Layout: a title band of two rows (month and year, month buttons), the
// weekday row, six week rows and a today line. The first week row always
// shows days of the previous month: a month that begins on the first day of
// the week starts in the second row. Page Up shows the next month.
//
// Every change of date, by key, mouse, button or menu, goes through one
// path (ChangeDate) that applies the range test: MinDate..MaxDate and, with
// CanChangeMonthYear off, the shown month.
//
// Look: the colour records hold the calendar's own colours (data, set by
// the pages); fonts come from the theme through the widget's font.
#pragma once

#include "VtTheme.h"
#include <QColor>
#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>

class QMenu;
class QSpinBox;
class QTimer;
class QToolButton;

enum class TSelectedShape { ssEllipse, ssRectangle };
enum class TSelectType { stDateSelect, stBlockSelect };
enum class TFrequencyUnit { fuonce, fuday, fuweek, fumonth, fuyear };
enum class TEventKind { ekalert, ekfinance };

struct TdsCalendarColors
{
    QColor BkColor = QColor::fromRgb(VtThemeColor::MonthBackground);
    QColor TitleColor = QColor::fromRgb(VtThemeColor::MonthTitle);
    QColor CircleColor = QColor::fromRgb(VtThemeColor::MonthTodayCircle);
    QColor MarkColor = QColor::fromRgb(VtThemeColor::MonthMark);
    QColor SelectedColor = QColor::fromRgb(VtThemeColor::MonthSelected);
    QColor TrailingDasyColor = QColor::fromRgb(VtThemeColor::MonthTrailingDay);
    QColor TodayBkColor = QColor::fromRgb(VtThemeColor::MonthTodayBackground);
    QColor GridLineColor = QColor::fromRgb(VtThemeColor::MonthGridLine);
    QColor WeekLineColor = QColor::fromRgb(VtThemeColor::MonthWeekLine);
    QColor WeekRectColor = QColor::fromRgb(VtThemeColor::MonthWeekRect);
};

// A holiday recurs every year on its day and month.
struct THoliday
{
    int Day = 1;
    int Month = 1;
    QString Name;
};

// The offset of day 1 in the grid: w - f when positive, else w - f + 7
// (w the weekday of the 1st, f the first day of the week).
int VtCalendarDayOffset(int AYear, int AMonth, Qt::DayOfWeek AFirstDay);
// The date of grid cell 0..41 of a shown month.
QDate VtCalendarCellDate(int AYear, int AMonth, Qt::DayOfWeek AFirstDay, int ACell);
// "2026年3月": a month as every calendar of the program heads it.
QString VtCalendarMonthTitle(const QDate &ADate);
// "2015年1月15日": a day as the calendars write today beneath them.
QString VtCalendarDayText(const QDate &ADate);
// Week 1 is the first week with four days in the year; early January days
// before it are week 0, late December days in next year's week 1 are week 1.
int VtWeekNumber(const QDate &ADate, Qt::DayOfWeek AFirstDay);
// The same day in another month, clamped to that month's length.
QDate VtClampedDate(int AYear, int AMonth, int ADay);

class TdsPlanerCategorie
{
public:
    TdsPlanerCategorie();
    QString Name;
    QColor Color = QColor::fromRgb(VtThemeColor::PlannerCategory);
    bool Visible = true;
    int Frequency = 0;
    TFrequencyUnit FrequencyUnit = TFrequencyUnit::fuonce;
    QDate Begindate;
    QDate EndDate;
    int EventId = 0;
    QString EventCaption = QStringLiteral("计划");
    TEventKind EventKind = TEventKind::ekalert;

    // Whether the plan is due on ADate.
    bool IsToDo(const QDate &ADate) const;
};

class TdsCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit TdsCalendar(QWidget *parent = nullptr);

    QDate Date() const { return FDate; }
    // Shows another date; fires no event.
    void SetDate(const QDate &AValue);
    bool ShowLunar = true;
    bool ShowWeekRect = false;
    bool ShowGridLine = true;
    bool ShortWeekName = false;
    bool ShowToday = true;
    bool ShowTodayCircle = true;
    bool ShowYear = true;
    bool TransparentCursor = false;
    QString TodayString = QStringLiteral("今天：");
    // The line under the month: TodayString and today as the calendars
    // write a day ("今天：2015年1月15日").
    QString TodayText() const;
    TSelectedShape SelectedShape = TSelectedShape::ssEllipse;
    TdsCalendarColors Colors;
    QList<THoliday> Holidays;
    // An invalid date is no bound.
    QDate MinDate;
    QDate MaxDate;

    Qt::DayOfWeek FirstDayOfWeek() const { return FFirstDay; }
    void SetFirstDayOfWeek(Qt::DayOfWeek AValue) { FFirstDay = AValue; update(); }
    bool ShowWeekNumbers() const { return FShowWeekNumbers; }
    void SetShowWeekNumbers(bool AValue);
    bool ShowTitle() const { return FShowTitle; }
    void SetShowTitle(bool AValue);
    bool CanChangeMonthYear() const { return FCanChange; }
    void SetCanChangeMonthYear(bool AValue);
    TSelectType SelectType() const { return FSelectType; }
    void SetSelectType(TSelectType AValue) { FSelectType = AValue; }
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    QDate BlockStart() const { return FBlockStart; }
    QDate BlockEnd() const { return FBlockEnd; }
    QToolButton *NextButton() const { return FNextButton; }
    QToolButton *PrevButton() const { return FPrevButton; }
    QMenu *MonthMenu() const { return FMonthMenu; }
    QSpinBox *YearSpin() const { return FYearSpin; }

    void NextMonth();
    void PreviousMonth();
    void GoToday();
    bool IsHoliday(const QDate &ADate) const;
    int DayNumber() const { return FDate.dayOfYear(); }
    int WeekNumber(const QDate &ADate) const { return VtWeekNumber(ADate, FFirstDay); }
    // The one path of every date change; false when the range test refuses.
    bool ChangeDate(QDate AOld, QDate ANew, bool AReset);
    bool DateInRange(const QDate &ADate) const;

    int Columns() const { return FShowWeekNumbers ? 8 : 7; }
    int Rows() const { return 9 + (ShowToday ? 1 : 0) - (FShowTitle ? 0 : 2); }
    // The rectangle of grid cell 0..41, and the cell at a point (-1: none).
    QRect CellRect(int ACell) const;
    int CellAt(const QPoint &APoint) const;
    QDate CellDate(int ACell) const { return VtCalendarCellDate(FDate.year(), FDate.month(), FFirstDay, ACell); }
    QRect TodayLineRect() const;
    // The weekday row's name of a Qt weekday.
    QString WeekDayName(int ADayOfWeek) const;

    std::function<void(const QDate &, const QDate &)> OnDateChange;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnDateRightClick;

signals:
    void DateDbClick();
    void DateSelect();
    void BlockSelect();

protected:
    virtual bool CanStartDrag(Qt::KeyboardModifiers AModifiers) const;
    virtual void EndBlockDrag();
    // The colour of a day's number, and the texts drawn in its cell.
    virtual void CellColors(const QDate &ADate, QColor &AText, bool &ABold) const;
    virtual void CellTexts(QPainter &APainter, const QRect &ARect, const QDate &ADate, const QColor &AText, bool ABold);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Relayout();
    void DrawCell(QPainter &APainter, int ACell, bool ASelected);
    void MoveMonths(int AMonths);
    bool InBlock(const QDate &ADate) const;

    QDate FDate;
    Qt::DayOfWeek FFirstDay = Qt::Monday;
    bool FShowWeekNumbers = false;
    bool FShowTitle = true;
    bool FCanChange = true;
    TSelectType FSelectType = TSelectType::stDateSelect;
    int FCellWidth = 28;
    int FCellHeight = 22;
    QDate FBlockStart;
    QDate FBlockEnd;
    bool FDragging = false;
    QToolButton *FNextButton;
    QToolButton *FPrevButton;
    QTimer *FRepeat;
    int FRepeatStep = 0;
    QMenu *FMonthMenu;
    QSpinBox *FYearSpin;
};

class TdsPlanner : public TdsCalendar
{
    Q_OBJECT

public:
    explicit TdsPlanner(QWidget *parent = nullptr);

    QList<TdsPlanerCategorie> Categories;
    int ActiveCategorie = 0;
    bool OverlapDates = false;
    // (date, event text, allow draw): whether a day is marked.
    std::function<void(const QDate &, QString &, bool &)> OnDrawDateEvent;
    // (painter, rectangle, lunar text, date): draws over a cell.
    std::function<void(QPainter &, const QRect &, const QString &, const QDate &)> OnCustomCellDraw;

    // The captions of the categories due on ADate joined by "\r"; the last
    // of them, null when none.
    const TdsPlanerCategorie *GetDateCategorie(const QDate &ADate, QString &AEventStr) const;
    void SelectDeselectDate(const QDate &) {}
    void RemoveDateFromCategories(const QDate &) {}

protected:
    bool CanStartDrag(Qt::KeyboardModifiers AModifiers) const override;
    void EndBlockDrag() override;
    void CellColors(const QDate &ADate, QColor &AText, bool &ABold) const override;
    void CellTexts(QPainter &APainter, const QRect &ARect, const QDate &ADate, const QColor &AText,
                   bool ABold) override;
};
