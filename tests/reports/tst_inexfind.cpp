/*
 * Checks the search for income and expense lines: the SQL built from a filter, the rows it finds,
 * the summary and message texts, and the batch replace and delete that work on those rows. The
 * usual path is filter to statement, statement to a list of TInexFindRow, and that list to a batch
 * call, whose returned count is compared with what the book then holds. The list is a snapshot, so
 * the batch calls must cope with repeated, deleted and protected transactions. Counts start from
 * the kit's ten postings, A to J.
 */
#include "VtTest.h"

#include "InexFindDetailFrm.h"
#include "VtBook.h"
#include "VtReportTestKit.h"

#include <QtTest>

using namespace reporttest;

namespace {

// The listed rows of the search as the batch changes see them.
QList<TInexFindRow> Found(ReportBook &b, const TReportSql &sql)
{
    QList<TInexFindRow> rows;
    // The values are bound in the order of the placeholders, and the query is handed back through
    // CloseSql before the rows are used, so no reading is open when a batch starts writing.
    auto q = b.book->OpenSql(sql.Text, sql.Values);
    for (q->First(); !q->Eof(); q->Next())
        rows << TInexFindRow{NullToInt(q->Value(QStringLiteral("TranID"))), NullToInt(q->Value(QStringLiteral("TranType"))),
                             NullToInt(q->Value(QStringLiteral("CategoryType")))};
    b.book->CloseSql(q);
    return rows;
}

// A filter that has only been initialised restricts nothing, so a fresh book gives ten rows here.
QList<TInexFindRow> All(ReportBook &b)
{
    TReportFilter o;
    o.InitParam();
    return Found(b, VtInexFindDetailSql(o));
}

// One value is read, so this suits only transactions with a single category.
int CategoryOf(ReportBook &b, int tranId)
{
    return NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT CategoryID FROM TranDetail WHERE TranID=:T"), QVariantList{tranId}));
}

} // namespace

class TestInexFindDetail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    // Every condition of the filter on its column, in the search's order,
    // with its values in the same order.
    void statementFromTheFilter()
    {
        TReportFilter o;
        o.InitParam();
        o.FMinDate = QStringLiteral("2024-01-01");
        o.FMaxDate = QStringLiteral("2024-01-31");
        o.FEnterMinDate = QStringLiteral("2024-02-01");
        o.FEnterMaxDate = QStringLiteral("2024-02-29");
        // Only the lower bound is set. The upper one stays empty and must leave no condition in
        // the text.
        o.FMinAmount = Amount("10");
        o.FTranTag = QStringLiteral("t");
        o.FComment = QStringLiteral("c");
        // The list filters bring their own operator, so IN and NOT IN pass through the same code.
        // The distinct numbers show in the values which filter each came from.
        o.FAcctStr = TReportSql(QStringLiteral(" IN (:P)"), {101});
        o.FCateStr = TReportSql(QStringLiteral(" IN (:P)"), {202});
        o.FCurrStr = TReportSql(QStringLiteral(" IN (:P)"), {303});
        o.FSecuStr = TReportSql(QStringLiteral(" NOT IN (:P)"), {404});
        o.FPayeeStr = TReportSql(QStringLiteral(" NOT IN (:P)"), {QStringLiteral("p")});
        o.FTranPlace = QStringLiteral("s");
        const TReportSql sql = VtInexFindDetailSql(o);
        // The last day is included by comparing with the day after: 2024-01-31 becomes "<"
        // 2024-02-01, and 2024-02-29 becomes "<" 2024-03-01. IFNULL is needed because NULL NOT IN
        // (...) is not true in SQL, which would drop lines without a payee from a search that
        // merely excludes some.
        const QString conditions =
            " AND A.TranDate>=:P AND A.TranDate<:P AND F.CreateTime>=:P AND F.CreateTime<:P AND (A.Debit+A.Credit)>=:P"
            " AND D.TranTag LIKE :P ESCAPE '\\' AND D.Comment LIKE :P ESCAPE '\\' AND E.AcctID IN (:P)"
            " AND B.CategoryID IN (:P) AND A.CurrID IN (:P) AND A.ObjeID NOT IN (:P) AND IFNULL(D.Payee,'') NOT IN (:P)"
            " AND D.TranPlace LIKE :P ESCAPE '\\'";
        QCOMPARE(sql.Text, QString(VtInexFindDetailBaseSql()).replace(QStringLiteral("%s"), conditions));
        // Every placeholder has the same name, so position alone ties a value to its condition,
        // and a swapped pair would go unnoticed in the text.
        QCOMPARE(sql.Values, (QVariantList{VtSqlDay(Day(2024, 1, 1)), VtSqlDay(Day(2024, 2, 1)), VtSqlDay(Day(2024, 2, 1)),
                                           VtSqlDay(Day(2024, 3, 1)), VtSqlAmount(Amount("10")), QStringLiteral("%t%"),
                                           QStringLiteral("%c%"), 101, 202, 303, 404, QStringLiteral("p"),
                                           QStringLiteral("%s%")}));
    }

    // A tag filter "50%_off" finds only that tag; tags with quotes work.
    void tagsMatchThemselves()
    {
        ReportBook b;
        // As an unescaped LIKE pattern "50%_off" would also match "50x_off", and the search below
        // would return two rows instead of one.
        b.book->ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag='50x_off' WHERE TranID=:T"), QVariantList{b.A});
        b.book->ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag='它''s \"好\"' WHERE TranID=:T"), QVariantList{b.E});
        TReportFilter o;
        o.InitParam();
        o.FTranTag = QStringLiteral("50%_off");
        QList<TInexFindRow> rows = Found(b, VtInexFindDetailSql(o));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().TranID, b.D);
        // Part of a tag is enough, since the pattern has % on both sides. The text starts after
        // the apostrophe and keeps the double quotes.
        o.FTranTag = QStringLiteral("s \"好\"");
        rows = Found(b, VtInexFindDetailSql(o));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().TranID, b.E);
    }

    void sumText()
    {
        const auto line = [](const QStringList &pairs) { return pairs.join(VtSummaryGap()); };
        QCOMPARE(VtInexFindDetailSummary(Money(), Money()).PlainText(),
                 line({"收入合计：0.00", "支出合计：0.00", "差额：0.00"}));
        QCOMPARE(VtInexFindDetailSummary(Amount("1200"), Amount("877.25")).PlainText(),
                 line({"收入合计：1,200.00", "支出合计：877.25", "差额：322.75"}));
        // The currency name is added once, after the difference, and left out when none is given.
        QCOMPARE(VtInexFindDetailSummary(Amount("1200"), Money(), QStringLiteral("美元")).PlainText(),
                 line({"收入合计：1,200.00", "支出合计：0.00", "差额：1,200.00（美元）"}));
        QCOMPARE(VtInexBatchMessage(3, false), QStringLiteral("共有3条记录被成功替换！"));
        QCOMPARE(VtInexBatchMessage(0, true), QStringLiteral("共有0条记录被成功删除！"));
    }

    // An expense category replaces only the expense lines; the count is of
    // the transactions changed.
    void replaceCategory()
    {
        ReportBook b;
        // The whole list is passed, incomes included. The type of the chosen category decides
        // which rows are changed, so A and B are passed over.
        const int changed = VtInexBatchReplace(All(b), irkCategory, kRent);
        // C D E F G H I J are expenses (F and I already rent, rewritten too)
        QCOMPARE(changed, 8);
        QCOMPARE(CategoryOf(b, b.C), kRent);
        QCOMPARE(CategoryOf(b, b.A), kSalary);
        // A category is also the account of a bill line, so the replace has to move the bills
        // along with the detail. Eight changed transactions give eight bills on kRent.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE AcctID=:C"), QVariantList{kRent}), 8);
        // no category, nothing
        QCOMPARE(VtInexBatchReplace(All(b), irkCategory, b.cash->ID()), 0);
        // An empty payee counts as no input and does not clear the payees.
        QCOMPARE(VtInexBatchReplace(All(b), irkPayee, QString()), 0);
    }

    // A failing transaction is rolled back and not counted; the others go on.
    void failureIsRolledBack()
    {
        ReportBook b;
        // The ID is written into the text because a trigger cannot take bound values. ABORT undoes
        // the failing statement but leaves the transaction open, so the batch itself must roll
        // back.
        b.book->ExecSql(QStringLiteral("CREATE TRIGGER Injected BEFORE UPDATE ON TranDetail WHEN OLD.TranID=%1"
                                       " BEGIN SELECT RAISE(ABORT,'injected'); END")
                            .arg(b.D));
        const int changed = VtInexBatchReplace(All(b), irkComment, QStringLiteral("批量"));
        QCOMPARE(changed, 9);
        QCOMPARE(NullToStr(b.book->SqlOneValue(QStringLiteral("SELECT Comment FROM TranDetail WHERE TranID=:T"), QVariantList{b.D})),
                 QString());
        QCOMPARE(NullToStr(b.book->SqlOneValue(QStringLiteral("SELECT Comment FROM TranDetail WHERE TranID=:T"), QVariantList{b.C})),
                 QStringLiteral("批量"));
        // A transaction left open by the failure would take in whatever is written next.
        QVERIFY(!b.book->InTrans());
    }

    // A transaction listed twice counts once.
    void splitCountsOnce()
    {
        ReportBook b;
        QList<TInexFindRow> rows = All(b);
        // Eleven rows now stand for ten transactions, just as a split appears once per line.
        rows << rows.first();
        QCOMPARE(VtInexBatchReplace(rows, irkTranTag, QStringLiteral("新")), 10);
    }

    void batchDelete()
    {
        ReportBook b;
        QList<TInexFindRow> rows = All(b);
        rows = rows.mid(0, 2);
        QCOMPARE(VtInexBatchDelete(rows), 2);
        QCOMPARE(All(b).size(), 8);
    }

    // A row whose transaction went while the list stood (deleted through
    // another of its lines) is skipped: not counted, and nothing is written
    // under its ID.
    void goneTransactionsAreSkipped_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("batch delete") << true;
        QTest::newRow("batch replace") << false;
    }
    void goneTransactionsAreSkipped()
    {
        QFETCH(bool, deleting);
        ReportBook b;
        // The middle of three rows is the one removed, so the batch has to get past it and still
        // handle the row after it.
        const QList<TInexFindRow> rows = All(b).mid(0, 3);
        const int gone = rows.at(1).TranID;
        {
            // The transaction is deleted through its own class, chosen by type, and the object is
            // gone before the batch runs on the stale list.
            std::unique_ptr<TTransact> t = CreateTransact(TTranType(rows.at(1).TranType), b.book.Global());
            t->LoadByID(gone);
            QVERIFY(t->Delete());
        }
        const int count = deleting ? VtInexBatchDelete(rows) : VtInexBatchReplace(rows, irkComment, QStringLiteral("批量"));
        QCOMPARE(count, 2);
        // A replace that saved the stale row could create records again under the old ID, so the
        // three tables are checked for leftovers.
        for (const char *table : {"TranRecord", "TranDetail", "TranBill"})
            QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TranID=:T").arg(QLatin1String(table)),
                           QVariantList{gone}),
                     0);
        // Ten less the one deleted beforehand leaves 9 after a replace, and 7 once the batch has
        // deleted two more.
        QCOMPARE(All(b).size(), deleting ? 7 : 9);
    }

    // Under the book's date protection the batch changes pass over the
    // protected records (up to 2024-03-12: A, C, D and G) and count only
    // what they wrote.
    void protectedRecordsAreLeft_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("batch delete") << true;
        QTest::newRow("batch replace") << false;
    }
    void protectedRecordsAreLeft()
    {
        QFETCH(bool, deleting);
        ReportBook b;
        // Date, both amounts and comment are compared before and after, so a deleted record and a
        // rewritten one both show up.
        const QString record = QStringLiteral("SELECT a.TranDate,a.CreditA,a.DebitA,d.Comment FROM TranRecord a,TranDetail d"
                                              " WHERE a.DetailID=d.DetailID AND a.TranID=:T");
        QStringList before;
        for (const int id : {b.A, b.C, b.D, b.G})
            before << Rows(b.book, record, QVariantList{id});
        TVtBook protection;
        protection.SetTranProtected(true);
        protection.SetTranProtectDate(Day(2024, 3, 12));
        SetVtBookObject(&protection);
        const int count = deleting ? VtInexBatchDelete(All(b)) : VtInexBatchReplace(All(b), irkComment, QStringLiteral("批量"));
        // The pointer is taken back before the first comparison, because a failing QCOMPARE leaves
        // the function at once and would keep it pointing at a destroyed local object.
        SetVtBookObject(nullptr);
        QCOMPARE(count, 6);
        QStringList after;
        for (const int id : {b.A, b.C, b.D, b.G})
            after << Rows(b.book, record, QVariantList{id});
        QCOMPARE(after, before);
        // Deleting leaves just the four protected records, while a replace keeps all ten.
        QCOMPARE(All(b).size(), deleting ? 4 : 10);
    }
};

VT_TEST_CLASS(TestInexFindDetail)

#include "tst_inexfind.moc"
