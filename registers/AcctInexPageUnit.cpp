/*
 * Runs the register page of an account with income and expense: a paged transaction grid, an
 * overview with charts, and a tab of coming plans and category limits. InitializeVar must find the
 * account first; LoadToGrid then hands its statements to the pager, which has FillRow write the
 * rows, and UpdateBalance works the balances back from the account's current one. Each row keeps
 * its category ID with its transaction ID, which the grid menu reads. Selecting a row drives the
 * month's total and the two limit bars. Dialogs that change the book are followed by a reload, and
 * the chart last drawn is remembered by the chart menu's title.
 */
#include "AcctInexPageUnit.h"

#include "VtGridTotals.h"
#include "VtRegisterPager.h"

#include "VtChartPrint.h"
#include "VtRegisterData.h"

#include "VtChart.h"
#include "VtProgressLook.h"
#include "VtSplitHint.h"

#include "VtCommandGate.h"

#include "ALProgressBar.h"
#include "ApportTransactFrm.h"
#include "ModalFrm.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtEntryServices.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlanEntry.h"
#include "VtPlanningBase.h"
#include "VtRegisterServices.h"
#include "VtSummary.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"
#include "VtTransactRightDebt.h"
#include "VtUiServices.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QValueAxis>

namespace {

// The chart series of income and of expense (amounts in the grid keep the
// text colour: their column says which they are).
QColor IncomeColor()
{
    // fromRgba keeps the alpha part of the theme value; the QColor constructor that takes a QRgb
    // would ignore it.
    return QColor::fromRgba(VtThemeColor::Income);
}
QColor ExpenseColor()
{
    return QColor::fromRgba(VtThemeColor::Expense);
}

// The last day of the day's month, leap years included: 10 February 2024 gives 29 February 2024.
TDateTime MonthEnd(const TDateTime &day)
{
    const QDate d = day.Date();
    return TDateTime::Encode(d.year(), d.month(), d.daysInMonth());
}

// "14年01月"
QString MonthLabel(int year, int month)
{
    return VtChartMonthLabel(year, month);
}

// Makes a flat text button that looks like a link. The parent owns it, and its caption may be
// replaced later, as SetLimitInfo does with the limit links.
QToolButton *LinkButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    VtSetTextRole(b, QStringLiteral("link"));
    return b;
}

// These names are keys as well as menu texts: DrawAcctChart compares the chosen item's text with
// the same literals. A name changed here alone would match no branch there and leave the chart
// without a series.
const char *const kChartNames[] = {"账户收支对比图", "账户收入比例图", "账户支出比例图",
                                   "月收支对比图",   "月余额走势图",   "月节余走势图"};

// One bar set with its labels kept as the charts keep them.
QBarSet *NewBarSet(const QString &title, const QStringList &labels, const QList<double> &values, const QColor &color)
{
    auto *set = new QBarSet(title);
    set->append(values);
    VtSetSeriesColor(set, color.rgba());
    // Dynamic properties do not change how Qt draws the set; they let code that is handed just the
    // set find its labels, title and kind of marks again.
    set->setProperty("vtLabels", labels);
    set->setProperty("vtTitle", title);
    set->setProperty("vtMarks", QStringLiteral("value"));
    return set;
}

// The series must already be in the chart when this is called, and the axes are added to the chart
// before they are attached: Qt refuses to attach an axis to a series when either is not part of
// the chart. The chart owns both axes from then on.
void AttachAxes(QChart *chart, QAbstractSeries *series, const QStringList &labels, bool showLabels)
{
    auto *x = new QBarCategoryAxis(chart);
    x->append(labels);
    x->setLabelsVisible(showLabels);
    // Month labels stand upright so a year and a month of them fit under
    // the bars: slanted, the first and the last reach past the axis's ends
    // and the chart leaves them out.
    if (labels.size() > 4)
        x->setLabelsAngle(-90);
    // Without this Qt shortens a label that does not fit its category and ends it with dots.
    x->setTruncateLabels(false);
    auto *y = new QValueAxis(chart);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

// What moved into and out of the account each month since one year back,
// as its register's 收入 and 支出 columns show it.
struct TMonthRow
{
    QString Label;
    Money Income;
    Money Expense;
};
// Turns the flows from twelve months back until now into labelled rows, in the order they are
// delivered. Both month bar charts draw from these rows, so their figures agree.
QList<TMonthRow> MonthRows(int acctId)
{
    QList<TMonthRow> rows;
    for (const TVtMonthFlow &month : VtAcctMonthFlows(VtRequireGlobal(), acctId, TDateTime::Today().AddMonths(-12),
                                                      TVtFlowCurrency::Account))
        rows << TMonthRow{MonthLabel(month.Year, month.Month), month.In, month.Out};
    return rows;
}

// Draws one slice for each row of the statement. The statement must give the name in its first
// column and the amount in its second, and take the account ID as its single parameter. The label
// list is filled in step with the slices, so entry i belongs to slice i.
void DrawPie(QChart *chart, const QString &sql, int acctId, const QString &title)
{
    auto *pie = new QPieSeries(chart);
    pie->setName(title);
    QStringList labels;
    TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, QVariantList{acctId});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString name = NullToStr(q->Fields(0).Value());
        labels << name;
        pie->append(name, NullToCurr(q->Fields(1).Value()).ToDouble());
    }
    pie->setProperty("vtMarks", QStringLiteral("labelPercent"));
    pie->setProperty("vtLabels", labels);
    chart->addSeries(pie);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
}

} // namespace

// Builds the whole page in an order that matters: the grid's columns first, then the actions, then
// the buttons, links and menus that trigger them. AddEntryButton and the link connections use the
// action pointers at once, so an action must be created before the control that stands for it.
TAcctInexPage::TAcctInexPage(QWidget *parent) : TBaseEnterPage(parent)
{
    setObjectName(QStringLiteral("AcctInexPage"));
    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QStringLiteral("交易流水号"), QStringLiteral("交易类型"), QString(), QStringLiteral("日期"),
                            QStringLiteral("收支类型"), QStringLiteral("收入"), QStringLiteral("支出"),
                            QStringLiteral("人员"), QStringLiteral("备注"), QStringLiteral("标签"),
                            QStringLiteral("余额")});
    // Names and widths are indexed by column number and go with the headers above, so a new column
    // needs an entry at the same place in all three. A name left out would be a null pointer. The
    // column switches below find their columns by these names.
    const char *names[colCount] = {"tranid", "trantype", "flag",    "trandate", "trancaption", "debita",
                                   "credita", "payee",   "comment", "trantag",  "balance"};
    // Width 0 keeps the transaction ID, the type and the tag out of sight, yet their cells are
    // filled: the ID and the type are read back by the page, and the tag has a switch of its own.
    const int widths[colCount] = {0, 0, 20, 80, 150, 80, 80, 70, 150, 0, 90};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        GridMaster->SetColWidths(c, widths[c]);
    }
    for (int c : {int(colDebit), int(colCredit), int(colBalance)})
        GridMaster->SetMoneyColumn(c);
    GridMaster->SetEmptyText(QStringLiteral("这段时间还没有收支记录，点击“新增收支”开始"));
    SetAllowCustomGridMaster(true);
    const char *colItems[][2] = {{"flag", "标识"},   {"trandate", "日期"}, {"trancaption", "收支类型"},
                                 {"debita", "收入"}, {"credita", "支出"}, {"payee", "人员"},
                                 {"comment", "备注"}, {"trantag", "标签"}, {"balance", "余额"}};
    for (const auto &item : colItems)
        AddColumnSwitch(QString::fromLatin1(item[0]), QString::fromUtf8(item[1]));
    // A running balance depends on the order of the rows, so it is worked out again after a sort.
    // The -1 lets UpdateBalance find the last filled row itself.
    connect(GridMaster, &VtGrid::ClickSort, this, [this](int) { UpdateBalance(GridMaster, FAcctObject, -1); });

    // --- the entry actions
    actaddinex = NewAction("actaddinex", QStringLiteral("新增收支"));
    atexpense = NewAction("atexpense", QStringLiteral("新增支出"));
    actincome = NewAction("actincome", QStringLiteral("新增收入"));
    actsplitinex = NewAction("actsplitinex", QStringLiteral("分拆收支"));
    acttransfer = NewAction("acttransfer", QStringLiteral("资金划转"));
    actbalance = NewAction("actbalance", QStringLiteral("对账"));
    actdeposit = NewAction("actdeposit", QStringLiteral("存款"));
    actwithdraw = NewAction("actwithdraw", QStringLiteral("取款"));
    atfeeexpense = NewAction("atfeeexpense", QStringLiteral("手续费支出"));
    atinterestincome = NewAction("atinterestincome", QStringLiteral("利息收入"));
    actbuyinventory = NewAction("actbuyinventory", QStringLiteral("购买物品"));
    actapport = NewAction("actapport", QStringLiteral("分摊收支"));
    actinexdetail = NewAction("actinexdetail", QStringLiteral("收支情况"));
    atsetupplan = NewAction("atsetupplan", QStringLiteral("建立收支计划"));
    atalertlimit = NewAction("atalertlimit", QStringLiteral("您可以点这里来设定提醒限额"));
    atbudgetlimit = NewAction("atbudgetlimit", QStringLiteral("您可以点这里来设定预算限额"));
    atnavchart = NewAction("atnavchart", QStringLiteral("分析图表"));
    atnavschedule = NewAction("atnavschedule", QStringLiteral("收支计划"));
    atprintchart = NewAction("atprintchart", QStringLiteral("打印"));

    // The inner lambda copies the type, because the connection lives on after this constructor and
    // its locals are gone. Passing the page as context ends the connection with the page.
    const auto entry = [this](QAction *action, TTranType type) {
        connect(action, &QAction::triggered, this, [this, type] { AddTranDlg(type); });
    };
    // The general command opens the same dialog type as the expense command; an income has its own
    // action.
    entry(actaddinex, ttExpense);
    entry(atexpense, ttExpense);
    entry(actincome, ttIncome);
    entry(actsplitinex, ttSplit);
    entry(acttransfer, ttTransfer);
    entry(actbalance, ttBalance);
    entry(actdeposit, ttDeposit);
    entry(actwithdraw, ttWithDraw);
    // These two open the dialog with a category already chosen. The numbers are system codes,
    // which AddTemplateTran turns into the book's category IDs.
    connect(atfeeexpense, &QAction::triggered, this, [this] { AddTemplateTran(ttExpense, 104); });
    connect(atinterestincome, &QAction::triggered, this, [this] { AddTemplateTran(ttIncome, 107); });
    connect(actbuyinventory, &QAction::triggered, this, [this] { BuyInventoryExecute(); });
    connect(actapport, &QAction::triggered, this, [this] { ApportExecute(); });
    connect(actinexdetail, &QAction::triggered, this, [this] { InexDetailExecute(); });
    connect(atsetupplan, &QAction::triggered, this, [this] { ShowPage(ptPlanListPage); });
    connect(atalertlimit, &QAction::triggered, this, [] { ShowAlertSetupDlg(); });
    connect(atbudgetlimit, &QAction::triggered, this, [this] { ShowPage(ptBudgetItemPage); });
    VtGateCommand(atsetupplan, VtNeedsPage(ptPlanListPage));
    VtGateCommand(atalertlimit, [] { return VtHasRegisterService(TVtRegisterService::AlertSetup); });
    VtGateCommand(atbudgetlimit, VtNeedsPage(ptBudgetItemPage));
    VtGateCommand(actbuyinventory, [] { return VtHasEntryService(TVtEntryService::AddInventoryForAccount); });
    connect(atnavchart, &QAction::triggered, this, [this] {
        TabControlMain->setCurrentWidget(TabSheetMaster);
        btntabmaster->setChecked(true);
        ShowChartOnMaster();
    });
    connect(atnavschedule, &QAction::triggered, this, [this] { ShowDetailTab(tstschedule, true); });
    connect(atprintchart, &QAction::triggered, this, [this] { PrintChart(); });

    // --- the buttons above the grid
    btnaddinex = AddEntryButton("btnaddinex", actaddinex);
    btntransfer = AddEntryButton("btntransfer", acttransfer);
    pmnmore = new QMenu(this);
    pmnmore->setObjectName(QStringLiteral("pmnmore"));
    pmnmore->addAction(atinterestincome);
    pmnmore->addAction(atfeeexpense);
    pmnmore->addAction(actsplitinex);
    // A separate item, because its caption is longer than that of actbalance. It only passes the
    // click on, so the menu, the button and the task link share one handler.
    QAction *balanceItem = pmnmore->addAction(QStringLiteral("对账/余额调整"));
    balanceItem->setObjectName(QStringLiteral("mimbalance"));
    connect(balanceItem, &QAction::triggered, actbalance, &QAction::trigger);
    pmnmore->addAction(actbuyinventory);
    btnmore = new QToolButton(pnlbutton);
    btnmore->setObjectName(QStringLiteral("btnmore"));
    btnmore->setText(QStringLiteral("更多"));
    btnmore->setMenu(pmnmore);
    // With this mode the arrow opens the menu, while a click on the button itself runs the
    // reconciliation connected below.
    btnmore->setPopupMode(QToolButton::MenuButtonPopup);
    btnmore->setFocusPolicy(Qt::StrongFocus);
    connect(btnmore, &QToolButton::clicked, actbalance, &QAction::trigger);
    // Position 2 counts from the left, which is right behind the two entry buttons when nothing
    // else stands before them. The cast needs the panel's layout to be a box layout.
    static_cast<QBoxLayout *>(pnlbutton->layout())->insertWidget(2, btnmore);

    // --- the task panel
    AddTaskLink(TaskCommon, actaddinex);
    AddTaskLink(TaskCommon, acttransfer);
    AddTaskLink(TaskCommon, actbalance);
    AddTaskLink(TaskOther, atnavchart);
    AddTaskLink(TaskOther, atnavschedule);

    // --- the grid menu
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(actapport);
    pmugridmaster->addAction(actinexdetail);
    // The menu is adjusted each time it is about to open, as its texts and enabled items depend on
    // the row selected at that moment.
    connect(pmugridmaster, &QMenu::aboutToShow, this, [this] { GridMenuExtras(); });

    // --- the overview: the chart and the extra fixed data
    auto *chart = new QChart();
    // The chart is created without a parent because the view takes ownership of it.
    ChartView = new QChartView(chart, pnlacctchart);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setMinimumHeight(220);
    AddOverviewChart(ChartView);
    // The names are UTF-8 literals, hence fromUtf8. Each item draws the chart named by its own
    // text, so the text must stay exactly the one DrawAcctChart knows.
    for (const char *name : kChartNames) {
        QAction *item = simacctchartoption->addAction(QString::fromUtf8(name));
        ChartItems << item;
        connect(item, &QAction::triggered, this, [this, item] { DrawAcctChart(item->text()); });
    }
    simacctchartoption->addSeparator();
    simacctchartoption->addAction(atprintchart);

    vcllastenter = new QLineEdit(pnlacctdetail);
    vcllastenter->setObjectName(QStringLiteral("vcllastenter"));
    vcllastcheck = new QLineEdit(pnlacctdetail);
    vcllastcheck->setObjectName(QStringLiteral("vcllastcheck"));
    vclacctbalance = new TVtCurrencyEdit(pnlacctdetail);
    vclacctbalance->setObjectName(QStringLiteral("vclacctbalance"));
    // The list needs its type spelled out because it mixes plain line edits with a currency edit.
    // Read-only with click focus lets a value be selected and copied, while the Tab key passes it
    // over.
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{vcllastenter, vcllastcheck, vclacctbalance}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    AddDetailRow(QStringLiteral("最后记账日"), vcllastenter);
    AddDetailRow(QStringLiteral("最后对账日"), vcllastcheck);
    AddDetailRow(QStringLiteral("账户余额"), vclacctbalance);
    btnacctbalance = new QToolButton(pnlacctdetail);
    btnacctbalance->setObjectName(QStringLiteral("btnacctbalance"));
    // As the default action, actbalance gives the button its text and its enabled state, and a
    // click triggers it.
    btnacctbalance->setDefaultAction(actbalance);
    AddDetailRow(QString(), btnacctbalance);

    // --- the info tab "定期计划"
    auto *schedule = static_cast<QBoxLayout *>(tstschedule->layout());
    auto *row = new QHBoxLayout();
    row->setSpacing(VtThemeMetric::Spacing);
    schedule->addLayout(row, 1);
    auto *planBox = new QVBoxLayout();
    lblplancaption = new QLabel(QStringLiteral("三个月以内将发生的收支计划"), tstschedule);
    lblplancaption->setObjectName(QStringLiteral("lblplancaption"));
    VtSetTextRole(lblplancaption, QStringLiteral("section"));
    GridPlan = new VtGrid(tstschedule);
    GridPlan->setObjectName(QStringLiteral("GridPlan"));
    GridPlan->SetColCount(pcCount);
    GridPlan->SetHeaders({QStringLiteral("计划"), QStringLiteral("日期"), QStringLiteral("名称"),
                          QStringLiteral("金额")});
    // The plan ID is hidden by its width but not left out: EnterPlanRow reads it back from this
    // column to find the plan of a clicked row.
    GridPlan->SetColWidths(pcPlanID, 0);
    GridPlan->SetColWidths(pcNextDate, 90);
    GridPlan->SetColWidths(pcName, 160);
    GridPlan->SetColWidths(pcAmount, 90);
    GridPlan->SetMoneyColumn(pcAmount);
    // Header clicks do not sort here, so the rows stay in the order of the plan list.
    GridPlan->SetSortOnHeaderClick(false);
    GridPlan->setTabKeyNavigation(false);
    connect(GridPlan, &VtGrid::DblClickCell, this, [this](int ARow, int) { EnterPlanRow(ARow); });
    planBox->addWidget(lblplancaption);
    planBox->addWidget(GridPlan, 1);
    row->addLayout(planBox, 3);

    auto *limits = new QVBoxLayout();
    lblcategorysum = LinkButton(tstschedule, "lblcategorysum", QStringLiteral("此收支的本月累计："));
    connect(lblcategorysum, &QToolButton::clicked, actinexdetail, &QAction::trigger);
    lblalertlimit = LinkButton(tstschedule, "lblalertlimit", QStringLiteral("您可以点这里来设定提醒限额"));
    connect(lblalertlimit, &QToolButton::clicked, atalertlimit, &QAction::trigger);
    pgbalert = new TALProgressBar(tstschedule);
    pgbalert->setObjectName(QStringLiteral("pgbalert"));
    lblbudgetlimit = LinkButton(tstschedule, "lblbudgetlimit", QStringLiteral("您可以点这里来设定预算限额"));
    connect(lblbudgetlimit, &QToolButton::clicked, atbudgetlimit, &QAction::trigger);
    pgbbudget = new TALProgressBar(tstschedule);
    pgbbudget->setObjectName(QStringLiteral("pgbbudget"));
    // The bars work in whole percent from 0 to 100, the unit in which SetLimitInfo computes their
    // position.
    for (TALProgressBar *bar : {pgbalert, pgbbudget}) {
        bar->SetMin(0);
        bar->SetMax(100);
        bar->SetPosition(0);
    }
    lblsetupplan = LinkButton(tstschedule, "lblsetupplan", QStringLiteral("建立收支计划"));
    connect(lblsetupplan, &QToolButton::clicked, atsetupplan, &QAction::trigger);
    limits->addWidget(lblcategorysum);
    limits->addWidget(lblalertlimit);
    limits->addWidget(pgbalert);
    limits->addWidget(lblbudgetlimit);
    limits->addWidget(pgbbudget);
    limits->addStretch(1);
    limits->addWidget(lblsetupplan);
    row->addLayout(limits, 2);
    pctdetail->setCurrentWidget(tstschedule);
}

TAcctInexPage::~TAcctInexPage() = default;

// Makes a button for an action and puts it behind the buttons already there. The caption is copied
// once, so a later change of the action's text does not reach the button; the click still goes to
// the action and its handler.
QPushButton *TAcctInexPage::AddEntryButton(const char *AName, QAction *AAction)
{
    auto *b = new QPushButton(AAction->text(), pnlbutton);
    b->setObjectName(QString::fromLatin1(AName));
    connect(b, &QPushButton::clicked, AAction, &QAction::trigger);
    auto *layout = static_cast<QBoxLayout *>(pnlbutton->layout());
    // Entry buttons sit on the left, before the stretch.
    int at = 0;
    // Walks past the leading widgets and stops at the first item that is not one, such as the
    // stretch, or at the end. With two buttons and then a stretch it stops at 2, and the new
    // button becomes the third.
    while (at < layout->count() && layout->itemAt(at)->widget())
        ++at;
    layout->insertWidget(at, b);
    return b;
}

// Adds the deposit and withdrawal buttons with captions chosen by the caller. Only the buttons'
// texts are replaced; the actions keep their own captions wherever else they are shown. The
// constructor must have run, since it creates both actions.
void TAcctInexPage::AddDepositButtons(const QString &ADeposit, const QString &AWithdraw)
{
    btndeposit = AddEntryButton("btndeposit", actdeposit);
    btndeposit->setText(ADeposit);
    btnwithdraw = AddEntryButton("btnwithdraw", actwithdraw);
    btnwithdraw->setText(AWithdraw);
}

QChart *TAcctInexPage::Chart() const
{
    return ChartView->chart();
}

// Looks up the account once and keeps the pointer for the rest of the page's work. A tag without
// an account raises an error here instead of giving an empty register.
void TAcctInexPage::InitializeVar()
{
    TBaseEnterPage::InitializeVar();
    FAcctObject = FindOwnAcct();
    if (!FAcctObject)
        throw EVtError(QStringLiteral("账户不存在：") + QString::number(BusinessTag()));
}

// The rows run from old to new, so after the base has activated the page the grid is scrolled to
// its end, where the newest ones stand.
void TAcctInexPage::ActivatePage()
{
    TBaseEnterPage::ActivatePage();
    ScrollGridToBottom();
}

void TAcctInexPage::AddRecord()
{
    AddTranDlg(ttExpense);
}

// Opens the entry dialog with this account and a category filled in. The template belongs to this
// method and is destroyed when it ends, so the pointer handed to AddTranDlg is good just for the
// duration of that call.
void TAcctInexPage::AddTemplateTran(TTranType ATranType, int ASysCode)
{
    std::unique_ptr<TTransact> templ = CreateTransact(ATranType);
    templ->SetAcctIDA(BusinessTag());
    templ->SetCategoryID(VtRequireGlobal().Code().InexSysID(ASysCode));
    AddTranDlg(ATranType, templ.get());
}

// ---------------------------------------------------------------------------
// the grid

QString TAcctInexPage::CaptionOf(const QString &AShortName, int ATranType, const QString &ACategoryName,
                                 const QString &AAcctName)
{
    // "支出：餐饮：工资卡" when the row has both; the category or the other
    // account alone otherwise; a sell with a gain reads "卖出证券：股票".
    return VtJoinCaption(VtTranRowCaption(AShortName, ATranType, ACategoryName), AAcctName);
}

QString TAcctInexPage::CaptionOf(const TVtQuery &AQuery)
{
    const auto value = [&AQuery](const char *name) { return AQuery.Value(QString::fromLatin1(name)); };
    return CaptionOf(NullToStr(value("ShortName")), NullToInt(value("TranType")), NullToStr(value("CategoryName")),
                     NullToStr(value("AcctName")));
}

// Writes one query row into one grid row. Fields are read by name, so the account's register
// statement must deliver these names. The balance column is left alone, since its value depends on
// the rows below and is set by UpdateBalance.
void TAcctInexPage::FillRow(TVtQuery &AQuery, int ARow)
{
    const auto value = [&AQuery](const char *name) { return AQuery.Value(QString::fromLatin1(name)); };
    GridMaster->SetCells(colTranID, ARow, NullToStr(value("TranID")));
    // The category ID rides along as the object of the ID cell. SelectedCategoryID reads it there,
    // which spares a query each time the grid menu opens.
    GridMaster->SetObjects(colTranID, ARow, NullToInt(value("CategoryID")));
    GridMaster->SetCells(colTranType, ARow, NullToStr(value("TranType")));
    SetTranIcon(colFlag, ARow, NullToStr(value("TranIcon")), NullToBool(value("Attached")),
                NullToBool(value("FollowUp")));
    GridMaster->SetCells(colDate, ARow, NullToDate(value("TranDate")).ToDateText());
    GridMaster->SetCells(colCaption, ARow, CaptionOf(AQuery));
    GridMaster->SetCells(colDebit, ARow, MoneyToStr(NullToCurr(value("DebitA")), true));
    GridMaster->SetCells(colCredit, ARow, MoneyToStr(NullToCurr(value("CreditA")), true));
    GridMaster->SetCells(colPayee, ARow, NullToStr(value("Payee")));
    GridMaster->SetCells(colComment, ARow, NullToStr(value("Comment")));
    GridMaster->SetCells(colTag, ARow, NullToStr(value("TranTag")));
}

void TAcctInexPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    // The pager is created at the first load and used again for the later ones; each load only
    // gives it new statements, new parameters and the current balance.
    if (!FAcctObject)
        return;
    // An account's register grows with the book: it is read in pages, its
    // newest rows first.
    if (!RegisterPager())
        PageRegister(colTranID, colDebit, colCredit, colBalance, colTranType,
                     [this](TVtQuery &AQuery, int ARow) { FillRow(AQuery, ARow); });
    RegisterPager()->Load(FAcctObject->RegisterSql(), FAcctObject->RegisterLinesSql(),
                          FAcctObject->RegisterParams(AFromDate, AToDate), FAcctObject->Balance());
    UpdateBalance(GridMaster, FAcctObject, -1);
}

// Fills the balance column and the summary line. The one balance known for certain is the
// account's current one, so the rows are worked from the bottom up. A register still held in part
// leaves its sums to the pager; one held in full, or a grid without the pager, is summed in the
// loop at the end.
void TAcctInexPage::UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount)
{
    if (!AGrid || !AAcct)
        return;
    const Money current = AAcct->Balance();
    // Captures the balance by value, so the lambda stays valid even if SumList calls it after this
    // method has returned. Income and expense are left out of the line when zero, but the balance
    // is shown even then.
    const auto show = [this, current](Money AIn, Money AOut) {
        TVtSummary()
            .Amount(QStringLiteral("收入"), AIn, TVtSummary::OmitZero)
            .Amount(QStringLiteral("支出"), AOut, TVtSummary::OmitZero)
            .Amount(QStringLiteral("余额"), current)
            .ShowIn(lblbalance);
    };
    if (AGrid == GridMaster && RegisterPager() && RegisterPager()->Loaded()) {
        // With the whole list loaded the code goes on to the loop below, which adds up the sums
        // and writes the balances once more.
        RegisterPager()->UpdateBalances(current);
        // The sums of a list held in part come from its statement.
        if (RegisterPager()->HasMore()) {
            // The first callback receives the finished sums. The second puts a waiting text in
            // their place, while the balance, already known, is shown at once.
            RegisterPager()->SumList(show, [this, current] {
                TVtSummary()
                    .Text(QStringLiteral("收支"), TVtGridTotals::WaitingText())
                    .Amount(QStringLiteral("余额"), current)
                    .ShowIn(lblbalance);
            });
            return;
        }
    }
    // A negative count means the caller does not know it. The search goes up from the bottom to
    // the first row with a transaction ID, so blank rows at the end are passed over; row 0 is the
    // header. If no row is found, last stays 0 and the loop below does not run.
    int last = ARecordCount;
    if (last < 0) {
        last = 0;
        for (int r = AGrid->RowCount() - 1; r >= 1; --r)
            if (!AGrid->Cells(colTranID, r).trimmed().isEmpty()) {
                last = r;
                break;
            }
    }
    // A range without a row moved nothing: its sums are none, not those of
    // the range shown before.
    Money balance = current;
    Money income;
    Money expense;
    // The smaller of the two bounds keeps a count that is larger than the grid from reaching past
    // its last row.
    for (int r = qMin(last, AGrid->RowCount() - 1); r >= 1; --r) {
        // The cell is written before the balance moves, so a row shows the balance after its own
        // transaction. With a current balance of 100 and a last row of 30 income, that row shows
        // 100 and the one above 70; if that one is an expense of 20, the next above shows 90.
        AGrid->SetMoneyCell(colBalance, r, balance);
        const Money in = AGrid->CellMoney(colDebit, r);
        const Money out = AGrid->CellMoney(colCredit, r);
        balance = balance + out - in;
        income += in;
        expense += out;
    }
    show(income, expense);
}

void TAcctInexPage::AfterRowPushed()
{
    // Date, then the transaction ID: the stable sort by the second key
    // first keeps the first key's ties in ID order.
    GridMaster->SortByColumn(colTranID, Qt::AscendingOrder);
    GridMaster->SortByColumn(colDate, Qt::AscendingOrder);
    SelectChangedRow();
    // The dialog wrote the row's texts; the page adds what it keeps with a
    // row: the category.
    const int row = SelectedTranRow();
    // The check makes sure the selected row really is the changed one; otherwise the category
    // would be stored with a different transaction and the grid menu would act on it.
    if (row > 0 && SelectedID() == LastedChangedTranID)
        GridMaster->SetObjects(colTranID, row, GetTranCategoryID(LastedChangedTranID));
}

// ---------------------------------------------------------------------------
// the fixed and the varying information

void TAcctInexPage::ShowFixInfo()
{
    TBaseEnterPage::ShowFixInfo();
    ShowThisMonthPlan();
}

void TAcctInexPage::ShowAcctDetail()
{
    TBaseEnterPage::ShowAcctDetail();
    if (!FAcctObject)
        return;
    // Blank when the account has no such line.
    vcllastenter->setText(FAcctObject->GetLastEnterDate());
    vcllastcheck->setText(FAcctObject->GetLastCheckDate());
    vclacctbalance->SetValueText(FAcctObject->Balance().ToString());
}

// The amount shown for a plan. An ordinary plan shows credit plus debit. For an instalment the fee
// counts as well: 1000 and a fee of 50 show 1050. If nothing was typed and the account is a loan,
// the instalment due on the plan's next day is computed instead.
Money TAcctInexPage::PlanAmount(TGlobalObject &AGlobal, const TScheduleItemBase &APlan, const TTransact &ARecord)
{
    const bool instalment = ARecord.TranType() == ttPeriodPay || ARecord.TranType() == ttPeriodGather;
    if (!instalment)
        return ARecord.CreditA() + ARecord.DebitA();
    // An instalment is its principal and its interest; a plan that leaves
    // them to the ledger books the loan's instalment of its next day.
    const Money typed = ARecord.CreditA() + ARecord.DebitA() + ARecord.Fee();
    // The cast gives null both for an account that is not a loan and for one that is not found, so
    // one test below covers both cases.
    auto *loan = dynamic_cast<TAcctRightDebtItem *>(AcctList(AGlobal)->FindItemID(ARecord.AcctIDA()));
    // A typed amount goes before the computed one. Without a loan there is nothing to compute
    // from, and the zero is returned as it is.
    if (!typed.IsZero() || !loan)
        return typed;
    const TLoanInstalment next = LoanInstalmentOn(AGlobal, *loan, APlan.NextDate());
    return next.Principal + next.Interest;
}

// Rebuilds the plan list from nothing, so it can be called again after a plan has been entered.
// Without a book or a plan list just the header row remains.
void TAcctInexPage::ShowThisMonthPlan()
{
    GridPlan->ClearRows();
    TGlobalObject *global = VtGlobalObject();
    TScheduleBase *plans = global ? global->PlanList() : nullptr;
    if (!plans) {
        GridPlan->SetRowCount(1);
        return;
    }
    // The limit day itself still counts: on 10 March, a plan due on 10 June is listed and one due
    // on 11 June is not. Finished plans are skipped whatever their date.
    const TDateTime limit = TDateTime::Today().AddMonths(3);
    int row = 0;
    for (int i = 0; i < plans->Count(); ++i) {
        TScheduleItemBase *plan = plans->PlanItem(i);
        // Only the upper bound: a plan overdue for months is listed too.
        if (!plan || plan->EndFlag() || plan->NextDate().DateOnly() > limit)
            continue;
        // Counted apart from i, because skipped plans must leave no gap. Row 0 is the header, so
        // the grid needs one row more than there are plans.
        ++row;
        GridPlan->SetRowCount(row + 1);
        GridPlan->SetCells(pcPlanID, row, QString::number(plan->ID()));
        GridPlan->SetCells(pcNextDate, row, plan->NextDate().ToDateText());
        GridPlan->SetCells(pcName, row, plan->Name());
        // A plan without a record is still listed, with its amount left blank.
        const TTransact *rec = plan->PlanRecord();
        GridPlan->SetCells(pcAmount, row, rec ? MoneyToStr(PlanAmount(*global, *plan, *rec), false) : QString());
    }
    // Also sets the size when no plan passed the test: row is then still 0 and one row, the
    // header, is left.
    GridPlan->SetRowCount(row + 1);
}

// Enters the occurrence of the double-clicked plan. The plan is looked up again by its ID, because
// it may have gone since the list was drawn. A header row, an unreadable ID or a plan no longer
// found ends the method quietly.
void TAcctInexPage::EnterPlanRow(int ARow)
{
    if (ARow < 1 || ARow >= GridPlan->RowCount())
        return;
    const int planId = GridPlan->Cells(pcPlanID, ARow).toInt();
    TGlobalObject &global = VtRequireGlobal();
    TScheduleBase *plans = global.PlanList();
    TScheduleItemBase *plan = plans && planId >= 1 ? plans->FindPlan(planId) : nullptr;
    if (!plan)
        return;
    // False means that nothing was entered, so neither list needs a refresh. After a success both
    // are renewed: the plan list for the plan's state and the register for the new row.
    if (!VtEnterPlanOccurrence(*plan, GridMaster, TPlanFinishRule::PassesEnd))
        return;
    ShowThisMonthPlan();
    LoadData();
}

// Asks the book and not the category kept in the grid, so it also serves a row just pushed by a
// dialog, which has no category stored with it yet.
int TAcctInexPage::GetTranCategoryID(int ATranID) const
{
    return NullToInt(VtRequireGlobal().SqlOneValue(QStringLiteral("SELECT CategoryID FROM TranDetail WHERE TranID=:ID"),
                                                   QVariantList{ATranID}));
}

// Both ends of the range belong to it. Without an open book the answer is no, so callers need not
// test for that first.
bool TAcctInexPage::IsInexCategoryID(int AID)
{
    TGlobalObject *global = VtGlobalObject();
    return global && AID >= global->Code().SC_InExLow() && AID <= global->Code().SC_InExTop();
}

// Reads the category that FillRow or AfterRowPushed stored with the row. Zero stands for no
// selected row as well as for a row that has no readable number stored.
int TAcctInexPage::SelectedCategoryID() const
{
    const int row = SelectedTranRow();
    if (row <= 0)
        return 0;
    bool ok = false;
    const int id = GridMaster->Objects(colTranID, row).toInt(&ok);
    return ok ? id : 0;
}

// Shows one limit as a link text and a bar. Reaching the limit exactly still counts as within it.
// AKind is the name of the limit and ends each of the three texts; without a limit the link
// invites the user to set one, as at the start.
void TAcctInexPage::SetLimitInfo(QToolButton *ALink, TALProgressBar *ABar, bool AHas, Money ALimit, Money ASum,
                                 const QString &AKind)
{
    // A zero limit is treated like none, which also keeps the divisions below from dividing by
    // zero.
    if (!AHas || ALimit.IsZero()) {
        ALink->setText(QStringLiteral("您可以点这里来设定") + AKind);
        ABar->SetOverrun(false);
        ABar->SetPosition(0);
        return;
    }
    const Money hundred(100);
    // Past the limit the bar turns red; its position says by how much.
    ABar->SetOverrun(ASum > ALimit);
    if (ASum <= ALimit) {
        ALink->setText(QStringLiteral("未超过设定的") + VtFormatMoney(ALimit) + AKind);
        // The share of the limit already used, cut to whole percent: 250 of 1000 gives 25, and 999
        // of 1000 gives 99, so 100 is not shown before the limit is reached.
        ABar->SetPosition(int((ASum * hundred / ALimit).Trunc()));
    } else {
        ALink->setText(QStringLiteral("已超过设定的") + VtFormatMoney(ALimit) + AKind);
        // Past the limit the excess is measured, not the whole sum: 1300 against 1000 is 300 too
        // much and gives 30.
        ABar->SetPosition(int(((ASum - ALimit) * hundred / ALimit).Trunc()));
    }
}

// Fills the month's total and both limits for the selected row. Each way out after the visibility
// test goes through clear or sets all three anew, so the texts always belong to one and the same
// row.
void TAcctInexPage::ShowRowInfo()
{
    TBaseEnterPage::ShowRowInfo();
    // Spares the queries while the panel is hidden. isVisibleTo asks whether the widget would show
    // if the page did, so the test also holds before the page itself is on the screen.
    if (!lblacctdetail->isVisibleTo(this) || !DockLeft->isVisibleTo(this))
        return;
    // A row without a category (a transfer, none left after a delete)
    // shows no month's total: never the one of the row shown before.
    const auto clear = [this] {
        lblcategorysum->setText(QStringLiteral("此收支的本月累计："));
        SetLimitInfo(lblalertlimit, pgbalert, false, Money(), Money(), QStringLiteral("提醒限额"));
        SetLimitInfo(lblbudgetlimit, pgbbudget, false, Money(), Money(), QStringLiteral("预算限额"));
    };
    const int row = SelectedTranRow();
    if (row <= 0)
        return clear();
    TGlobalObject &global = VtRequireGlobal();
    const int categoryId = GetTranCategoryID(SelectedID());
    if (!IsInexCategoryID(categoryId))
        return clear();
    // Casting a null pointer leaves it null, so the test that follows still catches a category
    // that is not in the list.
    auto *category = static_cast<TInexCategoryItem *>(global.InexCategoryList()->FindItemID(categoryId));
    if (!category)
        return clear();
    // The month is that of the row and not the current one: a row from March is measured against
    // March. The day is read back from the cell's text, so that text must stay in a form
    // TextToDateTime can read.
    const TDateTime day = TextToDateTime(GridMaster->Cells(colDate, row));
    const Money sum = category->MonthSum(day);
    // A link button: plain text, the sum's colour is the link's.
    lblcategorysum->setText(
        TVtSummary().Amount(GridMaster->Cells(colCaption, row) + QStringLiteral("的当月累计"), sum).PlainText());

    Money limit;
    TAlertMasterBase *alerts = global.AlertList();
    // Without an alert list the call is skipped and limit stays zero, which SetLimitInfo shows as
    // not set.
    const bool hasLimit = alerts && alerts->InexLimit(categoryId, limit);
    SetLimitInfo(lblalertlimit, pgbalert, hasLimit, limit, sum, QStringLiteral("提醒限额"));

    // The budget is asked for by month number. A zero budget counts as none, and the same sum is
    // used for both limits.
    const Money budget = VtCategoryMonthBudget(categoryId, day.Month());
    SetLimitInfo(lblbudgetlimit, pgbbudget, !budget.IsZero(), budget, sum, QStringLiteral("预算限额"));
}

// ---------------------------------------------------------------------------
// the grid menu and its actions

void TAcctInexPage::GridMenuExtras()
{
    // Takes the category kept in the grid. Without an income or expense category both commands are
    // disabled; with one, the detail command carries its name, so a row of 餐饮 offers 餐饮详情.
    const int categoryId = SelectedCategoryID();
    const bool inex = IsInexCategoryID(categoryId);
    actapport->setEnabled(inex);
    actinexdetail->setEnabled(inex);
    if (inex) {
        TGlobalObject &global = VtRequireGlobal();
        actinexdetail->setText(global.InexCategoryList()->GetNameByID(categoryId) + QStringLiteral("详情"));
    } else {
        actinexdetail->setText(QStringLiteral("收支情况"));
    }
}

// Tests the row and its category itself and does not rely on the menu having disabled the command.
// The grid is read again only when the dialog reports a change.
void TAcctInexPage::ApportExecute()
{
    const int categoryId = SelectedCategoryID();
    if (SelectedTranRow() <= 0 || !IsInexCategoryID(categoryId))
        return;
    if (ShowApportTransactDlg(SelectedID(), categoryId))
        ReloadGrid();
}

// Also reached from the link beside the limits, where the grid menu has not set the action's
// state, so the row and its category are tested here, with the category read from the book. A
// false result from the dialog means there is nothing to reload.
void TAcctInexPage::InexDetailExecute()
{
    try {
        if (SelectedTranRow() <= 0)
            return;
        const int categoryId = GetTranCategoryID(SelectedID());
        if (!IsInexCategoryID(categoryId))
            return;
        TGlobalObject &global = VtRequireGlobal();
        if (!global.InexCategoryList()->FindItemID(categoryId))
            return;
        if (!ShowInexTranDetail(global.InexCategoryList()->GetNameByID(categoryId), categoryId, dfw1year, sdwInex))
            return;
    } catch (const EVtError &) {
        // The detail is a look-up: a failure to show it changes nothing.
        return;
    }
    // The detail's own 新增, 修改 and 删除 changed the book under the page.
    ReloadAfterChange();
}

void TAcctInexPage::BuyInventoryExecute()
{
    // A result of zero or less leaves the grid as it is.
    if (AddInventoryForAccountDlg() > 0)
        ReloadGrid();
}

// ---------------------------------------------------------------------------
// hints

QString TAcctInexPage::GridHint(int ACol, int ARow) const
{
    // Starts from the base's hint and adds the parts of a split transaction, for filled cells from
    // the caption to the expense column. The column test relies on these columns standing side by
    // side.
    QString hint = GridMasterGridHint(ACol, ARow);
    if (ACol < colCaption || ACol > colCredit || ARow < 1 || ARow >= GridMaster->RowCount())
        return hint;
    if (GridMaster->Cells(ACol, ARow).trimmed().isEmpty() || RowTranType(ARow) != ttSplit)
        return hint;
    const QString splits = VtSplitHint(VtRequireGlobal(), GridMaster->Cells(colTranID, ARow).toInt());
    // The break is added only between two texts, so neither one alone gets an empty line.
    if (!hint.isEmpty() && !splits.isEmpty())
        hint += QStringLiteral("<br>");
    return hint + splits;
}

// Answers tool tip requests over the caption and amount columns of the grid. Other events and
// columns go on to the base class.
bool TAcctInexPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridMaster->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = GridMaster->indexAt(help->pos());
        if (index.isValid() && index.column() >= colCaption && index.column() <= colCredit) {
            // The model counts data rows from 0, while the grid's methods count the header as row
            // 0: model row 4 is grid row 5.
            const QString hint = GridHint(index.column(), index.row() + 1);
            // Hiding the tip takes away the one of the cell visited before, which could otherwise
            // stay on the screen.
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), hint, GridMaster->viewport());
            // The event ends here even when there is no hint, so no other handler shows a second
            // tip for the same cell.
            return true;
        }
    }
    return TBaseEnterPage::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// charts

void TAcctInexPage::PrintChart()
{
    // The paper says what the panel says beside the chart: the account and
    // the chart's name, and the months it covers.
    QString title = simacctchartoption->title();
    if (const TAcctBasicItem *account = AcctList(VtRequireGlobal())->FindItemID(BusinessTag()))
        title = account->Name() + QStringLiteral(" ") + title;
    QString period;
    // A pie has no category axis, so its period stays empty. With several months the first and the
    // last are joined, with a single one it stands alone.
    for (QAbstractAxis *axis : Chart()->axes(Qt::Horizontal))
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis)) {
            // All the months, also those a narrow axis leaves unwritten.
            const QStringList months = VtAxisCategories(categories);
            if (!months.isEmpty())
                period = months.size() == 1 ? months.first() : months.first() + QStringLiteral(" 至 ") + months.last();
        }
    VtPrintChart(this, ChartView, title, period);
}

// The details are renewed first, then the monthly comparison is drawn, whichever chart was shown
// before.
void TAcctInexPage::ShowChartOnMaster()
{
    ShowAcctDetail();
    DrawAcctChart(QStringLiteral("月收支对比图"));
}

// The chart menu's title holds the name of the chart drawn last, so this draws the same chart
// again from the current data.
void TAcctInexPage::RefreshAcctChart()
{
    DrawAcctChart(simacctchartoption->title());
}

// Draws the chart of the given name in place of the present one. The name also becomes the menu's
// title, and RefreshAcctChart and PrintChart read it back from there, so it must be set before
// either of them is used.
void TAcctInexPage::DrawAcctChart(const QString &AChartName)
{
    QChart *chart = Chart();
    ResetChart(chart);
    simacctchartoption->setTitle(AChartName);
    btnacctchartoption->setText(AChartName);
    pnlacctchart->setTitle(QStringLiteral("分析图表 - ") + AChartName);
    const int acctId = BusinessTag();
    TGlobalObject &global = VtRequireGlobal();

    // Both charts come from the same monthly rows. The margin is income less expense: 5000 against
    // 6200 gives -1200.
    if (AChartName == QStringLiteral("月收支对比图") || AChartName == QStringLiteral("月节余走势图")) {
        const QList<TMonthRow> rows = MonthRows(acctId);
        QStringList labels;
        QList<double> income, expense, margin;
        for (const TMonthRow &r : rows) {
            labels << r.Label;
            income << r.Income.ToDouble();
            expense << r.Expense.ToDouble();
            margin << (r.Income - r.Expense).ToDouble();
        }
        auto *bars = new QBarSeries(chart);
        if (AChartName == QStringLiteral("月收支对比图")) {
            bars->append(NewBarSet(QStringLiteral("收入"), labels, income, IncomeColor()));
            bars->append(NewBarSet(QStringLiteral("支出"), labels, expense, ExpenseColor()));
            chart->legend()->setVisible(true);
        } else {
            QBarSet *set = NewBarSet(QStringLiteral("节余"), labels, margin, IncomeColor());
            // A negative month shows in the expense colour.
            set->setSelectedColor(ExpenseColor());
            // Selecting a bar is how a single set gets two colours, since a selected bar is drawn
            // in the selected colour and the others in the set's own.
            for (int i = 0; i < margin.size(); ++i)
                if (margin[i] < 0)
                    set->selectBar(i);
            bars->append(set);
        }
        bars->setLabelsVisible(true);
        bars->setLabelsFormat(QStringLiteral("@value"));
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        // Upright numbers keep the labels of neighbouring narrow bars from running into each
        // other.
        bars->setLabelsAngle(-90);
        chart->addSeries(bars);
        AttachAxes(chart, bars, labels, true);
    } else if (AChartName == QStringLiteral("月余额走势图")) {
        const TDateTime today = TDateTime::Today();
        // Both ends are moved to the end of their month: on 15 October 2024 the range runs from 29
        // February to 31 October 2024.
        const TDateTime from = MonthEnd(today.AddMonths(-8));
        const TVtSqlStatement statement = SqlSectionBalanceTrend(acctId, rsMonth, TVtSqlStatement(), MonthEnd(today), from);
        // Without a statement there is nothing to draw; the chart stays reset under its new title.
        if (statement.Sql.isEmpty())
            return;
        auto *line = new QLineSeries(chart);
        line->setName(QStringLiteral("余额"));
        QStringList labels;
        TVtQueryPtr q = global.OpenSql(statement.Sql, statement.Params);
        for (q->First(); !q->Eof(); q->Next()) {
            labels << MonthLabel(NullToInt(q->Value(QStringLiteral("AYear"))), NullToInt(q->Value(QStringLiteral("AMonth"))));
            // The curve shows the size of the balance without its sign: -300 is drawn at 300.
            Money amount = NullToCurr(q->Value(QStringLiteral("SumAmount")));
            if (amount < Money())
                amount = -amount;
            // The label has just been added, so size less one is its index: the first month lies
            // at 0, the second at 1. A bar category axis centres its categories on these numbers,
            // which puts each point above its month.
            line->append(labels.size() - 1, amount.ToDouble());
        }
        line->setProperty("vtLabels", labels);
        line->setProperty("vtTitle", line->name());
        line->setProperty("vtMarks", QStringLiteral("value"));
        line->setPointsVisible(true);
        line->setPointLabelsFormat(QStringLiteral("@yPoint"));
        line->setPointLabelsVisible(true);
        chart->addSeries(line);
        AttachAxes(chart, line, labels, true);
    } else if (AChartName == QStringLiteral("账户收支对比图")) {
        // Two sets with one bar each share a single category, so the axis labels are hidden and
        // the legend tells which bar is which.
        const TVtMonthFlow total = VtAcctFlowTotal(global, acctId, TVtFlowCurrency::Account);
        auto *bars = new QBarSeries(chart);
        bars->append(NewBarSet(QStringLiteral("收入"), {QStringLiteral("收入")}, {total.In.ToDouble()}, IncomeColor()));
        bars->append(NewBarSet(QStringLiteral("支出"), {QStringLiteral("支出")}, {total.Out.ToDouble()}, ExpenseColor()));
        bars->setLabelsVisible(true);
        bars->setLabelsFormat(QStringLiteral("@value"));
        chart->addSeries(bars);
        chart->legend()->setVisible(true);
        AttachAxes(chart, bars, {QString()}, false);
    } else if (AChartName == QStringLiteral("账户收入比例图")) {
        // The sums come from the category's side of the bookings: AcctID is the category there and
        // RelateAcct this account. Income categories, type 0, therefore add up their credit.
        DrawPie(chart,
                QStringLiteral("SELECT b.CategoryName,SUM(a.Credit) FROM TranBill a,InexCategory b WHERE "
                               "a.AcctID=b.CategoryID AND b.CategoryType=0 AND a.RelateAcct=:AcctID Group by "
                               "b.CategoryName"),
                acctId, AChartName);
    } else if (AChartName == QStringLiteral("账户支出比例图")) {
        // The counterpart for expense: categories of type 1, which add up their debit.
        DrawPie(chart,
                QStringLiteral("SELECT b.CategoryName,SUM(a.Debit) FROM TranBill a,InexCategory b WHERE "
                               "a.AcctID=b.CategoryID AND b.CategoryType=1 AND a.RelateAcct=:AcctID  Group by "
                               "b.CategoryName"),
                acctId, AChartName);
    }
    // Also reached by a name that matched no branch; the chart then has its title but no series.
    VtFinishChart(chart);
}
