// Buttons in grid cells: shown on the selected row only, following it; a
// click on a shown button or Space on its cell reports column and row; the
// press that selects a row presses nothing, nor does a double click twice.
#include "VtGrid.h"
#include "VtGridButtons.h"
#include "VtTest.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct ButtonGrid
{
    ButtonGrid()
    {
        grid.SetColCount(4);
        grid.SetHeaders({QStringLiteral("名称"), QStringLiteral("金额"), QString(), QString()});
        grid.SetRowCount(4);
        for (int r = 1; r < 4; ++r)
            grid.SetCells(0, r, QStringLiteral("计划%1").arg(r));
        grid.SetColWidths(2, 60);
        grid.SetColWidths(3, 60);
        buttons = new TVtGridButtons(&grid);
        buttons->AddButton(2, QStringLiteral("执行"));
        buttons->AddButton(3, QStringLiteral("跳过"));
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
    }
    QPoint Cell(int col, int row) const
    {
        return grid.visualRect(grid.model()->index(row - 1, col)).center();
    }

    VtGrid grid;
    TVtGridButtons *buttons = nullptr;
};

} // namespace

class TestGridButtons : public QObject
{
    Q_OBJECT
private slots:
    void theButtonsFollowTheSelectedRow()
    {
        ButtonGrid g;
        g.buttons->SetButtonRow(0);
        QVERIFY(g.buttons->ButtonRect(2, 1).isEmpty());
        g.grid.SelectRow(2);
        QCOMPARE(g.buttons->ButtonRow(), 2);
        QVERIFY(!g.buttons->ButtonRect(2, 2).isEmpty());
        QVERIFY(g.buttons->ButtonRect(2, 1).isEmpty());
        QVERIFY(g.buttons->ButtonRect(1, 2).isEmpty()); // not a button column
        QCOMPARE(g.buttons->Caption(3), QStringLiteral("跳过"));
        // A row removed above keeps the buttons on their row.
        g.grid.RemoveRows(1, 1);
        QCOMPARE(g.buttons->ButtonRow(), 1);
        QCOMPARE(g.grid.Cells(0, 1), QStringLiteral("计划2"));
    }

    void onlyAShownButtonIsPressed()
    {
        ButtonGrid g;
        QSignalSpy clicks(g.buttons, &TVtGridButtons::ButtonClick);
        g.grid.SelectRow(1);
        // The click that selects row 3 shows its buttons and presses none.
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.Cell(2, 3));
        QCOMPARE(g.buttons->ButtonRow(), 3);
        QCOMPARE(clicks.count(), 0);
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.Cell(3, 3));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 3);
        QCOMPARE(clicks.at(0).at(1).toInt(), 3);
        // A press on the button released elsewhere presses nothing.
        QTest::mousePress(g.grid.viewport(), Qt::LeftButton, {}, g.Cell(2, 3));
        QTest::mouseRelease(g.grid.viewport(), Qt::LeftButton, {}, g.Cell(0, 3));
        QCOMPARE(clicks.count(), 1);
        // A double click is one click.
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.Cell(2, 3));
        QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.Cell(2, 3));
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks.at(1).at(0).toInt(), 2);
    }

    void spaceOnAButtonCellPressesIt()
    {
        ButtonGrid g;
        QSignalSpy clicks(g.buttons, &TVtGridButtons::ButtonClick);
        g.grid.setFocus();
        g.grid.SelectRow(1, 0);
        QTest::keyClick(&g.grid, Qt::Key_Down);
        QCOMPARE(g.buttons->ButtonRow(), 2);
        QTest::keyClick(&g.grid, Qt::Key_Space); // a text cell: nothing
        QCOMPARE(clicks.count(), 0);
        QTest::keyClick(&g.grid, Qt::Key_Right);
        QTest::keyClick(&g.grid, Qt::Key_Right);
        QTest::keyClick(&g.grid, Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 2);
        QCOMPARE(clicks.at(0).at(1).toInt(), 2);
    }
};
VT_TEST_CLASS(TestGridButtons)

#include "tst_gridbuttons.moc"
