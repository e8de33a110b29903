// 记账啦's form on a real browser against the stand-in service: the user
// logs in on the service's page, the login cookie goes on to the
// downloads, and the records of both tables come back as one document. It
// runs under a virtual X server with the browser's own test.
#include "JizhanglaFrm.h"
#include "VtBrowser.h"
#include "VtDateEdit.h"
#include "VtJizhanglaService.h"
#include "VtSettings.h"
#include "VtTest.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QSettings>
#include <QTemporaryDir>

using namespace plugintest;

class TestJizhanglaBrowser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // Opens the login page through the form's button and types the user's
    // name and password into it; the page posts to itself.
    static bool LogIn(syncora::TJizhanglaForm &form, TJizhanglaService &service, const QString &password)
    {
        QSignalSpy done(form.wb, &TVtBrowser::DocumentComplete);
        QTest::mouseClick(form.btnlogin, Qt::LeftButton);
        if (!done.wait(30000) || done.first().at(0).toUrl() != service.Server.Url(QStringLiteral("/login.aspx")))
            return false;
        int filled = 0;
        form.wb->SetElementValue(QStringLiteral("user"), service.User, [&](bool found) { filled += found; });
        form.wb->SetElementValue(QStringLiteral("pwd"), password, [&](bool found) { filled += found; });
        if (!QTest::qWaitFor([&] { return filled == 2; }, 10000))
            return false;
        done.clear();
        form.wb->SubmitForm(QStringLiteral("loginform"), [](bool) {});
        return done.wait(30000);
    }

private slots:
    void initTestCase()
    {
        QString reason;
        QVERIFY2(TVtBrowser::EngineAvailable(&reason), qPrintable(reason));
        // The settings this class writes stay in a home of its own.
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/cfg")).toLocal8Bit());
        qputenv("TMPDIR", m_home.path().toLocal8Bit());
        QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"),
                        QStringLiteral("Vantrel"));
        QVERIFY(probe.fileName().startsWith(m_home.path()));
    }

    // The whole chain: login page, welcome page, both downloads with the
    // cookie, the start's year asked, the range filtering the rows.
    void loginAndRecords()
    {
        TJizhanglaService service;
        VtSetSettingValue(syncora::TJizhanglaForm::ServerSettingKey(), service.Server.BaseAddress());
        syncora::TJizhanglaForm form;
        form.resize(760, 560);
        form.show();
        form.SetFromDate(TDateTime::Encode(2014, 1, 1));
        form.SetEndDate(TDateTime::Encode(2014, 2, 28));
        form.dtpdatefrom->SetDate(TDateTime::Encode(2014, 1, 1));
        form.dtpdateto->SetDate(TDateTime::Encode(2014, 2, 28));
        QVERIFY(LogIn(form, service, service.Password));
        QTRY_VERIFY_WITH_TIMEOUT(!form.DetailXML().isEmpty(), 30000);
        QCOMPARE(form.StatusText(), QStringLiteral("已成功解析数据"));
        QVERIFY(vtplugin::SameAsGolden(form.DetailXML(), QStringLiteral("jizhangla.xml")));
        QCOMPARE(service.Gate.Refused, 0);
        QCOMPARE(service.YearsAsked, QStringList{QStringLiteral("2014")});
        QCOMPARE(service.DownloadTargets().size(), 5);
        // The range and status cover the form again; the pages were never shown.
        QVERIFY(!form.wb->isVisible());
        QCOMPARE(form.wb->Address(), service.Server.Url(QStringLiteral("/welcome.aspx")));
    }

    // A refused login shows the login page again and nothing follows.
    void refusedLogin()
    {
        TJizhanglaService service;
        VtSetSettingValue(syncora::TJizhanglaForm::ServerSettingKey(), service.Server.BaseAddress());
        syncora::TJizhanglaForm form;
        form.show();
        QVERIFY(LogIn(form, service, QStringLiteral("wrong")));
        QCOMPARE(form.wb->Address(), service.Server.Url(QStringLiteral("/login.aspx")));
        QVERIFY(!form.Running());
        QVERIFY(form.wb->isVisible());
        QCOMPARE(service.DownloadTargets(), QStringList());
    }

    // A login page that does not open is said in the status line, under
    // the address it was asked at.
    void loginPageNotOpened()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString site = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        VtSetSettingValue(syncora::TJizhanglaForm::ServerSettingKey(), site);
        syncora::TJizhanglaForm form;
        form.show();
        QSignalSpy failed(form.wb, &TVtBrowser::LoadFailed);
        QTest::mouseClick(form.btnlogin, Qt::LeftButton);
        QVERIFY(failed.wait(30000));
        QCOMPARE(form.StatusText(),
                 QStringLiteral("登录页面打开失败：无法连接网站“127.0.0.1”，请检查网络连接后重试。"));
        QCOMPARE(form.wb->AddressLine()->text(), site + QStringLiteral("/login.aspx"));
        QVERIFY(!form.Running());
    }
};

VT_TEST_CLASS(TestJizhanglaBrowser)
#include "tst_jizhanglabrowser.moc"
