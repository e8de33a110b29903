// One running copy of the program per user and program file.
//
// The first copy holds a lock file and listens on a local socket, both in the
// program's private runtime folder and both named after the user and the program's
// path; only the same user can connect. A later start finds the lock held,
// sends one request over the socket and ends: the fixed restore request, or,
// when it was started with a book, the open request naming that book's
// absolute path (no other argument passes). The running copy acts on these
// two requests and ignores anything else a connection brings.
//
// A copy that ended abnormally leaves its lock file and socket behind. The
// lock counts as free once its owner process is gone (QLockFile's stale
// detection), and only then is the old socket removed, so two live copies
// never share the name.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class TVtSingleInstance : public QObject
{
    Q_OBJECT
public:
    // Names the lock and the socket after the program file; takes nothing yet.
    explicit TVtSingleInstance(const QString &programPath, QObject *parent = nullptr);
    // Stops listening and releases the lock.
    ~TVtSingleInstance() override;

    // Decides whether this is the first copy. True: the lock is ours (or it
    // cannot be had at all, in which case the program still runs as the first
    // copy) and the socket listens for the restore request. False: another
    // live copy holds the lock.
    bool TryFirstCopy();
    // Sends the restore request to the running copy, waiting at most
    // timeoutMs for each step; true when it was written. False when nobody
    // listens (the running copy is not that far yet).
    bool SendRestoreRequest(int timeoutMs = 3000) const;
    // Sends the open request for a book file (made absolute) in the same way.
    bool SendOpenRequest(const QString &bookFile, int timeoutMs = 3000) const;

    bool HoldsLock() const { return FHoldsLock; }
    bool Listening() const;
    const QString &LockFileName() const { return FLockFileName; }
    const QString &ServerName() const { return FServerName; }

    // "vantrel-" followed by a digest of the user's ID and the program's
    // canonical path.
    static QString InstanceKey(const QString &programPath);
    // The program's private runtime folder (VtPrivateRuntimeDir: in
    // XDG_RUNTIME_DIR, else in the user's cache folder, never a shared name in
    // the temporary folder); '' when it cannot be made.
    static QString RuntimeFolder();
    // The one request a second start sends.
    static QByteArray RestoreRequest();
    // Whether the bytes a connection brought are exactly that request.
    static bool IsRestoreRequest(const QByteArray &data);
    // "vantrel:open", a line break, the absolute path in UTF-8 and a line
    // break; '' for a path that is not absolute or too long.
    static QByteArray OpenRequest(const QString &bookFile);
    // The book path of a well-formed open request: one absolute path of
    // valid UTF-8 without control characters, at most MaxPathBytes long;
    // '' for anything else.
    static QString ParseOpenRequest(const QByteArray &data);
    static constexpr int MaxPathBytes = 4096;

signals:
    // A second start asked the running copy to come back to the front.
    void RestoreRequested();
    // A second start asked the running copy to open a book.
    void OpenRequested(const QString &bookFile);

private:
    void Listen();
    void AcceptConnection();
    void ReadRequest(QLocalSocket *socket);
    void FinishRequest(QLocalSocket *socket);
    bool SendRequest(const QByteArray &request, int timeoutMs) const;
    // The most bytes a request can have.
    static qsizetype RequestLimit();

    QString FLockFileName;
    QString FServerName;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer *FServer = nullptr;
    bool FHoldsLock = false;
};
