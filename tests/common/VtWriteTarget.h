// Where a test aims a file the program writes: the open book by another
// spelling of its name, and a disk that takes only so many bytes.
#pragma once

#include "VtError.h"
#include "VtTestBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace vttest {

// The spellings of a file's name a user may type or pick in a file dialog;
// a name relative to the working folder only where the writer is given the
// path itself (a dialog's file edit reads a relative name its own way).
inline void AddBookSpellingRows(bool ARelative = true)
{
    QTest::addColumn<QString>("spelling");
    QTest::newRow("its own name") << QStringLiteral("name");
    QTest::newRow("through a folder and back (..)") << QStringLiteral("dotdot");
    QTest::newRow("a symbolic link") << QStringLiteral("link");
    QTest::newRow("a hard link") << QStringLiteral("hardlink");
    if (ARelative)
        QTest::newRow("relative to the working folder") << QStringLiteral("relative");
}

// APath spelled as AHow says (a row of AddBookSpellingRows); the folder,
// link or hard link it needs is made in AFolder. '' when it cannot be made.
inline QString SpellPath(const QString &APath, const QString &AHow, const QString &AFolder)
{
    const QFileInfo file(APath);
    if (AHow == QLatin1String("name"))
        return file.absoluteFilePath();
    if (AHow == QLatin1String("dotdot")) {
        const QString sub = file.absolutePath() + QStringLiteral("/子文件夹");
        QDir().mkpath(sub);
        return sub + QStringLiteral("/../") + file.fileName();
    }
    const QString other = AFolder + QStringLiteral("/另一个名字.vtb");
    QFile::remove(other);
    if (AHow == QLatin1String("link"))
        return QFile::link(file.absoluteFilePath(), other) ? other : QString();
    if (AHow == QLatin1String("hardlink"))
        return ::link(QFile::encodeName(file.absoluteFilePath()).constData(), QFile::encodeName(other).constData()) == 0
                   ? other
                   : QString();
    if (AHow == QLatin1String("relative"))
        return QDir::current().relativeFilePath(file.absoluteFilePath());
    return QString();
}

// While it lives the process writes no file beyond ABytes, as on a disk
// that is full: a write past it fails (EFBIG) instead of raising the
// signal that would end the process. The earlier limit and signal come
// back after.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t ABytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = ABytes;
        FSet = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldSignal);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;
    bool Set() const { return FSet; }

private:
    rlimit FOld = {};
    void (*FOldSignal)(int) = SIG_DFL;
    bool FSet = false;
};

// The whole of a file ('' when it cannot be read).
inline QByteArray FileBytes(const QString &APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A book open here (VtTestBook) and a spelling of its name (a row of
// AddBookSpellingRows), with the book's bytes before the test aims at it.
struct TOpenBookTarget
{
    explicit TOpenBookTarget(const QString &AHow)
        : Target(SpellPath(Book.Path(), AHow, Dir.path())), Before(FileBytes(Book.Path()))
    {
    }
    // The book's file holds what it held.
    bool Unchanged() const { return !Before.isEmpty() && FileBytes(Book.Path()) == Before; }

    VtTestBook Book;
    QTemporaryDir Dir;
    QString Target;
    QByteArray Before;
};

// The message of the EVtError that AWork raises; '' when it raises none.
inline QString RaisedMessage(const std::function<void()> &AWork)
{
    try {
        AWork();
    } catch (const EVtError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace vttest
