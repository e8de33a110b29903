// The split dialog through the launcher: parts typed into the grid cells
// through their in-place controls, the totals, the sides and the ledger.
#include "VtEntryTestKit.h"

#include "SplitTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtOjectCombo.h"
#include "VtSummary.h"
#include "VtTabWalk.h"
#include "VtTheme.h"

#include <QLabel>

using namespace entrytest;

namespace {

// Drives the split transaction dialog as a user would and checks both what it shows and what
// reaches the ledger. Each test makes a fresh EntryBook, hands a DialogRunner a lambda that works
// the form, and only then calls ShowTransactDlg, so the runner must be in place before the dialog
// opens. The lambda copies texts and cell contents into locals captured by reference, because the
// assertions run after the dialog has closed. EnterParts fills category and amount from row 1
// down, while Strike sends raw keys to test focus movement as well. Saved results are read back
// through the transaction object and through queries on the book.
void EnterParts(TSplitTransactForm &f, const QList<QStringList> &parts)
{
    int row = 1;
    for (const QStringList &part : parts) {
        EditGridCell(f.gridmain, 1, row, part[0]);
        EditGridCell(f.gridmain, 2, row, part[1]);
        ++row;
    }
}

// Keys as the user strikes them: each goes to whatever has the focus then
// (the grid, or the cell's control the grid opened).
void Strike(const QString &keys)
{
    // A space separates the tokens, so typed text cannot itself contain one; Tab, Enter and Esc
    // are key names, and other tokens are typed as text.
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Looked up again for each token, since the key before may have opened a cell's control,
        // closed one or moved to another cell.
        QWidget *to = QApplication::focusWidget();
        QVERIFY(to);
        // For plain text the focus is looked up again per character: in "150" the "1" may go to
        // the grid and open the amount cell, and "50" must then go to the control that opened.
        if (key == QLatin1String("Tab"))
            QTest::keyClick(to, Qt::Key_Tab);
        else if (key == QLatin1String("Enter"))
            QTest::keyClick(to, Qt::Key_Return);
        else if (key == QLatin1String("Esc"))
            QTest::keyClick(to, Qt::Key_Escape);
        else
            for (const QChar ch : key)
                TypeText(QApplication::focusWidget(), QString(ch));
    }
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data supplies the rows
// for the slot of the same name, which runs once per row and fetches its columns by name, so the
// names in addColumn and QFETCH must match.
class TestSplitDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test.
    void initTestCase() { RegisterAll(); }

    // No amount is typed here, so the form has to work it out from the parts: 100 of income less
    // 30 of expense gives 70. The saved split is then loaded again to show that the parts and
    // totals survive the round trip.
    void thePartsMakeTheTotalsAndTheRecord()
    {
        EntryBook b;
        AnsweringMessages messages;
        QString sum;
        QString amount;
        QString shownPart;
        DialogRunner runner([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            EnterParts(s, {{QStringLiteral("工资收入"), QStringLiteral("100")},
                           {QStringLiteral("早午晚餐"), QStringLiteral("30")}});
            // Read before the confirm, while the form still shows what the typed parts produced.
            sum = VtSummaryText(s.lblsum);
            amount = f.vclamounta->text();
            shownPart = ShownCellText(s.gridmain, 2, 1);
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttSplit);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // Income total, expense total and their difference, joined with the same gap the summary
        // label uses: 100 - 30 = 70.
        QCOMPARE(sum, QStringList({"收入合计：100.00", "支出合计：30.00", "差额：70.00"}).join(VtSummaryGap()));
        QCOMPARE(amount, QStringLiteral("70"));
        // A typed part shows as money; the cell keeps "100" for the save.
        QCOMPARE(shownPart, QStringLiteral("100.00"));
        // A positive net is money coming into the account, so 70 stands on the debit side and the
        // credit side stays zero.
        QCOMPARE(entry->DebitA(), Amount("70"));
        QCOMPARE(entry->CreditA(), Money());
        // One line for the cash account and one for each of the two parts.
        QCOMPARE(b.Lines(entry->TranID()).size(), 3);
        QCOMPARE(b.LineBalance(b.cash->ID()), Amount("70"));

        // Reopened: the parts in ledger order, the totals again.
        auto stored = CreateTransact(ttSplit);
        // Loaded into a new object, so the rows below come from the book and not from what the
        // first dialog left in memory.
        stored->LoadByID(entry->TranID());
        QStringList rows;
        QString reopenedSum;
        DialogRunner edit([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            // Reads one row beyond the two parts. An empty row gives just the joining space, which
            // is why the third expected entry is " ".
            for (int row = 1; row <= 3; ++row)
                rows << s.gridmain->Cells(1, row) + QLatin1Char(' ') + s.gridmain->Cells(2, row);
            reopenedSum = VtSummaryText(s.lblsum);
            Press(f, "vclcancel");
        });
        ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0);
        QCOMPARE(rows, (QStringList{QStringLiteral("工资收入 100"), QStringLiteral("早午晚餐 30"), QStringLiteral(" ")}));
        QCOMPARE(reopenedSum, sum);
    }

    // The expected value is "debit/credit" of the first account, so a single string covers both
    // sides.
    void theNetDecidesTheSides_data()
    {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("debitCredit");
        // Equal parts: a zero net counts as money coming in.
        QTest::newRow("zero net") << "30" << "30" << "0/0";
        // 10 - 40 = -30: the account pays, so 30 goes to the credit side without a sign and the
        // debit stays 0.
        QTest::newRow("money goes out") << "10" << "40" << "0/30";
    }
    void theNetDecidesTheSides()
    {
        QFETCH(QString, income);
        QFETCH(QString, expense);
        QFETCH(QString, debitCredit);
        EntryBook b;
        AnsweringMessages messages;
        QString balloon;
        DialogRunner runner([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            EnterParts(s, {{QStringLiteral("工资收入"), income}, {QStringLiteral("早午晚餐"), expense}});
            Press(f, "vclconfirm");
            // Kept so that, if the save is refused, the failure message below shows the dialog's
            // own reason.
            balloon = LastBalloonText(f);
        });
        auto entry = CreateTransact(ttSplit);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY2(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), qPrintable(balloon));
        QCOMPARE(entry->DebitA().ToString() + QLatin1Char('/') + entry->CreditA().ToString(), debitCredit);
    }

    // With a second account the amounts say how the total is shared, 60 + 40 against a part of
    // 100. The first amount must therefore stay at 60 and not be replaced by the net of 100.
    void aSecondAccountKeepsTheFirstAmount()
    {
        EntryBook b;
        AnsweringMessages messages;
        QString amount;
        DialogRunner runner([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            TypeInto(f, "vclamounta", QStringLiteral("60"));
            TypeInto(f, "vclamountb", QStringLiteral("40"));
            // Entered after the two amounts, so the grid's update has a typed amount it could
            // overwrite.
            EnterParts(s, {{QStringLiteral("工资收入"), QStringLiteral("100")}});
            amount = f.vclamounta->text();
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttSplit);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(amount, QStringLiteral("60"));
        QCOMPARE(b.LineBalance(b.cash->ID()), Amount("60"));
        QCOMPARE(b.LineBalance(b.bank->ID()), Amount("40"));
    }

    // The single part names no existing category, so there is nothing to book and the confirm gets
    // the general message without a row number. Compare aPartWithoutItsCategoryIsRefused, where
    // another part is valid and the message names the row.
    void onlyUnknownCategoriesAreRefused()
    {
        EntryBook b;
        AnsweringMessages messages;
        QString balloon;
        DialogRunner runner([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            EnterParts(s, {{QStringLiteral("不存在"), QStringLiteral("5")}});
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            // The refused confirm leaves the dialog open, so it has to be cancelled for
            // ShowTransactDlg to return, here with false.
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(ttSplit);
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), false);
        QCOMPARE(balloon, QStringLiteral("请输入收支！"));
    }

    // A refusal for want of a category keeps the typed amount and every
    // typed cell, and points at the line typed into; naming its category
    // there then saves what was typed.
    void theRefusalKeepsWhatWasTyped_data()
    {
        QTest::addColumn<int>("faultRow");
        QTest::addColumn<QString>("category");
        // The null category means the category cell is never touched, as opposed to holding text
        // that matches nothing.
        QTest::newRow("an amount without a category") << 1 << QString();
        // Rows 1 and 2 stay empty, so the dialog must point at row 3 and not simply at the first
        // row.
        QTest::newRow("a category that is none, third line") << 3 << QStringLiteral("不存在");
    }
    void theRefusalKeepsWhatWasTyped()
    {
        QFETCH(int, faultRow);
        QFETCH(QString, category);
        EntryBook b;
        AnsweringMessages messages;
        QString balloon;
        QString amountAfter;
        QStringList cellsAfter;
        QString current;
        bool gridFocused = false;
        DialogRunner runner([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            TypeInto(f, "vclamounta", QStringLiteral("300"));
            if (!category.isEmpty())
                EditGridCell(s.gridmain, 1, faultRow, category);
            EditGridCell(s.gridmain, 2, faultRow, QStringLiteral("300"));
            EditGridCell(s.gridmain, 4, faultRow, QStringLiteral("三月房租"));
            Press(f, "vclconfirm");
            // This and the reads below must come before the category is corrected, as they record
            // the state the refusal left behind.
            balloon = LastBalloonText(f);
            amountAfter = f.vclamounta->text();
            for (int col = 1; col <= 4; ++col)
                cellsAfter << s.gridmain->Cells(col, faultRow);
            current = QStringLiteral("%1,%2").arg(s.gridmain->Col()).arg(s.gridmain->Row());
            // The focus must be on the grid itself, with the cell merely current and no control
            // open in it.
            gridFocused = QApplication::focusWidget() == s.gridmain;
            // Only the category is supplied; the amount and note saved by the second confirm are
            // the ones typed before the refusal.
            EditGridCell(s.gridmain, 1, faultRow, QStringLiteral("早午晚餐"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttSplit);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(balloon, QStringLiteral("请输入收支！"));
        QCOMPARE(amountAfter, QStringLiteral("300"));
        // Columns 1 to 4 of the faulty row: category, amount, payee and note. The payee was never
        // typed, so it stays empty.
        QCOMPARE(cellsAfter, (QStringList{category, QStringLiteral("300"), QString(), QStringLiteral("三月房租")}));
        QCOMPARE(current, QStringLiteral("1,%1").arg(faultRow));
        QVERIFY(gridFocused);
        QCOMPARE(entry->CreditA(), Amount("300"));
        QCOMPARE(b.LineBalance(b.cash->ID()), Amount("-300"));
        // The note was typed on the part, so the lower bound on AcctID is there to pick the
        // category's line and pass over the cash line of the same transaction.
        const QString note = NullToStr(b.G()->SqlOneValue(
            QStringLiteral("SELECT d.Comment FROM TranBill a,TranDetail d WHERE a.DetailID=d.DetailID AND a.TranID=:T "
                           "AND a.AcctID>=:Low"),
            QVariantList{entry->TranID(), b.G()->Code().SC_InExLow()}));
        QCOMPARE(note, QStringLiteral("三月房租"));
    }

    // A part with an amount or a note but no category it can book to is
    // refused on its own line, never dropped: the typed total and every cell
    // stay; naming the category saves all that was typed.
    void aPartWithoutItsCategoryIsRefused_data()
    {
        QTest::addColumn<QString>("category");
        QTest::newRow("no category") << QString();
        QTest::newRow("a name that is no category") << QStringLiteral("不存在");
    }
    // Row 1 is whole and row 2 lacks a usable category. Saving row 1 alone would book 100 and
    // silently lose 50, so the first confirm has to be refused and the second, once the category
    // is named, has to book 150.
    void aPartWithoutItsCategoryIsRefused()
    {
        QFETCH(QString, category);
        EntryBook b;
        AnsweringMessages messages;
        QString balloon;
        QString amountAfter;
        QStringList cellsAfter;
        QString current;
        bool savedAtOnce = false;
        DialogRunner runner([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            EditGridCell(s.gridmain, 1, 1, QStringLiteral("早午晚餐"));
            EditGridCell(s.gridmain, 2, 1, QStringLiteral("100"));
            if (!category.isEmpty())
                EditGridCell(s.gridmain, 1, 2, category);
            EditGridCell(s.gridmain, 2, 2, QStringLiteral("50"));
            EditGridCell(s.gridmain, 4, 2, QStringLiteral("水果"));
            // Typed after the parts, so it is the user's own total, 100 + 50, that the refusal
            // must leave alone.
            TypeInto(f, "vclamounta", QStringLiteral("150"));
            Press(f, "vclconfirm");
            // Taken between the two confirms: a result other than 0 here would mean the dialog had
            // already accepted the split without row 2. The final return value alone could not
            // show that.
            savedAtOnce = f.result() != 0;
            balloon = LastBalloonText(f);
            amountAfter = f.vclamounta->text();
            for (int col = 1; col <= 4; ++col)
                cellsAfter << s.gridmain->Cells(col, 2);
            current = QStringLiteral("%1,%2").arg(s.gridmain->Col()).arg(s.gridmain->Row());
            EditGridCell(s.gridmain, 1, 2, QStringLiteral("水果零食"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttSplit);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY(!savedAtOnce);
        QCOMPARE(balloon, QStringLiteral("第2行请选择收支分类！"));
        QCOMPARE(amountAfter, QStringLiteral("150"));
        QCOMPARE(cellsAfter, (QStringList{category, QStringLiteral("50"), QString(), QStringLiteral("水果")}));
        QCOMPARE(current, QStringLiteral("1,2"));
        QCOMPARE(entry->CreditA(), Amount("150"));
        QCOMPARE(b.LineBalance(b.cash->ID()), Amount("-150"));
        // The cash line plus both parts, so row 2 was booked as a line of its own and not merged
        // or left out.
        QCOMPARE(b.Lines(entry->TranID()).size(), 3);
    }

    // From the keyboard alone: the grid reached with no cell current starts
    // at the first category cell, F2 opens its picker, Tab moves on and
    // typing opens the amount cell with the key typed.
    void theGridEditsFromTheKeyboard()
    {
        EntryBook b;
        AnsweringMessages messages;
        QString start;
        bool categoryEditor = false;
        bool amountEditor = false;
        QString amount;
        DialogRunner runner([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            // Takes away the current cell, so the position read next is the one the grid chooses
            // when Tab brings the focus to it.
            s.gridmain->setCurrentIndex(QModelIndex());
            s.gridmain->setFocus(Qt::TabFocusReason);
            start = QStringLiteral("%1,%2").arg(s.gridmain->Col()).arg(s.gridmain->Row());
            QTest::keyClick(s.gridmain, Qt::Key_F2);
            // An open control is what gives the link a non-null editor, so this records whether F2
            // opened the category picker.
            categoryEditor = s.controllink1->Editor() != nullptr;
            // Escape closes the picker but leaves cell 1,1 current, from where the Tab below moves
            // to the amount in column 2.
            if (QWidget *editor = QApplication::focusWidget())
                QTest::keyClick(editor, Qt::Key_Escape);
            QTest::keyClick(s.gridmain, Qt::Key_Tab);
            // Sent to the grid, not to a control: the key has to open the amount cell and also
            // arrive in it as its first character, which the final "5" proves.
            QTest::keyClick(s.gridmain, Qt::Key_5);
            amountEditor = s.ControlLink2->Editor() != nullptr;
            if (QWidget *editor = QApplication::focusWidget())
                QTest::keyClick(editor, Qt::Key_Return);
            // Read after Return has committed the control's text to the cell.
            amount = s.gridmain->Cells(2, 1);
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(ttSplit);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(start, QStringLiteral("1,1"));
        QVERIFY(categoryEditor);
        QVERIFY(amountEditor);
        QCOMPARE(amount, QStringLiteral("5"));
    }

    // The grid typed by keys alone, from the first category cell: Tab from a
    // row's last column goes on to the next row's category (never the row
    // number, where typing would be lost), Enter in a cell finishes it and
    // moves on, and Enter on the grid saves only rows that are whole. The
    // split stores every part typed, or is refused at the row left half
    // typed.
    void aSplitTypedByKeysStoresEveryPart_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<int>("lines");
        // Each fragment ends inside the amount cell, so three more Tabs pass payee and note and
        // reach the next row's category. The amounts add up to 150 + 105.50 + 30 = 285.5, and a
        // full split has 4 lines, the account's and three parts'.
        const QString rows[] = {QStringLiteral("早午晚餐 Tab 150"), QStringLiteral("日常用品 Tab 105.50"),
                                QStringLiteral("水果零食 Tab 30")};
        // The last Tab commits the 30 and moves on to the payee; Esc closes that cell, so that
        // Enter reaches the grid and saves.
        QTest::newRow("Tab past payee and note")
            << rows[0] + " Tab Tab Tab " + rows[1] + " Tab Tab Tab " + rows[2] + " Tab Esc Enter" << QString()
            << "285.5" << 4;
        // The same split with Enter in place of Tab. Inside a cell Enter only commits and moves
        // on; just the last one, struck after Esc, goes to the grid and saves.
        QTest::newRow("Enter through every cell")
            << QStringLiteral("早午晚餐 Enter 150 Enter Enter Enter 日常用品 Enter 105.50 Enter Enter Enter "
                              "水果零食 Enter 30 Enter Esc Enter")
            << QString() << "285.5" << 4;
        // Enter on the grid with the third amount missing opens that cell;
        // what is typed there then makes the row whole.
        QTest::newRow("Enter finishes a half-typed row")
            << rows[0] + " Tab Tab Tab " + rows[1] + " Tab Tab Tab 水果零食 Tab Esc Enter 30 Enter Esc Enter"
            << QString() << "285.5" << 4;
        // Saved by the button with the third amount missing: refused there.
        QTest::newRow("a row without its amount")
            << rows[0] + " Tab Tab Tab " + rows[1] + " Tab Tab Tab 水果零食 Tab Esc"
            << QStringLiteral("第3行请输入金额！") << QString() << 0;
        // Text typed where no category is picked is a part too.
        QTest::newRow("a row without its category")
            << rows[0] + " Tab Tab Tab " + rows[1] + " Tab Tab Tab rcyp Tab 30 Tab Esc"
            << QStringLiteral("第3行请选择收支分类！") << QString() << 0;
    }
    // An expected line count of 0 stands for a refusal: the test then wants the row's balloon and
    // no split in the book.
    void aSplitTypedByKeysStoresEveryPart()
    {
        QFETCH(QString, keys);
        QFETCH(QString, balloon);
        QFETCH(QString, credit);
        QFETCH(int, lines);
        EntryBook b;
        AnsweringMessages messages;
        QString shownBalloon;
        DialogRunner runner([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            s.gridmain->setFocus(Qt::TabFocusReason);
            // setCurrentCell takes the row first and counts from 0 without the header, whereas
            // Cells takes the column first and counts data rows from 1. This is therefore Cells(1,
            // 1), the first category.
            s.gridmain->setCurrentCell(0, 1);
            Strike(keys);
            // Still open with no result means the keys did not save. When they did, the form must
            // not be pressed again and shownBalloon stays empty, as those rows expect.
            if (f.result() == 0 && !f.isHidden()) {
                // Not saved by the keys: the button tries.
                Press(f, "vclconfirm");
                shownBalloon = LastBalloonText(f);
                // After a refusal the dialog has to be closed by hand, or ShowTransactDlg would
                // not return.
                if (f.result() == 0)
                    Press(f, "vclcancel");
            }
        });
        auto entry = CreateTransact(ttSplit);
        entry->SetTranDate(Day(2024, 3, 1));
        const bool saved = ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(shownBalloon, balloon);
        QCOMPARE(saved, lines > 0);
        if (saved) {
            QCOMPARE(entry->CreditA().ToString(), credit);
            QCOMPARE(b.Lines(entry->TranID()).size(), lines);
            // The parts are all expenses, so the cash account falls by exactly the credited sum.
            QCOMPARE(b.LineBalance(b.cash->ID()), -Amount(qPrintable(credit)));
        } else {
            // A refused split must leave nothing behind, including lines for the rows that were
            // whole.
            QCOMPARE(b.G()->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE TranType=:T"),
                                        QVariantList{int(ttSplit)}).toInt(),
                     0);
        }
    }

    // Tab walks the split as laid out (the fields, the parts' grid, the
    // second account and its amount, the rest, 更多 and the buttons) and
    // shows where it is at every stop; Escape with no cell open leaves the
    // dialog and saves nothing.
    void tabWalksTheSplitAsLaidOut()
    {
        VtApplyTheme();
        EntryBook b;
        AnsweringMessages messages;
        QString walk, misstep, blind;
        bool gridAfterAmount = false;
        DialogRunner runner([&](TTransactForm &f) {
            f.activateWindow();
            // Keyboard focus only works in the active window, so the walk must wait for the
            // activation, which is asynchronous.
            QVERIFY(QTest::qWaitForWindowActive(&f));
            auto &s = static_cast<TSplitTransactForm &>(f);
            const QList<QWidget *> round = vttest::TabRound(f.vcltrandate);
            QStringList names;
            for (QWidget *w : round)
                names << vttest::StopName(w);
            walk = names.join(QLatin1Char(' '));
            // Checks that the three stops directly follow one another, amount, grid, second
            // account, with nothing in between.
            gridAfterAmount = round.indexOf(s.gridmain) == round.indexOf(f.vclamounta) + 1
                              && round.indexOf(s.vclacctidb) == round.indexOf(s.gridmain) + 1;
            misstep = vttest::OutOfReadingOrder(&f, round,
                                                {f.pnlmain, f.vclexpand, f.vclconfirm, f.vclcontinueadd, f.vclcancel});
            blind = vttest::StopsShowingNothing(&f, round).join(QLatin1Char(' '));
            // Gives the dialog a part that could be booked, so that the empty TranRecord table at
            // the end shows Escape really discarded something.
            EnterParts(s, {{QStringLiteral("早午晚餐"), QStringLiteral("50")}});
            // Moves the focus out of the grid: in an open cell Escape would only undo that cell,
            // as escapeRestoresTheCell shows, and not leave the dialog.
            f.vclcomment->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        auto entry = CreateTransact(ttSplit);
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY2(gridAfterAmount, qPrintable(walk));
        QVERIFY2(misstep.isEmpty(), qPrintable(misstep));
        QVERIFY2(blind.isEmpty(), qPrintable(blind));
        QCOMPARE(b.G()->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")).toInt(), 0);
    }

    // 12.5 is committed first, then the cell is reopened and 99 typed over it. Escape must drop
    // the uncommitted text and bring back 12.5, not empty the cell.
    void escapeRestoresTheCell()
    {
        EntryBook b;
        AnsweringMessages messages;
        QString cell;
        DialogRunner runner([&](TTransactForm &f) {
            auto &s = static_cast<TSplitTransactForm &>(f);
            EditGridCell(s.gridmain, 2, 1, QStringLiteral("12.5"));
            // Row index 0 and column 2, the same cell that is read below as Cells(2, 1).
            s.gridmain->setCurrentCell(0, 2);
            QTest::keyClick(s.gridmain, Qt::Key_F2);
            QLineEdit *editor = s.ControlLink2->Editor();
            QVERIFY(editor);
            TypeText(editor, QStringLiteral("99"));
            QTest::keyClick(editor, Qt::Key_Escape);
            // Read before the cancel, while the grid still exists.
            cell = s.gridmain->Cells(2, 1);
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(ttSplit);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(cell, QStringLiteral("12.5"));
    }
};

// The class is declared in a .cpp with Q_OBJECT, so its moc output has to be included at the end
// of this same file, after the class is complete.
VT_TEST_CLASS(TestSplitDialog)
#include "tst_splitdialog.moc"
