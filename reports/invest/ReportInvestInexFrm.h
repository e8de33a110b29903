// "投资费用与盈亏统计表": for one calendar year, per investment account and
// object, the fees paid and the gains booked on the transaction records,
// quarter by quarter, with the year in the object's currency and in the base
// currency; two header rows (the quarter over its fee and gain), grouped by
// account with a summary row per group, the base-currency totals in the
// footer; bars of one object's quarters; a double click lists the object's
// lines of the cell's quarter or of the year.
#pragma once

#include "InvestReportFrm.h"

class QChartView;
class QSpinBox;
class QToolButton;

class TReportInvestInexPage : public TInvestReportForm
{
    Q_OBJECT

public:
    enum Col : int {
        colGroupID, colAcctName, colObjeName, colFQ1, colIQ1, colFQ2, colIQ2, colFQ3, colIQ3, colFQ4, colIQ4,
        colFee, colIParam, colRMBFee, colRMBIParam, colObjeID, colCount
    };

    explicit TReportInvestInexPage(QWidget *parent = nullptr);
    ~TReportInvestInexPage() override;

    void GetSqlText(QString &ASql) override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    void gridreportDblClickCell(int ARow, int ACol);

    // The base-currency totals of the last fill.
    Money TotalFee;
    Money TotalIParam;

    QSpinBox *vclyear = nullptr;
    QChartView *charttrantype = nullptr;
    QToolButton *Simtrantypelist = nullptr;

private:
    void FillGrid();
};
