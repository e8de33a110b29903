// The reads that grow with the book answer from indexes: the balances and
// the monthly sums from the index that covers them (the table's own rows are
// never fetched), the register through the account's index. Each case runs
// the real method, records the statements it gives the database and asks the
// database for their plans.
#include "VtLedger.h"
#include "VtLedgerTestKit.h"
#include "VtQueryPlan.h"
#include "VtTest.h"
#include "VtTranObjectCategory.h"

using namespace ledgertest;

namespace {

// The plan lines that read a ledger table's own rows where an index should
// answer: any scan of TranBill, TranRecord or TranDetail, and a search of
// TranBill that is not answered by a covering index.
QStringList TableReads(const QStringList &plan)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN TABLE (TranBill|TranRecord|TranDetail)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bill(QStringLiteral("^SEARCH TABLE TranBill\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList bad;
    for (const QString &line : plan)
        if (scan.match(line).hasMatch() || (bill.match(line).hasMatch() && !line.contains(QLatin1String("COVERING INDEX"))))
            bad << line;
    return bad;
}

} // namespace

class TestQueryPlan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void readsAnswerFromIndexes_data()
    {
        QTest::addColumn<QString>("read");
        QTest::newRow("plain account balance") << "plain balance";
        QTest::newRow("multi-currency balance") << "multi-currency balance";
        QTest::newRow("register of an account") << "register";
        QTest::newRow("monthly sum of a category") << "month sum";
        QTest::newRow("last reconciliation of an account") << "last check";
    }

    void readsAnswerFromIndexes()
    {
        QFETCH(QString, read);
        VtTestBook book;
        StandInLaterTables(book);
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        TAcctBasicItem *card = NewAccount(book, 50, QStringLiteral("信用卡"));
        TInexCategory *categories = book->InexCategoryList();
        QVERIFY(categories && categories->Count() > 0);
        TInexCategoryItem *category = categories->Items(0);
        AddLine(book, {cash->ID(), Day(2024, 3, 1), Amount("100"), Money()});
        AddLine(book, {category->ID(), Day(2024, 3, 1), Money(), Amount("100")});
        // A reconciliation that moves nothing, the last one of the account.
        AddLine(book, {cash->ID(), Day(2024, 3, 2), Money(), Money(), kCNY, 0, Money(), int(ttBalance)});

        QStringList statements;
        {
            VtStatementRecorder recorder(*book.Global());
            if (read == QLatin1String("plain balance"))
                QCOMPARE(cash->Balance(), Amount("100"));
            else if (read == QLatin1String("multi-currency balance"))
                QCOMPARE(card->Balance(), Money());
            else if (read == QLatin1String("register"))
            {
                auto q = cash->LoadFromDB(Day(2024, 1, 1), Day(2024, 12, 31));
                QCOMPARE(q->RecordCount(), 0);
                book->CloseSql(q);
            }
            else if (read == QLatin1String("last check"))
                QCOMPARE(cash->GetLastCheckDate(), Day(2024, 3, 2).ToDateText());
            else
                QCOMPARE(category->MonthSum(Day(2024, 3, 15)), Amount("100"));
            statements = recorder.Statements();
        }
        static const QRegularExpression ledger(QStringLiteral("\\bTran(Bill|Record)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        int checked = 0;
        for (const QString &sql : std::as_const(statements)) {
            if (!ledger.match(sql).hasMatch())
                continue;
            ++checked;
            const QStringList plan = VtPlanLines(*book.Global(), sql);
            QVERIFY2(!plan.isEmpty(), qPrintable(sql));
            const QStringList bad = TableReads(plan);
            QVERIFY2(bad.isEmpty(), qPrintable(sql + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "))));
        }
        QVERIFY2(checked > 0, qPrintable(statements.join(QLatin1Char('\n'))));
    }

    // The journal's tag list steps through the tag index, one step a tag,
    // never over every detail row; it lists each tag once and the empty
    // one (a NULL or '') once when a record has no tag, in the order they
    // were first written. The place manager's list of places does the same
    // through the places' index.
    void tagListStepsThroughItsIndex_data()
    {
        QTest::addColumn<QStringList>("stored"); // "<null>" for a NULL
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("no records") << QStringList{} << QStringList{};
        QTest::newRow("tags and none") << QStringList{"旅行", "<null>", "家用", "旅行", ""}
                                       << QStringList{"旅行", "", "家用"};
        QTest::newRow("only empty ones") << QStringList{"", "<null>"} << QStringList{""};
        QTest::newRow("only tags") << QStringList{"b", "a", "b"} << QStringList{"b", "a"};
        QTest::newRow("the empty one last") << QStringList{"公务", "出差", "<null>", "公务"}
                                            << QStringList{"公务", "出差", ""};
    }
    void tagListStepsThroughItsIndex()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, listed);
        VtTestBook book;
        int id = 900000;
        for (const QString &tag : std::as_const(stored)) {
            const QVariant text = tag == QLatin1String("<null>") ? QVariant() : QVariant(tag);
            book->ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,TranTag,TranPlace) VALUES (:I,:T,:G,:P)"),
                          QVariantList{++id, id, text, text});
        }
        const QList<std::pair<QString, QString>> lists{{VtTranTagListSql(), QStringLiteral("TranDetail_Tag")},
                                                        {VtTranPlaceListSql(), QStringLiteral("TranDetail_Place")}};
        for (const auto &[sql, index] : lists) {
            QCOMPARE(Rows(book, sql), listed);
            const QStringList plan = VtPlanLines(*book.Global(), sql);
            static const QRegularExpression scan(QStringLiteral("^SCAN (TABLE )?TranDetail\\b"));
            for (const QString &line : plan)
                QVERIFY2(!scan.match(line).hasMatch(), qPrintable(plan.join(QLatin1Char('\n'))));
            QVERIFY2(plan.join(QLatin1Char('\n')).contains(index), qPrintable(plan.join(QLatin1Char('\n'))));
        }
    }

    // A book made before the balance and date indexes gets them when it is
    // opened, and loses the narrower indexes the first replaces (the one of
    // the account and date, and the one of the summed columns without the
    // lines' flags); a book that cannot be written is left as it is and
    // still opens.
    void bookGetsTheIndexWhenOpened_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("indexes");
        QTest::newRow("writable book") << true
                                       << "InexCategory_Parent,TranBill_Check,TranBill_Date,TranBill_Sums,TranDetail_Payee,"
                                          "TranDetail_Place,TranDetail_Tag,TranRecord_Date";
        QTest::newRow("read-only file") << false << "TranBill_Acct,TranBill_AcctSums";
    }

    void bookGetsTheIndexWhenOpened()
    {
        QFETCH(bool, writable);
        QFETCH(QString, indexes);
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        const int cashId = cash->ID();
        AddLine(book, {cashId, Day(2024, 3, 1), Amount("42"), Money()});
        book->ExecSql(QStringLiteral("DROP INDEX TranBill_Sums"));
        book->ExecSql(QStringLiteral("DROP INDEX InexCategory_Parent"));
        book->ExecSql(QStringLiteral("DROP INDEX TranBill_Date"));
        book->ExecSql(QStringLiteral("DROP INDEX TranRecord_Date"));
        book->ExecSql(QStringLiteral("DROP INDEX TranBill_Check"));
        book->ExecSql(QStringLiteral("DROP INDEX TranDetail_Tag"));
        book->ExecSql(QStringLiteral("DROP INDEX TranDetail_Payee"));
        book->ExecSql(QStringLiteral("DROP INDEX TranDetail_Place"));
        book->ExecSql(QStringLiteral("CREATE INDEX TranBill_Acct ON TranBill (AcctID, TranDate)"));
        book->ExecSql(QStringLiteral("CREATE INDEX TranBill_AcctSums ON TranBill (AcctID, TranDate, Debit, Credit, CurrID)"));
        book.Close();
        if (!writable)
            QFile::setPermissions(book.Path(), QFile::ReadOwner);
        book.Open();

        QCOMPARE(VtUpgradeBook(*book.Global()), writable);
        QCOMPARE(Rows(book, QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'"
                                           " AND name IN ('TranBill_Acct','TranBill_AcctSums','TranBill_Sums','TranBill_Date','TranRecord_Date',"
                                           "'InexCategory_Parent','TranBill_Check','TranDetail_Tag',"
                                           "'TranDetail_Payee','TranDetail_Place')"
                                           " ORDER BY name")),
                 indexes.split(QLatin1Char(',')));
        QCOMPARE(AcctList(*book.Global())->FindItemID(cashId)->Balance(), Amount("42"));
        // A second opening finds nothing left to do.
        if (writable)
            QVERIFY(VtUpgradeBook(*book.Global()));
        QFile::setPermissions(book.Path(), QFile::ReadOwner | QFile::WriteOwner);
    }
};

VT_TEST_CLASS(TestQueryPlan)
#include "tst_queryplan.moc"
