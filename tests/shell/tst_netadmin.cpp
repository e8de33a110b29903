/*
 * Exercises a client that fetches an XML feed over HTTP, together with the functions that decode,
 * check and parse a reply, compare versions and build the user agent. The first class calls those
 * functions on literal input; the second runs the client against a fake HTTP server; the third
 * checks the service addresses read from the program settings. Feed text made by the helpers goes
 * out as a server reply, through GetBaseInfo or StartBaseInfo, and is checked at the client's
 * accessors. The connection probe is replaced, so results do not depend on the machine's network.
 * The settings tests need the home folder redirected before they run.
 */
#include "VtTest.h"

#include "DmUnit.h"
#include "ExceptionFrm.h"
#include "ShellTestKit.h"
#include "VtFakeHttpServer.h"
#include "VtHttp.h"
#include "VtNet.h"
#include "VtSettings.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringEncoder>

namespace {

// A feed document; %1 the declared encoding, %2 the code, %3 the version.
QString FeedText(const QString &encoding, const QString &code, const QString &version)
{
    // The second advert has an unreadable ID and date and a script address, and the announcement
    // has a file address, so one document covers both good and bad fields. The three values are
    // filled in by one arg call, so a "%1" inside a value would not be replaced again.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"%1\"?>\n"
               "<Root>\n"
               "  <ServerInfo><CodeInfo>%2</CodeInfo><HintInfo>服务器维护中</HintInfo></ServerInfo>\n"
               "  <PCSoft Version=\"%3\" Date=\"2024-03-01\"/>\n"
               "  <AdvertList>\n"
               "    <Advert><ID>7</ID><NewsDate>2024-03-02</NewsDate><Title>理财讲座</Title>"
               "<Content>本周六开讲</Content><Url>https://www.vantrel.example/a</Url><ShowWay>0</ShowWay></Advert>\n"
               "    <Item><ID>x</ID><NewsDate>不是日期</NewsDate><Title>第二条</Title><Content/>"
               "<Url>javascript:alert(1)</Url><ShowWay>1</ShowWay></Item>\n"
               "  </AdvertList>\n"
               "  <AnnounceList>\n"
               "    <Announce><ID>3</ID><NewsDate>2024-03-05 10:30:00</NewsDate><Title>系统公告</Title>"
               "<Content>新版本发布</Content><Url>file:///etc/passwd</Url><ShowWay>0</ShowWay></Announce>\n"
               "  </AnnounceList>\n"
               "  <FileList><File InfoName=\"股票收盘价\" LatestDate=\"2024-03-04\" Comment=\"每日更新\" "
               "FileName=\"/files/stock.zip\"/></FileList>\n"
               "  <NewsList><News NewsType=\"最新必读\"><NewsDate>2024-03-01</NewsDate>"
               "<Content>请及时备份</Content></News></NewsList>\n"
               "</Root>\n")
        .arg(encoding, code, version);
}

// Declared encoding and real bytes agree here; rows that need another declaration or encoding call
// FeedText themselves.
QByteArray Utf8Feed(const QString &code, const QString &version)
{
    return FeedText(QStringLiteral("UTF-8"), code, version).toUtf8();
}

// Not every Qt build can encode GB18030. Without the encoder the rows built from this helper would
// test nothing, so the program is aborted instead of going on with empty bytes.
QByteArray Gb18030(const QString &text)
{
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        qFatal("no GB18030 encoder");
    return encoder.encode(text);
}

// A feed that an earlier fetch left behind.
QByteArray PreviousFeed()
{
    // The titles differ from those in FeedText and the version is 0.0, so a test can tell whether
    // a later fetch replaced this state or left it alone.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><ServerInfo><CodeInfo>200</CodeInfo>"
                          "</ServerInfo><PCSoft Version=\"0.0\" Date=\"2020-01-01\"/><AnnounceList><A><ID>1</ID>"
                          "<Title>旧公告</Title></A></AnnounceList><AdvertList><A><Title>旧广告</Title></A>"
                          "</AdvertList></Root>")
        .toUtf8();
}

// A client pointed at the server's feed, with a connection.
std::unique_ptr<TNetAdmin> AdminFor(const VtFakeHttpServer &server)
{
    // All four addresses are set here, so none is left to the settings of the machine. The tests
    // declare the server before the client, which makes the client go first at the end of a test.
    auto admin = std::make_unique<TNetAdmin>();
    admin->SetFeedServer(server.BaseAddress());
    admin->SetNewsServer(QString());
    admin->SetQuoteServer(QString());
    admin->SetFundServer(QString());
    admin->SetNetAliveProbe([] { return true; });
    return admin;
}

QStringList Titles(const QList<TPushPost> &posts)
{
    QStringList titles;
    for (const TPushPost &post : posts)
        titles << post.Title;
    return titles;
}

} // namespace

// ---------------------------------------------------------------------------
// What the feed's replies are read into

class TestFeedReaders : public QObject
{
    Q_OBJECT
private slots:
    void replyText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        // The letters "UTF-8" in the bytes select that encoding; without them the reply is read as
        // GB18030. Lines come out ending in CR LF, the last one included, even where the reply has
        // no final break.
        QTest::newRow("utf-8 marker") << QByteArray("<?xml encoding=\"UTF-8\"?>\n\xe7\x90\x86\xe8\xb4\xa2")
                                      << QStringLiteral("<?xml encoding=\"UTF-8\"?>\r\n理财\r\n");
        // The marker needs no XML declaration around it and may be in lower case.
        QTest::newRow("marker in lower case") << QByteArray("utf-8 \xe7\x90\x86")
                                              << QStringLiteral("utf-8 理\r\n");
        // The declared name GBK plays no part in the choice; the missing UTF-8 marker alone leads
        // to GB18030.
        QTest::newRow("no marker: GB18030") << Gb18030(QStringLiteral("encoding=\"GBK\" 理财"))
                                            << QStringLiteral("encoding=\"GBK\" 理财\r\n");
        // The final LF ends the second line and does not open a third, so the text gets two line
        // ends, not three.
        QTest::newRow("LF lines") << QByteArray("a\nb\n") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("CR lines") << QByteArray("a\rb") << QStringLiteral("a\r\nb\r\n");
        // The blank line between a and b survives: three lines in, three lines out.
        QTest::newRow("CR LF lines") << QByteArray("a\r\n\r\nb\r\n") << QStringLiteral("a\r\n\r\nb\r\n");
        QTest::newRow("one line without break") << QByteArray("var x=\"1\";") << QStringLiteral("var x=\"1\";\r\n");
        // An empty reply stays empty and does not get the line end that other texts receive.
        QTest::newRow("empty") << QByteArray() << QString();
        // The byte FF cannot occur in UTF-8. Such a reply gives an empty text as a whole, not one
        // with replacement characters, and the readable marker is lost with it.
        QTest::newRow("broken UTF-8") << QByteArray("UTF-8 \xff\xfe\xfd") << QString();
    }
    void replyText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(HttpReplyText(bytes), text);
    }

    void validity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The check looks for the exact text "<CodeInfo>200</CodeInfo>" anywhere and does not
        // parse, so blanks or other letter case inside it fail. Whether the document is well
        // formed is for ParseFeedText to decide.
        QTest::newRow("success") << QStringLiteral("<ServerInfo><CodeInfo>200</CodeInfo></ServerInfo>") << true;
        QTest::newRow("inside other text") << QStringLiteral("xx<CodeInfo>200</CodeInfo>yy") << true;
        QTest::newRow("201") << QStringLiteral("<CodeInfo>201</CodeInfo>") << false;
        QTest::newRow("blanks inside") << QStringLiteral("<CodeInfo> 200 </CodeInfo>") << false;
        QTest::newRow("other case") << QStringLiteral("<codeinfo>200</codeinfo>") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void validity()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidFeedText(text), valid);
    }

    void feedDocument()
    {
        QString error;
        const std::optional<TVtFeed> feed = ParseFeedText(FeedText(QStringLiteral("UTF-8"), QStringLiteral("200"),
                                                                   QStringLiteral("3.5")),
                                                          &error);
        QVERIFY2(feed, qPrintable(error));
        QCOMPARE(feed->CodeInfo, QStringLiteral("200"));
        QCOMPARE(feed->HintInfo, QStringLiteral("服务器维护中"));
        QCOMPARE(feed->SoftNewVer, QStringLiteral("3.5"));
        QCOMPARE(feed->SoftDate, QStringLiteral("2024-03-01"));

        // items are read by position, whatever their element's name
        QCOMPARE(feed->AdverList.size(), 2);
        const TPushPost &first = feed->AdverList[0];
        QCOMPARE(first.ID, 7);
        QCOMPARE(first.NewsDate, TDateTime::Encode(2024, 3, 2));
        QCOMPARE(first.Title, QStringLiteral("理财讲座"));
        QCOMPARE(first.Content, QStringLiteral("本周六开讲"));
        QCOMPARE(first.Url, QStringLiteral("https://www.vantrel.example/a"));
        QCOMPARE(first.ShowWay, 0);
        const TPushPost &second = feed->AdverList[1];
        QCOMPARE(second.ID, 0);                   // unreadable
        QCOMPARE(second.NewsDate, EmptyDate());   // unreadable
        QCOMPARE(second.Content, QString());
        // One bad field does not cost the whole entry: the item stays in the list and only its
        // address is emptied.
        QCOMPARE(second.Url, QString());          // not a web address
        QCOMPARE(second.ShowWay, 1);

        QCOMPARE(feed->AnnounceList.size(), 1);
        // A date with a time keeps the time, while the first advert shows that a date alone is
        // accepted too.
        QCOMPARE(feed->AnnounceList[0].NewsDate, TDateTime::Encode(2024, 3, 5, 10, 30, 0));
        QCOMPARE(feed->AnnounceList[0].Url, QString()); // a file address is never kept

        QCOMPARE(feed->FileList.size(), 1);
        QCOMPARE(feed->FileList[0].InfoName, QStringLiteral("股票收盘价"));
        // Dates of files and news stay text as they stand in the feed; those of adverts and
        // announcements are turned into TDateTime.
        QCOMPARE(feed->FileList[0].LatestDate, QStringLiteral("2024-03-04"));
        QCOMPARE(feed->FileList[0].Comment, QStringLiteral("每日更新"));
        QCOMPARE(feed->FileList[0].FileName, QStringLiteral("/files/stock.zip"));
        QCOMPARE(feed->NewsList.size(), 1);
        QCOMPARE(feed->NewsList[0].NewsType, QStringLiteral("最新必读"));
        QCOMPARE(feed->NewsList[0].NewsDate, QStringLiteral("2024-03-01"));
        QCOMPARE(feed->NewsList[0].Content, QStringLiteral("请及时备份"));
    }

    void missingPartsAreEmpty()
    {
        // A well-formed document without the known sections is no error: a feed comes back with
        // empty fields. The error argument may be left out.
        const std::optional<TVtFeed> feed = ParseFeedText(QStringLiteral("<Root><Other/></Root>"));
        QVERIFY(feed);
        QCOMPARE(feed->CodeInfo, QString());
        QCOMPARE(feed->SoftNewVer, QString());
        QVERIFY(feed->AdverList.isEmpty() && feed->AnnounceList.isEmpty());
        QVERIFY(feed->FileList.isEmpty() && feed->NewsList.isEmpty());
    }

    void brokenDocuments_data()
    {
        QTest::addColumn<QString>("text");
        // The success code is in this text, yet parsing refuses it, so passing IsValidFeedText
        // does not mean that a document can be read.
        QTest::newRow("unclosed") << QStringLiteral("<Root><ServerInfo><CodeInfo>200</CodeInfo></ServerInfo>");
        QTest::newRow("crossed tags") << QStringLiteral("<Root><A><B></A></B></Root>");
        QTest::newRow("two document elements") << QStringLiteral("<A/><B/>");
        QTest::newRow("plain text") << QStringLiteral("<CodeInfo>200</CodeInfo> and more");
        QTest::newRow("empty") << QString();
        // 200 nested elements, each properly closed: only the depth makes this one fail.
        QTest::newRow("nested too deeply") << QStringLiteral("<a>").repeated(200) + QStringLiteral("</a>").repeated(200);
    }
    void brokenDocuments()
    {
        QFETCH(QString, text);
        QString error;
        QVERIFY(!ParseFeedText(text, &error));
        // A refusal must come with a message, for the empty text as well.
        QVERIFY(!error.isEmpty());
    }

    void newerVersion_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("newer");
        // Both versions are compared as decimal numbers, and only a strictly higher offer counts
        // as newer.
        QTest::newRow("higher") << QStringLiteral("3.4") << QStringLiteral("3.5") << true;
        QTest::newRow("equal") << QStringLiteral("3.5") << QStringLiteral("3.5") << false;
        QTest::newRow("lower") << QStringLiteral("3.5") << QStringLiteral("3.10") << false; // numbers, not versions
        // An offer that cannot be read as a number is not newer, whatever version is running; the
        // empty offer below is refused even against 0.1.
        QTest::newRow("not a number") << QStringLiteral("3.5") << QStringLiteral("新版") << false;
        QTest::newRow("empty") << QStringLiteral("0.1") << QString() << false;
        // Full-width digits are read like plain ones: "４.0" is 4.0 and so above 3.5.
        QTest::newRow("full-width digits") << QStringLiteral("3.5") << QStringLiteral("４.0") << true;
        // An unreadable running version ranks below the offer, the opposite of what an unreadable
        // offer does.
        QTest::newRow("unknown running version") << QStringLiteral("unknown") << QStringLiteral("0.1") << true;
    }
    void newerVersion()
    {
        QFETCH(QString, running);
        QFETCH(QString, offered);
        QFETCH(bool, newer);
        QCOMPARE(IsNewerVersion(running, offered), newer);
    }

    void userAgent_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("agent");
        // The numbers 6 and 1 become "Windows NT 6.1", the program version follows "PC", and the
        // screen size follows "S" with a "*" between width and height.
        QTest::newRow("desktop") << 6 << 1 << QStringLiteral("3.5") << QSize(1920, 1080)
                                 << QStringLiteral("Mozilla/4.0(compatible;MSIE 6.0;Windows NT 6.1;PC3.5;S1920*1080)");
        // The minor number is written as a whole number, so 10 gives "5.10", and a missing screen
        // is written as 0*0, not left out.
        QTest::newRow("no screen") << 5 << 10 << QStringLiteral("0.1") << QSize(0, 0)
                                   << QStringLiteral("Mozilla/4.0(compatible;MSIE 6.0;Windows NT 5.10;PC0.1;S0*0)");
    }
    void userAgent()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, version);
        QFETCH(QSize, screen);
        QFETCH(QString, agent);
        QCOMPARE(BaseInfoUserAgent(major, minor, version, screen), agent);
    }
};

// ---------------------------------------------------------------------------
// Fetching the feed

class TestNetAdmin : public QObject
{
    Q_OBJECT
private slots:
    void freshClientIsOffline()
    {
        // No fetch has been made, so this is the state other code sees at program start. The
        // default time-out is 15 seconds, which is why the time-out test below sets a shorter one.
        TNetAdmin admin;
        QVERIFY(!admin.NetConnected());
        QVERIFY(!admin.HasNewSoft());
        QVERIFY(admin.XMLStr().isEmpty());
        QVERIFY(admin.AdverList().isEmpty() && admin.AnnounceList().isEmpty() && admin.HolderList().isEmpty());
        QVERIFY(!admin.Busy());
        QCOMPARE(admin.WinHttp()->TimeoutMs(), 15000);
    }

    void feedFetch_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("hasNew");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("announce");

        // Each row runs after a good fetch of PreviousFeed. Rows that fail therefore expect its
        // version 0.0 and its old announcement: a bad reply must not wipe what an earlier one
        // brought.
        const QString old = QStringLiteral("旧公告");
        const QString fresh = QStringLiteral("系统公告");
        QTest::newRow("UTF-8, higher version") << Utf8Feed(QStringLiteral("200"), QStringLiteral("99.5")) << 200
                                               << true << true << QStringLiteral("99.5") << fresh;
        // Declaration and bytes carry no UTF-8 marker, so this row takes the GB18030 path through
        // the whole client.
        QTest::newRow("GB18030 without the marker")
            << Gb18030(FeedText(QStringLiteral("GBK"), QStringLiteral("200"), QStringLiteral("99.5"))) << 200 << true
            << true << QStringLiteral("99.5") << fresh;
        QTest::newRow("marker in lower case")
            << FeedText(QStringLiteral("utf-8"), QStringLiteral("200"), QStringLiteral("99.5")).toUtf8() << 200 << true
            << true << QStringLiteral("99.5") << fresh;
        // The feed offers the running version itself: the fetch succeeds, but nothing newer is
        // reported.
        QTest::newRow("same version") << Utf8Feed(QStringLiteral("200"), GetAppVersionText()) << 200 << true << false
                                      << GetAppVersionText() << fresh;
        QTest::newRow("version not a number") << Utf8Feed(QStringLiteral("200"), QStringLiteral("新版")) << 200 << true
                                              << false << QStringLiteral("新版") << fresh;
        // The code sits in a Note and not in ServerInfo, and the text search still accepts it. The
        // document has no announcement list, so this successful fetch leaves the list empty
        // instead of keeping the old one.
        QTest::newRow("code inside other text")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Note>ok <CodeInfo>200</CodeInfo></Note>"
                          "<PCSoft Version=\"99.5\"/></Root>")
            << 200 << true << true << QStringLiteral("99.5") << QString();
        // The document is well formed and offers 99.5, but its code makes the client ignore all of
        // it.
        QTest::newRow("code 201") << Utf8Feed(QStringLiteral("201"), QStringLiteral("99.5")) << 200 << false << false
                                  << QStringLiteral("0.0") << old;
        // The code search passes and parsing fails. The version 99.5 stands before the break and
        // still must not be taken over: a reply counts as a whole or not at all.
        QTest::newRow("code 200, broken XML")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><ServerInfo><CodeInfo>200</CodeInfo>"
                          "</ServerInfo><PCSoft Version=\"99.5\"><AnnounceList>")
            << 200 << false << false << QStringLiteral("0.0") << old;
        // An HTTP error status outweighs a body that would be accepted with status 200.
        QTest::newRow("HTTP error with a valid body") << Utf8Feed(QStringLiteral("200"), QStringLiteral("99.5")) << 500
                                                      << false << false << QStringLiteral("0.0") << old;
        // Decoding fails on the last two bytes and gives an empty text, so the success code in
        // front of them is not found.
        QTest::newRow("marker but not UTF-8") << QByteArray("UTF-8 <CodeInfo>200</CodeInfo>\xff\xfe") << 200 << false
                                              << false << QStringLiteral("0.0") << old;
        QTest::newRow("empty reply") << QByteArray() << 200 << false << false << QStringLiteral("0.0") << old;
    }
    void feedFetch()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, valid);
        QFETCH(bool, hasNew);
        QFETCH(QString, version);
        QFETCH(QString, announce);

        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        server.SetReply(QStringLiteral("/infodown/"), PreviousFeed());
        // This first fetch sets up the old state, and the check after it makes sure that the state
        // is really there before the reply under test comes in.
        QVERIFY(admin->GetBaseInfo());
        QCOMPARE(Titles(admin->AnnounceList()), QStringList{QStringLiteral("旧公告")});

        server.SetReply(QStringLiteral("/infodown/"), body, status);
        QCOMPARE(admin->GetBaseInfo(), valid);
        QCOMPARE(admin->NetConnected(), valid);
        QCOMPARE(admin->HasNewSoft(), hasNew);
        QCOMPARE(admin->SoftNewVer(), version);
        // The raw text belongs to the latest fetch only. It is emptied on failure, while the
        // version and the lists keep their earlier values.
        QCOMPARE(admin->XMLStr().isEmpty(), !valid);
        if (valid) {
            QVERIFY(admin->XMLStr().contains(QStringLiteral("<CodeInfo>200</CodeInfo>")));
            QVERIFY(admin->XMLStr().endsWith(QStringLiteral("\r\n")));
        }
        // An empty expectation means an empty list, not a list with one empty title.
        QCOMPARE(Titles(admin->AnnounceList()), announce.isEmpty() ? QStringList() : QStringList{announce});
        if (valid && !announce.isEmpty()) {
            // the Chinese texts came through the reply's encoding
            QCOMPARE(Titles(admin->AdverList()), (QStringList{QStringLiteral("理财讲座"), QStringLiteral("第二条")}));
        } else if (!valid) {
            QCOMPARE(Titles(admin->AdverList()), QStringList{QStringLiteral("旧广告")});
        }
        // One request for each fetch: a failed reply is not asked for again.
        QCOMPARE(server.Targets(), (QStringList{QStringLiteral("/infodown/"), QStringLiteral("/infodown/")}));

        // The combined version record must agree with the single accessors after good and bad
        // replies alike.
        const TVtSoftVersion soft = admin->SoftVersion();
        QCOMPARE(soft.SoftNewVer, admin->SoftNewVer());
        QCOMPARE(soft.HasNewSoft, admin->HasNewSoft());
        QCOMPARE(soft.SoftDate, admin->SoftDate());
    }

    void theFeedRequest()
    {
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"), Utf8Feed(QStringLiteral("200"), QStringLiteral("1.0")));
        auto admin = AdminFor(server);
        QVERIFY(admin->GetBaseInfo());
        QCOMPARE(server.RequestCount(), 1);
        const VtFakeHttpServer::Request &request = server.Requests()[0];
        QCOMPARE(request.Method, QByteArray("GET"));
        QCOMPARE(request.Path(), QStringLiteral("/infodown/"));
        const QString agent = QString::fromUtf8(request.Header("User-Agent"));
        QCOMPARE(agent, TNetAdmin::BaseInfoAgent());
        // A pattern is used because the Windows version and the screen size depend on the machine.
        // The version part may also be "unknown", and the check after it ties that part to the
        // running program.
        static const QRegularExpression format(QStringLiteral(
            R"(^Mozilla/4\.0\(compatible;MSIE 6\.0;Windows NT \d+\.\d+;PC(\d+\.\d+|unknown);S\d+\*\d+\)$)"));
        QVERIFY2(format.match(agent).hasMatch(), qPrintable(agent));
        QVERIFY(agent.contains(QStringLiteral(";PC") + GetAppVersionText() + QStringLiteral(";S")));
    }

    void aFeedThatNeverComes()
    {
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"), PreviousFeed());
        auto admin = AdminFor(server);
        QVERIFY(admin->GetBaseInfo());
        server.SetNeverReply(QStringLiteral("/infodown/"));
        // Shortened only after the first fetch, so the small limit cannot cut that one off.
        admin->WinHttp()->SetTimeoutMs(200);
        QVERIFY(!admin->GetBaseInfo());
        QVERIFY(!admin->NetConnected());
        QVERIFY(admin->XMLStr().isEmpty());
        QCOMPARE(Titles(admin->AnnounceList()), QStringList{QStringLiteral("旧公告")});
        // The second request did reach the server, so the failure comes from the missing reply and
        // not from a request that was never sent.
        QCOMPARE(server.RequestCount(), 2);
        QVERIFY(!admin->Busy());
    }

    void noAddressMeansOffline_data()
    {
        QTest::addColumn<QString>("address");
        // Blanks count as no address, and addresses that are not web addresses are treated the
        // same way, so FeedUrl is empty in all four rows.
        QTest::newRow("not set") << QString();
        QTest::newRow("blanks") << QStringLiteral("  ");
        QTest::newRow("file address") << QStringLiteral("file:///etc");
        QTest::newRow("ftp address") << QStringLiteral("ftp://127.0.0.1");
    }
    void noAddressMeansOffline()
    {
        QFETCH(QString, address);
        TNetAdmin admin;
        // The probe reports a connection, so the offline result can only come from the address.
        admin.SetNetAliveProbe([] { return true; });
        admin.SetFeedServer(address);
        QVERIFY(admin.FeedUrl().isEmpty());
        QSignalSpy finished(&admin, &TNetAdmin::BaseInfoFinished);
        // When StartBaseInfo returns false, no request is running and BaseInfoFinished does not
        // follow, so a caller must not wait for the signal.
        QVERIFY(!admin.StartBaseInfo());
        QVERIFY(!admin.GetBaseInfo());
        QVERIFY(!admin.NetConnected());
        QVERIFY(admin.XMLStr().isEmpty());
        QVERIFY(!admin.Busy());
        QCOMPARE(finished.count(), 0);
    }

    void noConnectionSendsNothing()
    {
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"), Utf8Feed(QStringLiteral("200"), QStringLiteral("99.5")));
        auto admin = AdminFor(server);
        // A valid feed is waiting on the server, so only this probe explains the request count of
        // 0 below.
        admin->SetNetAliveProbe([] { return false; });
        QVERIFY(!admin->GetBaseInfo());
        QVERIFY(!admin->NetConnected());
        QCOMPARE(server.RequestCount(), 0);
    }

    void stopAbandonsTheFetch()
    {
        VtFakeHttpServer server;
        server.SetNeverReply(QStringLiteral("/infodown/"));
        auto admin = AdminFor(server);
        TNetAdmin *client = admin.get();
        // The callback runs when the request reaches the server, that is, while GetBaseInfo is
        // still waiting. Stop must end that wait from inside.
        server.SetOnRequest([client](const VtFakeHttpServer::Request &) { client->Stop(); });
        QVERIFY(!admin->GetBaseInfo()); // returns without waiting for the time-out
        QVERIFY(!admin->NetConnected());
        QVERIFY(!admin->Busy());
        QCOMPARE(server.RequestCount(), 1);
    }

    void fetchWithoutWaiting()
    {
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"), Utf8Feed(QStringLiteral("200"), QStringLiteral("99.5")));
        auto admin = AdminFor(server);
        QSignalSpy finished(admin.get(), &TNetAdmin::BaseInfoFinished);
        QVERIFY(admin->StartBaseInfo());
        // The client is busy as soon as StartBaseInfo returns, but the signal has not come yet; it
        // arrives later, while events are processed.
        QVERIFY(admin->Busy());
        QCOMPARE(finished.count(), 0);
        // one request at a time: the others are refused and change nothing
        QVERIFY(!admin->StartBaseInfo());
        QVERIFY(!admin->GetBaseInfo());
        QString text;
        // A refused call gives an empty text, just like a failed one, so the caller cannot tell
        // the two apart by the text.
        admin->HttpGetText(server.Url(QStringLiteral("/infodown/")).toString(), QString(), text);
        QVERIFY(text.isEmpty());
        QVERIFY(!admin->StartHolderPrice());
        // Runs the event loop until the signal has come; without it the reply would not be
        // handled.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), true);
        QVERIFY(admin->NetConnected());
        QVERIFY(admin->HasNewSoft());
        QVERIFY(!admin->Busy());
        // Four calls were refused while the first request ran, and none of them reached the
        // server.
        QCOMPARE(server.RequestCount(), 1);
    }

    void clientMayGoWhileTheFetchRuns()
    {
        VtFakeHttpServer server;
        server.SetNeverReply(QStringLiteral("/infodown/"));
        auto admin = AdminFor(server);
        QVERIFY(admin->StartBaseInfo());
        // Waits until the request has arrived, so the client is destroyed with a fetch really
        // under way.
        QTRY_COMPARE(server.RequestCount(), 1);
        admin.reset(); // abandons the request; nothing is left to call back
        // Lets pending events run once, so that a late call into the destroyed client would show
        // up inside this test.
        QTest::qWait(0);
    }

    void httpGetText_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("sent");
        // An empty agent stands for the default one.
        QTest::newRow("default agent") << QString() << TNetAdmin::DefaultUserAgent();
        QTest::newRow("given agent") << QStringLiteral("Vantrel/1") << QStringLiteral("Vantrel/1");
    }
    void httpGetText()
    {
        QFETCH(QString, agent);
        QFETCH(QString, sent);
        VtFakeHttpServer server;
        // These bytes carry no UTF-8 marker, so they are read as GB18030, and the single LF comes
        // out as CR LF.
        server.SetReply(QStringLiteral("/text"), Gb18030(QStringLiteral("行情\n第二行")));
        auto admin = AdminFor(server);
        // Old content shows that the result replaces the variable's text and is not added to it.
        QString text = QStringLiteral("old");
        admin->HttpGetText(server.Url(QStringLiteral("/text")).toString(), agent, text);
        QCOMPARE(text, QStringLiteral("行情\r\n第二行\r\n"));
        // Calling value(0) gives an empty request if none arrived, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(QString::fromUtf8(server.Requests().value(0).Header("User-Agent")), sent);
        QCOMPARE(TNetAdmin::DefaultUserAgent(), QStringLiteral("Mozilla/4.0(compatible;MSIE 6.0;Windows NT 5.1;SV1;Maxthon)"));

        // any error gives ''
        admin->HttpGetText(server.Url(QStringLiteral("/missing")).toString(), agent, text);
        QCOMPARE(text, QString());
        // A file address counts as an error too: the client does not read local files.
        admin->HttpGetText(QStringLiteral("file:///etc/hostname"), agent, text);
        QCOMPARE(text, QString());
    }

    void errorReportReadsTheConnection()
    {
        // Each call builds a new form, which takes up the connection state of that moment.
        // isVisibleTo tells whether the button would show if the form did, so the form itself is
        // never opened. A missing button counts as not visible.
        auto directSend = [] {
            TExceptionForm form;
            auto *button = form.findChild<QPushButton *>(QStringLiteral("btnSendDirect"));
            return button && button->isVisibleTo(&form);
        };
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"), Utf8Feed(QStringLiteral("200"), QStringLiteral("1.0")));
        {
            // The inner block ends the client's life in the middle of the test, so the state after
            // it can be checked.
            auto admin = AdminFor(server);
            // Registering does not pass ownership: the unique_ptr still destroys the client, and
            // the registered pointer must be null afterwards.
            SetVtNetAdmin(admin.get());
            QCOMPARE(VtNetAdmin(), admin.get());
            QVERIFY(!directSend()); // feed not reached
            QVERIFY(admin->GetBaseInfo());
            QVERIFY(directSend());
        }
        // the client is gone: nothing registered, the network counts as reachable
        QCOMPARE(VtNetAdmin(), nullptr);
        QVERIFY(directSend());
    }
};

// ---------------------------------------------------------------------------
// The service addresses in the program settings

class TestNetSettings : public QObject
{
    Q_OBJECT
    vtshelltest::THomeRedirect m_home;

private slots:
    void initTestCase()
    {
        // Redirect gives the reason why it failed, or an empty text on success. A skip in
        // initTestCase skips all tests of the class, so none of them writes settings into the real
        // home folder.
        const QString reason = m_home.Redirect();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
    }
    void cleanupTestCase() { m_home.Restore(); }

    void defaultsAreEmpty()
    {
        // No setter is called for the addresses, so the client shows what it takes from settings
        // that are not filled in.
        TNetAdmin admin;
        admin.SetNetAliveProbe([] { return true; });
        QCOMPARE(admin.FeedServer(), QString());
        QCOMPARE(admin.NewsServer(), QString());
        QCOMPARE(admin.QuoteServer(), QString());
        QCOMPARE(admin.FundServer(), QString());
        QVERIFY(admin.FeedUrl().isEmpty());
        QVERIFY(admin.NewsPageUrl().isEmpty());
        QVERIFY(!admin.GetBaseInfo());
        // The holding has a type, a code and a market flag, so the result 0 comes from the missing
        // quote address and not from an incomplete entry.
        THolder holder;
        holder.ObjeType = otSecurity;
        holder.StandardCode = QStringLiteral("600000");
        holder.Flag = QStringLiteral("sh");
        admin.HolderList().append(holder);
        QCOMPARE(admin.GetHolderPrice(), 0);
    }

    void addressesComeFromTheSettings()
    {
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"), Utf8Feed(QStringLiteral("200"), QStringLiteral("1.0")));
        // The settings are written before the client is made, and no address setter is called
        // after that.
        VtSetSettingValue(QStringLiteral("Online/FeedServer"), server.BaseAddress());
        // This address has a path and a closing slash, the others have neither. The page address
        // must join them with one slash, giving /news/pushnews/.
        VtSetSettingValue(QStringLiteral("Online/NewsServer"), server.BaseAddress() + QStringLiteral("/news/"));
        VtSetSettingValue(QStringLiteral("Online/QuoteServer"), server.BaseAddress());
        VtSetSettingValue(QStringLiteral("Online/FundServer"), server.BaseAddress());
        TNetAdmin admin;
        admin.SetNetAliveProbe([] { return true; });
        QCOMPARE(admin.FeedUrl(), server.Url(QStringLiteral("/infodown/")));
        QCOMPARE(admin.NewsPageUrl(), server.Url(QStringLiteral("/news/pushnews/")));
        THolder holder;
        holder.StandardCode = QStringLiteral("600000");
        holder.Flag = QStringLiteral("sh");
        // The flag goes directly in front of the code: "sh" and "600000" give "sh600000". The fund
        // address below uses the code alone.
        QCOMPARE(admin.StockQuoteUrl(holder), server.Url(QStringLiteral("/list=sh600000")));
        QCOMPARE(admin.FundValueUrl(holder),
                 server.Url(QStringLiteral("/prog/wapsite/stock/v2/ofquery.php?code=600000")));
        QVERIFY(admin.GetBaseInfo());
        // Building the quote, fund and news addresses sends nothing; the feed is the only request.
        QCOMPARE(server.Targets(), QStringList{QStringLiteral("/infodown/")});
        // Empties the four settings again, because the server behind these addresses ends with
        // this test and a later client would still read them.
        for (const char *key : {"Online/FeedServer", "Online/NewsServer", "Online/QuoteServer", "Online/FundServer"})
            VtSetSettingValue(QString::fromLatin1(key), QString());
    }
};

VT_TEST_CLASS(TestFeedReaders)
VT_TEST_CLASS(TestNetAdmin)
VT_TEST_CLASS(TestNetSettings)
#include "tst_netadmin.moc"
