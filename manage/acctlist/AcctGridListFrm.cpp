/*
 * Shows the accounts in a grid grouped by kind, next to a side panel that holds either category
 * lines with totals or the list of account groups. Clicks and the show options change the
 * remembered filter (type, category, group, hidden, written off), and both views end in
 * LoadAccountGrid, which builds the query, fills the rows and then groups them. Column numbers
 * differ before and after grouping, so code must know which layout it is in. ShowBalanceSummary
 * computes the totals once and rewrites the captions of the side lines. Double-clicking an account
 * row opens that account's own page.
 */
#include "AcctGridListFrm.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRelation.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectCurrency.h"
#include "VtUiServices.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Ties an account type to the code written into the typeid column and to the heading its group
// gets. Types and codes are each unique in the table, so it can be searched from either side.
struct TKindCode
{
    int Type;
    int Code;
    const char *Caption;
};

// The codes do not rise with the types (12 has 103, 13 has 114, 14 has 104), so sorting by code
// would give another order of groups than sorting by type.
const TKindCode kKindCodes[] = {
    {10, 100, "手持现金"}, {11, 101, "活期"},     {12, 103, "定期"},     {13, 114, "外汇交易"},
    {14, 104, "证券资金"}, {15, 125, "储值卡"},   {20, 110, "股票"},     {21, 111, "基金"},
    {22, 112, "债券"},     {23, 116, "其它投资"}, {24, 123, "保险保障"}, {25, 115, "银行理财"},
    {26, 113, "黄金"},     {27, 127, "信托"},     {28, 128, "期货"},     {40, 126, "实物资产"},
    {41, 130, "汽车"},     {42, 129, "房产"},     {43, 122, "应收款"},   {44, 124, "重大资产"},
    {50, 142, "信用卡"},   {52, 141, "借款与按揭"}, {80, 120, "借入借出"},
};

// Grid columns as designed; grouping removes typeid, so the later ones move
// one to the left.
enum : int { colNode, colTypeId, colName, colCurr, colBalance, colLastEnter, colHide, colWriteOff, colAsAsset, colAcctId, colMoreInfo, colCount };
// colAcctId is 9 while rows are being filled; once typeid has been taken out, the ID stands in
// column 8. Use this constant for whatever reads or sizes the ID column after grouping.
constexpr int kGroupedIdCol = colAcctId - 1;

// Decides both how a line's caption is padded and what a click on it does.
enum TNavKind { nkCategory, nkKind, nkTotal };

// Name is also the key under which NavValue finds the amount, so changing it in one place only
// would leave the line without a figure.
struct TNavRow
{
    const char *Name;        // design name
    const char *Caption;     // design caption
    const char *Shown;       // the name in the caption
    TNavKind Kind;
    int Tag;                 // type code, category ordinal; -1 the net total, 0 nothing
};

// The order here is the order on screen. Caption is what a label is created with; the first
// balance summary replaces it with Shown, so "投资与理财" turns into "各项投资".
const TNavRow kNavRows[] = {
    {"lblacgcashbank", "现金与银行", "现金与银行", nkCategory, acgCashBank},
    {"lblcash", "手持现金", "手持现金", nkKind, 10},
    {"lblcurrent", "活期", "活期", nkKind, 11},
    {"lblfix", "定期", "定期", nkKind, 12},
    {"lblsecucash", "证券资金", "证券资金", nkKind, 14},
    {"lblacginvest", "投资与理财", "各项投资", nkCategory, acgInvest},
    {"lblsecurity", "股票", "股票", nkKind, 20},
    {"lblopenfund", "基金", "基金", nkKind, 21},
    {"lblbond", "债券", "债券", nkKind, 22},
    {"lblgold", "黄金", "黄金", nkKind, 26},
    {"lblforeign", "外汇交易", "外汇交易", nkKind, 13},
    {"lblbank", "理财产品", "理财产品", nkKind, 25},
    {"lblotherinve", "其它投资", "其它投资", nkKind, 23},
    {"lblacgotherasset", "其它", "其它", nkCategory, acgOtherAsset},
    {"lblright", "应收款", "应收款", nkKind, 43},
    {"lblinsure", "保险保障", "保险", nkKind, 24},
    {"lblvaluable", "重大资产", "重大资产", nkKind, 44},
    {"lbljuan", "储值类", "储值", nkKind, 15},
    {"lblinventory", "家庭物品", "实物资产", nkKind, 40},
    {"lblacgdebt", "负债", "负债", nkCategory, acgDebt},
    {"lbldebt", "借款与按揭", "借款与按揭", nkKind, 52},
    {"lblcard", "信用卡", "信用卡", nkKind, 50},
    {"lblassetsum", "总资产合计", "总资产合计", nkTotal, 0},
    {"lbldebtsum", "总负债合计", "总负债合计", nkTotal, 0},
    {"lbltotalbalalance", "净资产合计", "净资产合计", nkTotal, -1},
};

// The value of a navigation line from the totals.
Money NavValue(const QString &name, const TAcctBalanceType &b)
{
    // Built on the first call and kept. The functions capture nothing and read only the totals
    // passed to them, so the table stays valid from one summary to the next.
    static const QHash<QString, std::function<Money(const TAcctBalanceType &)>> values = {
        {QStringLiteral("lblacgcashbank"), [](const TAcctBalanceType &v) { return v.acgCashBank; }},
        {QStringLiteral("lblcash"), [](const TAcctBalanceType &v) { return v.Cash; }},
        {QStringLiteral("lblcurrent"), [](const TAcctBalanceType &v) { return v.Current; }},
        {QStringLiteral("lblfix"), [](const TAcctBalanceType &v) { return v.Fix; }},
        {QStringLiteral("lblsecucash"), [](const TAcctBalanceType &v) { return v.SecuCash; }},
        // "其它投资" counts under "其它", not here.
        {QStringLiteral("lblacginvest"),
         [](const TAcctBalanceType &v) { return v.Security + v.OpenFund + v.Bond + v.Gold + v.Foreign + v.Bank; }},
        {QStringLiteral("lblsecurity"), [](const TAcctBalanceType &v) { return v.Security; }},
        {QStringLiteral("lblopenfund"), [](const TAcctBalanceType &v) { return v.OpenFund; }},
        {QStringLiteral("lblbond"), [](const TAcctBalanceType &v) { return v.Bond; }},
        {QStringLiteral("lblgold"), [](const TAcctBalanceType &v) { return v.Gold; }},
        {QStringLiteral("lblforeign"), [](const TAcctBalanceType &v) { return v.Foreign; }},
        {QStringLiteral("lblbank"), [](const TAcctBalanceType &v) { return v.Bank; }},
        {QStringLiteral("lblotherinve"), [](const TAcctBalanceType &v) { return v.OtherInve; }},
        {QStringLiteral("lblacgotherasset"),
         [](const TAcctBalanceType &v) {
             // The two insurance fields appear on one line of the panel but are separate totals,
             // so both must be added here as well. OtherInve belongs to this sum although its line
             // stands among the investments; adding it to both categories would count it twice.
             return v.Right + v.CInsure + v.SInsure + v.OtherInve + v.Valuable + v.Inventory + v.Juan;
         }},
        {QStringLiteral("lblright"), [](const TAcctBalanceType &v) { return v.Right; }},
        {QStringLiteral("lblinsure"), [](const TAcctBalanceType &v) { return v.CInsure + v.SInsure; }},
        {QStringLiteral("lblvaluable"), [](const TAcctBalanceType &v) { return v.Valuable; }},
        {QStringLiteral("lbljuan"), [](const TAcctBalanceType &v) { return v.Juan; }},
        {QStringLiteral("lblinventory"), [](const TAcctBalanceType &v) { return v.Inventory; }},
        {QStringLiteral("lblacgdebt"), [](const TAcctBalanceType &v) { return v.Card + v.Debt; }},
        {QStringLiteral("lbldebt"), [](const TAcctBalanceType &v) { return v.Debt; }},
        {QStringLiteral("lblcard"), [](const TAcctBalanceType &v) { return v.Card; }},
        {QStringLiteral("lblassetsum"), [](const TAcctBalanceType &v) { return v.AssetSum; }},
        {QStringLiteral("lbldebtsum"), [](const TAcctBalanceType &v) { return v.DebtSum; }},
        {QStringLiteral("lbltotalbalalance"), [](const TAcctBalanceType &v) { return v.TotalBalalance; }},
    };
    // An unknown name yields a default Money, which the caption code treats as zero and shows as
    // the bare name.
    auto it = values.find(name);
    return it == values.end() ? Money() : it.value()(b);
}

QString Tick(bool value)
{
    return value ? QStringLiteral("√") : QString();
}

} // namespace

int AcctTypeGroupCode(int AAcctType)
{
    // A type missing from the table gets 0; its rows then form a group whose heading is empty,
    // because no entry has code 0.
    for (const TKindCode &k : kKindCodes) {
        if (k.Type == AAcctType)
            return k.Code;
    }
    return 0;
}

QString GroupCodeCaption(int ACode)
{
    // The way back from code to heading: 100 gives "手持现金", and an unknown code gives an empty
    // text.
    for (const TKindCode &k : kKindCodes) {
        if (k.Code == ACode)
            return QString::fromUtf8(k.Caption);
    }
    return QString();
}

TAcctGridListPage::TAcctGridListPage(QWidget *parent) : TBaseGridPage(parent)
{
    setObjectName(QStringLiteral("AcctGridListPage"));
    TopicID = QStringLiteral("ACCTLIST");
    // Given in the grouped position, since each completed load ends with the grid grouped.
    SetRowIDCol(kGroupedIdCol);
    SetAllowSaveGridState(false);

    BuildHead();

    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QString(), QString(), QStringLiteral("名称"), QStringLiteral("币种"), QStringLiteral("余额"),
                            QStringLiteral("余额日期"), QStringLiteral("隐藏"), QStringLiteral("注销"),
                            QStringLiteral("统计"), QStringLiteral("代码"), QStringLiteral("更多信息")});
    // These three arrays run parallel to the column enum, one entry per column up to colCount; a
    // new column needs an entry in each, at the same position.
    const char *names[] = {"", "typeid", "acctname", "currname", "balance", "lastenter", "hide", "writeoff", "asasset", "acctid", "moreinfo"};
    // The width of 0 keeps the account ID out of sight while its cells can still be read.
    const int widths[] = {19, 99, 151, 58, 84, 84, 38, 38, 38, 0, 69};
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignCenter, Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight,
                                    Qt::AlignRight, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft,
                                    Qt::AlignLeft};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        GridMaster->SetColWidths(c, widths[c]);
        GridMaster->SetColumnAlignment(c, aligns[c] | Qt::AlignVCenter);
    }
    GridMaster->SetMoneyColumn(colBalance);
    // Grouping depends on the order the query delivers, so a click on a header must not rearrange
    // the rows.
    GridMaster->SetSortOnHeaderClick(false);
    GridMaster->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The count and the account buttons under the grid.
    lblacctcount = new QLabel(pnlgridbottom);
    lblacctcount->setObjectName(QStringLiteral("lblacctcount"));
    lblacctcount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The count names the accounts it counts that are not listed: in a
    // narrow window it takes a second line rather than widen the page.
    lblacctcount->setWordWrap(true);
    VtSetTextRole(lblacctcount, QStringLiteral("section"));
    // The cast is unchecked: it relies on the base page having given this panel a box layout.
    auto *bottom = static_cast<QBoxLayout *>(pnlgridbottom->layout());
    btnaddacct = new QPushButton(QStringLiteral("新增账户"), pnlgridbottom);
    btnaddacct->setObjectName(QStringLiteral("btnaddacct"));
    btndelacct = new QPushButton(QStringLiteral("删除账户"), pnlgridbottom);
    btndelacct->setObjectName(QStringLiteral("btndelacct"));
    btneditacct = new QPushButton(QStringLiteral("修改账户"), pnlgridbottom);
    btneditacct->setObjectName(QStringLiteral("btneditacct"));
    for (QPushButton *b : {btnaddacct, btndelacct, btneditacct})
        bottom->addWidget(b);
    bottom->addWidget(lblacctcount, 1);

    // The panel that stands in for the grid when nothing is listed.
    pnlempty = new QWidget(pnlgrid);
    pnlempty->setObjectName(QStringLiteral("pnlempty"));
    auto *empty = new QVBoxLayout(pnlempty);
    auto *picture = new QLabel(pnlempty);
    picture->setPixmap(VtIcon(QStringLiteral("info")).pixmap(48, 48));
    picture->setAlignment(Qt::AlignCenter);
    auto *emptyText = new QLabel(QStringLiteral("该类别下没有账户"), pnlempty);
    emptyText->setObjectName(QStringLiteral("lblempty"));
    emptyText->setAlignment(Qt::AlignCenter);
    empty->addStretch(1);
    empty->addWidget(picture);
    empty->addWidget(emptyText);
    empty->addStretch(1);
    // The empty panel shares the grid's layout with the same right to stretch, and LoadAccountGrid
    // makes one of the two visible at a time.
    static_cast<QBoxLayout *>(pnlgrid->layout())->insertWidget(2, pnlempty, 1);
    pnlempty->setVisible(false);

    BuildLeftPanel();
    BuildActions();
}

void TAcctGridListPage::BuildHead()
{
    lblcommhead->setText(QStringLiteral("财务状况表"));
    lblcommhead->setVisible(false);
    auto *head = static_cast<QBoxLayout *>(pnlhead->layout());
    // The stretch goes in before the option boxes, which pushes them to the right end of the head.
    head->addStretch(1);

    atShowHide = new QAction(QStringLiteral("显示隐藏账户"), this);
    atShowHide->setObjectName(QStringLiteral("atShowHide"));
    atShowHide->setCheckable(true);
    atShowWriteOff = new QAction(QStringLiteral("显示注销账户"), this);
    atShowWriteOff->setObjectName(QStringLiteral("atShowWriteOff"));
    atShowWriteOff->setCheckable(true);
    atShowAll = new QAction(QStringLiteral("全部账户"), this);
    atShowAll->setObjectName(QStringLiteral("atShowAll"));

    cbxshowgroup = new QCheckBox(QStringLiteral("显示账户组"), pnlhead);
    cbxshowgroup->setObjectName(QStringLiteral("cbxshowgroup"));
    cbxshowhide = new QCheckBox(QStringLiteral("显示隐藏账户"), pnlhead);
    cbxshowhide->setObjectName(QStringLiteral("cbxshowhide"));
    cbxshowwriteoff = new QCheckBox(QStringLiteral("显示注销账户"), pnlhead);
    cbxshowwriteoff->setObjectName(QStringLiteral("cbxshowwriteoff"));
    pmuoption = new QMenu(this);
    pmuoption->setObjectName(QStringLiteral("pmuoption"));
    pmuoption->addAction(atShowHide);
    pmuoption->addSeparator();
    pmuoption->addAction(atShowWriteOff);
    pmuoption->addSeparator();
    pmuoption->addAction(atShowAll);
    lbloption = new TVtTBXLinkLabel(QStringLiteral("选项"), pnlhead);
    lbloption->setObjectName(QStringLiteral("lbloption"));
    lbloption->SetDropDownMenu(pmuoption);
    for (QWidget *w : {static_cast<QWidget *>(cbxshowgroup), static_cast<QWidget *>(cbxshowhide),
                       static_cast<QWidget *>(cbxshowwriteoff), static_cast<QWidget *>(lbloption)})
        head->addWidget(w);

    // A box and its action stay one: the box runs the action, the action ticks the box.
    connect(cbxshowhide, &QCheckBox::clicked, atShowHide, &QAction::trigger);
    connect(cbxshowwriteoff, &QCheckBox::clicked, atShowWriteOff, &QAction::trigger);
    // No loop arises between box and action: setChecked emits toggled but not clicked, and only
    // clicked triggers the action.
    connect(atShowHide, &QAction::toggled, cbxshowhide, &QCheckBox::setChecked);
    connect(atShowWriteOff, &QAction::toggled, cbxshowwriteoff, &QCheckBox::setChecked);
    // triggered comes from the user or from trigger(), not from setChecked, so ticking the action
    // in code changes the box but neither this flag nor the list.
    connect(atShowHide, &QAction::triggered, this, [this](bool checked) {
        CurrentShowHide = checked;
        ReloadCurrentView();
    });
    connect(atShowWriteOff, &QAction::triggered, this, [this](bool checked) {
        CurrentShowWriteOff = checked;
        ReloadCurrentView();
    });
    // Only type and category are reset; the hidden and written-off choices stay in force. In group
    // mode the reload still lists the current group, and the cleared filter takes effect back in
    // the account view.
    connect(atShowAll, &QAction::triggered, this, [this] {
        CurrentAcctType = 0;
        CurrentAcctCategory = acgNone;
        ReloadCurrentView();
    });
    connect(cbxshowgroup, &QCheckBox::toggled, this, [this](bool checked) {
        // toggled fires for changes made in code too; when the mode already agrees there is
        // nothing to load.
        if (checked == IsGroupMode)
            return;
        // The mode is switched before loading so that the side panel already matches the accounts
        // listed. Leaving group mode returns to the type and category that were last remembered.
        SetGroupMode(checked);
        if (checked)
            LoadGroupGrid();
        else
            LoadAccountGrid(CurrentAcctType, CurrentAcctCategory, CurrentShowHide, CurrentShowWriteOff);
    });
}

void TAcctGridListPage::BuildLeftPanel()
{
    DockLeft->setVisible(true);
    DockLeft->setMinimumWidth(230);
    pclleft = new QStackedWidget(pnlcommleft);
    pclleft->setObjectName(QStringLiteral("pclleft"));
    static_cast<QBoxLayout *>(pnlcommleft->layout())->addWidget(pclleft, 1);

    tstnav = new QWidget(pclleft);
    tstnav->setObjectName(QStringLiteral("tstnav"));
    tstnav->setWindowTitle(QStringLiteral("按账户查看"));
    auto *nav = new QVBoxLayout(tstnav);
    for (const TNavRow &row : kNavRows) {
        auto *label = new TVtNavLabel(QString::fromUtf8(row.Caption), tstnav);
        label->setObjectName(QString::fromLatin1(row.Name));
        // The label carries its own table data as properties: ShowBalanceSummary reads Shown and
        // NavKind, NavLabelClicked reads NavKind and Tag. The names must match exactly, because a
        // property that was never set reads as 0 or empty without an error.
        label->setProperty("Shown", QString::fromUtf8(row.Shown));
        label->setProperty("NavKind", int(row.Kind));
        label->setProperty("Tag", row.Tag);
        if (row.Kind == nkCategory || row.Kind == nkTotal)
            VtSetTextRole(label, QStringLiteral("section"));
        // The page itself receives the label's mouse events, see eventFilter.
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
        nav->addWidget(label);
        // Being in this list is what makes a label clickable and gets it a total.
        FNavLabels << label;
    }
    nav->addStretch(1);
    pclleft->addWidget(tstnav);

    tstgroup = new QWidget(pclleft);
    tstgroup->setObjectName(QStringLiteral("tstgroup"));
    tstgroup->setWindowTitle(QStringLiteral("按组查看"));
    auto *group = new QVBoxLayout(tstgroup);
    GridGroup = new VtGrid(tstgroup);
    GridGroup->setObjectName(QStringLiteral("GridGroup"));
    GridGroup->SetColCount(3);
    GridGroup->SetHeaders({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("余额")});
    GridGroup->SetColumnName(0, QStringLiteral("groupid"));
    GridGroup->SetColumnName(1, QStringLiteral("groupname"));
    GridGroup->SetColumnName(2, QStringLiteral("balance"));
    // The group ID is hidden by its zero width, and a click reads it back from column 0.
    GridGroup->SetColWidths(0, 0);
    GridGroup->SetColWidths(1, 121);
    GridGroup->SetColWidths(2, 119);
    GridGroup->SetMoneyColumn(2);
    GridGroup->SetSortOnHeaderClick(false);
    GridGroup->setSelectionBehavior(QAbstractItemView::SelectRows);
    group->addWidget(GridGroup, 1);
    auto *buttons = new QHBoxLayout;
    btnaddgroup = new QPushButton(QStringLiteral("新增组"), tstgroup);
    btnaddgroup->setObjectName(QStringLiteral("btnaddgroup"));
    btneditgroup = new QPushButton(QStringLiteral("修改组"), tstgroup);
    btneditgroup->setObjectName(QStringLiteral("btneditgroup"));
    btndelgroup = new QPushButton(QStringLiteral("删除组"), tstgroup);
    btndelgroup->setObjectName(QStringLiteral("btndelgroup"));
    for (QPushButton *b : {btnaddgroup, btneditgroup, btndelgroup})
        buttons->addWidget(b);
    group->addLayout(buttons);
    pclleft->addWidget(tstgroup);
    connect(GridGroup, &VtGrid::ClickCell, this, [this](int ARow, int) {
        // Row 0 is the header and names no group.
        if (ARow < 1)
            return;
        bool ok = false;
        const int id = GridGroup->Cells(0, ARow).toInt(&ok);
        // Text that is not a number becomes 0, for which LoadGroupAccounts lists nothing instead
        // of keeping the accounts of the previous group.
        CurrentGroupID = ok ? id : 0;
        LoadGroupAccounts(CurrentShowHide, CurrentShowWriteOff);
    });
    pclleft->setCurrentWidget(tstnav);
}

TVtNavLabel *TAcctGridListPage::NavLabel(const QString &AName) const
{
    // Searches by object name and gives null when no label has it, so callers need a fallback.
    for (TVtNavLabel *label : FNavLabels) {
        if (label->objectName() == AName)
            return label;
    }
    return nullptr;
}

void TAcctGridListPage::SetGroupMode(bool AGroupMode)
{
    // Switches only the display and leaves loading to the caller. The flag is set first and the
    // box's signals are blocked, so correcting the box does not run its handler and load the grid
    // a second time.
    IsGroupMode = AGroupMode;
    pclleft->setCurrentWidget(AGroupMode ? tstgroup : tstnav);
    if (cbxshowgroup->isChecked() != AGroupMode) {
        const QSignalBlocker block(cbxshowgroup);
        cbxshowgroup->setChecked(AGroupMode);
    }
}

void TAcctGridListPage::ActivatePage()
{
    // The mode is set before the base call so that any load made during activation already takes
    // the group branch. A tag of 0 or below leaves the mode as it was.
    if (BusinessTag() > 0)
        SetGroupMode(true);
    TBaseGridPage::ActivatePage();
}

void TAcctGridListPage::LoadData()
{
    TBaseGridPage::LoadData();
    // A full load rebuilds the group list as well, whereas ReloadCurrentView refills only the
    // accounts of the group already chosen.
    if (IsGroupMode)
        LoadGroupGrid();
    else
        LoadAccountGrid(CurrentAcctType, CurrentAcctCategory, CurrentShowHide, CurrentShowWriteOff);
    ShowBalanceSummary();
}

void TAcctGridListPage::ReloadCurrentView()
{
    // Keeps CurrentGroupID and the show options. GridGroup is not refilled here, so the user's
    // selection in it is undisturbed.
    if (IsGroupMode)
        LoadGroupAccounts(CurrentShowHide, CurrentShowWriteOff);
    else
        LoadAccountGrid(CurrentAcctType, CurrentAcctCategory, CurrentShowHide, CurrentShowWriteOff);
    // The side panel's totals follow the accounts listed (a new account's
    // opening balance, a hidden or written-off one).
    ShowBalanceSummary();
}

// Fills the grid from one query and filters hidden and written-off accounts while reading. A
// caller's own ASqlHead must select AcctID, Hide and WriteOff and must end inside a WHERE clause,
// because further conditions are appended with AND. AHeadParams holds the values for that head, in
// the order of its placeholders. Type 0 and category acgNone mean no restriction.
void TAcctGridListPage::LoadAccountGrid(int AAcctType, TAccountCategory ACategory, bool AShowHide,
                                        bool AShowWriteOff, const QString &ASqlHead, const QVariantList &AHeadParams)
{
    TGlobalObject &global = VtRequireGlobal();
    QString sql = ASqlHead;
    QVariantList params = AHeadParams;
    if (sql.isEmpty()) {
        sql = QStringLiteral("SELECT AcctID,Hide,WriteOff FROM AcctBasic WHERE AcctID>=:AcctLow");
        params = {global.Code().SC_AccountLow()};
    }
    // The value is appended at the same moment as its placeholder, which keeps list and text in
    // step: type 50 on the default head gives the parameters AccountLow, 50.
    if (AAcctType != 0) {
        sql += QStringLiteral(" AND AcctType=:AcctType");
        params << AAcctType;
    }
    if (ACategory != acgNone)
        sql += QStringLiteral(" AND AcctType in ") + AcctTypeListSql(ACategory);
    // Sorting by type first brings the accounts of one kind together, which Group needs; without
    // it a kind could be split into several groups.
    sql += QStringLiteral(" ORDER BY AcctType,ListOrder");

    TAccount *accounts = AcctList(global);
    VtGrid *grid = GridMaster;
    grid->setUpdatesEnabled(false);
    int total = 0, hidden = 0, writtenOff = 0, listed = 0;
    // The summary beside the list counts every account; one left out of the
    // rows that still holds money is named, so each figure can be traced.
    QStringList unlistedWithMoney;
    try {
        // Ungrouping comes first, as the cells below are addressed by the ungrouped column
        // numbers; on a grid still grouped they would land one column off.
        grid->UnGroup();
        grid->ClearRows();
        // The one remaining row is the header, so the first account goes into row 1.
        grid->SetRowCount(1);
        TVtQueryPtr q = global.OpenSql(sql, params);
        for (q->First(); !q->Eof(); q->Next()) {
            // Counted before the filter, so the total includes accounts that are not shown.
            ++total;
            const bool hide = q->FieldByName(QStringLiteral("Hide")).AsBoolean();
            const bool writeOff = q->FieldByName(QStringLiteral("WriteOff")).AsBoolean();
            hidden += hide ? 1 : 0;
            writtenOff += writeOff ? 1 : 0;
            // Looked up before the filter, because a skipped account's name and balance may still
            // be needed for the note under the grid.
            TAcctBasicItem *acct = accounts->FindItemID(q->FieldByName(QStringLiteral("AcctID")).AsInteger());
            // Each mark needs its own option: an account both hidden and written off is listed
            // only when both are switched on.
            if ((hide && !AShowHide) || (writeOff && !AShowWriteOff)) {
                if (acct && !acct->Balance().IsZero())
                    unlistedWithMoney << acct->Name() + QLatin1Char(' ') + VtFormatMoney(acct->Balance());
                continue;
            }
            // A row whose account is not in the loaded list counts in the total but gets no line.
            if (!acct)
                continue;
            // The old row count is the index of the new row: with only the header there it is 1,
            // and the count grows to 2.
            const int row = grid->RowCount();
            grid->SetRowCount(row + 1);
            ++listed;
            // The code is stored as text for now, since grouping works on it; the readable heading
            // is put in afterwards.
            grid->SetCells(colTypeId, row, QString::number(AcctTypeGroupCode(acct->AcctType())));
            grid->SetCells(colAcctId, row, QString::number(acct->ID()));
            grid->SetCells(colName, row, acct->Name());
            TVtCollectionItem *curr = global.CurrencyList()->FindItemID(acct->CurrID());
            grid->SetCells(colCurr, row, curr ? curr->Name() : QString());
            grid->SetMoneyCell(colBalance, row, acct->Balance());
            const QString last = acct->GetLastEnterDate();
            grid->SetCells(colLastEnter, row, last == QLatin1String("1949-10-01") ? QString() : last);
            grid->SetCells(colHide, row, Tick(acct->Hide()));
            grid->SetCells(colWriteOff, row, Tick(acct->WriteOff()));
            grid->SetCells(colAsAsset, row, Tick(acct->AsAssetDebt()));
            QString more;
            if (acct->AcctType() == 50)
                CardMoreInfo(acct, more);
            else if (acct->AcctType() == 12)
                FixMoreInfo(acct, more);
            grid->SetCells(colMoreInfo, row, more);
        }
        // Consecutive rows of one kind form a group: kinds in type-code order,
        // accounts in list order inside a kind.
        grid->Group(colTypeId);
        // With typeid removed, column 1 holds the names of account rows but the code in group
        // rows. Only the latter are rewritten, so "100" becomes "手持现金" and no account name is
        // touched.
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (grid->IsGroupRow(r))
                grid->SetCells(colTypeId, r, GroupCodeCaption(grid->Cells(colTypeId, r).toInt()));
        }
        // The hidden ID has moved with the grouping, so the zero width is set again at its new
        // place.
        grid->SetColWidths(kGroupedIdCol, 0);
    } catch (...) {
        // Painting must be switched on again on this path too, or the grid would stay frozen after
        // a failed query; the error then goes on to the caller, with the count and the empty panel
        // unchanged.
        grid->setUpdatesEnabled(true);
        throw;
    }
    grid->setUpdatesEnabled(true);

    // With 12 accounts, 2 hidden and 1 written off, the text reads "总计12个账户。含隐藏账户2个；含注销账户1个". An
    // account with both marks is counted in both figures, so these need not add up.
    QString count = QStringLiteral("总计") + QString::number(total) + QStringLiteral("个账户。");
    if (hidden > 0)
        count += QStringLiteral("含隐藏账户") + QString::number(hidden) + QStringLiteral("个");
    if (writtenOff > 0)
        count += QStringLiteral("；含注销账户") + QString::number(writtenOff) + QStringLiteral("个");
    if (!unlistedWithMoney.isEmpty())
        count += QStringLiteral("（未列出而有余额：") + unlistedWithMoney.join(QStringLiteral("，")) + QStringLiteral("）");
    lblacctcount->setText(count);
    // The empty panel takes the grid's place; the count and the buttons stay.
    GridMaster->setVisible(listed > 0);
    pnlempty->setVisible(listed == 0);
}

void TAcctGridListPage::LoadGroupAccounts(bool AShowHide, bool AShowWriteOff)
{
    // A group ID of 0 or below is no group: "无账户组" stores -1, so the
    // accounts without a group must never be listed as a group's.
    LoadAccountGrid(0, acgNone, AShowHide, AShowWriteOff,
                    QStringLiteral("SELECT AcctID,Hide,WriteOff FROM AcctBasic WHERE GroupID=:GroupID AND GroupID>0"),
                    {CurrentGroupID});
}

void TAcctGridListPage::LoadGroupGrid()
{
    TAcctGroup *groups = AcctGroupList(VtRequireGlobal());
    // Read before the rows are cleared, since clearing may lose the selection.
    const int selected = GridGroup->Row();
    GridGroup->ClearRows();
    // One row more than there are groups, for the header; group i therefore stands in row i + 1.
    GridGroup->SetRowCount(groups->Count() + 1);
    for (int i = 0; i < groups->Count(); ++i) {
        TAcctGroupItem *group = groups->Items(i);
        GridGroup->SetCells(0, i + 1, QString::number(group->ID()));
        GridGroup->SetCells(1, i + 1, group->Name());
        GridGroup->SetMoneyCell(2, i + 1, group->GetBaseBalance());
    }
    // Without groups (the last one deleted) no group is current.
    CurrentGroupID = 0;
    if (groups->Count() > 0) {
        CurrentGroupID = groups->Items(0)->ID();
        // The selection is restored by position, not by ID. With three groups and row 2 selected,
        // deleting that group leaves three rows with the header, and row 2 now holds the next
        // group. If row 3 was deleted, 3 is no longer below the row count and the first group
        // stays current.
        if (selected >= 1 && selected < GridGroup->RowCount()) {
            GridGroup->SelectRow(selected);
            const int id = GridGroup->Cells(0, selected).toInt();
            if (id > 0)
                CurrentGroupID = id;
        }
    }
    // Reloading the groups lists a group's current accounts only.
    LoadGroupAccounts(false, false);
}

void TAcctGridListPage::ShowBalanceSummary()
{
    // Without an open global object the captions simply stay as they are; this path does not use
    // VtRequireGlobal as the loads do.
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TAcctBalanceType totals;
    // One calculation serves all the lines, so the figures of the panel belong to the same moment.
    AcctList(*global)->CalcBalance(totals);
    for (TVtNavLabel *label : FNavLabels) {
        const QString shown = label->property("Shown").toString();
        Money value = NavValue(label->objectName(), totals);
        QString caption;
        QString name = shown;
        // Only the wording changes for a negative net total; the value is passed on with its sign.
        if (label->objectName() == QLatin1String("lbltotalbalalance") && value < Money())
            name = QStringLiteral("净负债合计");
        switch (TNavKind(label->property("NavKind").toInt())) {
        case nkCategory:
            FormatCategoryCaption(name, value, caption);
            break;
        case nkKind:
            FormatKindCaption(name, value, caption);
            break;
        case nkTotal:
            FormatTotalCaption(name, value, caption);
            break;
        }
        label->setText(caption);
    }
}

// Pads the gap between name and amount with spaces, measured in pixels, so that the amounts line
// up roughly at the right edge. AReserve is the number of spaces given up again.
void TAcctGridListPage::FormatCaption(const QString &AName, Money AValue, int AReserve, QString &ACaption) const
{
    QString whole, shown;
    if (!AValue.IsZero()) {
        shown = VtFormatMoney(AValue);
        // Cuts off the point and the two decimals, whose width is added below as a fixed ".00":
        // "1234.50" is measured as "1234" plus ".00".
        whole = shown.chopped(3);
    }
    // All lines are measured in the font of the cash line, those in the section style too, which
    // gives them one common scale; without that label the page's own font serves.
    const TVtNavLabel *cash = NavLabel(QStringLiteral("lblcash"));
    const QFontMetrics fm(cash ? cash->font() : font());
    // At least 1, because the width is used as a divisor.
    const int zero = std::max(fm.horizontalAdvance(QStringLiteral("0")), 1);
    // Suppose the name is 48 pixels wide, the whole part 28, ".00" 18 and a zero 7: (198 - 48 - 28
    // - 18) / 7 gives 14. With a reserve of 3 that leaves 11 spaces, and the fixed one makes 12.
    int k = (198 - fm.horizontalAdvance(AName) - fm.horizontalAdvance(whole) - fm.horizontalAdvance(QStringLiteral(".00")))
            / zero;
    k -= AReserve;
    // A long name or amount can drive k below zero; the count is then held at 0 and the single
    // fixed space still separates the two.
    ACaption = AName + QString(std::max(k, 0), QLatin1Char(' ')) + QLatin1Char(' ') + shown;
    // A zero amount is not shown at all, so the padding goes as well.
    if (AValue.IsZero())
        ACaption = AName;
}

void TAcctGridListPage::FormatKindCaption(const QString &AName, Money AValue, QString &ACaption) const
{
    // The three kinds of line differ only in this reserve: 2 for a category, 3 for a kind, 4 for a
    // total. A larger number moves the amount to the left.
    FormatCaption(AName, AValue, 3, ACaption);
}

void TAcctGridListPage::FormatCategoryCaption(const QString &AName, Money AValue, QString &ACaption) const
{
    FormatCaption(AName, AValue, 2, ACaption);
}

void TAcctGridListPage::FormatTotalCaption(const QString &AName, Money AValue, QString &ACaption) const
{
    FormatCaption(AName, AValue, 4, ACaption);
}

void TAcctGridListPage::CardMoreInfo(TAcctBasicItem *AItem, QString &AText)
{
    // The cast checks the real class; an item that is no card leaves the text empty, because it is
    // cleared before the test.
    auto *card = dynamic_cast<TAcctCardItem *>(AItem);
    AText.clear();
    if (!card)
        return;
    const Money limit = card->OverLimit();
    const Money balance = card->Balance();
    Money remaining = limit;
    // A negative balance is money owed and uses up the limit: 10000 with -3000 leaves 7000, and
    // -12000 would give -2000 and is shown as 0. A credit balance does not raise the figure above
    // the limit.
    if (balance < Money())
        remaining = limit + balance < Money() ? Money() : limit + balance;
    const QString tail = QStringLiteral("，信用额度：") + VtFormatMoney(limit) + QStringLiteral("元，剩余额度：")
                         + VtFormatMoney(remaining) + QStringLiteral("元");
    // The same number is read in two ways: as days after the billing date when payment is
    // deferred, otherwise as the payment day itself.
    if (card->PayIsDefer())
        AText = QStringLiteral("还款日为账单日后：") + QString::number(card->PayLoanDay()) + QStringLiteral("天") + tail;
    else
        AText = QStringLiteral("还款日：") + QString::number(card->PayLoanDay()) + tail;
}

void TAcctGridListPage::FixMoreInfo(TAcctBasicItem *AItem, QString &AText)
{
    auto *fix = dynamic_cast<TAcctFixItem *>(AItem);
    AText.clear();
    if (!fix)
        return;
    QString kind;
    // The default wording suits kinds with a single sum; those paid in or out monthly replace it
    // in their case below.
    QString amountLabel = QStringLiteral("存款金额");
    switch (fix->FixType()) {
    case ftzczq:
        kind = QStringLiteral("整存整取");
        break;
    case ftlczq:
        kind = QStringLiteral("零存整取");
        amountLabel = QStringLiteral("月存金额");
        break;
    case ftdhlb:
        kind = QStringLiteral("定活两便");
        break;
    case ftcbqx:
        kind = QStringLiteral("存本取息");
        break;
    case ftzclq:
        kind = QStringLiteral("整存零取");
        amountLabel = QStringLiteral("月取金额");
        break;
    case ftjycx:
        kind = QStringLiteral("教育储蓄");
        amountLabel = QStringLiteral("月存金额");
        break;
    // A kind not listed keeps the default amount wording and an empty kind name.
    default:
        break;
    }
    AText = kind + QStringLiteral("，") + amountLabel + QStringLiteral("：") + VtFormatMoney(fix->FixAmount());
    // A slip without a maturity (no date, or the open end) says nothing of one.
    const QString end = HideEmptyDate(fix->FixEndDate().ToDateText());
    if (!end.isEmpty() && end != MaxDate().ToDateText())
        AText += QStringLiteral("，到期日：") + end;
}

bool TAcctGridListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // Both tests matter: the cast excludes other watched objects, and the list excludes
        // navigation labels this page did not create.
        if (auto *label = qobject_cast<TVtNavLabel *>(watched); label && FNavLabels.contains(label)) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                NavLabelClicked(label);
        }
    }
    // The event is always passed on to the base page, so acting on a click does not swallow it.
    return TBaseGridPage::eventFilter(watched, event);
}

void TAcctGridListPage::NavLabelClicked(TVtNavLabel *ALabel)
{
    const int tag = ALabel->property("Tag").toInt();
    switch (TNavKind(ALabel->property("NavKind").toInt())) {
    case nkCategory:
        // Type and category exclude each other: choosing one clears the other. With both set, the
        // query would join them with AND and could come up empty.
        CurrentAcctType = 0;
        CurrentAcctCategory = TAccountCategory(tag);
        break;
    case nkKind:
        // Returns before the filter is changed, so the list is as the user left it when he comes
        // back from that page.
        if (tag == 40) {
            // The household items have a page of their own.
            ShowPage(ptInventoryPage);
            return;
        }
        CurrentAcctType = tag;
        CurrentAcctCategory = acgNone;
        break;
    case nkTotal:
        // Lists all accounts without storing that choice, so the next reload goes back to the
        // remembered type and category. The other two totals carry tag 0 and do nothing.
        if (tag == -1)
            LoadAccountGrid(0, acgNone, CurrentShowHide, CurrentShowWriteOff);
        return;
    }
    LoadAccountGrid(CurrentAcctType, CurrentAcctCategory, CurrentShowHide, CurrentShowWriteOff);
}

void TAcctGridListPage::DoAfterFirstClick(int ACol)
{
    TBaseGridPage::DoAfterFirstClick(ACol);
}

void TAcctGridListPage::DoAfterSecondClick(int ACol)
{
    TBaseGridPage::DoAfterSecondClick(ACol);
}

void TAcctGridListPage::DoAfterDblClick(int ACol)
{
    TBaseGridPage::DoAfterDblClick(ACol);
    try {
        const int row = GridMaster->Row();
        bool ok = false;
        // Reads the ID at its grouped position. A cell holding no number clears ok, so such a row
        // opens nothing.
        const int id = GridMaster->Cells(kGroupedIdCol, row).toInt(&ok);
        TGlobalObject *global = VtGlobalObject();
        // IDs below the account range are turned away before a page is looked up; from
        // SC_AccountLow upwards the ID decides which page opens and is handed to it.
        if (ok && global && id >= global->Code().SC_AccountLow())
            ShowPage(GetAcctPageTag(id), id);
    } catch (const std::exception &) {
        // A row that names no account opens nothing.
    }
}
