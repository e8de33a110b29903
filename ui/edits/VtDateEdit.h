// The date field of every form: an edit held to a date mask whose value is
// a date and whose pop-up is the month calendar.
//
// Its empty date is BlankDate() (1899-12-30), not the book's empty date;
// callers translate. With DefaultToday (on, as every form of the program
// has it) an empty or unreadable text reads as today. Numeric-pad plus and
// minus step a day, "T" gives today, and after a click has selected the
// year, month or day the wheel steps that field (wheel up subtracts).
#pragma once

#include "VtTheme.h"
#include "VtRxCalendar.h"
#include "VtTBXControlsEdit.h"

enum class TCalendarStyle { csPopup, csDialog };
enum class TYearDigits { dyDefault, dyFour, dyTwo };

class TVtCustomDateEdit : public TVtComboEdit
{
    Q_OBJECT

public:
    explicit TVtCustomDateEdit(QWidget *parent = nullptr);
    ~TVtCustomDateEdit() override;

    TDateTime Date() const;
    void SetDate(TDateTime AValue);
    // Sets the date and selects all.
    virtual void ApplyDate(TDateTime AValue);
    virtual void UpdateMask();
    void CheckValidDate();
    // A typed text that is no date (2023-02-30, a half-typed one) is
    // refused with "日期无效" and kept for mending, never read as today.
    QString CommitTypedText() override;

    bool DefaultToday() const { return FDefaultToday; }
    void SetDefaultToday(bool AValue) { FDefaultToday = AValue; }
    bool CheckOnExit() const { return FCheckOnExit; }
    void SetCheckOnExit(bool AValue) { FCheckOnExit = AValue; }
    TYearDigits YearDigits() const { return FYearDigits; }
    void SetYearDigits(TYearDigits AValue);
    QChar BlanksChar() const { return FBlanksChar; }
    void SetBlanksChar(QChar AValue);
    TDayOfWeekName StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(TDayOfWeekName AValue);
    TDaysOfWeek Weekends() const { return FWeekends; }
    void SetWeekends(TDaysOfWeek AValue);
    QColor WeekendColor() const { return FWeekendColor; }
    void SetWeekendColor(const QColor &AValue);
    // The pop-up's background; the theme's unless a caller sets one.
    QColor PopupColor() const { return FPopupColor; }
    void SetPopupColor(const QColor &AValue);
    TCalendarStyle CalendarStyle() const;
    void SetCalendarStyle(TCalendarStyle AValue);
    // At most four lines: the hints of the previous-year, next-year,
    // previous-month and next-month buttons.
    QStringList CalendarHints() const { return FCalendarHints; }
    void SetCalendarHints(const QStringList &AValue);
    QString DialogTitle() const { return FDialogTitle; }
    void SetDialogTitle(const QString &AValue) { FDialogTitle = AValue; }
    // The date format of the text ("YYYY-MM-DD").
    QString DateFormat() const { return FDateFormat; }
    bool FourDigitYear() const;
    // The field a click selected: 0 none, 1 year, 2 month, 3 day.
    int SelectedField() const { return FSelectedField; }
    TVtPopupCalendar *Calendar() const { return FCalendar; }

    // (date, action): a handler may change the picked date or refuse it.
    std::function<void(TDateTime &, bool &)> OnAcceptDate;

protected:
    // The text with blanks as spaces, as the parsing routines read it.
    QString EditText() const;
    bool TextHasDate() const;
    void PopupDropDown(bool DisableEdit) override;
    void HidePopupWindow() override;
    bool CanTakePopupValue(QVariant &AValue) override;
    void TakePopupValue(const QVariant &AValue) override;
    void PassValueToPopup(const QVariant &AValue) override;
    void TextWasChanged() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void PassCalendarSettings();
    TDateTime DefaultDate() const;

    TVtPopupCalendar *FCalendar = nullptr;
    bool FDefaultToday = true;
    bool FCheckOnExit = true;
    TYearDigits FYearDigits = TYearDigits::dyFour;
    QChar FBlanksChar = QLatin1Char(' ');
    TDayOfWeekName FStartOfWeek = TDayOfWeekName::Mon;
    TDaysOfWeek FWeekends{TDayOfWeekName::Sun, TDayOfWeekName::Sat};
    QColor FWeekendColor = QColor::fromRgb(VtThemeColor::CalendarWeekend);
    QColor FPopupColor;
    QStringList FCalendarHints;
    QString FDialogTitle;
    QString FDateFormat;
    QString FMask;
    int FSelectedField = 0;
    bool FFormatting = false;
};

class TVtDateEdit : public TVtCustomDateEdit
{
    Q_OBJECT

public:
    explicit TVtDateEdit(QWidget *parent = nullptr);
};
