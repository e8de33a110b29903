// One input of the backup harness: a file offered as a backup archive,
// checked and restored over a book with and without a password. Whatever the
// archive holds, nothing is written outside the book's own path.
#pragma once

#include "VtProgram.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace vtfuzz {

inline void RunBackup(const QString &scratchDir, const QByteArray &bytes)
{
    const QDir dir(scratchDir);
    const QString archive = dir.filePath(QStringLiteral("fuzz.zip"));
    const QString book = dir.filePath(QStringLiteral("book.vtb"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(bytes);
    }
    (void)TVtPack::IsBackupArchive(archive);
    // The book's name the restore list reads from the archive.
    QString name;
    qint64 size = -1;
    (void)TVtPack::FirstEntry(archive, name, size);
    TVtPack::TUnpackFault fault = TVtPack::TUnpackFault::None;
    (void)TVtPack::UnPackBook(archive, book, QString(), &fault);
    (void)TVtPack::UnPackBook(archive, book, QStringLiteral("fuzz"));
    QFile::remove(book);
    QFile::remove(archive);
}

} // namespace vtfuzz
