#include "HomeFrm.h"
#include "InveBookFrm.h"

#include "CnCalendar.h"
#include "VtAccount.h"
#include "VtChart.h"
#include "VtClassRegistry.h"
#include "VtCommands.h"
#include "VtOjectCombo.h"
#include "VtCommandGate.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtMainFrm.h"
#include "VtProgram.h"
#include "VtRelation.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtUiServices.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

Q_LOGGING_CATEGORY(lcHome, "vantrel.home")

const QString kHabitSection = QStringLiteral("HomeChart");
const QString kWelcomeSection = QStringLiteral("WELCOME");
const QString kDefaultMotto = QStringLiteral("理财的人更富有，Vantrel助您早日实现梦想！");
const QString kInexCompare = QStringLiteral("收支对比");
const QString kMoneyFundClass = QStringLiteral("货币型");

// The design sizes at the design width of 1024 pixels.
constexpr int kRightWidth = 421;
constexpr int kPanelGap = 6;
constexpr int kOverviewHeight = 175;
constexpr int kPlanHeight = 251;
constexpr int kInvestHeight = 280;
constexpr int kMinLeftWidth = 400;
constexpr int kWheelStep = 15;

// The holdings grid before grouping.
enum : int {
    gcPrice0 = 0, // hidden: the price of the row's currency (the group sums' weight)
    gcAcctName = 1,
    gcAcctType = 2,
    gcObjeName = 3,
    gcHold = 4,
    gcCost = 5,
    gcPrice = 6,
    gcValue = 7,
    gcRealised = 8,
    gcFloating = 9,
    gcTotal = 10,
    gcAcctID = 11,
    gcCount = 12
};

struct TPeriod
{
    TReportDateRange Range;
    const char *Caption;
    const char *Action;
};
const TPeriod kPeriods[] = {
    {rdbThisMonth, "本月", "timShowThisMonth"},
    {rdbThisQuater, "本季度", "timShowThisQuater"},
    {rdbThisHalfYear, "本半年", "timShowThisHalfYear"},
    {rdbThisYear, "本年", "timShowThisYear"},
};

// A figure of the overview; nothing for zero.
QString MoneyText(Money AValue)
{
    return AValue.IsZero() ? QString() : VtFormatMoney(AValue);
}

QLabel *NewLabel(QWidget *AParent, const QString &AName, const QString &AText = QString())
{
    auto *label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    return label;
}

QToolButton *NewLink(QWidget *AParent, const QString &AName, const QString &AText)
{
    auto *button = new QToolButton(AParent);
    button->setObjectName(AName);
    button->setText(AText);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A link is a command: the keyboard reaches it with Tab as it does the
    // buttons of the page.
    button->setFocusPolicy(Qt::StrongFocus);
    VtSetTextRole(button, QStringLiteral("link"));
    return button;
}

QToolButton *NewMenuButton(QWidget *AParent, const QString &AName, const QString &AText, QMenu *AMenu)
{
    auto *button = new QToolButton(AParent);
    button->setObjectName(AName);
    button->setText(AText);
    button->setAutoRaise(true);
    button->setMenu(AMenu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A figure panel: caption and value in rows.
QFrame *NewFigurePanel(QWidget *AParent, const QString &AName)
{
    auto *panel = new QFrame(AParent);
    panel->setObjectName(AName);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QGridLayout(panel);
    layout->setColumnStretch(1, 1);
    return panel;
}

// A figure's row under its caption: the value label, right-aligned.
QLabel *AddFigure(QFrame *APanel, QWidget *ACaption, const QString &AValueName)
{
    auto *layout = static_cast<QGridLayout *>(APanel->layout());
    const int row = layout->rowCount();
    layout->addWidget(ACaption, row, 0);
    QLabel *value = NewLabel(APanel, AValueName);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(value, row, 1);
    return value;
}

} // namespace

// ---------------------------------------------------------------------------
// The score and the layout

Money HomeMonthlyExpense(Money AExpenseSum, int ADays)
{
    if (AExpenseSum <= Money() || ADays < 7)
        return Money();
    // Per day, then a month of 30.4 days, each step in fixed point.
    return AExpenseSum.DivInt(ADays) * Money::FromRaw(304000);
}

int CalcFinanceScore(const TAcctBalanceType &ATotals, Money AMoneyFund, Money AMonthlyExpense)
{
    const Money zero;
    const Money invest = ATotals.Foreign + ATotals.Security + ATotals.OpenFund + ATotals.Bond + ATotals.OtherInve
                         + ATotals.Bank + ATotals.Gold;
    const Money netWorth = ATotals.AssetSum + ATotals.DebtSum;
    const Money debt = ATotals.DebtSum < zero ? -ATotals.DebtSum : ATotals.DebtSum;
    const Money liquid = ATotals.Cash + ATotals.Current + ATotals.Fix + ATotals.SecuCash + ATotals.Juan + AMoneyFund;

    const Money investRatio = netWorth > zero ? invest / netWorth : zero;
    const Money debtRatio = ATotals.AssetSum > zero ? debt / ATotals.AssetSum : zero;
    const Money netRatio = netWorth > zero && ATotals.AssetSum > zero ? netWorth / ATotals.AssetSum : zero;
    const Money liquidRatio = AMonthlyExpense > zero ? liquid / AMonthlyExpense : zero;

    const Money half = Money::FromRaw(5000);
    const Money nineTenths = Money::FromRaw(9000);
    int score = 60;
    if (investRatio >= half)
        score += 10;
    if (debtRatio <= half)
        score += 10;
    if (netRatio >= half) {
        score += 5;
        if (netRatio <= nineTenths)
            score += 5;
    }
    if (liquidRatio >= Money(3)) {
        score += 5;
        if (liquidRatio <= Money(6))
            score += 5;
    }
    return score;
}

THomeLayout HomeArrangePanels(int AWidth, bool AFixedLinks, int AOverviewHeight)
{
    THomeLayout l;
    const int width = std::max(AWidth, kMinLeftWidth + kPanelGap + kRightWidth);
    const int leftWidth = width - kRightWidth - kPanelGap;
    const int overviewHeight = std::max(AOverviewHeight, kOverviewHeight);
    l.Overview = QRect(0, 0, width, overviewHeight);
    const int middleTop = overviewHeight + kPanelGap;
    l.Plan = QRect(0, middleTop, leftWidth, kPlanHeight);
    l.Chart = QRect(leftWidth + kPanelGap, middleTop, kRightWidth, kPlanHeight);
    const int bottomTop = middleTop + kPlanHeight + kPanelGap;
    l.Invest = QRect(0, bottomTop, AFixedLinks ? leftWidth : width, kInvestHeight);
    l.FixedLinks = QRect(leftWidth + kPanelGap, bottomTop, kRightWidth, kInvestHeight);
    l.ContentHeight = bottomTop + kInvestHeight;
    // The nine shown columns of the holdings share the width.
    l.InvestColWidth = (l.Invest.width() - 20) / 9;
    // The overview's four figure panels: each 18.37 % of the width, 7 pixels
    // apart; the entry buttons take what is left but 8 pixels.
    const int figureWidth = width * 1837 / 10000;
    int left = 7;
    for (int i = 0; i < 4; ++i) {
        l.Figures << QRect(left, 0, figureWidth, 0);
        left += figureWidth + 7;
    }
    l.FastButtons = QRect(left, 0, std::max(width - left - 8, 0), 0);
    return l;
}

QStringList HomeChartTypes()
{
    return {QStringLiteral("收支对比"), QStringLiteral("收入比例"), QStringLiteral("支出比例"),
            QStringLiteral("资产比例"), QStringLiteral("负债比例")};
}

QStringList HomeDateTypes()
{
    QStringList captions;
    for (const TPeriod &p : kPeriods)
        captions << QString::fromUtf8(p.Caption);
    return captions;
}

// ---------------------------------------------------------------------------
// The page

THomePage::THomePage(QWidget *parent)
    : TCommPage(parent)
{
    setObjectName(QStringLiteral("THomePage"));
    TopicID = QStringLiteral("THomePage");
    FixListDate = TDateTime::Now();

    // The chart's choices as last stored; anything unknown falls back to the
    // first start's "本月" and "收支对比".
    FChartType = kInexCompare;
    FDateType = QString::fromUtf8(kPeriods[0].Caption);
    FChartDateRange = rdbThisMonth;
    if (TVtProgram *program = VtProgramObject()) {
        TVtIniFile *habit = program->UserHabit();
        const QString type = habit->ReadString(kHabitSection, QStringLiteral("ChartType"), kInexCompare);
        if (HomeChartTypes().contains(type))
            FChartType = type;
        const int range = habit->ReadInteger(kHabitSection, QStringLiteral("DateRange"), int(rdbThisMonth));
        for (const TPeriod &p : kPeriods) {
            if (int(p.Range) == range) {
                FChartDateRange = p.Range;
                FDateType = QString::fromUtf8(p.Caption);
            }
        }
    }

    auto *outer = new QVBoxLayout(pnlbackgroud);
    outer->setContentsMargins(0, 0, 0, 0);
    PageScroller = new QScrollArea(pnlbackgroud);
    PageScroller->setObjectName(QStringLiteral("PageScroller"));
    PageScroller->setFrameShape(QFrame::NoFrame);
    PageScroller->setWidgetResizable(false);
    PageScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(PageScroller);
    pnlcontent = new QWidget;
    pnlcontent->setObjectName(QStringLiteral("pnlcontent"));
    PageScroller->setWidget(pnlcontent);
    PageScroller->viewport()->installEventFilter(this);

    BuildOverview();
    QWidget *header = nullptr;
    pnl101 = NewPanel(QStringLiteral("pnl101"), QStringLiteral("计划目标"), lblcaption101, header);
    // The welcome line leads the panel; goals and budget come below it.
    lblbillcount = NewLabel(pnl101, QStringLiteral("lblbillcount"));
    lblbillcount->setWordWrap(true);
    lblmotto = NewLabel(pnl101, QStringLiteral("lblmotto"));
    lblmotto->setWordWrap(true);
    VtSetTextRole(lblmotto, QStringLiteral("secondary"));
    pnl101->layout()->addWidget(lblbillcount);
    pnl101->layout()->addWidget(lblmotto);
    static_cast<QVBoxLayout *>(pnl101->layout())->addStretch(1);
    BuildChartPanel();
    BuildInvestPanel();
    pnl202 = NewPanel(QStringLiteral("pnl202"), QStringLiteral("固定收支"), lblcaption202, header);
    // Nothing can create a fixed shortcut yet.
    pnl202->setVisible(false);

    // Tab order: the entry buttons first, then the panels' menus.
    setTabOrder(btnenterone, btnbatchenter);
    setTabOrder(btnbatchenter, btnsync);
    setTabOrder(btnsync, btnmorefastlink);
}

THomePage::~THomePage() = default;

QFrame *THomePage::NewPanel(const QString &AName, const QString &ACaption, QLabel *&ACaptionLabel, QWidget *&AHeader)
{
    auto *panel = new QFrame(pnlcontent);
    panel->setObjectName(AName);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(panel);
    AHeader = new QWidget(panel);
    auto *headerLayout = new QHBoxLayout(AHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    ACaptionLabel = NewLabel(AHeader, QStringLiteral("lblcaption") + AName.mid(3), ACaption);
    VtSetTextRole(ACaptionLabel, QStringLiteral("section"));
    headerLayout->addWidget(ACaptionLabel);
    headerLayout->addStretch(1);
    layout->addWidget(AHeader);
    return panel;
}

void THomePage::ConnectPage(QToolButton *AButton, TPageTag ATag)
{
    FPageTargets.append({AButton, ATag});
    AButton->setProperty("vtLinkTarget", true);
    connect(AButton, &QToolButton::clicked, this, [this, ATag]() { ShowPage(ATag, 0); });
}

QAction *THomePage::AddPageAction(QMenu *AMenu, const QString &AName, const QString &ACaption, TPageTag ATag)
{
    QAction *action = AMenu->addAction(ACaption);
    action->setObjectName(AName);
    FPageTargets.append({action, ATag});
    connect(action, &QAction::triggered, this, [this, ATag]() { ShowPage(ATag, 0); });
    return action;
}

QAction *THomePage::AddFirstAcctAction(QMenu *AMenu, const QString &AName, const QString &ACaption, int AAcctType,
                                       TPageTag ATag)
{
    QAction *action = AMenu->addAction(ACaption);
    action->setObjectName(AName);
    FPageTargets.append({action, ATag});
    connect(action, &QAction::triggered, this, [this, AAcctType, ATag]() {
        const int acct = FirstAcctOfType(AAcctType);
        if (acct > 0)
            ShowPage(ATag, acct);
    });
    return action;
}

void THomePage::BuildOverview()
{
    QWidget *header = nullptr;
    pnl100 = NewPanel(QStringLiteral("pnl100"), QStringLiteral("财务一览"), lblcaption100, header);
    mnuOverview = new QMenu(this);
    mnuOverview->setObjectName(QStringLiteral("mnuOverview"));
    AddPageAction(mnuOverview, QStringLiteral("actmasterinvest"), QStringLiteral("各项投资一览表"),
                  ptReportMasterInvestPage);
    AddPageAction(mnuOverview, QStringLiteral("actyearinvest"), QStringLiteral("投资活动统计表"),
                  ptReportYearInvestPage);
    AddPageAction(mnuOverview, QStringLiteral("actinvestinex"), QStringLiteral("投资盈亏费用统计表"),
                  ptReportInvestInexPage);
    AddPageAction(mnuOverview, QStringLiteral("actdetailinvest"), QStringLiteral("投资活动明细表"),
                  ptReportDetailInvestPage);
    AddPageAction(mnuOverview, QStringLiteral("actinvesttrend"), QStringLiteral("投资市值走势图"),
                  ptReportInvestTrendPage);
    mnuOverview->addSeparator();
    AddPageAction(mnuOverview, QStringLiteral("actgoinvebook"), QStringLiteral("各项投资"), ptInveBookPage);
    AddFirstAcctAction(mnuOverview, QStringLiteral("actgoinsure"), QStringLiteral("保险保障"), 24, ptAcctInsurePage);
    AddFirstAcctAction(mnuOverview, QStringLiteral("actgoright"), QStringLiteral("应 收 款"), 43,
                       ptAcctRightDebtPage);
    AddFirstAcctAction(mnuOverview, QStringLiteral("actgodebit"), QStringLiteral("借款贷款"), 52,
                       ptAcctRightDebtPage);
    AddFirstAcctAction(mnuOverview, QStringLiteral("actgovalueble"), QStringLiteral("重大资产"), 44,
                       ptAcctValuablePage);
    AddPageAction(mnuOverview, QStringLiteral("actgoinventory"), QStringLiteral("家庭物品"), ptInventoryPage);
    btnoverviewmenu = NewMenuButton(header, QStringLiteral("btnoverviewmenu"), QStringLiteral("更多报表"), mnuOverview);
    header->layout()->addWidget(btnoverviewmenu);

    FOverviewBody = new QWidget(pnl100);
    FOverviewBody->setObjectName(QStringLiteral("pnloverviewbody"));
    pnl100->layout()->addWidget(FOverviewBody);

    pnlcashbank = NewFigurePanel(FOverviewBody, QStringLiteral("pnlcashbank"));
    lblacash = NewLabel(pnlcashbank, QStringLiteral("lblacash"), QStringLiteral("手持现金"));
    lblbcash = AddFigure(pnlcashbank, lblacash, QStringLiteral("lblbcash"));
    lblabank = NewLabel(pnlcashbank, QStringLiteral("lblabank"), QStringLiteral("银行存款"));
    lblbbank = AddFigure(pnlcashbank, lblabank, QStringLiteral("lblbbank"));
    lblaothercash = NewLabel(pnlcashbank, QStringLiteral("lblaothercash"), QStringLiteral("其它资金"));
    lblbothercash = AddFigure(pnlcashbank, lblaothercash, QStringLiteral("lblbothercash"));
    lblamoneyfund = NewLabel(pnlcashbank, QStringLiteral("lblamoneyfund"), QStringLiteral("货币基金"));
    lblbmoneyfund = AddFigure(pnlcashbank, lblamoneyfund, QStringLiteral("lblbmoneyfund"));

    pnlinvest = NewFigurePanel(FOverviewBody, QStringLiteral("pnlinvest"));
    lblainvest = NewLabel(pnlinvest, QStringLiteral("lblainvest"), QStringLiteral("各项投资"));
    lblbinvest = AddFigure(pnlinvest, lblainvest, QStringLiteral("lblbinvest"));
    lblaothervalue = NewLabel(pnlinvest, QStringLiteral("lblaothervalue"), QStringLiteral("重大资产"));
    lblbothervalue = AddFigure(pnlinvest, lblaothervalue, QStringLiteral("lblbothervalue"));
    lblainsure = NewLabel(pnlinvest, QStringLiteral("lblainsure"), QStringLiteral("保险保障"));
    lblbinsure = AddFigure(pnlinvest, lblainsure, QStringLiteral("lblbinsure"));
    lblainventory = NewLink(pnlinvest, QStringLiteral("lblainventory"), QStringLiteral("实物资产"));
    ConnectPage(lblainventory, ptInventoryPage);
    lblbinventory = AddFigure(pnlinvest, lblainventory, QStringLiteral("lblbinventory"));

    pnldebt = NewFigurePanel(FOverviewBody, QStringLiteral("pnldebt"));
    lblaloan = NewLabel(pnldebt, QStringLiteral("lblaloan"), QStringLiteral("按揭贷款"));
    lblbloan = AddFigure(pnldebt, lblaloan, QStringLiteral("lblbloan"));
    lbladebt = NewLabel(pnldebt, QStringLiteral("lbladebt"), QStringLiteral("其它借款"));
    lblbdebt = AddFigure(pnldebt, lbladebt, QStringLiteral("lblbdebt"));
    lblacard = NewLabel(pnldebt, QStringLiteral("lblacard"), QStringLiteral("信 用 卡"));
    lblbcard = AddFigure(pnldebt, lblacard, QStringLiteral("lblbcard"));
    lblaright = NewLabel(pnldebt, QStringLiteral("lblaright"), QStringLiteral("应 收 款"));
    lblbright = AddFigure(pnldebt, lblaright, QStringLiteral("lblbright"));

    pnlassetdebt = NewFigurePanel(FOverviewBody, QStringLiteral("pnlassetdebt"));
    lbltotalasset = NewLink(pnlassetdebt, QStringLiteral("lbltotalasset"), QStringLiteral("总 资 产"));
    ConnectPage(lbltotalasset, ptReportBalancePage);
    lblbtotalasset = AddFigure(pnlassetdebt, lbltotalasset, QStringLiteral("lblbtotalasset"));
    lbltotaldebt = NewLink(pnlassetdebt, QStringLiteral("lbltotaldebt"), QStringLiteral("总 负 债"));
    ConnectPage(lbltotaldebt, ptReportBalancePage);
    lblbtotaldebt = AddFigure(pnlassetdebt, lbltotaldebt, QStringLiteral("lblbtotaldebt"));
    lblnetworth = NewLink(pnlassetdebt, QStringLiteral("lblnetworth"), QStringLiteral("净 资 产"));
    ConnectPage(lblnetworth, ptReportBalancePage);
    lblbnetworth = AddFigure(pnlassetdebt, lblnetworth, QStringLiteral("lblbnetworth"));
    lblfinancestatus = NewLink(pnlassetdebt, QStringLiteral("lblfinancestatus"), QStringLiteral("财务指数"));
    ConnectPage(lblfinancestatus, ptReportFinanceIndexPage);
    lblbstatus = AddFigure(pnlassetdebt, lblfinancestatus, QStringLiteral("lblbstatus"));

    pnlfastbutton = new QFrame(FOverviewBody);
    pnlfastbutton->setObjectName(QStringLiteral("pnlfastbutton"));
    auto *fastLayout = new QVBoxLayout(pnlfastbutton);
    pnlbutton = new QFrame(pnlfastbutton);
    pnlbutton->setObjectName(QStringLiteral("pnlbutton"));
    auto *buttons = new QGridLayout(pnlbutton);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnenterone = new QPushButton(QStringLiteral("记一笔"), pnlbutton);
    btnenterone->setObjectName(QStringLiteral("btnenterone"));
    btnbatchenter = new QPushButton(QStringLiteral("批量"), pnlbutton);
    btnbatchenter->setObjectName(QStringLiteral("btnbatchenter"));
    btnsync = new QPushButton(QStringLiteral("同步"), pnlbutton);
    btnsync->setObjectName(QStringLiteral("btnsync"));
    btnmorefastlink = new QPushButton(QStringLiteral("更多"), pnlbutton);
    btnmorefastlink->setObjectName(QStringLiteral("btnmorefastlink"));
    for (QPushButton *b : {btnenterone, btnbatchenter, btnsync, btnmorefastlink}) {
        b->setAutoDefault(true);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    buttons->addWidget(btnenterone, 0, 0, 1, 2);
    buttons->addWidget(btnbatchenter, 1, 0);
    buttons->addWidget(btnsync, 1, 1);
    buttons->addWidget(btnmorefastlink, 2, 0, 1, 2);
    fastLayout->addStretch(1);
    fastLayout->addWidget(pnlbutton, 0, Qt::AlignHCenter);
    fastLayout->addStretch(1);
    connect(btnenterone, &QPushButton::clicked, this, [this]() { GotoFastTran(ttExpense); });
    connect(btnsync, &QPushButton::clicked, this, [this]() { ShowPage(ptSyncCenterPage, 0); });
    FPageTargets.append({btnsync, ptSyncCenterPage});
    // Batch entry from templates and the fast-link popup come with their
    // dialogs; until then the buttons say so by being disabled.
    btnbatchenter->setEnabled(false);
    btnmorefastlink->setEnabled(false);
}

void THomePage::BuildChartPanel()
{
    QWidget *header = nullptr;
    pnl201 = NewPanel(QStringLiteral("pnl201"), FDateType + FChartType, lblcaption201, header);
    mnuPeriod = new QMenu(this);
    mnuPeriod->setObjectName(QStringLiteral("mnuPeriod"));
    QAction **periodActions[] = {&timShowThisMonth, &timShowThisQuater, &timShowThisHalfYear, &timShowThisYear};
    for (int i = 0; i < 4; ++i) {
        const TPeriod &p = kPeriods[i];
        QAction *action = mnuPeriod->addAction(QString::fromUtf8(p.Caption));
        action->setObjectName(QString::fromLatin1(p.Action));
        const TReportDateRange range = p.Range;
        connect(action, &QAction::triggered, this, [this, range]() { ChooseDateRange(range); });
        *periodActions[i] = action;
    }
    mnuChart = new QMenu(this);
    mnuChart->setObjectName(QStringLiteral("mnuChart"));
    const char *names[] = {"atInexCompareChart", "atIncomeRatioChart", "atExpenseRatioChart", "atAssetRatioChart",
                           "atDebtRatioChart"};
    QAction **chartActions[] = {&atInexCompareChart, &atIncomeRatioChart, &atExpenseRatioChart, &atAssetRatioChart,
                                &atDebtRatioChart};
    const QStringList types = HomeChartTypes();
    for (int i = 0; i < types.size(); ++i) {
        QAction *action = mnuChart->addAction(types[i]);
        action->setObjectName(QString::fromLatin1(names[i]));
        const QString type = types[i];
        connect(action, &QAction::triggered, this, [this, type]() { ChooseChartType(type); });
        *chartActions[i] = action;
    }
    smiunit = NewMenuButton(header, QStringLiteral("smiunit"), FDateType, mnuPeriod);
    smichart = NewMenuButton(header, QStringLiteral("smichart"), QStringLiteral("图表"), mnuChart);
    header->layout()->addWidget(smiunit);
    header->layout()->addWidget(smichart);

    chtAcct = new QChart;
    chtAcct->setObjectName(QStringLiteral("chtAcct"));
    chtAcctView = new QChartView(chtAcct, pnl201);
    chtAcctView->setObjectName(QStringLiteral("chtAcctView"));
    chtAcctView->setRenderHint(QPainter::Antialiasing);
    chtAcctView->setFocusPolicy(Qt::NoFocus);
    pnl201->layout()->addWidget(chtAcctView);
}

void THomePage::BuildInvestPanel()
{
    QWidget *header = nullptr;
    pnl102 = NewPanel(QStringLiteral("pnl102"), QStringLiteral("投资盈亏"), lblcaption102, header);
    mnuInvest = new QMenu(this);
    mnuInvest->setObjectName(QStringLiteral("mnuInvest"));
    AddPageAction(mnuInvest, QStringLiteral("actbalance"), QStringLiteral("资产负债表"), ptReportBalancePage);
    AddPageAction(mnuInvest, QStringLiteral("actmonthasset"), QStringLiteral("月净资产走势"),
                  ptReportMonthAssetPage);
    AddPageAction(mnuInvest, QStringLiteral("actcashbalance"), QStringLiteral("流动资金表"),
                  ptReportCashBalancePage);
    AddPageAction(mnuInvest, QStringLiteral("actdetailcashtran"), QStringLiteral("资金变动明细"),
                  ptReportDetailCashTranPage);
    btninvestmenu = NewMenuButton(header, QStringLiteral("btninvestmenu"), QStringLiteral("更多报表"), mnuInvest);
    header->layout()->addWidget(btninvestmenu);

    pnlgridmaster = new QFrame(pnl102);
    pnlgridmaster->setObjectName(QStringLiteral("pnlgridmaster"));
    auto *gridLayout = new QVBoxLayout(pnlgridmaster);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    GridMaster = new VtGrid(pnlgridmaster);
    GridMaster->setObjectName(QStringLiteral("GridMaster"));
    GridMaster->setFrameShape(QFrame::NoFrame);
    GridMaster->SetColCount(gcCount);
    gridLayout->addWidget(GridMaster);
    pnl102->layout()->addWidget(pnlgridmaster);

    pnlnoinvest = new QFrame(pnl102);
    pnlnoinvest->setObjectName(QStringLiteral("pnlnoinvest"));
    auto *hintLayout = new QVBoxLayout(pnlnoinvest);
    lblnewinvehint = NewLink(pnlnoinvest, QStringLiteral("lblnewinvehint"),
                             QStringLiteral("您还没有投资账户或投资产品，点击新建！"));
    lblnewinvehint->setFocusPolicy(Qt::StrongFocus);
    connect(lblnewinvehint, &QToolButton::clicked, this, [this]() { NewAcctClick(20); });
    VtGateCommand(lblnewinvehint, [] { return VtAddAccountWizardFor(20); });
    hintLayout->addStretch(1);
    hintLayout->addWidget(lblnewinvehint, 0, Qt::AlignCenter);
    hintLayout->addStretch(1);
    pnl102->layout()->addWidget(pnlnoinvest);
    pnlnoinvest->setVisible(false);
}

void THomePage::InitializeVcl()
{
    TCommPage::InitializeVcl();
}

void THomePage::ActivatePage()
{
    // The main window shows the home page on its own activation only until
    // it has been shown once.
    if (TVtMainForm *main = VtMainForm())
        main->SetHasShowHome(true);
    TCommPage::ActivatePage();
    LoadPage();
    LoadSkinColor();
}

void THomePage::LoadPage()
{
    RefreshPage();
    // PlayPush: nothing to play here.
}

void THomePage::RefreshPage()
{
    UpdateTargets();
    if (!pnl100->isHidden())
        LoadFinanceOverview();
    if (!pnl102->isHidden())
        LoadInvestGrid();
    if (!pnl101->isHidden())
        LoadPlanPanel();
    if (!pnl201->isHidden())
        LoadChart();
    ArrangePanels();
}

bool THomePage::TargetAvailable(TPageTag APageTag) const
{
    TVtPageDisplay *host = PageAdmin() ? PageAdmin() : VtMainPageDisplay();
    if (!host)
        return false;
    QString funcName, dllName, title, comment;
    if (host->ALLFormList().FindForm(APageTag, funcName, dllName, title, comment) < 0)
        return false;
    return VtFormClasses().IsRegistered(funcName);
}

void THomePage::UpdateTargets()
{
    for (const auto &target : FPageTargets) {
        const bool available = TargetAvailable(target.second);
        if (auto *action = qobject_cast<QAction *>(target.first))
            action->setEnabled(available);
        else if (auto *widget = qobject_cast<QWidget *>(target.first)) {
            widget->setEnabled(available);
            // A caption whose page this program does not show yet reads as
            // plain text, not as a link that does nothing.
            if (widget->property(VtThemeProperty::Text).toString() == QLatin1String("link") && !available)
                VtSetTextRole(widget, QString());
            else if (available && widget->property("vtLinkTarget").toBool())
                VtSetTextRole(widget, QStringLiteral("link"));
        }
    }
}

int THomePage::FirstAcctOfType(int AAcctType) const
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return 0;
    TAccount *accounts = AcctList(*global);
    for (int i = 0; i < accounts->Count(); ++i) {
        TAcctBasicItem *acct = accounts->Items(i);
        if (acct->AcctType() == AAcctType && !acct->WriteOff() && !acct->Hide())
            return acct->ID();
    }
    return 0;
}

// --- the finance overview ---------------------------------------------------

void THomePage::LoadFinanceOverview()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TAccount *accounts = AcctList(*global);
    TAcctBalanceType totals;
    accounts->CalcBalance(totals);

    const Money moneyFund = NullToCurr(global->SqlOneValue(
        QStringLiteral("SELECT sum(b.Quantity*d.Price) FROM AcctBasic a,AcctBalance b,ObjeOpenFund c,ObjeCurrency d"
                       " WHERE a.AcctType=21 AND a.AcctID=b.AcctID AND b.ObjeID=c.ObjeID AND b.CurrID=d.ObjeID"
                       " AND c.ObjectClass=:AClass"),
        QVariantList{kMoneyFundClass}));
    // Loans repaid by instalments apart from other borrowing.
    Money loans, otherDebts;
    for (int i = 0; i < accounts->Count(); ++i) {
        auto *acct = dynamic_cast<TAcctRightDebtItem *>(accounts->Items(i));
        if (!acct || acct->AcctType() != 52)
            continue;
        if (acct->PayMode() > 0)
            loans += acct->BaseBalance();
        else
            otherDebts += acct->BaseBalance();
    }

    lblbcash->setText(MoneyText(totals.Cash));
    lblbbank->setText(MoneyText(totals.Current + totals.Fix));
    lblbothercash->setText(MoneyText(totals.SecuCash + totals.Juan));
    lblbmoneyfund->setText(MoneyText(moneyFund));
    lblbinvest->setText(MoneyText(totals.Security + totals.OpenFund + totals.Bond + totals.Gold + totals.Foreign
                                  + totals.Bank + totals.OtherInve));
    lblbothervalue->setText(MoneyText(totals.Valuable));
    lblbinsure->setText(MoneyText(totals.CInsure + totals.SInsure));
    lblbinventory->setText(MoneyText(totals.Inventory));
    lblbright->setText(MoneyText(totals.Right));
    lblbcard->setText(MoneyText(totals.Card));
    lblbloan->setText(MoneyText(loans));
    lblbdebt->setText(MoneyText(otherDebts));
    lblbtotalasset->setText(MoneyText(totals.AssetSum));
    lblbtotaldebt->setText(MoneyText(totals.DebtSum));
    lblbnetworth->setText(MoneyText(totals.TotalBalalance));
    lblnetworth->setText(totals.TotalBalalance >= Money() ? QStringLiteral("净 资 产") : QStringLiteral("净 负 债"));
    for (QLabel *value : {lblbcash, lblbbank, lblbothercash, lblbmoneyfund, lblbinvest, lblbothervalue, lblbinsure,
                          lblbinventory, lblbright, lblbcard, lblbloan, lblbdebt, lblbtotalasset, lblbtotaldebt,
                          lblbnetworth})
        VtSetTextRole(value, value->text().startsWith(QLatin1Char('-')) ? QStringLiteral("negative") : QString());

    lblbstatus->clear();
    if (totals.AssetSum > Money(1000)) {
        TVtQueryPtr q = global->OpenSql(
            QStringLiteral("SELECT SUM(A.Debit*C.Price),MAX(A.TranDate),MIN(A.TranDate)   FROM TranBill A,"
                           "Inexcategory B,ObjeCurrency C  WHERE A.AcctID=B.CategoryID  AND A.CurrID=C.ObjeID"
                           " AND B.CategoryType=1 AND A.TranDate>=:ADate"),
            QVariantList{ToVariant(TDateTime::Now().AddMonths(-12))});
        Money sum;
        int days = 0;
        if (!q->Eof()) {
            sum = q->Fields(0).AsCurrency();
            const QVariant last = q->Fields(1).Value(), first = q->Fields(2).Value();
            if (!last.isNull() && !first.isNull())
                days = int(NullToDate(last).DayNumber() - NullToDate(first).DayNumber());
        }
        const int score = CalcFinanceScore(totals, moneyFund, HomeMonthlyExpense(sum, days));
        lblbstatus->setText(QString::number(score) + QStringLiteral("分"));
    }
}

// --- the chart --------------------------------------------------------------

void THomePage::ChooseChartType(const QString &AChartType)
{
    FChartType = HomeChartTypes().contains(AChartType) ? AChartType : kInexCompare;
    LoadChart();
    WriteChartHabit(false);
}

void THomePage::ChooseDateRange(TReportDateRange ARange)
{
    for (const TPeriod &p : kPeriods) {
        if (p.Range == ARange) {
            FChartDateRange = p.Range;
            FDateType = QString::fromUtf8(p.Caption);
        }
    }
    smiunit->setText(FDateType);
    LoadChart();
    WriteChartHabit(true);
}

void THomePage::WriteChartHabit(bool APeriod)
{
    TVtProgram *program = VtProgramObject();
    if (!program)
        return;
    TVtIniFile *habit = program->UserHabit();
    if (APeriod) {
        habit->WriteInteger(kHabitSection, QStringLiteral("DateRange"), int(FChartDateRange));
        habit->WriteString(kHabitSection, QStringLiteral("DateType"), FDateType);
    } else {
        habit->WriteString(kHabitSection, QStringLiteral("ChartType"), FChartType);
    }
}

void THomePage::LoadChart()
{
    ResetChart(chtAcct);
    TDateTime from, end;
    VtDateTime()->GetReportDateRange(FChartDateRange, from, end);
    const TVtSqlStatement none;
    TVtSqlStatement statement;
    bool drawn = false;
    const int kind = HomeChartTypes().indexOf(FChartType);
    switch (kind) {
    case 1:
    case 2: {
        const TVtInexRatioSql &builder = kind == 1 ? VtIncomeRatioSql() : VtExpenseRatioSql();
        if (builder) {
            statement = builder(0, 0, from, end, rgInex, rrClass2, rsNone, none);
            drawn = kind == 1 ? TVtChart::ChartIncomeRatio(statement.Sql, csPie, chtAcct, statement.Params)
                              : TVtChart::ChartExpenseRatio(statement.Sql, csPie, chtAcct, statement.Params);
        }
        break;
    }
    case 3:
    case 4: {
        const TVtBalanceRatioSql &builder = kind == 3 ? VtAssetRatioSql() : VtDebtRatioSql();
        if (builder) {
            statement = builder(MaxDate(), rgGroup, none);
            drawn = kind == 3 ? TVtChart::ChartAssetRatio(statement.Sql, csPie, chtAcct, statement.Params)
                              : TVtChart::ChartDebtRatio(statement.Sql, csPie, chtAcct, statement.Params);
        }
        break;
    }
    default:
        if (VtInexCompareSql()) {
            statement = VtInexCompareSql()(0, 1, from, end, none);
            drawn = TVtChart::ChartInexCompare(statement.Sql, csBar, chtAcct, statement.Params);
        }
        break;
    }
    if (!drawn)
        qCDebug(lcHome) << "no statement registered for the chart" << FChartType;
    DecorateChart();
    lblcaption201->setText(FDateType + FChartType);
}

void THomePage::DecorateChart()
{
    // The chart keeps the look every chart has (colours, axis, labels, the
    // note of an empty chart); the card adds a slice standing out under the
    // mouse and the legend beside a pie.
    VtFinishChart(chtAcct);
    bool pie = false;
    for (QAbstractSeries *s : chtAcct->series()) {
        if (auto *slices = qobject_cast<QPieSeries *>(s)) {
            pie = true;
            connect(slices, &QPieSeries::hovered, this, [](QPieSlice *slice, bool state) { slice->setExploded(state); });
        }
    }
    chtAcct->legend()->setVisible(pie);
    if (pie)
        chtAcct->legend()->setAlignment(Qt::AlignRight);
}

// --- the holdings -----------------------------------------------------------

QString THomePage::BuildInvestSql()
{
    // The investment book's statement: the home page shows what is held.
    return VtInveHoldingsSql();
}

void THomePage::LoadInvestGrid()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    VtGrid *grid = GridMaster;
    grid->setUpdatesEnabled(false);
    int rows = 0;
    try {
        grid->UnGroup();
        grid->ClearRows();
        grid->SetColCount(gcCount);
        grid->SetHeaders({QString(), QStringLiteral("账户名称"), QStringLiteral("账户类型"),
                          QStringLiteral("投资名称"), QStringLiteral("当前持仓"), QStringLiteral("持仓成本"),
                          QStringLiteral("当前价格"), QStringLiteral("持仓市值"), QStringLiteral("实际盈亏"),
                          QStringLiteral("浮动盈亏"), QStringLiteral("累计盈亏"), QStringLiteral("账户")});
        grid->SetColumnName(gcPrice0, QStringLiteral("CurrPrice"));
        grid->SetColumnName(gcAcctID, QStringLiteral("AcctID"));
        for (int c : {int(gcRealised), int(gcFloating), int(gcTotal)})
            grid->SetGainColumn(c);
        for (int c = 0; c < gcCount; ++c)
            grid->SetColWidths(c, 80);
        grid->SetRowCount(1);
        Money cost, value, realised, floating;
        TVtQueryPtr q = global->OpenSql(BuildInvestSql());
        for (q->First(); !q->Eof(); q->Next()) {
            const int acctId = q->FieldByName(QStringLiteral("AcctID")).AsInteger();
            const Money hold = q->FieldByName(QStringLiteral("TotalHold")).AsCurrency();
            const Money holdCost = q->FieldByName(QStringLiteral("HoldCost")).AsCurrency();
            const Money price = q->FieldByName(QStringLiteral("Price")).AsCurrency();
            const Money currPrice = q->FieldByName(QStringLiteral("CurrPrice")).AsCurrency();
            const Money rowValue = price * hold;
            const Money rowRealised = q->FieldByName(QStringLiteral("TotalGain")).AsCurrency()
                                      - q->FieldByName(QStringLiteral("TotalLoss")).AsCurrency();
            const Money rowFloating = rowValue - holdCost;
            const int r = grid->RowCount();
            grid->SetRowCount(r + 1);
            ++rows;
            grid->SetMoneyCell(gcPrice0, r, currPrice, 4);
            grid->SetCells(gcAcctName, r, q->FieldByName(QStringLiteral("AcctName")).AsString());
            grid->SetCells(gcAcctType, r, GetAcctTypeName(q->FieldByName(QStringLiteral("AcctType")).AsInteger()));
            grid->SetCells(gcObjeName, r, q->FieldByName(QStringLiteral("ObjeName")).AsString());
            grid->SetMoneyCell(gcHold, r, hold);
            grid->SetMoneyCell(gcCost, r, holdCost);
            grid->SetMoneyCell(gcPrice, r, price, 4);
            grid->SetMoneyCell(gcValue, r, rowValue);
            grid->SetMoneyCell(gcRealised, r, rowRealised);
            grid->SetMoneyCell(gcFloating, r, rowFloating);
            grid->SetMoneyCell(gcTotal, r, rowRealised + rowFloating);
            grid->SetCells(gcAcctID, r, QString::number(acctId));
            // The account travels with the row through the grouping.
            for (int c = 0; c < gcCount; ++c)
                grid->SetObjects(c, r, acctId);
            cost += holdCost * currPrice;
            value += rowValue * currPrice;
            realised += rowRealised * currPrice;
            floating += rowFloating * currPrice;
        }
        const int footer = grid->AddFooterRow();
        grid->SetCells(gcAcctName, footer, QStringLiteral("总合计："));
        grid->SetMoneyCell(gcCost, footer, cost);
        grid->SetMoneyCell(gcValue, footer, value);
        grid->SetMoneyCell(gcRealised, footer, realised);
        grid->SetMoneyCell(gcFloating, footer, floating);
        grid->SetMoneyCell(gcTotal, footer, realised + floating);
        if (rows > 0)
            GroupInvestGrid();
        // Zeros are left empty.
        for (int r = 1; r < grid->RowCount(); ++r) {
            for (int c = 0; c < grid->ColCount(); ++c) {
                QTableWidgetItem *it = grid->CellItem(c, r);
                if (it && (it->text() == QLatin1String("0") || it->text() == QLatin1String("0.00")))
                    it->setText(QString());
            }
        }
    } catch (...) {
        grid->setUpdatesEnabled(true);
        throw;
    }
    grid->setUpdatesEnabled(true);
    pnlnoinvest->setVisible(rows == 0);
    pnlgridmaster->setVisible(rows > 0);
}

void THomePage::GroupInvestGrid()
{
    VtGrid *grid = GridMaster;
    // Quantities summed as they stand; amounts at each row's currency price,
    // as the footer adds them, so a group never adds two currencies.
    grid->Group(gcAcctType,
                {{gcHold, -1, 2},
                 {gcCost, gcPrice0, 2},
                 {gcValue, gcPrice0, 2},
                 {gcRealised, gcPrice0, 2},
                 {gcFloating, gcPrice0, 2},
                 {gcTotal, gcPrice0, 2}},
                gcAcctName);
    grid->SetCells(1, 0, QStringLiteral("投资类型"));
    grid->SetColWidths(0, 0);
    grid->SetColWidths(gcAcctID - 1, 0);
    for (int r = 1; r < grid->RowCount(); ++r) {
        if (!grid->IsGroupRow(r) && !grid->IsFooterRow(r))
            grid->SetCells(1, r, QString());
    }
}

// --- the plan panel ---------------------------------------------------------

void THomePage::LoadPlanPanel()
{
    // Goals and budget join the welcome line with their models.
    LoadWelcomeText();
}

void THomePage::LoadWelcomeText()
{
    const TDateTime now = TDateTime::Now();
    const QDate today = now.Date();
    QString text = QStringLiteral("今天是%1年%2月%3日，农历").arg(today.year()).arg(today.month()).arg(today.day())
                   + GetLunarDateText(now) + QStringLiteral("。");
    if (TGlobalObject *global = VtGlobalObject()) {
        TVtQueryPtr q = global->OpenSql(
            QStringLiteral("SELECT COUNT(*),MAX(UpdateTime) FROM TranRecord WHERE TranDate>=:ADate"),
            QVariantList{ToVariant(VtDateTime()->FYStartOfYear(now))});
        const int count = q->Eof() ? 0 : q->Fields(0).AsInteger();
        if (count > 0) {
            const QDate last = q->Fields(1).AsDateTime().Date();
            text += QStringLiteral("今年您已记账%1笔，上次记账是%2月%3日。").arg(count).arg(last.month()).arg(last.day());
        }
    }
    lblbillcount->setText(text);
    QString motto = kDefaultMotto;
    if (TVtProgram *program = VtProgramObject())
        motto = program->UserHabit()->ReadString(kWelcomeSection, QStringLiteral("MOTTO"), kDefaultMotto);
    lblmotto->setText(motto);
}

// --- navigation and entry ---------------------------------------------------

void THomePage::GotoFastAcct(int AAcctID)
{
    ShowPage(GetAcctPageTag(AAcctID), AAcctID);
}

void THomePage::GotoFastTran(TTranType ATranType)
{
    std::unique_ptr<TTransact> tran = CreateTransact(ATranType, VtGlobalObject());
    VtGrid scratch;
    if (VtShowTransactDlg(tstNone, asAdd, *tran, &scratch, 0, 0))
        RefreshPage();
}

void THomePage::NewAcctClick(int AAcctType)
{
    const TVtAddAccountWizard wizard = VtAddAccountWizard();
    if (!wizard)
        return;
    const QList<int> ids = wizard(window(), AAcctType);
    if (ids.isEmpty())
        return;
    const int id = ids.first();
    TGlobalObject *global = VtGlobalObject();
    if (global && AcctList(*global)->FindItemID(id))
        ShowPage(GetAcctPageTag(id), id);
    else
        ShowPage(ptAcctGridListPage, id);
    if (QWidget *top = window()) {
        top->raise();
        top->activateWindow();
    }
}

// --- layout and look --------------------------------------------------------

void THomePage::ArrangePanels()
{
    if (!PageScroller)
        return;
    const int width = PageScroller->viewport()->width();
    const int bodyHeight = std::max({pnlcashbank->sizeHint().height(), pnlinvest->sizeHint().height(),
                                     pnldebt->sizeHint().height(), pnlassetdebt->sizeHint().height(),
                                     pnlfastbutton->sizeHint().height()});
    const int headerHeight = lblcaption100->parentWidget()->sizeHint().height();
    const QMargins m = pnl100->layout()->contentsMargins();
    const int overviewHeight = m.top() + headerHeight + pnl100->layout()->spacing() + bodyHeight + m.bottom();
    const THomeLayout l = HomeArrangePanels(width, !pnl202->isHidden(), overviewHeight);
    pnlcontent->resize(l.Overview.width(), l.ContentHeight);
    pnl100->setGeometry(l.Overview);
    pnl101->setGeometry(l.Plan);
    pnl201->setGeometry(l.Chart);
    pnl102->setGeometry(l.Invest);
    pnl202->setGeometry(l.FixedLinks);
    FOverviewBody->setMinimumHeight(bodyHeight);
    // The figure panels and the entry buttons inside the overview's body.
    const int bodyWidth = l.Overview.width() - m.left() - m.right();
    QFrame *figures[] = {pnlcashbank, pnlinvest, pnldebt, pnlassetdebt};
    for (int i = 0; i < 4; ++i)
        figures[i]->setGeometry(l.Figures[i].left() - 7, 0, l.Figures[i].width(), bodyHeight);
    const int fastLeft = l.FastButtons.left() - 7;
    pnlfastbutton->setGeometry(fastLeft, 0, std::max(bodyWidth - fastLeft, 0), bodyHeight);
    // Never wider than the grid shows without a horizontal scroll bar.
    const int colWidth = std::min(l.InvestColWidth, (GridMaster->viewport()->width() - 1) / 9);
    if (GridMaster->GroupColumn() >= 0) {
        for (int c = 1; c <= GridMaster->ColCount() - 2; ++c) {
            if (GridMaster->ColWidths(c) > 0)
                GridMaster->SetColWidths(c, colWidth);
        }
    }
}

void THomePage::resizeEvent(QResizeEvent *event)
{
    TCommPage::resizeEvent(event);
    ArrangePanels();
}

bool THomePage::eventFilter(QObject *watched, QEvent *event)
{
    // The panels follow the scroller's visible width.
    if (PageScroller && watched == PageScroller->viewport() && event->type() == QEvent::Resize)
        ArrangePanels();
    if (PageScroller && watched == PageScroller->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = PageScroller->verticalScrollBar();
        const int delta = wheel->angleDelta().y();
        if (delta < 0)
            bar->setValue(bar->value() + kWheelStep);
        else if (delta > 0)
            bar->setValue(bar->value() - kWheelStep);
        return true;
    }
    return TCommPage::eventFilter(watched, event);
}

void THomePage::LoadSkinColor()
{
    TCommPage::LoadSkinColor();
    // The chart stands on the page's own surface of the current skin.
    if (chtAcct)
        chtAcct->setBackgroundBrush(palette().color(QPalette::Base));
}

void RegisterHomeClasses()
{
    VtFormClasses().RegisterClass<THomePage>(QStringLiteral("THomePage"));
}
