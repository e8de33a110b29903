/*
 * Lets one income or expense be paid from a single money account or split over several in a grid.
 * The checkbox holds the layout state, and the other methods ask it through MultiLayout. On
 * saving, the data passes through three steps that depend on their order: CheckRowNames completes
 * the account names, MarkAccountRows resolves them to IDs in the hidden column, and
 * FillAccountLists copies the marked rows into the record's parallel account and amount lists.
 * InitUpdate goes the other way, from the lists to the grid.
 */
#include "MultiCashTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtGridMoneyShown.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTransact.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kColID = 0;
constexpr int kColName = 1;
constexpr int kColAmount = 2;

void MoneyAccountsOnly(TAcctBasicItem *item, bool &allow)
{
    allow = item->IsCapitalAccount();
}

// The picker of the account column: the cell's editor, and the judge of a
// name left in a cell.
TVtAcctCombo *NewRowPicker(QWidget *parent)
{
    // The cell editor and the check in CheckRowNames share this one filter, so a name is judged by
    // the same rule in both places.
    auto *picker = new TVtAcctCombo(parent);
    picker->setObjectName(QStringLiteral("vclgridacct"));
    picker->OnFilterAccount = MoneyAccountsOnly;
    return picker;
}

} // namespace

TMultiCashTransactForm::TMultiCashTransactForm(QWidget *parent) : TTransactForm(parent)
{
    vclacctidb = new TVtAcctCombo(pnlmain);
    vclacctidb->setObjectName(QStringLiteral("vclacctidb"));
    vclacctidb->OnFilterAccount = MoneyAccountsOnly;
    AddMainRow(QStringLiteral("收支账户"), vclacctidb, MainRowOf(vclamounta) + 1);
    lblacctidb = qobject_cast<QLabel *>(MainLayout->labelForField(vclacctidb));
    lblacctidb->setObjectName(QStringLiteral("lblacctidb"));

    cbxmultiacct = new QCheckBox(QStringLiteral("从多个账户支付"), pnlmain);
    cbxmultiacct->setObjectName(QStringLiteral("cbxmultiacct"));
    MainLayout->insertRow(MainRowOf(vclacctidb) + 1, QString(), cbxmultiacct);
    // The clicked signal comes only from the user, so the setChecked call in ShowLayout does not
    // trigger this handler again.
    connect(cbxmultiacct, &QCheckBox::clicked, this, [this](bool on) { ShowLayout(on); });

    pnlacctlist = new QWidget(pnlmain);
    pnlacctlist->setObjectName(QStringLiteral("pnlacctlist"));
    auto *box = new QVBoxLayout(pnlacctlist);
    box->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout();
    lblgridhead = new QLabel(QStringLiteral("资金账户："), pnlacctlist);
    lblgridhead->setObjectName(QStringLiteral("lblgridhead"));
    lblsum = new QLabel(pnlacctlist);
    lblsum->setObjectName(QStringLiteral("lblsum"));
    head->addWidget(lblgridhead);
    head->addStretch(1);
    head->addWidget(lblsum);
    box->addLayout(head);
    gridmain = new VtGrid(pnlacctlist);
    gridmain->setObjectName(QStringLiteral("gridmain"));
    gridmain->SetColCount(3);
    gridmain->SetRowCount(kGridRows);
    gridmain->SetHeaders({QStringLiteral("账号"), QStringLiteral("账户名称"), QStringLiteral("金额")});
    gridmain->SetSortOnHeaderClick(false);
    // Zero width hides the ID column, which MarkAccountRows fills and FillAccountLists reads.
    gridmain->SetColWidths(kColID, 0);
    gridmain->SetColWidths(kColName, 160);
    gridmain->horizontalHeader()->setStretchLastSection(true);
    gridmain->setMinimumHeight(gridmain->DefaultRowHeight() * 5);
    box->addWidget(gridmain);
    MainLayout->insertRow(MainRowOf(cbxmultiacct) + 1, pnlacctlist);

    controllink1 = new TVtGridEditLink(gridmain, kColName, [](QWidget *p) { return NewRowPicker(p); });
    gridmain->SetRowRequiredCols({kColName, kColAmount});
    // The cell keeps only the account's name, so the editor is given the matching ID again when it
    // opens. An empty or unknown name leaves the editor as it is.
    controllink1->OnEnter = [this](QLineEdit *editor, int row) {
        const QString name = gridmain->Cells(kColName, row).trimmed();
        const int id = name.isEmpty() ? 0 : AcctList(Global())->GetIDByName(name);
        if (id > 0)
            static_cast<TVtAcctCombo *>(editor)->AssignValue(id, name);
    };
    // Typed amounts stay plain figures in the cells (read back when saved)
    // and show as money.
    VtShowMoneyColumn(gridmain, kColAmount);
    controllink2 = new TVtGridEditLink(gridmain, kColAmount, [](QWidget *p) {
        auto *edit = new TVtCalcEdit(p);
        edit->setObjectName(QStringLiteral("vclgridcalc"));
        return edit;
    });
    controllink2->OnLeave = [this](int, int) { UpdateRunningTotal(); };
    ShowLayout(false);
}

bool TMultiCashTransactForm::MultiLayout() const
{
    return cbxmultiacct->isChecked();
}

void TMultiCashTransactForm::ShowLayout(bool AMulti)
{
    cbxmultiacct->setChecked(AMulti);
    SetRowVisible(pnlacctlist, AMulti);
    SetRowVisible(vclacctidb, !AMulti);
}

void TMultiCashTransactForm::UpdateRunningTotal()
{
    // The two period types keep the amount the user typed; for the others it follows the grid.
    // Rows with 120 and 80.50 give 200.50.
    const TTranType type = FTransact ? FTransact->TranType() : ttNone;
    if (type == ttPeriodGather || type == ttPeriodPay)
        return;
    Money sum;
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        const std::optional<Money> value = gridmain->CellAmount(kColAmount, row);
        // A cell that is not a number leaves the total as it was.
        if (!value)
            return;
        sum += *value;
    }
    SetAmountValue(sum);
}

// Gives a row its account's ID only when the name is known and the amount is not zero. A row with
// a name but an amount of 0 keeps the mark 0 and is left out of the record.
void TMultiCashTransactForm::MarkAccountRows()
{
    if (!MultiLayout())
        return;
    const int low = Global().Code().SC_AccountLow();
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        // Each row is reset first, so one that was emptied or changed since the last call does not
        // keep its old ID.
        gridmain->SetCells(kColID, row, QStringLiteral("0"));
        const QString name = gridmain->Cells(kColName, row).trimmed();
        if (name.isEmpty())
            continue;
        const int id = AcctList(Global())->GetIDByName(name);
        const Money amount = gridmain->CellAmount(kColAmount, row).value_or(Money());
        if (id >= low && !amount.IsZero())
            gridmain->SetCells(kColID, row, QString::number(id));
    }
}

// Rebuilds both lists from scratch, entry by entry in step: the amount at index i belongs to the
// account at index i. In the grid layout it trusts the marks alone, so MarkAccountRows must have
// run just before.
void TMultiCashTransactForm::FillAccountLists()
{
    TTransact &t = *FTempObject;
    t.AcctList.clear();
    t.AmountList.clear();
    if (!MultiLayout()) {
        t.AcctList << vclacctidb->Value();
        t.AmountList << Money::FromDouble(vclamounta->Value()).ToString();
        return;
    }
    const int low = Global().Code().SC_AccountLow();
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        const int id = gridmain->Cells(kColID, row).toInt();
        if (id < low)
            continue;
        t.AcctList << QString::number(id);
        t.AmountList << gridmain->Cells(kColAmount, row);
    }
}

void TMultiCashTransactForm::InitAdd()
{
    TTransactForm::InitAdd();
    ShowLayout(false);
}

void TMultiCashTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // More than one stored account chooses the grid; otherwise the single picker is used.
    ShowLayout(t.AcctList.size() > 1);
    // One money account: from the list, or from side B where a record keeps
    // its only money account (it is saved back there).
    if (t.AcctList.size() <= 1) {
        const int id = t.AcctList.isEmpty() ? t.AcctIDB() : t.AcctList.first().toInt();
        if (IsAccountID(id))
            vclacctidb->AssignObject(AcctList(Global()), id);
        return;
    }
    // List index 0 goes to grid row 1, and the loop ends at the last grid row.
    for (int i = 0; i < t.AcctList.size() && i + 1 < gridmain->RowCount(); ++i) {
        TAcctBasicItem *account = AcctList(Global())->FindItemID(t.AcctList[i].toInt());
        // Only the name is restored here; the ID column is filled from it by MarkAccountRows on
        // saving. A missing account leaves the name blank.
        gridmain->SetCells(kColName, i + 1, account ? account->Name() : QString());
        gridmain->SetCells(kColAmount, i + 1, i < t.AmountList.size() ? t.AmountList[i] : QString());
    }
}

bool TMultiCashTransactForm::CheckRowNames()
{
    if (!MultiLayout())
        return true;
    // A name the cell's picker refused stays in the cell to be mended; it is
    // refused here too, never left out: its amount is in the total.
    for (int row = 1; row < gridmain->RowCount(); ++row) {
        const QString name = gridmain->Cells(kColName, row).trimmed();
        if (name.isEmpty()) {
            // An amount typed without its account would be left out.
            if (gridmain->Cells(kColAmount, row).trimmed().isEmpty())
                continue;
            HintGridError(gridmain, kColName, row, QStringLiteral("第%1行请选择账户！").arg(row));
            return false;
        }
        // The judge has no parent widget, so the smart pointer frees it at the end of each round.
        std::unique_ptr<TVtAcctCombo> judge(NewRowPicker(nullptr));
        judge->setText(name);
        const QString error = judge->CommitTypedText();
        if (!error.isEmpty()) {
            // Qt counts grid rows from 0, while the cell methods used here count them from 1.
            gridmain->setCurrentCell(row - 1, kColName);
            HintError(gridmain, error);
            return false;
        }
        // A name taken by initials or a part shows as the account's name.
        gridmain->SetCells(kColName, row, judge->text());
        // An amount that does not read would leave its row out.
        if (!CheckGridAmount(gridmain, kColAmount, row))
            return false;
    }
    return true;
}

void TMultiCashTransactForm::Verify(bool &AResult)
{
    TTransactForm::Verify(AResult);
    // This comes before the marking because it replaces shortened names with full ones, which
    // MarkAccountRows then looks up. On a bad row the lists are left as they were.
    if (AResult && !CheckRowNames()) {
        AResult = false;
        return;
    }
    MarkAccountRows();
    FillAccountLists();
    // In the grid layout an empty list means that no row had both a known account and an amount
    // other than zero.
    if (AResult && FTempObject->AcctList.isEmpty()) {
        HintError(gridmain, QStringLiteral("请选择账户！"));
        AResult = false;
    }
}

void TMultiCashTransactForm::EvalFromVcl()
{
    TTransactForm::EvalFromVcl();
    // Set for the single layout too, where the lists hold just one entry.
    FTempObject->SetRecordAttr(raMultiMaster);
    // Marks and lists are made anew after the base has run, so the record takes the grid as it
    // stands at saving.
    MarkAccountRows();
    FillAccountLists();
}
