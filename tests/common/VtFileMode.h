// A file's permission bits, for the tests that check every file the program
// writes is its owner's alone (0600), and the desktop's usual file-creation
// mask while a test writes: under it a file made the plain way is 0644, so
// a private file proves it was made private.
#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace vttest {

// The permission bits of a path (0600, 0644 ...); -1 when it is missing.
inline int FileMode(const QString &APath)
{
    struct stat info;
    if (::stat(QFile::encodeName(APath).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// The mask 022 while it lives; the earlier one comes back after.
class TUsualUmask
{
public:
    TUsualUmask() : FOld(::umask(022)) {}
    ~TUsualUmask() { ::umask(FOld); }
    TUsualUmask(const TUsualUmask &) = delete;
    TUsualUmask &operator=(const TUsualUmask &) = delete;

private:
    mode_t FOld;
};

// A file others can read (0644) holding the text, as an earlier file of the
// same name might be; false when it cannot be written.
inline bool WriteReadableFile(const QString &APath, const QByteArray &ABytes = QByteArrayLiteral("older"))
{
    QFile file(APath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ABytes) != ABytes.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(APath).constData(), 0644) == 0;
}

} // namespace vttest
