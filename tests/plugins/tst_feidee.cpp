// 随手记 through the real Syncora library, as the sync centre runs it: the
// form filled and "登录" pressed in the dialog, against a stand-in service.
#include "VtFeideeService.h"
#include "VtServiceRun.h"
#include "VtTest.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace plugintest;

namespace {

// Runs one sync of 随手记 from form to result and compares what comes back: the status line, the
// button caption, the detail XML, the requests made and the files left behind. Each test builds
// its own TFeideeService, stores its address in the settings and calls RunFeidee, which hands the
// form's class name and a fixed November range to RunSyncora. TLogCapture records the log around
// the successful run. TPrivateRun is shared by the whole class, so Redirect must come first and
// Restore last. Settings outlive a single test, so cleanup empties them. This XML is compared
// character by character, blanks and final newline included.
const char *const Golden = R"(<?xml version="1.0" encoding="GB2312"?>
<ROOT>
  <Vendor VendorType="网账">随手记</Vendor>
  <FromDate>2014-11-01 08:30:00</FromDate>
  <EndDate>2014-11-30 20:00:00</EndDate>
  <TranList>
    <Tran>
      <TranType TypeID="1">余额调整</TranType>
      <TranDate>2014-11-01</TranDate>
      <TranTime>08:00:00</TranTime>
      <AcctA>房贷</AcctA>
      <CreditA>200000</CreditA>
      <Institution>本人</Institution>
      <TranTag></TranTag>
      <Comment></Comment>
    </Tran>
    <Tran>
      <TranType TypeID="2">收入</TranType>
      <TranDate>2014-11-01</TranDate>
      <TranTime>10:05:00</TranTime>
      <Category CateType="0">工资</Category>
      <AcctA>工资卡</AcctA>
      <DebitA>8000</DebitA>
      <Institution>本人</Institution>
      <TranTag></TranTag>
      <Comment>11月工资</Comment>
    </Tran>
    <Tran>
      <TranType TypeID="3">支出</TranType>
      <TranDate>2014-11-03</TranDate>
      <TranTime>12:30:00</TranTime>
      <Category SubCategory="午餐" CateType="1">餐饮</Category>
      <AcctA>现金</AcctA>
      <CreditA>35.5</CreditA>
      <Institution>本人</Institution>
      <TranTag>日常</TranTag>
      <Comment>面馆</Comment>
    </Tran>
    <Tran>
      <TranType TypeID="3">其他收入</TranType>
      <TranDate>2014-11-04</TranDate>
      <TranTime>09:00:00</TranTime>
      <Category CateType="1">投资收益</Category>
      <AcctA>工资卡</AcctA>
      <CreditA>12.8</CreditA>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment></Comment>
    </Tran>
    <Tran>
      <TranType TypeID="1">余额调整</TranType>
      <TranDate>2014-11-05</TranDate>
      <TranTime>20:00:00</TranTime>
      <AcctA>支付宝</AcctA>
      <DebitA>100</DebitA>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment>对账</Comment>
    </Tran>
    <Tran>
      <TranDate>2014-11-10</TranDate>
      <TranTime>09:00:00</TranTime>
      <AcctA>借给小王</AcctA>
      <CreditA>500</CreditA>
      <AcctB>工资卡</AcctB>
      <DebitB>500</DebitB>
      <TranType TypeID="45">收债</TranType>
      <Payee>小王</Payee>
      <Institution>本人</Institution>
      <TranTag></TranTag>
      <Comment>还了一半</Comment>
    </Tran>
    <Tran>
      <TranDate>2014-11-11</TranDate>
      <TranTime>09:00:00</TranTime>
      <AcctA>房贷</AcctA>
      <CreditA>1000</CreditA>
      <AcctB>工资卡</AcctB>
      <DebitB>1000</DebitB>
      <TranType TypeID="44">借入</TranType>
      <Payee></Payee>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment></Comment>
    </Tran>
    <Tran>
      <TranDate>2014-11-12</TranDate>
      <TranTime>09:00:00</TranTime>
      <AcctA>房贷</AcctA>
      <DebitA>3000</DebitA>
      <AcctB>工资卡</AcctB>
      <CreditB>3000</CreditB>
      <TranType TypeID="46">还债</TranType>
      <Payee>银行</Payee>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment>月供</Comment>
    </Tran>
    <Tran>
      <TranDate>2014-11-13</TranDate>
      <TranTime>09:00:00</TranTime>
      <AcctA>借给小王</AcctA>
      <DebitA>200</DebitA>
      <AcctB>现金</AcctB>
      <CreditB>200</CreditB>
      <TranType TypeID="43">借出</TranType>
      <Payee>小王</Payee>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment></Comment>
    </Tran>
    <Tran>
      <TranDate>2014-11-14</TranDate>
      <TranTime>09:00:00</TranTime>
      <AcctA>应收公司</AcctA>
      <DebitA>660</DebitA>
      <AcctB>工资卡</AcctB>
      <CreditB>660</CreditB>
      <TranType TypeID="51">垫付</TranType>
      <Payee></Payee>
      <Institution></Institution>
      <TranTag>差旅</TranTag>
      <Comment>代付差旅费</Comment>
    </Tran>
    <Tran>
      <TranDate>2014-11-15</TranDate>
      <TranTime>09:00:00</TranTime>
      <AcctA>工资卡</AcctA>
      <CreditA>1000</CreditA>
      <AcctB>现金</AcctB>
      <DebitB>1000</DebitB>
      <TranType TypeID="5">资金划转</TranType>
      <Payee></Payee>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment>取现</Comment>
    </Tran>
    <Tran>
      <TranDate>2014-11-16</TranDate>
      <TranTime>09:00:00</TranTime>
      <AcctA>借给小王</AcctA>
      <CreditA>100</CreditA>
      <AcctB>房贷</AcctB>
      <DebitB>100</DebitB>
      <TranType TypeID="45">收债</TranType>
      <Payee></Payee>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment></Comment>
    </Tran>
    <Tran>
      <TranDate>2014-11-17</TranDate>
      <TranTime>09:00:00</TranTime>
      <AcctA>小李应收</AcctA>
      <CreditA>50</CreditA>
      <AcctB>现金</AcctB>
      <DebitB>50</DebitB>
      <TranType TypeID="45">收债</TranType>
      <Payee></Payee>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment></Comment>
    </Tran>
    <Tran>
      <TranType TypeID="3">支出</TranType>
      <TranDate>2014-11-18</TranDate>
      <TranTime>19:00:00</TranTime>
      <Category CateType="1">日用</Category>
      <AcctA>招行卡</AcctA>
      <CreditA>99</CreditA>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment></Comment>
    </Tran>
    <Tran>
      <TranType TypeID="3">支出</TranType>
      <TranDate>2014-11-30</TranDate>
      <TranTime>23:59:59</TranTime>
      <Category SubCategory="打车" CateType="1">交通</Category>
      <AcctA>现金</AcctA>
      <CreditA>25</CreditA>
      <Institution></Institution>
      <TranTag></TranTag>
      <Comment></Comment>
    </Tran>
  </TranList>
</ROOT>
)";

// The whole call with the 随手记 form filled and "登录" pressed.
TServiceRun RunFeidee(const QString &user, const QString &password,
                      const std::function<void(QWidget &form)> &before = {})
{
    // These two moments appear as FromDate and EndDate in the expected XML. They limit the records
    // by day and not by hour: the record of 1 November 08:00:00 is expected although the range
    // starts at 08:30, and that of 30 November 23:59:59 although it ends at 20:00.
    return RunSyncora(QStringLiteral("随手记"), QStringLiteral("TFeideeForm"), user, password,
                      TDateTime::Encode(2014, 11, 1, 8, 30), TDateTime::Encode(2014, 11, 30, 20, 0), before);
}

// Every message of the program while it lives.
class TLogCapture
{
public:
    // Only one capture may live at a time, because the lines and the previous handler are static.
    // A second one inside the first would save this same handler as its predecessor, and a warning
    // would then call itself without end.
    TLogCapture()
    {
        // The list is static and still holds what an earlier capture recorded.
        s_lines.clear();
        // Debug output is switched on for every category, so that a secret written only at debug
        // level is found too.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        // Qt takes a plain function pointer here, so the lambda can capture nothing and has to
        // work through the static members.
        s_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            s_lines << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + text;
            // Debug and info lines are only recorded, while warnings and worse also go on to the
            // handler that was there before. The null check covers a message that arrives before
            // s_previous is assigned.
            if (type != QtDebugMsg && type != QtInfoMsg && s_previous)
                s_previous(type, context, text);
        });
    }
    ~TLogCapture()
    {
        // The earlier handler goes back first; the empty rules then drop the one set by the
        // constructor.
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QString All() const { return s_lines.join(QLatin1Char('\n')); }

private:
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class TestFeideeSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A non-empty answer is the reason why the redirection failed. Skipping here skips every
        // test of the class, so none runs without it.
        const QString why = m_run.Redirect();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanupTestCase() { m_run.Restore(); }
    // Runs after each data row. The row "no address set" writes no address itself and relies on
    // the one before having been emptied, and the 2000 byte limit must not reach a later run.
    void cleanup()
    {
        VtSetSettingValue(QStringLiteral("Syncora/FeideeServer"), QString());
        VtSetSettingValue(QStringLiteral("Syncora/MaxReplyBytes"), QString());
    }

    // The records of November from a workbook that holds every kind, with
    // the login, the cookie, the token and the gzip-encoded export as the
    // service has them; nothing of ours stays in the temporary folder and
    // no secret reaches the log.
    void wholeRun()
    {
        TFeideeService service;
        // An empty workbook would make the later comparisons fail for a reason that has nothing to
        // do with the library, so it is ruled out first.
        QVERIFY(!service.Workbook.isEmpty());
        VtSetSettingValue(QStringLiteral("Syncora/FeideeServer"), service.Server.BaseAddress());
        TServiceRun run;
        // The block limits the capture to the run itself; the text is copied out before the
        // handler is restored.
        QString log;
        {
            TLogCapture capture;
            run = RunFeidee(service.User, service.Password);
            log = capture.All();
        }
        QVERIFY(run.formShown);
        // Checked before the XML, because a failed run then shows its own message instead of a
        // long text difference.
        QCOMPARE(run.status, QStringLiteral("已成功解析数据"));
        QCOMPARE(run.vendor, QStringLiteral("随手记"));
        QCOMPARE(run.xml, QString::fromUtf8(Golden));
        QCOMPARE(service.Refused, 0);
        // The order counts as well as the addresses: login, report page, data page, export. The
        // last one ends in the service's token, which the form must have picked up on the way.
        QCOMPARE(service.Server.Targets(),
                 (QStringList{QStringLiteral("/money/user/aj.rmi?callback=jsonp1330849597383"),
                              QStringLiteral("/money/report_index.do"), QStringLiteral("/money/data/index.jsp"),
                              QStringLiteral("/money/data/standard.do?m=exportAll&bids=0&sids=0&pids=0&token=")
                                  + QString::fromLatin1(service.Token)}));
        QCOMPARE(m_run.TempEntries(), QStringList());
        // Of the cookie only the part after the last '=' is searched for, so its name may appear
        // in the log.
        for (const QString &secret : {service.Password, QString::fromLatin1(service.Cookie.split('=').last()),
                                      QString::fromLatin1(service.Token)})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("requests");
        // The only row that expects the caption to change to "重新登录"; the other failures leave "登录"
        // on the button.
        QTest::newRow("login refused") << "refused" << QStringLiteral("登录失败，请检查用户与密码是否正确。")
                                       << QStringLiteral("重新登录") << 1;
        // The status is only the beginning of the message here, since the rest is the text of the
        // network error.
        QTest::newRow("connection refused") << "closed" << QStringLiteral("登录时发生错误：") << QStringLiteral("登录")
                                            << 0;
        // A data page without the export link does not end the run. The export is still requested,
        // with an empty token, and the failure shows when its reply is opened as a workbook.
        QTest::newRow("no token") << "notoken" << QStringLiteral("不能打开Excel文件，请重新下载")
                                  << QStringLiteral("登录") << 4;
        QTest::newRow("stopped during the export") << "stop" << QStringLiteral("不能打开Excel文件，请重新下载")
                                                   << QStringLiteral("登录") << 4;
        // The 2000 in the message is the limit that the test stores for this row.
        QTest::newRow("reply over the limit") << "limit" << QStringLiteral("下载数据时发生错误：数据超过了 2000 字节的上限")
                                              << QStringLiteral("登录") << 4;
        QTest::newRow("no address set") << "noaddress" << QStringLiteral("登录时发生错误：未设置随手记的服务地址")
                                        << QStringLiteral("登录") << 0;
    }
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(QString, caption);
        QFETCH(int, requests);
        TFeideeService service;
        // For "closed" the address points to port 1 of this machine instead of the service, which
        // is why that row counts 0 requests.
        if (kind != QLatin1String("noaddress"))
            VtSetSettingValue(QStringLiteral("Syncora/FeideeServer"),
                              kind == QLatin1String("closed") ? QStringLiteral("http://127.0.0.1:1")
                                                              : service.Server.BaseAddress());
        QString password = service.Password;
        std::function<void(QWidget &)> before;
        if (kind == QLatin1String("refused"))
            password = QStringLiteral("wrong");
        if (kind == QLatin1String("notoken"))
            service.DataPage = "<html>没有导出链接</html>";
        if (kind == QLatin1String("limit"))
            VtSetSettingValue(QStringLiteral("Syncora/MaxReplyBytes"), 2000);
        if (kind == QLatin1String("stop")) {
            VtFakeHttpServer::Reply slow = VtFakeHttpServer::Gzipped(service.Workbook);
            // The reply is held for 20 seconds, longer than the 15 allowed below, so a stop that
            // waited for it would fail the test.
            slow.DelayMs = 20000;
            service.ExportReply = slow;
            // Buttons exist only once the library has made its form, so they are looked up here by
            // object name. The service is captured by reference and outlives the run.
            before = [&service](QWidget &form) {
                auto *stop = form.findChild<QPushButton *>(QStringLiteral("btnstop"));
                auto *login = form.findChild<QPushButton *>(QStringLiteral("btnlogin"));
                service.Server.SetOnRequest([stop, login](const VtFakeHttpServer::Request &r) {
                    // The login and the pages before the export pass untouched; the stop is meant
                    // for the fourth request.
                    if (!r.Target.startsWith("/money/data/standard.do"))
                        return;
                    // The delay lets this handler return before the clicks come from the event
                    // loop. With the button as context, the timer is dropped if the form is
                    // destroyed first.
                    QTimer::singleShot(100, stop, [stop, login] {
                        // A second login is not taken while the request runs.
                        QTest::mouseClick(login, Qt::LeftButton);
                        QTest::mouseClick(stop, Qt::LeftButton);
                    });
                });
            };
        }
        QElapsedTimer clock;
        clock.start();
        const TServiceRun run = RunFeidee(service.User, password, before);
        QVERIFY(run.formShown);
        // The message must go on after the colon, but its wording is left open.
        if (kind == QLatin1String("closed"))
            QVERIFY2(run.status.startsWith(status) && run.status.size() > status.size(), qPrintable(run.status));
        else
            QCOMPARE(run.status, status);
        QCOMPARE(run.loginCaption, caption);
        QCOMPARE(run.xml, QString());
        // For "stop" the count of 4 also proves that the second press of the login button sent
        // nothing.
        QCOMPARE(service.Server.RequestCount(), requests);
        QVERIFY(clock.elapsed() < 15000); // the stop did not wait for the reply
        QCOMPARE(m_run.TempEntries(), QStringList());
        if (kind == QLatin1String("notoken"))
            QCOMPARE(service.Server.Targets().last(),
                     QStringLiteral("/money/data/standard.do?m=exportAll&bids=0&sids=0&pids=0&token="));
    }

private:
    // One object for the whole class, because Restore must undo what Redirect did on the same one.
    TPrivateRun m_run;
};

VT_TEST_CLASS(TestFeideeSync)
#include "tst_feidee.moc"
