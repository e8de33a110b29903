/*
 * Lets one process act as the first copy and carries requests from later starts to it.
 * TryFirstCopy takes the lock and then starts the server; a process that gets false from it can
 * call SendRestoreRequest or SendOpenRequest instead. On the receiving side a connection passes
 * through AcceptConnection, ReadRequest and FinishRequest, which emits a signal or ignores the
 * bytes. The bytes read so far live in a property of the socket, and a null property marks the
 * connection as answered.
 */
#include "VtSingleInstance.h"

#include "DmUnit.h"
#include "VtError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "vantrel.instance")

namespace {

// A connection that has not delivered its request by then is dropped.
constexpr int kRequestTimeoutMs = 2000;
const char *const kBufferProperty = "vtRequestBuffer";

} // namespace

TVtSingleInstance::TVtSingleInstance(const QString &programPath, QObject *parent) : QObject(parent)
{
    const QString folder = RuntimeFolder();
    // Both names stay empty: TryFirstCopy then answers true without a lock, and SendRequest
    // answers false.
    if (folder.isEmpty())
        return; // no private folder: the program runs as the first copy
    const QString base = folder + QLatin1Char('/') + InstanceKey(programPath);
    FLockFileName = base + QStringLiteral(".lock");
    FServerName = base + QStringLiteral(".sock");
}

TVtSingleInstance::~TVtSingleInstance()
{
    // The server closes while the lock is still held: closing removes the socket file, and after
    // an unlock that name could already belong to a new copy.
    if (FServer)
        FServer->close();
    if (FLock && FHoldsLock)
        FLock->unlock();
}

QString TVtSingleInstance::InstanceKey(const QString &programPath)
{
    // Resolves symbolic links, so a start through a link gets the same key; the result is empty
    // when the file does not exist.
    QString path = QFileInfo(programPath).canonicalFilePath();
    if (path.isEmpty())
        path = QFileInfo(programPath).absoluteFilePath();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(qulonglong(::getuid())));
    hash.addData(QByteArrayView("\n", 1));
    hash.addData(path.toUtf8());
    return QStringLiteral("vantrel-") + QString::fromLatin1(hash.result().toHex().left(24));
}

QString TVtSingleInstance::RuntimeFolder()
{
    try {
        return VtPrivateRuntimeDir();
    } catch (const std::exception &e) {
        qCWarning(lcInstance).noquote() << VtExceptionMessage(e);
        return QString();
    }
}

QByteArray TVtSingleInstance::RestoreRequest()
{
    return QByteArrayLiteral("vantrel:restore\n");
}

bool TVtSingleInstance::IsRestoreRequest(const QByteArray &data)
{
    return data == RestoreRequest();
}

namespace {
const QByteArray kOpenHead = QByteArrayLiteral("vantrel:open\n");
} // namespace

QByteArray TVtSingleInstance::OpenRequest(const QString &bookFile)
{
    const QByteArray path = bookFile.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 1366 characters of three bytes each make 4098
    // bytes and are refused.
    if (!QDir::isAbsolutePath(bookFile) || path.size() > MaxPathBytes)
        return QByteArray();
    return kOpenHead + path + '\n';
}

QString TVtSingleInstance::ParseOpenRequest(const QByteArray &data)
{
    if (!data.startsWith(kOpenHead) || !data.endsWith('\n'))
        return QString();
    // Cuts off the 13 bytes of the head and the closing line break: 16 bytes in all leave a path
    // of 2, such as "/a". The head alone gives a length of -1, which mid takes as "to the end", so
    // the path is empty and refused.
    const QByteArray path = data.mid(kOpenHead.size(), data.size() - kOpenHead.size() - 1);
    if (path.isEmpty() || path.size() > MaxPathBytes)
        return QString();
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and non-ASCII
    // paths would be refused as control characters.
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return QString();
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call. The decoding happens in the assignment to text, so hasError is asked after it.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(path);
    if (decode.hasError() || !QDir::isAbsolutePath(text))
        return QString();
    return text;
}

qsizetype TVtSingleInstance::RequestLimit()
{
    // 13 bytes of head, 4096 of path and the line break make 4110, against 16 for the restore
    // request.
    return std::max<qsizetype>(RestoreRequest().size(), kOpenHead.size() + MaxPathBytes + 1);
}

bool TVtSingleInstance::Listening() const
{
    return FServer && FServer->isListening();
}

bool TVtSingleInstance::TryFirstCopy()
{
    if (FLockFileName.isEmpty())
        return true;
    if (!FLock) {
        FLock = std::make_unique<QLockFile>(FLockFileName);
        // The copy owns the lock as long as its process lives, however long
        // that is; only a dead owner makes the lock stale.
        FLock->setStaleLockTime(0);
    }
    if (FLock->tryLock(0)) {
        // Set before Listen, which removes a leftover socket only when this flag is true.
        FHoldsLock = true;
        // The lock names the program's user and process: the owner's alone,
        // as every file the program writes.
        VtMakePrivate(FLockFileName);
        qCInfo(lcInstance).noquote() << "first copy: lock taken" << FLockFileName;
        Listen();
        return true;
    }
    if (FLock->error() == QLockFile::LockFailedError) {
        qCInfo(lcInstance).noquote() << "second start: another copy holds" << FLockFileName;
        return false;
    }
    // The lock cannot be had at all: run as the first copy.
    qCWarning(lcInstance).noquote() << "the lock file cannot be used; running as the first copy" << FLockFileName;
    Listen();
    return true;
}

void TVtSingleInstance::Listen()
{
    if (!FServer) {
        FServer = new QLocalServer(this);
        // Takes effect when listen creates the socket, so it has to come first.
        FServer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(FServer, &QLocalServer::newConnection, this, &TVtSingleInstance::AcceptConnection);
    }
    // A socket left by a copy that ended abnormally; the lock proves that
    // copy gone. Without the lock nothing is removed.
    if (FHoldsLock)
        QLocalServer::removeServer(FServerName);
    if (FServer->listen(FServerName))
        qCInfo(lcInstance).noquote() << "first copy: listening on" << FServerName;
    else
        qCWarning(lcInstance).noquote() << "cannot listen on" << FServerName << FServer->errorString();
}

void TVtSingleInstance::AcceptConnection()
{
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        socket->setParent(this);
        // An empty QByteArray is still a value, so in Qt 6 this property is not null and the
        // connection counts as open.
        socket->setProperty(kBufferProperty, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { FinishRequest(socket); });
        // Counts from the accept, not from the last byte. With the socket as context, the timer's
        // call is dropped once the socket is deleted.
        QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] { FinishRequest(socket); });
        // Bytes that came in before readyRead was connected may bring no further signal, so they
        // are read here.
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void TVtSingleInstance::ReadRequest(QLocalSocket *socket)
{
    if (socket->property(kBufferProperty).isNull())
        return; // already answered
    QByteArray buffer = socket->property(kBufferProperty).toByteArray();
    const qsizetype limit = RequestLimit();
    // One byte over the limit is enough to show that a request is too long, so no more is ever
    // buffered.
    buffer += socket->read(limit + 1 - buffer.size());
    socket->setProperty(kBufferProperty, buffer);
    // A request ends with its last line break; anything longer is none.
    const bool complete = IsRestoreRequest(buffer)
                          || (buffer.startsWith(kOpenHead) && buffer.size() > kOpenHead.size() && buffer.endsWith('\n'))
                          || (!buffer.startsWith(kOpenHead) && buffer.endsWith('\n'));
    if (complete || buffer.size() > limit)
        FinishRequest(socket);
}

// Reached from a complete read, a disconnect or the timeout; the first call settles the connection
// and later ones return at once.
void TVtSingleInstance::FinishRequest(QLocalSocket *socket)
{
    const QVariant pending = socket->property(kBufferProperty);
    if (pending.isNull())
        return;
    // Cleared before the signals and abort, because abort can emit disconnected and so call this
    // method again.
    socket->setProperty(kBufferProperty, QVariant());
    QByteArray buffer = pending.toByteArray();
    // Picks up bytes still unread at a disconnect or timeout. Extra bytes behind a restore request
    // also land here and make it invalid.
    if (buffer.size() <= RequestLimit())
        buffer += socket->read(RequestLimit() + 1 - buffer.size());
    const QString bookFile = ParseOpenRequest(buffer);
    if (IsRestoreRequest(buffer)) {
        qCInfo(lcInstance) << "restore request received";
        emit RestoreRequested();
    } else if (!bookFile.isEmpty()) {
        qCInfo(lcInstance) << "open request received";
        emit OpenRequested(bookFile);
    } else {
        qCInfo(lcInstance) << "connection ignored: not the restore request";
    }
    socket->abort();
    // This can run inside one of the socket's own signals, so the socket must not be deleted
    // directly.
    socket->deleteLater();
}

bool TVtSingleInstance::SendRestoreRequest(int timeoutMs) const
{
    return SendRequest(RestoreRequest(), timeoutMs);
}

bool TVtSingleInstance::SendOpenRequest(const QString &bookFile, int timeoutMs) const
{
    // Resolved against this process's working directory, which may differ from the running copy's.
    const QByteArray request = OpenRequest(QFileInfo(bookFile).absoluteFilePath());
    if (request.isEmpty()) {
        qCInfo(lcInstance) << "second start: the book's path cannot be sent";
        return false;
    }
    return SendRequest(request, timeoutMs);
}

bool TVtSingleInstance::SendRequest(const QByteArray &request, int timeoutMs) const
{
    if (FServerName.isEmpty() || request.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(timeoutMs)) {
        qCInfo(lcInstance).noquote() << "second start: no running copy answers on" << FServerName;
        return false;
    }
    if (socket.write(request) != request.size()
        || (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(timeoutMs))) {
        qCInfo(lcInstance) << "second start: the restore request could not be written";
        return false;
    }
    // No reply is read, so true means written, not acted upon. Connecting, writing and
    // disconnecting each wait separately: with 3000 ms a call can take about 9 seconds.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    qCInfo(lcInstance) << (request == RestoreRequest() ? "second start: restore request sent"
                                                       : "second start: open request sent");
    return true;
}
