// A save the book refuses says what failed and why in plain words: the
// statement and the database's English message go to the log only, and
// nothing of the record is left half-written.
#include "VtTransactTestKit.h"
#include "VtTest.h"
#include "VtWriteFailure.h"

#include <QFile>

using namespace trantest;

class TestWriteFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VtRegisterLedger(); }

    void aFailedWriteSaysWhatAndWhy_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("read-only book") << "readonly";
        QTest::newRow("disk full") << "full";
        QTest::newRow("book deleted while open") << "deleted";
    }
    void aFailedWriteSaysWhatAndWhy()
    {
        QFETCH(QString, cause);
        TranBook b;
        const QString path = b.book.Path();
        const int before = NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
        QString expected;
        QString comment;
        if (cause == QLatin1String("readonly")) {
            b.G()->ExecSql(QStringLiteral("PRAGMA query_only=ON"));
            expected = QStringLiteral("账簿文件“%1”是只读的，修改没有保存。").arg(path);
        } else if (cause == QLatin1String("full")) {
            // No page beyond those the book has: a long memo needs more.
            const int pages = NullToInt(b.G()->SqlOneValue(QStringLiteral("PRAGMA page_count")));
            b.G()->ExecSql(QStringLiteral("PRAGMA max_page_count=%1").arg(pages));
            comment = QString(60000, QLatin1Char('x'));
            expected = QStringLiteral("磁盘空间已满，修改没有保存到账簿“%1”。请腾出磁盘空间后再试。").arg(path);
        } else {
            QVERIFY(QFile::remove(path));
            // Nothing is left to check at the end: the book is gone.
            b.checkAtTeardown = false;
            expected = QStringLiteral("账簿文件“%1”已被移动或删除，修改没有保存。请关闭账簿，再从它现在的位置打开。")
                           .arg(path);
        }

        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kMeals, "0", "12.34");
        t.SetComment(comment);
        QString message;
        bool plainKind = false;
        try {
            VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Save"), [&] { t.Add(); });
        } catch (const EVtError &e) {
            message = VtExceptionMessage(e);
            plainKind = dynamic_cast<const EVtWriteFailed *>(&e) != nullptr;
        }
        QCOMPARE(message, expected);
        QVERIFY(plainKind);
        QVERIFY(!b.G()->InTrans());

        if (cause == QLatin1String("readonly"))
            b.G()->ExecSql(QStringLiteral("PRAGMA query_only=OFF"));
        else if (cause == QLatin1String("full"))
            b.G()->ExecSql(QStringLiteral("PRAGMA max_page_count=1073741823"));
        QCOMPARE(NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), before);
        // Any other failure still names its statement and the database's
        // words.
        if (cause != QLatin1String("deleted")) {
            QString other;
            try {
                b.G()->ExecSql(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
            } catch (const EVtError &e) {
                QVERIFY(dynamic_cast<const EVtWriteFailed *>(&e) == nullptr);
                other = VtExceptionMessage(e);
            }
            QVERIFY2(other.contains(QStringLiteral("NoSuchTable")), qPrintable(other));
        }
    }
};

VT_TEST_CLASS(TestWriteFailure)
#include "tst_writefailure.moc"
