// The valuables and insurance dialogs through the launcher: typed into the
// real controls and the money grid, checked in the stored record.
#include "VtKindTestKit.h"

#include "VtShownMoney.h"

#include "InsureTransactFrm.h"
#include "ValuableTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtTransactValuable.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace entrytest;

// Drives the transaction dialogs for property and insurance entries end to end, one entry type or
// rule per test. Each test builds its own KindBook and installs a DialogRunner whose callback
// fills the form. ShowTransactDlg then runs the dialog, so the runner has to exist before that
// call. Values read inside the callback leave it through captured locals and are checked after the
// dialog returns. The outcome is compared as the text Record gives for the entry's TranID, fields
// joined by '|', or as a refusal with its balloon or opened list.
class TestValuableDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }
    // Qt Test runs this after every test function and every data row, so a balloon raised by a
    // refused confirm does not stay open into the next one.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void aBuyPaidFromTwoAccountsThroughTheGrid()
    {
        KindBook b;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("住房"));
            Tick(f, "cbxmultiacct");
            auto *grid = Find<VtGrid>(f, "gridmain");
            // The arguments are column, row, text: column 1 takes the account and column 2 its
            // amount, one paying account per row starting at row 1.
            EditGridCell(grid, 1, 1, QStringLiteral("现金"));
            EditGridCell(grid, 2, 1, QStringLiteral("3000"));
            EditGridCell(grid, 1, 2, QStringLiteral("工资卡"));
            EditGridCell(grid, 2, 2, QStringLiteral("2000"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttValuableBuy);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QStringList accounts;
        // AcctList holds account ids as text, so they are turned into the book's short names to
        // make the comparison readable and independent of the ids.
        for (const QString &id : entry->AcctList)
            accounts << b.Name(id.toInt());
        QCOMPARE(accounts, (QStringList{"cash", "bank"}));
        QCOMPARE(entry->AmountList, (QStringList{"3000", "2000"}));
        // Fields 0 to 2 are the asset account, its debit and its credit. The debit must be the sum
        // of the grid rows, 3000 + 2000 = 5000, while each paying account falls by its own share
        // only.
        QCOMPARE(Record(b, entry->TranID()).section(QLatin1Char('|'), 0, 2), QStringLiteral("住房|5000|0"));
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=-3000/-3000 bank=-2000/-2000"));
    }

    void aSaleCreditsTheValue()
    {
        KindBook b;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("住房"));
            TypeInto(f, "vclamounta", QStringLiteral("800"));
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttValuableSell);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // A sale is the mirror of a purchase: the 800 typed stands in the credit of the asset
        // account and its debit stays 0.
        QCOMPARE(Record(b, entry->TranID()).section(QLatin1Char('|'), 0, 2), QStringLiteral("住房|0|800"));
    }

    void aStoredDecreaseReopensAsADecrease()
    {
        KindBook b;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("住房"));
            Press(f, "rbtdecrease");
            TypeInto(f, "vclamounta", QStringLiteral("15000"));
            TypeInto(f, "vclcost", QStringLiteral("12000"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttValuableAdjust);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // The field order is the one listed above the insurance rows further down. The decrease
        // puts the value 15000 in creditA, not debitA, and the cost 12000 in the amount field.
        QCOMPARE(Record(b, entry->TranID()), QStringLiteral("住房|0|15000|0|0|0|0|12000|1|0|0"));

        // A second object is loaded from the book, so the dialog is filled from what was stored
        // and not from what the first entry still holds in memory.
        auto stored = CreateTransact(ttValuableAdjust);
        stored->LoadByID(entry->TranID());
        bool decrease = false;
        QString value;
        DialogRunner edit([&](TTransactForm &f) {
            // The opening state is read before anything is typed, since the next steps overwrite
            // the value. Because decrease starts as false, the check also fails if the callback
            // never ran.
            decrease = Find<QRadioButton>(f, "rbtdecrease")->isChecked();
            value = QString::number(f.vclamounta->Value(), 'f', 2);
            TypeInto(f, "vclamounta", QStringLiteral("16000"));
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        QVERIFY(decrease);
        QCOMPARE(value, QStringLiteral("15000.00"));
        // Only the value was retyped, so creditA moves from 15000 to 16000 while the cost 12000
        // and the direction must survive the update.
        QCOMPARE(Record(b, stored->TranID()), QStringLiteral("住房|0|16000|0|0|0|0|12000|1|0|0"));
    }

    void anIncomeOrExpenseNeedsAMoneyAccountAndACategory_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("dropped");
        // An empty record marks a row the dialog must refuse; dropped then names the combo
        // expected to be open.
        QTest::addColumn<QString>("record");
        QTest::newRow("no money account") << "" << "房租" << "vclacctidb" << "";
        QTest::newRow("no category") << "现金" << "" << "vclcategoryid" << "";
        // An expense pays out of the money account.
        QTest::newRow("expense") << "现金" << "房租" << "" << "住房|0|0|cash|0|450|0|450|0|rent|0";
        // The same 450 is typed as in the expense row, but with this category it lands in debitB
        // instead of creditB: the category decides the direction. The property's own debit and
        // credit stay 0 in both rows.
        QTest::newRow("income") << "工资卡" << "工资收入" << "" << "住房|0|0|bank|450|0|0|450|0|salary|0";
    }
    void anIncomeOrExpenseNeedsAMoneyAccountAndACategory()
    {
        QFETCH(QString, cash);
        QFETCH(QString, category);
        QFETCH(QString, dropped);
        QFETCH(QString, record);
        KindBook b;
        AnsweringMessages messages;
        QString open;
        // Starts as true so that the later check for a hidden field fails if the callback never
        // ran.
        bool amountAShown = true;
        DialogRunner runner([&](TTransactForm &f) {
            amountAShown = f.vclamounta->isVisible();
            PickFromList(f, "vclacctida", QStringLiteral("住房"));
            PickIf(f, "vclacctidb", cash);
            PickIf(f, "vclcategoryid", category);
            TypeInto(f, "vclamountb", QStringLiteral("450"));
            Press(f, "vclconfirm");
            // A refused confirm points at the missing choice by dropping its list open, so the
            // open list tells which rule stopped the save.
            for (const char *name : {"vclacctidb", "vclcategoryid"})
                if (Find<TVtListCombo>(f, name)->Dropped())
                    open = QString::fromLatin1(name);
            // The list is closed again so that no popup is left open when the callback returns.
            if (!open.isEmpty())
                Find<TVtListCombo>(f, qPrintable(open))->CloseUp();
        });
        const int before = RecordCount(b);
        auto entry = CreateTransact(ttValuableInex);
        const bool saved = ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QVERIFY(!amountAShown);
        QCOMPARE(open, dropped);
        QCOMPARE(saved, record.isEmpty() == false);
        // Record is asked only after a save; a refused row compares an empty string with its empty
        // expectation, and the record count below shows nothing was written.
        QCOMPARE(saved ? Record(b, entry->TranID()) : QString(), record);
        if (!saved)
            QCOMPARE(RecordCount(b), before);
    }

    void theInsuranceEntryFollowsThePolicy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cashValue");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("balloon");
        // acctA|debitA|creditA|acctB|debitB|creditB|fee|amount|CParam|category|WParam
        QTest::newRow("pay, cash value") << int(ttInsurePay) << "分红寿险" << "工资卡" << "5000" << "3200"
                                         << "分红寿险|3200|0|bank|0|5000|0|5000|0|0|0" << "";
        // The cash value starts from the amount when left empty.
        QTest::newRow("pay, cash value from the amount") << int(ttInsurePay) << "分红寿险" << "工资卡" << "5000" << ""
                                                         << "分红寿险|5000|0|bank|0|5000|0|5000|0|0|0" << "";
        QTest::newRow("pay, no cash value") << int(ttInsurePay) << "意外险" << "工资卡" << "300" << ""
                                            << "意外险|0|0|bank|0|300|0|300|1|premium|0" << "";
        // A refund reverses the sides of a payment: the policy is credited with the cash value 900
        // and the bank debited with the 1000 received.
        QTest::newRow("gather, cash value") << int(ttInsureGather) << "分红寿险" << "工资卡" << "1000" << "900"
                                            << "分红寿险|0|900|bank|1000|0|0|1000|0|0|0" << "";
        // The yield stays in a policy with a cash value when no money account is given.
        QTest::newRow("bonus kept in the policy") << int(ttInsureBonus) << "分红寿险" << "" << "120" << ""
                                                  << "分红寿险|120|0|0|0|0|0|120|0|yield|0" << "";
        QTest::newRow("bonus paid out") << int(ttInsureBonus) << "分红寿险" << "工资卡" << "120" << ""
                                        << "分红寿险|0|0|bank|120|0|0|120|0|yield|0" << "";
        QTest::newRow("bonus into the policy itself")
            << int(ttInsureBonus) << "分红寿险" << "分红寿险" << "120" << "" << "" << "请正确选择资金账户！";
        QTest::newRow("bonus without a cash value and a money account")
            << int(ttInsureBonus) << "意外险" << "" << "120" << "" << "" << "请选择资金账户！";
    }
    void theInsuranceEntryFollowsThePolicy()
    {
        QFETCH(int, type);
        QFETCH(QString, policy);
        QFETCH(QString, cash);
        QFETCH(QString, amount);
        QFETCH(QString, cashValue);
        QFETCH(QString, record);
        QFETCH(QString, balloon);
        KindBook b;
        // The expected records call these two categories "premium" and "yield", so their ids get
        // those names before Record is used.
        b.names.insert(b.Category(144), QStringLiteral("premium"));
        b.names.insert(b.Category(110), QStringLiteral("yield"));
        AnsweringMessages messages;
        QString shown;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", policy);
            // Focus leaves the policy field before the other controls are filled, as it would for
            // a user, so the dialog can react to the chosen policy first.
            LeaveField();
            PickIf(f, "vclacctidb", cash);
            TypeInto(f, "vclamounta", amount);
            // The amount is completed before the cash value is typed, so a typed 3200 has to win
            // over the 5000 that would otherwise be taken from the amount.
            LeaveField();
            TypeIf(f, "vclcashvalue", cashValue);
            Press(f, "vclconfirm");
            // Result 0 is QDialog's Rejected, the state of a form whose confirm did not go
            // through. After a save shown stays empty, which matches the empty balloon of the rows
            // that succeed.
            if (f.result() == 0)
                shown = LastBalloonText(f);
        });
        auto entry = CreateTransact(TTranType(type));
        entry->SetTranDate(Day(2024, 3, 1));
        const bool saved = ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(shown, balloon);
        QCOMPARE(saved, balloon.isEmpty());
        if (saved)
            QCOMPARE(Record(b, entry->TranID()), record);
    }

    // A premium or refund a book of an earlier version wrote without its
    // Amount reopens with what its money account paid or received, so a save
    // keeps the money where it was (a save of the empty amount paid nothing
    // and gave the money account its premium back).
    void aRecordWithoutItsAmountShowsItsMoneySide_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("record");
        QTest::newRow("premium") << int(ttInsurePay) << "分红寿险|3200|0|bank|0|5000|0|5000|0|0|0";
        QTest::newRow("refund") << int(ttInsureGather) << "分红寿险|0|3200|bank|5000|0|0|5000|0|0|0";
    }
    void aRecordWithoutItsAmountShowsItsMoneySide()
    {
        QFETCH(int, type);
        KindBook b;
        AnsweringMessages messages;
        const bool pay = TTranType(type) == ttInsurePay;
        auto stored = CreateTransact(TTranType(type));
        stored->SetTranDate(Day(2024, 3, 1));
        // Only the two sides are set, 3200 on the policy and 5000 on the bank, with debit and
        // credit swapped between premium and refund. SetAmount is not called, which produces the
        // record under test.
        stored->SetAcctIDA(b.lifePolicy->ID());
        stored->SetAcctIDB(b.bank->ID());
        (pay ? stored->SetDebitA(Amount("3200")) : stored->SetCreditA(Amount("3200")));
        (pay ? stored->SetCreditB(Amount("5000")) : stored->SetDebitB(Amount("5000")));
        b.Post(*stored);
        // Taken after posting and before the dialog, so the final comparison shows that confirming
        // unchanged moves no money.
        const QString balances = b.Balances({b.bank});
        QString shown;
        DialogRunner runner([&](TTransactForm &f) {
            shown = Find<QLineEdit>(f, "vclamounta")->text();
            Press(f, "vclconfirm");
        });
        auto opened = CreateTransact(TTranType(type));
        opened->LoadByID(stored->TranID());
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *opened, nullptr, 0, 0));
        // The field's text is turned back into money first, so the check does not depend on how
        // the amount is formatted.
        QCOMPARE(vttest::ShownMoney(shown), Amount("5000"));
        // QTEST compares with the "record" column directly, which is why that column is not
        // fetched above. The expected amount field is 5000, so the save also fills in what the
        // posted record lacked.
        QTEST(Record(b, stored->TranID()), "record");
        QCOMPARE(b.Balances({b.bank}), balances);
    }

    void aPolicyWithoutCashValueNeedsACategory()
    {
        KindBook b;
        AnsweringMessages messages;
        QString shown;
        bool cashValueShown = true;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("意外险"));
            LeaveField();
            cashValueShown = Find<QWidget>(f, "vclcashvalue")->isVisible();
            // This policy's payment row above saves with the premium category although nothing
            // picks one, so the dialog supplies it. Clearing it after the policy is chosen is what
            // brings about the refusal.
            Find<TVtListCombo>(f, "vclcategoryid")->ClearValue();
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            TypeInto(f, "vclamounta", QStringLiteral("300"));
            Press(f, "vclconfirm");
            shown = LastBalloonText(f);
        });
        auto entry = CreateTransact(ttInsurePay);
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY(!cashValueShown);
        QCOMPARE(shown, QStringLiteral("请选择收支类别！"));
    }

    void theInsuranceAdjustmentKeepsItsAmount()
    {
        KindBook b;
        AnsweringMessages messages;
        bool continueShown = false;
        DialogRunner runner([&](TTransactForm &f) {
            continueShown = Find<QWidget>(f, "vclcontinueadd")->isVisible();
            PickFromList(f, "vclacctida", QStringLiteral("分红寿险"));
            TypeInto(f, "vclamounta", QStringLiteral("650"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttInsureAdjust);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY(continueShown);
        // Fields 0 to 8 run from the policy to CParam, leaving out category and WParam. The 650
        // must appear twice, as debitA and as the amount.
        QCOMPARE(Record(b, entry->TranID()).section(QLatin1Char('|'), 0, 8),
                 QStringLiteral("分红寿险|650|0|0|0|0|0|650|0"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the .moc file generated from it has to be
// included after the class definition.
VT_TEST_CLASS(TestValuableDialogs)
#include "tst_valuabledialogs.moc"
