// A sync run over the test plug-ins: which page opens with what, and the
// range a run asks for.
#include "VtPlugInApi.h"
#include "VtPlugInTestKit.h"
#include "VtTest.h"
#include "VtTestKit.h"

using namespace plugintest;

namespace {

// Runs the test plug-ins through VtRunSyncPlugIn and asks VtSyncRange directly for the range of a
// run. A run needs an open book; its result code, the page opening caught by TOpened and the
// recorded messages are then compared. The tests that check dates in a plug-in's reply pin the
// clock first, since the range ends at the current time. Settings and the plug-in folder are set
// once for the whole class, after the home has been redirected. D builds the dates for all of
// this.
TDateTime D(int y, int m, int d, int h = 0, int mi = 0)
{
    return TDateTime::Encode(y, m, d, h, mi);
}

} // namespace

class TestSyncRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString why = m_home.Redirect();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        // Small enough for the test plug-ins to pass it.
        VtSetSettingValue(QStringLiteral("Sync/PlugInTextLimit"), 1000);
        SetVtPlugInFolder(TestPlugInFolder());
    }
    void cleanupTestCase() { SetVtPlugInFolder(QString()); }
    // Runs after every test and every data row, also after a failed one, so a pinned time never
    // reaches the next test.
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // Only the srRefused rows expect a message to the user. The other failures, such as a missing
    // library or a wrong reply, are told by the result code alone.
    void run_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("refusedMessage");
        QTest::newRow("well-behaved") << "good" << int(srOpened) << false;
        // An empty list is still a valid reply and opens the page, unlike the null result below,
        // which gives srEmpty and no page.
        QTest::newRow("empty TranList") << "emptylist" << int(srOpened) << false;
        QTest::newRow("without GetAcctDetail") << "noexport" << int(srNoExport) << false;
        QTest::newRow("wrong reply") << "wrongreply" << int(srHandshakeFailed) << false;
        QTest::newRow("null result") << "nullresult" << int(srEmpty) << false;
        QTest::newRow("DOCTYPE with entities") << "doctype" << int(srRefused) << true;
        QTest::newRow("not well-formed") << "malformed" << int(srRefused) << true;
        QTest::newRow("no terminator within the limit") << "noterminator" << int(srRefused) << true;
        QTest::newRow("over the limit") << "overlimit" << int(srRefused) << true;
        QTest::newRow("deep nesting") << "deepnest" << int(srRefused) << true;
        QTest::newRow("missing library") << "absent" << int(srNoLibrary) << false;
    }
    void run()
    {
        QFETCH(QString, plugin);
        QFETCH(int, result);
        QFETCH(bool, refusedMessage);
        // Without an open book the run would end with srNoBook before the plug-in is loaded.
        VtTestBook book;
        vttest::TRecordingMessages messages;
        // The last day of March is chosen for the month step: one month back would be 31 February,
        // so the start becomes 29 February 2024, still at 9:30.
        TDateTime::PinNow(D(2024, 3, 31, 9, 30));
        TOpened opened;
        const QString path = TestPlugIn(plugin);
        QCOMPARE(int(VtRunSyncPlugIn(path, iwNet, QStringLiteral("随手记"), opened.Opener())), result);
        QCOMPARE(opened.count, result == srOpened ? 1 : 0);
        // Whatever the outcome, the library must be unloaded again when the run returns.
        QVERIFY(!IsLoaded(path));
        QCOMPARE(messages.messages,
                 refusedMessage ? QStringList{QStringLiteral("插件返回的数据无效，未导入。")} : QStringList());
        if (plugin == QLatin1String("good")) {
            QCOMPARE(opened.tag, ptSyncoraPage);
            QCOMPARE(opened.kind, int(iwNet));
            // The vendor the plug-in chose, and its XML, which echoes what it
            // was asked: the default vendor, one month back to now.
            QCOMPARE(opened.vendor, QStringLiteral("网大账本"));
            QVERIFY(opened.xml.contains(QStringLiteral("<Vendor VendorType=\"网账\">随手记</Vendor>")));
            // The dates travel as day numbers with six decimals. 9:30 is 0.395833 of a day, so the
            // time of day survives and is part of the comparison.
            QVERIFY(opened.xml.contains(QStringLiteral("<FromDate>%1</FromDate>")
                                            .arg(D(2024, 2, 29, 9, 30).ToDays(), 0, 'f', 6)));
            QVERIFY(opened.xml.contains(QStringLiteral("<EndDate>%1</EndDate>")
                                            .arg(D(2024, 3, 31, 9, 30).ToDays(), 0, 'f', 6)));
        }
        if (plugin == QLatin1String("emptylist"))
            QVERIFY(opened.xml.contains(QStringLiteral("<TranList/>")));
    }

    // Only the plug-in folder is searched, and only by absolute path.
    void onlyThePlugInFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("bare file name") << QStringLiteral("libtestgood.so");
        QTest::newRow("relative path") << QStringLiteral("testplugins/libtestgood.so");
        QTest::newRow("another folder") << QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/libsyncora.so");
        // This path begins with the plug-in folder and leaves it through "..", so comparing the
        // start of the raw text would wrongly accept it.
        QTest::newRow("climbing out") << TestPlugInFolder() + QStringLiteral("/../plugins/libsyncora.so");
    }
    void onlyThePlugInFolder()
    {
        QFETCH(QString, path);
        VtTestBook book;
        TOpened opened;
        // A path outside the folder gives the same result as a library that does not exist, and no
        // page opens.
        QCOMPARE(int(VtRunSyncPlugIn(path, iwNet, QStringLiteral("随手记"), opened.Opener())), int(srNoLibrary));
        QCOMPARE(opened.count, 0);
    }

    // The plug-in is not even loaded while a database transaction is open,
    // nor without a book.
    void refusedInsideTransaction()
    {
        VtTestBook book;
        TOpened opened;
        int ticket = 0;
        // BeginTrans fills in the ticket, and the same ticket has to go back to RollBackTrans.
        book->BeginTrans(ticket);
        QCOMPARE(int(VtRunSyncPlugIn(TestPlugIn(QStringLiteral("good")), iwNet, QStringLiteral("随手记"),
                                     opened.Opener())),
                 int(srNoBook));
        book->RollBackTrans(ticket);
        QCOMPARE(opened.count, 0);
        QVERIFY(!IsLoaded(TestPlugIn(QStringLiteral("good"))));
        // The transaction is already rolled back, so the second srNoBook can only come from the
        // closed book.
        book.Close();
        QCOMPARE(int(VtRunSyncPlugIn(TestPlugIn(QStringLiteral("good")), iwNet, QStringLiteral("随手记"),
                                     opened.Opener())),
                 int(srNoBook));
    }

    // The range is asked for iwBank, which the batches of kind 3 belong to. With no usable data
    // date the start is one month back, time of day included; with one it is midnight of the
    // following day, but never later than now.
    void range_data()
    {
        // Batches: kind|source|SyncDate|SyncDataDate ("<null>" for none),
        // separated by ";".
        QTest::addColumn<QString>("batches");
        QTest::addColumn<TDateTime>("now");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<TDateTime>("from");
        const TDateTime now = D(2024, 3, 31, 9, 30);
        QTest::newRow("never run") << QString() << now << QStringLiteral("中国农业银行") << D(2024, 2, 29, 9, 30);
        QTest::newRow("another kind only") << QStringLiteral("4|随手记|2024-03-01 10:00:00|2024-03-01") << now
                                           << QStringLiteral("中国农业银行") << D(2024, 2, 29, 9, 30);
        QTest::newRow("the day after the data date")
            << QStringLiteral("3|中国银行|2024-03-20 10:00:00|2024-03-10") << now << QStringLiteral("中国银行")
            << D(2024, 3, 11);
        // The vendor of the newest run, the newest data date of all runs:
        // a later run that reached less never moves the next one back.
        QTest::newRow("the newest data date of all runs counts")
            << QStringLiteral("3|中国银行|2024-03-20 10:00:00|2024-03-10;3|交通银行|2024-03-25 08:00:00|2024-03-01;"
                              "3|中国建设银行|2024-03-05 08:00:00|2024-03-28")
            << now << QStringLiteral("交通银行") << D(2024, 3, 29);
        // The newest run has no data date and is passed over for it; 10 March from the earlier run
        // still counts and gives 11 March.
        QTest::newRow("a newest run without a data date")
            << QStringLiteral("3|中国银行|2024-03-20 10:00:00|2024-03-10;3|中国银行|2024-03-27 10:00:00|<null>") << now
            << QStringLiteral("中国银行") << D(2024, 3, 11);
        QTest::newRow("no data date") << QStringLiteral("3|中国银行|2024-03-20 10:00:00|<null>") << now
                                      << QStringLiteral("中国银行") << D(2024, 2, 29, 9, 30);
        // Text that does not read as a date counts as no data date, yet the batch still supplies
        // the vendor.
        QTest::newRow("unreadable data date") << QStringLiteral("3|中国银行|2024-03-20 10:00:00|soon") << now
                                              << QStringLiteral("中国银行") << D(2024, 2, 29, 9, 30);
        // The day after would be 1 April, later than now, so the start is held at now and the
        // range is empty but not reversed.
        QTest::newRow("data date today") << QStringLiteral("3|中国银行|2024-03-31 10:00:00|2024-03-31") << now
                                         << QStringLiteral("中国银行") << now;
        // The edge of that limit: the day after 30 March is midnight of 31 March, exactly now.
        QTest::newRow("data date yesterday, now at midnight")
            << QStringLiteral("3|中国银行|2024-03-31 10:00:00|2024-03-30") << D(2024, 3, 31) << QStringLiteral("中国银行")
            << D(2024, 3, 31);
        QTest::newRow("data date later than now") << QStringLiteral("3|中国银行|2024-03-31 10:00:00|2024-05-01")
                                                  << now << QStringLiteral("中国银行") << now;
    }
    void range()
    {
        QFETCH(QString, batches);
        QFETCH(TDateTime, now);
        QFETCH(QString, vendor);
        QFETCH(TDateTime, from);
        VtTestBook book;
        // SkipEmptyParts matters for the "never run" row: an empty text would otherwise yield one
        // empty batch, and reading f[1] would go out of range.
        for (const QString &batch : batches.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList f = batch.split(QLatin1Char('|'));
            // An invalid QVariant stands for a missing data date, while any other text is stored
            // as it is, even "soon".
            AddBatch(*book.Global(), f[0].toInt(), f[1], f[2], f[3] == QLatin1String("<null>") ? QVariant() : f[3]);
        }
        const TSyncRange range = VtSyncRange(*book.Global(), iwBank, QStringLiteral("中国农业银行"), now);
        QCOMPARE(range.Vendor, vendor);
        QCOMPARE(range.FromDate.ToSqlText(), from.ToSqlText());
        // The clock is not pinned in this test, so the end must be the time passed in and not the
        // current one.
        QCOMPARE(range.EndDate, now);
    }

    // The vendor chosen in the plug-in is the one the import page logs, so
    // the next run of the kind starts with it.
    void chosenVendorIsNextRunsVendor()
    {
        VtTestBook book;
        TDateTime::PinNow(D(2024, 3, 31, 9, 30));
        TOpened opened;
        QCOMPARE(int(VtRunSyncPlugIn(TestPlugIn(QStringLiteral("good")), iwNet, QStringLiteral("随手记"),
                                     opened.Opener())),
                 int(srOpened));
        QCOMPARE(opened.vendor, QStringLiteral("网大账本"));
        // The test logs the batch itself, in place of the import page, with the kind and vendor
        // the run handed to the opener.
        AddBatch(*book.Global(), opened.kind, opened.vendor, QStringLiteral("2024-03-31 09:31:00"),
                 QStringLiteral("2024-03-01"), 1);

        TDateTime::PinNow(D(2024, 4, 2, 8, 0));
        // The default vendor passed here is still 随手记; the logged one has to win over it.
        QCOMPARE(int(VtRunSyncPlugIn(TestPlugIn(QStringLiteral("good")), iwNet, QStringLiteral("随手记"),
                                     opened.Opener())),
                 int(srOpened));
        QVERIFY(opened.xml.contains(QStringLiteral("<Vendor VendorType=\"网账\">网大账本</Vendor>")));
        // The logged data date of 1 March gives midnight of 2 March. One month back from now would
        // be 2 March at 8:00, so only the time of day tells the two rules apart.
        QVERIFY(opened.xml.contains(QStringLiteral("<FromDate>%1</FromDate>").arg(D(2024, 3, 2).ToDays(), 0, 'f', 6)));
    }

private:
    TPrivateHome m_home;
};

VT_TEST_CLASS(TestSyncRun)
#include "tst_syncrun.moc"
