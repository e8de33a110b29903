/*
 * Runs the wizard steps that make an investment account together with the account its trades
 * settle in. The constructor adapts the inherited pay and base pages to the texts in FKind, and
 * the two radios on the pay page then decide which steps are listed, what the summary shows and
 * what is created. Leaving a page checks its input; finishing builds the account items and hands
 * them to AddItemsProtocol with a callback that adds them and links them. Derived classes supply
 * the investment item through NewInvestAccount and may extend the kind's fields and summary lines.
 */
#include "AcctWizInvestBaseFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtInstitutionCombo.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtTransactTransfer.h"
#include "VtSummary.h"
#include "VtWizard.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// FKind copies the struct but only the pointers to its texts, so those strings must outlive the
// form: BuildSteps and PayEmptyNote still read them long after construction.
TAcctWizInvestBaseForm::TAcctWizInvestBaseForm(QWidget *owner, const TAcctWizInvestKind &AKind)
    : TAcctWizBaseForm(owner), FKind(AKind)
{
    SetCaption(QString::fromUtf8(FKind.Caption));

    // The pay page asks where trades settle: a new account or one of the book.
    tstpayacct->findChild<QLabel *>(QStringLiteral("lblpayquestion"))->setText(QString::fromUtf8(FKind.PayQuestion));
    tstpayacct->findChild<QLabel *>(QStringLiteral("lblpaynote"))->setText(QString::fromUtf8(FKind.PayNote));
    auto *pay = static_cast<QVBoxLayout *>(tstpayacct->layout());
    // The picker's position is taken before it is removed, so the two radio rows land where it
    // stood. Both radios have tstpayacct as parent, which makes them exclude each other without a
    // button group.
    const int at = pay->indexOf(vclcashacct);
    pay->removeWidget(vclcashacct);
    vclinner = new QRadioButton(QString::fromUtf8(FKind.InnerCaption), tstpayacct);
    vclinner->setObjectName(QStringLiteral("vclinner"));
    vclinner->setChecked(true);
    vclouter = new QRadioButton(QStringLiteral("使用已有的账户"), tstpayacct);
    vclouter->setObjectName(QStringLiteral("vclouter"));
    auto *outer = new QHBoxLayout;
    outer->addWidget(vclouter);
    outer->addWidget(vclcashacct, 1);
    pay->insertWidget(at, vclinner);
    pay->insertLayout(at + 1, outer);

    if (FKind.InstitutionLabel) {
        vclacctinstitution = new TVtInstitutionCombo(tstbaseinfo, QString::fromUtf8(FKind.InstitutionFlag));
        vclacctinstitution->setObjectName(QStringLiteral("vclacctinstitution"));
        AddBaseRow(QString::fromUtf8(FKind.InstitutionLabel), vclacctinstitution);
    }
}

// Repeated calls keep their order, since each new row goes directly above the last one: with 3
// rows the field is inserted at index 2 and the description moves to 3, and the next field then
// goes in at 3.
void TAcctWizInvestBaseForm::AddBaseRow(const QString &ALabel, QWidget *AField)
{
    auto *form = static_cast<QFormLayout *>(tstbaseinfo->layout());
    // Above the description, the last row of the page.
    form->insertRow(form->rowCount() - 1, ALabel, AField);
}

QString TAcctWizInvestBaseForm::PayEmptyNote(const QString &ACurrency) const
{
    return QStringLiteral("没有%1的资金账户，请选择“%2”。").arg(ACurrency, QString::fromUtf8(FKind.InnerCaption));
}

void TAcctWizInvestBaseForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    FFormAcctType = FKind.AcctType;
}

void TAcctWizInvestBaseForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    // The opening step is listed at first because vclinner starts checked; leaving the pay page
    // lists the steps again by the actual choice.
    BuildSteps(true, FKind.OpenComment);
}

void TAcctWizInvestBaseForm::BuildSteps(bool WithOpen, const char *AOpenComment)
{
    // The whole list is rebuilt, so going back and switching the radio neither duplicates the
    // opening step nor leaves a stale one: five steps with it, four without.
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstaccttype"), QStringLiteral("账户类型"));
    VtWizard->AddPages(QStringLiteral("tstbaseinfo"), QStringLiteral("基本信息"));
    VtWizard->AddPages(QStringLiteral("tstpayacct"), QStringLiteral("资金账户"));
    if (WithOpen)
        VtWizard->AddPages(QStringLiteral("tstopenbalance"), QString::fromUtf8(AOpenComment));
    VtWizard->AddPages(QStringLiteral("tstfinish"), QStringLiteral("检查确认"));
}

void TAcctWizInvestBaseForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    // Title carries the page's object name, not the Chinese caption given to AddPages.
    if (Title == QLatin1String("tstbaseinfo")) {
        CheckNameAndCurrency(CanContinue, FKind.MinCurrency);
    } else if (Title == QLatin1String("tstpayacct")) {
        const bool existing = vclouter->isChecked();
        // A picker value below SC_AccountLow counts as no account chosen.
        if (existing && vclcashacct->IntValue() < VtRequireGlobal().Code().SC_AccountLow()) {
            if (FKind.MissingPayAccount)
                HintError(vclcashacct, QString::fromUtf8(FKind.MissingPayAccount));
            else
                vclcashacct->setFocus(Qt::OtherFocusReason);
            CanContinue = false;
            return;
        }
        // The fund account made here passes the name check every typed
        // name passes: finding accounts by name must find one.
        if (!existing && AcctList(VtRequireGlobal())->FindItemName(FundAccountName())) {
            HintError(vclinner, FundNameTaken());
            CanContinue = false;
            return;
        }
        BuildSteps(!existing, FKind.OpenCommentAfter);
        // With an existing account the confirmation page comes next, so its summary must be ready
        // now. With a new one it is made again on leaving the opening step, this time with the
        // balance.
        ShowInvestSummary(false);
    } else if (Title == QLatin1String("tstopenbalance")) {
        // A new fund account opens with what it holds, never with a debt.
        if (RefuseNegative(cetopenbalance, QStringLiteral("开户余额"), CanContinue))
            return;
        ShowInvestSummary(true);
    }
}

// The page check, the check at finish and the created account all take the name from here, so they
// cannot differ. A typed " A " gives "A（资金账户）".
QString TAcctWizInvestBaseForm::FundAccountName() const
{
    return edtname->text().trimmed() + QStringLiteral("（资金账户）");
}

QString TAcctWizInvestBaseForm::FundNameTaken() const
{
    return QStringLiteral("已经有名为“%1”的账户了，请换一个账户名称，或选择“使用已有的账户”！").arg(FundAccountName());
}

void TAcctWizInvestBaseForm::ShowInvestSummary(bool AOpening)
{
    TVtSummary summary;
    AddBaseSummary(summary);
    AddKindSummary(summary);
    if (vclouter->isChecked())
        summary.Text(QStringLiteral("资金账户"), vclcashacct->text());
    // A cash account of its own opens with a balance.
    if (AOpening) {
        AddOpeningSummary(summary);
        AddBankSummary(summary);
        AddGroupSummary(summary);
    }
    ShowSummary(summary);
}

void TAcctWizInvestBaseForm::SetKindFields(TAcctBasicItem *AAccount)
{
    if (vclacctinstitution)
        AAccount->SetInstitutionField(vclacctinstitution->text());
}

void TAcctWizInvestBaseForm::AddKindSummary(TVtSummary &ASummary) const
{
    if (vclacctinstitution && FKind.InstitutionInSummary)
        ASummary.Text(QStringLiteral("开户机构"), vclacctinstitution->text());
}

// Books the opening amount as an adjustment on the cash account, dated without a time of day. A
// zero amount succeeds without a transaction; a refused one returns false with the rules' message
// in refusal.
bool TAcctWizInvestBaseForm::PostOpeningAdjustment(TAcctBasicItem *ACash, QString &refusal)
{
    const Money amount = Money::FromDouble(cetopenbalance->Value());
    if (amount.IsZero())
        return true;
    TAdjustTransact adjust(&VtRequireGlobal());
    adjust.SetAcctIDA(ACash->ID());
    adjust.SetTranDate(detopen->Date().DateOnly());
    adjust.SetDebitA(amount);
    if (!adjust.Add()) {
        refusal = adjust.RulesErrorMsg();
        return false;
    }
    return true;
}

void TAcctWizInvestBaseForm::VtWizardFinish()
{
    TAccount *accounts = AcctList(VtRequireGlobal());
    QList<TVtCollectionItem *> items;
    TAcctBasicItem *cash = nullptr;
    // From here on a null cash means that an existing account was chosen.
    if (vclinner->isChecked()) {
        if (accounts->FindItemName(FundAccountName())) {
            HintError(memofinish, FundNameTaken());
            return;
        }
        cash = accounts->Add<TAcctSecuCashItem>();
        SetBaseFields(cash);
        // Set after SetBaseFields so that the suffixed name is the one that stays.
        cash->SetName(FundAccountName());
        SetBankFields(cash);
        cash->SetGroupIDField(bcbacctgroup->IntValue());
        items << cash;
    }
    TAcctBasicItem *invest = NewInvestAccount(accounts);
    SetBaseFields(invest);
    SetKindFields(invest);
    items << invest;
    const int chosen = vclcashacct->IntValue();
    // The cash account is added first, because the adjustment and the relation both use its ID.
    // The currency check is needed only for an existing account, as a new one gets its base fields
    // from the same page as the investment account. Returning false reports a refusal to
    // AddItemsProtocol.
    AddItemsProtocol(accounts, items, invest, [this, cash, invest, chosen](QString &refusal) {
        if (cash) {
            cash->Add();
            if (!PostOpeningAdjustment(cash, refusal))
                return false;
        }
        // Trades settle in the account's own currency.
        if (!cash && !PayCurrencyMatches(chosen, invest->CurrID(), refusal))
            return false;
        // The relation is set before Add so that the investment account is added with it already
        // in place.
        invest->SetRelateAcctField(cash ? cash->ID() : chosen);
        invest->Add();
        return true;
    });
}
