// One input of the service-rows harness: the records of 记账啦 and 网大账本.
// The bytes are read as the pages 记账啦 lets the user download (their first
// table, income-and-expense and loans), as the same tables given row by row
// (lines, cells tab-separated), and as 网大账本's workbook read as a sheet;
// every reading ends in detail XML or in the form's status text.
#pragma once

#include "VtServiceRows.h"
#include "VtSheetFile.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryFile>

namespace vtfuzz {

inline void RunServiceRows(const QByteArray &bytes)
{
    const TDetailRange range{TDateTime::Encode(2014, 1, 1), TDateTime::Encode(2014, 12, 31)};
    auto writer = [&] {
        return TDetailXmlWriter(dskService, QStringLiteral("记账啦"), range.From, range.End);
    };
    QString status;
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n')).mid(0, 400))
        rows << line.split(QLatin1Char('\t'));
    {
        TDetailXmlWriter xml = writer();
        (void)VtJizhanglaParseInEx(rows, range, xml, &status);
        (void)VtJizhanglaParseDebtRight(rows, range, xml, &status);
        (void)xml.ToText().size();
    }
    QTemporaryFile page(QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX.html"));
    if (page.open()) {
        page.write(bytes);
        page.flush();
        TDetailXmlWriter xml = writer();
        (void)VtJizhanglaParseInExFile(page.fileName(), range, xml, &status);
        (void)VtJizhanglaParseDebtRightFile(page.fileName(), range, xml, &status);
        (void)xml.ToText().size();
    }
    TVtSheetFile sheet;
    if (sheet.LoadCsv(bytes, QStringLiteral("netbig.csv"))) {
        TDetailXmlWriter xml(dskService, QStringLiteral("网大账本"), range.From, range.End);
        (void)VtNetBigParseSheets(sheet, range, xml, &status);
        (void)xml.ToText().size();
    }
    (void)status.size();
}

} // namespace vtfuzz
