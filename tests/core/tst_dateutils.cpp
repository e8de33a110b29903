/*
 * Checks TVtDateTime's calendar arithmetic: fiscal years, quarters and half-years that begin in a
 * chosen month, named date ranges for filters and reports, and the helpers for shifting, bounding
 * and measuring dates. Most tests come as QtTest pairs: a slot ending in _data fills a table, and
 * its partner runs once per row, fetches the inputs by column name and compares results as SQL
 * text, so a stray time of day shows up. Ranges relative to today depend on a clock pinned through
 * TDateTime::PinNow. That clock and the calendar returned by VtDateTime() outlive a single test,
 * so cleanup() resets both.
 */
#include "VtDateUtils.h"
#include "VtTest.h"

namespace {

// The time parts default to zero, so a call with only year, month and day means midnight at the
// start of that day.
TDateTime D(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return TDateTime::Encode(y, m, d, h, mi, s, ms);
}

// The last moment of a day, as the ends of months, quarters and years carry it.
QString End(const char *date)
{
    // ToSqlText writes milliseconds only when they are not zero, which is why this text carries
    // .999 while Day() stops at the seconds.
    return QString::fromLatin1(date) + QStringLiteral(" 23:59:59.999");
}

// Expected text for midnight at the start of a day. Used for the upper bound of a range, it means
// the bound names the last day but not its last moment.
QString Day(const char *date)
{
    return QString::fromLatin1(date) + QStringLiteral(" 00:00:00");
}

// A time of day on "today", so every period shows that "today" has no time.
TDateTime Pinned(int y, int m, int d)
{
    // Hour, minute, second and millisecond are all non-zero, so a result that keeps any part of
    // the clock differs from the midnight text in the tables.
    return D(y, m, d, 14, 25, 36, 123);
}

// Start values handed to the range methods. The 10:30 separates a from-date left untouched from
// one cut to its day, because only the first still shows a time.
const TDateTime kCustomFrom = D(2020, 5, 6, 10, 30);
// Lies outside the periods computed in the tables, so a row can tell an end that was left alone
// from one that was replaced.
const TDateTime kCustomEnd = D(2020, 6, 7, 8, 0);

} // namespace

// QtTest runs each private slot as a test, except special names such as cleanup and those ending
// in _data. Because the class is declared in a .cpp file, the moc output has to be included at the
// bottom.
class TestDateUtils : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and after each data row, also when the test
    // failed. Without it a pinned date or a changed fiscal month would leak into the next test.
    void cleanup()
    {
        TDateTime::PinNow(std::nullopt);
        VtDateTime()->SetFiscalMonth(1);
    }

    void enumerations()
    {
        // Fifteen values with custom at 14 fix the numbering as well as the size. The tables pass
        // options as plain int and the name list is indexed by them, so adding or reordering
        // values has to be matched there.
        QCOMPARE(VtEnumCount<TDateRange>(), 15);
        QCOMPARE(int(dfw0custom), 14);
        QCOMPARE(VtEnumName(dfwThisHalfYear), QStringLiteral("dfwThisHalfYear"));
        QCOMPARE(VtEnumCount<TReportDateRange>(), 26);
        QCOMPARE(int(rdbLastWeek), 13);
        QCOMPARE(int(rdbCustomDates), 25);
        // The text must match the enumerator letter for letter, so renaming the enumerator means
        // changing this string too.
        QCOMPARE(VtEnumName(rdbThisQuater), QStringLiteral("rdbThisQuater"));
    }

    // A new calendar starts with month 1, accepts 1 to 12, and keeps its last valid month when
    // given anything else.
    void fiscalMonth()
    {
        TVtDateTime calendar;
        QCOMPARE(calendar.FiscalMonth(), 1);
        QVERIFY(calendar.DefaultFiscal());
        calendar.SetFiscalMonth(4);
        QCOMPARE(calendar.FiscalMonth(), 4);
        QVERIFY(!calendar.DefaultFiscal());
        // 0 and 13 sit just outside the valid range. The month is 4 at this point rather than 1,
        // so the loop would also notice a setter that fell back to the default on bad input.
        for (int invalid : {0, 13, -1, 100}) {
            calendar.SetFiscalMonth(invalid);
            QCOMPARE(calendar.FiscalMonth(), 4);
        }
        calendar.SetFiscalMonth(12);
        QCOMPARE(calendar.FiscalMonth(), 12);
        calendar.SetFiscalMonth(1);
        // DefaultFiscal depends on the month being 1, not on whether a month was ever set: going
        // back from 12 to 1 makes it true again.
        QVERIFY(calendar.DefaultFiscal());

        // One calendar for the whole program.
        QVERIFY(VtDateTime() != nullptr);
        // Compares the two pointers, so both calls must return the same object. A month set
        // through one call is then visible through the next.
        QCOMPARE(VtDateTime(), VtDateTime());
        VtDateTime()->SetFiscalMonth(7);
        QCOMPARE(VtDateTime()->FiscalMonth(), 7);
        // The shared calendar rejects a bad month just as a local one does: 13 leaves the 7 in
        // place.
        VtDateTime()->SetFiscalMonth(13);
        QCOMPARE(VtDateTime()->FiscalMonth(), 7);
    }

    // Each row gives a first month and a date, then the expected year, quarter and half-year with
    // their bounds. A fiscal year is numbered by the calendar year it begins in, so February 2023
    // with first month 4 belongs to 2022.
    void fiscalPeriods_data()
    {
        QTest::addColumn<int>("firstMonth");
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("yearStart");
        QTest::addColumn<QString>("yearEnd");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<QString>("quarterStart");
        QTest::addColumn<QString>("quarterEnd");
        QTest::addColumn<int>("half");
        QTest::addColumn<QString>("halfStart");
        QTest::addColumn<QString>("halfEnd");

        // First month 1: the calendar year.
        QTest::newRow("f1 15 May") << 1 << D(2023, 5, 15) << 2023 << Day("2023-01-01") << End("2023-12-31") << 2
                                   << Day("2023-04-01") << End("2023-06-30") << 1 << Day("2023-01-01")
                                   << End("2023-06-30");
        // With first month 1 the quarter runs on to 31 March, so 29 February is an ordinary day
        // inside it and not a bound.
        QTest::newRow("f1 leap day") << 1 << D(2024, 2, 29) << 2024 << Day("2024-01-01") << End("2024-12-31") << 1
                                     << Day("2024-01-01") << End("2024-03-31") << 1 << Day("2024-01-01")
                                     << End("2024-06-30");
        QTest::newRow("f1 month end") << 1 << D(2023, 3, 31) << 2023 << Day("2023-01-01") << End("2023-12-31") << 1
                                      << Day("2023-01-01") << End("2023-03-31") << 1 << Day("2023-01-01")
                                      << End("2023-06-30");
        QTest::newRow("f1 new year's eve evening")
            << 1 << D(2023, 12, 31, 18, 30) << 2023 << Day("2023-01-01") << End("2023-12-31") << 4
            << Day("2023-10-01") << End("2023-12-31") << 2 << Day("2023-07-01") << End("2023-12-31");

        // First month 4: April to March.
        QTest::newRow("f4 15 Feb") << 4 << D(2023, 2, 15) << 2022 << Day("2022-04-01") << End("2023-03-31") << 4
                                   << Day("2023-01-01") << End("2023-03-31") << 2 << Day("2022-10-01")
                                   << End("2023-03-31");
        // February is 10 months after April, so the quarter is 10 / 3 + 1 = 4 and the half-year is
        // 10 / 6 + 1 = 2, using integer division.
        QTest::newRow("f4 leap day") << 4 << D(2024, 2, 29) << 2023 << Day("2023-04-01") << End("2024-03-31") << 4
                                     << Day("2024-01-01") << End("2024-03-31") << 2 << Day("2023-10-01")
                                     << End("2024-03-31");
        // 31 March is the last day of fiscal year 2022. The next row, one day later, moves to year
        // 2023, quarter 1 and half-year 1 all at once.
        QTest::newRow("f4 month end") << 4 << D(2023, 3, 31) << 2022 << Day("2022-04-01") << End("2023-03-31") << 4
                                      << Day("2023-01-01") << End("2023-03-31") << 2 << Day("2022-10-01")
                                      << End("2023-03-31");
        QTest::newRow("f4 first day") << 4 << D(2023, 4, 1) << 2023 << Day("2023-04-01") << End("2024-03-31") << 1
                                      << Day("2023-04-01") << End("2023-06-30") << 1 << Day("2023-04-01")
                                      << End("2023-09-30");
        QTest::newRow("f4 15 May") << 4 << D(2023, 5, 15) << 2023 << Day("2023-04-01") << End("2024-03-31") << 1
                                   << Day("2023-04-01") << End("2023-06-30") << 1 << Day("2023-04-01")
                                   << End("2023-09-30");
        // The calendar year ends here but the fiscal year does not: December is 9 months after
        // April, which gives quarter 3 and half-year 2.
        QTest::newRow("f4 new year's eve evening")
            << 4 << D(2023, 12, 31, 18, 30) << 2023 << Day("2023-04-01") << End("2024-03-31") << 3
            << Day("2023-10-01") << End("2023-12-31") << 2 << Day("2023-10-01") << End("2024-03-31");

        // First month 7: July to June.
        QTest::newRow("f7 3 March") << 7 << D(2023, 3, 3) << 2022 << Day("2022-07-01") << End("2023-06-30") << 3
                                    << Day("2023-01-01") << End("2023-03-31") << 2 << Day("2023-01-01")
                                    << End("2023-06-30");
        // February is 7 months after July, so quarter 3 and half-year 2 apply, and both begin on 1
        // January, in the middle of the fiscal year.
        QTest::newRow("f7 leap day") << 7 << D(2024, 2, 29) << 2023 << Day("2023-07-01") << End("2024-06-30") << 3
                                     << Day("2024-01-01") << End("2024-03-31") << 2 << Day("2024-01-01")
                                     << End("2024-06-30");
        QTest::newRow("f7 month end") << 7 << D(2023, 3, 31) << 2022 << Day("2022-07-01") << End("2023-06-30") << 3
                                      << Day("2023-01-01") << End("2023-03-31") << 2 << Day("2023-01-01")
                                      << End("2023-06-30");
        QTest::newRow("f7 15 May") << 7 << D(2023, 5, 15) << 2022 << Day("2022-07-01") << End("2023-06-30") << 4
                                   << Day("2023-04-01") << End("2023-06-30") << 2 << Day("2023-01-01")
                                   << End("2023-06-30");
        QTest::newRow("f7 first day") << 7 << D(2023, 7, 1) << 2023 << Day("2023-07-01") << End("2024-06-30") << 1
                                      << Day("2023-07-01") << End("2023-09-30") << 1 << Day("2023-07-01")
                                      << End("2023-12-31");
        // December is 5 months after July, the last month of both quarter 2 and half-year 1, so
        // both end on this very day.
        QTest::newRow("f7 new year's eve evening")
            << 7 << D(2023, 12, 31, 18, 30) << 2023 << Day("2023-07-01") << End("2024-06-30") << 2
            << Day("2023-10-01") << End("2023-12-31") << 1 << Day("2023-07-01") << End("2023-12-31");

        // First month 12: December to November.
        QTest::newRow("f12 10 January") << 12 << D(2023, 1, 10) << 2022 << Day("2022-12-01") << End("2023-11-30")
                                        << 1 << Day("2022-12-01") << End("2023-02-28") << 1 << Day("2022-12-01")
                                        << End("2023-05-31");
        // The first quarter runs from December to February and crosses the calendar year. Its end
        // depends on the year it ends in: 29 February here, 28 February in the row above.
        QTest::newRow("f12 leap day") << 12 << D(2024, 2, 29) << 2023 << Day("2023-12-01") << End("2024-11-30")
                                      << 1 << Day("2023-12-01") << End("2024-02-29") << 1 << Day("2023-12-01")
                                      << End("2024-05-31");
        QTest::newRow("f12 month end") << 12 << D(2023, 3, 31) << 2022 << Day("2022-12-01") << End("2023-11-30")
                                       << 2 << Day("2023-03-01") << End("2023-05-31") << 1 << Day("2022-12-01")
                                       << End("2023-05-31");
        // June is 6 months after December, so this is the first day of both quarter 3 and
        // half-year 2.
        QTest::newRow("f12 1 June") << 12 << D(2023, 6, 1) << 2022 << Day("2022-12-01") << End("2023-11-30") << 3
                                    << Day("2023-06-01") << End("2023-08-31") << 2 << Day("2023-06-01")
                                    << End("2023-11-30");
        // The last millisecond of fiscal year 2022. Year, quarter and half-year all end at exactly
        // this moment, so it must still count as inside them.
        QTest::newRow("f12 30 November") << 12 << D(2023, 11, 30, 23, 59, 59, 999) << 2022 << Day("2022-12-01")
                                         << End("2023-11-30") << 4 << Day("2023-09-01") << End("2023-11-30") << 2
                                         << Day("2023-06-01") << End("2023-11-30");
        // December opens the fiscal year here, so the date is already in year 2023, and its
        // quarter ends on 29 February 2024.
        QTest::newRow("f12 new year's eve evening")
            << 12 << D(2023, 12, 31, 18, 30) << 2023 << Day("2023-12-01") << End("2024-11-30") << 1
            << Day("2023-12-01") << End("2024-02-29") << 1 << Day("2023-12-01") << End("2024-05-31");
    }
    // Works on its own calendar, so the shared one is not touched. QTEST compares each result with
    // the named column of the current row.
    void fiscalPeriods()
    {
        QFETCH(int, firstMonth);
        QFETCH(TDateTime, date);
        TVtDateTime calendar;
        calendar.SetFiscalMonth(firstMonth);

        QTEST(calendar.FiscalYearOf(date), "year");
        QTEST(calendar.FYStartOfYear(date).ToSqlText(), "yearStart");
        QTEST(calendar.FYEndOfYear(date).ToSqlText(), "yearEnd");
        QTEST(calendar.FYQuarterOf(date), "quarter");
        QTEST(calendar.FYStartOfTheQuarter(date).ToSqlText(), "quarterStart");
        QTEST(calendar.FYEndOfTheQuarter(date).ToSqlText(), "quarterEnd");
        QTEST(calendar.FYHalfYearOf(date), "half");
        QTEST(calendar.FYStartOfHalfYear(date).ToSqlText(), "halfStart");
        QTEST(calendar.FYEndOfHalfYear(date).ToSqlText(), "halfEnd");
    }

    // Every month under every first month: the quarter and half-year a month
    // falls in and where they start agree with counting months from the first.
    void fiscalPeriodsAllMonths()
    {
        // Covers all 144 pairs of first month and month. Day 20 exists in each month and lies away
        // from the edges, which the table above covers.
        for (int f = 1; f <= 12; ++f) {
            TVtDateTime calendar;
            calendar.SetFiscalMonth(f);
            for (int m = 1; m <= 12; ++m) {
                const TDateTime date = D(2023, m, 20);
                // The + 12 keeps the left side of % from going negative, since C++ would then give
                // a negative remainder. For f=4 and m=2 the result is (2 - 4 + 12) % 12 = 10.
                const int offset = (m - f + 12) % 12; // months since the fiscal year began
                // Months before the first month still belong to the fiscal year that began in
                // 2022.
                const TDateTime yearStart = D(m >= f ? 2023 : 2022, f, 1);
                // Names the failing pair, because a failure inside the loops would otherwise not
                // say which months it came from.
                const QByteArray where = QStringLiteral("f=%1 m=%2").arg(f).arg(m).toLatin1();
                QVERIFY2(calendar.FYStartOfYear(date) == yearStart, where);
                QVERIFY2(calendar.FYQuarterOf(date) == offset / 3 + 1, where);
                // Integer division rounds down to the start of the quarter: offset 10 gives 10 / 3
                // * 3 = 9, and nine months after 1 April is 1 January. Starting from the 1st,
                // AddMonths never has to shorten the day.
                QVERIFY2(calendar.FYStartOfTheQuarter(date) == yearStart.AddMonths(offset / 3 * 3), where);
                QVERIFY2(calendar.FYHalfYearOf(date) == offset / 6 + 1, where);
                QVERIFY2(calendar.FYStartOfHalfYear(date) == yearStart.AddMonths(offset / 6 * 6), where);
                // One millisecond after the end must be exactly the start of the next half-year,
                // so a gap or an overlap between the two fails.
                QVERIFY2(calendar.FYEndOfHalfYear(date).AddMSecs(1) == yearStart.AddMonths(offset / 6 * 6 + 6),
                         where);
                QVERIFY2(calendar.FYEndOfTheQuarter(date).AddMSecs(1) == yearStart.AddMonths(offset / 3 * 3 + 3),
                         where);
            }
        }
    }

    // Upper bounds here are midnight at the start of the last day, unlike the report ranges
    // further down, where whole weeks, months and quarters can end at 23:59:59.999.
    void dateOption_data()
    {
        QTest::addColumn<int>("firstMonth");
        QTest::addColumn<TDateTime>("now");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");

        const TDateTime leap = Pinned(2024, 2, 29);    // a Thursday
        const TDateTime monthEnd = Pinned(2023, 3, 31); // a Friday
        // Options that look back from today have no real end. They are given this far date as the
        // upper bound.
        const QString open = Day("2999-12-31");

        // "All" still sets both bounds, to two fixed dates, whatever today is.
        QTest::newRow("all") << 1 << leap << int(dfwAll) << Day("1949-10-01") << open;
        QTest::newRow("today") << 1 << leap << int(dfwToDay) << Day("2024-02-29") << Day("2024-02-29");
        // Weeks run from Monday to Sunday: Thursday 29 February 2024 gives 26 February to 3 March,
        // across the end of the month.
        QTest::newRow("this week leap") << 1 << leap << int(dfwThisWeek) << Day("2024-02-26") << Day("2024-03-03");
        QTest::newRow("this week month end") << 1 << monthEnd << int(dfwThisWeek) << Day("2023-03-27")
                                             << Day("2023-04-02");
        QTest::newRow("this month leap") << 1 << leap << int(dfwThisMonth) << Day("2024-02-01") << Day("2024-02-29");
        QTest::newRow("this month month end") << 1 << monthEnd << int(dfwThisMonth) << Day("2023-03-01")
                                              << Day("2023-03-31");

        QTest::newRow("f1 quarter") << 1 << leap << int(dfwThisQuarter) << Day("2024-01-01") << Day("2024-03-31");
        QTest::newRow("f1 half") << 1 << leap << int(dfwThisHalfYear) << Day("2024-01-01") << Day("2024-06-30");
        QTest::newRow("f1 year") << 1 << leap << int(dfwThisYear) << Day("2024-01-01") << Day("2024-12-31");
        QTest::newRow("f4 quarter leap") << 4 << leap << int(dfwThisQuarter) << Day("2024-01-01") << Day("2024-03-31");
        // October to March is the second half-year when the year starts in April, so the range
        // begins in the previous calendar year.
        QTest::newRow("f4 half leap") << 4 << leap << int(dfwThisHalfYear) << Day("2023-10-01") << Day("2024-03-31");
        QTest::newRow("f4 year leap") << 4 << leap << int(dfwThisYear) << Day("2023-04-01") << Day("2024-03-31");
        QTest::newRow("f4 year month end") << 4 << monthEnd << int(dfwThisYear) << Day("2022-04-01")
                                           << Day("2023-03-31");
        QTest::newRow("f7 quarter") << 7 << monthEnd << int(dfwThisQuarter) << Day("2023-01-01") << Day("2023-03-31");
        QTest::newRow("f7 half") << 7 << monthEnd << int(dfwThisHalfYear) << Day("2023-01-01") << Day("2023-06-30");
        QTest::newRow("f7 year") << 7 << monthEnd << int(dfwThisYear) << Day("2022-07-01") << Day("2023-06-30");
        QTest::newRow("f12 quarter leap") << 12 << leap << int(dfwThisQuarter) << Day("2023-12-01")
                                          << Day("2024-02-29");
        QTest::newRow("f12 half leap") << 12 << leap << int(dfwThisHalfYear) << Day("2023-12-01")
                                       << Day("2024-05-31");
        QTest::newRow("f12 year leap") << 12 << leap << int(dfwThisYear) << Day("2023-12-01") << Day("2024-11-30");
        QTest::newRow("f12 quarter month end") << 12 << monthEnd << int(dfwThisQuarter) << Day("2023-03-01")
                                               << Day("2023-05-31");

        // Steps back seven days from today: 29 - 7 = 22. The matching report range starts one day
        // later, on the 23rd.
        QTest::newRow("1 week") << 1 << leap << int(dfw1week) << Day("2024-02-22") << open;
        QTest::newRow("1 month leap") << 1 << leap << int(dfw1month) << Day("2024-01-29") << open;
        // There is no 31 February, so the day is cut to the last one the month has: the 28th here,
        // and the 29th in the 2024 row below.
        QTest::newRow("1 month from 31 March") << 1 << monthEnd << int(dfw1month) << Day("2023-02-28") << open;
        QTest::newRow("1 month from 31 March 2024") << 1 << Pinned(2024, 3, 31) << int(dfw1month)
                                                    << Day("2024-02-29") << open;
        QTest::newRow("3 months") << 1 << monthEnd << int(dfw3month) << Day("2022-12-31") << open;
        // Six months before 31 March would be 31 September, which is cut to the 30th.
        QTest::newRow("6 months") << 1 << monthEnd << int(dfw6month) << Day("2022-09-30") << open;
        // 2023 has no 29 February, so one year back from the leap day is 28 February.
        QTest::newRow("1 year from leap day") << 1 << leap << int(dfw1year) << Day("2023-02-28") << open;
        QTest::newRow("2 years") << 1 << leap << int(dfw2year) << Day("2022-02-28") << open;
        QTest::newRow("3 years") << 1 << monthEnd << int(dfw3year) << Day("2020-03-31") << open;
        // The from-date keeps its day but loses its 10:30, and the end date passed in is replaced
        // by the open bound.
        QTest::newRow("custom keeps the from-date's day") << 1 << leap << int(dfw0custom) << Day("2020-05-06")
                                                          << open;
        // A value that is no enumerator gives the same result as the custom option.
        QTest::newRow("outside the type") << 1 << leap << 99 << Day("2020-05-06") << open;
    }
    void dateOption()
    {
        QFETCH(int, firstMonth);
        QFETCH(TDateTime, now);
        QFETCH(int, option);
        // Must come before GetDateOption, which takes today from the clock. cleanup() releases the
        // clock after each row.
        TDateTime::PinNow(now);
        TVtDateTime calendar;
        calendar.SetFiscalMonth(firstMonth);
        // Both dates are passed in as well as out: the custom option builds its result on the
        // from-date it receives, so they need values before the call.
        TDateTime from = kCustomFrom;
        TDateTime to = kCustomEnd;
        calendar.GetDateOption(TDateRange(option), from, to);
        QTEST(from.ToSqlText(), "from");
        QTEST(to.ToSqlText(), "to");
    }

    // Ends come in two forms. The "this" periods from week to year, and the last month, quarter,
    // half-year and year, end at 23:59:59.999; this day, the to-date periods, last week and the
    // "last N" periods end at midnight at the start of their last day.
    void reportDateRange_data()
    {
        QTest::addColumn<int>("firstMonth");
        QTest::addColumn<TDateTime>("now");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("end");

        const TDateTime leap = Pinned(2024, 2, 29);     // a Thursday
        const TDateTime monthEnd = Pinned(2023, 3, 31); // a Friday
        // Taken with its time, because the report ranges leave a custom from-date whole, whereas
        // GetDateOption cuts it to the day.
        const QString custom = kCustomFrom.ToSqlText();

        QTest::newRow("all") << 1 << leap << int(rdbAll) << Day("1949-10-01") << Day("2999-12-31");
        QTest::newRow("this day") << 1 << leap << int(rdbThisDay) << Day("2024-02-29") << Day("2024-02-29");
        QTest::newRow("this week") << 1 << leap << int(rdbThisWeek) << Day("2024-02-26") << End("2024-03-03");
        QTest::newRow("this month") << 1 << leap << int(rdbThisMonth) << Day("2024-02-01") << End("2024-02-29");
        QTest::newRow("f1 this quarter") << 1 << leap << int(rdbThisQuater) << Day("2024-01-01") << End("2024-03-31");
        QTest::newRow("f1 this half") << 1 << leap << int(rdbThisHalfYear) << Day("2024-01-01") << End("2024-06-30");
        QTest::newRow("f1 this year") << 1 << leap << int(rdbThisYear) << Day("2024-01-01") << End("2024-12-31");
        QTest::newRow("f4 this year") << 4 << monthEnd << int(rdbThisYear) << Day("2022-04-01") << End("2023-03-31");
        QTest::newRow("f12 this quarter") << 12 << leap << int(rdbThisQuater) << Day("2023-12-01")
                                          << End("2024-02-29");
        QTest::newRow("f7 this half") << 7 << monthEnd << int(rdbThisHalfYear) << Day("2023-01-01")
                                      << End("2023-06-30");

        // To-date periods start where the full period starts but stop at today, not at the
        // period's end.
        QTest::newRow("month to date") << 1 << leap << int(rdbMonthToDate) << Day("2024-02-01") << Day("2024-02-29");
        QTest::newRow("f4 quarter to date") << 4 << leap << int(rdbQuaterToDate) << Day("2024-01-01")
                                            << Day("2024-02-29");
        QTest::newRow("f7 half to date") << 7 << leap << int(rdbHalfYearToDate) << Day("2024-01-01")
                                         << Day("2024-02-29");
        // The start follows the fiscal year, so with first month 12 the year to date on 29
        // February 2024 goes back to 1 December 2023.
        QTest::newRow("f12 year to date") << 12 << leap << int(rdbYearToDate) << Day("2023-12-01")
                                          << Day("2024-02-29");
        QTest::newRow("earliest to date") << 1 << leap << int(rdbEarliestToDate) << Day("1949-10-01")
                                          << Day("2024-02-29");
        // Only the end is replaced here: the from-date comes back unchanged, with its 10:30.
        QTest::newRow("custom to date") << 1 << leap << int(rdbCustomToDate) << custom << Day("2024-02-29");

        // The Monday to Sunday before the current week: that week starts on 26 February, so the
        // range is the 19th to the 25th.
        QTest::newRow("last week from a Thursday") << 1 << leap << int(rdbLastWeek) << Day("2024-02-19")
                                                   << Day("2024-02-25");
        QTest::newRow("last week from a Friday") << 1 << monthEnd << int(rdbLastWeek) << Day("2023-03-20")
                                                 << Day("2023-03-26");
        // Sunday closes its week instead of opening a new one. 2 April therefore belongs to the
        // week of 27 March and gives the same range as the Monday in the next row.
        QTest::newRow("last week from a Sunday") << 1 << Pinned(2023, 4, 2) << int(rdbLastWeek) << Day("2023-03-20")
                                                 << Day("2023-03-26");
        QTest::newRow("last week from a Monday") << 1 << Pinned(2023, 3, 27) << int(rdbLastWeek)
                                                 << Day("2023-03-20") << Day("2023-03-26");
        // Starting from day 31 must still give the whole of February, from the 1st to its own last
        // day.
        QTest::newRow("last month from 31 March") << 1 << monthEnd << int(rdbLastMonth) << Day("2023-02-01")
                                                  << End("2023-02-28");
        QTest::newRow("last month in January") << 1 << Pinned(2024, 1, 15) << int(rdbLastMonth)
                                               << Day("2023-12-01") << End("2023-12-31");

        QTest::newRow("f1 last quarter") << 1 << monthEnd << int(rdbLastQuater) << Day("2022-10-01")
                                         << End("2022-12-31");
        // A quarter that ends on 30 June: the one before ends on 31 March.
        QTest::newRow("f1 last quarter ends 31 March") << 1 << Pinned(2023, 5, 15) << int(rdbLastQuater)
                                                       << Day("2023-01-01") << End("2023-03-31");
        // With first month 4, May lies in the first fiscal quarter, so the quarter before it
        // belongs to the previous fiscal year. The dates are the same as with first month 1.
        QTest::newRow("f4 last quarter ends 31 March") << 4 << Pinned(2023, 5, 15) << int(rdbLastQuater)
                                                       << Day("2023-01-01") << End("2023-03-31");
        QTest::newRow("f4 last quarter") << 4 << monthEnd << int(rdbLastQuater) << Day("2022-10-01")
                                         << End("2022-12-31");
        QTest::newRow("f7 last quarter") << 7 << leap << int(rdbLastQuater) << Day("2023-10-01")
                                         << End("2023-12-31");
        // The current quarter is March to May. The one before ends on 28 February, a day that
        // cannot be found by reusing the 31 of the current end.
        QTest::newRow("f12 last quarter ends in February") << 12 << monthEnd << int(rdbLastQuater)
                                                           << Day("2022-12-01") << End("2023-02-28");
        // A half-year that ends on 30 June: the one before ends on 31 December.
        QTest::newRow("f1 last half ends 31 December") << 1 << leap << int(rdbLastHalfYear) << Day("2023-07-01")
                                                       << End("2023-12-31");
        // The current half-year ends on 31 March and the previous one on 30 September, so the
        // length of the last month has to be worked out afresh.
        QTest::newRow("f4 last half") << 4 << monthEnd << int(rdbLastHalfYear) << Day("2022-04-01")
                                      << End("2022-09-30");
        QTest::newRow("f7 last half") << 7 << leap << int(rdbLastHalfYear) << Day("2023-07-01")
                                      << End("2023-12-31");
        QTest::newRow("f12 last half") << 12 << monthEnd << int(rdbLastHalfYear) << Day("2022-06-01")
                                       << End("2022-11-30");
        QTest::newRow("f1 last year") << 1 << leap << int(rdbLastYear) << Day("2023-01-01") << End("2023-12-31");
        // 31 March 2023 is the last day of fiscal year 2022, so last year is fiscal year 2021, not
        // the year that ends on this day.
        QTest::newRow("f4 last year") << 4 << monthEnd << int(rdbLastYear) << Day("2021-04-01")
                                      << End("2022-03-31");
        // A fiscal year that ends in February: the one before ends on its own
        // last day, 29 February in a leap year.
        QTest::newRow("f3 last year ends on a leap day") << 3 << Pinned(2025, 1, 15) << int(rdbLastYear)
                                                         << Day("2023-03-01") << End("2024-02-29");

        // Today counts as one of the days: 29 - 7 + 1 = 23, so the range from the 23rd to the 29th
        // holds exactly seven.
        QTest::newRow("last 1 weeks") << 1 << leap << int(rdbLast1Weeks) << Day("2024-02-23") << Day("2024-02-29");
        QTest::newRow("last 1 months leap") << 1 << leap << int(rdbLast1Months) << Day("2024-01-30")
                                            << Day("2024-02-29");
        // The month is stepped back first and the extra day added afterwards: 31 March becomes 28
        // February, then 1 March. The other order would give a different start.
        QTest::newRow("last 1 months from 31 March") << 1 << monthEnd << int(rdbLast1Months) << Day("2023-03-01")
                                                     << Day("2023-03-31");
        QTest::newRow("last 3 months") << 1 << monthEnd << int(rdbLast3Months) << Day("2023-01-01")
                                       << Day("2023-03-31");
        QTest::newRow("last 6 months") << 1 << monthEnd << int(rdbLast6Months) << Day("2022-10-01")
                                       << Day("2023-03-31");
        // The same two steps over a year: 29 February 2024 becomes 28 February 2023, then 1 March.
        QTest::newRow("last 1 years from leap day") << 1 << leap << int(rdbLast1Years) << Day("2023-03-01")
                                                    << Day("2024-02-29");
        QTest::newRow("last 2 years") << 1 << leap << int(rdbLast2Years) << Day("2022-03-01") << Day("2024-02-29");
        QTest::newRow("last 3 years") << 1 << monthEnd << int(rdbLast3Years) << Day("2020-04-01")
                                      << Day("2023-03-31");
        QTest::newRow("custom dates") << 1 << leap << int(rdbCustomDates) << custom << kCustomEnd.ToSqlText();
        // An unknown period changes neither date. GetDateOption differs here: it cuts the
        // from-date and opens the end.
        QTest::newRow("outside the type") << 1 << leap << 99 << custom << kCustomEnd.ToSqlText();
    }
    void reportDateRange()
    {
        QFETCH(int, firstMonth);
        QFETCH(TDateTime, now);
        QFETCH(int, period);
        TDateTime::PinNow(now);
        TVtDateTime calendar;
        calendar.SetFiscalMonth(firstMonth);
        // Custom periods hand back these values, so they must be set before the call.
        TDateTime from = kCustomFrom;
        TDateTime end = kCustomEnd;
        calendar.GetReportDateRange(TReportDateRange(period), from, end);
        QTEST(from.ToSqlText(), "from");
        QTEST(end.ToSqlText(), "end");
    }

    void optionNames()
    {
        QCOMPARE(TVtDateTime::GetDateOptionName(dfwAll), QStringLiteral("所有"));
        // The name looked up for this year is not the text the filled list shows for it: 本年 here,
        // 今年 in the list below.
        QCOMPARE(TVtDateTime::GetDateOptionName(dfwThisYear), QStringLiteral("本年"));
        QCOMPARE(TVtDateTime::GetDateOptionName(dfw3month), QStringLiteral("最近一季度"));
        QCOMPARE(TVtDateTime::GetDateOptionName(dfw0custom), QStringLiteral("自定义"));
        // One past the last option and one below the first both fall back to the name of dfwAll.
        QCOMPARE(TVtDateTime::GetDateOptionName(TDateRange(15)), QStringLiteral("所有"));
        QCOMPARE(TVtDateTime::GetDateOptionName(TDateRange(-1)), QStringLiteral("所有"));

        const QStringList expected = {
            QStringLiteral("所有"),       QStringLiteral("今天"),       QStringLiteral("本星期"),
            QStringLiteral("本月"),       QStringLiteral("本季度"),     QStringLiteral("本半年"),
            QStringLiteral("今年"),       QStringLiteral("最近一星期"), QStringLiteral("最近一个月"),
            QStringLiteral("最近一季度"), QStringLiteral("最近半年"),   QStringLiteral("最近一年"),
            QStringLiteral("最近二年"),   QStringLiteral("最近三年")};
        // Starts with an old entry to show that filling the list clears it first.
        QStringList list = {QStringLiteral("left over")};
        TVtDateTime::FillDateOptionList(list, false);
        QCOMPARE(list.size(), 14);
        QCOMPARE(list, expected);
        QCOMPARE(list.at(6), QStringLiteral("今年"));

        // Fills the same list again: 15 entries rather than 29 show that the contents are
        // replaced, not appended.
        TVtDateTime::FillDateOptionList(list, true);
        QCOMPARE(list.size(), 15);
        QCOMPARE(list.mid(0, 14), expected);
        // The custom entry comes last, so its position in the list equals its enumerator value,
        // 14.
        QCOMPARE(list.at(int(dfw0custom)), QStringLiteral("自定义"));
    }

    // The op column chooses which helper the test calls, so one table serves days, weeks, months
    // and years.
    void shiftedDates_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<TDateTime>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day keeps the time") << "day" << D(2023, 12, 31, 23, 0) << 1 << "2024-01-01 23:00:00";
        QTest::newRow("day back") << "day" << D(2024, 3, 1, 6, 7, 8, 9) << -1 << "2024-02-29 06:07:08.009";
        // Tests the default argument of IncDay. The count of 0 only fills the column and is not
        // passed on.
        QTest::newRow("day default one") << "day1" << D(2024, 2, 28) << 0 << "2024-02-29 00:00:00";
        QTest::newRow("week") << "week" << D(2023, 3, 31) << 2 << "2023-04-14 00:00:00";
        QTest::newRow("week back") << "week" << D(2023, 3, 31) << -1 << "2023-03-24 00:00:00";
        // 31 January plus one month is cut to 29 February in a leap year, and the time of day is
        // carried over unchanged.
        QTest::newRow("month clamps to leap day") << "month" << D(2024, 1, 31, 10, 20, 30) << 1
                                                  << "2024-02-29 10:20:30";
        QTest::newRow("month clamps to 28") << "month" << D(2023, 1, 31) << 1 << "2023-02-28 00:00:00";
        QTest::newRow("month back clamps") << "month" << D(2023, 3, 31) << -1 << "2023-02-28 00:00:00";
        // The time survives the shortened day, so the last moment of December becomes the last
        // moment of September.
        QTest::newRow("month end back three") << "month" << D(2023, 12, 31, 23, 59, 59, 999) << -3
                                              << "2023-09-30 23:59:59.999";
        QTest::newRow("month across years") << "month" << D(2023, 11, 15) << 14 << "2025-01-15 00:00:00";
        QTest::newRow("year from leap day") << "year" << D(2024, 2, 29) << 1 << "2025-02-28 00:00:00";
        // 2028 is a leap year too, so the 29th stays. The day is cut only when the target month
        // lacks it.
        QTest::newRow("four years from leap day") << "year" << D(2024, 2, 29) << 4 << "2028-02-29 00:00:00";
        QTest::newRow("year back") << "year" << D(2024, 2, 29, 12, 0) << -1 << "2023-02-28 12:00:00";
    }
    void shiftedDates()
    {
        QFETCH(QString, op);
        QFETCH(TDateTime, value);
        QFETCH(int, count);
        TDateTime result;
        // The last branch takes any op not named above it, so a new op in the table needs its own
        // branch or it would run as IncYear.
        if (op == QLatin1String("day"))
            result = TVtDateTime::IncDay(value, count);
        else if (op == QLatin1String("day1"))
            result = TVtDateTime::IncDay(value);
        else if (op == QLatin1String("week"))
            result = TVtDateTime::IncWeek(value, count);
        else if (op == QLatin1String("month"))
            result = TVtDateTime::IncMonth(value, count);
        else
            result = TVtDateTime::IncYear(value, count);
        QTEST(result.ToSqlText(), "expected");
    }

    void monthBounds_data()
    {
        QTest::addColumn<TDateTime>("value");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("days");
        QTest::newRow("leap February") << D(2024, 2, 10, 13, 0) << Day("2024-02-01") << End("2024-02-29") << 29;
        // The input is already the last millisecond of the month, so the end must come back equal
        // to it and not slip into March.
        QTest::newRow("common February") << D(2023, 2, 28, 23, 59, 59, 999) << Day("2023-02-01")
                                         << End("2023-02-28") << 28;
        QTest::newRow("April") << D(2023, 4, 1) << Day("2023-04-01") << End("2023-04-30") << 30;
        QTest::newRow("December") << D(2023, 12, 5) << Day("2023-12-01") << End("2023-12-31") << 31;
        // 2100 divides by 4 and by 100 but not by 400, so it is not a leap year and February has
        // 28 days.
        QTest::newRow("century not leap") << D(2100, 2, 3) << Day("2100-02-01") << End("2100-02-28") << 28;
    }
    void monthBounds()
    {
        QFETCH(TDateTime, value);
        QTEST(TVtDateTime::StartOfTheMonth(value).ToSqlText(), "start");
        QTEST(TVtDateTime::EndOfTheMonth(value).ToSqlText(), "end");
        QTEST(TVtDateTime::DaysInMonth(value), "days");
    }

    // The months fit elapsed days divided by an average month of 365.25 / 12 = 30.4375 and rounded
    // down; they are not calendar months. 1 January to 31 December is 364 / 30.4375 = 11.96, so
    // 11.
    void spans_data()
    {
        QTest::addColumn<TDateTime>("a");
        QTest::addColumn<TDateTime>("b");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("years");
        QTest::newRow("same moment") << D(2023, 3, 31) << D(2023, 3, 31) << 0 << 0 << 0;
        QTest::newRow("1 January to 31 December") << D(2023, 1, 1) << D(2023, 12, 31) << 364 << 11 << 0;
        // One millisecond short of 24 hours counts as 0 days although the dates differ: full days
        // are counted, not midnights passed.
        QTest::newRow("under a day") << D(2023, 1, 1, 12) << D(2023, 1, 2, 11, 59, 59, 999) << 0 << 0 << 0;
        QTest::newRow("exactly a day") << D(2023, 1, 1, 12) << D(2023, 1, 2, 12) << 1 << 0 << 0;
        // 59 / 30.4375 = 1.94 gives 1, although the calendar shows two full months. Two days more,
        // in the next row, make 2.004 and so 2.
        QTest::newRow("59 days") << D(2023, 1, 1) << D(2023, 3, 1) << 59 << 1 << 0;
        QTest::newRow("61 days") << D(2023, 1, 1) << D(2023, 3, 3) << 61 << 2 << 0;
        // 1095 days / 365.25 = 2.998: three years without a leap day count as 2.
        QTest::newRow("three common years") << D(2021, 1, 1) << D(2024, 1, 1) << 1095 << 35 << 2;
        // The leap day adds the missing day: 1096 / 365.25 = 3.0007, which rounds down to 3.
        QTest::newRow("three years with a leap day") << D(2020, 1, 1) << D(2023, 1, 1) << 1096 << 36 << 3;
    }
    void spans()
    {
        QFETCH(TDateTime, a);
        QFETCH(TDateTime, b);
        // Always the positive span, whichever comes first.
        QTEST(TVtDateTime::DaysBetween(a, b), "days");
        QTEST(TVtDateTime::DaysBetween(b, a), "days");
        QTEST(TVtDateTime::MonthsBetween(a, b), "months");
        QTEST(TVtDateTime::MonthsBetween(b, a), "months");
        QTEST(TVtDateTime::YearsBetween(a, b), "years");
        QTEST(TVtDateTime::YearsBetween(b, a), "years");
    }

    void dayParts()
    {
        TDateTime::PinNow(Pinned(2024, 2, 29));
        // Both neighbours of today come back at midnight, without the pinned 14:25:36.123, and
        // tomorrow steps over the end of February.
        QCOMPARE(TVtDateTime::Tomorrow().ToSqlText(), Day("2024-03-01"));
        QCOMPARE(TVtDateTime::YesterDay().ToSqlText(), Day("2024-02-28"));

        // The last millisecond of a leap day: any rounding up of the time would turn these parts
        // into 1 March.
        const TDateTime t = D(2024, 2, 29, 23, 59, 59, 999);
        QCOMPARE(TVtDateTime::YearOf(t), 2024);
        QCOMPARE(TVtDateTime::MonthOf(t), 2);
        QCOMPARE(TVtDateTime::DayOf(t), 29);
        // Days are numbered from Monday as 1 to Sunday as 7, and a late hour on Sunday still gives
        // 7.
        QCOMPARE(TVtDateTime::DayOfTheWeek(D(2023, 3, 27)), 1); // Monday
        QCOMPARE(TVtDateTime::DayOfTheWeek(D(2024, 2, 29)), 4);
        QCOMPARE(TVtDateTime::DayOfTheWeek(D(2023, 4, 2, 23)), 7); // Sunday

        QVERIFY(TVtDateTime::IsSameDay(D(2023, 3, 31), D(2023, 3, 31, 23, 59, 59, 999)));
        // Only a millisecond lies between these two, yet midnight falls between them, so they are
        // different days. The elapsed time does not count.
        QVERIFY(!TVtDateTime::IsSameDay(D(2023, 3, 31, 23, 59, 59, 999), D(2023, 4, 1)));
        // The year has to match as well as the month and the day.
        QVERIFY(!TVtDateTime::IsSameDay(D(2023, 3, 31), D(2024, 3, 31)));
    }
};

VT_TEST_CLASS(TestDateUtils)
#include "tst_dateutils.moc"
