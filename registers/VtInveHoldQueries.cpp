#include "VtInveHoldQueries.h"

#include "VtGlobal.h"
#include "VtUtils.h"

namespace vtinvehold {

Money CalcCashBalanceAt(TGlobalObject &global, int acctId, int tranId, const TDateTime &tranDate)
{
    const TDateTime day = tranDate.DateOnly();
    return NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT SUM(Debit-Credit) FROM TranBill WHERE AcctID=:AcctID"
                       " AND (TranDate<:TranDate1 OR (TranID<=:TranID AND TranDate<:TranDate2))"),
        QVariantList{acctId, ToVariant(day), tranId, ToVariant(day.AddDays(1))}));
}

Money CalcTransactProfit(TGlobalObject &global, int acctId, int objeId)
{
    return NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT SUM((A.Credit-A.Debit)*B.Price) FROM TranBill A,ObjeCurrency B,TranRecord R"
                       " WHERE A.ObjeID=:ObjeID AND A.AcctID>=200000000 AND A.AcctID<=290000000"
                       " AND A.AcctType=1 AND A.CurrID=B.ObjeID AND R.TranID=A.TranID"
                       " AND (R.AcctIDA=:AcctIDA OR R.AcctIDB=:AcctIDB)"
                       " AND EXISTS (SELECT C.AcctID FROM AcctBasic C WHERE C.AcctID=:AcctID"
                       " AND C.AcctType IN (20,21,22,23,25,26,27,28))"),
        QVariantList{objeId, acctId, acctId, acctId}));
}

Money HeldQuantityOn(TGlobalObject &global, int acctId, int objeId, const TDateTime &day)
{
    return NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:AcctID AND ObjeID=:ObjeID AND TranDate<:TranDate"),
        QVariantList{acctId, objeId, ToVariant(day.DateOnly().AddDays(1))}));
}

} // namespace vtinvehold
