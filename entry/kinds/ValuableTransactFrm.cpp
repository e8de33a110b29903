/*
 * Builds the entry dialogs for asset accounts: buying, selling, adding, adjusting the value, and
 * booking income or expense for an asset. They share one account filter on side A and differ in
 * how the asset moves. Buying and adding debit it, selling credits it, an adjustment does either,
 * and income or expense leaves both of its sides at zero. InitUpdate reads a record back from the
 * fields that EvalFromVcl wrote, so the two have to be changed together. EvalFromVcl lets the base
 * fill the record first and then sets the asset's own fields over it.
 */
#include "ValuableTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

constexpr int kValuableAcctType = 44;

// Reads the item without a check, so it needs a non-null one.
void ValuablesOnly(TAcctBasicItem *item, bool &allow)
{
    allow = item->AcctType() == kValuableAcctType;
}

// Does nothing for a field whose row has no QLabel.
void SetCaption(QFormLayout *layout, QWidget *field, const QString &caption)
{
    if (auto *label = qobject_cast<QLabel *>(layout->labelForField(field)))
        label->setText(VtFormLabel(caption));
}

} // namespace

// ---------------------------------------------------------------------------
// Buy, sell, add

TValuableBuyTransactForm::TValuableBuyTransactForm(QWidget *parent) : TMultiCashTransactForm(parent)
{
    vclacctida->OnFilterAccount = ValuablesOnly;
    SetCaption(MainLayout, vclacctida, QStringLiteral("资产账户"));
    SetCaptions(QStringLiteral("资产价值"), QStringLiteral("支付账户"), QStringLiteral("支付账户："),
                QStringLiteral("支付账户"));
    // Kept by the plain buy dialog; the sell and add constructors clear it again. InitVcl reads it
    // later, so the last constructor to run decides.
    FCaption = QStringLiteral("重大资产买入");
}

void TValuableBuyTransactForm::InitVcl()
{
    TMultiCashTransactForm::InitVcl();
    // An empty caption leaves the title as the base has it.
    if (!FCaption.isEmpty())
        SetFormTitle(TitlePrefix() + FCaption);
}

// Runs once in this constructor and again in the derived ones, whose captions replace these. The
// middle grid heading is the one that varies; the amount stays in the third column.
void TValuableBuyTransactForm::SetCaptions(const QString &AAmount, const QString &ACash, const QString &AGridHead,
                                           const QString &AGridColumn)
{
    SetCaption(MainLayout, vclamounta, AAmount);
    lblacctidb->setText(VtFormLabel(ACash));
    lblgridhead->setText(AGridHead);
    gridmain->SetHeaders({QStringLiteral("账号"), AGridColumn, QStringLiteral("金额")});
}

void TValuableBuyTransactForm::InitUpdate()
{
    TMultiCashTransactForm::InitUpdate();
    // A sale is stored on the credit side and the other kinds on the debit side, so the flag picks
    // the side to read.
    SetAmountValue(FSelling ? FTempObject->CreditA() : FTempObject->DebitA());
}

void TValuableBuyTransactForm::EvalFromVcl()
{
    TMultiCashTransactForm::EvalFromVcl();
    if (FSelling) {
        // The debit side is cleared so that the asset moves one way: a value drop of 800 is saved
        // as DebitA 0 and CreditA 800.
        FTempObject->SetDebitA(Money());
        FTempObject->SetCreditA(AmountValue());
    } else {
        FTempObject->SetDebitA(AmountValue());
    }
}

TValuableSellTransactForm::TValuableSellTransactForm(QWidget *parent) : TValuableBuyTransactForm(parent)
{
    // The flag is read when a record is loaded or saved, so setting it after the base constructor
    // is early enough.
    FSelling = true;
    FCaption.clear();
    SetCaptions(QStringLiteral("价值减少"), QStringLiteral("收款账户"), QStringLiteral("收款账户："),
                QStringLiteral("资金账户"));
    cbxmultiacct->setText(QStringLiteral("收款到多个账户"));
}

TValuableAddTransactForm::TValuableAddTransactForm(QWidget *parent) : TValuableBuyTransactForm(parent)
{
    // An addition is booked just like a purchase, since FSelling stays false; title and captions
    // make the difference.
    FCaption.clear();
    SetCaptions(QStringLiteral("资产价值"), QStringLiteral("支付账户"), QStringLiteral("支付账户："),
                QStringLiteral("资金账户"));
}

// ---------------------------------------------------------------------------
// Adjustment

TValuableAdjustTransactForm::TValuableAdjustTransactForm(QWidget *parent) : TTransactForm(parent)
{
    vclacctida->OnFilterAccount = ValuablesOnly;
    SetCaption(MainLayout, vclacctida, QStringLiteral("资产账户"));
    SetCaption(MainLayout, vclamounta, QStringLiteral("价值"));

    rbtincrease = new QRadioButton(QStringLiteral("增加"));
    rbtincrease->setObjectName(QStringLiteral("rbtincrease"));
    rbtdecrease = new QRadioButton(QStringLiteral("减少"));
    rbtdecrease->setObjectName(QStringLiteral("rbtdecrease"));
    // An increase is the choice a new dialog starts with.
    rbtincrease->setChecked(true);
    AddMainRow(QString(), NewOptionRow(QStringLiteral("pnloption"), rbtincrease, rbtdecrease),
               MainRowOf(vclacctida) + 1);

    // The cost is entered apart from the change in value and does not follow it.
    vclcost = new TVtCalcEdit(pnlmain);
    vclcost->setObjectName(QStringLiteral("vclcost"));
    VtSetTextRole(vclcost, QStringLiteral("money"));
    vclcost->SetDisplayFormat(QStringLiteral(",0.00"));
    AddMainRow(QStringLiteral("成本金额"), vclcost, MainRowOf(vclamounta) + 1);
}

void TValuableAdjustTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    SetFormTitle(TitlePrefix() + QStringLiteral("资产价值调整"));
    // Starts both figures at zero, so that nothing of an earlier record shows; InitUpdate
    // overwrites them for a stored one.
    SetAmountValue(Money());
    vclcost->SetValue(0);
}

void TValuableAdjustTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // One of the two sides is zero after a save, so the sum is the value whichever way it went.
    SetAmountValue(t.DebitA() + t.CreditA());
    vclcost->SetValue(t.Amount().ToDouble());
    // The direction comes from CParam, not from the sides: with a value of 0 both sides are zero
    // and could not tell. A CParam other than 1 counts as an increase.
    if (t.CParam() == 1)
        rbtdecrease->setChecked(true);
    else
        rbtincrease->setChecked(true);
}

void TValuableAdjustTransactForm::EvalFromVcl()
{
    TTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    // The cost goes into Amount in both directions. An increase of 2000 with a cost of 1500 is
    // saved as CParam 0, DebitA 2000, CreditA 0 and Amount 1500.
    t.SetAmount(Money::FromDouble(vclcost->Value()));
    if (rbtincrease->isChecked()) {
        t.SetCParam(0);
        t.SetDebitA(AmountValue());
        t.SetCreditA(Money());
    } else {
        // A decrease swaps the sides and sets CParam to 1. Both sides are written each time, so
        // changing the direction of a stored record leaves nothing on the old side.
        t.SetCParam(1);
        t.SetDebitA(Money());
        t.SetCreditA(AmountValue());
    }
}

// ---------------------------------------------------------------------------
// Income and expense

TValuableInexTransactForm::TValuableInexTransactForm(QWidget *parent) : TCapitalToUnTransactForm(parent)
{
    vclacctida->OnFilterAccount = ValuablesOnly;
    vclcategoryid = new TVtInexCategoryCombo(pnlmain);
    vclcategoryid->setObjectName(QStringLiteral("vclcategoryid"));
    vclcategoryid->SetIncomeFirst(false);
    AddMainRow(QStringLiteral("收支类别"), vclcategoryid, MainRowOf(vclacctidb) + 1);
    connect(vclcategoryid, &TVtListCombo::Select, this, [this](int) { vclcategoryidSelect(); });

    SetRowCaption(vclamountb, QStringLiteral("金额"));
    vclamountb->SetDisplayFormat(QStringLiteral(",0.00"));
    // The money side carries the amount; the asset side moves nothing.
    SetRowVisible(vclamounta, false);
    FAlwaysCurrVisible = true;
    SetRowVisible(vclcapitalcurrid, true);
    SetRowVisible(vclamountb, true);
}

// An id that is no category gives false, the same answer as for income, and is never looked up in
// the list.
bool TValuableInexTransactForm::ExpenseCategory(int ACategoryID) const
{
    return IsCategoryID(ACategoryID) && Global().InexCategoryList()->GetCategoryType(ACategoryID) != 0;
}

void TValuableInexTransactForm::vclcategoryidSelect()
{
    const int categoryId = vclcategoryid->IntValue();
    // With no category picked, caption and title stay as they are.
    if (!IsCategoryID(categoryId))
        return;
    const QString caption = ExpenseCategory(categoryId) ? QStringLiteral("资产费用") : QStringLiteral("资产收益");
    lblaction->setText(caption);
    SetFormTitle(TitlePrefix() + caption);
}

void TValuableInexTransactForm::InitVcl()
{
    TCapitalToUnTransactForm::InitVcl();
    // Until a category is known the dialog stands on the income side; InitUpdate and EvalFromVcl
    // set the flag from the category.
    FISBuy = false;
    vclcategoryid->ClearValue();
}

void TValuableInexTransactForm::InitAdd()
{
    TCapitalToUnTransactForm::InitAdd();
    // A new entry may open with its asset already picked; the related account is then preset from
    // it.
    if (PickedAcct(vclacctida))
        PresetRelatedAccount();
    else
        CheckCapitalCurrency();
}

void TValuableInexTransactForm::InitUpdate()
{
    // Set before the base loads the record, just as EvalFromVcl sets it before the base books it,
    // so that both work with the same side.
    FISBuy = ExpenseCategory(FTempObject->CategoryID());
    TCapitalToUnTransactForm::InitUpdate();
    if (IsCategoryID(FTempObject->CategoryID())) {
        vclcategoryid->AssignObject(Global().InexCategoryList(), FTempObject->CategoryID());
        // Called directly, so that caption and title do not depend on whether AssignObject sends
        // the Select signal.
        vclcategoryidSelect();
    }
    // The asset's own amount is hidden in this dialog and is held at zero.
    SetAmountValue(Money());
    CheckCapitalCurrency();
}

void TValuableInexTransactForm::Verify(bool &AResult)
{
    TCapitalToUnTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // A missing money account ends the check here, so the user is told of one missing pick at a
    // time.
    if (!RequirePick(vclacctidb->IntValue() >= Global().Code().SC_AccountLow(), vclacctidb, AResult))
        return;
    RequirePick(IsCategoryID(vclcategoryid->IntValue()), vclcategoryid, AResult);
}

void TValuableInexTransactForm::EvalFromVcl()
{
    // The category decides on which side of the money account the amount
    // goes, before the base books it.
    FISBuy = ExpenseCategory(vclcategoryid->IntValue());
    TCapitalToUnTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    // Whatever the base put on the asset's sides is cleared. An expense of 300 is saved as DebitA
    // 0, CreditA 0 and Amount 300.
    t.SetDebitA(Money());
    t.SetCreditA(Money());
    t.SetCategoryID(vclcategoryid->IntValue());
    t.SetAmount(EditMoney(vclamountb));
}
