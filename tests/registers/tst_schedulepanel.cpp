// The schedule tab of the deposit register with a plan list of the test's
// own: entered and due occurrences, the progress, the due-only option, the
// open-ended plan and entering the next occurrence by a double-click.
#include "VtRegisterTestKit.h"

#include "AcctFixPageUnit.h"
#include "VtPlanningBase.h"
#include "VtRegisterData.h"
#include "VtRegisterSchedule.h"

#include <QLabel>

using namespace regtest;

namespace {

// A plan held in plain fields, which a test can change or read directly through the list. Its
// dates are moved by whoever calls the setters; the class itself never advances them.
class TFakePlan : public TScheduleItemBase
{
public:
    int AcctID() const override { return FAcct; }
    const TDateTime &NextDate() const override { return FNext; }
    void SetNextDate(const TDateTime &value) override { FNext = value; }
    const TDateTime &LastDate() const override { return FLast; }
    void SetLastDate(const TDateTime &value) override { FLast = value; }
    const TDateTime &EndDate() const override { return FEnd; }
    bool EndFlag() const override { return FEnded; }
    void SetEndFlag(bool value) override { FEnded = value; }
    TPlanFreqUnit FreqUnit() const override { return pruMonth; }
    TTransact *PlanRecord() const override { return FRecord.get(); }
    // Steps one calendar month, in keeping with the pruMonth unit above: 2015-02-01 gives
    // 2015-03-01.
    TDateTime GetNextDate(const TDateTime &thisDay) const override { return thisDay.AddMonths(1); }
    // Counts the calls and stores nothing, so a test can tell that the plan was asked to save its
    // dates exactly once.
    void UpdateDate() override { ++Updates; }

    int FAcct = 0;
    TDateTime FNext, FLast, FEnd;
    bool FEnded = false;
    // The plan owns its template transaction; PlanRecord() lends out the bare pointer.
    std::unique_ptr<TTransact> FRecord;
    int Updates = 0;
};

class TFakePlanList : public TScheduleBase
{
public:
    // Left empty so that no overdue occurrence is entered on its own, which would upset the row
    // counts and percentages below.
    void AutoExecuteAll() override {}
};

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

} // namespace

class TestSchedulePanel : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new book and plan, because enterNextOccurrence adds a transaction and moves
    // the plan's dates.
    void init()
    {
        m_book = std::make_unique<TRegisterBook>();
        TGlobalObject &g = m_book->G();
        const int slip = m_book->Acct("定期存单2");
        // Three deposits the plan entered already.
        for (int m = 10; m <= 12; ++m) {
            std::unique_ptr<TTransact> t = CreateTransact(ttFixDeposit, &g);
            t->SetTranDate(Day(2014, m, 1));
            t->SetAcctIDA(slip);
            t->SetDebitA(M("500"));
            t->SetAcctIDB(m_book->Acct("工资卡"));
            t->SetCreditB(M("500"));
            // The plan's ID on the transaction is what ties these three entries to the plan built
            // below, which carries the same ID.
            t->SetPlanID(kPlanID);
            t->SetComment(QStringLiteral("每月定存"));
            QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        }
        // The factory outlives this call, so it captures slip by value.
        TGlobalObject::RegisterListFactory(TGlobalList::PlanList, [slip](TGlobalObject &global) {
            auto list = std::make_unique<TFakePlanList>();
            auto *plan = new TFakePlan();
            plan->SetID(kPlanID);
            plan->SetName(QStringLiteral("每月定存"));
            plan->FAcct = slip;
            plan->FLast = Day(2014, 12, 1);
            // Due dates run from here to the end date: 1 February to 1 October 2015 is nine rows,
            // which with the three entered ones makes twelve.
            plan->FNext = Day(2015, 2, 1);
            plan->FEnd = Day(2015, 10, 31);
            plan->FRecord = CreateTransact(ttFixDeposit, &global);
            plan->FRecord->SetAcctIDA(slip);
            plan->FRecord->SetDebitA(M("500"));
            list->Add(plan);
            return list;
        });
    }
    void cleanup()
    {
        // The registration is static and would carry over into later tests, so it is replaced with
        // an empty factory before the book goes.
        TGlobalObject::RegisterListFactory(TGlobalList::PlanList, {});
        m_book.reset();
    }

    void enteredAndDue()
    {
        TTempProgram program;
        TAcctFixPage page;
        page.SetPageTag(ptAcctFixPage);
        page.SetBusinessTag(m_book->Acct("定期存单2"));
        page.ActivatePage();
        TVtSchedulePanel *schedule = page.Schedule;
        VtGrid *grid = schedule->GridPlan;
        // Row 0 is the header, hence the minus one. Rows 1 to 3 are the entered deposits and row 4
        // is the first due date.
        QCOMPARE(grid->RowCount() - 1, 12);
        QCOMPARE(grid->Cells(TVtSchedulePanel::colEntered, 3), QStringLiteral("√"));
        QVERIFY(grid->Cells(TVtSchedulePanel::colTranID, 3).toInt() > 0);
        QCOMPARE(grid->Cells(TVtSchedulePanel::colComment, 4), QStringLiteral("每月定存（4）"));
        QCOMPARE(grid->Cells(TVtSchedulePanel::colDate, 4), QStringLiteral("2015-02-01"));
        QCOMPARE(grid->Cells(TVtSchedulePanel::colDate, 12), QStringLiteral("2015-10-01"));
        // Three of twelve occurrences are entered: 3 / 12 = 25%.
        QCOMPARE(schedule->lblprogress->text(), QStringLiteral("计划进度表(25%)"));

        // Only the due rows: numbered from 1, no percentage.
        schedule->pmnplanoption->actions().at(1)->trigger();
        QCOMPARE(grid->RowCount() - 1, 9);
        QCOMPARE(grid->Cells(TVtSchedulePanel::colComment, 1), QStringLiteral("每月定存（1）"));
        QCOMPARE(schedule->lblprogress->text(), QStringLiteral("计划进度表"));
    }

    void openEndedStopsAt120()
    {
        TTempProgram program;
        auto *plan = dynamic_cast<TFakePlan *>(m_book->G().PlanList()->PlanItem(0));
        // Set before the page is activated, so that the schedule is built from the open end date.
        plan->FEnd = MaxDate();
        TAcctFixPage page;
        page.SetBusinessTag(m_book->Acct("定期存单2"));
        page.ActivatePage();
        // The limit caps the due rows alone; the three entered rows come on top of it.
        QCOMPARE(page.Schedule->GridPlan->RowCount() - 1, 3 + VtScheduleDueLimit);
    }

    // A due row enters the plan's next occurrence and moves its dates on.
    void enterNextOccurrence()
    {
        TTempProgram program;
        TAcctFixPage page;
        page.SetBusinessTag(m_book->Acct("定期存单2"));
        page.ActivatePage();
        TRecordingLauncher launcher(&page);
        // Stands in for the user filling in the dialog: the plan's record has only side A, so the
        // other account and its credit are supplied here.
        launcher.Save = [&](TTransact &t) {
            t.SetAcctIDB(m_book->Acct("工资卡"));
            t.SetCreditB(M("500"));
        };
        // Row 6 is due on 2015-04-01, yet the checks below expect the entry for 2015-02-01, the
        // plan's next date.
        page.Schedule->RowChosen(6); // any due row: the next occurrence is entered
        QCOMPARE(launcher.Calls.size(), 1);
        QCOMPARE(launcher.Calls[0].Sender, tsPlan);
        auto *plan = dynamic_cast<TFakePlan *>(m_book->G().PlanList()->PlanItem(0));
        QCOMPARE(plan->Updates, 1);
        QCOMPARE(plan->FLast, Day(2015, 2, 1));
        QCOMPARE(plan->FNext, Day(2015, 3, 1));
        // The deposits from init all fall in 2014, so the date bound leaves just the new entry to
        // count.
        QCOMPARE(m_book->Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE PlanID=:P AND TranDate>=:D"),
                               {kPlanID, ToVariant(Day(2015, 2, 1))}),
                 1);
        // Four of twelve are now entered: 4 / 12 shows as 33%.
        QCOMPARE(page.Schedule->lblprogress->text(), QStringLiteral("计划进度表(33%)"));
    }

private:
    // Shared by the entered transactions, the plan and the count query; they must agree for the
    // schedule to match them up.
    static constexpr int kPlanID = 77;
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestSchedulePanel)
#include "tst_schedulepanel.moc"
