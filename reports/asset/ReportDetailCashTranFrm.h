// "资金变动明细表": every ledger line of the money accounts in a range of
// days (date, type and category, currency, inflow, outflow, account,
// person, note, tag), with the count and the base-currency totals of the
// inflows and outflows and their difference; grouping by category,
// account, currency or person with base-currency group sums; a double
// click opens the transaction.
#pragma once

#include "AssetReportFrm.h"

class QButtonGroup;
class QComboBox;

class TReportDetailCashTranPage : public TAssetReportForm
{
    Q_OBJECT

public:
    explicit TReportDetailCashTranPage(QWidget *parent = nullptr);
    ~TReportDetailCashTranPage() override;

    void GetSqlText(QString &ASql) override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void InitHideCols() override;

    // Groups the rows on the column of the tag (0 ungroups).
    void rbnnoneClick(int ATag);
    void GridReportDblClickCell(int ARow, int ACol);

    QComboBox *cbxdateselect = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QRadioButton *rbnnone = nullptr;
    QRadioButton *rbncategory = nullptr;
    QRadioButton *rbnacct = nullptr;
    QRadioButton *rbncurrency = nullptr;
    QRadioButton *rbnpayee = nullptr;

protected:
    void InitializeVcl() override;
};
