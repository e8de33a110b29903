/*
 * Enters income or a charge belonging to a held object and books it in one of two ways, chosen by
 * the radio buttons. As profit it needs a category, and the category's type decides whether the
 * entry is income or expense; as a cost reduction it has no category and credits the holding
 * instead. The click and selection handlers keep buttons, category row, caption and FISBuy in step
 * while the user edits, and InitUpdate restores the same state from a stored record. On saving,
 * EvalFromVcl lets the inherited step write first and then settles category and booking way.
 */
#include "InveInexTransactFrm.h"

#include "InveHeldList.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtTranObject.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {
// InexSysID turns this code into the ID of the category preset for a new entry and on a return to
// the profit way without a valid category.
constexpr int kGainCode = 110;
}

TInveInexTransactForm::TInveInexTransactForm(QWidget *parent) : TCapitalToUnTransactForm(parent)
{
    vclobjeida = new TVtInvestCombo(pnlmain);
    vclobjeida->setObjectName(QStringLiteral("vclobjeida"));
    vclobjeida->SetObjeType(otSecurity);
    AddMainRow(QStringLiteral("代码"), vclobjeida, MainRowOf(vclamounta));

    pnlbonusway = new QWidget(pnlmain);
    pnlbonusway->setObjectName(QStringLiteral("pnlbonusway"));
    pnlbonusway->setFocusPolicy(Qt::NoFocus);
    auto *box = new QHBoxLayout(pnlbonusway);
    box->setContentsMargins(0, 0, 0, 0);
    rbtbonus = new QRadioButton(QStringLiteral("红利计提为利润"), pnlbonusway);
    rbtbonus->setObjectName(QStringLiteral("rbtbonus"));
    rbtcost = new QRadioButton(QStringLiteral("红利摊薄为成本"), pnlbonusway);
    rbtcost->setObjectName(QStringLiteral("rbtcost"));
    box->addWidget(rbtbonus);
    box->addWidget(rbtcost);
    box->addStretch(1);
    rbtbonus->setChecked(true);
    AddMainRow(QStringLiteral("入账方式"), pnlbonusway, MainRowOf(vclobjeida) + 1);

    vclcategory = new TVtInexCategoryCombo(pnlmain);
    vclcategory->setObjectName(QStringLiteral("vclcategory"));
    vclcategory->SetIncomeFirst(true);
    AddMainRow(QStringLiteral("收支类别"), vclcategory, MainRowOf(pnlbonusway) + 1);
    lblcategory = qobject_cast<QLabel *>(MainLayout->labelForField(vclcategory));
    lblcategory->setObjectName(QStringLiteral("lblcategory"));

    vclacctida->OnFilterAccount = [this](TAcctBasicItem *item, bool &allow) {
        // The kind is read at each call, so one set on the picker after construction still governs
        // the filter.
        const int type = InveAcctTypeOfKind(vclobjeida->ObjeType());
        allow = type == 0 || item->AcctType() == type;
    };
    connect(vclacctida, &TVtListCombo::Select, this, [this](int) { PresetRelatedAccount(); });
    connect(vclcategory, &TVtListCombo::Select, this, [this](int) { vclcategoryChanged(); });
    // Also catches an edit that ends without a pick from the list, such as an emptied field.
    connect(vclcategory, &QLineEdit::editingFinished, this, &TInveInexTransactForm::vclcategoryChanged);
    // clicked fires for the user's clicks and not for setChecked, so the code below can switch the
    // buttons without running these handlers.
    connect(rbtbonus, &QRadioButton::clicked, this, &TInveInexTransactForm::rbtbonusClick);
    connect(rbtcost, &QRadioButton::clicked, this, &TInveInexTransactForm::rbtcostClick);
}

void TInveInexTransactForm::InitVcl()
{
    FISBuy = false;
    TCapitalToUnTransactForm::InitVcl();
    vclobjeida->ClearValue();
    vclcategory->ClearValue();
}

void TInveInexTransactForm::InitAdd()
{
    TCapitalToUnTransactForm::InitAdd();
    if (vclacctida->IntValue() >= Global().Code().SC_AccountLow())
        PresetRelatedAccount();
    vclcategory->AssignObject(Global().InexCategoryList(), Global().Code().InexSysID(kGainCode));
}

void TInveInexTransactForm::InitUpdate()
{
    TCapitalToUnTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    vclobjeida->AssignObject(InveCatalogueOfKind(Global(), vclobjeida->ObjeType()), t.ObjeIDA());
    // A cost reduction keeps its amount in CreditA. A profit entry has it on one side of the money
    // account, so the sum finds it either way: 50 + 0 for money in, 0 + 50 for money out.
    SetAmountValue(t.CParam() != 0 ? t.CreditA() : t.DebitB() + t.CreditB());
    SetBonusWayToVcl();
    // Follows SetBonusWayToVcl because an expense category must still hide the choice of booking
    // way that was just set.
    SetCategoryCaption();
    CheckCapitalCurrency();
}

void TInveInexTransactForm::SetBonusWayToVcl()
{
    const bool profit = FTempObject->CParam() == 0;
    (profit ? rbtbonus : rbtcost)->setChecked(true);
    SetRowVisible(vclcategory, profit);
}

void TInveInexTransactForm::CaptionByCategory(int ACategoryID)
{
    const bool expense = Global().InexCategoryList()->GetCategoryType(ACategoryID) == 1;
    FISBuy = expense;
    SetRowCaption(vclamounta, expense ? QStringLiteral("费用金额") : QStringLiteral("收益金额"));
    // A charge cannot lower the holding's cost.
    pnlbonusway->setVisible(!expense);
    if (QWidget *label = MainLayout->labelForField(pnlbonusway))
        label->setVisible(!expense);
}

void TInveInexTransactForm::SetCategoryCaption()
{
    const TTransact &t = *FTempObject;
    // The caption and FISBuy follow the category only for a profit entry; with CParam 1 they are
    // left as they are.
    if (t.CParam() == 0 && IsCategoryID(t.CategoryID()))
        CaptionByCategory(t.CategoryID());
    if (IsCategoryID(t.CategoryID()))
        vclcategory->AssignObject(Global().InexCategoryList(), t.CategoryID());
}

void TInveInexTransactForm::vclcategoryChanged()
{
    const int category = vclcategory->IntValue();
    // Without a valid category a profit entry cannot be saved, so the form falls back to the cost
    // way. The category row stays visible, as setChecked does not run rbtcostClick, and a category
    // can still be picked.
    if (!IsCategoryID(category)) {
        FISBuy = false;
        pnlbonusway->setVisible(true);
        if (QWidget *label = MainLayout->labelForField(pnlbonusway))
            label->setVisible(true);
        rbtcost->setChecked(true);
        return;
    }
    // Set before the caption: an expense category hides the buttons, and the hidden choice must
    // stand at profit for Verify and the saving to use the category.
    rbtbonus->setChecked(true);
    CaptionByCategory(category);
}

void TInveInexTransactForm::rbtbonusClick()
{
    SetRowVisible(vclcategory, true);
    if (!IsCategoryID(vclcategory->IntValue()))
        vclcategory->AssignObject(Global().InexCategoryList(), Global().Code().InexSysID(kGainCode));
}

void TInveInexTransactForm::rbtcostClick()
{
    // Cleared before hiding, so that no unseen category remains; coming back to profit then starts
    // from the preset one.
    vclcategory->ClearValue();
    SetRowVisible(vclcategory, false);
    FISBuy = false;
}

void TInveInexTransactForm::Verify(bool &AResult)
{
    TCapitalToUnTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // The money account is required for both ways, the category only for profit. Each check runs
    // only if the one before it passed.
    RequireField(vclacctidb->IntValue() >= Global().Code().SC_AccountLow(), vclacctidb,
                 QStringLiteral("请选择资金账户！"), AResult)
        && RequireField(vclobjeida->IntValue() > 0, vclobjeida, QStringLiteral("请选择代码！"), AResult)
        && RequireField(!rbtbonus->isChecked() || IsCategoryID(vclcategory->IntValue()), vclcategory,
                        QStringLiteral("请选择收支类别！"), AResult);
}

void TInveInexTransactForm::EvalCategoryFromVcl()
{
    FTempObject->SetCategoryID(rbtbonus->isChecked() ? vclcategory->IntValue() : 0);
}

void TInveInexTransactForm::EvalBonusWayFromVcl()
{
    TTransact &t = *FTempObject;
    if (rbtbonus->isChecked()) {
        // The money side stays as the inherited step wrote it, and the holding's side stays at the
        // zeros set by EvalFromVcl.
        t.SetCParam(0);
        return;
    }
    // The income enters the money account and lowers the holding's cost.
    const Money amount = AmountValue();
    // A dividend of 50 is stored as DebitB 50 and CreditA 50 with the other two sides at zero;
    // InitUpdate reads the amount back from CreditA.
    t.SetCParam(1);
    t.SetAcctIDB(vclacctidb->IntValue());
    t.SetDebitB(amount);
    t.SetCreditB(Money());
    t.SetDebitA(Money());
    t.SetCreditA(amount);
}

void TInveInexTransactForm::EvalFromVcl()
{
    TCapitalToUnTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    t.SetObjeIDA(vclobjeida->IntValue());
    // The holding's side is zeroed before the booking way is applied; the other way round, the
    // CreditA of a cost reduction would be wiped.
    t.SetDebitA(Money());
    t.SetCreditA(Money());
    EvalCategoryFromVcl();
    EvalBonusWayFromVcl();
}
