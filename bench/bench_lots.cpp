// Part (h) of bench_ledger: lots. One securities account, one security, N
// alternating buys and sells (a sell never exceeds the holding), posted once
// with FIFO sells and once with average sells. Prints the posting time per
// buy and per sell, how one more sell at the end of the history compares
// with the same sell on a history of 100, how re-costing after a change of
// the first buy's quantity compares with posting the whole history, what a
// hand-picked sell's delete costs when the lot it gives back is the earliest
// open one, and whether the costs agree with an in-memory pass and the lot
// invariant holds.
#include "bench_lots.h"

#include "VtTransact.h"
#include "VtRelation.h"
#include "VtTransactInvest.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kSecurity = 79000001;

struct Trade
{
    bool Buy;
    TDateTime Date;
    Money Quantity;
    Money Cost;   // buys
    Money Credit; // sells
    int TranID = 0;
};

QList<Trade> Generate(int count, quint64 seed)
{
    std::mt19937_64 rng(seed);
    auto pick = [&rng](int n) { return int(rng() % quint64(n)); };
    QList<Trade> trades;
    Money held;
    TDateTime date = TDateTime::Encode(2015, 1, 1);
    for (int i = 0; i < count; ++i) {
        if (pick(3) == 0)
            date = date.AddDays(1); // about three trades a day
        Trade t;
        t.Date = date;
        t.Buy = i % 2 == 0;
        if (t.Buy) {
            t.Quantity = Money(100 * (1 + pick(10)));
            const Money price = Money::FromRaw(qint64(50000 + pick(450000)) / 100 * 100);
            t.Cost = t.Quantity * price + Money(5);
            held += t.Quantity;
        } else {
            t.Quantity = Money(1 + pick(int(held.Trunc())));
            const Money price = Money::FromRaw(qint64(50000 + pick(450000)) / 100 * 100);
            t.Credit = t.Quantity * price - Money(5);
            held -= t.Quantity;
        }
        trades << t;
    }
    return trades;
}

using vtinve::MulDiv;

// The cost of every sell matched in memory, in posting order (which is the
// (date, TranID) order): FIFO over the lots dated on or before the sell, or
// the average of everything before it plus the same-day buys after it.
QList<Money> InMemoryCosts(const QList<Trade> &trades, int method)
{
    QList<Money> costs;
    struct Lot
    {
        Money Quantity, Cost, Sold;
        TDateTime Date;
    };
    std::vector<Lot> lots;
    for (const Trade &t : trades)
        if (t.Buy)
            lots.push_back({t.Quantity, t.Cost, Money(), t.Date});
    Money sumAmount, sumQuantity;
    for (int i = 0; i < trades.size(); ++i) {
        const Trade &t = trades[i];
        if (t.Buy) {
            sumAmount += t.Cost;
            sumQuantity += t.Quantity;
            continue;
        }
        Money cost;
        if (method == 4) {
            Money a = sumAmount, q = sumQuantity;
            for (int j = i + 1; j < trades.size() && trades[j].Date == t.Date; ++j)
                if (trades[j].Buy) {
                    a += trades[j].Cost;
                    q += trades[j].Quantity;
                }
            cost = MulDiv(a, t.Quantity, q);
        } else {
            Money need = t.Quantity;
            for (Lot &l : lots) {
                if (need.IsZero() || l.Date > t.Date)
                    break;
                const Money take = std::min(need, l.Quantity - l.Sold);
                if (take <= Money())
                    continue;
                // The lot's cost of what is sold after the take less that before.
                cost += MulDiv(l.Cost, l.Sold + take, l.Quantity) - MulDiv(l.Cost, l.Sold, l.Quantity);
                l.Sold += take;
                need -= take;
            }
        }
        costs << cost;
        sumAmount -= cost;
        sumQuantity -= t.Quantity;
    }
    return costs;
}

struct Book
{
    std::unique_ptr<TGlobalObject> Global;
    int Secu = 0;
    int Cash = 0;
};

Book OpenLotBook(const QString &templatePath, const QString &path)
{
    QFile::remove(path);
    if (!QFile::copy(templatePath, path))
        throw EVtError(QStringLiteral("cannot copy the template book to ") + path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Book b;
    b.Global = std::make_unique<TGlobalObject>();
    b.Global->OpenDB(path);
    b.Global->Code().LoadBaseCurr();
    SetVtGlobalObject(b.Global.get());
    TGlobalObject &g = *b.Global;
    int ticket = 0;
    g.BeginTrans(ticket);
    TAccount *list = AcctList(g);
    for (int type : {20, 10}) {
        TAcctBasicItem *item = GetAcctItemClass(type)();
        list->TVtCollection::Add(item);
        item->SetNameField(type == 20 ? QStringLiteral("证券账户") : QStringLiteral("资金账户"));
        item->SetCurrID(g.Code().SC_BASECURR());
        item->Add();
        (type == 20 ? b.Secu : b.Cash) = item->ID();
    }
    g.ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName)"
                             " VALUES (:id,1,'测试股票','600999','2015-01-01 00:00:00',10,'人民币')"),
              QVariantList{kSecurity});
    g.CommitTrans(ticket);
    return b;
}

void CloseLotBook(Book &b)
{
    SetVtGlobalObject(nullptr);
    b.Global.reset();
}

// Posts one trade; returns its TranID.
int Post(Book &b, const Trade &t, int method)
{
    TGlobalObject &g = *b.Global;
    std::unique_ptr<TTransact> x;
    if (t.Buy) {
        x = std::make_unique<TSecuBuyTransact>(&g);
        x->SetDebitA(t.Cost);
        x->SetCreditB(t.Cost);
    } else {
        x = std::make_unique<TSecuSellTransact>(&g);
        x->SetCreditA(t.Credit);
        x->SetDebitB(t.Credit);
        x->SetCParam(method);
        x->SetPrice(MulDiv(t.Credit + Money(5), Money(1), t.Quantity));
        x->SetFee(Money(5));
    }
    x->SetTranDate(t.Date);
    x->SetAcctIDA(b.Secu);
    x->SetObjeIDA(kSecurity);
    x->SetAcctIDB(b.Cash);
    x->SetQuantity(t.Quantity);
    if (!x->Add())
        throw EVtError(QStringLiteral("a trade was refused: ") + x->RulesErrorMsg());
    return x->TranID();
}

// The median time of one more sell at the end of the history (each added
// and then deleted again, in its own database transaction).
double EndSell(Book &b, const TDateTime &date, int method)
{
    QList<double> times;
    for (int i = 0; i < 11; ++i) {
        Trade t{false, date, Money(1), Money(), Money(9), 0};
        TGlobalObject &g = *b.Global;
        int ticket = 0;
        g.BeginTrans(ticket);
        QElapsedTimer timer;
        timer.start();
        const int id = Post(b, t, method);
        times << double(timer.nsecsElapsed()) / 1e9;
        DeleteTransactByID(g, id, ttSecuSell);
        g.CommitTrans(ticket);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool InvariantHolds(TGlobalObject &g)
{
    const int orphans = NullToInt(g.SqlOneValue(QStringLiteral(
        "SELECT Count(*) FROM ObjeCost C WHERE NOT EXISTS (SELECT 1 FROM TranBill B WHERE B.ID=C.SoldRowID)")));
    const int off = NullToInt(g.SqlOneValue(QStringLiteral(
        "SELECT Count(*) FROM TranBill B WHERE B.Quantity>0 AND ABS(B.SoldQuantity-(SELECT IFNULL(SUM(C.SoldQuantity),0)"
        " FROM ObjeCost C WHERE C.SoldRowID=B.ID))>0.00005")));
    const int over = NullToInt(g.SqlOneValue(
        QStringLiteral("SELECT Count(*) FROM TranBill WHERE Quantity>0 AND SoldQuantity>Quantity+0.00005")));
    return orphans == 0 && off == 0 && over == 0;
}

bool CostsAgree(TGlobalObject &g, const QList<Trade> &trades, int method)
{
    const QList<Money> expected = InMemoryCosts(trades, method);
    int k = 0;
    for (const Trade &t : trades) {
        if (t.Buy)
            continue;
        const Money stored = NullToCurr(g.SqlOneValue(
            QStringLiteral("SELECT Amount FROM TranBill WHERE TranID=:T AND Quantity<0"), QVariantList{t.TranID}));
        if (stored != -expected[k++])
            return false;
    }
    return true;
}

} // namespace

bool RunLotsPart(const QString &templatePath, const QString &folder, int count, quint64 seed)
{
    const QList<Trade> generated = Generate(count, seed);
    const int small = std::min(100, int(generated.size()));
    std::printf("(h) lots: %d alternating buys and sells of one security, seed %llu\n", int(generated.size()),
                (unsigned long long)seed);
    std::printf("    sells by         per buy      per sell   end sell N/100   re-cost / post   costs agree   invariant"
                "   moved past / post   moved alone   picks freed / post\n");
    bool allGood = true;
    for (int method : {0, 4}) {
        QList<Trade> trades = generated;
        Book b = OpenLotBook(templatePath, folder + QStringLiteral("/lots%1.vtb").arg(method));
        TGlobalObject &g = *b.Global;
        double buyTime = 0, sellTime = 0;
        int buys = 0, sells = 0;
        QElapsedTimer all;
        all.start();
        int ticket = 0;
        g.BeginTrans(ticket);
        for (Trade &t : trades) {
            QElapsedTimer timer;
            timer.start();
            t.TranID = Post(b, t, method);
            (t.Buy ? buyTime : sellTime) += double(timer.nsecsElapsed()) / 1e9;
            (t.Buy ? buys : sells) += 1;
        }
        g.CommitTrans(ticket);
        const double postAll = buyTime + sellTime;
        const TDateTime end = trades.last().Date;
        const double endSellBig = EndSell(b, end, method);

        // Re-costing after a change of the first buy's quantity.
        ticket = 0;
        g.BeginTrans(ticket);
        QElapsedTimer timer;
        timer.start();
        {
            TSecuBuyTransact first(&g);
            first.LoadByID(trades.first().TranID);
            trades.first().Quantity = trades.first().Quantity + Money(50);
            first.SetQuantity(trades.first().Quantity);
            first.Modify();
        }
        const double recost = double(timer.nsecsElapsed()) / 1e9;
        g.CommitTrans(ticket);
        const bool agree = CostsAgree(g, trades, method);

        // A date change: the first buy moved past the trades of its next day
        // (the holding matched again from it), and a buy on a day of its own
        // moved a day that holds nothing else (nothing matched again).
        const auto moveDate = [&g](int tranId, const TDateTime &date) {
            int moveTicket = 0;
            g.BeginTrans(moveTicket);
            QElapsedTimer moveTimer;
            moveTimer.start();
            TSecuBuyTransact buy(&g);
            buy.LoadByID(tranId);
            buy.SetTranDate(date);
            buy.Modify();
            const double seconds = double(moveTimer.nsecsElapsed()) / 1e9;
            g.CommitTrans(moveTicket);
            return seconds;
        };
        const double movePast = moveDate(trades.first().TranID, trades.first().Date.AddDays(2));
        ticket = 0;
        g.BeginTrans(ticket);
        const int alone = Post(b, Trade{true, end.AddDays(30), Money(100), Money(1005), Money(), 0}, method);
        g.CommitTrans(ticket);
        const double moveAlone = moveDate(alone, end.AddDays(31));

        // A hand-picked sell at the end of the history that took one unit of
        // the earliest lot still open, deleted: the lot it gives back reopens
        // from its day, so the holding is matched again from there.
        // The lot is picked as the lot dialog offers lots: the first with a
        // unit open in the holding as the ledger matches it at the sell's
        // turn, which the sell's rules weigh it by (a lot's stored sold
        // quantity is not that: a lot it called open had nothing left).
        double pickedFreed = 0;
        const TDateTime pickedDate = end.AddDays(40);
        int early = 0;
        for (const THeldLot &lot :
             TInveSellBuyTransact::HoldingAtTurn(g, b.Secu, kSecurity, pickedDate, 0, true).Lots)
            if (lot.Open() >= Money(1)) {
                early = lot.RowID;
                break;
            }
        if (early > 0) {
            TSecuSellTransact picked(&g);
            picked.SetTranDate(pickedDate);
            picked.SetAcctIDA(b.Secu);
            picked.SetObjeIDA(kSecurity);
            picked.SetAcctIDB(b.Cash);
            picked.SetQuantity(Money(1));
            picked.SetPrice(Money(9));
            picked.SetCreditA(Money(9));
            picked.SetDebitB(Money(9));
            picked.SetCParam(5);
            picked.SoldLots() = {{early, Money(1)}};
            ticket = 0;
            g.BeginTrans(ticket);
            if (!picked.Add())
                throw EVtError(QStringLiteral("the picked sell was refused: ") + picked.RulesErrorMsg());
            g.CommitTrans(ticket);
            ticket = 0;
            g.BeginTrans(ticket);
            timer.restart();
            picked.Delete();
            pickedFreed = double(timer.nsecsElapsed()) / 1e9;
            g.CommitTrans(ticket);
        }
        const bool invariant = InvariantHolds(g);
        CloseLotBook(b);

        Book s = OpenLotBook(templatePath, folder + QStringLiteral("/lots%1small.vtb").arg(method));
        ticket = 0;
        s.Global->BeginTrans(ticket);
        for (int i = 0; i < small; ++i)
            Post(s, generated[i], method);
        s.Global->CommitTrans(ticket);
        const double endSellSmall = EndSell(s, generated[small - 1].Date, method);
        CloseLotBook(s);

        std::printf("    %-12s %9.3f ms  %9.3f ms  %13.2fx  %14.3fx   %-11s   %-9s   %16.3fx   %8.3f ms   %17.3fx\n",
                    method == 0 ? "FIFO" : "average", buys ? buyTime * 1000 / buys : 0.0,
                    sells ? sellTime * 1000 / sells : 0.0, endSellBig / endSellSmall, recost / postAll,
                    agree ? "yes" : "NO", invariant ? "yes" : "NO", movePast / postAll, moveAlone * 1000,
                    pickedFreed / postAll);
        allGood = allGood && agree && invariant;
    }
    std::printf("\n");
    return allGood;
}
