// The month calendar that the date edit opens under itself: a grid of days
// with a header of weekday names, arrows for the previous and next year and
// month, a panel for picking a month or a year, and a "today" button that
// also gives today's date in the lunar calendar.
//
// The grid never takes the focus: the date edit keeps it and hands its keys
// over. The theme styles the pieces through their object names
// ("VtPopupCalendar", "lblYearTitle", "lblMonthTitle", "btnToday",
// "pnlYearMonth") and the dynamic property "vtCalendarNav" of the arrows; the
// two titles are bold and turn the calendar blue under the mouse by the theme.
#pragma once

#include "VtTheme.h"
#include "VtRxUtil.h"
#include "VtTBXControlsEdit.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QWidget>

class TBasicPopupCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit TBasicPopupCalendar(QWidget *parent = nullptr);

    TDateTime CalendarDate() const;
    void SetCalendarDate(TDateTime AValue);
    int Year() const { return CalendarDate().Year(); }
    int Month() const { return CalendarDate().Month(); }
    int Day() const { return CalendarDate().Day(); }
    void SetYear(int AValue);
    void SetMonth(int AValue);
    void SetDay(int AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue) { FReadOnly = AValue; }
    TDayOfWeekName StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(TDayOfWeekName AValue);
    TDaysOfWeek Weekends() const { return FWeekends; }
    void SetWeekends(TDaysOfWeek AValue) { FWeekends = AValue; update(); }
    QColor WeekendColor() const { return FWeekendColor; }
    void SetWeekendColor(const QColor &AValue) { FWeekendColor = AValue; update(); }
    // The date follows the clock until a date part is changed.
    bool UseCurrentDate() const { return FUseCurrentDate; }
    void SetUseCurrentDate(bool AValue);

    void PrevMonth();
    void NextMonth();
    void PrevYear();
    void NextYear();
    // Header names in row 0, day numbers in rows 1..6, or nothing.
    QString CellText(int ACol, int ARow) const;
    void UpdateCalendar();
    int MonthOffset() const { return FMonthOffset; }
    // The cell of the selected day.
    int SelectedCol() const { return FCol; }
    int SelectedRow() const { return FRow; }
    bool MouseToCell(const QPoint &APos, int &ACol, int &ARow) const;
    bool IsWeekendColumn(int ACol) const;
    // Handles a calendar key; false when the key is not one.
    bool HandleKey(int AKey, Qt::KeyboardModifiers AModifiers, const QString &AText);

signals:
    void Changed();
    // A left-button release over a day cell.
    void DayClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QRect CellRect(int ACol, int ARow) const;
    virtual void DrawCell(QPainter &APainter, int ACol, int ARow, const QRect &ARect);

private:
    void ChangeDate(TDateTime AValue);

    TDateTime FDate;
    bool FUseCurrentDate = true;
    bool FReadOnly = false;
    TDayOfWeekName FStartOfWeek = TDayOfWeekName::Mon;
    TDaysOfWeek FWeekends{TDayOfWeekName::Sun, TDayOfWeekName::Sat};
    QColor FWeekendColor = QColor::fromRgb(VtThemeColor::CalendarPlainDay);
    int FMonthOffset = 0;
    int FCol = 0;
    int FRow = 1;
};

// The grid as the pop-up uses it: no focus, today framed, the selected day
// filled.
class TVtLocCalendar : public TBasicPopupCalendar
{
    Q_OBJECT

public:
    explicit TVtLocCalendar(QWidget *parent = nullptr);

protected:
    void DrawCell(QPainter &APainter, int ACol, int ARow, const QRect &ARect) override;
};

class TVtPopupCalendar : public TVtTBXPopupWindow
{
    Q_OBJECT

public:
    explicit TVtPopupCalendar(TVtComboEdit *editor);

    TVtLocCalendar *Calendar() const { return FCalendar; }
    QVariant ReadValue() override;
    void WriteValue(const QVariant &AValue) override;
    void GotoPrevMonth() { FCalendar->PrevMonth(); }
    void GotoNextMonth() { FCalendar->NextMonth(); }
    void HideYearMonthPanel();
    bool YearMonthPanelVisible() const;
    void ShowYearMonthPanel();
    void ApplyCalendarSettings(TDayOfWeekName AStartOfWeek, TDaysOfWeek AWeekends, bool AFourDigitYear,
                               const QStringList &AHints, const QColor &AWeekendColor);
    // A key handed over by the date edit; false when it is not the calendar's.
    bool HandleKey(int AKey, Qt::KeyboardModifiers AModifiers, const QString &AText);

    QToolButton *PrevYearButton() const { return FNav[0]; }
    QToolButton *NextYearButton() const { return FNav[1]; }
    QToolButton *PrevMonthButton() const { return FNav[2]; }
    QToolButton *NextMonthButton() const { return FNav[3]; }
    QPushButton *TodayButton() const { return FToday; }
    QLabel *YearTitle() const { return FYearTitle; }
    QLabel *MonthTitle() const { return FMonthTitle; }
    QList<QPushButton *> YearButtons() const { return FYearButtons; }
    QList<QPushButton *> MonthButtons() const { return FMonthButtons; }

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RefreshTitles();
    // A date with the day clamped to the month's length.
    static TDateTime SafeMonth(int AYear, int AMonth, int ADay);

    TVtLocCalendar *FCalendar;
    QToolButton *FNav[4] = {};
    QLabel *FYearTitle;
    QLabel *FMonthTitle;
    QPushButton *FToday;
    QWidget *FYearMonthPanel;
    QList<QPushButton *> FMonthButtons;
    QList<QPushButton *> FYearButtons;
    bool FFourDigitYear = true;
};
