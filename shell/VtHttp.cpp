/*
 * Fetches web addresses with one shared network manager and builds service addresses from
 * settings. A client handles one request at a time: Get starts it, ReplyReadyRead collects the
 * body, and ReplyFinished, Fail or Abort ends it. Each of these endings clears FReply, stops the
 * timer, fills FResult and emits Finished last, when the client's state is settled. GetAndWait
 * runs the same path inside a local event loop.
 */
#include "VtHttp.h"

#include "VtSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

Q_LOGGING_CATEGORY(lcHttp, "vantrel.net")

namespace {

// The system's proxies, except for loopback addresses, which are never sent
// through a proxy.
class TVtProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        // The name is compared as text because QHostAddress parses only numeric addresses;
        // "localhost" would give a null address and miss the loopback test.
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        const QHostAddress address(host);
        if (!address.isNull() && address.isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

} // namespace

QNetworkAccessManager *VtNetworkManager()
{
    // The manager belongs to the application object and is deleted with it; the QPointer then
    // turns null, and a later call makes a new one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setProxyFactory(new TVtProxyFactory);
        // Redirects are followed, but not from https down to http.
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return manager;
}

bool VtIsWebUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString VtServiceSetting(const QString &settingKey)
{
    return VtSettingValue(settingKey, QString()).toString().trimmed();
}

QUrl VtServiceUrl(const QString &baseAddress, const QString &path, const QUrlQuery &query)
{
    QString base = baseAddress.trimmed();
    // All trailing slashes go, so path has to bring its own leading slash; a base of only slashes
    // ends up empty and gives an empty QUrl.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return QUrl();
    QUrl url(base + path, QUrl::StrictMode);
    // A non-empty query replaces one already contained in the path.
    if (!query.isEmpty())
        url.setQuery(query);
    if (!VtIsWebUrl(url))
        return QUrl();
    return url;
}

// ---------------------------------------------------------------------------

TVtHttpClient::TVtHttpClient(QObject *parent) : QObject(parent), FTimer(new QTimer(this))
{
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, &TVtHttpClient::TimerFired);
}

TVtHttpClient::~TVtHttpClient()
{
    // The reply is disconnected before abort(), which emits finished at once and would otherwise
    // call into an object being destroyed. No Finished is emitted here.
    if (QNetworkReply *reply = FReply.data()) {
        FReply.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

bool TVtHttpClient::Get(const QUrl &url, const QByteArray &userAgent)
{
    // Both refusals return false without emitting Finished. This one leaves FResult alone, while a
    // bad address puts its error there.
    if (Busy()) {
        qCWarning(lcHttp) << "a request is under way; not started:" << url.toDisplayString();
        return false; // the result of the request under way stays
    }
    FResult = TVtHttpResult();
    FBody.clear();
    if (!VtIsWebUrl(url)) {
        FResult.ErrorText = QStringLiteral("not an http or https address: ") + url.toDisplayString();
        qCDebug(lcHttp).noquote() << FResult.ErrorText;
        return false;
    }
    QNetworkRequest request(url);
    if (!userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = VtNetworkManager()->get(request);
    FReply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &TVtHttpClient::ReplyReadyRead);
    connect(reply, &QNetworkReply::finished, this, &TVtHttpClient::ReplyFinished);
    // Started once and not restarted by arriving data, so the limit covers the whole request,
    // redirects included.
    FTimer->start(FTimeoutMs);
    return true;
}

TVtHttpResult TVtHttpClient::GetAndWait(const QUrl &url, const QByteArray &userAgent)
{
    if (Busy()) {
        TVtHttpResult refused;
        refused.ErrorText = QStringLiteral("a request is under way");
        return refused;
    }
    // Get failed before a request was made, so no Finished will come and waiting would not end;
    // FResult already holds the reason.
    if (!Get(url, userAgent))
        return FResult;
    QEventLoop loop;
    connect(this, &TVtHttpClient::Finished, &loop, &QEventLoop::quit);
    // The destructor emits no Finished, so this connection ends the loop when the client is
    // deleted during the wait. The QPointer then tells the two cases apart before a member is
    // touched.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<TVtHttpClient> self(this);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!self) {
        TVtHttpResult gone;
        gone.Aborted = true;
        gone.ErrorText = QStringLiteral("the client was destroyed");
        return gone;
    }
    return FResult;
}

void TVtHttpClient::Abort()
{
    if (!Busy())
        return;
    QNetworkReply *reply = FReply.data();
    // Cleared and disconnected before abort(), whose immediate finished signal would otherwise run
    // ReplyFinished and report the request a second time.
    FReply.clear();
    FTimer->stop();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    FResult = TVtHttpResult();
    FResult.Aborted = true;
    FResult.ErrorText = QStringLiteral("aborted");
    FBody.clear();
    emit Finished(FResult);
}

void TVtHttpClient::ReplyReadyRead()
{
    QNetworkReply *reply = FReply.data();
    if (!reply)
        return;
    FBody += reply->readAll();
    // Checked as data arrives, so an oversized reply is cut off early; a body of exactly the limit
    // still passes.
    if (FBody.size() > FMaxReplyBytes)
        Fail(false, true, QStringLiteral("reply larger than %1 bytes").arg(FMaxReplyBytes));
}

void TVtHttpClient::TimerFired()
{
    if (Busy())
        Fail(true, false, QStringLiteral("no complete reply within %1 ms").arg(FTimeoutMs));
}

void TVtHttpClient::Fail(bool timedOut, bool tooLarge, const QString &errorText)
{
    QNetworkReply *reply = FReply.data();
    FReply.clear();
    FTimer->stop();
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    FResult = TVtHttpResult();
    FResult.TimedOut = timedOut;
    FResult.TooLarge = tooLarge;
    FResult.ErrorText = errorText;
    FBody.clear();
    qCDebug(lcHttp).noquote() << "request failed:" << errorText;
    emit Finished(FResult);
}

void TVtHttpClient::ReplyFinished()
{
    QNetworkReply *reply = FReply.data();
    if (!reply)
        return;
    // Takes what arrived after the last readyRead, which is why the size is tested once more.
    FBody += reply->readAll();
    if (FBody.size() > FMaxReplyBytes) {
        Fail(false, true, QStringLiteral("reply larger than %1 bytes").arg(FMaxReplyBytes));
        return;
    }
    FReply.clear();
    FTimer->stop();
    reply->disconnect(this);
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();

    FResult = TVtHttpResult();
    // Without a status the attribute converts to 0, which falls outside 200 to 299 and counts as a
    // failure.
    FResult.StatusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        FResult.ErrorText = reply->errorString();
    } else if (FResult.StatusCode < 200 || FResult.StatusCode > 299) {
        FResult.ErrorText = QStringLiteral("HTTP status %1").arg(FResult.StatusCode);
    } else {
        FResult.Ok = true;
        // The body is handed over on success only; a failed result carries the status and the
        // error text.
        FResult.Body = FBody;
    }
    FBody.clear();
    if (!FResult.Ok)
        qCDebug(lcHttp).noquote() << "request failed:" << reply->url().toDisplayString() << FResult.ErrorText;
    emit Finished(FResult);
}
