// The repayment progress of instalment loans: booked rows, projected
// instalments at the rate of their date and the balloon at the end.
#include "VtRepaySchedule.h"
#include "VtTest.h"

namespace {

// The three helpers keep the tables of expected values short. F2 gives text with two decimals, so
// a comparison through it looks at cents only, while a comparison of Money values takes in every
// digit they hold.
TDateTime D(int y, int m, int d) { return TDateTime::Encode(y, m, d); }
Money M(double v) { return Money::FromDouble(v); }
QString F2(Money v) { return v.ToFixed(2); }

// The tests use mode 1 for equal instalments and mode 2 for equal principal. Period is the number
// of months between two instalments, and total counts instalments, not months. The open date is
// also the due date of the first instalment, so a test that moves it must move the borrowing date
// with it.
TRepayTerms Terms(int mode, int total, Money balloon = Money(), TDateTime open = D(2024, 1, 15), int period = 1)
{
    TRepayTerms t;
    t.Debt = true;
    t.PayMode = mode;
    t.PayPeriod = period;
    t.TotalTimes = total;
    t.BalloonEnd = balloon;
    t.LoanOpenDate = open;
    return t;
}

// For a debt the borrowed sum stands on the credit side of A. The record takes TranID 1, so
// instalments booked beside it are numbered from 2.
TRepayBooked Borrowing(Money amount, TDateTime date = D(2024, 1, 15))
{
    TRepayBooked b;
    b.TranID = 1;
    b.TranDate = date;
    b.TranType = ttBorrow;
    b.ShortName = QStringLiteral("借入");
    b.CreditA = amount;
    return b;
}

// A booked instalment carries its principal in DebitA and its interest in Fee; 600 and 35 stand
// for a payment of 635.
TRepayBooked Instalment(int id, TDateTime date, Money principal, Money interest)
{
    TRepayBooked b;
    b.TranID = id;
    b.TranDate = date;
    b.TranType = ttPeriodPay;
    b.ShortName = QStringLiteral("分期还款");
    b.DebitA = principal;
    b.Fee = interest;
    return b;
}

// Keeps the order of the schedule, so first(), last() and an index on the result follow the due
// dates.
QList<TRepayRow> Of(const QList<TRepayRow> &rows, TRepayRowKind kind)
{
    QList<TRepayRow> out;
    for (const TRepayRow &r : rows)
        if (r.Kind == kind)
            out.append(r);
    return out;
}

} // namespace

// The tests share no state: each one builds its own terms, rates and booked records and looks only
// at the rows returned.
class TestRepaySchedule : public QObject
{
    Q_OBJECT

private slots:
    // The dates sit on both sides of each boundary: a rate holds from its own day on, so 31 March
    // still has 5.5 and 1 April already 4.1234.
    void rateAtDate_data()
    {
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<QString>("rate");
        QTest::newRow("before every change") << D(2023, 12, 31) << "0";
        QTest::newRow("on the first change") << D(2024, 1, 1) << "5.5";
        QTest::newRow("between changes") << D(2024, 3, 31) << "5.5";
        QTest::newRow("on a later change") << D(2024, 4, 1) << "4.1234";
        QTest::newRow("after the last change") << D(2030, 1, 1) << "3";
    }

    void rateAtDate()
    {
        QFETCH(TDateTime, date);
        QFETCH(QString, rate);
        // The list is in ascending order of date. The rate 4.1234 also shows that digits beyond
        // cents survive.
        const TRepayRateList rates{{D(2024, 1, 1), M(5.5)}, {D(2024, 4, 1), M(4.1234)}, {D(2025, 1, 1), M(3)}};
        QCOMPARE(RateAtDate(rates, date).ToString(), rate);
    }

    void equalInstalmentsWithOnlyTheBorrowingBooked()
    {
        // The last argument is the number of instalments already booked, here none. One borrowing
        // row and 12 projected instalments make 13 rows.
        const auto rows = BuildRepaySchedule(Terms(1, 12), {{D(2024, 1, 15), M(6)}}, {Borrowing(M(12000))}, 0);
        QCOMPARE(rows.size(), 13);
        const TRepayRow &booked = rows.first();
        QCOMPARE(booked.Kind, TRepayRowKind::Booked);
        QCOMPARE(booked.TranID, 1);
        // A borrowing is not an instalment and so bears the number 0.
        QCOMPARE(booked.Instalment, 0);
        QCOMPARE(F2(booked.LeftPrincipal), QStringLiteral("12000.00"));
        QCOMPARE(booked.Rate.ToString(), QStringLiteral("6"));

        const auto projected = Of(rows, TRepayRowKind::Projected);
        QCOMPARE(projected.size(), 12);
        // The first instalment falls on the open date itself, not a month later, which puts the
        // twelfth on 15 December 2024.
        QCOMPARE(projected.first().Date, D(2024, 1, 15));
        QCOMPARE(projected.first().Instalment, 1);
        // One month's interest on the whole loan: 12000 x 6 % / 12 = 60.
        QCOMPARE(F2(projected.first().Interest), QStringLiteral("60.00"));
        for (const TRepayRow &r : projected) {
            // The annuity is 60 / (1 - 1.005^-12), about 1032.80; the tolerance leaves room for
            // rounding to cents.
            QVERIFY2(qAbs(r.Total.ToDouble() - 1032.80) < 0.02, qPrintable(r.Total.ToString()));
            QCOMPARE(r.TypeName, QStringLiteral("待还款"));
        }
        QCOMPARE(projected.last().Instalment, 12);
        QCOMPARE(projected.last().Date, D(2024, 12, 15));
        // Compared as Money, not through F2, so that a remainder below one cent would fail too.
        QCOMPARE(projected.last().LeftTotal, Money());
        QCOMPARE(projected.last().LeftInterest, Money());
        QCOMPARE(projected.last().LeftPrincipal, Money());
        // The principal repaid adds up to the loan.
        Money repaid;
        for (const TRepayRow &r : projected)
            repaid += r.Principal;
        QCOMPARE(F2(repaid), QStringLiteral("12000.00"));
    }

    // The balloon counts as one of the 12 instalments, which leaves 11 regular ones, or 11 - 3 = 8
    // after three booked. The next due date is then the open date plus three months, 15 April.
    void balloonFollowsTheRegularInstalments_data()
    {
        QTest::addColumn<int>("paid");
        QTest::addColumn<int>("projected");
        QTest::addColumn<TDateTime>("firstDue");
        QTest::newRow("nothing booked") << 0 << 11 << D(2024, 1, 15);
        QTest::newRow("three instalments booked") << 3 << 8 << D(2024, 4, 15);
    }

    void balloonFollowsTheRegularInstalments()
    {
        QFETCH(int, paid);
        QFETCH(int, projected);
        QFETCH(TDateTime, firstDue);
        QList<TRepayBooked> booked{Borrowing(M(12000))};
        // Booked on 15 January, February and March with TranID 2 to 4. The month is 1 + i, so paid
        // must stay at 12 or below.
        for (int i = 0; i < paid; ++i)
            booked.append(Instalment(2 + i, D(2024, 1 + i, 15), M(600), M(35)));
        const auto rows = BuildRepaySchedule(Terms(1, 12, M(5000)), {{D(2024, 1, 15), M(6)}}, booked, paid);

        const auto bookedRows = Of(rows, TRepayRowKind::Booked);
        QCOMPARE(bookedRows.size(), 1 + paid);
        // Row 0 is the borrowing, hence the shift by one between row and instalment number.
        for (int i = 0; i < paid; ++i)
            QCOMPARE(bookedRows[1 + i].Instalment, i + 1);

        const auto regular = Of(rows, TRepayRowKind::Projected);
        QCOMPARE(regular.size(), projected);
        QCOMPARE(regular.first().Date, firstDue);
        QCOMPARE(regular.first().Instalment, paid + 1);
        // The sum comes to 12000 - 5000 = 7000 with nothing booked, and to 12000 - 1800 - 5000 =
        // 5200 after three instalments.
        Money repaid;
        for (const TRepayRow &r : regular) {
            QVERIFY2(r.LeftPrincipal >= M(5000), qPrintable(r.LeftPrincipal.ToString()));
            repaid += r.Principal;
        }
        // The regular instalments repay what is owed less the balloon.
        QCOMPARE(F2(repaid), F2(M(12000 - 600 * paid - 5000)));
        QCOMPARE(F2(regular.last().LeftPrincipal), QStringLiteral("5000.00"));
        // The balloon bears its last period's interest (5000 x 6 % / 12).
        QCOMPARE(F2(regular.last().LeftTotal), QStringLiteral("5025.00"));
        // Interest runs on all that is owed, the balloon included.
        for (const TRepayRow &r : regular)
            QCOMPARE(F2(r.Interest), F2(RoundToCents(M((r.LeftPrincipal + r.Principal).ToDouble() * 0.005))));

        // The balloon closes the schedule under the last number, 12, one month after the last
        // regular instalment of 15 November.
        QCOMPARE(rows.last().Kind, TRepayRowKind::Balloon);
        QCOMPARE(rows.last().Instalment, 12);
        QCOMPARE(rows.last().Principal, M(5000));
        QCOMPARE(F2(rows.last().Total), QStringLiteral("5025.00"));
        QCOMPARE(rows.last().Date, D(2024, 12, 15));
        QCOMPARE(rows.last().Rate.ToString(), QStringLiteral("6"));
    }

    void aRateChangeAppliesFromItsDate()
    {
        // The change on 1 June lies between the fifth instalment (15 May, index 4) and the sixth
        // (15 June, index 5), which is where the two loops below divide.
        const TRepayRateList rates{{D(2024, 1, 15), M(6)}, {D(2024, 6, 1), M(12)}};
        const auto fixed = Of(BuildRepaySchedule(Terms(1, 12), {{D(2024, 1, 15), M(6)}}, {Borrowing(M(12000))}, 0),
                              TRepayRowKind::Projected);
        const auto changed = Of(BuildRepaySchedule(Terms(1, 12), rates, {Borrowing(M(12000))}, 0),
                                TRepayRowKind::Projected);
        QCOMPARE(changed.size(), 12);
        // 15 January to 15 May keep the old rate and amounts.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(changed[i].Rate.ToString(), QStringLiteral("6"));
            // Exact equality: a later rate must not reach back into instalments due before it.
            QCOMPARE(changed[i].Total, fixed[i].Total);
        }
        for (int i = 5; i < 12; ++i) {
            QCOMPARE(changed[i].Rate.ToString(), QStringLiteral("12"));
            QVERIFY(changed[i].Total > fixed[i].Total);
        }
        // The loan must still be paid off in full after the change of rate.
        QCOMPARE(changed.last().LeftTotal, Money());
    }

    // The only rate starts on 1 February, after the borrowing of 15 January. The booked row then
    // shows rate 0 and no interest left, so its total left is the bare principal.
    void aTransactionBeforeEveryRateUsesRateZero()
    {
        const auto rows = BuildRepaySchedule(Terms(1, 12), {{D(2024, 2, 1), M(6)}},
                                             {Borrowing(M(12000), D(2024, 1, 15))}, 0);
        QCOMPARE(rows.first().Rate, Money());
        QCOMPARE(rows.first().LeftInterest, Money());
        QCOMPARE(F2(rows.first().LeftTotal), QStringLiteral("12000.00"));
    }

    void equalPrincipalKeepsThePrincipal()
    {
        const auto projected = Of(
            BuildRepaySchedule(Terms(2, 12), {{D(2024, 1, 15), M(6)}}, {Borrowing(M(12000))}, 0),
            TRepayRowKind::Projected);
        QCOMPARE(projected.size(), 12);
        QCOMPARE(F2(projected.first().Interest), QStringLiteral("60.00"));
        // The principal stays at 12000 / 12 = 1000 while interest falls with what is owed: 60 for
        // the first instalment, 55 for the second.
        for (int i = 0; i < projected.size(); ++i) {
            QCOMPARE(F2(projected[i].Principal), QStringLiteral("1000.00"));
            if (i > 0)
                QVERIFY(projected[i].Interest < projected[i - 1].Interest);
        }
        QCOMPARE(F2(projected.last().LeftPrincipal), QStringLiteral("0.00"));
        QCOMPARE(projected.last().LeftTotal, Money());
    }

    void aReceivableCountsLentMoneyAsPrincipal()
    {
        // A receivable mirrors a debt: the sum lent stands in DebitA and CreditA stays zero. Debt,
        // the record type and the side have to be changed together.
        TRepayTerms t = Terms(1, 12);
        t.Debt = false;
        TRepayBooked lend = Borrowing(M(0));
        lend.TranType = ttLend;
        lend.DebitA = M(12000);
        const auto rows = BuildRepaySchedule(t, {{D(2024, 1, 15), M(6)}}, {lend}, 0);
        QCOMPARE(F2(rows.first().LeftPrincipal), QStringLiteral("12000.00"));
        QCOMPARE(Of(rows, TRepayRowKind::Projected).size(), 12);
    }

    // Due dates count from the open date, not from the previous instalment: a step from 29
    // February would give 29 March instead of the 31st.
    void monthEndDatesKeepTheirDay()
    {
        const auto projected = Of(BuildRepaySchedule(Terms(1, 3, Money(), D(2024, 1, 31)), {{D(2024, 1, 31), M(6)}},
                                                     {Borrowing(M(3000), D(2024, 1, 31))}, 0),
                                  TRepayRowKind::Projected);
        QCOMPARE(projected.size(), 3);
        QCOMPARE(projected[0].Date, D(2024, 1, 31));
        QCOMPARE(projected[1].Date, D(2024, 2, 29));
        QCOMPARE(projected[2].Date, D(2024, 3, 31));
    }

    // Four instalments three months apart. Interest covers the whole quarter, 4000 x 6 % x 3 / 12
    // = 60, and the principal is 4000 / 4 = 1000.
    void quarterlyPeriodsStepByThreeMonths()
    {
        const auto projected = Of(BuildRepaySchedule(Terms(2, 4, Money(), D(2024, 1, 15), 3),
                                                     {{D(2024, 1, 15), M(6)}}, {Borrowing(M(4000))}, 0),
                                  TRepayRowKind::Projected);
        QCOMPARE(projected.size(), 4);
        QCOMPARE(projected[1].Date, D(2024, 4, 15));
        QCOMPARE(F2(projected[0].Interest), QStringLiteral("60.00"));
        QCOMPARE(F2(projected[0].Principal), QStringLiteral("1000.00"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included below it;
// without that the meta-object code would be missing at link time.
VT_TEST_CLASS(TestRepaySchedule)
#include "tst_repayschedule.moc"
