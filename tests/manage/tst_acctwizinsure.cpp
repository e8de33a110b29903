// The insurance and loan wizards through their real pages on a fresh
// template book with planning registered: policies with their opening cash
// value and premium plans, social insurance made all at once, and loans with
// their principal, the instalments already paid and the repayment plan.
#include "AcctWizInsureFrm.h"
#include "AcctWizRightDebtFrm.h"
#include "VtAccount.h"
#include "VtBusinessDlg.h"
#include "VtCalc.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtError.h"
#include "VtInstitutionCombo.h"
#include "VtManageTestKit.h"
#include "VtOjectCombo.h"
#include "VtPlan.h"
#include "VtPlanning.h"
#include "VtTest.h"
#include "VtTheme.h"
#include "VtTestBook.h"
#include "VtTranObjectContact.h"
#include "VtTransactRightDebt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

using namespace vtmanagetest;

namespace {

// Adds the contact through QuickAdd inside its own transaction, then reads the ID back from the
// Contact table by name. The name must therefore be new to the book: with two contacts of one name
// the query would not tell which of them was meant.
int AddContact(TGlobalObject *g, const QString &name)
{
    VtInTrans(*g, QStringLiteral("test"), QStringLiteral("AddContact"),
              [&] { g->ContactList()->QuickAdd(name, QStringLiteral("家庭成员")); });
    return NullToInt(g->SqlOneValue(QStringLiteral("SELECT ContactID FROM Contact WHERE ContactName=:N"), QVariantList{name}));
}

// One stored plan of an account with its template.
struct TStoredPlan
{
    // Fields that start at -1 are ones where 0 can be a real stored value, such as ExecWay 0 for a
    // reminder or CParam 0 for a premium that adds to cash value. Plans overwrites every field
    // from the row, so a default shows up only in a TStoredPlan built by other means.
    int FreqUnit = -1, Frequency = 0, ExecWay = -1;
    QString FreqParam1, FreqParam2;
    TDateTime BeginDate, FirstDate, EndDate;
    int TranType = 0, AcctIDB = 0, CParam = -1, CategoryID = 0, RecordAttr = -1;
    Money DebitA, CreditA, CreditB, Amount;
};

// Joins PlanList to its template rows in PlanRecord, so a plan comes back once per template row
// and a plan without one does not come back at all. A test that expects one entry thus proves both
// that there is a single plan and that it has a single template. The order is that of PlanID.
QList<TStoredPlan> Plans(TGlobalObject *g, int acctId)
{
    QList<TStoredPlan> plans;
    TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT P.*,R.TranType,R.AcctIDB,R.CParam,R.CategoryID,R.RecordAttr,R.DebitA,"
                                              "R.CreditA,R.CreditB,R.Amount FROM PlanList P,PlanRecord R "
                                              "WHERE R.PlanID=P.PlanID AND P.AcctID=:A ORDER BY P.PlanID"),
                               QVariantList{acctId});
    for (q->First(); !q->Eof(); q->Next()) {
        // Reads a column of the row the query stands on, so it is only meaningful inside this
        // loop, between one Next and the following one.
        auto v = [&](const char *c) { return q->Value(QString::fromLatin1(c)); };
        TStoredPlan p;
        p.FreqUnit = NullToInt(v("FreqUnit"));
        p.Frequency = NullToInt(v("Frequency"));
        p.ExecWay = NullToInt(v("ExecWay"));
        p.FreqParam1 = NullToStr(v("FreqParam1"));
        p.FreqParam2 = NullToStr(v("FreqParam2"));
        p.BeginDate = NullToDate(v("BeginDate"));
        p.FirstDate = NullToDate(v("FirstDate"));
        p.EndDate = NullToDate(v("EndDate"));
        p.TranType = NullToInt(v("TranType"));
        p.AcctIDB = NullToInt(v("AcctIDB"));
        p.CParam = NullToInt(v("CParam"));
        p.CategoryID = NullToInt(v("CategoryID"));
        p.RecordAttr = NullToInt(v("RecordAttr"));
        p.DebitA = NullToCurr(v("DebitA"));
        p.CreditA = NullToCurr(v("CreditA"));
        p.CreditB = NullToCurr(v("CreditB"));
        p.Amount = NullToCurr(v("Amount"));
        plans << p;
    }
    // Closed only after the rows have been copied into the list; the values returned no longer
    // need the query.
    g->CloseSql(q);
    return plans;
}

// The records of an account as "type date debitA creditA fee".
QStringList Records(TGlobalObject *g, int acctId)
{
    // Each row also ends in "c" and the CParam, for example "<type> 2020-01-01 0 120000 0 c1".
    // Sorting by TranID within a date keeps entries of one day in the order they were stored,
    // which the schedule test relies on when a remainder falls on the day of the last instalment.
    QStringList rows;
    TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT TranType,TranDate,DebitA,CreditA,Fee,CParam FROM TranRecord "
                                              "WHERE AcctIDA=:A ORDER BY TranDate,TranID"),
                               QVariantList{acctId});
    // The int overload fills %1, the call with four strings fills %2 to %5 in one pass, and the
    // last int takes %6. Changing the order of the calls would move values into other places of
    // the text.
    for (q->First(); !q->Eof(); q->Next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 c%6")
                    .arg(NullToInt(q->Value(QStringLiteral("TranType"))))
                    .arg(NullToDate(q->Value(QStringLiteral("TranDate"))).ToDateText(),
                         NullToCurr(q->Value(QStringLiteral("DebitA"))).ToString(),
                         NullToCurr(q->Value(QStringLiteral("CreditA"))).ToString(),
                         NullToCurr(q->Value(QStringLiteral("Fee"))).ToString())
                    .arg(NullToInt(q->Value(QStringLiteral("CParam"))));
    g->CloseSql(q);
    return rows;
}

// Asks the book's plan list object, whereas Plans and Count read the tables. The social insurance
// test uses both, so that a rollback has to hold in the list as well as in the database.
int PlanCount(TGlobalObject *g)
{
    return g->PlanList()->Count();
}

} // namespace

// Drives the insurance wizard, account type 24, from start to finish. Each test sets up a
// TDialogScript before it calls ShowAddAccountWizard; the script works the pages and copies what
// it sees into locals captured by reference, and the checks on the stored book follow once the
// call has returned. A failed QVERIFY or QCOMPARE inside the script returns from the lambda only,
// so the checks after the call still run and may report follow-on failures.
class TestInsureWizard : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test of the class. The plan checks below need
    // planning registered before any book is opened.
    void initTestCase()
    {
        RegisterAll();
        VtRegisterPlanning();
    }
    // Qt Test calls this after every test row, so a balloon raised by a refused step does not
    // outlive the row that caused it.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    // class radio, cash value, opening value, plan (0 none, 1 monthly auto
    // from the pay account, 2 yearly), lifetime -> what the finish writes
    void commercial_data()
    {
        QTest::addColumn<int>("insureClass");
        QTest::addColumn<bool>("cashValue");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<int>("plan");
        QTest::addColumn<bool>("lifetime");
        QTest::newRow("personal, cash value 3000, monthly premium") << 1 << true << "3000" << 1 << false;
        // The opening value of 3000 is never typed here: without cash value the wizard has no
        // opening balance step, so the test expects a balance of 0 and no adjustment. The premium
        // is then booked wholly as an expense.
        QTest::newRow("property without cash value: an expense plan") << 2 << false << "3000" << 1 << false;
        // Choosing this class ticks the cash value box by itself, so the opening balance step does
        // appear, but the 0 typed there must not leave a zero adjustment behind.
        QTest::newRow("investment ticks cash value, yearly premium") << 3 << true << "0" << 2 << false;
        QTest::newRow("lifetime, no plan") << 1 << false << "0" << 0 << true;
    }
    // Takes one commercial policy through its pages, then compares the account item, the opening
    // adjustment and the stored plan with the row. The pages visited differ by row: the opening
    // balance step comes only with cash value, and the plan fields are filled only when plan is
    // not 0.
    void commercial()
    {
        QFETCH(int, insureClass);
        QFETCH(bool, cashValue);
        QFETCH(QString, opening);
        QFETCH(int, plan);
        QFETCH(bool, lifetime);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *pay = AddCash(g, QStringLiteral("工资卡"));
        // Two institutions carry the insurer flag and one the bank flag. The bank is there as a
        // counterexample: the institution picker must offer the first two and leave it out.
        g->ExecSql(QStringLiteral("INSERT INTO InfoCompany (ItemName,Flag) VALUES ('平安人寿','保险公司'),"
                                  "('太平洋保险','保险公司'),('测试银行','银行机构')"));
        // Ten days ahead, so that the premium date lies in the future while the wizard runs. The
        // plan's month and day parameters are checked against this date.
        const TDateTime next = TDateTime::Today().AddDays(10);
        QStringList insurers;
        QStringList steps;
        QString summary;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInsureForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstinsuretype"));
            w->InsureClasses->button(insureClass)->click();
            Next(w);
            Type(w->edtname, QStringLiteral("平安福"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstinsure"));
            // Checked before the script touches the box: only the investment class, button 3,
            // starts with cash value ticked, and the asterisk that marks the insured amount as
            // required shows for the same class.
            QCOMPARE(w->vclcashvalue->isChecked(), insureClass == 3);
            QCOMPARE(w->lblamountasterisk->isVisibleTo(w), insureClass == 3);
            insurers = Offered(w->vclinsureinstitution);
            Type(w->vclinsureinstitution, QStringLiteral("平安人寿"));
            Type(w->vclinsurer, QStringLiteral("张三"));
            Type(w->vclinsureamount, QStringLiteral("500000"));
            // click() toggles, so it is pressed only when the state differs from the wanted one.
            // The personal row with cash value starts unticked and gets a click; the investment
            // row is ticked already and must be left alone.
            if (w->vclcashvalue->isChecked() != cashValue)
                w->vclcashvalue->click();
            if (lifetime)
                w->vcllifetime->click();
            Next(w);
            // Read after leaving the policy step, because the cash value box on that step decides
            // whether tstopenbalance is among the steps.
            steps = w->VtWizard->PageSteps();
            if (Page(w) == QLatin1String("tstopenbalance")) {
                Type(w->cetopenbalance, opening);
                Next(w);
            }
            QCOMPARE(Page(w), QStringLiteral("tstplan"));
            // The plan fields appear once the setup box is ticked. For plan 1 the period unit is
            // left as the wizard offers it, which the checks below expect to be monthly; only plan
            // 2 changes it to years.
            if (plan) {
                w->vclsetupplan->click();
                QVERIFY(w->gbxinsureplan->isVisibleTo(w));
                w->vclautoenter->click();
                QVERIFY(PickAccount(w->vclautoacct, pay->ID()));
                Type(w->vclplanamount, QStringLiteral("500"));
                if (plan == 2)
                    w->vclpayperiodunit->setCurrentText(QStringLiteral("年"));
                w->vclnextplandate->SetDate(next);
            }
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            // The summary has to be taken before the last Next, which completes the wizard; the
            // form is not used after that.
            summary = w->memofinish->toPlainText();
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 24);
        QVERIFY(insurers.contains(QStringLiteral("平安人寿")));
        QVERIFY(insurers.contains(QStringLiteral("太平洋保险")));
        QVERIFY(!insurers.contains(QStringLiteral("测试银行")));
        QCOMPARE(steps.contains(QStringLiteral("tstopenbalance")), cashValue);
        QCOMPARE(added.size(), 1);
        const int id = added.first().toInt();
        auto *item = dynamic_cast<TAcctInsureItem *>(AcctList(*g)->FindItemID(id));
        QVERIFY(item);
        // The stored class is a text, and the button number decides it: 2 is property, 3 is
        // investment, and anything else in the data, here 1, is personal insurance.
        QCOMPARE(item->InsureClass(), insureClass == 2   ? QStringLiteral("财产保险")
                                      : insureClass == 3 ? QStringLiteral("投资型保险")
                                                         : QStringLiteral("人身保险"));
        QCOMPARE(item->CashValue(), cashValue);
        QCOMPARE(item->InsureInstitution(), QStringLiteral("平安人寿"));
        QCOMPARE(item->Insurer(), QStringLiteral("张三"));
        QCOMPARE(item->InsureAmount(), Money(500000));
        QCOMPARE(item->LifeTime(), lifetime);
        // A lifetime policy has no end date of its own; it is stored with the largest date the
        // program knows.
        if (lifetime)
            QCOMPARE(item->InsureEndDate(), MaxDate());
        QVERIFY(summary.contains(QStringLiteral("保险机构：平安人寿")));

        // The opening cash value: one insurance adjustment, DebitA = Amount.
        const Money open = cashValue ? *Money::Parse(opening) : Money();
        // Counts adjustments that match the opening value in both DebitA and Amount. For an
        // opening of 0 the query looks for a record of 0 and expects none, which shows that no
        // empty adjustment was written; the balance check that follows would catch one of another
        // amount.
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE AcctIDA=:A AND TranType=:T AND DebitA=:D "
                                         "AND Amount=:M"),
                       {id, int(ttInsureAdjust), open.ToDouble(), open.ToDouble()}),
                 open.IsZero() ? 0 : 1);
        QCOMPARE(item->Balance(), open);

        const QList<TStoredPlan> plans = Plans(g, id);
        QCOMPARE(plans.size(), plan ? 1 : 0);
        if (!plan)
            return;
        const TStoredPlan &p = plans.first();
        QCOMPARE(p.TranType, int(ttInsurePay));
        QCOMPARE(p.ExecWay, 1);
        QCOMPARE(p.AcctIDB, pay->ID());
        // The plan begins the day before its first date: with a first premium on the 15th,
        // BeginDate is the 14th and FirstDate the 15th.
        QCOMPARE(p.BeginDate, next.AddDays(-1));
        QCOMPARE(p.FirstDate, next);
        QCOMPARE(p.CreditB, Money(500));
        QCOMPARE(p.Amount, Money(500));
        // The pay account gives 500 either way, as CreditB shows. With cash value the premium also
        // raises the policy, so DebitA is 500 and CParam 0; without it nothing reaches the policy,
        // DebitA stays 0, CParam is 1 and an expense category is set.
        if (cashValue) {
            QCOMPARE(p.CParam, 0);
            QCOMPARE(p.DebitA, Money(500));
        } else {
            QCOMPARE(p.CParam, 1);
            QCOMPARE(p.DebitA, Money());
            QCOMPARE(p.CategoryID, g->Code().InexSysID(144));
        }
        // The meaning of the parameters depends on the unit. For a next date of 15 March a yearly
        // plan holds "3" and "15", month first, while a monthly plan holds just the day, "15", in
        // FreqParam1.
        if (plan == 2) {
            QCOMPARE(p.FreqUnit, int(pruYear));
            QCOMPARE(p.FreqParam1, QString::number(next.Month()));
            QCOMPARE(p.FreqParam2, QString::number(next.Day()));
        } else {
            QCOMPARE(p.FreqUnit, int(pruMonth));
            QCOMPARE(p.FreqParam1, QString::number(next.Day()));
        }
    }

    // A row with an empty error list and the page tstfinish is the accepting case. An insured
    // amount of 0 is refused for the investment class but passes for the personal class, so the
    // first two rows differ in nothing but the class.
    void commercialRefusals_data()
    {
        QTest::addColumn<int>("insureClass");
        QTest::addColumn<QString>("planAmount"); // empty: no plan
        QTest::addColumn<bool>("auto_");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("insured");
        QTest::newRow("investment needs an amount") << 3 << "" << false << "tstinsure"
                                                    << QStringList{QStringLiteral("请输入保险金额！")} << "0";
        QTest::newRow("personal accepts 0") << 1 << "" << false << "tstfinish" << QStringList{} << "0";
        QTest::newRow("plan without amount") << 1 << "0" << false << "tstplan"
                                             << QStringList{QStringLiteral("请输入缴费金额！")} << "0";
        QTest::newRow("auto plan without account") << 1 << "100" << true << "tstplan"
                                                   << QStringList{QStringLiteral("请选择缴费账户！")} << "0";
        QTest::newRow("a negative insured amount") << 1 << "" << false << "tstinsure"
                                                   << QStringList{QStringLiteral("保险金额不能为负数！")} << "-1000";
        QTest::newRow("a negative premium") << 1 << "-500" << false << "tstplan"
                                            << QStringList{QStringLiteral("缴费金额不能为负数！")} << "0";
    }
    // Presses Next until the wizard refuses or reaches the end, then records the messages and the
    // page it stands on. Comparing both shows that the refusal comes from the right step and that
    // the wizard did not move on.
    void commercialRefusals()
    {
        QFETCH(int, insureClass);
        QFETCH(QString, planAmount);
        QFETCH(bool, auto_);
        QFETCH(QString, page);
        QFETCH(QStringList, errors);
        QFETCH(QString, insured);
        VtTestBook book;
        QStringList shown;
        QString stayed;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInsureForm *>(Wizard(dialog));
            Next(w);
            w->InsureClasses->button(insureClass)->click();
            Next(w);
            // Leaves the name step without typing, so these rows rely on the wizard accepting the
            // name it offers by itself.
            Next(w);
            Type(w->vclinsureamount, insured);
            // Without cash value there is no opening balance step, so one Next leads from the
            // policy step straight to the plan step.
            if (w->vclcashvalue->isChecked())
                w->vclcashvalue->click();
            Next(w);
            // When the policy step refused the insured amount the wizard still stands on
            // tstinsure, and this block is skipped. An empty planAmount leaves the plan box
            // unticked, so Next goes on to the finish.
            if (Page(w) == QLatin1String("tstplan")) {
                if (!planAmount.isEmpty()) {
                    w->vclsetupplan->click();
                    if (auto_)
                        w->vclautoenter->click();
                    Type(w->vclplanamount, planAmount);
                }
                Next(w);
            }
            shown = w->ShownErrors();
            stayed = Page(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 24);
        QCOMPARE(shown, errors);
        QCOMPARE(stayed, page);
    }

    // The six default kinds with balances and two deductions, all or nothing.
    void social_data()
    {
        QTest::addColumn<bool>("failFourth");
        QTest::newRow("six accounts") << false;
        QTest::newRow("a failure on the fourth leaves none") << true;
    }
    // Makes the six default social accounts in one finish. The failing row proves that accounts
    // made before the error are taken back, both from the lists held by the book and from the
    // tables.
    void social()
    {
        QFETCH(bool, failFourth);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *pay = AddCash(g, QStringLiteral("工资卡"));
        const int person = AddContact(g, QStringLiteral("李四"));
        // The trigger refuses any account whose name ends in the medical kind, the fourth to be
        // made, so three inserts have already succeeded when it fires. In SQLite, RAISE(ABORT)
        // undoes only the statement that failed; removing the first three is up to the transaction
        // around the whole finish.
        if (failFourth)
            g->ExecSql(QStringLiteral("CREATE TRIGGER NoSick BEFORE INSERT ON AcctBasic WHEN NEW.AcctName LIKE '%医疗保险' "
                                      "BEGIN SELECT RAISE(ABORT,'the book refuses it'); END"));
        const int accountsBefore = AcctList(*g)->Count();
        const int plansBefore = PlanCount(g);
        const TDateTime next = TDateTime::Today().AddDays(5);
        QString error;
        QStringList deductEnabled;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInsureForm *>(Wizard(dialog));
            Next(w);
            w->vclinsureclass4->click();
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstsocialbaseinfo"));
            QVERIFY(PickRecord(w->vclsocialbeneficary, person));
            Type(w->vclsocialinsurepaper, QStringLiteral("SB001"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstsocialinsure"));
            // Only the pension and the housing fund get a balance. The other kinds keep what the
            // wizard shows, and the injury account is checked below to have no record at all.
            Type(w->SocialBalance[TAcctWizInsureForm::skYl], QStringLiteral("1000"));
            Type(w->SocialBalance[TAcctWizInsureForm::skHouse], QStringLiteral("8000"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstsocialplan"));
            // Collects the kinds that may have a deduction. The boxes follow the kinds ticked on
            // the step before, so the six defaults are expected and the extra "other" kind is not.
            for (QCheckBox *box : w->SocialDeduct)
                if (box->isEnabled())
                    deductEnabled << box->text();
            w->cbxsetupsocialplan->click();
            QVERIFY(PickAccount(w->vclskacct, pay->ID()));
            w->vclskbegindate->SetDate(next);
            // Two amounts for two different bookings: the pension deduction adds to its account,
            // the injury one is an expense. The remaining kinds have no amount and so must get no
            // plan.
            Type(w->SocialDeductAmount[TAcctWizInsureForm::skYl], QStringLiteral("200"));
            Type(w->SocialDeductAmount[TAcctWizInsureForm::skGs], QStringLiteral("50"));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            // The finish is called directly so that an EVtError raised by the refused insert
            // arrives in this handler and its text can be kept for the checks after the dialog.
            try {
                w->VtWizard->GoNext();
            } catch (const EVtError &e) {
                error = e.Message();
            }
        });
        QStringList added;
        ShowAddAccountWizard(added, 24);
        QCOMPARE(deductEnabled, (QStringList{QStringLiteral("养老保险"), QStringLiteral("工伤保险"), QStringLiteral("失业保险"),
                                             QStringLiteral("医疗保险"), QStringLiteral("生育保险"), QStringLiteral("住房公积金")}));
        // On failure nothing may remain: the account and plan counts equal those taken before the
        // wizard, and the tables hold neither an account with the insured person's prefix nor a
        // plan. The return keeps the checks for the successful row from running.
        if (failFourth) {
            QVERIFY(!error.isEmpty());
            QVERIFY(added.isEmpty());
            QCOMPARE(AcctList(*g)->Count(), accountsBefore);
            QCOMPARE(PlanCount(g), plansBefore);
            QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AcctBasic WHERE AcctName LIKE '李四：%'")), 0);
            QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM PlanList")), 0);
            return;
        }
        QVERIFY(error.isEmpty());
        // Only the last account reaches the caller.
        QCOMPARE(added.size(), 1);
        QStringList names;
        QList<TAcctInsureItem *> made;
        TAccount *list = AcctList(*g);
        // The cast keeps insurance accounts only, passing over the pay account and whatever the
        // template book brings. The order in the list is the order of making, so made[0] is the
        // pension, made[1] the injury, made[2] the unemployment and made[5] the housing fund
        // account.
        for (int i = 0; i < list->Count(); ++i)
            if (auto *item = dynamic_cast<TAcctInsureItem *>(list->Items(i))) {
                names << item->Name();
                made << item;
            }
        QCOMPARE(names, (QStringList{QStringLiteral("李四：养老保险"), QStringLiteral("李四：工伤保险"),
                                     QStringLiteral("李四：失业保险"), QStringLiteral("李四：医疗保险"),
                                     QStringLiteral("李四：生育保险"), QStringLiteral("李四：住房公积金")}));
        // Six accounts exist but the caller is told of one, the housing fund made last. A test
        // that needs another kind has to look it up in the account list.
        QCOMPARE(added.first().toInt(), made.last()->ID());
        for (TAcctInsureItem *item : made) {
            QCOMPARE(item->InsureClass(), QStringLiteral("社会保险"));
            QCOMPARE(item->CurrID(), g->Code().SC_BASECURR());
            QCOMPARE(item->InsureEndDate(), MaxDate());
            QCOMPARE(item->InsurePaper(), QStringLiteral("SB001"));
        }
        QCOMPARE(made[0]->Balance(), Money(1000));
        QCOMPARE(made[5]->Balance(), Money(8000));
        // A kind left without a balance gets no opening record, not one of 0.
        QCOMPARE(Records(g, made[1]->ID()), QStringList{});

        const QList<TStoredPlan> yl = Plans(g, made[0]->ID());
        QCOMPARE(yl.size(), 1);
        QCOMPARE(yl[0].TranType, int(ttInsurePay));
        // The pension deduction goes into the account: CParam 0 and DebitA 200, matched by CreditB
        // 200 from the pay account. The injury deduction of 50 below has CParam 1, DebitA 0 and an
        // expense category, the same split as for commercial premiums with and without cash value.
        QCOMPARE(yl[0].CParam, 0);
        QCOMPARE(yl[0].DebitA, Money(200));
        QCOMPARE(yl[0].CreditB, Money(200));
        QCOMPARE(yl[0].AcctIDB, pay->ID());
        QCOMPARE(yl[0].ExecWay, 1);
        QCOMPARE(yl[0].FirstDate, next);
        const QList<TStoredPlan> gs = Plans(g, made[1]->ID());
        QCOMPARE(gs.size(), 1);
        QCOMPARE(gs[0].CParam, 1);
        QCOMPARE(gs[0].DebitA, Money());
        QCOMPARE(gs[0].Amount, Money(50));
        QCOMPARE(gs[0].CategoryID, g->Code().InexSysID(144));
        // A kind without a deduction amount has no plan.
        QCOMPARE(Plans(g, made[2]->ID()).size(), 0);
    }

    // A deadline typed as the last payment's own day keeps that payment:
    // the plan, carried past its end, enters every premium up to and on the
    // deadline (monthly from 2015-03-01 to 2015-12-01: ten), for a policy
    // and for social insurance alike.
    void deadlineKeepsItsPayment_data()
    {
        QTest::addColumn<bool>("social");
        QTest::newRow("policy premium") << false;
        QTest::newRow("social insurance") << true;
    }
    // Sets up the plan under a clock pinned before the first payment, moves the clock past the
    // deadline and lets the plan enter everything that is due. Both kinds of insurance end in the
    // same checks, since the dates must come out the same.
    void deadlineKeepsItsPayment()
    {
        QFETCH(bool, social);
        // The destructor frees the clock on every way out, including the early return of a failed
        // check; otherwise later tests would run in 2015. Being declared before the book, it is
        // destroyed after it, so the book also closes under the pinned clock.
        struct TUnpin
        {
            ~TUnpin() { TDateTime::PinNow(std::nullopt); }
        } unpin;
        // Pinned before the book is created, and ahead of the first payment on 2015-03-01, so that
        // no premium is due while the wizard runs.
        TDateTime::PinNow(TDateTime::Encode(2015, 2, 20));
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *pay = AddCash(g, QStringLiteral("工资卡"));
        const int person = AddContact(g, QStringLiteral("李四"));
        const TDateTime first = TDateTime::Encode(2015, 3, 1);
        const TDateTime deadline = TDateTime::Encode(2015, 12, 1);
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInsureForm *>(Wizard(dialog));
            Next(w);
            if (social) {
                w->vclinsureclass4->click();
                Next(w);
                QVERIFY(PickRecord(w->vclsocialbeneficary, person));
                Next(w);
                // Leaves the pension as the only kind. The wizard reports just the last account it
                // made, so with more kinds the ID used below would belong to an account without a
                // deduction. Boxes that are not ticked are skipped, as a click would tick them.
                for (QCheckBox *box : w->SocialKind)
                    if (box->isChecked() && box != w->SocialKind[TAcctWizInsureForm::skYl])
                        box->click();
                Next(w);
                w->cbxsetupsocialplan->click();
                QVERIFY(PickAccount(w->vclskacct, pay->ID()));
                w->vclskbegindate->SetDate(first);
                w->vclskenddate->SetDate(deadline);
                Type(w->SocialDeductAmount[TAcctWizInsureForm::skYl], QStringLiteral("200"));
            } else {
                w->InsureClasses->button(1)->click();
                Next(w);
                Type(w->edtname, QStringLiteral("平安福"));
                Next(w);
                if (w->vclcashvalue->isChecked())
                    w->vclcashvalue->click();
                Next(w);
                QCOMPARE(Page(w), QStringLiteral("tstplan"));
                w->vclsetupplan->click();
                w->vclautoenter->click();
                QVERIFY(PickAccount(w->vclautoacct, pay->ID()));
                Type(w->vclplanamount, QStringLiteral("200"));
                w->vclnextplandate->SetDate(first);
                w->vclendplandate->SetDate(deadline);
            }
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 24);
        QCOMPARE(added.size(), 1);
        const int id = added.first().toInt();
        // Half a year after the deadline, so a plan that ignored its end date would enter more
        // than ten premiums and one that stopped a day early would enter nine.
        TDateTime::PinNow(TDateTime::Encode(2016, 6, 1));
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("AutoExecuteAll"), [&] { g->PlanList()->AutoExecuteAll(); });
        TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT TranDate FROM TranRecord WHERE AcctIDA=:A AND TranType=:T "
                                                  "ORDER BY TranDate"),
                                   QVariantList{id, int(ttInsurePay)});
        QStringList dates;
        for (q->First(); !q->Eof(); q->Next())
            dates << NullToDate(q->Value(QStringLiteral("TranDate"))).ToDateText();
        g->CloseSql(q);
        // March to December, first and last month included, makes ten. The first and last dates
        // are compared too, because the count alone would not notice the whole series shifted by a
        // month.
        QCOMPARE(dates.size(), 10);
        QCOMPARE(dates.first(), first.ToDateText());
        QCOMPARE(dates.last(), deadline.ToDateText());
    }

    // The step column is a keyword that tells the test which single fault to introduce; everything
    // else on the way is filled in validly.
    void socialRefusals_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("error");
        QTest::newRow("no insured person") << "person" << "请选择社保受益人！";
        QTest::newRow("no kind ticked") << "nokind" << "请至少选择一种社保！";
        QTest::newRow("other kind without a name") << "othername" << "请输入社保名称！";
        QTest::newRow("deduction without account") << "noaccount" << "请选择缴费账户！";
        QTest::newRow("deadline before the next date") << "dates" << "请正确设置日期！";
        QTest::newRow("a negative balance") << "balance" << "余额不能为负数！";
        QTest::newRow("a negative deduction") << "deduction" << "每月缴费金额不能为负数！";
    }
    // Walks the social pages with one fault and stops at the step that refuses it. A missing
    // person stops at the first page; a fault in the kinds or balances stops at tstsocialinsure;
    // the rest show on the plan step. The message list is compared as a whole, so a second message
    // would fail the row too.
    void socialRefusals()
    {
        QFETCH(QString, step);
        QFETCH(QString, error);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *pay = AddCash(g, QStringLiteral("工资卡"));
        const int person = AddContact(g, QStringLiteral("李四"));
        QStringList shown;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizInsureForm *>(Wizard(dialog));
            Next(w);
            w->vclinsureclass4->click();
            Next(w);
            if (step != QLatin1String("person"))
                QVERIFY(PickRecord(w->vclsocialbeneficary, person));
            Next(w);
            if (step == QLatin1String("person")) {
                shown = w->ShownErrors();
                return;
            }
            // Unticks each kind that is ticked, leaving none chosen. The click is guarded because
            // it toggles.
            if (step == QLatin1String("nokind"))
                for (QCheckBox *box : w->SocialKind)
                    if (box->isChecked())
                        box->click();
            if (step == QLatin1String("othername"))
                w->SocialKind[TAcctWizInsureForm::skOther]->click();
            if (step == QLatin1String("balance"))
                Type(w->SocialBalance[TAcctWizInsureForm::skYl], QStringLiteral("-1000"));
            Next(w);
            // Still on this page means the kinds or balances were refused. The rows about the
            // deduction pass it and continue to the plan step.
            if (Page(w) == QLatin1String("tstsocialinsure")) {
                shown = w->ShownErrors();
                return;
            }
            w->cbxsetupsocialplan->click();
            // The date and deduction rows pick an account first, so that the demand for an account
            // cannot take the place of the message they test. The row "noaccount" has no branch
            // here: leaving the picker empty is its fault.
            if (step == QLatin1String("dates")) {
                QVERIFY(PickAccount(w->vclskacct, pay->ID()));
                // One day before the next deduction is the nearest deadline that must be refused;
                // a deadline on a payment's own day is valid, as deadlineKeepsItsPayment shows.
                w->vclskenddate->SetDate(w->vclskbegindate->Date().AddDays(-1));
            }
            if (step == QLatin1String("deduction")) {
                QVERIFY(PickAccount(w->vclskacct, pay->ID()));
                Type(w->SocialDeductAmount[TAcctWizInsureForm::skYl], QStringLiteral("-200"));
            }
            Next(w);
            shown = w->ShownErrors();
        });
        QStringList added;
        ShowAddAccountWizard(added, 24);
        // The exact list with one message, together with no account added, shows that the refusal
        // was for the intended reason and stored nothing.
        QCOMPARE(shown, QStringList{error});
        QVERIFY(added.isEmpty());
    }
};
VT_TEST_CLASS(TestInsureWizard)

class TestRightDebtWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterAll();
        VtRegisterPlanning();
    }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    // The quotient of months and period is rounded to the nearest whole number, with a half going
    // to the even neighbour: 30/12 is 2.5 and gives 2, while 42/12 is 3.5 and gives 4. Others go
    // to the nearest, so 20/12 gives 2 and 10/3 gives 3. The three halves are there to tell this
    // from ordinary rounding up, which would give 3 for the first.
    void totalTimes_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("times");
        QTest::newRow("30 every 12: half to even 2") << 30 << 12 << 2;
        QTest::newRow("18 every 12: half to even 2") << 18 << 12 << 2;
        QTest::newRow("42 every 12: half to even 4") << 42 << 12 << 4;
        QTest::newRow("20 every 12: up") << 20 << 12 << 2;
        QTest::newRow("120 monthly") << 120 << 1 << 120;
        QTest::newRow("10 quarterly") << 10 << 3 << 3;
    }
    void totalTimes()
    {
        QFETCH(int, months);
        QFETCH(int, period);
        QFETCH(int, times);
        QCOMPARE(TAcctWizRightDebtForm::TotalTimesOf(months, period), times);
    }

    // The schedule through the real pages: method, rate, balloon, paid
    // count, a typed paid principal, frequency, money account -> postings
    // and plan.
    void schedule_data()
    {
        // Method is the index in the repayment list: 1 for equal instalments, 2 for equal
        // principal. In typedPaid the text "+1" is a marker, not an amount; the test turns it into
        // the computed paid principal plus one unit.
        QTest::addColumn<bool>("lent");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<int>("paid");
        QTest::addColumn<QString>("typedPaid"); // empty: as computed
        QTest::addColumn<int>("freq");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<QString>("openDate");
        QTest::newRow("equal principal, 12 paid") << false << 2 << "0" << "0" << 12 << "" << 1 << "月" << true << "2020-01-01";
        QTest::newRow("lent without money account") << true << 2 << "0" << "0" << 0 << "" << 1 << "月" << false << "2020-01-01";
        QTest::newRow("balloon shortens by a month") << false << 2 << "0" << "20000" << 0 << "" << 1 << "月" << false << "2020-01-01";
        QTest::newRow("equal instalments at 6%, 5 paid") << false << 1 << "6" << "0" << 5 << "" << 1 << "月" << true << "2020-01-01";
        QTest::newRow("one unit more paid: a remainder") << false << 1 << "6" << "0" << 5 << "+1" << 1 << "月" << true << "2020-01-01";
        QTest::newRow("month ends stay month ends") << false << 2 << "0" << "0" << 3 << "" << 1 << "月" << true << "2015-12-31";
        QTest::newRow("every two years") << false << 1 << "5" << "0" << 0 << "" << 2 << "年" << true << "2020-01-01";
    }
    // Enters a loan of 120000 over 120 months, then rebuilds the expected postings with
    // TCalcInterest and compares them as texts with the stored ones. The figures shown on the
    // repayment page, the account item, the records and the plan are checked against the same
    // capital, month count and period, so a change in one of them must be carried through all.
    void schedule()
    {
        QFETCH(bool, lent);
        QFETCH(int, method);
        QFETCH(QString, rate);
        QFETCH(QString, balloon);
        QFETCH(int, paid);
        QFETCH(QString, typedPaid);
        QFETCH(int, freq);
        QFETCH(QString, unit);
        QFETCH(bool, cash);
        QFETCH(QString, openDate);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *pay = AddCash(g, QStringLiteral("工资卡"));
        const TDateTime open = *TDateTime::FromSqlText(openDate);
        Money every, paidShown, leftShown, paidUsed;
        QStringList steps;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            Type(w->edtname, QStringLiteral("房贷"));
            if (lent)
                w->vclrightattr->click();
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstrightdebt"));
            Type(w->vclloanamount, QStringLiteral("120000"));
            // The unit is left as the wizard offers it. The checks below expect 120 months, so the
            // 10 counts as years.
            TypeSpin(w->vclloantimenum, 10);
            w->vclloanopendate->SetDate(open);
            Type(w->vclloanannualrate, rate);
            if (cash)
                QVERIFY(PickRecord(w->vclloancashacct, pay->ID()));
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstpaymode"));
            w->vclpaymode->setCurrentIndex(method);
            QVERIFY(w->gbxpayway->isVisibleTo(w));
            TypeSpin(w->vclpayperiodnum, freq);
            w->vclpayperiodunit->setCurrentText(unit);
            Type(w->vclballoonend, balloon);
            // The paid count is typed last because the amounts shown depend on method, frequency,
            // unit and balloon; they are read right after it, before the script overwrites any of
            // them.
            TypeSpin(w->vclpaytime, paid);
            every = Money::FromDouble(w->vcleveryamount->Value());
            paidShown = Money::FromDouble(w->vclpayedamount->Value());
            leftShown = Money::FromDouble(w->vclleftamount->Value());
            paidUsed = paidShown;
            // One unit above the computed principal cannot be made up of whole instalments, so the
            // finish has to book the excess as a separate repayment.
            if (typedPaid == QLatin1String("+1")) {
                paidUsed = paidShown + Money(1);
                Type(w->vclpayedamount, paidUsed.ToString());
            }
            Next(w);
            steps = w->VtWizard->PageSteps();
            QCOMPARE(Page(w), QStringLiteral("tstplan"));
            w->vclsetupplan->click();
            QVERIFY(PickAccount(w->vclautoacct, pay->ID()));
            // A plan that only reminds is stored with ExecWay 0, where the plans that enter
            // themselves have 1.
            w->vclalertme->click();
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 80);
        QVERIFY(steps.contains(QStringLiteral("tstplan")));
        QCOMPARE(added.size(), 1);
        const int id = added.first().toInt();
        auto *item = dynamic_cast<TAcctRightDebtItem *>(AcctList(*g)->FindItemID(id));
        QVERIFY(item);
        QCOMPARE(item->AcctType(), lent ? 43 : 52);
        QCOMPARE(item->RightDebtAttr(), lent ? 0 : 1);
        QCOMPARE(item->LoanMonths(), 120);
        QCOMPARE(item->LoanEndDate(), open.AddMonths(120));
        QCOMPARE(item->PayMode(), method);
        // The period is kept in months whatever unit was chosen: every two years becomes 24, which
        // gives 120/24 = 5 instalments.
        const int period = unit == QStringLiteral("年") ? 12 * freq : freq;
        QCOMPARE(item->PayPeriod(), period);
        QCOMPARE(item->TotalTimes(), TAcctWizRightDebtForm::TotalTimesOf(120, period));
        // The first payment is one month after the loan even when the period is longer; for the
        // loan of 2020-01-01 repaid every two years it is 2020-02-01.
        QCOMPARE(item->FirstPayDate(), open.AddMonths(1));

        // The schedule's own figures, shown to the cent.
        const Money capital = Money(120000) - *Money::Parse(balloon);
        // A balloon is paid apart in a last month of its own, so it shortens the schedule by one
        // month and lowers its capital: with 20000 of 120000 left to the end, 100000 is spread
        // over 119 months.
        const int totalMonth = 120 - (Money::Parse(balloon)->IsZero() ? 0 : 1);
        const double r = Money::Parse(rate)->ToDouble();
        // Both sides are cut to two decimals, since the page shows the amount to the cent while
        // the calculation may carry more digits.
        if (method == 2)
            QCOMPARE(every.ToFixed(2), TCalcInterest::CalcSameBjMonthCapital(capital, totalMonth, period, r).ToFixed(2));
        else
            QCOMPARE(every.ToFixed(2), TCalcInterest::CalcSameBxMonthAvg(capital, totalMonth, period, r).ToFixed(2));
        // A figure worked out by hand, 120000/120 = 1000, so that the check does not rest on the
        // calculator alone. The balloon row below does the same for its inputs, with 100000 and
        // 119 written out.
        if (openDate == QLatin1String("2020-01-01") && method == 2 && balloon == QLatin1String("0"))
            QCOMPARE(every, Money(1000));
        if (balloon != QLatin1String("0"))
            QCOMPARE(every.ToFixed(2), TCalcInterest::CalcSameBjMonthCapital(Money(100000), 119, 1, 0).ToFixed(2));
        QCOMPARE(paidShown + leftShown, Money(120000));

        // The principal, then each instalment paid on its date.
        QStringList expected;
        // The opening posting has three forms. Without a money account it is an adjustment, on the
        // debit side with CParam 0 for money lent and on the credit side with CParam 1 for money
        // borrowed. With a money account it is a borrowing with CParam 0. No data row combines
        // lending with a money account, so the last branch has no form for it.
        if (!cash)
            expected << (lent ? QStringLiteral("%1 %2 120000 0 0 c0") : QStringLiteral("%1 %2 0 120000 0 c1"))
                                .arg(int(ttAdjust))
                                .arg(open.ToDateText());
        else
            expected << QStringLiteral("%1 %2 0 120000 0 c0").arg(int(ttBorrow)).arg(open.ToDateText());
        Money sum;
        TDateTime last;
        // Each instalment to the cent, as the ledger books them one by one.
        const QList<TCalcInterest::TBxPayment> instalments =
            TCalcInterest::CalcLoanInstalments(method, capital, totalMonth, period, r);
        // Each date is counted from the first payment, not from the one before. A loan of
        // 2015-12-31 is first paid on 2016-01-31, then on 02-29, and on 03-31 again; stepping from
        // February's date would have stayed on the 29th. The interest goes into the Fee column.
        for (int i = 1; i <= paid; ++i) {
            const Money p = instalments.at(i - 1).Capital;
            const Money in = instalments.at(i - 1).Interest;
            last = VtMonthlyDate(open.AddMonths(1), (i - 1) * period);
            expected << QStringLiteral("%1 %2 %3 0 %4 c0").arg(int(ttPeriodPay)).arg(last.ToDateText(), p.ToString(), in.ToString());
            sum += p;
        }
        // The paid principal shown is the instalments' principal to the cent.
        QCOMPARE(sum.ToFixed(2), paidShown.ToFixed(2));
        // The excess over the instalments is booked as a plain repayment on the day of the last
        // paid instalment. A row with a typed principal therefore needs at least one paid
        // instalment, or there would be no such day.
        if (!typedPaid.isEmpty())
            expected << QStringLiteral("%1 %2 %3 0 0 c0").arg(int(ttPay)).arg(last.ToDateText(), (paidUsed - sum).ToString());
        QStringList records = Records(g, id);
        // Same-day entries keep their order of posting.
        QCOMPARE(records, expected);
        if (openDate == QLatin1String("2015-12-31")) {
            QVERIFY(records[1].contains(QStringLiteral("2016-01-31")));
            QVERIFY(records[2].contains(QStringLiteral("2016-02-29")));
            QVERIFY(records[3].contains(QStringLiteral("2016-03-31")));
        }

        // The plan starts a period after the last instalment paid.
        const QList<TStoredPlan> plans = Plans(g, id);
        QCOMPARE(plans.size(), 1);
        const TStoredPlan &p = plans.first();
        // Twelve instalments paid on a loan of 2020-01-01 put the next one at 2020-02-01 plus
        // twelve months, 2021-02-01. The plan must start there, so that no paid instalment is
        // entered twice and none is left out.
        const TDateTime next = VtMonthlyDate(open.AddMonths(1), paid * period);
        QCOMPARE(p.FirstDate, next);
        QCOMPARE(p.BeginDate, next.AddDays(-1));
        // It still enters the last instalment, due on the loan's end date.
        QCOMPARE(p.EndDate, open.AddMonths(120).AddDays(1));
        QCOMPARE(p.ExecWay, 0);
        QCOMPARE(p.TranType, int(lent ? ttPeriodGather : ttPeriodPay));
        // Principal and interest are left to each occurrence's own day.
        QCOMPARE(p.DebitA + p.CreditA, Money());
        // The template is marked raMultiMaster and carries no principal of its own, which goes
        // with the amounts being worked out when an instalment falls due.
        QCOMPARE(p.RecordAttr, int(raMultiMaster));
        // A yearly plan stores the number of years as its frequency, 2 in the row every two years,
        // although the account item holds the same period as 24 months.
        if (unit == QStringLiteral("年")) {
            QCOMPARE(p.FreqUnit, int(pruYear));
            QCOMPARE(p.Frequency, freq);
            QCOMPARE(p.FreqParam1, QString::number(next.Month()));
            QCOMPARE(p.FreqParam2, QString::number(next.Day()));
        } else {
            QCOMPARE(p.FreqUnit, int(pruMonth));
            QCOMPARE(p.Frequency, period);
        }
    }

    // A loan made with a plan that enters itself, carried by the plan to
    // its end (123 456.78 at 4.9 % over 37 months, monthly from
    // 2020-02-01; "prepay" 20 000 repaid early on 2021-01-15): every
    // instalment is the schedule's on its own day, in cents, from the
    // balance on that day, the money account moves principal and interest,
    // and the loan ends at exactly 0.
    void aPlanBooksTheSchedule_data()
    {
        // The expected interest totals are written out, so the sum is checked on its own as well
        // as each instalment against the calculator. They are compared as Money text, which drops
        // a closing zero: 9812.30 reads "9812.3".
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("prepay");
        QTest::addColumn<QString>("interest"); // the instalments' interest
        QTest::newRow("equal instalments") << 1 << false << "9812.3";
        QTest::newRow("equal principal") << 2 << false << "9578.19";
        QTest::newRow("equal instalments, a prepayment") << 1 << true << "8733.32";
        QTest::newRow("equal principal, a prepayment") << 2 << true << "8516.53";
    }
    // Runs in three stages under a pinned clock: the wizard makes the loan and its plan on the
    // loan's own day, the optional prepayment is stored, and the clock moves past the end so that
    // the plan enters all instalments in one go. Because the prepayment is in the book before the
    // plan runs, each instalment must be worked out from the balance on its own date and not from
    // the balance of the pinned day.
    void aPlanBooksTheSchedule()
    {
        QFETCH(int, method);
        QFETCH(bool, prepay);
        QFETCH(QString, interest);
        struct TUnpin
        {
            ~TUnpin() { TDateTime::PinNow(std::nullopt); }
        } unpin;
        const TDateTime open = TDateTime::Encode(2020, 1, 1);
        TDateTime::PinNow(open);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *pay = AddCash(g, QStringLiteral("工资卡"));
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            Type(w->edtname, QStringLiteral("房贷"));
            Next(w);
            Type(w->vclloanamount, QStringLiteral("123456.78"));
            // The unit is set before the number, so that 37 is entered as months.
            w->vclloantimeunit->setCurrentText(QStringLiteral("月"));
            TypeSpin(w->vclloantimenum, 37);
            w->vclloanopendate->SetDate(open);
            Type(w->vclloanannualrate, QStringLiteral("4.9"));
            QVERIFY(PickRecord(w->vclloancashacct, pay->ID()));
            Next(w);
            w->vclpaymode->setCurrentIndex(method);
            TypeSpin(w->vclpayperiodnum, 1);
            w->vclpayperiodunit->setCurrentText(QStringLiteral("月"));
            TypeSpin(w->vclpaytime, 0);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstplan"));
            w->vclsetupplan->click();
            QVERIFY(PickAccount(w->vclautoacct, pay->ID()));
            w->vclautoenter->click();
            Next(w);
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 80);
        QCOMPARE(added.size(), 1);
        const int loan = added.first().toInt();
        // 2021-01-15 lies between the 12th instalment, due 2021-01-01, and the 13th, due
        // 2021-02-01. The debit lowers the loan, and the two lists, which go together entry by
        // entry, name the account that pays and its amount.
        if (prepay) {
            TRightDebtPayTransact early(g);
            early.SetTranDate(TDateTime::Encode(2021, 1, 15));
            early.SetAcctIDA(loan);
            early.SetDebitA(Money(20000));
            early.AcctList = QStringList{QString::number(pay->ID())};
            early.AmountList = QStringList{QStringLiteral("20000")};
            VtInTrans(*g, QStringLiteral("test"), QStringLiteral("prepay"), [&] { QVERIFY(early.Add()); });
        }
        // The book opened after the loan's end: the plan enters every
        // instalment, each on its own date.
        TDateTime::PinNow(TDateTime::Encode(2023, 6, 1));
        // The last of the 37 instalments is due 2023-02-01, so by June every one of them is
        // overdue and the plan has to stop by itself at the loan's end.
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("AutoExecuteAll"), [&] { g->PlanList()->AutoExecuteAll(); });

        // One repayment as the book holds it: principal from DebitA, interest from Fee, and what
        // left the money account on the same bill.
        struct TBooked
        {
            TDateTime Date;
            Money Principal, Interest, Paid;
        };
        QList<TBooked> booked;
        // The inner query adds up the pay account's lines on the same bill, credit minus debit,
        // which is the money paid out. Only ttPeriodPay records are taken, so that the list can be
        // compared with the schedule by position; an early repayment would shift it.
        TVtQueryPtr q = g->OpenSql(
            QStringLiteral("SELECT R.TranDate,R.DebitA,R.Fee,(SELECT SUM(L.Credit-L.Debit) FROM TranBill L "
                           "WHERE L.BillID=R.BillID AND L.AcctID=:Pay) AS Paid FROM TranRecord R "
                           "WHERE R.AcctIDA=:A AND R.TranType=:T ORDER BY R.TranDate"),
            QVariantList{pay->ID(), loan, int(ttPeriodPay)});
        for (q->First(); !q->Eof(); q->Next())
            booked << TBooked{NullToDate(q->Value(QStringLiteral("TranDate"))),
                              NullToCurr(q->Value(QStringLiteral("DebitA"))), NullToCurr(q->Value(QStringLiteral("Fee"))),
                              NullToCurr(q->Value(QStringLiteral("Paid")))};
        g->CloseSql(q);
        QCOMPARE(booked.size(), 37);

        // The schedule: the instalments of the whole loan, and after the
        // prepayment those of what it left over the 25 months left.
        QList<TCalcInterest::TBxPayment> schedule =
            TCalcInterest::CalcLoanInstalments(method, Money::Parse(QStringLiteral("123456.78")).value(), 37, 1, 4.9);
        // The first twelve instalments stay as they were. What is left is 123456.78 less 20000
        // less the twelve principals, and that is spread anew over 37 - 12 = 25 months at the same
        // rate.
        if (prepay) {
            Money left = Money::Parse(QStringLiteral("123456.78")).value() - Money(20000);
            for (int i = 0; i < 12; ++i)
                left -= schedule.at(i).Capital;
            schedule = schedule.mid(0, 12) + TCalcInterest::CalcLoanInstalments(method, left, 25, 1, 4.9);
        }
        Money paidInterest;
        for (int i = 0; i < booked.size(); ++i) {
            const TBooked &b = booked.at(i);
            const QString at = QString::number(i + 1);
            QCOMPARE(b.Date, VtMonthlyDate(TDateTime::Encode(2020, 2, 1), i));
            // Raw counts in hundredths of a cent, so a remainder of 0 proves that neither part
            // carries a fraction of a cent. Comparing rounded values would hide such a rest, which
            // could add up over the loan and keep it from ending at 0.
            QCOMPARE(b.Principal.Raw() % 100, 0);
            QCOMPARE(b.Interest.Raw() % 100, 0);
            QVERIFY2(b.Principal == schedule.at(i).Capital, qPrintable(at));
            QVERIFY2(b.Interest == schedule.at(i).Interest, qPrintable(at));
            // The plan's money account pays principal and interest.
            QVERIFY2(b.Paid == b.Principal + b.Interest, qPrintable(at + QStringLiteral(": ") + b.Paid.ToString()));
            paidInterest += b.Interest;
        }
        QCOMPARE(paidInterest.ToString(), interest);
        auto *item = dynamic_cast<TAcctRightDebtItem *>(AcctList(*g)->FindItemID(loan));
        QVERIFY(item);
        // Exactly 0, not about 0: the rounding of the 37 principals has to be made up within the
        // schedule itself.
        QCOMPARE(item->CalcBalance(TDateTime::Encode(2023, 6, 1)), Money());
    }

    // The money account's share of the principal is the plain amount.
    void principalFromMoneyAccount()
    {
        // Reloads the stored borrowing through its transaction class and looks at the split it
        // hands back. The amount must come as "120000", without separators or decimals, and the
        // money account's balance must have risen by the same sum.
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *pay = AddCash(g, QStringLiteral("工资卡"));
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
            Next(w);
            Type(w->edtname, QStringLiteral("借款"));
            Next(w);
            Type(w->vclloanamount, QStringLiteral("120000"));
            QVERIFY(PickRecord(w->vclloancashacct, pay->ID()));
            Next(w);
            Next(w); // 不定
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 80);
        QCOMPARE(added.size(), 1);
        QCOMPARE(pay->Balance(), Money(120000));
        TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT TranID,TranType FROM TranRecord WHERE AcctIDA=:A"),
                                   QVariantList{added.first().toInt()});
        // The values are read without moving the query: this is the single posting of a loan made
        // without a repayment method.
        QVERIFY(!q->IsEmpty());
        const int tranId = NullToInt(q->Value(QStringLiteral("TranID")));
        QCOMPARE(NullToInt(q->Value(QStringLiteral("TranType"))), int(ttBorrow));
        g->CloseSql(q);
        TRightDebtBorrowTransact borrow(g);
        borrow.LoadByID(tranId);
        QCOMPARE(borrow.AcctList, QStringList{QString::number(pay->ID())});
        QCOMPARE(borrow.AmountList, QStringList{QStringLiteral("120000")});
    }

    // Back to "不定" after a method: no plan step and no repayment.
    void undefinedMeansNoSchedule()
    {
        // Chooses a method, enters three paid instalments, passes to the plan step, and then goes
        // back to undo the method. What was typed in between must have no effect: one opening
        // adjustment remains, with no repayments and no plan.
        VtTestBook book;
        const TDateTime open = TDateTime::Today().AddMonths(-12);
        TGlobalObject *g = book.Global();
        QStringList steps;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
            Next(w);
            Type(w->edtname, QStringLiteral("借款"));
            Next(w);
            Type(w->vclloanamount, QStringLiteral("12000"));
            // A year ago, so the three instalments paid lie in the past.
            w->vclloanopendate->SetDate(open);
            Next(w);
            w->vclpaymode->setCurrentIndex(2);
            TypeSpin(w->vclpaytime, 3);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstplan"));
            Back(w);
            w->vclpaymode->setCurrentIndex(0);
            Next(w);
            // Read after the second Next, since the choice of method decides whether the plan step
            // belongs to the wizard at all.
            steps = w->VtWizard->PageSteps();
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 80);
        QVERIFY(!steps.contains(QStringLiteral("tstplan")));
        QCOMPARE(added.size(), 1);
        const int id = added.first().toInt();
        QCOMPARE(Records(g, id), QStringList{QStringLiteral("%1 %2 0 12000 0 c1").arg(int(ttAdjust)).arg(open.ToDateText())});
        QCOMPARE(Plans(g, id).size(), 0);
    }

    // The confirmation lists what will be made, one "标签：值" a line:
    // amounts as money, no line for what was left empty (owner, warrantor,
    // asset, a balloon of 0), the schedule's lines only with a schedule.
    void loanSummary_data()
    {
        // The figures follow from 120000 over 10 years without a balloon: 120 instalments of 1000
        // principal, two of them paid make 2000, and 118000 is left. The interest rate line comes
        // in both rows, because the rate belongs to the loan and not to the schedule.
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("tail"); // the lines after 担保人
        QTest::newRow("不定: no schedule")
            << 0 << QStringList{QStringLiteral("年利率：4.90%"),
                                QStringLiteral("还款方式：不定（不生成还款计划）")};
        QTest::newRow("equal principal")
            << 2 << QStringList{QStringLiteral("年利率：4.90%"),
                                QStringLiteral("还款方式：等额本金"), QStringLiteral("还款频率：1月"),
                                QStringLiteral("每期还款额：1,000.00"), QStringLiteral("首次还款：2020-02-01"),
                                QStringLiteral("已还期数：2"), QStringLiteral("已还本金：2,000.00"),
                                QStringLiteral("剩余本金：118,000.00")};
    }
    void loanSummary()
    {
        // Compares the confirmation line by line, so the order of the lines and the absence of any
        // extra one are checked along with the texts. The head lines are common to both rows and
        // the tail depends on the method.
        QFETCH(int, method);
        QFETCH(QStringList, tail);
        VtTestBook book;
        QStringList lines;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
            Next(w);
            Type(w->edtname, QStringLiteral("房贷"));
            Next(w);
            Type(w->vclloanamount, QStringLiteral("120000"));
            TypeSpin(w->vclloantimenum, 10);
            w->vclloanopendate->SetDate(TDateTime::Encode(2020, 1, 1));
            Type(w->vclloanannualrate, QStringLiteral("4.9"));
            Keys(w->vclparty, QStringLiteral("建设银行"));
            Next(w);
            w->vclpaymode->setCurrentIndex(method);
            // With a method chosen the plan step lies in between, so it takes one more Next to
            // reach the confirmation.
            if (method) {
                TypeSpin(w->vclpaytime, 2);
                Next(w);
                Next(w); // no plan
            } else {
                Next(w);
            }
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            lines = w->memofinish->toPlainText().split(QLatin1Char('\n'));
            w->btncancel->click();
        });
        QStringList added;
        ShowAddAccountWizard(added, 80);
        const QStringList head{QStringLiteral("账户名称：房贷"), QStringLiteral("币种：人民币"),
                               QStringLiteral("初始本金：120,000.00"), QStringLiteral("借贷期：10年"),
                               QStringLiteral("借贷发生日：2020-01-01"), QStringLiteral("债权债务人：建设银行")};
        QCOMPARE(lines, head + tail);
    }

    // The names typed as party and warrantor become contacts as soon as the loan step is left,
    // before the finish. Cancelling therefore makes no account but leaves both contacts in the
    // book, and this test holds the wizard to that.
    void partiesStayAfterCancel()
    {
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
            Next(w);
            Next(w);
            Type(w->vclloanamount, QStringLiteral("5000"));
            Type(w->vclparty, QStringLiteral("王五"));
            Type(w->vclwarrantor, QStringLiteral("赵六"));
            Next(w);
            w->btncancel->click();
        });
        QStringList added;
        ShowAddAccountWizard(added, 80);
        QVERIFY(added.isEmpty());
        for (const QString &name : {QStringLiteral("王五"), QStringLiteral("赵六")}) {
            TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT ContactID FROM Contact WHERE ContactName=:N"), QVariantList{name});
            QVERIFY2(!q->IsEmpty(), qPrintable(name));
            g->CloseSql(q);
        }
    }

    // One fault per row, named by the step keyword. The rows follow the wizard's order: the loan
    // step, two faults of the repayment step, and the plan step.
    void refusals_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("error");
        QTest::newRow("no amount") << "amount" << "请输入借款金额！";
        QTest::newRow("no instalment") << "instalment" << "请输入每期还款金额！";
        QTest::newRow("first repayment before the loan") << "firstdate" << "首次还款日应在借款日以后！";
        QTest::newRow("plan without account") << "plan" << "请选择资金账户！（以后可随时调整）";
    }
    void refusals()
    {
        QFETCH(QString, step);
        QFETCH(QString, error);
        VtTestBook book;
        QStringList shown;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
            Next(w);
            Next(w);
            if (step != QLatin1String("amount"))
                Type(w->vclloanamount, QStringLiteral("12000"));
            Next(w);
            if (step == QLatin1String("amount")) {
                shown = w->ShownErrors();
                return;
            }
            // The method is chosen before the fault is typed, because the fields of the repayment
            // step go with a method and the instalment is computed from it; a 0 typed earlier
            // would be replaced.
            w->vclpaymode->setCurrentIndex(1);
            if (step == QLatin1String("instalment"))
                Type(w->vcleveryamount, QStringLiteral("0"));
            // Two paid instalments go with a first payment date one day before the loan, the
            // nearest date that has to be refused.
            if (step == QLatin1String("firstdate")) {
                TypeSpin(w->vclpaytime, 2);
                w->vclfirstpaydate->SetDate(w->vclloanopendate->Date().AddDays(-1));
            }
            Next(w);
            // The plan box is ticked while the money account stays empty, which is the whole fault
            // of this row. In the other rows the wizard has already stopped at the repayment step.
            if (step == QLatin1String("plan")) {
                w->vclsetupplan->click();
                Next(w);
            }
            shown = w->ShownErrors();
        });
        QStringList added;
        ShowAddAccountWizard(added, 80);
        QCOMPARE(shown, QStringList{error});
    }

    // A schedule that cannot be paid is refused on the repayment step with
    // what is wrong, and nothing is made. The clock stands on 2014-03-10.
    void scheduleRefusals_data()
    {
        // In the last three text columns before the error an empty text means the field is left as
        // the wizard filled it. The loan opens on 2013-01-11 in all rows but one, so that its
        // twelve instalments lie before the pinned day and the date check cannot interfere.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<int>("paid");
        QTest::addColumn<QString>("typedPaid"); // empty: as worked out
        QTest::addColumn<QString>("every");     // empty: as worked out
        QTest::addColumn<QString>("error");
        QTest::newRow("a negative amount") << "-3000" << 12 << "2013-01-11" << "0" << 0 << "" << ""
                                           << "借款金额不能为负数！";
        QTest::newRow("a balloon above the amount") << "10000" << 12 << "2013-01-11" << "20000" << 0 << "" << ""
                                                    << "最后一次归还的本金应小于借款金额！";
        QTest::newRow("a balloon of the whole amount") << "10000" << 12 << "2013-01-11" << "10000" << 0 << "" << ""
                                                       << "最后一次归还的本金应小于借款金额！";
        QTest::newRow("a negative balloon") << "10000" << 12 << "2013-01-11" << "-100" << 0 << "" << ""
                                            << "最后一次归还的本金不能为负数！";
        // The balloon takes the last month for itself, which would leave 1 - 1 = 0 months for the
        // regular instalments.
        QTest::newRow("one month with a balloon")
            << "10000" << 1 << "2013-01-11" << "2000" << 0 << "" << ""
            << "借款时间须比还款频率至少多一个月，才能留下最后一次归还的本金！";
        QTest::newRow("more paid than the loan has") << "10000" << 12 << "2013-01-11" << "0" << 20 << "" << ""
                                                     << "已还期数不能超过总期数（12期）！";
        // Opened on 2014-01-11, the loan falls due on 02-11, 03-11 and 04-11. The message names
        // the third, the last one counted as paid, although the second is also still ahead of
        // 2014-03-10.
        QTest::newRow("paid instalments still to come")
            << "10000" << 12 << "2014-01-11" << "0" << 3 << "" << ""
            << "第3期的还款日2014-04-11还没有到，不能算作已还，请减少已还期数或改早首次还款日！";
        QTest::newRow("a negative instalment") << "10000" << 12 << "2013-01-11" << "0" << 0 << "" << "-5"
                                               << "每期还款额不能为负数！";
        QTest::newRow("a negative paid principal") << "10000" << 12 << "2013-01-11" << "0" << 0 << "-1" << ""
                                                   << "已还本金不能为负数！";
        // One cent more than was borrowed is the smallest excess that must be refused.
        QTest::newRow("more principal paid than borrowed") << "10000" << 12 << "2013-01-11" << "0" << 2 << "10000.01"
                                                           << "" << "已还本金不能超过借款金额！";
    }
    // Fills the loan and repayment steps with one row's values and records the message and the
    // step on which the wizard stays. The clock is pinned because whether an instalment counts as
    // still to come depends on today.
    void scheduleRefusals()
    {
        QFETCH(QString, amount);
        QFETCH(int, months);
        QFETCH(QString, open);
        QFETCH(QString, balloon);
        QFETCH(int, paid);
        QFETCH(QString, typedPaid);
        QFETCH(QString, every);
        QFETCH(QString, error);
        struct TUnpin
        {
            ~TUnpin() { TDateTime::PinNow(std::nullopt); }
        } unpin;
        TDateTime::PinNow(TDateTime::Encode(2014, 3, 10));
        VtTestBook book;
        TGlobalObject *g = book.Global();
        const int accounts = AcctList(*g)->Count();
        QStringList shown;
        QString stayed;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
            QVERIFY(w);
            Next(w);
            Type(w->edtname, QStringLiteral("借款"));
            Next(w);
            Type(w->vclloanamount, amount);
            w->vclloantimeunit->setCurrentText(QStringLiteral("月"));
            TypeSpin(w->vclloantimenum, months);
            w->vclloanopendate->SetDate(*TDateTime::FromSqlText(open));
            Next(w);
            // A negative amount is refused on the loan step, so the repayment step is never shown
            // and its fields must not be touched.
            if (Page(w) == QLatin1String("tstpaymode")) {
                w->vclpaymode->setCurrentIndex(1);
                Type(w->vclballoonend, balloon);
                TypeSpin(w->vclpaytime, paid);
                // The paid principal and the instalment are typed after the balloon and the count,
                // which they are worked out from; typed earlier they would be computed over.
                if (!typedPaid.isEmpty())
                    Type(w->vclpayedamount, typedPaid);
                if (!every.isEmpty())
                    Type(w->vcleveryamount, every);
                Next(w);
            }
            shown = w->ShownErrors();
            stayed = Page(w);
            w->btncancel->click();
        });
        QStringList added;
        ShowAddAccountWizard(added, 80);
        QCOMPARE(shown, QStringList{error});
        // The refusal step is told from the amount alone: only the row with a negative amount
        // stops at tstrightdebt. A new row refused on that step for another reason would need its
        // own column.
        QCOMPARE(stayed, amount.startsWith(QLatin1Char('-')) ? QStringLiteral("tstrightdebt") : QStringLiteral("tstpaymode"));
        QVERIFY(added.isEmpty());
        QCOMPARE(AcctList(*g)->Count(), accounts);
    }

    // Every instalment paid already: the loan is made with its repayments,
    // nothing is left and no plan step or plan comes, even with the plan box
    // ticked before the count was raised.
    void everythingPaidMakesNoPlan()
    {
        struct TUnpin
        {
            ~TUnpin() { TDateTime::PinNow(std::nullopt); }
        } unpin;
        // The instalments run from 2013-02-11 to 2014-01-11, so on this day all twelve are past
        // and may be counted as paid.
        TDateTime::PinNow(TDateTime::Encode(2014, 3, 10));
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *pay = AddCash(g, QStringLiteral("工资卡"));
        QStringList steps;
        TDialogScript script([&](QDialog &dialog) {
            auto *w = qobject_cast<TAcctWizRightDebtForm *>(Wizard(dialog));
            Next(w);
            Type(w->edtname, QStringLiteral("借款"));
            Next(w);
            Type(w->vclloanamount, QStringLiteral("12000"));
            w->vclloantimeunit->setCurrentText(QStringLiteral("月"));
            TypeSpin(w->vclloantimenum, 12);
            w->vclloanopendate->SetDate(TDateTime::Encode(2013, 1, 11));
            Next(w);
            w->vclpaymode->setCurrentIndex(2);
            // Eleven of twelve first, which leaves one to come and so brings up the plan step,
            // where the plan is ticked and given an account. Raising the count to twelve
            // afterwards must drop that step and the plan with it.
            TypeSpin(w->vclpaytime, 11);
            Next(w);
            QCOMPARE(Page(w), QStringLiteral("tstplan"));
            w->vclsetupplan->click();
            QVERIFY(PickAccount(w->vclautoacct, pay->ID()));
            Back(w);
            TypeSpin(w->vclpaytime, 12);
            Next(w);
            steps = w->VtWizard->PageSteps();
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            Next(w);
        });
        QStringList added;
        ShowAddAccountWizard(added, 80);
        QVERIFY(!steps.contains(QStringLiteral("tstplan")));
        QCOMPARE(added.size(), 1);
        const int id = added.first().toInt();
        auto *item = dynamic_cast<TAcctRightDebtItem *>(AcctList(*g)->FindItemID(id));
        QVERIFY(item);
        QCOMPARE(item->LeftTimes(), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE AcctIDA=:A AND TranType=:T"),
                       {id, int(ttPeriodPay)}),
                 12);
        // Twelve principals of 1000 against a loan of 12000 leave exactly nothing.
        QCOMPARE(item->CalcBalance(TDateTime::Encode(2014, 3, 10)), Money());
        QCOMPARE(Plans(g, id).size(), 0);
    }
};
VT_TEST_CLASS(TestRightDebtWizard)

namespace {

// Walks a wizard to the step named by the row, unfolds its rows by the
// keyboard as the user does, and tells what lies out of reach: a button of
// the wizard cut or off the screen, the host's own scroll bar (which would
// scroll the buttons with the rows), the step's rows scrolling where the
// screen had room for them, or the lowest field not brought into sight by
// Tab.
QStringList UnfoldedStepMisfits(const QString &step, bool mayScroll)
{
    // Returns one line per fault and an empty list when all is in reach, so that the caller's
    // comparison prints every misfit at once. A failed QVERIFY in the script leaves only the
    // lambda and may return an empty list, but Qt Test has marked the test as failed by then.
    VtTestBook book;
    TGlobalObject *g = book.Global();
    const int person = AddContact(g, QStringLiteral("张三"));
    QStringList misfits;
    bool reached = false;
    TDialogScript script([&](QDialog &dialog) {
        TAcctWizBaseForm *w = Wizard(dialog);
        QWidget *unfold = nullptr;
        Next(w);
        // Each branch leads to the step named and sets unfold to the control that makes its rows
        // appear: the method list for the repayment, a check box for the three plans. The plan
        // step of a loan exists only with a method, so that row first picks one with the Down key.
        if (step == QLatin1String("repayment") || step == QLatin1String("loanplan")) {
            Type(w->edtname, QStringLiteral("装修贷款"));
            Next(w);
            auto *loan = qobject_cast<TAcctWizRightDebtForm *>(w);
            Type(loan->vclloanamount, QStringLiteral("600000"));
            Next(w);
            unfold = loan->vclpaymode;
            if (step == QLatin1String("loanplan")) {
                QTest::keyClick(unfold, Qt::Key_Down);
                Next(w);
                unfold = w->vclsetupplan;
            }
        } else {
            auto *insure = qobject_cast<TAcctWizInsureForm *>(w);
            if (step == QLatin1String("premium")) {
                insure->vclinsureclass1->click();
                Next(w);
                Type(w->edtname, QStringLiteral("平安福"));
                Next(w);
                Type(insure->vclinsureamount, QStringLiteral("500000"));
                Next(w);
                unfold = w->vclsetupplan;
            } else {
                insure->vclinsureclass4->click();
                Next(w);
                QVERIFY(PickRecord(insure->vclsocialbeneficary, person));
                Next(w);
                Next(w);
                unfold = insure->cbxsetupsocialplan;
            }
        }
        QVERIFY(unfold && unfold->isVisibleTo(w));
        // Key clicks are sent to this control, and the walk by Tab further down starts from here,
        // so it gets the focus as if reached by keyboard.
        unfold->setFocus(Qt::TabFocusReason);
        // One key: the rows come with the first change, as a click on a
        // method in the list gives.
        QTest::keyClick(unfold, qobject_cast<QComboBox *>(unfold) ? Qt::Key_Down : Qt::Key_Space);
        // Unfolding changes the layout and the size of the window. The second pass handles what
        // was posted while the first one ran, so that the geometry read below is the final one.
        QApplication::processEvents();
        QApplication::processEvents();
        const QRect screen = dialog.screen()->availableGeometry();
        if (!screen.contains(dialog.frameGeometry()))
            misfits << QStringLiteral("the dialog runs off the screen");
        // A button fails in two ways: its place on the screen lies outside the usable area, or its
        // visible region is smaller than the button, which means that a parent clips it. Checking
        // the position alone would miss a button cut off by its own window.
        for (QPushButton *button : {w->btnhelp, w->btnback, w->btnnext, w->btncancel}) {
            const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            if (!screen.contains(at) || button->visibleRegion().boundingRect() != button->rect())
                misfits << button->text() + QStringLiteral(" is cut");
        }
        // The scroll bar is looked up by its object name and used at once, so the host dialog must
        // contain a child of that name.
        if (dialog.findChild<QScrollBar *>(QStringLiteral("frmdspdown"))->isVisible())
            misfits << QStringLiteral("the host scrolls the whole wizard");
        // A step without this scroll area passes, since it has nothing that could scroll. On a
        // small screen mayScroll is true and a visible bar is no fault.
        auto *rows = w->findChild<QScrollArea *>(QStringLiteral("pclwizardscroll"));
        if (!mayScroll && rows && rows->verticalScrollBar()->isVisible())
            misfits << QStringLiteral("the step scrolls with room to spare");
        // The lowest field of the step, reached by Tab.
        QWidget *page = w->pclwizard->currentWidget();
        QWidget *lowest = nullptr;
        // Finds the field whose bottom edge lies lowest on the page, among those that are visible,
        // enabled and reachable by Tab. Widgets with a focus proxy are passed over because the
        // focus goes to another widget. All edges are mapped to the page, as the fields sit in
        // different parents.
        for (QWidget *field : page->findChildren<QWidget *>()) {
            if (!field->isVisibleTo(page) || !(field->focusPolicy() & Qt::TabFocus) || !field->isEnabled()
                || field->focusProxy())
                continue;
            if (!lowest || field->mapTo(page, QPoint(0, field->height())).y() > lowest->mapTo(page, QPoint(0, lowest->height())).y())
                lowest = field;
        }
        QVERIFY(lowest);
        // Presses Tab until the focus is on the field or inside it, since a compound field may
        // give the focus to a child. The limit of 40 ends the walk when the field cannot be
        // reached; the check that follows then judges by whether it is in sight.
        for (int i = 0; i < 40 && QApplication::focusWidget() != lowest
                        && !(QApplication::focusWidget() && lowest->isAncestorOf(QApplication::focusWidget()));
             ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        // Any visible part of the field is enough here; only a field wholly scrolled away counts
        // as out of sight.
        reached = !lowest->visibleRegion().isEmpty();
        if (!reached)
            misfits << lowest->objectName() + QStringLiteral(" stays out of sight");
        w->btncancel->click();
    });
    QStringList added;
    // The two loan steps open the wizard for type 80, the insurance steps for type 24. The type
    // must agree with the branch taken in the script, which casts the form to the matching class.
    ShowAddAccountWizard(added, step == QLatin1String("repayment") || step == QLatin1String("loanplan") ? 80 : 24);
    return misfits;
}

// The keywords are the ones UnfoldedStepMisfits branches on. Any step it does not know is treated
// as the social insurance one, so a new row needs a branch of its own there.
void UnfoldedStepsData()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("借款: a repayment method chosen") << QStringLiteral("repayment");
    QTest::newRow("借款: a repayment plan ticked") << QStringLiteral("loanplan");
    QTest::newRow("商业保险: a premium plan ticked") << QStringLiteral("premium");
    QTest::newRow("社会保险: the deductions ticked") << QStringLiteral("social");
}

} // namespace

// The steps that unfold rows on one screen; the screen tells whether a
// step's rows may scroll.
class TestWizardUnfolds : public QObject
{
    Q_OBJECT
public:
    // Takes an argument and is not registered by itself. The two subclasses below supply the value
    // and inherit the test slots, so the same four steps run once per screen.
    explicit TestWizardUnfolds(bool AMayScroll) : m_mayScroll(AMayScroll) {}

private slots:
    void initTestCase()
    {
        RegisterAll();
        VtRegisterPlanning();
        // The program's look: its font and metrics decide what fits.
        VtApplyTheme();
    }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void unfoldedStepKeepsItsButtons_data() { UnfoldedStepsData(); }
    // Comparing with an empty list instead of a flag makes a failing row print what was cut,
    // scrolled or out of sight.
    void unfoldedStepKeepsItsButtons()
    {
        QFETCH(QString, step);
        QCOMPARE(UnfoldedStepMisfits(step, m_mayScroll), QStringList());
    }

private:
    // Whether the rows of a step may scroll on this class's screen; fixed for the life of the test
    // object.
    bool m_mayScroll;
};

// A common laptop screen: the wizard grows to show the rows whole, its
// buttons whole below them.
class TestWizardUnfoldsOnLaptop : public TestWizardUnfolds
{
    Q_OBJECT
public:
    TestWizardUnfoldsOnLaptop() : TestWizardUnfolds(false) {}
};
// With 768 rows of pixels there is room for the steps, so the false passed above turns any visible
// scroll bar of the rows into a failure.
VT_TEST_CLASS_ON_SCREEN(TestWizardUnfoldsOnLaptop, 1366, 768)

// A screen lower than the steps: the wizard takes the screen's height, the
// step's rows scroll above the buttons, which stay whole, and Tab brings
// the lowest field into sight.
class TestWizardUnfoldsOnSmallScreen : public TestWizardUnfolds
{
    Q_OBJECT
public:
    TestWizardUnfoldsOnSmallScreen() : TestWizardUnfolds(true) {}
};
// The height of 581 is below what the steps need. Scrolling rows are accepted here, while the
// checks on the dialog, the buttons, the host's scroll bar and the lowest field stay as strict as
// on the larger screen.
VT_TEST_CLASS_ON_SCREEN(TestWizardUnfoldsOnSmallScreen, 1024, 581)

#include "tst_acctwizinsure.moc"
