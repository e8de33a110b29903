// The plug-ins' browser where the engine cannot start: it says why, shows
// nothing and navigates nowhere, and the forms' file paths go on without it.
#include "VtBrowser.h"
#include "VtTest.h"

class TestBrowserAbsent : public QObject
{
    Q_OBJECT
private slots:
    void noDisplay()
    {
        // The tests run on the offscreen platform: no display to show on.
        QString reason;
        QVERIFY(!TVtBrowser::EngineAvailable(&reason));
        QCOMPARE(reason, QStringLiteral("内置浏览器不能启动：没有可用的图形显示。"));
        TVtBrowser browser;
        QVERIFY(!browser.Available());
        QCOMPARE(browser.UnavailableText(), reason);
        QVERIFY(!browser.Navigate(QUrl(QStringLiteral("https://127.0.0.1/"))));
        QVERIFY(browser.Page() == nullptr);
        // The script helpers never answer without a page.
        bool answered = false;
        browser.ReadBodyText([&](const QString &) { answered = true; });
        QCoreApplication::processEvents();
        QVERIFY(!answered);
    }
};

VT_TEST_CLASS(TestBrowserAbsent)
#include "tst_browserabsent.moc"
