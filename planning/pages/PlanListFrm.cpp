/*
 * Lists the recurring plans in a grid and shows, for the selected one, a table of its entered and
 * future occurrences beside two consecutive months with the due days marked. Each command finds
 * its plan again through the ID in the hidden first column of the selected row, then leaves the
 * work to a shared plan function. Row refreshes after a command go through ShowPlanRow, while
 * LoadData rebuilds everything and selects the first row. The selection has to be set before
 * UpdatePlanActions and ShowPlanProgress, because both start from SelectedPlan.
 */
#include "PlanListFrm.h"

#include "PlanListDlgFrm.h"
#include "VtCalendar.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlan.h"
#include "VtPlanActions.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtTransactDlg.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

namespace {

// Column indexes of the plan grid, in the order of the headers set in the constructor. colID has
// no width and carries the plan's ID, from which SelectedPlan works.
enum { colID, colName, colAmount, colFreq, colBegin, colEnd, colNext, colDone, colCount };
// Columns of the progress table. pcPlan and pcTran are hidden; pcTran holds the ID of the entered
// transaction, or 0 for an occurrence still to come, and a double click decides by it.
enum { pcPlan, pcTran, pcLabel, pcDate, pcAmount, pcDone, pcCount };

// Strips the calendar down to a small month: no title of its own, since the page writes the month
// names into labels above the two planners.
TdsPlanner *NewPlanner(QWidget *parent, const char *name)
{
    auto *planner = new TdsPlanner(parent);
    planner->setObjectName(QString::fromLatin1(name));
    planner->ShowLunar = false;
    planner->ShowWeekRect = false;
    planner->ShowGridLine = false;
    planner->ShortWeekName = true;
    planner->ShowToday = false;
    planner->SetShowTitle(false);
    planner->setMinimumSize(220, 170);
    return planner;
}

} // namespace

TPlanListPage::TPlanListPage(QWidget *parent) : TBaseSettingPage(parent)
{
    setObjectName(QStringLiteral("PlanListPage"));
    lblcommhead->setText(QStringLiteral("定期收支"));
    TopicID = QStringLiteral("TSchedule");

    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QString(), QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("频率"),
                            QStringLiteral("开始日期"), QStringLiteral("结束日期"), QStringLiteral("下次执行日期"),
                            QStringLiteral("完成")});
    GridMaster->SetColWidths(colID, 0);
    GridMaster->SetColWidths(colName, 200);
    GridMaster->SetColWidths(colAmount, 110);
    GridMaster->SetColWidths(colFreq, 80);
    GridMaster->SetColWidths(colBegin, 110);
    GridMaster->SetColWidths(colEnd, 110);
    GridMaster->SetColWidths(colNext, 120);
    GridMaster->SetColWidths(colDone, 50);
    GridMaster->SetColumnAlignment(colAmount, Qt::AlignRight | Qt::AlignVCenter);
    GridMaster->SetColumnAlignment(colDone, Qt::AlignCenter);
    GridMaster->SetEmptyText(QStringLiteral("还没有收支计划，点击“新增计划”建立一个"));

    // The command set creates the actions; the members assigned below are only second names for
    // the same objects.
    FCommands.Create(this, true, "atNewPlan");
    atNewPlan = FCommands.atnewplan;
    atnewalert = FCommands.atnewalert;
    atexecute = FCommands.atexecute;
    atignore = FCommands.atignore;
    atpause = FCommands.atpause;
    atresume = FCommands.atresume;
    atupdate = FCommands.atupdate;
    atdelete = FCommands.atdelete;
    connect(atNewPlan, &QAction::triggered, this, [this] { NewPlan(false); });
    connect(atnewalert, &QAction::triggered, this, [this] { NewPlan(true); });
    connect(atexecute, &QAction::triggered, this, &TPlanListPage::ExecutePlan);
    connect(atignore, &QAction::triggered, this, &TPlanListPage::IgnorePlan);
    connect(atpause, &QAction::triggered, this, &TPlanListPage::PausePlan);
    connect(atresume, &QAction::triggered, this, &TPlanListPage::ResumePlan);
    connect(atupdate, &QAction::triggered, this, [this] { UpdateRecord(); });
    connect(atdelete, &QAction::triggered, this, [this] { DeleteRecord(); });
    // The first existing entry is the point of insertion. value(0) gives null for an empty menu,
    // where at(0) would be out of range.
    FCommands.AddToMenu(pmugridmaster, pmugridmaster->actions().value(0));

    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    buttons->setSpacing(VtThemeMetric::Spacing);
    const int at = FCommands.AddButtons(buttons, 0, pnlbutton);
    vclshowfinish = new QCheckBox(QStringLiteral("显示已完成的计划"), pnlbutton);
    vclshowfinish->setObjectName(QStringLiteral("vclshowfinish"));
    // The stretch goes in at the index returned for the buttons and the check box right behind it,
    // which pushes the box to the right edge.
    buttons->insertStretch(at, 1);
    buttons->insertWidget(at + 1, vclshowfinish);
    buttons->setContentsMargins(0, 0, 0, VtThemeMetric::Spacing);
    // clicked is emitted for the user's click but not for setChecked, so InitializeVcl can reset
    // the box without starting a load.
    connect(vclshowfinish, &QCheckBox::clicked, this, [this](bool checked) {
        FShowFinishPlan = checked;
        LoadData();
    });

    // The detail panel: the progress table left, the two months right.
    auto *detail = new QHBoxLayout(pnldetail);
    detail->setContentsMargins(0, VtThemeMetric::Spacing, 0, 0);
    auto *progress = new QVBoxLayout();
    detail->addLayout(progress, 1);
    auto *progressHead = new QHBoxLayout();
    progress->addLayout(progressHead);
    lblprogress = new QLabel(QStringLiteral("计划进度表"), pnldetail);
    lblprogress->setObjectName(QStringLiteral("lblprogress"));
    VtSetTextRole(lblprogress, QStringLiteral("section"));
    progressHead->addWidget(lblprogress);
    progressHead->addStretch(1);
    lblcalendaroption = new TVtTBXLinkLabel(QStringLiteral("查看所有的记录"), pnldetail);
    lblcalendaroption->setObjectName(QStringLiteral("lblcalendaroption"));
    lblcalendaroption->SetLinkText(QStringLiteral("option"));
    lblcalendaroption->SetDrawRectangle(true);
    auto *optionMenu = new QMenu(lblcalendaroption);
    optionMenu->setObjectName(QStringLiteral("pmncalendaroption"));
    for (int tag = 0; tag < 2; ++tag) {
        QAction *item = optionMenu->addAction(tag == 0 ? QStringLiteral("查看所有的记录")
                                                       : QStringLiteral("查看未记账的记录"));
        item->setObjectName(QStringLiteral("mnioption%1").arg(tag));
        // The tag is captured by value, as the loop variable is gone when the item is chosen. It
        // becomes FProgressOption: 0 for all records, 1 for those not yet entered.
        connect(item, &QAction::triggered, this, [this, tag] { SetProgressOption(tag); });
    }
    lblcalendaroption->SetDropDownMenu(optionMenu);
    progressHead->addWidget(lblcalendaroption);
    gridcalendar = new VtGrid(pnldetail);
    gridcalendar->setObjectName(QStringLiteral("gridcalendar"));
    gridcalendar->SetColCount(pcCount);
    gridcalendar->horizontalHeader()->hide();
    gridcalendar->SetColWidths(pcPlan, 0);
    gridcalendar->SetColWidths(pcTran, 0);
    gridcalendar->SetColWidths(pcLabel, 80);
    gridcalendar->SetColWidths(pcDate, 100);
    gridcalendar->SetColWidths(pcAmount, 110);
    gridcalendar->SetColWidths(pcDone, 36);
    gridcalendar->SetEmptyText(QStringLiteral("这里列出所选计划每一次的执行情况"));
    // Every column in view beside the scroll bar; the "√" column takes what
    // is left.
    gridcalendar->horizontalHeader()->setStretchLastSection(true);
    gridcalendar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A read-only list: Tab leaves it rather than walking its cells.
    gridcalendar->setTabKeyNavigation(false);
    // The sum repeats the widths of the four visible columns set above, 326 in all, and adds the
    // scroll bar and both frame edges. A changed column width has to be changed here too, because
    // there is no horizontal scroll bar to reach a column cut off.
    gridcalendar->setMinimumWidth(80 + 100 + 110 + 36 + gridcalendar->ScrollWidth() + 2 * gridcalendar->frameWidth());
    gridcalendar->SetColumnAlignment(pcAmount, Qt::AlignRight | Qt::AlignVCenter);
    gridcalendar->SetColumnAlignment(pcDone, Qt::AlignCenter);
    progress->addWidget(gridcalendar, 1);
    connect(gridcalendar, &VtGrid::DblClickCell, this, [this](int ARow, int) { ProgressDblClick(ARow); });
    // The link takes no focus: from the keyboard the same menu opens on the
    // table (Shift+F10 or the menu key), as it does on a right click.
    gridcalendar->SetPopupMenu(optionMenu);
    for (const QKeySequence &keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        // WidgetShortcut limits the keys to the moment when the table itself has the focus, so
        // they do not take the menu key from the plan grid.
        auto *shortcut = new QShortcut(keys, gridcalendar, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, optionMenu] {
            const QModelIndex current = gridcalendar->currentIndex();
            // The menu opens under the current cell, or in the top left corner of the table when
            // no cell is current.
            const QPoint at = current.isValid() ? gridcalendar->visualRect(current).bottomLeft() : QPoint();
            optionMenu->popup(gridcalendar->viewport()->mapToGlobal(at));
        });
    }

    auto *months = new QVBoxLayout();
    detail->addLayout(months, 2);
    auto *monthHead = new QHBoxLayout();
    months->addLayout(monthHead);
    atpriormonth = new QAction(this);
    atpriormonth->setObjectName(QStringLiteral("atpriormonth"));
    atpriormonth->setToolTip(QStringLiteral("前两个月"));
    atnextmonth = new QAction(this);
    atnextmonth->setObjectName(QStringLiteral("atnextmonth"));
    atnextmonth->setToolTip(QStringLiteral("后两个月"));
    connect(atpriormonth, &QAction::triggered, this, [this] { MoveMonths(-2); });
    connect(atnextmonth, &QAction::triggered, this, [this] { MoveMonths(2); });
    lblpriormonth = new QToolButton(pnldetail);
    lblpriormonth->setObjectName(QStringLiteral("lblpriormonth"));
    lblpriormonth->setArrowType(Qt::LeftArrow);
    lblpriormonth->setAutoRaise(true);
    // The arrow buttons only trigger the actions, so the move by two months is defined in one
    // place for both.
    connect(lblpriormonth, &QToolButton::clicked, atpriormonth, &QAction::trigger);
    lblnextmonth = new QToolButton(pnldetail);
    lblnextmonth->setObjectName(QStringLiteral("lblnextmonth"));
    lblnextmonth->setArrowType(Qt::RightArrow);
    lblnextmonth->setAutoRaise(true);
    connect(lblnextmonth, &QToolButton::clicked, atnextmonth, &QAction::trigger);
    lblfirst = new QLabel(pnldetail);
    lblfirst->setObjectName(QStringLiteral("lblfirst"));
    lblfirst->setAlignment(Qt::AlignCenter);
    lblsecond = new QLabel(pnldetail);
    lblsecond->setObjectName(QStringLiteral("lblsecond"));
    lblsecond->setAlignment(Qt::AlignCenter);
    monthHead->addWidget(lblpriormonth);
    monthHead->addWidget(lblfirst, 1);
    monthHead->addWidget(lblsecond, 1);
    monthHead->addWidget(lblnextmonth);
    auto *planners = new QHBoxLayout();
    months->addLayout(planners, 1);
    plnfirst = NewPlanner(pnldetail, "plnfirst");
    plnsecond = NewPlanner(pnldetail, "plnsecond");
    planners->addWidget(plnfirst, 1);
    planners->addWidget(plnsecond, 1);
    // A day is marked when a running plan is due on it.
    const auto mark = [](const QDate &day, QString &, bool &allow) {
        // Starts from unmarked, so a day stays plain when there is no global object, no plan list
        // or no matching plan.
        allow = false;
        TGlobalObject *global = VtGlobalObject();
        auto *plans = global ? dynamic_cast<TSchedule *>(global->PlanList()) : nullptr;
        const TDateTime date = TDateTime::FromQDate(day);
        // Runs for every day drawn and stops at the first plan that is due, since one is enough
        // for the mark.
        for (int i = 0; plans && i < plans->Count() && !allow; ++i) {
            const TScheduleItem *plan = plans->GetItem(i);
            allow = !plan->EndFlag() && plan->IsExecDay(date);
        }
    };
    plnfirst->OnDrawDateEvent = mark;
    plnsecond->OnDrawDateEvent = mark;
    // The two months stay one apart.
    plnfirst->OnDateChange = [this](const QDate &, const QDate &ANew) {
        // ShowMonths sets the dates of both planners itself. Without this check each of those
        // changes would call ShowMonths again from within.
        if (!FMovingMonths)
            ShowMonths(ANew);
    };
    plnsecond->OnDateChange = [this](const QDate &, const QDate &ANew) {
        // The date chosen belongs to the right-hand month, so the left one starts a month earlier:
        // a day in March gives February and March.
        if (!FMovingMonths)
            ShowMonths(ANew.addMonths(-1));
    };
    connect(plnfirst, &TdsCalendar::DateDbClick, this, [this] { DayDblClick(plnfirst); });
    connect(plnsecond, &TdsCalendar::DateDbClick, this, [this] { DayDblClick(plnsecond); });
    pnlcommbottom->setMinimumHeight(240);
}

// Returns null for the header row, for a row outside the grid and for an ID cell that is not a
// number. The plan is looked up anew on each call, so no pointer is kept that a deletion could
// leave dangling.
TScheduleItem *TPlanListPage::SelectedPlan() const
{
    if (SelectedRow() <= 0 || SelectedRow() >= GridMaster->RowCount())
        return nullptr;
    bool ok = false;
    const int id = GridMaster->Cells(colID, SelectedRow()).trimmed().toInt(&ok);
    return ok ? VtFindPlan(id) : nullptr;
}

// ---------------------------------------------------------------------------
// loading

void TPlanListPage::InitializeVcl()
{
    TBaseSettingPage::InitializeVcl();
    // The flag and the box are reset together, because setting the box from code does not reach
    // the handler that normally sets the flag.
    FShowFinishPlan = false;
    vclshowfinish->setChecked(false);
    ShowMonths(TDateTime::Today().Date());
}

// Sets both planners from the first month. The flag covers just the two SetDate calls, and the
// titles are then read back from the planners, so they name the months really shown.
void TPlanListPage::ShowMonths(const QDate &AFirst)
{
    FMovingMonths = true;
    plnfirst->SetDate(AFirst);
    plnsecond->SetDate(AFirst.addMonths(1));
    FMovingMonths = false;
    lblfirst->setText(VtCalendarMonthTitle(plnfirst->Date()));
    lblsecond->setText(VtCalendarMonthTitle(plnsecond->Date()));
}

// Counts from the left-hand month: with January and February shown, a move by 2 gives March and
// April.
void TPlanListPage::MoveMonths(int AMonths)
{
    ShowMonths(plnfirst->Date().addMonths(AMonths));
}

// Rebuilds the grid and everything that hangs on it. A selection made before the call is lost: the
// first plan is selected, or row 0, the header, when the list is empty.
void TPlanListPage::LoadData()
{
    GridMaster->ClearRows();
    TSchedule *plans = dynamic_cast<TSchedule *>(VtRequireGlobal().PlanList());
    int row = 0;
    for (int i = 0; plans && i < plans->Count(); ++i) {
        const TScheduleItem *plan = plans->GetItem(i);
        if (!FShowFinishPlan && plan->EndFlag())
            continue;
        // The row count includes the header, so the first plan shown gives row 1 and a count of 2.
        // Plans filtered out take no row.
        GridMaster->SetRowCount(++row + 1);
        ShowPlanRow(*plan, row);
    }
    SetSelectedRow(row > 0 ? 1 : 0);
    if (row > 0)
        GridMaster->SelectRow(1);
    UpdatePlanActions();
    // With no plan selected ShowPlanProgress returns before it clears anything, so the table has
    // to be emptied here or it would keep the rows of the previous plan.
    if (row > 0)
        ShowPlanProgress();
    else
        gridcalendar->ClearRows();
    // The marks are worked out while drawing, so a repaint is all the planners need to follow a
    // changed plan list.
    plnfirst->update();
    plnsecond->update();
    TBaseSettingPage::LoadData();
}

// Writes every cell of the row, including the empty ones, because the same row is written again
// after an edit, an execution or a pause and must not keep old values.
void TPlanListPage::ShowPlanRow(const TScheduleItem &APlan, int ARow)
{
    GridMaster->SetCells(colID, ARow, QString::number(APlan.ID()));
    GridMaster->SetCells(colName, ARow, APlan.Name());
    const Money amount = VtPlanSideAmount(*APlan.PlanRecord());
    if (amount != Money())
        GridMaster->SetMoneyCell(colAmount, ARow, amount);
    else
        GridMaster->SetCells(colAmount, ARow, QString());
    GridMaster->SetCells(colFreq, ARow, TScheduleItem::GetFreqUnitName(APlan.FreqUnit()));
    GridMaster->SetCells(colBegin, ARow, DateToSqlStr(APlan.BeginDate()));
    // An end way of 0 means a plan without an end, so no end date is shown for it.
    GridMaster->SetCells(colEnd, ARow, APlan.EndWay() > 0 ? DateToSqlStr(APlan.EndDate()) : QString());
    GridMaster->SetCells(colNext, ARow, APlan.FreqUnit() == pruOnce ? QString() : DateToSqlStr(APlan.NextDate()));
    // An overdue occurrence of a running plan stands out.
    const bool overdue = !APlan.EndFlag() && TDateTime::Now() > APlan.NextDate();
    // The call is made with an invalid colour in the other case too; the row may have been red
    // before its next date moved on.
    GridMaster->SetFontColor(colNext, ARow, overdue ? QColor::fromRgb(VtThemeColor::Negative) : QColor());
    GridMaster->SetCells(colDone, ARow, APlan.EndFlag() ? QStringLiteral("√") : QString());
}

void TPlanListPage::UpdatePlanActions()
{
    // Passes null when no plan is selected, so the commands are updated for that case as well.
    FCommands.Update(SelectedPlan());
}

// ---------------------------------------------------------------------------
// the progress table

void TPlanListPage::SetProgressOption(int AOption)
{
    // The option is stored before the table is rebuilt, since ShowPlanProgress reads it. The link
    // label then repeats the text of the menu item chosen.
    FProgressOption = AOption;
    lblcalendaroption->setText(AOption == 0 ? QStringLiteral("查看所有的记录") : QStringLiteral("查看未记账的记录"));
    ShowPlanProgress();
}

// Collects the entered transactions first and the future occurrences after them, then fills the
// table in one pass. It does nothing without a selected plan.
void TPlanListPage::ShowPlanProgress()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    gridcalendar->ClearRows();
    lblprogress->setText(QStringLiteral("计划进度表"));
    // A plan of type ttNone enters no transaction, so its table stays empty.
    if (plan->PlanRecord()->TranType() == ttNone)
        return;
    struct TRow
    {
        int tranId;
        QString label;
        QString date;
        Money amount;
    };
    std::vector<TRow> rows;
    // With the option for records not yet entered the query is left out, and the list begins with
    // the future occurrences.
    if (FProgressOption == 0) {
        TGlobalObject &global = VtRequireGlobal();
        TVtQueryPtr q = global.OpenSql(
            QStringLiteral("SELECT a.TranID,a.TranDate,a.DebitA,a.CreditA,a.DebitB,a.CreditB,b.Comment FROM TranRecord a,"
                           "TranDetail b WHERE a.PLANID=:PlanID AND a.DetailID=b.DetailID"),
            QVariantList{plan->ID()});
        for (q->First(); !q->Eof(); q->Next()) {
            // The amount is taken from side A, debit plus credit, and from side B only when A is
            // zero. With DebitA 0 and CreditA 50 the row shows 50.
            Money amount = NullToCurr(q->Value(QStringLiteral("DebitA"))) + NullToCurr(q->Value(QStringLiteral("CreditA")));
            if (amount == Money())
                amount = NullToCurr(q->Value(QStringLiteral("DebitB"))) + NullToCurr(q->Value(QStringLiteral("CreditB")));
            rows.push_back({NullToInt(q->Value(QStringLiteral("TranID"))),
                            QStringLiteral("已执行%1").arg(rows.size() + 1),
                            DateToSqlStr(NullToDate(q->Value(QStringLiteral("TranDate")))), amount});
        }
        global.CloseSql(q);
    }
    // Taken before the future rows are appended, as the percentage at the end needs the number of
    // entered ones alone.
    const int entered = int(rows.size());
    // The future occurrences before the end, or eighty years for a plan
    // without one. A plan whose occurrences were all handled has none: its
    // next date lies on or past its end (a one-time plan entered once lists
    // that one entry only).
    const TDateTime limit =
        plan->FreqUnit() == pruOnce || plan->EndWay() != 0 ? plan->EndDate() : plan->BeginDate().AddMonths(12 * 80);
    const Money amount = VtPlanSideAmount(*plan->PlanRecord());
    int future = 0;
    // The limit itself is not listed: for occurrences on the first of each month, a next date of 1
    // March and a limit of 1 June give March, April and May.
    for (TDateTime day = plan->NextDate(); day < limit;) {
        rows.push_back({0, QStringLiteral("未执行%1").arg(++future), DateToSqlStr(day), amount});
        const TDateTime next = plan->GetNextDate(day);
        // Every step must lead to a later day; otherwise the loop would never reach the limit.
        if (next <= day)
            break;
        day = next;
    }

    // One batch: a plan without end lists tens of thousands of rows.
    gridcalendar->setUpdatesEnabled(false);
    // One row more than there are entries, for the header row 0, which is why the loop writes to i
    // + 1.
    gridcalendar->SetRowCount(int(rows.size()) + 1);
    const QString planId = QString::number(plan->ID());
    for (int i = 0; i < int(rows.size()); ++i) {
        const TRow &r = rows.at(i);
        gridcalendar->SetCells(pcPlan, i + 1, planId);
        gridcalendar->SetCells(pcTran, i + 1, QString::number(r.tranId));
        gridcalendar->SetCells(pcLabel, i + 1, r.label);
        gridcalendar->SetCells(pcDate, i + 1, r.date);
        if (r.amount != Money())
            gridcalendar->SetMoneyCell(pcAmount, i + 1, r.amount);
        gridcalendar->SetCells(pcDone, i + 1, r.tranId > 0 ? QStringLiteral("√") : QString());
    }
    gridcalendar->setUpdatesEnabled(true);
    // With 3 entered and 9 future occurrences this gives 300 / 12 = 25%; the integer division
    // drops fractions, so 1 of 3 reads 33%. The check for empty rows prevents a division by zero,
    // and the other option has no entered rows to count.
    if (FProgressOption == 0 && !rows.empty())
        lblprogress->setText(QStringLiteral("计划进度表（%1%）").arg(entered * 100 / int(rows.size())));
}

void TPlanListPage::ProgressDblClick(int ARow)
{
    if (ARow <= 0 || ARow >= gridcalendar->RowCount())
        return;
    // The hidden transaction ID tells the two kinds of row apart: 0 is a future occurrence, a
    // positive number a transaction to open for editing.
    const int tranId = gridcalendar->Cells(pcTran, ARow).toInt();
    if (tranId <= 0) {
        // A future occurrence: the plan's next one, whichever row it was.
        ExecutePlan();
        return;
    }
    TGlobalObject &global = VtRequireGlobal();
    // The type is read first because CreateTransact needs it to build the matching object, which
    // then loads its data by the ID.
    const TTranType type = TTransact::GetTranType(tranId, &global);
    std::unique_ptr<TTransact> tran = CreateTransact(type, &global);
    tran->LoadByID(tranId);
    if (ShowTransactDlg(tstNone, asUpdate, *tran, gridcalendar, tran->AcctIDA(), 0))
        ShowPlanProgress();
}

// ---------------------------------------------------------------------------
// clicks and commands

void TPlanListPage::DoAfterFirstClick(int ACol)
{
    TBaseSettingPage::DoAfterFirstClick(ACol);
    // The click has moved the selection, so the commands and the progress table are brought to the
    // newly selected plan.
    UpdatePlanActions();
    ShowPlanProgress();
}

// A second click does what fits the row: it adds a plan on an empty row, opens a finished plan and
// executes a running one.
void TPlanListPage::DoAfterSecondClick(int ACol)
{
    TBaseSettingPage::DoAfterSecondClick(ACol);
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        AddRecord();
    else if (plan->EndFlag())
        // Nothing left to enter: the click opens the plan instead.
        UpdateRecord();
    else
        ExecutePlan();
}

// Serves both commands: the flag is true for a reminder and false for a plan. A null result leaves
// the page untouched.
void TPlanListPage::NewPlan(bool AEventAlert)
{
    TScheduleItem *plan = VtAddPlan(AEventAlert, ttExpense);
    if (!plan)
        return;
    // The new plan goes into the first empty row without a reload, so the rows already listed keep
    // their places.
    const int row = FirstEmptyRow();
    ShowPlanRow(*plan, row);
    SetSelectedRow(row);
    GridMaster->SelectRow(row);
    UpdatePlanActions();
    ShowPlanProgress();
    plnfirst->update();
    plnsecond->update();
    // The main window comes to the front again after the dialog.
    if (QWidget *main = window()) {
        main->raise();
        main->activateWindow();
    }
}

void TPlanListPage::AddRecord()
{
    NewPlan(false);
}

void TPlanListPage::UpdateRecord()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    // Remembered before the dialog opens, so that the row written afterwards is that of the plan
    // edited.
    const int row = SelectedRow();
    if (VtEditPlan(*plan)) {
        ShowPlanRow(*plan, row);
        UpdatePlanActions();
        ShowPlanProgress();
        plnfirst->update();
        plnsecond->update();
    }
}

void TPlanListPage::ExecutePlan()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    const int row = SelectedRow();
    // The callback redraws the row and the commands at a moment chosen by VtExecutePlan; the
    // progress table follows only on a true result. The lambda holds the local variables by
    // reference and so may not be kept beyond this call.
    if (VtExecutePlan(*plan, GridMaster, TPlanFinishRule::ReachesEnd, [&] {
            ShowPlanRow(*plan, row);
            UpdatePlanActions();
        }))
        ShowPlanProgress();
}

void TPlanListPage::IgnorePlan()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    const int row = SelectedRow();
    VtSkipPlan(*plan, [&] {
        ShowPlanRow(*plan, row);
        UpdatePlanActions();
    });
    // Done without looking at a result, unlike in ExecutePlan; if nothing was skipped, the table
    // is simply built again with the same content.
    ShowPlanProgress();
}

void TPlanListPage::PausePlan()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    const int row = SelectedRow();
    VtStopPlan(*plan, [&] {
        ShowPlanRow(*plan, row);
        UpdatePlanActions();
    }, false);
    // The marks leave out plans whose end flag is set, so a paused plan can change which days are
    // marked.
    plnfirst->update();
    plnsecond->update();
}

void TPlanListPage::ResumePlan()
{
    TScheduleItem *plan = SelectedPlan();
    // The plan is asked again whether it can be resumed, so the method does nothing for other
    // plans however it is called.
    if (!plan || !plan->CanResumed())
        return;
    const int row = SelectedRow();
    VtResumePlan(*plan, [&] {
        ShowPlanRow(*plan, row);
        UpdatePlanActions();
    });
    plnfirst->update();
    plnsecond->update();
}

void TPlanListPage::DeleteRecord()
{
    TScheduleItem *plan = SelectedPlan();
    if (!plan)
        return;
    const int row = SelectedRow();
    // The question is put together before the deletion, while the name can still be read. After a
    // true result the plan pointer is not used any more.
    if (!VtDeletePlan(*plan, [&] { GridMaster->RemoveRows(row, 1); },
                      QStringLiteral("确实要删除") + plan->Name() + QStringLiteral("吗？")))
        return;
    // The plan below has moved up into the freed row and gets selected. After the last of three
    // plans is deleted, qMin(3, 2) selects row 2; after the only plan, qMin(1, 0) gives 0, which
    // means no selection.
    SetSelectedRow(qMin(row, GridMaster->RowCount() - 1));
    if (SelectedRow() > 0)
        GridMaster->SelectRow(SelectedRow());
    UpdatePlanActions();
    if (SelectedPlan())
        ShowPlanProgress();
    else
        gridcalendar->ClearRows();
    plnfirst->update();
    plnsecond->update();
}

// Opens the plan dialog for the date of the planner that was double-clicked; both planners share
// this handler.
void TPlanListPage::DayDblClick(TdsPlanner *APlanner)
{
    ShowPlanListDlg(TDateTime::FromQDate(APlanner->Date()));
    // The dialog's commands changed the plan list.
    LoadData();
}
