/*
 * Records a redemption and works out its gain or loss. A changed amount or principal passes
 * through WorkOutFigures to CalcWithDrawGain, which fills both the category and the figure;
 * FGainFrom holds the pair last used, so unchanged inputs leave a typed gain alone. EvalFromVcl
 * then stores the fields as they stand, without calculating again.
 */
#include "BankWithDrawTransactFrm.h"

#include "InveHeldList.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtListBox.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

namespace {
constexpr int kGainCode = 110;
constexpr int kLossCode = 142;
} // namespace

TBankWithDrawTransactForm::TBankWithDrawTransactForm(QWidget *parent)
    : TBankCapitalTransactForm(parent, "vclobjeida", QStringLiteral("理财产品"))
{
    vclobjeida = FProduct;
    lblobjeida = FProductLabel;
    lblobjeida->setObjectName(QStringLiteral("lblobjeida"));
    SetRowCaption(vclacctida, QStringLiteral("产品账户"));
    SetRowCaption(vclamounta, QStringLiteral("收回金额"));

    // The products with an open lot in the account, by name alone.
    SetQueryObjectList(vclobjeida, [this]() -> std::pair<QString, QVariantList> {
        // The account is read when the list is queried, so a later pick is respected. An ID below
        // the account range yields no SQL at all.
        const int acct = vclacctida->IntValue();
        if (acct < Global().Code().SC_AccountLow())
            return {};
        // The account is the only value bound, so the held-products SQL must keep exactly one
        // parameter.
        return {QStringLiteral("SELECT ObjeID,ObjeName,'' FROM (") + HeldObjectSql(FActionState == asUpdate)
                    + QStringLiteral(")"),
                QVariantList{acct}};
    });
    vclobjeida->DropList()->SetDrawSecond(false);

    vclquantity = NewNumberEdit("vclquantity");
    AddMainRow(QStringLiteral("赎回本金"), vclquantity, MainRowOf(vclobjeida) + 1);
    SpTBXLabel1 = qobject_cast<QLabel *>(MainLayout->labelForField(vclquantity));
    SpTBXLabel1->setObjectName(QStringLiteral("SpTBXLabel1"));

    vclprolosscategory = new TVtInexCategoryCombo(pnlmain);
    vclprolosscategory->setObjectName(QStringLiteral("vclprolosscategory"));
    AddMainRow(QStringLiteral("盈亏项目"), vclprolosscategory);
    Label2 = qobject_cast<QLabel *>(MainLayout->labelForField(vclprolosscategory));
    Label2->setObjectName(QStringLiteral("Label2"));
    vclproloss = NewNumberEdit("vclproloss");
    AddMainRow(QStringLiteral("投资盈亏"), vclproloss);
    Label1 = qobject_cast<QLabel *>(MainLayout->labelForField(vclproloss));
    Label1->setObjectName(QStringLiteral("Label1"));
}

void TBankWithDrawTransactForm::InitVcl()
{
    FISBuy = false;
    TBankCapitalTransactForm::InitVcl();
    vclobjeida->ClearValue();
    vclquantity->Clear();
    vclproloss->Clear();
    vclprolosscategory->ClearValue();
}

void TBankWithDrawTransactForm::InitAdd()
{
    TBankCapitalTransactForm::InitAdd();
    // A new entry starts on the gain category; the first calculation may switch it to the loss
    // one.
    vclprolosscategory->AssignObject(Global().InexCategoryList(), Global().Code().InexSysID(kGainCode));
}

void TBankWithDrawTransactForm::InitUpdate()
{
    TBankCapitalTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // The principal may be stored with a minus sign; the field shows its size.
    SetEditMoney(vclquantity, t.Quantity() < Money() ? -t.Quantity() : t.Quantity());
    SetEditMoney(vclproloss, t.IParam());
    // An ID that is not a category empties the picker, so that no earlier choice lingers.
    if (IsCategoryID(t.CategoryID()))
        vclprolosscategory->AssignObject(Global().InexCategoryList(), t.CategoryID());
    else
        vclprolosscategory->ClearValue();
}

void TBankWithDrawTransactForm::CalcWithDrawGain()
{
    const Money gain = AmountValue() - EditMoney(vclquantity);
    // The category carries the sign that the figure drops: 10300 received on 10000 gives 300 under
    // 110, 9800 gives 200 under 142. Breaking even counts as a gain of 0.
    vclprolosscategory->AssignObject(Global().InexCategoryList(),
                                     Global().Code().InexSysID(gain >= Money() ? kGainCode : kLossCode));
    SetEditMoney(vclproloss, gain < Money() ? -gain : gain);
}

void TBankWithDrawTransactForm::WorkOutFigures()
{
    const std::pair<Money, Money> figures{AmountValue(), EditMoney(vclquantity)};
    // The same pair as last time means that nothing relevant changed; calculating again would
    // overwrite a gain typed by hand.
    if (figures == FGainFrom)
        return;
    FGainFrom = figures;
    CalcWithDrawGain();
}

void TBankWithDrawTransactForm::RememberFigureInputs()
{
    // Marks the present inputs as already worked out, so the gain now in the field survives until
    // one of them changes.
    FGainFrom = {AmountValue(), EditMoney(vclquantity)};
}

void TBankWithDrawTransactForm::EvalFromVcl()
{
    TBankCapitalTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    const Money received = AmountValue();
    // Runs after the base so that these values stand: the redemption is a pure credit, with the
    // debit side zero.
    t.SetDebitA(Money());
    t.SetCreditA(received);
    t.SetObjeIDA(vclobjeida->IntValue());
    t.SetQuantity(EditMoney(vclquantity));
    t.SetIParam(EditMoney(vclproloss));
    const int category = vclprolosscategory->IntValue();
    t.SetCategoryID(IsCategoryID(category) ? category : 0);
    t.SetAmount(received);
}
