// The money grids of the dialogs, typed into cell by cell as a user types:
// what a grid shows is what the ledger gets, "1,000" as much as "1000", and
// the money lines add up to the figures the dialog shows.
#include "VtKindTestKit.h"

#include "SplitTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtDecimalCommaLocale.h"
#include "VtSummary.h"
#include "VtTransactRightDebt.h"

#include <QLabel>
#include <optional>

using namespace entrytest;

namespace {

// Columns of gridmain as the tests use them: the account or category in 1, the amount in 2. Data
// rows count from 1 too.
constexpr int kColName = 1;
constexpr int kColAmount = 2;

// The net (debit less credit) of every line the record wrote, by account or
// category, in name order: "bank=-500 cash=-1000 ...".
QString Nets(KindBook &b, int billId)
{
    QStringList nets;
    // Accounts and categories are both posted under AcctID, so one grouping covers the two. Money
    // leaving an account comes out negative: a split of 1,000 and 40 paid in cash gives
    // cash=-1040.
    auto q = b.book->OpenSql(QStringLiteral("SELECT AcctID,SUM(Debit-Credit) FROM TranBill WHERE BillID=:B"
                                            " GROUP BY AcctID"),
                             QVariantList{billId});
    for (q->First(); !q->Eof(); q->Next())
        nets << b.Name(NullToInt(q->Fields(0).Value())) + QLatin1Char('=')
                    + NullToCurr(q->Fields(1).Value()).ToString();
    b.book->CloseSql(q);
    // The query sets no order, so the finished texts are sorted to make the result comparable with
    // a fixed string. Latin names come before Chinese ones.
    nets.sort();
    return nets.join(QLatin1Char(' '));
}

// Names for the categories the records here post to.
void NameCategories(KindBook &b)
{
    TInexCategory *categories = b.G()->InexCategoryList();
    for (const char *name : {"日常用品", "水果零食"})
        b.names.insert(categories->GetIDByName(QString::fromUtf8(name)), QString::fromUtf8(name));
    b.names.insert(b.Category(942), QStringLiteral("buy"));
    b.names.insert(b.Category(934), QStringLiteral("collected"));
    b.names.insert(b.Category(107), QStringLiteral("interest"));
}

} // namespace

class TestMoneyGrids : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }
    // Closes what a refused save left on screen, so that one row's balloon is not read as the next
    // one's.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    // The rows come in pairs that differ only in the thousands separator and expect the same
    // cells, total and ledger lines. An amount cut off at the comma would show in all three.
    void theGridShowsWhatIsPosted_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("rows");  // name and amount of each grid row, as typed
        QTest::addColumn<QStringList>("shown"); // the amount cells as the grid shows them
        QTest::addColumn<QString>("total");     // the dialog's total, as shown
        QTest::addColumn<QString>("nets");      // the record's lines
        QTest::addColumn<bool>("decimalComma"); // typed on a decimal-comma system
        const QStringList valuableShown{"1,000.00", "500.00"};
        // Cash gives 1,000 and the bank 500; the sum of 1,500 stands on the house account and on
        // the buy category.
        const QString valuableNets = "bank=-500 buy=1500 cash=-1000 住房=1500";
        QTest::newRow("valuable bought from two accounts, 1,000")
            << int(ttValuableBuy) << QStringList{"现金", "1,000", "工资卡", "500"} << valuableShown << "1,500.00"
            << valuableNets << false;
        QTest::newRow("valuable bought from two accounts, 1000")
            << int(ttValuableBuy) << QStringList{"现金", "1000", "工资卡", "500"} << valuableShown << "1,500.00"
            << valuableNets << false;
        const QStringList splitShown{"1,000.00", "40.00"};
        // The two categories take 1,000 and 40, and cash pays the sum of 1,040 in one line.
        const QString splitNets = "cash=-1040 日常用品=1000 水果零食=40";
        QTest::newRow("split, 1,000") << int(ttSplit) << QStringList{"日常用品", "1,000", "水果零食", "40"}
                                      << splitShown << "支出合计：1,040.00" << splitNets << false;
        QTest::newRow("split, 1000") << int(ttSplit) << QStringList{"日常用品", "1000", "水果零食", "40"}
                                     << splitShown << "支出合计：1,040.00" << splitNets << false;
        // Principal 1,300 and interest 10 collected into two accounts.
        const QStringList gatherShown{"1,200.00", "110.00"};
        // The accounts receive 1,200 + 110 = 1,310. Of that 1,300 takes down the loan and 10 is
        // interest, which is why the loan falls by less than was received.
        const QString gatherNets = "bank=110 cash=1200 collected=-1300 interest=-10 loan=-1300";
        QTest::newRow("collection with interest, 1,200")
            << int(ttGather) << QStringList{"现金", "1,200", "工资卡", "110"} << gatherShown << "1,310.00"
            << gatherNets << false;
        QTest::newRow("collection with interest, 1200")
            << int(ttGather) << QStringList{"现金", "1200", "工资卡", "110"} << gatherShown << "1,310.00"
            << gatherNets << false;
        // Cents typed on a German system read as under zh_CN.
        QTest::newRow("split with cents, decimal-comma locale")
            << int(ttSplit) << QStringList{"日常用品", "1,000.25", "水果零食", "40.5"}
            << QStringList{"1,000.25", "40.50"} << "支出合计：1,040.75" << "cash=-1040.75 日常用品=1000.25 水果零食=40.5"
            << true;
    }
    void theGridShowsWhatIsPosted()
    {
        QFETCH(int, type);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, shown);
        QFETCH(QString, total);
        QFETCH(QString, nets);
        QFETCH(bool, decimalComma);
        // Held in an optional so that the locale is changed only for the rows that ask for it, and
        // for no longer than this test. It is set before the book and the dialog are created.
        std::optional<vttest::TDecimalCommaLocale> german;
        if (decimalComma) {
            german.emplace();
            VT_REQUIRE_DECIMAL_COMMA(*german);
        }
        KindBook b;
        NameCategories(b);
        // A loan of 1,300 to collect.
        if (type == int(ttGather)) {
            // The loan is a record of its own, dated a month before the collection. Nets() selects
            // by BillID, so this posting does not show up in the figures compared below.
            TRightDebtLendTransact lend(b.G());
            lend.SetTranDate(Day(2024, 2, 1));
            lend.SetAcctIDA(b.loan->ID());
            lend.SetDebitA(Amount("1300"));
            lend.AcctList = QStringList{QString::number(b.bank->ID())};
            lend.AmountList = QStringList{QStringLiteral("1300")};
            b.Post(lend);
        }
        AnsweringMessages messages;
        // Filled while the dialog is open and compared after it has closed, when its widgets can
        // no longer be read.
        QStringList cells;
        QString dialogTotal;
        QString balloon;
        DialogRunner runner([&](TTransactForm &f) {
            auto *grid = Find<VtGrid>(f, "gridmain");
            switch (type) {
            case ttValuableBuy:
                // The field vclacctida takes the other side of the grid's lines: the house being
                // bought, the cash that pays for the split, or the loan being collected.
                PickFromList(f, "vclacctida", QStringLiteral("住房"));
                Tick(f, "cbxmultiacct");
                // Ticked before the cells are typed, because the accounts are entered in the grid
                // only in multi-account mode. The split uses its grid without it.
                break;
            case ttSplit:
                PickFromList(f, "vclacctida", QStringLiteral("现金"));
                break;
            // Only ttGather gets here, as the data rows name no fourth type.
            default:
                PickFromList(f, "vclacctida", QStringLiteral("借给小王"));
                Tick(f, "cbxmultiacct");
                break;
            }
            // The list holds name and amount in turn, so index 0 goes to grid row 1 and index 2 to
            // row 2. The bound skips a name left without an amount.
            for (int i = 0; i + 1 < rows.size(); i += 2) {
                EditGridCell(grid, kColName, i / 2 + 1, rows[i]);
                EditGridCell(grid, kColAmount, i / 2 + 1, rows[i + 1]);
                // Read back once the edit is done, so this is the formatted text: "1000" typed
                // gives "1,000.00".
                cells << ShownCellText(grid, kColAmount, i / 2 + 1);
            }
            if (type == int(ttGather)) {
                // Principal and interest have fields of their own here, and the grid must account
                // for their sum: 1,300 + 10 = 1,310.
                TypeInto(f, "vclamounta", QStringLiteral("1300"));
                TypeInto(f, "vclfee", QStringLiteral("10"));
                // Leaves the last field so that its value is taken over before the sum label is
                // read.
                LeaveField();
                dialogTotal = Find<QLabel>(f, "lblbxsum")->text();
            } else if (type == int(ttSplit)) {
                // The summary line holds several figures set apart by VtSummaryGap(), and the
                // expense total is the second. The cast holds because ttSplit opens this form.
                dialogTotal = VtSummaryText(static_cast<TSplitTransactForm &>(f).lblsum)
                                  .split(VtSummaryGap())
                                  .value(1);
            } else {
                // In this dialog the total is the value of the amount field itself, formatted here
                // to compare with the other two.
                dialogTotal = VtFormatMoney(Money::FromDouble(f.vclamounta->Value()));
            }
            Press(f, "vclconfirm");
            // Kept as the failure message below: if the save is refused, it tells why.
            balloon = LastBalloonText(f);
        });
        auto entry = CreateTransact(TTranType(type));
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY2(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), qPrintable(balloon));
        QCOMPARE(cells, shown);
        QCOMPARE(dialogTotal, total);
        // The record's ID is read after the save, and the ledger lines are fetched from the book
        // rather than from the dialog.
        QCOMPARE(Nets(b, entry->BillID()), nets);
    }

    // A cell whose text reads as no amount ("12,5" is neither 12.5 nor 125)
    // is refused at the save, never left out or taken for 0.
    void anAmountThatDoesNotReadIsRefused_data()
    {
        // Both grids are tried: accounts in the multi-account grid, categories in the split.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("multi-account grid") << int(ttValuableBuy) << "现金";
        QTest::newRow("split") << int(ttSplit) << "日常用品";
    }
    void anAmountThatDoesNotReadIsRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        KindBook b;
        AnsweringMessages messages;
        QString balloon;
        QString shown;
        DialogRunner runner([&](TTransactForm &f) {
            auto *grid = Find<VtGrid>(f, "gridmain");
            if (type == int(ttSplit)) {
                PickFromList(f, "vclacctida", QStringLiteral("现金"));
            } else {
                PickFromList(f, "vclacctida", QStringLiteral("住房"));
                Tick(f, "cbxmultiacct");
            }
            // Row 1 is valid, so the refusal can only come from row 2. The split needs a category
            // here instead of an account and gets it further down.
            EditGridCell(grid, kColName, 1, QStringLiteral("工资卡"));
            EditGridCell(grid, kColAmount, 1, QStringLiteral("300"));
            EditGridCell(grid, kColName, 2, name);
            EditGridCell(grid, kColAmount, 2, QStringLiteral("12,5"));
            if (type == int(ttSplit))
                EditGridCell(grid, kColName, 1, QStringLiteral("水果零食"));
            // The text must stay as typed: a cell turned into 12.50 or 125.00 would hide from the
            // user what is being refused.
            shown = ShownCellText(grid, kColAmount, 2);
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
        });
        auto entry = CreateTransact(TTranType(type));
        // The false result and the record count of 0 belong together: the valid 300 in row 1 must
        // not be saved on its own either.
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(shown, QStringLiteral("12,5"));
        QCOMPARE(balloon, QStringLiteral("第2行：金额必须是有效的数字"));
        QCOMPARE(entrytest::RecordCount(b), 0);
    }

    // A row typed in part (an amount without its account, a category
    // without its amount) is refused at its row, never left out: the
    // record would move less than was typed.
    void aRowTypedInPartIsRefusedAtItsRow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");   // row 2's first cell
        QTest::addColumn<QString>("amount"); // row 2's amount
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<int>("current"); // the cell made current
        // An empty name or amount in these rows means that the cell is not touched at all. The
        // cell expected to be current is the one left blank: the name in the first case, the
        // amount in the second.
        QTest::newRow("multi-account grid, an amount without its account")
            << int(ttValuableBuy) << QString() << "200" << QStringLiteral("第2行请选择账户！") << kColName;
        QTest::newRow("split, a category without its amount")
            << int(ttSplit) << QStringLiteral("水果零食") << QString() << QStringLiteral("第2行请输入金额！") << kColAmount;
    }
    void aRowTypedInPartIsRefusedAtItsRow()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, balloon);
        QFETCH(int, current);
        KindBook b;
        AnsweringMessages messages;
        QString shownBalloon;
        QString cell;
        DialogRunner runner([&](TTransactForm &f) {
            auto *grid = Find<VtGrid>(f, "gridmain");
            // Row 1 is filled in completely with 300 in both cases, so that just row 2 is in
            // question.
            if (type == int(ttSplit)) {
                PickFromList(f, "vclacctida", QStringLiteral("现金"));
                EditGridCell(grid, kColName, 1, QStringLiteral("日常用品"));
            } else {
                PickFromList(f, "vclacctida", QStringLiteral("住房"));
                Tick(f, "cbxmultiacct");
                EditGridCell(grid, kColName, 1, QStringLiteral("工资卡"));
            }
            EditGridCell(grid, kColAmount, 1, QStringLiteral("300"));
            if (!name.isEmpty())
                EditGridCell(grid, kColName, 2, name);
            if (!amount.isEmpty())
                EditGridCell(grid, kColAmount, 2, amount);
            Press(f, "vclconfirm");
            shownBalloon = LastBalloonText(f);
            // Column and row of the current cell, read while the grid still exists. A refused save
            // must lead the user to the gap.
            cell = QStringLiteral("%1,%2").arg(grid->Col()).arg(grid->Row());
            // The refused save leaves the dialog open, so it is closed here without saving.
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(TTranType(type));
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(shownBalloon, balloon);
        // The row is always 2: "1,2" for the missing account and "2,2" for the missing amount.
        QCOMPARE(cell, QStringLiteral("%1,2").arg(current));
        QCOMPARE(entrytest::RecordCount(b), 0);
    }
};

VT_TEST_CLASS(TestMoneyGrids)
#include "tst_moneygrids.moc"
