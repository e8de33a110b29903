/*
 * Edits a trade in which one currency of an account is bought with another. Side A carries the
 * bought currency as a debit, side B the sold one as a credit, and the rate and quote pair are
 * stored beside them. InitUpdate and EvalFromVcl mirror each other field by field, so a field
 * added to one needs its partner in the other. The quote list depends on both currency pickers and
 * is built only when it is opened.
 */
#include "ForeignTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtListBox.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"
#include "VtTheme.h"

#include <QFormLayout>
#include <QLabel>

TForeignTransactForm::TForeignTransactForm(QWidget *parent) : TTransactForm(parent)
{
    lblaction->setText(QStringLiteral("外汇交易"));
    vclacctida->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) {
        allow = dynamic_cast<TAcctForeignItem *>(item) != nullptr;
    };
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(vclacctida)))
        label->setText(VtFormLabel(QStringLiteral("交易账户")));
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(vclamounta)))
        label->setText(VtFormLabel(QStringLiteral("买入金额")));

    vclcurrida = new TVtCurrencyCombo(pnlmain);
    vclcurrida->setObjectName(QStringLiteral("vclcurrida"));
    // Each row is placed relative to one already there. The bought currency goes above the amount
    // and the sold currency below it, followed by the sold amount, the rate and the quote pair.
    AddMainRow(QStringLiteral("买入币种"), vclcurrida, MainRowOf(vclamounta));
    vclcurridb = new TVtCurrencyCombo(pnlmain);
    vclcurridb->setObjectName(QStringLiteral("vclcurridb"));
    AddMainRow(QStringLiteral("卖出币种"), vclcurridb, MainRowOf(vclamounta) + 1);
    vclamountb = new TVtCalcEdit(pnlmain);
    vclamountb->setObjectName(QStringLiteral("vclamountb"));
    VtSetTextRole(vclamountb, QStringLiteral("money"));
    AddMainRow(QStringLiteral("卖出金额"), vclamountb, MainRowOf(vclcurridb) + 1);
    vclprice = new TVtCalcEdit(pnlmain);
    vclprice->setObjectName(QStringLiteral("vclprice"));
    vclprice->SetDecimalPlaces(4);
    AddMainRow(QStringLiteral("成交汇率"), vclprice, MainRowOf(vclamountb) + 1);
    vclWparam = new TVtListComboBox(pnlmain);
    vclWparam->setObjectName(QStringLiteral("vclWparam"));
    vclWparam->SetDirectInput(true);
    AddMainRow(QStringLiteral("报价方式"), vclWparam, MainRowOf(vclprice) + 1);
    connect(vclWparam, &TVtListComboBox::BeforeDropDown, this, &TForeignTransactForm::vclWparamDropDown);
}

void TForeignTransactForm::vclWparamDropDown()
{
    // Clearing comes before the early return, so pairs of an earlier choice do not remain when a
    // currency is missing.
    vclWparam->ListBox()->ClearAll();
    const int low = Global().Code().SC_CurrencyLow();
    if (vclcurrida->IntValue() < low || vclcurridb->IntValue() < low)
        return;
    TCurrency *currencies = Global().CurrencyList();
    auto code = [currencies](int id) {
        auto *item = static_cast<TCurrencyItem *>(currencies->FindItemID(id));
        return item ? item->StandardCode() : QString();
    };
    const QString buy = code(vclcurrida->IntValue());
    const QString sell = code(vclcurridb->IntValue());
    // Buying USD with CNY offers USD/CNY under key 0 and CNY/USD under key 1. EvalFromVcl saves
    // the text of the pair, not its key.
    vclWparam->ListBox()->AddItems(buy + QLatin1Char('/') + sell, QStringLiteral("0"), QString(), QString());
    vclWparam->ListBox()->AddItems(sell + QLatin1Char('/') + buy, QStringLiteral("1"), QString(), QString());
}

void TForeignTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    TTransact &t = *FTempObject;
    if (IsCurrencyID(t.CurrIDA()))
        vclcurrida->AssignObject(Global().CurrencyList(), t.CurrIDA());
    SetAmountValue(t.DebitA());
    if (IsCurrencyID(t.CurrIDB()))
        vclcurridb->AssignObject(Global().CurrencyList(), t.CurrIDB());
    vclamountb->SetValue(t.CreditB().ToDouble());
    vclprice->SetValue(t.Price().ToDouble());
    // The stored pair is set as plain text, since the list is still empty until its first
    // drop-down.
    vclWparam->setText(t.WParam());
}

void TForeignTransactForm::Verify(bool &AResult)
{
    TTransactForm::Verify(AResult);
    if (!AResult)
        return;
    const int low = Global().Code().SC_CurrencyLow();
    // Stops at the first picker without a currency and opens it, so the user is led through them
    // one at a time, bought currency first.
    for (TVtCurrencyCombo *picker : {vclcurrida, vclcurridb}) {
        if (picker->IntValue() < low) {
            picker->setFocus();
            picker->DropDown();
            AResult = false;
            return;
        }
    }
    // Compared only after both pickers are known to be filled; otherwise two empty ones would be
    // reported as the same currency.
    if (vclcurrida->IntValue() == vclcurridb->IntValue()) {
        HintError(vclcurrida, QStringLiteral("买入与卖出不能为同种货币"));
        AResult = false;
    }
}

void TForeignTransactForm::EvalFromVcl()
{
    TTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    // Set after the base has run, so the picked currency is the one that stays on side A.
    t.SetCurrIDA(vclcurrida->IntValue());
    t.SetDebitA(AmountValue());
    t.SetCurrIDB(vclcurridb->IntValue());
    t.SetCreditB(Money::FromDouble(vclamountb->Value()));
    // The rate is saved as typed and is not computed from the two amounts.
    t.SetPrice(Money::FromDouble(vclprice->Value()));
    t.SetWParam(vclWparam->text().trimmed());
}
