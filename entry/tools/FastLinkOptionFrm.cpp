/*
 * Runs a pick-and-order dialog whose SQL comes from a descendant's LinkSql(). InitForm() reads the
 * roots and the stored links; opening a root queries its children, and the buttons then edit only
 * the list widget. The database is written by atokExecute() alone, from the rows as they stand.
 * Children read from the database and list rows carry their ID under Qt::UserRole beside their
 * text, so the widgets themselves hold the state.
 */
#include "FastLinkOptionFrm.h"

#include "VtTheme.h"

#include "VtGlobal.h"
#include "VtUtils.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("FastLinkOptionFrm");

} // namespace

// Builds and connects the widgets but reads no data: LinkSql() is pure virtual here, and a
// descendant's version cannot be reached while the base constructor runs. Filling waits for
// InitForm().
TFastLinkOptionForm::TFastLinkOptionForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("快捷方式定制"));
    auto *grid = new QGridLayout(TitleBar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("所有快捷方式"), TitleBar), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("已选用快捷方式"), TitleBar), 0, 2);

    TreeMain = new QTreeWidget(TitleBar);
    TreeMain->setObjectName(QStringLiteral("TreeMain"));
    TreeMain->setHeaderHidden(true);
    TreeMain->setMinimumSize(220, 300);
    grid->addWidget(TreeMain, 1, 0);

    auto *middle = new QVBoxLayout;
    auto button = [&](const char *name, const QString &caption, const QString &hint = QString()) {
        auto *b = new QPushButton(caption, TitleBar);
        b->setObjectName(QString::fromLatin1(name));
        // An auto-default button answers Enter in a dialog; these leave that key alone.
        b->setAutoDefault(false);
        if (!hint.isEmpty()) {
            b->setToolTip(hint);
            b->setAccessibleName(hint);
        }
        middle->addWidget(b);
        return b;
    };
    middle->addStretch(1);
    atadd = button("atadd", QStringLiteral("加入"));
    atdel = button("atdel", QStringLiteral("删除"));
    atempty = button("atempty", QStringLiteral("全删"));
    middle->addSpacing(12);
    atup = button("atup", QStringLiteral("上移"));
    atup->setIcon(VtIcon(QStringLiteral("up")));
    atdown = button("atdown", QStringLiteral("下移"));
    atdown->setIcon(VtIcon(QStringLiteral("down")));
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);

    lstselect = new QListWidget(TitleBar);
    lstselect->setObjectName(QStringLiteral("lstselect"));
    lstselect->setMinimumSize(200, 300);
    grid->addWidget(lstselect, 1, 2);

    AddButtonBar();

    connect(TreeMain, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!item->parent())
            ExpandRoot(item);
    });
    connect(TreeMain, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item->parent())
            ataddExecute();
    });
    connect(atadd, &QPushButton::clicked, this, [this] { ataddExecute(); });
    connect(atdel, &QPushButton::clicked, this, [this] { atdelExecute(); });
    connect(atempty, &QPushButton::clicked, this, [this] { atemptyExecute(); });
    connect(atup, &QPushButton::clicked, this, [this] { atupExecute(); });
    connect(atdown, &QPushButton::clicked, this, [this] { atdownExecute(); });

    setTabOrder(TreeMain, atadd);
    setTabOrder(atadd, atdel);
    setTabOrder(atdel, atempty);
    setTabOrder(atempty, atup);
    setTabOrder(atup, atdown);
    setTabOrder(atdown, lstselect);
}

void TFastLinkOptionForm::InitForm(int AKey)
{
    // Set before the fills, as FillChosen() binds it.
    FKey = AKey;
    FillTree();
    FillChosen();
}

void TFastLinkOptionForm::FillTree()
{
    const TLinkSql sql = LinkSql();
    TGlobalObject &global = *VtGlobalObject();
    TreeMain->clear();
    auto q = global.OpenSql(sql.Roots, sql.RootParams);
    for (q->First(); !q->Eof(); q->Next()) {
        auto *root = new QTreeWidgetItem(TreeMain);
        const QVariant key = q->Fields(0).Value();
        // Field 1 is read only without RootKeyIsCaption, so a statement that returns the key alone
        // has to set that flag.
        root->setText(0, sql.RootKeyIsCaption ? NullToStr(key) : NullToStr(q->Fields(1).Value()));
        // Kept as the raw variant, since a key may be text or a number and ExpandRoot() binds it
        // unchanged.
        root->setData(0, Qt::UserRole, key);
        // An empty child, so that the branch can be opened.
        new QTreeWidgetItem(root);
    }
    global.CloseSql(q);
}

void TFastLinkOptionForm::ExpandRoot(QTreeWidgetItem *ARoot)
{
    const TLinkSql sql = LinkSql();
    TGlobalObject &global = *VtGlobalObject();
    // This runs at each opening, so the placeholder or the children of an earlier opening go
    // first; otherwise reopening a branch would double them. A root whose query returns no rows is
    // left without children and can't be opened again until the tree is refilled.
    qDeleteAll(ARoot->takeChildren());
    auto q = global.OpenSql(sql.Children, QVariantList{ARoot->data(0, Qt::UserRole)});
    for (q->First(); !q->Eof(); q->Next()) {
        auto *child = new QTreeWidgetItem(ARoot);
        child->setText(0, NullToStr(q->Fields(1).Value()));
        child->setData(0, Qt::UserRole, NullToInt(q->Fields(0).Value()));
    }
    global.CloseSql(q);
}

void TFastLinkOptionForm::FillChosen()
{
    const TLinkSql sql = LinkSql();
    TGlobalObject &global = *VtGlobalObject();
    lstselect->clear();
    auto q = global.OpenSql(sql.Chosen, QVariantList{FKey});
    for (q->First(); !q->Eof(); q->Next()) {
        // Read by column name, because a descendant's statement may be a SELECT * with no fixed
        // column positions.
        auto *item = new QListWidgetItem(NullToStr(q->Value(sql.NameColumn)), lstselect);
        item->setData(Qt::UserRole, NullToInt(q->Value(sql.IDColumn)));
    }
    global.CloseSql(q);
}

// A link named Lunch with ID 12 gives "Lunch=12". A name may itself contain "=", so the ID is what
// follows the last one.
QStringList TFastLinkOptionForm::ChosenLinks() const
{
    QStringList links;
    for (int i = 0; i < lstselect->count(); ++i)
        links << lstselect->item(i)->text() + QLatin1Char('=') + lstselect->item(i)->data(Qt::UserRole).toString();
    return links;
}

// Appends the tree's current child and selects the new row. A child without ID data, such as
// FillTree()'s placeholder, is refused like a root.
void TFastLinkOptionForm::ataddExecute()
{
    QTreeWidgetItem *node = TreeMain->currentItem();
    // Only a type or an account, never its group or kind.
    if (!node || !node->parent() || !node->data(0, Qt::UserRole).isValid())
        return;
    const QString text = node->text(0);
    // The text alone decides what counts as a duplicate: an equal name under another root is
    // refused even if its ID differs.
    if (!lstselect->findItems(text, Qt::MatchExactly).isEmpty())
        return;
    auto *item = new QListWidgetItem(text, lstselect);
    item->setData(Qt::UserRole, node->data(0, Qt::UserRole).toInt());
    lstselect->setCurrentItem(item);
}

void TFastLinkOptionForm::atdelExecute()
{
    const int row = lstselect->currentRow();
    // takeItem() passes ownership to the caller, so the item is deleted here.
    if (row >= 0)
        delete lstselect->takeItem(row);
}

void TFastLinkOptionForm::atemptyExecute()
{
    lstselect->clear();
}

void TFastLinkOptionForm::SwapWith(int AOffset)
{
    const int row = lstselect->currentRow();
    const int other = row + AOffset;
    // The row test is needed beside the range test: with no current row, -1 + 1 gives 0, which
    // would pass as a target.
    if (lstselect->count() < 2 || row < 0 || other < 0 || other >= lstselect->count())
        return;
    // The target is an index in the finished list. Moving row 0 of A, B, C down takes A out,
    // leaving B, C, and inserts it at 1: B, A, C.
    QListWidgetItem *item = lstselect->takeItem(row);
    lstselect->insertItem(other, item);
    // Taking the item out moved the selection; restoring it lets repeated clicks carry the same
    // link further.
    lstselect->setCurrentRow(other);
}

void TFastLinkOptionForm::atupExecute()
{
    SwapWith(-1);
}

void TFastLinkOptionForm::atdownExecute()
{
    SwapWith(1);
}

void TFastLinkOptionForm::OkClicked()
{
    atokExecute();
}

void TFastLinkOptionForm::atokExecute()
{
    const TLinkSql sql = LinkSql();
    TGlobalObject &global = *VtGlobalObject();
    // The rows carry no order: they go in as the list shows them, and a
    // failure leaves the old set whole.
    VtInTrans(global, kUnit, QStringLiteral("TFastLinkOptionForm.atokExecute"), [&] {
        // The delete precedes the inserts, or it would remove the new rows too. With an empty list
        // it is the only statement, and the key ends up with no links.
        global.ExecSql(sql.DeleteSet, QVariantList{FKey});
        for (int i = 0; i < lstselect->count(); ++i) {
            QListWidgetItem *item = lstselect->item(i);
            global.ExecSql(sql.InsertLink, QVariantList{FKey, item->data(Qt::UserRole).toInt(), item->text()});
        }
    });
    accept();
}
