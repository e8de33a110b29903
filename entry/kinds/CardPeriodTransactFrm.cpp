/*
 * Extends the expense dialog with the terms of a card purchase paid in instalments, and shows what
 * the first and the later repayments come to. The fee and the interest share one set of code
 * through TCharge, which bundles a charge's controls with the inputs its amount was last worked
 * out from. WorkOutFigures compares those inputs with the current ones, recomputes a charge only
 * when they changed, and then refreshes the repayments. InitUpdate loads the terms from the
 * transaction's TranCP and EvalFromVcl writes them back, both only when the record is a
 * TCardPeriodTransact.
 */
#include "CardPeriodTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTransact.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

TVtCalcEdit *NewEdit(QWidget *parent, const QString &name, int decimals)
{
    auto *edit = new TVtCalcEdit(parent);
    edit->setObjectName(name);
    edit->SetDecimalPlaces(decimals);
    // Two decimals stand for an amount of money here; counts use 0 and rates use 4, and both keep
    // the plain number format.
    if (decimals == 2) {
        VtSetTextRole(edit, QStringLiteral("money"));
        edit->SetDisplayFormat(QStringLiteral(",0.00"));
    }
    return edit;
}

Money EditMoney(TVtCalcEdit *edit)
{
    return Money::FromDouble(edit->Value());
}

} // namespace

TCardPeriodTransactForm::TCardPeriodTransactForm(QWidget *parent) : TInexTransactForm(parent)
{
    vclacctida->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) {
        // Tests the class of the item and not its type number, so whatever derives from
        // TAcctCardItem is listed too.
        allow = dynamic_cast<TAcctCardItem *>(item) != nullptr;
    };
    for (QFormLayout *layout : {MainLayout}) {
        if (auto *label = qobject_cast<QLabel *>(layout->labelForField(vcltrandate)))
            label->setText(VtFormLabel(QStringLiteral("消费日期")));
    }

    grpperiod = new QGroupBox(QStringLiteral("分期信息"), pnlmain);
    grpperiod->setObjectName(QStringLiteral("grpperiod"));
    grpperiod->setFocusPolicy(Qt::NoFocus);
    auto *columns = new QHBoxLayout(grpperiod);
    FGroupLayout = new QFormLayout;
    FChargeLayout = new QFormLayout;
    for (QFormLayout *column : {FGroupLayout, FChargeLayout}) {
        column->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        columns->addLayout(column, 1);
    }

    vclfirstdate = new TVtDateEdit(grpperiod);
    vclfirstdate->setObjectName(QStringLiteral("vclfirstdate"));
    AddGroupRow(QStringLiteral("首次记账日期"), vclfirstdate);
    vcltotalperiods = NewEdit(grpperiod, QStringLiteral("vcltotalperiods"), 0);
    AddGroupRow(QStringLiteral("总期数"), vcltotalperiods);
    vclpayedperiods = NewEdit(grpperiod, QStringLiteral("vclpayedperiods"), 0);
    AddGroupRow(QStringLiteral("已入账期数"), vclpayedperiods);

    // The captions must be set before BuildCharge, which labels the amount row with onceCaption.
    FFee.onceCaption = QStringLiteral("手续费");
    FFee.periodCaption = QStringLiteral("每期手续费");
    BuildCharge(FFee, QStringLiteral("fee"), QStringLiteral("手续费支付方式"), QStringLiteral("手续费率%"),
                QStringLiteral("免费期次"));

    FInterest.onceCaption = QStringLiteral("利息");
    FInterest.periodCaption = QStringLiteral("每期利息");
    BuildCharge(FInterest, QStringLiteral("interest"), QStringLiteral("利息支付方式"), QStringLiteral("利率%"),
                QStringLiteral("免息期次"));

    vclfirstamount = NewEdit(grpperiod, QStringLiteral("vclfirstamount"), 2);
    // The two repayment boxes are disabled because they only show results; CalcRepayments
    // overwrites them and EvalFromVcl never reads them.
    vclfirstamount->setEnabled(false);
    AddGroupRow(QStringLiteral("首次还款"), vclfirstamount);
    vclleftamount = NewEdit(grpperiod, QStringLiteral("vclleftamount"), 2);
    vclleftamount->setEnabled(false);
    AddGroupRow(QStringLiteral("以后每期还款"), vclleftamount);

    AddMainRow(QString(), grpperiod, MainRowOf(vclcomment));
    // The figures follow every field through WorkOutFigures.
}

TCardPeriodTransactForm::TChargeInputs TCardPeriodTransactForm::ChargeInputs(const TCharge &ACharge) const
{
    // The order must follow the members of TChargeInputs: way, rate, purchase, periods. A further
    // input of CalcChargeAmount has to be added there as well, or changing it would not trigger a
    // recalculation.
    return {ACharge.way->currentIndex(), EditMoney(ACharge.rate), AmountValue(), Periods(vcltotalperiods)};
}

void TCardPeriodTransactForm::WorkOutFigures()
{
    // A charge follows its way, its rate, the purchase amount and the number
    // of periods; one typed by hand after them stays.
    for (TCharge *charge : {&FFee, &FInterest}) {
        const TChargeInputs now = ChargeInputs(*charge);
        // Equal inputs mean the amount is either up to date or was typed over, and in both cases
        // it must not be replaced. If 864 was worked out and 850 typed instead, the 850 lasts
        // until the way, rate, purchase or periods change.
        if (now == charge->from)
            continue;
        charge->from = now;
        CalcChargeAmount(*charge);
    }
    // Runs even when no charge was recomputed, since a charge typed by hand or a new number of
    // free periods also alters the repayments.
    CalcRepayments();
}

void TCardPeriodTransactForm::RememberFigureInputs()
{
    // Marks the present inputs as already used without computing anything, so the next
    // WorkOutFigures leaves the amounts on screen alone.
    for (TCharge *charge : {&FFee, &FInterest})
        charge->from = ChargeInputs(*charge);
}

void TCardPeriodTransactForm::AddGroupRow(const QString &ALabel, QWidget *AField, QLabel **ALabelOut, bool ACharge)
{
    auto *label = new QLabel(VtFormLabel(ALabel), grpperiod);
    // The label is created before its field, so the children keep the Tab order.
    AField->setParent(nullptr);
    // The field was created under grpperiod before its label; detaching it and attaching it again
    // moves it behind the label in the list of children.
    AField->setParent(grpperiod);
    (ACharge ? FChargeLayout : FGroupLayout)->addRow(label, AField);
    if (ALabelOut)
        *ALabelOut = label;
}

void TCardPeriodTransactForm::BuildCharge(TCharge &ACharge, const QString &AName, const QString &AWayCaption,
                                          const QString &ARateCaption, const QString &AFreeCaption)
{
    ACharge.way = new QComboBox(grpperiod);
    ACharge.way->setObjectName(QStringLiteral("vcl") + AName + QStringLiteral("way"));
    // The items must stay in the order of TChargeWay, because the index of the box is used
    // directly as the way, on screen and in the record.
    ACharge.way->addItems({QStringLiteral("无"), QStringLiteral("一次性"), QStringLiteral("按期支付")});
    AddGroupRow(AWayCaption, ACharge.way, nullptr, true);
    ACharge.rate = NewEdit(grpperiod, QStringLiteral("vcl") + AName + QStringLiteral("rate"), 4);
    AddGroupRow(ARateCaption, ACharge.rate, nullptr, true);
    ACharge.amount = NewEdit(grpperiod, QStringLiteral("vcl") + AName + QStringLiteral("amount"), 2);
    AddGroupRow(ACharge.onceCaption, ACharge.amount, &ACharge.amountLabel, true);
    ACharge.amountLabel->setObjectName(QStringLiteral("lbl") + AName + QStringLiteral("amount"));
    ACharge.free = NewEdit(grpperiod, QStringLiteral("vclfree") + AName + QStringLiteral("periods"), 0);
    AddGroupRow(AFreeCaption, ACharge.free, nullptr, true);
    // The slot remembers only which charge it serves and looks up the member each time it runs.
    const bool fee = &ACharge == &FFee;
    connect(ACharge.way, &QComboBox::currentIndexChanged, this,
            [this, fee](int) { ApplyLayout(fee ? FFee : FInterest); });
}

void TCardPeriodTransactForm::ApplyLayout(const TCharge &ACharge)
{
    const int way = ACharge.way->currentIndex();
    for (QWidget *w : {static_cast<QWidget *>(ACharge.rate), static_cast<QWidget *>(ACharge.amount)}) {
        // The label has to be hidden along with its field, otherwise a caption would remain beside
        // an empty space.
        w->setVisible(way != cwNone);
        FChargeLayout->labelForField(w)->setVisible(way != cwNone);
    }
    ACharge.free->setVisible(way == cwPerPeriod);
    FChargeLayout->labelForField(ACharge.free)->setVisible(way == cwPerPeriod);
    ACharge.amountLabel->setText(VtFormLabel(way == cwPerPeriod ? ACharge.periodCaption : ACharge.onceCaption));
    // The number of visible rows has just changed, so the dialog's size is fitted again.
    FitToScreen();
}

int TCardPeriodTransactForm::Periods(TVtCalcEdit *AEdit) const
{
    // Cuts off any fraction, so 12.9 counts as 12 periods, and an empty box counts as 0 where its
    // value is zero.
    return int(EditMoney(AEdit).Trunc());
}

void TCardPeriodTransactForm::CalcChargeAmount(const TCharge &ACharge)
{
    const int way = ACharge.way->currentIndex();
    // The rate as a fraction, kept to four decimals before it multiplies.
    const Money fraction = EditMoney(ACharge.rate) / Money::FromUnits(100);
    // Stays empty for cwNone and for a per-period charge without periods, so the amount box is
    // then set to zero.
    Money amount;
    if (way == cwOnce) {
        // For example, a rate of 7.2 on a purchase of 12000 gives 0.072 x 12000 = 864 as a single
        // charge; paid over 12 periods it is 864 / 12 = 72 each.
        amount = fraction * AmountValue();
    } else if (way == cwPerPeriod) {
        const int n = Periods(vcltotalperiods);
        // Guards the division: the number of periods is 0 until it is typed.
        if (n != 0)
            amount = fraction * AmountValue() / Money::FromUnits(n);
    }
    ACharge.amount->SetValue(amount.ToDouble());
}

void TCardPeriodTransactForm::CalcFeeAmount()
{
    CalcChargeAmount(FFee);
}

void TCardPeriodTransactForm::CalcInterestAmount()
{
    CalcChargeAmount(FInterest);
}

bool TCardPeriodTransactForm::InFirst(const TCharge &ACharge)
{
    const int way = ACharge.way->currentIndex();
    // A single charge falls due with the first instalment. A per-period charge joins it only
    // without free periods: with 3 free ones the first repayment is principal alone.
    return way == cwOnce || (way == cwPerPeriod && Money::FromDouble(ACharge.free->Value()).Trunc() == 0);
}

bool TCardPeriodTransactForm::InLater(const TCharge &ACharge)
{
    // The free periods are not looked at, so the later figure is that of a period in which the
    // charge is due.
    return ACharge.way->currentIndex() == cwPerPeriod;
}

void TCardPeriodTransactForm::CalcRepayments()
{
    const int n = Periods(vcltotalperiods);
    // Leaves the last figures standing and keeps first() and last() below from being called for a
    // plan without instalments.
    if (n < 1)
        return;
    // The principals the ledger books: the first takes the cents the
    // division leaves, the later ones are all alike.
    const QList<Money> principals = VtSpreadInstalments(AmountValue(), n);
    // Over 3 periods, 1000 splits into 333.34 and then 333.33 twice. A per-period fee of 10
    // without free periods turns the figures into 343.34 and 343.33.
    Money first = principals.first();
    Money later = principals.last();
    for (const TCharge *charge : {&FFee, &FInterest}) {
        const Money amount = EditMoney(charge->amount);
        if (InFirst(*charge))
            first += amount;
        if (InLater(*charge))
            later += amount;
    }
    vclfirstamount->SetValue(first.ToDouble());
    vclleftamount->SetValue(later.ToDouble());
}

void TCardPeriodTransactForm::InitAdd()
{
    TInexTransactForm::InitAdd();
    vclfirstdate->SetDate(TVtDateTime::Tomorrow());
    for (TCharge *charge : {&FFee, &FInterest}) {
        charge->way->setCurrentIndex(cwNone);
        // Called directly because the box sends no signal when its index was already cwNone, and
        // the rows would then keep their first layout.
        ApplyLayout(*charge);
    }
}

void TCardPeriodTransactForm::LoadCharge(const TCharge &ACharge, int AWay, Money ARate, Money AAmount, int AFree)
{
    // A stored way outside the list is forced to its nearest end, so 5 is shown as 2, per period.
    ACharge.way->setCurrentIndex(qBound(0, AWay, 2));
    ACharge.rate->SetValue(ARate.ToDouble());
    ACharge.amount->SetValue(AAmount.ToDouble());
    ACharge.free->SetValue(AFree);
    ApplyLayout(ACharge);
}

void TCardPeriodTransactForm::InitUpdate()
{
    TInexTransactForm::InitUpdate();
    auto *period = dynamic_cast<TCardPeriodTransact *>(FTempObject.get());
    if (!period)
        return;
    // TranCP is filled from the transaction by this call, so it has to come before the first read
    // of cp.
    period->LoadTranCP();
    const TTranCardPeriod &cp = period->TranCP;
    vclfirstdate->SetDate(cp.FirstDate);
    vcltotalperiods->SetValue(cp.TotalPeriods);
    vclpayedperiods->SetValue(cp.PayedPeriods);
    // The stored figures stand: loading a way recomputes, so they go in last.
    LoadCharge(FFee, cp.FeeWay, cp.FeeRate, cp.FeeAmount, cp.FreeFeePeriods);
    LoadCharge(FInterest, cp.InterestWay, cp.InterestRate, cp.InterestAmount, cp.FreeInterestPeriods);
    FFee.amount->SetValue(cp.FeeAmount.ToDouble());
    FInterest.amount->SetValue(cp.InterestAmount.ToDouble());
    // Comes last because it reads the purchase amount, the periods and both charges from the
    // controls.
    CalcRepayments();
}

void TCardPeriodTransactForm::Verify(bool &AResult)
{
    TInexTransactForm::Verify(AResult);
    if (!AResult)
        return;
    const int total = Periods(vcltotalperiods);
    // Shows the hint at the field and fails the check. The chain below stops at the first broken
    // rule, so one message appears at a time.
    auto refuse = [&](QWidget *field, const QString &text) {
        HintError(field, text);
        AResult = false;
    };
    // At least one period must still be open: of 12 periods, 11 booked ones pass and 12 do not.
    // With both boxes empty the test is 0 >= 0, so a plan without periods is refused here too.
    if (Periods(vclpayedperiods) >= total)
        refuse(vclpayedperiods, QStringLiteral("已入账期数不能大于等于总期数"));
    else if (vcltrandate->Date().DateOnly() > vclfirstdate->Date().DateOnly())
        refuse(vclfirstdate, QStringLiteral("首次记账日期不能早于消费日期"));
    else if (Periods(FFee.free) >= total)
        refuse(FFee.free, QStringLiteral("手续费免费期数不能大于等于总期数"));
    else if (Periods(FInterest.free) >= total)
        refuse(FInterest.free, QStringLiteral("利息免费期数不能大于等于总期数"));
}

void TCardPeriodTransactForm::EvalCharge(const TCharge &ACharge, int &AWay, Money &ARate, Money &AAmount,
                                         int &AFree) const
{
    // Starts from zeros and fills in only what the way uses. A rate of 7.2 left in its hidden box
    // after switching to cwNone is therefore not saved, and free periods are saved only for
    // cwPerPeriod.
    AWay = ACharge.way->currentIndex();
    ARate = Money();
    AAmount = Money();
    AFree = 0;
    if (AWay == cwNone)
        return;
    ARate = EditMoney(ACharge.rate);
    AAmount = EditMoney(ACharge.amount);
    if (AWay == cwPerPeriod)
        AFree = Periods(ACharge.free);
}

void TCardPeriodTransactForm::EvalFromVcl()
{
    // The income/expense evaluation sets the type from the category.
    FTempObject->SetTranType(ttCardPeriod);
    TInexTransactForm::EvalFromVcl();
    // Set again because the base call above may have replaced it, and the record must leave here
    // as an instalment purchase.
    FTempObject->SetTranType(ttCardPeriod);
    auto *period = dynamic_cast<TCardPeriodTransact *>(FTempObject.get());
    if (!period)
        return;
    TTranCardPeriod &cp = period->TranCP;
    cp.FirstDate = vclfirstdate->Date();
    cp.TotalPeriods = Periods(vcltotalperiods);
    cp.PayedPeriods = Periods(vclpayedperiods);
    EvalCharge(FFee, cp.FeeWay, cp.FeeRate, cp.FeeAmount, cp.FreeFeePeriods);
    EvalCharge(FInterest, cp.InterestWay, cp.InterestRate, cp.InterestAmount, cp.FreeInterestPeriods);
}
