// "流动资金余额": the money the household can use at once: every money
// account with a positive stored balance, per currency, at current rates,
// and the money-market fund holdings, grouped by account type or by
// currency, with a total; a pie of the same rows; a double click
// lists every line of the account.
#pragma once

#include "AssetReportFrm.h"

class QChartView;
class QPieSeries;

class TReportCashBalancePage : public TAssetReportForm
{
    Q_OBJECT

public:
    explicit TReportCashBalancePage(QWidget *parent = nullptr);
    ~TReportCashBalancePage() override;

    void GetSqlText(QString &ASql) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    // Regroups the rows in the grid: by type (AByType) or by currency.
    void Regroup(bool AByType);
    void GridReportDblClickCell(int ARow, int ACol);

    QLabel *lbldate = nullptr;
    QRadioButton *rbntype = nullptr; // "按币种查看"
    QRadioButton *rbnacct = nullptr; // "按类型查看"
    QChartView *chartincome = nullptr;
    QPieSeries *Series1 = nullptr;

private:
    // One row of the grid: an account's money in one currency, or a
    // money-market fund holding.
    struct TCashRow
    {
        QString Type, Name, Currency;
        Money Amount, Base;
        int AcctID;
    };
    // The accounts of the statement, then the money-market fund holdings.
    QList<TCashRow> LoadRows();
};
