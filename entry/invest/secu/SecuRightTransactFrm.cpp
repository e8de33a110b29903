/*
 * Builds and runs the entry dialog for exercising a warrant, on top of the base that pairs an own
 * account with a money account. The constructor puts the warrant, quantity, ratio, underlying,
 * price and fee rows above the total amount. Finishing an edit in the fee, price, quantity or
 * ratio box runs CalcRightAmount, which fills the read-only unit count and the total. InitUpdate
 * copies a stored record into the controls and EvalFromVcl copies them back, so the two must agree
 * on which record field holds which control.
 */
#include "SecuRightTransactFrm.h"

#include "InveHeldList.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtTranObject.h"
#include "VtOjectCombo.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

TSecuRightTransactForm::TSecuRightTransactForm(QWidget *parent) : TCapitalToUnTransactForm(parent)
{
    SetRowCaption(vclacctida, QStringLiteral("证券账户"));
    SetRowCaption(vclamounta, QStringLiteral("总金额"));
    vclacctida->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->AcctType() == 20; };
    // Rows are inserted from the amount's own position and row moves on after each, so the amount
    // ends up below everything added here.
    int row = MainRowOf(vclamounta);

    auto *kind = new QWidget(pnlmain);
    kind->setObjectName(QStringLiteral("pnlrightkind"));
    kind->setFocusPolicy(Qt::NoFocus);
    auto *kindBox = new QHBoxLayout(kind);
    kindBox->setContentsMargins(0, 0, 0, 0);
    rbnbuy = new QRadioButton(QStringLiteral("认购"), kind);
    rbnbuy->setObjectName(QStringLiteral("rbnbuy"));
    rbnsell = new QRadioButton(QStringLiteral("认沽"), kind);
    rbnsell->setObjectName(QStringLiteral("rbnsell"));
    kindBox->addWidget(rbnbuy);
    kindBox->addWidget(rbnsell);
    kindBox->addStretch(1);
    rbnbuy->setChecked(true);
    AddMainRow(QStringLiteral("行权方式"), kind, row++);

    vclRightID = new TVtOjectCombo(pnlmain);
    vclRightID->setObjectName(QStringLiteral("vclRightID"));
    vclRightID->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    // The account and the edit state are read when the callback runs, not here, so the list goes
    // by the account picked at that moment.
    SetHeldWarrantList(vclRightID, [this] { return HeldListParams{vclacctida->IntValue(), FActionState == asUpdate}; });
    AddMainRow(QStringLiteral("权证代码"), vclRightID, row++);
    vclquantity = NewNumberEdit("vclquantity");
    vclquantity->SetDecimalPlaces(4);
    AddMainRow(QStringLiteral("行权数量"), vclquantity, row++);

    auto *ratio = new QWidget(pnlmain);
    ratio->setFocusPolicy(Qt::NoFocus);
    auto *ratioBox = new QHBoxLayout(ratio);
    ratioBox->setContentsMargins(0, 0, 0, 0);
    ratioBox->addWidget(new QLabel(QStringLiteral("1："), ratio));
    vcltraninfo = NewNumberEdit("vcltraninfo");
    vcltraninfo->setParent(ratio);
    vcltraninfo->SetDecimalPlaces(4);
    ratioBox->addWidget(vcltraninfo, 1);
    AddMainRow(QStringLiteral("行权比例"), ratio, row++);

    vclrightObjeID = new TVtSecurityCombo(pnlmain);
    vclrightObjeID->setObjectName(QStringLiteral("vclrightObjeID"));
    vclrightObjeID->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    AddMainRow(QStringLiteral("行权对象"), vclrightObjeID, row++);
    vclprice = NewPriceEdit("vclprice");
    AddMainRow(QStringLiteral("价格"), vclprice, row++);
    vclbuyquantity = NewNumberEdit("vclbuyquantity");
    vclbuyquantity->SetDecimalPlaces(4);
    vclbuyquantity->setReadOnly(true);
    vclbuyquantity->setFocusPolicy(Qt::NoFocus);
    AddMainRow(QStringLiteral("数量"), vclbuyquantity, row++);
    vclfee = NewNumberEdit("vclfee");
    AddMainRow(QStringLiteral("+总费用"), vclfee, row++);

    connect(vclacctida, &TVtListCombo::Select, this, [this](int) { PresetRelatedAccount(); });
    for (TVtCalcEdit *edit : {vclfee, vclprice, vclquantity, vcltraninfo})
        connect(edit, &QLineEdit::editingFinished, this, &TSecuRightTransactForm::CalcRightAmount);
}

bool TSecuRightTransactForm::IsSecurity(int AObjeID) const
{
    // The range is half open: SC_SecurityLow itself counts as a security, SC_FIUserLow no longer
    // does.
    return AObjeID >= Global().Code().SC_SecurityLow() && AObjeID < Global().Code().SC_FIUserLow();
}

void TSecuRightTransactForm::InitVcl()
{
    // Fixed for both radio buttons: the choice between 认购 and 认沽 does not touch this flag, it is
    // stored in CParam alone.
    FISBuy = true;
    TCapitalToUnTransactForm::InitVcl();
    vclRightID->ClearValue();
    vclrightObjeID->ClearValue();
    vclquantity->Clear();
    vclprice->Clear();
    vclfee->Clear();
    vclbuyquantity->Clear();
    // A ratio of 1 makes the units equal the warrants until another ratio is typed; an empty one
    // would multiply everything down to zero.
    vcltraninfo->SetValue(1);
    rbnbuy->setChecked(true);
}

void TSecuRightTransactForm::InitAdd()
{
    TCapitalToUnTransactForm::InitAdd();
    // Ids below SC_AccountLow mean that no account is picked yet, so there is nothing to preset
    // from.
    if (vclacctida->IntValue() >= Global().Code().SC_AccountLow()) {
        PresetRelatedAccount();
        CalcAcctID = vclacctida->IntValue();
    }
}

void TSecuRightTransactForm::InitUpdate()
{
    TCapitalToUnTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    vclRightID->AssignObject(Global().SecurityList(), t.ObjeIDA());
    vclrightObjeID->AssignObject(Global().SecurityList(), t.ObjeIDB());
    SetEditMoney(vclquantity, t.Quantity());
    SetEditMoney(vclprice, t.Price());
    SetEditMoney(vclfee, t.Fee());
    SetEditMoney(vcltraninfo, t.IParam());
    (t.CParam() != 0 ? rbnsell : rbnbuy)->setChecked(true);
    // Works out the unit count, which the record does not hold, and sets the total again from the
    // fields just loaded, so it must come after them.
    CalcRightAmount();
    CheckCapitalCurrency();
    CalcAcctID = t.AcctIDA();
    CalcStockCode = t.ObjeIDA();
    CalcPrice = t.Price();
    CalcShares = t.Quantity();
}

void TSecuRightTransactForm::CalcRightAmount()
{
    // For example, 1000 warrants at a ratio of 0.5 give 500 units; at a price of 8 with a fee of 5
    // the total becomes 500 x 8 + 5 = 4005. The fee is added for 认沽 as well, since the radio
    // buttons play no part here.
    const Money units = EditMoney(vclquantity) * EditMoney(vcltraninfo);
    SetEditMoney(vclbuyquantity, units);
    SetAmountValue(units * EditMoney(vclprice) + EditMoney(vclfee));
}

void TSecuRightTransactForm::Verify(bool &AResult)
{
    TCapitalToUnTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // The && stops at the first picker that fails, so the underlying is looked at only once the
    // warrant is accepted.
    RequirePick(IsSecurity(vclRightID->IntValue()), vclRightID, AResult)
        && RequirePick(IsSecurity(vclrightObjeID->IntValue()), vclrightObjeID, AResult);
}

void TSecuRightTransactForm::EvalFromVcl()
{
    TCapitalToUnTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    t.SetObjeIDA(vclRightID->IntValue());
    t.SetObjeIDB(vclrightObjeID->IntValue());
    t.SetQuantity(EditMoney(vclquantity));
    t.SetPrice(EditMoney(vclprice));
    t.SetFee(EditMoney(vclfee));
    t.SetIParam(EditMoney(vcltraninfo));
    t.SetCategoryID(0);
    // InitUpdate reads any value but 0 as 认沽, so 0 must stay the code for 认购.
    t.SetCParam(rbnsell->isChecked() ? 1 : 0);
}
