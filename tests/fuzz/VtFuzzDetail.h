// One input of the detail-XML harness: the check the sync host runs on what a
// plug-in hands back and the import page's reading of it (the document, then
// every reader over every record's texts), on the text read as UTF-8 and as
// UTF-16. Each line of the input also goes straight to the readers of dates,
// amounts and type texts, so they meet any text, not only what a
// well-formed document carries.
#pragma once

#include "VtSyncDetailReader.h"
#include "VtSyncPlugInHost.h"

#include <QByteArray>

namespace vtfuzz {

inline void RunDetailReaders(const QString &text)
{
    (void)VtSyncReadDate(text);
    (void)VtSyncReadMoney(text);
    (void)VtSyncReadCateType(text);
    (void)VtSyncReadAcctType(text);
    (void)VtSyncReadTypeID(text);
    (void)VtSyncTypeFromText(text);
}

inline void RunDetailDocument(const QString &xml)
{
    QString reason;
    (void)VtCheckDetailXml(xml, &reason);
    const TSyncDetailDocument document = VtReadSyncDetail(xml);
    for (const TSyncDetailRecord &record : document.Records) {
        for (auto it = record.Texts.cbegin(); it != record.Texts.cend(); ++it)
            RunDetailReaders(it.value());
        for (const QString &attribute : {record.TypeID, record.CateType, record.AcctTypeA, record.AcctTypeB})
            RunDetailReaders(attribute);
        (void)VtSyncCategoryName(record);
        (void)VtSyncBalanceText(record);
    }
}

inline void RunDetail(const QByteArray &bytes)
{
    const QString utf8 = QString::fromUtf8(bytes);
    RunDetailDocument(utf8);
    RunDetailDocument(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2));
    for (const QString &line : utf8.split(QLatin1Char('\n')))
        RunDetailReaders(line);
}

} // namespace vtfuzz
