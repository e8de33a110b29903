// The household items page: the items of the book with the tree of their
// classes on the left. A click on a class lists the items of that class (a
// node of level n filters on the item's class path column TypeID<n>); the
// label under the grid shows the value of the items counted as assets. The
// item and class dialogs, the deletion and the tree belong to master-data
// management and are reached through the entry layer's hooks.
//
// Grid columns: 0 item ID (hidden, the row key), 1 name, 2 make and model,
// 3 top-level class, 4 purchase date, 5 quantity and unit, 6 purchase cost,
// 7 current value, 8 "√" when counted as an asset.
#pragma once

#include "BaseGridPageUnit.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TInventoryItem;
class TVtQuery;

class TInventoryPage : public TBaseGridPage
{
    Q_OBJECT

public:
    enum Col : int {
        colID, colName, colModel, colType, colDate, colQuantity, colCost, colValue, colAsset, colCount
    };

    explicit TInventoryPage(QWidget *parent = nullptr);
    ~TInventoryPage() override;

    // Every item, or the items of the tree node's class.
    void ShowAllInventory();
    void ShowClassInventory(QTreeWidgetItem *ANode);
    void RefreshBalance();
    // The class commands: 0 add, 1 change, 2 delete.
    void ClassCommand(int AMode);

    QTreeWidget *TreeViewMenu = nullptr;
    QLabel *vclbalance = nullptr;
    QPushButton *vclallclass = nullptr;
    QPushButton *vcladdclass = nullptr;
    QPushButton *vclupdateclass = nullptr;
    QPushButton *vcldeleteclass = nullptr;
    QAction *ataddinventory = nullptr;
    QAction *atmodinventory = nullptr;
    QAction *atdelinventory = nullptr;

protected:
    void LoadData() override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;

private:
    // The statement's rows in place of the grid's.
    void LoadInventoryItems(const QString &ASql, const QVariantList &AParams = QVariantList());
    void WriteItemRow(int ARow, const TInventoryItem &AItem);
    void WriteRow(int ARow, const QStringList &ACells);
    void EnableRowCommands();
};
