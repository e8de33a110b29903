/*
 * Records a fund split as the shares before it, a ratio and the shares after it. WorkOutFigures
 * compares the fields with the snapshot in FSplitSeen to find what changed, reloads the holding or
 * multiplies it by the ratio, then takes a new snapshot. Verify refuses a result below the
 * starting shares. EvalFromVcl stores only the increase, and InitUpdate adds it back to the shares
 * before to show the result again.
 */
#include "FundSplitTransactFrm.h"

#include "InveHeldList.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

TVtCalcEdit *NewQuantityEdit(QWidget *AParent, const char *AName)
{
    auto *edit = new TVtCalcEdit(AParent);
    edit->setObjectName(QString::fromLatin1(AName));
    edit->SetDecimalPlaces(4);
    return edit;
}

} // namespace

TFundSplitTransactForm::TFundSplitTransactForm(QWidget *parent) : TFundAdjustTransactForm(parent)
{
    // On this form the amount field holds the shares after the split, not the increase that is
    // stored.
    SetRowCaption(vclamounta, QStringLiteral("拆分后份额"));
    HideDirection();
    SetRowVisible(vclcost, false);
    vclcost->setEnabled(false);
    // The account and the state are read each time the lambda is called, so the list goes by the
    // account picked at that moment.
    SetHeldObjectList(vclobjeida, [this] { return HeldListParams{vclacctida->IntValue(), FActionState == asUpdate}; });

    vclorginquantity = NewQuantityEdit(pnlmain, "vclorginquantity");
    AddMainRow(QStringLiteral("原有份额"), vclorginquantity, MainRowOf(vclamounta));
    SpTBXLabel1 = qobject_cast<QLabel *>(MainLayout->labelForField(vclorginquantity));
    SpTBXLabel1->setObjectName(QStringLiteral("SpTBXLabel1"));

    // "1：" and the ratio.
    auto *ratioRow = new QWidget(pnlmain);
    ratioRow->setFocusPolicy(Qt::NoFocus);
    auto *ratioBox = new QHBoxLayout(ratioRow);
    ratioBox->setContentsMargins(0, 0, 0, 0);
    ratioBox->addWidget(new QLabel(QStringLiteral("1："), ratioRow));
    vclpercent = NewQuantityEdit(ratioRow, "vclpercent");
    // A ratio of at least 1 cannot give fewer shares than were held, so only a result typed by
    // hand can fall short, and Verify catches that.
    vclpercent->SetMinValue(1);
    ratioBox->addWidget(vclpercent, 1);
    AddMainRow(QStringLiteral("拆分比例"), ratioRow, MainRowOf(vclamounta));
    SpTBXLabel2 = qobject_cast<QLabel *>(MainLayout->labelForField(ratioRow));
    SpTBXLabel2->setObjectName(QStringLiteral("SpTBXLabel2"));
    vclpercent->SetValue(1);
}

void TFundSplitTransactForm::InitAdd()
{
    TFundAdjustTransactForm::InitAdd();
    // A new split starts at 1 to 1 and does not take over the ratio of the record shown before.
    vclpercent->SetValue(1);
}

void TFundSplitTransactForm::InitUpdate()
{
    TFundAdjustTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // The record keeps the shares before and the increase, not the result. With LParam 1000 and
    // Quantity 500 the amount field shows 1500; the sign of Quantity is dropped.
    const Money before = Money::FromDouble(TextToFloat(t.LParam()));
    vclpercent->SetValue(TextToFloat(t.WParam()));
    vclorginquantity->SetValue(before.ToDouble());
    const Money increase = t.Quantity() < Money() ? -t.Quantity() : t.Quantity();
    vclamounta->SetValue((before + increase).ToDouble());
}

TFundSplitTransactForm::TSplitInputs TFundSplitTransactForm::SplitInputs() const
{
    return {vclacctida->IntValue(), vclobjeida->IntValue(), vcltrandate->Date(),
            Money::FromDouble(vclorginquantity->Value()), Money::FromDouble(vclpercent->Value()),
            Money::FromDouble(vclamounta->Value())};
}

// A change of account, fund or date is handled first and reloads the shares before; the result is
// then recalculated only if it still matched the ratio. A change of the shares before or of the
// ratio alone always recalculates it, even over a typed figure.
void TFundSplitTransactForm::WorkOutFigures()
{
    const TSplitInputs now = SplitInputs();
    // With 1000 before, ratio 1.5 and 1500 after, the result follows the ratio, so another date
    // reloads both figures. With 1498 typed instead, only the shares before are reloaded.
    const TSplitInputs seen = FSplitSeen;
    // 拆分后份额 typed by hand (not what the ratio gave) stays the user's.
    const bool follows = seen.After == seen.Before * seen.Ratio;
    if (now.Acct != seen.Acct || now.Fund != seen.Fund || now.Date != seen.Date) {
        // The holding of the fund on the split's own day.
        if (now.Acct >= Global().Code().SC_AccountLow() && now.Fund > 0) {
            LoadOrginQuantity();
            if (follows)
                CalcSplitQuantity();
        }
    } else if (now.Before != seen.Before || now.Ratio != seen.Ratio) {
        CalcSplitQuantity();
    }
    // The fields are read again because the steps above may have changed them. Keeping the earlier
    // values would make the form's own reload look like an edit next time and overwrite a typed
    // result.
    FSplitSeen = SplitInputs();
}

// Takes the fields as they stand without calculating, so the next WorkOutFigures reacts only to
// later changes.
void TFundSplitTransactForm::RememberFigureInputs()
{
    FSplitSeen = SplitInputs();
}

void TFundSplitTransactForm::LoadOrginQuantity()
{
    // Every line of the fund in the account up to the end of the dialog's
    // day, sells included; a stored split's own increase is not held before
    // it.
    const int self = FActionState == asUpdate ? FTempObject->TranID() : 0;
    const Money held =
        VtHeldQuantityAt(Global(), vclacctida->IntValue(), vclobjeida->IntValue(), vcltrandate->Date(), self);
    vclorginquantity->SetValue(held.ToDouble());
}

void TFundSplitTransactForm::CalcSplitQuantity()
{
    const Money before = Money::FromDouble(vclorginquantity->Value());
    const Money ratio = Money::FromDouble(vclpercent->Value());
    vclamounta->SetValue((before * ratio).ToDouble());
}

void TFundSplitTransactForm::Verify(bool &AResult)
{
    TFundAdjustTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // Equal figures pass this check, as with ratio 1, where the increase is 0.
    if (Money::FromDouble(vclamounta->Value()) < Money::FromDouble(vclorginquantity->Value())) {
        HintError(vclamounta, QStringLiteral("拆分后份额不能少于原有份额"));
        AResult = false;
    }
}

// The base fills the record first so that the split's own values stand. For 1000 shares at ratio
// 1.5 giving 1500, WParam takes the ratio, LParam 1000 and Quantity 500, which is what InitUpdate
// reads back.
void TFundSplitTransactForm::EvalFromVcl()
{
    TFundAdjustTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    const Money before = Money::FromDouble(vclorginquantity->Value());
    const Money after = Money::FromDouble(vclamounta->Value());
    t.SetWParam(Money::FromDouble(vclpercent->Value()).ToString());
    t.SetLParam(before.ToString());
    t.SetCParam(0);
    t.SetQuantity(after - before);
}
