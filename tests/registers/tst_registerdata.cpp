// What the card, deposit, insurance and foreign-exchange registers compute
// from the fixture book: statement cycles and their sums, available credit,
// the slip and policy lists, the pies' statements, the foreign holdings and
// the occurrences of a schedule.
#include "VtAccount.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtRegisterData.h"
#include "VtTest.h"
#include "VtTransactInsure.h"
#include "VtTranObjectCategory.h"
#include "VtRelation.h"

#include <QTemporaryDir>
#include <memory>

namespace {

// Runs the register calculations against one fixture book and compares their results with amounts,
// dates and texts worked out by hand. The book is opened once before the first case and shared by
// the slots, so a case that adds a ledger line must leave the balances that others read as it
// found them. Card cases work on an in-memory copy of the fixture's card with changed billing
// rules, while the list, chart and flow cases query the book itself. Table-driven slots read their
// rows from the matching _data slot.
TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// The parse result is dereferenced unchecked, so the text must be a valid plain number.
Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// A copy of the fixture's card with other billing rules, in memory only.
struct TCardRules
{
    // The fields are filled by position in calls such as CardWith({billDay, payLoanDay, ...}), so
    // their order must stay as it is. An empty pair of braces gives a bill on the 5th that is due
    // on the 25th.
    int BillDay = 5;
    int PayLoanDay = 25;
    bool LastInBill = false;
    bool PayIsDefer = false;
    bool MonthEnd = false;
};

std::unique_ptr<TAcctCardItem> CardWith(const TCardRules &rules)
{
    // The lookup must find a card account, because the pointer is dereferenced in Assign below.
    auto *fixtureCard =
        dynamic_cast<TAcctCardItem *>(AcctList(*VtGlobalObject())->FindItemID(vttest::FixtureAcctID("信用卡")));
    auto card = std::make_unique<TAcctCardItem>();
    // Assign comes before the setters; the other way round it would overwrite the rules under
    // test.
    card->Assign(*fixtureCard);
    card->SetBillDayField(rules.BillDay);
    card->SetPayLoanDayField(rules.PayLoanDay);
    card->SetLastInBillField(rules.LastInBill);
    card->SetPayIsDeferField(rules.PayIsDefer);
    card->SetMonthEndBillDayField(rules.MonthEnd);
    return card;
}

// The statement rows of one cycle as "currency:repaid/spent/due".
QStringList BillTexts(const QList<TCardBillRow> &rows)
{
    QStringList texts;
    for (const TCardBillRow &row : rows)
        texts << row.CurrName + QLatin1Char(':') + row.Repaid.ToString() + QLatin1Char('/') + row.Spent.ToString() +
                     QLatin1Char('/') + row.AmountDue().ToString();
    // Sorting makes the result independent of the order in which the currencies come back, so the
    // expected lists must be in sorted order too, with 人民币 before 美元.
    texts.sort();
    return texts;
}

} // namespace

class TestRegisterData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The ledger is registered before the book is opened, and the cases rely on both having
        // happened.
        VtRegisterLedger();
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/fixture.vtb"));
    }
    // The book is released here, while its temporary directory still exists.
    void cleanupTestCase() { m_book.reset(); }

    void availableCredit_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("available");
        // The credit is the limit plus the balance, kept between 0 and the limit: 10000 - 12000
        // would be -2000 and gives 0, while a balance of 500 does not raise the result above
        // 10000.
        QTest::newRow("owes more than the limit") << "-12000" << "0";
        QTest::newRow("owes part of it") << "-3000" << "7000";
        QTest::newRow("owes exactly the limit") << "-10000" << "0";
        QTest::newRow("owes nothing") << "0" << "10000";
        QTest::newRow("in credit") << "500" << "10000";
    }
    void availableCredit()
    {
        QFETCH(QString, balance);
        QFETCH(QString, available);
        QCOMPARE(VtCardAvailableCredit(M("10000"), *Money::Parse(balance)).ToString(), available);
    }

    // The cycle of a month: its first and last day and its due date.
    void billCycle_data()
    {
        QTest::addColumn<int>("billDay");
        QTest::addColumn<int>("payLoanDay");
        QTest::addColumn<bool>("lastInBill");
        QTest::addColumn<bool>("defer");
        QTest::addColumn<bool>("monthEnd");
        QTest::addColumn<int>("month");
        QTest::addColumn<TDateTime>("start");
        QTest::addColumn<TDateTime>("lastDay");
        QTest::addColumn<TDateTime>("due");
        // The month passed in is the one whose bill day opens the cycle, so month 3 runs into
        // April. The due date is the first 25th after the last day.
        QTest::newRow("fixture card: 5 March to 4 April, due 25 April")
            << 5 << 25 << false << false << false << 3 << Day(2014, 3, 5) << Day(2014, 4, 4) << Day(2014, 4, 25);
        // A cycle ends the day before the next bill: 31 May, 31 March.
        QTest::newRow("bill day 31 in April is the 30th")
            << 31 << 25 << false << false << false << 4 << Day(2014, 4, 30) << Day(2014, 5, 30) << Day(2014, 6, 25);
        // The start is cut to 28 February, but the next bill day is a real 31 March, so the cycle
        // lasts until the 30th. The 25th of March has passed by then, which moves the due date to
        // April.
        QTest::newRow("bill day 31 in February is its last day")
            << 31 << 25 << false << false << false << 2 << Day(2014, 2, 28) << Day(2014, 3, 30) << Day(2014, 4, 25);
        // The cycle ends on 29 March and the 31st still lies ahead in that month, so the due date
        // does not move on to April.
        QTest::newRow("bill day 30, due day 31: March's purchases due 31 March")
            << 30 << 31 << false << false << false << 2 << Day(2014, 2, 28) << Day(2014, 3, 29) << Day(2014, 3, 31);
        // With bill-day purchases in the bill, a bill day of 4 starts the next cycle on the 5th.
        // When deferred, the pay day is a number of days added to the last day: 4 April plus 20.
        QTest::newRow("deferred: cycle ending on the 4th + 20 is the 24th")
            << 4 << 20 << true << true << false << 3 << Day(2014, 3, 5) << Day(2014, 4, 4) << Day(2014, 4, 24);
        // Day 8 of December is already past on the 19th, so the due date goes to the next month
        // and here into the next year.
        QTest::newRow("monthly: cycle ending 19 December, day 8 is 8 January")
            << 19 << 8 << true << false << false << 11 << Day(2014, 11, 20) << Day(2014, 12, 19) << Day(2015, 1, 8);
        // The month-end flag overrides bill day 5. January's bill falls on the 31st and takes that
        // day's purchases, so the cycle asked for with month 1 is the whole of February.
        QTest::newRow("month end with purchases on the bill day: a whole month")
            << 5 << 25 << true << false << true << 1 << Day(2014, 2, 1) << Day(2014, 2, 28) << Day(2014, 3, 25);
        QTest::newRow("month end without the rule: still the whole month")
            << 5 << 25 << false << false << true << 1 << Day(2014, 2, 1) << Day(2014, 2, 28) << Day(2014, 3, 25);
    }

    // Every day of two years lies in exactly one statement cycle, and that
    // cycle is due when the ledger says a purchase on that day is due.
    void billCyclesCoverEveryDay_data()
    {
        QTest::addColumn<int>("billDay");
        QTest::addColumn<bool>("monthEnd");
        QTest::addColumn<int>("payLoanDay");
        QTest::addColumn<bool>("defer");
        QTest::addColumn<bool>("lastInBill");
        for (const bool lastInBill : {false, true}) {
            const QString rule = lastInBill ? QStringLiteral(", bill-day purchases in the bill") : QString();
            // Days 28 to 31 are the ones a short month can cut down. The two years tested hold a
            // February of 28 days (2023) and one of 29 (2024).
            for (const int day : {1, 15, 28, 29, 30, 31})
                QTest::newRow(qPrintable(QStringLiteral("bill day %1%2").arg(day).arg(rule)))
                    << day << false << 31 << false << lastInBill;
            QTest::newRow(qPrintable(QStringLiteral("month end%1").arg(rule))) << 1 << true << 20 << false << lastInBill;
            // With defer set, the 25 is a count of days after the cycle's end, not a day of the
            // month.
            QTest::newRow(qPrintable(QStringLiteral("bill day 30, due 25 days after%1").arg(rule)))
                << 30 << false << 25 << true << lastInBill;
        }
    }
    void billCyclesCoverEveryDay()
    {
        QFETCH(int, billDay);
        QFETCH(bool, monthEnd);
        QFETCH(int, payLoanDay);
        QFETCH(bool, defer);
        QFETCH(bool, lastInBill);
        const auto card = CardWith({billDay, payLoanDay, lastInBill, defer, monthEnd});
        QList<TCardBillCycle> cycles;
        // The cycles reach beyond the tested days at both ends. With bill day 31, for instance, 1
        // January 2023 belongs to the cycle opened on 31 December 2022.
        for (QDate month(2022, 11, 1); month <= QDate(2025, 1, 1); month = month.addMonths(1))
            cycles << VtCardBillCycle(*card, month.year(), month.month());
        // Neighbouring cycles must join exactly: a later start would leave a gap, an earlier one
        // an overlap.
        for (int i = 1; i < cycles.size(); ++i)
            QCOMPARE(cycles[i].Start, cycles[i - 1].Next);
        for (QDate day(2023, 1, 1); day <= QDate(2024, 12, 31); day = day.addDays(1)) {
            const TDateTime date = TDateTime::FromQDate(day);
            int found = 0;
            TDateTime due;
            // The search does not stop at the first match, so a day lying in two cycles is counted
            // twice and fails the check below.
            for (const TCardBillCycle &cycle : cycles)
                if (cycle.Start <= date && date <= cycle.LastDay && date < cycle.Next) {
                    ++found;
                    due = cycle.DueDate;
                }
            QVERIFY2(found == 1, qPrintable(day.toString(Qt::ISODate) + QStringLiteral(" in %1 cycles").arg(found)));
            // The due date is worked out two ways, by the cycle and by the card's own
            // GetLastPayDay, and both must agree for each day.
            QVERIFY2(due == card->GetLastPayDay(date), qPrintable(day.toString(Qt::ISODate) + QLatin1Char(' ') +
                                                                   due.ToDateText() + QStringLiteral(" != ") +
                                                                   card->GetLastPayDay(date).ToDateText()));
        }
    }
    void billCycle()
    {
        QFETCH(int, billDay);
        QFETCH(int, payLoanDay);
        QFETCH(bool, lastInBill);
        QFETCH(bool, defer);
        QFETCH(bool, monthEnd);
        QFETCH(int, month);
        const auto card = CardWith({billDay, payLoanDay, lastInBill, defer, monthEnd});
        const TCardBillCycle cycle = VtCardBillCycle(*card, 2014, month);
        // QTEST compares with the named column of the current data row, so that column is not
        // fetched above.
        QTEST(cycle.Start, "start");
        QTEST(cycle.LastDay, "lastDay");
        QTEST(cycle.DueDate, "due");
        // Next is the first day outside the cycle, which makes it the start of the one that
        // follows.
        QCOMPARE(cycle.Next, cycle.LastDay.AddDays(1));
    }

    void billTexts()
    {
        TCardBillRow row;
        // The default rules give the 5 March to 4 April cycle; the texts below pad month and day
        // to two digits.
        row.Cycle = VtCardBillCycle(*CardWith({}), 2014, 3);
        QCOMPARE(row.PeriodText(), QStringLiteral("2014年03月05日~2014年04月04日"));
        QCOMPARE(row.DueText(), QStringLiteral("2014年04月25日"));
    }

    // The statement rows of a cycle of the fixture's card.
    void billRows_data()
    {
        QTest::addColumn<int>("billDay");
        QTest::addColumn<bool>("lastInBill");
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("rows");
        // The instalment purchase of 8 March counts by its instalments (200
        // from 5 April on), not by its own 1200.
        QTest::newRow("instalment purchase left out of its own cycle")
            << 5 << false << 3 << QStringList{"人民币:400/400/0"};
        QTest::newRow("first instalment and a dollar purchase")
            << 5 << false << 4 << QStringList{"人民币:600/600/0", "美元:0/100/100"};
        // The purchase of 250 on the bill day 5 May: without the rule it
        // opens May's cycle, with it it closes April's.
        QTest::newRow("bill-day purchase starts the cycle")
            << 5 << false << 5 << QStringList{"人民币:850/850/0", "美元:100/0/0"};
        // The 250 lifts the spending from 600 to 850. The 450 due exceeds 850 - 600 = 250 because
        // it also holds 200 still owed from before the cycle.
        QTest::newRow("bill-day purchase ends the cycle")
            << 5 << true << 4 << QStringList{"人民币:600/850/450", "美元:0/100/100"};
        // What was due carries on: 450 + 600 spent - 850 repaid leaves 200, and the 100 dollars of
        // April less the 100 repaid leave 0.
        QTest::newRow("after the bill-day purchase") << 5 << true << 5 << QStringList{"人民币:850/600/200", "美元:100/0/0"};
        // 16 April to 15 May: dollars are still owed, but no dollar line falls
        // in the cycle, so there is no dollar row.
        QTest::newRow("a currency owed without a line") << 15 << true << 4 << QStringList{"人民币:600/850/850"};
    }
    void billRows()
    {
        QFETCH(int, billDay);
        QFETCH(bool, lastInBill);
        QFETCH(int, month);
        // The rules not named in the data row keep their defaults, so the pay day stays the 25th
        // here.
        TCardRules rules;
        rules.BillDay = billDay;
        rules.LastInBill = lastInBill;
        const auto card = CardWith(rules);
        QTEST(BillTexts(VtCardBillRows(*VtGlobalObject(), *card, 2014, month)), "rows");
    }

    void statementsNewestFirst()
    {
        const auto card = CardWith({});
        // The number asked for counts cycles back from the given day, beginning with the cycle
        // that day lies in.
        const QList<TCardBillRow> one = VtCardStatements(*VtGlobalObject(), *card, 1, vttest::FixtureToday());
        QCOMPARE(one.size(), 1);
        QCOMPARE(one[0].Cycle.Start, Day(2015, 1, 5));
        // Only the purchase entered ahead of its date falls in January's cycle.
        QCOMPARE(one[0].Spent.ToString(), QStringLiteral("88"));
        QCOMPARE(one[0].AmountDue().ToString(), QStringLiteral("88"));

        const QList<TCardBillRow> three = VtCardStatements(*VtGlobalObject(), *card, 3, vttest::FixtureToday());
        // A cycle can give one row per currency, so neighbouring rows with the same start are
        // folded into one entry. Rows of one cycle that were not adjacent would make its start
        // appear twice and fail the comparison.
        QList<TDateTime> starts;
        for (const TCardBillRow &row : three)
            if (starts.isEmpty() || starts.last() != row.Cycle.Start)
                starts << row.Cycle.Start;
        QCOMPARE(starts, (QList<TDateTime>{Day(2015, 1, 5), Day(2014, 12, 5), Day(2014, 11, 5)}));
    }

    void fixTerm_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("text");
        QTest::newRow("half a year") << 6 << "6月";
        QTest::newRow("one year") << 12 << "1年";
        QTest::newRow("two years") << 24 << "2年";
        QTest::newRow("three years") << 36 << "3年";
        // Years are used when twelve divides the term exactly; 18 months would be a year and a
        // half, so it stays in months.
        QTest::newRow("eighteen months") << 18 << "18月";
        QTest::newRow("none") << 0 << "0年";
    }
    void fixTerm()
    {
        QFETCH(int, months);
        QTEST(FormatFixTerm(months), "text");
    }

    void fixKindTexts_data()
    {
        QTest::addColumn<int>("fixType");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("maturity");
        QTest::newRow("lump sum") << 0 << true << "整存整取" << "存款金额" << "到期本息合计：";
        QTest::newRow("instalments in") << 1 << true << "零存整取" << "月存金额" << "到期本息合计：";
        QTest::newRow("flexible") << 2 << true << "定活两便" << "存款金额" << "到期本息合计：";
        QTest::newRow("interest drawn") << 3 << true << "存本取息" << "存款金额" << "到期本息合计：";
        // This kind pays out by the month, so the amount label names a monthly withdrawal, and its
        // maturity label speaks of interest alone.
        QTest::newRow("instalments out") << 4 << true << "整存零取" << "月取金额" << "到期利息合计：";
        QTest::newRow("education") << 5 << true << "教育储蓄" << "月存金额" << "到期本息合计：";
        // A type outside 0 to 5 returns false and must leave the caller's texts untouched.
        QTest::newRow("demand") << 6 << false << "旧" << "旧" << "旧";
        QTest::newRow("negative") << -1 << false << "旧" << "旧" << "旧";
    }
    void fixKindTexts()
    {
        QFETCH(int, fixType);
        // The texts start with a marker word, so a field that was not written can be told from one
        // that was.
        TFixKindTexts texts{QStringLiteral("旧"), QStringLiteral("旧"), QStringLiteral("旧")};
        QTEST(VtFixKindTexts(fixType, texts), "known");
        QTEST(texts.Kind, "kind");
        QTEST(texts.AmountLabel, "amount");
        QTEST(texts.MaturityLabel, "maturity");
    }

    void slipList()
    {
        Money total;
        const int first = m_book->AcctID(QStringLiteral("定期存单1"));
        // The total comes back through the last argument, and the account passed in is the one
        // whose page is shown.
        QList<TFixSlipRow> rows = VtFixSlipRows(*VtGlobalObject(), first, total);
        QStringList names;
        for (const TFixSlipRow &row : rows)
            names << row.Name;
        QCOMPARE(names, (QStringList{"定期存单1", "定期存单2"}));
        QCOMPARE(total.ToString(), QStringLiteral("8000"));
        const TFixSlipRow &lump = rows[0];
        QCOMPARE(lump.Kind, QStringLiteral("整存整取"));
        QCOMPARE(lump.Term, QStringLiteral("1年"));
        QCOMPARE(lump.OpenDate, QStringLiteral("2014-03-01"));
        QCOMPARE(lump.EndDate, QStringLiteral("2015-03-01"));
        QCOMPARE(lump.Balance, QStringLiteral("5000"));
        QCOMPARE(lump.CurrName, QStringLiteral("人民币"));
        const TFixSlipRow &flexible = rows[1];
        QCOMPARE(flexible.Kind, QStringLiteral("定活两便"));
        // A flexible deposit has no fixed length, so both its term and its end date stay empty.
        QVERIFY(flexible.Term.isEmpty());
        QVERIFY(flexible.EndDate.isEmpty());

        // The matured slip is written off: listed only as the page's own.
        const int closed = m_book->AcctID(QStringLiteral("定期存单3"));
        // This assignment replaces the list that lump and flexible refer into, so neither may be
        // used after it.
        rows = VtFixSlipRows(*VtGlobalObject(), closed, total);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2].AcctID, closed);
        QCOMPARE(rows[2].Balance, QStringLiteral("0"));
        // The written-off slip brings a balance of 0, so listing it leaves the total alone.
        QCOMPARE(total.ToString(), QStringLiteral("8000"));
    }

    void dueDates_data()
    {
        QTest::addColumn<TDateTime>("next");
        QTest::addColumn<TDateTime>("end");
        QTest::addColumn<bool>("once");
        QTest::addColumn<int>("step"); // months; 0: a rule that does not move
        QTest::addColumn<int>("count");
        QTest::addColumn<TDateTime>("last");
        QTest::newRow("monthly for a year") << Day(2015, 1, 5) << Day(2015, 12, 31) << false << 1 << 12 << Day(2015, 12, 5);
        QTest::newRow("the end day itself is listed")
            << Day(2015, 1, 5) << Day(2015, 3, 5) << false << 1 << 3 << Day(2015, 3, 5);
        // With no real end date, the limit on the count is what ends the list: 120 monthly steps
        // from 5 January 2015 finish on 5 December 2024.
        QTest::newRow("open-ended monthly stops at 120") << Day(2015, 1, 5) << MaxDate() << false << 1 << 120 << Day(2024, 12, 5);
        QTest::newRow("once") << Day(2015, 1, 5) << MaxDate() << true << 1 << 1 << Day(2015, 1, 5);
        // A step of 0 returns the same date again. The list must stop after that one date instead
        // of repeating it up to the limit.
        QTest::newRow("a rule that does not move") << Day(2015, 1, 5) << MaxDate() << false << 0 << 1 << Day(2015, 1, 5);
        // The end lies before the first date, so nothing is listed and the last column is not
        // compared.
        QTest::newRow("already ended") << Day(2015, 1, 5) << Day(2014, 12, 31) << false << 1 << 0 << TDateTime();
    }
    void dueDates()
    {
        QFETCH(TDateTime, next);
        QFETCH(TDateTime, end);
        QFETCH(bool, once);
        QFETCH(int, step);
        // The rule is handed in as a function from one date to the next, so the list builder needs
        // no knowledge of months.
        const QList<TDateTime> dates =
            VtScheduleDueDates(next, end, once, [step](const TDateTime &d) { return d.AddMonths(step); });
        // QTEST needs the same type as the declared column, hence the cast of the list size to
        // int.
        QTEST(int(dates.size()), "count");
        if (!dates.isEmpty())
            QTEST(dates.last(), "last");
    }

    void progressText_data()
    {
        QTest::addColumn<int>("entered");
        QTest::addColumn<int>("due");
        QTest::addColumn<bool>("onlyDue");
        QTest::addColumn<QString>("text");
        // The percentage is taken of entered and due rows together: 3 of 3 + 9 gives 25.
        QTest::newRow("a quarter entered") << 3 << 9 << false << "计划进度表(25%)";
        QTest::newRow("cut down to whole per cent") << 1 << 2 << false << "计划进度表(33%)";
        QTest::newRow("nothing entered") << 0 << 5 << false << "计划进度表(0%)";
        // With no rows at all the sum is 0, and the text must show 0% without dividing by it.
        QTest::newRow("empty plan") << 0 << 0 << false << "计划进度表(0%)";
        // While only due rows are listed, the percentage is left out.
        QTest::newRow("only due rows") << 3 << 9 << true << "计划进度表";
    }
    void progressText()
    {
        QFETCH(int, entered);
        QFETCH(int, due);
        QFETCH(bool, onlyDue);
        QTEST(VtScheduleProgressText(entered, due, onlyDue), "text");
    }

    void policyList()
    {
        Money total;
        const int life = m_book->AcctID(QStringLiteral("寿险保单"));
        QList<TInsurePolicyRow> rows = VtInsurePolicyRows(*VtGlobalObject(), life, total);
        // Rows are looked up by name, so the case does not depend on the order of the list.
        QHash<QString, TInsurePolicyRow> byName;
        for (const TInsurePolicyRow &row : rows)
            byName.insert(row.Name, row);
        QCOMPARE(byName.size(), 2);
        QCOMPARE(byName[QStringLiteral("寿险保单")].Balance.ToString(), QStringLiteral("2000"));
        QCOMPARE(byName[QStringLiteral("寿险保单")].InsureAmount.ToString(), QStringLiteral("100000"));
        QCOMPARE(byName[QStringLiteral("养老保险")].InsureClass, QStringLiteral("社会保险"));
        QCOMPARE(byName[QStringLiteral("养老保险")].InsureType, QStringLiteral("养老保险"));
        QCOMPARE(total.ToString(), QStringLiteral("4400"));

        // A dollar policy: its premium and its cash value count at the
        // dollar's price (7), and the total says it is in yuan.
        TGlobalObject &global = *VtGlobalObject();
        const int usd = m_book->ObjeID(QStringLiteral("USD"));
        TAccount *list = AcctList(global);
        TAcctBasicItem *policy = GetAcctItemClass(24)();
        // The item goes into the account list first, then gets its fields, and policy->Add()
        // follows last. Its ID is read for the payment after that.
        list->TVtCollection::Add(policy);
        policy->SetNameField(QStringLiteral("美元保单"));
        policy->SetCurrID(usd);
        // The cast to a reference throws if the created item is not an insurance account, so a
        // wrong class cannot pass unnoticed.
        dynamic_cast<TAcctInsureItem &>(*policy).SetCashValueField(true);
        policy->Add();
        TInsurePayTransact pay(&global);
        pay.SetTranDate(Day(2014, 6, 1));
        pay.SetAcctIDA(policy->ID());
        pay.SetCurrIDA(usd);
        // Side A is the policy receiving 100 dollars and side B is 外汇 paying them, both in the
        // same currency.
        pay.SetDebitA(M("100"));
        pay.SetAmount(M("100"));
        pay.SetAcctIDB(m_book->AcctID(QStringLiteral("外汇")));
        pay.SetCurrIDB(usd);
        pay.SetCreditB(M("100"));
        QVERIFY2(pay.Add(), qPrintable(pay.RulesErrorMsg()));
        rows = VtInsurePolicyRows(global, life, total);
        bool found = false;
        for (const TInsurePolicyRow &row : rows)
            if (row.AcctID == policy->ID()) {
                found = true;
                // 100 dollars at 7 show as 700, although the row still names the dollar as its
                // currency.
                QCOMPARE(row.Premiums, QStringLiteral("700"));
                QCOMPARE(row.CurrName, QStringLiteral("美元"));
            }
        QVERIFY(found);
        // The earlier 4400 plus the converted 700 gives 5100; adding the bare 100 would give 4500.
        QCOMPARE(total.ToString(), QStringLiteral("5100"));
        QCOMPARE(VtBaseTotal(global, QStringLiteral("现金价值合计"), total).PlainText(),
                 QStringLiteral("现金价值合计：5,100.00（人民币）"));
        // The payment is taken out again, so the other cases see the dollars
        // of 外汇 as the fixture left them.
        QVERIFY(pay.Delete());
    }

    // Each pie groups by its own column and its statement runs on a real book.
    void insureCharts_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("column");
        // The columns pair with the chart names by position, so both lists must keep the same
        // order and length. The size check below also keeps the index within this array.
        const char *columns[] = {"AcctName",   "InsureInstitution",   "InsureClass",   "InsureOwner", "Insurer",
                                 "Beneficiary", "B.AcctName", "C.InsureInstitution", "C.InsureClass", "C.InsureOwner"};
        const QStringList names = VtInsureChartNames();
        QCOMPARE(names.size(), 10);
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names[i])) << names[i] << QString::fromLatin1(columns[i]);
    }
    void insureCharts()
    {
        QFETCH(QString, chart);
        QFETCH(QString, column);
        const TVtSqlStatement statement = VtInsureChartSql(chart);
        // The grouping column must both open the select list and close the statement, otherwise
        // the slices would carry labels of another grouping.
        QVERIFY(statement.Sql.startsWith(QStringLiteral("SELECT ") + column + QLatin1Char(',')));
        QVERIFY(statement.Sql.endsWith(QStringLiteral("GROUP BY ") + column));
        // Opening the statement makes the database parse it, which catches a misspelt column that
        // the text checks would let through. Two fields are expected: the label and its value.
        auto q = VtGlobalObject()->OpenSql(statement.Sql, statement.Params);
        QCOMPARE(q->FieldCount(), 2);
        VtGlobalObject()->CloseSql(q);
    }
    // A column name is not a chart name, and an unknown chart gives an empty statement.
    void insureChartUnknownName() { QVERIFY(VtInsureChartSql(QStringLiteral("AcctName")).Sql.isEmpty()); }

    void foreignHoldings()
    {
        const TAcctBasicItem *acct = AcctList(*VtGlobalObject())->FindItemID(m_book->AcctID(QStringLiteral("外汇")));
        const TForeignHoldings holdings = VtForeignHoldings(*VtGlobalObject(), *acct);
        QCOMPARE(holdings.CurrName, QStringLiteral("人民币"));
        // The pointer refers into holdings.Rows, so holdings must stay alive and unchanged while
        // it is used.
        const TForeignHoldRow *usd = nullptr;
        for (const TForeignHoldRow &row : holdings.Rows)
            if (row.Name == QStringLiteral("美元"))
                usd = &row;
        QVERIFY(usd);
        // No exchange in this account: everything is money put in or taken out.
        QCOMPARE(usd->Buy.ToString(), QStringLiteral("0"));
        QCOMPARE(usd->Sell.ToString(), QStringLiteral("0"));
        // The cost is the net money put in: 1000 in less 650 out, the same totals that
        // accountMoneyInAndOut expects for this account.
        QCOMPARE(usd->Cost.ToString(), QStringLiteral("350"));
        QCOMPARE(usd->Quantity.ToString(), QStringLiteral("350"));
        QCOMPARE(usd->Change().ToString(), QStringLiteral("0"));
        QCOMPARE(usd->Rate.ToString(), QStringLiteral("7"));
        // 350 dollars at 7 make 2450 yuan. As the sole holding with value, they take the full
        // share of 100 per cent.
        QCOMPARE(usd->QuantityConverted().ToString(), QStringLiteral("2450"));
        QCOMPARE(usd->Share.ToString(), QStringLiteral("100"));
        QCOMPARE(holdings.Balance.ToString(), QStringLiteral("2450"));
        // Money put in equals the balance, so the summary leaves out the gain and its rate.
        QCOMPARE(holdings.Summary().PlainText(), QStringLiteral("折人民币") + VtSummaryGap() +
                                                     QStringLiteral("总投入：2,450.00") + VtSummaryGap() +
                                                     QStringLiteral("总余额：2,450.00"));

        const QList<TVtPieSlice> pie = VtForeignPie(*VtGlobalObject(), *acct);
        bool found = false;
        for (const TVtPieSlice &slice : pie)
            if (slice.Label == QStringLiteral("美元350")) {
                // The label joins the currency name and the quantity in dollars, while the slice
                // is sized by the converted value.
                found = true;
                QCOMPARE(slice.Value, 2450.0);
            }
        QVERIFY(found);
    }

    void foreignSummaryForms()
    {
        TForeignHoldings holdings;
        holdings.CurrName = QStringLiteral("美元");
        holdings.Balance = M("1100");
        // With no money put in, the summary shrinks to the balance; even the currency prefix is
        // dropped.
        QCOMPARE(holdings.Summary().PlainText(), QStringLiteral("总余额：1,100.00"));
        holdings.Input = M("1000");
        // The gain is 1100 - 1000 = 100, and its rate is measured against the money put in: 100 /
        // 1000 is 10%.
        QCOMPARE(holdings.Summary().PlainText(),
                 QStringList({"折美元", "总投入：1,000.00", "总余额：1,100.00", "总盈亏：100.00", "盈亏率：10.00%"})
                     .join(VtSummaryGap()));
    }

    // What moved into and out of an account: every line of it, the opening
    // balance and transfers as much as income and expense. In the account's
    // own currency as its register shows the lines, or each line at its
    // currency's price (the dollars of 外汇 at 7.0).
    void accountMoneyInAndOut_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<bool>("base");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<QString>("total");
        // The expected total is the sum of the two months: 5000 + 100 in, 30 + 1000 out.
        QTest::newRow("opened with a balance") << "新钱包" << Day(2014, 1, 1) << false
                                              << QStringList{"2014-11 5000/30", "2014-12 100/1000"} << "5100/1030";
        // The total takes no start date. It therefore also holds the 1000 in and 50 out from
        // before 2014, which the month list leaves out.
        QTest::newRow("dollars as they are") << "外汇" << Day(2014, 1, 1) << false
                                             << QStringList{"2014-05 0/600"} << "1000/650";
        // These are the dollar figures times 7: 600 becomes 4200, 1000 becomes 7000 and 650
        // becomes 4550.
        QTest::newRow("dollars in the base currency") << "外汇" << Day(2014, 1, 1) << true
                                                      << QStringList{"2014-05 0/4200"} << "7000/4550";
    }
    void accountMoneyInAndOut()
    {
        QFETCH(QString, acct);
        QFETCH(TDateTime, from);
        QFETCH(bool, base);
        QFETCH(QStringList, months);
        QFETCH(QString, total);
        const TVtFlowCurrency currency = base ? TVtFlowCurrency::Base : TVtFlowCurrency::Account;
        TGlobalObject &g = *VtGlobalObject();
        // The wallet is made when its name is not yet in the list, so running this row again would
        // not add a second one.
        if (acct == QStringLiteral("新钱包") && AcctList(g)->GetIDByName(acct) <= 0) {
            TAcctBasicItem *wallet = GetAcctItemClass(10)();
            AcctList(g)->TVtCollection::Add(wallet);
            wallet->SetNameField(acct);
            wallet->SetCurrID(50000001);
            wallet->Add();
            // Opened with 5000 (as the account wizard does), then a gift in,
            // lunch and a transfer out.
            auto opening = CreateTransact(ttAdjust, &g);
            // An opening balance has one side only: the wallet is debited and no second account is
            // set.
            opening->SetAcctIDA(wallet->ID());
            opening->SetTranDate(Day(2014, 11, 1));
            opening->SetDebitA(M("5000"));
            QVERIFY(opening->Add());
            const auto inex = [&](TTranType type, const TDateTime &day, const char *category, int categoryType,
                                  const char *amount) {
                auto t = CreateTransact(type, &g);
                t->SetAcctIDA(wallet->ID());
                t->SetTranDate(day);
                // The category is found by name and type together, with 1 passed for the expense
                // and 0 for the income. The names are Chinese, so they are read as UTF-8.
                t->SetCategoryID(g.InexCategoryList()->GetIDByName(QString::fromUtf8(category), categoryType));
                // Income debits the wallet and an expense credits it, which is how the lines later
                // count as money in or out.
                if (type == ttIncome)
                    t->SetDebitA(M(amount));
                else
                    t->SetCreditA(M(amount));
                QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
            };
            inex(ttExpense, Day(2014, 11, 10), "早午晚餐", 1, "30");
            inex(ttIncome, Day(2014, 12, 5), "工资收入", 0, "100");
            auto transfer = CreateTransact(ttTransfer, &g);
            transfer->SetAcctIDA(vttest::FixtureAcctID("现金"));
            transfer->SetDebitA(M("1000"));
            // The wallet is side B, the one credited, so the 1000 moved to 现金 counts as money out.
            transfer->SetAcctIDB(wallet->ID());
            transfer->SetCreditB(M("1000"));
            transfer->SetTranDate(Day(2014, 12, 6));
            QVERIFY(transfer->Add());
        }
        // The ID is looked up by name here because the wallet and the fixture's own accounts share
        // the checks that follow.
        const int acctId = AcctList(g)->GetIDByName(acct);
        QVERIFY(acctId > 0);
        QStringList shown;
        for (const TVtMonthFlow &month : VtAcctMonthFlows(g, acctId, from, currency))
            shown << QStringLiteral("%1-%2 %3/%4")
                         .arg(month.Year)
                         .arg(month.Month, 2, 10, QLatin1Char('0'))
                         .arg(month.In.ToString(), month.Out.ToString());
        QCOMPARE(shown, months);
        // The total covers the whole life of the account, so the from date is not passed on.
        const TVtMonthFlow all = VtAcctFlowTotal(g, acctId, currency);
        QCOMPARE(all.In.ToString() + QLatin1Char('/') + all.Out.ToString(), total);
    }

private:
    // Members are destroyed in reverse order, so declaring the directory first keeps it in place
    // until the book is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};

VT_TEST_CLASS(TestRegisterData)
#include "tst_registerdata.moc"
