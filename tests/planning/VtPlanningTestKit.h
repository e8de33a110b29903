// Shared pieces of the planning tests: a book with the ledger and planning
// layers registered, a cash account, and plans built the way the pages build
// them (appended to the plan list, then stored).
#pragma once

#include "VtAlert.h"
#include "VtLedger.h"
#include "VtLedgerTestKit.h"
#include "VtPlan.h"
#include "VtPlanning.h"
#include "VtTestKit.h"

namespace plantest {

using namespace ledgertest;
using vttest::THomeRedirect;

constexpr int kMeals = 240001002; // 早午晚餐, expense

inline void RegisterLayers()
{
    VtRegisterLedger();
    VtRegisterPlanning();
}

inline TSchedule *Plans(TGlobalObject *global)
{
    return static_cast<TSchedule *>(global->PlanList());
}

inline TAlertMaster *Alerts(TGlobalObject *global)
{
    return static_cast<TAlertMaster *>(global->AlertList());
}

// An expense of the account against 早午晚餐 as a plan's template.
inline TScheduleItem *NewPlan(TGlobalObject *global, const QString &name, int acctId, const TDateTime &begin,
                              int execWay = 1, const char *amount = "100", TTranType type = ttExpense)
{
    TScheduleItem *plan = Plans(global)->Add<TScheduleItem>();
    plan->SetName(name);
    plan->SetBeginDate(begin);
    plan->SetExecWay(execWay);
    TTransact *t = plan->PlanRecord();
    t->SetTranType(type);
    t->SetAcctIDA(acctId);
    t->SetCategoryID(kMeals);
    t->SetCreditA(Amount(amount));
    return plan;
}

inline void Store(TGlobalObject *global, TScheduleItem *plan)
{
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("Store"), [&] { plan->Add(); });
}

// The dates of the plan's transactions, in date order.
inline QStringList EnteredDates(VtTestBook &book, int planId)
{
    QStringList dates;
    for (const QString &row : Rows(book, QStringLiteral("SELECT substr(TranDate,1,10) FROM TranRecord WHERE PlanID=:P ORDER BY TranDate"),
                                   QVariantList{planId}))
        dates << row;
    return dates;
}

inline QString PlanDates(VtTestBook &book, int planId)
{
    return Rows(book, QStringLiteral("SELECT substr(LastDate,1,10),substr(NextDate,1,10),EndFlag FROM PlanList WHERE PlanID=:P"),
                QVariantList{planId})
        .value(0);
}

} // namespace plantest

#include "VtBudgetGoalBase.h"
#include "VtTransact.h"

namespace plantest {

// Goal and budget lists with fixed figures in place of the real models, for
// the books opened while the holder lives: the alert texts and switches are
// checked against known balances and month sums.
class TFakeGoal : public TGoalItemBase
{
public:
    Money GetBalance() override { return Balance; }
    bool Ended() const override { return EndFlag; }
    Money Balance;
    bool EndFlag = false;
};

class TFakeBudget : public TBudgetItemBase
{
public:
    int BudgetYear() const override { return Year; }
    Money GetActualMonthSum(int month) override { return month == Month ? Actual : Money(); }
    Money GetBudgetMonthSum(int month) override { return month == Month ? Budgeted : Money(); }
    int Year = 2024;
    int Month = 3;
    Money Actual;
    Money Budgeted;
};

class FakeGoalsAndBudgets
{
    struct Figure
    {
        int id;
        QString name;
        int year, month;
        Money actual, budgeted;
        bool ended = false;
    };

public:
    FakeGoalsAndBudgets()
    {
        auto goals = m_goals;
        auto budgets = m_budgets;
        TGlobalObject::RegisterListFactory(TGlobalList::GoalList, [goals](TGlobalObject &) -> std::unique_ptr<TPersistent> {
            auto list = std::make_unique<TGoalListBase>();
            for (const Figure &f : *goals) {
                auto *item = list->Add<TFakeGoal>();
                item->SetID(f.id);
                item->SetName(f.name);
                item->Balance = f.actual;
                item->EndFlag = f.ended;
            }
            return list;
        });
        TGlobalObject::RegisterListFactory(TGlobalList::BudgetList, [budgets](TGlobalObject &) -> std::unique_ptr<TPersistent> {
            auto list = std::make_unique<TBudgetListBase>();
            for (const Figure &f : *budgets) {
                auto *item = list->Add<TFakeBudget>();
                item->SetID(f.id);
                item->SetName(f.name);
                item->Year = f.year;
                item->Month = f.month;
                item->Actual = f.actual;
                item->Budgeted = f.budgeted;
            }
            return list;
        });
    }
    // Puts the planning layer's own lists back.
    ~FakeGoalsAndBudgets()
    {
        TGlobalObject::RegisterListFactory(TGlobalList::GoalList, TGlobalListFactory());
        TGlobalObject::RegisterListFactory(TGlobalList::BudgetList, TGlobalListFactory());
        VtRegisterPlanning();
    }
    void AddGoal(int id, const QString &name, const char *balance, bool ended = false)
    {
        m_goals->push_back({id, name, 0, 0, Amount(balance), Money(), ended});
    }
    void AddBudget(int id, const QString &name, int year, int month, const char *actual, const char *budgeted)
    {
        m_budgets->push_back({id, name, year, month, Amount(actual), Amount(budgeted)});
    }

private:
    std::shared_ptr<std::vector<Figure>> m_goals = std::make_shared<std::vector<Figure>>();
    std::shared_ptr<std::vector<Figure>> m_budgets = std::make_shared<std::vector<Figure>>();
};

// Posts an expense of the account against 早午晚餐.
inline void PostExpense(TGlobalObject *global, int acctId, const char *amount, const TDateTime &date)
{
    TExpenseTransact t(global);
    t.SetTranDate(date);
    t.SetAcctIDA(acctId);
    t.SetCategoryID(kMeals);
    t.SetCreditA(Amount(amount));
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("PostExpense"), [&] { QVERIFY(t.Add()); });
}

// "kind|text|keep-to date|min|max" of the pool rows from the given ID on.
inline QStringList PoolRows(VtTestBook &book, int fromId = 0)
{
    return Rows(book, QStringLiteral("SELECT AlertType,Detail,substr(KeepToDate,1,10),MinValue,MaxValue FROM AlertPool"
                                     " WHERE ID>=:F ORDER BY ID"),
                QVariantList{fromId});
}

inline TAlertMsg Msg(TAlertType type, int objeId, int currId, const char *amount, const TDateTime &date)
{
    TAlertMsg m;
    m.AlertType = type;
    m.ObjecID = objeId;
    m.CurrID = currId;
    m.Amount = Amount(amount);
    m.TranDate = date;
    return m;
}

} // namespace plantest

#include "VtFixtureBook.h"

#include <functional>

namespace plantest {

// The message of the error the work raises, '' when it raises none.
inline QString RaisedMessage(const std::function<void()> &work)
{
    try {
        work();
    } catch (const EVtError &e) {
        return e.Message();
    }
    return QString();
}

// A copy of the fixture book (see tests/common/VtFixtureBook.h), opened as
// the open book while it lives, so a test may change it freely. The fixture
// is built once per test class; today stays pinned to 2015-01-15 while it
// lives.
class FixtureCopy
{
public:
    explicit FixtureCopy(const QString &fixtureFile)
    {
        m_path = m_dir.path() + QStringLiteral("/copy.vtb");
        if (!QFile::copy(fixtureFile, m_path))
            qFatal("cannot copy the fixture book %s", qPrintable(fixtureFile));
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        Open();
    }
    ~FixtureCopy() { Close(); }
    void Reopen()
    {
        Close();
        Open();
    }
    TGlobalObject *G() const { return m_global.get(); }
    TGlobalObject *operator->() const { return m_global.get(); }
    int Acct(const QString &name) const
    {
        return NullToInt(m_global->SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName=:N"),
                                               QVariantList{name}));
    }
    int Category(const QString &name) const
    {
        return NullToInt(m_global->SqlOneValue(
            QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName=:N"), QVariantList{name}));
    }

private:
    void Open()
    {
        m_global = std::make_unique<TGlobalObject>();
        m_global->OpenDB(m_path);
        SetVtGlobalObject(m_global.get());
    }
    void Close()
    {
        if (VtGlobalObject() == m_global.get())
            SetVtGlobalObject(nullptr);
        m_global.reset();
    }
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<TGlobalObject> m_global;
};

// The fixture book, built once per test class into a folder of its own and
// closed again, for FixtureCopy.
class FixtureSource
{
public:
    FixtureSource()
    {
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/fixture.vtb"));
        m_book->Close();
    }
    QString File() const { return m_book->FileName(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};

} // namespace plantest
