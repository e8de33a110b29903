// 网大账本 through the real Syncora library against a stand-in service: the
// login's three form variables, "流水账目" as the sign of a login, the
// password asked again for the right to download, the start's year as a
// workbook of two sheets, and the texts of each way it fails.
#include "VtPlugInData.h"
#include "VtFakeHttpServer.h"
#include "VtServiceGate.h"
#include "VtServiceRun.h"
#include "VtTest.h"

#include <QDir>
#include <QTemporaryDir>

using namespace plugintest;
using Reply = VtFakeHttpServer::Reply;

namespace {

// The service: every page after the login wants its cookie.
struct TNetBigService
{
    // The handlers set up in the constructor capture this and read the members when a request
    // arrives, so a test may change RightPage or Workbook after construction, but the struct must
    // stay where it was built and outlive the run.
    VtFakeHttpServer Server;
    QString User = QStringLiteral("li@example.com");
    // The ampersand and the non-ASCII characters make the handlers' comparisons strict: wrong
    // escaping or another charset on the form's side gives bytes that differ from
    // Password.toUtf8(), and the post is refused.
    QString Password = QStringLiteral("Pa55&密码");
    TSessionGate Gate{"NBSID=n3tb1g"};
    // A reference into Gate, so Gate has to be declared above it. The login hands out the very
    // value the gate later looks for.
    const QByteArray &Cookie = Gate.Cookie;
    // What the password post answers once the password is right.
    QByteArray RightPage =
        QStringLiteral("<html><meta charset=\"utf-8\"><body>请选择：2014年的帐目 2013年的帐目</body></html>").toUtf8();
    QByteArray Workbook = vtplugin::ReadData(QStringLiteral("netbig.xls"));
    QList<QPair<QByteArray, QByteArray>> LoginVariables;

    TNetBigService()
    {
        Server.SetHandler(QStringLiteral("/login/"), [this](const VtFakeHttpServer::Request &r) {
            LoginVariables = VtFakeHttpServer::FormVariables(r);
            // List equality also checks order and number, so a swapped or a fourth variable fails
            // like a wrong password. The last value is the server's own address with one slash
            // added.
            const QList<QPair<QByteArray, QByteArray>> wanted{
                {"email", User.toUtf8()}, {"passwd", Password.toUtf8()}, {"next", Server.BaseAddress().toUtf8() + "/"}};
            Reply reply;
            if (r.Method != "POST" || !r.Header("content-type").startsWith("multipart/form-data")
                || LoginVariables != wanted) {
                // No cookie goes out with the refusal, and the text lacks "流水账目", so the form has
                // to stop after this one request.
                reply.Body = QStringLiteral("<html><body>用户名或密码错误</body></html>").toUtf8();
                return reply;
            }
            reply.Body = QStringLiteral("<html><meta charset=\"utf-8\"><body><a href=\"/\">流水账目</a></body></html>").toUtf8();
            // Path=/ makes the cookie valid for the pages under /myaccount/ as well; without it a
            // client would derive the path from /login/ and not send it there.
            reply.Headers.append({"Set-Cookie", Cookie + "; Path=/"});
            return reply;
        });
        Server.SetHandler(QStringLiteral("/myaccount/dump/"), [this](const VtFakeHttpServer::Request &r) {
            Reply reply;
            // The gate comes first: a request it turns down gets the reply as the gate left it,
            // and the password isn't looked at.
            if (!Gate.Allowed(r, reply))
                return reply;
            // The body must hold the password and nothing else; here the way it is encoded is left
            // open, while the login insists on multipart.
            const bool asked = r.Method == "POST" && VtFakeHttpServer::FormVariables(r)
                                                         == QList<QPair<QByteArray, QByteArray>>{{"password", Password.toUtf8()}};
            reply.Body = asked ? RightPage : QByteArray("<html>密码不对</html>");
            return reply;
        });
        // Both years answer with the same workbook, so the contents can't tell which year was
        // asked. The list of targets in wholeRun is what proves that it was 2014.
        for (const char *year : {"2013", "2014"}) {
            Server.SetHandler(QStringLiteral("/myaccount/dump/%1/").arg(QLatin1String(year)),
                              [this](const VtFakeHttpServer::Request &r) {
                                  Reply reply;
                                  if (!Gate.Allowed(r, reply))
                                      return reply;
                                  // The download itself is a bare POST: no body and no multipart
                                  // header. A GET, or a repeat of the password form, gets a page
                                  // that is no workbook.
                                  const bool asked = r.Method == "POST" && r.Body.isEmpty()
                                                     && !r.Header("content-type").startsWith("multipart");
                                  reply.Body = asked ? Workbook : QByteArray("<html>请用 POST</html>");
                                  return reply;
                              });
        }
    }
};

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

} // namespace

class TestNetBigSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Redirect gives a reason when it can't be done; skipping here skips the whole class, so
        // no run takes place without the redirection.
        const QString why = m_run.Redirect();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanupTestCase() { m_run.Restore(); }
    // Runs after each test function and each data row, failed ones too, so the next run doesn't
    // start with the address of a server that is gone.
    void cleanup() { VtSetSettingValue(QStringLiteral("Syncora/NetBigServer"), QString()); }

    // The whole year from both sheets; the range handed in ends in the next
    // year, so the form keeps it in the start's year from the start.
    void wholeRun()
    {
        TNetBigService service;
        // An empty workbook would make the run fail further on with a misleading text, so it is
        // ruled out first.
        QVERIFY(!service.Workbook.isEmpty());
        VtSetSettingValue(QStringLiteral("Syncora/NetBigServer"), service.Server.BaseAddress());
        const TServiceRun run = RunSyncora(QStringLiteral("网大账本"), QStringLiteral("TNetBigForm"), service.User,
                                           service.Password, Day(2014, 1, 1), Day(2015, 2, 1));
        QVERIFY(run.formShown);
        QCOMPARE(run.status, QStringLiteral("已成功解析数据"));
        QCOMPARE(run.vendor, QStringLiteral("网大账本"));
        QVERIFY(vtplugin::SameAsGolden(run.xml, QStringLiteral("netbig.xml")));
        QCOMPARE(service.Gate.Refused, 0);
        // The full list in order: one login, one request for the right, one download. A repeated
        // request or one for 2015 would break it.
        QCOMPARE(service.Server.Targets(), (QStringList{QStringLiteral("/login/"), QStringLiteral("/myaccount/dump/"),
                                                        QStringLiteral("/myaccount/dump/2014/")}));
        // The workbook was downloaded during the run, and nothing of it may stay in the temporary
        // folder.
        QCOMPARE(m_run.TempEntries(), QStringList());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("caption");
        // Tells how far a run gets: 0 stops before the login is sent, 1 at the login, 2 at the
        // right to download, 3 after the workbook has arrived.
        QTest::addColumn<int>("requests");
        // The one row where the button's caption changes; in the others it is still "登录" after the
        // failure.
        QTest::newRow("login refused") << "wrongpassword" << QStringLiteral("登录失败，请检查用户与密码是否正确。")
                                       << QStringLiteral("重新登录") << 1;
        QTest::newRow("no right to download") << "noright"
                                              << QStringLiteral("下载数据时发生错误：没能取得下载权限")
                                              << QStringLiteral("登录") << 2;
        QTest::newRow("not a workbook") << "notworkbook" << QStringLiteral("不能打开Excel文件，请重新下载")
                                        << QStringLiteral("登录") << 3;
        QTest::newRow("no address set") << "noaddress" << QStringLiteral("登录时发生错误：未设置网大账本的服务地址")
                                        << QStringLiteral("登录") << 0;
        QTest::newRow("plain http elsewhere")
            << "plainhttp" << QStringLiteral("登录时发生错误：服务地址必须以 https 开头：netbig.example")
            << QStringLiteral("登录") << 0;
    }
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(QString, caption);
        QFETCH(int, requests);
        // A new service for each row, so a page or workbook replaced below doesn't carry over to
        // the next.
        TNetBigService service;
        QString address = service.Server.BaseAddress();
        QString password = service.Password;
        if (kind == QLatin1String("wrongpassword"))
            password = QStringLiteral("wrong");
        // The page still has the sign of a login but no longer lists the years, so the form must
        // tell "logged in" from "may download".
        if (kind == QLatin1String("noright"))
            service.RightPage = QStringLiteral("<html><meta charset=\"utf-8\">流水账目</html>").toUtf8();
        // The download succeeds and brings an HTML table; the failure has to come from opening it,
        // after all three requests.
        if (kind == QLatin1String("notworkbook"))
            service.Workbook = "<html><table><tr><td>2014-01-01</td></tr></table></html>";
        if (kind == QLatin1String("noaddress"))
            address.clear();
        if (kind == QLatin1String("plainhttp"))
            address = QStringLiteral("http://netbig.example");
        VtSetSettingValue(QStringLiteral("Syncora/NetBigServer"), address);
        const TServiceRun run = RunSyncora(QStringLiteral("网大账本"), QStringLiteral("TNetBigForm"), service.User,
                                           password, Day(2014, 1, 1), Day(2014, 12, 31));
        QVERIFY(run.formShown);
        QCOMPARE(run.status, status);
        QCOMPARE(run.loginCaption, caption);
        // A failed run hands back no partial document.
        QCOMPARE(run.xml, QString());
        QCOMPARE(service.Server.RequestCount(), requests);
        QCOMPARE(m_run.TempEntries(), QStringList());
    }

private:
    TPrivateRun m_run;
};

VT_TEST_CLASS(TestNetBigSync)
#include "tst_netbig.moc"
