/*
 * Checks what TTranToGrid writes into a register grid for one transaction. Apart from the last
 * case, which tests the search for an empty row alone, the cases build a fixture book, a grid
 * whose column names select the fields, and a transaction, then call TransactToGrid and compare
 * cell texts. The last two arguments of that call are the account whose register is shown and the
 * row. An update names its row, while an add here passes 0 and takes the first row without an ID.
 */
#include "VtTest.h"

#include "TransToGrid.h"
#include "VtGrid.h"
#include "VtTranUiBook.h"

using namespace tranui;

namespace {

// A register grid with the named columns (column 0 first).
void Columns(VtGrid &grid, const QStringList &names)
{
    // The count comes first, so that the headers, names and widths set below have columns to go
    // to.
    grid.SetColCount(int(names.size()));
    grid.SetHeaders(names);
    for (int c = 0; c < names.size(); ++c) {
        grid.SetColumnName(c, names[c]);
        grid.SetColWidths(c, 60);
    }
    // Row 0 holds the headers, so a count of 2 leaves one blank data row, row 1.
    grid.SetRowCount(2);
}

// Reads one row from column 0 on, so an expected list must follow the order of the names given to
// Columns.
QStringList RowTexts(const VtGrid &grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid.ColCount(); ++c)
        texts << grid.Cells(c, row);
    return texts;
}

} // namespace

class TestTranToGrid : public QObject
{
    Q_OBJECT

private slots:
    void addFillsOnlyTheGridsColumnsAndLeavesAnEmptyRow()
    {
        TranUiBook b;
        VtGrid grid;
        Columns(grid, {"tranid", "trandate", "debita"});
        // Row 1 now has an ID and no longer counts as empty, which forces the add to make a row of
        // its own.
        grid.SetCells(0, 1, QStringLiteral("5"));
        std::unique_ptr<TTransact> t = CreateTransact(ttIncome, b.G());
        SetInex(*t, b.cash->ID(), kSalary, "1234.5", "0", Day(2024, 3, 10));
        t->SetTranID(77);
        TTranToGrid::TransactToGrid(tstAccount, asAdd, *t, &grid, b.cash->ID(), 0);
        // From 2 rows, the add appends row 2 for the entry and then row 3 as the next blank one,
        // which gives 4.
        QCOMPARE(grid.RowCount(), 4);
        QCOMPARE(RowTexts(grid, 2), QStringList({"77", "2024-03-10", "1,234.50"}));
        QCOMPARE(RowTexts(grid, 3), QStringList({"", "", ""}));
    }

    void namesAreComparedExactly()
    {
        TranUiBook b;
        VtGrid grid;
        // TranDate differs from trandate in case only, and its cell is expected to stay blank
        // while the exactly named columns fill.
        Columns(grid, {"tranid", "TranDate", "acctida", "acctidb", "credita", "categoryname", "trancaption", "validflag"});
        std::unique_ptr<TTransact> t = CreateTransact(ttExpense, b.G());
        SetInex(*t, b.cash->ID(), kMeals, "0", "20");
        t->SetTranID(8);
        TTranToGrid::TransactToGrid(tstAccount, asUpdate, *t, &grid, b.cash->ID(), 1);
        // The missing second account reads 0, not blank, and the valid flag is written as -1.
        QCOMPARE(RowTexts(grid, 1),
                 QStringList({"8", "", "现金", "0", "20.00", "早午晚餐", "支出：早午晚餐", "-1"}));
        QCOMPARE(grid.RowCount(), 2); // an update adds no row
    }

    // A sale that computes a gain reads as the sale, as the journal and the
    // register's own rows caption it: its category names the gain line only.
    void aSaleWithAGainReadsAsTheSale()
    {
        TranUiBook b;
        VtGrid grid;
        Columns(grid, {"tranid", "trancaption"});
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuSell, b.G());
        t->SetAcctIDA(b.cash->ID());
        t->SetCategoryID(kSalary);
        t->SetTranID(12);
        TTranToGrid::TransactToGrid(tstAccount, asUpdate, *t, &grid, b.cash->ID(), 1);
        // The caption is the bare type name even though a category is set; an expense with a
        // category reads as type and category together.
        QCOMPARE(RowTexts(grid, 1), QStringList({"12", GetTranTypeName(ttSecuSell)}));
    }

    // Qt Test finds these rows by the _data suffix and runs the case below once for each of them.
    void furtherAccountShowsItsOwnAmount_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::newRow("credit") << int(ewCredit) << QString() << QStringLiteral("30.25");
        QTest::newRow("debit") << int(ewDebit) << QStringLiteral("30.25") << QString();
    }
    void furtherAccountShowsItsOwnAmount()
    {
        QFETCH(int, way);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        TranUiBook b;
        VtGrid grid;
        Columns(grid, {"tranid", "debita", "credita"});
        std::unique_ptr<TTransact> t = CreateTransact(ttExpense, b.G());
        SetInex(*t, b.cash->ID(), kMeals, "0", "100");
        t->SetTranID(9);
        t->SetCashEnterWay(TEnterWay(way));
        // AcctList and AmountList run in parallel: the card has 69.75 and the bank 30.25, together
        // the 100 of the entry. The register is the bank's, so 30.25 is expected, on the side that
        // the enter way names.
        t->AcctList = QStringList{QString::number(b.card->ID()), QString::number(b.bank->ID())};
        t->AmountList = QStringList{QStringLiteral("69.75"), QStringLiteral("30.25")};
        TTranToGrid::TransactToGrid(tstAccount, asAdd, *t, &grid, b.bank->ID(), 0);
        QCOMPARE(RowTexts(grid, 1), QStringList({"9", debit, credit}));
        QCOMPARE(grid.RowCount(), 2); // a further account's add appends no row
    }

    void editThatDropsTheAccountRemovesTheRow()
    {
        TranUiBook b;
        VtGrid grid;
        Columns(grid, {"tranid", "debita"});
        // One header row and three entries with the IDs 1, 9 and 3; the transaction under test
        // sits in row 2.
        grid.SetRowCount(4);
        grid.SetCells(0, 1, QStringLiteral("1"));
        grid.SetCells(0, 2, QStringLiteral("9"));
        grid.SetCells(0, 3, QStringLiteral("3"));
        std::unique_ptr<TTransact> t = CreateTransact(ttExpense, b.G());
        SetInex(*t, b.cash->ID(), kMeals, "0", "100");
        t->SetTranID(9);
        t->AcctList = QStringList{QString::number(b.card->ID())};
        t->AmountList = QStringList{QStringLiteral("100")};
        // The bank is neither the entry's own account nor in AcctList, so row 2 goes and the row
        // with ID 3 moves up into its place.
        TTranToGrid::TransactToGrid(tstAccount, asUpdate, *t, &grid, b.bank->ID(), 2);
        QCOMPARE(grid.RowCount(), 3);
        QCOMPARE(grid.Cells(0, 2), QStringLiteral("3"));
        // an add that does not touch the account writes nothing into the
        // empty row it takes
        TTranToGrid::TransactToGrid(tstAccount, asAdd, *t, &grid, b.bank->ID(), 0);
        // Rows 1 and 2 both have IDs after the removal, so the add has to append row 3, which then
        // stays blank.
        QCOMPARE(grid.RowCount(), 4);
        QCOMPARE(RowTexts(grid, 3), QStringList({"", ""}));
        // other actions write nothing either
        t->AcctList.clear();
        // Cash is the entry's own account, so the unchanged row 1 shows that the action, not the
        // account, stops the writing.
        TTranToGrid::TransactToGrid(tstAccount, asDelete, *t, &grid, b.cash->ID(), 1);
        QCOMPARE(grid.Cells(0, 1), QStringLiteral("1"));
    }

    void foreignExchangeRowInAForeignCurrencyRegister()
    {
        TranUiBook b;
        AddDollar(b.book, "7.1");
        VtGrid grid;
        const QStringList names = {"tranid", "trantype", "trandate", "trancaption", "curridaname", "debita",
                                   "objeidbname", "credita", "wparam", "price", "contactname", "comment", "payee"};
        Columns(grid, names);
        TTransact t(b.G());
        t.SetTranType(ttForeign);
        t.SetTranID(12);
        t.SetTranDate(Day(2024, 3, 9));
        t.SetAcctIDA(b.bank->ID());
        // 710 yuan against 100 dollars at 7.1, since 100 * 7.1 = 710.
        t.SetDebitA(Amount("710"));
        t.SetCreditB(Amount("100"));
        t.SetObjeIDB(kUSD);
        t.SetWParam(QStringLiteral("汇钞"));
        t.SetPrice(Amount("7.1"));
        t.SetPayee(QStringLiteral("中国银行"));
        t.SetComment(QStringLiteral("换汇"));
        TTranToGrid::TransactToGrid(tstAccount, asUpdate, t, &grid, b.bank->ID(), 1);
        const QString type = QString::number(int(ttForeign));
        // In an account register the payee text appears under contactname and the payee column
        // stays blank. The price gets four places, the amounts two.
        QCOMPARE(RowTexts(grid, 1),
                 QStringList({"12", type, "2024-03-09", GetTranTypeName(ttForeign), "人民币", "710.00", "美元", "100.00",
                              "汇钞", "7.1000", "中国银行", "换汇", ""}));
        // from another caller kind the same transaction is written whole
        TTranToGrid::TransactToGrid(tstNone, asUpdate, t, &grid, b.bank->ID(), 1);
        QCOMPARE(grid.Cells(names.indexOf("payee"), 1), QStringLiteral("中国银行"));
        QCOMPARE(grid.Cells(names.indexOf("debita"), 1), QStringLiteral("710.00"));
        // places the page gave a column stay
        grid.SetMoneyColumn(names.indexOf("price"), 2);
        TTranToGrid::TransactToGrid(tstNone, asUpdate, t, &grid, b.bank->ID(), 1);
        QCOMPARE(grid.Cells(names.indexOf("price"), 1), QStringLiteral("7.10"));
    }

    // GetEmptyRow also makes a row when it finds none: once row 1 has an ID it returns 2 and the
    // count goes from 2 to 3.
    void emptyRowIsTheFirstWithoutAnID()
    {
        VtGrid grid;
        Columns(grid, {"tranid"});
        QCOMPARE(TTranToGrid::GetEmptyRow(&grid), 1);
        grid.SetCells(0, 1, QStringLiteral("4"));
        QCOMPARE(TTranToGrid::GetEmptyRow(&grid), 2);
        QCOMPARE(grid.RowCount(), 3);
    }
};

VT_TEST_CLASS(TestTranToGrid)
#include "tst_transtogrid.moc"
