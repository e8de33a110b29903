// The household items page with the management dialogs played by fakes.
#include "InventoryFrm.h"
#include "VtEntryServices.h"
#include "VtEntryTestKit.h"
#include "VtSummary.h"
#include "VtTranObjectInventory.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace entrytest;

namespace {

// The tree as the management layer fills it: top classes, then their
// children, each node's class ID in Qt::UserRole.
void FillTree(QTreeWidget *tree, const QString &table)
{
    // QCOMPARE leaves only this function on a mismatch, so a call for another table marks the test
    // failed and leaves the tree unfilled.
    QCOMPARE(table, QStringLiteral("TypeInventory"));
    TGlobalObject &g = VtRequireGlobal();
    // A std::function rather than a plain lambda, because the body calls itself through the
    // captured reference. A null parent means the top level of the tree.
    std::function<void(QTreeWidgetItem *, int)> children = [&](QTreeWidgetItem *parent, int parentId) {
        // TypeID 0 is left out because 0 is also the parent ID the walk starts from. A row 0 filed
        // under parent 0 would be found as its own child and the recursion would not end.
        TVtQueryPtr q = g.OpenSql(QStringLiteral("SELECT TypeID,TypeName FROM TypeInventory WHERE ParentID=:P AND "
                                                 "TypeID<>0 ORDER BY TypeID"),
                                  QVariantList{parentId});
        for (q->First(); !q->Eof(); q->Next()) {
            // The constructor appends the node to its parent or to the tree, which then owns it,
            // so nothing here is deleted by hand.
            auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            node->setText(0, NullToStr(q->Fields(1).Value()));
            const int id = NullToInt(q->Fields(0).Value());
            node->setData(0, Qt::UserRole, id);
            // Depth first: the child's whole subtree is built before the next sibling is read.
            // Each level runs its own query, so the outer loop keeps its place.
            children(node, id);
        }
    };
    children(nullptr, 0);
}

// Finds a class node by its exact name at any depth. The result is null when there is none, which
// the tests also use to check that a node is gone.
QTreeWidgetItem *Node(QTreeWidget *tree, const QString &name)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The item names in grid order. Rows count from 1, and a row with an empty ID cell is passed over,
// so a blank row in an empty grid is not taken for an item.
QStringList Names(const TInventoryPage &page)
{
    QStringList names;
    for (int row = 1; row < page.GridMaster->RowCount(); ++row)
        if (!page.GridMaster->Cells(TInventoryPage::colID, row).isEmpty())
            names << page.GridMaster->Cells(TInventoryPage::colName, row);
    return names;
}

} // namespace

class TestInventoryPage : public QObject
{
    Q_OBJECT

private slots:
    // The tree filler is a hook shared by the whole program. It is set once, before the first page
    // is built, and taken out again in cleanupTestCase.
    void initTestCase()
    {
        RegisterAll();
        SetVtFillTypeTree(FillTree);
    }
    void cleanupTestCase() { SetVtFillTypeTree(nullptr); }

    // Qt Test runs this before each test function and before each data row, so every row starts
    // from the same three items whatever the row before it changed.
    void init()
    {
        m_book = std::make_unique<EntryBook>();
        TGlobalObject &g = *m_book->book.Global();
        // 家电 > 厨房电器 > 小家电, and 家具 beside it.
        g.ExecSql(QStringLiteral("INSERT INTO TypeInventory (TypeID,ParentID,TypeName) VALUES (11,0,'家电'),"
                                 "(12,11,'厨房电器'),(13,12,'小家电'),(21,0,'家具')"));
        // Each path gives the class IDs from the top level down, 0 for a level not used. The two
        // assets come to 3,000 + 500 = 3,500, and the stool's 20 stays outside that sum.
        Item(QStringLiteral("冰箱"), {11, 12, 0}, "3000", true, QStringLiteral("海尔BCD"));
        Item(QStringLiteral("电饭煲"), {11, 12, 13}, "500", true);
        Item(QStringLiteral("破凳子"), {21, 0, 0}, "20", false);
    }
    void cleanup()
    {
        // The items go first, while the book they were added to still exists. Pointers handed out
        // by Item() end here.
        m_items.clear();
        m_book.reset();
    }

    void listsEveryItemWithTheAssetTotal()
    {
        TInventoryPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QCOMPARE(Names(page), QStringList({"冰箱", "电饭煲", "破凳子"}));
        QCOMPARE(page.lblcommhead->text(), QStringLiteral("当前类别：所有物品"));
        // The stool is not counted as an asset.
        QCOMPARE(VtSummaryText(page.vclbalance), QStringLiteral("资产价值合计：3,500.00"));
        const int row = 1;
        // The type column shows the top class: the fridge is filed under 厨房电器 (12), yet the cell
        // reads 家电 (11).
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colType, row), QStringLiteral("家电"));
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colModel, row), QStringLiteral("海尔BCD"));
        // Quantity 1 and unit 台 are shown as one text.
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colQuantity, row), QStringLiteral("1台"));
        // Item() sets no purchase cost, and the cell then stays blank instead of showing 0.00.
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colCost, row), QString());
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colValue, row), QStringLiteral("3,000.00"));
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colAsset, row), QStringLiteral("√"));
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colAsset, 3), QString());
        // Only 家电 and 家具 stand at the top; the other two classes are nested below 家电.
        QCOMPARE(page.TreeViewMenu->topLevelItemCount(), 2);
    }

    // A node must match items on the class column of its own level. The fridge has the path 11,
    // 12, 0, so it is listed under 家电 and 厨房电器 but not under 小家电 (13), where only the rice cooker
    // sits.
    void aClassNodeFiltersOnItsLevel_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("level 0") << "家电" << QStringList({"冰箱", "电饭煲"});
        QTest::newRow("level 1") << "厨房电器" << QStringList({"冰箱", "电饭煲"});
        QTest::newRow("level 2") << "小家电" << QStringList({"电饭煲"});
        QTest::newRow("other class") << "家具" << QStringList({"破凳子"});
    }
    void aClassNodeFiltersOnItsLevel()
    {
        QFETCH(QString, node);
        QFETCH(QStringList, items);
        TInventoryPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QTreeWidgetItem *item = Node(page.TreeViewMenu, node);
        QVERIFY(item);
        // The signal is emitted directly, so the page need not be shown and no mouse position has
        // to be worked out.
        emit page.TreeViewMenu->itemClicked(item, 0);
        QCOMPARE(Names(page), items);
        QCOMPARE(page.lblcommhead->text(), QStringLiteral("当前类别：") + node);
        // The button for all classes lifts the filter, and the three items are back.
        page.vclallclass->click();
        QCOMPARE(Names(page).size(), 3);
    }

    // The new item shows up even though it does not belong to the class being filtered on: the
    // grid gets one more row and is not queried again under the filter.
    void anItemAddedUnderAFilterIsAppended()
    {
        TGlobalObject &g = *m_book->book.Global();
        const TVtAddInventoryDlg previous = SetVtAddInventoryDlg([this](const QString &name) {
            // A failing QCOMPARE executes a bare return, which does not compile in a lambda that
            // returns a pointer. The inner void lambda gives it something to return from.
            [&] { QCOMPARE(name, QString()); }();
            // m_items owns the sofa, so the pointer stays valid after the fake dialog has
            // returned.
            return Item(QStringLiteral("沙发"), {21, 0, 0}, "4000", true);
        });
        TInventoryPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        emit page.TreeViewMenu->itemClicked(Node(page.TreeViewMenu, QStringLiteral("小家电")), 0);
        const int version = page.BusinessVersion();
        page.ataddinventory->trigger();
        QCOMPARE(Names(page), QStringList({"电饭煲", "沙发"}));
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colType, 2), QStringLiteral("家具"));
        QCOMPARE(page.SelectedRow(), 2);
        // The total covers the whole book and not the rows listed: 3,500 + 4,000 = 7,500, while
        // the two visible rows come to 4,500 only.
        QCOMPARE(VtSummaryText(page.vclbalance), QStringLiteral("资产价值合计：7,500.00"));
        // One added item raises the version by exactly one.
        QCOMPARE(page.BusinessVersion(), version + 1);
        SetVtAddInventoryDlg(previous);
        Q_UNUSED(g);
    }

    // listsAll is true for the delete alone, because there the class being filtered on disappears
    // and the page falls back to the full list.
    void classCommandsRefillTheTree_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("listsAll");
        QTest::newRow("add") << 0 << false;
        QTest::newRow("change") << 1 << false;
        QTest::newRow("delete") << 2 << true;
    }
    void classCommandsRefillTheTree()
    {
        QFETCH(int, mode);
        QFETCH(bool, listsAll);
        TGlobalObject &g = *m_book->book.Global();
        QList<int> modes;
        // Plays the management dialog: it notes the mode the page passed, makes the matching
        // change in the table and returns true, which tells the page to read the classes again.
        const TVtInventoryClassDlg previous = SetVtInventoryClassDlg([&](int AMode) {
            modes << AMode;
            if (AMode == 0)
                g.ExecSql(QStringLiteral("INSERT INTO TypeInventory (TypeID,ParentID,TypeName) VALUES (31,0,'书籍')"));
            else if (AMode == 1)
                g.ExecSql(QStringLiteral("UPDATE TypeInventory SET TypeName='书籍' WHERE TypeID=21"));
            else
                g.ExecSql(QStringLiteral("DELETE FROM TypeInventory WHERE TypeID=13"));
            return true;
        });
        TInventoryPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        // The filter is set on 小家电 first, so that the test can see whether a refill of the tree
        // keeps it.
        emit page.TreeViewMenu->itemClicked(Node(page.TreeViewMenu, QStringLiteral("小家电")), 0);
        // The order of the buttons must follow the mode numbers, since mode is also the index: 0
        // add, 1 change, 2 delete.
        QPushButton *buttons[] = {page.vcladdclass, page.vclupdateclass, page.vcldeleteclass};
        buttons[mode]->click();
        QCOMPARE(modes, QList<int>({mode}));
        // The add creates 书籍 and the change renames 家具 to it; the delete brings in no such node.
        QCOMPARE(bool(Node(page.TreeViewMenu, QStringLiteral("书籍"))), mode != 2);
        QCOMPARE(bool(Node(page.TreeViewMenu, QStringLiteral("小家电"))), mode != 2);
        // One item while the filter on 小家电 holds, three once that class is gone.
        QCOMPARE(Names(page).size(), listsAll ? 3 : 1);
        // A cancelled dialog changes nothing.
        SetVtInventoryClassDlg([](int) { return false; });
        // Counted after the first click: three top nodes for the add, two for the change and the
        // delete.
        const int nodes = page.TreeViewMenu->topLevelItemCount();
        buttons[mode]->click();
        QCOMPARE(page.TreeViewMenu->topLevelItemCount(), nodes);
        SetVtInventoryClassDlg(previous);
    }

    void editAndDeleteFollowTheSelection()
    {
        TGlobalObject &g = *m_book->book.Global();
        QList<int> asked;
        const TVtDeleteInventory previousDelete = SetVtDeleteInventory([&](int id) {
            asked << id;
            g.ExecSql(QStringLiteral("DELETE FROM ObjeInventory WHERE InventoryID=:ID"), QVariantList{id});
            return true;
        });
        // The page gets a bare pointer from the fake editor. The owner is declared outside the
        // lambda and before the page, so the item outlives both.
        std::unique_ptr<TInventoryItem> edited;
        const TVtEditInventoryDlg previousEdit = SetVtEditInventoryDlg([&](int id) {
            edited = std::make_unique<TInventoryItem>();
            // The fake loads the item by the ID it was given and stores the new value, so the book
            // and the returned object agree.
            edited->AssignFromDB(id);
            edited->SetCurrentValue(Money::FromDouble(2500));
            edited->Update();
            return edited.get();
        });
        TInventoryPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.GridMaster->SelectRow(1);
        QCOMPARE(page.SelectedRow(), 1);
        QVERIFY(page.atmodinventory->isEnabled());
        page.atmodinventory->trigger();
        QCOMPARE(page.GridMaster->Cells(TInventoryPage::colValue, 1), QStringLiteral("2,500.00"));
        // The fridge drops from 3,000 to 2,500, which with the rice cooker's 500 makes 3,000.
        QCOMPARE(VtSummaryText(page.vclbalance), QStringLiteral("资产价值合计：3,000.00"));
        // The ID is read before the delete, as the row is gone afterwards.
        const int id = page.GridMaster->Cells(TInventoryPage::colID, 1).toInt();
        page.atdelinventory->trigger();
        QCOMPARE(asked, QList<int>({id}));
        QCOMPARE(Names(page), QStringList({"电饭煲", "破凳子"}));
        QCOMPARE(VtSummaryText(page.vclbalance), QStringLiteral("资产价值合计：500.00"));
        SetVtDeleteInventory(previousDelete);
        SetVtEditInventoryDlg(previousEdit);
    }

    // With no rows there is nothing to select, so change and delete are disabled while add stays
    // available and the total still reads 0.00.
    void anEmptyListOffersOnlyTheAdd()
    {
        TGlobalObject &g = *m_book->book.Global();
        g.ExecSql(QStringLiteral("DELETE FROM ObjeInventory"));
        int adds = 0;
        // Returning null stands for a cancelled dialog; the counter shows that it was asked at
        // all.
        const TVtAddInventoryDlg previous = SetVtAddInventoryDlg([&](const QString &) {
            ++adds;
            return nullptr;
        });
        TInventoryPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QVERIFY(Names(page).isEmpty());
        QVERIFY(!page.atmodinventory->isEnabled());
        QVERIFY(!page.atdelinventory->isEnabled());
        QVERIFY(page.ataddinventory->isEnabled());
        QCOMPARE(VtSummaryText(page.vclbalance), QStringLiteral("资产价值合计：0.00"));
        // Triggered in spite of being disabled, with no item to act on; the add that follows must
        // still reach its dialog once.
        page.atdelinventory->trigger();
        page.ataddinventory->trigger();
        QCOMPARE(adds, 1);
        SetVtAddInventoryDlg(previous);
    }

private:
    // Adds one item to the current book and returns a borrowed pointer, valid until cleanup(). The
    // value must be text that Money::Parse accepts, as its result is dereferenced at once.
    TInventoryItem *Item(const QString &name, QList<int> path, const char *value, bool asset,
                         const QString &model = QString())
    {
        auto *item = new TInventoryItem();
        m_items.emplace_back(item);
        item->SetName(name);
        // The item's own class is the deepest one given: 11, 12, 0 yields 12 and 21, 0, 0 yields
        // 21. The three setters below keep the whole path for the filter by level.
        item->SetTypeID(path.value(2) ? path.value(2) : path.value(1) ? path.value(1) : path.value(0));
        item->SetTypeID0(path.value(0));
        item->SetTypeID1(path.value(1));
        item->SetTypeID2(path.value(2));
        item->SetQuantity(Money::FromDouble(1));
        item->SetQuantityUnit(QStringLiteral("台"));
        item->SetCurrentValue(*Money::Parse(QString::fromLatin1(value)));
        item->SetAsAssetDebt(asset);
        item->SetMakeModel(model);
        item->SetPurchaseDate(TDateTime::Encode(2014, 5, 1));
        // Comes after the setters, so that the stored row carries all the values.
        item->Add();
        return item;
    }

    std::unique_ptr<EntryBook> m_book;
    // Declared after m_book and therefore destroyed before it, the same order as in cleanup().
    std::vector<std::unique_ptr<TInventoryItem>> m_items;
};

VT_TEST_CLASS(TestInventoryPage)
#include "tst_inventorypage.moc"
