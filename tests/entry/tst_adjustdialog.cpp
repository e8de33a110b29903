// The balance adjustment through the launcher.
#include "VtEntryTestKit.h"

#include "AdjustTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

#include <QRadioButton>

using namespace entrytest;

namespace {

// An adjustment saved straight through the transaction class.
int StoreAdjust(EntryBook &b, TAcctBasicItem *account, const char *debit, const char *credit, const TDateTime &date)
{
    auto t = CreateTransact(ttAdjust, b.G());
    t->SetTranDate(date);
    t->SetAcctIDA(account->ID());
    t->SetDebitA(Amount(debit));
    t->SetCreditA(Amount(credit));
    t->SetCParam(Amount(credit) > Money() ? 1 : 0);
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("StoreAdjust"), [&] { QVERIFY(t->Add()); });
    return t->TranID();
}

} // namespace

class TestAdjustDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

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
            auto &adjust = static_cast<TAdjustTransactForm &>(f);
            continueHidden = adjust.vclcontinueadd->isHidden();
            PickFromList(f, "vclacctida", account);
            shown = adjust.rbtincrease->text() + QLatin1Char('/') + adjust.rbtdecrease->text();
            if (decrease)
                QTest::mouseClick(adjust.rbtdecrease, Qt::LeftButton, {}, QPoint(4, adjust.rbtdecrease->height() / 2));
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
        b.Account(20, QStringLiteral("证券户"));
        QStringList listed;
        DialogRunner runner([&](TTransactForm &f) {
            f.vclacctida->DropDown();
            for (const QString &row : f.vclacctida->DropList()->Items())
                listed << row.trimmed();
            f.vclacctida->CloseUp();
            Press(f, "vclcancel");
        });
        auto entry = CreateTransact(ttAdjust);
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
        bool cashEnabled = true;
        bool foreignEnabled = false;
        DialogRunner runner([&](TTransactForm &f) {
            auto &adjust = static_cast<TAdjustTransactForm &>(f);
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            cashEnabled = adjust.vclcurrida->isEnabled();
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
        QCOMPARE(b.LineBalance(b.foreign->ID(), kUSD), Amount("300"));
    }

    void editingTheOpeningAdjustmentMovesTheLoanAmount()
    {
        EntryBook b;
        AnsweringMessages messages;
        auto *debt = static_cast<TAcctRightDebtItem *>(b.debt);
        debt->SetLoanAmount(Amount("1000"));
        const int opening = StoreAdjust(b, b.debt, "0", "1000", Day(2024, 1, 1));
        const int later = StoreAdjust(b, b.debt, "0", "50", Day(2024, 2, 1));

        auto edit = [&](int id, const char *amount) {
            auto stored = CreateTransact(ttAdjust);
            stored->LoadByID(id);
            bool pickerEnabled = true;
            DialogRunner runner([&](TTransactForm &f) {
                auto &adjust = static_cast<TAdjustTransactForm &>(f);
                pickerEnabled = f.vclacctida->isEnabled() || adjust.rbtincrease->isEnabled();
                QVERIFY(adjust.rbtdecrease->isChecked());
                TypeInto(f, "vclamounta", QString::fromLatin1(amount));
                Press(f, "vclconfirm");
            });
            QVERIFY(ShowTransactDlg(tstAccount, asUpdate, *stored, nullptr, b.debt->ID(), 1));
            QCOMPARE(pickerEnabled, false);
        };
        edit(later, "80");
        QCOMPARE(debt->LoanAmount(), Amount("1000"));
        edit(opening, "1200");
        QCOMPARE(debt->LoanAmount(), Amount("1200"));
        QCOMPARE(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT LoanAmount FROM AcctRightDebt WHERE AcctID=:A"),
                                                QVariantList{b.debt->ID()})),
                 Amount("1200"));
        QCOMPARE(StoredRecord(b, opening), QStringLiteral("ttAdjust|房贷|0|1200|0|1"));
    }
};

VT_TEST_CLASS(TestAdjustDialog)
#include "tst_adjustdialog.moc"
