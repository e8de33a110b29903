// The report statement builders: class-level functions that return the SQL
// of account valuation, balances and income and expense sums. Reports, the
// home page, goals, the calendar, the account pages and the chart control
// open what they return through the global object; nothing here opens a
// query.
//
// Every result is a TReportSql whose values (dates, IDs, the caller's
// condition values) are bound by position. ACondition is appended where each
// builder says; it is empty or begins with " AND ".
#pragma once

#include "VtDateUtils.h"
#include "VtReportSql.h"
#include "VtUtils.h"

class TVtReport
{
public:
    TVtReport() = delete;

    // The dates of a report period under the book's fiscal calendar.
    static void GetDateRange(TReportDateRange ADateType, TDateTime &FromDate, TDateTime &EndDate);
    // AField inside the days AFromDate .. AEndDate (whole days).
    static TReportSql DateWindowStr(const QString &AField, const TDateTime &AFromDate, const TDateTime &AEndDate);

    // --- prices in force on a date, as derived tables named TableAlias
    // Per currency code (StandardCode, PriceDate, Price): the rate of the
    // latest history day on or before the day of ADate, however near a later
    // one (a rate not yet published does not value a past day); a currency
    // whose history starts after the day at its first rate; a currency
    // without any history at its current rate.
    static TReportSql NearestCurrPrice(const TReportSql &ADate, const QString &TableAlias);
    static TReportSql NearestCurrPrice(const TDateTime &ADate, const QString &TableAlias);
    // Per object (ObjeID, ObjeType, PriceDate, Price), the same over the
    // price history of the objects; the day is chosen per code and kind.
    static TReportSql NearestSecuPrice(const TReportSql &ADate, const QString &TableAlias);
    static TReportSql NearestSecuPrice(const TDateTime &ADate, const QString &TableAlias);

    // --- valuation and balances
    // Accounts with a positive (SqlAssetRatio) or negative (SqlDebtRatio)
    // value at the end of ADate, at current prices; rgGroup sums by account
    // type name, rgPayee by owner.
    static TReportSql SqlAssetRatio(const TDateTime &ADate, TReportGroup AReportGroup, const TReportSql &ACondition);
    static TReportSql SqlDebtRatio(const TDateTime &ADate, TReportGroup AReportGroup, const TReportSql &ACondition);
    // Every account and currency with a non-zero value at the end of the
    // cut-off day (AcctID, AcctType, AcctName, ObjeID and ChineseName of the
    // currency, MarketValue in it, RMBValue in the base currency): holdings
    // at the prices in force on the date, money as debit minus credit, each currency at
    // its rate in force. ACondition goes into both parts (lines as A).
    static TReportSql SqlBalanceSheet(const TDateTime &ACutoff, const TReportSql &ACondition);
    // The accounts of a goal with their value at AToDate.
    static TReportSql SqlGoalBalance(int AGoalID, const TDateTime &AToDate, const TReportSql &ACondition);
    // One row: Asset, Debt, NetWorth at the end of AToDate.
    static TReportSql SqlAssetDebtNetWorthBalance(const TDateTime &AToDate, const TReportSql &ACondition);
    // The lines of every account up to the end of the last of AMonthEnds
    // (ascending), as SqlAssetDebtNetWorthBalance counts them, in one pass:
    // rows Kind (0 a holding's units, 1 money as debit minus credit),
    // AcctID, StandardCode, ObjeID (0 for money), Bucket, Movement. Bucket
    // k holds the lines counted at the end of AMonthEnds[k] and not at the
    // one before it (bucket 0 every earlier line too), so a month-end's
    // balance is the sum of the buckets up to its own. ACondition goes into
    // both parts (lines as A).
    static TReportSql SqlMonthEndMovements(const QList<TDateTime> &AMonthEnds, const TReportSql &ACondition);
    // The SqlAssetDebtNetWorthBalance totals at AEndDate.
    static TReportSql SqlSectionAssetDebtTrend(const TDateTime &AFromDate, const TDateTime &AEndDate,
                                               TReportSection ASection, const TReportSql &ACondition);
    // One account's holdings and balance per currency at AEndDate.
    static TReportSql SqlSectionBalanceTrend(int AAcctID, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                             TReportSection ASection, const TReportSql &ACondition);
    // One investment account's market value at AEndDate (objects' currency).
    static TReportSql SqlAcctSectionValueTrend(int AAcctID, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                               TReportSection ASection, const TReportSql &ACondition);
    // One investment account's holdings with cost and floating profit.
    static TReportSql SqlAcctValueCostCompare(int AAcctID, const TReportSql &ACondition);

    // --- income and expense
    static TReportSql SqlInExRatio(int ACategoryType, int AInexAttr, int AAcctID, const TDateTime &AFromDate,
                                   const TDateTime &AEndDate, TReportGroup AReportGroup, TReportInexRank AInexRank,
                                   TReportSection ASectionAvg, const TReportSql &ACondition);
    static TReportSql SqlIncomeRatio(int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                     TReportGroup AReportGroup, TReportInexRank AInexRank, TReportSection ASectionAvg,
                                     const TReportSql &ACondition);
    static TReportSql SqlExpenseRatio(int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                      TReportGroup AReportGroup, TReportInexRank AInexRank, TReportSection ASectionAvg,
                                      const TReportSql &ACondition);
    static TReportSql SqlSectionInexCompare(int AAcctID, int AInexAttr, const TDateTime &AFromDate,
                                            const TDateTime &AEndDate, TReportSection ASection,
                                            const TReportSql &ACondition);
    static TReportSql SqlSectionInexMarginCompare(int AAcctID, int AInexAttr, const TDateTime &AFromDate,
                                                  const TDateTime &AEndDate, TReportSection ASection,
                                                  const TReportSql &ACondition);
    static TReportSql SqlInexCompare(int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                     const TReportSql &ACondition);
    // Per calendar month, income minus expense of the daily-activity category
    // lines of every transaction that touches the account.
    static TReportSql SqlAcctMarginMonthTrend(int AAcctID, const TReportSql &ACondition);

    // The pieces the income and expense builders share.
    static QString InexAttrStr(int AInexAttr);
    static TReportSql AcctFilterStr(int AAcctID);
    // The divisor of a section average as written into the statement.
    static QString SectionDivisor(TReportSection ASectionAvg, const TDateTime &AFromDate, const TDateTime &AEndDate);
};
