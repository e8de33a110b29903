// The base of the two quick-link dialogs ("快捷方式定制"): a tree of all
// that can be chosen, filled level by level as the user opens a branch, and
// the list of chosen links in the order they are shown. Saving rewrites the
// whole set of the key (a register, a page) in the list's order, in one
// database transaction, since the set has no order column of its own.
#pragma once

#include "ModalFrm.h"

#include <QVariantList>

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFastLinkOptionForm : public TModalForm
{
    Q_OBJECT
public:
    // Stores the key, fills the tree, then the chosen list from the set.
    void InitForm(int AKey);

    // The commands.
    void ataddExecute();
    void atdelExecute();
    void atemptyExecute();
    void atupExecute();
    void atdownExecute();
    // Rewrites the set and closes with OK.
    void atokExecute();

    // The chosen links as "name=ID", in order.
    QStringList ChosenLinks() const;

    QTreeWidget *TreeMain = nullptr;
    QListWidget *lstselect = nullptr;
    QPushButton *atadd = nullptr;
    QPushButton *atdel = nullptr;
    QPushButton *atempty = nullptr;
    QPushButton *atup = nullptr;
    QPushButton *atdown = nullptr;

protected:
    explicit TFastLinkOptionForm(QWidget *parent = nullptr);

    // What a descendant names: the roots' statement (ID or caption first,
    // then the caption), what a root binds when it opens, its children's
    // statement (ID, caption), the set's statements.
    struct TLinkSql
    {
        QString Roots;
        QVariantList RootParams;
        bool RootKeyIsCaption = false;
        QString Children;
        QString Chosen;       // the set's rows: the name column, then the ID column
        QString NameColumn;
        QString IDColumn;
        QString DeleteSet;    // :AID
        QString InsertLink;   // key, ID, name
    };
    virtual TLinkSql LinkSql() const = 0;
    void OkClicked() override;
    int FKey = 0;

private:
    void FillTree();
    void FillChosen();
    void ExpandRoot(QTreeWidgetItem *ARoot);
    void SwapWith(int AOffset);
};
