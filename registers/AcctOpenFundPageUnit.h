// The register of an open-end fund account: its subscriptions and
// redemptions (with the linked money account's balance after each), the held
// funds with net value, break-even price after the redemption fee and fund
// class, the fund company, and the fund conversion.
#pragma once

#include "AcctInveHoldPageUnit.h"

class TVtInstitutionCombo;
class TAcctOpenFundItem;

class TAcctOpenFundPage : public TAcctInveHoldPage
{
    Q_OBJECT

public:
    // The holdings grid's extra column.
    enum : int { holdClass = 12 };

    explicit TAcctOpenFundPage(QWidget *parent = nullptr);
    ~TAcctOpenFundPage() override;

    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void ShowAcctDetail() override;
    void ShowHoldList() override;
    void ShowHoldTotal() override;

    TVtInstitutionCombo *vclacctinstitution = nullptr;
    QAction *atfundtransfer = nullptr;
    QList<QAction *> FundActions;

protected:
    void InitializeVar() override;
    void AddRecord() override;

private:
    TAcctOpenFundItem *Fund() const;
};
