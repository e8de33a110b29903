// The reading of 随手记's export: the first worksheet, a heading in row 1
// and one record a row from row 2 (columns A to K), up to the first row
// whose type cell (A) is empty.
//
// The first pass learns the kinds of the accounts (AcctList, name=code,
// sorted, no exact duplicates); the second writes one detail record a row
// within the range: adjustments (type holds "变更"), income and expense
// (type holds "收入" or "支出") and transfers and loans (every other type),
// the latter by the kinds of their two accounts.
#pragma once

#include "VtDateValue.h"
#include "VtDetailXml.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TVtSheetFile;

namespace syncora {

// The kind codes of the first pass.
enum TFeideeAcctKind : int {
    fakCard = 50,     // a credit card with an opening debt
    fakReceivable = 43,
    fakPayable = 52,
    fakBank = 11,
    fakPayment = 15,  // an account whose name holds "支"
};

class TFeideeSheet
{
public:
    // The records go into xml; rows dated outside [fromDate, endDate]
    // (calendar days) are skipped.
    TFeideeSheet(TDetailXmlWriter &xml, const TDateTime &fromDate, const TDateTime &endDate);

    // Both passes over the first worksheet. Raises EVtError for a date that
    // does not read.
    void Read(const TVtSheetFile &file);
    void FirstPass(const TVtSheetFile &file);
    void SecondPass(const TVtSheetFile &file);

    // The entries "name=code" in their sorted order.
    QStringList AcctList() const;
    // The code of the first sorted entry of the name; 0 when none.
    int AcctKind(const QString &name) const;
    void AddAcct(const QString &name, int code);

    // One record of a row of 11 texts (columns A to K); false when the row
    // lies outside the range.
    bool WriteInExXML(const QStringList &ARow);
    bool WriteAdjustXML(const QStringList &ARow);
    bool WriteTransferXML(const QStringList &ARow);
    // Whichever of the three the row's type asks for.
    bool WriteXML(const QStringList &ARow);

    // The 11 texts of a row of the first sheet.
    static QStringList Row(const TVtSheetFile &file, int row);
    static constexpr int Columns = 11;

private:
    bool InRange(const QStringList &ARow) const;
    static QString DateOf(const QStringList &ARow);
    static QString TimeOf(const QStringList &ARow);
    static TDetailTran OneAccountRecord(const QStringList &ARow, const QString &type, TDetailTypeID typeId,
                                        const QString &amountElement, bool withCategory);

    TDetailXmlWriter &FXml;
    TDateTime FFromDate;
    TDateTime FEndDate;
    // (name, code), sorted by "name=code".
    QList<QPair<QString, int>> FAccts;
};

} // namespace syncora
