/*
 * Builds the SQL text and bound values of the reports and, apart from the date-range helper, hands
 * back statements without running them. Valuations join two halves, holdings as quantity times
 * price and money accounts as debit minus credit, then multiply by the exchange rate in force on
 * the day. Income and expense queries read the ledger lines booked on categories, convert them at
 * the currency list's own price and group them as asked. The caller's condition is spliced into a
 * WHERE clause, so it must begin with AND and use the aliases of that query. Fragments carry their
 * values with them, so the order of joining is also the order of binding.
 */
#include "VtReport.h"

#include "VtGlobal.h"

namespace {

// The ID ranges of the ID generator (accounts below categories).
constexpr int kAccountLow = 100000000;
// Upper bound, itself excluded, of the account IDs that AcctFilterStr accepts.
constexpr int kInExLow = 200000000;

// The two lists of account types every valuation shares (balance sheet,
// net worth, month-end trend, pies, an account's trend): valued by debit
// minus credit, and by quantity times price. Insurance (24) and valuables
// (44) carry their money and no quantity, so they are money accounts, as
// the ledger and the account list value them.
const QString kMoneyTypes = QStringLiteral("(10,11,12,13,14,15,24,41,42,43,44,50,52,80)");
// No type may stand in both lists: the two halves of a valuation are joined with UNION ALL, so a
// shared type would count an account twice. A type in neither list is left out of the valuations
// altogether.
const QString kHoldingTypes = QStringLiteral("(20,21,22,23,25,26,27,28)");

// An ID as a fragment of its own, so it can be joined into a longer statement with + and still
// travel as a bound value.
TReportSql Id(int AID)
{
    TReportSql s;
    s.Bind(AID);
    return s;
}

// A day as a bound value. A statement that mentions the day several times binds it once for each
// mention.
TReportSql Day(const TDateTime &ADate)
{
    TReportSql s;
    s.Bind(VtSqlDay(ADate));
    return s;
}

// Whole days from a price's day to D: julianday(date(D)) - julianday(date(PriceDate)).
TReportSql DayDistance(const TReportSql &D, const QString &APriceDate)
{
    // Positive when the price day lies before D, negative when it lies after: with D on 10 March,
    // a price of 7 March gives 3 and one of 12 March gives -2. date() drops the time on both
    // sides, so the difference is in whole days.
    return TReportSql(QStringLiteral("(julianday(date(")) + D + QStringLiteral("))-julianday(date(") + APriceDate
           + QStringLiteral(")))");
}

// Per price key, the signed distance in days to the price day a date is
// valued at: minus the days back to the latest price on or before D, and
// only for a key with none by then the days forward to its earliest later
// price. A price published after D was not known on D: valuing a past day
// by it would let a later quote rewrite that day. The key puts every day
// on or before D ahead of every later one, then orders by distance; Margin
// and the date are taken from the row of the smallest key (SQLite's bare
// columns beside a single min()). AKey is the columns that name one
// object's history: a currency's code, or an object's code with its kind
// (a share and a fund may share a code, and neither's prices may stand in
// for the other's).
TReportSql NearestDays(const TReportSql &D, const QString &ATable, const QString &AKey)
{
    // The billion only has to exceed any real distance in days. A price 3 days back has Margin -3
    // and key 3; one 2 days ahead has Margin 2 and key 1000000002, so the older price wins
    // although it is further away.
    const QString key = QStringLiteral("((Margin>0)*1000000000+ABS(Margin))");
    // Each half of the UNION yields at most one row per key: the first the closest day up to D,
    // with Margin zero or negative, the second the closest later day, with a positive Margin. The
    // outer grouping chooses between them, and Margin is turned into a date modifier: D of 10
    // March with '-3 day' gives 7 March. The alias B is fixed here and the callers join on it.
    return TReportSql(QStringLiteral("(SELECT ")) + AKey + QStringLiteral(",Date(") + D
           + QStringLiteral(",Margin||' day') AS PriceDate FROM (SELECT ") + AKey + QStringLiteral(",Min(")
           + DayDistance(D, QStringLiteral("PriceDate")) + QStringLiteral(")*-1 AS Margin  FROM ") + ATable
           + QStringLiteral(" WHERE ") + DayDistance(D, QStringLiteral("PriceDate"))
           + QStringLiteral(">=0 GROUP BY ") + AKey + QStringLiteral(" UNION ALL") + QStringLiteral(" SELECT ") + AKey
           + QStringLiteral(",Min(") + DayDistance(D, QStringLiteral("PriceDate")) + QStringLiteral("*-1) AS Margin  FROM ")
           + ATable + QStringLiteral(" WHERE ") + DayDistance(D, QStringLiteral("PriceDate"))
           + QStringLiteral("<0  GROUP BY ") + AKey + QStringLiteral(")")
           + QStringLiteral(" WHERE Margin  IS NOT NULL  GROUP BY ") + AKey + QStringLiteral(" Having ") + key
           + QStringLiteral("=Min(") + key + QStringLiteral(")) B");
}

// The holdings part of the valuations: per account, currency code and
// object, the summed quantity times the object's price in force on D.
TReportSql HoldingPart(const TReportSql &AWindow, const TReportSql &ACondition, const TReportSql &D)
{
    // The first parenthesis stays open on purpose: MoneyPart closes it with ") AS M,", so the two
    // must be used together with UNION ALL between them. Quantities are summed before pricing, so
    // 100 bought and 40 sold at a price of 2.5 give 150, still in the account line's currency.
    // ACondition goes into both halves, where B, C and D stand for different tables or none; only
    // columns of A mean the same in each.
    return TReportSql(QStringLiteral(" (SELECT AcctID,StandardCode,(SumAmount*Price) AS SumAmount  FROM"
                                     " (SELECT D.AcctID,C.StandardCode,SUM(A.Quantity)  AS SumAmount,A.ObjeID"
                                     " FROM TranBill A,ObjeList B,ObjeCurrency C,AcctBasic D"
                                     " WHERE A.ObjeID=B.ObjeID "))
           + AWindow
           + QStringLiteral(" AND A.CurrID=C.ObjeID  AND A.AcctID=D.AcctID AND D.AcctType  IN  ") + kHoldingTypes
           + QStringLiteral(" ") + ACondition + QStringLiteral(" GROUP BY D.AcctID,C.StandardCode,A.ObjeID)  AS X,")
           + TVtReport::NearestSecuPrice(D, QStringLiteral("Y")) + QStringLiteral(" WHERE X.ObjeID=Y.ObjeID");
}

// The money part: per account and currency code, debit minus credit.
TReportSql MoneyPart(const TReportSql &AWindow, const TReportSql &ACondition)
{
    // The columns must match HoldingPart's by position. The text ends in a comma after M, so
    // another FROM item, the exchange rates, has to follow.
    return TReportSql(QStringLiteral(" SELECT C.AcctID,B.StandardCode, SUM(A.Debit-A.Credit)  AS SumAmount"
                                     " FROM TranBill A,ObjeCurrency B,AcctBasic C"
                                     " WHERE  A.AcctID=C.AcctID "))
           + AWindow + QStringLiteral(" AND A.CurrID=B.ObjeID AND C.AcctType IN  ") + kMoneyTypes + QStringLiteral(" ")
           + ACondition + QStringLiteral(" GROUP BY C.AcctID,B.StandardCode) AS M,");
}

// Every account's lines up to D (by AWindow), per account and currency
// code (M.SumAmount, in that currency), with the rate in force on D
// (W.Price): the FROM and WHERE the valuations of a date share.
TReportSql ValuedLines(const TReportSql &AWindow, const TReportSql &ACondition, const TDateTime &D)
{
    // AWindow decides which lines count and D which prices apply, so both must be made for the
    // same day. M holds one row per object for holdings, not one per account, which is why callers
    // sum over it. The aliases M, W and N are what their SELECT and GROUP BY parts rely on.
    return HoldingPart(AWindow, ACondition, Day(D)) + QStringLiteral(" UNION ALL") + MoneyPart(AWindow, ACondition)
           + TVtReport::NearestCurrPrice(D, QStringLiteral("W"))
           + QStringLiteral(",AcctBasic AS N WHERE M.AcctID=N.AcctID AND M.StandardCode=W.StandardCode");
}

// Lines up to the end of day D.
TReportSql UpToDay(const TDateTime &D)
{
    // Compares with the start of the next day, so a line carrying a time of day still counts: for
    // 31 March the bound is 1 April.
    TReportSql E(QStringLiteral(" AND A.TranDate<"));
    E.Bind(VtSqlDay(D.AddDays(1)));
    return E;
}

// The accounts worth more (AAsset) or less than nothing at ADate, valued as
// the net worth values them: the prices in force that day, so the asset
// pie less the debt pie is the net worth of that day.
TReportSql Ratio(const TDateTime &ADate, TReportGroup AReportGroup, const TReportSql &ACondition, bool AAsset)
{
    // An account worth exactly zero passes neither test and appears in neither pie.
    const QString cmp = AAsset ? QStringLiteral(">0") : QStringLiteral("<0");
    const TDateTime D = ADate.DateOnly();
    TReportSql s(QStringLiteral("SELECT  Y.AcctName,X.SumAmount,Y.AcctCategory,Y.AcctClass1,Y.AcctClass2,Y.AcctType,"
                                "Y.AcctOwner,Y.Institution  FROM"
                                " (SELECT M.AcctID,SUM(M.SumAmount*W.Price) AS SumAmount FROM "));
    s += ValuedLines(UpToDay(D), ACondition, D);
    // The sign is tested on the account's total after conversion. An account worth 500 in one
    // currency and -200 in another is an asset of 300 and does not show among the debts.
    s += QStringLiteral(" GROUP BY M.AcctID)  AS X,AcctBasic AS Y  WHERE X.AcctID=Y.AcctID  AND X.SumAmount") + cmp;
    // The grouped forms wrap the per-account statement, so the asset or debt test has been applied
    // before types are summed.
    if (AReportGroup == rgGroup)
        return TReportSql(QStringLiteral("SELECT N.TypeName,SUM(SumAmount) FROM (")) + s
               + QStringLiteral(") AS M,TypeAcct AS N WHERE M.AcctType=N.TypeID GROUP BY N.TypeName");
    // Here the payee grouping means the account's owner; no transaction payee is read.
    if (AReportGroup == rgPayee)
        return TReportSql(QStringLiteral("SELECT AcctOwner,SUM(SumAmount) FROM (")) + s
               + QStringLiteral(") Group by AcctOwner");
    // For the other groupings the rows stay one per account, with its class columns for the
    // caller.
    return s;
}

// A category line's income and expense, each netted by the category's type
// as the budgets count them: a credit on an expense category (a refund,
// money back) lowers that expense rather than adding income, and a debit
// on an income category lowers that income.
QString NetIncome()
{
    // Needs A to be the ledger line and B its category. A debit of 30 on an income category gives
    // -30 here and 0 in NetExpense.
    return QStringLiteral("(CASE WHEN B.CategoryType=0 THEN A.Credit-A.Debit ELSE 0 END)");
}

QString NetExpense()
{
    // A category type other than 0 counts as expense, so a line contributes to only one of the two
    // columns. A refund of 30 on an expense category gives -30.
    return QStringLiteral("(CASE WHEN B.CategoryType=0 THEN 0 ELSE A.Debit-A.Credit END)");
}

} // namespace

void TVtReport::GetDateRange(TReportDateRange ADateType, TDateTime &FromDate, TDateTime &EndDate)
{
    VtDateTime()->GetReportDateRange(ADateType, FromDate, EndDate);
}

TReportSql TVtReport::DateWindowStr(const QString &AField, const TDateTime &AFromDate, const TDateTime &AEndDate)
{
    return VtSqlDayWindow(AField, AFromDate, AEndDate);
}

// Gives a bracketed subquery with its alias, ready for a FROM list. The two halves exclude each
// other: codes with a price history take the day NearestDays chose, and codes with none fall back
// to the price in the currency list, so their amounts do not drop out of the join. It counts on
// one history row per code and day, since a second one would double the amounts joined to it.
TReportSql TVtReport::NearestCurrPrice(const TReportSql &ADate, const QString &TableAlias)
{
    return TReportSql(QStringLiteral("/*最近汇率日期开始*/(SELECT A.StandardCode,A.PriceDate,A.Price FROM HistCurrPrice A, "))
           + NearestDays(ADate, QStringLiteral("HistCurrPrice"), QStringLiteral("StandardCode"))
           + QStringLiteral(" WHERE A.StandardCode=B.StandardCode AND (julianday(date(A.PriceDate))-julianday(B.PriceDate))=0"
                            " UNION ALL SELECT Z.StandardCode,Z.PriceDate,Z.Price FROM ObjeCurrency Z"
                            " WHERE NOT EXISTS (SELECT 1 FROM HistCurrPrice H WHERE H.StandardCode=Z.StandardCode)"
                            " ) AS ")
           + TableAlias + QStringLiteral(" /*最近汇率日期结束*/");
}

// For a fixed day. The other overload takes the day as an SQL fragment, so it can also be an
// expression.
TReportSql TVtReport::NearestCurrPrice(const TDateTime &ADate, const QString &TableAlias)
{
    return NearestCurrPrice(Day(ADate), TableAlias);
}

// History is kept by code and kind while ledger lines name an object ID, so the chosen price is
// joined back to the object list to give one row per ObjeID. An object without any history uses
// the price stored with it; without that half its holdings would vanish from the valuations.
TReportSql TVtReport::NearestSecuPrice(const TReportSql &ADate, const QString &TableAlias)
{
    return TReportSql(QStringLiteral("/*最近证券日期开始*/(SELECT C.ObjeID AS ObjeID,C.ObjeType AS ObjeType,"
                                     "D.PriceDate AS PriceDate,D.Price AS Price  FROM ObjeList C, (SELECT A.*  FROM HistSecuPrice A, "))
           + NearestDays(ADate, QStringLiteral("HistSecuPrice"), QStringLiteral("StandardCode,ObjeType"))
           + QStringLiteral(" WHERE A.StandardCode=B.StandardCode AND A.ObjeType=B.ObjeType AND (julianday(date(A.PriceDate))-julianday(B.PriceDate))=0) D "
                            " WHERE C.StandardCode=D.StandardCode AND C.ObjeType=D.ObjeType"
                            " UNION ALL SELECT Z.ObjeID,Z.ObjeType,Z.PriceDate,Z.Price FROM ObjeList Z"
                            " WHERE NOT EXISTS (SELECT 1 FROM HistSecuPrice H WHERE H.StandardCode=Z.StandardCode"
                            " AND H.ObjeType=Z.ObjeType)) AS ")
           + TableAlias + QStringLiteral(" /*最近证券日期结束*/");
}

TReportSql TVtReport::NearestSecuPrice(const TDateTime &ADate, const QString &TableAlias)
{
    return NearestSecuPrice(Day(ADate), TableAlias);
}

TReportSql TVtReport::SqlAssetRatio(const TDateTime &ADate, TReportGroup AReportGroup, const TReportSql &ACondition)
{
    return Ratio(ADate, AReportGroup, ACondition, true);
}

// The amounts stay negative, as no sign is turned here.
TReportSql TVtReport::SqlDebtRatio(const TDateTime &ADate, TReportGroup AReportGroup, const TReportSql &ACondition)
{
    return Ratio(ADate, AReportGroup, ACondition, false);
}

TReportSql TVtReport::SqlBalanceSheet(const TDateTime &ACutoff, const TReportSql &ACondition)
{
    // Lines up to the end of the day.
    const TReportSql upTo = UpToDay(ACutoff.DateOnly());
    // One row per account and currency, with the value in that currency and converted: 100 at a
    // rate of 7 gives MarketValue 100 and RMBValue 700. The halves are written out here rather
    // than taken from ValuedLines because the joined column is named MarketValue.
    TReportSql s(QStringLiteral(
        "SELECT M.AcctID AS AcctID,W.AcctType AS AcctType,W.AcctName AS AcctName,V.ObjeID AS ObjeID,"
        "V.ChineseName AS ChineseName,SUM(M.MarketValue) AS MarketValue,SUM(M.MarketValue*N.Price) AS RMBValue  FROM "
        " ( SELECT AcctID,StandardCode,(SumAmount*Price) AS MarketValue  FROM (SELECT D.AcctID,C.StandardCode,"
        "SUM(A.Quantity)  AS SumAmount,A.ObjeID FROM TranBill A,ObjeList B,ObjeCurrency C,AcctBasic D"
        " WHERE A.ObjeID=B.ObjeID "));
    s += upTo;
    s += QStringLiteral(" AND A.CurrID=C.ObjeID  AND A.AcctID=D.AcctID AND D.AcctType  IN  ") + kHoldingTypes
         + QStringLiteral(" ");
    s += ACondition + QStringLiteral(" GROUP BY D.AcctID,C.StandardCode,A.ObjeID)  AS X,");
    s += NearestSecuPrice(ACutoff, QStringLiteral("Y")) + QStringLiteral(" WHERE X.ObjeID=Y.ObjeID") + QStringLiteral("  UNION ALL  ");
    // In a UNION the first SELECT names the columns, so this SumAmount is read outside as
    // M.MarketValue.
    s += QStringLiteral(" SELECT C.AcctID,B.StandardCode, SUM(A.Debit-A.Credit)  AS SumAmount"
                        " FROM TranBill A,ObjeCurrency B,AcctBasic C"
                        " WHERE  A.AcctID=C.AcctID AND A.CurrID=B.ObjeID ");
    s += upTo;
    s += QStringLiteral(" AND C.AcctType IN  ") + kMoneyTypes + QStringLiteral(" ") + ACondition
         + QStringLiteral(" GROUP BY C.AcctID,B.StandardCode  )  AS M,");
    // V supplies the currency's name and ID. HAVING drops accounts whose value in the currency is
    // zero, so emptied accounts do not show.
    s += NearestCurrPrice(ACutoff, QStringLiteral("N"))
         + QStringLiteral(" ,AcctBasic W,ObjeCurrency V  WHERE M.StandardCode=N.StandardCode AND M.StandardCode=V.StandardCode"
                          " AND M.AcctID=W.AcctID"
                          " GROUP BY W.AcctType,M.AcctID,W.AcctName,V.ChineseName Having SUM(M.MarketValue)<>0");
    return s;
}

TReportSql TVtReport::SqlGoalBalance(int AGoalID, const TDateTime &AToDate, const TReportSql &ACondition)
{
    // Keeps only the accounts listed for the goal and adds their AcctValue and CalcWay, which the
    // caller has to apply. An account with two currencies gives two rows, each repeating the same
    // AcctValue; one with a zero balance gives none, as the balance sheet has left it out.
    return TReportSql(QStringLiteral("SELECT G.*,H.AcctValue,H.CalcWay  FROM  (")) + SqlBalanceSheet(AToDate, ACondition)
           + QStringLiteral(")  G,GoalItem H  WHERE G.AcctID=H.AcctID AND H.GoalID=") + Id(AGoalID);
}

TReportSql TVtReport::SqlAssetDebtNetWorthBalance(const TDateTime &AToDate, const TReportSql &ACondition)
{
    const TDateTime D = AToDate.DateOnly();
    // The sign is tested row by row, before any netting within an account: 100 in one currency and
    // -30 in another, both at rate 1, give Asset 100, Debt 30 and NetWorth 70. Without any lines
    // the single row holds nulls.
    return TReportSql(QStringLiteral("SELECT SUM(CASE WHEN M.SumAmount>=0 THEN M.SumAmount*W.Price ELSE 0 END) AS Asset,"
                                     "SUM(CASE WHEN M.SumAmount<0 THEN ABS(M.SumAmount*W.Price) ELSE 0 END) AS Debt,"
                                     "SUM(M.SumAmount*W.Price) AS NetWorth FROM "))
           + ValuedLines(UpToDay(D), ACondition, D);
}

// Returns the change per month, not balances, and applies no prices: the balance at month-end k is
// the sum of buckets 0 to k. Kind 0 rows are quantities of an object, Kind 1 rows are money with
// object 0. The month-ends must be in ascending order, because the first matching bound decides
// the bucket and the last one ends the window.
TReportSql TVtReport::SqlMonthEndMovements(const QList<TDateTime> &AMonthEnds, const TReportSql &ACondition)
{
    // A CASE without a WHEN would not parse, so an empty list gets a statement with the same six
    // columns and no rows.
    if (AMonthEnds.isEmpty())
        return TReportSql(QStringLiteral("SELECT 0,0,'',0,0,0 WHERE 0"));
    // The same bounds as UpToDay of each month-end: a line lands in the
    // first month whose bound it is below.
    TReportSql bucket(QStringLiteral("CASE"));
    // With month-ends 31 January and 28 February, a line of 31 January falls in bucket 0 and one
    // of 5 February in bucket 1. Everything older than January is in bucket 0 too, which makes it
    // the opening balance plus the first month.
    for (int k = 0; k < AMonthEnds.size(); ++k) {
        bucket += QStringLiteral(" WHEN A.TranDate<");
        bucket.Bind(VtSqlDay(AMonthEnds.at(k).DateOnly().AddDays(1)));
        bucket += QStringLiteral(" THEN ") + QString::number(k);
    }
    bucket += QStringLiteral(" END");
    // Shuts out lines after the last month-end, which would otherwise get a null bucket as the
    // CASE has no ELSE.
    const TReportSql upTo = UpToDay(AMonthEnds.last().DateOnly());
    TReportSql s(QStringLiteral("SELECT 0 AS Kind,D.AcctID,C.StandardCode,A.ObjeID,"));
    s += bucket;
    s += QStringLiteral(" AS Bucket,SUM(A.Quantity) AS Movement FROM TranBill A,ObjeList B,ObjeCurrency C,AcctBasic D"
                        " WHERE A.ObjeID=B.ObjeID ");
    s += upTo;
    s += QStringLiteral(" AND A.CurrID=C.ObjeID  AND A.AcctID=D.AcctID AND D.AcctType  IN  ") + kHoldingTypes
         + QStringLiteral(" ");
    s += ACondition + QStringLiteral(" GROUP BY D.AcctID,C.StandardCode,A.ObjeID,Bucket UNION ALL");
    // Same column order as the first half. The bucket fragment is joined in a second time,
    // together with its bound days.
    s += QStringLiteral(" SELECT 1,C.AcctID,B.StandardCode,0,");
    s += bucket;
    s += QStringLiteral(" AS Bucket,SUM(A.Debit-A.Credit) FROM TranBill A,ObjeCurrency B,AcctBasic C WHERE  A.AcctID=C.AcctID ");
    s += upTo;
    s += QStringLiteral(" AND A.CurrID=B.ObjeID AND C.AcctType IN  ") + kMoneyTypes + QStringLiteral(" ") + ACondition
         + QStringLiteral(" GROUP BY C.AcctID,B.StandardCode,Bucket");
    return s;
}

TReportSql TVtReport::SqlSectionAssetDebtTrend(const TDateTime &, const TDateTime &AEndDate, TReportSection,
                                               const TReportSql &ACondition)
{
    // One call gives one point of the trend, the position at the end date; the start date and the
    // section are not used.
    return SqlAssetDebtNetWorthBalance(AEndDate, ACondition);
}

TReportSql TVtReport::SqlSectionBalanceTrend(int AAcctID, const TDateTime &, const TDateTime &AEndDate, TReportSection,
                                             const TReportSql &ACondition)
{
    // The start date and section are unused, and the window opens at EmptyDate() instead.
    const TDateTime D = AEndDate.DateOnly();
    TReportSql W = DateWindowStr(QStringLiteral("A.TranDate"), EmptyDate(), D) + QStringLiteral(" AND A.AcctID=")
                   + Id(AAcctID);
    // Year and month are taken from the end date, not from the lines, so each row carries the
    // label of the day it is valued on. The account may be of either kind: its type lets only one
    // half of ValuedLines return rows.
    return TReportSql(QStringLiteral("SELECT  strftime('%Y',")) + Day(D) + QStringLiteral(") AS AYear,strftime('%m',")
           + Day(D) + QStringLiteral(") AS AMonth,")
           + QStringLiteral(" M.AcctID AS AcctID,M.StandardCode AS StandardCode,M.SumAmount AS SumAmount,W.Price AS Price,"
                            "(M.SumAmount*W.Price) AS RMBPrice  FROM")
           + ValuedLines(W, ACondition, D);
}

TReportSql TVtReport::SqlAcctSectionValueTrend(int AAcctID, const TDateTime &, const TDateTime &AEndDate,
                                               TReportSection, const TReportSql &ACondition)
{
    // Covers holdings only, so a money account gives a single null. No exchange rate is applied:
    // the sum stays in the currencies of the prices.
    const TDateTime D = AEndDate.DateOnly();
    TReportSql W = DateWindowStr(QStringLiteral("A.TranDate"), EmptyDate(), D) + QStringLiteral(" AND A.AcctID=")
                   + Id(AAcctID);
    return TReportSql(QStringLiteral("SELECT SUM(SumAmount*Price) FROM"
                                     " (SELECT D.AcctID,C.StandardCode,SUM(A.Quantity)  AS SumAmount,A.ObjeID"
                                     " FROM TranBill A,ObjeList B,ObjeCurrency C,AcctBasic D"
                                     " WHERE A.ObjeID=B.ObjeID "))
           + W + QStringLiteral(" AND A.CurrID=C.ObjeID  AND A.AcctID=D.AcctID AND D.AcctType  IN  ") + kHoldingTypes
           + QStringLiteral(" ") + ACondition + QStringLiteral(" GROUP BY D.AcctID,C.StandardCode,A.ObjeID)  AS X,")
           + NearestSecuPrice(D, QStringLiteral("Y")) + QStringLiteral(" WHERE X.ObjeID=Y.ObjeID");
}

TReportSql TVtReport::SqlAcctValueCostCompare(int AAcctID, const TReportSql &ACondition)
{
    // Quantity comes from the stored balance and price from the object list, so this shows the
    // present state and takes no date. 100 units at 12 with a summed Amount of 1000 give
    // CurrentValue 1200 and FloatProfit 200. ACondition lands in the outermost WHERE and must use
    // the aliases e and f.
    return TReportSql(QStringLiteral(" SELECT e.ObjeID AS ObjeID,e.ObjeName AS ObjeName,e.StandardCode AS StandardCode,"
                                     "e.Quantity AS Quantity,e.Price AS Price,f.Cost AS Cost,(e.Quantity*e.Price) AS CurrentValue,"
                                     "(e.Quantity*e.Price-f.Cost) AS FloatProfit FROM"
                                     " (SELECT a.ObjeID,b.ObjeName,b.StandardCode,a.Quantity,b.Price  from ObjeList b,AcctBalance a"
                                     " WHERE a.ObjeID=b.ObjeID AND a.AcctID="))
           + Id(AAcctID) + QStringLiteral(") AS e,")
           + QStringLiteral(" (SELECT ObjeID,SUM(Amount) AS Cost  FROM TranBill WHERE AcctID=") + Id(AAcctID)
           + QStringLiteral(" Group by ObjeID) AS f WHERE e.ObjeID=f.ObjeID") + ACondition;
}

// ---------------------------------------------------------------------------
// income and expense

QString TVtReport::InexAttrStr(int AInexAttr)
{
    // The code for a pair is the sum of its two attributes: 4 takes 1 and 3, 6 takes 1 and 5, 8
    // takes 3 and 5. A value not listed sets no filter. The text expects the category table under
    // the alias B.
    switch (AInexAttr) {
    case 1:
        return VtInexBasisSql(ibOrdinary);
    case 3:
        return QStringLiteral(" AND B.InexAttr=3");
    case 4:
        return QStringLiteral(" AND B.InexAttr in (1,3)");
    case 5:
        return QStringLiteral(" AND B.InexAttr=5");
    case 6:
        return QStringLiteral(" AND B.InexAttr in (1,5)");
    case 8:
        return QStringLiteral(" AND B.InexAttr in (3,5)");
    default:
        return QString();
    }
}

TReportSql TVtReport::AcctFilterStr(int AAcctID)
{
    // An ID outside the account range, such as 0 or a category's, means no filter at all. The test
    // is on RelateAcct because the line's own AcctID is the category.
    if (AAcctID < kAccountLow || AAcctID >= kInExLow)
        return TReportSql();
    return TReportSql(QStringLiteral(" AND A.RelateAcct=")) + Id(AAcctID);
}

QString TVtReport::SectionDivisor(TReportSection ASectionAvg, const TDateTime &AFromDate, const TDateTime &AEndDate)
{
    // The number of periods in the range, as text to divide by: 365 days by month is 365 / 30.42,
    // about 12. Without a section the divisor is 1 and the totals stay whole.
    const double days = TVtDateTime::DaysBetween(AFromDate.DateOnly(), AEndDate.DateOnly());
    double v = 1;
    switch (ASectionAvg) {
    case rsMonth:
        v = days / 30.42;
        break;
    case rsQuarter:
        v = days / 91.3;
        break;
    case rsHalfYear:
        v = days / 182.8;
        break;
    case rsYear:
        v = days / 365;
        break;
    default:
        return QStringLiteral("1");
    }
    return Money::FromDouble(v).ToString();
}

TReportSql TVtReport::SqlInExRatio(int ACategoryType, int AInexAttr, int AAcctID, const TDateTime &AFromDate,
                                   const TDateTime &AEndDate, TReportGroup AReportGroup, TReportInexRank AInexRank,
                                   TReportSection ASectionAvg, const TReportSql &ACondition)
{
    // Each line is divided before summing, so the sums come out as averages per period: 1200 over
    // 12 months shows as 100.
    const QString V = SectionDivisor(ASectionAvg, AFromDate, AEndDate);
    QString kind;
    // A category type other than 0 or 1 adds no condition, so income and expense categories both
    // come through.
    if (ACategoryType == 0)
        kind = QStringLiteral(" AND B.CategoryType=0");
    else if (ACategoryType == 1)
        kind = QStringLiteral(" AND B.CategoryType=1");
    // The inner list has one row per category line. C.Price is the rate in the currency list, not
    // the one of the line's day, so changing it changes past periods too. ParentID falls back to
    // the category's own ID for a top category, so subcategories and their parent share a value.
    TReportSql I(QStringLiteral(" (SELECT B.CategoryName,B.CategoryID,B.GroupName,A.RelateAcct,D.TranNum,D.TranTag,D.Payee,")
                 + SqlCaseWhen(QStringLiteral("B.ParentID>0"), QStringLiteral("B.ParentID"), QStringLiteral("B.CategoryID"))
                 + QStringLiteral(" AS ParentID,A.TranDate,A.CurrID,") + QStringLiteral("C.Price*") + NetIncome()
                 + QStringLiteral("/") + V + QStringLiteral(" AS Income,") + QStringLiteral("C.Price*") + NetExpense()
                 + QStringLiteral("/") + V + QStringLiteral(" AS Expense")
                 + QStringLiteral(" FROM TranBill A,InexCategory B,ObjeCurrency C,TranDetail D"
                                  " WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND"
                                  " A.DetailID=D.DetailID  AND  A.AcctType=1 ")
                 + kind + InexAttrStr(AInexAttr));
    // These conditions extend the WHERE of the inner list, so they must be added before its
    // closing parenthesis.
    I += AcctFilterStr(AAcctID);
    I += DateWindowStr(QStringLiteral("A.TranDate"), AFromDate, AEndDate);
    I += ACondition;
    I += QStringLiteral(")");
    switch (AReportGroup) {
    case rgNone:
    case rgInex:
        // Ranks other than these get the lines ungrouped, still in their parentheses, ready for a
        // FROM clause of the caller.
        if (AInexRank == rrGroup)
            return TReportSql(QStringLiteral("SELECT GroupName,SUM(Income) AS Income,SUM(Expense) AS Expense FROM")) + I
                   + QStringLiteral(" GROUP BY GroupName");
        if (AInexRank == rrClass1 || AInexRank == rrClass2)
            return TReportSql(QStringLiteral("SELECT CategoryName,SUM(Income) AS Income,SUM(Expense) AS Expense FROM")) + I
                   + QStringLiteral(" GROUP BY CategoryName");
        return I;
    case rgPayee:
        return TReportSql(QStringLiteral("SELECT Payee,SUM(Income) AS Income,SUM(Expense) AS Expense FROM ")) + I
               + QStringLiteral(" GROUP BY Payee");
    case rgAcct:
        // Outside the subquery B is the account table, not the category. Grouping is by name, so
        // accounts with the same name are added together.
        return TReportSql(QStringLiteral("SELECT AcctName,SUM(Income) AS Income,SUM(Expense) AS Expense FROM ")) + I
               + QStringLiteral(" AS X,AcctBasic B WHERE X.RelateAcct=B.AcctID Group BY AcctName");
    case rgTranTag:
        return TReportSql(QStringLiteral("SELECT TranTag,SUM(Income) AS Income,SUM(Expense) AS Expense FROM ")) + I
               + QStringLiteral(" GROUP BY TranTag");
    case rgTranNum:
        return TReportSql(QStringLiteral("SELECT TranNum,SUM(Income) AS Income,SUM(Expense) AS Expense FROM ")) + I
               + QStringLiteral(" GROUP BY TranNum");
    default:
        return I;
    }
}

TReportSql TVtReport::SqlIncomeRatio(int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                     TReportGroup AReportGroup, TReportInexRank AInexRank, TReportSection ASectionAvg,
                                     const TReportSql &ACondition)
{
    // The account and the attribute change places in this call. Both are int, so the compiler
    // would not notice a mix-up.
    return SqlInExRatio(0, AInexAttr, AAcctID, AFromDate, AEndDate, AReportGroup, AInexRank, ASectionAvg, ACondition);
}

TReportSql TVtReport::SqlExpenseRatio(int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                      TReportGroup AReportGroup, TReportInexRank AInexRank, TReportSection ASectionAvg,
                                      const TReportSql &ACondition)
{
    // Same change of argument order as in SqlIncomeRatio; type 1 selects the expense categories.
    return SqlInExRatio(1, AInexAttr, AAcctID, AFromDate, AEndDate, AReportGroup, AInexRank, ASectionAvg, ACondition);
}

TReportSql TVtReport::SqlSectionInexCompare(int AAcctID, int AInexAttr, const TDateTime &AFromDate,
                                            const TDateTime &AEndDate, TReportSection ASection,
                                            const TReportSql &ACondition)
{
    const QString year = QStringLiteral("strftime('%Y',A.TranDate)");
    const QString month = QStringLiteral("strftime('%m',A.TranDate)");
    QString P;
    switch (ASection) {
    // P stays empty, so the lines carry no period columns and the statement ends in one total row.
    case rsNone:
        break;
    case rsQuarter:
        // D1 is the year and D2 the quarter, so a line in May 2023 gives '2023' and 2.
        P = year + QStringLiteral(" AS D1,")
            + QStringLiteral("CASE WHEN ") + month + QStringLiteral(" IN ('01','02','03') THEN 1 WHEN ") + month
            + QStringLiteral(" IN ('04','05','06') THEN 2 WHEN ") + month
            + QStringLiteral(" IN ('07','08','09') THEN 3 ELSE 4 END AS D2,");
        break;
    case rsHalfYear:
        P = year + QStringLiteral(" AS D1,") + QStringLiteral("CASE WHEN ") + month
            + QStringLiteral(" IN ('01','02','03','04','05','06') THEN 1 ELSE 2 END AS D2,");
        break;
    default: // months (also asked for years)
        // D2 is the month as two-digit text, '05' for May, whereas quarters and half-years give a
        // number.
        P = year + QStringLiteral(" AS D1,") + month + QStringLiteral(" AS D2,");
        break;
    }
    // Category by category (CROSS JOIN keeps that order), each one's lines of
    // the window as one range of the index that holds every column read.
    TReportSql I(QStringLiteral("SELECT ") + P
                 + NetIncome() + QStringLiteral("*C.Price AS Credit,") + NetExpense() + QStringLiteral("*C.Price AS Debit")
                 + QStringLiteral(" FROM InexCategory B CROSS JOIN TranBill A,ObjeCurrency C "
                                  " WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND A.AcctType=1")
                 + InexAttrStr(AInexAttr));
    I += AcctFilterStr(AAcctID);
    I += DateWindowStr(QStringLiteral("A.TranDate"), AFromDate, AEndDate);
    I += ACondition;
    // An aggregate without GROUP BY returns one row even when no line matches, and its sums are
    // then null.
    if (ASection == rsNone)
        return TReportSql(QStringLiteral("SELECT SUM(Credit) AS Income,SUM(Debit) As Expense FROM (")) + I
               + QStringLiteral(")");
    // Credit and Debit are by now the netted income and expense. A period without lines has no
    // row, so a chart over consecutive periods has to fill the gaps itself.
    return TReportSql(QStringLiteral("SELECT D1,D2,SUM(Credit) AS Income,SUM(Debit) As Expense FROM (")) + I
           + QStringLiteral(") GROUP BY D1,D2");
}

TReportSql TVtReport::SqlSectionInexMarginCompare(int AAcctID, int AInexAttr, const TDateTime &AFromDate,
                                                  const TDateTime &AEndDate, TReportSection ASection,
                                                  const TReportSql &ACondition)
{
    // The margin is not computed here; the rows carry Income and Expense for the caller to
    // subtract.
    return SqlSectionInexCompare(AAcctID, AInexAttr, AFromDate, AEndDate, ASection, ACondition);
}

TReportSql TVtReport::SqlInexCompare(int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                     const TReportSql &ACondition)
{
    return SqlSectionInexCompare(AAcctID, AInexAttr, AFromDate, AEndDate, rsNone, ACondition);
}

TReportSql TVtReport::SqlAcctMarginMonthTrend(int AAcctID, const TReportSql &ACondition)
{
    const QString year = QStringLiteral("strftime('%Y',TranDate)");
    const QString month = QStringLiteral("strftime('%m',TranDate)");
    // First finds the transactions with a line related to the account, then sums all their
    // category lines with attribute 1, even those related to another account. Income of 5000 and
    // expenses of 1200 in March give 3800. Amounts are added without currency conversion.
    // ACondition may use only the five columns chosen for A, and those of the category B.
    return TReportSql(QStringLiteral("SELECT ") + year + QStringLiteral(" AS TranYear,") + month
                      + QStringLiteral(" AS TranMonth,SUM(Credit-Debit) AS Amount  FROM "
                                       " (SELECT AcctID,TranDate,Debit,Credit,ObjeID FROM TranBill "
                                       " WHERE TranID IN (SELECT Distinct(TranID) FROM TranBill WHERE RelateAcct="))
           + Id(AAcctID)
           + QStringLiteral(")) AS A, InexCategory B WHERE  A.AcctID=B.CateGoryID  AND B.InexAttr=1 ") + ACondition
           + QStringLiteral(" GROUP BY ") + year + QStringLiteral(",") + month;
}
