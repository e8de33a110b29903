/*
 * Reuses the holding adjustment form to enter income that is reinvested. The amount field takes
 * the quantity gained, the cost field takes the income, and two radio buttons choose how it is
 * booked. EvalFromVcl writes the income and the choice over what the base form stored, and
 * InitUpdate reads them back.
 */
#include "OtherInveReInvestTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QRadioButton>

TOtherInveReInvestTransactForm::TOtherInveReInvestTransactForm(QWidget *parent) : TOtherInveAdjustTransactForm(parent)
{
    SetRowCaption(vclamounta, QStringLiteral("投资数量"));
    SetRowCaption(vclcost, QStringLiteral("收益金额"));
    HideDirection();
    rbtbonus = new QRadioButton(QStringLiteral("收益先计提为利润"));
    rbtbonus->setObjectName(QStringLiteral("rbtbonus"));
    rbtcost = new QRadioButton(QStringLiteral("收益仅摊薄为成本"));
    rbtcost->setObjectName(QStringLiteral("rbtcost"));
    AddMainRow(QStringLiteral("入账方式"), NewOptionRow(QStringLiteral("pnlbonusway"), rbtbonus, rbtcost),
               MainRowOf(vclcost) + 1);
    rbtbonus->setChecked(true);
}

void TOtherInveReInvestTransactForm::InitForm(TTranSenderType ASenderType, TActionState AAction,
                                              TTransact &ATransact, VtGrid *AGrid, int ASenderID, int ARow,
                                              bool ATypeChanged)
{
    TOtherInveAdjustTransactForm::InitForm(ASenderType, AAction, ATransact, AGrid, ASenderID, ARow, ATypeChanged);
    // Set after the base call so that the base form cannot replace it.
    TopicID = QStringLiteral("TTOTHERINVEADD");
}

void TOtherInveReInvestTransactForm::InitUpdate()
{
    TOtherInveAdjustTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // The cost field shows the income here, so it is filled from DebitA after the base has loaded
    // the record. A WParam other than "0" selects the cost button.
    vclcost->SetValue(t.DebitA().ToDouble());
    (t.WParam() == QLatin1String("0") ? rbtbonus : rbtcost)->setChecked(true);
}

void TOtherInveReInvestTransactForm::EvalFromVcl()
{
    TOtherInveAdjustTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    const Money income = Money::FromDouble(vclcost->Value());
    t.SetCParam(0);
    t.SetDebitA(income);
    t.SetWParam(rbtbonus->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    t.SetAmount(income);
}
