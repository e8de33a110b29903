/*
 * Runs one HTTP request at a time per client object and reports the outcome as a TVtHttpResult
 * through the Finished signal. Get, Post, PostFile and GetToFile set up the state of a request and
 * go through Start, which sends it on the application-wide network manager but with the client's
 * own cookies. Arriving data passes through TakeData into FBody or FFile; ReplyFinished then lets
 * FollowRedirect begin another hop or builds the result, while Fail and Abort end a request early.
 * FReply marks the request under way, so an ending clears it and disconnects the reply before it
 * reports. Free functions check, build and print addresses.
 */
#include "VtHttp.h"

#include "DmUnit.h"
#include "VtSettings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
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
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        const QHostAddress address(host);
        if (!address.isNull() && address.isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

// An error text without the query of the address it names: queries may carry
// tokens and signatures, which belong in no log and no message.
QString WithoutQueries(QString text, const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (!url.hasQuery())
            continue;
        const QString bare = url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        text.replace(url.toString(), bare);
        text.replace(url.toDisplayString(), bare);
        text.replace(QString::fromLatin1(url.toEncoded()), bare);
    }
    return text;
}

// The form of an address that may go into a log: no query, user name or password.
QString LogAddress(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}

// The user's words for what Qt's network layer reports; its own English text
// goes to the log only.
QString NetworkErrorReason(QNetworkReply::NetworkError error)
{
    // HTTP error statuses arrive here as Qt errors too: 401 and 403 read as access refused, 404
    // and 410 as missing content, 500 and 503 as a server out of service. The exact number stays
    // in the result's StatusCode.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("服务器拒绝连接");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("服务器关闭了连接");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("找不到服务器，请检查网络连接");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("连接超时");
    // A cancellation by Abort or Fail does not come through here, because both disconnect the
    // reply before aborting it and set their own text.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("连接已中止");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("无法建立安全连接（服务器证书无效）");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QStringLiteral("网络暂时不可用");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("服务器的转向地址无效");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("无法通过代理服务器连接");
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::AuthenticationRequiredError:
        return QStringLiteral("服务器拒绝访问");
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return QStringLiteral("服务器上没有所请求的内容");
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return QStringLiteral("服务器暂时无法提供服务");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("服务器的回复无法识别");
    default:
        return QStringLiteral("网络连接失败");
    }
}

} // namespace

// Creates the shared manager on first use as a child of the application object, so the call
// belongs on the application's thread. The QPointer turns null when the application deletes the
// manager, which keeps a dangling pointer from being returned.
QNetworkAccessManager *VtNetworkManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // The manager takes ownership of the factory.
        manager->setProxyFactory(new TVtProxyFactory);
        // Applies to requests that set no policy of their own; Start overrides it with manual
        // redirects.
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

bool VtIsSecureOrLoopbackUrl(const QUrl &url)
{
    if (!VtIsWebUrl(url))
        return false;
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool VtSameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(defaultPort) == b.port(defaultPort);
}

// Trimmed, so a setting of nothing but spaces counts as empty, for which VtServiceUrl returns an
// empty URL.
QString VtServiceSetting(const QString &settingKey)
{
    return VtSettingValue(settingKey, QString()).toString().trimmed();
}

QUrl VtServiceUrl(const QString &baseAddress, const QString &path, const QUrlQuery &query)
{
    QString base = baseAddress.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return QUrl();
    // Strict parsing leaves a malformed address invalid instead of repairing it, and the
    // VtIsWebUrl check below then turns it into an empty URL.
    QUrl url(base + path, QUrl::StrictMode);
    // A non-empty query replaces one already contained in the path; an empty one leaves that in
    // place.
    if (!query.isEmpty())
        url.setQuery(query);
    if (!VtIsWebUrl(url))
        return QUrl();
    return url;
}

// ---------------------------------------------------------------------------

TVtHttpClient::TVtHttpClient(QObject *parent)
    : QObject(parent), FTimer(new QTimer(this)), FCookieJar(new QNetworkCookieJar(this))
{
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, &TVtHttpClient::TimerFired);
}

// Ends a running request without emitting Finished, unlike Abort. The reply is disconnected first
// because abort() emits finished() at once, which would call back into a client being destroyed. A
// partly written download is removed.
TVtHttpClient::~TVtHttpClient()
{
    if (QNetworkReply *reply = FReply.data()) {
        FReply.clear();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    CloseFile(false);
}

// Common way out for first requests and redirect hops; send issues the request that is prepared
// here. False means nothing was sent and Finished is not emitted, so the caller has to read the
// reason from FResult. After true, the outcome comes through Finished.
bool TVtHttpClient::Start(const QUrl &url, const QByteArray &userAgent,
                          const std::function<QNetworkReply *(QNetworkRequest &)> &send)
{
    if (Busy()) {
        qCWarning(lcHttp) << "a request is under way; not started:" << LogAddress(url);
        return false; // the result of the request under way stays
    }
    // On a redirect hop this also discards the body of the redirect page, which TakeData had
    // collected in FBody.
    FResult = TVtHttpResult();
    FBody.clear();
    if (!VtIsWebUrl(url)) {
        FResult.ErrorText = QStringLiteral("网络地址无效");
        qCDebug(lcHttp).noquote() << "not an http or https address:" << LogAddress(url);
        return false;
    }
    QNetworkRequest request(url);
    if (!userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    // Redirects are followed here (FollowRedirect), so that every hop sends
    // the cookies of the client's own jar.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The shared manager's jar is never used: the client's own jar is.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The jar picks by domain and path, so a hop to another host gets the cookies that fit that
    // host.
    const QList<QNetworkCookie> cookies = FCookieJar->cookiesForUrl(url);
    if (!cookies.isEmpty())
        request.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(cookies));
    QNetworkReply *reply = send(request);
    if (!reply) {
        FResult.ErrorText = QStringLiteral("无法发出网络请求");
        qCDebug(lcHttp).noquote() << "the request could not be made:" << LogAddress(url);
        return false;
    }
    FReply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &TVtHttpClient::ReplyReadyRead);
    connect(reply, &QNetworkReply::finished, this, &TVtHttpClient::ReplyFinished);
    connect(reply, &QNetworkReply::downloadProgress, this, &TVtHttpClient::ReplyProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &TVtHttpClient::ReplyProgress);
    // Cookies set on the way through redirects count as well.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        // Runs when the headers arrive, before ReplyFinished looks at a redirect, so a cookie set
        // by a sign-in page is already in the jar when the next hop is prepared.
        const QVariant set = reply->header(QNetworkRequest::SetCookieHeader);
        if (set.isValid())
            FCookieJar->setCookiesFromUrl(set.value<QList<QNetworkCookie>>(), reply->url());
    });
    // A redirect hop keeps the user agent, the hop count and the running timer of the first
    // request. For a plain Get or Post the whole chain therefore shares one timeout.
    if (!FRedirecting) {
        FUserAgent = userAgent;
        FHops = 0;
        FTimer->start(FTimeoutMs);
    }
    return true;
}

// True means the reply has been dealt with, either by a new hop or by Fail, and ReplyFinished must
// leave it alone. False leaves the reply untouched; a 3xx status without a location takes that way
// and ends as an HTTP error.
bool TVtHttpClient::FollowRedirect(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status < 300 || status > 399 || !location.isValid())
        return false;
    const QUrl from = reply->url();
    const QUrl target = from.resolved(location);
    const bool post = reply->operation() == QNetworkAccessManager::PostOperation;
    // 307 and 308 repeat the request as it was; only a form body can be.
    const bool repeat = status == 307 || status == 308;
    // Must come before Start, which refuses while a request is under way. The reply itself lives
    // until the event loop deletes it.
    FReply.clear();
    reply->disconnect(this);
    reply->deleteLater();
    // Five redirects are followed; the sixth ends the request.
    if (++FHops > 5) {
        Fail(false, false, QStringLiteral("服务器转向的次数过多"), QStringLiteral("too many redirects"));
        return true;
    }
    // A chain that has reached https may not fall back to http, while going from http to https is
    // accepted.
    if (!VtIsWebUrl(target)
        || (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
            && target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)) {
        Fail(false, false, QStringLiteral("服务器的转向地址不安全，已拒绝"),
             QStringLiteral("redirect refused: ") + LogAddress(target));
        return true;
    }
    // A form (a sign-in's name and password) goes again only to the origin
    // it was sent to: a server may not hand it on to another site.
    if (post && repeat && !VtSameOrigin(from, target)) {
        Fail(false, false, QStringLiteral("服务器要求把表单转交给另一个网站，为了安全已拒绝"),
             QStringLiteral("form not repeated to another origin: ") + LogAddress(target));
        return true;
    }
    // A null FPostBody on a POST marks an upload by PostFile, whose content was streamed from the
    // file and is not kept for a second sending.
    if (post && repeat && FPostBody.isNull()) {
        Fail(false, false, QStringLiteral("服务器要求重新上传，无法完成"),
             QStringLiteral("the upload cannot be repeated at ") + LogAddress(target));
        return true;
    }
    FRedirecting = true;
    bool started;
    // FPostBody is kept here, so that a further 307 or 308 can repeat the form again.
    if (post && repeat) {
        const QByteArray type = FPostType, body = FPostBody;
        started = Start(target, FUserAgent, [&](QNetworkRequest &request) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, type);
            return VtNetworkManager()->post(request, body);
        });
    } else {
        // The other redirects go on as GET, also after a POST: a form answered with 302 or 303
        // fetches the target without its fields. The stored form is dropped because later hops are
        // GETs as well.
        FPostBody = QByteArray();
        started = Start(target, FUserAgent, [](QNetworkRequest &request) { return VtNetworkManager()->get(request); });
    }
    FRedirecting = false;
    if (!started)
        Fail(false, false, FResult.ErrorText, QStringLiteral("the redirect could not be followed"));
    return true;
}

bool TVtHttpClient::Get(const QUrl &url, const QByteArray &userAgent)
{
    FTransfer = false;
    FPostBody = QByteArray();
    return Start(url, userAgent, [](QNetworkRequest &request) { return VtNetworkManager()->get(request); });
}

bool TVtHttpClient::Post(const QUrl &url, const QByteArray &contentType, const QByteArray &body,
                         const QByteArray &userAgent)
{
    FTransfer = false;
    FPostType = contentType;
    // A form without content is stored as empty but not null, since null tells FollowRedirect that
    // the body cannot be repeated.
    FPostBody = body.isNull() ? QByteArray("") : body;
    return Start(url, userAgent, [&](QNetworkRequest &request) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return VtNetworkManager()->post(request, body);
    });
}

bool TVtHttpClient::PostFile(const QUrl &url, const QString &partName, const QString &filePath,
                             const QByteArray &userAgent)
{
    // Checked before the file is opened and before FResult, FTransfer or FPostBody change, so a
    // refused call leaves the running request as it was.
    if (Busy())
        return false;
    auto *file = new QFile(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        FResult = TVtHttpResult();
        FResult.ErrorText = QStringLiteral("无法读取文件：") + filePath;
        delete file;
        return false;
    }
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // Ownership forms a chain: the file belongs to the multipart, and the multipart to the reply
    // once the request has started. The file thus stays open while Qt reads from it and is freed
    // with the reply.
    file->setParent(multiPart);
    QHttpPart part;
    const QString fileName = QFileInfo(filePath).fileName();
    // The type is judged by the file name's extension alone; the content is not read for it.
    part.setHeader(QNetworkRequest::ContentTypeHeader,
                   QMimeDatabase().mimeTypeForFile(filePath, QMimeDatabase::MatchExtension).name());
    QByteArray quotedName = fileName.toUtf8();
    // A quotation mark in the file name would end the quoted value of the header early.
    quotedName.replace('"', "%22");
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray("form-data; name=\"") + partName.toUtf8() + "\"; filename=\"" + quotedName + "\"");
    part.setBodyDevice(file);
    multiPart->append(part);
    // Makes ReplyProgress restart the timer, so the timeout limits a pause in the transfer and not
    // its whole length.
    FTransfer = true;
    FPostBody = QByteArray();
    const bool started = Start(url, userAgent, [&](QNetworkRequest &request) {
        return VtNetworkManager()->post(request, multiPart);
    });
    // When Start fails there is no reply to own the multipart, so it is deleted here together with
    // its file.
    if (started)
        multiPart->setParent(FReply.data());
    else
        delete multiPart;
    return started;
}

bool TVtHttpClient::GetToFile(const QUrl &url, const QString &filePath, qint64 maxFileBytes,
                              const QByteArray &userAgent)
{
    // Has to come first: opening the target truncates it, and FFile may still belong to the
    // download under way.
    if (Busy())
        return false;
    auto file = std::make_unique<QFile>(filePath);
    // A download may be a backup of the book: its owner's alone before the
    // first byte arrives, as every file the program writes.
    if (!VtPreparePrivateFile(filePath) || !file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        FResult = TVtHttpResult();
        FResult.ErrorText = QStringLiteral("无法写入文件：") + filePath;
        return false;
    }
    FFile = file.release();
    FFileBytes = 0;
    // A limit of zero or less selects the default limit; it does not mean unlimited.
    FMaxFileBytes = maxFileBytes > 0 ? maxFileBytes : DefaultMaxReplyBytes;
    FTransfer = true;
    FPostBody = QByteArray();
    // Start reports failure without emitting Finished or closing the file, so the empty file is
    // removed here.
    if (!Start(url, userAgent, [](QNetworkRequest &request) { return VtNetworkManager()->get(request); })) {
        CloseFile(false);
        return false;
    }
    return true;
}

// Does nothing when no file is open, which lets the endings of a request call it whatever its
// kind. Without keep the file is deleted from disk, so a failed download leaves no partial file
// behind.
void TVtHttpClient::CloseFile(bool keep)
{
    if (!FFile)
        return;
    FFile->close();
    if (!keep)
        FFile->remove();
    delete FFile;
    FFile = nullptr;
}

void TVtHttpClient::ReplyProgress(qint64 done, qint64 total)
{
    if (!Busy())
        return;
    // With a timeout of 30000 ms, a transfer may run for an hour as long as no gap between two
    // progress signals reaches 30 seconds.
    if (FTransfer)
        FTimer->start(FTimeoutMs);
    emit Progress(done, total);
}

// Waits in a nested event loop, so timers and other slots of the program run meanwhile, though
// user input is held back. Callers must allow for state that changes during the call.
TVtHttpResult TVtHttpClient::GetAndWait(const QUrl &url, const QByteArray &userAgent)
{
    if (Busy()) {
        TVtHttpResult refused;
        refused.ErrorText = QStringLiteral("上一个请求尚未结束");
        return refused;
    }
    // A request that did not start emits no Finished, and waiting for it would not end.
    if (!Get(url, userAgent))
        return FResult;
    QEventLoop loop;
    connect(this, &TVtHttpClient::Finished, &loop, &QEventLoop::quit);
    // The destructor emits no Finished, so the loop also needs this signal to end when a slot
    // deletes the client during the wait.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<TVtHttpClient> self(this);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The client is gone: no member may be read any more, and the answer is built from locals.
    if (!self) {
        TVtHttpResult gone;
        gone.Aborted = true;
        gone.ErrorText = QStringLiteral("请求已取消");
        return gone;
    }
    return FResult;
}

// Ends the request at the caller's wish and still emits Finished, with Aborted set, so a
// GetAndWait in progress returns too.
void TVtHttpClient::Abort()
{
    if (!Busy())
        return;
    QNetworkReply *reply = FReply.data();
    FReply.clear();
    FTimer->stop();
    // Comes before abort(), which emits finished() at once and would otherwise lead into
    // ReplyFinished.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    CloseFile(false);
    FResult = TVtHttpResult();
    FResult.Aborted = true;
    FResult.ErrorText = QStringLiteral("已中止");
    FBody.clear();
    emit Finished(FResult);
}

// Moves what has come into the file (GetToFile) or the body; false once the
// request has failed over it.
bool TVtHttpClient::TakeData(QNetworkReply *reply)
{
    const QByteArray data = reply->readAll();
    if (FFile) {
        // An error page is no download: only a success status writes.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status <= 299) {
            FFileBytes += data.size();
            // Tested before writing, and the limit itself is allowed: with a limit of 100 bytes,
            // 60 and then 40 pass, while 60 and then 41 fail without the second block being
            // written.
            if (FFileBytes > FMaxFileBytes) {
                Fail(false, true, QStringLiteral("下载的文件超过了 %1 字节的上限").arg(FMaxFileBytes),
                     QStringLiteral("download larger than %1 bytes").arg(FMaxFileBytes));
                return false;
            }
            if (FFile->write(data) != data.size()) {
                Fail(false, false, QStringLiteral("无法写入文件：") + FFile->fileName(),
                     QStringLiteral("cannot write ") + FFile->fileName());
                return false;
            }
            return true;
        }
    }
    // Takes replies to Get and the posts, and for GetToFile the pages of redirects and errors,
    // under the separate limit FMaxReplyBytes.
    FBody += data;
    if (FBody.size() > FMaxReplyBytes) {
        Fail(false, true, QStringLiteral("服务器回复的数据超过了 %1 字节的上限").arg(FMaxReplyBytes),
             QStringLiteral("reply larger than %1 bytes").arg(FMaxReplyBytes));
        return false;
    }
    return true;
}

void TVtHttpClient::ReplyReadyRead()
{
    // The return value can be ignored: on false, Fail has already cleaned up and reported.
    if (QNetworkReply *reply = FReply.data())
        TakeData(reply);
}

void TVtHttpClient::TimerFired()
{
    if (Busy())
        Fail(true, false, QStringLiteral("连接超时"), QStringLiteral("no complete reply within %1 ms").arg(FTimeoutMs));
}

// Common ending for failures found by the client itself: drops the reply if there still is one,
// removes an unfinished download and emits Finished. FollowRedirect calls it after clearing
// FReply, hence the null check. Finished comes last because a slot may start the next request on
// this client.
void TVtHttpClient::Fail(bool timedOut, bool tooLarge, const QString &reason, const QString &detail)
{
    QNetworkReply *reply = FReply.data();
    FReply.clear();
    FTimer->stop();
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    CloseFile(false);
    FResult = TVtHttpResult();
    FResult.TimedOut = timedOut;
    FResult.TooLarge = tooLarge;
    FResult.ErrorText = reason;
    FBody.clear();
    qCDebug(lcHttp).noquote() << "request failed:" << detail;
    emit Finished(FResult);
}

void TVtHttpClient::ReplyFinished()
{
    QNetworkReply *reply = FReply.data();
    if (!reply)
        return;
    // Data that came with the end of the reply is collected first, so the size limits hold for it
    // as well. After false the request has already been reported.
    if (!TakeData(reply))
        return;
    if (FollowRedirect(reply))
        return;
    FReply.clear();
    FTimer->stop();
    reply->disconnect(this);
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();

    FResult = TVtHttpResult();
    FResult.StatusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means that no HTTP answer came, for example after a refused connection; Url then
    // stays empty.
    if (FResult.StatusCode > 0)
        FResult.Url = reply->url();
    QString detail;
    if (reply->error() != QNetworkReply::NoError) {
        FResult.ErrorText = NetworkErrorReason(reply->error());
        // Qt's error text may quote the address, so queries are cut out of it before it is logged.
        detail = WithoutQueries(reply->errorString(), {reply->url(), reply->request().url()});
    } else if (FResult.StatusCode < 200 || FResult.StatusCode > 299) {
        FResult.ErrorText = QStringLiteral("服务器返回了错误（HTTP %1）").arg(FResult.StatusCode);
        detail = QStringLiteral("HTTP status %1").arg(FResult.StatusCode);
    } else {
        FResult.Ok = true;
        // Empty after a successful GetToFile, whose data went to the file.
        FResult.Body = FBody;
    }
    FBody.clear();
    // Comes before Finished, so that a slot finds the download closed and complete, or already
    // removed after an error.
    CloseFile(FResult.Ok);
    if (!FResult.Ok)
        qCDebug(lcHttp).noquote() << "request failed:" << LogAddress(reply->url()) << detail;
    emit Finished(FResult);
}
