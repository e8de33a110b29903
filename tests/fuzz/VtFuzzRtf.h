// One input of the RTF harness: the plain-text reader a stored diary entry
// in RTF opens through.
#pragma once

#include "VtRtfText.h"

#include <QByteArray>

namespace vtfuzz {

inline void RunRtf(const QByteArray &bytes)
{
    (void)VtRtfToPlainText(bytes);
    (void)VtRtfToPlainText(QByteArray("{\\rtf1") + bytes);
}

} // namespace vtfuzz
