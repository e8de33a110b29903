// What the card, fixed-deposit, insurance and foreign-exchange registers
// compute from the book, apart from their grids: a card's statements and
// available credit, the deposit-slip list and its texts, the policy list and
// its pie statements, the holdings of a foreign-exchange account, and the
// occurrences of a schedule. The pages put these rows into their grids; the
// tests read them here without a page.
#pragma once

#include "VtAccount.h"
#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtSummary.h"
#include "VtUiServices.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class TGlobalObject;
class TAcctBasicItem;
class TAcctCardItem;
class TAcctForeignItem;

// ---------------------------------------------------------------------------
// Credit cards

// What is left of the credit limit: the limit while the card owes nothing,
// the limit less what it owes while that leaves something, else 0.
Money VtCardAvailableCredit(Money overLimit, Money balance);

// The name of the book's base currency ("人民币"); '' when it is not listed.
QString VtBaseCurrName(TGlobalObject &global);
// A currency's name in brackets as it follows a figure ("（美元）"); '' for
// a currency the book does not list.
QString VtCurrSuffix(TGlobalObject &global, int currId);
// A total in the base currency as a summary shows it: the caption, the
// amount and the base currency's name in brackets.
TVtSummary VtBaseTotal(TGlobalObject &global, const QString &caption, Money total);
// An amount in the currency ACurrID: its name follows the figure ("（美元）")
// when that is not the base currency, so a foreign account's figure is never
// read as base money.
TVtSummary VtCurrAmount(TGlobalObject &global, const QString &caption, Money amount, int currId);

// The cycle that starts at that month's bill (TAcctCardItem::BillCycle): the
// register and the ledger's reminder share one rule.
TCardBillCycle VtCardBillCycle(const TAcctCardItem &card, int year, int month);

// One row of the statement list: one cycle in one currency.
struct TCardBillRow
{
    TCardBillCycle Cycle;
    QString CurrName;
    Money Repaid;  // money in during the cycle
    Money Spent;   // money out during the cycle
    Money Balance; // everything before the day after the cycle

    // "YYYY年MM月DD日~YYYY年MM月DD日".
    QString PeriodText() const;
    // "YYYY年MM月DD日".
    QString DueText() const;
    // What the cycle asks for: the amount owed, 0 when nothing is owed.
    Money AmountDue() const { return Balance < Money() ? -Balance : Money(); }
};

// The statement of one cycle, one row per currency that has a line in the
// cycle. Instalment purchases count by their instalments (TranCost), debit
// and credit exchanged, not by their own ledger line.
QList<TCardBillRow> VtCardBillRows(TGlobalObject &global, const TAcctCardItem &card, int year, int month);

// The statements of the last `months` months up to today's, newest first.
QList<TCardBillRow> VtCardStatements(TGlobalObject &global, const TAcctCardItem &card, int months,
                                     const TDateTime &today);

// ---------------------------------------------------------------------------
// Fixed deposits

// A term in months as shown: "6月", and whole years as "1年" ("0年" for 0).
QString FormatFixTerm(int months);

// The texts that follow a slip's kind (FixType 0 to 5).
struct TFixKindTexts
{
    QString Kind;          // "整存整取" ...
    QString AmountLabel;   // "存款金额", "月存金额" or "月取金额"
    QString MaturityLabel; // "到期本息合计：" or "到期利息合计："
};
// False for a kind outside 0 to 5 (the texts are left as they are).
bool VtFixKindTexts(int fixType, TFixKindTexts &texts);

// One row of the deposit-slip list.
struct TFixSlipRow
{
    int AcctID = 0;
    QString Name, Kind, CurrName, Term, OpenDate, EndDate, Balance, EndAmount, Institution;
};

// Every slip of the book in the list's order; a written-off slip only when it
// is ownAcctId. `baseTotal` gets the sum of the listed balances in the base
// currency.
QList<TFixSlipRow> VtFixSlipRows(TGlobalObject &global, int ownAcctId, Money &baseTotal);

// ---------------------------------------------------------------------------
// Schedules (the deposit and premium plans of a slip or a policy)

// At most this many occurrences still due are listed: an open-ended plan
// runs to 2999-12-31.
constexpr int VtScheduleDueLimit = 120;

// The dates still due of a plan: from `nextDate` on while not after `endDate`,
// one date only when the plan occurs once; each following date from `nextOf`.
// The listing stops at VtScheduleDueLimit dates and when `nextOf` does not
// move forward.
QList<TDateTime> VtScheduleDueDates(const TDateTime &nextDate, const TDateTime &endDate, bool once,
                                    const std::function<TDateTime(const TDateTime &)> &nextOf);

// The schedule's progress label: "计划进度表" when only the due rows are
// listed, else "计划进度表(" + whole per cent entered + "%)".
QString VtScheduleProgressText(int entered, int due, bool onlyDue);

// ---------------------------------------------------------------------------
// Insurance

// One row of the policy list.
struct TInsurePolicyRow
{
    int AcctID = 0;
    QString Name, Institution, InsureClass, InsureType, InsureOwner, CurrName;
    Money InsureAmount;
    QString Premiums; // the premiums paid at their currency's price, plain decimal
    Money Balance;    // the cash value
};

// The policies that are not written off, and ownAcctId whatever it is.
// `total` adds the cash values in the base currency, each at its rate.
QList<TInsurePolicyRow> VtInsurePolicyRows(TGlobalObject &global, int ownAcctId, Money &total);

// The ten pie charts of the insurance register in menu order.
QStringList VtInsureChartNames();
// The statement of a pie (group text, sum); empty for an unknown name.
TVtSqlStatement VtInsureChartSql(const QString &chartName);

// ---------------------------------------------------------------------------
// Foreign exchange

// One currency held by a foreign-exchange account.
struct TForeignHoldRow
{
    int AcctID = 0;
    int ObjeID = 0;
    QString Name;
    Money Cost;     // "投入": every movement but exchanges
    Money Buy;      // bought by exchanges
    Money Sell;     // sold by exchanges
    Money Quantity; // held
    Money Rate;     // one unit in the account's currency
    Money Share;    // per cent of the account's balance; 0 when that is 0

    Money Change() const { return Quantity - Cost; }
    Money CostConverted() const { return Cost * Rate; }
    Money QuantityConverted() const { return Quantity * Rate; }
    Money ChangeConverted() const { return QuantityConverted() - CostConverted(); }
};

struct TForeignHoldings
{
    QList<TForeignHoldRow> Rows;
    QString CurrName; // the account's currency
    Money Balance;    // the account's balance in its own currency
    Money Input;      // the converted inputs added up
    // The summary under the holdings: the total alone while nothing was
    // put in, else what was put in, the total, the gain and its rate, all in
    // the account's currency.
    TVtSummary Summary() const;
};

// The holdings, every figure converted into the account's own currency
// (so the shares add up to 100 whatever the base currency is).
TForeignHoldings VtForeignHoldings(TGlobalObject &global, const TAcctBasicItem &acct);

// The pie of the foreign-exchange register: one slice per currency held,
// labelled with its name and quantity, worth its quantity in the account's
// currency.
struct TVtPieSlice
{
    QString Label;
    double Value = 0;
};
QList<TVtPieSlice> VtForeignPie(TGlobalObject &global, const TAcctBasicItem &acct);

// ---------------------------------------------------------------------------
// Money into and out of an account

// What the account's own lines moved, as its register's 收入 and 支出
// columns show them: In the sum of their debits (money into the account),
// Out of their credits (money out), whatever the transaction: income and
// expense, transfers, deposits, repayments, an opening balance dated in the
// range. So the month bars add up to the register's totals.
struct TVtMonthFlow
{
    int Year = 0;
    int Month = 0;
    Money In;
    Money Out;
};
// Whose currency the sums are in: the account's own (the lines as they are,
// as its register shows them), or the base currency (each line at its
// currency's price).
enum class TVtFlowCurrency { Account, Base };
// By month, in date order, from the day AFrom on (months without a line are
// left out).
QList<TVtMonthFlow> VtAcctMonthFlows(TGlobalObject &global, int acctId, const TDateTime &from,
                                     TVtFlowCurrency currency);
// All of it, since the first line (Year and Month 0).
TVtMonthFlow VtAcctFlowTotal(TGlobalObject &global, int acctId, TVtFlowCurrency currency);
