/*
 * Fills a grid with the household items joined to the name of their top-level class, beside a
 * class tree that narrows the list and a label with the asset total. Both listings, all items or
 * one class, go through LoadInventoryItems, which replaces the rows and resets the selection.
 * Adding and editing write only the one affected row from the item the dialog returns, and
 * deleting removes the row, so none of the three runs the listing again. After each such change
 * the total is refreshed and the business version raised. EnableRowCommands ties change and delete
 * to a selected row that holds an item ID.
 */
#include "InventoryFrm.h"

#include "VtCommandGate.h"

#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtSummary.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectInventory.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Ends inside its WHERE clause so that ShowClassInventory can append a further " AND ..."
// condition. The join is an inner one: an item whose TypeID0 matches no TypeInventory row is not
// listed.
const QString ItemsSql = QStringLiteral(
    "SELECT a.*,b.TypeName FROM ObjeInventory a,TypeInventory b WHERE a.TypeID0=b.TypeID");

// Amounts as plain decimals for the money columns; a zero shows nothing.
QString Amount(Money AValue)
{
    const QString text = AValue.ToString();
    return text == QLatin1String("0") ? QString() : text;
}

QString AssetMark(bool AAsAsset)
{
    return AAsAsset ? QStringLiteral("√") : QString();
}

} // namespace

TInventoryPage::TInventoryPage(QWidget *parent) : TBaseGridPage(parent)
{
    TopicID = QStringLiteral("INVENTORY");
    setObjectName(QStringLiteral("InventoryPage"));
    setWindowTitle(QStringLiteral("物品管理"));

    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("型号"),
                            QStringLiteral("类型"), QStringLiteral("购买日期"), QStringLiteral("数量"),
                            QStringLiteral("购买成本"), QStringLiteral("当前价值"), QStringLiteral("作为资产")});
    // Names and widths are indexed by Col, as are the headers above and the cell lists passed to
    // WriteRow. A column added or moved in the enum has to be added or moved in all of them.
    const char *names[colCount] = {"InventoryID", "InventoryName", "MakeModel",    "TypeName", "PurchaseDate",
                                   "Quantity",    "PurchaseCost",  "CurrentValue", "AsAsset"};
    const int widths[colCount] = {0, 120, 110, 80, 90, 60, 80, 80, 70};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        GridMaster->SetColWidths(c, widths[c]);
    }
    GridMaster->SetColumnAlignment(colQuantity, Qt::AlignRight | Qt::AlignVCenter);
    for (int c : {colCost, colValue})
        GridMaster->SetMoneyColumn(c);
    GridMaster->SetColumnAlignment(colAsset, Qt::AlignCenter);
    GridMaster->SetEmptyText(QStringLiteral("还没有物品，点击“新增”登记一件"));

    // The class tree and its commands on the left.
    DockLeft->setVisible(true);
    TreeViewMenu = new QTreeWidget(pnlcommleft);
    TreeViewMenu->setObjectName(QStringLiteral("TreeViewMenu"));
    TreeViewMenu->setHeaderHidden(true);
    pnlcommleft->layout()->addWidget(TreeViewMenu);
    // The class commands two by two under the tree, each as wide as its
    // neighbour, not stretched across a wide panel one under another.
    auto *commands = new QGridLayout;
    commands->setSpacing(VtThemeMetric::Spacing);
    // The cast is needed because addLayout belongs to QBoxLayout, not to QLayout; it relies on the
    // panel's layout being a box layout.
    static_cast<QBoxLayout *>(pnlcommleft->layout())->addLayout(commands);
    const auto button = [this, commands](const char *AName, const QString &ACaption) {
        auto *b = new QPushButton(ACaption, pnlcommleft);
        b->setObjectName(QString::fromLatin1(AName));
        b->setAutoDefault(false);
        // The count is read before the button is added, so it is the index of the next free cell:
        // buttons 0, 1, 2 and 3 land at (0,0), (0,1), (1,0) and (1,1).
        const int at = commands->count();
        commands->addWidget(b, at / 2, at % 2);
        return b;
    };
    vclallclass = button("vclallclass", QStringLiteral("查看全部物品"));
    vcladdclass = button("vcladdclass", QStringLiteral("增加分类"));
    vclupdateclass = button("vclupdateclass", QStringLiteral("修改分类"));
    vcldeleteclass = button("vcldeleteclass", QStringLiteral("删除分类"));
    connect(TreeViewMenu, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { ShowClassInventory(item); });
    // Enter on a class lists its items too.
    connect(TreeViewMenu, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item, int) { ShowClassInventory(item); });
    connect(vclallclass, &QPushButton::clicked, this, [this] { ShowAllInventory(); });
    connect(vcladdclass, &QPushButton::clicked, this, [this] { ClassCommand(0); });
    connect(vclupdateclass, &QPushButton::clicked, this, [this] { ClassCommand(1); });
    connect(vcldeleteclass, &QPushButton::clicked, this, [this] { ClassCommand(2); });

    // The keyboard moves the selection too.
    connect(GridMaster, &VtGrid::RowChanged, this, [this](int) { EnableRowCommands(); });

    vclbalance = new QLabel(pnlgridbottom);
    vclbalance->setObjectName(QStringLiteral("vclbalance"));
    static_cast<QBoxLayout *>(pnlgridbottom->layout())->addWidget(vclbalance, 1);

    // Builds an action and a push button that stands for it. The button only triggers the action
    // and follows its enabled state, so code that enables or disables a command need touch the
    // action alone. The button's object name is the action's plus "button", which the gate lambda
    // below relies on to find it.
    const auto command = [this](const char *AName, const QString &ACaption, void (TInventoryPage::*ASlot)()) {
        auto *action = new QAction(ACaption, this);
        action->setObjectName(QString::fromLatin1(AName));
        connect(action, &QAction::triggered, this, ASlot);
        addAction(action);
        auto *b = new QPushButton(ACaption, pnlbutton);
        b->setObjectName(QString::fromLatin1(AName) + QStringLiteral("button"));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, b, &QPushButton::setEnabled);
        pnlbutton->layout()->addWidget(b);
        return action;
    };
    ataddinventory = command("ataddinventory", QStringLiteral("新增"), &TInventoryPage::AddRecord);
    atmodinventory = command("atmodinventory", QStringLiteral("修改"), &TInventoryPage::UpdateRecord);
    atdelinventory = command("atdelinventory", QStringLiteral("删除"), &TInventoryPage::DeleteRecord);
    static_cast<QBoxLayout *>(pnlbutton->layout())->addStretch(1);
    // The grid's menu: the item commands first, then print, export and find.
    QAction *first = pmugridmaster->actions().value(0);
    // Inserting before the menu's former first action keeps the item commands on top, and the
    // separator, inserted before the same action, falls between the two groups. With an empty menu
    // first is null and Qt appends instead.
    pmugridmaster->insertActions(first, {ataddinventory, atmodinventory, atdelinventory});
    pmugridmaster->insertSeparator(first);

    // The item and class dialogs belong to the management layer.
    const auto gate = [this](QObject *ACommand, TVtEntryService AService) {
        // Gates the object itself and, when it is an action, its button as well. The class
        // commands are plain buttons, so the cast gives null for them and the first call is
        // enough.
        VtGateCommand(ACommand, [AService] { return VtHasEntryService(AService); });
        if (auto *action = qobject_cast<QAction *>(ACommand))
            VtGateCommand(findChild<QPushButton *>(action->objectName() + QStringLiteral("button")),
                          [AService] { return VtHasEntryService(AService); });
    };
    gate(ataddinventory, TVtEntryService::AddInventory);
    gate(atmodinventory, TVtEntryService::EditInventory);
    gate(atdelinventory, TVtEntryService::DeleteInventory);
    for (QPushButton *b : {vcladdclass, vclupdateclass, vcldeleteclass})
        gate(b, TVtEntryService::InventoryClass);
}

TInventoryPage::~TInventoryPage() = default;

void TInventoryPage::LoadData()
{
    // The hint to press the add button is given only when the add service is there to answer it.
    GridMaster->SetEmptyText(VtHasEntryService(TVtEntryService::AddInventory)
                                 ? QStringLiteral("还没有物品，点击“新增”登记一件")
                                 : QStringLiteral("还没有物品"));
    TreeViewMenu->clear();
    // Without the management layer's class tree the page lists every item.
    if (VtHasEntryService(TVtEntryService::FillTypeTree))
        FillTypeTree(TreeViewMenu, QStringLiteral("TypeInventory"));
    ShowAllInventory();
    RefreshBalance();
    TBaseGridPage::LoadData();
    EnableRowCommands();
}

void TInventoryPage::WriteRow(int ARow, const QStringList &ACells)
{
    // value() gives an empty string past the end of the list, so a short list blanks the remaining
    // cells instead of failing.
    for (int c = 0; c < colCount; ++c)
        GridMaster->SetCells(c, ARow, ACells.value(c));
}

void TInventoryPage::LoadInventoryItems(const QString &ASql, const QVariantList &AParams)
{
    // Painting is held back while the rows are replaced. Row 0 is the header, so items start at
    // row 1 and the row count is one more than the items: three items make four rows, and an empty
    // result leaves the header alone.
    GridMaster->setUpdatesEnabled(false);
    GridMaster->ClearRows();
    GridMaster->SetRowCount(2);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(ASql, AParams);
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        GridMaster->SetRowCount(row + 1);
        const auto value = [&q](const char *name) { return q->Value(QString::fromLatin1(name)); };
        WriteRow(row, {NullToStr(value("InventoryID")), NullToStr(value("InventoryName")),
                       NullToStr(value("MakeModel")), NullToStr(value("TypeName")),
                       NullToDate(value("PurchaseDate")).ToDateText(),
                       NullToCurr(value("Quantity")).ToString() + NullToStr(value("QuantityUnit")),
                       Amount(NullToCurr(value("PurchaseCost"))), Amount(NullToCurr(value("CurrentValue"))),
                       AssetMark(NullToBool(value("AsAssetDebt")))});
    }
    GridMaster->SetRowCount(row + 1);
    GridMaster->setUpdatesEnabled(true);
    // Selects the first item, or row 0 when there is none, which EnableRowCommands then treats as
    // no item.
    SetSelectedRow(row > 0 ? 1 : 0);
    EnableRowCommands();
}

void TInventoryPage::WriteItemRow(int ARow, const TInventoryItem &AItem)
{
    // The item carries only the ID of its class, so the name is looked up here. It is the TypeID0
    // class, the same one the listing's join shows, so a row written after a dialog reads like a
    // loaded one.
    const QString typeName = NullToStr(VtRequireGlobal().SqlOneValue(
        QStringLiteral("SELECT TypeName From TypeInventory WHERE TypeID=:TypeID"), QVariantList{AItem.TypeID0()}));
    WriteRow(ARow, {QString::number(AItem.ID()), AItem.Name(), AItem.MakeModel(), typeName,
                    AItem.PurchaseDate().ToDateText(), AItem.Quantity().ToString() + AItem.QuantityUnit(),
                    Amount(AItem.PurchaseCost()), Amount(AItem.CurrentValue()), AssetMark(AItem.AsAssetDebt())});
}

void TInventoryPage::ShowAllInventory()
{
    LoadInventoryItems(ItemsSql);
    lblcommhead->setText(QStringLiteral("当前类别：所有物品"));
}

// Lists the items below a tree node by counting its ancestors: a top-level node has none and
// filters on TypeID0, its grandchild has two and filters on TypeID2. The class ID is taken from
// the node's Qt::UserRole data.
void TInventoryPage::ShowClassInventory(QTreeWidgetItem *ANode)
{
    if (!ANode)
        return;
    int level = 0;
    for (QTreeWidgetItem *parent = ANode->parent(); parent; parent = parent->parent())
        ++level;
    // The class path has four columns, TypeID0 .. TypeID3; the column comes
    // from the tree's depth, the class ID is bound.
    if (level > 3)
        return;
    LoadInventoryItems(ItemsSql + QStringLiteral(" AND a.TypeID") + QString::number(level) + QStringLiteral("=:TypeID"),
                       QVariantList{ANode->data(0, Qt::UserRole).toInt()});
    lblcommhead->setText(QStringLiteral("当前类别：") + ANode->text(0));
}

// The total takes no account of the class being listed: the inventory is built afresh on each call
// and no filter is passed to it.
void TInventoryPage::RefreshBalance()
{
    TInventory list(&VtRequireGlobal());
    TVtSummary().Amount(QStringLiteral("资产价值合计"), list.Balance()).ShowIn(vclbalance);
}

void TInventoryPage::ClassCommand(int AMode)
{
    if (!InventoryClassDlg(AMode))
        return;
    // Clearing deletes the tree's nodes, so no QTreeWidgetItem pointer may be kept across a class
    // command.
    TreeViewMenu->clear();
    FillTypeTree(TreeViewMenu, QStringLiteral("TypeInventory"));
    // The class on display may be the one just deleted, so the list goes back to all items; adding
    // or changing a class leaves the listed rows alone.
    if (AMode == 2)
        ShowAllInventory();
}

void TInventoryPage::AddRecord()
{
    TInventoryItem *item = AddInventoryDlg(QString());
    if (!item)
        return;
    // Appended whatever class the list shows.
    const int row = FirstEmptyRow();
    WriteItemRow(row, *item);
    SetSelectedRow(row);
    GridMaster->SelectRow(row);
    RefreshBalance();
    // Raised only once the item exists; a cancelled dialog has returned above and leaves the
    // version as it was. Changing and deleting follow the same rule.
    SetBusinessVersion(BusinessVersion() + 1);
    EnableRowCommands();
}

void TInventoryPage::UpdateRecord()
{
    const int id = SelectedID();
    if (id <= 0)
        return;
    TInventoryItem *item = EditInventoryDlg(id);
    if (!item)
        return;
    WriteItemRow(SelectedRow(), *item);
    SetBusinessVersion(BusinessVersion() + 1);
    RefreshBalance();
}

void TInventoryPage::DeleteRecord()
{
    const int id = SelectedID();
    // The ID is tested first, so the deletion is not attempted without a selected item, and the
    // row goes only after the deletion has succeeded.
    if (id <= 0 || !DeleteInventory(id))
        return;
    const int row = SelectedRow();
    // The row that moves up takes the selection, or the new last row if the last was deleted:
    // removing row 3 of rows 0 to 3 leaves three rows and selects row 2. Removing the only item
    // would leave just the header, so a blank row 1 is put back and selected.
    GridMaster->RemoveRows(row, 1);
    if (GridMaster->RowCount() < 2)
        GridMaster->SetRowCount(2);
    SetSelectedRow(qMin(row, GridMaster->RowCount() - 1));
    SetBusinessVersion(BusinessVersion() + 1);
    RefreshBalance();
    EnableRowCommands();
}

void TInventoryPage::EnableRowCommands()
{
    const int row = SelectedRow();
    // Row 0 is the header, and the range is checked before the cell is read. A blank row passes
    // the range check, but its empty ID converts to 0 and counts as no item.
    const bool hasItem =
        row >= 1 && row < GridMaster->RowCount() && GridMaster->Cells(colID, row).toInt() > 0;
    atmodinventory->setEnabled(hasItem);
    atdelinventory->setEnabled(hasItem);
}

void TInventoryPage::DoAfterFirstClick(int ACol)
{
    TBaseGridPage::DoAfterFirstClick(ACol);
    EnableRowCommands();
}

void TInventoryPage::DoAfterSecondClick(int ACol)
{
    TBaseGridPage::DoAfterSecondClick(ACol);
    // A second click on an item edits it, and one where no item is selected adds a new one. Going
    // through the action keeps the click subject to the same enabled state as the menu and the
    // button.
    QAction *command = SelectedID() > 0 ? atmodinventory : ataddinventory;
    if (command->isEnabled())
        command->trigger();
}
