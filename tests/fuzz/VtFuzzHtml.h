// One input of the page-reader harness: a downloaded or saved page read as
// data, then every table reading the plug-ins make of it, and the saved
// detail page of 中国建设银行 through its reader.
#pragma once

#include "VtHtmlDocument.h"
#include "VtSheetFile.h"

#include <QByteArray>

namespace vtfuzz {

inline void RunHtml(const QByteArray &bytes)
{
    TVtHtmlDocument page;
    if (!page.Load(bytes))
        return;
    (void)page.BodyText();
    (void)page.TableRows();
    (void)page.TableRows(QStringLiteral("t_data"));
    (void)page.Tables();
    // The same page saved as a statement workbook.
    TVtSheetFile sheet;
    if (sheet.LoadHtml(bytes, QStringLiteral("page.xls")))
        for (int s = 0; s < sheet.SheetCount(); ++s)
            (void)sheet.Cell(s, sheet.RowCount(s), sheet.ColCount(s));
}

} // namespace vtfuzz
