// Frozen leading columns: the keyboard's current cell never goes under them.
#include "VtTest.h"

#include "VtGrid.h"
#include "VtGridFrozen.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

class TestVtGridFrozen : public QObject
{
    Q_OBJECT
private slots:
    // Left from the far right to the first free column, by item and by
    // pixel: every current cell starts right of the frozen view, and the
    // frozen columns stay where they are.
    void currentCellStaysBeside_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("per item") << int(QAbstractItemView::ScrollPerItem);
        QTest::newRow("per pixel") << int(QAbstractItemView::ScrollPerPixel);
    }
    void currentCellStaysBeside()
    {
        QFETCH(int, mode);
        VtGrid grid;
        grid.SetColCount(20);
        grid.SetRowCount(4);
        for (int c = 0; c < 20; ++c) {
            grid.SetColWidths(c, 80);
            for (int r = 1; r < 4; ++r)
                grid.SetCells(c, r, QStringLiteral("%1-%2").arg(r).arg(c));
        }
        grid.setHorizontalScrollMode(QAbstractItemView::ScrollMode(mode));
        grid.resize(520, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        VtFreezeLeadingColumns(&grid, 2);
        QCOMPARE(VtFrozenColumnCount(&grid), 2);
        const QWidget *frozen = grid.findChild<QWidget *>(QStringLiteral("vtFrozenColumns"));
        QVERIFY(frozen);
        grid.setFocus();
        grid.setCurrentCell(0, 19);
        QCoreApplication::processEvents();
        QVERIFY(grid.horizontalScrollBar()->value() > 0);
        for (int col = 18; col >= 2; --col) {
            QTest::keyClick(&grid, Qt::Key_Left);
            QCOMPARE(grid.currentColumn(), col);
            QVERIFY2(grid.columnViewportPosition(col) >= frozen->width(),
                     qPrintable(QStringLiteral("column %1 at %2").arg(col).arg(grid.columnViewportPosition(col))));
        }
        QCOMPARE(grid.horizontalScrollBar()->value(), 0);
        QCOMPARE(frozen->x(), grid.verticalHeader()->width() + grid.frameWidth());
    }

    // Scrolled anywhere, by item and by pixel, with columns of unlike
    // widths and hidden key columns among them: no column shows a sliver
    // beside the frozen ones; each is shown from its left edge or covered.
    void noSliverBesideTheFrozenColumns_data() { currentCellStaysBeside_data(); }
    void noSliverBesideTheFrozenColumns()
    {
        QFETCH(int, mode);
        VtGrid grid;
        grid.SetColCount(24);
        grid.SetRowCount(4);
        for (int c = 0; c < 24; ++c) {
            grid.SetColWidths(c, c < 2 ? 0 : c == 2 ? 150 : 60 + (c * 37) % 50);
            for (int r = 1; r < 4; ++r)
                grid.SetCells(c, r, QStringLiteral("%1-%2").arg(r).arg(c));
        }
        grid.SetColWidths(9, 0);
        grid.setHorizontalScrollMode(QAbstractItemView::ScrollMode(mode));
        grid.resize(640, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        VtFreezeLeadingColumns(&grid, 3);
        const QWidget *frozen = grid.findChild<QWidget *>(QStringLiteral("vtFrozenColumns"));
        QVERIFY(frozen);
        QScrollBar *bar = grid.horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const int step = mode == int(QAbstractItemView::ScrollPerItem) ? 1 : 7;
        for (int value = bar->minimum(); value <= bar->maximum(); value += step) {
            bar->setValue(value);
            QCoreApplication::processEvents();
            for (int c = 3; c < 24; ++c) {
                const int left = grid.columnViewportPosition(c);
                const int right = left + grid.columnWidth(c);
                if (grid.columnWidth(c) == 0 || right <= 0)
                    continue;
                QVERIFY2(left >= frozen->width() || right <= frozen->width(),
                         qPrintable(QStringLiteral("scrolled %1: column %2 at %3..%4 beside %5")
                                        .arg(value).arg(c).arg(left).arg(right).arg(frozen->width())));
            }
        }
        bar->setValue(bar->minimum());
        QCoreApplication::processEvents();
        QCOMPARE(frozen->width(), grid.columnWidth(2));
    }
};

VT_TEST_CLASS(TestVtGridFrozen)
#include "tst_gridfrozen.moc"
