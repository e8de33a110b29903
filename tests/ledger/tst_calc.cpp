/*
 * Pins the deposit, loan, securities and tax arithmetic of VtCalc to fixed expected figures.
 * Table-driven cases take rows from a slot ending in _data, parse the amounts from text into
 * Money, call a static calculator and compare the result; the remaining slots chain several direct
 * calls. The loan cases also check results against one another: a whole schedule against its
 * single payments, and the sum of the principal against the capital. Money results show up to four
 * decimals, so the expected values fix the rounding as well as the formula. The class holds no
 * data members, so no slot depends on another having run; only inside stockFee and bond does a
 * later call rely on values set before it.
 */
#include "VtCalc.h"
#include "VtTest.h"

#include <cmath>

// Qt Test stores table cells as QVariant, so the enum has to be a known metatype before
// depoInterest_data can add a column of it and QFETCH can read it back. The macro must stand
// outside any namespace, hence its place above the anonymous one.
Q_DECLARE_METATYPE(TDepoType)

namespace {

TDateTime D(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// Amounts are given as text so that a value such as 10327.9716 never passes through a binary
// double. The parse result is dereferenced unchecked, so the text must be a valid amount.
Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// "capital|interest" of payment n of an equal-instalment schedule.
QString BxPayment(Money capital, int months, int interval, double rate, int n)
{
    Money monthCapital;
    Money monthInterest;
    TCalcInterest::CalcSameBxNAmount(capital, months, interval, rate, n, monthCapital, monthInterest);
    // Joining both parts lets one string comparison cover principal and interest together.
    // ToString drops trailing zeros, so whole interest appears as 600 and not 600.0000.
    return monthCapital.ToString() + QLatin1Char('|') + monthInterest.ToString();
}

} // namespace

// Qt Test runs a private slot as a test and, where a slot of the same name plus _data exists,
// calls that first and repeats the test for each row. The pairs are therefore tied by name, and
// the column names and types must match the QFETCH lines.
class TestCalc : public QObject
{
    Q_OBJECT

private slots:
    void depoDays_data()
    {
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<TDateTime>("to");
        QTest::addColumn<int>("days");
        QTest::newRow("same month") << D(2014, 1, 5) << D(2014, 1, 20) << 15;
        // Days are counted on a 360-day year of 30-day months: two months give 60, and going from
        // day 31 to day 1 takes off 30, leaving 30. The calendar would give 30 here too, but the
        // next two rows tell the methods apart, with 360 for a year and 30 for February.
        QTest::newRow("31st to 1st, two months") << D(2014, 1, 31) << D(2014, 3, 1) << 30;
        QTest::newRow("one year") << D(2014, 1, 15) << D(2015, 1, 15) << 360;
        QTest::newRow("February counts 30") << D(2023, 2, 1) << D(2023, 3, 1) << 30;
        QTest::newRow("same day") << D(2024, 5, 7) << D(2024, 5, 7) << 0;
        QTest::newRow("to before from") << D(2024, 5, 7) << D(2024, 5, 2) << 0;
        // The formula alone gives 13 - 60 = -47 here; a period that runs backwards must count as
        // 0, even when the day of the month is later.
        QTest::newRow("to in an earlier month") << D(2024, 5, 7) << D(2024, 3, 20) << 0;
    }
    void depoDays()
    {
        QFETCH(TDateTime, from);
        QFETCH(TDateTime, to);
        QFETCH(int, days);
        QCOMPARE(TCalcInterest::CalcDepoDays(from, to), days);
    }

    void totalRate_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<double>("annual");
        QTest::addColumn<double>("total");
        // Rates are in percent: 3 % a year for 18 of 12 months is 3 x 18 / 12 = 4.5 %. The 3-month
        // row gives 0.5, so part years must not be lost to integer division.
        QTest::newRow("18 months") << 18 << 3.0 << 4.5;
        QTest::newRow("two whole years") << 24 << 3.0 << 6.0;
        QTest::newRow("no months") << 0 << 3.0 << 0.0;
        QTest::newRow("no rate") << 12 << 0.0 << 0.0;
        QTest::newRow("3 months") << 3 << 2.0 << 0.5;
    }
    void totalRate()
    {
        QFETCH(int, months);
        QFETCH(double, annual);
        QFETCH(double, total);
        QCOMPARE(TCalcInterest::CalcTotalRate(months, annual), total);
    }

    void matureAndOverdue()
    {
        // Month ends clamp; the time of day is kept.
        QCOMPARE(TCalcInterest::CalcMatureDate(1, D(2024, 1, 31)), D(2024, 2, 29));
        QCOMPARE(TCalcInterest::CalcMatureDate(1, D(2023, 1, 31)), D(2023, 2, 28));
        // Seven months on from 31 January is 31 August: the day is clamped only against the target
        // month, not against the shorter months passed on the way.
        QCOMPARE(TCalcInterest::CalcMatureDate(7, D(2024, 1, 31)), D(2024, 8, 31));
        QCOMPARE(TCalcInterest::CalcMatureDate(12, D(2024, 2, 29)), D(2025, 2, 28));
        // The deposit matures on 10 January 2025, so 20 January is 10 days late. The next case
        // ends before maturity and must give 0, not a negative count.
        QCOMPARE(TCalcInterest::CalcOverDueDays(12, D(2024, 1, 10), D(2025, 1, 20)), 10);
        QCOMPARE(TCalcInterest::CalcOverDueDays(12, D(2024, 1, 10), D(2024, 12, 1)), 0);
        // Both start at -1, a value no split of 30 months can give, so an output left unset would
        // fail the comparison.
        int years = -1;
        int months = -1;
        TCalcInterest::CalcDepoYears(30, years, months);
        QCOMPARE(years, 2);
        QCOMPARE(months, 6);
    }

    void depoInterest_data()
    {
        QTest::addColumn<TDepoType>("kind");
        QTest::addColumn<QString>("capital");
        QTest::addColumn<int>("months");
        QTest::addColumn<double>("rate");
        // With way 0 the term deposits below pass the opening date as both dates and still earn
        // the full term's interest, so it comes from the months alone. With way 1 the end date
        // decides between early, on time and overdue. The flexible and demand rows use way 0 with
        // no months, and there the dates do count.
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<TDateTime>("to");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("interest");
        const TDateTime open = D(2024, 1, 10);
        const TDateTime mature = D(2025, 1, 10);
        // Interest is worked out in double precision and cut to cents when
        // the rate has at most four decimals as a fraction (3 % is 0.03).
        QTest::newRow("lump sum, whole units only") << ftzczq << "10000.75" << 12 << 3.0 << open << open << 0
                                                    << "300";
        QTest::newRow("lump sum at maturity") << ftzczq << "10000" << 12 << 3.0 << open << mature << 1 << "300";
        // 300 for the term plus 10 days at the same rate: 10000 x 0.03 x 10 / 360 = 8.333,
        // together 308.33.
        QTest::newRow("lump sum 10 days overdue") << ftzczq << "10000" << 12 << 3.0 << open << D(2025, 1, 20) << 1
                                                  << "308.33";
        // 10 January to 10 April is 90 days of a 360-day year, so 10000 x 0.03 x 90 / 360 = 75.
        QTest::newRow("lump sum withdrawn after 90 days") << ftzczq << "10000" << 12 << 3.0 << open
                                                          << D(2024, 4, 10) << 1 << "75";
        QTest::newRow("unknown way") << ftcbqx << "10000" << 12 << 3.0 << open << mature << 2 << "0";
        QTest::newRow("principal kept, term") << ftcbqx << "10000" << 24 << 3.0 << open << open << 0 << "600";
        // 1000 a month for 12 months: 78 deposit-months at a twelfth of 3 %.
        QTest::newRow("instalment deposit") << ftlczq << "1000" << 12 << 3.0 << open << open << 0 << "195";
        // 195 for the term, plus 10 overdue days on all twelve deposits: 12000 x 0.03 x 10 / 360 =
        // 10.
        QTest::newRow("education savings overdue") << ftjycx << "1000" << 12 << 3.0 << open << D(2025, 1, 20) << 1
                                                   << "205";
        QTest::newRow("instalment deposit early") << ftlczq << "1000" << 12 << 3.0 << open << D(2024, 4, 10) << 1
                                                  << "90";
        // 60 days at 12.5 % make 208.33, and 60 % of that is 125. The next two rows fix the
        // boundary: exactly three months, 90 days, still gets 60 % (312.5 becomes 187.5), while
        // four months get the full 416.67.
        QTest::newRow("flexible, two months: 60 %") << ftdhlb << "10000" << 0 << 12.5 << open << D(2024, 3, 10)
                                                    << 0 << "125";
        QTest::newRow("flexible, exactly three months") << ftdhlb << "10000" << 0 << 12.5 << open
                                                        << D(2024, 4, 10) << 0 << "187.5";
        QTest::newRow("flexible, four months: all") << ftdhlb << "10000" << 0 << 12.5 << open << D(2024, 5, 10)
                                                    << 0 << "416.67";
        // Here the capital starts whole and shrinks by 1000 a month: 12000 + 11000 + ... + 1000 =
        // 78000, at 0.25 % a month 195, the same as for the instalment deposit above.
        QTest::newRow("lump-sum deposit, instalment withdrawal") << ftzclq << "12000" << 12 << 3.0 << open << open
                                                                 << 0 << "195";
        // 15 days at 12.5 % make 52.083, and 0.125 has few enough decimals for the cut to cents.
        // At 3.25 % the fraction is 0.0325, exactly four decimals, the last case that is still
        // cut.
        QTest::newRow("demand at 12.5 %") << fthqck << "10000" << 0 << 12.5 << open << D(2024, 1, 25) << 0
                                          << "52.08";
        QTest::newRow("demand at 3.25 %") << fthqck << "10000" << 0 << 3.25 << open << D(2024, 1, 25) << 0
                                          << "13.54";
        // 3.125 % is 0.03125, five decimals: not cut to cents.
        QTest::newRow("demand at 3.125 %") << fthqck << "10000" << 0 << 3.125 << open << D(2024, 1, 25) << 0
                                           << "13.0208";
        // Large sums keep every cent (single precision lost them).
        QTest::newRow("ten billion at 1.75 %") << ftzczq << "10000000000" << 12 << 1.75 << open << open << 0
                                               << "175000000";
        // The 99 cents earn nothing: 999999999 x 0.03 = 29999999.97. If they counted, the result
        // would round to 30000000.
        QTest::newRow("999 999 999.99 at 3 %") << ftzczq << "999999999.99" << 12 << 3.0 << open << open << 0
                                               << "29999999.97";
        QTest::newRow("call deposit at 0 %") << fttzck << "10000" << 0 << 0.0 << open << D(2024, 1, 25) << 0 << "0";
    }
    void depoInterest()
    {
        QFETCH(TDepoType, kind);
        QFETCH(QString, capital);
        QFETCH(int, months);
        QFETCH(double, rate);
        QFETCH(TDateTime, from);
        QFETCH(TDateTime, to);
        QFETCH(int, way);
        QFETCH(QString, interest);
        QCOMPARE(TCalcInterest::CalcDepoInterest(kind, *Money::Parse(capital), months, rate, from, to, way).ToString(),
                 interest);
    }

    void equalInstalments()
    {
        // Double precision: 10327.9716 against the exact 10327.97156; single
        // precision gave 10327.9899.
        QCOMPARE(TCalcInterest::CalcSameBxMonthAvg(M("120000"), 12, 1, 6.0), M("10327.9716"));
        // The interest total is built on the rounded payment: 12 x 10327.9716 = 123935.6592, less
        // the 120000 borrowed. In the 37-month case the same rounding gives 9812.2879 instead of
        // the exact 9812.2876.
        QCOMPARE(TCalcInterest::CalcSameBxInterestSum(M("120000"), 12, 1, 6.0), M("3935.6592"));
        // 123 456.78 at 4.9 % over 37 months: exactly 3601.866691 a month
        // and 9812.2876 of interest (single precision gave 3601.92).
        QCOMPARE(TCalcInterest::CalcSameBxMonthAvg(M("123456.78"), 37, 1, 4.9), M("3601.8667"));
        QCOMPARE(TCalcInterest::CalcSameBxInterestSum(M("123456.78"), 37, 1, 4.9), M("9812.2879"));
        // At 0 % the annuity formula would divide zero by zero, so the payment has to be the plain
        // share, 120000 / 12. An interval of 0 gives zero amounts instead of a division by zero.
        QCOMPARE(TCalcInterest::CalcSameBxMonthAvg(M("120000"), 12, 1, 0.0), M("10000"));
        QCOMPARE(TCalcInterest::CalcSameBxInterestSum(M("120000"), 12, 1, 0.0), Money());
        QCOMPARE(TCalcInterest::CalcSameBxMonthAvg(M("120000"), 12, 0, 6.0), Money());
        QCOMPARE(TCalcInterest::CalcSameBxInterestSum(M("120000"), 12, 0, 6.0), Money());
        // The first payment: interest on the whole capital for a month.
        QCOMPARE(BxPayment(M("120000"), 12, 1, 6.0, 1), QStringLiteral("9727.9716|600"));
    }

    void equalInstalmentsRepay_data()
    {
        QTest::addColumn<QString>("capital");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("interval");
        QTest::addColumn<double>("rate");
        QTest::newRow("12 monthly at 6 %") << "120000" << 12 << 1 << 6.0;
        // 13 / 2 leaves 6 whole intervals; the odd month adds no payment, and the sixth still has
        // to clear the capital.
        QTest::newRow("13 months every 2") << "60000" << 13 << 2 << 6.0;
        // 1000 / 3 does not fit four decimals: two payments of 333.3333 leave 333.3334 for the
        // last, which is why the last one is not held to the equal payment.
        QTest::newRow("without interest") << "1000" << 3 << 1 << 0.0;
        QTest::newRow("quarterly at 4.9 %") << "300000" << 36 << 3 << 4.9;
    }
    void equalInstalmentsRepay()
    {
        QFETCH(QString, capital);
        QFETCH(int, months);
        QFETCH(int, interval);
        QFETCH(double, rate);
        const Money c = *Money::Parse(capital);
        const int n = months / interval;
        const Money payment = TCalcInterest::CalcSameBxMonthAvg(c, months, interval, rate);
        Money principal;
        for (int k = 1; k <= n; ++k) {
            Money monthCapital;
            Money monthInterest;
            TCalcInterest::CalcSameBxNAmount(c, months, interval, rate, k, monthCapital, monthInterest);
            // Every payment but the last is the equal payment; the last one
            // clears what is left of the capital.
            if (k < n)
                QCOMPARE(monthCapital + monthInterest, payment);
            principal += monthCapital;
        }
        QCOMPARE(principal, c);
    }

    // The whole schedule in one walk is, payment by payment, what the
    // payment of that number is on its own; as many payments as whole
    // intervals fit the term.
    void equalInstalmentsSchedule_data()
    {
        QTest::addColumn<QString>("capital");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("interval");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("payments");
        QTest::newRow("50 years monthly") << "1000000" << 600 << 1 << 4.9 << 600;
        QTest::newRow("13 months every 2") << "60000" << 13 << 2 << 6.0 << 6;
        QTest::newRow("without interest") << "1000" << 3 << 1 << 0.0 << 3;
        QTest::newRow("shorter than the interval") << "1000" << 2 << 3 << 6.0 << 0;
        QTest::newRow("no interval") << "1000" << 12 << 0 << 6.0 << 0;
    }
    void equalInstalmentsSchedule()
    {
        QFETCH(QString, capital);
        QFETCH(int, months);
        QFETCH(int, interval);
        QFETCH(double, rate);
        QFETCH(int, payments);
        const Money c = *Money::Parse(capital);
        const QList<TCalcInterest::TBxPayment> schedule = TCalcInterest::CalcSameBxSchedule(c, months, interval, rate);
        // QCOMPARE leaves the function when it fails, so the loop below reaches at() only when the
        // list has the expected length.
        QCOMPARE(schedule.size(), payments);
        for (int k = 1; k <= payments; ++k)
            QCOMPARE(schedule.at(k - 1).Capital.ToString() + QLatin1Char('|') + schedule.at(k - 1).Interest.ToString(),
                     BxPayment(c, months, interval, rate, k));
    }

    void equalPrincipal()
    {
        const Money c = M("12000");
        QCOMPARE(TCalcInterest::CalcSameBjMonthCapital(c, 12, 1, 6.0), M("1000"));
        // Half a percent a month on the balance: 12000 gives 60, and after one principal of 1000
        // the remaining 11000 give 55. Over the term that is 5 x (12 + 11 + ... + 1) = 5 x 78 =
        // 390.
        QCOMPARE(TCalcInterest::CalcSameBjNInterest(c, 12, 1, 6.0, 1), M("60"));
        QCOMPARE(TCalcInterest::CalcSameBjNInterest(c, 12, 1, 6.0, 2), M("55"));
        QCOMPARE(TCalcInterest::CalcSameBjNSum(c, 12, 1, 6.0, 2), M("1055"));
        QCOMPARE(TCalcInterest::CalcSameBjInterestSum(c, 12, 1, 6.0), M("390"));
        QCOMPARE(TCalcInterest::CalcSameBjMonthCapital(c, 12, 0, 6.0), Money());
        QCOMPARE(TCalcInterest::CalcSameBjInterestSum(c, 12, 0, 6.0), Money());
    }

    // The instalments a loan books: every figure in cents, the principal
    // adding up to the capital exactly (the last instalment takes the
    // rest), each instalment but the last within a cent of the exact
    // equal instalment (mode 1) or equal principal (mode 2), and the
    // interest within a few cents of the exact schedule's.
    // One period's interest, worked out exactly and rounded once to the
    // cent, halves away from zero.
    void periodInterest_data()
    {
        QTest::addColumn<QString>("capital");
        QTest::addColumn<int>("interval");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("interest");
        // Rounding to four decimals first would turn 45.33495 into 45.3350 and then into 45.34.
        // This row fails if a step in between rounds.
        QTest::newRow("below a half cent") << "9066.99" << 1 << 6.0 << "45.33"; // 45.33495
        QTest::newRow("a half cent") << "9067" << 1 << 6.0 << "45.34";          // 45.335
        QTest::newRow("a quarter at 4.9 %") << "300000" << 3 << 4.9 << "3675";
        QTest::newRow("balloon owed at 5.4 %") << "13000" << 1 << 5.4 << "58.5";
        QTest::newRow("no rate") << "1000" << 1 << 0.0 << "0";
        QTest::newRow("no interval") << "1000" << 0 << 5.0 << "0";
    }
    void periodInterest()
    {
        QFETCH(QString, capital);
        QFETCH(int, interval);
        QFETCH(double, rate);
        QFETCH(QString, interest);
        QCOMPARE(TCalcInterest::PeriodInterest(*Money::Parse(capital), interval, rate).ToString(), interest);
    }

    // A balloon loan: interest on all it owes, the principal of the
    // instalments before the balloon amortising the rest; the last interval
    // takes the whole capital.
    void balloonInstalment_data()
    {
        QTest::addColumn<QString>("capital");
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("interest");
        // 8000 over 226 instalments at 5.4 %: 56.47, of which 36.00 interest.
        QTest::newRow("13000 with 5000 at the end") << "13000" << "5000" << 227 << "20.47" << "58.5";
        QTest::newRow("the balloon alone left") << "5000" << "5000" << 1 << "5000" << "22.5";
        // With a balloon of 0 all 227 months share in the repayment, so the principal is that of
        // an ordinary equal instalment.
        QTest::newRow("no balloon") << "13000" << "0" << 227 << "33.03" << "58.5";
    }
    void balloonInstalment()
    {
        QFETCH(QString, capital);
        QFETCH(QString, balloon);
        QFETCH(int, months);
        QFETCH(QString, principal);
        QFETCH(QString, interest);
        const TCalcInterest::TBxPayment next = TCalcInterest::CalcBalloonInstalment(
            1, *Money::Parse(capital), *Money::Parse(balloon), months, 1, 5.4);
        QCOMPARE(next.Capital.ToString(), principal);
        QCOMPARE(next.Interest.ToString(), interest);
    }

    void loanInstalmentsInCents_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("capital");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("interval");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("first");         // principal|interest
        QTest::addColumn<QString>("interest");      // the instalments' interest
        QTest::addColumn<QString>("exactEqual");    // the exact instalment or principal
        QTest::addColumn<QString>("exactInterest"); // the exact schedule's interest
        QTest::newRow("equal instalments, 4.9 % over 37 months")
            << 1 << "123456.78" << 37 << 1 << 4.9 << "3097.75|504.12" << "9812.3" << "3601.866691" << "9812.2876";
        QTest::newRow("equal principal, 4.9 % over 37 months")
            << 2 << "123456.78" << 37 << 1 << 4.9 << "3336.67|504.12" << "9578.19" << "3336.669730" << "9578.1885";
        // Each interest rounded once, to the cent (the fourth month's is
        // 45.33495: 45.33, not 45.3350 and then 45.34).
        QTest::newRow("equal instalments, 12 at 6 %")
            << 1 << "12000" << 12 << 1 << 6.0 << "972.8|60" << "393.58" << "1032.797156" << "393.5659";
        QTest::newRow("equal instalments, quarterly")
            << 1 << "300000" << 36 << 3 << 4.9 << "23360.04|3675" << "24420.51" << "27035.0436" << "24420.5232";
        QTest::newRow("equal principal, quarterly")
            << 2 << "300000" << 36 << 3 << 4.9 << "25000|3675" << "23887.5" << "25000" << "23887.5";
        QTest::newRow("without interest") << 1 << "1000" << 3 << 1 << 0.0 << "333.33|0" << "0" << "333.333333" << "0";
    }
    void loanInstalmentsInCents()
    {
        QFETCH(int, mode);
        QFETCH(QString, capital);
        QFETCH(int, months);
        QFETCH(int, interval);
        QFETCH(double, rate);
        QFETCH(QString, first);
        QFETCH(QString, interest);
        QFETCH(QString, exactEqual);
        QFETCH(QString, exactInterest);
        const Money c = *Money::Parse(capital);
        const QList<TCalcInterest::TBxPayment> schedule =
            TCalcInterest::CalcLoanInstalments(mode, c, months, interval, rate);
        QCOMPARE(schedule.size(), months / interval);
        QCOMPARE(schedule.first().Capital.ToString() + QLatin1Char('|') + schedule.first().Interest.ToString(), first);
        const double exact = exactEqual.toDouble();
        Money principal;
        Money paidInterest;
        Money left = c;
        for (int k = 0; k < schedule.size(); ++k) {
            const TCalcInterest::TBxPayment &p = schedule.at(k);
            // Raw counts ten-thousandths, so a multiple of 100 means whole cents.
            QCOMPARE(p.Capital.Raw() % 100, 0);
            QCOMPARE(p.Interest.Raw() % 100, 0);
            // Each is the next instalment of what the ones before it leave.
            const TCalcInterest::TBxPayment next =
                TCalcInterest::CalcLoanInstalment(mode, left, months - k * interval, interval, rate);
            QCOMPARE(next.Capital, p.Capital);
            QCOMPARE(next.Interest, p.Interest);
            if (k + 1 < schedule.size()) {
                // In mode 1 principal and interest together stay level, in mode 2 the principal
                // alone does, so a different sum is compared with the exact figure.
                const double equal = (mode == 1 ? p.Capital + p.Interest : p.Capital).ToDouble();
                QVERIFY2(std::abs(equal - exact) < 0.01, qPrintable(QString::number(k + 1)));
            }
            principal += p.Capital;
            paidInterest += p.Interest;
            left -= p.Capital;
        }
        QCOMPARE(principal, c);
        QCOMPARE(paidInterest.ToString(), interest);
        // Rounding each instalment to cents shifts the total a little, for example 393.58 against
        // 393.5659, so this check allows a tolerance while the line above fixes the booked sum.
        QVERIFY(std::abs(paidInterest.ToDouble() - exactInterest.toDouble()) < 0.05);
        // Nothing owed, nothing to pay; no interval, no instalment.
        QCOMPARE(TCalcInterest::CalcLoanInstalment(mode, Money(), months, interval, rate).Capital, Money());
        QCOMPARE(TCalcInterest::CalcLoanInstalment(mode, c, months, 0, rate).Interest, Money());
    }

    void stockFee()
    {
        TSecuFeeRate rate;
        rate.BuyTaxRate = M("0");
        // Rates here are percentages: 0.1 on a sale of 12000 is 12. CalcFund further down takes
        // its rates as fractions instead, 0.015 for 1.5 %.
        rate.SellTaxRate = M("0.1");
        rate.BuyCommRate = M("0.03");
        rate.MinBuyComm = M("5");
        rate.SellCommRate = M("0.03");
        rate.MinSellComm = M("5");
        rate.AccountRate = M("0.1");
        rate.MinAccount = M("1");
        rate.SettleRate = M("0.01");
        rate.MaxSettle = M("1.5");
        TSecuFeeAmount r;
        TCalcSecu::CalcStockFee(QString(), M("1000"), M("10"), M("12"), rate, r);
        QCOMPARE(r.BuyAmount, M("10000"));
        QCOMPARE(r.BuyCommission, M("5"));  // 3 raised to the minimum
        QCOMPARE(r.BuyAccount, M("1"));     // 1000 shares at 0.1 %
        QCOMPARE(r.BuySettle, M("1"));      // under the cap
        // 5 commission + 1 account + 1 settlement, with no tax on buying. The sale adds 12 tax: 12
        // + 5 + 1 + 1.2 = 19.2.
        QCOMPARE(r.BuyFee, M("7"));
        QCOMPARE(r.BuyCost, M("10007"));
        QCOMPARE(r.SellAmount, M("12000"));
        QCOMPARE(r.SellTax, M("12"));
        QCOMPARE(r.SellCommission, M("5"));
        QCOMPARE(r.SellAccount, r.BuyAccount);
        QCOMPARE(r.SellSettle, M("1.2"));
        QCOMPARE(r.SellFee, M("19.2"));
        QCOMPARE(r.SellCost, M("11980.8"));
        QCOMPARE(r.CostPrice, M("10.014")); // (2 x 7 + 10000) / 1000
        // What the sale brings in less what the purchase cost, fees included on both sides:
        // 11980.8 - 10007 = 1973.8. The rate below is that over 10007, in percent.
        QCOMPARE(r.ProfitORLoss, M("1973.8"));
        QCOMPARE(r.ProfitRate, M("19.7242"));

        // A large trade: commission above its minimum, settlement cut to its cap.
        TCalcSecu::CalcStockFee(QString(), M("100000"), M("20"), M("20"), rate, r);
        // The amount is 2000000: 0.03 % of it is 600, and 0.01 % would be 200, cut to 1.5. The
        // account fee goes by the 100000 shares and not by the amount, hence 100.
        QCOMPARE(r.BuyCommission, M("600"));
        QCOMPARE(r.BuySettle, M("1.5"));
        QCOMPARE(r.SellSettle, M("1.5"));
        QCOMPARE(r.BuyAccount, M("100"));

        // Without shares the cost price and the profit rate keep what was there.
        r.CostPrice = M("3.3");
        r.ProfitRate = M("4.4");
        TCalcSecu::CalcStockFee(QString(), Money(), M("20"), M("20"), TSecuFeeRate(), r);
        QCOMPARE(r.CostPrice, M("3.3"));
        QCOMPARE(r.ProfitRate, M("4.4"));
        QCOMPARE(r.BuyCost, Money());
    }

    void fund()
    {
        Money buyFee, buyShares, sellFee, returnAmount, proLo, profitRate;
        TCalcSecu::CalcFund(M("10000"), M("1"), M("1.1"), M("0.015"), M("0.005"), buyFee, buyShares, sellFee,
                            returnAmount, proLo, profitRate);
        // The fee is taken out of the amount, not added to it: 10000 / 1.015 / 1 = 9852.22 shares,
        // rounded to two decimals, and the fee is the remaining 147.78. Selling gives 9852.22 x
        // 1.1 = 10837.442, less 0.5 % of that.
        QCOMPARE(buyShares, M("9852.22"));
        QCOMPARE(buyFee, M("147.78"));
        QCOMPARE(sellFee, M("54.1872"));
        QCOMPARE(returnAmount, M("10783.2548"));
        QCOMPARE(proLo, M("783.2548"));
        QCOMPARE(profitRate, M("7.8325"));

        // No price: nothing bought, the whole amount lost.
        TCalcSecu::CalcFund(M("500"), Money(), M("1.1"), M("0.015"), M("0.005"), buyFee, buyShares, sellFee,
                            returnAmount, proLo, profitRate);
        QCOMPARE(buyShares, Money());
        QCOMPARE(buyFee, Money());
        QCOMPARE(proLo, M("-500"));
        QCOMPARE(profitRate, M("-100"));
    }

    void bond()
    {
        Money termInterest, totalInterest, totalAmount;
        TCalcSecu::CalcBond(M("10000"), 24, 3.0f, 6, termInterest, totalInterest, totalAmount);
        QCOMPARE(totalInterest, M("600"));
        // 24 months at 6-month intervals are four payments, and 600 / 4 = 150.
        QCOMPARE(termInterest, M("150"));
        QCOMPARE(totalAmount, M("10600"));
        // A term the interval does not divide: real division.
        TCalcSecu::CalcBond(M("10000"), 18, 4.0f, 12, termInterest, totalInterest, totalAmount);
        QCOMPARE(totalInterest, M("600"));
        // 18 / 12 is 1.5 payments, and 600 / 1.5 = 400; integer division would count one payment
        // and give 600.
        QCOMPARE(termInterest, M("400"));

        // Marker values show that an interval of 0 returns without touching the outputs, so a
        // caller keeps whatever it passed in.
        termInterest = M("1");
        totalInterest = M("2");
        totalAmount = M("3");
        TCalcSecu::CalcBond(M("10000"), 24, 3.0f, 0, termInterest, totalInterest, totalAmount);
        QCOMPARE(termInterest, M("1"));
        QCOMPARE(totalInterest, M("2"));
        QCOMPARE(totalAmount, M("3"));
    }

    void tax_data()
    {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("deduct");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("tax");
        QTest::newRow("plain") << "5000" << "0" << "3" << "150";
        // The rate applies to the whole net amount and the deduction comes off the tax afterwards:
        // 20000 x 20 % - 1410 = 2590.
        QTest::newRow("with deduction") << "20000" << "1410" << "20" << "2590";
        // 10 % of 1000 is 100, less than the deduction of 500; the tax stops at 0 instead of
        // turning negative.
        QTest::newRow("deduction larger") << "1000" << "500" << "10" << "0";
        // Tax is not rounded to cents: 333.33 x 3 % = 9.9999 is kept in full.
        QTest::newRow("four decimals") << "333.33" << "0" << "3" << "9.9999";
    }
    void tax()
    {
        QFETCH(QString, net);
        QFETCH(QString, deduct);
        QFETCH(QString, rate);
        QFETCH(QString, tax);
        QCOMPARE(TCalcTax::CalcTax(*Money::Parse(net), *Money::Parse(deduct), *Money::Parse(rate)).ToString(), tax);
    }
};

// The Q_OBJECT class is defined in a source file, so its generated moc code has to be included
// here, after the class definition it refers to.
VT_TEST_CLASS(TestCalc)
#include "tst_calc.moc"
