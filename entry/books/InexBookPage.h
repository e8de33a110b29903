// What the journal and the income and expense book share: both list the
// account-side ledger lines of transactions, one row per line, with the
// base-currency totals of what they show, and both act on the transaction of
// the selected row the same way.
//
// The business tag is a register ID (0: the whole book); a transaction added
// from the page belongs to that register.
#pragma once

#include "DetailGridPageUnit.h"
#include "VtDateUtils.h"
#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtSummary.h"
#include "VtUtils.h"
#include "VtGridPager.h"

#include <QKeySequence>
#include <QVariant>
#include <functional>
#include <memory>

class QChartView;
class QComboBox;
class QPieSeries;
class QSplitter;
class QMenu;
class QToolButton;
class TTransact;
class TVtQuery;
class TVtPagedList;
class QLabel;

class TInexBookPage : public TDetailGridPage
{
    Q_OBJECT

public:
    explicit TInexBookPage(QWidget *parent = nullptr);
    ~TInexBookPage() override;

    // Where each kind of cell of a ledger row goes in a page's grid.
    struct TLedgerCols
    {
        int TranID, TranType, Date, Caption, Curr, Debit, Credit, Acct, Comment, Payee, Tag;
    };

    // The statement both pages start from: the account lines (A) with their
    // type (B), currency (C), detail (D), account (E), category (F) and
    // record (G), and their amounts in the base currency (RMBDebit,
    // RMBCredit). Callers append " AND ..." conditions. A line without a
    // category (a transfer, a split's account line, a multi-account
    // payment) is listed too, its category fields null.
    static QString LedgerSql();
    // "合计<n>笔", the ordinary income and expense ("日常收入", "日常支出",
    // each left out when zero) and the difference.
    static TVtSummary Summary(int ACount, Money AIn, Money AEx);

    // The TranID of the selected row; 0 on the header, an empty row or a
    // row without a transaction.
    int SelectedTranID() const;
    // The transaction of the selected row, loaded; null when there is none.
    // ARow receives the row.
    std::unique_ptr<TTransact> SelectedTransact(int &ARow) const;
    // Opens the entry dialog of a new transaction of that type for the
    // page's register: true when one was saved.
    bool AddTranByType(TTranType AType);
    // Opens the selected transaction's dialog: true when it was saved.
    // ATranID receives the transaction's ID afterwards (a changed
    // multi-account transaction is stored under a new one); 0 with no row.
    bool EditSelected(int &ATranID);
    // Asks whether to delete the selected transaction, naming it
    // (VtTranDeleteQuestion), and deletes it in one database transaction:
    // true when it was deleted.
    bool DeleteSelected();
    // Runs "<AUpdateHead> IN (every TranID of the selected transaction)"
    // with AValue bound first: an extra line of a multi-account
    // transaction carries its own TranID, and the whole transaction moves.
    // False, writing nothing, for a record under date protection.
    bool UpdateWholeTran(int ATranID, const QString &AUpdateHead, const QVariant &AValue);
    // The heading shows the register's name when the page shows one.
    void ShowRegisterName();
    // The transaction types by group, each group a submenu filled on its
    // first drop-down; a click adds a transaction of that type. With
    // AWithInventory "购买物品" comes first.
    void FillOtherEntryMenu(QMenu *AMenu, bool AWithInventory);
    // Reads the page before the rows the grid holds (every row before them
    // with AAll) and puts it above them, keeping the rows in view and the
    // selected row; false when none was left.
    bool ReadEarlierRows(bool AAll = false);
    // The same for the page after them, put below them.
    bool ReadLaterRows(bool AAll = false);
    // True while rows of the list before (after) those the grid holds are
    // not in the grid yet.
    bool HasEarlierRows() const;
    bool HasLaterRows() const;
    // True while the footer's figures (the pie's) are being worked out
    // beside the window.
    bool SumsWaiting() const;
    bool ChartWaiting() const;
    // True when the list loaded last lists a line of the transaction.
    bool ListHoldsTran(int ATranID) const;
    // Selects the first row of the list holding the transaction, scrolled
    // into view: at once when the grid holds it, else with the rows held
    // replaced by pages around it (never the list read whole). When the
    // list holds none of its lines and APlace is given (SelectedPlace,
    // taken before the change), the row that now stands where the record
    // stood is selected instead (the next in the list's order, the last at
    // the end). True when the transaction's row was selected.
    bool SelectTranRow(int ATranID, const QVariantList &APlace = {});
    // Where the selected row stands in the list's order; empty with none.
    QVariantList SelectedPlace() const;
    // The count of data rows the grid holds (what a long list keeps).
    int RowsHeld() const;
    // The rows a page of the list holds; tests make it small.
    static int LedgerPageRows();
    static void SetLedgerPageRows(int ARows);
    // Reacts to a transaction added from the other-entry menu or a link.
    virtual void TranAddedByMenu(bool ASaved) { Q_UNUSED(ASaved); }

    // The filters every book page has.
    TDateTime FromDate;
    TDateTime EndDate;
    int FAcctCategory = -1;
    Money InSum;
    Money ExSum;
    int TranCount = 0;

    QComboBox *cbxaccount = nullptr;
    QComboBox *cbxdate = nullptr;
    QAction *atUpdaterecord = nullptr;
    QAction *atdelrecord = nullptr;
    QAction *atnoteflag = nullptr;
    QAction *atattach = nullptr;
    QAction *atcopy = nullptr;
    QAction *atcut = nullptr;
    QAction *atpaste = nullptr;
    QAction *ataddplan = nullptr;
    QMenu *SpTBXSubmenuItem2 = nullptr;
    QMenu *pmnotherenter = nullptr;
    QToolButton *SpTBXButton1 = nullptr;
    // The pie above the grid (AddChartAboveGrid).
    QFrame *pnlchart = nullptr;
    QChartView *chtacct = nullptr;
    QPieSeries *PieSeries = nullptr;
    QSplitter *SpTBXSplitter1 = nullptr;

protected:
    // An action of the page (and its shortcut) that also goes into AMenu
    // (the grid's menu when null).
    QAction *AddCommand(const char *AName, const QString &ACaption, std::function<void()> AHandler,
                        const QKeySequence &AKey = QKeySequence(), QMenu *AMenu = nullptr);
    // A flat button above the grid that runs the action.
    QToolButton *AddButton(QAction *AAction);
    // The row commands both pages share, into the grid's menu: edit, delete,
    // note, attachment, copy, cut, paste, plan and the change of type.
    void AddRowCommands();
    // The date combo with the fixed choices, showing ASelected without
    // running its handler; the account-group combo.
    void AddFilterCombos(int ASelected);
    // What the rows of a list statement are: account lines (LedgerSql), or
    // category lines in LedgerSql's columns, whose Debit is what came in.
    enum class TLedgerRows { AccountLines, CategoryLines };
    // Reads one row of such a statement into the grid's row.
    void FillLedgerRow(TVtQuery &AQuery, int ARow, const TLedgerCols &ACols,
                       TLedgerRows AKind = TLedgerRows::AccountLines);
    // The statement's rows in place of the grid's, then the footer's
    // figures (SumLedgerRows). The rows are read in pages from the end of
    // the list, where the page opens (TVtGridPager): the last
    // LedgerPageRows() first, and the page before whenever the grid is
    // scrolled to its top row. A header sort while rows are unread reads
    // the list again in the column's order from its first row
    // (SortLedgerRows), the page after read as the grid is scrolled to its
    // bottom. A find, print and export read the rest first
    // (VtGrid::SetRestReader).
    void LoadLedgerRows(const QString &ASql, const QVariantList &AParams, const TLedgerCols &ACols,
                        TLedgerRows AKind = TLedgerRows::AccountLines);
    // TranCount, InSum and ExSum of a list statement, by one aggregate over
    // it (never by walking the rows a grid holds). TranCount is the rows it
    // lists. For account lines the sums are what the listed lines'
    // transactions put on ordinary income and expense categories (the basis
    // "日常收支"), in the base currency, each transaction once: transfers,
    // opening balances and other system postings are listed but not summed;
    // unlike the income and expense summary's "实际收支", neither is a
    // category that is not marked ordinary (a loan's principal), which is
    // why the footer names the basis. For category lines they are the sums
    // of the rows themselves, so the footer is the list's.
    // A list longer than the rows the grid holds is summed beside the
    // window (TVtGridTotals): SumLabel says "合计：正在计算…" until the
    // figures come, then shows them (Summary); the figures stay zero
    // meanwhile.
    void SumLedgerRows(const QString &AListSql, const QVariantList &AParams, TLedgerRows AKind);
    // The label under the grid the footer's figures go to.
    QLabel *SumLabel = nullptr;
    // A list statement without its closing ORDER BY.
    static QString WithoutOrder(const QString &AListSql);
    // The drop-down "其它记账" (pmnotherenter) on a button above the grid
    // (SpTBXButton1) and as a submenu of the grid's menu.
    void AddOtherEntryCommands(bool AWithInventory);
    // The selected date choice into FromDate and EndDate.
    void DateChoiceToRange();
    // Selects the date choice (without its handler) and takes its period:
    // what the list shows is what the choice names.
    void ShowDateChoice(TDateRange AChoice);
    // Puts a pie chart above the grid with a splitter between them; moving
    // the splitter runs SaveHabit, a new height LoadHabit.
    void AddChartAboveGrid();
    // Fills that pie from ASql's rows (a name, an amount over the list):
    // like the footer, beside the window while the list is longer than the
    // rows held, the pie empty until they come.
    void LoadChartRows(const QString &ASql, const QVariantList &AParams);
    // The chart's share of the height in percent, kept in the preferences
    // under ASection, key "CHARTHEIGHT"; AFlush writes the file at once.
    void SaveChartShare(const QString &ASection, bool AFlush);
    void LoadChartShare(const QString &ASection);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab walks the page as it is laid out (VtTabOrderAsLaidOut): the left
    // panel, the buttons left to right, the filters, the grid.
    void showEvent(QShowEvent *event) override;
    // What paste does after a transaction was pasted.
    virtual void AfterPaste(int ATranID) = 0;
    void SetControlsState() override;

private:
    void BuyInventory();
    bool FApplyingShare = false;

    // The list being read in pages (its rows held, footer, pie and
    // reselecting a record), and how its rows are filled.
    TVtPagedList *FList = nullptr;
    TLedgerCols FPagedCols{};
    TLedgerRows FPagedKind = TLedgerRows::AccountLines;
    // The header sort of a list read in pages: the list read again in the
    // column's order (blank cells last, the list's own order among equal
    // cells, as the grid sorts); false when the grid holds every row or
    // the column is one the statement cannot order as the grid does.
    bool SortLedgerRows(int ACol, Qt::SortOrder AOrder);
    // The list read again from ASource in the order of AKeys
    // (TVtGridPager::Reorder), the line selected before selected again
    // when it is among the rows read.
    void SelectSortedFirst(const QString &ASource, const QList<TVtGridPager::TKey> &AKeys);
    // A column's cell as the list statement's result columns make it
    // (FillLedgerRow), in SQL, and whether the grid compares it as a number
    // (an amount, then the amount itself); false for a column the statement
    // does not make.
    bool LedgerCellSql(int ACol, QString &AValue, bool &ANumber) const;
    // The column's text as the grid shows it, in SQL (an amount through
    // VTMONEYTEXT): what a find matches; empty when the statement cannot
    // give it.
    QString LedgerCellText(int ACol) const;
};
