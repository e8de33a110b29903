/*
 * Dialog that converts holdings of one open fund into another by writing a sell and a buy as one
 * unit. ShowFundTransferDlg presets the form through InitForm and runs it modally; confirming
 * leads to Add, which checks the choices, fills both transactions from the controls and stores
 * them inside one database transaction. Both halves read the same date, accounts and comment, and
 * differ in fund, price, quantity, fee and the direction of the money. The form closes as accepted
 * only when Add returns true.
 */
#include "FundTransferFrm.h"

#include "InveHeldList.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtInveHoldQueries.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtTransactInvest.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int OpenFundAcctType = 21;

// Prices and quantities are made with four decimals; the two fee fields pass false and keep the
// edit's own default.
TVtCalcEdit *NewAmountEdit(QWidget *parent, const char *name, bool fourDecimals)
{
    auto *edit = new TVtCalcEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (fourDecimals)
        edit->SetDecimalPlaces(4);
    return edit;
}

// Converts before any arithmetic, so products, fees and the comparison with the held quantity are
// worked out in Money and not in double.
Money EditMoney(TVtCalcEdit *edit)
{
    return Money::FromDouble(edit->Value());
}

// A fund-side form on a titled group.
QFormLayout *GroupForm(QGroupBox *box)
{
    auto *form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

} // namespace

TFundTransferForm::TFundTransferForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("FundTransferForm"));
    SetFormTitle(QStringLiteral("基金转换"));
    TopicID = QStringLiteral("TTFUNDTRANSFER");

    auto *content = new QVBoxLayout(TitleBar);
    auto *head = new QFormLayout();
    head->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    content->addLayout(head);

    vcltrandate = new TVtDateEdit(TitleBar);
    vcltrandate->setObjectName(QStringLiteral("vcltrandate"));
    head->addRow(QStringLiteral("日期："), vcltrandate);
    vclacctida = new TVtAcctCombo(TitleBar);
    vclacctida->setObjectName(QStringLiteral("vclacctida"));
    head->addRow(QStringLiteral("基金账户："), vclacctida);
    vclacctidb = new TVtAcctCombo(TitleBar);
    vclacctidb->setObjectName(QStringLiteral("vclacctidb"));
    head->addRow(QStringLiteral("资金账户："), vclacctidb);

    gbxout = new QGroupBox(QStringLiteral("转出"), TitleBar);
    gbxout->setObjectName(QStringLiteral("gbxout"));
    QFormLayout *out = GroupForm(gbxout);
    vclobjeida = new TVtOjectCombo(gbxout);
    vclobjeida->setObjectName(QStringLiteral("vclobjeida"));
    vclobjeida->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    out->addRow(QStringLiteral("原有基金："), vclobjeida);
    vclpricea = NewAmountEdit(gbxout, "vclpricea", true);
    out->addRow(QStringLiteral("单位净值："), vclpricea);
    vclquantitya = NewAmountEdit(gbxout, "vclquantitya", true);
    out->addRow(QStringLiteral("转出份数："), vclquantitya);
    vclfeea = NewAmountEdit(gbxout, "vclfeea", false);
    out->addRow(QStringLiteral("赎回费用："), vclfeea);
    content->addWidget(gbxout);

    gbxin = new QGroupBox(QStringLiteral("转入"), TitleBar);
    gbxin->setObjectName(QStringLiteral("gbxin"));
    QFormLayout *in = GroupForm(gbxin);
    vclobjeidb = new TVtOpenFundCombo(gbxin);
    vclobjeidb->setObjectName(QStringLiteral("vclobjeidb"));
    in->addRow(QStringLiteral("转为基金："), vclobjeidb);
    vclpriceb = NewAmountEdit(gbxin, "vclpriceb", true);
    in->addRow(QStringLiteral("单位净值："), vclpriceb);
    vclquantityb = NewAmountEdit(gbxin, "vclquantityb", true);
    in->addRow(QStringLiteral("转入份数："), vclquantityb);
    vclfeeb = NewAmountEdit(gbxin, "vclfeeb", false);
    in->addRow(QStringLiteral("转换费用："), vclfeeb);
    content->addWidget(gbxin);

    auto *tail = new QFormLayout();
    tail->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    vclcomment = new TVtMemoCombo(TitleBar);
    vclcomment->setObjectName(QStringLiteral("vclcomment"));
    tail->addRow(QStringLiteral("说明："), vclcomment);
    content->addLayout(tail);

    AddButtonBar();
    vclconfirm = OkButton();
    vclconfirm->setText(QStringLiteral("确认"));
    vclconfirm->setObjectName(QStringLiteral("vclconfirm"));
    vclcancel = CancelButton();
    vclcancel->setText(QStringLiteral("取消"));
    vclcancel->setObjectName(QStringLiteral("vclcancel"));

    // Units leave a fund account; the money goes through a money account.
    vclacctida->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) {
        allow = item->AcctType() == OpenFundAcctType;
    };
    vclacctidb->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCashAccount(); };
    // Only funds with units still open in the chosen fund account.
    SetHeldObjectList(vclobjeida, [this] { return HeldListParams{vclacctida->IntValue(), false}; });

    // Each call starts from the widget the previous call ended on, which links the pairs into one
    // chain. A field added to the form has to be spliced in by changing both neighbouring pairs.
    setTabOrder(vcltrandate, vclacctida);
    setTabOrder(vclacctida, vclacctidb);
    setTabOrder(vclacctidb, vclobjeida);
    setTabOrder(vclobjeida, vclpricea);
    setTabOrder(vclpricea, vclquantitya);
    setTabOrder(vclquantitya, vclfeea);
    setTabOrder(vclfeea, vclobjeidb);
    setTabOrder(vclobjeidb, vclpriceb);
    setTabOrder(vclpriceb, vclquantityb);
    setTabOrder(vclquantityb, vclfeeb);
    setTabOrder(vclfeeb, vclcomment);
}

// Presets today's date, then the accounts when there is an open book and SenderAcct lies in the
// account ID range. Otherwise it leaves both account combos as they are, and the user picks them.
void TFundTransferForm::InitForm(int SenderAcct)
{
    vcltrandate->SetDate(TDateTime::Today());
    TGlobalObject *global = VtGlobalObject();
    if (!global || SenderAcct < global->Code().SC_AccountLow())
        return;
    TAccount *accounts = AcctList(*global);
    vclacctida->AssignObject(accounts, SenderAcct);
    // The money account is preset from the fund account's related account, and only if that ID is
    // in the account range too; a fund account without one leaves vclacctidb for the user.
    if (TAcctBasicItem *fund = accounts->FindItemID(SenderAcct)) {
        if (fund->RelateAcct() >= global->Code().SC_AccountLow())
            vclacctidb->AssignObject(accounts, fund->RelateAcct());
    }
}

// Checks the four combos in form order and stops at the first whose ID is below the lowest valid
// one, focusing it and opening its list. Amounts are not looked at here.
bool TFundTransferForm::VerifyValid()
{
    TGlobalObject &global = VtRequireGlobal();
    const struct
    {
        TVtListCombo *combo;
        int low;
    } fields[] = {{vclacctida, global.Code().SC_AccountLow()},
                  {vclacctidb, global.Code().SC_AccountLow()},
                  {vclobjeida, global.Code().SC_OpenFundLow()},
                  {vclobjeidb, global.Code().SC_OpenFundLow()}};
    for (const auto &f : fields) {
        if (f.combo->IntValue() < f.low) {
            f.combo->setFocus();
            f.combo->DropDown();
            return false;
        }
    }
    return true;
}

// The fee reduces what arrives: 1000 units at 1.5 with a fee of 7.5 give 1500 - 7.5 = 1492.5. A
// fee above the product gives a negative result.
Money TFundTransferForm::SellProceeds(Money price, Money quantity, Money fee)
{
    return price * quantity - fee;
}

// The fee is paid on top: 740 units at 2 with a fee of 12.5 cost 1480 + 12.5 = 1492.5.
Money TFundTransferForm::BuyCost(Money price, Money quantity, Money fee)
{
    return price * quantity + fee;
}

// Fills either half; the caller passes that half's own fund and amount controls, and sell decides
// the formula and the sides of the entry.
void TFundTransferForm::FillHalf(TTransact &T, TVtListCombo *fund, TVtCalcEdit *price, TVtCalcEdit *quantity,
                                 TVtCalcEdit *fee, bool sell)
{
    // Only the day is kept, and the holdings check in Add later reads this same date back from the
    // sell.
    T.SetTranDate(vcltrandate->Date().DateOnly());
    T.SetAcctIDA(vclacctida->IntValue());
    T.SetAcctIDB(vclacctidb->IntValue());
    T.SetComment(vclcomment->text());
    const Money p = EditMoney(price), q = EditMoney(quantity), f = EditMoney(fee);
    T.SetObjeIDA(fund->IntValue());
    T.SetQuantity(q);
    T.SetPrice(p);
    T.SetFee(f);
    // A redemption takes units from the fund account and brings the net money
    // into the money account; a purchase the other way round, fee included.
    const Money amount = sell ? SellProceeds(p, q, f) : BuyCost(p, q, f);
    // One amount is booked on opposite sides of A and B, the other two fields being zeroed. With
    // 1492.5, a sell sets CreditA and DebitB, a buy sets DebitA and CreditB.
    T.SetDebitA(sell ? Money() : amount);
    T.SetCreditA(sell ? amount : Money());
    T.SetDebitB(sell ? amount : Money());
    T.SetCreditB(sell ? Money() : amount);
}

void TFundTransferForm::SellFromVcl(TFundSellTransact &T)
{
    FillHalf(T, vclobjeida, vclpricea, vclquantitya, vclfeea, true);
}

// Takes the incoming group's controls, yet account A and B are the same as in the sell.
void TFundTransferForm::BuyFromVcl(TFundBuyTransact &T)
{
    FillHalf(T, vclobjeidb, vclpriceb, vclquantityb, vclfeeb, false);
}

// Returns false, after focusing or hinting at a field, when a choice is missing, too many units
// are asked for or a half is refused.
bool TFundTransferForm::Add()
{
    if (!VerifyValid())
        return false;
    TGlobalObject &global = VtRequireGlobal();
    TFundSellTransact sell(&global);
    TFundBuyTransact buy(&global);
    SellFromVcl(sell);
    BuyFromVcl(buy);

    // Units not held on the conversion's day cannot be converted: the lots
    // would cover only part of them and the new fund would receive units
    // bought from nothing. The ledger lets a plain sell run ahead of its
    // lots (history may be entered out of order); a conversion is made from
    // what the account holds.
    const Money out = sell.Quantity();
    // Strictly greater, so converting the entire holding passes: with 500 held, 500 is accepted
    // and 500.0001 refused. This runs before BeginTrans, so returning here leaves nothing to undo.
    if (out > Money() &&
        out > vtinvehold::HeldQuantityOn(global, sell.AcctIDA(), sell.ObjeIDA(), sell.TranDate())) {
        HintError(vclquantitya, QStringLiteral("卖出数量不能超出可卖数量！"));
        return false;
    }

    // A refusal of either half takes back both; it is shown here and the
    // dialog stays open with what was typed.
    QString refusal;
    // Remembers which half was refused, so that the hint after the rollback can point into the
    // right group.
    bool sellRefused = false;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        // The buy is tried only once the sell has been accepted, and a text in refusal keeps the
        // commit below from running.
        if (!sell.Add()) {
            refusal = sell.RulesErrorMsg();
            sellRefused = true;
        } else if (!buy.Add()) {
            refusal = buy.RulesErrorMsg();
        }
        // A positive ticket lets this call roll back by itself; with any other ticket the refusal
        // leaves the block as an exception.
        if (refusal.isEmpty())
            global.CommitTrans(ticket);
        else if (ticket > 0)
            global.RollBackTrans(ticket);
        else
            throw EVtError(refusal); // the owner of the open transaction takes back the half written
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, QStringLiteral("FundTransferFrm"), QStringLiteral("Add"));
    }
    if (!refusal.isEmpty()) {
        // On the field of the refused half the message speaks of.
        QWidget *field = sellRefused ? static_cast<QWidget *>(vclobjeida) : vclobjeidb;
        // The first matching word wins, so a message naming both quantity and account points at
        // the quantity. With no match the hint stays on the refused half's fund combo; an account
        // message goes to the money account for either half.
        if (refusal.contains(QStringLiteral("数量")))
            field = sellRefused ? vclquantitya : vclquantityb;
        else if (refusal.contains(QStringLiteral("价格")))
            field = sellRefused ? vclpricea : vclpriceb;
        else if (refusal.contains(QStringLiteral("账户")))
            field = vclacctidb;
        else if (refusal.contains(QStringLiteral("日期")))
            field = vcltrandate;
        HintError(field, refusal);
        return false;
    }
    return true;
}

void TFundTransferForm::vclconfirmClick()
{
    if (Add())
        accept();
}

// Goes through the same path as the confirm handler, so acceptance still depends on Add.
void TFundTransferForm::OkClicked()
{
    vclconfirmClick();
}

// Returns true only if the conversion was confirmed and the form accepted; cancelling gives false.
bool ShowFundTransferDlg(int SenderAcct)
{
    TFundTransferForm form;
    form.InitForm(SenderAcct);
    return VtExecModal(form) == mrOk;
}
