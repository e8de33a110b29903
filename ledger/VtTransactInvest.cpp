// Lots and the cost of sells: the posting of buys, sells and adjusts of an
// investment account, and the matching of consumers against the open lots.
//
// Matching is done in memory over the rows of one account and object: the
// consumers in scope give their takes back, the open lots are read once, and
// each consumer in (TranDate, TranID) order takes what its own method picks.
// Quantities and costs are money values (four decimals), so a lot is open
// exactly while anything of it is left.
#include "VtTransactInvest.h"
#include "VtLotMatch.h"
#include "VtTransactInternal.h"
#include "VtHeldCounts.h"
#include "VtTranObjectSecurity.h"

#include <algorithm>

using namespace vttran;

namespace vtinve {

bool IsLotSell(TTranType type)
{
    return IsGainSell(type) || type == ttSecuRightSell;
}

bool IsGainSell(TTranType type)
{
    switch (type) {
    case ttSecuSell:
    case ttSecuMature:
    case ttRightNoUse:
    case ttFundSell:
    case ttBondSell:
    case ttBondMature:
    case ttBondWithDraw:
    case ttOtherInveSell:
    case ttGoldSell:
        return true;
    default:
        return false;
    }
}

bool IsLotAdjust(TTranType type)
{
    switch (type) {
    case ttSecuAdjust:
    case ttFundAdjust:
    case ttFundReInvest:
    case ttBondAdjust:
    case ttOtherInveAdjust:
    case ttOtherInveReInvest:
    case ttGoldAdjust:
        return true;
    default:
        return false;
    }
}

bool IsAmountType(TTranType type, bool decreasing)
{
    switch (type) {
    case ttSecuAdjust:
    case ttFundAdjust:
    case ttFundReInvest:
    case ttBondAdjust:
    case ttOtherInveAdjust:
    case ttBankAdjust:
    case ttGoldAdjust:
        return true;
    case ttOtherInveReInvest:
        return decreasing;
    default:
        return false;
    }
}

bool IsInveAcctType(int acctType)
{
    return (acctType >= 20 && acctType <= 23) || acctType == 25 || acctType == 26;
}

} // namespace vtinve

using namespace vtinve;

Money vtinve::MulDiv(Money a, Money b, Money c)
{
    if (c.IsZero())
        return Money();
    __int128 num = __int128(a.Raw()) * b.Raw();
    __int128 den = c.Raw();
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1) != 0))
        q += 1;
    return Money::FromRaw(int64_t(q));
}

Money vtinve::TakeCost(Money amount, Money quantity, Money sold, Money take)
{
    return MulDiv(amount, sold + take, quantity) - MulDiv(amount, sold, quantity);
}

namespace {

struct Sides
{
    int InveAcct = 0;
    int InveCurr = 0;
    Money InveDebit;
    Money InveCredit;
    int InveObje = 0;
    int CapitalAcct = 0;
    int CapitalCurr = 0;
    Money CapitalDebit;
    Money CapitalCredit;
};

void SendHolding(TGlobalObject &global, int acctId, const TDateTime &date, TTranType type, int currId, Money debit,
                 Money credit, int objeId, Money quantity, Money amount, TActionState action)
{
    TBalanceMsg msg;
    msg.TranDate = date;
    msg.TranType = type;
    msg.CurrID = currId;
    msg.Debit = debit;
    msg.Credit = credit;
    msg.ObjeID = objeId;
    msg.Quantity = quantity;
    msg.Amount = amount;
    msg.Action = action;
    global.ChangeBalance(acctId, msg);
}

// The gain of a sell matched again as a later transaction, posted as a
// posting of its own would post it: a gain booked as an amount-only line on
// the holding keeps that form; otherwise one category line by the sign
// (110 or 142 when the stored category does not fit the sign), none for 0.
void RepostGain(TGlobalObject &global, const vtlots::TScopeLine &sell, int inveAcct, int objeId, Money gain,
                const std::function<TAcctBasicItem *(int)> &findAccount)
{
    TVtCode &code = global.Code();
    auto q = global.OpenSql(QStringLiteral("SELECT R.AcctIDB,R.CurrIDA,R.CurrIDB,R.DetailID,R.BillID,D.CategoryID"
                                           " FROM TranRecord R LEFT JOIN TranDetail D ON D.TranID=R.TranID"
                                           " AND D.DetailID=R.DetailID WHERE R.TranID=:TranID"),
                            QVariantList{sell.TranID});
    if (q->IsEmpty()) {
        global.CloseSql(q);
        return;
    }
    const int acctB = NullToInt(q->Fields(0).Value());
    int currA = NullToInt(q->Fields(1).Value());
    int currB = NullToInt(q->Fields(2).Value());
    const int detailId = NullToInt(q->Fields(3).Value());
    const int billId = NullToInt(q->Fields(4).Value());
    int categoryId = NullToInt(q->Fields(5).Value());
    global.CloseSql(q);

    global.ExecSql(QStringLiteral("UPDATE TranRecord Set IParam=:IParam WHERE TranID=:TranID"),
                   QVariantList{ToVariant(gain), sell.TranID});

    // The unary plus keeps the lookup on the transaction's own lines (the
    // holding and category indexes would walk the whole history).
    const QVariant costLine = global.SqlOneValue(
        QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:TranID AND +AcctID=:AcctID AND +ObjeID=:ObjeID"
                       " AND Quantity=0 AND AcctType=0"),
        QVariantList{sell.TranID, inveAcct, objeId});
    if (!costLine.isNull()) {
        if (gain.IsZero())
            global.ExecSql(QStringLiteral("DELETE FROM TranBill WHERE ID=:ID"), QVariantList{costLine});
        else
            global.ExecSql(QStringLiteral("UPDATE TranBill SET Amount=:Amount WHERE ID=:ID"),
                           QVariantList{ToVariant(-gain), costLine});
        return;
    }

    // The gain line is written again where it is: it keeps its ID, and the
    // spread that names it follows its category, side and amount.
    QList<int> gainLines;
    {
        auto lines = global.OpenSql(QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:TranID AND AcctType=1 AND GainLoss=1"
                                                   " ORDER BY ID"),
                                    QVariantList{sell.TranID});
        for (lines->First(); !lines->Eof(); lines->Next())
            gainLines << NullToInt(lines->Fields(0).Value());
        global.CloseSql(lines);
    }
    const int keptLine = gain.IsZero() || gainLines.isEmpty() ? 0 : gainLines.takeFirst();
    for (int lineId : std::as_const(gainLines)) {
        // A spread goes with its line.
        global.ExecSql(QStringLiteral("DELETE FROM TranCost WHERE BillID=:ID AND TranType<>:Card"),
                       QVariantList{lineId, int(ttCardPeriod)});
        global.ExecSql(QStringLiteral("DELETE FROM TranBill WHERE ID=:ID"), QVariantList{lineId});
    }
    if (gain.IsZero())
        return;
    TInexCategory *categories = global.InexCategoryList();
    const bool isCategory = categoryId >= code.SC_InExLow() && categories && categories->ExistCate(categoryId);
    int categoryType = isCategory ? categories->GetCategoryType(categoryId) : (gain > Money() ? 0 : 1);
    if (!isCategory || (gain > Money() && categoryType != 0) || (gain < Money() && categoryType == 0)) {
        categoryId = code.InexSysID(gain > Money() ? 110 : 142, categoryType);
        categoryType = gain > Money() ? 0 : 1;
    }
    int relate = inveAcct;
    int currId = currA;
    if (TAcctBasicItem *b = findAccount(acctB); b && b->IsCapitalAccount()) {
        relate = acctB;
        currId = b->MultiCurr() ? currB : b->CurrID();
    } else if (TAcctBasicItem *a = findAccount(inveAcct); a && !a->MultiCurr()) {
        currId = a->CurrID();
    }
    if (currId < code.SC_CurrencyLow())
        currId = code.SC_BASECURR();
    const Money size = gain < Money() ? -gain : gain;
    const Money debit = categoryType == 0 ? Money() : size;
    const Money credit = categoryType == 0 ? size : Money();
    if (keptLine != 0) {
        const int wasCategory = NullToInt(
            global.SqlOneValue(QStringLiteral("SELECT AcctID FROM TranBill WHERE ID=:ID"), QVariantList{keptLine}));
        global.ExecSql(QStringLiteral("UPDATE TranBill SET TranDate=:TranDate,AcctID=:AcctID,RelateAcct=:RelateAcct,"
                                      "CurrID=:CurrID,Debit=:Debit,Credit=:Credit,ObjeID=:ObjeID WHERE ID=:ID"),
                       QVariantList{ToVariant(sell.Date), categoryId, relate, currId, ToVariant(debit), ToVariant(credit),
                                    objeId, keptLine});
        if (wasCategory != categoryId)
            VtHoldCategoryUse(global, categoryId);
        FitSpreadToLine(global, keptLine);
    } else {
        TTranBill bill(&global);
        bill.SetTranID(sell.TranID);
        bill.SetTranDate(sell.Date);
        bill.SetTranType(sell.Type);
        bill.SetAcctID(categoryId);
        bill.SetRelateAcct(relate);
        bill.SetCurrID(currId);
        bill.SetDebit(debit);
        bill.SetCredit(credit);
        bill.SetObjeID(objeId);
        bill.SetCashFlow(false);
        bill.SetGainLoss(true);
        bill.SetDetailID(detailId);
        bill.SetBillID(billId);
        bill.SetAcctType(1);
        bill.Add();
    }
    global.ExecSql(QStringLiteral("UPDATE TranDetail Set CategoryID=:CategoryID WHERE TranID=:TranID AND DetailID=:DetailID"),
                   QVariantList{categoryId, sell.TranID, detailId});
}

} // namespace

// --- TInveSellBuyTransact ------------------------------------------------------------------

TInveSellBuyTransact::TInveSellBuyTransact(TGlobalObject *global) : TTransact(global) {}

void TInveSellBuyTransact::SignQuantity()
{
    const Money size = Quantity() < Money() ? -Quantity() : Quantity();
    SetQuantity(FSellBuyFlag == ssbBuy ? size : -size);
}

void TInveSellBuyTransact::AddRecord()
{
    SignQuantity();
    TTransact::AddRecord();
    // The record this one takes the place of gives its lots back first:
    // they are this one's to take.
    if (FReplaces > 0)
        GiveBackSold(FReplaces);
    if (IsLotSell(TranType()) && CParam() == 5 && !FSoldLots.isEmpty())
        WriteSoldLots(Global(), TranID(), ObjeIDA(), FSoldLots);
}

void TInveSellBuyTransact::UpdateRecord()
{
    SignQuantity();
    TTransact::UpdateRecord();
}

void TInveSellBuyTransact::WriteSoldLots(TGlobalObject &global, int tranId, int objeId, const QList<TSoldLot> &lots)
{
    for (const TSoldLot &lot : lots) {
        const QVariant lotTran =
            global.SqlOneValue(QStringLiteral("SELECT TranID FROM TranBill WHERE ID=:ID"), QVariantList{lot.RowID});
        if (lotTran.isNull() || lot.Quantity <= Money())
            continue; // a line that is gone holds nothing to take
        global.ExecSql(QStringLiteral("Update TranBill Set SoldQuantity=ROUND(SoldQuantity+:Sold,4) WHERE ID=:ID"),
                       QVariantList{ToVariant(lot.Quantity), lot.RowID});
        global.ExecSql(QStringLiteral("INSERT INTO ObjeCost (TranID,ObjeID,SoldRowID,SoldTranID,SoldQuantity,CostType)"
                                      " Values (:TranID,:ObjeID,:SoldRowID,:SoldTranID,:SoldQuantity,:CostType)"),
                       QVariantList{tranId, objeId, lot.RowID, NullToInt(lotTran), ToVariant(lot.Quantity), 5});
    }
}

bool TInveSellBuyTransact::SameSoldLots(const QList<TSoldLot> &a, const QList<TSoldLot> &b)
{
    QHash<int, Money> left;
    QHash<int, Money> right;
    for (const TSoldLot &p : a)
        left[p.RowID] += p.Quantity;
    for (const TSoldLot &p : b)
        right[p.RowID] += p.Quantity;
    return left == right;
}

QList<TRecostedSell> TInveSellBuyTransact::TakeRecostedPicks()
{
    return std::exchange(FRecosted, {});
}

namespace {

// The lots a stored record took, in the order it took them; with picksOnly,
// only those it took by hand.
QList<TSoldLot> StoredTakes(TGlobalObject &global, int tranId, bool picksOnly)
{
    QList<TSoldLot> lots;
    auto q = global.OpenSql(QStringLiteral("SELECT SoldRowID,SoldQuantity FROM ObjeCost WHERE TranID=:TranID")
                                + (picksOnly ? QStringLiteral(" AND CostType=5") : QString()) + QStringLiteral(" ORDER BY ID"),
                            QVariantList{tranId});
    for (q->First(); !q->Eof(); q->Next())
        lots.append({NullToInt(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value())});
    global.CloseSql(q);
    return lots;
}

// The lots a stored record took by hand, one pick each.
QList<TSoldLot> StoredPicks(TGlobalObject &global, int tranId)
{
    return StoredTakes(global, tranId, true);
}

} // namespace

QList<TSoldLot> TInveSellBuyTransact::StoredSoldLots(TGlobalObject &global, int tranId)
{
    return StoredTakes(global, tranId, false);
}

QString TInveSellBuyTransact::SoldLotsFault(int heldBy) const
{
    return PicksFault(FSoldLots, heldBy);
}

void TInveSellBuyTransact::LoadSoldLots()
{
    FSoldLots.clear();
    if (TranID() <= 0 || !IsLotSell(TranType()) || CParam() != 5)
        return;
    FSoldLots = StoredPicks(Global(), TranID());
}

QString TInveSellBuyTransact::HeldPicksFault() const
{
    if (TranID() <= 0 || !IsLotSell(TranType()) || CParam() != 5)
        return QString();
    return PicksFault(StoredPicks(Global(), TranID()), TranID());
}

QString TInveSellBuyTransact::PicksFault(const QList<TSoldLot> &picks, int heldBy) const
{
    if (!IsLotSell(TranType()) || CParam() != 5)
        return QString();
    TGlobalObject &global = Global();
    const TDateTime day = TranDate().DateOnly();
    QHash<int, Money> byLot;
    QList<int> lots; // in the order picked
    Money total;
    for (const TSoldLot &pick : picks) {
        if (pick.Quantity <= Money())
            continue; // takes nothing
        auto q = global.OpenSql(QStringLiteral("SELECT AcctID,ObjeID,TranDate FROM TranBill WHERE ID=:ID AND Quantity>0"),
                                QVariantList{pick.RowID});
        if (q->IsEmpty()) {
            global.CloseSql(q);
            return QStringLiteral("所选的批次已不存在，请重新选择批次");
        }
        const int acctId = NullToInt(q->Fields(0).Value());
        const int objeId = NullToInt(q->Fields(1).Value());
        const TDateTime lotDate = NullToDateTime(q->Fields(2).Value()).DateOnly();
        global.CloseSql(q);
        if (acctId != AcctIDA() || objeId != ObjeIDA())
            return QStringLiteral("所选的批次不在该账户的这只持仓中，请重新选择批次");
        if (lotDate > day)
            return QStringLiteral("所选的批次%1才买入，卖出日期不能早于这一天").arg(lotDate.ToDateText());
        if (!byLot.contains(pick.RowID))
            lots << pick.RowID;
        byLot[pick.RowID] += pick.Quantity;
        total += pick.Quantity;
    }
    if (lots.isEmpty())
        return QString(); // nothing picked: matched like FIFO
    // What is open of each lot where the sell stands among the holding's
    // consumers: those before it take first.
    const THoldingAtTurn held = HoldingAtTurn(global, AcctIDA(), ObjeIDA(), TranDate(), heldBy,
                                              FReplaces > 0 || heldBy != TranID());
    for (int rowId : std::as_const(lots)) {
        const THeldLot *lot = held.Find(rowId);
        const Money open = lot && lot->Open() > Money() ? lot->Open() : Money();
        if (byLot.value(rowId) > open) {
            const TDateTime lotDate = lot ? lot->TranDate
                                          : NullToDateTime(global.SqlOneValue(
                                                QStringLiteral("SELECT TranDate FROM TranBill WHERE ID=:ID"), QVariantList{rowId}));
            return QStringLiteral("所选批次%1买入的剩余数量只有%2，不够这笔卖出")
                .arg(lotDate.DateOnly().ToDateText(), VtFormatMoney(open, 4));
        }
    }
    const Money sold = Quantity().Abs();
    if (total != sold)
        return QStringLiteral("卖出数量之和应为") + sold.ToString();
    return QString();
}

THoldingAtTurn TInveSellBuyTransact::HoldingAtTurn(TGlobalObject &global, int acctId, int objeId, const TDateTime &date,
                                                   int heldBy, bool newRecord)
{
    using vtlots::TTurn;
    const TTurn turn = newRecord || heldBy <= 0 ? TTurn::EndOfDay(date) : TTurn{date, heldBy};
    // The save matches again from the earlier of where the record stood and
    // where it goes: the consumers in between are matched as it will match
    // them (a hand-picked one by its picks where they fit), without the
    // record.
    TTurn change = turn;
    if (heldBy > 0) {
        const QVariant stored = global.SqlOneValue(
            QStringLiteral("SELECT TranDate FROM TranBill WHERE TranID=:T AND AcctID=:A AND ObjeID=:O LIMIT 1"),
            QVariantList{heldBy, acctId, objeId});
        if (!stored.isNull())
            change = std::min(change, TTurn{NullToDateTime(stored), heldBy});
    }
    vtlots::TLotMatcher m(global, acctId, objeId, change, heldBy);
    std::vector<vtlots::TScopeLine> &lines = m.Lines();
    size_t i = 0;
    while (i < lines.size() && lines[i].Turn() < turn) {
        size_t end = i + 1;
        while (end < lines.size() && lines[end].TranID == lines[i].TranID)
            ++end;
        for (size_t k = i; k < end; ++k) {
            vtlots::TScopeLine &x = lines[k];
            if (!vtlots::IsConsumer(x.Type, x.Quantity))
                continue;
            QList<vtlots::TTake> takes;
            const Money cost = m.MatchConsumer(k, takes);
            if (IsLotSell(x.Type))
                x.Amount = -cost;
        }
        m.Pass(i, end);
        i = end;
    }
    return m.At(turn);
}

bool TInveSellBuyTransact::TakesFromHolding() const
{
    return IsLotSell(TranType()) || (IsLotAdjust(TranType()) && CParam() != 0);
}

Money TInveSellBuyTransact::HeldQuantityAt(TGlobalObject &global, int acctId, int objeId, const TDateTime &date,
                                           int exceptTranId)
{
    return NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:AcctID AND ObjeID=:ObjeID"
                       " AND TranDate<:NextDay AND TranID<>:TranID"),
        QVariantList{acctId, objeId, ToVariant(date.DateOnly().AddDays(1)), exceptTranId}));
}

QString TInveSellBuyTransact::OverHeldFault(int heldBy) const
{
    if (!TakesFromHolding() || ObjeIDA() <= 0)
        return QString();
    const Money taken = Quantity().Abs();
    const Money held = HeldQuantityAt(Global(), AcctIDA(), ObjeIDA(), TranDate(), heldBy);
    if (taken <= held)
        return QString();
    return (IsLotSell(TranType()) ? QStringLiteral("卖出") : QStringLiteral("调整")) + QStringLiteral("数量（")
           + taken.ToString() + QStringLiteral("）超过当日持有数量（") + held.ToString() + QStringLiteral("）");
}

void TInveSellBuyTransact::WorkOutGain(int heldBy)
{
    TGlobalObject &global = Global();
    TVtCode &code = global.Code();
    // A sell that books no gain of its own has it worked out by the save.
    if (!IsGainSell(TranType()) || (CategoryID() < code.SC_InExLow() && IParam().IsZero()))
        return;
    const THoldingAtTurn held = HoldingAtTurn(global, AcctIDA(), ObjeIDA(), TranDate(), heldBy, true);
    const Money need = Quantity().Abs();
    Money cost;
    if (CParam() == 4)
        cost = held.AverageCost(need);
    else if (CParam() == 5 && !FSoldLots.isEmpty())
        cost = held.CostOf(FSoldLots);
    else
        held.Take(CParam(), need, &cost);
    // The money the sell books less what it costs.
    const Money gain = CreditA() - cost;
    SetIParam(gain);
    if (CategoryID() < code.SC_InExLow())
        return; // the gain goes into the holding's cost
    TInexCategory *categories = global.InexCategoryList();
    const bool expense = categories && categories->GetCategoryType(CategoryID()) == 1;
    int categoryType = 0;
    if (gain >= Money() && expense)
        SetCategoryID(code.InexSysID(110, categoryType));
    else if (gain < Money() && !expense)
        SetCategoryID(code.InexSysID(142, categoryType));
}

void TInveSellBuyTransact::ReplaceRecord(int tranId)
{
    FReplaces = tranId;
}

void TInveSellBuyTransact::RollBackSold(int tranId)
{
    // The picker gives back what the stored sell held before it writes the
    // new picks: the save then knows whether they changed.
    if (tranId > 0 && tranId == TranID() && !FPicksBefore)
        FPicksBefore = StoredSoldLots(Global(), tranId);
    GiveBackSold(tranId);
}

bool TInveSellBuyTransact::PicksChanged() const
{
    return FPicksBefore && !SameSoldLots(*FPicksBefore, StoredSoldLots(Global(), TranID()));
}

void TInveSellBuyTransact::GiveBackSold(int tranId)
{
    TGlobalObject &global = Global();
    QList<std::pair<int, Money>> rows;
    auto q = global.OpenSql(QStringLiteral("SELECT SoldRowID,SoldQuantity FROM ObjeCost WHERE TranID=:TranID"),
                            QVariantList{tranId});
    for (q->First(); !q->Eof(); q->Next())
        rows.append({NullToInt(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value())});
    global.CloseSql(q);
    if (rows.isEmpty())
        return;
    for (const auto &[rowId, sold] : rows)
        global.ExecSql(QStringLiteral("UPDATE TranBill SET SoldQuantity=ROUND(SoldQuantity-:Sold,4) WHERE ID=:ID"),
                       QVariantList{ToVariant(sold), rowId});
    global.ExecSql(QStringLiteral("DELETE FROM ObjeCost WHERE TranID=:TranID"), QVariantList{tranId});
}

void TInveSellBuyTransact::NoteFreedPicks(const QList<TSoldLot> &picks)
{
    for (const TSoldLot &p : picks) {
        const QVariant date =
            Global().SqlOneValue(QStringLiteral("SELECT TranDate FROM TranBill WHERE ID=:ID"), QVariantList{p.RowID});
        if (date.isNull())
            continue;
        const TDateTime day = NullToDateTime(date).DateOnly();
        if (!FFreedFrom || day < *FFreedFrom)
            FFreedFrom = day;
    }
}

Money TInveSellBuyTransact::CalcSellCost(int costMethod, int sellTranId, const TDateTime &tranDate, int acctId, int objeId,
                                         Money quantity)
{
    TGlobalObject &global = Global();
    global.ExecSql(QStringLiteral("DELETE FROM ObjeCost WHERE TranID=:TranID"), QVariantList{sellTranId});
    const Money need = quantity < Money() ? -quantity : quantity;
    Money cost;
    if (costMethod == 4) {
        // The net cost basis over the net quantity of everything before the
        // sell in (TranDate, TranID) order, and the same-day lots after it.
        auto q = global.OpenSql(QStringLiteral("SELECT SUM(Amount),SUM(Quantity) FROM TranBill WHERE ObjeID=:ObjeID AND"
                                               " AcctID=:AcctID AND TranID<>:TranID AND (TranDate<:TranDate OR"
                                               " (TranDate=:TranDate AND (TranID<:TranID OR Quantity>0)))"),
                                QVariantList{objeId, acctId, sellTranId, ToVariant(tranDate), ToVariant(tranDate), sellTranId});
        cost = MulDiv(NullToCurr(q->Fields(0).Value()), need, NullToCurr(q->Fields(1).Value()));
        global.CloseSql(q);
    } else {
        // The open lots as they stand, the sell's own left out.
        THoldingAtTurn open;
        auto q = global.OpenSql(QStringLiteral("SELECT ID,TranID,TranDate,Quantity,SoldQuantity,Amount FROM TranBill"
                                               " WHERE AcctID=:AcctID AND ObjeID=:ObjeID AND Quantity>SoldQuantity AND Quantity>0"
                                               " AND TranDate<=:TranDate AND TranID<>:TranID ORDER BY TranDate,TranID,ID"),
                                QVariantList{acctId, objeId, ToVariant(tranDate), sellTranId});
        for (q->First(); !q->Eof(); q->Next())
            open.Lots << THeldLot{NullToInt(q->Fields(0).Value()),    NullToInt(q->Fields(1).Value()),
                                  NullToDateTime(q->Fields(2).Value()), NullToCurr(q->Fields(3).Value()),
                                  NullToCurr(q->Fields(4).Value()),     NullToCurr(q->Fields(5).Value())};
        global.CloseSql(q);
        const int method = costMethod >= 1 && costMethod <= 3 ? costMethod : 0;
        for (const TSoldLot &take : open.Take(method, need, &cost)) {
            global.ExecSql(QStringLiteral("Update TranBill Set SoldQuantity=ROUND(SoldQuantity+:Sold,4) WHERE ID=:ID"),
                           QVariantList{ToVariant(take.Quantity), take.RowID});
            global.ExecSql(QStringLiteral("INSERT INTO ObjeCost (TranID,ObjeID,SoldRowID,SoldTranID,SoldQuantity,CostType)"
                                          " Values (:TranID,:ObjeID,:SoldRowID,:SoldTranID,:SoldQuantity,:CostType)"),
                           QVariantList{sellTranId, objeId, take.RowID, open.Find(take.RowID)->TranID,
                                        ToVariant(take.Quantity), method});
        }
    }
    return quantity < Money() ? -cost : cost;
}

vtlots::TTurn TInveSellBuyTransact::TurnOf(const TDateTime &date, Money quantity) const
{
    return quantity > Money() ? vtlots::TTurn::WholeDay(date) : vtlots::TTurn{date, TranID()};
}

vtlots::TTurn TInveSellBuyTransact::WithTakers(const vtlots::TTurn &from) const
{
    return FTakersFrom ? std::min(from, vtlots::TTurn::WholeDay(*FTakersFrom)) : from;
}

vtlots::TTurn TInveSellBuyTransact::WithFreed(const vtlots::TTurn &from) const
{
    return FFreedFrom ? std::min(from, vtlots::TTurn::WholeDay(*FFreedFrom)) : from;
}

void TInveSellBuyTransact::ReCalcSoldCost(int acctId, int objeId)
{
    // A consumer's change touches only the consumers from its own turn on; a
    // lot's, every consumer of its day. Where the record stood before counts
    // in the holding it stood in, with whoever took from its lot and the
    // lots its picks gave back.
    vtlots::TTurn change = TurnOf(TranDate(), Quantity());
    vtlots::TTurn start = change;
    const TTransactRec &old = OldTranRecord;
    if (ActionState() == asUpdate
        && ((old.AcctIDA == acctId && old.ObjeIDA == objeId) || (old.AcctIDB == acctId && old.ObjeIDB == objeId))) {
        change = std::min(change, WithTakers(TurnOf(old.TranDate, old.Quantity)));
        start = WithFreed(change);
    }
    ReMatch(acctId, objeId, start, change);
}

vtlots::TTurn TInveSellBuyTransact::RedoSplits(int acctId, int objeId, const vtlots::TTurn &start)
{
    TGlobalObject &global = Global();
    const TAcctBasicItem *account = FindAccount(acctId);
    if (!account || account->AcctType() != 21)
        return start; // splits are an open fund's
    const int saved = ActionState() != asDelete ? TranID() : 0;
    struct Split
    {
        int LineID = 0;
        int TranID = 0;
        TDateTime Date;
        Money Quantity;
        std::optional<Money> Ratio;
        int CurrID = 0;
    };
    QList<Split> splits;
    auto q = global.OpenSql(QStringLiteral("SELECT B.ID,B.TranID,B.TranDate,B.Quantity,R.WParam,B.CurrID FROM TranBill B"
                                           " JOIN TranRecord R ON R.TranID=B.TranID WHERE B.AcctID=:A AND B.ObjeID=:O"
                                           " AND B.TranType=:T AND B.TranDate>=:D ORDER BY B.TranDate,B.TranID,B.ID"),
                            QVariantList{acctId, objeId, int(ttFundSplit), ToVariant(start.Date.DateOnly())});
    for (q->First(); !q->Eof(); q->Next())
        splits << Split{NullToInt(q->Fields(0).Value()), NullToInt(q->Fields(1).Value()),
                        NullToDateTime(q->Fields(2).Value()), NullToCurr(q->Fields(3).Value()),
                        Money::Parse(NullToStr(q->Fields(4).Value()).trimmed()), NullToInt(q->Fields(5).Value())};
    global.CloseSql(q);
    vtlots::TTurn from = start;
    for (const Split &split : std::as_const(splits)) {
        // The split being saved carries the figures its dialog worked out; a
        // split without a ratio keeps the units it was entered with.
        if (split.TranID == saved || !split.Ratio || *split.Ratio < Money(1))
            continue;
        const Money before = HeldQuantityAt(global, acctId, objeId, split.Date, split.TranID);
        const Money added = before > Money() ? before * *split.Ratio - before : Money();
        if (added == split.Quantity)
            continue;
        global.ExecSql(QStringLiteral("UPDATE TranBill SET Quantity=:Q WHERE ID=:ID"), QVariantList{ToVariant(added), split.LineID});
        global.ExecSql(QStringLiteral("UPDATE TranRecord SET Quantity=:Q,LParam=:Before WHERE TranID=:T"),
                       QVariantList{ToVariant(added), (before > Money() ? before : Money()).ToString(), split.TranID});
        SendHolding(global, acctId, split.Date, ttFundSplit, split.CurrID, Money(), Money(), objeId, split.Quantity, Money(),
                    asDelete);
        SendHolding(global, acctId, split.Date, ttFundSplit, split.CurrID, Money(), Money(), objeId, added, Money(), asAdd);
        // Its lot changed: every consumer of its day is matched again.
        from = std::min(from, vtlots::TTurn::WholeDay(split.Date));
    }
    return from;
}

void TInveSellBuyTransact::ReMatch(int acctId, int objeId, const vtlots::TTurn &start, const vtlots::TTurn &change)
{
    using vtlots::TScopeLine;
    TGlobalObject &global = Global();
    const bool saving = ActionState() != asDelete;
    vtlots::TLotMatcher m(global, acctId, objeId, RedoSplits(acctId, objeId, start), saving ? FReplaces : 0);

    const std::function<TAcctBasicItem *(int)> find = [this](int id) { return FindAccount(id); };
    std::vector<TScopeLine> &lines = m.Lines();
    size_t i = 0;
    while (i < lines.size()) {
        // One transaction's lines are together.
        size_t end = i + 1;
        while (end < lines.size() && lines[end].TranID == lines[i].TranID)
            ++end;
        for (size_t k = i; k < end; ++k) {
            TScopeLine &x = lines[k];
            if (!vtlots::IsConsumer(x.Type, x.Quantity))
                continue;
            QList<vtlots::TTake> takes;
            bool gaveUp = false;
            const Money cost = m.MatchConsumer(k, takes, &gaveUp);
            // A hand-picked sell whose picks no longer fit at its turn is
            // matched like FIFO: the save says so.
            if (gaveUp && std::none_of(FRecosted.cbegin(), FRecosted.cend(),
                                       [&x](const TRecostedSell &r) { return r.TranID == x.TranID; }))
                FRecosted.append({x.TranID, x.Date, x.Type, -x.Quantity});
            m.WriteTakes(x.TranID, objeId, takes);
            if (!IsLotSell(x.Type))
                continue; // a decreasing adjust keeps the amount it was entered with
            // A consumer before the change matched as it was stays as it was.
            if (x.Turn() < change && x.Amount == -cost)
                continue;
            if (x.Type == ttSecuRightSell && !(saving && x.TranID == TranID()))
                MoveRightCost(x.TranID, cost);
            if (x.Amount != -cost) {
                x.Amount = -cost;
                global.ExecSql(QStringLiteral("UPDATE TranBill SET Amount=:Amount WHERE ID=:ID"),
                               QVariantList{ToVariant(x.Amount), x.ID});
            }
            global.ExecSql(QStringLiteral("UPDATE TranRecord SET Amount=:Amount WHERE TranID=:TranID"),
                           QVariantList{ToVariant(x.Amount), x.TranID});
            if (saving && x.TranID == TranID()) {
                const Money wasCost = -OldTranRecord.Amount;
                SetAmount(x.Amount);
                if (FMovedOnly && IsGainSell(x.Type) && IParam() == OldTranRecord.IParam
                    && (CategoryID() >= global.Code().SC_InExLow() || !IParam().IsZero())) {
                    // Moved alone with the gain it had, the sell keeps its
                    // figures and its gain follows the cost its new place
                    // gives it; a gain given anew (a dialog works it out for
                    // the new place) is the gain of that place already.
                    MoveOwnGain(cost - wasCost);
                } else if (IsGainSell(x.Type) && CategoryID() < global.Code().SC_InExLow() && IParam().IsZero()) {
                    // The money the sell books less what it cost.
                    SetIParam(x.Credit - cost);
                    if (!IParam().IsZero()) {
                        int categoryType = 0;
                        SetCategoryID(global.Code().InexSysID(IParam() > Money() ? 110 : 142, categoryType));
                        global.ExecSql(QStringLiteral("UPDATE TranRecord Set IParam=:IParam WHERE TranID=:TranID"),
                                       QVariantList{ToVariant(IParam()), TranID()});
                        global.ExecSql(QStringLiteral("UPDATE TranDetail Set CategoryID=:CategoryID WHERE DetailID=:DetailID"),
                                       QVariantList{CategoryID(), DetailID()});
                    }
                }
            } else if (IsGainSell(x.Type)) {
                RepostGain(global, x, acctId, objeId, x.Credit - cost, find);
            }
        }
        m.Pass(i, end);
        i = end;
    }
    m.Flush();
}

void TInveSellBuyTransact::MoveOwnGain(Money costChange)
{
    if (costChange.IsZero())
        return;
    TGlobalObject &global = Global();
    SetIParam(IParam() - costChange);
    global.ExecSql(QStringLiteral("UPDATE TranRecord Set IParam=:IParam WHERE TranID=:TranID"),
                   QVariantList{ToVariant(IParam()), TranID()});
    TInexCategory *categories = global.InexCategoryList();
    if (CategoryID() < global.Code().SC_InExLow() || !categories || IParam().IsZero())
        return;
    // A gain turned loss (or the other way) goes to the category of its sign.
    const bool income = categories->GetCategoryType(CategoryID()) == 0;
    if (income == (IParam() > Money()))
        return;
    int categoryType = 0;
    SetCategoryID(global.Code().InexSysID(IParam() > Money() ? 110 : 142, categoryType));
    global.ExecSql(QStringLiteral("UPDATE TranDetail Set CategoryID=:CategoryID WHERE DetailID=:DetailID"),
                   QVariantList{CategoryID(), DetailID()});
}

void TInveSellBuyTransact::MoveRightCost(int warrantTranId, Money cost)
{
    TGlobalObject &global = Global();
    const QVariant exercise = global.SqlOneValue(
        QStringLiteral("SELECT RightObjeID FROM TranRight WHERE RightID=:T AND RightType=0"), QVariantList{warrantTranId});
    if (exercise.isNull())
        return;
    auto q = global.OpenSql(QStringLiteral("SELECT AcctIDA,ObjeIDA,TranDate FROM TranRecord WHERE TranID=:T"),
                            QVariantList{exercise});
    if (q->IsEmpty()) {
        global.CloseSql(q);
        return;
    }
    const int acctId = NullToInt(q->Fields(0).Value());
    const int objeId = NullToInt(q->Fields(1).Value());
    const TDateTime date = NullToDateTime(q->Fields(2).Value());
    global.CloseSql(q);
    const QVariant current = global.SqlOneValue(
        QStringLiteral("SELECT Amount FROM TranBill WHERE TranID=:T AND +AcctID=:A AND +ObjeID=:O AND Quantity=0 AND AcctType=0"),
        QVariantList{exercise, acctId, objeId});
    if (!current.isNull() && NullToCurr(current) == (cost < Money() ? -cost : cost))
        return;
    TSecuRightTransact::PostCostLine(global, NullToInt(exercise), cost);
    ReMatch(acctId, objeId, vtlots::TTurn::WholeDay(date), vtlots::TTurn::WholeDay(date));
}

namespace {

Sides FindSides(const TTransactRec &r, const std::function<TAcctBasicItem *(int)> &find, int currA, int currB)
{
    Sides s;
    auto take = [&](int acctId, int currId, Money debit, Money credit, int objeId) {
        TAcctBasicItem *a = find(acctId);
        if (!a)
            return;
        if (IsInveAcctType(a->AcctType())) {
            s.InveAcct = acctId;
            s.InveCurr = currId;
            s.InveDebit = debit;
            s.InveCredit = credit;
            s.InveObje = objeId;
        } else if (a->IsCapitalAccount()) {
            s.CapitalAcct = acctId;
            s.CapitalCurr = currId;
            s.CapitalDebit = debit;
            s.CapitalCredit = credit;
        }
    };
    take(r.AcctIDA, currA, r.DebitA, r.CreditA, r.ObjeIDA);
    take(r.AcctIDB, currB, r.DebitB, r.CreditB, r.ObjeIDB);
    return s;
}

} // namespace

bool TInveSellBuyTransact::ChangesHolding() const
{
    return HoldingChange() != TChange::None;
}

TInveSellBuyTransact::TChange TInveSellBuyTransact::HoldingChange() const
{
    if (ActionState() != asUpdate)
        return TChange::Figures;
    const TTransactRec &old = OldTranRecord;
    if (DebitA() != old.DebitA || CreditA() != old.CreditA || Quantity() != old.Quantity || ObjeIDA() != old.ObjeIDA
        || Price() != old.Price || Fee() != old.Fee)
        return TChange::Figures;
    // The holding's own account: its lines, and the lots on them, would be
    // written on another one.
    const std::function<TAcctBasicItem *(int)> find = [this](int id) { return FindAccount(id); };
    TTransactRec current;
    AssignToTransactRec(current);
    const Sides now = FindSides(current, find, GetCurrIDA(), GetCurrIDB());
    const Sides was = FindSides(old, find, old.CurrIDA, old.CurrIDB);
    if (now.InveAcct != was.InveAcct || now.InveObje != was.InveObje)
        return TChange::Figures;
    const bool sell = FSellBuyFlag == ssbSell;
    // The cost an adjust or a redemption carries is the holding line's amount.
    if (IsAmountType(TranType(), sell) && Amount().Abs() != old.Amount.Abs())
        return TChange::Figures;
    if (TranType() == ttBankWithDraw && Amount() != old.Amount)
        return TChange::Figures;
    if (TranType() == ttOtherInveReInvest && (WParam() == QLatin1String("1")) != (old.WParam == QLatin1String("1")))
        return TChange::Figures;
    if (sell) {
        // A new method, or other lots picked by hand, or a gain that is now
        // computed or no longer is.
        if (CParam() != old.CParam || (CParam() == 5 && PicksChanged()))
            return TChange::Figures;
        if ((CategoryID() > 0) != (old.CategoryID > 0))
            return TChange::Figures;
    }
    // A date that passes another record of the holding, or comes onto its
    // day, changes the order the holding is matched in.
    if (TranDate().DateOnly() != old.TranDate.DateOnly() && DatePassesRecords(now.InveAcct, now.InveObje))
        return TChange::Order;
    return TChange::None;
}

bool TInveSellBuyTransact::DatePassesRecords(int inveAcct, int inveObje) const
{
    if (inveAcct == 0)
        return false;
    const TDateTime now = TranDate().DateOnly();
    const TDateTime was = OldTranRecord.TranDate.DateOnly();
    const TDateTime first = was < now ? was : now;
    const TDateTime last = was < now ? now : was;
    return !Global()
                .SqlOneValue(QStringLiteral("SELECT 1 FROM TranBill WHERE AcctID=:AcctID AND ObjeID=:ObjeID AND TranID<>:TranID"
                                            " AND TranDate>=:First AND TranDate<:After LIMIT 1"),
                             QVariantList{inveAcct, inveObje, TranID(), ToVariant(first), ToVariant(last.AddDays(1))})
                .isNull();
}

Money TInveSellBuyTransact::HoldingAmount(Money inveDebit) const
{
    const Money amount = Amount() < Money() ? -Amount() : Amount();
    if (FSellBuyFlag == ssbBuy) {
        if (IsAmountType(TranType(), false))
            return amount;
        if (TranType() == ttOtherInveReInvest && WParam() == QLatin1String("1"))
            return Money();
        return inveDebit;
    }
    if (IsAmountType(TranType(), true))
        return -amount;
    // A bank product is redeemed by its principal (its units are the money
    // put in): the redemption takes the cost of the principal redeemed, and
    // what was received beyond it is its gain.
    if (TranType() == ttBankWithDraw)
        return Quantity() < Money() ? Quantity() : -Quantity();
    return Money();
}

void TInveSellBuyTransact::AddBill()
{
    TTransact::AddBill();
    TGlobalObject &global = Global();
    const std::function<TAcctBasicItem *(int)> find = [this](int id) { return FindAccount(id); };
    TTransactRec rec;
    AssignToTransactRec(rec);
    const Sides s = FindSides(rec, find, GetCurrIDA(), GetCurrIDB());

    if (s.InveAcct != 0) {
        InitBill();
        Bill.SetAcctID(s.InveAcct);
        Bill.SetRelateAcct(s.CapitalAcct);
        Bill.SetCurrID(s.InveCurr);
        Bill.SetDebit(FSellBuyFlag == ssbBuy ? s.InveDebit : Money());
        Bill.SetCredit(FSellBuyFlag == ssbBuy ? Money() : s.InveCredit);
        Bill.SetObjeID(s.InveObje);
        Bill.SetQuantity(Quantity());
        const TChange change = HoldingChange();
        const bool rematch = change != TChange::None;
        FMovedOnly = change == TChange::Order;
        Money amount = HoldingAmount(s.InveDebit);
        if (!rematch && FSellBuyFlag == ssbSell && IsLotSell(TranType())) {
            // Nothing the cost depends on changed: the sell keeps what it
            // took and the cost it was matched at.
            amount = OldTranRecord.Amount;
            if (Amount() != amount) {
                SetAmount(amount);
                global.ExecSql(QStringLiteral("UPDATE TranRecord SET Amount=:Amount WHERE TranID=:TranID"),
                               QVariantList{ToVariant(amount), TranID()});
            }
        }
        Bill.SetAmount(amount);
        Bill.SetCashFlow(true);
        Bill.SetGainLoss(false);
        Bill.SetAcctType(0);
        Bill.Add();
        SendHolding(global, s.InveAcct, TranDate(), TranType(), s.InveCurr, Bill.Debit(), Bill.Credit(), s.InveObje,
                    Quantity(), Bill.Amount(), asAdd);

        if (rematch) {
            if (ActionState() == asUpdate) {
                const Sides old = FindSides(OldTranRecord, find, OldTranRecord.CurrIDA, OldTranRecord.CurrIDB);
                if (old.InveAcct != 0 && (old.InveAcct != s.InveAcct || old.InveObje != s.InveObje)) {
                    const vtlots::TTurn change = WithTakers(TurnOf(OldTranRecord.TranDate, OldTranRecord.Quantity));
                    ReMatch(old.InveAcct, old.InveObje, WithFreed(change), change);
                }
            }
            ReCalcSoldCost(s.InveAcct, s.InveObje);
        }
    }

    if (s.CapitalAcct != 0) {
        InitBill();
        Bill.SetAcctID(s.CapitalAcct);
        Bill.SetRelateAcct(s.InveAcct);
        Bill.SetCurrID(s.CapitalCurr);
        Bill.SetDebit(s.CapitalDebit);
        Bill.SetCredit(s.CapitalCredit);
        Bill.SetCashFlow(true);
        Bill.SetGainLoss(false);
        Bill.SetAcctType(0);
        Bill.Add();
        SendHolding(global, s.CapitalAcct, TranDate(), TranType(), s.CapitalCurr, s.CapitalDebit, s.CapitalCredit, 0,
                    Money(), Money(), asAdd);
    }
    PostGain(s.InveAcct, s.InveCurr, s.CapitalAcct, s.CapitalCurr);
    // Saved: picks written from now on are compared with these.
    FPicksBefore.reset();
    FTakersFrom.reset();
    FFreedFrom.reset();
}

void TInveSellBuyTransact::PostGain(int inveAcct, int inveCurr, int capitalAcct, int capitalCurr)
{
    if (IParam().IsZero())
        return;
    TGlobalObject &global = Global();
    const TVtCode &code = global.Code();
    InitBill();
    if (CategoryID() >= code.SC_InExLow()) {
        TInexCategory *categories = global.InexCategoryList();
        const int categoryType = categories ? categories->GetCategoryType(CategoryID()) : 0;
        const Money size = IParam() < Money() ? -IParam() : IParam();
        Bill.SetAcctID(CategoryID());
        Bill.SetRelateAcct(capitalAcct != 0 ? capitalAcct : inveAcct);
        Bill.SetCurrID(capitalAcct != 0 ? capitalCurr : inveCurr);
        if (categoryType == 0)
            Bill.SetCredit(size);
        else
            Bill.SetDebit(size);
        Bill.SetObjeID(ObjeIDA());
        Bill.SetCashFlow(false);
        Bill.SetGainLoss(true);
        Bill.SetAcctType(1);
        Bill.Add();
    } else if (IsLotSell(TranType()) && inveAcct != 0) {
        Bill.SetAcctID(inveAcct);
        Bill.SetCurrID(inveCurr);
        Bill.SetObjeID(ObjeIDA());
        Bill.SetAmount(-IParam());
        Bill.SetCashFlow(false);
        Bill.SetGainLoss(false);
        Bill.SetAcctType(0);
        Bill.Add();
    }
}

void TInveSellBuyTransact::DeleteBill()
{
    TGlobalObject &global = Global();
    const bool deleting = ActionState() == asDelete;
    const bool rematch = deleting || ChangesHolding();
    // Whoever took from this record's lots is matched again with the rest,
    // also where a date alone moved the taker before the lot.
    FTakersFrom.reset();
    if (rematch) {
        const QVariant takers = global.SqlOneValue(
            QStringLiteral("SELECT MIN(R.TranDate) FROM ObjeCost C JOIN TranRecord R ON R.TranID=C.TranID"
                           " WHERE C.TranID<>:TranID AND C.SoldRowID IN (SELECT ID FROM TranBill WHERE TranID=:Lot AND Quantity>0)"),
            QVariantList{TranID(), TranID()});
        if (!takers.isNull())
            FTakersFrom = NullToDateTime(takers).DateOnly();
    }
    TTransact::DeleteBill();
    // A save that changes nothing the cost depends on keeps what the record
    // took; a sell saved with hand-picked lots keeps what the picker wrote.
    // Picks that go back (deleted, picked again, given up) reopen their lots
    // from their day on.
    FFreedFrom.reset();
    const bool givesBack = deleting || (rematch && !(IsLotSell(TranType()) && CParam() == 5));
    if (rematch && FPicksBefore && PicksChanged())
        NoteFreedPicks(*FPicksBefore);
    if (givesBack) {
        NoteFreedPicks(StoredPicks(global, TranID()));
        GiveBackSold(TranID());
    }
    const std::function<TAcctBasicItem *(int)> find = [this](int id) { return FindAccount(id); };
    TTransactRec current;
    AssignToTransactRec(current);
    const TTransactRec &rec = deleting ? current : OldTranRecord;
    const Sides s = deleting ? FindSides(rec, find, GetCurrIDA(), GetCurrIDB())
                             : FindSides(rec, find, rec.CurrIDA, rec.CurrIDB);
    if (deleting && s.InveAcct != 0) {
        // Every hand-picked sell after it keeps its picks where they still
        // fit (a sell moved into a new record holds its own by then).
        const vtlots::TTurn change = WithTakers(TurnOf(TranDate(), rec.Quantity));
        ReMatch(s.InveAcct, s.InveObje, WithFreed(change), change);
    }
    // Back out exactly what the posting told each account.
    if (s.InveAcct != 0) {
        const bool buy = rec.Quantity >= Money();
        SendHolding(global, s.InveAcct, TranDate(), TranType(), s.InveCurr, buy ? s.InveDebit : Money(),
                    buy ? Money() : s.InveCredit, s.InveObje, rec.Quantity, rec.Amount, asDelete);
    }
    if (s.CapitalAcct != 0)
        SendHolding(global, s.CapitalAcct, TranDate(), TranType(), s.CapitalCurr, s.CapitalDebit, s.CapitalCredit, 0,
                    Money(), Money(), asDelete);
}

// --- buy, sell, adjust -------------------------------------------------------------------

bool TInveSellBuyTransact::FitTradeRules(const QString &noObject, bool quantityOk, Money wrongSide)
{
    if (!TTransact::FitRules())
        return false;
    QString message;
    if (ObjeIDA() <= 0)
        message = noObject;
    else if (!quantityOk)
        message = QStringLiteral("数量必须设置");
    else if (IsAccount(AcctIDB()) && !IsCapitalAccount(AcctIDB()))
        message = QStringLiteral("对方账户必须是资金账户");
    else if (IsCapitalAccount(AcctIDB()) && wrongSide > Money())
        message = QStringLiteral("资金账户的借贷方向有错");
    if (message.isEmpty())
        return true;
    SetRulesErrorMsg(message);
    return false;
}

TInveBuyTransact::TInveBuyTransact(TGlobalObject *global) : TInveSellBuyTransact(global)
{
    SetSellBuyFlag(ssbBuy);
}

bool TInveBuyTransact::FitRules()
{
    return FitTradeRules(QStringLiteral("必须设置买入对象"), Quantity() > Money(), DebitB());
}

TInveSellTransact::TInveSellTransact(TGlobalObject *global) : TInveSellBuyTransact(global)
{
    SetSellBuyFlag(ssbSell);
}

bool TInveSellTransact::FitRules()
{
    if (!FitTradeRules(QStringLiteral("必须设置卖出对象"), !Quantity().IsZero(), CreditB()))
        return false;
    // Lots picked by hand: what the record itself took of them is its own.
    // A stored sell saved without new picks keeps those it holds, which must
    // still be bought on or before its day, in its account and object.
    const QString fault = SoldLots().isEmpty() ? HeldPicksFault() : SoldLotsFault(TranID());
    if (fault.isEmpty())
        return true;
    SetRulesErrorMsg(fault);
    return false;
}

TInveAdjustTransact::TInveAdjustTransact(TGlobalObject *global) : TInveSellBuyTransact(global) {}

bool TInveAdjustTransact::FitRules()
{
    if (!TTransact::FitRules())
        return false;
    if (ObjeIDA() <= 0) {
        SetRulesErrorMsg(QStringLiteral("必须设置调整对象"));
        return false;
    }
    return true;
}

void TInveAdjustTransact::AddRecord()
{
    SetSellBuyFlag(CParam() != 0 ? ssbSell : ssbBuy);
    TInveSellBuyTransact::AddRecord();
}

void TInveAdjustTransact::UpdateRecord()
{
    SetSellBuyFlag(CParam() != 0 ? ssbSell : ssbBuy);
    TInveSellBuyTransact::UpdateRecord();
}

QString VtTranRowCaption(const QString &ATypeName, int ATranType, const QString &ACategory)
{
    const auto type = VtEnumFromOrdinal<TTranType>(ATranType);
    return VtJoinCaption(ATypeName, type && vtinve::IsGainSell(*type) ? QString() : ACategory);
}

// --- the price of an object that follows its trades --------------------------------

void TTransact::FollowTradePrices(const TTransactRec &before)
{
    TGlobalObject &global = Global();
    const int objects[] = {before.ObjeIDA, FObjeIDA != before.ObjeIDA ? FObjeIDA : 0};
    for (const int obje : objects) {
        if (obje <= 0 || !TTranObject::FollowsTrades(&global, obje))
            continue;
        TTranObject *catalogue = nullptr;
        switch (TObjeList(&global).GetObjectType(obje)) {
        case otSecurity: catalogue = global.SecurityList(); break;
        case otOpenFund: catalogue = global.OpenFundList(); break;
        default: continue;
        }
        // The trades that set a price a unit: a rights issue's discounted
        // price and the amount-only adjustments say nothing of its worth.
        std::vector<TTradePrice> trades;
        TVtQueryPtr q = global.OpenSql(
            QStringLiteral("SELECT TranDate,Price FROM TranRecord WHERE ObjeIDA=:ObjeID AND Price>0 AND TranType IN "
                           "(:A,:B,:C,:D,:E,:F,:G) ORDER BY TranDate,TranID"),
            QVariantList{obje, int(ttSecuBuy), int(ttSecuSell), int(ttSecuNew), int(ttFundBuy), int(ttFundSell),
                         int(ttFundNew), int(ttFundReInvest)});
        for (q->First(); !q->Eof(); q->Next())
            trades.push_back(TTradePrice{NullToDate(q->Value(QStringLiteral("TranDate"))),
                                         NullToCurr(q->Value(QStringLiteral("Price")))});
        global.CloseSql(q);
        catalogue->FollowTrades(obje, trades);
    }
}
