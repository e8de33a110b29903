// "收支统计表": for a date range, every income and expense category with
// lines, first-level categories with their second-level ones indented below,
// with amount, line count, share, monthly and daily average; the income and
// expense totals and the margin; two pies by category; a double click lists
// the lines behind a category.
#pragma once

#include "InexReportFrm.h"

class QCheckBox;
class QComboBox;
class QPieSeries;

class TReportMasterInexPage : public TInexReportForm
{
    Q_OBJECT

public:
    explicit TReportMasterInexPage(QWidget *parent = nullptr);
    ~TReportMasterInexPage() override;

    // The template that joins the details (any condition may read them).
    void GetSqlText(QString &ASql) override;
    // The template without the details when no condition reads them.
    TReportSql GetSqlTemplateFor(const TReportSql &AConditions) override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    // The day count of the range, both days counted; the month count.
    int GetDayCount() const;
    float GetMonthCount() const;
    // The drill-down of a grid row (row 0, totals and margin open nothing).
    void GridReportDblClickCell(int ARow, int ACol);

    Money InSum;
    Money ExSum;
    int InCount = 0;
    int ExCount = 0;

    // --- components
    QComboBox *cbxdateselect = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QCheckBox *vclsubcategory = nullptr;
    QChartView *chartincome = nullptr;
    QChartView *Chartexpense = nullptr;
    QPieSeries *incomeseries = nullptr;
    QPieSeries *expenseseries = nullptr;
    QToolButton *simprintincome = nullptr;
    QToolButton *simprintexpense = nullptr;

protected:
    void InitializeVcl() override;

private:
    QString SqlText(bool ADetails) const;
    void ShowMarginRow(int ARow);
    void ClearSums();
    QChartView *NewPie(const QString &AName, const QString &ATitle, QPieSeries *&ASeries, QToolButton *&APrint,
                       const QString &APrintName);

};
