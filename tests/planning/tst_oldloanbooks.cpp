// A book whose loan was set up by an earlier version, opened by this one: its
// loan plan in the earlier form (the whole instalment as principal, no
// interest, ending on the last instalment's day, which an end date does not
// enter) takes this version's form, its instalments entered with the money
// going the wrong way are turned round, and both are said once.
#include "VtPlanningTestKit.h"
#include "VtTest.h"

#include "VtBook.h"
#include "VtBookInvariants.h"
#include "VtCalc.h"
#include "VtProgram.h"
#include "VtTransactRightDebt.h"
#include "VtWordWrap.h"


using namespace plantest;

namespace {

// 120 000.00 borrowed on 2026-10-17 at 4.90 % over 36 months into 工资卡,
// equal instalments from 2026-11-17, the last one on 2029-10-17.
const Money kPrincipal = Money(120000);
const QString kRate = QStringLiteral("4.9");
constexpr int kMonths = 36;

// How the plan is left before the book is opened again.
enum class PlanForm { Earlier, Edited };

struct OldBook
{
    int Loan = 0;
    int Cash = 0;
    int Plan = 0;
    int Instalment = 0; // the one entered the wrong way round
};

// The schedule of the loan as the wizard works it out.
QList<TCalcInterest::TBxPayment> Schedule()
{
    return TCalcInterest::CalcLoanInstalments(1, kPrincipal, kMonths, 1, Amount(qPrintable(kRate)).ToDouble());
}

// Writes the book an earlier version left at path: the loan, the money
// borrowed, the first instalment with its money leg reversed (as that
// version's plan entered it) and the plan in the earlier form.
OldBook WriteOldBook(const QString &path, PlanForm form)
{
    OldBook old;
    TDateTime::PinNow(Day(2026, 10, 17, 9, 0));
    VtTestBook setup;
    TGlobalObject *g = setup.Global();
    TAcctBasicItem *cash = NewAccount(setup, 10, QStringLiteral("工资卡"));
    old.Cash = cash->ID();
    auto *loan = static_cast<TAcctRightDebtItem *>(GetAcctItemClass(52)());
    AcctList(*g)->TVtCollection::Add(loan);
    loan->SetNameField(QStringLiteral("房贷"));
    loan->SetCurrID(kCNY);
    loan->SetRightDebtAttrField(1);
    loan->SetLoanOpenDateField(Day(2026, 10, 17));
    loan->SetLoanMonthsField(kMonths);
    loan->SetLoanEndDateField(Day(2029, 10, 17));
    loan->SetLoanAmountField(kPrincipal);
    loan->SetLoanAnnualRate(Amount(qPrintable(kRate)));
    loan->SetPayModeField(1);
    loan->SetPayPeriodField(1);
    loan->SetTotalTimes(kMonths);
    loan->SetEveryAmount(Amount("3591.17"));
    loan->SetFirstPayDateField(Day(2026, 11, 17));
    VtInTrans(*g, QStringLiteral("test"), QStringLiteral("Loan"), [&] { loan->Add(); });
    old.Loan = loan->ID();

    VtInTrans(*g, QStringLiteral("test"), QStringLiteral("Borrow"), [&] {
        TRightDebtBorrowTransact borrow(g);
        borrow.SetTranDate(Day(2026, 10, 17));
        borrow.SetAcctIDA(loan->ID());
        borrow.SetCreditA(kPrincipal);
        borrow.AcctList = QStringList{QString::number(cash->ID())};
        borrow.AmountList = QStringList{kPrincipal.ToString()};
        QVERIFY2(borrow.Add(), qPrintable(borrow.RulesErrorMsg()));
    });
    // The first instalment, its figures the schedule's, its money paid into
    // the money account as the earlier plan's entry paid it.
    const TCalcInterest::TBxPayment first = Schedule().at(0);
    VtInTrans(*g, QStringLiteral("test"), QStringLiteral("Instalment"), [&] {
        TRightDebtPeriodPayTransact t(g);
        t.SetTranDate(Day(2026, 11, 17));
        t.SetAcctIDA(loan->ID());
        t.SetDebitA(first.Capital);
        t.SetFee(first.Interest);
        t.AcctList = QStringList{QString::number(cash->ID())};
        t.AmountList = QStringList{(first.Capital + first.Interest).ToString()};
        t.SetCashEnterWay(ewDebit);
        QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
        old.Instalment = t.TranID();
    });

    // The plan as the earlier wizard wrote it: from the second instalment on,
    // automatic, ending on the loan's end date.
    TScheduleItem *plan = Plans(g)->Add<TScheduleItem>();
    plan->SetName(QStringLiteral("房贷计划"));
    TPlanSetup s;
    s.BeginDate = Day(2026, 12, 16);
    s.EndWay = 2;
    s.EndDate = Day(2029, 10, 17);
    s.FreqUnit = pruMonth;
    s.Frequency = 1;
    s.FreqParam1 = QStringLiteral("17");
    s.ExecWay = 1;
    s.AcctID = loan->ID();
    plan->Setup(s);
    TTransact *record = plan->PlanRecord();
    const Money every = Amount("3591.17");
    record->SetTranType(ttPeriodPay);
    record->SetTranDate(s.BeginDate);
    record->SetAcctIDA(loan->ID());
    record->SetDebitA(every);
    if (form == PlanForm::Edited)
        record->SetFee(Amount("10")); // no longer what the wizard wrote
    record->SetRecordAttr(raMultiMaster);
    record->AcctList = QStringList{QString::number(cash->ID())};
    record->AmountList = QStringList{(form == PlanForm::Edited ? every + Amount("10") : every).ToString()};
    Store(g, plan);
    old.Plan = plan->ID();
    QFile::remove(path);
    QFile::copy(setup.Path(), path);
    return old;
}

} // namespace

class TestOldLoanBooks : public QObject
{
    Q_OBJECT
    // A home of the class's own: the book object writes the settings and
    // the data folder there.
    THomeRedirect home;

    // What the book holds of the plan and the instalment's money leg.
    static QString Stored(TGlobalObject &g, const OldBook &old)
    {
        using vttest::detail::InvariantRows;
        return (InvariantRows(g,
                              QStringLiteral("SELECT R.DebitA,R.CreditA,R.Fee,substr(P.EndDate,1,10) FROM PlanList P"
                                             " JOIN PlanRecord R ON R.ID=P.PlanID WHERE P.PlanID=:P"),
                              {old.Plan})
                + InvariantRows(g,
                                QStringLiteral("SELECT B.Debit,B.Credit FROM TranRecord R JOIN TranBill B ON B.TranID=R.TranID"
                                               " AND B.AcctID=:C WHERE R.BillID=(SELECT BillID FROM TranRecord WHERE TranID=:T)"),
                                {old.Cash, old.Instalment}))
            .join(QLatin1Char(' '));
    }

private slots:
    void initTestCase()
    {
        RegisterLayers();
        if (const QString why = home.Redirect(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanupTestCase()
    {
        home.Restore();
        TDateTime::PinNow(std::nullopt);
    }

    // Opened on the day the second instalment is due: the plan in the
    // earlier form is converted (an edited one is left alone), the reversed
    // instalment is turned round, one message names both; opened again,
    // nothing changes and nothing is said.
    void openingBringsTheLoanUpToDate_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("plan");
        QTest::newRow("the plan as the earlier wizard wrote it") << false << "0|0|0|2029-10-18";
        QTest::newRow("a plan edited away from that form") << true << "3591.17|0|10|2029-10-17";
    }
    void openingBringsTheLoanUpToDate()
    {
        QFETCH(bool, edited);
        QFETCH(QString, plan);
        const QString path = home.Path() + QStringLiteral("/old.vtb");
        const OldBook old = WriteOldBook(path, edited ? PlanForm::Edited : PlanForm::Earlier);
        QVERIFY(QFile::exists(path));
        // Opened before the plan's next instalment falls due.
        TDateTime::PinNow(Day(2026, 12, 10, 9, 0));
        TVtProgram program;
        SetVtProgramObject(&program);
        TVtBook book;
        QString after;
        {
            vttest::TRecordingMessages messages;
            QVERIFY(book.OpenBook(path));
            TGlobalObject *g = VtGlobalObject();
            after = Stored(*g, old);
            QCOMPARE(messages.messages.size(), 1);
            const QString said = VtWithoutJoiners(messages.messages.first());
            QVERIFY2(said.contains(QStringLiteral("2026-11-17 分期还款 房贷 工资卡")), qPrintable(said));
            QCOMPARE(said.contains(QStringLiteral("“房贷计划”")), !edited);
            QCOMPARE(after, plan + QStringLiteral(" 0|") + (Schedule().at(0).Capital + Schedule().at(0).Interest).ToString());
            QCOMPARE(vttest::BookInvariantFaults(*g), QStringList());
            // The money account holds what was borrowed less what was paid.
            QCOMPARE(AcctList(*g)->FindItemID(old.Cash)->Balance(),
                     kPrincipal - Schedule().at(0).Capital - Schedule().at(0).Interest);
            book.CloseBook(false);
        }
        {
            vttest::TRecordingMessages messages;
            QVERIFY(book.OpenBook(path));
            QCOMPARE(messages.messages, QStringList());
            QCOMPARE(Stored(*VtGlobalObject(), old), after);
            book.CloseBook(false);
        }
        SetVtProgramObject(nullptr);
    }

    // Three years on the converted plan has entered every instalment to the
    // last, due on the loan's end date: the loan is paid off and its
    // interest, and the money account, are the schedule's.
    void threeYearsOfPlannedInstalmentsFollowTheSchedule()
    {
        const QString path = home.Path() + QStringLiteral("/three.vtb");
        const OldBook old = WriteOldBook(path, PlanForm::Earlier);
        TDateTime::PinNow(Day(2029, 12, 17, 9, 0));
        TVtProgram program;
        SetVtProgramObject(&program);
        TVtBook book;
        vttest::TRecordingMessages messages;
        QVERIFY(book.OpenBook(path));
        TGlobalObject *g = VtGlobalObject();
        Money interest, paid;
        for (const TCalcInterest::TBxPayment &p : Schedule()) {
            interest += p.Interest;
            paid += p.Capital + p.Interest;
        }
        QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord WHERE AcctIDA=:L AND TranType=:T"),
                                          QVariantList{old.Loan, int(ttPeriodPay)})),
                 kMonths);
        QCOMPARE(NullToStr(g->SqlOneValue(QStringLiteral("SELECT substr(MAX(TranDate),1,10) FROM TranRecord"
                                                         " WHERE PlanID=:P"),
                                          QVariantList{old.Plan})),
                 QStringLiteral("2029-10-17"));
        TAccount *accounts = AcctList(*g);
        QCOMPARE(accounts->FindItemID(old.Loan)->Balance(), Money());
        QCOMPARE(NullToCurr(g->SqlOneValue(QStringLiteral("SELECT SUM(Fee) FROM TranRecord WHERE AcctIDA=:L AND TranType=:T"),
                                           QVariantList{old.Loan, int(ttPeriodPay)})),
                 interest);
        QCOMPARE(accounts->FindItemID(old.Cash)->Balance(), kPrincipal - paid);
        QCOMPARE(vttest::BookInvariantFaults(*g), QStringList());
        book.CloseBook(false);
        SetVtProgramObject(nullptr);
    }
};

VT_TEST_CLASS(TestOldLoanBooks)
#include "tst_oldloanbooks.moc"
