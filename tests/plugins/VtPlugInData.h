// The committed inputs of the plug-ins' readers (tests/plugins/data: pages,
// workbooks written by tools/mkxls, and the detail XML they must give) and
// the comparison with a golden document.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

#ifndef VT_PLUGIN_DATA
#error "VT_PLUGIN_DATA names tests/plugins/data"
#endif

namespace vtplugin {

inline QString DataFile(const QString &name)
{
    return QStringLiteral(VT_PLUGIN_DATA "/") + name;
}

inline QByteArray ReadData(const QString &name)
{
    QFile file(DataFile(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    return file.readAll();
}

// A file of the bytes in the folder; its path, empty when it could not be
// written.
inline QString WriteFile(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A copy of a data file at the path, last modified at the stamp (so a test
// sees whether a reader touched it); false when it could not be made.
inline bool CopyDataFile(const QString &name, const QString &path, const QDateTime &stamp)
{
    if (!QFile::copy(DataFile(name), path))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(stamp, QFileDevice::FileModificationTime);
}

// The document equals the golden file. With VT_UPDATE_GOLDEN set the file is
// written instead (review the change before committing it).
inline bool SameAsGolden(const QString &actual, const QString &golden)
{
    if (qEnvironmentVariableIsSet("VT_UPDATE_GOLDEN")) {
        QFile file(DataFile(golden));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(actual.toUtf8());
        return true;
    }
    const QString expected = QString::fromUtf8(ReadData(golden));
    if (actual == expected)
        return true;
    qWarning().noquote() << "differs from" << golden << ":\n" << actual;
    return false;
}

} // namespace vtplugin
