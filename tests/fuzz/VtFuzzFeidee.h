// One input of the 随手记 harness: the bytes as a page of the service (the
// charset rule and the line breaks) and as the export's rows (read as a
// delimited sheet, both passes over it within a fixed range).
#pragma once

#include "FeideeSheet.h"
#include "VtError.h"
#include "VtSheetFile.h"
#include "VtSyncHttp.h"

#include <QByteArray>

namespace vtfuzz {

inline void RunFeidee(const QByteArray &bytes)
{
    (void)VtDecodePage(bytes).size();
    TVtSheetFile file;
    if (!file.LoadCsv(bytes, QStringLiteral("feidee.csv")))
        return;
    TDetailXmlWriter xml(dskService, QStringLiteral("随手记"), TDateTime::Encode(2014, 11, 1),
                         TDateTime::Encode(2014, 11, 30));
    syncora::TFeideeSheet sheet(xml, TDateTime::Encode(2014, 11, 1), TDateTime::Encode(2014, 11, 30));
    try {
        sheet.Read(file);
    } catch (const EVtError &) {
        // a date that does not read ends the parse, as in the form
    }
    (void)xml.ToText().size();
}

} // namespace vtfuzz
