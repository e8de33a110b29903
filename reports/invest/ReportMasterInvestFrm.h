// "各项投资一览表": every object held or traded in the investment accounts,
// every currency of the foreign-exchange accounts and every investment-type
// policy, with what went in and came out, the holding, its cost and market
// value and the realised and floating gain; grouped by account or by
// account type with a summary row per group, the base-currency totals in
// the footer; a pie of cost or market value by account type, product or
// account; a double click lists the ledger lines behind a row.
#pragma once

#include "InveBookFrm.h"
#include "InvestReportFrm.h"

class QChartView;
class QComboBox;
class QPieSeries;

class TReportMasterInvestPage : public TInvestReportForm
{
    Q_OBJECT

public:
    // The investment book's columns.
    using enum TInveBookPage::Col;

    explicit TReportMasterInvestPage(QWidget *parent = nullptr);
    ~TReportMasterInvestPage() override;

    void GetSqlText(QString &ASql) override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void ShowChart() override;
    void InitHideCols() override;

    // The pie's statement for the chosen dimension.
    TReportSql ChartSql() const;
    void GridReportDblClickCell(int ARow, int ACol);

    // The base-currency totals of the last fill.
    TVtHoldingTotals Totals;

    QComboBox *cbxdateselect = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QRadioButton *rbtShowHold = nullptr;
    QRadioButton *rbtShowAll = nullptr;
    QRadioButton *rbnacctgroup = nullptr;
    QRadioButton *rbntypegroup = nullptr;
    QRadioButton *trbinvetype = nullptr;
    QRadioButton *trbproduct = nullptr;
    QRadioButton *trbaccount = nullptr;
    QRadioButton *trbcost = nullptr;
    QRadioButton *trbvalue = nullptr;
    QChartView *chartINVEST = nullptr;
    QPieSeries *PieSeries = nullptr;

protected:
    void InitializeVcl() override;

private:
    void GroupGrid();
};
