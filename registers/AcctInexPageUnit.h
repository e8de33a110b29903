// The common base of the registers of accounts that simply hold money (cash,
// stored-value cards, current accounts, the cash side of a securities
// account): income, expense and a running balance per row, the entry actions
// of money accounts, the plans due within three months, the month's total of
// the selected row's category against its alert limit and budget, and six
// charts of the account.
//
// Grid columns: 0 TranID (hidden; the cell's object is the row's
// CategoryID), 1 type (hidden), 2 status icon, 3 date, 4 type and category,
// 5 income, 6 expense, 7 payee, 8 comment, 9 tag (hidden at start),
// 10 balance. The balance runs backwards from the account's current balance
// (future-dated lines included), so the bottom row always shows the balance
// of today's book whatever the range.
#pragma once

#include "BaseEnterUnit.h"
#include "VtMoney.h"

class QChart;
class QChartView;
class QToolButton;
class TALProgressBar;
class TVtDateEdit;
class TVtQuery;
class TVtCurrencyEdit;
class TGlobalObject;
class TScheduleItemBase;
class TTransact;

class TAcctInexPage : public TBaseEnterPage
{
    Q_OBJECT

public:
    enum Col : int {
        colTranID, colTranType, colFlag, colDate, colCaption, colDebit, colCredit, colPayee, colComment, colTag,
        colBalance, colCount
    };
    enum PlanCol : int { pcPlanID, pcNextDate, pcName, pcAmount, pcCount };

    explicit TAcctInexPage(QWidget *parent = nullptr);
    ~TAcctInexPage() override;

    void ActivatePage() override;
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount) override;
    void ShowFixInfo() override;
    void ShowRowInfo() override;
    void ShowAcctDetail() override;
    void ShowChartOnMaster() override;
    void RefreshAcctChart() override;
    void AfterRowPushed() override;
    // One row of the register's statement into a grid row (all but the
    // balance, which the register's pager works out).
    void FillRow(TVtQuery &AQuery, int ARow);

    // The plans due up to today plus three months, of every account.
    void ShowThisMonthPlan();
    // What a plan's next occurrence amounts to in the plan list.
    static Money PlanAmount(TGlobalObject &AGlobal, const TScheduleItemBase &APlan, const TTransact &ARecord);
    // Enters the plan of that GridPlan row (a double-click).
    void EnterPlanRow(int ARow);
    void DrawAcctChart(const QString &AChartName);
    // "打印": the chart drawn last, on the printer the user picks.
    void PrintChart();
    // The category of the transaction's detail row; 0 when none.
    int GetTranCategoryID(int ATranID) const;
    // The hint of a grid cell: the split's category lines (HTML) on the
    // income and expense columns of a split row.
    QString GridHint(int ACol, int ARow) const;
    // The column-4 text of a register row, from a row of the register's
    // statement (ShortName, TranType, CategoryName, AcctName): the type and
    // category as the journal captions them, then the other account.
    static QString CaptionOf(const TVtQuery &AQuery);
    static QString CaptionOf(const QString &AShortName, int ATranType, const QString &ACategoryName,
                             const QString &AAcctName);
    // The category of the selected row (the object of column 0), 0 when
    // none can be read.
    int SelectedCategoryID() const;
    // Whether an ID lies in the income and expense range of the generator.
    static bool IsInexCategoryID(int AID);

    // The entry actions.
    QAction *actaddinex = nullptr;
    QAction *atexpense = nullptr;
    QAction *actincome = nullptr;
    QAction *actsplitinex = nullptr;
    QAction *acttransfer = nullptr;
    QAction *actbalance = nullptr;
    QAction *actdeposit = nullptr;
    QAction *actwithdraw = nullptr;
    QAction *atfeeexpense = nullptr;
    QAction *atinterestincome = nullptr;
    QAction *actbuyinventory = nullptr;
    QAction *actapport = nullptr;
    QAction *actinexdetail = nullptr;
    QAction *atsetupplan = nullptr;
    QAction *atalertlimit = nullptr;
    QAction *atbudgetlimit = nullptr;
    QAction *atnavchart = nullptr;
    QAction *atnavschedule = nullptr;
    QAction *atprintchart = nullptr;
    // The chart choices of the option submenu, in menu order.
    QList<QAction *> ChartItems;

    // --- components
    QPushButton *btnaddinex = nullptr;
    // "存款" and "取款" of the pages that have them (AddDepositButtons).
    QPushButton *btndeposit = nullptr;
    QPushButton *btnwithdraw = nullptr;
    QPushButton *btntransfer = nullptr;
    QToolButton *btnmore = nullptr;
    QMenu *pmnmore = nullptr;
    QChartView *ChartView = nullptr;
    // The newest ledger line and the newest reconciliation (read-only).
    QLineEdit *vcllastenter = nullptr;
    QLineEdit *vcllastcheck = nullptr;
    TVtCurrencyEdit *vclacctbalance = nullptr;
    QToolButton *btnacctbalance = nullptr;
    VtGrid *GridPlan = nullptr;
    QLabel *lblplancaption = nullptr;
    QToolButton *lblcategorysum = nullptr;
    QToolButton *lblalertlimit = nullptr;
    QToolButton *lblbudgetlimit = nullptr;
    TALProgressBar *pgbalert = nullptr;
    TALProgressBar *pgbbudget = nullptr;
    QToolButton *lblsetupplan = nullptr;

    QChart *Chart() const;

protected:
    void InitializeVar() override;
    void AddRecord() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Adds a button of the entry row above the grid, left of 修改/删除.
    QPushButton *AddEntryButton(const char *AName, QAction *AAction);
    // The deposit and withdrawal buttons with the page's captions.
    void AddDepositButtons(const QString &ADeposit, const QString &AWithdraw);
    // A new system-category template (104 fee, 107 interest) of the type.
    void AddTemplateTran(TTranType ATranType, int ASysCode);

private:
    void ApportExecute();
    void InexDetailExecute();
    void BuyInventoryExecute();
    void GridMenuExtras();
    void SetLimitInfo(QToolButton *ALink, TALProgressBar *ABar, bool AHas, Money ALimit, Money ASum,
                      const QString &AKind);
};
