// Closing an account (write-off) and reopening it.
//
// Closing is not a flag flip: each non-zero balance is zeroed by a balance
// adjustment of the account's kind, added through the adjustment's own class
// so that its lines, balance rows and alerts follow as for any other entry.
// Reopening deletes those adjustments again.
#include "VtAccountInternal.h"
#include "VtTransact.h"

using namespace vtacct;

namespace {

// The adjustment type of a holding kind.
TTranType HoldingAdjustType(int acctType)
{
    switch (acctType) {
    case 20:
        return ttSecuAdjust;
    case 21:
        return ttFundAdjust;
    case 22:
        return ttBondAdjust;
    case 23:
        return ttOtherInveAdjust;
    case 25:
        return ttBankAdjust;
    default:
        return ttGoldAdjust;
    }
}

// The adjustment type of a plain kind.
TTranType PlainAdjustType(int acctType)
{
    if (acctType == 24)
        return ttInsureAdjust;
    if (acctType == 44)
        return ttValuableAdjust;
    return ttAdjust;
}

void SetWriteOffColumn(TGlobalObject &global, int acctId, bool value)
{
    global.ExecSql(QStringLiteral("UPDATE AcctBasic SET WriteOff=:WriteOff,UpdateTime=:UpdateTime WHERE AcctID=:id"),
                   QVariantList{value, ToVariant(TDateTime::Now()), acctId});
}

} // namespace

const QString &TAcctBasicItem::WriteOffTag()
{
    static const QString tag = QStringLiteral("WRITEOFF");
    return tag;
}

bool TAcctBasicItem::HasClosingAdjustments() const
{
    return NullToInt(Global().SqlOneValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM TranRecord"
                                                         " WHERE AcctIDA=:ida AND LParam=:Tag)"),
                                          QVariantList{FID, WriteOffTag()}))
           != 0;
}

bool TAcctBasicItem::SetWriteOff(bool value)
{
    if (value)
        DoWriteOff();
    else
        UndoWriteOff();
    return true;
}

void TAcctBasicItem::DoWriteOff()
{
    TGlobalObject &global = Global();
    // The later of the last entry's day and now.
    TDateTime date = TDateTime::Now();
    if (const auto last = TDateTime::FromSqlText(GetLastEnterDate()); last && *last > date)
        date = *last;

    std::vector<std::unique_ptr<TTransact>> adjustments;
    auto adjustment = [&](TTranType type, int currId) -> TTransact & {
        adjustments.push_back(CreateTransact(type, &global));
        TTransact &t = *adjustments.back();
        t.SetTranDate(date);
        t.SetAcctIDA(FID);
        t.SetCurrIDA(currId);
        t.SetLParam(WriteOffTag());
        t.SetComment(QStringLiteral("账户注销"));
        return t;
    };
    // Takes a money balance to zero: a positive one goes out, a negative one in.
    auto zeroMoney = [](TTransact &t, Money balance) {
        if (balance > Money()) {
            t.SetCreditA(balance);
            t.SetCParam(1);
        } else {
            t.SetDebitA(-balance);
            t.SetCParam(0);
        }
    };

    if (IsPlainKind(FAcctType)) {
        const Money balance = CalcBalance(MaxDate());
        if (!balance.IsZero())
            zeroMoney(adjustment(PlainAdjustType(FAcctType), FCurrID), balance);
    } else if (IsMultiCurrKind(FAcctType)) {
        QList<std::pair<int, Money>> sums;
        auto q = global.OpenSql(QStringLiteral("SELECT CurrID,SUM(Debit-Credit) FROM TranBill WHERE AcctID=:AcctID GROUP BY CurrID"),
                                QVariantList{FID});
        for (q->First(); !q->Eof(); q->Next())
            sums.append({NullToInt(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value())});
        global.CloseSql(q);
        for (const auto &[currId, sum] : sums)
            if (!sum.IsZero())
                zeroMoney(adjustment(ttAdjust, currId), sum);
    } else if (IsHoldingKind(FAcctType)) {
        QList<std::pair<int, Money>> holdings;
        auto q = global.OpenSql(QStringLiteral("SELECT ObjeID,Quantity FROM AcctBalance WHERE AcctID=:AcctID"),
                                QVariantList{FID});
        for (q->First(); !q->Eof(); q->Next())
            holdings.append({NullToInt(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value())});
        global.CloseSql(q);
        for (const auto &[objeId, quantity] : holdings) {
            if (quantity.IsZero())
                continue;
            TTransact &t = adjustment(HoldingAdjustType(FAcctType), FCurrID);
            t.SetObjeIDA(objeId);
            t.SetQuantity(quantity);
            t.SetCParam(quantity > Money() ? 1 : 0);
        }
    }
    // Trusts, futures, inventory, cars and houses carry no balance to zero.

    // Every adjustment is checked before the first is written, so a refusal
    // leaves the book and the balances in memory as they were.
    for (const auto &t : adjustments)
        if (!t->FitRules())
            throw EVtError(t->RulesErrorMsg());

    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        for (const auto &t : adjustments)
            if (!t->Add())
                throw EVtError(t->RulesErrorMsg());
        try {
            SetWriteOffColumn(global, FID, true);
        } catch (const std::exception &e) {
            RaiseError(e, Unit(), QStringLiteral("TAcctBasicItem.WriteOff"));
        }
        global.CommitTrans(ticket);
    } catch (...) {
        global.RollBackTrans(ticket);
        throw;
    }
    FWriteOff = true;
}

void TAcctBasicItem::UndoWriteOff()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        QList<std::pair<int, int>> records;
        auto q = global.OpenSql(
            QStringLiteral("SELECT TranID,TranType FROM TranRecord WHERE AcctIDA=:ida AND LParam=:AParam ORDER BY ID DESC"),
            QVariantList{FID, WriteOffTag()});
        for (q->First(); !q->Eof(); q->Next())
            records.append({NullToInt(q->Fields(0).Value()), NullToInt(q->Fields(1).Value())});
        global.CloseSql(q);
        for (const auto &[tranId, tranType] : records) {
            std::unique_ptr<TTransact> t = CreateTransact(TTranType(tranType), &global);
            t->LoadByID(tranId);
            if (t->TranID() != 0)
                t->Delete();
        }
        SetWriteOffColumn(global, FID, false);
        global.CommitTrans(ticket);
    } catch (...) {
        global.RollBackTrans(ticket);
        throw;
    }
    FWriteOff = false;
}
