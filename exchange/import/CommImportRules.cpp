// The wizard's last three steps on screen: the four rule grids, the confirm
// grid with its pickers and batch replacement, and the result grid with the
// run. The conversion itself is VtCommImport's; these functions move its
// tables in and out of the grids.
#include "CommImportFrm.h"
#include "VtBookMatch.h"

#include "VtAccount.h"
#include "VtCommImportKinds.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridButtons.h"
#include "VtGridEditLink.h"
#include "VtGridMoneyShown.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtThemeImport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Fills the rule, confirm and result grids from the import tables and reads the user's edits back
// out of them. Rules() and Options() gather the user's choices, BuildConfirmGrid() converts the
// source rows with them, and BuildResultGrid() turns the edited confirm rows into FResult, which
// DoImport() then runs. Grid row 0 holds the titles, so table row r sits in grid row r + 1. The
// confirm grid itself holds the edited rows between steps, while the result grid is a view of
// FResult from which only the ticks are read back.
enum TRuleKind { rkType, rkCategory, rkAccount, rkReplace };

// Offered for the result column of a type rule through a list that refuses typed text, so a new
// rule can only pick one of these spellings.
QStringList TypeNames()
{
    return {QStringLiteral("日常收支"), QStringLiteral("资金划转"), QStringLiteral("股票买入"), QStringLiteral("股票卖出"),
            QStringLiteral("基金申购"), QStringLiteral("基金赎回"), QStringLiteral("余额调整")};
}

// The securities flag swaps the whole list, so a row's picker offers either the trading types or
// the everyday ones. The confirm grid also lets the user type another text.
QStringList ConfirmTypeNames(bool secu)
{
    if (secu)
        return {QStringLiteral("股票买入"), QStringLiteral("股票卖出"), QStringLiteral("买入新股"),
                QStringLiteral("基金申购"), QStringLiteral("基金赎回")};
    return {QStringLiteral("资金划转"), QStringLiteral("日常收支"), QStringLiteral("余额调整")};
}

// Replace rules get one condition more, "不等于"; the other three rule grids offer the first three.
QStringList Conditions(bool replace)
{
    QStringList list{QStringLiteral("包含"), QStringLiteral("开始于"), QStringLiteral("等于")};
    if (replace)
        list << QStringLiteral("不等于");
    return list;
}

// The fields a replace rule may change, as the confirm table shows them
// (the rule finds its column through CommTitleIndex, whatever the spelling).
QStringList TargetLabels(bool secu)
{
    // These are suggestions: the editor for this column also accepts typed text. The list follows
    // the securities choice, because the two kinds of import have different columns.
    if (secu)
        return {QStringLiteral("账户"), QStringLiteral("日期"), QStringLiteral("证券代码"), QStringLiteral("证券名称"),
                QStringLiteral("价格"), QStringLiteral("数量"), QStringLiteral("费用"), QStringLiteral("金额"),
                QStringLiteral("人员"), QStringLiteral("标签"), QStringLiteral("备注"), QStringLiteral("对方账户")};
    return {QStringLiteral("收支类别"), QStringLiteral("账户"), QStringLiteral("日期"), QStringLiteral("币种"),
            QStringLiteral("收入"), QStringLiteral("支出"), QStringLiteral("人员"), QStringLiteral("余额"),
            QStringLiteral("交易方式"), QStringLiteral("地点"), QStringLiteral("标签"), QStringLiteral("备注"),
            QStringLiteral("对方账户")};
}

// The accounts a confirm row may name: money accounts and securities and
// fund accounts.
QLineEdit *NewAccountPicker(QWidget *parent)
{
    auto *picker = new TVtAcctCombo(parent);
    picker->setObjectName(QStringLiteral("vclacctpicker"));
    picker->SetDirectInput(true);
    picker->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) {
        allow = item->IsCashAccount() || item->AcctType() == 20 || item->AcctType() == 21;
    };
    return picker;
}

QLineEdit *NewCategoryPicker(QWidget *parent)
{
    auto *picker = new TVtInexCategoryCombo(parent);
    picker->setObjectName(QStringLiteral("vclcatepicker"));
    picker->SetDirectInput(true);
    return picker;
}

QLineEdit *NewContactPicker(QWidget *parent)
{
    auto *picker = new TVtContactCombo(parent);
    picker->setObjectName(QStringLiteral("vclcontactpicker"));
    picker->SetDirectInput(true);
    return picker;
}

// The places a column of the confirm and result tables shows its figures
// with: two for amounts, four for prices and quantities, -1 for text.
int ShownPlaces(const QString &title)
{
    using namespace vtcomm;
    // The title is normalised before the comparisons, so a column still gets its number format
    // when the source spells the field the other way.
    const QString field = CommZhang(title);
    if (field == kPriceTitle || field == kQuantityTitle)
        return 4;
    for (const QString &amount : {kIncomeTitle, kExpenseTitle, kBalanceTitle, kFeeTitle, kAmountTitle})
        if (field == amount)
            return 2;
    return -1;
}

// The column titles in the house spelling. The tables keep the field names
// they were built with; the steps after this one look fields up by
// CommTitleIndex, which reads both spellings alike.
QStringList ShownTitles(const QStringList &titles)
{
    // Order and count stay as they were, so an index into the shown titles is also an index into
    // the table's own titles.
    QStringList shown;
    for (const QString &title : titles)
        shown << vtcomm::CommZhang(title);
    return shown;
}

// firstCol is the grid column of titles[0]. The confirm grid passes 0; the result grid passes 3
// for its leading columns, so its title 2 is formatted in grid column 5. Text columns report -1
// and are left alone.
void ShowAmountColumns(VtGrid *grid, const QStringList &titles, int firstCol)
{
    for (int c = 0; c < titles.size(); ++c)
        if (const int places = ShownPlaces(titles.at(c)); places >= 0)
            VtShowMoneyColumn(grid, firstCol + c, places);
}

void CenterBoldHeaders(VtGrid *grid)
{
    for (int c = 0; c < grid->ColCount(); ++c)
        grid->SetCellBold(c, 0, true);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

} // namespace

QLineEdit *VtCommListEditor(QWidget *parent, const QStringList &items, bool typed)
{
    auto *picker = new TVtListComboBox(parent);
    picker->setObjectName(QStringLiteral("vcllistpicker"));
    // Each item carries its position in the list as a second text, "0" for the first.
    for (int i = 0; i < items.size(); ++i)
        picker->ListBox()->AddItems(items.at(i), QString::number(i), QString(), QString());
    picker->SetDirectInput(typed);
    return picker;
}

// --- 转换规则 ---------------------------------------------------------------------

VtGrid *TCommImportForm::NewRuleGrid(QVBoxLayout *layout, const QString &caption, const QString &name, bool replace)
{
    auto *box = new QGroupBox(caption, tstrule);
    auto *boxLayout = new QVBoxLayout(box);
    auto *grid = new VtGrid(box);
    grid->setObjectName(name);
    grid->SetSortOnHeaderClick(false);
    grid->SetHeaders({replace ? QStringLiteral("目标表字段") : QStringLiteral("源表字段"), QStringLiteral("条件"),
                      QStringLiteral("关键字"), replace ? QStringLiteral("替换为") : QStringLiteral("识别为"),
                      QStringLiteral("删行")});
    grid->SetColWidths(0, 150);
    grid->SetColWidths(1, 90);
    grid->SetColWidths(2, 180);
    grid->SetColWidths(3, 160);
    grid->SetColWidths(4, 60);
    grid->SetEmptyText(QStringLiteral("没有规则，点击“增加一行”添加"));
    grid->setMinimumHeight(grid->DefaultRowHeight() * 5);
    // The object name decides which pickers the grid gets, and a name not listed here falls
    // through to the replace kind. The replace argument sets only the headers, so name and flag
    // must agree.
    const TRuleKind kind = name == QLatin1String("GridTranTypeRule")   ? rkType
                           : name == QLatin1String("GridTranCateRule") ? rkCategory
                           : name == QLatin1String("GridAcctRule")     ? rkAccount
                                                                       : rkReplace;
    // The list is built when an editor is opened, not when the page is. It therefore follows the
    // current securities tick and the source names of the file loaded by then.
    new TVtGridEditLink(grid, 0, [this, kind](QWidget *p) {
        return VtCommListEditor(p, kind == rkReplace ? TargetLabels(cbxissecu->isChecked()) : FSourceNames, true);
    });
    new TVtGridEditLink(grid, 1, [kind](QWidget *p) { return VtCommListEditor(p, Conditions(kind == rkReplace), false); });
    // A replace rule gets no picker for its result, since the replacement may be for any of the
    // target fields.
    if (kind == rkType)
        new TVtGridEditLink(grid, 3, [](QWidget *p) { return VtCommListEditor(p, TypeNames(), false); });
    else if (kind == rkCategory)
        new TVtGridEditLink(grid, 3, [](QWidget *p) { return NewCategoryPicker(p); });
    else if (kind == rkAccount)
        new TVtGridEditLink(grid, 3, [](QWidget *p) { return NewAccountPicker(p); });
    auto *buttons = new TVtGridButtons(grid);
    buttons->AddButton(4, QStringLiteral("删"));
    connect(buttons, &TVtGridButtons::ButtonClick, grid, [grid](int, int row) {
        // Row 0 is the header and must stay; the upper bound drops a click whose row is no longer
        // in the grid.
        if (row >= 1 && row < grid->RowCount())
            grid->RemoveRows(row, 1);
    });
    boxLayout->addWidget(grid);
    auto *add = new QPushButton(QStringLiteral("增加一行"), box);
    add->setObjectName(name + QStringLiteral("Add"));
    // In a dialog an auto-default button can be pressed by Enter, which would add a row while the
    // user is only confirming a text.
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, [this, grid] {
        AddRuleRow(grid);
        grid->SelectRow(grid->RowCount() - 1, 0);
        grid->setFocus();
    });
    boxLayout->addWidget(add, 0, Qt::AlignLeft);
    layout->addWidget(box);
    return grid;
}

// Appends one rule below the last row. With only the header present RowCount() is 1, so the first
// rule lands in row 1. The add button passes an empty rule, SetRulesOf() a stored one.
void TCommImportForm::AddRuleRow(VtGrid *grid, const TCommRule &rule)
{
    const int row = grid->RowCount();
    grid->SetRowCount(row + 1);
    grid->SetCells(0, row, rule.Source);
    grid->SetCells(1, row, rule.Condition);
    grid->SetCells(2, row, rule.Keyword);
    grid->SetCells(3, row, rule.Result);
    // Editing is granted for this row alone, so each added row needs its own call. Column 4 is
    // left out because it holds the delete button.
    for (int c = 0; c < 4; ++c)
        TVtGridEditLink::SetColumnEditable(grid, c, row, row, true);
    // "删" shows on the current row; with none yet, on the first.
    if (auto *buttons = grid->findChild<TVtGridButtons *>(); buttons && buttons->ButtonRow() < 1)
        buttons->SetButtonRow(1);
}

// Reads every row below the header as it stands. A row the user added but left blank comes back as
// a rule of empty texts, so the conversion has to cope with it.
QList<TCommRule> TCommImportForm::RulesOf(const VtGrid *grid) const
{
    QList<TCommRule> rules;
    for (int r = 1; r < grid->RowCount(); ++r)
        rules << TCommRule{grid->Cells(0, r), grid->Cells(1, r), grid->Cells(2, r), grid->Cells(3, r)};
    return rules;
}

// The old rows go first, so loading replaces the rules instead of adding to them. Appending one by
// one keeps the order of the list.
void TCommImportForm::SetRulesOf(VtGrid *grid, const QList<TCommRule> &rules)
{
    grid->ClearRows();
    for (const TCommRule &rule : rules)
        AddRuleRow(grid, rule);
}

TCommRules TCommImportForm::Rules() const
{
    // The four lists are matched to the members by position. They share one type, so a swapped
    // pair would compile and apply the rules to the wrong field.
    return TCommRules{RulesOf(GridTranTypeRule), RulesOf(GridTranCateRule), RulesOf(GridAcctRule),
                      RulesOf(GridReplaceRule)};
}

void TCommImportForm::SetRules(const TCommRules &rules)
{
    SetRulesOf(GridTranTypeRule, rules.TranType);
    SetRulesOf(GridTranCateRule, rules.Category);
    SetRulesOf(GridAcctRule, rules.Account);
    SetRulesOf(GridReplaceRule, rules.Replace);
}

// --- 确认数据 ---------------------------------------------------------------------

TCommOptions TCommImportForm::Options() const
{
    TCommOptions options;
    options.Securities = cbxissecu->isChecked();
    options.DefaultAccount = vclinaccount->text();
    options.NewCategory = cbxnewcate->isChecked();
    // checkedId() is -1 when no button is checked, and qMax turns that into mode 0. The button ids
    // must equal the TCommImportMode values, as the id is cast directly.
    options.Mode = TCommImportMode(qMax(0, ModeGroup->checkedId()));
    // Both dates are handed over even when the whole range is chosen; PartDate tells whether they
    // were meant to count.
    options.PartDate = rbtpartdate->isChecked();
    options.FromDate = vclfromdate->Date().Date();
    options.EndDate = vclenddate->Date().Date();
    options.SourcePath = FileName;
    return options;
}

// Converts the source rows afresh from the current preview, match, rules and options, so edits
// made in an earlier confirm grid are not carried over. If the conversion throws, the user sees
// the message, the old grid stays and false is returned.
bool TCommImportForm::BuildConfirmGrid()
{
    try {
        ShowConfirm(VtCommBuildConfirm(Preview(), Match(), Rules(), Options()));
    } catch (const std::exception &e) {
        ShowMessageDlg(VtExceptionMessage(e), mtError, TMsgDlgButtons(mbOK));
        return false;
    }
    return true;
}

void TCommImportForm::ShowConfirm(const TCommConfirm &confirm)
{
    // The columns differ from one build to the next, and so do their
    // editors: a fresh grid takes the place of the old one.
    GridConfirm = ReplaceGrid(GridConfirm, QStringLiteral("GridConfirm"));
    GridConfirm->SetHeaders(ShownTitles(confirm.Titles));
    GridConfirm->SetEmptyText(QStringLiteral("没有可导入的数据，请返回前面的步骤检查数据行与字段匹配"));
    GridConfirm->SetRowCount(int(confirm.Rows.size()) + 1);
    // value(c) gives an empty text for a row shorter than the titles, so a short row leaves blank
    // cells instead of reading past its end.
    for (int r = 0; r < confirm.Rows.size(); ++r)
        for (int c = 0; c < confirm.Titles.size(); ++c)
            GridConfirm->SetCells(c, r + 1, confirm.Rows.at(r).value(c));
    const bool secu = cbxissecu->isChecked();
    const int last = GridConfirm->RowCount() - 1;
    // Each picker goes with its field, whichever spelling the title has.
    for (int c = 0; c < confirm.Titles.size(); ++c) {
        const QString field = vtcomm::CommZhang(confirm.Titles.at(c));
        // The transaction type is recognised by its position, the first column, while the other
        // pickers are chosen by title.
        if (c == 0)
            new TVtGridEditLink(GridConfirm, c, [secu](QWidget *p) { return VtCommListEditor(p, ConfirmTypeNames(secu), true); });
        else if (field == vtcomm::kCateTitle)
            new TVtGridEditLink(GridConfirm, c, [](QWidget *p) { return NewCategoryPicker(p); });
        else if (field == vtcomm::kAcctTitle || field == vtcomm::kOtherAcctTitle)
            new TVtGridEditLink(GridConfirm, c, [](QWidget *p) { return NewAccountPicker(p); });
        else if (field == vtcomm::kPayeeTitle)
            new TVtGridEditLink(GridConfirm, c, [](QWidget *p) { return NewContactPicker(p); });
        // Without data rows last is 0 and the range 1 to 0 would be reversed, so the call is
        // skipped.
        if (last >= 1)
            TVtGridEditLink::SetColumnEditable(GridConfirm, c, 1, last, true);
    }
    // The run reads the cells back as typed: the amounts are formatted on
    // screen only.
    ShowAmountColumns(GridConfirm, confirm.Titles, 0);
    GridConfirm->resizeColumnsToContents();
    // Adds 16 to the measured width and keeps it within 72 to 240: 40 becomes 56 and is raised to
    // 72, 100 becomes 116, and 300 becomes 316 and is cut to 240.
    for (int c = 0; c < GridConfirm->ColCount(); ++c)
        GridConfirm->SetColWidths(c, qBound(72, GridConfirm->ColWidths(c) + 16, 240));
    CenterBoldHeaders(GridConfirm);
    // The entries follow the grid's columns one to one, because RunBatchReplace() passes the
    // selected index on as the column number. They are refilled with each new grid, whose columns
    // may differ.
    vclbatchfield->clear();
    vclbatchfield->addItems(ShownTitles(confirm.Titles));
    vclbatchfield->setCurrentIndex(confirm.Titles.isEmpty() ? -1 : 0);
}

// Rebuilds the table from the grid, so it contains the user's edits. The titles come from the
// header cells and are therefore in the shown spelling, not the one the conversion used.
TCommConfirm TCommImportForm::Confirm() const
{
    TCommConfirm confirm;
    for (int c = 0; c < GridConfirm->ColCount(); ++c)
        confirm.Titles << GridConfirm->Cells(c, 0);
    for (int r = 1; r < GridConfirm->RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < GridConfirm->ColCount(); ++c)
            row << GridConfirm->Cells(c, r);
        confirm.Rows << row;
    }
    return confirm;
}

void TCommImportForm::RunBatchReplace()
{
    // Moving the focus closes an open cell editor, so its text is in the grid before Confirm()
    // reads it; otherwise the last edit would be missed.
    GridConfirm->setFocus();
    TCommConfirm confirm = Confirm();
    VtCommBatchReplace(confirm, vclbatchfield->currentIndex(), vclbatchsource->text(), vclbatchdest->text());
    // The replacement works on a copy of the table, and only cells whose text changed are written
    // back to the grid.
    for (int r = 0; r < confirm.Rows.size(); ++r)
        for (int c = 0; c < confirm.Titles.size(); ++c)
            if (GridConfirm->Cells(c, r + 1) != confirm.Rows.at(r).value(c))
                GridConfirm->SetCells(c, r + 1, confirm.Rows.at(r).value(c));
}

// --- 导入结果 ---------------------------------------------------------------------

bool TCommImportForm::BuildResultGrid()
{
    // The result is worked out against the open book, so without one the step stops with a message
    // and FResult keeps its former content.
    TGlobalObject *global = VtGlobalObject();
    if (!global) {
        ShowMessageDlg(QStringLiteral("请先打开账本。"), mtError, TMsgDlgButtons(mbOK));
        return false;
    }
    // An open cell editor gives its text back first.
    GridConfirm->setFocus();
    try {
        FResult = VtCommBuildResult(*global, Confirm(), Options());
    } catch (const std::exception &e) {
        ShowMessageDlg(VtExceptionMessage(e), mtError, TMsgDlgButtons(mbOK));
        return false;
    }
    ShowResult();
    lblresult->clear();
    pBarResult->setVisible(false);
    // The run can be started only with rows to import and only while none has been made: after
    // DoImport() has set FinishImport, building this grid again leaves the button disabled.
    btndoimport->setEnabled(!FinishImport && !FResult.Rows.isEmpty());
    return true;
}

// Draws the grid anew from FResult, both before and after the run. Ticks changed on screen are
// lost unless they were first copied into FResult, as DoImport() does.
void TCommImportForm::ShowResult()
{
    GridResult = ReplaceGrid(GridResult, QStringLiteral("GridResult"));
    GridResult->SetHeaders(QStringList{QStringLiteral("是否导入"), QStringLiteral("说明"), QStringLiteral("结果")}
                           + ShownTitles(FResult.Titles));
    GridResult->SetEmptyText(QStringLiteral("所选日期段内没有可导入的数据，请返回上一步修改导入日期段"));
    GridResult->SetRowCount(int(FResult.Rows.size()) + 1);
    const QColor corrected(VtThemeColor::Corrected);
    const QColor done(VtThemeColor::ImportRange);
    for (int r = 0; r < FResult.Rows.size(); ++r) {
        const TCommResultRow &row = FResult.Rows.at(r);
        GridResult->AddCheckBox(0, r + 1, row.Checked);
        GridResult->SetCells(1, r + 1, row.Note);
        GridResult->SetCells(2, r + 1, row.Result);
        // The table's cells start after the three leading columns. Corrected holds indexes into
        // Cells, so a corrected cell 2 is coloured in grid column 5.
        for (int c = 0; c < row.Cells.size(); ++c) {
            GridResult->SetCells(c + 3, r + 1, row.Cells.at(c));
            if (row.Corrected.contains(c))
                GridResult->SetFontColor(c + 3, r + 1, corrected);
        }
        // An imported row is recognised by the exact mark in its result text, so the run must
        // write the same character for the row to be coloured.
        if (row.Result == QStringLiteral("√"))
            for (int c = 0; c < GridResult->ColCount(); ++c)
                GridResult->SetCellColor(c, r + 1, done);
    }
    ShowAmountColumns(GridResult, FResult.Titles, 3);
    GridResult->resizeColumnsToContents();
    for (int c = 0; c < GridResult->ColCount(); ++c)
        GridResult->SetColWidths(c, qBound(64, GridResult->ColWidths(c) + 16, 240));
    CenterBoldHeaders(GridResult);
}

bool TCommImportForm::DoImport()
{
    TGlobalObject *global = VtGlobalObject();
    // Refuses a second start while a run is going on or after one has ended, which keeps the same
    // rows from being entered twice.
    if (FRunning || FinishImport || !global)
        return false;
    for (int r = 0; r < FResult.Rows.size(); ++r) {
        // The tick is taken over only when the cell reports a check box state; otherwise the row
        // keeps the value it has in FResult. This comes before the repeat count so that it sees
        // the user's choice.
        bool checked = true;
        if (GridResult->GetCheckBoxState(0, r + 1, checked))
            FResult.Rows[r].Checked = checked;
    }
    // Lines the book holds already are said before anything is entered:
    // the user skips them, enters them all or stops.
    if (const int repeats = VtCommRepeatCount(FResult); repeats > 0) {
        int toImport = 0;
        // The condition as a whole picks 1 or 0. Of three rows, one ticked, one ticked but noted
        // "跳过" and one unticked, only the first counts, so the question names 1.
        for (const TCommResultRow &row : FResult.Rows)
            toImport += row.Checked && row.Note != QStringLiteral("跳过") ? 1 : 0;
        const int answer = ShowMessageDlg(VtRepeatQuestion(toImport, repeats), mtConfirmation,
                                          TMsgDlgButtons(mbYes) | mbNo | mbCancel);
        // Yes takes the repeats out of the run and No leaves FResult as it is. Any other answer
        // returns here, before the buttons are locked, so nothing has to be restored.
        if (answer == mrYes)
            VtCommSkipRepeats(FResult);
        else if (answer != mrNo)
            return false;
    }
    FRunning = true;
    btndoimport->setEnabled(false);
    btnback->setEnabled(false);
    btncancel->setEnabled(false);
    btnnext->setEnabled(false);
    btnsavetemplate->setEnabled(false);
    // A QProgressBar with the range 0 to 0 shows a busy animation, so the maximum is at least 1.
    pBarResult->setRange(0, qMax(1, int(FResult.Rows.size())));
    pBarResult->setValue(0);
    pBarResult->setVisible(true);
    // Lets the bar and the disabled buttons be painted before the run occupies the thread; user
    // input stays queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TCommSummary summary;
    try {
        // The callback gets a zero-based table row: row 0 sets the bar to 1 and updates grid row
        // 1. The bounds check guards the lookup in FResult; the bar is moved regardless.
        summary = VtCommDoImport(*global, FResult, Options(), [this](int row) {
            pBarResult->setValue(row + 1);
            if (row >= 0 && row < FResult.Rows.size())
                GridResult->SetCells(2, row + 1, FResult.Rows.at(row).Result);
            // Repaint only: the run's transaction is open, and a click into
            // another window (the tray's entry) would write into it.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception &e) {
        // A thrown error is put where the summary carries its own, so both kinds of failure take
        // the same path below.
        summary.Error = VtExceptionMessage(e);
    }
    FRunning = false;
    FinishImport = true;
    FRunFailed = !summary.Error.isEmpty();
    // A failed run leaves the book as it was before, so it counts as nothing imported whatever the
    // summary had reached.
    TotalImport = FRunFailed ? 0 : summary.Imported;
    // Redrawn as a whole, because the callback updated only the result texts; the row colours and
    // notes come from the final FResult.
    ShowResult();
    pBarResult->setVisible(false);
    QString text = VtCommSummaryText(summary);
    // The error is appended only if the summary text does not already contain it, and the line
    // break only if there is text before it.
    if (FRunFailed && !text.contains(summary.Error))
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("导入未完成，账本保持导入前的样子：")
                + summary.Error;
    lblresult->setText(text);
    btnnext->setEnabled(true);
    btnnext->setFocus();
    return !FRunFailed;
}
