// One input of the exchange XML harness: the document reader.
#pragma once

#include "VtXMLDoc.h"

#include <QByteArray>
#include <stdexcept>

namespace vtfuzz {

inline void RunXml(const QByteArray &bytes)
{
    TVtXmlDocument doc;
    try {
        doc.LoadFromBytes(bytes, QStringLiteral("fuzz.xml"));
    } catch (const std::exception &) {
    }
}

} // namespace vtfuzz
