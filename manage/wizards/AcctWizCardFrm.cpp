/*
 * Walks the user through opening a credit card account on top of the shared wizard frame.
 * Construction rewords shared pages for a debt and inserts a card sheet, whose name ties it to the
 * step list and to the checks run on Next. The widgets themselves hold the input until the end:
 * leaving the opening balance step turns them into the summary, and finishing copies them into a
 * new card item. That item goes through the base add protocol, which calls back for the opening
 * debt and the alerts, so they are stored or rolled back together with the card.
 */
#include "AcctWizCardFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtInstitutionCombo.h"
#include "VtSummary.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTransactTransfer.h"
#include "VtWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// An editable combo box whose list is read again each time it drops down.
class TRefillComboBox : public QComboBox
{
public:
    explicit TRefillComboBox(QWidget *parent, std::function<void()> refill)
        : QComboBox(parent), FRefill(std::move(refill))
    {
    }
    // Refills before the base class opens the popup, so the list is current when it appears. An
    // empty callback leaves the list as it is.
    void showPopup() override
    {
        if (FRefill)
            FRefill();
        QComboBox::showPopup();
    }

private:
    std::function<void()> FRefill;
};

QSpinBox *NewDaySpin(QWidget *parent, const char *name, int value, int maximum)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // The range goes first because setValue clamps to the range in force. The minimum of 0 is
    // raised or checked by the callers where 0 makes no sense.
    spin->setRange(0, maximum);
    spin->setValue(value);
    return spin;
}

} // namespace

// Relies on the base constructor having built the shared pages, since it looks up and changes
// their widgets straight away.
TAcctWizCardForm::TAcctWizCardForm(QWidget *owner) : TAcctWizBaseForm(owner)
{
    setObjectName(QStringLiteral("AcctWizCardForm"));
    SetCaption(QStringLiteral("信用卡"));
    lblcurrency->setText(QStringLiteral("主币种：*"));
    // The label is reached through the form layout by way of its field. If the page is laid out in
    // another way, the shared wording simply stays.
    if (auto *open = qobject_cast<QFormLayout *>(tstopenbalance->layout())) {
        if (auto *label = qobject_cast<QLabel *>(open->labelForField(cetopenbalance)))
            label->setText(QStringLiteral("已透金额："));
    }
    if (auto *note = tstopenbalance->findChild<QLabel *>(QStringLiteral("lblopennote")))
        note->setText(QStringLiteral("账户日期与已透支额是您开始记录该账户收支流水时的日期与已透支金额。"));

    tstcard = new QWidget(pclwizard);
    // The step list and VtWizardNext find this sheet by its object name, so the three strings must
    // change together.
    tstcard->setObjectName(QStringLiteral("tstcard"));
    pclwizard->insertTab(pclwizard->indexOf(tstfinish), tstcard, QStringLiteral("信用卡资料"));
    auto *layout = new QVBoxLayout(tstcard);
    auto *heading = new QLabel(QStringLiteral("信用卡资料"), tstcard);
    VtSetTextRole(heading, QStringLiteral("section"));
    layout->addWidget(heading);
    auto *form = new QFormLayout;
    vclcardtype = new TRefillComboBox(tstcard, [this] { vclcardtypeDropDown(); });
    vclcardtype->setObjectName(QStringLiteral("vclcardtype"));
    vclcardtype->setEditable(true);
    // Typed text stays in the edit field and is not added to the list on Enter.
    vclcardtype->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("信用卡类型："), vclcardtype);
    vcloverlimit = new TVtCalcEdit(tstcard);
    vcloverlimit->setObjectName(QStringLiteral("vcloverlimit"));
    vcloverlimit->SetValue(50000);
    form->addRow(QStringLiteral("透支额度："), vcloverlimit);
    lblpayloanday = new QLabel(QStringLiteral("还款日为每月："), tstcard);
    lblpayloanday->setObjectName(QStringLiteral("lblpayloanday"));
    // The upper limit is 99, not 31, because the same spin also holds a number of days after the
    // bill day. VtWizardNext applies the tighter limit for the mode chosen.
    vclpayloanDay = NewDaySpin(tstcard, "vclpayloanDay", 25, 99);
    lblpayloanday->setBuddy(vclpayloanDay);
    form->addRow(lblpayloanday, FieldRow(tstcard, {vclpayloanDay, new QLabel(QStringLiteral("日"), tstcard)}));
    vclpayisdefer = new QCheckBox(QStringLiteral("还款日为账单日后固定天数"), tstcard);
    vclpayisdefer->setObjectName(QStringLiteral("vclpayisdefer"));
    form->addRow(QString(), vclpayisdefer);
    vclbillday = NewDaySpin(tstcard, "vclbillday", 5, 31);
    // With 0 shut out here, the bill day stays within 1 to 31 and needs no check on Next.
    vclbillday->setMinimum(1);
    auto *billLabel = new QLabel(QStringLiteral("账单日为每月："), tstcard);
    billLabel->setBuddy(vclbillday);
    form->addRow(billLabel, FieldRow(tstcard, {vclbillday, new QLabel(QStringLiteral("日"), tstcard)}));
    vcllastinbill = new QCheckBox(QStringLiteral("在账单日发生的消费计入当期"), tstcard);
    vcllastinbill->setObjectName(QStringLiteral("vcllastinbill"));
    form->addRow(QString(), vcllastinbill);
    vclmonthendbillday = new QCheckBox(QStringLiteral("每月月底是账单日"), tstcard);
    vclmonthendbillday->setObjectName(QStringLiteral("vclmonthendbillday"));
    form->addRow(QString(), vclmonthendbillday);
    layout->addLayout(form);

    vclalertoverlimit = new QCheckBox(QStringLiteral("记账时当透支超过"), tstcard);
    vclalertoverlimit->setObjectName(QStringLiteral("vclalertoverlimit"));
    vclminvalue = new TVtCalcEdit(tstcard);
    vclminvalue->setObjectName(QStringLiteral("vclminvalue"));
    vclminvalue->SetValue(1000);
    layout->addWidget(FieldRow(tstcard, {vclalertoverlimit, vclminvalue, new QLabel(QStringLiteral("时提醒我。"), tstcard)}));
    auto *remindHeading = new QLabel(QStringLiteral("每月还款提醒"), tstcard);
    VtSetTextRole(remindHeading, QStringLiteral("section"));
    layout->addWidget(remindHeading);
    vclflag = NewDaySpin(tstcard, "vclflag", 3, 31);
    layout->addWidget(FieldRow(tstcard, {new QLabel(QStringLiteral("于还款日前"), tstcard), vclflag,
                                         new QLabel(QStringLiteral("天开始提醒我还款。"), tstcard)}));
    layout->addStretch(1);

    // Both boxes start unticked, matching the initial label and the enabled bill day, so the
    // handlers need not run until a box changes.
    connect(vclpayisdefer, &QCheckBox::toggled, this, &TAcctWizCardForm::vclpayisdeferClick);
    connect(vclmonthendbillday, &QCheckBox::toggled, this, &TAcctWizCardForm::vclmonthendbilldayClick);
}

void TAcctWizCardForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    FFormAcctType = 50;
}

void TAcctWizCardForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    // The opening balance is the last step before the finish page because leaving it builds the
    // summary, which needs the card step's values.
    SetStepList({{"tstaccttype", "账户类型"},
                 {"tstbaseinfo", "基本信息"},
                 {"tstbank", "银行信息"},
                 {"tstcard", "卡片信息"},
                 {"tstopenbalance", "开户余额"},
                 {"tstfinish", "检查确认"}});
}

void TAcctWizCardForm::vclcardtypeDropDown()
{
    // Refilling disturbs the edit text: clear() empties it and adding items to an empty combo
    // selects the first one. The typed text is therefore saved here, the selection dropped with
    // index -1, and the text put back last.
    const QString typed = vclcardtype->currentText();
    QStringList names;
    // Without a global object the list ends up empty, but the typed text still survives.
    if (TGlobalObject *global = VtGlobalObject())
        global->FillNameTOList(names, QStringLiteral("SELECT ItemName FROM InfoBankCard"));
    vclcardtype->clear();
    vclcardtype->addItems(names);
    vclcardtype->setCurrentIndex(-1);
    vclcardtype->setEditText(typed);
}

void TAcctWizCardForm::vclpayisdeferClick()
{
    // Only the label changes, not the number: 25 goes from the 25th of the month to 25 days after
    // the bill day.
    lblpayloanday->setText(vclpayisdefer->isChecked() ? QStringLiteral("还款日为账单日后：")
                                                      : QStringLiteral("还款日为每月："));
}

void TAcctWizCardForm::vclmonthendbilldayClick()
{
    // The month's last day stands for the bill day; unticked, the spin
    // starts from 10 again.
    const bool monthEnd = vclmonthendbillday->isChecked();
    // The disabled spin still delivers its 1 when the card is saved. The month-end flag stored
    // beside it tells this apart from a real bill day on the 1st.
    vclbillday->setValue(monthEnd ? 1 : 10);
    vclbillday->setEnabled(!monthEnd);
}

void TAcctWizCardForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    // The base runs first, and the direct checks below only ever set CanContinue to false, so they
    // cannot lift a refusal it made.
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    if (Title == QLatin1String("tstbaseinfo")) {
        // Name and currency are checked without returning in between, so both balloons can show at
        // once.
        if (edtname->text().trimmed().isEmpty()) {
            HintError(edtname, QStringLiteral("请输入账户名称："));
            CanContinue = false;
        }
        if (bcbcurrency->IntValue() < VtRequireGlobal().Code().SC_CurrencyLow()) {
            HintError(bcbcurrency, QStringLiteral("请选择账户币种："));
            CanContinue = false;
        }
    } else if (Title == QLatin1String("tstcard")) {
        if (RefuseNegative(vcloverlimit, QStringLiteral("透支额度"), CanContinue))
            return;
        // A day of the month, or a number of days after the bill day.
        const int payDay = vclpayloanDay->value();
        // For a monthly date, 0 and 32 are refused. With the deferred box ticked, 32 passes and
        // only 0 is refused by the next check.
        if (!vclpayisdefer->isChecked() && (payDay < 1 || payDay > 31)) {
            HintError(vclpayloanDay, QStringLiteral("还款日应在每月1日到31日之间！"));
            CanContinue = false;
            return;
        }
        if (vclpayisdefer->isChecked() && payDay < 1) {
            HintError(vclpayloanDay, QStringLiteral("还款日至少在账单日后1天！"));
            CanContinue = false;
            return;
        }
        // An unticked reminder is not checked, as its amount is neither summarised nor stored.
        if (vclalertoverlimit->isChecked())
            RefuseNegative(vclminvalue, QStringLiteral("透支提醒金额"), CanContinue);
    } else if (Title == QLatin1String("tstopenbalance")) {
        // What will be made, through the one summary builder: amounts as
        // money, what was left empty or not chosen left out.
        TVtSummary summary;
        // The summary is built anew on each Next from this step, so changes made after going back
        // are picked up.
        AddBaseSummary(summary);
        AddOpeningSummary(summary);
        AddBankSummary(summary);
        summary.Text(QStringLiteral("信用卡种类"), vclcardtype->currentText())
            .Amount(QStringLiteral("透支额度"), Money::FromDouble(vcloverlimit->Value()), TVtSummary::OmitZero);
        if (vclalertoverlimit->isChecked())
            summary.Amount(QStringLiteral("透支提醒点"), Money::FromDouble(vclminvalue->Value()), TVtSummary::OmitZero);
        AddGroupSummary(summary);
        ShowSummary(summary);
    }
}

void TAcctWizCardForm::VtWizardFinish()
{
    TAccount *accounts = AcctList(VtRequireGlobal());
    // The item enters the list before its fields are set, as the add protocol expects. The
    // protocol also takes it out again if the writes fail.
    auto *card = accounts->Add<TAcctCardItem>();
    SetBaseFields(card);
    SetBankFields(card);
    card->SetGroupIDField(bcbacctgroup->IntValue());
    card->SetCardTypeField(vclcardtype->currentText());
    card->SetOverLimitField(Money::FromDouble(vcloverlimit->Value()));
    card->SetPayLoanDayField(vclpayloanDay->value());
    card->SetPayIsDeferField(vclpayisdefer->isChecked());
    card->SetBillDayField(vclbillday->value());
    card->SetLastInBillField(vcllastinbill->isChecked());
    card->SetMonthEndBillDayField(vclmonthendbillday->isChecked());
    // The callback runs inside the protocol's transaction. Returning false undoes the card too and
    // shows the refusal text.
    AddItemProtocol(accounts, card, [this, card](QString &refusal) { return WriteCardExtras(card, refusal); });
}

bool TAcctWizCardForm::WriteCardExtras(TAcctCardItem *ACard, QString &refusal)
{
    TGlobalObject &global = VtRequireGlobal();
    const Money owed = Money::FromDouble(cetopenbalance->Value());
    // A card with no debt gets no adjustment at all.
    if (!owed.IsZero()) {
        // What the card owes already: a credit on the card.
        TAdjustTransact adjust(&global);
        adjust.SetAcctIDA(ACard->ID());
        adjust.SetTranDate(detopen->Date().DateOnly());
        // The debt is entered as a positive figure: 1200 typed on the opening page becomes a
        // credit of 1200 on the opening date.
        adjust.SetCreditA(owed);
        adjust.SetCParam(1);
        if (!adjust.Add()) {
            refusal = adjust.RulesErrorMsg();
            return false;
        }
    }
    const Money reminder = Money::FromDouble(vclminvalue->Value());
    // The tick alone is not enough: an amount of 0 makes no alert, just as the summary leaves it
    // out. The limit becomes a negative lower bound on the balance, so 1000 is passed as a minimum
    // of -1000.
    if (vclalertoverlimit->isChecked() && reminder > Money())
        AddFinishAlert(ACard->ID(), alBalance, ACard->CurrID(), -reminder.Abs(), Money());
    // The days before the payment day, kept in the amount scale; 0 days
    // make no threshold at all.
    AddFinishAlert(ACard->ID(), alOverDraft, ACard->CurrID(), Money(), Money::FromUnits(vclflag->value()));
    return true;
}
