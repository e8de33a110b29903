// "资产负债表": what the household owns and owes at the end of a cut-off
// day: every account and currency with a value, under its attribute (资产,
// 负债), its class and its account type, with the page's own class and type
// subtotals, the household items, and the net worth last; a pie of the
// assets and one of the debts; a double click lists the account's lines up
// to the cut-off.
#pragma once

#include "AssetReportFrm.h"

class QChartView;
class QPieSeries;
class TVtDateEdit;

class TReportBalancePage : public TAssetReportForm
{
    Q_OBJECT

public:
    explicit TReportBalancePage(QWidget *parent = nullptr);
    ~TReportBalancePage() override;

    TReportSql GetSqlTemplate() override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    // The class of an account type (1 现金与银行 .. 4 实物资产, 11 短期负债,
    // 12 中长期负债); a combined receivable and debt (80) by the sign of its
    // value.
    static int ClassOf(int AAcctType, Money AValue);
    static QString ClassLabel(int AClass);
    // The household items that count as assets, at current rates.
    static Money CalcInventoryValue();
    // Whether a row is one of the tree's group rows (attribute, class, type).
    bool IsTreeRow(int ARow) const;
    void GridReportDblClickCell(int ARow, int ACol);

    TVtDateEdit *vcldate = nullptr;
    QChartView *chartincome = nullptr;
    QChartView *Chartexpense = nullptr;
    QPieSeries *Series1 = nullptr;
    QPieSeries *Series2 = nullptr;
    Money AssetTotal;
    Money DebtTotal;
    Money NetWorth;
};
