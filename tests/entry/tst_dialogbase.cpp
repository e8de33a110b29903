// What every transaction dialog has from the base: keyboard entry, the fold
// panel, the help topic, and what a register caller gets back.
#include "VtEntryTestKit.h"

#include "DualInexTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtEntryServices.h"
#include "VtOjectCombo.h"
#include "VtTBXControls.h"
#include "VtVclFormRelation.h"
#include "VtClassRegistry.h"

#include <QApplication>
#include <QScopeGuard>

using namespace entrytest;

namespace {

// A dialog with a second account, standing in for the later transfer
// dialog: the money leaves side A and reaches side B.
class TProbeTransferForm : public TTransactForm
{
public:
    explicit TProbeTransferForm(QWidget *parent = nullptr) : TTransactForm(parent)
    {
        // The combo sits in the row directly below vclacctida, whatever index that row has. The
        // object name is the one the test hands to PickFromList to reach this field.
        vclacctidb = new TVtAcctCombo(pnlmain);
        vclacctidb->setObjectName(QStringLiteral("vclacctidb"));
        AddMainRow(QStringLiteral("转入账户"), vclacctidb, MainRowOf(vclacctida) + 1);
    }
    void EvalFromVcl() override
    {
        // The base evaluation runs first and fills what it knows of FTempObject; the lines after
        // it add side B. The amount is read once so that both sides carry the same money: 200
        // typed gives CreditA 200 and DebitB 200.
        TTransactForm::EvalFromVcl();
        const Money amount = AmountValue();
        FTempObject->SetAcctIDB(vclacctidb->IntValue());
        FTempObject->SetCreditA(amount);
        FTempObject->SetDebitB(amount);
    }
    TVtAcctCombo *vclacctidb = nullptr;
};

std::unique_ptr<TTransact> NewExpense()
{
    // The date is fixed, so no result depends on the day the test runs.
    std::unique_ptr<TTransact> t = CreateTransact(ttExpense);
    t->SetTranDate(Day(2024, 3, 10));
    return t;
}

// Fills account, category and amount, enough for an expense to be confirmed without further input.
// The 8 typed here is the CreditA that the Enter test reads back.
void FillExpense(TTransactForm &f)
{
    PickFromList(f, "vclacctida", QStringLiteral("现金"));
    PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
    TypeInto(f, "vclamounta", QStringLiteral("8"));
}

} // namespace

// The tests share one pattern. A DialogRunner is set up first with the steps to perform, then
// ShowTransactDlg opens the dialog and the steps run during that call. The steps must therefore
// end with the dialog closed, and the checks on the entry and the tables follow once the call has
// returned.
class TestDialogBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }
    // Runs after each test, a failed one included. The grid hook set by the side B test captures
    // that test's locals by reference, so it must not outlive the test.
    void cleanup() { SetVtTranToGrid(nullptr); }

    // With the plan maker there (without it the plan box is disabled and
    // Tab passes it by).
    void tabGoesDownTheFieldsThenToTheButtons()
    {
        EntryBook b;
        AnsweringMessages messages;
        const TVtCreatePlanFromEntry previous =
            SetVtCreatePlanFromEntry([](const QString &, const TTransact &, TTranType) { return true; });
        // The guard puts the earlier hook back on every way out, including a QCOMPARE that fails
        // and returns early. It reads previous by reference, which works because previous is
        // declared first and so destroyed last.
        const auto restore = qScopeGuard([&] { SetVtCreatePlanFromEntry(previous); });
        QStringList order;
        DialogRunner runner([&](TTransactForm &f) {
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            f.vcltrandate->setFocus();
            // The name is noted before each Tab, so the first of the ten is vcltrandate itself and
            // the target of the tenth Tab is not recorded.
            for (int i = 0; i < 10; ++i) {
                QWidget *focused = QApplication::focusWidget();
                order << (focused ? focused->objectName() : QStringLiteral("none"));
                QTest::keyClick(focused, Qt::Key_Tab);
            }
            Press(f, "vclcancel");
        });
        auto entry = NewExpense();
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        // The parentheses around the list are needed: the preprocessor does not treat braces as
        // grouping, so the commas would otherwise split it into several macro arguments.
        QCOMPARE(order, (QStringList{"vcltrandate", "vclacctida", "vclcategoryid", "vclamounta", "vclcontactid",
                                     "vclMemo", "vclnewplan", "vclexpand", "vclconfirm", "vclcontinueadd"}));
    }

    // Both dialogs work on the same book. The first stores one record, so a count that is still 1
    // at the end shows that Escape added nothing to it.
    void enterConfirmsAndEscapeCancels()
    {
        EntryBook b;
        AnsweringMessages messages;
        DialogRunner enter([&](TTransactForm &f) {
            FillExpense(f);
            QTest::keyClick(f.vclamounta, Qt::Key_Return);
        });
        auto entry = NewExpense();
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(entry->CreditA(), Amount("8"));

        int result = -1;
        DialogRunner escape([&](TTransactForm &f) {
            FillExpense(f);
            QTest::keyClick(f.vclamounta, Qt::Key_Escape);
            // Read inside the steps, straight after the key, while the form is certain to exist.
            result = f.result();
        });
        auto other = NewExpense();
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *other, nullptr, 0, 0), false);
        QCOMPARE(result, int(mrCancel));
        QCOMPARE(ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 1);
    }

    // A dialog destroyed while it is still shown (a caller that drops it
    // without closing it) gives up the focus as it goes: the field holding
    // it, refused a moment ago, reports its change to the dialog's parts
    // that are already gone unless they stopped listening.
    void aDialogDestroyedWhileShownHearsNothingOfItsFields_data()
    {
        // The type travels as an int in the data table and is cast back to TTranType in the test.
        QTest::addColumn<int>("type");
        QTest::newRow("expense") << int(ttExpense);
        QTest::newRow("income") << int(ttIncome);
        QTest::newRow("transfer") << int(ttTransfer);
        QTest::newRow("balance") << int(ttBalance);
        QTest::newRow("adjust") << int(ttAdjust);
        QTest::newRow("insure pay") << int(ttInsurePay);
    }
    void aDialogDestroyedWhileShownHearsNothingOfItsFields()
    {
        QFETCH(int, type);
        EntryBook b;
        AnsweringMessages messages;
        std::unique_ptr<TTransact> entry = CreateTransact(TTranType(type));
        entry->SetTranDate(Day(2024, 3, 10));
        // The form is made through the class registry instead of ShowTransactDlg so that the test
        // owns it and decides when it dies. The static_cast relies on the class registered under
        // this name being a TTransactForm; a null result stays null through the cast and is caught
        // by the next check.
        std::unique_ptr<TTransactForm> form(static_cast<TTransactForm *>(
            VtFormClasses().CreateForm(GetTransactFormClassName(TTranType(type)), nullptr)));
        QVERIFY(form);
        // InitForm has to come before show. The entry is passed by reference and is declared
        // before the form, so it outlives the form even when a check returns early.
        form->InitForm(tstNone, asAdd, *entry, nullptr, 0, 0, false);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Nothing picked: the confirmation is refused and a field keeps the focus.
        Press(*form, "vclconfirm");
        // These two checks secure the precondition: only a visible form with a focused widget has
        // a focus to give up when it is destroyed.
        QVERIFY(form->isVisible());
        QVERIFY(QApplication::focusWidget());
        // Surviving this line is the main result. The count after it also shows that the late
        // change reports stored nothing.
        form.reset();
        QCOMPARE(ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 0);
    }

    void altKeysActOnRelease_data()
    {
        // Each row gives the key, the number of stored records and whether the dialog is still
        // open after the release. Alt+Enter, for example, expects one record and an open dialog,
        // Alt+X no record and a closed one.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("open");
        QTest::newRow("Alt+Enter saves and continues") << int(Qt::Key_Return) << 1 << true;
        QTest::newRow("Alt+O confirms") << int(Qt::Key_O) << 1 << false;
        QTest::newRow("Alt+X cancels") << int(Qt::Key_X) << 0 << false;
    }
    void altKeysActOnRelease()
    {
        QFETCH(int, key);
        QFETCH(int, records);
        QFETCH(bool, open);
        EntryBook b;
        AnsweringMessages messages;
        bool openAfterPress = false;
        bool openAfterRelease = false;
        QString memoAfterPress;
        DialogRunner runner([&](TTransactForm &f) {
            FillExpense(f);
            // From a text field: the key acts, it does not type a letter.
            f.vclcomment->setFocus();
            // Emptied first, so that any letter the key typed would be all the field holds. The
            // later comparison with QString() accepts an empty text, as empty and null strings
            // compare equal.
            f.vclcomment->clear();
            QTest::keyPress(f.vclcomment, Qt::Key(key), Qt::AltModifier);
            memoAfterPress = f.vclcomment->text();
            // True only if the dialog is still shown and nothing is stored, so the press alone has
            // had neither effect. Press and release are sent separately to make this moment
            // observable.
            openAfterPress = f.isVisible() && ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")) == 0;
            QTest::keyRelease(f.vclcomment, Qt::Key(key), Qt::AltModifier);
            openAfterRelease = f.isVisible();
            // After Alt+Enter the dialog stays open and has to be cancelled, or ShowTransactDlg
            // would not return. The other two keys have closed it already.
            if (f.isVisible())
                Press(f, "vclcancel");
        });
        auto entry = NewExpense();
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QVERIFY(openAfterPress);
        QCOMPARE(memoAfterPress, QString());
        QCOMPARE(openAfterRelease, open);
        QCOMPARE(ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), records);
    }

    void theFoldPanelHoldsTheTagAndOpensOnTheToggle()
    {
        EntryBook b;
        AnsweringMessages messages;
        QList<bool> states;
        QString topic;
        QStringList tags;
        // The only tag in the book, written before the dialog opens, so the drop-down list is
        // expected to hold exactly this one entry.
        b.book->ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,CategoryID,TranTag) VALUES (1,1,0,'装修')"));
        DialogRunner runner([&](TTransactForm &f) {
            topic = f.TopicID;
            // The flag and the real visibility of the panel are noted side by side at each stage:
            // false, false at first, then true, true and the tag field true after the first press,
            // and false, false again after the second.
            states << f.Expanded() << f.pnlexpand->isVisible();
            Press(f, "vclexpand");
            states << f.Expanded() << f.pnlexpand->isVisible() << f.vclTrantag->isVisible();
            f.vclTrantag->DropDown();
            tags = f.vclTrantag->ListBox()->Items();
            f.vclTrantag->CloseUp();
            Press(f, "vclexpand");
            states << f.Expanded() << f.pnlexpand->isVisible();
            Press(f, "vclcancel");
        });
        auto entry = NewExpense();
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(states, (QList<bool>{false, false, true, true, true, false, false}));
        QCOMPARE(topic, QStringLiteral("TTEXPENSE"));
        QCOMPARE(tags, QStringList{QStringLiteral("装修")});
    }

    // The transfer runs from bank to cash, but the caller is the register of cash, which is side
    // B. The hook and the caller's object must then show cash as side A with a debit of 200, while
    // the stored row keeps bank as side A with a credit of 200.
    void aRegisterOnSideBSeesTheSidesExchanged()
    {
        EntryBook b;
        AnsweringMessages messages;
        VtFormClasses().RegisterClass<TProbeTransferForm>(QStringLiteral("TTransferTransactForm"));
        QStringList pushed;
        SetVtTranToGrid([&](TTranSenderType sender, TActionState action, const TTransact &origin, int row,
                            int senderId, VtGrid *, const TTransact &value) {
            // Each arg call fills the lowest markers still open, so the order of the calls
            // matters. A call with two arguments fills two markers at once, which is how seven
            // calls cover nine markers.
            pushed << QStringLiteral("%1 %2 row %3 sender %4 origin %5/%6 value %7/%8 debit %9")
                          .arg(VtEnumName(sender), VtEnumName(action))
                          .arg(row)
                          .arg(b.Name(senderId))
                          .arg(origin.TranID())
                          .arg(b.Name(origin.AcctIDA()))
                          .arg(b.Name(value.AcctIDA()), b.Name(value.AcctIDB()))
                          .arg(value.DebitA().ToString());
        });
        DialogRunner runner([&](TTransactForm &f) {
            // Only side B is picked here, as side A is already set to the bank on the entry passed
            // in.
            PickFromList(f, "vclacctidb", QStringLiteral("现金"));
            TypeInto(f, "vclamounta", QStringLiteral("200"));
            Press(f, "vclconfirm");
        });
        auto transfer = CreateTransact(ttTransfer);
        transfer->SetTranDate(Day(2024, 3, 10));
        transfer->SetAcctIDA(b.bank->ID());
        const bool saved = ShowTransactDlg(tstAccount, asAdd, *transfer, nullptr, b.cash->ID(), 0);
        // An empty class replaces the probe before the first check, because a failing check
        // returns at once and would leave the probe registered for the tests that follow.
        VtFormClasses().RegisterClass(QStringLiteral("TTransferTransactForm"), TVtFormClass());
        QVERIFY(saved);
        QCOMPARE(pushed, QStringList{QStringLiteral("tstAccount asAdd row 0 sender cash origin 0/bank value cash/bank debit 200")});
        QCOMPARE(transfer->AcctIDA(), b.cash->ID());
        QCOMPARE(transfer->DebitA(), Amount("200"));
        QCOMPARE(transfer->CreditB(), Amount("200"));
        // The table is read directly, as the object returned has its sides exchanged and says
        // nothing about the order in which they were stored.
        QCOMPARE(ledgertest::Rows(b.book, QStringLiteral("SELECT AcctIDA,AcctIDB,CreditA,DebitB FROM TranRecord")),
                 QStringList{QStringLiteral("%1|%2|200|200").arg(b.bank->ID()).arg(b.cash->ID())});
    }
};

VT_TEST_CLASS(TestDialogBase)
#include "tst_dialogbase.moc"
