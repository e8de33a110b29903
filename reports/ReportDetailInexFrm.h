// "日常收支明细表": every income and expense ledger line of a range, one row
// per line in date order, each in its own currency, with a floating footer
// of base-currency totals; the rows can be gathered by category, account,
// currency or person, the group rows carrying base-currency sums; a double
// click (or Enter) opens the line's transaction.
#pragma once

#include "InexReportFrm.h"

class QButtonGroup;

class TReportDetailInexPage : public TInexReportForm
{
    Q_OBJECT

public:
    // The grid's columns before any grouping.
    enum : int {
        colNode,
        colDate,
        colCategory,
        colCurrency,
        colCredit,
        colDebit,
        colAccount,
        colPayee,
        colComment,
        colTag,
        colTranID,
        colTranType,
        colInexAttr,
        colBaseCredit,
        colBaseDebit,
        colCount_
    };

    explicit TReportDetailInexPage(QWidget *parent = nullptr);
    ~TReportDetailInexPage() override;

    void GetSqlText(QString &ASql) override;
    void GetSimpleStr(TReportSql &AStr) override;
    void GetFilterStr(TReportSql &AStr) override;
    void ShowGrid() override;
    void InitHideCols() override;

    // Groups the loaded rows by a column (0: none); AReset ungroups first
    // and restores the headers.
    void GroupGrid(int AGroupCol, bool AReset);
    // Opens the row's transaction; group rows and the footer open nothing.
    void GridReportDblClickCell(int ARow, int ACol);

    int GroupCol = 0;

    QComboBox *cbxdateselect = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QRadioButton *rbnnone = nullptr;
    QRadioButton *SpTBXRadioButton2 = nullptr;
    QRadioButton *SpTBXRadioButton3 = nullptr;
    QRadioButton *SpTBXRadioButton4 = nullptr;
    QRadioButton *SpTBXRadioButton5 = nullptr;

protected:
    void InitializeVcl() override;

private:
    void rbnnoneClick(int ATag);
    void SetHeaders(const QStringList &AHeaders);

    QButtonGroup *FGroupButtons = nullptr;
};
