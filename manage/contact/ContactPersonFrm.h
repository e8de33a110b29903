// The other contacts' page: every contact that is not a family member (a
// contact without a card is listed too), with the contact group tree in the
// navigation panel and a first-letter filter in the head. A group lists its
// own contacts and those of every group below it (the contact's group path
// column of the group's depth); the letter compares the stored first letter
// of the name's pinyin exactly; "所有" lifts it.
//
// Columns: 0 contact ID (hidden, the row key), 1 name, 2 organisation,
// 3 office phone, 4 home phone, 5 mobile, 6 hidden mark, 7 comment.
#pragma once

#include "ContactPageUnit.h"

class QLabel;
class QToolButton;
class QTreeWidgetItem;

class TContactPersonPage : public TContactPage
{
    Q_OBJECT

public:
    enum Col : int { colID, colName, colOrganization, colPhone1, colPhone2, colPhone4, colHidden, colComment, colCount };

    explicit TContactPersonPage(QWidget *parent = nullptr);

    // The group tree read afresh; the group filter is cleared with it, since
    // the node it named is gone.
    void LoadGroupTree();
    // The list by the chosen group and letter.
    void FilterContacts();
    // The letter menu's choice ("所有" or "A".."Z").
    void SpTBXItem27Click(const QString &ACaption);
    void TreeViewMenuClick(QTreeWidgetItem *ANode);
    // "分组设置": the group dialog, then the tree again.
    void atNavGroupExecute();

    QLabel *lblFirstpyTitle = nullptr;
    QToolButton *lblFirstpy = nullptr;
    QAction *atNavGroup = nullptr;
    QTreeWidgetItem *SNode = nullptr;

protected:
    void LoadData() override;
    bool BelongsHere(const TContactItem &AItem) const override;
    void WriteContactRow(int ARow, const TContactItem &AItem) override;

private:
    // The list by the chosen group and letter, without touching the card.
    void ShowFilteredList();
    void ShowContactList(const QString &ASql, const QVariantList &AParams = QVariantList());
};
