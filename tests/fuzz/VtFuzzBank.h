// One input of the bank-file harness: its first byte picks the bank (modulo
// 5: 中国工商银行, 交通银行, 中国银行, 中国农业银行, 中国建设银行), the rest
// is the bank's detail file (建行's: a workbook or a saved detail page). Every record the rules take is written into a detail
// document over a range wide enough for any date, which is then serialised.
#pragma once

#include "VtBankRecord.h"
#include "VtCcbRows.h"
#include "VtDetailXml.h"
#include "VtSheetFile.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryFile>
#include <exception>

namespace vtfuzz {

// The readers of workbooks read from a file: the bytes go into a temporary
// one named ".xls" for the length of the call.
template <typename Read>
void WithTempXls(const QByteArray &bytes, Read read)
{
    QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX.xls"));
    if (!temp.open())
        return;
    temp.write(bytes);
    temp.flush();
    read(temp.fileName());
}

inline void RunBank(const QByteArray &input)
{
    if (input.isEmpty())
        return;
    using namespace quilmor;
    const int bank = static_cast<unsigned char>(input[0]) % 5;
    const QByteArray file = input.mid(1);
    const TDateTime from = TDateTime::Encode(1, 1, 1);
    const TDateTime end = TDateTime::Encode(9999, 12, 31);
    if (bank == 4) {
        WithTempXls(file, [&](const QString &path) {
            TDetailXmlWriter doc(dskBank, VtCcbBankName(), from, end);
            QString status;
            VtCcbParseFile(path, TDetailRange{from, end}, doc, &status);
            (void)doc.ToText().size();
        });
        return;
    }
    const TBankRules *rules[] = {&VtIcbcRules(), &VtBankCommRules(), &VtBocRules(), &VtAbcRules()};
    TDetailXmlWriter doc(dskBank, rules[bank]->Bank, from, end);
    TBankRecordWriter writer(*rules[bank], doc, from, end);
    const TBankRowSink sink = [&writer](const QStringList &row) { writer.WriteXML(row); };
    try {
        if (bank == 3) {
            WithTempXls(file, [&](const QString &path) {
                TVtSheetFile sheet;
                if (sheet.LoadXlsFile(path))
                    VtParseAbcSheet(sheet, sink);
            });
        } else {
            const QStringList lines = VtBankTextLines(file);
            if (bank == 0)
                VtParseIcbcLines(lines, sink);
            else if (bank == 1)
                VtParseBankCommLines(lines, sink);
            else
                VtParseBocLines(lines, sink);
        }
    } catch (const std::exception &) {
        // A refused file is an answer, not a fault.
    }
    (void)doc.ToText().size();
}

} // namespace vtfuzz
