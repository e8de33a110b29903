// The spread of an income or expense line over periods, through the real
// dialog: the trial, the grid cells, the save that replaces the spread and
// the delete; card instalment schedules sharing the table stay untouched.
#include "VtBookInvariants.h"
#include "VtEntryTestKit.h"

#include "ApportAdminFrm.h"
#include "ApportTransactFrm.h"
#include "VtTheme.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QSpinBox>

using namespace entrytest;

namespace {

// Stores one income or expense in a database transaction of its own and returns its TranID. The
// debit and credit are those of the account, so the category line gets the opposite side: an
// expense passed as "0", "1000" spreads on the debit side. A refused Add does no more than log the
// rules' message; the ID is returned all the same, and it is left to the calling test's own checks
// to fail.
int StoreInex(EntryBook &b, TTranType type, TAcctBasicItem *account, int category, const char *debit,
              const char *credit, const TDateTime &date)
{
    auto t = CreateTransact(type, b.G());
    SetInex(*t, account->ID(), category, debit, credit, date);
    bool added = false;
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("StoreInex"), [&] { added = t->Add(); });
    if (!added)
        qWarning("not added: %s", qPrintable(t->RulesErrorMsg()));
    return t->TranID();
}

// Finds the TranBill line through its category account, since the line's ID is what a spread row
// stores as BillID. This relies on the category occurring once in the transaction, as it does in
// these tests.
int LineID(EntryBook &b, int tranId, int category)
{
    return NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND AcctID=:A"),
                                        QVariantList{tranId, category}));
}

// The spread rows of a line: "date|debit|credit".
QStringList Spread(EntryBook &b, int tranId)
{
    // Four fixed decimals make the rows comparable as text and still show parts finer than a cent,
    // such as 33.3333. Filtering by TranID rather than BillID keeps a card schedule readable on
    // its own even after a test has changed its BillID. The ID breaks ties between equal dates.
    return ledgertest::Rows(b.book,
                            QStringLiteral("SELECT substr(TranDate,1,10),printf('%.4f',Debit),printf('%.4f',Credit)"
                                           " FROM TranCost WHERE TranID=:T ORDER BY TranDate,ID"),
                            QVariantList{tranId});
}

// Chooses the frequency and times and presses "分摊试算".
void RunTrial(TApportTransactForm &f, int freq, const QString &times)
{
    // The frequency is a combo box index: the tests use 0 for monthly, 1 for quarterly and 5 for
    // every three years. The times go in as typed text, through the line edit that Qt creates
    // inside a spin box, so the spin box's own limits apply as they do for a user.
    f.vclfreq->setFocus();
    f.vclfreq->setCurrentIndex(freq);
    TypeInto(f, "qt_spinbox_lineedit", times);
    Press(f, "btnauto");
}

using ApportRunner = FormRunner<TApportTransactForm>;

// Reads the grid as "date|amount", starting at row 1 because row 0 is the header. Rows with both
// cells blank are skipped, while a row with just one of them filled is kept, so a half row would
// show up in a comparison.
QStringList GridRows(TApportTransactForm &f)
{
    QStringList rows;
    for (int row = 1; row < f.GridMaster->RowCount(); ++row)
        if (!f.GridMaster->Cells(0, row).isEmpty() || !f.GridMaster->Cells(1, row).isEmpty())
            rows << f.GridMaster->Cells(0, row) + QLatin1Char('|') + f.GridMaster->Cells(1, row);
    return rows;
}

} // namespace

// Each test opens its own EntryBook and creates the runner before it calls ShowApportTransactDlg,
// because the call returns when the dialog is done and the runner's lambda has to work the form
// meanwhile. The call returns true after a save or a delete, and false after a cancel or a
// refusal. What the lambda sees is copied into captured variables and mostly compared after the
// call.
class TestApportDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

    // From the keyboard alone: arrows pick the frequency, Tab walks the
    // fields to the trial button and into the result grid, Space presses the
    // button, Enter saves through the default button; Escape saves nothing.
    void keyboardAlone()
    {
        EntryBook b;
        const int tranId = StoreInex(b, ttExpense, b.cash, kMeals, "0", "1000", Day(2024, 1, 15));
        QStringList walk;
        // The focus may sit on an inner widget without an object name, so the search climbs to the
        // nearest named ancestor. An empty string means that nothing named holds the focus.
        auto focusName = [](QWidget &f) {
            QWidget *w = f.focusWidget();
            while (w && w->objectName().isEmpty())
                w = w->parentWidget();
            return w ? w->objectName() : QString();
        };
        ApportRunner runner([&](TApportTransactForm &f) {
            f.vclfreq->setFocus();
            QTest::keyClick(f.vclfreq, Qt::Key_Down); // 每季
            walk << focusName(f);
            // The limit of 8 entries ends the walk when the tab order does not lead to the grid;
            // the comparison of the whole walk then fails instead of the loop running on.
            while (walk.size() < 8 && walk.last() != QStringLiteral("GridMaster")) {
                QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
                walk << focusName(f);
                // Tabbing into a spin box selects its text, so the typed 2 replaces the value that
                // was there.
                if (walk.last() == QStringLiteral("vcltimes"))
                    QTest::keyClicks(f.focusWidget(), QStringLiteral("2"));
                if (walk.last() == QStringLiteral("btnauto"))
                    QTest::keyClick(f.focusWidget(), Qt::Key_Space);
            }
            // The focus is in the result grid by now, so this also checks that the grid lets Enter
            // through to the default button.
            QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        });
        QVERIFY(ShowApportTransactDlg(tranId, kMeals));
        QCOMPARE(walk, (QStringList{"vclfreq", "vcltimes", "vclfromdate", "btnauto", "GridMaster"}));
        QCOMPARE(Spread(b, tranId), (QStringList{"2024-01-15|500.0000|0.0000", "2024-04-15|500.0000|0.0000"}));

        // The trial would give four rows, yet the two saved before must remain: a trial changes
        // the grid alone, and the table is written on saving.
        ApportRunner escape([&](TApportTransactForm &f) {
            RunTrial(f, 0, QStringLiteral("4"));
            QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(!ShowApportTransactDlg(tranId, kMeals));
        QCOMPARE(Spread(b, tranId).size(), 2);
    }

    // The amount is 1000 in each case, and the expected rows are "date|debit|credit". Over three
    // months 1000 / 3 is cut to 333.33; three of those make 999.99, and the missing 0.01 goes to
    // the first month, giving 333.34.
    void theTrialSpreadsTheLineOnItsSide_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<int>("freq");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("expense, monthly") << false << Day(2024, 1, 15) << 0 << "3"
                                          << QStringList{"2024-01-15|333.3400|0.0000", "2024-02-15|333.3300|0.0000",
                                                         "2024-03-15|333.3300|0.0000"};
        QTest::newRow("income, monthly") << true << Day(2024, 1, 15) << 0 << "3"
                                         << QStringList{"2024-01-15|0.0000|333.3400", "2024-02-15|0.0000|333.3300",
                                                        "2024-03-15|0.0000|333.3300"};
        QTest::newRow("quarterly") << false << Day(2024, 1, 15) << 1 << "2"
                                   << QStringList{"2024-01-15|500.0000|0.0000", "2024-04-15|500.0000|0.0000"};
        // Each step adds to the previous date: a day cut once stays cut.
        QTest::newRow("month end") << false << Day(2024, 1, 31) << 0 << "3"
                                   << QStringList{"2024-01-31|333.3400|0.0000", "2024-02-29|333.3300|0.0000",
                                                  "2024-03-29|333.3300|0.0000"};
        QTest::newRow("every three years") << false << Day(2024, 1, 15) << 5 << "2"
                                           << QStringList{"2024-01-15|500.0000|0.0000", "2027-01-15|500.0000|0.0000"};
    }
    // Runs a trial on a line without a spread, saves it and compares the stored rows. Income and
    // expense share the test, so the amount must land in Credit for the one and in Debit for the
    // other, with zero on the opposite side.
    void theTrialSpreadsTheLineOnItsSide()
    {
        QFETCH(bool, income);
        QFETCH(TDateTime, date);
        QFETCH(int, freq);
        QFETCH(QString, times);
        QFETCH(QStringList, stored);
        EntryBook b;
        const int category = income ? kSalary : kMeals;
        const int tranId = income ? StoreInex(b, ttIncome, b.bank, category, "1000", "0", date)
                                  : StoreInex(b, ttExpense, b.cash, category, "0", "1000", date);
        QString amountLabel, average;
        // A check that fails in here returns from the lambda alone: the trial and the save below
        // it are then not run, and the test function carries on after the dialog call. The button
        // text and the hidden delete button mark a line that has no spread yet.
        ApportRunner runner([&](TApportTransactForm &f) {
            amountLabel = f.lblamount->text();
            QCOMPARE(f.btnok->text(), QStringLiteral("确认增加"));
            QVERIFY(!f.btndelete->isVisible());
            RunTrial(f, freq, times);
            average = f.vclaverage->text();
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, category));
        QCOMPARE(runner.runs, 1);
        QCOMPARE(amountLabel, QStringLiteral("1,000.00"));
        QCOMPARE(Spread(b, tranId), stored);
        // Each period after the first, which takes the cents left over.
        QCOMPARE(average, VtFormatMoney(NullToCurr(stored.last().split(QLatin1Char('|')).at(income ? 2 : 1))));
        // Each row copies the category line and points at it.
        QCOMPARE(NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranCost WHERE TranID=:T AND BillID=:B"
                                                             " AND AcctID=:A AND AcctType=1 AND SoldQuantity=0"),
                                              QVariantList{tranId, LineID(b, tranId, category), category})),
                 int(stored.size()));
    }

    // The trial works in whole cents, the first period taking what the
    // division leaves: the rows add up to the line, the grid shows what is
    // stored and shows it again when the spread is opened.
    void theTrialsPartsAddUpToTheLine_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("100 over 3") << false << "100" << "3" << QStringList{"33.34", "33.33", "33.33"};
        // Shows that the division is cut and not rounded to the nearest cent: 0.05 / 3 is 0.0166…,
        // which becomes 0.01, and the first part takes 0.05 - 2 × 0.01 = 0.03. Rounding to the
        // nearest would have given 0.02 to the later parts.
        QTest::newRow("0.05 over 3, an income") << true << "0.05" << "3" << QStringList{"0.03", "0.01", "0.01"};
        // 1000 / 12 is cut to 83.33; eleven of those make 916.63, which leaves 83.37 for the first
        // month. The loop starts at 1 because that month is already in the list.
        QStringList twelve{"83.37"};
        for (int month = 1; month < 12; ++month)
            twelve << QStringLiteral("83.33");
        QTest::newRow("1000 over 12") << false << "1000" << "12" << twelve;
    }
    // Compares the same spread in three places: the grid after the trial, the table after the save
    // and the grid when the dialog is opened again.
    void theTrialsPartsAddUpToTheLine()
    {
        QFETCH(bool, income);
        QFETCH(QString, amount);
        QFETCH(QString, times);
        QFETCH(QStringList, parts);
        EntryBook b;
        // The byte array has to be a named variable: StoreInex receives a bare pointer into it,
        // which must stay valid until the call has finished.
        const QByteArray money = amount.toLatin1();
        const int category = income ? kSalary : kMeals;
        const int tranId = income ? StoreInex(b, ttIncome, b.bank, category, money.constData(), "0", Day(2024, 1, 15))
                                  : StoreInex(b, ttExpense, b.cash, category, "0", money.constData(), Day(2024, 1, 15));
        QStringList shown;
        ApportRunner runner([&](TApportTransactForm &f) {
            RunTrial(f, 0, times);
            shown = GridRows(f);
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, category));
        QStringList stored;
        Money sum;
        // Rewrites each stored row in the grid's form, so that "2024-01-15|33.3400|0.0000" becomes
        // "2024-01-15|33.34". On the way it checks that the opposite side is zero and that no part
        // is finer than a cent.
        for (const QString &row : Spread(b, tranId)) {
            const QStringList f = row.split(QLatin1Char('|'));
            const Money part = NullToCurr(f.at(income ? 2 : 1));
            QCOMPARE(NullToCurr(f.at(income ? 1 : 2)), Money());
            sum += part;
            stored << f.at(0) + QLatin1Char('|') + VtFormatMoney(part);
            QCOMPARE(RoundToCents(part), part);
        }
        // Parse returns something that may hold no value and is dereferenced unchecked here, so an
        // amount added to the data table must be readable as money.
        QCOMPARE(sum, *Money::Parse(amount));
        QCOMPARE(shown, stored);
        QStringList expected;
        // Counting the months from the first date gives the same dates as stepping from one to the
        // next, because day 15 exists in every month. For a start on the 31st the two would
        // differ.
        for (int i = 0; i < parts.size(); ++i)
            expected << Day(2024, 1, 15).AddMonths(i).ToDateText() + QLatin1Char('|') + parts.at(i);
        QCOMPARE(shown, expected);

        QStringList reopened;
        ApportRunner again([&](TApportTransactForm &f) {
            reopened = GridRows(f);
            f.reject();
        });
        QVERIFY(!ShowApportTransactDlg(tranId, category));
        QCOMPARE(reopened, stored);
    }

    // A spread stored in parts finer than a cent is shown to its last place,
    // and saved again unchanged; a row typed by hand keeps what was typed.
    void finerPartsAreShownAsStored()
    {
        EntryBook b;
        const int tranId = StoreInex(b, ttExpense, b.cash, kMeals, "0", "100", Day(2024, 1, 15));
        // The row is inserted by SQL because a trial yields whole cents. It copies the category
        // line and sets BillID to the line's ID, AcctType to 1 and SoldQuantity to 0, the same
        // values that rows saved by the dialog carry.
        b.G()->ExecSql(QStringLiteral("INSERT INTO TranCost (BillID,TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,"
                                      "Debit,Credit,ObjeID,Quantity,SoldQuantity,Amount,DetailID,AcctType)"
                                      " SELECT ID,TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,33.3333,0,ObjeID,"
                                      "Quantity,0,Amount,DetailID,1 FROM TranBill WHERE ID=:L"),
                       QVariantList{LineID(b, tranId, kMeals)});
        QStringList shown;
        ApportRunner runner([&](TApportTransactForm &f) {
            shown = GridRows(f);
            // The stored part fills grid row 1, so row 2 is the first free one. The two parts make
            // 33.3333 + 66.67 = 100.0033, not the line's 100, and the save is still accepted:
            // parts typed by hand need not add up to the line.
            EditGridCell(f.GridMaster, 0, 2, QStringLiteral("2024-02-15"));
            EditGridCell(f.GridMaster, 1, 2, QStringLiteral("66.67"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, kMeals));
        QCOMPARE(shown, QStringList{"2024-01-15|33.3333"});
        QCOMPARE(Spread(b, tranId), (QStringList{"2024-01-15|33.3333|0.0000", "2024-02-15|66.6700|0.0000"}));
    }

    // Saves a spread of 4 × 300, edits it in the grid, saves it again and then deletes it. Three
    // full rows must be left after the second save; rows added to the old ones instead of
    // replacing them would make seven.
    void savingAgainReplacesTheSpreadAndSkipsHalfRows()
    {
        EntryBook b;
        const int tranId = StoreInex(b, ttExpense, b.cash, kRent, "0", "1200", Day(2024, 1, 15));
        ApportRunner first([&](TApportTransactForm &f) {
            RunTrial(f, 0, QStringLiteral("4"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, kRent));
        QCOMPARE(Spread(b, tranId).size(), 4);

        QStringList shown;
        bool deleteShown = false;
        QString okText;
        // Opened on a line that already has a spread, the dialog shows the stored rows, offers the
        // delete button and names its OK button for a change instead of an addition. Visibility
        // has to be read here, while the form is on screen.
        ApportRunner second([&](TApportTransactForm &f) {
            shown = GridRows(f);
            deleteShown = f.btndelete->isVisible();
            okText = f.btnok->text();
            // Row 3 is March, raised from 300 to 700. The total becomes 1300 against a line of
            // 1200 and is saved as typed. April loses its amount and row 5 never gets a date, so
            // neither is stored.
            EditGridCell(f.GridMaster, 1, 3, QStringLiteral("700"));
            EditGridCell(f.GridMaster, 1, 4, QString());  // a date without an amount
            EditGridCell(f.GridMaster, 1, 5, QStringLiteral("50")); // an amount without a date
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, kRent));
        QCOMPARE(shown, (QStringList{"2024-01-15|300.00", "2024-02-15|300.00", "2024-03-15|300.00", "2024-04-15|300.00"}));
        QVERIFY(deleteShown);
        QCOMPARE(okText, QStringLiteral("修改分摊"));
        QCOMPARE(Spread(b, tranId), (QStringList{"2024-01-15|300.0000|0.0000", "2024-02-15|300.0000|0.0000",
                                                 "2024-03-15|700.0000|0.0000"}));

        // Deleting ends the dialog too, and its result counts as a success just as a save does.
        ApportRunner third([&](TApportTransactForm &f) { Press(f, "btndelete"); });
        QVERIFY(ShowApportTransactDlg(tranId, kRent));
        QVERIFY(Spread(b, tranId).isEmpty());
    }

    // A part whose text reads as no amount ("12,5" is neither 12.5 nor 125)
    // refuses the save at its row; the stored spread stays.
    void aPartThatDoesNotReadIsRefused()
    {
        EntryBook b;
        const int tranId = StoreInex(b, ttExpense, b.cash, kRent, "0", "1200", Day(2024, 1, 15));
        ApportRunner first([&](TApportTransactForm &f) {
            RunTrial(f, 0, QStringLiteral("4"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, kRent));
        const QStringList stored = Spread(b, tranId);
        QString balloon;
        // The balloon's text is read right after the press, while the form still exists. Its row
        // number counts from the first data row, so grid row 2 is reported as 第2行.
        ApportRunner second([&](TApportTransactForm &f) {
            EditGridCell(f.GridMaster, 1, 2, QStringLiteral("12,5"));
            Press(f, "btnOK");
            balloon = LastBalloonText(f);
        });
        QVERIFY(!ShowApportTransactDlg(tranId, kRent));
        QCOMPARE(balloon, QStringLiteral("第2行：金额必须是有效的数字"));
        QCOMPARE(Spread(b, tranId), stored);
    }

    // The spread names the category line by its ID: edits of the expense in
    // its own dialog (the comment, then the amount) keep that line, so the
    // spread is still shown (scaled to the new amount, the cents' remainder
    // in the last month) and saving it again leaves one spread.
    void editsOfTheExpenseKeepOneSpread()
    {
        EntryBook b;
        AnsweringMessages messages;
        const int tranId = StoreInex(b, ttExpense, b.cash, kRent, "0", "1200", Day(2024, 1, 15));
        ApportRunner spread([&](TApportTransactForm &f) {
            RunTrial(f, 0, QStringLiteral("12"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, kRent));
        const QStringList twelve = Spread(b, tranId);
        QCOMPARE(twelve.size(), 12);
        const int line = LineID(b, tranId, kRent);

        // After the amount, each month is 1300 / 12, the last one taking the cents left.
        QStringList scaled = twelve;
        // 1300 / 12 is cut to 108.33; eleven of those make 1191.63, which leaves 108.37 for
        // December. This is the reverse of the trial, where the first period takes the remainder.
        // The bars in the search text tie the replacement to the whole debit field.
        for (QString &month : scaled)
            month.replace(QStringLiteral("|100.0000|"), QStringLiteral("|108.3300|"));
        scaled.last().replace(QStringLiteral("|108.3300|"), QStringLiteral("|108.3700|"));
        // The order matters: the comment edit comes first and must leave the twelve parts of 100
        // as they are; the amount edit then scales them. The expected rows for both passes rest on
        // this.
        for (const QString &edit : {QStringLiteral("comment"), QStringLiteral("amount")}) {
            // Loaded afresh on each pass, so that the second edit starts from the record as the
            // first one saved it.
            TExpenseTransact stored(b.G());
            stored.LoadByID(tranId);
            DialogRunner runner([&](TTransactForm &f) {
                if (edit == QLatin1String("comment"))
                    TypeInto(f, "vclcomment", QStringLiteral("全年房租"));
                else
                    TypeInto(f, "vclamounta", QStringLiteral("1300"));
                Press(f, "vclconfirm");
            });
            QVERIFY2(ShowTransactDlg(tstNone, asUpdate, stored, nullptr, 0, 0), qPrintable(edit));
            // Had the edit deleted the category line and inserted a new one, the line would have
            // another ID and the BillID of the spread rows would point at nothing.
            QCOMPARE(LineID(b, tranId, kRent), line);
            QCOMPARE(Spread(b, tranId), edit == QLatin1String("amount") ? scaled : twelve);
        }

        QStringList shown;
        // Saves the scaled rows without touching them. The stored spread must come out the same,
        // with twelve rows and not twenty-four, and the book must show no faults.
        ApportRunner again([&](TApportTransactForm &f) {
            shown = GridRows(f);
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, kRent));
        QCOMPARE(shown.size(), 12);
        QCOMPARE(Spread(b, tranId), scaled);
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }

    // Types 0 into the times field and presses the trial button. The spin box must still hold at
    // least 1, so the trial is never asked to divide by zero.
    void timesBelowOneCannotBeEntered()
    {
        EntryBook b;
        const int tranId = StoreInex(b, ttExpense, b.cash, kRent, "0", "1000", Day(2024, 1, 15));
        // Starting at -1 makes the check below fail if the lambda has not run at all.
        int times = -1;
        ApportRunner runner([&](TApportTransactForm &f) {
            RunTrial(f, 0, QStringLiteral("0"));
            times = f.vcltimes->value();
            f.reject();
        });
        QVERIFY(!ShowApportTransactDlg(tranId, kRent));
        QVERIFY(times >= 1);
        QVERIFY(Spread(b, tranId).isEmpty());
    }

    // A thousand periods need far more rows than a short spread. 1000 / 1000 is exactly 1.00, with
    // no remainder. The last date lies 999 months after January 2024, which is 83 years and 3
    // months, hence April 2107.
    void aLongTrialGrowsTheGrid()
    {
        EntryBook b;
        const int tranId = StoreInex(b, ttExpense, b.cash, kRent, "0", "1000", Day(2024, 1, 15));
        ApportRunner runner([&](TApportTransactForm &f) {
            RunTrial(f, 0, QStringLiteral("1000"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, kRent));
        const QStringList rows = Spread(b, tranId);
        QCOMPARE(rows.size(), 1000);
        QCOMPARE(rows.last(), QStringLiteral("2107-04-15|1.0000|0.0000"));
    }

    // A card instalment schedule whose BillID equals an apportioned line's ID.
    void cardInstalmentsAreLeftAlone()
    {
        EntryBook b;
        TCardPeriodTransact purchase(b.G());
        SetInex(purchase, b.card->ID(), kRent, "0", "600", Day(2024, 1, 10));
        purchase.TranCP.FirstDate = Day(2024, 2, 10);
        purchase.TranCP.TotalPeriods = 3;
        // Adding the purchase also writes its three instalments to TranCost, the table that holds
        // the spreads.
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("card"), [&] { QVERIFY(purchase.Add()); });
        const QStringList schedule = Spread(b, purchase.TranID());
        QCOMPARE(schedule.size(), 3);

        const int tranId = StoreInex(b, ttExpense, b.cash, kMeals, "0", "1000", Day(2024, 1, 15));
        // Makes the two kinds of rows collide on purpose. Code that picked spread rows by BillID
        // alone would now show the instalments in the grid, replace them on saving and remove them
        // on deleting; the TranID still tells them apart.
        b.G()->ExecSql(QStringLiteral("UPDATE TranCost SET BillID=:B WHERE TranID=:T"),
                       QVariantList{LineID(b, tranId, kMeals), purchase.TranID()});

        QStringList shownFirst;
        ApportRunner runner([&](TApportTransactForm &f) {
            shownFirst = GridRows(f);
            RunTrial(f, 0, QStringLiteral("2"));
            Press(f, "btnOK");
        });
        QVERIFY(ShowApportTransactDlg(tranId, kMeals));
        QVERIFY(shownFirst.isEmpty());
        QCOMPARE(Spread(b, tranId).size(), 2);
        QCOMPARE(Spread(b, purchase.TranID()), schedule);
        ApportRunner remove([&](TApportTransactForm &f) { Press(f, "btndelete"); });
        QVERIFY(ShowApportTransactDlg(tranId, kMeals));
        QCOMPARE(Spread(b, purchase.TranID()), schedule);

        // The purchase itself cannot be spread a second time.
        AnsweringMessages messages;
        // This runner must not get to work: the purchase is turned down with a message before a
        // form appears, so its run count stays 0.
        ApportRunner refused([&](TApportTransactForm &f) { Press(f, "btnOK"); });
        QVERIFY(!ShowApportTransactDlg(purchase.TranID(), kRent));
        QCOMPARE(refused.runs, 0);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("信用卡分期交易已按期分摊，不能再分摊！")});
        QCOMPARE(Spread(b, purchase.TranID()), schedule);
    }
};

VT_TEST_CLASS(TestApportDialog)

namespace {

// A grid's data rows, the given columns joined by "|".
QStringList ListRows(VtGrid *grid, const QList<int> &cols)
{
    // Unlike GridRows, this keeps blank rows, so the number of rows in the result can be checked
    // as well. Columns count from 0 and row 0 is the header.
    QStringList rows;
    for (int row = 1; row < grid->RowCount(); ++row) {
        QStringList cells;
        for (int col : cols)
            cells << grid->Cells(col, row);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Takes the row as Cells counts it, with the header as 0, while the item model starts at the first
// data row; hence the row - 1. The click is sent to the viewport because visualRect gives viewport
// coordinates.
void ClickRow(VtGrid *grid, int row)
{
    grid->setFocus();
    grid->setCurrentCell(row - 1, 2);
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

} // namespace

// Works the administration form in one long pass: what it lists, how the detail grid follows the
// selected spread, the deletion of a spread and the deletion of a whole record.
class TestApportAdmin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

    // The expected lists depend on the exact set of records: three lines within the period, two of
    // them spread, one line dated before it and one card purchase.
    void theTabsListTheSpreadsOfThePeriod()
    {
        EntryBook b;
        const int rent = StoreInex(b, ttExpense, b.cash, kRent, "0", "1200", Day(2024, 1, 15));
        const int meals = StoreInex(b, ttExpense, b.cash, kMeals, "0", "80", Day(2024, 2, 3));
        const int salary = StoreInex(b, ttIncome, b.bank, kSalary, "600", "0", Day(2024, 2, 5));
        StoreInex(b, ttExpense, b.cash, kMeals, "0", "90", Day(2023, 12, 30)); // before the period
        TCardPeriodTransact purchase(b.G());
        SetInex(purchase, b.card->ID(), kRent, "0", "600", Day(2024, 1, 10));
        purchase.TranCP.FirstDate = Day(2024, 2, 10);
        purchase.TranCP.TotalPeriods = 3;
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("card"), [&] { QVERIFY(purchase.Add()); });
        // Gives the instalments the ID of the rent line as their BillID, so a listing joined on
        // BillID alone would mix them into the rent's spread.
        b.G()->ExecSql(QStringLiteral("UPDATE TranCost SET BillID=:B WHERE TranID=:T"),
                       QVariantList{LineID(b, rent, kRent), purchase.TranID()});
        const QStringList schedule = Spread(b, purchase.TranID());
        // Spreads the rent as 2 × 600 and the salary as 2 × 300. The meals stay without a spread,
        // so they belong in the first tab and not in the second.
        for (const auto &[tran, category] : {std::pair{rent, kRent}, std::pair{salary, kSalary}}) {
            ApportRunner spread([&](TApportTransactForm &f) {
                RunTrial(f, 0, QStringLiteral("2"));
                Press(f, "btnOK");
            });
            QVERIFY(ShowApportTransactDlg(tran, category));
        }

        AnsweringMessages messages;
        // The answers are used up in the order of the questions: No and then Yes for deleting the
        // spread, and Yes for deleting the record. Another question in between would shift them.
        messages.answers = {mrNo, mrYes, mrYes};
        QStringList spreadLines, detail, detailSalary, inexLines, afterDelete, inexAfterDelete;
        QStringList clippedActivities;
        QString secondTab;
        FormRunner<TApportAdminForm> runner([&](TApportAdminForm &f) {
            secondTab = f.pctmain->tabText(f.pctmain->currentIndex());
            spreadLines = ListRows(f.GridMaster, {0, 2, 3, 6, 7, 10});
            // Read before any click, so it shows the detail of the row selected on opening, the
            // rent. Clicking row 2 must switch it to the salary.
            detail = ListRows(f.GridDetail, {2, 6, 7});
            ClickRow(f.GridMaster, 2);
            detailSalary = ListRows(f.GridDetail, {2, 6, 7});
            // Asked and answered No, then Yes.
            Press(f, "btndeleteapport");
            // The first press was answered No, so the salary spread is still there and still
            // selected for this one.
            Press(f, "btndeleteapport");
            afterDelete = ListRows(f.GridMaster, {0});
            f.pctmain->setCurrentIndex(0);
            inexLines = ListRows(f.gridmain, {0, 7});
            const QFontMetrics metrics(f.gridmain->font());
            // Collects the activity texts whose width, with padding on both sides, exceeds the
            // column. An empty list means that none is cut off.
            for (int r = 1; r < f.gridmain->RowCount(); ++r)
                if (metrics.horizontalAdvance(f.gridmain->Cells(3, r)) + 2 * VtThemeMetric::CellPadding
                    > f.gridmain->ColWidths(3))
                    clippedActivities << f.gridmain->Cells(3, r);
            // The index counts data rows from 0, and adding 1 turns it into the grid row that
            // ClickRow expects.
            int mealsRow = inexLines.indexOf(QStringLiteral("%1|80.00").arg(meals)) + 1;
            ClickRow(f.gridmain, mealsRow);
            Press(f, "btndeleteinex");
            inexAfterDelete = ListRows(f.gridmain, {0});
            Press(f, "btnclose");
        });
        QVERIFY(ShowApportAdminDlg(Day(2024, 1, 1), Day(2024, 12, 31)));
        QCOMPARE(secondTab, QStringLiteral("已分摊收支"));
        // The card purchase is listed in neither tab, though its rows' BillID
        // equals the rent line's ID.
        QCOMPARE(spreadLines, (QStringList{QStringLiteral("%1|2024-01-15|支出：房租||1,200.00|%2").arg(rent).arg(kRent),
                                           QStringLiteral("%1|2024-02-05|收入：工资收入|600.00||%2").arg(salary).arg(kSalary)}));
        QCOMPARE(detail, (QStringList{"2024-01-15||600.00", "2024-02-15||600.00"}));
        QCOMPARE(detailSalary, (QStringList{"2024-02-05|300.00|", "2024-03-05|300.00|"}));
        QCOMPARE(messages.messages.mid(0, 2), (QStringList{"确实要删除此笔分摊吗？", "确实要删除此笔分摊吗？"}));
        // Deleting the record itself names it.
        QVERIFY2(messages.messages.value(2).startsWith(QStringLiteral("确实要删除这笔记录吗？\n日期：")),
                 qPrintable(messages.messages.value(2)));
        // Deleting the spread took the salary out of this tab only. The record itself remains,
        // which is why the first tab still lists three lines: rent, meals and salary.
        QCOMPARE(afterDelete, QStringList{QString::number(rent)});
        QVERIFY(Spread(b, salary).isEmpty());
        QCOMPARE(Spread(b, purchase.TranID()), schedule);
        QCOMPARE(inexLines.size(), 3);
        // "支出：早午晚餐" is read whole in the activity column.
        QCOMPARE(clippedActivities, QStringList());
        QVERIFY(!inexAfterDelete.contains(QString::number(meals)));
        QCOMPARE(inexAfterDelete.size(), 2);
        QCOMPARE(b.LineBalance(b.cash->ID()), b.StoredBalance(b.cash->ID()));
        // The 80 is given back with the deleted record, which leaves 1200 + 90. The 90 counts
        // although it lies before the listed period, and the rent counts once, in full, whatever
        // its spread.
        QCOMPARE(b.StoredBalance(b.cash->ID()), Amount("-1290"));
    }
};

VT_TEST_CLASS(TestApportAdmin)
#include "tst_apportdialog.moc"
