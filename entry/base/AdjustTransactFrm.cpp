/*
 * Records a change to the balance of a money, receivable, loan or type 80 account. The two radio
 * buttons choose the side: increase is stored as a debit with CParam 0, decrease as a credit with
 * CParam 1, and InitUpdate reads them back by the same rule. The chosen account decides the button
 * captions and whether the currency can be picked. The dialog also edits records of other types
 * assigned to it, for which only the shown fields are written, and it keeps a loan account's
 * amount in step with its opening adjustment.
 */
#include "AdjustTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtListComboBox.h"
#include "VtMemoCombo.h"
#include "VtTranObjectCurrency.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"
#include "VtVclFormRelation.h"

#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The account types besides the money accounts that an adjustment posts to.
constexpr int kReceivable = 43;
constexpr int kLoan = 52;
constexpr int kRightDebt = 80;

} // namespace

TAdjustTransactForm::TAdjustTransactForm(QWidget *parent) : TTransactForm(parent)
{
    // Limits the account list to the types this dialog has a meaning for; a new type here may also
    // need captions in SetOption.
    vclacctida->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) {
        const int type = item->AcctType();
        allow = item->IsCashAccount() || type == kReceivable || type == kLoan || type == kRightDebt;
    };
    // Pick from the list only.
    vclacctida->SetEditorEnabled(false);
    vclcontactid->SetEditorEnabled(false);
    // One choice can raise both signals, so AccountChosen must give the same result when run
    // twice.
    connect(vclacctida, &TVtListCombo::Select, this, [this](int) { AccountChosen(); });
    connect(vclacctida, &QLineEdit::editingFinished, this, [this] { AccountChosen(); });

    rbtincrease = new QRadioButton(QStringLiteral("增加"));
    rbtincrease->setObjectName(QStringLiteral("rbtincrease"));
    rbtdecrease = new QRadioButton(QStringLiteral("减少"));
    rbtdecrease->setObjectName(QStringLiteral("rbtdecrease"));
    rbtincrease->setChecked(true);
    // Placed directly below the account, whose type decides the captions; the currency further
    // down goes in at the amount's position, just above it.
    AddMainRow(QString(), NewOptionRow(QStringLiteral("pnloption"), rbtincrease, rbtdecrease),
               MainRowOf(vclacctida) + 1);

    vclcurrida = new TVtCurrencyCombo(pnlmain);
    vclcurrida->setObjectName(QStringLiteral("vclcurrida"));
    AddMainRow(QStringLiteral("币种"), vclcurrida, MainRowOf(vclamounta));

    vclcontinueadd->hide();
}

// Only the captions depend on the account type; the side each button posts to does not. On a loan
// account the increase button therefore reads as a falling debt, because a debit reduces what is
// owed.
void TAdjustTransactForm::SetOption()
{
    const int id = vclacctida->IntValue();
    if (!IsAccountID(id))
        return;
    switch (AcctList(Global())->GetAcctType(id)) {
    case kLoan:
        rbtincrease->setText(QStringLiteral("负债减少"));
        rbtdecrease->setText(QStringLiteral("负债增加"));
        break;
    case kReceivable:
        rbtincrease->setText(QStringLiteral("债权增加"));
        rbtdecrease->setText(QStringLiteral("债权减少"));
        break;
    default:
        rbtincrease->setText(QStringLiteral("增加"));
        rbtdecrease->setText(QStringLiteral("减少"));
        break;
    }
}

// Chooses the currency to show. A single-currency account always shows its own. A multi-currency
// one takes ACurrID if that is a real currency, else keeps a valid one already picked, else falls
// back to the account's own.
void TAdjustTransactForm::ShowAccountCurrency(int ACurrID)
{
    TAcctBasicItem *account = AcctList(Global())->FindItemID(vclacctida->IntValue());
    if (!account)
        return;
    AMultiCurr = account->MultiCurr();
    if (!AMultiCurr)
        vclcurrida->AssignObject(Global().CurrencyList(), account->CurrID());
    else if (ACurrID >= Global().Code().SC_CurrencyLow())
        vclcurrida->AssignObject(Global().CurrencyList(), ACurrID);
    else if (vclcurrida->IntValue() < Global().Code().SC_CurrencyLow())
        vclcurrida->AssignObject(Global().CurrencyList(), account->CurrID());
    // With a single currency there is nothing to choose, so the field is locked.
    vclcurrida->setEnabled(AMultiCurr);
}

void TAdjustTransactForm::AccountChosen()
{
    if (!IsAccountID(vclacctida->IntValue()))
        return;
    // 0 means no stored currency to show, so a valid earlier pick survives a change to another
    // multi-currency account.
    ShowAccountCurrency(0);
    SetOption();
}

void TAdjustTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    AMultiCurr = false;
}

void TAdjustTransactForm::InitAdd()
{
    TTransactForm::InitAdd();
    // Repeated after the inherited step, so the control ends up hidden whatever that step did to
    // it.
    vclcontinueadd->hide();
    if (IsAccountID(FTempObject->AcctIDA())) {
        ShowAccountCurrency(FTempObject->CurrIDA());
        SetOption();
    }
}

void TAdjustTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    // Account and direction are fixed once stored; only the amount, date, texts and, if allowed,
    // the currency can be edited.
    vclacctida->setEnabled(false);
    rbtincrease->setEnabled(false);
    rbtdecrease->setEnabled(false);
    // CParam tells which side holds the amount; the other side is not read.
    if (FTempObject->CParam() == 1) {
        SetAmountValue(FTempObject->CreditA());
        rbtdecrease->setChecked(true);
    } else {
        SetAmountValue(FTempObject->DebitA());
        rbtincrease->setChecked(true);
    }
    ShowAccountCurrency(FTempObject->CurrIDA());
    SetOption();
}

void TAdjustTransactForm::Verify(bool &AResult)
{
    TTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // A value below the lowest currency ID means none is chosen; the list is opened so that the
    // user can pick one at once.
    if (vclcurrida->IntValue() < Global().Code().SC_CurrencyLow()) {
        vclcurrida->setFocus();
        vclcurrida->DropDown();
        AResult = false;
    }
}

// True when the record has another type whose registered form class is this one. Without a
// transaction the type counts as ttAdjust and the answer is false.
bool TAdjustTransactForm::StandsInForOwnType() const
{
    const TTranType type = FTransact ? FTransact->TranType() : ttAdjust;
    return type != ttAdjust && GetTransactFormClassName(type) == QLatin1String(metaObject()->className());
}

void TAdjustTransactForm::EvalFromVcl()
{
    // Must be decided before the inherited evaluation, which would write fields this dialog does
    // not show for such a record.
    if (FActionState == asUpdate && StandsInForOwnType()) {
        EvalShownFieldsOnly();
        return;
    }
    TTransactForm::EvalFromVcl();
    const Money amount = AmountValue();
    // The unused side is set to zero explicitly, so changing direction leaves no old amount
    // behind: a decrease of 50 gives debit 0, credit 50, CParam 1.
    if (rbtincrease->isChecked()) {
        FTempObject->SetDebitA(amount);
        FTempObject->SetCreditA(Money());
        FTempObject->SetCParam(0);
    } else {
        FTempObject->SetDebitA(Money());
        FTempObject->SetCreditA(amount);
        FTempObject->SetCParam(1);
    }
    FTempObject->SetCurrIDA(vclcurrida->IntValue());
}

void TAdjustTransactForm::EvalShownFieldsOnly()
{
    // A stored record of a type without a dialog of its own (a fund
    // conversion) keeps everything this dialog does not show: its other
    // account, objects, quantity, price, fee and flags. Only the date, the
    // amount on its own side, the currency of a multi-currency account and
    // the texts change.
    TTransact &t = *FTempObject;
    // Has to come first: it copies the whole stored record, and the lines below then replace
    // single fields.
    t.Assign(*FOrginObject);
    t.SetTranDate(vcltrandate->Date());
    t.SetPayee(vclcontactid->text().trimmed());
    t.SetComment(vclcomment->text());
    t.SetTranTag(vclTrantag->text().trimmed());
    // The side comes from the stored flag, not from the radio buttons.
    if (t.CParam() == 1)
        t.SetCreditA(AmountValue());
    else
        t.SetDebitA(AmountValue());
    if (AMultiCurr)
        t.SetCurrIDA(vclcurrida->IntValue());
}

bool TAdjustTransactForm::UpdateRecord()
{
    // The record is saved first; if that fails, the loan amount is not touched.
    const bool result = TTransactForm::UpdateRecord();
    if (!result)
        return result;
    const int acctId = FTempObject->AcctIDA();
    auto *loan = dynamic_cast<TAcctRightDebtItem *>(AcctList(Global())->FindItemID(acctId));
    const int type = AcctList(Global())->GetAcctType(acctId);
    // Goes on only for a receivable or loan account that is a TAcctRightDebtItem; the cast gives
    // null for a missing account as well.
    if (!loan || (type != kReceivable && type != kLoan))
        return result;
    // The loan amount follows the account's opening adjustment: its first
    // transaction by date, when that is the one just edited.
    auto q = Global().OpenSql(
        QStringLiteral("SELECT TranID,TranType  FROM TranRecord WHERE AcctIDA=:ID ORDER BY TranDate  LIMIT 1"),
        QVariantList{acctId});
    const bool opening = !q->Eof() && NullToInt(q->Value(QStringLiteral("TranType"))) == int(ttAdjust)
                         && NullToInt(q->Value(QStringLiteral("TranID"))) == FTempObject->TranID();
    // Closed before the account is changed, as the answer is already held in opening.
    Global().CloseSql(q);
    // One side of an adjustment is zero, so the sum is the amount in either direction: 0 + 50 =
    // 50. The loan amount is written only if this differs from the sum before the edit.
    const Money amount = FTempObject->DebitA() + FTempObject->CreditA();
    if (opening && amount != FOrginObject->DebitA() + FOrginObject->CreditA())
        loan->SetLoanAmount(amount);
    return result;
}
