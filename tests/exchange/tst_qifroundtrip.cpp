/*
 * Writes accounts of one fixture book to QIF files through TQifAPI, imports each file into a fresh
 * VtTestBook and compares what arrives with what the source held. Figures are matched by name,
 * since ids belong to one book only. The writer needs the fixture book as global object, so each
 * test sets it first, writes its file, creates the target, imports and then checks. RunImport gets
 * two callbacks: the first brings in the lists, the second looks up the account that the first
 * created and brings in its transactions.
 */
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtQifAPI.h"
#include "VtTest.h"

using namespace exchangetest;

namespace {

// The category totals (credit minus debit, by category name) of the
// transactions that have a ledger line on the account, over the categories
// a QIF record can name: those of the records' detail rows (a split's parts
// included), not the system categories a posting adds by itself.
QMap<QString, QString> CategoryTotals(TGlobalObject &g, int acctId)
{
    // Keyed by category name, so the map of the source can be compared directly with that of the
    // target, whose category ids may differ.
    QMap<QString, QString> totals;
    // TranBill.AcctID holds account ids and category ids alike. The inner SELECT finds the
    // transactions touching the account, the join then keeps only their category lines, and EXISTS
    // drops lines whose category is on no detail row. Credits of 100 and debits of 30 on one
    // category give 70.
    auto q = g.OpenSql(QStringLiteral("SELECT c.CategoryName,SUM(b.Credit)-SUM(b.Debit) FROM TranBill b"
                                      " JOIN InexCategory c ON b.AcctID=c.CategoryID"
                                      " WHERE b.TranID IN (SELECT TranID FROM TranBill WHERE AcctID=:A)"
                                      " AND EXISTS (SELECT 1 FROM TranDetail d WHERE d.TranID=b.TranID"
                                      " AND d.CategoryID=b.AcctID)"
                                      " GROUP BY c.CategoryName ORDER BY c.CategoryName"),
                       QVariantList{acctId});
    for (q->First(); !q->Eof(); q->Next())
        totals.insert(NullToStr(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value()).ToString());
    g.CloseSql(q);
    return totals;
}

} // namespace

class TestQifRoundTrip : public QObject
{
    Q_OBJECT

private:
    // Declared before m_fixture, so it is destroyed after it: the fixture's book file lies in this
    // directory.
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_fixture;

private slots:
    void initTestCase()
    {
        PrivateSettings();
        VtRegisterLedger();
        m_fixture = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
    }
    void cleanupTestCase() { m_fixture.reset(); }

    // The kind is looked up together with the name in the target, so an account that came back
    // under another kind fails the test even if its name is right.
    void accountReadsBackIntoAFreshBook_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("kind");
        QTest::newRow("cash") << "现金" << 10;
        QTest::newRow("hidden cash") << "零钱罐" << 10;
        QTest::newRow("current account") << "工资卡" << 11;
        QTest::newRow("credit card") << "信用卡" << 50;
    }
    void accountReadsBackIntoAFreshBook()
    {
        QFETCH(QString, account);
        QFETCH(int, kind);
        TGlobalObject &source = *m_fixture->Global();
        SetVtGlobalObject(&source);
        const int sourceId = m_fixture->AcctID(account);
        TQifAPI writer(&source);
        const QString file = m_dir.filePath(account + QStringLiteral(".qif"));
        TQifAPI::SaveToFile(file, {writer.CategoryToQif(), writer.AccountToQif(), writer.NonInveTranToQif(sourceId)});
        // The expected figures are taken from the source before the target book exists, so the
        // import cannot influence them.
        const Money balance = AcctList(source)->FindItemID(sourceId)->Balance();
        const QMap<QString, QString> totals = CategoryTotals(source, sourceId);

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        TQifAPI reader(&t);
        QCOMPARE(reader.LoadFromFile(file), 1);
        int targetId = 0;
        // The account can be looked up only in the second callback, because a fresh book has none
        // of this name until QifToAccount has run. If it is not found, or the callback is not
        // reached, targetId is 0 and the QVERIFY below fails.
        reader.RunImport(file, [&] { reader.QifToCategory(); reader.QifToAccount(); },
                         [&](TSyncDetail &link) {
                             TAcctBasicItem *a = AcctList(t)->FindItemByNameType(account, kind);
                             targetId = a ? a->ID() : 0;
                             return reader.QifToNonInveTran(targetId, link);
                         });
        QVERIFY(targetId);
        QCOMPARE(reader.Refusals(), QStringList());
        QCOMPARE(AcctList(t)->FindItemID(targetId)->Balance(), balance);
        QCOMPARE(CategoryTotals(t, targetId), totals);
        // A failing QCOMPARE returns from the method before this line, which is why each test also
        // sets the source at its start.
        SetVtGlobalObject(&source);
    }

    // The holdings come back by security name; the money movements of the
    // trades land on the named money account.
    void securitiesAccountKeepsHoldingsAndCashSide()
    {
        TGlobalObject &source = *m_fixture->Global();
        SetVtGlobalObject(&source);
        const int stock = m_fixture->AcctID(QStringLiteral("股票"));
        const int money = m_fixture->AcctID(QStringLiteral("证券资金"));
        TQifAPI writer(&source);
        const QString file = m_dir.filePath(QStringLiteral("stock.qif"));
        TQifAPI::SaveToFile(file, {writer.AccountToQif(), writer.InveTranToQif(stock)});
        // Gives sorted "name=quantity" lines, summing over all ledger lines of a security: a
        // purchase of 100 and a sale entered as -40 read as 60.
        auto holdings = [](TGlobalObject &g, int acctId) {
            QStringList out;
            auto q = g.OpenSql(QStringLiteral("SELECT o.ObjeName,SUM(b.Quantity) FROM TranBill b JOIN ObjeList o"
                                              " ON b.ObjeID=o.ObjeID WHERE b.AcctID=:A GROUP BY o.ObjeName"
                                              " ORDER BY o.ObjeName"),
                               QVariantList{acctId});
            for (q->First(); !q->Eof(); q->Next())
                out << NullToStr(q->Fields(0).Value()) + QLatin1Char('=') + NullToCurr(q->Fields(1).Value()).ToString();
            g.CloseSql(q);
            return out;
        };
        const QStringList sourceHoldings = holdings(source, stock);
        // Only those movements of the money account count whose transaction names the stock
        // account on either side. The file carries the stock account's transactions alone, so this
        // sum, not the source's full balance, is what the target account must show. The stock id
        // is passed twice because the statement has two parameters for it.
        const Money tradeCash = NullToCurr(source.SqlOneValue(
            QStringLiteral("SELECT SUM(Debit)-SUM(Credit) FROM TranBill WHERE AcctID=:M"
                           " AND TranID IN (SELECT TranID FROM TranRecord WHERE AcctIDA=:S1 OR AcctIDB=:S2)"),
            QVariantList{money, stock, stock}));

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        TQifAPI reader(&t);
        QCOMPARE(reader.LoadFromFile(file), 1);
        const int count = reader.RunImport(file, [&] { reader.QifToAccount(); }, [&](TSyncDetail &link) {
            return reader.QifToInveTran(AcctList(t)->FindItemByNameType(QStringLiteral("股票"), 20)->ID(), link);
        });
        QCOMPARE(reader.Refusals(), QStringList());
        QCOMPARE(count, 5);
        QCOMPARE(holdings(t, AcctList(t)->FindItemByNameType(QStringLiteral("股票"), 20)->ID()), sourceHoldings);
        // A securities money account comes back as a current account.
        QCOMPARE(AcctList(t)->FindItemByNameType(QStringLiteral("证券资金"), 11)->Balance().ToString(), tradeCash.ToString());
        SetVtGlobalObject(&source);
    }

    // A debt account takes only adjustments and loan transactions: the
    // deposits and withdrawals its QIF records become are refused, each
    // named, and nothing of them is written.
    void debtAccountRecordsAreRefusedByItsKind()
    {
        TGlobalObject &source = *m_fixture->Global();
        SetVtGlobalObject(&source);
        TQifAPI writer(&source);
        const QString file = m_dir.filePath(QStringLiteral("debt.qif"));
        TQifAPI::SaveToFile(file, {writer.AccountToQif(), writer.NonInveTranToQif(m_fixture->AcctID(QStringLiteral("房贷")))});

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        TQifAPI reader(&t);
        QCOMPARE(reader.LoadFromFile(file), 1);
        const int count = reader.RunImport(file, [&] { reader.QifToAccount(); }, [&](TSyncDetail &link) {
            return reader.QifToNonInveTran(AcctList(t)->FindItemByNameType(QStringLiteral("房贷"), 52)->ID(), link);
        });
        QCOMPARE(count, 0);
        // Without this check an import that silently dropped the records would pass, as the loop
        // below would have nothing to test.
        QVERIFY(!reader.Refusals().isEmpty());
        for (const QString &r : reader.Refusals())
            QVERIFY2(r.endsWith(QStringLiteral("：主账户不支持此类交易")), qPrintable(r));
        // The target started without transactions, so counting the whole table is enough to show
        // that no refused record left a row.
        QCOMPARE(NullToInt(t.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), 0);
        SetVtGlobalObject(&source);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc code has to be included after the class
// definition.
VT_TEST_CLASS(TestQifRoundTrip)
#include "tst_qifroundtrip.moc"
