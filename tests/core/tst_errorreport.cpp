/*
 * Runs the error report dialog against a real HTTP server on the loopback address, and the idle
 * watcher against a clock that the tests move by hand. ReportServer turns each multipart post into
 * name and value pairs; a test sets its reply first, lets the form send, and waits for the form's
 * finished signal before reading what was recorded. The watcher tests change m_now and let the
 * watcher tick before they read its count. Both classes pin the wall clock before each row and
 * release it afterwards, which fixes the time written in a report and keeps it apart from idle
 * time.
 */
#include "VtTest.h"

#include "CInactivityApp.h"
#include "VtDateValue.h"
#include "DmUnit.h"
#include "ExceptionFrm.h"
#include "VtApplication.h"
#include "VtDialogs.h"
#include "VtTestKit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

// A one-request-at-a-time HTTP server on 127.0.0.1 that records what was
// posted and answers as told.
class ReportServer : public QObject
{
public:
    // Reply answers with status and body, then closes. Drop aborts the connection once the whole
    // request has been read, so the client gets no HTTP answer. Hang records the request but
    // leaves the socket open, which keeps the client's post pending.
    enum Mode { Reply, Drop, Hang };

    ReportServer()
    {
        // One newConnection signal can stand for several waiting connections, hence the loop until
        // none is left. Each socket gets its own readyRead handler, bound to this object as
        // context, so the handler goes away with the server.
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_sockets << socket;
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            }
        });
    }
    // No port is given, so the system picks a free one. Url() therefore gives a usable address
    // only after this has returned true.
    bool Listen() { return m_server.listen(QHostAddress::LocalHost); }
    QUrl Url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/bugreport/").arg(m_server.serverPort()));
    }

    // These three are read when a request is complete, so a test sets them before the form sends.
    // Only Reply uses status and body.
    Mode mode = Reply;
    int status = 200;
    QByteArray body = "SUCCESS";

    // Method, path and fields describe the last complete request and are overwritten by the next
    // one. The fields are a list of pairs, not a map, so a test can also compare their order and
    // would notice a duplicate.
    QByteArray method, path;
    QList<QPair<QString, QString>> fields;
    int requests = 0;

private:
    // Gathers one request over as many calls as it takes, since readyRead may come for any
    // fragment. It returns without recording until the blank line after the headers and then the
    // whole body have arrived. Only then are the fields replaced and the answer chosen by mode.
    void Read(QTcpSocket *socket)
    {
        // Each socket has its own buffer, so fragments of two connections cannot mix.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> headerLines = buffer.left(headerEnd).split('\n');
        // Stays 0 when there is no Content-Length header, and the request then counts as complete
        // right after its headers.
        qsizetype length = 0;
        QByteArray boundary;
        for (const QByteArray &raw : headerLines) {
            const QByteArray line = raw.trimmed();
            // Header names are compared in lower case because HTTP ignores their case, but the
            // values are cut from the original line, since a multipart boundary is case-sensitive.
            // 15 is the length of "content-length:".
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
            if (line.toLower().startsWith("content-type:")) {
                const qsizetype at = line.indexOf("boundary=");
                if (at >= 0) {
                    // 9 is the length of "boundary=". The rest of the line is taken as the
                    // boundary, so it has to be the last parameter. Quotes around it belong to the
                    // header syntax and are not repeated in the body's markers, so they are
                    // stripped.
                    boundary = line.mid(at + 9).trimmed();
                    if (boundary.startsWith('"'))
                        boundary = boundary.mid(1, boundary.size() - 2);
                }
            }
        }
        // 4 is the length of the blank-line separator. With headers ending at 200 and a body of
        // 500 bytes, nothing happens before 704 bytes are there; until then each call parses the
        // headers again.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        // Counted before the mode is looked at, so a request that is dropped or left hanging
        // counts too.
        ++requests;
        // "POST /bugreport/ HTTP/1.1" gives the method "POST" and the path "/bugreport/". value()
        // yields an empty text for a missing element, so a malformed line shows up as a failed
        // comparison.
        const QList<QByteArray> requestLine = headerLines.value(0).trimmed().split(' ');
        method = requestLine.value(0);
        path = requestLine.value(1);
        fields.clear();
        const QByteArray payload = buffer.mid(headerEnd + 4, length);
        const QList<QByteArray> parts = SplitParts(payload, boundary);
        for (const QByteArray &part : parts) {
            const qsizetype split = part.indexOf("\r\n\r\n");
            const QByteArray headers = part.left(split);
            const qsizetype nameAt = headers.indexOf("name=\"");
            // 6 is the length of name=" including the quote. With name="appver" found at 40, the
            // name starts at 46, the closing quote is at 52, and 52 - 40 - 6 gives its 6
            // characters.
            const QByteArray name = headers.mid(nameAt + 6, headers.indexOf('"', nameAt + 6) - nameAt - 6);
            fields << qMakePair(QString::fromUtf8(name), QString::fromUtf8(part.mid(split + 4)));
        }
        // Emptied so that a further request on the same socket would start afresh.
        buffer.clear();
        if (mode == Drop) {
            socket->abort();
        } else if (mode == Reply) {
            // The length and "Connection: close" tell the client where the reply ends, also for an
            // empty body, where the length is 0.
            socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            // Unlike abort(), this lets the bytes just written go out before the socket closes.
            socket->disconnectFromHost();
        }
    }

    // Cuts the body at its boundary markers. With the boundary B, "--B", P1, "--B", P2, "--B--"
    // gives P1 and P2, each still holding its own headers. The closing marker ends the search, and
    // a last piece with no marker after it is left out.
    static QList<QByteArray> SplitParts(const QByteArray &payload, const QByteArray &boundary)
    {
        QList<QByteArray> parts;
        const QByteArray marker = "--" + boundary;
        qsizetype at = payload.indexOf(marker);
        while (at >= 0) {
            const qsizetype start = at + marker.size();
            if (payload.mid(start, 2) == "--")
                break;
            const qsizetype next = payload.indexOf(marker, start);
            if (next < 0)
                break;
            // Between "\r\n" after the marker and "\r\n" before the next.
            parts << payload.mid(start + 2, next - start - 4);
            at = next;
        }
        return parts;
    }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// Null when no descendant has both this type and this object name. The callers use the result
// directly, so the names in these tests have to match those the form gives its widgets.
template <class T>
T *Child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT
    std::unique_ptr<vttest::THomeRedirect> m_home;

private slots:
    // Runs before each data row, so each one has its own home redirect. The pinned moment is the
    // one reply() expects as bugtime.
    void init()
    {
        m_home = std::make_unique<vttest::THomeRedirect>();
        m_home->Point();
        TDateTime::PinNow(TDateTime::Encode(2024, 5, 6, 7, 8, 9));
    }
    // Runs after a failed row as well, so neither the pinned time nor a connection probe set by
    // one row reaches the next.
    void cleanup()
    {
        TDateTime::PinNow(std::nullopt);
        SetVtNetConnectedProbe(nullptr);
        m_home.reset();
    }

    // Success is expected only for status 200 with SUCCESS in capitals somewhere in the body. A
    // 500 that says SUCCESS is still a failure, and so is a 200 that says "success". The status of
    // the dropped row is never sent.
    void reply_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::newRow("SUCCESS") << int(ReportServer::Reply) << 200 << QByteArray("SUCCESS") << true;
        QTest::newRow("SUCCESS inside the text") << int(ReportServer::Reply) << 200 << QByteArray("ok: SUCCESS\n") << true;
        QTest::newRow("another text") << int(ReportServer::Reply) << 200 << QByteArray("FAILED") << false;
        QTest::newRow("lower case") << int(ReportServer::Reply) << 200 << QByteArray("success") << false;
        QTest::newRow("empty reply") << int(ReportServer::Reply) << 200 << QByteArray() << false;
        QTest::newRow("server error saying SUCCESS") << int(ReportServer::Reply) << 500 << QByteArray("SUCCESS") << false;
        QTest::newRow("not found") << int(ReportServer::Reply) << 404 << QByteArray("no") << false;
        QTest::newRow("connection dropped") << int(ReportServer::Drop) << 0 << QByteArray() << false;
    }
    // Follows one report through the form: the state while it is being posted, the fields the
    // server received, and what the user is left with after success or failure.
    void reply()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        ReportServer server;
        QVERIFY(server.Listen());
        server.mode = ReportServer::Mode(mode);
        server.status = status;
        server.body = body;

        TExceptionForm form;
        form.SetReportUrl(server.Url());
        form.SetMessageText(QStringLiteral("访问违例"));
        form.SetUserName(QStringLiteral("张三"));
        QSignalSpy finished(&form, &TExceptionForm::SendErrorFinished);
        form.SendError(QString(), QString());
        // Checked before wait() runs the event loop, so the post is expected to be still under
        // way.
        QVERIFY(form.Sending());
        // isHidden() asks about the widget itself. isVisible() also needs shown parents and would
        // be false for each child here, as the test never shows the form.
        QVERIFY(Child<QPlainTextEdit>(&form, "memMessage")->isHidden());
        QVERIFY(!Child<QWidget>(&form, "pnlProgress")->isHidden());
        form.SendError(QString(), QString()); // ignored while the first one runs
        QVERIFY(finished.wait(20000));
        // A count of 1 shows that the second SendError() call did not end in a signal of its own.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), success);
        QVERIFY(!form.Sending());

        // The lower bound lets the check pass if the network layer repeats a request whose
        // connection was dropped. The values below are then those of the last request.
        QVERIFY(server.requests >= 1);
        QCOMPARE(server.method, QByteArray("POST"));
        QCOMPARE(server.path, QByteArray("/bugreport/"));
        // The order counts as well as the values. The computer name is expected to be sent empty,
        // and the Chinese texts have to arrive as UTF-8, because the server decodes them that way.
        const QList<QPair<QString, QString>> expected = {
            {"bugsource", "PC"},
            {"bugtime", "2024-05-06 07:08:09"},
            {"appver", GetAppVersionText()},
            {"bugdetail", "访问违例"},
            {"computername", ""},
            {"username", "张三"},
            {"userplatform", GetWindowsVersionName()},
        };
        QCOMPARE(server.fields, expected);

        // Expected to be full after a failure too: it marks the end of the attempt, not its
        // result.
        QCOMPARE(Child<QProgressBar>(&form, "pbProgress")->value(), 100);
        QLabel *label = Child<QLabel>(&form, "lblProgress");
        // After success the send button is disabled, so the same report cannot be sent again with
        // it. After a failure it stays enabled for another try, and the quit button held back
        // until then appears.
        if (success) {
            QCOMPARE(label->text(), QStringLiteral("错误报告已提交！感谢您的反馈，我们会积极改进软件！"));
            QVERIFY(!Child<QPushButton>(&form, "btnSend")->isEnabled());
            QVERIFY(Child<QPushButton>(&form, "btnQuitAfterFail")->isHidden());
        } else {
            QCOMPARE(label->text(), QStringLiteral("无法连接服务器，请稍候再试或直接到我们的网站")
                                        + TExceptionForm::MakerWebAddress() + QStringLiteral("报告错误！"));
            QVERIFY(!Child<QPushButton>(&form, "btnQuitAfterFail")->isHidden());
            QVERIFY(Child<QPushButton>(&form, "btnSend")->isEnabled());
        }
    }

    // The detail is the message, then the description and the contact, each under its own heading
    // line. An empty part is left out together with its heading, as the row with a contact alone
    // shows.
    void detailText_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("detail");
        QTest::newRow("the message") << QByteArray() << "" << "" << "访问违例";
        // The log holds statement texts of the book: it never leaves the machine.
        QTest::newRow("the error log is not sent") << QByteArray("2024-05-06 07:08:09访问违例 SELECT secret#0 main\n")
                                                   << "" << "" << "访问违例";
        QTest::newRow("description and contact") << QByteArray() << "qq 12345" << "保存交易时出错"
                                                 << "访问违例\n补充说明\n保存交易时出错\n联系方式\nqq 12345";
        QTest::newRow("contact alone") << QByteArray("log") << "a@b.example" << ""
                                       << "访问违例\n联系方式\na@b.example";
    }
    void detailText()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, contact);
        QFETCH(QString, description);
        QFETCH(QString, detail);
        // The log is written and its file closed at the end of this block, before the form exists.
        // The form could therefore find it, and the expected detail shows that none of it is
        // posted.
        if (!log.isEmpty()) {
            QFile f(VtErrorLogPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(log);
        }
        ReportServer server;
        QVERIFY(server.Listen());
        TExceptionForm form;
        form.SetReportUrl(server.Url());
        form.SetMessageText(QStringLiteral("访问违例"));
        QSignalSpy finished(&form, &TExceptionForm::SendErrorFinished);
        // The detail page: "发送" posts what was typed there.
        Child<QPushButton>(&form, "btnDetail")->click();
        Child<QLineEdit>(&form, "edtContact")->setText(contact);
        Child<QPlainTextEdit>(&form, "memDetail")->setPlainText(description);
        Child<QPushButton>(&form, "btnSend")->click();
        QVERIFY(finished.wait(20000));
        // The detail is the fourth field, as in reply(). value() gives an empty pair if fewer
        // fields arrived, so the comparison fails cleanly.
        QCOMPARE(server.fields.value(3).first, QStringLiteral("bugdetail"));
        QCOMPARE(server.fields.value(3).second, detail);
    }

    void directPostClosesOnSuccessOnly_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("closed");
        QTest::newRow("success") << QByteArray("SUCCESS") << true;
        QTest::newRow("failure") << QByteArray("ERROR") << false;
    }
    // The direct button posts without opening the detail page. Two signals are watched: the end of
    // the post, which comes in both rows, and the closing of the dialog, which may come only after
    // success.
    void directPostClosesOnSuccessOnly()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, closed);
        ReportServer server;
        QVERIFY(server.Listen());
        server.body = body;
        TExceptionForm form;
        form.SetReportUrl(server.Url());
        QSignalSpy posted(&form, &TExceptionForm::SendErrorFinished);
        QSignalSpy done(&form, &QDialog::finished);
        Child<QPushButton>(&form, "btnSendDirect")->click();
        QVERIFY(posted.wait(20000));
        // There is no second wait, so the dialog has to be closed by the time the first one
        // returns. After a failure it stays open with the button enabled for another try.
        QCOMPARE(done.count(), closed ? 1 : 0);
        if (closed)
            QCOMPARE(form.result(), int(mrOk));
        else
            QVERIFY(Child<QPushButton>(&form, "btnSendDirect")->isEnabled());
    }

    void buttonsFollowTheConnection_data()
    {
        QTest::addColumn<int>("probe"); // -1 none registered
        QTest::addColumn<bool>("direct");
        QTest::newRow("connected") << 1 << true;
        QTest::newRow("offline") << 0 << false;
        QTest::newRow("nobody asked") << -1 << true;
    }
    // Offline, the direct send button gives way to the quit button; exactly one of the two is
    // offered. With no probe registered the form behaves as if connected.
    void buttonsFollowTheConnection()
    {
        QFETCH(int, probe);
        QFETCH(bool, direct);
        // Registered before the form is built, because the buttons are checked straight after
        // construction, with no event loop run in between.
        if (probe >= 0)
            SetVtNetConnectedProbe([probe] { return probe == 1; });
        TExceptionForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("错误报告"));
        QCOMPARE(Child<QPushButton>(&form, "btnSendDirect")->isHidden(), !direct);
        QCOMPARE(Child<QPushButton>(&form, "btnQuit")->isHidden(), direct);
        QVERIFY(Child<QPushButton>(&form, "btnQuitAfterFail")->isHidden());
        QCOMPARE(Child<QPushButton>(&form, "btnQuit")->text(), QStringLiteral("终止程序"));
        QSignalSpy done(&form, &QDialog::finished);
        // Quitting from here ends the dialog with mrOk in all three rows, whatever the probe says.
        Child<QPushButton>(&form, "btnDetailQuit")->click();
        QCOMPARE(done.count(), 1);
        QCOMPARE(form.result(), int(mrOk));
    }

    // Destroys the form while its post is still unanswered. Nothing is compared after that: the
    // test passes if the event loop then runs without a crash.
    void closingWhilePostingIsSafe()
    {
        ReportServer server;
        QVERIFY(server.Listen());
        server.mode = ReportServer::Hang;
        auto form = std::make_unique<TExceptionForm>();
        form->SetReportUrl(server.Url());
        form->SendError(QString(), QString());
        // Waits until the server holds the complete request, so the form is destroyed while
        // waiting for the answer and not while still connecting.
        QTRY_COMPARE(server.requests, 1);
        QVERIFY(form->Sending());
        form.reset();
        // Whatever the network still reports must find nothing to call.
        QTest::qWait(50);
    }

    // Only the scheme and the path are fixed here, so the host can change without touching this
    // test. A new form has to start with the default address.
    void defaultEndpoint()
    {
        const QUrl url = TExceptionForm::DefaultReportUrl();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.path(), QStringLiteral("/bugreport/"));
        TExceptionForm form;
        QCOMPARE(form.ReportUrl(), url);
    }

    // A longer host name is expected to be cut, so one of 20 characters gives its first 15. The
    // system name depends on the machine that runs the test, so it is only required not to be
    // empty.
    void computerAndSystemNames()
    {
        QCOMPARE(GetComputerNameText(), QSysInfo::machineHostName().left(15));
        QVERIFY(GetComputerNameText().size() <= 15);
        QVERIFY(!GetWindowsVersionName().isEmpty());
    }
};

// Watchers with an interval of 1 tick almost at once while m_now alone decides how much idle time
// has passed. Those with 1000000 keep the timer out of the way for as long as a test runs.
class TestInactivity : public QObject
{
    Q_OBJECT
    TDateTime m_start = TDateTime::Encode(2024, 1, 31, 23, 59, 30);
    // The watcher's clock in these tests; the wall clock is pinned apart.
    qint64 m_now = 0;

    // Sets the clock and does not add to it: Advance(8000) followed by Advance(9000) leaves it at
    // 9000, one second further on.
    void Advance(int64_t ms) { m_now = ms; }
    // Called before SetActive(), so the count starts from m_now. The clock refers to this test
    // object, which outlives the watchers because they are locals of its methods.
    void Use(TInactivityApp &watcher)
    {
        watcher.SetClock([this] { return m_now; });
    }

    // sendEvent() delivers before it returns, so a test can check the watcher's reaction in the
    // next line without running the event loop.
    static void SendMouse(QObject *target, QEvent::Type type, Qt::MouseButton button)
    {
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), button, button == Qt::NoButton ? Qt::NoButton : button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

private slots:
    void init()
    {
        m_now = 0;
        TDateTime::PinNow(m_start);
    }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    void defaults()
    {
        TInactivityApp watcher;
        Use(watcher);
        QCOMPARE(watcher.InactivityIntervalCheck(), 1000u);
        QCOMPARE(watcher.InactivityMin(), 0);
        QCOMPARE(watcher.InactivitySec(), 0);
        QCOMPARE(watcher.Active(), false);
    }

    // Each limit is held to 0 to 59, so 90 becomes 59 and -1 becomes 0. The longest wait that can
    // be set is thus 59 * 60 + 59 = 3599 seconds.
    void limitsAreClamped_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("90") << 90 << 59;
        QTest::newRow("60") << 60 << 59;
        QTest::newRow("59") << 59 << 59;
        QTest::newRow("30") << 30 << 30;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("-1") << -1 << 0;
    }
    void limitsAreClamped()
    {
        QFETCH(int, value);
        QFETCH(int, expected);
        TInactivityApp watcher;
        Use(watcher);
        watcher.SetInactivityMin(value);
        watcher.SetInactivitySec(value);
        QCOMPARE(watcher.InactivityMin(), expected);
        QCOMPARE(watcher.InactivitySec(), expected);
    }

    // A restart is announced by OnResetTimer. It is expected on activation and when a limit really
    // changes while active, where the value after clamping is what counts.
    void aChangedLimitRestartsTheCount()
    {
        TInactivityApp watcher(nullptr, 1000000);
        Use(watcher);
        QSignalSpy reset(&watcher, &TInactivityApp::OnResetTimer);
        watcher.SetInactivityMin(5); // inactive: no count to restart
        QCOMPARE(reset.count(), 0);
        watcher.SetActive(true);
        QCOMPARE(reset.count(), 1);
        watcher.SetActive(true); // no change
        QCOMPARE(reset.count(), 1);
        watcher.SetInactivityMin(5);
        QCOMPARE(reset.count(), 1);
        // Stored as 59, which differs from 5, hence one restart.
        watcher.SetInactivityMin(90);
        QCOMPARE(reset.count(), 2);
        watcher.SetInactivityMin(70); // clamped to the same 59
        QCOMPARE(reset.count(), 2);
        watcher.SetInactivitySec(-5); // clamped to the same 0
        QCOMPARE(reset.count(), 2);
        watcher.SetInactivitySec(10);
        QCOMPARE(reset.count(), 3);
    }

    // Both limits are 0 by default, so no elapsed time at all already reaches them. Firing sets
    // Hooked() and stops the ticks. Input clears it and starts a new count, which completes again
    // at once because the limit is still 0.
    void zeroLimitFiresAtTheFirstTick()
    {
        TInactivityApp watcher(nullptr, 1);
        Use(watcher);
        // This spy is also the connected handler. Without a connection to this signal the watcher
        // does not fire, as withoutAHandlerNothingFires() shows.
        QSignalSpy complete(&watcher, &TInactivityApp::OnInactivityComplete);
        QSignalSpy step(&watcher, &TInactivityApp::OnInactivityStep);
        watcher.SetActive(true);
        QTRY_COMPARE(complete.count(), 1);
        QCOMPARE(step.count(), 1);
        QVERIFY(watcher.Hooked());
        // Fired once: no more steps or completions until re-armed.
        QTest::qWait(30);
        // 30 ms leave time for many ticks at this interval, so unchanged counts mean that the
        // ticking has stopped.
        QCOMPARE(complete.count(), 1);
        QCOMPARE(step.count(), 1);
        QWidget widget;
        SendMouse(&widget, QEvent::MouseMove, Qt::NoButton);
        // Checked before the event loop runs again, since the next tick would fire and set it once
        // more.
        QVERIFY(!watcher.Hooked());
        QTRY_COMPARE(complete.count(), 2);
    }

    // Elapsed time is cut to whole seconds, never rounded: 4999 ms count as 4 and 7300 as 7.
    // Minutes and seconds add up, so 1 and 30 fire at 90 s. The rows with 90 and 90 are clamped to
    // 59:59, so 3598 s do not fire and 3599 s do.
    void countsWholeSeconds_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("counted");
        QTest::addColumn<bool>("fired");
        QTest::newRow("just short of 5 s") << 0 << 5 << qint64(4999) << 4 << false;
        QTest::newRow("5 s") << 0 << 5 << qint64(5000) << 5 << true;
        QTest::newRow("past 5 s") << 0 << 5 << qint64(7300) << 7 << true;
        QTest::newRow("just short of a minute") << 1 << 0 << qint64(59999) << 59 << false;
        QTest::newRow("a minute and a half") << 1 << 30 << qint64(90000) << 90 << true;
        QTest::newRow("59:59") << 90 << 90 << qint64(3598000) << 3598 << false;
        QTest::newRow("59:59 reached") << 90 << 90 << qint64(3599000) << 3599 << true;
    }
    void countsWholeSeconds()
    {
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(qint64, elapsed);
        QFETCH(int, counted);
        QFETCH(bool, fired);
        TInactivityApp watcher(nullptr, 1);
        Use(watcher);
        watcher.SetInactivityMin(minutes);
        watcher.SetInactivitySec(seconds);
        QSignalSpy complete(&watcher, &TInactivityApp::OnInactivityComplete);
        QSignalSpy step(&watcher, &TInactivityApp::OnInactivityStep);
        watcher.SetActive(true);
        // Lets the watcher tick at time 0 first, so the count is known to have started there
        // before the clock jumps.
        QTRY_VERIFY(step.count() >= 2);
        QCOMPARE(watcher.DiffSec(), 0u);
        QCOMPARE(complete.count(), 0);
        Advance(elapsed);
        if (fired) {
            QTRY_COMPARE(complete.count(), 1);
            QCOMPARE(watcher.DiffSec(), quint32(counted));
        } else {
            // The number of ticks so far depends on timing, so the wait is for two more than now.
            // They come after the jump and read the new time.
            const int before = step.count();
            QTRY_VERIFY(step.count() >= before + 2);
            QCOMPARE(watcher.DiffSec(), quint32(counted));
            QCOMPARE(complete.count(), 0);
        }
    }

    void activityRestartsTheCount_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("mouse move") << "move" << true;
        QTest::newRow("key press") << "key" << true;
        QTest::newRow("click without moving") << "click" << false;
        QTest::newRow("double click") << "double" << false;
        QTest::newRow("key release alone") << "release" << false;
    }
    // Input arrives at 8 s and the count is read at 9 s. A restart leaves 1 s, and ignored input
    // leaves 9 s. Both stay below the limit of 10 s, so the watcher never reaches its end here.
    void activityRestartsTheCount()
    {
        QFETCH(QString, input);
        QFETCH(bool, restarts);
        TInactivityApp watcher(nullptr, 1);
        Use(watcher);
        watcher.SetInactivitySec(10);
        QSignalSpy reset(&watcher, &TInactivityApp::OnResetTimer);
        QSignalSpy step(&watcher, &TInactivityApp::OnInactivityStep);
        watcher.SetActive(true);
        QCOMPARE(reset.count(), 1);
        Advance(8000);
        int before = step.count();
        QTRY_VERIFY(step.count() >= before + 2);
        QCOMPARE(watcher.DiffSec(), 8u);

        QWidget widget;
        if (input == QLatin1String("move")) {
            SendMouse(&widget, QEvent::MouseMove, Qt::NoButton);
        } else if (input == QLatin1String("click")) {
            SendMouse(&widget, QEvent::MouseButtonPress, Qt::LeftButton);
            SendMouse(&widget, QEvent::MouseButtonRelease, Qt::LeftButton);
        } else if (input == QLatin1String("double")) {
            SendMouse(&widget, QEvent::MouseButtonDblClick, Qt::LeftButton);
        } else if (input == QLatin1String("key")) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(&widget, &key);
        } else {
            QKeyEvent key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(&widget, &key);
        }
        // One reset comes from activation. The second has to come while the event is being
        // delivered, not at a later tick.
        QCOMPARE(reset.count(), restarts ? 2 : 1);
        Advance(9000);
        before = step.count();
        QTRY_VERIFY(step.count() >= before + 2);
        QCOMPARE(watcher.DiffSec(), restarts ? 1u : 9u);
    }

    // The wall clock moving (daylight saving, a corrected system time) does
    // not move the idle count: an hour back does not delay, an hour ahead
    // does not fire at once.
    void wallClockChangesDoNotCount_data()
    {
        QTest::addColumn<qint64>("jump");
        QTest::newRow("an hour back") << qint64(-3600000);
        QTest::newRow("an hour ahead") << qint64(3600000);
    }
    // Use() is left out on purpose of the check: the watcher runs on its own clock, and only the
    // pinned wall clock jumps. If that leaked in, an hour ahead would count as 3600 s against a
    // limit of 60.
    void wallClockChangesDoNotCount()
    {
        QFETCH(qint64, jump);
        TInactivityApp watcher(nullptr, 1000000); // ticks only when asked
        watcher.SetInactivityMin(1);
        QSignalSpy complete(&watcher, &TInactivityApp::OnInactivityComplete);
        watcher.SetActive(true);
        TDateTime::PinNow(m_start.AddMSecs(jump));
        watcher.CheckNow();
        QCOMPARE(complete.count(), 0);
        // Below 60 and not exactly 0, because the watcher's own clock really runs during the test.
        QVERIFY(watcher.DiffSec() < 60);
    }

    // No spy listens to OnInactivityComplete here. The limit of 0 is reached, yet the watcher
    // neither fires nor stops, and its steps and count go on.
    void withoutAHandlerNothingFires()
    {
        TInactivityApp watcher(nullptr, 1);
        Use(watcher);
        QSignalSpy step(&watcher, &TInactivityApp::OnInactivityStep);
        watcher.SetActive(true);
        Advance(5000);
        QTRY_VERIFY(step.count() >= 3);
        QVERIFY(!watcher.Hooked());
        QCOMPARE(watcher.DiffSec(), 5u);
    }

    // Before activation neither input nor time has any effect, and after deactivation the steps
    // stop. The last count is compared with itself, as the number of steps made in between depends
    // on timing.
    void inactiveWatcherDoesNotTick()
    {
        TInactivityApp watcher(nullptr, 1);
        Use(watcher);
        QSignalSpy step(&watcher, &TInactivityApp::OnInactivityStep);
        QSignalSpy reset(&watcher, &TInactivityApp::OnResetTimer);
        QWidget widget;
        SendMouse(&widget, QEvent::MouseMove, Qt::NoButton);
        QTest::qWait(20);
        QCOMPARE(step.count(), 0);
        QCOMPARE(reset.count(), 0);
        watcher.SetActive(true);
        QTRY_VERIFY(step.count() >= 1);
        watcher.SetActive(false);
        const int stopped = step.count();
        QTest::qWait(20);
        QCOMPARE(step.count(), stopped);
    }
};

// The .moc include has to follow the classes, because they use Q_OBJECT inside a source file and
// their generated code needs the full definitions.
VT_TEST_CLASS(TestErrorReport)
VT_TEST_CLASS(TestInactivity)
#include "tst_errorreport.moc"
