// The in-memory matching of a holding's consumers, and the holding as a
// consumer finds it at its turn.
#include "VtLotMatch.h"
#include "VtTransactInternal.h"

#include <algorithm>

using namespace vttran;

namespace vtlots {

bool IsConsumer(TTranType type, Money quantity)
{
    return quantity < Money() && (vtinve::IsLotSell(type) || vtinve::IsLotAdjust(type));
}

namespace {

// The order in which a method offers the lots open for a consumer dated date
// (indexes into lots, which are in TranDate, TranID order); a record never
// takes from its own lot.
template<typename Lots, typename Held>
std::vector<size_t> Candidates(const Lots &lots, Held held, int method, int tranId, const TDateTime &date)
{
    std::vector<size_t> order;
    for (size_t i = 0; i < size_t(lots.size()); ++i) {
        const THeldLot &l = held(lots[i]);
        if (l.TranDate <= date && l.TranID != tranId && l.Open() > Money())
            order.push_back(i);
    }
    auto cheaper = [&](size_t a, size_t b) {
        // The cost per unit of what is left of each lot, compared exactly: a
        // lot something took at no cost (a reverse split) carries its whole
        // cost left on the units left. Both quantities are positive.
        const THeldLot &x = held(lots[a]);
        const THeldLot &y = held(lots[b]);
        return __int128((x.Amount - x.BaseCost).Raw()) * (y.Quantity - y.Base).Raw()
               < __int128((y.Amount - y.BaseCost).Raw()) * (x.Quantity - x.Base).Raw();
    };
    switch (method) {
    case 1:
        std::reverse(order.begin(), order.end());
        break;
    case 2:
        std::stable_sort(order.begin(), order.end(), cheaper);
        break;
    case 3:
        std::stable_sort(order.begin(), order.end(), [&cheaper](size_t a, size_t b) { return cheaper(b, a); });
        break;
    default:
        break;
    }
    return order;
}

int MethodOrder(int method)
{
    return method >= 1 && method <= 3 ? method : 0;
}

// The condition "at or after the turn" on TranBill's TranDate and TranID.
const QString kFromTurn = QStringLiteral("TranDate>=:D AND (TranDate>:D2 OR TranID>=:T)");

// A decrease entered at cost 0 (a reverse split): it takes units, no cost.
bool TakesAtNoCost(const TScopeLine &x)
{
    return vtinve::IsLotAdjust(x.Type) && x.Quantity < Money() && x.Amount.IsZero();
}

} // namespace

std::vector<Money> ProRata(const std::vector<Money> &open, Money need)
{
    Money total;
    for (const Money &o : open)
        total += o;
    std::vector<Money> parts(open.size());
    if (total <= Money())
        return parts;
    // Each part is what the running total of the open quantities is worth
    // at need / total, less what the lots before it took: the parts add up
    // to need exactly and none passes what its lot has open.
    Money running;
    Money before;
    for (size_t i = 0; i < open.size(); ++i) {
        running += open[i];
        const Money upTo = need >= total ? running : vtinve::MulDiv(running, need, total);
        parts[i] = upTo - before;
        before = upTo;
    }
    return parts;
}

// --- the matcher ----------------------------------------------------------------------------

TLotMatcher::TLotMatcher(TGlobalObject &global, int acctId, int objeId, const TTurn &start, int skip)
    : FGlobal(global), FAcctID(acctId), FObjeID(objeId), FStart(start), FSkip(skip)
{
    {
        auto q = global.OpenSql(
            QStringLiteral("SELECT B.ID,B.TranID,B.TranDate,B.TranType,B.Quantity,B.Amount,B.Credit,R.CParam"
                           " FROM TranBill B LEFT JOIN TranRecord R ON R.TranID=B.TranID"
                           " WHERE B.AcctID=:A AND B.ObjeID=:O AND B.TranDate>=:D AND (B.TranDate>:D2 OR B.TranID>=:T)"
                           " ORDER BY B.TranDate,B.TranID,B.ID"),
            QVariantList{acctId, objeId, ToVariant(start.Date), ToVariant(start.Date), start.TranID});
        FLines.reserve(size_t(q->RecordCount()));
        for (q->First(); !q->Eof(); q->Next()) {
            TScopeLine l;
            l.ID = NullToInt(q->Fields(0).Value());
            l.TranID = NullToInt(q->Fields(1).Value());
            if (skip != 0 && l.TranID == skip)
                continue;
            l.Date = NullToDateTime(q->Fields(2).Value());
            l.Type = TTranType(NullToInt(q->Fields(3).Value()));
            l.Quantity = NullToCurr(q->Fields(4).Value());
            l.Amount = NullToCurr(q->Fields(5).Value());
            l.Credit = NullToCurr(q->Fields(6).Value());
            l.CParam = NullToInt(q->Fields(7).Value());
            if (l.Date == start.Date) {
                FStartDayAmount += l.Amount;
                FStartDayQuantity += l.Quantity;
            }
            FLines.push_back(l);
        }
        global.CloseSql(q);
    }

    // The sums are read before the matching writes any cost: the average
    // divides them, and a sell that takes all that is held takes all of
    // its cost with them.
    if (std::any_of(FLines.cbegin(), FLines.cend(), [](const TScopeLine &l) {
            return IsConsumer(l.Type, l.Quantity) && (l.CParam == 4 || vtinve::IsLotSell(l.Type));
        }))
        LoadSums();

    // What the consumers in scope and the record left out took, each take
    // with whether its lot belongs to another holding. A take of a lot that
    // is gone (a deleted buy) is this holding's: a hand-picked sell holding
    // one gives its picks up in the matching, and says so.
    QStringList consumers;
    for (const TScopeLine &l : FLines)
        if (l.Quantity < Money())
            consumers << QString::number(l.TranID);
    if (skip != 0)
        consumers << QString::number(skip);
    consumers.removeDuplicates();
    if (consumers.isEmpty())
        return;
    auto q = global.OpenSql(QStringLiteral("SELECT C.TranID,C.SoldRowID,C.SoldTranID,C.SoldQuantity,C.CostType,"
                                           "(SELECT 1 FROM TranBill L WHERE L.ID=C.SoldRowID AND (L.AcctID<>:A OR L.ObjeID<>:O))"
                                           " FROM ObjeCost C WHERE C.TranID IN (%1) ORDER BY C.ID")
                                .arg(consumers.join(QLatin1Char(','))),
                            QVariantList{acctId, objeId});
    for (q->First(); !q->Eof(); q->Next()) {
        const int tranId = NullToInt(q->Fields(0).Value());
        const TTake t{NullToInt(q->Fields(1).Value()), NullToInt(q->Fields(2).Value()), NullToCurr(q->Fields(3).Value()),
                      NullToInt(q->Fields(4).Value())};
        (q->Fields(5).Value().isNull() ? FStored : FForeign)[tranId] << t;
    }
    global.CloseSql(q);
}

void TLotMatcher::LoadLots()
{
    if (FLotsRead)
        return;
    FLotsRead = true;
    // The open lots, and those the takes given back reopen.
    auto read = [this](TVtQueryPtr q) {
        for (q->First(); !q->Eof(); q->Next()) {
            Lot l;
            l.Held.RowID = NullToInt(q->Fields(0).Value());
            if (FLotIndex.contains(l.Held.RowID))
                continue;
            l.Held.TranID = NullToInt(q->Fields(1).Value());
            l.Held.TranDate = NullToDateTime(q->Fields(2).Value());
            l.Held.Quantity = NullToCurr(q->Fields(3).Value());
            l.Stored = NullToCurr(q->Fields(4).Value());
            l.Held.Sold = l.Stored;
            l.Held.Amount = NullToCurr(q->Fields(5).Value());
            FLotIndex.insert(l.Held.RowID, FLots.size());
            FLots.push_back(l);
        }
        FGlobal.CloseSql(q);
    };
    read(FGlobal.OpenSql(QStringLiteral("SELECT ID,TranID,TranDate,Quantity,SoldQuantity,Amount FROM TranBill"
                                        " WHERE AcctID=:AcctID AND ObjeID=:ObjeID AND Quantity>SoldQuantity AND Quantity>0"
                                        " AND Quantity-SoldQuantity>=0.0001"),
                         QVariantList{FAcctID, FObjeID}));
    QStringList missing;
    for (const QList<TTake> &takes : std::as_const(FStored))
        for (const TTake &t : takes)
            if (!FLotIndex.contains(t.RowID))
                missing << QString::number(t.RowID);
    missing.removeDuplicates();
    // A lot whose units were worked out anew to none (a fund split with
    // nothing held before it any more) still gives back what was taken of
    // it: its takers are matched again and it is left with nothing sold.
    if (!missing.isEmpty())
        read(FGlobal.OpenSql(QStringLiteral("SELECT ID,TranID,TranDate,Quantity,SoldQuantity,Amount FROM TranBill"
                                            " WHERE Quantity>=0 AND ID IN (%1)")
                                 .arg(missing.join(QLatin1Char(',')))));
    std::sort(FLots.begin(), FLots.end(), [](const Lot &a, const Lot &b) {
        const THeldLot &x = a.Held;
        const THeldLot &y = b.Held;
        return x.TranDate != y.TranDate ? x.TranDate < y.TranDate : x.TranID != y.TranID ? x.TranID < y.TranID : x.RowID < y.RowID;
    });
    FLotIndex.clear();
    for (size_t i = 0; i < FLots.size(); ++i)
        FLotIndex.insert(FLots[i].Held.RowID, i);
    // A lot something took at no cost is costed from what was left of it
    // then: it is read again from its takes before the start, in the order
    // they were matched in.
    const QSet<int> replayed = ReplayNoCostLots();
    // What the consumers in scope took goes back: they take again in turn.
    for (const QList<TTake> &takes : std::as_const(FStored))
        for (const TTake &t : takes)
            if (Lot *lot = FindLot(t.RowID); lot && !replayed.contains(t.RowID))
                lot->Held.Sold -= t.Quantity;
    FStored.remove(FSkip);
    FForeign.remove(FSkip);
}

QSet<int> TLotMatcher::ReplayNoCostLots()
{
    QSet<int> replayed;
    if (FLots.empty())
        return replayed;
    QStringList ids;
    for (const Lot &l : FLots)
        ids << QString::number(l.Held.RowID);
    auto q = FGlobal.OpenSql(QStringLiteral("SELECT C.SoldRowID,C.TranID,C.SoldQuantity,C.CostType FROM ObjeCost C"
                                            " LEFT JOIN TranRecord R ON R.TranID=C.TranID WHERE C.SoldRowID IN"
                                            " (SELECT SoldRowID FROM ObjeCost WHERE CostType=%1 AND SoldRowID IN (%2))"
                                            " ORDER BY R.TranDate,C.TranID,C.ID")
                                 .arg(kNoCostTake)
                                 .arg(ids.join(QLatin1Char(','))));
    for (q->First(); !q->Eof(); q->Next()) {
        const int rowId = NullToInt(q->Fields(0).Value());
        const int tranId = NullToInt(q->Fields(1).Value());
        Lot *lot = FindLot(rowId);
        if (!lot)
            continue;
        THeldLot &held = lot->Held;
        if (!replayed.contains(rowId)) {
            replayed.insert(rowId);
            held.Sold = held.Base = held.BaseCost = Money();
        }
        // The consumers in scope take again in turn.
        if (tranId == FSkip || FStored.contains(tranId))
            continue;
        const Money taken = NullToCurr(q->Fields(2).Value());
        if (NullToInt(q->Fields(3).Value()) == kNoCostTake)
            held.TakeFree(taken);
        else
            held.Take(taken);
    }
    FGlobal.CloseSql(q);
    return replayed;
}

void TLotMatcher::LoadSums()
{
    if (FSumsRead)
        return;
    FSumsRead = true;
    // Every line before the start: those up to its date (read from the
    // holding's index alone) less the lines in scope of that date and the
    // lines of the record left out.
    const TDateTime day = FStart.Date;
    auto q = FGlobal.OpenSql(
        QStringLiteral("SELECT SUM(Amount),SUM(Quantity) FROM TranBill WHERE AcctID=:A AND ObjeID=:O AND TranDate<=:D"),
        QVariantList{FAcctID, FObjeID, ToVariant(day)});
    FSumAmount += NullToCurr(q->Fields(0).Value());
    FSumQuantity += NullToCurr(q->Fields(1).Value());
    FGlobal.CloseSql(q);
    FSumAmount -= FStartDayAmount;
    FSumQuantity -= FStartDayQuantity;
    if (FSkip == 0)
        return;
    q = FGlobal.OpenSql(QStringLiteral("SELECT SUM(Amount),SUM(Quantity) FROM TranBill WHERE TranID=:S AND +AcctID=:A"
                                       " AND +ObjeID=:O AND TranDate<=:D"),
                        QVariantList{FSkip, FAcctID, FObjeID, ToVariant(day)});
    FSumAmount -= NullToCurr(q->Fields(0).Value());
    FSumQuantity -= NullToCurr(q->Fields(1).Value());
    FGlobal.CloseSql(q);
}

TLotMatcher::Lot *TLotMatcher::FindLot(int rowId)
{
    const auto it = FLotIndex.constFind(rowId);
    return it == FLotIndex.cend() ? nullptr : &FLots[*it];
}

bool TLotMatcher::HoldsTakes(int tranId) const
{
    return !FStored.value(tranId).isEmpty();
}

bool TLotMatcher::HoldsPicks(int tranId) const
{
    const QList<TTake> takes = FStored.value(tranId);
    return std::any_of(takes.cbegin(), takes.cend(), [](const TTake &t) { return t.CostType == 5; });
}

QList<TSoldLot> TLotMatcher::StoredPicks(int tranId) const
{
    QList<TSoldLot> picks;
    for (const TTake &t : FStored.value(tranId))
        if (t.CostType == 5)
            picks << TSoldLot{t.RowID, t.Quantity};
    return picks;
}

Money TLotMatcher::TakeByMethod(int method, int tranId, const TDateTime &date, Money need, QList<TTake> &takes)
{
    LoadLots();
    const int order = MethodOrder(method);
    Money cost;
    Money taken;
    for (size_t i : Candidates(FLots, [](const Lot &l) -> const THeldLot & { return l.Held; }, order, tranId, date)) {
        if (taken >= need)
            break;
        THeldLot &lot = FLots[i].Held;
        const Money take = std::min(lot.Open(), need - taken);
        cost += lot.Take(take);
        taken += take;
        takes << TTake{lot.RowID, lot.TranID, take, order};
    }
    return cost;
}

bool TLotMatcher::TakePicks(const QList<TSoldLot> &picks, const TDateTime &date, Money need, QList<TTake> &takes,
                            Money &cost)
{
    LoadLots();
    QHash<int, Money> byLot;
    Money total;
    for (const TSoldLot &p : picks) {
        byLot[p.RowID] += p.Quantity;
        total += p.Quantity;
    }
    if (picks.isEmpty() || total != need)
        return false;
    for (auto it = byLot.cbegin(); it != byLot.cend(); ++it) {
        const Lot *lot = FindLot(it.key());
        if (!lot || it.value() <= Money() || lot->Held.TranDate > date || it.value() > lot->Held.Open())
            return false;
    }
    cost = Money();
    for (const TSoldLot &p : picks) {
        THeldLot &lot = FindLot(p.RowID)->Held;
        cost += lot.Take(p.Quantity);
        takes << TTake{lot.RowID, lot.TranID, p.Quantity, 5};
    }
    return true;
}

Money TLotMatcher::MatchConsumer(size_t index, QList<TTake> &takes, bool *gaveUp)
{
    const Money cost = MatchLots(index, takes, gaveUp);
    const TScopeLine &x = FLines[index];
    if (!vtinve::IsLotSell(x.Type))
        return cost;
    // A sell of all that is held takes all the cost left with it, whatever
    // its lots carried: the cost lowered by a dividend, what an average sell
    // or an adjust entered with its own amount took otherwise than the lots.
    // A holding sold off costs nothing.
    LoadSums();
    const std::pair<Money, Money> held = HeldBefore(index);
    return held.second > Money() && -x.Quantity == held.second ? held.first : cost;
}

std::pair<Money, Money> TLotMatcher::HeldBefore(size_t index) const
{
    const TScopeLine &x = FLines[index];
    Money amount = FSumAmount;
    Money quantity = FSumQuantity;
    for (size_t j = index; j < FLines.size() && FLines[j].Date == x.Date; ++j)
        if (FLines[j].TranID > x.TranID && FLines[j].Quantity > Money()) {
            amount += FLines[j].Amount;
            quantity += FLines[j].Quantity;
        }
    return {amount, quantity};
}

Money TLotMatcher::MatchLots(size_t index, QList<TTake> &takes, bool *gaveUp)
{
    const TScopeLine &x = FLines[index];
    const Money need = -x.Quantity;
    takes.clear();
    Money cost;
    const bool picked = vtinve::IsLotSell(x.Type) && x.CParam == 5 && HoldsPicks(x.TranID);
    if (picked && TakePicks(StoredPicks(x.TranID), x.Date, need, takes, cost))
        return cost;
    if (gaveUp)
        *gaveUp = picked;
    takes.clear();
    if (TakesAtNoCost(x)) {
        TakeProRata(x.TranID, x.Date, need, true, takes);
        return Money();
    }
    if (x.CParam == 4) {
        // At the average, its units drawn from every lot alike.
        const Money cost = AverageCost(index, need);
        TakeProRata(x.TranID, x.Date, need, false, takes);
        return cost;
    }
    return TakeByMethod(x.CParam, x.TranID, x.Date, need, takes);
}

void TLotMatcher::TakeProRata(int tranId, const TDateTime &date, Money need, bool atNoCost, QList<TTake> &takes)
{
    LoadLots();
    const std::vector<size_t> order =
        Candidates(FLots, [](const Lot &l) -> const THeldLot & { return l.Held; }, 0, tranId, date);
    std::vector<Money> open;
    open.reserve(order.size());
    for (size_t i : order)
        open.push_back(FLots[i].Held.Open());
    const std::vector<Money> parts = ProRata(open, need);
    for (size_t k = 0; k < order.size(); ++k) {
        if (parts[k] <= Money())
            continue;
        THeldLot &lot = FLots[order[k]].Held;
        if (atNoCost)
            lot.TakeFree(parts[k]);
        else
            lot.Take(parts[k]);
        takes << TTake{lot.RowID, lot.TranID, parts[k], atNoCost ? kNoCostTake : 4};
    }
}

Money TLotMatcher::AverageCost(size_t index, Money need)
{
    LoadSums();
    const auto [amount, quantity] = HeldBefore(index);
    return vtinve::MulDiv(amount, need, quantity);
}

void TLotMatcher::Pass(size_t from, size_t end)
{
    for (size_t k = from; k < end; ++k) {
        FSumAmount += FLines[k].Amount;
        FSumQuantity += FLines[k].Quantity;
    }
}

THoldingAtTurn TLotMatcher::At(const TTurn &turn)
{
    LoadLots();
    LoadSums();
    THoldingAtTurn h;
    for (const Lot &l : FLots)
        if (l.Held.TranDate <= turn.Date)
            h.Lots << l.Held;
    h.Amount = FSumAmount;
    h.Quantity = FSumQuantity;
    for (const TScopeLine &l : FLines)
        if (l.Date == turn.Date && l.TranID > turn.TranID && l.Quantity > Money()) {
            h.Amount += l.Amount;
            h.Quantity += l.Quantity;
        }
    return h;
}

void TLotMatcher::WriteTakes(int tranId, int objeId, const QList<TTake> &takes)
{
    // Takes written again give the old ones back first (LoadLots gives back
    // every consumer's, as stored).
    if (!FStored.value(tranId).isEmpty())
        LoadLots();
    const QList<TTake> foreign = FForeign.take(tranId);
    for (const TTake &t : foreign)
        FGlobal.ExecSql(QStringLiteral("UPDATE TranBill SET SoldQuantity=ROUND(SoldQuantity-:Sold,4) WHERE ID=:ID"),
                        QVariantList{ToVariant(t.Quantity), t.RowID});
    if (foreign.isEmpty() && FStored.value(tranId) == takes)
        return;
    FGlobal.ExecSql(QStringLiteral("DELETE FROM ObjeCost WHERE TranID=:TranID"), QVariantList{tranId});
    for (const TTake &t : takes)
        FGlobal.ExecSql(QStringLiteral("INSERT INTO ObjeCost (TranID,ObjeID,SoldRowID,SoldTranID,SoldQuantity,CostType)"
                                       " Values (:TranID,:ObjeID,:SoldRowID,:SoldTranID,:SoldQuantity,:CostType)"),
                        QVariantList{tranId, objeId, t.RowID, t.LotTranID, ToVariant(t.Quantity), t.CostType});
    FStored.insert(tranId, takes);
}

void TLotMatcher::Flush()
{
    for (Lot &l : FLots) {
        if (l.Held.Sold == l.Stored)
            continue;
        FGlobal.ExecSql(QStringLiteral("UPDATE TranBill SET SoldQuantity=:Sold WHERE ID=:ID"),
                        QVariantList{ToVariant(l.Held.Sold), l.Held.RowID});
        l.Stored = l.Held.Sold;
    }
}

} // namespace vtlots

// --- the holding at a turn ------------------------------------------------------------------

const THeldLot *THoldingAtTurn::Find(int rowId) const
{
    for (const THeldLot &l : Lots)
        if (l.RowID == rowId)
            return &l;
    return nullptr;
}

QList<TSoldLot> THoldingAtTurn::Take(int method, Money need, Money *cost) const
{
    QList<TSoldLot> takes;
    Money sum;
    Money taken;
    for (size_t i : vtlots::Candidates(Lots, [](const THeldLot &l) -> const THeldLot & { return l; },
                                       vtlots::MethodOrder(method), 0, TDateTime::FromMSecs(INT64_MAX))) {
        if (taken >= need)
            break;
        const THeldLot &lot = Lots[qsizetype(i)];
        const Money take = std::min(lot.Open(), need - taken);
        sum += lot.CostOfTake(take);
        taken += take;
        takes << TSoldLot{lot.RowID, take};
    }
    if (cost)
        *cost = SoldOff(need) ? Amount : sum;
    return takes;
}

bool THoldingAtTurn::SoldOff(Money need) const
{
    return Quantity > Money() && need == Quantity;
}

Money THoldingAtTurn::CostOf(const QList<TSoldLot> &picks) const
{
    // The picks of one lot are taken one after another.
    QHash<int, THeldLot> taken;
    Money cost;
    Money need;
    for (const TSoldLot &p : picks)
        need += p.Quantity;
    if (SoldOff(need))
        return Amount;
    for (const TSoldLot &p : picks) {
        const THeldLot *lot = Find(p.RowID);
        if (!lot)
            continue;
        auto it = taken.find(p.RowID);
        if (it == taken.end())
            it = taken.insert(p.RowID, *lot);
        cost += it->Take(p.Quantity);
    }
    return cost;
}

Money THoldingAtTurn::AverageCost(Money need) const
{
    return vtinve::MulDiv(Amount, need, Quantity);
}

Money THoldingAtTurn::AverageUnitCost() const
{
    return vtinve::MulDiv(Amount, Money(1), Quantity);
}
