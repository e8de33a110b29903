// The fixture book: a household's two years (2013 and 2014) written through
// the model classes into a fresh copy of the empty template, for the tests
// and the screenshot programs that want a book with real history in it.
//
// While a TFixtureBook lives, today is pinned to 2015-01-15 and its book is
// the open book (VtGlobalObject). Everything is posted through the account
// items' and transaction classes' Add and the catalogues' UpdatePrice; the
// raw statements are the cost-apportionment row of TranCost and the loan's
// rate change in AcctRightDebtRate, which no model class writes. Building the
// same book twice gives the same rows, GUIDs apart.
//
// Each record is stored as its dialog stores it, so that a dialog opened on
// it from any register and confirmed unchanged writes the same rows again
// (registers.TestUnchangedSaveFixture* holds every record to that): a
// transfer has the receiving account on side A and CParam 1 (the dollars
// bought into 外汇 are such a transfer between two currencies, with the rate
// in Price); a premium carries its amount in Amount; a securities trade keeps
// its six-line fee detail in WParam (the whole fee as commission), other
// trades the default "0"; a dividend or interest has its money on side B
// only; the bank product's purchase has no price.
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
//               房贷 (52, borrowed, equal instalments), 基金 (21)
//   01-01 工资卡 -> 现金 1000            01-02 外汇 buys USD 1000 for 6000 from 工资卡
//                                              (a transfer between currencies)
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
//   each month: 工资卡 -> 现金 800 on the 1st; salary 10000 into 工资卡 (公司A,
//   月薪) and 200 into the social-insurance policy 养老保险 on the 5th; 现金
//   -300 meals on the 10th; the 房贷 instalment (ttPeriodPay) on the 10th,
//   500 principal and a month's interest on what is owed (6.0 percent, 5.4
//   from 07-01, also in the loan's rate table: 930.75 in the year); 信用卡 -400 groceries on the 15th; the
//   card bill repaid from 工资卡 on the 24th; 购物卡 (15) topped up 200 from
//   现金 on the 20th of the odd months and spending 150 on the 25th of the
//   even ones.
//   Once each: 02-14 零钱罐 (10) gets 50 from 现金 and is hidden; 定期存单3
//   (整存整取, 3 months) placed 2000 on 02-01, matured 05-01 with 15 interest
//   and so written off; 定期存单1 (整存整取, 12 months) 5000 on 03-01 and
//   定期存单2 (定活两便) 3000 on 04-01, from 工资卡; 寿险保单 (24, cash value)
//   2000 on 03-01; 600002 "东方电子" 200 bought 03-03 at 10 (fee 5) and sold
//   09-09 at 12 (fee 6); card instalments 03-08 (1200 in 6, first 04-05); a
//   bond 国债1401 (国债, 3 年, 10 on 03-20 at a clean 99.50 plus 1.20 accrued
//   interest, fee 5: 1012; interest 35 on 09-20); 12.3456 g of
//   黄金9999 at 250 on 04-15; USD 100 on the card 04-12, repaid from 外汇
//   05-20; a card purchase on the bill day 05-05 (250); a dividend of 25 on
//   600001 05-20; USD 500 of the dollar bank product 稳健美元 (中国银行,
//   4.2 percent expected) from 外汇 into 美元理财 (25, at 中国银行) 05-25;
//   5000 into the other investment 朋友餐馆 06-01; a split of 现金 06-06
//   (日常用品 120, 水果零食 80); a reconciliation of 现金 06-30 (-20); an
//   advance of 520 for 公司A on the receivable 应收公司A 06-18, reimbursed
//   07-08; 钢琴 (44) bought 08-08 for 20000 from 现金 (2000) and
//   工资卡 (18000), the asset of 房贷; a fund conversion 10-10, 1000 units of
//   000009 redeemed and 800 units of 000011 "成长优选" at 1.25 bought; the
//   account group 家庭银行 of 工资卡 and 购物卡.
//   After the year: 2015-01-01 工资卡 -> 现金 800, and 信用卡 -88 dated
//   2015-02-01 (entered ahead of its date).
//
// Every figure the self-test checks is in the table of FixtureFigures()
// below.
#pragma once

#include "VtClasses.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TGlobalObject;

namespace vttest {

// One figure of the fixture at the end of 2013, at the end of 2014 and today
// (2015-01-15), as decimal text. With Obje (an object's key, see ObjeID) it is
// the units the account holds of it, or with "cost:" before the key their
// cost; else with Curr (a currency code) the account's money in that
// currency; else the account's balance in its own currency (CalcBalance).
struct TFixtureFigure
{
    const char *Acct;
    const char *Curr;
    const char *Obje;
    const char *At2013;
    const char *At2014;
    const char *Today;
};

// Every figure, in the order the accounts were made.
inline const QList<TFixtureFigure> &FixtureFigures()
{
    // Account, currency or object, then the figure at the end of 2013, at the
    // end of 2014 and today. "cost:" before an object's code is the holding's
    // cost instead of its units.
    static const QList<TFixtureFigure> figures = {
        {"现金", "", "", "550", "3080", "3880"},
        {"工资卡", "", "", "14700", "72270.85", "71470.85"},
        {"信用卡", "CNY", "", "-200", "0", "0"},
        {"信用卡", "USD", "", "0", "0", "0"},
        {"外汇", "USD", "", "950", "350", "350"},
        {"外汇", "CNY", "", "0", "0", "0"},
        {"证券资金", "", "", "4242", "4656", "4656"},
        {"股票", "", "600001", "50", "50", "50"},
        {"股票", "", "cost:600001", "1002.5", "1002.5", "1002.5"},
        {"股票", "", "600002", "0", "0", "0"},
        {"股票", "", "cost:600002", "0", "0", "0"},
        {"房贷", "", "", "-19000", "-13000", "-13000"},
        {"基金", "", "000009", "3000", "2000", "2000"},
        {"基金", "", "cost:000009", "3000", "2000", "2000"},
        {"基金", "", "000011", "0", "800", "800"},
        {"基金", "", "cost:000011", "0", "1000", "1000"},
        {"购物卡", "", "", "0", "300", "300"},
        {"零钱罐", "", "", "0", "50", "50"},
        {"定期存单1", "", "", "0", "5000", "5000"},
        {"定期存单2", "", "", "0", "3000", "3000"},
        {"定期存单3", "", "", "0", "0", "0"},
        {"寿险保单", "", "", "0", "2000", "2000"},
        {"养老保险", "", "", "0", "2400", "2400"},
        {"应收公司A", "", "", "0", "0", "0"},
        {"钢琴", "", "", "0", "20000", "20000"},
        {"债券", "", "国债1401", "0", "10", "10"},
        {"债券", "", "cost:国债1401", "0", "1012", "1012"},
        {"黄金", "", "黄金9999", "0", "12.3456", "12.3456"},
        {"黄金", "", "cost:黄金9999", "0", "3086.4", "3086.4"},
        {"美元理财", "", "稳健美元", "0", "500", "500"},
        {"其它投资", "", "朋友餐馆", "0", "5000", "5000"},
    };
    return figures;
}

// The fixture's dates.
TDateTime FixtureToday();   // 2015-01-15
TDateTime FixtureEnd2013(); // 2013-12-31
TDateTime FixtureEnd2014(); // 2014-12-31

class TFixtureBook
{
public:
    // Copies the empty template (VtBlank.dll beside the program) to file,
    // which must not exist yet, opens it as the open book and writes both
    // years. Raises EVtError when the file exists, the copy fails or a
    // posting is refused; the book is then closed again.
    explicit TFixtureBook(const QString &file);
    // Closes the book, opens again the book that was open before it, and
    // lets today go when no other fixture book lives.
    ~TFixtureBook();
    TFixtureBook(const TFixtureBook &) = delete;
    TFixtureBook &operator=(const TFixtureBook &) = delete;

    TGlobalObject *Global() const { return FGlobal.get(); }
    const QString &FileName() const { return FFileName; }

    // The accounts, objects and account groups it made. Accounts and groups
    // by name; objects by code (securities and funds "600001", currencies
    // "USD") or, for bonds, gold, bank products and other investments, by
    // name ("国债1401", "黄金9999", "稳健美元", "朋友餐馆"). Raises for a
    // name it did not make.
    int AcctID(const QString &name) const;
    int ObjeID(const QString &codeOrName) const;
    int GroupID(const QString &name) const;
    QStringList AcctNames() const { return FAcctOrder; }

    // Adds a second foreign-exchange account 外汇2 (USD 1200 bought for 8400
    // on 2014-06-15) and an investment-type policy 美元保单 in dollars, paid
    // USD 1000 from 外汇2 on 2014-06-20 (外汇2 keeps USD 200). Not part of
    // the fixture's figures: the holdings tests add it to their own copy.
    void AddForeignHoldings();
    // Adds a second broker: 证券资金2 (2000 from 工资卡 on 2013-05-02) and
    // 股票2, which buys 40 of 600001 at 22 (fee 4) on 2013-05-03 and sells
    // 20 at 25 (fee 2) on 2013-08-01, so one object is held in two
    // accounts. Not part of the fixture's figures.
    void AddSecondBroker();

    // Closes the book (it stays on disk); today stays pinned.
    void Close();
    // Off for a book whose balances a test writes raw; otherwise a test
    // closing the book fails on every broken invariant.
    bool CheckAtClose = true;

private:
    class Builder;
    friend class Builder;
    void Build();

    QString FFileName;
    TGlobalObject *FPrevious = nullptr;
    std::unique_ptr<TGlobalObject> FGlobal;
    QHash<QString, int> FAccts;
    QHash<QString, int> FObjes;
    QHash<QString, int> FGroups;
    QStringList FAcctOrder;
};

// Writes the fixture as a new book file (see TFixtureBook) and closes it.
void MakeFixtureBook(const QString &file);

// The account of that name in the open book's account list; raises when
// there is none. For code that holds no TFixtureBook (a page under test).
int FixtureAcctID(const QString &name);

} // namespace vttest
