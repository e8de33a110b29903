// "收支按人员统计表" (or by tag, or by place): the income and expense of a
// range as a cross-table, one row per category, one column per person, tag
// or place met in the range and a total column; two pies (the categories of
// one value, the values of one category); a double click on a cell lists
// the lines of that category and value.
#pragma once

#include <functional>

#include "InexReportFrm.h"

class QCheckBox;
class TGlobalObject;
class QPieSeries;

class TReportPayeeInexPage : public TInexReportForm
{
    Q_OBJECT

public:
    explicit TReportPayeeInexPage(QWidget *parent = nullptr);
    ~TReportPayeeInexPage() override;

    TReportSql GetSqlTemplate() override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    // The grouping column: " D.Payee", " D.TranTag" or " D.TranPlace".
    QString GroupField() const;
    // The distinct values of the range (empty and missing as one ''), as
    // the statement's value columns SP0 .. SPn-1 stand.
    QStringList LoadValueList() const;
    // The grouping column's bare name: "Payee", "TranTag" or "TranPlace".
    QString GroupColumn() const;
    // The statement of those values: with AStepThroughValues one step per
    // distinct value through the column's index (for a range holding the
    // whole book), else the range's lines grouped. Both list the same.
    static TReportSql ValueListSql(const QString &AColumn, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                   bool AStepThroughValues);
    // The values of AColumn on the category lines of the range, the
    // statement chosen by whether the range holds every line of the book.
    static QStringList LoadValues(TGlobalObject &AGlobal, const QString &AColumn, const TDateTime &AFromDate,
                                  const TDateTime &AEndDate);
    // The same, each statement opened through AOpen (the page's own reads).
    static QStringList LoadValues(TGlobalObject &AGlobal, const std::function<TVtQueryPtr(const TReportSql &)> &AOpen,
                                  const QString &AColumn, const TDateTime &AFromDate, const TDateTime &AEndDate);
    // One row, one value: true when the range holds every line of the book
    // (or the book has none).
    static TReportSql WholeBookSql(const TDateTime &AFromDate, const TDateTime &AEndDate);
    const QStringList &Values() const { return FValues; }
    // A value as a caption: "无" for the empty value.
    static QString ValueCaption(const QString &AValue);
    void GridReportDblClickCell(int ARow, int ACol);
    void FillCategoryMenu();
    void FillValueMenu();
    void ShowCategoryChart();
    void ShowValueChart();

    Money InSum;
    Money ExSum;

    QComboBox *cbxdateselect = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QCheckBox *vclsubcategory = nullptr;
    QRadioButton *rbnPayee = nullptr;
    QRadioButton *rbnTranTag = nullptr;
    QRadioButton *rbntranplace = nullptr;
    // The caption of the pie of persons, tags or places.
    QLabel *pnlpayeetagcaption = nullptr;
    QRadioButton *rbnchart1expense = nullptr;
    QRadioButton *rbnchart1income = nullptr;
    // The menus: caption and data (the value column or category) say what
    // the pie shows.
    QToolButton *simpaytaglist = nullptr;
    QToolButton *smiinexlist = nullptr;
    QChartView *chartpayeetag = nullptr;
    QChartView *Chartcategory = nullptr;
    QPieSeries *payeetagseries = nullptr;
    QPieSeries *categoryseries = nullptr;

protected:
    void InitializeVcl() override;
    void btntabmasterClick() override;

private:
    struct TCrossRow
    {
        int ID = 0;
        int ParentID = 0;
        int Type = 0;
        bool FirstLevel = true;
        QString Name;
        QList<Money> Values;
    };
    QList<TCrossRow> LoadRows() const;
    void GroupingClick();

    QStringList FValues;
};
