// 中国建设银行's form on a real browser against a stand-in bank on this
// machine: the user logs in on the bank's page, the capture queries the
// range and reads the result pages, and the dialog gets the document. It
// runs under a virtual X server with the browser's own test (see
// CMakeLists.txt).
#include "CcbFrm.h"
#include "VtBankDialog.h"
#include "VtBrowser.h"
#include "VtCcbCapture.h"
#include "VtFakeHttpServer.h"
#include "VtPlugInData.h"
#include "VtPlugInTestKit.h"
#include "VtSettings.h"
#include "VtTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QWebEnginePage>

using namespace plugintest;

namespace {

VtFakeHttpServer::Reply Page(const QByteArray &body)
{
    VtFakeHttpServer::Reply reply;
    reply.Body = "<html><head><meta charset=\"utf-8\"><title>网上银行</title></head><body>" + body + "</body></html>";
    reply.Headers.append({QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")});
    return reply;
}

// One result page: headings, the page's rows, the page's totals row, and
// the next-page link when there is a next page.
QByteArray ResultPage(const QList<QByteArrayList> &rows, const QByteArray &next)
{
    QByteArray html = "<h3>账户明细查询结果</h3><table id=\"t_data\"><tr><th>记账日</th><th>交易日期</th>"
                      "<th>摘要</th><th>支出</th><th>存入</th><th>余额</th><th>币种</th><th>备注</th></tr>";
    for (const QByteArrayList &row : rows) {
        html += "<tr>";
        for (const QByteArray &cell : row)
            html += "<td>" + cell + "</td>";
        html += "</tr>";
    }
    html += "<tr><td colspan=\"8\">本页合计</td></tr></table>";
    html += "<a href=\"/accounts/help.gsp\" title=\"帮助\">帮助</a>";
    if (!next.isEmpty())
        html += "<a href=\"" + next + "\" title=\"第2页 下一页\">&gt;</a>";
    return html;
}

// The bank's account service as the capture meets it: the login page posts
// to itself and leads on to the page after login; the query frame loads
// itself a second time before it shows the query form; the query's result
// comes in three pages chained by "下一页".
struct TFakeBank
{
    VtFakeHttpServer Server;
    // The first page's link leads to an anchor of the second page.
    bool AnchorLink = false;
    // The first page's first row has a date that is no date.
    bool BadDate = false;
    int QueryFrameLoads = 0;
    QString QueryPost;

    TFakeBank()
    {
        Server.SetHandler(QStringLiteral("/accounts/login_savings_ope.gsp"), [this](const auto &request) {
            if (request.Method == "POST")
                return VtFakeHttpServer::Redirect("/accounts/main_savings_ope.gsp?sid=7");
            QueryFrameLoads = 0;
            return Page("<form id=\"login\" method=\"post\" action=\"/accounts/login_savings_ope.gsp\">"
                        "<input name=\"user\"><input name=\"pwd\" type=\"password\"></form>");
        });
        Server.SetReply(QStringLiteral("/accounts/main_savings_ope.gsp"), Page("<p>欢迎使用个人网上银行</p>"));
        Server.SetHandler(QStringLiteral("/accounts/list_savings_ope.gsp"), [this](const auto &request) {
            const QString query = request.Query();
            if (query == QLatin1String("query=false")) {
                if (++QueryFrameLoads == 1)
                    return Page("<p>正在载入</p><script>window.onload = function () {"
                                " setTimeout(function () { location.reload(); }, 10); };</script>");
                return Page("<form id=\"dcclistform\" method=\"post\" action=\"/accounts/list_savings_ope.gsp\">"
                            "<input id=\"q_from_date\" name=\"from\"><input id=\"q_to_date\" name=\"to\"></form>");
            }
            if (request.Method == "POST") {
                QueryPost = QString::fromUtf8(request.Body);
                return Page(ResultPage({{BadDate ? "昨天" : "20141101", "20141101", "超市", "35.00", "\\", "965.00", "人民币", "消费"},
                                        {"20141102", "20141102", "海淀", "500.00", "\\", "465.00", "人民币", "ATM取款"}},
                                       AnchorLink ? "/accounts/list_savings_ope.gsp?page=2#this"
                                                  : "/accounts/list_savings_ope.gsp?page=2"));
            }
            if (query == QLatin1String("page=2"))
                return Page(ResultPage({{"20141103", "20141103", "\\", "\\", "1.25", "466.25", "人民币", "结息"}},
                                       "/accounts/list_savings_ope.gsp?page=3"));
            if (query == QLatin1String("page=3"))
                return Page(ResultPage({{"20141105", "20141105", "网银", "\\", "3000.00", "3466.25", "人民币", "工资"},
                                        {"20141201", "20141201", "网银", "1.00", "\\", "3465.25", "人民币", "下月"}},
                                       QByteArray()));
            return Page("<p>系统繁忙</p>");
        });
    }

    int Count(const QString &target) const
    {
        int n = 0;
        for (const auto &request : Server.Requests())
            n += QString::fromUtf8(request.Target) == target;
        return n;
    }
};

quilmor::TCcbForm *CcbForm(const TBankDialog &run)
{
    return qobject_cast<quilmor::TCcbForm *>(run.Form);
}

// Waits for the browser's next page whose address holds the text.
bool WaitForPage(TVtBrowser *browser, const QString &part)
{
    QSignalSpy done(browser, &TVtBrowser::DocumentComplete);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        for (const QList<QVariant> &args : std::as_const(done))
            if (args.at(0).toUrl().toString().contains(part))
                return true;
        done.wait(1000);
    }
    return false;
}

// The user logs in on the bank's page.
void LogInOnPage(TVtBrowser *browser)
{
    browser->Page()->runJavaScript(QStringLiteral("document.forms[0].submit()"));
}

} // namespace

class TestCcbBrowser : public QObject
{
    Q_OBJECT

    TPrivateHome m_home;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        const QString why = m_home.Redirect();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QString reason;
        QVERIFY2(TVtBrowser::EngineAvailable(&reason), qPrintable(reason));
    }
    void cleanup() { VtSetSettingValue(quilmor::TCcbForm::ServerSettingKey(), QString()); }

    // A first run whose next-page link leads to an anchor ("#this"): that
    // page is not read and the capture waits. "重新登录" starts over with a
    // fresh document; the second run reads three pages into it and hands it
    // back after the third.
    void captureThreePages()
    {
        TFakeBank bank;
        bank.AnchorLink = true;
        VtSetSettingValue(quilmor::TCcbForm::ServerSettingKey(), bank.Server.BaseAddress());
        TBankDialog run(QStringLiteral("中国建设银行"));
        quilmor::TCcbForm *form = CcbForm(run);
        QVERIFY(form);
        QCOMPARE(run.Status(), QStringLiteral("正在等待登录建行或选择建行明细文件"));
        QVERIFY(form->rbnnet->isChecked());

        QTest::mouseClick(form->btnlogin, Qt::LeftButton);
        QCOMPARE(form->btnlogin->text(), QStringLiteral("重新登录"));
        QVERIFY(WaitForPage(form->WB, QStringLiteral("login_savings_ope.gsp")));
        QCOMPARE(form->Capture().Step(), TCcbCapture::csLogin);
        LogInOnPage(form->WB);
        QVERIFY(WaitForPage(form->WB, QStringLiteral("page=2#this")));
        // The first result page was read before the link was followed; the
        // anchor's page is not.
        QCOMPARE(form->Capture().Detail()->TranCount(), 2);
        QCOMPARE(form->Capture().Step(), TCcbCapture::csReading);
        QCOMPARE(form->queryfalse(), 2);
        QCOMPARE(bank.QueryPost, QStringLiteral("from=2014-11-01&to=2014-11-30"));
        QVERIFY(run.Dialog->DetailXML().isEmpty());

        bank.AnchorLink = false;
        bank.Server.ClearRequests();
        QTest::mouseClick(form->btnlogin, Qt::LeftButton);
        QCOMPARE(form->Capture().Detail()->TranCount(), 0);
        QCOMPARE(form->queryfalse(), 0);
        QVERIFY(WaitForPage(form->WB, QStringLiteral("login_savings_ope.gsp")));
        LogInOnPage(form->WB);
        QTRY_VERIFY_WITH_TIMEOUT(!run.Dialog->isVisible(), 30000);
        QCOMPARE(run.Dialog->result(), int(QDialog::Accepted));
        QCOMPARE(run.Status(), QStringLiteral("状态：已完成明细下载。"));
        QCOMPARE(form->Capture().Step(), TCcbCapture::csFinished);
        // The query frame twice, the query once, each page once.
        QCOMPARE(bank.Count(QStringLiteral("/accounts/list_savings_ope.gsp?query=false")), 2);
        QCOMPARE(bank.Count(QStringLiteral("/accounts/list_savings_ope.gsp")), 1);
        QCOMPARE(bank.Count(QStringLiteral("/accounts/list_savings_ope.gsp?page=2")), 1);
        QCOMPARE(bank.Count(QStringLiteral("/accounts/list_savings_ope.gsp?page=3")), 1);
        QCOMPARE(run.Dialog->Vendor(), QStringLiteral("中国建设银行"));
        QVERIFY(vtplugin::SameAsGolden(run.Dialog->DetailXML(), QStringLiteral("ccb-browser.xml")));
    }

    // The bank's page closes its window: the form closes too.
    void pageClosesWindow()
    {
        TFakeBank bank;
        VtSetSettingValue(quilmor::TCcbForm::ServerSettingKey(), bank.Server.BaseAddress());
        TBankDialog run(QStringLiteral("中国建设银行"));
        quilmor::TCcbForm *form = CcbForm(run);
        QVERIFY(form);
        QTest::mouseClick(form->btnlogin, Qt::LeftButton);
        QVERIFY(WaitForPage(form->WB, QStringLiteral("login_savings_ope.gsp")));
        QVERIFY(form->isVisible());
        form->WB->Page()->runJavaScript(QStringLiteral("window.close()"));
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 10000);
        QVERIFY(run.Dialog->isVisible());
        QVERIFY(run.Dialog->DetailXML().isEmpty());
    }

    // A result row that cannot be read stops the capture with the reason in
    // the status line; nothing is handed back and the login may start over.
    void unreadableRow()
    {
        TFakeBank bank;
        bank.BadDate = true;
        VtSetSettingValue(quilmor::TCcbForm::ServerSettingKey(), bank.Server.BaseAddress());
        TBankDialog run(QStringLiteral("中国建设银行"));
        quilmor::TCcbForm *form = CcbForm(run);
        QVERIFY(form);
        QTest::mouseClick(form->btnlogin, Qt::LeftButton);
        QVERIFY(WaitForPage(form->WB, QStringLiteral("login_savings_ope.gsp")));
        LogInOnPage(form->WB);
        QTRY_VERIFY_WITH_TIMEOUT(run.Status().startsWith(QStringLiteral("解析数据时发生错误：")), 30000);
        QCOMPARE(form->Capture().Step(), TCcbCapture::csIdle);
        QVERIFY(run.Dialog->isVisible());
        QVERIFY(run.Dialog->DetailXML().isEmpty());
        QCOMPARE(bank.Count(QStringLiteral("/accounts/list_savings_ope.gsp?page=2")), 0);
        QVERIFY(form->btnlogin->isEnabled());
    }

    // The site must be set, and the login page, which takes the password,
    // is opened only over https (plain http on this machine only).
    void siteSetting_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("status");
        QTest::newRow("not set") << QString() << QStringLiteral("登录网银时发生错误：未设置建行网银的地址");
        QTest::newRow("plain http elsewhere") << QStringLiteral("http://ibank.example")
                                              << QStringLiteral("登录网银时发生错误：建行网银的地址须以https开头");
        QTest::newRow("not a web address") << QStringLiteral("ftp://ibank.example")
                                           << QStringLiteral("登录网银时发生错误：未设置建行网银的地址");
    }
    void siteSetting()
    {
        QFETCH(QString, site);
        QFETCH(QString, status);
        VtSetSettingValue(quilmor::TCcbForm::ServerSettingKey(), site);
        TBankDialog run(QStringLiteral("中国建设银行"));
        quilmor::TCcbForm *form = CcbForm(run);
        QVERIFY(form);
        QTest::mouseClick(form->btnlogin, Qt::LeftButton);
        QCOMPARE(run.Status(), status);
        QCOMPARE(form->btnlogin->text(), QStringLiteral("登录网银"));
        QVERIFY(form->WB->Address().isEmpty());
    }

    // The bank's page that does not open is said in the status line, and
    // the address line shows where the browser went and that the connection
    // is not secure.
    void loginPageNotOpened()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString site = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        VtSetSettingValue(quilmor::TCcbForm::ServerSettingKey(), site);
        TBankDialog run(QStringLiteral("中国建设银行"));
        quilmor::TCcbForm *form = CcbForm(run);
        QVERIFY(form);
        QSignalSpy failed(form->WB, &TVtBrowser::LoadFailed);
        QTest::mouseClick(form->btnlogin, Qt::LeftButton);
        QVERIFY(failed.wait(30000));
        QCOMPARE(run.Status(),
                 QStringLiteral("网银页面打开失败：无法连接网站“127.0.0.1”，请检查网络连接后重试。"));
        QVERIFY(form->WB->AddressLine()->text().startsWith(site + QLatin1Char('/')));
        QCOMPARE(form->WB->SecurityMark()->text(), QStringLiteral("不安全连接"));
    }

    // With a display but without the browser's helper program: the status
    // line says so, the login does nothing, and the file import works.
    void withoutHelper()
    {
        qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
        TBankDialog run(QStringLiteral("中国建设银行"));
        qunsetenv("QTWEBENGINEPROCESS_PATH");
        quilmor::TCcbForm *form = CcbForm(run);
        QVERIFY(form);
        const QString unavailable = QStringLiteral("内置浏览器不能启动：找不到浏览器的辅助程序。");
        QCOMPARE(run.Status(), unavailable);
        QTest::mouseClick(form->btnlogin, Qt::LeftButton);
        QCOMPARE(run.Status(), unavailable);
        run.Import(vtplugin::DataFile(QStringLiteral("ccb.xls")));
        QCOMPARE(run.Status(), QStringLiteral("已成功解析数据"));
        QVERIFY(vtplugin::SameAsGolden(run.Dialog->DetailXML(), QStringLiteral("ccb-sheet.xml")));
    }
};

VT_TEST_CLASS(TestCcbBrowser)
#include "tst_ccbbrowser.moc"
