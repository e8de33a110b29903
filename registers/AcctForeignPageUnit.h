// The register of a foreign-exchange account: the exchanges with their
// bought and sold currency, the holdings per currency converted into the
// account's own currency with the account's overall gain, a pie of the
// holdings and the account's bank details.
#pragma once

#include "AcctEnterHoldPageUnit.h"
#include "VtRegisterWidgets.h"

class QPieSeries;
class QPushButton;

class TAcctForeignPage : public TAcctEnterHoldPage
{
    Q_OBJECT

public:
    enum : int {
        colTranID = 0, colType = 1, colIcon = 2, colDate = 3, colKind = 4, colBuyCurr = 5, colBuy = 6,
        colSellCurr = 7, colSell = 8, colMode = 9, colRate = 10, colPayee = 11, colComment = 12, colCount = 13
    };

    explicit TAcctForeignPage(QWidget *parent = nullptr);
    ~TAcctForeignPage() override;

    void ActivatePage() override;
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount) override;
    void ShowAcctDetail() override;
    void ShowChartOnMaster() override;
    void ShowHoldList() override;

    QPushButton *btntransfer = nullptr;
    QPushButton *btnforeign = nullptr;
    QPushButton *btnadjust = nullptr;
    QPushButton *btnother = nullptr;
    QAction *atforeign = nullptr;
    QAction *attransfer = nullptr;
    QAction *atadjust = nullptr;
    QAction *atother = nullptr;
    QAction *atcurrencyprice = nullptr;
    TVtBankEdits BankEdits;

protected:
    void InitializeVar() override;
    void AddRecord() override;

private:
    int FAcctCurrID = 0;
    QString FAcctCurrName;
};
