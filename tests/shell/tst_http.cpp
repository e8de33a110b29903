#include "VtTest.h"

#include "VtFakeHttpServer.h"
#include "VtHttp.h"

#include <QSignalSpy>

namespace {

// Sets an environment variable for the life of the scope.
class TEnvScope
{
public:
    TEnvScope(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~TEnvScope()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestVtHttp : public QObject
{
    Q_OBJECT
private slots:
    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");

        QTest::newRow("success") << 200 << QByteArray("hello") << true;
        QTest::newRow("empty success") << 200 << QByteArray() << true;
        QTest::newRow("not found") << 404 << QByteArray("missing") << false;
        QTest::newRow("server error") << 500 << QByteArray("<CodeInfo>200</CodeInfo>") << false;
    }
    void replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/a"), body, status);
        TVtHttpClient client;
        const TVtHttpResult result = client.GetAndWait(server.Url(QStringLiteral("/a")), "agent/1.0");
        QCOMPARE(result.Ok, ok);
        QCOMPARE(result.StatusCode, status);
        QCOMPARE(result.Body, ok ? body : QByteArray());
        QCOMPARE(result.ErrorText.isEmpty(), ok);
        QVERIFY(!result.TimedOut && !result.Aborted && !result.TooLarge);
        QCOMPARE(server.RequestCount(), 1);
        QCOMPARE(server.Requests()[0].Method, QByteArray("GET"));
        QCOMPARE(server.Requests()[0].Header("User-Agent"), QByteArray("agent/1.0"));
        QVERIFY(!client.Busy());
    }

    void onlyWebAddressesAreRequested_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/x");
        QTest::newRow("data") << QStringLiteral("data:text/plain,hello");
        QTest::newRow("no host") << QStringLiteral("http:///x");
        QTest::newRow("empty") << QString();
    }
    void onlyWebAddressesAreRequested()
    {
        QFETCH(QString, address);
        TVtHttpClient client;
        QSignalSpy finished(&client, &TVtHttpClient::Finished);
        QVERIFY(!client.Get(QUrl(address)));
        QVERIFY(!client.Busy());
        QVERIFY(!client.Result().Ok);
        QVERIFY(!client.Result().ErrorText.isEmpty());
        QVERIFY(client.Result().Body.isEmpty());
        const TVtHttpResult waited = client.GetAndWait(QUrl(address));
        QVERIFY(!waited.Ok);
        QVERIFY(waited.Body.isEmpty());
        QCOMPARE(finished.count(), 0);
    }

    void aReplyThatNeverComesTimesOut()
    {
        VtFakeHttpServer server;
        server.SetNeverReply(QStringLiteral("/slow"));
        TVtHttpClient client;
        client.SetTimeoutMs(150);
        const TVtHttpResult result = client.GetAndWait(server.Url(QStringLiteral("/slow")));
        QVERIFY(!result.Ok);
        QVERIFY(result.TimedOut);
        QVERIFY(result.Body.isEmpty());
        QCOMPARE(server.RequestCount(), 1);
        QVERIFY(!client.Busy());
        // the client is free again
        server.SetReply(QStringLiteral("/fast"), "ok");
        QVERIFY(client.GetAndWait(server.Url(QStringLiteral("/fast"))).Ok);
    }

    void aReplyOverTheCapIsDropped()
    {
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/big"), QByteArray(5000, 'x'));
        server.SetReply(QStringLiteral("/small"), QByteArray(100, 'x'));
        TVtHttpClient client;
        client.SetMaxReplyBytes(1000);
        const TVtHttpResult big = client.GetAndWait(server.Url(QStringLiteral("/big")));
        QVERIFY(!big.Ok);
        QVERIFY(big.TooLarge);
        QVERIFY(big.Body.isEmpty());
        const TVtHttpResult small = client.GetAndWait(server.Url(QStringLiteral("/small")));
        QVERIFY(small.Ok);
        QCOMPARE(small.Body.size(), 100);
    }

    void finishedComesOnceAndNeverFromInsideGet()
    {
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/a"), "A");
        TVtHttpClient client;
        QSignalSpy finished(&client, &TVtHttpClient::Finished);
        QVERIFY(client.Get(server.Url(QStringLiteral("/a"))));
        QCOMPARE(finished.count(), 0);
        QVERIFY(client.Busy());
        // one request at a time: a second one is refused and the first goes on
        QVERIFY(!client.Get(server.Url(QStringLiteral("/a"))));
        QVERIFY(!client.GetAndWait(server.Url(QStringLiteral("/a"))).Ok);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(client.Result().Ok);
        QCOMPARE(client.Result().Body, QByteArray("A"));
        QCOMPARE(server.RequestCount(), 1);
    }

    void abortEndsTheRequestAtOnce()
    {
        VtFakeHttpServer server;
        server.SetNeverReply(QStringLiteral("/never"));
        TVtHttpClient client;
        QSignalSpy finished(&client, &TVtHttpClient::Finished);
        QVERIFY(client.Get(server.Url(QStringLiteral("/never"))));
        QTRY_COMPARE(server.RequestCount(), 1);
        client.Abort();
        QCOMPARE(finished.count(), 1);
        QVERIFY(client.Result().Aborted);
        QVERIFY(!client.Result().Ok);
        QVERIFY(!client.Busy());
        client.Abort(); // nothing under way: nothing happens
        QCOMPARE(finished.count(), 1);
    }

    void abortWhileWaiting()
    {
        VtFakeHttpServer server;
        server.SetNeverReply(QStringLiteral("/never"));
        TVtHttpClient client;
        server.SetOnRequest([&client](const VtFakeHttpServer::Request &) { client.Abort(); });
        const TVtHttpResult result = client.GetAndWait(server.Url(QStringLiteral("/never")));
        QVERIFY(result.Aborted);
        QVERIFY(!result.Ok);
    }

    void theClientMayGoWhileItsCallerWaits()
    {
        VtFakeHttpServer server;
        server.SetNeverReply(QStringLiteral("/never"));
        auto *client = new TVtHttpClient;
        QPointer<TVtHttpClient> guard(client);
        server.SetOnRequest([client](const VtFakeHttpServer::Request &) { delete client; });
        const TVtHttpResult result = client->GetAndWait(server.Url(QStringLiteral("/never")));
        QVERIFY(guard.isNull());
        QVERIFY(!result.Ok);
        QVERIFY(result.Aborted);
    }

    void loopbackBypassesTheSystemProxy()
    {
        // A proxy that does not exist: were it used, the request would fail.
        TEnvScope proxy("http_proxy", "http://127.0.0.1:9");
        TEnvScope noProxy("no_proxy", QByteArray());
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/direct"), "direct");
        TVtHttpClient client;
        const TVtHttpResult result = client.GetAndWait(server.Url(QStringLiteral("/direct")));
        QVERIFY2(result.Ok, qPrintable(result.ErrorText));
        QCOMPARE(result.Body, QByteArray("direct"));
    }

    void serviceAddresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");

        QTest::newRow("not set") << QString() << QStringLiteral("/infodown/") << QString() << QString();
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("/infodown/") << QString() << QString();
        QTest::newRow("host and port") << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("/infodown/")
                                       << QString() << QStringLiteral("http://127.0.0.1:8080/infodown/");
        QTest::newRow("trailing slashes") << QStringLiteral(" https://feed.example//") << QStringLiteral("/infodown/")
                                          << QString() << QStringLiteral("https://feed.example/infodown/");
        QTest::newRow("folder") << QStringLiteral("http://127.0.0.1:1/base/") << QStringLiteral("/list=sh600000")
                                << QString() << QStringLiteral("http://127.0.0.1:1/base/list=sh600000");
        QTest::newRow("query") << QStringLiteral("http://127.0.0.1:1") << QStringLiteral("/ofquery.php")
                               << QStringLiteral("000001") << QStringLiteral("http://127.0.0.1:1/ofquery.php?code=000001");
        QTest::newRow("file address") << QStringLiteral("file:///etc") << QStringLiteral("/passwd") << QString()
                                      << QString();
        QTest::newRow("script address") << QStringLiteral("javascript:alert(1)") << QStringLiteral("/x") << QString()
                                        << QString();
        QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:8080") << QStringLiteral("/x") << QString()
                                   << QString();
    }
    void serviceAddresses()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QUrlQuery query;
        if (!code.isEmpty())
            query.addQueryItem(QStringLiteral("code"), code);
        const QUrl url = VtServiceUrl(base, path, query);
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
        QCOMPARE(url.isEmpty(), expected.isEmpty());
    }
};

VT_TEST_CLASS(TestVtHttp)
#include "tst_http.moc"
