// The fixed-deposit, card repayment and cash-advance dialogs through the
// launcher: typed into the real controls, checked in the stored record and
// its ledger lines.
#include "VtKindTestKit.h"
#include "VtLedgerDigest.h"
#include "VtTheme.h"

#include "CardTransactFrm.h"
#include "FixTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtTransactTransfer.h"

#include <QCheckBox>

using namespace entrytest;

namespace {

// The deposit holds 20000 from the salary card.
void FundDeposit(KindBook &b)
{
    // Posted directly, without a dialog: side A is debited and so gains the 20000, side B is
    // credited and so loses them. Tests that take money out of the deposit or read its balance
    // call this first.
    TFixDepositTransact deposit(b.G());
    deposit.SetTranDate(Day(2024, 1, 5));
    deposit.SetAcctIDA(b.fixed->ID());
    deposit.SetDebitA(Amount("20000"));
    deposit.SetAcctIDB(b.bank->ID());
    deposit.SetCreditB(Amount("20000"));
    b.Post(deposit);
}

// An account's balance in its own currency: from its ledger lines and as
// AcctBalance keeps it.
QString BalanceOf(KindBook &b, const QString &name)
{
    // Looks the account up by its displayed name and stops at the first match, so the names in the
    // data rows must be spelled as in the book.
    TAccount *accounts = AcctList(*b.G());
    TAcctBasicItem *account = nullptr;
    for (int i = 0; i < accounts->Count() && !account; ++i)
        if (accounts->Items(i)->Name() == name)
            account = accounts->Items(i);
    if (!account)
        return QStringLiteral("no account ") + name;
    // The two figures are joined with a slash, for example 25000/25000. They come from separate
    // places, so a stored balance that was not kept in step with the lines shows up as a
    // difference between the halves.
    return b.LineBalance(account->ID(), account->CurrID()).ToString() + QLatin1Char('/')
           + b.StoredBalance(account->ID(), account->CurrID()).ToString();
}

// What is typed into a new record's dialog.
struct TTyped
{
    // The members a and b are the account names for the two sides, and extra is what goes into the
    // vclfee field: interest or fee, by type. An empty amountB marks a row where side B has no
    // amount field of its own. FetchTyped fills the struct by position, so the order of the
    // members matters.
    QString a, b, amount, extra, amountB;
    bool rollOver = false;
};

// The columns of the type and of what is typed, and the row's values.
void AddTypedColumns()
{
    // Both data functions call this first and then add their own columns, so the values in a row
    // start with these seven in this order.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("amountB");
    QTest::addColumn<bool>("rollOver");
}
TTyped FetchTyped()
{
    // QFETCH finds a column by the name of the variable, so these names must match the ones in
    // AddTypedColumns. The function works only while a test with those columns is running.
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, amount);
    QFETCH(QString, extra);
    QFETCH(QString, amountB);
    QFETCH(bool, rollOver);
    return {a, b, amount, extra, amountB, rollOver};
}

// A record of a type entered through its dialog on 2024-03-01; null when
// the dialog did not save. ASideBShown: whether side B's amount showed once
// both accounts were picked.
std::unique_ptr<TTransact> Enter(TTranType AType, const TTyped &ATyped, bool *ASideBShown = nullptr)
{
    // The callback is set up before the dialog opens further down, and it captures by reference,
    // so the arguments must outlive the call to ShowTransactDlg.
    DialogRunner runner([&](TTransactForm &f) {
        PickFromList(f, "vclacctida", ATyped.a);
        PickFromList(f, "vclacctidb", ATyped.b);
        // The account choice is taken over when the field is left. Only then is it settled whether
        // side B shows an amount of its own, so the visibility is read after this step and before
        // any amount is typed.
        LeaveField();
        if (ASideBShown)
            *ASideBShown = Find<QWidget>(f, "vclamountb")->isVisible();
        // The amounts come after the accounts, because the two accounts decide which amount fields
        // are on show.
        TypeInto(f, "vclamounta", ATyped.amount);
        TypeIf(f, "vclfee", ATyped.extra);
        TypeIf(f, "vclamountb", ATyped.amountB);
        if (ATyped.rollOver)
            Tick(f, "vclextended");
        Press(f, "vclconfirm");
    });
    // The date is set on the transaction before the dialog opens, so the callback does not have to
    // type one.
    auto entry = CreateTransact(AType);
    entry->SetTranDate(Day(2024, 3, 1));
    // A null pointer tells the caller that the dialog was not saved; callers verify it before they
    // use the record id.
    if (!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0))
        entry.reset();
    return entry;
}

// The amount typed plus ten.
QString PlusTen(const QString &amount)
{
    // Adds in Money rather than in floating point, so 7100 gives 7110 exactly. The text must be a
    // valid amount, because the parse result is used without a check.
    return (*Money::Parse(amount) + *Money::Parse(QStringLiteral("10"))).ToString();
}

} // namespace

// The first two tests are driven by tables: one checks what a newly typed record stores, the other
// reopens such a record and checks what saving it again changes. The remaining ones cover keyboard
// entry, warnings against rules, and what the dialog shows when it opens. All of them go through
// ShowTransactDlg with a DialogRunner working the controls.
class TestCapitalDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }
    // Runs after each case, so a balloon left open by one dialog is not read by the next case.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void theEntryWayAndTheExtraDecideTheRecord_data()
    {
        // Besides what is typed, a row holds the expected record as one string in the order given
        // below, and whether a ledger line on a money account is expected.
        AddTypedColumns();
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("moneyLine");
        // acctA|debitA|creditA|acctB|debitB|creditB|fee|amount|CParam|category|WParam
        QTest::newRow("deposit") << int(ttFixDeposit) << "一年定期" << "工资卡" << "5000" << "" << "" << false
                                 << "一年定期|5000|0|bank|0|5000|0|0|0|0|0" << true;
        // The deposit gives up the 10000 only, while the bank receives amount and interest
        // together: 10000 + 250 = 10250. The interest is also kept in the fee column.
        QTest::newRow("withdrawal with interest")
            << int(ttFixWithDraw) << "一年定期" << "工资卡" << "10000" << "250" << "" << false
            << "一年定期|0|10000|bank|10250|0|250|0|0|0|0" << true;
        QTest::newRow("maturity") << int(ttFixExtend) << "一年定期" << "工资卡" << "20000" << "300" << "" << false
                                  << "一年定期|0|20000|bank|20300|0|300|0|0|0|0" << true;
        // Only the interest moves, onto the deposit.
        QTest::newRow("roll-over") << int(ttFixExtend) << "一年定期" << "工资卡" << "20000" << "300" << "" << true
                                   << "一年定期|300|0|0|0|0|300|0|1|0|0" << false;
        // The card is credited with the repayment alone, 500, but the bank pays 500 + 2 = 502.
        QTest::newRow("card repayment with interest")
            << int(ttCardPay) << "信用卡" << "工资卡" << "500" << "2" << "" << false
            << "card|500|0|bank|0|502|2|0|0|0|0" << true;
        // Here the fee falls on the card: it is charged 1000 + 10 = 1010, and the cash account
        // gets just the 1000.
        QTest::newRow("cash advance with fee") << int(ttCardCash) << "信用卡" << "现金" << "1000" << "10" << ""
                                               << false << "card|0|1010|cash|1000|0|10|0|0|0|0" << true;
        // Two currencies: side B moves its own amount.
        QTest::newRow("deposit from dollars") << int(ttFixDeposit) << "一年定期" << "美元户" << "7100" << ""
                                              << "1000" << false << "一年定期|7100|0|美元户|0|1000|0|0|0|0|0" << true;
        // Side B's own amount holds the interest too: no yuan are added to dollars.
        QTest::newRow("withdrawal into dollars")
            << int(ttFixWithDraw) << "一年定期" << "美元户" << "7100" << "71" << "1010" << false
            << "一年定期|0|7100|美元户|1010|0|71|0|0|0|0" << true;
        // The 101 dollars are booked as typed and the card is debited 710. The 7 is kept in the
        // fee column and added to neither side.
        QTest::newRow("repayment from dollars") << int(ttCardPay) << "信用卡" << "美元户" << "710" << "7" << "101"
                                                << false << "card|710|0|美元户|0|101|7|0|0|0|0" << true;
        // The card is charged the amount and the fee in its own currency.
        QTest::newRow("cash advance into dollars") << int(ttCardCash) << "信用卡" << "美元户" << "710" << "7" << "100"
                                                   << false << "card|0|717|美元户|100|0|7|0|0|0|0" << true;
    }
    void theEntryWayAndTheExtraDecideTheRecord()
    {
        QFETCH(int, type);
        const TTyped typed = FetchTyped();
        QFETCH(QString, record);
        QFETCH(bool, moneyLine);
        KindBook book;
        // The withdrawal and maturity rows take up to 20000 out of the deposit, so it has to hold
        // that much before the dialog opens.
        FundDeposit(book);
        AnsweringMessages messages;
        bool sideBShown = false;
        auto entry = Enter(TTranType(type), typed, &sideBShown);
        QVERIFY(entry);
        // Side B's amount must be visible exactly in the rows that give one, which are those with
        // accounts in two currencies.
        QCOMPARE(sideBShown, !typed.amountB.isEmpty());
        QCOMPARE(Record(book, entry->TranID()), record);
        bool money = false;
        // Looks for a ledger line on a money account. The bar after the name makes the whole
        // account name match and not just its beginning. A roll-over must find none, since its
        // interest stays on the deposit.
        for (const QString &line : book.Lines(entry->TranID()))
            for (const char *account : {"bank|", "cash|", "美元户|"})
                money = money || line.startsWith(QString::fromUtf8(account));
        QCOMPARE(money, moneyLine);
    }

    // A stored record opened again, from no register, from its own
    // account's register or from its money account's register: saved
    // unchanged it stores exactly what it stored; an amount 10 higher moves
    // both accounts by 10; another date moves no balance.
    void aStoredRecordSavesAsItWas_data()
    {
        // A row adds to the typed columns where the record is opened from, what is edited, and how
        // far the balances of side A and side B should move.
        AddTypedColumns();
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("moveA");
        QTest::addColumn<QString>("moveB");
        struct Kind {
            const char *name;
            TTranType type;
            const char *a, *b, *amount, *extra, *amountB;
            bool rollOver;
            // Which way 10 more moves side A (side B goes the other way).
            int signA;
        };
        // One entry for each kind of record, which the loops below turn into rows. The roll-over
        // has sign 0 because it is not given an amount edit.
        const Kind kinds[] = {
            {"deposit", ttFixDeposit, "一年定期", "工资卡", "5000", "", "", false, 1},
            {"withdrawal", ttFixWithDraw, "一年定期", "工资卡", "10000", "250", "", false, -1},
            {"maturity", ttFixExtend, "一年定期", "工资卡", "20000", "300", "", false, -1},
            {"roll-over", ttFixExtend, "一年定期", "工资卡", "20000", "300", "", true, 0},
            {"card repayment", ttCardPay, "信用卡", "工资卡", "500", "2", "", false, 1},
            {"cash advance", ttCardCash, "信用卡", "现金", "300", "3", "", false, -1},
            {"deposit from dollars", ttFixDeposit, "一年定期", "美元户", "7100", "", "1000", false, 1},
            {"withdrawal into dollars", ttFixWithDraw, "一年定期", "美元户", "7100", "71", "1010", false, -1},
            {"repayment from dollars", ttCardPay, "信用卡", "美元户", "710", "7", "101", false, 1},
            {"cash advance into dollars", ttCardCash, "信用卡", "美元户", "710", "7", "100", false, -1},
        };
        // Turns a sign into the expected change as text: 1 gives 10, -1 gives -10 and 0 gives 0.
        const auto moved = [](int sign) {
            return sign == 0 ? QStringLiteral("0") : sign > 0 ? QStringLiteral("10") : QStringLiteral("-10");
        };
        for (const Kind &k : kinds) {
            // Builds one row from a kind, an opener and an edit. Side B gets the negated sign, so
            // a withdrawal with signA -1 expects -10 on the deposit and 10 on the bank. The
            // account names need fromUtf8, while the opener and edit words are plain ASCII.
            const auto row = [&](const char *opener, const char *edit, int signA) {
                QTest::addRow("%s, %s from %s", k.name, edit, opener)
                    << int(k.type) << QString::fromUtf8(k.a) << QString::fromUtf8(k.b) << QString::fromUtf8(k.amount)
                    << QString::fromUtf8(k.extra) << QString::fromUtf8(k.amountB) << k.rollOver
                    << QString::fromLatin1(opener) << QString::fromLatin1(edit) << moved(signA) << moved(-signA);
            };
            // The ten kinds give 40 unchanged rows here, 18 rows with a changed amount for the
            // nine that are not roll-overs, and 10 with a changed date, 68 in all.
            for (const char *opener : {"nowhere", "own register", "money register", "money register turned round"})
                row(opener, "unchanged", 0);
            // In a roll-over only the interest moves, so raising the amount would not shift the
            // two accounts by 10 as in the other kinds.
            if (!k.rollOver) {
                row("own register", "amount", k.signA);
                row("money register", "amount", k.signA);
            }
            row("own register", "date", 0);
        }
    }
    void aStoredRecordSavesAsItWas()
    {
        QFETCH(int, type);
        const TTyped typed = FetchTyped();
        QFETCH(QString, opener);
        QFETCH(QString, edit);
        QFETCH(QString, moveA);
        QFETCH(QString, moveB);
        KindBook book;
        FundDeposit(book);
        AnsweringMessages messages;
        auto entry = Enter(TTranType(type), typed);
        QVERIFY(entry);
        // The digest, the record and both balances are taken after the entry and before the record
        // is opened again. They are the state that the second save is measured against.
        const QString digest = vttest::LedgerDigest(*book.G());
        const QString record = Record(book, entry->TranID());
        const QString balanceA = BalanceOf(book, typed.a);
        const QString balanceB = BalanceOf(book, typed.b);

        // The record is loaded into a new object, so the dialog starts from what was stored and
        // not from what the first dialog left in memory.
        auto stored = CreateTransact(TTranType(type));
        stored->LoadByID(entry->TranID());
        TTranSenderType sender = tstNone;
        int senderId = 0;
        if (opener != QLatin1String("nowhere")) {
            sender = tstAccount;
            // Only the own register passes side A; both money register openers pass side B. The
            // stored roll-over is expected to have 0 for side B, so its sender id is 0 there and
            // the check on the account after saving is skipped.
            senderId = opener == QLatin1String("own register") ? stored->AcctIDA() : stored->AcctIDB();
        }
        if (opener.endsWith(QLatin1String("turned round"))) {
            // Handed over as the money account sees it: its own side first.
            std::unique_ptr<TTransact> turned = CreateTransact(TTranType(type));
            // The copy is needed because the sides are swapped in place: without it, side A would
            // already be overwritten when its values are due to move to side B. Debit and credit
            // keep their meaning and only change sides. The fee and the other fields stay as
            // loaded.
            turned->Assign(*stored);
            stored->SetAcctIDA(turned->AcctIDB());
            stored->SetDebitA(turned->DebitB());
            stored->SetCreditA(turned->CreditB());
            stored->SetCurrIDA(turned->CurrIDB());
            stored->SetAcctIDB(turned->AcctIDA());
            stored->SetDebitB(turned->DebitA());
            stored->SetCreditB(turned->CreditA());
            stored->SetCurrIDB(turned->CurrIDA());
        }
        // Holds the balloon text when the dialog stays open, so a failed save reports the reason
        // the dialog gave.
        QString refusal;
        DialogRunner runner([&](TTransactForm &f) {
            if (edit == QLatin1String("amount")) {
                // Where side B has its own amount, both are raised by 10, each in its own
                // currency: 7100 becomes 7110 and 1000 becomes 1010. Otherwise side B has to
                // follow from the first amount. The interest or fee is left alone, so it does not
                // add to the move.
                TypeInto(f, "vclamounta", PlusTen(typed.amount));
                if (!typed.amountB.isEmpty())
                    TypeInto(f, "vclamountb", PlusTen(typed.amountB));
            } else if (edit == QLatin1String("date")) {
                // The new date is typed as digits without separators. It lies after the funding of
                // the deposit on 2024-01-05 and before the original entry date.
                TypeInto(f, "vcltrandate", QStringLiteral("20240220"));
            }
            Press(f, "vclconfirm");
            // A form still visible after confirm has refused to save.
            if (f.isVisible())
                refusal = LastBalloonText(f);
        });
        QVERIFY2(ShowTransactDlg(sender, asUpdate, *stored, nullptr, senderId, 0), qPrintable(refusal));
        // The register that opened it sees it from its own account.
        if (senderId)
            QCOMPARE(stored->AcctIDA(), senderId);
        // For an unchanged save the whole ledger digest must be equal, not just this record, so
        // side effects elsewhere in the book are caught too. The balance moves need no check after
        // that.
        if (edit == QLatin1String("unchanged")) {
            QCOMPARE(Record(book, entry->TranID()), record);
            QCOMPARE(vttest::LedgerDigest(*book.G()), digest);
            return;
        }
        // Subtracts the two halves separately: from 25000/25000 to 25010/25010 gives 10/10. Both
        // texts must have the slash form that BalanceOf returns for an account it found.
        const auto moved = [](const QString &before, const QString &after) {
            const QStringList b = before.split(QLatin1Char('/'));
            const QStringList a = after.split(QLatin1Char('/'));
            return (*Money::Parse(a[0]) - *Money::Parse(b[0])).ToString() + QLatin1Char('/')
                   + (*Money::Parse(a[1]) - *Money::Parse(b[1])).ToString();
        };
        // The expected move is written twice because the ledger lines and the stored balance must
        // change by the same amount.
        QCOMPARE(moved(balanceA, BalanceOf(book, typed.a)), moveA + QLatin1Char('/') + moveA);
        QCOMPARE(moved(balanceB, BalanceOf(book, typed.b)), moveB + QLatin1Char('/') + moveB);
        if (edit == QLatin1String("date"))
            QCOMPARE(NullToDate(book.book->SqlOneValue(QStringLiteral("SELECT TranDate FROM TranRecord WHERE TranID=:T"),
                                                        QVariantList{entry->TranID()})),
                     Day(2024, 2, 20));
    }

    // Typed from the keyboard alone; Enter in the last field confirms.
    void enterConfirmsACashAdvance()
    {
        KindBook book;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("信用卡"));
            PickFromList(f, "vclacctidb", QStringLiteral("现金"));
            TypeInto(f, "vclamounta", QStringLiteral("600"));
            TypeInto(f, "vclfee", QStringLiteral("6"));
            QTest::keyClick(Find<QWidget>(f, "vclfee"), Qt::Key_Return);
        });
        auto entry = CreateTransact(ttCardCash);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // The fee typed last is included although Enter was pressed in its field: the card is
        // charged 600 + 6 = 606.
        QCOMPARE(Record(book, entry->TranID()), QStringLiteral("card|0|606|cash|600|0|6|0|0|0|0"));
    }

    void aMissingAccountOnlyWarnsAndTheRulesDecide()
    {
        KindBook book;
        AnsweringMessages messages;
        // Taken before the dialog opens and compared at the end, to show that neither the warning
        // nor the refusal wrote anything.
        const QString before = book.Footprint();
        bool accepted = false;
        QString warning;
        QString shown;
        QString rules;
        bool warnedOnTheAccount = false;
        bool refusedOnTheAccount = false;
        DialogRunner runner([&](TTransactForm &f) {
            // Only side B is picked. Side A stays empty, which is the fault both checks should
            // report.
            PickFromList(f, "vclacctidb", QStringLiteral("工资卡"));
            TypeInto(f, "vclamounta", QStringLiteral("100"));
            // Calls the form's own check by itself, apart from confirm. It returns true although
            // the balloon warns, so a missing account does not stop the entry at this stage.
            accepted = f.VerifyVcl();
            warning = LastBalloonText(f);
            warnedOnTheAccount = f.ErrorField() == f.vclacctida && VtHasErrorMark(f.vclacctida);
            // Confirm goes on to the rules, and their message replaces the warning. That is why
            // the first balloon text and the error field are read before this press.
            Press(f, "vclconfirm");
            shown = LastBalloonText(f);
            // The rule message is taken from the object the dialog is working on, while the dialog
            // is still open, so that it can be compared with the balloon and used to look up the
            // field.
            rules = f.TempObject()->RulesErrorMsg();
            // the refusal hangs from the field it concerns, not the panel
            refusedOnTheAccount = f.ErrorField() == f.RuleField(rules) && f.ErrorField() == f.vclacctida;
        });
        auto entry = CreateTransact(ttFixDeposit);
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY(accepted);
        QCOMPARE(warning, QStringLiteral("请选择账户！"));
        QVERIFY(warnedOnTheAccount);
        QVERIFY(!rules.isEmpty());
        QCOMPARE(shown, rules);
        QVERIFY(refusedOnTheAccount);
        QCOMPARE(book.Footprint(), before);
    }

    void oneAccountOnBothSidesIsWarnedOf()
    {
        KindBook book;
        AnsweringMessages messages;
        QString warning;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("信用卡"));
            PickFromList(f, "vclacctidb", QStringLiteral("信用卡"));
            TypeInto(f, "vclamounta", QStringLiteral("100"));
            // The same account on both sides is accepted by this check and only warned of. The
            // test stops at the warning and does not confirm, so the result of the launcher is not
            // looked at.
            QVERIFY(f.VerifyVcl());
            warning = LastBalloonText(f);
        });
        auto entry = CreateTransact(ttCardPay);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(warning, QStringLiteral("同账户之间不能相互转账"));
    }

    void theMaturityStartsFromTheDepositsBalance()
    {
        KindBook book;
        FundDeposit(book);
        AnsweringMessages messages;
        QString preset;
        QString picked;
        DialogRunner runner([&](TTransactForm &f) {
            // There are two ways to the amount: the account set on the transaction before the
            // dialog opens, read here, and an account picked by hand, read below.
            preset = QString::number(f.vclamounta->Value(), 'f', 2);
            // Without the clear, the 20000 from the preset would still stand in the edit and the
            // second reading would prove nothing.
            f.vclamounta->Clear();
            PickFromList(f, "vclacctida", QStringLiteral("一年定期"));
            LeaveField();
            picked = QString::number(f.vclamounta->Value(), 'f', 2);
        });
        auto entry = CreateTransact(ttFixExtend);
        entry->SetAcctIDA(book.fixed->ID());
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(preset, QStringLiteral("20000.00"));
        QCOMPARE(picked, QStringLiteral("20000.00"));
    }

    void aStoredRollOverReopensTickedWithoutSideB()
    {
        KindBook book;
        FundDeposit(book);
        AnsweringMessages messages;
        // Posted directly in the shape a roll-over is stored in: the interest is both the debit of
        // side A and the fee, CParam is 1, and side B is not set.
        TFixExtendTransact rollOver(book.G());
        rollOver.SetTranDate(Day(2024, 3, 2));
        rollOver.SetAcctIDA(book.fixed->ID());
        rollOver.SetDebitA(Amount("300"));
        rollOver.SetFee(Amount("300"));
        rollOver.SetCParam(1);
        book.Post(rollOver);
        auto stored = CreateTransact(ttFixExtend);
        stored->LoadByID(rollOver.TranID());
        bool ticked = false;
        // Starts as true so that the test fails if the callback does not run.
        bool sideB = true;
        QString interest;
        DialogRunner runner([&](TTransactForm &f) {
            ticked = Find<QCheckBox>(f, "vclextended")->isChecked();
            sideB = Find<QWidget>(f, "vclacctidb")->isVisible();
            interest = QString::number(Find<TVtCalcEdit>(f, "vclfee")->Value(), 'f', 2);
            // Only the interest is retyped. The debit has to follow it, so the record ends with
            // 320 in both places and still without a side B.
            TypeInto(f, "vclfee", QStringLiteral("320"));
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        QVERIFY(ticked);
        QVERIFY(!sideB);
        QCOMPARE(interest, QStringLiteral("300.00"));
        QCOMPARE(Record(book, stored->TranID()), QStringLiteral("一年定期|320|0|0|0|0|320|0|1|0|0"));
    }
};

VT_TEST_CLASS(TestCapitalDialogs)
#include "tst_capitaldialogs.moc"
