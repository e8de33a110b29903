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

#include "DetailGridPageUnit.h"
#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtUtils.h"

#include <QVariantList>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class TTransact;

class TWasteBookPage : public TDetailGridPage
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
    // The transaction of the selected row, loaded (null on the header, an
    // empty row or a row without a transaction); ARow receives the row.
    std::unique_ptr<TTransact> SelectedTransact(int &ARow) const;
    // Opens the entry dialog of a new transaction of that type for the
    // page's register.
    void AddTranByType(TTranType AType);
    void LoadTranTags();
    void ShowRegisterName();
    // Gives the row's transaction the tag; every line of the transaction
    // (a multi-account one has several) takes it.
    void ChangeSelectedTag(const QString &ATag);

    // The filters (see the combo boxes).
    TDateTime FromDate;
    TDateTime EndDate;
    int FAcctCategory = -1;
    int FInexType = -1;
    QString FTranTag;
    Money InSum;
    Money ExSum;
    int TranCount = 0;

    // --- components
    QComboBox *cbxaccount = nullptr;
    QComboBox *cbxdate = nullptr;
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
    QAction *atUpdaterecord = nullptr;
    QAction *atdelrecord = nullptr;
    QAction *atcopy = nullptr;
    QAction *atcut = nullptr;
    QAction *atpaste = nullptr;
    QAction *atmoveup = nullptr;
    QAction *atmovedown = nullptr;

protected:
    void InitializeVar() override;
    void LoadData() override;
    void DoAfterSecondClick(int ACol) override;
    void UpdateRecord() override;
    void DeleteRecord() override;

private:
    QAction *AddCommand(const char *AName, const QString &ACaption, void (TWasteBookPage::*ASlot)(),
                        const QKeySequence &AKey = QKeySequence());
    void TagMenuPopup();
    void PasteAndSelect();
    void cbxdateChange();
    bool FFillingTags = false;
};
