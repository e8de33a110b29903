// The records of the two services that deliver a year at a time: 记账啦's
// income-and-expense and loans tables (pages the service lets the user
// download) and 网大账本's yearly workbook. Each function turns the source's
// rows into detail records of the range and reports a failure as the text the
// form's status line shows; nothing here touches the network or a window.
#pragma once

#include "VtDetailRows.h"
#include "VtDetailXml.h"

#include <QList>
#include <QString>
#include <QStringList>

class TVtSheetFile;

// 记账啦. Rows are the cells' texts, trimmed, row by row.
// The income-and-expense table: rows 2 to count - 2 (the two heading rows
// and the totals row are never records); a table of two rows or fewer has
// none.
bool VtJizhanglaParseInEx(const QList<QStringList> &rows, const TDetailRange &range, TDetailXmlWriter &xml,
                          QString *status);
// The loans table: rows 2 to the last.
bool VtJizhanglaParseDebtRight(const QList<QStringList> &rows, const TDetailRange &range, TDetailXmlWriter &xml,
                               QString *status);
// The same over the downloaded page, read as data (its first table).
bool VtJizhanglaParseInExFile(const QString &fileName, const TDetailRange &range, TDetailXmlWriter &xml,
                              QString *status);
bool VtJizhanglaParseDebtRightFile(const QString &fileName, const TDetailRange &range, TDetailXmlWriter &xml,
                                   QString *status);
// One record each; raise EVtError for a date that is no date.
void VtJizhanglaWriteInEx(const QStringList &row, const TDetailRange &range, TDetailXmlWriter &xml);
void VtJizhanglaWriteDebtRight(const QStringList &row, const TDetailRange &range, TDetailXmlWriter &xml);
// "￥1,200.00" -> "1200.00".
QString VtJizhanglaAmount(const QString &text);

// 网大账本: every sheet from row 5, each up to its first row with column A
// empty; columns A to N.
bool VtNetBigParseSheets(const TVtSheetFile &file, const TDetailRange &range, TDetailXmlWriter &xml,
                         QString *status);
// The downloaded workbook; "不能打开Excel文件，请重新下载" when it does not open.
bool VtNetBigParseFile(const QString &fileName, const TDetailRange &range, TDetailXmlWriter &xml,
                       QString *status);
void VtNetBigWriteRow(const QStringList &row, const TDetailRange &range, TDetailXmlWriter &xml);
