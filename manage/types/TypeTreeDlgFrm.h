// The trees of contact groups and household-item classes: the routine that
// loads a type table into a tree, and the dialogs that add, rename and
// delete nodes. The two dialogs are one design (TTypeTreeDlgForm); each
// descendant names its table, its word ("分组" or "分类") and what becomes
// of the members of a deleted node.
//
// A type table holds one row per node (TypeID, ParentID, TypeName); TypeID 0
// is the default node, which can be neither renamed nor deleted. Trees are
// at most four levels deep (levels 0..3). Members keep the node's TypeID
// and its path TypeID0..TypeID3, so the members under node N at level L are
// those with the level-L field equal to N.
#pragma once

#include "ModalFrm.h"
#include "VtUtils.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TVtTreeCombo;

// Rebuilds the tree from "TypeContact" or "TypeInventory" (any other name
// raises std::invalid_argument: the name is part of the statements). Roots
// by ascending TypeID; children attached pass by pass below their parents,
// siblings by ascending TypeID; rows whose parent is missing never show.
// Each node keeps its TypeID in Qt::UserRole of column 0. The first root is
// expanded with all its descendants.
void VtFillTypeTree(QTreeWidget *ATree, const QString &ATableName);

// The depth of a node: 0 for a root.
int VtTypeNodeLevel(const QTreeWidgetItem *ANode);

class TTypeTreeDlgForm : public TModalForm
{
    Q_OBJECT

public:
    TActionState FActionState = asAdd;

    // Sets the state and shows its layout.
    void SetActionState(TActionState AState);
    // The name as typed.
    virtual QString NameText() const = 0;

    QLabel *lblstate = nullptr;
    QLabel *lblclass = nullptr;
    TVtTreeCombo *vcltypeid = nullptr;
    QLabel *lblcomment = nullptr;
    QLabel *lblname = nullptr;
    QWidget *NameControl = nullptr;

protected:
    // AWord is "分组" or "分类".
    TTypeTreeDlgForm(const QString &ATable, const QString &AWord, QWidget *parent);
    // Builds the controls after the descendant put its own on top.
    void BuildForm(QWidget *ANameControl, const QString &ACommentText);

    void OkClicked() override;
    void showEvent(QShowEvent *event) override;

    bool DoAdd();
    bool DoUpdate();
    bool DoDelete();
    // The guard of a delete: false (with the balloon shown) when nothing
    // that can be deleted is chosen.
    virtual bool CheckDeleteChoice(int AValue) = 0;
    // Asks and deletes node ATypeID with what belongs to it.
    virtual bool DeleteNode(int ATypeID) = 0;
    void ShowLayout();

    // The picker's value as a number (-1 for no choice).
    int PickerValue() const;
    QString Word() const { return FWord; }
    QString Table() const { return FTable; }
    QFormLayout *FForm = nullptr;

private:
    QString FTable;
    QString FWord;
};

// "机构人员分组": the operation is chosen in the dialog; deleting moves the
// group's contacts (its whole subtree's) to the default group and removes
// the node and its direct sub-groups.
class TContactGroupDlgForm : public TTypeTreeDlgForm
{
    Q_OBJECT

public:
    explicit TContactGroupDlgForm(QWidget *parent = nullptr);
    QString NameText() const override;

    bool ContactAdd() { return DoAdd(); }
    bool ContactUpdate() { return DoUpdate(); }
    bool ContactDelete() { return DoDelete(); }

    QGroupBox *vclaction = nullptr;
    QButtonGroup *ActionButtons = nullptr;
    QLineEdit *vclname = nullptr;

protected:
    bool CheckDeleteChoice(int AValue) override;
    bool DeleteNode(int ATypeID) override;
};

// "物品分类": the operation comes from the launcher; deleting removes the
// items of the class and of every class below it, and the node only.
class TInventoryClassDlgForm : public TTypeTreeDlgForm
{
    Q_OBJECT

public:
    explicit TInventoryClassDlgForm(TActionState AState, QWidget *parent = nullptr);
    QString NameText() const override;

    bool InventoryAdd() { return DoAdd(); }
    bool InventoryUpdate() { return DoUpdate(); }
    bool InventoryDelete() { return DoDelete(); }

    QComboBox *vclname = nullptr;

protected:
    bool CheckDeleteChoice(int AValue) override;
    bool DeleteNode(int ATypeID) override;
};

// The group dialog modally: mrOk after an add, rename or delete.
int ShowContactGroupDlg(QWidget *AParent = nullptr);
// The class dialog in that state modally: true after a change.
bool ShowInventoryClassDlg(TActionState AState, QWidget *AParent = nullptr);
