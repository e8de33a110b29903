// Balances of an account: summed from the ledger lines on every read, and the
// AcctBalance rows that hold the current quantities for other readers.
//
// The rows follow three rules by kind: a plain account (and any other that is
// not multi-holding) has one row in its own currency, cached in FBalance; a
// multi-currency account has one row per currency it has held; a holding
// account has one row per object, counting units, which goes only when taking
// a line back leaves exactly zero.
#include "VtAccountInternal.h"
#include "VtHeldCounts.h"
#include "VtTranObjectCurrency.h"

#include <sqlcipher/sqlite3.h>

using namespace vtacct;

namespace {

// A base-currency amount in the account's currency.
Money FromBase(TGlobalObject &global, int currId, Money amount)
{
    const TCurrency *currencies = global.CurrencyList();
    if (!currencies)
        return Money();
    return currencies->ConvertCurrency(global.Code().SC_BASECURR(), currId, amount);
}

// The value of a day, held in a money value, from a REAL column.
Money PriceValue(const QVariant &value)
{
    return Money::FromDouble(value.toDouble());
}

// Whether the book keeps the nets of its lines (a book that could not be
// brought up to date, such as one opened read-only, does not).
// Asked of the connection's schema in memory, not of sqlite_master, which a
// list of accounts would otherwise read once per account.
bool HasLineNets(TGlobalObject &global)
{
    TVtDataBase *db = global.UniDB();
    return db && db->Handle()
           && sqlite3_table_column_metadata(db->Handle(), "main", "TranBillNet", "Net", nullptr, nullptr, nullptr,
                                            nullptr, nullptr)
                  == SQLITE_OK;
}

} // namespace

bool vtacct::DatedFigures(const TDateTime &day)
{
    return day.DateOnly() < TDateTime::Today().DateOnly();
}

Money vtacct::CurrencyRateOn(TGlobalObject &global, int currId, const TDateTime &day)
{
    if (currId == global.Code().SC_BASECURR())
        return Money(1);
    const TCurrency *currencies = global.CurrencyList();
    const auto *item = currencies ? dynamic_cast<const TTranObjectItem *>(currencies->FindItemID(currId)) : nullptr;
    if (!item)
        return Money();
    if (!DatedFigures(day))
        return item->Price();
    return TPriceHistory::PriceOn(&global, TPriceHistoryKey{otCurrency, item->StandardCode()}, day, item->Price());
}

namespace {

// A base-currency amount in the account's currency at the rate of the day.
Money FromBaseOn(TGlobalObject &global, int currId, Money amount, const TDateTime &day)
{
    if (!DatedFigures(day))
        return FromBase(global, currId, amount);
    const Money rate = CurrencyRateOn(global, currId, day);
    if (rate.IsZero())
        return Money();
    return Money::FromRaw(VtDivRoundHalfEven(__int128(amount.Raw()) * Money::Scale, rate.Raw()));
}

void InsertMultiHoldRow(TGlobalObject &global, int acctId, int currId, int objeId, Money quantity)
{
    global.ExecSql(QStringLiteral("Insert into AcctBalance (AcctID,CurrID,ObjeID,Quantity,ISMultiHold)"
                                  " VALUES (:AcctID,:CurrID,:ObjeID,:Quantity,:ISMultiHold)"),
                   QVariantList{acctId, currId, objeId, ToVariant(quantity), true});
}

} // namespace

Money TAcctBasicItem::GetBalance() const
{
    return CalcBalance(MaxDate());
}

Money TAcctBasicItem::CalcBalance(const TDateTime &toDate) const
{
    TGlobalObject &global = Global();
    // Whole days: every line dated on toDate counts, at any time of day.
    const TDateTime bound = toDate.DateOnly().AddDays(1);
    if (IsPlainKind(FAcctType) && toDate.DateOnly() >= MaxDate().DateOnly() && HasLineNets(global)) {
        // The kept net of every dated line, less any line dated past the
        // bound (an index range that is empty in any real book).
        const Money net = Money::FromRaw(
            global.SqlOneValue(QStringLiteral("SELECT Net FROM TranBillNet WHERE AcctID=:AcctID"), QVariantList{FID})
                .toLongLong());
        return net - NullToCurr(global.SqlOneValue(
                         QStringLiteral("SELECT SUM(DEBIT-CREDIT) FROM TranBill WHERE AcctID=:AcctID AND TranDate>=:TranDate"),
                         QVariantList{FID, ToVariant(bound)}));
    }
    if (IsPlainKind(FAcctType))
        return NullToCurr(global.SqlOneValue(
            QStringLiteral("SELECT SUM(DEBIT-CREDIT) FROM TranBill WHERE TranDate<:TranDate AND AcctID=:AcctID"),
            QVariantList{ToVariant(bound), FID}));
    if ((IsMultiCurrKind(FAcctType) || IsHoldingKind(FAcctType)) && DatedFigures(toDate))
        return DatedValue(bound);
    if (IsMultiCurrKind(FAcctType)) {
        // Every line at the current rate of its currency gives base currency.
        const Money base = NullToCurr(global.SqlOneValue(
            QStringLiteral(" SELECT SUM((A.Debit-A.Credit)*B.Price) FROM TranBill A,ObjeCurrency B "
                           " WHERE TranDate<:TranDate AND AcctID=:AcctID AND A.CurrID=B.ObjeID"),
            QVariantList{ToVariant(bound), FID}));
        return FromBase(global, FCurrID, base);
    }
    if (IsHoldingKind(FAcctType)) {
        // The units held at the bound at today's price of the object and
        // today's rate of its currency.
        const Money base = NullToCurr(global.SqlOneValue(
            QStringLiteral("SELECT SUM(A.Quantity*B.Price*C.Price) FROM TranBill A,ObjeList B,ObjeCurrency C"
                           " WHERE A.AcctID=:ID AND A.ObjeID=B.ObjeID AND B.CurrName=c.ChineseName AND A.TranDate<:TD "),
            QVariantList{FID, ToVariant(bound)}));
        return FromBase(global, FCurrID, base);
    }
    return Money();
}

Money TAcctBasicItem::DatedValue(const TDateTime &bound) const
{
    // A past day is valued as it stood then: each currency at its rate of the
    // day before the bound, each object at its price of that day (the history
    // row in force then, as the reports take it), in the account's currency at its
    // rate of the same day.
    TGlobalObject &global = Global();
    const TDateTime day = bound.AddDays(-1);
    Money base;
    if (IsMultiCurrKind(FAcctType)) {
        auto q = global.OpenSql(QStringLiteral("SELECT CurrID,SUM(Debit-Credit) AS Amount FROM TranBill"
                                               " WHERE TranDate<:TranDate AND AcctID=:AcctID GROUP BY CurrID"),
                                QVariantList{ToVariant(bound), FID});
        for (q->First(); !q->Eof(); q->Next())
            base += NullToCurr(q->Value(QStringLiteral("Amount")))
                    * CurrencyRateOn(global, NullToInt(q->Value(QStringLiteral("CurrID"))), day);
        global.CloseSql(q);
    } else {
        auto q = global.OpenSql(
            QStringLiteral("SELECT C.ObjeID AS CurrID,B.ObjeType,B.StandardCode,B.Price,SUM(A.Quantity) AS Units"
                           " FROM TranBill A,ObjeList B,ObjeCurrency C WHERE A.AcctID=:ID AND A.ObjeID=B.ObjeID"
                           " AND B.CurrName=C.ChineseName AND A.TranDate<:TD GROUP BY A.ObjeID"),
            QVariantList{FID, ToVariant(bound)});
        for (q->First(); !q->Eof(); q->Next()) {
            const TPriceHistoryKey key{
                VtEnumFromOrdinal<TObjeType>(NullToInt(q->Value(QStringLiteral("ObjeType")))).value_or(otNone),
                NullToStr(q->Value(QStringLiteral("StandardCode")))};
            const Money price = TPriceHistory::PriceOn(&global, key, day, PriceValue(q->Value(QStringLiteral("Price"))));
            base += NullToCurr(q->Value(QStringLiteral("Units"))) * price
                    * CurrencyRateOn(global, NullToInt(q->Value(QStringLiteral("CurrID"))), day);
        }
        global.CloseSql(q);
    }
    return FromBaseOn(global, FCurrID, base, day);
}

Money TAcctBasicItem::BaseBalance() const
{
    const TCurrency *currencies = Global().CurrencyList();
    return currencies ? currencies->ConvertToBase(FCurrID, Balance()) : Money();
}

Money TAcctBasicItem::ConvertBalance(int toCurrId) const
{
    const TCurrency *currencies = Global().CurrencyList();
    return currencies ? currencies->ConvertCurrency(FCurrID, toCurrId, Balance()) : Money();
}

bool TAcctBasicItem::ChangeBalance(const TBalanceMsg &balanceMsg)
{
    TGlobalObject &global = Global();
    const bool reverse = balanceMsg.Action != asAdd;
    // The money side of the line as it changes the account.
    const Money moneyChange = reverse ? balanceMsg.Credit - balanceMsg.Debit : balanceMsg.Debit - balanceMsg.Credit;

    TAlertMsg alert;
    alert.TranDate = balanceMsg.TranDate;
    alert.AlertType = alBalance;
    alert.ObjecID = FID;

    const bool cached = !IsMultiCurrKind(FAcctType) && !IsHoldingKind(FAcctType);
    const Money newBalance = FBalance + moneyChange;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        if (IsMultiCurrKind(FAcctType)) {
            alert.CurrID = balanceMsg.CurrID;
            alert.Amount = VtHoldCurrencyBalance(global, FID, balanceMsg.CurrID, moneyChange);
        } else if (IsHoldingKind(FAcctType)) {
            const Money unitChange = reverse ? -balanceMsg.Quantity : balanceMsg.Quantity;
            auto q = global.OpenSql(
                QStringLiteral("SELECT Quantity FROM AcctBalance WHERE AcctID=:AcctID AND ObjeID=:AObjeID"),
                QVariantList{FID, balanceMsg.ObjeID});
            if (q->IsEmpty()) {
                InsertMultiHoldRow(global, FID, balanceMsg.CurrID, balanceMsg.ObjeID, unitChange);
            } else {
                const Money units = NullToCurr(q->Value(QStringLiteral("Quantity"))) + unitChange;
                global.ExecSql(
                    QStringLiteral("Update AcctBalance Set Quantity=:Balance Where AcctID=:AcctID AND ObjeID=:AObjeID"),
                    QVariantList{ToVariant(units), FID, balanceMsg.ObjeID});
                // Only taking a line back removes a holding that reaches
                // nothing; a posting that reaches zero keeps its row.
                if (reverse && units.IsZero())
                    global.ExecSql(QStringLiteral("DELETE FROM AcctBalance WHERE AcctID=:AcctID AND ObjeID=:ObjeID"),
                                   QVariantList{FID, balanceMsg.ObjeID});
            }
            global.CloseSql(q);
            alert.CurrID = balanceMsg.CurrID;
            alert.Amount = moneyChange;
        } else {
            VtHoldPlainBalance(global, FID, newBalance);
            alert.CurrID = FCurrID;
            alert.Amount = newBalance;
        }
        global.HandleAlert(alert);
        IncUseCount();
        // Inside the caller's transaction the cached figure must follow the
        // rows back when that transaction rolls back.
        if (cached)
            global.RestoreOnRollback(FBalance, this);
        global.CommitTrans(ticket);
    } catch (...) {
        global.RollBackTrans(ticket);
        throw;
    }
    if (cached)
        FBalance = newBalance;
    return true;
}

void TAcctBasicItem::ReCalcBalance()
{
    TGlobalObject &global = Global();
    const bool plain = IsPlainKind(FAcctType);
    if (!plain && !IsMultiCurrKind(FAcctType) && !IsHoldingKind(FAcctType))
        return; // their single row is kept by the postings alone
    Money balance;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        if (plain) {
            balance = CalcBalance(MaxDate());
            global.ExecSql(QStringLiteral("DELETE FROM AcctBalance WHERE AcctID=:AcctID"), QVariantList{FID});
            global.ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity)"
                                          " VALUES (:AcctID,:CurrID,:ObjeID,:Quantity)"),
                           QVariantList{FID, FCurrID, FCurrID, ToVariant(balance)});
        } else {
            const bool multiCurr = IsMultiCurrKind(FAcctType);
            auto q = global.OpenSql(
                multiCurr ? QStringLiteral("SELECT CurrID,SUM(Debit-Credit) FROM TranBill WHERE AcctID=:AcctID GROUP BY CurrID")
                          : QStringLiteral("SELECT ObjeID,SUM(Quantity) FROM TranBill WHERE AcctID=:AcctID GROUP BY ObjeID"),
                QVariantList{FID});
            global.ExecSql(QStringLiteral("DELETE FROM AcctBalance WHERE AcctID=:AcctID"), QVariantList{FID});
            for (q->First(); !q->Eof(); q->Next()) {
                const int key = NullToInt(q->Fields(0).Value());
                const Money quantity = NullToCurr(q->Fields(1).Value());
                global.ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity,IsMultiHold)"
                                              " VALUES (:AcctID,:CurrID,:ObjeID,:Quantity,1)"),
                               QVariantList{FID, multiCurr ? key : FCurrID, key, ToVariant(quantity)});
            }
            global.CloseSql(q);
        }
        if (plain)
            global.RestoreOnRollback(FBalance, this);
        global.CommitTrans(ticket);
    } catch (...) {
        global.RollBackTrans(ticket);
        throw;
    }
    if (plain)
        FBalance = balance;
}
