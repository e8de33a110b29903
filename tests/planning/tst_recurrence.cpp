// The date arithmetic of plans: the next occurrence, the first and end dates
// and the calendar marks, which are the days GetNextDate walks through.
#include "VtPlanningTestKit.h"
#include "VtTest.h"

#include <QSet>

using namespace plantest;

namespace {

TDateTime D(const QString &text)
{
    return *TDateTime::FromSqlText(text);
}

// The rule of a plan: its unit, option, step and parameters ("p1 p2 ...",
// "1" where none is given), begun on the day.
void SetRule(TScheduleItem &plan, int unit, int option, int freq, const QString &params, const QString &begin)
{
    plan.SetFreqUnit(TPlanFreqUnit(unit));
    plan.SetFreqOption(option);
    plan.SetFrequency(freq);
    const QStringList p = params.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    plan.SetFreqParam1(p.value(0, QStringLiteral("1")));
    plan.SetFreqParam2(p.value(1, QStringLiteral("1")));
    plan.SetFreqParam3(p.value(2, QStringLiteral("1")));
    plan.SetFreqParam4(p.value(3, QStringLiteral("1")));
    plan.SetBeginDate(D(begin));
}

} // namespace

class TestRecurrence : public QObject
{
    Q_OBJECT
    VtTestBook book;

private slots:
    void initTestCase() { RegisterLayers(); }

    void sequences_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("freq");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<int>("endWay");
        QTest::addColumn<QString>("endDate"); // EndWay 1: RepeatTime; EndWay 2: the date picked
        QTest::addColumn<QString>("occurrences");
        QTest::addColumn<QString>("calcEnd");
        QTest::addColumn<QString>("marks"); // day=1 execution day, day=0 not

        QTest::newRow("monthly on day 31") << int(pruMonth) << 0 << 1 << "31" << "2013-01-15" << 0 << ""
            << "2013-01-31 2013-02-28 2013-03-31 2013-04-30 2013-05-31" << "2999-12-31"
            << "2013-02-28=1 2013-04-30=1 2013-04-29=0 2013-03-31=1 2013-03-30=0";
        QTest::newRow("twice a month 15 and 30") << int(pruHalfMonth) << 0 << 1 << "15 30" << "2013-02-01" << 0 << ""
            << "2013-02-15 2013-02-28 2013-03-15 2013-03-30 2013-04-15" << "2999-12-31"
            << "2013-02-28=1 2013-02-27=0 2013-03-30=1 2013-03-31=0 2013-03-15=1";
        QTest::newRow("yearly on 29 February") << int(pruYear) << 0 << 1 << "2 29" << "2012-03-01" << 0 << ""
            << "2013-02-28 2014-02-28 2015-02-28 2016-02-29" << "2999-12-31" << "";
        QTest::newRow("yearly on 29 February from a leap year") << int(pruYear) << 0 << 1 << "2 29" << "2011-03-01" << 0
            << "" << "2012-02-29 2013-02-28 2014-02-28 2015-02-28 2016-02-29" << "2999-12-31"
            << "2013-02-28=1 2016-02-29=1 2016-02-28=0 2013-03-01=0";
        QTest::newRow("monthly last Friday") << int(pruMonth) << 1 << 1 << "4 5" << "2013-01-01" << 0 << ""
            << "2013-01-25 2013-02-22 2013-03-29" << "2999-12-31"
            << "2013-01-25=1 2013-01-18=0 2013-02-22=1 2013-03-29=1 2013-03-22=0";
        QTest::newRow("monthly last plain day") << int(pruMonth) << 1 << 1 << "4 0" << "2013-01-10" << 0 << ""
            << "2013-01-31 2013-02-28 2013-03-31" << "2999-12-31" << "2013-02-28=1 2013-02-27=0 2013-03-31=1";
        QTest::newRow("monthly second plain day") << int(pruMonth) << 1 << 1 << "1 0" << "2013-01-01" << 0 << ""
            << "2013-01-02 2013-02-02" << "2999-12-31" << "2013-02-02=1 2013-02-01=0";
        QTest::newRow("second Monday of May") << int(pruYear) << 1 << 1 << "5 1 1" << "2013-05-01" << 0 << ""
            << "2013-05-13 2014-05-12" << "2999-12-31" << "2014-05-12=1 2014-05-13=0 2013-05-13=1";
        QTest::newRow("second Monday of May, begun after it") << int(pruYear) << 1 << 1 << "5 1 1" << "2013-05-20" << 0
            << "" << "2014-05-12 2015-05-11" << "2999-12-31" << "2015-05-11=1";
        QTest::newRow("twice a year on the same day") << int(pruHalfYear) << 0 << 1 << "6 1 6 1" << "2013-01-01" << 0
            << "" << "2013-06-01 2014-06-01 2015-06-01" << "2999-12-31" << "2014-06-01=1 2014-12-01=0";
        QTest::newRow("twice a year, month ends") << int(pruHalfYear) << 0 << 1 << "2 31 8 31" << "2013-01-01" << 0
            << "" << "2013-02-28 2013-08-31 2014-02-28" << "2999-12-31" << "2014-02-28=1 2013-08-31=1 2013-08-30=0";
        QTest::newRow("three times, monthly on day 1") << int(pruMonth) << 0 << 1 << "1" << "2013-01-15" << 1 << "3"
            << "2013-02-01 2013-03-01 2013-04-01" << "2013-04-02" << "2013-04-01=1 2013-05-01=0";
        QTest::newRow("until a date") << int(pruMonth) << 0 << 1 << "1" << "2013-01-15" << 2 << "2013-06-01"
            << "2013-02-01 2013-03-01" << "2013-06-01" << "2013-05-01=1 2013-06-01=0";
        QTest::newRow("once") << int(pruOnce) << 0 << 1 << "" << "2013-03-05" << 0 << "" << "2013-03-05 2013-03-06"
            << "2013-03-06" << "2013-03-05=1 2013-03-06=0 2013-03-04=0";
        QTest::newRow("every two weeks") << int(pruWeek) << 0 << 2 << "" << "2013-01-01" << 0 << ""
            << "2013-01-15 2013-01-29" << "2999-12-31" << "2013-01-15=1 2013-01-08=0 2013-01-01=0";
        QTest::newRow("every three days") << int(pruDay) << 0 << 3 << "" << "2013-01-01" << 0 << ""
            << "2013-01-04 2013-01-07" << "2999-12-31" << "2013-01-07=1 2013-01-08=0";
        QTest::newRow("every two months on day 10") << int(pruMonth) << 0 << 2 << "10" << "2013-01-15" << 0 << ""
            << "2013-03-10 2013-05-10" << "2999-12-31" << "2013-05-10=1 2013-04-10=0";
    }
    void sequences()
    {
        QFETCH(int, unit);
        QFETCH(int, option);
        QFETCH(int, freq);
        QFETCH(QString, params);
        QFETCH(QString, begin);
        QFETCH(int, endWay);
        QFETCH(QString, endDate);
        QFETCH(QString, occurrences);
        QFETCH(QString, calcEnd);
        QFETCH(QString, marks);

        TScheduleItem plan;
        SetRule(plan, unit, option, freq, params, begin);
        plan.SetEndWay(endWay);
        if (endWay == 1)
            plan.SetRepeatTime(endDate.toInt());
        if (endWay == 2)
            plan.SetEndDate(D(endDate));

        QStringList seen;
        TDateTime date = plan.CalcFirstDate();
        for (int i = 0; i < occurrences.split(QLatin1Char(' ')).size(); ++i) {
            seen << date.ToDateText();
            const TDateTime next = plan.GetNextDate(date);
            QVERIFY(next > date);
            date = next;
        }
        QCOMPARE(seen.join(QLatin1Char(' ')), occurrences);
        QCOMPARE(plan.CalcEndDate().ToDateText(), calcEnd);

        plan.SetFirstDate(plan.CalcFirstDate());
        plan.SetNextDate(plan.FirstDate());
        plan.SetEndDate(plan.CalcEndDate());
        for (const QString &mark : marks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = mark.split(QLatin1Char('='));
            QVERIFY2(plan.IsExecDay(D(parts[0])) == (parts[1] == QLatin1String("1")), qPrintable(mark));
        }
    }

    // The calendar marks every day the walk of GetNextDate from the first
    // occurrence lands on, and no other: month ends after a short month, the
    // days and weeks counted from the first occurrence, not the begin day.
    void marksAreTheWalk_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("freq");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("first");
        QTest::newRow("monthly on the 31st, first on 02-28") << int(pruMonth) << 0 << 1 << "31" << "2013-02-01"
                                                             << "2013-02-28";
        QTest::newRow("every two months on the 30th") << int(pruMonth) << 0 << 2 << "30" << "2013-01-31"
                                                      << "2013-03-30";
        QTest::newRow("daily") << int(pruDay) << 0 << 1 << "" << "2013-01-10" << "2013-01-11";
        QTest::newRow("every three days") << int(pruDay) << 0 << 3 << "" << "2013-01-10" << "2013-01-13";
        QTest::newRow("weekly") << int(pruWeek) << 0 << 1 << "" << "2013-01-10" << "2013-01-17";
        QTest::newRow("every two weeks") << int(pruWeek) << 0 << 2 << "" << "2013-01-10" << "2013-01-24";
        QTest::newRow("twice a month, 15 and 31") << int(pruHalfMonth) << 0 << 1 << "15 31" << "2013-01-20"
                                                  << "2013-01-31";
        QTest::newRow("last Friday of every third month") << int(pruMonth) << 1 << 3 << "4 5" << "2013-01-01"
                                                          << "2013-01-25";
        QTest::newRow("twice a year, month ends") << int(pruHalfYear) << 0 << 1 << "2 31 8 31" << "2013-01-01"
                                                  << "2013-02-28";
        QTest::newRow("every two years on 29 February") << int(pruYear) << 0 << 2 << "2 29" << "2011-03-01"
                                                        << "2013-02-28";
        QTest::newRow("every two years on 29 February, from a leap year") << int(pruYear) << 0 << 2 << "2 29"
                                                                          << "2012-01-01" << "2012-02-29";
    }
    void marksAreTheWalk()
    {
        QFETCH(int, unit);
        QFETCH(int, option);
        QFETCH(int, freq);
        QFETCH(QString, params);
        QFETCH(QString, begin);
        QFETCH(QString, first);
        TScheduleItem plan;
        SetRule(plan, unit, option, freq, params, begin);
        plan.SetFirstDate(plan.CalcFirstDate());
        QCOMPARE(plan.FirstDate().ToDateText(), first);
        plan.SetNextDate(plan.FirstDate());
        plan.SetEndDate(plan.CalcEndDate());
        const TDateTime until = D(begin).AddDays(800);
        QSet<int64_t> walked;
        for (TDateTime d = plan.FirstDate(); d <= until; d = plan.GetNextDate(d))
            walked.insert(d.DayNumber());
        for (TDateTime d = D(begin).AddDays(-3); d <= until; d = d.AddDays(1))
            QVERIFY2(plan.IsExecDay(d) == walked.contains(d.DayNumber()), qPrintable(d.ToDateText()));
        // Entered up to a point: the entered days stay marked, the coming ones
        // follow the walk from the next date.
        TDateTime last = plan.FirstDate();
        for (int i = 0; i < 3; ++i)
            last = plan.GetNextDate(last);
        plan.SetLastDate(last);
        plan.SetNextDate(plan.GetNextDate(last));
        for (TDateTime d = D(begin).AddDays(-3); d <= until; d = d.AddDays(1))
            QVERIFY2(plan.IsExecDay(d) == walked.contains(d.DayNumber()), qPrintable(d.ToDateText()));
    }

    // A monthly plan on the 10th entered on 12-10 and changed to the 20th
    // goes on on 01-20: nothing in December is marked any more, neither the
    // old day nor the new one, which was never an occurrence.
    void aChangedDayMarksNoPastMonth()
    {
        TScheduleItem plan;
        plan.SetFreqUnit(pruMonth);
        plan.SetFreqParam1(QStringLiteral("10"));
        plan.SetBeginDate(D(QStringLiteral("2014-11-25")));
        plan.RecalcDates();
        QCOMPARE(plan.NextDate().ToDateText(), QStringLiteral("2014-12-10"));
        plan.SetLastDate(plan.NextDate());
        plan.SetNextDate(plan.GetNextDate(plan.LastDate()));
        QVERIFY(plan.IsExecDay(D(QStringLiteral("2014-12-10"))));
        QVERIFY(plan.IsExecDay(D(QStringLiteral("2015-01-10"))));

        plan.SetFreqParam1(QStringLiteral("20"));
        plan.RecalcDates();
        QCOMPARE(plan.NextDate().ToDateText(), QStringLiteral("2015-01-20"));
        QStringList marked;
        for (TDateTime d = D(QStringLiteral("2014-11-01")); d < D(QStringLiteral("2015-04-01")); d = d.AddDays(1))
            if (plan.IsExecDay(d))
                marked << d.ToDateText();
        QCOMPARE(marked, (QStringList{"2015-01-20", "2015-02-20", "2015-03-20"}));
    }

    void helpers()
    {
        QCOMPARE(FirstWeekdayOfMonth(5, D(QStringLiteral("2013-01-20"))), 4);  // first Friday of January 2013
        QCOMPARE(FirstWeekdayOfMonth(2, D(QStringLiteral("2013-01-20"))), 1);  // the 1st is a Tuesday
        QCOMPARE(FirstWeekdayOfMonth(1, D(QStringLiteral("2013-01-20"))), 7);
        QVERIFY(IsLastDayOfMonth(D(QStringLiteral("2012-02-29"))));
        QVERIFY(!IsLastDayOfMonth(D(QStringLiteral("2013-02-27"))));
        QCOMPARE(MonthsApart(D(QStringLiteral("2012-11-30")), D(QStringLiteral("2013-02-01"))), 3);
        QCOMPARE(YearsApart(D(QStringLiteral("2012-12-31")), D(QStringLiteral("2013-01-01"))), 1);
        QCOMPARE(TScheduleItem::GetFreqUnitName(pruHalfYear), QStringLiteral("每年二次"));
        QCOMPARE(TScheduleItem::GetFreqUnitName(TPlanFreqUnit(9)), QString());
    }

    // Imported rules that make no sense never give a date that does not move.
    void unreadableRules_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("freq");
        QTest::addColumn<QString>("param1");
        QTest::addColumn<QString>("next");
        QTest::newRow("unknown unit") << 9 << 0 << 1 << "1" << "2999-12-31";
        QTest::newRow("unknown option") << int(pruMonth) << 5 << 1 << "1" << "2999-12-31";
        QTest::newRow("parameter not a number") << int(pruMonth) << 0 << 1 << "x" << "2999-12-31";
        QTest::newRow("frequency 0 counts as 1") << int(pruDay) << 0 << 0 << "1" << "2013-01-02";
        QTest::newRow("negative frequency counts as 1") << int(pruMonth) << 0 << -3 << "1" << "2013-02-01";
    }
    void unreadableRules()
    {
        QFETCH(int, unit);
        QFETCH(int, option);
        QFETCH(int, freq);
        QFETCH(QString, param1);
        QFETCH(QString, next);
        TScheduleItem plan;
        plan.SetFreqUnit(TPlanFreqUnit(unit));
        plan.SetFreqOption(option);
        plan.SetFrequency(freq);
        plan.SetFreqParam1(param1);
        QCOMPARE(plan.GetNextDate(D(QStringLiteral("2013-01-01"))).ToDateText(), next);
    }

    // The rule changed after occurrences were handled, entered or skipped:
    // the new rule goes on with its occurrence in the period that holds the
    // old next date, never in a period already handled and never dropping
    // the period still open. Nothing handled: the new first occurrence.
    void recalcAfterRuleChange_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("param1");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("oldFirst");
        QTest::addColumn<QString>("oldNext");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("next");
        QTest::newRow("monthly, the 1st to the 15th") << int(pruMonth) << "15" << "2013-01-15" << "2013-02-01"
                                                      << "2013-06-01" << "2013-05-01" << "2013-02-15" << "2013-06-15";
        QTest::newRow("monthly, the 15th to the 1st") << int(pruMonth) << "1" << "2013-01-15" << "2013-02-15"
                                                      << "2013-06-15" << "2013-05-15" << "2013-02-01" << "2013-06-01";
        QTest::newRow("monthly, March skipped") << int(pruMonth) << "10" << "2013-01-05" << "2013-02-05" << "2013-04-05"
                                                << "2013-02-05" << "2013-01-10" << "2013-04-10";
        QTest::newRow("monthly, nothing handled") << int(pruMonth) << "15" << "2013-01-15" << "2013-02-01"
                                                  << "2013-02-01" << "1949-10-01" << "2013-02-15" << "2013-02-15";
        QTest::newRow("weekly, Monday to Wednesday") << int(pruWeek) << "1" << "2013-01-09" << "2013-01-14"
                                                     << "2013-02-04" << "2013-01-21" << "2013-01-16" << "2013-02-06";
        QTest::newRow("one-time, entered and moved") << int(pruOnce) << "1" << "2013-04-01" << "2013-03-05"
                                                     << "2013-03-06" << "2013-03-05" << "2013-04-01" << "2013-04-02";
    }
    void recalcAfterRuleChange()
    {
        QFETCH(int, unit);
        QFETCH(QString, param1);
        QFETCH(QString, begin);
        QFETCH(QString, oldFirst);
        QFETCH(QString, oldNext);
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, next);
        TScheduleItem plan;
        plan.SetFreqUnit(TPlanFreqUnit(unit));
        plan.SetFreqParam1(param1);
        plan.SetBeginDate(D(begin));
        plan.SetFirstDate(D(oldFirst));
        plan.SetNextDate(D(oldNext));
        plan.SetLastDate(D(last));
        plan.RecalcDates();
        QCOMPARE(plan.FirstDate().ToDateText(), first);
        QCOMPARE(plan.NextDate().ToDateText(), next);
        QCOMPARE(plan.EndDate(), unit == pruOnce ? D(begin).AddDays(1) : MaxDate());
    }

    void needToDo_data()
    {
        QTest::addColumn<int>("execWay");
        QTest::addColumn<int>("remindDay");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("due");
        QTest::newRow("reminder 3 days early") << 0 << 3 << "2013-03-08" << true;
        QTest::newRow("reminder too early") << 0 << 3 << "2013-03-06" << false;
        QTest::newRow("auto-post ignores the notice") << 1 << 3 << "2013-03-08" << false;
        QTest::newRow("auto-post on the day") << 1 << 0 << "2013-03-10" << true;
        QTest::newRow("at the end date") << 1 << 0 << "2013-06-01" << false;
    }
    void needToDo()
    {
        QFETCH(int, execWay);
        QFETCH(int, remindDay);
        QFETCH(QString, day);
        QFETCH(bool, due);
        TScheduleItem plan;
        plan.SetBeginDate(D(QStringLiteral("2013-01-01")));
        plan.SetExecWay(execWay);
        plan.SetRemindDay(remindDay);
        plan.SetNextDate(D(QStringLiteral("2013-03-10")));
        plan.SetLastDate(EmptyDate());
        plan.SetEndDate(D(QStringLiteral("2013-06-01")));
        QCOMPARE(plan.NeedToDo(D(day)), due);
    }
};

VT_TEST_CLASS(TestRecurrence)
#include "tst_recurrence.moc"
