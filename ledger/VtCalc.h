// The arithmetic of the financial calculators and of the accounts that
// schedule repayments: deposit interest by kind of deposit, loan schedules
// with equal instalments or equal principal, securities trading fees, fund
// subscription and redemption, bond interest and income tax.
//
// Amounts are money (four decimals); results are rounded to four decimals
// unless said. Interest rates are in percent unless said. The deposit
// rates are single precision: that precision is part of the results (it
// decides, for one, whether a deposit's interest is rounded to cents), so it
// is kept on purpose. The loan schedules work in double precision: in single
// precision an instalment over three years drifts by a quarter of a unit.
#pragma once

#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtUtils.h"

#include <QList>

// The fee schedule of a securities trade; every rate in percent.
struct TSecuFeeRate
{
    Money BuyTaxRate;
    Money SellTaxRate;
    Money BuyCommRate;
    Money MinBuyComm;
    Money SellCommRate;
    Money MinSellComm;
    Money SpecialFee;  // a rate
    Money AccountRate; // per share quantity
    Money MinAccount;
    Money SettleRate;
    Money MaxSettle;
    Money ManageRate;
};

// The amounts of a buy and a later sell of the same shares.
struct TSecuFeeAmount
{
    Money BuyCost;
    Money BuyAmount;
    Money BuyFee;
    Money BuyTax;
    Money BuyCommission;
    Money BuyAccount;
    Money BuySettle;
    Money BuyManage;
    Money BuySpecial;
    Money SellCost;
    Money SellAmount;
    Money SellFee;
    Money SellTax;
    Money SellCommission;
    Money SellAccount;
    Money SellSettle;
    Money SellManage;
    Money SellSpecial;
    Money CostPrice;
    Money ProfitORLoss;
    Money ProfitRate;
};

class TCalcInterest
{
public:
    // The rate of a whole term of that many months, in the unit of the annual
    // rate: a twelfth per month, or the annual rate per whole year.
    static double CalcTotalRate(int deptMonth, double annualRate);
    // Interest days counted in 30-day months; 0 when toDate lies before
    // fromDate.
    static int CalcDepoDays(const TDateTime &fromDate, const TDateTime &toDate);
    static void CalcDepoYears(int depoMonths, int &yearSum, int &monthSum);
    // depoMonth calendar months after fromDate, the day clamped to the end of
    // a shorter month.
    static TDateTime CalcMatureDate(int depoMonth, const TDateTime &fromDate);
    // Interest days from the maturity date to toDate; 0 before maturity.
    static int CalcOverDueDays(int depoMonth, const TDateTime &fromDate, const TDateTime &toDate);
    // The interest of a deposit of that kind. calcWay 0 takes the whole term;
    // calcWay 1 counts from fromDate to toDate (early withdrawal earns day
    // interest, an overdue one the term and the days after it). The capital
    // earns on whole units only.
    static Money CalcDepoInterest(TDepoType depoType, Money capital, int depoMonth, double annualRate,
                                  const TDateTime &fromDate, const TDateTime &toDate, int calcWay);

    // Equal instalments of principal and interest, one every payInterval
    // months over totalMonth months.
    static Money CalcSameBxMonthAvg(Money capital, int totalMonth, int payInterval, double annualRate);
    static Money CalcSameBxInterestSum(Money capital, int totalMonth, int payInterval, double annualRate);
    // Principal and interest of payment n (from 1); the last payment takes
    // whatever principal is left.
    static void CalcSameBxNAmount(Money capital, int totalMonth, int payInterval, double annualRate, int n,
                                  Money &monthCapital, Money &monthInterest);
    // Every payment of the schedule in order, each what CalcSameBxNAmount
    // gives for its number, in one walk (time linear in the payments).
    struct TBxPayment
    {
        Money Capital;
        Money Interest;
    };
    static QList<TBxPayment> CalcSameBxSchedule(Money capital, int totalMonth, int payInterval, double annualRate);

    // Equal principal.
    static Money CalcSameBjMonthCapital(Money capital, int totalMonth, int payInterval, double annualRate);
    static Money CalcSameBjInterestSum(Money capital, int totalMonth, int payInterval, double annualRate);
    static Money CalcSameBjNInterest(Money capital, int totalMonth, int payInterval, double annualRate, int n);
    static Money CalcSameBjNSum(Money capital, int totalMonth, int payInterval, double annualRate, int n);

    // The instalment a loan books, to the cent: the next one of capital owed
    // over monthsLeft months, by payMode (1 equal instalments, 2 equal
    // principal; any other mode owes nothing). The interest is one period's
    // on the capital, rounded to the cent; the principal is the equal
    // instalment in cents less that interest (mode 1) or the capital's equal
    // share in cents (mode 2); the last instalment (no more than one
    // interval left) takes the whole capital, so the balance ends at 0.
    // Worked out from what is owed, it absorbs a prepayment or a rate
    // change, and an instalment stays within a cent of the exact one.
    static TBxPayment CalcLoanInstalment(int payMode, Money capital, int monthsLeft, int payInterval,
                                         double annualRate);
    // The same with a balloon: the last of the instalments left repays
    // balloon alone. Interest runs on all that is owed; the instalments
    // before the balloon repay the rest (capital - balloon) as above; with
    // one interval left the whole capital is due.
    static TBxPayment CalcBalloonInstalment(int payMode, Money capital, Money balloon, int monthsLeft,
                                            int payInterval, double annualRate);
    // One period's interest on capital at annualRate percent, worked out
    // exactly and rounded once, to the cent (halves away from zero).
    static Money PeriodInterest(Money capital, int payInterval, double annualRate);
    // Every instalment of a loan at one rate, each CalcLoanInstalment of what
    // the ones before it leave: the figures a loan booked instalment by
    // instalment carries.
    static QList<TBxPayment> CalcLoanInstalments(int payMode, Money capital, int totalMonth, int payInterval,
                                                 double annualRate);
};

class TCalcSecu
{
public:
    // The fees of buying and selling shares (rates in percent). CostPrice and
    // ProfitRate keep what the record held when there are no shares,
    // respectively no buy cost. stockType is not used.
    static void CalcStockFee(const QString &stockType, Money shares, Money buyPrice, Money sellPrice,
                             const TSecuFeeRate &sfRate, TSecuFeeAmount &sfResult);
    // Subscribing a fund for buyAmount and redeeming every unit at sellPrice;
    // the fee rates are fractions (0.015 for 1.5 %).
    static void CalcFund(Money buyAmount, Money buyPrice, Money sellPrice, Money buyFeeRate, Money sellFeeRate,
                         Money &buyFee, Money &buyShares, Money &sellFee, Money &returnAmount, Money &proLo,
                         Money &profitRate);
    // A bond of amount over term months paying interest every payWay months;
    // the outputs stay as they are when term or payWay is 0.
    static void CalcBond(Money amount, int term, float annualRate, int payWay, Money &termInterest,
                         Money &totalInterest, Money &totalAmount);
};

class TCalcTax
{
public:
    // netAmount at taxRate percent less the deduction, never below 0.
    static Money CalcTax(Money netAmount, Money deduct, Money taxRate);
};
