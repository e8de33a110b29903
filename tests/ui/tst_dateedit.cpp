/*
 * Drives the pop-up calendar, the date field and the list combo with simulated keys, clicks and
 * wheel turns, then checks their text, values and signals. In every test class init pins the
 * regional settings and the current time, and cleanup releases them, so expected values may be
 * written as fixed dates. Tests that need real focus or pop-ups build a TDateDialog and must wait
 * for Ready before sending input. The others work on widgets that are never shown. Table-driven
 * tests take their rows from the slot of the same name ending in _data.
 */
#include "VtTest.h"

#include "VtDateEdit.h"
#include "VtHintballoon.h"
#include "VtListCombo.h"
#include "VtRxCalendar.h"
#include "VtRxUtil.h"
#include "VtUtils.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

TDateTime D(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// Sets process-wide state, so each call needs a ReleaseClock afterwards. The Chinese locale gives
// the year-month-day order the tests expect, and "today" becomes 2014-01-31. A month's last day is
// useful here because stepping by a month has to shorten it.
void PinClock()
{
    VtSetRegional(TVtRegionalSettings::FromLocale(QLocale(QLocale::Chinese, QLocale::China)));
    TDateTime::PinNow(TDateTime::Encode(2014, 1, 31, 10, 0));
}

// Undoes PinClock. Qt Test runs cleanup after a failed test too, so a test may change the regional
// settings and leave the restoring to this function.
void ReleaseClock()
{
    TDateTime::PinNow(std::nullopt);
    VtReloadRegional();
}

// A shown dialog with the date field focused, for tests that depend on focus, Tab or pop-ups. The
// child widgets belong to the dialog, which deletes them at the end. A test may delete one
// earlier, since a deleted child removes itself from its parent.
struct TDateDialog
{
    TDateDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        date = new TVtDateEdit(&dialog);
        date->setObjectName(QStringLiteral("dtpDate"));
        // A plain neighbour that can take the focus when Tab leaves the date field.
        other = new QLineEdit(&dialog);
        combo = new TVtListCombo(&dialog);
        auto *ok = new QPushButton(QStringLiteral("确定"), &dialog);
        // The default button answers an Enter that the focused widget lets through. Tests expect
        // okPresses to stay 0, which proves that Enter was used up by the pop-up and did not also
        // confirm the dialog.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, [this] { ++okPresses; });
        layout->addWidget(date);
        layout->addWidget(other);
        layout->addWidget(combo);
        layout->addWidget(ok);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        date->setFocus();
    }
    // Key and focus checks mean nothing until the window system has activated the dialog, so tests
    // call this first and stop if it fails.
    bool Ready() { return QTest::qWaitForWindowActive(&dialog); }
    // Adds four rows whose order matters, as tests address them by index. The second argument is
    // the value and the fourth the short code, so row 2 gives "15" and "jt". Row 0 with "-999" and
    // row 3 with the non-numeric "x9" are the special cases.
    void FillCombo()
    {
        combo->DropList()->AddItemsAndCache(QStringLiteral("日常支出"), QStringLiteral("-999"), QString(), QString());
        combo->DropList()->AddItemsAndCache(QStringLiteral("餐饮"), QStringLiteral("12"), QString(), QStringLiteral("cy"));
        combo->DropList()->AddItemsAndCache(QStringLiteral("交通"), QStringLiteral("15"), QString(), QStringLiteral("jt"));
        combo->DropList()->AddItemsAndCache(QStringLiteral("其他"), QStringLiteral("x9"), QString(), QStringLiteral("qt"));
    }

    QDialog dialog;
    TVtDateEdit *date = nullptr;
    QLineEdit *other = nullptr;
    TVtListCombo *combo = nullptr;
    int okPresses = 0;
};

// Finds where a character sits by moving the text cursor there and taking the centre of the cursor
// rectangle, in the edit's own coordinates. The cursor stays at that position afterwards.
QPoint PointOfChar(QLineEdit *edit, int position)
{
    edit->setCursorPosition(position);
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

// Sends one wheel turn to the middle of the widget. A delta of 120 is one notch away from the
// user, -120 one notch towards the user. sendEvent returns after the event is handled, so the
// caller can check the result at once and the event may live on the stack.
void Wheel(QWidget *w, int delta)
{
    const QPointF at = w->rect().center();
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

// Checks the month grid by itself first, then the pop-up built around it. No window is shown: keys
// go in through HandleKey, whose true result means the key was used.
class TestPopupCalendar : public QObject
{
    Q_OBJECT

private slots:
    void init() { PinClock(); }
    void cleanup() { ReleaseClock(); }

    // Columns count from 0 for Monday, and row 0 holds the weekday names, so days start in row 1.
    // March 2014 begins on a Saturday: row 1 holds only the 1st and 2nd, rows 2 to 5 run from the
    // 3rd to the 30th, and the 31st falls on Monday in row 6, the last row needed.
    void Layout_data()
    {
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::newRow("first on a Sunday") << D(2014, 6, 1) << 6 << 1;
        QTest::newRow("first on a Monday") << D(2014, 9, 1) << 0 << 1;
        QTest::newRow("first on a Wednesday") << D(2014, 1, 1) << 2 << 1;
        QTest::newRow("a last day") << D(2014, 3, 31) << 0 << 6;
    }
    void Layout()
    {
        QFETCH(TDateTime, date);
        QFETCH(int, col);
        QFETCH(int, row);
        TVtLocCalendar calendar;
        calendar.SetCalendarDate(date);
        // The cell text and the selection are checked apart, because the right number could be
        // drawn in a cell that is not the selected one.
        QCOMPARE(calendar.CellText(col, row), QString::number(date.Day()));
        QCOMPARE(calendar.SelectedCol(), col);
        QCOMPARE(calendar.SelectedRow(), row);
        QCOMPARE(calendar.CellText(0, 0), QStringLiteral("周一"));
        QCOMPARE(calendar.CellText(6, 0), QStringLiteral("周日"));
        QVERIFY(calendar.IsWeekendColumn(5));
        QVERIFY(calendar.IsWeekendColumn(6));
        QVERIFY(!calendar.IsWeekendColumn(0));
    }

    // A step by month or year keeps the day where it can and otherwise falls back to the month's
    // last day: 31 January goes to 28 February, and 29 February 2012 goes to 28 February 2011.
    // Steps by day cross month ends, and T returns to the pinned today.
    void Navigation()
    {
        TVtLocCalendar calendar;
        calendar.SetCalendarDate(D(2014, 1, 31));
        calendar.NextMonth();
        QCOMPARE(calendar.CalendarDate(), D(2014, 2, 28));
        calendar.SetCalendarDate(D(2012, 2, 29));
        calendar.PrevYear();
        QCOMPARE(calendar.CalendarDate(), D(2011, 2, 28));
        calendar.SetCalendarDate(D(2014, 3, 1));
        QVERIFY(calendar.HandleKey(Qt::Key_Left, Qt::NoModifier, QString()));
        QCOMPARE(calendar.CalendarDate(), D(2014, 2, 28));
        QVERIFY(calendar.HandleKey(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+")));
        QCOMPARE(calendar.CalendarDate(), D(2014, 3, 1));
        QVERIFY(calendar.HandleKey(Qt::Key_T, Qt::NoModifier, QStringLiteral("t")));
        QCOMPARE(calendar.CalendarDate(), D(2014, 1, 31));
    }

    void PopupParts()
    {
        QLineEdit owner;
        TVtComboEdit editor;
        TVtPopupCalendar popup(&editor);
        // The caption joins today's date with its lunar date. The pinned day is the first day of
        // the first lunar month, so both halves are known.
        QCOMPARE(popup.TodayButton()->text(), QStringLiteral("今天：2014年1月31日  正月初一"));
        QCOMPARE(popup.TodayButton()->toolTip(), QStringLiteral("点击转到今天"));
        QCOMPARE(popup.PrevYearButton()->toolTip(), QStringLiteral("上年"));
        QCOMPARE(popup.NextMonthButton()->toolTip(), QStringLiteral("下月"));
        QStringList years;
        for (QPushButton *b : popup.YearButtons())
            years << b->text();
        // Twelve years are offered, from six before the pinned 2014 to five after it.
        QCOMPARE(years.first(), QStringLiteral("2008"));
        QCOMPARE(years.last(), QStringLiteral("2019"));
        // 2020 lies outside the offered years. The titles follow the new value while the year
        // buttons keep their range, so button 3 still means 2011 further down.
        popup.WriteValue(QVariant::fromValue(D(2020, 5, 6)));
        QCOMPARE(popup.YearTitle()->text(), QStringLiteral("2020年"));
        QCOMPARE(popup.MonthTitle()->text(), QStringLiteral("5月"));
        QCOMPARE(popup.YearButtons().first()->text(), QStringLiteral("2008"));
        // Page Up and Page Down step by month, and with Ctrl by year, so 6 May 2020 becomes 6
        // April 2020 and then 6 April 2021.
        QVERIFY(popup.HandleKey(Qt::Key_PageUp, Qt::NoModifier, QString()));
        QCOMPARE(popup.ReadValue().value<TDateTime>(), D(2020, 4, 6));
        QVERIFY(popup.HandleKey(Qt::Key_PageDown, Qt::ControlModifier, QString()));
        QCOMPARE(popup.ReadValue().value<TDateTime>(), D(2021, 4, 6));
        // A year button replaces only the year and a month button only the month. Index 3 is 2008
        // + 3 = 2011, and month index 1 is February, so the day stays the 6th throughout.
        popup.YearButtons().at(3)->click();
        QCOMPARE(popup.ReadValue().value<TDateTime>(), D(2011, 4, 6));
        popup.MonthButtons().at(1)->click();
        QCOMPARE(popup.ReadValue().value<TDateTime>(), D(2011, 2, 6));
        // In the list of hints the second entry belongs to the previous-year button and the third
        // to the next-year button.
        popup.ApplyCalendarSettings(TDayOfWeekName::Mon, {TDayOfWeekName::Sun}, true,
                                    {QString(), QStringLiteral("前一年"), QStringLiteral("后一年")}, Qt::red);
        QCOMPARE(popup.PrevYearButton()->toolTip(), QStringLiteral("前一年"));
        QCOMPARE(popup.NextYearButton()->toolTip(), QStringLiteral("后一年"));
    }
};

VT_TEST_CLASS(TestPopupCalendar)

class TestDateEdit : public QObject
{
    Q_OBJECT

private slots:
    void init() { PinClock(); }
    void cleanup() { ReleaseClock(); }

    void NewAndCleared()
    {
        TVtDateEdit edit;
        QCOMPARE(edit.text(), QStringLiteral("2014-01-31"));
        QCOMPARE(edit.Date(), D(2014, 1, 31));
        QVERIFY(edit.DefaultToday());
        QVERIFY(edit.CheckOnExit());
        QCOMPARE(edit.inputMask(), QStringLiteral("0000-00-00"));
        // With DefaultToday on, an emptied field reads as the pinned today and not as a blank
        // date.
        edit.clear();
        QCOMPARE(edit.Date(), D(2014, 1, 31));
        edit.SetDate(D(1949, 10, 1));
        QCOMPARE(edit.text(), QStringLiteral("1949-10-01"));
        edit.SetDate(D(2014, 7, 9));
        QCOMPARE(edit.displayText(), QStringLiteral("2014-07-09"));
    }

    void WithoutDefaultToday()
    {
        TVtDateEdit edit;
        edit.SetDefaultToday(false);
        // With DefaultToday off, a blank date stays blank: the mask shows only its separators, and
        // the value reads back as day zero, 1899-12-30, instead of today.
        edit.SetDate(BlankDate());
        QCOMPARE(edit.displayText(), QStringLiteral("    -  -  "));
        QCOMPARE(edit.Date(), BlankDate());
        QCOMPARE(edit.Date().ToDateText(), QStringLiteral("1899-12-30"));
        // A day number this far below zero is not kept but reads back as the blank date.
        edit.SetDate(TDateTime::FromDayNumber(-800000));
        QCOMPARE(edit.Date(), BlankDate());
    }

    // The open end of a period ("no end") is internal: the field shows it
    // blank, a change event tells of it, and it reads back unchanged, also
    // after the field is left, until a date is typed over it.
    void OpenEndShowsBlank()
    {
        TDateDialog f;
        QVERIFY(f.Ready());
        f.date->SetDate(D(2014, 5, 5));
        int changes = 0;
        // Connected after the first SetDate, so only the change to the open end is counted.
        QObject::connect(f.date, &QLineEdit::textChanged, f.date, [&changes] { ++changes; });
        f.date->SetDate(MaxDate());
        QCOMPARE(f.date->displayText(), QStringLiteral("    -  -  "));
        QCOMPARE(f.date->Date(), MaxDate());
        QVERIFY(changes > 0);
        // Leaving the field must not turn the blank text into today, which is how a field emptied
        // by the user reads further down.
        QTest::keyClick(f.date, Qt::Key_Tab);
        QVERIFY(!f.date->hasFocus());
        QCOMPARE(f.date->Date(), MaxDate());
        // Set again, it stays what it is.
        f.date->SetDate(MaxDate());
        QCOMPARE(f.date->Date(), MaxDate());
        f.date->setFocus();
        // The mask steps over its separators, so eight digits typed from position 0 fill the whole
        // date.
        f.date->setCursorPosition(0);
        QTest::keyClicks(f.date, QStringLiteral("20140305"));
        QCOMPARE(f.date->Date(), D(2014, 3, 5));
        // Emptied by the user, it reads as today, as any emptied field does.
        f.date->selectAll();
        QTest::keyClick(f.date, Qt::Key_Delete);
        QCOMPARE(f.date->Date(), D(2014, 1, 31));
        // A real date shows as usual.
        f.date->SetDate(D(2999, 12, 30));
        QCOMPARE(f.date->displayText(), QStringLiteral("2999-12-30"));
    }

    void UnreadableDateOnLeaving()
    {
        TDateDialog f;
        QVERIFY(f.Ready());
        f.date->SetDate(D(2014, 5, 5));
        f.date->selectAll();
        // Drops the selection and puts the cursor at the start, so the digits overwrite the old
        // date place by place. The mask takes any digit, which is how 30 February gets into the
        // field.
        f.date->setCursorPosition(0);
        QTest::keyClicks(f.date, QStringLiteral("20140230"));
        QCOMPARE(f.date->text(), QStringLiteral("2014-02-30"));
        QTest::keyClick(f.date, Qt::Key_Tab);
        QVERIFY(!f.date->hasFocus());
        // Refused, not read as today: the text stays to be mended and the
        // field says why.
        QCOMPARE(f.date->text(), QStringLiteral("2014-02-30"));
        // CommitTypedText returns the reason for a refusal, or an empty string when the text is
        // accepted.
        QCOMPARE(f.date->CommitTypedText(), QStringLiteral("日期无效"));
        // The balloon may come up only after the event loop has run, so the check is repeated
        // until it appears or times out.
        QTRY_VERIFY(!TVtHintBalloon::Balloons().isEmpty());
        QCOMPARE(TVtHintBalloon::Balloons().last()->Settings().value(QStringLiteral("Text")),
                 QStringLiteral("日期无效"));
        // The list of balloons is shared by the whole program, so this one is closed before the
        // test goes on.
        TVtHintBalloonControl::CloseHintBalloons();
        // A whole date is taken; an empty one reads as today, as before.
        f.date->SetDate(D(2014, 2, 28));
        QVERIFY(f.date->CommitTypedText().isEmpty());
        f.date->clear();
        QVERIFY(f.date->CommitTypedText().isEmpty());
    }

    void Keys()
    {
        TDateDialog f;
        QVERIFY(f.Ready());
        f.date->SetDate(D(2014, 12, 31));
        // Created after SetDate, so the count covers key presses alone.
        QSignalSpy changed(f.date, &TVtComboEdit::Changed);
        QTest::keyClick(f.date, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(f.date->Date(), D(2015, 1, 1));
        QCOMPARE(changed.count(), 1);
        // After a step the whole text is selected, and one key press gives exactly one Changed
        // signal.
        QCOMPARE(f.date->selectedText(), QStringLiteral("2015-01-01"));
        QTest::keyClick(f.date, Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(f.date, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(f.date->Date(), D(2014, 12, 30));
        // Typed as ordinary characters this time, not keypad keys. The two steps cancel out, so
        // the date stays 30 December.
        QTest::keyClicks(f.date, QStringLiteral("+-"));
        QCOMPARE(f.date->Date(), D(2014, 12, 30));
        QTest::keyClick(f.date, Qt::Key_T);
        QCOMPARE(f.date->Date(), D(2014, 1, 31));
        QCOMPARE(f.okPresses, 0);
    }

    // Positions count in "2014-01-31": 2 lies in the year, 6 in the month and 9 in the day.
    // Turning down moves forward and turning up moves back. A month down from 31 January shortens
    // to 28 February, while a month up reaches 31 December 2013.
    void Wheel_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("delta");
        QTest::addColumn<TDateTime>("expected");
        QTest::newRow("month down") << 6 << -120 << D(2014, 2, 28);
        QTest::newRow("month up") << 6 << 120 << D(2013, 12, 31);
        QTest::newRow("year down") << 2 << -120 << D(2015, 1, 31);
        QTest::newRow("day up") << 9 << 120 << D(2014, 1, 30);
    }
    // This slot hides the free helper of the same name, so the helper has to be called with a
    // leading "::".
    void Wheel()
    {
        QFETCH(int, position);
        QFETCH(int, delta);
        QFETCH(TDateTime, expected);
        TDateDialog f;
        QVERIFY(f.Ready());
        f.date->SetDate(D(2014, 1, 31));
        // No field clicked yet: the wheel does nothing.
        ::Wheel(f.date, delta);
        QCOMPARE(f.date->Date(), D(2014, 1, 31));
        QTest::mouseClick(f.date, Qt::LeftButton, Qt::NoModifier, PointOfChar(f.date, position));
        // The click chooses the part of the date that the wheel will change, and 0 would mean that
        // none is chosen.
        QVERIFY(f.date->SelectedField() > 0);
        ::Wheel(f.date, delta);
        QCOMPARE(f.date->Date(), expected);
    }

    void CalendarExchange()
    {
        TDateDialog f;
        QVERIFY(f.Ready());
        f.date->SetDate(D(2014, 1, 31));
        QTest::keyClick(f.date, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(f.date->PopupVisible());
        QCOMPARE(f.date->Calendar()->ReadValue().value<TDateTime>(), D(2014, 1, 31));
        // The calendar starts from the field's date: Page Down takes 31 January to 28 February,
        // and Right takes that to 1 March. The field keeps its old text until Return accepts the
        // choice.
        QTest::keyClick(f.date->Popup(), Qt::Key_PageDown);
        QTest::keyClick(f.date->Popup(), Qt::Key_Right);
        QCOMPARE(f.date->text(), QStringLiteral("2014-01-31"));
        QSignalSpy changed(f.date, &TVtComboEdit::Changed);
        QTest::keyClick(f.date->Popup(), Qt::Key_Return);
        QVERIFY(!f.date->PopupVisible());
        QCOMPARE(f.date->Date(), D(2014, 3, 1));
        QCOMPARE(changed.count(), 1);
        // QLineEdit::setText clears the modified flag, so a date picked from the calendar has to
        // set it to count as a user's edit.
        QVERIFY(f.date->isModified());
        QCOMPARE(f.okPresses, 0);

        // A refusing handler leaves the edit as it was.
        f.date->OnAcceptDate = [](TDateTime &, bool &action) { action = false; };
        // Page Up moves the calendar to 1 February, and the refusal throws that away. The next
        // opening starts again from the field's 1 March, which is why adding one day gives 2 March
        // and not 2 February.
        f.date->DoClick();
        QTest::keyClick(f.date->Popup(), Qt::Key_PageUp);
        QTest::keyClick(f.date->Popup(), Qt::Key_Return);
        QCOMPARE(f.date->Date(), D(2014, 3, 1));
        // A handler may change the date.
        f.date->OnAcceptDate = [](TDateTime &date, bool &) { date = date.AddDays(1); };
        f.date->DoClick();
        QTest::keyClick(f.date->Popup(), Qt::Key_Return);
        QCOMPARE(f.date->Date(), D(2014, 3, 2));
        // Escape closes the calendar only.
        f.date->DoClick();
        QTest::keyClick(f.date->Popup(), Qt::Key_PageUp);
        QTest::keyClick(f.date->Popup(), Qt::Key_Escape);
        QVERIFY(!f.date->PopupVisible());
        QCOMPARE(f.date->Date(), D(2014, 3, 2));
        QVERIFY(f.dialog.isVisible());
    }

    void HintsAndStyle()
    {
        TVtDateEdit edit;
        edit.SetCalendarHints({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                               QStringLiteral("5"), QStringLiteral("6")});
        // Six hints are given but only four are kept, and the fourth belongs to the next-month
        // button.
        QCOMPARE(edit.CalendarHints().size(), 4);
        QCOMPARE(edit.Calendar()->NextMonthButton()->toolTip(), QStringLiteral("4"));
        edit.SetCalendarStyle(TCalendarStyle::csDialog);
        QCOMPARE(edit.CalendarStyle(), TCalendarStyle::csDialog);
        QSignalSpy clicks(&edit, &TVtComboEdit::ButtonClick);
        // In dialog style a click only emits ButtonClick and opens no pop-up, leaving the reaction
        // to whoever is connected.
        edit.DoClick();
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!edit.PopupVisible());
        edit.SetCalendarStyle(TCalendarStyle::csPopup);
        QVERIFY(edit.Calendar());
    }

    void DayMonthYearOrder()
    {
        // The changed settings must be in place before the field is built. Only the order of the
        // parts follows the format: the mask and the text keep "-" although the regional separator
        // is ".". No restoring is needed here, as cleanup does it.
        TVtRegionalSettings rs = VtRegional();
        rs.ShortDateFormat = QStringLiteral("DD.MM.YYYY");
        rs.DateSeparator = QLatin1Char('.');
        VtSetRegional(rs);
        TVtDateEdit edit;
        QCOMPARE(edit.inputMask(), QStringLiteral("00-00-0000"));
        edit.SetDate(D(2014, 7, 9));
        QCOMPARE(edit.text(), QStringLiteral("09-07-2014"));
        QCOMPARE(edit.Date(), D(2014, 7, 9));
    }

    void LocaleChangeRereadsTheSettings()
    {
        TVtRegionalSettings rs = VtRegional();
        rs.ShortDateFormat = QStringLiteral("DD.MM.YYYY");
        VtSetRegional(rs);
        TVtDateEdit edit;
        edit.SetDate(D(2014, 7, 9));
        // The event makes the field load the system settings again, which replaces the custom
        // format. The date must survive the change of mask.
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(&edit, &change);
        const TVtRegionalSettings system = TVtRegionalSettings::FromLocale(QLocale::system());
        QCOMPARE(VtRegional().ShortDateFormat, system.ShortDateFormat);
        // The system format differs between machines, so the expected mask is computed. QLineEdit
        // reports a mask without its ending when the blank character is a space, so the last two
        // characters are cut before comparing.
        QCOMPARE(edit.inputMask(), DateInputMaskFor(DateOrderOf(system.ShortDateFormat), QLatin1Char(' '), true)
                                       .chopped(2));
        QCOMPARE(edit.Date(), D(2014, 7, 9));
    }

    void DestroyedWhileOpen()
    {
        TDateDialog f;
        QVERIFY(f.Ready());
        f.date->DoClick();
        f.combo->DropDown();
        // Opening the second pop-up may close the first, so either one being open is enough.
        QVERIFY(f.date->PopupVisible() || f.combo->Dropped());
        // Passes if deleting the widgets with a pop-up open does not crash. The dialog's
        // destructor will not delete them again, because each has left its parent by then.
        delete f.date;
        delete f.combo;
    }

    void TwoDigitYears()
    {
        TVtDateEdit edit;
        edit.SetDate(D(2014, 7, 9));
        edit.SetYearDigits(TYearDigits::dyTwo);
        // Only the display is shortened: "14" still reads back as 2014.
        QCOMPARE(edit.text(), QStringLiteral("14-07-09"));
        QCOMPARE(edit.Date(), D(2014, 7, 9));
    }
};

VT_TEST_CLASS(TestDateEdit)

class TestListCombo : public QObject
{
    Q_OBJECT

private slots:
    void init() { PinClock(); }
    void cleanup()
    {
        ReleaseClock();
        // A test clock may refer to a local variable of the test that set it, so it must not stay
        // installed once that test has ended.
        VtSetDropTickClock(nullptr);
    }

    void Values()
    {
        TVtListCombo combo;
        QCOMPARE(combo.Value(), QStringLiteral("0"));
        combo.AssignValue(12, QStringLiteral("餐饮"));
        QCOMPARE(combo.Value(), QStringLiteral("12"));
        QCOMPARE(combo.IntValue(), 12);
        // The value counts only while the text equals the text it was assigned with. Shortening
        // the text makes Value read "0", and restoring it brings back "12" without a new
        // assignment.
        combo.setText(QStringLiteral("餐"));
        QCOMPARE(combo.Value(), QStringLiteral("0"));
        combo.setText(QStringLiteral("餐饮"));
        QCOMPARE(combo.Value(), QStringLiteral("12"));
        // "-999" counts as no value and reads as "0", and a value that is not a number, such as
        // "x9", gives 0 from IntValue.
        combo.AssignValue(QStringLiteral("-999"), QStringLiteral("日常支出"));
        QCOMPARE(combo.Value(), QStringLiteral("0"));
        combo.AssignValue(QStringLiteral("x9"), QStringLiteral("其他"));
        QCOMPARE(combo.IntValue(), 0);
        combo.ClearValue();
        QCOMPARE(combo.text(), QString());
        QCOMPARE(combo.VerifyText(), QString());
    }

    // The edit is 25 high, the list 200 and the screen 768. Below means top + 25 - 2, an overlap
    // of two pixels: 300 gives 323. From 600 the list would end at 823, past the screen, so
    // automatic placement goes above, at 600 - 200 = 400. A forced direction ignores the fit, so
    // "down" stays at 623.
    void DropTop_data()
    {
        QTest::addColumn<int>("editTop");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("expected");
        QTest::newRow("auto below") << 300 << int(TDropPosition::dpAuto) << 323;
        QTest::newRow("auto above") << 600 << int(TDropPosition::dpAuto) << 400;
        QTest::newRow("down") << 600 << int(TDropPosition::dpDown) << 623;
        QTest::newRow("up") << 300 << int(TDropPosition::dpUp) << 100;
    }
    void DropTop()
    {
        QFETCH(int, editTop);
        QFETCH(int, position);
        QFETCH(int, expected);
        QCOMPARE(VtDropTop(QRect(100, editTop, 200, 25), 200, QRect(0, 0, 1024, 768), TDropPosition(position)),
                 expected);
    }

    void PickAndEscape()
    {
        TDateDialog f;
        QVERIFY(f.Ready());
        f.FillCombo();
        f.combo->DropList()->DisableItem(0);
        // Disabling a row leaves its stored value alone.
        QCOMPARE(f.combo->DropList()->ValueItems().at(0), QStringLiteral("-999"));
        f.combo->setFocus();
        f.combo->setText(QStringLiteral("原来"));
        QTest::keyClick(f.combo, Qt::Key_Down);
        QVERIFY(f.combo->Dropped());
        QVERIFY(f.combo->FindEdit()->hasFocus());
        QVERIFY(f.combo->NewButton()->isVisible());
        QCOMPARE(f.combo->FindLabel()->text(), QStringLiteral("查找："));
        // Down steps to the first row that can be picked (the first is
        // disabled), not to the list's end.
        QTest::keyClick(f.combo->FindEdit(), Qt::Key_Down);
        QCOMPARE(f.combo->DropList()->currentRow(), 1);
        // Moving through the list already shows the row's text in the edit, so Escape has to put
        // back the text from before the opening.
        QCOMPARE(f.combo->text(), QStringLiteral("餐饮"));
        QTest::keyClick(f.combo->DropList(), Qt::Key_Escape);
        QVERIFY(!f.combo->Dropped());
        QCOMPARE(f.combo->text(), QStringLiteral("原来"));
        QCOMPARE(f.combo->Value(), QStringLiteral("0"));

        QSignalSpy selected(f.combo, &TVtListCombo::Select);
        f.combo->DropDown();
        f.combo->DropList()->setCurrentRow(2);
        QTest::keyClick(f.combo->DropList(), Qt::Key_Return);
        QVERIFY(!f.combo->Dropped());
        QCOMPARE(f.combo->text(), QStringLiteral("交通"));
        QCOMPARE(f.combo->Value(), QStringLiteral("15"));
        QCOMPARE(selected.count(), 1);
        // The signal carries the value as a number, 15, and not the row index, 2.
        QCOMPARE(selected.at(0).at(0).toInt(), 15);
        QCOMPARE(f.okPresses, 0);

        // A veto keeps the earlier pick.
        f.combo->OnAcceptSelect = [](int, bool &accepted) { accepted = false; };
        f.combo->DropDown();
        f.combo->DropList()->setCurrentRow(1);
        QTest::keyClick(f.combo->DropList(), Qt::Key_Return);
        QCOMPARE(f.combo->Value(), QStringLiteral("0"));
        // The veto leaves VerifyText at the earlier pick although Value reads "0", so the two are
        // checked separately.
        QCOMPARE(f.combo->VerifyText(), QStringLiteral("交通"));
    }

    void ButtonPressWhileOpenDoesNotReopen()
    {
        qint64 now = 5000;
        // The lambda holds a reference to now, so adding to now moves the combo's clock without
        // any waiting.
        VtSetDropTickClock([&now] { return now; });
        TDateDialog f;
        QVERIFY(f.Ready());
        f.FillCombo();
        QTest::mouseClick(f.combo->DropButton(), Qt::LeftButton);
        QVERIFY(f.combo->Dropped());
        // Typed over the empty text the combo had on opening. The cancel must bring that empty
        // text back.
        f.combo->setText(QStringLiteral("abc"));
        // The press on the button reaches the open pop-up first, which
        // closes (a cancel) ...
        const QPoint onButton = f.combo->DropForm()->mapFromGlobal(
            f.combo->DropButton()->mapToGlobal(f.combo->DropButton()->rect().center()));
        QTest::mousePress(f.combo->DropForm(), Qt::LeftButton, Qt::NoModifier, onButton);
        QVERIFY(!f.combo->Dropped());
        QCOMPARE(f.combo->text(), QString());
        // ... and then the button itself, which must not reopen it.
        now += 100;
        QTest::mousePress(f.combo->DropButton(), Qt::LeftButton);
        QVERIFY(!f.combo->Dropped());
        QTest::mouseRelease(f.combo->DropButton(), Qt::LeftButton);
        // The list closed at 5000. The press at 5100 was too soon after that and was ignored,
        // while the click at 5400 counts as a fresh request and opens it.
        now += 300;
        QTest::mouseClick(f.combo->DropButton(), Qt::LeftButton);
        QVERIFY(f.combo->Dropped());
        f.combo->CloseUp();
    }

    void LeavingWithoutDirectInput()
    {
        TDateDialog f;
        QVERIFY(f.Ready());
        f.FillCombo();
        // Without direct input, text that matches no picked value is dropped when the focus
        // leaves. A matching pair such as "餐饮" and 12 is kept, and AfterDataChanged is still
        // emitted once.
        f.combo->SetDirectInput(false);
        f.combo->AssignValue(12, QStringLiteral("餐饮"));
        QSignalSpy after(f.combo, &TVtListCombo::AfterDataChanged);
        f.combo->setFocus();
        QTest::keyClick(f.combo, Qt::Key_Tab);
        QCOMPARE(after.count(), 1);
        QCOMPARE(f.combo->Value(), QStringLiteral("12"));

        f.combo->setFocus();
        f.combo->selectAll();
        QTest::keyClicks(f.combo, QStringLiteral("zzz"));
        QTest::keyClick(f.combo, Qt::Key_Tab);
        QCOMPARE(f.combo->text(), QString());
        QCOMPARE(f.combo->Value(), QStringLiteral("0"));

        // The handler can turn unknown text into a valid entry. It sets verify to the typed text
        // because the value only counts while the two are equal.
        f.combo->OnNewText = [](const QString &text, QString &verify, QString &value) {
            verify = text;
            value = QStringLiteral("77");
        };
        f.combo->setFocus();
        QTest::keyClicks(f.combo, QStringLiteral("new"));
        QTest::keyClick(f.combo, Qt::Key_Tab);
        QCOMPARE(f.combo->Value(), QStringLiteral("77"));
    }

    void DropOptions()
    {
        TDateDialog f;
        QVERIFY(f.Ready());
        f.FillCombo();
        // With no current row there is no value, and row 0 with its "-999" also reads as empty.
        QCOMPARE(f.combo->DropList()->SelectedValue(), QString());
        f.combo->DropList()->setCurrentRow(0);
        QCOMPARE(f.combo->DropList()->SelectedValue(), QString());
        f.combo->DropList()->setCurrentRow(2);
        QCOMPARE(f.combo->DropList()->SelectedValue(), QStringLiteral("15"));
        QCOMPARE(f.combo->DropList()->SelectedShort(), QStringLiteral("jt"));
        // A refused opening shows nothing.
        f.combo->OnDropDown = [](bool &accept) { accept = false; };
        QSignalSpy before(f.combo, &TVtListCombo::BeforeDropDown);
        f.combo->DropDown();
        QVERIFY(!f.combo->Dropped());
        // OnDropDown is asked first, so a refused opening never emits BeforeDropDown.
        QCOMPARE(before.count(), 0);
        f.combo->OnDropDown = nullptr;
        f.combo->SetShowNewButton(false);
        f.combo->SetShowFindEdit(false);
        f.combo->DropDown();
        QVERIFY(f.combo->Dropped());
        QCOMPARE(before.count(), 1);
        QVERIFY(!f.combo->NewButton()->isVisible());
        QVERIFY(!f.combo->FindEdit()->isVisible());
        // With the find box hidden the list takes the focus itself, so keys such as F4 still reach
        // the pop-up.
        QVERIFY(f.combo->DropList()->hasFocus());
        QTest::keyClick(f.combo->DropList(), Qt::Key_F4);
        QVERIFY(!f.combo->Dropped());
    }

    void AverageCharSize()
    {
        const QFontMetrics metrics(QApplication::font());
        const QSize size = GetAveCharSize(metrics);
        // The average width depends on the installed font, so only its sign is checked. The height
        // must equal the font's line height exactly.
        QVERIFY(size.width() > 0);
        QCOMPARE(size.height(), metrics.height());
    }
};

VT_TEST_CLASS(TestListCombo)

#include "tst_dateedit.moc"
