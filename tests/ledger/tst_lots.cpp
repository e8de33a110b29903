// Lots and the cost of sells: random histories of a fund account with two
// funds compared, after every operation, with a plain matching of the
// current transactions written here; and the worked cases.
#include "VtBookInvariants.h"
#include "VtTransactInvest.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

#include <QRandomGenerator>
#include <map>

using namespace trantest;

namespace {

constexpr int kFundA = 70000001;
constexpr int kFundB = 70000002;

// The rounding of a part of a lot's cost is the book's own rule.
using vtinve::MulDiv;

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
};

// A sell whose hand-picked lots stand; one that picked none is matched like
// FIFO rather than costing nothing.
bool Picked(const RefTran *t)
{
    return t->K == kSell && t->HasPicks && !t->Picks.isEmpty();
}

bool Before(const RefTran *a, const RefTran *b)
{
    return a->Date != b->Date ? a->Date < b->Date : a->TranID < b->TranID;
}

// Matches the whole history afresh: picked lots of sells that still carry
// their picks are taken first; every other consumer in (date, TranID) order
// by its own method against the lots dated on or before it.
RefResult Match(const std::map<int, RefTran> &trans)
{
    RefResult res;
    for (int obje : {kFundA, kFundB}) {
        std::vector<const RefTran *> all;
        for (const auto &[id, t] : trans)
            if (t.Obje == obje)
                all.push_back(&t);
        std::sort(all.begin(), all.end(), Before);
        struct RefLot
        {
            const RefTran *T;
            Money Sold;
        };
        std::vector<RefLot> lots; // FIFO order
        std::map<int, size_t> lotIndex;
        Money held;
        for (const RefTran *t : all) {
            if (t->K == kBuy || t->K == kSplit || t->K == kAdjUp) {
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
            if (t->K == kBuy || t->K == kAdjUp || t->K == kSplit)
                lineAmount[t->TranID] = t->Cost;
            else if (t->K == kAdjDown)
                lineAmount[t->TranID] = -t->Cost.Abs();
        }
        for (const RefTran *t : all) {
            if (!Picked(t))
                continue;
            Money cost;
            for (const auto &[lot, q] : t->Picks) {
                RefLot &l = lots[lotIndex.at(lot)];
                l.Sold += q;
                cost += MulDiv(l.T->Cost, q, l.T->Qty);
                addRow(t->TranID, lot, q, 5);
            }
            lineAmount[t->TranID] = -cost;
        }
        for (size_t i = 0; i < all.size(); ++i) {
            const RefTran *x = all[i];
            if (!(x->K == kSell || x->K == kAdjDown) || Picked(x))
                continue;
            Money cost;
            if (x->Method == 4) {
                Money a, q;
                for (const RefTran *y : all) {
                    if (y == x)
                        continue;
                    const bool before = Before(y, x);
                    const bool sameDayLot =
                        y->Date == x->Date && y->TranID > x->TranID && (y->K == kBuy || y->K == kSplit || y->K == kAdjUp);
                    if (!before && !sameDayLot)
                        continue;
                    a += lineAmount[y->TranID];
                    q += (y->K == kSell || y->K == kAdjDown) ? -y->Qty : y->Qty;
                }
                cost = MulDiv(a, x->Qty, q);
            } else {
                const int method = x->Method >= 1 && x->Method <= 3 ? x->Method : 0;
                std::vector<size_t> cand;
                for (size_t k = 0; k < lots.size(); ++k)
                    if (lots[k].T->Date <= x->Date && lots[k].T->TranID != x->TranID && lots[k].Sold < lots[k].T->Qty)
                        cand.push_back(k);
                auto unitLess = [&lots](size_t p, size_t r) {
                    return (long double)lots[p].T->Cost.Raw() / lots[p].T->Qty.Raw()
                           < (long double)lots[r].T->Cost.Raw() / lots[r].T->Qty.Raw();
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
                    const Money take = std::min(need, l.T->Qty - l.Sold);
                    l.Sold += take;
                    need -= take;
                    cost += MulDiv(l.T->Cost, take, l.T->Qty);
                    addRow(x->TranID, l.T->TranID, take, method);
                }
            }
            if (x->K == kSell)
                lineAmount[x->TranID] = -cost;
        }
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

} // namespace

class TestLots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    // Scripts over one fund: "b<day> <qty> <cost>" buy, "s<day> <qty> m<method>
    // [lot#:qty ...]" sell at 10 without fee, "u<day> <qty> <cost>" increasing
    // and "j<day> <qty> <amount>" decreasing adjust (CParam 1), "d#" delete,
    // "D# <day>" move a transaction's date, "C#" edit its comment only, "O#"
    // move it to the second fund, "A# <cost>" give a buy another cost; #
    // counts the transactions added, from 1.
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
        QTest::newRow("a sell beyond the lots costs only what they hold")
            << "b1 100 100; b1 30 60; s2 150 m0" << "1:100:100:100 2:30:60:30 3:-150:-160:0 | 3>1:100 3>2:30 | 3:1340:1";
        QTest::newRow("average without earlier rows costs nothing") << "s2 10 m4" << "1:-10:0:0 | | 1:100:1";
        QTest::newRow("average of everything before it")
            << "b1 100 100; b2 100 300; s3 50 m4" << "1:100:100:0 2:100:300:0 3:-50:-100:0 | | 3:400:1";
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
        QTest::newRow("a real change of an earlier buy matches a picked sell like FIFO")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40; A1 150" << "1:100:150:40 2:100:200:0 3:-40:-60:0 | 3>1:40 | 3:340:1";
        QTest::newRow("a break-even sell posts no gain line")
            << "b1 100 1000; s2 100 m0" << "1:100:1000:100 2:-100:-1000:0 | 2>1:100 | 2:0:0";
        QTest::newRow("a decreasing adjust stays negative after an edit")
            << "u1 100 100; j2 30 40; C2" << "1:100:100:30 2:-30:-40:0 | 2>1:30 |";
        QTest::newRow("picked lots go back when their sell is deleted")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40; d3" << "1:100:100:0 2:100:200:0 | |";
        QTest::newRow("picked lots stay for their sell")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40" << "1:100:100:0 2:100:200:40 3:-40:-80:0 | 3>2:40 | 3:320:1";
        QTest::newRow("a change before a picked sell matches it like FIFO")
            << "b1 100 100; b1 100 200; s2 40 m5 2:40; b0 10 50"
            << "1:100:100:30 2:100:200:0 3:-40:-80:0 4:10:50:10 | 3>1:30 3>4:10 | 3:320:1";
        QTest::newRow("a back-dated buy keeps LIFO and average sells their own")
            << "b1 100 100; b2 100 300; s3 50 m1; s3 50 m4; b0 100 200"
            << "1:100:100:0 2:100:300:50 3:-50:-150:0 4:-50:-90:0 5:100:200:0 | 3>2:50 | 3:350:1 4:410:1";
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
        TranBook b;
        TAcctBasicItem *fund = b.Account(21, QStringLiteral("基金账户"));
        AddObject(b.book, kFundA, QStringLiteral("成长基金"), "1.5");
        AddObject(b.book, kFundB, QStringLiteral("债券基金"), "1.1");
        QList<int> ids; // script number - 1 -> TranID
        QHash<int, QList<TSoldLot>> rowOf;
        auto load = [&](int n) {
            std::unique_ptr<TTransact> t = CreateTransact(TTransact::GetTranType(ids.at(n - 1), b.G()), b.G());
            t->LoadByID(ids.at(n - 1));
            return t;
        };
        for (const QString &raw : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList f = raw.trimmed().split(QLatin1Char(' '));
            const QChar op = f[0].at(0);
            const int arg = f[0].mid(1).toInt();
            const auto invariants = qScopeGuard([&] {
                const QStringList faults = vttest::BookInvariantFaults(*b.G());
                if (!faults.isEmpty())
                    QFAIL(qPrintable(raw.trimmed() + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
            });
            if (op == u'd') {
                QVERIFY(load(arg)->Delete());
                continue;
            }
            if (op == u'D' || op == u'C' || op == u'O' || op == u'A') {
                std::unique_ptr<TTransact> t = load(arg);
                if (op == u'D')
                    t->SetTranDate(Day(2024, 5, 1 + f[1].toInt()));
                else if (op == u'A') {
                    t->SetDebitA(Amount(qPrintable(f[1])));
                    t->SetCreditB(t->DebitA());
                } else if (op == u'O')
                    t->SetObjeIDA(t->ObjeIDA() == kFundA ? kFundB : kFundA);
                else
                    t->SetComment(QStringLiteral("备注"));
                QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
                continue;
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
                for (int i = 3; i < f.size(); ++i) {
                    const QStringList pick = f[i].split(QLatin1Char(':'));
                    const int lotTran = ids.at(pick[0].toInt() - 1);
                    const int rowId = Count(b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND Quantity>0"),
                                            QVariantList{lotTran});
                    static_cast<TInveSellBuyTransact &>(*t).SoldLots().append({rowId, Amount(qPrintable(pick[1]))});
                }
            } else {
                t->SetCParam(op == u'j' ? 1 : 0);
                t->SetAmount(Amount(qPrintable(f[2])));
            }
            QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
            ids << t->TranID();
        }
        auto number = [&ids](int tranId) { return QString::number(ids.indexOf(tranId) + 1); };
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
        auto openLots = [&](int obje, const TDateTime &date, int self) {
            // Lots a picker offers: open, dated on or before the sell.
            QList<std::pair<int, std::pair<int, Money>>> lots; // row ID, (TranID, open)
            auto q = b.book->OpenSql(QStringLiteral("SELECT ID,TranID,Quantity-SoldQuantity FROM TranBill WHERE AcctID=:A"
                                                    " AND ObjeID=:O AND Quantity>0 AND TranDate<=:D AND TranID<>:T"
                                                    " ORDER BY ID"),
                                     QVariantList{fund->ID(), obje, Dt(date), self});
            for (q->First(); !q->Eof(); q->Next()) {
                const Money open = NullToCurr(q->Fields(2).Value());
                if (open > Money())
                    lots.append({NullToInt(q->Fields(0).Value()), {NullToInt(q->Fields(1).Value()), open}});
            }
            b.book->CloseSql(q);
            return lots;
        };
        auto choosePicks = [&](RefTran &r, QList<TSoldLot> &picks) {
            r.Picks.clear();
            Money left = r.Qty;
            for (const auto &[rowId, lot] : openLots(r.Obje, r.Date, r.TranID)) {
                if (left.IsZero() || rng.bounded(3) == 0)
                    continue;
                Money q = std::min(lot.second, left);
                if (rng.bounded(2) == 0)
                    q = Money::FromRaw(qint64(rng.bounded(1, int(std::min<qint64>(q.Raw(), 2000000000)) + 1)));
                picks.append({rowId, q});
                r.Picks.append({lot.first, q});
                left -= q;
            }
            r.HasPicks = true;
        };
        // Picks survive only for the sell being saved; a real change from date
        // D on an object matches every later sell of that object afresh.
        auto dropPicks = [&model](int obje, const TDateTime &from, int saved) {
            for (auto &[id, t] : model)
                if (t.Obje == obje && t.Date >= from && id != saved && t.HasPicks) {
                    t.HasPicks = false;
                    t.Picks.clear();
                }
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

        // Each step commits once; VT_LOT_STEPS asks for longer histories.
        const int steps = qEnvironmentVariableIsSet("VT_LOT_STEPS") ? qEnvironmentVariableIntValue("VT_LOT_STEPS") : 80;
        for (int step = 0; step < steps; ++step) {
            const int roll = int(rng.bounded(100));
            QString what;
            // Each operation runs in one database transaction, as its callers
            // hold one.
            int ticket = 0;
            b.G()->BeginTrans(ticket);
            if (model.empty() || roll < 25) {
                RefTran r;
                r.Date = day();
                r.Obje = rng.bounded(2) ? kFundA : kFundB;
                const int k = int(rng.bounded(10));
                r.K = k < 5 ? kBuy : k < 6 ? kSplit : k < 8 ? kAdjUp : kAdjDown;
                r.Qty = money(300);
                r.Cost = r.K == kSplit ? Money() : money(600);
                r.Method = r.K == kAdjDown ? 1 + int(rng.bounded(4)) : 0;
                std::unique_ptr<TTransact> t = CreateTransact(typeOf(r.K), b.G());
                fill(*t, r);
                QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
                r.TranID = t->TranID();
                dropPicks(r.Obje, r.Date, r.TranID);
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
                sellCredit(r, Amount("1.2345"));
                TFundSellTransact t(b.G());
                fill(t, r);
                if (r.Method == 5)
                    choosePicks(r, t.SoldLots());
                QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
                r.TranID = t.TranID();
                // The picks were chosen before the ID was drawn.
                dropPicks(r.Obje, r.Date, r.TranID);
                model[r.TranID] = r;
                if (r.Method != 5 && rng.bounded(3) == 0) {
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
                        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranBill WHERE TranID=:T AND AcctType=1"
                                                              " AND GainLoss=1"),
                                       QVariantList{r.TranID}),
                                 0);
                    }
                }
                what = QStringLiteral("sell #%1 %2 obje %3 qty %4 m%5 picks %6")
                           .arg(r.TranID).arg(r.Date.ToDateText()).arg(r.Obje).arg(r.Qty.ToString())
                           .arg(r.Method).arg(r.Picks.size());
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
                        r.Cost = money(600);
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
                if (r.K == kSell)
                    sellCredit(r, t->Price());
                if (figures)
                    fill(*t, r);
                else if (change == 5)
                    t->SetTranDate(r.Date);
                auto *sb = dynamic_cast<TInveSellBuyTransact *>(t.get());
                QVERIFY(sb);
                bool picksChanged = false;
                if (r.K == kSell && r.Method == 5) {
                    // As the lot picker does: give back, pick again, save. A
                    // new quantity, object or day needs new picks; a note
                    // keeps them, or writes the same ones back.
                    const QList<TSoldLot> held = TInveSellBuyTransact::StoredSoldLots(*b.G(), r.TranID);
                    sb->LoadSoldLots();
                    const bool repick = figures || (change == 5 && !sb->SoldLotsFault(r.TranID).isEmpty())
                                        || (change == 4 && rng.bounded(2) == 0);
                    if (repick) {
                        // New picks bring the gain the picker shows for them.
                        if (change != 4) {
                            t->SetIParam(Money());
                            t->SetCategoryID(0);
                        }
                        sb->RollBackSold(r.TranID);
                        QList<TSoldLot> picks;
                        if (change == 4)
                            picks = held;
                        else
                            choosePicks(r, picks);
                        TInveSellBuyTransact::WriteSoldLots(*b.G(), r.TranID, r.Obje, picks);
                        sb->SoldLots() = picks;
                        picksChanged = !TInveSellBuyTransact::SameSoldLots(held, picks);
                        if (change == 4) {
                            // What it holds stands as picked now.
                            r.HasPicks = true;
                            r.Picks.clear();
                            for (const TSoldLot &p : std::as_const(picks))
                                r.Picks.append({Count(b.book, QStringLiteral("SELECT TranID FROM TranBill WHERE ID=:ID"),
                                                      QVariantList{p.RowID}),
                                                p.Quantity});
                        }
                    }
                }
                QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
                // Whether another record of the object stands on or between
                // the old day and the new one.
                bool passes = false;
                if (old.Date != r.Date)
                    for (const auto &[id, other] : model)
                        passes = passes
                                 || (id != r.TranID && other.Obje == r.Obje && std::min(old.Date, r.Date) <= other.Date
                                     && other.Date <= std::max(old.Date, r.Date));
                if (old.Obje != r.Obje) {
                    dropPicks(old.Obje, old.Date, r.TranID);
                    dropPicks(r.Obje, std::min(old.Date, r.Date), r.TranID);
                } else if (figures || picksChanged || passes) {
                    dropPicks(r.Obje, std::min(old.Date, r.Date), r.TranID);
                }
                what = QStringLiteral("modify #%1 change %2 -> %3 obje %4 qty %5 cost %6 picks %7%8")
                           .arg(r.TranID).arg(change).arg(r.Date.ToDateText()).arg(r.Obje)
                           .arg(r.Qty.ToString(), r.Cost.ToString()).arg(r.Picks.size())
                           .arg(picksChanged ? QStringLiteral(" new picks") : QString());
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
                }
                what = QStringLiteral("comment twice #%1").arg(r.TranID);
            } else {
                auto it = model.begin();
                std::advance(it, rng.bounded(quint32(model.size())));
                const RefTran r = it->second;
                std::unique_ptr<TTransact> t = CreateTransact(typeOf(r.K), b.G());
                t->LoadByID(r.TranID);
                QVERIFY(t->Delete());
                model.erase(it);
                dropPicks(r.Obje, r.Date, 0);
                what = QStringLiteral("delete #%1").arg(r.TranID);
            }
            b.G()->CommitTrans(ticket);
            log << what;

            // --- the book against the model ---
            const RefResult ref = Match(model);
            QStringList diff;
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
