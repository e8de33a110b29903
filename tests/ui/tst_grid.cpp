/*
 * Checks VtGrid, a Qt table widget whose row numbers count the header as row 0, so grid row r is
 * row r - 1 of the Qt model. Apart from filterConditions, which calls a static matcher, each test
 * builds its own grids with Fill, changes them through the grid's calls or simulated input, and
 * reads the result back through Cells, Column or signal spies. Tests that click show the grid and
 * wait until it is exposed, because the click positions come from its layout. Tests of stored
 * column widths work in a temporary home folder.
 */
#include "VtTest.h"

#include "GridTestKit.h"
#include "VtGrid.h"
#include "VtGridMoneyShown.h"
#include "VtQuantity.h"
#include "VtIniFile.h"
#include "VtProgram.h"
#include "VtTheme.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>

using namespace gridtest;

namespace {

// A grid of the given header and rows (each row a list of cell texts).
void Fill(VtGrid &grid, const QStringList &headers, const QList<QStringList> &rows)
{
    // Columns, captions and the row count are set before the cells, so each cell exists by the
    // time it is written.
    grid.SetColCount(int(headers.size()));
    grid.SetHeaders(headers);
    // One more than the data rows, because the header counts: two rows of data make a RowCount of
    // 3.
    grid.SetRowCount(int(rows.size()) + 1);
    // List row r goes to grid row r + 1, below the header. A list shorter than the header leaves
    // its remaining cells unwritten.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.SetCells(c, r + 1, rows[r][c]);
}

// Reads one column from row 1 on, so the caption is left out and the result can be compared
// directly with the data expected.
QStringList Column(const VtGrid &grid, int col)
{
    QStringList values;
    for (int r = 1; r < grid.RowCount(); ++r)
        values << grid.Cells(col, r);
    return values;
}

// Turns a grid row into a model row by taking off 1. The point is in viewport coordinates, so a
// click using it must be sent to grid.viewport(), not to the grid.
QPoint CellCenter(VtGrid &grid, int col, int row)
{
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

} // namespace

// Many tests carry one grid from step to step, so the row numbers in a later line depend on the
// inserts, sorts and merges before it. A failed QCOMPARE or QVERIFY leaves the test at once.
class TestVtGrid : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreNumberedFromTheHeader()
    {
        VtGrid grid;
        Fill(grid, {"代码", "名称"}, {{"1", "甲"}, {"2", "乙"}});
        // The two counts differ by the header: RowCount gives 3, while the rowCount of Qt gives 2
        // for the same grid.
        QCOMPARE(grid.RowCount(), 3);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.Cells(1, 0), QStringLiteral("名称"));
        QCOMPARE(grid.Cells(1, 2), QStringLiteral("乙"));
        // There is no column 5; reading it gives an empty text.
        QCOMPARE(grid.Cells(5, 1), QString());
        // Asking for no rows still leaves the header, so the count stops at 1 and the captions
        // survive.
        grid.SetRowCount(0);
        QCOMPARE(grid.RowCount(), 1);
        QCOMPARE(grid.Cells(1, 0), QStringLiteral("名称"));
    }

    void insertRemoveAndMoveRows()
    {
        VtGrid grid;
        Fill(grid, {"代码"}, {{"1"}, {"2"}, {"3"}});
        // The blank row takes number 2 and the old row 2 moves down to 3.
        grid.InsertRows(2, 1);
        QCOMPARE(Column(grid, 0), QStringList({"1", "", "2", "3"}));
        grid.InsertRows(grid.RowCount(), 1); // appends
        QCOMPARE(grid.RowCount(), 6);
        grid.InsertRows(0, 1); // the header row cannot be displaced
        // With six rows the last place to insert is row 6, an append; row 9 lies beyond it and
        // nothing is added.
        grid.InsertRows(9, 1);
        QCOMPARE(grid.RowCount(), 6);
        // The column now reads "1", "", "2", "3", "". Removing row 2 leaves the appended blank at
        // row 4, and the next call asks for three rows from there but finds just that one.
        grid.RemoveRows(2, 1);
        grid.RemoveRows(4, 3); // past the end: only what exists
        QCOMPARE(Column(grid, 0), QStringList({"1", "2", "3"}));
        // A value attached to a cell has to travel with its row: row 3 moves to row 1, the other
        // two shift down, and 42 is found at row 1.
        grid.SetObjects(0, 3, 42);
        grid.MoveRow(3, 1);
        QCOMPARE(Column(grid, 0), QStringList({"3", "1", "2"}));
        QCOMPARE(grid.Objects(0, 1).toInt(), 42);
        grid.ClearRows();
        QCOMPARE(grid.RowCount(), 1);
    }

    void hiddenColumnsHaveWidthZero()
    {
        VtGrid grid;
        Fill(grid, {"代码", "名称"}, {{"1", "甲"}});
        // Width 0 and hidden are one state: setting 0 hides the column in Qt as well, and setting
        // 3 further down shows it again with that width.
        grid.SetColWidths(0, 0);
        grid.SetColWidths(1, 77);
        QCOMPARE(grid.ColWidths(0), 0);
        QVERIFY(grid.isColumnHidden(0));
        QCOMPARE(grid.ColWidths(1), 77);
        grid.SetColWidths(0, 3);
        QCOMPARE(grid.ColWidths(0), 3);
        // A column that does not exist reads as width 0, the same as a hidden one.
        QCOMPARE(grid.ColWidths(7), 0);
    }

    void columnNamesCompareExactly()
    {
        VtGrid grid;
        Fill(grid, {"日期", "金额"}, {});
        // The name is kept apart from the caption, so code can find a column whatever its header
        // says. The lookup minds case: "TranDate" does not find "trandate" and gives -1.
        grid.SetColumnName(0, QStringLiteral("trandate"));
        grid.SetColumnName(1, QStringLiteral("amount"));
        QCOMPARE(grid.ColumnByName(QStringLiteral("amount")), 1);
        QCOMPARE(grid.ColumnByName(QStringLiteral("TranDate")), -1);
        QCOMPARE(grid.ColumnName(0), QStringLiteral("trandate"));
    }

    void sortPutsBlanksLast_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers up") << QStringList{"10", "", "2", "33"} << true << QStringList{"2", "10", "33", ""};
        // Descending is not simply ascending turned round: the numbers reverse, but the blank
        // stays at the end.
        QTest::newRow("numbers down") << QStringList{"10", "", "2", "33"} << false << QStringList{"33", "10", "2", ""};
        // Separators are read as part of the number; compared as text, "1,200.50" would come
        // before "300". A cell holding just a space counts as blank, goes last and keeps its
        // space.
        QTest::newRow("thousands") << QStringList{"1,200.50", "300", " ", "-5"} << true
                                   << QStringList{"-5", "300", "1,200.50", " "};
        QTest::newRow("text up") << QStringList{"b", "", "a", "c"} << true << QStringList{"a", "b", "c", ""};
        QTest::newRow("text down") << QStringList{"b", "", "a", "c"} << false << QStringList{"c", "b", "a", ""};
        QTest::newRow("dates") << QStringList{"2024-03-01", "", "2023-12-31", "2024-01-15"} << true
                               << QStringList{"2023-12-31", "2024-01-15", "2024-03-01", ""};
        // One cell that is no number stays in the order beside the numbers. 9 still comes before
        // 10 here, although character by character "10" would be first.
        QTest::newRow("mixed is text") << QStringList{"9", "a", "10"} << true << QStringList{"9", "10", "a"};
    }
    void sortPutsBlanksLast()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        VtGrid grid;
        QList<QStringList> rows;
        // The first column keeps each value's original index. After the sort the loop at the end
        // looks the value up by that index, which fails if the cells of a row were separated.
        for (int i = 0; i < values.size(); ++i)
            rows << QStringList{QString::number(i), values[i]};
        Fill(grid, {"代码", "值"}, rows);
        grid.SortByColumn(1, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCOMPARE(Column(grid, 1), expected);
        // every row moved whole
        for (int r = 1; r < grid.RowCount(); ++r)
            QCOMPARE(grid.Cells(1, r), values[grid.Cells(0, r).toInt()]);
    }

    void sortKeepsEqualRowsInOrder()
    {
        VtGrid grid;
        Fill(grid, {"代码", "值"}, {{"1", "b"}, {"2", "a"}, {"3", "b"}, {"4", "a"}});
        grid.SortByColumn(1, Qt::AscendingOrder);
        // The sort is stable: codes 2 and 4 share "a" and 1 and 3 share "b", and within each pair
        // the earlier row stays first.
        QCOMPARE(Column(grid, 0), QStringList({"2", "4", "1", "3"}));
    }

    // The record selected stays selected through a sort, wherever the sort
    // moves it, and through a sort back.
    void sortKeepsTheSelectedRecord_data()
    {
        QTest::addColumn<int>("selected"); // grid row, from 1
        QTest::addColumn<QString>("code");
        QTest::newRow("the first row") << 1 << "1";
        QTest::newRow("a middle row") << 2 << "2";
        QTest::newRow("the last row") << 4 << "4";
    }
    // Selects a row, then sorts by clicking the header, and after each click looks for the same
    // code in the current row.
    void sortKeepsTheSelectedRecord()
    {
        QFETCH(int, selected);
        QFETCH(QString, code);
        VtGrid grid;
        Fill(grid, {"代码", "值"}, {{"1", "c"}, {"2", "a"}, {"3", "d"}, {"4", "b"}});
        grid.resize(300, 200);
        grid.show();
        // The section positions and the click need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.SelectRow(selected);
        QHeaderView *header = grid.horizontalHeader();
        // A point inside the second column's header, in the coordinates of the header's viewport,
        // which is where the clicks are sent.
        const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
        // The first click sorts up, the second down. Code 1 holds "c", so it goes from row 1 to
        // row 3 (a, b, c, d) and then to row 2 (d, c, b, a).
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(grid.Cells(0, grid.Row()), code);
            // The current row alone is not enough: the selection must be exactly that one row,
            // with nothing left behind at the old place.
            QCOMPARE(grid.SelectedRows(), QList<int>{grid.Row()});
        }
    }

    void headerClickSortsAndToggles()
    {
        VtGrid grid;
        Fill(grid, {"代码", "值"}, {{"1", "5"}, {"2", ""}, {"3", "7"}});
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Counts one ClickSort for each click that sorts, which is how the last step can tell that
        // nothing happened.
        QSignalSpy sorted(&grid, &VtGrid::ClickSort);
        QHeaderView *header = grid.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
        // A first click on a column sorts it up; a second click on the same column turns the
        // direction. The blank in row 2 goes last both times.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(sorted.count(), 1);
        QCOMPARE(grid.SortColumn(), 1);
        QCOMPARE(grid.SortDirection(), Qt::AscendingOrder);
        QCOMPARE(Column(grid, 1), QStringList({"5", "7", ""}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(grid.SortDirection(), Qt::DescendingOrder);
        QCOMPARE(Column(grid, 1), QStringList({"7", "5", ""}));
        // With this switched off a header click no longer sorts or emits, so the count stays at 2.
        grid.SetSortOnHeaderClick(false);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(sorted.count(), 2);
    }

    // A struck-out cell keeps its mark when its text or amount is rewritten
    // and when sorting moves its row; bold and strike-out are independent;
    // cleared rows come back plain.
    void strikeOutFollowsItsCell()
    {
        VtGrid grid;
        Fill(grid, {"类型", "金额"}, {{"垫付", "520"}, {"报销", "100"}});
        // Both cells of row 1 are struck out, then one is rewritten as text and the other as an
        // amount, since the two kinds of write go through different calls.
        grid.SetCellStrikeOut(0, 1, true);
        grid.SetCellStrikeOut(1, 1, true);
        grid.SetCellBold(1, 1, true);
        grid.SetCells(0, 1, QStringLiteral("垫付款"));
        grid.SetMoneyCell(1, 1, Money(520));
        QVERIFY(grid.CellStrikeOut(0, 1));
        QVERIFY(grid.CellStrikeOut(1, 1));
        QVERIFY(!grid.CellStrikeOut(0, 2));
        // 100 sorts before 520, so the struck row moves from 1 to 2 and the plain one takes its
        // place; the marks must have changed places too.
        grid.SortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(grid.Cells(0, 2), QStringLiteral("垫付款"));
        QVERIFY(grid.CellStrikeOut(0, 2));
        QVERIFY(!grid.CellStrikeOut(0, 1));
        // Taking the strike-out away leaves the bold set earlier on the same cell.
        grid.SetCellStrikeOut(1, 2, false);
        QVERIFY(!grid.CellStrikeOut(1, 2));
        QVERIFY(grid.CellBold(1, 2));
        QVERIFY(!grid.CellStrikeOut(7, 1)); // no such column
        // ClearRows leaves just the header and SetRowCount(2) adds one new row, which must not
        // show the strike-out of a row that was there before.
        grid.ClearRows();
        grid.SetRowCount(2);
        QVERIFY(!grid.CellStrikeOut(0, 1));
    }

    // A money column formats whatever text it is given that reads as an
    // amount; captions and blanks stay as they are.
    // A cell written again shows only what it was given last: a grid that
    // sets on a cell only what differs must still take away the amount, the
    // colour and the icon the cell held before.
    void cellWrittenAgainKeepsNothingOfBefore_data()
    {
        QTest::addColumn<QString>("first");  // an amount, or "icon"
        QTest::addColumn<QString>("second"); // text, or "=N" for an amount
        QTest::addColumn<QString>("money");  // the cell's amount after
        QTest::addColumn<QString>("colour"); // of an amount written last
        // A caption is no amount, so CellMoney must fall to 0 and not keep the -5. In the next row
        // the plain text "12" does read as an amount, so it gives 12.
        QTest::newRow("text over an amount") << "-5" << "合计" << "0" << "";
        QTest::newRow("a number over an amount") << "-5" << "12" << "12" << "";
        QTest::newRow("a positive amount over a negative one") << "-5" << "=7" << "7" << "plain";
        QTest::newRow("a negative amount over a positive one") << "7" << "=-5" << "-5" << "negative";
        QTest::newRow("an amount over an icon") << "icon" << "=3" << "3" << "plain";
    }
    void cellWrittenAgainKeepsNothingOfBefore()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, money);
        QFETCH(QString, colour);
        VtGrid grid;
        Fill(grid, {"名称", "金额"}, {{"", ""}});
        if (first == QLatin1String("icon")) {
            QPixmap dot(8, 8);
            dot.fill(Qt::black);
            grid.SetCellIcon(0, 1, QIcon(dot));
        } else {
            // Parse may return nothing and the result is used unchecked, so the texts in the table
            // have to be valid amounts.
            grid.SetMoneyCell(0, 1, *Money::Parse(first));
        }
        // Runs for the rows without an icon as well, where it has nothing to take away and must
        // leave the amount alone.
        grid.RemoveCellIcon(0, 1);
        if (second.startsWith(QLatin1Char('=')))
            grid.SetMoneyCell(0, 1, *Money::Parse(second.mid(1)));
        else
            grid.SetCells(0, 1, second);
        QCOMPARE(grid.CellMoney(0, 1), *Money::Parse(money));
        // Compares two yes-or-no answers: "negative" needs the negative colour, "plain" needs some
        // other one. An empty entry skips the check, as for rows that write text last.
        if (!colour.isEmpty())
            QCOMPARE(grid.FontColor(0, 1) == QColor::fromRgb(VtThemeColor::Negative), colour == QLatin1String("negative"));
        QVERIFY(!grid.HasCellIcon(0, 1));
        // A cell that never held an icon is asked to lose one.
        grid.RemoveCellIcon(1, 1);
        QVERIFY(!grid.HasCellIcon(1, 1));
    }

    void moneyColumnFormatsWhatItIsGiven_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("negative");
        QTest::newRow("sql text") << 2 << "2700" << "2,700.00" << false;
        QTest::newRow("one decimal") << 2 << "79470.8" << "79,470.80" << false;
        // A half is rounded away from zero: -12.345 becomes -12.35, not -12.34. The sign also
        // brings the negative colour.
        QTest::newRow("rounded half away") << 2 << "-12.345" << "-12.35" << true;
        QTest::newRow("already formatted") << 2 << "1,234.5" << "1,234.50" << false;
        QTest::newRow("zero") << 2 << "0" << "0.00" << false;
        QTest::newRow("price") << 4 << "18.5" << "18.5000" << false;
        QTest::newRow("blank") << 2 << "" << "" << false;
        QTest::newRow("caption") << 2 << "合计" << "合计" << false;
        // Digits and hyphens do not make an amount: a date is left as it was written.
        QTest::newRow("date") << 2 << "2014-06-10" << "2014-06-10" << false;
    }
    void moneyColumnFormatsWhatItIsGiven()
    {
        QFETCH(int, places);
        QFETCH(QString, given);
        QFETCH(QString, shown);
        QFETCH(bool, negative);
        VtGrid grid;
        Fill(grid, {"名称", "金额"}, {{"a", ""}});
        grid.SetMoneyColumn(1, places);
        QCOMPARE(grid.MoneyColumnDecimals(1), places);
        // -1 is the answer for a column that is not a money column.
        QCOMPARE(grid.MoneyColumnDecimals(0), -1);
        grid.SetCells(1, 1, given);
        QCOMPARE(grid.Cells(1, 1), shown);
        // Right alignment comes with SetMoneyColumn; the test never asks for it.
        QVERIFY(grid.ColumnAlignment(1) & Qt::AlignRight);
        QCOMPARE(grid.FontColor(1, 1) == QColor::fromRgb(VtThemeColor::Negative), negative);
        grid.SetCells(0, 1, given); // a plain column keeps the text
        QCOMPARE(grid.Cells(0, 1), given);
    }

    // A typed amount reads as the amount edits read it, in the look a money
    // column shows, the exact amount and the amount a save takes: thousands
    // in threes, full-width digits, a currency sign; "12,5" is no amount
    // (never 125) and stays as typed; past the entry limit a save refuses.
    void typedAmountsReadAsTheEditsRead_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("error"); // of CellAmount; none: it reads as money
        QTest::newRow("separators") << "1,000" << "1,000.00" << "1000" << "";
        QTest::newRow("plain") << "1000.5" << "1,000.50" << "1000.5" << "";
        QTest::newRow("full-width") << QString::fromUtf8("１，２００．５") << "1,200.50" << "1200.5" << "";
        QTest::newRow("currency sign") << QString::fromUtf8("￥-1,234.56") << "-1,234.56" << "-1234.56" << "";
        // A blank is accepted as the amount 0, unlike a caption, which CellAmount refuses.
        QTest::newRow("blank") << "" << "" << "0" << "";
        // The comma is not followed by three digits, so the text is shown unchanged, CellMoney
        // gives 0 and CellAmount refuses with a message naming row 1.
        QTest::newRow("separator out of place") << "12,5" << "12,5" << "0" << "第1行：金额必须是有效的数字";
        QTest::newRow("text") << "合计" << "合计" << "0" << "第1行：金额必须是有效的数字";
        // 200,000,000,000 reads and shows like other amounts, and CellMoney returns it in full.
        // Only CellAmount applies the limit, an absolute value below 100,000,000,000.00.
        QTest::newRow("beyond the entry limit")
            << "200000000000" << "200,000,000,000.00" << "200000000000"
            << "第1行：金额超出可记录的范围：金额的绝对值必须小于100,000,000,000.00";
    }
    void typedAmountsReadAsTheEditsRead()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, money);
        QFETCH(QString, error);
        QCOMPARE(VtShownMoneyText(typed), shown);
        VtGrid grid;
        // The column is never made a money column, so the amounts here are read from the plain
        // text as typed.
        Fill(grid, {"金额"}, {{typed}});
        QCOMPARE(grid.CellMoney(0, 1).ToString(), money);
        QString refusal;
        // A refused cell gives no value and fills the message; an accepted one gives the amount
        // and leaves the message empty. The two checks below hold these together, so a refusal
        // without a reason fails.
        const std::optional<Money> amount = grid.CellAmount(0, 1, &refusal);
        QCOMPARE(refusal, error);
        QCOMPARE(amount.has_value(), error.isEmpty());
        if (amount)
            QCOMPARE(amount->ToString(), money);
    }

    // Cells there before the column became one are formatted at once, the
    // exact amount is kept, a page's own colour stays, a negative colour goes
    // with its amount, and grouping by another column keeps the kind.
    void moneyColumnKeepsAmountsAndColours()
    {
        VtGrid grid;
        Fill(grid, {"名称", "金额", "价格"}, {{"甲", "-5", "1.23456"}, {"甲", "2700", "2"}, {"乙", "12.3", ""}});
        // Without a number of places a money column shows two; column 2 asks for four. Both
        // columns already hold text, which is reformatted on the spot.
        grid.SetMoneyColumn(1);
        grid.SetMoneyColumn(2, 4);
        QCOMPARE(Column(grid, 1), QStringList({"-5.00", "2,700.00", "12.30"}));
        QCOMPARE(Column(grid, 2), QStringList({"1.2346", "2.0000", ""}));
        // CellMoney gives 1.2346, the text 1.23456 rounded to the column's four places.
        QCOMPARE(grid.CellMoney(2, 1), *Money::Parse(QStringLiteral("1.2346")));
        QCOMPARE(grid.FontColor(1, 1), QColor::fromRgb(VtThemeColor::Negative));
        // Replacing -5 with 5 has to take the negative colour away, since that colour came from
        // the amount.
        grid.SetCells(1, 1, QStringLiteral("5"));
        QVERIFY(grid.FontColor(1, 1) != QColor::fromRgb(VtThemeColor::Negative));
        // A colour set by the page is not tied to the amount, so writing 2800 over 2700 leaves it
        // in place.
        grid.SetFontColor(1, 2, QColor::fromRgb(VtThemeColor::Link));
        grid.SetCells(1, 2, QStringLiteral("2800"));
        QCOMPARE(grid.FontColor(1, 2), QColor::fromRgb(VtThemeColor::Link));

        // Grouping by column 0 takes that column out, so the amounts move from column 1 to column
        // 0. Row 1 becomes the group's line, showing 5 + 2800 = 2,805.00.
        grid.Group(0, {{1}});
        QCOMPARE(grid.MoneyColumnDecimals(0), 2); // the amounts moved left
        QCOMPARE(grid.Cells(0, 1), QStringLiteral("2,805.00"));
        // Row 2 is the first record under the group line. Text written there is still formatted,
        // so the money kind moved along with the column.
        grid.SetCells(0, 2, QStringLiteral("7"));
        QCOMPARE(grid.Cells(0, 2), QStringLiteral("7.00"));
        // Ungrouping puts the columns back, and each kind must return to its own number: none for
        // 0, two places for 1 and four for 2.
        grid.UnGroup();
        QCOMPARE(grid.MoneyColumnDecimals(0), -1);
        QCOMPARE(grid.MoneyColumnDecimals(1), 2);
        QCOMPARE(grid.MoneyColumnDecimals(2), 4);

        // -1 turns the column back into a plain one, so "5" is no longer shown as "5.00".
        grid.SetMoneyColumn(1, -1);
        grid.SetCells(1, 1, QStringLiteral("5"));
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("5"));
    }

    // A quantity sold reads "-50.0000" in the text colour: its sign is a
    // direction, not a deficit; made a plain column again the mark goes.
    void quantityColumnKeepsTheTextColour()
    {
        const QColor negative = QColor::fromRgb(VtThemeColor::Negative);
        VtGrid grid;
        Fill(grid, {"证券", "数量", "金额"}, {{"甲", "-50", "-1247"}, {"乙", "100", "2005"}});
        grid.SetQuantityColumn(1);
        grid.SetMoneyColumn(2);
        QVERIFY(grid.IsQuantityColumn(1));
        QVERIFY(!grid.IsQuantityColumn(2));
        // A quantity column also answers as a money column, with its own number of places;
        // IsQuantityColumn is what tells the two apart.
        QCOMPARE(grid.MoneyColumnDecimals(1), VtQuantityDecimals);
        QCOMPARE(Column(grid, 1), QStringList({"-50.0000", "100.0000"}));
        QVERIFY(grid.FontColor(1, 1) != negative);
        // The amount beside it is negative as well and does get the colour, so the difference lies
        // in the kind of column and not in the row.
        QCOMPARE(grid.FontColor(2, 1), negative);
        // The rule has to hold for later writes too, both as text here and as an amount through
        // SetMoneyCell below.
        grid.SetCells(1, 2, QStringLiteral("-12.5"));
        QVERIFY(grid.FontColor(1, 2) != negative);
        grid.SetMoneyCell(1, 2, Money(-3));
        QVERIFY(grid.FontColor(1, 2) != negative);
        // a page's own mark of a fault (more sold than held) stays its own
        grid.SetFontColor(1, 2, negative);
        QCOMPARE(grid.FontColor(1, 2), negative);

        // Going back to plain drops the quantity mark. Made a money column with four places again,
        // the column colours -50 as negative.
        grid.SetMoneyColumn(1, -1);
        QVERIFY(!grid.IsQuantityColumn(1));
        grid.SetMoneyColumn(1, 4);
        grid.SetCells(1, 1, QStringLiteral("-50"));
        QCOMPARE(grid.FontColor(1, 1), negative);
    }

    void mergedCellsFollowRows()
    {
        VtGrid grid;
        Fill(grid, {"a", "b", "c"}, {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
        // The arguments are column, row, width and height, and CellSpan answers as columns by
        // rows. The block covers columns 1 and 2 in rows 1 and 2; only its top-left cell is not
        // covered.
        grid.MergeCells(1, 1, 2, 2);
        QCOMPARE(grid.CellSpan(1, 1), QSize(2, 2));
        QVERIFY(grid.IsCoveredCell(2, 1));
        QVERIFY(grid.IsCoveredCell(1, 2));
        QVERIFY(!grid.IsCoveredCell(1, 1));
        QCOMPARE(grid.CellSpan(2, 2), QSize(1, 1));
        // Qt's own span takes the row first and counts from 0 below the header, so grid row 1 is
        // row 0 here.
        QCOMPARE(grid.columnSpan(0, 1), 2);

        grid.InsertRows(1, 1); // a row above moves the block down
        QCOMPARE(grid.CellSpan(1, 2), QSize(2, 2));
        QVERIFY(!grid.IsCoveredCell(1, 1));
        // The block now stands at rows 2 and 3, so a row inserted at 3 falls inside it and it
        // grows to three rows.
        grid.InsertRows(3, 1); // a row inside makes it taller
        QCOMPARE(grid.CellSpan(1, 2), QSize(2, 3));
        // Takes rows 3 and 4 out of a block on rows 2 to 4. One row is left, two columns wide, so
        // it is still a block.
        grid.RemoveRows(3, 2); // rows inside go away
        QCOMPARE(grid.CellSpan(1, 2), QSize(2, 1));
        // A block belongs to its top-left cell; when that row is removed, the cells that were
        // covered become ordinary ones again.
        grid.RemoveRows(2, 1); // the top-left row goes: the block goes
        QCOMPARE(grid.CellSpan(1, 2), QSize(1, 1));
        QVERIFY(!grid.IsCoveredCell(2, 2));

        grid.MergeCells(1, 1, 2, 1);
        // Cut to one column, a block one row high is a single cell and so no block. Adding the
        // column again below must not bring the old one back.
        grid.SetColCount(2); // the block loses its second column
        QCOMPARE(grid.CellSpan(1, 1), QSize(1, 1));
        grid.SetColCount(3);
        QVERIFY(!grid.IsCoveredCell(2, 1));
    }

    void mergeReplacesOverlappingBlocks()
    {
        VtGrid grid;
        Fill(grid, {"a", "b", "c"}, {{"1", "2", "3"}, {"4", "5", "6"}});
        grid.MergeCells(0, 1, 2, 1);
        // The two blocks share cell (1, 1). The later one wins and the earlier is undone whole, so
        // (0, 1) is back to a single cell.
        grid.MergeCells(1, 1, 2, 2);
        QCOMPARE(grid.CellSpan(0, 1), QSize(1, 1));
        QCOMPARE(grid.CellSpan(1, 1), QSize(2, 2));
        grid.MergeCells(2, 2, 5, 5); // clipped to 1 x 1: no block, nothing replaced
        QCOMPARE(grid.CellSpan(1, 1), QSize(2, 2));
        QCOMPARE(grid.CellSpan(2, 2), QSize(1, 1));
        // Nine columns are cut to the three there are. The new block meets the 2 x 2 one in row 1,
        // which frees that block's second row as well.
        grid.MergeCells(0, 1, 9, 1); // clipped to the three columns
        QCOMPARE(grid.CellSpan(0, 1), QSize(3, 1));
        QCOMPARE(grid.CellSpan(1, 1), QSize(1, 1));
        QVERIFY(!grid.IsCoveredCell(1, 2));
        // Splitting at the top-left cell undoes the block, both in the grid's own record and in
        // the span Qt draws with.
        grid.SplitCells(0, 1);
        QCOMPARE(grid.CellSpan(0, 1), QSize(1, 1));
        QVERIFY(!grid.IsCoveredCell(1, 1));
        QCOMPARE(grid.columnSpan(0, 0), 1);
    }

    void filterConditions_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        // A condition without an operator or wildcard must equal the whole cell; a part is matched
        // only with a star, as two rows below.
        QTest::newRow("plain is whole cell") << "现金" << "现金" << true;
        QTest::newRow("plain not part") << "现金" << "现金账户" << false;
        QTest::newRow("star") << "现金*" << "现金账户" << true;
        // The question mark stands for one character, and case is ignored.
        QTest::newRow("question") << "a?c" << "ABC" << true;
        QTest::newRow("slash in text") << "*" << "a/b" << true;
        // Signs with a meaning in regular expressions are taken as they are: "1+1" matches itself
        // and, in the next row, not "11".
        QTest::newRow("regex chars literal") << "1+1" << "1+1" << true;
        QTest::newRow("regex chars no match") << "1+1" << "11" << false;
        QTest::newRow("equal") << "=abc" << "ABC" << true;
        // Where both sides are numbers they are compared as numbers, so 10.0 equals 10 and "<>10"
        // does not match it. For the same reason 10 is greater than 9 in the next row, which as
        // text it would not be.
        QTest::newRow("not equal") << "<>10" << "10.0" << false;
        QTest::newRow("greater number") << ">9" << "10" << true;
        QTest::newRow("greater text") << ">b" << "a" << false;
        QTest::newRow("less equal") << "<=10" << "10" << true;
        // The separator in the condition is read too: 999 is less than 1000, while as text "999"
        // would come after "1,000".
        QTest::newRow("greater equal") << ">=1,000" << "999" << false;
        QTest::newRow("less") << "<0" << "-3" << true;
    }
    void filterConditions()
    {
        QFETCH(QString, condition);
        QFETCH(QString, text);
        QFETCH(bool, match);
        QCOMPARE(VtGrid::MatchFilterCondition(condition, text), match);
    }

    void filterHidesRows()
    {
        VtGrid grid;
        Fill(grid, {"类型", "金额"}, {{"10", "1"}, {"11", "2"}, {"10", "3"}});
        // Setting a condition hides nothing yet. The rows change when the filter is made active,
        // and switching it off shows them all again.
        grid.SetFilter(0, QStringLiteral("10"));
        QVERIFY(grid.RowVisible(2)); // not active yet
        grid.SetFilterActive(true);
        QVERIFY(grid.RowVisible(1));
        QVERIFY(!grid.RowVisible(2));
        QVERIFY(grid.RowVisible(3));
        grid.SetFilterActive(false);
        QVERIFY(grid.RowVisible(2));
    }

    void findWalksTheShownCells()
    {
        VtGrid grid;
        Fill(grid, {"代码", "人员", "备注"},
             {{"ab1", "张三", "AB"}, {"x", "李四", "none"}, {"y", "ab", "ab"}, {"z", "王五", "-"}});
        // The hidden column holds "ab1" in row 1, so a search that looked there would stop at
        // column 0 first.
        grid.SetColWidths(0, 0); // hidden key column
        QSignalSpy rows(&grid, &VtGrid::RowChanged);
        // Results are points of column and row, and column -1 searches the whole grid. The walk
        // goes along each row from left to right and then down, and ignores case: "AB" in row 1,
        // then both cells of row 3.
        QCOMPARE(grid.FindFirst(QStringLiteral("ab"), -1, false), QPoint(2, 1));
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.FindNext(), QPoint(1, 3));
        QCOMPARE(grid.Row(), 3);
        QCOMPARE(grid.FindNext(), QPoint(2, 3));
        QVERIFY(grid.SearchActive());
        // Past the last match the answer is (-1, -1) and the search is over; asking again gives
        // the same and does not start from the top.
        QCOMPARE(grid.FindNext(), QPoint(-1, -1));
        QVERIFY(!grid.SearchActive());
        QCOMPARE(grid.FindNext(), QPoint(-1, -1));

        // Backwards, the same three matches come in exactly the opposite order.
        QCOMPARE(grid.FindFirst(QStringLiteral("ab"), -1, true), QPoint(2, 3));
        QCOMPARE(grid.FindNext(), QPoint(1, 3));
        QCOMPARE(grid.FindNext(), QPoint(2, 1));
        QCOMPARE(grid.FindNext(), QPoint(-1, -1));

        // With a column given, matches in other columns are passed over, so just the one in row 3
        // is found.
        QCOMPARE(grid.FindFirst(QStringLiteral("AB"), 1, false), QPoint(1, 3));
        QCOMPARE(grid.FindNext(), QPoint(-1, -1));
        QCOMPARE(grid.FindFirst(QStringLiteral("ab1"), 0, false), QPoint(-1, -1)); // hidden column

        // This condition hides row 3, whose second cell is "ab"; its two matches must then drop
        // out of the walk.
        grid.SetFilter(1, QStringLiteral("<>ab"));
        grid.SetFilterActive(true);
        QCOMPARE(grid.FindFirst(QStringLiteral("ab"), -1, false), QPoint(2, 1));
        QCOMPARE(grid.FindNext(), QPoint(-1, -1)); // row 3 is filtered out
        // A match becomes the current row, so searching also reports RowChanged to whoever
        // listens.
        QVERIFY(rows.count() > 0);
    }

    void checkBoxes()
    {
        VtGrid grid;
        Fill(grid, {"选择", "名称"}, {{"", "甲"}, {"", "乙"}});
        QSignalSpy clicks(&grid, &VtGrid::CheckBoxClick);
        grid.AddCheckBox(0, 1, true);
        bool state = false;
        // The return value says whether the cell has a box at all; the state comes back through
        // the last argument and counts only when the answer is true.
        QVERIFY(grid.GetCheckBoxState(0, 1, state));
        QVERIFY(state);
        QVERIFY(!grid.GetCheckBoxState(0, 2, state));
        QVERIFY(state); // untouched
        grid.SetCheckBoxState(0, 1, false);
        QVERIFY(grid.GetCheckBoxState(0, 1, state));
        QVERIFY(!state);
        QCOMPARE(clicks.count(), 0); // only the user's clicks are reported
        grid.CellItem(0, 1)->setCheckState(Qt::Checked); // what a click on the box does
        QCOMPARE(clicks.count(), 1);
        // The signal carries the row second and the new state third.
        QCOMPARE(clicks.at(0).at(1).toInt(), 1);
        QCOMPARE(clicks.at(0).at(2).toBool(), true);
        // Sorting down by name swaps the two rows. The checked box moves to row 2 with its record,
        // and moving it must not be reported as a click.
        grid.SortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(grid.GetCheckBoxState(0, 2, state));
        QVERIFY(state);
        grid.RemoveCheckBox(0, 2);
        QVERIFY(!grid.HasCheckBox(0, 2));
    }

    void clicksReportRowsAsPagesNumberThem()
    {
        VtGrid grid;
        Fill(grid, {"代码", "名称"}, {{"1", "甲"}, {"2", "乙"}});
        grid.resize(300, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // These spies check the numbers a page receives: the row comes first and counts the header
        // as 0, so the second record is row 2.
        QSignalSpy clicks(&grid, &VtGrid::ClickCell);
        QSignalSpy rows(&grid, &VtGrid::RowChanged);
        QSignalSpy right(&grid, &VtGrid::RightClickCell);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, 1, 2));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 2);
        QCOMPARE(clicks.at(0).at(1).toInt(), 1);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.at(0).at(0).toInt(), 2);
        QCOMPARE(grid.Row(), 2);
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, CellCenter(grid, 0, 1));
        QCOMPARE(right.count(), 1);
        QCOMPARE(right.at(0).at(0).toInt(), 1);
        QCOMPARE(grid.Row(), 1); // a right click selects the row as well
        // A point near the bottom of the viewport, below the two rows. The right click is still
        // reported, so a page can offer its menu there, but with row -1.
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, QPoint(10, grid.viewport()->height() - 5));
        QCOMPARE(right.count(), 2);
        QCOMPARE(right.at(1).at(0).toInt(), -1);
    }

    void navigationKeysAreReported()
    {
        VtGrid grid;
        Fill(grid, {"代码"}, {{"1"}, {"2"}});
        QSignalSpy keys(&grid, &VtGrid::NavigationKeyUp);
        // Sent as releases without a press, since the signal comes on key up. Down and PageUp
        // count, the letter does not.
        QTest::keyRelease(&grid, Qt::Key_Down);
        QTest::keyRelease(&grid, Qt::Key_A);
        QTest::keyRelease(&grid, Qt::Key_PageUp);
        QCOMPARE(keys.count(), 2);
    }

    void copyTakesTheShownColumns()
    {
        VtGrid grid;
        Fill(grid, {"代码", "名称", "金额"}, {{"7", "甲", "1.00"}, {"8", "乙", "2.00"}});
        // Hides the key column, so the copied text must begin with the name and leave out the 8.
        // Cells are joined by tabs with no line end after the last.
        grid.SetColWidths(0, 0);
        grid.SelectRow(2);
        QCOMPARE(grid.SelectedText(), QStringLiteral("乙\t2.00"));
        grid.CopyToClipboard();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("乙\t2.00"));
    }

    void columnWidthsRoundTripThroughTheFile()
    {
        TTempHome home;
        const QString file = home.Path() + QStringLiteral("/19201080.gcw2");
        {
            // Puts another grid's section into the file first, to see at the end that saving one
            // grid leaves the widths of the others alone.
            TVtIniFile other(file);
            other.WriteInteger(QStringLiteral("PTOTHERPAGEGRIDMASTER"), QStringLiteral("Col0"), 11);
            other.UpdateFile();
        }
        VtGrid grid;
        Fill(grid, {"a", "b", "c"}, {});
        grid.SetColWidths(0, 40);
        // The hidden column is saved as 0, so it comes back hidden and not at some default width.
        grid.SetColWidths(1, 0);
        grid.SetColWidths(2, 120);
        grid.SetColumnSizeStore(file, QStringLiteral("PTWASTEBOOKPAGEGRIDMASTER"));
        QVERIFY(grid.SaveColumnSizes());
        const TVtIniFile ini(file);
        // The widths by column number, and beside them the set of columns
        // they were kept for.
        QCOMPARE(ini.ReadSection(QStringLiteral("PTWASTEBOOKPAGEGRIDMASTER")),
                 QStringList({"Col0", "Col1", "Col2", "ColCount", "ColNames"}));
        QCOMPARE(ini.ReadInteger(QStringLiteral("PTWASTEBOOKPAGEGRIDMASTER"), QStringLiteral("ColCount"), -1), 3);
        QCOMPARE(ini.ReadInteger(QStringLiteral("PTWASTEBOOKPAGEGRIDMASTER"), QStringLiteral("Col1"), -1), 0);
        QCOMPARE(ini.ReadInteger(QStringLiteral("PTWASTEBOOKPAGEGRIDMASTER"), QStringLiteral("Col2"), -1), 120);
        QCOMPARE(ini.ReadInteger(QStringLiteral("PTOTHERPAGEGRIDMASTER"), QStringLiteral("Col0"), -1), 11);

        VtGrid again;
        Fill(again, {"a", "b", "c"}, {});
        // The section is given in lower case here, though it was saved in upper case; the widths
        // must be found all the same.
        again.SetColumnSizeStore(file, QStringLiteral("ptwastebookpagegridmaster"));
        again.LoadColumnSizes();
        QCOMPARE(again.ColWidths(0), 40);
        QCOMPARE(again.ColWidths(1), 0);
        QCOMPARE(again.ColWidths(2), 120);
        again.SetSaveColumnSizesOnDestroy(false);

        // Another set of columns (one more) takes none of them: by number
        // they would hide and squeeze the wrong columns.
        VtGrid other;
        Fill(other, {"a", "b", "c", "d"}, {});
        // The widths before loading are noted, as the test cannot know the defaults; after loading
        // they must be unchanged. The file was kept for three columns and this grid has four.
        QVector<int> own;
        for (int c = 0; c < 4; ++c)
            own << other.ColWidths(c);
        other.SetColumnSizeStore(file, QStringLiteral("ptwastebookpagegridmaster"));
        other.LoadColumnSizes();
        for (int c = 0; c < 4; ++c)
            QCOMPARE(other.ColWidths(c), own[c]);
        // Keeps this grid from writing its four columns to the file when it is destroyed at the
        // end of the test.
        other.SetSaveColumnSizesOnDestroy(false);
    }

    void missingOrUnreadableFileKeepsWidths()
    {
        TTempHome home;
        VtGrid grid;
        Fill(grid, {"a"}, {});
        grid.SetColWidths(0, 55);
        grid.SetSaveColumnSizesOnDestroy(false);
        // Naming a file that does not exist is no error: loading finds nothing and the width stays
        // 55.
        grid.SetColumnSizeStore(home.Path() + QStringLiteral("/none.gcw2"), QStringLiteral("S"));
        grid.LoadColumnSizes();
        QCOMPARE(grid.ColWidths(0), 55);
        // A folder cannot be read or written as a file. Loading leaves the width alone, while
        // saving reports the failure by returning false.
        grid.SetColumnSizeStore(home.Path(), QStringLiteral("S")); // a folder
        grid.LoadColumnSizes();
        QCOMPARE(grid.ColWidths(0), 55);
        QVERIFY(!grid.SaveColumnSizes());
    }

    void widthsAreSavedWhenTheGridGoes_data()
    {
        QTest::addColumn<bool>("saveOnDestroy");
        QTest::addColumn<bool>("preference");
        QTest::addColumn<bool>("written");
        // The widths are written only if both the grid's own switch and the user's preference are
        // on; either one off leaves no file.
        QTest::newRow("on") << true << true << true;
        QTest::newRow("switched off") << false << true << false;
        QTest::newRow("preference off") << true << false << false;
    }
    void widthsAreSavedWhenTheGridGoes()
    {
        QFETCH(bool, saveOnDestroy);
        QFETCH(bool, preference);
        QFETCH(bool, written);
        TTempHome home;
        TVtProgram program;
        program.SetAutoSaveGridColWidth(preference);
        // The grid reads the preference from this global object, so it has to be in place before
        // the grid is destroyed in the block below.
        SetVtProgramObject(&program);
        const QString file = home.Path() + QStringLiteral("/13660768.gcw2");
        {
            // Nothing here calls SaveColumnSizes. The file can only come from the grid's
            // destructor, which runs at the end of this block while the program object is still
            // set.
            VtGrid grid;
            Fill(grid, {"a"}, {});
            grid.SetColWidths(0, 33);
            grid.SetSaveColumnSizesOnDestroy(saveOnDestroy);
            grid.SetColumnSizeStore(file, QStringLiteral("S"));
        }
        // Cleared before the checks, because a failed one returns at once and would leave the
        // global pointing at a local object that is gone.
        SetVtProgramObject(nullptr);
        QCOMPARE(QFile::exists(file), written);
        if (written)
            QCOMPARE(TVtIniFile(file).ReadInteger(QStringLiteral("S"), QStringLiteral("Col0"), -1), 33);
    }
};

VT_TEST_CLASS(TestVtGrid)
#include "tst_grid.moc"
