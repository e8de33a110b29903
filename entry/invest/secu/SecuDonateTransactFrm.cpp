/*
 * Enters securities received without payment on the plain transaction form, to which it adds a
 * security field. The amount field is relabelled and carries the quantity, so InitUpdate fills it
 * from Quantity and EvalFromVcl writes it back there. The security list is built from the holdings
 * of the chosen account.
 */
#include "SecuDonateTransactFrm.h"

#include "InveHeldList.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtTranObject.h"
#include "VtOjectCombo.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

TSecuDonateTransactForm::TSecuDonateTransactForm(QWidget *parent) : TTransactForm(parent)
{
    vclobjeida = new TVtSecurityCombo(pnlmain);
    vclobjeida->setObjectName(QStringLiteral("vclobjeida"));
    vclobjeida->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    AddMainRow(QStringLiteral("证券代码"), vclobjeida, MainRowOf(vclamounta));
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(vclacctida)))
        label->setText(VtFormLabel(QStringLiteral("证券账户")));
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(vclamounta)))
        label->setText(VtFormLabel(QStringLiteral("数量/总面值")));
    // The field holds a number of shares or a face value here, hence the four decimals.
    vclamounta->SetDecimalPlaces(4);
    vclacctida->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->AcctType() == 20; };
    SetHeldObjectList(vclobjeida, [this] { return HeldListParams{vclacctida->IntValue(), FActionState == asUpdate}; });
}

void TSecuDonateTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    vclobjeida->ClearValue();
    vclamounta->SetValue(0);
}

void TSecuDonateTransactForm::InitAdd()
{
    TTransactForm::InitAdd();
}

void TSecuDonateTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    // Both fields are set after the base call, so the amount field ends up showing the quantity.
    vclobjeida->AssignObject(Global().SecurityList(), FTempObject->ObjeIDA());
    vclamounta->SetValue(FTempObject->Quantity().ToDouble());
}

void TSecuDonateTransactForm::Verify(bool &AResult)
{
    TTransactForm::Verify(AResult);
    if (!AResult)
        return;
    const int obje = vclobjeida->IntValue();
    // Only ids from SC_SecurityLow up to but not including SC_FIUserLow are accepted, which also
    // refuses an empty choice. No message appears; the list drops open at the field instead.
    if (obje < Global().Code().SC_SecurityLow() || obje >= Global().Code().SC_FIUserLow()) {
        vclobjeida->setFocus();
        vclobjeida->DropDown();
        AResult = false;
    }
}

void TSecuDonateTransactForm::EvalFromVcl()
{
    TTransactForm::EvalFromVcl();
    FTempObject->SetObjeIDA(vclobjeida->IntValue());
    FTempObject->SetQuantity(Money::FromDouble(vclamounta->Value()));
}
