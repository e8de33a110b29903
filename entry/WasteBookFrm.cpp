/*
 * Shows the journal of income and expense lines, with filters above the grid and totals below it.
 * A filter choice stores its value in a member and calls LoadData; GetWasteSql turns the members
 * into a query and LoadWasteBook fills the grid from it. Adding, editing, pasting and deleting
 * work by transaction ID: the grid is reloaded and, except after a deletion, the transaction is
 * looked up again, because row numbers do not survive a reload. Retagging can often be shown
 * without a reload.
 */
#include "WasteBookFrm.h"

#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTransact.h"
#include "VtTBXControls.h"
#include "VtTransactDlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStringList>

namespace {

// Tells the base which grid column takes which ledger field. The initialiser is positional, so the
// order is that of TLedgerCols; colFlag is not part of it.
const TInexBookPage::TLedgerCols Cols{TWasteBookPage::colTranID, TWasteBookPage::colTranType, TWasteBookPage::colDate,
                                      TWasteBookPage::colCaption, TWasteBookPage::colCurr, TWasteBookPage::colDebit,
                                      TWasteBookPage::colCredit, TWasteBookPage::colAcct, TWasteBookPage::colComment,
                                      TWasteBookPage::colPayee, TWasteBookPage::colTag};

// Both the first entry of the tag filter and the value of FTranTag that means no tag filter, so
// the two must stay the same text.
const QString AllTags = QStringLiteral("全部");

// Font colours of the income and expense columns.
const QColor DebitColor(0x00, 0x4A, 0x00);
const QColor CreditColor(0xB0, 0x1E, 0x00);

} // namespace

TWasteBookPage::TWasteBookPage(QWidget *parent) : TInexBookPage(parent)
{
    TopicID = QStringLiteral("WASTEBOOK");
    setObjectName(QStringLiteral("WasteBookPage"));
    FTranTag = AllTags;

    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QStringLiteral("流水号"), QStringLiteral("收支类型"), QString(), QStringLiteral("日期"),
                            QStringLiteral("收支类型"), QStringLiteral("币种"), QStringLiteral("收入"),
                            QStringLiteral("支出"), QStringLiteral("帐户"), QStringLiteral("备注"),
                            QStringLiteral("人员"), QStringLiteral("标签")});
    // names, widths and the headers above run parallel to the Col enum; a column added there needs
    // an entry at the same position in all three.
    const char *names[colCount] = {"tranID", "trantype", "flag", "trandate", "trancaption", "curridaname",
                                   "debita", "credita", "acctname", "comment", "contactname", "trantag"};
    // Width 0 hides the ID and type columns, but their cells are still filled: the ID cell is how
    // a row is traced back to its transaction.
    const int widths[colCount] = {0, 0, 20, 50, 80, 46, 51, 51, 68, 131, 57, 51};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        GridMaster->SetColWidths(c, widths[c]);
    }
    GridMaster->SetColumnAlignment(colDebit, Qt::AlignRight | Qt::AlignVCenter);
    GridMaster->SetColumnAlignment(colCredit, Qt::AlignRight | Qt::AlignVCenter);
    SetAllowCustomGridMaster(true);

    lblcommhead->setText(QStringLiteral("收支流水帐"));

    // The filters above the grid; "今年" is shown without running its
    // handler: activation sets the range.
    AddFilterCombos(6);
    cbxinex = new QComboBox(pnlgridtop);
    cbxinex->setObjectName(QStringLiteral("cbxinex"));
    cbxinex->addItems({QStringLiteral("收支"), QStringLiteral("收入"), QStringLiteral("支出")});
    cbxtrantag = new QComboBox(pnlgridtop);
    cbxtrantag->setObjectName(QStringLiteral("cbxtrantag"));
    cbxtrantag->addItem(AllTags);
    // The cast is unchecked: the base must have given both panels a box layout.
    auto *top = static_cast<QBoxLayout *>(pnlgridtop->layout());
    top->addWidget(cbxinex);
    top->addWidget(cbxtrantag);
    top->addStretch(1);

    lblsum = new QLabel(pnlgridbottom);
    lblsum->setObjectName(QStringLiteral("lblsum"));
    static_cast<QBoxLayout *>(pnlgridbottom->layout())->addWidget(lblsum, 1);

    // The handlers use activated, which Qt emits for a user's choice but not for setCurrentIndex,
    // so filling a combo from code does not start a load.
    connect(cbxaccount, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Entry 0 means no restriction and becomes -1; entry 1 becomes category ordinal 0, and so
        // on.
        FAcctCategory = index - 1;
        LoadData();
    });
    connect(cbxinex, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // Same shift: 0 gives -1 for both directions, 1 gives 0 for income, 2 gives 1 for expense.
        FInexType = index - 1;
        LoadData();
    });
    connect(cbxdate, qOverload<int>(&QComboBox::activated), this, [this](int) {
        DateChoiceToRange();
        LoadData();
    });
    connect(cbxtrantag, qOverload<int>(&QComboBox::activated), this, [this](int) {
        FTranTag = cbxtrantag->currentText();
        LoadData();
    });

    // The commands, on the page and in the grid's menu.
    ataddinex = AddCommand("ataddinex", QStringLiteral("新增收支"), [this] { AddTranByType(ttExpense); });
    atAddIncome = AddCommand("atAddIncome", QStringLiteral("新增收入"), [this] { AddTranByType(ttIncome); });
    atAddExpense = AddCommand("atAddExpense", QStringLiteral("新增支出"), [this] { AddTranByType(ttExpense); });
    atAddDeposit = AddCommand("atAddDeposit", QStringLiteral("存款"), [this] { AddTranByType(ttDeposit); });
    atAddWithDraw = AddCommand("atAddWithDraw", QStringLiteral("取款"), [this] { AddTranByType(ttWithDraw); });
    ataddtransfer = AddCommand("ataddtransfer", QStringLiteral("资金划转"), [this] { AddTranByType(ttTransfer); });
    pmugridmaster->addSeparator();
    AddRowCommands();
    atmoveup = AddCommand("atmoveup", QStringLiteral("位置上移  ctrl+up"), [this] { MoveRecordUp(); },
                          QKeySequence(Qt::CTRL | Qt::Key_Up));
    atmovedown = AddCommand("atmovedown", QStringLiteral("位置下移  ctrl+down"), [this] { MoveRecordDown(); },
                            QKeySequence(Qt::CTRL | Qt::Key_Down));
    timbelongregister = pmugridmaster->addMenu(QStringLiteral("修改标签为"));
    timbelongregister->setObjectName(QStringLiteral("timbelongregister"));
    // The submenu is rebuilt each time it opens, so its tags and check mark fit the row selected
    // at that moment.
    connect(timbelongregister, &QMenu::aboutToShow, this, [this] { TagMenuPopup(); });
}

TWasteBookPage::~TWasteBookPage() = default;

void TWasteBookPage::InitializeVar()
{
    TInexBookPage::InitializeVar();
    // Every activation shows the current fiscal year and everything entered
    // ahead of it.
    FromDate = VtDateTime()->FYStartOfYear(TDateTime::Today());
    EndDate = TDateTime::Encode(2999, 12, 31);
}

void TWasteBookPage::ActivatePage()
{
    TInexBookPage::ActivatePage();
    LoadTranTags();
    ShowRegisterName();
}

// Each filter is appended as an AND clause, so LedgerSql must already end inside a WHERE condition
// and supply the aliases A, D, E and G. Values go into AParams in the order their placeholders
// appear. Register 3 with tag "x" and expense only adds the BookID, TranTag and Credit clauses and
// gives the parameters 3, "x".
QString TWasteBookPage::GetWasteSql(QVariantList &AParams) const
{
    QString sql = LedgerSql() + QStringLiteral("  ");
    AParams.clear();
    if (BusinessTag() > 0) {
        sql += QStringLiteral(" AND G.BookID=:BookID");
        AParams << BusinessTag();
    }
    // An ordinal that is no category, such as the -1 of the first entry, is meant to give an empty
    // result and so no clause.
    if (const auto category = VtEnumFromOrdinal<TAccountCategory>(FAcctCategory))
        sql += QStringLiteral(" AND E.AcctType in ") + AcctTypeListSql(*category);
    if (FTranTag != AllTags) {
        // The tag is the user's text: bound, never pasted into the SQL.
        sql += QStringLiteral(" AND D.TranTag=:TranTag");
        AParams << FTranTag;
    }
    // Income lines carry a debit and expense lines a credit; -1 matches neither branch and keeps
    // both.
    if (FInexType == 0)
        sql += QStringLiteral(" AND A.Debit<>0");
    else if (FInexType == 1)
        sql += QStringLiteral(" AND A.Credit<>0");
    // Both ends are included, compared as whole days without a time part.
    sql += QStringLiteral("  AND A.TranDate>=") + DateToSqlLiteral(FromDate.DateOnly()) +
           QStringLiteral(" AND A.TranDate<=") + DateToSqlLiteral(EndDate.DateOnly());
    // The ID settles the order within one day, so the rows do not change places between reloads.
    sql += QStringLiteral("   ORDER BY A.TranDate,G.ID");
    return sql;
}

void TWasteBookPage::LoadWasteBook()
{
    // Cleared on each load, since the loop below starts counting afresh for the new set of rows.
    InSum = Money();
    ExSum = Money();
    TranCount = 0;
    QVariantList params;
    const QString sql = GetWasteSql(params);
    // Painting is held back while the grid grows row by row, and must be switched on again after
    // the loop.
    GridMaster->setUpdatesEnabled(false);
    GridMaster->ClearRows();
    GridMaster->SetRowCount(1);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, params);
    // Row 0 is the header, so data starts at row 1: three lines fill rows 1 to 3 and the row count
    // ends at 4. An empty result leaves the header alone.
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        GridMaster->SetRowCount(row + 1);
        FillLedgerRow(*q, row, Cols);
        GridMaster->SetFontColor(colDebit, row, DebitColor);
        GridMaster->SetFontColor(colCredit, row, CreditColor);
    }
    GridMaster->SetRowCount(row + 1);
    GridMaster->setUpdatesEnabled(true);
    lblsum->setText(SumText(TranCount, InSum, ExSum));
}

void TWasteBookPage::LoadData()
{
    TInexBookPage::LoadData();
    LoadWasteBook();
    // The query sorts by ascending date, so the bottom of the grid holds the latest lines.
    ScrollGridToBottom();
}

void TWasteBookPage::ReselectTran(int ATranID)
{
    // The grid stores text, so the ID is compared in its text form.
    const QString key = QString::number(ATranID);
    for (int row = 1; row < GridMaster->RowCount(); ++row) {
        if (GridMaster->Cells(colTranID, row) == key) {
            SetSelectedRow(row);
            GridMaster->SelectRow(row);
            GridMaster->ScrollToRow(row);
            return;
        }
    }
}

void TWasteBookPage::RecordAdded(int tranId)
{
    TInexBookPage::RecordAdded(tranId);
    // The reload must come before the selection, as it replaces the rows. A new transaction that
    // the current filters exclude has no row, and ReselectTran then does nothing.
    LoadWasteBook();
    ReselectTran(tranId);
}

void TWasteBookPage::DoAfterSecondClick(int ACol)
{
    // A second click edits the transaction whichever column it lands on; the column matters only
    // to the base.
    TInexBookPage::DoAfterSecondClick(ACol);
    UpdateRecord();
}

void TWasteBookPage::UpdateRecord()
{
    int tranId = 0;
    // The result says whether to reload, while tranId comes back separately. It stays 0 if no ID
    // is delivered, and then nothing is reselected.
    if (EditSelected(tranId))
        LoadData();
    // A changed multi-account transaction is stored anew: select it by the
    // ID it has now.
    if (tranId)
        ReselectTran(tranId);
}

void TWasteBookPage::DeleteRecord()
{
    if (DeleteSelected())
        LoadData();
}

void TWasteBookPage::AfterPaste(int ATranID)
{
    LoadData();
    // LoadData has just scrolled to the end, so this brings the view back to the pasted
    // transaction.
    ReselectTran(ATranID);
}

void TWasteBookPage::LoadTranTags()
{
    cbxtrantag->clear();
    // Has to be added first: position 0 is the entry selected after filling.
    cbxtrantag->addItem(AllTags);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(QStringLiteral("SELECT DISTINCT TranTag FROM TranDetail"));
    for (q->First(); !q->Eof(); q->Next())
        cbxtrantag->addItem(NullToStr(q->Fields(0).Value()));
    cbxtrantag->setCurrentIndex(0);
}

void TWasteBookPage::TagMenuPopup()
{
    // Cleared before the checks, so with no usable row the submenu is empty instead of offering
    // the tags of an earlier row.
    timbelongregister->clear();
    const int row = SelectedRow();
    // Rejects the header, no selection, and a selection left over from a longer list.
    if (row < 1 || row >= GridMaster->RowCount())
        return;
    const int tranId = GridMaster->Cells(colTranID, row).toInt();
    // toInt gives 0 for a blank or non-numeric cell, which is no transaction.
    if (tranId <= 0)
        return;
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr current =
        global.OpenSql(QStringLiteral("SELECT TranTag FROM TranDetail WHERE TranID=:AID"), QVariantList{tranId});
    // A transaction may have several detail rows; the first one decides which tag is checked, and
    // without a row the current tag is taken as empty.
    current->First();
    const QString currentTag = current->Eof() ? QString() : NullToStr(current->Fields(0).Value());
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT DISTINCT TranTag FROM TranDetail"));
    int index = 0;
    for (q->First(); !q->Eof(); q->Next(), ++index) {
        const QString tag = NullToStr(q->Fields(0).Value());
        QAction *item = timbelongregister->addAction(tag);
        item->setObjectName(QStringLiteral("selectregister") + QString::number(index));
        item->setCheckable(true);
        item->setChecked(tag == currentTag);
        // The tag is captured by value because the local variable is gone long before the action
        // is triggered.
        connect(item, &QAction::triggered, this, [this, tag] { ChangeSelectedTag(tag); });
    }
}

// The UPDATE text stops at WHERE TranID on purpose: UpdateWholeTran supplies the rest of the
// condition and binds the tag.
void TWasteBookPage::ChangeSelectedTag(const QString &ATag)
{
    const int tranId = SelectedTranID();
    if (!tranId)
        return;
    const int row = SelectedRow();
    // A row may be an extra line of a multi-account transaction: every line
    // of the transaction takes the tag.
    UpdateWholeTran(tranId, QStringLiteral("UPDATE TranDetail SET TranTag=:Tag WHERE TranID"), ATag);
    // When a tag filter is active and the new tag differs, the row no longer belongs in the list,
    // so it is loaded again: filter "A" with new tag "B" reloads. Otherwise the selected row's
    // cell is rewritten in place and the scroll position is kept.
    if (FTranTag != AllTags && ATag != FTranTag)
        LoadData();
    else
        GridMaster->SetCells(colTag, row, ATag);
}
