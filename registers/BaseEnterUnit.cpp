/*
 * Provides the common frame of a transaction register: account and date menus in the header, the
 * record grid with its popup menu, an info panel below, an overview sheet and task links on the
 * left. On loading, the saved habit picks a date range, which leads to LoadToGrid; that method and
 * several others are empty here and get their content in derived registers. Adding, changing and
 * deleting go through dialogs and end either in a new running balance or in a full reload, which
 * finds its row again by LastedChangedTranID.
 */
#include "BaseEnterUnit.h"

#include "VtRegisterPager.h"
#include "VtTabOrder.h"

#include "VtChart.h"

#include "VtCommandGate.h"

#include "AcctAttachFrm.h"
#include "InveHeldList.h"
#include "BaseGridFindFrm.h"
#include "VtAccount.h"
#include "VtClipTran.h"
#include "ModalFrm.h"
#include "VtTranObjectCurrency.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtEntryServices.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtOjectCombo.h"
#include "VtProgram.h"
#include "VtRelation.h"
#include "VtTBXControls.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtTranQuestion.h"
#include "VtTransactDlg.h"
#include "VtScrolledPage.h"
#include "VtUiServices.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("BaseEnterUnit");
// Serves as the starting height, as the replacement when a reopened panel would be lower than 50,
// and as the least height that FitSplitTop leaves to the panel.
constexpr int kDefaultPanelHeight = 150;
// The info panel's height waiting for the split to be laid out.
constexpr const char *kPendingPanelHeight = "vtPendingPanelHeight";

// The date menu in menu order: caption and TDateRange tag; a tag of -1 is a
// separator.
struct TDateMenuRow
{
    const char *Caption;
    int Tag;
};
// SaveHabit stores the tag and LoadHabit looks it up again, so rows may be moved or reworded but a
// tag has to keep its meaning.
const TDateMenuRow kDateMenu[] = {
    {"显示所有记录", dfwAll},
    {nullptr, -1},
    {"显示当天记录", dfwToDay},
    {"显示当星期记录", dfwThisWeek},
    {"显示当月记录", dfwThisMonth},
    {"显示当季度记录", dfwThisQuarter},
    {"显示本半年记录", dfwThisHalfYear},
    {"显示本年记录", dfwThisYear},
    {nullptr, -1},
    {"显示最近一星期以来的记录", dfw1week},
    {"显示最近一个月以来的记录", dfw1month},
    {"显示最近一季度以来的记录", dfw3month},
    {"显示最近半年以来的记录", dfw6month},
    {"显示最近一年以来的记录", dfw1year},
    {"显示最近三年以来的记录", dfw3year},
    {"显示最近二年以来的记录", dfw2year},
    {nullptr, -1},
    {"自定义开始日期", dfw0custom},
};

// The kind submenus of the account menu; a null caption is a separator.
const char *const kAcctKinds[] = {nullptr,      "现金", "储值", "活期",       "信用卡", "定期", nullptr,
                                  "股票",       "开放式基金", "债券", "外汇交易", "保险",   "银行理财产品",
                                  "黄金",       "其它投资",   nullptr, "重大资产", "借款和贷款", nullptr,
                                  "证券资金"};

QLabel *TaskGroupLabel(QWidget *AParent, const QString &ACaption)
{
    auto *l = new QLabel(ACaption, AParent);
    VtSetTextRole(l, QStringLiteral("section"));
    return l;
}

// Returns an inner layout below the heading, so that links added later land under their own
// heading and not at the end of the panel.
QVBoxLayout *TaskGroup(QWidget *APanel, const QString &ACaption)
{
    auto *outer = static_cast<QBoxLayout *>(APanel->layout());
    outer->addWidget(TaskGroupLabel(APanel, ACaption));
    auto *group = new QVBoxLayout();
    group->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(group);
    return group;
}

} // namespace

TBaseEnterPage::TBaseEnterPage(QWidget *parent) : TDetailGridPage(parent)
{
    setObjectName(QStringLiteral("BaseEnterPage"));
    // The range is open at both ends until a date item is applied.
    FTranFromDate = EmptyDate();
    FTranEndDate = MaxDate();
    // The order matters: the overview, the detail tab and the task panel use actions that
    // BuildGridMenu creates, such as atacctchartrefresh, atupdaterecord and atnewacct.
    BuildGridMenu();
    BuildHeader();
    BuildOverview();
    BuildDetailTab();
    BuildTaskPanel();
    GridMaster->installEventFilter(this);
    // Tab leaves the grid for the next control; arrows move within it.
    GridMaster->setTabKeyNavigation(false);
    // The header buttons switch the hidden tabs: the tab control itself
    // takes no focus.
    TabControlMain->setFocusPolicy(Qt::NoFocus);
    TabControlMain->tabBar()->setFocusPolicy(Qt::NoFocus);
}

TBaseEnterPage::~TBaseEnterPage()
{
    // The grids are deleted after this destructor, as children of the
    // widget; a model reset then must not reach a page already taken down.
    if (FSplitTopGrid && FSplitTopGrid->model())
        disconnect(FSplitTopGrid->model(), nullptr, this, nullptr);
    FSplitTopGrid = nullptr;
}

// ---------------------------------------------------------------------------
// building

QAction *TBaseEnterPage::NewAction(const char *AName, const QString &ACaption, const QKeySequence &AKey)
{
    auto *action = new QAction(ACaption, this);
    action->setObjectName(QString::fromLatin1(AName));
    if (!AKey.isEmpty()) {
        action->setShortcut(AKey);
        // By default a shortcut works in the whole window, where another page could hold the same
        // key; this context limits it to the page and its children.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // Being the parent is not enough for a shortcut to work: the action must also be added to a
    // widget.
    addAction(action);
    return action;
}

QToolButton *TBaseEnterPage::AddTaskLink(QVBoxLayout *AGroup, QAction *AAction)
{
    auto *b = new QToolButton(pnlcommleft);
    b->setObjectName(QStringLiteral("lbl") + AAction->objectName());
    // The button takes its text, icon and enabled state from the action and triggers it, so it
    // needs no connection of its own.
    b->setDefaultAction(AAction);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Links line up on the left under their group's heading; the info
    // panel's check box stays last under its links.
    const int checkBoxAt = chxanalysepanel ? AGroup->indexOf(chxanalysepanel) : -1;
    // The index is -1 while the check box does not exist yet and for the groups that do not
    // contain it; the link then goes to the end.
    if (checkBoxAt >= 0)
        AGroup->insertWidget(checkBoxAt, b, 0, Qt::AlignLeft);
    else
        AGroup->addWidget(b, 0, Qt::AlignLeft);
    return b;
}

void TBaseEnterPage::BuildGridMenu()
{
    ataddrecord = NewAction("ataddrecord", QStringLiteral("新增"));
    atupdaterecord = NewAction("atupdaterecord", QStringLiteral("修改"));
    atdeleterecord = NewAction("atdeleterecord", QStringLiteral("删除交易"));
    atattach = NewAction("atattach", QStringLiteral("附件"));
    atfollowup = NewAction("atfollowup", QStringLiteral("注释与标识"));
    atcut = NewAction("atcut", QStringLiteral("剪切"));
    atcopy = NewAction("atcopy", QStringLiteral("复制"));
    atpaste = NewAction("atpaste", QStringLiteral("粘贴"));
    // Ctrl+Up and Ctrl+Down are read from the grid's keys (see eventFilter),
    // so the captions carry them and the actions hold no shortcut.
    atmoveup = NewAction("atmoveup", QStringLiteral("位置上移  ctrl+up"));
    atmovedown = NewAction("atmovedown", QStringLiteral("位置下移  ctrl+down"));
    acttoplan = NewAction("acttoplan", QStringLiteral("建立计划"));
    atfindmore = NewAction("atfindmore", QStringLiteral("查找替换"));
    atAcctAttach = NewAction("atAcctAttach", QStringLiteral("账户附件"));
    atacctchartrefresh = NewAction("atacctchartrefresh", QStringLiteral("刷新"));
    atacctdetail = NewAction("atacctdetail", QStringLiteral("账户概况"));
    atnewacct = NewAction("atnewacct", QStringLiteral("新增账户"));
    atupdaterecord->setIcon(VtIcon(QStringLiteral("edit")));

    connect(ataddrecord, &QAction::triggered, this, [this] { AddRecord(); });
    // The selected row may hold no record when an action fires, so the handlers that need one test
    // the row again.
    connect(atupdaterecord, &QAction::triggered, this, [this] {
        if (SelectedTranRow() > 0)
            UpdateRecord();
    });
    connect(atdeleterecord, &QAction::triggered, this, [this] {
        if (SelectedTranRow() > 0)
            DeleteRecord();
    });
    connect(atattach, &QAction::triggered, this, [this] {
        if (SelectedTranRow() > 0)
            ShowTranAttach(IconCol, SelectedRow(), SelectedID());
    });
    connect(atfollowup, &QAction::triggered, this, [this] {
        if (SelectedTranRow() > 0)
            ShowTranFollowUp(IconCol, SelectedRow(), SelectedID());
    });
    connect(atcopy, &QAction::triggered, this, [this] { CopyTran(); });
    connect(atcut, &QAction::triggered, this, [this] { CutTran(); });
    connect(atpaste, &QAction::triggered, this, [this] {
        const int id = PasteTran();
        if (id > 0) {
            // Set before the reload, because ReloadGrid looks for the row with this ID. An ID of
            // zero or less means that there is no new record to show.
            LastedChangedTranID = id;
            ReloadGrid();
            SelectChangedRow();
        }
    });
    // A move leaves the records as they are but changes what stands above a row, so the running
    // balance is worked out again.
    connect(atmoveup, &QAction::triggered, this, [this] {
        if (MoveRecordUp())
            UpdateBalance(GridMaster, FAcctObject, -1);
    });
    connect(atmovedown, &QAction::triggered, this, [this] {
        if (MoveRecordDown())
            UpdateBalance(GridMaster, FAcctObject, -1);
    });
    connect(acttoplan, &QAction::triggered, this, [this] {
        if (SelectedTranRow() > 0)
            AddPlanFromTran(SelectedID());
    });
    connect(atfindmore, &QAction::triggered, this, [this] {
        if (VtOpenDetailSearch())
            ReloadGrid();
    });
    connect(atAcctAttach, &QAction::triggered, this, [this] { ShowAcctAttachDlg(BusinessTag()); });
    connect(atacctchartrefresh, &QAction::triggered, this, [this] { RefreshAcctChart(); });
    connect(atacctdetail, &QAction::triggered, this, [this] { SwitchMasterTab(QStringLiteral("BTNTABMASTER")); });
    connect(atnewacct, &QAction::triggered, this, [this] { atnewacctExecute(); });
    // The gate asks with the same 10 that atnewacctExecute passes to the wizard, so it answers for
    // the call the action will make.
    VtGateCommand(atnewacct, [] { return VtAddAccountWizardFor(10); });
    // A plan from a row is made in the planning layer's plan editor.
    VtGateCommand(acttoplan, [] { return VtHasAddPlanDlg(); });

    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atattach);
    pmugridmaster->addAction(atfollowup);
    pmugridmaster->addAction(atdeleterecord);
    mimadjusttrantype = pmugridmaster->addMenu(QStringLiteral("更改交易类型"));
    mimadjusttrantype->setObjectName(QStringLiteral("mimadjusttrantype"));
    // Filled when first opened and then kept. If FillTranTypeMenu adds nothing, it is asked again
    // at the next opening.
    connect(mimadjusttrantype, &QMenu::aboutToShow, this, [this] {
        if (mimadjusttrantype->actions().isEmpty())
            FillTranTypeMenu(mimadjusttrantype);
    });
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atcut);
    pmugridmaster->addAction(atcopy);
    pmugridmaster->addAction(atpaste);
    mimadjustorder = pmugridmaster->addMenu(QStringLiteral("调整顺序"));
    mimadjustorder->setObjectName(QStringLiteral("mimadjustorder"));
    mimadjustorder->addAction(atmoveup);
    mimadjustorder->addAction(atmovedown);
    pmugridmaster->addAction(acttoplan);
    connect(pmugridmaster, &QMenu::aboutToShow, this, [this] { pmugridmasterPopup(); });
}

void TBaseEnterPage::BuildHeader()
{
    auto *head = static_cast<QBoxLayout *>(pnlhead->layout());
    head->setSpacing(VtThemeMetric::Spacing);
    btntabmaster = new QToolButton(pnlhead);
    btntabmaster->setObjectName(QStringLiteral("btntabmaster"));
    btntabmaster->setText(QStringLiteral("账户概况"));
    btntabdetail = new QToolButton(pnlhead);
    btntabdetail->setObjectName(QStringLiteral("btntabdetail"));
    btntabdetail->setText(QStringLiteral("账户明细"));
    grptab = new QButtonGroup(this);
    for (QToolButton *b : {btntabmaster, btntabdetail}) {
        b->setCheckable(true);
        b->setFocusPolicy(Qt::StrongFocus);
        grptab->addButton(b);
        // SwitchMasterTab recognises the button by its object name, so renaming one of the two
        // means changing the comparison there as well.
        connect(b, &QToolButton::clicked, this, [this, b] { SwitchMasterTab(b->objectName()); });
    }
    btntabdetail->setChecked(true);
    head->insertWidget(0, btntabmaster);
    head->insertWidget(1, btntabdetail);

    // The title drops the account menu; the range link the date menu.
    lblcommhead->SetDrawRectangle(true);
    lblcommhead->setFocusPolicy(Qt::StrongFocus);
    // The filter lets the keyboard open the drop-down menu with Enter, Space or Down; see
    // eventFilter.
    lblcommhead->installEventFilter(this);
    BuildAcctMenu();
    lblcommhead->SetDropDownMenu(pmnselectacct);

    lblrange = new TVtTBXLinkLabel(QStringLiteral("显示所有记录"), pnlhead);
    lblrange->setObjectName(QStringLiteral("lblrange"));
    lblrange->SetLinkText(QStringLiteral("显示所有记录"));
    lblrange->SetDrawRectangle(true);
    lblrange->setFocusPolicy(Qt::StrongFocus);
    lblrange->installEventFilter(this);
    BuildDateMenu();
    lblrange->SetDropDownMenu(ppmndate);
    head->addWidget(lblrange);

    vclselfdate = new TVtDateEdit(pnlhead);
    vclselfdate->setObjectName(QStringLiteral("vclselfdate"));
    vclselfdate->setVisible(false);
    // AcceptCustomDate both judges the date and loads the grid, so a refused date leaves the shown
    // range as it was.
    vclselfdate->OnAcceptDate = [this](TDateTime &date, bool &accept) { accept = AcceptCustomDate(date); };
    head->addWidget(vclselfdate);
}

void TBaseEnterPage::BuildDateMenu()
{
    ppmndate = new QMenu(this);
    ppmndate->setObjectName(QStringLiteral("ppmndate"));
    auto *group = new QActionGroup(ppmndate);
    group->setExclusive(true);
    // Counts the items without the separators, so the object names run on from timall0 without
    // gaps. The choice itself is recognised by the tag.
    int n = 0;
    for (const TDateMenuRow &row : kDateMenu) {
        if (!row.Caption) {
            ppmndate->addSeparator();
            continue;
        }
        QAction *item = ppmndate->addAction(QString::fromUtf8(row.Caption));
        item->setObjectName(QStringLiteral("timall%1").arg(n++));
        item->setData(row.Tag);
        item->setCheckable(true);
        group->addAction(item);
        FDateItems << item;
        connect(item, &QAction::triggered, this, [this, item] { timallClick(item); });
    }
    // The item for all records is checked until LoadHabit applies the saved range; CheckedDateItem
    // therefore finds an item from the start.
    FDateItems.first()->setChecked(true);
}

void TBaseEnterPage::BuildAcctMenu()
{
    pmnselectacct = new QMenu(this);
    pmnselectacct->setObjectName(QStringLiteral("pmnselectacct"));
    int n = 0;
    for (const char *caption : kAcctKinds) {
        if (!caption) {
            pmnselectacct->addSeparator();
            continue;
        }
        // The submenus stay empty until the account menu is first opened. pmnselectacctPopup finds
        // the submenu for an account by comparing titles with VtAcctKindCaption, so a caption has
        // to match that function's text exactly.
        QMenu *kind = pmnselectacct->addMenu(QString::fromUtf8(caption));
        kind->setObjectName(QStringLiteral("mimacctkind%1").arg(n++));
        AcctKindMenus << kind;
    }
    connect(pmnselectacct, &QMenu::aboutToShow, this, [this] { pmnselectacctPopup(); });
}

void TBaseEnterPage::AddDetailRow(const QString &ALabel, QWidget *AField)
{
    auto *form = static_cast<QFormLayout *>(FDetailForm->layout());
    // Without a label the field takes both columns of the form.
    if (ALabel.isEmpty())
        form->addRow(AField);
    else
        form->addRow(VtFormLabel(ALabel), AField);
}

void TBaseEnterPage::AddOverviewChart(QWidget *AView)
{
    // Ends the state without a chart that BuildOverview sets up. From here on ShowInfoSheets
    // offers the chart tab, and PlaceOverviewPanels draws the chart when that tab comes up.
    FHasOverviewChart = true;
    lblacctchartempty->hide();
    btnacctchartoption->show();
    btnacctchartrefresh->show();
    pnlacctchartBody->addWidget(AView, 1);
}

void TBaseEnterPage::BuildOverview()
{
    // The two panels side by side; a window lower than they need scrolls
    // them.
    auto *sheet = static_cast<QBoxLayout *>(TabSheetMaster->layout());
    auto *overview = new QWidget(TabSheetMaster);
    overview->setObjectName(QStringLiteral("pnloverview"));
    auto *row = new QHBoxLayout(overview);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VtThemeMetric::Spacing);
    sheet->addWidget(VtNewPanelScroller(TabSheetMaster, overview, QStringLiteral("pnloverviewscroll")), 1);
    // Kept because PlaceOverviewPanels takes the two panels out of this row and later puts them
    // back with the same stretch factors, 3 for the chart and 2 for the details.
    FOverviewRow = row;

    pnlacctchart = new QGroupBox(QStringLiteral("分析图表"), overview);
    pnlacctchart->setObjectName(QStringLiteral("pnlacctchart"));
    pnlacctchartBody = new QVBoxLayout(pnlacctchart);
    auto *chartBar = new QHBoxLayout();
    simacctchartoption = new QMenu(QStringLiteral("选项"), this);
    simacctchartoption->setObjectName(QStringLiteral("simacctchartoption"));
    btnacctchartoption = new QToolButton(pnlacctchart);
    btnacctchartoption->setObjectName(QStringLiteral("btnacctchartoption"));
    btnacctchartoption->setText(QStringLiteral("选项"));
    btnacctchartoption->setMenu(simacctchartoption);
    btnacctchartoption->setPopupMode(QToolButton::InstantPopup);
    btnacctchartrefresh = new QToolButton(pnlacctchart);
    btnacctchartrefresh->setObjectName(QStringLiteral("btnacctchartrefresh"));
    btnacctchartrefresh->setDefaultAction(atacctchartrefresh);
    chartBar->addStretch(1);
    chartBar->addWidget(btnacctchartoption);
    chartBar->addWidget(btnacctchartrefresh);
    pnlacctchartBody->addLayout(chartBar);
    // A kind without a chart says so, and where its figures are; its
    // options and refresh would have nothing to act on.
    btnacctchartoption->hide();
    btnacctchartrefresh->hide();
    lblacctchartempty = new QLabel(QStringLiteral("这类账户没有分析图表，它的记录在“账户明细”里"), pnlacctchart);
    lblacctchartempty->setWordWrap(true);
    lblacctchartempty->setObjectName(QStringLiteral("lblacctchartempty"));
    lblacctchartempty->setAlignment(Qt::AlignCenter);
    VtSetTextRole(lblacctchartempty, QStringLiteral("secondary"));
    pnlacctchartBody->addWidget(lblacctchartempty, 1);
    row->addWidget(pnlacctchart, 3);

    pnlacctdetail = new QGroupBox(QStringLiteral("基本情况"), overview);
    pnlacctdetail->setObjectName(QStringLiteral("pnlacctdetail"));
    auto *detailBox = new QVBoxLayout(pnlacctdetail);
    FDetailForm = new QWidget(pnlacctdetail);
    FDetailForm->setObjectName(QStringLiteral("pnlacctdetailform"));
    auto *form = new QFormLayout(FDetailForm);
    form->setContentsMargins(0, 0, 0, 0);
    detailBox->addWidget(FDetailForm);
    auto *attach = new QToolButton(pnlacctdetail);
    attach->setObjectName(QStringLiteral("btnacctattach"));
    attach->setDefaultAction(atAcctAttach);
    detailBox->addWidget(attach, 0, Qt::AlignLeft);
    detailBox->addStretch(1);
    // A kind with many fields scrolls them rather than squeezing its rows.
    auto *detailScroll = new QScrollArea(overview);
    detailScroll->setObjectName(QStringLiteral("pnlacctdetailscroll"));
    detailScroll->setWidgetResizable(true);
    detailScroll->setFrameShape(QFrame::NoFrame);
    detailScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailScroll->setWidget(pnlacctdetail);
    row->addWidget(detailScroll, 2);
    // The scroller is what moves between the overview and the account tab; the detail panel
    // travels inside it.
    FDetailScroll = detailScroll;

    vclacctname = new QLineEdit(FDetailForm);
    vclacctname->setObjectName(QStringLiteral("vclacctname"));
    vclAcctcurr = new QLineEdit(FDetailForm);
    vclAcctcurr->setObjectName(QStringLiteral("vclAcctcurr"));
    // The currency is for display: unlike the name, the owner and the comment it gets no property
    // edit below.
    vclAcctcurr->setReadOnly(true);
    vclAcctcontact = new TVtContactCombo(FDetailForm);
    vclAcctcontact->setObjectName(QStringLiteral("vclAcctcontact"));
    vclAcctcomment = new QLineEdit(FDetailForm);
    vclAcctcomment->setObjectName(QStringLiteral("vclAcctcomment"));
    AddDetailRow(QStringLiteral("账户名称"), vclacctname);
    AddDetailRow(QStringLiteral("币种"), vclAcctcurr);
    AddDetailRow(QStringLiteral("所有人"), vclAcctcontact);
    AddDetailRow(QStringLiteral("备注"), vclAcctcomment);

    // An entry holds the field, the question asked before a change, the stored value, the shown
    // value, the write and an optional step after it. The readers of the stored value allow for a
    // null account, while the writers rely on the check that AddPropertyEdit hands to
    // TVtPropertyEdits. A new name is copied to the header, which shows it too.
    AddPropertyEdit({vclacctname, QStringLiteral("确实要修改账户名称吗？"),
                     [this] { return FAcctObject ? FAcctObject->Name() : QString(); },
                     [this] { return vclacctname->text(); },
                     [this] { FAcctObject->SetName(vclacctname->text()); },
                     [this] { lblcommhead->setText(FAcctObject->Name()); }});
    AddPropertyEdit({vclAcctcontact, QStringLiteral("确实要修改所有人吗？"),
                     [this] { return FAcctObject ? FAcctObject->AcctOwner() : QString(); },
                     [this] { return vclAcctcontact->text(); },
                     [this] { FAcctObject->SetAcctOwner(vclAcctcontact->text()); }, nullptr});
    AddPropertyEdit({vclAcctcomment, QStringLiteral("确实要修改备注吗？"),
                     [this] { return FAcctObject ? FAcctObject->Comment() : QString(); },
                     [this] { return vclAcctcomment->text(); },
                     [this] { FAcctObject->SetComment(vclAcctcomment->text()); }, nullptr});
}

void TBaseEnterPage::BuildDetailTab()
{
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    buttons->setSpacing(VtThemeMetric::Spacing);
    btnupdate = new QPushButton(QStringLiteral("修改"), pnlbutton);
    btnupdate->setObjectName(QStringLiteral("btnupdate"));
    btndelete = new QPushButton(QStringLiteral("删除"), pnlbutton);
    btndelete->setObjectName(QStringLiteral("btndelete"));
    // Both buttons stay disabled until DoAfterFirstClick finds a record in the selected row.
    btnupdate->setEnabled(false);
    btndelete->setEnabled(false);
    connect(btnupdate, &QPushButton::clicked, atupdaterecord, &QAction::trigger);
    connect(btndelete, &QPushButton::clicked, atdeleterecord, &QAction::trigger);
    buttons->addStretch(1);
    buttons->addWidget(btnupdate);
    buttons->addWidget(btndelete);

    lblbalance = new QLabel(QStringLiteral("余额："), pnlgridbottom);
    lblbalance->setObjectName(QStringLiteral("lblbalance"));
    static_cast<QBoxLayout *>(pnlgridbottom->layout())->addWidget(lblbalance, 1);

    pctdetail = new QTabWidget(pnldetail);
    pctdetail->setObjectName(QStringLiteral("pctdetail"));
    const auto sheet = [this](const char *name, const QString &caption) {
        // A sheet needs a layout from the start: ShowInfoSheets counts the plan sheet's items in
        // it, and PlaceOverviewPanels adds its panels to it.
        auto *w = new QWidget(pctdetail);
        w->setObjectName(QString::fromLatin1(name));
        // the style's layout margin keeps buttons and captions off the tab's frame
        new QVBoxLayout(w);
        pctdetail->addTab(w, caption);
        return w;
    };
    tstacctdetail = sheet("tstacctdetail", QStringLiteral("账户概况"));
    tstschedule = sheet("tstschedule", QStringLiteral("定期计划"));
    tstchart = sheet("tstchart", QStringLiteral("图表分析"));
    // The account's sheet and the chart's show the overview's panels.
    connect(pctdetail, &QTabWidget::currentChanged, this, [this] { PlaceOverviewPanels(); });
    // Which sheet gets the panels depends on both tab controls, so a change in either one places
    // them again.
    connect(TabControlMain, &QTabWidget::currentChanged, this, [this] { PlaceOverviewPanels(); });
    auto *panel = new QVBoxLayout(pnldetail);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(pctdetail);
    // A resize of the splitter queues a new fit of the grid's part; see eventFilter.
    SplitterHor->installEventFilter(this);
    // Applied directly and not through SetInfoPanelHeight, which would mark the default as the
    // user's choice and stop the fitting to the grid's rows.
    ApplyInfoPanelHeight(kDefaultPanelHeight);
    // The signal comes from moving the handle and not from setSizes, so heights set by the page
    // itself do not count as a choice and are not saved here.
    connect(SplitterHor, &QSplitter::splitterMoved, this, [this](int, int) {
        FSplitChosen = true;
        SaveHabit();
    });
}

void TBaseEnterPage::BuildTaskPanel()
{
    DockLeft->setVisible(true);
    pnlcommleft->setMinimumWidth(164);
    auto *outer = static_cast<QBoxLayout *>(pnlcommleft->layout());
    outer->setContentsMargins(VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin,
                              VtThemeMetric::LayoutMargin);
    outer->setSpacing(4);
    auto *top = new QVBoxLayout();
    outer->addLayout(top);
    AddTaskLink(top, atnewacct);
    AddTaskLink(top, atfindmore);
    TaskCommon = TaskGroup(pnlcommleft, QStringLiteral("通常任务"));
    TaskOther = TaskGroup(pnlcommleft, QStringLiteral("其它任务"));
    TaskInfo = TaskGroup(pnlcommleft, QStringLiteral("信息面板"));
    lblacctdetail = AddTaskLink(TaskInfo, atacctdetail);
    chxanalysepanel = new QCheckBox(QStringLiteral("显示信息面板"), pnlcommleft);
    chxanalysepanel->setObjectName(QStringLiteral("chxanalysepanel"));
    chxanalysepanel->setChecked(true);
    TaskInfo->addWidget(chxanalysepanel);
    outer->addStretch(1);
    // The clicked signal reports the user's action, unlike toggled, so the setChecked calls in the
    // page's own code do not lead back into ShowInfoPanel.
    connect(chxanalysepanel, &QCheckBox::clicked, this, [this](bool checked) { ShowInfoPanel(checked, true); });
}

// ---------------------------------------------------------------------------
// activation

void TBaseEnterPage::ActivatePage()
{
    TDetailGridPage::ActivatePage();
}

void TBaseEnterPage::LoadData()
{
    TDetailGridPage::LoadData();
    // Comes after the base load, because applying the saved range is what calls LoadToGrid on
    // opening.
    LoadHabit();
}

void TBaseEnterPage::PlaceOverviewPanels()
{
    // The chart and the details exist once and move to where they are seen. On the overview both
    // stand in its row; on the detail side a panel goes to its own sheet while that sheet is
    // current and otherwise back to the row.
    const bool overview = TabControlMain->currentWidget() == TabSheetMaster;
    QWidget *sheet = overview ? nullptr : pctdetail->currentWidget();
    const auto place = [this](QWidget *APanel, QWidget *ASheet, int AIndex, int AStretch) {
        QWidget *home = ASheet ? ASheet : FOverviewRow->parentWidget();
        // A panel that is already in place is left alone, so repeated tab signals cost nothing and
        // do not disturb the layout.
        if (APanel->parentWidget() == home)
            return;
        if (QLayout *from = APanel->parentWidget()->layout())
            from->removeWidget(APanel);
        // The index is capped because the row may be short of the other panel: the details ask for
        // place 1, but get 0 while the chart is away. The chart later returns to 0, in front of
        // them.
        if (ASheet)
            ASheet->layout()->addWidget(APanel);
        else
            FOverviewRow->insertWidget(std::min(AIndex, FOverviewRow->count()), APanel, AStretch);
        // Qt hides a widget when its parent changes, so it has to be shown again.
        APanel->show();
    };
    place(pnlacctchart, sheet == tstchart ? tstchart : nullptr, 0, 3);
    place(FDetailScroll, sheet == tstacctdetail ? tstacctdetail : nullptr, 1, 2);
    // The chart drawn as the overview draws it when it shows.
    if (sheet == tstchart && FHasOverviewChart)
        ShowChartOnMaster();
}

void TBaseEnterPage::ShowInfoSheets()
{
    // A kind with nothing for a sheet does not offer it.
    pctdetail->setTabVisible(pctdetail->indexOf(tstchart), FHasOverviewChart);
    // The plan sheet counts as used as soon as its layout holds an item.
    pctdetail->setTabVisible(pctdetail->indexOf(tstschedule), tstschedule->layout()->count() > 0);
}

void TBaseEnterPage::showEvent(QShowEvent *event)
{
    // Done on showing and not in the constructor, because derived registers add their chart and
    // plan widgets after the base constructor has run.
    ShowInfoSheets();
    TDetailGridPage::showEvent(event);
    // The header buttons switch between detail and overview.
    TabControlMain->tabBar()->setVisible(false);
    // Tab walks the page as it is laid out: the left panel, then the
    // header, the buttons, the grid and the panel below it (each kind of
    // register adds its own buttons and panels).
    VtTabOrderAsLaidOut(this);
}

void TBaseEnterPage::AfterLoadData()
{
    TDetailGridPage::AfterLoadData();
    // Without an account the heading keeps its text; the calls below still run, and ShowAcctDetail
    // tests the pointer itself.
    if (FAcctObject) {
        lblcommhead->setText(FAcctObject->Name());
        lblcommhead->setProperty("tag", FAcctObject->ID());
    }
    ShowFixInfo();
    ShowVaryInfo();
    ShowRowInfo();
    // Opened on the overview: drawn as the header button draws it, so the
    // chart is not left empty.
    if (ParamTag() == QStringLiteral("ACCTMASTER"))
        SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
}

void TBaseEnterPage::SetControlsEvent()
{
    TDetailGridPage::SetControlsEvent();
}

QString TBaseEnterPage::HabitSection() const
{
    // This is the class name of the actual page, so each kind of register keeps its own range and
    // panel settings. Renaming a class loses what was saved under the old name.
    return QString::fromLatin1(metaObject()->className());
}

// ---------------------------------------------------------------------------
// the date range

QAction *TBaseEnterPage::DateMenuItem(int ATag) const
{
    for (QAction *item : FDateItems)
        if (item->data().toInt() == ATag)
            return item;
    return nullptr;
}

QAction *TBaseEnterPage::CheckedDateItem() const
{
    for (QAction *item : FDateItems)
        if (item->isChecked())
            return item;
    return nullptr;
}

void TBaseEnterPage::ApplyDateRange(QAction *AItem, bool AFromUser, const TDateTime &ADate)
{
    // Brings the menu, the link's text, the dates and the grid into line with one item. When the
    // user picks the custom item, the method stops with the calendar open and leaves loading to
    // AcceptCustomDate. ADate matters just for a custom range restored from the habit; the fixed
    // ranges work out their own dates.
    if (!AItem)
        return;
    lblrange->setText(AItem->text());
    lblrange->SetLinkText(AItem->text());
    AItem->setChecked(true);
    const int tag = AItem->data().toInt();
    if (tag == dfw0custom) {
        // Replaces the menu text set above, because the date field beside the link completes this
        // caption.
        lblrange->setText(QStringLiteral("日期："));
        vclselfdate->setVisible(true);
        if (AFromUser) {
            // The range is set when a date is accepted in the calendar.
            vclselfdate->setFocus();
            static_cast<TVtComboEdit *>(vclselfdate)->PopupDropDown(false);
            return;
        }
        vclselfdate->SetDate(ADate);
        // The time of day is cut off, so the range begins with the start of that day.
        FTranFromDate = ADate.DateOnly();
    } else {
        vclselfdate->setVisible(false);
        // A tag outside the enumeration leaves both dates alone, and the grid is then loaded with
        // the range it had.
        if (const auto range = VtEnumFromOrdinal<TDateRange>(tag))
            VtDateTime()->GetDateOption(*range, FTranFromDate, FTranEndDate);
    }
    LoadToGrid(FTranFromDate, FTranEndDate);
}

bool TBaseEnterPage::AcceptCustomDate(const TDateTime &ADate)
{
    const TDateTime today = TDateTime::Today();
    // Today itself is accepted and tomorrow is refused. A date of 10 March accepted on 15 March
    // gives a range from the 10th to the 15th.
    if (ADate.DateOnly() > today)
        return false;
    FTranFromDate = ADate.DateOnly();
    FTranEndDate = today;
    LoadToGrid(FTranFromDate, FTranEndDate);
    // The accepted date has to be saved from here, since ApplyDateRange returns before a date is
    // set.
    SaveHabit();
    return true;
}

void TBaseEnterPage::timallClick(QAction *AItem)
{
    ApplyDateRange(AItem, true, TDateTime::Now());
    SaveHabit();
}

// ---------------------------------------------------------------------------
// habits

void TBaseEnterPage::LoadHabit()
{
    TDetailGridPage::LoadHabit();
    TVtProgram *program = VtProgramObject();
    TVtIniFile *ini = program ? program->UserHabit() : nullptr;
    const QString section = HabitSection();
    int range = dfwAll;
    TDateTime custom = TDateTime::Today();
    if (ini) {
        // The range and the date are read in separate try blocks, so an unreadable value falls
        // back to its own default and does not spoil the other one.
        try {
            range = ini->ReadInteger(section, QStringLiteral("DateRange"), dfwAll);
        } catch (const EVtError &) {
            range = dfwAll;
        }
        try {
            const QString text =
                ini->ReadString(section, QStringLiteral("CustomDate"), TDateTime::Today().ToDateText());
            custom = TextToDateTime(text);
        } catch (const EVtError &) {
            custom = TDateTime::Today();
        }
    }
    // A saved range that no item has loads nothing until the user picks one.
    if (QAction *item = DateMenuItem(range))
        ApplyDateRange(item, false, custom);
    if (ini) {
        // Called as a change that does not come from the user, so nothing is written back while
        // the habits are being read.
        if (!ini->ReadBool(section, QStringLiteral("AnalysePanel"), true))
            ShowInfoPanel(false, false);
        // The test for a stored value matters because SetInfoPanelHeight marks the height as
        // chosen: without one, the split goes on fitting itself to the grid. A switched-off panel
        // gets no height here.
        if (ini->ValueExists(section, QStringLiteral("BottomPanelHeight")) && chxanalysepanel->isChecked())
            SetInfoPanelHeight(ini->ReadInteger(section, QStringLiteral("BottomPanelHeight"), kDefaultPanelHeight));
    }
}

void TBaseEnterPage::SaveHabit()
{
    TDetailGridPage::SaveHabit();
    TVtProgram *program = VtProgramObject();
    TVtIniFile *ini = program ? program->UserHabit() : nullptr;
    if (!ini)
        return;
    const QString section = HabitSection();
    // CheckedDateItem may find nothing; the saved range then stays as it is, while the panel
    // settings are still written.
    if (QAction *item = CheckedDateItem()) {
        ini->WriteInteger(section, QStringLiteral("DateRange"), item->data().toInt());
        ini->WriteDateTime(section, QStringLiteral("CustomDate"), vclselfdate->Date());
        ini->WriteDateTime(section, QStringLiteral("HabitDate"), TDateTime::Now());
    }
    ini->WriteBool(section, QStringLiteral("AnalysePanel"), chxanalysepanel->isChecked());
    ini->WriteInteger(section, QStringLiteral("BottomPanelHeight"), InfoPanelHeight());
}

// ---------------------------------------------------------------------------
// the info panel and the tabs

int TBaseEnterPage::InfoPanelHeight() const
{
    const QList<int> sizes = SplitterHor->sizes();
    // The splitter's sizes mean nothing before it is laid out or while a height is still pending.
    // The height last asked for is given instead, so a save made in that time stores the wanted
    // value. A missing size reads as 0.
    if (sizes.value(0) + sizes.value(1) <= 0 || SplitterHor->property(kPendingPanelHeight).isValid())
        return pnlcommbottom->property("vtPanelHeight").toInt();
    return sizes.value(1);
}

void TBaseEnterPage::SetInfoPanelHeight(int AHeight)
{
    // Heights that count as chosen come through here. With the flag set, the split no longer
    // follows the number of rows.
    FSplitChosen = true;
    ApplyInfoPanelHeight(AHeight);
}

void TBaseEnterPage::ApplyInfoPanelHeight(int AHeight)
{
    pnlcommbottom->setProperty("vtPanelHeight", AHeight);
    // Before the page is shown the split has no height of its own to give:
    // the height is given again once it has (a stored height applied to the
    // unshown page would leave the top part no room at all).
    if (!SplitterHor->isVisible()) {
        SplitterHor->setProperty(kPendingPanelHeight, AHeight);
        SplitterHor->setSizes({400, AHeight});
        QueueSplitFit();
        return;
    }
    // Cleared once the height can really be applied: InfoPanelHeight then reads the true sizes
    // again, and the queued fit does not apply the same height a second time.
    SplitterHor->setProperty(kPendingPanelHeight, QVariant());
    const QList<int> sizes = SplitterHor->sizes();
    // The panel gets its height and the top part the rest: with 600 in all, a height of 150 gives
    // 450 and 150. A height of 700 leaves 0 for the top, and QSplitter fits the sizes to the room
    // it has.
    const int total = sizes.value(0) + sizes.value(1);
    if (total > 0)
        SplitterHor->setSizes({qMax(0, total - AHeight), AHeight});
    else
        SplitterHor->setSizes({400, AHeight});
}

void TBaseEnterPage::FitSplitTopTo(VtGrid *AGrid)
{
    // Names the grid whose rows decide the height of the top part; until this is called, just
    // pending heights are carried out. The signals are tied to the model the grid has now.
    FSplitTopGrid = AGrid;
    QAbstractItemModel *model = AGrid->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { QueueSplitFit(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { QueueSplitFit(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { QueueSplitFit(); });
    QueueSplitFit();
}

// Rows come in several steps of one load, and a resize is followed by the
// splitter's own layout: the fit runs once things have settled.
void TBaseEnterPage::QueueSplitFit()
{
    const bool pending = SplitterHor->property(kPendingPanelHeight).isValid();
    // A pending height is carried out even after the user has chosen a split, but fitting to the
    // rows is not. The queued flag lets the many row signals of one load share a single run.
    if (FSplitFitQueued || (!pending && (FSplitChosen || !FSplitTopGrid)))
        return;
    FSplitFitQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the fit, so that a change caused by the fit can queue another run. The
        // timer is bound to the page and does not fire once the page is destroyed.
        FSplitFitQueued = false;
        FitSplitTop();
    });
}

void TBaseEnterPage::FitSplitTop()
{
    const QVariant pending = SplitterHor->property(kPendingPanelHeight);
    // The pending height comes first, because the fit below has to start from the real sizes of
    // the split.
    if (pending.isValid() && SplitterHor->isVisible() && SplitterHor->height() > 0)
        ApplyInfoPanelHeight(pending.toInt());
    if (FSplitChosen || !FSplitTopGrid || !pnlcommbottom->isVisible())
        return;
    // The grid's panel must be the top part of the split.
    QWidget *top = FSplitTopGrid;
    // Climbs from the grid to the splitter's direct child that contains it. The result is null
    // when the grid is not inside the splitter at all.
    while (top && top->parentWidget() != SplitterHor)
        top = top->parentWidget();
    if (!top || SplitterHor->indexOf(top) != 0)
        return;
    const QList<int> sizes = SplitterHor->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total <= 0 || top->height() <= 0)
        return;
    VtGrid *grid = FSplitTopGrid;
    // Hidden rows are left out of the height and of the count, since they would otherwise use up
    // the room kept for at least two rows.
    int rows = 0;
    int shown = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->isRowHidden(r)) {
            rows += grid->rowHeight(r);
            ++shown;
        }
    // Room for the empty grid's line, and for a second row under the first.
    if (shown < 2)
        rows += (2 - shown) * grid->DefaultRowHeight();
    int content = rows + 2 * grid->frameWidth();
    if (grid->horizontalHeader()->isVisible())
        content += grid->horizontalHeader()->height();
    if (grid->horizontalScrollBar()->isVisible())
        content += grid->horizontalScrollBar()->height();
    // What the panel holds besides the grid (its sum and buttons).
    const int around = qMax(0, top->height() - grid->height());
    // The panel keeps at least its default height, and what its rows need
    // where the page has the room.
    const int most = qMax(0, total - qMax(kDefaultPanelHeight, pnldetail->minimumSizeHint().height()));
    // (never below what the part's own rows need)
    const int want = qMax(qMin(content + around, most), top->minimumSizeHint().height());
    // With 600 in all, 250 for the grid and what surrounds it, and a panel that needs 150, the
    // limit is 450 and the top gets 250, leaving 350 to the panel. Rows worth 700 stop at 450 and
    // the grid scrolls. An unchanged size is left alone, so a repeated fit does nothing.
    if (want > 0 && want != sizes.value(0))
        ApplyInfoPanelHeight(total - want);
}

void TBaseEnterPage::ShowInfoPanel(bool AShow, bool AFromUser)
{
    if (AShow) {
        pnlcommbottom->setVisible(true);
        // Hiding sets the height to 0, so a panel shown again would have no room of its own; a
        // height under 50 is replaced by the default.
        if (InfoPanelHeight() < 50)
            ApplyInfoPanelHeight(kDefaultPanelHeight);
        QueueSplitFit();
    } else {
        ApplyInfoPanelHeight(0);
        pnlcommbottom->setVisible(false);
    }
    // When the user clicked, the check box is already right and the choice is saved. When the code
    // calls, the box has to follow and nothing is saved here.
    if (AFromUser)
        SaveHabit();
    else
        chxanalysepanel->setChecked(AShow);
    if (AShow) {
        ShowFixInfo();
        ShowVaryInfo();
        ShowRowInfo();
    }
}

void TBaseEnterPage::ShowDetailTab(QWidget *ATabSheet, bool AFromUser)
{
    // Brings the detail side to the front and, if the info panel is on, the wanted sheet. With the
    // panel off, a request by the user switches it on, while a call from code changes nothing
    // below the grid.
    TabControlMain->setCurrentWidget(TabSheetDetail);
    btntabdetail->setChecked(true);
    if (chxanalysepanel->isChecked()) {
        pctdetail->setCurrentWidget(ATabSheet);
        ShowVaryInfo();
        ShowRowInfo();
    } else if (AFromUser) {
        pctdetail->setCurrentWidget(ATabSheet);
        ShowInfoPanel(true, false);
        chxanalysepanel->setChecked(true);
    }
    if (AFromUser)
        SaveHabit();
}

void TBaseEnterPage::SwitchMasterTab(const QString &AButtonName)
{
    // Upper case lets callers pass either the button's object name or the constant; other names do
    // nothing. The chart is drawn after the switch, when its sheet is the current one.
    const QString name = AButtonName.toUpper();
    if (name == QStringLiteral("BTNTABMASTER")) {
        TabControlMain->setCurrentWidget(TabSheetMaster);
        btntabmaster->setChecked(true);
        ShowChartOnMaster();
    } else if (name == QStringLiteral("BTNTABDETAIL")) {
        TabControlMain->setCurrentWidget(TabSheetDetail);
        btntabdetail->setChecked(true);
    }
}

void TBaseEnterPage::ShowFixInfo()
{
    ShowAcctDetail();
    ShowSchedule();
}

void TBaseEnterPage::ShowVaryInfo()
{
    DoShowVaryInfo();
}

// Empty in the base. It is also called after loading, when no record may be selected, so a derived
// version has to allow for that.
void TBaseEnterPage::ShowRowInfo()
{
}

void TBaseEnterPage::ShowAcctDetail()
{
    if (!FAcctObject)
        return;
    vclacctname->setText(FAcctObject->Name());
    TGlobalObject *global = VtGlobalObject();
    vclAcctcurr->setText(global ? global->CurrencyList()->GetNameByID(FAcctObject->CurrID()) : QString());
    vclAcctcontact->setText(FAcctObject->AcctOwner());
    vclAcctcomment->setText(FAcctObject->Comment());
}

void TBaseEnterPage::ShowSchedule()
{
}

// Empty in the base. It runs when the overview is opened, and also when the chart sheet comes up
// on a page with a chart, so a derived register draws at that moment and not on loading.
void TBaseEnterPage::ShowChartOnMaster()
{
}

// Reached through ShowVaryInfo after loading and after a record was saved, retyped or deleted;
// figures that depend on the records belong here in a derived register.
void TBaseEnterPage::DoShowVaryInfo()
{
}

void TBaseEnterPage::RefreshAcctChart()
{
}

// ---------------------------------------------------------------------------
// the grid

void TBaseEnterPage::SelectTranRow(int ATranID)
{
    // Compares the ID as text from row 1 on and stops at the first match. An ID that is not in the
    // grid leaves the selection as it was.
    const QString key = QString::number(ATranID);
    for (int row = 1; row < GridMaster->RowCount(); ++row) {
        if (GridMaster->Cells(FTranIDCol, row).trimmed() == key) {
            SetSelectedRow(row);
            GridMaster->SelectRow(row);
            GridMaster->scrollToItem(GridMaster->CellItem(FTranIDCol, row), QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

// Empty in the base. A derived register fills GridMaster here with the record's ID in column
// FTranIDCol and its type code in column 1, where SelectTranRow and RowTranType read them.
void TBaseEnterPage::LoadToGrid(const TDateTime &, const TDateTime &)
{
}

// Empty in the base. The calls on this page pass -1 as the count after a change in the grid, so a
// derived version must not take it for the number of rows.
void TBaseEnterPage::UpdateBalance(VtGrid *, TAcctBasicItem *, int)
{
}

void TBaseEnterPage::ReloadGrid()
{
    // Reads the current range again and goes back to the record changed last, whose ID the caller
    // has to store beforehand.
    LoadToGrid(FTranFromDate, FTranEndDate);
    ShowTranRow(LastedChangedTranID);
}

void TBaseEnterPage::ShowTranRow(int ATranID)
{
    // A record outside the rows held: the rows anchored at it.
    if (FRegisterPager && ATranID > 0 && FRegisterPager->HasMore())
        FRegisterPager->ShowTran(ATranID);
    SelectTranRow(ATranID);
}

void TBaseEnterPage::PageRegister(int ATranIDCol, int AInCol, int AOutCol, int ABalanceCol, int ALineCol,
                                  std::function<void(TVtQuery &, int)> AFillRow)
{
    // A register that calls this may hold just part of its records, so ShowTranRow and
    // AfterDialogSaved ask the pager whether there are more before they rely on the grid. In the
    // amount expression a missing side counts as 0: a credit of 30 without a debit gives -30.
    TVtRegisterPager::TCols cols;
    cols.TranID = ATranIDCol;
    cols.In = AInCol;
    cols.Out = AOutCol;
    cols.Balance = ABalanceCol;
    cols.Line = ALineCol;
    // Each amount to the four places Money keeps, as the grid's cells are.
    FRegisterPager = new TVtRegisterPager(
        GridMaster, cols, QStringLiteral("ROUND(IFNULL(DebitA,0),4)-ROUND(IFNULL(CreditA,0),4)"), std::move(AFillRow));
    // A page read above the rows held moves the selected row down with them.
    FRegisterPager->RowsAbove = [this](int ARows) {
        if (SelectedRow() > 0)
            SetSelectedRow(SelectedRow() + ARows);
    };
    FRegisterPager->RowSelected = [this](int ARow) { SetSelectedRow(ARow); };
}

void TBaseEnterPage::SelectChangedRow()
{
    // With FAlwaysRefreshData set, a change ends in ReloadGrid, which finds the row itself.
    if (!FAlwaysRefreshData)
        SelectTranRow(LastedChangedTranID);
}

// Hook between the dialog's writing of the row and the new running balance; a derived register can
// complete the row here before it is summed.
void TBaseEnterPage::AfterRowPushed()
{
}

int TBaseEnterPage::SelectedTranRow() const
{
    // Gives the selected row if it holds a record and 0 otherwise. Row 0, a row past the end and a
    // row without a number in its ID cell all give 0, which is why callers test for a value above
    // 0.
    const int row = SelectedRow();
    if (row < 1 || row >= GridMaster->RowCount())
        return 0;
    bool ok = false;
    GridMaster->Cells(FTranIDCol, row).trimmed().toInt(&ok);
    return ok ? row : 0;
}

TTranType TBaseEnterPage::RowTranType(int ARow) const
{
    // Column 1 holds the type code as a number; text that is not a number converts to 0.
    return TTranType(GridMaster->Cells(1, ARow).trimmed().toInt());
}

void TBaseEnterPage::DoAfterFirstClick(int ACol)
{
    TDetailGridPage::DoAfterFirstClick(ACol);
    const bool hasTran = SelectedTranRow() > 0;
    btndelete->setEnabled(hasTran);
    btnupdate->setEnabled(hasTran);
    atupdaterecord->setEnabled(hasTran);
    if (hasTran)
        ShowRowInfo();
}

void TBaseEnterPage::DoAfterSecondClick(int ACol)
{
    TDetailGridPage::DoAfterSecondClick(ACol);
    // A double click on a record changes it; on a row without one it starts a new entry.
    if (SelectedTranRow() > 0)
        UpdateRecord();
    else
        AddRecord();
}

void TBaseEnterPage::AddRecord()
{
    TDetailGridPage::AddRecord();
}

void TBaseEnterPage::UpdateRecord()
{
    const int row = SelectedTranRow();
    if (row > 0)
        UpdateTranDlg(RowTranType(row), row, SelectedID());
}

void TBaseEnterPage::DeleteRecord()
{
    const int row = SelectedTranRow();
    if (row > 0)
        DeleteTranDlg(RowTranType(row), row, SelectedID());
}

void TBaseEnterPage::RecordAdded(int tranId)
{
    // Stored before the selection, which reads it, and kept for a later reload.
    LastedChangedTranID = tranId;
    SelectChangedRow();
}

void TBaseEnterPage::RecordChanged(int tranId)
{
    LastedChangedTranID = tranId;
    SelectChangedRow();
}

// ---------------------------------------------------------------------------
// the dialog operations

void TBaseEnterPage::AfterDialogSaved(bool ASingle)
{
    // The row written by the dialog is enough when this is an account's register, the transaction
    // has a single record, no refresh is forced and the grid holds the whole register. In other
    // cases further rows may have changed, and the records are read again.
    ShowVaryInfo();
    ShowRowInfo();
    // A register held in part is read again around the record: its place
    // may lie outside the rows held, and the balances follow it.
    if (FTranSenderType != tstAccount || !ASingle || FAlwaysRefreshData
        || (FRegisterPager && FRegisterPager->HasMore())) {
        ReloadGrid();
    } else {
        // The dialog has written the row into the grid already.
        AfterRowPushed();
        UpdateBalance(GridMaster, FAcctObject, -1);
    }
}

void TBaseEnterPage::AddTranDlg(TTranType ATranType, const TTransact *ATemplate)
{
    std::unique_ptr<TTransact> tran = CreateTransact(ATranType);
    tran->SetAcctIDA(BusinessTag());
    if (ATemplate)
        tran->Assign(*ATemplate);
    // A new record has no row yet, so 0 is passed where UpdateTranDlg gives its row. When the
    // dialog returns false the grid stays as it is.
    if (VtShowTransactDlg(FTranSenderType, asAdd, *tran, GridMaster, BusinessTag(), 0))
        AfterDialogSaved(tran->RecordAttr() == raSingle);
}

void TBaseEnterPage::ReloadAfterChange()
{
    ShowVaryInfo();
    ShowRowInfo();
    ReloadGrid();
}

bool TBaseEnterPage::ReloadIfTranGone(int ATranID)
{
    // Returns true when the record no longer exists. The page has then been read again, so the
    // caller must stop: its row number belongs to the old grid.
    if (!VtSayTranGone(ATranID))
        return false;
    ReloadAfterChange();
    return true;
}

void TBaseEnterPage::UpdateTranDlg(TTranType ATranType, int ARow, int ATranID)
{
    // Tested before the record is loaded, because the grid may still show one that has been
    // deleted in the meantime.
    if (ReloadIfTranGone(ATranID))
        return;
    std::unique_ptr<TTransact> tran = CreateTransact(ATranType);
    tran->LoadByID(ATranID);
    if (VtShowTransactDlg(FTranSenderType, asUpdate, *tran, GridMaster, BusinessTag(), ARow))
        AfterDialogSaved(tran->RecordAttr() == raSingle);
}

void TBaseEnterPage::DeleteTranDlg(TTranType ATranType, int ARow, int ATranID)
{
    if (ARow < 0 || ReloadIfTranGone(ATranID))
        return;
    std::unique_ptr<TTransact> tran = CreateTransact(ATranType);
    // The record is loaded before the question is asked, since the question's text is made from
    // it.
    tran->LoadByID(ATranID);
    if (ShowMessageDlg(VtTranDeleteQuestion(*tran), mtWarning, mbYes | mbNo) != mrYes)
        return;
    bool deleted = false;
    // The delete runs inside a database transaction, and its result comes out through the captured
    // variable, which stays false unless Delete reports success.
    VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TBaseEnterPage.DeleteTranDlg"),
              [&] { deleted = tran->Delete(); });
    if (!deleted) {
        // Refused before anything was written (a protected date, a record
        // already gone): the page says why and stays as it is.
        ShowMessageDlg(tran->RulesErrorMsg(), mtWarning, mbOK);
        return;
    }
    // A hand-picked sell whose lot went is matched like FIFO: the delete
    // says which.
    VtNoteRecostedPicks(*tran);
    // Read before the object is released, because the choice below still needs it.
    const bool single = tran->RecordAttr() == raSingle;
    tran.reset();
    // A transaction with one record can be taken out of the grid by its row. One with several may
    // have further rows, so the register is read again.
    if (FTranSenderType == tstAccount && single && !FAlwaysRefreshData) {
        GridMaster->RemoveRows(ARow, 1);
        // Keeps the selection inside the grid: when row 5 of a grid with six rows goes, five rows
        // are left and the selection moves to row 4.
        if (SelectedRow() >= GridMaster->RowCount())
            SetSelectedRow(GridMaster->RowCount() - 1);
        UpdateBalance(GridMaster, FAcctObject, -1);
    } else {
        ReloadGrid();
    }
    // The info panel from the grid as it now stands: the month's totals
    // without the record just deleted.
    ShowVaryInfo();
    ShowRowInfo();
}

void TBaseEnterPage::ModRecordTranType(TTranType ANewType, int ARow, int ATranID)
{
    if (ReloadIfTranGone(ATranID))
        return;
    // When the change is not made, the grid and the panel are still right and nothing is
    // refreshed.
    if (!ChangeTranType(ANewType, ARow, ATranID))
        return;
    ShowVaryInfo();
    ShowRowInfo();
    if (FTranSenderType != tstAccount || FAlwaysRefreshData)
        ReloadGrid();
    else
        UpdateBalance(GridMaster, FAcctObject, -1);
}

// ---------------------------------------------------------------------------
// menus

void TBaseEnterPage::pmugridmasterPopup()
{
    // The states are set as the menu opens, because the selection and the clipboard may have
    // changed since the last time.
    const bool canEdit = SelectedTranRow() > 0;
    atupdaterecord->setEnabled(canEdit);
    for (QAction *a : {atmoveup, atmovedown, atcopy, atcut, atattach, atfollowup})
        a->setEnabled(canEdit);
    atdeleterecord->setEnabled(canEdit);
    mimadjusttrantype->setEnabled(canEdit);
    // Pasting depends on the clipboard and the account and not on the selected row, so it is
    // possible on a row without a record.
    bool canPaste = false;
    if (TGlobalObject *global = VtGlobalObject())
        if (TClipTran *clip = ClipTran(*global))
            canPaste = clip->CanPaste(BusinessTag());
    atpaste->setEnabled(canPaste);
    acttoplan->setEnabled(canEdit && CanAddPlanFromTran());
}

void TBaseEnterPage::pmnselectacctPopup()
{
    // The entries are built at the first opening and kept as long as the flag is set.
    if (PmnselectacctCreated)
        return;
    PmnselectacctCreated = true;
    for (QMenu *kind : AcctKindMenus)
        kind->clear();
    TGlobalObject *global = VtGlobalObject();
    TAccount *accts = global ? AcctList(*global) : nullptr;
    if (!accts)
        return;
    // Without an account object the type is looked up by the page's tag, so the menu can still
    // tell which kind is its own.
    const int ownType = FAcctObject ? FAcctObject->AcctType() : accts->GetAcctType(BusinessTag());
    QAction *firstKind = pmnselectacct->actions().value(0);
    for (int i = 0; i < accts->Count(); ++i) {
        TAcctBasicItem *acct = accts->Items(i);
        // Hidden and written-off accounts get no entry, neither in a submenu nor at the top level.
        if (acct->Hide() || acct->WriteOff())
            continue;
        const QString caption = VtAcctKindCaption(acct->AcctType());
        QMenu *kind = nullptr;
        for (QMenu *m : AcctKindMenus)
            if (m->title() == caption)
                kind = m;
        // An account whose caption matches no submenu title gets no submenu entry.
        if (kind) {
            QAction *item = kind->addAction(acct->Name());
            item->setObjectName(QStringLiteral("selectacctitem%1").arg(i));
            item->setData(acct->ID());
            connect(item, &QAction::triggered, this, [this, item] { AcctMenuItemClick(item); });
        }
        // Accounts of the page's own kind also stand directly in the menu, with the current one
        // ticked. Each is inserted before the first action, so accounts read as A, B, C appear as
        // C, B, A.
        if (acct->AcctType() == ownType) {
            auto *item = new QAction(acct->Name(), pmnselectacct);
            item->setObjectName(QStringLiteral("currentacctitem%1").arg(i));
            item->setData(acct->ID());
            item->setCheckable(true);
            item->setChecked(acct->ID() == BusinessTag());
            pmnselectacct->insertAction(pmnselectacct->actions().value(0), item);
            connect(item, &QAction::triggered, this, [this, item] { AcctMenuItemClick(item); });
        }
    }
    (void)firstKind;
    // The submenu of the page's own kind is hidden, because its accounts already stand at the top
    // level.
    const QString ownCaption = VtAcctKindCaption(ownType);
    for (QMenu *kind : AcctKindMenus)
        kind->menuAction()->setVisible(kind->title() != ownCaption);
}

void TBaseEnterPage::AcctMenuItemClick(QAction *AItem)
{
    if (!AItem)
        return;
    // Serves menu items whose data holds an account ID, including those that derived pages build.
    const int acctId = AItem->data().toInt();
    ShowPage(GetAcctPageTag(acctId), acctId);
}

void TBaseEnterPage::atnewacctExecute()
{
    QStringList added;
    ShowAddAccountWizard(added, 10);
    if (added.isEmpty())
        return;
    bool ok = false;
    // The wizard hands back the new IDs as text, and the page of the first one is opened; text
    // that is not a number ends the command.
    const int id = added.first().trimmed().toInt(&ok);
    if (!ok)
        return;
    TGlobalObject *global = VtGlobalObject();
    TAccount *accts = global ? AcctList(*global) : nullptr;
    // When the account list does not hold the new ID, the page with the list of accounts is opened
    // instead of a register.
    if (accts && accts->FindItemID(id))
        ShowPage(GetAcctPageTag(id), id);
    else
        ShowPage(ptAcctGridListPage, id);
    if (QWidget *w = window()) {
        w->raise();
        w->activateWindow();
    }
}

// ---------------------------------------------------------------------------
// property edits

void TBaseEnterPage::AddPropertyEdit(const TPropertyEdit &AEdit)
{
    // Created with the first edit. The condition passed in covers the entries' write functions,
    // which use FAcctObject without a test.
    if (!FPropertyEdits)
        FPropertyEdits = new TVtPropertyEdits(this, [this] { return FAcctObject != nullptr; });
    FPropertyEdits->Add(AEdit);
}

void TBaseEnterPage::CheckPropertyEdit(QWidget *AControl)
{
    if (FPropertyEdits)
        FPropertyEdits->Check(AControl);
}

bool TBaseEnterPage::eventFilter(QObject *watched, QEvent *event)
{
    // The resize and the double click are just noted here and go on to the base; the key presses
    // handled further down are swallowed.
    if (SplitterHor && watched == SplitterHor && event->type() == QEvent::Resize)
        QueueSplitFit();
    // Folding the panel away by a double click on the handle is a choice too.
    if (SplitterHor && watched == SplitterHor->handle(1) && event->type() == QEvent::MouseButtonDblClick)
        FSplitChosen = true;
    if (event->type() == QEvent::KeyPress && (watched == lblrange || watched == lblcommhead)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Down) {
            // The condition above lets just the two link labels through, and both are of this
            // class, so the static cast holds.
            auto *label = static_cast<TVtTBXLinkLabel *>(watched);
            if (QMenu *menu = label->DropDownMenu())
                menu->popup(label->mapToGlobal(label->rect().bottomLeft() + QPoint(0, 1)));
            return true;
        }
    }
    if (watched == GridMaster && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_Up) {
                // Triggering a disabled action does nothing, so the key follows the same state as
                // the menu entry. Returning true keeps the grid from moving its own cursor as
                // well.
                atmoveup->trigger();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                atmovedown->trigger();
                return true;
            }
        }
    }
    return TDetailGridPage::eventFilter(watched, event);
}

TAcctBasicItem *TBaseEnterPage::FindOwnAcct() const
{
    TGlobalObject *global = VtGlobalObject();
    // Null both when there is no global object and when the account list does not hold the page's
    // ID; callers have to test it.
    return global ? AcctList(*global)->FindItemID(BusinessTag()) : nullptr;
}

bool TBaseEnterPage::SubjectGone() const
{
    // Reports a page whose account has left the account list. A page without an account ID, or a
    // time without a global object, does not count as gone.
    return BusinessTag() > 0 && VtGlobalObject() && !FindOwnAcct();
}
