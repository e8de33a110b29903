// The warrant exercise: two linked transactions entered as one.
#include "VtTransactInvest.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

using namespace trantest;

namespace {

constexpr int kWarrant = 70000011;
constexpr int kTarget = 70000012;

// A book with one securities account and two objects, the warrant and its target. Cases buy
// positions with Buy, prepare an exercise with Fill and compare what the tables hold through the
// four readers, not through the transaction objects.
struct RightBook
{
    RightBook()
    {
        secu = b.Account(20, QStringLiteral("证券账户"));
        AddObject(b.book, kWarrant, QStringLiteral("认购权证"), "0.3");
        AddObject(b.book, kTarget, QStringLiteral("正股"), "4");
    }
    // Returns the new ID, or 0 when Add refuses, so that QVERIFY can take the result directly. Day
    // 1 is 2 June and day 0 is 1 June; both come before the exercise, which Fill dates 10 June, so
    // the lots are there to be used up.
    int Buy(int obje, const char *qty, const char *cost, int day)
    {
        TSecuBuyTransact t(b.G());
        t.SetTranDate(Day(2024, 6, 1 + day));
        t.SetAcctIDA(secu->ID());
        t.SetObjeIDA(obje);
        t.SetAcctIDB(b.cash->ID());
        t.SetQuantity(Amount(qty));
        t.SetDebitA(Amount(cost));
        t.SetCreditB(Amount(cost));
        return t.Add() ? t.TranID() : 0;
    }
    // Sets up a valid exercise of 1000 warrants at 0.5 of the target each, which makes 500 units.
    // Kind 0 buys them, so with the default price and fee cash pays 500 * 4 + 10 = 2010; kind 1
    // sells them, and the fee is taken off what cash receives.
    void Fill(TSecuRightTransact &r, int kind, const char *price = "4", const char *fee = "10")
    {
        r.SetTranDate(Day(2024, 6, 10));
        r.SetAcctIDA(secu->ID());
        r.SetObjeIDA(kWarrant);
        r.SetObjeIDB(kTarget);
        r.SetAcctIDB(b.cash->ID());
        r.SetQuantity(Amount("1000"));
        r.SetIParam(Amount("0.5"));
        r.SetPrice(Amount(price));
        r.SetFee(Amount(fee));
        r.SetCParam(kind);
        r.SetComment(QStringLiteral("行权"));
    }
    // "type|quantity|debitA|creditA|debitB|creditB" of each record but the buys.
    QStringList Records() const
    {
        // The warrant leg is a 72 whichever way the exercise goes; the target leg is a 71 when it
        // buys and a 72 when it sells. Ordering by TranID puts the warrant leg first in the
        // expected lists.
        return Rows(const_cast<VtTestBook &>(b.book),
                    QStringLiteral("SELECT TranType,Quantity,DebitA,CreditA,DebitB,CreditB FROM TranRecord"
                                   " WHERE TranType IN (71,72) ORDER BY TranID"));
    }
    // Finds the line that carries the warrants' cost over to the target: an amount without a
    // quantity. Quantity=0 separates it from the line that brings in the 500 units. A second such
    // line would show up after a space, so a compare also catches a duplicate.
    QString CostLine(int tranId) const
    {
        return Rows(const_cast<VtTestBook &>(b.book),
                    QStringLiteral("SELECT ObjeID,Quantity,Amount,BillID FROM TranBill WHERE TranID=:T AND Quantity=0"
                                   " AND AcctType=0 AND AcctID=:A"),
                    QVariantList{tranId, secu->ID()})
            .join(QLatin1Char(' '));
    }
    // Each row gives the warrant leg's ID, the target leg's ID and the kind. Cases cut out the
    // second field to learn the target leg's ID, as TranID() of the exercise gives the warrant
    // leg's.
    QStringList Links() const
    {
        return Rows(const_cast<VtTestBook &>(b.book), QStringLiteral("SELECT RightID,RightObjeID,RightType FROM TranRight"));
    }
    // Sorting by ObjeID puts the warrant first because kWarrant is the smaller constant. A
    // position that an exercise uses up still appears, with a quantity of 0.
    QString Holdings() const
    {
        return Rows(const_cast<VtTestBook &>(b.book),
                    QStringLiteral("SELECT ObjeID,Quantity FROM AcctBalance WHERE AcctID=:A ORDER BY ObjeID"),
                    QVariantList{secu->ID()})
            .join(QLatin1Char(' '));
    }
    TranBook b;
    TAcctBasicItem *secu = nullptr;
};

} // namespace

class TestSecuRight : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void buyingExercise()
    {
        RightBook rb;
        QVERIFY(rb.Buy(kWarrant, "1000", "300", 1));
        TSecuRightTransact r(rb.b.G());
        rb.Fill(r, 0);
        QVERIFY2(r.Add(), qPrintable(r.RulesErrorMsg()));
        // The warrant leg moves no money; the 300 its warrants cost reaches the target through the
        // cost line checked below. The target leg is debited to the securities account and
        // credited to cash, 2010 each.
        QCOMPARE(rb.Records(), QStringList({QStringLiteral("72|-1000|0|0|0|0"), QStringLiteral("71|500|2010|0|0|2010")}));
        const QStringList links = rb.Links();
        QCOMPARE(links.size(), 1);
        const int exercise = links[0].section(QLatin1Char('|'), 1, 1).toInt();
        QCOMPARE(links[0], QStringLiteral("%1|%2|0").arg(r.TranID()).arg(exercise));
        QCOMPARE(rb.CostLine(exercise), QStringLiteral("%1|0|300|0").arg(kTarget));
        QCOMPARE(rb.Holdings(), QStringLiteral("%1|0 %2|500").arg(kWarrant).arg(kTarget));
        QCOMPARE(Rows(rb.b.book, QStringLiteral("SELECT SoldQuantity FROM ObjeCost")), QStringList{QStringLiteral("1000")});

        // Either leg loads the whole.
        for (int id : {r.TranID(), exercise}) {
            // The legs are stored under different types, so the object is created from the type of
            // the ID at hand. Either way it must come back as the exercise that was entered: the
            // warrant leg's ID, a quantity of 1000 and not the stored -1000, and price and fee
            // apart instead of their total.
            std::unique_ptr<TTransact> t = CreateTransact(TTransact::GetTranType(id, rb.b.G()), rb.b.G());
            t->LoadByID(id);
            QCOMPARE(t->TranID(), r.TranID());
            QCOMPARE(t->Quantity(), Amount("1000"));
            QCOMPARE(t->IParam(), Amount("0.5"));
            QCOMPARE(t->ObjeIDB(), kTarget);
            QCOMPARE(t->AcctIDB(), rb.b.cash->ID());
            QCOMPARE(t->Price(), Amount("4"));
            QCOMPARE(t->Fee(), Amount("10"));
            QCOMPARE(t->CParam(), 0);
        }

        // A back-dated warrant lot changes what the warrants cost, and the
        // target's cost line follows.
        QVERIFY(rb.Buy(kWarrant, "1000", "100", 0));
        // The new lot is dated a day before the first one and is used up first, so the 1000
        // exercised warrants now cost 100. An average of both lots would give 200.
        QCOMPARE(rb.CostLine(exercise), QStringLiteral("%1|0|100|0").arg(kTarget));
    }

    void sellingExercise()
    {
        RightBook rb;
        QVERIFY(rb.Buy(kWarrant, "1000", "300", 1));
        QVERIFY(rb.Buy(kTarget, "800", "2400", 1));
        TSecuRightTransact r(rb.b.G());
        rb.Fill(r, 1, "8", "10");
        QVERIFY2(r.Add(), qPrintable(r.RulesErrorMsg()));
        // Cash receives 500 * 8 - 10 = 3990.
        QCOMPARE(rb.Records(), QStringList({QStringLiteral("72|-1000|0|0|0|0"), QStringLiteral("72|-500|0|3990|3990|0")}));
        QCOMPARE(rb.Links().size(), 1);
        QVERIFY(rb.Links()[0].endsWith(QStringLiteral("|1")));
        QCOMPARE(rb.Holdings(), QStringLiteral("%1|0 %2|300").arg(kWarrant).arg(kTarget));
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuRightSell, rb.b.G());
        t->LoadByID(rb.Links()[0].section(QLatin1Char('|'), 1, 1).toInt());
        QCOMPARE(t->TranID(), r.TranID());
        QCOMPARE(t->CParam(), 1);
        QCOMPARE(t->Price(), Amount("8"));
    }

    void deleting()
    {
        RightBook rb;
        const int buy = rb.Buy(kWarrant, "1000", "300", 1);
        QVERIFY(buy);
        TSecuRightTransact r(rb.b.G());
        rb.Fill(r, 0);
        QVERIFY(r.Add());
        const int exercise = rb.Links()[0].section(QLatin1Char('|'), 1, 1).toInt();
        // The delete is given the target leg's ID and still has to remove both legs. Afterwards
        // only the purchase's own lines remain, the warrants are back at 1000, and the target has
        // no balance row, not even one of 0.
        DeleteTransactByID(*rb.b.G(), exercise, ttSecuRightBuy);
        QVERIFY(rb.Records().isEmpty());
        QVERIFY(rb.Links().isEmpty());
        QCOMPARE(Count(rb.b.book, QStringLiteral("SELECT Count(*) FROM TranBill WHERE TranID<>:T"), QVariantList{buy}), 0);
        QCOMPARE(Count(rb.b.book, QStringLiteral("SELECT Count(*) FROM ObjeCost")), 0);
        QCOMPARE(rb.Holdings(), QStringLiteral("%1|1000").arg(kWarrant));

        // Without its link nothing is deleted, and the delete says so.
        TSecuRightTransact again(rb.b.G());
        rb.Fill(again, 0);
        QVERIFY(again.Add());
        rb.b.book->ExecSql(QStringLiteral("DELETE FROM TranRight"));
        // Taken after the link is removed, so the compare below shows only what the refused delete
        // itself changed.
        const QString before = rb.b.Footprint();
        QVERIFY(!again.Delete());
        QCOMPARE(again.RulesErrorMsg(), QStringLiteral("行权记录不存在"));
        QCOMPARE(rb.b.Footprint(), before);
    }

    void modifying()
    {
        RightBook rb;
        QVERIFY(rb.Buy(kWarrant, "1000", "300", 1));
        QVERIFY(rb.Buy(kTarget, "800", "2400", 1));
        TSecuRightTransact r(rb.b.G());
        rb.Fill(r, 0);
        QVERIFY(r.Add());

        TSecuRightTransact edit(rb.b.G());
        edit.LoadByID(r.TranID());
        edit.SetPrice(Amount("5"));
        edit.SetFee(Amount("20"));
        QVERIFY2(edit.Modify(), qPrintable(edit.RulesErrorMsg()));
        // 500 * 5 + 20 = 2520. The exercise price has no part in what the warrants cost, so the
        // cost line stays at 300.
        QCOMPARE(rb.Records(), QStringList({QStringLiteral("72|-1000|0|0|0|0"), QStringLiteral("71|500|2520|0|0|2520")}));
        int exercise = rb.Links()[0].section(QLatin1Char('|'), 1, 1).toInt();
        QCOMPARE(rb.CostLine(exercise), QStringLiteral("%1|0|300|0").arg(kTarget));
        QCOMPARE(NullToStr(rb.b.book->SqlOneValue(QStringLiteral("SELECT Comment FROM TranDetail WHERE TranID=:T"),
                                                  QVariantList{exercise})),
                 QStringLiteral("行权"));

        // From buying to selling the target: the buying leg goes, a selling
        // one takes its place.
        edit.LoadByID(r.TranID());
        edit.SetCParam(1);
        edit.SetPrice(Amount("8"));
        edit.SetFee(Amount("10"));
        QVERIFY2(edit.Modify(), qPrintable(edit.RulesErrorMsg()));
        QCOMPARE(rb.Records(), QStringList({QStringLiteral("72|-1000|0|0|0|0"), QStringLiteral("72|-500|0|3990|3990|0")}));
        QCOMPARE(rb.Links().size(), 1);
        QVERIFY(rb.Links()[0].endsWith(QStringLiteral("|1")));
        // The 500 units bought before are taken back first: 800 - 500 leaves 300, where selling
        // from the 1300 held until now would leave 800.
        QCOMPARE(rb.Holdings(), QStringLiteral("%1|0 %2|300").arg(kWarrant).arg(kTarget));

        // And back.
        edit.LoadByID(r.TranID());
        edit.SetCParam(0);
        // The fee of 10 comes from the load, so the total is 2010 again. The target leg's ID has
        // to be read anew below because the change of kind replaced that leg.
        edit.SetPrice(Amount("4"));
        QVERIFY(edit.Modify());
        exercise = rb.Links()[0].section(QLatin1Char('|'), 1, 1).toInt();
        QCOMPARE(rb.Records(), QStringList({QStringLiteral("72|-1000|0|0|0|0"), QStringLiteral("71|500|2010|0|0|2010")}));
        QCOMPARE(rb.CostLine(exercise), QStringLiteral("%1|0|300|0").arg(kTarget));
        QCOMPARE(rb.Holdings(), QStringLiteral("%1|0 %2|1300").arg(kWarrant).arg(kTarget));
    }

    // A later sell of the target that picked the exercised lot by hand: an
    // unchanged save of the exercise leaves it as it is; a new price matches
    // it again at the lot's new cost, keeping its picks (they still fit), on
    // the gain line it had.
    void laterPickedSellOfTheTarget()
    {
        RightBook rb;
        QVERIFY(rb.Buy(kWarrant, "1000", "300", 1));
        const int early = rb.Buy(kTarget, "800", "2400", 1);
        TSecuRightTransact r(rb.b.G());
        rb.Fill(r, 0);
        QVERIFY(r.Add());
        const int exercise = rb.Links()[0].section(QLatin1Char('|'), 1, 1).toInt();
        TSecuSellTransact sell(rb.b.G());
        sell.SetTranDate(Day(2024, 6, 20));
        sell.SetAcctIDA(rb.secu->ID());
        sell.SetObjeIDA(kTarget);
        sell.SetAcctIDB(rb.b.cash->ID());
        sell.SetQuantity(Amount("100"));
        sell.SetPrice(Amount("6"));
        sell.SetCreditA(Amount("600"));
        sell.SetDebitB(Amount("600"));
        sell.SetCParam(5);
        // A pick names the lot by the ID of its TranBill line, not of its transaction. Quantity>0
        // selects the line that brought in the 500 units and passes over the cost line, whose
        // quantity is 0.
        sell.SoldLots() = {{Count(rb.b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND Quantity>0"),
                                  QVariantList{exercise}),
                            Amount("100")}};
        QVERIFY2(sell.Add(), qPrintable(sell.RulesErrorMsg()));
        // Puts the sell's match into one string: lots taken, cost, gain and the ID of the gain
        // line. Transaction IDs become words, so a save that lost the pick and took the earlier
        // 800 units would read "early". The cost is negated because the line giving up units
        // stores it as a negative amount.
        const auto state = [&] {
            const QString takes =
                Rows(rb.b.book, QStringLiteral("SELECT SoldTranID,SoldQuantity,CostType FROM ObjeCost WHERE TranID=:T"),
                     QVariantList{sell.TranID()})
                    .join(QLatin1Char(' '))
                    .replace(QString::number(exercise) + QLatin1Char('|'), QStringLiteral("exercise|"))
                    .replace(QString::number(early) + QLatin1Char('|'), QStringLiteral("early|"));
            return QStringLiteral("%1 cost %2 gain %3 line %4")
                .arg(takes)
                .arg((-NullToCurr(rb.b.book->SqlOneValue(QStringLiteral("SELECT Amount FROM TranBill WHERE TranID=:T AND Quantity<0"),
                                                         QVariantList{sell.TranID()})))
                         .ToString())
                .arg(NullToCurr(rb.b.book->SqlOneValue(QStringLiteral("SELECT IParam FROM TranRecord WHERE TranID=:T"),
                                                       QVariantList{sell.TranID()})).ToString())
                .arg(Count(rb.b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND AcctType=1 AND GainLoss=1"),
                           QVariantList{sell.TranID()}));
        };
        // The line's ID cannot be known beforehand, so it is read from the first state. The later
        // compares then prove that the same line was kept and not replaced.
        const QString gainLine = state().section(QStringLiteral(" line "), 1);
        // 100 of the 500 units bought for 2010 cost 402, and 600 - 402 = 198. The 300 on the
        // separate cost line does not enter this figure.
        QCOMPARE(state(), QStringLiteral("exercise|100|5 cost 402 gain 198 line %1").arg(gainLine));

        TSecuRightTransact edit(rb.b.G());
        edit.LoadByID(r.TranID());
        QVERIFY2(edit.Modify(), qPrintable(edit.RulesErrorMsg()));
        QCOMPARE(state(), QStringLiteral("exercise|100|5 cost 402 gain 198 line %1").arg(gainLine));
        QCOMPARE(rb.CostLine(exercise), QStringLiteral("%1|0|300|0").arg(kTarget));

        edit.LoadByID(r.TranID());
        edit.SetPrice(Amount("5"));
        edit.SetFee(Amount("20"));
        QVERIFY2(edit.Modify(), qPrintable(edit.RulesErrorMsg()));
        // 2520 / 500 * 100 = 504, which leaves a gain of 96.
        QCOMPARE(state(), QStringLiteral("exercise|100|5 cost 504 gain 96 line %1").arg(gainLine));
        QCOMPARE(vttest::BookInvariantFaults(*rb.b.G()), QStringList());
    }

    void refusals_data()
    {
        QTest::addColumn<int>("case_");
        QTest::addColumn<QString>("message");
        QTest::newRow("no target") << 0 << "必须设置行权代码与行权对象";
        QTest::newRow("no units per warrant") << 1 << "数量必须设置";
        QTest::newRow("money account that is not one") << 2 << "对方账户必须是资金账户";
    }

    void refusals()
    {
        QFETCH(int, case_);
        QFETCH(QString, message);
        RightBook rb;
        QVERIFY(rb.Buy(kWarrant, "1000", "300", 1));
        TAcctBasicItem *other = rb.b.Account(20, QStringLiteral("另一证券"));
        TSecuRightTransact r(rb.b.G());
        rb.Fill(r, 0);
        // Each case spoils one field of an exercise that is otherwise valid, so the message can be
        // tied to that field. The last one puts a second securities account where the cash account
        // belongs.
        if (case_ == 0)
            r.SetObjeIDB(0);
        else if (case_ == 1)
            r.SetIParam(Money());
        else
            r.SetAcctIDB(other->ID());
        const QString before = rb.b.Footprint();
        QVERIFY(!r.Add());
        QCOMPARE(r.RulesErrorMsg(), message);
        QCOMPARE(rb.b.Footprint(), before);
        QVERIFY(rb.Links().isEmpty());
    }
};

VT_TEST_CLASS(TestSecuRight)
#include "tst_securight.moc"
