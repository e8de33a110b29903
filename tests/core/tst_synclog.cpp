/*
 * Checks the sync log, in which a SyncMaster row describes a batch and SyncDetail rows link
 * transactions to it. The tests write through TSyncMaster and TSyncDetail and read the tables back
 * with plain SQL, so a wrong value in an object cannot hide a wrong row. The record objects are
 * not handed a book: they work on the one that is open, so a VtTestBook has to be alive before
 * they touch the log. A batch is added first, because its details need the number that Add gives
 * back.
 */
#include "VtAPI.h"
#include "VtTest.h"
#include "VtTestBook.h"

namespace {

TDateTime D(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return TDateTime::Encode(y, m, d, h, mi, s, ms);
}

// An empty list is passed on as a null QVariant, meaning no parameters. A stored NULL comes back
// as a null QVariant, which callers test with isNull.
QVariant Value(VtTestBook &book, const QString &sql, const QVariantList &params = QVariantList())
{
    return book->SqlOneValue(sql, params.isEmpty() ? QVariant() : QVariant(params));
}

// Looks at the detail table alone, so details left behind by a deleted batch would still be
// counted.
int DetailCount(VtTestBook &book, int syncId)
{
    return NullToInt(Value(book, QStringLiteral("SELECT COUNT(*) FROM SyncDetail WHERE SyncID=:ID"), {syncId}));
}

bool BatchExists(VtTestBook &book, int syncId)
{
    return NullToInt(Value(book, QStringLiteral("SELECT COUNT(*) FROM SyncMaster WHERE SyncID=:ID"), {syncId})) == 1;
}

// A batch with two linked transactions.
int AddBatch(const QString &source, int firstTranId)
{
    TSyncMaster master;
    master.SetSyncType(iwBank);
    master.SetSyncSource(source);
    master.Add();
    TSyncDetail detail;
    detail.SetSyncID(master.SyncID());
    // One detail object serves both rows: Add inserts its current values and SyncID stays set. A
    // first ID of 100 links transactions 100 and 101.
    for (int tranId : {firstTranId, firstTranId + 1}) {
        detail.SetTranID(tranId);
        detail.Add();
    }
    return master.SyncID();
}

} // namespace

class TestSyncLog : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after each test and data row, failed ones included, so a pinned clock does
    // not leak into the next.
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    void defaults()
    {
        // Pinned before the object is made, so that its default SyncDate can be compared to the
        // millisecond. No book is needed for the defaults.
        TDateTime::PinNow(D(2024, 2, 29, 14, 25, 36, 123));
        TSyncMaster master;
        QCOMPARE(master.SyncID(), 0);
        QCOMPARE(master.SyncType(), iwComm);
        QCOMPARE(master.SyncSource(), QString());
        QCOMPARE(master.SyncDate().ToSqlText(), QStringLiteral("2024-02-29 14:25:36.123"));
        QCOMPARE(master.SyncCount(), 0);
        QCOMPARE(master.SyncDataDate().ToSqlText(), QStringLiteral("1949-10-01 00:00:00"));
        QCOMPARE(master.Comment(), QString());

        TSyncDetail detail;
        QCOMPARE(detail.SyncID(), 0);
        QCOMPARE(detail.TranID(), 0);
        QCOMPARE(detail.SyncWay(), 0);
    }

    void addNumbersBatches()
    {
        VtTestBook book;
        TDateTime::PinNow(D(2024, 2, 29, 14, 25, 36, 123));

        TSyncMaster first;
        first.SetSyncType(iwNet);
        first.SetSyncSource(QStringLiteral("随手记"));
        first.SetSyncCount(7);
        first.SetComment(QStringLiteral("首次同步"));
        first.SetSyncDataDate(D(2024, 1, 31)); // Add does not write it
        first.Add();
        // The log was empty, so numbering starts at 1, and Add puts the number into the object.
        QCOMPARE(first.SyncID(), 1);

        auto q = book->OpenSql(QStringLiteral("SELECT * FROM SyncMaster WHERE SyncID=:ID"), QVariantList{1});
        QCOMPARE(q->RecordCount(), 1);
        QCOMPARE(NullToInt(q->Value(QStringLiteral("SyncType"))), int(iwNet));
        QCOMPARE(NullToStr(q->Value(QStringLiteral("SyncSource"))), QStringLiteral("随手记"));
        QCOMPARE(NullToStr(q->Value(QStringLiteral("SyncDate"))), QStringLiteral("2024-02-29 14:25:36.123"));
        QCOMPARE(NullToInt(q->Value(QStringLiteral("SyncCount"))), 7);
        QCOMPARE(NullToStr(q->Value(QStringLiteral("Comment"))), QStringLiteral("首次同步"));
        // The column stays NULL although the object holds 2024-01-31; a data date gets there
        // through UpdateCountDate.
        QVERIFY(q->Value(QStringLiteral("SyncDataDate")).isNull());
        book->CloseSql(q);

        TSyncMaster second;
        second.Add();
        QCOMPARE(second.SyncID(), 2);
        QCOMPARE(NullToInt(Value(book, QStringLiteral("SELECT SyncType FROM SyncMaster WHERE SyncID=2"))),
                 int(iwComm));

        // Numbers follow the highest batch left in the log.
        first.Delete(1);
        // Batch 2 is still there, so the next number is 3. Counting the rows would give 2 and
        // clash with it.
        TSyncMaster third;
        third.Add();
        QCOMPARE(third.SyncID(), 3);
    }

    void details()
    {
        VtTestBook book;
        TSyncDetail detail;
        // The log has no batch 4: a detail can be added without its master row.
        detail.SetSyncID(4);
        detail.SetTranID(120);
        detail.Add();
        detail.SetTranID(121);
        detail.SetSyncWay(1);
        detail.Add();

        // The order is fixed because the checks below walk the rows by position: 120 with the
        // default way 0, then 121 with way 1.
        auto q = book->OpenSql(QStringLiteral("SELECT TranID,SyncWay FROM SyncDetail WHERE SyncID=:ID ORDER BY TranID"),
                               QVariantList{4});
        QCOMPARE(q->RecordCount(), 2);
        QCOMPARE(NullToInt(q->Value(QStringLiteral("TranID"))), 120);
        QCOMPARE(NullToInt(q->Value(QStringLiteral("SyncWay"))), 0);
        q->Next();
        QCOMPARE(NullToInt(q->Value(QStringLiteral("TranID"))), 121);
        QCOMPARE(NullToInt(q->Value(QStringLiteral("SyncWay"))), 1);
    }

    void updateCount()
    {
        VtTestBook book;
        TSyncMaster master;
        master.Add();
        // No number is passed: the update goes to the batch whose SyncID the object got from Add.
        master.UpdateCount(12);
        QCOMPARE(NullToInt(Value(book, QStringLiteral("SELECT SyncCount FROM SyncMaster WHERE SyncID=1"))), 12);
        QVERIFY(Value(book, QStringLiteral("SELECT SyncDataDate FROM SyncMaster WHERE SyncID=1")).isNull());
        // The object keeps what it had: only SyncID is taken back by Add.
        QCOMPARE(master.SyncCount(), 0);
    }

    // The stored data date moves forward only: a new date replaces it when strictly later, and
    // NULL counts as 1949-10-01. So 1949-10-02 is written over NULL, while 1949-10-01 leaves it
    // NULL.
    void updateCountDate_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<TDateTime>("dataDate");
        QTest::addColumn<QVariant>("expected");

        const QVariant null;
        const QVariant may1 = QStringLiteral("2023-05-01 00:00:00");
        QTest::newRow("first data date") << null << D(2023, 5, 1) << may1;
        QTest::newRow("null reads as 1949-10-01") << null << D(1949, 10, 2) << QVariant(QStringLiteral("1949-10-02 00:00:00"));
        QTest::newRow("1949-10-01 is not later than null") << null << D(1949, 10, 1) << null;
        // One second before the stored midnight, which together with the later time of the same
        // day shows that the time of day is compared too.
        QTest::newRow("earlier date kept out") << may1 << D(2023, 4, 30, 23, 59, 59) << may1;
        QTest::newRow("same date kept out") << may1 << D(2023, 5, 1) << may1;
        QTest::newRow("later time of the same day") << may1 << D(2023, 5, 1, 10, 0)
                                                    << QVariant(QStringLiteral("2023-05-01 10:00:00"));
        QTest::newRow("later day") << may1 << D(2023, 6, 30) << QVariant(QStringLiteral("2023-06-30 00:00:00"));
        // Text that is no date does not block the update.
        QTest::newRow("unreadable stored date") << QVariant(QStringLiteral("not a date")) << D(2000, 1, 1)
                                                << QVariant(QStringLiteral("2000-01-01 00:00:00"));
    }
    void updateCountDate()
    {
        QFETCH(QVariant, stored);
        QFETCH(TDateTime, dataDate);
        QFETCH(QVariant, expected);
        VtTestBook book;
        TSyncMaster master;
        master.Add();
        // Written by SQL, since the row needs values such as NULL or unreadable text that a date
        // object would not hold.
        book->ExecSql(QStringLiteral("UPDATE SyncMaster SET SyncDataDate=:D WHERE SyncID=:ID"),
                      QVariantList{stored, master.SyncID()});

        master.UpdateCountDate(5, dataDate);

        // The count is stored in every row of the table, also where the date is kept out.
        QCOMPARE(NullToInt(Value(book, QStringLiteral("SELECT SyncCount FROM SyncMaster WHERE SyncID=1"))), 5);
        const QVariant now = Value(book, QStringLiteral("SELECT SyncDataDate FROM SyncMaster WHERE SyncID=1"));
        // NULL is checked by itself, because a comparison of texts could take an empty string for
        // it.
        if (expected.isNull())
            QVERIFY2(now.isNull(), qPrintable(now.toString()));
        else
            QCOMPARE(NullToStr(now), NullToStr(expected));
        QCOMPARE(master.SyncDataDate().ToSqlText(), QStringLiteral("1949-10-01 00:00:00"));
    }

    void deleteRemovesOneBatch()
    {
        VtTestBook book;
        const int a = AddBatch(QStringLiteral("工商银行"), 100);
        const int b = AddBatch(QStringLiteral("招商银行"), 200);
        QCOMPARE(DetailCount(book, a), 2);

        // The batch is chosen by the argument; the temporary object was never added or given a
        // number.
        TSyncMaster().Delete(a);
        QVERIFY(!BatchExists(book, a));
        QCOMPARE(DetailCount(book, a), 0);
        QVERIFY(BatchExists(book, b));
        QCOMPARE(DetailCount(book, b), 2);

        // An unknown batch deletes nothing.
        TSyncMaster().Delete(99);
        QVERIFY(BatchExists(book, b));
    }

    // A failure part-way leaves the batch whole.
    void deleteIsAllOrNothing()
    {
        VtTestBook book;
        const int a = AddBatch(QStringLiteral("工商银行"), 100);
        // Renaming makes the detail part of Delete fail while SyncMaster stays usable, so a master
        // row deleted on its own would show up below.
        book->ExecSql(QStringLiteral("ALTER TABLE SyncDetail RENAME TO SyncDetailAway"));
        try {
            TSyncMaster().Delete(a);
            QFAIL("Delete succeeded without its detail table");
        } catch (const EVtError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("过程名称：TSyncMaster.Delete")), qPrintable(e.Message()));
        }
        // The failed Delete must also end the transaction it began, or later work on the book
        // would run inside it.
        QVERIFY(!book->InTrans());
        QVERIFY(BatchExists(book, a));
    }

    // Inside the importer's transaction Delete neither commits nor ends it.
    void deleteJoinsTheCallersTransaction()
    {
        VtTestBook book;
        const int a = AddBatch(QStringLiteral("工商银行"), 100);
        int ticket = 0;
        book->BeginTrans(ticket);
        TSyncMaster().Delete(a);
        QVERIFY(book->InTrans());
        // The deletion is already visible inside the open transaction; the rollback then brings
        // back the batch with both details.
        QVERIFY(!BatchExists(book, a));
        book->RollBackTrans(ticket);
        QVERIFY(BatchExists(book, a));
        QCOMPARE(DetailCount(book, a), 2);
    }

    void errorsNameTheProcedure_data()
    {
        // The number picks the call in the switch below; 4 falls to its default branch.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("add") << 0 << "TSyncMaster.Add";
        QTest::newRow("update count") << 1 << "TSyncMaster.UpdateCount";
        QTest::newRow("update count and date") << 2 << "TSyncMaster.UpdateCountDate";
        QTest::newRow("delete") << 3 << "TSyncMaster.Delete";
        QTest::newRow("detail add") << 4 << "TSyncDetail.Add";
    }
    void errorsNameTheProcedure()
    {
        QFETCH(int, op);
        QFETCH(QString, procedure);
        VtTestBook book;
        // With both tables gone each operation fails, whichever table it touches first.
        book->ExecSql(QStringLiteral("DROP TABLE SyncMaster"));
        book->ExecSql(QStringLiteral("DROP TABLE SyncDetail"));
        TSyncMaster master;
        // UpdateCount and UpdateCountDate take the batch number from the object, and no Add has
        // set one here.
        master.SetSyncID(1);
        TSyncDetail detail;
        try {
            switch (op) {
            case 0: master.Add(); break;
            case 1: master.UpdateCount(1); break;
            case 2: master.UpdateCountDate(1, D(2024, 1, 1)); break;
            case 3: master.Delete(1); break;
            default: detail.Add(); break;
            }
            QFAIL("no error without the log tables");
        } catch (const EVtError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("单元名称：VtAPI")), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("过程名称：") + procedure), qPrintable(e.Message()));
        }
    }

    void noBookOpen()
    {
        // Precondition: books of earlier tests closed with their scope. If one were still open,
        // the calls below would find it and not throw.
        QVERIFY(VtGlobalObject() == nullptr);
        TSyncMaster master;
        QVERIFY_THROWS_EXCEPTION(EVtError, master.Add());
        // A failed Add leaves the number at 0, so the object does not pass for a stored batch.
        QCOMPARE(master.SyncID(), 0);
        QVERIFY_THROWS_EXCEPTION(EVtError, master.Delete(1));
        QVERIFY_THROWS_EXCEPTION(EVtError, TSyncDetail().Add());
    }
};

VT_TEST_CLASS(TestSyncLog)
#include "tst_synclog.moc"
