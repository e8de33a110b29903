// "投资活动统计表": for one calendar year, the net money movement of the
// investment and foreign-exchange accounts and of investment-type policies
// per transaction type, by month or by quarter, in the base currency at
// current rates, with the year and a totals row; bars of one activity over
// the months or quarters, coloured by sign; a double click lists the lines
// behind a cell.
#pragma once

#include "InvestReportFrm.h"

class QChartView;
class QSpinBox;
class QToolButton;

class TReportYearInvestPage : public TInvestReportForm
{
    Q_OBJECT

public:
    explicit TReportYearInvestPage(QWidget *parent = nullptr);
    ~TReportYearInvestPage() override;

    void GetSqlText(QString &ASql) override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    void gridreportDblClickCell(int ARow, int ACol);
    bool ByQuarter() const;

    QSpinBox *vclyear = nullptr;
    QRadioButton *vclmonthgroup = nullptr;
    QRadioButton *vclquantergroup = nullptr;
    QChartView *charttrantype = nullptr;
    QToolButton *Simtrantypelist = nullptr;

private:
    void FillMonthGrid();
    void FillQuarterGrid();
    void FillTotalRow();
    void FillRows(bool AByQuarter);
    // The last grid fill's layout: quarters or months.
    bool FShownByQuarter = false;
};
