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

#include <QList>
#include <QVariantList>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class TTransact;

// The salary, batch-entry and quick-link dialogs live in their own units of
// this layer; RegisterEntryClasses hands them to the journal. A command whose
// dialog is not handed over stays disabled.
struct TWasteBookDialogs
{
    // The salary entry: true when something was saved.
    std::function<bool()> Salary;
    // Batch entry with templates for a register (0 the whole book).
    std::function<void(int ARegisterID)> BatchEntry;
    // The quick-link choice of a register: true on OK.
    std::function<bool(int ARegisterID)> FastEnterOption;
};
void SetWasteBookDialogs(const TWasteBookDialogs &ADialogs);
const TWasteBookDialogs &WasteBookDialogs();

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
    // Selects the first row holding the transaction and scrolls it into
    // view, reading only pages around it (SelectTranRow); nothing when the
    // list holds none of its lines, or, with APlace, the row now standing
    // where it stood. True when the transaction's row was selected.
    bool ReselectTran(int ATranID, const QVariantList &APlace = {});
    void LoadTranTags();
    // The quick-entry links of the page's register, in stored order.
    void LoadFastEnter();
    // The heading's menu: the visible, open accounts by kind.
    void LoadAcctMenu();
    // Opens the cost apportionment of the selected row's category line.
    void ApportSelected();
    // The rich-text hints of the type column (a split's category lines)
    // and of the account column (the day's closing balance); empty
    // elsewhere.
    QString GetSplitHint(int ARow) const;
    QString GetAcctHint(int ARow) const;
    QString CellHint(int ACol, int ARow) const;
    // Gives the row's transaction the tag; every line of the transaction
    // (a multi-account one has several) takes it.
    void ChangeSelectedTag(const QString &ATag);

    // The filters (see the combo boxes) beside the base's dates and
    // account group.
    int FInexType = -1;
    QString FTranTag;

    // --- components
    QList<QToolButton *> ALinkList;
    QScrollArea *PslFastLink = nullptr;
    QMenu *pmacct = nullptr;
    QAction *btnsalary = nullptr;
    QAction *atbatchenter = nullptr;
    QAction *atFastEnterOption = nullptr;
    QAction *atreplace = nullptr;
    QAction *atapport = nullptr;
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
    void SetControlsState() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AfterPaste(int ATranID) override;
    void TagMenuPopup();
    bool FFillingTags = false;
};
