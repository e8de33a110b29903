// The multi-account cash base through a small descendant that only
// evaluates: the grid rows and the single picker become AcctList and
// AmountList, the running total, the layouts of a stored record.
#include "VtEntryTestKit.h"

#include "MultiCashTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtOjectCombo.h"

#include <QCheckBox>

using namespace entrytest;

namespace {

// The using-declaration gives ShowLayout public access in this class, so a test can open the grid
// of several accounts directly instead of going through the check box.
class TProbeMultiCashForm : public TMultiCashTransactForm
{
public:
    using TMultiCashTransactForm::ShowLayout;
};

// A dialog for a lend of 借给小王, shown and ready for typing.
struct Probe
{
    // The account is set before init runs, because InitForm is handed the entry there and the
    // dialog is to open with its account already in place.
    explicit Probe(EntryBook &b, TTranType type = ttLend, TActionState action = asAdd)
    {
        entry = CreateTransact(type);
        entry->SetAcctIDA(b.loan->ID());
        init(action);
    }
    // Takes over a transaction that already carries its account and its lists; the caller's
    // pointer is empty afterwards.
    Probe(std::unique_ptr<TTransact> stored, TActionState action) : entry(std::move(stored)) { init(action); }
    void init(TActionState action)
    {
        form.InitForm(tstNone, action, *entry, nullptr, 0, 0, false);
        // A widget gets the keyboard focus only in an active window, so the dialog is shown and
        // activated before a test types into it.
        form.show();
        form.activateWindow();
        QTest::qWaitForWindowActive(&form);
    }
    // Members are destroyed in reverse order, so the form goes first, while the entry it was
    // opened on still exists.
    std::unique_ptr<TTransact> entry;
    TProbeMultiCashForm form;
};

} // namespace

// Every test body builds its own EntryBook and then a Probe on it, so nothing typed by one data
// row reaches the next. The book is declared first and therefore outlives the dialog that works on
// it.
class TestMultiCash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }
    // Runs after each data row, so a balloon raised by one row is gone before the next row asks
    // for the last balloon text.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void theGridRowsBecomeTheLists_data()
    {
        // The rows column is flat: account name and amount take turns. The accounts column holds
        // the book's short names, and an empty balloon means that the dialog must accept the
        // input.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("accounts");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("balloon");
        // Amounts stay as typed: the transaction scales them.
        QTest::newRow("two accounts") << QStringList{"现金", "12.50", "工资卡", "30"} << "cash,bank"
                                      << QStringList{"12.50", "30"} << "";
        // The first pair has the amount 0, so neither its account nor its amount may reach the
        // lists; bank and 7 move up to the first place.
        QTest::newRow("zero amount left out") << QStringList{"现金", "0", "工资卡", "7"} << "bank" << QStringList{"7"} << "";
        // A name no money account has is refused, never left out: its amount
        // is in the total.
        QTest::newRow("unknown name refused") << QStringList{"不存在", "5", "工资卡", "7"} << "" << QStringList()
                                              << "列表中没有“不存在”，请从列表中选择";
        QTest::newRow("a debt is no money account")
            << QStringList{"房贷", "5"} << "" << QStringList() << "列表中没有“房贷”，请从列表中选择";
        // The letters gzk are the initials of 工资卡, and the grid cell has to resolve them to that
        // account.
        QTest::newRow("initials taken") << QStringList{"gzk", "7"} << "bank" << QStringList{"7"} << "";
        // The only row drops out for its zero amount, which leaves no account at all, and that is
        // refused rather than saved as empty.
        QTest::newRow("no usable row") << QStringList{"现金", "0"} << "" << QStringList() << "请选择账户！";
    }
    void theGridRowsBecomeTheLists()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, accounts);
        QFETCH(QStringList, amounts);
        QFETCH(QString, balloon);
        EntryBook b;
        Probe p(b);
        // A check box reacts only to clicks on its indicator and label, so the click lands 4
        // pixels from the left edge at half height, not in the middle of a widget that may be
        // wider.
        QTest::mouseClick(p.form.cbxmultiacct, Qt::LeftButton, {}, QPoint(4, p.form.cbxmultiacct->height() / 2));
        QVERIFY(p.form.MultiLayout());
        QVERIFY(!p.form.vclacctidb->isVisible());
        // Grid row 0 is the header, so pair i goes to row i / 2 + 1: with i = 2, rows[2] and
        // rows[3] land in row 2, the name in column 1 and the amount in column 2.
        for (int i = 0; i + 1 < rows.size(); i += 2) {
            EditGridCell(p.form.gridmain, 1, i / 2 + 1, rows[i]);
            EditGridCell(p.form.gridmain, 2, i / 2 + 1, rows[i + 1]);
        }
        // VerifyVcl both judges the input and fills the lists of TempObject. They are compared
        // after a refusal too, when both have to be empty.
        const bool accepted = p.form.VerifyVcl();
        QCOMPARE(accepted, balloon.isEmpty());
        QCOMPARE(LastBalloonText(p.form), balloon);
        QStringList names;
        for (const QString &id : p.form.TempObject()->AcctList)
            names << b.Name(id.toInt());
        QCOMPARE(names.join(QLatin1Char(',')), accounts);
        QCOMPARE(p.form.TempObject()->AmountList, amounts);
        if (accepted) {
            // Evaluated only after an accepted check; the record then has to be marked as the
            // master of several entries, even if one usable row is left.
            p.form.EvalFromVcl();
            QCOMPARE(p.form.TempObject()->RecordAttr(), raMultiMaster);
        }
    }

    void theSingleLayoutWithNothingPickedGivesZero()
    {
        EntryBook b;
        Probe p(b);
        TypeInto(p.form, "vclamounta", QStringLiteral("25"));
        QVERIFY(p.form.VerifyVcl());
        // With no account picked the list is not empty: it holds the text 0 beside the typed
        // amount, so both lists keep the same length.
        QCOMPARE(p.form.TempObject()->AcctList, QStringList{QStringLiteral("0")});
        QCOMPARE(p.form.TempObject()->AmountList, QStringList{QStringLiteral("25")});
    }

    void amountCellsSumIntoTheAmount_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("amount");
        // 12.50 + 30 = 42.5 has to replace the 8 typed beforehand; for the period gather the same
        // cells have to leave that 8 alone.
        QTest::newRow("lend") << int(ttLend) << QStringList{"12.50", "30"} << "42.5";
        QTest::newRow("period gather keeps its total") << int(ttPeriodGather) << QStringList{"12.50", "30"} << "8";
        // The sum ends at abc but keeps what was added before it, hence 12.5.
        QTest::newRow("a non-number stops the sum") << int(ttLend) << QStringList{"12.50", "abc"} << "12.5";
    }
    void amountCellsSumIntoTheAmount()
    {
        QFETCH(int, type);
        QFETCH(QStringList, cells);
        QFETCH(QString, amount);
        EntryBook b;
        Probe p(b, TTranType(type));
        // The 8 is typed before the grid opens, so the result tells whether the cells have
        // replaced the amount or left it.
        TypeInto(p.form, "vclamounta", QStringLiteral("8"));
        p.form.ShowLayout(true);
        for (int i = 0; i < cells.size(); ++i)
            EditGridCell(p.form.gridmain, 2, i + 1, cells[i]);
        // Passing the value through Money gives the text without trailing zeros, 42.5 and not
        // 42.50.
        QCOMPARE(Money::FromDouble(p.form.vclamounta->Value()).ToString(), amount);
    }

    // The cells keep the figures as typed (the save reads them back) and
    // show them as money.
    void typedAmountsShowAsMoney_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "3000" << "3,000.00";
        QTest::newRow("one place") << "12.5" << "12.50";
        QTest::newRow("negative") << "-1234.56" << "-1,234.56";
        QTest::newRow("millions") << "1234567.8" << "1,234,567.80";
    }
    void typedAmountsShowAsMoney()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        EntryBook b;
        Probe p(b, ttLend);
        p.form.ShowLayout(true);
        EditGridCell(p.form.gridmain, 2, 1, typed);
        // Cells gives the stored text and ShownCellText the displayed one: 12.5 stays 12.5 in the
        // cell and is shown as 12.50.
        QCOMPARE(p.form.gridmain->Cells(2, 1), typed);
        QCOMPARE(ShownCellText(p.form.gridmain, 2, 1), shown);
        // The column is still edited through its link.
        EditGridCell(p.form.gridmain, 2, 1, QStringLiteral("7"));
        QCOMPARE(ShownCellText(p.form.gridmain, 2, 1), QStringLiteral("7.00"));
    }

    void aStoredRecordOpensInTheLayoutOfItsEntries_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("multi");
        QTest::newRow("one entry") << 1 << false;
        QTest::newRow("two entries") << 2 << true;
    }
    void aStoredRecordOpensInTheLayoutOfItsEntries()
    {
        QFETCH(int, entries);
        QFETCH(bool, multi);
        EntryBook b;
        auto stored = CreateTransact(ttLend);
        stored->SetAcctIDA(b.loan->ID());
        // Both lists are cut to the same length, since entry i of one belongs to entry i of the
        // other: one entry leaves cash with 60, two add bank with 40.
        stored->AcctList = QStringList{QString::number(b.cash->ID()), QString::number(b.bank->ID())}.mid(0, entries);
        stored->AmountList = QStringList{QStringLiteral("60"), QStringLiteral("40")}.mid(0, entries);
        Probe p(std::move(stored), asUpdate);
        QCOMPARE(p.form.MultiLayout(), multi);
        if (multi)
            QCOMPARE(p.form.gridmain->Cells(1, 2) + QLatin1Char(' ') + p.form.gridmain->Cells(2, 2),
                     QStringLiteral("工资卡 40"));
        else
            QCOMPARE(p.form.vclacctidb->text(), QStringLiteral("现金"));
    }
};

VT_TEST_CLASS(TestMultiCash)
#include "tst_multicash.moc"
