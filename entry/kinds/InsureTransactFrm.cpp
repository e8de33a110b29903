/*
 * Books premiums, refunds, surrenders, yields and value corrections of insurance policies. The
 * picked policy decides the path: one with a cash value is saved with CParam 0 and its change on
 * side A, one without is saved with CParam 1 and a category. The derived constructors set FISBuy
 * and FSysCategoryCode, which the shared InitAdd, InitUpdate and EvalFromVcl read later to choose
 * the side and the starting category. Each EvalFromVcl runs the inherited one first and then
 * overwrites fields of FTempObject, so that order must stay.
 */
#include "InsureTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kInsureAcctType = 24;
// These are system codes, not category IDs: InexSysID turns them into the ID that the picker is
// given.
constexpr int kPremiumCode = 144;
constexpr int kRefundCode = 143;
constexpr int kYieldCode = 110;

void PoliciesOnly(TAcctBasicItem *item, bool &allow)
{
    allow = item->AcctType() == kInsureAcctType;
}

// A null item is allowed: dynamic_cast then yields null, as it does for an account of another
// class, and the answer is false. PolicyHasCashValue relies on this while no policy is picked.
bool HasCashValue(TAcctBasicItem *item)
{
    auto *policy = dynamic_cast<TAcctInsureItem *>(item);
    return policy && policy->CashValue();
}

} // namespace

TInsureBaseTransactForm::TInsureBaseTransactForm(QWidget *parent) : TCapitalToUnTransactForm(parent)
{
    vclacctida->OnFilterAccount = PoliciesOnly;
    // Money accounts, and the policies that hold a cash value.
    vclacctidb->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) {
        allow = item->IsCashAccount() || HasCashValue(item);
    };
    SetRowCaption(vclacctida, QStringLiteral("保险账户"));
    SetRowCaption(vclamounta, QStringLiteral("金额"));

    vclcategoryid = new TVtInexCategoryCombo(pnlmain);
    vclcategoryid->setObjectName(QStringLiteral("vclcategoryid"));
    AddMainRow(QStringLiteral("收支类别"), vclcategoryid, MainRowOf(vclamounta) + 1);
    SetRowVisible(vclcategoryid, false);

    vclcashvalue = NewNumberEdit("vclcashvalue");
    VtSetTextRole(vclcashvalue, QStringLiteral("money"));
    vclcashvalue->SetDisplayFormat(QStringLiteral(",0.00"));
    AddMainRow(QStringLiteral("现金价值"), vclcashvalue, MainRowOf(vclcategoryid) + 1);

    // The lambdas call the virtual SwitchControls, so a derived dialog's override answers these
    // signals too.
    connect(vclacctida, &QLineEdit::editingFinished, this, [this] { SwitchControls(); });
    connect(vclacctida, &TVtListCombo::Select, this, [this](int) { SwitchControls(); });
}

// With an empty cash value, an amount of 100 sets it to 100, and a change to 120 takes it along to
// 120. If 80 is then typed as the cash value, a later amount of 150 leaves the 80, because it is
// neither zero nor the 120 last followed.
void TInsureBaseTransactForm::WorkOutFigures()
{
    const Money amount = AmountValue();
    if (amount == FCashValueFrom)
        return;
    // The cash value follows the amount while it is still the amount it
    // followed (or none): one typed by hand stays.
    const Money cashValue = EditMoney(vclcashvalue);
    if (cashValue.IsZero() || cashValue == FCashValueFrom)
        SetEditMoney(vclcashvalue, amount);
    FCashValueFrom = amount;
}

// Takes the present amount as already followed, so WorkOutFigures leaves the cash value alone
// until the amount changes.
void TInsureBaseTransactForm::RememberFigureInputs()
{
    FCashValueFrom = AmountValue();
}

TAcctInsureItem *TInsureBaseTransactForm::PickedPolicy() const
{
    return dynamic_cast<TAcctInsureItem *>(PickedAcct(vclacctida));
}

bool TInsureBaseTransactForm::PolicyHasCashValue() const
{
    return HasCashValue(PickedPolicy());
}

// The two rows exclude each other: showing one hides the other.
void TInsureBaseTransactForm::ShowCashValue(bool ACashValue)
{
    SetRowVisible(vclcashvalue, ACashValue);
    SetRowVisible(vclcategoryid, !ACashValue);
}

// Without a picked policy the rows stay as they are, since there is nothing to decide by.
void TInsureBaseTransactForm::SwitchControls()
{
    if (PickedPolicy())
        ShowCashValue(PolicyHasCashValue());
}

void TInsureBaseTransactForm::InitVcl()
{
    TCapitalToUnTransactForm::InitVcl();
    vclcashvalue->SetValue(0);
    vclcategoryid->ClearValue();
}

void TInsureBaseTransactForm::InitAdd()
{
    TCapitalToUnTransactForm::InitAdd();
    // The starting category is assigned only if the system code resolves to a valid category ID;
    // otherwise the picker stays as it was.
    if (const int category = Global().Code().InexSysID(FSysCategoryCode); IsCategoryID(category))
        vclcategoryid->AssignObject(Global().InexCategoryList(), category);
    SwitchControls();
    TAcctInsureItem *policy = PickedPolicy();
    // The policy's related account is offered as side B only when it is a capital account. The
    // currency check comes after this, because side B may just have changed.
    if (policy && AcctList(Global())->IsCapitalAccount(policy->RelateAcct()))
        vclacctidb->AssignObject(AcctList(Global()), policy->RelateAcct());
    CheckCapitalCurrency();
}

void TInsureBaseTransactForm::InitUpdate()
{
    TCapitalToUnTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // The stored CParam picks the row here, not the policy, so the record opens in the form in
    // which it was booked.
    if (t.CParam() == 1) {
        ShowCashValue(false);
        if (IsCategoryID(t.CategoryID()))
            vclcategoryid->AssignObject(Global().InexCategoryList(), t.CategoryID());
    } else {
        ShowCashValue(true);
        vclcashvalue->SetValue((FISBuy ? t.DebitA() : t.CreditA()).ToDouble());
    }
    // A record written without its amount (books of earlier versions) shows
    // what its money account paid or received, so saving it keeps the money.
    const Money moneySide = FISBuy ? t.CreditB() : t.DebitB();
    SetAmountValue(t.Amount().IsZero() ? moneySide : t.Amount());
}

// The category is demanded only for a picked policy without a cash value, as EvalFromVcl stores
// category 0 for the other kind.
void TInsureBaseTransactForm::Verify(bool &AResult)
{
    TCapitalToUnTransactForm::Verify(AResult);
    if (!AResult || !PickedPolicy() || PolicyHasCashValue())
        return;
    RequireField(IsCategoryID(vclcategoryid->IntValue()), vclcategoryid, QStringLiteral("请选择收支类别！"), AResult);
}

void TInsureBaseTransactForm::EvalFromVcl()
{
    TCapitalToUnTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    // A premium of 1000 that raises the cash value by 800 gives DebitA 800 and Amount 1000; for a
    // refund the cash value goes to CreditA instead. The opposite field is cleared, so a record
    // never carries both.
    if (PolicyHasCashValue()) {
        const Money cashValue = EditMoney(vclcashvalue);
        t.SetCParam(0);
        t.SetCategoryID(0);
        t.SetDebitA(FISBuy ? cashValue : Money());
        t.SetCreditA(FISBuy ? Money() : cashValue);
    } else {
        t.SetCParam(1);
        t.SetCategoryID(vclcategoryid->IntValue());
        t.SetDebitA(Money());
        t.SetCreditA(Money());
    }
    t.SetAmount(AmountValue());
}

// ---------------------------------------------------------------------------

TInsurePayTransactForm::TInsurePayTransactForm(QWidget *parent) : TInsureBaseTransactForm(parent)
{
    FISBuy = true;
    FSysCategoryCode = kPremiumCode;
    SetRowCaption(vclamounta, QStringLiteral("缴纳金额"));
    SetRowCaption(vclcashvalue, QStringLiteral("现金价值增加"));
}

TInsureGatherTransactForm::TInsureGatherTransactForm(QWidget *parent) : TInsurePayTransactForm(parent)
{
    // The base constructor has already set the premium values, so these assignments must replace
    // them. The surrender dialog inherits the results.
    FISBuy = false;
    FSysCategoryCode = kRefundCode;
    SetRowCaption(vclamounta, QStringLiteral("返还金额"));
    SetRowCaption(vclcategoryid, QStringLiteral("收入类别"));
    SetRowCaption(vclcashvalue, QStringLiteral("现金价值减少"));
}

TInsureCancelTransactForm::TInsureCancelTransactForm(QWidget *parent) : TInsureGatherTransactForm(parent)
{
    SetRowCaption(vclamounta, QStringLiteral("退保金额"));
}

// ---------------------------------------------------------------------------

TInsureBonusTransactForm::TInsureBonusTransactForm(QWidget *parent) : TInsureBaseTransactForm(parent)
{
    FISBuy = false;
    FSysCategoryCode = kYieldCode;
    SetRowCaption(vclamounta, QStringLiteral("金额"));
    ShowCashValue(false);
}

// Keeps the category row whatever policy is picked, because a yield is booked on a category even
// when the policy has a cash value.
void TInsureBonusTransactForm::SwitchControls()
{
    ShowCashValue(false);
}

void TInsureBonusTransactForm::Verify(bool &AResult)
{
    TInsureBaseTransactForm::Verify(AResult);
    if (!AResult)
        return;
    const int cash = vclacctidb->IntValue();
    const bool cashPicked = cash >= Global().Code().SC_AccountLow();
    const bool cashValue = PolicyHasCashValue();
    // Only a policy with a cash value may go without a money account, as the yield can then stay
    // in it. The side B filter also admits such policies, hence the next check that the policy is
    // not its own counterpart.
    if (!RequireField(cashValue || cashPicked, vclacctidb, QStringLiteral("请选择资金账户！"), AResult))
        return;
    RequireField(!(cashPicked && cash == vclacctida->IntValue()), vclacctidb, QStringLiteral("请正确选择资金账户！"),
                 AResult);
}

void TInsureBonusTransactForm::EvalFromVcl()
{
    TInsureBaseTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    // The inherited method has just set the category to 0 for a policy with a cash value, so it is
    // set again here, falling back to the system yield category. A yield of 50 without a money
    // account becomes DebitA 50.
    if (PolicyHasCashValue()) {
        const int picked = vclcategoryid->IntValue();
        t.SetCategoryID(IsCategoryID(picked) ? picked : Global().Code().InexSysID(kYieldCode));
        if (t.AcctIDB() < Global().Code().SC_AccountLow()) {
            // No money account: the yield stays in the policy.
            t.SetDebitA(AmountValue());
            t.SetCreditA(Money());
            return;
        }
    }
    // With a money account the policy's value does not change, so whatever the inherited method
    // booked from the cash value edit is cleared.
    t.SetDebitA(Money());
    t.SetCreditA(Money());
}

// ---------------------------------------------------------------------------

TInsureAdjustTransactForm::TInsureAdjustTransactForm(QWidget *parent) : TAdjustTransactForm(parent)
{
    vclacctida->OnFilterAccount = PoliciesOnly;
    // The cast gives null if the row has no QLabel, and the caption is then left alone.
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(vclcurrida)))
        label->setText(VtFormLabel(QStringLiteral("币种")));
}

void TInsureAdjustTransactForm::InitAdd()
{
    TAdjustTransactForm::InitAdd();
    vclcontinueadd->show();
}

void TInsureAdjustTransactForm::InitUpdate()
{
    TAdjustTransactForm::InitUpdate();
    SetAmountValue(FTempObject->Amount());
}

// Amount is stored besides what the balance adjustment writes, because InitUpdate fills the amount
// field from it.
void TInsureAdjustTransactForm::EvalFromVcl()
{
    TAdjustTransactForm::EvalFromVcl();
    FTempObject->SetAmount(AmountValue());
}
