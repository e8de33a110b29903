// The money-account registers on the two-year fixture book: rows, running
// balance, entry actions, plans, the row's month total against its limits,
// the split hint, the charts and the bank edits.
#include "VtRegisterTestKit.h"

#include "ALProgressBar.h"
#include "AcctCashPageUnit.h"
#include "AcctCurrentPageUnit.h"
#include "AcctJuanPageUnit.h"
#include "AcctSecuCashPageUnit.h"
#include "VtCalcEdit.h"
#include "VtChart.h"
#include "VtClassRegistry.h"
#include "VtDateEdit.h"
#include "VtEntryServices.h"
#include "ModalFrm.h"
#include "VtLandscapePrint.h"
#include "VtPdfText.h"
#include "VtLedgerDigest.h"
#include "VtPlanningBase.h"
#include "VtFileMode.h"
#include "VtTabWalk.h"
#include "VtRegisterServices.h"
#include "VtRegisters.h"
#include "VtShownMoney.h"
#include "VtTBXControls.h"
#include "VtSummary.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QApplication>
#include <QChartView>
#include <QTemporaryDir>
#include <QChart>
#include <QBarCategoryAxis>
#include <QMenu>
#include <QMap>
#include <QSet>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace regtest;

namespace {

// A plan as the planning layer keeps one, for the plan grid.
class TTestPlan : public TScheduleItemBase
{
public:
    // AddPlan leaves this 0. In planGrid only the rent plan gets the page's account, yet the
    // insurance plan with account 0 is expected in the grid as well, so the plan list is not
    // filtered by the page's account.
    int AcctID() const override { return FAcct; }
    const TDateTime &NextDate() const override { return FNext; }
    // Changes the date in memory only; UpdateDate stands for the database write. The page
    // therefore has to put the old dates back itself when that write raises, which planGrid checks
    // through NextDate.
    void SetNextDate(const TDateTime &value) override { FNext = value; }
    const TDateTime &LastDate() const override { return FLast; }
    void SetLastDate(const TDateTime &value) override { FLast = value; }
    const TDateTime &EndDate() const override { return FEnd; }
    bool EndFlag() const override { return FEnded; }
    void SetEndFlag(bool value) override { FEnded = value; }
    TPlanFreqUnit FreqUnit() const override { return pruMonth; }
    // The plan keeps ownership of its template and gives out the raw pointer. Whoever enters the
    // plan must work on a copy, because a change made through this pointer would show up in every
    // later posting of the plan.
    TTransact *PlanRecord() const override { return FRecord.get(); }
    // Every test plan is monthly, in step with FreqUnit: the rent due on 2014-09-01 moves to
    // 2014-10-01 when it is entered.
    TDateTime GetNextDate(const TDateTime &thisDay) const override { return thisDay.AddMonths(1); }
    // Stands in for writing the plan's dates to the book. It counts the call first, then notes
    // whether a transaction is open, and raises last, so a failing call is counted too and
    // planGrid can tell "not called" from "called and failed".
    void UpdateDate() override
    {
        ++Updates;
        // Read from the global object at the moment of the call, since the transaction has ended
        // by the time the test gets control back.
        UpdatedInTrans = VtRequireGlobal().InTrans();
        if (FailUpdate)
            throw EVtError(QStringLiteral("plan rows locked"));
    }

    int FAcct = 0;
    // The next due date, the date last entered and the end date. FLast stays at its default until
    // a posting sets it; FEnd is filled in by AddPlan.
    TDateTime FNext, FLast, FEnd;
    bool FEnded = false;
    // The template of the posting. AddPlan always creates it, so the tests may dereference it
    // without a check.
    std::unique_ptr<TTransact> FRecord;
    int Updates = 0;
    bool UpdatedInTrans = false;
    // Set by a test to make the next UpdateDate raise, which drives the rollback of the posting
    // the dates belong to.
    bool FailUpdate = false;
};

// The plan list the book hands out once initTestCase has registered its factory. The tests cast
// PlanList() to this class without a check, so that registration must be in force before a book is
// opened.
class TTestPlans : public TScheduleBase
{
public:
    // Left empty so that no plan posts itself: planGrid needs its overdue plan still waiting when
    // the page opens.
    void AutoExecuteAll() override {}
    // Builds a plan with a template of the given type, adds it to the list and returns it for
    // further setting up. The amount goes into CreditA and must be text that Money can parse, as M
    // dereferences the result unchecked. Account and category are left unset; a test that posts
    // the plan must supply them.
    TTestPlan *AddPlan(int id, const QString &name, const TDateTime &next, TTranType type, const char *amount)
    {
        auto *plan = new TTestPlan();
        plan->SetID(id);
        plan->SetName(name);
        plan->FNext = next;
        // An end date far beyond the fixture's dates, so that a plan drops out of the list through
        // FEnded or its due date and not because it has run out.
        plan->FEnd = TDateTime::Encode(2999, 12, 31);
        plan->FRecord = CreateTransact(type);
        plan->FRecord->SetCreditA(M(amount));
        Add(plan);
        return plan;
    }
};

// The alert model with one monthly limit per category.
class TLimitAlerts : public TAlertMasterBase
{
public:
    bool HandleAlertMessage(const TAlertMsg &) override { return false; }
    int AlertPayCard() override { return 0; }
    int AlertBirthDay() override { return 0; }
    int AlertFollowUp() override { return 0; }
    bool AlertCanBeDefer(int) override { return false; }
    bool DeferAlert(int) override { return false; }
    void DeleteAlertItem(int) override {}
    // Returns false and leaves ALimit untouched for a category without an entry, so "no limit"
    // stays distinct from a limit of zero.
    bool InexLimit(int objeId, Money &ALimit) const override
    {
        if (!Limits.contains(objeId))
            return false;
        ALimit = Limits.value(objeId);
        return true;
    }
    // Keyed by category ID. The object belongs to the shared book and so outlives a single data
    // row; a test must clear it before filling it.
    QHash<int, Money> Limits;
};

// Opens a page of the given class the way the tests need it: account and parameter are set before
// ActivatePage, which loads the page from them. The page is returned hidden, so tests that need
// focus, layout or key presses must show it themselves. The callers create their TTempProgram
// first, so that the page is destroyed before the preferences object goes.
template <class Page>
std::unique_ptr<Page> OpenPage(int acctId, const QString &param = QString())
{
    auto page = std::make_unique<Page>();
    // Keeps a page from storing its grid layout, which a second page opened in the same test would
    // otherwise pick up.
    page->SetAllowSaveGridState(false);
    page->SetBusinessTag(acctId);
    page->SetParamTag(param);
    page->ActivatePage();
    return page;
}

// The texts of one column without the header, which is grid row 0. Entry i of the list is
// therefore grid row i + 1, and callers that search the list add 1 to get a row.
QStringList Column(const TAcctInexPage &page, int col)
{
    QStringList out;
    for (int r = 1; r < page.GridMaster->RowCount(); ++r)
        out << page.GridMaster->Cells(col, r);
    return out;
}

// Reads the amount back from the text shown, so the tests check what the user sees: "3,880.00" in
// the cell compares equal to 3880.
Money Cell(const TAcctInexPage &page, int col, int row)
{
    return vttest::ShownMoney(page.GridMaster->Cells(col, row));
}

// The first row of that day, as yyyy-mm-dd. If the day is not listed, indexOf gives -1 and the
// result is 0, the header row, which is why callers check for a row above 0 before relying on it.
int RowOfDate(const TAcctInexPage &page, const QString &day)
{
    return Column(page, TAcctInexPage::colDate).indexOf(day) + 1;
}

} // namespace

// Tests that only look at the register share m_book, whose expected balances (3,880 for cash) hold
// only while nobody posts to it. Tests that add, delete or change records open a TRegisterBook of
// their own. The expected dates rest on the fixture's today being 2015-01-15: a plan due on
// 2015-04-15 is within three months and one due a day later is not.
class TestAcctInexPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The list factories come before the book, because the lists are
    // made for a book through them; with the order reversed the casts to TTestPlans and
    // TLimitAlerts would meet objects of another class.
    void initTestCase()
    {
        TGlobalObject::RegisterListFactory(TGlobalList::PlanList,
                                           [](TGlobalObject &) { return std::make_unique<TTestPlans>(); });
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList,
                                           [](TGlobalObject &) { return std::make_unique<TLimitAlerts>(); });
        m_book = std::make_unique<TRegisterBook>();
        // Makes the page classes known by name, which pagesAreRegisteredByClassName depends on.
        RegisterRegistersClasses();
    }
    // Closes the shared book while the test factories still stand, then puts the core factories
    // back, so that a test class run later in the same process gets the ordinary lists.
    void cleanupTestCase()
    {
        m_book.reset();
        TGlobalObject::RegisterListFactory(TGlobalList::PlanList, VtCoreListFactory(TGlobalList::PlanList));
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, VtCoreListFactory(TGlobalList::AlertList));
    }

    void pagesAreRegisteredByClassName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("topic");
        QTest::newRow("cash") << "TAcctCashPage" << "ATCASH";
        // The securities cash page shares the help topic of the cash page, so the topic alone does
        // not tell the two classes apart.
        QTest::newRow("securities cash") << "TAcctSecuCashPage" << "ATCASH";
        QTest::newRow("current") << "TAcctCurrentPage" << "ATCURRENT";
        QTest::newRow("stored value") << "TAcctJuanPage" << "ATJUAN";
    }
    void pagesAreRegisteredByClassName()
    {
        QFETCH(QString, name);
        // Created without a parent, so the unique_ptr is the sole owner. The cast to TCommPage
        // further down is unchecked and holds because the names listed are those of register
        // pages.
        std::unique_ptr<QWidget> page(VtFormClasses().CreateForm(name, nullptr));
        QVERIFY(page);
        QTEST(static_cast<TCommPage *>(page.get())->TopicID, "topic");
    }

    // A sell that computes a gain reads as the sell alone, as the journal
    // captions it: its category names only the gain line.
    void captionSuffix_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("tranType");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("acct");
        QTest::addColumn<QString>("caption");
        QTest::newRow("both") << "支出" << int(ttExpense) << "餐饮" << "工资卡" << "支出：餐饮：工资卡";
        QTest::newRow("category") << "支出" << int(ttExpense) << "餐饮" << "" << "支出：餐饮";
        QTest::newRow("account") << "支出" << int(ttExpense) << "" << "工资卡" << "支出：工资卡";
        // Names made of blanks count as missing: neither a colon nor the blanks are added after
        // the type.
        QTest::newRow("blank names") << "支出" << int(ttExpense) << " " << "  " << "支出";
        QTest::newRow("share sale") << "卖出证券" << int(ttSecuSell) << "投资收益" << "股票" << "卖出证券：股票";
        QTest::newRow("fund sale") << "赎回基金" << int(ttFundSell) << "投资收益" << "" << "赎回基金";
        // The counterpart of the two sales above: a dividend carries the same category name but
        // keeps it, so the category is dropped by transaction type and not by name.
        QTest::newRow("dividend") << "证券红利" << int(ttSecuBonus) << "投资收益" << "股票"
                                  << "证券红利：投资收益：股票";
    }
    // CaptionOf is called on the class with plain values, so this test needs neither a page nor
    // preferences.
    void captionSuffix()
    {
        QFETCH(QString, type);
        QFETCH(int, tranType);
        QFETCH(QString, category);
        QFETCH(QString, acct);
        QTEST(TAcctInexPage::CaptionOf(type, tranType, category, acct), "caption");
    }

    // The bottom row shows the account's balance whatever the range; each
    // row above is the balance before the row below.
    void runningBalance_data()
    {
        // The three cash rows expect one and the same balance for different ranges, which shows
        // that the range limits the rows but not the balance.
        QTest::addColumn<QString>("acct");
        QTest::addColumn<int>("range");
        QTest::addColumn<QString>("balance");
        QTest::newRow("cash, all") << "现金" << int(dfwAll) << "3880";
        QTest::newRow("cash, this month") << "现金" << int(dfwThisMonth) << "3880";
        QTest::newRow("cash, last year") << "现金" << int(dfw1year) << "3880";
        QTest::newRow("salary card, quarter") << "工资卡" << int(dfwThisQuarter) << "71470.85";
        QTest::newRow("stored value, all") << "购物卡" << int(dfwAll) << "300";
        QTest::newRow("securities cash, all") << "证券资金" << int(dfwAll) << "4656";
    }
    // Walks the balance column upwards from the account's balance. A row's balance is that of the
    // row below, less what came in there, plus what went out there: with 800 coming in on a last
    // row showing 3,880, the row above must show 3,080. The cash page class serves for all the
    // accounts here.
    void runningBalance()
    {
        QFETCH(QString, acct);
        QFETCH(int, range);
        QFETCH(QString, balance);
        TTempProgram program;
        auto page = OpenPage<TAcctCashPage>(m_book->Acct(acct.toUtf8().constData()));
        page->ApplyDateRange(page->DateMenuItem(range), false, TDateTime::Today());
        const int last = page->GridMaster->RowCount() - 1;
        // RowCount includes the header, so an empty register gives last = 0. Without this check
        // the balance would be read from the header row.
        QVERIFY(last >= 1);
        QCOMPARE(Cell(*page, TAcctInexPage::colBalance, last).ToString(), balance);
        for (int r = last - 1; r >= 1; --r)
            QCOMPARE(Cell(*page, TAcctInexPage::colBalance, r),
                     Cell(*page, TAcctInexPage::colBalance, r + 1) - Cell(*page, TAcctInexPage::colDebit, r + 1) +
                         Cell(*page, TAcctInexPage::colCredit, r + 1));
        // Only the end of the summary is compared, because the income and expense parts before it
        // depend on the range.
        QVERIFY(page->lblbalance->text().endsWith(QStringLiteral("余额：") + VtFormatMoney(*Money::Parse(balance))));
    }

    void summaryAndEmptyRange()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctCashPage>(m_book->Acct("现金"));
        page->ApplyDateRange(page->DateMenuItem(dfwThisMonth), false, TDateTime::Today());
        // 2015-01-01: 800 from 工资卡.
        QCOMPARE(page->lblbalance->text(), "收入：800.00" + VtSummaryGap() + "余额：3,880.00");
        QCOMPARE(page->GridMaster->Cells(TAcctInexPage::colCaption, 1), QStringLiteral("资金划转：工资卡"));
        // The fixture has no cash record dated today, so the header is the only row left. The
        // balance in the summary must still be the account's and not fall to zero with the rows.
        page->ApplyDateRange(page->DateMenuItem(dfwToDay), false, TDateTime::Today());
        QCOMPARE(page->GridMaster->RowCount(), 1);
        // Nothing came in today: the month's income is not shown for it.
        QCOMPARE(page->lblbalance->text(), QStringLiteral("余额：3,880.00"));
    }

    // Sorting by amount breaks the date order, but the balance column still has to add up row by
    // row. The page recomputes it from the bottom, so the bottom row shows 3,880 even though it is
    // no longer the latest record.
    void sortByExpenseRecomputesTheBalance()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctCashPage>(m_book->Acct("现金"));
        page->GridMaster->SortByColumn(TAcctInexPage::colCredit, Qt::DescendingOrder);
        // The sort was done in code, so the signal that follows a click on the header is sent by
        // hand; the page recomputes the balances in answer to it.
        emit page->GridMaster->ClickSort(TAcctInexPage::colCredit);
        const int last = page->GridMaster->RowCount() - 1;
        QCOMPARE(Cell(*page, TAcctInexPage::colBalance, last).ToString(), QStringLiteral("3880"));
        for (int r = last - 1; r >= 1; --r)
            QCOMPARE(Cell(*page, TAcctInexPage::colBalance, r),
                     Cell(*page, TAcctInexPage::colBalance, r + 1) - Cell(*page, TAcctInexPage::colDebit, r + 1) +
                         Cell(*page, TAcctInexPage::colCredit, r + 1));
        // The first rows are now the largest expenses.
        QVERIFY(Cell(*page, TAcctInexPage::colCredit, 1) >= Cell(*page, TAcctInexPage::colCredit, 2));
    }

    // Each entry action opens the dialog of its type for the page's account;
    // fee and interest come with their system category.
    void entryActions_data()
    {
        // A sysCode of 0 means that the dialog opens without a category. Otherwise it is a system
        // code, turned into the book's category ID at run time because the IDs belong to the book.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sysCode");
        QTest::newRow("新增收支") << "actaddinex" << int(ttExpense) << 0;
        QTest::newRow("新增支出") << "atexpense" << int(ttExpense) << 0;
        QTest::newRow("新增收入") << "actincome" << int(ttIncome) << 0;
        QTest::newRow("分拆收支") << "actsplitinex" << int(ttSplit) << 0;
        QTest::newRow("资金划转") << "acttransfer" << int(ttTransfer) << 0;
        QTest::newRow("对帐") << "actbalance" << int(ttBalance) << 0;
        QTest::newRow("存款") << "actdeposit" << int(ttDeposit) << 0;
        QTest::newRow("取款") << "actwithdraw" << int(ttWithDraw) << 0;
        QTest::newRow("手续费支出") << "atfeeexpense" << int(ttExpense) << 104;
        QTest::newRow("利息收入") << "atinterestincome" << int(ttIncome) << 107;
    }
    // Triggers one action and looks at what the launcher was handed. The launcher has no Save, so
    // it records the call and returns false as a cancelled dialog would; that is what lets this
    // test run on the shared book.
    void entryActions()
    {
        QFETCH(QString, action);
        QFETCH(int, type);
        QFETCH(int, sysCode);
        TTempProgram program;
        auto page = OpenPage<TAcctCurrentPage>(m_book->Acct("工资卡"));
        TRecordingLauncher launcher(page.get());
        // Actions are looked up by object name, so renaming one on the page makes this lookup come
        // back null.
        auto *a = page->findChild<QAction *>(action);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(launcher.Calls.size(), 1);
        QCOMPARE(int(launcher.Calls[0].Type), type);
        QCOMPARE(launcher.Calls[0].Action, asAdd);
        QCOMPARE(launcher.Calls[0].AcctIDA, page->BusinessTag());
        QCOMPARE(launcher.Calls[0].Sender, tstAccount);
        const int category = sysCode ? m_book->G().Code().InexSysID(sysCode) : 0;
        // Guards against a lookup that finds nothing: a 0 here could match a dialog opened without
        // a category and hide the failure.
        if (sysCode)
            QVERIFY(category > 0);
        QCOMPARE(launcher.Calls[0].CategoryID, category);
    }

    // A single expense saved by the dialog is pushed into the grid, put in
    // date order and selected, and the balances follow.
    void addedExpenseIsSortedIn()
    {
        // The test follows one record through the launcher: the action opens it, Save fills it,
        // the launcher posts it and writes the grid row, and the page is told before the commit.
        // What is checked afterwards is the page's own work of sorting, selecting and recomputing.
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenPage<TAcctCashPage>(book.Acct("现金"));
        const int rows = page->GridMaster->RowCount();
        TRecordingLauncher launcher(page.get());
        // Runs inside the launcher's transaction, before the record is added. The date lies in the
        // middle of the register on purpose, so that the row cannot stay where the launcher put
        // it.
        launcher.Save = [&](TTransact &t) {
            t.SetTranDate(TDateTime::Encode(2014, 7, 7));
            t.SetCreditA(M("12"));
            t.SetCategoryID(book.G().InexCategoryList()->GetIDByName(QStringLiteral("水果零食"), 1));
        };
        page->actaddinex->trigger();
        // The new row, and the empty row the dialog leaves after it.
        QCOMPARE(page->GridMaster->RowCount(), rows + 2);
        // Before the entry the last record was at row rows - 1. Now the last record is at row rows
        // and the empty row at rows + 1, which is why the closing balance below is read at rows.
        QVERIFY(page->GridMaster->Cells(0, rows + 1).isEmpty());
        const int row = page->SelectedRow();
        QCOMPARE(page->GridMaster->Cells(TAcctInexPage::colDate, row), QStringLiteral("2014-07-07"));
        // Dates in yyyy-mm-dd form sort as text in calendar order. Allowing an equal date above
        // but not below means that a new record goes after the others of its day.
        QVERIFY(page->GridMaster->Cells(TAcctInexPage::colDate, row - 1) <= QStringLiteral("2014-07-07"));
        QVERIFY(page->GridMaster->Cells(TAcctInexPage::colDate, row + 1) > QStringLiteral("2014-07-07"));
        // 3,880 less the new 12 gives 3,868. The entry is dated months back, so every balance from
        // its row downwards has to change.
        QCOMPARE(Cell(*page, TAcctInexPage::colBalance, rows).ToString(), QStringLiteral("3868"));
        QCOMPARE(Cell(*page, TAcctInexPage::colBalance, row),
                 Cell(*page, TAcctInexPage::colBalance, row - 1) - M("12"));
    }

    // The plans due by today + 3 months, overdue ones included; entering
    // one posts a copy of its template and advances its dates inside the
    // posting's transaction; a refusal changes nothing, and a failure of the
    // dates takes the posting back.
    void planGrid()
    {
        TTempProgram program;
        TRegisterBook book; // entering a plan posts to the book
        // A book of its own has a plan list of its own, so plans added here do not show up in
        // tests on the shared book.
        auto *plans = static_cast<TTestPlans *>(book.G().PlanList());
        QVERIFY(plans);
        const int cash = book.Acct("现金");
        TTestPlan *overdue = plans->AddPlan(1, QStringLiteral("房租"), TDateTime::Encode(2014, 9, 1), ttExpense, "1500");
        // Only this plan is entered, so only this one needs an account; the record to be posted
        // takes it from the template on the next line.
        overdue->FAcct = cash;
        overdue->FRecord->SetAcctIDA(cash);
        plans->AddPlan(2, QStringLiteral("保险费"), TDateTime::Encode(2015, 4, 15), ttExpense, "300");
        plans->AddPlan(3, QStringLiteral("年费"), TDateTime::Encode(2015, 4, 16), ttExpense, "50");
        TTestPlan *ended = plans->AddPlan(4, QStringLiteral("旧计划"), TDateTime::Encode(2014, 1, 1), ttExpense, "9");
        // Its date of 2014-01-01 would bring it into the list as overdue, so its absence proves
        // that the end flag is looked at.
        ended->FEnded = true;

        // The plans have to be in the list before the page opens, as the grid is filled on
        // activation. Three rows are the header, the overdue rent and the insurance due exactly
        // three months ahead; the annual fee one day later and the ended plan are left out.
        auto page = OpenPage<TAcctCashPage>(cash);
        QCOMPARE(page->GridPlan->RowCount(), 3);
        QCOMPARE(page->GridPlan->Cells(TAcctInexPage::pcName, 1), QStringLiteral("房租"));
        QCOMPARE(page->GridPlan->Cells(TAcctInexPage::pcNextDate, 1), QStringLiteral("2014-09-01"));
        QCOMPARE(page->GridPlan->Cells(TAcctInexPage::pcAmount, 1), QStringLiteral("1,500.00"));
        QCOMPARE(page->GridPlan->Cells(TAcctInexPage::pcName, 2), QStringLiteral("保险费"));

        TRecordingLauncher launcher(page.get());
        // With no Save set the launcher returns false, like a dialog that was cancelled. The plan
        // must then keep its date, and UpdateDate must not run at all.
        page->EnterPlanRow(1); // refused
        QCOMPARE(launcher.Calls.size(), 1);
        QCOMPARE(launcher.Calls[0].Sender, tsPlan);
        QCOMPARE(overdue->Updates, 0);
        QCOMPARE(overdue->NextDate().ToDateText(), QStringLiteral("2014-09-01"));

        const int fruit = book.G().InexCategoryList()->GetIDByName(QStringLiteral("水果零食"), 1);
        // The template has no category, so this is a change that only the dialog makes. It lets
        // the test see below whether the page handed over a copy or the template itself.
        launcher.Save = [fruit](TTransact &t) { t.SetCategoryID(fruit); };
        page->EnterPlanRow(1);
        QCOMPARE(overdue->Updates, 1);
        // The page leaves the date change as work for the save, and the launcher runs it between
        // the posting and the commit. Outside the transaction, a failure could leave a posting
        // whose plan is still due and would be entered twice.
        QVERIFY(overdue->UpdatedInTrans);
        // The last date is the due date just entered, not today: an overdue plan advances one
        // period at a time, from 2014-09-01 to 2014-10-01.
        QCOMPARE(overdue->LastDate().ToDateText(), QStringLiteral("2014-09-01"));
        QCOMPARE(overdue->NextDate().ToDateText(), QStringLiteral("2014-10-01"));
        // The posting is found by its plan number, which the page puts on the copy; the template's
        // own PlanID must stay 0.
        const QString posted = QStringLiteral("SELECT count(*) FROM TranRecord WHERE PlanID=1 AND CreditA=:A");
        QCOMPARE(book.Count(posted, {ToVariant(M("1500"))}), 1);
        // What the dialog changed went to the posting, not to the template.
        QCOMPARE(overdue->FRecord->CategoryID(), 0);
        QCOMPARE(overdue->FRecord->PlanID(), 0);
        // Still row 1, because 2014-10-01 is earlier than the insurance plan's date. The grid has
        // to be refreshed after the entry without the page being opened again.
        QCOMPARE(page->GridPlan->Cells(TAcctInexPage::pcNextDate, 1), QStringLiteral("2014-10-01"));

        // A failed write of the dates leaves the plan as it was, and the
        // book without the second posting.
        overdue->FailUpdate = true;
        // UpdateDate raises after the second record has been added, so the launcher's transaction
        // rolls that record back and the error travels on through EnterPlanRow to the caller.
        QVERIFY_THROWS_EXCEPTION(EVtError, page->EnterPlanRow(1));
        QCOMPARE(overdue->NextDate().ToDateText(), QStringLiteral("2014-10-01"));
        QCOMPARE(book.Count(posted, {ToVariant(M("1500"))}), 1);
        // A transaction left open would make the counts above look right while later work joined
        // the unfinished one.
        QVERIFY(!book.G().InTrans());

    }

    // A loan's instalment plan leaves principal and interest to the ledger:
    // the list shows the instalment it books on its next day (房贷 on
    // 2015-01-10: 91.53), a plan with its own figures those.
    void loanPlanShowsItsInstalment()
    {
        TTempProgram program;
        TRegisterBook book;
        auto *plans = static_cast<TTestPlans *>(book.G().PlanList());
        QVERIFY(plans);
        const int loan = book.Acct("房贷");
        // With a zero amount and no principal or interest of its own, this plan makes the list ask
        // the ledger for the instalment due on the plan's date.
        TTestPlan *open = plans->AddPlan(1, QStringLiteral("房贷还款"), TDateTime::Encode(2015, 1, 10), ttPeriodPay, "0");
        open->FRecord->SetAcctIDA(loan);
        TTestPlan *fixed = plans->AddPlan(2, QStringLiteral("车贷还款"), TDateTime::Encode(2015, 1, 12), ttPeriodPay, "0");
        fixed->FRecord->SetAcctIDA(loan);
        // The plan's own figures are added up for the list: 100 of principal and a fee of 20.50
        // show as 120.50, and the ledger's instalment is not used.
        fixed->FRecord->SetDebitA(M("100"));
        fixed->FRecord->SetFee(M("20.5"));
        // The page is that of the cash account although both plans belong to the loan, so the
        // amounts must be worked out from each plan's own account.
        auto page = OpenPage<TAcctCashPage>(book.Acct("现金"));
        QCOMPARE(page->GridPlan->Cells(TAcctInexPage::pcAmount, 1), QStringLiteral("91.53"));
        QCOMPARE(page->GridPlan->Cells(TAcctInexPage::pcAmount, 2), QStringLiteral("120.50"));
    }

    // The month's total of the row's category against its limit and budget.
    void rowInfo_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("budget");
        QTest::addColumn<QString>("alertText");
        QTest::addColumn<int>("alertBar");
        QTest::addColumn<QString>("budgetText");
        QTest::addColumn<int>("budgetBar");
        QTest::newRow("none") << "" << "" << "您可以点这里来设定提醒限额" << 0 << "您可以点这里来设定预算限额" << 0;
        // While the total is below the limit the bar shows the share used: 300 of 400 is 75 and
        // 300 of 1,000 is 30.
        QTest::newRow("under") << "400" << "1000" << "未超过设定的400.00提醒限额" << 75 << "未超过设定的1,000.00预算限额" << 30;
        // Once the limit is passed the bar shows the excess as a share of the limit: 100 over 200
        // is 50 and 50 over 250 is 20. A low bar can therefore mean "over", and only the text
        // tells which case applies.
        QTest::newRow("over") << "200" << "250" << "已超过设定的200.00提醒限额" << 50 << "已超过设定的250.00预算限额" << 20;
    }
    // Limit and budget reach the page by different ways, the limit through the book's alert list
    // and the budget through a hook. Each data row sets both, shows the info of the meals row and
    // compares texts and bars.
    void rowInfo()
    {
        QFETCH(QString, limit);
        QFETCH(QString, budget);
        TTempProgram program;
        TGlobalObject &g = m_book->G();
        // 现金's meals of 2014-03-10: 300 in March.
        const int meals = NullToInt(g.SqlOneValue(
            QStringLiteral("SELECT CategoryID FROM TranDetail d, TranRecord r WHERE d.TranID=r.TranID AND "
                           "r.AcctIDA=:A AND r.TranDate>='2014-03-10' AND r.TranDate<'2014-03-11'"), QVariantList{m_book->Acct("现金")}));
        QVERIFY(meals > 0);
        auto *alerts = static_cast<TLimitAlerts *>(g.AlertList());
        // The alert list lives as long as the shared book, so the limits of the previous data row
        // are still in it.
        alerts->Limits.clear();
        if (!limit.isEmpty())
            alerts->Limits.insert(meals, *Money::Parse(limit));
        int askedMonth = 0;
        // The answer is a budget for the meals category and an empty Money otherwise, which the
        // page must read as "no budget set". The lambda refers to locals of this test, so the hook
        // has to be removed before they go.
        SetVtCategoryMonthBudget([&](int categoryId, int month) {
            askedMonth = month;
            return categoryId == meals && !budget.isEmpty() ? *Money::Parse(budget) : Money();
        });
        auto page = OpenPage<TAcctCashPage>(m_book->Acct("现金"));
        const int row = RowOfDate(*page, QStringLiteral("2014-03-10"));
        QVERIFY(row > 0);
        // SelectRow moves the grid's own selection and SetSelectedRow the page's; ShowRowInfo is
        // then called directly, so the test does not depend on a selection event.
        page->GridMaster->SelectRow(row);
        page->SetSelectedRow(row);
        page->ShowRowInfo();
        SetVtCategoryMonthBudget(nullptr);
        // The budget must be asked for the month of the selected row, March, and not for the
        // current month, January.
        QCOMPARE(askedMonth, 3);
        const Money sum = static_cast<TInexCategoryItem *>(g.InexCategoryList()->FindItemID(meals))
                              ->MonthSum(TDateTime::Encode(2014, 3, 10));
        QCOMPARE(sum.ToString(), QStringLiteral("300"));
        QCOMPARE(page->lblcategorysum->text(),
                 page->GridMaster->Cells(TAcctInexPage::colCaption, row) + QStringLiteral("的当月累计：300.00"));
        QTEST(page->lblalertlimit->text(), "alertText");
        QTEST(page->pgbalert->Position(), "alertBar");
        QTEST(page->lblbudgetlimit->text(), "budgetText");
        QTEST(page->pgbbudget->Position(), "budgetBar");
        // The bars are laid out high enough for their figures, in a large
        // font too (a desktop's own size, or 150 %).
        QFont large = page->font();
        // Bars of a fixed height would pass in the default font and cut off their figures in this
        // one.
        large.setPointSize(16);
        page->setFont(large);
        // The panel's page has to be the current one and the window exposed before the heights are
        // compared; until then the layout has not given the bars their final size.
        page->pctdetail->setCurrentWidget(page->tstschedule);
        page->resize(1200, 800);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        for (TALProgressBar *bar : {page->pgbalert, page->pgbbudget})
            QVERIFY2(bar->height() >= bar->fontMetrics().height(), qPrintable(QString::number(bar->height())));
    }

    // A record deleted by Delete in the grid: the info panel tells the grid
    // as it now stands, the month's total and limits of the row that took
    // the deleted one's place (none for a row without a category) and the
    // balances, as a page opened afresh on that row tells them; never the
    // deleted record's.
    void infoPanelFollowsADelete_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("next row of another category") << "category";
        QTest::newRow("next row a transfer") << "transfer";
    }
    void infoPanelFollowsADelete()
    {
        QFETCH(QString, next);
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenPage<TAcctCashPage>(book.Acct("现金"));
        // The row's kind is read from the transaction type column of the grid, so the test picks
        // its rows from the fixture as it stands instead of relying on fixed dates.
        const auto typeAt = [&](int r) { return page->GridMaster->Cells(TAcctInexPage::colTranType, r).toInt(); };
        const auto inex = [&](int r) { return typeAt(r) == int(ttIncome) || typeAt(r) == int(ttExpense); };
        // An income or expense row whose next row is of the kind asked.
        int row = 0;
        // Stops at the first match, and at the last row but one because each candidate is judged
        // together with the row below it. For "category" that row must also have another caption,
        // or a panel left unchanged would pass.
        for (int r = 1; r + 1 < page->GridMaster->RowCount() && !row; ++r) {
            if (!inex(r))
                continue;
            if (next == QLatin1String("category") ? inex(r + 1) && page->GridMaster->Cells(TAcctInexPage::colCaption, r + 1)
                                                                       != page->GridMaster->Cells(TAcctInexPage::colCaption, r)
                                                  : typeAt(r + 1) == int(ttTransfer))
                row = r;
        }
        QVERIFY(row > 0);
        // The rows shift when one is deleted, so both records are remembered by transaction ID and
        // not by row number.
        const int deleted = page->GridMaster->Cells(TAcctInexPage::colTranID, row).toInt();
        const int following = page->GridMaster->Cells(TAcctInexPage::colTranID, row + 1).toInt();
        page->resize(1100, 700);
        page->show();
        page->activateWindow();
        // Key presses and focus need an active window; the Delete key is meant to take the same
        // way as a user's.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->GridMaster->setFocus();
        page->GridMaster->SelectRow(row);
        page->SetSelectedRow(row);
        page->ShowRowInfo();
        // Makes sure the panel really shows the doomed row first; otherwise the checks after the
        // delete could pass on a panel that was never filled.
        QCOMPARE(page->lblcategorysum->text().section(QStringLiteral("的当月累计："), 0, 0),
                 page->GridMaster->Cells(TAcctInexPage::colCaption, row));
        TAnswering answers(mrYes);
        QTest::keyClick(page->GridMaster, Qt::Key_Delete);
        // Exactly one question: the deletion is confirmed once and nothing else is reported.
        QCOMPARE(answers.Messages.size(), 1);
        QCOMPARE(book.Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE TranID=:ID"), {deleted}), 0);
        // The row that moved up is the one selected.
        QCOMPARE(page->GridMaster->Cells(TAcctInexPage::colTranID, page->SelectedRow()).toInt(), following);

        // A second page over the same book serves as the yardstick. Its row is looked up by
        // transaction ID, and both info methods are called on it by hand to bring its panel up to
        // date.
        auto fresh = OpenPage<TAcctCashPage>(book.Acct("现金"));
        const int freshRow = Column(*fresh, TAcctInexPage::colTranID).indexOf(QString::number(following)) + 1;
        QVERIFY(freshRow > 0);
        fresh->GridMaster->SelectRow(freshRow);
        fresh->SetSelectedRow(freshRow);
        fresh->ShowVaryInfo();
        fresh->ShowRowInfo();
        // A transfer has no category, so the panel falls back to its neutral label. The text is
        // compared in full here, because comparing the two pages alone would not notice both being
        // wrong in the same way.
        if (next == QLatin1String("transfer"))
            QCOMPARE(page->lblcategorysum->text(), QStringLiteral("此收支的本月累计："));
        else
            QVERIFY2(page->lblcategorysum->text().startsWith(page->GridMaster->Cells(TAcctInexPage::colCaption, page->SelectedRow())
                                                             + QStringLiteral("的当月累计：")),
                     qPrintable(page->lblcategorysum->text()));
        QCOMPARE(page->lblcategorysum->text(), fresh->lblcategorysum->text());
        QCOMPARE(page->lblalertlimit->text(), fresh->lblalertlimit->text());
        QCOMPARE(page->pgbalert->Position(), fresh->pgbalert->Position());
        QCOMPARE(page->lblbudgetlimit->text(), fresh->lblbudgetlimit->text());
        QCOMPARE(page->pgbbudget->Position(), fresh->pgbbudget->Position());
        QCOMPARE(page->lblbalance->text(), fresh->lblbalance->text());
    }

    // Only income and expense rows offer the apportionment and the detail,
    // which is captioned after the category.
    void gridMenuByCategory()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctCashPage>(m_book->Acct("现金"));
        const int meals = RowOfDate(*page, QStringLiteral("2014-03-10"));
        page->SetSelectedRow(meals);
        // The page sets up its menu actions when the menu is about to show. Sending the signal by
        // hand does that without opening a popup, and it has to be repeated after each change of
        // row.
        emit page->pmugridmaster->aboutToShow();
        QVERIFY(page->actapport->isEnabled());
        QVERIFY(page->actinexdetail->text().endsWith(QStringLiteral("详情")));
        page->SetSelectedRow(RowOfDate(*page, QStringLiteral("2013-01-01"))); // a transfer
        emit page->pmugridmaster->aboutToShow();
        QVERIFY(!page->actapport->isEnabled());
        QVERIFY(!page->actinexdetail->isEnabled());
    }

    // The detail dialog is an extra on top of the register, so an error raised while opening it
    // must not leave the action. The arguments are stored before the hook raises, which proves
    // that it was reached and was asked for the past year.
    void inexDetailSwallowsItsErrors()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctCashPage>(m_book->Acct("现金"));
        page->SetSelectedRow(RowOfDate(*page, QStringLiteral("2014-03-10")));
        QString name;
        int range = -1;
        SetVtShowInexTranDetail([&](const QString &AName, int, TDateRange ARange, TShowDetailWay) -> bool {
            name = AName;
            range = ARange;
            throw EVtError(QStringLiteral("no such table: BudgetItem"));
        });
        page->actinexdetail->trigger();
        SetVtShowInexTranDetail(nullptr);
        QVERIFY(!name.isEmpty());
        QCOMPARE(range, int(dfw1year));
    }

    // The row's detail dialog ("收支情况") deletes or changes the record
    // under the page: the page reads the book again and shows what a page
    // opened afresh shows (rows, running balance, totals).
    void pageReadsTheBookAfterItsDetail_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("record deleted") << "delete";
        QTest::newRow("amount changed") << "350";
    }
    // The hook takes the place of the detail dialog and changes the record behind the page's back.
    // Nothing is written into the grid here, so the page can match a fresh one only by loading its
    // rows again.
    void pageReadsTheBookAfterItsDetail()
    {
        QFETCH(QString, change);
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenPage<TAcctCashPage>(book.Acct("现金"));
        const int row = RowOfDate(*page, QStringLiteral("2014-03-10"));
        const int tranId = page->GridMaster->Cells(TAcctInexPage::colTranID, row).toInt();
        page->SetSelectedRow(row);
        SetVtShowInexTranDetail([&](const QString &, int, TDateRange, TShowDetailWay) {
            // The object has to be of the record's own transaction type before it is loaded, so
            // the type is looked up from the ID first.
            std::unique_ptr<TTransact> t = CreateTransact(TTransact::GetTranType(tranId));
            t->LoadByID(tranId);
            VtInTrans(book.G(), QStringLiteral("test"), QStringLiteral("detail"), [&] {
                if (change == QLatin1String("delete")) {
                    QVERIFY(t->Delete());
                } else {
                    // Raises the meals from 300 to 350, which lowers every balance from that row
                    // on; the balance column is compared as well as the amounts for that reason.
                    t->SetCreditA(M(qPrintable(change)));
                    QVERIFY(t->Modify());
                }
            });
            return true;
        });
        page->actinexdetail->trigger();
        SetVtShowInexTranDetail(nullptr);
        auto fresh = OpenPage<TAcctCashPage>(book.Acct("现金"));
        // The IDs show that the same records are listed in the same order, the amounts that the
        // change was read, and the balances that they were worked out again.
        for (int col : {int(TAcctInexPage::colTranID), int(TAcctInexPage::colCredit), int(TAcctInexPage::colBalance)})
            QCOMPARE(Column(*page, col), Column(*fresh, col));
        QCOMPARE(page->lblbalance->text(), fresh->lblbalance->text());
    }

    // A row whose record was deleted elsewhere since the page loaded opens
    // no dialog (an empty one would save a record from nothing) and deletes
    // nothing: the page says so and reloads, and the book is as it was.
    void rowOfADeletedRecord_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("修改") << "atupdaterecord";
        QTest::newRow("删除") << "atdeleterecord";
    }
    void rowOfADeletedRecord()
    {
        QFETCH(QString, command);
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenPage<TAcctCashPage>(book.Acct("现金"));
        const int row = RowOfDate(*page, QStringLiteral("2014-03-10"));
        const int tranId = page->GridMaster->Cells(TAcctInexPage::colTranID, row).toInt();
        std::unique_ptr<TTransact> t = CreateTransact(TTransact::GetTranType(tranId));
        t->LoadByID(tranId);
        // Deleted through a separate object, so the page is not told and still lists the row.
        VtInTrans(book.G(), QStringLiteral("test"), QStringLiteral("elsewhere"), [&] { QVERIFY(t->Delete()); });
        // Taken after the deletion, so the comparison further down asks whether the page's command
        // changed anything and not whether the record is gone.
        const QString stored = vttest::LedgerDigest(book.G());
        TRecordingLauncher launcher(page.get());
        // The launcher is armed on purpose: if the page did open the dialog, a record would really
        // be saved and the digest would differ.
        launcher.Save = [](TTransact &ATran) { ATran.SetCreditA(M("300")); };
        TAnswering answers(mrYes);
        page->SetSelectedRow(row);
        page->findChild<QAction *>(command)->trigger();
        QCOMPARE(launcher.Calls.size(), 0);
        // The list must hold the notice alone. For the delete command this also means that the
        // page finds the record missing before it asks for confirmation.
        QCOMPARE(answers.Messages, QStringList{QStringLiteral("该记录已被删除")});
        QCOMPARE(vttest::LedgerDigest(book.G()), stored);
        QVERIFY(!Column(*page, TAcctInexPage::colTranID).contains(QString::number(tranId)));
        auto fresh = OpenPage<TAcctCashPage>(book.Acct("现金"));
        QCOMPARE(Column(*page, TAcctInexPage::colBalance), Column(*fresh, TAcctInexPage::colBalance));
    }

    // A split's hint lists its category lines; names are escaped.
    void splitHint()
    {
        TTempProgram program;
        TGlobalObject &g = m_book->G();
        auto page = OpenPage<TAcctCashPage>(m_book->Acct("现金"));
        const int row = RowOfDate(*page, QStringLiteral("2014-06-06"));
        QVERIFY(row > 0);
        QCOMPARE(page->GridMaster->Cells(TAcctInexPage::colTranType, row).toInt(), int(ttSplit));
        const int tranId = page->GridMaster->Cells(0, row).toInt();
        // Puts markup into the comment of every detail line of this split. The shared book is
        // changed, but only in its comments, so amounts and balances expected elsewhere still
        // hold.
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET Comment='<b>买菜</b>' WHERE DetailID IN (SELECT DetailID "
                                 "FROM TranBill WHERE TranID=:T)"), QVariantList{tranId});
        const QString hint = page->GridHint(TAcctInexPage::colCredit, row);
        // one unbroken line per split line
        const QStringList lines = hint.split(QStringLiteral("<br>"));
        // The split's 200 consists of two category lines, 120 and 80, and the hint gives one
        // numbered line to each.
        QCOMPARE(lines.size(), 2);
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines.at(i).contains(QStringLiteral("<b>(%1)</b> ").arg(i + 1)), qPrintable(hint));
            QVERIFY(lines.at(i).contains(QStringLiteral("　备注：&lt;b&gt;买菜&lt;/b&gt;")));
        }
        QVERIFY(hint.contains(QStringLiteral("日常用品 120.00")));
        QVERIFY(hint.contains(QStringLiteral("水果零食 80.00")));
        // The hint is rich text with bold numbers of its own, so an unescaped comment would be
        // rendered as markup instead of being shown as typed.
        QVERIFY(!hint.contains(QStringLiteral("<b>买菜")));
        // Other rows and other columns have no such hint.
        QVERIFY(page->GridHint(TAcctInexPage::colPayee, row).isEmpty());
        QVERIFY(page->GridHint(TAcctInexPage::colCredit, RowOfDate(*page, QStringLiteral("2014-03-10"))).isEmpty());
    }

    // The month comparison adds up the register itself: per month since one
    // year back, 收入 the sum of the account's debits and 支出 of its
    // credits, transfers included (the salary card pays out by transfers,
    // cash takes 800 from it on every first of the month); 月节余走势图 is
    // their difference. The register's rows over the same year give the
    // same sums month by month, and its footer their totals.
    void monthBarsAddUpTheRegister_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // 800 from the salary card; 300 of meals and 200 onto the gift card.
        QTest::newRow("cash") << "现金" << "14/03" << "800" << "500";
        // The salary in; out to cash, into the deposit opened that month,
        // the mortgage's instalment and the card's bill among others.
        QTest::newRow("salary card") << "工资卡" << "14/03" << "10000" << "10002";
    }
    // Checks the chart against two sources: the register's own rows, added up here month by month,
    // and fixed figures for one month. The first finds a chart that differs from the register, the
    // second a fault common to both.
    void monthBarsAddUpTheRegister()
    {
        QFETCH(QString, acct);
        QFETCH(QString, month);
        QFETCH(QString, in);
        QFETCH(QString, out);
        TTempProgram program;
        auto page = OpenPage<TAcctCashPage>(m_book->Acct(acct.toUtf8().constData()), QStringLiteral("ACCTMASTER"));
        // The register's rows of the chart's year, summed by month.
        page->ApplyDateRange(page->DateMenuItem(dfw1year), false, TDateTime::Today());
        // QMap keeps its keys sorted, and "yy/mm" sorts as text in order of time, so keys() can be
        // compared directly with the chart's labels.
        QMap<QString, QPair<Money, Money>> rows;
        Money rowsIn, rowsOut;
        for (int r = 1; r < page->GridMaster->RowCount(); ++r) {
            const QString day = page->GridMaster->Cells(TAcctInexPage::colDate, r);
            // Cuts the month label out of the date text: 2014-03-10 gives "14" and "03", joined as
            // 14/03. A month seen for the first time starts with two zero sums.
            QPair<Money, Money> &sums = rows[day.mid(2, 2) + QLatin1Char('/') + day.mid(5, 2)];
            sums.first += Cell(*page, TAcctInexPage::colDebit, r);
            sums.second += Cell(*page, TAcctInexPage::colCredit, r);
            rowsIn += Cell(*page, TAcctInexPage::colDebit, r);
            rowsOut += Cell(*page, TAcctInexPage::colCredit, r);
        }
        // The footer's totals for the range are compared with the sums of the rows, which ties the
        // summary to the same records as the chart.
        QVERIFY(page->lblbalance->text().startsWith(QStringLiteral("收入：") + VtFormatMoney(rowsIn)));
        QVERIFY(page->lblbalance->text().contains(QStringLiteral("支出：") + VtFormatMoney(rowsOut)));

        page->DrawAcctChart(QStringLiteral("月收支对比图"));
        const QList<TVtChartSeriesData> bars = TVtChart::SeriesOf(page->Chart());
        QCOMPARE(bars.size(), 2);
        QCOMPARE(bars[0].Title, QStringLiteral("收入"));
        QCOMPARE(bars[1].Title, QStringLiteral("支出"));
        QCOMPARE(bars[0].Labels, rows.keys());
        for (int i = 0; i < bars[0].Labels.size(); ++i) {
            const QPair<Money, Money> sums = rows.value(bars[0].Labels[i]);
            QCOMPARE(bars[0].Values[i], sums.first.ToDouble());
            QCOMPARE(bars[1].Values[i], sums.second.ToDouble());
        }
        // The label must be found before it is used as an index, because indexOf gives -1 for a
        // month the chart leaves out.
        const int at = bars[0].Labels.indexOf(month);
        QVERIFY(at >= 0);
        QCOMPARE(bars[0].Values[at], Money::Parse(in)->ToDouble());
        QCOMPARE(bars[1].Values[at], Money::Parse(out)->ToDouble());

        page->DrawAcctChart(QStringLiteral("月节余走势图"));
        const QList<TVtChartSeriesData> margin = TVtChart::SeriesOf(page->Chart());
        QCOMPARE(margin.size(), 1);
        QCOMPARE(margin[0].Labels, rows.keys());
        for (int i = 0; i < margin[0].Labels.size(); ++i) {
            const QPair<Money, Money> sums = rows.value(margin[0].Labels[i]);
            // The surplus may be negative: for 14/03 cash gives 800 - 500 = 300, while the salary
            // card gives 10,000 - 10,002 = -2.
            QCOMPARE(margin[0].Values[i], (sums.first - sums.second).ToDouble());
        }

        // The account's whole history against the register's whole list.
        page->ApplyDateRange(page->DateMenuItem(dfwAll), false, TDateTime::Today());
        Money allIn, allOut;
        for (int r = 1; r < page->GridMaster->RowCount(); ++r) {
            allIn += Cell(*page, TAcctInexPage::colDebit, r);
            allOut += Cell(*page, TAcctInexPage::colCredit, r);
        }
        page->DrawAcctChart(QStringLiteral("账户收支对比图"));
        const QList<TVtChartSeriesData> whole = TVtChart::SeriesOf(page->Chart());
        QCOMPARE(whole.size(), 2);
        QCOMPARE(whole[0].Values, QList<double>{allIn.ToDouble()});
        QCOMPARE(whole[1].Values, QList<double>{allOut.ToDouble()});
    }

    // The charts a register offers: the month comparison opens the
    // overview; one slice per category; nine month-end balances.
    void charts()
    {
        TTempProgram program;
        TGlobalObject &g = m_book->G();
        const int cash = m_book->Acct("现金");
        auto page = OpenPage<TAcctCashPage>(cash, QStringLiteral("ACCTMASTER"));
        page->DrawAcctChart(QStringLiteral("月收支对比图"));
        QList<TVtChartSeriesData> series = TVtChart::SeriesOf(page->Chart());
        QCOMPARE(series.size(), 2);
        // Asks the ledger for the first or last month with a line on this account, in the chart's
        // label form. 2014-01-15 is one year before the fixture's today, so the chart's start must
        // agree with that day and not with the first of the month.
        const auto monthOfLines = [&](const char *which) {
            return NullToStr(g.SqlOneValue(
                QStringLiteral("SELECT %1(substr(TranDate,3,2)||'/'||substr(TranDate,6,2)) FROM TranBill WHERE "
                               "AcctID=:A AND TranDate>='2014-01-15'").arg(QLatin1String(which)), QVariantList{cash}));
        };
        QCOMPARE(series[0].Labels.first(), monthOfLines("min"));
        QCOMPARE(series[0].Labels.last(), monthOfLines("max"));
        QCOMPARE(page->simacctchartoption->title(), QStringLiteral("月收支对比图"));

        // The card's spending entered ahead of its date is a month of its own.
        auto card = OpenPage<TAcctCashPage>(m_book->Acct("信用卡"));
        card->DrawAcctChart(QStringLiteral("月收支对比图"));
        // The last label lies after today's month, so the chart has a lower bound of one year back
        // but does not cut off records dated ahead. The expense series is read, since the records
        // in question are spending.
        QCOMPARE(TVtChart::SeriesOf(card->Chart()).value(1).Labels.last(), QStringLiteral("15/02"));

        page->DrawAcctChart(QStringLiteral("账户支出比例图"));
        series = TVtChart::SeriesOf(page->Chart());
        QCOMPARE(series.size(), 1);
        QCOMPARE(series[0].Kind, TVtChartSeriesData::skPie);
        // Counts the distinct names of expense categories (type 1) booked against this account, so
        // the number of slices expected follows the fixture.
        const int categories = NullToInt(g.SqlOneValue(
            QStringLiteral("SELECT count(DISTINCT b.CategoryName) FROM TranBill a, InexCategory b WHERE "
                           "a.AcctID=b.CategoryID AND b.CategoryType=1 AND a.RelateAcct=:A"), QVariantList{cash}));
        QVERIFY(categories >= 3);
        QCOMPARE(series[0].Labels.size(), categories);

        page->DrawAcctChart(QStringLiteral("账户收支对比图"));
        series = TVtChart::SeriesOf(page->Chart());
        QCOMPARE(series.size(), 2);

        // The month-end balances come from the reports' statement.
        TDateTime askedFrom, askedTo;
        // The hook records the period asked for and returns a fixed statement in place of the
        // reports' own, so the test covers the dates the page passes and what it makes of the
        // rows, not the balances themselves.
        SetVtSectionBalanceTrendSql([&](int, TReportSection, const TVtSqlStatement &, const TDateTime &AEndDate,
                                        const TDateTime &AFromDate) {
            askedFrom = AFromDate;
            askedTo = AEndDate;
            QString sql = QStringLiteral("SELECT 2014 AS AYear, 5 AS AMonth, -100 AS SumAmount");
            // Adds June 2014 to January 2015 to the row for May, nine in all. Month 13 becomes
            // year 2015 and month (13 - 1) % 12 + 1 = 1.
            for (int m = 6; m <= 13; ++m)
                sql += QStringLiteral(" UNION ALL SELECT %1, %2, %3").arg(m > 12 ? 2015 : 2014).arg((m - 1) % 12 + 1).arg(m * 10);
            return TVtSqlStatement{sql, {}};
        });
        page->DrawAcctChart(QStringLiteral("月余额走势图"));
        SetVtSectionBalanceTrendSql(nullptr);
        // Both ends are month ends: 2014-05-31 to 2015-01-31 covers nine of them, including the
        // end of the running month although today is only the 15th.
        QCOMPARE(askedFrom.ToDateText(), QStringLiteral("2014-05-31"));
        QCOMPARE(askedTo.ToDateText(), QStringLiteral("2015-01-31"));
        series = TVtChart::SeriesOf(page->Chart());
        QCOMPARE(series.size(), 1);
        QCOMPARE(series[0].Kind, TVtChartSeriesData::skLine);
        QCOMPARE(series[0].Values.size(), 9);
        // The statement gave -100 for this month and the chart shows 100, so the page turns the
        // sign round and does not plot SumAmount as it comes.
        QCOMPARE(series[0].Values.first(), 100.0);
        QCOMPARE(series[0].Labels.first(), QStringLiteral("14/05"));

        page->DrawAcctChart(QStringLiteral("账户收支对比图"));
        // A refresh has to redraw the chart last chosen, not go back to the month comparison the
        // overview opens with.
        page->RefreshAcctChart();
        QCOMPARE(page->simacctchartoption->title(), QStringLiteral("账户收支对比图"));
        QCOMPARE(TVtChart::SeriesOf(page->Chart()).size(), 2);
    }

    // The register's 打印 after 页面设置 turned the paper to A4 landscape
    // with a printer's narrow margins: the account's name stays above the
    // column header, the header below the top margin, all on the paper.
    void aLandscapePrintoutKeepsItsTitleAboveTheHeader()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctCashPage>(m_book->Acct("工资卡"));
        // A register with a single row would print a page too empty to tell anything about the
        // layout.
        QVERIFY(page->GridMaster->RowCount() > 2);
        QTemporaryDir dir;
        vttest::TLandscapePrint print{dir.path() + QStringLiteral("/register.pdf")};
        // Print opens a modal dialog that would wait for a user. The runner answers it in code,
        // turns the paper and prints into a file; the previous runner is put back as soon as
        // printing is done.
        const TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &d) { return print(d); });
        page->Print();
        SetVtDialogRunner(previous);
        // Misfit returns a description of what is out of place between the title and the column
        // header, so an empty text is the pass and any other goes straight into the failure
        // message.
        const QString misfit = print.Misfit(QStringLiteral("工资卡"), QStringLiteral("收支类型"));
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        // A reader searching the paper's text finds the words as written.
        const QString unsearchable = vttest::PdfUnsearchable(print.File, {QStringLiteral("日期"), QStringLiteral("收入"),
                                                                          QStringLiteral("支出")});
        QVERIFY2(unsearchable.isEmpty(), qPrintable(unsearchable));
    }

    // 打印 of the overview's chart: the chart as shown comes out on the
    // paper (its bar figures there, spread across the page), the paper
    // turned as the chart is, in a PDF that is the owner's alone.
    void printedChartIsOnThePaper()
    {
        TTempProgram program;
        // Set before the file is written: under a stricter umask any new file would come out as
        // 0600, and the check would prove nothing about the program.
        vttest::TUsualUmask mask;
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/chart.pdf");
        std::unique_ptr<TAcctCashPage> page;
        PrintMonthChart(QSize(1200, 800), file, page);
        // A QVERIFY that fails inside the helper returns from the helper only. Without this check
        // the test would go on with a page or a file that may not exist.
        if (QTest::currentTestFailed())
            return;
        // The highest bar's figure, in the form in which money is shown, serves as the text to
        // look for on the paper; it is taken from the chart's data so that it follows the fixture.
        double top = 0;
        for (const TVtChartSeriesData &bars : TVtChart::SeriesOf(page->Chart()))
            for (double v : bars.Values)
                top = std::max(top, v);
        const QString highest = VtFormatMoney(Money::FromDouble(top));
        QCOMPARE(vttest::FileMode(file), 0600);
        QString error;
        const QList<vttest::TPdfPage> pages = vttest::PdfPages(file, &error);
        QVERIFY2(pages.size() == 1, qPrintable(error));
        const vttest::TPdfPage &paper = pages.first();
        const QSize shown = page->ChartView->size();
        // The sheet has to lie the same way as the chart on the screen: wide for a wide chart,
        // upright otherwise.
        QCOMPARE(paper.Size.width() > paper.Size.height(), shown.width() > shown.height());
        QVERIFY2(paper.AllOnThePaper(), qPrintable(paper.Texts().join(' ')));
        QVERIFY2(!paper.Find(highest).isEmpty(), qPrintable(highest + QStringLiteral(" in ") + paper.Texts().join(' ')));
        // Starts with the two edges swapped and narrows them to the outermost words. The text has
        // to begin in the left quarter and end in the right quarter, so a chart printed small in
        // one corner fails.
        double left = paper.Size.width(), right = 0;
        for (const vttest::TPdfWord &w : paper.Words) {
            left = std::min(left, w.Box.left());
            right = std::max(right, w.Box.right());
        }
        QVERIFY(left < paper.Size.width() * 0.25);
        QVERIFY(right > paper.Size.width() * 0.75);
        // The paper says what it is: the account and the chart above it,
        // and the months it covers.
        const QRectF title = paper.Find(QStringLiteral("月收支对比图"));
        QVERIFY2(!title.isEmpty() && !paper.Find(QStringLiteral("工资卡")).isEmpty(),
                 qPrintable(paper.Texts().join(' ')));
        // The page's y axis runs downwards, so the title's bottom being less than the figure's top
        // means that it stands above the chart.
        QVERIFY(title.bottom() < paper.Find(highest).top());
        QStringList months;
        for (QAbstractAxis *axis : page->Chart()->axes(Qt::Horizontal))
            if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
                months = categories->categories();
        QVERIFY(months.size() > 1);
        const QString period = months.first() + QStringLiteral(" 至 ") + months.last();
        // Searched in the file's plain text because the period consists of several words, which
        // the word list above holds one by one.
        QVERIFY2(vttest::PdfPlainText(file).contains(period), qPrintable(period));
    }

    // A chart too narrow for every month's label, whose axis writes only
    // some of them, still names its first and last month on the paper.
    void aNarrowChartNamesItsMonthsOnThePaper()
    {
        TTempProgram program;
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/narrow.pdf");
        std::unique_ptr<TAcctCashPage> page;
        PrintMonthChart(QSize(700, 450), file, page);
        if (QTest::currentTestFailed())
            return;
        // These labels come from the chart's data and are complete, while the axis categories read
        // below are what is actually written under the bars.
        const QStringList months = TVtChart::SeriesOf(page->Chart()).value(0).Labels;
        QVERIFY(months.size() > 1);
        QStringList written;
        for (QAbstractAxis *axis : page->Chart()->axes(Qt::Horizontal))
            if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
                written = categories->categories();
        // The axis leaves the first or the last month unwritten here.
        QCOMPARE(written.size(), months.size());
        // Makes sure the case really arises at this size: if both end months were still written on
        // the axis, finding them on the paper would say nothing about the period line.
        QVERIFY2(written.first() != months.first() || written.last() != months.last(), qPrintable(written.join(' ')));
        const QString period = months.first() + QStringLiteral(" 至 ") + months.last();
        const QString plain = vttest::PdfPlainText(file);
        QVERIFY2(plain.contains(period), qPrintable(period + QStringLiteral(" in ") + plain));
    }

    // 更多 is a split button: Alt+Down and F4 open its menu, as they open
    // every drop-down; Space still runs its own command.
    void theMoreMenuOpensByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    }
    void theMoreMenuOpensByKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // The handling of these keys is installed by the program and not by the page, so the test
        // has to install it before sending them.
        VtInstallDropDownKeys();
        TTempProgram program;
        auto page = OpenPage<TAcctCashPage>(m_book->Acct("现金"));
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        QMenu *menu = page->btnmore->menu();
        QVERIFY(menu);
        QStringList offered;
        // The menu runs its own loop: it is read and shut as it opens.
        const auto seen = connect(menu, &QMenu::aboutToShow, menu, [&] {
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    offered << a->text();
            // Queued and not called directly: the menu is not open yet while aboutToShow runs, so
            // the close has to wait for the menu's own loop. Without it the key press below would
            // never return.
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        });
        page->btnmore->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page->btnmore, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The lambda holds a reference to a local list, so it is taken off the menu as soon as the
        // key has been handled.
        disconnect(seen);
        QVERIFY2(offered.contains(QStringLiteral("分拆收支")), qPrintable(offered.join(' ')));
    }

    // The overview's fixed data.
    void overviewFacts()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctCashPage>(m_book->Acct("现金"), QStringLiteral("ACCTMASTER"));
        // The ACCTMASTER parameter makes the page open on the overview instead of on the register.
        QCOMPARE(page->TabControlMain->currentWidget(), page->TabSheetMaster);
        QCOMPARE(page->vclacctname->text(), QStringLiteral("现金"));
        QCOMPARE(page->vcllastenter->text(), QStringLiteral("2015-01-01"));
        QCOMPARE(page->vcllastcheck->text(), QStringLiteral("2014-06-30"));
        // Shown without separators or decimals, unlike the 3,880.00 in the register's summary, so
        // the text is compared as it stands.
        QCOMPARE(page->vclacctbalance->text(), QStringLiteral("3880"));
        // The overview opens on the month comparison.
        QCOMPARE(page->simacctchartoption->title(), QStringLiteral("月收支对比图"));
    }

    // The eight bank edits of a current account: unchanged asks nothing,
    // Yes writes the column, No restores.
    void bankEdits_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("institution") << "vclacctinstitution" << "Institution" << "确实要修改金融机构吗？" << "招商银行" << "招商银行";
        QTest::newRow("account no") << "vclacctacctno" << "AcctNo" << "确实要修改账号吗？" << "6225-01" << "6225-01";
        QTest::newRow("card no") << "vclacctcardno" << "CardNo" << "确实要修改卡号吗？" << "4321" << "4321";
        QTest::newRow("client no") << "vclacctclientno" << "ClientNo" << "确实要修改客户号吗？" << "C9" << "C9";
        QTest::newRow("contact way") << "vclacctcontactway" << "ContactWay" << "确实要修改联系方式吗？" << "柜台" << "柜台";
        QTest::newRow("phone") << "vclacctcontactphone" << "ContactPhone" << "确实要修改联系电话吗？" << "95555" << "95555";
        QTest::newRow("bank comment") << "vclacctFinanceComment" << "FinanceComment" << "确实要修改银行备注吗？" << "工资" << "工资";
        QTest::newRow("rate") << "vclacctannualrate" << "AnnualRate" << "确实要修改利率吗？" << "0.0035" << "0.0035";
    }
    // Takes one edit through three rounds in order: left unchanged, changed and refused, changed
    // and accepted. The stored column is read after the last two, so both the screen and the book
    // are checked.
    void bankEdits()
    {
        QFETCH(QString, control);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        TTempProgram program;
        TRegisterBook book;
        TGlobalObject &g = book.G();
        const int acctId = book.Acct("工资卡");
        const QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM AcctBasic WHERE AcctID=:A");
        const QString before = NullToStr(g.SqlOneValue(sql, QVariantList{acctId}));
        auto page = OpenPage<TAcctCurrentPage>(acctId);
        // Every bank field is an edit, the institution picker too.
        auto *edit = page->findChild<QLineEdit *>(control);
        QVERIFY(edit);
        const auto setText = [edit](const QString &text) { edit->setText(text); };
        const auto text = [edit]() { return edit->text(); };
        TAnswering answers(mrNo);
        // Nothing has been typed yet, so the text equals the stored value and no question may come
        // up, although the answering service is ready.
        page->CheckPropertyEdit(edit);
        QVERIFY(answers.Messages.isEmpty());
        setText(value);
        page->CheckPropertyEdit(edit);
        QTEST(answers.Messages.value(0), "question");
        QCOMPARE(NullToStr(g.SqlOneValue(sql, QVariantList{acctId})), before);
        // After a No the edit must show the old value again; otherwise the field would show
        // something the book does not hold.
        QVERIFY(text() != value);
        answers.Answer = mrYes;
        setText(value);
        page->CheckPropertyEdit(edit);
        // The column may hold text or a number. A rate of 0.0035 can come back from the database
        // in another notation, so a match as an amount or as text is accepted.
        QCOMPARE(NullToCurr(g.SqlOneValue(sql, QVariantList{acctId})).ToString() == stored ||
                     NullToStr(g.SqlOneValue(sql, QVariantList{acctId})) == stored,
                 true);
        // One question for the refused change and one for the accepted; the unchanged edit added
        // none.
        QCOMPARE(answers.Messages.size(), 2);
    }

    void syncHistory()
    {
        TTempProgram program;
        TRegisterBook book;
        TGlobalObject &g = book.G();
        const int acctId = book.Acct("工资卡");
        // Any record of the account would do; the latest is taken so that the synchronisation
        // below has one real transaction to refer to.
        const int tranId = NullToInt(g.SqlOneValue(QStringLiteral("SELECT MAX(TranID) FROM TranBill WHERE AcctID=:A"), QVariantList{acctId}));
        g.ExecSql(QStringLiteral("INSERT INTO SyncMaster (SyncID, SyncType, SyncSource, SyncDate) VALUES "
                                 "(7, 3, '网银', '2015-01-10 09:00:00')"));
        g.ExecSql(QStringLiteral("INSERT INTO SyncDetail (SyncID, TranID) VALUES (7, :T)"), QVariantList{tranId});
        auto page = OpenPage<TAcctCurrentPage>(acctId);
        page->atsynchistory->trigger();
        QCOMPARE(page->pctdetail->currentWidget(), page->tstsync);
        // The header and the one synchronisation inserted above, whose single detail line gives
        // the count of 1.
        QCOMPARE(page->GridImport->RowCount(), 2);
        QCOMPARE(page->GridImport->Cells(TAcctFinancePage::scType, 1), QStringLiteral("网银下载"));
        QCOMPARE(page->GridImport->Cells(TAcctFinancePage::scCount, 1), QStringLiteral("1"));
        QString detailSql;
        QVariantList detailParams;
        // Keeps the statement and its parameters, and also runs them through the book, so that a
        // faulty statement shows up here. Returning false tells the page that the detail dialog
        // changed nothing.
        SetVtShowTranDetail([&](const QString &ASql, const QVariantList &AParams) {
            detailSql = ASql;
            detailParams = AParams;
            // The statement must run as it is handed over.
            TVtQueryPtr q = VtRequireGlobal().OpenSql(ASql, AParams);
            return false;
        });
        page->ShowSyncDetail(1);
        SetVtShowTranDetail(nullptr);
        QCOMPARE(detailParams, QVariantList({7}));
        // Wraps the page's statement as a subquery to count its rows; besides being valid, it must
        // find the transaction linked to this synchronisation.
        QVERIFY(NullToInt(g.SqlOneValue(QStringLiteral("SELECT count(*) FROM (") + detailSql + QStringLiteral(")"),
                                        detailParams)) >= 1);
    }

    // From the keyboard alone: Tab reaches the buttons, the range link and
    // the grid; leaving an edit of "基本情况" with Tab asks its question;
    // Ctrl+Down moves a row and the balances follow.
    void keyboardOnly()
    {
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenPage<TAcctCashPage>(book.Acct("现金"));
        page->resize(1100, 700);
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        QSet<QWidget *> reached;
        page->btnaddinex->setFocus();
        // 120 steps are more than the page has stops, so the focus goes all the way round at least
        // once. The set ignores repeats, and the order is left to tabWalksTheRegisterAsLaidOut.
        for (int i = 0; i < 120; ++i) {
            reached << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QStringList names;
        for (QWidget *w : reached)
            names << (w ? w->objectName() + QLatin1Char('/') + QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("null"));
        QVERIFY2(reached.contains(static_cast<QWidget *>(page->lblrange)), qPrintable(names.join(QLatin1Char(' '))));
        QVERIFY(reached.contains(static_cast<QWidget *>(page->GridMaster)));
        QVERIFY(reached.contains(static_cast<QWidget *>(page->btntransfer)));
        QVERIFY(reached.contains(static_cast<QWidget *>(page->btnmore)));

        // Arrows move the selection and enable 修改.
        page->GridMaster->setFocus();
        page->GridMaster->SelectRow(1);
        page->SetSelectedRow(1);
        QTest::keyClick(page->GridMaster, Qt::Key_Down);
        QCOMPARE(page->SelectedRow(), 2);
        QVERIFY(page->btnupdate->isEnabled());

        // Column 0 holds the transaction ID, which identifies the two rows before they trade
        // places.
        const QString first = page->GridMaster->Cells(0, 2);
        const QString second = page->GridMaster->Cells(0, 3);
        QTest::keyClick(page->GridMaster, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(page->GridMaster->Cells(0, 3), first);
        QCOMPARE(page->GridMaster->Cells(0, 2), second);
        // The selection follows the moved record from row 2 to row 3, so pressing the key again
        // carries the same record further down.
        QCOMPARE(page->SelectedRow(), 3);
        for (int r = 1; r + 1 < page->GridMaster->RowCount(); ++r)
            QCOMPARE(Cell(*page, TAcctInexPage::colBalance, r),
                     Cell(*page, TAcctInexPage::colBalance, r + 1) - Cell(*page, TAcctInexPage::colDebit, r + 1) +
                         Cell(*page, TAcctInexPage::colCredit, r + 1));

        page->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        page->vclAcctcomment->setFocus();
        page->vclAcctcomment->setText(QStringLiteral("零钱"));
        TAnswering answers(mrNo);
        // Leaving the field is what asks the question, so the keyboard alone is enough to edit it.
        // The answer is No, and the comment goes back to the empty text it had before.
        QTest::keyClick(page->vclAcctcomment, Qt::Key_Tab);
        QCOMPARE(answers.Messages, QStringList({"确实要修改备注吗？"}));
        QCOMPARE(page->vclAcctcomment->text(), QString());
    }

    // Tab walks the register as it is laid out: the left panel top to
    // bottom, then the header, the row of buttons left to right, the grid
    // and the panel below it; and wherever it stops, the page shows it.
    void tabWalksTheRegisterAsLaidOut()
    {
        // The focus look is the theme's, as in the program.
        VtApplyTheme();
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenPage<TAcctCashPage>(book.Acct("现金"));
        page->resize(1366, 700);
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        // The stops are collected as a closed round beginning at an arbitrary button, so the
        // starting point has to be found before the order can be judged.
        QList<QWidget *> round = vttest::TabRound(page->btnaddinex);
        // Numbers the areas in the order in which Tab should visit them: left panel 0, header 1,
        // buttons 2, grid 3, and 4 for whatever else the page has, such as the panel below.
        const auto region = [&](QWidget *w) {
            if (page->DockLeft->isAncestorOf(w))
                return 0;
            if (page->pnlhead->isAncestorOf(w))
                return 1;
            if (page->pnlbutton->isAncestorOf(w))
                return 2;
            if (w == page->GridMaster)
                return 3;
            return 4;
        };
        // Refers to the round itself and not to a copy, so a message built after the rotation
        // lists the stops in their rotated order.
        const auto names = [&] {
            QStringList out;
            for (QWidget *w : std::as_const(round))
                out << QStringLiteral("%1(%2)").arg(w->objectName()).arg(region(w));
            return out.join(QLatin1Char(' '));
        };
        for (QWidget *expected : std::initializer_list<QWidget *>{page->btnaddinex, page->btntransfer, page->btnmore,
                                                                  page->btndeposit, page->btnwithdraw, page->lblcommhead,
                                                                  page->lblrange, page->GridMaster})
            QVERIFY2(round.contains(expected), qPrintable(expected->objectName() + QStringLiteral(" not in ") + names()));
        // The round read from the left panel's first stop.
        int first = 0;
        // The start is a stop in the left panel whose predecessor lies outside it. Adding size - 1
        // before the modulo makes the predecessor of stop 0 the last one. If the panel is never
        // entered from outside, first reaches the size and the check below fails.
        while (first < round.size() && !(region(round.at(first)) == 0 && region(round.at((first + round.size() - 1) % round.size())) != 0))
            ++first;
        QVERIFY2(first < round.size(), qPrintable(names()));
        std::rotate(round.begin(), round.begin() + first, round.end());
        for (int i = 1; i < round.size(); ++i) {
            QWidget *before = round.at(i - 1);
            QWidget *after = round.at(i);
            const QString step = before->objectName() + QStringLiteral(" → ") + after->objectName() + QStringLiteral(" in ") + names();
            // Area numbers may rise or stay the same but never fall, so once Tab has left an area
            // it cannot come back to it within the round.
            QVERIFY2(region(before) <= region(after), qPrintable(step));
            if (region(before) != region(after))
                continue;
            // Positions within different parents cannot be compared, so both are brought into the
            // page's coordinates.
            const QPoint a = before->mapTo(page.get(), QPoint(0, 0));
            const QPoint b = after->mapTo(page.get(), QPoint(0, 0));
            // Within the left panel each stop must lie lower than the one before, within the
            // header and the buttons further to the right. The last area holds several tabs and is
            // checked for its place in the round only.
            if (region(after) == 0)
                QVERIFY2(b.y() > a.y(), qPrintable(step));
            else if (region(after) == 1 || region(after) == 2)
                QVERIFY2(b.x() > a.x(), qPrintable(step));
        }
        // Goes through the same stops and returns those where the page looks no different with the
        // focus on them; the theme applied at the start supplies the look it searches for.
        const QStringList blind = vttest::StopsShowingNothing(page.get(), round);
        QVERIFY2(blind.isEmpty(), qPrintable(blind.join(QLatin1Char(' '))));
    }

    void storedValueButtons()
    {
        TTempProgram program;
        auto page = OpenPage<TAcctJuanPage>(m_book->Acct("购物卡"));
        QCOMPARE(page->btndeposit->text(), QStringLiteral("存款/充值"));
        QCOMPARE(page->btnwithdraw->text(), QStringLiteral("取款/提现"));
        // No Save is set, so the click is recorded and nothing is posted to the shared book.
        TRecordingLauncher launcher(page.get());
        page->btnwithdraw->click();
        // value(0) gives a default launch of type ttNone if the click opened nothing, so the
        // comparison fails cleanly instead of reading past the list.
        QCOMPARE(launcher.Calls.value(0).Type, ttWithDraw);
    }

private:
    // The overview of 工资卡 shown at ASize with its 月收支对比图, then its
    // chart printed through 打印 into the PDF AFile.
    void PrintMonthChart(QSize ASize, const QString &AFile, std::unique_ptr<TAcctCashPage> &APage)
    {
        // The page goes to the caller's pointer so that the chart can still be examined after
        // printing. It is shown at the wanted size before the chart is drawn, because the size
        // decides which month labels the axis has room for.
        APage = OpenPage<TAcctCashPage>(m_book->Acct("工资卡"), QStringLiteral("ACCTMASTER"));
        APage->resize(ASize);
        APage->show();
        QVERIFY(QTest::qWaitForWindowExposed(APage.get()));
        APage->DrawAcctChart(QStringLiteral("月收支对比图"));
        QVERIFY(APage->ChartView->isVisible());
        // Answers the print dialog by printing into AFile and reports success or failure as the
        // dialog's result, so the page goes on as it would after a user's choice.
        const TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &d) {
            return int(vttest::PrintToPdf(d, AFile, std::nullopt) ? QDialog::Accepted : QDialog::Rejected);
        });
        APage->atprintchart->trigger();
        SetVtDialogRunner(previous);
    }

    // Opened in initTestCase and closed in cleanupTestCase, so it is valid in every test in
    // between. Balances expected from it assume that no test posts to it.
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestAcctInexPage)
#include "tst_acctinex.moc"
