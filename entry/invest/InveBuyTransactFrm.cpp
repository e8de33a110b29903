/*
 * Runs the entry of a purchase: lays out its fields, loads a stored record into them and writes
 * them back. InitVcl empties the fields and the remembered Calc inputs, InitUpdate fills the
 * fields from FTempObject, and WorkOutFigures compares the fields with the remembered inputs to
 * choose between a full recalculation and keeping a typed fee. CalcFee and the two fee detail
 * hooks are empty here, so the arithmetic comes from subclasses. Verify and EvalFromVcl run the
 * inherited step first, then deal with object, price, quantity and fee.
 */
#include "InveBuyTransactFrm.h"

#include "InveHeldList.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

TInveBuyTransactForm::TInveBuyTransactForm(QWidget *parent) : TCapitalToUnTransactForm(parent)
{
    vclobjeida = new TVtInvestCombo(pnlmain);
    vclobjeida->setObjectName(QStringLiteral("vclobjeida"));
    vclobjeida->SetObjeType(otSecurity);
    // Read once, before any row goes in: the four rows take this position and the three after it,
    // which leaves the amount below them as the total.
    const int amountRow = MainRowOf(vclamounta);
    AddMainRow(QStringLiteral("证券"), vclobjeida, amountRow);
    vclprice = NewPriceEdit("vclprice");
    AddMainRow(QStringLiteral("价格"), vclprice, amountRow + 1);
    vclquantity = NewNumberEdit("vclquantity");
    vclquantity->SetDecimalPlaces(4);
    AddMainRow(QStringLiteral("*数量"), vclquantity, amountRow + 2);
    vclfee = NewNumberEdit("vclfee");
    AddMainRow(QStringLiteral("+税费"), vclfee, amountRow + 3);
    SetRowCaption(vclamounta, QStringLiteral("=总金额"));

    vclacctida->OnFilterAccount = [this](TAcctBasicItem *item, bool &allow) {
        const int type = AcctTypeOfKind();
        allow = type == 0 || item->AcctType() == type;
    };
    // The figures follow every field through WorkOutFigures.
}

void TInveBuyTransactForm::SetObjeKind(TObjeType AType)
{
    vclobjeida->SetObjeType(AType);
}

int TInveBuyTransactForm::AcctTypeOfKind() const
{
    return InveAcctTypeOfKind(vclobjeida->ObjeType());
}

TTranObject *TInveBuyTransactForm::ObjeCatalogue() const
{
    return InveCatalogueOfKind(Global(), vclobjeida->ObjeType());
}

void TInveBuyTransactForm::InitVcl()
{
    FISBuy = true;
    TCapitalToUnTransactForm::InitVcl();
    vclobjeida->ClearValue();
    vclprice->Clear();
    vclquantity->Clear();
    vclfee->Clear();
    CalcAcctID = 0;
    CalcObjeID = 0;
    CalcPrice = Money();
    CalcShares = Money();
    CalcFees = Money();
    CalcExtras.clear();
}

void TInveBuyTransactForm::InitAdd()
{
    TCapitalToUnTransactForm::InitAdd();
    if (vclacctida->IntValue() >= Global().Code().SC_AccountLow())
        PresetRelatedAccount();
}

void TInveBuyTransactForm::InitUpdate()
{
    TCapitalToUnTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    vclobjeida->AssignObject(ObjeCatalogue(), t.ObjeIDA());
    SetEditMoney(vclquantity, t.Quantity());
    SetEditMoney(vclprice, t.Price());
    SetEditMoney(vclfee, t.Fee());
    CheckCapitalCurrency();
    LoadFeeDetail();
}

void TInveBuyTransactForm::ClearForNextEntry()
{
    TCapitalToUnTransactForm::ClearForNextEntry();
    vclquantity->Clear();
    vclfee->Clear();
}

void TInveBuyTransactForm::CalcFee(bool)
{
}

void TInveBuyTransactForm::LoadFeeDetail()
{
}

void TInveBuyTransactForm::EvalFeeDetail()
{
}

void TInveBuyTransactForm::WorkOutFigures()
{
    const int acct = vclacctida->IntValue();
    const int obje = vclobjeida->IntValue();
    if (acct != FSeenAcct && acct >= Global().Code().SC_AccountLow())
        PresetRelatedAccount();
    if (acct != FSeenAcct)
        CheckCapitalCurrency();
    // Comes before the comparison below, so a catalogue price filled in here already counts in
    // this pass.
    if (obje != FSeenObje && obje > 0)
        GetPrice();
    FSeenAcct = acct;
    FSeenObje = obje;
    // With 100 at a price of 5 remembered, a quantity of 200 lands here; if only the fee differs,
    // the branch below runs.
    if (acct != CalcAcctID || obje != CalcObjeID || Price() != CalcPrice || Shares() != CalcShares
        || PricingExtras() != CalcExtras) {
        CalcFee(true);
        // Has to follow CalcFee: a fee it puts into the field would otherwise look like a typed
        // one on the next pass.
        RememberFigureInputs();
    } else if (const Money fee = EditMoney(vclfee); fee != CalcFees) {
        // A fee typed is kept and the total follows it.
        CalcFees = fee;
        CalcFee(false);
        // Read back in case CalcFee changed the field, so the next pass compares with what it
        // really shows.
        CalcFees = EditMoney(vclfee);
    }
}

void TInveBuyTransactForm::RememberFigureInputs()
{
    FSeenAcct = CalcAcctID = vclacctida->IntValue();
    FSeenObje = CalcObjeID = vclobjeida->IntValue();
    CalcPrice = Price();
    CalcShares = Shares();
    CalcFees = EditMoney(vclfee);
    CalcExtras = PricingExtras();
}

void TInveBuyTransactForm::Verify(bool &AResult)
{
    TCapitalToUnTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // The && chain stops at the first check that fails, so one missing field is reported at a
    // time.
    RequirePick(vclobjeida->IntValue() > 0, vclobjeida, AResult)
        && RequireField(Price() > Money(), vclprice, QStringLiteral("请输入价格！"), AResult)
        && RequireField(Shares() > Money(), vclquantity, QStringLiteral("请输入数量！"), AResult);
}

void TInveBuyTransactForm::EvalFromVcl()
{
    TCapitalToUnTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    t.SetObjeIDA(vclobjeida->IntValue());
    t.SetQuantity(Shares());
    t.SetPrice(Price());
    t.SetFee(EditMoney(vclfee));
    // Last, so an override finds object, quantity, price and fee already in the record.
    EvalFeeDetail();
}
