#include "VtTest.h"

#include "VtGrid.h"
#include "VtGridSummary.h"
#include "VtUtils.h"

#include <QtTest>

namespace {

// Holdings as a page fills them before grouping:
// 0 ID (hidden, the account ID also as the cell's object), 1 name,
// 2 kind (grouped), 3 amount (money cell), 4 price of the row's currency.
struct Row
{
    int id;
    const char *name;
    const char *kind;
    const char *amount;
    const char *price;
};

void Fill(VtGrid &grid, const QList<Row> &rows, bool footer)
{
    grid.SetColCount(5);
    grid.SetHeaders({"ID", "名称", "类型", "金额", "汇率"});
    grid.SetColumnName(0, QStringLiteral("AcctID"));
    grid.SetRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const Row &x = rows[r];
        grid.SetCells(0, r + 1, QString::number(x.id));
        grid.SetObjects(0, r + 1, x.id);
        grid.SetCells(1, r + 1, QString::fromUtf8(x.name));
        grid.SetCells(2, r + 1, QString::fromUtf8(x.kind));
        grid.SetObjects(2, r + 1, QStringLiteral("kind-") + QString::fromUtf8(x.kind));
        grid.SetMoneyCell(3, r + 1, *Money::Parse(QString::fromLatin1(x.amount)));
        grid.SetCells(4, r + 1, QString::fromLatin1(x.price));
    }
    grid.SetColWidths(0, 0);
    if (footer) {
        const int f = grid.AddFooterRow();
        grid.SetCells(1, f, QStringLiteral("总合计："));
        grid.SetCells(2, f, QStringLiteral("尾"));
    }
}

const QList<Row> kHoldings = {
    {101, "甲股票", "股票", "1000.125", "1"},
    {102, "美元", "外汇", "100", "6.8"},
    {102, "日元", "外汇", "1000", "0.06"},
    {103, "乙股票", "股票", "500.5", "1"},
};

QStringList Texts(const VtGrid &grid, int col)
{
    QStringList t;
    for (int r = 1; r < grid.RowCount(); ++r)
        t << grid.Cells(col, r);
    return t;
}

} // namespace

class TestVtGridGroup : public QObject
{
    Q_OBJECT

private slots:
    void moneyCellsKeepTheirExactAmount_data()
    {
        QTest::addColumn<bool>("asMoney");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("money cell beyond two decimals") << true << "1234.5678" << qint64(12345678);
        QTest::newRow("plain text with thousands") << false << "1,234.50" << qint64(12345000);
        QTest::newRow("blank") << false << "" << qint64(0);
        QTest::newRow("not a number") << false << "abc" << qint64(0);
    }
    void moneyCellsKeepTheirExactAmount()
    {
        QFETCH(bool, asMoney);
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        VtGrid grid;
        grid.SetColCount(1);
        grid.SetRowCount(2);
        if (asMoney)
            grid.SetMoneyCell(0, 1, *Money::Parse(text));
        else
            grid.SetCells(0, 1, text);
        QCOMPARE(grid.CellMoney(0, 1).Raw(), raw);
        // A text written over a money cell is what counts afterwards.
        grid.SetCells(0, 1, QStringLiteral("2"));
        QCOMPARE(grid.CellMoney(0, 1), Money(2));
    }

    void groupRowsAreRealRowsWithSums()
    {
        VtGrid grid;
        Fill(grid, kHoldings, true);
        grid.Group(2, {{3, -1, 2}}, 1);
        QCOMPARE(grid.GroupColumn(), 2);
        QCOMPARE(grid.ColCount(), 4);
        // 股票 (101), 外汇 (102, 102), 股票 (103): runs, not sorted.
        QCOMPARE(grid.RowCount(), 1 + 3 + 4 + 1);
        const QList<bool> groupRows = {true, false, true, false, false, true, false, false};
        for (int r = 1; r <= 8; ++r)
            QCOMPARE(grid.IsGroupRow(r), groupRows[r - 1]);
        QCOMPARE(grid.FooterRow(), 8);
        QVERIFY(grid.IsFooterRow(8));
        QVERIFY(!grid.IsGroupRow(8));
        QCOMPARE(grid.Cells(1, 8), QStringLiteral("总合计："));

        // The caption sits in the chosen column, across to the sum column.
        QCOMPARE(grid.Cells(1, 3), QStringLiteral("外汇"));
        QCOMPARE(grid.CellSpan(1, 3), QSize(1, 1)); // the sum is the next column
        QVERIFY(grid.CellBold(1, 3));
        QCOMPARE(grid.Cells(2, 1), QStringLiteral("1,000.13"));
        // The sum of the one row as that row shows it.
        QCOMPARE(grid.CellMoney(2, 1), *Money::Parse(QStringLiteral("1000.13")));
        QCOMPARE(grid.CellMoney(2, 3), Money(1100));
        QCOMPARE(grid.GroupRowOf(5), 3);
        QCOMPARE(grid.GroupRowOf(8), 0);

        // IDs travel with their cells: the rows' objects after grouping.
        QCOMPARE(grid.Objects(0, 2).toInt(), 101);
        QCOMPARE(grid.Objects(0, 4).toInt(), 102);
        QCOMPARE(grid.Objects(0, 7).toInt(), 103);
        QCOMPARE(grid.Cells(1, 7), QStringLiteral("乙股票"));
        QCOMPARE(grid.ColumnByName(QStringLiteral("AcctID")), 0);
    }

    // A group whose rows leave a summed column blank shows it blank; one
    // written zero among blanks is a real zero and shows as such.
    void blankColumnsStayBlankOnGroupRows()
    {
        VtGrid grid;
        Fill(grid, kHoldings, false);
        grid.SetCells(4, 1, QString());
        grid.SetCells(4, 4, QString());
        grid.SetCells(4, 2, QString());
        grid.SetCells(4, 3, QStringLiteral("0"));
        grid.Group(2, {{3, -1, 2}, {4, -1, 4}}, 1);
        // 股票 (row 1), 外汇 (row 3), 股票 (row 6); the price column is now 3.
        QCOMPARE(grid.Cells(3, 1), QString());
        QCOMPARE(grid.Cells(3, 6), QString());
        QCOMPARE(grid.Cells(3, 3), QStringLiteral("0.0000"));
        QCOMPARE(grid.Cells(2, 1), QStringLiteral("1,000.13"));
    }

    void weightedSumsGiveBaseCurrency()
    {
        VtGrid grid;
        Fill(grid, kHoldings, false);
        grid.Group(2, {{3, 4, 2}});
        // 100 x 6.8 + 1000 x 0.06 = 740. The sum lands where the caption
        // would go (the grouped column's place) and takes it.
        QCOMPARE(grid.CellMoney(2, 3), Money(740));
        QCOMPARE(grid.Cells(2, 3), QStringLiteral("740.00"));
        QCOMPARE(grid.Cells(2, 1), QStringLiteral("1,000.13"));
        QCOMPARE(grid.FooterRow(), 0);
    }

    // A sum adds its rows as they show: each amount (after its rate) at the
    // sum's places first, so that the sum is what a reader adding up the
    // figures above it gets. 1000.125 and 500.125 show 1,000.13 and 500.13;
    // at a rate of 0.5 they show 500.06 and 250.06.
    void sumsAddTheRowsAsShown_data()
    {
        QTest::addColumn<bool>("summaryRows");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("sum");
        QTest::newRow("group row") << false << "1" << "1,500.26";
        QTest::newRow("group row, at a rate") << false << "0.5" << "750.12";
        QTest::newRow("summary row") << true << "1" << "1,500.26";
        QTest::newRow("summary row, at a rate") << true << "0.5" << "750.12";
    }
    void sumsAddTheRowsAsShown()
    {
        QFETCH(bool, summaryRows);
        QFETCH(QString, rate);
        QFETCH(QString, sum);
        const QByteArray r = rate.toLatin1();
        VtGrid grid;
        Fill(grid, {{1, "甲", "A", "1000.125", r.constData()}, {2, "乙", "A", "500.125", r.constData()}}, false);
        const VtGrid::TVtGroupSum sums{3, 4, 2};
        int sumRow = 1;
        if (summaryRows) {
            grid.Group(2, {}, 1, true);
            VtAddGroupSummaryRows(&grid, {VtGrid::TVtGroupSum{2, 3, 2}}, 1, QStringLiteral("小计"));
            sumRow = 4;
            QVERIFY(VtIsGroupSummaryRow(&grid, sumRow));
        } else {
            grid.Group(2, {sums}, 1);
        }
        QCOMPARE(grid.Cells(2, sumRow), sum);
        QCOMPARE(grid.CellMoney(2, sumRow), *VtMoneyFromText(sum));
    }

    void captionRunsAcrossWithoutSums()
    {
        VtGrid grid;
        Fill(grid, kHoldings, false);
        grid.Group(2, {}, 1);
        QCOMPARE(grid.CellSpan(1, 1), QSize(3, 1));
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("股票"));
    }

    void ungroupPutsTheColumnBack()
    {
        VtGrid grid;
        Fill(grid, kHoldings, true);
        grid.Group(2, {{3, 4, 2}}, 1);
        grid.UnGroup();
        QCOMPARE(grid.GroupColumn(), -1);
        QCOMPARE(grid.ColCount(), 5);
        QCOMPARE(grid.RowCount(), 6);
        QCOMPARE(Texts(grid, 2), QStringList({"股票", "外汇", "外汇", "股票", "尾"}));
        QCOMPARE(grid.Objects(2, 2).toString(), QStringLiteral("kind-外汇"));
        QCOMPARE(grid.Cells(2, 0), QStringLiteral("类型"));
        QCOMPARE(grid.FooterRow(), 5);
        QVERIFY(grid.CellBold(2, 5));
        // Grouping again gives the same rows.
        grid.Group(2, {{3, 4, 2}}, 1);
        QCOMPARE(grid.RowCount(), 9);
        QCOMPARE(grid.CellMoney(2, 3), Money(740));
    }

    // Gathering brings every row of one value under one group, groups in
    // caption order, rows in their order inside; the sums come from another
    // column; ungrouping puts each row back in its place.
    void gatheringGroupsAndSumsFromAnotherColumn()
    {
        VtGrid grid;
        Fill(grid, {{1, "甲", "B", "1", "6.8"}, {2, "乙", "A", "2", "0.06"}, {3, "丙", "B", "3", "1"},
                    {4, "丁", "A", "4", "1"}},
             true);
        grid.Group(2, {{3, -1, 2, 4}}, 1, true);
        QCOMPARE(grid.RowCount(), 1 + 2 + 4 + 1);
        QCOMPARE(Texts(grid, 1), QStringList({"A", "乙", "丁", "B", "甲", "丙", "总合计："}));
        QVERIFY(grid.IsGroupRow(1));
        QVERIFY(grid.IsGroupRow(4));
        // the price column summed into the amount column
        QCOMPARE(grid.CellMoney(2, 1), *Money::Parse(QStringLiteral("1.06")));
        QCOMPARE(grid.CellMoney(2, 4), *Money::Parse(QStringLiteral("7.8")));
        QCOMPARE(grid.Objects(0, 6).toInt(), 3);
        grid.UnGroup();
        QCOMPARE(Texts(grid, 1), QStringList({"甲", "乙", "丙", "丁", "总合计："}));
        QCOMPARE(Texts(grid, 2), QStringList({"B", "A", "B", "A", "尾"}));
        QCOMPARE(grid.Objects(0, 3).toInt(), 3);
        // a plain grouping afterwards groups runs again
        grid.Group(2, {}, 1);
        QCOMPARE(grid.RowCount(), 1 + 4 + 4 + 1);
    }

    void sortingKeepsRowsInsideTheirGroups()
    {
        VtGrid grid;
        Fill(grid, {{1, "丙", "A", "3", "1"}, {2, "甲", "A", "1", "1"}, {3, "乙", "A", "2", "1"},
                    {4, "丁", "B", "9", "1"}, {5, "戊", "B", "8", "1"}},
             true);
        grid.Group(2, {{3, -1, 2}}, 1);
        grid.SortByColumn(2, Qt::AscendingOrder);
        // Group rows hold 6 and 17; they and the footer keep their places.
        QCOMPARE(Texts(grid, 2), QStringList({"6.00", "1.00", "2.00", "3.00", "17.00", "8.00", "9.00", ""}));
        QVERIFY(grid.IsGroupRow(1));
        QVERIFY(grid.IsGroupRow(5));
        QCOMPARE(grid.FooterRow(), 8);
        QCOMPARE(grid.Objects(0, 2).toInt(), 2);
        grid.SortByColumn(2, Qt::DescendingOrder);
        QCOMPARE(Texts(grid, 2), QStringList({"6.00", "3.00", "2.00", "1.00", "17.00", "9.00", "8.00", ""}));
    }

    void footerIsOneRowAndGoesWithClearRows()
    {
        VtGrid grid;
        Fill(grid, kHoldings, false);
        const int f = grid.AddFooterRow();
        QCOMPARE(f, 5);
        QCOMPARE(grid.AddFooterRow(), 5);
        QCOMPARE(grid.RowCount(), 6);
        grid.ClearRows();
        QCOMPARE(grid.FooterRow(), 0);
        // An empty grid with a footer: grouping makes no group.
        grid.AddFooterRow();
        grid.Group(2, {{3, -1, 2}});
        QCOMPARE(grid.RowCount(), 2);
        QVERIFY(grid.IsFooterRow(1));
    }
};

VT_TEST_CLASS(TestVtGridGroup)
#include "tst_gridgroup.moc"
