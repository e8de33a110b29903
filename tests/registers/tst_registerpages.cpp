// The money registers read in pages: with pages of a few rows, what the grid
// holds after opening, scrolling up and down and Ctrl+Home/Ctrl+End is the
// whole register's rows with the same running balances, also at page edges
// that fall between lines of one date; the totals under it are the whole
// list's; an edit, an addition or a delete of a record scrolled up to keeps
// that record shown and selected without reading the whole list.
#include "VtRegisterTestKit.h"

#include "AcctCardPageUnit.h"
#include "AcctCashPageUnit.h"
#include "AcctCurrentPageUnit.h"
#include "AcctJuanPageUnit.h"
#include "AcctSecuCashPageUnit.h"
#include "VtGridPager.h"
#include "VtGridTotals.h"
#include "VtQueryPlan.h"
#include "VtRegisterPager.h"
#include "VtRegisters.h"
#include "VtShownMoney.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>

using namespace regtest;

namespace {

// One row as the register shows it.
struct TShownRow
{
    QString TranID, Date;
    Money In, Out, Balance;
    bool operator==(const TShownRow &AOther) const
    {
        return TranID == AOther.TranID && Date == AOther.Date && In == AOther.In && Out == AOther.Out
               && Balance == AOther.Balance;
    }
};

char *toString(const TShownRow &ARow)
{
    return QTest::toString(ARow.TranID + QLatin1Char(' ') + ARow.Date + QLatin1Char(' ') + ARow.In.ToString()
                           + QLatin1Char('/') + ARow.Out.ToString() + QStringLiteral(" = ") + ARow.Balance.ToString());
}

// The register columns of a page.
struct TRegisterCols
{
    int TranID, Date, In, Out, Balance;
};

TRegisterCols ColsOf(const TBaseEnterPage &APage)
{
    if (qobject_cast<const TAcctCardPage *>(&APage))
        return {TAcctCardPage::colTranID, TAcctCardPage::colDate, TAcctCardPage::colIn, TAcctCardPage::colOut,
                TAcctCardPage::colBalance};
    return {TAcctInexPage::colTranID, TAcctInexPage::colDate, TAcctInexPage::colDebit, TAcctInexPage::colCredit,
            TAcctInexPage::colBalance};
}

QList<TShownRow> Shown(const TBaseEnterPage &APage)
{
    QList<TShownRow> rows;
    const VtGrid *grid = APage.GridMaster;
    const TRegisterCols cols = ColsOf(APage);
    for (int r = 1; r < grid->RowCount(); ++r) {
        if (grid->Cells(cols.TranID, r).isEmpty())
            continue;
        rows << TShownRow{grid->Cells(cols.TranID, r), grid->Cells(cols.Date, r),
                          vttest::ShownMoney(grid->Cells(cols.In, r)), vttest::ShownMoney(grid->Cells(cols.Out, r)),
                          vttest::ShownMoney(grid->Cells(cols.Balance, r))};
    }
    return rows;
}

// The page class of each register read in pages.
std::unique_ptr<TBaseEnterPage> NewPage(const QString &AKind)
{
    if (AKind == QLatin1String("current"))
        return std::make_unique<TAcctCurrentPage>();
    if (AKind == QLatin1String("stored value"))
        return std::make_unique<TAcctJuanPage>();
    if (AKind == QLatin1String("securities cash"))
        return std::make_unique<TAcctSecuCashPage>();
    if (AKind == QLatin1String("card"))
        return std::make_unique<TAcctCardPage>();
    return std::make_unique<TAcctCashPage>();
}

std::unique_ptr<TBaseEnterPage> OpenShown(const QString &AKind, int AAcctID)
{
    std::unique_ptr<TBaseEnterPage> page = NewPage(AKind);
    page->SetAllowSaveGridState(false);
    page->SetBusinessTag(AAcctID);
    page->resize(900, 420);
    page->show();
    page->ActivatePage();
    if (AKind == QLatin1String("card")) {
        // The card's register is the info panel's first sheet.
        page->SetInfoPanelHeight(300);
        page->LoadToGrid(page->TranFromDate(), page->TranEndDate());
    }
    QCoreApplication::processEvents();
    return page;
}

// Pages of ARows rows, the grid keeping few of them, for one test.
class TSmallPages
{
public:
    explicit TSmallPages(int ARows)
        : m_rows(TVtGridPager::PageRows()), m_held(TVtGridPager::HeldPages()), m_spare(TVtGridPager::SparePages())
    {
        TVtGridPager::SetPageRows(ARows);
        TVtGridPager::SetHeldPages(3);
        TVtGridPager::SetSparePages(1);
    }
    ~TSmallPages()
    {
        TVtGridPager::SetPageRows(m_rows);
        TVtGridPager::SetHeldPages(m_held);
        TVtGridPager::SetSparePages(m_spare);
    }

private:
    int m_rows, m_held, m_spare;
};

// The grid scrolled to its top row (reading the page before it), as the
// user drags the bar.
void ScrollToTop(TBaseEnterPage &APage)
{
    QScrollBar *bar = APage.GridMaster->verticalScrollBar();
    bar->setValue(bar->minimum() + 1);
    bar->setValue(bar->minimum());
}

void ScrollToBottom(TBaseEnterPage &APage)
{
    QScrollBar *bar = APage.GridMaster->verticalScrollBar();
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
}

void WaitForSums(TBaseEnterPage &APage)
{
    QVERIFY(QTest::qWaitFor([&APage] { return !APage.RegisterPager()->SumsWaiting(); }, 10000));
}

} // namespace

class TestRegisterPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_book = std::make_unique<TRegisterBook>();
        RegisterRegistersClasses();
        // Long registers: three lines a day for twenty days on each money
        // account, income and expense in turn.
        TGlobalObject &g = m_book->G();
        const int meals = g.InexCategoryList()->GetIDByName(QStringLiteral("水果零食"), 1);
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("long registers"), [&] {
            for (const char *acct : {"现金", "工资卡", "购物卡", "证券资金", "信用卡"}) {
                for (int day = 0; day < 20; ++day) {
                    for (int n = 0; n < 3; ++n) {
                        const bool income = (day + n) % 4 == 0;
                        std::unique_ptr<TTransact> t = CreateTransact(income ? ttIncome : ttExpense);
                        t->SetAcctIDA(m_book->Acct(acct));
                        t->SetTranDate(TDateTime::Encode(2012, 3, 1).AddDays(day * 7));
                        if (income) {
                            t->SetDebitA(Money::FromUnits(100 + day));
                            t->SetCategoryID(g.InexCategoryList()->GetIDByName(QStringLiteral("工资收入"), 0));
                        } else {
                            // Quarters of a unit: the sums meet the places kept.
                            t->SetCreditA(Money::FromRaw((7 + n) * 10000 + day * 2500));
                            t->SetCategoryID(meals);
                        }
                        QVERIFY(t->Add());
                    }
                }
            }
        });
    }
    void cleanupTestCase() { m_book.reset(); }

    // What the grid holds after each way of moving through the list is the
    // whole register's rows there, with their balances.
    void pagedRowsMatchTheWholeList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("acct");
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<QString>("steps");
        const QList<QPair<const char *, const char *>> kinds{
            {"cash", "现金"}, {"current", "工资卡"}, {"stored value", "购物卡"}, {"securities cash", "证券资金"},
            // With instalment charges and dollar lines among its rows.
            {"card", "信用卡"}};
        for (const auto &kind : kinds) {
            const QByteArray name(kind.first);
            QTest::newRow(name + ", opened") << kind.first << kind.second << 5 << "";
            QTest::newRow(name + ", up 4 pages") << kind.first << kind.second << 5 << "uuuu";
            QTest::newRow(name + ", Ctrl+Home") << kind.first << kind.second << 5 << "H";
            QTest::newRow(name + ", Ctrl+Home, down 3") << kind.first << kind.second << 5 << "Hddd";
            QTest::newRow(name + ", Ctrl+Home, Ctrl+End") << kind.first << kind.second << 5 << "HE";
            QTest::newRow(name + ", up 6, down 2") << kind.first << kind.second << 5 << "uuuuuudd";
        }
        // Pages that end between the lines of one date (three a day).
        QTest::newRow("cash, pages of 2, up 9") << "cash" << "现金" << 2 << "uuuuuuuuu";
        QTest::newRow("cash, pages of 4, Ctrl+Home, down 7") << "cash" << "现金" << 4 << "Hddddddd";
        QTest::newRow("cash, pages of 1, up 12") << "cash" << "现金" << 1 << "uuuuuuuuuuuu";
        QTest::newRow("card, pages of 2, up 9") << "card" << "信用卡" << 2 << "uuuuuuuuu";
    }
    void pagedRowsMatchTheWholeList()
    {
        QFETCH(QString, kind);
        QFETCH(QString, acct);
        QFETCH(int, pageRows);
        QFETCH(QString, steps);
        TTempProgram program;
        const int acctId = m_book->Acct(acct.toUtf8().constData());
        QList<TShownRow> whole;
        QString wholeSums;
        {
            auto page = OpenShown(kind, acctId);
            QVERIFY(!page->RegisterPager()->HasMore());
            whole = Shown(*page);
            wholeSums = page->lblbalance->text();
        }
        QVERIFY(whole.size() > 60);
        TSmallPages small(pageRows);
        auto page = OpenShown(kind, acctId);
        QVERIFY(page->RegisterPager()->HasMore());
        for (const QChar step : steps) {
            if (step == QLatin1Char('u'))
                ScrollToTop(*page);
            else if (step == QLatin1Char('d'))
                ScrollToBottom(*page);
            else
                QTest::keyClick(page->GridMaster, step == QLatin1Char('H') ? Qt::Key_Home : Qt::Key_End,
                                Qt::ControlModifier);
        }
        const QList<TShownRow> held = Shown(*page);
        QVERIFY(!held.isEmpty());
        // A bounded window, not the whole list.
        QVERIFY2(held.size() < whole.size(), qPrintable(QString::number(held.size())));
        qsizetype at = -1;
        for (qsizetype i = 0; i < whole.size() && at < 0; ++i)
            if (whole.at(i).TranID == held.first().TranID)
                at = i;
        QVERIFY(at >= 0);
        QVERIFY(at + held.size() <= whole.size());
        for (qsizetype i = 0; i < held.size(); ++i)
            QCOMPARE(held.at(i), whole.at(at + i));
        if (steps.endsWith(QLatin1Char('H')))
            QCOMPARE(at, 0);
        if (steps.isEmpty() || steps.endsWith(QLatin1Char('E')))
            QCOMPARE(at + held.size(), whole.size());
        WaitForSums(*page);
        QCOMPARE(page->lblbalance->text(), wholeSums);
    }

    // The totals of a register held in part are the whole list's, for
    // each date range.
    void sumsOfARange_data()
    {
        QTest::addColumn<int>("range");
        QTest::newRow("all") << int(dfwAll);
        QTest::newRow("three years") << int(dfw3year);
        QTest::newRow("this year") << int(dfwThisYear);
    }
    void sumsOfARange()
    {
        QFETCH(int, range);
        TTempProgram program;
        const int acctId = m_book->Acct("现金");
        QString wholeSums;
        QList<TShownRow> whole;
        {
            auto page = OpenShown(QStringLiteral("cash"), acctId);
            page->ApplyDateRange(page->DateMenuItem(range), false, TDateTime::Today());
            whole = Shown(*page);
            wholeSums = page->lblbalance->text();
        }
        TSmallPages small(3);
        auto page = OpenShown(QStringLiteral("cash"), acctId);
        page->ApplyDateRange(page->DateMenuItem(range), false, TDateTime::Today());
        WaitForSums(*page);
        QCOMPARE(page->lblbalance->text(), wholeSums);
        // The rows held are the list's last.
        const QList<TShownRow> held = Shown(*page);
        QCOMPARE(held, whole.mid(whole.size() - held.size()));
    }

    // Whatever works over every row (a find, print, export) reads the rest
    // first: then the grid holds the whole list, balances and all.
    void restReadGivesTheWholeList()
    {
        TTempProgram program;
        const int acctId = m_book->Acct("工资卡");
        QList<TShownRow> whole;
        {
            auto page = OpenShown(QStringLiteral("current"), acctId);
            whole = Shown(*page);
        }
        TSmallPages small(4);
        auto page = OpenShown(QStringLiteral("current"), acctId);
        ScrollToTop(*page);
        page->GridMaster->ReadAllRows();
        QVERIFY(!page->RegisterPager()->HasMore());
        QCOMPARE(Shown(*page), whole);
    }

    // An edit of a record the user scrolled up to, a back-dated record
    // added, a delete up there: the page shows and selects the record (or
    // keeps its place), reading towards it, not the whole list; the rows
    // and balances are those of the list read again whole.
    void changeAfterScrollingUp_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("修改") << "atupdaterecord";
        QTest::newRow("新增, back-dated") << "actaddinex";
        QTest::newRow("删除") << "atdeleterecord";
    }
    void changeAfterScrollingUp()
    {
        QFETCH(QString, command);
        TTempProgram program;
        TRegisterBook book;
        TGlobalObject &g = book.G();
        const int meals = g.InexCategoryList()->GetIDByName(QStringLiteral("水果零食"), 1);
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("long register"), [&] {
            for (int n = 0; n < 60; ++n) {
                std::unique_ptr<TTransact> t = CreateTransact(ttExpense);
                t->SetAcctIDA(book.Acct("现金"));
                t->SetTranDate(TDateTime::Encode(2011, 1, 1).AddDays(n / 2));
                t->SetCreditA(Money::FromUnits(1 + n % 5));
                t->SetCategoryID(meals);
                QVERIFY(t->Add());
            }
        });
        TSmallPages small(4);
        auto page = OpenShown(QStringLiteral("cash"), book.Acct("现金"));
        QTest::keyClick(page->GridMaster, Qt::Key_Home, Qt::ControlModifier);
        ScrollToBottom(*page);
        // A row some way down from the list's start.
        const int row = 6;
        const QString tranId = page->GridMaster->Cells(TAcctInexPage::colTranID, row);
        QVERIFY(!tranId.isEmpty());
        page->GridMaster->SelectRow(row);
        page->SetSelectedRow(row);
        TRecordingLauncher launcher(page.get());
        TAnswering answers(mrYes);
        int readAll = 0;
        // A read of the whole list would say so through the pager.
        page->RegisterPager()->Pager()->RestRead = [&readAll] { ++readAll; };
        launcher.Save = [&](TTransact &ATran) {
            if (command == QLatin1String("actaddinex")) {
                ATran.SetTranDate(TDateTime::Encode(2011, 1, 2));
                ATran.SetCategoryID(meals);
            }
            ATran.SetCreditA(M("33"));
        };
        page->findChild<QAction *>(command)->trigger();
        QCOMPARE(readAll, 0);
        QVERIFY(page->RegisterPager()->HasMore());
        const QList<TShownRow> held = Shown(*page);
        if (command != QLatin1String("atdeleterecord")) {
            const int selected = page->SelectedRow();
            QVERIFY(selected > 0);
            const QString shownId = page->GridMaster->Cells(TAcctInexPage::colTranID, selected);
            if (command == QLatin1String("atupdaterecord"))
                QCOMPARE(shownId, tranId);
            QCOMPARE(vttest::ShownMoney(page->GridMaster->Cells(TAcctInexPage::colCredit, selected)), M("33"));
        } else {
            for (const TShownRow &r : held)
                QVERIFY(r.TranID != tranId);
        }
        // The list read again whole: the same rows and balances there.
        TVtGridPager::SetPageRows(100000);
        auto fresh = OpenShown(QStringLiteral("cash"), book.Acct("现金"));
        const QList<TShownRow> whole = Shown(*fresh);
        qsizetype at = -1;
        for (qsizetype i = 0; i < whole.size() && at < 0; ++i)
            if (whole.at(i).TranID == held.first().TranID)
                at = i;
        QVERIFY(at >= 0);
        for (qsizetype i = 0; i < held.size(); ++i)
            QCOMPARE(held.at(i), whole.at(at + i));
        WaitForSums(*page);
        QCOMPARE(page->lblbalance->text(), fresh->lblbalance->text());
    }

    // What a register held in part runs to open, to reach its start and
    // to sum its list reads the ledger through the account's indexes,
    // never every line of the book.
    void statementsReadTheAccountsIndexes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("acct");
        QTest::newRow("cash") << "cash" << "现金";
        QTest::newRow("card") << "card" << "信用卡";
    }
    void statementsReadTheAccountsIndexes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, acct);
        TTempProgram program;
        TSmallPages small(4);
        TGlobalObject &g = m_book->G();
        QStringList statements;
        {
            VtStatementRecorder recorder(g);
            auto page = OpenShown(kind, m_book->Acct(acct.toUtf8().constData()));
            QVERIFY(page->RegisterPager()->HasMore());
            ScrollToTop(*page);
            QTest::keyClick(page->GridMaster, Qt::Key_Home, Qt::ControlModifier);
            page->GridMaster->ReadAllRows();
            WaitForSums(*page);
            statements = recorder.Statements();
        }
        static const QRegularExpression register_(QStringLiteral("VtPageKey|FROM \\(SELECT \\* FROM \\(SELECT a\\.ID"));
        int checked = 0;
        for (const QString &sql : std::as_const(statements)) {
            if (!register_.match(sql).hasMatch())
                continue;
            ++checked;
            const QStringList bad = VtLedgerWalks(VtPlanLines(g, sql));
            QVERIFY2(bad.isEmpty(), qPrintable(sql + QStringLiteral("\n  ") + bad.join(QStringLiteral("\n  "))));
        }
        QVERIFY(checked > 3);
    }

private:
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestRegisterPages)
#include "tst_registerpages.moc"
