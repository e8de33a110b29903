// What every fuzz harness shares: a Qt application object, private settings
// and, for the harnesses that write, one scratch book copied from the empty
// template beside the harness.
#pragma once

#include "VtLedger.h"
#include "VtTestBook.h"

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

// The book stays the same across inputs: each run is rolled back.
inline TGlobalObject &ScratchBook()
{
    static VtTestBook *book = [] {
        VtRegisterLedger();
        return new VtTestBook;
    }();
    return *book->Global();
}

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace vtfuzz
