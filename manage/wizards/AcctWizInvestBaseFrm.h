// The investment wizards that open a money account beside the investment
// account: securities, funds, other investments, bank products, bonds and
// gold. On the pay-account step the user lets the wizard make a new
// settlement account "<name>（资金账户）" (type 14) with an opening amount, or
// links an account of the book; the investment account keeps the settlement
// account as its related account. The members differ only in the texts and
// fields their kind table gives and in the account item they make.
#pragma once

#include "AcctWizBaseFrm.h"

class TAccount;
class TVtInstitutionCombo;

// What one member of the family says and asks.
struct TAcctWizInvestKind
{
    int AcctType;
    const char *Caption;
    const char *PayQuestion;
    const char *PayNote;
    const char *InnerCaption;            // the radio of a new settlement account
    const char *InstitutionLabel;        // nullptr: no institution on the base page
    const char *InstitutionFlag;         // "" for every InfoCompany row
    bool InstitutionInSummary;
    const char *OpenComment;             // the opening step before leaving the pay page
    const char *OpenCommentAfter;        // and after
    const char *MissingPayAccount;       // nullptr: refused silently, the picker focused
    int MinCurrency;                     // 0: the first currency ID
};

class TAcctWizInvestBaseForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    TAcctWizInvestBaseForm(QWidget *owner, const TAcctWizInvestKind &AKind);

    QRadioButton *vclinner = nullptr;
    QRadioButton *vclouter = nullptr;
    // The institution of the kind's table (null when it has none).
    TVtInstitutionCombo *vclacctinstitution = nullptr;

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;

    // Adds the kind's account item to the list.
    virtual TAcctBasicItem *NewInvestAccount(TAccount *AList) = 0;
    // The kind's own fields of the investment account (the institution here).
    virtual void SetKindFields(TAcctBasicItem *AAccount);
    // The summary lines after the description (the institution here).
    virtual void AddKindSummary(TVtSummary &ASummary) const;
    // The summary of what will be made; AOpening adds the opening balance
    // of a cash account of its own.
    void ShowInvestSummary(bool AOpening);
    // A row of the base page above the description.
    void AddBaseRow(const QString &ALabel, QWidget *AField);
    // Without an account of the currency the new settlement account is
    // the way.
    QString PayEmptyNote(const QString &ACurrency) const override;

    const TAcctWizInvestKind FKind;

private:
    void BuildSteps(bool WithOpen, const char *AOpenComment);
    // The name of the fund account the wizard makes, and what is said when
    // the book has an account of that name already.
    QString FundAccountName() const;
    QString FundNameTaken() const;
    bool PostOpeningAdjustment(TAcctBasicItem *ACash, QString &refusal);
};
