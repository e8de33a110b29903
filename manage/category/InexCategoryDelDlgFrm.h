// Deleting and merging income and expense categories. Both dialogs show a
// message and a list of the other user categories of the same type (a
// sub-category indented under its parent); the delete dialog moves the
// category's records to the chosen one or, without a choice, deletes them
// with the category, and the merge dialog moves them and keeps the category.
#pragma once

#include "ModalFrm.h"

class QComboBox;
class QLabel;
class TInexCategoryItem;

// The layout the two dialogs share: the message and "替换成："/"合并到："
// with its list.
class TInexCategoryTargetForm : public TModalForm
{
    Q_OBJECT

public:
    TInexCategoryTargetForm(const QString &ATitle, const QString &AReplaceLabel, QWidget *parent = nullptr);

    // --- components (object names as the design names them)
    QLabel *lblcomment = nullptr;
    QLabel *lblReplace = nullptr;
    QComboBox *ocbfirst = nullptr;

protected:
    // The list item of that ID (null for none) after filling the list with
    // the other user categories of its type.
    TInexCategoryItem *TakeCategory(int AID);
    // Hides the list when nothing is to be chosen.
    void HideTargets();
    // The ID of the chosen entry, -1 when none is chosen.
    int ChosenID() const;
};

class TInexCategoryDelDlgForm : public TInexCategoryTargetForm
{
    Q_OBJECT

public:
    explicit TInexCategoryDelDlgForm(QWidget *parent = nullptr);
    void InitForm();

    int FDelObjectID = 0;
    // 0 the category holds a built-in posting role, 1 it is used, 2 nothing
    // refers to it.
    int DelType = 0;
    TInexCategoryItem *DelObject = nullptr;

protected:
    void OkClicked() override;
};

class TInexCategoryMergeDlgForm : public TInexCategoryTargetForm
{
    Q_OBJECT

public:
    explicit TInexCategoryMergeDlgForm(QWidget *parent = nullptr);
    void InitForm();

    int FMergeObjectID = 0;
    bool AllowMerge = false;
    TInexCategoryItem *MergeObject = nullptr;

protected:
    void OkClicked() override;
};
