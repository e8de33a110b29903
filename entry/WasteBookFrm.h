// The journal page: the account-side ledger lines of the book's transactions
// in date order, one grid row per line, with the base-currency totals of the
// shown income and expense. With business tag 0 it shows the whole book;
// with a register ID only the transactions of that register, and a
// transaction added here belongs to that register.
//
// Grid columns: 0 TranID (hidden, the row key), 1 type ordinal (hidden),
// 2 status icon, 3 date, 4 type and category, 5 currency, 6 income,
// 7 expense, 8 account, 9 comment, 10 payee, 11 tag.
#pragma once

#include "InexBookPage.h"

#include <QVariantList>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class TTransact;

class TWasteBookPage : public TInexBookPage
{
    Q_OBJECT

public:
    enum Col : int {
        colTranID, colTranType, colFlag, colDate, colCaption, colCurr, colDebit, colCredit,
        colAcct, colComment, colPayee, colTag, colCount
    };

    explicit TWasteBookPage(QWidget *parent = nullptr);
    ~TWasteBookPage() override;

    void ActivatePage() override;
    // A dialog saved a new transaction while this page was current: reload
    // and select it. A changed transaction is not handled here.
    void RecordAdded(int tranId) override;

    // The query of the current filters; the values its placeholders take
    // go into AParams in order.
    QString GetWasteSql(QVariantList &AParams) const;
    void LoadWasteBook();
    // Selects the first row holding the transaction and centres it; nothing
    // when no row holds it.
    void ReselectTran(int ATranID);
    void LoadTranTags();
    // Gives the row's transaction the tag; every line of the transaction
    // (a multi-account one has several) takes it.
    void ChangeSelectedTag(const QString &ATag);

    // The filters (see the combo boxes) beside the base's dates and
    // account group.
    int FInexType = -1;
    QString FTranTag;

    // --- components
    QComboBox *cbxinex = nullptr;
    QComboBox *cbxtrantag = nullptr;
    QLabel *lblsum = nullptr;
    QMenu *timbelongregister = nullptr;
    QAction *ataddinex = nullptr;
    QAction *atAddIncome = nullptr;
    QAction *atAddExpense = nullptr;
    QAction *atAddDeposit = nullptr;
    QAction *atAddWithDraw = nullptr;
    QAction *ataddtransfer = nullptr;
    QAction *atmoveup = nullptr;
    QAction *atmovedown = nullptr;

protected:
    void InitializeVar() override;
    void LoadData() override;
    void DoAfterSecondClick(int ACol) override;
    void UpdateRecord() override;
    void DeleteRecord() override;

private:
    void AfterPaste(int ATranID) override;
    void TagMenuPopup();
    bool FFillingTags = false;
};
