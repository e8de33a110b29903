// "设置财年首月": the book's first month of the fiscal year.
#pragma once

#include "ModalFrm.h"

class QComboBox;
class QPushButton;

class TSetFiscalMonthForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TSetFiscalMonthForm(QWidget *parent = nullptr);
    // "确认": a month other than the current first month is stored.
    void btnOKClick();

    QComboBox *cbxMonth = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    // The bar's default button stores the choice.
    void OkClicked() override { btnOKClick(); }
};

// True when a new first month was stored (it takes effect at the next start).
bool ExecuteSetFiscalMonthForm();
