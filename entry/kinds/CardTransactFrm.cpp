#include "CardTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

namespace {

constexpr int kCardAcctType = 50;

} // namespace

TCardPayTransactForm::TCardPayTransactForm(QWidget *parent) : TCapitalTransactForm(parent)
{
    FEnterWay = ewDebit;
    FilterSideA(kCardAcctType);
    AddFeeEdit(QStringLiteral("利息"));
    SetRowCaption(vclacctida, QStringLiteral("信用卡"));
    SetRowCaption(vclamounta, QStringLiteral("还款金额"));
    SetRowCaption(vclacctidb, QStringLiteral("资金来源"));
}

void TCardPayTransactForm::EvalDebitCreditFromVcl()
{
    TCapitalTransactForm::EvalDebitCreditFromVcl();
    // The money account pays the repayment and the interest; in another
    // currency the side B amount already holds both.
    const Money interest = Money::FromDouble(vclfee->Value());
    FTempObject->SetFee(interest);
    FTempObject->SetCreditB(SameCurrency() ? MoneyAmount() + interest : MoneyAmount());
}

TCardCashTransactForm::TCardCashTransactForm(QWidget *parent) : TCapitalTransactForm(parent)
{
    FEnterWay = ewCredit;
    FilterSideA(kCardAcctType);
    AddFeeEdit(QStringLiteral("手续费"));
    SetRowCaption(vclacctida, QStringLiteral("信用卡"));
    SetRowCaption(vclamounta, QStringLiteral("取款金额"));
    SetRowCaption(vclacctidb, QStringLiteral("存入账户"));
    SetRowCaption(vclamountb, QStringLiteral("存入金额"));
    SetRowCaption(vclcontactid, QStringLiteral("人员"));
}

void TCardCashTransactForm::SetCreditToVcl()
{
    TCapitalTransactForm::SetCreditToVcl();
    // The card's charge holds the fee; the field shows what was withdrawn,
    // which the save charges again with the fee.
    SetAmountValue(FTempObject->CreditA() - FTempObject->Fee());
}

void TCardCashTransactForm::EvalDebitCreditFromVcl()
{
    TCapitalTransactForm::EvalDebitCreditFromVcl();
    // The card is charged the amount and the fee.
    const Money fee = Money::FromDouble(vclfee->Value());
    FTempObject->SetFee(fee);
    FTempObject->SetDebitB(MoneyAmount());
    FTempObject->SetCreditA(AmountValue() + fee);
}
