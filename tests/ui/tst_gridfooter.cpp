// The floating footer of the grid: the totals stay in view under scrolled
// rows, drawn exactly as the footer row itself, and never twice.
#include "VtTest.h"

#include "VtGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

namespace {

enum : int { colID = 0, colName = 1, colQty = 2, colCost = 3, colValue = 4, colCount = 5 };

// A register-like grid of ARows holdings and their totals row, shown.
void Fill(VtGrid &grid, int ARows, bool AFooter = true)
{
    grid.SetColCount(colCount);
    grid.SetHeaders({"ID", "名称", "数量", "成本", "市值"});
    grid.SetRowCount(ARows + 1);
    Money total;
    for (int r = 1; r <= ARows; ++r) {
        grid.SetCells(colID, r, QString::number(r));
        grid.SetCells(colName, r, QStringLiteral("基金%1").arg(r, 3, 10, QLatin1Char('0')));
        grid.SetMoneyCell(colQty, r, Money(r * 10));
        grid.SetMoneyCell(colCost, r, Money(r * 12));
        grid.SetMoneyCell(colValue, r, Money(r * 13));
        total += Money(r * 13);
    }
    grid.SetColWidths(colID, 0);
    grid.SetColWidths(colName, 120);
    if (AFooter) {
        const int f = grid.AddFooterRow();
        grid.SetCells(colName, f, QStringLiteral("合计："));
        grid.SetMoneyCell(colValue, f, total);
    }
}

void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QWidget *Copy(VtGrid &grid)
{
    return grid.findChild<QWidget *>(QStringLiteral("vtFloatingFooter"));
}

// The floating copy as drawn, without the rule over it.
QImage CopyImage(VtGrid &grid)
{
    const QImage image = Copy(grid)->grab().toImage();
    return image.copy(0, 1, image.width(), image.height() - 1);
}

// The footer's own row at the end of the list, without its top line.
QImage RowImage(VtGrid &grid)
{
    grid.scrollToBottom();
    Settle();
    const int row = grid.FooterRow() - 1;
    const QImage image =
        grid.viewport()->grab(QRect(0, grid.rowViewportPosition(row), grid.viewport()->width(), grid.rowHeight(row)))
            .toImage();
    return image.copy(0, 1, image.width(), image.height() - 1);
}

} // namespace

class TestVtGridFooter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<VtGrid> Shown(int ARows, bool AFooter = true)
    {
        auto grid = std::make_unique<VtGrid>();
        Fill(*grid, ARows, AFooter);
        grid->SetFloatingFooter(true);
        grid->resize(420, 300);
        grid->show();
        if (!QTest::qWaitForWindowExposed(grid.get()))
            qWarning("the grid was not exposed");
        Settle();
        return grid;
    }

private slots:
    // At the top of a long list the totals float at the bottom of the rows;
    // at its end only the footer row shows.
    void floatsUntilItsRowIsInView()
    {
        auto grid = Shown(200);
        grid->scrollToTop();
        Settle();
        QVERIFY(grid->FooterFloats());
        QWidget *copy = Copy(*grid);
        QVERIFY(copy && copy->isVisible());
        const int height = grid->rowHeight(grid->FooterRow() - 1);
        const QRect area = grid->viewport()->geometry();
        QCOMPARE(copy->geometry(), QRect(area.x(), area.bottom() + 1 - height, area.width(), height));
        const QImage floating = CopyImage(*grid);
        QCOMPARE(RowImage(*grid), floating);
        QVERIFY(!grid->FooterFloats());
        QVERIFY(!copy->isVisible());
    }

    // A short list shows its footer in place; a grid that does not ask for
    // it never floats.
    void shortListAndOptIn()
    {
        auto grid = Shown(3);
        QVERIFY(!grid->FooterFloats());
        QVERIFY(!Copy(*grid)->isVisible());
        VtGrid plain;
        Fill(plain, 200);
        plain.resize(420, 300);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        Settle();
        QVERIFY(!plain.FooterFloats());
        QVERIFY(!Copy(plain));
        grid = Shown(200);
        grid->SetFloatingFooter(false);
        Settle();
        QVERIFY(!Copy(*grid)->isVisible());
    }

    // Whatever changes the columns, the rows' font or the horizontal scroll,
    // the floating copy is drawn as the footer row itself.
    void followsTheColumns_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("column widened") << "widen";
        QTest::newRow("column hidden") << "hide";
        QTest::newRow("scrolled sideways") << "scroll";
        QTest::newRow("larger font") << "font";
        QTest::newRow("footer cell changed") << "text";
    }
    void followsTheColumns()
    {
        QFETCH(QString, change);
        auto grid = Shown(200);
        for (int c = colQty; c < colCount; ++c)
            grid->SetColWidths(c, 150);
        if (change == QLatin1String("widen"))
            grid->SetColWidths(colName, 220);
        else if (change == QLatin1String("hide"))
            grid->SetColWidths(colQty, 0);
        else if (change == QLatin1String("scroll"))
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        else if (change == QLatin1String("font")) {
            QFont font = grid->font();
            font.setPointSize(font.pointSize() + 6);
            grid->setFont(font);
            grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 8);
        } else
            grid->SetCells(colName, grid->FooterRow(), QStringLiteral("总合计："));
        grid->scrollToTop();
        Settle();
        QVERIFY(grid->FooterFloats());
        QCOMPARE(Copy(*grid)->height(), grid->rowHeight(grid->FooterRow() - 1));
        const QImage floating = CopyImage(*grid);
        QCOMPARE(RowImage(*grid), floating);
    }

    // Sorting keeps the footer last, and it still floats as itself.
    void sortingKeepsIt()
    {
        auto grid = Shown(200);
        grid->SortByColumn(colValue, Qt::DescendingOrder);
        grid->scrollToTop();
        Settle();
        QCOMPARE(grid->FooterRow(), grid->RowCount() - 1);
        QCOMPARE(grid->Cells(colName, grid->FooterRow()), QStringLiteral("合计："));
        QCOMPARE(grid->Cells(colName, 1), QStringLiteral("基金200"));
        QVERIFY(grid->FooterFloats());
        const QImage floating = CopyImage(*grid);
        QCOMPARE(RowImage(*grid), floating);
    }

    // ClearRows takes the footer away, and the floating copy with it; a
    // list filled again without totals has nothing floating.
    void clearRowsRemovesIt()
    {
        auto grid = Shown(200);
        QVERIFY(grid->FooterFloats());
        grid->ClearRows();
        Settle();
        QVERIFY(!grid->FooterFloats());
        QVERIFY(!Copy(*grid)->isVisible());
        Fill(*grid, 200, false);
        Settle();
        QVERIFY(!grid->FooterFloats());
        QVERIFY(!Copy(*grid)->isVisible());
    }

    // Walking down with the arrow key, the current row always stands above
    // the floating totals, never under them.
    void currentRowStaysAboveIt()
    {
        auto grid = Shown(200);
        grid->setFocus();
        grid->SelectRow(1, colName);
        Settle();
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(grid.get(), Qt::Key_Down);
            Settle();
            const QRect cell = grid->visualRect(grid->model()->index(grid->Row() - 1, colName));
            if (grid->FooterFloats())
                QVERIFY2(cell.bottom() < Copy(*grid)->geometry().top() - grid->viewport()->y(),
                         qPrintable(QStringLiteral("row %1 under the totals").arg(grid->Row())));
        }
        QCOMPARE(grid->Row(), 31);
    }
};

VT_TEST_CLASS(TestVtGridFooter)
#include "tst_gridfooter.moc"
