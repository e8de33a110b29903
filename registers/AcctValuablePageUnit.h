// The register of valuables (houses, cars and other major assets): the
// chosen valuable's purchases, sales, top-ups, revaluations and their cash,
// its value summed from the top, every valuable of the book with its cost,
// sales, income, expenses and value, a pie of the values and the loan that
// financed it.
#pragma once

#include "AcctEnterListPageUnit.h"

class QChartView;
class TVtAcctCombo;

class TAcctValuablePage : public TAcctEnterListPage
{
    Q_OBJECT

public:
    enum : int {
        colTranID = 0, colType = 1, colIcon = 2, colDate = 3, colKind = 4, colUp = 5, colDown = 6, colCash = 7,
        colCashAcct = 8, colPayee = 9, colComment = 10, colBalance = 11, colCount = 12
    };
    enum : int {
        valAcctID = 0, valName, valCurr, valCost, valSell, valIncome, valExpense, valValue, valCount
    };

    explicit TAcctValuablePage(QWidget *parent = nullptr);
    ~TAcctValuablePage() override;

    void ActivatePage() override;
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount) override;
    void ShowAcctDetail() override;
    void ShowAcctList() override;
    void ShowChartOnMaster() override;
    // The pie of the valuables' values by "资产价值(按账户名称)" or
    // "资产价值(按所有人)".
    void DrawValueChart(const QString &AChartName);

    QChartView *chtacct = nullptr;
    QAction *atValuablebuy = nullptr;
    QAction *atValuablesell = nullptr;
    QAction *atValuableadjust = nullptr;
    QAction *atValuableadd = nullptr;
    QAction *atValuableInex = nullptr;
    QAction *atnewvaluable = nullptr;
    QAction *atdeleteVluable = nullptr;
    TVtAcctCombo *vclassetdebtid = nullptr;

protected:
    void InitializeVar() override;
    void AddRecord() override;
};
