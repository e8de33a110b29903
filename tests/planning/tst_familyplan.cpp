// The family financial plan: its items and module flags, and the yearly
// forecast built from them.
#include "VtPlanningTestKit.h"
#include "VtTest.h"

#include "VtCFP.h"
#include "VtDateUtils.h"
#include "VtTranObjectCategory.h"

#include <functional>
#include <map>

using namespace plantest;

namespace {

constexpr int kFood = 240001001; // 食品酒水, top-level expense

// Runs one piece of work inside a transaction under two fixed labels. The helpers below send each
// item's Add through here, so a test needs a book's Global() but no transaction code of its own.
void InTrans(TGlobalObject *global, const std::function<void()> &work)
{
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("work"), work);
}

// The module flags that are set, in table order.
QStringList StaleFlags(VtTestBook &book)
{
    // INFLATION shares the table with the flags but holds a rate (3 in a new book), so it has to
    // be left out or it would read as a set flag. Expected lists must follow the ID order: FAMILY,
    // INCOME, INCOMEEVENT, LIVEEXPENSE, ADJUSTEXPENSE, EDUCATION.
    return Rows(book, QStringLiteral("SELECT ParamName FROM CFPParam WHERE ParamValue<>0 AND ParamName<>'INFLATION' "
                                     "ORDER BY ID"));
}

void ClearFlags(VtTestBook &book)
{
    // Clears with plain SQL and keeps the inflation rate. The forecast rows stay as they are, so a
    // later StaleFlags shows just what was marked after this call.
    book->ExecSql(QStringLiteral("UPDATE CFPParam SET ParamValue=0 WHERE ParamName<>'INFLATION'"));
}

// "year:value" of the forecast rows of a module (all modules with '').
QStringList Forecast(VtTestBook &book, const QString &module = QString())
{
    // Rows joins the columns of a row with '|', so "INCOME|2015|100000" splits into module, year
    // and value and comes out as "2015:100000". Values are not summed: two items of one module
    // with the same year give two entries, ordered by item first and year second.
    QStringList rows;
    for (const QString &row : Rows(book, QStringLiteral("SELECT CFPModule,CFPYear,CFPValue FROM CFPForecast ORDER BY "
                                                        "CFPModule,ItemID,CFPYear"))) {
        const QStringList f = row.split(QLatin1Char('|'));
        if (module.isEmpty() || f[0] == module)
            rows << f[1] + QLatin1Char(':') + f[2];
    }
    return rows;
}

// Puts the yearly figures into the same "year:value" form as Forecast, in the order given, so that
// both kinds of result compare with plain string lists.
QStringList Years(const TCFPYearValues &values)
{
    QStringList rows;
    for (const TCFPYearValue &v : values)
        rows << QString::number(v.Year) + QLatin1Char(':') + v.Value.ToString();
    return rows;
}

// The end date is exclusive: 2015-01-01 to 2025-01-01 pays for 2015 to 2024. MemberID is 1 whether
// or not the book holds a member. The returned UniID is what AddEvent needs to attach an event,
// and it is read after Add has assigned it.
int AddSalary(TGlobalObject *global, const char *amount, const char *grow, const TDateTime &begin, const TDateTime &end)
{
    TCFPIncomeItem salary;
    salary.SetIncomeName(QStringLiteral("工资"));
    salary.SetAnnualAmount(Amount(amount));
    salary.SetGrowRate(Amount(grow));
    salary.SetBeginDate(begin);
    salary.SetEndDate(end);
    salary.SetMemberID(1);
    InTrans(global, [&] { salary.Add(); });
    return salary.UniID();
}

// Class 1 sets this apart from the salaries of AddSalary. No end date is given: the period decides
// how many years are forecast, and 0 means the begin year alone. The tax rate is a percentage, so
// 10000 at 20 leaves 8000.
void AddOtherIncome(TGlobalObject *global, const char *amount, const char *tax, int period, const char *grow,
                    const TDateTime &begin)
{
    TCFPIncomeItem income;
    income.SetIncomeClass(1);
    income.SetIncomeType(0);
    income.SetAnnualAmount(Amount(amount));
    income.SetTaxRate(Amount(tax));
    income.SetPeriod(period);
    income.SetGrowRate(Amount(grow));
    income.SetBeginDate(begin);
    InTrans(global, [&] { income.Add(); });
}

// The type codes follow the rows of salaryEvents_data: 0 new job, 1 promotion, 2 profit share, 3
// leaving, 4 less time, 5 more time. An amountType of 1 is a percentage and 0 an amount, which is
// the reverse of AddChange.
void AddEvent(TGlobalObject *global, int salary, int type, int amountType, const char *amount, const TDateTime &begin,
              const TDateTime &end)
{
    TCFPIncomeEventItem event;
    event.SetIncomeID(salary);
    event.SetEventType(type);
    event.SetAmountType(amountType);
    event.SetAmount(Amount(amount));
    event.SetBeginDate(begin);
    event.SetEndDate(end);
    InTrans(global, [&] { event.Add(); });
}

// The end date is derived so that it agrees with the school length: four years from 2015-09-01 end
// on 2019-09-01, and the forecast has 2015 to 2018. No member is set, so the stage keeps its
// default MemberID.
void AddStage(TGlobalObject *global, const TDateTime &begin, int years, const char *amount, const char *inflation)
{
    TCFPEducationExpenseItem stage;
    stage.SetEducationName(QStringLiteral("大学"));
    stage.SetBeginDate(begin);
    stage.SetSchoolLength(years);
    stage.SetEndDate(TVtDateTime::IncYear(begin, years));
    stage.SetAnnualAmount(Amount(amount));
    stage.SetInflation(Amount(inflation));
    InTrans(global, [&] { stage.Add(); });
}

// The amount is monthly for a category and is multiplied by twelve in the forecast. With category
// 0 it is the total for a whole year: 24000 gives -24000 a year.
void AddLiving(TGlobalObject *global, int categoryId, const char *amount)
{
    TCFPLiveExpenseItem living;
    living.SetCategoryID(categoryId);
    living.SetMonthAmount(Amount(amount));
    InTrans(global, [&] { living.Add(); });
}

// A direction of 1 adds to the living expense and -1 reduces it. An amountType of 1 is a yearly
// amount and 0 a percentage, the other way round from AddEvent, so the two must not be mixed up
// when test rows are copied.
void AddChange(TGlobalObject *global, int direction, int amountType, const char *amount, const TDateTime &begin,
               const TDateTime &end)
{
    TCFPAdjustExpenseItem change;
    change.SetIncDecType(direction);
    change.SetAmountType(amountType);
    change.SetAmount(Amount(amount));
    change.SetBeginDate(begin);
    change.SetEndDate(end);
    InTrans(global, [&] { change.Add(); });
}

// The relation doubles as the member's name. retireAge and lifeTime are ages, not years: born in
// 1985 with a lifeTime of 90, the member's plan ends in 2075.
void AddMember(TGlobalObject *global, const QString &relation, const TDateTime &birthday, int retireAge, int lifeTime)
{
    TFamilyItem member;
    member.SetMemberName(relation);
    member.SetFamilyRelation(relation);
    member.SetBirthday(birthday);
    member.SetRetireAge(retireAge);
    member.SetLifeTime(lifeTime);
    InTrans(global, [&] { member.Add(); });
}

// The rate is a percentage, so "5" grows living expenses by 1.05 a year. The tests call this
// before their first Rebuild.
void SetInflation(const char *rate)
{
    TCFPParamItem::SetValue(QStringLiteral("INFLATION"), Amount(rate));
}

// A fresh TCFP is made for each rebuild, so nothing it holds in memory carries over from one
// rebuild to the next. ReForecast is not told which book to use; the parameter has no effect on
// the work.
void Rebuild(VtTestBook &book)
{
    TCFP cfp;
    cfp.ReForecast();
    (void)book;
}

} // namespace

// Checks what is stored: parameters, defaults, columns, the flag each write sets, and the keys
// given to new items. Each test opens its own VtTestBook, which is why expected keys can be
// written as 1, 2 and 3.
class TestFamilyPlanItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterLayers(); }
    // Runs before each test and each data row. Defaults such as a new member's birthday, and the
    // first year of a forecast, come from the current date, so without a pinned clock the expected
    // values would change with the calendar.
    void init() { TDateTime::PinNow(Day(2015, 1, 15, 9, 0)); }
    // Qt Test calls this after a failed test as well, so a pinned date never reaches the next
    // test.
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    void templateParameters()
    {
        VtTestBook book;
        // This order is what StaleFlags returns, so a new flag row placed between these would
        // shift the expected lists elsewhere. Six flags start at 0, beside an inflation rate of 3.
        QCOMPARE(Rows(book, QStringLiteral("SELECT ParamName,ParamValue FROM CFPParam ORDER BY ID")),
                 (QStringList{QStringLiteral("FAMILY|0"), QStringLiteral("INCOME|0"), QStringLiteral("INCOMEEVENT|0"),
                              QStringLiteral("LIVEEXPENSE|0"), QStringLiteral("ADJUSTEXPENSE|0"),
                              QStringLiteral("EDUCATION|0"), QStringLiteral("INFLATION|3")}));
        QCOMPARE(TCFPParamItem::GetValue(QStringLiteral("INFLATION")).ToString(), QStringLiteral("3"));
        // a name without a row reads 0 and is not written
        QCOMPARE(TCFPParamItem::GetValue(QStringLiteral("NOSUCH")).ToString(), QStringLiteral("0"));
        // Setting an unknown name must not insert a row: the count stays at 7, the six flags and
        // the rate.
        TCFPParamItem::SetValue(QStringLiteral("NOSUCH"), Amount("5"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT Count(*) FROM CFPParam")).value(0), QStringLiteral("7"));
        TCFPParamItem::SetValue(QStringLiteral("INFLATION"), Amount("4.5"));
        QCOMPARE(TCFPParamItem::GetValue(QStringLiteral("INFLATION")).ToString(), QStringLiteral("4.5"));
    }

    // A member saved as created reads back with the defaults.
    void familyDefaults()
    {
        VtTestBook book;
        TFamilyItem member;
        member.SetMemberName(QStringLiteral("小明"));
        // Only the name has been set, so everything else read back below comes from the defaults
        // of a new TFamilyItem.
        InTrans(book.Global(), [&] { member.Add(); });
        QCOMPARE(member.UniID(), 1);
        QCOMPARE(member.ID(), 1);
        TFamilyItem read;
        read.LoadDBByUniID(member.UniID());
        QCOMPARE(read.MemberName(), QStringLiteral("小明"));
        QCOMPARE(read.Gender(), QStringLiteral("男"));
        QCOMPARE(read.FamilyRelation(), QStringLiteral("其他"));
        // The default birthday is the pinned day without its 9:00 time.
        QCOMPARE(read.Birthday(), Day(2015, 1, 15));
        QCOMPARE(read.RetireAge(), 60);
        QCOMPARE(read.LifeTime(), 90);
        QCOMPARE(read.AlimonyFromAge(), 0);
        QCOMPARE(read.AlimonyEndAge(), 22);
        QVERIFY(read.InPlanner());
        QCOMPARE(read.UniID(), 1);
        QCOMPARE(read.ID(), 1);
        // a second member takes the next keys
        TFamilyItem spouse;
        // The source already has UniID 1 and ID 1. Add must still hand out 2 and 2, whatever
        // Assign copied, or the second member would collide with the first.
        spouse.Assign(read);
        QCOMPARE(spouse.MemberName(), QStringLiteral("小明"));
        InTrans(book.Global(), [&] { spouse.Add(); });
        QCOMPARE(spouse.UniID(), 2);
        QCOMPARE(spouse.ID(), 2);
        // a missing row leaves every field empty
        read.LoadDBByUniID(99);
        // The object still held the first member's data before this load, so empty fields here
        // show that a failed lookup clears the old values instead of leaving them in place.
        QCOMPARE(read.Gender(), QString());
        QCOMPARE(read.RetireAge(), 0);
        QCOMPARE(read.UniID(), 0);
        QCOMPARE(read.Birthday(), EmptyDate());
        QVERIFY(!read.InPlanner());
    }

    // Each write marks its own module, and only that one.
    void flags_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("rowsAfter");
        const char *items[][2] = {{"TFamilyItem", "FAMILY"},
                                  {"TCFPIncomeItem", "INCOME"},
                                  {"TCFPIncomeEventItem", "INCOMEEVENT"},
                                  {"TCFPLiveExpenseItem", "LIVEEXPENSE"},
                                  {"TCFPAdjustExpenseItem", "ADJUSTEXPENSE"},
                                  {"TCFPEducationExpenseItem", "EDUCATION"}};
        // The number is how many rows the table holds afterwards. Updating a missing row inserts
        // nothing, hence 0, yet it still marks the module. Six classes with four operations make
        // 24 data rows, and the two bulk deletes below make 26.
        const std::pair<const char *, int> ops[] = {{"Add", 1}, {"Update", 1}, {"Delete", 0}, {"Update a missing row", 0}};
        for (const auto &i : items)
            for (const auto &[op, rows] : ops)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(i[0]), QLatin1String(op))))
                    << i[0] << op << i[1] << rows;
        QTest::newRow("TCFPLiveExpenseItem DeleteAll") << "TCFPLiveExpenseItem" << "DeleteAll" << "LIVEEXPENSE" << 0;
        QTest::newRow("TCFPEducationExpenseItem DeleteAllByMemberID")
            << "TCFPEducationExpenseItem" << "DeleteAllByMemberID" << "EDUCATION" << 0;
    }
    // Works on any item class through the TCFPItem base: the data row names the class, and the map
    // below supplies its table and a way to create it.
    void flags()
    {
        QFETCH(QString, item);
        QFETCH(QString, operation);
        QFETCH(QString, flag);
        QFETCH(int, rowsAfter);
        VtTestBook book;
        struct TKind
        {
            const char *table;
            std::function<TCFPItem *()> make;
        };
        // Keyed by the class names used in flags_data. A name added there without an entry here
        // makes at() throw.
        const std::map<QString, TKind> kinds{
            {QStringLiteral("TFamilyItem"), {"CFPFamily", [] { return new TFamilyItem; }}},
            {QStringLiteral("TCFPIncomeItem"), {"CFPIncome", [] { return new TCFPIncomeItem; }}},
            {QStringLiteral("TCFPIncomeEventItem"), {"CFPIncomeEvent", [] { return new TCFPIncomeEventItem; }}},
            {QStringLiteral("TCFPLiveExpenseItem"), {"CFPLiveExpense", [] { return new TCFPLiveExpenseItem; }}},
            {QStringLiteral("TCFPAdjustExpenseItem"), {"CFPAdjustExpense", [] { return new TCFPAdjustExpenseItem; }}},
            {QStringLiteral("TCFPEducationExpenseItem"), {"CFPEducationExpense", [] { return new TCFPEducationExpenseItem; }}}};
        const TKind &kind = kinds.at(item);
        // The makers return plain new objects, and this pointer takes ownership of them.
        std::unique_ptr<TCFPItem> it(kind.make());
        // Update, Delete and the bulk deletes need a stored row to work on. Add and the update of
        // a missing row must start from an empty table, or the row counts would not hold.
        if (operation != QLatin1String("Add") && operation != QLatin1String("Update a missing row"))
            InTrans(book.Global(), [&] { it->Add(); });
        // The preparing Add has already marked the module. If that mark stayed, an Update or
        // Delete that set no flag would still pass.
        ClearFlags(book);
        InTrans(book.Global(), [&] {
            if (operation == QLatin1String("Add")) {
                it->Add();
            } else if (operation == QLatin1String("Update")) {
                it->Update();
            } else if (operation == QLatin1String("Update a missing row")) {
                // The table is empty in this case, so 99 matches no row and the update finds
                // nothing to change.
                it->SetUniID(99);
                it->Update();
            } else if (operation == QLatin1String("Delete")) {
                it->Delete();
            } else if (operation == QLatin1String("DeleteAll")) {
                // static_cast does not check the type. This holds because flags_data pairs
                // DeleteAll with TCFPLiveExpenseItem alone, and the last branch with
                // TCFPEducationExpenseItem alone. A new operation name without a branch of its own
                // would land in that last one.
                static_cast<TCFPLiveExpenseItem *>(it.get())->DeleteAll();
            } else {
                // The stage was added without a member, so its MemberID is the default, and
                // deleting for member 0 has to remove it.
                static_cast<TCFPEducationExpenseItem *>(it.get())->DeleteAllByMemberID(0);
            }
        });
        // The whole list is compared, so a write that also marks a second module fails here.
        QCOMPARE(StaleFlags(book), QStringList{flag});
        QCOMPARE(Rows(book, QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(kind.table)).value(0),
                 QString::number(rowsAfter));
    }

    // Every field of every class goes to its column and comes back.
    void roundTrip()
    {
        VtTestBook book;
        TCFPIncomeItem income;
        income.SetIncomeClass(1);
        income.SetIncomeType(7);
        income.SetMemberID(3);
        income.SetIncomeName(QStringLiteral("退休金"));
        income.SetAnnualAmount(Amount("36000.25"));
        income.SetGrowRate(Amount("2.5"));
        income.SetGrowEndDate(Day(2030, 1, 1));
        income.SetBeginDate(Day(2020, 1, 1));
        // The end lies before the begin of 2020-01-01 and is still stored as given: Add does not
        // reorder or refuse the dates.
        income.SetEndDate(Day(2015, 1, 15));
        income.SetPeriod(20);
        income.SetEmployType(1);
        income.SetSocialInsure(false);
        income.SetTaxRate(Amount("3"));
        income.SetInPlanner(false);
        InTrans(book.Global(), [&] { income.Add(); });
        // SELECT * makes the test depend on the number and order of the columns. The first three
        // values are not set by the test; the other fourteen are the setters above in order, with
        // false stored as 0.
        QCOMPARE(Rows(book, QStringLiteral("SELECT * FROM CFPIncome")),
                 QStringList{QStringLiteral("1|0|1|1|7|3|退休金|36000.25|2.5|2030-01-01 00:00:00|2020-01-01 00:00:00|"
                                            "2015-01-15 00:00:00|20|1|0|3|0")});
        TCFPIncomeItem read;
        read.LoadDBByUniID(1);
        QCOMPARE(read.IncomeName(), QStringLiteral("退休金"));
        QCOMPARE(read.AnnualAmount().ToString(), QStringLiteral("36000.25"));
        QCOMPARE(read.GrowEndDate(), Day(2030, 1, 1));
        QVERIFY(!read.SocialInsure());

        TCFPEducationExpenseItem stage;
        stage.SetEducationName(QStringLiteral("小学"));
        stage.SetMemberID(2);
        stage.SetSchoolLength(6);
        stage.SetAnnualAmount(Amount("5000"));
        stage.SetInflation(Amount("4"));
        InTrans(book.Global(), [&] { stage.Add(); });
        // The same object is changed after its Add and then updated. The single row with 6000
        // below shows that Update rewrites the stored row and does not add another.
        stage.SetAnnualAmount(Amount("6000"));
        InTrans(book.Global(), [&] { stage.Update(); });
        QCOMPARE(Rows(book, QStringLiteral("SELECT EducationName,MemberID,SchoolLength,AnnualAmount,Inflation,StudentLoan "
                                           "FROM CFPEducationExpense")),
                 QStringList{QStringLiteral("小学|2|6|6000|4|0")});
        TCFPEducationExpenseItem readStage;
        readStage.LoadFromDBByUniID(stage.UniID());
        QCOMPARE(readStage.AnnualAmount().ToString(), QStringLiteral("6000"));

        TCFPIncomeEventItem event;
        event.SetIncomeID(1);
        event.SetEventType(4);
        // The sign is kept in storage. The forecast is what treats -20 and 20 alike for less time,
        // as salaryEvents checks.
        event.SetAmount(Amount("-20"));
        event.SetAmountType(1);
        InTrans(book.Global(), [&] { event.Add(); });
        TCFPIncomeEventItem readEvent;
        readEvent.LoadDbByUniID(event.UniID());
        QCOMPARE(readEvent.EventType(), 4);
        QCOMPARE(readEvent.Amount().ToString(), QStringLiteral("-20"));

        TCFPAdjustExpenseItem change;
        // A new change starts as an increase by an amount, so a test that sets neither field gets
        // that kind.
        QCOMPARE(change.IncDecType(), 1);
        QCOMPARE(change.AmountType(), 1);
        change.SetIncDecType(-1);
        InTrans(book.Global(), [&] { change.Add(); });
        TCFPAdjustExpenseItem readChange;
        readChange.LoadDbByUniID(change.UniID());
        QCOMPARE(readChange.IncDecType(), -1);
        QVERIFY(readChange.InPlanner());
    }

    // A salary goes with its events, a member with their school stages; the
    // next salary or member gets a UniID never given out before, so it
    // starts without rows of its own: whether the deleted item was the
    // newest, or an older book left rows naming a UniID no item holds.
    void newItemInheritsNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("leftByOldBook");
        QTest::addColumn<int>("newUniID");
        // Keys 1 and 2 are handed out and 2 is deleted. The next item must get 3: getting 2 again
        // would attach it to whatever still names the old key.
        QTest::newRow("the newest salary deleted") << "salary" << false << 3;
        // A leftover row names UniID 3, which no item has held in this book. The next key must
        // skip it as well and be 4.
        QTest::newRow("events an older book left") << "salary" << true << 4;
        QTest::newRow("the newest member deleted") << "member" << false << 3;
        QTest::newRow("stages an older book left") << "member" << true << 4;
    }
    void newItemInheritsNothing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, leftByOldBook);
        QFETCH(int, newUniID);
        VtTestBook book;
        TGlobalObject *global = book.Global();
        const bool salaries = kind == QLatin1String("salary");
        // Lists the owner's key of each dependent row, not the row's own key, so the result shows
        // directly whose events or stages are left.
        const QString dependents = salaries ? QStringLiteral("SELECT IncomeID FROM CFPIncomeEvent ORDER BY UniID")
                                            : QStringLiteral("SELECT MemberID FROM CFPEducationExpense ORDER BY UniID");
        // Two items, the newer with two rows of its own.
        const auto add = [&]() -> int {
            if (salaries)
                return AddSalary(global, "90000", "0", Day(2021, 1, 1), Day(2026, 1, 1));
            TFamilyItem member;
            member.SetMemberName(QStringLiteral("奶奶"));
            member.SetFamilyRelation(QStringLiteral("父母"));
            InTrans(global, [&] { member.Add(); });
            return member.UniID();
        };
        // Adds one dependent row for the given owner: an event for a salary, a school stage for a
        // member.
        const auto addOwnRow = [&](int owner) {
            if (salaries) {
                // A raise of 50 percent from 2022. Were it inherited by the new salary, 2022 would
                // show 135000 instead of 90000 in the forecast at the end.
                AddEvent(global, owner, 1, 1, "50", Day(2022, 1, 1), Day(2022, 1, 1));
                return;
            }
            TCFPEducationExpenseItem stage;
            stage.SetMemberID(owner);
            stage.SetBeginDate(Day(2022, 9, 1));
            stage.SetEndDate(Day(2025, 9, 1));
            stage.SetAnnualAmount(Amount("10000"));
            InTrans(global, [&] { stage.Add(); });
        };
        add();
        const int newest = add();
        // Guards the starting point: the expected newUniID values are right only if the two items
        // took keys 1 and 2.
        QCOMPARE(newest, 2);
        addOwnRow(newest);
        addOwnRow(newest);
        // Of the two rows belonging to owner 2, the first is moved to owner 3 and the second
        // stays. The delete below must therefore remove one row and leave the other.
        if (leftByOldBook) {
            // rows that name a UniID 3 no item holds any more
            book->ExecSql(salaries ? QStringLiteral("UPDATE CFPIncomeEvent SET IncomeID=3 WHERE UniID=1")
                                   : QStringLiteral("UPDATE CFPEducationExpense SET MemberID=3 WHERE UniID=1"));
        }
        // The adds above marked these modules, so the marks are cleared to see only those of the
        // delete.
        ClearFlags(book);
        InTrans(global, [&] {
            if (salaries) {
                TCFPIncomeItem income;
                // The key alone is enough for Delete. The item is not loaded first, so removing
                // the dependents cannot rely on other fields being filled.
                income.SetUniID(newest);
                income.Delete();
            } else {
                TFamilyItem member;
                member.SetUniID(newest);
                member.Delete();
            }
        });
        QCOMPARE(Rows(book, dependents), leftByOldBook ? QStringList{QStringLiteral("3")} : QStringList{});
        // Removing dependents counts as a change to their module too. The lists are in table
        // order, which puts FAMILY before EDUCATION.
        QCOMPARE(StaleFlags(book), salaries ? (QStringList{"INCOME", "INCOMEEVENT"}) : (QStringList{"FAMILY", "EDUCATION"}));
        const int added = add();
        QCOMPARE(added, newUniID);
        // Adding an item must neither clean up the leftover row nor take it over, so the list is
        // the same as before the add.
        QCOMPARE(Rows(book, dependents), leftByOldBook ? QStringList{QStringLiteral("3")} : QStringList{});
        if (salaries) {
            // the new salary forecasts its own amount, untouched by any event
            Rebuild(book);
            // Filtering by ItemID picks the new salary's rows apart from those of the first one,
            // which pays the same 90000. The end date of 2026-01-01 is exclusive, so 2025 is the
            // last year.
            QCOMPARE(Rows(book, QStringLiteral("SELECT CFPYear,CFPValue FROM CFPForecast WHERE ItemID=:ID ORDER BY CFPYear"),
                          QVariantList{added}),
                     (QStringList{"2021|90000", "2022|90000", "2023|90000", "2024|90000", "2025|90000"}));
        }
    }

    void errorsNameTheProcedure()
    {
        VtTestBook book;
        // Without its table the Add below has to fail, which gives the test a database error to
        // look at.
        book->ExecSql(QStringLiteral("DROP TABLE CFPFamily"));
        TFamilyItem member;
        // RaisedMessage runs the work and hands back the text of the error, which must name both
        // the unit and the procedure that failed.
        const QString message = RaisedMessage([&] { member.Add(); });
        QVERIFY(message.contains(QStringLiteral("单元名称：VtCFP")));
        QVERIFY(message.contains(QStringLiteral("过程名称：TFamilyItem.Add")));
    }
};

// Checks what the forecast makes of stored items. The usual path is to add items through the
// helpers, call Rebuild, then compare the CFPForecast rows or the yearly figures read from them.
// Income rows are positive and cost rows negative.
class TestFamilyPlanForecast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterLayers(); }
    // With the clock here, 2015 is the first year of a forecast until a test pins another date.
    void init() { TDateTime::PinNow(Day(2015, 1, 15, 9, 0)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    void salaries_data()
    {
        QTest::addColumn<TDateTime>("begin");
        QTest::addColumn<TDateTime>("end");
        QTest::addColumn<QString>("grow");
        QTest::addColumn<QStringList>("rows");
        // Each year grows from the previous one as rounded to four decimals: 134009.564 x 1.05 =
        // 140710.0422, where growing the unrounded value would end in .0423. A tie goes to the
        // even digit, so 127628.15625 becomes 127628.1562.
        QTest::newRow("ten years at 5 %")
            << Day(2015, 1, 1) << Day(2025, 1, 1) << "5"
            << QStringList{"2015:100000",      "2016:105000",      "2017:110250",      "2018:115762.5",
                           "2019:121550.625",  "2020:127628.1562", "2021:134009.564",  "2022:140710.0422",
                           "2023:147745.5443", "2024:155132.8215"};
        // the years before this one are in today's balances already
        QTest::newRow("three calendar years, two past") << Day(2013, 1, 1) << Day(2016, 1, 1) << "0"
                                                        << QStringList{"2015:100000"};
        // a part-year counts its months: March to December, then January
        // and February
        QTest::newRow("three years over a leap day")
            << Day(2015, 3, 1) << Day(2018, 3, 1) << "0"
            << QStringList{"2015:83333.3333", "2016:100000", "2017:100000", "2018:16666.6667"};
        // Ten months from March make 83333.3333 and two begun months in 2016 make 16666.6667.
        // February counts in full although the end date falls on its last day.
        QTest::newRow("a day short of a year") << Day(2015, 3, 1) << Day(2016, 2, 29) << "0"
                                               << QStringList{"2015:83333.3333", "2016:16666.6667"};
        // An end on the first of July leaves July out: January to June are six months, 100000 x
        // 6/12 = 50000.
        QTest::newRow("ends mid-year") << Day(2015, 1, 1) << Day(2017, 7, 1) << "0"
                                       << QStringList{"2015:100000", "2016:100000", "2017:50000"};
        // Half of March counts as a whole month, so three months are paid: 100000 x 3/12 = 25000.
        QTest::newRow("a month begun counts") << Day(2015, 1, 1) << Day(2015, 3, 15) << "0"
                                              << QStringList{"2015:25000"};
        // Growth steps at the turn of the calendar year, not on the anniversary: 2016 is already
        // 110000 after three months of 2015. The rate for 2017 is 121000, of which January to
        // March give 30250.
        QTest::newRow("begins in October, grows yearly") << Day(2015, 10, 1) << Day(2017, 4, 1) << "10"
                                                         << QStringList{"2015:25000", "2016:110000", "2017:30250"};
    }
    void salaries()
    {
        QFETCH(TDateTime, begin);
        QFETCH(TDateTime, end);
        QFETCH(QString, grow);
        VtTestBook book;
        // The array returned by toLatin1 lives until the end of this statement, so its pointer is
        // valid for the whole call. Keeping the pointer in a variable for later use would leave it
        // dangling.
        AddSalary(book.Global(), "100000", grow.toLatin1().constData(), begin, end);
        Rebuild(book);
        QTEST(Forecast(book, QStringLiteral("INCOME")), "rows");
        // A finished rebuild has to clear the flag that the Add set, or the module would count as
        // stale for ever.
        QVERIFY(StaleFlags(book).isEmpty());
    }

    void otherIncome_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("grow");
        QTest::addColumn<QStringList>("rows");
        // The tax comes off first, 10000 - 20 % = 8000, and a begin in May still gives the full
        // amount: unlike a salary, other income is not split by months.
        QTest::newRow("once") << 0 << "0" << QStringList{"2016:8000"};
        QTest::newRow("three years at 10 %") << 3 << "10" << QStringList{"2016:8000", "2017:8800", "2018:9680"};
    }
    void otherIncome()
    {
        QFETCH(int, period);
        QFETCH(QString, grow);
        VtTestBook book;
        AddOtherIncome(book.Global(), "10000", "20", period, grow.toLatin1().constData(), Day(2016, 5, 1));
        Rebuild(book);
        QTEST(Forecast(book, QStringLiteral("INCOME")), "rows");
    }

    // A stage of four school years costs four years, growing by its own rate.
    void education()
    {
        VtTestBook book;
        AddStage(book.Global(), Day(2015, 9, 1), 4, "10000", "3");
        Rebuild(book);
        // Starting in September still costs the full 10000 in 2015, and 2019, when the stage ends,
        // has no row. The last value is 10000 x 1.03 x 1.03 x 1.03 = 10927.27.
        QCOMPARE(Forecast(book, QStringLiteral("EDUCATION")),
                 (QStringList{"2015:-10000", "2016:-10300", "2017:-10609", "2018:-10927.27"}));
    }

    void salaryEvents_data()
    {
        QTest::addColumn<QString>("grow");
        QTest::addColumn<QList<QStringList>>("events"); // type, amount type, amount, begin, end
        QTest::addColumn<QStringList>("rows");
        // The salary as it stands without growth or events. Rows whose event touches only 2024
        // reuse its first nine years through mid(0, 9).
        const QStringList plain{"2015:10000", "2016:10000", "2017:10000", "2018:10000", "2019:10000",
                                "2020:10000", "2021:10000", "2022:10000", "2023:10000", "2024:10000"};
        // Each calendar year the leave touches is dropped whole, although it starts in June and
        // ends in May. The years 2020 to 2022 have no row at all, not a row of 0.
        QTest::newRow("leaving 2020-06-01..2022-05-31")
            << "0" << QList<QStringList>{{"3", "0", "0", "2020-06-01", "2022-05-31"}}
            << QStringList{"2015:10000", "2016:10000", "2017:10000", "2018:10000", "2019:10000",
                           "2023:10000", "2024:10000"};
        // A promotion lasts beyond its own date even with equal begin and end, and counts for the
        // full year it falls in. The second builds on the first: 10000 x 1.1 = 11000, then 11000 +
        // 500 = 11500.
        QTest::newRow("two promotions compose")
            << "0" << QList<QStringList>{{"1", "1", "10", "2018-03-01", "2018-03-01"}, {"1", "0", "500", "2022-01-01", "2022-01-01"}}
            << QStringList{"2015:10000", "2016:10000", "2017:10000", "2018:11000", "2019:11000",
                           "2020:11000", "2021:11000", "2022:11500", "2023:11500", "2024:11500"};
        // The new pay replaces the old and is raised once in its first year: 20000 x 1.05 = 21000
        // for 2023, then 22050. The date in July does not split the year between the two jobs.
        QTest::newRow("a new job grows from its first year")
            << "5" << QList<QStringList>{{"0", "0", "20000", "2023-07-01", "2023-07-01"}}
            << QStringList{"2015:10000",      "2016:10500",      "2017:11025",      "2018:11576.25", "2019:12155.0625",
                           "2020:12762.8156", "2021:13400.9564", "2022:14071.0042", "2023:21000",    "2024:22050"};
        QTest::newRow("profit share") << "0" << QList<QStringList>{{"2", "0", "3000", "2024-01-01", "2024-01-01"}}
                                      << QStringList(plain.mid(0, 9)) + QStringList{"2024:3000"};
        // Less time takes off 20 percent whether the percentage is given as -20 or, as in the next
        // row, as 20. It applies only between its dates, so 2018 is back at 10000.
        QTest::newRow("less time by a negative percentage")
            << "0" << QList<QStringList>{{"4", "1", "-20", "2016-01-01", "2017-12-31"}}
            << QStringList{"2015:10000", "2016:8000",  "2017:8000",  "2018:10000", "2019:10000",
                           "2020:10000", "2021:10000", "2022:10000", "2023:10000", "2024:10000"};
        QTest::newRow("less time by a positive percentage")
            << "0" << QList<QStringList>{{"4", "1", "20", "2016-01-01", "2016-12-31"}}
            << QStringList{"2015:10000", "2016:8000",  "2017:10000", "2018:10000", "2019:10000",
                           "2020:10000", "2021:10000", "2022:10000", "2023:10000", "2024:10000"};
        // a promotion dated before a new job does not raise the new job's
        // pay, though promotions come after new jobs by kind and the new job
        // was entered first
        QTest::newRow("events in date order")
            << "5" << QList<QStringList>{{"0", "0", "15000", "2020-03-01", "2020-03-01"}, {"1", "1", "10", "2017-01-01", "2017-01-01"}}
            << QStringList{"2015:10000", "2016:10500", "2017:12127.5", "2018:12733.875", "2019:13370.5688",
                           "2020:15750", "2021:16537.5", "2022:17364.375", "2023:18232.5938", "2024:19144.2235"};
        // The event runs on to the end of 2025, past the salary's last paid year, and must not
        // create a row for 2025.
        QTest::newRow("more time by an amount")
            << "0" << QList<QStringList>{{"5", "0", "1500", "2024-01-01", "2025-12-31"}}
            << QStringList(plain.mid(0, 9)) + QStringList{"2024:11500"};
    }
    void salaryEvents()
    {
        QFETCH(QString, grow);
        QFETCH(QList<QStringList>, events);
        VtTestBook book;
        const int salary = AddSalary(book.Global(), "10000", grow.toLatin1().constData(), Day(2015, 1, 1), Day(2025, 1, 1));
        // Each event is a list of five texts in the order named in the data table. They are
        // converted here, and the salary's UniID ties them to the salary added just above.
        for (const QStringList &e : events)
            AddEvent(book.Global(), salary, e[0].toInt(), e[1].toInt(), e[2].toLatin1().constData(), TextToDateTime(e[3]),
                     TextToDateTime(e[4]));
        Rebuild(book);
        QTEST(Forecast(book, QStringLiteral("INCOME")), "rows");
    }

    // An event of a salary no longer stored changes nothing.
    void eventWithoutSalary()
    {
        VtTestBook book;
        AddSalary(book.Global(), "10000", "0", Day(2015, 1, 1), Day(2017, 1, 1));
        // The only salary has UniID 1, so 77 names none. If the event were applied to that salary
        // after all, 2015 would no longer read 10000.
        AddEvent(book.Global(), 77, 2, 0, "1", Day(2015, 1, 1), Day(2015, 1, 1));
        Rebuild(book);
        QCOMPARE(Forecast(book, QStringLiteral("INCOME")), (QStringList{"2015:10000", "2016:10000"}));
    }

    // Living expense is a yearly amount over the years the forecast spans,
    // growing by the inflation rate; every category's monthly amount counts
    // once, a sub-category's beside its parent's.
    void livingExpense_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("rows");
        // The three monthly amounts add up to 300 + 400 + 300 = 1000, or 12000 a year, which then
        // grows by 5 percent.
        QTest::newRow("monthly by category")
            << "monthly"
            << QStringList{"2015:-12000", "2016:-12600", "2017:-13230", "2018:-13891.5", "2019:-14586.075", "2020:-15315.3788"};
        // A change from March 2016 to February 2017 counts in full for both years: 12600 + 1000
        // and 13230 + 1000. It is laid over the growing amount and does not feed into it, so 2018
        // is the same as without the change.
        QTest::newRow("a change of 1000 a year more")
            << "more"
            << QStringList{"2015:-12000", "2016:-13600", "2017:-14230", "2018:-13891.5", "2019:-14586.075", "2020:-15315.3788"};
        // Ten percent off 12000 gives 10800 for 2015 only. The next year grows from the unreduced
        // 12000, to 12600.
        QTest::newRow("ten percent less") << "less"
                                          << QStringList{"2015:-10800", "2016:-12600", "2017:-13230", "2018:-13891.5",
                                                         "2019:-14586.075", "2020:-15315.3788"};
        QTest::newRow("a sub-category's amount alone")
            << "sub" << QStringList{"2015:-18000", "2016:-18900", "2017:-19845", "2018:-20837.25", "2019:-21879.1125", "2020:-22973.0681"};
        // Category 0 holds a yearly total, so 24000 is taken as it is and not multiplied by
        // twelve.
        QTest::newRow("the total mode's yearly amount")
            << "total" << QStringList{"2015:-24000", "2016:-25200", "2017:-26460", "2018:-27783", "2019:-29172.15", "2020:-30630.7575"};
    }
    void livingExpense()
    {
        QFETCH(QString, mode);
        VtTestBook book;
        // With no member in the book, this salary alone decides the years that living expenses
        // cover: 2015 to 2020.
        AddSalary(book.Global(), "100000", "0", Day(2015, 1, 1), Day(2021, 1, 1));
        SetInflation("5");
        if (mode == QLatin1String("total")) {
            AddLiving(book.Global(), 0, "24000");
        } else if (mode == QLatin1String("sub")) {
            AddLiving(book.Global(), kMeals, "1500");
        } else {
            AddLiving(book.Global(), kFood, "300");
            AddLiving(book.Global(), 240001009, "400"); // 居家物业, top-level
            AddLiving(book.Global(), kMeals, "300");    // 早午晚餐, under 食品酒水: beside it
        }
        if (mode == QLatin1String("more"))
            AddChange(book.Global(), 1, 1, "1000", Day(2016, 3, 1), Day(2017, 2, 28));
        if (mode == QLatin1String("less"))
            AddChange(book.Global(), -1, 0, "10", Day(2015, 1, 1), Day(2015, 12, 31));
        Rebuild(book);
        QTEST(Forecast(book, QStringLiteral("LIVEEXPENSE")), "rows");
        if (mode == QLatin1String("more")) {
            // "增加" "每年" 1000 turns -12000 into -13000
            book->ExecSql(QStringLiteral("UPDATE CFPAdjustExpense SET BeginDate='2015-01-01',EndDate='2015-12-31'"));
            // The plain SQL above bypasses the item classes and so marks nothing. Without this
            // call the next Rebuild would have no reason to redo the living expense.
            TCFPParamItem::SetNeedReFore(QStringLiteral("ADJUSTEXPENSE"));
            Rebuild(book);
            QCOMPARE(Forecast(book, QStringLiteral("LIVEEXPENSE")).value(0), QStringLiteral("2015:-13000"));
        }
    }

    // A household's plan runs from this year to the end of its members'
    // life spans, living expenses every year, whether a salary is paid or
    // not: 我, born 1985, retires at 60 in 2045 and lives to 90 (2075); the
    // salary of 100000 ends at retirement, the living costs 2000 a month
    // (24000 a year, no inflation). Each year's assets are the last
    // year's plus that year's surplus, from what is owned today (0 here):
    //   2015 .. 2044: 100000 - 24000 = 76000 a year, 2044: 30 x 76000 = 2280000
    //   2045 .. 2075: -24000 a year, 2075: 2280000 - 31 x 24000 = 1536000
    void forecastRunsThroughRetirement()
    {
        VtTestBook book;
        AddMember(book.Global(), QStringLiteral("自己"), Day(1985, 1, 1), 60, 90);
        AddSalary(book.Global(), "100000", "0", Day(2015, 1, 1), Day(2045, 1, 1));
        AddLiving(book.Global(), kFood, "2000");
        SetInflation("0");
        Rebuild(book);
        const QStringList income = Forecast(book, QStringLiteral("INCOME"));
        // The year of retirement is excluded: 2045 - 2015 = 30 paid years.
        QCOMPARE(income.size(), 30);
        QCOMPARE(income.first(), QStringLiteral("2015:100000"));
        QCOMPARE(income.last(), QStringLiteral("2044:100000"));
        const QStringList living = Forecast(book, QStringLiteral("LIVEEXPENSE"));
        // The last year of life is included: 2075 - 2015 + 1 = 61 years, 31 of them after the
        // salary has ended.
        QCOMPARE(living.size(), 61);
        QCOMPARE(living.first(), QStringLiteral("2015:-24000"));
        QCOMPARE(living.last(), QStringLiteral("2075:-24000"));
        const TCFPYearValues assets = CFPAccumulated(Money(), CFPNetSurplusByYear());
        QCOMPARE(assets.size(), 61);
        // Looks a year up in the accumulated assets. A year that is missing gives an empty string,
        // so the comparison fails with a readable message.
        const auto at = [&assets](int year) {
            for (const TCFPYearValue &v : assets)
                if (v.Year == year)
                    return v.Value.ToString();
            return QString();
        };
        QCOMPARE(at(2015), QStringLiteral("76000"));
        QCOMPARE(at(2044), QStringLiteral("2280000"));
        QCOMPARE(at(2045), QStringLiteral("2256000"));
        QCOMPARE(at(2075), QStringLiteral("1536000"));
        // From today's net assets on.
        QCOMPARE(CFPAccumulated(Money(1000), CFPNetSurplusByYear()).first().Value, Money(77000));
        // No year past the longest life span: a spouse living to 2080 adds
        // five years of living costs.
        AddMember(book.Global(), QStringLiteral("配偶"), Day(1990, 6, 1), 55, 90);
        // The FAMILY flag asks for a full rebuild, which other tests here also use to get a result
        // to compare with.
        TCFPParamItem::SetNeedReFore(QStringLiteral("FAMILY"));
        Rebuild(book);
        QCOMPARE(Forecast(book, QStringLiteral("LIVEEXPENSE")).last(), QStringLiteral("2080:-24000"));
        // The spouse's life span reaches 1990 + 90 = 2080, so the rows run from 2015 to 2080, 66
        // in all.
        QCOMPARE(Forecast(book, QStringLiteral("LIVEEXPENSE")).size(), 66);
        // A year on, nothing edited: the plan starts at the new year.
        TDateTime::PinNow(Day(2016, 1, 15, 9, 0));
        // No flag is set at this point. The new calendar year alone must make the rebuild run,
        // otherwise the first row would still be 2015.
        Rebuild(book);
        QCOMPARE(Forecast(book, QStringLiteral("INCOME")).first(), QStringLiteral("2016:100000"));
        QCOMPARE(Forecast(book, QStringLiteral("LIVEEXPENSE")).size(), 65);
    }

    void livingExpenseWithoutYears()
    {
        VtTestBook book;
        AddLiving(book.Global(), kFood, "1000");
        // There is neither a salary nor a member, so no years are spanned and no rows can be
        // written. The flag must be cleared all the same, which is checked below.
        Rebuild(book);
        QVERIFY(Forecast(book).isEmpty());
        QVERIFY(StaleFlags(book).isEmpty());
    }

    // Items left out of the plan by their InPlanner flag still count.
    void inPlannerIsNotConsulted()
    {
        VtTestBook book;
        TCFPIncomeItem income;
        income.SetAnnualAmount(Amount("1000"));
        income.SetBeginDate(Day(2015, 1, 1));
        income.SetEndDate(Day(2016, 1, 1));
        income.SetInPlanner(false);
        InTrans(book.Global(), [&] { income.Add(); });
        Rebuild(book);
        QCOMPARE(Forecast(book, QStringLiteral("INCOME")), QStringList{QStringLiteral("2015:1000")});
        // without living expense items the living rows are 0 a year
        QCOMPARE(Forecast(book, QStringLiteral("LIVEEXPENSE")), QStringList{QStringLiteral("2015:0")});
    }

    // One call rebuilds every part a stale flag reaches, in the order of the
    // full rebuild: what it leaves is what a full rebuild gives.
    void branches()
    {
        VtTestBook book;
        AddSalary(book.Global(), "50000", "0", Day(2015, 1, 1), Day(2018, 1, 1));
        AddLiving(book.Global(), kFood, "1000");
        SetInflation("0");
        Rebuild(book);
        QCOMPARE(Forecast(book, QStringLiteral("LIVEEXPENSE")),
                 (QStringList{"2015:-12000", "2016:-12000", "2017:-12000"}));
        QVERIFY(StaleFlags(book).isEmpty());

        // The stage marks EDUCATION through its own Add. The living expense is changed by SQL
        // after this, so its flag has to be set by hand.
        AddStage(book.Global(), Day(2017, 9, 1), 3, "8000", "0"); // 2017..2019
        book->ExecSql(QStringLiteral("UPDATE CFPLiveExpense SET MonthAmount=2000"));
        TCFPParamItem::SetNeedReFore(QStringLiteral("LIVEEXPENSE"));
        QCOMPARE(StaleFlags(book), (QStringList{"LIVEEXPENSE", "EDUCATION"}));
        Rebuild(book);
        QVERIFY(StaleFlags(book).isEmpty());
        QCOMPARE(Forecast(book, QStringLiteral("EDUCATION")), (QStringList{"2017:-8000", "2018:-8000", "2019:-8000"}));
        // The amount has doubled, and the rows now run to 2019, the stage's last year, where the
        // salary ends with 2017. The living expense therefore has to be computed with the new
        // stage already taken into account.
        QCOMPARE(Forecast(book, QStringLiteral("LIVEEXPENSE")),
                 (QStringList{"2015:-24000", "2016:-24000", "2017:-24000", "2018:-24000", "2019:-24000"}));
        const QStringList once = Forecast(book);
        // Forces the full rebuild whose result the partial one above must match, row for row.
        TCFPParamItem::SetNeedReFore(QStringLiteral("FAMILY"));
        Rebuild(book);
        QCOMPARE(Forecast(book), once);
        QVERIFY(StaleFlags(book).isEmpty());

        // nothing stale: nothing rebuilt
        book->ExecSql(QStringLiteral("DELETE FROM CFPForecast WHERE CFPModule='EDUCATION'"));
        // The deleted rows act as a marker: the stage is still stored, so any rebuild of education
        // would bring them back.
        Rebuild(book);
        QVERIFY(Forecast(book, QStringLiteral("EDUCATION")).isEmpty());
    }

    // A household edited step by step: after each edit one rebuild gives
    // what a full rebuild of the items as stored gives.
    void oneRebuildAfterEachEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("a stage moved six years on") << "stage moved";
        QTest::newRow("living expense and a stage's cost") << "living and stage";
        QTest::newRow("a salary event and living expense") << "event and living";
        QTest::newRow("an other-expense change") << "change";
        QTest::newRow("a member deleted with their stage") << "member deleted";
    }
    void oneRebuildAfterEachEdit()
    {
        QFETCH(QString, edit);
        VtTestBook book;
        TGlobalObject *global = book.Global();
        SetInflation("3");
        TFamilyItem child;
        child.SetMemberName(QStringLiteral("小宝"));
        child.SetFamilyRelation(QStringLiteral("子女"));
        // The child keeps the default birthday, the pinned day in 2015, and the default life span
        // of 90, which carries the plan to 2105.
        InTrans(global, [&] { child.Add(); });
        const int salary = AddSalary(global, "120000", "5", Day(2015, 1, 1), Day(2034, 1, 1)); // 2015..2033
        AddLiving(global, kFood, "2000");
        TCFPEducationExpenseItem stage;
        stage.SetMemberID(child.UniID());
        stage.SetBeginDate(Day(2030, 9, 1));
        stage.SetSchoolLength(3);
        stage.SetEndDate(Day(2033, 9, 1));
        stage.SetAnnualAmount(Amount("20000"));
        stage.SetInflation(Amount("2"));
        InTrans(global, [&] { stage.Add(); });
        Rebuild(book);
        const QStringList before = Forecast(book);

        if (edit == QLatin1String("stage moved")) {
            // Moves the stage from 2030 to 2036, beyond the salary's last year of 2033, so none of
            // its new years coincides with a year of pay.
            stage.SetBeginDate(Day(2036, 9, 1));
            stage.SetEndDate(Day(2039, 9, 1));
            InTrans(global, [&] { stage.Update(); });
        } else if (edit == QLatin1String("living and stage")) {
            book->ExecSql(QStringLiteral("UPDATE CFPLiveExpense SET MonthAmount=2500"));
            TCFPParamItem::SetNeedReFore(QStringLiteral("LIVEEXPENSE"));
            stage.SetAnnualAmount(Amount("30000"));
            InTrans(global, [&] { stage.Update(); });
        } else if (edit == QLatin1String("event and living")) {
            // Leaving from 2016 to 2018 takes three years out of the salary, while the next line
            // raises the living expense. Two modules are stale at once and one rebuild has to
            // handle both.
            AddEvent(global, salary, 3, 0, "0", Day(2016, 1, 1), Day(2018, 12, 31));
            AddLiving(global, kMeals, "500");
        } else if (edit == QLatin1String("change")) {
            // Marks only ADJUSTEXPENSE, yet it is the living expense rows that must change,
            // because changes have no rows of their own to compare.
            AddChange(global, 1, 1, "6000", Day(2031, 1, 1), Day(2040, 12, 31));
        } else {
            // Deleting the only member takes their school stage along and also removes the life
            // span that stretched the plan, so the living expense must shrink to the years of the
            // salary.
            InTrans(global, [&] { child.Delete(); });
        }
        Rebuild(book);
        QVERIFY(StaleFlags(book).isEmpty());
        const QStringList once = Forecast(book);
        // Makes sure the edit had an effect. If nothing had changed, matching the full rebuild
        // below would prove nothing.
        QVERIFY(once != before);
        TCFPParamItem::SetNeedReFore(QStringLiteral("FAMILY"));
        Rebuild(book);
        QCOMPARE(once, Forecast(book));
        if (edit == QLatin1String("stage moved")) {
            // the stage's new years; the living expense runs through the
            // child's life span (born this year, to 90) either way
            QCOMPARE(Forecast(book, QStringLiteral("EDUCATION")).first().section(QLatin1Char(':'), 0, 0),
                     QStringLiteral("2036"));
            // Both the first and the last year count, which makes 91 rows.
            QCOMPARE(Forecast(book, QStringLiteral("LIVEEXPENSE")).size(), 2105 - 2015 + 1);
        }
    }

    // A category deleted with a monthly amount planned on it takes the
    // amount along: the next load forecasts without it.
    void aDeletedCategorysAmountLeavesTheForecast()
    {
        VtTestBook book;
        TGlobalObject *global = book.Global();
        AddSalary(global, "100000", "0", Day(2015, 1, 1), Day(2018, 1, 1));
        AddLiving(global, kFood, "1000");
        Rebuild(book);
        const QStringList without = Forecast(book, QStringLiteral("LIVEEXPENSE"));
        TInexCategory *categories = global->InexCategoryList();
        auto *pets = categories->Add<TInexCategoryItem>();
        pets->SetName(QStringLiteral("宠物开支"));
        pets->SetCateGoryType(1);
        // Until this point the category exists only in the list in memory; this stores it. The
        // living expense item below refers to it by its ID.
        InTrans(global, [&] { pets->Add(); });
        AddLiving(global, pets->ID(), "500");
        Rebuild(book);
        // Shows that the 500 a month did reach the forecast, so that the equality at the end means
        // the amount has gone again.
        QVERIFY(Forecast(book, QStringLiteral("LIVEEXPENSE")) != without);
        QVERIFY(categories->DeleteCategory(pets->ID(), 0));
        // Deleting a category edits the living expense behind the scenes, so it must mark that
        // module itself. Otherwise the next rebuild would keep the old amount.
        QCOMPARE(StaleFlags(book), QStringList{QStringLiteral("LIVEEXPENSE")});
        Rebuild(book);
        QCOMPARE(Forecast(book, QStringLiteral("LIVEEXPENSE")), without);
    }

    // A rebuild that fails leaves the forecast and the flags as they were.
    void failedRebuildChangesNothing()
    {
        VtTestBook book;
        AddSalary(book.Global(), "50000", "0", Day(2015, 1, 1), Day(2018, 1, 1));
        Rebuild(book);
        const QStringList before = Forecast(book);
        // This marks INCOME and would add a second set of income rows if the rebuild succeeded, so
        // any rows left behind by a half-done rebuild show up in the comparison.
        AddSalary(book.Global(), "1000", "0", Day(2015, 1, 1), Day(2018, 1, 1));
        // The table is missing when the rebuild comes to the expense changes, which makes it fail
        // part-way.
        book->ExecSql(QStringLiteral("DROP TABLE CFPAdjustExpense"));
        TCFP cfp;
        QVERIFY_THROWS_EXCEPTION(EVtError, cfp.ReForecast());
        QCOMPARE(Forecast(book), before);
        // The flag has to survive the failure, since it is what makes a later rebuild take up the
        // second salary.
        QCOMPARE(StaleFlags(book), QStringList{QStringLiteral("INCOME")});
    }

    // The yearly figures the pages read.
    void reading()
    {
        VtTestBook book;
        AddSalary(book.Global(), "50000", "0", Day(2015, 1, 1), Day(2017, 1, 1));
        AddOtherIncome(book.Global(), "1000", "0", 0, "0", Day(2016, 1, 1));
        AddStage(book.Global(), Day(2016, 9, 1), 1, "3000", "0");
        AddLiving(book.Global(), kFood, "1000");
        SetInflation("0");
        Rebuild(book);
        // The surplus is income less both kinds of cost: 50000 - 12000 = 38000 for 2015, and 51000
        // - 12000 - 3000 = 36000 for 2016.
        QCOMPARE(Years(CFPNetSurplusByYear()), (QStringList{"2015:38000", "2016:36000"}));
        QCOMPARE(Years(CFPIncomeByYear()), (QStringList{"2015:50000", "2016:51000"}));
        // Costs are stored as negative rows, but these functions return them as positive amounts.
        QCOMPARE(Years(CFPExpenseByYear()), (QStringList{"2015:12000", "2016:15000"}));
        QCOMPARE(Years(CFPSalaryByYear()), (QStringList{"2015:50000", "2016:50000"}));
        QCOMPARE(Years(CFPOtherIncomeByYear()), QStringList{"2016:1000"});
        QCOMPARE(Years(CFPLiveExpenseByYear()), (QStringList{"2015:12000", "2016:12000"}));
        QCOMPARE(Years(CFPEducationByYear()), QStringList{"2016:3000"});
        // Both ends of the range are included, and years without a forecast are left out, not
        // filled with 0: 2017 to 2020 give no entries.
        QCOMPARE(Years(CFPNetSurplusInYears(2016, 2020)), QStringList{"2016:36000"});
        QCOMPARE(Years(CFPIncomeInYears(2010, 2015)), QStringList{"2015:50000"});
        QCOMPARE(Years(CFPExpenseInYears(2016, 2016)), QStringList{"2016:15000"});
    }
};

VT_TEST_CLASS(TestFamilyPlanItems)
VT_TEST_CLASS(TestFamilyPlanForecast)
#include "tst_familyplan.moc"
