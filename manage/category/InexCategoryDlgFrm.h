// "收支分类": adds an income or expense category, or changes one. The type
// of an existing category never changes; a first-level category with
// sub-categories never becomes a sub-category, so the tree stays two levels
// deep. The dialog works on a copy (FTempObject) and writes it through the
// category list's items in one transaction.
#pragma once

#include "ModalFrm.h"
#include "VtUtils.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class TInexCategoryItem;
class TVtExpandButton;
class TVtFillOnDropCombo;
class TVtListComboBox;

class TInexCategoryDlgForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TInexCategoryDlgForm(QWidget *parent = nullptr);
    ~TInexCategoryDlgForm() override;

    // The working copy; the edit launcher copies the list item into it
    // before InitForm.
    TInexCategoryItem *TempObject() const { return FTempObject.get(); }
    // Titles the dialog and fills the controls for FActionState.
    void InitForm();
    // Checks, then adds (changes) the category in one transaction: the list
    // item, or null with a balloon at the refused field.
    TInexCategoryItem *AddItem();
    TInexCategoryItem *UpdateItem();
    // Shows or hides the options group.
    void SetExpanded(bool AValue);
    bool IsExpanded() const { return FExpanded; }

    TActionState FActionState = asAdd;
    // The added or changed list item; null until OK succeeded.
    TInexCategoryItem *FDlResult = nullptr;

    // --- components (object names as the design names them)
    QLineEdit *edtname = nullptr;
    QRadioButton *rbnincome = nullptr;
    QRadioButton *rbnexpense = nullptr;
    QRadioButton *rbnchild = nullptr;
    TVtListComboBox *ocbfirst = nullptr;
    QLineEdit *edtcomment = nullptr;
    TVtExpandButton *vclexpand = nullptr;
    QGroupBox *gbxoption = nullptr;
    QCheckBox *cbxperiod = nullptr;
    QCheckBox *cbxordinary = nullptr;
    QCheckBox *cbxhide = nullptr;
    QCheckBox *cbxUserdecide = nullptr;
    QComboBox *vclCashType = nullptr;
    TVtFillOnDropCombo *ocbusergroup = nullptr;

protected:
    void OkClicked() override;

private:
    // Appends the header row and the type's first-level user categories to
    // the parent picker; the number of category rows added.
    int AddParentBlock(int AType);
    // The type the group list is read for.
    int GroupType() const;
    bool CheckInput(bool AUpdating);
    void SaveInput();

    std::unique_ptr<TInexCategoryItem> FTempObject;
    bool FExpanded = false;
};
