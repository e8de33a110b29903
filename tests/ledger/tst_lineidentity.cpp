// A ledger line keeps its ID through an edit, so what names it (the spread of
// an income or expense) follows it; a line replaced by one of another
// category hands its spread on; and an ID is never handed out twice, also after the line holding
// the highest ID was deleted.
#include "VtBookInvariants.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

using namespace trantest;

namespace {

// The category line of an expense and a spread of twelve monthly 100s over
// it, written as the apportionment dialog writes them.
int SpreadOver(TranBook &b, int tranId, int categoryId)
{
    const int lineId = Count(b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND AcctID=:C"),
                             QVariantList{tranId, categoryId});
    for (int m = 0; m < 12; ++m)
        b.book->ExecSql(QStringLiteral("INSERT INTO TranCost (BillID,TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,"
                                       "Credit,AcctType) VALUES (:B,:T,:D,:Y,:C,:R,:U,100,0,1)"),
                        QVariantList{lineId, tranId, Dt(Day(2024, 1 + m, 1)), int(ttExpense), categoryId, b.cash->ID(), kCNY});
    return lineId;
}

QString Spread(TranBook &b, int tranId)
{
    return QStringLiteral("%1 rows, %2")
        .arg(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranCost WHERE TranID=:T"), QVariantList{tranId}))
        .arg(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT SUM(Debit+Credit) FROM TranCost WHERE TranID=:T"),
                                            QVariantList{tranId}))
                 .ToString());
}

} // namespace

class TestLineIdentity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    // Edits in turn of a 1200 expense spread over twelve months, and what is
    // left of the spread after each: it stays with the line, follows a
    // corrected category, and is scaled to a changed amount.
    void spreadFollowsItsLine_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("sameLine");
        QTest::newRow("comment") << QStringList{"comment"} << "12 rows, 1200" << true;
        QTest::newRow("comment, then amount") << QStringList{"comment", "amount"} << "12 rows, 1300" << true;
        QTest::newRow("amount twice") << QStringList{"amount", "amount"} << "12 rows, 1400" << true;
        QTest::newRow("date and account") << QStringList{"date", "account"} << "12 rows, 1200" << true;
        QTest::newRow("another category: the spread follows the new line")
            << QStringList{"comment", "category"} << "12 rows, 1200" << false;
    }

    void spreadFollowsItsLine()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, expected);
        QFETCH(bool, sameLine);
        TranBook b;
        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kRent, "0", "1200");
        QVERIFY(t.Add());
        const int lineId = SpreadOver(b, t.TranID(), kRent);
        for (const QString &edit : std::as_const(edits)) {
            TExpenseTransact e(b.G());
            e.LoadByID(t.TranID());
            if (edit == QLatin1String("comment"))
                e.SetComment(QStringLiteral("全年房租"));
            else if (edit == QLatin1String("amount"))
                e.SetCreditA(e.CreditA() + Amount("100"));
            else if (edit == QLatin1String("date"))
                e.SetTranDate(Day(2024, 3, 11));
            else if (edit == QLatin1String("account"))
                e.SetAcctIDA(b.bank->ID());
            else
                e.SetCategoryID(kMeals);
            int ticket = 0;
            b.G()->BeginTrans(ticket);
            QVERIFY2(e.Modify(), qPrintable(e.RulesErrorMsg()));
            b.G()->CommitTrans(ticket);
            const QStringList faults = vttest::BookInvariantFaults(*b.G());
            QVERIFY2(faults.isEmpty(), qPrintable(edit + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
        }
        QCOMPARE(Spread(b, t.TranID()), expected);
        const int categoryLine = Count(b.book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND AcctType=1"),
                                       QVariantList{t.TranID()});
        QCOMPARE(categoryLine == lineId, sameLine);
    }

    // A smaller amount scales each month to the cent; the remainder goes to
    // the last month, so the spread adds up to the line.
    void aScaledSpreadAddsUpToTheLine()
    {
        TranBook b;
        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kRent, "0", "1200");
        QVERIFY(t.Add());
        SpreadOver(b, t.TranID(), kRent);
        t.SetCreditA(Amount("1000"));
        QVERIFY(t.Modify());
        QCOMPARE(Spread(b, t.TranID()), QStringLiteral("12 rows, 1000"));
        QStringList months;
        auto q = b.G()->OpenSql(QStringLiteral("SELECT Debit FROM TranCost WHERE TranID=:T ORDER BY TranDate"),
                                QVariantList{t.TranID()});
        for (q->First(); !q->Eof(); q->Next())
            months << NullToCurr(q->Fields(0).Value()).ToString();
        b.G()->CloseSql(q);
        QCOMPARE(months.mid(9), (QStringList{QStringLiteral("83.33"), QStringLiteral("83.33"), QStringLiteral("83.37")}));
    }

    // No ID of a deleted line comes back: not after deleting the newest
    // transaction, not after an edit dropped a line, not after a rollback.
    void deletedIdsStayUnused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the newest transaction deleted") << "delete";
        QTest::newRow("an edit drops the newest line") << "category";
        QTest::newRow("after a rolled-back add") << "rollback";
    }

    void deletedIdsStayUnused()
    {
        QFETCH(QString, how);
        TranBook b;
        TExpenseTransact first(b.G());
        SetInex(first, b.cash->ID(), kMeals, "0", "30");
        QVERIFY(first.Add());
        TExpenseTransact last(b.G());
        SetInex(last, b.cash->ID(), kRent, "0", "900");
        QVERIFY(last.Add());
        const int top = Count(b.book, QStringLiteral("SELECT MAX(ID) FROM TranBill"));
        if (how == QLatin1String("delete")) {
            QVERIFY(last.Delete());
        } else if (how == QLatin1String("category")) {
            last.SetCategoryID(kMeals);
            QVERIFY(last.Modify());
            // The rent line (the highest ID) is gone; the meals line is new.
            QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranBill WHERE ID=:I"), QVariantList{top}), 0);
        } else {
            int ticket = 0;
            b.G()->BeginTrans(ticket);
            QVERIFY(last.Delete());
            b.G()->CommitTrans(ticket);
            b.G()->BeginTrans(ticket);
            TExpenseTransact gone(b.G());
            SetInex(gone, b.cash->ID(), kRent, "0", "5");
            QVERIFY(gone.Add());
            b.G()->RollBackTrans(ticket);
        }
        TExpenseTransact next(b.G());
        SetInex(next, b.cash->ID(), kMeals, "0", "12");
        QVERIFY(next.Add());
        const int lowest = Count(b.book, QStringLiteral("SELECT MIN(ID) FROM TranBill WHERE TranID=:T"), QVariantList{next.TranID()});
        QVERIFY2(lowest > top, qPrintable(QStringLiteral("new line %1, highest line once stored %2").arg(lowest).arg(top)));
    }
};

VT_TEST_CLASS(TestLineIdentity)
#include "tst_lineidentity.moc"
