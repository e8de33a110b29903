/*
 * Shows the categories of one type in a grid and turns the user's commands into changes of the
 * global category list and its database table. Rows come from SQL, while a command finds its
 * category by the selected row's ID in the in-memory list, so the two have to stay in step.
 * Adding, changing and moving refill the grid and select the category again; deleting and the two
 * toggles patch the affected rows in place. UpdateActionStates then derives the enabled commands
 * and toggle captions from the selection and the marks in the grid, so it has to follow a change
 * of either.
 */
#include "InexCategoryPageFrm.h"

#include "VtBusinessDlg.h"
#include "VtCommandGate.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtNavPanel.h"
#include "VtRegisterServices.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

const QString kUnit = QStringLiteral("InexCategoryPageFrm");
// Both the sign the user sees and the state the code reads back: UpdateActionStates and ToggleMark
// compare cells with it. Anything else in the cell, a blank or an empty text, counts as not set.
const QString kMark = QStringLiteral("√");

// The lowest ID this page accepts as a category. Smaller IDs count as no selection, and FillGrid
// uses the same bound on ParentID to tell a sub-category from a first-level one.
int CategoryLow()
{
    return VtRequireGlobal().Code().SC_InExLow();
}

// The list must exist when this is called, because the pointer is dereferenced directly. It is
// fetched anew on each call instead of being kept in the page.
TInexCategory &Categories()
{
    return *VtRequireGlobal().InexCategoryList();
}

} // namespace

// The actions are built before the buttons and menus, which take their captions and behaviour from
// them.
TInexCategoryPage::TInexCategoryPage(QWidget *parent) : TDetailGridPage(parent)
{
    setObjectName(QStringLiteral("InexCategoryPage"));
    TopicID = QStringLiteral("TInexCategory");
    lblcommhead->setText(QStringLiteral("收支分类"));

    GridMaster->SetColCount(colCount);
    // The array index is the column number, so names, headers and widths must all follow the order
    // of the column enum. colName is 2, for instance, and gets "objename", "名称" and width 160. A
    // new column needs its entry at the same place in all three.
    const char *names[] = {"nodeid", "flag", "objename", "categorytype", "categorygroup", "hide", "ordinary", "comment"};
    for (int c = 0; c < colCount; ++c)
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
    GridMaster->SetHeaders({QStringLiteral("代码"), QString(), QStringLiteral("名称"), QStringLiteral("分类"),
                            QStringLiteral("所属组"), QStringLiteral("隐藏"), QStringLiteral("统计为日常收支"),
                            QStringLiteral("备注")});
    // Width 0 leaves the ID column without room on screen, yet its cells are read throughout the
    // page as the identity of a row.
    const int widths[] = {0, 22, 160, 64, 110, 48, 110, 200};
    for (int c = 0; c < colCount; ++c)
        GridMaster->SetColWidths(c, widths[c]);
    for (int c : {int(colFlag), int(colType), int(colHide), int(colOrdinary)})
        GridMaster->SetColumnAlignment(c, Qt::AlignHCenter | Qt::AlignVCenter);
    // Sorting by a header would pull sub-categories away from their parent, and ToggleMark counts
    // on finding them directly below it.
    GridMaster->SetSortOnHeaderClick(false);
    GridMaster->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMaster->SetEmptyText(QStringLiteral("还没有这一类的收支分类，点击“新增”添加"));
    pnldetail->setVisible(false);

    atNew = NewAction("atNew", QStringLiteral("新增"));
    atupdate = NewAction("atupdate", QStringLiteral("修改"));
    atdelete = NewAction("atdelete", QStringLiteral("删除"));
    atMerge = NewAction("atMerge", QStringLiteral("合并"));
    atHide = NewAction("atHide", QStringLiteral("隐藏"));
    atUp = NewAction("atUp", QStringLiteral("位置移上"));
    atDown = NewAction("atDown", QStringLiteral("位置移下"));
    atOrdinary = NewAction("atOrdinary", QStringLiteral("设为日常收支"));
    atAllNoUse = NewAction("atAllNoUse", QStringLiteral("标识出未使用的收支"));
    atNew->setIcon(VtIcon(QStringLiteral("new")));
    atupdate->setIcon(VtIcon(QStringLiteral("edit")));
    atdelete->setIcon(VtIcon(QStringLiteral("delete")));
    connect(atNew, &QAction::triggered, this, [this] { AddRecord(); });
    connect(atupdate, &QAction::triggered, this, [this] { UpdateRecord(); });
    connect(atdelete, &QAction::triggered, this, [this] { DeleteRecord(); });
    connect(atMerge, &QAction::triggered, this, &TInexCategoryPage::atMergeExecute);
    // The direction is fixed in the lambda. Connected directly, the signal's own checked flag
    // would arrive as AUp and both actions would move the same way.
    connect(atUp, &QAction::triggered, this, [this] { MoveExecute(true); });
    connect(atDown, &QAction::triggered, this, [this] { MoveExecute(false); });
    connect(atHide, &QAction::triggered, this, &TInexCategoryPage::atHideExecute);
    connect(atOrdinary, &QAction::triggered, this, &TInexCategoryPage::atOrdinaryExecute);
    connect(atAllNoUse, &QAction::triggered, this, &TInexCategoryPage::atAllNoUseExecute);

    // The detail periods; the details belong to the reports, which may come later.
    const auto detail = [this](const char *name, const QString &caption, TDateRange range) {
        QAction *a = NewAction(name, caption);
        // The range is captured by value, since the action fires long after this helper has
        // returned.
        connect(a, &QAction::triggered, this, [this, range] { ShowDetail(range); });
        VtGateCommand(a, [] { return VtHasRegisterService(TVtRegisterService::InexTranDetail); });
        return a;
    };
    atAll = detail("atAll", QStringLiteral("所有明细"), dfwAll);
    atweek1 = detail("atweek1", QStringLiteral("一周以来的明细"), dfw1week);
    atMonth1 = detail("atMonth1", QStringLiteral("一月以来的明细"), dfw1month);
    atMonth3 = detail("atMonth3", QStringLiteral("一季度以来的明细"), dfw3month);
    atMonth6 = detail("atMonth6", QStringLiteral("半年以来的明细"), dfw6month);
    atYear1 = detail("atYear1", QStringLiteral("一年以来的明细"), dfw1year);

    pmpdetail = new QMenu(this);
    pmpdetail->setObjectName(QStringLiteral("pmpdetail"));
    pmpdetail->addActions({atweek1, atMonth1, atMonth3, atMonth6, atYear1, atAll});

    // The layout of pnlbutton has to be a QBoxLayout already, as neither this cast nor the one in
    // NewButton is checked. Buttons appear in the order of the calls, and the stretch further down
    // separates the hide and move buttons from the rest.
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    buttons->setSpacing(VtThemeMetric::Spacing);
    btnnew = NewButton("btnnew", atNew);
    btnupdate = NewButton("btnupdate", atupdate);
    btndelete = NewButton("btndelete", atdelete);
    btnmerge = NewButton("btnmerge", atMerge);
    // This button opens a menu and follows no action, so UpdateActionStates has to enable it
    // separately.
    btndetail = new QPushButton(QStringLiteral("明细查看"), pnlbutton);
    btndetail->setObjectName(QStringLiteral("btndetail"));
    btndetail->setMenu(pmpdetail);
    VtGateCommand(btndetail, [] { return VtHasRegisterService(TVtRegisterService::InexTranDetail); });
    buttons->addWidget(btndetail);
    buttons->addStretch(1);
    btnhide = NewButton("btnhide", atHide);
    btnup = NewButton("btnup", atUp);
    btndown = NewButton("btndown", atDown);
    buttons->setContentsMargins(0, 0, 0, VtThemeMetric::Spacing);

    // The context menu: the details on top, the toggles and moves below.
    QAction *first = pmugridmaster->actions().value(0);
    auto *details = new QMenu(QStringLiteral("明细查看"), pmugridmaster);
    details->setObjectName(QStringLiteral("itemdetail"));
    details->addActions({atAll, atweek1, atMonth1, atMonth3, atMonth6, atYear1});
    // Inserting twice before the former first entry gives the details, then a separator, then the
    // old entries. If the menu was empty, first is null and Qt appends instead.
    pmugridmaster->insertMenu(first, details);
    pmugridmaster->insertSeparator(first);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atOrdinary);
    pmugridmaster->addAction(atHide);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atUp);
    pmugridmaster->addAction(atDown);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atAllNoUse);

    atnavIncome = NewAction("atnavIncome", QStringLiteral("收入类型"));
    atNavExpense = NewAction("atNavExpense", QStringLiteral("支出类型"));
    atNavHome = NewAction("atNavHome", QStringLiteral("家庭成员"));
    atNavPerson = NewAction("atNavPerson", QStringLiteral("机构人员"));
    // The numbers 0 and 1 agree with the types FillGrid filters on, income and expense.
    connect(atnavIncome, &QAction::triggered, this, [this] { ShowPage(ptInexCategoryPage, 0); });
    connect(atNavExpense, &QAction::triggered, this, [this] { ShowPage(ptInexCategoryPage, 1); });
    connect(atNavHome, &QAction::triggered, this, [this] { ShowPage(ptContactHomePage, 0); });
    connect(atNavPerson, &QAction::triggered, this, [this] { ShowPage(ptContactPersonPage, 0); });
    VtGateCommand(atNavHome, VtNeedsPage(ptContactHomePage));
    VtGateCommand(atNavPerson, VtNeedsPage(ptContactPersonPage));
    NavPanel = new TVtNavPanel(this);
    NavPanel->AddGroup(QStringLiteral("titleinex"), QStringLiteral("收支分类"));
    NavPanel->AddActionLink(QStringLiteral("lblincome"), atnavIncome);
    NavPanel->AddActionLink(QStringLiteral("lblexpense"), atNavExpense);
    NavPanel->AddGroup(QStringLiteral("titlecontact"), QStringLiteral("人员分类"));
    NavPanel->AddActionLink(QStringLiteral("lblhome"), atNavHome);
    NavPanel->AddActionLink(QStringLiteral("lblperson"), atNavPerson);
}

TInexCategoryPage::~TInexCategoryPage() = default;

// The parent passed to the constructor makes the page the owner. addAction only attaches the
// action to the page widget and takes no ownership.
QAction *TInexCategoryPage::NewAction(const char *AName, const QString &ACaption)
{
    auto *a = new QAction(ACaption, this);
    a->setObjectName(QString::fromLatin1(AName));
    addAction(a);
    return a;
}

// Appends a button that works entirely through its action: a click calls trigger, which does
// nothing while the action is disabled. Only the caption is copied at creation; the enabled state
// arrives with the action's next change, so make the button before changing its action.
QPushButton *TInexCategoryPage::NewButton(const char *AName, QAction *AAction)
{
    auto *b = new QPushButton(AAction->text(), pnlbutton);
    b->setObjectName(QString::fromLatin1(AName));
    connect(b, &QPushButton::clicked, AAction, &QAction::trigger);
    // The button follows its action's caption and state.
    connect(AAction, &QAction::changed, b, [AAction, b] {
        b->setText(AAction->text());
        b->setEnabled(AAction->isEnabled());
    });
    static_cast<QBoxLayout *>(pnlbutton->layout())->addWidget(b);
    return b;
}

// The business tag picks both the heading and the rows. Every tag other than 0 gets the expense
// heading, but FillGrid compares types exactly, so the tag is expected to be 0 or 1.
void TInexCategoryPage::LoadData()
{
    TDetailGridPage::LoadData();
    lblcommhead->setText(BusinessTag() == 0 ? QStringLiteral("收支分类（收入）") : QStringLiteral("收支分类（支出）"));
    FillGrid(BusinessTag());
    UpdateActionStates();
}

// Reads the rows from the database and not from the in-memory list, so a change shows up only
// after it has been written.
void TInexCategoryPage::FillGrid(int ACategoryType)
{
    TGlobalObject &global = VtRequireGlobal();
    const int low = global.Code().SC_InExLow();
    // Painting stays off while the rows are rebuilt and must be switched on again at the end, or
    // the grid would stop refreshing.
    GridMaster->setUpdatesEnabled(false);
    GridMaster->ClearRows();
    // Only a starting size: the loop adds rows when they run out, and the count is set exactly
    // after it.
    GridMaster->SetRowCount(3);
    // InexAttr leads the sort, which puts the rows with higher values, treated here as built-in,
    // at the end. Within one type ListOrder alone decides, so it has to place sub-categories right
    // after their parent.
    TVtQueryPtr q = global.OpenSql(QStringLiteral(
        "Select CateGoryID,ParentID,CateGoryName,InexUsage,CateGoryType,GroupName,Ordinary,Levy,HintLevy,TaxItem,Period,"
        "HintPeriod,Necessary,Hide,ListOrder,UseCount,InexAttr,CashType,Comment,FastCode FROM InexCategory"
        " where CategoryID>1 ORDER BY InexAttr,CateGoryType,ListOrder"));
    // Row 0 is the header. The counter is raised before a row is written, so the first category
    // lands in row 1 and skipped records leave no gap.
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int type = NullToInt(q->Value(QStringLiteral("CateGoryType")));
        if (type != ACategoryType)
            continue;
        ++row;
        if (GridMaster->RowCount() <= row)
            GridMaster->SetRowCount(row + 1);
        const QString name = NullToStr(q->Value(QStringLiteral("CateGoryName")));
        // A parent ID in the category range means second level. Such a name is indented with eight
        // blanks, so the cell is not the bare name and ShowDetail trims it.
        const bool sub = NullToInt(q->Value(QStringLiteral("ParentID"))) >= low;
        GridMaster->SetCells(colID, row, QString::number(NullToInt(q->Value(QStringLiteral("CateGoryID")))));
        GridMaster->SetCells(colName, row, sub ? QString(8, QLatin1Char(' ')) + name : name);
        GridMaster->SetCells(colType, row, type != 0 ? QStringLiteral("支出") : QStringLiteral("收入"));
        GridMaster->SetCells(colGroup, row, NullToStr(q->Value(QStringLiteral("GroupName"))));
        GridMaster->SetCells(colHide, row, NullToBool(q->Value(QStringLiteral("Hide"))) ? kMark : QStringLiteral(" "));
        GridMaster->SetCells(colOrdinary, row,
                             NullToBool(q->Value(QStringLiteral("Ordinary"))) ? kMark : QStringLiteral(" "));
        GridMaster->SetCells(colComment, row, NullToStr(q->Value(QStringLiteral("Comment"))));
        // A recurring category's mark wins over the built-in one.
        if (NullToBool(q->Value(QStringLiteral("Period")))) {
            GridMaster->SetCellIcon(colFlag, row, VtIcon(QStringLiteral("refresh")));
            GridMaster->SetCellHint(colFlag, row, QStringLiteral("固定性收支"));
        } else if (NullToInt(q->Value(QStringLiteral("InexAttr"))) > 1) {
            // InexAttr above 1 is the same test by which the page later refuses to change, delete
            // or merge a category.
            GridMaster->SetCellIcon(colFlag, row, VtIcon(QStringLiteral("lock")));
            GridMaster->SetCellHint(colFlag, row, QStringLiteral("系统内建收支"));
        }
    }
    global.CloseSql(q);
    // The header plus the rows written: two categories give 3, none leaves the header alone.
    GridMaster->SetRowCount(row + 1);
    GridMaster->setUpdatesEnabled(true);
}

// Null when nothing is selected, when the ID is below the category range, or when the list does
// not find it, so callers test the result first. The item belongs to the list.
TInexCategoryItem *TInexCategoryPage::SelectedCategory() const
{
    const int id = SelectedID();
    return id >= CategoryLow() ? static_cast<TInexCategoryItem *>(Categories().FindItemID(id)) : nullptr;
}

// Works in steps: enable by selection, name the toggles, then withdraw what a built-in category
// does not allow. Each change of an action also reaches its button through the connection made in
// NewButton.
void TInexCategoryPage::UpdateActionStates()
{
    const bool selected = SelectedID() >= CategoryLow();
    // Commands that work on a category wait for one.
    for (QAction *a : {atupdate, atdelete, atMerge, atAll, atweek1, atMonth1, atMonth3, atMonth6, atYear1})
        a->setEnabled(selected);
    btndetail->setEnabled(selected);
    for (QAction *a : {atUp, atDown, atHide, atOrdinary})
        a->setEnabled(selected);
    // Without a selection the toggles keep their last captions, as there is no row to read marks
    // from.
    if (!selected)
        return;
    const int row = SelectedRow();
    // The state is read from the grid and not from the list item, so the row must be up to date
    // before this runs. The captions have to match those passed to ToggleMark.
    atHide->setText(GridMaster->Cells(colHide, row) != kMark ? QStringLiteral("隐藏类目") : QStringLiteral("取消隐藏"));
    atOrdinary->setText(GridMaster->Cells(colOrdinary, row) != kMark ? QStringLiteral("设为日常收支")
                                                                     : QStringLiteral("不设为日常收支"));
    // Changing, deleting and merging stay enabled for a built-in category and answer with a
    // message instead. The everyday toggle remains usable.
    if (TInexCategoryItem *item = SelectedCategory(); item && item->InexAttr() > 1) {
        atUp->setEnabled(false);
        atDown->setEnabled(false);
        atHide->setEnabled(false);
    }
}

void TInexCategoryPage::DoAfterFirstClick(int ACol)
{
    TDetailGridPage::DoAfterFirstClick(ACol);
    UpdateActionStates();
}

// A row with an ID opens for editing; the header row or a row without an ID starts a new category.
void TInexCategoryPage::DoAfterSecondClick(int ACol)
{
    TDetailGridPage::DoAfterSecondClick(ACol);
    if (SelectedRow() > 0 && !GridMaster->Cells(colID, SelectedRow()).isEmpty())
        UpdateRecord();
    else
        AddRecord();
}

// The order matters: filling discards the old rows, so the selection is found again by ID, and the
// action states are read from the row selected then. The in-memory list is not touched; callers
// sort it beforehand where needed.
void TInexCategoryPage::Reload(int AID)
{
    FillGrid(BusinessTag());
    SelectRow(AID);
    UpdateActionStates();
}

void TInexCategoryPage::AddRecord()
{
    TDetailGridPage::AddRecord();
    // Null means nothing was added, and the grid stays as it is. The page keeps its own type, so a
    // category added under the other type is not among the rows.
    if (TInexCategoryItem *item = AddInexCategoryDlg(this)) {
        Categories().Sort();
        Reload(item->ID());
    }
}

// Built-in categories are turned away before the dialog opens. A null result from the dialog
// leaves list and grid unchanged.
void TInexCategoryPage::UpdateRecord()
{
    TDetailGridPage::UpdateRecord();
    TInexCategoryItem *item = SelectedCategory();
    if (!item)
        return;
    if (item->InexAttr() > 1) {
        ShowPlainMessage(QStringLiteral("系统性收支，不能修改！"));
        return;
    }
    if (TInexCategoryItem *changed = EditInexCategoryDlg(item->ID(), this)) {
        Categories().Sort();
        Reload(changed->ID());
    }
}

void TInexCategoryPage::DeleteRecord()
{
    TDetailGridPage::DeleteRecord();
    TInexCategoryItem *item = SelectedCategory();
    if (!item)
        return;
    if (item->InexAttr() > 1) {
        ShowPlainMessage(QStringLiteral("系统性收支，不能删除！"));
        return;
    }
    // Deleting a parent first would leave its sub-categories pointing to a category that is gone.
    if (item->HasChild()) {
        ShowPlainMessage(QStringLiteral("该项目有二级分类，请删除二级分类后再删除本项目！"));
        return;
    }
    TVtCode &code = VtRequireGlobal().Code();
    // These two are compared by ID, so they stay protected whatever their InexAttr says.
    if (item->ID() == code.InexSysID(102) || item->ID() == code.InexSysID(103)) {
        ShowPlainMessage(QStringLiteral("其它收入、其它支出项目是系统内建项目，不能删除！"));
        return;
    }
    // The row is noted before the dialog opens, and item is not used afterwards, since the
    // category may have left the list by then.
    const int row = SelectedRow();
    if (!DeleteInexCategoryDlg(item->ID(), this))
        return;
    GridMaster->RemoveRows(row, 1);
    // The row that moved up takes the selection, or the new last row if the last one went. With
    // categories in rows 1 to 5, deleting row 2 selects row 2 again, the former row 3; deleting
    // row 5 gives min(5, 4) = 4. Deleting the only category gives 0, the header, and clears the
    // selection.
    const int next = std::min(row, GridMaster->RowCount() - 1);
    if (next > 0 && !GridMaster->Cells(colID, next).isEmpty())
        SelectRow(GridMaster->Cells(colID, next).toInt());
    else
        SetSelectedRow(0);
    UpdateActionStates();
}

// Cases that cannot be merged are refused before the dialog opens. A false result from the dialog
// ends without a message.
void TInexCategoryPage::atMergeExecute()
{
    TInexCategoryItem *item = SelectedCategory();
    if (!item)
        return;
    if (item->InexAttr() > 1) {
        ShowPlainMessage(QStringLiteral("系统性收支，不能合并！"));
        return;
    }
    if (!Categories().HasBeenUsed(item->ID())) {
        ShowPlainMessage(QStringLiteral("该项目尚未使用，无需合并！"));
        return;
    }
    if (MergeInexCategoryDlg(item->ID(), this))
        ShowPlainMessage(QStringLiteral("合并完成！"));
}

void TInexCategoryPage::MoveExecute(bool AUp)
{
    TInexCategoryItem *item = SelectedCategory();
    if (!item)
        return;
    // The ID is copied because the grid is refilled after the move and the category must be found
    // again.
    const int id = item->ID();
    TGlobalObject &global = VtRequireGlobal();
    TMovedCount moved{0, 0};
    // Moving runs in one transaction, so the new order is stored completely or not at all. A first
    // count below 1 is taken as nothing moved, and the grid keeps its rows and scroll position.
    VtInTrans(global, kUnit, QStringLiteral("TInexCategoryPage.MoveItem"),
              [&] { moved = global.InexCategoryList()->MoveItem(id, AUp); });
    if (moved[0] < 1)
        return;
    Reload(id);
    if (SelectedRow() > 0)
        GridMaster->scrollToItem(GridMaster->CellItem(colName, SelectedRow()), QAbstractItemView::PositionAtCenter);
}

// AFlip returns how many categories it changed, the selected one included. For a parent with two
// sub-categories that is 3, and the selected row and the two below it get the mark; for a single
// category it is 1. With 0 or less the grid and the caption stay as they are.
void TInexCategoryPage::ToggleMark(int ACol, QAction *AAction, const QString &AMarkedCaption,
                                   const QString &AClearedCaption, const TFlagFlip &AFlip)
{
    TInexCategoryItem *item = SelectedCategory();
    if (!item)
        return;
    TGlobalObject &global = VtRequireGlobal();
    int rows = 0;
    VtInTrans(global, kUnit, QStringLiteral("TInexCategoryPage.ToggleMark"),
              [&] { rows = AFlip(*global.InexCategoryList(), item->ID()); });
    if (rows <= 0)
        return;
    // The category's sub-categories are the rows right below it.
    const int row = SelectedRow();
    // The new state is the opposite of the selected row's present mark, and every affected row
    // receives it. A sub-category that differed from its parent is thereby brought into line, not
    // flipped by itself.
    const bool marked = GridMaster->Cells(ACol, row) != kMark;
    for (int r = row; r < row + rows && r < GridMaster->RowCount(); ++r)
        GridMaster->SetCells(ACol, r, marked ? kMark : QString());
    // The caption names what the next click will do, so a row just marked gets the caption for
    // clearing.
    AAction->setText(marked ? AMarkedCaption : AClearedCaption);
}

void TInexCategoryPage::atHideExecute()
{
    ToggleMark(colHide, atHide, QStringLiteral("取消隐藏"), QStringLiteral("隐藏类目"),
               [](TInexCategory &list, int id) { return list.HideCategory(id); });
}

void TInexCategoryPage::atOrdinaryExecute()
{
    ToggleMark(colOrdinary, atOrdinary, QStringLiteral("不设为日常收支"), QStringLiteral("设为日常收支"),
               [](TInexCategory &list, int id) { return list.OrdinaryCategory(id); });
}

// A one-time marking: it looks at the rows now in the grid, and a later refill does not repeat it.
void TInexCategoryPage::atAllNoUseExecute()
{
    TInexCategory &categories = Categories();
    // A name is not a value: red stays for amounts below zero, so an unused
    // category reads muted, as something that could go.
    const QColor unused = QColor::fromRgba(VtThemeColor::Muted);
    for (int r = 1; r < GridMaster->RowCount(); ++r) {
        // A cell without a number leaves ok false, which keeps a row without an ID from being
        // looked up as category 0.
        bool ok = false;
        const int id = GridMaster->Cells(colID, r).toInt(&ok);
        if (ok && !categories.HasBeenUsed(id))
            GridMaster->SetFontColor(colName, r, unused);
    }
}

void TInexCategoryPage::ShowDetail(TDateRange ARange)
{
    const int id = SelectedID();
    if (id < CategoryLow())
        return;
    // Records the detail added, changed or deleted move the use marks.
    if (ShowInexTranDetail(GridMaster->Cells(colName, SelectedRow()).trimmed(), id, ARange, sdwInex)) {
        // The rows are rebuilt here, so the selection is restored from the ID saved at the top.
        LoadData();
        SelectRow(id);
    }
}
