// The register of a securities account: its trades (with the linked money
// account's balance after each), the held securities with cost, market value
// and the fee-aware break-even price, the broker's details, and the way to
// the account's fee settings.
#pragma once

#include "AcctInveHoldPageUnit.h"

class TVtInstitutionCombo;
class QLineEdit;
class QPushButton;
class TAcctSecurityItem;

class TAcctSecurityPage : public TAcctInveHoldPage
{
    Q_OBJECT

public:
    explicit TAcctSecurityPage(QWidget *parent = nullptr);
    ~TAcctSecurityPage() override;

    void ActivatePage() override;
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void ShowAcctDetail() override;
    void ShowHoldList() override;
    void ShowHoldTotal() override;

    QLineEdit *vclacctsecutype = nullptr;
    TVtInstitutionCombo *vclacctinstitution = nullptr;
    QLineEdit *vclacctholdcode1 = nullptr;
    QLineEdit *vclacctholdcode2 = nullptr;
    QAction *atsecubuy = nullptr;
    QAction *atsecusell = nullptr;
    QAction *atNavSecuFee = nullptr;
    QAction *atsecufee = nullptr;
    QToolButton *lblsecufee = nullptr;
    // The actions in menu order, by caption.
    QList<QAction *> SecuActions;

protected:
    void InitializeVar() override;
    void AddRecord() override;

private:
    TAcctSecurityItem *Security() const;
    void BuildActions();
    void BuildFields();
};
