// "收支统计表": for a date range, every income and expense category with
// lines, first-level categories with their second-level ones indented below,
// with amount, line count, share, monthly and daily average; the income and
// expense totals and the margin; two pies by category; a double click lists
// the lines behind a category.
#pragma once

#include "ReportBasicFrm.h"

class QButtonGroup;
class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPieSeries;
class QRadioButton;
class QToolButton;
class TVtDateEdit;

// The filter step the income and expense reports share: a fresh filter
// without dates, and on OK its amount, tag, comment, account, category,
// currency, object and payee conditions; cancel gives no condition. Sets
// the page's filter image either way.
TReportSql VtInexReportFilter(TReportBasicForm *APage, const TDateTime &AFromDate, const TDateTime &AEndDate);
// " (?,..)": the category and its direct sub-categories, in list order.
TReportSql VtCategoryIdList(int ACategoryID);

class TReportMasterInexPage : public TReportBasicForm
{
    Q_OBJECT

public:
    explicit TReportMasterInexPage(QWidget *parent = nullptr);
    ~TReportMasterInexPage() override;

    void GetSqlText(QString &ASql) override;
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
    TReportSql GetCategoryIdList(int ACategoryID) const { return VtCategoryIdList(ACategoryID); }

    Money InSum;
    Money ExSum;
    int InCount = 0;
    int ExCount = 0;

    // --- components
    QLabel *lblcurrency = nullptr;
    QToolButton *btntabdetail = nullptr;
    QToolButton *btntabmaster = nullptr;
    QComboBox *cbxdateselect = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QCheckBox *vclsubcategory = nullptr;
    QRadioButton *rbtActualInex = nullptr;
    QRadioButton *rbtCashFlow = nullptr;
    QChartView *chartincome = nullptr;
    QChartView *Chartexpense = nullptr;
    QPieSeries *incomeseries = nullptr;
    QPieSeries *expenseseries = nullptr;
    QToolButton *simprintincome = nullptr;
    QToolButton *simprintexpense = nullptr;

protected:
    void InitializeVcl() override;

private:
    void cbxdateselectSelect(int AIndex);
    void btntabdetailClick();
    void btntabmasterClick();
    void ShowMarginRow(int ARow);
    void ClearSums();
    void PrintChart(QChartView *AChart);
    QChartView *NewPie(const QString &AName, const QString &ATitle, QPieSeries *&ASeries, QToolButton *&APrint,
                       const QString &APrintName);

    bool FVclDone = false;
};
