/*
 * Pins the exact results of the core value helpers: enum tables, date and money parsing, text
 * cleaning, SQL fragments, the password digest and nested error texts. Most checks come in Qt Test
 * pairs, where a slot ending in _data fills a table and the slot of the same name runs once per
 * row, fetching the columns by name and declared type. Two kinds of reader are held apart: loose
 * ones that clamp a value or fall back to a default, and strict ones that return an empty optional
 * for text they refuse. The slots share no data members, so each can run alone.
 */
#include "VtClasses.h"
#include "VtOutsideText.h"
#include "VtTest.h"
#include "VtUtils.h"

#include <QRegularExpression>


namespace {
// The time parts default to zero, so D(2012, 5, 6) is midnight of that day. The rows and checks
// here pass it only real days, so no expected value depends on clamping.
TDateTime D(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return TDateTime::Encode(y, m, d, h, mi, s, ms);
}
} // namespace

// Qt Test calls the private slots by itself, running each _data slot first to fill the table. A
// QCOMPARE or QVERIFY that fails returns from the slot at once, so the checks after it do not run
// for that row.
class TestUtils : public QObject
{
    Q_OBJECT
private slots:
    // Holds the numbers behind the enums still. Where the last value and the count are both
    // checked, the count is the ordinal plus one (75 and 76), so a value added before or after the
    // last one fails at least one of the two lines.
    void enumOrdinals()
    {
        QCOMPARE(int(ttCardCash), 75);
        QCOMPARE(VtEnumCount<TTranType>(), 76);
        QCOMPARE(int(ptSyncoraPage), 124);
        QCOMPARE(VtEnumCount<TPageTag>(), 125);
        QCOMPARE(int(otGold), 7);
        QCOMPARE(int(iwComm), 2);
        QCOMPARE(int(alBudgetInex), 13);
        QCOMPARE(VtEnumName(ptAcctCashPage), QStringLiteral("ptAcctCashPage"));
        // 76 is the first number past the end. The name lookup must answer it with an empty text,
        // and the conversion below with an empty optional.
        QCOMPARE(VtEnumName(TTranType(76)), QString());
        QVERIFY(!VtEnumFromOrdinal<TTranType>(76).has_value());
        // The optional is dereferenced without a check because 3 lies inside the range 0 to 75.
        QCOMPARE(*VtEnumFromOrdinal<TTranType>(3), ttExpense);
    }

    void textToDateTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("raises");
        // In the rows that raise, this column holds a default value that is not compared with
        // anything.
        QTest::addColumn<TDateTime>("expected");
        QTest::newRow("dashes") << "2012-05-06" << false << D(2012, 5, 6);
        QTest::newRow("slashes short") << "2012/5/6" << false << D(2012, 5, 6);
        QTest::newRow("points") << "2012.05.06" << false << D(2012, 5, 6);
        QTest::newRow("compact") << "20120506" << false << D(2012, 5, 6);
        QTest::newRow("with time") << "2012-05-06 10:30:15" << false << D(2012, 5, 6, 10, 30, 15);
        // A day past the end of its month moves back to the last real day: 31 becomes 29 here
        // because 2012 is a leap year.
        QTest::newRow("clamped february") << "2012-02-31" << false << D(2012, 2, 29);
        QTest::newRow("clamped april") << "2013-04-31" << false << D(2013, 4, 30);
        // Only the day is clamped. A month outside 1 to 12 does not become December; the whole
        // date falls back to 2000-01-01.
        QTest::newRow("month 13") << "2013-13-01" << false << D(2000, 1, 1);
        // The fraction is cut, not rounded, so 59.999 stays at second 59. NullToDateTime keeps the
        // same fraction, as dateTimeReader checks.
        QTest::newRow("milliseconds ignored") << "2012-05-31 23:59:59.999" << false << D(2012, 5, 31, 23, 59, 59);
        QTest::newRow("hours and minutes") << "2012-05-06 10:30" << false << D(2012, 5, 6, 10, 30);
        QTest::newRow("impossible time") << "2012-05-06 25:30:00" << true << TDateTime();
        // The clamping holds for a bare date only. The same 31 February that reads as the 29th
        // above raises as soon as a time follows it.
        QTest::newRow("impossible date with time") << "2012-02-31 10:00:00" << true << TDateTime();
        QTest::newRow("not a number") << "abcd-ef-gh" << true << TDateTime();
        QTest::newRow("one separator") << "2012-05" << true << TDateTime();
        QTest::newRow("empty") << "" << true << TDateTime();
    }
    void textToDateTime()
    {
        QFETCH(QString, text);
        QFETCH(bool, raises);
        QFETCH(TDateTime, expected);
        if (raises) {
            // Passes only if the call throws EVtError or a class derived from it; returning
            // normally or throwing another type fails the row.
            QVERIFY_THROWS_EXCEPTION(EVtError, TextToDateTime(text));
        } else {
            // The SQL text shows milliseconds when there are some, so comparing texts also catches
            // a fraction that was not dropped.
            QCOMPARE(TextToDateTime(text).ToSqlText(), expected.ToSqlText());
        }
    }

    void safeEncodeDate_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("d");
        QTest::addColumn<QString>("expected");
        // A day that is too large is clamped to the end of the month, with leap years counted: 30
        // February gives the 28th in 2013 and the 29th in 2012.
        QTest::newRow("feb 30 common year") << 2013 << 2 << 30 << "2013-02-28";
        QTest::newRow("feb 30 leap year") << 2012 << 2 << 30 << "2012-02-29";
        QTest::newRow("feb 29 common year") << 2013 << 2 << 29 << "2013-02-28";
        QTest::newRow("month 13") << 2013 << 13 << 1 << "2000-01-01";
        QTest::newRow("month 0") << 2013 << 0 << 1 << "2000-01-01";
        // Clamping works downward only. Day 0 is not raised to 1 but gives the fallback date, as a
        // bad month or year 0 does.
        QTest::newRow("day 0") << 2013 << 5 << 0 << "2000-01-01";
        QTest::newRow("june 31") << 2013 << 6 << 31 << "2013-06-30";
        QTest::newRow("year 0") << 0 << 6 << 1 << "2000-01-01";
        // 65535 is what -1 becomes in an unsigned 16-bit number, so a month that went below zero
        // in a caller ends at the fallback date.
        QTest::newRow("wrapped negative month") << 2013 << 65535 << 1 << "2000-01-01";
    }
    void safeEncodeDate()
    {
        QFETCH(int, y);
        QFETCH(int, m);
        QFETCH(int, d);
        QFETCH(QString, expected);
        // The table holds ints because that is the column type; its values all lie within 0 to
        // 65535, so the casts change none of them.
        QCOMPARE(SafeEncodeDate(quint16(y), quint16(m), quint16(d)).ToDateText(), expected);
    }

    void readers_data()
    {
        // Each row is one stored value and each further column what one kind of reader makes of
        // it. The date 1949-10-01 is EmptyDate(), the answer when no date can be read.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("str");
        QTest::addColumn<int>("integer");
        QTest::addColumn<qint64>("moneyRaw");
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<QString>("date");
        QTest::newRow("null") << QVariant() << "" << 0 << qint64(0) << false << "1949-10-01";
        QTest::newRow("empty text") << QVariant(QString()) << "" << 0 << qint64(0) << false << "1949-10-01";
        // The money column counts ten-thousandths, so 12.0 is 120000. The integer reader gives 0
        // for a text with a decimal point, while the real number 12.0 in the next row gives 12.
        QTest::newRow("text 12.0") << QVariant(QStringLiteral("12.0")) << "12.0" << 0 << qint64(120000) << true
                                   << "1949-10-01";
        QTest::newRow("real 12.0") << QVariant(12.0) << "12" << 12 << qint64(120000) << true << "1949-10-01";
        // Written out in full, the loose date parser reads these digits as an
        // impossible date and clamps it, as it does any long integer.
        QTest::newRow("real hundred million") << QVariant(100000000.0) << "100000000" << 100000000
                                              << qint64(1000000000000LL) << true << "2000-01-01";
        QTest::newRow("real two million") << QVariant(2000000.0) << "2000000" << 2000000 << qint64(20000000000LL)
                                          << true << "2000-01-01";
        // In binary, 0.1 + 0.2 is slightly more than 0.3. The text reader shows that noise in
        // full, while money rounds it away to 3000 ten-thousandths.
        QTest::newRow("real sum noise") << QVariant(0.1 + 0.2) << "0.30000000000000004" << 0 << qint64(3000) << true
                                        << "1949-10-01";
        QTest::newRow("text 12.3456") << QVariant(QStringLiteral("12.3456")) << "12.3456" << 0 << qint64(123456)
                                      << true << "1949-10-01";
        QTest::newRow("integer") << QVariant(qint64(42)) << "42" << 42 << qint64(420000) << true << "1949-10-01";
        // The loose date parser reads eight digits as YYYYMMDD: 3000-00-00 is
        // clamped to 2000-01-01.
        QTest::newRow("too big for 32 bits") << QVariant(qint64(3000000000LL)) << "3000000000" << 0
                                             << qint64(30000000000000LL) << true << "2000-01-01";
        QTest::newRow("zero") << QVariant(qint64(0)) << "0" << 0 << qint64(0) << false << "1949-10-01";
        // The boolean reader knows the word, but the number readers see no digits and give 0, so
        // true does not imply a nonzero integer.
        QTest::newRow("word TRUE") << QVariant(QStringLiteral("TRUE")) << "TRUE" << 0 << qint64(0) << true
                                   << "1949-10-01";
        QTest::newRow("word false") << QVariant(QStringLiteral("false")) << "false" << 0 << qint64(0) << false
                                    << "1949-10-01";
        // A true boolean gives the text True and yet 0, not 1, as integer and as money.
        QTest::newRow("bool") << QVariant(true) << "True" << 0 << qint64(0) << true << "1949-10-01";
        // A text that is neither a nonzero number nor the word for true reads as false, even when
        // it holds a valid date.
        QTest::newRow("date text") << QVariant(QStringLiteral("2012-05-06 00:00:00")) << "2012-05-06 00:00:00" << 0
                                   << qint64(0) << false << "2012-05-06";
        QTest::newRow("no date") << QVariant(QStringLiteral("hello")) << "hello" << 0 << qint64(0) << false
                                 << "1949-10-01";
        // A Money value gives 0 as an integer, not 123. The raw count 1234567 reads as 123.4567
        // because of the four decimal places.
        QTest::newRow("money") << QVariant::fromValue(Money::FromRaw(1234567)) << "123.4567" << 0
                               << qint64(1234567) << true << "1949-10-01";
    }
    // NullToStr and VarToStrDef share one expected column, and so do NullToDate and VarToDateStr,
    // so each pair must agree on every row.
    void readers()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, str);
        QFETCH(int, integer);
        QFETCH(qint64, moneyRaw);
        QFETCH(bool, boolean);
        QFETCH(QString, date);
        QCOMPARE(NullToStr(value), str);
        QCOMPARE(VarToStrDef(value), str);
        QCOMPARE(NullToInt(value), integer);
        QCOMPARE(NullToCurr(value).Raw(), moneyRaw);
        QCOMPARE(NullToBool(value), boolean);
        QCOMPARE(NullToDate(value).ToDateText(), date);
        QCOMPARE(VarToDateStr(value), date);
    }

    void dateTimeReader()
    {
        QCOMPARE(NullToDateTime(QVariant()).ToSqlText(), QStringLiteral("1949-10-01 00:00:00"));
        // The fraction survives here, which keeps the last moment of a day intact when it is read
        // back from stored text.
        QCOMPARE(NullToDateTime(QVariant(QStringLiteral("2012-05-31 23:59:59.999"))).ToSqlText(),
                 QStringLiteral("2012-05-31 23:59:59.999"));
        QCOMPARE(NullToDateTime(QVariant::fromValue(D(2020, 1, 2, 3, 4, 5))).ToSqlText(),
                 QStringLiteral("2020-01-02 03:04:05"));
        QCOMPARE(NullToFloat(QVariant(QStringLiteral("1,234.5"))), 1234.5);
    }

    void moneyToStr()
    {
        // The flag decides only what zero looks like: true gives a blank, false gives a bare 0
        // without decimals. Other amounts carry two decimals either way they are tested here.
        QCOMPARE(MoneyToStr(0.0, true), QString());
        QCOMPARE(MoneyToStr(0.0, false), QStringLiteral("0"));
        QCOMPARE(MoneyToStr(3.0, false), QStringLiteral("3.00"));
        // The double nearest to 2.675 lies just below it, so rounding the binary value would give
        // 2.67. The expected 2.68 asks for rounding by the decimal digits.
        QCOMPARE(MoneyToStr(2.675, false), QStringLiteral("2.68"));
        // Halves round away from zero, so the negative half goes down to -0.01 and not up to zero.
        QCOMPARE(MoneyToStr(-0.005, false), QStringLiteral("-0.01"));
        // Rounding must happen in one step. Going through the four places of Money would turn
        // 0.00495 into 0.0050 and then into 0.01. An amount that rounds to zero still shows as
        // 0.00, not as the bare 0 of a true zero.
        QCOMPARE(MoneyToStr(0.00495, false), QStringLiteral("0.00"));
        // 1e20 is far above the largest signed 64-bit integer, about 9.2e18, so the formatting
        // must not pass through one.
        QCOMPARE(MoneyToStr(1e20, false), QStringLiteral("100000000000000000000.00"));
        QCOMPARE(MoneyToStr(Money(), true), QString());
        QCOMPARE(MoneyToStr(Money::FromRaw(30000), false), QStringLiteral("3.00"));
        // An empty text stays empty although the flag is false; only a real zero is written as 0.
        QCOMPARE(TextToMoneyStr(QString(), false), QString());
        QCOMPARE(TextToMoneyStr(QStringLiteral("1,234.567"), false), QStringLiteral("1234.57"));
        QCOMPARE(VarToMoneyStr(QVariant(0.0), true), QString());
    }

    void textToFloat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("thousands") << "1,234.5" << 1234.5;
        QTest::newRow("full-width digits") << QStringLiteral("１２３") << 123.0;
        QTest::newRow("full-width comma") << QStringLiteral("１，２３") << 0.0;
        QTest::newRow("full-width after ascii") << QStringLiteral("1２3") << 123.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("garbage") << "12abc" << 0.0;
        // The exponent form is accepted here, while VtReadOutsideAmount refuses 1e3 in its own
        // table.
        QTest::newRow("exponent") << "-1.5E-3" << -0.0015;
        QTest::newRow("blanks") << " 7 " << 7.0;
    }
    // Text that cannot be read gives 0.0, the same as a real zero, so a caller that must tell the
    // two apart needs VtAmountFromText, which returns an optional.
    void textToFloat()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a tiny relative error, so -0.0015 need not match to the last
        // bit. Against 0.0 that margin is nil and only zero passes.
        QCOMPARE(TextToFloat(text), value);
    }

    // Typed amounts: what a Chinese input method or a pasted figure gives
    // reads as the number it shows; anything else is refused, never 0.
    // Outside dates: only real days, in the forms the caller allows.
    void outsideDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("forms");
        QTest::addColumn<QString>("expected"); // '' refused
        // The forms are bit flags joined with or. Despite its name, all leaves out vdfChinese,
        // which is why the row "chinese not allowed" can use it and expect a refusal.
        const int sep = vdfSeparated, compact = vdfCompact, all = vdfSeparated | vdfCompact | vdfTime;
        QTest::newRow("dashes") << "2012-05-06" << sep << "2012-05-06 00:00:00";
        QTest::newRow("slashes short") << "2012/5/6" << sep << "2012-05-06 00:00:00";
        QTest::newRow("points") << "2012.05.06" << sep << "2012-05-06 00:00:00";
        QTest::newRow("blanks around") << " 2012-05-06 " << sep << "2012-05-06 00:00:00";
        QTest::newRow("compact") << "20120506" << compact << "2012-05-06 00:00:00";
        QTest::newRow("compact not allowed") << "20120506" << sep << "";
        QTest::newRow("separated not allowed") << "2012-05-06" << compact << "";
        QTest::newRow("with time") << "2012-05-06 10:30:15" << all << "2012-05-06 10:30:15";
        // An hour of one digit is accepted, and missing seconds count as zero.
        QTest::newRow("hours and minutes") << "2012/5/6 9:30" << all << "2012-05-06 09:30:00";
        QTest::newRow("compact with time") << "20120506 10:30" << all << "2012-05-06 10:30:00";
        QTest::newRow("time not allowed") << "2012-05-06 10:30:15" << sep << "";
        QTest::newRow("leap day") << "2012-02-29" << all << "2012-02-29 00:00:00";
        // Here a day that its month does not have is refused, where TextToDateTime would move it
        // to the end of the month.
        QTest::newRow("no february 29") << "2013-02-29" << all << "";
        QTest::newRow("february 31") << "2012-02-31" << all << "";
        QTest::newRow("april 31") << "2013-04-31" << all << "";
        QTest::newRow("month 13") << "2013-13-01" << all << "";
        QTest::newRow("month 0") << "2013-00-01" << all << "";
        QTest::newRow("day 0") << "2013-01-00" << all << "";
        QTest::newRow("compact month 13") << "20131301" << all << "";
        // The year has to come first. With the month or the day in front the text is refused, even
        // where 13 could only be a day.
        QTest::newRow("month first") << "11/13/2014" << all << "";
        QTest::newRow("day first") << "13/11/2014" << all << "";
        QTest::newRow("two-digit year") << "14-11-13" << all << "";
        // The compact form takes exactly eight digits. A longer run is refused as a whole and not
        // read as a date with something after it.
        QTest::newRow("card number") << "6222021234567890" << all << "";
        QTest::newRow("nine digits") << "201405061" << all << "";
        QTest::newRow("text after the day") << "2012-05-06abc" << all << "";
        // Both separators must be the same character.
        QTest::newRow("two separators") << "2012-05/06" << all << "";
        QTest::newRow("three-digit day") << "2012-05-006" << all << "";
        QTest::newRow("hour 24") << "2012-05-06 24:00:00" << all << "";
        QTest::newRow("minute 60") << "2012-05-06 10:60" << all << "";
        // A time needs at least hours and minutes; an hour alone makes the whole text invalid, and
        // the day is not kept without it.
        QTest::newRow("hour alone") << "2012-05-06 10" << all << "";
        QTest::newRow("year 0") << "0000-01-01" << all << "";
        // Full-width digits are refused in dates, although the amount readers accept them.
        QTest::newRow("full-width digits") << QStringLiteral("２０１２-０５-０６") << all << "";
        QTest::newRow("empty") << "" << all << "";
        // Without the separated and compact flags, only the 年月日 form with an optional time is open
        // to these rows.
        const int chinese = vdfChinese | vdfTime;
        QTest::newRow("chinese") << QStringLiteral("2015年1月8日") << chinese << "2015-01-08 00:00:00";
        QTest::newRow("chinese two digits, time")
            << QStringLiteral("2015年01月18日 9:05") << chinese << "2015-01-18 09:05:00";
        QTest::newRow("chinese not allowed") << QStringLiteral("2015年1月8日") << all << "";
        QTest::newRow("chinese without the day mark") << QStringLiteral("2015年1月8") << chinese << "";
        QTest::newRow("chinese month 13") << QStringLiteral("2015年13月8日") << chinese << "";
        QTest::newRow("chinese two-digit year") << QStringLiteral("15年1月8日") << chinese << "";
        QTest::newRow("chinese without a month") << QStringLiteral("2015年8日") << chinese << "";
        QTest::newRow("chinese with text inside") << QStringLiteral("2015年1月x8日") << chinese << "";
    }
    void outsideDate()
    {
        QFETCH(QString, text);
        QFETCH(int, forms);
        QFETCH(QString, expected);
        // The table column is an int, while the reader takes the flags as an unsigned number,
        // hence the cast.
        const std::optional<TDateTime> date = VtReadOutsideDate(text, unsigned(forms));
        // A refusal becomes a null QString, which Qt compares as equal to the empty text in the
        // table. No accepted date can give an empty text, so the two outcomes stay distinct.
        QCOMPARE(date ? date->ToSqlText() : QString(), expected);
    }

    // Outside amounts: the typed forms and a negative in parentheses, and
    // for any other text a reason that names it.
    void outsideAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount"); // '' refused
        QTest::addColumn<QString>("error");
        QTest::newRow("plain") << "12.5" << "12.5" << "";
        QTest::newRow("thousands") << "1,234.50" << "1234.5" << "";
        QTest::newRow("leading minus") << "-30" << "-30" << "";
        // Parentheses stand for a minus sign, and the amount is written back without trailing
        // zeros: (30.00) becomes -30.
        QTest::newRow("parentheses") << "(30.00)" << "-30" << "";
        QTest::newRow("parentheses and thousands") << " (1,100.00) " << "-1100" << "";
        QTest::newRow("currency sign") << QStringLiteral("￥12") << "12" << "";
        QTest::newRow("full-width digits") << QStringLiteral("１２") << "12" << "";
        // A sign inside parentheses is refused, not read as a double negative. The error quotes
        // the text as it was entered, parentheses included.
        QTest::newRow("sign inside parentheses") << "(-30.00)" << "" << "金额无效：(-30.00)";
        QTest::newRow("unit") << QStringLiteral("25元") << "" << QStringLiteral("金额无效：25元");
        QTest::newRow("blank thousands") << "1 234.50" << "" << "金额无效：1 234.50";
        QTest::newRow("currency word") << "RMB 12.00" << "" << "金额无效：RMB 12.00";
        QTest::newRow("comma decimals") << "12,5" << "" << "金额无效：12,5";
        QTest::newRow("exponent") << "1e3" << "" << "金额无效：1e3";
        QTest::newRow("dashes") << "--" << "" << "金额无效：--";
        QTest::newRow("empty") << "" << "" << "金额无效：";
        // The limit itself is already out of range and has its own message. The next row,
        // 99999999999.9999, is the largest value with four decimals below it.
        QTest::newRow("at the limit") << "100000000000" << "" << "金额超出范围：100000000000";
        QTest::newRow("below the limit") << "99999999999.9999" << "99999999999.9999" << "";
    }
    void outsideAmount()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QFETCH(QString, error);
        // Starts empty and is compared in every row, so an accepted amount must leave it empty as
        // well as return a value.
        QString why;
        const std::optional<Money> value = VtReadOutsideAmount(text, &why);
        QCOMPARE(value ? value->ToString() : QString(), amount);
        QCOMPARE(why, error);
    }

    // What of an entered text is kept: control characters go from names and
    // notes (a note keeps its tabs and line breaks), non-characters and
    // lone surrogate halves from both, invisible format characters from
    // names only; letters of any case and width, the ideographic space and
    // characters beyond the first plane stay.
    void cleanEnteredText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::newRow("plain") << QStringLiteral("餐饮 Abc") << QStringLiteral("餐饮 Abc") << QStringLiteral("餐饮 Abc");
        // The removed characters leave no blank behind, so the letters on both sides close up. The
        // set covers NUL, low controls, DEL and U+0085.
        QTest::newRow("NUL and controls") << (QStringLiteral("控") + QChar(0) + QStringLiteral("制\u0001\u001F\u007F\u0085费"))
                                          << QStringLiteral("控制费") << QStringLiteral("控制费");
        // A name loses tabs and line breaks without a blank in their place, so three lines run
        // together as one word.
        QTest::newRow("tab and line breaks") << QStringLiteral("一\t二\r\n三\n") << QStringLiteral("一二三")
                                             << QStringLiteral("一\t二\r\n三\n");
        QTest::newRow("zero-width space") << QStringLiteral("Abc\u200B") << QStringLiteral("Abc")
                                          << QStringLiteral("Abc\u200B");
        QTest::newRow("byte-order mark and direction marks") << QStringLiteral("\uFEFF工\u200E资\u202E")
                                                             << QStringLiteral("工资")
                                                             << QStringLiteral("\uFEFF工\u200E资\u202E");
        QTest::newRow("soft hyphen and word joiner") << QStringLiteral("a\u00ADb\u2060c") << QStringLiteral("abc")
                                                     << QStringLiteral("a\u00ADb\u2060c");
        QTest::newRow("non-characters") << QStringLiteral("a\uFFFEb\uFFFFc\uFDD0d\uFDEF")
                                        << QStringLiteral("abcd") << QStringLiteral("abcd");
        // U+1FFFE takes two 16-bit units in a QString. Both halves have to go together, or a lone
        // surrogate would be left in the text.
        QTest::newRow("a non-character beyond the first plane")
            << QString::fromUcs4(U"x\U0001FFFEy") << QStringLiteral("xy") << QStringLiteral("xy");
        // Neither half has its partner next to it: the high one is followed by b and the low one
        // ends the text. The row below holds a proper pair, which must stay.
        QTest::newRow("lone surrogate halves") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00))
                                               << QStringLiteral("ab") << QStringLiteral("ab");
        QTest::newRow("a character beyond the first plane stays") << QString::fromUcs4(U"钱\U00020000")
                                                                  << QString::fromUcs4(U"钱\U00020000")
                                                                  << QString::fromUcs4(U"钱\U00020000");
        QTest::newRow("full width and the ideographic space stay") << QStringLiteral("ＡＢ\u3000c")
                                                                   << QStringLiteral("ＡＢ\u3000c")
                                                                   << QStringLiteral("ＡＢ\u3000c");
        // The order matters: invisible characters go first, then the trim. Trimming first would
        // stop at U+200B, and removing that afterwards would leave a blank before the name. A note
        // is not trimmed at all.
        QTest::newRow("a name is trimmed") << QStringLiteral(" \u200B 稿费 ") << QStringLiteral("稿费")
                                           << QStringLiteral(" \u200B 稿费 ");
    }
    void cleanEnteredText()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, note);
        QCOMPARE(VtCleanName(text), name);
        QCOMPARE(VtCleanNote(text), note);
        // A line of a note loses its line breaks too.
        QCOMPARE(VtCleanEnteredText(text, TVtTextKind::Line), QString(note).remove(QRegularExpression(QStringLiteral("[\t\r\n]"))));
    }

    void amountText_data()
    {
        // The amount column also serves as the verdict: an empty text means the row must be
        // refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount"); // '' refused
        QTest::newRow("plain") << "12.5" << "12.5";
        QTest::newRow("full-width digits and point") << QStringLiteral("１２．５") << "12.5";
        QTest::newRow("currency sign") << QStringLiteral("￥12.5") << "12.5";
        QTest::newRow("half-width yen sign") << QStringLiteral("¥12.5") << "12.5";
        QTest::newRow("thousands separator") << "1,234.5" << "1234.5";
        QTest::newRow("two separators") << "12,345,678.9" << "12345678.9";
        // The minus stands before the currency sign, and both may be combined with thousands
        // separators.
        QTest::newRow("negative with sign") << QStringLiteral("-￥1,234.5") << "-1234.5";
        QTest::newRow("blanks around") << " 12.5 " << "12.5";
        // A comma is only a thousands separator and needs three digits after it, so 12,5 is
        // refused and becomes neither 12.5 nor 125.
        QTest::newRow("comma as decimal point") << "12,5" << "";
        QTest::newRow("full-width comma as decimal point") << QStringLiteral("12，5") << "";
        QTest::newRow("separator in the decimals") << "1.234,5" << "";
        // Three digits follow the comma, but four stand before it, so the grouping is wrong and
        // the text is refused.
        QTest::newRow("separator after four digits") << "1234,567" << "";
        QTest::newRow("unit after the number") << QStringLiteral("12.5元") << "";
        QTest::newRow("word") << "abc" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("two points") << "1.2.3" << "";
    }
    void amountText()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QString error;
        const auto parsed = VtAmountFromText(text, &error);
        QCOMPARE(parsed.has_value(), !amount.isEmpty());
        if (parsed) {
            QCOMPARE(parsed->ToString(), amount);
            // On these rows the loose reader has to agree with the strict one: the same number
            // where it accepts and 0.0 where it refuses.
            QCOMPARE(TextToFloat(text), amount.toDouble());
        } else {
            // This reader reports one fixed message, while VtReadOutsideAmount puts the entered
            // text into its reason.
            QCOMPARE(error, VtAmountTextError());
            QCOMPARE(TextToFloat(text), 0.0);
        }
    }

    void textToInt()
    {
        QCOMPARE(TextToInt(QStringLiteral("1,234")), 1234);
        // A text with decimals gives 0 and is not cut to 1.
        QCOMPARE(TextToInt(QStringLiteral("1.5")), 0);
        QCOMPARE(TextToInt(QString()), 0);
        QCOMPARE(TextToInt(QStringLiteral("-12")), -12);
    }

    void isNumericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("scientific") << "-1.5E-3" << true;
        // The test looks at the kind and place of characters, not at a value: a lone point passes
        // although it holds no digit. A caller must not take true as proof that a number can be
        // read.
        QTest::newRow("lone point") << "." << true;
        QTest::newRow("inner minus") << "1-2" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        // The exponent letter needs something on both sides, so it may neither begin nor end the
        // text.
        QTest::newRow("leading E") << "E5" << false;
        QTest::newRow("trailing e") << "5e" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letter") << "12a" << false;
        QTest::newRow("plus sign") << "+12" << true;
        QTest::newRow("digits") << "0123" << true;
    }
    void isNumericText()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(IsNumericText(text), numeric);
    }

    // The captions of two parts shown in grids and lists ("支出：餐饮"): the
    // full-width colon between, the head alone for a blank tail.
    void joinCaption_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("caption");
        QTest::newRow("kind and category") << "支出" << "保险费" << "支出：保险费";
        QTest::newRow("member and kind") << "张三" << "养老保险" << "张三：养老保险";
        QTest::newRow("no tail") << "支出" << "" << "支出";
        // A tail of blanks counts as no tail, so the caption does not end in a dangling colon.
        QTest::newRow("blank tail") << "支出" << "  " << "支出";
    }
    void joinCaption()
    {
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QFETCH(QString, caption);
        QCOMPARE(VtJoinCaption(head, tail), caption);
    }

    void smallHelpers()
    {
        QCOMPARE(FileNameNoExt(QStringLiteral("/home/me/books/book.vtb")), QStringLiteral("book"));
        // With no extension in the last part of the path the result is empty, not book. The dot in
        // the folder name must not be taken for the start of an extension, with either kind of
        // slash.
        QCOMPARE(FileNameNoExt(QStringLiteral("C:\\data.d\\book")), QString());
        QCOMPARE(FileNameNoExt(QStringLiteral("/data.d/book")), QString());
        // Only the last extension is cut off.
        QCOMPARE(FileNameNoExt(QStringLiteral("a.tar.gz")), QStringLiteral("a.tar"));
        // The list is compared as text, so the order of the numbers is fixed too, not just which
        // ones are in it.
        QCOMPARE(AcctTypeListSql(acgCashBank), QStringLiteral("(10,11,12,14)"));
        QCOMPARE(AcctTypeListSql(acgInvest), QStringLiteral("(23,13,20,21,22,25,26,27,28)"));
        QCOMPARE(AcctTypeListSql(acgOtherAsset), QStringLiteral("(24,43,41,42,40,44,15)"));
        QCOMPARE(AcctTypeListSql(acgDebt), QStringLiteral("(52,50)"));
        // This group yields an empty text and not a pair of empty parentheses, so SQL built around
        // the list has to allow for that.
        QCOMPARE(AcctTypeListSql(acgRegister), QString());
        QCOMPARE(TwoDigitStr(7), QStringLiteral("07"));
        QCOMPARE(TwoDigitStr(12), QStringLiteral("12"));
        QCOMPARE(IntToStrBlank(0), QString());
        QCOMPARE(FloatToStrBlank(0.0), QString());
        QCOMPARE(FloatToStrBlank(2.5), QStringLiteral("2.5"));
        QCOMPARE(RightChars(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
        // Asking for more characters than there are returns the whole text, without padding.
        QCOMPARE(RightChars(QStringLiteral("ab"), 5), QStringLiteral("ab"));
        QCOMPARE(HideEmptyDate(QStringLiteral("1949-10-01")), QString());
        QCOMPARE(HideEmptyDate(QStringLiteral("2012-01-01")), QStringLiteral("2012-01-01"));
        QCOMPARE(SqlCaseWhen(QStringLiteral("a>0"), QStringLiteral("a"), QStringLiteral("0")),
                 QStringLiteral("CASE WHEN a>0 THEN a ELSE 0 END"));
        QCOMPARE(DateToSqlStr(D(2014, 7, 1, 13, 5)), QStringLiteral("2014-07-01"));
        // The time 13:05 is lost and midnight written in its place, and the double quotes are part
        // of the result. DateToSqlStr above gives the day without quotes or time.
        QCOMPARE(DateToSqlLiteral(D(2014, 7, 1, 13, 5)), QStringLiteral("\"2014-07-01 00:00:00\""));
        QCOMPARE(EmptyDate().ToSqlText(), QStringLiteral("1949-10-01 00:00:00"));
        QCOMPARE(MaxDate().ToDateText(), QStringLiteral("2999-12-31"));
        QCOMPARE(VtTrim(QStringLiteral(" \t名称\r\n")), QStringLiteral("名称"));
        // The ideographic space U+3000 is kept. QString::trimmed() would remove it, so it cannot
        // replace VtTrim.
        QCOMPARE(VtTrim(QStringLiteral("\u3000名称")), QStringLiteral("\u3000名称"));

        TAcctBalanceType totals;
        // Both totals are made nonzero first, so that the check after the clearing proves
        // something.
        totals.Cash = Money(5);
        totals.TotalBalalance = Money(9);
        ClearAcctBalance(totals);
        QVERIFY(totals.Cash.IsZero() && totals.TotalBalalance.IsZero());
    }

    void dateValue()
    {
        // An end of month keeps its milliseconds through the stored text.
        const TDateTime end = D(2012, 5, 31, 23, 59, 59, 999);
        QCOMPARE(end.ToSqlText(), QStringLiteral("2012-05-31 23:59:59.999"));
        QCOMPARE(TDateTime::FromSqlText(end.ToSqlText())->MSecs(), end.MSecs());
        // IncDay is n x 24 hours with the time kept; months clamp the day.
        QCOMPARE(D(2012, 2, 28, 10).AddDays(1).ToSqlText(), QStringLiteral("2012-02-29 10:00:00"));
        // Adding a month to 31 January lands on 29 February and does not run over into March.
        QCOMPARE(D(2012, 1, 31).AddMonths(1).ToDateText(), QStringLiteral("2012-02-29"));
        // Day numbers count from 1899-12-30 as day 0.
        QCOMPARE(D(1899, 12, 30).DayNumber(), qint64(0));
        // Noon on the day before is -0.5 days and must round down to -1. Cutting toward zero would
        // put it on day 0, together with the following day.
        QCOMPARE(D(1899, 12, 29, 12).DayNumber(), qint64(-1));
        // One whole day leads from 30 to 31 December, and the half day becomes 12:00.
        QCOMPARE(TDateTime::FromDays(1.5).ToSqlText(), QStringLiteral("1899-12-31 12:00:00"));
        // TryEncode refuses a day that does not exist, where SafeEncodeDate would clamp it to 28
        // February.
        QVERIFY(!TDateTime::TryEncode(2013, 2, 29).has_value());
        // With the clock fixed at an afternoon, Today() must cut the time and return midnight of
        // the same day.
        TDateTime::PinNow(D(2020, 2, 29, 13, 14, 15));
        QCOMPARE(TDateTime::Today().ToSqlText(), QStringLiteral("2020-02-29 00:00:00"));
        // The pin is set by a static call and does not end with this slot, so it is taken off for
        // the tests that follow.
        TDateTime::PinNow(std::nullopt);
    }

    // The remainders are written one after another as decimal digits, and the number they form is
    // then shown in upper-case hexadecimal: 364132 becomes 58E64. The expected texts are built by
    // the same two steps, except for the long password, whose digest is written out.
    void passwordDigest_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << "" << "";
        // Last character first: 73952841 mod '3' (51) = 36, mod '2' (50) = 41,
        // mod '1' (49) = 32, so the digits read "364132".
        QTest::newRow("123") << "123" << QString::number(364132, 16).toUpper();
        // The remainder uses the 16-bit code: 73952841 mod 0x5BC6 = 17223.
        QTest::newRow("cjk") << QStringLiteral("密") << QString::number(17223, 16).toUpper();
        // Long passwords count only through their leading digits: reading
        // stops once the value passes 922337203685477580.
        QTest::newRow("long") << QStringLiteral("abcdefghijklmnopqrstuvwxyz") << "E1A33B7F918E13B";
    }
    void passwordDigest()
    {
        QFETCH(QString, password);
        QFETCH(QString, digest);
        QCOMPARE(PasswordDigest(password), digest);
    }

    // Follows an error through two levels. RaiseError does not return: it throws a new EVtError
    // whose message is the caught text plus the unit, the procedure and an optional note, so each
    // level adds its block below the previous one.
    void raiseErrorNested()
    {
        // Message lines are parted by a carriage return alone; the check for a line feed further
        // down holds that rule.
        const QChar cr(13);
        QString message;
        try {
            try {
                throw EVtError(QStringLiteral("磁盘已满"));
            } catch (const std::exception &e) {
                // Thrown from inside a handler, the new error leaves the inner try altogether and
                // is caught by the outer catch.
                RaiseError(e, QStringLiteral("VtInner"), QStringLiteral("TInner.Run"));
            }
        } catch (const std::exception &e) {
            // The second call throws as well, so it needs a try of its own within the handler;
            // message is declared outside to outlive it.
            try {
                RaiseError(e, QStringLiteral("VtOuter"), QStringLiteral("TOuter.Save"), QStringLiteral("附加"));
            } catch (const EVtError &outer) {
                message = outer.Message();
            }
        }
        // The double break in the middle comes from the missing note. The inner text ends with a
        // carriage return followed by an empty note, and the outer level starts its block with a
        // carriage return of its own.
        const QString expected = QStringLiteral("磁盘已满") + cr + QStringLiteral("单元名称：VtInner") + cr
                                 + QStringLiteral("过程名称：TInner.Run") + cr + cr
                                 + QStringLiteral("单元名称：VtOuter") + cr + QStringLiteral("过程名称：TOuter.Save") + cr
                                 + QStringLiteral("附加");
        QCOMPARE(message, expected);
        QVERIFY(!message.contains(QLatin1Char('\n')));
        // A foreign exception's text is kept, its class is not.
        try {
            RaiseError(std::runtime_error("disk"), QStringLiteral("U"), QStringLiteral("P"));
        } catch (const EVtError &e) {
            // Without a note the message still ends with a carriage return, as the inner level
            // above does.
            QCOMPARE(e.Message(), QStringLiteral("disk") + cr + QStringLiteral("单元名称：U") + cr
                                      + QStringLiteral("过程名称：P") + cr);
        }
    }
};

// The .moc include that follows is required because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object code would be missing at link time.
VT_TEST_CLASS(TestUtils)
#include "tst_utils.moc"
