// Lots and the cost of sells: random histories of a fund account with two
// funds compared, after every operation, with a plain matching of the
// current transactions written here; and the worked cases.
#include "VtBookInvariants.h"
#include "VtTransactInvest.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

#include <QRandomGenerator>
#include <limits>
#include <map>
#include <set>

using namespace trantest;

namespace {

constexpr int kFundA = 70000001;
constexpr int kFundB = 70000002;

// Histories made longer through VT_LOT_STEPS run past QtTest's five minutes
// a test function may take, unless a limit of its own was set.
[[maybe_unused]] const bool kLongHistoriesRunOut = [] {
    if (qEnvironmentVariableIsSet("VT_LOT_STEPS") && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    return true;
}();

// The rounding of a part of a lot's cost is the book's own rule.
using vtinve::MulDiv;

// A take of a lot costs the lot's cost of what is sold after it less that
// before it: a lot's takes add up to its cost of what they took.
Money TakeCost(const Money &cost, const Money &qty, const Money &sold, const Money &take)
{
    return MulDiv(cost, sold + take, qty) - MulDiv(cost, sold, qty);
}

enum Kind { kBuy, kSell, kSplit, kAdjUp, kAdjDown };

// One transaction as the reference model keeps it.
struct RefTran
{
    int TranID = 0;
    Kind K = kBuy;
    TDateTime Date;
    int Obje = 0;
    Money Qty;    // positive
    Money Cost;   // buy: DebitA; increasing adjust: Amount; decreasing adjust: entered Amount
    Money Credit; // sell proceeds
    Money Fee = Money::FromRaw(25000); // a sell's fee, 2.5 unless it was made to break even
    int Method = 0;
    QList<std::pair<int, Money>> Picks; // lot TranID, quantity
    bool HasPicks = false;
};

struct RefResult
{
    std::map<int, Money> LotSold;        // lot TranID -> SoldQuantity
    QStringList CostRows;                // "tran|lot|qty|type", sorted
    std::map<int, Money> SellAmount;     // sell TranID -> holding Amount
    std::map<int, Money> SellGain;       // sell TranID -> IParam
    std::map<int, Money> Holding;        // obje -> units
    std::set<int> GaveUp;                // picked sells whose picks no longer fit at their turn
};

// A sell whose hand-picked lots stand; one that picked none is matched like
// FIFO rather than costing nothing.
bool Picked(const RefTran *t)
{
    return t->K == kSell && t->HasPicks && !t->Picks.isEmpty();
}

bool IsLot(Kind k)
{
    return k == kBuy || k == kSplit || k == kAdjUp;
}

// A place in the order consumers are matched in: (date, TranID).
struct RefTurn
{
    TDateTime Date;
    int TranID = 0;
    auto operator<=>(const RefTurn &) const = default;
};

bool Before(const RefTran *a, const RefTran *b)
{
    return a->Date != b->Date ? a->Date < b->Date : a->TranID < b->TranID;
}

// Where a matching stops to look at the lots: the turn of a consumer of
// obje; the lots' open quantities there, of those dated on or before it.
struct RefStop
{
    int Obje = 0;
    RefTurn Turn;
    std::map<int, Money> Open; // lot TranID -> open
};

// Matches the whole history afresh: every consumer in (date, TranID) order
// by its own method against the lots dated on or before it; a sell with
// picks takes them at its turn where they fit there (each lot of its object,
// dated on or before it, with that much open), else it gives them up and is
// matched like FIFO.
RefResult Match(const std::map<int, RefTran> &trans, RefStop *stop = nullptr)
{
    RefResult res;
    for (int obje : {kFundA, kFundB}) {
        std::vector<const RefTran *> all;
        for (const auto &[id, t] : trans)
            if (t.Obje == obje)
                all.push_back(&t);
        std::sort(all.begin(), all.end(), Before);
        // A lot something took at no cost is costed from then on by what was
        // left of its cost over what was left of its units (Base: what had
        // gone of it by then, BaseCost: what of its cost had).
        struct RefLot
        {
            const RefTran *T;
            Money Sold;
            Money Base;
            Money BaseCost;
            Money Open() const { return T->Qty - Sold; }
            Money Take(Money q)
            {
                const Money cost = TakeCost(T->Cost - BaseCost, T->Qty - Base, Sold - Base, q);
                Sold += q;
                return cost;
            }
            void TakeFree(Money q)
            {
                BaseCost += MulDiv(T->Cost - BaseCost, Sold - Base, T->Qty - Base);
                Sold += q;
                Base = Sold;
            }
        };
        std::vector<RefLot> lots; // FIFO order
        std::map<int, size_t> lotIndex;
        Money held;
        for (const RefTran *t : all) {
            if (IsLot(t->K)) {
                lotIndex[t->TranID] = lots.size();
                lots.push_back({t, Money()});
                held += t->Qty;
            } else {
                held -= t->Qty;
            }
        }
        res.Holding[obje] = held;
        auto addRow = [&res](int tran, int lot, Money q, int type) {
            res.CostRows << QStringLiteral("%1|%2|%3|%4").arg(tran).arg(lot).arg(q.ToString()).arg(type);
        };
        std::map<int, Money> lineAmount; // TranID -> holding Amount
        for (const RefTran *t : all) {
            if (IsLot(t->K))
                lineAmount[t->TranID] = t->Cost;
            else if (t->K == kAdjDown)
                lineAmount[t->TranID] = -t->Cost.Abs();
        }
        // The lots open for x, oldest first.
        auto candidates = [&lots](const RefTran *x) {
            std::vector<size_t> cand;
            for (size_t k = 0; k < lots.size(); ++k)
                if (lots[k].T->Date <= x->Date && lots[k].T->TranID != x->TranID && lots[k].Sold < lots[k].T->Qty)
                    cand.push_back(k);
            return cand;
        };
        // x's units from every open lot in proportion to what it has open:
        // lot k takes the share of the open units up to and with it, less
        // what the lots before it took; all of each when x takes more.
        auto takeAlike = [&](const RefTran *x, bool free, int type) {
            const std::vector<size_t> cand = candidates(x);
            Money open;
            for (size_t k : cand)
                open += lots[k].Open();
            Money upTo, before;
            Money cost;
            for (size_t k : cand) {
                RefLot &l = lots[k];
                upTo += l.Open();
                const Money share = x->Qty >= open ? upTo : MulDiv(upTo, x->Qty, open);
                const Money take = share - before;
                before = share;
                if (take.IsZero())
                    continue;
                if (free)
                    l.TakeFree(take);
                else
                    cost += l.Take(take);
                addRow(x->TranID, l.T->TranID, take, type);
            }
            return cost;
        };
        // The net cost and units held at x's turn: everything before it
        // and the lots of its day after it.
        auto heldAt = [&](const RefTran *x) {
            Money a, q;
            for (const RefTran *y : all) {
                if (y == x)
                    continue;
                const bool before = Before(y, x);
                const bool sameDayLot = y->Date == x->Date && y->TranID > x->TranID && IsLot(y->K);
                if (!before && !sameDayLot)
                    continue;
                a += lineAmount[y->TranID];
                q += (y->K == kSell || y->K == kAdjDown) ? -y->Qty : y->Qty;
            }
            return std::pair<Money, Money>{a, q};
        };
        const bool stopHere = stop && stop->Obje == obje;
        auto lookAtStop = [&] {
            for (const RefLot &l : lots)
                if (l.T->Date <= stop->Turn.Date)
                    stop->Open[l.T->TranID] = l.T->Qty - l.Sold;
        };
        bool stopped = false;
        for (size_t i = 0; i < all.size(); ++i) {
            const RefTran *x = all[i];
            if (stopHere && !(RefTurn{x->Date, x->TranID} < stop->Turn)) {
                lookAtStop();
                stopped = true;
                break;
            }
            if (!(x->K == kSell || x->K == kAdjDown))
                continue;
            Money cost;
            bool picked = Picked(x);
            if (picked) {
                std::map<int, Money> want;
                Money total;
                for (const auto &[lot, q] : x->Picks) {
                    want[lot] += q;
                    total += q;
                }
                for (const auto &[lot, q] : want) {
                    const auto at = lotIndex.find(lot);
                    if (at == lotIndex.end() || lots[at->second].T->Date > x->Date
                        || q > lots[at->second].T->Qty - lots[at->second].Sold)
                        picked = false;
                }
                if (total != x->Qty)
                    picked = false;
                if (!picked)
                    res.GaveUp.insert(x->TranID);
            }
            if (picked) {
                for (const auto &[lot, q] : x->Picks) {
                    cost += lots[lotIndex.at(lot)].Take(q);
                    addRow(x->TranID, lot, q, 5);
                }
            } else if (x->K == kAdjDown && x->Cost.IsZero()) {
                // A decrease at cost 0 takes units alike and no cost.
                takeAlike(x, true, 6);
            } else if (x->Method == 4) {
                const auto [a, q] = heldAt(x);
                cost = MulDiv(a, x->Qty, q);
                // Its units come from every lot alike.
                takeAlike(x, false, 4);
            } else {
                const int method = x->Method >= 1 && x->Method <= 3 ? x->Method : 0;
                std::vector<size_t> cand = candidates(x);
                // By the cost per unit of what is left of each lot.
                auto unitLess = [&lots](size_t p, size_t r) {
                    const RefLot &x = lots[p];
                    const RefLot &y = lots[r];
                    return __int128((x.T->Cost - x.BaseCost).Raw()) * (y.T->Qty - y.Base).Raw()
                           < __int128((y.T->Cost - y.BaseCost).Raw()) * (x.T->Qty - x.Base).Raw();
                };
                if (method == 1)
                    std::reverse(cand.begin(), cand.end());
                else if (method == 2)
                    std::stable_sort(cand.begin(), cand.end(), unitLess);
                else if (method == 3)
                    std::stable_sort(cand.begin(), cand.end(), [&](size_t p, size_t r) { return unitLess(r, p); });
                Money need = x->Qty;
                for (size_t k : cand) {
                    if (need.IsZero())
                        break;
                    RefLot &l = lots[k];
                    const Money take = std::min(need, l.Open());
                    cost += l.Take(take);
                    need -= take;
                    addRow(x->TranID, l.T->TranID, take, method);
                }
            }
            if (x->K == kSell) {
                // A sell of all that is held takes all the cost held.
                const auto [a, q] = heldAt(x);
                if (q > Money() && x->Qty == q)
                    cost = a;
                lineAmount[x->TranID] = -cost;
            }
        }
        if (stopHere && !stopped)
            lookAtStop();
        for (const RefLot &l : lots)
            res.LotSold[l.T->TranID] = l.Sold;
        for (const RefTran *t : all)
            if (t->K == kSell) {
                res.SellAmount[t->TranID] = lineAmount[t->TranID];
                res.SellGain[t->TranID] = t->Credit + lineAmount[t->TranID];
            }
    }
    res.CostRows.sort();
    return res;
}

// A fund account's history written from a script (see TestLots::workedCases),
// one database transaction a step; a step refused as the script expects
// rolls back.
class ScriptBook
{
public:
    ScriptBook()
    {
        fund = b.Account(21, QStringLiteral("基金账户"));
        AddObject(b.book, kFundA, QStringLiteral("成长基金"), "1.5");
        AddObject(b.book, kFundB, QStringLiteral("债券基金"), "1.1");
    }

    // What went otherwise than the script says, one line a step; empty when
    // every step went as written.
    QStringList Run(const QString &script)
    {
        QStringList faults;
        for (QString raw : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            raw = raw.trimmed();
            const bool refused = raw.endsWith(QLatin1Char('!'));
            if (refused)
                raw.chop(1);
            int ticket = 0;
            b.G()->BeginTrans(ticket);
            const std::unique_ptr<TTransact> t = Step(raw);
            const bool ok = FDone;
            if (refused) {
                b.G()->RollBackTrans(ticket);
                if (ok)
                    faults << raw + QStringLiteral(": saved");
                else if (!t->RulesErrorMsg().contains(QStringLiteral("卖出数量之和应为"))
                         && !t->RulesErrorMsg().contains(QStringLiteral("不够这笔卖出")))
                    faults << raw + QStringLiteral(": ") + t->RulesErrorMsg();
            } else {
                b.G()->CommitTrans(ticket);
                if (!ok)
                    faults << raw + QStringLiteral(": ") + t->RulesErrorMsg();
            }
            const QStringList broken = vttest::BookInvariantFaults(*b.G());
            if (!broken.isEmpty())
                faults << raw + QStringLiteral(": ") + broken.join(QStringLiteral("; "));
        }
        return faults;
    }

    int TranID(int number) const { return ids.at(number - 1); }
    QString Number(int tranId) const { return QString::number(ids.indexOf(tranId) + 1); }
    int RowOf(int number)
    {
        return Count(b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND Quantity>0"),
                     QVariantList{TranID(number)});
    }

    TranBook b;
    TAcctBasicItem *fund = nullptr;
    QList<int> ids; // script number - 1 -> TranID

private:
    std::unique_ptr<TTransact> Load(int n)
    {
        std::unique_ptr<TTransact> t = CreateTransact(TTransact::GetTranType(TranID(n), b.G()), b.G());
        t->LoadByID(TranID(n));
        return t;
    }
    // The lot lines of the picks "lot#:qty ..." from field from on.
    QList<TSoldLot> PicksFrom(const QStringList &f, int from)
    {
        QList<TSoldLot> picks;
        for (int i = from; i < f.size(); ++i) {
            const QStringList pick = f[i].split(QLatin1Char(':'));
            picks.append({RowOf(pick[0].toInt()), Amount(qPrintable(pick[1]))});
        }
        return picks;
    }
    // Runs one step; FDone says whether it was saved.
    std::unique_ptr<TTransact> Step(const QString &raw)
    {
        const QStringList f = raw.split(QLatin1Char(' '));
        const QChar op = f[0].at(0);
        const int arg = f[0].mid(1).toInt();
        if (op == u'd') {
            std::unique_ptr<TTransact> t = Load(arg);
            FDone = t->Delete();
            return t;
        }
        if (op == u'N') {
            // A buy given another quantity and cost.
            std::unique_ptr<TTransact> t = Load(arg);
            t->SetQuantity(Amount(qPrintable(f[1])));
            if (t->TranType() == ttFundAdjust) {
                t->SetAmount(Amount(qPrintable(f[2])));
            } else {
                t->SetDebitA(Amount(qPrintable(f[2])));
                t->SetCreditB(t->DebitA());
            }
            FDone = t->Modify();
            return t;
        }
        if (op == u'v') {
            // A dividend that lowers the holding's cost.
            auto t = std::make_unique<TFundBonusTransact>(b.G());
            t->SetTranDate(Day(2024, 5, 1 + arg));
            t->SetAcctIDA(fund->ID());
            t->SetObjeIDA(kFundA);
            t->SetAcctIDB(b.cash->ID());
            t->SetCParam(1);
            t->SetCreditA(Amount(qPrintable(f[1])));
            t->SetDebitB(t->CreditA());
            FDone = t->Add();
            if (FDone)
                ids << t->TranID();
            return t;
        }
        if (op == u'D' || op == u'C' || op == u'O' || op == u'A' || op == u'Q' || op == u'R') {
            std::unique_ptr<TTransact> t = Load(arg);
            if (op == u'D' || op == u'R')
                t->SetTranDate(Day(2024, 5, 1 + f[1].toInt()));
            if (op == u'A') {
                t->SetDebitA(Amount(qPrintable(f[1])));
                t->SetCreditB(t->DebitA());
            } else if (op == u'O') {
                t->SetObjeIDA(t->ObjeIDA() == kFundA ? kFundB : kFundA);
            } else if (op == u'C') {
                t->SetComment(QStringLiteral("备注"));
            } else if (op == u'Q' || op == u'R') {
                // A new quantity brings the gain its cost gives.
                t->SetQuantity(Amount(qPrintable(f[op == u'Q' ? 1 : 2])));
                t->SetCreditA(t->Quantity().Abs() * Amount("10"));
                t->SetDebitB(t->CreditA());
                t->SetIParam(Money());
                t->SetCategoryID(0);
            }
            if (op == u'R') {
                // As the lot picker does: give back, pick again, save.
                auto &sell = static_cast<TInveSellBuyTransact &>(*t);
                const QList<TSoldLot> picks = PicksFrom(f, 3);
                sell.RollBackSold(t->TranID());
                TInveSellBuyTransact::WriteSoldLots(*b.G(), t->TranID(), t->ObjeIDA(), picks);
                sell.SoldLots() = picks;
            }
            FDone = t->Modify();
            return t;
        }
        if (op == u'x') {
            // A split 1 : ratio as its dialog stores it: the units held
            // through its day times the ratio are those after it.
            const TDateTime date = Day(2024, 5, 1 + arg);
            const Money before = NullToCurr(b.book->SqlOneValue(
                QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:A AND ObjeID=:O AND TranDate<:Next"),
                QVariantList{fund->ID(), kFundA, Dt(date.AddDays(1))}));
            auto t = std::make_unique<TFundSplitTransact>(b.G());
            t->SetTranDate(date);
            t->SetAcctIDA(fund->ID());
            t->SetObjeIDA(kFundA);
            t->SetQuantity(before * Amount(qPrintable(f[1])) - before);
            t->SetWParam(Amount(qPrintable(f[1])).ToString());
            t->SetLParam(before.ToString());
            FDone = t->Add();
            if (FDone)
                ids << t->TranID();
            return t;
        }
        const TTranType type = op == u'b' ? ttFundBuy : op == u's' ? ttFundSell : ttFundAdjust;
        std::unique_ptr<TTransact> t = CreateTransact(type, b.G());
        t->SetTranDate(Day(2024, 5, 1 + arg));
        t->SetAcctIDA(fund->ID());
        t->SetObjeIDA(kFundA);
        t->SetQuantity(Amount(qPrintable(f[1])));
        if (op == u'b') {
            t->SetAcctIDB(b.cash->ID());
            t->SetDebitA(Amount(qPrintable(f[2])));
            t->SetCreditB(t->DebitA());
        } else if (op == u's') {
            t->SetAcctIDB(b.cash->ID());
            t->SetPrice(Amount("10"));
            t->SetCreditA(t->Quantity() * Amount("10"));
            t->SetDebitB(t->CreditA());
            t->SetCParam(f[2].mid(1).toInt());
            static_cast<TInveSellBuyTransact &>(*t).SoldLots() = PicksFrom(f, 3);
        } else {
            t->SetCParam(op == u'j' ? 1 : 0);
            t->SetAmount(Amount(qPrintable(f[2])));
        }
        FDone = t->Add();
        if (FDone)
            ids << t->TranID();
        return t;
    }

    bool FDone = false;
};

} // namespace

class TestLots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    // Scripts over one fund: "b<day> <qty> <cost>" buy, "s<day> <qty> m<method>
    // [lot#:qty ...]" sell at 10 without fee, "u<day> <qty> <cost>" increasing
    // and "j<day> <qty> <amount>" decreasing adjust (CParam 1), "x<day>
    // <ratio>" a split 1 : ratio of what is held through its day, "d#" delete,
    // "D# <day>" move a transaction's date, "C#" edit its comment only, "O#"
    // move it to the second fund, "A# <cost>" give a buy another cost, "Q#
    // <qty>" give a sell another quantity, "N# <qty> <cost>" give a buy
    // (or an increasing adjust) another quantity and cost, "v<day> <amount>"
    // a dividend that lowers
    // the cost, "R# <day> <qty> lot#:qty ..." pick
    // a sell's lots again (with its day and quantity); # counts the
    // transactions added, from 1. A step ending in "!" is refused, saying
    // why (the reason is checked), and leaves the book as it was.
    // The book's invariants hold after every step. The result: each holding line
    // "#:quantity:amount:sold", the ObjeCost rows "sell>lot:qty", each sell's
    // "#:gain:gain lines".
    void workedCases_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("FIFO takes the lower TranID of one day")
            << "b1 100 100; b1 100 200; s2 50 m0" << "1:100:100:50 2:100:200:0 3:-50:-50:0 | 3>1:50 | 3:450:1";
        QTest::newRow("LIFO takes the higher TranID of one day")
            << "b1 100 100; b1 100 200; s2 50 m1" << "1:100:100:0 2:100:200:50 3:-50:-100:0 | 3>2:50 | 3:400:1";
        QTest::newRow("lowest unit cost first")
            << "b1 100 300; b2 100 100; s3 50 m2" << "1:100:300:0 2:100:100:50 3:-50:-50:0 | 3>2:50 | 3:450:1";
        QTest::newRow("highest unit cost first")
            << "b1 100 100; b2 100 300; s3 50 m3" << "1:100:100:0 2:100:300:50 3:-50:-150:0 | 3>2:50 | 3:350:1";
        // Half a lot taken at no cost leaves its whole cost on the half left:
        // 20 a unit against the second lot's 15.
        QTest::newRow("lowest cost first by what is left of a lot")
            << "b1 100 1000; j2 50 0; b3 100 1500; s4 50 m2"
            << "1:100:1000:50 2:-50:0:0 3:100:1500:50 4:-50:-750:0 | 2>1:50 4>3:50 | 4:-250:1";
        QTest::newRow("highest cost first by what is left of a lot")
            << "b1 100 1000; j2 50 0; b3 100 1500; s4 50 m3"
            << "1:100:1000:100 2:-50:0:0 3:100:1500:0 4:-50:-1000:0 | 2>1:50 4>1:50 | 4:-500:1";
        // The sell that takes all that is held takes all the cost left: the
        // dividend that lowered it too.
        QTest::newRow("a dividend lowering the cost goes with the last unit")
            << "b1 100 1000; v2 100; s3 40 m0; s4 60 m0"
            << "1:100:1000:100 3:-40:-400:0 4:-60:-500:0 | 3>1:40 4>1:60 | 3:0:0 4:100:1";
        QTest::newRow("a sell beyond the lots costs only what they hold")
            << "b1 100 100; b1 30 60; s2 150 m0" << "1:100:100:100 2:30:60:30 3:-150:-160:0 | 3>1:100 3>2:30 | 3:1340:1";
        QTest::newRow("average without earlier rows costs nothing") << "s2 10 m4" << "1:-10:0:0 | | 1:100:1";
        // An average sell costs the average and draws its units from every
        // lot alike, so a later sell of any method finds only what is left
        // and the cost goes with the last unit.
        QTest::newRow("average of everything before it, its units drawn from every lot alike")
            << "b1 100 100; b2 100 300; s3 50 m4" << "1:100:100:25 2:100:300:25 3:-50:-100:0 | 3>1:25 3>2:25 | 3:400:1";
        QTest::newRow("an average sell then a FIFO sell use up units and cost together")
            << "b1 1000 10000; b2 1000 20000; s3 1000 m4; s4 1000 m0"
            << "1:1000:10000:1000 2:1000:20000:1000 3:-1000:-15000:0 4:-1000:-15000:0 | 3>1:500 3>2:500 4>1:500 4>2:500"
               " | 3:-5000:1 4:-5000:1";
        QTest::newRow("an average sell entered before a LIFO sell leaves it what is left")
            << "b1 100 100; b2 100 300; s4 100 m1; s3 100 m4"
            << "1:100:100:100 2:100:300:100 3:-100:-200:0 4:-100:-200:0 | 3>1:50 3>2:50 4>1:50 4>2:50 | 3:800:1 4:800:1";
        // A decrease at cost 0 (a reverse split) takes units from every lot
        // alike and leaves the cost with the units that remain.
        QTest::newRow("a decrease at cost 0 leaves the whole cost to the units sold after it")
            << "b1 1000 10000; j2 500 0; s3 500 m0"
            << "1:1000:10000:1000 2:-500:0:0 3:-500:-10000:0 | 2>1:500 3>1:500 | 3:-5000:1";
        QTest::newRow("a decrease at cost 0 after a sell spreads what is left of each lot's cost")
            << "b1 100 100; b1 100 300; s2 50 m0; j3 75 0; s4 75 m0"
            << "1:100:100:100 2:100:300:100 3:-50:-50:0 4:-75:0:0 5:-75:-350:0 | 3>1:50 4>1:25 4>2:50 5>1:25 5>2:50"
               " | 3:450:1 5:400:1";
        QTest::newRow("a decrease at cost 0 entered before a sell costs the sell again")
            << "b1 100 100; s3 50 m0; j2 50 0" << "1:100:100:100 2:-50:-100:0 3:-50:0:0 | 2>1:50 3>1:50 | 2:400:1";
        QTest::newRow("a sell after a decrease at cost 0 edited alone still finds the cost left")
            << "b1 100 100; j2 50 0; s3 20 m0; Q3 30" << "1:100:100:80 2:-50:0:0 3:-30:-60:0 | 2>1:50 3>1:30 | 3:240:1";
        QTest::newRow("a decrease at cost 0 deleted gives the units their cost back")
            << "b1 100 100; s3 50 m0; j2 50 0; d3" << "1:100:100:50 2:-50:-50:0 | 2>1:50 | 2:450:1";
        // A split worked out anew to nothing gives back what was taken of it:
        // its takers are matched again.
        QTest::newRow("a split emptied by deleting its buy frees the lot a picked sell took")
            << "b1 1000 1000; x2 2; b3 1000 1500; s4 300 m5 2:300; d1"
            << "3:1000:1500:300 4:-300:-450:0 | 4>3:300 | 4:2550:1";
        QTest::newRow("the buy entered again fills the split, a later redemption takes it at its turn")
            << "b1 1000 1000; x2 2; b3 1000 1500; s4 300 m5 2:300; d1; b1 1000 1000; s5 2000 m0"
            << "2:1000:0:1000 3:1000:1500:300 4:-300:-300:0 5:1000:1000:1000 6:-2000:-1150:0"
               " | 4>5:300 6>2:1000 6>3:300 6>5:700 | 4:2700:1 6:18850:1";
        QTest::newRow("a buy dated before a sell re-matches it")
            << "b1 100 100; s3 50 m0; b0 100 300" << "1:100:100:0 2:-50:-150:0 3:100:300:50 | 2>3:50 | 2:350:1";
        QTest::newRow("deleting a consumed buy re-matches the sell")
            << "b1 100 100; b2 100 200; s3 50 m0; d1" << "2:100:200:50 3:-50:-100:0 | 3>2:50 | 3:400:1";
        // A date that passes another record of the holding, or comes onto its
        // day, matches the holding again; one that passes none keeps every
        // lot and every pick as it was.
        QTest::newRow("a buy moved past the sell that took it matches the sell again from what is left")
            << "b1 100 100; b2 100 200; s3 50 m0; D1 4" << "1:100:100:0 2:100:200:50 3:-50:-100:0 | 3>2:50 | 3:400:1";
        QTest::newRow("a buy moved onto its sell's day matches the sell again")
            << "s3 50 m0; b5 100 200; D2 3" << "1:-50:-100:0 2:100:200:50 | 1>2:50 | 1:400:1";
        QTest::newRow("a buy moved a day past no record keeps a later picked sell's picks")
            << "b1 100 100; b5 100 200; s6 40 m5 2:40; D1 2" << "1:100:100:0 2:100:200:40 3:-40:-80:0 | 3>2:40 | 3:320:1";
        QTest::newRow("a picked sell moved a day past no record keeps its picks and those after it")
            << "b1 100 100; b1 100 200; s3 40 m5 2:40; s5 30 m5 2:30; D3 4"
            << "1:100:100:0 2:100:200:70 3:-40:-80:0 4:-30:-60:0 | 3>2:40 4>2:30 | 3:320:1 4:240:1";
        QTest::newRow("a real change of a buy moved after its sell matches the sell again")
            << "b1 100 100; b2 100 200; s3 50 m0; D1 4; A1 150"
            << "1:100:150:0 2:100:200:50 3:-50:-100:0 | 3>2:50 | 3:400:1";
        QTest::newRow("deleting a lot moved after its picked sell leaves no pick of it behind")
            << "b1 100 100; b1 100 200; s2 40 m5 1:40; D1 5; d1" << "2:100:200:40 3:-40:-80:0 | 3>2:40 | 3:320:1";
        QTest::newRow("a comment edit keeps the lots and the cost")
            << "b1 100 100; s2 50 m0; C1" << "1:100:100:50 2:-50:-50:0 | 2>1:50 | 2:450:1";
        QTest::newRow("a comment edit of an earlier buy keeps a picked sell's lots")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40; C1" << "1:100:100:0 2:100:200:40 3:-40:-80:0 | 3>2:40 | 3:320:1";
        // A real change matches the holding again: a hand-picked sell keeps
        // its picks where they still fit at its turn, and only one whose
        // picks no longer fit is matched like FIFO.
        QTest::newRow("a real change of an earlier buy keeps a picked sell's picks that still fit")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40; A1 150" << "1:100:150:0 2:100:200:40 3:-40:-80:0 | 3>2:40 | 3:320:1";
        QTest::newRow("a sell entered before a picked sell that takes its lot matches it like FIFO")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40; s1 80 m1"
            << "1:100:100:40 2:100:200:80 3:-40:-40:0 4:-80:-160:0 | 3>1:40 4>2:80 | 3:360:1 4:640:1";
        QTest::newRow("a deleted lot matches the sell that picked it like FIFO")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40; d2" << "1:100:100:40 3:-40:-40:0 | 3>1:40 | 3:360:1";
        // A hand-picked sell takes its picks at its own turn: the consumers
        // before it are matched first, never around its picks.
        QTest::newRow("a picked sell moved past a sell that now takes its lot is refused; deleted, it frees the lot")
            << "b0 100 100; s0 100 m5 1:100; b1 100 200; s1 50 m0; D2 2!; d2"
            << "1:100:100:50 3:100:200:0 4:-50:-50:0 | 4>1:50 | 4:450:1";
        QTest::newRow("a sell short of lots behind a picked sell takes the lot its delete frees")
            << "b0 100 100; s0 100 m5 1:100; s1 50 m0; D2 2!; d2" << "1:100:100:50 3:-50:-50:0 | 3>1:50 | 3:450:1";
        QTest::newRow("a later buy leaves a picked sell and the sell after it their lots")
            << "b0 100 100; s0 100 m5 1:100; b1 100 200; s1 50 m0; D2 2!; b2 100 300"
            << "1:100:100:100 2:-100:-100:0 3:100:200:50 4:-50:-100:0 5:100:300:0 | 2>1:100 4>3:50 | 2:900:1 4:400:1";
        QTest::newRow("a picked sell moved with fewer new picks leaves the sell before it the lot")
            << "b0 100 100; s0 100 m5 1:100; b1 100 200; s1 50 m0; R2 2 36 1:36"
            << "1:100:100:86 2:-36:-36:0 3:100:200:0 4:-50:-50:0 | 2>1:36 4>1:50 | 2:324:1 4:450:1";
        QTest::newRow("a picked sell moved before a sell keeps its picks and the sell takes what is left")
            << "b0 100 100; b0 100 200; s2 50 m0; s3 40 m5 2:40; D4 1"
            << "1:100:100:50 2:100:200:40 3:-50:-50:0 4:-40:-80:0 | 3>1:50 4>2:40 | 3:450:1 4:320:1";
        // A consumer's save matches again only the consumers from its own
        // turn on; a lot of the day is a candidate of every consumer of it.
        QTest::newRow("a sell entered after a picked sell of its day leaves the picks")
            << "b0 100 100; b0 100 200; s1 40 m5 2:40; s1 30 m0"
            << "1:100:100:30 2:100:200:40 3:-40:-80:0 4:-30:-30:0 | 3>2:40 4>1:30 | 3:320:1 4:270:1";
        QTest::newRow("a buy of a picked sell's day leaves it its picks")
            << "b0 100 100; b0 100 200; s1 40 m5 2:40; b1 10 50"
            << "1:100:100:0 2:100:200:40 3:-40:-80:0 4:10:50:0 | 3>2:40 | 3:320:1";
        // Picks add up to what the sell sells.
        QTest::newRow("picks short of the quantity are refused") << "b0 100 100; s1 50 m5 1:40!" << "1:100:100:0 | |";
        QTest::newRow("picks beyond the quantity are refused") << "b0 100 100; s1 50 m5 1:60!" << "1:100:100:0 | |";
        QTest::newRow("a picked sell given another quantity without new picks is refused")
            << "b0 100 100; s1 40 m5 1:40; Q2 20!" << "1:100:100:40 2:-40:-40:0 | 2>1:40 | 2:360:1";
        QTest::newRow("a picked sell given another quantity with new picks")
            << "b0 100 100; s1 40 m5 1:40; R2 1 20 1:20" << "1:100:100:20 2:-20:-20:0 | 2>1:20 | 2:180:1";
        QTest::newRow("a break-even sell posts no gain line")
            << "b1 100 1000; s2 100 m0" << "1:100:1000:100 2:-100:-1000:0 | 2>1:100 | 2:0:0";
        QTest::newRow("a decreasing adjust stays negative after an edit")
            << "u1 100 100; j2 30 40; C2" << "1:100:100:30 2:-30:-40:0 | 2>1:30 |";
        QTest::newRow("picked lots go back when their sell is deleted")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40; d3" << "1:100:100:0 2:100:200:0 | |";
        QTest::newRow("picked lots stay for their sell")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40" << "1:100:100:0 2:100:200:40 3:-40:-80:0 | 3>2:40 | 3:320:1";
        QTest::newRow("a buy before a picked sell leaves it its picks")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40; b0 10 50"
            << "1:100:100:0 2:100:200:40 3:-40:-80:0 4:10:50:0 | 3>2:40 | 3:320:1";
        // A lot sold off in pieces: the take that empties it takes the rest
        // of its cost, so the holding keeps no cost (100 / 3 a unit).
        QTest::newRow("a lot sold off in thirds keeps no cost")
            << "b1 3 100; s2 1 m0; s3 1 m1; s4 1 m0"
            << "1:3:100:3 2:-1:-33.3333:0 3:-1:-33.3334:0 4:-1:-33.3333:0 | 2>1:1 3>1:1 4>1:1 | 2:-23.3333:1 3:-23.3334:1 4:-23.3333:1";
        QTest::newRow("a back-dated buy keeps LIFO and average sells their own")
            << "b1 100 100; b2 100 300; s3 50 m1; s3 50 m4; b0 100 200"
            << "1:100:100:20 2:100:300:60 3:-50:-150:0 4:-50:-90:0 5:100:200:20 | 3>2:50 4>1:20 4>2:10 4>5:20"
               " | 3:350:1 4:410:1";
        // An edited line keeps its ID, so what a consumer took stays taken
        // and is never taken twice.
        QTest::newRow("a buy taken by an adjust, edited twice, is not sold again")
            << "b1 100 100; j2 30 40; C1; C1; s3 80 m0"
            << "1:100:100:100 2:-30:-40:0 3:-80:-70:0 | 2>1:30 3>1:70 | 3:730:1";
        QTest::newRow("a buy taken by a break-even sell, edited twice, is not sold again")
            << "b1 100 1000; s2 100 m0; C1; C1; s3 50 m0"
            << "1:100:1000:100 2:-100:-1000:0 3:-50:0:0 | 2>1:100 | 2:0:0 3:500:1";
        QTest::newRow("an edited adjust keeps what it took")
            << "b1 100 100; j2 30 40; C2; C2; C1" << "1:100:100:30 2:-30:-40:0 | 2>1:30 |";
        QTest::newRow("a taken buy moved to another fund leaves nothing taken")
            << "b1 10 10; j2 8 8; C1; O1" << "1:10:10:0 2:-8:-8:0 | |";
        QTest::newRow("a taken buy moved away and back is taken again")
            << "b1 10 10; j2 8 8; O1; O1; C1" << "1:10:10:8 2:-8:-8:0 | 2>1:8 |";
        QTest::newRow("a deleted edited buy leaves its ID to no later lot")
            << "b1 10 10; j2 8 8; C1; d1; b1 10 30" << "2:-8:-8:0 3:10:30:8 | 2>3:8 |";
    }

    void workedCases()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        ScriptBook sb;
        const QStringList faults = sb.Run(script);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        TranBook &b = sb.b;
        TAcctBasicItem *fund = sb.fund;
        auto number = [&sb](int tranId) { return sb.Number(tranId); };
        QStringList lines, costs, gains;
        for (const QString &row : Rows(b.book, QStringLiteral("SELECT TranID,Quantity,Amount,SoldQuantity FROM TranBill"
                                                              " WHERE AcctID=:A AND Quantity<>0"),
                                       QVariantList{fund->ID()})) {
            const QStringList f = row.split(QLatin1Char('|'));
            lines << QStringList{number(f[0].toInt()), f[1], f[2], f[3]}.join(QLatin1Char(':'));
        }
        for (const QString &row : Rows(b.book, QStringLiteral("SELECT TranID,SoldTranID,SoldQuantity FROM ObjeCost")))
            costs << number(row.section(QLatin1Char('|'), 0, 0).toInt()) + QLatin1Char('>')
                         + number(row.section(QLatin1Char('|'), 1, 1).toInt()) + QLatin1Char(':')
                         + row.section(QLatin1Char('|'), 2, 2);
        for (const QString &row : Rows(b.book, QStringLiteral("SELECT R.TranID,R.IParam,(SELECT Count(*) FROM TranBill B"
                                                              " WHERE B.TranID=R.TranID AND B.GainLoss=1 AND B.AcctType=1)"
                                                              " FROM TranRecord R WHERE R.TranType=:T"),
                                       QVariantList{int(ttFundSell)}))
            gains << number(row.section(QLatin1Char('|'), 0, 0).toInt()) + QLatin1Char(':')
                         + row.section(QLatin1Char('|'), 1, 2).replace(QLatin1Char('|'), QLatin1Char(':'));
        lines.sort();
        costs.sort();
        gains.sort();
        QCOMPARE(QStringList({lines.join(QLatin1Char(' ')), costs.join(QLatin1Char(' ')), gains.join(QLatin1Char(' '))})
                     .join(QStringLiteral(" | ")).simplified(),
                 expected.simplified());
    }

    // The holding as a consumer finds it at its turn, which the lot dialog
    // and the gain preview show: the lots dated on or before its day less
    // what the consumers before it took, as the save will match them; what
    // later records took does not count. Probe "<day> <qty> m<method>
    // [#n]": a new sell of that day, or the stored record #n on that day.
    // Expected: each lot's "#:open" | what the method takes "#:qty ..." and
    // "=cost" | the average's cost of the quantity.
    void holdingAtTurn_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("expected");
        // Lots of 100 for 2005 (05-01) and 100 for 3005 (05-03); 50 sold on
        // 05-06 and 50 on 05-09, both FIFO: the first takes the first lot's
        // first half, the second its other half.
        const QString book = QStringLiteral("b0 100 2005; s5 50 m0; b2 100 3005; s8 50 m0");
        QTest::newRow("a back-dated sell finds the lot a later sell took open")
            << book << "6 50 m0" << "1:50 3:100 | 1:50 =1002.5 | 1335.8333";
        QTest::newRow("by LIFO from the same lots") << book << "6 50 m1" << "1:50 3:100 | 3:50 =1502.5 | 1335.8333";
        QTest::newRow("a stored sell weighed on its own day leaves its own takes out")
            << book << "5 50 m0 #2" << "1:100 3:100 | 1:50 =1002.5 | 1252.5";
        QTest::newRow("a stored sell moved past a later one: that one is matched first, without it")
            << book << "9 50 m0 #2" << "1:50 3:100 | 1:50 =1002.5 | 1335.8333";
        QTest::newRow("more than is open takes what is there")
            << book << "6 200 m0" << "1:50 3:100 | 1:50 3:100 =4007.5 | 5343.3333";
        QTest::newRow("a lot of the day after the sell counts, one after its day does not")
            << "b0 100 100; s2 50 m4; b2 100 300; b3 100 500" << "2 50 m4 #2" << "1:100 3:100 | 1:50 =50 | 100";
        QTest::newRow("nothing held") << "" << "2 10 m4" << " | =0 | 0";
    }

    void holdingAtTurn()
    {
        QFETCH(QString, script);
        QFETCH(QString, probe);
        QFETCH(QString, expected);
        ScriptBook sb;
        const QStringList faults = sb.Run(script);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        const QStringList p = probe.split(QLatin1Char(' '));
        const int heldBy = p.size() > 3 ? sb.TranID(p[3].mid(1).toInt()) : 0;
        const Money need = Amount(qPrintable(p[1]));
        const THoldingAtTurn held = TInveSellBuyTransact::HoldingAtTurn(*sb.b.G(), sb.fund->ID(), kFundA,
                                                                        Day(2024, 5, 1 + p[0].toInt()), heldBy, heldBy == 0);
        QStringList lots;
        for (const THeldLot &l : held.Lots)
            lots << sb.Number(l.TranID) + QLatin1Char(':') + l.Open().ToString();
        QStringList takes;
        Money cost;
        for (const TSoldLot &t : held.Take(p[2].mid(1).toInt(), need, &cost))
            takes << sb.Number(NullToInt(sb.b.book->SqlOneValue(QStringLiteral("SELECT TranID FROM TranBill WHERE ID=:ID"),
                                                                 QVariantList{t.RowID})))
                         + QLatin1Char(':') + t.Quantity.ToString();
        takes << QLatin1Char('=') + cost.ToString();
        QCOMPARE(QStringList({lots.join(QLatin1Char(' ')), takes.join(QLatin1Char(' ')), held.AverageCost(need).ToString()})
                     .join(QStringLiteral(" | ")),
                 expected);
    }

    // A sell matched again as a later transaction posts its new gain in the
    // form its own posting used.
    void laterGainForms_data()
    {
        QTest::addColumn<QString>("stored"); // "computed", "amount-only", "break-even"
        QTest::addColumn<QString>("expected");
        // Buy 100 for 1000, sell 100 at 10 (proceeds 1000); a back-dated buy
        // of 100 for 500 then becomes the FIFO lot: gain 500.
        QTest::newRow("category line") << "computed" << "500|cat110:0:500";
        QTest::newRow("amount-only line keeps its form") << "amount-only" << "500|fund:-500";
        QTest::newRow("no line before: a category by the sign") << "break-even" << "500|cat110:0:500";
    }

    void laterGainForms()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TranBook b;
        TAcctBasicItem *fund = b.Account(21, QStringLiteral("基金账户"));
        AddObject(b.book, kFundA, QStringLiteral("成长基金"), "1.5");
        int type = 0;
        const int cat110 = b.G()->Code().InexSysID(110, type);
        auto buy = [&](int day, const char *cost) {
            TFundBuyTransact t(b.G());
            t.SetTranDate(Day(2024, 5, day));
            t.SetAcctIDA(fund->ID());
            t.SetObjeIDA(kFundA);
            t.SetQuantity(Amount("100"));
            t.SetDebitA(Amount(cost));
            QVERIFY(t.Add());
        };
        buy(2, "1000");
        TFundSellTransact sell(b.G());
        sell.SetTranDate(Day(2024, 5, 3));
        sell.SetAcctIDA(fund->ID());
        sell.SetObjeIDA(kFundA);
        sell.SetQuantity(Amount("100"));
        sell.SetPrice(Amount("10"));
        sell.SetCreditA(Amount("1000"));
        if (stored == QLatin1String("amount-only"))
            sell.SetIParam(Amount("7")); // a gain the caller keeps, booked on the holding
        QVERIFY(sell.Add());
        buy(1, "500");
        QStringList lines;
        for (const QString &row : Rows(b.book, QStringLiteral("SELECT AcctID,Debit,Credit,Amount,Quantity FROM TranBill"
                                                              " WHERE TranID=:T AND (AcctType=1 AND GainLoss=1 OR Quantity=0)"
                                                              " AND AcctID<>:C"),
                                       QVariantList{sell.TranID(), b.cash->ID()})) {
            const QStringList f = row.split(QLatin1Char('|'));
            if (f[0].toInt() == fund->ID())
                lines << QStringLiteral("fund:") + f[3];
            else
                lines << (f[0].toInt() == cat110 ? QStringLiteral("cat110") : f[0]) + QLatin1Char(':') + f[1] + QLatin1Char(':') + f[2];
        }
        const QString iparam = NullToStr(
            b.book->SqlOneValue(QStringLiteral("SELECT IParam FROM TranRecord WHERE TranID=:T"), QVariantList{sell.TranID()}));
        QCOMPARE(iparam + QLatin1Char('|') + lines.join(QLatin1Char(' ')), expected);
    }

    void calcSellCost()
    {
        TranBook b;
        TAcctBasicItem *fund = b.Account(21, QStringLiteral("基金账户"));
        AddObject(b.book, kFundA, QStringLiteral("成长基金"), "1.5");
        TFundBuyTransact lot(b.G());
        lot.SetTranDate(Day(2024, 5, 1));
        lot.SetAcctIDA(fund->ID());
        lot.SetObjeIDA(kFundA);
        lot.SetQuantity(Amount("3"));
        lot.SetDebitA(Amount("10"));
        QVERIFY(lot.Add());
        TFundSellTransact probe(b.G());
        // A third of 10, to four decimals; the part no lot holds costs nothing.
        QCOMPARE(probe.CalcSellCost(0, 999, Day(2024, 5, 2), fund->ID(), kFundA, -Amount("1")), -Amount("3.3333"));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TranID,SoldQuantity,CostType FROM ObjeCost")),
                 QStringList{QStringLiteral("999|1|0")});
        probe.RollBackSold(999);
        QCOMPARE(probe.CalcSellCost(4, 999, Day(2024, 5, 2), fund->ID(), kFundA, Amount("1.5")), Amount("5"));
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM ObjeCost")), 0);
        QCOMPARE(probe.CalcSellCost(1, 999, Day(2024, 5, 2), fund->ID(), kFundA, Amount("5")), Amount("10"));
        QCOMPARE(Count(b.book, QStringLiteral("SELECT SoldQuantity FROM TranBill WHERE TranID=:T"), QVariantList{lot.TranID()}), 3);
    }

    // A holding sold off in odd pieces at prices with three decimals, each
    // sell by the method of the row (5: the lots picked by hand, the newest
    // first): nothing is held and nothing of the cost is left, and each gain
    // is the money its sell booked (its amount, in cents) less its cost, so
    // the gains add up to what the money account received less what it paid.
    void soldOffInOddPieces_data()
    {
        QTest::addColumn<int>("method");
        for (int method = 0; method <= 5; ++method)
            QTest::addRow("method %d", method) << method;
    }

    void soldOffInOddPieces()
    {
        QFETCH(int, method);
        TranBook b;
        TAcctBasicItem *fund = b.Account(21, QStringLiteral("基金账户"));
        AddObject(b.book, kFundA, QStringLiteral("成长基金"), "1.5");
        const QList<std::pair<const char *, const char *>> buys{{"7", "100.01"}, {"11", "33.33"}, {"3", "10.07"}};
        for (int i = 0; i < buys.size(); ++i) {
            TFundBuyTransact t(b.G());
            t.SetTranDate(Day(2024, 5, 1 + i));
            t.SetAcctIDA(fund->ID());
            t.SetObjeIDA(kFundA);
            t.SetAcctIDB(b.cash->ID());
            t.SetQuantity(Amount(buys[i].first));
            t.SetDebitA(Amount(buys[i].second));
            t.SetCreditB(t.DebitA());
            QVERIFY(t.Add());
        }
        const QList<std::pair<const char *, const char *>> sells{{"3", "12.345"}, {"5", "9.871"}, {"4", "3.003"},
                                                                 {"6", "7.997"}, {"3", "11.449"}};
        for (int i = 0; i < sells.size(); ++i) {
            TFundSellTransact t(b.G());
            t.SetTranDate(Day(2024, 6, 1 + i));
            t.SetAcctIDA(fund->ID());
            t.SetObjeIDA(kFundA);
            t.SetAcctIDB(b.cash->ID());
            t.SetQuantity(Amount(sells[i].first));
            t.SetPrice(Amount(sells[i].second));
            t.SetFee(Amount("0.5"));
            // The money the sell books is in cents.
            const Money gross = t.Quantity() * t.Price() - t.Fee();
            const Money amount = Money::FromRaw((gross.Raw() + 50) / 100 * 100);
            t.SetCreditA(amount);
            t.SetDebitB(amount);
            t.SetCParam(method);
            if (method == 5) {
                const THoldingAtTurn held =
                    TInveSellBuyTransact::HoldingAtTurn(*b.G(), fund->ID(), kFundA, t.TranDate(), 0, true);
                t.SoldLots() = held.Take(1, t.Quantity());
            }
            QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
            const Money cost = -NullToCurr(b.book->SqlOneValue(
                QStringLiteral("SELECT Amount FROM TranBill WHERE TranID=:T AND Quantity<0"), QVariantList{t.TranID()}));
            QCOMPARE(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT IParam FROM TranRecord WHERE TranID=:T"),
                                                    QVariantList{t.TranID()})),
                     amount - cost);
        }
        QCOMPARE(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:A AND ObjeID=:O"),
                                                QVariantList{fund->ID(), kFundA})),
                 Money());
        QCOMPARE(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT SUM(Amount) FROM TranBill WHERE AcctID=:A AND ObjeID=:O"),
                                                QVariantList{fund->ID(), kFundA})),
                 Money());
        const Money gains = NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT SUM(IParam) FROM TranRecord WHERE TranType=:T"),
                                                           QVariantList{int(ttFundSell)}));
        const Money received = NullToCurr(b.book->SqlOneValue(
            QStringLiteral("SELECT SUM(Debit)-SUM(Credit) FROM TranBill WHERE AcctID=:A"), QVariantList{b.cash->ID()}));
        QCOMPARE(gains, received);
        QCOMPARE(gains.Raw() % 100, 0);
    }

    // A holding sold off costs nothing, whatever was edited before: units
    // given at no cost, a rights issue, a dividend that lowered the cost, a
    // reverse split (a decrease at cost 0), sells by every method, then the
    // rights issue and the bonus units edited; the rest is sold by the
    // method of the row.
    void soldOffAfterEdits_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("method");
        const QString history = QStringLiteral(
            "b1 1000 10000; u2 1000 0; b3 1000 6000; b4 300 1200; v5 100; j6 1650 0; s7 300 m0; s8 200 m5 2:200;"
            " s9 100 m1; s10 100 m4; N4 200 800; N2 800 0");
        for (int method = 0; method <= 4; ++method)
            QTest::addRow("the rest sold by method %d", method) << history << method;
        QTest::newRow("edited before the reverse split is entered")
            << QStringLiteral("b1 1000 10000; u2 1000 0; b3 1000 6000; N2 800 0; j6 1500 0; v7 100; s8 300 m2") << 3;
        QTest::newRow("a sell between moved before the dividend")
            << QStringLiteral("b1 1000 10000; b3 1000 6000; v5 100; j6 1000 0; s7 300 m4; s8 200 m1; D6 2") << 0;
    }
    void soldOffAfterEdits()
    {
        QFETCH(QString, script);
        QFETCH(int, method);
        ScriptBook sb;
        QStringList faults = sb.Run(script);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        const QString held = QStringLiteral("SELECT SUM(%1) FROM TranBill WHERE AcctID=:A AND ObjeID=:O");
        const QVariantList holding{sb.fund->ID(), kFundA};
        const Money rest = NullToCurr(sb.b.book->SqlOneValue(held.arg(QStringLiteral("Quantity")), holding));
        QVERIFY(rest > Money());
        faults = sb.Run(QStringLiteral("s28 %1 m%2").arg(rest.ToString()).arg(method));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(NullToCurr(sb.b.book->SqlOneValue(held.arg(QStringLiteral("Quantity")), holding)), Money());
        QCOMPARE(NullToCurr(sb.b.book->SqlOneValue(held.arg(QStringLiteral("Amount")), holding)), Money());
        // Every sell's gain is its money less its cost.
        QCOMPARE(Rows(sb.b.book, QStringLiteral("SELECT R.TranID FROM TranRecord R JOIN TranBill B ON B.TranID=R.TranID"
                                                " AND B.AcctID=:A AND B.Quantity<0 WHERE R.TranType=:T"
                                                " AND R.IParam<>ROUND(B.Credit+B.Amount,4)"),
                      QVariantList{sb.fund->ID(), int(ttFundSell)}),
                 QStringList());
    }

    // The same over random histories: buys, units at no cost, dividends
    // that lower the cost, reverse splits and sells of every method but
    // the picked, then earlier buys given other quantities and costs; the
    // holding sold off at the end costs nothing.
    void soldOffAfterRandomEdits_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {3u, 17u, 2024u, 65537u, 777777u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void soldOffAfterRandomEdits()
    {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        ScriptBook sb;
        const QString held = QStringLiteral("SELECT SUM(%1) FROM TranBill WHERE AcctID=:A AND ObjeID=:O");
        const QVariantList holding{sb.fund->ID(), kFundA};
        auto units = [&] { return NullToCurr(sb.b.book->SqlOneValue(held.arg(QStringLiteral("Quantity")), holding)); };
        auto part = [&](Money of, int most) {
            return Money::FromRaw(qint64(rng.bounded(1, int(std::max<qint64>(2, of.Raw() * most / 100)))));
        };
        QStringList script;
        QList<std::pair<int, QString>> lots; // script number, "b" or "u"
        for (int day = 1; day <= 20; ++day) {
            const Money have = units();
            const int pick = int(rng.bounded(10));
            QString step;
            if (have <= Money() || pick < 3) {
                step = QStringLiteral("b%1 %2 %3").arg(day).arg(rng.bounded(1, 2000)).arg(rng.bounded(1, 30000));
                lots.append({int(sb.ids.size()) + 1, QStringLiteral("b")});
            } else if (pick == 3) {
                step = QStringLiteral("u%1 %2 0").arg(day).arg(rng.bounded(1, 500));
                lots.append({int(sb.ids.size()) + 1, QStringLiteral("u")});
            } else if (pick == 4) {
                step = QStringLiteral("v%1 %2").arg(day).arg(rng.bounded(1, 300));
            } else if (pick == 5) {
                step = QStringLiteral("j%1 %2 0").arg(day).arg(part(have, 50).ToString());
            } else {
                step = QStringLiteral("s%1 %2 m%3").arg(day).arg(part(have, 60).ToString()).arg(rng.bounded(5));
            }
            script << step;
            const QStringList faults = sb.Run(step);
            QVERIFY2(faults.isEmpty(), qPrintable(script.join(QStringLiteral("; ")) + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
        }
        // Earlier lots edited: more units (so no sell is left short), another cost.
        for (int edit = 0; edit < 4 && !lots.isEmpty(); ++edit) {
            const auto &[number, kind] = lots.at(int(rng.bounded(int(lots.size()))));
            const QString quantity = NullToStr(sb.b.book->SqlOneValue(
                QStringLiteral("SELECT Quantity FROM TranBill WHERE TranID=:T AND Quantity>0"), QVariantList{sb.TranID(number)}));
            const Money more = Amount(qPrintable(quantity)) + Money(int(rng.bounded(0, 300)));
            const QString step = QStringLiteral("N%1 %2 %3").arg(number).arg(more.ToString())
                                     .arg(kind == QLatin1String("u") ? 0 : int(rng.bounded(1, 30000)));
            script << step;
            const QStringList faults = sb.Run(step);
            QVERIFY2(faults.isEmpty(), qPrintable(script.join(QStringLiteral("; ")) + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
        }
        const Money rest = units();
        if (rest > Money()) {
            const QString step = QStringLiteral("s28 %1 m%2").arg(rest.ToString()).arg(rng.bounded(5));
            script << step;
            const QStringList faults = sb.Run(step);
            QVERIFY2(faults.isEmpty(), qPrintable(script.join(QStringLiteral("; ")) + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
            QCOMPARE(units(), Money());
            QVERIFY2(NullToCurr(sb.b.book->SqlOneValue(held.arg(QStringLiteral("Amount")), holding)).IsZero(),
                     qPrintable(script.join(QStringLiteral("; "))));
        }
    }

    void randomHistories_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {7u, 1234u, 99001u, 424242u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void randomHistories()
    {
        QFETCH(quint32, seed);
        TranBook b;
        TAcctBasicItem *fund = b.Account(21, QStringLiteral("基金账户"));
        AddObject(b.book, kFundA, QStringLiteral("成长基金"), "1.5");
        AddObject(b.book, kFundB, QStringLiteral("债券基金"), "1.1");
        int catType = 0;
        const int cat110 = b.G()->Code().InexSysID(110, catType);
        const int cat142 = b.G()->Code().InexSysID(142, catType);
        QRandomGenerator rng(seed);
        std::map<int, RefTran> model;
        QStringList log;

        auto day = [&rng] { return Day(2024, 5, 1 + int(rng.bounded(4))); };
        auto money = [&rng](int maxUnits) { return Money::FromRaw(qint64(rng.bounded(1, maxUnits * 10000 + 1))); };
        // What a record of a kind carries: a decrease is entered at cost 0
        // (as a reverse split is) one time in three.
        auto costOf = [&](Kind k) {
            return k == kSplit || (k == kAdjDown && rng.bounded(3) == 0) ? Money() : money(600);
        };
        auto rowOf = [&](int lotTran) {
            return Count(b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND Quantity>0"), QVariantList{lotTran});
        };
        // What is open of each lot at a sell's turn, from the model: the sell
        // r (its TranID 0 while new) saved where it now stands, the consumers
        // before it matched again without it.
        auto openAtTurn = [&](const RefTran &r) {
            std::map<int, RefTran> others = model;
            others.erase(r.TranID);
            RefStop stop{r.Obje, RefTurn{r.Date, r.TranID > 0 ? r.TranID : std::numeric_limits<int>::max()}, {}};
            Match(others, &stop);
            return stop.Open;
        };
        // Picks that add up to the sell's quantity, from the lots open at its
        // turn, as the lot dialog lets them be chosen: random parts first,
        // then what is left from the lots in order. A sell larger than what
        // is open sells what is open; none when nothing is.
        auto choosePicks = [&](RefTran &r, const std::map<int, Money> &open, QList<TSoldLot> &picks) {
            r.Picks.clear();
            picks.clear();
            Money total;
            for (const auto &[lot, q] : open)
                if (q > Money())
                    total += q;
            if (total.IsZero())
                return false;
            if (r.Qty > total)
                r.Qty = Money::FromRaw(qint64(rng.bounded(quint32(1), quint32(std::min<qint64>(total.Raw(), 2000000000)) + 1)));
            std::map<int, Money> taken;
            Money left = r.Qty;
            for (const auto &[lot, q] : open) {
                if (left.IsZero() || q <= Money() || rng.bounded(3) == 0)
                    continue;
                const Money most = std::min(q, left);
                const Money part = Money::FromRaw(qint64(rng.bounded(quint32(1), quint32(std::min<qint64>(most.Raw(), 2000000000)) + 1)));
                taken[lot] += part;
                left -= part;
            }
            for (const auto &[lot, q] : open) {
                const Money more = std::min(q - taken[lot], left);
                if (more > Money()) {
                    taken[lot] += more;
                    left -= more;
                }
            }
            for (const auto &[lot, q] : taken)
                if (q > Money()) {
                    r.Picks.append({lot, q});
                    picks.append({rowOf(lot), q});
                }
            r.HasPicks = true;
            return true;
        };
        auto fill = [&](TTransact &t, const RefTran &r) {
            t.SetTranDate(r.Date);
            t.SetAcctIDA(fund->ID());
            t.SetObjeIDA(r.Obje);
            t.SetQuantity(r.Qty);
            t.SetIParam(Money());
            t.SetCategoryID(0);
            t.SetCParam(r.Method);
            switch (r.K) {
            case kBuy:
                t.SetAcctIDB(b.cash->ID());
                t.SetDebitA(r.Cost);
                t.SetCreditB(r.Cost);
                t.SetPrice(MulDiv(r.Cost, Money(1), r.Qty));
                break;
            case kSell: {
                t.SetAcctIDB(b.cash->ID());
                const Money price = t.Price().IsZero() ? Amount("1.2345") : t.Price();
                t.SetPrice(price);
                t.SetFee(r.Fee);
                t.SetCreditA(r.Credit);
                t.SetDebitB(r.Credit);
                break;
            }
            case kSplit:
                t.SetDebitA(Money());
                break;
            case kAdjUp:
            case kAdjDown:
                t.SetAmount(r.Cost);
                break;
            }
        };
        auto typeOf = [](Kind k) {
            switch (k) {
            case kBuy:
                return ttFundBuy;
            case kSell:
                return ttFundSell;
            case kSplit:
                return ttFundSplit;
            default:
                return ttFundAdjust;
            }
        };
        auto sellCredit = [](RefTran &r, Money price) { r.Credit = r.Qty * price - r.Fee; };
        // The hand-picked sells an operation matched again like FIFO.
        std::set<int> named;
        auto noteNamed = [&named](TTransact &t) {
            if (auto *trade = dynamic_cast<TInveSellBuyTransact *>(&t))
                for (const TRecostedSell &r : trade->TakeRecostedPicks())
                    named.insert(r.TranID);
        };

        // Each step commits once; VT_LOT_STEPS asks for longer histories.
        const int steps = qEnvironmentVariableIsSet("VT_LOT_STEPS") ? qEnvironmentVariableIntValue("VT_LOT_STEPS") : 80;
        for (int step = 0; step < steps; ++step) {
            const int roll = int(rng.bounded(100));
            QString what;
            // Each operation runs in one database transaction, as its callers
            // hold one; a refused one is rolled back whole.
            int ticket = 0;
            b.G()->BeginTrans(ticket);
            bool refused = false;
            if (model.empty() || roll < 25) {
                RefTran r;
                r.Date = day();
                r.Obje = rng.bounded(2) ? kFundA : kFundB;
                const int k = int(rng.bounded(10));
                r.K = k < 5 ? kBuy : k < 6 ? kSplit : k < 8 ? kAdjUp : kAdjDown;
                r.Qty = money(300);
                r.Cost = costOf(r.K);
                r.Method = r.K == kAdjDown ? 1 + int(rng.bounded(4)) : 0;
                std::unique_ptr<TTransact> t = CreateTransact(typeOf(r.K), b.G());
                fill(*t, r);
                QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
                noteNamed(*t);
                r.TranID = t->TranID();
                model[r.TranID] = r;
                what = QStringLiteral("add %1 #%2 %3 obje %4 qty %5 cost %6 m%7")
                           .arg(int(r.K)).arg(r.TranID).arg(r.Date.ToDateText()).arg(r.Obje)
                           .arg(r.Qty.ToString(), r.Cost.ToString()).arg(r.Method);
            } else if (roll < 55) {
                RefTran r;
                r.K = kSell;
                r.Date = day();
                r.Obje = rng.bounded(2) ? kFundA : kFundB;
                r.Qty = money(250);
                r.Method = int(rng.bounded(6));
                TFundSellTransact t(b.G());
                QList<TSoldLot> picks;
                if (r.Method == 5 && !choosePicks(r, openAtTurn(r), picks))
                    r.Method = 0;
                sellCredit(r, Amount("1.2345"));
                fill(t, r);
                t.SoldLots() = picks;
                // Half the sells book the gain the lot dialog shows for them:
                // the holding at their own turn, whatever was entered after.
                const bool shownGain = rng.bounded(2) == 0;
                if (shownGain) {
                    const THoldingAtTurn held =
                        TInveSellBuyTransact::HoldingAtTurn(*b.G(), fund->ID(), r.Obje, r.Date, 0, true);
                    Money cost;
                    if (r.Method == 4)
                        cost = held.AverageCost(r.Qty);
                    else if (r.Method == 5)
                        cost = held.CostOf(picks);
                    else
                        held.Take(r.Method, r.Qty, &cost);
                    const Money gain = r.Credit - cost;
                    t.SetIParam(gain);
                    t.SetCategoryID(gain.IsZero() ? 0 : gain > Money() ? cat110 : cat142);
                }
                QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
                noteNamed(t);
                r.TranID = t.TranID();
                model[r.TranID] = r;
                if (r.Method != 5 && !shownGain && rng.bounded(3) == 0) {
                    // Break even: the fee takes what the proceeds exceed the
                    // cost by, so the sell posts no gain line.
                    const Money cost = -Match(model).SellAmount.at(r.TranID);
                    const Money gross = r.Qty * Amount("1.2345");
                    if (gross >= cost) {
                        RefTran &even = model[r.TranID];
                        even.Fee = gross - cost;
                        even.Credit = cost;
                        TFundSellTransact e(b.G());
                        e.LoadByID(r.TranID);
                        fill(e, even);
                        QVERIFY2(e.Modify(), qPrintable(e.RulesErrorMsg()));
                        noteNamed(e);
                        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranBill WHERE TranID=:T AND AcctType=1"
                                                              " AND GainLoss=1"),
                                       QVariantList{r.TranID}),
                                 0);
                    }
                }
                what = QStringLiteral("sell #%1 %2 obje %3 qty %4 m%5 picks %6%7")
                           .arg(r.TranID).arg(r.Date.ToDateText()).arg(r.Obje).arg(r.Qty.ToString())
                           .arg(r.Method).arg(r.Picks.size()).arg(shownGain ? QStringLiteral(" shown gain") : QString());
            } else if (roll < 85) {
                auto it = model.begin();
                std::advance(it, rng.bounded(quint32(model.size())));
                RefTran &r = it->second;
                const RefTran old = r;
                std::unique_ptr<TTransact> t = CreateTransact(typeOf(r.K), b.G());
                t->LoadByID(r.TranID);
                QCOMPARE(t->TranID(), r.TranID);
                const int change = int(rng.bounded(6));
                // A change of figures matches the holding again; a note does
                // not, nor a date that passes no other record of the object
                // (one that does, or comes onto its day, changes the order
                // the holding is matched in).
                const bool figures = change <= 3 && !(change == 1 && (r.K == kSplit || r.K == kSell));
                switch (change) {
                case 0:
                    r.Qty = money(250);
                    break;
                case 1:
                    if (r.K != kSplit && r.K != kSell)
                        r.Cost = costOf(r.K);
                    break;
                case 2:
                    r.Date = day();
                    r.Qty = money(250);
                    break;
                case 3:
                    r.Obje = r.Obje == kFundA ? kFundB : kFundA;
                    break;
                case 4:
                    t->SetComment(QStringLiteral("改了备注"));
                    break;
                default:
                    r.Date = day();
                    break;
                }
                auto *sb = dynamic_cast<TInveSellBuyTransact *>(t.get());
                QVERIFY(sb);
                bool picksChanged = false;
                QString expectRefusal;
                if (r.K == kSell && r.Method == 5) {
                    // As the lot picker does: give back, pick again, save. A
                    // new quantity or object needs new picks; a move takes
                    // new ones or keeps its own; a note keeps them, or writes
                    // the same ones back.
                    const QList<TSoldLot> held = TInveSellBuyTransact::StoredSoldLots(*b.G(), r.TranID);
                    const bool repick = figures || (change == 5 && rng.bounded(2) == 0)
                                        || (change == 4 && Picked(&r) && rng.bounded(2) == 0);
                    if (repick) {
                        QList<TSoldLot> picks;
                        if (change == 4) {
                            picks = held;
                        } else {
                            // New picks bring the gain the picker shows for them.
                            t->SetIParam(Money());
                            t->SetCategoryID(0);
                            if (!choosePicks(r, openAtTurn(r), picks)) {
                                // Nothing to pick: the user takes FIFO.
                                r.Method = 0;
                                r.HasPicks = false;
                                r.Picks.clear();
                            }
                        }
                        if (r.K == kSell)
                            sellCredit(r, t->Price());
                        if (figures || r.Method != old.Method || r.Qty != old.Qty)
                            fill(*t, r);
                        else if (change == 5)
                            t->SetTranDate(r.Date);
                        sb->RollBackSold(r.TranID);
                        TInveSellBuyTransact::WriteSoldLots(*b.G(), r.TranID, r.Obje, picks);
                        sb->SoldLots() = picks;
                        picksChanged = !TInveSellBuyTransact::SameSoldLots(held, picks);
                        if (change == 4 && !picks.isEmpty()) {
                            // What it holds stands as picked now.
                            r.HasPicks = true;
                            r.Picks.clear();
                            for (const TSoldLot &p : std::as_const(picks))
                                r.Picks.append({Count(b.book, QStringLiteral("SELECT TranID FROM TranBill WHERE ID=:ID"),
                                                      QVariantList{p.RowID}),
                                                p.Quantity});
                        }
                    } else if (change == 5 && Picked(&r) && r.Date != old.Date) {
                        // Moved with its own picks: they are taken at its new
                        // turn, after the consumers before it; where they no
                        // longer fit, the save is refused.
                        const std::map<int, Money> open = openAtTurn(r);
                        std::map<int, Money> want;
                        for (const auto &[lot, q] : r.Picks)
                            want[lot] += q;
                        for (const auto &[lot, q] : want)
                            if (!open.count(lot) || q > open.at(lot))
                                expectRefusal = model.at(lot).Date > r.Date ? QStringLiteral("才买入")
                                                                           : QStringLiteral("不够这笔卖出");
                        t->SetTranDate(r.Date);
                    } else if (change == 5) {
                        t->SetTranDate(r.Date);
                    }
                } else {
                    if (r.K == kSell)
                        sellCredit(r, t->Price());
                    if (figures)
                        fill(*t, r);
                    else if (change == 5)
                        t->SetTranDate(r.Date);
                }
                const bool saved = t->Modify();
                if (!expectRefusal.isEmpty()) {
                    QVERIFY2(!saved, qPrintable(QStringLiteral("seed %1 step %2: the move of #%3 to %4 was saved")
                                                    .arg(seed).arg(step).arg(r.TranID).arg(r.Date.ToDateText())));
                    QVERIFY2(t->RulesErrorMsg().contains(expectRefusal), qPrintable(t->RulesErrorMsg()));
                    refused = true;
                    r = old;
                } else {
                    QVERIFY2(saved, qPrintable(QStringLiteral("seed %1 step %2: ").arg(seed).arg(step) + t->RulesErrorMsg()));
                    noteNamed(*t);
                }
                what = QStringLiteral("modify #%1 change %2 -> %3 obje %4 qty %5 cost %6 m%7 picks %8%9%10")
                           .arg(r.TranID).arg(change).arg((refused ? old : r).Date.ToDateText()).arg(r.Obje)
                           .arg(r.Qty.ToString(), r.Cost.ToString()).arg(r.Method).arg(r.Picks.size())
                           .arg(picksChanged ? QStringLiteral(" new picks") : QString(),
                                refused ? QStringLiteral(" refused") : QString());
            } else if (roll < 92) {
                // A lot some consumer took from, edited twice without a change
                // of figures: what was taken stays taken, once, and nothing
                // is matched again.
                const QVariant lot = b.book->SqlOneValue(
                    QStringLiteral("SELECT TranID FROM TranBill WHERE AcctID=:A AND Quantity>0 AND SoldQuantity>0"
                                   " ORDER BY ID DESC LIMIT 1"),
                    QVariantList{fund->ID()});
                const int lotTran = lot.isNull() ? model.begin()->first : NullToInt(lot);
                const RefTran &r = model.at(lotTran);
                for (int pass = 0; pass < 2; ++pass) {
                    std::unique_ptr<TTransact> t = CreateTransact(typeOf(r.K), b.G());
                    t->LoadByID(r.TranID);
                    t->SetComment(QStringLiteral("第%1次改备注").arg(pass + 1));
                    QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
                    noteNamed(*t);
                }
                what = QStringLiteral("comment twice #%1").arg(r.TranID);
            } else {
                auto it = model.begin();
                std::advance(it, rng.bounded(quint32(model.size())));
                const RefTran r = it->second;
                std::unique_ptr<TTransact> t = CreateTransact(typeOf(r.K), b.G());
                t->LoadByID(r.TranID);
                QVERIFY(t->Delete());
                noteNamed(*t);
                model.erase(it);
                what = QStringLiteral("delete #%1").arg(r.TranID);
            }
            if (refused)
                b.G()->RollBackTrans(ticket);
            else
                b.G()->CommitTrans(ticket);
            log << what;

            // --- the book against the model ---
            // Every hand-picked sell keeps its picks where they still fit at
            // its turn; one whose picks no longer fit is matched like FIFO from
            // then on, and the operation names it.
            const RefResult ref = Match(model);
            QStringList diff;
            for (int gaveUp : ref.GaveUp) {
                model.at(gaveUp).HasPicks = false;
                model.at(gaveUp).Picks.clear();
            }
            const std::set<int> expectNamed = refused ? std::set<int>() : ref.GaveUp;
            if (named != expectNamed) {
                QStringList got, want;
                for (int id : named)
                    got << QString::number(id);
                for (int id : expectNamed)
                    want << QString::number(id);
                diff << QStringLiteral("named %1 expected %2").arg(got.join(QLatin1Char(',')), want.join(QLatin1Char(',')));
            }
            named.clear();
            auto q = b.book->OpenSql(QStringLiteral("SELECT TranID,SoldQuantity,Quantity,Amount,TranType FROM TranBill"
                                                    " WHERE AcctID=:A AND Quantity<>0"),
                                     QVariantList{fund->ID()});
            for (q->First(); !q->Eof(); q->Next()) {
                const int tranId = NullToInt(q->Fields(0).Value());
                const Money quantity = NullToCurr(q->Fields(2).Value());
                if (quantity > Money()) {
                    const Money sold = NullToCurr(q->Fields(1).Value());
                    if (!ref.LotSold.count(tranId) || ref.LotSold.at(tranId) != sold)
                        diff << QStringLiteral("lot #%1 sold %2").arg(tranId).arg(sold.ToString());
                } else if (NullToInt(q->Fields(4).Value()) == int(ttFundSell)) {
                    const Money amount = NullToCurr(q->Fields(3).Value());
                    if (!ref.SellAmount.count(tranId) || ref.SellAmount.at(tranId) != amount)
                        diff << QStringLiteral("sell #%1 amount %2 expected %3")
                                    .arg(tranId)
                                    .arg(amount.ToString(), ref.SellAmount.count(tranId) ? ref.SellAmount.at(tranId).ToString()
                                                                                         : QStringLiteral("-"));
                }
            }
            b.book->CloseSql(q);
            const QStringList rows = Rows(b.book, QStringLiteral("SELECT TranID,SoldTranID,SoldQuantity,CostType FROM ObjeCost"));
            QStringList stored;
            for (const QString &row : rows) {
                const QStringList f = row.split(QLatin1Char('|'));
                stored << QStringLiteral("%1|%2|%3|%4").arg(f[0], f[1], Money::FromDouble(f[2].toDouble()).ToString(), f[3]);
            }
            stored.sort();
            if (stored != ref.CostRows)
                diff << QStringLiteral("ObjeCost %1 expected %2").arg(stored.join(QLatin1Char(' ')), ref.CostRows.join(QLatin1Char(' ')));
            for (const auto &[tranId, gain] : ref.SellGain) {
                const Money iparam = NullToCurr(
                    b.book->SqlOneValue(QStringLiteral("SELECT IParam FROM TranRecord WHERE TranID=:T"), QVariantList{tranId}));
                const QStringList line = Rows(b.book,
                                              QStringLiteral("SELECT AcctID,Debit,Credit FROM TranBill WHERE TranID=:T"
                                                             " AND AcctType=1 AND GainLoss=1"),
                                              QVariantList{tranId});
                QStringList expected;
                if (gain > Money())
                    expected << QStringLiteral("%1|0|%2").arg(cat110).arg(gain.ToString());
                else if (gain < Money())
                    expected << QStringLiteral("%1|%2|0").arg(cat142).arg((-gain).ToString());
                QStringList got;
                for (const QString &l : line) {
                    const QStringList f = l.split(QLatin1Char('|'));
                    got << QStringLiteral("%1|%2|%3").arg(f[0], Money::FromDouble(f[1].toDouble()).ToString(),
                                                           Money::FromDouble(f[2].toDouble()).ToString());
                }
                if (iparam != gain || got != expected)
                    diff << QStringLiteral("gain #%1 %2 [%3] expected %4 [%5]")
                                .arg(tranId)
                                .arg(iparam.ToString(), got.join(QLatin1Char(',')), gain.ToString(),
                                     expected.join(QLatin1Char(',')));
            }
            // Invariants: every lot's SoldQuantity is the sum of its rows, and
            // no row names a line that is gone.
            if (Count(b.book, QStringLiteral("SELECT Count(*) FROM ObjeCost C WHERE NOT EXISTS (SELECT 1 FROM TranBill B"
                                             " WHERE B.ID=C.SoldRowID AND B.TranID=C.SoldTranID)"))
                > 0)
                diff << QStringLiteral("ObjeCost names a missing line");
            if (Count(b.book, QStringLiteral("SELECT Count(*) FROM TranBill B WHERE B.Quantity>0 AND"
                                             " ABS(B.SoldQuantity-(SELECT IFNULL(SUM(C.SoldQuantity),0) FROM ObjeCost C"
                                             " WHERE C.SoldRowID=B.ID))>0.00005"))
                > 0)
                diff << QStringLiteral("SoldQuantity differs from its rows");
            auto holdings = [&] {
                QStringList out;
                for (const QString &row : Rows(b.book, QStringLiteral("SELECT ObjeID,Quantity FROM AcctBalance WHERE AcctID=:A"
                                                                      " ORDER BY ObjeID"),
                                               QVariantList{fund->ID()})) {
                    const QStringList f = row.split(QLatin1Char('|'));
                    const Money units = Money::FromDouble(f[1].toDouble());
                    if (!units.IsZero())
                        out << f[0] + QLatin1Char('=') + units.ToString();
                }
                return out;
            };
            QStringList expectedHold;
            for (const auto &[obje, units] : ref.Holding)
                if (!units.IsZero())
                    expectedHold << QString::number(obje) + QLatin1Char('=') + units.ToString();
            const QStringList posted = holdings();
            if (posted != expectedHold)
                diff << QStringLiteral("holdings %1 expected %2").arg(posted.join(QLatin1Char(' ')), expectedHold.join(QLatin1Char(' ')));
            fund->ReCalcBalance();
            if (holdings() != posted)
                diff << QStringLiteral("ReCalcBalance changed the holdings");
            diff << vttest::BookInvariantFaults(*b.G());
            if (!diff.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1 after step %2:\n  %3\noperations:\n  %4")
                                     .arg(seed)
                                     .arg(step)
                                     .arg(diff.join(QStringLiteral("\n  ")), log.join(QStringLiteral("\n  ")))));
        }
    }
};

VT_TEST_CLASS(TestLots)
#include "tst_lots.moc"
