// Every planning dialog, as its creator opens it, fits a 1366 x 768 screen
// at 100 % without scrolling: its content's height (word-wrapped texts at
// the width the dialog takes) and a title bar within 768 less a 40 px
// taskbar.
#include "VtBudgetScreenKit.h"
#include "VtDialogFit.h"

#include "AddBudgetCategoryFrm.h"
#include "AlertDlgFrm.h"
#include "AlertSetupFrm.h"
#include "BudgetItemDlgFrm.h"
#include "BudgetListDlgFrm.h"
#include "CFPItemDlgFrm.h"
#include "ExecAlertFrm.h"
#include "GoalListDlgFrm.h"
#include "PlanListDlgFrm.h"
#include "VtCFP.h"
#include "VtPlanGoal.h"
#include "VtTheme.h"


using namespace budgetscreen;

namespace {

// A family-plan item dialog adding a new item.
template <class Item>
void OpenNew(bool (*AShow)(TActionState, int, Item &))
{
    // Item is deduced from the signature of the function passed in, so a call such as
    // OpenNew(ShowAddChildDlg) names no type. The dialog gets the item by reference; it lives on
    // this stack frame until AShow returns.
    Item item;
    AShow(asAdd, 0, item);
}

} // namespace

// Qt Test runs fitsASmallScreen once for each name in the data table. Each run opens the matching
// dialog through its own Show or Add function while a replaced dialog runner measures it and
// cancels it, and the heights are checked afterwards.
class TestPlanningDialogSizes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterScreens();
        VtApplyTheme();
    }

    void fitsASmallScreen_data()
    {
        QTest::addColumn<QString>("dialog");
        // Each name is matched as text in fitsASmallScreen, so a new row needs a branch there too;
        // an unmatched name falls to the last else and measures the education dialog.
        for (const char *name :
             {"plan, expense", "plan, event", "reminder", "due plans", "alerts", "alert setup", "budget wizard",
              "budget category", "budget add category", "goal wizard", "goal amount", "goal end", "family member",
              "salary", "other income", "salary change", "other expense", "education"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void fitsASmallScreen()
    {
        QFETCH(QString, dialog);
        // A book for this row alone: the function runs anew for each row, so plans, budgets and
        // goals stored by one row don't reach the next.
        EntryBook b;
        Answers answers;
        QStringList measured;
        // The runner answers mrCancel at once, so no row waits for a user. It holds measured by
        // reference and so must not outlive this call.
        const TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &ADialog) {
            // Class name, one space, height: the check below splits at that space, and a failure
            // message shows which dialog was too tall.
            measured << QStringLiteral("%1 %2").arg(QString::fromLatin1(ADialog.metaObject()->className())).arg(VtDialogNeededHeight(ADialog));
            return int(mrCancel);
        });
        const TDateTime day = TDateTime::Encode(2024, 3, 15);
        if (dialog == QLatin1String("plan, expense")) {
            VtAddPlan(false, ttExpense);
        } else if (dialog == QLatin1String("plan, event")) {
            VtAddPlan(true, ttNone);
        } else if (dialog == QLatin1String("reminder")) {
            ShowExecAlertDlg(*StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), day, 0));
        } else if (dialog == QLatin1String("due plans")) {
            StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), day, 0);
            ShowPlanListDlg(day);
        } else if (dialog == QLatin1String("alerts")) {
            ShowAlertDlg();
        } else if (dialog == QLatin1String("alert setup")) {
            ShowAlertSetupForm();
        } else if (dialog == QLatin1String("budget wizard")) {
            auto *budget = Budgets(b.G())->Add<TBudgetItem>();
            ShowBudgetListDlg(asAdd, *budget);
        } else if (dialog == QLatin1String("budget category")) {
            ShowBudgetItemDlg(0, NewBudget(b.G())->ID(), kFood);
        } else if (dialog == QLatin1String("budget add category")) {
            // The prefix takes all three goal rows, which share one goal of 100000 running from
            // 2024-03-15 to 2026-03-15.
            ShowAddBudgetCategoryDlg(NewBudget(b.G())->ID());
        } else if (dialog.startsWith(QLatin1String("goal"))) {
            auto *goal = static_cast<TGoal *>(b.G()->List(TGlobalList::GoalList))->Add<TGoalItem>();
            goal->SetName(QStringLiteral("买车"));
            goal->SetGoalAmount(Money(100000));
            goal->SetBeginDate(day);
            goal->SetEndDate(TDateTime::Encode(2026, 3, 15));
            if (dialog == QLatin1String("goal wizard"))
                ShowGoalListDlg(asAdd, *goal);
            else if (dialog == QLatin1String("goal amount"))
                ShowGoalAmountDlg(*goal);
            else
                ShowGoalEndDlg(*goal);
        } else if (dialog == QLatin1String("family member")) {
            OpenNew(ShowAddChildDlg);
        } else if (dialog == QLatin1String("salary")) {
            OpenNew(ShowAddSalaryDlg);
        } else if (dialog == QLatin1String("other income")) {
            OpenNew(ShowAddOtherIncomeDlg);
        } else if (dialog == QLatin1String("salary change")) {
            OpenNew(ShowAddSalaryEventDlg);
        } else if (dialog == QLatin1String("other expense")) {
            OpenNew(ShowAddOtherExpenseDlg);
        } else {
            OpenNew(ShowAddEducationExpenseDlg);
        }
        // Restored before the checks, since a failing QVERIFY2 returns from the function at once
        // and would leave the runner pointing at a destroyed list.
        SetVtDialogRunner(previous);
        // Without this an empty list would pass, as the loop below would check nothing.
        QVERIFY2(!measured.isEmpty(), "no dialog opened");
        // Section 1 is the text after the space, so "TSomeDlg 700" gives 700. With 768 and 40 the
        // limit is 728, which itself still passes.
        for (const QString &one : measured)
            QVERIFY2(one.section(QLatin1Char(' '), 1).toInt() <= kVtSmallScreenHeight - kVtTaskbarHeight, qPrintable(one));
    }
};

VT_TEST_CLASS(TestPlanningDialogSizes)
#include "tst_dialogsizes.moc"
