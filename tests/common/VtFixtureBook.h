// The fixture book: a household's two years (2013 and 2014) written through
// the model classes into a fresh copy of the empty template, for the tests
// and the screenshot programs that want a book with real history in it.
//
// While a TFixtureBook lives, today is pinned to 2015-01-15 and its book is
// the open book (VtGlobalObject). Everything is posted through the account
// items' and transaction classes' Add and the catalogues' UpdatePrice; the
// one raw statement is the cost-apportionment row of TranCost, which no model
// class writes. Building the same book twice gives the same rows, GUIDs apart.
//
// The caller registers the ledger (VtRegisterLedger) before building.
//
// 2013, the first year:
//   currencies  人民币 (history 1 on 01-01); 美元 6.0 (01-01), 6.5 (07-01),
//               7.0 (12-31, current)
//   objects     stock 600001 "华夏股份" at 18 / 25 / 22 / 24 on the quarter
//               ends; money fund 000009 "现金宝货币" (货币型) at 1
//   accounts    现金 (10), 工资卡 (11), 信用卡 (50, bill day 5, due day 25),
//               外汇 (13), 证券资金 (14), 股票 (20, RelateAcct 证券资金),
//               房贷 (52, equal instalments), 基金 (21)
//   01-01 工资卡 -> 现金 1000            01-02 外汇 buys USD 1000 for 6000 from 工资卡
//   01-05 salary 10000 (公司A, 月薪)     01-10 lunch -300 cash (张三, 店1)
//   01-20 meals -200 card               01-25 property fee -1200 from 工资卡,
//                                              apportioned 12 x 100
//   02-03 transport -150 cash           02-20 bonus 2000 into 工资卡
//   03-15 meals -USD 50 from 外汇        04-01 工资卡 -> 证券资金 5000
//   04-02 buy 100 x 600001 at 20, fee 5 05-10 borrow 20000 on 房贷 into 工资卡
//   06-10 instalment on 房贷: 1000 + interest 100 from 工资卡
//   06-30 sell 50 x 600001 at 25, fee 3 07-01 buy 3000 units of 000009 from 工资卡
//
// 2014, routine on every register kind and one of each special case:
//   salary 10000 into 工资卡 on the 5th; 工资卡 -> 现金 800 on each 1st;
//   groceries: 现金 -300 on the 10th, 信用卡 -400 on the 15th; 信用卡 repaid
//   400 from 工资卡 on the 24th (the January repayment also clears 2013's 200);
//   房贷 instalments on the 10th: 500 + 95 interest Jan-Jun, 500 + 85 Jul-Dec
//   (the rate falls from 5.7 to 5.1 on 07-01); 购物卡 (15) topped up 200 from
//   现金 on the 20th of every odd month, spending 150 from it on the 25th of
//   every even month.
//   Once each: a card instalment purchase (03-08, 1200 in 6), a US-dollar card
//   purchase (04-12, USD 100) repaid from 外汇, a card purchase on the bill day
//   (05-05), a split (06-06), a reconciliation of 现金 (06-30, -20), fixed
//   deposits 整存整取 and 定活两便 placed from 工资卡 and a third one written off
//   (定期存单3), a life policy with cash value and a social-insurance policy, a
//   receivable 借给小李 with an advance reimbursed by 公司A, a valuable 钢琴
//   paid from 现金 and 工资卡 and linked to 房贷, a dividend on 600001, stock
//   600002 bought and wholly sold, a fund conversion 000009 -> 000011, a bond
//   with accrued interest, 12.3456 g of gold, a US-dollar bank product, an
//   other investment, an account group "家庭银行" of 工资卡 and 购物卡, a hidden
//   account (零钱罐) and a written-off one (定期存单3); then 2015-01-01 a
//   transfer 工资卡 -> 现金 800 and a future expense on 2015-02-01 (信用卡 -88).
//
// The figures the self-test checks are in FixtureFigures() below.
#pragma once

#include "VtClasses.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class TGlobalObject;

namespace vttest {

// One figure of the fixture: an account's quantity of a currency or an object
// at the end of 2013, at the end of 2014 and today (2015-01-15). Curr is the
// currency code for the accounts that hold several, Obje the object's code for
// a holding ("" for the account's own currency); Cost is the holding's cost
// at the same three dates ("" for money).
struct TFixtureFigure
{
    const char *Acct;
    const char *Curr;
    const char *Obje;
    const char *At2013;
    const char *At2014;
    const char *Today;
};

// Every figure, in account order.
const QList<TFixtureFigure> &FixtureFigures();

// The fixture's dates.
TDateTime FixtureToday();   // 2015-01-15
TDateTime FixtureEnd2013(); // 2013-12-31
TDateTime FixtureEnd2014(); // 2014-12-31

class TFixtureBook
{
public:
    // Copies the empty template (VtBlank.dll beside the program) to file,
    // opens it as the open book and writes both years. Raises EVtError when
    // the copy or a posting fails.
    explicit TFixtureBook(const QString &file);
    // Closes the book, opens again the book that was open before it, and
    // lets today go when no other fixture book lives.
    ~TFixtureBook();
    TFixtureBook(const TFixtureBook &) = delete;
    TFixtureBook &operator=(const TFixtureBook &) = delete;

    TGlobalObject *Global() const { return FGlobal.get(); }
    const QString &FileName() const { return FFileName; }

    // The accounts, objects and account groups it made, by name (accounts,
    // groups) or by code (securities, funds: "600001"; currencies: "USD");
    // raises for a name it did not make.
    int AcctID(const QString &name) const;
    int ObjeID(const QString &codeOrName) const;
    int GroupID(const QString &name) const;
    QStringList AcctNames() const { return FAcctOrder; }

    // Closes the book (it stays on disk); today stays pinned.
    void Close();

private:
    class Builder;
    friend class Builder;

    QString FFileName;
    TGlobalObject *FPrevious = nullptr;
    std::unique_ptr<TGlobalObject> FGlobal;
    QHash<QString, int> FAccts;
    QHash<QString, int> FObjes;
    QHash<QString, int> FGroups;
    QStringList FAcctOrder;
};

// Writes the fixture as a book file and closes it.
void MakeFixtureBook(const QString &file);

// The account of that name in the open book's account list; raises when
// there is none. For code that holds no TFixtureBook (a page under test).
int FixtureAcctID(const QString &name);

} // namespace vttest
