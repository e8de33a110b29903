#include "VtMainFrm.h"
#include "VtTheme.h"

#include "AboutFrm.h"
#include "AlertUpgradeFrm.h"
#include "BackHintFrm.h"
#include "BackUpFrm.h"
#include "CommPageUnit.h"
#include "OptimizeBookFrm.h"
#include "OptionFrm.h"
#include "PassSetFrm.h"
#include "RestoreSelectFrm.h"
#include "VtIdleLock.h"
#include "VtBookJob.h"
#include "VtQuestionDefault.h"
#include "SkinPickerFrm.h"
#include "VtAccount.h"
#include "VtCommands.h"
#include "VtOjectCombo.h"
#include "VtRelation.h"
#include "VtSettings.h"
#include "CInactivityApp.h"
#include "DBdamageFrm.h"
#include "DiaryFrm.h"
#include "FlashFrm.h"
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
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QPropertyAnimation>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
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
#include <cstdlib>
#include <limits>

Q_LOGGING_CATEGORY(lcMain, "vantrel.main")

namespace {
// The automatic backup that failed at the last quit (the settings key).
const char *const kFailedQuitBackUpKey = "FailedQuitBackUp";
// The book the failed backup was of, when its file had gone (moved or
// deleted while the program ran): the next start names that as the cause.
const char *const kGoneQuitBackUpBookKey = "FailedQuitBackUpBookGone";
} // namespace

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
constexpr int kDayCheckInterval = 60 * 1000;
// Nothing entered for more than this many days gives the tray reminder.
constexpr int kReminderDays = 3;
// A left click on the tray icon opens its menu only once this long has
// passed without a second click.
constexpr qint64 kTrayMenuDelay = 500;
// A minimised state reported this soon after the program minimised the
// window itself is its own, not the user's.
constexpr qint64 kOwnMinimiseWindow = 1000;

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
    {"actnewfile", "新建账簿"},
    {"actopenfile", "打开账簿"},
    {"actdirectory", "打开账簿所在文件夹"},
    {"actchangepassword", "安全设置"},
    {"actoptimize", "账簿优化"},
    {"actbackupfile", "备份账簿"},
    {"actrestorefile", "恢复账簿"},
    {"actXmlExport", "导出账簿数据"},
    {"actXmlImport", "导入账簿数据"},
    {"atCommImport", "导入外部数据"},
    {"actQifExport", "导出QIF"},
    {"actQifImport", "导入QIF"},
    {"actprint", "打印当前页面"},
    {"actclose", "退出"},
    // Entering
    {"actwastebook", "收支记账"},
    {"actnewaccount", "新建账户"},
    {"actgroup", "账户组/一本通"},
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
    {"actplancenter", "理财计划"},
};

// What each command runs, which decides whether it is enabled:
//   ckPage     a page, enabled when its class is registered and the book is
//              open and unlocked;
//   ckDialog   a dialog registered under the command's name (VtCommands.h),
//              enabled when registered and the book is open and unlocked;
//   ckAcctList the first account of a type on its register page, or the
//              new-account wizard when there is none (ShowAcctList);
//   ckOwn      the window's own handler; OwnCommandAvailable decides.
enum TCmdKind : int { ckOwn, ckPage, ckDialog, ckAcctList };
// The page field of a command that opens no page.
constexpr TPageTag kNoPage = ptHomePage;

struct TCommandDef
{
    const char *name;
    TCmdKind kind;
    TPageTag tag;
    int businessTag;
    int acctType;
};

const TCommandDef kCommands[] = {
    {"actnewfile", ckOwn, kNoPage, 0, 0},
    {"actopenfile", ckOwn, kNoPage, 0, 0},
    {"actdirectory", ckOwn, kNoPage, 0, 0},
    {"actchangepassword", ckOwn, kNoPage, 0, 0},
    {"actoptimize", ckOwn, kNoPage, 0, 0},
    {"actbackupfile", ckOwn, kNoPage, 0, 0},
    {"actrestorefile", ckOwn, kNoPage, 0, 0},
    {"actXmlExport", ckDialog, kNoPage, 0, 0},
    {"actXmlImport", ckDialog, kNoPage, 0, 0},
    {"atCommImport", ckDialog, kNoPage, 0, 0},
    {"actQifExport", ckDialog, kNoPage, 0, 0},
    {"actQifImport", ckDialog, kNoPage, 0, 0},
    {"actprint", ckOwn, kNoPage, 0, 0},
    {"actclose", ckOwn, kNoPage, 0, 0},
    {"actwastebook", ckPage, ptWasteBookPage, 0, 0},
    {"actnewaccount", ckOwn, kNoPage, 0, 0},
    {"actgroup", ckPage, ptAcctGridListPage, 1, 0},
    {"actenterfix", ckAcctList, ptAcctFixPage, 0, 12},
    {"actenterforeign", ckAcctList, ptAcctForeignPage, 0, 13},
    {"actbankfinance", ckAcctList, ptAcctBankFinancePage, 0, 25},
    {"actentersecurity", ckAcctList, ptAcctSecurityPage, 0, 20},
    {"actenterfund", ckAcctList, ptAcctOpenFundPage, 0, 21},
    {"actenterbond", ckAcctList, ptAcctBondPage, 0, 22},
    {"actentergold", ckAcctList, ptAcctGoldPage, 0, 26},
    {"actenterotherinve", ckAcctList, ptAcctOtherInvePage, 0, 23},
    {"actentervaluable", ckAcctList, ptAcctValuablePage, 0, 44},
    {"actenterloan", ckOwn, ptAcctRightDebtPage, 0, 0},
    {"actenterinsure", ckAcctList, ptAcctInsurePage, 0, 24},
    {"actinventory", ckPage, ptInventoryPage, 0, 0},
    {"actSyncCenter", ckPage, ptSyncCenterPage, 0, 0},
    {"actadminregister", ckDialog, kNoPage, 0, 0},
    {"actplan", ckPage, ptPlanListPage, 0, 0},
    {"actalert", ckOwn, kNoPage, 0, 0},
    {"actcalendar", ckPage, ptCalendarPage, 0, 0},
    {"actbudget", ckPage, ptBudgetItemPage, 0, 0},
    {"actgoal", ckPage, ptGoalListPage, 0, 0},
    {"actalertsetup", ckDialog, kNoPage, 0, 0},
    {"atlifeplan", ckPage, ptCFPBaseParamPage, 0, 0},
    {"actreportcenter", ckPage, ptReportCenterPage, 0, 0},
    {"actaccountbalance", ckPage, ptAcctGridListPage, 0, 0},
    {"actinex", ckPage, ptInexCategoryPage, 0, 0},
    {"actcontact", ckPage, ptContactHomePage, 0, 0},
    {"actcurrency", ckPage, ptCurrencyPage, 0, 0},
    {"actsecurity", ckPage, ptSecurityObjectPage, 0, 0},
    {"actopenfund", ckPage, ptOpenFundObjectPage, 0, 0},
    {"acttrantag", ckDialog, kNoPage, 0, 0},
    {"actoption", ckOwn, kNoPage, 0, 0},
    {"atCustomHome", ckOwn, kNoPage, 0, 0},
    {"actonlinecenter", ckPage, ptOnlineCenterPage, 0, 0},
    {"actupdateinfo", ckDialog, kNoPage, 0, 0},
    {"actdiary", ckDialog, kNoPage, 0, 0},
    {"actCalc", ckOwn, kNoPage, 0, 0},
    {"actfinancecalc", ckDialog, kNoPage, 0, 0},
    {"actprogramupdate", ckOwn, kNoPage, 0, 0},
    {"acthelpfile", ckOwn, kNoPage, 0, 0},
    {"acthelptopic", ckOwn, kNoPage, 0, 0},
    {"actpostsuggest", ckOwn, kNoPage, 0, 0},
    {"atvisitHome", ckOwn, kNoPage, 0, 0},
    {"actabout", ckOwn, kNoPage, 0, 0},
    {"acthome", ckPage, ptHomePage, 0, 0},
    {"actspendbook", ckPage, ptSpendBookPage, 0, 0},
    {"actinvebook", ckPage, ptInveBookPage, 0, 0},
    {"atMiniMize", ckOwn, kNoPage, 0, 0},
    {"atMaximize", ckOwn, kNoPage, 0, 0},
    {"actplancenter", ckPage, ptPlanCenterPage, 0, 0},
};

const TCommandDef *FindCommand(const QString &name)
{
    for (const TCommandDef &def : kCommands) {
        if (name == QLatin1String(def.name))
            return &def;
    }
    return nullptr;
}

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
// follows its enabled state, and its visible state unless the item shows for
// reasons of its own (the new-alert item: only while alerts are unseen).
QAction *ProxyItem(QObject *owner, const QString &name, const QString &caption, QAction *target,
                   bool followsVisible = true)
{
    auto *item = new QAction(caption, owner);
    item->setObjectName(name);
    item->setEnabled(target->isEnabled());
    QObject::connect(item, &QAction::triggered, target, [target] { target->trigger(); });
    QObject::connect(target, &QAction::changed, item, [item, target, followsVisible] {
        item->setEnabled(target->isEnabled());
        if (followsVisible)
            item->setVisible(target->isVisible());
    });
    return item;
}

// The code of a news item: the prefix digits followed by the item's ID, as a
// 64-bit number (every ID of the feed fits).
bool NewsCode(const char *prefix, int id, qint64 &code)
{
    if (id < 0)
        return false;
    bool ok = false;
    const qint64 value = (QString::fromLatin1(prefix) + QString::number(id)).toLongLong(&ok);
    if (!ok)
        return false;
    code = value;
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
const TPushPost *PostOfCode(const TNetAdmin *net, qint64 code)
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
    return QString::number(days) + QStringLiteral("天没有记账了！") + VtMottoText(mottoFile, day);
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

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlcentral"));
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    frmdsp = new TVtMainPageDisplay(central);
    frmdsp->setObjectName(QStringLiteral("frmdsp"));
    frmdsp->SetKeepCount(6);
    centralLayout->addWidget(frmdsp);
    pnlnobook = new QWidget(central);
    pnlnobook->setObjectName(QStringLiteral("pnlnobook"));
    pnlnobook->setVisible(false);
    centralLayout->addWidget(pnlnobook);
    setCentralWidget(central);
    SetVtMainPageDisplay(frmdsp);
    frmdsp->OnChanging = [this](QObject *sender, QWidget *newForm, bool &cancel) {
        frmdspChanging(sender, newForm, cancel);
    };
    frmdsp->AfterAddForm = [this](QObject *sender, QWidget *newForm) { frmdspAfterAddForm(sender, newForm); };

    CreateActions();
    CreateNoBookPanel();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    CreateTray();

    BlinkTimer = new QTimer(this);
    BlinkTimer->setObjectName(QStringLiteral("BlinkTimer"));
    BlinkTimer->setInterval(200);
    connect(BlinkTimer, &QTimer::timeout, this, &TVtMainForm::BlinkTimerTimer);

    AdvertTimer = new QTimer(this);
    AdvertTimer->setObjectName(QStringLiteral("AdvertTimer"));
    AdvertTimer->setInterval(kAdvertInterval);
    connect(AdvertTimer, &QTimer::timeout, this, &TVtMainForm::AdvertTimerTimer);

    // The open book follows the calendar: a minute late at midnight is soon
    // enough, and a tick on the same day costs one comparison.
    DayTimer = new QTimer(this);
    DayTimer->setObjectName(QStringLiteral("DayTimer"));
    DayTimer->setInterval(kDayCheckInterval);
    connect(DayTimer, &QTimer::timeout, this, &TVtMainForm::FollowToday);
    DayTimer->start();

    // After a crash the book is closed and the recent books written.
    SetVtBeforeCrashExit([this] { CloseBookAndSaveMru(); });
    // A book found damaged while open: the damaged-book window, not the
    // message of the statement that found it.
    SetVtDamagedBookNotice([] { ShowDBdamageForm(); });
    // An opening book's file is checked beside the window: the splash says
    // so at the start, the busy cursor later.
    SetVtBookCheckNotice([](const QString &word) {
        if (TFlashForm *flash = FlashForm()) {
            flash->SetWork(word);
            return;
        }
        if (!word.isEmpty())
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });

    FIdleLock = new TVtIdleLock(this);
    FIdleLock->OnUnlockRequest = [this] {
        if (!FUnlocking && BookLocked())
            AskPassword();
    };

    FormCreate();
}

TVtMainForm::~TVtMainForm()
{
    if (g_mainForm == this)
        g_mainForm = nullptr;
    SetVtBeforeCrashExit({});
    SetVtDamagedBookNotice({});
    SetVtBookCheckNotice({});
    AdvertTimer->stop();
    delete IdleApp;
    IdleApp = nullptr;
    delete FIdleLock;
    FIdleLock = nullptr;
    if (FNetAdmin)
        FNetAdmin->Stop();
    // The pages go before the book and the preferences they may use.
    SetVtMainPageDisplay(nullptr);
    delete frmdsp;
    frmdsp = nullptr;
    if (FBook) {
        FBook->CloseBook(false);
        if (VtBookObject() == FBook.get())
            SetVtBookObject(nullptr);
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

    // Every command runs through RunCommand; UpdateCommands enables exactly
    // those whose target is there.
    for (const TCommandDef &def : kCommands) {
        const QString name = QString::fromLatin1(def.name);
        connect(Action(name), &QAction::triggered, this, [this, name] { RunCommand(name); });
    }
    // F1 opens the help of the page on show, from anywhere in the window
    // (a dialog answers F1 with its own topic).
    QAction *helpTopic = Action(QStringLiteral("acthelptopic"));
    helpTopic->setShortcut(QKeySequence::HelpContents);
    helpTopic->setShortcutContext(Qt::WindowShortcut);
    addAction(helpTopic);
    // Created hidden and disabled.
    Action(QStringLiteral("atCustomHome"))->setVisible(false);
    UpdateCommands();
}

// --- the command table -------------------------------------------------------

bool TVtMainForm::BookUsable()
{
    return FBook && FBook->Opened() && !BookLocked();
}

QString TVtMainForm::WebAddressSetting(const QString &name)
{
    const QString text = VtSettingValue(QStringLiteral("Web/") + name, QString()).toString().trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) || url.host().isEmpty())
        return QString();
    return text;
}

QString TVtMainForm::CalculatorProgram()
{
    for (const char *name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

bool TVtMainForm::OwnCommandAvailable(const QString &name)
{
    if (name == QLatin1String("actdirectory"))
        return BookUsable() && QFileInfo::exists(FBook->ActiveBookFile());
    if (name == QLatin1String("actchangepassword") || name == QLatin1String("actoptimize")
        || name == QLatin1String("actbackupfile"))
        return BookUsable();
    if (name == QLatin1String("actrestorefile"))
        return FBook && !BookLocked();
    if (name == QLatin1String("actprint")) {
        const TCommPage *page = CurrentPageForm();
        return BookUsable() && page && page->CanPrinted();
    }
    if (name == QLatin1String("actnewaccount"))
        return BookUsable() && VtAddAccountWizardFor(10) && PageAvailable(ptAcctGridListPage);
    if (name == QLatin1String("actenterloan"))
        return BookUsable() && PageAvailable(ptAcctRightDebtPage)
               && (FirstAccountOfType({43, 52}) > 0 || VtAddAccountWizardFor(80));
    if (name == QLatin1String("actalert"))
        return FBook && FBook->Opened() && VtCommandRegistered(name);
    if (name == QLatin1String("atCustomHome"))
        return false;
    if (name == QLatin1String("actCalc"))
        return !CalculatorProgram().isEmpty();
    if (name == QLatin1String("actpostsuggest"))
        return !WebAddressSetting(QStringLiteral("Suggest")).isEmpty();
    if (name == QLatin1String("atvisitHome"))
        return !WebAddressSetting(QStringLiteral("Home")).isEmpty();
    // New, open, close, options, help, about, upgrade, minimise, restore.
    return true;
}

QString TVtMainForm::CommandTarget(const QString &name)
{
    const TCommandDef *def = FindCommand(name);
    if (!def)
        return QString();
    switch (def->kind) {
    case ckPage:
        return BookUsable() && PageAvailable(def->tag) ? QStringLiteral("page:") + VtEnumName(def->tag) : QString();
    case ckDialog:
        return BookUsable() && VtCommandRegistered(name) ? QStringLiteral("dialog:") + name : QString();
    case ckAcctList:
        if (!BookUsable() || !PageAvailable(def->tag))
            return QString();
        if (FirstAccountOfType({def->acctType}) > 0 || VtAddAccountWizardFor(def->acctType))
            return QStringLiteral("page:") + VtEnumName(def->tag);
        return QString();
    case ckOwn:
        return OwnCommandAvailable(name) ? QStringLiteral("own:") + name : QString();
    }
    return QString();
}

void TVtMainForm::UpdateCommands()
{
    for (const TCommandDef &def : kCommands) {
        const QString name = QString::fromLatin1(def.name);
        Action(name)->setEnabled(!CommandTarget(name).isEmpty());
    }
    for (QAction *item : std::as_const(FReportItems))
        item->setEnabled(!ReportItemTarget(item->objectName().toUpper()).isEmpty());
    if (FBackAction) {
        FBackAction->setEnabled(BookUsable());
        FForwardAction->setEnabled(BookUsable());
    }
}

void TVtMainForm::RunCommand(const QString &name)
{
    // A command may have become unavailable since its item was drawn.
    if (CommandTarget(name).isEmpty()) {
        UpdateCommands();
        return;
    }
    const TCommandDef *def = FindCommand(name);
    switch (def->kind) {
    case ckPage:
        ShowPage(def->tag, def->businessTag);
        return;
    case ckDialog:
        if (const TVtCommandHandler handler = VtCommand(name); handler && handler())
            RefreshActivePage();
        return;
    case ckAcctList:
        ShowAcctList(def->acctType, def->tag);
        return;
    case ckOwn:
        break;
    }
    if (name == QLatin1String("actnewfile"))
        actnewfileExecute();
    else if (name == QLatin1String("actopenfile"))
        actopenfileExecute();
    else if (name == QLatin1String("actdirectory"))
        VtOpenFolder(QFileInfo(FBook->ActiveBookFile()).absolutePath());
    else if (name == QLatin1String("actchangepassword")) {
        ExecutePassSetForm(*FBook);
        // A new idle time counts from now on.
        UpdateIdleWatch();
    }
    else if (name == QLatin1String("actoptimize"))
        ExecuteOptimizeBookForm(FBook->ActiveBookFile());
    else if (name == QLatin1String("actbackupfile"))
        ExecuteManulBackUpForm(*FBook);
    else if (name == QLatin1String("actrestorefile"))
        actrestorefileExecute();
    else if (name == QLatin1String("actprint")) {
        if (TCommPage *page = CurrentPageForm())
            page->Print();
    } else if (name == QLatin1String("actclose"))
        close();
    else if (name == QLatin1String("actnewaccount"))
        actnewaccountExecute();
    else if (name == QLatin1String("actenterloan"))
        actenterloanExecute();
    else if (name == QLatin1String("actalert"))
        actalertExecute();
    else if (name == QLatin1String("actoption"))
        ExecuteOptionForm(0);
    else if (name == QLatin1String("atCustomHome")) {
        // The home customisation: a new home page shows the choice.
        if (const TVtCommandHandler customise = VtCommand(QStringLiteral("actcustomhome")); customise && customise())
            ShowHome();
    }
    else if (name == QLatin1String("actCalc"))
        QProcess::startDetached(CalculatorProgram(), {});
    else if (name == QLatin1String("actprogramupdate"))
        VtStartUpgrade();
    else if (name == QLatin1String("acthelpfile"))
        ShowHelpContents();
    else if (name == QLatin1String("acthelptopic"))
        ::ShowHelpTopic(FCurrentTopicID);
    else if (name == QLatin1String("actpostsuggest"))
        VtOpenWebAddress(WebAddressSetting(QStringLiteral("Suggest")));
    else if (name == QLatin1String("atvisitHome"))
        VtOpenWebAddress(WebAddressSetting(QStringLiteral("Home")));
    else if (name == QLatin1String("actabout"))
        ExecuteAboutForm();
    else if (name == QLatin1String("atMiniMize"))
        atMiniMizeExecute();
    else if (name == QLatin1String("atMaximize"))
        atMaximizeExecute();
    UpdateCommands();
}

QString TVtMainForm::ReportItemTarget(const QString &itemName)
{
    for (const TReportItemDef &def : kReportItems) {
        if (itemName == QLatin1String(def.name))
            return BookUsable() && PageAvailable(def.tag) ? QStringLiteral("page:") + VtEnumName(def.tag) : QString();
    }
    return QString();
}

void TVtMainForm::RefreshActivePage()
{
    if (TCommPage *page = CurrentPageForm())
        page->ActivatePage();
}

int TVtMainForm::FirstAccountOfType(const QList<int> &types)
{
    TGlobalObject *global = VtGlobalObject();
    if (!global || !BookUsable())
        return 0;
    TAccount *accounts = nullptr;
    try {
        accounts = AcctList(*global);
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "the account list cannot be read:" << VtExceptionMessage(e);
        return 0;
    }
    if (!accounts)
        return 0;
    for (int i = 0; i < accounts->Count(); ++i) {
        const auto *item = dynamic_cast<const TAcctBasicItem *>(accounts->Items(i));
        if (item && types.contains(item->AcctType()) && !item->WriteOff())
            return item->ID();
    }
    return 0;
}

void TVtMainForm::ShowAcctList(int acctType, TPageTag pageTag)
{
    int id = FirstAccountOfType({acctType});
    if (id <= 0) {
        if (const TVtAddAccountWizard wizard = VtAddAccountWizard())
            wizard(this, acctType);
        id = FirstAccountOfType({acctType});
        BringToFront();
    }
    if (id > 0)
        ShowPage(pageTag, id);
}

void TVtMainForm::actnewaccountExecute()
{
    const TVtAddAccountWizard wizard = VtAddAccountWizard();
    const QList<int> ids = wizard ? wizard(this, 10) : QList<int>();
    if (!ids.isEmpty()) {
        const int id = ids.first();
        if (IsAccountId(id))
            ShowPage(GetAcctPageTag(id), id);
        else
            ShowPage(ptAcctGridListPage, id);
    }
    BringToFront();
}

bool TVtMainForm::IsAccountId(int id)
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return false;
    TAccount *accounts = AcctList(*global);
    for (int i = 0; accounts && i < accounts->Count(); ++i) {
        if (accounts->Items(i)->ID() == id)
            return true;
    }
    return false;
}

void TVtMainForm::actenterloanExecute()
{
    int id = FirstAccountOfType({43, 52});
    if (id <= 0) {
        if (const TVtAddAccountWizard wizard = VtAddAccountWizard())
            wizard(this, 80);
        id = FirstAccountOfType({43, 52});
        BringToFront();
    }
    if (id > 0)
        ShowPage(ptAcctRightDebtPage, id);
}

void TVtMainForm::actalertExecute()
{
    if (FBook && FBook->Opened() && BookLocked() && !AskPassword())
        return;
    StopAlertBlink();
    if (const TVtCommandHandler handler = VtCommand(QStringLiteral("actalert")))
        handler();
    UpdateAlertCount();
}

void TVtMainForm::BringToFront()
{
    if (isVisible()) {
        raise();
        activateWindow();
    }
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
    // The recent books show their names; the tooltip tells where each is.
    mnuFile->setToolTipsVisible(true);
    fill(mnuFile, {"actclose"});

    mnuEnter = addMenu(QStringLiteral("mnuEnter"), QStringLiteral("记账(&J)"));
    fill(mnuEnter, {"actwastebook", "-", "actnewaccount", "-"});
    mnuSelectAcct = addSubMenu(mnuEnter, QStringLiteral("mnuSelectAcct"), QStringLiteral("选择账户记账"));
    connect(mnuSelectAcct, &QMenu::aboutToShow, this, &TVtMainForm::FillAccountMenu);
    fill(mnuEnter, {"-", "actgroup", "-", "actenterfix", "actenterforeign", "actbankfinance", "-", "actentersecurity",
                    "actenterfund", "actenterbond", "actentergold", "actenterotherinve", "-", "actentervaluable",
                    "actenterloan", "-", "actenterinsure", "-"});
    mnuRegister = addSubMenu(mnuEnter, QStringLiteral("mnuRegister"), QStringLiteral("登记簿"));
    connect(mnuRegister, &QMenu::aboutToShow, this, &TVtMainForm::FillRegisterMenu);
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
        FReportItems << item;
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

    // The two buttons at the right of the menu bar.
    auto *corner = new QWidget(menuBar());
    auto *cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    btnSkin = new QToolButton(corner);
    btnSkin->setObjectName(QStringLiteral("btnSkin"));
    btnSkin->setText(QStringLiteral("换肤"));
    btnSkin->setAutoRaise(true);
    connect(btnSkin, &QToolButton::clicked, this, &TVtMainForm::ShowSkinPicker);
    auto *contact = new QToolButton(corner);
    contact->setObjectName(QStringLiteral("btnContact"));
    contact->setText(QStringLiteral("联系我们"));
    contact->setAutoRaise(true);
    connect(contact, &QToolButton::clicked, this, [] { ExecuteAboutForm(); });
    cornerLayout->addWidget(btnSkin);
    cornerLayout->addWidget(contact);
    menuBar()->setCornerWidget(corner, Qt::TopRightCorner);

    // Whether a command can run is asked again whenever a menu opens (the
    // print item follows the page on show).
    for (QMenu *menu : {mnuFile, mnuEnter, mnuPlan, mnuReport, mnuSetup, mnuTool, mnuHelp})
        connect(menu, &QMenu::aboutToShow, this, &TVtMainForm::UpdateCommands);
}

void TVtMainForm::FillAccountMenu()
{
    for (QMenu *old : mnuSelectAcct->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    mnuSelectAcct->clear();
    // The sixteen type submenus, in their order; a type's submenu by code.
    static const char *const kTypeMenus[] = {"现金", "储值", "定期", "信用卡", "活期", "股票", "开放式基金", "债券",
                                             "外汇交易", "保险", "银行理财产品", "黄金", "其它投资", "重大资产",
                                             "借款和贷款", "证券资金"};
    static const QHash<int, QString> kTypeMenuOf = {
        {10, QStringLiteral("现金")},       {11, QStringLiteral("活期")},         {12, QStringLiteral("定期")},
        {13, QStringLiteral("外汇交易")},   {14, QStringLiteral("证券资金")},     {15, QStringLiteral("储值")},
        {20, QStringLiteral("股票")},       {21, QStringLiteral("开放式基金")},   {22, QStringLiteral("债券")},
        {23, QStringLiteral("其它投资")},   {24, QStringLiteral("保险")},         {25, QStringLiteral("银行理财产品")},
        {26, QStringLiteral("黄金")},       {43, QStringLiteral("借款和贷款")},   {52, QStringLiteral("借款和贷款")},
        {80, QStringLiteral("借款和贷款")}, {44, QStringLiteral("重大资产")},     {50, QStringLiteral("信用卡")},
    };
    QHash<QString, QMenu *> menus;
    for (const char *caption : kTypeMenus) {
        QMenu *menu = mnuSelectAcct->addMenu(QString::fromUtf8(caption));
        menus.insert(QString::fromUtf8(caption), menu);
    }
    TGlobalObject *global = VtGlobalObject();
    if (!global || !BookUsable())
        return;
    TAccount *accounts = AcctList(*global);
    for (int i = 0; accounts && i < accounts->Count(); ++i) {
        const auto *item = dynamic_cast<const TAcctBasicItem *>(accounts->Items(i));
        if (!item || item->Hide() || item->WriteOff() || !kTypeMenuOf.contains(item->AcctType()))
            continue;
        QMenu *menu = menus.value(kTypeMenuOf.value(item->AcctType()));
        QAction *entry = menu->addAction(item->Name());
        entry->setObjectName(QStringLiteral("selectacctitem") + QString::number(i));
        entry->setData(item->ID());
        connect(entry, &QAction::triggered, this, [this, entry] {
            const int id = entry->data().toInt();
            ShowPage(GetAcctPageTag(id), id);
        });
    }
    for (QMenu *menu : std::as_const(menus))
        menu->menuAction()->setEnabled(!menu->isEmpty());
}

void TVtMainForm::FillRegisterMenu()
{
    mnuRegister->clear();
    mnuRegister->addAction(ProxyItem(mnuRegister, QStringLiteral("timadminregister"), Action(QStringLiteral("actadminregister"))->text(),
                                     Action(QStringLiteral("actadminregister"))));
    mnuRegister->addSeparator();
    TGlobalObject *global = VtGlobalObject();
    if (!global || !BookUsable())
        return;
    try {
        TVtQueryPtr query = global->OpenSql(QStringLiteral("SELECT * FROM AcctRegister"));
        int row = 0;
        for (query->First(); !query->Eof(); query->Next()) {
            QAction *entry = mnuRegister->addAction(query->FieldByName(QStringLiteral("RegisterName")).AsString());
            entry->setObjectName(QStringLiteral("selectregister") + QString::number(row++));
            entry->setData(query->FieldByName(QStringLiteral("RegisterID")).AsInteger());
            connect(entry, &QAction::triggered, this, [this, entry] { ShowPage(ptWasteBookPage, entry->data().toInt()); });
        }
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "the registers cannot be read:" << VtExceptionMessage(e);
    }
}

void TVtMainForm::CreateToolBar()
{
    tbrMain = new QToolBar(QStringLiteral("工具条"), this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setMovable(false);
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, tbrMain);

    FBackAction = tbrMain->addAction(QStringLiteral("后退"), this, [this] { frmdsp->SelectNextForm(false); });
    FBackAction->setObjectName(QStringLiteral("timback"));
    FForwardAction = tbrMain->addAction(QStringLiteral("前进"), this, [this] { frmdsp->SelectNextForm(true); });
    FForwardAction->setObjectName(QStringLiteral("timforward"));
    tbrMain->addSeparator();
    const struct
    {
        const char *name;
        const char *caption;
        const char *action;
    } items[] = {
        {"timhome", "财务概览", "acthome"},
        {"timwastebook", "收支记账", "actwastebook"},
        {"timaccount", "我的账户", "actaccountbalance"},
        {"timspendbook", "控制消费", "actspendbook"},
        {"timinvebook", "投资一览", "actinvebook"},
    };
    for (const auto &item : items)
        tbrMain->addAction(ProxyItem(this, QString::fromLatin1(item.name), QString::fromUtf8(item.caption),
                                     Action(QString::fromLatin1(item.action))));
    tbrMain->addAction(ProxyItem(this, QStringLiteral("timplancenter"), QStringLiteral("理财计划"),
                                 Action(QStringLiteral("actplancenter"))));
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
    // Each page of the toolbar has a key, Ctrl+1 to Ctrl+9 from the left,
    // told in its tooltip.
    int number = 0;
    for (QAction *item : tbrMain->actions()) {
        if (item == FBackAction || item == FForwardAction || item->isSeparator())
            continue;
        const QKeySequence keys(Qt::CTRL | Qt::Key(Qt::Key_1 + number++));
        item->setShortcut(keys);
        item->setToolTip(item->text() + QStringLiteral("（") + keys.toString(QKeySequence::NativeText)
                         + QStringLiteral("）"));
    }

    auto *spacer = new QWidget(tbrMain);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbrMain->addWidget(spacer);
    timnewalert = ProxyItem(this, QStringLiteral("timnewalert"), QStringLiteral("新提醒"),
                            Action(QStringLiteral("actalert")), false);
    tbrMain->addAction(timnewalert);
    timnewalert->setVisible(false); // until there are unseen alerts (UpdateAlertCount)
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
    if (program->SkinMode() == 1)
        VtApplySkin(program->SkinName());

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
    SetVtBookObject(FBook.get());

    if (!TrayStart())
        TellFailedQuitBackUp();
    if (!LoadStartBook())
        return;

    if (TrayStart()) {
        FStartInTray = true;
        MarkOwnMinimise();
        setWindowState(Qt::WindowMinimized);
        if (TrayAvailable()) {
            if (!windowIcon().isNull())
                TrayIcon->setIcon(windowIcon());
            TrayIcon->show();
        }
        ShowIdleReminder();
    }
}

bool TVtMainForm::LoadStartBook()
{
    TVtProgram *program = VtProgramObject();
    program->SetDBdamaged(false);
    FBook->SetPassVerified(false);
    // What the command line names and cannot be opened is said in a window,
    // not only on the error output.
    const QString first = FArguments.value(0);
    if (!first.isEmpty() && first != QLatin1String("/T")) {
        const QString ext = QFileInfo(first).suffix();
        if (ext != QLatin1String("vtb") && ext != QLatin1String("vtz")) {
            ShowMessageDlg(QStringLiteral("无法打开“") + first
                               + QStringLiteral("”：只能打开账簿文件（*.vtb）或账簿备份文件（*.vtz）。"),
                           mtError, mbOK);
            SetMenusVisible(false);
            return false;
        }
        if (!QFileInfo(first).isFile()) {
            ShowMessageDlg(VtBookFailureText(first, TVtBook::CheckBookFile(first)), mtError, mbOK);
            SetMenusVisible(false);
            return false;
        }
        if (ext == QLatin1String("vtz") && !TVtPack::IsBackupArchive(first)) {
            ShowMessageDlg(QStringLiteral("“") + first + QStringLiteral("”不是账簿备份文件，或者已经损坏，无法恢复。"),
                           mtError, mbOK);
            SetMenusVisible(false);
            return false;
        }
    }
    // The book about to open may be held by a copy on another computer.
    QString startBook;
    if (first.isEmpty() || first == QLatin1String("/T"))
        startBook = FBook->GetLastedFile();
    else if (QFileInfo(first).suffix() == QLatin1String("vtb"))
        startBook = first;
    if (!startBook.isEmpty() && !MayOpenHeldBook(startBook)) {
        SetMenusVisible(false);
        return false;
    }
    try {
        if (!FBook->LoadBookFile(FArguments)) {
            CloseOpenBook();
            SetMenusVisible(false);
            if (program->DBdamaged())
                ShowDBdamageForm();
            else if (QFileInfo(first).suffix() == QLatin1String("vtz") && !FBook->RestoreError().isEmpty())
                ShowMessageDlg(FBook->RestoreError(), mtError, mbOK);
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
    FOpenedThisSession = !BookLocked();
    BookOpened();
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
        MarkOwnMinimise();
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
    // Nothing of a closed book is left to cover.
    FIdleLock->Unlock();
    UpdateIdleWatch();
    ClearBookTitle();
    UpdateCommands();
    StopAlertBlink();
    UpdateAlertCount();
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
    // The file must open as a book before the book on show is given up: a
    // bad file costs the user nothing.
    const QString reason = TVtBook::CheckBookFile(ABookFile);
    if (!reason.isEmpty()) {
        ShowMessageDlg(VtBookFailureText(ABookFile, reason), mtError, mbOK);
        return false;
    }
    // Nor does a book that cannot be written or that another copy of the
    // program has open.
    const QString refusal = TVtBook::ReadOnlyBookText(ABookFile);
    if (!refusal.isEmpty()) {
        ShowMessageDlg(refusal, mtError, mbOK);
        return false;
    }
    if (!MayOpenHeldBook(ABookFile))
        return false;
    // The diaries of the book on show keep their text in it before it goes;
    // one that cannot keeps the book open.
    if (FBook->Opened()) {
        if (!VtSaveDiaries())
            return false;
        CloseOpenBook();
    }
    FOpenedThisSession = false;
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
    } catch (const std::exception &e) {
        CloseOpenBook();
        SetMenusVisible(false);
        ShowMessageDlg(VtExceptionMessage(e), mtError, mbOK);
        return false;
    }
    return FollowOpenedBook();
}

bool TVtMainForm::FollowOpenedBook()
{
    FOpenedThisSession = false;
    FBook->SetPassVerified(false);
    try {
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
    FOpenedThisSession = true;
    BookOpened();
    SetMenusVisible(true);
    ShowHome();
    SetBookTitle();
    FMruList.Add(FBook->ActiveBookFile());
    UpdateMruMenu();
    try {
        SaveMruList();
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "recent books not written:" << VtExceptionMessage(e);
    }
    UpdateCommands();
    return true;
}

bool TVtMainForm::MayOpenHeldBook(const QString &ABookFile)
{
    const TVtBookHolder holder = FBook->BookHolder(ABookFile);
    if (!holder.Held)
        return true;
    const QString held = TVtBook::BookHeldText(ABookFile, holder);
    if (!holder.OtherComputer) {
        ShowMessageDlg(held, mtError, mbOK);
        return false;
    }
    // A copy on another computer may be gone without a trace (a power cut,
    // a crash, a share that dropped): the user may take its place.
    const QString question =
        held + QStringLiteral("\n\n如果那台电脑上的程序已经不在运行（例如停电、死机或网络中断后留下了这个记录），"
                              "可以在这里打开它。如果那里仍在使用这个账簿，两处的修改会互相覆盖，账簿可能损坏。\n"
                              "要在这里打开吗？");
    if (ShowMessageDlg(question, mtWarning, mbYes | mbNo | mbDefaultNo) != mrYes)
        return false;
    if (!FBook->TakeOverBookLock(ABookFile)) {
        ShowMessageDlg(FBook->BookInUseText(ABookFile), mtError, mbOK);
        return false;
    }
    return true;
}

void TVtMainForm::BookOpened()
{
    // The idle watch runs while a book is open, however it was opened.
    UpdateIdleWatch();
    FBook->SetOnAlert([this](TPersistent *, TAlertType alertType, int poolId) { HandleBookAlert(alertType, poolId); });
    // The alerts the opening raised (due plans, the scans) and those left
    // unseen before.
    UpdateAlertCount();
}

void TVtMainForm::SetMenusVisible(bool Visible)
{
    const auto update = qScopeGuard([this] { UpdateCommands(); });
    for (const char *name : {"actdirectory", "actchangepassword", "actoptimize", "actbackupfile", "actprint"})
        Action(QString::fromLatin1(name))->setVisible(Visible);
    mnuImportExport->menuAction()->setVisible(Visible);
    tbrMain->setVisible(Visible);
    statusBar()->setVisible(Visible);
    for (QMenu *menu : {mnuEnter, mnuPlan, mnuReport, mnuSetup, mnuTool})
        menu->menuAction()->setVisible(Visible);
    frmdsp->setVisible(Visible);
    pnlnobook->setVisible(!Visible && !(FBook && FBook->Opened()));
}

void TVtMainForm::CreateNoBookPanel()
{
    auto *layout = new QVBoxLayout(pnlnobook);
    auto *hint = new QLabel(QStringLiteral("还没有打开的账簿。新建一个账簿开始记账，或者打开已有的账簿。"), pnlnobook);
    hint->setObjectName(QStringLiteral("lblnobook"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    auto *newBook = new QPushButton(QStringLiteral("新建账簿"), pnlnobook);
    newBook->setObjectName(QStringLiteral("btnNoBookNew"));
    newBook->setDefault(true);
    auto *openBook = new QPushButton(QStringLiteral("打开账簿"), pnlnobook);
    openBook->setObjectName(QStringLiteral("btnNoBookOpen"));
    connect(newBook, &QPushButton::clicked, actnewfile, &QAction::trigger);
    connect(openBook, &QPushButton::clicked, actopenfile, &QAction::trigger);
    buttons->addStretch(1);
    buttons->addWidget(newBook);
    buttons->addWidget(openBook);
    buttons->addStretch(1);
    layout->addStretch(1);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    layout->addStretch(2);
    setTabOrder(newBook, openBook);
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
        item->setToolTip(FMruList.Items().at(i));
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
    // The list changes only when the book opened (OpenBook moves it up).
    OpenBook(path);
}

void TVtMainForm::actnewfileExecute()
{
    const QString file = FBook->NewBook(QString());
    if (!file.isEmpty())
        OpenBook(file);
}

void TVtMainForm::actrestorefileExecute()
{
    // A restore replaces the open book: its diaries are saved into it first.
    if (FBook->Opened() && !VtSaveDiaries())
        return;
    const TGlobalObject *before = VtGlobalObject();
    if (!ExecuteRestoreSelectForm(*FBook)) {
        // A failed restore reopens the previous book under a new global
        // object: the pages of the old one go.
        if (VtGlobalObject() != before) {
            frmdsp->ClearPages();
            if (FBook->Opened())
                ShowHome();
        }
        UpdateCommands();
        return;
    }
    // The restored book opened in place of the old one, still under the
    // book's lock: the window follows it as after any opening (password,
    // pages, title, recent books).
    frmdsp->ClearPages();
    FollowOpenedBook();
}

void TVtMainForm::actopenfileExecute()
{
    TVtBookFileRequest request;
    request.Title = QStringLiteral("打开理财账簿文件");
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
    if (ReportItemTarget(itemName).isEmpty())
        return; // a name not in the table, or a report not in this program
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
    FCurrentTopicID = VtCurrentTopicID();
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
        // Minimised by the user (not by the program's own steps, whose state
        // changes may come back from the window system a little later).
        if (!(change->oldState() & Qt::WindowMinimized) && (windowState() & Qt::WindowMinimized)) {
            const bool own = FOwnMinimise && TrayTicks() - FOwnMinimiseAt < kOwnMinimiseWindow;
            if (!own && !FUnlocking)
                QTimer::singleShot(0, this, &TVtMainForm::MinimisedByUser);
        }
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
    // A version the user chose to skip is not urged in the status bar either.
    const TVtProgram *program = VtProgramObject();
    if (FNetAdmin->HasNewSoft()
        && VtUpgradeNoticeWanted(FNetAdmin->SoftNewVer(), program ? program->SkipVer() : Money()))
        FAdvertStrList << TVtNewsLine{QStringLiteral("Vantrel") + FNetAdmin->SoftNewVer()
                                          + QStringLiteral("发布了，请尽快升级！"),
                                      -1};
    const auto add = [this](const QList<TPushPost> &posts, const char *prefix) {
        for (const TPushPost &post : posts) {
            if (post.ShowWay != 0)
                continue;
            qint64 code = 0;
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
    // Then the alerts the household has not seen yet.
    const TVtUnseenAlertCount unseen = VtUnseenAlertCount();
    if (unseen && unseen() > 0)
        actalertExecute();
}

bool TVtMainForm::AskPassword()
{
    FUnlocking = true;
    // The prompt and its messages are the way out of the lock: not covered.
    FIdleLock->SetPrompting(true);
    const int result = ExecutePassWordForm(*FBook);
    FIdleLock->SetPrompting(false);
    FUnlocking = false;
    if (result != mrOk)
        return false;
    FIdleLock->Unlock();
    FOpenedThisSession = true;
    SetMenusVisible(true);
    return true;
}

void TVtMainForm::RestoreRequest()
{
    qCInfo(lcMain) << "restore request: window" << (isVisible() ? "visible" : "hidden");
    if (FUnlocking)
        return; // the password prompt is on show already
    // Hidden in the tray or minimised on the task bar: the window comes back.
    if (!isVisible() || isMinimized()) {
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
    } else if (FIdleLock->Locked() && BookLocked() && !AskPassword()) {
        return; // on show but locked: the windows stay covered
    }
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TVtMainForm::OpenRequest(const QString &ABookFile)
{
    RestoreRequest();
    if (FUnlocking || !FBook || BookLocked())
        return;
    if (FBook->Opened()) {
        const QString current = FBook->ActiveBookFile();
        if (TVtBook::SameBookFile(current, ABookFile))
            return;
        // A dialog still open runs its own loop inside the page that opened
        // it (an entry half typed): the book and its pages cannot go from
        // under it.
        if (QApplication::activeModalWidget()) {
            ShowMessageDlg(QStringLiteral("请先关闭正在使用的对话框，再打开账簿“") + ABookFile + QStringLiteral("”。"),
                           mtInformation, mbOK);
            return;
        }
        if (ShowMessageDlg(QStringLiteral("要关闭当前账簿“") + QFileInfo(current).completeBaseName() +
                               QStringLiteral("”，打开账簿“") + ABookFile + QStringLiteral("”吗？"),
                           mtConfirmation, mbYes | mbNo) != mrYes)
            return;
    }
    OpenBook(ABookFile);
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
    if (!AskPassword()) {
        MarkOwnMinimise();
        showMinimized();
    }
}

void TVtMainForm::MarkOwnMinimise()
{
    FOwnMinimiseAt = TrayTicks();
    FOwnMinimise = true;
}

void TVtMainForm::MinimisedByUser()
{
    // The title bar's minimise: the question and the tray, as the command
    // does; the window is minimised already.
    if (!isMinimized() || !isVisible() || FUnlocking)
        return;
    atMiniMizeExecute();
}

void TVtMainForm::atMiniMizeExecute()
{
    MinimiseWindow(true);
}

void TVtMainForm::MinimiseWindow(bool mayAsk)
{
    TVtProgram *program = VtProgramObject();
    bool alertTray = mayAsk && program
                         ? program->UserHabit()->ReadBool(QStringLiteral("Tray"), QStringLiteral("AlertTray"), true)
                         : false;
    int miniOption = program && program->MiniInTaskBar() ? 1 : 0;
    // Without a tray the window goes to the task bar: there is nothing to
    // choose, and a hidden window could not be brought back.
    const bool asked = alertTray && TrayAvailable();
    if (asked)
        ExecuteTrayOptionForm(miniOption, alertTray);
    if (miniOption == 0 && TrayAvailable()) {
        if (!windowIcon().isNull())
            TrayIcon->setIcon(windowIcon());
        TrayIcon->show();
        hide();
        if (asked)
            ShowTrayBalloon(QStringLiteral("Vantrel"), QStringLiteral("单击弹出菜单，双击恢复窗口！"));
        MarkOwnMinimise();
        setWindowState(windowState() | Qt::WindowMinimized);
    } else {
        MarkOwnMinimise();
        showMinimized();
    }
    // With the password asked after the tray the book is locked while the
    // window is away, as after the idle time: nothing of it shows or acts
    // meanwhile (an alert raised, another window), and every way back asks.
    if (program && program->PassForTray())
        LockProtectedBook();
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

void TVtMainForm::UpdateIdleWatch()
{
    const TVtProgram *program = VtProgramObject();
    if (program && program->IdleMinutes() > 0 && FBook && FBook->Opened()) {
        StartIdleWatch();
    } else if (IdleApp) {
        IdleApp->SetActive(false);
    }
}

void TVtMainForm::IdleTimeout()
{
    if (FUnlocking)
        return; // the password is being asked already
    // A backup or optimisation under way is watched: the lock waits for the
    // next idle time, which comes without a key press or mouse move, so a
    // user gone while the work ran finds the book locked after it.
    if (VtBookJobRunning()) {
        if (IdleApp)
            IdleApp->Rearm();
        return;
    }
    // A protected book is locked: its password was given for the time the
    // user was there. No question is asked while nobody is there.
    const bool locking = LockProtectedBook();
    // Already in the tray or on the task bar: nothing more to do.
    if (!isVisible() || isMinimized())
        return;
    MinimiseWindow(!locking);
}

bool TVtMainForm::LockProtectedBook()
{
    if (!FBook || !FBook->Opened() || !FBook->PassVerified())
        return false;
    bool protectedBook = true;
    try {
        protectedBook = FBook->PassWordProtected();
    } catch (const std::exception &) {
        protectedBook = true;
    }
    if (!protectedBook)
        return false;
    // From here BookLocked() holds until the password is given again: the
    // one state every window, command, alert and way back asks.
    FBook->SetPassVerified(false);
    SetMenusVisible(false);
    // The alert window shows the book's figures and acts on the book.
    if (AlertWin)
        AlertWin->CloseWindow();
    // Every window is covered where it is, with what was typed into it.
    FIdleLock->Lock();
    return true;
}

// --- quitting -------------------------------------------------------------------

void TVtMainForm::closeEvent(QCloseEvent *event)
{
    if (!QuitSequence()) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
}

bool TVtMainForm::QuitSequence()
{
    // Already ending: the quit backup runs beside the window.
    if (FQuitBackUpRunning)
        return false;
    // The book is being backed up or compacted beside the window: the
    // program ends only after that work (its window says how far it is).
    if (VtBookJobRunning()) {
        ShowMessageDlg(QStringLiteral("正在处理账簿，请等待完成后再退出。"), mtInformation, mbOK);
        return false;
    }
    // Quitting closes the covered windows (the diary saves its text into
    // the book): only for whoever gives the password.
    if (!WindowDown && FIdleLock->Locked() && BookLocked() && !AskPassword())
        return false;
    // The diary windows go first, each saving its day or asking about a book
    // already closed; one that stays open keeps the program running.
    if (!WindowDown && !VtCloseDiaries())
        return false;
    if (FNetAdmin)
        FNetAdmin->Stop();
    StopAlertBlink();
    if (WindowDown)
        return true;
    TVtProgram *program = VtProgramObject();
    const int quitWay = program ? program->QuitWay() : 2;
    if (program && program->SoundQuit() && !TrayStart() && quitWay != 2)
        program->PlayMusic(program->SoundQuitFile());
    if (!FBook || FBook->ActiveBookFile().isEmpty())
        return true;
    switch (quitWay) {
    case 0:
        if (FBook->Opened()) {
            if (ExecuteQuitBackupForm(*FBook) == mrCancel)
                return false; // the program keeps running with its book
            CloseBookAndSaveMru();
        }
        break;
    case 1:
        // Only a book that was opened and given its password in this run is
        // backed up: a book that never opened, or whose password was refused,
        // would push a good automatic backup out of the kept ones.
        if (FOpenedThisSession && FBook->Opened()) {
            const QString book = FBook->ActiveBookFile();
            const QString backFile = FBook->GetAutoBackUpFileName();
            CloseBookAndSaveMru();
            QuitBackUp(book, backFile);
        } else {
            CloseBookAndSaveMru();
        }
        break;
    default:
        CloseBookAndSaveMru();
        break;
    }
    return true;
}

void TVtMainForm::QuitBackUp(const QString &book, const QString &backFile)
{
    // The backup of a large book takes a while: it runs beside the window,
    // whose hint shows how far it is and offers "取消". The hint holds the
    // program's input meanwhile (the closed book takes no commands).
    const QString key = VtBookKey();
    const auto work = FQuitBackUpWork;
    QString damage;
    // The book is closed already: nothing to close to edits.
    TVtBookJob job(QString(), [&damage, work, book, backFile, key](TVtJobControl &control) {
        return work ? work(book, backFile, control) : TVtBook::PackQuitBackUp(book, backFile, key, &control, damage);
    });
    auto *hint = new TBackHintForm();
    hint->setWindowModality(Qt::ApplicationModal);
    hint->SetJob(&job.Control());
    hint->show();
    FQuitBackUpRunning = true;
    job.Start();
    const TVtBookJobResult result = job.Wait();
    FQuitBackUpRunning = false;
    hint->SetJob(nullptr);
    const bool packed = result.Done();
    if (!result.Error.isEmpty())
        qCWarning(lcMain).noquote() << "the automatic backup failed:" << result.Error;
    if (packed) {
        FBook->RecordQuitBackUp(book, backFile, damage);
    } else if (result.Outcome == TVtJobOutcome::Cancelled) {
        // Asked for: nothing to tell at the next start, and the hint says
        // what the user chose before the program ends.
        qCInfo(lcMain).noquote() << "the automatic backup was cancelled:" << backFile;
        hint->lblHint->setText(QStringLiteral("已取消自动备份，本次退出没有备份账簿。"));
    } else {
        qCWarning(lcMain).noquote() << "the automatic backup was not made:" << backFile;
        // Nobody is left to read a message now: the next start says it.
        VtSetSettingValue(QString::fromLatin1(kFailedQuitBackUpKey), backFile);
        VtSetSettingValue(QString::fromLatin1(kGoneQuitBackUpBookKey), QFileInfo::exists(book) ? QString() : book);
    }
    VtWaitPumpingMessages(FQuitHintMSecs);
    hint->close();
}

void TVtMainForm::TellFailedQuitBackUp()
{
    const QString backFile = VtSettingValue(QString::fromLatin1(kFailedQuitBackUpKey), QString()).toString();
    if (backFile.isEmpty())
        return;
    VtSetSettingValue(QString::fromLatin1(kFailedQuitBackUpKey), QString());
    const QString goneBook = VtSettingValue(QString::fromLatin1(kGoneQuitBackUpBookKey), QString()).toString();
    VtSetSettingValue(QString::fromLatin1(kGoneQuitBackUpBookKey), QString());
    if (!goneBook.isEmpty()) {
        ShowMessageDlg(QStringLiteral("上次退出时的自动备份没有完成：账簿文件“") + QDir::toNativeSeparators(goneBook)
                           + QStringLiteral("”在程序运行时被移动或删除了。请从账簿现在的位置打开它，并立即手动备份一次。"),
                       mtWarning, mbOK);
        return;
    }
    ShowMessageDlg(QStringLiteral("上次退出时的自动备份没有完成，备份文件“") + backFile
                       + QStringLiteral("”没有写成。请检查备份文件夹是否存在、可以写入，并立即手动备份一次。"),
                   mtWarning, mbOK);
}

void TVtMainForm::EndSession(bool quit)
{
    WindowDown = true;
    if (FNetAdmin)
        FNetAdmin->Stop();
    // The session may end at once: the diaries are saved without a question.
    VtSaveDiaries();
    CloseBookAndSaveMru();
    // The book is closed: the covered windows may go with the program.
    FIdleLock->Unlock();
    if (!quit)
        return;
    // A dialog still open runs its own event loop inside the page that
    // opened it, and mostly lives on that page's stack: the window and its
    // pages cannot be taken down from inside that loop, nor the loop left
    // for code that would go on with the book just closed. Everything is
    // saved by now; the preferences are written as at any end, and the
    // program ends here.
    if (QApplication::activeModalWidget()) {
        // A job still at work (the automatic backup of the book just
        // closed) stops first and leaves no half-written archive.
        VtEndBookJobs();
        if (TVtProgram *program = VtProgramObject()) {
            SetVtProgramObject(nullptr);
            delete program;
        }
        std::_Exit(0);
    }
    close();
}

void VtWaitPumpingMessages(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// --- tray ------------------------------------------------------------------------

void TVtMainForm::CreateTray()
{
    TrayIcon = new QSystemTrayIcon(this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(QStringLiteral("Vantrel"));
    if (!windowIcon().isNull())
        TrayIcon->setIcon(windowIcon());

    TrayMenu = new QMenu(this);
    TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
    QAction *open = TrayMenu->addAction(QStringLiteral("打开软件"), this, [this] {
        TrayTimer->stop();
        atMaximize->trigger();
    });
    open->setObjectName(QStringLiteral("tmiopen"));
    TrayMenu->addSeparator();
    FTrayAlert = ProxyItem(TrayMenu, QStringLiteral("tmialert"), QStringLiteral("近期提醒"), Action(QStringLiteral("actalert")));
    TrayMenu->addAction(FTrayAlert);
    FTraySeparators << TrayMenu->addSeparator();
    FTrayExpense = TrayMenu->addAction(QStringLiteral("记收支"), this, [this] {
        if (BookLocked() && !AskPassword())
            return;
        if (const TVtCommandHandler handler = VtCommand(QStringLiteral("trayexpense")))
            handler();
    });
    FTrayExpense->setObjectName(QStringLiteral("tmiexpense"));
    FTraySeparators << TrayMenu->addSeparator();
    FTrayTransfer = TrayMenu->addAction(QStringLiteral("记转账"), this, [this] {
        if (BookLocked() && !AskPassword())
            return;
        if (const TVtCommandHandler handler = VtCommand(QStringLiteral("traytransfer")))
            handler();
    });
    FTrayTransfer->setObjectName(QStringLiteral("tmitransfer"));
    FTraySeparators << TrayMenu->addSeparator();
    TrayMenu->addAction(ProxyItem(TrayMenu, QStringLiteral("tmiabout"), QStringLiteral("关于本软件"), Action(QStringLiteral("actabout"))));
    TrayMenu->addSeparator();
    TrayMenu->addAction(ProxyItem(TrayMenu, QStringLiteral("tmiclose"), QStringLiteral("退出"), actclose));
    connect(TrayMenu, &QMenu::aboutToShow, this, &TVtMainForm::TrayMenuOpening);
    TrayIcon->setContextMenu(TrayMenu);

    TrayTimer = new QTimer(this);
    TrayTimer->setObjectName(QStringLiteral("TrayTimer"));
    TrayTimer->setInterval(250);
    connect(TrayTimer, &QTimer::timeout, this, &TVtMainForm::TrayTimerTimer);
    FTrayClock.start();
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            TrayLeftPress(QCursor::pos());
        else if (reason == QSystemTrayIcon::DoubleClick)
            TrayDoubleClick();
    });
}

qint64 TVtMainForm::TrayTicks() const
{
    return TrayClock ? TrayClock() : FTrayClock.elapsed();
}

void TVtMainForm::TrayLeftPress(const QPoint &point)
{
    if (!TrayMenu)
        return;
    TrayLeftClickPoint = point;
    TrayLeftClickTime = TrayTicks();
    if (!TrayTimer->isActive())
        TrayTimer->start();
}

void TVtMainForm::TrayTimerTimer()
{
    // A second click within 500 ms is the double click: no menu.
    if (TrayTicks() - TrayLeftClickTime < kTrayMenuDelay)
        return;
    TrayTimer->stop();
    QCoreApplication::processEvents();
    TrayMenu->popup(TrayLeftClickPoint);
}

void TVtMainForm::TrayDoubleClick()
{
    TrayTimer->stop();
    atMaximize->trigger();
}

void TVtMainForm::TrayMenuOpening()
{
    TrayTimer->stop();
    const bool book = FBook && FBook->Opened();
    FTrayAlert->setVisible(book);
    FTrayExpense->setVisible(book);
    FTrayTransfer->setVisible(book);
    FTrayExpense->setEnabled(book && VtCommandRegistered(QStringLiteral("trayexpense")));
    FTrayTransfer->setEnabled(book && VtCommandRegistered(QStringLiteral("traytransfer")));
    for (QAction *separator : std::as_const(FTraySeparators))
        separator->setVisible(book);
}

// --- alerts -------------------------------------------------------------------------

void TVtMainForm::HandleBookAlert(TAlertType AType, int APoolID)
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    int way = -1;
    QString detail;
    try {
        TVtQueryPtr query = global->OpenSql(
            QStringLiteral(" SELECT A.AlertWay,B.* FROM AlertSet A,AlertPool B WHERE A.AlertType=B.AlertType AND "
                           "A.AlertType=:AType AND B.ID=:ID"),
            QVariantList{int(AType), APoolID});
        if (query->IsEmpty())
            return;
        way = query->FieldByName(QStringLiteral("AlertWay")).AsInteger();
        detail = query->FieldByName(QStringLiteral("Detail")).AsString();
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "the alert cannot be read:" << VtExceptionMessage(e);
        return;
    }
    UpdateAlertCount();
    // A locked book shows nothing of itself: the alert waits unseen in the
    // pool, as those raised while a tray start opened the book do.
    if (BookLocked())
        return;
    // An alert goes where the household can read it: while the alert list
    // is not there to open, or no page is shown for the warning bar, it is
    // shown in the alert window. The pool row stays unseen either way.
    if (way == 1 && !VtCommandRegistered(QStringLiteral("actalert")))
        way = 2;
    if (way == 0 && !CurrentPageForm())
        way = 2;
    switch (way) {
    case 1: // awList
        StartAlertBlink();
        break;
    case 2: // awBallon
        ShowAlertMessage(APoolID, detail);
        break;
    case 0: // awTopHint
        CurrentPageForm()->AddTopWarn(APoolID, detail);
        break;
    default:
        break;
    }
}

bool TVtMainForm::FollowToday()
{
    // Entries made under an open dialog or inside another piece of work
    // would meet it half done; the next tick tries again.
    TGlobalObject *global = VtGlobalObject();
    if (!FBook || !FBook->Opened() || !global || global->InTrans() || QApplication::activeModalWidget())
        return false;
    try {
        if (!FBook->FollowToday())
            return false;
    } catch (const std::exception &e) {
        // As at opening: the day's work that failed is told, and the book
        // stays open.
        ShowMessageDlg(VtExceptionMessage(e), mtError, mbOK);
    }
    UpdateAlertCount();
    // The page on show takes in the day's entries; a locked book shows none.
    if (!BookLocked())
        RefreshActivePage();
    return true;
}

void TVtMainForm::UpdateAlertCount()
{
    if (!timnewalert)
        return;
    const TVtUnseenAlertCount source = VtUnseenAlertCount();
    const int count = source && FBook && FBook->Opened() ? source() : 0;
    timnewalert->setVisible(count > 0);
    timnewalert->setToolTip(QStringLiteral("有") + QString::number(count) + QStringLiteral("条新提醒"));
}

void TVtMainForm::StartAlertBlink()
{
    BlinkTimer->start();
    const TVtProgram *program = VtProgramObject();
    if (program && program->SoundAlert())
        VtProgramObject()->PlayMusic(program->SoundAlertFile());
}

void TVtMainForm::StopAlertBlink()
{
    if (!BlinkTimer)
        return;
    BlinkTimer->stop();
    FBlinkOn = false;
    if (QWidget *button = tbrMain->widgetForAction(timnewalert))
        VtSetTextRole(button, QString());
}

void TVtMainForm::BlinkTimerTimer()
{
    FBlinkOn = !FBlinkOn;
    if (QWidget *button = tbrMain->widgetForAction(timnewalert))
        VtSetTextRole(button, FBlinkOn ? QStringLiteral("negative") : QString());
}

void TVtMainForm::ShowAlertMessage(int poolId, const QString &detail)
{
    if (!AlertWin) {
        AlertWin = new TVtAlertWindow(this);
        connect(AlertWin, &TVtAlertWindow::LinkClicked, this, [this](const QString &link) {
            // A link changes the book: only with its password given.
            if (BookLocked() && (FUnlocking || !AskPassword()))
                return;
            bool ok = false;
            const int id = link.toInt(&ok);
            if (ok) {
                try {
                    if (TGlobalObject *global = VtGlobalObject())
                        if (TAlertMasterBase *alerts = global->AlertList())
                            alerts->DeferAlert(id);
                } catch (const std::exception &e) {
                    qCWarning(lcMain).noquote() << "the alert was not deferred:" << VtExceptionMessage(e);
                }
            }
            AlertWin->NextOrClose();
        });
    }
    // The detail is the book's text: it goes in as text, not as markup.
    AlertWin->AddMessage(detail.toHtmlEscaped() + QStringLiteral(" (<a href=\"") + QString::number(poolId)
                         + QStringLiteral("\">本月不再提醒</a>)"));
    AlertWin->ShowFirst();
}

// --- the alert window ---------------------------------------------------------------

TVtAlertWindow::TVtAlertWindow(QWidget *parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AlertWin"));
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_ShowWithoutActivating);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setTextFormat(Qt::RichText);
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblMessage, &QLabel::linkActivated, this, &TVtAlertWindow::LinkClicked);
    btnPrior = new QToolButton(this);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnPrior->setText(QStringLiteral("<"));
    btnPrior->setToolTip(QStringLiteral("上一条"));
    btnNext = new QToolButton(this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setText(QStringLiteral(">"));
    btnNext->setToolTip(QStringLiteral("下一条"));
    btnClose = new QToolButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("×"));
    btnClose->setToolTip(QStringLiteral("关闭"));
    connect(btnPrior, &QToolButton::clicked, this, [this] { ShowMessage(FCurrent - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { ShowMessage(FCurrent + 1); });
    connect(btnClose, &QToolButton::clicked, this, &TVtAlertWindow::CloseWindow);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPrior);
    buttons->addWidget(btnNext);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(lblMessage, 1);
    setFixedSize(300, 140);
    HideTimer = new QTimer(this);
    HideTimer->setSingleShot(true);
    HideTimer->setInterval(10000);
    connect(HideTimer, &QTimer::timeout, this, &TVtAlertWindow::CloseWindow);
}

void TVtAlertWindow::AddMessage(const QString &html)
{
    FMessages << html;
}

void TVtAlertWindow::ShowFirst()
{
    ShowMessage(0);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.right() - width(), area.bottom() - height());
    }
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setStartValue(150.0 / 255.0);
    fade->setEndValue(1.0);
    fade->setDuration(400);
    show();
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    HideTimer->start();
}

void TVtAlertWindow::ShowMessage(int index)
{
    if (FMessages.isEmpty())
        return;
    FCurrent = qBound(0, index, int(FMessages.size()) - 1);
    lblMessage->setText(FMessages.at(FCurrent));
    btnPrior->setEnabled(FCurrent > 0);
    btnNext->setEnabled(FCurrent + 1 < FMessages.size());
}

void TVtAlertWindow::NextOrClose()
{
    if (FCurrent + 1 >= FMessages.size())
        CloseWindow();
    else
        ShowMessage(FCurrent + 1);
}

void TVtAlertWindow::CloseWindow()
{
    HideTimer->stop();
    FMessages.clear();
    FCurrent = 0;
    hide();
}

// --- skins ---------------------------------------------------------------------------

void TVtMainForm::ShowSkinPicker()
{
    if (!SkinPicker)
        SkinPicker = new TSkinPickerForm(this);
    SkinPicker->adjustSize();
    SkinPicker->move(btnSkin->mapToGlobal(QPoint(btnSkin->width() - SkinPicker->width(), btnSkin->height())));
    SkinPicker->show();
}
