// The serials of the transaction records inside a database transaction are
// read from the book once and then counted, and still hand out exactly what
// MAX()+1 of the stored rows would: after a rollback, after rows deleted or
// written by other code, and outside a transaction.
#include "VtTest.h"
#include "VtTestBook.h"

namespace {

void InsertRecord(VtTestBook &book, int id, int tranId, int detailId, int billId)
{
    book->ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,DetailID,BillID) VALUES (:I,:T,:D,:B)"),
                  QVariantList{id, tranId, detailId, billId});
    book->ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID) VALUES (:D,:T)"), QVariantList{detailId, tranId});
}

// Draws the four serials and writes a record with them, as a posting does;
// "ID,TranID,DetailID,BillID".
QString Post(VtTestBook &book)
{
    TVtCode &code = book->Code();
    const int id = code.TranRecordNextID();
    const int tranId = code.NextTranID();
    const int detailId = code.NextDetailID();
    const int billId = code.NextBillID();
    InsertRecord(book, id, tranId, detailId, billId);
    return QStringLiteral("%1,%2,%3,%4").arg(id).arg(tranId).arg(detailId).arg(billId);
}

// What MAX()+1 of the stored rows gives now.
QString Stored(VtTestBook &book)
{
    auto next = [&](const char *column, const char *table) {
        return std::max(1, NullToInt(book->SqlOneValue(QStringLiteral("SELECT MAX(%1)+1 FROM %2")
                                                           .arg(QLatin1String(column), QLatin1String(table)))));
    };
    return QStringLiteral("%1,%2,%3,%4")
        .arg(next("ID", "TranRecord"))
        .arg(next("TranID", "TranRecord"))
        .arg(next("DetailID", "TranDetail"))
        .arg(next("BillID", "TranRecord"));
}

} // namespace

class TestTranSerials : public QObject
{
    Q_OBJECT
private slots:
    // Whatever happens between two postings of one transaction, the second
    // takes what the stored rows give.
    void postingTakesStoredMaximum_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("nothing") << "";
        QTest::newRow("the newest record deleted") << "delete newest";
        QTest::newRow("an older record deleted") << "delete older";
        QTest::newRow("a record written by other code") << "insert above";
        QTest::newRow("record IDs rewritten") << "update";
        QTest::newRow("counters dropped") << "forget";
    }
    void postingTakesStoredMaximum()
    {
        QFETCH(QString, between);
        VtTestBook book;
        InsertRecord(book, 7, 40, 90, 12);
        int t = 0;
        book->BeginTrans(t);
        QCOMPARE(Post(book), QStringLiteral("8,41,91,13"));
        QCOMPARE(Post(book), QStringLiteral("9,42,92,14"));
        if (between == QLatin1String("delete newest")) {
            book->ExecSql(QStringLiteral("DELETE FROM TranRecord WHERE TranID=42"));
            book->ExecSql(QStringLiteral("DELETE FROM TranDetail WHERE TranID=42"));
        } else if (between == QLatin1String("delete older")) {
            book->ExecSql(QStringLiteral("DELETE FROM TranRecord WHERE TranID=40"));
        } else if (between == QLatin1String("insert above")) {
            InsertRecord(book, 30, 60, 95, 20);
        } else if (between == QLatin1String("update")) {
            book->ExecSql(QStringLiteral("UPDATE TranRecord SET ID=ID+100, BillID=BillID+50 WHERE TranID=41"));
        } else if (between == QLatin1String("forget")) {
            book->Code().ForgetTranSerials();
        }
        for (int i = 0; i < 2; ++i) {
            const QString expected = Stored(book);
            QCOMPARE(Post(book), expected);
        }
        book->CommitTrans(t);
    }

    // A transaction that ends, however it ends, leaves no counter behind: the
    // next one starts from the stored rows.
    void nextTransactionStartsFromStoredRows_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QString>("next");
        QTest::newRow("rolled back") << false << "8,41,91,13";
        QTest::newRow("committed") << true << "10,43,93,15";
    }
    void nextTransactionStartsFromStoredRows()
    {
        QFETCH(bool, commit);
        QFETCH(QString, next);
        VtTestBook book;
        InsertRecord(book, 7, 40, 90, 12);
        int t = 0;
        book->BeginTrans(t);
        Post(book);
        Post(book);
        if (commit)
            book->CommitTrans(t);
        else
            book->RollBackTrans(t);
        book->BeginTrans(t);
        QCOMPARE(Post(book), next);
        book->RollBackTrans(t);
    }

    // Outside a transaction every draw reads the book: two draws without a
    // row between them give the same number.
    void outsideTransactionReadsEveryTime()
    {
        VtTestBook book;
        InsertRecord(book, 7, 40, 90, 12);
        QCOMPARE(book->Code().NextTranID(), 41);
        QCOMPARE(book->Code().NextTranID(), 41);
        QCOMPARE(Post(book), QStringLiteral("8,41,91,13"));
        QCOMPARE(Post(book), QStringLiteral("9,42,92,14"));
    }
};

VT_TEST_CLASS(TestTranSerials)
#include "tst_transerials.moc"
