// The household item dialog: adds or edits one item of the inventory with
// its purchase data, values, warranty and picture. When a money account and
// an expense category are chosen on its posting tab, saving also records the
// purchase as an expense (an add), or re-points or removes the expense it
// recorded before (an edit); the item keeps that expense's TranID in
// TranRecordID. The expense and the item are written in one transaction.
//
// The launchers below are what the entry layer's inventory hooks run; their
// names differ from the hook callers' on purpose (a function of the same
// signature would be the same symbol, and the hook would call itself).
#pragma once

#include "ModalFrm.h"
#include "VtUtils.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TExpenseTransact;
class TInventoryItem;
class TVtAcctCombo;
class TVtCalcEdit;
class TVtCurrencyCombo;
class TVtDateEdit;
class TVtInexCategoryCombo;
class TVtTreeCombo;

class TInventoryDlgForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TInventoryDlgForm(QWidget *parent = nullptr);
    ~TInventoryDlgForm() override;

    // In asUpdate: every control from the working copy, and the recorded
    // expense's account and category. A new item keeps the controls' own
    // starting values.
    void InitForm();
    bool CheckInventoryInput();
    void SaveInventoryInput();
    // Save; null when a check failed (the balloon says why).
    TInventoryItem *AddItem();
    TInventoryItem *UpdateItem();
    // Loads the picture of a file into the picture tab; false (no picture)
    // when it names no readable image.
    bool LoadPhoto(const QString &AFileName);

    // The working copy: EditInventoryDlg loads it with AssignFromDB.
    TInventoryItem *TempObject() const { return FTempObject.get(); }

    TActionState FActionState = asAdd;
    // The list item added or updated; null while nothing was saved.
    TInventoryItem *FDlResult = nullptr;
    // The account an add charged with its expense; 0 when none.
    int FAcctResult = 0;

    QTabWidget *pgcinventory = nullptr;
    QLineEdit *vclname = nullptr;
    TVtTreeCombo *vcltypeid = nullptr;
    TVtDateEdit *vclpurchasedate = nullptr;
    TVtCalcEdit *vclquantity = nullptr;
    QComboBox *vclquantityunit = nullptr;
    TVtCalcEdit *vclpurchasecost = nullptr;
    TVtCurrencyCombo *vclcurrid = nullptr;
    TVtCalcEdit *vclcurrentvalue = nullptr;
    QLineEdit *vclmakemodel = nullptr;
    QPlainTextEdit *vclcomment = nullptr;
    QCheckBox *vclAsAsset = nullptr;
    QLineEdit *vclpurchaseat = nullptr;
    QLineEdit *vclserialnumber = nullptr;
    TVtDateEdit *vclwarrantyexpire = nullptr;
    QLineEdit *vclinsure = nullptr;
    TVtCalcEdit *vclreplacevalue = nullptr;
    QLineEdit *vclWarrantyAt = nullptr;
    QComboBox *vcllocation = nullptr;
    QLineEdit *vclservicephone = nullptr;
    QLineEdit *vclServiceWebsite = nullptr;
    QPlainTextEdit *vclWarrantyDetails = nullptr;
    QLineEdit *vclphotolocation = nullptr;
    QToolButton *btnphotolocation = nullptr;
    QLabel *Imagephoto = nullptr;
    QLabel *lbltransact = nullptr;
    TVtAcctCombo *vclaccount = nullptr;
    TVtInexCategoryCombo *vclcategory = nullptr;

protected:
    void OkClicked() override;

private:
    QWidget *BuildBasicTab();
    QWidget *BuildMoreTab();
    QWidget *BuildPhotoTab();
    QWidget *BuildPostingTab();
    // The picture dialog "请选择图片：".
    void ChoosePhoto();
    // An account and a category are chosen.
    bool PostingChosen() const;
    // The expense the dialog describes, written into ATran.
    void FillExpense(TExpenseTransact &ATran) const;
    // The refusal of an expense the ledger's rules did not take, as the
    // balloon under the account picker.
    void RefuseExpense(const TExpenseTransact &ATran);
    // Another item with the same name, model and serial number (an edit
    // leaves itself out): the balloon under the name and true.
    bool IsDuplicate(int AExceptID);

    std::unique_ptr<TInventoryItem> FTempObject;
};

// Opens the dialog to add an item with that name proposed: the new list
// item, null when cancelled.
TInventoryItem *ShowAddInventoryDlg(const QString &AName, QWidget *AParent = nullptr);
// The same without a name: the account charged by the expense the new item
// recorded, 0 when none was recorded or the dialog was cancelled.
int ShowAddInventoryForAccountDlg(QWidget *AParent = nullptr);
// Opens the dialog on a stored item: the changed list item, null when
// cancelled.
TInventoryItem *ShowEditInventoryDlg(int AInventoryID, QWidget *AParent = nullptr);
// Asks "确实要删除<name>吗？" and deletes the item's row; its expense stays in
// the book. The item also leaves the inventory list. True when deleted.
bool AskDeleteInventory(int AInventoryID);
