// "投资市值走势表": for every investment account and object, the holding,
// the price in force at the quarter end and the market value at the ends of
// four consecutive quarters, the last chosen by year and quarter; each
// quarter's period over its three columns, grouped by account with a
// summary row per group; lines of one object's holding, price and value; a
// double click lists every line of the row's object.
#pragma once

#include "InvestReportFrm.h"

#include <array>

class QChartView;
class QSpinBox;
class QToolButton;

class TReportInvestTrendPage : public TInvestReportForm
{
    Q_OBJECT

public:
    enum Col : int {
        colGroupID, colAcctName, colObjeName, colSQ1, colPQ1, colVQ1, colSQ2, colPQ2, colVQ2, colSQ3, colPQ3,
        colVQ3, colSQ4, colPQ4, colVQ4, colObjeID, colCount
    };

    explicit TReportInvestTrendPage(QWidget *parent = nullptr);
    ~TReportInvestTrendPage() override;

    TReportSql GetSqlTemplate() override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    // The four quarter ends, oldest first, and the first days of their
    // quarters: the chosen quarter (1 for any value outside 2 to 4) of the
    // chosen year last.
    void GetQuarterEndDates(std::array<TDateTime, 4> &AEnds, std::array<TDateTime, 4> &AStarts) const;
    void gridreportDblClickCell(int ARow, int ACol);

    QSpinBox *vclyear = nullptr;
    QSpinBox *vclquanter = nullptr;
    QChartView *charttrantype = nullptr;
    QToolButton *Simtrantypelist = nullptr;

protected:
    void InitializeVcl() override;

private:
    void SetQuarterHeaders();
    void FillGrid();
};
