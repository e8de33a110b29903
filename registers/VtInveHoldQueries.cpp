/*
 * Answers balance, profit and quantity questions about one account. The free functions each send a
 * single aggregate statement and pass its result through NullToCurr, because SUM over no rows is
 * NULL. TCashBalances instead reads the account's lines once in its constructor and turns them
 * into running sums per day; At then answers from memory, so it reflects the lines as they were
 * when the object was built.
 */
#include "VtInveHoldQueries.h"

#include "InveBookFrm.h"
#include "VtGlobal.h"
#include "VtUtils.h"

#include <algorithm>

namespace vtinvehold {

Money CalcCashBalanceAt(TGlobalObject &global, int acctId, int tranId, const TDateTime &tranDate)
{
    const TDateTime day = tranDate.DateOnly();
    // With TranID 7 on 5 March this sums the lines before 5 March plus those of 5 March numbered
    // up to 7. A line numbered 6 but dated 6 March stays out.
    return NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT SUM(Debit-Credit) FROM TranBill WHERE AcctID=:AcctID"
                       " AND (TranDate<:TranDate1 OR (TranID<=:TranID AND TranDate<:TranDate2))"),
        QVariantList{acctId, ToVariant(day), tranId, ToVariant(day.AddDays(1))}));
}

TCashBalances::TCashBalances(TGlobalObject &global, int acctId)
{
    // Lines are grouped by the day of their stored text, as the statement
    // above compares them with the day's first moment and the next day's.
    auto q = global.OpenSql(QStringLiteral("SELECT TranDate,TranID,Debit,Credit FROM TranBill WHERE AcctID=:AcctID"
                                           " AND TranDate IS NOT NULL"),
                            QVariantList{acctId});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString day = q->Fields(0).AsString().left(10);
        FDays[day].Lines.emplace_back(q->Fields(1).AsInteger(), q->Fields(2).AsCurrency() - q->Fields(3).AsCurrency());
    }
    global.CloseSql(q);
    // The map walks its keys in text order, which for YYYY-MM-DD is date order, so FTotal holds
    // exactly the earlier days when Before is taken from it.
    for (auto &[day, d] : FDays) {
        d.Before = FTotal;
        std::stable_sort(d.Lines.begin(), d.Lines.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        Money run;
        for (auto &line : d.Lines) {
            run += line.second;
            line.second = run;
        }
        FTotal += run;
    }
}

Money TCashBalances::At(int tranId, const TDateTime &tranDate) const
{
    const QString day = tranDate.DateOnly().ToDateText();
    const auto it = FDays.lower_bound(day);
    if (it == FDays.end())
        return FTotal;
    // No lines on that day: the Before of the next day that has some already sums everything up to
    // here.
    if (it->first != day)
        return it->second.Before;
    const auto &lines = it->second.Lines;
    const auto last = std::upper_bound(lines.begin(), lines.end(), tranId,
                                       [](int id, const auto &line) { return id < line.first; });
    return last == lines.begin() ? it->second.Before : it->second.Before + std::prev(last)->second;
}

Money CalcTransactProfit(TGlobalObject &global, int acctId, int objeId)
{
    return NullToCurr(global.SqlOneValue(QStringLiteral("SELECT SUM(Income-Expense) FROM (") + VtObjectGainLinesSql()
                                             + QStringLiteral(") WHERE AcctID=:AcctID AND ObjeID=:ObjeID"),
                                         QVariantList{acctId, objeId}));
}

Money HeldQuantityOn(TGlobalObject &global, int acctId, int objeId, const TDateTime &day)
{
    return NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:AcctID AND ObjeID=:ObjeID AND TranDate<:TranDate"),
        QVariantList{acctId, objeId, ToVariant(day.DateOnly().AddDays(1))}));
}

} // namespace vtinvehold
