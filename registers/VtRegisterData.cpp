/*
 * Supplies the account registers with ready rows, totals and chart statements for credit cards,
 * fixed deposits, schedules, insurance, foreign exchange and monthly flows. The database readers
 * follow one path: open a statement, copy each record into a row struct through the NullTo
 * helpers, close the statement and return the list. Totals that span currencies go through the
 * currency list of the global object, which may be absent, so its users test the pointer first.
 * The schedule helpers and the credit calculation work on their arguments alone.
 */
#include "VtRegisterData.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"
#include "VtUtils.h"

#include <QDate>
#include <algorithm>

namespace {

QString ChineseDateText(const TDateTime &date)
{
    return date.Date().toString(QStringLiteral("yyyy年MM月dd日"));
}

// A sum as the query gives it, read through the money type so that a REAL
// never shows float noise.
QString PlainSumText(const QVariant &value)
{
    return NullToCurr(value).ToString();
}

} // namespace

QString VtBaseCurrName(TGlobalObject &global)
{
    // A missing list, an unknown ID and an item of another type all end in a null pointer here,
    // since dynamic_cast passes null through; the caller then gets an empty name.
    const TCurrency *currencies = global.CurrencyList();
    const TTranObjectItem *base =
        currencies ? dynamic_cast<const TTranObjectItem *>(currencies->FindItemID(global.Code().SC_BASECURR())) : nullptr;
    return base ? base->Name() : QString();
}

QString VtCurrSuffix(TGlobalObject &global, int currId)
{
    const TCurrency *currencies = global.CurrencyList();
    const TTranObjectItem *curr =
        currencies ? dynamic_cast<const TTranObjectItem *>(currencies->FindItemID(currId)) : nullptr;
    // The full-width brackets belong to the suffix, so an unknown currency adds nothing at all
    // instead of an empty pair.
    return curr ? QStringLiteral("（") + curr->Name() + QStringLiteral("）") : QString();
}

TVtSummary VtBaseTotal(TGlobalObject &global, const QString &caption, Money total)
{
    return TVtSummary().Amount(caption, total, TVtSummary::ShowZero, 2,
                               VtCurrSuffix(global, global.Code().SC_BASECURR()));
}

TVtSummary VtCurrAmount(TGlobalObject &global, const QString &caption, Money amount, int currId)
{
    // An amount in the base currency carries no suffix; any other currency is named behind the
    // figure. VtBaseTotal, by contrast, names the base currency too.
    return TVtSummary().Amount(caption, amount, TVtSummary::ShowZero, 2,
                               currId == global.Code().SC_BASECURR() ? QString() : VtCurrSuffix(global, currId));
}

// --- credit cards ----------------------------------------------------------------------------

Money VtCardAvailableCredit(Money overLimit, Money balance)
{
    // Debt on a card is a negative balance. With a limit of 10000, a balance of -3000 leaves 7000
    // and one of -12000 leaves 0, while a credit balance of 500 does not raise the result above
    // 10000.
    if (balance >= Money())
        return overLimit;
    const Money left = overLimit + balance;
    return left >= Money() ? left : Money();
}

TCardBillCycle VtCardBillCycle(const TAcctCardItem &card, int year, int month)
{
    return card.BillCycle(year, month);
}

QString TCardBillRow::PeriodText() const
{
    // LastDay is the final day inside the cycle, as a reader expects it; the statements in
    // VtCardBillRows use the exclusive bound Next instead.
    return ChineseDateText(Cycle.Start) + QLatin1Char('~') + ChineseDateText(Cycle.LastDay);
}

QString TCardBillRow::DueText() const
{
    return ChineseDateText(Cycle.DueDate);
}

// Gives one row per currency. The balance part and the cycle part are joined on the currency name,
// so a currency appears only when it has lines inside the cycle, and a cycle without lines yields
// an empty list.
QList<TCardBillRow> VtCardBillRows(TGlobalObject &global, const TAcctCardItem &card, int year, int month)
{
    const TCardBillCycle cycle = VtCardBillCycle(card, year, month);
    const QVariant start = ToVariant(cycle.Start);
    const QVariant next = ToVariant(cycle.Next);
    // The statement binds this type four times: with <> it drops the instalment purchases from
    // TranBill, with = it picks their instalments from TranCost. The value list follows the
    // placeholders in the order they stand in the text, so a change to one needs the same change
    // to the other.
    const int period = int(ttCardPeriod);
    // The balance covers everything before the day after the cycle, the two
    // sums only the cycle. Instalment purchases are left out; their
    // instalments count in their place, debit and credit exchanged.
    auto q = global.OpenSql(
        QStringLiteral(
            " SELECT  X.ChineseName,X.Balance,Y.DebitSum,Y.CreditSum  FROM (SELECT B.ChineseName,Sum(Debit-Credit)"
            " AS Balance FROM (SELECT TranID,TranDate,TranType,CurrID,Debit,Credit  FROM TranBill WHERE AcctID=:id1"
            " AND TranType<>:Period1  AND TranDate<:Next1 UNION ALL SELECT TranID,TranDate,TranType,CurrID,Credit,"
            "Debit FROM TranCost WHERE RelateAcct=:id2 AND TranType=:Period2 AND TranDate<:Next2) A,ObjeCurrency B"
            " WHERE A.CurrID=B.ObjeID GROUP BY B.ChineseName) X, (SELECT B.ChineseName,Sum(Debit) AS DebitSum,"
            "Sum(Credit) AS CreditSum FROM (SELECT TranID,TranDate,TranType,CurrID,Debit,Credit  FROM TranBill"
            " WHERE AcctID=:id3 AND TranType<>:Period3 AND TranDate>=:Start3 AND TranDate<:Next3 UNION ALL SELECT"
            " TranID,TranDate,TranType,CurrID,Credit,Debit FROM TranCost WHERE RelateAcct=:id4 AND"
            " TranType=:Period4 AND TranDate>=:Start4 AND TranDate<:Next4) A,ObjeCurrency B WHERE A.CurrID=B.ObjeID"
            " GROUP BY B.ChineseName ) Y WHERE X.ChineseName=Y.ChineseName"),
        QVariantList{card.ID(), period, next, card.ID(), period, next, card.ID(), period, start, next, card.ID(),
                     period, start, next});
    QList<TCardBillRow> rows;
    for (q->First(); !q->Eof(); q->Next()) {
        TCardBillRow row;
        row.Cycle = cycle;
        row.CurrName = NullToStr(q->Value(QStringLiteral("ChineseName")));
        row.Balance = NullToCurr(q->Value(QStringLiteral("Balance")));
        // Debits raise the card's balance and so are repayments; credits lower it and are
        // spending.
        row.Repaid = NullToCurr(q->Value(QStringLiteral("DebitSum")));
        row.Spent = NullToCurr(q->Value(QStringLiteral("CreditSum")));
        rows.append(row);
    }
    global.CloseSql(q);
    return rows;
}

QList<TCardBillRow> VtCardStatements(TGlobalObject &global, const TAcctCardItem &card, int months,
                                     const TDateTime &today)
{
    QList<TCardBillRow> rows;
    const QDate first(today.Year(), today.Month(), 1);
    // Lists the newest month first. With today in January 2024 and months 3, the cycles are those
    // of January 2024, December 2023 and November 2023. Each month runs its own statement, and a
    // count of zero or less returns an empty list.
    for (int back = 0; back < months; ++back) {
        const QDate month = first.addMonths(-back);
        rows += VtCardBillRows(global, card, month.year(), month.month());
    }
    return rows;
}

// --- fixed deposits --------------------------------------------------------------------------

QString FormatFixTerm(int months)
{
    // Whole years are shown as years and everything else as months: 24 gives "2年", 18 gives "18月",
    // and 0 gives "0年".
    if (months % 12 != 0)
        return QString::number(months) + QStringLiteral("月");
    return QString::number(months / 12) + QStringLiteral("年");
}

bool VtFixKindTexts(int fixType, TFixKindTexts &texts)
{
    // The type number is the index into this table, so the order of the entries is part of the
    // data's meaning and a new kind belongs at the end.
    static const TFixKindTexts kinds[] = {
        {QStringLiteral("整存整取"), QStringLiteral("存款金额"), QStringLiteral("到期本息合计：")},
        {QStringLiteral("零存整取"), QStringLiteral("月存金额"), QStringLiteral("到期本息合计：")},
        {QStringLiteral("定活两便"), QStringLiteral("存款金额"), QStringLiteral("到期本息合计：")},
        {QStringLiteral("存本取息"), QStringLiteral("存款金额"), QStringLiteral("到期本息合计：")},
        {QStringLiteral("整存零取"), QStringLiteral("月取金额"), QStringLiteral("到期利息合计：")},
        {QStringLiteral("教育储蓄"), QStringLiteral("月存金额"), QStringLiteral("到期本息合计：")},
    };
    // For a number outside the table the caller's texts are left as they were, so the return value
    // must be tested before they are used.
    if (fixType < 0 || fixType >= int(std::size(kinds)))
        return false;
    texts = kinds[fixType];
    return true;
}

QList<TFixSlipRow> VtFixSlipRows(TGlobalObject &global, int ownAcctId, Money &baseTotal)
{
    // The sum is built up in the caller's variable, so it has to start from zero whatever was in
    // it before.
    baseTotal = Money();
    auto q = global.OpenSql(QStringLiteral(
        " SELECT a.AcctID,b.AcctName,b.WriteOff,c.TypeName,d.ObjeID,d.ChineseName,a.FixMonth, a.FixOpenDate,"
        "a.FixEndDate,e.Quantity,a.FixEndAmount,b.Institution FROM AcctFix a,AcctBasic b,TypeFix c,ObjeCurrency d,"
        "AcctBalance e WHERE a.FixType=c.TypeID AND a.AcctID=b.AcctID AND e.AcctID=b.AcctID AND b.CurrID=d.ObjeID"));
    const TCurrency *currencies = global.CurrencyList();
    const QString flexible = QStringLiteral("定活两便");
    QList<TFixSlipRow> rows;
    for (q->First(); !q->Eof(); q->Next()) {
        const int acctId = NullToInt(q->Value(QStringLiteral("AcctID")));
        // Written-off deposits are hidden, except the one whose own register is open. The skip
        // comes before the conversion below, so a hidden deposit does not count in the total
        // either.
        if (NullToBool(q->Value(QStringLiteral("WriteOff"))) && acctId != ownAcctId)
            continue;
        TFixSlipRow row;
        row.AcctID = acctId;
        row.Name = NullToStr(q->Value(QStringLiteral("AcctName")));
        row.Kind = NullToStr(q->Value(QStringLiteral("TypeName")));
        row.CurrName = NullToStr(q->Value(QStringLiteral("ChineseName")));
        // The kind is recognised by its name from TypeFix, so the literal has to match the stored
        // text exactly. Such a deposit has no agreed term, hence Term and EndDate stay empty.
        const bool isFlexible = row.Kind == flexible;
        if (!isFlexible)
            row.Term = FormatFixTerm(NullToInt(q->Value(QStringLiteral("FixMonth"))));
        row.OpenDate = VarToDateStr(q->Value(QStringLiteral("FixOpenDate")));
        if (!isFlexible)
            row.EndDate = VarToDateStr(q->Value(QStringLiteral("FixEndDate")));
        const Money balance = NullToCurr(q->Value(QStringLiteral("Quantity")));
        row.Balance = balance.ToString();
        const QString endAmount = PlainSumText(q->Value(QStringLiteral("FixEndAmount")));
        // Both a NULL and a zero amount arrive here as the text "0" and are shown as blank.
        row.EndAmount = endAmount == QLatin1String("0") ? QString() : endAmount;
        row.Institution = NullToStr(q->Value(QStringLiteral("Institution")));
        const int currId = NullToInt(q->Value(QStringLiteral("ObjeID")));
        // The row keeps its balance in the deposit's own currency; only the total is converted.
        // Without a currency list the total stays zero although the rows are filled.
        if (currencies)
            baseTotal += currencies->ConvertToBase(currId, balance);
        rows.append(row);
    }
    global.CloseSql(q);
    return rows;
}

// --- schedules ---------------------------------------------------------------------------------

QList<TDateTime> VtScheduleDueDates(const TDateTime &nextDate, const TDateTime &endDate, bool once,
                                    const std::function<TDateTime(const TDateTime &)> &nextOf)
{
    QList<TDateTime> dates;
    TDateTime date = nextDate;
    // The end date itself still counts: a weekly plan due on 1 March and ending on 15 March gives
    // 1, 8 and 15 March. The size limit bounds the list for a distant end date, and a next date
    // past the end gives an empty list.
    while (date <= endDate && dates.size() < VtScheduleDueLimit) {
        dates.append(date);
        // A one-time plan, or one without a rule for the following date, has just this single
        // date.
        if (once || !nextOf)
            break;
        const TDateTime following = nextOf(date);
        if (following <= date)
            break; // a rule that does not move on would list the same day forever
        date = following;
    }
    return dates;
}

QString VtScheduleProgressText(int entered, int due, bool onlyDue)
{
    const QString caption = QStringLiteral("计划进度表");
    if (onlyDue)
        return caption;
    const int total = entered + due;
    // Integer division rounds down, so 1 entered and 2 due show 33%. The test on the total avoids
    // dividing by zero when nothing is entered or due.
    const int percent = total > 0 ? entered * 100 / total : 0;
    return caption + QLatin1Char('(') + QString::number(percent) + QStringLiteral("%)");
}

// --- insurance -----------------------------------------------------------------------------------

QList<TInsurePolicyRow> VtInsurePolicyRows(TGlobalObject &global, int ownAcctId, Money &total)
{
    // Reset first because the loop below adds to the caller's variable.
    total = Money();
    // The premiums of a policy are its ttInsurePay records, at their currency's price.
    auto q = global.OpenSql(
        QStringLiteral(
            "SELECT * FROM (SELECT a.AcctID,a.AcctName,a.CurrID,d.ChineseName,a.AsAssetDebt,b.InsureClass,b.InsureType,"
            " b.InsureInstitution,b.InsureOwner,b.InsureAmount,c.Quantity AS Balance  FROM AcctBasic a,AcctInsure b,"
            "AcctBalance c,ObjeCurrency d WHERE a.AcctID=b.AcctID AND a.AcctID=c.AcctID AND a.CurrID=d.ObjeID and"
            " (a.WriteOff=0 OR a.AcctID=:ID)) X LEFT JOIN (SELECT C.AcctID,SUM(A.Amount*D.Price) AS Cost FROM"
            " TranRecord A,AcctInsure C,ObjeCurrency D WHERE A.TranType=:PayType AND A.AcctIDA=C.AcctID   AND"
            " A.CurrIDA=D.ObjeID GROUP BY C.AcctID) Y ON X.AcctID=Y.AcctID"),
        QVariantList{ownAcctId, int(ttInsurePay)});
    QList<TInsurePolicyRow> rows;
    const TCurrency *currencies = global.CurrencyList();
    for (q->First(); !q->Eof(); q->Next()) {
        TInsurePolicyRow row;
        row.AcctID = NullToInt(q->Value(QStringLiteral("AcctID")));
        row.Name = NullToStr(q->Value(QStringLiteral("AcctName")));
        row.Institution = NullToStr(q->Value(QStringLiteral("InsureInstitution")));
        row.InsureClass = NullToStr(q->Value(QStringLiteral("InsureClass")));
        row.InsureType = NullToStr(q->Value(QStringLiteral("InsureType")));
        row.InsureOwner = NullToStr(q->Value(QStringLiteral("InsureOwner")));
        row.CurrName = NullToStr(q->Value(QStringLiteral("ChineseName")));
        row.InsureAmount = NullToCurr(q->Value(QStringLiteral("InsureAmount")));
        const QVariant cost = q->Value(QStringLiteral("Cost"));
        // The left join keeps policies without a premium record, and their Cost is NULL. They get
        // a blank text, which tells them apart from premiums that add up to 0.
        row.Premiums = cost.isNull() ? QString() : PlainSumText(cost);
        row.Balance = NullToCurr(q->Value(QStringLiteral("Balance")));
        // Policies in other currencies count at their rate: the total is in
        // the base currency.
        total += currencies ? currencies->ConvertToBase(NullToInt(q->Value(QStringLiteral("CurrID"))), row.Balance)
                            : row.Balance;
        rows.append(row);
    }
    global.CloseSql(q);
    return rows;
}

namespace {

// Ties a chart's display name to the column it groups by. Premium selects between the two
// statements of VtInsureChartSql, and with it how Column must be written.
struct TInsureChart
{
    const char16_t *Name;
    const char *Column;
    bool Premium;
};

// The premium charts group directly over joined tables, so their columns carry the alias B or C.
// The cash value charts group over a subquery, where the aliases a and b are no longer visible, so
// their columns stand bare. The order here is the order in which VtInsureChartNames offers the
// charts.
const TInsureChart InsureCharts[] = {
    {u"保险现金价值（按名称）", "AcctName", false},
    {u"保险现金价值（按公司）", "InsureInstitution", false},
    {u"保险现金价值（按种类）", "InsureClass", false},
    {u"保险现金价值（按投保人）", "InsureOwner", false},
    {u"保险现金价值（按被保人）", "Insurer", false},
    {u"保险现金价值（按受益人）", "Beneficiary", false},
    {u"已缴保费（按名称）", "B.AcctName", true},
    {u"已缴保费（按公司）", "C.InsureInstitution", true},
    {u"已缴保费（按种类）", "C.InsureClass", true},
    {u"已缴保费（按投保人）", "C.InsureOwner", true},
};

} // namespace

QStringList VtInsureChartNames()
{
    QStringList names;
    for (const TInsureChart &chart : InsureCharts)
        names << QString::fromUtf16(chart.Name);
    return names;
}

// The name is the key, so it must be one that VtInsureChartNames returned. For any other text the
// result is an empty statement, which the caller has to expect.
TVtSqlStatement VtInsureChartSql(const QString &chartName)
{
    for (const TInsureChart &chart : InsureCharts) {
        if (QString::fromUtf16(chart.Name) != chartName)
            continue;
        // The group column comes from the table above only, never from text.
        const QString column = QString::fromLatin1(chart.Column);
        // Premiums are read from the bill lines of the paying account: RelateAcct names the policy
        // and Credit is the money that left, multiplied by the currency's price.
        if (chart.Premium)
            return {QStringLiteral("SELECT ") + column +
                        QStringLiteral(",SUM(Credit*D.Price) FROM TranBill  A,AcctBasic B,AcctInsure C,ObjeCurrency D"
                                       " WHERE A.TranType=:PayType AND A.RelateAcct=B.AcctID AND"
                                       " A.RelateAcct=C.AcctID AND A.CurrID=D.ObjeID GROUP BY ") +
                            column,
                    QVariantList{int(ttInsurePay)}};
        // A charted column must be in this select list, because the outer statement can group only
        // by what the subquery hands out. Policies whose AsAssetDebt is 0 are left out.
        const QString holding = QStringLiteral(
            "SELECT a.AcctID,a.AcctName,d.ChineseName,a.AsAssetDebt,b.InsureClass,b.InsureType,b.InsureInstitution,"
            "b.InsureOwner,b.Insurer,b.Beneficiary,b.InsureAmount,c.Quantity AS Balance FROM AcctBasic a,AcctInsure b,"
            "AcctBalance c,ObjeCurrency d WHERE a.AcctID=b.AcctID AND a.AcctID=c.AcctID AND a.CurrID=d.ObjeID  AND"
            " AsAssetDebt<>0");
        return {QStringLiteral("SELECT ") + column + QStringLiteral(",SUM(Balance) FROM (") + holding +
                    QStringLiteral(") GROUP BY ") + column,
                {}};
    }
    return {};
}

// --- foreign exchange ------------------------------------------------------------------------------

TVtSummary TForeignHoldings::Summary() const
{
    TVtSummary summary;
    // Without any input there is no gain to state and the rate below would divide by zero, so the
    // balance stands alone.
    if (Input.IsZero())
        return summary.Amount(QStringLiteral("总余额"), Balance);
    // With an input of 800 and a balance of 1000 the gain is 200 and the rate 200 * 100 / 800 =
    // 25%. Gain and rate are marked OmitZero, unlike the two totals.
    const Money gain = Balance - Input;
    return summary.Text(QString(), QStringLiteral("折") + CurrName)
        .Amount(QStringLiteral("总投入"), Input)
        .Amount(QStringLiteral("总余额"), Balance)
        .Amount(QStringLiteral("总盈亏"), gain, TVtSummary::OmitZero)
        .Amount(QStringLiteral("盈亏率"), gain * Money::FromUnits(100) / Input, TVtSummary::OmitZero, 2,
                QStringLiteral("%"));
}

namespace {

QString CurrencyName(TGlobalObject &global, int currId)
{
    return NullToStr(global.SqlOneValue(QStringLiteral("SELECT ChineseName FROM ObjeCurrency WHERE ObjeID=:ID"),
                                        QVariantList{currId}));
}

Money RateInto(const TCurrency *currencies, const QString &from, const QString &to)
{
    // Rates are looked up by currency name, not by ID. Without a currency list the rate is zero,
    // so a quantity multiplied by it becomes zero too.
    return currencies ? currencies->ExchangeRate(from, to, 1) : Money();
}

} // namespace

TForeignHoldings VtForeignHoldings(TGlobalObject &global, const TAcctBasicItem &acct)
{
    TForeignHoldings holdings;
    holdings.CurrName = CurrencyName(global, acct.CurrID());
    // The balance in the account's own currency: the base-currency balance
    // converted once, so that every figure below is in one currency.
    holdings.Balance = acct.Balance();
    const TCurrency *currencies = global.CurrencyList();
    // Bound three times, once for each CASE below. The value list follows the placeholders through
    // the text, which is why the account ID stands both first and last with the three types
    // between: buy, sell and cost must be joined into the statement in that order.
    const int exchange = int(ttForeign);
    const QString buy = SqlCaseWhen(QStringLiteral("TranType=:TranType1"), QStringLiteral("Debit"),
                                    QStringLiteral("0"));
    const QString sell = SqlCaseWhen(QStringLiteral("TranType=:TranType2"), QStringLiteral("Credit"),
                                     QStringLiteral("0"));
    // Everything that is not an exchange counts as cost, net. A deposit of 500 and an exchange
    // that brings in 200 more give Cost 500 and Buy 200, so moving money between currencies does
    // not change the cost.
    const QString cost = SqlCaseWhen(QStringLiteral("TranType<>:TranType3"), QStringLiteral("Debit-Credit"),
                                     QStringLiteral("0"));
    auto q = global.OpenSql(
        QStringLiteral("SELECT X.AcctID AS AcctID,X.ObjeID AS ObjeID,X.ObjeName AS ObjeName,X.Quantity AS Quantity,"
                       "X.RMBAmount AS RMBAmount,Y.Buy AS Buy,Y.Sell AS Sell,Y.Cost AS Cost  FROM "
                       " (SELECT a.AcctID,a.ObjeID,b.ObjeName,a.Quantity,b.Price*a.Quantity  AS RMBAmount"
                       " FROM AcctBalance a,ObjeList b  WHERE a.ObjeID=b.ObjeID AND a.AcctID=:AcctID)  X"
                       " LEFT JOIN  (SELECT CurrID,SUM(") +
            buy + QStringLiteral(") As Buy,SUM(") + sell + QStringLiteral(") As Sell, SUM(") + cost +
            QStringLiteral(") As Cost FROM TranBill WHERE AcctID=:AcctID  GROUP BY CurrID) Y  ON  X.ObjeID=Y.CurrID"),
        QVariantList{acct.ID(), exchange, exchange, exchange, acct.ID()});
    for (q->First(); !q->Eof(); q->Next()) {
        TForeignHoldRow row;
        row.AcctID = NullToInt(q->Value(QStringLiteral("AcctID")));
        row.ObjeID = NullToInt(q->Value(QStringLiteral("ObjeID")));
        row.Name = NullToStr(q->Value(QStringLiteral("ObjeName")));
        // A currency held without any bill lines has no partner in the left join; its NULL sums
        // become zero here.
        row.Cost = NullToCurr(q->Value(QStringLiteral("Cost")));
        row.Buy = NullToCurr(q->Value(QStringLiteral("Buy")));
        row.Sell = NullToCurr(q->Value(QStringLiteral("Sell")));
        row.Quantity = NullToCurr(q->Value(QStringLiteral("Quantity")));
        row.Rate = RateInto(currencies, row.Name, holdings.CurrName);
        // The share is a percentage of the whole account. With a zero balance it keeps its
        // default, as there is nothing to divide by.
        if (!holdings.Balance.IsZero())
            row.Share = row.QuantityConverted() * Money::FromUnits(100) / holdings.Balance;
        // Input gathers the cost of each row after conversion, so that Summary can set it against
        // Balance in the same currency.
        holdings.Input += row.CostConverted();
        holdings.Rows.append(row);
    }
    global.CloseSql(q);
    return holdings;
}

QList<TVtPieSlice> VtForeignPie(TGlobalObject &global, const TAcctBasicItem &acct)
{
    const QString currName = CurrencyName(global, acct.CurrID());
    const TCurrency *currencies = global.CurrencyList();
    auto q = global.OpenSql(QStringLiteral("SELECT a.ObjeID,b.ObjeName,a.Quantity FROM AcctBalance a,ObjeList b"
                                           "  WHERE a.ObjeID=b.ObjeID AND a.AcctID=:AcctID"),
                            QVariantList{acct.ID()});
    QList<TVtPieSlice> slices;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString name = NullToStr(q->Value(QStringLiteral("ObjeName")));
        const Money quantity = NullToCurr(q->Value(QStringLiteral("Quantity")));
        // The label shows the quantity in its own currency, while the slice is sized by the
        // converted value, because only amounts in one currency can be compared.
        slices.append({name + quantity.ToString(), (quantity * RateInto(currencies, name, currName)).ToDouble()});
    }
    global.CloseSql(q);
    return slices;
}

// --- money into and out of an account ----------------------------------------------------

QList<TVtMonthFlow> VtAcctMonthFlows(TGlobalObject &global, int acctId, const TDateTime &from,
                                     TVtFlowCurrency currency)
{
    QList<TVtMonthFlow> months;
    const bool base = currency == TVtFlowCurrency::Base;
    // Both forms return year, month, debit and credit in the same positions, so the loop serves
    // either one. The base form multiplies by the price in ObjeList, and its join leaves out lines
    // whose currency is not listed there.
    TVtQueryPtr q = global.OpenSql(
        base ? QStringLiteral("SELECT strftime('%Y',A.TranDate),strftime('%m',A.TranDate),C.Price*A.Debit,"
                              "C.Price*A.Credit FROM TranBill A,ObjeList C WHERE A.AcctID=:AcctID AND "
                              "A.CurrID=C.ObjeID AND A.TranDate>=:TranDate ORDER BY A.TranDate")
             : QStringLiteral("SELECT strftime('%Y',A.TranDate),strftime('%m',A.TranDate),A.Debit,A.Credit FROM "
                              "TranBill A WHERE A.AcctID=:AcctID AND A.TranDate>=:TranDate ORDER BY A.TranDate"),
        QVariantList{acctId, ToVariant(from)});
    // Each line read as money and summed as money.
    for (q->First(); !q->Eof(); q->Next()) {
        const int year = NullToInt(q->Fields(0).Value());
        const int month = NullToInt(q->Fields(1).Value());
        // Only the last entry is compared, which works because the statement sorts by date. Lines
        // in January, January and March give two entries; February gets none, so a caller that
        // needs unbroken months has to fill the gaps.
        if (months.isEmpty() || months.last().Year != year || months.last().Month != month)
            months.append({year, month, Money(), Money()});
        months.last().In += NullToCurr(q->Fields(2).Value());
        months.last().Out += NullToCurr(q->Fields(3).Value());
    }
    global.CloseSql(q);
    return months;
}

TVtMonthFlow VtAcctFlowTotal(TGlobalObject &global, int acctId, TVtFlowCurrency currency)
{
    TVtMonthFlow total;
    // Adding up the monthly figures keeps the total in step with them, including the choice of
    // currency. Year and Month of the result are not set here, and an account without lines keeps
    // the initial sums.
    for (const TVtMonthFlow &month : VtAcctMonthFlows(global, acctId, TDateTime(), currency)) {
        total.In += month.In;
        total.Out += month.Out;
    }
    return total;
}
