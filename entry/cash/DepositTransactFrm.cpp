/*
 * Presets the account pickers for a transfer between cash and another account, and leaves the
 * transfer itself to TTransferBaseTransactForm. The two forms differ in their captions and in the
 * flag they hand to PresetSide once the base has prepared the record.
 */
#include "DepositTransactFrm.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

namespace {

// The account type of cash in hand.
constexpr int kCashAcctType = 10;

} // namespace

TDepositTransactForm::TDepositTransactForm(QWidget *parent) : TTransferBaseTransactForm(parent)
{
    SetCaptions(QStringLiteral("存入账户"), QStringLiteral("取款账户"), QStringLiteral("存入金额"),
                QStringLiteral("取款金额"), QStringLiteral("汇率"));
}

void TDepositTransactForm::PresetSide(bool ACashOnA)
{
    vclacctida->ClearValue();
    vclacctidb->ClearValue();
    TAcctBasicItem *account = AccountOf(FTempObject->AcctIDA());
    if (!account)
        return;
    const bool cash = account->AcctType() == kCashAcctType;
    // Equal flags choose side A. A deposit passes false, so a cash account lands on side B and any
    // other on side A.
    TVtAcctCombo *side = cash == ACashOnA ? vclacctida : vclacctidb;
    side->AssignObject(AcctList(Global()), account->ID());
    ChooseTransferLayout();
}

void TDepositTransactForm::InitAdd()
{
    TTransferBaseTransactForm::InitAdd();
    PresetSide(false);
}

TWithDrawTransactForm::TWithDrawTransactForm(QWidget *parent) : TDepositTransactForm(parent)
{
    SetCaptions(QStringLiteral("存入账户"), QStringLiteral("取款账户"), QStringLiteral("存入金额"),
                QStringLiteral("转出金额"), QStringLiteral("汇率"));
}

void TWithDrawTransactForm::InitAdd()
{
    // Calls the transfer base directly, because the deposit's own InitAdd presets the opposite
    // side.
    TTransferBaseTransactForm::InitAdd();
    PresetSide(true);
}
