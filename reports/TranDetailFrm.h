// The transaction-detail dialogs "明细查询与分析": the ledger lines behind a
// figure, with "新增", "修改" and "删除" through the transaction dialogs and
// two small bar charts over the same lines ("峰值分析": the smallest, mean
// and largest amount; "月合计对比": one bar per month).
//
// TTranDetailBaseForm holds what both dialogs share: the grid's ten
// columns (ID and type code hidden), the three view buttons, the chart
// panel, the buttons and the record commands. TTranDetailForm lists a
// caller's statement (ShowTranDetail); TInexTranDetailForm
// (InexTranDetailFrm) builds its own for one category, payee, tag or place.
#pragma once

#include "GridDlgFrm.h"
#include "VtDialogs.h"
#include "VtReportSql.h"

#include <functional>
#include <memory>

class QAction;
class QBarCategoryAxis;
class QValueAxis;
class QChart;
class QChartView;
class QRadioButton;
class TTransact;

// What the detail dialogs of this layer share.
// Runs a command; an error is shown in the message dialog and the dialog
// stays as it was.
void VtRunGuarded(const std::function<void()> &AWork);
// Enter on the dialog's grid opens the selected row, as a double click does.
void VtOpenRowOnEnter(TGridDlgForm &AForm, const std::function<void()> &AOpen);
// The transaction of the selected row, loaded under the class of the type
// code in column ATypeCol; null when no row with an ID is selected.
std::unique_ptr<TTransact> VtLoadSelectedTransaction(const TGridDlgForm &AForm, int ATypeCol);
// The names of a transaction's first account and first currency; empty
// when the book's lists do not hold them.
QString VtTransactAcctName(const TTransact &ATransact);
QString VtTransactCurrName(const TTransact &ATransact);
// A saved transaction as the ten columns of the detail grid: ID, type
// code, date, the type's name, first account, first currency, DebitA,
// CreditA, payee, comment.
QStringList VtTransactDetailCells(const TTransact &ATransact);
// An amount cell: two decimals, empty for zero.
QString VtDetailAmountText(Money AValue);

class TTranDetailBaseForm : public TGridDlgForm
{
    Q_OBJECT

public:
    // AIncome, AExpense: the headers of columns 6 and 7.
    TTranDetailBaseForm(const QString &AIncome, const QString &AExpense, QWidget *parent = nullptr);
    ~TTranDetailBaseForm() override;

    // A transaction was added, changed or deleted while the dialog was open.
    bool DataChanged = false;

    // "明细查询", "峰值分析", "月合计对比": which panel shows, and the chart
    // drawn anew.
    void ShowDetailView();
    void ShowPeakView();
    void ShowMonthView();
    // The bars as drawn: their labels and heights.
    QStringList ChartLabels() const;
    QList<double> ChartValues() const;
    // "打印分析图".
    void PrintChart();

    // --- components (object names as the design names them)
    QRadioButton *rbtdetail = nullptr;
    QRadioButton *rbtpeak = nullptr;
    QRadioButton *rbtmonth = nullptr;
    QFrame *pnlchart = nullptr;
    QChartView *chartdb = nullptr;
    QPushButton *btnnew = nullptr;
    QPushButton *btnupdate = nullptr;
    QPushButton *btndelete = nullptr;
    QAction *timprintchart = nullptr;

protected:
    // The peak statement: one row, the mean, largest and smallest amount.
    virtual TReportSql PeakSql() const = 0;
    // The monthly statement: rows of a label and a sum.
    virtual TReportSql MonthSql() const = 0;
    // The monthly bars show the sum's size rather than its sign.
    virtual bool MonthAbsolute() const { return true; }

    void UpdateButton() override;

    // The grid emptied to its header row.
    void ClearGrid();
    // Rows of a statement with the columns TranID, TranType, TranDate,
    // FullName, AcctName, ChineseName, Debit (column 6), Credit (column 7),
    // Payee and Comment, from row 1 on.
    void FillGrid(const TReportSql &ASql, const QString &AInColumn, const QString &AOutColumn);
    // A saved transaction into a row: its type's name, first account and
    // currency, DebitA into 6 and CreditA into 7.
    void WriteTransaction(int ARow, const TTransact &ATransact);
    // The selected row's transaction loaded under the class of its type
    // code; null when no row with an ID is selected.
    std::unique_ptr<TTransact> LoadSelected() const;
    // Opens the transaction dialog; true when it saved.
    bool EditInDialog(TActionState AAction, TTransact &ATransact);
    // Asks whether to delete the record, naming it, and deletes it in one
    // database transaction; true when deleted.
    bool AskAndDelete(TTransact &ATransact);
    // Runs a command; an error is shown and leaves the grid as it was.
    void Guarded(const std::function<void()> &AWork) { VtRunGuarded(AWork); }
    // The chart of the view shown, drawn anew.
    void RedrawChart();

private:
    void DrawBars(const QStringList &ALabels, const QList<double> &AValues);
    int FView = 0;
};

// Lists a caller's statement (its values bound in order).
class TTranDetailForm : public TTranDetailBaseForm
{
    Q_OBJECT

public:
    explicit TTranDetailForm(QWidget *parent = nullptr);

    TReportSql DetailSql;

    bool LoadDataToGrid() override;

protected:
    TReportSql PeakSql() const override;
    TReportSql MonthSql() const override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;
};

// Shows the lines of the statement; true when data changed.
bool ShowTranDetailDlg(const QString &ADetailSql, const QVariantList &AParams);
