// "两段时间收支对比": the income and expense of two date ranges side by side
// per category, with their difference, the totals and each period's margin;
// a bar chart of both periods by category; a double click on a period cell
// lists the category's lines of that period.
#pragma once

#include "InexReportFrm.h"

class QCheckBox;

class TReportCompareInexPage : public TInexReportForm
{
    Q_OBJECT

public:
    explicit TReportCompareInexPage(QWidget *parent = nullptr);
    ~TReportCompareInexPage() override;

    // The template that joins the details (any filter may read them).
    void GetSqlText(QString &ASql) override;
    // The statement without a filter (stored in ReportSql).
    void GetSimpleStr(TReportSql &AStr) override;
    // Runs the filter dialog and keeps its conditions in FilterStr.
    void GetFilterStr(TReportSql &AStr) override;
    // The statement with the kept filter: "%s1" gets the filter and the
    // first period's conditions, "%s2" those of the second.
    void BuildReportSql() override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    // A period's own conditions: its day window and the nature.
    TReportSql PeriodStr(int APeriod) const;
    void SetPeriodHeaders();
    void GridReportDblClickCell(int ARow, int ACol);
    // The chart's zoom (percent) and paging (by three categories).
    void ZoomChart(double AFactor);
    void PageChart(int ACategories);
    // The first category shown and how many fit.
    int FirstBar() const { return FFirstBar; }

    Money Sum1;
    Money Sum2;

    QComboBox *cbxdateselect1 = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QComboBox *cbxdateselect2 = nullptr;
    TVtDateEdit *vclfromdate2 = nullptr;
    TVtDateEdit *vclenddate2 = nullptr;
    QCheckBox *vclsubcategory = nullptr;
    QChartView *chartincome = nullptr;
    QToolButton *SpTBXItem1 = nullptr; // 缩小
    QToolButton *SpTBXItem2 = nullptr; // 放大
    QToolButton *SpTBXItem3 = nullptr; // 右翻页
    QToolButton *SpTBXItem4 = nullptr; // 左翻页

protected:
    void InitializeVcl() override;

private:
    QString SqlText(bool ADetails) const;
    TReportSql Statement(const TReportSql &AFilter);
    void ShowBars();

    QStringList FBarNames;
    QList<double> FBars1;
    QList<double> FBars2;
    int FFirstBar = 0;
};
