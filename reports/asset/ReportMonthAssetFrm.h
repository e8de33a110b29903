// "家庭资产负债走势表": assets, debts and net worth at the end of each of
// twelve months ending with a chosen month, as a table and as three lines;
// a double click lists every line up to that month's end.
#pragma once

#include <functional>

#include "AssetReportFrm.h"

class QChartView;
class TGlobalObject;
class QSpinBox;

class TReportMonthAssetPage : public TAssetReportForm
{
    Q_OBJECT

public:
    explicit TReportMonthAssetPage(QWidget *parent = nullptr);
    ~TReportMonthAssetPage() override;

    TReportSql GetSqlTemplate() override;
    // A new statement makes the table stale; the next sheet shown fills it.
    void BuildReportSql() override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;

    // The last day of the month given by the spins.
    TDateTime LastMonthEnd() const;
    // The statement of one month alone: lines up to the end of AMonthDate's
    // month, prices of that day, the filter as its condition.
    TReportSql BuildMonthSql(const TDateTime &AMonthDate) const;

    struct TMonthWorth
    {
        TDateTime MonthEnd;
        Money Asset;
        Money Debt;
    };
    // Assets and debts at the end of each of AMonthEnds (ascending), at the
    // cent, as SqlAssetDebtNetWorthBalance values each day alone: the lines
    // read once, each month's added to the balances before it, every
    // currency and object priced at the rate and price in force that day.
    static QList<TMonthWorth> MonthEndWorths(TGlobalObject &AGlobal, const QList<TDateTime> &AMonthEnds,
                                             const TReportSql &ACondition);
    // The same, each statement opened through AOpen (the page's own reads).
    static QList<TMonthWorth> MonthEndWorths(TGlobalObject &AGlobal,
                                             const std::function<TVtQueryPtr(const TReportSql &)> &AOpen,
                                             const QList<TDateTime> &AMonthEnds, const TReportSql &ACondition);
    // The twelve month-ends the table shows, the last one given by the spins.
    QList<TDateTime> MonthEnds() const;
    void GridReportDblClickCell(int ARow, int ACol);

    QSpinBox *vclyear = nullptr;
    QSpinBox *vclmonth = nullptr;
    QChartView *charttrantype = nullptr;

protected:
    void InitializeVcl() override;

private:
    // Works the twelve month-ends out once per built statement; the grid
    // and the chart then both read the table.
    void FillTable();
    bool FTableCurrent = false;
};
