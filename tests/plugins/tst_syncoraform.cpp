// Syncora's base form and its HTTP component, driven directly: the wire
// form of the requests, stop and time-out, the charset rule of pages, the
// order of the input checks, and the account kinds of 随手记's export.
#include "FeideeFrm.h"
#include "FeideeSheet.h"
#include "VtDateEdit.h"
#include "VtError.h"
#include "VtFeideeService.h"
#include "VtPlugInTestKit.h"
#include "VtSheetFile.h"
#include "VtSyncHttp.h"
#include "VtTest.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

using namespace plugintest;
using Reply = VtFakeHttpServer::Reply;

namespace {

// Drives the Syncora form, its HTTP component and its sheet reader directly, with a fake HTTP
// server standing in for the service and a sample workbook for an export. The HTTP tests set
// replies first, run a request, then compare both ends: what the component returned and what the
// server recorded. The form tests type into the real boxes and read the outcome from the status
// line. The settings home is redirected before the first test, because some tests write settings.
// Gbk gives the page tests Chinese text in bytes that are not UTF-8.
QByteArray Gbk(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

} // namespace

// Qt Test calls the private slots in the order declared, and a slot with a _data twin once per row
// of it.
class TestSyncoraForm : public QObject
{
    Q_OBJECT
private slots:
    // A non-empty text from Redirect is the reason it failed. QSKIP in initTestCase skips all
    // tests of the class, so none of them writes settings outside the private home.
    void initTestCase()
    {
        const QString why = m_home.Redirect();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }

    // Variables go with the next request only, in their order; multipart
    // off without variables is an empty POST; a gzip reply comes inflated;
    // cookies go back to the same server and stay with their component.
    void wireForm()
    {
        VtFakeHttpServer server;
        Reply login;
        login.Body = "ok";
        login.Headers.append({QByteArray("Set-Cookie"), QByteArray("SID=abc; Path=/")});
        server.SetReply(QStringLiteral("/login"), login);
        // Inflated, the body is 70000 + 3 = 70003 bytes. The size and the "end" tail together
        // would show a reply cut short or left compressed.
        server.SetReply(QStringLiteral("/data"), VtFakeHttpServer::Gzipped(QByteArray(70000, 'x') + "end"));
        TSyncHttp http;
        http.AddFormVariable(QStringLiteral("m"), QStringLiteral("l"));
        http.AddFormVariable(QStringLiteral("email"), QStringLiteral("张@example.com"));
        http.AddFormVariable(QStringLiteral("status"), QStringLiteral("0"));
        http.Execute(server.Url(QStringLiteral("/login")));
        QCOMPARE(http.ReplyBytes(), QByteArray("ok"));
        // No variable is added after the login request, so this POST must go out empty. If m,
        // email and status outlived their request, they would turn up in its body.
        http.SetMultipartPost(false);
        http.Execute(server.Url(QStringLiteral("/data")));
        QCOMPARE(http.ReplyBytes().size(), 70003);
        QVERIFY(http.ReplyBytes().endsWith("end"));

        QCOMPARE(server.RequestCount(), 2);
        const auto &first = server.Requests().at(0);
        QCOMPARE(first.Method, QByteArray("POST"));
        // Comparing lists, not maps, also checks the order of the variables, and the address must
        // arrive as UTF-8 bytes.
        QCOMPARE(VtFakeHttpServer::FormVariables(first),
                 (QList<QPair<QByteArray, QByteArray>>{
                     {"m", "l"}, {"email", QStringLiteral("张@example.com").toUtf8()}, {"status", "0"}}));
        const auto &second = server.Requests().at(1);
        QCOMPARE(second.Method, QByteArray("POST"));
        QCOMPARE(second.Body, QByteArray());
        QVERIFY(!second.Header("content-type").startsWith("multipart"));
        QVERIFY(second.Header("cookie").contains("SID=abc"));

        // The cookie was set with Path=/ and this request goes to the same server, so a cookie
        // store shared between components would send SID here.
        TSyncHttp other;
        other.SetMethod(TSyncHttp::hmGet);
        other.Execute(server.Url(QStringLiteral("/login")));
        QVERIFY(!server.Requests().at(2).Header("cookie").contains("SID=abc"));
    }

    // Stop and the time-out end the request with an empty reply and no
    // error; during the wait only the stop control takes input.
    void stopAndTimeout()
    {
        VtFakeHttpServer server;
        server.SetNeverReply(QStringLiteral("/slow"));
        QWidget form;
        auto *stop = new QPushButton(QStringLiteral("中止"), &form);
        auto *other = new QPushButton(QStringLiteral("登录"), &form);
        int otherClicks = 0;
        connect(other, &QPushButton::clicked, [&otherClicks] { ++otherClicks; });
        form.show();
        TSyncHttp http;
        // Naming the stop control only lets its input through during the wait; the connection on
        // the next line is what makes the click call Stop.
        http.SetStopControl(stop);
        connect(stop, &QPushButton::clicked, &http, &TSyncHttp::Stop);
        http.SetMethod(TSyncHttp::hmGet);
        // The timer fires while Execute is still waiting, which works only because that wait
        // processes events. The other button is clicked first: after a click on stop the wait
        // could already be ending, and the click on the other button would prove nothing.
        QTimer::singleShot(200, other, [&] {
            QTest::mouseClick(other, Qt::LeftButton);
            QTest::mouseClick(stop, Qt::LeftButton);
        });
        QElapsedTimer clock;
        clock.start();
        http.Execute(server.Url(QStringLiteral("/slow")));
        QVERIFY(http.Stopped());
        QVERIFY(http.ReplyBytes().isEmpty());
        QCOMPARE(otherClicks, 0);
        QVERIFY(clock.elapsed() < 10000);

        // The same component is used again after a stop, so this also checks that the earlier stop
        // does not end the new request: it has to run into its one-second limit.
        http.SetTimeoutSeconds(1);
        http.Execute(server.Url(QStringLiteral("/slow")));
        QVERIFY(http.TimedOut());
        QVERIFY(http.ReplyBytes().isEmpty());
        // Input goes through again once the wait is over.
        QTest::mouseClick(other, Qt::LeftButton);
        // Exactly 1 shows that the click made during the first wait was dropped. Had it only been
        // held back, the count would now be 2.
        QCOMPARE(otherClicks, 1);
    }

    // The status column has two uses: it is the code the server replies with, and 0 marks the rows
    // whose address must be refused before anything is sent.
    void errors_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("http status") << "/missing" << 404 << QStringLiteral("服务器返回了 HTTP 状态 404");
        QTest::newRow("plain http elsewhere") << "http://example.com/" << 0
                                              << QStringLiteral("服务地址必须以 https 开头：example.com");
        QTest::newRow("no address") << "" << 0 << QStringLiteral("服务地址无效");
    }
    void errors()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        QFETCH(QString, message);
        VtFakeHttpServer server;
        // The reply is set up for every row, but only the first row asks for it. The 404 fallback
        // merely fills the argument for rows with status 0.
        server.SetReply(QStringLiteral("/missing"), "gone", status ? status : 404);
        TSyncHttp http;
        // A leading slash means a path on the fake server. Anything else is taken as a whole
        // address, and the empty text becomes an empty QUrl.
        const QUrl url = address.startsWith(QLatin1Char('/')) ? server.Url(address) : QUrl(address);
        QString raised;
        // Unlike a stop or a time-out, these failures are thrown. If nothing is thrown, raised
        // stays empty and the comparison fails, since every row expects a message.
        try {
            http.Execute(url);
        } catch (const EVtError &e) {
            raised = e.Message();
        }
        QCOMPARE(raised, message);
        QCOMPARE(server.RequestCount(), status ? 1 : 0);
    }

    // Besides the decoding, the expected texts fix the line ends: each line comes back ending in
    // CR LF, the last one too when the body had no line end there.
    void getPage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString chinese = QStringLiteral("你好，账本");
        QTest::newRow("UTF-8 named") << (QByteArray("<meta charset=\"UTF-8\">\n") + chinese.toUtf8()) << 200
                                     << (QStringLiteral("<meta charset=\"UTF-8\">\r\n") + chinese + QStringLiteral("\r\n"))
                                     << QString();
        QTest::newRow("utf-8 in lower case") << (QByteArray("charset=utf-8\r\n") + chinese.toUtf8()) << 200
                                             << (QStringLiteral("charset=utf-8\r\n") + chinese + QStringLiteral("\r\n"))
                                             << QString();
        // LF, a lone CR and CR LF each count as one line end, so the three lines come back with
        // one CR LF each, and the final one is not doubled.
        QTest::newRow("plain ASCII") << QByteArray("a\nb\rc\r\n") << 200 << QStringLiteral("a\r\nb\r\nc\r\n")
                                     << QString();
        // Nothing in this body names UTF-8, so the bytes must be read as Chinese GB text.
        QTest::newRow("GBK bytes") << Gbk(chinese) << 200 << (chinese + QStringLiteral("\r\n")) << QString();
        QTest::newRow("empty") << QByteArray() << 200 << QString() << QString();
        // GetPage does not throw on a failed download: it returns an empty text and leaves the
        // reason, with its own prefix, in ErrorMsg.
        QTest::newRow("failure") << QByteArray("oops") << 500 << QString()
                                 << QStringLiteral("下载页面时发生错误：服务器返回了 HTTP 状态 500");
    }
    void getPage()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, error);
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/page"), body, status);
        syncora::TFeideeForm form;
        QCOMPARE(form.GetPage(server.Url(QStringLiteral("/page"))), text);
        QCOMPARE(form.ErrorMsg(), error);
        // value(0) yields a default request when none arrived, so the comparison fails instead of
        // the index going out of range.
        QCOMPARE(server.Requests().value(0).Method, QByteArray("GET"));
        if (error.isEmpty())
            QCOMPARE(form.GetResultText(), text);
    }

    // The checks in their order, each shown in the status line; the
    // password box never shows what is typed.
    void verifyInput_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("days"); // end minus start
        QTest::addColumn<QString>("status");
        // This row breaks all three rules and must report the user name; the row without a
        // password also has reversed dates and must report the password. Together they pin the
        // order of the checks.
        QTest::newRow("nothing typed") << "" << "" << -1 << QStringLiteral("请输入用户名！");
        QTest::newRow("blank user") << "   " << "pw" << 0 << QStringLiteral("请输入用户名！");
        QTest::newRow("no password") << "me" << "" << -1 << QStringLiteral("请输入密码！");
        QTest::newRow("dates reversed") << "me" << "pw" << -1 << QStringLiteral("请正确选择日期！");
        // Equal dates are a valid range of one day. An empty status stands for accepted input.
        QTest::newRow("one day") << "me" << "pw" << 0 << QString();
    }
    void verifyInput()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, days);
        QFETCH(QString, status);
        syncora::TFeideeForm form;
        form.show();
        QTest::keyClicks(form.edtusername, user);
        QTest::keyClicks(form.edtpassword, password);
        form.dtpdatefrom->SetDate(TDateTime::Encode(2014, 11, 13));
        // With days = -1 the end is 12 November against a start of 13 November, which is the
        // reversed case.
        form.dtpdateto->SetDate(TDateTime::Encode(2014, 11, 13).AddDays(days));
        QCOMPARE(form.VerifyInput(), status.isEmpty());
        QCOMPARE(form.StatusText(), status.isEmpty() ? QStringLiteral("正在等待登录。") : status);
        QCOMPARE(form.edtpassword->echoMode(), QLineEdit::Password);
        // Every string contains the empty string, so without this condition the rows with no
        // password would fail.
        if (!password.isEmpty())
            QVERIFY(!form.edtpassword->displayText().contains(password));
    }

    // Without an address nothing is sent and the status line says so.
    void noAddress()
    {
        // The setting is cleared before the form is built, because the label is checked straight
        // after construction.
        VtSetSettingValue(QStringLiteral("Syncora/FeideeServer"), QString());
        syncora::TFeideeForm form;
        QCOMPARE(form.Label1->text(), QStringLiteral("随手记　（未设置服务地址）"));
        // Both boxes need text, or the input checks would stop the login before it gets to the
        // missing address. The dates stay as the form sets them.
        QTest::keyClicks(form.edtusername, QStringLiteral("me"));
        QTest::keyClicks(form.edtpassword, QStringLiteral("pw"));
        QTest::mouseClick(form.btnlogin, Qt::LeftButton);
        QCOMPARE(form.StatusText(), QStringLiteral("登录时发生错误：未设置随手记的服务地址"));
    }

    // By keyboard alone: Tab walks the boxes, the pickers and the buttons in
    // that order, and Enter in a box logs in.
    void keyboard()
    {
        VtSetSettingValue(QStringLiteral("Syncora/FeideeServer"), QString());
        QDialog dialog;
        auto *form = new syncora::TFeideeForm(&dialog);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(form);
        dialog.show();
        // Key events and focusWidget depend on the window being active, so the test waits for that
        // before it looks at the focus.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Focus given to the form itself must land in the user name box, which is why that box is
        // missing from the order below.
        form->setFocus();
        QCOMPARE(QApplication::focusWidget(), form->edtusername);
        QTest::keyClicks(form->edtusername, QStringLiteral("me"));
        const QList<QWidget *> order{form->edtpassword, form->dtpdatefrom, form->dtpdateto, form->btnlogin,
                                     form->btnstop};
        for (QWidget *next : order) {
            // Each Tab goes to whatever has the focus now, so the walk fails at the first control
            // out of order.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        form->edtpassword->setFocus();
        QTest::keyClicks(form->edtpassword, QStringLiteral("pw"));
        QTest::keyClick(form->edtpassword, Qt::Key_Return);
        QCOMPARE(form->StatusText(), QStringLiteral("登录时发生错误：未设置随手记的服务地址"));
        // Return in a QDialog can also press a default button. The dialog must still be open after
        // the login attempt.
        QVERIFY(dialog.isVisible());
    }

    // The first pass: each account once per kind, sorted, the rows after
    // the first empty type cell unread; a name with two kinds takes the
    // first sorted one.
    void accountKinds()
    {
        TVtSheetFile file;
        QVERIFY2(file.LoadXlsFile(PlugInTestData(QStringLiteral("feidee.xls"))), qPrintable(file.ErrorText()));
        TDetailXmlWriter xml(dskService, QStringLiteral("随手记"), TDateTime::Encode(2014, 11, 1),
                             TDateTime::Encode(2014, 11, 30));
        syncora::TFeideeSheet sheet(xml, TDateTime::Encode(2014, 11, 1), TDateTime::Encode(2014, 11, 30));
        sheet.FirstPass(file);
        QStringList wanted{QStringLiteral("借给小王=43"), QStringLiteral("小李应收=43"), QStringLiteral("小李应收=52"),
                           QStringLiteral("工资卡=11"),   QStringLiteral("应收公司=43"), QStringLiteral("房贷=52"),
                           QStringLiteral("招行卡=11"),   QStringLiteral("招行卡=50"),  QStringLiteral("支付宝=15")};
        // The whole "name=kind" text is sorted, so 招行卡=11 comes before 招行卡=50. That order decides
        // the AcctKind answers below: 11 for 招行卡, and 43 rather than 52 for 小李应收.
        std::sort(wanted.begin(), wanted.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(sheet.AcctList(), wanted);
        QCOMPARE(sheet.AcctKind(QStringLiteral("小李应收")), 43);
        QCOMPARE(sheet.AcctKind(QStringLiteral("招行卡")), 11);
        // 0 is the answer for a name that is not in the list.
        QCOMPARE(sheet.AcctKind(QStringLiteral("后来应付")), 0);
        // This pair is already listed, so the list must stay at nine entries.
        sheet.AddAcct(QStringLiteral("房贷"), 52);
        QCOMPARE(sheet.AcctList().size(), wanted.size());
    }

    // A date that does not read ends the parse with its error.
    void unreadableDate()
    {
        TDetailXmlWriter xml(dskService, QStringLiteral("随手记"), TDateTime::Encode(2014, 11, 1),
                             TDateTime::Encode(2014, 11, 30));
        syncora::TFeideeSheet sheet(xml, TDateTime::Encode(2014, 11, 1), TDateTime::Encode(2014, 11, 30));
        // The row starts with every column empty. It gets a real type, so that the date 昨天 is what
        // fails.
        QStringList row(syncora::TFeideeSheet::Columns);
        row[0] = QStringLiteral("支出");
        row[1] = QStringLiteral("昨天");
        QVERIFY_THROWS_EXCEPTION(EVtError, sheet.WriteXML(row));
        // The failed row must not be counted as a written transaction.
        QCOMPARE(xml.TranCount(), 0);
    }

private:
    TPrivateHome m_home;
};

VT_TEST_CLASS(TestSyncoraForm)
#include "tst_syncoraform.moc"
