/*
 * Gives the transaction dialog a cash side B: a money account, with an amount and currency of its
 * own that appear when needed. A change of either account runs CheckCapitalCurrency, which settles
 * the currency and the visibility of the two extra rows. That visibility matters on saving,
 * because EvalCapitalSide copies amount A into a hidden amount B. FISBuy selects debit or credit
 * both when a record is loaded and when it is booked, so InitUpdate and EvalCapitalSide have to
 * stay mirror images.
 */
#include "CapitalToUnTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

TCapitalToUnTransactForm::TCapitalToUnTransactForm(QWidget *parent) : TTransactForm(parent)
{
    SetRowCaption(vclacctida, QStringLiteral("资产账户"));
    SetRowCaption(vclamounta, QStringLiteral("资产金额"));

    vclacctidb = new TVtAcctCombo(pnlmain);
    vclacctidb->setObjectName(QStringLiteral("vclacctidb"));
    vclacctidb->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCashAccount(); };
    AddMainRow(QStringLiteral("资金账户"), vclacctidb, MainRowOf(vclacctida) + 1);
    lblacctidb = qobject_cast<QLabel *>(MainLayout->labelForField(vclacctidb));
    lblacctidb->setObjectName(QStringLiteral("lblacctidb"));

    vclcapitalcurrid = new TVtCurrencyCombo(pnlmain);
    vclcapitalcurrid->setObjectName(QStringLiteral("vclcapitalcurrid"));
    AddMainRow(QStringLiteral("资金币种"), vclcapitalcurrid, MainRowOf(vclamounta) + 1);

    vclamountb = NewNumberEdit("vclamountb");
    VtSetTextRole(vclamountb, QStringLiteral("money"));
    // The currency row must already be in the layout, since this row takes its position from it.
    AddMainRow(QStringLiteral("资金金额"), vclamountb, MainRowOf(vclcapitalcurrid) + 1);
    lblamountb = qobject_cast<QLabel *>(MainLayout->labelForField(vclamountb));
    lblamountb->setObjectName(QStringLiteral("lblamountb"));

    // Select covers a pick from the list and editingFinished covers Enter or leaving the field.
    // One change may therefore run the check twice, which is harmless because the second run keeps
    // the currency settled by the first.
    for (TVtAcctCombo *combo : {vclacctida, vclacctidb}) {
        connect(combo, &TVtListCombo::Select, this, [this](int) { CheckCapitalCurrency(); });
        connect(combo, &QLineEdit::editingFinished, this, [this] { CheckCapitalCurrency(); });
    }
    SetRowVisible(vclcapitalcurrid, false);
    SetRowVisible(vclamountb, false);
}

TVtCalcEdit *TCapitalToUnTransactForm::NewNumberEdit(const char *AName)
{
    auto *edit = new TVtCalcEdit(pnlmain);
    edit->setObjectName(QString::fromLatin1(AName));
    return edit;
}

TVtCalcEdit *TCapitalToUnTransactForm::NewPriceEdit(const char *AName)
{
    TVtCalcEdit *edit = NewNumberEdit(AName);
    edit->SetDecimalPlaces(4);
    return edit;
}

void TCapitalToUnTransactForm::SetRowCaption(QWidget *AField, const QString &ACaption)
{
    // A field sits in one of the two layouts. The other gives a null label, which the cast passes
    // on as null, so that layout is skipped.
    for (QFormLayout *layout : {MainLayout, ExpandLayout}) {
        if (auto *label = qobject_cast<QLabel *>(layout->labelForField(AField)))
            label->setText(VtFormLabel(ACaption));
    }
}

Money TCapitalToUnTransactForm::EditMoney(TVtCalcEdit *AEdit)
{
    return Money::FromDouble(AEdit->Value());
}

void TCapitalToUnTransactForm::SetEditMoney(TVtCalcEdit *AEdit, Money AValue)
{
    AEdit->SetValue(AValue.ToDouble());
}

TAcctBasicItem *TCapitalToUnTransactForm::PickedAcct(TVtAcctCombo *ACombo) const
{
    const int id = ACombo->IntValue();
    // An ID below SC_AccountLow does not denote an account, so it is answered with null without a
    // lookup.
    if (id < Global().Code().SC_AccountLow())
        return nullptr;
    return AcctList(Global())->FindItemID(id);
}

void TCapitalToUnTransactForm::ShowCapitalCurrency(int ACurrID, bool AEnabled)
{
    SetRowVisible(vclcapitalcurrid, true);
    SetRowVisible(vclamountb, true);
    vclcapitalcurrid->AssignObject(Global().CurrencyList(), ACurrID);
    vclcapitalcurrid->setEnabled(AEnabled);
}

void TCapitalToUnTransactForm::HideCapitalCurrency()
{
    // With FAlwaysCurrVisible set the rows stay on screen, but the currency picker is still
    // locked.
    if (!FAlwaysCurrVisible) {
        SetRowVisible(vclcapitalcurrid, false);
        SetRowVisible(vclamountb, false);
    }
    vclcapitalcurrid->setEnabled(false);
}

// Hides the cash rows first and shows them again when needed, so the early returns leave them
// hidden unless FAlwaysCurrVisible is set. Example: an asset in yuan and a single-currency dollar
// account show the rows with the picker locked on dollars; two yuan accounts keep them hidden; a
// multi-currency account shows them with the picker open to choice.
void TCapitalToUnTransactForm::CheckCapitalCurrency()
{
    HideCapitalCurrency();
    if (vclacctidb->IntValue() < Global().Code().SC_AccountLow())
        return;
    TAcctBasicItem *cash = AcctList(Global())->FindItemID(vclacctidb->IntValue());
    if (!cash)
        return;
    const bool multi = cash->MultiCurr();
    // A multi-currency account keeps the currency already picked for it.
    const int picked = vclcapitalcurrid->IntValue();
    const int currB = multi && IsCurrencyID(picked) ? picked : cash->CurrID();
    // Filled even when the rows stay hidden, because EvalCapitalSide books the currency from this
    // picker.
    vclcapitalcurrid->AssignObject(Global().CurrencyList(), currB);
    if (vclacctida->IntValue() >= Global().Code().SC_AccountLow()) {
        TAcctBasicItem *asset = AcctList(Global())->FindItemID(vclacctida->IntValue());
        if (!asset)
            return;
        if (multi || currB != asset->CurrID())
            ShowCapitalCurrency(currB, multi);
    } else if (multi) {
        // Without an asset account there is no currency to compare with, so the rows depend on the
        // money account alone.
        ShowCapitalCurrency(currB, multi);
    }
}

void TCapitalToUnTransactForm::PresetRelatedAccount()
{
    TAcctBasicItem *asset = PickedAcct(vclacctida);
    if (asset && asset->RelateAcct() >= Global().Code().SC_AccountLow() && IsAccountID(asset->RelateAcct()))
        vclacctidb->AssignObject(AcctList(Global()), asset->RelateAcct());
    // Runs even when no related account was put in, so the rows match whatever the picker holds.
    CheckCapitalCurrency();
}

void TCapitalToUnTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    vclacctidb->ClearValue();
    vclamountb->Clear();
    vclcapitalcurrid->ClearValue();
}

void TCapitalToUnTransactForm::InitAdd()
{
    TTransactForm::InitAdd();
    // A starting proposal: CheckCapitalCurrency keeps it if a multi-currency account is picked
    // later, and replaces it with the account's own currency otherwise.
    if (TAcctBasicItem *asset = PickedAcct(vclacctida))
        vclcapitalcurrid->AssignObject(Global().CurrencyList(), asset->CurrID());
}

void TCapitalToUnTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    const int low = Global().Code().SC_AccountLow();
    TTransact &t = *FTempObject;
    // The sides count as reversed when B holds an account while A is empty or is itself a cash
    // account. This must come before the cash fields are filled, as they read the swapped copy.
    if (t.AcctIDB() >= low && (t.AcctIDA() < low || AcctList(Global())->IsCashAccount(t.AcctIDA()))) {
        // A record handed over from its money side: the asset goes to side A
        // and both pickers show the swapped copy.
        SwapAcctSides(t);
        if (t.AcctIDA() >= low)
            vclacctida->AssignObject(AcctList(Global()), t.AcctIDA());
        else
            vclacctida->ClearValue();
    }
    if (t.AcctIDB() >= low) {
        vclacctidb->AssignObject(AcctList(Global()), t.AcctIDB());
        vclcapitalcurrid->AssignObject(Global().CurrencyList(), t.CurrIDB());
        TAcctBasicItem *cash = AcctList(Global())->FindItemID(t.AcctIDB());
        // A multi-currency account leaves the currency open to change; a single-currency one that
        // differs from A shows its currency locked.
        if (cash && cash->MultiCurr())
            ShowCapitalCurrency(t.CurrIDB(), true);
        else if (t.CurrIDA() != t.CurrIDB())
            ShowCapitalCurrency(t.CurrIDB(), false);
    }
    // Reads back the fields that EvalCapitalSide writes for the same FISBuy; changing one without
    // the other would load amounts from the wrong side.
    if (FISBuy) {
        SetAmountValue(t.DebitA());
        SetEditMoney(vclamountb, t.CreditB());
    } else {
        SetAmountValue(t.CreditA());
        SetEditMoney(vclamountb, t.DebitB());
    }
}

bool TCapitalToUnTransactForm::RequirePick(bool APicked, TVtListCombo *ACombo, bool &AResult)
{
    // AResult is left untouched on success, so an earlier refusal stands.
    if (APicked)
        return true;
    ACombo->setFocus();
    ACombo->DropDown();
    AResult = false;
    return false;
}

bool TCapitalToUnTransactForm::RequireField(bool ACondition, QWidget *AField, const QString &AText, bool &AResult)
{
    if (ACondition)
        return true;
    HintError(AField, AText);
    AResult = false;
    return false;
}

void TCapitalToUnTransactForm::Verify(bool &AResult)
{
    TTransactForm::Verify(AResult);
    if (!AResult)
        return;
    TAcctBasicItem *cash = PickedAcct(vclacctidb);
    if (cash && cash->MultiCurr() && vclcapitalcurrid->IntValue() < Global().Code().SC_CurrencyLow()) {
        // The picker may be locked at this point, and a disabled widget cannot take the focus.
        vclcapitalcurrid->setEnabled(true);
        vclcapitalcurrid->setFocus();
        vclcapitalcurrid->DropDown();
        AResult = false;
    }
}

void TCapitalToUnTransactForm::EvalCapitalSide()
{
    TTransact &t = *FTempObject;
    t.SetAcctIDB(vclacctidb->IntValue());
    // isHidden tells whether the row itself was hidden, while isVisible would also be false when a
    // parent is not on screen and would then overwrite an amount the user entered.
    if (vclamountb->isHidden())
        SetEditMoney(vclamountb, AmountValue());
    const Money amountA = AmountValue();
    const Money amountB = EditMoney(vclamountb);
    // Example: buying for 100 dollars paid with 700 yuan gives DebitA 100 and CreditB 700; with
    // FISBuy false the same figures go to CreditA and DebitB. The opposite fields are zeroed so
    // that an edited record keeps no amount from the other direction.
    if (FISBuy) {
        t.SetDebitA(amountA);
        t.SetCreditA(Money());
        t.SetDebitB(Money());
        t.SetCreditB(amountB);
    } else {
        t.SetDebitA(Money());
        t.SetCreditA(amountA);
        t.SetDebitB(amountB);
        t.SetCreditB(Money());
    }
    t.SetCurrIDB(vclcapitalcurrid->IntValue());
    t.SetCashAcctName(vclacctidb->text());
    // With no money account picked, side B must carry no amount, so the values set above are taken
    // back while side A stays booked.
    if (t.AcctIDB() < Global().Code().SC_AccountLow()) {
        t.SetDebitB(Money());
        t.SetCreditB(Money());
    }
}

void TCapitalToUnTransactForm::EvalFromVcl()
{
    // The base fills the working copy first; the cash side then sets its fields on top.
    TTransactForm::EvalFromVcl();
    EvalCapitalSide();
}
