// An account's balance to the last day comes from the net the book keeps of
// its lines, which must follow every write of a line (posted or written
// directly, moved, re-dated, deleted) and agree with the sum of the lines;
// a book made before the nets gets them from its lines when it is opened,
// and one that cannot be written keeps summing its lines.
#include "VtLedgerTestKit.h"
#include "VtQueryPlan.h"
#include "VtTest.h"

using namespace ledgertest;

namespace {

// The balance as the sum of the account's lines dated before the bound.
Money LineSum(VtTestBook &book, int acctId)
{
    return NullToCurr(book->SqlOneValue(
        QStringLiteral("SELECT SUM(Debit-Credit) FROM TranBill WHERE TranDate<'3000-01-01' AND AcctID=:A"),
        QVariantList{acctId}));
}

Money KeptNet(VtTestBook &book, int acctId)
{
    return Money::FromRaw(
        book->SqlOneValue(QStringLiteral("SELECT Net FROM TranBillNet WHERE AcctID=:A"), QVariantList{acctId})
            .toLongLong());
}

} // namespace

class TestLineNets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void netFollowsEveryWrite_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("bank");
        // The book starts with cash 100 - 30 + 0.05 and bank 500.
        QTest::newRow("lines as written") << "" << "70.05" << "500";
        QTest::newRow("another line") << "INSERT INTO TranBill (TranDate,AcctID,CurrID,Debit,Credit) VALUES"
                                          " ('2024-04-01 00:00:00',:cash,50000001,12.34,0)"
                                       << "82.39" << "500";
        QTest::newRow("an amount changed") << "UPDATE TranBill SET Credit=40 WHERE AcctID=:cash AND Credit=30"
                                           << "60.05" << "500";
        QTest::newRow("a line moved to another account")
            << "UPDATE TranBill SET AcctID=:bank WHERE AcctID=:cash AND Credit=30" << "100.05" << "470";
        QTest::newRow("a line deleted") << "DELETE FROM TranBill WHERE AcctID=:bank" << "70.05" << "0";
        QTest::newRow("a date taken away") << "UPDATE TranBill SET TranDate=NULL WHERE AcctID=:cash AND Debit=100"
                                           << "-29.95" << "500";
        QTest::newRow("a date given back")
            << "UPDATE TranBill SET TranDate='2024-05-01 00:00:00' WHERE AcctID=:bank AND TranDate IS NULL"
            << "70.05" << "520";
        QTest::newRow("a line past the last day counts nowhere")
            << "INSERT INTO TranBill (TranDate,AcctID,CurrID,Debit,Credit) VALUES ('3000-01-05 00:00:00',:cash,50000001,9,0)"
            << "70.05" << "500";
    }

    void netFollowsEveryWrite()
    {
        QFETCH(QString, write);
        QFETCH(QString, cash);
        QFETCH(QString, bank);
        VtTestBook book;
        TAcctBasicItem *cashAcct = NewAccount(book, 10, QStringLiteral("现金"));
        TAcctBasicItem *bankAcct = NewAccount(book, 11, QStringLiteral("活期"));
        const int c = cashAcct->ID(), b = bankAcct->ID();
        AddLine(book, {c, Day(2024, 3, 1), Amount("100"), Money()});
        AddLine(book, {c, Day(2024, 3, 2), Money(), Amount("30")});
        AddLine(book, {c, Day(2024, 3, 3), Amount("0.05"), Money()});
        AddLine(book, {b, Day(2024, 3, 1), Amount("500"), Money()});
        // A line without a date, which no balance counts.
        book->ExecSql(QStringLiteral("INSERT INTO TranBill (TranDate,AcctID,CurrID,Debit,Credit)"
                                     " VALUES (NULL,:b,50000001,20,0)"),
                      QVariantList{b});
        if (!write.isEmpty()) {
            QVariantList params;
            QString sql = write;
            // Named values in the order they stand.
            static const QRegularExpression name(QStringLiteral(":(cash|bank)"));
            for (auto it = name.globalMatch(sql); it.hasNext();)
                params << (it.next().captured(1) == QLatin1String("cash") ? c : b);
            book->ExecSql(sql, params);
        }
        QCOMPARE(cashAcct->Balance(), Amount(qPrintable(cash)));
        QCOMPARE(bankAcct->Balance(), Amount(qPrintable(bank)));
        QCOMPARE(cashAcct->Balance(), LineSum(book, c));
        QCOMPARE(bankAcct->Balance(), LineSum(book, b));
    }

    // The balance reads the kept net and an empty range past the last day:
    // never a walk of the account's lines.
    void balanceReadsNoLinesOfTheAccount()
    {
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        AddLine(book, {cash->ID(), Day(2024, 3, 1), Amount("100"), Money()});
        QStringList statements;
        {
            VtStatementRecorder recorder(*book.Global());
            QCOMPARE(cash->Balance(), Amount("100"));
            statements = recorder.Statements();
        }
        static const QRegularExpression bill(QStringLiteral("^SEARCH (TABLE )?TranBill\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        int searches = 0;
        for (const QString &sql : std::as_const(statements)) {
            const QStringList plan = VtPlanLines(*book.Global(), sql);
            for (const QString &line : plan) {
                QVERIFY2(!line.startsWith(QLatin1String("SCAN")) || !line.contains(QLatin1String("TranBill")),
                         qPrintable(sql + QStringLiteral("\n  ") + line));
                if (!bill.match(line).hasMatch())
                    continue;
                ++searches;
                QVERIFY2(line.contains(QLatin1String("TranDate>")), qPrintable(sql + QStringLiteral("\n  ") + line));
            }
        }
        QVERIFY2(searches > 0, qPrintable(statements.join(QLatin1Char('\n'))));
    }

    void bookMadeBeforeGetsTheNets_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("writable book") << true;
        QTest::newRow("read-only file") << false;
    }

    void bookMadeBeforeGetsTheNets()
    {
        QFETCH(bool, writable);
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        const int cashId = cash->ID();
        AddLine(book, {cashId, Day(2024, 3, 1), Amount("42"), Money()});
        AddLine(book, {cashId, Day(2024, 3, 2), Money(), Amount("0.5")});
        for (const char *trigger : {"TranBillNet_Insert", "TranBillNet_Delete", "TranBillNet_Update"})
            book->ExecSql(QStringLiteral("DROP TRIGGER ") + QLatin1String(trigger));
        book->ExecSql(QStringLiteral("DROP TABLE TranBillNet"));
        // Written while the book had no nets.
        AddLine(book, {cashId, Day(2024, 3, 3), Amount("8"), Money()});
        book.Close();
        if (!writable)
            QFile::setPermissions(book.Path(), QFile::ReadOwner);
        book.Open();

        QCOMPARE(VtUpgradeBook(*book.Global()), writable);
        QCOMPARE(Count(book, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'TranBillNet%'")),
                 writable ? 4 : 0);
        QCOMPARE(AcctList(*book.Global())->FindItemID(cashId)->Balance(), Amount("49.5"));
        if (writable) {
            QCOMPARE(KeptNet(book, cashId), Amount("49.5"));
            // A second opening neither adds the lines again nor fails.
            QVERIFY(VtUpgradeBook(*book.Global()));
            QCOMPARE(KeptNet(book, cashId), Amount("49.5"));
        }
        QFile::setPermissions(book.Path(), QFile::ReadOwner | QFile::WriteOwner);
    }
};

VT_TEST_CLASS(TestLineNets)
#include "tst_linenets.moc"
