// The detail XML a sync plug-in hands back: one document rooted at "ROOT"
// with the source ("Vendor" for a bookkeeping service, "Bank" for a bank),
// the range and one "Tran" per record of the source, in the source's order.
//
// The document travels as UTF-16 text in memory. Its declaration names
// "GB2312" for the readers that look at it; nothing re-encodes the text.
// Dates are written "yyyy-MM-dd HH:mm:ss", the time left out at midnight.
#pragma once

#include "VtDateValue.h"

#include <QList>
#include <QString>
#include <QStringList>

// The "TypeID" values the plug-ins write: ordinals of the transaction types.
enum TDetailTypeID : int {
    dtiAdjust = 1,
    dtiIncome = 2,
    dtiExpense = 3,
    dtiTransfer = 5,
    dtiLend = 43,
    dtiBorrow = 44,
    dtiGather = 45,
    dtiPay = 46,
    dtiPayForRepaid = 51,
};

// The usual "TranType" text of a TypeID ("转账" for a transfer, as the banks
// write it); empty for a value the plug-ins do not write.
QString VtDetailTypeText(int typeId);

// "CateType" of "Category".
enum TDetailCateType : int { dctNone = -1, dctIncome = 0, dctExpense = 1 };

// One record. Element texts are written as they are; an empty one means
// "nothing".
struct TDetailTran
{
    QString TranType;
    int TypeID = dtiExpense;
    QString TranDate;
    QString TranTime;
    QString Category;
    QString SubCategory; // the attribute is written only when not empty
    TDetailCateType CateType = dctNone;
    QString AcctA;
    QString DebitA;
    QString CreditA;
    QString AcctB;
    QString DebitB;
    QString CreditB;
    QString Payee;
    QString TranPlace;
    QString Institution;
    QString TranTag;
    QString Comment;
    QString TranBalance;
    QString TranNum;
    // The children this record writes, in this order, when the source fixes
    // a list per record kind; empty: the writer's subset in its order.
    // Names outside VtDetailTranElements are left out.
    QStringList Elements;
};

// The children of "Tran" in the order they are written.
const QStringList &VtDetailTranElements();

enum TDetailSourceKind { dskService, dskBank };

class TDetailXmlWriter
{
public:
    // A source writes the subset of the children its records have (in the
    // order of VtDetailTranElements whatever the order given); all by default.
    TDetailXmlWriter(TDetailSourceKind kind, const QString &source, const TDateTime &fromDate,
                     const TDateTime &endDate, const QStringList &elements = VtDetailTranElements());

    void AddTran(const TDetailTran &tran) { FTrans.append(tran); }
    int TranCount() const { return int(FTrans.size()); }

    // The whole document; with no record it still holds the header and an
    // empty "TranList".
    QString ToText() const;

    static QString DateText(const TDateTime &value);

private:
    TDetailSourceKind FKind;
    QString FSource;
    TDateTime FFromDate;
    TDateTime FEndDate;
    QStringList FElements;
    QList<TDetailTran> FTrans;
};
