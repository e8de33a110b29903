/*
 * Shows the modal alert dialog: one tab holds the stored alerts above the plans due now, the other
 * the plans of the coming month. ShowAlertDlg keeps a single instance, has InitForm purge expired
 * alerts and fill the three grids, then runs the dialog. Each grid row carries the id of its
 * record, and a button click reads that id back to find the alert or plan to act on. Alert changes
 * are written inside a transaction, and deleted alerts leave the loaded pool only after it. Plan
 * buttons hand over to the shared plan actions, after which the coming month is filled again.
 */
#include "AlertDlgFrm.h"

#include "VtAlert.h"
#include "VtCommandGate.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridFit.h"
#include "VtGridButtons.h"
#include "VtPlan.h"
#include "VtPlanActions.h"
#include "VtRegisterServices.h"
#include "VtTBXControls.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTransact.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace {

const QString kUnit = QStringLiteral("AlertDlgFrm");

// The one alert list shown now.
QPointer<TAlertDlgForm> g_openForm;

QLabel *SectionLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    VtSetTextRole(label, QStringLiteral("section"));
    return label;
}

// Null when the global plan list is absent or not a TSchedule; FillDuePlans then leaves its grid
// empty.
TSchedule *Plans()
{
    return dynamic_cast<TSchedule *>(VtRequireGlobal().PlanList());
}

} // namespace

// Builds and wires the controls only. The grids have no data until InitForm runs, so a caller must
// call that before showing the form.
TAlertDlgForm::TAlertDlgForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("AlertDlgForm"));
    SetFormTitle(QStringLiteral("理财提醒"));
    TopicID = QStringLiteral("TAlert");
    auto *layout = new QVBoxLayout(TitleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    pctmain = new TVtTBXTabControl(TitleBar);
    pctmain->setObjectName(QStringLiteral("pctmain"));
    layout->addWidget(pctmain, 1);

    // "现在": the alerts, then the plans due now.
    auto *now = new QWidget(pctmain);
    now->setObjectName(QStringLiteral("tstnow"));
    pctmain->addTab(now, QStringLiteral("现在"));
    auto *nowLayout = new QVBoxLayout(now);
    auto *alertHead = new QHBoxLayout();
    nowLayout->addLayout(alertHead);
    alertHead->addWidget(SectionLabel(QStringLiteral("提醒列表"), now, "lblalerthead"));
    alertHead->addStretch(1);
    btnshowalertsetup = new QPushButton(QStringLiteral("提醒设置"), now);
    btnshowalertsetup->setObjectName(QStringLiteral("btnshowalertsetup"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
    // it; the delete button below is switched off for the same reason.
    btnshowalertsetup->setAutoDefault(false);
    connect(btnshowalertsetup, &QPushButton::clicked, this, [] { ShowAlertSetupDlg(); });
    VtGateCommand(btnshowalertsetup, [] { return VtHasRegisterService(TVtRegisterService::AlertSetup); });
    alertHead->addWidget(btnshowalertsetup);
    atdelall = new QAction(QStringLiteral("删除全部提醒"), this);
    atdelall->setObjectName(QStringLiteral("atdelall"));
    connect(atdelall, &QAction::triggered, this, &TAlertDlgForm::DeleteAllAlerts);
    btndelall = new QPushButton(atdelall->text(), now);
    btndelall->setObjectName(QStringLiteral("btndelall"));
    btndelall->setAutoDefault(false);
    // The button goes through the action, so it and the grid's popup menu entry share one path
    // into DeleteAllAlerts.
    connect(btndelall, &QPushButton::clicked, atdelall, &QAction::trigger);
    alertHead->addWidget(btndelall);

    // Titles and widths are parallel lists of eight entries, so a new column needs both. The first
    // column has no title and zero width: it carries the pool id that the click handlers read
    // back.
    gridalert = VtNewPlanGrid(now, "gridalert",
                        {QString(), QStringLiteral("提醒时间"), QStringLiteral("提醒类型"), QStringLiteral("事件"),
                         QStringLiteral("标识"), QStringLiteral("保存时间"), QString(), QString()},
                        {0, 96, 90, 300, 84, 96, 60, 112});
    gridalert->SetEmptyText(QStringLiteral("现在没有提醒，要提醒什么、何时提醒，在“提醒设置”中设定"));
    // Every column as wide as its texts, the event's words and the buttons
    // included, the dialog's width shared among them.
    VtKeepColumnsFitted(gridalert);
    auto *alertMenu = new QMenu(gridalert);
    alertMenu->addAction(atdelall);
    gridalert->SetPopupMenu(alertMenu);
    // The grid reports a click on a check box in whatever column it sits, so the handler lets
    // through only the "known" column.
    connect(gridalert, &VtGrid::CheckBoxClick, this, [this](int ACol, int ARow, bool AState) {
        if (ACol == acKnown)
            AlertKnownClick(ARow, AState);
    });
    AlertButtons = new TVtGridButtons(gridalert);
    AlertButtons->AddButton(acDelete, QStringLiteral("删除"));
    AlertButtons->AddButton(acDefer, QStringLiteral("本月不再提醒"));
    connect(AlertButtons, &TVtGridButtons::ButtonClick, this, &TAlertDlgForm::AlertButtonClick);
    nowLayout->addWidget(gridalert, 3);

    nowLayout->addWidget(SectionLabel(QStringLiteral("待执行计划"), now, "lblplanhead"));
    gridplan = VtNewPlanGrid(now, "gridplan",
                       {QStringLiteral("编号"), QStringLiteral("计划名称"), QStringLiteral("金额"), QStringLiteral("频率"),
                        QStringLiteral("下次日期"), QStringLiteral("结束日期"), QString(), QString(), QString(), QString()},
                       {0, 200, 100, 60, 100, 100, 56, 56, 56, 56});
    gridplan->SetColumnAlignment(dcAmount, Qt::AlignRight | Qt::AlignVCenter);
    VtKeepColumnsFitted(gridplan);
    gridplan->SetEmptyText(QStringLiteral("现在没有要执行的计划"));
    // A button added here also needs its case in PlanButtonClick, whose default branch returns
    // without doing anything.
    PlanButtons = new TVtGridButtons(gridplan);
    PlanButtons->AddButton(dcExecute, QStringLiteral("执行"));
    PlanButtons->AddButton(dcIgnore, QStringLiteral("跳过"));
    PlanButtons->AddButton(dcPause, QStringLiteral("暂停"));
    PlanButtons->AddButton(dcUpdate, QStringLiteral("修改"));
    connect(PlanButtons, &TVtGridButtons::ButtonClick, this, &TAlertDlgForm::PlanButtonClick);
    // The stretch factors 3 and 2 divide the height between the two grids: of 500 pixels to share,
    // the alerts get about 300 and the plans about 200.
    nowLayout->addWidget(gridplan, 2);

    // "未来三十天": every occurrence of the coming month.
    auto *coming = new QWidget(pctmain);
    coming->setObjectName(QStringLiteral("tstcoming"));
    pctmain->addTab(coming, QStringLiteral("未来三十天"));
    auto *comingLayout = new QVBoxLayout(coming);
    lblschedulehead = SectionLabel(QStringLiteral("未来30天需要处理的收支或提醒"), coming, "lblschedulehead");
    comingLayout->addWidget(lblschedulehead);
    GridSchedule = VtNewPlanGrid(coming, "GridSchedule",
                           {QString(), QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("下次日期"), QString(),
                            QString()},
                           {0, 240, 110, 110, 56, 56});
    GridSchedule->SetColumnAlignment(scAmount, Qt::AlignRight | Qt::AlignVCenter);
    VtKeepColumnsFitted(GridSchedule);
    ScheduleButtons = new TVtGridButtons(GridSchedule);
    ScheduleButtons->AddButton(scExecute, QStringLiteral("执行"));
    ScheduleButtons->AddButton(scIgnore, QStringLiteral("跳过"));
    connect(ScheduleButtons, &TVtGridButtons::ButtonClick, this, &TAlertDlgForm::ScheduleButtonClick);
    comingLayout->addWidget(GridSchedule, 1);
    atnewschedule = new QAction(QStringLiteral("还没有制定定期收支计划？点击制定"), this);
    atnewschedule->setObjectName(QStringLiteral("atnewschedule"));
    connect(atnewschedule, &QAction::triggered, this, [this] { ShowPage(ptPlanListPage); });
    VtGateCommand(atnewschedule, VtNeedsPage(ptPlanListPage));
    lblnewschedule = new TVtNavLabel(atnewschedule->text(), coming);
    lblnewschedule->setObjectName(QStringLiteral("lblnewschedule"));
    lblnewschedule->SetAction(atnewschedule);
    comingLayout->addWidget(lblnewschedule);
    comingLayout->addStretch(0);

    // The list closes; every change was written when its button was pressed.
    AddButtonBar(false);
    OkButton()->setText(QStringLiteral("关闭"));
    resize(960, 600);
}

// Null when the global alert list is absent or of another type. The callers test for that before
// use, except DeleteAlertRow, which relies on AlertButtonClick having tested it.
TAlertMaster *TAlertDlgForm::Alerts() const
{
    return dynamic_cast<TAlertMaster *>(VtRequireGlobal().AlertList());
}

// The purge comes first because FillAlerts reads the table directly and would otherwise list
// alerts whose keep date has passed.
void TAlertDlgForm::InitForm()
{
    PurgeAlerts();
    FillDuePlans();
    FillAlerts();
    FillComingPlans();
}

// Deletes the alerts whose keep date lies strictly before today: on 10 May a row kept to 9 May
// goes, while one kept to 10 May stays for that day. The SQL bypasses the loaded pool, which is
// why the pool is read again afterwards; the click handlers look up their items there.
void TAlertDlgForm::PurgeAlerts()
{
    TGlobalObject &global = VtRequireGlobal();
    VtInTrans(global, kUnit, QStringLiteral("TAlertDlgForm.PurgeAlerts"), [&] {
        global.ExecSql(QStringLiteral("DELETE FROM AlertPool WHERE KeepToDate<:ADate"),
                       QVariantList{ToVariant(TDateTime::Today())});
    });
    // The loaded pool follows its rows.
    if (TAlertMaster *alerts = Alerts())
        alerts->AlertPool()->LoadFromDB();
}

// ---------------------------------------------------------------------------
// the alerts

void TAlertDlgForm::FillAlerts()
{
    gridalert->ClearRows();
    TGlobalObject &global = VtRequireGlobal();
    // Newest alerts come first. The join drops an alert whose type has no row in AlertSet, as
    // there would be no name to show for it.
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("SELECT  A.ID,A.AlertDate,A.Detail,A.UserKnown,B.AlertName,A.KeepToDate"
                       " FROM  AlertPool A,AlertSet B WHERE A.AlertType=B.AlertType ORDER BY A.AlertDate DESC"));
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Row 0 is the header, so the first alert makes row 1 and a row count of 2.
        gridalert->SetRowCount(++row + 1);
        gridalert->SetCells(acID, row, QString::number(NullToInt(q->Value(QStringLiteral("ID")))));
        gridalert->SetCells(acDate, row, DateToSqlStr(NullToDate(q->Value(QStringLiteral("AlertDate")))));
        gridalert->SetCells(acKind, row, NullToStr(q->Value(QStringLiteral("AlertName"))));
        gridalert->SetCells(acDetail, row, NullToStr(q->Value(QStringLiteral("Detail"))));
        // The hint repeats the whole text, which stays readable where the cell is too narrow for
        // it.
        gridalert->SetCellHint(acDetail, row, NullToStr(q->Value(QStringLiteral("Detail"))));
        gridalert->SetCells(acKnown, row, QStringLiteral("知道了"));
        gridalert->AddCheckBox(acKnown, row, NullToInt(q->Value(QStringLiteral("UserKnown"))) != 0);
        gridalert->SetCells(acKeep, row, DateToSqlStr(NullToDate(q->Value(QStringLiteral("KeepToDate")))));
    }
    global.CloseSql(q);
    if (row > 0)
        gridalert->SelectRow(1);
}

void TAlertDlgForm::AlertButtonClick(int ACol, int ARow)
{
    // An empty or non-numeric id cell converts to 0, which the test below turns away together with
    // a missing alert list.
    const int id = gridalert->Cells(acID, ARow).toInt();
    TAlertMaster *alerts = Alerts();
    if (id <= 0 || !alerts)
        return;
    if (ACol == acDelete) {
        DeleteAlertRow(ARow, id);
    } else if (ACol == acDefer) {
        // Birthdays, follow-ups and budget alerts come back by their own
        // dates: they are neither deferred nor deleted here.
        if (!alerts->AlertCanBeDefer(id))
            return;
        // The deferral and the removal of the pool row share one transaction, so a failure in
        // either does not leave the alert half handled in the database.
        VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAlertDlgForm.DeferAlert"), [&] {
            alerts->DeferAlert(id);
            if (TVtCollectionItem *item = alerts->AlertPool()->FindItemID(id))
                item->Delete();
            gridalert->RemoveRows(ARow, 1);
        });
        // Reached only when the transaction came through without an exception; after a failure the
        // loaded pool still holds the item.
        alerts->AlertPool()->DeleteByID(id);
    }
}

// Expects a positive id and an existing alert list, both checked by AlertButtonClick. An id no
// longer in the pool still has its grid row removed.
void TAlertDlgForm::DeleteAlertRow(int ARow, int APoolId)
{
    TAlertMaster *alerts = Alerts();
    VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAlertDlgForm.DeleteAlert"), [&] {
        if (TVtCollectionItem *item = alerts->AlertPool()->FindItemID(APoolId))
            item->Delete();
        gridalert->RemoveRows(ARow, 1);
    });
    alerts->AlertPool()->DeleteByID(APoolId);
}

void TAlertDlgForm::AlertKnownClick(int ARow, bool AKnown)
{
    const int id = gridalert->Cells(acID, ARow).toInt();
    TAlertMaster *alerts = Alerts();
    auto *item = alerts && id > 0 ? dynamic_cast<TAlertPoolItem *>(alerts->AlertPool()->FindItemID(id)) : nullptr;
    if (!item)
        return;
    // The old flag is kept because the item is changed before it is written. If the write throws,
    // the item and the check box both return to this value, and the exception goes on to the
    // caller.
    const bool was = item->UserKnown();
    try {
        VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAlertDlgForm.AlertKnown"), [&] {
            item->SetUserKnown(AKnown);
            item->Update();
        });
    } catch (...) {
        item->SetUserKnown(was);
        gridalert->SetCheckBoxState(acKnown, ARow, was);
        throw;
    }
}

void TAlertDlgForm::DeleteAllAlerts()
{
    TAlertMaster *alerts = Alerts();
    if (!alerts)
        return;
    // Collects the ids whose rows were deleted, so that the loaded pool gives up its items only
    // after the transaction has succeeded.
    QList<int> deleted;
    VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAlertDlgForm.DeleteAllAlerts"), [&] {
        // Runs from the bottom up because removing a row moves those below it up by one. Going
        // down, removing row 1 would bring old row 2 into its place, and the next step, at row 2,
        // would miss it. Row 0 is the header and is left alone.
        for (int row = gridalert->RowCount() - 1; row >= 1; --row) {
            const int id = gridalert->Cells(acID, row).toInt();
            TVtCollectionItem *item = id > 0 ? alerts->AlertPool()->FindItemID(id) : nullptr;
            // A row whose alert is not in the loaded pool is passed over and stays in the grid.
            if (!item)
                continue;
            item->Delete();
            gridalert->RemoveRows(row, 1);
            deleted << id;
        }
    });
    for (int id : deleted)
        alerts->AlertPool()->DeleteByID(id);
}

// ---------------------------------------------------------------------------
// the plans

TScheduleItem *TAlertDlgForm::PlanOfRow(VtGrid *AGrid, int ARow) const
{
    // Row 0 is the header, and a row past the end has no plan. Column 0 holds the plan id; callers
    // must be ready for null.
    if (ARow <= 0 || ARow >= AGrid->RowCount())
        return nullptr;
    return VtFindPlan(AGrid->Cells(0, ARow).toInt());
}

void TAlertDlgForm::FillDuePlans()
{
    gridplan->ClearRows();
    TSchedule *plans = Plans();
    const TDateTime today = TDateTime::Today();
    int row = 0;
    for (int i = 0; plans && i < plans->Count(); ++i) {
        const TScheduleItem *plan = plans->GetItem(i);
        // An ended plan is never listed. Another is listed when it is due, or when its last entry
        // was made today, even if it is no longer due: one last entered on 10 May at 08:30 still
        // matches 10 May, since DateOnly drops the time.
        if (plan->EndFlag() || !(plan->NeedToDo(today) || plan->LastDate().DateOnly() == today))
            continue;
        gridplan->SetRowCount(++row + 1);
        WriteDuePlanRow(row, *plan);
    }
    if (row > 0)
        gridplan->SelectRow(1);
}

void TAlertDlgForm::WriteDuePlanRow(int ARow, const TScheduleItem &APlan)
{
    // The amount shown below is the sum of both sides of this template transaction, so 0 debit and
    // 250 credit give 250.
    const TTransact &t = *APlan.PlanRecord();
    // A plan entered by itself today stays listed, saying so.
    const bool enteredToday = APlan.LastDate().DateOnly() == TDateTime::Today();
    gridplan->SetCells(dcID, ARow, QString::number(APlan.ID()));
    gridplan->SetCells(dcName, ARow, APlan.Name() + (enteredToday ? QStringLiteral("（今日已自动记账）") : QString()));
    // A plan's amount unsigned, as every plan list shows it: its kind says which way.
    gridplan->SetMoneyCell(dcAmount, ARow, t.DebitA() + t.CreditA());
    gridplan->SetCells(dcFreq, ARow, TScheduleItem::GetFreqUnitName(APlan.FreqUnit()));
    gridplan->SetCells(dcNext, ARow, DateToSqlStr(APlan.NextDate()));
    gridplan->SetCells(dcEnd, ARow, DateToSqlStr(APlan.EndDate()));
}

void TAlertDlgForm::PlanButtonClick(int ACol, int ARow)
{
    TScheduleItem *plan = PlanOfRow(gridplan, ARow);
    if (!plan)
        return;
    // Handed to the plan actions so that they can take the row out themselves. It holds the row
    // number of this click, so it must run before other rows are removed or inserted above.
    const auto removeRow = [this, ARow] { gridplan->RemoveRows(ARow, 1); };
    switch (ACol) {
    case dcExecute:
        VtExecutePlan(*plan, gridplan, TPlanFinishRule::PassesEnd, removeRow);
        break;
    case dcIgnore:
        VtSkipPlan(*plan, removeRow);
        break;
    case dcPause:
        VtStopPlan(*plan, removeRow, false);
        break;
    case dcUpdate:
        if (VtEditPlan(*plan))
            WriteDuePlanRow(ARow, *plan);
        // Editing may end the plan or move its next date, so it is tested again: a plan still due
        // today has its row rewritten, and another loses it. The test also runs when the edit was
        // cancelled.
        if (!plan->EndFlag() && plan->NeedToDo(TDateTime::Today()))
            WriteDuePlanRow(ARow, *plan);
        else
            removeRow();
        break;
    // A column without a button changes no plan, so this returns before the coming month is filled
    // again.
    default:
        return;
    }
    // The coming month shows what is left to do.
    FillComingPlans();
}

void TAlertDlgForm::FillComingPlans()
{
    // ScheduleButtonClick has to pass this same column list, because it acts on the rows laid out
    // here.
    VtShowComingPlans(GridSchedule, lblnewschedule, {scID, scName, scAmount, scNext, scExecute, scIgnore});
}

void TAlertDlgForm::ScheduleButtonClick(int ACol, int ARow)
{
    VtComingPlanButton(GridSchedule, lblnewschedule, {scID, scName, scAmount, scNext, scExecute, scIgnore}, ACol, ARow);
}

// ---------------------------------------------------------------------------

void ShowAlertDlg()
{
    // A modal dialog runs its own event loop, from which this function can be called again; the
    // second call returns and leaves the open dialog as it is.
    if (g_openForm)
        return;
    TAlertDlgForm form;
    g_openForm = &form;
    // Declared after the form, so it runs before the form is destroyed, and also when filling or
    // running the dialog throws. VtAlertDlgOpen therefore already answers false while the form is
    // being torn down.
    const auto closed = qScopeGuard([] { g_openForm = nullptr; });
    form.InitForm();
    VtExecModal(form);
}

bool VtAlertDlgOpen()
{
    return !g_openForm.isNull();
}
