/*
 * Moves an amount between a special account on side A and a money account on side B, and
 * translates between the controls and the record's four debit and credit fields. FEnterWay picks
 * the direction both when loading and when saving, so the Set and Eval methods form matching pairs
 * that descendants can override. When a record is opened, InitUpdate first turns it so that the
 * special account is on side A and then remembers its accounts and currencies; EvalFromVcl relies
 * on that memory to keep the currencies.
 */
#include "CapitalTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

TCapitalTransactForm::TCapitalTransactForm(QWidget *parent) : TTransactForm(parent)
{
    vclacctidb = new TVtAcctCombo(pnlmain);
    vclacctidb->setObjectName(QStringLiteral("vclacctidb"));
    vclacctidb->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCapitalAccount(); };
    // Placed directly under amount A; the side B amount then goes directly under this picker, so
    // the order of these calls sets the order of the rows.
    AddMainRow(QStringLiteral("资金账户"), vclacctidb, MainRowOf(vclamounta) + 1);
    lblacctidb = qobject_cast<QLabel *>(MainLayout->labelForField(vclacctidb));
    lblacctidb->setObjectName(QStringLiteral("lblacctidb"));

    vclamountb = new TVtCalcEdit(pnlmain);
    vclamountb->setObjectName(QStringLiteral("vclamountb"));
    VtSetTextRole(vclamountb, QStringLiteral("money"));
    vclamountb->SetDisplayFormat(QStringLiteral(",0.00"));
    AddMainRow(QStringLiteral("资金金额"), vclamountb, MainRowOf(vclacctidb) + 1);
    lblamountb = qobject_cast<QLabel *>(MainLayout->labelForField(vclamountb));
    lblamountb->setObjectName(QStringLiteral("lblamountb"));
    SetRowVisible(vclamountb, false);

    // Both signals are needed: one reports a pick from the list, the other the end of typing in
    // the box.
    for (TVtAcctCombo *combo : {vclacctida, vclacctidb}) {
        connect(combo, &TVtListCombo::Select, this, [this](int) { CheckCurrency(); });
        connect(combo, &QLineEdit::editingFinished, this, [this] { CheckCurrency(); });
    }
}

void TCapitalTransactForm::SetRowCaption(QWidget *AField, const QString &ACaption)
{
    // labelForField gives null for a field the layout does not hold, so trying both layouts finds
    // the row wherever it is.
    for (QFormLayout *layout : {MainLayout, ExpandLayout}) {
        if (auto *label = qobject_cast<QLabel *>(layout->labelForField(AField)))
            label->setText(VtFormLabel(ACaption));
    }
}

void TCapitalTransactForm::FilterSideA(int AAcctType)
{
    // Kept besides the filter because OwnAccountOnSideB compares accounts with it when a record is
    // opened.
    FSideAType = AAcctType;
    vclacctida->OnFilterAccount = [AAcctType](TAcctBasicItem *item, bool &allow) {
        allow = item->AcctType() == AAcctType;
    };
}

TVtCalcEdit *TCapitalTransactForm::AddFeeEdit(const QString &ACaption)
{
    vclfee = new TVtCalcEdit(pnlmain);
    vclfee->setObjectName(QStringLiteral("vclfee"));
    VtSetTextRole(vclfee, QStringLiteral("money"));
    vclfee->SetDisplayFormat(QStringLiteral(",0.00"));
    AddMainRow(ACaption, vclfee, MainRowOf(vclamounta) + 1);
    return vclfee;
}

TAcctBasicItem *TCapitalTransactForm::AccountOf(int AID) const
{
    if (AID < Global().Code().SC_AccountLow())
        return nullptr;
    return AcctList(Global())->FindItemID(AID);
}

bool TCapitalTransactForm::SameCurrency() const
{
    const int low = Global().Code().SC_AccountLow();
    const int a = vclacctida->IntValue();
    const int b = vclacctidb->IntValue();
    // With a side still empty there is nothing to compare, and answering true keeps the side B
    // amount hidden.
    if (a < low || b < low)
        return true;
    TAccount *accounts = AcctList(Global());
    return accounts->GetAcctCurrID(a) == accounts->GetAcctCurrID(b);
}

void TCapitalTransactForm::CheckCurrency()
{
    const bool differ = !SameCurrency();
    SetRowVisible(vclamountb, differ);
}

Money TCapitalTransactForm::MoneyAmount() const
{
    // With one currency on both sides, 500 typed as amount A is also what side B moves, and
    // whatever the hidden edit still holds is ignored. With two currencies, side B moves its own
    // typed figure.
    return SameCurrency() ? AmountValue() : Money::FromDouble(vclamountb->Value());
}

void TCapitalTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    vclacctidb->ClearValue();
    vclamountb->Clear();
    if (vclfee)
        vclfee->Clear();
    SetRowVisible(vclamountb, false);
}

void TCapitalTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    TTransact &t = *FTempObject;
    // The record opens on its own account (the deposit or the card) on side
    // A, whichever side the caller handed it over on: the money account's
    // register may show it turned round.
    if (OwnAccountOnSideB(t))
        SwapAcctSides(t);
    // Taken after the swap, so that side A here means the same side as in the pickers and in
    // EvalFromVcl.
    FStoredSides = {t.AcctIDA(), t.CurrIDA(), t.AcctIDB(), t.CurrIDB()};
    if (FEnterWay == ewCredit)
        SetCreditToVcl();
    else
        SetDebitToVcl();
    SetDebitANDCreditToVcl();
    if (vclfee)
        vclfee->SetValue(t.Fee().ToDouble());
}

void TCapitalTransactForm::SetDebitToVcl()
{
    // In a debit entry side A is debited and side B credited, so these two fields hold the
    // figures; SetCreditToVcl reads the opposite pair.
    SetAmountValue(FTempObject->DebitA());
    vclamountb->SetValue(FTempObject->CreditB().ToDouble());
}

void TCapitalTransactForm::SetCreditToVcl()
{
    SetAmountValue(FTempObject->CreditA());
    vclamountb->SetValue(FTempObject->DebitB().ToDouble());
}

void TCapitalTransactForm::SetDebitANDCreditToVcl()
{
    TTransact &t = *FTempObject;
    // Goes by the currencies stored in the record, while CheckCurrency goes by those of the
    // accounts; the two can differ for an account that holds several currencies.
    SetRowVisible(vclamountb, t.CurrIDA() != t.CurrIDB());
    // An account that cannot be found is not assigned, which leaves its picker as InitVcl or the
    // base set it.
    if (AccountOf(t.AcctIDA()))
        vclacctida->AssignObject(AcctList(Global()), t.AcctIDA());
    if (AccountOf(t.AcctIDB()))
        vclacctidb->AssignObject(AcctList(Global()), t.AcctIDB());
}

void TCapitalTransactForm::Verify(bool &AResult)
{
    // Warnings only: the rules of the transaction decide, and their
    // message replaces these balloons when they refuse.
    bool picked = true;
    // The base gets a local flag in place of AResult, so its refusal only skips the same-account
    // hint and never reaches the caller.
    TTransactForm::Verify(picked);
    if (picked && vclacctida->IntValue() == vclacctidb->IntValue())
        HintError(vclacctidb, QStringLiteral("同账户之间不能相互转账"));
    Q_UNUSED(AResult);
}

void TCapitalTransactForm::EvalFromVcl()
{
    // Saved as shown: the deposit or the card on side A, also when the
    // dialog was opened from the money account's register (the base turns
    // the saved record round for that register's grid only, HandOverSaved).
    TTransactForm::EvalFromVcl();
    if (FEnterWay == ewCredit)
        EvalCreditFromVcl();
    else
        EvalDebitFromVcl();
    EvalDebitCreditFromVcl();
    // The dialog asks for no currency: a multi-currency account (a card, a
    // foreign-currency account) keeps the currency the record moved it in.
    TTransact &t = *FTempObject;
    // The stored currency is put back only while the side still has the account it was opened
    // with; a newly picked account keeps what was set before. The test for a positive id keeps an
    // all-zero FStoredSides, as before any record was opened, from matching an empty side.
    if (t.AcctIDA() == FStoredSides.AcctA && FStoredSides.AcctA > 0)
        t.SetCurrIDA(FStoredSides.CurrA);
    if (t.AcctIDB() == FStoredSides.AcctB && FStoredSides.AcctB > 0)
        t.SetCurrIDB(FStoredSides.CurrB);
}

bool TCapitalTransactForm::OwnAccountOnSideB(const TTransact &ATransact) const
{
    const TAcctBasicItem *a = AccountOf(ATransact.AcctIDA());
    const TAcctBasicItem *b = AccountOf(ATransact.AcctIDB());
    // Both halves matter: when the two accounts are of the dialog's type, the record is already
    // the right way round and must not be swapped.
    return b && b->AcctType() == FSideAType && !(a && a->AcctType() == FSideAType);
}

void TCapitalTransactForm::EvalDebitFromVcl()
{
    TTransact &t = *FTempObject;
    // All four fields are written, so nothing is left over from the other direction. Moving 500 in
    // one currency gives DebitA 500 and CreditB 500, with CreditA and DebitB empty.
    t.SetDebitA(AmountValue());
    t.SetCreditA(Money());
    t.SetDebitB(Money());
    t.SetCreditB(MoneyAmount());
}

void TCapitalTransactForm::EvalCreditFromVcl()
{
    TTransact &t = *FTempObject;
    t.SetDebitA(Money());
    t.SetCreditA(AmountValue());
    t.SetCreditB(Money());
    t.SetDebitB(MoneyAmount());
}

void TCapitalTransactForm::EvalDebitCreditFromVcl()
{
    const int b = vclacctidb->IntValue();
    // Without a picked account the record's AcctIDB is left as it was.
    if (b >= Global().Code().SC_AccountLow())
        FTempObject->SetAcctIDB(b);
}
