/*
 * Builds a page of four panels and fills them each time the page is activated. The constructor
 * creates the actions first, then the panels, whose links take their text and name from those
 * actions. Each Show method reads the global lists or the forecast table afresh and then chooses
 * between the panel's content and its invitation, so the two are not seen together. Links and
 * invitations change the page through ShowPage; only the schedule buttons and the new-budget
 * action do their work here and refresh their own panel.
 */
#include "PlanCenterFrm.h"

#include "ALProgressBar.h"
#include "VtProgressLook.h"
#include "BudgetItemFrm.h"
#include "BudgetListDlgFrm.h"
#include "GoalListFrm.h"
#include "VtCFP.h"
#include "VtChart.h"
#include "VtCommandGate.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridButtons.h"
#include "VtGridProgress.h"
#include "VtPlan.h"
#include "VtPlanActions.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

#include <QAction>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>

namespace {

// Column 0 is given the width 0 by both callers and carries the row's ID out of sight. Column 1 is
// the name in both grids; it stretches over the room left, so the width passed for it does not fix
// its final size.
VtGrid *PanelGrid(QWidget *parent, const char *name, const QStringList &headers, const QList<int> &widths)
{
    VtGrid *grid = VtNewPlanGrid(parent, name, headers, widths);
    grid->setFrameShape(QFrame::NoFrame);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return grid;
}

QLabel *BodyLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The range 0 to 100 lets ShowBudgetBar hand over a whole percentage as the position without
// scaling it.
TALProgressBar *Bar(QWidget *parent, const char *name)
{
    auto *bar = new TALProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->SetMin(0);
    bar->SetMax(100);
    return bar;
}

} // namespace

// The order matters here: NewPanel and NewInvitation read the text of the action they are given,
// so every action has to exist before the panel that uses it.
TPlanCenterPage::TPlanCenterPage(QWidget *parent) : TCommPage(parent)
{
    TopicID = QStringLiteral("TPlanCenter");
    setObjectName(QStringLiteral("PlanCenterPage"));
    auto *grid = new QGridLayout(pnlbackgroud);
    // Two columns of Trunc((width - 12) / 2): 4 at the edges and between.
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);

    // The page owns the action and also lists it among its own actions. The object name matters
    // beyond lookup, because NewPanel builds the name of the link label from it.
    const auto action = [this](const char *name, const QString &text) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        return a;
    };
    atnewschedule = action("atnewschedule", QStringLiteral("制定计划"));
    atcustomlieftplan = action("atcustomlieftplan", QStringLiteral("定制规划"));
    atbudgetdetail = action("atbudgetdetail", QStringLiteral("预算详情"));
    atcustomgoal = action("atcustomgoal", QStringLiteral("制定目标"));
    atnewbudget = action("atnewbudget", QStringLiteral("此年还没有制定预算，点击新建！"));
    const struct
    {
        QAction *action;
        TPageTag tag;
    } links[] = {{atnewschedule, ptPlanListPage},
                 {atcustomlieftplan, ptCFPFamilyPage},
                 {atbudgetdetail, ptReportBudgetInexPage},
                 {atcustomgoal, ptGoalListPage}};
    for (const auto &l : links)
        LinkToPage(l.action, l.tag);
    // The invitations open the same pages as their panels' links.
    atnewscheduleinvite = action("atnewscheduleinvite", QStringLiteral("还没有制定定期收支计划？点击制定"));
    atnewforecast = action("atnewforecast", QStringLiteral("还没有进行理财规划？点击开始规划"));
    atnewgoal = action("atnewgoal", QStringLiteral("还没有制定理财目标？点击制定"));
    LinkToPage(atnewscheduleinvite, ptPlanListPage);
    LinkToPage(atnewforecast, ptCFPFamilyPage);
    LinkToPage(atnewgoal, ptGoalListPage);
    // This invitation has no page behind it: it creates the budget on the spot, so it is connected
    // directly instead of going through LinkToPage.
    connect(atnewbudget, &QAction::triggered, this, &TPlanCenterPage::NewBudget);

    // 定期计划
    dkpschedule = NewPanel("dkpschedule", QStringLiteral("定期计划"), atnewschedule);
    auto *head = new QLabel(QStringLiteral("未来30天需要处理的收支或提醒"), dkpschedule);
    head->setObjectName(QStringLiteral("lblschedulehead"));
    VtSetTextRole(head, QStringLiteral("secondary"));
    dkpschedule->layout()->addWidget(head);
    // The headers and widths follow the order of the sc enum. The last two columns have no header
    // because they hold the buttons added below.
    GridSchedule = PanelGrid(dkpschedule, "GridSchedule",
                             {QString(), QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("下次日期"),
                              QString(), QString()},
                             {0, 160, 100, 96, 56, 56});
    GridSchedule->SetColumnAlignment(scAmount, Qt::AlignRight | Qt::AlignVCenter);
    ScheduleButtons = new TVtGridButtons(GridSchedule);
    ScheduleButtons->AddButton(scExecute, QStringLiteral("执行"));
    ScheduleButtons->AddButton(scIgnore, QStringLiteral("跳过"));
    connect(ScheduleButtons, &TVtGridButtons::ButtonClick, this, &TPlanCenterPage::ScheduleButtonClick);
    // QLayout::addWidget takes no stretch factor, hence the cast. It holds because NewPanel gives
    // every panel a QVBoxLayout; changing the layout there would break each of these casts.
    static_cast<QVBoxLayout *>(dkpschedule->layout())->addWidget(GridSchedule, 1);
    lblnewschedule = NewInvitation(dkpschedule, "lblnewschedule", atnewscheduleinvite);
    grid->addWidget(dkpschedule, 0, 0);

    // 理财规划
    dkpforecast = NewPanel("dkpforecast", QStringLiteral("理财规划"), atcustomlieftplan);
    Chartcash = new QChart();
    Chartcash->setObjectName(QStringLiteral("Chartcash"));
    ResetChart(Chartcash);
    ChartView = new QChartView(Chartcash, dkpforecast);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    chartTitle = new QLabel(QStringLiteral("未来五年现金流预测"), dkpforecast);
    chartTitle->setObjectName(QStringLiteral("lblcharttitle"));
    chartTitle->setAlignment(Qt::AlignHCenter);
    dkpforecast->layout()->addWidget(chartTitle);
    static_cast<QVBoxLayout *>(dkpforecast->layout())->addWidget(ChartView, 1);
    lblnewforecast = NewInvitation(dkpforecast, "lblnewforecast", atnewforecast);
    grid->addWidget(dkpforecast, 0, 1);

    // 收支预算
    dkpbudget = NewPanel("dkpbudget", QStringLiteral("收支预算"), atbudgetdetail);
    auto *budgetLayout = static_cast<QVBoxLayout *>(dkpbudget->layout());
    lblbudget = BodyLabel(dkpbudget, "lblbudget");
    lblbudget->setText(QStringLiteral("预算收支对比"));
    VtSetTextRole(lblbudget, QStringLiteral("section"));
    budgetLayout->addWidget(lblbudget);
    lblinbudget = BodyLabel(dkpbudget, "lblinbudget");
    lblinbudget->setText(QStringLiteral("收入预算"));
    barinbudget = Bar(dkpbudget, "barinbudget");
    lbinbudgethint = BodyLabel(dkpbudget, "lbinbudgethint");
    lblexbudget = BodyLabel(dkpbudget, "lblexbudget");
    lblexbudget->setText(QStringLiteral("支出预算"));
    barexbudget = Bar(dkpbudget, "barexbudget");
    lblexbudgethint = BodyLabel(dkpbudget, "lblexbudgethint");
    // The widgets were created above without being placed; these two loops set the order on
    // screen, caption, bar and hint, first for income and then for expense.
    for (QWidget *w : std::initializer_list<QWidget *>{lblinbudget, barinbudget, lbinbudgethint})
        budgetLayout->addWidget(w);
    budgetLayout->addSpacing(2 * VtThemeMetric::Spacing);
    for (QWidget *w : std::initializer_list<QWidget *>{lblexbudget, barexbudget, lblexbudgethint})
        budgetLayout->addWidget(w);
    lblnewbudget = NewInvitation(dkpbudget, "lblnewbudget", atnewbudget);
    grid->addWidget(dkpbudget, 1, 1);

    // 理财目标
    dkpgoal = NewPanel("dkpgoal", QStringLiteral("理财目标"), atcustomgoal);
    GridGoal = PanelGrid(dkpgoal, "GridGoal",
                         {QString(), QStringLiteral("名称"), QStringLiteral("目标金额"), QStringLiteral("进度")},
                         {0, 160, 110, 160});
    GridGoal->SetColumnAlignment(gcAmount, Qt::AlignRight | Qt::AlignVCenter);
    static_cast<QVBoxLayout *>(dkpgoal->layout())->addWidget(GridGoal, 1);
    lblnewgoal = NewInvitation(dkpgoal, "lblnewgoal", atnewgoal);
    grid->addWidget(dkpgoal, 1, 0);
}

// Creates the frame with its title on the left and the link on the right, and returns it with a
// vertical layout to which the caller appends the content. The link is named after its action, so
// atnewbudget would give "lblatnewbudget".
QFrame *TPlanCenterPage::NewPanel(const char *AName, const QString &ATitle, QAction *AAction)
{
    auto *panel = new QFrame(pnlbackgroud);
    panel->setObjectName(QString::fromLatin1(AName));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(panel);
    auto *head = new QHBoxLayout();
    auto *title = new QLabel(ATitle, panel);
    VtSetTextRole(title, QStringLiteral("section"));
    head->addWidget(title);
    head->addStretch(1);
    auto *link = new TVtNavLabel(AAction->text(), panel);
    link->setObjectName(QStringLiteral("lbl") + AAction->objectName());
    link->SetAction(AAction);
    // Reserves the full width of the caption plus a margin, so that a narrow panel does not
    // squeeze the link text.
    link->setMinimumWidth(link->fontMetrics().horizontalAdvance(AAction->text()) + 2 * VtThemeMetric::Spacing);
    head->addWidget(link);
    v->addLayout(head);
    return panel;
}

// An invitation stands at the top of its panel, in place of the content it
// stands for; the room below stays empty.
TVtNavLabel *TPlanCenterPage::NewInvitation(QWidget *AParent, const char *AName, QAction *AAction)
{
    auto *label = new TVtNavLabel(AAction->text(), AParent);
    label->setObjectName(QString::fromLatin1(AName));
    label->SetAction(AAction);
    auto *layout = static_cast<QVBoxLayout *>(AParent->layout());
    layout->addWidget(label);
    // A spacer with stretch 0 gets nothing while a grid or chart with stretch 1 is visible. Once
    // that content is hidden, the spacer takes the free height and keeps the invitation at the
    // top.
    layout->addStretch(0);
    // Hidden until the panel's Show method has found that there is nothing to show.
    label->hide();
    return label;
}

// The tag is captured by value because the click comes long after this call has returned. The gate
// is given the requirement of the same page, so the command and its target are always set from one
// tag.
void TPlanCenterPage::LinkToPage(QAction *AAction, TPageTag ATag)
{
    connect(AAction, &QAction::triggered, this, [this, ATag] { ShowPage(ATag, 0); });
    VtGateCommand(AAction, VtNeedsPage(ATag));
}

// The base class runs first, then all four panels are rebuilt, because plans, goals, budget and
// forecast may have changed on other pages since the last visit.
void TPlanCenterPage::ActivatePage()
{
    TCommPage::ActivatePage();
    ShowComingPlans();
    ShowGoals();
    ShowForecastChart();
    ShowBudget();
}

// ---------------------------------------------------------------------------
// 定期计划

void TPlanCenterPage::ShowComingPlans()
{
    // The column list must be the same as the one in ScheduleButtonClick, since both calls work on
    // the same grid and find the cells by these indexes.
    VtShowComingPlans(GridSchedule, lblnewschedule, {scID, scName, scAmount, scNext, scExecute, scIgnore});
}

// Receives the grid position of the pressed button. The invitation is passed along as well,
// because handling the last occurrence may leave the grid empty.
void TPlanCenterPage::ScheduleButtonClick(int ACol, int ARow)
{
    VtComingPlanButton(GridSchedule, lblnewschedule, {scID, scName, scAmount, scNext, scExecute, scIgnore}, ACol, ARow);
}

// ---------------------------------------------------------------------------
// 理财目标

void TPlanCenterPage::ShowGoals()
{
    GridGoal->ClearRows();
    // If the list is missing or of another type, the cast gives null, the loop does not run and
    // the invitation appears as it does for an empty list.
    auto *goals = dynamic_cast<TGoal *>(VtRequireGlobal().List(TGlobalList::GoalList));
    int row = 0;
    for (int i = 0; goals && i < goals->Count(); ++i) {
        TGoalItem *goal = goals->GetItem(i);
        // Finished goals are passed over, which is why row is counted separately from i. A list
        // holding only finished goals therefore also ends in the invitation.
        if (goal->EndFlag())
            continue;
        // Row 0 is the header. The first open goal raises row to 1 and the row count to 2, the
        // second to 2 and 3.
        GridGoal->SetRowCount(++row + 1);
        GridGoal->SetCells(gcID, row, QString::number(goal->ID()));
        GridGoal->SetCells(gcName, row, goal->Name());
        GridGoal->SetMoneyCell(gcAmount, row, goal->GoalAmount());
        // The way of calculation decides the source of the amount reached: the goal's own finish
        // amount for any value other than 0, its balance for 0.
        const Money done = goal->CalcWay() != 0 ? goal->FinishAmount() : goal->GetBalance();
        // A target of 0 shows an empty bar.
        const int position = TGoalListPage::ProgressOf(done, goal->GoalAmount());
        VtSetProgressCell(GridGoal, gcProgress, row, position, VtThemeColor::ProgressHigh, VtPercentText(position));
    }
    GridGoal->setVisible(row > 0);
    lblnewgoal->setVisible(row == 0);
}

// ---------------------------------------------------------------------------
// 理财规划

void TPlanCenterPage::ShowForecastChart()
{
    // Stale parts of the forecast are rebuilt before it is read.
    {
        // The inner block destroys the forecaster before the queries below begin.
        TCFP forecaster;
        forecaster.ReForecast();
    }
    TGlobalObject &global = VtRequireGlobal();
    // Both ends are included in the queries: in 2025 they read the years 2025 to 2030, this year
    // and the five that follow.
    const int y1 = TDateTime::Today().Year();
    const int y2 = y1 + 5;
    // Runs a query with the two years bound in the order of its placeholders and returns the sum
    // per year. The map keeps its keys sorted, so the chart gets its years in ascending order
    // without an ORDER BY.
    const auto read = [&](const QString &ASql) {
        QMap<int, Money> values;
        TVtQueryPtr q = global.OpenSql(ASql, QVariantList{y1, y2});
        for (q->First(); !q->Eof(); q->Next())
            values.insert(NullToInt(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value()));
        global.CloseSql(q);
        return values;
    };
    const QMap<int, Money> margin = read(QStringLiteral(
        "SELECT CFPYear,SUM(CFPValue) FROM CFPForecast WHERE CFPYear>=:year1 AND CFPYear<=:CFPYEAR GROUP BY CFPYear"));
    // The yearly balance decides for the whole panel: a year with any forecast row has an entry
    // here, so an empty map means there is no income or expense to draw either.
    ChartView->setVisible(!margin.isEmpty());
    chartTitle->setVisible(!margin.isEmpty());
    lblnewforecast->setVisible(margin.isEmpty());
    if (margin.isEmpty())
        return;
    const QMap<int, Money> income = read(QStringLiteral(
        "SELECT CFPYear,SUM(CFPValue) FROM CFPForecast WHERE  CFPYear>=:year1 AND CFPValue>=0 AND  "
        "CFPYear<=:CFPYEAR GROUP BY CFPYear"));
    // Expenses are stored as negative values and turned positive for the chart. Values of 100 and
    // -30 in one year give income 100, expense 30 and a balance of 70.
    const QMap<int, Money> expense = read(QStringLiteral(
        "SELECT CFPYear,SUM(ABS(CFPValue)) FROM CFPForecast WHERE  CFPYear>=:year1 AND CFPValue<0 AND  "
        "CFPYear<=:CFPYEAR GROUP BY CFPYear"));
    // One point per year of the forecast in each line, so the three stay
    // aligned on the years even where a year has no income or no expense.
    TVtChartSeriesData in, out, net;
    in.Title = QStringLiteral("收入");
    out.Title = QStringLiteral("支出");
    net.Title = QStringLiteral("节余");
    for (TVtChartSeriesData *s : {&in, &out, &net})
        s->Smooth = true;
    for (auto it = margin.cbegin(); it != margin.cend(); ++it) {
        const QString label = QString::number(it.key());
        in.Labels << label;
        // For a year missing from the map, value() returns a default Money, so the line gets a
        // zero point there.
        in.Values << income.value(it.key()).ToDouble();
        out.Labels << label;
        out.Values << expense.value(it.key()).ToDouble();
        net.Labels << label;
        net.Values << it.value().ToDouble();
    }
    // The palette's blue and orange are income's and expense's; the
    // balance takes the next colour, not a second blue.
    TVtChart::ChartLines({in, out, net}, Chartcash);
    Chartcash->legend()->setVisible(true);
    Chartcash->legend()->setAlignment(Qt::AlignBottom);
}

// ---------------------------------------------------------------------------
// 收支预算

QString TPlanCenterPage::BudgetHint(Money AActual, Money ABudget, bool AIncome)
{
    // With a budget of 1000, an actual of 1200 reads "已超200.00元" for both kinds. An actual of 800
    // reads "还差200.00元" for income and "还剩200.00元" for expense.
    const Money diff = AActual - ABudget;
    if (diff > Money())
        return QStringLiteral("已超") + VtFormatMoney(diff) + QStringLiteral("元");
    if (diff < Money())
        return (AIncome ? QStringLiteral("还差") : QStringLiteral("还剩")) + VtFormatMoney(diff.Abs())
               + QStringLiteral("元");
    return QString();
}

void TPlanCenterPage::ShowBudgetBar(TALProgressBar *ABar, Money AActual, Money ABudget, bool AIncome)
{
    // Progress takes the budget before the actual, the reverse of this method's own order. The
    // last argument tells income (0) from expense (1).
    const TBudgetItemPage::TProgress p = TBudgetItemPage::Progress(ABudget, AActual, AIncome ? 0 : 1);
    VtSetProgress(ABar, p.Position, p.OverLimit());
}

void TPlanCenterPage::ShowBudget()
{
    auto *budgets = dynamic_cast<TBudget *>(VtRequireGlobal().List(TGlobalList::BudgetList));
    const TDateTime today = TDateTime::Today();
    TBudgetItem *budget = budgets ? budgets->GetYearBudget(today.Year()) : nullptr;
    // Without a budget for the current year only the invitation remains; all seven widgets of the
    // comparison are hidden, and the return below leaves their old texts unseen.
    lblnewbudget->setVisible(!budget);
    for (QWidget *w : std::initializer_list<QWidget *>{lblbudget, lblinbudget, lblexbudget, barinbudget, barexbudget,
                                                       lbinbudgethint, lblexbudgethint})
        w->setVisible(budget != nullptr);
    if (!budget)
        return;
    Money bIn, bEx, aIn, aEx;
    // Fills the four amounts for the current month: budgeted income and expense, then actual
    // income and expense.
    budget->CalcMonthSum(today.Month(), bIn, bEx, aIn, aEx);
    lblbudget->setText(QStringLiteral("%1年%2月预算收支对比").arg(today.Year()).arg(today.Month()));
    // Nothing yet this month still reads as an amount ("0.00"), never as a
    // caption without a value.
    lblinbudget->setText(QStringLiteral("收入预算：") + VtFormatMoney(bIn) + QStringLiteral("　本月实际：")
                         + VtFormatMoney(aIn));
    lblexbudget->setText(QStringLiteral("支出预算：") + VtFormatMoney(bEx) + QStringLiteral("　本月实际：")
                         + VtFormatMoney(aEx));
    ShowBudgetBar(barinbudget, aIn, bIn, true);
    ShowBudgetBar(barexbudget, aEx, bEx, false);
    lbinbudgethint->setText(BudgetHint(aIn, bIn, true));
    lblexbudgethint->setText(BudgetHint(aEx, bEx, false));
}

// Only a positive result redraws the panel; otherwise the invitation stays as it was.
void TPlanCenterPage::NewBudget()
{
    if (VtCreateNewBudget() > 0)
        ShowBudget();
}
