// The HTTP component of a service form: one request at a time, GET or POST,
// the POST's form variables (multipart or form-encoded) for the next request
// only, and a call that returns when the reply is complete.
//
// While a request runs the event loop keeps going (painting, timers, the
// network), but of the user's input only what goes to the form's stop
// control gets through: a click elsewhere, a key press or a close request is
// dropped. Stop (the stop control) and the time-out end the request with an
// empty reply and no error; a connection or protocol failure, an HTTP status
// other than 2xx and a reply beyond the size limit are raised as EVtError
// with a message that holds no address query, form variable or reply.
//
// Each component keeps its cookies in memory for its own life (one form, one
// dialog); gzip replies arrive inflated; no header of our own is sent.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkCookieJar;
class QWidget;
class TVtHttpClient;

class TSyncHttp : public QObject
{
    Q_OBJECT
public:
    enum TMethod { hmGet, hmPost };
    static constexpr int DefaultTimeoutSeconds = 180;
    // The reply limit when the setting holds none: generous for a year of
    // records in a spreadsheet.
    static constexpr qint64 DefaultMaxReplyBytes = 64LL * 1024 * 1024;
    // The setting that may raise or lower the reply limit (bytes).
    static QString MaxReplySettingKey() { return QStringLiteral("Syncora/MaxReplyBytes"); }

    explicit TSyncHttp(QObject *parent = nullptr);
    ~TSyncHttp() override;

    TMethod Method() const { return FMethod; }
    void SetMethod(TMethod value) { FMethod = value; }
    bool MultipartPost() const { return FMultipart; }
    void SetMultipartPost(bool value) { FMultipart = value; }
    // A named form variable for the next POST; they go in the order added.
    void AddFormVariable(const QString &name, const QString &value) { FVariables.append({name, value}); }

    int TimeoutSeconds() const { return FTimeoutSeconds; }
    void SetTimeoutSeconds(int value);
    qint64 MaxReplyBytes() const { return FMaxReplyBytes; }
    void SetMaxReplyBytes(qint64 value);

    // The control whose input still reaches it while a request runs.
    void SetStopControl(QWidget *control);

    // Sends the request and returns once it is over. Raises EVtError on a
    // failure; after Stop or the time-out the reply is empty.
    void Execute(const QUrl &url);
    // Ends the running request (nothing when none runs).
    void Stop();
    bool Busy() const;
    // How the last request ended.
    bool Stopped() const { return FStopped; }
    bool TimedOut() const { return FTimedOut; }

    // The component's cookies: a login made elsewhere (a form's browser) is
    // copied in here so the requests carry it.
    QNetworkCookieJar *CookieJar() const;

    const QByteArray &ReplyBytes() const { return FReply; }
    // The reply decoded as VtDecodePage does, one entry a line.
    QStringList ReplyLines() const;

    // The multipart body of the variables with the boundary given (exposed
    // for the tests of the wire form).
    static QByteArray MultipartBody(const QList<QPair<QString, QString>> &variables, const QByteArray &boundary);

private:
    TVtHttpClient *FClient = nullptr;
    TMethod FMethod = hmPost;
    bool FMultipart = true;
    QList<QPair<QString, QString>> FVariables;
    int FTimeoutSeconds = DefaultTimeoutSeconds;
    qint64 FMaxReplyBytes = DefaultMaxReplyBytes;
    QPointer<QWidget> FStopControl;
    QByteArray FReply;
    bool FStopped = false;
    bool FTimedOut = false;
};

// A page's bytes as text: read once as GB18030 and upper-cased, a text that
// holds "UTF-8" anywhere is decoded as UTF-8, any other as GB18030 (bytes
// that are not are replaced). Lines are joined by CR LF with a CR LF after
// the last; an empty reply gives an empty text.
QString VtDecodePage(const QByteArray &bytes);
