// The edit dialogs of the eight financial-information pages and their
// launchers. A launcher takes the action, the page's row object, the page's
// grid and the record's row (0 for an add); the dialog writes the grid.
#pragma once

#include "CommFinanceDialogFormUnit.h"

class TFIBankCardDialogForm : public TCommFinanceDialogForm
{
    Q_OBJECT
public:
    explicit TFIBankCardDialogForm(QWidget *parent = nullptr);
};

class TFIBankRateDialogForm : public TCommFinanceDialogForm
{
    Q_OBJECT
public:
    explicit TFIBankRateDialogForm(QWidget *parent = nullptr);
};

class TFICompanyDialogForm : public TCommFinanceDialogForm
{
    Q_OBJECT
public:
    explicit TFICompanyDialogForm(QWidget *parent = nullptr);

protected:
    // The institution kind of the page stays (Clear resets it to banks).
    void ClearForNextRecord() override;
};

class TFIInsureDialogForm : public TCommFinanceDialogForm
{
    Q_OBJECT
public:
    explicit TFIInsureDialogForm(QWidget *parent = nullptr);
};

class TFIIntrustDialogForm : public TCommFinanceDialogForm
{
    Q_OBJECT
public:
    explicit TFIIntrustDialogForm(QWidget *parent = nullptr);
};

class TFISecuRightDialogForm : public TCommFinanceDialogForm
{
    Q_OBJECT
public:
    explicit TFISecuRightDialogForm(QWidget *parent = nullptr);
};

class TFISecurityFeeDialogForm : public TCommFinanceDialogForm
{
    Q_OBJECT
public:
    explicit TFISecurityFeeDialogForm(QWidget *parent = nullptr);
};

class TFITaxDialogForm : public TCommFinanceDialogForm
{
    Q_OBJECT
public:
    explicit TFITaxDialogForm(QWidget *parent = nullptr);
};

void ShowFIBankCardDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow);
void ShowFIBankRateDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow);
void ShowFICompanyDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow);
void ShowFIInsureDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow);
void ShowFIIntrustDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow);
void ShowFISecuRightDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow);
void ShowFISecurityFeeDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow);
void ShowFITaxDialog(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow);
