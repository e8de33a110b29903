/*
 * Turns rows of the bank's tables and spreadsheets into detail records, all through VtCcbWriteRow,
 * which picks the rules of the layout and leaves the rest to TBankRecordWriter. VtCcbParseFile
 * tries the file as a workbook first and hands it to VtCcbParseSheet; otherwise it reads it as
 * HTML and passes the table to VtCcbWriteTable. The two parsers turn exceptions into a false
 * answer and a status text, while VtCcbWriteTable lets them reach its caller. Records written
 * before a failing row are not taken back here.
 */
#include "VtCcbRows.h"

#include "VtBankRecord.h"
#include "VtError.h"
#include "VtExchange.h"
#include "VtHtmlDocument.h"
#include "VtSheetFile.h"

#include <QFile>

namespace {

const QString ParseError = QStringLiteral("解析数据时发生错误：");
const QString NotOpened = QStringLiteral("不能打开Excel文件，请重新下载");

void SetStatus(QString *status, const QString &text)
{
    if (status)
        *status = text;
}

} // namespace

QString VtCcbBankName()
{
    return QStringLiteral("中国建设银行");
}

void VtCcbWriteRow(const QStringList &row, TCcbLayout layout, const TDetailRange &range, TDetailXmlWriter &xml)
{
    const quilmor::TBankRules &rules = layout == clLong ? quilmor::VtCcbLongRules() : quilmor::VtCcbShortRules();
    quilmor::TBankRecordWriter(rules, xml, range.From, range.End).WriteXML(row);
}

bool VtCcbWriteTable(const QList<QStringList> &rows, TCcbLayout layout, const TDetailRange &range,
                     TDetailXmlWriter &xml)
{
    if (rows.size() <= 2)
        return false;
    // With 5 rows the indexes 1 to 3 are written: 0 is the heading and 4 the totals row.
    for (qsizetype i = 1; i <= rows.size() - 2; ++i) {
        QStringList row = rows.at(i);
        for (QString &cell : row) {
            if (cell == QLatin1String("\\"))
                cell.clear();
        }
        try {
            VtCcbWriteRow(row, layout, range, xml);
        } catch (const EVtError &e) {
            // The number counts from 1 and includes the heading, so index 1 is reported as 第2行.
            throw EVtError(QStringLiteral("第%1行：").arg(i + 1) + e.Message());
        }
    }
    return true;
}

bool VtCcbParseSheet(const TVtSheetFile &file, const TDetailRange &range, TDetailXmlWriter &xml, QString *status)
{
    try {
        // Sheet rows count from 1, so r goes into the message unchanged. A sheet of fewer than 7
        // rows writes nothing and still answers true.
        for (int r = 7; r <= file.RowCount(0); ++r) {
            const QString first = file.Cell(0, r, 1);
            if (first.isEmpty() || first.contains(QStringLiteral("仅供参考")))
                break;
            QStringList row;
            for (int c = 1; c <= 10; ++c)
                row << file.Cell(0, r, c);
            try {
                VtCcbWriteRow(row, clLong, range, xml);
            } catch (const EVtError &e) {
                throw EVtError(QStringLiteral("第%1行：").arg(r) + e.Message());
            }
        }
        return true;
    } catch (const std::exception &e) {
        SetStatus(status, ParseError + VtExceptionMessage(e));
        return false;
    }
}

bool VtCcbParseFile(const QString &fileName, const TDetailRange &range, TDetailXmlWriter &xml, QString *status)
{
    TVtSheetFile sheet;
    if (sheet.LoadXlsFile(fileName))
        return VtCcbParseSheet(sheet, range, xml, status);

    // Not a workbook: a detail page the bank's site let the user save. It is
    // read here as data; it is neither renamed nor shown, so its scripts never
    // run.
    QFile file(fileName);
    if (file.size() > TVtHtmlDocument::MaxInputBytes || !file.open(QIODevice::ReadOnly)) {
        SetStatus(status, NotOpened);
        return false;
    }
    // The read is bounded again because the file can grow after its size was checked.
    const QByteArray bytes = file.read(TVtHtmlDocument::MaxInputBytes + 1);
    const std::optional<QString> text = VtDecodeText(bytes);
    if (!text || !text->contains(QStringLiteral("<tbody>"))) {
        SetStatus(status, NotOpened);
        return false;
    }
    TVtHtmlDocument page;
    if (!page.Load(bytes)) {
        SetStatus(status, ParseError + page.ErrorText());
        return false;
    }
    try {
        // A page without 摘要, or without the table t_data, writes nothing and still counts as read.
        if (page.BodyText().contains(QStringLiteral("摘要"))) {
            if (const auto rows = page.TableRows(QStringLiteral("t_data")))
                VtCcbWriteTable(*rows, clShort, range, xml);
        }
        return true;
    } catch (const std::exception &e) {
        SetStatus(status, ParseError + VtExceptionMessage(e));
        return false;
    }
}
