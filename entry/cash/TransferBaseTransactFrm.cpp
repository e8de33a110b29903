/*
 * Runs a dialog that moves money between two accounts, with side A receiving and side B paying.
 * Picking accounts chooses between a layout with a single amount and an exchange layout with two
 * currencies, two amounts and a rate. The currency IDs, names and multi-currency flags of both
 * sides are shared state: the layout choice or the loaded record sets them, edits in the exchange
 * layout refresh them, and saving reads the IDs and names from there, not from the pickers. A
 * transfer may have just one account, and a lone payer is stored on side A as a credit, so loading
 * and saving mirror each other.
 */
#include "TransferBaseTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"
#include "VtTheme.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMouseEvent>

// A click counts when the left button is released inside the label, so dragging off it before
// letting go cancels. The base handler runs first, and a label without a handler does nothing.
void TVtClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

namespace {

// A row of two controls side by side; the container itself takes no focus
// so that the Tab order reaches its children.
QWidget *PairRow(QWidget *parent, const char *name, QWidget *first, QWidget *second, int firstStretch = 1,
                 int secondStretch = 2)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setFocusPolicy(Qt::NoFocus);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    first->setParent(row);
    second->setParent(row);
    // The stretch factors share out the width: 1 and 2 favour the amount beside its currency,
    // while the rate row passes 2 and 1 to favour the figure over its label.
    box->addWidget(first, firstStretch);
    box->addWidget(second, secondStretch);
    return row;
}

} // namespace

TTransferBaseTransactForm::TTransferBaseTransactForm(QWidget *parent) : TTransactForm(parent)
{
    SingleAmountCaption = QStringLiteral("金额");
    lblaction->setText(QStringLiteral("资金划转"));
    auto moneyOnly = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCapitalAccount(); };
    vclacctida->OnFilterAccount = moneyOnly;

    // The amount row of the base becomes the A currency and amount.
    const int amountRow = MainRowOf(vclamounta);
    // takeRow detaches the row without deleting its widgets. The old caption and both layout items
    // must therefore be deleted here, while the amount edit lives on and is placed in the new A
    // row below.
    const QFormLayout::TakeRowResult taken = MainLayout->takeRow(amountRow);
    if (taken.labelItem) {
        delete taken.labelItem->widget();
        delete taken.labelItem;
    }
    delete taken.fieldItem;

    vclacctidb = new TVtAcctCombo(pnlmain);
    vclacctidb->setObjectName(QStringLiteral("vclacctidb"));
    vclacctidb->OnFilterAccount = moneyOnly;
    vclcurridb = new TVtCurrencyCombo(pnlmain);
    vclcurridb->setObjectName(QStringLiteral("vclcurridb"));
    vclamountb = new TVtCalcEdit(pnlmain);
    vclamountb->setObjectName(QStringLiteral("vclamountb"));
    VtSetTextRole(vclamountb, QStringLiteral("money"));
    vclcurrida = new TVtCurrencyCombo(pnlmain);
    vclcurrida->setObjectName(QStringLiteral("vclcurrida"));
    vclprice = new TVtCalcEdit(pnlmain);
    vclprice->setObjectName(QStringLiteral("vclprice"));
    // Four decimals match the precision RoundedRate works to.
    vclprice->SetDecimalPlaces(4);
    vclpriceway = new TVtClickLabel(QStringLiteral("USD/RMB"), pnlmain);
    vclpriceway->setObjectName(QStringLiteral("vclpriceway"));
    vclpriceway->setToolTip(QStringLiteral("点击改变汇率方式"));
    vclpriceway->setCursor(Qt::PointingHandCursor);
    vclpriceway->OnClick = [this] { vclpricewayClick(); };

    FRowB = PairRow(pnlmain, "pnlamountb", vclcurridb, vclamountb);
    FRowA = PairRow(pnlmain, "pnlamounta", vclcurrida, vclamounta);
    FRowPrice = PairRow(pnlmain, "pnlprice", vclprice, vclpriceway, 2, 1);

    // Paying side first, then the receiving side, its amount and the rate.
    const int rowA = MainRowOf(vclacctida);
    // The two paying rows go in where the receiving account stood and push it down, so its
    // position is looked up again for the rows after it. If it stood at row 3, the payer takes 3
    // and 4, the receiver moves to 5, its amount gets 6 and the rate 7.
    AddMainRow(QStringLiteral("转出账户"), vclacctidb, rowA);
    AddMainRow(QStringLiteral("转出金额"), FRowB, rowA + 1);
    AddMainRow(SingleAmountCaption, FRowA, MainRowOf(vclacctida) + 1);
    AddMainRow(QStringLiteral("汇率"), FRowPrice, MainRowOf(FRowA) + 1);
    // The captions exist once their rows are added, and SetCaptions uses these pointers unchecked,
    // so they must be found before it is called.
    lblacctida = qobject_cast<QLabel *>(MainLayout->labelForField(vclacctida));
    lblacctidb = qobject_cast<QLabel *>(MainLayout->labelForField(vclacctidb));
    lblamounta = qobject_cast<QLabel *>(MainLayout->labelForField(FRowA));
    lblamountb = qobject_cast<QLabel *>(MainLayout->labelForField(FRowB));
    lblprice = qobject_cast<QLabel *>(MainLayout->labelForField(FRowPrice));
    lblacctidb->setObjectName(QStringLiteral("lblacctidb"));
    lblamountb->setObjectName(QStringLiteral("lblamountb"));
    lblprice->setObjectName(QStringLiteral("lblprice"));
    SetCaptions(QStringLiteral("转入账户"), QStringLiteral("转出账户"), SingleAmountCaption,
                QStringLiteral("转出金额"), QStringLiteral("汇率"));
    if (QWidget *payee = MainLayout->labelForField(vclcontactid))
        static_cast<QLabel *>(payee)->setText(VtFormLabel(QStringLiteral("人员")));

    // Choosing from the list and finishing an edit both report here, so one choice can arrive
    // twice. AccountsPicked drops the repeat by comparing the account IDs.
    for (TVtAcctCombo *picker : {vclacctida, vclacctidb}) {
        connect(picker, &TVtListCombo::Select, this, [this](int) { AccountsPicked(); });
        connect(picker, &QLineEdit::editingFinished, this, [this] { AccountsPicked(); });
    }
    for (TVtCalcEdit *edit : {vclamounta, vclamountb})
        connect(edit, &QLineEdit::editingFinished, this, [this] { RecomputeRate(); });
    for (TVtCurrencyCombo *picker : {vclcurrida, vclcurridb}) {
        connect(picker, &TVtListCombo::Select, this, [this](int) { RecomputeRate(); });
        connect(picker, &QLineEdit::editingFinished, this, [this] { RecomputeRate(); });
    }
    SetExchangeRowsVisible(false);
}

// Also keeps the A amount's caption, because the exchange layout overwrites that label and
// SingleCurrencyLayout has to put it back.
void TTransferBaseTransactForm::SetCaptions(const QString &AAcctA, const QString &AAcctB, const QString &AAmountA,
                                            const QString &AAmountB, const QString &APrice)
{
    lblacctida->setText(VtFormLabel(AAcctA));
    lblacctidb->setText(VtFormLabel(AAcctB));
    lblamounta->setText(VtFormLabel(AAmountA));
    lblamountb->setText(VtFormLabel(AAmountB));
    lblprice->setText(VtFormLabel(APrice));
    SingleAmountCaption = AAmountA;
}

// Gives null for an ID below the account range, which is how an empty side is recognised
// throughout; callers must test the result.
TAcctBasicItem *TTransferBaseTransactForm::AccountOf(int AID) const
{
    if (AID < Global().Code().SC_AccountLow())
        return nullptr;
    return AcctList(Global())->FindItemID(AID);
}

// An unset or unknown currency gives an empty name, which later keeps the rate label from being
// turned round.
QString TTransferBaseTransactForm::CurrencyName(int ACurrID) const
{
    if (ACurrID < Global().Code().SC_CurrencyLow())
        return QString();
    TVtCollectionItem *item = Global().CurrencyList()->FindItemID(ACurrID);
    return item ? item->Name() : QString();
}

Money TTransferBaseTransactForm::Amount(TVtCalcEdit *AEdit) const
{
    return Money::FromDouble(AEdit->Value());
}

// The rate is A's amount per unit of B's: 720 received for 100 paid gives 7.2. A zero B amount
// gives 0 instead of a division by zero.
Money TTransferBaseTransactForm::RoundedRate(Money AAmountA, Money AAmountB)
{
    if (AAmountB.IsZero())
        return Money();
    // Quotients of money are taken to four decimals.
    return AAmountA / AAmountB;
}

void TTransferBaseTransactForm::SetRateRowVisible(bool AVisible)
{
    SetRowVisible(FRowPrice, AVisible);
}

// The A amount stays visible in both layouts, so just its currency picker is switched, whereas
// side B's row goes as a whole.
void TTransferBaseTransactForm::SetExchangeRowsVisible(bool AVisible)
{
    vclcurrida->setVisible(AVisible);
    vclcurridb->setVisible(AVisible);
    SetRowVisible(FRowB, AVisible);
}

// Clears B's amount along with hiding it, so a figure from an earlier exchange does not linger.
// The A amount then stands for the whole transfer.
void TTransferBaseTransactForm::SingleCurrencyLayout()
{
    FExchangeLayout = false;
    lblaction->setText(QStringLiteral("资金划转"));
    lblamounta->setText(VtFormLabel(SingleAmountCaption));
    SetExchangeRowsVisible(false);
    SetRateRowVisible(false);
    vclamountb->SetValue(0);
}

// Needs the currency IDs, names and multi-currency flags of both sides set beforehand. It fills
// the pickers from them and works the rate out from the amounts, so a caller with a stored rate
// must set it afterwards.
void TTransferBaseTransactForm::ExchangeCurrencyLayout()
{
    FExchangeLayout = true;
    lblaction->setText(QStringLiteral("外币兑换"));
    lblamounta->setText(QStringLiteral("转入："));
    lblamountb->setText(QStringLiteral("转出："));
    SetExchangeRowsVisible(true);
    if (ACurrID >= Global().Code().SC_CurrencyLow())
        vclcurrida->AssignObject(Global().CurrencyList(), ACurrID);
    else
        vclcurrida->ClearValue();
    if (BCurrID >= Global().Code().SC_CurrencyLow())
        vclcurridb->AssignObject(Global().CurrencyList(), BCurrID);
    else
        vclcurridb->ClearValue();
    // An account held in one currency fixes the choice, so its picker is shown but locked.
    vclcurrida->setEnabled(AMultiCurr);
    vclcurridb->setEnabled(BMultiCurr);
    vclpriceway->setText(ACurrName + QLatin1Char('/') + BCurrName);
    const int low = Global().Code().SC_CurrencyLow();
    const Money rate = ACurrID >= low && BCurrID >= low ? RoundedRate(Amount(vclamounta), Amount(vclamountb)) : Money();
    vclprice->SetValue(rate.ToDouble());
    SetRateRowVisible(ACurrID != BCurrID);
}

// Choosing the layout resets both currencies to the accounts' own. Without this test, merely
// leaving an account picker would throw away a currency picked by hand.
void TTransferBaseTransactForm::AccountsPicked()
{
    if (vclacctida->IntValue() == FLayoutAcctA && vclacctidb->IntValue() == FLayoutAcctB)
        return;
    ChooseTransferLayout();
}

void TTransferBaseTransactForm::ChooseTransferLayout()
{
    FLayoutAcctA = vclacctida->IntValue();
    FLayoutAcctB = vclacctidb->IntValue();
    TAcctBasicItem *a = AccountOf(vclacctida->IntValue());
    TAcctBasicItem *b = AccountOf(vclacctidb->IntValue());
    if (!a && !b) {
        SingleCurrencyLayout();
        return;
    }
    AMultiCurr = a && a->MultiCurr();
    BMultiCurr = b && b->MultiCurr();
    ACurrID = a ? a->CurrID() : 0;
    BCurrID = b ? b->CurrID() : 0;
    ACurrName = CurrencyName(ACurrID);
    BCurrName = CurrencyName(BCurrID);
    // With one account missing, its currency counts as 0 and would differ from any real one, so
    // comparing the two would force an exchange. Then just the present account's multi-currency
    // flag decides.
    bool exchange;
    if (!a)
        exchange = BMultiCurr;
    else if (!b)
        exchange = AMultiCurr;
    else
        exchange = AMultiCurr || BMultiCurr || ACurrID != BCurrID;
    if (exchange)
        ExchangeCurrencyLayout();
    else
        SingleCurrencyLayout();
}

// Ignored in the single layout, where the hidden currency pickers may be empty and would wipe the
// accounts' currencies. Otherwise a finished edit of an amount or currency replaces the rate, even
// one typed by hand, and turns the label back to A/B.
void TTransferBaseTransactForm::RecomputeRate()
{
    if (!FExchangeLayout)
        return;
    const int low = Global().Code().SC_CurrencyLow();
    ACurrID = vclcurrida->IntValue() >= low ? vclcurrida->IntValue() : 0;
    BCurrID = vclcurridb->IntValue() >= low ? vclcurridb->IntValue() : 0;
    ACurrName = ACurrID ? vclcurrida->text() : QString();
    BCurrName = BCurrID ? vclcurridb->text() : QString();
    vclpriceway->setText(ACurrName + QLatin1Char('/') + BCurrName);
    const Money rate = ACurrID && BCurrID ? RoundedRate(Amount(vclamounta), Amount(vclamountb)) : Money();
    vclprice->SetValue(rate.ToDouble());
    SetRateRowVisible(ACurrID != BCurrID);
}

// Turns "USD/RMB" into "RMB/USD" and takes the rate from the currency list; it does not invert the
// figure shown. Nothing happens while either currency name is empty.
void TTransferBaseTransactForm::vclpricewayClick()
{
    const QStringList parts = vclpriceway->text().split(QLatin1Char('/'));
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return;
    // The price of Y over the price of X, by currency name.
    const Money rate = Global().CurrencyList()->ExchangeRate(parts[1], parts[0], 1);
    vclprice->SetValue(rate.ToDouble());
    vclpriceway->setText(parts[1] + QLatin1Char('/') + parts[0]);
}

void TTransferBaseTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    ACurrID = 0;
    BCurrID = 0;
    AMultiCurr = false;
    BMultiCurr = false;
    ACurrName.clear();
    BCurrName.clear();
    lblaction->setText(QStringLiteral("资金划转"));
    vclacctidb->ClearValue();
    vclamountb->Clear();
    SetRowVisible(FRowB, false);
    // -1 stands for no layout chosen yet, so the next pick is not taken for an unchanged one.
    FLayoutAcctA = FLayoutAcctB = -1;
}

// The base goes first, so the layout follows whatever accounts the pickers hold after it.
void TTransferBaseTransactForm::InitAdd()
{
    TTransactForm::InitAdd();
    ChooseTransferLayout();
}

void TTransferBaseTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    TTransact &t = *FTempObject;
    const bool swapped = !t.CreditA().IsZero() && AccountOf(t.AcctIDA()) && AccountOf(t.AcctIDB());
    // The receiving side goes back to A when the caller saw the record from
    // the paying account.
    if (swapped)
        SwapAcctSides(t);
    // A side carries its amount as debit or credit with the other at zero, so the sum reads
    // either: 500 and 0 give 500. Both amounts must be in place before the exchange layout
    // computes its rate.
    SetAmountValue(t.DebitA() + t.CreditA());
    vclamountb->SetValue((t.DebitB() + t.CreditB()).ToDouble());
    TAcctBasicItem *a = AccountOf(t.AcctIDA());
    TAcctBasicItem *b = AccountOf(t.AcctIDB());
    if (a)
        vclacctida->AssignObject(AcctList(Global()), a->ID());
    else
        vclacctida->ClearValue();
    if (b)
        vclacctidb->AssignObject(AcctList(Global()), b->ID());
    AMultiCurr = a && a->MultiCurr();
    BMultiCurr = b && b->MultiCurr();
    // The currencies come from the record, not the accounts, since a multi-currency account may
    // have been used in another currency than its own.
    ACurrID = a ? t.CurrIDA() : 0;
    BCurrID = b ? t.CurrIDB() : 0;
    ACurrName = CurrencyName(ACurrID);
    BCurrName = CurrencyName(BCurrID);
    if (ACurrID != BCurrID || AMultiCurr || BMultiCurr) {
        ExchangeCurrencyLayout();
        // Must follow ExchangeCurrencyLayout, which has just put a computed rate here; the stored
        // one wins.
        vclprice->SetValue(t.Price().ToDouble());
        const QString ab = vclcurrida->text() + QLatin1Char('/') + vclcurridb->text();
        const QString ba = vclcurridb->text() + QLatin1Char('/') + vclcurrida->text();
        // EvalFromVcl stores 0 for a label reading A/B and 1 otherwise. After a swap the two names
        // have changed places, so the meaning turns round: 0 now reads B/A and 1 reads A/B.
        if (swapped)
            vclpriceway->setText(t.CParam() == 1 ? ab : ba);
        else
            vclpriceway->setText(t.CParam() == 1 ? ba : ab);
    } else {
        SingleCurrencyLayout();
    }
    // Money that only went out is shown on the paying side.
    if (a && !t.CreditA().IsZero()) {
        // Undoes the way EvalFromVcl stores a lone payer: the account moves from A to the paying
        // picker and takes its currency along, while the amount stays in the A edit, which the
        // single layout shows.
        vclacctidb->AssignObject(AcctList(Global()), a->ID());
        vclacctida->ClearValue();
        BCurrID = ACurrID;
        BCurrName = ACurrName;
        BMultiCurr = AMultiCurr;
        ACurrID = 0;
        ACurrName.clear();
        AMultiCurr = false;
        SingleCurrencyLayout();
    } else if (a && !t.DebitA().IsZero() && !b) {
        SingleCurrencyLayout();
    }
    // Remembered so that leaving a picker untouched does not rerun the layout choice and replace
    // the record's currencies with the accounts' own.
    FLayoutAcctA = vclacctida->IntValue();
    FLayoutAcctB = vclacctidb->IntValue();
}

// One account is enough, as money may only come in or only go out. The first failing check moves
// the focus to the field at fault and stops there.
void TTransferBaseTransactForm::Verify(bool &AResult)
{
    AResult = true;
    const int low = Global().Code().SC_CurrencyLow();
    TAcctBasicItem *a = AccountOf(vclacctida->IntValue());
    TAcctBasicItem *b = AccountOf(vclacctidb->IntValue());
    if (!a && !b) {
        vclacctida->setFocus();
        vclacctida->DropDown();
        AResult = false;
        return;
    }
    if (a && a->MultiCurr() && vclcurrida->IntValue() < low) {
        vclcurrida->setFocus();
        vclcurrida->DropDown();
        AResult = false;
        return;
    }
    if (b && b->MultiCurr() && vclcurridb->IntValue() < low) {
        vclcurridb->setFocus();
        vclcurridb->DropDown();
        AResult = false;
        return;
    }
    // The same account on both sides is accepted when the currencies differ, as in changing USD to
    // RMB within one multi-currency account; with equal currencies nothing would move.
    if (a && b && a == b && ACurrID == BCurrID) {
        HintError(vclacctida, QStringLiteral("请正确选择账户！"));
        AResult = false;
    }
}

void TTransferBaseTransactForm::EvalFromVcl()
{
    TTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    const Money amountA = AmountValue();
    t.SetAcctIDB(vclacctidb->IntValue());
    t.SetDebitA(amountA);
    t.SetCreditA(Money());
    t.SetCurrIDA(ACurrID);
    t.SetCurrIDB(BCurrID);
    // With equal currencies both sides carry A's amount and B's edit is not read: 500 in is 500
    // out. With different ones each side keeps its own, such as 720 in and 100 out.
    t.SetCreditB(ACurrID == BCurrID ? amountA : Amount(vclamountb));
    t.SetDebitB(Money());
    t.SetPrice(Money::FromDouble(vclprice->Value()));
    // Compares against the current names, so the label must still be built from them; any text
    // other than A/B is stored as 1.
    t.SetCParam(vclpriceway->text() == ACurrName + QLatin1Char('/') + BCurrName ? 0 : 1);
    const bool hasA = AccountOf(t.AcctIDA()) != nullptr;
    const bool hasB = AccountOf(t.AcctIDB()) != nullptr;
    auto clearB = [&t] {
        t.SetAcctIDB(0);
        t.SetCurrIDB(0);
        t.SetDebitB(Money());
        t.SetCreditB(Money());
    };
    if (hasA && !hasB) {
        clearB();
    } else if (hasB && !hasA) {
        // Money that only goes out: the paying account on side A.
        t.SetAcctIDA(t.AcctIDB());
        t.SetCurrIDA(BCurrID);
        t.SetDebitA(Money());
        t.SetCreditA(amountA);
        // Has to come last, because the payer's ID is read from side B just above and would
        // already be 0. A payment of 300 ends as a credit of 300 on A with B empty.
        clearB();
    }
}
