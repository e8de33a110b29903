// The launcher and its table of dialog classes.
#include "VtEntryTestKit.h"
#include "VtVclFormRelation.h"
#include "VtClassRegistry.h"

using namespace entrytest;

// Takes a dialog class out of the registry for the life of the object, so
// that its type has no dialog to open.
class WithoutDialogClass
{
public:
    // The registered class is saved in the initialiser list, before the body overwrites the entry
    // with an empty one. The entry stays under its name but no longer holds a class to create a
    // dialog from.
    explicit WithoutDialogClass(const QString &name)
        : FName(name), FSaved(VtFormClasses().FindClass(name))
    {
        VtFormClasses().RegisterClass(FName, TVtFormClass());
    }
    // Puts the saved class back on every way out of the test, also when a failing QCOMPARE returns
    // early, so later tests find the registry whole.
    ~WithoutDialogClass() { VtFormClasses().RegisterClass(FName, FSaved); }

private:
    QString FName;
    TVtFormClass FSaved;
};

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

    // The ordinals are written as plain numbers, so a type moved within the enum shows up here.
    // The rows take in types that share a class (20, 71 and 72), types that reach the default
    // branch (0 and 27) and values just outside the enum (-1 and 76).
    void tableGivesTheDialogClassOfEachType_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("className");
        QTest::newRow("0 ttNone, default branch") << 0 << "TAdjustTransactForm";
        QTest::newRow("1 ttAdjust") << 1 << "TAdjustTransactForm";
        QTest::newRow("2 ttIncome") << 2 << "TIncomeTransactForm";
        QTest::newRow("3 ttExpense") << 3 << "TExpenseTransactForm";
        QTest::newRow("7 ttBalance") << 7 << "TBalanceTransactForm";
        QTest::newRow("20 ttSecuRight") << 20 << "TSecuRightTransactForm";
        QTest::newRow("27 ttFundTransfer, default branch") << 27 << "TAdjustTransactForm";
        QTest::newRow("39 ttInsurePay") << 39 << "TInsurePayTransactForm";
        QTest::newRow("52 ttReimburse") << 52 << "TRightDebtReimburseTransactForm";
        QTest::newRow("61 ttDeposit") << 61 << "TDepositTransactForm";
        QTest::newRow("71 ttSecuRightBuy") << 71 << "TSecuRightTransactForm";
        QTest::newRow("72 ttSecuRightSell") << 72 << "TSecuRightTransactForm";
        QTest::newRow("73 ttCardPeriod") << 73 << "TCardPeriodTransactForm";
        QTest::newRow("75 ttCardCash") << 75 << "TCardCashTransactForm";
        QTest::newRow("76 beyond the type") << 76 << "TAdjustTransactForm";
        QTest::newRow("-1 below the type") << -1 << "TAdjustTransactForm";
    }
    void tableGivesTheDialogClassOfEachType()
    {
        QFETCH(int, ordinal);
        QFETCH(QString, className);
        QCOMPARE(GetTransactFormClassName(TTranType(ordinal)), className);
    }

    void everyOrdinalHasADialogClass()
    {
        QSet<QString> names;
        // Runs one past the last type on purpose: 76 takes the default branch and adds no new
        // name.
        for (int ordinal = 0; ordinal <= 76; ++ordinal) {
            const QString name = GetTransactFormClassName(TTranType(ordinal));
            // The ordinal is the failure message, since the loop has no data row to name the
            // culprit.
            QVERIFY2(name.startsWith(QLatin1Char('T')) && name.endsWith(QStringLiteral("TransactForm")),
                     qPrintable(QString::number(ordinal)));
            names << name;
        }
        // 76 types, three sharing one class and two falling to the default.
        QCOMPARE(names.size(), 72);
    }

    // The type itself is valid and its object can be created; only the dialog class is missing.
    // The launcher must say so in one message that ends with the type's name.
    void aTypeWithoutItsDialogIsRefusedAndNothingOpens()
    {
        EntryBook b;
        AnsweringMessages messages;
        DialogRunner runner([](TTransactForm &) { QFAIL("no dialog may open"); });
        // Has to be in place before the launcher is called and lasts until the end of the test.
        WithoutDialogClass missing(GetTransactFormClassName(ttFundBuy));
        std::unique_ptr<TTransact> fundBuy = CreateTransact(ttFundBuy);
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *fundBuy, nullptr, 0, 0), false);
        // QFAIL in the runner leaves only its own lambda, so the number of runs is checked here as
        // well.
        QCOMPARE(runner.runs, 0);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("暂不能录入此类交易：") + GetTranTypeName(ttFundBuy)});
        QCOMPARE(b.Footprint(), QStringLiteral("0|0|0|0|0|0|0"));
    }

    void anObjectWithoutATypeGetsTheFactorysMessage()
    {
        EntryBook b;
        AnsweringMessages messages;
        DialogRunner runner([](TTransactForm &) { QFAIL("no dialog may open"); });
        TExpenseTransact none;
        // The object is an expense and loses its type by hand, which leaves the launcher nothing
        // to look up a dialog by.
        none.SetTranType(ttNone);
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, none, nullptr, 0, 0), false);
        QCOMPARE(runner.runs, 0);
        // The number and kind of messages are checked but not the wording.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.types, QList<TMsgDlgType>{mtError});
        QCOMPARE(b.Footprint(), QStringLiteral("0|0|0|0|0|0|0"));
    }

    // The type is written to the caller's object before the outcome is known. The call returns
    // false, yet the expense has become a ttTransfer.
    void newTypeSetsTheCallersTypeFirstAlsoWhenNothingOpens()
    {
        EntryBook b;
        AnsweringMessages messages;
        DialogRunner runner([](TTransactForm &) {});
        TExpenseTransact expense;
        QCOMPARE(ShowTransactDlgNewType(ttTransfer, tstAccount, asUpdate, expense, nullptr, b.cash->ID(), 1), false);
        QCOMPARE(expense.TranType(), ttTransfer);
    }

    // VtShowTransactDlg is the way in from the framework. With the dialog class taken out, the
    // single refusal message shows that the call arrived at the launcher.
    void theFrameworkReachesTheLauncher()
    {
        EntryBook b;
        AnsweringMessages messages;
        DialogRunner runner([](TTransactForm &) {});
        WithoutDialogClass missing(GetTransactFormClassName(ttFundBuy));
        std::unique_ptr<TTransact> fundBuy = CreateTransact(ttFundBuy);
        QCOMPARE(VtShowTransactDlg(tstNone, asAdd, *fundBuy, nullptr, 0, 0), false);
        QCOMPARE(messages.messages.size(), 1);
    }

    // Every type opens the dialog of its table row; the adjustment dialog
    // stands for ttFundTransfer, so no type is refused any more.
    void everyTypeOpensTheDialogOfItsRow()
    {
        EntryBook b;
        AnsweringMessages messages;
        QStringList refused;
        // Starts at 1 to leave out ttNone, and takes its end from the enum, so a newly added type
        // is tried without a change here.
        for (int ordinal = 1; ordinal < VtEnumCount<TTranType>(); ++ordinal) {
            const auto type = TTranType(ordinal);
            const QString name = VtEnumName(type);
            QString opened;
            // The runner notes the class of the dialog that really opened. The name stays empty if
            // none did, and it is declared inside the loop so that nothing carries over from the
            // type before.
            DialogRunner runner([&](TTransactForm &f) { opened = QString::fromLatin1(f.metaObject()->className()); });
            std::unique_ptr<TTransact> entry = CreateTransact(type);
            // The result is ignored: the entry is not filled in, and only the dialog that opens
            // matters.
            ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
            // Refused types are collected instead of failing at the first, so the comparison at
            // the end names them together.
            if (opened.isEmpty())
                refused << name;
            else
                QCOMPARE(opened, GetTransactFormClassName(type));
        }
        QCOMPARE(GetTransactFormClassName(ttFundTransfer), QStringLiteral("TAdjustTransactForm"));
        QCOMPARE(refused, QStringList());
    }
};

VT_TEST_CLASS(TestLauncher)
#include "tst_launcher.moc"
