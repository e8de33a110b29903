// The accounts that run on terms: a credit card's bills and what they ask
// for, a loan's instalment plan and its rate table, and the registers of
// cards, foreign-exchange accounts, loans and valuables.
#include "VtAccountDetail.h"
#include "VtCalc.h"
#include "VtTranObjectCurrency.h"

#include <algorithm>

using namespace vtacct;

namespace {

QDate MonthAfter(const QDate &date, int months)
{
    return QDate(date.year(), date.month(), 1).addMonths(months);
}

} // namespace

// --- credit-card bills --------------------------------------------------------------------

TDateTime TAcctCardItem::BillDate(int year, int month) const
{
    EnsureExtend();
    const int day = FMonthEndBillDay ? QDate(year, month, 1).daysInMonth() : std::max(FBillDay, 1);
    return SafeEncodeDate(quint16(year), quint16(month), quint16(std::min(day, 31)));
}

TDateTime TAcctCardItem::DueDate(const TDateTime &billDate) const
{
    if (FPayIsDefer)
        return billDate.AddDays(FPayLoanDay);
    const QDate bill = billDate.Date();
    const int day = std::clamp(FPayLoanDay, 1, 31);
    const TDateTime sameMonth = SafeEncodeDate(quint16(bill.year()), quint16(bill.month()), quint16(day));
    if (sameMonth > billDate)
        return sameMonth;
    // A due day on or before the bill day is that day of the next month: a
    // bill is never due before it is drawn.
    const QDate next = MonthAfter(bill, 1);
    return SafeEncodeDate(quint16(next.year()), quint16(next.month()), quint16(day));
}

TDateTime TAcctCardItem::GetLastPayDay(const TDateTime &tranDate) const
{
    EnsureExtend();
    const QDate date = tranDate.Date();
    TDateTime bill = BillDate(date.year(), date.month());
    // Whole days: a purchase late on the bill day is on the bill day. With
    // month-end bills every purchase of the month is in the month's bill.
    const TDateTime day = tranDate.DateOnly();
    if (!FMonthEndBillDay && (day > bill || (day == bill && !FLastInBill))) {
        const QDate next = MonthAfter(date, 1);
        bill = BillDate(next.year(), next.month());
    }
    return DueDate(bill);
}

TCardBillCycle TAcctCardItem::BillCycle(int year, int month) const
{
    // The cycle runs from this month's bill to the next one, both drawn by the
    // same rule, so consecutive cycles meet without a gap or an overlap
    // whatever the bill day and the months' lengths.
    const QDate next = MonthAfter(QDate(year, month, 1), 1);
    const TDateTime billDate = BillDate(year, month);
    const TDateTime nextBill = BillDate(next.year(), next.month());
    const bool billDayIn = FLastInBill || FMonthEndBillDay;
    TCardBillCycle cycle;
    cycle.Start = billDayIn ? billDate.AddDays(1) : billDate;
    cycle.Next = billDayIn ? nextBill.AddDays(1) : nextBill;
    cycle.LastDay = cycle.Next.AddDays(-1);
    cycle.DueDate = GetLastPayDay(cycle.LastDay);
    return cycle;
}

TDateTime TAcctCardItem::GetCurrentBillDay() const
{
    EnsureExtend();
    const TDateTime today = TDateTime::Today();
    const QDate month = today.Date();
    const TDateTime bill = BillDate(month.year(), month.month());
    if (bill.DateOnly() <= today)
        return bill;
    // This month's bill is still to come: last month's is the one drawn.
    const QDate prior = MonthAfter(month, -1);
    return BillDate(prior.year(), prior.month());
}

TDateTime TAcctCardItem::GetPriorBillDay() const
{
    // The bill before the current one by the same rule: a month-end bill is
    // on the last day of that month, also when it is longer than the next.
    const QDate prior = MonthAfter(GetCurrentBillDay().Date(), -1);
    return BillDate(prior.year(), prior.month());
}

TCardBillCycle TAcctCardItem::CurrentBillCycle() const
{
    const QDate prior = MonthAfter(GetCurrentBillDay().Date(), -1);
    return BillCycle(prior.year(), prior.month());
}

TDateTime TAcctCardItem::GetCurrentPayDay() const
{
    return CurrentBillCycle().DueDate;
}

Money TAcctCardItem::GetShouldPay() const
{
    const TCardBillCycle cycle = CurrentBillCycle();
    const int period = int(ttCardPeriod);
    TGlobalObject &global = Global();
    const TCurrency *currencies = global.CurrencyList();
    auto toCard = [&](int currId, Money amount) {
        return currId == FCurrID || !currencies ? amount : currencies->ConvertCurrency(currId, FCurrID, amount);
    };
    // What the card owes in each currency at the end of the cycle, as its
    // statement counts it: instalment purchases by their instalments dated
    // in or before the cycle (their debit is what the card owes), their own
    // lines left out. A currency in credit owes nothing.
    auto q = global.OpenSql(
        QStringLiteral("SELECT CurrID,SUM(Debit-Credit) AS Balance FROM ("
                       "SELECT CurrID,Debit,Credit FROM TranBill WHERE AcctID=:AcctID AND TranType<>:Period"
                       " AND TranDate<:Next"
                       " UNION ALL SELECT CurrID,Credit,Debit FROM TranCost WHERE RelateAcct=:AcctID"
                       " AND TranType=:Period AND TranDate<:Next)"
                       " GROUP BY CurrID"),
        QVariantList{FID, period, ToVariant(cycle.Next), FID, period, ToVariant(cycle.Next)});
    Money due;
    for (q->First(); !q->Eof(); q->Next()) {
        const Money balance = NullToCurr(q->Value(QStringLiteral("Balance")));
        if (balance < Money())
            due -= toCard(NullToInt(q->Value(QStringLiteral("CurrID"))), balance);
    }
    global.CloseSql(q);
    // Less what was paid in since the bill was drawn, through today.
    q = global.OpenSql(QStringLiteral("SELECT CurrID,SUM(Debit) AS Paid FROM TranBill WHERE AcctID=:AcctID"
                                      " AND TranType<>:Period AND TranDate>=:Next AND TranDate<:Tomorrow"
                                      " GROUP BY CurrID"),
                       QVariantList{FID, period, ToVariant(cycle.Next), ToVariant(TDateTime::Today().AddDays(1))});
    for (q->First(); !q->Eof(); q->Next())
        due -= toCard(NullToInt(q->Value(QStringLiteral("CurrID"))), NullToCurr(q->Value(QStringLiteral("Paid"))));
    global.CloseSql(q);
    return due;
}

// --- loan plans ------------------------------------------------------------------------------

TRepayRateList LoadRepayRateList(TGlobalObject &global, int acctId)
{
    TRepayRateList rates;
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("SELECT ChangeDate,AnnualRate FROM AcctRightDebtRate WHERE AcctID=:AcctID ORDER BY ChangeDate"),
        QVariantList{acctId});
    for (; !q->Eof(); q->Next()) {
        // A line whose date cannot be read has no date to apply from.
        const auto date = TDateTime::FromSqlText(q->FieldByName(QStringLiteral("ChangeDate")).AsString());
        if (!date)
            continue;
        rates.append({*date, q->FieldByName(QStringLiteral("AnnualRate")).AsCurrency()});
    }
    return rates;
}

Money RateAtDate(const TRepayRateList &rates, const TDateTime &date)
{
    // Dates compare by day: a change dated on the day of a transaction
    // applies to it, whatever the time of either.
    const QDate day = date.Date();
    Money rate;
    for (const TRepayRate &line : rates) {
        if (line.ChangeDate.Date() > day)
            break;
        rate = line.AnnualRate;
    }
    return rate;
}

Money TAcctRightDebtItem::SetTotalTimes(int payedTimes, int leftTimes, int payPeriod, Money annualRate)
{
    Money interest;
    Money instalment;
    VtInTrans(Global(), Unit(), QStringLiteral("TAcctRightDebtItem.SetTotalTimes"), [&] {
        // A balloon is the last instalment and is not scheduled.
        const int times = BalloonEnd() > Money() ? leftTimes - 1 : leftTimes;
        const int months = times * payPeriod;
        const Money balance = Balance();
        const Money capital = balance < Money() ? -balance : balance;
        const double rate = annualRate.ToDouble();
        if (PayMode() == 1) {
            interest = TCalcInterest::CalcSameBxInterestSum(capital, months, payPeriod, rate);
            instalment = TCalcInterest::CalcSameBxMonthAvg(capital, months, payPeriod, rate);
        } else if (PayMode() == 2) {
            interest = TCalcInterest::CalcSameBjInterestSum(capital, months, payPeriod, rate);
            instalment = TCalcInterest::CalcSameBjMonthCapital(capital, months, payPeriod, rate);
        }
        Global().ExecSql(QStringLiteral("UPDATE AcctRightDebt SET TotalTimes=:TotalTimes,LeftTimes=:LeftTimes"
                                        ",EveryAmount=:EveryAmount4,PayPeriod=:PayPeriod"
                                        ",LoanAnnualRate=:LoanAnnualRate WHERE AcctID=:id"),
                         QVariantList{payedTimes + leftTimes, leftTimes, ToVariant(instalment), payPeriod,
                                      ToVariant(annualRate), FID});
        TDetailTable<TAcctRightDebtItem>::Touch(*this);
    });
    FEveryAmount = instalment;
    FLeftTimes = leftTimes;
    FTotalTimes = payedTimes + leftTimes;
    FPayPeriod = payPeriod;
    FLoanAnnualRate = annualRate;
    return interest;
}

// --- registers ---------------------------------------------------------------------------------

TVtQueryPtr TAcctCardItem::LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate)
{
    return Global().OpenSql(RegisterSql(), RegisterParams(fromDate, toDate));
}

QString TAcctCardItem::RegisterSql() const
{
    return TwoSidedRegister(BaseRegisterHalf(QStringLiteral("a.CurrID{S} AS CurrIDA,h.ChineseName,"),
                                             QStringLiteral("(a.Debit{S}-a.Credit{S})*h.Price AS RMBAmount,"),
                                             QStringLiteral(" LEFT JOIN ObjeCurrency h ON a.CurrID{S}=h.ObjeID")),
                            QStringLiteral("TranDate,ID"));
}

TVtQueryPtr TAcctForeignItem::LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate)
{
    // Outer joins: a transfer has no object on its other side and stays in.
    return Global().OpenSql(
        TwoSidedRegister(
            QStringLiteral(
                "SELECT a.TranID,a.WParam,a.TranDate,a.TranType,b.ShortName,h.ChineseName AS CurrIDAName,"
                "a.Debit{S} AS DebitA,f.ObjeName AS ObjeIDBName,a.Credit{S} AS CreditA,a.Debit{O} AS DebitB,"
                "a.Credit{O} AS CreditB,e.TranNum,e.TranPlace,e.TranTag,e.TranBalance,a.Price,e.Payee,e.Comment,"
                "a.FollowUp,a.Attached,a.TranIcon"
                " FROM TranRecord a LEFT JOIN TypeTran b ON a.TranType=b.TypeID"
                " LEFT JOIN ObjeCurrency h ON a.CurrID{S}=h.ObjeID LEFT JOIN ObjeList f ON a.ObjeID{O}=f.ObjeID"
                " LEFT JOIN TranDetail e ON a.DetailID=e.DetailID"
                " WHERE a.AcctID{S}=:AcctID{S} AND a.TranDate>:FromDate AND a.TranDate<:ToDate"),
            QStringLiteral("TranDate,TranID")),
        DatedRegisterParams(FID, fromDate, toDate));
}

TVtQueryPtr TAcctRightDebtItem::LoadCashRegister(TGlobalObject &global, int acctId)
{
    // The cash side of a single record is its side B; that of a multi-account
    // transaction the extra rows naming the account on side B, added up and
    // counted. The cash account's name is read from the record after the
    // account's own: the extra rows take their TranIDs right after the
    // master's, and a single record stands for itself through TranID+1.
    return global.OpenSql(
        QStringLiteral(
            "SELECT X.*,Y.AcctName AS AcctName FROM (SELECT A.*,B.CashAmount,B.CashCount,C.Payee,C.Comment,D.ShortName"
            " FROM (SELECT * FROM TranRecord WHERE AcctIDA=:AID1) A, (SELECT BillID,SUM(DebitA+CreditA) AS CashAmount,"
            "COUNT(BillID) AS CashCount FROM TranRecord WHERE AcctIDB=:AID2 AND RecordAttr=2 GROUP BY BillID UNION ALL"
            " SELECT BillID,SUM(DebitB+CreditB) AS CashAmount,1 AS CashCount FROM TranRecord WHERE AcctIDA=:AID3 AND"
            " RecordAttr=0 GROUP BY BillID) B, TranDetail C,TypeTran D WHERE A.BillID=B.BillID AND"
            " A.DetailID=C.DetailID AND A.TranType=D.TypeID) X LEFT JOIN ( SELECT A.TranID AS TranID,A.BillID,"
            "B.AcctID,B.AcctName FROM TranRecord A,AcctBasic B WHERE A.AcctIDB=:AID4 AND A.RecordAttr=2 AND"
            " A.AcctIDA=B.AcctID UNION ALL SELECT (A.TranID+1) AS TranID,A.BillID,B.AcctID,B.AcctName FROM"
            " TranRecord A,AcctBasic B WHERE  A.AcctIDA=:AID5 AND A.RecordAttr=0 AND A.AcctIDB=B.AcctID) Y ON"
            " X.BillID=Y.BillID  AND Y.TranID=X.TranID+1 ORDER BY X.TranDate,X.TranID"),
        QVariantList{acctId, acctId, acctId, acctId, acctId});
}

TVtQueryPtr TAcctRightDebtItem::LoadFromDB(const TDateTime &, const TDateTime &)
{
    return LoadCashRegister(Global(), FID);
}

TVtQueryPtr TAcctValuableItem::LoadFromDB(const TDateTime &, const TDateTime &)
{
    return TAcctRightDebtItem::LoadCashRegister(Global(), FID);
}
