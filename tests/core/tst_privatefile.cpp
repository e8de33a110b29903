// The one writer of the program's own files (exports, settings, logs): it
// never lands on a book open here, and a file it cannot write whole leaves
// the older one as it was and says why.
#include "DmUnit.h"
#include "VtError.h"
#include "VtFileMode.h"
#include "VtIniFile.h"
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtWriteTarget.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>

class TestPrivateFile : public QObject
{
    Q_OBJECT

private slots:
    // The open book named by any spelling: the export, the writer in
    // pieces, a file another writer fills and a settings file are all
    // refused with the reason, and the book opens as it was.
    void theOpenBookIsNeverWrittenOver_data() { vttest::AddBookSpellingRows(); }
    void theOpenBookIsNeverWrittenOver()
    {
        QFETCH(QString, spelling);
        vttest::TOpenBookTarget open(spelling);
        VtTestBook &book = open.Book;
        const QString &target = open.Target;
        QVERIFY(!target.isEmpty());
        QVERIFY(VtOpenBookWriteRefusal(target).contains(QStringLiteral("正在使用的账簿")));
        const QString message =
            vttest::RaisedMessage([&] { VtWritePrivateFile(target, QByteArrayLiteral("日期,金额\r\n")); });
        QVERIFY2(message.contains(QStringLiteral("正在使用的账簿")), qPrintable(message));
        QVERIFY_THROWS_EXCEPTION(EVtError, VtWritePrivateFileBy(target, [](const TVtPieceWriter &write) {
                                     write(QByteArrayLiteral("<ROOT>"));
                                 }));
        QVERIFY(!VtPreparePrivateFile(target));
        TVtIniFile ini(target);
        ini.WriteString(QStringLiteral("Last"), QStringLiteral("File"), QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(EVtError, ini.UpdateFile());
        QVERIFY(open.Unchanged());
        book.Reopen();
        QVERIFY(book->SqlOneValue(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() > 0);
        // Closed, the book is a file like any other.
        book.Close();
        QVERIFY(VtOpenBookWriteRefusal(target).isEmpty());
    }

    // A file beside the book, or a new one of another name, is written.
    void otherFilesBesideTheBookAreWritten()
    {
        VtTestBook book;
        const QString beside = book.Folder() + QStringLiteral("/导出.csv");
        VtWritePrivateFile(beside, QByteArrayLiteral("a,b\r\n"));
        QCOMPARE(vttest::FileBytes(beside), QByteArrayLiteral("a,b\r\n"));
        QVERIFY(VtOpenBookWriteRefusal(book.Folder()).isEmpty());
    }

    // A disk that takes only so many bytes (full, or a size limit): the
    // write raises with the reason in words, the older file stays whole and
    // no temporary file is left beside it. The last bytes of a small file
    // sit in the writer's buffer until it is flushed.
    void aFullDiskKeepsTheOlderFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("a small file, all in the buffer") << 1000 << 1 << 3000;
        QTest::newRow("nothing fits") << 0 << 1 << 100;
        QTest::newRow("written in pieces, cut in the middle") << 20000 << 10 << 4096;
        QTest::newRow("the last piece does not fit") << 40000 << 10 << 4096;
    }
    void aFullDiskKeepsTheOlderFile()
    {
        QFETCH(int, limit);
        QFETCH(int, pieces);
        QFETCH(int, pieceSize);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/收支明细.csv");
        QVERIFY(vttest::WriteReadableFile(file, QByteArrayLiteral("older")));
        QString message;
        {
            vttest::TFileSizeLimit full{rlim_t(limit)};
            QVERIFY(full.Set());
            message = vttest::RaisedMessage([&] {
                VtWritePrivateFileBy(file, [&](const TVtPieceWriter &write) {
                    for (int i = 0; i < pieces; ++i)
                        write(QByteArray(pieceSize, 'x'));
                });
            });
        }
        QVERIFY2(message.contains(QStringLiteral("文件超过了系统允许的大小")), qPrintable(message));
        QVERIFY(message.contains(file));
        QCOMPARE(vttest::FileBytes(file), QByteArrayLiteral("older"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("收支明细.csv")});
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("full") << ENOSPC << QStringLiteral("磁盘空间不足");
        QTest::newRow("quota") << EDQUOT << QStringLiteral("磁盘配额已用完");
        QTest::newRow("size limit") << EFBIG << QStringLiteral("文件超过了系统允许的大小");
        QTest::newRow("read-only disk") << EROFS << QStringLiteral("磁盘是只读的");
        QTest::newRow("no errno") << 0 << QStringLiteral("Qt的话");
    }
    void errorTexts()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QCOMPARE(VtFileErrorText(error, QStringLiteral("Qt的话")), text);
    }
};

VT_TEST_CLASS(TestPrivateFile)
#include "tst_privatefile.moc"
