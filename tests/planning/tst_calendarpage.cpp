// The calendar page: what a day's cell lists and in which colour, the month
// controls, the day's menu and the day's assets and debts.
#include "VtPlanScreenKit.h"

#include "CalendarFrm.h"
#include "PlanListDlgFrm.h"
#include "VtCalendar.h"
#include "VtFixtureBook.h"
#include "VtPlanningBase.h"
#include "VtReport.h"
#include "VtThemeCalendar.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QMenu>
#include <QSpinBox>

using namespace planscreen;

namespace {

// "text|amount|colour" of each line, then "更多..." when more follow.
QStringList Cell(TCalendarPage &page, const QDate &day)
{
    // DayLines sets this flag during the single call that the range-for makes before its first
    // pass, so it is settled by the time it is read after the loop.
    bool more = false;
    QStringList lines;
    for (const TCalendarPage::TDayLine &l : page.DayLines(day, &more)) {
        // Comparing plain RGB values ignores how a QColor is stored. A colour outside the four
        // named ones comes out as its #rrggbb name, so a failed comparison shows what was drawn.
        const QRgb rgb = l.Color.rgb();
        const QString colour = rgb == VtThemeColor::PlanEntered   ? QStringLiteral("silver")
                               : rgb == VtThemeColor::PlanOverdue ? QStringLiteral("purple")
                               : rgb == VtThemeColor::PlanIncome  ? QStringLiteral("green")
                               : rgb == VtThemeColor::PlanExpense ? QStringLiteral("red")
                                                                   : l.Color.name();
        lines << l.Text + QLatin1Char('|') + l.Amount + QLatin1Char('|') + colour;
    }
    // This entry carries no '|' parts, so it can't be mistaken for a plan or an entry of the same
    // text.
    if (more)
        lines << QStringLiteral("更多...");
    return lines;
}

// The tests read cells, spins and balance texts only after this has activated the page. The
// QVERIFY leaves just this helper when the window doesn't appear: the test is marked failed, but
// its own body goes on with a page that was never activated.
void Open(TCalendarPage &page)
{
    page.SetAllowSaveGridState(false);
    page.resize(1100, 760);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.ActivatePage();
}

// The year is set before the month, so the page passes through the old month of the new year: from
// March 2024 to February 2013 by way of March 2013. A spin that already holds its value emits
// nothing, and only the other one then moves the calendar.
void ShowMonth(TCalendarPage &page, int year, int month)
{
    page.teiyear->setValue(year);
    page.teimonth->setValue(month);
}

// The debit text alone decides the kind: exactly "0" makes an expense, anything else an income, so
// "0.00" would count as income. A planId other than 0 ties the entry to that plan, which is how
// planColours marks an occurrence as entered.
int StoreInex(EntryBook &b, TAcctBasicItem *account, int category, const char *debit, const char *credit,
              const TDateTime &date, int planId = 0)
{
    auto t = CreateTransact(QString::fromLatin1(debit) != QStringLiteral("0") ? ttIncome : ttExpense, b.G());
    SetInex(*t, account->ID(), category, debit, credit, date);
    t->SetPlanID(planId);
    bool added = false;
    // Add's result is carried out of the transaction's lambda through the captured flag.
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("StoreInex"), [&] { added = t->Add(); });
    // A refused entry only warns. The test goes on and fails later on the missing line or amount,
    // with this rule text in its log to explain it.
    if (!added)
        qWarning("not added: %s", qPrintable(t->RulesErrorMsg()));
    return t->TranID();
}

} // namespace

// Every test builds its own book and page, so no test depends on another's data. The page is
// declared after the book and is therefore destroyed first, while the book it reads is still
// there.
class TestCalendarPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    // The fixture's February 2013: the transport and the bonus by their
    // categories; the transfer of New Year's Day has none and draws nothing.
    void theFixtureDays()
    {
        // The directory has to outlive the book file inside it. Locals die in reverse order: the
        // page, then the book, then the directory with its contents.
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.path() + QStringLiteral("/fixture.vtb"));
        TCalendarPage page;
        Open(page);
        ShowMonth(page, 2013, 2);
        QCOMPARE(Cell(page, QDate(2013, 2, 3)), QStringList{QStringLiteral("公共交通|150.00|silver")});
        QCOMPARE(Cell(page, QDate(2013, 2, 20)), QStringList{QStringLiteral("奖金收入|2,000.00|silver")});
        // The year spin already holds 2013, so only the month changes here.
        ShowMonth(page, 2013, 1);
        QCOMPARE(Cell(page, QDate(2013, 1, 1)), QStringList());
        QCOMPARE(Cell(page, QDate(2013, 1, 5)), QStringList{QStringLiteral("工资收入|10,000.00|silver")});
    }

    // The day's net worth at every month end of the fixture's two years is
    // the balance sheet's of that day: insurance and the piano count, each
    // holding at the price in force that day.
    void theDaysNetWorthIsTheSheets()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.path() + QStringLiteral("/fixture.vtb"));
        TCalendarPage page;
        Open(page);
        QStringList differences;
        for (int year : {2013, 2014})
            for (int month = 1; month <= 12; ++month) {
                // A month forward and a day back finds the last day whatever the month's length:
                // 2013-02-01 becomes 2013-03-01, then 2013-02-28.
                const QDate end = QDate(year, month, 1).addMonths(1).addDays(-1);
                page.plncalendar->SetDate(end);
                // The expected figure comes from the balance sheet's own statement, run here and
                // summed by hand, so the page is measured against the report and not against
                // itself.
                const TReportSql sheet = TVtReport::SqlBalanceSheet(TDateTime::FromQDate(end), TReportSql());
                Money net;
                TVtQueryPtr q = fixture.Global()->OpenSql(sheet.Text, sheet.Values);
                // A row without a value counts as zero, so it can't spoil the sum.
                for (q->First(); !q->Eof(); q->Next())
                    net += NullToCurr(q->Value(QStringLiteral("RMBValue")));
                fixture.Global()->CloseSql(q);
                // The third text is the net worth. value() gives an empty string when the list is
                // shorter, which then shows up as a difference and not as a crash.
                const QString shown = page.BalanceTexts().value(2);
                // The caption follows the sign, with zero on the asset side, and a net worth of
                // exactly zero is a caption with no figure after it.
                const QString expected = (net < Money() ? QStringLiteral("净负债：") : QStringLiteral("净资产："))
                                         + (net.IsZero() ? QString() : VtFormatMoney(net));
                if (shown != expected)
                    differences << end.toString(Qt::ISODate) + QLatin1Char(' ') + shown + QLatin1Char('/') + expected;
            }
        // Comparing after the loop lets all 24 month ends run even when an early one differs.
        QCOMPARE(differences, QStringList());
        page.plncalendar->SetDate(QDate(2014, 12, 31));
        // The loop only sets two calculations against each other. This fixed figure would catch an
        // error that both of them share.
        QCOMPARE(page.BalanceTexts().value(2), QStringLiteral("净资产：119,193.25"));
    }

    // Today is 2024-03-15 09:30: a past occurrence is purple until entered,
    // then silver; ahead, income green and expense red; a stopped plan is
    // not drawn.
    void planColours()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *rent = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 1, 10), 0);
        TScheduleItem *salary = StorePlan(b.G(), QStringLiteral("工资"), b.cash->ID(), TDateTime::Encode(2024, 2, 20), 0,
                                          pruMonth, "5000", ttIncome, kSalary);
        // An income's template is a debit.
        salary->PlanRecord()->SetCreditA(Money());
        salary->PlanRecord()->SetDebitA(Amount("5000"));
        // It falls on the same days as the rent, so if a paused plan were drawn, each of the
        // rent's cells below would have an extra line.
        TScheduleItem *halted = StorePlan(b.G(), QStringLiteral("停了"), b.cash->ID(), TDateTime::Encode(2024, 1, 10), 0);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Pause"), [&] { halted->Pause(); });
        // Carrying the rent's plan ID, this entry settles the occurrence of 10 February and no
        // other. It is also an entry of its own, which is why that cell has two lines of 100.00:
        // the plan, then the meal.
        StoreInex(b, b.cash, kMeals, "0", "100", TDateTime::Encode(2024, 2, 10), rent->ID());
        TCalendarPage page;
        Open(page);
        ShowMonth(page, 2024, 2);
        QCOMPARE(Cell(page, QDate(2024, 2, 10)),
                 (QStringList{QStringLiteral("房租|100.00|silver"), QStringLiteral("早午晚餐|100.00|silver")}));
        ShowMonth(page, 2024, 3);
        // The rent of 10 March lies before today and has no entry, so it is overdue.
        QCOMPARE(Cell(page, QDate(2024, 3, 10)), QStringList{QStringLiteral("房租|100.00|purple")});
        // This day is read while March is on display: the list is made for the day asked for, not
        // for the month in the spins.
        QCOMPARE(Cell(page, QDate(2024, 4, 10)), QStringList{QStringLiteral("房租|100.00|red")});
        QCOMPARE(Cell(page, QDate(2024, 3, 20)), QStringList{QStringLiteral("工资|5,000.00|green")});
    }

    // At most four lines: plans first, then the day's entries, then "更多...".
    void fourLinesAtMost_data()
    {
        QTest::addColumn<int>("plans");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("cell");
        const QString plan = QStringLiteral("计划|100.00|red");
        const QString entry = QStringLiteral("早午晚餐|30.00|silver");
        // The fifth plan isn't drawn and only turns the last line on.
        QTest::newRow("five plans") << 5 << 0 << QStringList{plan, plan, plan, plan, QStringLiteral("更多...")};
        QTest::newRow("four plans and an entry")
            << 4 << 1 << QStringList{plan, plan, plan, plan, QStringLiteral("更多...")};
        // Five lines in all: the two plans leave room for two of the three entries.
        QTest::newRow("two plans, three entries")
            << 2 << 3 << QStringList{plan, plan, entry, entry, QStringLiteral("更多...")};
        // The boundary: exactly four lines fill the cell and nothing follows.
        QTest::newRow("two plans, two entries") << 2 << 2 << QStringList{plan, plan, entry, entry};
    }
    void fourLinesAtMost()
    {
        QFETCH(int, plans);
        QFETCH(int, entries);
        QFETCH(QStringList, cell);
        EntryBook b;
        Answers answers;
        // Ahead of today: entries dated ahead are allowed.
        for (int i = 0; i < plans; ++i)
            StorePlan(b.G(), QStringLiteral("计划"), b.cash->ID(), TDateTime::Encode(2024, 3, 20), 0);
        for (int i = 0; i < entries; ++i)
            StoreInex(b, b.cash, kMeals, "0", "30", TDateTime::Encode(2024, 4, 20));
        TCalendarPage page;
        Open(page);
        // The plans start on 20 March, so 20 April is a later occurrence, still ahead of today and
        // therefore red. The entries have no plan ID, so they leave those occurrences unentered.
        ShowMonth(page, 2024, 4);
        QCOMPARE(Cell(page, QDate(2024, 4, 20)), cell);
    }

    // The spins choose a month and select its first day; the calendar's
    // month moves the spins.
    void theMonthControls()
    {
        EntryBook b;
        TCalendarPage page;
        Open(page);
        // The page opens on today's date, and the spins already agree with it before anything is
        // touched.
        QCOMPARE(page.plncalendar->Date(), QDate(2024, 3, 15));
        QCOMPARE(page.teiyear->value(), 2024);
        QCOMPARE(page.teimonth->value(), 3);
        page.teiyear->setFocus();
        // Selecting everything first makes the typed digits replace the old year and not join it.
        page.teiyear->selectAll();
        QTest::keyClicks(page.teiyear, QStringLiteral("2013"));
        page.teimonth->setFocus();
        page.teimonth->selectAll();
        QTest::keyClicks(page.teimonth, QStringLiteral("2"));
        // The day falls back to the 1st; the 15th from before isn't kept.
        QCOMPARE(page.plncalendar->Date(), QDate(2013, 2, 1));
        QTest::mouseClick(page.lblnext, Qt::LeftButton);
        QCOMPARE(page.plncalendar->Date(), QDate(2013, 3, 1));
        QCOMPARE(page.teimonth->value(), 3);
        page.lbllast->setFocus();
        // Return and Space must each turn one month, so the two keys together lead from March to
        // January.
        QTest::keyClick(page.lbllast, Qt::Key_Return);
        QTest::keyClick(page.lbllast, Qt::Key_Space);
        QCOMPARE(page.plncalendar->Date(), QDate(2013, 1, 1));
        QCOMPARE(page.teiyear->value(), 2013);
        QCOMPARE(page.teimonth->value(), 1);
        // 上一月, the year, the month, 下一月 in the Tab order: buttons
        // like the page's others, turned by the keyboard alone.
        QVERIFY(qobject_cast<QPushButton *>(page.lbllast) && qobject_cast<QPushButton *>(page.lblnext));
        // Without an active window there may be no focus widget at all, and the Tab keys below
        // would have nothing to go to.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.lbllast->setFocus();
        QStringList walk;
        for (int i = 0; i < 3; ++i) {
            // The focus widget is asked for anew on each pass, since the key has to go to whatever
            // the previous Tab reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // A spin's editor has the focus for its spin.
            walk << (qobject_cast<QSpinBox *>(focus->parentWidget()) ? focus->parentWidget() : focus)->objectName();
        }
        QCOMPARE(walk, (QStringList{QStringLiteral("teiyear"), QStringLiteral("teimonth"), QStringLiteral("lblnext")}));
        // The walk ended on lblnext, so Return goes there and turns January into February.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(page.plncalendar->Date(), QDate(2013, 2, 1));
        QCOMPARE(page.teimonth->value(), 2);
    }

    // Assets of 100.00 and debts of 150.00.
    void theDaysFinances()
    {
        EntryBook b;
        // Income into cash makes the assets of 100.00, and a meal paid from the card makes the
        // debts of 150.00. Both lie before today, so the opening day counts them: 100 - 150 = -50,
        // under the debt caption.
        StoreInex(b, b.cash, kSalary, "100", "0", TDateTime::Encode(2024, 3, 1));
        StoreInex(b, b.card, kMeals, "0", "150", TDateTime::Encode(2024, 3, 2));
        TCalendarPage page;
        Open(page);
        QCOMPARE(page.BalanceTexts(), (QStringList{QStringLiteral("资产：100.00"), QStringLiteral("负债：150.00"),
                                                   QStringLiteral("净负债：-50.00")}));
        page.teiyear->setValue(2024);
        // 1 February is now the selected day, before either entry, so each caption stands without
        // a figure.
        page.teimonth->setValue(2);
        QCOMPARE(page.BalanceTexts(),
                 (QStringList{QStringLiteral("资产："), QStringLiteral("负债："), QStringLiteral("净资产：")}));
    }

    // The day's menu from the keyboard; its plans and diary for that day.
    void theDayMenu()
    {
        EntryBook b;
        Answers answers;
        QList<QDate> diaries;
        // The opener is swapped for one that only notes the dates asked for. It refers to the
        // local list, so it must not stay installed after this test.
        const TVtDiaryOpener previous = SetVtDiaryOpener([&diaries](const TDateTime &d) { diaries << d.Date(); });
        // The guard also runs when a failed check returns early. Declared after the list, it puts
        // the previous opener back before the list is gone.
        const auto restore = qScopeGuard([&] { SetVtDiaryOpener(previous); });
        TCalendarPage page;
        Open(page);
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.plncalendar->setFocus();
        // Moving off today lets the checks below tell the selected day, the 16th, from the current
        // one, the 15th.
        QTest::keyClick(page.plncalendar, Qt::Key_Right);
        QCOMPARE(page.plncalendar->Date(), QDate(2024, 3, 16));
        // Shift+F10 is the usual key for a context menu. The menu may appear a little later, hence
        // the retrying check.
        QTest::keyClick(page.plncalendar, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(page.pmndate->isVisible());
        QStringList captions;
        // Separators are written as "-", so the grouping is checked along with the captions and
        // their order.
        for (QAction *a : page.pmndate->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{QStringLiteral("新增收支"), QStringLiteral("新增转账"), QStringLiteral("-"),
                                        QStringLiteral("新增财务计划"), QStringLiteral("新增提醒计划"), QStringLiteral("-"),
                                        QStringLiteral("查看该日的计划"), QStringLiteral("查看当日的交易明细"),
                                        QStringLiteral("-"), QStringLiteral("写理财日记"), QStringLiteral("查看当天日记"),
                                        QStringLiteral("-"), QStringLiteral("当日财务状况")}));
        page.pmndate->hide();
        // trigger() does nothing on a disabled action, so a disabled one would otherwise show up
        // only as a missing date.
        QVERIFY(page.mimadddiary->isEnabled());
        page.mimadddiary->trigger();
        page.pimthisdaydiary->trigger();
        // The first action writes for today, 15 March, although the 16th is selected; the second
        // opens the selected day.
        QCOMPARE(diaries, (QList<QDate>{QDate(2024, 3, 15), QDate(2024, 3, 16)}));

        Scripts scripts;
        QString head;
        // The heading is copied while the dialog is open, because the form can't be relied on once
        // the action has returned.
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) { head = f.lblhead->text(); });
        page.mimshowplan->trigger();
        QCOMPARE(head, QStringLiteral("2024年03月16日的计划"));
        // A new plan cancelled leaves the plans as they were.
        page.pimaddplan->trigger();
        // Index 0 is the plan list opened just before, so the new plan's dialog is the second one
        // shown.
        QCOMPARE(scripts.shown.value(1), QStringLiteral("TAddPlanForm"));
        QCOMPARE(Plans(b.G())->Count(), 0);
        QCOMPARE(PlanCount(b), 0);
    }
};
VT_TEST_CLASS(TestCalendarPage)

#include "tst_calendarpage.moc"
