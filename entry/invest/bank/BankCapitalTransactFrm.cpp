/*
 * Holds the common ground of the wealth-product buy and redemption. The constructor inserts the
 * product picker at the amount's row and limits accounts to one type; picking an account presets
 * the related one. Loading a record restores its product after the base has loaded the rest, and
 * Verify asks for a product last.
 */
#include "BankCapitalTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectInvest.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

namespace {
constexpr int kBankProductAcctType = 25;
}

TBankCapitalTransactForm::TBankCapitalTransactForm(QWidget *parent, const char *AProductName,
                                                   const QString &AProductCaption)
    : TCapitalToUnTransactForm(parent)
{
    FProduct = new TVtBankFinanceCombo(pnlmain);
    FProduct->setObjectName(QString::fromLatin1(AProductName));
    AddMainRow(AProductCaption, FProduct, MainRowOf(vclamounta));
    // The label exists only once the row has been added, so it is fetched afterwards.
    FProductLabel = qobject_cast<QLabel *>(MainLayout->labelForField(FProduct));
    vclacctida->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) {
        allow = item->AcctType() == kBankProductAcctType;
    };
    connect(vclacctida, &TVtListCombo::Select, this, [this](int) { PresetRelatedAccount(); });
}

void TBankCapitalTransactForm::InitAdd()
{
    TCapitalToUnTransactForm::InitAdd();
    // A new entry may open with an account already picked; without one there is nothing to preset
    // from.
    if (PickedAcct(vclacctida))
        PresetRelatedAccount();
}

void TBankCapitalTransactForm::InitUpdate()
{
    TCapitalToUnTransactForm::InitUpdate();
    CheckCapitalCurrency();
    FProduct->AssignObject(Global().BankFinanceList(), FTempObject->ObjeIDA());
}

int TBankCapitalTransactForm::PickedProduct() const
{
    const int id = FProduct->IntValue();
    const TVtCode &code = Global().Code();
    // The range is half-open: SC_BankFinanceLow itself counts, SC_BondLow already belongs outside.
    return id >= code.SC_BankFinanceLow() && id < code.SC_BondLow() ? id : 0;
}

void TBankCapitalTransactForm::Verify(bool &AResult)
{
    TCapitalToUnTransactForm::Verify(AResult);
    if (AResult)
        RequireField(PickedProduct() > 0, FProduct, QStringLiteral("请选择理财产品！"), AResult);
}
