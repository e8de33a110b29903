/*
 * Enters an adjustment of a security holding: a quantity, a cost and a direction, with no second
 * account. The inherited amount field is reused for the quantity, and the cost gets a field of its
 * own. EvalFromVcl writes the values to the working copy and InitUpdate reads them back, with the
 * direction held in CParam as 0 for an increase and 1 for a decrease.
 */
#include "InveAdjustTransactFrm.h"

#include "InveHeldList.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtTranObject.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

} // namespace

TInveAdjustTransactForm::TInveAdjustTransactForm(QWidget *parent) : TTransactForm(parent)
{
    vclobjeida = new TVtInvestCombo(pnlmain);
    vclobjeida->setObjectName(QStringLiteral("vclobjeida"));
    vclobjeida->SetObjeType(otSecurity);
    // Takes the quantity's row and pushes it down by one; the cost row below looks the position up
    // again and so lands under the quantity.
    AddMainRow(QStringLiteral("代码"), vclobjeida, MainRowOf(vclamounta));
    vclamounta->SetDecimalPlaces(4);
    SetRowCaption(vclamounta, QStringLiteral("数量"));
    vclcost = new TVtCalcEdit(pnlmain);
    vclcost->setObjectName(QStringLiteral("vclcost"));
    AddMainRow(QStringLiteral("成本金额"), vclcost, MainRowOf(vclamounta) + 1);

    auto *direction = new QWidget(pnlmain);
    direction->setObjectName(QStringLiteral("pnldirection"));
    direction->setFocusPolicy(Qt::NoFocus);
    auto *box = new QHBoxLayout(direction);
    box->setContentsMargins(0, 0, 0, 0);
    // Both buttons share one parent, which makes Qt treat them as exclusive: checking one unchecks
    // the other.
    rbtincrease = new QRadioButton(QStringLiteral("增加"), direction);
    rbtincrease->setObjectName(QStringLiteral("rbtincrease"));
    rbtdecrease = new QRadioButton(QStringLiteral("减少"), direction);
    rbtdecrease->setObjectName(QStringLiteral("rbtdecrease"));
    box->addWidget(rbtincrease);
    box->addWidget(rbtdecrease);
    box->addStretch(1);
    rbtincrease->setChecked(true);
    AddMainRow(QStringLiteral("调整方向"), direction, MainRowOf(vclacctida) + 1);

    // The kind is read when the filter runs, not when it is set. A type of 0 sets no limit and
    // lets the account through.
    vclacctida->OnFilterAccount = [this](TAcctBasicItem *item, bool &allow) {
        const int type = InveAcctTypeOfKind(vclobjeida->ObjeType());
        allow = type == 0 || item->AcctType() == type;
    };
}

void TInveAdjustTransactForm::SetRowCaption(QWidget *AField, const QString &ACaption)
{
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(AField)))
        label->setText(VtFormLabel(ACaption));
}

void TInveAdjustTransactForm::InitAdd()
{
    TTransactForm::InitAdd();
    vclamounta->SetValue(0);
    vclcost->SetValue(0);
}

void TInveAdjustTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    vclobjeida->AssignObject(InveCatalogueOfKind(Global(), vclobjeida->ObjeType()), t.ObjeIDA());
    // Replaces whatever the base put into the reused field. The sign is dropped because the
    // buttons show the direction: a quantity of -50 with CParam 1 appears as 50 with 减少 checked.
    vclamounta->SetValue(t.Quantity().Abs().ToDouble());
    vclcost->SetValue(t.Amount().ToDouble());
    (t.CParam() != 0 ? rbtdecrease : rbtincrease)->setChecked(true);
}

void TInveAdjustTransactForm::Verify(bool &AResult)
{
    TTransactForm::Verify(AResult);
    // Checked after the base has agreed, so the focus is not pulled away from a field the base
    // refused.
    if (AResult && vclobjeida->IntValue() <= 0) {
        vclobjeida->setFocus();
        vclobjeida->DropDown();
        AResult = false;
    }
}

void TInveAdjustTransactForm::EvalFromVcl()
{
    // Runs first so that the quantity and cost set below are the values that stay.
    TTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    t.SetObjeIDA(vclobjeida->IntValue());
    t.SetQuantity(Money::FromDouble(vclamounta->Value()));
    t.SetAmount(Money::FromDouble(vclcost->Value()));
    // The quantity above goes in as typed and the direction travels separately: 50 with 减少 checked
    // gives Quantity 50 and CParam 1.
    t.SetCParam(rbtincrease->isChecked() ? 0 : 1);
}
