// One running copy of the program per user and program file.
//
// The first copy holds a lock file and listens on a local socket, both in the
// program's private runtime folder and both named after the user and the program's
// path. A later start finds the lock held, sends the fixed restore request
// over the socket and ends; it passes nothing else (no file name, no
// arguments). The running copy acts on that one request and ignores anything
// else a connection brings.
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

signals:
    // A second start asked the running copy to come back to the front.
    void RestoreRequested();

private:
    void Listen();
    void AcceptConnection();
    void ReadRequest(QLocalSocket *socket);
    void FinishRequest(QLocalSocket *socket);

    QString FLockFileName;
    QString FServerName;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer *FServer = nullptr;
    bool FHoldsLock = false;
};
