#include "VtRepaySchedule.h"

#include "VtAccount.h"
#include "VtCalc.h"
#include "VtDB.h"
#include "VtGlobal.h"

#include <QSet>
#include <algorithm>

namespace {

// The interest of the instalments left, each to the cent as the ledger
// books it (TCalcInterest::CalcBalloonInstalment), at one rate: a balloon
// bears interest until it is repaid, with the last of the months.
Money InterestSum(int payMode, Money capital, Money balloon, int months, int period, Money rate)
{
    Money sum;
    Money left = capital;
    for (int m = months; period > 0 && m >= period && left > Money(); m -= period) {
        const TCalcInterest::TBxPayment next =
            TCalcInterest::CalcBalloonInstalment(payMode, left, balloon, m, period, rate.ToDouble());
        sum += next.Interest;
        left -= next.Capital;
    }
    return sum;
}

} // namespace

QList<TRepayRow> BuildRepaySchedule(const TRepayTerms &terms, const TRepayRateList &rates,
                                    const QList<TRepayBooked> &booked, int bookedInstalments)
{
    QList<TRepayRow> rows;
    const Money balloon = terms.BalloonEnd;
    const int p = terms.PayPeriod;
    const int total = terms.TotalTimes;
    const int mode = terms.PayMode;
    const bool hasBalloon = balloon > Money();
    // Regular instalments still due; the balloon is the last instalment.
    auto regularLeft = [&](int paid) { return hasBalloon ? total - paid - 1 : total - paid; };
    int n = regularLeft(0);

    // Booked records with the principal and interest outstanding after each.
    Money c;
    int j = 0;
    for (const TRepayBooked &b : booked) {
        TRepayRow row;
        row.Kind = TRepayRowKind::Booked;
        row.TranID = b.TranID;
        if (b.TranType == ttPeriodGather || b.TranType == ttPeriodPay) {
            ++j;
            row.Instalment = j;
            n = regularLeft(j);
        }
        const Money r = RateAtDate(rates, b.TranDate);
        c = terms.Debt ? c + b.CreditA - b.DebitA : c + b.DebitA - b.CreditA;
        const Money ri = InterestSum(mode, c, balloon, (n + (hasBalloon ? 1 : 0)) * p, p, r);
        const Money rt = ri + c;
        row.Date = b.TranDate;
        row.TypeName = b.ShortName;
        row.Interest = b.Fee;
        row.Principal = b.CreditA + b.DebitA;
        row.Total = b.CreditA + b.DebitA + b.Fee;
        row.LeftTotal = rt;
        row.LeftPrincipal = c;
        row.LeftInterest = rt - c;
        row.Rate = r;
        rows.append(row);
    }

    // The regular instalments repay what is owed less the balloon; interest
    // runs on all that is owed, the balloon included, as the ledger books
    // each instalment.
    // The first instalment still due is the open date advanced by the
    // instalments booked, but never on or before the month of the last one
    // booked: instalments that began later than the open date (or one paid
    // late) move the rest on, so the projection never goes back in time.
    // Each date is counted from the open date, so a loan opened on the 31st
    // comes back to the 31st after a short month.
    int firstMonths = bookedInstalments * p;
    const QDate open = terms.LoanOpenDate.Date();
    for (const TRepayBooked &b : booked)
        if (b.TranType == ttPeriodGather || b.TranType == ttPeriodPay) {
            const QDate paid = b.TranDate.Date();
            firstMonths = std::max(firstMonths, (paid.year() - open.year()) * 12 + paid.month() - open.month() + p);
        }
    auto dueDate = [&](int periods) { return terms.LoanOpenDate.AddMonths(firstMonths + periods * p); };
    const int balloonMonths = hasBalloon ? p : 0;
    Money r;
    for (int i = 1; i <= n; ++i) {
        const TDateTime d = dueDate(i - 1);
        r = RateAtDate(rates, d);
        const int left = n - i + 1;
        // The instalment the ledger books on that date: to the cent, from
        // what is owed over the instalments left, the last one taking the
        // rest.
        const TCalcInterest::TBxPayment figures =
            TCalcInterest::CalcBalloonInstalment(mode, c, balloon, left * p + balloonMonths, p, r.ToDouble());
        const Money interest = figures.Interest;
        const Money principal = figures.Capital;
        const Money ri = InterestSum(mode, c - principal, balloon, (left - 1) * p + balloonMonths, p, r);
        TRepayRow row;
        row.Kind = TRepayRowKind::Projected;
        row.Instalment = j + i;
        row.Date = d;
        row.TypeName = QStringLiteral("待还款");
        row.Interest = interest;
        row.Principal = principal;
        row.Total = interest + principal;
        row.LeftInterest = ri;
        c = c - principal;
        row.LeftPrincipal = c;
        row.LeftTotal = c + ri;
        row.Rate = r;
        rows.append(row);
    }

    if (hasBalloon) {
        TRepayRow row;
        row.Kind = TRepayRowKind::Balloon;
        row.Instalment = j + std::max(n, 0) + 1;
        row.Date = dueDate(std::max(n, 0));
        row.TypeName = QStringLiteral("待还款");
        // What is left, the balloon, with its last period's interest.
        row.Principal = n > 0 ? c : balloon;
        // The last rate used; with nothing projected, that of the balloon's date.
        row.Rate = n > 0 ? r : RateAtDate(rates, row.Date);
        row.Interest = TCalcInterest::PeriodInterest(row.Principal, p, row.Rate.ToDouble());
        row.Total = row.Principal + row.Interest;
        rows.append(row);
    }
    return rows;
}

QList<TRepayRow> RepayScheduleOf(TGlobalObject &global, TAcctRightDebtItem &acct)
{
    const TRepayRateList rates = LoadRepayRateList(global, acct.ID());
    TRepayTerms terms;
    terms.Debt = acct.RightDebtAttr() != 0;
    terms.PayMode = acct.PayMode();
    terms.PayPeriod = acct.PayPeriod();
    terms.TotalTimes = acct.TotalTimes();
    terms.BalloonEnd = acct.BalloonEnd();
    terms.LoanOpenDate = acct.LoanOpenDate();

    QList<TRepayBooked> booked;
    TVtQueryPtr q = acct.LoadFromDB(TDateTime::Encode(1949, 10, 1), TDateTime::Encode(2999, 12, 31));
    for (; !q->Eof(); q->Next()) {
        TRepayBooked b;
        b.TranID = q->FieldByName(QStringLiteral("TranID")).AsInteger();
        b.TranDate = q->FieldByName(QStringLiteral("TranDate")).AsDateTime();
        b.TranType = TTranType(q->FieldByName(QStringLiteral("TranType")).AsInteger());
        b.ShortName = q->FieldByName(QStringLiteral("ShortName")).AsString();
        b.Fee = q->FieldByName(QStringLiteral("Fee")).AsCurrency();
        b.CreditA = q->FieldByName(QStringLiteral("CreditA")).AsCurrency();
        b.DebitA = q->FieldByName(QStringLiteral("DebitA")).AsCurrency();
        booked.append(b);
    }
    // The instalments booked, each record once, however many lines it has
    // on the loan.
    QSet<int> instalments;
    for (const TRepayBooked &b : std::as_const(booked))
        if (b.TranType == ttPeriodGather || b.TranType == ttPeriodPay)
            instalments.insert(b.TranID);
    return BuildRepaySchedule(terms, rates, booked, int(instalments.size()));
}
