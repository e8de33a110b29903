// The web capture of 中国建设银行 as a state machine, driven by the events a
// browser would give: loads of the main frame and the answers of the scripts.
// A stand-in browser holds the pages and keeps each answer until the test
// lets it arrive, so late answers can be checked.
#include "VtCcbCapture.h"
#include "VtPlugInData.h"
#include "VtTest.h"

namespace {

struct TFakePage
{
    QString Body;
    TVtBrowserPort::TTableRows Table;
    bool HasNext = false;
};

class TFakeBrowser : public TVtBrowserPort
{
public:
    bool Navigate(const QUrl &address) override
    {
        Navigated << address.toString();
        return true;
    }
    void ReadBodyText(std::function<void(const QString &)> done) override
    {
        const QString body = Shown.Body;
        Pending << [done, body] { done(body); };
    }
    void ReadTable(const QString &id, std::function<void(const TTableRows &)> done) override
    {
        const TTableRows rows = id == QLatin1String("t_data") ? Shown.Table : std::nullopt;
        Pending << [done, rows] { done(rows); };
    }
    void SetElementValue(const QString &id, const QString &value, std::function<void(bool)> done) override
    {
        Pending << [this, done, id, value] {
            Values.insert(id, value);
            done(true);
        };
    }
    void SubmitForm(const QString &id, std::function<void(bool)> done) override
    {
        Pending << [this, done, id] {
            Submitted << id;
            done(true);
        };
    }
    void ClickAnchorByTitle(const QString &text, std::function<void(bool)> done) override
    {
        const bool found = text == QStringLiteral("下一页") && Shown.HasNext;
        Pending << [this, done, found] {
            Clicks += found;
            done(found);
        };
    }

    // Lets every answer asked for so far arrive, and those they ask for.
    void Answer()
    {
        while (!Pending.isEmpty())
            Pending.takeFirst()();
    }

    TFakePage Shown;
    QStringList Navigated;
    QList<std::function<void()>> Pending;
    QMap<QString, QString> Values;
    QStringList Submitted;
    int Clicks = 0;
};

const QString Site = QStringLiteral("https://ibank.example");

QUrl At(const QString &target)
{
    return QUrl(Site + target);
}

TFakePage ResultPage(const QList<QStringList> &records, bool hasNext)
{
    QList<QStringList> rows{{"记账日", "交易日期", "摘要", "支出", "存入", "余额", "币种", "备注"}};
    rows << records;
    rows << QStringList{"本页合计"};
    return {QStringLiteral("账户明细\n摘要 ..."), rows, hasNext};
}

} // namespace

class TestCcbCapture : public QObject
{
    Q_OBJECT

    TFakeBrowser browser;
    std::unique_ptr<TCcbCapture> capture;
    QStringList finished;
    QStringList failed;

    void LogIn()
    {
        capture->Start(TDateTime::Encode(2014, 11, 1), TDateTime::Encode(2014, 11, 30, 16, 20));
        capture->DocumentComplete(At("/accounts/login_savings_ope.gsp"));
        capture->DocumentComplete(At("/accounts/main_savings_ope.gsp?sid=1"));
    }
    void Query()
    {
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp?query=false"));
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp?query=false"));
        browser.Answer();
    }
    void ShowResult(const TFakePage &page)
    {
        browser.Shown = page;
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp"));
        browser.Answer();
    }

private slots:
    void init()
    {
        browser = TFakeBrowser();
        finished.clear();
        failed.clear();
        capture = std::make_unique<TCcbCapture>(browser, QUrl(Site));
        capture->OnFinished = [this](const QString &xml) { finished << xml; };
        capture->OnFailed = [this](const QString &status) { failed << status; };
    }

    // Three result pages chained by "下一页": every row in page order in one
    // document, finished after the third page.
    void threePages()
    {
        LogIn();
        QCOMPARE(browser.Navigated, (QStringList{Site + "/accounts/login_savings_ope.gsp",
                                                 Site + "/accounts/list_savings_ope.gsp?query=false"}));
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp?query=false"));
        browser.Answer();
        QCOMPARE(capture->QueryFalse(), 1);
        QVERIFY(browser.Values.isEmpty());
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp?query=false"));
        browser.Answer();
        QCOMPARE(capture->QueryFalse(), 2);
        QCOMPARE(browser.Values.value("q_from_date"), QStringLiteral("2014-11-01"));
        QCOMPARE(browser.Values.value("q_to_date"), QStringLiteral("2014-11-30"));
        QCOMPARE(browser.Submitted, QStringList{"dcclistform"});
        QCOMPARE(capture->Step(), TCcbCapture::csQuerying);

        ShowResult(ResultPage({{"20141101", "20141101", "超市", "35.00", "\\", "965.00", "人民币", "消费"},
                               {"20141102", "20141102", "海淀", "500.00", "\\", "465.00", "人民币", "ATM取款"}},
                              true));
        QCOMPARE(browser.Clicks, 1);
        // The bank's scripts move to an anchor of the same page: not read again.
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp#this"));
        QVERIFY(browser.Pending.isEmpty());
        ShowResult(ResultPage({{"20141103", "20141103", "", "\\", "1.25", "466.25", "人民币", "结息"}}, true));
        QVERIFY(finished.isEmpty());
        ShowResult(ResultPage({{"20141105", "20141105", "网银", "\\", "3000.00", "3466.25", "人民币", "工资"},
                               {"20141201", "20141201", "网银", "1.00", "\\", "3465.25", "人民币", "范围外"}},
                              false));
        QCOMPARE(browser.Clicks, 2);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(capture->Step(), TCcbCapture::csFinished);
        QVERIFY(failed.isEmpty());
        QVERIFY(vtplugin::SameAsGolden(finished.first(), QStringLiteral("ccb-capture.xml")));

        // Nothing after the end counts.
        ShowResult(ResultPage({{"20141106", "20141106", "", "1", "", "", "", ""}}, false));
        QCOMPARE(finished.size(), 1);
    }

    // Pages that are passed over: no "摘要", or a table without records.
    void pagesPassedOver()
    {
        LogIn();
        Query();
        ShowResult({QStringLiteral("系统繁忙"), std::nullopt, true});
        QCOMPARE(browser.Clicks, 0);
        ShowResult(ResultPage({}, true));
        QCOMPARE(browser.Clicks, 0);
        QVERIFY(finished.isEmpty());
        QCOMPARE(capture->Step(), TCcbCapture::csReading);
    }

    // An answer that arrives after the page moved on is dropped.
    void lateAnswers()
    {
        LogIn();
        Query();
        browser.Shown = ResultPage({{"20141101", "20141101", "超市", "35.00", "", "965.00", "人民币", "消费"}}, false);
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp"));
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp?query=false"));
        browser.Answer();
        QVERIFY(finished.isEmpty());
        QCOMPARE(capture->Detail()->TranCount(), 0);

        // The query filled in while the frame loads again is not submitted.
        browser.Submitted.clear();
        LogIn();
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp?query=false"));
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp?query=false"));
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp?query=false"));
        browser.Answer();
        QVERIFY(browser.Submitted.isEmpty());
    }

    // "登录网银" again: a fresh document, the query count from 0.
    void startOver()
    {
        LogIn();
        Query();
        browser.Shown = ResultPage({{"20141101", "20141101", "超市", "35.00", "", "965.00", "人民币", "消费"}}, true);
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp"));
        browser.Answer();
        QCOMPARE(capture->Detail()->TranCount(), 1);

        capture->Start(TDateTime::Encode(2014, 11, 1), TDateTime::Encode(2014, 11, 30));
        QCOMPARE(capture->QueryFalse(), 0);
        QCOMPARE(capture->Detail()->TranCount(), 0);
        QCOMPARE(capture->Step(), TCcbCapture::csLogin);
        QCOMPARE(browser.Navigated.last(), Site + "/accounts/login_savings_ope.gsp");
        capture->DocumentComplete(At("/accounts/main_savings_ope.gsp"));
        Query();
        ShowResult(ResultPage({{"20141102", "20141102", "超市", "5.00", "", "960.00", "人民币", "消费"}}, false));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!finished.first().contains(QStringLiteral("965.00")));
        QVERIFY(finished.first().contains(QStringLiteral("960.00")));
    }

    void badDateStops()
    {
        LogIn();
        Query();
        ShowResult(ResultPage({{"昨天", "昨天", "", "1", "", "", "", ""}}, true));
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.first().startsWith(QStringLiteral("解析数据时发生错误：第2行：日期无效：昨天")), qPrintable(failed.first()));
        QCOMPARE(browser.Clicks, 0);
        QCOMPARE(capture->Step(), TCcbCapture::csIdle);
    }

    // While the capture waits at the login, a "result page" of another host
    // (or the bank's address over http, or another port) is not read: its
    // records are not handed back as the bank's.
    void onlyTheBanksOriginIsRead_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::newRow("another host") << "https://ibank.example.evil.test";
        QTest::newRow("plain http") << "http://ibank.example";
        QTest::newRow("another port") << "https://ibank.example:8443";
        QTest::newRow("a user part naming the bank") << "https://ibank.example@evil.test";
    }
    void onlyTheBanksOriginIsRead()
    {
        QFETCH(QString, origin);
        capture->Start(TDateTime::Encode(2014, 11, 1), TDateTime::Encode(2014, 11, 30));
        capture->DocumentComplete(QUrl(origin + "/accounts/main_savings_ope.gsp?sid=1"));
        browser.Shown = ResultPage({{"20141105", "20141105", "消费", "100.00", "", "900.00", "人民币", ""}}, false);
        capture->DocumentComplete(QUrl(origin + "/accounts/list_savings_ope.gsp"));
        browser.Answer();
        QCOMPARE(capture->Step(), TCcbCapture::csLogin);
        QCOMPARE(browser.Navigated, QStringList{Site + "/accounts/login_savings_ope.gsp"});
        QVERIFY(finished.isEmpty());
        // The bank's own page still leads on.
        capture->DocumentComplete(At("/accounts/main_savings_ope.gsp?sid=1"));
        QCOMPARE(capture->Step(), TCcbCapture::csQueryFrame);
    }

    // Loads before the login button was pressed mean nothing.
    void idleIgnoresLoads()
    {
        capture->DocumentComplete(At("/accounts/main_savings_ope.gsp"));
        capture->DocumentComplete(At("/accounts/list_savings_ope.gsp"));
        QVERIFY(browser.Navigated.isEmpty());
        QVERIFY(browser.Pending.isEmpty());
    }
};

VT_TEST_CLASS(TestCcbCapture)
#include "tst_ccbcapture.moc"
