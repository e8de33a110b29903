// The reference-data archives: password-protected zip archives, each entry one
// document in the book-exchange XML vocabulary. They come from the network,
// so every size is capped and an entry is refused before it is read when its
// stated size is over the cap.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct TVtArchiveEntry
{
    QString Name; // as stored in the archive; only for messages
    QByteArray Data;
};

// Reads the file entries of an archive held in memory, in archive order
// (folders are skipped). False, with the reason in errorText, when the bytes
// are no zip archive, the password is wrong, an entry is damaged or over
// entryCap bytes, or the entries together exceed totalCap bytes.
bool VtReadInfoArchive(const QByteArray &zipBytes, const QString &password, qint64 entryCap, qint64 totalCap,
                       QList<TVtArchiveEntry> &entries, QString &errorText);
