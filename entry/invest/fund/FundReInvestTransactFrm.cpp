/*
 * Records a dividend taken as new fund units, building on the fund adjustment dialog. The cost row
 * becomes the dividend, and a price row and a booking choice are added. EvalFromVcl writes the
 * dividend, price and choice over what the base stored, and InitAdd and InitUpdate read them back
 * through ShowMode.
 */
#include "FundReInvestTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>

TFundReInvestTransactForm::TFundReInvestTransactForm(QWidget *parent) : TFundAdjustTransactForm(parent)
{
    SetRowCaption(vclamounta, QStringLiteral("分红数量"));
    SetRowCaption(vclcost, QStringLiteral("分红金额"));
    HideDirection();
    vclprice = new TVtCalcEdit(pnlmain);
    vclprice->setObjectName(QStringLiteral("vclprice"));
    vclprice->SetDecimalPlaces(4);
    AddMainRow(QStringLiteral("单位净值"), vclprice, MainRowOf(vclcost) + 1);
    lblprice = qobject_cast<QLabel *>(MainLayout->labelForField(vclprice));
    lblprice->setObjectName(QStringLiteral("lblprice"));
    rbtbonus = new QRadioButton(QStringLiteral("红利先计提为利润"));
    rbtbonus->setObjectName(QStringLiteral("rbtbonus"));
    rbtcost = new QRadioButton(QStringLiteral("红利仅摊薄为成本"));
    rbtcost->setObjectName(QStringLiteral("rbtcost"));
    AddMainRow(QStringLiteral("入账方式"), NewOptionRow(QStringLiteral("pnlbonusway"), rbtbonus, rbtcost),
               MainRowOf(vclprice) + 1);
    rbtbonus->setChecked(true);
}

// Only the text "0" selects profit; other text falls to the cost option, matching the two values
// EvalFromVcl writes.
void TFundReInvestTransactForm::ShowMode(const QString &AWParam)
{
    (AWParam == QLatin1String("0") ? rbtbonus : rbtcost)->setChecked(true);
}

void TFundReInvestTransactForm::InitAdd()
{
    TFundAdjustTransactForm::InitAdd();
    const TTransact &t = *FTempObject;
    rbtbonus->setChecked(true);
    // A new entry can start from a record that already carries units and a dividend; both must be
    // non-zero, otherwise the fields stay as the base left them.
    if (!t.Quantity().IsZero() && !t.DebitA().IsZero()) {
        vclcost->SetValue(t.DebitA().ToDouble());
        vclamounta->SetValue((t.Quantity() < Money() ? -t.Quantity() : t.Quantity()).ToDouble());
        ShowMode(t.WParam());
    }
}

void TFundReInvestTransactForm::InitUpdate()
{
    TFundAdjustTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // The dividend comes from DebitA and not from Amount, which is zero when the dividend only
    // lowers the cost.
    vclcost->SetValue(t.DebitA().ToDouble());
    vclprice->SetValue(t.Price().ToDouble());
    ShowMode(t.WParam());
}

void TFundReInvestTransactForm::EvalFromVcl()
{
    TFundAdjustTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    const Money dividend = Money::FromDouble(vclcost->Value());
    // These writes follow the base call so that they have the last word on the fields both may
    // set.
    t.SetCParam(0);
    t.SetPrice(Money::FromDouble(vclprice->Value()));
    t.SetDebitA(dividend);
    const bool profit = rbtbonus->isChecked();
    t.SetWParam(profit ? QStringLiteral("0") : QStringLiteral("1"));
    // A dividend of 50 booked as profit gives Amount 50 and WParam "0"; booked against cost it
    // gives Amount 0 and "1". DebitA is 50 either way.
    t.SetAmount(profit ? dividend : Money());
}
