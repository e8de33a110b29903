// The foreign-exchange wizard (type 13): a multi-currency account valued in
// a conversion currency, with a small table of the currencies it holds.
// Each holding is brought in by an adjustment, or by a transfer from the
// account that paid for it (in that account's own currency and amount).
#pragma once

#include "AcctWizBaseFrm.h"

class TVtDateEdit;
class TVtGridEditLink;
class VtGrid;

class TAcctWizForeignForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizForeignForm(QWidget *owner = nullptr);

    enum HoldCol : int { hcCurr, hcAmount, hcSource, hcPaid, hcColCount };
    static constexpr int kHoldRows = 10;

    QWidget *tsthold = nullptr;
    VtGrid *GridHold = nullptr;
    TVtGridEditLink *CurrLink = nullptr;
    TVtGridEditLink *AmountLink = nullptr;
    TVtGridEditLink *AcctLink = nullptr;
    TVtGridEditLink *PaidLink = nullptr;
    TVtDateEdit *vclopendate = nullptr;

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;

private:
    // A holding row that can be posted: its currency, amount held, source
    // account (0 for none) and amount paid.
    struct THolding
    {
        int Row;
        int CurrID;
        Money Amount;
        int SourceID;
        Money Paid;
    };
    // The rows to post, in order; false with the first row that names a
    // currency or account the book does not hold (message in AError).
    bool ReadHoldings(QList<THolding> &AHoldings, QString &AError) const;
    bool PostHoldings(TAcctBasicItem *AAccount, QString &refusal);
};
