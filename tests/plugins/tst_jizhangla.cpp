// 记账啦's form without a browser (the tests' offscreen platform has none):
// what the login button says in each case, the range kept in the start's
// year by both one-year services, and the run from the welcome page on -
// the two downloads with the login's cookie, the pauses that leave the
// event loop running, the start's year asked for, both tables read into
// one document and handed back, empty tables included.
#include "JizhanglaFrm.h"
#include "NetBigFrm.h"
#include "VtBrowser.h"
#include "VtDateEdit.h"
#include "VtJizhanglaService.h"
#include "VtPlugInTestKit.h"
#include "VtServiceRun.h"
#include "VtSyncHttp.h"
#include "VtTest.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QNetworkCookieJar>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace plugintest;

namespace {

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// The form's range as the user picks it.
void PickRange(syncora::TBaseForm &form, const TDateTime &from, const TDateTime &end)
{
    form.SetFromDate(from);
    form.SetEndDate(end);
    form.dtpdatefrom->SetDate(from);
    form.dtpdateto->SetDate(end);
}

// What the browser's login leaves in the form's jar: the service's cookie.
void GiveLoginCookie(syncora::TJizhanglaForm &form, const TJizhanglaService &service)
{
    QNetworkCookie cookie(service.Cookie.split('=').first(), service.Cookie.split('=').last());
    cookie.setDomain(QStringLiteral("127.0.0.1"));
    cookie.setPath(QStringLiteral("/"));
    form.Http()->CookieJar()->insertCookie(cookie);
}

} // namespace

class TestJizhanglaForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString why = m_run.Redirect();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanupTestCase() { m_run.Restore(); }
    void cleanup() { VtSetSettingValue(syncora::TJizhanglaForm::ServerSettingKey(), QString()); }

    // The login button by keyboard: Enter in the range opens the login page,
    // or says why it cannot; the form never asks a user name or password.
    void loginButton_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("days"); // end minus start
        QTest::addColumn<QString>("status");
        QTest::newRow("no address set") << "" << 30 << QStringLiteral("登录时发生错误：未设置记账啦的服务地址");
        QTest::newRow("plain http elsewhere")
            << "http://jizhangla.example" << 30
            << QStringLiteral("登录时发生错误：服务地址必须以 https 开头：jizhangla.example");
        QTest::newRow("engine cannot start") << "https://jizhangla.example" << 30
                                             << QStringLiteral("内置浏览器不能启动：没有可用的图形显示。");
        QTest::newRow("dates reversed") << "https://jizhangla.example" << -1 << QStringLiteral("请正确选择日期！");
    }
    void loginButton()
    {
        QFETCH(QString, address);
        QFETCH(int, days);
        QFETCH(QString, status);
        VtSetSettingValue(syncora::TJizhanglaForm::ServerSettingKey(), address);
        QDialog dialog;
        auto *form = new syncora::TJizhanglaForm(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(form);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(!form->gbxlogin->isVisible());
        form->dtpdatefrom->SetDate(Day(2014, 3, 10));
        form->dtpdateto->SetDate(Day(2014, 3, 10).AddDays(days));
        form->setFocus();
        QCOMPARE(QApplication::focusWidget(), form->dtpdatefrom);
        QTest::keyClick(form->dtpdatefrom, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->dtpdateto);
        QTest::keyClick(form->dtpdateto, Qt::Key_Return);
        QCOMPARE(form->StatusText(), status);
        // Nothing waits: the range stays shown and the button can be pressed again.
        QVERIFY(dialog.isVisible());
        QVERIFY(form->gbxdate->isVisible());
        QVERIFY(!form->wb->isVisible());
        QVERIFY(form->btnlogin->isEnabled());
        QVERIFY(!form->Running());
    }

    // The real library shows this form for 记账啦; without the engine the
    // dialog says so and nothing comes back.
    void inTheLibrary()
    {
        VtSetSettingValue(syncora::TJizhanglaForm::ServerSettingKey(), QStringLiteral("https://jizhangla.example"));
        const TServiceRun run = RunSyncora(QStringLiteral("记账啦"), QStringLiteral("TJizhanglaForm"), QString(),
                                           QString(), Day(2014, 1, 1), Day(2014, 12, 31));
        QVERIFY(run.formShown);
        QCOMPARE(run.status, QStringLiteral("内置浏览器不能启动：没有可用的图形显示。"));
        QCOMPARE(run.xml, QString());
        QCOMPARE(run.vendor, QStringLiteral("记账啦"));
    }

    // Both one-year services keep the end in the start's year when the form
    // opens and at every later change of the start.
    void endInStartYear_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<TDateTime>("start");
        QTest::addColumn<TDateTime>("end");
        QTest::addColumn<TDateTime>("expected");
        QTest::addColumn<TDateTime>("laterStart");
        QTest::addColumn<TDateTime>("laterExpected");
        for (const QString vendor : {QStringLiteral("记账啦"), QStringLiteral("网大账本")}) {
            QTest::addRow("%s: end in the next year", qPrintable(vendor))
                << vendor << Day(2013, 3, 1) << Day(2014, 2, 1) << Day(2013, 12, 31) << Day(2014, 5, 1)
                << Day(2014, 12, 31);
            QTest::addRow("%s: end in the start's year", qPrintable(vendor))
                << vendor << Day(2013, 3, 1) << Day(2013, 6, 30) << Day(2013, 6, 30) << Day(2013, 1, 1)
                << Day(2013, 6, 30);
            QTest::addRow("%s: start moved past the end's year", qPrintable(vendor))
                << vendor << Day(2014, 1, 1) << Day(2014, 1, 31) << Day(2014, 1, 31) << Day(2015, 1, 10)
                << Day(2015, 12, 31);
        }
    }
    void endInStartYear()
    {
        QFETCH(QString, vendor);
        QFETCH(TDateTime, start);
        QFETCH(TDateTime, end);
        QFETCH(TDateTime, expected);
        QFETCH(TDateTime, laterStart);
        QFETCH(TDateTime, laterExpected);
        std::unique_ptr<syncora::TBaseForm> form;
        if (vendor == QStringLiteral("记账啦"))
            form = std::make_unique<syncora::TJizhanglaForm>();
        else
            form = std::make_unique<syncora::TNetBigForm>();
        form->dtpdateto->SetDate(end);
        form->dtpdatefrom->SetDate(start);
        QCOMPARE(form->dtpdateto->Date(), expected);
        form->dtpdatefrom->SetDate(laterStart);
        QCOMPARE(form->dtpdateto->Date(), laterExpected);
    }

    // The run from the welcome page to the result. The cookie the browser
    // would have copied is put into the form's jar (the browser's own test
    // does the login for real).
    void run_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<TDateTime>("end");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("records");
        QTest::newRow("both tables") << "golden" << Day(2014, 1, 1) << Day(2014, 2, 28)
                                     << QStringLiteral("已成功解析数据") << "2014" << 6;
        QTest::newRow("start's year, whole range") << "" << Day(2013, 12, 1) << Day(2013, 12, 31)
                                                   << QStringLiteral("已成功解析数据") << "2013" << 1;
        QTest::newRow("tables without records") << "short" << Day(2014, 1, 1) << Day(2014, 12, 31)
                                                << QStringLiteral("已成功解析数据") << "2014" << 0;
        QTest::newRow("no login cookie") << "nocookie" << Day(2014, 1, 1) << Day(2014, 12, 31)
                                         << QStringLiteral("下载数据时发生错误：服务器返回了 HTTP 状态 403") << ""
                                         << -1;
        QTest::newRow("loans page without a table")
            << "notable" << Day(2014, 1, 1) << Day(2014, 12, 31)
            << QStringLiteral("解析收支数据时发生错误：页面中没有表格") << "2014" << -1;
    }
    void run()
    {
        QFETCH(QString, kind);
        QFETCH(TDateTime, from);
        QFETCH(TDateTime, end);
        QFETCH(QString, status);
        QFETCH(QString, year);
        QFETCH(int, records);
        TJizhanglaService service;
        if (kind == QLatin1String("short")) {
            service.InExPage = TJizhanglaService::Html(
                QStringLiteral("<table><tr><td>2014年收支明细</td></tr><tr><td>合计</td><td>0</td></tr></table>"));
            service.DebtRightPage = TJizhanglaService::Html(QStringLiteral("<table><tr><td>借贷明细</td></tr></table>"));
        }
        if (kind == QLatin1String("notable"))
            service.DebtRightPage = TJizhanglaService::Html(QStringLiteral("<p>请稍后再试</p>"));
        VtSetSettingValue(syncora::TJizhanglaForm::ServerSettingKey(), service.Server.BaseAddress());
        syncora::TJizhanglaForm form;
        form.show();
        PickRange(form, from, end);
        QVERIFY(form.VerifyInput());
        if (kind != QLatin1String("nocookie"))
            GiveLoginCookie(form, service);
        // A service page whose address names the saved file is not read.
        form.wbDocumentComplete(service.Server.Url(QStringLiteral("/jizhanglaInex.html")));
        QVERIFY(!form.Running());
        QCOMPARE(service.Server.RequestCount(), 0);

        form.wbDocumentComplete(service.Server.Url(QStringLiteral("/welcome.aspx")));
        if (records >= 0 || kind == QLatin1String("notable")) {
            // The first download is in; the second waits without blocking.
            QVERIFY(form.Running());
            QCOMPARE(form.StatusText(), QStringLiteral("正在下载数据"));
            const QString y = year;
            QCOMPARE(service.DownloadTargets(),
                     (QStringList{QStringLiteral("/excel/zhangzhi.aspx"),
                                  QStringLiteral("/excel/zhangzhi.aspx?year1=%1&month1=0").arg(y),
                                  QStringLiteral("/excel/zhangzhi.aspx?action=Down&year1=%1&month1=0").arg(y)}));
            // The welcome page again while the run lasts starts nothing more.
            form.wbDocumentComplete(service.Server.Url(QStringLiteral("/welcome.aspx")));
            QCOMPARE(service.Server.RequestCount(), 3);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 15000);
        QCOMPARE(form.StatusText(), status);
        QCOMPARE(service.YearsAsked, year.isEmpty() ? QStringList() : QStringList{year});
        QCOMPARE(form.GatherResult(), records >= 0);
        if (records >= 0) {
            QCOMPARE(service.DownloadTargets().mid(3), (QStringList{QStringLiteral("/excel/jiedai.aspx"),
                                                                    QStringLiteral("/excel/jiedai.aspx?action=Down")}));
            QCOMPARE(form.DetailXML().count(QStringLiteral("<Tran>")), records);
            if (records == 0)
                QVERIFY(form.DetailXML().contains(QStringLiteral("<TranList/>")));
            if (kind == QLatin1String("golden"))
                QVERIFY(vtplugin::SameAsGolden(form.DetailXML(), QStringLiteral("jizhangla.xml")));
            if (year == QLatin1String("2013"))
                QVERIFY(form.DetailXML().contains(QStringLiteral("<TranDate>2013-12-30</TranDate>")));
        } else {
            QCOMPARE(form.DetailXML(), QString());
        }
        // The saved pages are gone once the run is over.
        QCOMPARE(form.InexExcelFile(), QString());
        QCOMPARE(m_run.TempEntries(), QStringList());
    }

    // "中止" during a download or during the pause ends the run: no later
    // request goes out, nothing is handed back, the saved pages go, and
    // "登录" works again.
    void stop_data()
    {
        QTest::addColumn<bool>("duringDownload");
        QTest::addColumn<int>("requests");
        QTest::newRow("during the pause") << false << 3;
        QTest::newRow("during the first request") << true << 1;
    }
    void stop()
    {
        QFETCH(bool, duringDownload);
        QFETCH(int, requests);
        TJizhanglaService service;
        VtSetSettingValue(syncora::TJizhanglaForm::ServerSettingKey(), service.Server.BaseAddress());
        syncora::TJizhanglaForm form;
        form.show();
        PickRange(form, Day(2014, 1, 1), Day(2014, 12, 31));
        QVERIFY(form.VerifyInput());
        GiveLoginCookie(form, service);
        if (duringDownload) {
            service.VisitDelayMs = 20000;
            service.Server.SetOnRequest([&form](const VtFakeHttpServer::Request &r) {
                if (r.Target == "/excel/zhangzhi.aspx")
                    QTimer::singleShot(100, form.btnstop, [&form] { QTest::mouseClick(form.btnstop, Qt::LeftButton); });
            });
        }
        QElapsedTimer clock;
        clock.start();
        form.wbDocumentComplete(service.Server.Url(QStringLiteral("/welcome.aspx")));
        if (!duringDownload) {
            QVERIFY(form.Running());
            QTest::mouseClick(form.btnstop, Qt::LeftButton);
        }
        QVERIFY(!form.Running());
        QVERIFY(clock.elapsed() < 15000); // the stop did not wait for the reply
        QCOMPARE(form.StatusText(), QStringLiteral("用户已中止了同步"));
        QTest::qWait(syncora::TJizhanglaForm::DownPauseMs + 300);
        QCOMPARE(service.DownloadTargets().size(), requests);
        QCOMPARE(form.StatusText(), QStringLiteral("用户已中止了同步"));
        QCOMPARE(form.DetailXML(), QString());
        QCOMPARE(m_run.TempEntries(), QStringList());
        QVERIFY(form.btnlogin->isEnabled());
    }

private:
    TPrivateRun m_run;
};

VT_TEST_CLASS(TestJizhanglaForm)
#include "tst_jizhangla.moc"
