/*
 * Decides where the program keeps its data and writes files that only their owner can read. The
 * kind of drive the program runs from, or a marker file beside it, selects between a folder next
 * to the program and one in the user's documents; missing folders are created on the way.
 * Whole-file writes go through one routine that fills a temporary file and swaps it in at the end,
 * after a shared, mutex-guarded list of open books has ruled out the target as a book in use. The
 * rest answers small questions about fonts, versions and files by extension.
 */
#include "DmUnit.h"
#include "VtError.h"
#include "VtSettings.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef VANTREL_VERSION_MAJOR
#define VANTREL_VERSION_MAJOR 0
#define VANTREL_VERSION_MINOR 0
#endif

namespace {

QString ProgramDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    // Qt returns an empty path while no application object exists.
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return dir;
}

// /sys/class/block/<dev>/removable of the device (or its parent disk).
bool BlockDeviceRemovable(const QString &device)
{
    // The canonical path resolves links under /dev to the kernel's device name, which is what
    // /sys/class/block uses. A device that cannot be resolved counts as removable.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return true;
    QString sysPath = QStringLiteral("/sys/class/block/") + name;
    QFileInfo sys(sysPath);
    if (!sys.exists())
        return true;
    // A partition's removable flag sits on its disk, one level up.
    for (const QString &candidate : {sys.canonicalFilePath() + QStringLiteral("/removable"),
                                     QFileInfo(sys.canonicalFilePath()).path() + QStringLiteral("/removable")}) {
        // The first flag that opens decides. For sda1 the file beside the partition is missing, so
        // the one in the parent folder sda is read.
        QFile f(candidate);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}

} // namespace

bool IsRemovableDrive()
{
    const QStorageInfo info(ProgramDir());
    // Unknown storage counts as removable, which in turn makes IsPortableMode true.
    if (!info.isValid())
        return true;
    const QByteArray type = info.fileSystemType();
    if (type == "iso9660" || type == "udf")
        return false; // optical disc
    static const QList<QByteArray> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs",
                                              "fuse.sshfs", "9p", "afs", "davfs", "fuse.davfs2"};
    if (network.contains(type))
        return true;
    const QByteArray device = info.device();
    // Without a device node there is no flag to look up, so the file system type decides: the
    // types listed here count as fixed, everything else as removable.
    if (!device.startsWith("/dev/"))
        return type != "ext4" && type != "ext3" && type != "ext2" && type != "xfs"
               && type != "btrfs" && type != "overlay" && type != "tmpfs" && type != "zfs"
               && type != "f2fs";
    return BlockDeviceRemovable(QString::fromLocal8Bit(device));
}

bool IsPortableMode()
{
    // A removable drive is portable without the marker file, and the folder is not tested for
    // writing.
    if (IsRemovableDrive())
        return true;
    const QString dir = ProgramDir();
    if (!QFile::exists(dir + QStringLiteral("/portable.txt")))
        return false;
    // Beside an installed program the folder is not the user's to write;
    // portable mode only makes sense where the data can be kept.
    return QFileInfo(dir).isWritable();
}

namespace {

// Creates Folder and its missing parents; the folders made here are the
// owner's alone. Raises naming the folder and the system's reason.
void MakeFolderPath(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    QString probe = absolute;
    while (!probe.isEmpty() && !QFileInfo(probe).exists()) {
        // Prepending puts parents before children. If /home/u/Documents is missing,
        // /home/u/Documents/Vantrel yields first Documents, then Vantrel, the order mkdir needs.
        missing.prepend(probe);
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            break;
        probe = parent;
    }
    for (const QString &path : std::as_const(missing)) {
        // EEXIST is no failure: another process may have made the folder since the probe. Whether
        // it really is a folder is checked after the loop.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            throw EVtError(QStringLiteral("无法创建数据文件夹“") + absolute + QStringLiteral("”：")
                           + QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Also catches a plain file already standing at the path, for which the loop had nothing to
    // create.
    if (!QFileInfo(absolute).isDir())
        throw EVtError(QStringLiteral("无法创建数据文件夹“") + absolute + QStringLiteral("”：")
                       + QString::fromLocal8Bit(std::strerror(ENOTDIR)));
}

} // namespace

QString GetDataPath()
{
    QString folder;
    if (IsPortableMode()) {
        folder = ProgramDir() + QStringLiteral("/data");
    } else {
        QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (docs.isEmpty())
            docs = QDir::homePath() + QStringLiteral("/Documents");
        folder = docs + QStringLiteral("/Vantrel");
    }
    if (!QFileInfo(folder).isDir())
        MakeFolderPath(folder);
    // Runs on each call, so a folder that already existed with wider permissions is narrowed too.
    VtMakePrivate(folder);
    return folder + QLatin1Char('/');
}

// The mask holds for the whole process: a file requested with 0666 comes out as 0600, a folder
// with 0777 as 0700.
void VtKeepNewFilesPrivate()
{
    ::umask(077);
}

void VtMakePrivate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.ownerId() != ::getuid())
        return;
    // A folder needs the execute bit as well, or its owner could not enter it.
    const mode_t mode = info.isDir() ? 0700 : 0600;
    ::chmod(QFile::encodeName(path).constData(), mode);
}

void VtWritePrivateFile(const QString &fileName, const QByteArray &bytes)
{
    VtWritePrivateFileBy(fileName, [&](const TVtPieceWriter &write) { write(bytes); });
}

namespace {

struct TOpenBookFile
{
    // Serves only as a key to compare; it is never dereferenced.
    const void *Holder;
    QString FileName;
    dev_t Device;
    ino_t Inode;
};

QMutex &OpenBookMutex()
{
    static QMutex mutex;
    return mutex;
}

// Callers must hold OpenBookMutex for as long as they use the returned reference.
std::vector<TOpenBookFile> &OpenBookFiles()
{
    static std::vector<TOpenBookFile> files;
    return files;
}

} // namespace

void VtNoteOpenBookFile(const void *holder, const QString &fileName)
{
    // Keeps one entry per holder. It must run before the lock below is taken, since it locks the
    // same non-recursive mutex itself. If the new file cannot be found, the holder is left with no
    // entry.
    VtForgetOpenBookFile(holder);
    struct stat st = {};
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return;
    const QMutexLocker lock(&OpenBookMutex());
    OpenBookFiles().push_back(TOpenBookFile{holder, QFileInfo(fileName).absoluteFilePath(), st.st_dev, st.st_ino});
}

void VtForgetOpenBookFile(const void *holder)
{
    const QMutexLocker lock(&OpenBookMutex());
    std::vector<TOpenBookFile> &files = OpenBookFiles();
    files.erase(std::remove_if(files.begin(), files.end(), [&](const TOpenBookFile &f) { return f.Holder == holder; }),
                files.end());
}

// Returns an empty string when writing is allowed, otherwise the message for the user. A file that
// does not exist yet cannot be an open book and passes.
QString VtOpenBookWriteRefusal(const QString &fileName)
{
    if (fileName.isEmpty())
        return QString();
    // stat follows links and resolves ".." on the disk itself; a hard link
    // shares the inode.
    struct stat st = {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return QString();
    const QMutexLocker lock(&OpenBookMutex());
    for (const TOpenBookFile &book : std::as_const(OpenBookFiles())) {
        // Inode numbers repeat across file systems, so only the pair with the device identifies a
        // file.
        if (book.Device == st.st_dev && book.Inode == st.st_ino)
            return QStringLiteral("“%1”是正在使用的账簿文件，写在它上面会毁掉账簿，所以没有写入。请另选一个文件名。")
                .arg(QDir::toNativeSeparators(fileName));
    }
    return QString();
}

// An error of 0 means the system gave no reason, and the caller's fallback text is used.
QString VtFileErrorText(int error, const QString &fallback)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("磁盘配额已用完");
    case EFBIG:
        return QStringLiteral("文件超过了系统允许的大小");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入的权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case EIO:
        return QStringLiteral("读写磁盘时发生错误");
    case 0:
        return fallback;
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The target keeps its old contents until commit renames the finished temporary file over it. Any
// error raised before that, also one from produce itself, leaves the older file untouched.
void VtWritePrivateFileBy(const QString &fileName, const std::function<void(const TVtPieceWriter &write)> &produce)
{
    const QString refusal = VtOpenBookWriteRefusal(fileName);
    if (!refusal.isEmpty())
        throw EVtError(refusal);
    QSaveFile file(fileName);
    // The system's errno of the step that failed, read before Qt's own
    // bookkeeping can change it.
    const auto fail = [&](int error) {
        throw EVtError(QStringLiteral("无法写入文件“%1”：%2").arg(fileName, VtFileErrorText(error, file.errorString())));
    };
    // Cleared so that a value left by some earlier call is not reported as the reason; if it stays
    // 0, the message uses Qt's own text.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        fail(errno);
    // Set before the first byte is written, so the contents never lie in a file that others can
    // read.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(errno);
    // Dropped unless committed: the temporary file goes with the error.
    produce([&](const QByteArray &bytes) {
        errno = 0;
        // A short write counts as a failure, just like -1.
        if (file.write(bytes) != bytes.size())
            fail(errno);
    });
    // The last bytes still sit in the file's buffer: a full disk or a size
    // limit shows only when they go out, and the file must not replace the
    // older one before that is known. fsync asks the disk itself (a network
    // or delayed-allocation file system reports there).
    errno = 0;
    if (!file.flush())
        fail(errno);
    // flush only hands Qt's buffer to the kernel, so it has to come before the sync.
    if (::fsync(file.handle()) != 0)
        fail(errno);
    errno = 0;
    if (!file.commit())
        fail(errno);
}

bool VtPreparePrivateFile(const QString &fileName)
{
    if (fileName.isEmpty() || !VtOpenBookWriteRefusal(fileName).isEmpty())
        return false;
    // No O_TRUNC: an existing file keeps its contents.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode given to open applies only when the file is created; this narrows one that was
    // already there.
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

QString VtPrivateRuntimeDir()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder;
    if (!base.isEmpty() && QFileInfo(base).isDir()) {
        folder = base + QStringLiteral("/vantrel");
    } else {
        // No runtime folder: a folder of our own in the user's cache, never a
        // shared name in the temporary folder that another user could take.
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.cache");
        folder = base + QStringLiteral("/vantrel/run");
    }
    MakeFolderPath(folder);
    VtMakePrivate(folder);
    return folder;
}

QString GetTempDir()
{
    return QDir::tempPath();
}

bool IsVistaOrLater()
{
    return true;
}

QString GetDefaultFontName()
{
    // hasFamily knows a family by any of its names; the font list gives only
    // the one in the locale's language.
    const QString preferred = QStringLiteral("微软雅黑");
    // The Chinese name is returned even when only the English one was matched, as both denote the
    // same family.
    if (QFontDatabase::hasFamily(preferred) || QFontDatabase::hasFamily(QStringLiteral("Microsoft YaHei")))
        return preferred;
    for (const char *name : {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
                             "Source Han Sans SC", "AR PL UMing CN"}) {
        const QString family = QString::fromUtf8(name);
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    // Returned without checking that it is installed; Qt substitutes another font if it is not.
    return QStringLiteral("宋体");
}

QString GetFileVersionText(const QString &fileName)
{
    const QFileInfo file(fileName);
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Only the program itself and files beside it whose names start with libvantrel carry the
    // program's version. Other files, and missing ones, give "unknown".
    if (file.exists() && file.absolutePath() == program.absolutePath()
        && (file.fileName() == program.fileName() || file.fileName().startsWith(QLatin1String("libvantrel"))))
        return QStringLiteral("%1.%2").arg(VANTREL_VERSION_MAJOR).arg(VANTREL_VERSION_MINOR);
    return QStringLiteral("unknown");
}

QString GetAppVersionText()
{
    return GetFileVersionText(QCoreApplication::applicationFilePath());
}

// The extension includes its dot and is compared without regard to case; ".*" takes everything.
// Only the last suffix counts: "a.tar.gz" matches ".gz" but not ".tar.gz". An empty or missing
// folder gives an empty list, not a null pointer.
std::unique_ptr<QStringList> FindFilesByExt(const QString &folder, const QString &ext)
{
    auto result = std::make_unique<QStringList>();
    QString dir = folder.trimmed();
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return result;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const bool all = ext == QLatin1String(".*");
    // Depth first, subfolder results appended where the subfolder was met.
    std::function<void(const QString &)> walk = [&](const QString &path) {
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo fi = it.fileInfo();
            // Links to folders are not entered, so a link pointing back up the tree cannot cause
            // endless recursion. Such a link is tested by its name like a file instead.
            if (fi.isDir() && !fi.isSymLink()) {
                walk(fi.filePath());
            } else if (all || (!fi.suffix().isEmpty()
                               && (QLatin1Char('.') + fi.suffix()).compare(ext, Qt::CaseInsensitive) == 0)) {
                result->append(fi.filePath());
            }
        }
    };
    walk(dir);
    return result;
}

QString GetInfoUpdatePassword()
{
    return VtSettingValue(QStringLiteral("Security/InfoUpdatePassword"),
                          QStringLiteral("Pq7Lm2Xz9Wc4Nr6Tb1Kv8Hs3Dy5G"))
        .toString();
}
