/*
 * Fills a tree widget from a table whose rows point at their parents, and runs two modal dialogs
 * on such tables, for contact groups and inventory classes. The shared base form holds the
 * controls, and FActionState decides which operation OK runs. That operation checks the input,
 * writes in a transaction and reports whether the dialog may close. The derived dialogs supply the
 * table, the name control and their own deletion rules. Their constructors create the name control
 * first and then call BuildForm, since the layout, picker and labels used by the other methods
 * don't exist before it.
 */
#include "TypeTreeDlgFrm.h"

#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtTreeCombo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Trees hold at most four levels (0..3).
constexpr int MaxTypeLevel = 3;

// A row read from the table that still waits for its parent node to appear in the tree.
struct TPendingTypeRow
{
    int ItemID = 0;
    int ParentID = 0;
    QString Caption;
};

// The ids travel in the item's data: TypeID under Qt::UserRole, ParentID under the next role.
// FindTypeNode and the attach loop read the first one back, so the roles must stay in step.
QTreeWidgetItem *NewTypeNode(int AItemID, int AParentID, const QString &ACaption)
{
    auto *node = new QTreeWidgetItem(QStringList{ACaption});
    node->setData(0, Qt::UserRole, AItemID);
    node->setData(0, Qt::UserRole + 1, AParentID);
    return node;
}

// Walks the whole tree at every depth and returns the first node with that TypeID, or null when
// there is none.
QTreeWidgetItem *FindTypeNode(QTreeWidget *ATree, int AItemID)
{
    for (QTreeWidgetItemIterator it(ATree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == AItemID)
            return *it;
    }
    return nullptr;
}

void ExpandAll(QTreeWidgetItem *ANode)
{
    ANode->setExpanded(true);
    for (int i = 0; i < ANode->childCount(); ++i)
        ExpandAll(ANode->child(i));
}

} // namespace

// Rebuilds the tree in two steps: rows with parent 0 become top-level nodes, then rows with a
// positive parent are hung below them. Whatever the tree held before is cleared. The table name
// must be one of the two accepted here, otherwise the call throws before touching the tree.
void VtFillTypeTree(QTreeWidget *ATree, const QString &ATableName)
{
    // The name is spliced into the statements: only the two type tables.
    if (ATableName != QLatin1String("TypeContact") && ATableName != QLatin1String("TypeInventory"))
        throw std::invalid_argument("FillTypeTree: not a type table");
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    // Repainting is held back while nodes are added one by one and is switched on again at the
    // end.
    ATree->setUpdatesEnabled(false);
    ATree->clear();
    {
        TVtQueryPtr roots =
            global.OpenSql(QStringLiteral("SELECT * FROM ") + ATableName + QStringLiteral(" WHERE parentid = 0 ORDER BY Typeid"));
        for (roots->First(); !roots->Eof(); roots->Next())
            ATree->addTopLevelItem(NewTypeNode(roots->FieldByName(QStringLiteral("TypeID")).AsInteger(), 0,
                                               roots->FieldByName(QStringLiteral("TypeName")).AsString()));
    }
    QList<TPendingTypeRow> pending;
    {
        // Both sort keys descend because the list is consumed from its end, which gives ascending
        // order in the tree.
        TVtQueryPtr rows = global.OpenSql(QStringLiteral("SELECT * FROM ") + ATableName +
                                          QStringLiteral(" WHERE parentid>0 ORDER BY parentid DESC,Typeid DESC"));
        for (rows->First(); !rows->Eof(); rows->Next())
            pending.append({rows->FieldByName(QStringLiteral("TypeID")).AsInteger(),
                            rows->FieldByName(QStringLiteral("ParentID")).AsInteger(),
                            rows->FieldByName(QStringLiteral("TypeName")).AsString()});
    }
    // Walking from the end takes parents in ascending order and, under one
    // parent, children by ascending TypeID; a pass attaches every row whose
    // parent is in the tree by then, and passes go on while one attaches.
    int added = 0;
    // A second pass is needed when a parent has a larger id than its child. With root 9, row 4
    // under 9 and row 6 under 4, the walk meets row 6 first and skips it, as node 4 isn't there
    // yet; it then attaches row 4, and the next pass attaches row 6. A pass that attaches nothing
    // ends the loop, so rows without a reachable parent can't keep it running.
    do {
        added = 0;
        // Siblings lie next to each other in the sorted list, so remembering the last parent saves
        // a tree search for each further child.
        QTreeWidgetItem *lastParent = nullptr;
        for (qsizetype i = pending.size() - 1; i >= 0; --i) {
            const TPendingTypeRow &row = pending.at(i);
            QTreeWidgetItem *parent = lastParent && lastParent->data(0, Qt::UserRole).toInt() == row.ParentID
                                          ? lastParent
                                          : FindTypeNode(ATree, row.ParentID);
            if (!parent)
                continue;
            parent->addChild(NewTypeNode(row.ItemID, row.ParentID, row.Caption));
            lastParent = parent;
            // Going down by index makes removal harmless to the walk: only entries already visited
            // shift. The reference row is invalid from here on, so it must be used before this
            // line.
            pending.removeAt(i);
            ++added;
        }
    } while (added > 0 && !pending.isEmpty());
    // What is still pending has lost its parent and never shows.
    if (QTreeWidgetItem *first = ATree->topLevelItem(0)) {
        // Only the first top-level node is opened with its whole subtree; the other roots stay as
        // they are.
        ExpandAll(first);
        ATree->scrollToItem(first);
    }
    ATree->setUpdatesEnabled(true);
}

// Counts the ancestors: a top-level node gives 0, its child 1, and a null node also gives 0.
int VtTypeNodeLevel(const QTreeWidgetItem *ANode)
{
    int level = 0;
    for (const QTreeWidgetItem *p = ANode ? ANode->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

// ---------------------------------------------------------------------------
// TTypeTreeDlgForm

TTypeTreeDlgForm::TTypeTreeDlgForm(const QString &ATable, const QString &AWord, QWidget *parent)
    : TModalForm(parent), FTable(ATable), FWord(AWord)
{
}

// Called from the derived constructors with a name control that already exists. It also fills the
// picker, so an FTable that isn't a type table throws here, before any of the statements built
// from it can run.
void TTypeTreeDlgForm::BuildForm(QWidget *ANameControl, const QString &ACommentText)
{
    FForm = NewFormLayout();
    lblstate = new QLabel(TitleBar);
    lblstate->setObjectName(QStringLiteral("lblstate"));
    lblstate->setVisible(false);

    lblclass = new QLabel(VtFormLabel(QStringLiteral("上级") + FWord), TitleBar);
    lblclass->setObjectName(QStringLiteral("lblclass"));
    vcltypeid = new TVtTreeCombo(TitleBar);
    vcltypeid->setObjectName(QStringLiteral("vcltypeid"));
    vcltypeid->setReadOnly(true);
    vcltypeid->SetValueMode(true);
    // Zero is the ParentID of top-level rows, so a picker left untouched makes an add create a
    // top-level entry.
    vcltypeid->SetValue(QStringLiteral("0"));
    vcltypeid->SetExpandOnDrop(true);
    vcltypeid->SetSelectMode(TSelectMode::smSingleClick);
    vcltypeid->SetDropWidth(200);
    lblclass->setBuddy(vcltypeid);
    FForm->addRow(lblclass, vcltypeid);

    lblcomment = new QLabel(ACommentText, TitleBar);
    lblcomment->setObjectName(QStringLiteral("lblcomment"));
    lblcomment->setVisible(false);
    FForm->addRow(QString(), lblcomment);

    NameControl = ANameControl;
    lblname = new QLabel(VtFormLabel(QStringLiteral("名称")), TitleBar);
    lblname->setObjectName(QStringLiteral("lblname"));
    lblname->setBuddy(NameControl);
    FForm->addRow(lblname, NameControl);

    AddButtonBar();
    VtFillTypeTree(vcltypeid->Tree(), FTable);
    setMinimumWidth(400);
}

void TTypeTreeDlgForm::SetActionState(TActionState AState)
{
    FActionState = AState;
    ShowLayout();
}

// Fits labels and visible rows to FActionState. It needs the controls from BuildForm, and it
// clears the error mark first so that a complaint about one operation doesn't linger when another
// is chosen.
void TTypeTreeDlgForm::ShowLayout()
{
    ClearErrorMark();
    switch (FActionState) {
    case asUpdate:
        lblclass->setText(VtFormLabel(QStringLiteral("选择要修改的") + FWord));
        lblname->setText(VtFormLabel(QStringLiteral("更改") + FWord + QStringLiteral("名称为")));
        lblstate->setText(QStringLiteral("修改") + FWord);
        break;
    case asDelete:
        // The name label isn't set here because its row is hidden for a deletion.
        lblclass->setText(VtFormLabel(QStringLiteral("选择要删除的") + FWord));
        lblstate->setText(QStringLiteral("删除") + FWord);
        break;
    default:
        lblclass->setText(VtFormLabel(QStringLiteral("上级") + FWord));
        lblname->setText(VtFormLabel(FWord + QStringLiteral("名称")));
        lblstate->setText(QStringLiteral("增加") + FWord);
        break;
    }
    // The comment only speaks of adding; the name only matters to add and
    // rename.
    const bool named = FActionState != asDelete;
    if (FActionState == asAdd)
        lblcomment->setVisible(true);
    else
        lblcomment->setVisible(false);
    FForm->setRowVisible(lblname, named);
}

// Laying out on show lets a constructor simply assign FActionState, as the inventory dialog does,
// without calling SetActionState.
void TTypeTreeDlgForm::showEvent(QShowEvent *event)
{
    ShowLayout();
    TModalForm::showEvent(event);
}

// Returns the picked TypeID, or -1 when the picker's value isn't a number. Zero is a valid result,
// so callers must tell three cases apart: negative, zero and a real id.
int TTypeTreeDlgForm::PickerValue() const
{
    bool ok = false;
    const int value = vcltypeid->Value().toInt(&ok);
    return ok ? value : -1;
}

// The dialog is accepted only when the operation reports success; after a refused check or a
// declined question it stays open for another try.
void TTypeTreeDlgForm::OkClicked()
{
    bool done = false;
    switch (FActionState) {
    case asUpdate:
        done = DoUpdate();
        break;
    case asDelete:
        done = DoDelete();
        break;
    default:
        done = DoAdd();
        break;
    }
    if (done)
        accept();
}

// Inserts a row under the picked node, or at the top level when the picker gives 0 or -1.
bool TTypeTreeDlgForm::DoAdd()
{
    const QString name = NameText().trimmed();
    if (name.isEmpty()) {
        HintError(NameControl, QStringLiteral("请输入名称！"));
        return false;
    }
    int parentId = 0;
    const int value = PickerValue();
    if (value > 0) {
        QTreeWidgetItem *node = FindTypeNode(vcltypeid->Tree(), value);
        // The new row lands one level below its parent. A parent at level 2 gives a child at level
        // 3, the last one allowed; a parent already at level 3 is refused.
        if (node && VtTypeNodeLevel(node) >= MaxTypeLevel) {
            HintError(vcltypeid, QStringLiteral("最大只能支持4级") + FWord + QStringLiteral("！"));
            return false;
        }
        parentId = value;
    }
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    // The next id is drawn inside the same transaction as the insert that uses it.
    VtInTrans(global, QStringLiteral("TypeTreeDlgFrm"), QStringLiteral("Add"), [&] {
        const int typeId = FTable == QLatin1String("TypeContact") ? global.Code().TypeContactNextID()
                                                                   : global.Code().TypeInventoryNextID();
        global.ExecSql(QStringLiteral("INSERT INTO ") + FTable +
                           QStringLiteral(" (TypeID,ParentID,TypeName) VALUES (:TypeID,:ParentID,:TypeName)"),
                       QVariantList{typeId, parentId, name});
    });
    return true;
}

// Changes the name alone; the row keeps its TypeID and ParentID, so its place in the tree and its
// children are unaffected.
bool TTypeTreeDlgForm::DoUpdate()
{
    const QString name = NameText().trimmed();
    if (name.isEmpty()) {
        HintError(NameControl, QStringLiteral("请输入名称！"));
        return false;
    }
    // Nothing chosen and the default node alike.
    const int value = PickerValue();
    if (value <= 0) {
        HintError(vcltypeid, QStringLiteral("请选择要修改的") + FWord + QStringLiteral("！"));
        return false;
    }
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    VtInTrans(global, QStringLiteral("TypeTreeDlgFrm"), QStringLiteral("Update"), [&] {
        global.ExecSql(QStringLiteral("UPDATE ") + FTable + QStringLiteral(" SET TypeName=:TypeName WHERE TypeID=:TypeID"),
                       QVariantList{name, value});
    });
    return true;
}

// The derived dialog first judges the choice, then asks the user and deletes. DeleteNode relies on
// the check having let through only ids above zero.
bool TTypeTreeDlgForm::DoDelete()
{
    const int value = PickerValue();
    if (!CheckDeleteChoice(value))
        return false;
    return DeleteNode(value);
}

// ---------------------------------------------------------------------------
// TContactGroupDlgForm

TContactGroupDlgForm::TContactGroupDlgForm(QWidget *parent)
    : TTypeTreeDlgForm(QStringLiteral("TypeContact"), QStringLiteral("分组"), parent)
{
    setObjectName(QStringLiteral("ContactGroupDlgForm"));
    SetFormTitle(QStringLiteral("机构人员分组"));
    TopicID = QStringLiteral("TContactGroup");

    vclaction = new QGroupBox(QStringLiteral("请选择操作类型"), TitleBar);
    vclaction->setObjectName(QStringLiteral("vclaction"));
    auto *row = new QHBoxLayout(vclaction);
    ActionButtons = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("新增分组"), QStringLiteral("修改分组"), QStringLiteral("删除分组")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), vclaction);
        ActionButtons->addButton(button, i);
        row->addWidget(button);
    }
    ActionButtons->button(0)->setChecked(true);
    // The signal comes from clicks and not from setChecked, so preselecting the first button runs
    // no layout before BuildForm has made the labels.
    connect(ActionButtons, &QButtonGroup::idClicked, this, [this](int id) {
        SetActionState(id == 1 ? asUpdate : id == 2 ? asDelete : asAdd);
    });

    vclname = new QLineEdit(TitleBar);
    vclname->setObjectName(QStringLiteral("vclname"));
    BuildForm(vclname, QStringLiteral("不选择上级分组表示为一级分组"));
    // The operation box goes above the rows already added; FForm exists only after BuildForm, so
    // this can't move up.
    FForm->insertRow(0, vclaction);
    vcltypeid->SetDropHeight(200);
}

QString TContactGroupDlgForm::NameText() const
{
    return vclname->text();
}

// The picker starts at 0, so the value alone can't show whether the default group was picked.
// Without a current tree item it counts as nothing chosen.
bool TContactGroupDlgForm::CheckDeleteChoice(int AValue)
{
    if (AValue < 0 || !vcltypeid->Tree()->currentItem()) {
        HintError(vcltypeid, QStringLiteral("请选择要删除的分组！"));
        return false;
    }
    if (AValue == 0) {
        HintError(vcltypeid, QStringLiteral("默认的未分组不能删除！"));
        return false;
    }
    return true;
}

// Returns false when the user declines, which leaves the dialog open and the tables unchanged.
bool TContactGroupDlgForm::DeleteNode(int ATypeID)
{
    if (ShowMessageDlg(QStringLiteral("删除后，该分组下属的人员将调整到未分组中。确实要进行删除吗？"), mtWarning,
                       TMsgDlgButtons(mbYes | mbNo)) != mrYes)
        return false;
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    // Contacts are moved and groups removed in one transaction. A contact carries the ids along
    // its group path in TypeID0 to TypeID3, so deleting group 12 also matches a contact in a
    // deeper group whose TypeID1 is 12.
    VtInTrans(global, QStringLiteral("ContactGroupDlgFrm"), QStringLiteral("ContactDelete"), [&] {
        // The whole subtree's contacts go to the default group.
        global.ExecSql(QStringLiteral("Update ContactDetail Set TypeID=0,TypeID0=0,TypeID1=0,TypeID2=0,TypeID3=0 "
                                      " WHERE TypeID0=:TypeID0 OR TypeID1=:TypeID1 OR TypeID2=:TypeID2 OR TypeID3=:TypeID3"),
                       QVariantList{ATypeID, ATypeID, ATypeID, ATypeID});
        global.ExecSql(QStringLiteral("DELETE FROM TypeContact WHERE TypeID=:TypeID OR ParentID=:ParentID"),
                       QVariantList{ATypeID, ATypeID});
    });
    return true;
}

// ---------------------------------------------------------------------------
// TInventoryClassDlgForm

TInventoryClassDlgForm::TInventoryClassDlgForm(TActionState AState, QWidget *parent)
    : TTypeTreeDlgForm(QStringLiteral("TypeInventory"), QStringLiteral("分类"), parent)
{
    setObjectName(QStringLiteral("InventoryClassDlgForm"));
    SetFormTitle(QStringLiteral("物品分类"));
    vclname = new QComboBox(TitleBar);
    vclname->setObjectName(QStringLiteral("vclname"));
    vclname->setEditable(true);
    vclname->setInsertPolicy(QComboBox::NoInsert);
    BuildForm(vclname, QStringLiteral("不选择上级分类表示无上级分类"));
    vcltypeid->SetDropHeight(300);
    // Assigned directly, as the labels follow when the dialog is shown.
    FActionState = AState;
}

QString TInventoryClassDlgForm::NameText() const
{
    return vclname->currentText();
}

// Unlike the contact dialog, this one doesn't look at the tree's current item, so an untouched
// picker, still at 0, gets the message about the default class.
bool TInventoryClassDlgForm::CheckDeleteChoice(int AValue)
{
    if (AValue < 0) {
        HintError(vcltypeid, QStringLiteral("请选择要删除的分类！"));
        return false;
    }
    if (AValue == 0) {
        HintError(vcltypeid, QStringLiteral("默认的未分类不能删除！"));
        return false;
    }
    return true;
}

// Deletes the class together with the items filed under it, after telling the user how many there
// are. Declining returns false with nothing written.
bool TInventoryClassDlgForm::DeleteNode(int ATypeID)
{
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    // The count and the deletion share this condition and its four values, so the number in the
    // question is taken over the same selection that is then deleted. Change them together.
    const QString where =
        QStringLiteral(" WHERE TypeID0=:TypeID0 OR TypeID1=:TypeID1 OR TypeID2=:TypeID2 OR TypeID3=:TypeID3");
    const QVariantList path{ATypeID, ATypeID, ATypeID, ATypeID};
    const int count = NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(InventoryID) FROM ObjeInventory") + where, path));
    if (ShowMessageDlg(QStringLiteral("该分类下有") + QString::number(count) +
                           QStringLiteral("件物品。删除分类将同时删除下属的物品，确实要进行吗？"),
                       mtWarning, TMsgDlgButtons(mbYes | mbNo)) != mrYes)
        return false;
    VtInTrans(global, QStringLiteral("InventoryClassDlgFrm"), QStringLiteral("InventoryDelete"), [&] {
        global.ExecSql(QStringLiteral("DELETE FROM ObjeInventory") + where, path);
        global.ExecSql(QStringLiteral("DELETE FROM TypeInventory WHERE TypeID=:TypeID"), QVariantList{ATypeID});
    });
    return true;
}

// ---------------------------------------------------------------------------

int ShowContactGroupDlg(QWidget *AParent)
{
    TContactGroupDlgForm dialog(AParent);
    return VtExecModal(dialog);
}

// True only when the dialog ended with mrOk, whereas ShowContactGroupDlg hands back the modal
// result itself.
bool ShowInventoryClassDlg(TActionState AState, QWidget *AParent)
{
    TInventoryClassDlgForm dialog(AState, AParent);
    return VtExecModal(dialog) == mrOk;
}
