// One input of the exchange XML harness: the document reader, then every
// built kind's import and net update of the document into a book, rolled
// back afterwards.
#pragma once

#include "VtGlobal.h"
#include "VtXML.h"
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

// The kinds read the document into the book inside one outer transaction
// that is rolled back, so nothing of an input stays for the next one.
inline void RunXmlImport(TGlobalObject &global, const QByteArray &bytes)
{
    RunXml(bytes);
    TObjectXML driver(&global);
    for (int i = 0; i < driver.Count(); ++i)
        if (driver.Items(i)->IsBuilt())
            driver.Items(i)->SetNeedFromXML(true);
    for (int way = 0; way < 3; ++way) {
        int ticket = 0;
        global.BeginTrans(ticket);
        try {
            if (way == 0)
                driver.ImportFromStream(bytes, QStringLiteral("fuzz.xml"));
            else
                driver.NetUpdateFromStream(bytes, way == 2, way == 2, QStringLiteral("fuzz.xml"));
        } catch (const std::exception &) {
            // Refused input: a clear error is the expected end.
        }
        global.RollBackTrans(ticket);
    }
}

} // namespace vtfuzz
