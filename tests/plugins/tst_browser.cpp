// The plug-ins' browser on a real engine, against a loopback site: page
// loads, the script helpers, the login cookie handed on, what it refuses,
// the address line, failed loads and a page's dialogs. It runs under a virtual X server (see CMakeLists.txt).
#include "VtBrowser.h"
#include "VtFakeHttpServer.h"
#include "VtTestKit.h"
#include "VtTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookieJar>
#include <QTcpServer>
#include <QWebEnginePage>

namespace {

// Wraps a body in a minimal UTF-8 page. The headers passed in go out ahead of Content-Type, which
// is how the result page adds its Set-Cookie.
VtFakeHttpServer::Reply Page(const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers = {})
{
    VtFakeHttpServer::Reply reply;
    reply.Body = "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>" + body + "</body></html>";
    reply.Headers = headers;
    reply.Headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    return reply;
}

// Each cell tests one thing ReadTable has to get right: a heading row made of th, blanks around a
// date, a br inside a cell, and a cell holding a lone backslash (written twice here only for C++).
// The last row has the same two columns as the others.
const QByteArray ResultTable =
    "<div>账户明细 摘要</div><table id=\"t_data\"><tr><th>日期</th><th>摘要</th></tr>"
    "<tr><td> 20141101 </td><td>消费<br>超市</td></tr><tr><td>合计</td><td>\\</td></tr></table>"
    "<a href=\"/page2\" title=\"第2页 下一页\">&gt;</a>";

// An address on this machine where nothing listens.
QUrl ClosedPort()
{
    // Listening without a port number lets the system pick a free one, so the address does not
    // clash with a server already running here.
    QTcpServer probe;
    // The empty QUrl is not valid, which failedLoad checks before it goes on.
    if (!probe.listen(QHostAddress::LocalHost))
        return QUrl();
    // The port has to be read while the probe still listens; after close() serverPort() returns 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/login").arg(port));
}

} // namespace

// Qt Test runs initTestCase first, then the other slots in the order they are declared. They share
// one server, whose pages are set up once, while each test makes its own browser, so address line
// and dialog state start fresh. A page that only one test needs, such as /local, is added in that
// test.
class TestBrowser : public QObject
{
    Q_OBJECT

    VtFakeHttpServer server;

    // Loads the address and waits for the end of its main-frame load.
    static QUrl Load(TVtBrowser &browser, const QUrl &address)
    {
        // The spy must exist before Navigate is called, or a quick load could end unseen.
        QSignalSpy done(&browser, &TVtBrowser::DocumentComplete);
        // A refused address returns at once without the 30-second wait. Refusal and timeout both
        // give an empty QUrl, so callers check isValid() or compare the address.
        if (!browser.Navigate(address) || !done.wait(30000))
            return QUrl();
        return done.takeFirst().at(0).toUrl();
    }

private slots:
    void initTestCase()
    {
        QString reason;
        // A failure here makes Qt Test skip the rest of the class, so a missing engine is reported
        // once with its reason instead of as a series of timeouts.
        QVERIFY2(TVtBrowser::EngineAvailable(&reason), qPrintable(reason));
        // Path=/ makes the cookie apply to the whole host; pageAndScripts relies on that when it
        // asks for the cookies of /download.
        server.SetReply(QStringLiteral("/result"), Page(ResultTable, {{"Set-Cookie", "login=ok42; Path=/"}}));
        server.SetReply(QStringLiteral("/page2"), Page("<p>第二页</p>"));
        // The ids and names differ on purpose: the script helpers find a field by its id, while
        // the submitted query carries its name, from or to.
        server.SetReply(QStringLiteral("/query"),
                        Page("<form id=\"dcclistform\" action=\"/list\" method=\"get\">"
                             "<input id=\"q_from_date\" name=\"from\"><input id=\"q_to_date\" name=\"to\"></form>"));
        server.SetReply(QStringLiteral("/list"), Page("<p>结果</p>"));
        server.SetReply(QStringLiteral("/close"), Page("<p>再见</p>"));
        // Ten alerts are more than either row of pageDialogs lets through (3 and 6), so the page
        // is still raising them when it is stopped.
        server.SetReply(QStringLiteral("/alerts"),
                        Page("<script>for (var i = 0; i < 10; i++) alert('第' + i + '次');</script><p>完</p>"));
        server.SetReply(QStringLiteral("/once"), Page("<script>alert('一次');</script><p>完</p>"));
    }

    void pageAndScripts()
    {
        TVtBrowser browser;
        browser.resize(800, 600);
        browser.show();
        QVERIFY(browser.Available());
        QCOMPARE(Load(browser, server.Url(QStringLiteral("/result"))), server.Url(QStringLiteral("/result")));

        // Two levels of optional: the outer one is empty until the callback has run, the inner one
        // is empty when the page has no such table. The "absent" lookup below has to fill the
        // outer and leave the inner empty.
        std::optional<TVtBrowserPort::TTableRows> rows;
        browser.ReadTable(QStringLiteral("t_data"), [&](const TVtBrowserPort::TTableRows &r) { rows = r; });
        QTRY_VERIFY_WITH_TIMEOUT(rows.has_value(), 10000);
        QVERIFY(rows->has_value());
        // The blanks around 20141101 are gone, the br has become a line break, and the heading row
        // counts as a row.
        QCOMPARE(**rows, (QList<QStringList>{{"日期", "摘要"}, {"20141101", "消费\n超市"}, {"合计", "\\"}}));

        std::optional<TVtBrowserPort::TTableRows> none;
        browser.ReadTable(QStringLiteral("absent"), [&](const TVtBrowserPort::TTableRows &r) { none = r; });
        QTRY_VERIFY_WITH_TIMEOUT(none.has_value(), 10000);
        QVERIFY(!none->has_value());

        QString body;
        browser.ReadBodyText([&](const QString &text) { body = text; });
        QTRY_VERIFY_WITH_TIMEOUT(!body.isEmpty(), 10000);
        QVERIFY(body.contains(QStringLiteral("摘要")));

        // The login made in the browser goes on to requests outside it.
        QTRY_VERIFY_WITH_TIMEOUT(!browser.Cookies(QStringLiteral("127.0.0.1")).isEmpty(), 10000);
        QVERIFY(browser.Cookies(QStringLiteral("other.example")).isEmpty());
        QNetworkCookieJar jar;
        // The return value is the number of cookies copied, here the single login cookie.
        QCOMPARE(browser.CopyCookiesTo(&jar, server.Url(QStringLiteral("/"))), 1);
        // /download is not a page of the server; the jar only works out which cookies a request to
        // it would carry.
        const auto copied = jar.cookiesForUrl(server.Url(QStringLiteral("/download")));
        QCOMPARE(copied.size(), 1);
        QCOMPARE(copied.first().value(), QByteArray("ok42"));

        // "下一页": the first anchor whose title holds it, followed.
        QSignalSpy done(&browser, &TVtBrowser::DocumentComplete);
        std::optional<bool> clicked;
        browser.ClickAnchorByTitle(QStringLiteral("下一页"), [&](bool found) { clicked = found; });
        QVERIFY(done.wait(30000));
        QCOMPARE(done.first().at(0).toUrl(), server.Url(QStringLiteral("/page2")));
        // The click's answer came after the page moved on, or before: never wrong.
        QVERIFY(!clicked.has_value() || *clicked);

        std::optional<bool> again;
        // The second page has no anchor at all, so the helper must answer false. No page change
        // competes with the answer this time, so it can be waited for.
        browser.ClickAnchorByTitle(QStringLiteral("下一页"), [&](bool found) { again = found; });
        QTRY_VERIFY_WITH_TIMEOUT(again.has_value(), 10000);
        QVERIFY(!*again);
    }

    void fillAndSubmit()
    {
        TVtBrowser browser;
        browser.show();
        QVERIFY(Load(browser, server.Url(QStringLiteral("/query"))).isValid());
        // Adding the bool counts only the fields that were found: a missing one adds 0, the sum
        // never reaches 2 and the wait below fails.
        int answered = 0;
        // Quotes and a closing script tag would break a script that pasted the value in unescaped.
        // The whole text must come back unchanged in the query checked at the end.
        browser.SetElementValue(QStringLiteral("q_from_date"), QStringLiteral("2014-11-01\"'</script>"),
                                [&](bool found) { answered += found; });
        browser.SetElementValue(QStringLiteral("q_to_date"), QStringLiteral("2014-11-30"),
                                [&](bool found) { answered += found; });
        QTRY_COMPARE_WITH_TIMEOUT(answered, 2, 10000);
        QSignalSpy done(&browser, &TVtBrowser::DocumentComplete);
        // The answer is ignored because the page may be replaced before it comes; the load of
        // /list is the proof.
        browser.SubmitForm(QStringLiteral("dcclistform"), [](bool) {});
        QVERIFY(done.wait(30000));
        QCOMPARE(server.Requests().last().Path(), QStringLiteral("/list"));
        QCOMPARE(server.Requests().last().Query(), QStringLiteral("from=2014-11-01\"'</script>&to=2014-11-30"));
    }

    void refusals()
    {
        TVtBrowser browser;
        QVERIFY(!browser.Navigate(QUrl(QStringLiteral("file:///etc/hostname"))));
        QVERIFY(!browser.Navigate(QUrl(QStringLiteral("ftp://127.0.0.1/x"))));
        QVERIFY(!browser.Navigate(QUrl(QStringLiteral("javascript:alert(1)"))));
        // A page cannot lead the browser to a local file either.
        server.SetReply(QStringLiteral("/local"), Page("<a id=\"l\" href=\"file:///etc/hostname\">x</a>"));
        QVERIFY(Load(browser, server.Url(QStringLiteral("/local"))).isValid());
        QSignalSpy done(&browser, &TVtBrowser::DocumentComplete);
        browser.Page()->runJavaScript(QStringLiteral("document.getElementById('l').click()"));
        // A load that must not happen can only be shown by waiting, so this step takes the full
        // 1.5 seconds when it passes.
        QVERIFY(!done.wait(1500));
        QCOMPARE(browser.Address(), server.Url(QStringLiteral("/local")));
    }

    // With a display but without the engine's helper program.
    void noHelper()
    {
        qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
        QString reason;
        const bool available = TVtBrowser::EngineAvailable(&reason);
        // Restored before the checks, because a failing QVERIFY leaves the function at once and
        // later tests would inherit the bad path.
        qunsetenv("QTWEBENGINEPROCESS_PATH");
        QVERIFY(!available);
        QCOMPARE(reason, QStringLiteral("内置浏览器不能启动：找不到浏览器的辅助程序。"));
    }

    // The address as the user should read it: no user name or password,
    // and whether the connection is secure.
    void addressLine()
    {
        QCOMPARE(TVtBrowser::SecurityText(QUrl(QStringLiteral("https://ibank.example/"))),
                 QStringLiteral("安全连接"));
        // QUrl turns the scheme into lower case when it parses, so HTTP is judged like http.
        QCOMPARE(TVtBrowser::SecurityText(QUrl(QStringLiteral("HTTP://ibank.example/"))),
                 QStringLiteral("不安全连接"));
        TVtBrowser browser;
        browser.show();
        QVERIFY(browser.AddressLine()->text().isEmpty());
        QVERIFY(browser.SecurityMark()->isHidden());
        QUrl address = server.Url(QStringLiteral("/page2"));
        address.setUserInfo(QStringLiteral("user:secret"));
        QVERIFY(Load(browser, address).isValid());
        QCOMPARE(browser.AddressLine()->text(), server.Url(QStringLiteral("/page2")).toString());
        QVERIFY(browser.AddressLine()->isReadOnly());
        QVERIFY(!browser.SecurityMark()->isHidden());
        QCOMPARE(browser.SecurityMark()->text(), QStringLiteral("不安全连接"));
    }

    // A load that fails says why; it never passes for a finished page.
    void failedLoad()
    {
        const QUrl closed = ClosedPort();
        QVERIFY(closed.isValid());
        TVtBrowser browser;
        browser.show();
        QSignalSpy failed(&browser, &TVtBrowser::LoadFailed);
        QSignalSpy done(&browser, &TVtBrowser::DocumentComplete);
        // Navigate accepts the address, since its scheme is allowed; the failure arrives later
        // through LoadFailed.
        QVERIFY(browser.Navigate(closed));
        QVERIFY(failed.wait(30000));
        QCOMPARE(failed.first().at(0).toUrl(), closed);
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("无法连接网站“127.0.0.1”，请检查网络连接后重试。"));
        QCOMPARE(done.count(), 0);
    }

    // A page that keeps raising dialogs: after MaxPageDialogs the user is
    // asked; 否 lets it go on for as many again, 是 stops it until the
    // program navigates anew.
    void pageDialogs_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("alerts");
        QTest::addColumn<int>("questions");
        // With no answers listed, alerts 0, 1 and 2 are shown, then the first question ends it: 3
        // alerts, 1 question.
        QTest::newRow("stopped at the first question") << QList<int>{} << 3 << 1;
        // The answers are used in the order the dialogs come: three mrOk for the alerts, mrNo for
        // the question. Three more alerts follow, and the second question, past the end of the
        // list, stops the page: 6 alerts, 2 questions.
        QTest::newRow("let go on once") << QList<int>{mrOk, mrOk, mrOk, mrNo} << 6 << 2;
    }
    void pageDialogs()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, alerts);
        QFETCH(int, questions);
        vttest::TRecordingMessages messages;
        messages.answers = answers;
        TVtBrowser browser;
        browser.show();
        QSignalSpy stopped(&browser, &TVtBrowser::PageDialogsStopped);
        // An alert holds up the page's script until it is answered, so the dialogs are over when
        // the load ends and the counts can be compared at once.
        QVERIFY(Load(browser, server.Url(QStringLiteral("/alerts"))).isValid());
        QCOMPARE(messages.types.count(mtInformation), alerts);
        QCOMPARE(messages.types.count(mtConfirmation), questions);
        QCOMPARE(messages.messages.first(), QStringLiteral("来自网页“127.0.0.1”的消息：\n第0次"));
        // The question is the last message, which shows that no further alert got through after
        // the stop.
        QCOMPARE(messages.messages.last(),
                 QStringLiteral("网页“127.0.0.1”已连续弹出3个对话框。\n要阻止此网页继续弹出对话框吗？"));
        QCOMPARE(stopped.count(), 1);
        QVERIFY(browser.DialogsStopped());

        // A stopped page's confirm is answered "no" without a word.
        const qsizetype shown = messages.messages.size();
        std::optional<QVariant> confirmed;
        // Running a script is not a navigation, so the page is still stopped here.
        browser.Page()->runJavaScript(QStringLiteral("confirm('继续？')"),
                                      [&](const QVariant &answer) { confirmed = answer; });
        QTRY_VERIFY_WITH_TIMEOUT(confirmed.has_value(), 10000);
        QCOMPARE(confirmed->toBool(), false);
        QCOMPARE(messages.messages.size(), shown);

        // The program's next page may speak again.
        QVERIFY(Load(browser, server.Url(QStringLiteral("/once"))).isValid());
        // Exactly one more message: the new navigation lifted the stop, and the alert was shown
        // without a question first.
        QCOMPARE(messages.messages.size(), shown + 1);
        QCOMPARE(messages.messages.last(), QStringLiteral("来自网页“127.0.0.1”的消息：\n一次"));
        QVERIFY(!browser.DialogsStopped());
    }

    void windowClose()
    {
        TVtBrowser browser;
        QVERIFY(Load(browser, server.Url(QStringLiteral("/close"))).isValid());
        QSignalSpy closing(&browser, &TVtBrowser::WindowCloseRequested);
        browser.Page()->runJavaScript(QStringLiteral("window.close()"));
        QVERIFY(closing.wait(10000));
    }
};

VT_TEST_CLASS(TestBrowser)
#include "tst_browser.moc"
