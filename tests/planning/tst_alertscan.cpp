// The scans at book opening (birthdays, follow-ups, card payments) and the
// deferral of a raised alert to next month.
#include "VtPlanningTestKit.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"
#include "VtTest.h"
#include "VtTranAttach.h"
#include "VtTranObjectContact.h"
#include "VtTransactTransfer.h"

using namespace plantest;

// QtTest runs init and cleanup around every test and every data row, so each starts with a fresh
// book on 2024-03-15 at 09:30. The tests move the pinned clock, reopen the book to stand for a
// later opening, call a scan by hand and then read the AlertPool table. The order is clock first,
// then Reopen, then scan, so that the book opens on the day it is scanned.
class TestAlertScans : public QObject
{
    Q_OBJECT
    std::unique_ptr<VtTestBook> book;
    TGlobalObject *G() const { return book->Global(); }
    // Fetched from the book at each call and never kept, so that after a Reopen the tests talk to
    // the model now loaded.
    TAlertMaster *A() const { return Alerts(G()); }

    // Writes the contact straight into its two tables, past the contact's own code. The years of
    // the last reminders are not given, so a new contact counts as not yet reminded.
    void Contact(int id, const QString &name, const QString &birthDay, bool alertBirthDay, const QString &anniversary,
                 bool alertAnniversary)
    {
        (*book)->ExecSql(QStringLiteral("INSERT INTO Contact (ContactID,ContactName) VALUES (:I,:N)"), QVariantList{id, name});
        (*book)->ExecSql(QStringLiteral("INSERT INTO ContactDetail (ContactID,BirthDay,AlertBirthDay,Anniversary,AlertAnniversary)"
                                     " VALUES (:I,:B,:AB,:A,:AA)"),
                      QVariantList{id, birthDay, alertBirthDay, anniversary, alertAnniversary});
    }
    // The years for which birthday and anniversary were last reminded, as "birthday|anniversary";
    // 0 means not yet. value(0) gives an empty string for an unknown contact where an index would
    // stop the test.
    QString Years(int id)
    {
        return Rows(*book, QStringLiteral("SELECT BirthDayYear,AnniversaryYear FROM Contact WHERE ContactID=:I"), QVariantList{id})
            .value(0);
    }

private slots:
    void initTestCase() { RegisterLayers(); }
    void init()
    {
        // Pinned before the book is made, so that even its first opening sees this day.
        TDateTime::PinNow(Day(2024, 3, 15, 9, 30));
        book = std::make_unique<VtTestBook>();
    }
    void cleanup()
    {
        // The book goes while the clock is still pinned; only then is the clock released, so that
        // no pinned day leaks into the next test.
        book.reset();
        TDateTime::PinNow(std::nullopt);
    }

    // 03-17 is two days ahead and is reminded, 03-19 is four days ahead and is not. The stored
    // year then keeps a second opening from raising the same birthday again.
    void birthdayOnceAYear()
    {
        Contact(1, QStringLiteral("张三"), QStringLiteral("1990-03-17"), true, QString(), false);
        Contact(2, QStringLiteral("李四"), QStringLiteral("1990-03-19"), true, QString(), false); // four days ahead
        // The scan gives 0 here although it raises a row, so the birthday tests read the pool to
        // learn what it did.
        QCOMPARE(A()->AlertBirthDay(), 0);
        QCOMPARE(PoolRows(*book), QStringList{QStringLiteral("11|张三的1990-03-17生日快到了！|2024-03-22|0|0")});
        QCOMPARE(Years(1), QStringLiteral("2024|0"));
        // The contact out of reach keeps its 0. Were the year written for every contact looked at,
        // this one would get no reminder when its day comes near.
        QCOMPARE(Years(2), QStringLiteral("0|0"));
        book->Reopen();
        A()->AlertBirthDay();
        QCOMPARE(PoolRows(*book).size(), 1);
    }

    // Birthday and anniversary on one day: the second is suppressed and
    // tried again at the next opening.
    void birthdayAndAnniversaryTheSameDay()
    {
        Contact(1, QStringLiteral("张三"), QStringLiteral("1990-03-16"), true, QStringLiteral("2015-03-16"), true);
        A()->AlertBirthDay();
        QCOMPARE(PoolRows(*book).size(), 1);
        // Only the date that was raised gets its year. The anniversary's 0 is what lets a later
        // opening try it again.
        QCOMPARE(Years(1), QStringLiteral("2024|0"));
    }

    // 2023 has no 29 February, yet the contact must be reminded. On 02-27 both 02-28 and 03-01 are
    // at most two days off, so the test holds whichever of them stands in for the birthday.
    void leapDayBirthday()
    {
        TDateTime::PinNow(Day(2023, 2, 27, 8, 0));
        // The book from init was opened on a day in 2024; it is opened again to belong to the day
        // just pinned.
        book->Reopen();
        Contact(1, QStringLiteral("张三"), QStringLiteral("2000-02-29"), true, QString(), false);
        A()->AlertBirthDay();
        QCOMPARE(PoolRows(*book).size(), 1);
    }

    // A birthday or anniversary corrected after this year's reminder is a
    // new date: reminded again before it; left as it was, it is not.
    void correctedDateIsRemindedAgain_data()
    {
        QTest::addColumn<bool>("anniversary");
        QTest::addColumn<QString>("corrected"); // empty: an unrelated field changed
        // Rows in the pool after both openings: 2 when the corrected date was reminded anew, 1
        // when the first reminder had to be enough.
        QTest::addColumn<int>("rows");
        QTest::newRow("birthday moved") << false << "1990-03-18" << 2;
        QTest::newRow("anniversary moved") << true << "2015-03-18" << 2;
        // The uncorrected birthday, 03-17, is only one day ahead at the second opening. It is
        // still near enough to be raised, so it is the stored year alone that holds it back.
        QTest::newRow("other field changed") << false << "" << 1;
    }
    void correctedDateIsRemindedAgain()
    {
        QFETCH(bool, anniversary);
        QFETCH(QString, corrected);
        QFETCH(int, rows);
        if (anniversary)
            Contact(1, QStringLiteral("张三"), QString(), false, QStringLiteral("2015-03-17"), true);
        else
            Contact(1, QStringLiteral("张三"), QStringLiteral("1990-03-17"), true, QString(), false);
        A()->AlertBirthDay();
        QCOMPARE(PoolRows(*book).size(), 1);
        // The correction is made by loading and updating the contact item, not by SQL as in
        // Contact, because saving the item is the step that must make the date due for a reminder
        // again.
        TContactItem item;
        item.LoadFromDbByID(1);
        if (corrected.isEmpty())
            item.ContactDetail()->Gender = QStringLiteral("男");
        else if (anniversary)
            item.ContactDetail()->Anniversary = corrected;
        else
            item.ContactDetail()->BirthDay = corrected;
        item.Update();
        // The next day's opening.
        TDateTime::PinNow(Day(2024, 3, 16, 9, 0));
        book->Reopen();
        A()->AlertBirthDay();
        // At the second opening, on 03-16, the corrected 03-18 is two days ahead, so it is near
        // enough to be raised at once.
        QCOMPARE(PoolRows(*book).size(), rows);
        // The reminded date carries 2024 in every case: either it was written again with the
        // second reminder or it was never taken away.
        QCOMPARE(Years(1), anniversary ? QStringLiteral("0|2024") : QStringLiteral("2024|0"));
    }

    // A day in early January is near in the last days of December: reminded
    // once, then not again when the new year comes.
    void birthdayAcrossTheYearEnd_data()
    {
        QTest::addColumn<QString>("birthDay");
        QTest::addColumn<int>("december");  // rows after the opening of 2024-12-30
        QTest::addColumn<int>("january");   // rows after the openings of 2025-01-01 and 01-02
        QTest::addColumn<QString>("years");
        // Seen from 12-30, 1 January is two days ahead and 2 January three, so both are raised in
        // December. 5 January is six days ahead and comes into reach on 01-02, when it is three
        // days off.
        QTest::newRow("1 January") << "1990-01-01" << 1 << 1 << "2025|0";
        QTest::newRow("2 January") << "1990-01-02" << 1 << 1 << "2025|0";
        QTest::newRow("5 January: not yet in December") << "1990-01-05" << 0 << 1 << "2025|0";
    }
    void birthdayAcrossTheYearEnd()
    {
        QFETCH(QString, birthDay);
        QFETCH(int, december);
        QFETCH(int, january);
        QFETCH(QString, years);
        TDateTime::PinNow(Day(2024, 12, 30, 9, 0));
        book->Reopen();
        Contact(1, QStringLiteral("张三"), birthDay, true, QString(), false);
        A()->AlertBirthDay();
        QCOMPARE(PoolRows(*book).size(), december);
        // Two openings in the new year, as a birthday on 2 January is still ahead at the first and
        // would be raised again if its year had not been kept.
        for (const TDateTime &day : {Day(2025, 1, 1), Day(2025, 1, 2)}) {
            // 9 * 3600 * 1000 milliseconds after midnight is nine in the morning.
            TDateTime::PinNow(day.AddMSecs(9 * 3600 * 1000));
            book->Reopen();
            A()->AlertBirthDay();
        }
        QCOMPARE(PoolRows(*book).size(), january);
        // The year kept is that of the birthday, 2025, even when the reminder came in December
        // 2024. With the year of the scan in its place, the openings in January would raise it a
        // second time.
        QCOMPARE(Years(1), years);
    }

    // One card reminder a card, bill and day: a second opening the same day
    // adds no row and no notice; the next day in the window adds one.
    void cardReminderOnceADay()
    {
        auto *card = static_cast<TAcctCardItem *>(NewAccount(*book, 50, QStringLiteral("信用卡")));
        QVERIFY(card->SetBillDay(5));
        QVERIFY(card->SetPayLoanDay(25));
        // Spent on 02-20, so it is on the bill of 03-05, which is due on 03-25.
        PostExpense(G(), card->ID(), "888", Day(2024, 2, 20));
        // For a card the upper value is the number of days before the due date on which reminders
        // start: with 5 and a due day of 25 they start on the 20th, so both 03-22 and 03-23 are
        // inside.
        A()->AddAlertItem(card->ID(), alOverDraft, kCNY, Money(), Amount("5"), QString(), 0, QString());
        QStringList events;
        // The callback sits on the alert model, and Reopen puts a new one in its place; it has to
        // be set again after each opening or the notices would go unheard.
        const auto hook = [&] {
            A()->OnAlertMessage = [&](TPersistent *, TAlertType type, int) { events << VtEnumName(type); };
        };
        TDateTime::PinNow(Day(2024, 3, 22, 8, 0));
        book->Reopen();
        hook();
        A()->AlertPayCard();
        book->Reopen();
        hook();
        A()->AlertPayCard();
        QCOMPARE(PoolRows(*book).size(), 1);
        // One notice after two openings on the same day: the second scan was silent as well as
        // without a row.
        QCOMPARE(events, QStringList{QStringLiteral("alOverDraft")});
        TDateTime::PinNow(Day(2024, 3, 23, 8, 0));
        book->Reopen();
        A()->AlertPayCard();
        QCOMPARE(PoolRows(*book).size(), 2);
    }

    // A deleted plan, goal or budget takes its raised alerts with it; the
    // alerts of other things stay.
    void aDeletedThingTakesItsAlerts_data()
    {
        QTest::addColumn<QString>("thing");
        QTest::newRow("plan") << "plan";
        QTest::newRow("goal") << "goal";
        QTest::newRow("budget") << "budget";
    }
    void aDeletedThingTakesItsAlerts()
    {
        QFETCH(QString, thing);
        TAcctBasicItem *cash = NewAccount(*book, 10, QStringLiteral("现金"));
        // Only the ID and the kind are carried past the Reopen below. The objects made in the
        // branches belong to the book as it was before.
        int id = 0;
        TAlertType kind = alPlan;
        if (thing == QLatin1String("plan")) {
            TScheduleItem *plan = NewPlan(G(), QStringLiteral("房租"), cash->ID(), Day(2024, 3, 1), 0);
            Store(G(), plan);
            id = plan->ID();
        } else if (thing == QLatin1String("goal")) {
            auto *goal = static_cast<TGoal *>(G()->List(TGlobalList::GoalList))->Add<TGoalItem>();
            goal->SetName(QStringLiteral("买车"));
            VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("goal"), [&] { goal->Add(); });
            id = goal->ID();
            kind = alGoal;
        } else {
            auto *budget = static_cast<TBudget *>(G()->List(TGlobalList::BudgetList))->Add<TBudgetItem>();
            budget->SetName(QStringLiteral("2024年预算"));
            budget->SetBudgetYear(2024);
            VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("budget"), [&] { budget->Add(); });
            id = budget->ID();
            kind = alBudget;
        }
        (*book)->ExecSql(QStringLiteral("DELETE FROM AlertPool"));
        // Rows 1 and 3 belong to the thing and must both go, so one match is not enough. Row 2 has
        // the same kind but another object's ID, so a deletion by kind alone would show.
        for (const auto &[row, object] : {std::pair{1, id}, std::pair{2, id + 1000}, std::pair{3, id}})
            (*book)->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,ObjectID,KeepToDate) VALUES "
                                            "(:I,:K,:O,'2024-04-01 00:00:00')"),
                             QVariantList{row, int(kind), object});
        // The rows were written by SQL behind the pool's back; opening the book again brings them
        // into memory, and the count of 3 below confirms it.
        book->Reopen();
        QCOMPARE(A()->AlertPool()->Count(), 3);
        // The thing is looked up again by its ID in the reopened book and deleted through its own
        // Delete, inside a transaction, as the alerts have to go together with it.
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Delete"), [&] {
            if (kind == alPlan)
                Plans(G())->FindItemID(id)->Delete();
            else if (kind == alGoal)
                static_cast<TGoal *>(G()->List(TGlobalList::GoalList))->FindItemID(id)->Delete();
            else
                static_cast<TBudget *>(G()->List(TGlobalList::BudgetList))->FindItemID(id)->Delete();
        });
        // The remaining row is checked in the table and in memory: a pool that kept the deleted
        // alerts would still show them until the next opening.
        QCOMPARE(Rows(*book, QStringLiteral("SELECT ID FROM AlertPool")), QStringList{QStringLiteral("2")});
        QCOMPARE(A()->AlertPool()->Count(), 1);
        QCOMPARE(A()->AlertPool()->GetItem(0)->ID(), 2);
    }

    // A reminder plan whose account was closed after its first reminder is
    // stopped at the next opening and told once; its raised reminder leaves
    // the pool (its 执行 could only write into the closed account) and
    // nothing more is raised at later openings.
    void aReminderIntoAClosedAccount()
    {
        TAcctBasicItem *cash = NewAccount(*book, 10, QStringLiteral("现金"));
        TScheduleItem *remind = NewPlan(G(), QStringLiteral("房租"), cash->ID(), Day(2024, 3, 1), 0);
        // Sets the plan to the 15th of the month, the pinned day, so that storing it already
        // raises the first reminder.
        remind->SetFreqParam1(QStringLiteral("15"));
        Store(G(), remind); // due today: reminded
        // The plan object does not outlive the Reopen in the loop, so its ID is kept for the query
        // at the end.
        const int remindId = remind->ID();
        QCOMPARE(Count(*book, QStringLiteral("SELECT Count(*) FROM AlertPool WHERE AlertType=0")), 1);
        QVERIFY(cash->SetWriteOff(true));
        TRecordingMessages messages;
        // The openings fall on the next occurrence, on the day after it and on the occurrence
        // after that. The first has to stop the plan; the other two show that neither the message
        // nor the reminder comes back.
        for (const TDateTime &day : {Day(2024, 4, 15), Day(2024, 4, 16), Day(2024, 5, 15)}) {
            TDateTime::PinNow(day.AddMSecs(9 * 3600 * 1000));
            book->Reopen();
            VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("AutoExecuteAll"), [&] { Plans(G())->AutoExecuteAll(); });
        }
        QCOMPARE(Count(*book, QStringLiteral("SELECT Count(*) FROM AlertPool WHERE AlertType=0")), 0);
        // Three openings, one message: a plan already stopped must not be reported again.
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages.first().contains(QStringLiteral("计划“房租”已暂停：账户“现金”已注销")),
                 qPrintable(messages.messages.first()));
        QCOMPARE(Rows(*book, QStringLiteral("SELECT EndFlag FROM PlanList WHERE PlanID=:P"), QVariantList{remindId}),
                 QStringList{QStringLiteral("1")});
    }

    void followUpOnce()
    {
        // The clock is set back to the day of the transactions while the follow-ups are made, so
        // that both still lie ahead at that time.
        TDateTime::PinNow(Day(2024, 3, 10, 9, 0));
        AddRecord(*book, 501, Day(2024, 3, 10), int(ttExpense), 0, kMeals, Money(), Amount("35"));
        AddRecord(*book, 502, Day(2024, 3, 10), int(ttExpense), 0, kMeals, Money(), Amount("12"));
        TFollowUp::Add(501, true, Day(2024, 3, 14, 8, 0), QStringLiteral("记得报销"), 0, G());
        TFollowUp::Add(502, true, Day(2024, 3, 16), QStringLiteral("还没到"), 0, G());
        // 03-14 08:00 has now passed and 03-16 has not, so one of the two follow-ups is due.
        TDateTime::PinNow(Day(2024, 3, 15, 9, 30));
        QCOMPARE(A()->AlertFollowUp(), 1);
        const QStringList rows = PoolRows(*book);
        QCOMPARE(rows.size(), 1);
        // Only kind and text are compared. The date in the text is that of the follow-up, 03-14,
        // not that of the transaction, which is 03-10.
        QCOMPARE(rows[0].section(QLatin1Char('|'), 0, 1), QStringLiteral("12|2024-03-14的支出交易，金额35，记得报销"));
        // Scanned again in the same open book, with no Reopen between: the follow-up already
        // raised must be neither counted nor stored a second time.
        QCOMPARE(A()->AlertFollowUp(), 0);
        QCOMPARE(PoolRows(*book).size(), 1);
    }

    // The bill of 880 is due on 03-25. With 5 days the window runs from 03-20 to 03-24: 03-22 is
    // inside, 03-15 too early, and the due day itself no longer counts. With 0 days there is no
    // window, and a minimum of 1000 is more than the 880 due.
    void cardPayment_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("minValue");
        QTest::addColumn<int>("posted");
        QTest::newRow("inside the window") << "2024-03-22" << "5" << "0" << 1;
        QTest::newRow("before the window") << "2024-03-15" << "5" << "0" << 0;
        QTest::newRow("on the pay day") << "2024-03-25" << "5" << "0" << 0;
        QTest::newRow("no days") << "2024-03-22" << "0" << "0" << 0;
        QTest::newRow("due below the minimum") << "2024-03-22" << "5" << "1000" << 0;
        QTest::newRow("due reaches the minimum") << "2024-03-22" << "5" << "-880" << 1;
    }
    void cardPayment()
    {
        QFETCH(QString, today);
        QFETCH(QString, days);
        QFETCH(QString, minValue);
        QFETCH(int, posted);
        auto *card = static_cast<TAcctCardItem *>(NewAccount(*book, 50, QStringLiteral("信用卡")));
        QVERIFY(card->SetBillDay(5));
        QVERIFY(card->SetPayLoanDay(25));
        PostExpense(G(), card->ID(), "880", Day(2024, 2, 20));
        A()->AddAlertItem(card->ID(), alOverDraft, kCNY, Amount(minValue.toLatin1().constData()),
                          Amount(days.toLatin1().constData()), QString(), 0, QString());
        // One hour past midnight on the day of the data row. FromSqlText gives an optional value,
        // which is taken without a check because the rows hold valid dates.
        TDateTime::PinNow(TDateTime::FromSqlText(today)->AddMSecs(3600000));
        // The due date and the amount are checked before the scan, so a failure here points to the
        // card's own reckoning and not to the reminder.
        QCOMPARE(card->GetCurrentPayDay().ToDateText(), QStringLiteral("2024-03-25"));
        QCOMPARE(card->GetShouldPay(), Amount("880"));
        // The expense posted above may have raised rows of its own, so only the difference made by
        // the scan is compared.
        const int before = PoolRows(*book).size();
        QCOMPARE(A()->AlertPayCard(), posted);
        QCOMPARE(PoolRows(*book).size() - before, posted);
    }

    // Every day of two cycles: the reminder comes on the days before the due
    // date of the last bill drawn, asks what that bill asks less what was
    // paid in since it was drawn, and nothing once that is paid. Cards due
    // in the bill's month and in the month after, and a month-end bill.
    void cardReminderOverTwoCycles_data()
    {
        QTest::addColumn<QString>("rule");      // bill day/due day, "+n" due n days after the bill, "end"
        QTest::addColumn<QStringList>("lines"); // "MM-DD amount": spent (negative) or paid in
        QTest::addColumn<QString>("reminders"); // "from..to amount" of the days a reminder came
        // The bill of 02-05 asks 500 + 300 = 800 and is due on 02-25, so reminders start on 02-20;
        // the 800 paid on 02-22 ends them after 02-21. The 200 spent on 02-10 came after that bill
        // and is asked for by the next, from 03-20 to 03-24.
        QTest::newRow("bill day 5, due day 25")
            << "5/25" << QStringList{"01-10 -500", "01-20 -300", "02-10 -200", "02-22 800"}
            << "02-20..02-21 800, 03-20..03-24 200";
        // The bill of 01-20 asks 800 and is due 20 days later, on 02-09; the payment of 02-08 ends
        // its reminders after 02-07. The bill of 02-20 asks 100 and is due on 03-12, as February
        // 2015 has 28 days, which gives 03-07 to 03-11.
        QTest::newRow("bill day 20, due 20 days later")
            << "20/+20" << QStringList{"01-10 -500", "01-15 -300", "01-25 -100", "02-08 800"}
            << "02-04..02-07 800, 03-07..03-11 100";
        // Spending on the bill day is still on that bill, so 01-31 asks 400. The 100 paid on 02-06
        // lowers the amount to 300 from that same day. The bill of 02-28 adds 50 to the unpaid 300
        // and asks 350.
        QTest::newRow("month-end bill, due day 10")
            << "end/10" << QStringList{"01-31 -400", "02-06 100", "02-28 -50"}
            << "02-05..02-05 400, 02-06..02-09 300, 03-05..03-09 350";
        // An overpaid bill leaves a credit the next bill uses first.
        QTest::newRow("overpaid, then spent again")
            << "5/25" << QStringList{"01-10 -500", "02-21 700", "02-10 -640"}
            << "02-20..02-20 500, 03-20..03-24 440";
    }
    void cardReminderOverTwoCycles()
    {
        QFETCH(QString, rule);
        QFETCH(QStringList, lines);
        QFETCH(QString, reminders);
        // The clock goes back to before the first line of the data, so that the card and its bills
        // begin ahead of everything posted to it.
        TDateTime::PinNow(Day(2015, 1, 1, 8, 0));
        book->Reopen();
        auto *card = static_cast<TAcctCardItem *>(NewAccount(*book, 50, QStringLiteral("信用卡")));
        TAcctBasicItem *cash = NewAccount(*book, 10, QStringLiteral("现金"));
        const QStringList days = rule.split(QLatin1Char('/'));
        if (days[0] == QLatin1String("end"))
            QVERIFY(card->SetMonthEndBillDay(true));
        else
            QVERIFY(card->SetBillDay(days[0].toInt()));
        // A leading "+" makes the second number a count of days after the bill; without it the
        // number is a day of the month. toInt reads "+20" as 20, so the sign needs no cutting off.
        QVERIFY(card->SetPayIsDefer(days[1].startsWith(QLatin1Char('+'))));
        QVERIFY(card->SetPayLoanDay(days[1].toInt()));
        // All lines are posted before the first day is scanned. The scan must therefore leave out
        // what is dated after the pinned day: the payment of 02-22 may not yet lower the 800 asked
        // on 02-20.
        for (const QString &line : lines) {
            const TDateTime date = *TDateTime::FromSqlText(QStringLiteral("2015-") + line.section(QLatin1Char(' '), 0, 0));
            const QByteArray amount = line.section(QLatin1Char(' '), 1).toLatin1();
            // A negative amount is spending, posted without its minus sign. Any other is paid in
            // from cash: the same sum is the card's debit and the cash account's credit.
            if (amount.startsWith('-')) {
                PostExpense(G(), card->ID(), amount.constData() + 1, date);
                continue;
            }
            TCardPayTransact pay(G());
            pay.SetTranDate(date);
            pay.SetAcctIDA(card->ID());
            pay.SetDebitA(Amount(amount.constData()));
            pay.SetAcctIDB(cash->ID());
            pay.SetCreditB(Amount(amount.constData()));
            VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Repay"), [&] { QVERIFY(pay.Add()); });
        }
        A()->AddAlertItem(card->ID(), alOverDraft, kCNY, Money(), Amount("5"), QString(), 0, QString());
        QStringList seen;
        QString from, to, amount;
        // Ends the run of days being gathered and writes it as "from..to amount". An empty "from"
        // means that no run is open, so closing twice does no harm.
        auto close = [&] {
            if (!from.isEmpty())
                seen << from + QStringLiteral("..") + to + QLatin1Char(' ') + amount;
            from.clear();
        };
        // Scans each of the 90 days from January to March at nine in the morning and joins
        // neighbouring days with the same amount into one run. A day without a reminder ends the
        // run.
        for (TDateTime day = Day(2015, 1, 1); day <= Day(2015, 3, 31); day = day.AddDays(1)) {
            TDateTime::PinNow(day.AddMSecs(9 * 3600 * 1000));
            if (A()->AlertPayCard() == 0) {
                close();
                continue;
            }
            const QString text = card->GetShouldPay().ToString();
            const QString date = day.ToDateText().mid(5);
            // A changed amount ends the run although the reminders go on, and the same day begins
            // the next one: 400 on 02-05, then 300 from 02-06.
            if (!from.isEmpty() && text != amount)
                close();
            if (from.isEmpty())
                from = date;
            to = date;
            amount = text;
        }
        // A run that still lasted on the final day has not been closed by the loop.
        close();
        QCOMPARE(seen.join(QStringLiteral(", ")), reminders);
    }

    void deferral_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("canDefer");
        QTest::addColumn<bool>("deferred");
        QTest::addColumn<QString>("threshold");  // BeginDate of the threshold afterwards
        QTest::addColumn<QString>("plan");       // AlertBeginDate of the plan afterwards
        // Goes through the kinds by number: 0 and 1 move the date of the plan, 2 to 10 that of the
        // threshold. 11 to 13, birthdays and follow-ups among them, cannot be deferred and must
        // leave both dates at 1949-10-01.
        for (int k = 0; k <= 13; ++k) {
            const bool thresholdKind = k >= 2 && k <= 10;
            const bool planKind = k <= 1;
            QTest::addRow("%s", VtEnumName(TAlertType(k)).toLatin1().constData())
                << k << (k <= 10) << (k <= 10) << (thresholdKind ? "2024-04-01" : "1949-10-01")
                << (planKind ? "2024-04-01" : "1949-10-01");
        }
    }
    void deferral()
    {
        QFETCH(int, kind);
        QFETCH(bool, canDefer);
        QFETCH(bool, deferred);
        QFETCH(QString, threshold);
        QFETCH(QString, plan);
        TAcctBasicItem *cash = NewAccount(*book, 10, QStringLiteral("现金"));
        TScheduleItem *item = NewPlan(G(), QStringLiteral("房租"), cash->ID(), Day(2024, 3, 1), 0);
        Store(G(), item);
        // Plan and threshold share the object ID, so one pool row names both.
        (*book)->ExecSql(QStringLiteral("UPDATE PlanList SET PlanID=:P"), QVariantList{cash->ID()});
        (*book)->ExecSql(QStringLiteral("INSERT INTO AlertSetItem (ID,AlertType,ObjectID,CurrID,MinValue,MaxValue,BeginDate)"
                                     " VALUES (1,:K,:O,:C,0,1,'1949-10-01 00:00:00')"),
                      QVariantList{kind, cash->ID(), kCNY});
        (*book)->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,ObjectID,AlertDate) VALUES (7,:K,:O,'2024-03-15 00:00:00')"),
                      QVariantList{kind, cash->ID()});
        // The changed plan ID, the threshold and the alert were written by SQL, so the book is
        // opened again to have them in memory before the deferral looks for them.
        book->Reopen();
        QCOMPARE(A()->AlertCanBeDefer(7), canDefer);
        QCOMPARE(A()->DeferAlert(7), deferred);
        QCOMPARE(Rows(*book, QStringLiteral("SELECT substr(BeginDate,1,10) FROM AlertSetItem")), QStringList{threshold});
        // The threshold in memory must move along with its row, or alerts would go on being raised
        // until the next opening.
        QCOMPARE(A()->AlertSet()->GetItem(0)->BeginDate().ToDateText(), threshold);
        QCOMPARE(Rows(*book, QStringLiteral("SELECT substr(AlertBeginDate,1,10) FROM PlanList")), QStringList{plan});
        // Deferring moves dates but leaves the raised alert in the pool; taking the row away is
        // not part of DeferAlert.
        QCOMPARE(Count(*book, QStringLiteral("SELECT Count(*) FROM AlertPool")), 1);
    }

    // A category alert deferred moves the category's line of this year's
    // budget too.
    void deferringACategoryAlertMovesItsBudgetLine()
    {
        FakeGoalsAndBudgets fakes;
        // The same category stands in the budgets of two years. The clock is in 2024, so only the
        // line of budget 88 may move, and that of 87 must keep its empty date.
        fakes.AddBudget(87, QStringLiteral("2023年预算"), 2023, 3, "0", "0");
        fakes.AddBudget(88, QStringLiteral("2024年预算"), 2024, 3, "0", "0");
        (*book)->ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID) VALUES (87,:C),(88,:C)"),
                         QVariantList{kMeals, kMeals});
        (*book)->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,ObjectID) VALUES (7,8,:C)"), QVariantList{kMeals});
        QVERIFY(A()->DeferAlert(7));
        QCOMPARE(Rows(*book, QStringLiteral("SELECT BudgetID,substr(AlertBeginDate,1,10) FROM BudgetItem ORDER BY BudgetID")),
                 (QStringList{QStringLiteral("87|"), QStringLiteral("88|2024-04-01")}));
    }

    // An ID that is not in the pool counts as deferrable and as deferred, so a result of true does
    // not prove that there was such an alert.
    void deferralOfAMissingRow()
    {
        QVERIFY(A()->AlertCanBeDefer(4711));
        QVERIFY(A()->DeferAlert(4711));
    }

    // A deferred balance alert stays quiet until the first of next month.
    void deferredBalanceAlert()
    {
        TAcctBasicItem *cash = NewAccount(*book, 10, QStringLiteral("现金"));
        A()->AddAlertItem(cash->ID(), alBalance, kCNY, Amount("0"), Amount("100"), QString(), 0, QString());
        // 150 is above the upper limit of 100, so the message raises an alert, and that is the row
        // deferred below.
        QVERIFY(A()->HandleAlertMessage(Msg(alBalance, cash->ID(), kCNY, "150", Day(2024, 3, 15))));
        const int poolId = A()->AlertPool()->GetItem(0)->ID();
        QVERIFY(A()->AlertCanBeDefer(poolId));
        QVERIFY(A()->DeferAlert(poolId));
        // 300 is over the limit as well, but the message is dated 03-31, the last day of the quiet
        // time. One day later the same amount must raise an alert again, so the limit itself was
        // kept and only its begin date had moved.
        QVERIFY(!A()->HandleAlertMessage(Msg(alBalance, cash->ID(), kCNY, "300", Day(2024, 3, 31))));
        TDateTime::PinNow(Day(2024, 4, 1, 8, 0));
        QVERIFY(A()->HandleAlertMessage(Msg(alBalance, cash->ID(), kCNY, "300", Day(2024, 4, 1))));
    }
};

VT_TEST_CLASS(TestAlertScans)
#include "tst_alertscan.moc"
