#include "VtInfoArchive.h"

#include <zip.h>

namespace {

struct TZipHolder
{
    zip_t *za = nullptr;
    ~TZipHolder()
    {
        if (za)
            zip_discard(za);
    }
};

struct TZipFileHolder
{
    zip_file_t *file = nullptr;
    ~TZipFileHolder()
    {
        if (file)
            zip_fclose(file);
    }
};

QString ZipText(const char *text)
{
    return QString::fromLocal8Bit(text ? text : "");
}

} // namespace

bool VtReadInfoArchive(const QByteArray &zipBytes, const QString &password, qint64 entryCap, qint64 totalCap,
                       QList<TVtArchiveEntry> &entries, QString &errorText)
{
    entries.clear();
    errorText.clear();
    // libzip reads no bytes at all as an archive without entries.
    if (zipBytes.isEmpty()) {
        errorText = QStringLiteral("资料文件是空的");
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the caller's bytes in place; the archive is discarded
    // before they go.
    zip_source_t *source = zip_source_buffer_create(zipBytes.constData(), zip_uint64_t(zipBytes.size()), 0, &error);
    if (!source) {
        errorText = QStringLiteral("资料文件无法读取：") + ZipText(zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    TZipHolder archive;
    archive.za = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive.za) {
        zip_source_free(source);
        errorText = QStringLiteral("资料文件不是有效的压缩文件：") + ZipText(zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    const QByteArray key = password.toUtf8();
    const zip_int64_t count = zip_get_num_entries(archive.za, 0);
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.za, zip_uint64_t(i), 0, &stat) < 0) {
            errorText = QStringLiteral("资料文件已损坏：") + ZipText(zip_strerror(archive.za));
            return false;
        }
        const QString name = (stat.valid & ZIP_STAT_NAME) ? QString::fromUtf8(stat.name) : QString();
        if (name.endsWith(QLatin1Char('/')))
            continue;
        if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(entryCap)
            || qint64(stat.size) > totalCap - total) {
            errorText = QStringLiteral("资料文件中的内容过大：") + name;
            return false;
        }
        TZipFileHolder entry;
        entry.file = zip_fopen_index_encrypted(archive.za, zip_uint64_t(i), 0, key.constData());
        if (!entry.file) {
            errorText = QStringLiteral("资料文件无法打开：") + ZipText(zip_strerror(archive.za));
            return false;
        }
        // The stated size is the cap of what is read: a damaged header that
        // understates it cannot make the reader run on.
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        qint64 read = 0;
        while (read < qint64(stat.size)) {
            const zip_int64_t n = zip_fread(entry.file, data.data() + read, zip_uint64_t(qint64(stat.size) - read));
            if (n < 0) {
                errorText = QStringLiteral("资料文件已损坏：") + ZipText(zip_file_strerror(entry.file));
                return false;
            }
            if (n == 0)
                break;
            read += n;
        }
        if (read != qint64(stat.size)) {
            errorText = QStringLiteral("资料文件已损坏：") + name;
            return false;
        }
        char extra = 0;
        if (zip_fread(entry.file, &extra, 1) != 0) {
            errorText = QStringLiteral("资料文件已损坏：") + name;
            return false;
        }
        total += read;
        entries.append({name, data});
    }
    return true;
}
