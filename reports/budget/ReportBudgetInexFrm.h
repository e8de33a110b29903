// "预算执行情况表": a year's budget against the actual income and expense of
// that calendar year, category by category, by month, quarter or half-year,
// with the year and the monthly average; income and expense totals and the
// balance; a two-line chart (budget and actual) of all income, all expense
// or one category; a double click lists the category's lines of the year.
#pragma once

#include "InexReportFrm.h"

#include <array>

class QCheckBox;
class QSpinBox;

class TReportBudgetInexPage : public TInexReportForm
{
    Q_OBJECT

public:
    // The period of the columns.
    enum TBudgetView : int { bvMonth, bvQuarter, bvHalfYear };
    // Grid columns of the widest layout: code, name, 14 groups of three.
    static constexpr int kMaxCols = 44;

    explicit TReportBudgetInexPage(QWidget *parent = nullptr);
    ~TReportBudgetInexPage() override;

    TReportSql GetSqlTemplate() override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    TBudgetView View() const;
    // The statement of the last build, on the budget of that build.
    TReportSql BudgetSql() const;
    // Rebuilds the chart's drop-down: the two totals, then every budgeted
    // category of the statement.
    void FillChartItems();
    void gridreportDblClickCell(int ARow, int ACol);

    // The budget of the last build (0 before the first).
    int FBudgetID = 0;
    // Income and expense totals of the last build, by grid column.
    std::array<Money, kMaxCols> InSum{};
    std::array<Money, kMaxCols> ExSum{};

    QSpinBox *vclyear = nullptr;
    QRadioButton *vclmonthgroup = nullptr;
    QRadioButton *vclQuartergroup = nullptr;
    QRadioButton *vclhalfyeargroup = nullptr;
    QCheckBox *vclsubcategory = nullptr;
    QChartView *chartbudget = nullptr;
    QToolButton *simincomeexpenselist = nullptr;

protected:
    void InitializeVcl() override;
    void btntabmasterClick() override;

private:
    void SetColumns(const QStringList &APeriods);
    void SetMonthColumns();
    void SetQuarterColumns();
    void SetHalfYearColumns();
    // One category row; a first-level row adds its cells to the totals.
    void FillRow(TVtQuery &AFields, int ARow);
    void FillMonthRow(TVtQuery &AFields, int ARow);
    void FillQuarterRow(TVtQuery &AFields, int ARow);
    void FillHalfYearRow(TVtQuery &AFields, int ARow);
    void FillTotalRow(int ARow, const QString &ACaption, const std::array<Money, kMaxCols> &ASums);
    TDateTime FirstDay() const;
    TDateTime LastDay() const;

    // The view of the last build: the charts follow it.
    TBudgetView FShownView = bvMonth;
};
