// 中国建设银行's detail rows: the result table of its web banking (read page
// by page by the capture), the detail spreadsheet and the detail page a user
// saved from the bank. Two layouts: the long one of the bank's pages and
// spreadsheets, the short one of saved pages, whose position 2 is the place
// and position 7 the whole remark.
#pragma once

#include "VtDetailRows.h"
#include "VtDetailXml.h"

#include <QList>
#include <QString>
#include <QStringList>

class TVtSheetFile;

enum TCcbLayout { clLong, clShort };

// The bank's name, the "Bank" of its documents.
QString VtCcbBankName();

// The range filter, then a transfer to "我的现金" when the row mentions "ATM"
// or "现金", else an income or expense record. Raises EVtError for a date
// that is no date.
void VtCcbWriteRow(const QStringList &row, TCcbLayout layout, const TDetailRange &range, TDetailXmlWriter &xml);
// The records of a result table ("t_data"): rows 1 to count - 2 (the
// headings and the totals row are never records), a cell shown as "\" read
// as empty. A table of two rows or fewer gives none and answers false.
bool VtCcbWriteTable(const QList<QStringList> &rows, TCcbLayout layout, const TDetailRange &range,
                     TDetailXmlWriter &xml);
// The first sheet from row 7 up to a row whose column A is empty or holds
// "仅供参考"; columns A to J in the long layout.
bool VtCcbParseSheet(const TVtSheetFile &file, const TDetailRange &range, TDetailXmlWriter &xml, QString *status);
// A chosen detail file: a spreadsheet, else a saved page (an HTML text with
// "<tbody>", whatever the file's name) read in place in the short layout,
// else "不能打开Excel文件，请重新下载". The file is only read.
bool VtCcbParseFile(const QString &fileName, const TDetailRange &range, TDetailXmlWriter &xml, QString *status);
