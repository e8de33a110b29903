/*
 * Drives a grid dialog built on TGridDlgForm with mouse, key and action events and compares what
 * comes out: the selected row, the hooks called, the cells, the geometry, the exported bytes.
 * TProbeGridDlg supplies fixed rows and records hook calls in Log, so tests that compare the log
 * exactly clear it just before the gesture under test. Dialogs that would wait for a user are
 * answered by a TDialogScript callback. Grid rows count the header as row 0, so records start at
 * row 1.
 */
#include "VtTest.h"

#include "GridDlgFrm.h"
#include "GridPreview.h"
#include "GridTestKit.h"
#include "VtDialogs.h"
#include "VtPrintPreview.h"
#include "VtGrid.h"
#include "VtTheme.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>

using namespace gridtest;

namespace {

// The model has no header row, so grid row 2 is model row 1; row must be at least 1. The point is
// in viewport coordinates, so events have to be sent to grid->viewport(), not to the grid.
QPoint CellCenter(VtGrid *grid, int col, int row)
{
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}

// A grid dialog over three records and an empty row; what its hooks saw is
// written into Log.
class TProbeGridDlg : public TGridDlgForm
{
public:
    // Loads nothing itself: a test calls LoadDataToGrid or goes through VtExecGridDlg. With
    // AHasData false the load is still logged but returns false before touching the grid.
    explicit TProbeGridDlg(bool AHasData = true) : FHasData(AHasData)
    {
        SetFormTitle(QStringLiteral("交易明细"));
    }
    // Hook calls in the order they came. "button:" carries a grid row but "update:" carries a
    // record ID, so row 2 gives "button:2" and "update:12".
    QStringList Log;
    bool LoadDataToGrid() override
    {
        Log << QStringLiteral("load");
        if (!FHasData)
            return false;
        gridmain->SetColCount(3);
        gridmain->SetHeaders({"编号", "日期", "金额"});
        gridmain->SetColWidths(0, 60);
        // Header, three records and an empty row 4, which the add and first-empty-row tests rely
        // on.
        gridmain->SetRowCount(5);
        // "abc" is an ID that is not a number, and the comma in "6,5" forces quoting in the CSV
        // export. Changing either breaks those tests.
        const QList<QStringList> rows = {{"11", "2024-03-01", "5.00"}, {"12", "2024-03-02", "6,5"}, {"abc", "x", ""}};
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                gridmain->SetCells(c, r + 1, rows[r][c]);
        return true;
    }

protected:
    void UpdateButton() override { Log << QStringLiteral("button:%1").arg(SelectedRow()); }
    void AddRecord() override { Log << QStringLiteral("add"); }
    void UpdateRecord() override { Log << QStringLiteral("update:%1").arg(SelectedID()); }

private:
    bool FHasData;
};

} // namespace

class TestGridDlg : public QObject
{
    Q_OBJECT

private slots:
    void selectedIDNeverRaises_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("id");
        // Row 0 is the header, which counts as no selection.
        QTest::newRow("no row") << 0 << -1;
        QTest::newRow("an ID") << 1 << 11;
        QTest::newRow("not a number") << 3 << -1;
        QTest::newRow("empty row") << 4 << -1;
    }
    void selectedIDNeverRaises()
    {
        QFETCH(int, row);
        QFETCH(int, id);
        TProbeGridDlg dlg;
        dlg.LoadDataToGrid();
        dlg.SetSelectedRow(row);
        QCOMPARE(dlg.SelectedID(), id);
    }

    void firstEmptyRowCountsFromTheHeader()
    {
        TProbeGridDlg dlg;
        QCOMPARE(dlg.FirstEmptyRow(), 0); // no header text yet
        dlg.LoadDataToGrid();
        QCOMPARE(dlg.FirstEmptyRow(), 4);
        // Fills the last free row, so the next FirstEmptyRow call has to add one: it returns 5 and
        // RowCount goes from 5 to 6. The call is therefore not a pure query.
        dlg.gridmain->SetCells(0, 4, QStringLiteral("13"));
        QCOMPARE(dlg.FirstEmptyRow(), 5); // appended
        QCOMPARE(dlg.gridmain->RowCount(), 6);
    }

    void doubleClickUpdatesOrAdds()
    {
        TFakeClock clock;
        TProbeGridDlg dlg;
        dlg.LoadDataToGrid();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QWidget *view = dlg.gridmain->viewport();
        // a double click starts with a press on the row
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(dlg.gridmain, 1, 2));
        QTest::mouseDClick(view, Qt::LeftButton, {}, CellCenter(dlg.gridmain, 1, 2));
        QVERIFY2(dlg.Log.contains(QStringLiteral("update:12")), qPrintable(dlg.Log.join(QLatin1Char(' '))));
        dlg.Log.clear();
        // Row 4 has no ID, so the same gesture must add instead of update.
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(dlg.gridmain, 1, 4));
        QTest::mouseDClick(view, Qt::LeftButton, {}, CellCenter(dlg.gridmain, 1, 4));
        QVERIFY(dlg.Log.contains(QStringLiteral("add")));
        // Searches the joined text because an entry would carry an ID, such as "update:-1", which
        // an exact list lookup for "update" would miss.
        QVERIFY(!dlg.Log.join(QLatin1Char(' ')).contains(QStringLiteral("update")));
    }

    void rightClickOnTheSelectedRowDoesNothing()
    {
        TFakeClock clock;
        TProbeGridDlg dlg;
        dlg.LoadDataToGrid();
        dlg.gridmain->SetPopupMenu(nullptr); // no menu: the test does not wait on one
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QWidget *view = dlg.gridmain->viewport();
        QTest::mouseClick(view, Qt::RightButton, {}, CellCenter(dlg.gridmain, 1, 2));
        QCOMPARE(dlg.SelectedRow(), 2);
        QCOMPARE(dlg.Log.count(QStringLiteral("button:2")), 1);
        QTest::mouseClick(view, Qt::RightButton, {}, CellCenter(dlg.gridmain, 1, 2));
        // The count staying at 1 shows that the repeated click did not call UpdateButton again.
        QCOMPARE(dlg.Log.count(QStringLiteral("button:2")), 1);
    }

    void secondClickOpensTheRecord()
    {
        TFakeClock clock;
        TProbeGridDlg dlg;
        dlg.LoadDataToGrid();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QWidget *view = dlg.gridmain->viewport();
        // Selects row 1 first, so that the next click on row 2 is a change of row.
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(dlg.gridmain, 1, 1));
        dlg.Log.clear();
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(dlg.gridmain, 1, 2)); // another row: first click
        QCOMPARE(dlg.Log, QStringList({"button:2"}));
        QTest::mouseClick(view, Qt::LeftButton, {}, CellCenter(dlg.gridmain, 1, 2)); // again: second click
        // The log was not cleared in between: the first entry is from the earlier click, and the
        // second click adds the update and then a button refresh.
        QCOMPARE(dlg.Log, QStringList({"button:2", "update:12", "button:2"}));
    }

    void navigationKeysMoveTheSelectionAndTheButtons()
    {
        TFakeClock clock;
        TProbeGridDlg dlg;
        dlg.LoadDataToGrid();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.gridmain->setFocus();
        dlg.gridmain->SelectRow(1);
        dlg.Log.clear();
        QTest::keyClick(dlg.gridmain, Qt::Key_Down);
        QCOMPARE(dlg.SelectedRow(), 2);
        QCOMPARE(dlg.Log, QStringList({"button:2"}));
        // Fewer than a page of rows remain, so the selection stops at the last one, the empty row
        // 4.
        QTest::keyClick(dlg.gridmain, Qt::Key_PageDown);
        QCOMPARE(dlg.SelectedRow(), 4);
        QCOMPARE(dlg.Log.last(), QStringLiteral("button:4"));
    }

    void enterPressesTheFocusedButtonAndEscapeCloses()
    {
        TProbeGridDlg dlg;
        dlg.LoadDataToGrid();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.btnclose->setFocus();
        QTest::keyClick(dlg.btnclose, Qt::Key_Return);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(mrCancel));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
    }

    void creatorShowsOnlyWhenThereIsData()
    {
        TDialogScript script([](QDialog &) { return int(mrOk); });
        TProbeGridDlg empty(false);
        // mrNone together with zero script runs tells "never shown" apart from a dialog that was
        // shown and cancelled.
        QCOMPARE(VtExecGridDlg(empty), int(mrNone));
        QCOMPARE(script.Runs, 0);
        TProbeGridDlg full;
        QCOMPARE(VtExecGridDlg(full), int(mrOk));
        QCOMPARE(script.Runs, 1);
    }

    // The grid and the button row stand in from the tab's frame, the close
    // button clear of its bottom edge.
    void sheetKeepsClearOfTheTabFrame()
    {
        TProbeGridDlg dlg;
        dlg.LoadDataToGrid();
        dlg.resize(640, 420);
        dlg.show();
        // Lets pending layout work finish before the geometry is read.
        QCoreApplication::processEvents();
        const QRect sheet = dlg.tstdetail->rect();
        // Both rectangles are mapped into the sheet's coordinates, since a widget's own position
        // is relative to its direct parent.
        const QRect grid(dlg.gridmain->mapTo(dlg.tstdetail, QPoint(0, 0)), dlg.gridmain->size());
        const QRect close(dlg.btnclose->mapTo(dlg.tstdetail, QPoint(0, 0)), dlg.btnclose->size());
        QVERIFY2(grid.left() >= VtThemeMetric::Spacing, qPrintable(QString::number(grid.left())));
        QVERIFY(grid.top() >= VtThemeMetric::Spacing);
        // QRect::right() is left + width - 1 on both sides, so the offset cancels and the
        // difference is the real gap.
        QVERIFY(sheet.right() - close.right() >= VtThemeMetric::Spacing);
        QVERIFY2(sheet.bottom() - close.bottom() >= VtThemeMetric::Spacing,
                 qPrintable(QStringLiteral("%1 below the button").arg(sheet.bottom() - close.bottom())));
    }

    void menuHasItsThreeCommands()
    {
        TProbeGridDlg dlg;
        QStringList texts;
        for (QAction *a : dlg.pmugridmain->actions())
            texts << a->text();
        // Compares order as well as texts; a separator would show up as an empty string and fail.
        QCOMPARE(texts, QStringList({"打印设置", "打印", "导出表格"}));
    }

    void pageSetupIsUsedByTheNextPrint()
    {
        TProbeGridDlg dlg;
        dlg.LoadDataToGrid();
        // Starts as portrait, so landscape can only have come from the preview's printer.
        QPageLayout::Orientation printed = QPageLayout::Portrait;
        QString title;
        // One callback answers both dialogs, told apart by type: page setup is changed and
        // accepted, the preview is only read and then rejected.
        TDialogScript script([&](QDialog &d) {
            if (auto *setup = qobject_cast<QPageSetupDialog *>(&d)) {
                setup->printer()->setPageOrientation(QPageLayout::Landscape);
                return int(QDialog::Accepted);
            }
            if (auto *preview = qobject_cast<TGridPreviewForm *>(&d)) {
                printed = preview->Printer()->pageLayout().orientation();
                title = preview->Preview()->Title();
            }
            return int(QDialog::Rejected);
        });
        dlg.atprintsetup->trigger();
        QVERIFY(dlg.PageSetupPrinter());
        dlg.atprint->trigger();
        QCOMPARE(printed, QPageLayout::Landscape);
        QCOMPARE(title, QStringLiteral("交易明细"));
    }

    void exportOffersCsvAndWritesIt()
    {
        TProbeGridDlg dlg;
        dlg.LoadDataToGrid();
        QTemporaryDir dir;
        // The callback selects no name filter, so the upper-case ending is the test's only request
        // for CSV.
        const QString file = dir.path() + QStringLiteral("/明细.CSV");
        QStringList filters;
        TDialogScript script([&](QDialog &d) {
            auto *fd = qobject_cast<QFileDialog *>(&d);
            if (!fd)
                return int(QDialog::Rejected);
            filters = fd->nameFilters();
            fd->selectFile(file);
            return int(QDialog::Accepted);
        });
        dlg.atexport->trigger();
        QCOMPARE(filters, QStringList({"Excel文件 (*.XLS)", "HTML (*.HTML)", "CSV (*.CSV)"}));
        // Expects a UTF-8 byte order mark, CRLF line ends, quotes only around the field with a
        // comma, and the empty row written as ",,".
        QCOMPARE(ReadAll(file), QByteArray("\xEF\xBB\xBF") + QStringLiteral("编号,日期,金额\r\n11,2024-03-01,5.00\r\n"
                                                                           "12,2024-03-02,\"6,5\"\r\nabc,x,\r\n,,\r\n")
                                                                 .toUtf8());
    }
};

VT_TEST_CLASS(TestGridDlg)
#include "tst_griddlg.moc"
