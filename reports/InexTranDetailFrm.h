// The income and expense detail of one subject: one category (or all income,
// or all expense), one payee, one tag or one place, over a period.
//
// The dialog "明细查询与分析" (TInexTranDetailForm, opened by
// ShowInexTranDetail) stands on the grid-dialog base of the page framework;
// this unit holds the statements it lists and totals, with the period bound
// as the first day and the day after the last.
#pragma once

#include "VtReportSql.h"

#include <QString>

// What the detail lists.
enum TShowDetailWay : int { sdwInex, sdwPayee, sdwTranTag, sdwTranPlace };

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
// "人民币收入：" income " 支出：" expense " 差额：" income − expense.
QString VtInexDetailSumText(Money AIncome, Money AExpense);
