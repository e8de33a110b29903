/*
 * Builds a sample account book in a database file and reads expected figures back from it. The
 * constructor pins the program's clock, copies the blank template, opens it as the global book and
 * lets Builder write 2013, 2014 and the first weeks of 2015 through the program's own lists and
 * transaction classes. Builder stores the ids it gets in the book's maps by name, and later
 * postings look them up there, so accounts and objects must be made before a posting names them.
 * The global book and the pinned clock are shared by the whole process: Close() hands the first
 * back, and the last living book releases the second.
 */
#include "VtFixtureBook.h"
#include "VtFixtureFigure.h"

#include "VtAccount.h"
#include "VtBookInvariants.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtRelation.h"
#include "VtTranObject.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"

#include <QCoreApplication>
#include <QFile>

namespace vttest {

namespace {

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// Amounts are written as decimal text; a slip in one throws instead of posting some other amount.
Money M(const char *text)
{
    const std::optional<Money> value = Money::Parse(QString::fromLatin1(text));
    if (!value)
        throw EVtError(QStringLiteral("fixture: bad amount %1").arg(QString::fromLatin1(text)));
    return *value;
}

// What an income or expense may carry besides its amount.
struct TInex
{
    // Callers fill this with plain braces, so the order of the fields counts: {"公司A", "月薪"} is a
    // payee and a tag.
    const char *Payee = "";
    const char *Tag = "";
    const char *Place = "";
    int CurrID = 0; // 0: the account's own currency
};

} // namespace

// Lies between the transfer of 1 January 2015 and the card purchase of 1 February 2015, so the
// book has one posting in its past after the year's end and one in its future.
TDateTime FixtureToday()
{
    return Day(2015, 1, 15);
}

TDateTime FixtureEnd2013()
{
    return Day(2013, 12, 31);
}

TDateTime FixtureEnd2014()
{
    return Day(2014, 12, 31);
}

// ---------------------------------------------------------------------------
// Writing the book

class TFixtureBook::Builder
{
public:
    // Needs the book's global object to exist already. All that outlasts a Builder is kept in the
    // book, so a later Builder can carry on from an earlier one.
    explicit Builder(TFixtureBook &book) : B(book), G(*book.FGlobal) {}

    // Must run first: the other steps use its accounts, its dollar and its stock.
    void Year2013();
    void Year2014();
    void After2014();
    // Needs Year2013 for 工资卡 and the dollar, though its own postings are dated 2014.
    void ForeignHoldings();
    void SecondBroker();

private:
    // --- catalogues and accounts ---------------------------------------------------
    TAcctBasicItem *Account(int acctType, const QString &name, const std::function<void(TAcctBasicItem &)> &setup = {})
    {
        TAccount *list = AcctList(G);
        TAcctBasicItem *item = GetAcctItemClass(acctType)();
        // The class follows from the account type, which is why setup functions can cast the item
        // to the card, loan, slip or policy class.
        list->TVtCollection::Add(item);
        item->SetNameField(name);
        // Set before setup runs, so an account in another currency can replace it there, as 美元理财
        // does.
        item->SetCurrID(G.Code().SC_BASECURR());
        if (setup)
            setup(*item);
        // Comes after setup, so the account is added with its fields filled in; its id is read
        // afterwards.
        item->Add();
        B.FAccts.insert(name, item->ID());
        B.FAcctOrder << name;
        return item;
    }
    int Acct(const char *name) const { return B.AcctID(QString::fromUtf8(name)); }
    int Obje(const char *code) const { return B.ObjeID(QString::fromUtf8(code)); }

    // Type 0 is income and 1 expense. A missing category comes back as id 0, which must not reach
    // a posting.
    int Category(const char *name, int type) const
    {
        const int id = G.InexCategoryList()->GetIDByName(QString::fromUtf8(name), type);
        if (id == 0)
            throw EVtError(QStringLiteral("fixture: no category %1").arg(QString::fromUtf8(name)));
        return id;
    }
    int Income(const char *name) const { return Category(name, 0); }
    int Expense(const char *name) const { return Category(name, 1); }

    void Payee(const char *name) { G.ContactList()->QuickAdd(QString::fromUtf8(name), QStringLiteral("未分类")); }

    // --- transactions ----------------------------------------------------------------
    std::unique_ptr<TTransact> New(TTranType type, const TDateTime &date) const
    {
        std::unique_ptr<TTransact> t = CreateTransact(type, &G);
        t->SetTranDate(date);
        return t;
    }
    int Post(TTransact &t) const
    {
        // A refused posting stops the build with the rule's own message, so a book that gets built
        // has no posting missing.
        if (!t.Add())
            throw EVtError(QStringLiteral("fixture: %1 on %2 refused: %3")
                               .arg(GetTranTypeName(t.TranType()), t.TranDate().ToDateText(), t.RulesErrorMsg()));
        return t.TranID();
    }

    // A transaction between two accounts, not yet posted. Money leaves side
    // A (CreditA) and arrives on side B (DebitB); with intoA the other way
    // round (DebitA, CreditB). An empty name leaves that side empty.
    std::unique_ptr<TTransact> Pair(TTranType type, const TDateTime &date, const char *a, Money amountA, const char *b,
                                    Money amountB, bool intoA = false) const
    {
        auto t = New(type, date);
        t->SetAcctIDA(Acct(a));
        (intoA ? t->SetDebitA(amountA) : t->SetCreditA(amountA));
        // With an empty name amountB is ignored and side B keeps what the new transaction came
        // with.
        if (*b) {
            t->SetAcctIDB(Acct(b));
            (intoA ? t->SetCreditB(amountB) : t->SetDebitB(amountB));
        }
        return t;
    }
    // Money from one account to another, as the transfer dialog stores it:
    // the receiving account on side A, the paying one on side B, and CParam
    // 1 for one currency.
    int Transfer(const TDateTime &date, const char *from, const char *to, const char *amount)
    {
        // Moving 1000 from 工资卡 to 现金 becomes a debit of 1000 on side A for 现金 and a credit of 1000
        // on side B for 工资卡.
        auto t = Pair(ttTransfer, date, to, M(amount), from, M(amount), true);
        t->SetCParam(1);
        return Post(*t);
    }
    // Dollars bought into a foreign-exchange account with yuan from another,
    // as the transfer dialog stores it between two currencies: the dollars on
    // side A, the yuan on side B, the rate dollars per yuan.
    int BuyDollars(const TDateTime &date, const char *from, const char *to, const char *yuan, const char *dollars)
    {
        auto t = Pair(ttTransfer, date, to, M(dollars), from, M(yuan), true);
        t->SetCurrIDA(B.ObjeID(QStringLiteral("USD")));
        // 1000 dollars for 6000 yuan give about 0.1667, the inverse of the catalogue's price of
        // 6.0 yuan per dollar.
        t->SetPrice(M(dollars) / M(yuan));
        return Post(*t);
    }
    // Money paid from a money account into an account of another kind (a
    // deposit slip, a card's bill, an advance).
    int PayInto(TTranType type, const TDateTime &date, const char *into, const char *from, Money amount)
    {
        return Post(*Pair(type, date, into, amount, from, amount, true));
    }
    // A premium paid into a policy with a cash value, which grows by the
    // premium, as the premium dialog stores it (the premium in Amount).
    std::unique_ptr<TTransact> Premium(const TDateTime &date, const char *policy, const char *from, Money amount)
    {
        // Returned unposted, so a caller can still set the currencies, as ForeignHoldings does.
        auto t = Pair(ttInsurePay, date, policy, amount, from, amount, true);
        t->SetAmount(amount);
        return t;
    }
    // An income (into) or expense of one account on a category.
    int Inex(TTranType type, const TDateTime &date, const char *acct, const char *category, const char *amount,
             const TInex &extra)
    {
        const bool income = type == ttIncome;
        // Side B stays empty; the category stands in for the other account. An income debits the
        // account and an expense credits it.
        auto t = Pair(type, date, acct, M(amount), "", Money(), income);
        t->SetCategoryID(Category(category, income ? 0 : 1));
        if (extra.CurrID)
            t->SetCurrIDA(extra.CurrID);
        t->SetPayee(QString::fromUtf8(extra.Payee));
        t->SetTranTag(QString::fromUtf8(extra.Tag));
        t->SetTranPlace(QString::fromUtf8(extra.Place));
        return Post(*t);
    }
    // An instalment of 房贷 paid from 工资卡: principal and interest.
    int Instalment(const TDateTime &date, Money principal, Money interest)
    {
        // The two sides differ by the interest: with 1000 principal and 100 interest the loan is
        // debited 1000, 工资卡 credited 1100, and the fee holds the 100.
        auto t = Pair(ttPeriodPay, date, "房贷", principal, "工资卡", principal + interest, true);
        t->SetFee(interest);
        return Post(*t);
    }
    int Earn(const TDateTime &date, const char *acct, const char *category, const char *amount, TInex extra = {})
    {
        return Inex(ttIncome, date, acct, category, amount, extra);
    }
    int Spend(const TDateTime &date, const char *acct, const char *category, const char *amount, TInex extra = {})
    {
        return Inex(ttExpense, date, acct, category, amount, extra);
    }
    // A buy or sell of units of an object in an investment account against a
    // money account: amount is what the money account pays or receives;
    // wParam is what the trade keeps there (a bond's accrued interest).
    int Trade(TTranType type, const TDateTime &date, const char *inve, const char *obje, const char *quantity,
              const char *price, const char *fee, const char *amount, const char *money, const char *wParam = "")
    {
        // This first transaction is made just to ask its class for the direction and is then
        // dropped. The cast throws for a type that is not a buy or sell of an investment.
        const bool buy = dynamic_cast<TInveSellBuyTransact &>(*New(type, date)).SellBuyFlag() == ssbBuy;
        // The amount is not worked out here, so callers must pass one that fits quantity, price
        // and fee: 100 x 20 + 5 = 2005 for a buy, 50 x 25 - 3 = 1247 for a sell.
        auto t = Pair(type, date, inve, M(amount), money, M(amount), buy);
        t->SetObjeIDA(Obje(obje));
        t->SetQuantity(M(quantity));
        t->SetPrice(M(price));
        t->SetFee(M(fee));
        // A given text wins; without one, securities trades get a fee detail and the other kinds
        // leave the field alone.
        if (*wParam)
            t->SetWParam(QString::fromUtf8(wParam));
        else if (type == ttSecuBuy || type == ttSecuSell)
            t->SetWParam(SecuFeeDetail(M(fee)));
        return Post(*t);
    }
    // The six lines of a securities trade's fee detail (stamp tax,
    // commission, transfer fee, surcharge, settlement fee, trading levy) as
    // the dialog stores them, the whole fee as commission.
    static QString SecuFeeDetail(Money fee)
    {
        // The position in the list gives the meaning, so the fee has to stay on the second of the
        // six lines.
        return QStringList{QStringLiteral("0"), fee.ToString(), QStringLiteral("0"), QStringLiteral("0"),
                           QStringLiteral("0"), QStringLiteral("0")}
            .join(QLatin1Char('\n'));
    }
    // A dividend or interest of a holding paid into a money account: the
    // money on side B only, the holding's side empty.
    int Yield(TTranType type, const TDateTime &date, const char *inve, const char *obje, const char *category,
              const char *amount, const char *money)
    {
        // A zero amount on side A ties the payment to the investment account without moving money
        // there.
        auto t = Pair(type, date, inve, Money(), money, M(amount));
        t->SetObjeIDA(Obje(obje));
        t->SetCategoryID(Income(category));
        return Post(*t);
    }

    // A new catalogue object of a list, its price dated, remembered under key
    // (its code, or its name where the catalogue makes the code).
    template <class Item, class List>
    Item *Object(List *list, const char *key, const char *name, const char *code, const char *price,
                 const TDateTime &priceDate, const std::function<void(Item &)> &setup = {})
    {
        // The list type is a template parameter, so the word "template" is needed for the compiler
        // to read Add<Item> as a template call.
        auto *item = list->template Add<Item>();
        item->SetName(QString::fromUtf8(name));
        item->SetStandardCode(QString::fromUtf8(code));
        // A default that setup may replace, as the dollar bank product does. This sets the
        // currency's name; the currency id is left to setup.
        item->SetCurrName(QStringLiteral("人民币"));
        item->SetPrice(M(price));
        item->SetPriceDate(priceDate);
        if (setup)
            setup(*item);
        item->Add();
        // The id is read after Add(). This key is what Trade and Yield are given later, so it must
        // match their text exactly.
        B.FObjes.insert(QString::fromUtf8(key), item->ID());
        return item;
    }

    // Spreads the category line of an income or expense over months in whole
    // cents, the first taking what is left over, as the cost-apportionment
    // dialog saves them.
    void Apportion(int tranId, int categoryId, int months);

    TFixtureBook &B;
    TGlobalObject &G;
};

// Finds the line of the posting that stands on the category, whose id is in AcctID, and writes one
// TranCost row for each month.
void TFixtureBook::Builder::Apportion(int tranId, int categoryId, int months)
{
    auto q = G.OpenSql(QStringLiteral("SELECT * FROM TranBill WHERE TranID=:TranID AND AcctID=:AcctID"),
                       QVariantList{tranId, categoryId});
    if (q->IsEmpty())
        throw EVtError(QStringLiteral("fixture: no category line to apportion"));
    // All values are taken out of the query here, because it is closed before the inserts begin.
    const int billId = NullToInt(q->Value(QStringLiteral("ID")));
    const TDateTime first = NullToDate(q->Value(QStringLiteral("TranDate")));
    const Money debit = NullToCurr(q->Value(QStringLiteral("Debit")));
    const Money credit = NullToCurr(q->Value(QStringLiteral("Credit")));
    const QVariantList line{q->Value(QStringLiteral("TranType")),  q->Value(QStringLiteral("AcctID")),
                            q->Value(QStringLiteral("RelateAcct")), q->Value(QStringLiteral("CurrID"))};
    const QVariant objeId = q->Value(QStringLiteral("ObjeID"));
    const QVariant quantity = q->Value(QStringLiteral("Quantity"));
    const QVariant amount = q->Value(QStringLiteral("Amount"));
    const QVariant detailId = q->Value(QStringLiteral("DetailID"));
    G.CloseSql(q);

    // One of debit and credit is zero, so the sum is the line's amount whichever side it is on:
    // 1200 over 12 months gives 100 each.
    const QList<Money> parts = VtSpreadInstalments(debit + credit, months);
    TDateTime date = first;
    for (int k = 0; k < months; ++k) {
        // Each part goes to the side the original line used; the test on debit further down
        // decides which.
        const Money part = parts.at(k);
        G.ExecSql(QStringLiteral("INSERT INTO TranCost (BillID,TranID,TranDate,TranType,AcctID,"
                                 "RelateAcct,CurrID,Debit,Credit,ObjeID,Quantity,SoldQuantity,Amount,DetailID,AcctType)"
                                 " VALUES (:BillID,:TranID,:TranDate,:TranType,:AcctID,"
                                 ":RelateAcct,:CurrID,:Debit,:Credit,:ObjeID,:Quantity,0,:Amount,:DetailID,1)"),
                  QVariantList{billId, tranId, ToVariant(date), line[0], line[1], line[2], line[3],
                               ToVariant(debit.IsZero() ? Money() : part), ToVariant(debit.IsZero() ? part : Money()),
                               objeId, quantity, amount, detailId});
        // The fee of 25 January 2013 thus gets rows on the 25th of January to December, all within
        // the year.
        date = date.AddMonths(1);
    }
}

void TFixtureBook::Builder::Year2013()
{
    const int cny = G.Code().SC_BASECURR();
    // Given to the dollar by SetID below and passed straight to postings as their currency.
    const int usd = 50000002;

    // Reference data.
    TPriceHistory::Write(&G, TPriceHistoryKey{otCurrency, QStringLiteral("CNY")}, Day(2013, 1, 1), Money(1));
    // Written out instead of calling Object(), which sets no id and names the yuan as currency.
    auto *dollar = G.CurrencyList()->Add<TCurrencyItem>();
    dollar->SetID(usd);
    dollar->SetName(QStringLiteral("美元"));
    dollar->SetStandardCode(QStringLiteral("USD"));
    dollar->SetCurrName(QStringLiteral("美元"));
    dollar->SetPrice(M("6.0"));
    dollar->SetPriceDate(Day(2013, 1, 1));
    dollar->Add();
    B.FObjes.insert(QStringLiteral("USD"), usd);
    B.FObjes.insert(QStringLiteral("CNY"), cny);
    // These contacts are used as payees by the postings further down.
    for (const char *name : {"公司A", "张三", "超市"})
        Payee(name);

    // Accounts.
    Account(10, QStringLiteral("现金"));
    Account(11, QStringLiteral("工资卡"));
    Account(50, QStringLiteral("信用卡"), [](TAcctBasicItem &a) {
        auto &card = dynamic_cast<TAcctCardItem &>(a);
        card.SetBillDayField(5);
        card.SetPayLoanDayField(25);
    });
    Account(13, QStringLiteral("外汇"));
    // Made before 股票, which stores this account's id as its related account.
    TAcctBasicItem *secuCash = Account(14, QStringLiteral("证券资金"));
    Account(20, QStringLiteral("股票"), [secuCash](TAcctBasicItem &a) { a.SetRelateAcctField(secuCash->ID()); });
    Account(52, QStringLiteral("房贷"), [](TAcctBasicItem &a) {
        auto &loan = dynamic_cast<TAcctRightDebtItem &>(a);
        loan.SetRightDebtAttrField(1); // borrowed
        loan.SetPartyField(QStringLiteral("建设银行"));
        loan.SetLoanOpenDateField(Day(2013, 5, 10));
        loan.SetLoanMonthsField(240);
        // 240 monthly payments are 20 years, which agrees with the end date of 10 May 2033.
        loan.SetTotalTimes(240); // monthly over the whole term
        loan.SetLoanEndDateField(Day(2033, 5, 10));
        loan.SetLoanAmountField(M("20000"));
        // In percent a year: 20000 x 6 / 1200 = 100 is the interest of the first instalment below.
        loan.SetLoanAnnualRate(M("6"));
        loan.SetPayModeField(1); // equal instalments
        loan.SetPayPeriodField(1);
        loan.SetFirstPayDateField(Day(2013, 6, 10));
    });
    Account(21, QStringLiteral("基金"));

    // The year.
    Transfer(Day(2013, 1, 1), "工资卡", "现金", "1000");
    BuyDollars(Day(2013, 1, 2), "工资卡", "外汇", "6000", "1000");
    Earn(Day(2013, 1, 5), "工资卡", "工资收入", "10000", {"公司A", "月薪"});
    Spend(Day(2013, 1, 10), "现金", "早午晚餐", "300", {"张三", "", "店1"});
    Spend(Day(2013, 1, 20), "信用卡", "早午晚餐", "200");
    // The id is kept because the yearly fee is spread over twelve months on the next line.
    const int fee = Spend(Day(2013, 1, 25), "工资卡", "物业管理", "1200");
    Apportion(fee, Expense("物业管理"), 12);
    Spend(Day(2013, 2, 3), "现金", "公共交通", "150");
    Earn(Day(2013, 2, 20), "工资卡", "奖金收入", "2000", {"公司A"});
    // The currency is named here, so the 50 are dollars; 外汇 is left with 1000 - 50 = 950.
    Spend(Day(2013, 3, 15), "外汇", "早午晚餐", "50", {"", "", "", usd});

    // Catalogued before its first trade, because Trade looks the code up and throws when it is
    // missing.
    auto *stock = Object<TSecurityItem>(G.SecurityList(), "600001", "华夏股份", "600001", "18", Day(2013, 3, 31));

    Transfer(Day(2013, 4, 1), "工资卡", "证券资金", "5000");
    // 100 x 20 plus the fee of 5.
    Trade(ttSecuBuy, Day(2013, 4, 2), "股票", "600001", "100", "20", "5", "2005", "证券资金");
    // Uses the default direction: the loan account is credited, which makes it a debt of 20000,
    // and 工资卡 receives the money.
    Post(*Pair(ttBorrow, Day(2013, 5, 10), "房贷", M("20000"), "工资卡", M("20000")));
    // Leaves 19000 owed, the figure Year2014 starts from; change both together.
    Instalment(Day(2013, 6, 10), M("1000"), M("100"));
    // 50 x 25 less the fee of 3. The other 50 shares stay for 2014.
    Trade(ttSecuSell, Day(2013, 6, 30), "股票", "600001", "50", "25", "3", "1247", "证券资金");
    G.SecurityList()->UpdatePrice(stock->ID(), M("25"), Day(2013, 6, 30));

    G.CurrencyList()->UpdatePrice(usd, M("6.5"), Day(2013, 7, 1));
    Object<TOpenFundItem>(G.OpenFundList(), "000009", "现金宝货币", "000009", "1", Day(2013, 7, 1),
                          [](TOpenFundItem &f) { f.SetObjectClass(QStringLiteral("货币型")); });
    Trade(ttFundBuy, Day(2013, 7, 1), "基金", "000009", "3000", "1", "0", "3000", "工资卡");

    G.SecurityList()->UpdatePrice(stock->ID(), M("22"), Day(2013, 9, 30));
    // The last price of the year values the 50 shares left at 1200.
    G.SecurityList()->UpdatePrice(stock->ID(), M("24"), Day(2013, 12, 31));
    // At this rate the 950 dollars in 外汇 are worth 6650 yuan at the year's end; at the rate of
    // July they would be 6175.
    G.CurrencyList()->UpdatePrice(usd, M("7.0"), Day(2013, 12, 31));
}

void TFixtureBook::Builder::Year2014()
{
    const int usd = B.ObjeID(QStringLiteral("USD"));
    auto D = [](int m, int d) { return Day(2014, m, d); };

    // New accounts of the year.
    Account(15, QStringLiteral("购物卡"));
    Account(10, QStringLiteral("零钱罐"));
    auto fix = [](int type, int months, const TDateTime &open, const char *amount) {
        // The inner function copies what it uses, because the parameters of the outer one are gone
        // by the time Account() calls it.
        return [=](TAcctBasicItem &a) {
            auto &slip = dynamic_cast<TAcctFixItem &>(a);
            slip.SetFixType(type);
            slip.SetFixMonthField(months);
            slip.SetFixAmountField(M(amount));
            slip.SetFixOpenDateField(open);
            // A slip without a term gets the latest possible date. 定期存单3, opened on 1 February for
            // 3 months, ends on 1 May, the day it is paid out below.
            slip.SetFixEndDateField(months ? open.AddMonths(months) : MaxDate());
            slip.SetInstitutionField(QStringLiteral("工商银行"));
        };
    };
    // These fields only describe the slips; the money comes with the deposits further down, whose
    // amounts and dates must agree with them.
    Account(12, QStringLiteral("定期存单1"), fix(0, 12, D(3, 1), "5000")); // 整存整取
    Account(12, QStringLiteral("定期存单2"), fix(2, 0, D(4, 1), "3000"));  // 定活两便
    Account(12, QStringLiteral("定期存单3"), fix(0, 3, D(2, 1), "2000"));
    Account(24, QStringLiteral("寿险保单"), [](TAcctBasicItem &a) {
        auto &policy = dynamic_cast<TAcctInsureItem &>(a);
        policy.SetInsureClassField(QStringLiteral("人身保险"));
        policy.SetInsureTypeField(QStringLiteral("寿险"));
        policy.SetInsurerField(QStringLiteral("平安保险"));
        policy.SetInsureAmountField(M("100000"));
        policy.SetInsureOpenDateField(Day(2014, 3, 1));
        policy.SetFeeYearField(20);
        policy.SetCashValueField(true);
    });
    Account(24, QStringLiteral("养老保险"), [](TAcctBasicItem &a) {
        auto &policy = dynamic_cast<TAcctInsureItem &>(a);
        policy.SetInsureClassField(QStringLiteral("社会保险"));
        policy.SetInsureTypeField(QStringLiteral("养老保险"));
        policy.SetInsureOpenDateField(Day(2014, 1, 1));
        policy.SetCashValueField(true);
    });
    Account(43, QStringLiteral("应收公司A"), [](TAcctBasicItem &a) {
        dynamic_cast<TAcctRightDebtItem &>(a).SetPartyField(QStringLiteral("公司A"));
    });
    Account(44, QStringLiteral("钢琴"));
    Account(22, QStringLiteral("债券"));
    Account(26, QStringLiteral("黄金"));
    Account(25, QStringLiteral("美元理财"), [usd](TAcctBasicItem &a) {
        // Replaces the base currency that Account() has just set.
        a.SetCurrID(usd);
        a.SetInstitutionField(QStringLiteral("中国银行"));
    });
    Account(23, QStringLiteral("其它投资"));

    // Routine, month by month.
    TAcctBasicItem *loan = AcctList(G)->FindItemID(Acct("房贷"));
    // Kept for the whole year: the monthly interest reads its rate, July changes it, and the piano
    // is linked to it at the end.
    auto &debt = dynamic_cast<TAcctRightDebtItem &>(*loan);
    // The 20000 borrowed less the 1000 of principal repaid in June 2013.
    Money owed = M("19000");
    for (int m = 1; m <= 12; ++m) {
        Transfer(D(m, 1), "工资卡", "现金", "800");
        Earn(D(m, 5), "工资卡", "工资收入", "10000", {"公司A", "月薪"});
        Post(*Premium(D(m, 5), "养老保险", "工资卡", M("200")));
        Spend(D(m, 10), "现金", "早午晚餐", "300");
        // Stands before the instalment, so July's interest is already worked out at the new rate.
        if (m == 7) {
            // The loan's rate falls from 6.0 to 5.4 percent: a line of the
            // rate table from that day, and the account's current rate.
            G.ExecSql(QStringLiteral("INSERT INTO AcctRightDebtRate (AcctID,ChangeDate,AnnualRate) VALUES (:A,:D,5.4)"),
                      QVariantList{debt.ID(), ToVariant(D(7, 1))});
            // The instalment below reads this field and not the rate table, so both have to
            // change.
            debt.SetLoanAnnualRate(M("5.4"));
            debt.Update();
        }
        // The rate is a yearly percentage, hence 12 x 100 = 1200. January gives 19000 x 6 / 1200 =
        // 95, July 16000 x 5.4 / 1200 = 72.
        Instalment(D(m, 10), M("500"), RoundToCents(owed * debt.LoanAnnualRate() / Money(1200)));
        // Falls after the interest is taken, which is due on the debt before the payment. Twelve
        // payments leave 13000.
        owed = owed - M("500");
        Spend(D(m, 15), "信用卡", "水果零食", "400");
        // Six top-ups of 200 against six purchases of 150 leave 300 on 购物卡 at the end of the year.
        if (m % 2 == 1)
            Transfer(D(m, 20), "现金", "购物卡", "200");
        else
            Spend(D(m, 25), "购物卡", "日常用品", "150");
        // The card's bill: the groceries, the instalments of April to
        // September, the bill-day purchase in May and 2013's last 200.
        Money repay = M("400");
        // January pays 400 + 200 = 600.
        if (m == 1)
            repay = repay + M("200");
        if (m >= 4 && m <= 9)
            repay = repay + M("200");
        // May is the largest bill: 400 + 200 + 250 = 850.
        if (m == 5)
            repay = repay + M("250");
        // The year's payments come to 6450, just what was charged in yuan, 2013's 200 included. A
        // new yuan purchase on the card needs its share added above. The dollar purchase is repaid
        // separately.
        PayInto(ttCardPay, D(m, 24), "信用卡", "工资卡", repay);
    }

    // Once each.
    Transfer(D(2, 14), "现金", "零钱罐", "50");
    // Hidden after it got its 50, so the book has a hidden account with money in it.
    AcctList(G)->FindItemID(Acct("零钱罐"))->SetHide(true);

    PayInto(ttFixDeposit, D(2, 1), "定期存单3", "工资卡", M("2000"));
    {
        // Matures with its interest and is closed.
        auto t = Pair(ttFixExtend, D(5, 1), "定期存单3", M("2000"), "工资卡", M("2015"));
        // The slip gives up 2000 and 工资卡 receives 2015; the difference is the interest, held in
        // the fee field.
        t->SetFee(M("15"));
        Post(*t);
    }
    PayInto(ttFixDeposit, D(3, 1), "定期存单1", "工资卡", M("5000"));
    PayInto(ttFixDeposit, D(4, 1), "定期存单2", "工资卡", M("3000"));
    Post(*Premium(D(3, 1), "寿险保单", "工资卡", M("2000")));

    // Stock: a dividend, and a second stock bought and wholly sold.
    const int stock = Obje("600001");
    auto *second = Object<TSecurityItem>(G.SecurityList(), "600002", "东方电子", "600002", "10", D(3, 3));
    // 200 x 10 + 5 = 2005.
    Trade(ttSecuBuy, D(3, 3), "股票", "600002", "200", "10", "5", "2005", "证券资金");
    Yield(ttSecuBonus, D(5, 20), "股票", "600001", "股息红利", "25", "证券资金");
    // 200 x 12 - 6 = 2394 for all 200 shares, so nothing of this stock is left at the year's end.
    Trade(ttSecuSell, D(9, 9), "股票", "600002", "200", "12", "6", "2394", "证券资金");
    G.SecurityList()->UpdatePrice(second->ID(), M("12"), D(9, 9));
    const char *quarters[] = {"26", "23", "27", "28"};
    for (int q = 0; q < 4; ++q) {
        // The last day of the quarter: for q = 0 the 1st of March, a month on, a day back, is 31
        // March; q = 3 gives 31 December.
        const TDateTime end = TDateTime::Encode(2014, 3 * q + 3, 1).AddMonths(1).AddDays(-1);
        // The last of these prices values the 50 remaining shares of 600001 at 50 x 28 = 1400.
        G.SecurityList()->UpdatePrice(stock, M(quarters[q]), end);
    }

    // Card: instalments, a dollar purchase repaid from 外汇, a purchase on the bill day.
    {
        TCardPeriodTransact t(&G);
        t.SetTranDate(D(3, 8));
        t.SetAcctIDA(Acct("信用卡"));
        t.SetCategoryID(Expense("数码装备"));
        t.SetCreditA(M("1200"));
        t.SetComment(QStringLiteral("笔记本电脑分6期"));
        // The first of six instalments of 1200 / 6 = 200 falls on the card's bill day in April.
        // The monthly loop repays them from April to September, so both must change together.
        t.TranCP.FirstDate = D(4, 5);
        t.TranCP.TotalPeriods = 6;
        Post(t);
    }
    Spend(D(4, 12), "信用卡", "旅游度假", "100", {"", "", "", usd});
    {
        auto t = Pair(ttCardPay, D(5, 20), "信用卡", M("100"), "外汇", M("100"), true);
        // Both sides are set to dollars, so the dollar purchase of April is settled in its own
        // currency without an exchange.
        t->SetCurrIDA(usd);
        t->SetCurrIDB(usd);
        Post(*t);
    }
    // Dated on the card's bill day, the 5th; the loop above repays it on 24 May.
    Spend(D(5, 5), "信用卡", "衣服裤子", "250");

    // A split and a reconciliation of the cash.
    {
        TSplitTransact t(&G);
        t.SetTranDate(D(6, 6));
        t.SetAcctIDA(Acct("现金"));
        t.SetCreditA(M("200"));
        // The four lists run in parallel: the first entries make one part, the second entries the
        // other. The values must add up to the credited amount, 120 + 80 = 200.
        t.CategoryList() << QString::number(Expense("日常用品")) << QString::number(Expense("水果零食"));
        t.ValueList() << QStringLiteral("120") << QStringLiteral("80");
        t.ContactList() << QStringLiteral("超市") << QStringLiteral("超市");
        t.CommentList() << QStringLiteral("纸巾洗衣液") << QStringLiteral("水果");
        Post(t);
    }
    // Lowers the cash by 20 with no other account involved.
    Post(*Pair(ttBalance, D(6, 30), "现金", M("20"), "", Money()));

    // An advance for 公司A, reimbursed.
    int advance = 0;
    {
        auto t = Pair(ttPayForRepaid, D(6, 18), "应收公司A", M("520"), "工资卡", M("520"), true);
        t->SetPayee(QStringLiteral("公司A"));
        t->SetComment(QStringLiteral("出差垫付"));
        // The id is needed below to load the advance again once it is settled.
        advance = Post(*t);
    }
    {
        // The reverse of the advance: the same 520 leave 应收公司A and return to 工资卡, which brings the
        // claim to zero.
        auto t = Pair(ttReimburse, D(7, 8), "应收公司A", M("520"), "工资卡", M("520"));
        t->SetAmount(M("520"));
        t->SetPayee(QStringLiteral("公司A"));
        const int reimbursed = Post(*t);
        // The settled advance names its reimbursement, as the settling dialog leaves it.
        auto a = CreateTransact(ttPayForRepaid, &G);
        // The reimbursement has to be posted first, since its id goes into the advance. The stored
        // advance is loaded and modified, so no second one arises.
        a->LoadByID(advance);
        a->SetCParam(reimbursed);
        if (!a->Modify())
            throw EVtError(QStringLiteral("fixture: the advance was not settled: ") + a->RulesErrorMsg());
    }

    // A valuable paid from two money accounts, linked to the loan.
    {
        auto t = Pair(ttValuableBuy, D(8, 8), "钢琴", M("20000"), "", Money(), true);
        // Side B is empty because these three parallel lists name the payers: 2000 from 现金 and
        // 18000 from 工资卡 make the 20000.
        t->AcctList << QString::number(Acct("现金")) << QString::number(Acct("工资卡"));
        t->AmountList << QStringLiteral("2000") << QStringLiteral("18000");
        t->CurrList << QString::number(G.Code().SC_BASECURR()) << QString::number(G.Code().SC_BASECURR());
        Post(*t);
        debt.SetLoanAssetID(Acct("钢琴"));
    }

    // Fund conversion 000009 -> 000011, booked as a redemption and a purchase.
    Object<TOpenFundItem>(G.OpenFundList(), "000011", "成长优选", "000011", "1.25", D(10, 10),
                          [](TOpenFundItem &f) { f.SetObjectClass(QStringLiteral("股票型")); });
    // 1000 units at 1 go out and 800 at 1.25 come in, both worth 1000, so 工资卡 is unchanged after
    // the pair. 2000 units of 000009 remain.
    Trade(ttFundSell, D(10, 10), "基金", "000009", "1000", "1", "0", "1000", "工资卡");
    Trade(ttFundBuy, D(10, 10), "基金", "000011", "800", "1.25", "0", "1000", "工资卡");

    // A bond bought with accrued interest, and its interest.
    Object<TBondItem>(G.BondList(), "国债1401", "国债1401", "", "100", D(3, 20),
                                   [&](TBondItem &b) {
                                       // The code is left empty, so the bond is known by its name,
                                       // which is also its key.
                                       b.SetCurrID(G.Code().SC_BASECURR());
                                       b.SetBondType(QStringLiteral("国债"));
                                       b.SetParValue(M("100"));
                                       b.SetAnnualRate(M("3.5"));
                                       b.SetBondTerm(3);
                                       b.SetTermUnit(QStringLiteral("年"));
                                       b.SetPubDate(D(3, 1));
                                       b.SetEndDate(Day(2017, 3, 1));
                                   });
    // 10 at a clean price of 99.50 plus 1.20 accrued interest, fee 5.
    Trade(ttBondBuy, D(3, 20), "债券", "国债1401", "10", "100.7", "5", "1012", "工资卡", "1.20");
    // Ten bonds with a par value of 100 at 3.5 percent give 35.
    Yield(ttBondBonus, D(9, 20), "债券", "国债1401", "利息收入", "35", "工资卡");

    // Gold, a dollar bank product and another investment.
    Object<TGoldItem>(G.GoldList(), "黄金9999", "黄金9999", "黄金9999", "250", D(4, 15));
    // 12.3456 x 250 = 3086.4, a holding with four decimals whose cost still comes out in whole
    // cents.
    Trade(ttGoldBuy, D(4, 15), "黄金", "黄金9999", "12.3456", "250", "0", "3086.4", "工资卡");
    Object<TBankFinanceItem>(G.BankFinanceList(), "稳健美元", "稳健美元", "", "1", D(5, 25),
                             [&](TBankFinanceItem &b) {
                                 // The currency's id and its name are separate fields; both
                                 // replace the yuan here.
                                 b.SetCurrID(usd);
                                 b.SetCurrName(QStringLiteral("美元"));
                                 b.SetCompany(QStringLiteral("中国银行"));
                                 b.SetBeginDate(D(5, 25));
                                 b.SetEndDate(Day(2015, 5, 25));
                                 b.SetMarginRate(M("4.2"));
                             });
    {
        // Written out because Trade() sets no currency, and the paying side has to be in dollars.
        // 外汇 falls from 850 to 350.
        auto t = Pair(ttBankBuy, D(5, 25), "美元理财", M("500"), "外汇", M("500"), true);
        t->SetObjeIDA(Obje("稳健美元"));
        t->SetQuantity(M("500"));
        t->SetCurrIDB(usd);
        Post(*t);
    }
    Object<TOtherInveItem>(G.OtherInveList(), "朋友餐馆", "朋友餐馆", "", "1", D(6, 1),
                           [&](TOtherInveItem &o) { o.SetCurrID(G.Code().SC_BASECURR()); });
    Trade(ttOtherInveBuy, D(6, 1), "其它投资", "朋友餐馆", "5000", "1", "0", "5000", "工资卡");

    // An account group of two accounts.
    auto *group = AcctGroupList(G)->Add<TAcctGroupItem>();
    group->SetName(QStringLiteral("家庭银行"));
    group->Add();
    // Recorded after Add(), which has to come before the accounts are given the group's id.
    B.FGroups.insert(group->Name(), group->ID());
    for (const char *name : {"工资卡", "购物卡"})
        AcctList(G)->FindItemID(Acct(name))->SetGroupID(group->ID());
}

void TFixtureBook::Builder::After2014()
{
    // Dated between the end of 2014 and the pinned today, so 现金 differs by 800 between those two
    // days.
    Transfer(Day(2015, 1, 1), "工资卡", "现金", "800");
    Spend(Day(2015, 2, 1), "信用卡", "手机费", "88"); // entered ahead of its date
}

// Adds dollars held outside the accounts of the main build, in a second 外汇 account and in a
// policy.
void TFixtureBook::Builder::ForeignHoldings()
{
    const int usd = Obje("USD");
    Account(13, QStringLiteral("外汇2"));
    // 8400 yuan for 1200 dollars is a rate of 7, the last one in the catalogue.
    BuyDollars(Day(2014, 6, 15), "工资卡", "外汇2", "8400", "1200");
    Account(24, QStringLiteral("美元保单"), [usd](TAcctBasicItem &a) {
        a.SetCurrID(usd);
        auto &policy = dynamic_cast<TAcctInsureItem &>(a);
        policy.SetInsureClassField(QStringLiteral("投资型保险"));
        policy.SetInsureTypeField(QStringLiteral("万能险"));
        policy.SetInsureOpenDateField(Day(2014, 6, 20));
        policy.SetCashValueField(true);
    });
    auto t = Premium(Day(2014, 6, 20), "美元保单", "外汇2", M("1000"));
    // Premium() sets no currencies, so both sides are marked as dollars before posting. 200
    // dollars stay in 外汇2.
    t->SetCurrIDA(usd);
    t->SetCurrIDB(usd);
    Post(*t);
}

// Holds 600001 in a second account beside 股票, so one stock has two separate holdings with costs of
// their own.
void TFixtureBook::Builder::SecondBroker()
{
    TAcctBasicItem *money = Account(14, QStringLiteral("证券资金2"));
    Account(20, QStringLiteral("股票2"), [money](TAcctBasicItem &a) { a.SetRelateAcctField(money->ID()); });
    Transfer(Day(2013, 5, 2), "工资卡", "证券资金2", "2000");
    // 40 x 22 + 4 = 884.
    Trade(ttSecuBuy, Day(2013, 5, 3), "股票2", "600001", "40", "22", "4", "884", "证券资金2");
    // 20 x 25 - 2 = 498. It leaves 20 shares in 股票2 and 2000 - 884 + 498 = 1614 in 证券资金2.
    Trade(ttSecuSell, Day(2013, 8, 1), "股票2", "600001", "20", "25", "2", "498", "证券资金2");
}

void TFixtureBook::AddSecondBroker()
{
    Builder builder(*this);
    VtInTrans(*FGlobal, QStringLiteral("VtFixtureBook"), QStringLiteral("TFixtureBook.SecondBroker"),
              [&] { builder.SecondBroker(); });
}

void TFixtureBook::AddForeignHoldings()
{
    Builder builder(*this);
    VtInTrans(*FGlobal, QStringLiteral("VtFixtureBook"), QStringLiteral("TFixtureBook.ForeignHoldings"),
              [&] { builder.ForeignHoldings(); });
}

// ---------------------------------------------------------------------------

namespace {
// Fixture books alive; today is let go when the last one goes.
int LiveBooks = 0;
} // namespace

// The global book of this moment is remembered before Build() replaces it, so Close() can put it
// back.
TFixtureBook::TFixtureBook(const QString &file) : FFileName(file), FPrevious(VtGlobalObject())
{
    ++LiveBooks;
    // Pinned before the first write, so whatever asks for the current date during the build gets
    // the fixture's day.
    TDateTime::PinNow(FixtureToday());
    try {
        Build();
    } catch (...) {
        // A half-written fixture is nobody's book: close it and let today go.
        Close();
        // A constructor that throws gets no destructor call, so the count and the clock have to be
        // undone here.
        if (--LiveBooks == 0)
            TDateTime::PinNow(std::nullopt);
        throw;
    }
}

void TFixtureBook::Build()
{
    // Despite its extension this is the blank database; it must lie beside the test program.
    const QString blank = QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll");
    // QFile::copy never replaces a file: an existing book at that path stays.
    if (QFile::exists(FFileName))
        throw EVtError(QStringLiteral("fixture: %1 exists already").arg(FFileName));
    if (!QFile::copy(blank, FFileName))
        throw EVtError(QStringLiteral("fixture: cannot copy the template %1 to %2").arg(blank, FFileName));
    // The copy takes over the template's permissions, so a read-only template would give a book
    // that cannot be written.
    QFile::setPermissions(FFileName, QFile::ReadOwner | QFile::WriteOwner);
    FGlobal = std::make_unique<TGlobalObject>();
    FGlobal->OpenDB(FFileName);
    // Done before the builder starts, so code that asks for the global book during the build finds
    // this one.
    SetVtGlobalObject(FGlobal.get());

    Builder builder(*this);
    VtInTrans(*FGlobal, QStringLiteral("VtFixtureBook"), QStringLiteral("TFixtureBook.Year2013"),
              [&] { builder.Year2013(); });
    // A second transaction, entered once 2013 is written, because these postings rely on its
    // accounts and objects.
    VtInTrans(*FGlobal, QStringLiteral("VtFixtureBook"), QStringLiteral("TFixtureBook.Year2014"), [&] {
        builder.Year2014();
        builder.After2014();
    });
}

TFixtureBook::~TFixtureBook()
{
    Close();
    // Another living book still needs the pinned day, so the clock is released with the last one.
    if (--LiveBooks == 0)
        TDateTime::PinNow(std::nullopt);
}

void TFixtureBook::Close()
{
    // Makes a second call harmless and covers a build that failed before the book was opened.
    if (!FGlobal)
        return;
    // The check reads the database, so it has to come before the book is let go.
    if (CheckAtClose)
        CheckBookAtTeardown(FGlobal.get(), "the fixture book");
    // If another book has since become the global one, it stays. The switch comes before the
    // reset, so the global pointer does not point at a deleted object.
    if (VtGlobalObject() == FGlobal.get())
        SetVtGlobalObject(FPrevious);
    FGlobal.reset();
}

namespace {
// Throws on an unknown name, so a misspelt one shows at once and not as an id of 0 in some later
// query.
int Lookup(const QHash<QString, int> &names, const QString &name, const char *what)
{
    const auto it = names.constFind(name);
    if (it == names.cend())
        throw EVtError(QStringLiteral("fixture: no %1 %2").arg(QString::fromLatin1(what), name));
    return it.value();
}
} // namespace

int TFixtureBook::AcctID(const QString &name) const
{
    return Lookup(FAccts, name, "account");
}

// Takes the key the object was stored under: "600001" or "USD" for a code, "国债1401" where the name
// serves.
int TFixtureBook::ObjeID(const QString &codeOrName) const
{
    return Lookup(FObjes, codeOrName, "object");
}

int TFixtureBook::GroupID(const QString &name) const
{
    return Lookup(FGroups, name, "account group");
}

// The book closes on return, which brings back the earlier global book; the finished file stays on
// disk.
void MakeFixtureBook(const QString &file)
{
    TFixtureBook book(file);
}

// Asks the open global book and not a TFixtureBook, so it also works on a fixture file that was
// opened by other means.
int FixtureAcctID(const QString &name)
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        throw EVtError(QStringLiteral("fixture: no book is open"));
    TAcctBasicItem *item = AcctList(*global)->FindItemName(name);
    if (!item)
        throw EVtError(QStringLiteral("fixture: no account %1").arg(name));
    return item->ID();
}

// Reads one figure as of the end of a day. An object in the figure comes first, then a currency;
// with neither it is the account's own balance.
Money FixtureFigureIn(TGlobalObject &g, const TFixtureFigure &f, const TDateTime &date)
{
    const TAcctBasicItem *account = AcctList(g)->FindItemName(QString::fromUtf8(f.Acct));
    if (!account)
        throw EVtError(QStringLiteral("没有账户：") + QString::fromUtf8(f.Acct));
    // Compared with "<" against the start of the next day, so a posting with a time of day on the
    // date itself still counts.
    const QVariant bound = ToVariant(date.DateOnly().AddDays(1));
    // Accepts a code or a name. MIN yields a single value: the lowest id of several matches, or
    // NULL when there is none.
    auto objeId = [&](const QString &key) {
        return NullToInt(g.SqlOneValue(QStringLiteral("SELECT MIN(ObjeID) FROM ObjeList WHERE StandardCode=:C OR ObjeName=:N"),
                                       QVariantList{key, key}));
    };
    QString obje = QString::fromUtf8(f.Obje);
    // "cost:600001" asks for the sum of Amount instead of Quantity; the prefix of 5 letters is cut
    // off before the lookup.
    const bool cost = obje.startsWith(QLatin1String("cost:"));
    if (cost)
        obje = obje.mid(5);
    if (!obje.isEmpty())
        return NullToCurr(g.SqlOneValue(
            QStringLiteral("SELECT SUM(%1) FROM TranBill WHERE AcctID=:A AND ObjeID=:O AND AcctType=0 AND TranDate<:D")
                .arg(cost ? QStringLiteral("Amount") : QStringLiteral("Quantity")),
            QVariantList{account->ID(), objeId(obje), bound}));
    // The balance of the account in one currency: for 外汇 in USD at the end of 2013 that is 1000 -
    // 50 = 950.
    if (*f.Curr)
        return NullToCurr(g.SqlOneValue(
            QStringLiteral("SELECT SUM(Debit-Credit) FROM TranBill WHERE AcctID=:A AND CurrID=:C AND AcctType=0"
                           " AND TranDate<:D"),
            QVariantList{account->ID(), objeId(QString::fromUtf8(f.Curr)), bound}));
    return account->CalcBalance(date);
}

} // namespace vttest
