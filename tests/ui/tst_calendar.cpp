/*
 * Drives the month calendar, the planner built on it, the progress ring and the progress bar
 * through keys, clicks and setters, then compares dates, signal counts and painted pixels. Qt Test
 * calls the private slots; where a slot has a twin ending in _data, the twin fills a table first
 * and the slot runs once per row, reading columns by name with QFETCH. Widgets are created inside
 * each test, so no widget state passes between them. The default locale and the pinned clock are
 * process-wide, and the tests that change them put them back at their end.
 */
#include "VtTest.h"

#include "ALProgressBar.h"
#include "VtProgressLook.h"
#include "ProgressWheel.h"
#include "VtCalendar.h"
#include "VtDateValue.h"

#include <QFontMetricsF>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

} // namespace

class TestMonthCalendar : public QObject
{
    Q_OBJECT

private slots:
    void DayOffsetAndCells_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QDate>("cell0");
        // April 2024 begins on a Monday, yet the offset is 7 and not 0: a month that starts on the
        // first weekday gets a whole leading row of the month before, so cell 0 is 1 April less 7
        // days, 25 March.
        QTest::newRow("starts on the first weekday: second row") << D(2024, 4, 1) << int(Qt::Monday) << 7 << D(2024, 3, 25);
        // Monday to Wednesday come before Thursday 1 February, so three January days lead the
        // grid: 29, 30 and 31.
        QTest::newRow("Thursday, Monday start") << D(2024, 2, 1) << int(Qt::Monday) << 3 << D(2024, 1, 29);
        QTest::newRow("Sunday start on a Sunday") << D(2023, 1, 1) << int(Qt::Sunday) << 7 << D(2022, 12, 25);
        QTest::newRow("Saturday, Sunday start") << D(2022, 1, 1) << int(Qt::Sunday) << 6 << D(2021, 12, 26);
    }
    void DayOffsetAndCells()
    {
        QFETCH(QDate, month);
        QFETCH(int, first);
        QFETCH(int, offset);
        QFETCH(QDate, cell0);
        const auto f = Qt::DayOfWeek(first);
        // The offset is the index of the cell holding the first of the month, so day n stands in
        // cell offset + n - 1. The click tests below rely on this to find a day's cell.
        QCOMPARE(VtCalendarDayOffset(month.year(), month.month(), f), offset);
        QCOMPARE(VtCalendarCellDate(month.year(), month.month(), f, 0), cell0);
        // Ties the two functions together: the cell at the computed offset must be the first of
        // the month itself.
        QCOMPARE(VtCalendarCellDate(month.year(), month.month(), f, offset), month);
    }

    void WeekNumbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("week");
        // 1 January 2021 is a Friday and week 1 begins on Monday the 4th. The days before it count
        // as week 0, not as week 53 of the old year as ISO 8601 has it.
        QTest::newRow("early January before week 1") << D(2021, 1, 1) << int(Qt::Monday) << 0;
        QTest::newRow("first Monday of 2021") << D(2021, 1, 4) << int(Qt::Monday) << 1;
        // The other end of the year does roll over: Monday 30 December 2019 opens the week that
        // holds 1 January 2020, so it is already week 1. The next row follows from it, as 6
        // January is one week later.
        QTest::newRow("late December in next year's week 1") << D(2019, 12, 30) << int(Qt::Monday) << 1;
        QTest::newRow("second week") << D(2020, 1, 6) << int(Qt::Monday) << 2;
        QTest::newRow("mid year") << D(2024, 6, 15) << int(Qt::Monday) << 24;
        // This row and the next take the same date with two week starts. With Sunday first, 1
        // January 2023 opens a full week and gets 1; with Monday first it is the last day of the
        // old year's week and gets 0.
        QTest::newRow("Sunday start: 1 January on a Sunday") << D(2023, 1, 1) << int(Qt::Sunday) << 1;
        QTest::newRow("Monday start: the same Sunday") << D(2023, 1, 1) << int(Qt::Monday) << 0;
        QTest::newRow("Sunday start: Saturday 1 January") << D(2022, 1, 1) << int(Qt::Sunday) << 0;
    }
    void WeekNumbers()
    {
        QFETCH(QDate, date);
        QFETCH(int, first);
        QFETCH(int, week);
        QCOMPARE(VtWeekNumber(date, Qt::DayOfWeek(first)), week);
    }

    void IsToDo_data()
    {
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("due");
        // An end date beyond the dates tested, so that only the unit and frequency decide the rows
        // that use it.
        const QDate far = D(2030, 12, 31);
        // The table's columns are plain int, so the enumerators are cast here and cast back when
        // the test fills the category.
        const int once = int(TFrequencyUnit::fuonce), day = int(TFrequencyUnit::fuday),
                  week = int(TFrequencyUnit::fuweek), month = int(TFrequencyUnit::fumonth),
                  year = int(TFrequencyUnit::fuyear);
        // The due day is the begin date's day of the month, cut to the length of a shorter month:
        // 31 becomes 29 in February 2012, 28 in February 2013 and 30 in April.
        QTest::newRow("monthly from 31 Jan: 29 Feb 2012") << D(2012, 1, 31) << far << month << 1 << D(2012, 2, 29) << true;
        QTest::newRow("monthly from 31 Jan: 28 Feb 2013") << D(2012, 1, 31) << far << month << 1 << D(2013, 2, 28) << true;
        QTest::newRow("monthly from 31 Jan: 30 Apr") << D(2012, 1, 31) << far << month << 1 << D(2012, 4, 30) << true;
        QTest::newRow("monthly from 31 Jan: 31 May") << D(2012, 1, 31) << far << month << 1 << D(2012, 5, 31) << true;
        // The cut is taken afresh from the begin date each month. After 30 April the due day is 31
        // May again, so 30 May is not due.
        QTest::newRow("monthly from 31 Jan: 30 May") << D(2012, 1, 31) << far << month << 1 << D(2012, 5, 30) << false;
        QTest::newRow("yearly from 29 Feb: 28 Feb 2013") << D(2012, 2, 29) << far << year << 1 << D(2013, 2, 28) << true;
        QTest::newRow("yearly from 29 Feb: 1 Mar 2013") << D(2012, 2, 29) << far << year << 1 << D(2013, 3, 1) << false;
        QTest::newRow("two-yearly: the first year") << D(2012, 6, 1) << far << year << 2 << D(2013, 6, 1) << false;
        QTest::newRow("two-yearly: the second year") << D(2012, 6, 1) << far << year << 2 << D(2014, 6, 1) << true;
        // Months are counted from the begin month: March is 2 after January and due, April is 3
        // and not, May is 4 and due.
        QTest::newRow("two-monthly: 15 March") << D(2014, 1, 15) << far << month << 2 << D(2014, 3, 15) << true;
        QTest::newRow("two-monthly: 15 April") << D(2014, 1, 15) << far << month << 2 << D(2014, 4, 15) << false;
        QTest::newRow("two-monthly: 15 May") << D(2014, 1, 15) << far << month << 2 << D(2014, 5, 15) << true;
        QTest::newRow("two-monthly: 15 June") << D(2014, 1, 15) << far << month << 2 << D(2014, 6, 15) << false;
        // Days elapsed must divide by the frequency: 1 to 7 January is 6 days, a multiple of 3,
        // while the 8th is 7 days on.
        QTest::newRow("every third day: yes") << D(2024, 1, 1) << far << day << 3 << D(2024, 1, 7) << true;
        QTest::newRow("every third day: no") << D(2024, 1, 1) << far << day << 3 << D(2024, 1, 8) << false;
        // Two weeks are 14 days: 29 January is 28 days after the begin, 22 January only 21.
        QTest::newRow("fortnightly: yes") << D(2024, 1, 1) << far << week << 2 << D(2024, 1, 29) << true;
        QTest::newRow("fortnightly: no") << D(2024, 1, 1) << far << week << 2 << D(2024, 1, 22) << false;
        QTest::newRow("once: the day") << D(2024, 1, 1) << far << once << 1 << D(2024, 1, 1) << true;
        QTest::newRow("once: later") << D(2024, 1, 1) << far << once << 1 << D(2024, 1, 2) << false;
        QTest::newRow("before the begin") << D(2024, 1, 10) << far << day << 1 << D(2024, 1, 9) << false;
        QTest::newRow("after the end") << D(2024, 1, 10) << D(2024, 1, 20) << day << 1 << D(2024, 1, 21) << false;
        // Tested on the begin date itself, which would be due with any other frequency, so the
        // false can come only from the 0.
        QTest::newRow("frequency 0 never") << D(2024, 1, 1) << far << day << 0 << D(2024, 1, 1) << false;
    }
    void IsToDo()
    {
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(int, unit);
        QFETCH(int, frequency);
        QFETCH(QDate, date);
        QFETCH(bool, due);
        TdsPlanerCategorie c;
        c.Begindate = begin;
        c.EndDate = end;
        c.FrequencyUnit = TFrequencyUnit(unit);
        c.Frequency = frequency;
        QCOMPARE(c.IsToDo(date), due);
    }

    void PagesAndYears_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QDate>("shown");
        // Page Up moves forward in time and Page Down back. A day the target month lacks is cut to
        // its last one, here 29 February 2012 to 28 February 2013.
        QTest::newRow("Ctrl+Page Up: next year, clamped") << D(2012, 2, 29) << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << D(2013, 2, 28);
        QTest::newRow("Ctrl+Page Down: previous year") << D(2012, 2, 29) << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << D(2011, 2, 28);
        QTest::newRow("Page Up: next month") << D(2012, 1, 31) << int(Qt::Key_PageUp) << 0 << D(2012, 2, 29);
        QTest::newRow("Page Down: previous month") << D(2012, 3, 31) << int(Qt::Key_PageDown) << 0 << D(2012, 2, 29);
        QTest::newRow("Right") << D(2012, 2, 29) << int(Qt::Key_Right) << 0 << D(2012, 3, 1);
        QTest::newRow("Up: a week back") << D(2012, 3, 5) << int(Qt::Key_Up) << 0 << D(2012, 2, 27);
    }
    void PagesAndYears()
    {
        QFETCH(QDate, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QDate, shown);
        TdsCalendar cal;
        cal.SetDate(start);
        QDate from, to;
        // Installed after SetDate, so the pair records only the change made by the key. Both dates
        // start out invalid, so the comparisons below also fail if the handler is never called.
        cal.OnDateChange = [&](const QDate &a, const QDate &b) { from = a; to = b; };
        QTest::keyClick(&cal, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(cal.Date(), shown);
        QCOMPARE(from, start);
        QCOMPARE(to, shown);
    }

    void FixedMonthStopsAtItsEdges()
    {
        TdsCalendar cal;
        cal.SetDate(D(2024, 4, 30));
        cal.SetCanChangeMonthYear(false);
        // isHidden() reads the button's own state. The calendar is not shown in this test, so
        // isVisible() would be false whether or not the button had been hidden.
        QVERIFY(cal.NextButton()->isHidden());
        QVERIFY(cal.PrevButton()->isHidden());
        // From 30 April each of the three keys leads into May: Right to the 1st, Down to the 7th,
        // Page Up to the 30th. With the month fixed they are ignored, while Left stays within
        // April and works.
        QTest::keyClick(&cal, Qt::Key_Right);
        QTest::keyClick(&cal, Qt::Key_Down);
        QTest::keyClick(&cal, Qt::Key_PageUp);
        QCOMPARE(cal.Date(), D(2024, 4, 30));
        QTest::keyClick(&cal, Qt::Key_Left);
        QCOMPARE(cal.Date(), D(2024, 4, 29));
        cal.SetCanChangeMonthYear(true);
        QVERIFY(!cal.NextButton()->isHidden());
    }

    void RangeHoldsForKeysAndClicks()
    {
        TdsCalendar cal;
        cal.show();
        cal.SetDate(D(2024, 4, 10));
        cal.MinDate = D(2024, 4, 10);
        cal.MaxDate = D(2024, 4, 12);
        QTest::keyClick(&cal, Qt::Key_Left);
        QCOMPARE(cal.Date(), D(2024, 4, 10));
        // A week on is 17 April, past the maximum. The move is refused as a whole and not
        // shortened to the 12th.
        QTest::keyClick(&cal, Qt::Key_Down);
        QCOMPARE(cal.Date(), D(2024, 4, 10));
        const int offset = VtCalendarDayOffset(2024, 4, Qt::Monday);
        // Cell offset + 19 is 20 April, outside the range. The later click at offset + 11 is the
        // 12th, which is accepted because the limits belong to the range.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(offset + 19).center());
        QCOMPARE(cal.Date(), D(2024, 4, 10));
        QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(offset + 11).center());
        QCOMPARE(cal.Date(), D(2024, 4, 12));
        // The next month's 12 May lies past the maximum, so the button leaves the date alone too.
        cal.NextButton()->click();
        QCOMPARE(cal.Date(), D(2024, 4, 12));
    }

    void ClicksSelectAndDoubleClick()
    {
        TdsCalendar cal;
        cal.show();
        cal.SetDate(D(2024, 4, 10));
        // The spies are attached after SetDate, so their counts begin with the clicks.
        QSignalSpy db(&cal, &TdsCalendar::DateDbClick);
        QSignalSpy sel(&cal, &TdsCalendar::DateSelect);
        const int offset = VtCalendarDayOffset(2024, 4, Qt::Monday);
        QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(offset + 14).center());
        QCOMPARE(cal.Date(), D(2024, 4, 15));
        QCOMPARE(sel.count(), 1);
        QCOMPARE(db.count(), 0);
        // A second plain click on the same day raises DateDbClick; no double-click event is sent
        // by the test.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(offset + 14).center());
        QCOMPARE(db.count(), 1);
        // A day of the next month changes the month, and selects nothing.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.CellRect(41).center());
        // Cell 41 is the last of the six rows of seven. April's offset is 7, so it holds 1 April
        // plus 34 days, 5 May.
        QCOMPARE(cal.Date(), VtCalendarCellDate(2024, 4, Qt::Monday, 41));
        // Covers two clicks: the repeated one on the 15th added the second signal, and the one
        // into May added none.
        QCOMPARE(sel.count(), 2);
        QTest::keyClick(&cal, Qt::Key_Return);
        QCOMPARE(sel.count(), 3);
    }

    void BlockSelectionWithShift()
    {
        TdsCalendar cal;
        cal.SetSelectType(TSelectType::stBlockSelect);
        cal.SetDate(D(2024, 4, 10));
        // Shift keeps the block's start at the 10th while its end follows the date. The plain
        // Right further down moves on from the 12th and shrinks the block to the single day it
        // reaches, the 13th.
        QTest::keyClick(&cal, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&cal, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(cal.BlockStart(), D(2024, 4, 10));
        QCOMPARE(cal.BlockEnd(), D(2024, 4, 12));
        QTest::keyClick(&cal, Qt::Key_Right);
        QCOMPARE(cal.BlockStart(), D(2024, 4, 13));
        QCOMPARE(cal.BlockEnd(), D(2024, 4, 13));
    }

    void HolidaysAndWeekdayNames()
    {
        TdsCalendar cal;
        // Day first, then month: the entry stands for 1 October. It carries no year, so both 2030
        // and 1999 match.
        cal.Holidays << THoliday{1, 10, QStringLiteral("国庆节")};
        QVERIFY(cal.IsHoliday(D(2030, 10, 1)));
        QVERIFY(cal.IsHoliday(D(1999, 10, 1)));
        QVERIFY(!cal.IsHoliday(D(2030, 10, 2)));
        cal.setLocale(QLocale(QLocale::Chinese, QLocale::China));
        // This changes the default for the whole process, which is why it is set back to the C
        // locale once the names are checked.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        cal.ShortWeekName = true;
        QCOMPARE(cal.WeekDayName(1), QStringLiteral("一"));
        QCOMPARE(cal.WeekDayName(7), QStringLiteral("日"));
        QLocale::setDefault(QLocale::c());
        cal.SetDate(D(2024, 3, 1));
        // The day's number within the year: 31 + 29 + 1 in a leap year.
        QCOMPARE(cal.DayNumber(), 61);
    }

    void MonthButtonRepeatsAndTodayLine()
    {
        // Fixes "today" at 14 March 2026, so the today line and Space have a known target. Passing
        // nullopt at the end releases the clock for later tests.
        TDateTime::PinNow(TDateTime::Encode(2026, 3, 14, 10, 0));
        TdsCalendar cal;
        cal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cal));
        cal.SetDate(D(2024, 1, 31));
        // Pressed without release: the first step comes at once, with 31 January cut to 29
        // February.
        QTest::mousePress(cal.NextButton(), Qt::LeftButton);
        QCOMPARE(cal.Date(), D(2024, 2, 29));
        // Held: once after 500 ms, then every 200 ms.
        QTest::qWait(800);
        QTest::mouseRelease(cal.NextButton(), Qt::LeftButton);
        // Repeats at 500 and 700 ms make two further steps, to 29 April. The upper bound leaves
        // room for a slow machine, where the wait may run longer. The day stays 29, since the
        // original 31 is not remembered.
        QVERIFY2(cal.Date() >= D(2024, 4, 29) && cal.Date() <= D(2024, 6, 29), qPrintable(cal.Date().toString()));
        const QDate held = cal.Date();
        // Longer than the 200 ms repeat, so a timer still running after the release would have
        // moved the date.
        QTest::qWait(300);
        QCOMPARE(cal.Date(), held);
        // The today line, and Space.
        QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.TodayLineRect().topLeft() + QPoint(cal.CellWidth() + 8, 5));
        QCOMPARE(cal.Date(), D(2026, 3, 14));
        // Moves away from today first, otherwise Space would have nothing to prove.
        cal.SetDate(D(2020, 1, 1));
        QTest::keyClick(&cal, Qt::Key_Space);
        QCOMPARE(cal.Date(), D(2026, 3, 14));
        TDateTime::PinNow(std::nullopt);
    }

    void PlannerCustomCellDraw()
    {
        TdsPlanner planner;
        planner.resize(300, 260);
        planner.SetDate(D(2024, 4, 10));
        QRect seen;
        QString lunar;
        // Called while the cells are painted; the handler keeps only the rectangle and text of 4
        // April.
        planner.OnCustomCellDraw = [&](QPainter &, const QRect &r, const QString &text, const QDate &d) {
            if (d == D(2024, 4, 4)) {
                seen = r;
                lunar = text;
            }
        };
        // grab() paints the widget at once without showing it, so the handler has run when this
        // returns.
        planner.grab();
        const QRect cell = planner.CellRect(VtCalendarDayOffset(2024, 4, Qt::Monday) + 3);
        // The rectangle handed out is not the whole cell: it starts 3 pixels in and 15 down from
        // the cell's corner.
        QCOMPARE(seen.topLeft(), cell.topLeft() + QPoint(3, 15));
        QVERIFY(!lunar.isEmpty());
    }

    void PlannerCategories()
    {
        TdsPlanner planner;
        TdsPlanerCategorie rent;
        rent.Begindate = D(2024, 1, 5);
        rent.EndDate = D(2030, 1, 1);
        rent.Frequency = 1;
        rent.FrequencyUnit = TFrequencyUnit::fumonth;
        rent.EventCaption = QStringLiteral("房租");
        TdsPlanerCategorie card = rent;
        card.EventCaption = QStringLiteral("信用卡还款");
        planner.Categories << rent << card;
        QString events;
        // Both categories fall due on the 5th. Their captions are joined with a carriage return in
        // list order, and the returned pointer refers to the last match inside the planner's own
        // list, as the address comparison shows.
        const TdsPlanerCategorie *last = planner.GetDateCategorie(D(2024, 3, 5), events);
        QCOMPARE(events, QStringLiteral("房租\r信用卡还款"));
        QCOMPARE(last, &planner.Categories.last());
        // With nothing due the result is null, and the captions left in events by the previous
        // call are cleared.
        QVERIFY(!planner.GetDateCategorie(D(2024, 3, 6), events));
        QCOMPARE(events, QString());
    }

    void PlannerMarksOnlyWithShortWeekName()
    {
        TdsPlanner planner;
        planner.resize(300, 260);
        int asked = 0;
        planner.OnDrawDateEvent = [&](const QDate &, QString &, bool &allow) {
            ++asked;
            allow = true;
        };
        planner.grab();
        QCOMPARE(asked, 0);
        planner.ShortWeekName = true;
        planner.grab();
        // One question for each of the 42 cells. The bound is a minimum because a grab may paint
        // more than once.
        QVERIFY(asked >= 42);
    }

    void PlannerDragNeedsShift()
    {
        TdsPlanner planner;
        planner.show();
        planner.SetSelectType(TSelectType::stBlockSelect);
        planner.SetDate(D(2024, 4, 10));
        QSignalSpy block(&planner, &TdsCalendar::BlockSelect);
        const int offset = VtCalendarDayOffset(2024, 4, Qt::Monday);
        QTest::mousePress(&planner, Qt::LeftButton, Qt::ShiftModifier, planner.CellRect(offset + 9).center());
        // QTest::mouseMove takes no modifiers, so this move arrives without Shift although the
        // press and release carry it. The date follows to the 13th, but no block is reported.
        QTest::mouseMove(&planner, planner.CellRect(offset + 12).center());
        QTest::mouseRelease(&planner, Qt::LeftButton, Qt::ShiftModifier, planner.CellRect(offset + 12).center());
        QCOMPARE(block.count(), 0);
        QCOMPARE(planner.Date(), D(2024, 4, 13));
    }
};
VT_TEST_CLASS(TestMonthCalendar)

class TestProgress : public QObject
{
    Q_OBJECT

    static QColor At(QWidget &w, int x, int y)
    {
        // Each call paints the widget afresh, so a setter's effect is seen without turning the
        // event loop.
        return w.grab().toImage().pixelColor(x, y);
    }

private slots:
    void RingHalfAndFull()
    {
        TProgressWheel ring;
        ring.resize(100, 100);
        // No inner disc and no text, so neither can cover the points sampled below.
        ring.SetInnerSize(0);
        ring.SetShowText(false);
        ring.SetMax(120);
        ring.SetMin(20);
        // (70 - 20) / (120 - 20) is one half. The ring fills clockwise from the top, so the right
        // half is done and the left one remains.
        ring.SetPosition(70);
        QCOMPARE(ring.Text(), QStringLiteral("50%"));
        // the done part in the link colour, never red
        const QColor done = QColor::fromRgb(VtThemeColor::WheelDoneEnd);
        QCOMPARE(At(ring, 75, 50), done);
        QCOMPARE(At(ring, 25, 50), QColor::fromRgb(VtThemeColor::WheelRemain));
        ring.SetPosition(120);
        QCOMPARE(At(ring, 25, 50), done);
        QCOMPARE(At(ring, 50, 10), done);
        // The inner disc and OnText.
        ring.SetInnerSize(50);
        QCOMPARE(At(ring, 50, 50), QColor(255, 255, 255));
        // The handler receives the finished percentage by reference and may rewrite it; Text()
        // returns the result.
        ring.OnText = [](QString &t) { t = QStringLiteral("完成 ") + t; };
        QCOMPARE(ring.Text(), QStringLiteral("完成 100%"));
    }

    // However little room a layout has, the ring stays large enough for
    // its percentage (or the text OnText makes of it) to stand inside its
    // inner disc, whatever the font; a larger font asks a larger ring.
    void RingHoldsItsText_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("inner");
        QTest::addColumn<bool>("worded");
        QTest::newRow("body text") << 10 << 75 << false;
        QTest::newRow("large text") << 20 << 75 << false;
        QTest::newRow("thick ring") << 10 << 40 << false;
        QTest::newRow("no inner disc") << 10 << 0 << false;
        QTest::newRow("worded") << 10 << 75 << true;
    }
    void RingHoldsItsText()
    {
        QFETCH(int, points);
        QFETCH(int, inner);
        QFETCH(bool, worded);
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *ring = new TProgressWheel(&host);
        layout->addWidget(ring);
        ring->SetInnerSize(inner);
        ring->SetPosition(66);
        if (worded)
            ring->OnText = [](QString &t) { t = QStringLiteral("完成") + t; };
        QFont font = ring->font();
        font.setPointSize(points);
        ring->setFont(font);
        // Asks for far less than the ring needs, so the layout falls back on its minimum size, the
        // size under test.
        host.resize(1, 1);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QRect area = VtWheelArea(ring->size(), ring->ProgressAlign());
        // The inner size is a per cent of the ring's diameter, so dividing by 200 gives a radius:
        // 100 px at 75 makes 37.5. With no inner disc the whole ring counts.
        const qreal disc = area.width() * (inner > 0 ? inner : 100) / 200.0;
        const QFontMetricsF metrics(ring->font());
        // Every figure it may show, up to a full ring.
        for (const int position : {66, 100}) {
            ring->SetPosition(position);
            const QString text = ring->Text();
            // Text centred in a circle fits when half the diagonal of its box is no longer than
            // the radius. The area was measured at 66, so 100% must fit without the ring growing.
            QVERIFY2(std::hypot(metrics.horizontalAdvance(text) / 2, metrics.height() / 2) <= disc,
                     qPrintable(QStringLiteral("%1 in %2 px").arg(text).arg(area.width())));
        }
        const QSize least = ring->minimumSizeHint();
        font.setPointSize(points * 2);
        ring->setFont(font);
        QVERIFY(ring->minimumSizeHint().width() > least.width());
        ring->SetShowText(false);
        // Without text there is nothing to hold, and the ring asks for no minimum.
        QVERIFY(!ring->minimumSizeHint().isValid());
    }

    void RingSetterRules()
    {
        TProgressWheel ring;
        // The ring cuts a position to its range, unlike the bar below, which ignores it.
        ring.SetPosition(500);
        QCOMPARE(ring.Position(), 100);
        // The minimum stays at least one below the maximum of 100, hence 99. In turn SetMax cannot
        // go below 100 while the minimum is 99, whether given 10 or 99.
        ring.SetMin(100);
        QCOMPARE(ring.Min(), 99);
        ring.SetMax(10);
        QCOMPARE(ring.Max(), 100);
        ring.SetMax(99);
        QCOMPARE(ring.Max(), 100);
        ring.SetMin(0);
        // Shrinking the range pulls the position, still 100, down to the new maximum.
        ring.SetMax(50);
        QCOMPARE(ring.Position(), 50);
        // Angles are cut at 359 and not wrapped round to 40.
        ring.SetStartAngle(400);
        QCOMPARE(ring.StartAngle(), 359);
        ring.SetInnerSize(120);
        QCOMPARE(ring.InnerSize(), 99);
        // Halfway from 128 to 255 is 191.5, rounded to 192.
        QCOMPARE(VtBlendColor(QColor(128, 0, 0), QColor(255, 0, 0), 0.5), QColor(192, 0, 0));
        // The ring takes the largest square that fits, 100 by 100, pushed here to the right edge.
        QCOMPARE(VtWheelArea(QSize(200, 100), TProgressAlign::paRightOrBottom), QRect(100, 0, 100, 100));
    }

    // A position outside the range is ignored; the done part is flat in
    // the progress colour over the track, in the overrun colour past its
    // limit.
    void BarPositions()
    {
        TALProgressBar bar;
        bar.resize(100, 20);
        bar.SetShowPosText(false);
        bar.SetMin(20);
        bar.SetPosition(20);
        for (int x : {1, 50, 98})
            QCOMPARE(At(bar, x, 10), QColor::fromRgb(VtThemeColor::WheelRemain));
        bar.SetPosition(200);
        QCOMPARE(bar.Position(), 20);
        bar.SetPosition(10);
        QCOMPARE(bar.Position(), 20);
        // (60 - 20) / (100 - 20) fills half the bar, so x = 10 is in the done part and x = 90 on
        // the track.
        bar.SetPosition(60);
        QCOMPARE(At(bar, 10, 10), QColor::fromRgb(VtThemeColor::ProgressHigh));
        QCOMPARE(At(bar, 90, 10), QColor::fromRgb(VtThemeColor::WheelRemain));
        // past its limit the done part turns red, and back
        bar.SetOverrun(true);
        QCOMPARE(At(bar, 10, 10), QColor::fromRgb(VtThemeColor::ProgressOver));
        QCOMPARE(At(bar, 90, 10), QColor::fromRgb(VtThemeColor::WheelRemain));
        bar.SetOverrun(false);
        QCOMPARE(At(bar, 10, 10), QColor::fromRgb(VtThemeColor::ProgressHigh));
    }

    // The figure is the share of the range done, "NN%", whatever the range.
    void BarText()
    {
        TALProgressBar bar;
        bar.SetMin(50);
        bar.SetMax(200);
        // 50 of the 150 in the range, 33.3 per cent.
        bar.SetPosition(100);
        QCOMPARE(bar.PosText(), QStringLiteral("33%"));
        bar.SetPosition(200);
        QCOMPARE(bar.PosText(), QStringLiteral("100%"));
        // 45.5 per cent rounds up. The next two calls cover an empty range, which gives 0 without
        // dividing by it, and a value under the minimum.
        QCOMPARE(VtProgressShare(0, 1000, 455), 46);
        QCOMPARE(VtProgressShare(10, 10, 50), 0);
        QCOMPARE(VtProgressShare(0, 100, -5), 0);
    }

    // The one look of progress (also the grids' progress cells): flat
    // progress colour over the track, the figure "NN%" on top, white over
    // the done part; past 100 a full bar whose figure is the real per cent,
    // in the over-limit colour only when that is bad news.
    void BarInTheOneLook()
    {
        TALProgressBar bar;
        bar.resize(200, 24);
        VtSetProgress(&bar, 30, false);
        QCOMPARE(bar.PosText(), QStringLiteral("30%"));
        // Sampled near the corners, away from the figure in the middle. At 30 per cent the done
        // part ends near x = 60.
        QCOMPARE(At(bar, 2, 2), QColor::fromRgb(VtThemeColor::ProgressHigh));
        QCOMPARE(At(bar, 197, 2), QColor::fromRgb(VtThemeColor::WheelRemain));
        VtSetProgress(&bar, 201, true);
        QCOMPARE(bar.PosText(), QStringLiteral("201%"));
        QCOMPARE(At(bar, 197, 2), QColor::fromRgb(VtThemeColor::ProgressOver));
        const QImage picture = bar.grab().toImage();
        bool white = false;
        // Searches the middle of the bar for a pixel of exactly the figure's colour. One is
        // enough, since smoothed edges are blended with the bar.
        for (int x = 80; x < 120 && !white; ++x)
            for (int y = 4; y < 20 && !white; ++y)
                white = picture.pixelColor(x, y) == QColor::fromRgb(VtThemeColor::OnAccent);
        QVERIFY2(white, "the figure is white over the bar");
        // Also shows that passing false takes back the over-limit colour left by the call before.
        VtSetProgress(&bar, 120, false);
        QCOMPARE(At(bar, 197, 2), QColor::fromRgb(VtThemeColor::ProgressHigh));
        QCOMPARE(VtPercentText(45), QStringLiteral("45%"));
    }
};
VT_TEST_CLASS(TestProgress)

#include "tst_calendar.moc"
