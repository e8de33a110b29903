#include "VtMainFrm.h"
#include "VtTheme.h"

#include "AboutFrm.h"
#include "AlertUpgradeFrm.h"
#include "CInactivityApp.h"
#include "DBdamageFrm.h"
#include "DmUnit.h"
#include "HelpUnit.h"
#include "PassWordFrm.h"
#include "TrayOptionFrm.h"
#include "VtApplication.h"
#include "VtBookDialogs.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtNet.h"
#include "VtProgram.h"
#include "VtUiServices.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindowStateChangeEvent>
#include <limits>

Q_LOGGING_CATEGORY(lcMain, "vantrel.main")

namespace {

QPointer<TVtMainForm> g_mainForm;

const QString kIdleTitle = QStringLiteral("Vantrel理财");
const QString kNoBookTitle = QStringLiteral("Vantrel理财");
const QString kFixedMotto = QStringLiteral("理财贵在坚持，点点滴滴之中必有收获。");
const QString kNewsMore = QStringLiteral("......点击查看详细内容");
// Status-bar news lines are cut to this many characters.
constexpr int kNewsWidth = 40;
constexpr int kAdvertInterval = 20000;
constexpr int kIdleCheckInterval = 1000;
// Nothing entered for more than this many days gives the tray reminder.
constexpr int kReminderDays = 3;

QString ProgramDir()
{
    return QCoreApplication::applicationDirPath();
}

// The actions of the window: name and caption.
struct TActionDef
{
    const char *name;
    const char *caption;
};

const TActionDef kActions[] = {
    // File
    {"actnewfile", "新建帐簿"},
    {"actopenfile", "打开帐簿"},
    {"actdirectory", "打开账簿所在文件夹"},
    {"actchangepassword", "安全设置"},
    {"actoptimize", "帐簿优化"},
    {"actbackupfile", "备份帐簿"},
    {"actrestorefile", "恢复帐簿"},
    {"actXmlExport", "导出帐簿数据"},
    {"actXmlImport", "导入帐簿数据"},
    {"atCommImport", "导入外部数据"},
    {"actQifExport", "导出QIF"},
    {"actQifImport", "导入QIF"},
    {"actprint", "打印当前页面"},
    {"actclose", "退出"},
    // Entering
    {"actwastebook", "收支记账"},
    {"actnewaccount", "新建帐户"},
    {"actgroup", "帐户组/一本通"},
    {"actenterfix", "定期存款"},
    {"actenterforeign", "外汇交易"},
    {"actbankfinance", "银行理财产品"},
    {"actentersecurity", "股票"},
    {"actenterfund", "开放式基金"},
    {"actenterbond", "债券"},
    {"actentergold", "黄金"},
    {"actenterotherinve", "其它投资"},
    {"actentervaluable", "重大资产"},
    {"actenterloan", "借款/按揭"},
    {"actenterinsure", "保险/社保"},
    {"actinventory", "物品管理"},
    {"actSyncCenter", "记账收支同步"},
    {"actadminregister", "管理登记簿"},
    // Planning
    {"actplan", "固定收支"},
    {"actalert", "近期提醒"},
    {"actcalendar", "财务日历"},
    {"actbudget", "收支预算"},
    {"actgoal", "理财目标"},
    {"actalertsetup", "限额提醒"},
    {"atlifeplan", "理财规划"},
    // Reports
    {"actreportcenter", "报表查询中心"},
    // Settings
    {"actaccountbalance", "账户列表"},
    {"actinex", "收支分类"},
    {"actcontact", "人员与机构"},
    {"actcurrency", "货币与汇率"},
    {"actsecurity", "证券代码与行情"},
    {"actopenfund", "基金代码与行情"},
    {"acttrantag", "标签与商家"},
    {"actoption", "选项"},
    {"atCustomHome", "定制主页"},
    // Tools
    {"actonlinecenter", "在线服务中心"},
    {"actupdateinfo", "常用资料更新"},
    {"actdiary", "理财日记"},
    {"actCalc", "普通计算器"},
    {"actfinancecalc", "金融计算器"},
    {"actprogramupdate", "程序在线升级"},
    // Help
    {"acthelpfile", "目录与索引"},
    {"acthelptopic", "显示帮助主题"},
    {"actpostsuggest", "用户意见反馈"},
    {"atvisitHome", "访问主页"},
    {"actabout", "关于本软件"},
    // Pages of the toolbar, and the window
    {"acthome", "主页"},
    {"actspendbook", "控制支出"},
    {"actinvebook", "投资一览"},
    {"atMiniMize", "最小化"},
    {"atMaximize", "最大化"},
};

// Actions that open a page: name, page, business tag.
struct TPageActionDef
{
    const char *name;
    TPageTag tag;
    int businessTag;
};

const TPageActionDef kPageActions[] = {
    {"acthome", ptHomePage, 0},
    {"actwastebook", ptWasteBookPage, 0},
    {"actgroup", ptAcctGridListPage, 1},
    {"actinventory", ptInventoryPage, 0},
    {"actSyncCenter", ptSyncCenterPage, 0},
    {"actplan", ptPlanListPage, 0},
    {"actcalendar", ptCalendarPage, 0},
    {"actbudget", ptBudgetItemPage, 0},
    {"actgoal", ptGoalListPage, 0},
    {"atlifeplan", ptCFPBaseParamPage, 0},
    {"actreportcenter", ptReportCenterPage, 0},
    {"actaccountbalance", ptAcctGridListPage, 0},
    {"actinex", ptInexCategoryPage, 0},
    {"actcontact", ptContactHomePage, 0},
    {"actcurrency", ptCurrencyPage, 0},
    {"actsecurity", ptSecurityObjectPage, 0},
    {"actopenfund", ptOpenFundObjectPage, 0},
    {"actonlinecenter", ptOnlineCenterPage, 0},
    {"actspendbook", ptSpendBookPage, 0},
    {"actinvebook", ptInveBookPage, 0},
};

// The report items of "报表(R)": submenu, caption, item name, page.
struct TReportItemDef
{
    const char *submenu;
    const char *caption;
    const char *name;
    TPageTag tag;
};

const TReportItemDef kReportItems[] = {
    {"收入支出", "收支统计表", "RPMASTERINEX", ptReportMasterInexPage},
    {"收入支出", "收支明细表", "RPDETAILINEX", ptReportDetailInexPage},
    {"收入支出", "年度收支统计表", "RPYEARINEX", ptReportYearInexPage},
    {"收入支出", "收支按人员标签统计", "RPPAYEEINEX", ptReportPayeeInexPage},
    {"收入支出", "两段时间收支对比表", "RPCOMPAREINEX", ptReportCompareInexPage},
    {"收入支出", "预算执行情况表", "RPBUDGETINEX", ptReportBudgetInexPage},
    {"收入支出", "生活成本与收益统计", "RPMARGINCOST", ptReportMarginCostPage},
    {"投资理财", "各项投资一览表", "RPMASTERINVEST", ptReportMasterInvestPage},
    {"投资理财", "投资活动统计表", "RPYEARINVEST", ptReportYearInvestPage},
    {"投资理财", "投资活动明细表", "RPDETAILINVEST", ptReportDetailInvestPage},
    {"投资理财", "投资盈亏费用统计表", "RPINVESTINEX", ptReportInvestInexPage},
    {"投资理财", "投资市值走势图", "RPINVESTTREND", ptReportInvestTrendPage},
    {"资产负债", "资产负债表", "RPBALANCE", ptReportBalancePage},
    {"资产负债", "月净资产趋势", "RPMONTHASSET", ptReportMonthAssetPage},
    {"资产负债", "流动资金表", "RPCASHBALANCE", ptReportCashBalancePage},
    {"资产负债", "资金变动明细表", "RPDETAILCASHTRAN", ptReportDetailCashTranPage},
    {"财务分析", "财务状况分析", "RPFINANCEINDEX", ptReportFinanceIndexPage},
};

// A menu or toolbar item with a caption of its own that runs an action and
// follows its enabled and visible state.
QAction *ProxyItem(QObject *owner, const QString &name, const QString &caption, QAction *target)
{
    auto *item = new QAction(caption, owner);
    item->setObjectName(name);
    item->setEnabled(target->isEnabled());
    QObject::connect(item, &QAction::triggered, target, [target] { target->trigger(); });
    QObject::connect(target, &QAction::changed, item, [item, target] {
        item->setEnabled(target->isEnabled());
        item->setVisible(target->isVisible());
    });
    return item;
}

// The code of a news item: the prefix digits followed by the item's ID, when
// that is a number of the 32-bit signed range.
bool NewsCode(const char *prefix, int id, int &code)
{
    if (id < 0)
        return false;
    bool ok = false;
    const qint64 value = (QString::fromLatin1(prefix) + QString::number(id)).toLongLong(&ok);
    if (!ok || value > std::numeric_limits<int>::max())
        return false;
    code = int(value);
    return true;
}

const TPushPost *FindPost(const QList<TPushPost> &posts, int id)
{
    for (const TPushPost &post : posts) {
        if (post.ID == id)
            return &post;
    }
    return nullptr;
}

// The feed item behind a news code of more than four digits; null for any
// other code.
const TPushPost *PostOfCode(const TNetAdmin *net, int code)
{
    if (!net)
        return nullptr;
    const QString digits = QString::number(code);
    if (digits.size() <= 4)
        return nullptr;
    bool ok = false;
    const int id = digits.mid(4).toInt(&ok);
    if (!ok)
        return nullptr;
    if (digits.startsWith(QLatin1String("1111")))
        return FindPost(net->AnnounceList(), id);
    if (digits.startsWith(QLatin1String("2222")))
        return FindPost(net->AdverList(), id);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------

void TVtMainPageDisplay::ClearPages()
{
    for (int i = FormCount() - 1; i >= 0; --i)
        DeletePage(i);
}

TVtMainForm *VtMainForm()
{
    return g_mainForm;
}

QString VtMottoText(const QString &mottoFile, const TDateTime &today)
{
    QFile file(mottoFile);
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll());
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString &line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast(); // the break after the last line ends it, it opens no line
        const int index = today.Day();
        if (lines.size() > index)
            return QStringLiteral("--理财格言--") + lines.at(index);
    }
    return kFixedMotto;
}

QString VtIdleReminderText(const TDateTime &lastEntry, const TDateTime &today, const QString &mottoFile)
{
    const TDateTime day = today.DateOnly();
    if (!(lastEntry > EmptyDate() && lastEntry < day))
        return QString();
    const qint64 days = day.DayNumber() - lastEntry.DayNumber();
    if (days <= kReminderDays)
        return QString();
    return QString::number(days) + QStringLiteral("天没有记账了!") + VtMottoText(mottoFile, day);
}

// ---------------------------------------------------------------------------

TVtMainForm::TVtMainForm(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), FArguments(arguments), FFirstArgument(arguments.value(0))
{
    setObjectName(QStringLiteral("VtMainForm"));
    g_mainForm = this;
    setWindowTitle(kNoBookTitle);
    const QIcon icon(ProgramDir() + QStringLiteral("/images/vantrel.png"));
    if (!icon.isNull())
        setWindowIcon(icon);
    resize(1024, 700);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + qMax(0, (area.width() - width()) / 2), area.y() + qMax(0, (area.height() - height()) / 2));
    }

    frmdsp = new TVtMainPageDisplay(this);
    frmdsp->setObjectName(QStringLiteral("frmdsp"));
    frmdsp->SetKeepCount(6);
    setCentralWidget(frmdsp);
    SetVtMainPageDisplay(frmdsp);
    frmdsp->OnChanging = [this](QObject *sender, QWidget *newForm, bool &cancel) {
        frmdspChanging(sender, newForm, cancel);
    };
    frmdsp->AfterAddForm = [this](QObject *sender, QWidget *newForm) { frmdspAfterAddForm(sender, newForm); };

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    TrayIcon = new QSystemTrayIcon(this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(QStringLiteral("Vantrel"));
    if (!windowIcon().isNull())
        TrayIcon->setIcon(windowIcon());
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            atMaximizeExecute();
    });

    AdvertTimer = new QTimer(this);
    AdvertTimer->setObjectName(QStringLiteral("AdvertTimer"));
    AdvertTimer->setInterval(kAdvertInterval);
    connect(AdvertTimer, &QTimer::timeout, this, &TVtMainForm::AdvertTimerTimer);

    // After a crash the book is closed and the recent books written.
    SetVtBeforeCrashExit([this] { CloseBookAndSaveMru(); });

    FormCreate();
}

TVtMainForm::~TVtMainForm()
{
    if (g_mainForm == this)
        g_mainForm = nullptr;
    SetVtBeforeCrashExit({});
    AdvertTimer->stop();
    delete IdleApp;
    IdleApp = nullptr;
    if (FNetAdmin)
        FNetAdmin->Stop();
    // The pages go before the book and the preferences they may use.
    SetVtMainPageDisplay(nullptr);
    delete frmdsp;
    frmdsp = nullptr;
    if (FBook) {
        FBook->CloseBook(false);
        FBook.reset();
    }
    delete FNetAdmin;
    FNetAdmin = nullptr;
    if (TVtProgram *program = VtProgramObject()) {
        SetVtProgramObject(nullptr);
        delete program;
    }
}

// --- building the window ------------------------------------------------------

QAction *TVtMainForm::AddAction(const QString &name, const QString &caption)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    FActions.insert(name, action);
    return action;
}

void TVtMainForm::CreateActions()
{
    for (const TActionDef &def : kActions)
        AddAction(QString::fromLatin1(def.name), QString::fromUtf8(def.caption));
    actnewfile = Action(QStringLiteral("actnewfile"));
    actopenfile = Action(QStringLiteral("actopenfile"));
    actrestorefile = Action(QStringLiteral("actrestorefile"));
    actclose = Action(QStringLiteral("actclose"));
    actprogramupdate = Action(QStringLiteral("actprogramupdate"));
    atMiniMize = Action(QStringLiteral("atMiniMize"));
    atMaximize = Action(QStringLiteral("atMaximize"));

    // Every action starts without a handler and disabled; the ones the
    // window runs itself are switched on below.
    for (QAction *action : std::as_const(FActions))
        action->setEnabled(false);
    const auto wire = [this](const char *name, auto handler) {
        QAction *action = Action(QString::fromLatin1(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, handler);
    };
    for (const TPageActionDef &def : kPageActions) {
        const TPageTag tag = def.tag;
        const int business = def.businessTag;
        wire(def.name, [this, tag, business] { ShowPage(tag, business); });
    }
    wire("actnewfile", [this] { actnewfileExecute(); });
    wire("actopenfile", [this] { actopenfileExecute(); });
    wire("actclose", [this] { close(); });
    wire("actprogramupdate", [] { VtStartUpgrade(); });
    wire("acthelpfile", [] { ShowHelpContents(); });
    wire("acthelptopic", [this] { ShowHelpTopic(FCurrentTopicID); });
    wire("actabout", [] { ExecuteAboutForm(); });
    wire("atMiniMize", [this] { atMiniMizeExecute(); });
    wire("atMaximize", [this] { atMaximizeExecute(); });
    // Created hidden and disabled.
    Action(QStringLiteral("atCustomHome"))->setVisible(false);
}

void TVtMainForm::CreateMenus()
{
    const auto fill = [this](QMenu *menu, const QStringList &names) {
        for (const QString &name : names) {
            if (name == QLatin1String("-"))
                menu->addSeparator();
            else
                menu->addAction(Action(name));
        }
    };
    const auto addMenu = [this](const QString &name, const QString &caption) {
        QMenu *menu = menuBar()->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name + QStringLiteral("Item"));
        menu->setSeparatorsCollapsible(true);
        return menu;
    };
    const auto addSubMenu = [](QMenu *parent, const QString &name, const QString &caption) {
        QMenu *menu = parent->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name + QStringLiteral("Item"));
        menu->setSeparatorsCollapsible(true);
        return menu;
    };

    mnuFile = addMenu(QStringLiteral("mnuFile"), QStringLiteral("文件(&F)"));
    fill(mnuFile, {"actnewfile", "actopenfile", "actdirectory", "-", "actchangepassword", "-", "actoptimize", "-",
                   "actbackupfile", "actrestorefile"});
    mnuImportExport = addSubMenu(mnuFile, QStringLiteral("mnuImportExport"), QStringLiteral("导入导出"));
    fill(mnuImportExport, {"actXmlExport", "actXmlImport", "-", "atCommImport", "-", "actQifExport", "actQifImport"});
    fill(mnuFile, {"-", "actprint", "-"});
    // The recent books go between these two separators.
    FMruSeparator = mnuFile->addSeparator();
    fill(mnuFile, {"actclose"});

    mnuEnter = addMenu(QStringLiteral("mnuEnter"), QStringLiteral("记帐(&J)"));
    fill(mnuEnter, {"actwastebook", "-", "actnewaccount", "-"});
    mnuSelectAcct = addSubMenu(mnuEnter, QStringLiteral("mnuSelectAcct"), QStringLiteral("选择帐户记帐"));
    mnuSelectAcct->menuAction()->setEnabled(false);
    fill(mnuEnter, {"-", "actgroup", "-", "actenterfix", "actenterforeign", "actbankfinance", "-", "actentersecurity",
                    "actenterfund", "actenterbond", "actentergold", "actenterotherinve", "-", "actentervaluable",
                    "actenterloan", "-", "actenterinsure", "-"});
    mnuRegister = addSubMenu(mnuEnter, QStringLiteral("mnuRegister"), QStringLiteral("登记簿"));
    mnuRegister->menuAction()->setEnabled(false);
    fill(mnuEnter, {"-", "actinventory", "-", "actSyncCenter"});

    mnuPlan = addMenu(QStringLiteral("mnuPlan"), QStringLiteral("计划(&G)"));
    fill(mnuPlan, {"actplan", "actalert", "-", "actcalendar", "-", "actbudget", "-", "actgoal", "-", "actalertsetup",
                   "-", "atlifeplan"});

    mnuReport = addMenu(QStringLiteral("mnuReport"), QStringLiteral("报表(&R)"));
    fill(mnuReport, {"actreportcenter", "-"});
    QHash<QString, QMenu *> reportMenus;
    for (const TReportItemDef &def : kReportItems) {
        const QString submenu = QString::fromUtf8(def.submenu);
        QMenu *menu = reportMenus.value(submenu);
        if (!menu) {
            menu = mnuReport->addMenu(submenu);
            reportMenus.insert(submenu, menu);
        }
        auto *item = new QAction(QString::fromUtf8(def.caption), this);
        item->setObjectName(QString::fromLatin1(def.name));
        connect(item, &QAction::triggered, this, [this, item] { ReportItemClick(item->objectName().toUpper()); });
        menu->addAction(item);
    }

    mnuSetup = addMenu(QStringLiteral("mnuSetup"), QStringLiteral("设置(&S)"));
    fill(mnuSetup, {"actaccountbalance", "actinex", "actcontact", "actcurrency", "actsecurity", "actopenfund",
                    "acttrantag", "-", "actoption", "-", "atCustomHome"});

    mnuTool = addMenu(QStringLiteral("mnuTool"), QStringLiteral("工具(&L)"));
    mnuTool->addAction(ProxyItem(this, QStringLiteral("itmonlinecenter"), QStringLiteral("在线更新中心"),
                                 Action(QStringLiteral("actonlinecenter"))));
    mnuTool->addAction(ProxyItem(this, QStringLiteral("itmupdateinfo"), QStringLiteral("理财资料更新"),
                                 Action(QStringLiteral("actupdateinfo"))));
    fill(mnuTool, {"-", "actdiary", "-", "actCalc", "actfinancecalc", "-", "actprogramupdate"});

    mnuHelp = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("帮助(&H)"));
    fill(mnuHelp, {"acthelpfile", "-", "actpostsuggest", "atvisitHome", "-", "actabout"});
}

void TVtMainForm::CreateToolBar()
{
    tbrMain = new QToolBar(QStringLiteral("工具条"), this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setMovable(false);
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, tbrMain);

    QAction *back = tbrMain->addAction(QStringLiteral("后退"), this, [this] { frmdsp->SelectNextForm(false); });
    back->setObjectName(QStringLiteral("timback"));
    QAction *forward = tbrMain->addAction(QStringLiteral("前进"), this, [this] { frmdsp->SelectNextForm(true); });
    forward->setObjectName(QStringLiteral("timforward"));
    tbrMain->addSeparator();
    const struct
    {
        const char *name;
        const char *caption;
        const char *action;
    } items[] = {
        {"timhome", "财务概览", "acthome"},
        {"timwastebook", "收支记帐", "actwastebook"},
        {"timaccount", "我的账户", "actaccountbalance"},
        {"timspendbook", "控制消费", "actspendbook"},
        {"timinvebook", "投资一览", "actinvebook"},
    };
    for (const auto &item : items)
        tbrMain->addAction(ProxyItem(this, QString::fromLatin1(item.name), QString::fromUtf8(item.caption),
                                     Action(QString::fromLatin1(item.action))));
    QAction *plan = tbrMain->addAction(QStringLiteral("理财计划"), this, [this] { ShowPage(ptPlanCenterPage); });
    plan->setObjectName(QStringLiteral("timplancenter"));
    const struct
    {
        const char *name;
        const char *caption;
        const char *action;
    } more[] = {
        {"timreport", "统计分析", "actreportcenter"},
        {"timinex", "基础设置", "actinex"},
        {"timonline", "理财资讯", "actonlinecenter"},
    };
    for (const auto &item : more)
        tbrMain->addAction(ProxyItem(this, QString::fromLatin1(item.name), QString::fromUtf8(item.caption),
                                     Action(QString::fromLatin1(item.action))));

    auto *spacer = new QWidget(tbrMain);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbrMain->addWidget(spacer);
    timnewalert = ProxyItem(this, QStringLiteral("timnewalert"), QStringLiteral("新提醒"),
                            Action(QStringLiteral("actalert")));
    tbrMain->addAction(timnewalert);
    timnewalert->setVisible(false); // until there are unseen alerts
    timusbdisk = new QAction(QStringLiteral("便携模式"), this);
    timusbdisk->setObjectName(QStringLiteral("timusbdisk"));
    timusbdisk->setToolTip(QStringLiteral("软件当前运行在便携模式，您的账簿文件与个性化设置默认保存在软件安装目录 "
                                          "下的data文件夹中。"));
    tbrMain->addAction(timusbdisk);
    tbrMain->addAction(ProxyItem(this, QStringLiteral("timhelptopic"), QStringLiteral("帮助"),
                                 Action(QStringLiteral("acthelptopic"))));
    VtThemeMainWindow(this);
}

void TVtMainForm::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    stiNews = new QToolButton(bar);
    stiNews->setObjectName(QStringLiteral("stiNews"));
    stiNews->setAutoRaise(true);
    stiNews->setCursor(Qt::PointingHandCursor);
    stiNews->setVisible(false);
    connect(stiNews, &QToolButton::clicked, this, &TVtMainForm::StatusNewsClick);
    bar->addWidget(stiNews);
}

void TVtMainForm::RegisterPageTable()
{
    frmdsp->ALLFormList().Clear();
    VtFillPageTable(frmdsp->ALLFormList());
}

// --- start-up -----------------------------------------------------------------

void TVtMainForm::FormCreate()
{
    // The shared pictures of the window come with its actions; the look of
    // the program (its one theme) was applied at program start.
    timusbdisk->setVisible(IsPortableMode() && IsRemovableDrive());

    FHasShowHome = false;
    FHasShowUpdatePrice = false;
    FHasUpdateStatusBar = false;
    WindowDown = false;
    FMaxForm = false;
    TrayLeftClickTime = 0;
    FAdvertStrList.clear();

    try {
        FMruList.LoadFromFile(TVtMruList::DefaultFileName());
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "recent books not read:" << VtExceptionMessage(e);
        FMruList.Clear();
    }
    UpdateMruMenu();

    RegisterPageTable();

    if (!VtProgramObject())
        SetVtProgramObject(new TVtProgram());
    TVtProgram *program = VtProgramObject();

    FNetAdmin = new TNetAdmin(this);
    SetVtNetAdmin(FNetAdmin);
    if (program->CheckNetBaseInfo()) {
        FNetAdmin->GetBaseInfo();
        if (FNetAdmin->HasNewSoft() && VtUpgradeNoticeWanted(FNetAdmin->SoftNewVer(), program->SkipVer())
            && ExecuteAlertUpgradeForm(FNetAdmin->SoftNewVer())) {
            // The updater replaces the program: no book is opened.
            FTerminated = true;
            SetMenusVisible(false);
            return;
        }
    }

    FBook = std::make_unique<TVtBook>();

    if (!LoadStartBook())
        return;

    if (TrayStart()) {
        FStartInTray = true;
        setWindowState(Qt::WindowMinimized);
        if (TrayAvailable()) {
            if (!windowIcon().isNull())
                TrayIcon->setIcon(windowIcon());
            TrayIcon->show();
        }
        ShowIdleReminder();
    }

    if (program->IdleMinutes() > 0)
        StartIdleWatch();
}

bool TVtMainForm::LoadStartBook()
{
    TVtProgram *program = VtProgramObject();
    program->SetDBdamaged(false);
    FBook->SetPassVerified(false);
    try {
        if (!FBook->LoadBookFile(FArguments)) {
            CloseOpenBook();
            SetMenusVisible(false);
            if (program->DBdamaged())
                ShowDBdamageForm();
            return false;
        }
        if (!TrayStart() && FBook->PassWordProtected() && ExecutePassWordForm(*FBook) != mrOk) {
            CloseOpenBook();
            SetMenusVisible(false);
            return false;
        }
    } catch (const std::exception &e) {
        CloseOpenBook();
        SetMenusVisible(false);
        ShowMessageDlg(VtExceptionMessage(e), mtError, mbOK);
        return false;
    }
    SetBookTitle();
    FMruList.Add(FBook->ActiveBookFile());
    UpdateMruMenu();
    // A tray start leaves a protected book locked until it is restored.
    SetMenusVisible(!BookLocked());
    return true;
}

void TVtMainForm::ShowAtStart()
{
    if (FTerminated)
        return;
    if (!FStartInTray) {
        show();
        // The window's appearance is its first activation, also where no
        // window manager activates it; the activation the window manager
        // reports for it is the same one.
        FSkipNextActivation = true;
        QueueFormActivate();
    } else if (!TrayAvailable()) {
        showMinimized(); // no tray to wait in: the task bar stands for it
    }
}

// --- books --------------------------------------------------------------------

bool TVtMainForm::BookLocked()
{
    if (!FBook || !FBook->Opened() || FBook->PassVerified())
        return false;
    try {
        return FBook->PassWordProtected();
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "the book's password cannot be read; it stays locked:" << VtExceptionMessage(e);
        return true;
    }
}

void TVtMainForm::CloseOpenBook()
{
    frmdsp->ClearPages();
    if (FBook)
        FBook->CloseBook(false);
    ClearBookTitle();
}

void TVtMainForm::SetBookTitle()
{
    setWindowTitle(QStringLiteral("Vantrel-") + FileNameNoExt(FBook->ActiveBookFile()));
}

void TVtMainForm::ClearBookTitle()
{
    setWindowTitle(kNoBookTitle);
}

bool TVtMainForm::OpenBook(const QString &ABookFile)
{
    if (!FBook)
        return false;
    if (!QFileInfo::exists(ABookFile)) {
        ShowPlainMessage(QStringLiteral("账簿文件不存在"));
        return false;
    }
    if (FBook->Opened())
        CloseOpenBook();
    TVtProgram *program = VtProgramObject();
    program->SetDBdamaged(false);
    FBook->SetPassVerified(false);
    try {
        if (!FBook->OpenBook(ABookFile)) {
            CloseOpenBook();
            SetMenusVisible(false);
            if (program->DBdamaged())
                ShowDBdamageForm();
            return false;
        }
        // A refused password closes the book, as at start-up.
        if (FBook->PassWordProtected() && ExecutePassWordForm(*FBook) != mrOk) {
            CloseOpenBook();
            SetMenusVisible(false);
            return false;
        }
    } catch (const std::exception &e) {
        CloseOpenBook();
        SetMenusVisible(false);
        ShowMessageDlg(VtExceptionMessage(e), mtError, mbOK);
        return false;
    }
    SetMenusVisible(true);
    ShowHome();
    SetBookTitle();
    FMruList.Add(ABookFile);
    UpdateMruMenu();
    try {
        SaveMruList();
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "recent books not written:" << VtExceptionMessage(e);
    }
    return true;
}

void TVtMainForm::SetMenusVisible(bool Visible)
{
    for (const char *name : {"actdirectory", "actchangepassword", "actoptimize", "actbackupfile", "actprint"})
        Action(QString::fromLatin1(name))->setVisible(Visible);
    mnuImportExport->menuAction()->setVisible(Visible);
    tbrMain->setVisible(Visible);
    statusBar()->setVisible(Visible);
    for (QMenu *menu : {mnuEnter, mnuPlan, mnuReport, mnuSetup, mnuTool})
        menu->menuAction()->setVisible(Visible);
    frmdsp->setVisible(Visible);
}

void TVtMainForm::SaveMruList()
{
    FMruList.SaveToFile(TVtMruList::DefaultFileName());
}

void TVtMainForm::CloseBookAndSaveMru()
{
    // Also the last act after a crash: the book and the list only, no pages.
    try {
        if (FBook)
            FBook->CloseBook(false);
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "closing the book:" << VtExceptionMessage(e);
    }
    try {
        SaveMruList();
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "recent books not written:" << VtExceptionMessage(e);
    }
}

void TVtMainForm::UpdateMruMenu()
{
    for (QAction *item : std::as_const(MRUList)) {
        mnuFile->removeAction(item);
        item->deleteLater();
    }
    MRUList.clear();
    for (int i = 0; i < FMruList.Count(); ++i) {
        auto *item = new QAction(FMruList.Caption(i), this);
        item->setObjectName(QStringLiteral("MRUList%1").arg(i + 1));
        item->setData(FMruList.Items().at(i));
        connect(item, &QAction::triggered, this, [this, item] {
            const int index = FMruList.IndexOf(item->data().toString());
            if (index >= 0)
                MruItemClick(index);
        });
        mnuFile->insertAction(FMruSeparator, item);
        MRUList << item;
    }
}

void TVtMainForm::MruItemClick(int index)
{
    const QString path = FMruList.Items().value(index);
    if (path.isEmpty())
        return;
    FMruList.Add(path);
    UpdateMruMenu();
    OpenBook(path);
}

void TVtMainForm::actnewfileExecute()
{
    const QString file = FBook->NewBook(QString());
    if (!file.isEmpty())
        OpenBook(file);
}

void TVtMainForm::actopenfileExecute()
{
    TVtBookFileRequest request;
    request.Title = QStringLiteral("打开理财帐簿文件");
    request.DefaultExt = QStringLiteral("vtb");
    request.Filter = QStringLiteral("账簿文件(*.vtb)|*.vtb");
    request.InitialDir = GetDataPath();
    const QString file = ExecuteBookFileDialog(request);
    if (!file.isEmpty())
        OpenBook(file);
}

// --- pages --------------------------------------------------------------------

bool TVtMainForm::PageAvailable(TPageTag APageTag) const
{
    QString funcName, dllName, title, comment;
    if (frmdsp->ALLFormList().FindForm(APageTag, funcName, dllName, title, comment) < 0)
        return false;
    return VtFormClasses().IsRegistered(funcName);
}

void TVtMainForm::ShowPage(TPageTag APageTag, int ABusinessTag, const QString &AParamTag, const QString &ALongParam)
{
    if (BookLocked()) {
        qCInfo(lcMain) << "the book is locked; page" << VtEnumName(APageTag) << "not shown";
        return;
    }
    frmdsp->AddFormEx(APageTag, ABusinessTag, AParamTag, ALongParam);
}

void TVtMainForm::ShowHome()
{
    // Until the home page exists the host stays empty.
    if (!PageAvailable(ptHomePage)) {
        qCDebug(lcMain) << "no home page in this program";
        return;
    }
    ShowPage(ptHomePage, 0, QString(), QString());
}

void TVtMainForm::ReportItemClick(const QString &itemName)
{
    for (const TReportItemDef &def : kReportItems) {
        if (itemName == QLatin1String(def.name)) {
            ShowPage(def.tag);
            return;
        }
    }
}

void TVtMainForm::frmdspChanging(QObject *Sender, QWidget *NewForm, bool &Cancel)
{
    VtMainPageChanging(Sender, NewForm, Cancel);
}

void TVtMainForm::frmdspAfterAddForm(QObject *Sender, QWidget *NewForm)
{
    VtMainPageAfterAddForm(Sender, NewForm);
    FCurrentTopicID = VtCurrentTopicID();
}

// --- activation ---------------------------------------------------------------

bool TVtMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (FSkipNextActivation)
            FSkipNextActivation = false;
        else
            QueueFormActivate();
    }
    return QMainWindow::event(event);
}

void TVtMainForm::QueueFormActivate()
{
    if (FActivatePending)
        return;
    FActivatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FActivatePending = false;
            FormActivate();
        },
        Qt::QueuedConnection);
}

void TVtMainForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // Leaving the task bar with a locked book asks for the password.
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized) && isVisible()
            && !FUnlocking && BookLocked())
            QTimer::singleShot(0, this, &TVtMainForm::UnlockAfterRestore);
    }
    QMainWindow::changeEvent(event);
}

void TVtMainForm::FormActivate()
{
    // A window in the tray or on the task bar is not really active; and the
    // messages processed below may bring activations of their own, which
    // belong to this one.
    if (!isVisible() || isMinimized() || FInActivate)
        return;
    FInActivate = true;
    const auto done = qScopeGuard([this] { FInActivate = false; });
    if (!FHasUpdateStatusBar && FNetAdmin && FNetAdmin->NetConnected()) {
        FHasUpdateStatusBar = true;
        LoadStatusNews();
    }
    if (FBook && FBook->Opened() && !BookLocked()) {
        const TVtProgram *program = VtProgramObject();
        if (!FHasShowUpdatePrice && FNetAdmin && FNetAdmin->NetConnected() && program && program->CheckNewPrice()
            && PageAvailable(ptUpdatePricePage)) {
            QCoreApplication::processEvents();
            ShowPage(ptUpdatePricePage);
        } else if (!FHasShowHome && PageAvailable(ptHomePage)) {
            QCoreApplication::processEvents();
            ShowHome();
        }
    }
    if (!FMaxForm && !isMaximized()) {
        showMaximized();
        QCoreApplication::processEvents();
        FMaxForm = true;
    }
}

// --- status-bar news -------------------------------------------------------------

void TVtMainForm::LoadStatusNews()
{
    FAdvertStrList.clear();
    if (!FNetAdmin)
        return;
    if (FNetAdmin->HasNewSoft())
        FAdvertStrList << TVtNewsLine{QStringLiteral("Vantrel") + FNetAdmin->SoftNewVer()
                                          + QStringLiteral("发布了，请尽快升级！"),
                                      -1};
    const auto add = [this](const QList<TPushPost> &posts, const char *prefix) {
        for (const TPushPost &post : posts) {
            if (post.ShowWay != 0)
                continue;
            int code = 0;
            if (NewsCode(prefix, post.ID, code))
                FAdvertStrList << TVtNewsLine{post.Title, code};
            else
                qCDebug(lcMain) << "news item" << post.ID << "has no code in range; not shown";
        }
    };
    add(FNetAdmin->AnnounceList(), "1111");
    add(FNetAdmin->AdverList(), "2222");
    if (FAdvertStrList.size() > 1) {
        FCurrentAdvert = 0;
        AdvertTimer->start();
    } else if (FAdvertStrList.size() == 1) {
        ShowNewsLine(0);
    } else {
        stiNews->setVisible(false);
    }
}

void TVtMainForm::AdvertTimerTimer()
{
    if (FAdvertStrList.isEmpty())
        return;
    if (FCurrentAdvert >= FAdvertStrList.size())
        FCurrentAdvert = 0;
    const TVtNewsLine &line = FAdvertStrList.at(FCurrentAdvert);
    if (const TPushPost *post = PostOfCode(FNetAdmin, line.Code))
        stiNews->setToolTip(post->Content + kNewsMore);
    else
        stiNews->setToolTip(QString()); // no hint of another line's item
    ShowNewsLine(FCurrentAdvert);
    ++FCurrentAdvert;
}

void TVtMainForm::ShowNewsLine(int index)
{
    const TVtNewsLine &line = FAdvertStrList.at(index);
    stiNews->setText(line.Text.left(kNewsWidth));
    stiNews->setVisible(true);
    FShownNewsCode = line.Code;
}

void TVtMainForm::StatusNewsClick()
{
    if (FShownNewsCode == -1) {
        actprogramupdate->trigger();
        return;
    }
    if (const TPushPost *post = PostOfCode(FNetAdmin, FShownNewsCode))
        VtOpenWebAddress(post->Url);
}

// --- tray start, restore and minimise ----------------------------------------------

bool TVtMainForm::TrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TVtMainForm::ShowTrayBalloon(const QString &title, const QString &text)
{
    emit BalloonShown(title, text);
    if (TrayIcon->isVisible() && QSystemTrayIcon::supportsMessages())
        TrayIcon->showMessage(title, text, QSystemTrayIcon::Information);
}

void TVtMainForm::ShowIdleReminder()
{
    if (!FBook || !FBook->Opened() || !VtGlobalObject())
        return;
    TDateTime lastEntry;
    try {
        lastEntry = VtGlobalObject()->GetLastedEnterDate();
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "latest entry date not read:" << VtExceptionMessage(e);
        return;
    }
    const QString text =
        VtIdleReminderText(lastEntry, TDateTime::Today(), ProgramDir() + QStringLiteral("/motto.txt"));
    if (!text.isEmpty())
        ShowTrayBalloon(kIdleTitle, text);
}

bool TVtMainForm::AskPassword()
{
    FUnlocking = true;
    const int result = ExecutePassWordForm(*FBook);
    FUnlocking = false;
    if (result != mrOk)
        return false;
    SetMenusVisible(true);
    return true;
}

void TVtMainForm::RestoreRequest()
{
    qCInfo(lcMain) << "restore request: window" << (isVisible() ? "visible" : "hidden");
    if (FUnlocking)
        return; // the password prompt is on show already
    if (!isVisible()) {
        if (!FBook) {
            atMaximizeExecute();
        } else if (FBook->Opened()) {
            bool protectedBook = true;
            try {
                protectedBook = FBook->PassWordProtected();
            } catch (const std::exception &) {
                protectedBook = true;
            }
            const TVtProgram *program = VtProgramObject();
            const bool passForTray = program && program->PassForTray();
            if (protectedBook && (passForTray || !FBook->PassVerified())) {
                if (!AskPassword()) {
                    atMiniMizeExecute();
                    return;
                }
                // The password was just given: no second question.
                ShowRestored();
            } else {
                atMaximizeExecute();
            }
        }
    }
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TVtMainForm::atMaximizeExecute()
{
    if (FUnlocking)
        return;
    if (FBook && FBook->Opened()) {
        const TVtProgram *program = VtProgramObject();
        const bool minimised = (windowState() & Qt::WindowMinimized) || !isVisible();
        const bool passForTray = program && program->PassForTray();
        bool protectedBook = true;
        try {
            protectedBook = FBook->PassWordProtected();
        } catch (const std::exception &) {
            protectedBook = true;
        }
        if (protectedBook && (!FBook->PassVerified() || (passForTray && minimised)) && !AskPassword())
            return;
    }
    ShowRestored();
}

void TVtMainForm::ShowRestored()
{
    showMaximized();
    raise();
    activateWindow();
    TrayIcon->hide();
}

void TVtMainForm::UnlockAfterRestore()
{
    if (FUnlocking || !BookLocked() || isMinimized() || !isVisible())
        return;
    if (!AskPassword())
        showMinimized();
}

void TVtMainForm::atMiniMizeExecute()
{
    TVtProgram *program = VtProgramObject();
    bool alertTray = program ? program->UserHabit()->ReadBool(QStringLiteral("Tray"), QStringLiteral("AlertTray"), true)
                             : false;
    int miniOption = program && program->MiniInTaskBar() ? 1 : 0;
    const bool asked = alertTray;
    if (alertTray)
        ExecuteTrayOptionForm(miniOption, alertTray);
    if (miniOption == 0 && TrayAvailable()) {
        if (!windowIcon().isNull())
            TrayIcon->setIcon(windowIcon());
        TrayIcon->show();
        hide();
        if (asked)
            ShowTrayBalloon(QStringLiteral("Vantrel"), QStringLiteral("单击弹出菜单，双击恢复窗口！"));
        setWindowState(windowState() | Qt::WindowMinimized);
    } else {
        showMinimized();
    }
}

void TVtMainForm::StartIdleWatch()
{
    const TVtProgram *program = VtProgramObject();
    if (!program)
        return;
    if (!IdleApp) {
        IdleApp = new TInactivityApp(this, kIdleCheckInterval);
        connect(IdleApp, &TInactivityApp::OnInactivityComplete, this, &TVtMainForm::IdleTimeout);
    }
    IdleApp->SetInactivityMin(program->IdleMinutes());
    IdleApp->SetInactivitySec(0);
    IdleApp->SetActive(true);
}

void TVtMainForm::IdleTimeout()
{
    // Already in the tray or on the task bar: nothing to do.
    if (!isVisible() || isMinimized())
        return;
    atMiniMizeExecute();
}
