// The balance adjustment through the launcher.
#include "VtEntryTestKit.h"
#include "VtLedgerDigest.h"

#include "AdjustTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

#include <QRadioButton>

using namespace entrytest;

namespace {

// An adjustment saved straight through the transaction class.
int StoreAdjust(EntryBook &b, TAcctBasicItem *account, const char *debit, const char *credit, const TDateTime &date)
{
    // The opposite ways of adjusting differ only in which of the two amounts is above zero;
    // callers pass "0" for the other.
    auto t = CreateTransact(ttAdjust, b.G());
    t->SetTranDate(date);
    t->SetAcctIDA(account->ID());
    t->SetDebitA(Amount(debit));
    t->SetCreditA(Amount(credit));
    // CParam follows the side: a credit above zero stores 1, otherwise 0. So "0" and "1000" give
    // 1, as the dialog stores for its second option.
    t->SetCParam(Amount(credit) > Money() ? 1 : 0);
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("StoreAdjust"), [&] { QVERIFY(t->Add()); });
    // Read after Add, since the tests use this id to load the stored record again.
    return t->TranID();
}

// These two ids are also written out as digits in the expected records of the conversion test;
// change them in both places.
constexpr int kOldFund = 70000001;
constexpr int kNewFund = 70000002;

// A fund conversion as a book may hold one (an exchange file or an earlier
// version writes the type; the conversion dialog books a sell and a buy):
// 1000 units of the old fund at 1.2 into 800 of the new one, through 工资卡.
int StoreFundConversion(EntryBook &b, TAcctBasicItem *fund)
{
    // The figures agree with each other: 1000 units at 1.2 make 1200, and 1200 at 1.5 make 800
    // units. Both funds are in the book before the record refers to them.
    AddObject(b.book, kOldFund, QStringLiteral("稳健基金"), "1.2");
    AddObject(b.book, kNewFund, QStringLiteral("成长基金"), "1.5");
    auto t = CreateTransact(ttFundTransfer, b.G());
    t->SetTranDate(Day(2024, 3, 5));
    t->SetAcctIDA(fund->ID());
    t->SetObjeIDA(kOldFund);
    t->SetAcctIDB(b.bank->ID());
    t->SetObjeIDB(kNewFund);
    t->SetQuantity(Amount("1000"));
    t->SetPrice(Amount("1.2"));
    t->SetFee(Amount("5"));
    t->SetDebitA(Amount("1200"));
    t->SetCreditB(Amount("1200"));
    // The units of the new fund travel in IParam, apart from Quantity, which holds those of the
    // old one. The dialog shows neither, so a save that rebuilt the record from its controls would
    // lose them.
    t->SetIParam(Amount("800"));
    t->SetComment(QStringLiteral("转换"));
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("StoreFundConversion"), [&] { QVERIFY(t->Add()); });
    return t->TranID();
}

// "acctA|debitA|creditA|acctB|debitB|creditB|objeA|objeB|quantity|price|fee|IParam|CParam|comment|date".
QString ConversionRecord(EntryBook &b, int tranId)
{
    // The left join keeps the row when the record has no detail line; the comment is then empty
    // and the other fields can still be compared.
    const QStringList rows = ledgertest::Rows(
        b.book,
        QStringLiteral("SELECT R.AcctIDA,R.DebitA,R.CreditA,R.AcctIDB,R.DebitB,R.CreditB,R.ObjeIDA,R.ObjeIDB,R.Quantity,"
                       "R.Price,R.Fee,R.IParam,R.CParam,D.Comment,R.TranDate FROM TranRecord R"
                       " LEFT JOIN TranDetail D ON D.DetailID=R.DetailID WHERE R.TranID=:T"),
        QVariantList{tranId});
    // An empty text differs from every expected record, so a missing one fails the comparison
    // instead of running past the end of the list below.
    if (rows.isEmpty())
        return QString();
    // The positions used below are those of the SELECT list. A comment with a '|' in it would push
    // the date off position 14.
    QStringList f = rows.first().split(QLatin1Char('|'));
    // Accounts are turned into the book's short names; the fund ids at 6 and 7 stay numbers,
    // because the expected texts hold them so.
    for (int i : {0, 3})
        f[i] = b.Name(f[i].toInt());
    // Amounts go through the currency type so that the text compared does not depend on how the
    // database writes a number.
    for (int i : {1, 2, 4, 5, 8, 9, 10, 11})
        f[i] = NullToCurr(f[i]).ToString();
    f[14] = NullToDate(f[14]).ToDateText();
    return f.join(QLatin1Char('|'));
}

} // namespace

// Drives the adjustment dialog as the launcher opens it. Each test builds its own book, then a
// message service and a dialog runner whose script works the controls, and calls ShowTransactDlg,
// which runs that script. The script mostly copies what it sees into locals, and these are checked
// after the call together with the stored record. Locals go in reverse order, so the runner and
// the message service are put back before the book is gone.
class TestAdjustDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

    // Each row gives the account to pick, the two option captions expected for it, whether the
    // second option is clicked, and the record as StoredRecord writes it: type, account, debit,
    // credit, category, CParam. The record holds the book's short names, so 现金 comes back as
    // "cash" and 借给小王 as "loan".
    void theOptionsFollowTheAccountsKind_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<bool>("decrease");
        QTest::addColumn<QString>("record");
        QTest::newRow("cash, increase") << "现金" << "增加/减少" << false << "ttAdjust|cash|100|0|0|0";
        QTest::newRow("cash, decrease") << "现金" << "增加/减少" << true << "ttAdjust|cash|0|100|0|1";
        QTest::newRow("receivable") << "借给小王" << "债权增加/债权减少" << false << "ttAdjust|loan|100|0|0|0";
        // A debt's balance is negative: reducing it is the debit.
        QTest::newRow("debt, reduced") << "房贷" << "负债减少/负债增加" << false << "ttAdjust|房贷|100|0|0|0";
        QTest::newRow("debt, raised") << "房贷" << "负债减少/负债增加" << true << "ttAdjust|房贷|0|100|0|1";
    }
    void theOptionsFollowTheAccountsKind()
    {
        QFETCH(QString, account);
        QFETCH(QString, captions);
        QFETCH(bool, decrease);
        QFETCH(QString, record);
        EntryBook b;
        AnsweringMessages messages;
        QString shown;
        bool continueHidden = false;
        DialogRunner runner([&](TTransactForm &f) {
            // The runner has only checked for a TTransactForm; the cast relies on the launcher
            // opening the adjustment form for ttAdjust.
            auto &adjust = static_cast<TAdjustTransactForm &>(f);
            continueHidden = adjust.vclcontinueadd->isHidden();
            PickFromList(f, "vclacctida", account);
            // Read after the pick, because the captions depend on the account chosen.
            shown = adjust.rbtincrease->text() + QLatin1Char('/') + adjust.rbtdecrease->text();
            // A radio button reacts only within its indicator and text, so the click goes near the
            // left edge rather than to the middle of a possibly wider control. Without a click the
            // dialog's own default is tested, which must store a debit.
            if (decrease)
                QTest::mouseClick(adjust.rbtdecrease, Qt::LeftButton, {}, QPoint(4, adjust.rbtdecrease->height() / 2));
            // The amount is typed without a sign in both cases; the option alone decides whether
            // 100 lands in the debit or the credit.
            TypeInto(f, "vclamounta", QStringLiteral("100"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttAdjust);
        entry->SetTranDate(Day(2024, 3, 1));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY(continueHidden);
        QCOMPARE(shown, captions);
        QCOMPARE(StoredRecord(b, entry->TranID()), record);
    }

    void thePickerListsMoneyReceivableAndDebtAccountsOnly()
    {
        EntryBook b;
        AnsweringMessages messages;
        // The account has to be in the book before the dialog opens, or its absence from the list
        // would prove nothing.
        b.Account(20, QStringLiteral("证券户"));
        QStringList listed;
        DialogRunner runner([&](TTransactForm &f) {
            f.vclacctida->DropDown();
            // Rows are trimmed because the checks below look for the exact account name.
            for (const QString &row : f.vclacctida->DropList()->Items())
                listed << row.trimmed();
            f.vclacctida->CloseUp();
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(ttAdjust);
        // Leaving by the cancel button must make the launcher return false.
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), false);
        QVERIFY(listed.contains(QStringLiteral("现金")));
        QVERIFY(listed.contains(QStringLiteral("房贷")));
        QVERIFY(listed.contains(QStringLiteral("借给小王")));
        QVERIFY(!listed.contains(QStringLiteral("证券户")));
    }

    void aMultiCurrencyAccountMayChangeItsCurrency()
    {
        EntryBook b;
        AnsweringMessages messages;
        // Both flags start opposite to what is expected, so a script that never ran cannot pass.
        bool cashEnabled = true;
        bool foreignEnabled = false;
        DialogRunner runner([&](TTransactForm &f) {
            auto &adjust = static_cast<TAdjustTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            cashEnabled = adjust.vclcurrida->isEnabled();
            // The second pick replaces the first, so the adjustment is saved on 外币卡; the currency
            // can be picked only now, as its control is disabled for 现金.
            PickFromList(f, "vclacctida", QStringLiteral("外币卡"));
            foreignEnabled = adjust.vclcurrida->isEnabled();
            PickFromList(f, "vclcurrida", QStringLiteral("美元"));
            TypeInto(f, "vclamounta", QStringLiteral("300"));
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttAdjust);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(cashEnabled, false);
        QCOMPARE(foreignEnabled, true);
        QCOMPARE(entry->CurrIDA(), kUSD);
        // The 300 must stand on the account's dollar line.
        QCOMPARE(b.LineBalance(b.foreign->ID(), kUSD), Amount("300"));
    }

    void editingTheOpeningAdjustmentMovesTheLoanAmount()
    {
        EntryBook b;
        AnsweringMessages messages;
        auto *debt = static_cast<TAcctRightDebtItem *>(b.debt);
        // Set to the same 1000 as the opening adjustment below, so that the two agree before any
        // edit.
        debt->SetLoanAmount(Amount("1000"));
        const int opening = StoreAdjust(b, b.debt, "0", "1000", Day(2024, 1, 1));
        const int later = StoreAdjust(b, b.debt, "0", "50", Day(2024, 2, 1));

        // Reloads a stored adjustment, opens it for update from the debt account, types a new
        // amount and saves.
        auto edit = [&](int id, const char *amount) {
            auto stored = CreateTransact(ttAdjust);
            stored->LoadByID(id);
            bool pickerEnabled = true;
            DialogRunner runner([&](TTransactForm &f) {
                auto &adjust = static_cast<TAdjustTransactForm &>(f);
                // One flag covers both controls: it is false only when the account picker and the
                // option are both disabled, so an edit can change neither the account nor the
                // direction.
                pickerEnabled = f.vclacctida->isEnabled() || adjust.rbtincrease->isEnabled();
                // Both adjustments were stored as credits with CParam 1, which must come back as
                // the second option.
                QVERIFY(adjust.rbtdecrease->isChecked());
                TypeInto(f, "vclamounta", QString::fromLatin1(amount));
                Press(f, "vclconfirm");
            });
            QVERIFY(ShowTransactDlg(tstAccount, asUpdate, *stored, nullptr, b.debt->ID(), 1));
            QCOMPARE(pickerEnabled, false);
        };
        // The later one is edited first, while the loan amount is still 1000, to show that only
        // the opening adjustment moves it: 50 to 80 leaves 1000, then 1000 to 1200 makes it 1200.
        edit(later, "80");
        QCOMPARE(debt->LoanAmount(), Amount("1000"));
        edit(opening, "1200");
        QCOMPARE(debt->LoanAmount(), Amount("1200"));
        // The amount is checked in the account object and in its table, since updating one does
        // not prove the other was written.
        QCOMPARE(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT LoanAmount FROM AcctRightDebt WHERE AcctID=:A"),
                                                QVariantList{b.debt->ID()})),
                 Amount("1200"));
        QCOMPARE(StoredRecord(b, opening), QStringLiteral("ttAdjust|房贷|0|1200|0|1"));
    }

    // A stored fund conversion has no dialog of its own and opens in this
    // one: what the dialog shows may change, everything else (the money
    // account, both funds, units, price, fee) stays as stored.
    void aFundConversionKeepsWhatTheDialogDoesNotShow_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("record");
        // Fields are in the order of ConversionRecord. Each edited row below differs from this
        // text in a single field.
        const QString stored = QStringLiteral("基金|1200|0|bank|0|1200|70000001|70000002|1000|1.2|5|800|0|转换|2024-03-05");
        for (const char *opener : {"nowhere", "fund register", "money register"})
            QTest::addRow("unchanged from %s", opener) << QString::fromLatin1(opener) << "unchanged" << stored;
        QTest::newRow("comment") << "fund register" << "comment"
                                 << "基金|1200|0|bank|0|1200|70000001|70000002|1000|1.2|5|800|0|转换两只|2024-03-05";
        QTest::newRow("date") << "money register" << "date"
                              << "基金|1200|0|bank|0|1200|70000001|70000002|1000|1.2|5|800|0|转换|2024-03-06";
        // Only the debit of the fund account follows the typed amount: it becomes 1210, while the
        // credit of 工资卡 stays 1200 and units and price stay 1000 and 1.2.
        QTest::newRow("amount") << "fund register" << "amount"
                                << "基金|1210|0|bank|0|1200|70000001|70000002|1000|1.2|5|800|0|转换|2024-03-05";
    }
    void aFundConversionKeepsWhatTheDialogDoesNotShow()
    {
        QFETCH(QString, opener);
        QFETCH(QString, edit);
        QFETCH(QString, record);
        EntryBook b;
        AnsweringMessages messages;
        TAcctBasicItem *fund = b.Account(21, QStringLiteral("基金"));
        const int id = StoreFundConversion(b, fund);
        // Taken after the conversion is stored and before the dialog opens, so a difference can
        // come only from the dialog's save.
        const QString digest = vttest::LedgerDigest(*b.G());
        auto stored = CreateTransact(ttFundTransfer);
        stored->LoadByID(id);
        // Zero stands for no opening account and selects tstNone in the call below; the two
        // register cases pass the account on either side of the conversion.
        int senderId = 0;
        if (opener == QLatin1String("fund register"))
            senderId = fund->ID();
        else if (opener == QLatin1String("money register"))
            senderId = b.bank->ID();
        QString dialog;
        QString refusal;
        DialogRunner runner([&](TTransactForm &f) {
            // Noted before anything is typed, to prove which dialog the launcher chose for this
            // type.
            dialog = QString::fromLatin1(f.metaObject()->className());
            if (edit == QLatin1String("comment"))
                TypeInto(f, "vclcomment", QStringLiteral("转换两只"));
            else if (edit == QLatin1String("date"))
                TypeInto(f, "vcltrandate", QStringLiteral("20240306"));
            else if (edit == QLatin1String("amount"))
                TypeInto(f, "vclamounta", QStringLiteral("1210"));
            Press(f, "vclconfirm");
            // A form still visible after confirming has not accepted the entry; its balloon text
            // is kept to explain the failure.
            if (f.isVisible())
                refusal = LastBalloonText(f);
        });
        QVERIFY2(ShowTransactDlg(senderId ? tstAccount : tstNone, asUpdate, *stored, nullptr, senderId, 0),
                 qPrintable(refusal));
        QCOMPARE(dialog, QStringLiteral("TAdjustTransactForm"));
        QCOMPARE(ConversionRecord(b, id), record);
        // Confirming without an edit must leave the ledger's digest as it was, which reaches
        // beyond the columns compared above.
        if (edit == QLatin1String("unchanged"))
            QCOMPARE(vttest::LedgerDigest(*b.G()), digest);
    }
};

VT_TEST_CLASS(TestAdjustDialog)
#include "tst_adjustdialog.moc"
