// "年度收支统计表": one fiscal year of income and expense by category, by
// month or by quarter, with the year's column, the two total rows and the
// margin; two bar charts (all income or expense, or one category); a double
// click lists the category's lines of the clicked month, quarter or year.
#pragma once

#include "InexReportFrm.h"

class QActionGroup;
class QCheckBox;
class QMenu;
class QSpinBox;

class TReportYearInexPage : public TInexReportForm
{
    Q_OBJECT

public:
    explicit TReportYearInexPage(QWidget *parent = nullptr);
    ~TReportYearInexPage() override;

    TReportSql GetSqlTemplate() override;
    TReportSql GetSqlTemplateFor(const TReportSql &AConditions) override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    // The first and the last day of the chosen fiscal year.
    TDateTime StartDate() const;
    TDateTime EndDate() const;
    bool MonthMode() const;
    // The drill-down of a cell (header, totals and margin open nothing).
    void gridreportDblClickCell(int ARow, int ACol);
    // Rebuilt by the chart button: "所有收入"/"所有支出" and one item per
    // category of the statement.
    void FillIncomeMenu();
    void FillExpenseMenu();
    void ShowIncomeChart();
    void ShowExpenseChart();

    // Entries 1 .. 12 the months (or 1 .. 4 the quarters), 13 the year.
    Money InSum[14];
    Money ExSum[14];

    QLabel *lblyear = nullptr;
    QSpinBox *vclyear = nullptr;
    QLabel *vcldatefromend = nullptr;
    QCheckBox *vclsubcategory = nullptr;
    QRadioButton *vclmonthgroup = nullptr;
    QRadioButton *vclquantergroup = nullptr;
    QChartView *chartincome = nullptr;
    QChartView *Chartexpense = nullptr;
    // The category menus of the two charts; their caption and data (the
    // category ID, 0 for all) say what the chart shows.
    QToolButton *Simincomelist = nullptr;
    QToolButton *simexpenselist = nullptr;

protected:
    void InitializeVcl() override;
    void btntabmasterClick() override;
    // The twelve month columns' designed headers (month mode, January start).
    virtual QString DesignedMonthHeader(int AMonth) const;
    // " FROM ... WHERE ...": the category lines the statement reads (A) with
    // their categories (B), currencies (C) and, when ADetails, details (D).
    virtual QString LinesFrom(bool ADetails) const;

private:
    TReportSql SqlTemplate(bool ADetails);
    struct TYearRow
    {
        int ID = 0;
        QString Name;
        int Type = 0;
        bool FirstLevel = true;
        Money Values[13]; // the months (or quarters) from 0, the year at 12
    };
    // The statement's rows; the sums of the first-level rows into InSum and
    // ExSum.
    QList<TYearRow> LoadRows(bool AMonths);
    void ClearSums();
    void vclyearChange();
    // The columns of the mode and their headers.
    void SetColumns();
    // Their widths: shares of the grid's width, no figure cut.
    void SizeColumns();
    void ShowMonthGrid(bool AMonths);
    void ShowMarginRow(int ARow, bool AMonths);
    void FillMenu(QToolButton *AMenu, bool AIncome);
    void ShowBarChart(QChartView *AChart, QToolButton *AMenu, bool AIncome);

};
