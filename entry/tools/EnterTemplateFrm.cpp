/*
 * Fills two grids from stored templates: one turns its ticked rows into income and expense
 * transactions, the other edits the templates in TemplateMaster and TemplateDetail. NewGrid builds
 * both grids on the same columns, and most helpers take the grid as a parameter and compare it
 * with GridEnter to choose the behaviour of the tab. LoadTemplate brings rows from the database,
 * ShowTemplateTotal follows each change of them, and atsaveenterExecute or atsavetempExecute
 * writes them out. Both saving paths check the whole grid first and write inside VtInTrans only
 * when nothing was refused. Rows count from 1, as row 0 is the header.
 */
#include "EnterTemplateFrm.h"

#include "VtAccount.h"
#include "VtSummary.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtListBox.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCategory.h"
#include "VtTheme.h"
#include "VtTransact.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// Handed to VtInTrans together with the method's name by each method that writes.
const QString kUnit = QStringLiteral("EnterTemplateFrm");
// Data rows of both grids; a longer template makes a grid grow.
constexpr int kGridRows = 29;
// Both grids share these column numbers, so one set of helpers serves them; the managing grid
// keeps the tick and date columns at width 0. ClearGrid loops from kColDate up to kColCount, so a
// new column needs a number below kColCount.
constexpr int kColTick = 0;
constexpr int kColDate = 1;
constexpr int kColAcct = 2;
constexpr int kColCategory = 3;
constexpr int kColAmount = 4;
constexpr int kColPayee = 5;
constexpr int kColComment = 6;
constexpr int kColCount = 7;

// The text of an amount in a grid cell.
QString AmountText(Money AValue)
{
    return AValue.ToString();
}

} // namespace

// Builds both tabs, then connects the signals and starts outside editing. No template is read
// here: InitForm does that, once the grids, labels and combos it fills exist.
TEnterTemplateForm::TEnterTemplateForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("EnterTemplateForm"));
    SetFormTitle(QStringLiteral("记账模板"));

    auto *outer = new QVBoxLayout(TitleBar);
    outer->setContentsMargins(0, 0, 0, 0);
    pgcmain = new QTabWidget(TitleBar);
    pgcmain->setObjectName(QStringLiteral("pgcmain"));
    outer->addWidget(pgcmain);

    // Entering.
    auto *enterPage = new QWidget(pgcmain);
    auto *enterBox = new QVBoxLayout(enterPage);
    auto *enterHead = new QHBoxLayout;
    vclentertempname = new TVtListComboBox(enterPage);
    vclentertempname->setObjectName(QStringLiteral("vclentertempname"));
    // The text can be typed as well as picked, and atsaveenterExecute tests that text, not a key,
    // to see whether a template was chosen.
    vclentertempname->SetDirectInput(true);
    atsaveenter = new QPushButton(QStringLiteral("确认记账"), enterPage);
    atsaveenter->setObjectName(QStringLiteral("atsaveenter"));
    atsaveenter->setDefault(true);
    enterHead->addWidget(new QLabel(VtFormLabel(QStringLiteral("选择模板")), enterPage));
    enterHead->addWidget(vclentertempname, 1);
    enterHead->addWidget(atsaveenter);
    enterBox->addLayout(enterHead);
    // What to do first in a book without templates.
    lblnotemplate = new QLabel(QStringLiteral("还没有记账模板，请到“模板管理”点击“新增模板”建立"), enterPage);
    lblnotemplate->setObjectName(QStringLiteral("lblnotemplate"));
    VtSetTextRole(lblnotemplate, QStringLiteral("secondary"));
    lblnotemplate->setWordWrap(true);
    lblnotemplate->hide();
    enterBox->addWidget(lblnotemplate);
    GridEnter = NewGrid(enterPage, "GridEnter", true);
    enterBox->addWidget(GridEnter, 1);
    lblentersum = new QLabel(enterPage);
    lblentersum->setObjectName(QStringLiteral("lblentersum"));
    lblentersum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    enterBox->addWidget(lblentersum);
    pgcmain->addTab(enterPage, QStringLiteral("模板记账"));

    // Managing.
    auto *adminPage = new QWidget(pgcmain);
    auto *adminBox = new QVBoxLayout(adminPage);
    auto *adminHead = new QHBoxLayout;
    vcladmintempname = new TVtListComboBox(adminPage);
    vcladmintempname->setObjectName(QStringLiteral("vcladmintempname"));
    // A new template gets its name by typing it here; atsavetempExecute reads the text back.
    vcladmintempname->SetDirectInput(true);
    adminHead->addWidget(new QLabel(VtFormLabel(QStringLiteral("模板名称")), adminPage));
    adminHead->addWidget(vcladmintempname, 1);
    cbxdefaulttemp = new QCheckBox(QStringLiteral("设为默认模板"), adminPage);
    cbxdefaulttemp->setObjectName(QStringLiteral("cbxdefaulttemp"));
    adminHead->addWidget(cbxdefaulttemp);
    adminBox->addLayout(adminHead);
    auto *commands = new QHBoxLayout;
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, adminPage);
        b->setObjectName(QString::fromLatin1(name));
        // In a Qt dialog an auto-default button takes the Enter key while it has the focus.
        // Switched off here, Enter does not set off adding, deleting or cancelling by accident.
        b->setAutoDefault(false);
        commands->addWidget(b);
        return b;
    };
    ataddtemp = button("ataddtemp", QStringLiteral("新增模板"));
    atmodtemp = button("atmodtemp", QStringLiteral("修改模板"));
    atdeltemp = button("atdeltemp", QStringLiteral("删除模板"));
    commands->addStretch(1);
    atsavetemp = button("atsavetemp", QStringLiteral("保存"));
    atcanceltemp = button("atcanceltemp", QStringLiteral("取消"));
    adminBox->addLayout(commands);
    GridAdmin = NewGrid(adminPage, "GridAdmin", false);
    adminBox->addWidget(GridAdmin, 1);
    lbladminsum = new QLabel(adminPage);
    lbladminsum->setObjectName(QStringLiteral("lbladminsum"));
    lbladminsum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    adminBox->addWidget(lbladminsum);
    pgcmain->addTab(adminPage, QStringLiteral("模板管理"));

    // One pair of handlers serves both combos. The key of a list entry is just its position as
    // given by FillNames, not a TemplateID, so the template is loaded by the combo's text; a
    // negative key loads nothing.
    for (TVtListComboBox *combo : {vclentertempname, vcladmintempname}) {
        connect(combo, &TVtListComboBox::BeforeDropDown, this, [this, combo] { FillNames(combo); });
        connect(combo, &TVtListComboBox::Select, this, [this, combo](int key) {
            if (key >= 0)
                LoadTemplate(combo == vclentertempname ? GridEnter : GridAdmin, combo->text().trimmed());
        });
    }
    connect(atsaveenter, &QPushButton::clicked, this, [this] { atsaveenterExecute(); });
    connect(ataddtemp, &QPushButton::clicked, this, [this] { ataddtempExecute(); });
    connect(atmodtemp, &QPushButton::clicked, this, [this] { atmodtempExecute(); });
    connect(atdeltemp, &QPushButton::clicked, this, [this] { atdeltempExecute(); });
    connect(atsavetemp, &QPushButton::clicked, this, [this] { atsavetempExecute(); });
    connect(atcanceltemp, &QPushButton::clicked, this, [this] { atcanceltempExecute(); });
    // The signal is clicked rather than toggled because setChecked does not emit it. LoadTemplate
    // and the commands can therefore show the stored flag without writing it back to the database.
    connect(cbxdefaulttemp, &QCheckBox::clicked, this, [this] { SetDefaultTemplate(); });
    SetEditState(false);

    setTabOrder(vclentertempname, atsaveenter);
    setTabOrder(atsaveenter, GridEnter);
    setTabOrder(vcladmintempname, cbxdefaulttemp);
    setTabOrder(cbxdefaulttemp, ataddtemp);
    setTabOrder(ataddtemp, atmodtemp);
    setTabOrder(atmodtemp, atdeltemp);
    setTabOrder(atdeltemp, atsavetemp);
    setTabOrder(atsavetemp, atcanceltemp);
    setTabOrder(atcanceltemp, GridAdmin);
    resize(760, 560);
}

// The caller stores the result in GridEnter or GridAdmin only after this returns. The handlers
// connected here compare the grid with GridEnter when they run, not now, so they find the right
// tab; code that runs during the building must go by AEntering instead.
VtGrid *TEnterTemplateForm::NewGrid(QWidget *AParent, const char *AName, bool AEntering)
{
    auto *grid = new VtGrid(AParent);
    grid->setObjectName(QString::fromLatin1(AName));
    grid->SetColCount(kColCount);
    // The extra row is the header: 29 data rows make a row count of 30, with data in rows 1 to 29.
    grid->SetRowCount(kGridRows + 1);
    grid->SetHeaders({AEntering ? QStringLiteral("选择") : QString(), AEntering ? QStringLiteral("日期") : QString(),
                      QStringLiteral("账户"), QStringLiteral("收支分类"), QStringLiteral("金额"), QStringLiteral("人员"),
                      QStringLiteral("备注")});
    // The order of the rows matters: SaveTemplateRows inserts them from top to bottom and
    // LoadTemplate reads them back in that order.
    grid->SetSortOnHeaderClick(false);
    // The managing grid hides the tick and date columns by width alone, so the column numbers stay
    // the same for both grids.
    grid->SetColWidths(kColTick, AEntering ? 44 : 0);
    grid->SetColWidths(kColDate, AEntering ? 110 : 0);
    grid->SetColWidths(kColAcct, 110);
    grid->SetColWidths(kColCategory, 120);
    grid->SetColWidths(kColAmount, 90);
    grid->SetColWidths(kColPayee, 90);
    // Amounts show as money; the calculator edits the plain figure and
    // CellAmount reads it back.
    grid->SetMoneyColumn(kColAmount, 2);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumHeight(grid->DefaultRowHeight() * 12);
    grid->setMinimumWidth(640);

    if (AEntering) {
        new TVtGridEditLink(grid, kColDate, [](QWidget *p) {
            auto *edit = new TVtDateEdit(p);
            edit->setObjectName(QStringLiteral("vcldate"));
            return edit;
        });
    }
    new TVtGridEditLink(grid, kColAcct, [](QWidget *p) {
        auto *picker = new TVtAcctCombo(p);
        picker->setObjectName(QStringLiteral("vclacct"));
        // The picker offers cash accounts only.
        picker->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCashAccount(); };
        return picker;
    });
    new TVtGridEditLink(grid, kColCategory, [](QWidget *p) {
        auto *picker = new TVtInexCategoryCombo(p);
        picker->setObjectName(QStringLiteral("vclcategory"));
        return picker;
    });
    auto *amount = new TVtGridEditLink(grid, kColAmount, [](QWidget *p) {
        auto *edit = new TVtCalcEdit(p);
        edit->setObjectName(QStringLiteral("vclcalc"));
        return edit;
    });
    // The total is worked out again when the amount editor is left, so a typed figure counts
    // without any other command.
    amount->OnLeave = [this, grid](int, int) { ShowTemplateTotal(grid); };
    new TVtGridEditLink(grid, kColPayee, [](QWidget *p) {
        auto *picker = new TVtContactCombo(p);
        picker->setObjectName(QStringLiteral("vclpayee"));
        // A payee may be typed freely; the name goes to the template or the transaction as text,
        // without a lookup of an ID.
        picker->SetDirectInput(true);
        return picker;
    });
    TVtGridEditLink::SetColumnEditable(grid, kColComment, 1, kGridRows, true);
    // A row has its tick box once it holds an entry, never while empty.
    if (AEntering)
        connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem *item) {
            // Changes in the tick column are passed over, since KeepTickBox itself adds and
            // removes boxes there and would otherwise be called again by its own work. The item's
            // row counts from 0 without the header, hence the added 1.
            if (item && item->column() != kColTick)
                KeepTickBox(grid, item->row() + 1);
        });

    connect(grid, &VtGrid::CheckBoxClick, this, [this, grid](int, int, bool) { ShowTemplateTotal(grid); });
    connect(grid, &VtGrid::ClickCell, this, [this, grid](int row, int) {
        (grid == GridEnter ? CurrentEnterRow : CurrentAdminRow) = row;
        ShowTemplateTotal(grid);
    });
    auto *menu = new QMenu(grid);
    QAction *remove = menu->addAction(QStringLiteral("删除此行"));
    remove->setObjectName(QStringLiteral("atdelrow"));
    connect(remove, &QAction::triggered, this, [this, grid] { DeleteGridRow(grid); });
    grid->SetPopupMenu(menu);
    return grid;
}

QLabel *TEnterTemplateForm::SumLabel(VtGrid *AGrid) const
{
    return AGrid == GridEnter ? lblentersum : lbladminsum;
}

// Only grows the grid, never shrinks it. Just the new rows are made editable, the older ones
// having been set up before: with 29 data rows and a template of 35, the row count becomes 36 and
// rows 30 to 35 get their editors. The date column is added for the entering grid alone.
void TEnterTemplateForm::EnsureRows(VtGrid *AGrid, int ARows)
{
    const int had = AGrid->RowCount() - 1;
    if (ARows <= had)
        return;
    AGrid->SetRowCount(ARows + 1);
    for (int col : {kColAcct, kColCategory, kColAmount, kColPayee, kColComment})
        TVtGridEditLink::SetColumnEditable(AGrid, col, had + 1, ARows, true);
    if (AGrid == GridEnter)
        TVtGridEditLink::SetColumnEditable(AGrid, kColDate, had + 1, ARows, true);
}

// Runs on each cell change outside the tick column. A date, payee or note alone does not make an
// entry, so a row left with only those loses its box and is passed over by the total and by the
// entering. A new box starts unticked; an existing one keeps its state.
void TEnterTemplateForm::KeepTickBox(VtGrid *AGrid, int ARow)
{
    if (ARow < 1 || ARow >= AGrid->RowCount())
        return;
    bool entry = false;
    for (int col : {kColAcct, kColCategory, kColAmount})
        entry = entry || !AGrid->Cells(col, ARow).trimmed().isEmpty();
    if (entry && !AGrid->HasCheckBox(kColTick, ARow))
        AGrid->AddCheckBox(kColTick, ARow, false);
    else if (!entry && AGrid->HasCheckBox(kColTick, ARow))
        AGrid->RemoveCheckBox(kColTick, ARow);
}

// Cuts a grown grid back first, so that only the standard rows are left to empty. The tick column
// holds boxes rather than text, so it is left out of the column loop and its box is removed
// explicitly.
void TEnterTemplateForm::ClearGrid(VtGrid *AGrid)
{
    if (AGrid->RowCount() - 1 > kGridRows)
        AGrid->SetRowCount(kGridRows + 1);
    for (int row = 1; row < AGrid->RowCount(); ++row) {
        for (int col = kColDate; col < kColCount; ++col)
            AGrid->SetCells(col, row, QString());
        if (AGrid == GridEnter)
            AGrid->RemoveCheckBox(kColTick, row);
    }
    // Covers the opposite case, a grid with fewer rows than the standard.
    EnsureRows(AGrid, kGridRows);
}

// Runs before each drop-down, so templates saved or deleted since the last opening are shown
// correctly. The position in the list serves as the key.
void TEnterTemplateForm::FillNames(TVtListComboBox *ACombo)
{
    QStringList names;
    VtGlobalObject()->FillNameTOList(names, QStringLiteral("SELECT TemplateName FROM TemplateMaster"));
    ACombo->ListBox()->ClearAll();
    for (int i = 0; i < names.size(); ++i)
        ACombo->ListBox()->AddItems(names.at(i), QString::number(i), QString(), QString());
}

// Call it before showing the form: it keeps the book that atsaveenterExecute sets on each
// transaction and loads the default template. When no template is marked as default, the name
// stays empty and so does the combo.
void TEnterTemplateForm::InitForm(int ABook)
{
    FBookID = ABook;
    TGlobalObject &global = *VtGlobalObject();
    auto q = global.OpenSql(QStringLiteral("SELECT * FROM TemplateMaster WHERE IsDefault<>0"));
    const QString name = q->IsEmpty() ? QString() : NullToStr(q->Value(QStringLiteral("TemplateName")));
    global.CloseSql(q);
    LoadTemplate(GridEnter, name);
    vclentertempname->AssignValue(0, name);
    pgcmain->setCurrentIndex(0);
    ShowNoTemplateNotice();
}

// Counts the templates anew, so it has to be called after each command that may add the first one
// or delete the last.
void TEnterTemplateForm::ShowNoTemplateNotice()
{
    lblnotemplate->setVisible(
        NullToInt(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TemplateMaster"))) == 0);
}

// Empties the grid before reading, so a name that no template bears leaves it blank with no total.
// The grid must be grown to the record count before the rows are filled, as a template may hold
// more than the standard 29.
void TEnterTemplateForm::LoadTemplate(VtGrid *AGrid, const QString &AName)
{
    TGlobalObject &global = *VtGlobalObject();
    ClearGrid(AGrid);
    // Rows whose account or category is gone drop out of the join.
    auto q = global.OpenSql(QStringLiteral("SELECT A.*,B.AcctName,C.CategoryName,C.CategoryType FROM TemplateDetail  A,"
                                           "AcctBasic B,InexCategory C  WHERE A.AcctID=B.AcctID   AND"
                                           " A.CategoryID=C.CategoryID  AND A.TemplateID="
                                           " (SELECT TemplateID FROM TemplateMaster  WHERE TemplateName=:AName)"
                                           " ORDER BY A.rowid"),
                            QVariantList{AName});
    EnsureRows(AGrid, q->RecordCount());
    // Templates store no date; every row offered for entering starts with today, which the user
    // can change row by row.
    const QString today = TDateTime::Now().ToDateText();
    int row = 1;
    for (q->First(); !q->Eof(); q->Next(), ++row) {
        const Money amount = NullToCurr(q->Value(QStringLiteral("Amount")));
        if (AGrid == GridEnter)
            AGrid->SetCells(kColDate, row, today);
        AGrid->SetCells(kColAcct, row, NullToStr(q->Value(QStringLiteral("AcctName"))));
        AGrid->SetCells(kColCategory, row, NullToStr(q->Value(QStringLiteral("CategoryName"))));
        AGrid->SetCells(kColAmount, row, AmountText(amount));
        AGrid->SetCells(kColPayee, row, NullToStr(q->Value(QStringLiteral("Payee"))));
        AGrid->SetCells(kColComment, row, NullToStr(q->Value(QStringLiteral("Comment"))));
        // Ticked once the row is filled: filling it gives the row its box.
        if (AGrid == GridEnter)
            AGrid->AddCheckBox(kColTick, row, true);
    }
    global.CloseSql(q);
    // Only the managing tab shows the default flag, so loading the entering grid leaves the check
    // box alone.
    if (AGrid == GridAdmin) {
        cbxdefaulttemp->setChecked(NullToBool(global.SqlOneValue(
            QStringLiteral("SELECT IsDefault FROM TemplateMaster  WHERE TemplateName=:AName"), QVariantList{AName})));
    }
    ShowTemplateTotal(AGrid);
}

// Gives the net of income less expense. The sign comes from the category's ID: from SC_InExLow up
// to below SC_ExpenseLow it is added, from SC_ExpenseLow on it is subtracted. Income of 5000 with
// expenses of 1200 and 300 shows 3500. Rows without a category, or with one whose ID is below
// SC_InExLow, do not count.
void TEnterTemplateForm::ShowTemplateTotal(VtGrid *AGrid)
{
    TGlobalObject &global = *VtGlobalObject();
    const TVtCode &code = global.Code();
    TInexCategory *categories = global.InexCategoryList();
    Money total;
    for (int row = 1; row < AGrid->RowCount(); ++row) {
        // On the entering tab only the ticked rows are entered, so only they count.
        bool ticked = true;
        // A row without a box makes GetCheckBoxState return false and is skipped like an unticked
        // one.
        if (AGrid == GridEnter && (!AGrid->GetCheckBoxState(kColTick, row, ticked) || !ticked))
            continue;
        const QString name = AGrid->Cells(kColCategory, row).trimmed();
        if (name.isEmpty())
            continue;
        const int id = categories->GetIDByName(name);
        if (id < code.SC_InExLow())
            continue;
        // A cell that yields no amount counts as zero.
        const Money amount = AGrid->CellAmount(kColAmount, row).value_or(Money());
        total = id < code.SC_ExpenseLow() ? total + amount : total - amount;
    }
    TVtSummary().Amount(QStringLiteral("合计"), total, TVtSummary::OmitZero).ShowIn(SumLabel(AGrid));
}

// Works in two passes. The first reads the ticked rows into a list and returns at the first one
// that is faulty, with nothing written yet; the second creates one transaction per listed row. The
// transaction's own rules can still refuse a row in the second pass, and such rows are named in
// the closing message.
void TEnterTemplateForm::atsaveenterExecute()
{
    if (vclentertempname->text().trimmed().isEmpty()) {
        HintError(vclentertempname, QStringLiteral("请选择模板！"));
        return;
    }
    TGlobalObject &global = *VtGlobalObject();
    const TVtCode &code = global.Code();
    TAccount *accounts = AcctList(global);
    TInexCategory *categories = global.InexCategoryList();

    // Row is the grid row, kept for fetching payee and note in the second pass and for naming the
    // row in messages.
    struct TEntryRow
    {
        int Row = 0;
        TDateTime Date;
        int AcctID = 0;
        int CategoryID = 0;
        Money Amount;
    };
    // Everything is read before the first write, so a date that is not one
    // stops the batch before anything is entered.
    QList<TEntryRow> rows;
    for (int row = 1; row < GridEnter->RowCount(); ++row) {
        bool ticked = false;
        if (!GridEnter->GetCheckBoxState(kColTick, row, ticked) || !ticked)
            continue;
        TEntryRow entry;
        entry.Row = row;
        const QString dateText = GridEnter->Cells(kColDate, row).trimmed();
        try {
            // An empty date means today without the time of day. Text that is no date throws
            // EVtError, which is caught here to point at the cell and end the command.
            entry.Date = dateText.isEmpty() ? TDateTime::Now().DateOnly() : TextToDateTime(dateText);
        } catch (const EVtError &) {
            // setCurrentCell is Qt's own call and counts rows without the header, so grid row 5 is
            // passed as 4.
            GridEnter->setCurrentCell(row - 1, kColDate);
            HintError(GridEnter, QStringLiteral("第%1行的日期无效：").arg(row) + dateText);
            return;
        }
        const QString acctName = GridEnter->Cells(kColAcct, row).trimmed();
        const QString categoryName = GridEnter->Cells(kColCategory, row).trimmed();
        const QString amountText = GridEnter->Cells(kColAmount, row).trimmed();
        // An empty name gives 0, which the range check below treats like an unknown name.
        entry.AcctID = acctName.isEmpty() ? 0 : accounts->GetIDByName(acctName);
        entry.CategoryID = categoryName.isEmpty() ? 0 : categories->GetIDByName(categoryName);
        const bool typed = !acctName.isEmpty() || !categoryName.isEmpty() || !amountText.isEmpty();
        // A ticked row typed in part would be left out without a word: it
        // is refused at the cell it lacks. A ticked row left empty is none.
        if (entry.AcctID < code.SC_AccountLow() || entry.CategoryID < code.SC_InExLow()) {
            if (!typed)
                continue;
            // When both are missing the account is reported first; the category is asked for at
            // the next attempt.
            const bool noAccount = entry.AcctID < code.SC_AccountLow();
            HintGridError(GridEnter, noAccount ? kColAcct : kColCategory, row,
                          noAccount ? QStringLiteral("第%1行请选择账户！").arg(row)
                                    : QStringLiteral("第%1行请选择收支分类！").arg(row));
            return;
        }
        if (!CheckGridAmount(GridEnter, kColAmount, row))
            return;
        entry.Amount = GridEnter->CellAmount(kColAmount, row).value_or(Money());
        rows << entry;
    }

    int entered = 0;
    QStringList refused;
    VtInTrans(global, kUnit, QStringLiteral("TEnterTemplateForm.atsaveenterExecute"), [&] {
        for (const TEntryRow &entry : std::as_const(rows)) {
            // The category decides the kind of transaction: type 1 makes an expense, any other
            // type an income.
            const bool expense = categories->GetCategoryType(entry.CategoryID) == 1;
            auto tran = CreateTransact(expense ? ttExpense : ttIncome, &global);
            tran->SetAcctIDA(entry.AcctID);
            tran->SetTranDate(entry.Date);
            tran->SetCategoryID(entry.CategoryID);
            tran->SetPayee(GridEnter->Cells(kColPayee, entry.Row));
            tran->SetComment(GridEnter->Cells(kColComment, entry.Row));
            tran->SetBookID(FBookID);
            // The template holds no currency; the transaction takes that of its account.
            tran->SetCurrIDA(accounts->GetAcctCurrID(entry.AcctID));
            // The amount goes to one side of the account only. An expense of 45 is a credit of 45,
            // an income of 8000 a debit of 8000.
            if (expense)
                tran->SetCreditA(entry.Amount);
            else
                tran->SetDebitA(entry.Amount);
            // A refusal writes nothing for its row; the others go on.
            if (tran->Add())
                ++entered;
            else
                refused << QStringLiteral("第%1行：").arg(entry.Row) + tran->RulesErrorMsg();
        }
    });
    QString message = QStringLiteral("已成功录入") + QString::number(entered) + QStringLiteral("笔！");
    if (!refused.isEmpty())
        message += QLatin1Char('\r') + QStringLiteral("未录入：") + QLatin1Char('\r') + refused.join(QLatin1Char('\r'));
    // The count covers the rows that Add accepted. With 5 rows listed and 1 refused it says 4,
    // adds the refused row with its reason, and shows as a warning instead of information.
    ShowMessageDlg(message, refused.isEmpty() ? mtInformation : mtWarning, mbOK);
}

// Keeps the two groups of buttons exclusive: adding, modifying and deleting are open outside
// editing, saving and cancelling during it. Only FEditing and the buttons change; the grid and the
// name are left as they are.
void TEnterTemplateForm::SetEditState(bool AEditing)
{
    FEditing = AEditing;
    ataddtemp->setEnabled(!AEditing);
    atmodtemp->setEnabled(!AEditing);
    atdeltemp->setEnabled(!AEditing);
    atsavetemp->setEnabled(AEditing);
    atcanceltemp->setEnabled(AEditing);
}

// Starts from a blank name and grid. No template row is written until atsavetempExecute, so
// cancelling has nothing to undo in the database.
void TEnterTemplateForm::ataddtempExecute()
{
    vcladmintempname->ClearValue();
    vcladmintempname->clear();
    ClearGrid(GridAdmin);
    lbladminsum->clear();
    lblentersum->clear();
    cbxdefaulttemp->setChecked(false);
    SetEditState(true);
    vcladmintempname->setFocus();
}

// Edits the rows already in the grid, loaded when the name was picked, and reads nothing again.
// Without a name it does nothing.
void TEnterTemplateForm::atmodtempExecute()
{
    if (vcladmintempname->text().trimmed().isEmpty())
        return;
    SetEditState(true);
}

// Drops the edits by emptying the grid; the stored template is untouched, and picking its name
// loads it again.
void TEnterTemplateForm::atcanceltempExecute()
{
    vcladmintempname->ClearValue();
    vcladmintempname->clear();
    ClearGrid(GridAdmin);
    lbladminsum->clear();
    SetEditState(false);
}

// Replaces all rows of the template instead of matching old with new. Call it inside a
// transaction, as atsavetempExecute does, because the old rows are deleted before the new ones go
// in.
void TEnterTemplateForm::SaveTemplateRows(int ATemplateID)
{
    TGlobalObject &global = *VtGlobalObject();
    TAccount *accounts = AcctList(global);
    TInexCategory *categories = global.InexCategoryList();
    global.ExecSql(QStringLiteral("Delete FROM TemplateDetail WHERE TemplateID=:AID"), QVariantList{ATemplateID});
    for (int row = 1; row < GridAdmin->RowCount(); ++row) {
        const QString acctName = GridAdmin->Cells(kColAcct, row).trimmed();
        const QString categoryName = GridAdmin->Cells(kColCategory, row).trimmed();
        // A row with neither account nor category is not stored, even if it has an amount, payee
        // or note.
        if (acctName.isEmpty() && categoryName.isEmpty())
            continue;
        // A negative result of the lookup is raised to 0, so an empty name and one that is not
        // found are stored alike.
        const int acctId = acctName.isEmpty() ? 0 : std::max(0, accounts->GetIDByName(acctName));
        const int categoryId = categoryName.isEmpty() ? 0 : std::max(0, categories->GetIDByName(categoryName));
        global.ExecSql(QStringLiteral("INSERT INTO TemplateDetail (TemplateID,AcctID,CategoryID,Amount,Payee,Comment) "
                                      " VALUES (:TemplateID,:AcctID,:CategoryID,:Amount,:Payee,:Comment)"),
                       QVariantList{ATemplateID, acctId, categoryId,
                                    ToVariant(GridAdmin->CellAmount(kColAmount, row).value_or(Money())),
                                    GridAdmin->Cells(kColPayee, row), GridAdmin->Cells(kColComment, row)});
    }
}

// The name alone decides between new and existing: a known name has its rows replaced, any other
// creates a template. Saving under a changed name therefore leaves the template of the old name in
// place.
void TEnterTemplateForm::atsavetempExecute()
{
    const QString name = vcladmintempname->text().trimmed();
    if (name.isEmpty()) {
        HintError(vcladmintempname, QStringLiteral("请输入模板名称！"));
        return;
    }
    // The amounts are checked before the transaction opens, so a refused one leaves the stored
    // template as it was.
    for (int row = 1; row < GridAdmin->RowCount(); ++row)
        if (!CheckGridAmount(GridAdmin, kColAmount, row))
            return;
    TGlobalObject &global = *VtGlobalObject();
    VtInTrans(global, kUnit, QStringLiteral("TEnterTemplateForm.atsavetempExecute"), [&] {
        // Counted before this template is written: the first one saved
        // becomes the default.
        const int defaults = NullToInt(global.SqlOneValue(
            QStringLiteral("SELECT Count(*) FROM TemplateMaster WHERE IsDefault<>0")));
        auto q = global.OpenSql(QStringLiteral("SELECT * FROM TemplateMaster WHERE TemplateName=:aname"),
                                QVariantList{name});
        int id = q->IsEmpty() ? 0 : NullToInt(q->Value(QStringLiteral("TemplateID")));
        global.CloseSql(q);
        // An ID of 0 means that no template has this name yet. The new one is inserted without the
        // default flag, which the next step may set.
        if (id == 0) {
            id = global.Code().TemplateNextID();
            global.ExecSql(QStringLiteral("INSERT INTO TemplateMaster (TemplateID,TemplateName,IsDefault,Comment)"
                                          " VALUES (:ID,:TemplateName,:IsDefault,:Comment)"),
                           QVariantList{id, name, false, QString()});
        }
        // This holds whenever no default exists, not only for the first template: after the
        // default was deleted or unticked, the next one saved takes the flag, be it new or old.
        if (defaults == 0)
            global.ExecSql(QStringLiteral("UPDATE TemplateMaster SET IsDefault=:IsDefault WHERE TemplateID=:ID"),
                           QVariantList{true, id});
        SaveTemplateRows(id);
    });
    // Read back from the table, because the save itself may have made this template the default.
    cbxdefaulttemp->setChecked(NullToBool(global.SqlOneValue(
        QStringLiteral("SELECT IsDefault FROM TemplateMaster  WHERE TemplateName=:AName"), QVariantList{name})));
    SetEditState(false);
    ShowNoTemplateNotice();
}

// Asks first, then looks up the ID by name, since the text may be typed and match no template.
// Deleting the default passes the flag to no other template.
void TEnterTemplateForm::atdeltempExecute()
{
    const QString name = vcladmintempname->text().trimmed();
    if (name.isEmpty())
        return;
    if (ShowMessageDlg(QStringLiteral("确实要删除") + name + QStringLiteral("吗？"), mtWarning, mbYes | mbNo) != mrYes)
        return;
    TGlobalObject &global = *VtGlobalObject();
    const int id = NullToInt(global.SqlOneValue(
        QStringLiteral("SELECT TemplateID FROM TemplateMaster WHERE TemplateName=:aname"), QVariantList{name}));
    if (id == 0) {
        HintError(vcladmintempname, QStringLiteral("不存在此模板！"));
        return;
    }
    // Both tables are cleared by the same ID within one VtInTrans call, so no detail rows stay
    // behind without their master.
    VtInTrans(global, kUnit, QStringLiteral("TEnterTemplateForm.atdeltempExecute"), [&] {
        global.ExecSql(QStringLiteral("DELETE FROM TemplateMaster WHERE TemplateID=:AID"), QVariantList{id});
        global.ExecSql(QStringLiteral("DELETE FROM TemplateDetail WHERE TemplateID=:AID"), QVariantList{id});
    });
    vcladmintempname->ClearValue();
    vcladmintempname->clear();
    ClearGrid(GridAdmin);
    lbladminsum->clear();
    cbxdefaulttemp->setChecked(false);
    ShowNoTemplateNotice();
}

// Takes effect at the click, without waiting for the save command. Ticking clears the flag
// everywhere before setting it on the named template, so that InitForm finds one default: with A
// marked, ticking B leaves only B. Unticking touches the named template alone and may leave no
// default.
void TEnterTemplateForm::SetDefaultTemplate()
{
    TGlobalObject &global = *VtGlobalObject();
    const bool ticked = cbxdefaulttemp->isChecked();
    VtInTrans(global, kUnit, QStringLiteral("TEnterTemplateForm.SetDefaultTemplate"), [&] {
        if (ticked)
            global.ExecSql(QStringLiteral("UPDATE TemplateMaster SET IsDefault=0"));
        global.ExecSql(QStringLiteral("UPDATE TemplateMaster SET IsDefault=:IsDefault WHERE TemplateName=:AName"),
                       QVariantList{ticked, vcladmintempname->text().trimmed()});
    });
}

// Works on the grid's selected row and ignores the header or a row out of range. From 29 data rows
// a removal leaves 28, and EnsureRows appends an editable row 29. The stored template changes only
// with the next save.
void TEnterTemplateForm::DeleteGridRow(VtGrid *AGrid)
{
    const int row = AGrid->Row();
    if (row < 1 || row >= AGrid->RowCount())
        return;
    AGrid->RemoveRows(row, 1);
    // The grid keeps its standard number of rows.
    EnsureRows(AGrid, kGridRows);
    ShowTemplateTotal(AGrid);
}

// The result of the dialog is not used, since entering and managing write to the database while it
// is open.
bool ShowEnterTemplateDlg(int ABook)
{
    auto form = std::make_unique<TEnterTemplateForm>();
    form->InitForm(ABook);
    VtExecModal(*form);
    return true;
}
