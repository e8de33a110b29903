// "设置本币": the book's base currency.
#pragma once

#include "ModalFrm.h"

class QComboBox;
class QPushButton;

class TSetBaseCurrForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TSetBaseCurrForm(QWidget *parent = nullptr);
    // "确认": another currency becomes the base, in one transaction.
    void btnOKClick();

    // The currencies of the book; the item data is the currency ID.
    QComboBox *cbxCurrency = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    // The bar's default button stores the choice.
    void OkClicked() override { btnOKClick(); }
};

// True when the base currency was changed (it takes effect at the next start).
bool ExecuteSetBaseCurrForm();
