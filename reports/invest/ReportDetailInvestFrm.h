// "投资交易明细表": every transaction record of the investment,
// securities-cash and foreign-exchange accounts and of investment-type
// policies in a range of days, in date order, grouped by transaction type,
// account, product or person if chosen (again after every refresh); a
// double click opens the transaction in its own dialog.
#pragma once

#include "InvestReportFrm.h"

class QComboBox;

class TReportDetailInvestPage : public TInvestReportForm
{
    Q_OBJECT

public:
    enum Col : int {
        colGroupID, colTranDate, colTranCaption, colObjeName, colCurrName, colPrice, colQuantity, colFee,
        colAmount, colMargin, colAcctName, colPayee, colComment, colTranID, colTranType, colCount
    };

    explicit TReportDetailInvestPage(QWidget *parent = nullptr);
    ~TReportDetailInvestPage() override;

    void FillDateRangeItems(QComboBox *ACombo) override;
    void GetSqlText(QString &ASql) override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void InitHideCols() override;

    // Groups the rows on the column of the tag (0: no grouping).
    void rbnnoneClick(int ATag);
    void GridReportDblClickCell(int ARow, int ACol);

    QComboBox *cbxdateselect = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QRadioButton *rbnnone = nullptr;
    QRadioButton *rbntrantype = nullptr;
    QRadioButton *rbnacct = nullptr;
    QRadioButton *rbnproduct = nullptr;
    QRadioButton *rbnpayee = nullptr;

protected:
    void InitializeVcl() override;

private:
    int FGroupTag = 0;
};
