/*
 * Tests the accounts that carry terms of their own: the billing days and amount due of credit
 * cards, the setters of the detail tables, loan plans, and the registers that list an account's
 * transactions. Tests work on a fresh book and write accounts through their setters, but ledger
 * lines and transaction records mostly by SQL, so the reading code is checked without the code
 * that normally writes them. The last test closes that gap by writing through a transaction class
 * and reading the register. Much of the card billing depends on today, so those tests move the
 * pinned clock before they ask.
 */
#include "VtCalc.h"
#include "VtTransactRightDebt.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

#include <functional>

using namespace trantest;

using DetailSetter = std::function<bool(TAcctBasicItem *, int round)>;
using DetailGetter = std::function<QString(TAcctBasicItem *)>;
// Setters and getters are carried as columns of the detailSetters table, so both function types
// must be known to QVariant.
Q_DECLARE_METATYPE(DetailSetter)
Q_DECLARE_METATYPE(DetailGetter)

namespace {

// Makes a card with the given billing rule. The setters write to the book at once, as
// detailSetters checks, so the rule is still there after a reopening. The cast relies on type 50
// being created as a TAcctCardItem.
TAcctCardItem *NewCard(VtTestBook &book, int billDay, int payLoanDay, bool defer = false, bool lastInBill = false,
                       bool monthEnd = false)
{
    auto *card = static_cast<TAcctCardItem *>(NewAccount(book, 50, QStringLiteral("信用卡")));
    card->SetBillDay(billDay);
    card->SetPayLoanDay(payLoanDay);
    card->SetPayIsDefer(defer);
    card->SetLastInBill(lastInBill);
    card->SetMonthEndBillDay(monthEnd);
    return card;
}

// A record written straight into the book with both sides' currencies and
// objects, its shape and bill.
struct Rec
{
    // The tests fill this record by position, so the order of the fields is part of its use: two
    // neighbours of the same type could be swapped without an error from the compiler. Fields left
    // out at the end keep the defaults given here.
    int TranID = 0;
    TDateTime Date;
    int Type = int(ttTransfer);
    int AcctA = 0;
    int AcctB = 0;
    // The amounts are those of side A. Side B has no fields of its own, as AddRec derives it.
    Money DebitA;
    Money CreditA;
    int CurrA = kCNY;
    int CurrB = kCNY;
    int ObjeB = 0;
    // The tests use 1 for the master row of a transaction settled from several accounts, 2 for its
    // extra rows and 0 for a single record.
    int Attr = 0;
    // Zero stands for a record that is its own bill; AddRec then stores the TranID. The extra rows
    // of a transaction name the TranID of their master here.
    int BillID = 0;
};

// Writes one transaction row with both sides. The amounts are swapped for side B, as what leaves
// one account enters the other: a credit of 50 on the bank account in A is a debit of 50 on the
// card in B. The TranID also serves as row ID and detail ID, so it must be unique within a book.
void AddRec(VtTestBook &book, const Rec &r)
{
    book->ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,CurrIDA,DebitA,CreditA,"
                                 "AcctIDB,CurrIDB,DebitB,CreditB,ObjeIDB,DetailID,BillID,RecordAttr,CheckFlag,WParam)"
                                 " VALUES (:ID,:TranID,:D,:T,:A,:CA,:DA,:CrA,:B,:CB,:DB,:CrB,:OB,:Det,:Bill,:Attr,'U','0')"),
                  QVariantList{r.TranID, r.TranID, Dt(r.Date), r.Type, r.AcctA, r.CurrA, Cur(r.DebitA), Cur(r.CreditA),
                               r.AcctB, r.CurrB, Cur(r.CreditA), Cur(r.DebitA), r.ObjeB, r.TranID,
                               r.BillID ? r.BillID : r.TranID, r.Attr});
    // The detail row that the record's DetailID points to, with no category and empty texts.
    book->ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,CategoryID,Payee,Comment)"
                                 " VALUES (:D,:T,0,'','')"),
                  QVariantList{r.TranID, r.TranID});
}

// A detail value as the test compares it.
QString Text(int v) { return QString::number(v); }
// These forms have to match the text the database gives back for the column, because detailSetters
// compares the stored value and the field in memory with one and the same expected string.
QString Text(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
QString Text(const QString &v) { return v; }
QString Text(Money v) { return v.ToString(); }
QString Text(const TDateTime &v) { return v.ToSqlText(); }

} // namespace

// Data functions and tests are paired by name: Qt Test calls dueDates once for each row that
// dueDates_data adds, and so on. The rows share no book, since the tests create it inside the
// function.
class TestAccountTerms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VtRegisterLedger(); }
    // Some tests expect this very moment: the update stamp kept in memory in detailSetters and the
    // opening day of a new fixed deposit.
    void init() { TDateTime::PinNow(Day(2024, 3, 15, 9, 30)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // --- card bills -------------------------------------------------------------------------

    void dueDates_data()
    {
        QTest::addColumn<int>("billDay");
        QTest::addColumn<int>("payLoanDay");
        QTest::addColumn<bool>("defer");
        QTest::addColumn<bool>("lastInBill");
        QTest::addColumn<bool>("monthEnd");
        QTest::addColumn<TDateTime>("purchase");
        QTest::addColumn<TDateTime>("due");
        // The bill of 5 March takes in this purchase and is due on the 25th of the same month. A
        // week later the purchase falls to the bill of 5 April, due on 25 April.
        QTest::newRow("before the bill day") << 5 << 25 << false << false << false << Day(2025, 3, 3) << Day(2025, 3, 25);
        QTest::newRow("after the bill day") << 5 << 25 << false << false << false << Day(2025, 3, 10) << Day(2025, 4, 25);
        // A purchase on the bill day itself belongs to the next bill unless the card has
        // LastInBill set.
        QTest::newRow("on the bill day, next bill") << 5 << 25 << false << false << false << Day(2025, 3, 5)
                                                    << Day(2025, 4, 25);
        QTest::newRow("on the bill day, this bill") << 5 << 25 << false << true << false << Day(2025, 3, 5)
                                                    << Day(2025, 3, 25);
        // The time of day must not matter: 18:00 on the bill day still belongs to that day's bill.
        QTest::newRow("late on the bill day, this bill") << 5 << 25 << false << true << false << Day(2025, 3, 5, 18, 0)
                                                         << Day(2025, 3, 25);
        // With PayIsDefer the pay day is no day of the month but a number of days after the bill:
        // 20 March plus 20 days is 9 April.
        QTest::newRow("deferred, this bill") << 20 << 20 << true << false << false << Day(2025, 3, 15) << Day(2025, 4, 9);
        // The April bill (20 April) is due 20 days later, not a month after
        // the March bill's due date.
        QTest::newRow("deferred, next bill") << 20 << 20 << true << false << false << Day(2025, 3, 25) << Day(2025, 5, 10);
        // The purchase falls to the bill of 20 March, so the short February plays no part in the
        // 20 days.
        QTest::newRow("deferred, next bill after February") << 20 << 20 << true << false << false << Day(2025, 2, 25)
                                                            << Day(2025, 4, 9);
        // A due day before the bill day lies in the month after the bill.
        QTest::newRow("due day before bill day") << 20 << 8 << false << false << false << Day(2025, 3, 15)
                                                 << Day(2025, 4, 8);
        QTest::newRow("due day before bill day, next bill") << 20 << 8 << false << false << false << Day(2025, 3, 25)
                                                            << Day(2025, 5, 8);
        // The bill of 20 December is due on the 8th of the next month, which lies in the next
        // year.
        QTest::newRow("due over the year end") << 20 << 8 << false << false << false << Day(2024, 12, 19)
                                               << Day(2025, 1, 8);
        // With the month end rule the stored bill day 5 is ignored and the bill is drawn on the
        // last day. That day still belongs to its own bill, although LastInBill is false.
        QTest::newRow("month end, last day") << 5 << 10 << false << false << true << Day(2025, 3, 31, 20, 0)
                                             << Day(2025, 4, 10);
        // LastInBill set to true does not pull the first day of a month into the bill before; it
        // goes to the bill of 31 March.
        QTest::newRow("month end, first day") << 5 << 10 << false << true << true << Day(2025, 3, 1) << Day(2025, 4, 10);
        // February 2024 has 29 days, so the bill of the 29th plus 20 days is due on 20 March.
        QTest::newRow("month end, deferred") << 5 << 20 << true << false << true << Day(2024, 2, 15) << Day(2024, 3, 20);
        // Bill day 31 in April is the 30th.
        QTest::newRow("bill day 31 in a 30-day month") << 31 << 25 << false << false << false << Day(2025, 4, 29)
                                                       << Day(2025, 5, 25);
        // The 30th is the bill day in April, so this purchase goes to the next bill, that of 31
        // May, due on 25 June. The row before is one day earlier and still makes the April bill.
        QTest::newRow("on the clamped bill day") << 31 << 25 << false << false << false << Day(2025, 4, 30)
                                                 << Day(2025, 6, 25);
        // The due day is clamped in the same way as the bill day: the 31st becomes 30 April.
        QTest::newRow("due day 31 clamped") << 10 << 31 << false << false << false << Day(2025, 4, 5) << Day(2025, 4, 30);
    }
    void dueDates()
    {
        QFETCH(int, billDay);
        QFETCH(int, payLoanDay);
        QFETCH(bool, defer);
        QFETCH(bool, lastInBill);
        QFETCH(bool, monthEnd);
        QFETCH(TDateTime, purchase);
        QFETCH(TDateTime, due);
        VtTestBook book;
        TAcctCardItem *card = NewCard(book, billDay, payLoanDay, defer, lastInBill, monthEnd);
        // Both sides are compared as dates without a time, since some purchases in the table carry
        // a time of day.
        QCOMPARE(card->GetLastPayDay(purchase).ToDateText(), due.ToDateText());
    }

    void currentBill_data()
    {
        QTest::addColumn<int>("billDay");
        QTest::addColumn<int>("payLoanDay");
        QTest::addColumn<bool>("monthEnd");
        QTest::addColumn<TDateTime>("today");
        QTest::addColumn<QString>("dates"); // prior bill, current bill, its due date
        // The current bill is the last one drawn on or before today, and
        // stays so until the next is drawn: a bill due in the next month is
        // still the one to pay after that month has begun.
        QTest::newRow("bill day 20, due 8") << 20 << 8 << false << Day(2024, 3, 25) << "2024-02-20 2024-03-20 2024-04-08";
        // Nine days later and in a new month, all three dates must be the same as in the row
        // before.
        QTest::newRow("bill day 20, due 8, next month") << 20 << 8 << false << Day(2024, 4, 3) << "2024-02-20 2024-03-20 2024-04-08";
        // On 1 March the March bill is not drawn yet, so the February bill is the current one,
        // even though its due date has already passed.
        QTest::newRow("bill day 5, due 25") << 5 << 25 << false << Day(2024, 3, 1) << "2024-01-05 2024-02-05 2024-02-25";
        QTest::newRow("bill day 5, on the bill day") << 5 << 25 << false << Day(2024, 3, 5) << "2024-02-05 2024-03-05 2024-03-25";
        // The bill day 31 is clamped for each month by itself: 31 January for the prior bill, 29
        // February for the current one.
        QTest::newRow("bill day 31 in early March") << 31 << 20 << false << Day(2024, 3, 2) << "2024-01-31 2024-02-29 2024-03-20";
        QTest::newRow("bill day 31 in March") << 31 << 20 << false << Day(2024, 3, 31) << "2024-02-29 2024-03-31 2024-04-20";
        // The bill before by the same rule, not this one's date less a month.
        QTest::newRow("month end in April") << 1 << 10 << true << Day(2024, 4, 30) << "2024-03-31 2024-04-30 2024-05-10";
        // On 9 April the bill of the end of April is still to come, so the last one drawn is that
        // of 31 March.
        QTest::newRow("month end before it") << 1 << 10 << true << Day(2024, 4, 9) << "2024-02-29 2024-03-31 2024-04-10";
        // Bill day 31 gives the same dates as the month end rule here; the bill before 30 April is
        // that of 31 March, not of the 30th.
        QTest::newRow("bill day 31 in April") << 31 << 10 << false << Day(2024, 4, 30) << "2024-03-31 2024-04-30 2024-05-10";
    }
    void currentBill()
    {
        QFETCH(int, billDay);
        QFETCH(int, payLoanDay);
        QFETCH(bool, monthEnd);
        QFETCH(TDateTime, today);
        QFETCH(QString, dates);
        VtTestBook book;
        TAcctCardItem *card = NewCard(book, billDay, payLoanDay, false, false, monthEnd);
        // Sets the clock to 09:00 on the day of the row, replacing the time pinned by init. On a
        // bill day the new bill must already count at that hour.
        TDateTime::PinNow(today.AddMSecs(9 * 3600 * 1000));
        QCOMPARE(QStringList({card->GetPriorBillDay().ToDateText(), card->GetCurrentBillDay().ToDateText(),
                              card->GetCurrentPayDay().ToDateText()})
                     .join(QLatin1Char(' ')),
                 dates);
    }

    // A card loaded with the list has not read its detail row; its billing
    // reads it first and uses the stored rule, not the defaults.
    void freshCardUsesStoredRule()
    {
        VtTestBook book;
        // Just the ID is kept, because the card object is gone once the book is reopened.
        const int id = NewCard(book, 20, 8)->ID();
        book.Reopen();
        auto *card = static_cast<TAcctCardItem *>(AcctList(*book.Global())->FindItemID(id));
        QVERIFY(!card->ExtendLoaded());
        TDateTime::PinNow(Day(2024, 3, 25));
        // The billing call comes first on purpose: it has to load the detail row by itself. Asking
        // for the bill day before it could hide a missing load.
        QCOMPARE(card->GetCurrentPayDay(), Day(2024, 4, 8));
        QCOMPARE(card->BillDay(), 20);
    }

    // The lower result is 50 + 30 + 300 - 120 + 70 + 400 - 200 = 530. The 100 spent on the bill
    // day adds to it when that day still belongs to the bill.
    void shouldPay_data()
    {
        QTest::addColumn<bool>("lastInBill");
        QTest::addColumn<QString>("due");
        // Owed at the bill: 380 spent, 120 repaid, 10 dollars at 7, the first
        // 400 instalment of a 1200 purchase, and the bill day's 100 when it
        // belongs to the bill; 200 paid in since the bill was drawn.
        QTest::newRow("bill day starts the next cycle") << false << "530";
        QTest::newRow("bill day ends the cycle") << true << "630";
    }
    void shouldPay()
    {
        QFETCH(bool, lastInBill);
        QFETCH(QString, due);
        VtTestBook book;
        AddDollar(book, "7");
        TAcctCardItem *card = NewCard(book, 20, 8, false, lastInBill);
        // With bill day 20 the bill in question is that of 20 March, and the one before it that of
        // 20 February. The dates below are placed around these two days and today.
        TDateTime::PinNow(Day(2024, 3, 25, 10, 0));
        // A card without any lines owes nothing.
        QCOMPARE(card->GetShouldPay(), Money());

        const int id = card->ID();
        // Spending is a credit on the card and a repayment a debit, so what is owed is the credits
        // less the debits.
        auto spend = [&](const TDateTime &date, const char *credit, int currId = kCNY, int type = int(ttExpense)) {
            AddLine(book, Line{id, date, Money(), Amount(credit), currId, 0, Money(), type, 1});
        };
        auto pay = [&](const TDateTime &date, const char *debit) {
            AddLine(book, Line{id, date, Amount(debit), Money(), kCNY, 0, Money(), int(ttCardPay), 2});
        };
        // Lies before the bill of 20 February. It counts because the amount due is all that is
        // owed at the bill, not just the spending of one cycle.
        spend(Day(2024, 2, 19, 12, 0), "50");    // the bill before, still owed
        spend(Day(2024, 2, 20), "30");
        spend(Day(2024, 2, 25), "300");
        pay(Day(2024, 3, 1), "120");
        spend(Day(2024, 3, 5), "10", kUSD);
        spend(Day(2024, 3, 20, 18, 0), "100");   // on the bill day
        // Spent after the bill day, so it must not raise the amount due, while the repayment a day
        // later does lower it.
        spend(Day(2024, 3, 21), "999");          // the next bill
        pay(Day(2024, 3, 22), "200");            // paid in since the bill
        // Dated after the pinned today, 25 March, so it must not be counted as paid yet.
        pay(Day(2024, 3, 26), "1000");           // not yet
        // An instalment purchase of 1200 in three instalments.
        spend(Day(2024, 2, 22), "1200", kCNY, int(ttCardPeriod));
        // The purchase of 1200 is not owed at once. Its instalments of 400 are dated 22 February,
        // 22 March and 22 April and tied to the card by RelateAcct; the first alone lies before
        // the bill of 20 March.
        for (int n = 0; n < 3; ++n)
            book->ExecSql(QStringLiteral("INSERT INTO TranCost (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,"
                                         "Credit,AcctType) VALUES (9,:D,73,200001003,:Card,:C,400,0,1)"),
                          QVariantList{Dt(Day(2024, 2, 22).AddMonths(n)), id, kCNY});

        QCOMPARE(card->GetShouldPay(), *Money::Parse(due));
        // The amount and the date come from the same bill: drawn on 20 March, due on 8 April.
        // Whether the bill day belongs to the bill changes the amount but not this date.
        QCOMPARE(card->GetCurrentPayDay(), Day(2024, 4, 8));
        // Once more than the bill is paid in, nothing is left to pay.
        pay(Day(2024, 3, 23), "700");
        // The result is not cut off at zero: 530 - 700 gives -170 and 630 - 700 gives -70, so a
        // caller has to expect a negative amount. It also shows that the amount is worked out anew
        // after a line is added.
        QVERIFY(card->GetShouldPay() < Money());
    }

    // Both lines are in the base currency, and no dollar rate is set up in this book. The result
    // must be exactly 88.88 - 0.88 = 88, with nothing lost to a conversion.
    void shouldPayInOneCurrencyIsUnconverted()
    {
        VtTestBook book;
        TAcctCardItem *card = NewCard(book, 1, 20);
        AddLine(book, Line{card->ID(), Day(2024, 3, 2), Money(), Amount("88.88"), kCNY});
        AddLine(book, Line{card->ID(), Day(2024, 3, 3), Amount("0.88"), Money(), kCNY});
        // The bill of 1 April is then the current one, and both March lines lie before it.
        TDateTime::PinNow(Day(2024, 4, 10));
        QCOMPARE(card->GetShouldPay(), Amount("88"));
    }

    // --- detail setters --------------------------------------------------------------------

    void detailSetters_data()
    {
        QTest::addColumn<int>("acctType");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("proc");
        QTest::addColumn<DetailSetter>("set");
        QTest::addColumn<DetailGetter>("get");
        QTest::addColumn<QString>("stored");

        // Each setter writes a value chosen by round: 0 the one checked, 1 the
        // one that must not arrive.
        auto text = [](const char *a, const char *b) {
            // The inner function is copied into the data table and called after this function has
            // returned. It therefore captures the two pointers by value; they must point to string
            // literals, which live as long as the program.
            return [a, b](int round) { return QString::fromUtf8(round == 0 ? a : b); };
        };
        auto money = [](int round) { return round == 0 ? Amount("1234.5") : Amount("9"); };
        // The dates have no time of day, which is why the expected text ends in 00:00:00.
        auto date = [](int round) { return round == 0 ? Day(2030, 6, 30) : Day(2031, 1, 1); };
        auto number = [](int round) { return round == 0 ? 17 : 99; };
        auto flag = [](int round) { return round == 0; };
        const QString moneyStored = QStringLiteral("1234.5");
        const QString dateStored = QStringLiteral("2030-06-30 00:00:00");

// Column is used three times: as the column name in the table, as the end of the setter's name and
// as the getter's name. A row can therefore be written this way only where the three agree. The
// value function is called with the round inside the setter, so one row serves both the write that
// succeeds and the one that fails.
#define VT_ROW(Kind, Type, Table, Column, Value, Stored, Proc)                                                       \
    QTest::newRow(#Kind "." #Column)                                                                                 \
        << Type << QStringLiteral(Table) << QStringLiteral(#Column) << QStringLiteral(Proc)                         \
        << DetailSetter([=](TAcctBasicItem *a, int round) { return static_cast<Kind *>(a)->Set##Column(Value(round)); }) \
        << DetailGetter([](TAcctBasicItem *a) { return Text(static_cast<Kind *>(a)->Column()); }) \
        << QString(Stored)

        VT_ROW(TAcctCardItem, 50, "AcctCard", CardType, text("准贷记卡", "X"), "准贷记卡", "TAcctCardItem.SetCardType");
        VT_ROW(TAcctCardItem, 50, "AcctCard", OverLimit, money, moneyStored, "TAcctCardItem.SetOverLimit");
        VT_ROW(TAcctCardItem, 50, "AcctCard", PayIsDefer, flag, "1", "TAcctCardItem.SetPayIsDefer");
        VT_ROW(TAcctCardItem, 50, "AcctCard", PayLoanDay, number, "17", "TAcctCardItem.SetPayLoanDay");
        VT_ROW(TAcctCardItem, 50, "AcctCard", BillDay, number, "17", "TAcctCardItem.SetBillDay");
        VT_ROW(TAcctCardItem, 50, "AcctCard", LastInBill, flag, "1", "TAcctCardItem.SetLastInBill");
        VT_ROW(TAcctCardItem, 50, "AcctCard", MonthEndBillDay, flag, "1", "TAcctCardItem.SetMonthEndBillDay");

        // The type code in a row must create an account of the class named beside it, because the
        // setter and the getter cast to that class without a check.
        VT_ROW(TAcctFixItem, 12, "AcctFix", FixMonth, number, "17", "TAcctFixItem.SetFixMonth");
        VT_ROW(TAcctFixItem, 12, "AcctFix", FixAmount, money, moneyStored, "TAcctFixItem.SetFixAmount");
        VT_ROW(TAcctFixItem, 12, "AcctFix", FixEndAmount, money, moneyStored, "TAcctFixItem.SetFixEndAmount");
        VT_ROW(TAcctFixItem, 12, "AcctFix", FixOpenDate, date, dateStored, "TAcctFixItem.SetFixOpenDate");
        VT_ROW(TAcctFixItem, 12, "AcctFix", FixEndDate, date, dateStored, "TAcctFixItem.SetFixEndDate");
        // The procedure name reported for this setter has no Set in it, unlike the others in the
        // table; the text must match the error message as it is.
        VT_ROW(TAcctFixItem, 12, "AcctFix", FixContinue, flag, "1", "TAcctFixItem.FixContinue");
        VT_ROW(TAcctFixItem, 12, "AcctFix", FixFlag, text("定", "X"), "定", "TAcctFixItem.SetFixFlag");

        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", RightDebtAttr, number, "17", "TAcctRightDebtItem.SetRightDebtAttr");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", LoanOpenDate, date, dateStored, "TAcctRightDebtItem.SetLoanOpenDate");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", LoanMonths, number, "17", "TAcctRightDebtItem.SetLoanMonths");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", LoanEndDate, date, dateStored, "TAcctRightDebtItem.SetLoanEndDate");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", Party, text("工商银行", "X"), "工商银行", "TAcctRightDebtItem.SetParty");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", Warrantor, text("李四", "X"), "李四", "TAcctRightDebtItem.SetWarrantor");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", LoanAmount, money, moneyStored, "TAcctRightDebtItem.SetLoanAmount");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", PayMode, number, "17", "TAcctRightDebtItem.SetPayMode");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", PayPeriod, number, "17", "TAcctRightDebtItem.SetPayPeriod");
        // This row and the next go through types 43 and 80 to show that receivables and lending
        // accounts share the class and the detail table of the loans.
        VT_ROW(TAcctRightDebtItem, 43, "AcctRightDebt", LoanAssetID, number, "17", "TAcctRightDebtItem.SetLoanAssetID");
        VT_ROW(TAcctRightDebtItem, 80, "AcctRightDebt", BalloonEnd, money, moneyStored, "TAcctRightDebtItem.SetBalloonEnd");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", RateType, number, "17", "TAcctRightDebtItem.SetRateType");
        VT_ROW(TAcctRightDebtItem, 52, "AcctRightDebt", FirstPayDate, date, dateStored, "TAcctRightDebtItem.SetFirstPayDate");

        VT_ROW(TAcctInsureItem, 24, "AcctInsure", InsureClass, text("社会保险", "X"), "社会保险", "TAcctInsureItem.SetInsureClass");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", InsureType, text("医疗保险", "X"), "医疗保险", "TAcctInsureItem.SetInsureType");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", InsureInstitution, text("平安", "X"), "平安", "TAcctInsureItem.SetInsureInstitution");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", InsureOwner, text("张三", "X"), "张三", "TAcctInsureItem.SetInsureOwner");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", Beneficiary, text("李四", "X"), "李四", "TAcctInsureItem.SetBeneficiary");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", Insurer, text("王五", "X"), "王五", "TAcctInsureItem.SetInsurer");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", InsurePaper, text("P-9", "X"), "P-9", "TAcctInsureItem.SetInsurePaper");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", InsureCity, text("杭州", "X"), "杭州", "TAcctInsureItem.SetInsureCity");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", InsureAmount, money, moneyStored, "TAcctInsureItem.SetInsureAmount");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", InsureOpenDate, date, dateStored, "TAcctInsureItem.SetInsureOpenDate");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", InsureEndDate, date, dateStored, "TAcctInsureItem.SetInsureEndDate");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", FeeYear, number, "17", "TAcctInsureItem.SetFeeYear");
        // Written the other way round from flag, so that round 0 stores false and the expected
        // text is 0. The body must contain no comma outside brackets, as the macro would take it
        // for the start of the next argument.
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", LifeTime, [](int round) { return round != 0; }, "0",
               "TAcctInsureItem.SetLifeTime");
        VT_ROW(TAcctInsureItem, 24, "AcctInsure", CashValue, flag, "1", "TAcctInsureItem.SetCashValue");
#undef VT_ROW
    }
    // Checks the same contract for each setter in the table: the detail column, the field in
    // memory and the stored update time change together, other accounts are left alone, and a
    // failed write changes nothing.
    void detailSetters()
    {
        QFETCH(int, acctType);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, proc);
        QFETCH(DetailSetter, set);
        QFETCH(DetailGetter, get);
        QFETCH(QString, stored);
        VtTestBook book;
        StandInLaterTables(book);
        TAcctBasicItem *item = NewAccount(book, acctType, QStringLiteral("账户"));
        // A second account of the same type, there to catch a write that is not limited to one
        // AcctID.
        NewAccount(book, acctType, QStringLiteral("另一个"));
        // An old stamp on both accounts and a later clock make it visible afterwards which rows
        // were stamped.
        book->ExecSql(QStringLiteral("UPDATE AcctBasic SET UpdateTime='2020-01-01 00:00:00'"));
        TDateTime::PinNow(Day(2024, 5, 6, 7, 8));

        QVERIFY(set(item, 0));
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // both come from the data table above.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE AcctID=:id").arg(column, table);
        QCOMPARE(NullToStr(book->SqlOneValue(sql, QVariantList{item->ID()})), stored);
        // Read before the failing write, so that the field can be compared with its earlier value
        // at the end.
        const QString field = get(item);
        QCOMPARE(field, stored);
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT UpdateTime FROM AcctBasic WHERE AcctID=:id"),
                                             QVariantList{item->ID()})),
                 QStringLiteral("2024-05-06 07:08:00"));
        // The in-memory stamp stays, and no other account is touched.
        QCOMPARE(item->UpdateTime(), Day(2024, 3, 15, 9, 30));
        // Exactly one account still has the old stamp, which is the second one.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM AcctBasic WHERE UpdateTime='2020-01-01 00:00:00'")), 1);

        // A failed write leaves the field and reports the setter.
        book->ExecSql(QStringLiteral("DROP TABLE ") + table);
        try {
            set(item, 1);
            // QFAIL ends the test by returning, so it does not end up in the handler below.
            QFAIL("no error");
        } catch (const EVtError &e) {
            // The message has to name the setter that failed, after the label for the procedure
            // name.
            QVERIFY2(e.Message().contains(QStringLiteral("过程名称：") + proc), qPrintable(e.Message()));
        }
        QCOMPARE(get(item), field);
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT UpdateTime FROM AcctBasic WHERE AcctID=:id"),
                                             QVariantList{item->ID()})),
                 QStringLiteral("2024-05-06 07:08:00"));
    }

    // Setting a party or a warrantor also enters the name as an unclassified contact, once per
    // name: the second call with the same bank succeeds but adds no row.
    void partyBecomesContact()
    {
        VtTestBook book;
        auto *loan = static_cast<TAcctRightDebtItem *>(NewAccount(book, 52, QStringLiteral("房贷")));
        const QString countSql = QStringLiteral("SELECT Count(*) FROM Contact WHERE ContactName=:n AND ContactType='未分类'");
        QVERIFY(loan->SetParty(QStringLiteral("建设银行")));
        QVERIFY(loan->SetParty(QStringLiteral("建设银行")));
        QCOMPARE(Count(book, countSql, QVariantList{QStringLiteral("建设银行")}), 1);
        QVERIFY(loan->SetWarrantor(QStringLiteral("赵六")));
        QCOMPARE(Count(book, countSql, QVariantList{QStringLiteral("赵六")}), 1);
        // Clearing the warrantor is allowed and must not create a contact, so the total count is
        // compared before and after.
        const int contacts = Count(book, QStringLiteral("SELECT Count(*) FROM Contact"));
        QVERIFY(loan->SetWarrantor(QString()));
        QCOMPARE(loan->Warrantor(), QString());
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM Contact")), contacts);

        // No contact from a write that failed.
        book->ExecSql(QStringLiteral("DROP TABLE AcctRightDebt"));
        // The detail write must come before the contact or undo it when it fails: neither the
        // contact nor the field may keep the new name.
        QVERIFY_THROWS_EXCEPTION(EVtError, loan->SetParty(QStringLiteral("农业银行")));
        QCOMPARE(Count(book, countSql, QVariantList{QStringLiteral("农业银行")}), 0);
        QCOMPARE(loan->Party(), QStringLiteral("建设银行"));
    }

    // A new deposit gets its detail row at once, with a term of one month and both dates set to
    // today. The clock stands at 09:30, so the time of day must have been cut off.
    void newFixedDepositDefaults()
    {
        VtTestBook book;
        auto *fix = static_cast<TAcctFixItem *>(NewAccount(book, 12, QStringLiteral("定期")));
        QCOMPARE(Rows(book, QStringLiteral("SELECT FixType,FixMonth,FixAmount,FixOpenDate,FixEndDate,FixContinue,FixFlag"
                                           " FROM AcctFix WHERE AcctID=:id"),
                      QVariantList{fix->ID()}),
                 QStringList{QStringLiteral("0|1|0|2024-03-15 00:00:00|2024-03-15 00:00:00|0|")});
    }

    // --- loan plans ----------------------------------------------------------------------------

    void totalTimes_data()
    {
        // Pay mode 1 stands for equal instalments, 2 for equal principal and 0 for no plan. At 6 %
        // a year a month costs 0.5 %. For mode 1, 12 instalments of 10327.9716 make 123935.6592,
        // which is 3935.6592 more than the 120000 owed.
        QTest::addColumn<int>("acctType");
        QTest::addColumn<int>("payMode");
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("instalment");
        QTest::addColumn<QString>("interest");
        // 12 instalments every month at 6 %.
        QTest::newRow("equal instalments") << 52 << 1 << "0" << "-120000" << "10327.9716" << "3935.6592";
        // With a balloon the last of the 12 payments is not a regular one, so the instalment is
        // worked out over 11. The expected figures come from the calculator itself, which ties
        // this row to the arguments passed and not to fixed numbers.
        QTest::newRow("with a balloon: 11 scheduled")
            << 52 << 1 << "500" << "-120000"
            << TCalcInterest::CalcSameBxMonthAvg(Amount("120000"), 11, 1, 6.0).ToString()
            << TCalcInterest::CalcSameBxInterestSum(Amount("120000"), 11, 1, 6.0).ToString();
        // The principal part is 120000 / 12 = 10000 a month. The interest falls with the debt: 600
        // in the first month, 550 in the second and 50 in the last, together 50 * 78 = 3900.
        QTest::newRow("equal principal") << 52 << 2 << "0" << "-120000" << "10000" << "3900";
        QTest::newRow("no plan") << 52 << 0 << "0" << "-120000" << "0" << "0";
        // The sign of the balance does not matter: 12000 owed and 12000 lent both give 1000 a
        // month and 390 interest.
        QTest::newRow("receivable below zero") << 43 << 2 << "0" << "-12000" << "1000" << "390";
        QTest::newRow("receivable") << 43 << 2 << "0" << "12000" << "1000" << "390";
    }
    void totalTimes()
    {
        QFETCH(int, acctType);
        QFETCH(int, payMode);
        QFETCH(QString, balloon);
        QFETCH(QString, balance);
        QFETCH(QString, instalment);
        QFETCH(QString, interest);
        VtTestBook book;
        auto *loan = static_cast<TAcctRightDebtItem *>(NewAccount(book, acctType, QStringLiteral("贷款")));
        loan->SetPayMode(payMode);
        loan->SetBalloonEnd(*Money::Parse(balloon));
        loan->SetLoanAmount(Amount("999999")); // not what the plan is made on
        const Money b = *Money::Parse(balance);
        // A negative balance is written as a credit, a positive one as a debit, since a ledger
        // line holds unsigned amounts.
        AddLine(book, Line{loan->ID(), Day(2024, 1, 1), b > Money() ? b : Money(), b > Money() ? Money() : -b});

        // Arguments are the instalments already paid, those left, the months between them and the
        // yearly rate. The total stored is 3 + 12 = 15, while the plan itself runs over the 12
        // that are left. The call returns the interest, not the instalment.
        QCOMPARE(loan->SetTotalTimes(3, 12, 1, Amount("6")).ToString(), interest);
        QCOMPARE(Rows(book, QStringLiteral("SELECT TotalTimes,LeftTimes,EveryAmount,PayPeriod,LoanAnnualRate"
                                           " FROM AcctRightDebt WHERE AcctID=:id"),
                      QVariantList{loan->ID()}),
                 QStringList{QStringLiteral("15|12|%1|1|6").arg(instalment)});
        // The same values must be in the fields without loading the account again.
        QCOMPARE(loan->EveryAmount().ToString(), instalment);
        QCOMPARE(loan->TotalTimes(), 15);
        QCOMPARE(loan->LeftTimes(), 12);
        QCOMPARE(loan->PayPeriod(), 1);
        QCOMPARE(loan->LoanAnnualRate(), Amount("6"));
    }

    // A repayment lowers what the plan is made on.
    void planAfterRepayment()
    {
        VtTestBook book;
        auto *loan = static_cast<TAcctRightDebtItem *>(NewAccount(book, 52, QStringLiteral("车贷")));
        loan->SetPayMode(2);
        AddLine(book, Line{loan->ID(), Day(2024, 1, 1), Money(), Amount("120000")});
        // The first plan is the equal principal case from the table above: 120000 over 12 months.
        QCOMPARE(loan->SetTotalTimes(0, 12, 1, Amount("6")), Amount("3900"));
        AddLine(book, Line{loan->ID(), Day(2024, 2, 1), Amount("20000"), Money()});
        // After the repayment 100000 is left over 10 months: again 10000 a month, with interest of
        // 50 * 55 = 2750. The total is now 1 + 10 = 11, so it is built from the arguments and not
        // from the earlier total.
        QCOMPARE(loan->SetTotalTimes(1, 10, 1, Amount("6")), Amount("2750"));
        QCOMPARE(loan->EveryAmount(), Amount("10000"));
        QCOMPARE(loan->TotalTimes(), 11);
    }

    // --- registers -------------------------------------------------------------------------------

    void cardRegister()
    {
        // The base amount is the debit less the credit at the rate, so 10 dollars spent show as
        // -70. For the repayment the register swaps the sides: the card's debit of 50 appears in
        // the first columns, and the bank account is named as the other side.
        VtTestBook book;
        AddDollar(book, "7");
        TAcctBasicItem *card = NewCard(book, 20, 8);
        TAcctBasicItem *bank = NewAccount(book, 11, QStringLiteral("工资卡"));
        AddRec(book, Rec{1, Day(2024, 3, 2), int(ttExpense), card->ID(), 0, Money(), Amount("100")});
        AddRec(book, Rec{2, Day(2024, 3, 3), int(ttExpense), card->ID(), 0, Money(), Amount("10"), kUSD});
        // A repayment from the bank account: the card on side B.
        AddRec(book, Rec{3, Day(2024, 3, 31, 20, 0), int(ttCardPay), bank->ID(), card->ID(), Money(), Amount("50"),
                         kCNY, kCNY});
        QCOMPARE(RegisterRows(book, card->LoadFromDB(Day(2024, 3, 1), Day(2024, 3, 31)),
                          QStringLiteral("TranID,CurrIDA,ChineseName,DebitA,CreditA,RMBAmount,AcctName")),
                 (QStringList{QStringLiteral("1|%1|人民币|0|100|-100|").arg(kCNY),
                              QStringLiteral("2|%1|美元|0|10|-70|").arg(kUSD),
                              QStringLiteral("3|%1|人民币|50|0|50|工资卡").arg(kCNY)}));
    }

    void foreignRegister()
    {
        VtTestBook book;
        AddDollar(book, "7");
        TAcctBasicItem *fx = NewAccount(book, 13, QStringLiteral("外汇"));
        TAcctBasicItem *bank = NewAccount(book, 11, QStringLiteral("工资卡"));
        // Falls an hour before the first day asked for and must not be listed; record 5, a day
        // after the last one, is the same check at the other end.
        AddRec(book, Rec{1, Day(2024, 2, 29, 23, 0), int(ttTransfer), fx->ID(), bank->ID(), Amount("1"), Money()});
        // Buying dollars: the dollar object on the other side.
        AddRec(book, Rec{3, Day(2024, 3, 1), int(ttForeign), fx->ID(), 0, Amount("10"), Money(), kUSD, kCNY, kUSD});
        // Stored after record 3 with the same date but listed before it, so within a day the
        // register sorts by TranID and not by the order of storing.
        AddRec(book, Rec{2, Day(2024, 3, 1), int(ttForeign), fx->ID(), 0, Money(), Amount("70"), kCNY, kUSD, kUSD});
        // A transfer in from the bank account: no object on either side.
        AddRec(book, Rec{4, Day(2024, 3, 31, 18, 0), int(ttTransfer), bank->ID(), fx->ID(), Money(), Amount("500")});
        AddRec(book, Rec{5, Day(2024, 4, 1), int(ttTransfer), fx->ID(), bank->ID(), Amount("2"), Money()});
        // In the transfer the account is on side B of the record, yet its 500 appears as DebitA:
        // the register always shows the account's own side first. The field for the object stays
        // empty there.
        QCOMPARE(RegisterRows(book, fx->LoadFromDB(Day(2024, 3, 1), Day(2024, 3, 31)),
                          QStringLiteral("TranID,ShortName,CurrIDAName,DebitA,ObjeIDBName,CreditA,DebitB,CreditB")),
                 (QStringList{QStringLiteral("2|外汇交易|人民币|0|美元|70|70|0"),
                              QStringLiteral("3|外汇交易|美元|10|美元|0|0|10"),
                              QStringLiteral("4|资金划转|人民币|500||0|0|500")}));
    }

    // Loans and valuables are held to one and the same expected register, although their
    // transaction types differ.
    void cashRegister_data()
    {
        QTest::addColumn<int>("acctType");
        QTest::addColumn<int>("type");
        QTest::newRow("loan") << 52 << int(ttBorrow);
        QTest::newRow("valuables") << 44 << int(ttValuableBuy);
    }
    // The register lists one line per transaction, with the cash amount, the number of cash
    // accounts and the name of the first. Extra rows are folded into their master and do not
    // appear as lines of their own.
    void cashRegister()
    {
        QFETCH(int, acctType);
        QFETCH(int, type);
        VtTestBook book;
        TAcctBasicItem *account = NewAccount(book, acctType, QStringLiteral("账户"));
        TAcctBasicItem *wallet = NewAccount(book, 10, QStringLiteral("钱包"));
        TAcctBasicItem *bank = NewAccount(book, 11, QStringLiteral("工资卡"));
        // Settled from two cash accounts: the master row and, with the next
        // TranIDs, one extra row per cash account naming the account on side B.
        AddRec(book, Rec{10, Day(2024, 5, 1), type, account->ID(), 0, Money(), Amount("300"), kCNY, kCNY, 0, 1, 10});
        // The bank account has the TranID right after the master, so its name is the one shown,
        // although the wallet paid the larger part.
        AddRec(book, Rec{11, Day(2024, 5, 1), type, bank->ID(), account->ID(), Amount("100"), Money(), kCNY, kCNY, 0, 2, 10});
        AddRec(book, Rec{12, Day(2024, 5, 1), type, wallet->ID(), account->ID(), Amount("200"), Money(), kCNY, kCNY, 0, 2, 10});
        // Settled from one cash account: a single record.
        AddRec(book, Rec{20, Day(2024, 1, 2), type, account->ID(), wallet->ID(), Amount("50"), Money()});
        // Whatever dates the page asks for, every record is listed.
        QCOMPARE(RegisterRows(book, account->LoadFromDB(Day(2030, 1, 1), Day(2030, 1, 2)),
                          QStringLiteral("TranID,CashAmount,CashCount,AcctName")),
                 (QStringList{QStringLiteral("20|50|1|钱包"), QStringLiteral("10|300|2|工资卡")}));
    }

    // The register finds the first cash account in the record after the
    // account's own: the transaction protocol gives the extra rows the
    // TranIDs right after the master's, also when a modify writes the
    // transaction anew.
    void cashRegisterFollowsTheProtocol()
    {
        // This book brings its own loan, bank and cash accounts, which the transaction below
        // refers to by ID.
        TranBook b;
        // The lending class, as the factory makes it for the dialog: the edit
        // below is loaded through it as well.
        TRightDebtLendTransact t(b.G());
        t.SetTranDate(Day(2024, 3, 8));
        t.SetAcctIDA(b.loan->ID());
        // The two lists belong together by position: 100 from the bank account and 200 from cash.
        // Their sum is the 300 set as debit below.
        t.AcctList << QString::number(b.bank->ID()) << QString::number(b.cash->ID());
        t.AmountList << QStringLiteral("100") << QStringLiteral("200");
        t.SetDebitA(Amount("300"));
        QVERIFY(t.Add());
        const QString columns = QStringLiteral("CashAmount,CashCount,AcctName");
        QCOMPARE(RegisterRows(b.book, b.loan->LoadFromDB(Day(2024, 3, 1), Day(2024, 3, 31)), columns),
                 QStringList{QStringLiteral("300|2|工资卡")});

        // The edit starts from a new object that loads the stored transaction first; the new
        // accounts and amounts are set after the load, so that it cannot overwrite them.
        TRightDebtLendTransact edit(b.G());
        edit.LoadByID(t.TranID());
        edit.AcctList = QStringList{QString::number(b.cash->ID()), QString::number(b.bank->ID())};
        edit.AmountList = QStringList{QStringLiteral("50"), QStringLiteral("30")};
        edit.SetDebitA(Amount("80"));
        QVERIFY(edit.Modify());
        // The accounts were given in the other order, so cash is now the one named. There is still
        // a single line, with 50 + 30 = 80 from two accounts, which shows that nothing of the
        // first version is left in the register.
        QCOMPARE(RegisterRows(b.book, b.loan->LoadFromDB(Day(2024, 3, 1), Day(2024, 3, 31)), columns),
                 QStringList{QStringLiteral("80|2|现金")});
    }
};

VT_TEST_CLASS(TestAccountTerms)
#include "tst_accountterms.moc"
