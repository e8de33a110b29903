// The program's one small HTTP layer. Every online part of the program fetches
// through it: GET requests (into memory or into a file) and POST requests (a
// form body, or a multipart body streamed from a file) on the main thread,
// with a time-out, an abort, a cap on the size of a reply, transfer progress,
// a cookie jar of the client's own and the proxy of the system.
//
// Requests never block the thread: TVtHttpClient::Get (Post, PostFile,
// GetToFile) starts one and reports it through Finished. Where a caller's flow has to wait for the answer,
// GetAndWait runs a local event loop that delivers no user input while it
// waits: no click, key press or close request of the window system can close
// the window or page that waits (the input is held back and delivered after
// the wait), while timers, painting and the network go on. A wait ends at the
// latest with the client's time-out. Objects whose deletion was requested before the wait are
// not deleted inside it either (Qt defers such deletions to the event loop
// that asked for them).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkCookieJar;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

// The outcome of one request.
struct TVtHttpResult
{
    // A complete reply with a success status (2xx), within the size cap.
    bool Ok = false;
    // The HTTP status of the reply; 0 when none came.
    int StatusCode = 0;
    // The reply's body; empty unless Ok.
    QByteArray Body;
    // Why the request failed, in the user's words ('' when Ok); Qt's own
    // English text goes to the debug log (vantrel.net) only.
    QString ErrorText;
    bool TimedOut = false;
    bool Aborted = false;
    bool TooLarge = false;
    // The address the reply came from, after any redirects (invalid when
    // none came).
    QUrl Url;
};

// One HTTP client: one request at a time.
class TVtHttpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 15000;
    static constexpr qint64 DefaultMaxReplyBytes = 16 * 1024 * 1024;

    explicit TVtHttpClient(QObject *parent = nullptr);
    // Abandons the request under way (Finished is not emitted then).
    ~TVtHttpClient() override;

    // The whole request, from start to the last byte, must be done within
    // the time-out; otherwise it is abandoned as timed out.
    int TimeoutMs() const { return FTimeoutMs; }
    void SetTimeoutMs(int value) { FTimeoutMs = value > 0 ? value : DefaultTimeoutMs; }
    // A reply longer than this is abandoned as too large.
    qint64 MaxReplyBytes() const { return FMaxReplyBytes; }
    void SetMaxReplyBytes(qint64 value) { FMaxReplyBytes = value > 0 ? value : DefaultMaxReplyBytes; }

    // Starts a GET of an http or https address. False, with nothing sent,
    // when a request is already under way (Result() still belongs to that
    // one) or when the address is not an http or https address with a host
    // (Result() tells why). Once started,
    // Finished is emitted exactly once: never from inside Get, and from
    // inside Abort when that ends the request.
    bool Get(const QUrl &url, const QByteArray &userAgent = QByteArray());
    // A POST of Body with the content type (such as
    // "application/x-www-form-urlencoded"); started and reported as Get.
    bool Post(const QUrl &url, const QByteArray &contentType, const QByteArray &body,
              const QByteArray &userAgent = QByteArray());
    // A POST of a multipart form with one file part named PartName, read
    // from FilePath while it is sent (never whole in memory). False, with
    // nothing sent, when the file cannot be opened.
    bool PostFile(const QUrl &url, const QString &partName, const QString &filePath,
                  const QByteArray &userAgent = QByteArray());
    // A GET whose body goes into FilePath (created or truncated) as it comes,
    // up to MaxFileBytes; Result().Body stays empty. A failed or refused
    // download leaves no file behind.
    bool GetToFile(const QUrl &url, const QString &filePath, qint64 maxFileBytes,
                   const QByteArray &userAgent = QByteArray());
    // Get, then waits for the outcome in a local event loop that delivers no
    // user input (see the top of this file).
    TVtHttpResult GetAndWait(const QUrl &url, const QByteArray &userAgent = QByteArray());
    bool Busy() const { return !FReply.isNull(); }
    // Abandons the request under way; it finishes as aborted. Nothing
    // happens when none is under way.
    void Abort();
    // The outcome of the last request (or of the last refused Get).
    const TVtHttpResult &Result() const { return FResult; }

    // The cookies the client's replies set; sent back with its later
    // requests. Each client has its own, living as long as the client: the
    // cookies of one never reach another's requests.
    QNetworkCookieJar *CookieJar() const { return FCookieJar; }

signals:
    void Finished(const TVtHttpResult &result);
    // Bytes sent (uploads) or received so far and the expected total (-1
    // while unknown). Each progress report also restarts the time-out of a
    // file transfer, which may take longer than one time-out as a whole.
    void Progress(qint64 done, qint64 total);

private:
    bool Start(const QUrl &url, const QByteArray &userAgent, const std::function<QNetworkReply *(QNetworkRequest &)> &send);
    void ReplyProgress(qint64 done, qint64 total);
    // Goes on to the address of a redirect reply; false when it is none.
    // Never from https to http; a 307 or 308 repeats a form body only to the
    // origin (scheme, host, port) that answered, and is refused otherwise.
    bool FollowRedirect(QNetworkReply *reply);
    void CloseFile(bool keep);
    bool TakeData(QNetworkReply *reply);
    void ReplyReadyRead();
    void ReplyFinished();
    void TimerFired();
    // Ends the request: reason is the result's text, detail goes to the log.
    void Fail(bool timedOut, bool tooLarge, const QString &reason, const QString &detail);

    int FTimeoutMs = DefaultTimeoutMs;
    qint64 FMaxReplyBytes = DefaultMaxReplyBytes;
    QPointer<QNetworkReply> FReply;
    QTimer *FTimer = nullptr;
    QByteArray FBody;
    TVtHttpResult FResult;
    QNetworkCookieJar *FCookieJar = nullptr;
    // The file a GetToFile writes, and its cap.
    QFile *FFile = nullptr;
    qint64 FFileBytes = 0;
    qint64 FMaxFileBytes = 0;
    bool FTransfer = false;
    // What a redirect needs to go on: the agent, the hops so far, and a
    // form body that a 307 or 308 sends again (null for none).
    QByteArray FUserAgent;
    int FHops = 0;
    bool FRedirecting = false;
    QByteArray FPostType;
    QByteArray FPostBody;
};

// The network access manager every client shares (main thread). Proxies come
// from the system's configuration; loopback addresses are always reached
// directly.
QNetworkAccessManager *VtNetworkManager();

// True for an http or https address with a host: the only addresses the
// program requests or opens.
bool VtIsWebUrl(const QUrl &url);

// True for an https address, or an http address on this machine (127.0.0.1,
// ::1, localhost): the only addresses to which secrets may be sent.
bool VtIsSecureOrLoopbackUrl(const QUrl &url);
// The two addresses have one origin: the same scheme, host and port (the
// scheme's default port counted), letters of any case.
bool VtSameOrigin(const QUrl &a, const QUrl &b);

// A service address: the base address held in the setting (scheme, host,
// optional port and folder; trailing "/" ignored) followed by the path and
// the query. Invalid (empty) when the setting is empty or not an http or
// https address: the service then counts as not configured.
QUrl VtServiceUrl(const QString &baseAddress, const QString &path, const QUrlQuery &query = QUrlQuery());
QString VtServiceSetting(const QString &settingKey);
