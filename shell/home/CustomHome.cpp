/*
 * Reads, edits and stores the two ordered widget lists of the home page. VtHomeWidgetList reads
 * one side from the book or falls back to built-in defaults, and the dialog fills its list boxes
 * through that same function. Adding, deleting and moving change the list boxes alone; the book is
 * touched when OkClicked replaces the whole stored group. InitForm has to run between construction
 * and showing, because the constructor builds empty controls; ExecuteCustomHomeForm keeps that
 * order.
 */
#include "CustomHome.h"

#include "VtGlobal.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Reader and writer share these keys: kGroup covers both sides, kBig names the left list and
// kSmall the right one. A change here would cut the book off from lists already stored.
const QString kGroup = QStringLiteral("CUSTOMHOME");
const QString kBig = QStringLiteral("BIGWIDGET");
const QString kSmall = QStringLiteral("SMALLWIDGET");

// ID is stored as ParamValue and Name as ParamFlag. Name holds UTF-8 bytes, so it has to go
// through QString::fromUtf8 before it is shown or stored.
struct TWidgetDef
{
    int ID;
    const char *Name;
};
// Both tables need four entries, since InitForm walks exactly four of each. Defaults takes three,
// so 103 and 203 are offered in the tree but are not part of the defaults.
const TWidgetDef kLeft[] = {{100, "财务状况"}, {101, "固定收支"}, {102, "投资盈亏"}, {103, "计划目标"}};
const TWidgetDef kRight[] = {{200, "欢迎使用"}, {201, "收支图表"}, {202, "快速记账"}, {203, "收支预算"}};

QList<QPair<int, QString>> Defaults(bool ARight)
{
    QList<QPair<int, QString>> items;
    const TWidgetDef *defs = ARight ? kRight : kLeft;
    // The first three of each side.
    for (int i = 0; i < 3; ++i)
        items.append({defs[i].ID, QString::fromUtf8(defs[i].Name)});
    return items;
}

// Each row carries its widget ID in Qt::UserRole, where OkClicked finds it again; the text alone
// would not be enough to store the row.
void FillList(QListWidget *AList, const QList<QPair<int, QString>> &AItems)
{
    AList->clear();
    for (const auto &item : AItems) {
        auto *row = new QListWidgetItem(item.second, AList);
        row->setData(Qt::UserRole, item.first);
    }
    // A current row from the start gives the delete and move buttons something to act on.
    if (AList->count() > 0)
        AList->setCurrentRow(0);
}

} // namespace

QList<QPair<int, QString>> VtHomeWidgetList(bool ARight)
{
    QList<QPair<int, QString>> items;
    if (TGlobalObject *global = VtGlobalObject()) {
        // No column holds the position. OkClicked inserts the rows in list order, and sorting by
        // rowid brings them back in that order.
        TVtQueryPtr q = global->OpenSql(
            QStringLiteral("SELECT * From ProgGui WHERE ParamGroup=:AGRoup AND ParamName=:AName ORDER BY rowid"),
            QVariantList{kGroup, ARight ? kSmall : kBig});
        for (q->First(); !q->Eof(); q->Next())
            items.append({q->FieldByName(QStringLiteral("ParamValue")).AsInteger(),
                          q->FieldByName(QStringLiteral("ParamFlag")).AsString()});
    }
    // An empty result has several causes: no global object, nothing stored yet, or a side saved
    // with no widgets. All of them give the defaults.
    return items.isEmpty() ? Defaults(ARight) : items;
}

TCustomHomeForm::TCustomHomeForm(QWidget *parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("TCustomHomeForm"));
    SetFormTitle(QStringLiteral("主页定制"));
    TopicID = QStringLiteral("TCustomHomeForm");
    auto *grid = new QGridLayout(TitleBar);
    grid->setContentsMargins(0, 0, 0, 0);
    TreeWidget = new QTreeWidget(TitleBar);
    TreeWidget->setObjectName(QStringLiteral("TreeWidget"));
    TreeWidget->setHeaderHidden(true);
    TreeWidget->setMinimumSize(180, 260);
    grid->addWidget(new QLabel(QStringLiteral("可选部件："), TitleBar), 0, 0);
    grid->addWidget(TreeWidget, 1, 0, 5, 1);
    btnadd = new QPushButton(QStringLiteral("加入"), TitleBar);
    btnadd->setObjectName(QStringLiteral("btnadd"));
    grid->addWidget(btnadd, 1, 1, Qt::AlignTop);

    // Lays out one side with its caption in grid row ARow and the list and buttons in the row
    // below, so the calls with 0 and 2 fill rows 0 to 3. The pointer parameters are references,
    // which lets the lambda set the form's members directly.
    auto makeSide = [&](int ARow, const QString &ACaption, QListWidget *&AList, QPushButton *&ADelete,
                        QPushButton *&AUp, QPushButton *&ADown, const QString &APrefix) {
        grid->addWidget(new QLabel(ACaption, TitleBar), ARow, 2, 1, 2);
        AList = new QListWidget(TitleBar);
        AList->setObjectName(APrefix == QLatin1String("big") ? QStringLiteral("LbxBig") : QStringLiteral("LbxSmall"));
        AList->setMinimumSize(160, 100);
        grid->addWidget(AList, ARow + 1, 2);
        auto *buttons = new QVBoxLayout;
        ADelete = new QPushButton(QStringLiteral("删除"), TitleBar);
        AUp = new QPushButton(QStringLiteral("上移"), TitleBar);
        ADown = new QPushButton(QStringLiteral("下移"), TitleBar);
        ADelete->setObjectName(QStringLiteral("btn%1delete").arg(APrefix));
        AUp->setObjectName(QStringLiteral("btn%1up").arg(APrefix));
        ADown->setObjectName(QStringLiteral("btn%1down").arg(APrefix));
        for (QPushButton *b : {ADelete, AUp, ADown}) {
            // Push buttons in a Qt dialog are auto-default unless told otherwise; without this,
            // Enter could delete or move a row.
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        buttons->addStretch(1);
        grid->addLayout(buttons, ARow + 1, 3);
        // The slots run long after this lambda has returned, so they capture a plain copy of the
        // pointer.
        QListWidget *list = AList;
        connect(ADelete, &QPushButton::clicked, this, [this, list] { DeleteItem(list); });
        connect(AUp, &QPushButton::clicked, this, [this, list] { MoveItem(list, -1); });
        connect(ADown, &QPushButton::clicked, this, [this, list] { MoveItem(list, 1); });
    };
    makeSide(0, QStringLiteral("已选用左侧部件："), LbxBig, btnbigdelete, btnbigup, btnbigdown, QStringLiteral("big"));
    makeSide(2, QStringLiteral("已选用右侧部件："), LbxSmall, btnsmalldelete, btnsmallup, btnsmalldown,
             QStringLiteral("small"));
    btnadd->setAutoDefault(false);
    connect(btnadd, &QPushButton::clicked, this, &TCustomHomeForm::AddSelected);
    // The clicked item and column are dropped, because AddSelected works from the tree's current
    // item, which the double click has set.
    connect(TreeWidget, &QTreeWidget::itemDoubleClicked, this, [this] { AddSelected(); });
    AddButtonBar();
}

void TCustomHomeForm::InitForm()
{
    TreeWidget->clear();
    const struct
    {
        const char *Caption;
        const TWidgetDef *Defs;
    } roots[] = {{"左侧部件", kLeft}, {"右侧部件", kRight}};
    for (int side = 0; side < 2; ++side) {
        auto *root = new QTreeWidgetItem(TreeWidget, {QString::fromUtf8(roots[side].Caption)});
        // A heading holds its side (0 left, 1 right) while its children hold widget IDs.
        // AddSelected relies on this difference to choose the target list.
        root->setData(0, Qt::UserRole, side);
        for (int i = 0; i < 4; ++i) {
            auto *child = new QTreeWidgetItem(root, {QString::fromUtf8(roots[side].Defs[i].Name)});
            child->setData(0, Qt::UserRole, roots[side].Defs[i].ID);
        }
    }
    TreeWidget->expandAll();
    TreeWidget->setCurrentItem(TreeWidget->topLevelItem(0));
    FillList(LbxBig, VtHomeWidgetList(false));
    FillList(LbxSmall, VtHomeWidgetList(true));
}

void TCustomHomeForm::AddSelected()
{
    QTreeWidgetItem *node = TreeWidget->currentItem();
    // The two headings have no parent and are not widgets themselves, so adding does nothing for
    // them.
    if (!node || !node->parent())
        return;
    QListWidget *list = node->parent()->data(0, Qt::UserRole).toInt() != 0 ? LbxSmall : LbxBig;
    // Duplicates are recognised by their caption, not by their ID.
    if (!list->findItems(node->text(0), Qt::MatchExactly).isEmpty())
        return;
    auto *row = new QListWidgetItem(node->text(0), list);
    row->setData(Qt::UserRole, node->data(0, Qt::UserRole));
    list->setCurrentItem(row);
}

void TCustomHomeForm::DeleteItem(QListWidget *AList)
{
    // Deleting a QListWidgetItem also takes it out of its list. With no current item the pointer
    // is null and the delete does nothing.
    delete AList->currentItem();
}

// Moves the current row by AStep and ignores a move past either end. In a list of three, row 0
// with +1 gives target 1, while row 0 with -1 gives -1 and returns.
void TCustomHomeForm::MoveItem(QListWidget *AList, int AStep)
{
    const int row = AList->currentRow();
    const int to = row + AStep;
    if (AList->count() < 2 || row < 0 || to < 0 || to >= AList->count())
        return;
    // takeItem passes ownership of the item to this method until insertItem gives it back, so no
    // return may come between them.
    QListWidgetItem *item = AList->takeItem(row);
    AList->insertItem(to, item);
    // The selection follows the item, so repeated clicks keep moving the same one.
    AList->setCurrentRow(to);
}

void TCustomHomeForm::OkClicked()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    // Both lists in one transaction: a failure keeps the lists stored before.
    VtInTrans(*global, QStringLiteral("CustomHome"), QStringLiteral("OkClicked"), [&] {
        // This clears both sides at once, so both have to be written again within the same
        // transaction.
        global->ExecSql(QStringLiteral("DELETE FROM ProgGui WHERE ParamGroup=:APG"), QVariantList{kGroup});
        const struct
        {
            QListWidget *List;
            const QString &Name;
        } sides[] = {{LbxBig, kBig}, {LbxSmall, kSmall}};
        for (const auto &side : sides) {
            for (int i = 0; i < side.List->count(); ++i) {
                QListWidgetItem *item = side.List->item(i);
                global->ExecSql(QStringLiteral("Insert Into ProgGui (ParamGroup,ParamName,ParamValue,ParamFlag) "
                                               "Values (:ParamGroup,:ParamName,:ParamValue,:ParamFlag)"),
                                QVariantList{kGroup, side.Name, item->data(Qt::UserRole).toInt(), item->text()});
            }
        }
    });
    accept();
}

// True means the dialog was closed with OK.
bool ExecuteCustomHomeForm()
{
    TCustomHomeForm form;
    form.InitForm();
    return VtExecModal(form) == QDialog::Accepted;
}
