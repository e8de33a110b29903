/*
 * Lists the plans due on one day and runs commands on the selected one. InitForm sets the day and
 * fills the grid; after that each command finds the plan again by the ID in its row, hands the
 * work to the shared plan functions and mostly passes a callback that rewrites or removes the row
 * as part of that work. Each command that finds a plan ends with UpdateButton, so the actions
 * match the new selection. Row 0 is the header, so a selected row of 0 means no plan.
 */
#include "PlanListDlgFrm.h"

#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlan.h"
#include "VtPlanActions.h"
#include "VtTheme.h"
#include "VtTransact.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The order must match the header texts and widths set in the constructor. The ID column has width
// 0: it is there to lead from a row back to its plan, not to be read.
enum { colID, colName, colAmount, colFreq, colBegin, colEnd, colNext, colCount };

} // namespace

TPlanListDlgForm::TPlanListDlgForm(QWidget *parent) : TGridDlgForm(parent)
{
    setObjectName(QStringLiteral("PlanListDlgForm"));
    SetFormTitle(QStringLiteral("定期收支"));
    TopicID = QStringLiteral("TSchedule");
    pctmain->tabBar()->hide();

    lblhead = new QLabel(tstdetail);
    lblhead->setObjectName(QStringLiteral("lblhead"));
    VtSetTextRole(lblhead, QStringLiteral("section"));
    static_cast<QBoxLayout *>(tstdetail->layout())->insertWidget(0, lblhead);

    gridmain->SetColCount(colCount);
    gridmain->SetRowCount(1);
    gridmain->SetHeaders({QStringLiteral("ID"), QStringLiteral("计划名称"), QStringLiteral("金额"), QStringLiteral("频率"),
                          QStringLiteral("开始日期"), QStringLiteral("结束日期"), QStringLiteral("下次日期")});
    gridmain->SetColWidths(colID, 0);
    gridmain->SetColWidths(colName, 180);
    gridmain->SetColWidths(colAmount, 100);
    gridmain->SetColWidths(colFreq, 70);
    gridmain->SetColWidths(colBegin, 100);
    gridmain->SetColWidths(colEnd, 100);
    gridmain->SetColWidths(colNext, 100);
    gridmain->SetColumnAlignment(colAmount, Qt::AlignRight | Qt::AlignVCenter);
    gridmain->SetEmptyText(QStringLiteral("这一天没有要办的计划，点击“新增计划”建立一个"));

    // Must run before the pointers below are copied: they are only second names for the actions
    // that FCommands holds, and the connections need them set.
    FCommands.Create(this, false);
    atnewplan = FCommands.atnewplan;
    atnewalert = FCommands.atnewalert;
    atexecute = FCommands.atexecute;
    atignore = FCommands.atignore;
    atpause = FCommands.atpause;
    atupdate = FCommands.atupdate;
    atdelete = FCommands.atdelete;
    connect(atnewplan, &QAction::triggered, this, [this] { NewPlan(false); });
    connect(atnewalert, &QAction::triggered, this, [this] { NewPlan(true); });
    connect(atexecute, &QAction::triggered, this, &TPlanListDlgForm::ExecutePlan);
    connect(atignore, &QAction::triggered, this, &TPlanListDlgForm::IgnorePlan);
    connect(atpause, &QAction::triggered, this, &TPlanListDlgForm::PausePlan);
    connect(atupdate, &QAction::triggered, this, &TPlanListDlgForm::UpdateRecord);
    connect(atdelete, &QAction::triggered, this, &TPlanListDlgForm::DeleteRecord);

    // The row menu before the grid dialog's own print and export; the
    // buttons left of "关闭".
    FCommands.AddToMenu(pmugridmain, pmugridmain->actions().value(0));
    FCommands.AddButtons(static_cast<QBoxLayout *>(pnlbutton->layout()), 0, pnlbutton);
    // Found by object name, so it must come after AddButtons; it stays null if no button has that
    // name.
    btnnewalert = pnlbutton->findChild<QPushButton *>(QStringLiteral("btnnewalert"));
    resize(760, 420);
}

void TPlanListDlgForm::InitForm(const TDateTime &ADate)
{
    // The time of day is dropped, and the day is stored before loading because LoadDataToGrid
    // filters by it.
    FCalendarDate = ADate.DateOnly();
    lblhead->setText(FCalendarDate.Date().toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("的计划"));
    LoadDataToGrid();
}

bool TPlanListDlgForm::LoadDataToGrid()
{
    // Rebuilds the rows from the plan list. Without a usable list the loop is skipped and the grid
    // shows its empty text; the result is true either way.
    gridmain->ClearRows();
    TSchedule *plans = dynamic_cast<TSchedule *>(VtRequireGlobal().PlanList());
    int row = 0;
    for (int i = 0; plans && i < plans->Count(); ++i) {
        TScheduleItem *plan = plans->GetItem(i);
        // Finished plans are left out here, yet one can still be in the grid later, when a command
        // ends it while its row stays.
        if (plan->EndFlag() || !plan->NeedToDo(FCalendarDate))
            continue;
        // The count includes the header: the first plan goes to row 1 and makes the count 2.
        gridmain->SetRowCount(++row + 1);
        WriteRow(row, *plan);
    }
    SetSelectedRow(row > 0 ? 1 : 0);
    if (row > 0)
        gridmain->SelectRow(1);
    UpdateButton();
    return true;
}

void TPlanListDlgForm::WriteRow(int ARow, const TScheduleItem &APlan)
{
    // The template record is dereferenced unchecked, so a plan must have one before it is written
    // to a row.
    const TTransact &t = *APlan.PlanRecord();
    gridmain->SetCells(colID, ARow, QString::number(APlan.ID()));
    gridmain->SetCells(colName, ARow, APlan.Name());
    // A plan's amount unsigned, as every plan list shows it: its kind says which way.
    gridmain->SetMoneyCell(colAmount, ARow, t.DebitA() + t.CreditA());
    gridmain->SetCells(colFreq, ARow, TScheduleItem::GetFreqUnitName(APlan.FreqUnit()));
    gridmain->SetCells(colBegin, ARow, DateToSqlStr(APlan.BeginDate()));
    // The end date is shown only for a plan that has an end way; otherwise the cell is blank. In
    // the same way a one-time plan shows no next date.
    gridmain->SetCells(colEnd, ARow, APlan.EndWay() > 0 ? DateToSqlStr(APlan.EndDate()) : QString());
    gridmain->SetCells(colNext, ARow, APlan.FreqUnit() == pruOnce ? QString() : DateToSqlStr(APlan.NextDate()));
}

void TPlanListDlgForm::RemoveSelectedRow()
{
    const int row = SelectedRow();
    if (row <= 0)
        return;
    gridmain->RemoveRows(row, 1);
    // The selection stays at the same position, or moves up when the last row went. With three
    // plans, removing row 3 leaves a count of 3 and selects row 2; removing the only plan leaves a
    // count of 1 and gives 0, no selection.
    SetSelectedRow(qMin(row, gridmain->RowCount() - 1));
    if (SelectedRow() > 0)
        gridmain->SelectRow(SelectedRow());
}

TScheduleItem *TPlanListDlgForm::SelectedPlan() const
{
    // Looked up anew on each call, so no plan pointer outlives a deletion. The result is null when
    // no row with a plan is selected, and each command has to allow for that.
    return VtFindPlan(SelectedID());
}

void TPlanListDlgForm::UpdateButton()
{
    FCommands.Update(SelectedPlan());
}

// ---------------------------------------------------------------------------
// commands

void TPlanListDlgForm::DoAfterSecondClick()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        AddRecord();
    else if (plan->EndFlag())
        // Entered for the last time here: the click opens the plan instead.
        UpdateRecord();
    else
        // Also an event reminder, whose "执行" is disabled: it is shown.
        ExecutePlan();
}

void TPlanListDlgForm::NewPlan(bool AEventAlert)
{
    TScheduleItem *plan = VtAddPlan(AEventAlert, ttExpense);
    // A null plan means the user gave up. A saved plan that is not due on the shown day stays in
    // the plan list but gets no row here.
    if (plan && plan->NeedToDo(FCalendarDate)) {
        const int row = FirstEmptyRow();
        WriteRow(row, *plan);
        SetSelectedRow(row);
        gridmain->SelectRow(row);
    }
    UpdateButton();
}

void TPlanListDlgForm::AddRecord()
{
    NewPlan(false);
}

void TPlanListDlgForm::ExecutePlan()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    // The row is taken before the call, so the callback writes to the row the command started on.
    // Unlike skipping or stopping, entering keeps the row and shows the plan's new state in it.
    const int row = SelectedRow();
    VtExecutePlan(*plan, gridmain, TPlanFinishRule::ReachesEnd, [&] { WriteRow(row, *plan); });
    UpdateButton();
}

void TPlanListDlgForm::IgnorePlan()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    // The callback runs after the plan has been changed but inside the same transaction; the
    // buttons are updated once both are done.
    VtSkipPlan(*plan, [this] { RemoveSelectedRow(); });
    UpdateButton();
}

void TPlanListDlgForm::PausePlan()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    VtStopPlan(*plan, [this] { RemoveSelectedRow(); });
    UpdateButton();
}

void TPlanListDlgForm::UpdateRecord()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    // An accepted edit rewrites the row first; the check below then drops the row if the plan is
    // no longer due on the shown day.
    const int row = SelectedRow();
    if (VtEditPlan(*plan))
        WriteRow(row, *plan);
    if (!plan->NeedToDo(FCalendarDate))
        RemoveSelectedRow();
    UpdateButton();
}

void TPlanListDlgForm::DeleteRecord()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    // The row goes while the plan is still in the list. After a confirmed deletion the local
    // pointer must not be used again, which is why UpdateButton looks up the newly selected plan.
    VtDeletePlan(*plan, [this] { RemoveSelectedRow(); });
    UpdateButton();
}

bool ShowPlanListDlg(const TDateTime &ADate)
{
    TPlanListDlgForm form;
    form.InitForm(ADate);
    // The commands take effect as they are run, so this result does not decide whether their
    // changes are kept.
    return VtExecModal(form) == mrOk;
}
