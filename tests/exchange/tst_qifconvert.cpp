/*
 * Checks the conversion between QIF text and the ledger in both directions, mostly by loading a
 * text into a TQifAPI, running its readers on a fresh book and comparing the stored rows. Lists
 * such as categories and accounts are read first, then transactions, both inside one RunImport
 * that links what it booked or rolls everything back. Export tests post transactions through the
 * ledger's own classes and compare the written text, or read it into a second book. Refused
 * records are compared by their line in the file, so editing a sample text shifts the expected
 * line numbers.
 */
#include "VtError.h"
#include "VtExchangeTestKit.h"
#include "VtQifAPI.h"
#include "VtRelation.h"
#include "VtTest.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"
#include "VtTransactTransfer.h"

using namespace exchangetest;

namespace {

// The type number picks the item's class, and the qualified call uses the base collection's Add,
// which takes a ready item. The name is set before the item's own Add, and the ID is read by
// callers only after this returns.
TAcctBasicItem *NewAccount(TGlobalObject &global, int acctType, const QString &name)
{
    TAccount *list = AcctList(global);
    TAcctBasicItem *item = GetAcctItemClass(acctType)();
    list->TVtCollection::Add(item);
    item->SetNameField(name);
    item->Add();
    return item;
}

// The parse result is dereferenced unchecked, so only a valid amount may be passed. It serves
// amounts with cents; whole ones use Money directly.
Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// A book with a cash account, a current account, a credit card, a loan and
// a securities account whose money side is a securities cash account.
struct QifBook
{
    VtTestBook Book;
    // These point to items in the account list of the open book. After a Reopen they must not be
    // used; accountReader looks its account up again for that reason.
    TAcctBasicItem *Cash, *Bank, *Card, *Debt, *Secu, *SecuCash;

    QifBook()
    {
        TGlobalObject &g = *Book.Global();
        // The numbers 10, 11, 50, 52 and 20 are the kinds that KindOfTypeWord gives for Cash,
        // Bank, CCard, Oth L and Port.
        Cash = NewAccount(g, 10, QStringLiteral("现金"));
        Bank = NewAccount(g, 11, QStringLiteral("工商银行"));
        Card = NewAccount(g, 50, QStringLiteral("信用卡"));
        Debt = NewAccount(g, 52, QStringLiteral("房贷"));
        SecuCash = NewAccount(g, 14, QStringLiteral("证券资金"));
        Secu = NewAccount(g, 20, QStringLiteral("证券账户"));
        // Links the two accounts by ID, so both must exist by now. A trade that names no money
        // account falls back on this link, as the sale in investmentRecords does.
        Secu->SetRelateAcct(SecuCash->ID());
    }
    TGlobalObject &G() { return *Book.Global(); }
};

// The transactions of an account as "type|debitA|creditA|debitB|creditB|category|payee|comment|check",
// the account on side A.
QStringList TranRows(TGlobalObject &g, int acctId)
{
    QStringList rows;
    // The left joins keep transactions that have no category or detail; an inner join would drop
    // plain deposits and withdrawals. Ordering by ID gives the order of entry, not of date. A
    // transfer that has the account on side B is not listed.
    auto q = g.OpenSql(QStringLiteral("SELECT r.TranType,r.DebitA,r.CreditA,r.DebitB,r.CreditB,c.CategoryName,d.Payee,"
                                      "d.Comment,r.CheckFlag,r.TranDate FROM TranRecord r"
                                      " LEFT JOIN TranDetail d ON r.DetailID=d.DetailID"
                                      " LEFT JOIN InexCategory c ON d.CategoryID=c.CategoryID"
                                      " WHERE r.AcctIDA=:A ORDER BY r.ID"),
                       QVariantList{acctId});
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList f{VtEnumName(TTranType(NullToInt(q->Fields(0).Value())))};
        for (int i = 1; i <= 4; ++i)
            f << NullToCurr(q->Fields(i).Value()).ToString();
        for (int i = 5; i <= 8; ++i)
            f << NullToStr(q->Fields(i).Value());
        // The date closes the row as its tenth field, index 9, which the split case in
        // nonInvestmentRecords relies on when it cuts the row apart.
        f << DateToSqlStr(NullToDate(q->Fields(9).Value()));
        rows << f.join(QLatin1Char('|'));
    }
    g.CloseSql(q);
    return rows;
}

// Runs only the transaction step: nullptr leaves out the step for categories and accounts. The
// document must be loaded beforehand, as the file name here is just a label and no such file is
// read. The result is the number of transactions booked.
int ImportTransactions(TQifAPI &api, int acctId, bool investment = false)
{
    return api.RunImport(QStringLiteral("test.qif"), nullptr, [&](TSyncDetail &link) {
        return investment ? api.QifToInveTran(acctId, link) : api.QifToNonInveTran(acctId, link);
    });
}

// Posts through the ledger's own class; fails the test when refused.
void Post(TTransact &t)
{
    // The rules' own message becomes the failure text, which tells a refused sample apart from a
    // wrong conversion.
    if (!t.Add())
        QFAIL(qPrintable(t.RulesErrorMsg()));
}

} // namespace

class TestQifConvert : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests that write files. Each uses its own file name in it, so they don't
    // depend on the order in which they run.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Qt Test runs this once before the other slots, so the private settings and the ledger's
        // registration are in place before the first book is opened.
        PrivateSettings();
        VtRegisterLedger();
    }

    // Only the part before the first colon goes, so "A:B:C" keeps "B:C". Text in brackets names a
    // transfer account, where a colon belongs to the name.
    void stripParentCategory_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("parent") << "Food:Dining" << "Dining";
        QTest::newRow("two levels") << "A:B:C" << "B:C";
        QTest::newRow("bracketed") << "[A:B]" << "[A:B]";
        QTest::newRow("plain") << "Food" << "Food";
    }
    void stripParentCategory()
    {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(TQifAPI::StripParentCategory(text), stripped);
    }

    void typeWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("kind");
        QTest::newRow("Bank") << "Bank" << 11;
        QTest::newRow("Cash") << "Cash" << 10;
        QTest::newRow("CCard") << "CCard" << 50;
        QTest::newRow("Port") << "Port" << 20;
        QTest::newRow("Oth A") << "Oth A" << 23;
        QTest::newRow("401(k)/403(b)") << "401(k)/403(b)" << 23;
        QTest::newRow("Oth L") << "Oth L" << 52;
        // A kind of 0 means that no account is made for the word. accountReader shows the effect:
        // its Broker (Invst) and Fund (Mutual) never reach the account list.
        QTest::newRow("Invst is skipped") << "Invst" << 0;
        QTest::newRow("Mutual is skipped") << "Mutual" << 0;
        // The words are compared exactly, so a lower-case "bank" is as unknown as a made-up word.
        QTest::newRow("case counts") << "bank" << 0;
    }
    void typeWords()
    {
        QFETCH(QString, word);
        QFETCH(int, kind);
        QCOMPARE(TQifAPI::KindOfTypeWord(word), kind);
    }

    void categoryReader()
    {
        QifBook b;
        TInexCategory *cats = b.G().InexCategoryList();
        // An expense category of the same name is put in first. Name and type together identify a
        // category (1 expense, 0 income), so the file's income Salary must become a second one and
        // leave this one alone.
        cats->FastNewItem(QStringLiteral("Salary"), 1);
        TQifAPI api;
        api.QifDoc().LoadFromText(QStringLiteral("!Type:Cat\nNFood\nE\n^\nNSalary\nI\nDpay\nT\nRW-2\n^\nNMisc\n^\n"
                                                 "NFood\nDeat\n^\nD no name\n^"));
        api.QifToCategory();
        const TInexCategoryItem *food = cats->FindItemByNameType(QStringLiteral("Food"), 1);
        QVERIFY(food);
        QCOMPARE(food->Comment(), QStringLiteral("eat")); // the second record updated it
        const TInexCategoryItem *salary = cats->FindItemByNameType(QStringLiteral("Salary"), 0);
        QVERIFY(salary);
        QVERIFY(salary->Levy());
        QCOMPARE(salary->TaxItem(), QStringLiteral("W-2"));
        QVERIFY(cats->FindItemByNameType(QStringLiteral("Salary"), 1)); // the expense one stays
        QVERIFY(cats->FindItemByNameType(QStringLiteral("Misc"), 1));   // no I or E: expense
        // Reads the table as well as the list, since an update held only in memory, or a second
        // row for Food, would not show in the lookups above.
        QCOMPARE(NullToInt(b.G().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE CategoryName='Food'"))),
                 1);
        QCOMPARE(NullToStr(b.G().SqlOneValue(QStringLiteral("SELECT Comment FROM InexCategory WHERE CategoryName='Food'"))),
                 QStringLiteral("eat"));
    }

    // A file's names and notes arrive as typed ones are kept: control
    // characters and non-characters dropped, invisible format characters
    // dropped from names (a name that only looks like one held is that
    // one), a note's own kept.
    void categoryTextIsCleaned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedNote");
        QTest::newRow("control characters") << QStringLiteral("控\u0001制") << QStringLiteral("备\u0002注")
                                            << QStringLiteral("控制") << QStringLiteral("备注");
        // The zero-width space leaves the name, so the record meets the Food already in the book.
        // The joiner in the note stays, because a note keeps its format characters.
        QTest::newRow("a zero-width space") << QStringLiteral("Food\u200B") << QStringLiteral("吃\u200D饭")
                                            << QStringLiteral("Food") << QStringLiteral("吃\u200D饭");
        QTest::newRow("non-characters") << QStringLiteral("零\uFFFE食") << QStringLiteral("备\uFFFF注")
                                        << QStringLiteral("零食") << QStringLiteral("备注");
    }
    void categoryTextIsCleaned()
    {
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(QString, storedName);
        QFETCH(QString, storedNote);
        QifBook b;
        TInexCategory *cats = b.G().InexCategoryList();
        // Held beforehand so the zero-width row has something to merge with. Without the cleaning,
        // that row would leave a second category that looks the same.
        cats->FastNewItem(QStringLiteral("Food"), 1);
        TQifAPI api;
        api.QifDoc().LoadFromText(QStringLiteral("!Type:Cat\nN") + name + QStringLiteral("\nE\nD") + note
                                  + QStringLiteral("\n^\n"));
        api.QifToCategory();
        QCOMPARE(NullToInt(b.G().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE CategoryName=:N"),
                                             QVariantList{storedName})),
                 1);
        QCOMPARE(NullToStr(b.G().SqlOneValue(QStringLiteral("SELECT Comment FROM InexCategory WHERE CategoryName=:N"),
                                             QVariantList{storedName})),
                 storedNote);
        // In all three rows the raw name differs from the cleaned one, so a count of 0 proves that
        // the uncleaned form was not stored beside it.
        QCOMPARE(NullToInt(b.G().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM InexCategory WHERE CategoryName=:N"),
                                             QVariantList{name})),
                 0);
    }

    void accountReader()
    {
        QifBook b;
        TQifAPI api;
        // L is the credit limit of a card, $ the balance and / its date. The thousands comma is
        // dropped, so "$1,200.50" gives 1200.5, and 7/9/2021 is read month first as 2021-07-09.
        api.QifDoc().LoadFromText(QStringLiteral("!Option:AutoSwitch\n!Account\nNVisa\nTCCard\nL5,000\nDmy card\n^\n"
                                                 "NSavings\nTBank\nL5,000\n$1,200.50\n/7/9/2021\n^\nNBroker\nTInvst\n^\n"
                                                 "NFund\nTMutual\n^\n!Clear:AutoSwitch\n"));
        api.QifToAccount();
        TAccount *accounts = AcctList(b.G());
        // The limit exists only on the card class, so the cast doubles as a check of the class
        // made for type 50. It gives null both for a missing account and for one of another class.
        auto *visa = dynamic_cast<TAcctCardItem *>(accounts->FindItemByNameType(QStringLiteral("Visa"), 50));
        QVERIFY(visa);
        QCOMPARE(visa->OverLimit(), Money(5000));
        QCOMPARE(visa->Comment(), QStringLiteral("my card"));
        TAcctBasicItem *savings = accounts->FindItemByNameType(QStringLiteral("Savings"), 11);
        QVERIFY(savings);
        QCOMPARE(savings->NetBalance(), M("1200.5"));
        QCOMPARE(DateToSqlStr(savings->NetBalanceDate()), QStringLiteral("2021-07-09"));
        QVERIFY(!accounts->FindItemName(QStringLiteral("Broker")));
        QVERIFY(!accounts->FindItemName(QStringLiteral("Fund")));
        // Stored as held in memory.
        b.Book.Reopen();
        // The lookup starts again from the reopened book's global object, because the list and
        // items fetched above belong to the closed one.
        TAcctBasicItem *stored = AcctList(*b.Book.Global())->FindItemByNameType(QStringLiteral("Visa"), 50);
        QVERIFY(stored);
        QCOMPARE(dynamic_cast<TAcctCardItem *>(stored)->OverLimit(), Money(5000));
    }

    void nonInvestmentRecords_data()
    {
        QTest::addColumn<QString>("qif");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("rows");
        // The book has no account called Savings, so the transfer becomes a plain withdrawal. The
        // target's name is kept by adding "/转账[Savings]" to the memo, which gives
        // "Rent/转账[Savings]".
        QTest::newRow("transfer to a bracketed account")
            << "!Type:Bank\nD7/9/2014\nT-100\nMRent\nL[Savings]\n^"
            << 1 << QStringList{"ttWithDraw|0|100|0|0|||Rent/转账[Savings]|U|2014-07-09"};
        QTest::newRow("no category: a deposit")
            << "!Type:Bank\nD2014-07-09\nT100\n^" << 1 << QStringList{"ttDeposit|100|0|0|0|||/转账|U|2014-07-09"};
        // The mark X is stored as C, the same value that handWrittenFileOfTheCommonDialect gets
        // from an asterisk.
        QTest::newRow("parent category stripped")
            << "!Type:Bank\nD7/9/2014\nT-30\nLFood:Dining\nPMcD\nCX\nN12\n^"
            << 1 << QStringList{"ttExpense|0|30|0|0|Dining|McD||C|2014-07-09"};
        QTest::newRow("income")
            << "!Type:Bank\nD7/9/2021\nT1,234.56\nLSalary\n^"
            << 1 << QStringList{"ttIncome|1234.56|0|0|0|Salary|||U|2021-07-09"};
        // The sign chooses between income and expense, and 0 counts as not positive, so the record
        // is booked as an expense and not dropped.
        QTest::newRow("amount 0 with a category: an expense of 0")
            << "!Type:Bank\nD7/9/2014\nT0\nLFood\n^" << 1 << QStringList{"ttExpense|0|0|0|0|Food|||U|2014-07-09"};
        // The parts decide and the record's own T and L are passed over: -30 + 50 = 20 comes in on
        // the debit side, whatever T999 says.
        QTest::newRow("split")
            << "!Type:Bank\nD7/9/2014\nT999\nLIgnored\nSFood:Dining\nElunch\n$-30\nSBonus\n$50\n^"
            << 1 << QStringList{"ttSplit|20|0|0|0|||||U|2014-07-09"};
        QTest::newRow("blank record creates nothing")
            << "!Type:Cash\nD7/9/2014\nT-5\nLFood\n^\n\n!Type:Cat\nNFood\n^"
            << 1 << QStringList{"ttExpense|0|5|0|0|Food|||U|2014-07-09"};
        // Records on both limits are booked and those one day outside are not. They are left out
        // silently: no refusal is expected and the count is 2.
        QTest::newRow("range is inclusive")
            << "!Type:Bank\nD2014-01-01\nT1\n^\nD2014-12-31\nT2\n^\nD2013-12-31\nT3\n^\nD2015-01-01\nT4\n^"
            << 2 << QStringList{"ttDeposit|1|0|0|0|||/转账|U|2014-01-01", "ttDeposit|2|0|0|0|||/转账|U|2014-12-31"};
    }
    void nonInvestmentRecords()
    {
        QFETCH(QString, qif);
        QFETCH(int, count);
        QFETCH(QStringList, rows);
        QifBook b;
        TQifAPI api;
        // The window from 2014 to 2021 covers the dates used in the other rows. The inclusive
        // range row narrows its end below, found by its name, so renaming that row means changing
        // the test too.
        api.SetFromDate(TDateTime::Encode(2014, 1, 1));
        api.SetEndDate(TDateTime::Encode(2021, 12, 31));
        if (QTest::currentDataTag() == QByteArray("range is inclusive"))
            api.SetEndDate(TDateTime::Encode(2014, 12, 31));
        api.QifDoc().LoadFromText(qif);
        QCOMPARE(ImportTransactions(api, b.Bank->ID()), count);
        // The split's own detail row holds nothing; its parts are below.
        QStringList got = TranRows(b.G(), b.Bank->ID());
        // Overwrites the category, payee, comment and check fields of a split before comparing.
        // For that row only the type, the four amounts and the date are really tested here.
        if (QTest::currentDataTag() == QByteArray("split"))
            for (QString &r : got)
                r = r.section(QLatin1Char('|'), 0, 4) + QStringLiteral("|||||U|") + r.section(QLatin1Char('|'), 9);
        QCOMPARE(got, rows);
        // A booked transaction has one link in SyncDetail, and the single SyncMaster row of the
        // run carries the same number.
        QCOMPARE(NullToInt(b.G().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM SyncDetail"))), count);
        QCOMPARE(NullToInt(b.G().SqlOneValue(QStringLiteral("SELECT SyncCount FROM SyncMaster"))), count);
        QVERIFY(api.Refusals().isEmpty());
    }

    // Texts other programs write: what is booked, what is refused (by line),
    // what is left unread; a file whose every record is refused leaves the
    // book exactly as it was.
    void filesOfOtherPrograms_data()
    {
        QTest::addColumn<QString>("qif");
        QTest::addColumn<bool>("investment");
        QTest::addColumn<QStringList>("rows"); // bank rows, or "security|units held" after an investment run
        QTest::addColumn<QStringList>("refusals");
        QTest::addColumn<QString>("unread");
        // An exclamation mark opens a section only at the start of a line; inside a payee it is
        // ordinary text. The second record proves that reading went on in the same section.
        QTest::newRow("! in a payee")
            << "!Type:Bank\nD7/9/2014\nT-30\nPYahoo! Store\nLFood\n^\nD7/10/2014\nT-5\nLFood\n^" << false
            << QStringList{"ttExpense|0|30|0|0|Food|Yahoo! Store||U|2014-07-09",
                           "ttExpense|0|5|0|0|Food|||U|2014-07-10"}
            << QStringList{} << "";
        // In the same way a caret ends a record only when it starts the line.
        QTest::newRow("^ in a memo")
            << "!Type:Bank\nD7/9/2014\nT-30\nMa^b\nLFood\n^" << false
            << QStringList{"ttExpense|0|30|0|0|Food||a^b|U|2014-07-09"} << QStringList{} << "";
        // Only the first account's part of the file is read. The second part, with its account
        // record and one transaction, is reported as 1 account section and 2 records under its
        // name, so the user learns what was left out.
        QTest::newRow("two accounts: the second counted")
            << "!Account\nN甲\nTBank\n^\n!Type:Bank\nD7/9/2014\nT-1\nLFood\n^\n"
               "!Account\nN乙\nTBank\n^\n!Type:Bank\nD7/9/2014\nT-2\nLFood\n^"
            << false << QStringList{"ttExpense|0|1|0|0|Food|||U|2014-07-09"} << QStringList{}
            << "未读取：1 个账户段、2 笔记录（乙）";
        // After an apostrophe the two-digit year is in the 2000s, so "1/ 5'08" with its padding
        // blank is 2008-01-05, while 99 after a slash is 1999. Dots and eight plain digits are
        // read as year, month, day.
        QTest::newRow("date forms")
            << "!Type:Bank\nD1/ 5'08\nT-1\nLFood\n^\nD2014.07.09\nT-2\nLFood\n^\nD20140710\nT-3\nLFood\n^\n"
               "D12/31/99\nT-4\nLFood\n^"
            << false
            << QStringList{"ttExpense|0|1|0|0|Food|||U|2008-01-05", "ttExpense|0|2|0|0|Food|||U|2014-07-09",
                           "ttExpense|0|3|0|0|Food|||U|2014-07-10", "ttExpense|0|4|0|0|Food|||U|1999-12-31"}
            << QStringList{} << "";
        // 03/04 alone could be either order. 25/04 can't be month first, which settles the order
        // for the whole file, so the earlier record becomes 3 April. The order must therefore be
        // known before any record is booked.
        QTest::newRow("day-first file decided by a later record")
            << "!Type:Bank\nD03/04/2014\nT-1\nLFood\n^\nD25/04/2014\nT-2\nLFood\n^" << false
            << QStringList{"ttExpense|0|1|0|0|Food|||U|2014-04-03", "ttExpense|0|2|0|0|Food|||U|2014-04-25"}
            << QStringList{} << "";
        QTest::newRow("bad and missing dates refused, the rest booked")
            << "!Type:Bank\nD2/30/2014\nT-1\nLFood\n^\nT-2\nLFood\n^\nD2024/13/01\nT-3\n^\nD7/9/2014\nT-4\nLFood\n^"
            << false << QStringList{"ttExpense|0|4|0|0|Food|||U|2014-07-09"}
            << QStringList{"第2行：日期无效", "第6行：日期无效", "第9行：日期无效"} << "";
        QTest::newRow("dates the book cannot hold refused with their line")
            << "!Type:Bank\nD1949-09-30\nT-1\nLFood\n^\nD1949-10-02\nT-2\nLFood\n^\nD1900-01-01\nT-3\nLFood\n^\n"
               "D2999-12-30\nT-4\nLFood\n^\nD3000-01-01\nT-5\nLFood\n^\nD7/9/2014\nT-6\nLFood\n^\n"
               "D2/30/2014\nT-7\nLFood\n^\nD9999-12-31\nT-8\nLFood\n^\nD7/10/2014\nT-9\nLFood\n^"
            << false
            << QStringList{"ttExpense|0|2|0|0|Food|||U|1949-10-02", "ttExpense|0|4|0|0|Food|||U|2999-12-30",
                           "ttExpense|0|6|0|0|Food|||U|2014-07-09", "ttExpense|0|9|0|0|Food|||U|2014-07-10"}
            << QStringList{"第2行：日期超出范围（1949-10-01至2999-12-31）：1949-09-30",
                           "第10行：日期超出范围（1949-10-01至2999-12-31）：1900-01-01",
                           "第18行：日期超出范围（1949-10-01至2999-12-31）：3000-01-01", "第26行：日期无效",
                           "第30行：日期超出范围（1949-10-01至2999-12-31）：9999-12-31"}
            << "";
        QTest::newRow("amounts rounded to cents, below a cent refused")
            << "!Type:Bank\nD7/9/2014\nT-0.004\nLFood\n^\nD7/9/2014\nT-12.345\nLFood\n^\nD7/10/2014\nT0.005\n^\n"
               "D7/11/2014\nT-10\nLFood\nSFood\n$-9.996\nSFood\n$-0.004\n^"
            << false
            << QStringList{"ttExpense|0|12.35|0|0|Food|||U|2014-07-09", "ttDeposit|0.01|0|0|0|||/转账|U|2014-07-10"}
            << QStringList{"第3行：金额不足一分：-0.004", "第19行：金额不足一分：-0.004"} << "";
        // Parentheses are the accounting form of a negative amount, so (100.00) leaves the account
        // as a withdrawal of 100.
        QTest::newRow("amount in parentheses")
            << "!Type:Bank\nD7/9/2014\nT(100.00)\nL[Savings]\n^" << false
            << QStringList{"ttWithDraw|0|100|0|0|||/转账[Savings]|U|2014-07-09"} << QStringList{} << "";
        // A blank as thousands separator, a decimal comma, a unit behind the number and plain
        // letters are each refused, not guessed at. The new payee and category named in these
        // records must not be left in the book.
        QTest::newRow("every amount refused: nothing kept")
            << "!Type:Bank\nD7/9/2014\nT1 234.56\nP新人\nL新类\n^\nD7/9/2014\nT-1.234,56\nL新类\n^\n"
               "D7/9/2014\nT12元\n^\nD7/9/2014\nSFood\n$x\n^"
            << false << QStringList{}
            << QStringList{"第3行：金额无效：1 234.56", "第8行：金额无效：-1.234,56", "第12行：金额无效：12元",
                           "第16行：金额无效：x"}
            << "";
        QTest::newRow("every date refused: nothing kept")
            << "!Type:Bank\nD7/9\nT-5\nP新人\nL新类\n^\nD00/00/2014\nT-6\n^" << false << QStringList{}
            << QStringList{"第2行：日期无效", "第7行：日期无效"} << "";
        // Q20 turns 100 units into 200, so the quantity of a split is its ratio in tenths: 100 *
        // 20 / 10. Selling 300 is then refused against 200 held, and the sale of 200 leaves 0.
        QTest::newRow("dividend listed, split scales, oversell refused")
            << "!Type:Invst\nD7/1/2014\nNBuy\nYABC\nQ100\nT1000\n^\nD7/2/2014\nNDiv\nYABC\nT5\n^\n"
               "D7/3/2014\nNStkSplit\nYABC\nQ20\n^\nD7/4/2014\nNSell\nYABC\nQ300\nT10\n^\n"
               "D7/5/2014\nNSell\nYABC\nQ200\nT10\n^"
            << true << QStringList{"ABC|0"}
            << QStringList{"第8行：不支持的投资动作“Div”（2014-07-02）",
                           "第18行：“ABC”卖出 300 份，超过持有的 200 份（2014-07-04）"}
            << "";
        // A security named only in refused records must not be created, so NEWCO may appear in the
        // messages but not in the security list.
        QTest::newRow("every investment record refused: nothing kept")
            << "!Type:Invst\nD7/2/2014\nNMiscInc\nYNEWCO\nT5\n^\nD7/3/2014\nNSell\nYNEWCO\nQ1\n^"
            << true << QStringList{}
            << QStringList{"第2行：不支持的投资动作“MiscInc”（2014-07-02）",
                           "第7行：“NEWCO”卖出 1 份，超过持有的 0 份（2014-07-03）"}
            << "";
    }
    void filesOfOtherPrograms()
    {
        QFETCH(QString, qif);
        QFETCH(bool, investment);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, refusals);
        QFETCH(QString, unread);
        QifBook b;
        TGlobalObject &g = b.G();
        // The list names are taken beside the digest, so an entry that stays behind in the lists
        // held in memory shows up as well as a changed book.
        const QByteArray before = BookDigest(g);
        const QString cats = ListNames(g.InexCategoryList());
        const QString contacts = ListNames(g.ContactList());
        const QString securities = ListNames(g.SecurityList());
        TQifAPI api;
        api.QifDoc().LoadFromText(qif);
        QCOMPARE(api.QifDoc().UnreadText(), unread);
        const int count = ImportTransactions(api, investment ? b.Secu->ID() : b.Bank->ID(), investment);
        QCOMPARE(api.Refusals(), refusals);
        // No expected rows means that every record was refused, and the book and its lists must
        // then equal the state captured before the import.
        if (rows.isEmpty()) {
            QCOMPARE(count, 0);
            QCOMPARE(BookDigest(g), before);
            QCOMPARE(ListNames(g.InexCategoryList()), cats);
            QCOMPARE(ListNames(g.ContactList()), contacts);
            QCOMPARE(ListNames(g.SecurityList()), securities);
            return;
        }
        if (!investment) {
            QCOMPARE(TranRows(g, b.Bank->ID()), rows);
            QCOMPARE(count, rows.size());
            return;
        }
        // For investments the holdings are compared instead of the transactions: the quantities
        // booked on the securities account are summed per security, so a buy, a split and a sale
        // must add up together.
        QStringList held;
        for (const QString &row : rows) {
            const QString name = row.section(QLatin1Char('|'), 0, 0);
            const int id = g.SecurityList()->FindItemName(name)->ID();
            held << name + QLatin1Char('|')
                        + NullToCurr(g.SqlOneValue(QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:A"
                                                                  " AND ObjeID=:O"),
                                                   QVariantList{b.Secu->ID(), id}))
                              .ToString();
        }
        QCOMPARE(held, rows);
    }

    void splitPartsKeepTheirCategories()
    {
        QifBook b;
        TQifAPI api;
        // The first part keeps its full name "Food:Dining", unlike the L line of an ordinary
        // record, whose parent is stripped.
        api.QifDoc().LoadFromText(QStringLiteral("!Type:Bank\nD7/9/2014\nSFood:Dining\nElunch\n$-30\nSBonus\n$50\n^"));
        QCOMPARE(ImportTransactions(api, b.Bank->ID()), 1);
        QStringList lines;
        // On these lines AcctID holds a category's ID, so the join picks the category side of the
        // split. The rowid keeps the parts in the order of the file.
        auto q = b.G().OpenSql(QStringLiteral("SELECT c.CategoryName,c.CategoryType,t.Debit,t.Credit FROM TranBill t"
                                              " JOIN InexCategory c ON t.AcctID=c.CategoryID ORDER BY t.BillID,t.rowid"));
        for (q->First(); !q->Eof(); q->Next())
            lines << QStringLiteral("%1|%2|%3|%4")
                         .arg(NullToStr(q->Fields(0).Value()), NullToStr(q->Fields(1).Value()),
                              NullToCurr(q->Fields(2).Value()).ToString(), NullToCurr(q->Fields(3).Value()).ToString());
        b.G().CloseSql(q);
        // The sign of a part sets the category's type: -30 makes an expense (1) debited with 30,
        // and 50 an income (0) credited with 50. The bank gains the difference of 20.
        QCOMPARE(lines, (QStringList{"Food:Dining|1|30|0", "Bonus|0|0|50"}));
        QCOMPARE(b.Bank->Balance(), Money(20));
    }

    void payeesAreAddedAsContacts()
    {
        QifBook b;
        TQifAPI api;
        api.QifDoc().LoadFromText(QStringLiteral("!Type:Bank\nD7/9/2014\nT-5\nP张三\nLFood\n^"));
        ImportTransactions(api, b.Bank->ID());
        TContact *contacts = b.G().ContactList();
        QVERIFY(contacts->FindItemName(QStringLiteral("张三")));
        // A payee gives nothing but a name, so the new contact is filed under the type 未分类.
        QCOMPARE(NullToStr(b.G().SqlOneValue(QStringLiteral("SELECT ContactType FROM Contact WHERE ContactName='张三'"))),
                 QStringLiteral("未分类"));
    }

    // The records a file repeats: same account, day, amount and text, each
    // stored record answering for one record of the file; a split and a
    // transfer are compared as they are stored. Skipping them enters the
    // rest and lists each with its line.
    void repeatsOfTheBook()
    {
        QifBook b;
        // The coffee record stands twice here but is booked only once below. One stored record
        // answers for one of them, so 3 of the 4 records are repeats and the second coffee is new.
        const QString file = QStringLiteral("!Type:Bank\nD7/9/2014\nT-5\nP咖啡店\nM咖啡\nLFood\n^\n"
                                            "D7/9/2014\nT-5\nP咖啡店\nM咖啡\nLFood\n^\n"
                                            "D7/10/2014\nT-100\nM取现\nL[现金]\n^\n"
                                            "D7/11/2014\nSFood\n$-30\nSBonus\n$50\n^\n");
        {
            TQifAPI once;
            once.QifDoc().LoadFromText(QStringLiteral("!Type:Bank\nD7/9/2014\nT-5\nP咖啡店\nM咖啡\nLFood\n^\n"
                                                      "D7/10/2014\nT-100\nM取现\nL[现金]\n^\n"
                                                      "D7/11/2014\nSFood\n$-30\nSBonus\n$50\n^\n"));
            QCOMPARE(ImportTransactions(once, b.Bank->ID()), 3);
        }
        TQifAPI api;
        api.QifDoc().LoadFromText(file);
        const TQifAPI::TRepeats repeats = api.CountRepeats(b.Bank->ID());
        QCOMPARE(repeats.Records, 4);
        QCOMPARE(repeats.Repeats, 3);
        // Repeats are looked for in the account given. Counted against the cash account, none
        // match, though the transfer also touches it.
        QCOMPARE(api.CountRepeats(b.Cash->ID()).Repeats, 0);
        // Counting is a question only and must leave no refusals behind, since the same object
        // goes on to import.
        QCOMPARE(api.Refusals(), QStringList());
        api.SetSkipRepeats(true);
        QCOMPARE(ImportTransactions(api, b.Bank->ID()), 1);
        QCOMPARE(api.Refusals(), QStringList({QStringLiteral("第2行：与账本中已有记录相同，未导入"),
                                              QStringLiteral("第14行：与账本中已有记录相同，未导入"),
                                              QStringLiteral("第19行：与账本中已有记录相同，未导入")}));
        QCOMPARE(NullToInt(b.G().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord r JOIN TranDetail d ON"
                                                            " d.DetailID=r.DetailID WHERE d.Comment='咖啡'"))),
                 2);
    }

    // An investment file imported again: its trades are counted as the
    // reader builds them, in a run that leaves nothing behind, and skipped.
    void investmentRepeats()
    {
        QifBook b;
        const QString file = QStringLiteral("!Type:Invst\nD7/9/2014\nNBuy\nYABC\nI10\nQ100\nT1000\nO5\nL工商银行\n$1005\n^\n"
                                            "D7/10/2014\nNSell\nYABC\nI12\nQ50\nT600\nO3\n$597\n^\n");
        {
            TQifAPI once;
            once.QifDoc().LoadFromText(file);
            QCOMPARE(ImportTransactions(once, b.Secu->ID(), true), 2);
        }
        const QStringList before = TranRows(b.G(), b.Secu->ID());
        TQifAPI api;
        // Adds a trade in a security the book doesn't know. Counting has to build the trades to
        // compare them, which makes XYZ for a moment; the checks below show that neither a row nor
        // the security remains.
        api.QifDoc().LoadFromText(file + QStringLiteral("D7/11/2014\nNBuy\nYXYZ\nI1\nQ10\nT10\n^\n"));
        const TQifAPI::TRepeats repeats = api.CountRepeats(b.Secu->ID(), true);
        QCOMPARE(repeats.Records, 3);
        QCOMPARE(repeats.Repeats, 2);
        QCOMPARE(api.Refusals(), QStringList());
        QCOMPARE(TranRows(b.G(), b.Secu->ID()), before);
        QVERIFY(!b.G().SecurityList()->FindItemName(QStringLiteral("XYZ")));
        api.SetSkipRepeats(true);
        // Only the XYZ trade is booked, which brings the account from two transactions to three.
        // The same document serves the counting and the import.
        QCOMPARE(ImportTransactions(api, b.Secu->ID(), true), 1);
        QCOMPARE(api.Refusals(), QStringList({QStringLiteral("第2行：与账本中已有记录相同，未导入"),
                                              QStringLiteral("第12行：与账本中已有记录相同，未导入")}));
        QCOMPARE(TranRows(b.G(), b.Secu->ID()).size(), 3);
    }

    void refusedRecordsAreNeitherCountedNorLinked()
    {
        QifBook b;
        // A securities account without a money account: its cash movement
        // has no account to go to and the rules refuse it.
        TAcctBasicItem *bare = NewAccount(b.G(), 20, QStringLiteral("证券账户2"));
        TQifAPI api;
        api.QifDoc().LoadFromText(QStringLiteral("!Type:Invst\nD7/9/2014\nNCash\nT5\n^\nD7/9/2014\nNBuy\nYABC\nQ1\n"
                                                 "T10\nL证券资金\n$10\n^"));
        QCOMPARE(ImportTransactions(api, bare->ID(), true), 1);
        QCOMPARE(api.Refusals(), QStringList{QStringLiteral("第2行：主账户必须存在")});
        // One link and one transaction for two records: the refused record must leave neither.
        QCOMPARE(NullToInt(b.G().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM SyncDetail"))), 1);
        QCOMPARE(NullToInt(b.G().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), 1);
    }

    // A line into an account closed by hand is refused with its line and
    // the reason; the lines into open accounts go in.
    void linesIntoAClosedAccountAreRefused()
    {
        QifBook b;
        TAcctBasicItem *closed = NewAccount(b.G(), 10, QStringLiteral("旧钱包"));
        QVERIFY(closed->SetWriteOff(true));
        TQifAPI api;
        api.QifDoc().LoadFromText(QStringLiteral("!Type:Cash\nD7/9/2014\nT-5\nLFood\n^\nD7/10/2014\nT-8\nLFood\n^"));
        QCOMPARE(ImportTransactions(api, closed->ID()), 0);
        QCOMPARE(api.Refusals().size(), 2);
        // Only the start is compared, which fixes the line, the account and the reason without
        // tying the test to the rest of the sentence.
        QVERIFY2(api.Refusals().at(0).startsWith(QStringLiteral("第2行：账户“旧钱包”已注销")), qPrintable(api.Refusals().at(0)));
        QCOMPARE(NullToInt(b.G().SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"))), 0);
        QCOMPARE(closed->Balance(), Money());
        // The same first record goes in once the account is open again, which proves that the
        // write-off alone caused the refusal. A new reader is used so that no earlier refusals are
        // carried along.
        QVERIFY(closed->SetWriteOff(false));
        TQifAPI again;
        again.QifDoc().LoadFromText(QStringLiteral("!Type:Cash\nD7/9/2014\nT-5\nLFood\n^"));
        QCOMPARE(ImportTransactions(again, closed->ID()), 1);
    }

    void investmentRecords()
    {
        QifBook b;
        TQifAPI api;
        // T is the value of the trade, O the fee and $ the cash that moves: a purchase costs 1000
        // + 5 = 1005 and a sale brings 600 - 3 = 597. The dividend stands first to show that a
        // refused record does not hold up the trades behind it.
        api.QifDoc().LoadFromText(QStringLiteral(
            "!Type:Invst\nD7/9/2014\nNDiv\nYNEWCO\nT5\n^\n"
            "D7/9/2014\nNBuy\nYABC\nI10\nQ100\nT1000\nO5\nL工商银行\n$1005\n^\n"
            "D7/10/2014\nNSell\nYABC\nI12\nQ50\nT600\nO3\n$597\n^"));
        QCOMPARE(ImportTransactions(api, b.Secu->ID(), true), 2);
        // A dividend is not booked: listed, and its security not created.
        QCOMPARE(api.Refusals(), QStringList{QStringLiteral("第2行：不支持的投资动作“Div”（2014-07-09）")});
        QVERIFY(!b.G().SecurityList()->FindItemName(QStringLiteral("NEWCO")));
        QStringList rows;
        auto q = b.G().OpenSql(QStringLiteral("SELECT r.TranType,r.AcctIDA,r.DebitA,r.CreditA,r.AcctIDB,r.DebitB,r.CreditB,"
                                              "r.Quantity,r.Fee FROM TranRecord r ORDER BY r.ID"));
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList f{VtEnumName(TTranType(NullToInt(q->Fields(0).Value())))};
            // Account IDs are turned into names, so the expected rows don't depend on the order in
            // which the book numbers its accounts.
            f << AcctList(b.G())->GetNameByID(NullToInt(q->Fields(1).Value()));
            f << NullToCurr(q->Fields(2).Value()).ToString() << NullToCurr(q->Fields(3).Value()).ToString();
            f << AcctList(b.G())->GetNameByID(NullToInt(q->Fields(4).Value()));
            for (int i = 5; i <= 8; ++i)
                f << NullToCurr(q->Fields(i).Value()).ToString();
            rows << f.join(QLatin1Char('|'));
        }
        b.G().CloseSql(q);
        // The named money account takes the cash amount; the sell, naming
        // none, goes to the securities account's money account.
        QCOMPARE(rows, (QStringList{"ttSecuBuy|证券账户|1000|0|工商银行|0|1005|100|5",
                                    "ttSecuSell|证券账户|0|600|证券资金|600|0|-50|3"}));
    }

    void handWrittenFileOfTheCommonDialect()
    {
        QifBook b;
        TGlobalObject &g = b.G();
        const QString file = m_dir.path() + QStringLiteral("/hand.qif");
        // Written as GB18030 bytes with CRLF line ends, so the decoding of a file is tested too,
        // where most tests load text directly. The blank after "!Type:Bank" must not hide the
        // section.
        WriteBytes(file, VtEncodeGB18030(QStringLiteral(
            "!Option:AutoSwitch\r\n!Account\r\nN招商银行\r\nTBank\r\n^\r\nN我的券商\r\nTPort\r\n^\r\n"
            "!Clear:AutoSwitch\r\n"
            "!Type:Bank \r\n"
            "D12/31/2021\r\nT-1,500.00\r\nP房东\r\nMRent\r\nL[Savings]\r\n^\r\n"
            "D1/5'22\r\nT8,000.00\r\nC*\r\nP公司\r\nLIncome:Salary\r\n^\r\n"
            "D2/1/2022\r\nT-80.50\r\nSFood:Groceries\r\n$-100.50\r\nSRefund\r\nEreturned\r\n$20\r\n^\r\n"
            "!Type:Invst\r\n"
            "D3/1/2022\r\nNBuy\r\nYACME\r\nI10\r\nQ100\r\nT1,000\r\nO5\r\nL招商银行\r\n$1,005\r\n^\r\n"
            "D3/15/2022\r\nNDiv\r\nYOTHERCO\r\nT12\r\n^\r\n"
            "D4/1/2022\r\nNSell\r\nYACME\r\nI12\r\nQ40\r\nT480\r\nO2\r\nL招商银行\r\n$478\r\n^\r\n")));
        TQifAPI api(&g);
        QCOMPARE(api.LoadFromFile(file), 1);
        TAcctBasicItem *bank = nullptr;
        QCOMPARE(api.RunImport(file, [&] { api.QifToAccount(); },
                               [&](TSyncDetail &link) {
                                   // The account is looked up inside the transaction step because
                                   // the list step of the same run creates it. The pointer is kept
                                   // for the checks after the run.
                                   bank = AcctList(g)->FindItemByNameType(QStringLiteral("招商银行"), 11);
                                   return api.QifToNonInveTran(bank->ID(), link);
                               }),
                 3);
        // 1/5'22 is read as 2022-01-05, Income:Salary loses its parent, and the split's parts give
        // -100.50 + 20 = -80.50.
        QCOMPARE(TranRows(g, bank->ID()),
                 (QStringList{"ttWithDraw|0|1500|0|0||房东|Rent/转账[Savings]|U|2021-12-31",
                              "ttIncome|8000|0|0|0|Salary|公司||C|2022-01-05",
                              "ttSplit|0|80.5|0|0||||U|2022-02-01"}));
        TAcctBasicItem *broker = AcctList(g)->FindItemByNameType(QStringLiteral("我的券商"), 20);
        QVERIFY(broker);
        // The second run takes the investment section from the document already loaded. It needs
        // no list step, since the first run created the broker account.
        QCOMPARE(api.RunImport(file, nullptr, [&](TSyncDetail &link) { return api.QifToInveTran(broker->ID(), link); }),
                 2);
        QVERIFY(!g.SecurityList()->FindItemName(QStringLiteral("OTHERCO")));
        QCOMPARE(api.Refusals(), QStringList{QStringLiteral("第42行：不支持的投资动作“Div”（2022-03-15）")});
        QCOMPARE(bank->Balance(), *Money::Parse(QStringLiteral("5892.5"))); // -1500 + 8000 - 80.5 - 1005 + 478
        // Two runs on one file leave two SyncMaster rows, with 3 bank transactions and 2 trades.
        // The dividend is not counted.
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral("SELECT GROUP_CONCAT(SyncCount) FROM SyncMaster"))),
                 QStringLiteral("3,2"));
    }

    void cashAccountExportEqualsGolden()
    {
        QifBook b;
        TGlobalObject &g = b.G();
        TInexCategory *cats = g.InexCategoryList();
        const int food = cats->FastNewItem(QStringLiteral("餐饮"), 1)->ID();
        const int wage = cats->FastNewItem(QStringLiteral("工资"), 0)->ID();
        {
            TExpenseTransact e(&g);
            e.SetAcctIDA(b.Cash->ID());
            e.SetCategoryID(food);
            // Money leaving the account is posted as a credit on side A and must be written with a
            // minus sign, T-12.5; the income on the debit side is written without one.
            e.SetCreditA(M("12.5"));
            e.SetTranDate(TDateTime::Encode(2021, 7, 9));
            e.SetPayee(QStringLiteral("食堂"));
            e.SetComment(QStringLiteral("午饭"));
            Post(e);
            TIncomeTransact i(&g);
            i.SetAcctIDA(b.Cash->ID());
            i.SetCategoryID(wage);
            i.SetDebitA(Money(100));
            i.SetTranDate(TDateTime::Encode(2021, 7, 10));
            i.SetCheckFlag(QStringLiteral("C"));
            Post(i);
            TTransferTransact t(&g);
            t.SetAcctIDA(b.Cash->ID());
            t.SetCreditA(Money(30));
            t.SetAcctIDB(b.Bank->ID());
            t.SetDebitB(Money(30));
            t.SetTranDate(TDateTime::Encode(2021, 7, 11));
            Post(t);
        }
        TQifAPI api;
        const QString file = m_dir.path() + QStringLiteral("/cash.qif");
        TQifAPI::SaveToFile(file, {api.NonInveTranToQif(b.Cash->ID())});
        // The check mark is written only for the record that has one, as "CC": the field letter
        // and the flag. A transfer names the other account in brackets. The comparison is of
        // bytes, so encoding, line ends and the closing empty line all count.
        const QByteArray golden = VtEncodeGB18030(QStringLiteral(
            "!Type:Cash\r\n"
            "D2021-07-09\r\nT-12.5\r\nP食堂\r\nM午饭\r\nL餐饮\r\n^\r\n"
            "D2021-07-10\r\nT100\r\nCC\r\nL工资\r\n^\r\n"
            "D2021-07-11\r\nT-30\r\nL[工商银行]\r\n^\r\n"
            "\r\n"));
        QCOMPARE(ReadBytes(file), golden);
    }

    void textFieldsCannotEndTheSectionOrTheRecord()
    {
        QifBook b;
        TGlobalObject &g = b.G();
        const int food = g.InexCategoryList()->FastNewItem(QStringLiteral("餐饮"), 1)->ID();
        // The first comment holds all three things that could break the format: an exclamation
        // mark, a caret and a line break. The second transaction shows whether the record after it
        // is still read as its own.
        for (const char *comment : {"注意!^\r\n第二行", "后一笔"}) {
            TExpenseTransact e(&g);
            e.SetAcctIDA(b.Cash->ID());
            e.SetCategoryID(food);
            e.SetCreditA(Money(1));
            e.SetTranDate(TDateTime::Encode(2021, 7, 9));
            e.SetComment(QString::fromUtf8(comment));
            Post(e);
        }
        TQifAPI api;
        TQIFDoc doc;
        doc.LoadFromText(api.NonInveTranToQif(b.Cash->ID()));
        QStringList comments;
        for (const TQIFNode *r = doc.NonInveNode()->Child(); r; r = r->Next())
            comments << r->FindSubNode(QStringLiteral("Comment"))->NodeValue();
        // The two marks are written in their full-width forms and the line break, CR and LF
        // together, becomes one blank, so the note stays readable on a single line.
        QCOMPARE(comments, (QStringList{QStringLiteral("注意！＾ 第二行"), QStringLiteral("后一笔")}));
    }

    void exportedAccountReadsBackWithTheSameBalance()
    {
        QifBook source;
        TGlobalObject &g = source.G();
        TInexCategory *cats = g.InexCategoryList();
        const int food = cats->FastNewItem(QStringLiteral("餐饮"), 1)->ID();
        const int wage = cats->FastNewItem(QStringLiteral("工资"), 0)->ID();
        {
            TIncomeTransact i(&g);
            i.SetAcctIDA(source.Bank->ID());
            i.SetCategoryID(wage);
            i.SetDebitA(M("8000.25"));
            i.SetTranDate(TDateTime::Encode(2022, 3, 1));
            Post(i);
            TSplitTransact s(&g);
            s.SetAcctIDA(source.Bank->ID());
            // The split takes 70 from the bank: 100 spent under 餐饮 less 30 received under 工资.
            // Amounts go in the value list as positive text, in the same order as the categories,
            // comments and contacts.
            s.SetCreditA(Money(70));
            s.CategoryList() << QString::number(food) << QString::number(wage);
            s.ValueList() << QStringLiteral("100") << QStringLiteral("30");
            s.CommentList() << QStringLiteral("聚餐") << QString();
            s.ContactList() << QString() << QString();
            s.SetTranDate(TDateTime::Encode(2022, 3, 2));
            Post(s);
            TTransferTransact t(&g);
            // Entered from the cash account, so the bank stands on side B. The bank's export must
            // find the transfer there too and write it as money leaving.
            t.SetAcctIDA(source.Cash->ID());
            t.SetDebitA(Money(500));
            t.SetAcctIDB(source.Bank->ID());
            t.SetCreditB(Money(500));
            t.SetTranDate(TDateTime::Encode(2022, 3, 3));
            Post(t);
        }
        TQifAPI writer;
        const QString file = m_dir.path() + QStringLiteral("/bank.qif");
        // Categories and accounts are written along with the transactions because the target book
        // starts without them.
        TQifAPI::SaveToFile(file, {writer.CategoryToQif(), writer.AccountToQif(), writer.NonInveTranToQif(source.Bank->ID())});
        const Money balance = source.Bank->Balance();
        // 8000.25 - 70 - 500 = 7430.25.
        QCOMPARE(balance, M("7430.25"));

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        TQifAPI reader(&t);
        QCOMPARE(reader.LoadFromFile(file), 1);
        const int count = reader.RunImport(file, [&] { reader.QifToCategory(); reader.QifToAccount(); },
                                           [&](TSyncDetail &link) {
                                               TAcctBasicItem *bank = AcctList(t)->FindItemByNameType(
                                                   QStringLiteral("工商银行"), 11);
                                               // The account exists only after the list step of
                                               // this run. Should it be missing, -1 makes the count
                                               // below fail in place of a null pointer being
                                               // followed.
                                               return bank ? reader.QifToNonInveTran(bank->ID(), link) : -1;
                                           });
        QCOMPARE(count, 3);
        QVERIFY(reader.Refusals().isEmpty());
        TAcctBasicItem *bank = AcctList(t)->FindItemByNameType(QStringLiteral("工商银行"), 11);
        QCOMPARE(bank->Balance(), balance);
        // Debits less credits over all lines of a category. Equal bank balances alone would not
        // show a split whose parts went to the wrong categories.
        auto total = [](TGlobalObject &book, const QString &name) {
            return NullToCurr(book.SqlOneValue(QStringLiteral("SELECT SUM(b.Debit)-SUM(b.Credit) FROM TranBill b JOIN"
                                                              " InexCategory c ON b.AcctID=c.CategoryID"
                                                              " WHERE c.CategoryName=:N"),
                                               QVariantList{name}));
        };
        QCOMPARE(total(t, QStringLiteral("餐饮")), total(g, QStringLiteral("餐饮")));
        QCOMPARE(total(t, QStringLiteral("工资")), total(g, QStringLiteral("工资")));
    }

    void securitiesAccountKeepsHoldingsAndCashSide()
    {
        QifBook source;
        TGlobalObject &g = source.G();
        const int abc = g.SecurityList()->QuickAdd(QStringLiteral("ABC"));
        {
            TSecuBuyTransact buy(&g);
            buy.SetAcctIDA(source.Secu->ID());
            buy.SetObjeIDA(abc);
            buy.SetDebitA(Money(1000));
            buy.SetAcctIDB(source.SecuCash->ID());
            buy.SetCreditB(Money(1005));
            buy.SetQuantity(Money(100));
            buy.SetPrice(Money(10));
            buy.SetFee(Money(5));
            buy.SetTranDate(TDateTime::Encode(2022, 5, 6));
            Post(buy);
            TSecuSellTransact sell(&g);
            sell.SetAcctIDA(source.Secu->ID());
            sell.SetObjeIDA(abc);
            sell.SetCreditA(Money(600));
            sell.SetAcctIDB(source.SecuCash->ID());
            sell.SetDebitB(Money(597));
            // A sale is posted with a negative quantity, yet the file must say Q50, as the action
            // word already gives the direction.
            sell.SetQuantity(Money(-50));
            sell.SetPrice(Money(12));
            sell.SetFee(Money(3));
            sell.SetTranDate(TDateTime::Encode(2022, 6, 7));
            sell.SetComment(QStringLiteral("减仓"));
            Post(sell);
        }
        TQifAPI writer;
        const QString text = writer.InveTranToQif(source.Secu->ID());
        // Both trades name their money account on the L line even though it is the linked one, so
        // the file can be read into an account with another link.
        QCOMPARE(text, QStringLiteral("!Type:Invst\r\n"
                                      "D2022-05-06\r\nNBuy\r\nYABC\r\nI10\r\nQ100\r\nT1000\r\nO5\r\nL证券资金\r\n$1005\r\n^\r\n"
                                      "D2022-06-07\r\nNSell\r\nYABC\r\nI12\r\nQ50\r\nT600\r\nO3\r\nL证券资金\r\n$597\r\n"
                                      "M减仓\r\n^\r\n"));
        auto holding = [](TGlobalObject &book, int acctId) {
            return NullToCurr(book.SqlOneValue(QStringLiteral("SELECT SUM(b.Quantity) FROM TranBill b JOIN ObjeList o"
                                                              " ON b.ObjeID=o.ObjeID WHERE b.AcctID=:A AND o.ObjeName='ABC'"),
                                               QVariantList{acctId}));
        };
        const QString file = m_dir.path() + QStringLiteral("/secu.qif");
        TQifAPI::SaveToFile(file, {text});

        // A second QifBook has accounts of the same names, so the L line finds 证券资金. The security
        // ABC is not in it and has to come from the import.
        QifBook target;
        TQifAPI reader(&target.G());
        QCOMPARE(reader.LoadFromFile(file), 1);
        QCOMPARE(ImportTransactions(reader, target.Secu->ID(), true), 2);
        QCOMPARE(holding(target.G(), target.Secu->ID()), holding(g, source.Secu->ID()));
        QCOMPARE(holding(target.G(), target.Secu->ID()), Money(50));
        // The cash side is -1005 + 597 = -408 in both books, which holds only if the fees are
        // carried over with the trades.
        QCOMPARE(target.SecuCash->Balance(), source.SecuCash->Balance());
        QCOMPARE(target.Secu->Balance(), source.Secu->Balance());
        // The security the import made knows no price of its own: it is worth
        // what its latest trade paid (a made-up 1 would value it at 50), and
        // its history holds its trading days.
        QCOMPARE(target.G()
                     .SqlOneValue(QStringLiteral("SELECT Price||'@'||substr(PriceDate,1,10) FROM ObjeList WHERE ObjeName='ABC'"))
                     .toString(),
                 QStringLiteral("12.0@2022-06-07"));
        // The history has one entry for each trading day at that day's price. The inner query
        // sorts by date so that the joined text comes out in a fixed order.
        QCOMPARE(target.G()
                     .SqlOneValue(QStringLiteral("SELECT group_concat(substr(PriceDate,1,10)||'='||Price) FROM "
                                                 "(SELECT * FROM HistSecuPrice WHERE ObjeType=1 ORDER BY PriceDate)"))
                     .toString(),
                 QStringLiteral("2022-05-06=10.0,2022-06-07=12.0"));
    }

    void runFailingOnItsLastRecordChangesNothing()
    {
        QifBook b;
        TGlobalObject &g = b.G();
        const QByteArray before = BookDigest(g);
        const QString cats = ListNames(g.InexCategoryList());
        const QString accts = ListNames(AcctList(g));
        const QString contacts = ListNames(g.ContactList());
        TQifAPI api;
        // Five records in all: one category, two accounts and two transactions. The record for 现金
        // changes the comment of an account already in the book, so the rollback must restore an
        // old item as well as remove new ones.
        api.QifDoc().LoadFromText(QStringLiteral(
            "!Type:Cat\nN新分类\nE\n^\n!Account\nN新账户\nTBank\n^\nN现金\nTCash\nDchanged\n^\n"
            "!Type:Bank\nD7/9/2014\nT-5\nP新人\nL又一类\n^\nD7/9/2014\nT-6\nLFood\n^"));
        // The last record's step fails, as a full disk or a lost lock would.
        int records = 0;
        // The callback throws on its fifth call, when the lists and the first transaction have
        // been dealt with. The 5 must follow the number of records in the text above.
        api.OnPumpEvents = [&] {
            if (++records == 5)
                throw EVtError(QStringLiteral("磁盘已满"));
        };
        // ErrorOf gives the text of the exception, or an empty one if nothing was raised, so an
        // import that swallowed the error would fail the next check.
        const QString error = ErrorOf([&] {
            api.RunImport(QStringLiteral("bad.qif"), [&] { api.QifToCategory(); api.QifToAccount(); },
                          [&](TSyncDetail &link) { return api.QifToNonInveTran(b.Bank->ID(), link); });
        });
        QVERIFY2(!error.isEmpty(), "the last record raises");
        QCOMPARE(BookDigest(g), before);
        QCOMPARE(ListNames(g.InexCategoryList()), cats);
        QCOMPARE(ListNames(AcctList(g)), accts);
        QCOMPARE(ListNames(g.ContactList()), contacts);
        // The accounts in memory are checked as well as the stored book: the "changed" note and
        // the 5 taken from the bank must both be gone.
        QCOMPARE(b.Cash->Comment(), QString());
        QCOMPARE(b.Bank->Balance(), Money());
        // A run still marked as in progress would show that the exception passed it without
        // closing it.
        QVERIFY(!TExchangeRun::InProgress());
    }

    // A run reports its progress by record over every section it reads, and
    // a stop at any record rolls the whole run back; the next run starts
    // afresh.
    void stoppedRunKeepsNothing_data()
    {
        QTest::addColumn<int>("stopAt");
        // Records are counted from 1, so a stop at 0 is never reached and the run completes.
        QTest::newRow("never") << 0;
        QTest::newRow("first category") << 1;
        QTest::newRow("last account") << 3;
        QTest::newRow("first transaction") << 4;
        QTest::newRow("last transaction") << 5;
    }
    void stoppedRunKeepsNothing()
    {
        QFETCH(int, stopAt);
        QifBook b;
        TGlobalObject &g = b.G();
        const QByteArray before = BookDigest(g);
        const QString cats = ListNames(g.InexCategoryList());
        const QString accts = ListNames(AcctList(g));
        const QString contacts = ListNames(g.ContactList());
        TQifAPI api;
        api.QifDoc().LoadFromText(QStringLiteral(
            "!Type:Cat\nN新分类\nE\n^\n!Account\nN新账户\nTBank\n^\nN现金\nTCash\nDchanged\n^\n"
            "!Type:Bank\nD7/9/2014\nT-5\nP新人\nL又一类\n^\nD7/9/2014\nT-6\nLFood\n^"));
        QList<QPair<int, int>> progress;
        // The total is 5 from the first call on, over categories, accounts and transactions
        // together. The stop is asked for from within the report, as a user's cancel during a run
        // would be.
        api.OnProgressChange = [&](int total, int done) {
            progress.append({total, done});
            if (done == stopAt)
                api.SetCanContinueImport(false);
        };
        const auto run = [&] {
            return api.RunImport(QStringLiteral("stop.qif"), [&] { api.QifToCategory(); api.QifToAccount(); },
                                 [&](TSyncDetail &link) { return api.QifToNonInveTran(b.Bank->ID(), link); });
        };
        const int written = run();
        // No report may follow the stop: stopping at 3 leaves exactly the pairs (5,1), (5,2) and
        // (5,3).
        QCOMPARE(progress.size(), stopAt ? stopAt : 5);
        for (int i = 0; i < progress.size(); ++i)
            QCOMPARE(progress.at(i), qMakePair(5, i + 1));
        QVERIFY(!TExchangeRun::InProgress());
        if (!stopAt) {
            // The result counts transactions only, so five records read give 2.
            QCOMPARE(written, 2);
            QVERIFY(!api.Stopped());
            return;
        }
        QCOMPARE(written, 0);
        QVERIFY(api.Stopped());
        QCOMPARE(BookDigest(g), before);
        QCOMPARE(ListNames(g.InexCategoryList()), cats);
        QCOMPARE(ListNames(AcctList(g)), accts);
        QCOMPARE(ListNames(g.ContactList()), contacts);
        QCOMPARE(b.Cash->Comment(), QString());
        // The next run is not stopped by the last one's stop.
        api.OnProgressChange = nullptr;
        // With the callback gone nothing asks for a stop, so 2 transactions show that the run
        // itself clears the earlier request. The same document is read again from its start.
        QCOMPARE(run(), 2);
        QVERIFY(!api.Stopped());
    }
};

// The moc file is included below because the class with Q_OBJECT is declared in this source and
// not in a header.
VT_TEST_CLASS(TestQifConvert)
#include "tst_qifconvert.moc"
