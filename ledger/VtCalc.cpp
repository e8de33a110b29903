/*
 * Computes deposit interest, loan instalments, trading fees and tax purely from the arguments,
 * keeping no state between calls. Money counts in units of 0.0001: fees and shares go through
 * 128-bit integer products rounded once, while powers and day interest pass through double. Loans
 * come in two families. The CalcSameBx and CalcSameBj functions derive a whole plan from the
 * original capital to four decimals; CalcLoanInstalment and its relatives round to cents and work
 * from the balance left, so the caller must subtract one instalment's principal before asking for
 * the next.
 */
#include "VtCalc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t S = Money::Scale;

// A money value times a floating factor, rounded to four decimals.
Money Times(Money value, double factor)
{
    return Money::FromDouble(value.ToDouble() * factor);
}

// amount x rate / 100 with a percent rate, rounded once to four decimals.
Money AtPercent(Money amount, Money rate)
{
    // Both raw values carry the factor S, so dividing by S once keeps the result in raw units, and
    // the 100 takes off the percent. 200 at 1.5 percent: 2000000 x 15000 / 1000000 = 30000 raw, or
    // 3.0000.
    return Money::FromRaw(VtDivRoundHalfEven(__int128(amount.Raw()) * rate.Raw(), __int128(S) * 100));
}

// a x b x c, rounded once to four decimals when the exact product fits the
// intermediate, else after a x b.
Money Product(Money a, Money b, Money c)
{
    // Two 64-bit factors cannot overflow 128 bits; the third can, hence the checked
    // multiplication. The fallback rounds twice and may differ in the last decimal.
    const __int128 ab = __int128(a.Raw()) * b.Raw();
    __int128 abc = 0;
    if (!__builtin_mul_overflow(ab, __int128(c.Raw()), &abc))
        return Money::FromRaw(VtDivRoundHalfEven(abc, __int128(S) * S));
    return (a * b) * c;
}

// a / (b x c), rounded once to four decimals.
Money Quotient(Money a, Money b, Money c)
{
    // The divisor carries S twice and the dividend once, so two more factors of S bring the
    // quotient to raw units. Callers must rule out a zero b or c first.
    return Money::FromRaw(VtDivRoundHalfEven(__int128(a.Raw()) * S * S, __int128(b.Raw()) * c.Raw()));
}

// a x 100 / b: a share in percent with four decimals.
Money Percent(Money a, Money b)
{
    return Money::FromRaw(VtDivRoundHalfEven(__int128(a.Raw()) * 100 * S, __int128(b.Raw())));
}

// Interest on capital at the fractional rate r from one day to another.
double DayInterest(Money capital, double r, const TDateTime &fromDate, const TDateTime &toDate)
{
    // The 360-day year goes with the 30-day months of CalcDepoDays: 10000 at r = 0.036 for 30 days
    // earns 30.
    return TCalcInterest::CalcDepoDays(fromDate, toDate) * (r / 360.0 * capital.ToDouble());
}

// A term deposit counted from fromDate to toDate: the term's interest at
// maturity, day interest on dayCapital before it, both after it.
double TermOrDays(double termInterest, Money dayCapital, double r, int depoMonth, const TDateTime &fromDate,
                  const TDateTime &toDate)
{
    // Times of day are dropped, so any hour on the maturity day earns exactly the term's interest.
    // 10000 for 12 months at 3 percent gives 300 that day; 30 counted days later, day interest at
    // the same rate adds 25.
    const TDateTime mature = TCalcInterest::CalcMatureDate(depoMonth, fromDate).DateOnly();
    const TDateTime to = toDate.DateOnly();
    if (to == mature)
        return termInterest;
    if (to < mature)
        return DayInterest(dayCapital, r, fromDate, toDate);
    return termInterest + DayInterest(dayCapital, r, mature, toDate);
}

// The number of payments and the fractional rate of one period; both 0
// without an interval.
int Payments(int totalMonth, int payInterval)
{
    // Integer division drops a broken last period: 13 months at an interval of 3 make 4 payments.
    return payInterval == 0 ? 0 : totalMonth / payInterval;
}

double PeriodRate(int payInterval, double annualRate)
{
    if (payInterval == 0)
        return 0.0;
    // The annual rate is a percentage and the result a fraction: 12 percent paid every 3 months
    // gives 12 / 4 / 100 = 0.03.
    return annualRate / (12.0 / payInterval) / 100.0;
}

} // namespace

// --- deposits ---------------------------------------------------------------------------

double TCalcInterest::CalcTotalRate(int deptMonth, double annualRate)
{
    if (deptMonth == 0 || annualRate == 0.0)
        return 0.0;
    // Whole years multiply the rate directly, which avoids the rounding of a division by 12. The
    // result has the unit of annualRate: CalcDepoInterest passes a fraction, so 18 months at 0.03
    // return 0.045.
    if (deptMonth % 12 != 0)
        return annualRate / 12.0 * deptMonth;
    return annualRate * (deptMonth / 12);
}

int TCalcInterest::CalcDepoDays(const TDateTime &fromDate, const TDateTime &toDate)
{
    // A withdrawal dated before the deposit earns nothing (and an overdue
    // count before maturity is no overdue at all).
    if (toDate.DateOnly() < fromDate.DateOnly())
        return 0;
    const QDate a = fromDate.Date();
    const QDate b = toDate.Date();
    // Every month between the two dates counts as 30 days, whatever its length. 15 January to 10
    // March is 2 months apart: 30 + (30 - 15) + 10 = 55 days. Within one month the plain
    // difference of days applies.
    const int months = (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    if (months >= 1)
        return (months - 1) * 30 + (30 - a.day()) + b.day();
    return b.day() - a.day();
}

void TCalcInterest::CalcDepoYears(int depoMonths, int &yearSum, int &monthSum)
{
    yearSum = depoMonths / 12;
    monthSum = depoMonths % 12;
}

TDateTime TCalcInterest::CalcMatureDate(int depoMonth, const TDateTime &fromDate)
{
    return fromDate.AddMonths(depoMonth);
}

int TCalcInterest::CalcOverDueDays(int depoMonth, const TDateTime &fromDate, const TDateTime &toDate)
{
    // Counting starts at maturity, so a toDate on or before that day yields 0 through the date
    // check in CalcDepoDays.
    return CalcDepoDays(CalcMatureDate(depoMonth, fromDate), toDate);
}

Money TCalcInterest::CalcDepoInterest(TDepoType depoType, Money capital, int depoMonth, double annualRate,
                                      const TDateTime &fromDate, const TDateTime &toDate, int calcWay)
{
    // Interest is earned on whole currency units only: 1234.56 counts as 1234.
    const Money c = Money::FromUnits(capital.Trunc());
    const double r = annualRate / 100.0;
    double value = 0.0;
    // calcWay matters just for the four term types: 0 gives the full term's interest whatever the
    // dates, 1 looks at the dates through TermOrDays, and another value leaves 0. The remaining
    // types ignore it.
    switch (depoType) {
    case ftzczq:
    case ftcbqx: {
        const double term = c.ToDouble() * CalcTotalRate(depoMonth, r);
        if (calcWay == 0)
            value = term;
        else if (calcWay == 1)
            value = TermOrDays(term, c, r, depoMonth, fromDate, toDate);
        break;
    }
    case ftlczq:
    case ftjycx: {
        // c is the monthly deposit: the k deposit-months of n instalments.
        const int n = depoMonth;
        // The first instalment earns n months of interest and the last one month, which adds up to
        // n(n+1)/2. For n = 12 that is 78, so 100 a month at 3 percent earns 100 x 78 x 0.0025 =
        // 19.50. When days are counted instead, the capital is all n instalments together.
        const double k = double(n) * (n + 1) / 2;
        const double q = r / 12.0;
        const double term = c.ToDouble() * k * q;
        if (calcWay == 0)
            value = term;
        else if (calcWay == 1)
            value = TermOrDays(term, c * int64_t(n), r, depoMonth, fromDate, toDate);
        break;
    }
    case ftdhlb:
        // Up to and including the day three months after the deposit, 60 percent of the day
        // interest is paid: 10000 at 3.6 percent for 30 days gives 18 instead of 30.
        value = DayInterest(c, r, fromDate, toDate);
        if (toDate.DateOnly() <= fromDate.DateOnly().AddMonths(3))
            value *= 0.6;
        break;
    case ftzclq:
        if (depoMonth >= 1) {
            const double n = depoMonth;
            // Capital falls evenly from c to c / n over the n months, so their mean earns interest
            // for the whole time. 12000 over 12 months at 3 percent: 12 x 6500 x 0.0025 = 195. A
            // term below one month leaves 0 and avoids the division by zero.
            value = n * ((c.ToDouble() + c.ToDouble() / n) / 2) * (r / 12);
        }
        break;
    case fthqck:
    case fttzck:
        value = DayInterest(c, r, fromDate, toDate);
        break;
    }
    const Money result = Money::FromDouble(value);
    // Whole cents when the rate has at most four decimals as text.
    const QString rateText = QString::number(r, 'g', 15);
    // The text is that of the fraction r, not of the percentage: 3.25 percent reads 0.0325 and
    // rounds to cents, while 3.125 percent reads 0.03125 and keeps four decimals. Fifteen digits
    // keep binary noise out of the text.
    const int point = rateText.indexOf(QLatin1Char('.'));
    if (point < 0 || rateText.size() - point - 1 <= 4)
        return RoundToCents(result);
    return result;
}

// --- equal instalments -------------------------------------------------------------------

Money TCalcInterest::CalcSameBxMonthAvg(Money capital, int totalMonth, int payInterval, double annualRate)
{
    const int n = Payments(totalMonth, payInterval);
    if (n == 0)
        return Money();
    const double p = PeriodRate(payInterval, annualRate);
    // w is the growth of one unit over all n periods. A rate too small to change 1.0 leaves w at
    // 1, and the formula below would divide by zero, so the capital is then split evenly. 12000
    // over 12 months at 12 percent has p = 0.01 and pays 1066.1855.
    const double w = std::pow(1.0 + p, n);
    if (annualRate == 0.0 || w == 1.0)
        return capital.DivInt(n);
    return Money::FromDouble(capital.ToDouble() * p * w / (w - 1.0));
}

Money TCalcInterest::CalcSameBxInterestSum(Money capital, int totalMonth, int payInterval, double annualRate)
{
    const int n = Payments(totalMonth, payInterval);
    // No payments, no interest (and not minus the capital).
    if (n == 0)
        return Money();
    // Built from the rounded payment, so the total agrees with n payments as made: 1066.1855 x 12
    // - 12000 = 794.2260.
    return CalcSameBxMonthAvg(capital, totalMonth, payInterval, annualRate) * int64_t(n) - capital;
}

namespace {

// Walks the equal-instalment schedule from payment 1 to payment last, handing
// each payment's number, principal and interest to AVisit.
template <class TVisit>
void WalkSameBx(Money capital, int totalMonth, int payInterval, double annualRate, int last, TVisit AVisit)
{
    const int payments = Payments(totalMonth, payInterval);
    if (payments == 0 || last < 1)
        return;
    const double p = PeriodRate(payInterval, annualRate);
    const Money interestSum = TCalcInterest::CalcSameBxInterestSum(capital, totalMonth, payInterval, annualRate);
    const Money payment = TCalcInterest::CalcSameBxMonthAvg(capital, totalMonth, payInterval, annualRate);
    Money paidCapital;
    Money paidInterest;
    // Interest depends on the capital still owed, so payment k is reached by walking through those
    // before it. 12000 at p = 0.01 starts with 120 interest and 946.1855 principal; the second
    // payment's interest is then 1% of 11053.8145, or 110.5381.
    for (int k = 1; k <= last; ++k) {
        Money interest;
        // Capping at what remains of interestSum keeps the rounding of single payments from
        // pushing the interest past the advertised total.
        if (paidInterest != interestSum)
            interest = std::min(Times(capital - paidCapital, p), interestSum - paidInterest);
        // The last payment (payment number trunc(totalMonth / payInterval),
        // also when the interval does not divide the term) clears the capital.
        AVisit(k, k == payments ? capital - paidCapital : payment - interest, interest);
        paidInterest += interest;
        paidCapital += payment - interest;
    }
}

} // namespace

void TCalcInterest::CalcSameBxNAmount(Money capital, int totalMonth, int payInterval, double annualRate, int n,
                                      Money &monthCapital, Money &monthInterest)
{
    monthCapital = Money();
    monthInterest = Money();
    // Each visit overwrites the one before, so payment n's figures remain at the end. Without
    // payments, or with n below 1, both stay zero. For a full list CalcSameBxSchedule walks once
    // instead of once per payment.
    WalkSameBx(capital, totalMonth, payInterval, annualRate, n, [&](int, Money ACapital, Money AInterest) {
        monthCapital = ACapital;
        monthInterest = AInterest;
    });
}

QList<TCalcInterest::TBxPayment> TCalcInterest::CalcSameBxSchedule(Money capital, int totalMonth, int payInterval,
                                                                  double annualRate)
{
    QList<TBxPayment> schedule;
    const int payments = Payments(totalMonth, payInterval);
    // A negative term would make the count negative, which reserve must not receive.
    schedule.reserve(std::max(payments, 0));
    WalkSameBx(capital, totalMonth, payInterval, annualRate, payments,
               [&](int, Money ACapital, Money AInterest) { schedule.append({ACapital, AInterest}); });
    return schedule;
}

// --- equal principal ---------------------------------------------------------------------

Money TCalcInterest::CalcSameBjMonthCapital(Money capital, int totalMonth, int payInterval, double)
{
    const int n = Payments(totalMonth, payInterval);
    return n == 0 ? Money() : capital.DivInt(n);
}

Money TCalcInterest::CalcSameBjNInterest(Money capital, int totalMonth, int payInterval, double annualRate, int n)
{
    const Money principal = CalcSameBjMonthCapital(capital, totalMonth, payInterval, annualRate);
    // n counts from 1: by payment n, n - 1 equal shares have been repaid. 12000 over 12 months at
    // 12 percent, payment 3: (12000 - 2000) x 0.01 = 100.
    return Times(capital - principal * int64_t(n - 1), PeriodRate(payInterval, annualRate));
}

Money TCalcInterest::CalcSameBjNSum(Money capital, int totalMonth, int payInterval, double annualRate, int n)
{
    return CalcSameBjMonthCapital(capital, totalMonth, payInterval, annualRate)
           + CalcSameBjNInterest(capital, totalMonth, payInterval, annualRate, n);
}

Money TCalcInterest::CalcSameBjInterestSum(Money capital, int totalMonth, int payInterval, double annualRate)
{
    const int n = Payments(totalMonth, payInterval);
    if (n == 0)
        return Money();
    // Adds up every payment, principal included, and takes the capital off at the end. The 12000
    // example gives 120 + 110 + ... + 10 = 780.
    Money sum;
    for (int k = 1; k <= n; ++k)
        sum += CalcSameBjNSum(capital, totalMonth, payInterval, annualRate, k);
    return sum - capital;
}

// --- the instalments a loan books --------------------------------------------------------

TCalcInterest::TBxPayment TCalcInterest::CalcLoanInstalment(int payMode, Money capital, int monthsLeft,
                                                            int payInterval, double annualRate)
{
    TBxPayment next;
    const int n = Payments(monthsLeft, payInterval);
    // Mode 1 is equal payments, mode 2 equal principal. Another mode, no full period left or no
    // capital gives a zero instalment, not an error. The capital check also ensures that the clamp
    // below has a lower bound no greater than its upper one.
    if ((payMode != 1 && payMode != 2) || n < 1 || capital <= Money())
        return next;
    next.Interest = PeriodInterest(capital, payInterval, annualRate);
    // The final instalment takes the whole balance, which absorbs the cents lost or gained by
    // earlier rounding.
    if (n == 1) {
        next.Capital = capital;
        return next;
    }
    if (payMode == 1) {
        // The payment is worked out afresh from the balance and months left, so a changed balance
        // or rate takes effect at once. 12000 over 12 months at 12 percent: 1066.19 less 120.00
        // interest leaves 946.19 principal.
        const Money payment = RoundToCents(CalcSameBxMonthAvg(capital, monthsLeft, payInterval, annualRate));
        next.Capital = std::clamp(payment - next.Interest, Money(), capital);
    } else {
        next.Capital = std::min(RoundToCents(capital.DivInt(n)), capital);
    }
    return next;
}

TCalcInterest::TBxPayment TCalcInterest::CalcBalloonInstalment(int payMode, Money capital, Money balloon,
                                                               int monthsLeft, int payInterval, double annualRate)
{
    if (balloon <= Money())
        return CalcLoanInstalment(payMode, capital, monthsLeft, payInterval, annualRate);
    TBxPayment next;
    const int n = Payments(monthsLeft, payInterval);
    if ((payMode != 1 && payMode != 2) || n < 1 || capital <= Money())
        return next;
    // Interest runs on the full balance, balloon included, even in periods that repay no
    // principal.
    next.Interest = PeriodInterest(capital, payInterval, annualRate);
    // The last period clears whatever is owed. Before it, a balance already down to the balloon
    // repays nothing.
    if (n == 1 || capital <= balloon) {
        next.Capital = n == 1 ? capital : Money();
        return next;
    }
    // Only the part above the balloon is spread, over one period fewer, since the last one is kept
    // for the balloon. 13000 with a balloon of 1000 over 13 months in mode 2: 12000 / 12 = 1000
    // principal now. The helper's interest covers just that part and is dropped.
    next.Capital = CalcLoanInstalment(payMode, capital - balloon, monthsLeft - payInterval, payInterval, annualRate)
                       .Capital;
    return next;
}

Money TCalcInterest::PeriodInterest(Money capital, int payInterval, double annualRate)
{
    // The bound on the rate keeps annualRate * 1e8 within 1e14, well inside the range of llround;
    // NaN and infinity have no integer form at all.
    if (payInterval == 0 || !std::isfinite(annualRate) || std::fabs(annualRate) > 1e6)
        return Money();
    // The rate as a count of 1e-8 percent: typed rates carry far fewer
    // places, so the product below is exact.
    const __int128 rate = std::llround(annualRate * 1e8);
    const __int128 numerator = __int128(capital.Raw()) * rate * payInterval;
    // raw units (1e-4) -> cents: / 100; percent: / 100; 1e-8: / 1e8; months: / 12
    const __int128 denominator = __int128(100) * 100 * 100000000 * 12;
    __int128 cents = numerator / denominator;
    // Division truncates towards zero and the remainder takes the numerator's sign, so halves are
    // rounded away from zero on both sides: 0.5 cent becomes 1 and -0.5 becomes -1.
    const __int128 rest = numerator % denominator;
    if (rest * 2 >= denominator)
        ++cents;
    else if (rest * 2 <= -denominator)
        --cents;
    return Money::FromRaw(int64_t(cents * 100));
}

QList<TCalcInterest::TBxPayment> TCalcInterest::CalcLoanInstalments(int payMode, Money capital, int totalMonth,
                                                                   int payInterval, double annualRate)
{
    QList<TBxPayment> schedule;
    const int payments = Payments(totalMonth, payInterval);
    schedule.reserve(std::max(payments, 0));
    Money left = capital;
    for (int k = 0; k < payments; ++k) {
        // The months shrink by one interval each time, so the last call sees exactly one period
        // and clears the balance. With 13 months and an interval of 3, the fourth call gets 4
        // months, still one payment.
        const TBxPayment next = CalcLoanInstalment(payMode, left, totalMonth - k * payInterval, payInterval,
                                                   annualRate);
        schedule.append(next);
        left -= next.Capital;
    }
    return schedule;
}

// --- securities, funds and bonds --------------------------------------------------------------

void TCalcSecu::CalcStockFee(const QString &, Money shares, Money buyPrice, Money sellPrice,
                             const TSecuFeeRate &sfRate, TSecuFeeAmount &sfResult)
{
    // A limit of zero means no limit. 10000 at 0.03 percent gives a commission of 3, which a
    // minimum of 5 raises to 5; the minimum applies even to a zero amount.
    auto atLeast = [](Money value, Money minimum) { return !minimum.IsZero() && minimum > value ? minimum : value; };
    auto atMost = [](Money value, Money maximum) { return !maximum.IsZero() && maximum < value ? maximum : value; };
    TSecuFeeAmount &r = sfResult;

    r.BuyAmount = shares * buyPrice;
    r.BuyTax = AtPercent(r.BuyAmount, sfRate.BuyTaxRate);
    r.BuyCommission = atLeast(AtPercent(r.BuyAmount, sfRate.BuyCommRate), sfRate.MinBuyComm);
    // This fee is a percentage of the number of shares, not of the money amount, so the selling
    // side can reuse it unchanged.
    r.BuyAccount = atLeast(AtPercent(shares, sfRate.AccountRate), sfRate.MinAccount);
    r.BuySettle = atMost(AtPercent(r.BuyAmount, sfRate.SettleRate), sfRate.MaxSettle);
    r.BuyManage = AtPercent(r.BuyAmount, sfRate.ManageRate);
    r.BuySpecial = AtPercent(r.BuyAmount, sfRate.SpecialFee);
    r.BuyFee = r.BuyTax + r.BuyCommission + r.BuyAccount + r.BuySettle + r.BuyManage + r.BuySpecial;
    r.BuyCost = r.BuyAmount + r.BuyFee;

    r.SellAmount = shares * sellPrice;
    r.SellTax = AtPercent(r.SellAmount, sfRate.SellTaxRate);
    r.SellCommission = atLeast(AtPercent(r.SellAmount, sfRate.SellCommRate), sfRate.MinSellComm);
    r.SellAccount = r.BuyAccount;
    r.SellSettle = atMost(AtPercent(r.SellAmount, sfRate.SettleRate), sfRate.MaxSettle);
    r.SellManage = AtPercent(r.SellAmount, sfRate.ManageRate);
    r.SellSpecial = AtPercent(r.SellAmount, sfRate.SpecialFee);
    r.SellFee = r.SellTax + r.SellCommission + r.SellAccount + r.SellSettle + r.SellManage + r.SellSpecial;
    r.SellCost = r.SellAmount - r.SellFee;

    // The buying fee counts twice, once for each side of the trade, so sellPrice has no influence
    // here. 1000 shares at 10 with a fee of 5 give 10010 / 1000 = 10.01.
    if (!shares.IsZero())
        r.CostPrice = (r.BuyFee * int64_t(2) + r.BuyAmount) / shares;
    r.ProfitORLoss = r.SellCost - r.BuyCost;
    if (!r.BuyCost.IsZero())
        r.ProfitRate = Percent(r.ProfitORLoss, r.BuyCost);
}

void TCalcSecu::CalcFund(Money buyAmount, Money buyPrice, Money sellPrice, Money buyFeeRate, Money sellFeeRate,
                         Money &buyFee, Money &buyShares, Money &sellFee, Money &returnAmount, Money &proLo,
                         Money &profitRate)
{
    // Clearing the results first means that a zero price or amount leaves zeros where a division
    // is skipped.
    buyFee = buyShares = sellFee = returnAmount = proLo = profitRate = Money();
    // Fee rates here are fractions, unlike the percentages in CalcStockFee. buyAmount includes the
    // fee, hence the division by 1 + rate: 10000 at price 1 and 0.015 buys 9852.22 shares, with a
    // fee of 147.78.
    const Money one(1);
    if (!buyPrice.IsZero() && !(one + buyFeeRate).IsZero())
        buyShares = RoundToCents(Quotient(buyAmount, buyPrice, one + buyFeeRate));
    buyFee = RoundToCents(Product(buyFeeRate, buyPrice, buyShares));
    sellFee = Product(buyShares, sellPrice, sellFeeRate);
    returnAmount = Product(sellPrice, buyShares, one - sellFeeRate);
    proLo = returnAmount - buyAmount;
    if (!buyAmount.IsZero())
        profitRate = Percent(proLo, buyAmount);
}

void TCalcSecu::CalcBond(Money amount, int term, float annualRate, int payWay, Money &termInterest,
                         Money &totalInterest, Money &totalAmount)
{
    // Returns before writing, so the three results keep the caller's values.
    if (term == 0 || payWay == 0)
        return;
    // Simple interest: the rate is a yearly percentage, term is in months and payWay is the months
    // between payouts. 10000 at 3 percent for 24 months earns 600; with payWay 6 that is 4 payouts
    // of 150.
    totalInterest = Money::FromDouble(amount.ToDouble() * double(annualRate) / 100.0 / 12.0 * term);
    termInterest = Money::FromDouble(totalInterest.ToDouble() / (double(term) / double(payWay)));
    totalAmount = amount + totalInterest;
}

// --- tax -------------------------------------------------------------------------------------

Money TCalcTax::CalcTax(Money netAmount, Money deduct, Money taxRate)
{
    // The rate is a percentage and deduct is taken off the tax, not off the income: 10000 at 10
    // percent less 210 is 790. For 1000 the result would be -110, which becomes 0.
    const Money tax = AtPercent(netAmount, taxRate) - deduct;
    return tax < Money() ? Money() : tax;
}
