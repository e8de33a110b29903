// The register of receivables and loans: every account lent out or borrowed
// in the main area with the totals of both, the chosen account's loan terms,
// its transactions with the principal still outstanding after each, pies of
// the receivables and debts, and the repayment progress with the
// instalments still to come.
#pragma once

#include "AcctEnterListPageUnit.h"

class QChartView;
class QPushButton;
class TAcctRightDebtItem;
class TRightDebtTermsPanel;

class TAcctRightDebtPage : public TAcctEnterListPage
{
    Q_OBJECT

public:
    enum : int {
        colTranID = 0, colType = 1, colIcon = 2, colTimes = 3, colDate = 4, colKind = 5, colInterest = 6,
        colPrincipal = 7, colAmount = 8, colItem = 9, colReceivable = 10, colPayable = 11, colCashAcct = 12,
        colPayee = 13, colComment = 14, colDebitA = 15, colCreditA = 16, colCount = 17
    };
    enum : int {
        lstNo = 0, lstName, lstKind, lstCurr, lstOpenDate, lstBalance, lstParty, lstAcctID, lstCount
    };
    enum : int {
        prgTranID = 0, prgTimes, prgDate, prgKind, prgInterest, prgPrincipal, prgTotal, prgLeftTotal,
        prgLeftPrincipal, prgLeftInterest, prgRate, prgPaid, prgCount
    };

    explicit TAcctRightDebtPage(QWidget *parent = nullptr);
    ~TAcctRightDebtPage() override;

    void ActivatePage() override;
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount) override;
    void ShowVaryInfo() override;
    void ShowAcctDetail() override;
    void ShowChartOnMaster() override;
    void RefreshAcctChart() override;
    void ShowAcctList() override;

    // The repayment progress of the account into GridProgress.
    void ShowRepaySchedule();
    // "还款进度表": the progress tab for an account repaid by instalments,
    // a notice for one that is not.
    void ShowRepayProgress();
    // The pie named "债务分布图(按名称)", "债务分布图(按债权人)",
    // "债权分布图(按债务人)" or "债权分布图(按名称)"; any other name
    // leaves it empty.
    void ShowRightDebtChart(const QString &AChartName);
    TAcctRightDebtItem *Loan() const;

    TRightDebtTermsPanel *TermsPanel = nullptr;
    QChartView *chtacct = nullptr;
    QWidget *tstprogress = nullptr;
    VtGrid *GridProgress = nullptr;
    QPushButton *btnborrowlend = nullptr;
    QPushButton *btngatherpay = nullptr;
    QPushButton *btnassetadjust = nullptr;
    QMenu *pmnother = nullptr;
    QAction *atborrowlend = nullptr;
    QAction *atgatherpay = nullptr;
    // The items of "其它", in menu order.
    QAction *atadjust = nullptr;
    QAction *atlendborrow = nullptr;
    QAction *atpay = nullptr;
    QAction *atgather = nullptr;
    QAction *atrightdebtinex = nullptr;
    QAction *atpayforrepaid = nullptr;
    QAction *atreimburse = nullptr;
    QAction *atbaddebt = nullptr;
    QAction *atNewDebtRight = nullptr;
    QAction *atDelDebtRight = nullptr;
    QAction *atShowRateTable = nullptr;

protected:
    void InitializeVar() override;
    void InitializeVcl() override;
    void AddRecord() override;

private:
    bool IsDebt() const;
    // The instalment, or the plain gather or pay without a schedule.
    TTranType GatherPayType() const;
    void ShowRateTable();
};
