// One input of the detail-XML harness: the check the sync host runs on what a
// plug-in hands back, on the text read as UTF-8 and as UTF-16.
#pragma once

#include "VtSyncPlugInHost.h"

#include <QByteArray>

namespace vtfuzz {

inline void RunDetail(const QByteArray &bytes)
{
    QString reason;
    (void)VtCheckDetailXml(QString::fromUtf8(bytes), &reason);
    (void)VtCheckDetailXml(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                              bytes.size() / 2),
                           &reason);
}

} // namespace vtfuzz
