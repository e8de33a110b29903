// The income and expense detail of one subject: one category (or all income,
// or all expense), one payee, one tag or one place, over a period.
//
// The dialog "明细查询与分析" (TInexTranDetailForm, opened by
// ShowInexTranDetail) stands on the transaction-detail base (TranDetailFrm);
// this unit holds it and the statements it lists, totals and charts, with
// the period bound as the first day and the day after the last.
#pragma once

#include "TranDetailFrm.h"
#include "VtSummary.h"
#include "VtReportSql.h"
#include "VtRegisterServices.h"

#include <QString>

class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;

struct TInexDetailSubject
{
    TShowDetailWay ShowWay = sdwInex;
    // The payee, tag or place (also the caption of the subject).
    QString ObjeName;
    // A category; 0 all income categories, 1 all expense categories.
    int CategoryID = 0;
    TDateTime FromDate;
    TDateTime ToDate;
    // "包括下级收支": the category's direct sub-categories too.
    bool ChildIn = true;
};

// "(:P,..)" of the category and its direct sub-categories.
TReportSql VtInexDetailCategoryList(int ACategoryID);
// The lines of the subject; columns TranID, TranDate, TranType, AcctName,
// ChineseName, Debit, Credit, MDebit, MCredit, FullName, Payee, Comment.
// Credit is what the grid shows under "收入", Debit under "支出".
TReportSql VtInexDetailSql(const TInexDetailSubject &ASubject);
// One row: the income and the expense of the subject in the base currency.
// For categories income is the credit and expense the debit of the category
// lines; otherwise the debit and the credit of the account lines. An empty
// payee, tag or place totals every line the grid lists.
TReportSql VtInexDetailTotalsSql(const TInexDetailSubject &ASubject);
// The chart statements over the lines the grid lists. Peak: one row of the
// mean, largest and smallest amount in the base currency (the size of each
// category line; the signed debit − credit of each account line). Month:
// rows of the year-month "YYYYMM" and the month's credit − debit of the
// category lines (debit − credit of the account lines).
TReportSql VtInexDetailPeakSql(const TInexDetailSubject &ASubject);
TReportSql VtInexDetailMonthSql(const TInexDetailSubject &ASubject);
// Whether a saved transaction belongs to the subject's list: its category
// is listed (with the direct sub-categories while they are; of the type for
// 0 and 1), or its payee, tag or place is the name (any, for no name).
bool VtInexDetailHolds(const TInexDetailSubject &ASubject, const TTransact &ATransact);
// "人民币收入", "支出" and "差额" (income − expense), zeros shown.
TVtSummary VtInexDetailSummary(Money AIncome, Money AExpense);

class TInexTranDetailForm : public TTranDetailBaseForm
{
    Q_OBJECT

public:
    explicit TInexTranDetailForm(QWidget *parent = nullptr);

    // 1 names a custom period by its two dates in the header.
    int DetailMode = 0;
    // The caption of the subject; the payee, tag or place of those ways.
    QString AObjeName;
    // A category; 0 all income categories, 1 all expense categories.
    int ACateGoryID = 0;
    TDateRange AFromWay = dfwThisMonth;
    TShowDetailWay AShowWay = sdwInex;
    TDateTime AFromDate;
    TDateTime AToDate;

    // The subject as the statements take it.
    TInexDetailSubject Subject() const;
    bool LoadDataToGrid() override;
    // Sets the period choice and reloads.
    void SetPeriod(TDateRange AWay);
    // lblsum recomputed.
    void RefreshSum();

    // --- components
    QToolButton *lblcommhead = nullptr;
    QMenu *pmuperiod = nullptr;
    QAction *dfw1week = nullptr;
    QAction *dfw1month = nullptr;
    QAction *dfw3month = nullptr;
    QAction *dfw6month = nullptr;
    QAction *dfw1year = nullptr;
    QAction *dfwAll = nullptr;
    QCheckBox *vclchildin = nullptr;
    QLabel *lblsum = nullptr;

protected:
    TReportSql PeakSql() const override { return VtInexDetailPeakSql(Subject()); }
    TReportSql MonthSql() const override { return VtInexDetailMonthSql(Subject()); }
    bool MonthAbsolute() const override { return AShowWay == sdwInex; }
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;

private:
    void Reload();
};

// Opens the detail of one subject over a period choice; true when data
// changed.
bool ShowInexTranDetailDlg(const QString &AObjeName, int ACategoryID, TDateRange ARange, TShowDetailWay AShowWay);
