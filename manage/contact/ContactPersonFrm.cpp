/*
 * Lists the contacts that are not family members and narrows the list by a group from the tree and
 * a first letter. Two pieces of state drive the filter: SNode, the chosen tree node, and the text
 * of lblFirstpy. A click on either sets its state and calls FilterContacts, which rebuilds the
 * query, refills the grid and then brings the card in line with the new selection. A reload
 * through LoadData uses the same query but leaves the card to AfterLoadData. The tree owns the
 * nodes, so SNode has to be dropped whenever the tree is cleared.
 */
#include "ContactPersonFrm.h"

#include "VtDialogs.h"
#include "TypeTreeDlgFrm.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtNavPanel.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectContact.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Both a menu caption and the marker for no letter filter: ShowFilteredList compares the button's
// text with it, so the two uses must stay one string.
const QString AllLetters = QStringLiteral("所有");

// The statement ends inside its WHERE clause, so ShowFilteredList can append further conditions
// starting with AND. The LEFT JOIN keeps contacts without a ContactDetail row, whose card columns
// then come back null.
const QString OthersSql = QStringLiteral(
    " SELECT a.ContactID,a.ContactName,a.IsPayee,b.Organization,b.Birthday,b.Phone1, b.Phone2,b.Phone4,b.Comment "
    "FROM Contact a LEFT JOIN ContactDetail b ON a.ContactID=b.ContactID "
    "WHERE a.ContactID>0 AND a.ContactType<>'家庭成员'");

} // namespace

// Passing true asks the base for the group tree; TreeViewMenu, used further down, exists on this
// page only.
TContactPersonPage::TContactPersonPage(QWidget *parent)
    : TContactPage(parent, true)
{
    setObjectName(QStringLiteral("ContactPersonPage"));
    SetHidedCol(colHidden);
    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("单位"),
                            QStringLiteral("办公电话"), QStringLiteral("住宅电话"), QStringLiteral("手机号码"),
                            QStringLiteral("隐藏"), QStringLiteral("备注")});
    // Names, headers and widths are matched to the columns by position, so all three must follow
    // the order of the Col enum. Width 0 keeps the contact ID out of sight while its cell stays
    // readable.
    const char *names[colCount] = {"ContactID", "ContactName", "Organization", "Phone1",
                                   "Phone2",    "Phone4",      "IsPayee",      "Comment"};
    const int widths[colCount] = {0, 110, 130, 95, 95, 105, 45, 150};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        GridMaster->SetColWidths(c, widths[c]);
    }
    GridMaster->SetColumnAlignment(colHidden, Qt::AlignCenter);
    GridMaster->SetEmptyText(QStringLiteral("没有符合条件的人员：点击“新增”登记一位"));

    // The letter filter in the head, at the right.
    auto *head = static_cast<QBoxLayout *>(pnlhead->layout());
    lblFirstpyTitle = new QLabel(QStringLiteral("按字母筛选"), pnlhead);
    lblFirstpyTitle->setObjectName(QStringLiteral("lblFirstpyTitle"));
    lblFirstpy = new QToolButton(pnlhead);
    lblFirstpy->setObjectName(QStringLiteral("lblFirstpy"));
    lblFirstpy->setText(AllLetters);
    lblFirstpy->setAutoRaise(true);
    lblFirstpy->setPopupMode(QToolButton::InstantPopup);
    lblFirstpy->setCursor(Qt::PointingHandCursor);
    VtSetTextRole(lblFirstpy, QStringLiteral("link"));
    lblFirstpyTitle->setBuddy(lblFirstpy);
    auto *letters = new QMenu(lblFirstpy);
    letters->setObjectName(QStringLiteral("pmuletter"));
    QStringList captions{AllLetters};
    for (char c = 'A'; c <= 'Z'; ++c)
        captions << QString(QLatin1Char(c));
    for (const QString &caption : captions) {
        QAction *item = letters->addAction(caption);
        // The caption is captured by value because the loop's reference does not outlive its turn.
        connect(item, &QAction::triggered, this, [this, caption] { SpTBXItem27Click(caption); });
    }
    lblFirstpy->setMenu(letters);
    head->addWidget(lblFirstpyTitle, 0, Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(lblFirstpy, 0, Qt::AlignRight | Qt::AlignVCenter);

    atNavGroup = new QAction(QStringLiteral("分组设置"), this);
    atNavGroup->setObjectName(QStringLiteral("atNavGroup"));
    connect(atNavGroup, &QAction::triggered, this, &TContactPersonPage::atNavGroupExecute);
    NavPanel->AddActionLink(QStringLiteral("lblgroup"), atNavGroup);

    connect(TreeViewMenu, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int) { TreeViewMenuClick(item); });
    // Enter on a group filters by it too.
    connect(TreeViewMenu, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item, int) { TreeViewMenuClick(item); });
    LoadGroupTree();
}

void TContactPersonPage::LoadGroupTree()
{
    // Reset before clear(), which deletes the nodes and would leave SNode dangling for the next
    // filter.
    SNode = nullptr;
    TreeViewMenu->clear();
    // Without a global object the tree just stays empty, so the page can still be constructed.
    if (VtGlobalObject())
        VtFillTypeTree(TreeViewMenu, QStringLiteral("TypeContact"));
}

void TContactPersonPage::LoadData()
{
    TContactPage::LoadData();
    // A reload keeps the group and letter the page shows; the card follows
    // in AfterLoadData.
    ShowFilteredList();
}

// Refills the grid from ASql, whose placeholders take AParams in order. Row 0 is the header, so
// data starts at row 1 and the row count is one more than the contacts: three contacts fill rows 1
// to 3 of 4.
void TContactPersonPage::ShowContactList(const QString &ASql, const QVariantList &AParams)
{
    TGlobalObject &global = VtRequireGlobal();
    GridMaster->setUpdatesEnabled(false);
    GridMaster->ClearRows();
    GridMaster->SetRowCount(2);
    TVtQueryPtr q = global.OpenSql(ASql, AParams);
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        GridMaster->SetRowCount(row + 1);
        const auto value = [&q](const char *name) { return NullToStr(q->Value(QString::fromLatin1(name))); };
        GridMaster->SetCells(colID, row, value("ContactID"));
        GridMaster->SetCells(colName, row, value("ContactName"));
        GridMaster->SetCells(colOrganization, row, value("Organization"));
        GridMaster->SetCells(colPhone1, row, value("Phone1"));
        GridMaster->SetCells(colPhone2, row, value("Phone2"));
        GridMaster->SetCells(colPhone4, row, value("Phone4"));
        GridMaster->SetCells(colHidden, row, HiddenMark(NullToBool(q->Value(QStringLiteral("IsPayee")))));
        GridMaster->SetCells(colComment, row, value("Comment"));
    }
    global.CloseSql(q);
    // Cuts the blank row set up before the query when nothing was found, leaving the header alone.
    GridMaster->SetRowCount(row + 1);
    GridMaster->setUpdatesEnabled(true);
    const int selected = row > 0 ? 1 : 0;
    SetSelectedRow(selected);
    if (selected)
        GridMaster->SelectRow(selected);
    // Comes last because the caption depends on the row just selected.
    UpdateHideCaption();
}

// The list must be refilled first: ShowSelectedState browses the contact in the newly selected
// row, or opens an empty card when the result is empty.
void TContactPersonPage::FilterContacts()
{
    ShowFilteredList();
    ShowSelectedState();
}

void TContactPersonPage::ShowFilteredList()
{
    QString sql = OthersSql;
    QVariantList params;
    if (SNode) {
        // The path column of the group's depth: TypeID0 for a top group.
        const int level = VtTypeNodeLevel(SNode);
        // A node at any other depth adds no group condition, and the list then shows all groups.
        if (level >= 0 && level < 4) {
            const int group = SNode->data(0, Qt::UserRole).toInt();
            // The brackets keep the OR from escaping the ContactType condition. At level 2 the
            // text becomes b.TypeID=:G or b.TypeID2=:G2. A contact without a card has null in both
            // columns and drops out once a group is chosen.
            sql += QStringLiteral(" AND  (b.TypeID=:G or b.TypeID%1=:G2)").arg(level);
            // Added twice, once for each placeholder, and before the letter, which comes later in
            // the statement.
            params << group << group;
        }
    }
    if (lblFirstpy->text() != AllLetters) {
        sql += QStringLiteral(" AND (FirstPy=:L)");
        params << lblFirstpy->text();
    }
    ShowContactList(sql, params);
}

void TContactPersonPage::SpTBXItem27Click(const QString &ACaption)
{
    lblFirstpy->setText(ACaption);
    FilterContacts();
}

void TContactPersonPage::TreeViewMenuClick(QTreeWidgetItem *ANode)
{
    SNode = ANode;
    FilterContacts();
}

// Reloading the tree clears the chosen group, so the list that follows covers all groups, still
// under the current letter. If the dialog is cancelled, tree, group and list stay as they are.
void TContactPersonPage::atNavGroupExecute()
{
    if (ShowContactGroupDlg(this) == mrOk) {
        LoadGroupTree();
        FilterContacts();
    }
}

// The counterpart of the ContactType condition in OthersSql; the two must agree, or a saved
// contact would appear here and vanish at the next reload, or the reverse.
bool TContactPersonPage::BelongsHere(const TContactItem &AItem) const
{
    return AItem.ContactType() != QStringLiteral("家庭成员");
}

// Fills the same columns as ShowContactList, so a saved row reads as it would after a reload; a
// new column has to be added in both. AItem must carry its detail, which is dereferenced here.
void TContactPersonPage::WriteContactRow(int ARow, const TContactItem &AItem)
{
    const TContactDetail &d = *AItem.ContactDetail();
    GridMaster->SetCells(colID, ARow, QString::number(AItem.ID()));
    GridMaster->SetCells(colName, ARow, AItem.Name());
    GridMaster->SetCells(colOrganization, ARow, d.Organization);
    GridMaster->SetCells(colPhone1, ARow, d.Phone1);
    GridMaster->SetCells(colPhone2, ARow, d.Phone2);
    GridMaster->SetCells(colPhone4, ARow, d.Phone4);
    GridMaster->SetCells(colHidden, ARow, HiddenMark(AItem.IsPayee()));
    GridMaster->SetCells(colComment, ARow, d.Comment);
}
