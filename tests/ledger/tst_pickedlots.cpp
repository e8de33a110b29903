// A sell with lots picked by hand, and what the records around it may do to
// it: a save that changes nothing the cost depends on leaves it alone; a real
// change of an earlier record matches it again, keeping its picks where they
// still fit at its turn (like FIFO, and named, where they do not), and keeps
// its gain line, so the spread on that line stays; a move or a type change carries its
// picks along, and a move that would sell a lot before it was bought is
// refused, saying why.
#include "VtClipTran.h"
#include "VtTransactInvest.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

using namespace trantest;

namespace {

constexpr int kStock = 70000021;

// Buy 100 at 20 (fee 5) on 2013-04-02, sell 50 at 25 (fee 3, FIFO) on
// 2013-06-30, buy 100 at 30 (fee 5) on 2014-02-10, then sell 60 at 35 (fee
// 5) on 2014-03-12 picking 60 of the 2014 lot: cost 1803, gain 292; the gain
// is spread over four months.
struct PickBook
{
    PickBook()
    {
        secu = b.Account(20, QStringLiteral("股票"));
        other = b.Account(20, QStringLiteral("股票2"));
        AddObject(b.book, kStock, QStringLiteral("华夏股份"), "18");
        buy2013 = Buy(Day(2013, 4, 2), "100", "20", "5");
        names.insert(buy2013, QStringLiteral("2013"));
        sell2013 = Sell(Day(2013, 6, 30), "50", "25", "3", 0, {});
        buy2014 = Buy(Day(2014, 2, 10), "100", "30", "5");
        names.insert(buy2014, QStringLiteral("2014"));
        picked = Sell(Day(2014, 3, 12), "60", "35", "5", 5, {{LotLine(buy2014), Amount("60")}});
        gainLine = GainLine(picked);
        for (int m = 0; m < 4; ++m)
            b.book->ExecSql(QStringLiteral("INSERT INTO TranCost (BillID,TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,"
                                           "Debit,Credit,AcctType) VALUES (:B,:T,:D,:Y,:C,:R,:U,0,73,1)"),
                            QVariantList{gainLine, picked, Dt(Day(2014, 3 + m, 1)), int(ttSecuSell),
                                         Count(b.book, QStringLiteral("SELECT AcctID FROM TranBill WHERE ID=:ID"),
                                               QVariantList{gainLine}),
                                         b.cash->ID(), kCNY});
    }

    int Buy(const TDateTime &date, const char *qty, const char *price, const char *fee)
    {
        TSecuBuyTransact t(b.G());
        return Trade(t, date, qty, price, fee);
    }
    int Sell(const TDateTime &date, const char *qty, const char *price, const char *fee, int method,
             const QList<TSoldLot> &picks)
    {
        TSecuSellTransact t(b.G());
        t.SetCParam(method);
        t.SoldLots() = picks;
        return Trade(t, date, qty, price, fee);
    }
    // A trade of the stock through the money account: a buy pays quantity x
    // price + fee, a sell brings quantity x price - fee.
    int Trade(TInveSellBuyTransact &t, const TDateTime &date, const char *qty, const char *price, const char *fee)
    {
        t.SetTranDate(date);
        t.SetAcctIDA(secu->ID());
        t.SetObjeIDA(kStock);
        t.SetAcctIDB(b.cash->ID());
        t.SetQuantity(Amount(qty));
        t.SetPrice(Amount(price));
        t.SetFee(Amount(fee));
        const Money gross = Amount(qty) * Amount(price);
        if (t.SellBuyFlag() == ssbBuy) {
            t.SetDebitA(gross + Amount(fee));
            t.SetCreditB(t.DebitA());
        } else {
            t.SetCreditA(gross - Amount(fee));
            t.SetDebitB(t.CreditA());
        }
        if (!t.Add())
            qFatal("the trade was refused: %s", qPrintable(t.RulesErrorMsg()));
        return t.TranID();
    }
    int LotLine(int tranId)
    {
        return Count(b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND Quantity>0"), QVariantList{tranId});
    }
    int GainLine(int tranId)
    {
        return Count(b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND AcctType=1 AND GainLoss=1"),
                     QVariantList{tranId});
    }
    std::unique_ptr<TTransact> Load(int tranId) const
    {
        std::unique_ptr<TTransact> t = CreateTransact(TTransact::GetTranType(tranId, b.G()), b.G());
        t->LoadByID(tranId);
        return t;
    }
    // The picked sell as stored, or the record that took its place:
    // "cost|gain|its takes lot:quantity:method|each lot's sold quantity|the
    // holding's cost|the spread's rows and sum".
    QString Figures(int sell)
    {
        const Money cost = -NullToCurr(b.book->SqlOneValue(
            QStringLiteral("SELECT Amount FROM TranBill WHERE TranID=:T AND Quantity<0"), QVariantList{sell}));
        const Money gain =
            NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT IParam FROM TranRecord WHERE TranID=:T"), QVariantList{sell}));
        QStringList takes;
        for (const QString &row : Rows(b.book, QStringLiteral("SELECT SoldTranID,SoldQuantity,CostType FROM ObjeCost"
                                                              " WHERE TranID=:T"),
                                       QVariantList{sell})) {
            const QStringList f = row.split(QLatin1Char('|'));
            takes << names.value(f[0].toInt(), f[0]) + QLatin1Char(':') + f[1] + QLatin1Char(':') + f[2];
        }
        takes.sort();
        QStringList sold;
        for (const QString &row : Rows(b.book, QStringLiteral("SELECT TranID,SoldQuantity FROM TranBill WHERE AcctID=:A"
                                                              " AND Quantity>0"),
                                       QVariantList{secu->ID()})) {
            const QStringList f = row.split(QLatin1Char('|'));
            sold << names.value(f[0].toInt(), f[0]) + QLatin1Char('=') + f[1];
        }
        sold.sort();
        const Money holding = NullToCurr(b.book->SqlOneValue(
            QStringLiteral("SELECT SUM(Amount) FROM TranBill WHERE AcctID=:A AND ObjeID=:O"), QVariantList{secu->ID(), kStock}));
        // The spread names the sell's gain line, whichever it is now.
        const QString spread = QStringLiteral("%1 rows %2")
                                   .arg(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranCost WHERE BillID=:B AND TranID=:T"),
                                              QVariantList{GainLine(sell), sell}))
                                   .arg(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT SUM(Credit-Debit) FROM TranCost"
                                                                                      " WHERE BillID=:B"),
                                                                       QVariantList{GainLine(sell)}))
                                            .ToString());
        return QStringList{cost.ToString(), gain.ToString(), takes.join(QLatin1Char(' ')), sold.join(QLatin1Char(' ')),
                           holding.ToString(), spread}
            .join(QLatin1Char('|'));
    }
    // The records of the stock that are sells, as "date" each.
    QStringList SellDates()
    {
        return Rows(b.book, QStringLiteral("SELECT TranDate FROM TranRecord WHERE TranType=:T AND ObjeIDA=:O ORDER BY TranDate"),
                    QVariantList{int(ttSecuSell), kStock});
    }

    TranBook b;
    TAcctBasicItem *secu = nullptr;
    TAcctBasicItem *other = nullptr;
    int buy2013 = 0;
    int sell2013 = 0;
    int buy2014 = 0;
    int picked = 0;
    int gainLine = 0;
    QHash<int, QString> names;
};

// In one database transaction, as the pages that save, paste and retype
// hold one; returns the record that now stands for the picked sell, or 0
// when the step was refused (message then says why).
int RunStep(PickBook &p, const QString &step, QString &message)
{
    TGlobalObject &g = *p.b.G();
    int ticket = 0;
    g.BeginTrans(ticket);
    int result = p.picked;
    const auto modify = [&](int tranId, const std::function<void(TTransact &)> &change) {
        std::unique_ptr<TTransact> t = p.Load(tranId);
        change(*t);
        if (!t->Modify())
            qFatal("refused: %s", qPrintable(t->RulesErrorMsg()));
    };
    const auto paste = [&](bool cut, int acctId, const TDateTime &date) {
        TClipTran *clip = ClipTran(g);
        cut ? clip->Cut(p.picked) : clip->Copy(p.picked);
        const int pasted = clip->Paste(acctId, date);
        message = clip->ErrorMsg();
        return pasted > 0 ? pasted : 0;
    };
    if (step == QLatin1String("unchanged buy")) {
        modify(p.buy2013, [](TTransact &) {});
    } else if (step == QLatin1String("date, note and money account of the buy")) {
        modify(p.buy2013, [&](TTransact &t) {
            t.SetTranDate(Day(2013, 4, 5));
            t.SetComment(QStringLiteral("改了日期"));
            t.SetAcctIDB(p.b.bank->ID());
        });
    } else if (step == QLatin1String("buy moved past the earlier sell")) {
        modify(p.buy2013, [](TTransact &t) { t.SetTranDate(Day(2013, 7, 11)); });
    } else if (step == QLatin1String("picked sell a day later") || step == QLatin1String("picked sell before its lot")) {
        std::unique_ptr<TTransact> t = p.Load(p.picked);
        t->SetTranDate(step == QLatin1String("picked sell a day later") ? Day(2014, 3, 13) : Day(2014, 1, 15));
        if (!t->Modify()) {
            message = t->RulesErrorMsg();
            result = 0;
        }
    } else if (step == QLatin1String("unchanged picked sell")) {
        modify(p.picked, [](TTransact &) {});
    } else if (step == QLatin1String("unchanged earlier sell")) {
        modify(p.sell2013, [](TTransact &) {});
    } else if (step == QLatin1String("price of the buy")) {
        modify(p.buy2013, [](TTransact &t) {
            t.SetPrice(Amount("21"));
            t.SetDebitA(Amount("2105"));
            t.SetCreditB(Amount("2105"));
        });
    } else if (step == QLatin1String("quantity of the buy")) {
        modify(p.buy2013, [](TTransact &t) {
            t.SetQuantity(Amount("90"));
            t.SetDebitA(Amount("1805"));
            t.SetCreditB(Amount("1805"));
        });
    } else if (step == QLatin1String("buy added before")) {
        p.names.insert(p.Buy(Day(2013, 1, 5), "10", "18", "0"), QStringLiteral("early"));
    } else if (step == QLatin1String("buy deleted")) {
        if (!p.Load(p.buy2013)->Delete())
            qFatal("the buy was not deleted");
    } else if (step == QLatin1String("cut, pasted later")) {
        result = paste(true, p.secu->ID(), Day(2014, 3, 20, 14, 5));
    } else if (step == QLatin1String("cut, pasted on the lot's day")) {
        result = paste(true, p.secu->ID(), Day(2014, 2, 10));
    } else if (step == QLatin1String("cut, pasted before the lot")) {
        result = paste(true, p.secu->ID(), Day(2014, 1, 15));
    } else if (step == QLatin1String("cut, pasted into another account")) {
        result = paste(true, p.other->ID(), Day(2014, 3, 20));
    } else if (step == QLatin1String("copied")) {
        result = paste(false, p.secu->ID(), Day(2014, 3, 20));
    } else if (step == QLatin1String("retyped")) {
        // As a dialog changes a record's type: the record under its new type
        // (still carrying the stored TranID) takes the stored picks and the
        // old record's place, and is added; what hangs on the old one moves
        // over, then the old one goes.
        std::unique_ptr<TTransact> old = p.Load(p.picked);
        TSecuMatureTransact t(&g);
        t.SetTranID(p.picked);
        t.SetTranDate(old->TranDate());
        t.SetAcctIDA(old->AcctIDA());
        t.SetObjeIDA(old->ObjeIDA());
        t.SetAcctIDB(old->AcctIDB());
        t.SetQuantity(old->Quantity());
        t.SetPrice(old->Price());
        t.SetFee(old->Fee());
        t.SetCreditA(old->CreditA());
        t.SetDebitB(old->DebitB());
        t.SetCParam(5);
        t.LoadSoldLots();
        t.ReplaceRecord(p.picked);
        if (!t.Add())
            qFatal("refused: %s", qPrintable(t.RulesErrorMsg()));
        TakeOverTransactRows(g, p.picked, t.TranID());
        if (!old->Delete())
            qFatal("the old record stayed");
        result = t.TranID();
    } else {
        qFatal("no step %s", qPrintable(step));
    }
    if (result == 0)
        g.RollBackTrans(ticket);
    else
        g.CommitTrans(ticket);
    return result;
}

} // namespace

class TestPickedLots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void stepsAroundAPickedSell_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<bool>("sameGainLine"); // the sell's gain line kept its ID
        QTest::addColumn<QString>("message");   // why a paste was refused

        const QString asPicked = QStringLiteral("1803|292|2014:60:5|2013=50 2014=60|2204.5|4 rows 292");
        // Nothing the cost depends on changes: the sell keeps its lots.
        QTest::newRow("an unchanged save of the earlier buy") << "unchanged buy" << asPicked << true << "";
        QTest::newRow("a date, a note and a money account of the buy")
            << "date, note and money account of the buy" << asPicked << true << "";
        // A date past the sell that took the buy's lot matches the holding
        // again: that sell is left with no lot before it, the picked one
        // keeps its picks, which still fit.
        QTest::newRow("the buy moved past the earlier sell")
            << "buy moved past the earlier sell" << "1803|292|2014:60:5|2013=0 2014=60|3207|4 rows 292" << true << "";
        QTest::newRow("an unchanged save of the earlier sell") << "unchanged earlier sell" << asPicked << true << "";
        QTest::newRow("an unchanged save of the picked sell") << "unchanged picked sell" << asPicked << true << "";
        QTest::newRow("the picked sell a day later") << "picked sell a day later" << asPicked << true << "";
        // Its own picks still hold it to its lot's day.
        QTest::newRow("the picked sell moved before its lot")
            << "picked sell before its lot" << asPicked << true << "所选的批次2014-02-10才买入，卖出日期不能早于这一天";
        // A real change matches the later sells again, each by its own
        // method; the picked one keeps its picks where they still fit, its
        // gain line and spread stay.
        QTest::newRow("the buy's price")
            << "price of the buy" << "1803|292|2014:60:5|2013=50 2014=60|2254.5|4 rows 292" << true << "";
        QTest::newRow("the buy's quantity")
            << "quantity of the buy" << "1803|292|2014:60:5|2013=50 2014=60|2004.2222|4 rows 292" << true << "";
        QTest::newRow("a buy added before")
            << "buy added before" << "1803|292|2014:60:5|2013=40 2014=60 early=10|2405|4 rows 292" << true << "";
        QTest::newRow("the buy deleted") << "buy deleted" << "1803|292|2014:60:5|2014=60|1202|4 rows 292" << true << "";
        // A move keeps the picks and the cost; the spread moves with the gain.
        QTest::newRow("cut and pasted later") << "cut, pasted later" << asPicked << false << "";
        QTest::newRow("cut and pasted on the lot's day") << "cut, pasted on the lot's day" << asPicked << false << "";
        QTest::newRow("retyped") << "retyped" << asPicked << false << "";
        // Refused, and nothing changes.
        QTest::newRow("cut and pasted before the lot")
            << "cut, pasted before the lot" << asPicked << true << "所选的批次2014-02-10才买入，卖出日期不能早于这一天";
        QTest::newRow("cut and pasted into another account")
            << "cut, pasted into another account" << asPicked << true << "所选的批次不在该账户的这只持仓中，请重新选择批次";
        QTest::newRow("copied: the lot has 40 left")
            << "copied" << asPicked << true << "所选批次2014-02-10买入的剩余数量只有40.0000，不够这笔卖出";
    }

    void stepsAroundAPickedSell()
    {
        QFETCH(QString, step);
        QFETCH(QString, figures);
        QFETCH(bool, sameGainLine);
        QFETCH(QString, message);
        PickBook p;
        QCOMPARE(p.Figures(p.picked), QStringLiteral("1803|292|2014:60:5|2013=50 2014=60|2204.5|4 rows 292"));
        QCOMPARE(vttest::BookInvariantFaults(*p.b.G()), QStringList());
        const QStringList sellDates = p.SellDates();

        QString refusal;
        const int sell = RunStep(p, step, refusal);
        QCOMPARE(refusal, message);
        if (!message.isEmpty()) {
            QCOMPARE(sell, 0);
            QCOMPARE(p.SellDates(), sellDates);
            QCOMPARE(p.Figures(p.picked), figures);
        } else {
            QVERIFY(sell > 0);
            QCOMPARE(p.Figures(sell), figures);
            QCOMPARE(p.GainLine(sell) == p.gainLine, sameGainLine);
            if (sell != p.picked) // moved: the source is gone, with nothing of it left
                QCOMPARE(Count(p.b.book, QStringLiteral("SELECT Count(*) FROM TranBill WHERE TranID=:T"), QVariantList{p.picked}),
                         0);
        }
        QCOMPARE(vttest::BookInvariantFaults(*p.b.G()), QStringList());
    }

    // Two sells picking from the 2014 lot: the one of 2014-03-12 (60) and one
    // of 2014-03-20 (30, cost 901.5). What a save of the earlier one does to
    // the later one, and what the save says of it.
    void laterPickedSellAfterASave_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("later");    // cost|takes
        QTest::addColumn<QString>("recosted"); // the sells the save matched again like FIFO

        QTest::newRow("the earlier saved unchanged") << "unchanged" << "901.5|2014:30:5" << "";
        QTest::newRow("the earlier's picks written again as they were") << "same picks" << "901.5|2014:30:5" << "";
        QTest::newRow("the earlier's note") << "note" << "901.5|2014:30:5" << "";
        // Its picks still fit at its turn: kept, nothing said.
        QTest::newRow("the earlier given other picks") << "other picks" << "901.5|2014:30:5" << "";
        QTest::newRow("the earlier's price") << "price" << "901.5|2014:30:5" << "";
        // The earlier takes what it picked: it is matched like FIFO, and named.
        QTest::newRow("the earlier picks more of the lot") << "more picks" << "601.5|2013:30:0" << "2014-03-20 30";
    }

    void laterPickedSellAfterASave()
    {
        QFETCH(QString, step);
        QFETCH(QString, later);
        QFETCH(QString, recosted);
        PickBook p;
        const int last = p.Sell(Day(2014, 3, 20), "30", "35", "5", 5, {{p.LotLine(p.buy2014), Amount("30")}});
        const auto laterFigures = [&] { return p.Figures(last).section(QLatin1Char('|'), 0, 0) + QLatin1Char('|')
                                               + p.Figures(last).section(QLatin1Char('|'), 2, 2); };
        QCOMPARE(laterFigures(), QStringLiteral("901.5|2014:30:5"));

        TGlobalObject &g = *p.b.G();
        int ticket = 0;
        g.BeginTrans(ticket);
        std::unique_ptr<TTransact> t = p.Load(p.picked);
        auto &sell = dynamic_cast<TInveSellBuyTransact &>(*t);
        if (step == QLatin1String("same picks") || step == QLatin1String("other picks")
            || step == QLatin1String("more picks")) {
            // As the lot picker does: give back, write the choice, save.
            const QList<TSoldLot> picks = step == QLatin1String("same picks")
                                              ? QList<TSoldLot>{{p.LotLine(p.buy2014), Amount("60")}}
                                          : step == QLatin1String("other picks")
                                              ? QList<TSoldLot>{{p.LotLine(p.buy2013), Amount("30")},
                                                                {p.LotLine(p.buy2014), Amount("30")}}
                                              : QList<TSoldLot>{{p.LotLine(p.buy2014), Amount("80")}};
            if (step == QLatin1String("more picks")) {
                t->SetQuantity(Amount("80"));
                t->SetCreditA(Amount("2795"));
                t->SetDebitB(Amount("2795"));
            }
            sell.RollBackSold(p.picked);
            TInveSellBuyTransact::WriteSoldLots(g, p.picked, kStock, picks);
        } else if (step == QLatin1String("note")) {
            t->SetComment(QStringLiteral("备注"));
        } else if (step == QLatin1String("price")) {
            t->SetPrice(Amount("36"));
            t->SetCreditA(Amount("2155"));
            t->SetDebitB(Amount("2155"));
        }
        QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
        g.CommitTrans(ticket);
        QStringList said;
        for (const TRecostedSell &r : sell.TakeRecostedPicks())
            said << QStringLiteral("%1 %2").arg(r.TranDate.ToDateText(), r.Quantity.ToString());
        QCOMPARE(said.join(QLatin1Char(',')), recosted);
        QVERIFY(sell.TakeRecostedPicks().isEmpty());
        QCOMPARE(laterFigures(), later);
        QCOMPARE(vttest::BookInvariantFaults(*p.b.G()), QStringList());
    }

    // A moved sell is costed and dated where it lands; its gain follows it
    // into that month.
    void movedSellLandsOnItsDay()
    {
        PickBook p;
        QString refusal;
        const int moved = RunStep(p, QStringLiteral("cut, pasted later"), refusal);
        QVERIFY(moved > 0);
        QCOMPARE(Rows(p.b.book, QStringLiteral("SELECT TranDate,Credit FROM TranBill WHERE ID=:ID"),
                      QVariantList{p.GainLine(moved)}),
                 QStringList{QStringLiteral("2014-03-20 00:00:00|292")});
    }

    // Moved earlier, a sell that picked a cheap lot keeps its gain and the
    // spread on it, although matching the stored sell like FIFO (from the
    // dear older lot) would have turned its gain into a loss.
    void movedSellKeepsItsSpreadWhereFifoWouldLose()
    {
        PickBook p;
        const int dear = p.Buy(Day(2014, 2, 20), "100", "50", "0");
        p.names.insert(dear, QStringLiteral("dear"));
        const int cheap = p.Buy(Day(2014, 2, 25), "100", "10", "0");
        p.names.insert(cheap, QStringLiteral("cheap"));
        const int sell = p.Sell(Day(2014, 3, 25), "60", "20", "0", 5, {{p.LotLine(cheap), Amount("60")}});
        const int line = p.GainLine(sell);
        for (int m = 0; m < 3; ++m)
            p.b.book->ExecSql(QStringLiteral("INSERT INTO TranCost (BillID,TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,"
                                             "Debit,Credit,AcctType) SELECT ID,TranID,:D,TranType,AcctID,RelateAcct,CurrID,0,:C,1"
                                             " FROM TranBill WHERE ID=:ID"),
                              QVariantList{Dt(Day(2014, 4 + m, 1)), m == 2 ? 199.98 : 200.01, line});
        const auto spread = [&](int tranId) {
            return Rows(p.b.book, QStringLiteral("SELECT TranDate,Credit FROM TranCost WHERE BillID=:B ORDER BY TranDate"),
                        QVariantList{p.GainLine(tranId)});
        };
        const QStringList before = spread(sell);
        QCOMPARE(p.Figures(sell).section(QLatin1Char('|'), 0, 2), QStringLiteral("600|600|cheap:60:5"));

        TClipTran *clip = ClipTran(*p.b.G());
        clip->Cut(sell);
        const int moved = clip->Paste(p.secu->ID(), Day(2014, 3, 1));
        QVERIFY2(moved > 0, qPrintable(clip->ErrorMsg()));
        QCOMPARE(p.Figures(moved).section(QLatin1Char('|'), 0, 2), QStringLiteral("600|600|cheap:60:5"));
        QCOMPARE(spread(moved), before);
        QCOMPARE(vttest::BookInvariantFaults(*p.b.G()), QStringList());
    }

    // A lot entered before a picked sell leaves it its picks; picked again
    // and then its lot deleted, the sell is matched like FIFO and the delete
    // names it.
    void deletedLotNamesThePickedSell()
    {
        PickBook p;
        const int early = p.Buy(Day(2014, 2, 1), "100", "25", "0");
        p.names.insert(early, QStringLiteral("early"));
        const auto figures = [&] { return p.Figures(p.picked).section(QLatin1Char('|'), 0, 2); };
        QCOMPARE(figures(), QStringLiteral("1803|292|2014:60:5"));

        TGlobalObject &g = *p.b.G();
        std::unique_ptr<TTransact> sell = p.Load(p.picked);
        auto &picked = dynamic_cast<TInveSellBuyTransact &>(*sell);
        picked.RollBackSold(p.picked);
        TInveSellBuyTransact::WriteSoldLots(g, p.picked, kStock, {{p.LotLine(p.buy2014), Amount("60")}});
        QVERIFY2(sell->Modify(), qPrintable(sell->RulesErrorMsg()));
        QVERIFY(picked.TakeRecostedPicks().isEmpty());
        QCOMPARE(figures(), QStringLiteral("1803|292|2014:60:5"));

        std::unique_ptr<TTransact> lot = p.Load(p.buy2014);
        QVERIFY(lot->Delete());
        QStringList said;
        for (const TRecostedSell &r : dynamic_cast<TInveSellBuyTransact &>(*lot).TakeRecostedPicks())
            said << QStringLiteral("%1 %2").arg(r.TranDate.ToDateText(), r.Quantity.ToString());
        QCOMPARE(said, QStringList{QStringLiteral("2014-03-12 60")});
        // 50 of the 2013 lot at 20.05 and 10 of the early one at 25; the gain
        // is the 2 095 the sell brought in less that.
        QCOMPARE(figures(), QStringLiteral("1252.5|842.5|2013:50:0 early:10:0"));
        QCOMPARE(vttest::BookInvariantFaults(g), QStringList());
    }

    // A hand-picked sell that holds no lots (none came with it) is matched
    // like FIFO rather than costing nothing.
    void pickedSellWithoutLotsIsMatched()
    {
        PickBook p;
        const int bare = p.Sell(Day(2014, 4, 1), "20", "35", "5", 5, {});
        QCOMPARE(p.Figures(bare).section(QLatin1Char('|'), 0, 2), QStringLiteral("401|294|2013:20:0"));
        QCOMPARE(vttest::BookInvariantFaults(*p.b.G()), QStringList());
    }
    // A pasted sell takes from the holding on its new date and account as a
    // typed one would: refused, saying so, where not that much is held
    // there; otherwise costed from the lots there, its gain (and whether it
    // is a gain or a loss) worked out afresh rather than copied.
    void pastedSellIsCheckedAndCosted_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("intoOther");
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("figures"); // cost|gain|takes|kind of the gain category
        const QString none = QStringLiteral("卖出数量（50）超过当日持有数量（0）");
        QTest::newRow("copy before any lot") << false << false << Day(2013, 3, 1) << none << QString();
        QTest::newRow("cut before any lot") << true << false << Day(2013, 3, 1) << none << QString();
        QTest::newRow("copy where the other account holds none yet")
            << false << true << Day(2013, 12, 31) << none << QString();
        QTest::newRow("copy a day the lots cover") << false << false << Day(2014, 4, 1) << QString()
                                                   << QStringLiteral("1002.5|244.5|2013:50:0|0");
        QTest::newRow("copy into the other account's dear lot")
            << false << true << Day(2014, 3, 20) << QString() << QStringLiteral("2000|-753|other:50:0|1");
        QTest::newRow("cut into the other account's dear lot")
            << true << true << Day(2014, 3, 20) << QString() << QStringLiteral("2000|-753|other:50:0|1");
    }
    void pastedSellIsCheckedAndCosted()
    {
        QFETCH(bool, cut);
        QFETCH(bool, intoOther);
        QFETCH(TDateTime, date);
        QFETCH(QString, refusal);
        QFETCH(QString, figures);
        PickBook p;
        {
            TSecuBuyTransact t(p.b.G());
            t.SetTranDate(Day(2014, 1, 2));
            t.SetAcctIDA(p.other->ID());
            t.SetObjeIDA(kStock);
            t.SetAcctIDB(p.b.cash->ID());
            t.SetQuantity(Amount("100"));
            t.SetPrice(Amount("40"));
            t.SetDebitA(Amount("4000"));
            t.SetCreditB(Amount("4000"));
            QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
            p.names.insert(t.TranID(), QStringLiteral("other"));
        }
        const int records = Count(p.b.book, QStringLiteral("SELECT Count(*) FROM TranRecord"));
        TClipTran *clip = ClipTran(*p.b.G());
        cut ? clip->Cut(p.sell2013) : clip->Copy(p.sell2013);
        const int pasted = clip->Paste((intoOther ? p.other : p.secu)->ID(), date);
        if (!refusal.isEmpty()) {
            QCOMPARE(pasted, -1);
            QCOMPARE(clip->ErrorMsg(), refusal);
            QCOMPARE(Count(p.b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), records);
            QCOMPARE(p.Figures(p.sell2013).section(QLatin1Char('|'), 0, 2), QStringLiteral("1002.5|244.5|2013:50:0"));
            return;
        }
        QVERIFY2(pasted > 0, qPrintable(clip->ErrorMsg()));
        const int category = Count(p.b.book, QStringLiteral("SELECT AcctID FROM TranBill WHERE ID=:ID"),
                                   QVariantList{p.GainLine(pasted)});
        const int kind = p.b.G()->InexCategoryList()->GetCategoryType(category);
        QCOMPARE(p.Figures(pasted).section(QLatin1Char('|'), 0, 2) + QLatin1Char('|') + QString::number(kind), figures);
        // The gain line says the same as the record.
        const Money gain = Amount(qPrintable(figures.section(QLatin1Char('|'), 1, 1)));
        QCOMPARE(NullToCurr(p.b.book->SqlOneValue(QStringLiteral("SELECT Credit-Debit FROM TranBill WHERE ID=:ID"),
                                                  QVariantList{p.GainLine(pasted)})),
                 gain);
        QCOMPARE(vttest::BookInvariantFaults(*p.b.G()), QStringList());
    }
};

VT_TEST_CLASS(TestPickedLots)
#include "tst_pickedlots.moc"
