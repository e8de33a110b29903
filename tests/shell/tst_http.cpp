/*
 * Exercises an HTTP client, and the function that builds service addresses, against a local fake
 * server. A typical test scripts the server's replies by path, sends a request from a client, then
 * checks both the client's result and the requests the server recorded. GetAndWait blocks and
 * returns the result, while Get, Post, PostFile and GetToFile only start the request, so those
 * tests spin the event loop until the client is no longer busy and then read Result(). Replies,
 * limits and signal spies have to be set up before the request starts. Slots ending in _data fill
 * a table, and the slot of the same name runs once for each row of it.
 */
#include "VtTest.h"

#include "VtFakeHttpServer.h"
#include "VtFileMode.h"
#include "VtHttp.h"

#include <QNetworkCookieJar>
#include <memory>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Sets an environment variable for the life of the scope.
class TEnvScope
{
public:
    // The old state is read in the initialiser list, before the body overwrites the variable;
    // reading it later would save the new value instead.
    TEnvScope(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~TEnvScope()
    {
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // m_had decides whether to put the old value back or to remove the variable.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name has to outlive the scope; the string literals used
    // here do.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

// Servers and clients are locals of the test slots, so no request, cookie or limit carries over
// from one test or row to the next.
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
        // The body mentions 200 while the HTTP status is 500: success has to come from the status
        // line, not from anything in the content.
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
        // The body of an error reply is dropped: for the 404 row the server sends "missing" and
        // the result must still hold nothing.
        QCOMPARE(result.Body, ok ? body : QByteArray());
        QCOMPARE(result.ErrorText.isEmpty(), ok);
        QVERIFY(!result.TimedOut && !result.Aborted && !result.TooLarge);
        // Exactly one request also shows that a 404 or 500 is not tried again.
        QCOMPARE(server.RequestCount(), 1);
        QCOMPARE(server.Requests()[0].Method, QByteArray("GET"));
        QCOMPARE(server.Requests()[0].Header("User-Agent"), QByteArray("agent/1.0"));
        QVERIFY(!client.Busy());
    }

    // What fails reaches the user as a Chinese reason; Qt's English text
    // stays in the log.
    void reasonsInChinese_data()
    {
        QTest::addColumn<QString>("path"); // "" for a port nobody listens on
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not found") << "/a" << 404 << QStringLiteral("服务器上没有所请求的内容");
        QTest::newRow("server error") << "/a" << 500 << QStringLiteral("服务器暂时无法提供服务");
        QTest::newRow("forbidden") << "/a" << 403 << QStringLiteral("服务器拒绝访问");
        QTest::newRow("refused") << "" << 0 << QStringLiteral("服务器拒绝连接");
    }
    void reasonsInChinese()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QUrl url;
        // Declared outside the branch so that the server is still alive and listening when
        // GetAndWait runs further down.
        std::unique_ptr<VtFakeHttpServer> server;
        if (path.isEmpty()) {
            // A port that was just free: the connection is refused.
            VtFakeHttpServer gone;
            url = gone.Url(QStringLiteral("/a"));
        } else {
            server = std::make_unique<VtFakeHttpServer>();
            server->SetReply(path, QByteArray("x"), status);
            url = server->Url(path);
        }
        TVtHttpClient client;
        const TVtHttpResult result = client.GetAndWait(url);
        QVERIFY(!result.Ok);
        // The whole text is compared, so English wording from Qt added before or after the reason
        // would fail the row.
        QCOMPARE(result.ErrorText, reason);
    }

    void onlyWebAddressesAreRequested_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/x");
        QTest::newRow("data") << QStringLiteral("data:text/plain,hello");
        // The scheme is acceptable here but the host is missing, so checking the scheme alone
        // would not refuse this row.
        QTest::newRow("no host") << QStringLiteral("http:///x");
        QTest::newRow("empty") << QString();
    }
    void onlyWebAddressesAreRequested()
    {
        QFETCH(QString, address);
        TVtHttpClient client;
        QSignalSpy finished(&client, &TVtHttpClient::Finished);
        // A refusal shows in the return value, with the reason already in Result() and the client
        // still idle. A caller that gets false must not wait for Finished.
        QVERIFY(!client.Get(QUrl(address)));
        QVERIFY(!client.Busy());
        QVERIFY(!client.Result().Ok);
        QVERIFY(!client.Result().ErrorText.isEmpty());
        QVERIFY(client.Result().Body.isEmpty());
        const TVtHttpResult waited = client.GetAndWait(QUrl(address));
        QVERIFY(!waited.Ok);
        QVERIFY(waited.Body.isEmpty());
        // Covers both attempts above: neither the refused Get nor the refused GetAndWait emits the
        // signal.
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
        // The request did reach the server, so what ran out was the wait for the reply and not the
        // attempt to connect.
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
        // With a cap of 1000, the 5000-byte reply is dropped whole rather than cut to 1000 bytes,
        // and the 100-byte one passes.
        client.SetMaxReplyBytes(1000);
        const TVtHttpResult big = client.GetAndWait(server.Url(QStringLiteral("/big")));
        QVERIFY(!big.Ok);
        QVERIFY(big.TooLarge);
        QVERIFY(big.Body.isEmpty());
        // The same client is used again to show that TooLarge belongs to one result and does not
        // stick to the client.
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
        // No event loop has run since Get returned, so a count of 0 means the signal is not
        // emitted from inside the call. A caller can therefore finish its own bookkeeping after
        // Get before its handler runs.
        QCOMPARE(finished.count(), 0);
        QVERIFY(client.Busy());
        // one request at a time: a second one is refused and the first goes on
        QVERIFY(!client.Get(server.Url(QStringLiteral("/a"))));
        // While busy, GetAndWait returns a failed result of its own and leaves the running request
        // alone; the checks below still find that request's "A" in Result().
        QVERIFY(!client.GetAndWait(server.Url(QStringLiteral("/a"))).Ok);
        // Spins the event loop, which lets the first request complete. The refused calls must add
        // neither a signal here nor a request on the server.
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
        // Waits until the request has arrived, so that Abort hits one that is truly under way and
        // not one still connecting.
        QTRY_COMPARE(server.RequestCount(), 1);
        client.Abort();
        // A plain compare without an event loop: Abort has to emit Finished before it returns,
        // with the result already filled in and the client idle.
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
        // The path never gets a reply, so GetAndWait is still waiting when this handler aborts the
        // request. The abort must end that wait rather than leave the caller stuck.
        server.SetOnRequest([&client](const VtFakeHttpServer::Request &) { client.Abort(); });
        const TVtHttpResult result = client.GetAndWait(server.Url(QStringLiteral("/never")));
        QVERIFY(result.Aborted);
        QVERIFY(!result.Ok);
    }

    void theClientMayGoWhileItsCallerWaits()
    {
        VtFakeHttpServer server;
        server.SetNeverReply(QStringLiteral("/never"));
        // Allocated by hand because the request handler below deletes it; a local object would be
        // destroyed a second time at the end of the test.
        auto *client = new TVtHttpClient;
        // QPointer turns null when the object is destroyed, which later proves that the deletion
        // really happened during the wait.
        QPointer<TVtHttpClient> guard(client);
        server.SetOnRequest([client](const VtFakeHttpServer::Request &) { delete client; });
        // The client is gone by the time its own method returns. GetAndWait may therefore not
        // touch any member after its wait, and must hand back an aborted result that does not live
        // in the client.
        const TVtHttpResult result = client->GetAndWait(server.Url(QStringLiteral("/never")));
        QVERIFY(guard.isNull());
        QVERIFY(!result.Ok);
        QVERIFY(result.Aborted);
    }

    void loopbackBypassesTheSystemProxy()
    {
        // A proxy that does not exist: were it used, the request would fail.
        TEnvScope proxy("http_proxy", "http://127.0.0.1:9");
        // An inherited no_proxy could exempt loopback by itself and hide whether the client does
        // so; the scope replaces it for this test and restores it afterwards.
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

        // A base that is unset, blank or not usable as a web address gives an empty URL, which
        // these rows express as an empty expected string.
        QTest::newRow("not set") << QString() << QStringLiteral("/infodown/") << QString() << QString();
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("/infodown/") << QString() << QString();
        QTest::newRow("host and port") << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("/infodown/")
                                       << QString() << QStringLiteral("http://127.0.0.1:8080/infodown/");
        QTest::newRow("trailing slashes") << QStringLiteral(" https://feed.example//") << QStringLiteral("/infodown/")
                                          << QString() << QStringLiteral("https://feed.example/infodown/");
        // A folder in the base is kept and the path is appended to it; resolving "/list=sh600000"
        // as a relative reference would have replaced "/base/".
        QTest::newRow("folder") << QStringLiteral("http://127.0.0.1:1/base/") << QStringLiteral("/list=sh600000")
                                << QString() << QStringLiteral("http://127.0.0.1:1/base/list=sh600000");
        QTest::newRow("query") << QStringLiteral("http://127.0.0.1:1") << QStringLiteral("/ofquery.php")
                               << QStringLiteral("000001") << QStringLiteral("http://127.0.0.1:1/ofquery.php?code=000001");
        QTest::newRow("file address") << QStringLiteral("file:///etc") << QStringLiteral("/passwd") << QString()
                                      << QString();
        QTest::newRow("script address") << QStringLiteral("javascript:alert(1)") << QStringLiteral("/x") << QString()
                                        << QString();
        // A missing scheme is not filled in with http; the address is refused.
        QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:8080") << QStringLiteral("/x") << QString()
                                   << QString();
    }
    void serviceAddresses()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        // Stays empty when the row has no code, and the expected addresses then end without a
        // question mark.
        QUrlQuery query;
        if (!code.isEmpty())
            query.addQueryItem(QStringLiteral("code"), code);
        const QUrl url = VtServiceUrl(base, path, query);
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
        // Checks the URL object as well as its text, since isEmpty() is how a caller can tell that
        // no address could be built.
        QCOMPARE(url.isEmpty(), expected.isEmpty());
    }

    // A form body goes as typed, with its content type.
    void postSendsTheForm()
    {
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/form"), "taken");
        TVtHttpClient client;
        QVERIFY(client.Post(server.Url(QStringLiteral("/form")), "application/x-www-form-urlencoded", "a=1&b=%E4%BD%A0"));
        // Post only starts the request; this runs the event loop until the reply is in, and
        // Result() is read after that.
        QTRY_VERIFY(!client.Busy());
        QVERIFY2(client.Result().Ok, qPrintable(client.Result().ErrorText));
        QCOMPARE(client.Result().Body, QByteArray("taken"));
        QCOMPARE(server.Requests().at(0).Method, QByteArray("POST"));
        // The escapes arrive byte for byte: encoding the body once more would turn %E4 into %25E4.
        QCOMPARE(server.Requests().at(0).Body, QByteArray("a=1&b=%E4%BD%A0"));
        QCOMPARE(server.Requests().at(0).Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    }

    // A file goes as the one part of a multipart form, whole, with progress
    // up to its size; a file that cannot be read sends nothing.
    void postFileSendsOnePart()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("备份.ZIP"));
        QByteArray content(300 * 1024, 'x');
        // Every seventh byte gets a changing value, for example 0 at i = 0, 7 at i = 7 and 1 at i
        // = 252. The 307200 bytes so include zeros and other non-text values, and a block that is
        // lost, repeated or shifted shows up in the comparison.
        for (int i = 0; i < content.size(); i += 7)
            content[i] = char(i % 251);
        {
            // The inner scope closes the file, which flushes the buffered bytes to disk before
            // PostFile reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/up"), "{\"file_id\":1}");
        TVtHttpClient client;
        QSignalSpy progress(&client, &TVtHttpClient::Progress);
        QVERIFY(client.PostFile(server.Url(QStringLiteral("/up")), QStringLiteral("file"), path));
        QTRY_VERIFY(!client.Busy());
        QVERIFY2(client.Result().Ok, qPrintable(client.Result().ErrorText));
        const VtFakeHttpServer::Request &request = server.Requests().at(0);
        QVERIFY(request.Header("Content-Type").startsWith("multipart/form-data; boundary="));
        // The file name travels as raw UTF-8 inside the quotes, without percent escapes, and
        // without the folder it came from.
        QVERIFY(request.Body.contains("name=\"file\"; filename=\"" + QStringLiteral("备份.ZIP").toUtf8() + "\""));
        // A blank line ends the part's headers and a line break with two dashes begins the closing
        // boundary, so finding the content between them shows that it arrived complete and
        // unchanged.
        QVERIFY(request.Body.contains("\r\n\r\n" + content + "\r\n--"));
        QVERIFY(!progress.isEmpty());
        // The last signal's two numbers are compared with each other and not with 307200, so the
        // check holds whether or not the multipart framing is counted.
        QCOMPARE(progress.last().at(0).toLongLong(), progress.last().at(1).toLongLong());
        // No file named "none" was created in the folder. The call must fail up front, and the
        // request count stays at the 1 from the upload above.
        QVERIFY(!client.PostFile(server.Url(QStringLiteral("/up")), QStringLiteral("file"), folder.filePath("none")));
        QCOMPARE(server.RequestCount(), 1);
    }

    // A download goes into its file; an error page, a download over its cap
    // or an abort leaves no file.
    void getToFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("abort");
        QTest::addColumn<bool>("ok");
        QTest::newRow("whole") << 200 << 200000 << qint64(1000000) << false << true;
        // The cap is inclusive: 1000 bytes under a cap of 1000 are kept, while 1001 in the next
        // row are refused.
        QTest::newRow("exactly the cap") << 200 << 1000 << qint64(1000) << false << true;
        QTest::newRow("over the cap") << 200 << 1001 << qint64(1000) << false << false;
        QTest::newRow("error page") << 404 << 50 << qint64(1000) << false << false;
        // The size is well below the cap and the status is 200, so the abort is the only thing
        // that can make this row fail.
        QTest::newRow("aborted") << 200 << 50 << qint64(1000) << true << false;
    }
    void getToFile()
    {
        QFETCH(int, status);
        QFETCH(int, size);
        QFETCH(qint64, cap);
        QFETCH(bool, abort);
        QFETCH(bool, ok);
        // Under a umask such as 077 a plainly created file would come out as 0600 too, and the
        // mode check at the end would prove nothing.
        vttest::TUsualUmask mask;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("download.zip"));
        VtFakeHttpServer server;
        VtFakeHttpServer::Reply reply;
        reply.Status = status;
        reply.Body = QByteArray(size, 'z');
        // Holds the reply back so that the abort comes after the request has arrived but before
        // any content does.
        reply.DelayMs = abort ? 5000 : 0;
        server.SetReply(QStringLiteral("/file"), reply);
        TVtHttpClient client;
        QVERIFY(client.GetToFile(server.Url(QStringLiteral("/file")), path, cap));
        if (abort) {
            QTRY_COMPARE(server.RequestCount(), 1);
            client.Abort();
        }
        QTRY_VERIFY(!client.Busy());
        QCOMPARE(client.Result().Ok, ok);
        // The body stays empty even on success, because the bytes went to the file instead of into
        // memory.
        QVERIFY(client.Result().Body.isEmpty());
        // The file exists exactly when the request succeeded, so a caller never finds a partial
        // download or a saved error page under this path.
        QCOMPARE(QFileInfo::exists(path), ok);
        if (ok) {
            QCOMPARE(QFileInfo(path).size(), qint64(size));
            // A download may be a backup of the book: the owner's alone.
            QCOMPARE(vttest::FileMode(path), 0600);
        }
    }

    // Cookies set by a reply (also on the way through a redirect) go back
    // with the same client's later requests, never with another client's;
    // the result names the address reached.
    void cookiesStayWithTheirClient()
    {
        VtFakeHttpServer server;
        VtFakeHttpServer::Reply login = VtFakeHttpServer::Redirect("/home", 303);
        // The cookie sits on the redirect itself, so the client has to store it before it follows
        // on to /home.
        login.Headers.append({QByteArray("Set-Cookie"), QByteArray("sid=abc; Path=/")});
        server.SetReply(QStringLiteral("/login"), login);
        server.SetReply(QStringLiteral("/home"), "home");
        TVtHttpClient first;
        const TVtHttpResult result = first.GetAndWait(server.Url(QStringLiteral("/login")));
        QVERIFY2(result.Ok, qPrintable(result.ErrorText));
        // The result carries the address after the redirect, not the one that was asked for.
        QCOMPARE(result.Url, server.Url(QStringLiteral("/home")));
        // The server's list runs in order of arrival: 0 is /login, 1 is /home reached by the
        // redirect, 2 is the later direct request and 3 comes from the second client.
        QCOMPARE(server.Requests().at(1).Header("Cookie"), QByteArray("sid=abc"));
        QVERIFY(first.GetAndWait(server.Url(QStringLiteral("/home"))).Ok);
        QCOMPARE(server.Requests().at(2).Header("Cookie"), QByteArray("sid=abc"));
        TVtHttpClient second;
        QVERIFY(second.GetAndWait(server.Url(QStringLiteral("/home"))).Ok);
        QCOMPARE(server.Requests().at(3).Header("Cookie"), QByteArray());
    }

    // A form (a sign-in's password) that a 307 or 308 asks to send again
    // goes only back to the site it was posted to; a 303 goes on without it.
    void aFormFollowsNoRedirectToAnotherSite_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("otherSite");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bodyThere");
        QTest::newRow("307 to another site") << 307 << true << false << QByteArray();
        QTest::newRow("308 to another site") << 308 << true << false << QByteArray();
        QTest::newRow("307 on the same site") << 307 << false << true << QByteArray("user=a&password=secret");
        // A 303 turns the POST into a GET without a body, so the password stays behind and
        // following it to the other site is allowed.
        QTest::newRow("303 to another site, as a GET") << 303 << true << true << QByteArray();
    }
    void aFormFollowsNoRedirectToAnotherSite()
    {
        QFETCH(int, status);
        QFETCH(bool, otherSite);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bodyThere);
        // Both servers run in every row, even when only one is the target, so that the refused
        // rows can check that the other site received nothing at all.
        VtFakeHttpServer site, other;
        VtFakeHttpServer &there = otherSite ? other : site;
        // The redirect names a full address, host and port included, even when it leads back to
        // the same server.
        site.SetReply(QStringLiteral("/login"),
                      VtFakeHttpServer::Redirect(there.Url(QStringLiteral("/take")).toEncoded(), status));
        there.SetReply(QStringLiteral("/take"), "taken");
        TVtHttpClient client;
        QVERIFY(client.Post(site.Url(QStringLiteral("/login")), "application/x-www-form-urlencoded",
                            "user=a&password=secret"));
        QTRY_VERIFY(!client.Busy());
        QCOMPARE(client.Result().Ok, ok);
        if (!ok) {
            QCOMPARE(client.Result().ErrorText, QStringLiteral("服务器要求把表单转交给另一个网站，为了安全已拒绝"));
            QCOMPARE(other.RequestCount(), 0);
            // A refused redirect never reaches /take, so there is no request to look at below.
            return;
        }
        // On the same site /login was recorded first, so the last entry is the one that followed
        // the redirect.
        const VtFakeHttpServer::Request &taken = there.Requests().last();
        QCOMPARE(taken.Body, bodyThere);
        // An expected empty body goes with the 303 row, where the method has to be GET; the 307
        // row must repeat both the POST and its form.
        QCOMPARE(taken.Method, bodyThere.isEmpty() ? QByteArray("GET") : QByteArray("POST"));
    }

    // A failed request's message never carries the query of its address
    // (tokens and signatures travel there).
    void errorsKeepNoQuery()
    {
        TVtHttpClient client;
        client.SetTimeoutMs(3000);
        // Whether the connection is refused or the timeout ends it, the request fails and yields a
        // message. Qt's own error strings can contain the full address, so passing one through
        // unchanged could expose the query.
        const TVtHttpResult result = client.GetAndWait(QUrl(QStringLiteral("http://127.0.0.1:1/x?oauth_signature=SECRET")));
        QVERIFY(!result.Ok);
        QVERIFY(!result.ErrorText.contains(QStringLiteral("SECRET")));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after the
// class, as the last line does; without it the link fails for lack of the meta-object.
VT_TEST_CLASS(TestVtHttp)
#include "tst_http.moc"
