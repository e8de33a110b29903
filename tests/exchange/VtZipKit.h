// Zips entries in memory for the tests that build .xlsx workbooks.
#pragma once

#include "VtExchangeTestKit.h"

#include <QList>
#include <QPair>
#include <vector>
#include <zip.h>

namespace exchangetest {

using TEntries = QList<QPair<QString, QByteArray>>;

// A zip of the entries, deflated.
inline QByteArray ZipBytes(const TEntries &entries)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + QStringLiteral("/z.zip"));
    int err = 0;
    zip_t *z = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return QByteArray();
    // libzip reads the buffers when it closes the archive.
    std::vector<QByteArray> keep;
    keep.reserve(size_t(entries.size()));
    for (const auto &e : entries) {
        keep.push_back(e.second);
        zip_source_t *src = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t index = zip_file_add(z, e.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        // An empty entry is stored: a compressor per entry makes an archive
        // of many entries take minutes under AddressSanitizer's allocator.
        if (index >= 0 && e.second.isEmpty())
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        return QByteArray();
    }
    return ReadBytes(QString::fromLocal8Bit(path));
}

} // namespace exchangetest
