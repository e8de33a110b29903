// The cloud-disk client: the book's backups live in the application folder
// of the user's disk as "1.ZIP" to "7.ZIP". One client serves one dialog run:
// it signs in anew each time (nothing of the sign-in is kept), lists the
// backups, uploads one or downloads one.
//
// Every operation starts a request (or a pause) and reports its end through
// StepDone, never from inside the call; Abort ends the step under way at
// once, so the dialog's "中断" acts in the middle of a request. A failed step
// leaves its message in ErrorMsg().
//
// The service's addresses and the application's keys are settings, empty by
// default: empty means not configured, and then nothing is sent. Secrets go
// only to https addresses (or to this machine's own, for tests).
#pragma once

#include "VtOAuth.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QTimer;
class TVtHttpClient;
struct TVtHttpResult;

// The service as configured ("Cloud/..." settings).
struct TQuaiPanConfig
{
    QString OAuthServer;
    QString ContentServer;
    QString WebServer;
    QString SignUpPage;
    QString ConsumerKey;
    QString ConsumerSecret;

    static TQuaiPanConfig FromSettings();
    // Every address and both keys are set.
    bool Complete() const;
    // Why the service may not be used ('' when it may): an address that is
    // not https (and not this machine's).
    QString Refusal() const;
};

// One backup on the disk.
struct TQuaiPanFile
{
    QString Name;
    QString ModifyTime; // "yyyy-MM-dd hh:mm:ss" as the service gives it
    QDateTime Modified;
};

// The name the next backup is uploaded under: with more than six backups the
// oldest one's (it is overwritten); otherwise the first of "1.ZIP".."7.ZIP"
// that no name contains, "1.ZIP" when all are. Files oldest first.
QString VtQuaiPanUploadName(const QList<TQuaiPanFile> &files);
// The backups of a metadata reply, oldest first; false, with the message,
// when the reply is not a list of files.
bool VtParseQuaiPanFiles(const QByteArray &reply, QList<TQuaiPanFile> *files, QString *error);
// The quota of an account reply (bytes); false, with the message, when the
// reply carries none.
bool VtParseQuaiPanQuota(const QByteArray &reply, qint64 *total, qint64 *used, QString *error);
// The upload address of a locate reply; false, with the message, when there
// is none.
bool VtParseQuaiPanUploadUrl(const QByteArray &reply, QString *url, QString *error);

class TQuaiPan : public QObject
{
    Q_OBJECT
public:
    // Uses Http for every request; Http outlives the client.
    TQuaiPan(TVtHttpClient *http, QObject *parent = nullptr);
    ~TQuaiPan() override;

    void SetConfig(const TQuaiPanConfig &config) { FConfig = config; }
    const TQuaiPanConfig &Config() const { return FConfig; }
    void SetUser(const QString &userName, const QString &password);

    // Clears the state of an earlier run and checks the configuration;
    // false, with the message, when the service may not be used (nothing is
    // sent then).
    bool InitParam();

    // The steps; each ends with StepDone.
    void RequestToken();
    void WBAuthorize();
    void AccessToken();
    void AccountInfo();
    void FileDataInfo();
    void UploadLocate();
    // Uploads FUpSourceFile under the name chosen from the file list.
    void UpLoadFile();
    // Downloads the backup Source into DestFile (a name of the caller's).
    void DownFile(const QString &source, const QString &destFile);
    void DelayTime(int ms);

    // Ends the step under way; it fails with "操作已中断".
    void Abort();
    bool Running() const { return FRunning; }

    const QString &ErrorMsg() const { return FErrorMsg; }
    qint64 QuotaTotal() const { return FQuotaTotal; }
    qint64 QuotaUsed() const { return FQuotaUsed; }
    qint64 QuotaLeft() const { return FQuotaLeft; }
    const QList<TQuaiPanFile> &Files() const { return FFiles; }
    const QString &UpDestFile() const { return FUpDestFile; }
    const QString &UpLoadUrl() const { return FUpLoadUrl; }
    TMyOAuth *OAuth() const { return FOAuth.get(); }

    // The archive to upload.
    QString FUpSourceFile;
    // The longest the sign-in may take.
    int AuthorizeTimeoutMs = 20000;
    // Caps of a download (the archive) and the time a transfer may stall.
    qint64 MaxDownloadBytes = 0;
    // Where each new signing object takes its time stamp and nonce (tests).
    std::function<void(TMyOAuth &)> OnNewOAuth;

signals:
    void StepDone(bool ok);
    // Bytes of the transfer so far and its expected total.
    void TransferProgress(qint64 done, qint64 total);

private:
    using TReplyHandler = std::function<void(const TVtHttpResult &)>;
    // Sends a signed GET (or POST of the file) and hands the reply on.
    void SignedGet(const QString &base, const QString &path, const QString &query, const QString &errorPrefix,
                   const TReplyHandler &onOk);
    void Send(const std::function<bool()> &start, const QString &errorPrefix, const TReplyHandler &onOk);
    void HttpFinished(const TVtHttpResult &result);
    void Finish(bool ok, const QString &error = QString());
    void FinishLater(bool ok, const QString &error);
    bool Allowed(const QUrl &url, const QString &errorPrefix);
    QString AuthoriseAddress() const;
    QString CheckAddress() const;
    void AuthorisePageReached(const TVtHttpResult &result, bool posted);
    static QString ReplyError(const TVtHttpResult &result);

    TVtHttpClient *FHttp;
    TQuaiPanConfig FConfig;
    std::unique_ptr<TMyOAuth> FOAuth;
    QString FUserName;
    QString FPassWord;
    bool FinishOauth = false;
    bool FRunning = false;
    QString FErrorMsg;
    QString FErrorPrefix;
    TReplyHandler FOnReply;
    QTimer *FDelay = nullptr;
    QTimer *FAuthTimer = nullptr;
    qint64 FQuotaTotal = 0;
    qint64 FQuotaUsed = 0;
    qint64 FQuotaLeft = 0;
    QList<TQuaiPanFile> FFiles;
    QString FUpDestFile;
    QString FUpLoadUrl;
};
