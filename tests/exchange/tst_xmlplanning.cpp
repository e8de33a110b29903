// Plans, budgets, goals and alert settings in the exchange XML: the fixture
// book's, with one of each added, carried into a fresh book and compared by
// name in every field the format carries; the keys that match an element to
// the book's own item; a plan that keeps the file's dates and enters nothing;
// a broken element ending the run with nothing kept.
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtTest.h"

#include "VtAlert.h"
#include "VtPlan.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"
#include "VtPlanning.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtXML.h"

using namespace exchangetest;

namespace {

// Dereferences the parse result without testing it, so pass only literals that parse as an amount,
// such as "300.25".
Money Amt(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// The typed accessors here and below downcast what the global object returns. The cast is
// unchecked, so the list kind asked for and the class named must belong together.
TSchedule *Plans(TGlobalObject &g)
{
    return static_cast<TSchedule *>(g.PlanList());
}
TBudget *Budgets(TGlobalObject &g)
{
    return static_cast<TBudget *>(g.List(TGlobalList::BudgetList));
}
TGoal *Goals(TGlobalObject &g)
{
    return static_cast<TGoal *>(g.List(TGlobalList::GoalList));
}
TAlertMaster *Alerts(TGlobalObject &g)
{
    return static_cast<TAlertMaster *>(g.AlertList());
}

// Runs the work through VtInTrans under fixed labels. The tests make their direct changes to a
// book's lists and tables through this.
template <class Work>
void InTrans(TGlobalObject &g, Work &&work)
{
    VtInTrans(g, QStringLiteral("test"), QStringLiteral("setup"), std::forward<Work>(work));
}

// An ID of 0 or below means no account and gives an empty string, so a plan without an account
// yields the same text in both books.
QString AcctName(TGlobalObject &g, int id)
{
    return id > 0 ? ::AcctList(g)->GetNameByID(id) : QString();
}

// Appends the type to the name because an income and an expense category may share a name. Without
// it, a reference that landed on the wrong one of the two would compare equal. An ID not in the
// list gives an empty string.
QString CategoryName(TGlobalObject &g, int id)
{
    const auto *c = static_cast<const TInexCategoryItem *>(g.InexCategoryList()->FindItemID(id));
    return c ? QStringLiteral("%1/%2").arg(c->Name()).arg(c->CateGoryType()) : QString();
}

// Writes dates as the exchange XML does, so a comparison sees a date at the precision the format
// has.
QString D(const TDateTime &d)
{
    return XmlDateText(d);
}

// Every plan by its fields, references as names.
QStringList PlanTexts(TGlobalObject &g)
{
    // IDs are given out per book and may differ after an import, so accounts, currencies, objects
    // and categories go in as names. A field that is not listed here is not checked by
    // planningIntoAFreshBook; extend the list when the format gains one.
    QStringList out;
    TSchedule *plans = Plans(g);
    for (int i = 0; i < plans->Count(); ++i) {
        const TScheduleItem *p = plans->GetItem(i);
        const TTransact &t = *p->PlanRecord();
        out << QStringList{p->Name(), QString::number(int(p->FreqUnit())), QString::number(p->Frequency()),
                           QString::number(p->FreqOption()), p->FreqParam1(), p->FreqParam2(), p->FreqParam3(),
                           p->FreqParam4(), D(p->BeginDate()), D(p->FirstDate()), QString::number(p->EndWay()),
                           QString::number(p->RepeatTime()), D(p->EndDate()), QString::number(p->ExecWay()),
                           QString::number(p->RemindDay()), QString::number(p->IgnoreTime()), D(p->LastDate()),
                           D(p->NextDate()), QString::number(p->EndFlag()), p->Sender(), AcctName(g, p->AcctID()),
                           p->Comment(), t.TranNum(), t.TranTag(), D(t.TranDate()), QString::number(int(t.TranType())),
                           AcctName(g, t.AcctIDA()), g.CurrencyList()->GetNameByID(t.GetCurrIDA()),
                           g.ObjeList()->GetObjectName(t.ObjeIDA()), t.DebitA().ToString(), t.CreditA().ToString(),
                           AcctName(g, t.AcctIDB()), g.CurrencyList()->GetNameByID(t.GetCurrIDB()),
                           g.ObjeList()->GetObjectName(t.ObjeIDB()), t.DebitB().ToString(), t.CreditB().ToString(),
                           t.Quantity().ToString(), t.Price().ToString(), t.IParam().ToString(),
                           QString::number(t.CParam()), t.Fee().ToString(), t.Amount().ToString(),
                           CategoryName(g, t.CategoryID()), t.Payee(), QString::number(t.ValidFlag()), t.CheckFlag(),
                           QString::number(t.InputWay()), QString::number(t.BookID()), t.WParam(), t.LParam(),
                           t.Comment()}
                   .join(QLatin1Char('|'));
    }
    // The order of plans in the list is no part of the comparison.
    out.sort();
    return out;
}

// Runs a query and gives one text per record, cells joined by a bar. The rows are sorted here, so
// an ORDER BY in the SQL has no effect, and expected lists must be written in QString order: 工资收入
// before 早午晚餐 before 水果零食, by code unit and not by pinyin. The query is handed back through
// CloseSql before returning.
QStringList Rows(TGlobalObject &g, const QString &sql, const QVariantList &params)
{
    QStringList rows;
    auto q = g.OpenSql(sql, params);
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList cells;
        for (int i = 0; i < q->FieldCount(); ++i)
            cells << NullToStr(q->Fields(i).Value());
        rows << cells.join(QLatin1Char('|'));
    }
    g.CloseSql(q);
    rows.sort();
    return rows;
}

// Each budget gives one line of its own fields, followed by its category rows and then its
// accounts. The result is deliberately left unsorted as a whole: sorting would part the detail
// rows from their budget and hide a row that landed under another one. The budgets must therefore
// come in the same order in both books.
QStringList BudgetTexts(TGlobalObject &g)
{
    QStringList out;
    TBudget *budgets = Budgets(g);
    for (int i = 0; i < budgets->Count(); ++i) {
        const TBudgetItem *b = budgets->GetItem(i);
        out << QStringList{b->Name(), g.CurrencyList()->GetNameByID(b->CurrID()), QString::number(b->BudgetYear()),
                           D(b->FromDate()), D(b->EndDate()), QString::number(b->BudgetWay()),
                           QString::number(b->AcctWay()), QString::number(b->ShowGroup()), b->Comment()}
                       .join(QLatin1Char('|'));
        // Joins on CategoryID but selects name and type, so rows match across books whose category
        // IDs differ. The period, month, quarter, half-year and year columns are read from the
        // table itself, not from the budget item.
        out << Rows(g,
                    QStringLiteral("SELECT c.CategoryName,c.CateGoryType,b.Amount,b.Period,b.Month1,b.Month2,b.Month3,"
                                   "b.Month4,b.Month5,b.Month6,b.Month7,b.Month8,b.Month9,b.Month10,b.Month11,b.Month12,"
                                   "b.Quarter1,b.Quarter2,b.Quarter3,b.Quarter4,b.HalfYear1,b.HalfYear2,b.YearSum,b.MonthAvg"
                                   " FROM BudgetItem b JOIN InexCategory c ON c.CategoryID=b.CategoryID WHERE b.BudgetID=:B"),
                    QVariantList{b->ID()});
        out << Rows(g,
                    QStringLiteral("SELECT a.AcctName FROM BudgetAcct b JOIN AcctBasic a ON a.AcctID=b.AcctID"
                                   " WHERE b.BudgetID=:B"),
                    QVariantList{b->ID()});
    }
    return out;
}

// Built like BudgetTexts: a line for the goal, then its account rows, with no sorting across
// goals.
QStringList GoalTexts(TGlobalObject &g)
{
    QStringList out;
    TGoal *goals = Goals(g);
    for (int i = 0; i < goals->Count(); ++i) {
        const TGoalItem *o = goals->GetItem(i);
        QStringList f{o->Name(), QString::number(o->GoalType1()), o->GoalType2(), o->GoalType3(),
                      g.CurrencyList()->GetNameByID(o->CurrID()), o->GoalAmount().ToString(),
                      QString::number(o->AmountType()), QString::number(o->CalcWay()), D(o->BeginDate()),
                      D(o->EndDate()), o->Motto(), o->GoalRank(), QString::number(o->EndFlag()),
                      o->FinishAmount().ToString(), o->FinishComment(), QString::number(o->AllAcct()), o->Comment()};
        // Adds the account kind flags by index, leaving out the ValuableAcct column, which the
        // import does not carry. The source goal has that flag set and a freshly imported one does
        // not, so including it would make the comparison fail.
        for (int k = 0; k < TGoalItem::KindFlagCount; ++k)
            if (QByteArray(TGoalItem::KindFlagColumn(k)) != "ValuableAcct")
                f << QString::number(o->KindFlag(k));
        out << f.join(QLatin1Char('|'));
        out << Rows(g,
                    QStringLiteral("SELECT a.AcctName,g.AcctValue,g.CalcWay FROM GoalItem g JOIN AcctBasic a"
                                   " ON a.AcctID=g.AcctID WHERE g.GoalID=:G"),
                    QVariantList{o->ID()});
    }
    return out;
}

// The object ID of a threshold points into a different list for each alert type, so the type
// decides where the name is looked up. A type without a case falls back to the bare number, which
// matches between two books only if the ID happens to be equal in both.
QString ObjectNameOf(TGlobalObject &g, TAlertType type, int id)
{
    switch (type) {
    case alBalance:
    case alOverDraft: return AcctName(g, id);
    case alCurrency: return g.CurrencyList()->GetNameByID(id);
    case alSecurity: return g.SecurityList()->GetNameByID(id);
    case alOpenFund: return g.OpenFundList()->GetNameByID(id);
    case alGoal: return Goals(g)->GetNameByID(id);
    case alInex: return CategoryName(g, id);
    case alBudget: return Budgets(g)->GetNameByID(id);
    case alGold: return g.GoldList()->GetNameByID(id);
    default: return QString::number(id);
    }
}

// Puts the alert switches and the thresholds into one list. The leading word, "switch" or
// "threshold", keeps the two apart after the sort.
QStringList AlertTexts(TGlobalObject &g)
{
    QStringList out;
    TAlertMaster *alerts = Alerts(g);
    for (int i = 0; i < alerts->Count(); ++i) {
        const TAlertMasterItem *s = alerts->GetItem(i);
        out << QStringLiteral("switch %1|%2|%3|%4")
                   .arg(int(s->AlertType()))
                   .arg(s->NeedAlert())
                   .arg(int(s->AlertWay()))
                   .arg(s->KeepList());
    }
    const TAlert *set = alerts->AlertSet();
    for (int i = 0; i < set->Count(); ++i) {
        const TAlertItem *t = set->GetItem(i);
        out << QStringList{QStringLiteral("threshold %1").arg(int(t->AlertType())),
                           ObjectNameOf(g, t->AlertType(), t->ObjectID()), g.CurrencyList()->GetNameByID(t->CurrID()),
                           t->MinValue().ToString(), t->MaxValue().ToString(), t->Flag(),
                           QString::number(t->ValueType()), t->Comment()}
                   .join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// One flag picks the direction for a kind of element: true marks it for export, false for import.
// This lets SelectBook serve both ways with the same list of kinds.
template <class T>
void Select(TObjectXML &driver, bool toXml)
{
    toXml ? driver.SetNeedToXML<T>(true) : driver.SetNeedFromXML<T>(true);
}

// The planning elements refer to accounts, currencies, categories and securities by name. A fresh
// book has to take those kinds from the file too, or the names would have nothing to resolve to.
void SelectBook(TObjectXML &driver, bool toXml)
{
    Select<TCurrencyXML>(driver, toXml);
    Select<TSecurityXML>(driver, toXml);
    Select<TOpenFundXML>(driver, toXml);
    Select<TInexCategoryXML>(driver, toXml);
    Select<TAccountXML>(driver, toXml);
    Select<TBankFinanceXML>(driver, toXml);
    Select<TGoldXML>(driver, toXml);
    Select<TBondXML>(driver, toXml);
    Select<TOtherInveXML>(driver, toXml);
    Select<TScheduleXML>(driver, toXml);
    Select<TBudgetXML>(driver, toXml);
    Select<TGoalXML>(driver, toXml);
    Select<TAlertXML>(driver, toXml);
}

// Import only, and only the four planning kinds. Whatever they name must already be in the book,
// which is why the tests first bring in the whole file and then use this for the second import.
void SelectPlanning(TObjectXML &driver)
{
    Select<TScheduleXML>(driver, false);
    Select<TBudgetXML>(driver, false);
    Select<TGoalXML>(driver, false);
    Select<TAlertXML>(driver, false);
}

// Makes g the current global object before the driver is built and leaves it so. The caller, or
// cleanup, has to switch it back.
QByteArray ExportBook(TGlobalObject &g)
{
    SetVtGlobalObject(&g);
    TObjectXML driver(&g);
    SelectBook(driver, true);
    BuildExportStreamedToo(driver);
    return driver.XMLDoc().SaveToBytes();
}

// With wholeBook false, only the planning kinds are selected, even when the file holds the others,
// as m_file does. g stays the current global object afterwards. An import error is not caught
// here; brokenElementKeepsNothing relies on it reaching ErrorOf.
void ImportInto(TGlobalObject &g, const QByteArray &file, bool wholeBook = true)
{
    SetVtGlobalObject(&g);
    TObjectXML driver(&g);
    if (wholeBook)
        SelectBook(driver, false);
    else
        SelectPlanning(driver);
    driver.ImportFromStream(file);
}

// A transaction entered from a plan carries that plan's ID, so a count of 0 means no plan has
// entered anything in this book.
int PlanTransactions(TGlobalObject &g)
{
    return NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE PlanID>0")));
}

// A monthly rent plan whose next date, 2015-01-20, lies two years after its first, 2013-01-20, so
// a recalculated next date would show. The blanks around the name are intended:
// planMatchedByTrimmedName depends on them. The account 现金 and the category 早午晚餐 are references,
// so a book needs both before it takes this element. Callers wrap it in ScheduleList and XmlDoc.
const QByteArray kPlan =
    "<Schedule Name=\" 房租 \" FreqUnit=\"4\" Frequency=\"1\" FreqOption=\"0\" FreqParam1=\"20\" FreqParam2=\"1\""
    " FreqParam3=\"1\" FreqParam4=\"1\" BeginDate=\"2013-01-20\" FirstDate=\"2013-01-20\" EndWay=\"0\" RepeatTime=\"1\""
    " EndDate=\"2999-12-31\" ExecWay=\"1\" RemindDay=\"0\" IgnoreTime=\"0\" LastDate=\"2014-12-20\""
    " NextDate=\"2015-01-20\" EndFlag=\"0\" Sender=\"SYS\" AcctName=\"\" Comment=\"每月房租\">"
    "<PlanRecord TranNum=\"\" TranTag=\"\" TranDate=\"2013-01-20\" TranType=\"3\" AcctIDAName=\"现金\""
    " CurrIDAName=\"人民币\" DebitA=\"0\" CreditA=\"1500\" AcctIDBName=\"\" CurrIDBName=\"\" DebitB=\"0\" CreditB=\"0\""
    " Quantity=\"0\" Price=\"0\" IParam=\"0\" CParam=\"0\" Fee=\"0\" Amount=\"0\" CategoryName=\"早午晚餐\""
    " Payee=\"房东\" ValidFlag=\"-1\" CheckFlag=\"\" InputWay=\"0\" BookID=\"0\" WParam=\"\""
    " LParam=\"\" Comment=\"\"/></Schedule>";

} // namespace

// One source book and one export are shared by the tests: initTestCase fills the fixture book with
// planning data and writes it to m_file. The test methods import into a VtTestBook of their own,
// so none depends on what another has changed. sharedCategoryName is the exception in that it also
// builds its own source and its own file.
class TestXmlPlanning : public QObject
{
    Q_OBJECT

private:
    // Declared before the fixture, which keeps its book file in this directory. Members are
    // destroyed in reverse order, so the book goes before the directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_fixture;
    // The export of the fixture book, written once in initTestCase. Tests read it and must not
    // change it, as later ones import the same bytes.
    QByteArray m_file;
    int m_budgetId = 0;

    // Usable only between initTestCase and cleanupTestCase, while the fixture exists.
    TGlobalObject &Source() const { return *m_fixture->Global(); }

    // A plan, a budget, a goal and thresholds of every object kind the
    // format names, added to the fixture book.
    void AddPlanning()
    {
        TGlobalObject &s = Source();
        const int cash = m_fixture->AcctID(QStringLiteral("现金"));
        const int card = m_fixture->AcctID(QStringLiteral("工资卡"));
        const int meals = s.InexCategoryList()->GetIDByName(QStringLiteral("早午晚餐"));
        const int salary = s.InexCategoryList()->GetIDByName(QStringLiteral("工资收入"));
        // The plan, the budget row and the category threshold below all refer to this category, so
        // a missing one has to stop the setup here.
        QVERIFY(meals > 0);
        // One transaction holds everything added. The order inside matters: the budget and the
        // goal must have been added before the detail rows and thresholds that use their IDs.
        InTrans(s, [&] {
            // An expense plan that uses account side A, a category and a payee. Neighbouring
            // numbers differ on purpose, such as RemindDay 3 and IgnoreTime 2, so that two swapped
            // fields would show in PlanTexts.
            TScheduleItem *plan = Plans(s)->Add<TScheduleItem>();
            plan->SetName(QStringLiteral("午餐"));
            plan->SetFreqUnit(pruMonth);
            plan->SetFreqParam1(QStringLiteral("10"));
            plan->SetBeginDate(TDateTime::Encode(2013, 1, 10));
            plan->SetFirstDate(TDateTime::Encode(2013, 1, 10));
            plan->SetEndDate(TDateTime::Encode(2016, 1, 1));
            plan->SetExecWay(0);
            plan->SetRemindDay(3);
            plan->SetIgnoreTime(2);
            plan->SetLastDate(TDateTime::Encode(2014, 12, 10));
            plan->SetNextDate(TDateTime::Encode(2015, 1, 10));
            plan->SetAcctID(cash);
            plan->SetComment(QStringLiteral("工作日午餐"));
            TTransact *t = plan->PlanRecord();
            t->SetTranType(ttExpense);
            t->SetTranDate(TDateTime::Encode(2013, 1, 10));
            t->SetAcctIDA(cash);
            t->SetCreditA(Amt("300.25"));
            t->SetCategoryID(meals);
            t->SetPayee(QStringLiteral("张三"));
            t->SetTranTag(QStringLiteral("餐"));
            t->SetWParam(QStringLiteral("w"));
            // Stored last, once the plan's own fields and its template record are both filled.
            plan->StoreAsHeld();

            // A transfer covers what the expense plan leaves empty: account side B, an object and
            // a quantity. 500 leaves the card on side A and 500 arrives on side B as 2 units of
            // 黄金9999.
            TScheduleItem *gold = Plans(s)->Add<TScheduleItem>();
            gold->SetName(QStringLiteral("定投黄金"));
            gold->SetBeginDate(TDateTime::Encode(2015, 3, 1));
            gold->SetFirstDate(TDateTime::Encode(2015, 3, 1));
            gold->SetNextDate(TDateTime::Encode(2015, 3, 1));
            gold->SetEndDate(TDateTime::Encode(2015, 12, 1));
            TTransact *g = gold->PlanRecord();
            g->SetTranType(ttTransfer);
            g->SetTranDate(TDateTime::Encode(2015, 3, 1));
            g->SetAcctIDA(card);
            g->SetAcctIDB(cash);
            g->SetObjeIDB(m_fixture->ObjeID(QStringLiteral("黄金9999")));
            g->SetCreditA(Amt("500"));
            g->SetDebitB(Amt("500"));
            g->SetQuantity(Amt("2"));
            gold->StoreAsHeld();

            TBudgetItem *b = Budgets(s)->Add<TBudgetItem>();
            b->SetName(QStringLiteral("2014年预算"));
            b->SetBudgetYear(2014);
            b->SetFromDate(TDateTime::Encode(2014, 1, 1));
            b->SetEndDate(TDateTime::Encode(2014, 12, 31));
            b->SetAcctWay(1);
            b->SetShowGroup(true);
            b->SetComment(QStringLiteral("家庭"));
            // Add comes before the category and account rows because they are keyed by the
            // budget's ID, which is read from the item right afterwards.
            b->Add();
            m_budgetId = b->ID();
            // The two amounts agree: twelve months of -310 make -3720 for the year.
            TBudgetAmounts a = TBudgetAmounts::Even(Amt("-310"), Amt("-3720"));
            // The two rows are written in different ways, one from a full set of amounts and one
            // from a single amount per period, so the export meets both. Their monthly averages,
            // -310 and 10000, are what budgetMatchedByYear expects to find.
            b->SaveCustom(meals, Amt("-310"), QStringLiteral("分月"), a, false);
            b->SavePeriod(salary, Amt("10000"), QStringLiteral("每月"), false);
            s.ExecSql(QStringLiteral("INSERT INTO BudgetAcct (BudgetID,AcctID) VALUES (:B,:A)"), QVariantList{b->ID(), cash});

            TGoalItem *o = Goals(s)->Add<TGoalItem>();
            o->SetName(QStringLiteral("买车"));
            o->SetGoalType1(2);
            o->SetGoalType2(QStringLiteral("消费"));
            o->SetGoalAmount(Amt("150000"));
            o->SetAmountType(1);
            o->SetCalcWay(1);
            o->SetBeginDate(TDateTime::Encode(2014, 1, 1));
            o->SetEndDate(TDateTime::Encode(2016, 12, 31));
            o->SetMotto(QStringLiteral("慢慢来"));
            o->SetFinishAmount(Amt("12.5"));
            o->SetKindFlag(0, true);
            // Flag 11 is the one stored in the ValuableAcct column. It is set here so that
            // goalKeepsItsValuablesFlag can tell that it does not arrive with the import.
            o->SetKindFlag(11, true);
            o->SetKindFlag(19, true);
            o->SetComment(QStringLiteral("十年"));
            // As with the budget, the goal is added first so that its ID is there for the GoalItem
            // row.
            o->Add();
            s.ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,:V,:C)"),
                      QVariantList{o->ID(), card, ToVariant(Amt("0.5")), 1});

            TAlertMaster *alerts = Alerts(s);
            alerts->UpdateAlertMasterItem(alOverDraft, true, awTopHint, 7);
            const int usd = m_fixture->ObjeID(QStringLiteral("USD"));
            const int cny = s.CurrencyList()->GetIDByStandardCode(QStringLiteral("CNY"));
            // The first argument is an ID whose meaning follows the alert type: here an account,
            // then a currency, a category, a budget, a goal and a gold item. Each of these has its
            // own case in ObjectNameOf, so the comparison checks the object by name.
            alerts->AddAlertItem(cash, alBalance, cny, Amt("100"), Amt("9000"), QStringLiteral("F"), 1, QStringLiteral("现金"));
            alerts->AddAlertItem(usd, alCurrency, cny, Amt("6.2"), Amt("7.5"), QString(), 0, QString());
            alerts->AddAlertItem(meals, alInex, cny, Money(), Amt("500"), QString(), 0, QString());
            alerts->AddAlertItem(b->ID(), alBudget, cny, Money(), Amt("80"), QString(), 1, QString());
            alerts->AddAlertItem(o->ID(), alGoal, cny, Money(), Amt("100000"), QString(), 0, QString());
            alerts->AddAlertItem(m_fixture->ObjeID(QStringLiteral("黄金9999")), alGold, cny, Amt("200"), Amt("300"),
                                 QString(), 0, QStringLiteral("金价"));
        });
    }

private slots:
    // The planning data must be in the book before the export, since m_file is written only once.
    void initTestCase()
    {
        StartKindTests();
        m_fixture = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
        AddPlanning();
        m_file = ExportBook(Source());
    }
    // Closes the fixture here, while its directory still exists, rather than leaving it to the
    // destructor of the test class.
    void cleanupTestCase() { m_fixture.reset(); }
    // Qt Test runs this after each test function and each data row, also when a check failed and
    // the function returned early. It releases a clock pinned by a test and points the global
    // object back at the fixture book, because the test's own book is gone by then.
    void cleanup()
    {
        TDateTime::PinNow(std::nullopt);
        SetVtGlobalObject(&Source());
    }

    // Every field the format carries arrives, references by name; nothing is
    // entered by the import, whatever is due.
    void planningIntoAFreshBook()
    {
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        // The whole book is imported, since the planning elements need the file's accounts,
        // categories and currencies.
        ImportInto(t, m_file);
        // Each side resolves names through its own book, so the IDs may differ while the texts
        // have to be equal.
        QCOMPARE(PlanTexts(t), PlanTexts(Source()));
        QCOMPARE(BudgetTexts(t), BudgetTexts(Source()));
        QCOMPARE(GoalTexts(t), GoalTexts(Source()));
        QCOMPARE(AlertTexts(t), AlertTexts(Source()));
        // The clock is not pinned here, and the added plans have next dates of 2015-01-10 and
        // 2015-03-01, both past. A count of 0 therefore shows that the import did not execute
        // them.
        QCOMPARE(PlanTransactions(t), 0);
    }

    // The plan keeps the file's NextDate: the opening after the import
    // enters the occurrences from that date only, never those the source
    // book entered already.
    void importedPlanEntersFromItsNextDate()
    {
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        // The first import supplies the account and category that the rent plan names; the second
        // brings in the plan alone.
        ImportInto(t, m_file);
        ImportInto(t, XmlDoc("<ScheduleList>" + kPlan + "</ScheduleList>"), false);
        auto *plan = static_cast<TScheduleItem *>(Plans(t)->FindItemName(QStringLiteral("房租")));
        QVERIFY(plan);
        QCOMPARE(plan->ID() > 0, true);
        // Had the date been worked out again from BeginDate, it would not stand at the file's
        // value, and the opening below could enter months the source already had.
        QCOMPARE(D(plan->NextDate()), QStringLiteral("2015-01-20"));
        QCOMPARE(PlanTransactions(t), 0);
        // Pinned before reopening, so that the opening already sees this date. On 2015-03-01 the
        // occurrences of 20 January and 20 February are due and that of 20 March is not.
        TDateTime::PinNow(TDateTime::Encode(2015, 3, 1, 9, 0));
        target.Reopen();
        // The global object is fetched again after Reopen instead of going on with t, and it has
        // to be made current before the plans run.
        TGlobalObject &r = *target.Global();
        SetVtGlobalObject(&r);
        Plans(r)->AutoExecuteAll();
        // The query takes in every plan of the book, not just the rent. Exactly two rows thus also
        // show that 午餐 entered nothing, although its next date, 2015-01-10, had come.
        QCOMPARE(
            Rows(r, QStringLiteral("SELECT substr(TranDate,1,10) FROM TranRecord WHERE PlanID>0"), {}),
            (QStringList{QStringLiteral("2015-01-20"), QStringLiteral("2015-02-20")}));
    }

    // A plan is found by its trimmed name and takes the file's recurrence
    // and template.
    void planMatchedByTrimmedName()
    {
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        ImportInto(t, m_file);
        // Sets up a plan under the bare name 房租, while the file has blanks around it. Its week
        // unit, empty transaction type and begin date in 2030 all differ from the file, so a value
        // left over from before would be noticed.
        InTrans(t, [&] {
            TScheduleItem *p = Plans(t)->Add<TScheduleItem>();
            p->SetName(QStringLiteral("房租"));
            p->SetFreqUnit(pruWeek);
            p->PlanRecord()->SetTranType(ttNone);
            p->SetBeginDate(TDateTime::Encode(2030, 1, 1));
            p->StoreAsHeld();
        });
        // Counted after the plan was added: an unchanged count means the import updated it and did
        // not put a second one beside it.
        const int count = Plans(t)->Count();
        ImportInto(t, XmlDoc("<ScheduleList>" + kPlan + "</ScheduleList>"), false);
        QCOMPARE(Plans(t)->Count(), count);
        const auto *p = static_cast<TScheduleItem *>(Plans(t)->FindItemName(QStringLiteral("房租")));
        QVERIFY(p);
        QCOMPARE(p->FreqUnit(), pruMonth);
        QCOMPARE(p->PlanRecord()->TranType(), ttExpense);
        QCOMPARE(p->PlanRecord()->CreditA().ToString(), QStringLiteral("1500"));
        QCOMPARE(p->PlanRecord()->Payee(), QStringLiteral("房东"));
        // Reads the table as well, because the checks above see only the item held in the list.
        // The 4 is pruMonth as stored.
        QCOMPARE(Rows(t, QStringLiteral("SELECT FreqUnit,substr(NextDate,1,10),Comment FROM PlanList WHERE PlanID=:P"),
                      {p->ID()}),
                 QStringList{QStringLiteral("4|2015-01-20|每月房租")});
    }

    // A budget is found by its year: it takes the file's name, its rows of
    // the categories the file lists are rewritten, the others stay, and its
    // accounts are the file's.
    void budgetMatchedByYear()
    {
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        ImportInto(t, m_file);
        TBudgetItem *b = Budgets(t)->GetYearBudget(2014);
        QVERIFY(b);
        const int food = t.InexCategoryList()->GetIDByName(QStringLiteral("水果零食"));
        QVERIFY(food > 0);
        InTrans(t, [&] {
            // With the name changed, the file's budget can no longer be found by name, which
            // leaves the year as the key.
            b->SetName(QStringLiteral("旧预算"));
            b->Update();
            // A row for a category that the file's budget does not list. It has to survive the
            // import, while the two listed ones are written again.
            b->SavePeriod(food, Amt("-50"), QStringLiteral("每月"), false);
            // Swaps the budget's account from 现金 to 工资卡, so the import has to remove one account
            // as well as add one. A delete without a condition will do, as the book holds a single
            // budget.
            t.ExecSql(QStringLiteral("DELETE FROM BudgetAcct"));
            t.ExecSql(QStringLiteral("INSERT INTO BudgetAcct (BudgetID,AcctID) VALUES (:B,:A)"),
                      QVariantList{b->ID(), ::AcctList(t)->FindItemName(QStringLiteral("工资卡"))->ID()});
        });
        // Taken before the import, to show that the budget was updated in place and not replaced
        // by a new one.
        const int id = b->ID();
        ImportInto(t, m_file, false);
        QCOMPARE(Budgets(t)->Count(), 1);
        QCOMPARE(Budgets(t)->GetYearBudget(2014)->ID(), id);
        QCOMPARE(Budgets(t)->GetYearBudget(2014)->Name(), QStringLiteral("2014年预算"));
        // Two rows come from the file and 水果零食 from the change above, each once.
        QCOMPARE(Rows(t, QStringLiteral("SELECT c.CategoryName,b.MonthAvg FROM BudgetItem b JOIN InexCategory c"
                                        " ON c.CategoryID=b.CategoryID WHERE b.BudgetID=:B"),
                      {id}),
                 (QStringList{QStringLiteral("工资收入|10000"), QStringLiteral("早午晚餐|-310"),
                              QStringLiteral("水果零食|-50")}));
        // Only the file's account is left. Unlike the category rows, accounts are replaced as a
        // whole, not merged.
        QCOMPARE(Rows(t, QStringLiteral("SELECT a.AcctName FROM BudgetAcct b JOIN AcctBasic a ON a.AcctID=b.AcctID"), {}),
                 QStringList{QStringLiteral("现金")});
    }

    // The valuables flag of a goal does not travel: the book's stays.
    void goalKeepsItsValuablesFlag()
    {
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        ImportInto(t, m_file);
        TGoalItem *o = static_cast<TGoalItem *>(Goals(t)->FindItemName(QStringLiteral("买车")));
        QVERIFY(o);
        QCOMPARE(o->KindFlag(11), false); // a new goal: the default
        // Sets the flag, which the file does not carry, and changes the motto, which it does. One
        // import then has to leave the first alone and overwrite the second.
        InTrans(t, [&] {
            o->SetKindFlag(11, true);
            o->SetMotto(QStringLiteral("改了"));
            o->Update();
        });
        ImportInto(t, m_file, false);
        // The 1 is the flag set in this book and 慢慢来 is the file's motto. The item o is still used
        // after the import, so the test counts on the list keeping the same object.
        QCOMPARE(Rows(t, QStringLiteral("SELECT ValuableAcct,Motto FROM GoalList WHERE GoalID=:G"), {o->ID()}),
                 QStringList{QStringLiteral("1|慢慢来")});
        QCOMPARE(Goals(t)->Count(), 1);
    }

    // A second import finds every threshold by its object and type: none is
    // added twice, and a gold threshold names its gold item.
    void thresholdsMatchedByObject()
    {
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        ImportInto(t, m_file);
        // Taken after the first import, so the second has to find a match for each threshold to
        // leave the count as it is.
        const int count = Alerts(t)->AlertSet()->Count();
        ImportInto(t, m_file, false);
        QCOMPARE(Alerts(t)->AlertSet()->Count(), count);
        // Looked up in the target's own gold list, because the ID in the source book may be
        // another. Finding the threshold under it shows that the name was resolved to this book's
        // item.
        const int gold = t.GoldList()->GetIDByName(QStringLiteral("黄金9999"));
        QVERIFY(gold > 0);
        const TAlertItem *a = Alerts(t)->AlertSet()->AlertObject(gold, alGold);
        QVERIFY(a);
        QCOMPARE(a->Comment(), QStringLiteral("金价"));
    }

    // An income and an expense category of one name: the budget row and
    // the threshold of the expense one land on it, in another book and in
    // their own book (where nothing is added twice); a file without the
    // type (an older writer's) leaves them out with the reason when the
    // book holds both, and takes the only one otherwise.
    void sharedCategoryName_data()
    {
        QTest::addColumn<QString>("into");
        QTest::addColumn<bool>("typeInFile");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("refused");
        // The cells are category name, type and monthly average of the budget row, then category
        // name, type and maximum of the threshold. Type 1 on both sides means that both landed on
        // the expense category.
        const QStringList onExpense{QStringLiteral("兼职|1|-200|兼职|1|300")};
        QTest::newRow("another book") << QStringLiteral("fresh") << true << onExpense << 0;
        QTest::newRow("its own book") << QStringLiteral("own") << true << onExpense << 0;
        // Two refusals are expected, one for the budget row and one for the threshold.
        QTest::newRow("no type, both in the book") << QStringLiteral("fresh") << false << QStringList() << 2;
        QTest::newRow("no type, the expense alone") << QStringLiteral("expense only") << false << onExpense << 0;
    }
    void sharedCategoryName()
    {
        QFETCH(QString, into);
        QFETCH(bool, typeInFile);
        QFETCH(QStringList, rows);
        QFETCH(int, refused);
        VtTestBook source;
        TGlobalObject &s = *source.Global();
        SetVtGlobalObject(&s);
        InTrans(s, [&] {
            // The income category is created first and the expense one second. A lookup that took
            // the first match by name would then pick the wrong one and show type 0.
            s.InexCategoryList()->FastNewItem(QStringLiteral("兼职"), 0);
            const int expense = s.InexCategoryList()->FastNewItem(QStringLiteral("兼职"), 1)->ID();
            TBudgetItem *b = Budgets(s)->Add<TBudgetItem>();
            b->SetName(QStringLiteral("预算"));
            b->SetBudgetYear(2014);
            b->SetFromDate(TDateTime::Encode(2014, 1, 1));
            b->SetEndDate(TDateTime::Encode(2014, 12, 31));
            b->Add();
            b->SavePeriod(expense, Amt("-200"), QStringLiteral("每月"), false);
            Alerts(s)->AddAlertItem(expense, alInex, s.CurrencyList()->GetIDByStandardCode(QStringLiteral("CNY")),
                                    Money(), Amt("300"), QString(), 0, QString());
        });
        SetVtGlobalObject(&s);
        TObjectXML exporter(&s);
        // Only budgets and alerts are exported. The categories are not in the file, so the target
        // has to have its own, and each data row decides which.
        exporter.SetNeedToXML<TBudgetXML>(true);
        exporter.SetNeedToXML<TAlertXML>(true);
        exporter.BuildExport();
        QByteArray file = exporter.XMLDoc().SaveToBytes();
        // Removes the two type attributes to get a file without them. The value 1 is enough, as
        // the budget row and the threshold both refer to the expense category. The check after it
        // catches an attribute that the replacement missed, which would make the row test
        // something else.
        if (!typeInFile) {
            file.replace(" CategoryType=\"1\"", "");
            file.replace(" ObjectType=\"1\"", "");
            QVERIFY(!file.contains("CategoryType") && !file.contains("ObjectType"));
        }

        VtTestBook fresh;
        TGlobalObject &t = into == u"own" ? s : *fresh.Global();
        SetVtGlobalObject(&t);
        // The source book already has both categories. The fresh one gets the expense category in
        // any case and the income one unless the row asks for the expense alone.
        if (&t != &s)
            InTrans(t, [&] {
                if (into != u"expense only")
                    t.InexCategoryList()->FastNewItem(QStringLiteral("兼职"), 0);
                t.InexCategoryList()->FastNewItem(QStringLiteral("兼职"), 1);
            });
        // Counted before the import because the source book already has its threshold. Afterwards
        // the growth must be 0 there, and in a fresh book 1 if accepted or 0 if refused.
        const int thresholds = Alerts(t)->AlertSet()->Count();
        TObjectXML importer(&t);
        importer.SetNeedFromXML<TBudgetXML>(true);
        importer.SetNeedFromXML<TAlertXML>(true);
        importer.ImportFromStream(file);
        // An ambiguous category does not end the run, unlike the broken elements further down. The
        // reference is left out and its reason is collected here; each reason has to name the
        // category.
        QCOMPARE(importer.Refusals().size(), refused);
        for (const QString &r : importer.Refusals())
            QVERIFY2(r.contains(QStringLiteral("兼职")), qPrintable(r));
        // Category and type of each budget row, with the threshold on the
        // same category beside it.
        QCOMPARE(Rows(t, QStringLiteral("SELECT c.CategoryName,c.CategoryType,b.MonthAvg,d.CategoryName,d.CategoryType,"
                                        "a.MaxValue FROM BudgetItem b JOIN InexCategory c ON c.CategoryID=b.CategoryID"
                                        " LEFT JOIN AlertSetItem a ON a.ObjectID=b.CategoryID AND a.AlertType=:T"
                                        " LEFT JOIN InexCategory d ON d.CategoryID=a.ObjectID WHERE c.CategoryName='兼职'"),
                      {int(alInex)}),
                 rows);
        // Counts the budget rows without the thresholds joined in: 1 when the category was
        // resolved, 0 when it was refused.
        QCOMPARE(Rows(t, QStringLiteral("SELECT COUNT(*) FROM BudgetItem b JOIN InexCategory c ON c.CategoryID=b.CategoryID"
                                        " WHERE c.CategoryName='兼职'"),
                      {}),
                 QStringList{QString::number(rows.size())});
        QCOMPARE(Alerts(t)->AlertSet()->Count() - thresholds, into == u"own" ? 0 : rows.size());
        // Switches back while source and fresh still exist; cleanup does the same, but only after
        // both have been destroyed.
        SetVtGlobalObject(&Source());
    }

    // A broken element ends the run: the plans, budgets and goals written
    // before it leave the book and the lists again.
    void brokenElementKeepsNothing_data()
    {
        QTest::addColumn<QByteArray>("lists");
        // The three cases are built alike: a sound element first, then one that cannot be read,
        // here for its begin date. The first gives the run something to write that must be undone.
        QTest::newRow("plan") << QByteArray("<ScheduleList>" + kPlan
                                            + "<Schedule Name=\"坏\" BeginDate=\"坏日期\"><PlanRecord/></Schedule>"
                                              "</ScheduleList>");
        // The second budget breaks on an empty FromDate.
        QTest::newRow("budget") << QByteArray(
            "<BudgetList><Budget Name=\"新\" BudgetYear=\"2020\" FromDate=\"2020-01-01\" EndDate=\"2020-12-31\">"
            "<DetailList/><AcctList/></Budget>"
            "<Budget Name=\"坏\" BudgetYear=\"2021\" FromDate=\"\" EndDate=\"2021-12-31\"/></BudgetList>");
        // The second goal breaks on an amount with a trailing letter.
        QTest::newRow("goal") << QByteArray(
            "<GoalList><Goal Name=\"新\" BeginDate=\"2020-01-01\" EndDate=\"2021-01-01\"><AcctList/></Goal>"
            "<Goal Name=\"坏\" BeginDate=\"2020-01-01\" EndDate=\"2021-01-01\" GoalAmount=\"1x\"/></GoalList>");
    }
    void brokenElementKeepsNothing()
    {
        QFETCH(QByteArray, lists);
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        // The book is filled first, so the test also shows that what was there before the failed
        // run stays as it was.
        ImportInto(t, m_file);
        const QByteArray digest = BookDigest(t);
        // The digest and these names look at two places: the book and the lists in memory. Undoing
        // the transaction alone would not prove that the new items have left the lists.
        const QString plans = ListNames(Plans(t)), budgets = ListNames(Budgets(t)), goals = ListNames(Goals(t));
        // ErrorOf returns the error text, so an empty result would mean that the broken element
        // was accepted.
        QVERIFY(!ErrorOf([&] { ImportInto(t, XmlDoc(lists), false); }).isEmpty());
        QCOMPARE(BookDigest(t), digest);
        QCOMPARE(ListNames(Plans(t)), plans);
        QCOMPARE(ListNames(Budgets(t)), budgets);
        QCOMPARE(ListNames(Goals(t)), goals);
    }
};

// The moc include after this is needed because a class with Q_OBJECT that is defined in a source
// file must have its meta-object code in the same translation unit.
VT_TEST_CLASS(TestXmlPlanning)
#include "tst_xmlplanning.moc"
