// The totals under a list read in pages: summed at once for a list the grid
// holds whole, beside the window for a longer one; only the newest shown, a
// read let go for a write read again, no thread left behind. And the window
// of rows such a list holds.
#include "VtTest.h"
#include "VtTestBook.h"

#include "VtBookJob.h"
#include "VtBookRead.h"
#include "VtSettings.h"
#include "VtGrid.h"
#include "VtGridPager.h"
#include "VtGridTotals.h"
#include "VtPagedList.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

// Counts up to the number in Slow: a huge one keeps the read going until
// it is stopped or let go.
const QString kSlowCount = QStringLiteral(
    "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<(SELECT n FROM Slow)) "
    "SELECT count(*) FROM c)");
const QString kTotals = QStringLiteral("SELECT COUNT(*),SUM(Amount) FROM Probe");
const QString kSlowTotals = QStringLiteral("SELECT COUNT(*),SUM(Amount),") + kSlowCount + QStringLiteral(" FROM Probe");
constexpr qint64 kForever = 1000000000000LL;

// A book of 200 lines listed in a grid in pages of APageRows.
struct TListed
{
    explicit TListed(int APageRows, qint64 ASlow = kForever,
                     TVtGridPager::TOpensAt AOpensAt = TVtGridPager::TOpensAt::Start)
    {
        book->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Amount REAL)"));
        book->ExecSql(QStringLiteral("CREATE TABLE Slow (n INTEGER)"));
        book->ExecSql(QStringLiteral("INSERT INTO Slow VALUES (:N)"), QVariantList{ASlow});
        book->ExecSql(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<200) "
                                     "INSERT INTO Probe SELECT x,x*0.25 FROM c"));
        pageRows = TVtGridPager::PageRows();
        TVtGridPager::SetPageRows(APageRows);
        grid.SetColCount(2);
        grid.resize(300, 200);
        pager = new TVtGridPager(&grid, AOpensAt, [this](TVtQuery &AQuery, int ARow) {
            grid.SetCells(0, ARow, NullToStr(AQuery.Value(QStringLiteral("ID"))));
            grid.SetCells(1, ARow, NullToStr(AQuery.Value(QStringLiteral("Amount"))));
        });
        pager->Load(QStringLiteral("SELECT A.ID,A.Amount FROM Probe A WHERE 1=1 ORDER BY A.ID"), {});
        totals = new TVtGridTotals(pager);
    }
    ~TListed() { TVtGridPager::SetPageRows(pageRows); }

    // The IDs of the rows held, in grid order.
    QList<int> Ids() const
    {
        QList<int> ids;
        for (int r = 1; r < grid.RowCount(); ++r)
            ids << grid.Cells(0, r).toInt();
        return ids;
    }

    // Starts ASql, its row's cells joined into Shown.
    void Start(const QString &ASql)
    {
        totals->Start(
            ASql, {},
            [this](TVtQuery &ARow) {
                QStringList cells;
                for (int c = 0; c < ARow.FieldCount(); ++c)
                    cells << NullToStr(ARow.Fields(c).Value());
                shown << cells.join(QLatin1Char('|'));
            },
            [this] { ++waiting; });
    }
    // The row of ASql read now on the window's connection.
    QString Here(const QString &ASql) const
    {
        TVtQueryPtr q = book->OpenSql(ASql);
        q->First();
        QStringList cells;
        for (int c = 0; c < q->FieldCount(); ++c)
            cells << NullToStr(q->Fields(c).Value());
        return cells.join(QLatin1Char('|'));
    }

    VtTestBook book;
    int pageRows = 0;
    VtGrid grid;
    TVtGridPager *pager = nullptr;
    TVtGridTotals *totals = nullptr;
    QStringList shown;
    int waiting = 0;
};

} // namespace

class TestGridTotals : public QObject
{
    Q_OBJECT

private slots:
    // A list the grid holds whole is summed at once; a longer one beside the
    // window, the page told to wait, the same figures once they come; with
    // a transaction open at once, counting the rows it has written, which
    // no other connection sees.
    void sumsBesideWhatTheGridDoesNotHold_data()
    {
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<bool>("beside");
        QTest::newRow("held whole") << 1000 << false << false;
        QTest::newRow("longer than held") << 5 << false << true;
        QTest::newRow("longer, a transaction open") << 5 << true << false;
    }
    void sumsBesideWhatTheGridDoesNotHold()
    {
        QFETCH(int, pageRows);
        QFETCH(bool, inTransaction);
        QFETCH(bool, beside);
        TListed list(pageRows);
        QCOMPARE(list.pager->HasMore(), pageRows < 200);
        int ticket = 0;
        if (inTransaction) {
            list.book->BeginTrans(ticket);
            list.book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1000,100)"));
        }
        const auto rollBack = qScopeGuard([&] {
            if (inTransaction)
                list.book->RollBackTrans(ticket);
        });
        const QString expected = list.Here(kTotals);
        QCOMPARE(expected, inTransaction ? QStringLiteral("201|5125") : QStringLiteral("200|5025"));
        list.Start(kTotals);
        QCOMPARE(list.totals->Waiting(), beside);
        QCOMPARE(list.waiting, beside ? 1 : 0);
        QCOMPARE(list.shown.size(), beside ? 0 : 1);
        QTRY_COMPARE(list.shown, QStringList{expected});
        QVERIFY(!list.totals->Waiting());
    }

    // A newer start while one runs: only the newer figures are shown, the
    // older never, even once its thread has ended.
    void onlyTheNewestIsShown()
    {
        TListed list(5);
        list.Start(kSlowTotals);
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        list.Start(kTotals);
        QTRY_COMPARE(list.shown, QStringList{QStringLiteral("200|5025")});
        QTRY_COMPARE(VtBookReadsRunning(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(list.shown, QStringList{QStringLiteral("200|5025")});
        QCOMPARE(list.waiting, 2);
    }

    // A write of the window's connection while the totals are read beside
    // it holding the file: the write is stored at once (it neither waits
    // for the read nor fails as "database is locked"), the read lets go and
    // is read again after it, showing what the write changed.
    void aWriteTakesTheFileAndTheTotalsFollow()
    {
        TListed list(5);
        list.Start(kSlowTotals);
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        int ticket = 0;
        list.book->BeginTrans(ticket);
        list.book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1000,100)"));
        list.book->ExecSql(QStringLiteral("UPDATE Slow SET n=3"));
        list.book->CommitTrans(ticket);
        QVERIFY(list.shown.isEmpty());
        QVERIFY(list.totals->Waiting());
        QTRY_COMPARE(list.shown, QStringList{QStringLiteral("201|5125|3")});
        QCOMPARE(list.waiting, 1);
    }

    // Long work on the book (an optimisation) takes the file: a read under
    // way lets go, and neither it nor a refresh meanwhile reads again or
    // falls back to the window's connection while the work holds the file
    // (the footer keeps saying it is being worked out); once the work has
    // ended the totals are read, with what it changed.
    void totalsWaitForLongWorkOnTheBook_data()
    {
        QTest::addColumn<bool>("refreshMeanwhile");
        QTest::newRow("a read under way when the work starts") << false;
        QTest::newRow("a refresh while the work runs") << true;
    }
    void totalsWaitForLongWorkOnTheBook()
    {
        QFETCH(bool, refreshMeanwhile);
        TListed list(5);
        list.Start(kSlowTotals);
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        {
            const TVtBookEditLock lock(list.book.Global(), QStringLiteral("正在优化账簿，暂时不能修改账簿。"));
            TVtDataBase job;
            job.OpenDB(list.book.Path(), VtBookKey());
            job.BeginTrans();
            job.ExecSql(QStringLiteral("UPDATE Slow SET n=3"));
            // The commit waits for no reader: the read lets go of the file.
            job.CommitTrans();
            job.BeginTrans();
            job.ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1000,100)"));
            if (refreshMeanwhile)
                list.Start(kSlowTotals);
            // The work goes on holding the file; nothing reads it meanwhile
            // (the read that let go may still be closing its connection).
            QTRY_COMPARE(VtBookReadsRunning(), 0);
            QElapsedTimer meanwhile;
            meanwhile.start();
            while (meanwhile.elapsed() < 300) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QCOMPARE(VtBookReadsRunning(), 0);
            }
            QVERIFY(list.shown.isEmpty());
            QVERIFY(list.totals->Waiting());
            job.CommitTrans();
            job.CloseDB();
        }
        QTRY_COMPARE(list.shown, QStringList{QStringLiteral("201|5125|3")});
        QCOMPARE(list.waiting, refreshMeanwhile ? 2 : 1);
        QVERIFY(!list.totals->Waiting());
    }

    // However the totals are dropped while they are read (a cancel, the
    // page gone, the book closed), no thread is left reading and nothing is
    // shown after.
    void droppedTotalsLeaveNoThread_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("page gone") << "delete";
        QTest::newRow("book closed") << "close";
    }
    void droppedTotalsLeaveNoThread()
    {
        QFETCH(QString, how);
        TListed list(5);
        list.Start(kSlowTotals);
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        if (how == QLatin1String("cancel")) {
            list.totals->Cancel();
            QTRY_COMPARE(VtBookReadsRunning(), 0);
        } else if (how == QLatin1String("delete")) {
            delete list.totals;
            list.totals = nullptr;
            QCOMPARE(VtBookReadsRunning(), 0);
        } else {
            list.book.Close();
            QCOMPARE(VtBookReadsRunning(), 0);
        }
        QCoreApplication::processEvents();
        QVERIFY(list.shown.isEmpty());
        if (list.totals)
            QVERIFY(!list.totals->Waiting() || how == QLatin1String("close"));
    }

    // What reads every row (a find, print, export) has the totals first:
    // they are shown before it goes on, and once only.
    void readingEveryRowWaitsForTheTotals()
    {
        TListed list(5);
        list.Start(kTotals);
        QVERIFY(list.totals->Waiting());
        list.grid.ReadAllRows();
        QVERIFY(!list.pager->HasMore());
        QCOMPARE(list.shown, QStringList{QStringLiteral("200|5025")});
        QCoreApplication::processEvents();
        QCOMPARE(list.shown, QStringList{QStringLiteral("200|5025")});
    }
};

// A list longer than a few pages: the grid holds a bounded window of it,
// read again when scrolled back to, and Ctrl+Home/Ctrl+End reach its ends.
class TestGridPagerWindow : public QObject
{
    Q_OBJECT

    // The IDs run on by one from First to Last.
    static bool Contiguous(const QList<int> &AIds, int AFirst, int ALast)
    {
        if (AIds.isEmpty() || AIds.first() != AFirst || AIds.last() != ALast)
            return false;
        for (int i = 1; i < AIds.size(); ++i)
            if (AIds.at(i) != AIds.at(i - 1) + 1)
                return false;
        return true;
    }

private slots:
    void init()
    {
        m_heldPages = TVtGridPager::HeldPages();
        m_sparePages = TVtGridPager::SparePages();
    }
    void cleanup()
    {
        TVtGridPager::SetHeldPages(m_heldPages);
        TVtGridPager::SetSparePages(m_sparePages);
    }

    // Scrolled from where the list opens to its other end and back, the
    // grid never holds more than the bound (the kept pages and the spare
    // ones); what it holds is always one run of the list, a drop leaves the
    // kept pages, and each end is reached whole.
    void holdsABoundedWindow_data()
    {
        QTest::addColumn<bool>("opensAtEnd");
        QTest::addColumn<int>("spare");
        QTest::newRow("opens at its start") << false << 0;
        QTest::newRow("opens at its end") << true << 0;
        QTest::newRow("opens at its start, spare pages") << false << 2;
        QTest::newRow("opens at its end, spare pages") << true << 2;
    }
    void holdsABoundedWindow()
    {
        QFETCH(bool, opensAtEnd);
        QFETCH(int, spare);
        TVtGridPager::SetHeldPages(3);
        TVtGridPager::SetSparePages(spare);
        TListed list(5, kForever, opensAtEnd ? TVtGridPager::TOpensAt::End : TVtGridPager::TOpensAt::Start);
        list.grid.show();
        // As a list that opens at its end is shown: scrolled to its end.
        if (opensAtEnd)
            list.grid.scrollToBottom();
        QScrollBar *bar = list.grid.verticalScrollBar();
        const int kept = 3 * 5;
        const int bound = (3 + spare) * 5;
        int most = 0;
        int held = 0;
        // Towards the far end, then back.
        for (const bool down : {!opensAtEnd, opensAtEnd}) {
            for (int turn = 0; down ? list.pager->HasMoreAfter() : list.pager->HasMoreBefore(); ++turn) {
                QVERIFY(turn < 200);
                // Scrolled off the end and back to it, as the user does.
                const int end = down ? bar->maximum() : bar->minimum();
                if (bar->value() == end)
                    bar->setValue(down ? end - 1 : end + 1);
                bar->setValue(down ? bar->maximum() : bar->minimum());
                QCoreApplication::processEvents();
                const int before = held;
                const QList<int> ids = list.Ids();
                held = int(ids.size());
                most = std::max(most, held);
                QVERIFY2(Contiguous(ids, ids.value(0), ids.value(0) + held - 1), qPrintable(QString::number(turn)));
                // Fewer rows than before the page was read: the far ones
                // went down to the kept pages, not a page at a time.
                if (held < before)
                    QCOMPARE(held, kept);
            }
            const QList<int> ids = list.Ids();
            QVERIFY(ids.size() <= bound);
            if (down)
                QCOMPARE(ids.last(), 200);
            else
                QCOMPARE(ids.first(), 1);
            // The other end went, and is read again when scrolled back to.
            QVERIFY(down ? list.pager->HasMoreBefore() : list.pager->HasMoreAfter());
        }
        QVERIFY(most <= bound);
        // The rows held grew to the bound before any went.
        QCOMPARE(most, bound);
    }

    // Ctrl+Home and Ctrl+End reach the list's first and last rows at once
    // (not one more page), the current row there; work over every row still
    // reads them all.
    void ctrlHomeAndEndReachTheEnds_data()
    {
        QTest::addColumn<bool>("opensAtEnd");
        QTest::newRow("opens at its start") << false;
        QTest::newRow("opens at its end") << true;
    }
    void ctrlHomeAndEndReachTheEnds()
    {
        QFETCH(bool, opensAtEnd);
        TListed list(5, kForever, opensAtEnd ? TVtGridPager::TOpensAt::End : TVtGridPager::TOpensAt::Start);
        list.grid.show();
        list.grid.setFocus();
        list.grid.setCurrentCell(0, 0);
        for (const bool home : {opensAtEnd, !opensAtEnd}) {
            QTest::keyClick(&list.grid, home ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
            const QList<int> ids = list.Ids();
            QVERIFY(!ids.isEmpty());
            if (home) {
                QCOMPARE(ids.first(), 1);
                QVERIFY(!list.pager->HasMoreBefore());
                QVERIFY(list.pager->HasMoreAfter());
                QCOMPARE(list.grid.Cells(0, list.grid.currentRow() + 1).toInt(), 1);
            } else {
                QCOMPARE(ids.last(), 200);
                QVERIFY(!list.pager->HasMoreAfter());
                QVERIFY(list.pager->HasMoreBefore());
                QCOMPARE(list.grid.Cells(0, list.grid.currentRow() + 1).toInt(), 200);
            }
            QVERIFY(ids.size() < 200);
        }
        list.grid.ReadAllRows();
        QVERIFY(Contiguous(list.Ids(), 1, 200));
    }

private:
    int m_heldPages = 0;
    int m_sparePages = 0;
};

namespace {

// 200 rows with a note each, listed in pages of 5 by a paged list that
// opens at the list's end; the grid keeps at most 4 pages.
struct TPagedListed
{
    TPagedListed()
    {
        book->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Day INTEGER, Note TEXT)"));
        // Days shared by five rows each, the order the list's own (Day, ID).
        book->ExecSql(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<200) "
                                     "INSERT INTO Probe SELECT x,(x+4)/5,'行'||x FROM c"));
        // A note with letters of both cases, beyond ASCII too.
        book->ExecSql(QStringLiteral("UPDATE Probe SET Note='行60 Café au lait' WHERE ID=60"));
        pageRows = TVtGridPager::PageRows();
        heldPages = TVtGridPager::HeldPages();
        sparePages = TVtGridPager::SparePages();
        TVtGridPager::SetPageRows(5);
        TVtGridPager::SetHeldPages(3);
        TVtGridPager::SetSparePages(1);
        grid.SetColCount(3);
        grid.SetColWidths(0, 0); // the hidden key column
        grid.resize(300, 200);
        list = new TVtPagedList(&grid, TVtPagedList::TOpensAt::End, [this](TVtQuery &AQuery, int ARow) {
            grid.SetCells(0, ARow, NullToStr(AQuery.Value(QStringLiteral("ID"))));
            grid.SetCells(1, ARow, NullToStr(AQuery.Value(QStringLiteral("Day"))));
            grid.SetCells(2, ARow, NullToStr(AQuery.Value(QStringLiteral("Note"))));
        });
        list->SetLineColumn(0);
        list->SetCellText([](int ACol) {
            return ACol == 1 ? QStringLiteral("CAST(Day AS TEXT)") : ACol == 2 ? QStringLiteral("Note") : QString();
        });
        list->RowSelected = [this](int ARow) { selected = ARow; };
        grid.show();
        list->Load(QStringLiteral("SELECT A.ID,A.Day,A.Note FROM Probe A WHERE 1=1 ORDER BY A.Day,A.ID"), {});
        grid.scrollToBottom();
    }
    ~TPagedListed()
    {
        TVtGridPager::SetPageRows(pageRows);
        TVtGridPager::SetHeldPages(heldPages);
        TVtGridPager::SetSparePages(sparePages);
    }
    QList<int> Ids() const
    {
        QList<int> ids;
        for (int r = 1; r < grid.RowCount(); ++r)
            ids << grid.Cells(0, r).toInt();
        return ids;
    }
    int CurrentId() const { return grid.Cells(0, grid.currentRow() + 1).toInt(); }
    int Bound() const { return (3 + 1) * 5; }

    VtTestBook book;
    int pageRows = 0;
    int heldPages = 0;
    int sparePages = 0;
    VtGrid grid;
    TVtPagedList *list = nullptr;
    int selected = 0;
};

} // namespace

// The paged list finds a record of a long list again, and runs a find, by
// its statement: the rows held are a page or two around the row, never the
// list read whole.
class TestPagedList : public QObject
{
    Q_OBJECT

private slots:
    // A row far from the rows held, one held, the first and the last row of
    // the list, and a row among others of its day: that very row is
    // selected, in view, the rows held one run of the list within the
    // bound.
    void reselectAnchorsAtTheRow_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("far above the rows held") << 37;
        QTest::newRow("within a day of five rows") << 103;
        QTest::newRow("held already") << 198;
        QTest::newRow("the list's first row") << 1;
        QTest::newRow("the list's last row") << 200;
    }
    void reselectAnchorsAtTheRow()
    {
        QFETCH(int, id);
        TPagedListed listed;
        QVERIFY(listed.list->HasMoreBefore());
        QVERIFY(listed.list->Reselect(QStringLiteral("ID"), id));
        const QList<int> ids = listed.Ids();
        QVERIFY(ids.size() <= listed.Bound());
        for (int i = 1; i < ids.size(); ++i)
            QCOMPARE(ids.at(i), ids.at(i - 1) + 1);
        QCOMPARE(listed.grid.Cells(0, listed.selected).toInt(), id);
        QCOMPARE(listed.CurrentId(), id);
        QCOMPARE(listed.list->HasMoreBefore(), ids.first() > 1);
        QCOMPARE(listed.list->HasMoreAfter(), ids.last() < 200);
        const QRect shown =
            listed.grid.visualRect(listed.grid.model()->index(listed.selected - 1, 2));
        QVERIFY(listed.grid.viewport()->rect().intersects(shown));
        // Scrolling on from there reads on as ever.
        if (listed.list->HasMoreBefore()) {
            QVERIFY(listed.list->ReadPage(TVtPagedList::TSide::Before, false));
            QCOMPARE(listed.Ids().first(), ids.first() - 5);
        }
    }

    // A record the list no longer holds: with the place it stood (taken
    // before it went), the row now standing there is selected (the next in
    // the list's order; at the list's end its last row); without it nothing
    // moves.
    void aRecordGoneLeavesTheRowInItsPlace_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("expected"); // 0: nothing selected, the rows as they were
        QTest::newRow("the next in its day") << 42 << 43;
        QTest::newRow("the last of its day: the next day's first") << 45 << 46;
        QTest::newRow("the list's last: the new last") << 200 << 199;
        QTest::newRow("no place given") << 42 << 0;
    }
    void aRecordGoneLeavesTheRowInItsPlace()
    {
        QFETCH(int, id);
        QFETCH(int, expected);
        TPagedListed listed;
        QVERIFY(listed.list->Reselect(QStringLiteral("ID"), id));
        const QVariantList place = expected ? listed.list->KeysOfRow(listed.selected) : QVariantList();
        QCOMPARE(place.isEmpty(), expected == 0);
        listed.book->ExecSql(QStringLiteral("DELETE FROM Probe WHERE ID=:I"), QVariantList{id});
        listed.list->Load(listed.list->Sql().isEmpty() ? QString()
                                                       : QStringLiteral("SELECT A.ID,A.Day,A.Note FROM Probe A WHERE 1=1 "
                                                                        "ORDER BY A.Day,A.ID"),
                          {});
        listed.selected = 0;
        const QList<int> before = listed.Ids();
        QVERIFY(!listed.list->Reselect(QStringLiteral("ID"), id, place));
        if (!expected) {
            QCOMPARE(listed.selected, 0);
            QCOMPARE(listed.Ids(), before);
            return;
        }
        QCOMPARE(listed.grid.Cells(0, listed.selected).toInt(), expected);
        QVERIFY(listed.Ids().size() <= listed.Bound());
    }

    // The grid's find on the list runs by its statement: a new search
    // starts at the list's first row (forward) or last (backward) however
    // little of it is held, each next match is found beyond the rows held,
    // and the search ends at the list's far end (no wrap, as the grid's
    // find). A find with no match reads nothing.
    void findRunsByTheStatement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QList<int>>("found"); // the IDs found in turn
        QTest::newRow("forward, far above then held") << "行17" << 2 << false << QList<int>{17, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179};
        QTest::newRow("backward, from the list's end") << "行17" << 2 << true << QList<int>{179, 178, 177, 176, 175, 174, 173, 172, 171, 170, 17};
        QTest::newRow("every shown column") << "行3" << -1 << false << QList<int>{3, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
        QTest::newRow("a day, forward") << "28" << 1 << false << QList<int>{136, 137, 138, 139, 140};
        QTest::newRow("a day, backward") << "28" << 1 << true << QList<int>{140, 139, 138, 137, 136};
        QTest::newRow("letters, their case aside") << "CAFÉ AU" << 2 << false << QList<int>{60};
        QTest::newRow("letters, backward") << "café" << -1 << true << QList<int>{60};
        QTest::newRow("no match") << "没有" << -1 << false << QList<int>{};
        QTest::newRow("no match, backward") << "没有" << 2 << true << QList<int>{};
        QTest::newRow("the hidden column is not searched") << "1" << 0 << false << QList<int>{};
    }
    void findRunsByTheStatement()
    {
        QFETCH(QString, text);
        QFETCH(int, col);
        QFETCH(bool, backward);
        QFETCH(QList<int>, found);
        TPagedListed listed;
        const QList<int> opened = listed.Ids();
        QList<int> ids;
        for (QPoint at = listed.grid.FindFirst(text, col, backward); at.y() > 0; at = listed.grid.FindNext()) {
            QVERIFY(ids.size() <= found.size());
            ids << listed.grid.Cells(0, at.y()).toInt();
            QVERIFY2(listed.CurrentId() == ids.last(), qPrintable(QStringLiteral("%1 %2 %3").arg(listed.CurrentId()).arg(ids.last()).arg(listed.grid.Cells(2, at.y()))));
            QVERIFY(listed.Ids().size() <= listed.Bound());
        }
        QCOMPARE(ids, found);
        QVERIFY(!listed.grid.SearchActive());
        if (found.isEmpty())
            QCOMPARE(listed.Ids(), opened);
    }
};

VT_TEST_CLASS(TestGridTotals)
VT_TEST_CLASS(TestGridPagerWindow)
VT_TEST_CLASS(TestPagedList)

#include "tst_gridtotals.moc"
