// The sync page's conversion of a plug-in's records into transactions of
// the open book, apart from the page's widgets: one review row read from its
// cells (texts, and the IDs the matching step gave them), then entered
// through the ledger's transaction classes with its run link. The records
// come from web pages and bank files, so nothing here trusts them: a row that
// does not fit is answered with the reason, never entered in part.
#pragma once

#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtUtils.h"

#include <QString>
#include <functional>

class TGlobalObject;
class TTransact;
class TAcctBasicItem;

// One review row.
struct TRowTran
{
    TDateTime TranDate;
    TTranType TranType = ttTransfer;
    QString Category;
    int CategoryID = 0;
    QString AcctA;
    int AcctIDA = 0;
    QString CurrA;
    int CurrIDA = 0;
    Money DebitA;
    Money CreditA;
    QString ObjeA;
    int ObjeIDA = 0;
    QString AcctB;
    int AcctIDB = 0;
    QString CurrB;
    int CurrIDB = 0;
    Money DebitB;
    Money CreditB;
    QString ObjeB;
    int ObjeIDB = 0;
    Money Quantity;
    Money Price;
    Money Fee;
    Money Amount;
    Money Balance;
    QString Institution;
    QString TranNum;
    QString TranPlace;
    QString TranTag;
    QString Payee;
    QString Comment;
};

// The columns of the review grid.
enum TSyncTranColumn : int {
    stcImport = 0, stcResult, stcDate, stcType, stcCategory, stcAcctA, stcCurrA, stcDebitA, stcCreditA,
    stcObjeA, stcAcctB, stcCurrB, stcDebitB, stcCreditB, stcObjeB, stcQuantity, stcPrice, stcFee, stcAmount,
    stcBalance, stcInstitution, stcTranNum, stcTranPlace, stcTranTag, stcPayee, stcComment, stcCount
};

// The reason of a row whose date names no day.
QString VtSyncDateError();

// The review row of a grid row: text(col) is a column's text, id(col) the
// object the matching step gave it. False, with msg saying why, when the
// row's date or an amount does not read.
bool VtSyncRowFromCells(const std::function<QString(int col)> &text, const std::function<int(int col)> &id,
                        TRowTran &row, QString &msg);

// Enters review rows into the open book as one run's records (syncId, the
// run's SyncMaster), each record marked with the run's input way.
class TSyncRowImport
{
public:
    TSyncRowImport(TGlobalObject &global, int syncId, int inputWay);

    // The new transaction's ID, or 0 with msg saying why.
    int ImportRow(const TRowTran &row, QString &msg);

    // Called inside a row's database transaction after its transaction was
    // added and before its run link is (tests inject a failure here).
    std::function<void(int tranId)> OnRowAdded;

private:
    int ImportInex(const TRowTran &ARowTran, QString &AMsg);
    int ImportAdjust(const TRowTran &ARowTran, QString &AMsg);
    int ImportTwoSided(const TRowTran &ARowTran, int ADirection, TTranType ATranType, bool AMulti, QString &AMsg);
    // The rule check, then Add with the row's run link in one database
    // transaction.
    int EnterTransact(TTransact &ATransact, QString &AMsg);
    void SetTexts(TTransact &ATransact, const TRowTran &ARowTran) const;
    TGlobalObject &Global() const { return FGlobal; }

    TGlobalObject &FGlobal;
    int FSyncID = 0;
    int FInputWay = 0;
};
