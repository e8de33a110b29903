// The home page: a one-screen summary of the open book. Five panels in a
// vertical scroller: the finance overview with the household's balances by
// kind, the totals and the finance score, and the entry buttons (pnl100);
// the welcome line (pnl101, which later also holds goals and budget); the
// income and expense chart (pnl201); the investment holdings grouped by
// account type (pnl102); the fixed shortcuts (pnl202, hidden until anything
// can create a shortcut).
//
// Like every page it is made anew each time it is shown and reads its data on
// activation. Targets that this program does not provide yet (a page without a
// registered class, a dialog of a later command) are shown disabled.
#pragma once

#include "CommPageUnit.h"
#include "VtDateUtils.h"
#include "VtMoney.h"
#include "VtUtils.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QAction;
class QChart;
class QChartView;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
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
// AWidth is the scroller's viewport width; AFixedLinks says whether pnl202
// shows (without it the holdings take the whole width); ABodyTop is where the
// overview's body starts under its caption. Integer arithmetic throughout.
THomeLayout HomeArrangePanels(int AWidth, bool AFixedLinks, int ABodyTop);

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
    void LoadWelcomeText();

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
    int FirstAcctOfType(int AAcctType) const;
    void WriteChartHabit(bool APeriod);

    QString FChartType;
    QString FDateType;
    TReportDateRange FChartDateRange = rdbThisMonth;
    QWidget *FOverviewBody = nullptr;
    // The page-tag targets, enabled by TargetAvailable on each activation.
    QList<QPair<QObject *, TPageTag>> FPageTargets;
};

// Registers the home page's class (THomePage) with the page registry.
void RegisterHomeClasses();
