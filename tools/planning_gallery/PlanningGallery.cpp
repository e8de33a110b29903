// planning_gallery <folder>: builds the fixture book in a temporary folder,
// adds a few plans and writes the planning screens into the folder: the plan
// dialog with an embedded monthly expense (plan-expense.png), yearly on a
// weekday (plan-yearly.png), one-time with no end to choose (plan-once.png),
// as an event reminder (plan-event.png) and refusing an empty name
// (plan-error.png); the reminder dialog
// (reminder.png); the due-plans dialog of a day (planlist.png) and of a day
// without plans (planlist-empty.png); the plans page without plans
// (plans-empty.png), with a plan three times entered and one overdue
// (plans.png), with the finished plans and the occurrences not entered
// (plans-finished.png); the alert list with alerts and due plans
// (alerts.png) and its coming month (alerts-coming.png); the calendar page
// of a busy month (calendar.png) with its day menu (calendar-menu.png).

#include "VtGalleryGrab.h"
#include "AddPlanFrm.h"
#include "VtGalleryArgs.h"
#include "AlertDlgFrm.h"
#include "BudgetGallery.h"
#include "CalendarFrm.h"
#include "CentreGallery.h"
#include "ExecAlertFrm.h"
#include "PlanListDlgFrm.h"
#include "PlanListFrm.h"
#include "TransactFrm.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtAlert.h"
#include "VtCalendar.h"
#include "VtFixtureBook.h"
#include "VtTBXTabs.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtMemoCombo.h"
#include "VtPlan.h"
#include "VtPlanning.h"
#include "VtReportServices.h"
#include "VtTheme.h"
#include "VtTransactDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

QString g_folder;

void Save(QWidget *widget, const QString &name)
{
    widget->show();
    QCoreApplication::processEvents();
    // The offscreen screen is small: the dialog's own size, not a third less.
    widget->resize(widget->sizeHint().expandedTo(widget->minimumSizeHint()));
    QCoreApplication::processEvents();
    VtGrabWithBalloons(widget).save(g_folder + QLatin1Char('/') + name);
}

TSchedule *Plans()
{
    return static_cast<TSchedule *>(VtGlobalObject()->PlanList());
}

// A stored monthly plan of the account against the category.
TScheduleItem *AddPlan(const QString &name, int acctId, int categoryId, TTranType type, const char *amount,
                       const TDateTime &begin, int execWay, TPlanFreqUnit unit = pruMonth)
{
    TScheduleItem *plan = Plans()->Add<TScheduleItem>();
    plan->SetName(name);
    plan->SetBeginDate(begin);
    plan->SetExecWay(execWay);
    plan->SetRemindDay(3);
    plan->SetFreqUnit(unit);
    plan->SetFreqParam1(QString::number(begin.Day()));
    // A one-time plan ends the day after it, as the plan dialog stores it.
    plan->SetEndWay(unit == pruOnce ? 0 : 1);
    plan->SetRepeatTime(unit == pruOnce ? 0 : 12);
    plan->SetSender(QStringLiteral("USER"));
    TTransact *t = plan->PlanRecord();
    t->SetTranType(type);
    if (type == ttNone) {
        plan->SetComment(QStringLiteral("带上身份证和房产证，九点前到小区物业办公室。"));
    } else {
        t->SetAcctIDA(acctId);
        t->SetCategoryID(categoryId);
        if (type == ttIncome)
            t->SetDebitA(Money::FromDouble(QString::fromLatin1(amount).toDouble()));
        else
            t->SetCreditA(Money::FromDouble(QString::fromLatin1(amount).toDouble()));
    }
    VtInTrans(*VtGlobalObject(), QStringLiteral("gallery"), QStringLiteral("AddPlan"), [&] { plan->Add(); });
    return plan;
}

// A page at a size the main window gives it.
void SavePage(QWidget &page, const QString &name)
{
    page.resize(1180, 760);
    page.show();
    QCoreApplication::processEvents();
    VtGrabWithBalloons(&page).save(g_folder + QLatin1Char('/') + name);
}

int Id(const QString &sql, const QString &name)
{
    return NullToInt(VtGlobalObject()->SqlOneValue(sql, QVariantList{name}));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    const TVtGalleryArgs args =
        VtGalleryArgs(app, QStringLiteral("Pictures of the planning screens."), {QStringLiteral("familyplan")});
    g_folder = args.Folder;
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterUiClasses();
    RegisterEntryClasses();
    RegisterReportsClasses();
    RegisterPlanningClasses();

    vttest::TFixtureBook fixture(home.path() + QStringLiteral("/家庭账本.vtb"));
    // "planning_gallery DIR familyplan" writes the family-plan pictures only.
    if (args.Part == QLatin1String("familyplan")) {
        GrabFamilyPlanScreens(g_folder);
        return 0;
    }
    const QString acctSql = QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName=:N");
    const QString cateSql = QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName=:N");
    const int cash = Id(acctSql, QStringLiteral("现金"));
    const int bank = Id(acctSql, QStringLiteral("工资卡"));
    const TDateTime day = TDateTime::Encode(2015, 1, 20);
    {
        TPlanListPage page;
        page.ActivatePage();
        SavePage(page, QStringLiteral("plans-empty.png"));
    }
    AddPlan(QStringLiteral("房租"), bank, Id(cateSql, QStringLiteral("房租")), ttExpense, "2500", day, 0);
    AddPlan(QStringLiteral("工资"), bank, Id(cateSql, QStringLiteral("工资收入")), ttIncome, "10000", day, 1);
    AddPlan(QStringLiteral("早餐"), cash, Id(cateSql, QStringLiteral("早午晚餐")), ttExpense, "15", day, 0, pruDay);
    TScheduleItem *meeting = AddPlan(QStringLiteral("业主大会"), 0, 0, ttNone, "0", day, 0, pruOnce);

    {
        TScheduleItem *plan = Plans()->Add<TScheduleItem>();
        plan->SetName(QStringLiteral("水电费"));
        TAddPlanForm form;
        form.InitForm(asAdd, *plan, false, ttExpense);
        form.findChild<QRadioButton *>(QStringLiteral("vclfrequnit4"))->click();
        form.findChild<QRadioButton *>(QStringLiteral("VcLexecWay1"))->click();
        // The expense dialog's 备注 is its memo box (its one-line comment
        // stays hidden there): written where the dialog shows and reads it.
        form.EmbeddedForm()->findChild<QPlainTextEdit *>(QStringLiteral("vclMemo"))
            ->setPlainText(QStringLiteral("每月水电燃气"));
        Save(&form, QStringLiteral("plan-expense.png"));
        form.findChild<QRadioButton *>(QStringLiteral("vclfrequnit6"))->click();
        form.findChild<QRadioButton *>(QStringLiteral("vclfrequnit6option1"))->click();
        Save(&form, QStringLiteral("plan-yearly.png"));
        form.findChild<QRadioButton *>(QStringLiteral("vclfrequnit0"))->click();
        Save(&form, QStringLiteral("plan-once.png"));
        form.vclname->clear();
        form.OkButton()->click();
        Save(&form, QStringLiteral("plan-error.png"));
        form.close();
        Plans()->RemoveSchedule(plan);
    }
    {
        TScheduleItem *plan = Plans()->Add<TScheduleItem>();
        TAddPlanForm form;
        form.InitForm(asAdd, *plan, true, ttExpense);
        form.vclname->setText(QStringLiteral("业主大会"));
        form.Memoevent->setPlainText(QStringLiteral("带上身份证和房产证。"));
        Save(&form, QStringLiteral("plan-event.png"));
        form.close();
        Plans()->RemoveSchedule(plan);
    }
    {
        TExecAlertForm form;
        form.InitForm(*meeting);
        Save(&form, QStringLiteral("reminder.png"));
    }
    {
        TPlanListDlgForm form;
        form.InitForm(TDateTime::Encode(2015, 2, 20));
        Save(&form, QStringLiteral("planlist.png"));
    }
    {
        TPlanListDlgForm form;
        form.InitForm(TDateTime::Encode(2015, 1, 16));
        Save(&form, QStringLiteral("planlist-empty.png"));
    }
    GrabBudgetScreens(g_folder);
    {
        // A loan repayment entered three times, a subscription overdue, a
        // plan stopped.
        TScheduleItem *loan = AddPlan(QStringLiteral("房贷月供"), bank, Id(cateSql, QStringLiteral("房租")), ttExpense,
                                      "3200", TDateTime::Encode(2014, 10, 10), 0);
        AddPlan(QStringLiteral("报刊订阅"), cash, Id(cateSql, QStringLiteral("早午晚餐")), ttExpense, "120",
                TDateTime::Encode(2014, 12, 5), 0);
        TScheduleItem *gym = AddPlan(QStringLiteral("健身卡"), cash, Id(cateSql, QStringLiteral("早午晚餐")), ttExpense,
                                     "300", TDateTime::Encode(2014, 12, 1), 0);
        VtInTrans(*VtGlobalObject(), QStringLiteral("gallery"), QStringLiteral("Pause"), [&] { gym->Pause(); });
        const TVtDialogRunner previous = SetVtDialogRunner([](QDialog &dialog) {
            dialog.show();
            if (auto *confirm = dialog.findChild<QPushButton *>(QStringLiteral("vclconfirm")))
                confirm->click();
            return dialog.result() == 0 ? int(mrCancel) : dialog.result();
        });
        TPlanListPage page;
        page.ActivatePage();
        for (int r = 1; r < page.GridMaster->RowCount(); ++r)
            if (page.GridMaster->Cells(1, r) == loan->Name()) {
                page.SetSelectedRow(r);
                page.GridMaster->SelectRow(r);
            }
        page.ShowPlanProgress();
        for (int i = 0; i < 3; ++i)
            page.ExecutePlan();
        SetVtDialogRunner(previous);
        page.GridMaster->setFocus();
        SavePage(page, QStringLiteral("plans.png"));
        page.vclshowfinish->click();
        page.SetProgressOption(1);
        SavePage(page, QStringLiteral("plans-finished.png"));
    }
    {
        // Two alerts raised today, one seen; the due plans of today.
        auto *alerts = dynamic_cast<TAlertMaster *>(VtGlobalObject()->AlertList());
        const struct
        {
            TAlertType type;
            const char *detail;
            bool known;
        } raised[] = {{alBalance, "账户“现金”的余额 80.00 低于最低限额 200.00。", false},
                      {alInex, "支出类别“早午晚餐”本月合计 1,250.00 超过限额 1,000.00。", true},
                      {alBirthDay, "1月17日是张晓梅的生日。", false}};
        for (const auto &r : raised) {
            TAlertPoolItem *item = alerts->AlertPool()->NewItem();
            item->SetAlertType(r.type);
            item->SetAlertDate(TDateTime::Today());
            item->SetDetail(QString::fromUtf8(r.detail));
            item->SetUserKnown(r.known);
            item->SetKeepToDate(TDateTime::Today().AddDays(7));
            item->Add();
        }
        TAlertDlgForm form;
        form.InitForm();
        form.show();
        QCoreApplication::processEvents();
        form.gridalert->setFocus();
        form.gridplan->SelectRow(1);
        VtGrabWithBalloons(&form).save(g_folder + QStringLiteral("/alerts.png"));
        form.pctmain->setCurrentIndex(1);
        form.GridSchedule->setFocus();
        QCoreApplication::processEvents();
        VtGrabWithBalloons(&form).save(g_folder + QStringLiteral("/alerts-coming.png"));
    }
    {
        // January 2015: the plans of the month and the days' entries.
        TCalendarPage page;
        page.ActivatePage();
        page.teimonth->setValue(12);
        page.teiyear->setValue(2014);
        SavePage(page, QStringLiteral("calendar-2014-12.png"));
        page.teiyear->setValue(2015);
        page.teimonth->setValue(1);
        SavePage(page, QStringLiteral("calendar.png"));
        page.pmndate->popup(page.plncalendar->mapToGlobal(QPoint(200, 200)));
        page.smibalance->popup(page.plncalendar->mapToGlobal(QPoint(400, 360)));
        QCoreApplication::processEvents();
        page.pmndate->grab().save(g_folder + QStringLiteral("/calendar-menu.png"));
        page.smibalance->grab().save(g_folder + QStringLiteral("/calendar-balance.png"));
        page.pmndate->hide();
        page.smibalance->hide();
    }
    GrabGoalScreens(g_folder);
    GrabAlertSetup(g_folder);
    GrabPlanCentre(g_folder);
    GrabFamilyPlanScreens(g_folder);
    return 0;
}
