// What every fuzz harness shares: a Qt application object and private
// settings.
#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace vtfuzz {

inline void InitApplication(int *argc, char ***argv)
{
    // Settings of its own, never the user's.
    static QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", (settings.path() + QStringLiteral("/cfg")).toLocal8Bit());
    static QCoreApplication app(*argc, *argv);
}

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace vtfuzz
