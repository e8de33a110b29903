// "修改货币": the rate and rate date of one currency of the book, and the name
// of the custom currency (code "XXX"). The code never changes.
#pragma once

#include "ModalFrm.h"
#include "VtUtils.h"

#include <memory>

class QLineEdit;
class TCurrencyItem;
class TVtCalcEdit;
class TVtDateEdit;

class TCurrencyDlgForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TCurrencyDlgForm(QWidget *parent = nullptr);
    ~TCurrencyDlgForm() override;

    // The working copy the launcher fills before InitForm.
    TCurrencyItem *TempObject() const { return FTempObject.get(); }
    // Shows the working copy.
    void InitForm();
    // Checks and writes what changed (the name through UpdateNameCode, the
    // rate through UpdatePrice, in one transaction): the list item, or null
    // with a balloon when a check failed. Nothing changed writes nothing and
    // still gives the item.
    TCurrencyItem *UpdateItem();

    TActionState FActionState = asUpdate;
    // The updated list item, null while nothing was saved.
    TCurrencyItem *FDlResult = nullptr;

    // --- components (object names as the design names them)
    QLineEdit *cbxname = nullptr;
    QLineEdit *cbxstandardcode = nullptr;
    TVtCalcEdit *cceprice = nullptr;
    TVtDateEdit *cdepricedate = nullptr;

protected:
    void OkClicked() override;

private:
    bool CheckCurrencyInput();
    void SaveCurrencyInput();

    std::unique_ptr<TCurrencyItem> FTempObject;
};
