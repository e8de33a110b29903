/*
 * Checks the date, number and text routines and the Chinese lunar calendar against fixed expected
 * values. Functions ending in _data fill a table, and QtTest then runs the function of the same
 * name once for each row. The first class works on process-wide state, the regional settings and
 * the clock, so init sets both before each row and cleanup gives them back. QtTest calls a _data
 * function before init, so whatever depends on the pinned clock has to be called in the test body.
 * The lunar class needs no such setup, because its results follow from the date alone.
 */
#include "VtTest.h"

#include "CnCalendar.h"
#include "VtDecimalCommaLocale.h"
#include "VtRxUtil.h"

namespace {

TDateTime D(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// Starts from the Chinese settings and swaps only the two separators, so a difference in the
// output can come from nothing else. Both have to change together, or one character would stand
// for decimals and thousands at once.
TVtRegionalSettings CommaDecimal()
{
    TVtRegionalSettings rs = TVtRegionalSettings::FromLocale(QLocale(QLocale::Chinese, QLocale::China));
    rs.DecimalSeparator = QLatin1Char(',');
    rs.ThousandSeparator = QLatin1Char('.');
    return rs;
}

} // namespace

class TestRxUtil : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        VtSetRegional(TVtRegionalSettings::FromLocale(QLocale(QLocale::Chinese, QLocale::China)));
        // The pinned year 2026 is what dates without a year and two-digit years are measured
        // against; the expected values below hold for this year only.
        TDateTime::PinNow(TDateTime::Encode(2026, 12, 14, 10, 30));
    }
    // QtTest runs this after a failed row too, so neither the pinned clock nor the settings leak
    // into the next test.
    void cleanup()
    {
        TDateTime::PinNow(std::nullopt);
        VtReloadRegional();
    }

    void RegionalOfChina()
    {
        const TVtRegionalSettings &rs = VtRegional();
        QCOMPARE(rs.DecimalSeparator, QLatin1Char('.'));
        QCOMPARE(rs.ThousandSeparator, QLatin1Char(','));
        QCOMPARE(rs.CurrencyString, QStringLiteral("¥"));
        QCOMPARE(rs.CurrencyFormat, 0);
        QVERIFY(rs.FourDigitYear());
        QCOMPARE(DateOrderOf(rs.ShortDateFormat), TDateOrder::doYMD);
        // The C locale belongs to no country, yet the yuan sign is expected here as well, so the
        // sign cannot simply be the locale's own symbol.
        QCOMPARE(TVtRegionalSettings::FromLocale(QLocale::c()).CurrencyString, QStringLiteral("¥"));
    }

    // Under a decimal-comma system the edits' settings and the number
    // routines keep the house form: "." for decimals, "," for thousands.
    void NumbersIgnoreTheSystemLocale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("value");
        QTest::newRow("point decimals") << "12.5" << true << 12.5;
        QTest::newRow("cents") << "0.05" << true << 0.05;
        QTest::newRow("plus sign") << "+1.25" << true << 1.25;
        QTest::newRow("exponent") << "-3.5E2" << true << -350.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        // In the refused rows the value column is only a filler: the test compares it when read is
        // true and ignores it otherwise.
        QTest::newRow("decimal comma refused") << "12,5" << false << 0.0;
        QTest::newRow("two signs refused") << "+-5" << false << 0.0;
        QTest::newRow("lone sign refused") << "+" << false << 0.0;
    }
    void NumbersIgnoreTheSystemLocale()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(double, value);
        // A named object, so that it lives until the end of the function and covers each check
        // below. It comes after init, which has already set the Chinese settings.
        vttest::TDecimalCommaLocale german;
        // Without a decimal comma really in force, the checks below would pass and prove nothing.
        VT_REQUIRE_DECIMAL_COMMA(german);
        const TVtRegionalSettings &rs = VtRegional();
        QCOMPARE(rs.DecimalSeparator, QLatin1Char('.'));
        QCOMPARE(rs.ThousandSeparator, QLatin1Char(','));
        QCOMPARE(rs.CurrencyString, QStringLiteral("¥"));
        double got = 0;
        QCOMPARE(VtStrToFloat(text, got), read);
        if (read)
            QCOMPARE(got, value);
        // The leading comma in the pattern asks for grouping, and the two zeros force two
        // decimals: 1000.5 becomes 1,000.50.
        QCOMPARE(VtFormatFloat(QStringLiteral(",0.00"), 1000.5), QStringLiteral("1,000.50"));
        QCOMPARE(VtFloatToStrG(12.34), QStringLiteral("12.34"));
    }

    void Shift_data()
    {
        QTest::addColumn<TDateTime>("result");
        QTest::addColumn<TDateTime>("expected");
        // The arguments are days, months and years. A day the target month lacks is cut to its
        // last day: 31 January plus one month gives 28 February in 2014.
        QTest::newRow("month end into February") << ShiftDate(D(2014, 1, 31), 0, 1, 0) << D(2014, 2, 28);
        QTest::newRow("month back") << AddMonths(D(2014, 3, 31), -1) << D(2014, 2, 28);
        QTest::newRow("leap day plus a year") << AddYears(D(2012, 2, 29), 1) << D(2013, 2, 28);
        // Fourteen months are a year and two months: May 2014 goes back to May 2013 and then to
        // March 2013.
        QTest::newRow("fourteen months back") << ShiftDate(D(2014, 5, 10), 0, -14, 0) << D(2013, 3, 10);
        // The month carries over the year's end. Month first gives 31 January 2015 and then 1
        // February; day first gives 1 January and then 1 February, so either order ends on the
        // same date.
        QTest::newRow("days and months") << ShiftDate(D(2014, 12, 31), 1, 1, 0) << D(2015, 2, 1);
        QTest::newRow("time kept") << AddMonths(TDateTime::Encode(2014, 1, 15, 13, 5), 1)
                                   << TDateTime::Encode(2014, 2, 15, 13, 5);
    }
    void Shift()
    {
        QFETCH(TDateTime, result);
        QFETCH(TDateTime, expected);
        // Both sides are compared as SQL text, so the check is as fine as that text.
        QCOMPARE(result.ToSqlText(), expected.ToSqlText());
    }

    void Widen_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("widened");
        QTest::newRow("14") << 14 << 2014;
        QTest::newRow("70") << 70 << 1970;
        // This row and the next mark the edge of the hundred years that two digits can mean: 66
        // becomes 1966, sixty years before the pinned 2026, while 65 becomes 2065.
        QTest::newRow("66") << 66 << 1966;
        QTest::newRow("65") << 65 << 2065;
        QTest::newRow("kept") << 1850 << 1850;
    }
    void Widen()
    {
        QFETCH(int, year);
        QFETCH(int, widened);
        QCOMPARE(WidenYear(year), widened);
        // Shows that the pin from init is in force, which the widened years above are written for.
        QCOMPARE(ThisYear(), 2026);
    }

    void ValidYmd()
    {
        QVERIFY(!IsValidYmd(2014, 2, 29));
        QVERIFY(IsValidYmd(2000, 2, 29));
        // 1900 divides by 100 but not by 400 and is no leap year; 2000 divides by 400 and is one.
        QVERIFY(!IsValidYmd(1900, 2, 29));
        QVERIFY(!IsValidYmd(10000, 1, 1));
        QVERIFY(!IsValidYmd(0, 1, 1));
        QVERIFY(IsValidYmd(9999, 12, 31));
    }

    void Parse_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TDateTime>("expected");
        const TDateTime deflt = TDateTime::Encode(2020, 5, 6, 18, 0);
        Q_UNUSED(deflt);
        QTest::newRow("a date") << "YYYY-MM-DD" << "2014-07-09" << D(2014, 7, 9);
        // An untouched mask, with only blanks between its hyphens, falls back to the default date,
        // whereas the empty text of the next row gives the blank date.
        QTest::newRow("mask blanks") << "YYYY-MM-DD" << "    -  -  " << D(2020, 5, 6);
        QTest::newRow("empty") << "YYYY-MM-DD" << "" << BlankDate();
        // An impossible day is not cut to the month's end as in the month arithmetic; the whole
        // text is dropped for the default.
        QTest::newRow("impossible day") << "YYYY-MM-DD" << "2014-02-30" << D(2020, 5, 6);
        QTest::newRow("two-digit year") << "YY-MM-DD" << "14-07-09" << D(2014, 7, 9);
        QTest::newRow("day first") << "DD-MM-YYYY" << "09-07-2014" << D(2014, 7, 9);
        QTest::newRow("month first") << "MM-DD-YYYY" << "07-09-2014" << D(2014, 7, 9);
        QTest::newRow("regional separators") << "YYYY-MM-DD" << "2014/7/9" << D(2014, 7, 9);
        // Two numbers are read as month and day in the order the format gives them, and the year
        // comes from the pinned clock. With the day first, 9/7 is therefore the same 9 July 2026.
        QTest::newRow("two numbers") << "YYYY-MM-DD" << "7/9" << D(2026, 7, 9);
        QTest::newRow("two numbers day first") << "DD-MM-YYYY" << "9/7" << D(2026, 7, 9);
        QTest::newRow("letters") << "YYYY-MM-DD" << "abcd-ef-gh" << D(2020, 5, 6);
    }
    void Parse()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(TDateTime, expected);
        // The default carries 18:00, while the rows that fall back expect the bare date, so both
        // have to read alike as SQL text.
        QCOMPARE(ParseDateOr(format, text, TDateTime::Encode(2020, 5, 6, 18, 0)).ToSqlText(), expected.ToSqlText());
    }

    void ScanTwoNumbers()
    {
        int pos = 0, y = 0, m = 0, d = 0;
        // Blanks around the numbers are skipped. In year-month-day order 3 is the month and 15 the
        // day, and the year is filled in from the clock.
        QVERIFY(ScanDateNumbers(QStringLiteral(" 3/ 15 "), QStringLiteral("YYYY-MM-DD"), pos, y, m, d));
        QCOMPARE(y, 2026);
        QCOMPARE(m, 3);
        QCOMPARE(d, 15);
        // The position is passed in as a variable, so it is set back to the start before the
        // second scan.
        pos = 0;
        // A stray character after the last number makes the scan fail, even though 3/15 alone
        // would be read.
        QVERIFY(!ScanDateNumbers(QStringLiteral("3/15x"), QStringLiteral("YYYY-MM-DD"), pos, y, m, d));
    }

    void Formats_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("four");
        QTest::addColumn<QString>("two");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("qtMask");
        QTest::newRow("month-day-year") << int(TDateOrder::doMDY) << "MM-DD-YYYY" << "MM-DD-YY" << "!99-99-9999;1; "
                                        << "00-00-0000; ";
        QTest::newRow("day-month-year") << int(TDateOrder::doDMY) << "DD-MM-YYYY" << "DD-MM-YY" << "!99-99-9999;1; "
                                        << "00-00-0000; ";
        QTest::newRow("year-month-day") << int(TDateOrder::doYMD) << "YYYY-MM-DD" << "YY-MM-DD" << "!9999-99-99;1; "
                                        << "0000-00-00; ";
    }
    void Formats()
    {
        QFETCH(int, order);
        QFETCH(QString, four);
        QFETCH(QString, two);
        QFETCH(QString, mask);
        QFETCH(QString, qtMask);
        const auto o = TDateOrder(order);
        QCOMPARE(DateFormatFor(o, true), four);
        QCOMPARE(DateFormatFor(o, false), two);
        QCOMPARE(DateMaskFor(o, QLatin1Char(' '), true), mask);
        QCOMPARE(DateInputMaskFor(o, QLatin1Char(' '), true), qtMask);
        // Reading the order back from the format must give the order the format was made from.
        QCOMPARE(DateOrderOf(four), o);
        // Without its two hyphens the date must have eight digits, which holds only if month and
        // day are padded: 20140709.
        QCOMPARE(FormatDateBy(four, D(2014, 7, 9)).remove(QLatin1Char('-')).size(), 8);
    }

    void TextRoutines()
    {
        QCOMPARE(RepeatChar(QLatin1Char('#'), 3), QStringLiteral("###"));
        QCOMPARE(RepeatChar(QLatin1Char('#'), 0), QString());
        // The length is capped at 255, whatever count is asked for.
        QCOMPARE(RepeatChar(QLatin1Char('#'), 300).size(), 255);
        // The replacement contains the searched text, so inserted text must not be searched again,
        // or the replacing would never end.
        QCOMPARE(ReplaceText(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("--")), QStringLiteral("a--b--c"));
        QCOMPARE(RemoveChar(QStringLiteral("1,234,5"), QLatin1Char(',')), QStringLiteral("12345"));
        // Only spaces are trimmed. The tab stops the trimming at the end, so the space before it
        // stays too.
        QCOMPARE(TrimSpaces(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
    }

    void FormatFloat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped") << ",0.##" << 1234.567 << "1,234.57";
        // The nearest double to 2.675 lies slightly below it, so rounding the binary value would
        // give 2.67; the expected 2.68 follows the decimal digits.
        QTest::newRow("half away from zero") << "0.##" << 2.675 << "2.68";
        QTest::newRow("negative half") << "0.##" << -2.675 << "-2.68";
        QTest::newRow("trailing zeros dropped") << ",0.##" << 1234.5 << "1,234.5";
        QTest::newRow("whole") << ",0.##" << 1000000.0 << "1,000,000";
        QTest::newRow("four places") << ",0.####" << 0.12345 << "0.1235";
        QTest::newRow("no decimals") << "0" << 2.5 << "3";
        // The part after the semicolon is for negative values and writes its own minus, so the
        // number goes in without its sign; otherwise two would appear.
        QTest::newRow("negative section") << ",0.00;-,0.00" << -5.0 << "-5.00";
        QTest::newRow("quoted currency") << "'¥',0.00;-'¥',0.00" << -1234.5 << "-¥1,234.50";
        // A value that rounds to zero loses its minus, so no "-0" is shown.
        QTest::newRow("rounds to zero") << "0.##" << -0.001 << "0";
        QTest::newRow("general") << "" << 1234.5 << "1234.5";
        QTest::newRow("general exponent") << "" << 1e20 << "1E20";
    }
    void FormatFloat()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(VtFormatFloat(pattern, value), text);
    }

    void FormatFloatCommaDecimal()
    {
        // In the pattern, comma and point keep their fixed meaning; only the output takes the
        // separators of the settings passed in.
        QCOMPARE(VtFormatFloat(QStringLiteral(",0.##"), 1234.567, CommaDecimal()), QStringLiteral("1.234,57"));
    }

    void StrToFloat()
    {
        double v = 0;
        QVERIFY(VtStrToFloat(QStringLiteral("12.5"), v));
        QCOMPARE(v, 12.5);
        QVERIFY(VtStrToFloat(QStringLiteral("-1E3"), v));
        QCOMPARE(v, -1000.0);
        QVERIFY(!VtStrToFloat(QStringLiteral("abc"), v));
        // Qt's own conversion accepts "inf" as a number, so this refusal has to be made by the
        // routine itself.
        QVERIFY(!VtStrToFloat(QStringLiteral("inf"), v));
        QVERIFY(!VtStrToFloat(QString(), v));
        QVERIFY(!VtStrToFloat(QStringLiteral("1,5"), v));
    }
};

VT_TEST_CLASS(TestRxUtil)

class TestLunarCalendar : public QObject
{
    Q_OBJECT

private slots:
    void TableRows()
    {
        QCOMPARE(CnLeapMonth(1901), 0);
        QCOMPARE(int(CnCalendarData::MonthLengths[0]), 0x4AE0);
        const unsigned char terms1901[6] = {0x96, 0xB4, 0x96, 0xA6, 0x97, 0x97};
        for (int m = 0; m < 6; ++m)
            QCOMPARE(int(CnCalendarData::SolarTerms[0][m]), int(terms1901[m]));
        QCOMPARE(CnLeapMonth(2014), 9);
        // Rows are indexed by year minus 1901, so 2014 is row 113.
        QCOMPARE(int(CnCalendarData::MonthLengths[2014 - 1901]), 0x55A8);
        const unsigned char terms2014[12] = {0xA5, 0xB4, 0x96, 0xA5, 0xA6, 0x96, 0x88, 0x88, 0x78, 0x78, 0x87, 0x87};
        for (int m = 0; m < 12; ++m)
            QCOMPARE(int(CnCalendarData::SolarTerms[2014 - 1901][m]), int(terms2014[m]));
        QCOMPARE(CnLeapMonth(2050), 3);
        QCOMPARE(int(CnCalendarData::MonthLengths[2050 - 1901]), 0x55B0);
        // Every lunar year has 353 to 355 days, or 383 to 385 with a leap month.
        for (int y = CnFirstYear; y <= CnLastYear; ++y) {
            int days = 0;
            // Adds up the twelve ordinary months first; a leap month repeats the number of one of
            // them and is reached only through the last argument.
            for (int m = 1; m <= 12; ++m)
                days += CnMonthLength(y, m, false);
            if (CnLeapMonth(y))
                days += CnMonthLength(y, CnLeapMonth(y), true);
            QVERIFY2(CnLeapMonth(y) ? (days >= 383 && days <= 385) : (days >= 353 && days <= 355),
                     qPrintable(QString::number(y)));
        }
    }

    void NewYear_data()
    {
        QTest::addColumn<TDateTime>("date");
        const int days[][3] = {{1901, 2, 19}, {1912, 2, 18}, {1949, 1, 29}, {1979, 1, 28}, {1984, 2, 2},  {2000, 2, 5},
                               {2008, 2, 7},  {2014, 1, 31}, {2020, 1, 25}, {2023, 1, 22}, {2024, 2, 10}, {2033, 1, 31},
                               {2050, 1, 23}};
        for (const auto &d : days)
            QTest::newRow(qPrintable(QString::number(d[0]))) << TDateTime::Encode(d[0], d[1], d[2]);
    }
    void NewYear()
    {
        QFETCH(TDateTime, date);
        TCnLunarDate lunar;
        QVERIFY(CnLunarDateOf(date, lunar));
        QCOMPARE(lunar.Year, date.Year());
        QCOMPARE(lunar.Month, 1);
        QCOMPARE(lunar.Day, 1);
        QVERIFY(!lunar.Leap);
        // The day before New Year still belongs to the twelfth month of the previous lunar year.
        // For 1901 that is lunar year 1900, before the first table row.
        QVERIFY(CnLunarDateOf(date.AddDays(-1), lunar));
        QCOMPARE(lunar.Year, date.Year() - 1);
        QCOMPARE(lunar.Month, 12);
    }

    void LeapMonths_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("leap");
        const int rows[][2] = {{1984, 10}, {1995, 8}, {2001, 4}, {2004, 2}, {2006, 7}, {2009, 5}, {2012, 4},
                               {2014, 9},  {2017, 6}, {2020, 4}, {2023, 2}, {2025, 6}, {2033, 11}};
        for (const auto &r : rows)
            QTest::newRow(qPrintable(QString::number(r[0]))) << r[0] << r[1];
    }
    void LeapMonths()
    {
        QFETCH(int, year);
        QFETCH(int, leap);
        QCOMPARE(CnLeapMonth(year), leap);
    }

    void Texts_data()
    {
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dayText");
        auto d = [](int y, int m, int dd) { return TDateTime::Encode(y, m, dd); };
        QTest::newRow("new year") << d(2014, 1, 31) << "正月初一" << "初一";
        // On the day of a solar term, its name replaces the lunar date in both texts.
        QTest::newRow("minor cold") << d(2014, 1, 5) << "小 寒" << "小 寒";
        // The first day of the leap ninth month reads like that of the ordinary ninth; the text
        // does not mark the leap.
        QTest::newRow("leap ninth") << d(2014, 10, 24) << "九月初一" << "初一";
        QTest::newRow("rain water") << d(2014, 2, 19) << "雨 水" << "雨 水";
        QTest::newRow("first day of 1901") << d(1901, 1, 1) << "十一月十一" << "十一";
        QTest::newRow("last day of lunar 1900") << d(1901, 2, 18) << "十二月三十" << "三十";
        QTest::newRow("a twentieth") << d(2014, 3, 20) << "二月二十" << "二十";
        QTest::newRow("leap second month 2023") << d(2023, 3, 22) << "二月初一" << "初一";
        // Dates outside the tables give empty texts rather than an error.
        QTest::newRow("before the tables") << d(1900, 12, 31) << "" << "";
        QTest::newRow("after the tables") << d(2051, 1, 1) << "" << "";
        QTest::newRow("insects awaken 2014") << d(2014, 3, 6) << "惊 蛰" << "惊 蛰";
        // The day beside a term must show its lunar date, which catches a term placed one day off.
        QTest::newRow("not on the 5th") << d(2014, 3, 5) << "二月初五" << "初五";
        QTest::newRow("minor cold 1982") << d(1982, 1, 6) << "小 寒" << "小 寒";
        QTest::newRow("winter solstice 2021") << d(2021, 12, 21) << "冬 至" << "冬 至";
        QTest::newRow("not on the 22nd") << d(2021, 12, 22) << "十一月十九" << "十九";
    }
    void Texts()
    {
        QFETCH(TDateTime, date);
        QFETCH(QString, text);
        QFETCH(QString, dayText);
        QCOMPARE(GetLunarDateText(date), text);
        QCOMPARE(GetLunarDayText(date), dayText);
        QCOMPARE(GetLunarDayTextOf(date.Year(), date.Month(), date.Day()), dayText);
    }

    void Names()
    {
        // The bare month name carries two leading blanks, which the full date text for New Year's
        // Day does not show.
        QCOMPARE(CnLunarMonthName(1), QStringLiteral("  正月"));
        QCOMPARE(CnLunarMonthName(11), QStringLiteral("十一月"));
        QCOMPARE(CnLunarDayName(10), QStringLiteral("初十"));
        QCOMPARE(CnLunarDayName(21), QStringLiteral("廿一"));
        QCOMPARE(CnLunarDayName(30), QStringLiteral("三十"));
        // The terms are counted through the calendar year, from minor cold in January to the
        // winter solstice in December.
        QCOMPARE(CnSolarTermName(24), QStringLiteral("冬 至"));
    }
};

VT_TEST_CLASS(TestLunarCalendar)

#include "tst_rxutil.moc"
