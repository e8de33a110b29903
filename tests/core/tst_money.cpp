/*
 * Exercises a fixed-point amount type whose raw value is a 64-bit count of ten-thousandths, so 1
 * is raw 10000. Amounts come in from doubles and text, pass through arithmetic and the entry
 * limit, and leave as plain, fixed, grouped or percentage text. A function ending in _data fills a
 * table, and Qt Test runs the function of the same name once per row, fetching the columns by
 * name. The rows share no state, so their order does not matter.
 */
#include "VtTest.h"

#include <QLocale>
#include "VtUtils.h"

#include <limits>

class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("plain") << 123.4567 << qint64(1234567);
        // The sum is 0.30000000000000004 as a double; scaled by 10000 and rounded it must come
        // back to 3000.
        QTest::newRow("float noise") << (0.1 + 0.2) << qint64(3000);
        // 1.00005 scales to 10000.5 and goes to the even neighbour 10000, while 1.00015 scales to
        // 10001.5 and goes to 10002. Neither is exact in binary, so the conversion has to treat
        // the double as the decimal it was written as, or these would not be ties at all.
        QTest::newRow("tie to even, down") << 1.00005 << qint64(10000);
        QTest::newRow("tie to even, up") << 1.00015 << qint64(10002);
        QTest::newRow("negative tie") << -2.00025 << qint64(-20002);
        // Scaled, this is 10000.51: just past the half, so evenness no longer counts and it rounds
        // up to 10001.
        QTest::newRow("beyond tie") << 1.000051 << qint64(10001);
        QTest::newRow("large") << 12345678901.2345 << qint64(123456789012345);
        QTest::newRow("zero") << 0.0 << qint64(0);
        // Infinity becomes zero and does not raise, unlike a finite double beyond the entry limit,
        // which entryLimit expects to raise.
        QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << qint64(0);
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, raw);
        QCOMPARE(Money::FromDouble(value).Raw(), raw);
    }

    // Refused text gives an empty optional, so the raw column of those rows is only a filler and
    // is not compared.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("exact") << "12.3456" << true << qint64(123456);
        QTest::newRow("blanks") << "  -7.5 " << true << qint64(-75000);
        QTest::newRow("exponent") << "1.5e3" << true << qint64(15000000);
        QTest::newRow("leading point") << ".5" << true << qint64(5000);
        QTest::newRow("long fraction rounds half even") << "0.30000000000000004" << true << qint64(3000);
        // 0.00015 is 1.5 raw units and goes up to 2; 0.00025 is 2.5 and stays at 2.
        QTest::newRow("tie odd up") << "0.00015" << true << qint64(2);
        QTest::newRow("tie even stays") << "0.00025" << true << qint64(2);
        // 2.50000001 raw units: a parser that dropped the digits after the tie would see 2.5 and
        // answer 2 instead of 3.
        QTest::newRow("sticky beyond tie") << "0.000250000001" << true << qint64(3);
        // Parse takes no grouping commas, so the output of VtFormatMoney cannot be fed back to it
        // once it has thousands.
        QTest::newRow("comma refused") << "1,000" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("word") << "abc" << false << qint64(0);
        // 1e20 would need raw 1e24, far above the 64-bit limit of about 9.2e18.
        QTest::newRow("overflow") << "1e20" << false << qint64(0);
        QTest::newRow("lone sign") << "-" << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        const auto m = Money::Parse(text);
        QCOMPARE(m.has_value(), ok);
        // Only an accepted text has a value to look at; dereferencing an empty optional is
        // undefined.
        if (ok)
            QCOMPARE(m->Raw(), raw);
    }

    void arithmetic()
    {
        // 1e9 x 100 overflows 64 bits in the scaled domain without a wide
        // intermediate.
        const Money big = Money::FromUnits(1000000000);
        // The raw factors are 1e13 and 1e6. Their product 1e19 passes the 64-bit limit before the
        // division by 10000 brings it back to 1e15.
        QCOMPARE((big * Money(100)).Raw(), Money::FromUnits(100000000000LL).Raw());
        // Raw 78817700 times 188 is 14817727600; divided by 10000 that is 1481772.76, rounded to
        // 1481773.
        QCOMPARE((Money::FromDouble(7881.77) * Money::FromDouble(0.0188)).Raw(), qint64(1481773));
        // quotient rounded once, ties to even
        QCOMPARE((Money(1) / Money(3)).ToString(), QStringLiteral("0.3333"));
        QCOMPARE((Money(2) / Money(3)).ToString(), QStringLiteral("0.6667"));
        // DivInt follows the same rule: 5 / 2 is 2.5 and goes to 2, while 7 / 2 is 3.5 and goes to
        // 4.
        QCOMPARE(Money::FromRaw(5).DivInt(2).Raw(), qint64(2));
        QCOMPARE(Money::FromRaw(7).DivInt(2).Raw(), qint64(4));
        QVERIFY_THROWS_EXCEPTION(EVtError, Money(1) / Money());
    }

    // Sums, differences and negations that leave the range raise instead
    // of wrapping round to the other sign; right at the edge they do not.
    void checkedArithmetic_data()
    {
        // The operation picks the branch in checkedArithmetic. For "neg" the value b is ignored,
        // and for "*n" it is a plain integer count, not an amount.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<bool>("raises");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("largest plus 0.0001") << "+" << max << qint64(1) << true;
        QTest::newRow("largest plus 0") << "+" << max << qint64(0) << false;
        QTest::newRow("smallest plus -0.0001") << "+" << min << qint64(-1) << true;
        QTest::newRow("largest minus -0.0001") << "-" << max << qint64(-1) << true;
        QTest::newRow("smallest minus 0.0001") << "-" << min << qint64(1) << true;
        QTest::newRow("smallest minus -0.0001") << "-" << min << qint64(-1) << false;
        // The smallest 64-bit value has no positive counterpart: its negation is one above the
        // largest.
        QTest::newRow("negating the smallest") << "neg" << min << qint64(0) << true;
        QTest::newRow("negating the largest") << "neg" << max << qint64(0) << false;
        QTest::newRow("largest += 0.0001") << "+=" << max << qint64(1) << true;
        QTest::newRow("smallest -= 0.0001") << "-=" << min << qint64(1) << true;
        QTest::newRow("times a count beyond the range") << "*n" << max / 2 << qint64(3) << true;
        // The largest value leaves remainder 1 when divided by 3, so the product ends one raw unit
        // below the edge and must pass.
        QTest::newRow("times a count inside the range") << "*n" << max / 3 << qint64(3) << false;
    }
    void checkedArithmetic()
    {
        QFETCH(QString, operation);
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(bool, raises);
        const Money x = Money::FromRaw(a);
        const Money y = Money::FromRaw(b);
        // One lambda serves both outcomes, so raising and passing rows run the same code. The
        // result starts as a copy of x, which gives += and -= something to change.
        auto run = [&] {
            Money r = x;
            if (operation == QLatin1String("+"))
                r = x + y;
            else if (operation == QLatin1String("-"))
                r = x - y;
            else if (operation == QLatin1String("neg"))
                r = -x;
            else if (operation == QLatin1String("+="))
                r += y;
            else if (operation == QLatin1String("-="))
                r -= y;
            else
                r = x * int64_t(b);
            return r;
        };
        if (raises) {
            // The try block is written out because the message is compared too. QFAIL leaves the
            // function, so a missing exception cannot pass unnoticed.
            try {
                run();
                QFAIL("no error");
            } catch (const EVtError &e) {
                QCOMPARE(e.Message(), QStringLiteral("金额超出范围"));
            }
        } else {
            // The expected values use plain 64-bit arithmetic, which is only valid because these
            // rows stay in range. The += and -= rows all raise, so the last comparison serves +
            // and - alone.
            const Money r = run();
            if (operation == QLatin1String("neg"))
                QCOMPARE(r.Raw(), -a);
            else if (operation == QLatin1String("*n"))
                QCOMPARE(r.Raw(), a * b);
            else
                QCOMPARE(r.Raw(), operation == QLatin1String("+") ? a + b : a - b);
        }
    }

    // Amounts entering the book stay below 10^11, where a stored REAL still
    // holds all four decimals.
    void entryLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("accepted");
        // This is raw 999999999999999, the largest amount accepted; the limit itself is already
        // refused, on both sides of zero.
        QTest::newRow("just below") << "99999999999.9999" << 99999999999.9999 << true;
        QTest::newRow("the limit") << "100000000000" << 100000000000.0 << false;
        QTest::newRow("just below, negative") << "-99999999999.9999" << -99999999999.9999 << true;
        QTest::newRow("the limit, negative") << "-100000000000" << -100000000000.0 << false;
        QTest::newRow("far beyond") << "900000000000.0001" << 900000000000.0001 << false;
    }
    void entryLimit()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, accepted);
        QString error;
        const auto fromText = VtAmountFromText(text, &error);
        QCOMPARE(fromText.has_value(), accepted);
        if (accepted) {
            QCOMPARE(fromText->ToString(), text);
            // FromDouble applies the same limit, and its text must match digit for digit, so no
            // decimal was lost on the way through the double.
            QCOMPARE(Money::FromDouble(value).ToString(), text);
            QCOMPARE(Money::CheckEntry(*fromText), *fromText);
        } else {
            QVERIFY(error.contains(QStringLiteral("金额超出可记录的范围")));
            // The limit reads as an amount, not as a bare run of digits.
            QVERIFY2(error.endsWith(QStringLiteral("100,000,000,000.00")), qPrintable(error));
            QVERIFY_THROWS_EXCEPTION(EVtError, Money::FromDouble(value));
            // Parse is bound only by the 64-bit range, so it still accepts these texts; it is
            // CheckEntry that refuses them.
            QVERIFY_THROWS_EXCEPTION(EVtError, Money::CheckEntry(*Money::Parse(text)));
        }
        // The stored REAL reads back to the same amount below the limit.
        if (accepted)
            QCOMPARE(Money::Parse(VtShortestDoubleText(fromText->ToDouble()))->Raw(), fromText->Raw());
    }

    void roundToCents_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cents");
        // Cents round halves away from zero, unlike the ties to even used for the fourth decimal:
        // to even, 12.345 would give 12.34.
        QTest::newRow("half up") << "12.345" << "12.35";
        QTest::newRow("half away negative") << "-12.345" << "-12.35";
        QTest::newRow("below half") << "12.3449" << "12.34";
        QTest::newRow("negative below half") << "-12.3449" << "-12.34";
        QTest::newRow("exact") << "3" << "3";
    }
    void roundToCents()
    {
        QFETCH(QString, value);
        QFETCH(QString, cents);
        QCOMPARE(RoundToCents(*Money::Parse(value)).ToString(), cents);
    }

    void text()
    {
        QCOMPARE(Money::FromRaw(1234567).ToString(), QStringLiteral("123.4567"));
        QCOMPARE(Money::FromRaw(-10000).ToString(), QStringLiteral("-1"));
        // Raw 125 is 0.0125 and shows as 0.01. ToFixed rounds and pads to the decimals asked for,
        // where ToString drops trailing zeros.
        QCOMPARE(Money::FromRaw(125).ToFixed(2), QStringLiteral("0.01"));
        QCOMPARE(Money::FromRaw(-125).ToFixed(2), QStringLiteral("-0.01"));
        // -0.0049 rounds to zero, and a zero must not keep the minus sign.
        QCOMPARE(Money::FromRaw(-49).ToFixed(2), QStringLiteral("0.00"));
        QCOMPARE(Money(3).ToFixed(2), QStringLiteral("3.00"));
    }

    // The amounts the screens show: grouped thousands, two decimals, the
    // sign in front, whatever the locale.
    void formatMoney_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << "0" << 2 << "0.00";
        QTest::newRow("half") << "0.5" << 2 << "0.50";
        QTest::newRow("thousand") << "1234.5" << 2 << "1,234.50";
        QTest::newRow("negative million") << "-1234567.891" << 2 << "-1,234,567.89";
        QTest::newRow("half away from zero") << "-0.005" << 2 << "-0.01";
        QTest::newRow("rounds to zero") << "-0.004" << 2 << "0.00";
        // Rounding carries into a fourth digit, so grouping has to happen after rounding or the
        // comma would be missing.
        QTest::newRow("hundreds") << "-999.999" << 2 << "-1,000.00";
        QTest::newRow("whole units") << "1234567" << 0 << "1,234,567";
        QTest::newRow("largest") << "922337203685477.5807" << 2 << "922,337,203,685,477.58";
        // This is the negated largest value, one raw unit above the true minimum, which ends in
        // 5808.
        QTest::newRow("smallest") << "-922337203685477.5807" << 2 << "-922,337,203,685,477.58";
    }
    void formatMoney()
    {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        QCOMPARE(VtFormatMoney(*Money::Parse(value), decimals), shown);
        // The default locale is zh_CN while the rows run, so the expected separators are checked
        // under that locale.
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    }
    void formatMoneyFromDouble() { QCOMPARE(VtFormatMoney(-1234567.891), QStringLiteral("-1,234,567.89")); }

    // A percentage: two decimals, the third and fourth only where the
    // figure has them, grouped and signed like an amount.
    void formatPercent_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << "0" << "0.00";
        QTest::newRow("whole") << "3" << "3.00";
        QTest::newRow("one decimal") << "1.1" << "1.10";
        QTest::newRow("three places") << "3.575" << "3.575";
        QTest::newRow("four places") << "0.0035" << "0.0035";
        // The text becomes raw 11050 first, so the trailing zero typed by the user is gone before
        // the decimals are chosen.
        QTest::newRow("a trailing zero inside") << "1.1050" << "1.105";
        QTest::newRow("negative, grouped") << "-1234.5" << "-1,234.50";
    }
    void formatPercent()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(VtFormatPercent(*Money::Parse(value)), shown);
    }
};

// The class is defined in a .cpp file, so the code moc generates for Q_OBJECT is included after
// it, where the full definition is known.
VT_TEST_CLASS(TestMoney)
#include "tst_money.moc"
