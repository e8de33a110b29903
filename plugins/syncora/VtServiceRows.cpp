/*
 * Turns the tables downloaded from two bookkeeping services into detail records. A file function
 * loads the file, a parse function walks its data rows, and a row writer maps column positions to
 * one record, which it adds to the XML writer if the date lies in the range. The row and column
 * positions are fixed in the code; no heading is checked. Failures come back as false with a text
 * in status, which may be null.
 */
#include "VtServiceRows.h"

#include "VtError.h"
#include "VtHtmlDocument.h"
#include "VtSheetFile.h"

namespace {

const QString InExError = QStringLiteral("解析收支数据时发生错误：");
const QString SheetError = QStringLiteral("解析数据时发生错误：");

// Runs the row writers; an error ends the parse with the form's prefix.
template <typename Body>
bool Guarded(const QString &prefix, QString *status, Body body)
{
    // An exception from one row ends the whole loop in body. Records added before it stay in the
    // writer, since nothing here takes them back.
    try {
        body();
        return true;
    } catch (const std::exception &e) {
        if (status)
            *status = prefix + VtExceptionMessage(e);
        return false;
    }
}

bool ReadFirstTable(const QString &fileName, QList<QStringList> &rows, QString *status)
{
    TVtHtmlDocument page;
    if (!page.LoadFile(fileName)) {
        if (status)
            *status = InExError + page.ErrorText();
        return false;
    }
    const auto table = page.TableRows();
    // A page without a table is an error, while a table without data rows passes and gives no
    // records.
    if (!table) {
        if (status)
            *status = InExError + QStringLiteral("页面中没有表格");
        return false;
    }
    rows = *table;
    return true;
}

} // namespace

QString VtJizhanglaAmount(const QString &text)
{
    // "￥1,234.50" becomes "1234.50"; other characters stay as they are.
    QString amount = text;
    amount.remove(QStringLiteral("￥"));
    amount.remove(QLatin1Char(','));
    return amount;
}

void VtJizhanglaWriteInEx(const QStringList &row, const TDetailRange &range, TDetailXmlWriter &xml)
{
    // Ten characters hold the date, so a time after it is cut: "2023-05-06 12:30" gives
    // "2023-05-06".
    const QString date = VtRowFieldLeft(row, 0, 10);
    if (!range.Contains(date))
        return;
    // A row is an expense only when column 3 is exactly "0". Column 2 "35" with column 3 "0" gives
    // an expense with CreditA "35"; column 3 "80" gives an income with DebitA "80".
    const bool income = VtRowField(row, 3) != QLatin1String("0");
    TDetailTran t;
    t.TypeID = income ? dtiIncome : dtiExpense;
    t.TranType = VtDetailTypeText(t.TypeID);
    t.TranDate = date;
    t.Category = VtRowField(row, 5);
    t.SubCategory = VtRowField(row, 6);
    t.CateType = income ? dctIncome : dctExpense;
    t.AcctA = VtRowField(row, 4);
    const QString amountElement = income ? QStringLiteral("DebitA") : QStringLiteral("CreditA");
    (income ? t.DebitA : t.CreditA) = VtRowField(row, income ? 3 : 2);
    t.Payee = VtRowField(row, 7);
    t.TranPlace = VtRowField(row, 8);
    t.Comment = VtRowField(row, 1) + QLatin1Char(':') + VtRowField(row, 9);
    t.Elements = {QStringLiteral("TranType"), QStringLiteral("TranDate"), QStringLiteral("Category"),
                  QStringLiteral("AcctA"),    amountElement,              QStringLiteral("Payee"),
                  QStringLiteral("TranPlace"), QStringLiteral("Comment")};
    xml.AddTran(t);
}

void VtJizhanglaWriteDebtRight(const QStringList &row, const TDetailRange &range, TDetailXmlWriter &xml)
{
    const QString date = VtRowFieldLeft(row, 0, 10);
    if (!range.Contains(date))
        return;
    const QString type = VtRowField(row, 1);
    const QString amount = VtJizhanglaAmount(VtRowField(row, 3));
    // Any type other than 借入 is written as lent. 借入 with "￥500.00" gives CreditA and DebitB
    // "500.00"; another type puts the amount in DebitA and CreditB.
    const bool borrowed = type == QStringLiteral("借入");
    TDetailTran t;
    t.TranType = type;
    t.TypeID = borrowed ? dtiBorrow : dtiLend;
    t.TranDate = date;
    t.AcctA = QStringLiteral("债权债务");
    t.AcctB = VtRowField(row, 4);
    t.Payee = VtRowField(row, 2);
    t.Comment = VtRowField(row, 5);
    t.Elements = {QStringLiteral("TranType"), QStringLiteral("TranDate"), QStringLiteral("AcctA"),
                  QStringLiteral("AcctB")};
    if (borrowed) {
        t.CreditA = amount;
        t.DebitB = amount;
        t.Elements << QStringLiteral("CreditA") << QStringLiteral("DebitB");
    } else {
        t.DebitA = amount;
        t.CreditB = amount;
        t.Elements << QStringLiteral("DebitA") << QStringLiteral("CreditB");
    }
    t.Elements << QStringLiteral("Payee") << QStringLiteral("Comment");
    xml.AddTran(t);
}

bool VtJizhanglaParseInEx(const QList<QStringList> &rows, const TDetailRange &range, TDetailXmlWriter &xml,
                          QString *status)
{
    return Guarded(InExError, status, [&] {
        // The first two rows and the last are left out: of 10 rows, indexes 2 to 8 are written.
        // The index is signed, so an empty table gives the bound -2 and no pass.
        for (qsizetype i = 2; i <= rows.size() - 2; ++i)
            VtJizhanglaWriteInEx(rows.at(i), range, xml);
    });
}

bool VtJizhanglaParseDebtRight(const QList<QStringList> &rows, const TDetailRange &range, TDetailXmlWriter &xml,
                               QString *status)
{
    return Guarded(InExError, status, [&] {
        // Here the last row is read too: of 10 rows, indexes 2 to 9 are written.
        for (qsizetype i = 2; i < rows.size(); ++i)
            VtJizhanglaWriteDebtRight(rows.at(i), range, xml);
    });
}

bool VtJizhanglaParseInExFile(const QString &fileName, const TDetailRange &range, TDetailXmlWriter &xml,
                              QString *status)
{
    QList<QStringList> rows;
    // A failed read ends here and leaves its own text in status.
    return ReadFirstTable(fileName, rows, status) && VtJizhanglaParseInEx(rows, range, xml, status);
}

bool VtJizhanglaParseDebtRightFile(const QString &fileName, const TDetailRange &range, TDetailXmlWriter &xml,
                                   QString *status)
{
    QList<QStringList> rows;
    return ReadFirstTable(fileName, rows, status) && VtJizhanglaParseDebtRight(rows, range, xml, status);
}

void VtNetBigWriteRow(const QStringList &row, const TDetailRange &range, TDetailXmlWriter &xml)
{
    const QString date = VtRowFieldLeft(row, 0, 10);
    if (!range.Contains(date))
        return;
    const QString type = VtRowField(row, 1);
    // Only 收入 is an income; any other type is written as an expense, with its amount in CreditA.
    const bool income = type == QStringLiteral("收入");
    TDetailTran t;
    t.TranType = type;
    t.TypeID = income ? dtiIncome : dtiExpense;
    t.TranDate = date;
    t.Category = VtRowField(row, 5);
    t.CateType = income ? dctIncome : dctExpense;
    t.AcctA = VtRowField(row, 7);
    (income ? t.DebitA : t.CreditA) = VtRowField(row, 3);
    t.Payee = VtRowField(row, 6);
    t.TranPlace = VtRowField(row, 4);
    t.Comment = VtRowField(row, 2) + QLatin1Char(':') + VtRowField(row, 8);
    t.Elements = {QStringLiteral("TranType"), QStringLiteral("TranDate"), QStringLiteral("Category"),
                  QStringLiteral("AcctA"),    income ? QStringLiteral("DebitA") : QStringLiteral("CreditA"),
                  QStringLiteral("Payee"),    QStringLiteral("TranPlace"), QStringLiteral("Comment")};
    xml.AddTran(t);
}

bool VtNetBigParseSheets(const TVtSheetFile &file, const TDetailRange &range, TDetailXmlWriter &xml,
                         QString *status)
{
    return Guarded(SheetError, status, [&] {
        for (int sheet = 0; sheet < file.SheetCount(); ++sheet) {
            // Reading starts at row 5 of each sheet. The first empty cell in column 1 ends that
            // sheet only; the next sheet is still read.
            for (int r = 5; r <= file.RowCount(sheet); ++r) {
                if (file.Cell(sheet, r, 1).isEmpty())
                    break;
                QStringList row;
                // Cells count from 1 and the list from 0, so the date in cell 1 becomes index 0
                // and the amount in cell 4 index 3.
                for (int c = 1; c <= 14; ++c)
                    row << file.Cell(sheet, r, c);
                VtNetBigWriteRow(row, range, xml);
            }
        }
    });
}

bool VtNetBigParseFile(const QString &fileName, const TDetailRange &range, TDetailXmlWriter &xml, QString *status)
{
    TVtSheetFile file;
    // A workbook that cannot be loaded gets a text of its own, without the SheetError prefix.
    if (!file.LoadXlsFile(fileName)) {
        if (status)
            *status = QStringLiteral("不能打开Excel文件，请重新下载");
        return false;
    }
    return VtNetBigParseSheets(file, range, xml, status);
}
