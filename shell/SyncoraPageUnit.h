// The sync import page "网账同步": turns the detail XML a sync plug-in handed
// back into transactions of the book, in two steps on two tabs.
//
// "数据匹配" maps the service's names (currencies, income and expense
// categories, accounts) onto the book's own; the mappings and the defaults
// are remembered per service (SyncNetRule, SyncNetOption, keyed by the XML's
// Vendor). "核对导入" shows one row per record for review and correction, and
// "开始导入" enters the ticked rows through the ledger's transaction classes,
// logging each press as one import run (SyncMaster, with a SyncDetail link per
// transaction; the run's source is the plug-in's vendor, the page's parameter
// tag). The page's business tag is the import kind, written to every
// transaction as its InputWay.
#pragma once

#include "CommPageUnit.h"
#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtSyncDetailReader.h"
#include "VtSyncRowImport.h"
#include "VtUtils.h"

#include <QSet>
#include <QStringList>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TGlobalObject;
class TTransact;
class TVtAcctCombo;
class TVtGridEditLink;
class TVtInexCategoryCombo;
class VtGrid;

class TSyncoraPage : public TCommPage
{
    Q_OBJECT
public:
    explicit TSyncoraPage(QWidget *parent = nullptr);
    ~TSyncoraPage() override;

    // --- the matching step
    void LoadOptions();
    void LoadCurrRule();
    // ACateType 0 income, 1 expense.
    void LoadCateRule(int ACateType);
    void LoadAcctRule();
    void ApplyDefaults();
    // False with the balloon under the grid of the first unmapped row.
    bool CheckAllRules();
    void LoadTranGrid();
    void LoadCurrencyCombo();
    // "保存配置": the defaults and the rules of the last successful "下一步",
    // in one database transaction.
    void SaveOptions();
    void SaveRules();

    // --- entering
    void ImportRows();
    // False, with AMsg saying why, when the row's date or an amount does
    // not read.
    bool GetRowTran(int ARow, TRowTran &ARowTran, QString &AMsg) const;
    // The new transaction's ID, or 0 with AMsg saying why.
    int ImportRow(const TRowTran &ARowTran, QString &AMsg);
    // After a cell editor closed: the cell's object follows its text.
    void TranCellEdited(int ACol, int ARow);
    // The date the next sync of the kind goes on after: the newest date up
    // to which every ticked record the service sent is in the book (entered,
    // or held already); the day before the oldest one still missing. A row
    // the user unticked is left out on purpose and holds nothing back. The
    // empty date when no row has a date.
    TDateTime ResumeDate() const;
    // The rows whose record the book holds already (TVtBookMatch): shown
    // unticked with a note, counted in RepeatCount.
    int RepeatCount() const { return int(FInBookRows.size()); }

    // The balloon text of the last refused matching step (tests and the
    // pictures read it; the balloon itself closes on a click).
    QString LastHint() const { return FLastHint; }

    // --- page fields
    QString XMLStr;
    QString Vendor;
    // The period the document says it covers (ROOT's FromDate and EndDate);
    // day 0 when it names none.
    TDateTime FromDate;
    TDateTime EndDate;
    TDateTime SourceDate;
    QStringList FCurrList;
    QStringList FAcctList;
    QStringList FInCateList;
    QStringList FExCateList;
    QStringList FObjectList;

    // --- controls (design names as object names)
    QTabWidget *pgcmain = nullptr;
    QWidget *tabmatch = nullptr;
    QWidget *tabimport = nullptr;
    VtGrid *gridcurr = nullptr;
    VtGrid *gridincome = nullptr;
    VtGrid *gridexpense = nullptr;
    VtGrid *gridacct = nullptr;
    TVtAcctCombo *cbdefaultacct = nullptr;
    TVtInexCategoryCombo *cbdefaultincome = nullptr;
    TVtInexCategoryCombo *cbdefaultexpense = nullptr;
    QPushButton *tbxstep2 = nullptr;
    QLabel *lblmessage = nullptr;
    VtGrid *gridtran = nullptr;
    QPushButton *btnstep1 = nullptr;
    QPushButton *btnsavematch = nullptr;
    QPushButton *btnbeginimport = nullptr;
    QProgressBar *pbimport = nullptr;

    // Called inside a row's database transaction after its transaction was
    // added and before its run link is (tests inject a failure here).
    std::function<void(int ATranID)> OnRowAdded;
    // Called between the saved statements of "保存配置" (tests).
    std::function<void(int AStep)> OnSaveStep;

    void tbxstep2Click();
    void btnstep1Click();
    void btnsavematchClick();
    void btnbeginimportClick();

protected:
    void LoadData() override;

private:
    void FormCreate();
    void BuildMatchTab();
    void BuildImportTab();
    void LoadXML();
    void LoadVendorInfo();
    bool CheckRule(VtGrid *AGrid, QStringList &AList, const std::function<int(const QString &)> &AFindID);
    void SetImportButtons(bool AEnabled);
    TGlobalObject &Global() const;

    // Unticks and notes the rows the book holds already.
    void MarkRowsInBook();
    // The failure of a press half-way, said in one sentence; the detail
    // goes to the log.
    void ShowRunFailure(const QString &detail);

    TSyncDetailDocument FDocument;
    int FSyncID = 0;
    QSet<int> FInBookRows;
    int FRunRow = 0;   // the row being entered when the run stopped
    int FRunCount = 0; // the rows the press entered
    bool FRunning = false;
    QString FLastHint;
    QStringList FCurrencyNames;
    QList<TVtGridEditLink *> FLinks;
};

// Registers the import page's class.
void RegisterSyncoraPageClasses();
