// The reconciliation dialog through the launcher: the book balance read from
// the ledger, the difference, the category kind and the record written.
#include "VtEntryTestKit.h"

#include "BalanceTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtOjectCombo.h"
#include "VtSummary.h"

using namespace entrytest;

namespace {

// Books an income on an account through the transaction object, without a dialog, and returns the
// id of the new record. With currId 0 the currency is not set at all, so the record keeps the one
// it starts with; a nonzero id is needed for an account that holds several currencies.
int StoreIncome(EntryBook &b, TAcctBasicItem *account, const char *amount, const TDateTime &date, int currId = 0)
{
    auto t = CreateTransact(ttIncome, b.G());
    t->SetTranDate(date);
    t->SetAcctIDA(account->ID());
    if (currId)
        t->SetCurrIDA(currId);
    t->SetCategoryID(kSalary);
    t->SetDebitA(Amount(amount));
    // The id is read only after Add has run, because the record is new until then.
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("StoreIncome"), [&] { QVERIFY(t->Add()); });
    return t->TranID();
}

// 现金 holds 500 at the end of 2024-03-15 (50 of it booked that afternoon)
// and 100 more the day after.
void FillCash(EntryBook &b)
{
    // The dates are spread so that the balance tells which day was read: 450 up to the 14th, 450 +
    // 50 = 500 at the end of the 15th, and 600 from the 16th on.
    StoreIncome(b, b.cash, "450", Day(2024, 3, 1));
    StoreIncome(b, b.cash, "50", Day(2024, 3, 15, 14, 0));
    StoreIncome(b, b.cash, "100", Day(2024, 3, 16));
}

// Counts the records of the whole book. After FillCash the count is 3, so a dialog that was
// refused or cancelled must leave it at 3.
int RecordCount(EntryBook &b)
{
    return NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord"), QVariantList()));
}

} // namespace

// Each case fills a fresh book and creates the DialogRunner before it calls ShowTransactDlg, since
// that call returns only when the dialog is done and the callback has to work the controls
// meanwhile. The callback copies what it sees into local variables, and the comparisons follow
// once the dialog has closed.
class TestBalanceDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

    void theChecksStopAtTheFirstFault_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("balloon");
        // The book balance is 500 in all three rows. An actual amount of 500 leaves nothing to
        // reconcile, 520 is a surplus of 20 that an expense category cannot explain, and 480 is a
        // shortage of 20 that an income category cannot explain.
        QTest::newRow("no difference") << "" << "500" << "该账户不需要对账！！";
        QTest::newRow("more than the book, an expense") << "早午晚餐" << "520" << "您应该选择一个收入类型！";
        QTest::newRow("less than the book, an income") << "工资收入" << "480" << "您应该选择一个支出类型！";
    }
    void theChecksStopAtTheFirstFault()
    {
        QFETCH(QString, category);
        QFETCH(QString, actual);
        QFETCH(QString, balloon);
        EntryBook b;
        AnsweringMessages messages;
        FillCash(b);
        QString book;
        QString shown;
        bool open = false;
        DialogRunner runner([&](TTransactForm &f) {
            // The cast holds because the dialog is opened for a ttBalance transaction.
            auto &x = static_cast<TBalanceTransactForm &>(f);
            // The date goes in before the account, so the balance is read for the 15th. The 50
            // booked at 14:00 that day must be in it, which gives 500 and not 450.
            f.vcltrandate->SetDate(Day(2024, 3, 15));
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            book = x.vclamountface->text();
            if (!category.isEmpty())
                PickFromList(f, "vclcategoryid", category);
            TypeInto(f, "vclamounta", actual);
            // Alt+O confirms from the amount edit itself.
            QTest::keyClick(f.vclamounta, Qt::Key_O, Qt::AltModifier);
            // The balloon and the result are taken before cancel is pressed. A result still at 0
            // here shows that Alt+O did not accept the dialog.
            shown = LastBalloonText(f);
            open = f.result() == 0;
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(ttBalance);
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), false);
        // The text is turned into Money first, so the comparison is about the amount and not about
        // how many decimals the edit shows.
        QCOMPARE(Money::FromDouble(QLocale::c().toDouble(book)), Amount("500"));
        QVERIFY(open);
        QCOMPARE(shown, balloon);
        QCOMPARE(RecordCount(b), 3);
    }

    void aShortfallWithoutCategoryBooksTheSystemCategory()
    {
        EntryBook b;
        AnsweringMessages messages;
        FillCash(b);
        QString margin;
        // Starts as true, the opposite of what is expected, so the check fails if the callback
        // never gets this far.
        bool incomeOffered = true;
        DialogRunner runner([&](TTransactForm &f) {
            auto &x = static_cast<TBalanceTransactForm &>(f);
            f.vcltrandate->SetDate(Day(2024, 3, 15));
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            TypeInto(f, "vclamounta", QStringLiteral("480"));
            // Leaving the amount edit brings the margin up to date: 480 - 500 = -20. The negative
            // margin also turns the category list to expenses.
            QTest::keyClick(f.vclamounta, Qt::Key_Tab);
            margin = VtSummaryText(x.lblmargin);
            incomeOffered = x.vclcategoryid->ShowIncome();
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttBalance);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(margin, QStringLiteral("差异金额：-20.00"));
        QVERIFY(!incomeOffered);
        // A shortage is money gone from the account, so the 20 stands on the credit side and the
        // debit stays zero.
        QCOMPARE(entry->CreditA(), Amount("20"));
        QCOMPARE(entry->DebitA(), Money());
        // The balance covers all dates, not just those up to the 15th: 450 + 50 + 100 - 20 = 580.
        QCOMPARE(b.LineBalance(b.cash->ID()), Amount("580"));
        // No category was picked, so the other half of the entry must be a single ledger line with
        // a debit of 20 on an account id from SC_InExLow upwards.
        QCOMPARE(NullToInt(b.book->SqlOneValue(
                     QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE TranID=:T AND AcctID>=:Low AND Debit=20"),
                     QVariantList{entry->TranID(), b.G()->Code().SC_InExLow()})),
                 1);

        // Reopened: account and date fixed, the book balance before it.
        auto stored = CreateTransact(ttBalance);
        stored->LoadByID(entry->TranID());
        QString seen;
        bool fixed = false;
        DialogRunner edit([&](TTransactForm &f) {
            auto &x = static_cast<TBalanceTransactForm &>(f);
            seen = x.vclamountface->text() + QLatin1Char('|') + f.vclamounta->text() + QLatin1Char('|')
                   + VtSummaryText(x.lblmargin);
            fixed = !f.vclacctida->isEnabled() && !f.vcltrandate->isEnabled();
            Press(f, "vclcancel");
        });
        ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0);
        QVERIFY(fixed);
        // The stored shortage is left out of the book balance shown here. If it were counted, the
        // face amount would be 480 and the margin would vanish.
        QCOMPARE(seen, QStringLiteral("500|480|差异金额：-20.00"));
    }

    void leavingAChangedDateReadsTheBookAgain()
    {
        EntryBook b;
        AnsweringMessages messages;
        FillCash(b);
        QString before;
        QString after;
        DialogRunner runner([&](TTransactForm &f) {
            auto &x = static_cast<TBalanceTransactForm &>(f);
            f.vcltrandate->SetDate(Day(2024, 3, 14));
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            before = Money::FromDouble(x.vclamountface->Value()).ToString();
            // The date edit needs the focus first, because the new balance is read when the edit
            // is left with Tab and not by SetDate alone.
            f.vcltrandate->setFocus();
            f.vcltrandate->SetDate(Day(2024, 3, 16));
            QTest::keyClick(f.vcltrandate, Qt::Key_Tab);
            after = Money::FromDouble(x.vclamountface->Value()).ToString();
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(ttBalance);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        // On the 14th only the first income counts, 450. On the 16th all three do: 450 + 50 + 100
        // = 600.
        QCOMPARE(before, QStringLiteral("450"));
        QCOMPARE(after, QStringLiteral("600"));
    }

    void aMultiCurrencyAccountWaitsForItsCurrency()
    {
        EntryBook b;
        AnsweringMessages messages;
        StoreIncome(b, b.foreign, "300", Day(2024, 3, 1), kUSD);
        QString before;
        QString after;
        bool currencyShown = false;
        DialogRunner runner([&](TTransactForm &f) {
            auto &x = static_cast<TBalanceTransactForm &>(f);
            f.vcltrandate->SetDate(Day(2024, 3, 15));
            PickFromList(f, "vclacctida", QStringLiteral("外币卡"));
            // With the account picked but no currency yet, the face amount must be 0. The 300
            // appear only after the dollar is chosen.
            before = Money::FromDouble(x.vclamountface->Value()).ToString();
            currencyShown = x.vclcurr->isVisible();
            PickFromList(f, "vclcurr", QStringLiteral("美元"));
            after = Money::FromDouble(x.vclamountface->Value()).ToString();
            TypeInto(f, "vclamounta", QStringLiteral("310"));
            QTest::keyClick(f.vclamounta, Qt::Key_Tab);
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttBalance);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(before, QStringLiteral("0"));
        QVERIFY(currencyShown);
        QCOMPARE(after, QStringLiteral("300"));
        // The surplus of 310 - 300 = 10 is booked in dollars, which brings that currency's balance
        // to the amount typed.
        QCOMPARE(b.LineBalance(b.foreign->ID(), kUSD), Amount("310"));
    }
};

VT_TEST_CLASS(TestBalanceDialog)
#include "tst_balancedialog.moc"
