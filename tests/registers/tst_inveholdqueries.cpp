// The per-row figures of the investment registers on the fixture book: the
// linked money account's balance after each transaction, an object's
// realised result per account and the units held on a day.
#include "VtRegisterTestKit.h"

#include "VtInveHoldQueries.h"
#include "VtRelation.h"
#include "VtTransactInvest.h"

using namespace regtest;

namespace {

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// A buy or sell of units against a money account, as the trade dialogs store
// it: the investment account on side A, the money account on side B.
void Trade(TRegisterBook &b, TTranType type, const TDateTime &date, int inve, int obje, const char *quantity,
           const char *price, const char *amount, const char *money, const char *gain = "")
{
    std::unique_ptr<TTransact> t = CreateTransact(type, &b.G());
    const bool buy = dynamic_cast<TInveSellBuyTransact &>(*t).SellBuyFlag() == ssbBuy;
    t->SetTranDate(date);
    t->SetAcctIDA(inve);
    t->SetAcctIDB(b.Acct(money));
    if (buy) {
        t->SetDebitA(M(amount));
        t->SetCreditB(M(amount));
    } else {
        t->SetCreditA(M(amount));
        t->SetDebitB(M(amount));
    }
    t->SetObjeIDA(obje);
    t->SetQuantity(M(quantity));
    t->SetPrice(M(price));
    if (*gain) {
        // The gain booked as an income, as the sell dialog does with a
        // category chosen.
        t->SetIParam(M(gain));
        t->SetCategoryID(b.G().InexCategoryList()->GetIDByName(QStringLiteral("股息红利"), 0));
    }
    if (!t->Add())
        throw EVtError(t->RulesErrorMsg());
}

} // namespace

class TestInveHoldQueries : public QObject
{
    Q_OBJECT

private slots:
    // After each line of a busy day (2014-10-10: the 房贷 instalment and the
    // fund conversion's two halves all on 工资卡) the balance counts every
    // earlier day and that day's lines up to the transaction, in TranID order.
    void cashBalanceFollowsTranID()
    {
        TTempProgram program;
        TRegisterBook b;
        const int cash = b.Acct("工资卡");
        const Money before = NullToCurr(b.G().SqlOneValue(
            QStringLiteral("SELECT SUM(Debit-Credit) FROM TranBill WHERE AcctID=:A AND TranDate<'2014-10-10'"),
            QVariantList{cash}));
        auto q = b.G().OpenSql(QStringLiteral("SELECT TranID,SUM(Debit-Credit) AS Moved FROM TranBill"
                                              " WHERE AcctID=:A AND TranDate>='2014-10-10' AND TranDate<'2014-10-11'"
                                              " GROUP BY TranID ORDER BY TranID"),
                               QVariantList{cash});
        QVERIFY(q->RecordCount() >= 3);
        Money running = before;
        for (q->First(); !q->Eof(); q->Next()) {
            running += NullToCurr(q->FieldByName(QStringLiteral("Moved")).Value());
            const int tranId = NullToInt(q->FieldByName(QStringLiteral("TranID")).Value());
            QCOMPARE(vtinvehold::CalcCashBalanceAt(b.G(), cash, tranId, Day(2014, 10, 10)).ToString(),
                     running.ToString());
        }
        // The day's last line gives the balance at the end of the day;
        // a time of day on the transaction's date changes nothing.
        QCOMPARE(running, AcctList(b.G())->FindItemID(cash)->CalcBalance(Day(2014, 10, 10)));
        QCOMPARE(vtinvehold::CalcCashBalanceAt(b.G(), cash, 0, Day(2014, 10, 10).AddMSecs(3600000)), before);
        // No lines at all: 0.
        QCOMPARE(vtinvehold::CalcCashBalanceAt(b.G(), cash, 0, Day(2012, 1, 1)), Money());
    }

    // The register's one-read figures agree with the statement for every
    // transaction of the account (busy days included), for a day without
    // lines, before the first line, after the last, and for a transaction
    // that is not the account's.
    void cashBalancesAgreeWithStatement_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("工资卡") << QStringLiteral("工资卡");
        QTest::newRow("证券资金") << QStringLiteral("证券资金");
        QTest::newRow("现金") << QStringLiteral("现金");
    }
    void cashBalancesAgreeWithStatement()
    {
        QFETCH(QString, account);
        TTempProgram program;
        TRegisterBook b;
        const int cash = b.Acct(account.toUtf8().constData());
        const vtinvehold::TCashBalances balances(b.G(), cash);
        QList<QPair<int, TDateTime>> probes{{0, Day(2012, 1, 1)}, {0, Day(2014, 10, 10)}, {999999, Day(2014, 10, 10)},
                                            {0, Day(2014, 10, 12)}, {1, Day(2030, 1, 1)}};
        auto q = b.G().OpenSql(QStringLiteral("SELECT TranID,TranDate FROM TranRecord ORDER BY TranID"));
        for (q->First(); !q->Eof(); q->Next())
            probes.append({q->Fields(0).AsInteger(), q->Fields(1).AsDateTime()});
        b.G().CloseSql(q);
        for (const auto &[tranId, date] : probes)
            QCOMPARE(balances.At(tranId, date).ToString(),
                     vtinvehold::CalcCashBalanceAt(b.G(), cash, tranId, date).ToString());
    }

    // 600001 traded in a second securities account: each account keeps its
    // own realised result; a money account has none.
    void profitPerAccount()
    {
        TTempProgram program;
        TRegisterBook b;
        const int stock = b.Acct("股票");
        const int obje = b.book->ObjeID(QStringLiteral("600001"));
        // 100 bought at 20 with fee 5, 50 sold at 25 with fee 3: 1247 for a
        // cost of 1002.50 gives 244.50; the dividend adds 25.
        const Money first = vtinvehold::CalcTransactProfit(b.G(), stock, obje);
        QCOMPARE(first.ToString(), QStringLiteral("269.5"));

        TAcctBasicItem *second = GetAcctItemClass(20)();
        AcctList(b.G())->TVtCollection::Add(second);
        second->SetNameField(QStringLiteral("股票二"));
        second->SetCurrID(b.G().Code().SC_BASECURR());
        second->Add();
        Trade(b, ttSecuBuy, Day(2014, 11, 3), second->ID(), obje, "100", "20", "2000", "证券资金");
        Trade(b, ttSecuSell, Day(2014, 11, 4), second->ID(), obje, "100", "30", "3000", "证券资金", "1000");

        QCOMPARE(vtinvehold::CalcTransactProfit(b.G(), second->ID(), obje).ToString(), QStringLiteral("1000"));
        QCOMPARE(vtinvehold::CalcTransactProfit(b.G(), stock, obje), first);
        QCOMPARE(vtinvehold::CalcTransactProfit(b.G(), b.Acct("证券资金"), obje), Money());
    }

    // Units held at the end of a day in 基金: 3000 of 000009 bought 07-01,
    // 1000 of them converted into 800 of 000011 on 10-10; a sell dated
    // later is not counted on an earlier day.
    void heldQuantityOnADay_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<TDateTime>("day");
        QTest::addColumn<QString>("held");
        QTest::newRow("before the first buy") << "000009" << Day(2013, 6, 30) << "0";
        QTest::newRow("the buy's own day") << "000009" << Day(2013, 7, 1) << "3000";
        QTest::newRow("the day before the conversion") << "000009" << Day(2014, 10, 9) << "3000";
        QTest::newRow("the conversion's day, out") << "000009" << Day(2014, 10, 10) << "2000";
        QTest::newRow("the conversion's day, in") << "000011" << Day(2014, 10, 10) << "800";
        QTest::newRow("not before it") << "000011" << Day(2014, 10, 9) << "0";
        QTest::newRow("a later sell not yet") << "000011" << Day(2014, 11, 2) << "800";
        QTest::newRow("after the later sell") << "000011" << Day(2014, 11, 3) << "300";
    }
    void heldQuantityOnADay()
    {
        QFETCH(QString, code);
        QFETCH(TDateTime, day);
        QFETCH(QString, held);
        TTempProgram program;
        TRegisterBook b;
        const int fund = b.Acct("基金");
        Trade(b, ttFundSell, Day(2014, 11, 3), fund, b.book->ObjeID(QStringLiteral("000011")), "500", "1.25", "625",
              "工资卡");
        QCOMPARE(vtinvehold::HeldQuantityOn(b.G(), fund, b.book->ObjeID(code), day).ToString(), held);
    }
};

VT_TEST_CLASS(TestInveHoldQueries)
#include "tst_inveholdqueries.moc"
