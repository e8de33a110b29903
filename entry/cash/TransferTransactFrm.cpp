/*
 * Adds an optional fee to the two-account transfer dialog. Ticking the box opens the fee rows and
 * proposes the paying account; unticking empties them, and a zero amount is what marks a transfer
 * without a fee. On saving, AddRecord builds the fee as an expense of its own, checks it, lets the
 * base class write the transfer and then adds the fee. EvalFromVcl also notes the fee in the
 * transfer's comment. The fee's currency comes from ACurrID and BCurrID, which the base layout
 * maintains, so they must be current before the fee is built.
 */
#include "TransferTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"
#include "VtMemoCombo.h"
#include "VtTheme.h"

#include <QCheckBox>
#include <QFormLayout>

namespace {

// System code of the transfer-fee expense category.
constexpr int kTransferFeeCode = 104;

} // namespace

TTransferTransactForm::TTransferTransactForm(QWidget *parent) : TTransferBaseTransactForm(parent)
{
    cbxfee = new QCheckBox(QStringLiteral("记手续费"), pnlmain);
    cbxfee->setObjectName(QStringLiteral("cbxfee"));
    MainLayout->addRow(QString(), cbxfee);
    // Qt emits clicked on a user's action but not on setChecked, so ticking the box from code
    // would not run the handler.
    connect(cbxfee, &QCheckBox::clicked, this, [this] { cbxfeeClick(); });

    vclfeeacct = new TVtAcctCombo(pnlexpand);
    vclfeeacct->setObjectName(QStringLiteral("vclfeeacct"));
    // The same test as in HasFee, so the picker offers the accounts that HasFee accepts.
    vclfeeacct->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCapitalAccount(); };
    AddExpandRow(QStringLiteral("手续费账户"), vclfeeacct);
    vclfeeamount = new TVtCalcEdit(pnlexpand);
    vclfeeamount->setObjectName(QStringLiteral("vclfeeamount"));
    VtSetTextRole(vclfeeamount, QStringLiteral("money"));
    AddExpandRow(QStringLiteral("手续费金额"), vclfeeamount);
    ShowFee(false);
}

void TTransferTransactForm::ShowFee(bool AVisible)
{
    SetRowVisible(vclfeeacct, AVisible);
    SetRowVisible(vclfeeamount, AVisible);
}

void TTransferTransactForm::cbxfeeClick()
{
    if (cbxfee->isChecked()) {
        Expand();
        ShowFee(true);
        // Proposes side B's account when no fee account is picked yet; a valid pick is left as it
        // is.
        if (vclfeeacct->IntValue() < Global().Code().SC_AccountLow()
            && vclacctidb->IntValue() >= Global().Code().SC_AccountLow())
            vclfeeacct->AssignObject(AcctList(Global()), vclacctidb->IntValue());
        vclfeeamount->setFocus();
    } else {
        // Both fields must be emptied, not just hidden: HasFee reads them and does not look at the
        // check box, so a leftover amount and account would still be booked.
        vclfeeacct->ClearValue();
        vclfeeamount->SetValue(0);
        ShowFee(false);
    }
}

Money TTransferTransactForm::FeeAmount() const
{
    return Money::FromDouble(vclfeeamount->Value());
}

bool TTransferTransactForm::HasFee() const
{
    if (FeeAmount() <= Money())
        return false;
    TAcctBasicItem *account = AccountOf(vclfeeacct->IntValue());
    return account && account->IsCapitalAccount();
}

int TTransferTransactForm::FeeCurrID() const
{
    // The fee goes out in the currency the fee account moves in this
    // transfer: a multi-currency account's yuan pocket must not pay for a
    // dollar transfer.
    const int feeAcct = vclfeeacct->IntValue();
    // A currency of 0 is the initial state and falls through to the account's own currency, as
    // does an account that is on neither side of the transfer.
    if (feeAcct == vclacctidb->IntValue() && BCurrID > 0)
        return BCurrID;
    if (feeAcct == vclacctida->IntValue() && ACurrID > 0)
        return ACurrID;
    TAcctBasicItem *account = AccountOf(feeAcct);
    return account ? account->CurrID() : 0;
}

void TTransferTransactForm::EvalFromVcl()
{
    // The base runs first so that the comment set below is the one that stays. It is built from
    // the edit's text, not from the working copy, so a second call does not append the fee twice.
    TTransferBaseTransactForm::EvalFromVcl();
    if (!HasFee())
        return;
    // The base currency reads as 元; any other names itself ("2美元").
    const int currId = FeeCurrID();
    const QString unit = currId == Global().Code().SC_BASECURR() ? QStringLiteral("元") : CurrencyName(currId);
    // HasFee has already found this account, so the name lookup has an object to work on.
    FTempObject->SetComment(vclcomment->text() + QStringLiteral("--转账手续费：") + FeeAmount().ToString() + unit
                            + QStringLiteral("，出账账户：") + AccountOf(vclfeeacct->IntValue())->Name());
}

// The caller owns the result, and nothing is written until its Add is called.
std::unique_ptr<TTransact> TTransferTransactForm::BuildFee() const
{
    if (!HasFee())
        return nullptr;
    std::unique_ptr<TTransact> fee = CreateTransact(ttExpense, &Global());
    fee->SetTranDate(vcltrandate->Date());
    fee->SetAcctIDA(vclfeeacct->IntValue());
    fee->SetCurrIDA(FeeCurrID());
    fee->SetCategoryID(Global().Code().InexSysID(kTransferFeeCode));
    fee->SetCreditA(FeeAmount());
    TAcctBasicItem *a = AccountOf(vclacctida->IntValue());
    TAcctBasicItem *b = AccountOf(vclacctidb->IntValue());
    fee->SetComment((b ? b->Name() : QString()) + QStringLiteral("转") + (a ? a->Name() : QString())
                    + QStringLiteral("手续费"));
    return fee;
}

bool TTransferTransactForm::AddRecord()
{
    if (!VerifyVcl())
        return false;
    // The fee is judged before anything is written: a refused fee keeps the
    // whole entry out of the book.
    std::unique_ptr<TTransact> fee = BuildFee();
    if (fee && !fee->FitRules()) {
        HintError(vclfeeamount, fee->RulesErrorMsg());
        return false;
    }
    // The fee waits until the transfer is reported as saved, so a transfer that fails leaves no
    // lone expense behind.
    const bool result = TTransferBaseTransactForm::AddRecord();
    if (result && fee && !fee->Add())
        throw EVtError(fee->RulesErrorMsg());
    return result;
}

void TTransferTransactForm::InitUpdate()
{
    TTransferBaseTransactForm::InitUpdate();
    cbxfee->hide();
    ShowFee(false);
}
