// planning_gallery <folder>: builds the fixture book in a temporary folder,
// adds a few plans and writes the planning screens into the folder: the plan
// dialog with an embedded monthly expense (plan-expense.png), yearly on a
// weekday (plan-yearly.png), as an event reminder (plan-event.png) and
// refusing an empty name (plan-error.png); the reminder dialog
// (reminder.png); the due-plans dialog of a day (planlist.png) and of a day
// without plans (planlist-empty.png).

#include "AddPlanFrm.h"
#include "BudgetGallery.h"
#include "ExecAlertFrm.h"
#include "PlanListDlgFrm.h"
#include "TransactFrm.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtMemoCombo.h"
#include "VtPlan.h"
#include "VtPlanning.h"
#include "VtReportServices.h"
#include "VtTheme.h"
#include "VtTransactDlg.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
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
    widget->grab().save(g_folder + QLatin1Char('/') + name);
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
    plan->SetEndWay(1);
    plan->SetRepeatTime(12);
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
    g_folder = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(g_folder);
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterUiClasses();
    RegisterEntryClasses();
    RegisterReportsClasses();
    RegisterPlanningClasses();

    vttest::TFixtureBook fixture(home.path() + QStringLiteral("/家庭账本.vtb"));
    const QString acctSql = QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName=:N");
    const QString cateSql = QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName=:N");
    const int cash = Id(acctSql, QStringLiteral("现金"));
    const int bank = Id(acctSql, QStringLiteral("工资卡"));
    const TDateTime day = TDateTime::Encode(2015, 1, 20);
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
        form.EmbeddedForm()->vclcomment->setText(QStringLiteral("每月水电燃气"));
        Save(&form, QStringLiteral("plan-expense.png"));
        form.findChild<QRadioButton *>(QStringLiteral("vclfrequnit6"))->click();
        form.findChild<QRadioButton *>(QStringLiteral("vclfrequnit6option1"))->click();
        Save(&form, QStringLiteral("plan-yearly.png"));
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
    GrabGoalScreens(g_folder);
    return 0;
}
