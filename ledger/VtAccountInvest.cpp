// What the investment accounts add: the register of one object, the
// shareholder-code setters and fee schedule of a securities account, and the
// break-even prices of holdings.
#include "VtAccountInternal.h"
#include "VtCalc.h"

using namespace vtacct;

namespace {

// Floor for the break-even prices below: -0.30 becomes 0, while 2.50 stays 2.50.
Money NotNegative(Money value)
{
    return value < Money() ? Money() : value;
}

} // namespace

// Opens the register of one object within this account. The first half of the query finds lines
// with the account on side A, the second those with it on side B, and the second swaps the debit
// and credit columns. The account's own figures are therefore always in DebitA and CreditA, and
// AcctName is the other account. UNION ALL keeps both rows of a line that has this account and
// object on both sides.
TVtQueryPtr TAcctInveItem::LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate, int objeId)
{
    // Whole days, as in the account's own register.
    const TDateTime fromBound = fromDate.DateOnly().AddMSecs(-1);
    // The query compares with > and <, so the bounds lie just outside the period. For 1 to 31
    // March they are one millisecond before 1 March and midnight at the start of 1 April, which
    // keeps a line stamped 31 March 18:00.
    const TDateTime toBound = toDate.DateOnly().AddDays(1);
    return Global().OpenSql(
        QStringLiteral(
            "SELECT * FROM (SELECT a.ID,a.TranID,a.WParam,a.TranDate,a.TranType,b.ShortName,a.DebitA,a.CreditA,"
            "a.DebitB,a.CreditB,a.TranIcon,a.FollowUp,a.Attached,f.Objename,e.CategoryID,c.CategoryName,e.Payee,"
            "e.Comment,e.TranNum,e.TranPlace,a.Quantity,a.Price,a.IParam,a.CParam,a.fee,a.amount,g.AcctName,"
            "a.CheckFlag"
            " From TranRecord a LEFT JOIN TypeTran b ON a.TranType=b.TypeID"
            " LEFT JOIN TranDetail e ON a.DetailID=e.DetailID LEFT JOIN InexCategory c ON e.CategoryID=c.CategoryID"
            " LEFT JOIN ObjeList f ON a.ObjeIDA=f.ObjeID LEFT JOIN AcctBasic g ON a.AcctIDB=g.AcctID"
            " WHERE 1=1 AND AcctIDA=:AcctIDA AND TranDate>:FromDate AND TranDate<:ToDate AND ObjeIDA=:ObjeID"
            " UNION ALL "
            "SELECT a.ID,a.TranID,a.WParam,a.TranDate,a.TranType,b.ShortName,a.DebitB as DebitA,a.CreditB as CreditA,"
            "a.DebitA as DebitB,a.CreditA as CreditB,a.TranIcon,a.FollowUp,a.Attached,f.Objename,e.CategoryID,"
            "c.CategoryName,e.Payee,e.Comment,e.TranNum,e.TranPlace,a.Quantity,a.Price,a.IParam,a.CParam,"
            "a.fee,a.amount,g.AcctName,a.CheckFlag"
            " From TranRecord a LEFT JOIN TypeTran b ON a.TranType=b.TypeID"
            " LEFT JOIN TranDetail e ON a.DetailID=e.DetailID LEFT JOIN InexCategory c ON e.CategoryID=c.CategoryID"
            " LEFT JOIN ObjeList f ON a.ObjeIDB=f.ObjeID LEFT JOIN AcctBasic g ON a.AcctIDA=g.AcctID"
            " WHERE 1=1 AND AcctIDB=:AcctIDB AND TranDate>:FromDate AND TranDate<:ToDate AND ObjeIDB=:ObjeID"
            " ) ORDER BY TranDate,ID"),
        QVariantList{FID, ToVariant(fromBound), ToVariant(toBound), objeId, FID, ToVariant(fromBound), ToVariant(toBound),
                     objeId});
}

// --- securities account ----------------------------------------------------------------------

namespace {

// Writes one column of the account's AcctSecurity row, then stamps the AcctBasic row of the same
// account, which is where UpdateTime lives. Both %1 marks get the column name, so "HolderCode1"
// gives "SET HolderCode1=:HolderCode1".
bool SetSecurityColumn(TAcctBasicItem &acct, const QString &column, const QString &value, const QString &procName)
{
    try {
        TGlobalObject &global = acct.Global();
        // The column is one of this class's own names, never user input.
        global.ExecSql(QStringLiteral("UPDATE AcctSecurity SET %1=:%1 WHERE AcctID=:id").arg(column),
                       QVariantList{value, acct.ID()});
        global.ExecSql(QStringLiteral("UPDATE AcctBasic SET UpdateTime=:UpdateTime WHERE AcctID=:id"),
                       QVariantList{ToVariant(TDateTime::Now()), acct.ID()});
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), procName);
    }
    return true;
}

} // namespace

bool TAcctSecurityItem::SetHolderCode1(const QString &value)
{
    SetSecurityColumn(*this, QStringLiteral("HolderCode1"), value, QStringLiteral("TAcctSecurityItem.SetHolderCode1"));
    // The detail row has to be loaded before the field is set. Otherwise the first later read of a
    // detail property would load the row and replace all four fields.
    EnsureExtend();
    FHolderCode1 = value;
    return true;
}

bool TAcctSecurityItem::SetHolderCode2(const QString &value)
{
    SetSecurityColumn(*this, QStringLiteral("HolderCode2"), value, QStringLiteral("TAcctSecurityItem.SetHolderCode2"));
    EnsureExtend();
    FHolderCode2 = value;
    return true;
}

// Finds the fee rates for one security traded in one account. The security's SecuType names the
// market, and the market picks the row within the chosen schedule.
TSecuFeeSchedule TAcctSecurityItem::FeeSchedule(int acctId, const QString &stockCode, TGlobalObject *globalObject)
{
    TGlobalObject &global = VtRequireGlobal(globalObject);
    TSecuFeeSchedule result;
    result.Market = NullToStr(
        global.SqlOneValue(QStringLiteral("SELECT SecuType FROM ObjeSecurity WHERE StandardCode=:Code"), QVariantList{stockCode}));
    const bool own = NullToInt(global.SqlOneValue(QStringLiteral("SELECT Count(*) FROM InfoSecurityFee WHERE AcctFeeID=:AcctFeeID"),
                                                  QVariantList{acctId}))
                     > 0;
    // Any row under the account's ID selects its own schedule, otherwise schedule 0 applies. The
    // choice holds for the whole account: once account 5 has a row, a market without a row of its
    // own there does not fall back to schedule 0, and its rates stay as constructed.
    result.ScheduleID = own ? acctId : 0;
    auto q = global.OpenSql(QStringLiteral("SELECT * FROM InfoSecurityFee WHERE AcctFeeID=:AcctFeeID AND ItemName=:AName"),
                            QVariantList{result.ScheduleID, result.Market});
    if (!q->IsEmpty()) {
        // CalcStockFee takes the rates by position, r[0] to r[11], so reordering these names would
        // put rates into the wrong fields without any error.
        static const char *const columns[12] = {"BuyTaxRate",   "SellTaxRate", "BuyCommRate", "MinBuyComm",
                                                "SellCommRate", "MinSellComm", "SpecialFee",  "AccountRate",
                                                "MinAccount",   "SettleRate",  "MaxSettle",   "ManageRate"};
        for (int i = 0; i < 12; ++i)
            result.Rates[size_t(i)] = NullToCurr(q->Value(QLatin1String(columns[i])));
    }
    global.CloseSql(q);
    return result;
}

void TAcctSecurityItem::CalcStockFee(int acctId, const QString &stockCode, Money price, Money shares,
                                     TSecuFeeAmount &result, TGlobalObject *globalObject)
{
    const TSecuFeeSchedule schedule = FeeSchedule(acctId, stockCode, globalObject);
    // The schedule's columns are the rate record's fields in the same order.
    const auto &r = schedule.Rates;
    const TSecuFeeRate rates{r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11]};
    TCalcSecu::CalcStockFee(schedule.Market, shares, price, price, rates, result);
}

Money TAcctSecurityItem::CalcBBPrice(int acctId, const QString &stockCode, Money costPrice, Money shares,
                                     TGlobalObject *globalObject)
{
    // A holding of no shares has no break-even price (and nothing to divide by).
    if (shares.IsZero())
        return Money();
    TSecuFeeAmount fees;
    CalcStockFee(acctId, stockCode, costPrice, shares, fees, globalObject);
    // The selling fee is worked out at the cost price and spread over the shares. With 1000 shares
    // at 10.00 and a selling fee of 30, the result is (10000 + 30) / 1000 = 10.03.
    return NotNegative((shares * costPrice + fees.SellFee) / shares);
}

// --- break-even prices -----------------------------------------------------------------------

Money TAcctOpenFundItem::CalcBBPrice(int, int objeId, Money costPrice, Money shares, TGlobalObject *globalObject)
{
    if (shares.IsZero())
        return Money();
    TGlobalObject &global = VtRequireGlobal(globalObject);
    // A NULL rate is read as zero, and the break-even price is then simply the cost price.
    const Money redeemRate =
        NullToCurr(global.SqlOneValue(QStringLiteral("SELECT ShRate FROM ObjeOpenFund WHERE ObjeID=:ID"), QVariantList{objeId}));
    const Money held = shares * costPrice;
    // The redemption fee on the holding at cost.
    const Money fee = held * redeemRate / Money(100);
    // The rate is a percentage. For 1000 shares at 2.00 and a rate of 0.5, held is 2000, the fee
    // is 2000 * 0.5 / 100 = 10, and the price is 2010 / 1000 = 2.01.
    return NotNegative((held + fee) / shares);
}

// No fee is counted for this kind, so the break-even price is the cost price, or zero for a
// negative cost or an empty holding.
Money TAcctOtherInveItem::CalcBBPrice(int, int, Money costPrice, Money shares, TGlobalObject *)
{
    return shares.IsZero() ? Money() : NotNegative(costPrice);
}

// Gold is treated like the other investments: no fee, and the cost price floored at zero.
Money TAcctGoldItem::CalcBBPrice(int, int, Money costPrice, Money shares, TGlobalObject *)
{
    return shares.IsZero() ? Money() : NotNegative(costPrice);
}
