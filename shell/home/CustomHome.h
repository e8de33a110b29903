// "主页定制": the ordered lists of left-hand and right-hand home widgets,
// stored in the book (ProgGui, group "CUSTOMHOME"). A list nothing was stored
// for shows its defaults.
#pragma once

#include "ModalFrm.h"

class QListWidget;
class QPushButton;
class QTreeWidget;

// The widgets of one side as (ID, name), in the order stored, or the side's
// defaults when the book holds none for it.
QList<QPair<int, QString>> VtHomeWidgetList(bool ARight);

class TCustomHomeForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TCustomHomeForm(QWidget *parent = nullptr);

    void InitForm();
    // "加入": the tree's selected widget into its side's list, once.
    void AddSelected();
    // Up (-1) or down (+1) in a list.
    void MoveItem(QListWidget *AList, int AStep);
    void DeleteItem(QListWidget *AList);

    QTreeWidget *TreeWidget = nullptr;
    QListWidget *LbxBig = nullptr;
    QListWidget *LbxSmall = nullptr;
    QPushButton *btnadd = nullptr;
    QPushButton *btnbigdelete = nullptr, *btnbigup = nullptr, *btnbigdown = nullptr;
    QPushButton *btnsmalldelete = nullptr, *btnsmallup = nullptr, *btnsmalldown = nullptr;

protected:
    void OkClicked() override;
};

bool ExecuteCustomHomeForm();
