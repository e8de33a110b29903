// The planning centre "理财中心": four panels at a glance, each with a link
// to the page where its thing is managed and an invitation in place of its
// content when there is nothing to show: the plan occurrences of the coming
// month with buttons to enter or skip them ("定期计划"), the family plan's
// cash-flow forecast of the next five years ("理财规划"), this month's budget
// against what was booked ("收支预算") and the progress of the open goals
// ("理财目标"). Every panel is rebuilt on each activation; entering or
// skipping an occurrence rebuilds the plan panel only.
#pragma once

#include "CommPageUnit.h"
#include "VtMoney.h"

class QAction;
class QChart;
class QChartView;
class QFrame;
class QLabel;
class TALProgressBar;
class TVtGridButtons;
class TVtNavLabel;
class VtGrid;

class TPlanCenterPage : public TCommPage
{
    Q_OBJECT
public:
    explicit TPlanCenterPage(QWidget *parent = nullptr);

    void ActivatePage() override;

    void ShowComingPlans();
    void ShowGoals();
    void ShowForecastChart();
    void ShowBudget();
    // The texts under the budget bars: "已超…元", "还差…元" (income) or
    // "还剩…元" (expense), empty when actual equals budget.
    static QString BudgetHint(Money AActual, Money ABudget, bool AIncome);
    // A budget bar at the whole percentage of actual over budget (0 for a
    // budget of 0), reading "NN%": full past 100, in the over-limit colour
    // only for an expense past its budget (the budget page's rule).
    static void ShowBudgetBar(TALProgressBar *ABar, Money AActual, Money ABudget, bool AIncome);

    enum { scID, scName, scAmount, scNext, scExecute, scIgnore, scCount };
    enum { gcID, gcName, gcAmount, gcProgress, gcCount };

    QFrame *dkpschedule = nullptr;
    QFrame *dkpforecast = nullptr;
    QFrame *dkpbudget = nullptr;
    QFrame *dkpgoal = nullptr;
    QAction *atnewschedule = nullptr;
    QAction *atcustomlieftplan = nullptr;
    QAction *atbudgetdetail = nullptr;
    QAction *atcustomgoal = nullptr;
    QAction *atnewbudget = nullptr;
    QAction *atnewscheduleinvite = nullptr;
    QAction *atnewforecast = nullptr;
    QAction *atnewgoal = nullptr;
    VtGrid *GridSchedule = nullptr;
    TVtGridButtons *ScheduleButtons = nullptr;
    TVtNavLabel *lblnewschedule = nullptr;
    QChart *Chartcash = nullptr;
    QChartView *ChartView = nullptr;
    QLabel *chartTitle = nullptr;
    TVtNavLabel *lblnewforecast = nullptr;
    QLabel *lblbudget = nullptr;
    QLabel *lblinbudget = nullptr;
    QLabel *lblexbudget = nullptr;
    TALProgressBar *barinbudget = nullptr;
    TALProgressBar *barexbudget = nullptr;
    QLabel *lbinbudgethint = nullptr;
    QLabel *lblexbudgethint = nullptr;
    TVtNavLabel *lblnewbudget = nullptr;
    VtGrid *GridGoal = nullptr;
    TVtNavLabel *lblnewgoal = nullptr;

private:
    QFrame *NewPanel(const char *AName, const QString &ATitle, QAction *AAction);
    TVtNavLabel *NewInvitation(QWidget *AParent, const char *AName, QAction *AAction);
    void LinkToPage(QAction *AAction, TPageTag ATag);
    void ScheduleButtonClick(int ACol, int ARow);
    void NewBudget();
};
