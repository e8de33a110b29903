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

TDateTime TAcctCardItem::GetCurrentBillDay() const
{
    EnsureExtend();
    const QDate today = TDateTime::Today().Date();
    return BillDate(today.year(), today.month());
}

TDateTime TAcctCardItem::GetPriorBillDay() const
{
    EnsureExtend();
    // Last month's bill by the same rule: a month-end bill is on the last day
    // of last month, also when that month is longer than this one.
    const QDate prior = MonthAfter(TDateTime::Today().Date(), -1);
    return BillDate(prior.year(), prior.month());
}

TDateTime TAcctCardItem::GetCurrentPayDay() const
{
    return GetLastPayDay(GetCurrentBillDay().AddDays(-1));
}

Money TAcctCardItem::GetShouldPay() const
{
    EnsureExtend();
    const TDateTime current = GetCurrentBillDay();
    TDateTime from;
    TDateTime to;
    if (FMonthEndBillDay) {
        // The whole month up to its last moment.
        from = TDateTime::FromQDate(MonthAfter(current.Date(), 0));
        to = current.AddDays(1);
    } else if (FLastInBill) {
        // After the prior bill day, through the whole current bill day.
        from = GetPriorBillDay().AddDays(1);
        to = current.AddDays(1);
    } else {
        from = GetPriorBillDay();
        to = current;
    }
    TGlobalObject &global = Global();
    // The card's own lines but instalment purchases, and in their place the
    // instalments dated in the cycle (their debit is what the card owes).
    auto q = global.OpenSql(
        QStringLiteral("SELECT CurrID,SUM(Credit-Debit) AS Due FROM ("
                       "SELECT CurrID,Debit,Credit FROM TranBill WHERE AcctID=:AcctID AND TranType<>:Period"
                       " AND TranDate>=:ATranDate AND TranDate<:BTranDate"
                       " UNION ALL SELECT CurrID,Credit,Debit FROM TranCost WHERE RelateAcct=:AcctID"
                       " AND TranType=:Period AND TranDate>=:ATranDate AND TranDate<:BTranDate)"
                       " GROUP BY CurrID"),
        QVariantList{FID, int(ttCardPeriod), ToVariant(from), ToVariant(to), FID, int(ttCardPeriod), ToVariant(from),
                     ToVariant(to)});
    const TCurrency *currencies = global.CurrencyList();
    Money due;
    for (q->First(); !q->Eof(); q->Next()) {
        const int currId = NullToInt(q->Value(QStringLiteral("CurrID")));
        const Money sum = NullToCurr(q->Value(QStringLiteral("Due")));
        due += currId == FCurrID || !currencies ? sum : currencies->ConvertCurrency(currId, FCurrID, sum);
    }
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
    return Global().OpenSql(
        TwoSidedRegister(BaseRegisterHalf(QStringLiteral("a.CurrID{S} AS CurrIDA,h.ChineseName,"),
                                          QStringLiteral("(a.Debit{S}-a.Credit{S})*h.Price AS RMBAmount,"),
                                          QStringLiteral(" LEFT JOIN ObjeCurrency h ON a.CurrID{S}=h.ObjeID")),
                         QStringLiteral("TranDate,ID")),
        DatedRegisterParams(FID, fromDate, toDate));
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
