/*
 * Makes an asynchronous HTTP client usable as a plain call. Execute takes over the collected form
 * variables, starts the client and runs a local event loop until it reports Finished, with an
 * input filter in place for that time. It then sorts the outcome into stopped, timed out, failed
 * or complete; only a complete one fills FReply, which ReplyLines decodes through VtDecodePage.
 * Method, variables, limits and stop control have to be set before Execute.
 */
#include "VtSyncHttp.h"

#include "VtError.h"
#include "VtHttp.h"
#include "VtSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrlQuery>
#include <QWidget>

namespace {

// Holds back the user's input during a wait, except what goes to the stop
// control: a mouse click on it, or the space bar while it has the focus.
class TWaitInputFilter : public QObject
{
public:
    // Installed on the application object, so it is asked before an event reaches its receiver;
    // returning true drops the event.
    explicit TWaitInputFilter(QWidget *stop) : FStop(stop) { QCoreApplication::instance()->installEventFilter(this); }
    ~TWaitInputFilter() override
    {
        // The instance is null once the application object is gone, and then there is nothing to
        // remove the filter from.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return !ForStop(watched);
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            return !(ForStop(watched) && key->key() == Qt::Key_Space);
        }
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::Close:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            // Other events, such as paint and timer events, pass, so the window keeps drawing.
            return false;
        }
    }

private:
    bool ForStop(QObject *watched) const
    {
        // FStop turns null if the control is deleted during the wait; from then on no widget
        // counts as the stop control, nor does any while it is disabled.
        if (!FStop || !FStop->isEnabled() || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        return widget == FStop || FStop->isAncestorOf(widget);
    }

    QPointer<QWidget> FStop;
};

QByteArray FormEncoded(const QList<QPair<QString, QString>> &variables)
{
    QByteArray body;
    for (const auto &v : variables) {
        // Each pair adds at least "=", so the body is empty only before the first one. The pairs
        // a: "1 2" and b: "&" give a=1%202&b=%26.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(v.first) + '=' + QUrl::toPercentEncoding(v.second);
    }
    return body;
}

QString MessageOrDefault(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("网络请求失败") : text;
}

} // namespace

TSyncHttp::TSyncHttp(QObject *parent) : QObject(parent), FClient(new TVtHttpClient(this))
{
    FClient->SetTimeoutMs(FTimeoutSeconds * 1000);
    bool ok = false;
    const qint64 limit = VtSettingValue(MaxReplySettingKey(), QString()).toString().trimmed().toLongLong(&ok);
    // A missing, unreadable, zero or negative setting ends up as the default.
    SetMaxReplyBytes(ok && limit > 0 ? limit : DefaultMaxReplyBytes);
}

TSyncHttp::~TSyncHttp() = default;

QNetworkCookieJar *TSyncHttp::CookieJar() const
{
    return FClient->CookieJar();
}

void TSyncHttp::SetTimeoutSeconds(int value)
{
    FTimeoutSeconds = value > 0 ? value : DefaultTimeoutSeconds;
    FClient->SetTimeoutMs(FTimeoutSeconds * 1000);
}

void TSyncHttp::SetMaxReplyBytes(qint64 value)
{
    FMaxReplyBytes = value > 0 ? value : DefaultMaxReplyBytes;
    FClient->SetMaxReplyBytes(FMaxReplyBytes);
}

void TSyncHttp::SetStopControl(QWidget *control)
{
    FStopControl = control;
}

bool TSyncHttp::Busy() const
{
    return FClient->Busy();
}

void TSyncHttp::Stop()
{
    // With nothing running FStopped is left alone, so Stopped() goes on describing the last
    // request.
    if (!FClient->Busy())
        return;
    // Execute takes either this flag or the client's Aborted as a stop.
    FStopped = true;
    FClient->Abort();
}

QByteArray TSyncHttp::MultipartBody(const QList<QPair<QString, QString>> &variables, const QByteArray &boundary)
{
    QByteArray body;
    for (const auto &v : variables) {
        QByteArray name = v.first.toUtf8();
        // These characters would end the quoted name or the header line: a"b is sent as a%22b. A
        // percent sign in the name stays as it is.
        name.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
        // The value is sent unescaped; only the next boundary marks its end.
        body += v.second.toUtf8() + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

void TSyncHttp::Execute(const QUrl &url)
{
    // The variables belong to this request whatever becomes of it.
    const QList<QPair<QString, QString>> variables = std::exchange(FVariables, {});
    // Cleared before any check can raise, so a failed call does not leave the previous reply
    // behind.
    FReply.clear();
    FStopped = false;
    FTimedOut = false;
    // The wait below still delivers timers, so a second Execute can arrive while the first is
    // inside its loop.
    if (FClient->Busy())
        throw EVtError(QStringLiteral("上一个请求尚未结束"));
    if (!VtIsWebUrl(url))
        throw EVtError(QStringLiteral("服务地址无效"));
    // Passwords and cookies go out over https only; plain http is for this
    // machine alone.
    if (!VtIsSecureOrLoopbackUrl(url))
        throw EVtError(QStringLiteral("服务地址必须以 https 开头：") + url.host());

    bool started;
    // A GET does not send the variables, and they are already dropped.
    if (FMethod == hmGet) {
        started = FClient->Get(url);
    } else if (FMultipart && !variables.isEmpty()) {
        // MultipartBody does not look for the boundary inside the values; 64 random bits make a
        // match very unlikely.
        const QByteArray boundary =
            "----VtFormBoundary" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        started = FClient->Post(url, "multipart/form-data; boundary=" + boundary, MultipartBody(variables, boundary));
    } else {
        // A POST without variables comes here even in multipart mode and has an empty body.
        started = FClient->Post(url, "application/x-www-form-urlencoded", FormEncoded(variables));
    }
    if (!started)
        throw EVtError(MessageOrDefault(FClient->Result().ErrorText));

    {
        // The filter lives only in this block, so it is removed before the outcome is examined or
        // an error raised.
        TWaitInputFilter filter(FStopControl.data());
        QEventLoop loop;
        connect(FClient, &TVtHttpClient::Finished, &loop, &QEventLoop::quit);
        // Connecting first and testing afterwards covers a request that is already over: no
        // Finished would be left to end the loop.
        if (FClient->Busy())
            loop.exec();
    }

    const TVtHttpResult &result = FClient->Result();
    // Tested first, so a stop wins over a time-out or failure in the same result.
    if (result.Aborted || FStopped)
        return; // stopped: an empty reply, no error
    if (result.TimedOut) {
        FTimedOut = true;
        return;
    }
    if (result.TooLarge)
        throw EVtError(QStringLiteral("数据超过了 %1 字节的上限").arg(FMaxReplyBytes));
    if (!result.Ok) {
        // A 404 is reported by its number; without a status, or with a 2xx one that is still not
        // Ok, the client's own text is used.
        if (result.StatusCode > 0 && (result.StatusCode < 200 || result.StatusCode > 299))
            throw EVtError(QStringLiteral("服务器返回了 HTTP 状态 %1").arg(result.StatusCode));
        throw EVtError(MessageOrDefault(result.ErrorText));
    }
    FReply = result.Body;
}

QStringList TSyncHttp::ReplyLines() const
{
    QStringList lines = VtDecodePage(FReply).split(QStringLiteral("\r\n"));
    // "a\r\nb\r\n" splits into "a", "b" and "". An empty reply splits into one empty text, so the
    // list comes back empty.
    if (!lines.isEmpty())
        lines.removeLast(); // the empty text after the last line break
    return lines;
}

QString VtDecodePage(const QByteArray &bytes)
{
    // ASCII reads the same in both encodings, so a charset name is found even where the probe
    // garbles other characters.
    QStringDecoder probe("GB18030");
    const QString upper = QString(probe.decode(bytes)).toUpper();
    QString text;
    if (upper.contains(QLatin1String("UTF-8"))) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
    } else {
        QStringDecoder gb("GB18030");
        text = gb.decode(bytes);
    }
    // The lines as a list keeps them: CR LF, LF and CR each end one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Must follow the CR LF replacement, otherwise one CR LF would become two line ends.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return QString();
    // Only one final break goes, so "a" and "a\n" give the same text, while the blank line in
    // "a\n\n" survives as "a\r\n\r\n".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text + QLatin1String("\r\n");
}
