#include "VtTest.h"
#include <QTabBar>
#include <QLabel>
#include "VtTheme.h"

#include "BaseGridFindFrm.h"
#include "BaseGridPageUnit.h"
#include "GridPreview.h"
#include "GridTestKit.h"
#include "VtError.h"
#include "VtGrid.h"
#include "VtGridProgress.h"
#include "VtIniFile.h"
#include "VtPrintPreview.h"
#include "VtProgram.h"
#include "VtTBXControls.h"
#include "VtTBXTabs.h"
#include "DmUnit.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <numeric>

using namespace gridtest;

namespace {

const QString kSection = QStringLiteral("PTWASTEBOOKPAGEGRIDMASTER");

// A grid page with a small journal: a hidden ID column, then date, payee and
// amount. The clicks it sees are written into Clicks.
class TProbeGridPage : public TBaseGridPage
{
public:
    explicit TProbeGridPage(QWidget *parent = nullptr) : TBaseGridPage(parent)
    {
        SetPageTag(ptWasteBookPage);
        resize(220, 300); // narrower than the columns: no widening
    }

    QStringList Clicks;
    QList<QStringList> Rows = {{"101", "2024-03-01", "张三", "12.50"},
                               {"102", "2024-03-02", "李四", "8.00"},
                               {"103", "2024-03-03", "张五", "1.00"}};

    using TBaseGridPage::ColumnMenuItemClick;
    using TBaseGridPage::UpdateColumnMenu;

    // Activates and shows the page as the host does.
    void Open()
    {
        ActivatePage();
        show();
        QVERIFY(QTest::qWaitForWindowExposed(this));
    }

protected:
    void LoadData() override
    {
        TBaseGridPage::LoadData();
        GridMaster->SetColCount(4);
        GridMaster->SetHeaders({"代码", "日期", "人员", "金额"});
        const char *names[] = {"id", "trandate", "payee", "amount"};
        const int widths[] = {0, 90, 100, 70};
        for (int c = 0; c < 4; ++c) {
            GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
            GridMaster->SetColWidths(c, widths[c]);
        }
        GridMaster->SetRowCount(int(Rows.size()) + 1);
        for (int r = 0; r < Rows.size(); ++r)
            for (int c = 0; c < 4; ++c)
                GridMaster->SetCells(c, r + 1, Rows[r][c]);
    }
    void UpdateRecord() override { Clicks << QStringLiteral("update:%1").arg(GridMaster->Row()); }
    void DeleteRecord() override { Clicks << QStringLiteral("delete:%1").arg(GridMaster->Row()); }
    void DoAfterFirstClick(int ACol) override { Clicks << QStringLiteral("first:%1").arg(ACol); }
    void DoAfterSecondClick(int ACol) override { Clicks << QStringLiteral("second:%1").arg(ACol); }
    void DoAfterDblClick(int ACol) override
    {
        Clicks << QStringLiteral("dbl:%1").arg(ACol);
        TBaseGridPage::DoAfterDblClick(ACol);
    }
};

QPoint CellCenter(VtGrid *grid, int col, int row)
{
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}

int StoredWidth(const QString &file, int col)
{
    return TVtIniFile(file).ReadInteger(kSection, QStringLiteral("Col%1").arg(col), -1);
}

} // namespace

class TestBaseGridPage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        TBaseGridPage::PinGridScreenSize(std::nullopt);
        SetVtProgramObject(nullptr);
    }

    void widthFileAndSection()
    {
        TTempHome home;
        if (IsPortableMode())
            QSKIP("the data folder lies beside the program in portable mode");
        TBaseGridPage::PinGridScreenSize(QSize(1920, 1080));
        TProbeGridPage page;
        QCOMPARE(TBaseGridPage::GridColWidthFileName(), home.DataPath() + QStringLiteral("19201080.gcw2"));
        QCOMPARE(page.GridColWidthSection(page.GridMaster), kSection);
        page.SetPageTag(ptAcctCashPage);
        QCOMPARE(page.GridColWidthSection(page.GridMaster), QStringLiteral("PTACCTCASHPAGEGRIDMASTER"));
    }

    void eachResolutionHasItsOwnFile()
    {
        TTempHome home;
        if (IsPortableMode())
            QSKIP("the data folder lies beside the program in portable mode");
        const QString small = home.DataPath() + QStringLiteral("1366768.gcw2");
        const QString large = home.DataPath() + QStringLiteral("19201080.gcw2");
        TBaseGridPage::PinGridScreenSize(QSize(1366, 768));
        {
            TProbeGridPage page;
            page.Open();
            QVERIFY(page.HasLoadGridState());
            page.GridMaster->SetColWidths(2, 150);
            page.SetNeedSaveCol(true);
            page.hide();
            QVERIFY(!page.NeedSaveCol());
        }
        TBaseGridPage::PinGridScreenSize(QSize(1920, 1080));
        {
            TProbeGridPage page;
            page.Open();
            // Nothing stored for this screen: the page's own width (fitted
            // to the page), not the other screen's.
            QVERIFY(page.GridMaster->ColWidths(2) != 150);
            page.GridMaster->SetColWidths(2, 222);
            page.SetNeedSaveCol(true);
            page.hide();
        }
        QCOMPARE(StoredWidth(small, 2), 150);
        QCOMPARE(StoredWidth(small, 0), 0);
        QCOMPARE(StoredWidth(large, 2), 222);
        TBaseGridPage::PinGridScreenSize(QSize(1366, 768));
        TProbeGridPage again;
        again.Open();
        QCOMPARE(again.GridMaster->ColWidths(2), 150);
        QCOMPARE(again.GridMaster->ColWidths(1), StoredWidth(small, 1));
    }

    void widthsLoadOnceAndNotWithoutPermission()
    {
        TTempHome home;
        TBaseGridPage::PinGridScreenSize(QSize(800, 600));
        {
            TVtIniFile ini(TBaseGridPage::GridColWidthFileName());
            // Wider than the dates: a stored width that cut them would not
            // be kept.
            const int stored[] = {0, 144, 100, 70};
            for (int c = 0; c < 4; ++c)
                ini.WriteInteger(kSection, QStringLiteral("Col%1").arg(c), stored[c]);
            ini.WriteInteger(kSection, QStringLiteral("ColCount"), 4);
            ini.WriteString(kSection, QStringLiteral("ColNames"), QStringLiteral("id,trandate,payee,amount"));
            ini.UpdateFile();
        }
        TProbeGridPage page;
        page.Open();
        QCOMPARE(page.GridMaster->ColWidths(1), 144);
        page.GridMaster->SetColWidths(1, 66);
        page.hide();
        page.ActivatePage(); // back to the page: data reloaded, widths not read again
        page.show();
        QCOMPARE(page.GridMaster->ColWidths(1), 90);

        // Without permission nothing is read: the designed widths are fitted
        // to the room instead, the whole viewport while no vertical scroll
        // bar shows.
        TProbeGridPage fixed;
        fixed.SetAllowSaveGridState(false);
        fixed.Open();
        QVERIFY(fixed.GridMaster->ColWidths(1) != 144);
        QVERIFY(!fixed.HasLoadGridState());
        int total = 0;
        for (int c = 0; c < fixed.GridMaster->ColCount(); ++c)
            total += fixed.GridMaster->ColWidths(c);
        QVERIFY(!fixed.GridMaster->verticalScrollBar()->isVisible());
        QCOMPARE(total, fixed.GridMaster->viewport()->width());
    }

    void preferenceOffSavesNothing()
    {
        TTempHome home;
        TBaseGridPage::PinGridScreenSize(QSize(1024, 768));
        TVtProgram program;
        program.SetAutoSaveGridColWidth(false);
        SetVtProgramObject(&program);
        {
            TProbeGridPage page;
            page.Open();
            page.GridMaster->SetColWidths(2, 150);
            page.SetNeedSaveCol(true);
            page.hide();
        } // nor when the page goes
        QVERIFY(!QFile::exists(TBaseGridPage::GridColWidthFileName()));
        program.SetAutoSaveGridColWidth(true);
        {
            TProbeGridPage page;
            page.Open();
            page.GridMaster->SetColWidths(2, 150);
            page.hide(); // nothing changed by the user: not on hiding
            QVERIFY(!QFile::exists(TBaseGridPage::GridColWidthFileName()));
        } // the grid writes its widths when it goes
        QCOMPARE(StoredWidth(TBaseGridPage::GridColWidthFileName(), 2), 150);
    }

    void hiddenColumnStaysHidden()
    {
        TTempHome home;
        TBaseGridPage::PinGridScreenSize(QSize(1366, 768));
        const QString file = TBaseGridPage::GridColWidthFileName();
        {
            TProbeGridPage page;
            page.SetAllowCustomGridMaster(true);
            QAction *payee = page.pmucolgridmaster->addAction(QStringLiteral("人员"));
            payee->setObjectName(QStringLiteral("timcolpayee"));
            page.Open();
            // a right click on the header offers the column switches
            QHeaderView *header = page.GridMaster->horizontalHeader();
            const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
            QCoreApplication::sendEvent(header->viewport(), &event);
            QCOMPARE(page.GridMaster->PopupMenu(), page.pmucolgridmaster);
            QVERIFY(payee->isChecked());
            page.pmucolgridmaster->hide();
            payee->trigger(); // unchecks
            QCOMPARE(page.GridMaster->ColWidths(2), 0);
            QVERIFY(page.NeedSaveCol());
            page.hide();
        }
        QCOMPARE(StoredWidth(file, 2), 0);
        TProbeGridPage page;
        page.SetAllowCustomGridMaster(true);
        QAction *payee = page.pmucolgridmaster->addAction(QStringLiteral("人员"));
        payee->setObjectName(QStringLiteral("timcolpayee"));
        QAction *none = page.pmucolgridmaster->addAction(QStringLiteral("标记"));
        none->setObjectName(QStringLiteral("timcolflag")); // no such column: left alone
        page.Open();
        QCOMPARE(page.GridMaster->ColWidths(2), 0);
        page.UpdateColumnMenu();
        QVERIFY(!payee->isChecked());
        QVERIFY(!none->isCheckable());
        payee->trigger(); // checks: a hidden column comes back 50 wide
        QCOMPARE(page.GridMaster->ColWidths(2), 50);
    }

    // Widths go by column number: a section kept for another set of
    // columns would hide or squeeze the wrong ones, so it is passed over.
    void aSectionOfAnotherColumnSetIsIgnored_data()
    {
        QTest::addColumn<QStringList>("keys"); // "key=value"
        QTest::addColumn<bool>("applied");
        const QStringList widths{"Col0=0", "Col1=144", "Col2=0", "Col3=70"};
        QTest::newRow("this grid's columns") << (widths + QStringList{"ColCount=4", "ColNames=id,trandate,payee,amount"})
                                             << true;
        QTest::newRow("other names") << (widths + QStringList{"ColCount=4", "ColNames=id,trandate,amount,payee"})
                                     << false;
        QTest::newRow("one column more") << (widths + QStringList{"Col4=60", "ColCount=5",
                                                                  "ColNames=id,trandate,payee,amount,tag"})
                                         << false;
        QTest::newRow("names without a count") << (widths + QStringList{"ColNames=id,trandate,payee,amount"}) << false;
        QTest::newRow("kept before the check, one per column") << widths << true;
        QTest::newRow("kept before the check, a column more") << (widths + QStringList{"Col4=60"}) << false;
        QTest::newRow("kept before the check, a column less") << widths.mid(0, 3) << false;
        QTest::newRow("kept before the check, a column less numbered from 1")
            << QStringList{"Col1=144", "Col2=0", "Col3=70"} << false;
        QTest::newRow("kept before the check, a column less with a gap")
            << QStringList{"Col0=0", "Col1=144", "Col3=70"} << false;
    }
    void aSectionOfAnotherColumnSetIsIgnored()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, applied);
        TTempHome home;
        TBaseGridPage::PinGridScreenSize(QSize(800, 600));
        {
            TVtIniFile ini(TBaseGridPage::GridColWidthFileName());
            for (const QString &key : keys)
                ini.WriteString(kSection, key.section(QLatin1Char('='), 0, 0), key.section(QLatin1Char('='), 1));
            ini.UpdateFile();
        }
        TProbeGridPage page;
        page.Open();
        if (applied) {
            QCOMPARE(page.GridMaster->ColWidths(1), 144);
            QCOMPARE(page.GridMaster->ColWidths(2), 0);
        } else {
            QVERIFY(page.GridMaster->ColWidths(1) != 144);
            QVERIFY(page.GridMaster->ColWidths(2) > 0);
        }
        // Saved again, the section carries the check and is read back.
        page.GridMaster->horizontalHeader()->resizeSection(3, 77);
        page.hide();
        const TVtIniFile ini(TBaseGridPage::GridColWidthFileName());
        QCOMPARE(ini.ReadInteger(kSection, QStringLiteral("ColCount"), -1), 4);
        QCOMPARE(ini.ReadString(kSection, QStringLiteral("ColNames"), QString()),
                 QStringLiteral("id,trandate,payee,amount"));
        TProbeGridPage again;
        again.Open();
        QCOMPARE(again.GridMaster->ColWidths(3), page.GridMaster->ColWidths(3));
    }

    // The page host keeps pages it can go back to and the main window hides
    // everything on its way to the tray: shown again, the page hears its
    // grid as before (clicks, double clicks, sorts, dragged widths).
    void aPageShownAgainStillHearsItsGrid()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        QTest::mouseClick(page.GridMaster->viewport(), Qt::LeftButton, {}, CellCenter(page.GridMaster, 1, 1));
        QCOMPARE(page.SelectedRow(), 1);
        page.hide();
        page.ActivatePage();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.Clicks.clear();
        QTest::mouseClick(page.GridMaster->viewport(), Qt::LeftButton, {}, CellCenter(page.GridMaster, 1, 3));
        QCOMPARE(page.SelectedRow(), 3);
        QCOMPARE(page.SelectedID(), 103);
        QTest::mouseDClick(page.GridMaster->viewport(), Qt::LeftButton, {}, CellCenter(page.GridMaster, 1, 3));
        QVERIFY2(page.Clicks.contains(QStringLiteral("dbl:1")), qPrintable(page.Clicks.join(QLatin1Char(' '))));
        QHeaderView *header = page.GridMaster->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(page.SortedCol(), 2);
        page.SetNeedSaveCol(false);
        header->resizeSection(2, 133); // what dragging does
        QVERIFY(page.NeedSaveCol());
    }

    // Rows taken away leave the highlighted row as the one the commands act
    // on: none after a reload clears them, the next after one is removed.
    void removedRowsLeaveTheHighlightedRowSelected()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        QTest::mouseClick(page.GridMaster->viewport(), Qt::LeftButton, {}, CellCenter(page.GridMaster, 1, 3));
        QCOMPARE(page.SelectedRow(), 3);
        page.GridMaster->ClearRows();
        QCOMPARE(page.SelectedRow(), 0);
        QCOMPARE(page.SelectedID(), -1);
        page.ActivatePage();
        QTest::mouseClick(page.GridMaster->viewport(), Qt::LeftButton, {}, CellCenter(page.GridMaster, 1, 2));
        QCOMPARE(page.SelectedRow(), 2);
        page.GridMaster->RemoveRows(2, 1);
        QCOMPARE(page.SelectedRow(), page.GridMaster->Row());
        QVERIFY(page.SelectedRow() > 0);
        QCOMPARE(page.SelectedID(), page.GridMaster->Cells(0, page.GridMaster->Row()).toInt());
    }

    // A load shows the wait cursor until the event loop runs again.
    void aLoadShowsTheWaitCursorUntilIdle()
    {
        // What earlier tests left pending runs out first.
        QCoreApplication::processEvents();
        QVERIFY(!QGuiApplication::overrideCursor());
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCoreApplication::processEvents();
        QVERIFY(!QGuiApplication::overrideCursor());
        // Twice before the loop runs: one cursor, taken back once.
        page.ActivatePage();
        page.ActivatePage();
        QCoreApplication::processEvents();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void checkingAShownColumnKeepsItsWidth()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        const int shown = page.GridMaster->ColWidths(3);
        QVERIFY(shown > 0);
        QAction item(QStringLiteral("金额"));
        item.setObjectName(QStringLiteral("timcolamount"));
        item.setCheckable(true);
        item.setChecked(true);
        page.ColumnMenuItemClick(&item);
        QCOMPARE(page.GridMaster->ColWidths(3), shown);
        QVERIFY(page.NeedSaveCol());
    }

    void fitGridColumns_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("expected");
        // The room is the grid's width less the scroll bar's 17.
        QTest::newRow("narrower: widened in proportion to the room")
            << 400 << QList<int>{100, 50, 0, 50} << QList<int>{191, 95, 0, 95};
        QTest::newRow("single-precision factor") << 317 << QList<int>{3, 6} << QList<int>{99, 199};
        QTest::newRow("wider: kept") << 150 << QList<int>{100, 100} << QList<int>{100, 100};
        QTest::newRow("exactly the room: kept") << 217 << QList<int>{100, 100} << QList<int>{100, 100};
        QTest::newRow("no shown column") << 300 << QList<int>{0, 0} << QList<int>{0, 0};
    }
    void fitGridColumns()
    {
        QFETCH(int, gridWidth);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, expected);
        TProbeGridPage page;
        VtGrid grid;
        grid.SetColCount(int(widths.size()));
        for (int c = 0; c < widths.size(); ++c)
            grid.SetColWidths(c, widths[c]);
        grid.resize(gridWidth, 100);
        page.FitGridColumns(&grid);
        QList<int> actual;
        for (int c = 0; c < grid.ColCount(); ++c)
            actual << grid.ColWidths(c);
        QCOMPARE(actual, expected);
        // A page fits the widths it stored when it last closed: fitting
        // again and again narrows no column and stays inside the room.
        for (int round = 0; round < 8; ++round)
            page.FitGridColumns(&grid);
        int total = 0;
        for (int c = 0; c < grid.ColCount(); ++c) {
            QVERIFY2(grid.ColWidths(c) >= expected[c], qPrintable(QString::number(c)));
            total += grid.ColWidths(c);
        }
        const int given = std::accumulate(widths.begin(), widths.end(), 0);
        QVERIFY(total <= std::max(gridWidth - grid.ScrollWidth(), given));
    }

    // A grid fitted before it has its real size (a page's first show) or
    // resized with its window is fitted again from the widths before the
    // fit, so its columns reach its right edge at every size; widths the
    // user dragged since stay as they are.
    void fitGridColumnsFollowsTheGridsSize()
    {
        TProbeGridPage page;
        VtGrid grid;
        const QList<int> given{100, 50, 0, 50};
        grid.SetColCount(int(given.size()));
        for (int c = 0; c < given.size(); ++c)
            grid.SetColWidths(c, given[c]);
        grid.resize(300, 100);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const auto widths = [&grid] {
            QList<int> all;
            for (int c = 0; c < grid.ColCount(); ++c)
                all << grid.ColWidths(c);
            return all;
        };
        const auto total = [&] {
            const QList<int> all = widths();
            return std::accumulate(all.begin(), all.end(), 0);
        };
        // Each shown column's width is truncated: short by less than a pixel
        // a column, never past the edge.
        const auto reachesTheEdge = [&] {
            const int room = grid.width() - grid.ScrollWidth();
            return total() <= room && room - total() < 3;
        };
        page.FitGridColumns(&grid);
        QVERIFY2(reachesTheEdge(), qPrintable(QString::number(total())));
        for (int width : {700, 450, 260}) {
            grid.resize(width, 100);
            QVERIFY2(reachesTheEdge(), qPrintable(QStringLiteral("%1: %2").arg(width).arg(total())));
            QCOMPARE(grid.ColWidths(2), 0); // a hidden column stays hidden
        }
        // Narrower than the widths before the fit: back to them, scrolling.
        grid.resize(150, 100);
        QCOMPARE(widths(), given);
        grid.resize(500, 100);
        QVERIFY(reachesTheEdge());
        // A width the user dragged: no refit from here on.
        grid.horizontalHeader()->resizeSection(1, 40);
        const QList<int> dragged = widths();
        for (int width : {800, 350}) {
            grid.resize(width, 100);
            QCOMPARE(widths(), dragged);
        }
        // A new fit (the page opened again) follows the size again.
        page.FitGridColumns(&grid);
        grid.resize(640, 100);
        QVERIFY(reachesTheEdge());
    }

    // A progress column shows its bar and a share's text whole: its first
    // progress cell widens it, and a narrower stored width is undone by the
    // fitting, also where the columns then overflow the grid (the room comes
    // from the column with width to spare, so the grid scrolls no further).
    void progressColumnKeepsItsText_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::newRow("room to spare") << 800;
        QTest::newRow("columns overflow") << 150;
    }
    void progressColumnKeepsItsText()
    {
        QFETCH(int, gridWidth);
        TProbeGridPage page;
        VtGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(2);
        grid.SetColWidths(0, 200);
        grid.SetColWidths(1, 30);
        VtSetProgressCell(&grid, 1, 1, 100, VtThemeColor::Income, QStringLiteral("100.0%"));
        const int text = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("100.0%"));
        const int least = text + 2 * VtThemeMetric::CellPadding;
        QVERIFY2(grid.ColWidths(1) >= least, qPrintable(QString::number(grid.ColWidths(1))));
        grid.SetColWidths(1, 30); // a layout stored before
        grid.resize(gridWidth, 100);
        page.FitGridColumns(&grid);
        QVERIFY2(grid.ColWidths(1) >= least, qPrintable(QString::number(grid.ColWidths(1))));
        const int room = gridWidth - grid.ScrollWidth();
        if (room < 230)
            QCOMPARE(grid.ColWidths(0) + grid.ColWidths(1), 230);
        else
            QVERIFY(grid.ColWidths(0) + grid.ColWidths(1) <= room);
    }

    void clickModel()
    {
        TFakeClock clock;
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.resize(400, 300);
        page.Open();
        VtGrid *grid = page.GridMaster;
        QWidget *view = grid->viewport();
        // the row the grid rests on is not drawn selected: the first click
        // on it selects it
        QVERIFY(grid->SelectedRows().isEmpty());
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(grid, 1, 1));
        QCOMPARE(page.Clicks, QStringList({"first:1"}));
        page.Clicks.clear();
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(grid, 1, 1));
        QCOMPARE(page.Clicks, QStringList({"second:1", "first:1"}));
        page.Clicks.clear();
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(grid, 2, 2));
        QCOMPARE(page.Clicks, QStringList({"first:2"}));
        QCOMPARE(page.SelectedRow(), 2);
        page.Clicks.clear();
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(grid, 3, 2));
        QCOMPARE(page.Clicks, QStringList({"second:3", "first:3"}));
        page.Clicks.clear();
        // a navigation key moves the row; a click on that row is a second click
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(page.SelectedRow(), 3);
        QCOMPARE(page.Clicks.size(), 1);
        QVERIFY(page.Clicks[0].startsWith(QStringLiteral("first:")));
        page.Clicks.clear();
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(grid, 1, 3));
        QCOMPARE(page.Clicks, QStringList({"second:1", "first:1"}));
        page.Clicks.clear();
        QTest::mouseDClick(view, Qt::LeftButton, {}, CellCenter(grid, 1, 3));
        const int dbl = int(page.Clicks.indexOf(QStringLiteral("dbl:1")));
        QVERIFY(dbl >= 0);
        QCOMPARE(page.Clicks.value(dbl + 1), QStringLiteral("second:1"));
    }

    // A row the grid does not draw selected (a list read again, a page shown
    // again, keeps its current row but shows none) is only selected by a
    // click, never opened: the next click on it is the second click.
    void aRowNotDrawnSelectedIsOnlySelected_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("the first row") << 1;
        QTest::newRow("another row") << 3;
    }
    void aRowNotDrawnSelectedIsOnlySelected()
    {
        QFETCH(int, row);
        TFakeClock clock;
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.resize(400, 300);
        page.Open();
        VtGrid *grid = page.GridMaster;
        QWidget *view = grid->viewport();
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(grid, 1, row));
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(grid, 1, row));
        QVERIFY(page.Clicks.contains(QStringLiteral("second:1")));
        page.Clicks.clear();
        grid->clearSelection();
        QCOMPARE(grid->Row(), row);
        QVERIFY(grid->SelectedRows().isEmpty());
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(grid, 2, row));
        QCOMPARE(page.Clicks, QStringList({"first:2"}));
        QCOMPARE(grid->SelectedRows(), QList<int>{row});
        page.Clicks.clear();
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(grid, 2, row));
        QCOMPARE(page.Clicks, QStringList({"second:2", "first:2"}));
    }

    void rightClickChoosesThePopup()
    {
        TFakeClock clock;
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.resize(400, 300);
        page.Open();
        VtGrid *grid = page.GridMaster;
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellCenter(grid, 2, 2));
        QCOMPARE(grid->PopupMenu(), page.pmugridmaster);
        QCOMPARE(page.Clicks, QStringList({"first:2"}));
        QCOMPARE(page.SelectedRow(), 2);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(20, grid->viewport()->height() - 4));
        QCOMPARE(grid->PopupMenu(), static_cast<QMenu *>(nullptr));
        QCOMPARE(page.Clicks.size(), 2);
        // the click time counts: a left click on the selected row is a second
        // click, once the row is drawn selected (the click below the rows
        // left it unselected)
        page.Clicks.clear();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, 2, 2));
        QCOMPARE(page.Clicks, QStringList({"first:2"}));
        page.Clicks.clear();
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, CellCenter(grid, 2, 2));
        page.Clicks.clear();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, 2, 2));
        QCOMPARE(page.Clicks, QStringList({"second:2", "first:2"}));
        const QStringList items = [&] {
            QStringList s;
            for (QAction *a : page.pmugridmaster->actions())
                s << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return s;
        }();
        QCOMPARE(items, QStringList({"打印", "导出表格", "-", "查找"}));
    }

    // The row commands from the keyboard: Enter edits, Delete deletes,
    // Shift+F10 and the menu key open the row menu at the current cell.
    void rowCommandsFromTheKeyboard()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.resize(400, 300);
        page.Open();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        VtGrid *grid = page.GridMaster;
        grid->setFocus();
        grid->SelectRow(2, 1);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Enter);
        grid->SelectRow(3, 1);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(page.Clicks, QStringList({"update:2", "update:2", "delete:3"}));
        for (const QKeyCombination keys : {QKeyCombination(Qt::SHIFT, Qt::Key_F10), QKeyCombination(Qt::Key_Menu)}) {
            page.Clicks.clear();
            QTest::keyClick(grid, keys.key(), keys.keyboardModifiers());
            QCOMPARE(grid->PopupMenu(), page.pmugridmaster);
            QTRY_VERIFY(page.pmugridmaster->isVisible());
            QCOMPARE(page.Clicks, QStringList({"first:1"}));
            page.pmugridmaster->hide();
        }
    }

    void headerSortAndUserSizingMarkTheWidths()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        page.GridMaster->SetColWidths(2, 120);
        QVERIFY(!page.NeedSaveCol());
        page.GridMaster->horizontalHeader()->resizeSection(2, 130); // what dragging does
        QVERIFY(page.NeedSaveCol());
        page.SetNeedSaveCol(false);
        QHeaderView *header = page.GridMaster->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
        QCOMPARE(page.SortedCol(), 3);
        QCOMPARE(page.SortDir(), Qt::AscendingOrder);
        QVERIFY(page.NeedSaveCol());
        QCOMPARE(page.GridMaster->Cells(3, 1), QStringLiteral("1.00"));
    }

    void selectionAndIDs()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        QCOMPARE(page.SelectRow(102), 2);
        QCOMPARE(page.GridMaster->Row(), 2);
        QCOMPARE(page.SelectedID(), 102);
        QCOMPARE(page.SelectRow(999), -1);
        QCOMPARE(page.SelectedRow(), 2);
        QCOMPARE(page.GridMaster->Row(), 2);
        page.SetSelectedRow(0);
        QCOMPARE(page.SelectedID(), -1);
        page.GridMaster->SetCells(0, 1, QStringLiteral("x1"));
        page.SetSelectedRow(1);
        QVERIFY_THROWS_EXCEPTION(EVtError, page.SelectedID());
        page.GridMaster->SetCells(0, 3, QString());
        page.SetSelectedRow(3);
        QCOMPARE(page.SelectedID(), -1);
        QCOMPARE(page.FirstEmptyRow(), 3);
        page.GridMaster->SetCells(0, 3, QStringLiteral("103"));
        QCOMPARE(page.FirstEmptyRow(), 4); // appended
        QCOMPARE(page.GridMaster->RowCount(), 5);
        page.SetRowIDCol(3);
        QCOMPARE(page.SelectRow(8), -1); // "8.00" is no ID
        QCOMPARE(page.pnlcommleft->windowTitle(), QStringLiteral("　"));
        QVERIFY(page.CanPrinted());
    }

    void gridFilterShowsOneCondition()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        page.GridFilter(QStringLiteral("张*"), 2);
        QVERIFY(page.GridMaster->FilterActive());
        QVERIFY(page.GridMaster->RowVisible(1));
        QVERIFY(!page.GridMaster->RowVisible(2));
        page.GridFilter(QStringLiteral("李四"), 2); // replaces the condition
        QVERIFY(!page.GridMaster->RowVisible(1));
        QVERIFY(page.GridMaster->RowVisible(2));
    }

    void fullPageRows_data()
    {
        // heights in rows of the theme's row height
        QTest::addColumn<double>("rowsHigh");
        QTest::addColumn<int>("rows");
        QTest::newRow("10 rows high") << 10.0 << 9;
        QTest::newRow("10.5 rounds to 10") << 10.5 << 9;
        QTest::newRow("11.5 rounds to 12") << 11.5 << 11;
        QTest::newRow("fewer than the data") << 2.0 << 1;
    }
    void fullPageRows()
    {
        QFETCH(double, rowsHigh);
        QFETCH(int, rows);
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        // Rows of an even height, so that half a row is whole pixels (the
        // theme's rows are odd in some fonts: 25 under zh_CN).
        const int rowHeight = VtThemeRowHeight() + VtThemeRowHeight() % 2;
        page.GridMaster->verticalHeader()->setDefaultSectionSize(rowHeight);
        const int height = int(rowsHigh * rowHeight);
        page.GridMaster->SetRowCount(2);
        page.SetFullPageRows(true);
        page.GridMaster->resize(200, height);
        QCOMPARE(page.GridMaster->RowCount(), std::max(rows, 2));
    }

    void findNextTwiceFindsTwoMatches()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        QVERIFY(!page.FindForm());
        page.atfind->trigger();
        TBaseGridFindForm *find = page.FindForm();
        QVERIFY(find);
        QVERIFY(find->isVisible());
        QVERIFY(!find->isModal());
        QCOMPARE(find->windowTitle(), QStringLiteral("查找"));
        QCOMPARE(find->vclfinditem->count(), 4); // all, then the shown columns
        QCOMPARE(find->vclfinditem->itemText(0), QStringLiteral("全部项目"));
        QCOMPARE(find->vclfinditem->itemText(2), QStringLiteral("人员"));
        QVERIFY(find->rbndown->isChecked());
        QTest::mouseClick(find->btnfindnext, Qt::LeftButton); // no text: nothing
        QVERIFY(find->NewSearch());
        find->vclfindtext->setText(QStringLiteral("张"));
        QTest::mouseClick(find->btnfindnext, Qt::LeftButton);
        QCOMPARE(page.GridMaster->Row(), 1);
        QCOMPARE(page.SelectedRow(), 1);
        QTest::mouseClick(find->btnfindnext, Qt::LeftButton);
        QCOMPARE(page.GridMaster->Row(), 3);
        QTest::mouseClick(find->btnfindnext, Qt::LeftButton); // no third match
        QCOMPARE(page.GridMaster->Row(), 3);
        find->rbnup->setChecked(true); // a new search, from the bottom up
        QVERIFY(find->NewSearch());
        QTest::mouseClick(find->btnfindnext, Qt::LeftButton);
        QCOMPARE(page.GridMaster->Row(), 3);
        QTest::mouseClick(find->btnfindnext, Qt::LeftButton);
        QCOMPARE(page.GridMaster->Row(), 1);
        find->rbndown->setChecked(true);
        find->vclfinditem->setCurrentIndex(1); // 日期
        QTest::mouseClick(find->btnfindnext, Qt::LeftButton);
        QCOMPARE(page.GridMaster->Row(), 1); // nothing found: unchanged
        find->vclfindtext->setText(QStringLiteral("03-02"));
        QTest::mouseClick(find->btnfindnext, Qt::LeftButton);
        QCOMPARE(page.GridMaster->Row(), 2);

        int opened = 0;
        const TVtDetailSearchOpener previous = SetVtDetailSearchOpener([&]() {
            ++opened;
            return false;
        });
        QTest::mouseClick(find->btnadvance, Qt::LeftButton);
        SetVtDetailSearchOpener(previous);
        QCOMPARE(opened, 1);
        QVERIFY(!find->isVisible());
        page.atfind->trigger(); // the same dialog again
        QCOMPARE(page.FindForm(), find);
        page.hide(); // leaving the page frees it
        QVERIFY(!page.FindForm());
    }

    void exportWritesTheChosenFile()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/流水账.XLS");
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        page.SetHeaderRight(QStringLiteral("单位：元"));
        page.SetEndSummary(QStringLiteral("共3笔"));
        {
            TDialogScript cancel([](QDialog &) { return int(QDialog::Rejected); });
            page.atexport->trigger();
            QCOMPARE(cancel.Runs, 1);
        }
        QVERIFY(!QFile::exists(file));
        QStringList filters;
        TDialogScript save([&](QDialog &d) {
            auto *fd = qobject_cast<QFileDialog *>(&d);
            if (!fd)
                return int(QDialog::Rejected);
            filters = fd->nameFilters();
            fd->selectFile(file);
            return int(QDialog::Accepted);
        });
        page.atexport->trigger();
        QCOMPARE(filters, QStringList({"Excel文件 (*.XLS)", "HTML (*.HTML)"}));
        const QStringList lines = QString::fromUtf8(ReadAll(file)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(9), QString()); // no print texts taken yet: the page's empty title
        QCOMPARE(lines.at(14), QStringLiteral("单位：元"));
        QVERIFY(lines.contains(QStringLiteral("<strong>共3笔</strong>")));
        QVERIFY(lines.contains(QStringLiteral(">张三</td>")));
        QVERIFY(!lines.contains(QStringLiteral(">101</td>"))); // the hidden ID column
        page.SetPrintParam();
        page.atexport->trigger();
        QCOMPARE(QString::fromUtf8(ReadAll(file)).split(QStringLiteral("\r\n")).at(9), QStringLiteral("页面标题"));
    }

    void printShowsThePreview()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        page.lblcommhead->setText(QStringLiteral("流水账"));
        page.SetHeaderLeft(QStringLiteral("左"));
        page.SetFooterLeft(QStringLiteral("脚"));
        QString title, caption, headerLeft, footer;
        int pages = 0;
        bool fit = false;
        TDialogScript script([&](QDialog &d) {
            auto *form = qobject_cast<TGridPreviewForm *>(&d);
            if (!form)
                return 0;
            caption = form->windowTitle();
            title = form->Preview()->Title();
            headerLeft = form->Preview()->HeaderLeft();
            footer = form->Preview()->FooterLeft();
            fit = form->Preview()->FitToPage();
            pages = form->Preview()->PageCount();
            return 0;
        });
        page.atprint->trigger();
        QCOMPARE(script.Runs, 1);
        QCOMPARE(caption, QStringLiteral("打印预览"));
        QCOMPARE(title, QStringLiteral("流水账"));
        QCOMPARE(page.PrintTitle(), QStringLiteral("流水账"));
        QCOMPARE(headerLeft, QStringLiteral("左"));
        QCOMPARE(footer, QStringLiteral("脚"));
        QVERIFY(fit);
        QCOMPARE(pages, 1);
    }

    void summaryTabShowsOnlyWithContent()
    {
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        page.Open();
        // the empty summary tab stays out of sight, and a lone tab needs no tab bar
        QVERIFY(!page.TabControlMain->isTabVisible(1));
        QVERIFY(page.TabControlMain->tabBar()->isHidden());
        page.hide();
        new QLabel(QStringLiteral("本月收支概况"), page.TabSheetMaster);
        page.show();
        QVERIFY(page.TabControlMain->isTabVisible(1));
        QVERIFY(!page.TabControlMain->tabBar()->isHidden());
    }

    void layoutNames()
    {
        TProbeGridPage page;
        for (const char *name : {"pnlcommright", "DockLeft", "pnlcommleft", "pnlhead", "lblcommhead", "TabControlMain",
                                 "TabSheetDetail", "TabSheetMaster", "pnlcommtop", "pnlbutton", "pnlgridbackground",
                                 "pnlgrid", "pnlgridtop", "GridMaster", "pnlgridbottom", "pnlcommbottom", "atprint",
                                 "atfind", "atexport", "pmugridmaster", "pmucolgridmaster"})
            QVERIFY2(page.findChild<QObject *>(QString::fromLatin1(name)), name);
        QCOMPARE(page.lblcommhead->text(), QStringLiteral("页面标题"));
        QCOMPARE(page.TabControlMain->count(), 2);
        QCOMPARE(page.TabControlMain->tabText(0), QStringLiteral("明细"));
        QCOMPARE(page.TabControlMain->tabText(1), QStringLiteral("概况"));
        QCOMPARE(page.TabControlMain->currentIndex(), 0);
        QCOMPARE(page.GridMaster->DefaultRowHeight(), VtThemeRowHeight());
        QCOMPARE(page.SelectedRow(), 1);
        QCOMPARE(page.RowIDCol(), 0);
        QVERIFY(page.AllowSaveGridState());
    }

    // A page shown with its tab bar hidden (one tab) and the focus on the
    // page itself, as the page host leaves it: Tab reaches the list and goes
    // on past it, never stopping where the hidden bar would take the focus,
    // nor at the tab control without its bar.
    void tabLeavesThePageWithoutItsTabBar()
    {
        TTempHome home;
        TProbeGridPage page;
        page.SetAllowSaveGridState(false);
        auto *button = new QPushButton(QStringLiteral("查找"), page.pnlbutton);
        page.pnlbutton->layout()->addWidget(button);
        page.Open();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QVERIFY(!page.TabControlMain->tabBar()->isVisible());
        page.setFocus();
        QList<QWidget *> walked;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget();
        }
        QVERIFY(walked.contains(page.GridMaster));
        QVERIFY(!walked.contains(page.TabControlMain));
        // The list is one Tab stop: the next Tab leaves it.
        page.GridMaster->setFocus();
        QTest::keyClick(page.GridMaster, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
    }
};

VT_TEST_CLASS(TestBaseGridPage)
#include "tst_gridpage.moc"
