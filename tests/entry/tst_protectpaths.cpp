// The pages and dialogs of entry under the book's date protection, on the
// two-year fixture: every way they write refuses a record dated before the
// protection date, says so, and leaves the book as it was. And the periods
// the journal, the income and expense book and the apportion manager list
// are whole days.
#include "ApportAdminFrm.h"
#include "ApportTransactFrm.h"
#include "SpendBookFrm.h"
#include "VtBook.h"
#include "VtEntryTestKit.h"
#include "VtGrid.h"
#include "VtJournalFixture.h"
#include "VtLedgerDigest.h"
#include "WasteBookFrm.h"

#include <QPushButton>
#include <functional>

using namespace entrytest;

namespace {

// Every path has to show exactly this text. A path that finds no row to act on returns other text
// and so fails the comparison.
const QString kProtected = QStringLiteral("数据受日期保护不能修改");

// The period is set after ActivatePage and before the load, so the load uses these days whatever
// the page held once it was activated. Saving of the grid state is switched off first, so a test
// page leaves no layout behind.
void ShowDays(TWasteBookPage &page, const TDateTime &from, const TDateTime &to)
{
    page.SetAllowSaveGridState(false);
    page.ActivatePage();
    page.FromDate = from;
    page.EndDate = to;
    page.LoadWasteBook();
}

// The same order of steps for the income and expense book, which has a loader of its own.
void ShowDays(TSpendBookPage &page, const TDateTime &from, const TDateTime &to)
{
    page.SetAllowSaveGridState(false);
    page.ActivatePage();
    page.FromDate = from;
    page.EndDate = to;
    page.LoadSpendBook();
}

// Selects the first row whose account and caption match; false when none.
template <class Page>
bool SelectRow(Page &page, const QString &acct, const QString &captionEnd)
{
    // Row 0 is the header, so the search starts at 1. The caption is matched by its end, so text
    // in front of the category name does not matter.
    for (int row = 1; row < page.GridMaster->RowCount(); ++row)
        if (page.GridMaster->Cells(Page::colAcct, row) == acct
            && page.GridMaster->Cells(Page::colCaption, row).endsWith(captionEnd)) {
            // Both the page's own row and the grid's selection are set, so that the two agree when
            // an action picks up its record.
            page.SetSelectedRow(row);
            page.GridMaster->SelectRow(row);
            return true;
        }
    return false;
}

// Gives the texts of one column for the rows below the header; a grid with only its header gives
// an empty list.
QStringList TranIDs(const VtGrid *grid, int col)
{
    QStringList ids;
    for (int row = 1; row < grid->RowCount(); ++row)
        ids << grid->Cells(col, row);
    return ids;
}

// One path of the table: does its write and gives what it showed (a
// message or the dialog's balloon).
using TPath = std::function<QString(TJournalFixture &, AnsweringMessages &)>;

} // namespace

// addColumn and QFETCH carry their values as Qt metatypes, so the function type has to be declared
// as one. The macro specialises a Qt template and therefore has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(TPath)

class TestProtectPaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterAll();
        // One fixture serves all rows of the protection test. That works because each row also
        // checks that the ledger digest has not changed, so the next row starts from the same
        // book.
        m_book = std::make_unique<TJournalFixture>();
    }
    void cleanupTestCase() { m_book.reset(); }

    // Protection up to 2014-07-01: the June meals of 现金 are protected.
    void everyPathRefusesAProtectedRecord_data()
    {
        QTest::addColumn<TPath>("path");
        QTest::newRow("journal: delete") << TPath([](TJournalFixture &, AnsweringMessages &messages) {
            TWasteBookPage page;
            ShowDays(page, Day(2014, 6, 10), Day(2014, 6, 10));
            // Without the row there is nothing to act on; the returned text then shows in the
            // failed comparison why the path was not exercised.
            if (!SelectRow(page, QStringLiteral("现金"), QStringLiteral("早午晚餐")))
                return QStringLiteral("no row");
            // Deleting asks first, so a Yes is queued before the action is triggered. The question
            // is message 0 and the refusal message 1, which is why value(1) is returned.
            messages.answers << mrYes;
            page.atdelrecord->trigger();
            return messages.messages.value(1);
        });
        QTest::newRow("journal: tag") << TPath([](TJournalFixture &, AnsweringMessages &messages) {
            TWasteBookPage page;
            ShowDays(page, Day(2014, 6, 10), Day(2014, 6, 10));
            if (!SelectRow(page, QStringLiteral("现金"), QStringLiteral("早午晚餐")))
                return QStringLiteral("no row");
            // No question comes before the refusal here, so it is the first message. If no message
            // appeared, value(0) would give an empty string and the comparison would fail.
            page.ChangeSelectedTag(QStringLiteral("旅行"));
            return messages.messages.value(0);
        });
        QTest::newRow("journal: move up") << TPath([](TJournalFixture &, AnsweringMessages &messages) {
            TWasteBookPage page;
            ShowDays(page, Day(2014, 6, 10), Day(2014, 6, 10));
            // Moving depends on the position and not on the account, so the last row of the day is
            // taken: rows above it are what it would move past.
            page.SetSelectedRow(page.GridMaster->RowCount() - 1);
            page.GridMaster->SelectRow(page.GridMaster->RowCount() - 1);
            page.atmoveup->trigger();
            return messages.messages.value(0);
        });
        QTest::newRow("income and expense book: register") << TPath([](TJournalFixture &, AnsweringMessages &messages) {
            TSpendBookPage page;
            ShowDays(page, Day(2014, 6, 10), Day(2014, 6, 10));
            if (!SelectRow(page, QStringLiteral("现金"), QStringLiteral("早午晚餐")))
                return QStringLiteral("no row");
            page.MoveToRegister(3);
            return messages.messages.value(0);
        });
        QTest::newRow("dialog: a new entry in the period") << TPath([](TJournalFixture &f, AnsweringMessages &) {
            QString balloon;
            // The runner is set up before ShowTransactDlg, since that call returns only when the
            // dialog is closed and the typing has to happen in between.
            DialogRunner runner([&](TTransactForm &form) {
                // 2014-06-20 lies before the protection date of 2014-07-01, so a record that does
                // not exist yet is refused as well.
                form.vcltrandate->SetDate(Day(2014, 6, 20));
                PickFromList(form, "vclacctida", QStringLiteral("现金"));
                PickFromList(form, "vclcategoryid", QStringLiteral("早午晚餐"));
                TypeInto(form, "vclamounta", QStringLiteral("15"));
                Press(form, "vclconfirm");
                balloon = LastBalloonText(form);
                // The refused confirm leaves the dialog open. The balloon is read first, then
                // cancel closes the dialog so that ShowTransactDlg can return.
                Press(form, "vclcancel");
            });
            std::unique_ptr<TTransact> t = CreateTransact(ttExpense, &f.Global());
            ShowTransactDlg(tstNone, asAdd, *t, nullptr, 0, 0);
            return balloon;
        });
        QTest::newRow("apportionment: delete the spread") << TPath([](TJournalFixture &f, AnsweringMessages &) {
            // The property fee of 2013-01-25, spread over twelve months.
            const int tranId = f.Count(QStringLiteral("SELECT TranID FROM TranCost"));
            // Count serves here to read an id, not a number of rows. The category is the account
            // of the bill line that the spread refers to through its BillID.
            const int category = f.Count(QStringLiteral("SELECT AcctID FROM TranBill WHERE ID=(SELECT BillID FROM TranCost)"));
            QString balloon;
            FormRunner<TApportTransactForm> runner([&](TApportTransactForm &form) {
                form.btndelete->click();
                balloon = LastBalloonText(form);
            });
            ShowApportTransactDlg(tranId, category);
            return balloon;
        });
        QTest::newRow("apportion manager: delete the spread") << TPath([](TJournalFixture &, AnsweringMessages &messages) {
            TApportAdminForm form;
            // The whole of 2013 is listed, so the spread of 2013-01-25 falls within the period of
            // the second tab.
            form.FromDate = Day(2013, 1, 1);
            form.EndDate = Day(2013, 12, 31);
            form.LoadSecondTab();
            if (form.GridMaster->RowCount() < 2)
                return QStringLiteral("no row");
            // setCurrentCell counts without the header while Cells counts it as row 0, so 0 here
            // means the first data row.
            form.GridMaster->setCurrentCell(0, 2);
            form.DeleteApport();
            return messages.messages.value(0);
        });
    }
    void everyPathRefusesAProtectedRecord()
    {
        QFETCH(TPath, path);
        // The protection lives on the stack and is installed through a global pointer, so the
        // pointer has to be cleared before this function is left by any way.
        TVtBook protection;
        protection.SetTranProtected(true);
        protection.SetTranProtectDate(Day(2014, 7, 1));
        SetVtBookObject(&protection);
        // The digest is taken before the path runs and compared afterwards, so a path that shows
        // the refusal but still writes something fails too.
        const QString before = vttest::LedgerDigest(m_book->Global());
        QString shown;
        {
            AnsweringMessages messages;
            try {
                shown = path(*m_book, messages);
            } catch (...) {
                // An exception would skip the reset below and leave the global pointer on a
                // destroyed object, so it is cleared here before the exception goes on.
                SetVtBookObject(nullptr);
                throw;
            }
        }
        // Cleared before the comparisons, because a failing QCOMPARE returns from the function at
        // once.
        SetVtBookObject(nullptr);
        QCOMPARE(shown, kProtected);
        QCOMPARE(vttest::LedgerDigest(m_book->Global()), before);
    }

    // A line with a time of day on the last day of the period is listed:
    // the journal, the income and expense book (list and pie) and the
    // apportion manager.
    void theLastDayIsWhole_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("journal") << QStringLiteral("journal");
        QTest::newRow("income and expense book") << QStringLiteral("book");
        QTest::newRow("income and expense pie") << QStringLiteral("pie");
        QTest::newRow("apportion manager") << QStringLiteral("apportion");
    }
    void theLastDayIsWhole()
    {
        QFETCH(QString, list);
        // This test adds a record, so it works on a fixture of its own and leaves the shared one
        // unchanged.
        TJournalFixture f;
        TExpenseTransact late(&f.Global());
        // 23:59 on the last day: a period that ended at 2014-02-11 00:00 would leave this record
        // out.
        late.SetTranDate(Day(2014, 2, 11, 23, 59));
        late.SetAcctIDA(vttest::FixtureAcctID(QStringLiteral("现金")));
        late.SetCategoryID(240001003); // 烟酒茶: nothing else of February 2014
        late.SetCreditA(Money::FromDouble(9));
        late.SetComment(QStringLiteral("深夜"));
        QVERIFY(late.Add());
        const QString id = QString::number(late.TranID());
        const TDateTime first = Day(2014, 2, 10), last = Day(2014, 2, 11);
        if (list == QLatin1String("journal")) {
            TWasteBookPage page;
            ShowDays(page, first, last);
            QVERIFY(TranIDs(page.GridMaster, TWasteBookPage::colTranID).contains(id));
            // The day after the period stays out.
            ShowDays(page, Day(2014, 2, 12), Day(2014, 2, 12));
            QVERIFY(!TranIDs(page.GridMaster, TWasteBookPage::colTranID).contains(id));
        } else if (list == QLatin1String("book")) {
            TSpendBookPage page;
            ShowDays(page, first, last);
            QVERIFY(TranIDs(page.GridMaster, TSpendBookPage::colTranID).contains(id));
        } else if (list == QLatin1String("pie")) {
            TSpendBookPage page;
            ShowDays(page, first, last);
            QVariantList params;
            // The page only builds the statement and its parameters; the test runs them itself, so
            // the figures behind the pie can be checked without drawing it.
            const QString sql = page.GetCategorySql(params);
            TVtQueryPtr q = f.Global().OpenSql(sql, params);
            QStringList shares;
            for (q->First(); !q->Eof(); q->Next())
                shares << NullToStr(q->Fields(0).Value()) + QLatin1Char('|') + NullToStr(q->Fields(1).Value());
            // No other record of the month uses this category, so its share has to be exactly the
            // 9 entered above. On failure all shares are printed.
            QVERIFY2(shares.contains(QStringLiteral("烟酒茶|9")), qPrintable(shares.join(QLatin1Char(','))));
        } else {
            TApportAdminForm form;
            form.FromDate = first;
            form.EndDate = last;
            // The first tab reads the period set just above, and its grid has the transaction ids
            // in column 0.
            form.LoadFirstTab();
            QVERIFY(TranIDs(form.gridmain, 0).contains(id));
        }
    }

private:
    // Made in initTestCase and released in cleanupTestCase; the last-day test does not use it.
    std::unique_ptr<TJournalFixture> m_book;
};

VT_TEST_CLASS(TestProtectPaths)
#include "tst_protectpaths.moc"
