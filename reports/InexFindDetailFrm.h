// The income and expense detail search: the ledger lines of income and
// expense categories that match a report filter, and the changes applied to
// every ticked line at once (category, payee, tag, comment, place, delete).
//
// The dialog "明细查询与分析" (TInexFindDetailForm) stands on the grid-dialog
// base of the page framework; this unit holds it and what it runs: the
// statement built from the filter, the totals line and the batch changes,
// each transaction in its own database transaction.
#pragma once

#include "GridDlgFrm.h"
#include "TranDetailFrm.h"
#include "VtSummary.h"
#include "ReportOptionFrm.h"
#include "VtReportSql.h"

#include <QList>
#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TTransact;
class TVtContactCombo;
class TVtInexCategoryCombo;

// The base query, "%s" where the filter's conditions go.
QString VtInexFindDetailBaseSql();
// The conditions of a confirmed filter in the search's order (dates, entry
// dates, amount, tag, comment, account, category, currency, object, payee,
// place), each on its column.
TReportSql VtInexFindDetailConditions(const TReportFilter &AOption);
// The base query with the conditions.
TReportSql VtInexFindDetailSql(const TReportFilter &AOption);
// "收入合计", "支出合计" and "差额" (income − expense), zeros shown, the
// base currency's name in brackets after the difference.
TVtSummary VtInexFindDetailSummary(Money AIncome, Money AExpense, const QString &ABaseCurrName = QString());

// One listed line as a batch change sees it.
struct TInexFindRow
{
    int TranID = 0;
    int TranType = 0;
    // 0 income, 1 expense (the line's category).
    int CategoryType = 0;
    // The line's own detail row (a split's lines have one each); 0: the
    // record's.
    int DetailID = 0;
};

// What a batch change did: the transactions changed, and those left as
// they were, by reason ("因收支类别不符" ...), in the order first met.
struct TInexBatchOutcome
{
    int Done = 0;
    QList<std::pair<QString, int>> Skipped;
    void Skip(const QString &AReason);
};

enum TInexReplaceKind : int { irkCategory, irkPayee, irkTranTag, irkComment, irkTranPlace };

// Replaces the field of every transaction of the rows (a transaction listed
// twice, as a split's lines are, once), each in its own database
// transaction with UpdateTime set to now; a transaction that fails is
// rolled back and not counted, and the others go on. An empty value changes
// nothing. A category replaces only income and expense transactions whose
// category type is the picked category's, and nothing when the ID is no
// category. On a split the lines listed are what changes, as its dialog
// changes them: a comment those lines' own, a payee the record's and every
// line's alike (tag and place are the record's, which its lines carry).
// Returns the number of transactions changed; AOutcome also says what was
// skipped and why.
int VtInexBatchReplace(const QList<TInexFindRow> &ARows, TInexReplaceKind AKind, const QVariant &AValue,
                       TInexBatchOutcome *AOutcome = nullptr);
// Deletes the transactions of the rows, each in its own database
// transaction; returns the number deleted.
int VtInexBatchDelete(const QList<TInexFindRow> &ARows);
// "共有" n "条记录被成功替换！" / "条记录被成功删除！".
QString VtInexBatchMessage(int ACount, bool ADelete);
// The same, and where some were skipped each reason with its count instead
// of the "！": "共有0条记录被成功替换，2条因收支类别不符未替换".
QString VtInexBatchMessage(const TInexBatchOutcome &AOutcome, bool ADelete);
// What a batch delete of the rows takes beyond them: each record of which
// only some lines are ticked goes whole ("2024-03-12 现金 拆分（共2行明细）");
// empty when every ticked record is ticked whole.
QStringList VtInexWholeRecordsBeyond(const QList<TInexFindRow> &ARows);

class TInexFindDetailForm : public TGridDlgForm
{
    Q_OBJECT

public:
    explicit TInexFindDetailForm(QWidget *parent = nullptr);
    ~TInexFindDetailForm() override;

    // The statement of the current search.
    TReportSql SqlStr;
    // A transaction was added, changed or deleted while the dialog was open.
    bool DataChanged = false;

    // Asks for the search's filter and lists what it finds; false (the grid
    // as it was) when the filter is cancelled.
    bool LoadDataToGrid() override;
    // The grid refilled from SqlStr, every row ticked, and the totals.
    void FillGrid();
    // FillGrid again; the rows whose tick was cleared stay clear.
    void ReloadKeepingTicks();
    // The ticked rows as the batch changes see them.
    QList<TInexFindRow> TickedRows() const;
    // "执行替换" of a page, and "批量删除".
    void Replace(TInexReplaceKind AKind);
    void BatchDelete();
    // "全选", "全不选".
    void TickAll(bool AChecked);

    // --- components (object names as the design names them)
    QWidget *tstoption = nullptr;
    QToolButton *lblfw = nullptr;
    QToolButton *lblmore = nullptr;
    QLabel *lblsum = nullptr;
    QPushButton *btnnew = nullptr;
    QPushButton *btnupdate = nullptr;
    QPushButton *btndelete = nullptr;
    QTabWidget *tabreplace = nullptr;
    TVtInexCategoryCombo *cbcategory = nullptr;
    TVtContactCombo *cbpayee = nullptr;
    QComboBox *cbtrantag = nullptr;
    QLineEdit *edtcomment = nullptr;
    QComboBox *edttranplace = nullptr;
    QPushButton *btnreplacecategory = nullptr;
    QPushButton *btnreplacepayee = nullptr;
    QPushButton *btnreplacetag = nullptr;
    QPushButton *btnreplacecomment = nullptr;
    QPushButton *btnreplaceplace = nullptr;
    QCheckBox *chkconfirmdelete = nullptr;
    QPushButton *btnbatchdelete = nullptr;
    QAction *atnew = nullptr;
    QAction *atupdate = nullptr;
    QAction *atdelete = nullptr;
    QAction *atselectall = nullptr;
    QAction *atunselectall = nullptr;

protected:
    void UpdateButton() override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;

private:
    // A saved transaction into a row (the check box left as it is).
    void WriteTransaction(int ARow, const TTransact &ATransact);
    // The totals of the amounts in the grid's rows.
    void RefreshSum();
    std::unique_ptr<TTransact> LoadSelected() const;
    void Guarded(const std::function<void()> &AWork) { VtRunGuarded(AWork); }
};

// Opens the detail search: the filter first (cancelled: false, no dialog),
// then the dialog; true when it changed data.
bool ShowInexFindDetailDlg();
