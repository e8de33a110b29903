/*
 * Drives a cloud-disk session as a chain of asynchronous steps over one shared HTTP client. Each
 * step sets FRunning, parks a one-shot handler in FOnReply and starts a request; HttpFinished
 * passes the reply to that handler, which parses it and ends in Finish, where StepDone is emitted.
 * The sign-in order is InitParam, RequestToken, WBAuthorize, AccessToken, with the tokens and the
 * verifier handed along inside FOAuth. An upload also needs FileDataInfo, which picks the target
 * name, and UploadLocate, which yields the server address. The free functions turn reply bodies
 * into values and keep no state.
 */
#include "VtNetDisk.h"

#include "VtHttp.h"
#include "VtSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kStopped = QStringLiteral("操作已中断");

QString Trimmed(QString address)
{
    address = address.trimmed();
    // Paths are appended with their own leading slash, so a base ending in "//" has to lose both;
    // otherwise the signed address would carry doubled slashes.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

// A byte count of the reply: a whole number from 0 to 2^53 (what a JSON
// number carries exactly), written as a number or as a string of digits.
// Anything else - a fraction, a sign, 1e20 - is no count the service meant.
std::optional<qint64> JsonNumber(const QJsonValue &value)
{
    constexpr qint64 kMost = qint64(1) << 53;
    if (value.isDouble()) {
        const double d = value.toDouble();
        // The range test is negated so that NaN fails it too, and it must come before the cast
        // below: converting an out-of-range double to qint64 is undefined.
        if (!(d >= 0 && d <= double(kMost)) || d != std::floor(d))
            return std::nullopt;
        return qint64(d);
    }
    if (value.isString()) {
        bool ok = false;
        // toLongLong clears ok for empty text, for trailing characters such as "12 MB" and for
        // values past 64 bits, so these end as no count rather than as 0.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (!ok || n < 0 || n > kMost)
            return std::nullopt;
        return n;
    }
    // A missing or null field counts as 0, so a reply that gives quota_total alone is accepted
    // with nothing used. Booleans, arrays and objects fall through to no count.
    if (value.isUndefined() || value.isNull())
        return 0;
    return std::nullopt;
}

// The same address, whatever the case of its letters.
bool SameAddress(const QUrl &a, const QString &b)
{
    // The query takes part in the comparison, so an authorise page with a different oauth_token is
    // a different address. Both sides are brought to the encoded form first, as one arrives as a
    // QUrl and the other as text.
    return a.toString(QUrl::FullyEncoded).compare(QUrl(b).toString(QUrl::FullyEncoded), Qt::CaseInsensitive) == 0;
}

// The own parameters as they go on the wire: the network layer writes every
// escape with upper-case digits, and the signature must cover what is sent.
QString WireQuery(const QString &query)
{
    if (query.isEmpty())
        return query;
    QUrl url;
    url.setQuery(query, QUrl::TolerantMode);
    return url.query(QUrl::FullyEncoded);
}

// The request address with its signed query exactly as signed.
QUrl SignedUrl(const QString &address, const QString &signedQuery)
{
    // The text is already percent-encoded. Strict parsing yields an invalid QUrl for malformed
    // input instead of a corrected one, whose query would no longer match its signature.
    return QUrl::fromEncoded((address + QLatin1Char('?') + signedQuery).toUtf8(), QUrl::StrictMode);
}

} // namespace

TQuaiPanConfig TQuaiPanConfig::FromSettings()
{
    TQuaiPanConfig config;
    config.OAuthServer = VtServiceSetting(QStringLiteral("Cloud/OAuthServer"));
    config.ContentServer = VtServiceSetting(QStringLiteral("Cloud/ContentServer"));
    config.WebServer = VtServiceSetting(QStringLiteral("Cloud/WebServer"));
    config.SignUpPage = VtServiceSetting(QStringLiteral("Cloud/SignUpPage"));
    config.ConsumerKey = VtServiceSetting(QStringLiteral("Cloud/ConsumerKey"));
    config.ConsumerSecret = VtServiceSetting(QStringLiteral("Cloud/ConsumerSecret"));
    return config;
}

bool TQuaiPanConfig::Complete() const
{
    // SignUpPage is left out because no request of the client goes to it.
    return !OAuthServer.isEmpty() && !ContentServer.isEmpty() && !WebServer.isEmpty() && !ConsumerKey.isEmpty()
        && !ConsumerSecret.isEmpty();
}

QString TQuaiPanConfig::Refusal() const
{
    // Stops at the first address that fails, so the message names one server even when several are
    // wrong. InitParam calls this after Complete, when none of the three is empty.
    for (const QString &base : {OAuthServer, ContentServer, WebServer}) {
        const QUrl url(Trimmed(base));
        // The query is removed from the address shown to the user, and toDisplayString leaves out
        // a password in it.
        if (!VtIsSecureOrLoopbackUrl(url))
            return QStringLiteral("快盘服务地址不是https地址，已拒绝连接：") + url.toDisplayString(QUrl::RemoveQuery);
    }
    return QString();
}

QString VtQuaiPanUploadName(const QList<TQuaiPanFile> &files)
{
    // Relies on the oldest-first order made by VtParseQuaiPanFiles: with seven files or more,
    // first() is the oldest backup, and uploading under its name replaces it.
    if (files.size() > 6)
        return files.first().Name;
    QString joined;
    for (const TQuaiPanFile &file : files)
        joined += file.Name.toUpper();
    // The search runs over the joined upper-case names, so case does not matter and a longer name
    // can take a slot. With "1.ZIP" and "3.zip" the joined text is "1.ZIP3.ZIP" and the result is
    // "2.ZIP"; a file "11.ZIP" also occupies slot 1.
    for (int slot = 1; slot <= 7; ++slot) {
        const QString name = QString::number(slot) + QStringLiteral(".ZIP");
        if (!joined.contains(name))
            return name;
    }
    // Reached when six files or fewer hold all seven slot names, which needs a name containing
    // more than one of them.
    return QStringLiteral("1.ZIP");
}

bool VtParseQuaiPanFiles(const QByteArray &reply, QList<TQuaiPanFile> *files, QString *error)
{
    // Cleared before the checks, so a failed parse leaves an empty list and not the previous one.
    files->clear();
    // A search of the raw bytes separates a reply that does not mention files at all from one that
    // does but is malformed; the two get different messages.
    if (!reply.contains("files")) {
        *error = QStringLiteral("取得文件信息时发生错误");
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    const QJsonValue list = document.object().value(QLatin1String("files"));
    if (!document.isObject() || !list.isArray()) {
        *error = QStringLiteral("取得文件信息时发生错误：回复格式错误");
        return false;
    }
    for (const QJsonValue &value : list.toArray()) {
        const QJsonObject entry = value.toObject();
        const QJsonValue deleted = entry.value(QLatin1String("is_deleted"));
        // The flag is accepted as a JSON boolean or as text in either case. When it is absent,
        // toString gives an empty string and the entry counts as not deleted.
        const bool isDeleted = deleted.isBool() ? deleted.toBool()
                                                : deleted.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        // Folders are dropped here, and so is an array element that is not an object, since its
        // type reads as empty.
        if (isDeleted || entry.value(QLatin1String("type")).toString() != QLatin1String("file"))
            continue;
        TQuaiPanFile file;
        file.Name = entry.value(QLatin1String("name")).toString();
        file.ModifyTime = entry.value(QLatin1String("modify_time")).toString();
        // A time in another format gives an invalid QDateTime. The file is still listed, with the
        // text kept in ModifyTime.
        file.Modified = QDateTime::fromString(file.ModifyTime, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (file.Name.isEmpty())
            continue;
        files->append(file);
    }
    // Unreadable times count as oldest; equal times keep the service's order.
    std::stable_sort(files->begin(), files->end(), [](const TQuaiPanFile &a, const TQuaiPanFile &b) {
        // An entry without a readable time is placed first, which makes it the one
        // VtQuaiPanUploadName picks for overwriting once there are more than six files.
        if (a.Modified.isValid() != b.Modified.isValid())
            return !a.Modified.isValid();
        return a.Modified < b.Modified;
    });
    return true;
}

bool VtParseQuaiPanQuota(const QByteArray &reply, qint64 *total, qint64 *used, QString *error)
{
    if (!reply.contains("quota")) {
        *error = QStringLiteral("取得用户信息时发生错误");
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    if (!document.isObject()) {
        *error = QStringLiteral("取得账户信息时发生错误：回复格式错误");
        return false;
    }
    // Both numbers are read before either output is written, so on failure the caller's values
    // stay as they were.
    const std::optional<qint64> quotaTotal = JsonNumber(document.object().value(QLatin1String("quota_total")));
    const std::optional<qint64> quotaUsed = JsonNumber(document.object().value(QLatin1String("quota_used")));
    if (!quotaTotal || !quotaUsed) {
        *error = QStringLiteral("取得账户信息时发生错误：回复格式错误");
        return false;
    }
    *total = *quotaTotal;
    *used = *quotaUsed;
    return true;
}

// Extracts the address without judging its scheme; UpLoadFile does that through Allowed before it
// sends the file there.
bool VtParseQuaiPanUploadUrl(const QByteArray &reply, QString *url, QString *error)
{
    if (!reply.contains("url")) {
        *error = QStringLiteral("不能取得上传地址");
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    const QString address = document.object().value(QLatin1String("url")).toString().trimmed();
    if (!document.isObject() || address.isEmpty()) {
        *error = QStringLiteral("取得上传地址时发生错误：回复格式错误");
        return false;
    }
    *url = address;
    return true;
}

// ---------------------------------------------------------------------------

TQuaiPan::TQuaiPan(TVtHttpClient *http, QObject *parent)
    : QObject(parent), FHttp(http), FDelay(new QTimer(this)), FAuthTimer(new QTimer(this))
{
    FConfig = TQuaiPanConfig::FromSettings();
    // The setting is in megabytes and is widened to 64 bits before multiplying: the default 1024
    // becomes 1073741824 bytes.
    MaxDownloadBytes = VtSettingValue(QStringLiteral("Cloud/MaxDownloadMB"), 1024).toLongLong() * 1024 * 1024;
    FDelay->setSingleShot(true);
    FAuthTimer->setSingleShot(true);
    connect(FDelay, &QTimer::timeout, this, [this] { Finish(true); });
    // The sign-in ran out of time. The handler is dropped before Abort so that a report caused by
    // the abort cannot end the step a second time; FOAuth->FErrorMsg holds the message for the
    // stage reached.
    connect(FAuthTimer, &QTimer::timeout, this, [this] {
        FOnReply = nullptr;
        FHttp->Abort();
        Finish(false, FOAuth ? FOAuth->FErrorMsg : QStringLiteral("无法连接快盘网站"));
    });
    // One connection serves all requests; which step a reply belongs to is decided by the handler
    // parked in FOnReply.
    connect(FHttp, &TVtHttpClient::Finished, this, &TQuaiPan::HttpFinished);
    connect(FHttp, &TVtHttpClient::Progress, this, [this](qint64 done, qint64 total) {
        if (FRunning)
            emit TransferProgress(done, total);
    });
}

TQuaiPan::~TQuaiPan()
{
    // Cleared first, so that a report caused by the abort below finds no handler to run on an
    // object being destroyed. No StepDone is emitted from here.
    FOnReply = nullptr;
    if (FRunning && FHttp)
        FHttp->Abort();
}

void TQuaiPan::SetUser(const QString &userName, const QString &password)
{
    FUserName = userName;
    FPassWord = password;
}

// Results of the previous run are wiped before the configuration is checked, so a refused run
// shows no old files or quota. FOAuth stays null after a refusal, and the request steps test for
// that and fail with a message instead of sending.
bool TQuaiPan::InitParam()
{
    FinishOauth = false;
    FFiles.clear();
    FUpDestFile.clear();
    FUpLoadUrl.clear();
    FQuotaTotal = FQuotaUsed = FQuotaLeft = 0;
    FOAuth.reset();
    if (!FConfig.Complete()) {
        FErrorMsg = QStringLiteral("未设置快盘服务");
        return false;
    }
    FErrorMsg = FConfig.Refusal();
    if (!FErrorMsg.isEmpty())
        return false;
    FOAuth = std::make_unique<TMyOAuth>(FConfig.ConsumerKey, FConfig.ConsumerSecret);
    // Runs before the first request is signed, so a test can fix the time stamp and nonce in time.
    if (OnNewOAuth)
        OnNewOAuth(*FOAuth);
    return true;
}

// The order of the tests matters: an abort, a timeout or an oversized reply may come with a status
// code too, and the flag names the real cause. The status is looked at after them, and without one
// the error text of the network layer is used.
QString TQuaiPan::ReplyError(const TVtHttpResult &result)
{
    if (result.Aborted)
        return kStopped;
    if (result.TimedOut)
        return QStringLiteral("连接超时");
    if (result.TooLarge)
        return QStringLiteral("回复数据过大");
    // A success status on a reply that still failed: the connection went
    // before the reply was whole (a download cut off half-way).
    if (result.StatusCode >= 200 && result.StatusCode <= 299)
        return result.ErrorText.isEmpty()
                   ? QStringLiteral("与服务器的连接中断了，数据没有接收完整")
                   : QStringLiteral("与服务器的连接中断了，数据没有接收完整（%1）").arg(result.ErrorText);
    if (result.StatusCode > 0)
        return QStringLiteral("服务器返回错误（HTTP %1）").arg(result.StatusCode);
    return QStringLiteral("网络错误（%1）").arg(result.ErrorText);
}

// The common end of a step, also for pauses and aborts. All state is settled before StepDone is
// emitted, because a slot may start the next step right there; anything reset after the emit would
// destroy that step's handler or its FRunning.
void TQuaiPan::Finish(bool ok, const QString &error)
{
    FDelay->stop();
    FAuthTimer->stop();
    FOnReply = nullptr;
    FRunning = false;
    FErrorMsg = ok ? QString() : error;
    emit StepDone(ok);
}

// Ends a step that failed before its request was under way. The zero timer returns to the event
// loop first, so the caller is back from the step's method when StepDone arrives. If Abort has
// ended the step in between, FRunning is false and this end stays silent.
void TQuaiPan::FinishLater(bool ok, const QString &error)
{
    FOnReply = nullptr;
    QTimer::singleShot(0, this, [this, ok, error] {
        if (FRunning)
            Finish(ok, error);
    });
}

// On false the failure is already scheduled through FinishLater, so callers just return. FRunning
// must be set before the call, or that failure would not be reported.
bool TQuaiPan::Allowed(const QUrl &url, const QString &errorPrefix)
{
    if (VtIsSecureOrLoopbackUrl(url))
        return true;
    FinishLater(false, errorPrefix + QStringLiteral("地址不是https地址，已拒绝发送"));
    return false;
}

void TQuaiPan::HttpFinished(const TVtHttpResult &result)
{
    // A reply nobody waits for, such as one after Abort or a timeout, is dropped here.
    if (!FOnReply)
        return;
    // The handler is moved out before it runs because it may park a new one, as the sign-in form
    // does; clearing FOnReply afterwards would lose that. The explicit null is needed since a
    // moved-from std::function has no defined content.
    const TReplyHandler handler = std::move(FOnReply);
    FOnReply = nullptr;
    handler(result);
}

// The start callable hides which kind of request is made (GET, file upload, download to file), so
// error handling is the same for the three. The prefix is also stored for Abort, which has no
// other way to know the step's wording.
void TQuaiPan::Send(const std::function<bool()> &start, const QString &errorPrefix, const TReplyHandler &onOk)
{
    FErrorPrefix = errorPrefix;
    FOnReply = [this, errorPrefix, onOk](const TVtHttpResult &result) {
        if (!result.Ok)
            Finish(false, errorPrefix + ReplyError(result));
        else
            onOk(result);
    };
    // Nothing was started, so the reason is taken from the client's last result and reported from
    // the event loop.
    if (!start()) {
        FinishLater(false, errorPrefix + ReplyError(FHttp->Result()));
    }
}

void TQuaiPan::SignedGet(const QString &base, const QString &path, const QString &query, const QString &errorPrefix,
                         const TReplyHandler &onOk)
{
    // Set ahead of the checks, because FinishLater reports nothing while FRunning is false.
    FRunning = true;
    if (!FOAuth) {
        FinishLater(false, errorPrefix + QStringLiteral("未设置快盘服务"));
        return;
    }
    const QString address = Trimmed(base) + path;
    if (!Allowed(QUrl(address), errorPrefix))
        return;
    // The same address and the same wire form of the query go into the signature and into the URL;
    // changing one without the other makes the signature wrong.
    const QUrl url = SignedUrl(address, FOAuth->AppendSignatureString(address, WireQuery(query), QStringLiteral("GET")));
    Send([this, url] { return FHttp->Get(url); }, errorPrefix, onOk);
}

void TQuaiPan::RequestToken()
{
    // A new sign-in starts without the token, secret and verifier of an earlier one, as FOAuth
    // lives on until the next InitParam.
    if (FOAuth) {
        FOAuth->FToken.clear();
        FOAuth->FTokenSecret.clear();
        FOAuth->FOAuthVerifier.clear();
    }
    const QString prefix = QStringLiteral("RequestToken错误：");
    SignedGet(FConfig.OAuthServer, QStringLiteral("/open/requestToken"), QString(), prefix,
              [this, prefix](const TVtHttpResult &result) {
                  QString error;
                  if (!TMyOAuth::ParseTokenReply(result.Body, &FOAuth->FToken, &FOAuth->FTokenSecret, nullptr, &error))
                      Finish(false, prefix + error);
                  else
                      Finish(true);
              });
}

QString TQuaiPan::AuthoriseAddress() const
{
    // The token is percent-encoded because it is a value inside a query. It must be the one from
    // RequestToken, so this address is useful only after that step.
    return Trimmed(FConfig.WebServer) + QStringLiteral("/api.php?ac=open&op=authorise&oauth_token=")
        + QString::fromLatin1(QUrl::toPercentEncoding(FOAuth ? FOAuth->FToken : QString()));
}

QString TQuaiPan::CheckAddress() const
{
    return Trimmed(FConfig.WebServer) + QStringLiteral("/api.php?ac=open&op=authorisecheck");
}

void TQuaiPan::WBAuthorize()
{
    FRunning = true;
    FErrorPrefix.clear();
    if (!FOAuth) {
        FinishLater(false, QStringLiteral("无法连接快盘网站"));
        return;
    }
    // FErrorMsg is set ahead of each stage of the sign-in to what should be said if it fails or
    // times out there; AuthorisePageReached moves it on.
    FOAuth->FErrorMsg = QStringLiteral("无法连接快盘网站");
    FOAuth->FIsAuthorizeing = true;
    FOAuth->FIsAuthorizeSucc = false;
    const QUrl url(AuthoriseAddress());
    if (!VtIsSecureOrLoopbackUrl(url)) {
        FinishLater(false, FOAuth->FErrorMsg);
        return;
    }
    // One timer covers the whole sign-in, the page and the submitted form together; it is not
    // restarted between them.
    FAuthTimer->start(AuthorizeTimeoutMs);
    FOnReply = [this](const TVtHttpResult &result) { AuthorisePageReached(result, false); };
    if (!FHttp->Get(url))
        FinishLater(false, FOAuth->FErrorMsg);
}

// Handles both replies of the sign-in: the authorise page (posted false) and the answer to the
// submitted form (posted true). The final address, after redirects, tells which page was reached.
void TQuaiPan::AuthorisePageReached(const TVtHttpResult &result, bool posted)
{
    if (!result.Ok) {
        Finish(false, result.Aborted ? kStopped : FOAuth->FErrorMsg);
        return;
    }
    const QString page = QString::fromUtf8(result.Body);
    if (SameAddress(result.Url, CheckAddress())) {
        // Rejection is assumed until a verifier is found on the page; on success Finish discards
        // the message.
        FOAuth->FErrorMsg = QStringLiteral("用户名或密码错误");
        FOAuth->FIsAuthorizeing = false;
        QString verifier;
        if (TMyOAuth::ReadVerifier(page, &verifier)) {
            FOAuth->FOAuthVerifier = verifier;
            FOAuth->FIsAuthorizeSucc = true;
        }
        FinishOauth = FOAuth->FIsAuthorizeSucc;
        Finish(FOAuth->FIsAuthorizeSucc, FOAuth->FErrorMsg);
        return;
    }
    // A submitted form that leads back to the sign-in page ends here too, so the password is sent
    // once and not in a loop.
    if (posted || !SameAddress(result.Url, AuthoriseAddress())) {
        // Any other page: the sign-in did not come through.
        Finish(false, FOAuth->FErrorMsg);
        return;
    }
    FOAuth->FErrorMsg = QStringLiteral("登录快盘时发生错误");
    TVtHtmlForm form = TMyOAuth::ScanForm(page, QStringLiteral("authoriseform"));
    // The action may be relative and is resolved against the address the page really came from, so
    // the origin check below sees the true target.
    const QUrl action = result.Url.resolved(QUrl(form.Action));
    // The password goes only to the configured site, and only safely.
    if (!form.Found || !VtSameOrigin(action, QUrl(Trimmed(FConfig.WebServer))) || !VtIsSecureOrLoopbackUrl(action)) {
        Finish(false, FOAuth->FErrorMsg);
        return;
    }
    form.SetField(QStringLiteral("username"), FUserName);
    form.SetField(QStringLiteral("userpwd"), FPassWord);
    // HttpFinished emptied FOnReply before calling this method, so the second request needs a
    // handler of its own.
    FOnReply = [this](const TVtHttpResult &reply) { AuthorisePageReached(reply, true); };
    bool started = false;
    if (form.Method == QLatin1String("POST")) {
        started = FHttp->Post(action, "application/x-www-form-urlencoded", form.Encoded());
    } else {
        // With GET the encoded fields replace whatever query the action had, as HTML forms do.
        QUrl target = action;
        target.setQuery(QString::fromLatin1(form.Encoded()), QUrl::StrictMode);
        started = FHttp->Get(target);
    }
    if (!started)
        FinishLater(false, FOAuth->FErrorMsg);
}

// Exchanges the request token for the access token, overwriting the former in FOAuth along with
// its secret. RequestToken and WBAuthorize must have succeeded before.
void TQuaiPan::AccessToken()
{
    const QString prefix = QStringLiteral("RequestAccessToken错误：");
    SignedGet(FConfig.OAuthServer, QStringLiteral("/open/accessToken"), QString(), prefix,
              [this, prefix](const TVtHttpResult &result) {
                  QString error;
                  if (!TMyOAuth::ParseTokenReply(result.Body, &FOAuth->FToken, &FOAuth->FTokenSecret,
                                                 &FOAuth->FOAuthUserID, &error))
                      Finish(false, prefix + error);
                  else
                      Finish(true);
              });
}

void TQuaiPan::AccountInfo()
{
    SignedGet(FConfig.OAuthServer, QStringLiteral("/1/account_info"), QString(),
              QStringLiteral("取得账户信息时发生错误："), [this](const TVtHttpResult &result) {
                  QString error;
                  if (!VtParseQuaiPanQuota(result.Body, &FQuotaTotal, &FQuotaUsed, &error)) {
                      Finish(false, error);
                      return;
                  }
                  // A space used past the quota leaves nothing free, not less.
                  FQuotaLeft = std::max<qint64>(0, FQuotaTotal - FQuotaUsed);
                  Finish(true);
              });
}

void TQuaiPan::FileDataInfo()
{
    SignedGet(FConfig.OAuthServer, QStringLiteral("/1/metadata/app_folder"), QString(),
              QStringLiteral("取得文件信息时发生错误："), [this](const TVtHttpResult &result) {
                  QString error;
                  if (!VtParseQuaiPanFiles(result.Body, &FFiles, &error)) {
                      Finish(false, error);
                      return;
                  }
                  // Stored already form-encoded, leading slash included, because UpLoadFile pastes
                  // it into the query as it stands; UpDestFile() returns this encoded text.
                  FUpDestFile = VtFormEncode(QByteArray("/") + VtQuaiPanUploadName(FFiles).toUtf8());
                  Finish(true);
              });
}

void TQuaiPan::UploadLocate()
{
    SignedGet(FConfig.ContentServer, QStringLiteral("/1/fileops/upload_locate"), QString(),
              QStringLiteral("取得上传地址时发生错误："), [this](const TVtHttpResult &result) {
                  QString error;
                  if (!VtParseQuaiPanUploadUrl(result.Body, &FUpLoadUrl, &error)) {
                      Finish(false, error);
                      return;
                  }
                  Finish(true);
              });
}

void TQuaiPan::UpLoadFile()
{
    FRunning = true;
    const QString prefix = QStringLiteral("上传文件失败，错误原因：");
    // Both values come from earlier steps, FileDataInfo and UploadLocate, and InitParam empties
    // them, so the upload cannot run on leftovers of a previous run.
    if (!FOAuth || FUpLoadUrl.isEmpty() || FUpDestFile.isEmpty()) {
        FinishLater(false, prefix + QStringLiteral("没有上传地址"));
        return;
    }
    const QString address = Trimmed(FUpLoadUrl) + QStringLiteral("/1/fileops/upload_file");
    // This address comes from a reply and not from the settings, so the check in InitParam did not
    // cover it.
    if (!Allowed(QUrl(address), prefix))
        return;
    const QString query = QStringLiteral("overwrite=true&path=") + FUpDestFile + QStringLiteral("&root=app_folder");
    const QUrl url = SignedUrl(address, FOAuth->AppendSignatureString(address, WireQuery(query), QStringLiteral("POST")));
    const QString source = FUpSourceFile;
    Send([this, url, source] { return FHttp->PostFile(url, QStringLiteral("file"), source); }, prefix,
         [this, prefix](const TVtHttpResult &result) {
             // A successful status is not enough: the upload counts as done when the reply
             // mentions a file_id.
             if (result.Body.contains("file_id"))
                 Finish(true);
             else
                 Finish(false, prefix + QStringLiteral("服务器没有确认收到文件"));
         });
}

void TQuaiPan::DownFile(const QString &source, const QString &destFile)
{
    const QString query =
        QStringLiteral("path=") + VtFormEncode(source.toUtf8()) + QStringLiteral("&root=app_folder");
    FRunning = true;
    const QString prefix = QStringLiteral("下载文件时发生错误：");
    if (!FOAuth) {
        FinishLater(false, prefix + QStringLiteral("未设置快盘服务"));
        return;
    }
    const QString address = Trimmed(FConfig.ContentServer) + QStringLiteral("/1/fileops/download_file");
    // Checked again although InitParam did so, since SetConfig can change the address in between.
    if (!Allowed(QUrl(address), prefix))
        return;
    const QUrl url =
        SignedUrl(address, FOAuth->AppendSignatureString(address, WireQuery(query), QStringLiteral("GET")));
    const qint64 cap = MaxDownloadBytes;
    Send([this, url, destFile, cap] { return FHttp->GetToFile(url, destFile, cap); }, prefix,
         [this](const TVtHttpResult &) { Finish(true); });
}

// A pause is a step like the others: it ends in StepDone(true) from the timer, and Abort can cut
// it short because Finish stops FDelay. Negative times count as 0, which still fires from the
// event loop.
void TQuaiPan::DelayTime(int ms)
{
    FRunning = true;
    FErrorPrefix.clear();
    FDelay->start(qMax(0, ms));
}

void TQuaiPan::Abort()
{
    if (!FRunning)
        return;
    // The handler goes first, so the aborted request cannot report as well. Finish then emits
    // StepDone before Abort returns.
    FOnReply = nullptr;
    FHttp->Abort();
    Finish(false, FErrorPrefix + kStopped);
}
