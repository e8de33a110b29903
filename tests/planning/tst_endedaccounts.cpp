// An account that has ended takes no more money, however it ended (closed
// by hand, a policy surrendered, a housing fund paid out, a deposit matured,
// a loan repaid in full) and whoever writes: a plan at an opening, a
// reminder plan, a record added, a paste, an exchange file. Plans into it
// stop and are told once, over any number of later openings.
#include "VtPlanningTestKit.h"
#include "VtTest.h"

#include "VtBook.h"
#include "VtClipTran.h"
#include "VtProgram.h"
#include "VtTransactRightDebt.h"
#include "VtXML.h"
#include "VtXMLKinds.h"

using namespace plantest;

namespace {

// The book of one row, made on 2016-01-31: a salary card, the account that
// ends, a record of what it held, and the plan into it (monthly on the 5th
// from February). The new money a writer tries is Money(), dated after the
// end.
struct TEndedBook
{
    int card = 0;
    int account = 0;
    QString name;
    int history = 0; // a record of the account before its end
    int planId = 0;
    // A record of new money into the account (template of the plan too).
    TTranType type = ttNone;
    const char *debitA = "0", *creditA = "0", *debitB = "0", *creditB = "0";
    int category = 0;
};

std::unique_ptr<TTransact> Record(TGlobalObject *g, TTranType type, int a, int b, const char *debitA,
                                  const char *creditA, const char *debitB, const char *creditB, const TDateTime &date,
                                  int category = 0, const char *fee = "0")
{
    std::unique_ptr<TTransact> t = CreateTransact(type, g);
    t->SetTranDate(date);
    t->SetAcctIDA(a);
    t->SetAcctIDB(b);
    t->SetDebitA(Amount(debitA));
    t->SetCreditA(Amount(creditA));
    t->SetDebitB(Amount(debitB));
    t->SetCreditB(Amount(creditB));
    t->SetFee(Amount(fee));
    t->SetCategoryID(category);
    return t;
}

int Enter(TGlobalObject *g, TTranType type, int a, int b, const char *debitA, const char *creditA, const char *debitB,
          const char *creditB, const TDateTime &date, int category = 0, const char *fee = "0")
{
    std::unique_ptr<TTransact> t = Record(g, type, a, b, debitA, creditA, debitB, creditB, date, category, fee);
    int ticket = 0;
    g->BeginTrans(ticket);
    if (!t->Add()) {
        g->RollBackTrans(ticket);
        throw EVtError(QStringLiteral("setup refused: ") + t->RulesErrorMsg());
    }
    g->CommitTrans(ticket);
    return t->TranID();
}

TAcctBasicItem *Policy(VtTestBook &b, const QString &name)
{
    auto *item = static_cast<TAcctInsureItem *>(GetAcctItemClass(24)());
    AcctList(*b.Global())->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(kCNY);
    item->SetCashValueField(true);
    item->Add();
    return item;
}

TAcctRightDebtItem *Loan(VtTestBook &b, const QString &name, int payMode)
{
    auto *item = static_cast<TAcctRightDebtItem *>(GetAcctItemClass(52)());
    AcctList(*b.Global())->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(kCNY);
    item->SetRightDebtAttrField(1);
    item->SetLoanMonthsField(12);
    item->SetPayPeriodField(1);
    item->SetLoanAnnualRate(Amount("6"));
    item->SetPayModeField(payMode);
    item->SetFirstPayDateField(Day(2016, 1, 5));
    item->Add();
    return item;
}

// The plan into the account, of the row's writer: entering by itself or
// reminding.
TScheduleItem *PlanInto(TGlobalObject *g, const TEndedBook &e, int execWay)
{
    TScheduleItem *plan = NewPlan(g, e.name + QStringLiteral("计划"), e.account, Day(2016, 1, 10), execWay);
    plan->SetFreqParam1(QStringLiteral("5"));
    TTransact *t = plan->PlanRecord();
    t->SetTranType(e.type);
    t->SetAcctIDB(e.card);
    t->SetDebitA(Amount(e.debitA));
    t->SetCreditA(Amount(e.creditA));
    t->SetDebitB(Amount(e.debitB));
    t->SetCreditB(Amount(e.creditB));
    t->SetCategoryID(e.category);
    Store(g, plan);
    return plan;
}

// How the account ended.
void EndIt(VtTestBook &b, const QString &end, TEndedBook &e)
{
    TGlobalObject *g = b.Global();
    if (end == QLatin1String("hand close"))
        QVERIFY(AcctList(*g)->FindItemID(e.account)->SetWriteOff(true));
    else if (end == QLatin1String("surrender"))
        Enter(g, ttInsureCancel, e.account, e.card, "0", "1000", "1000", "0", Day(2016, 1, 30));
    else if (end == QLatin1String("housing fund payout"))
        Enter(g, ttInsureCancel, e.account, e.card, "0", "3600", "3600", "0", Day(2016, 1, 30));
    else if (end == QLatin1String("maturity"))
        Enter(g, ttFixExtend, e.account, e.card, "0", "10000", "10030", "0", Day(2016, 1, 30), 0, "30");
    else if (end == QLatin1String("loan payoff"))
        Enter(g, ttPay, e.account, e.card, "1200", "0", "0", "1200", Day(2016, 1, 30));
}

// The account with what it held before its end, and the new money a writer
// tries. For the exchange file the new record is put in, written out and
// taken back before the end.
TEndedBook MakeBook(VtTestBook &b, const QString &end)
{
    TGlobalObject *g = b.Global();
    TEndedBook e;
    e.card = NewAccount(b, 11, QStringLiteral("工资卡"))->ID();
    Enter(g, ttIncome, e.card, 0, "50000", "0", "0", "0", Day(2016, 1, 2), 200001002);
    if (end == QLatin1String("hand close")) {
        e.name = QStringLiteral("零钱罐");
        e.account = NewAccount(b, 10, e.name)->ID();
        Enter(g, ttTransfer, e.card, e.account, "0", "200", "200", "0", Day(2016, 1, 3));
        e.history = Enter(g, ttExpense, e.account, 0, "0", "30", "0", "0", Day(2016, 1, 4), kMeals);
        e.type = ttExpense;
        e.creditA = "50";
        e.category = kMeals;
    } else if (end == QLatin1String("surrender") || end == QLatin1String("housing fund payout")) {
        const bool fund = end == QLatin1String("housing fund payout");
        e.name = fund ? QStringLiteral("住房公积金") : QStringLiteral("意外险");
        e.account = Policy(b, e.name)->ID();
        e.history = Enter(g, ttInsurePay, e.account, e.card, fund ? "3600" : "1000", "0", "0", fund ? "3600" : "1000",
                          Day(2016, 1, 5));
        e.type = ttInsurePay;
        e.debitA = fund ? "1200" : "500";
        e.creditB = e.debitA;
    } else if (end == QLatin1String("maturity")) {
        e.name = QStringLiteral("定期存款");
        e.account = NewAccount(b, 12, e.name)->ID();
        e.history = Enter(g, ttFixDeposit, e.account, e.card, "10000", "0", "0", "10000", Day(2016, 1, 5));
        e.type = ttFixDeposit;
        e.debitA = "500";
        e.creditB = "500";
    } else {
        e.name = QStringLiteral("房贷");
        e.account = Loan(b, e.name, 0)->ID();
        e.history = Enter(g, ttBorrow, e.account, e.card, "0", "1200", "1200", "0", Day(2016, 1, 2));
        e.type = ttPay;
        e.debitA = "600";
        e.creditB = "600";
    }
    return e;
}

// Whether the account is still ended: closed, or a loan with nothing owed.
bool StillEnded(TGlobalObject *g, const TEndedBook &e)
{
    TAcctBasicItem *a = AcctList(*g)->FindItemID(e.account);
    if (auto *loan = dynamic_cast<TAcctRightDebtItem *>(a))
        return LoanPaidOff(*g, *loan) && loan->Balance().IsZero();
    return a->WriteOff()
           && NullToInt(g->SqlOneValue(QStringLiteral("SELECT WriteOff FROM AcctBasic WHERE AcctID=:A"),
                                       QVariantList{e.account}))
                  == 1;
}

int RecordCount(TGlobalObject *g)
{
    return NullToInt(g->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")));
}

} // namespace

class TestEndedAccounts : public QObject
{
    Q_OBJECT
    THomeRedirect home;

    // Opens the book at the day, runs the work on it and closes it.
    template <typename Work>
    void OpenAt(const QString &path, const TDateTime &day, Work &&work)
    {
        TDateTime::PinNow(day);
        TVtProgram program;
        SetVtProgramObject(&program);
        {
            TVtBook book;
            QVERIFY(book.OpenBook(path));
            work(VtGlobalObject());
            book.CloseBook(false);
        }
        SetVtProgramObject(nullptr);
    }

private slots:
    void initTestCase()
    {
        RegisterLayers();
        VtRegisterExchange();
        if (const QString why = home.Redirect(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanupTestCase()
    {
        home.Restore();
        TDateTime::PinNow(std::nullopt);
    }

    void noWriterPutsMoneyIntoAnEndedAccount_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("writer");
        for (const char *end : {"hand close", "surrender", "housing fund payout", "maturity", "loan payoff"})
            for (const char *writer : {"plan at opening", "reminder plan", "add", "paste", "exchange file"}) {
                // A paid-off loan may still be lent again or repaid by hand
                // (the dialog asks about an overpayment); only its plans end.
                if (QLatin1String(end) == QLatin1String("loan payoff") && !QString::fromLatin1(writer).contains(QLatin1String("plan")))
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(end), QLatin1String(writer))))
                    << QString::fromLatin1(end) << QString::fromLatin1(writer);
            }
    }
    void noWriterPutsMoneyIntoAnEndedAccount()
    {
        QFETCH(QString, end);
        QFETCH(QString, writer);
        const bool byPlan = writer.contains(QLatin1String("plan"));
        const QString path = home.Path() + QStringLiteral("/ended.vtb");
        TEndedBook e;
        QByteArray file;
        int records = 0;
        TDateTime::PinNow(Day(2016, 1, 9, 9, 0));
        {
            VtTestBook setup;
            e = MakeBook(setup, end);
            if (byPlan)
                e.planId = PlanInto(setup.Global(), e, writer == QLatin1String("plan at opening") ? 1 : 0)->ID();
            if (writer == QLatin1String("exchange file")) {
                // The file holds the book's records and one more into the
                // account, which the book then takes back.
                const int added = Enter(setup.Global(), e.type, e.account, e.card, e.debitA, e.creditA, e.debitB,
                                        e.creditB, Day(2016, 3, 1), e.category);
                TObjectXML exporter(setup.Global());
                exporter.SetNeedToXML<TTransactXML>(true);
                exporter.SetExportInner(false);
                exporter.BuildExport();
                file = exporter.XMLDoc().SaveToBytes();
                std::unique_ptr<TTransact> back = CreateTransact(e.type, setup.Global());
                back->LoadByID(added);
                QVERIFY(back->Delete());
            }
            TDateTime::PinNow(Day(2016, 1, 31, 9, 0));
            EndIt(setup, end, e);
            QVERIFY(StillEnded(setup.Global(), e));
            records = RecordCount(setup.Global());
            QFile::remove(path);
            QVERIFY(QFile::copy(setup.Path(), path));
        }

        vttest::TRecordingMessages messages;
        const QString closedText = QStringLiteral("账户“") + e.name + QStringLiteral("”已注销");
        const QString named = end == QLatin1String("loan payoff") ? QStringLiteral("贷款“") + e.name + QStringLiteral("”已还清")
                                                                  : closedText;
        // Three openings, the first after the plan's first occurrences fell
        // due.
        const TDateTime openings[] = {Day(2016, 3, 10, 8, 0), Day(2016, 4, 10, 8, 0), Day(2016, 6, 10, 8, 0)};
        for (const TDateTime &day : openings)
            OpenAt(path, day, [&](TGlobalObject *g) {
                if (!byPlan && day == openings[0]) {
                    QString refused;
                    if (writer == QLatin1String("add")) {
                        std::unique_ptr<TTransact> t = Record(g, e.type, e.account, e.card, e.debitA, e.creditA,
                                                              e.debitB, e.creditB, Day(2016, 3, 10), e.category);
                        int ticket = 0;
                        g->BeginTrans(ticket);
                        if (t->Add())
                            g->CommitTrans(ticket);
                        else
                            g->RollBackTrans(ticket);
                        refused = t->RulesErrorMsg();
                    } else if (writer == QLatin1String("paste")) {
                        TClipTran *clip = ClipTran(*g);
                        clip->Copy(e.history);
                        if (clip->Paste(e.account, Day(2016, 3, 10)) < 0)
                            refused = clip->ErrorMsg();
                    } else {
                        TObjectXML importer(g);
                        importer.SetNeedFromXML<TTransactXML>(true);
                        importer.ImportFromStream(file);
                        QCOMPARE(importer.Refusals().size(), 1);
                        refused = importer.Refusals().first();
                    }
                    QVERIFY2(refused.contains(closedText), qPrintable(refused));
                }
                QCOMPARE(RecordCount(g), records);
                QVERIFY(StillEnded(g, e));
                if (byPlan) {
                    QCOMPARE(Rows(*g, QStringLiteral("SELECT EndFlag FROM PlanList WHERE PlanID=:P"), QVariantList{e.planId}),
                             QStringList{QStringLiteral("1")});
                    QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT Count(*) FROM AlertPool WHERE ObjectID=:P"),
                                                      QVariantList{e.planId})),
                             0);
                }
            });

        // Told once, naming the plan and the account.
        QStringList told;
        for (const QString &m : std::as_const(messages.messages))
            if (m.contains(e.name))
                told << m;
        if (!byPlan) {
            QCOMPARE(told, QStringList());
            return;
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("计划“") + e.name + QStringLiteral("计划”")), qPrintable(told.first()));
        QVERIFY2(told.first().contains(named), qPrintable(told.first()));
    }

    // A mortgage repaid in full early: its schedule plan enters no empty
    // instalment and charges no interest on what the bank would owe back; it
    // ends, told once. An instalment worked out on an overpaid loan owes
    // nothing either.
    void aSchedulePlanAfterThePayoff_data()
    {
        QTest::addColumn<QString>("repaid");
        QTest::addColumn<QString>("balance"); // after the opening
        QTest::newRow("repaid in full") << "1200" << "0";
        QTest::newRow("overpaid") << "1500" << "300";
    }
    void aSchedulePlanAfterThePayoff()
    {
        QFETCH(QString, repaid);
        QFETCH(QString, balance);
        const QString path = home.Path() + QStringLiteral("/mortgage.vtb");
        int loanId = 0, planId = 0;
        TDateTime::PinNow(Day(2016, 1, 3, 9, 0));
        {
            VtTestBook setup;
            TGlobalObject *g = setup.Global();
            const int card = NewAccount(setup, 11, QStringLiteral("工资卡"))->ID();
            Enter(g, ttIncome, card, 0, "50000", "0", "0", "0", Day(2016, 1, 2), 200001002);
            TAcctRightDebtItem *loan = Loan(setup, QStringLiteral("房贷"), 1);
            loanId = loan->ID();
            Enter(g, ttBorrow, loanId, card, "0", "1200", "1200", "0", Day(2016, 1, 2));
            TScheduleItem *plan = NewPlan(g, QStringLiteral("房贷月供"), loanId, Day(2016, 1, 4), 1, "0", ttPeriodPay);
            plan->SetFreqParam1(QStringLiteral("5"));
            plan->PlanRecord()->SetAcctIDB(card);
            plan->PlanRecord()->SetCategoryID(0);
            Store(g, plan);
            planId = plan->ID();
            Enter(g, ttPay, loanId, card, repaid.toLatin1().constData(), "0", "0", repaid.toLatin1().constData(),
                  Day(2016, 1, 3));
            // What an instalment of February would be: nothing is owed.
            const TLoanInstalment next = LoanInstalmentOn(*g, *loan, Day(2016, 2, 5));
            QCOMPARE(next.Principal, Money());
            QCOMPARE(next.Interest, Money());
            QFile::remove(path);
            QVERIFY(QFile::copy(setup.Path(), path));
        }
        vttest::TRecordingMessages messages;
        for (const TDateTime &day : {Day(2016, 3, 10, 8, 0), Day(2016, 4, 10, 8, 0), Day(2016, 5, 10, 8, 0)})
            OpenAt(path, day, [&](TGlobalObject *g) {
                QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord WHERE PlanID=:P"),
                                                  QVariantList{planId})),
                         0);
                QCOMPARE(AcctList(*g)->FindItemID(loanId)->Balance(), Amount(balance.toLatin1().constData()));
                QCOMPARE(Rows(*g, QStringLiteral("SELECT EndFlag FROM PlanList WHERE PlanID=:P"), QVariantList{planId}),
                         QStringList{QStringLiteral("1")});
            });
        QStringList told;
        for (const QString &m : std::as_const(messages.messages))
            if (m.contains(QStringLiteral("房贷月供")))
                told << m;
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("贷款“房贷”已还清")), qPrintable(told.first()));
    }
};

VT_TEST_CLASS(TestEndedAccounts)
#include "tst_endedaccounts.moc"
