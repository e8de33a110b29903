#include "FixTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QCheckBox>
#include <QFormLayout>

namespace {

constexpr int kFixAcctType = 12;

} // namespace

TFixDepositTransactForm::TFixDepositTransactForm(QWidget *parent) : TCapitalTransactForm(parent)
{
    FEnterWay = ewDebit;
    FilterSideA(kFixAcctType);
    SetRowCaption(vclacctida, QStringLiteral("定期账户"));
    SetRowCaption(vclamounta, QStringLiteral("存入金额"));
    SetRowCaption(vclacctidb, QStringLiteral("资金来源"));
}

TFixWithDrawTransactForm::TFixWithDrawTransactForm(QWidget *parent) : TCapitalTransactForm(parent)
{
    FEnterWay = ewCredit;
    FilterSideA(kFixAcctType);
    AddFeeEdit(QStringLiteral("利息"));
    SetRowCaption(vclacctida, QStringLiteral("定期账户"));
    SetRowCaption(vclamounta, QStringLiteral("本金"));
    SetRowCaption(vclacctidb, QStringLiteral("存入账户"));
    SetRowCaption(vclamountb, QStringLiteral("存入金额"));
    SetRowCaption(vclcontactid, QStringLiteral("人员"));
}

void TFixWithDrawTransactForm::EvalDebitCreditFromVcl()
{
    TCapitalTransactForm::EvalDebitCreditFromVcl();
    // The money account receives the principal and the interest; in another
    // currency the side B amount already holds both, as at maturity.
    const Money interest = Money::FromDouble(vclfee->Value());
    FTempObject->SetFee(interest);
    FTempObject->SetDebitB(SameCurrency() ? MoneyAmount() + interest : MoneyAmount());
}

TFixExtendTransactForm::TFixExtendTransactForm(QWidget *parent) : TCapitalTransactForm(parent)
{
    FEnterWay = ewCredit;
    FilterSideA(kFixAcctType);
    AddFeeEdit(QStringLiteral("利息"));
    SetRowCaption(vclacctida, QStringLiteral("定期账户"));
    SetRowCaption(vclamounta, QStringLiteral("本金"));
    SetRowCaption(vclacctidb, QStringLiteral("存入账户"));
    SetRowCaption(vclamountb, QStringLiteral("存入本息"));

    vclextended = new QCheckBox(QStringLiteral("续存"), pnlmain);
    vclextended->setObjectName(QStringLiteral("vclextended"));
    AddMainRow(QString(), vclextended, MainRowOf(vclfee) + 1);
    connect(vclextended, &QCheckBox::toggled, this, &TFixExtendTransactForm::ApplyExtended);
}

void TFixExtendTransactForm::WorkOutFigures()
{
    // Another deposit brings its balance, as does a deposit while no
    // principal is given; a principal typed for a part of it stays when the
    // picker is passed through.
    const int deposit = vclacctida->IntValue();
    const bool changed = deposit != FPresetDeposit;
    FPresetDeposit = deposit;
    if (FActionState == asAdd && (changed || AmountValue().IsZero()))
        PresetMaturityAmount();
}

void TFixExtendTransactForm::RememberFigureInputs()
{
    FPresetDeposit = vclacctida->IntValue();
}

void TFixExtendTransactForm::ApplyExtended(bool AExtended)
{
    SetRowVisible(vclacctidb, !AExtended);
    if (AExtended) {
        vclacctidb->ClearValue();
        CheckCurrency();
    }
}

void TFixExtendTransactForm::PresetMaturityAmount()
{
    // The balance is already money: it goes into the edit as it is.
    if (TAcctBasicItem *deposit = AccountOf(vclacctida->IntValue()))
        SetAmountValue(deposit->GetBalance());
}

void TFixExtendTransactForm::InitAdd()
{
    TCapitalTransactForm::InitAdd();
    vclextended->setChecked(false);
    ApplyExtended(false);
    PresetMaturityAmount();
}

void TFixExtendTransactForm::InitUpdate()
{
    TCapitalTransactForm::InitUpdate();
    const bool extended = FTempObject->CParam() == 1;
    vclextended->setChecked(extended);
    ApplyExtended(extended);
}

void TFixExtendTransactForm::EvalDebitCreditFromVcl()
{
    TCapitalTransactForm::EvalDebitCreditFromVcl();
    TTransact &t = *FTempObject;
    const Money interest = Money::FromDouble(vclfee->Value());
    t.SetFee(interest);
    if (!vclextended->isChecked()) {
        t.SetCParam(0);
        // In another currency the side B amount already holds principal and
        // interest.
        t.SetDebitB(SameCurrency() ? AmountValue() + interest : Money::FromDouble(vclamountb->Value()));
        return;
    }
    // Roll-over: only the interest moves, and it stays on the deposit.
    t.SetCParam(1);
    t.SetDebitA(Money());
    t.SetCreditA(Money());
    t.SetDebitB(Money());
    t.SetCreditB(Money());
    if (TAcctBasicItem *a = AccountOf(t.AcctIDA())) {
        if (a->AcctType() == kFixAcctType)
            t.SetDebitA(interest);
        else
            t.SetAcctIDA(0);
    }
    if (TAcctBasicItem *b = AccountOf(t.AcctIDB())) {
        if (b->AcctType() != kFixAcctType)
            t.SetAcctIDB(0);
        else
            t.SetDebitB(interest);
    }
}
