// The home page: a one-screen summary of the open book. Five panels in a
// vertical scroller: the finance overview with the household's balances by
// kind, the totals and the finance score, and the entry buttons (pnl100);
// the welcome line over the open goals and this year's budget (pnl101); the
// income and expense chart (pnl201); the investment holdings grouped by
// account type (pnl102); the nine fixed income and expense shortcuts with
// their month totals (pnl202). Balloons hang under the balance figures and
// the "更多" button (shell/home).
//
// Like every page it is made anew each time it is shown and reads its data on
// activation. Targets that this program does not provide (a page without a
// registered class, a dialog nothing registered) are shown disabled.
#pragma once

#include "CommPageUnit.h"
#include "VtDateUtils.h"
#include "VtMoney.h"
#include "VtUtils.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QRect>
#include <QString>
#include <QStringList>

class QAction;
class QChart;
class QChartView;
class QFrame;
class QLabel;
class QMenu;
class QPixmap;
class QPushButton;
class QScrollArea;
class QToolButton;
class TALProgressBar;
class TAcctPopupForm;
class TBalancePopupForm;
class TInvestPopupForm;
class TProgressWheel;
class VtGrid;

// One descriptor slot of a home widget (the customisation dialog fills them).
class TWidgetParam
{
public:
    explicit TWidgetParam(const QString &AName) : Name(AName) {}
    QString Name;
    QString Category;
    int ID = 0;
    int Order = 0;
    bool HasSeted = false;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The finance score from the totals, the money-fund value and the monthly
// expense: 60 to 100, ratios in fixed point with four decimals.
int CalcFinanceScore(const TAcctBalanceType &ATotals, Money AMoneyFund, Money AMonthlyExpense);
// The monthly expense from the last twelve months' expense sum and the whole
// days between its first and last line: sum / days x 30.4 once the lines are
// at least 7 days apart and the sum is positive, else 0.
Money HomeMonthlyExpense(Money AExpenseSum, int ADays);

// Where the panels and the overview's parts go for a page of a given width.
struct THomeLayout
{
    QRect Overview;       // pnl100
    QRect Plan;           // pnl101
    QRect Chart;          // pnl201
    QRect Invest;         // pnl102
    QRect FixedLinks;     // pnl202
    QList<QRect> Figures; // the four figure panels inside pnl100's body
    QRect FastButtons;    // pnlfastbutton inside pnl100's body
    int InvestColWidth = 0;
    int ContentHeight = 0;
};
// What the page's content needs at least, in the overview's coordinates: a
// figure panel's width (its captions and amounts whole), the entry buttons'
// panel's width, the page's width (the plan card's halves, the overview's
// margins) and the plan card's height (its captions, wheels and hints
// whole at the card's width). Zero asks nothing.
struct THomeLeast
{
    int Figure = 0;
    int FastButtons = 0;
    int Width = 0;
    int PlanHeight = 0;
};
// AWidth is the scroller's viewport width; AFixedLinks says whether pnl202
// shows (without it the holdings take the whole width); AOverviewHeight is
// the overview's height for its content. The page is never narrower than
// its design's least width or than ALeast asks (the scroller then scrolls
// sideways); a figure panel is never narrower than ALeast.Figure, and the
// entry buttons keep ALeast.FastButtons. The plan card and the chart beside
// it are as high as the design has them or as ALeast.PlanHeight asks, the
// holdings below them. Integer arithmetic throughout.
THomeLayout HomeArrangePanels(int AWidth, bool AFixedLinks, int AOverviewHeight, const THomeLeast &ALeast = {});

// pnl101's halves inside its body (ABodyWidth, inside the card's margins):
// goals on the left, the budget 15 pixels after them, its two wheels side
// by side.
struct THomePlanHalves
{
    QRect Goal;   // pnl101_1
    QRect Budget; // pnl101_2
    int WheelWidth = 0;
};
THomePlanHalves HomePlanHalves(int ABodyWidth);

// Where a fixed shortcut's picture goes in pnl202 (slot 1 to 9): two columns
// at x 14 and 238, rows at y 45 to 237, filled 1 2 / 4 5 / 7 8 / 3 6 / 9.
QPoint HomeFixedSlotPlace(int ASlot);
// A goal's progress in whole percent, the real figure past 100 as the goal
// page prints it; 0 for a target of 0 or nothing reached.
int HomeGoalProgress(Money AReached, Money AGoal);
// A budget wheel's position: the whole percent of actual over budgeted, 0 for
// a budget of 0.
int HomeBudgetPercent(Money AActual, Money ABudget);
// The hint under a budget wheel: over budget "已超", under it "还差" for
// income and "还剩" for expense, empty when met exactly.
QString HomeBudgetHint(Money AActual, Money ABudget, bool AIncome);

// A shortcut's picture from its stored path (as given, else beside the
// program; "\\" reads as "/"), scaled to 24 x 24; none when it is missing,
// unreadable or too large.
QPixmap HomeLinkPicture(const QString &AImgFile);
// The picture-file chooser of the home dialogs ("请选择图片："); empty when
// cancelled.
QString HomeChoosePicture(QWidget *AParent);

// The five chart kinds and the four periods, as their captions.
QStringList HomeChartTypes();
QStringList HomeDateTypes();

class THomePage : public TCommPage
{
    Q_OBJECT
public:
    explicit THomePage(QWidget *parent = nullptr);
    ~THomePage() override;

    void ActivatePage() override;
    void LoadSkinColor() override;

    void LoadPage();
    void RefreshPage();
    void ArrangePanels();
    void LoadFinanceOverview();
    void LoadChart();
    void LoadInvestGrid();
    void LoadPlanPanel();
    void LoadGoalGrid();
    void LoadBudgetPanel();
    void LoadWelcomeText();
    void LoadFixedLinks();
    // A shortcut's picture or name: the entry dialog for its categories.
    void FixedLinkClick(int ALinkID);
    // "上个月" / "下个月".
    void MoveFixListMonth(int AMonths);
    // "此年还没有制定预算，点击新建！": the budget wizard on a new budget.
    void NewBudgetClick();
    // "批量": batch entry for the page's register.
    void BatchEnterClick();
    void ShowBalancePopupForm(TVtArrowPosition AP, QWidget *AControl, const QSet<int> &ATypes);
    void ShowInvestPopupForm(TVtArrowPosition AP, QWidget *AControl, const QSet<int> &ATypes);
    TBalancePopupForm *BalancePopupForm() const { return FBalancePopupForm; }
    TInvestPopupForm *InvestPopupForm() const { return FInvestPopupForm; }
    // The home page on show, whose commands the balloons run: the page
    // activated last while it is the current page; null while another page
    // is shown.
    static THomePage *Shown();

    // Navigation and entry.
    void GotoFastAcct(int AAcctID);
    void GotoFastTran(TTranType ATranType);
    void NewAcctClick(int AAcctType);
    // Whether this program shows the page of the tag (a class is registered
    // for it in the page table).
    bool TargetAvailable(TPageTag APageTag) const;

    // The chart's choices: a kind caption and a period item.
    void ChooseChartType(const QString &AChartType);
    void ChooseDateRange(TReportDateRange ARange);
    QString ChartType() const { return FChartType; }
    QString DateType() const { return FDateType; }
    TReportDateRange ChartDateRange() const { return FChartDateRange; }

    // The statement of the holdings (exposed for the tests of its rows).
    static QString BuildInvestSql();

    TDateTime FixListDate;
    // The day FixListDate was set on: a refresh on another day (the book
    // left open over midnight) shows that day's month again.
    TDateTime FFixListDay;
    TWidgetParam AW100{QStringLiteral("AW100")}, AW101{QStringLiteral("AW101")}, AW102{QStringLiteral("AW102")},
        AW103{QStringLiteral("AW103")}, AW201{QStringLiteral("AW201")}, AW202{QStringLiteral("AW202")},
        AW203{QStringLiteral("AW203")};

    // --- components (design names)
    QScrollArea *PageScroller = nullptr;
    QWidget *pnlcontent = nullptr;
    QFrame *pnl100 = nullptr, *pnl101 = nullptr, *pnl102 = nullptr, *pnl201 = nullptr, *pnl202 = nullptr;
    QLabel *lblcaption100 = nullptr, *lblcaption101 = nullptr, *lblcaption102 = nullptr, *lblcaption201 = nullptr,
           *lblcaption202 = nullptr;
    QFrame *pnlcashbank = nullptr, *pnlinvest = nullptr, *pnldebt = nullptr, *pnlassetdebt = nullptr;
    QFrame *pnlfastbutton = nullptr, *pnlbutton = nullptr;
    QLabel *lblacash = nullptr, *lblbcash = nullptr, *lblabank = nullptr, *lblbbank = nullptr;
    QLabel *lblaothercash = nullptr, *lblbothercash = nullptr, *lblamoneyfund = nullptr, *lblbmoneyfund = nullptr;
    QLabel *lblainvest = nullptr, *lblbinvest = nullptr, *lblaothervalue = nullptr, *lblbothervalue = nullptr;
    QLabel *lblainsure = nullptr, *lblbinsure = nullptr, *lblbinventory = nullptr;
    QToolButton *lblainventory = nullptr;
    QLabel *lblaloan = nullptr, *lblbloan = nullptr, *lbladebt = nullptr, *lblbdebt = nullptr;
    QLabel *lblacard = nullptr, *lblbcard = nullptr, *lblaright = nullptr, *lblbright = nullptr;
    QToolButton *lbltotalasset = nullptr, *lbltotaldebt = nullptr, *lblnetworth = nullptr, *lblfinancestatus = nullptr;
    QLabel *lblbtotalasset = nullptr, *lblbtotaldebt = nullptr, *lblbnetworth = nullptr, *lblbstatus = nullptr;
    // Beside "财务一览" while an account holds lines dated after today: the
    // figures are the accounts' balances, which count them (the balance
    // sheet at today does not).
    QLabel *lblfuturenote = nullptr;
    QPushButton *btnenterone = nullptr, *btnbatchenter = nullptr, *btnsync = nullptr, *btnmorefastlink = nullptr;
    QToolButton *btnoverviewmenu = nullptr, *btninvestmenu = nullptr;
    QLabel *lblbillcount = nullptr, *lblmotto = nullptr;
    QChartView *chtAcctView = nullptr;
    QChart *chtAcct = nullptr;
    QToolButton *smiunit = nullptr, *smichart = nullptr;
    QMenu *mnuPeriod = nullptr, *mnuChart = nullptr, *mnuOverview = nullptr, *mnuInvest = nullptr;
    QAction *timShowThisMonth = nullptr, *timShowThisQuater = nullptr, *timShowThisHalfYear = nullptr,
            *timShowThisYear = nullptr;
    QAction *atInexCompareChart = nullptr, *atIncomeRatioChart = nullptr, *atExpenseRatioChart = nullptr,
            *atAssetRatioChart = nullptr, *atDebtRatioChart = nullptr;
    QFrame *pnlgridmaster = nullptr, *pnlnoinvest = nullptr;
    VtGrid *GridMaster = nullptr;
    QToolButton *lblnewinvehint = nullptr;
    // pnl101: goals and budget.
    QWidget *pnl101body = nullptr;
    QFrame *pnl101_1 = nullptr, *pnl101_2 = nullptr, *pnlnogoal = nullptr, *pnlnobudget = nullptr;
    QToolButton *lblmygoal = nullptr, *lblnewgoal = nullptr, *spxnewgoal = nullptr, *spxnewschedule = nullptr;
    QToolButton *timcustommotto = nullptr;
    VtGrid *GridGoal = nullptr;
    QToolButton *lblbudget = nullptr, *lblnewbudget = nullptr;
    QLabel *lblinbudget = nullptr, *lblexbudget = nullptr, *lbinbudgethint = nullptr, *lblexbudgethint = nullptr;
    TProgressWheel *barinbudget = nullptr, *barexbudget = nullptr;
    // pnl202: the fixed shortcuts, slot n at index n - 1.
    QWidget *pnl202body = nullptr;
    QList<QLabel *> fImages;
    QList<QToolButton *> fNames, fAmounts;
    QLabel *imglight = nullptr;
    // The note of the fixed panel while it has no shortcuts.
    QLabel *lblfixempty = nullptr;
    QToolButton *simfixlinkprevmonth = nullptr, *simfixlinknextmonth = nullptr, *simcustomfixlink = nullptr;

protected:
    void InitializeVcl() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildOverview();
    void BuildChartPanel();
    void BuildInvestPanel();
    QFrame *NewPanel(const QString &AName, const QString &ACaption, QLabel *&ACaptionLabel, QWidget *&AHeader);
    QAction *AddPageAction(QMenu *AMenu, const QString &AName, const QString &ACaption, TPageTag ATag);
    QAction *AddFirstAcctAction(QMenu *AMenu, const QString &AName, const QString &ACaption, int AAcctType,
                                TPageTag ATag);
    void ConnectPage(QToolButton *AButton, TPageTag ATag);
    void UpdateTargets();
    void DecorateChart();
    void GroupInvestGrid();
    void BuildPlanPanel();
    void BuildFixedPanel();
    void ConnectFigurePopups();
    // What the content needs at least (figures, entry buttons, plan card).
    THomeLeast LeastWidths() const;
    // The plan card's height at the given width that holds its welcome line
    // and the budget's captions, wheels and hints whole; lays the budget's
    // wheels out for that width.
    int PlanHeightFor(int ACardWidth);
    // The plan card's margins and frame across.
    int PlanCardSide() const;
    void ShowFigurePopup(QLabel *ACaption);
    int FirstAcctOfType(int AAcctType) const;
    void WriteChartHabit(bool APeriod);

    QString FChartType;
    QString FDateType;
    TReportDateRange FChartDateRange = rdbThisMonth;
    QWidget *FOverviewBody = nullptr;
    // The page-tag targets, enabled by TargetAvailable on each activation.
    QList<QPair<QObject *, TPageTag>> FPageTargets;
    TBalancePopupForm *FBalancePopupForm = nullptr;
    TInvestPopupForm *FInvestPopupForm = nullptr;
    // Each figure's caption and value label, by caption label: the kinds of
    // its balloon and whether it is the investment balloon.
    struct TFigurePopup
    {
        QLabel *Caption = nullptr;
        QSet<int> Types;
        bool Invest = false;
    };
    QHash<QObject *, TFigurePopup> FFigurePopups;
};

// Registers the home page's class (THomePage) with the page registry.
void RegisterHomeClasses();
