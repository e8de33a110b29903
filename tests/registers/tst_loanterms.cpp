// Month counts in their spoken unit and the principal outstanding row by row.
#include "VtLoanTerms.h"
#include "VtTest.h"

// Checks how a month count turns into a value with a unit and back again, and how loan rows get
// their outstanding principal from a closing balance. The table-driven slots take their rows from
// the slot of the same name ending in _data, which Qt Test runs first. The principal case builds
// its moves inline, and no state passes between the cases.
class TestLoanTerms : public QObject
{
    Q_OBJECT

private slots:
    void monthsShowInTheirUnit_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("shown");
        // The largest unit that divides the count exactly is chosen: 12 gives one year, 3 and 6
        // give quarters, and 5 fits neither, so it stays in months.
        QTest::newRow("a year") << 12 << "1 年";
        QTest::newRow("a quarter") << 3 << "1 季度";
        QTest::newRow("five months") << 5 << "5 月";
        // Zero divides by twelve as well, so it shows in years.
        QTest::newRow("nothing") << 0 << "0 年";
        QTest::newRow("twenty years") << 240 << "20 年";
        QTest::newRow("six months") << 6 << "2 季度";
    }

    void monthsShowInTheirUnit()
    {
        QFETCH(int, months);
        QFETCH(QString, shown);
        const TLoanSpan span = LoanSpanOfMonths(months);
        QCOMPARE(QString::number(span.Value) + QLatin1Char(' ') + LoanUnitName(span.Unit), shown);
        // Read back, the shown value gives the months again.
        QCOMPARE(LoanMonthsOf(span.Value, span.Unit), months);
    }

    void typedValuesReadBackTruncated_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("months");
        QTest::newRow("months") << 7.9 << int(luMonth) << 7;
        // The cut to whole months comes after multiplying: 1.5 quarters is 4.5 months and gives 4.
        // Cutting the value first would give 3.
        QTest::newRow("quarters") << 1.5 << int(luQuarter) << 4;
        QTest::newRow("years") << 2.5 << int(luYear) << 30;
    }

    void typedValuesReadBackTruncated()
    {
        QFETCH(double, value);
        QFETCH(int, unit);
        QFETCH(int, months);
        QCOMPARE(LoanMonthsOf(value, TLoanUnit(unit)), months);
    }

    void principalWalksUpFromTheBalance()
    {
        // A debt: borrowed 1000 (credit), repaid 400 and then 600 (debits);
        // the balance after the last row is 0.
        const QList<TLoanMove> debt{{Money(1000), Money()}, {Money(), Money(400)}, {Money(), Money(600)}};
        // The list is worked from its end: 0 after the last row, -600 before the 600 was repaid,
        // -1000 before the 400. A negative balance shows as a positive amount under Payable.
        const auto rows = RunningPrincipal(Money(), debt);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].Payable, QStringLiteral("1000.00"));
        QCOMPARE(rows[0].Receivable, QString());
        QCOMPARE(rows[1].Payable, QStringLiteral("600.00"));
        QCOMPARE(rows[1].PayableValue, Money(600));
        QVERIFY(rows[1].ReceivableValue.IsZero());
        // Exactly 0 after the last row: nothing in either column.
        QCOMPARE(rows[2].Payable, QString());
        QCOMPARE(rows[2].Receivable, QString());

        // A receivable: lent 500 (debit), 200 gathered back (credit).
        const auto lent = RunningPrincipal(Money(300), {{Money(), Money(500)}, {Money(200), Money()}});
        // The closing 300 plus the 200 gathered back gives 500 after the first row.
        QCOMPARE(lent[0].Receivable, QStringLiteral("500.00"));
        QCOMPARE(lent[1].Receivable, QStringLiteral("300.00"));
        QCOMPARE(lent[1].Payable, QString());
        QCOMPARE(lent[1].ReceivableValue, Money(300));
    }

    void balanceLabel_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("label");
        QTest::newRow("receivable") << "300" << "债权：300.00";
        // Zero takes the receivable label; a balance below zero switches to the debt label and
        // loses its sign.
        QTest::newRow("nothing") << "0" << "债权：0.00";
        QTest::newRow("debt") << "-1234.5" << "债务：1,234.50";
    }

    void balanceLabel()
    {
        QFETCH(QString, balance);
        QFETCH(QString, label);
        QCOMPARE(LoanBalanceSummary(*Money::Parse(balance)).PlainText(), label);
    }
};

VT_TEST_CLASS(TestLoanTerms)
#include "tst_loanterms.moc"
