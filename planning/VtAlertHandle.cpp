// The alert service: one request in, zero or more pool rows out; the scans
// run at book opening; deferral of a raised alert to next month.
//
// Switches and thresholds are held in memory so that a posted ledger line
// that matches no threshold costs no query.
#include "VtAlert.h"

#include "VtAccount.h"
#include "VtBudgetGoalBase.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtPlan.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAlert, "vantrel.alert")

namespace {

const QString kHigh = QStringLiteral("，已超过最大提醒限额");
const QString kLow = QStringLiteral("，已低于最小提醒限额");

QString NameIn(TVtCollection *list, int id)
{
    return list ? list->GetNameByID(id) : QString();
}

TGoalListBase *GoalList(TGlobalObject &global)
{
    auto *list = dynamic_cast<TGoalListBase *>(global.List(TGlobalList::GoalList));
    if (!list)
        qCDebug(lcAlert) << "no goal list registered; goal alerts are not checked";
    return list;
}

TBudgetListBase *BudgetList(TGlobalObject &global)
{
    auto *list = dynamic_cast<TBudgetListBase *>(global.List(TGlobalList::BudgetList));
    if (!list)
        qCDebug(lcAlert) << "no budget list registered; budget alerts are not checked";
    return list;
}

// A date text as typed by the user (birthdays, goal dates), through the
// tolerant parser; empty when unreadable.
std::optional<TDateTime> ReadDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return TextToDateTime(text).DateOnly();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The next day of a yearly date (its month and day) on or after today:
// this year's, or next year's once this year's has passed, so a birthday on
// 1 January is near in the last days of December. 29 February falls on 28
// February in other years.
TDateTime NextYearlyDay(const TDateTime &date, const TDateTime &today)
{
    TDateTime day;
    for (const int year : {today.Year(), today.Year() + 1}) {
        day = SafeEncodeDate(quint16(year), quint16(date.Month()),
                             quint16(qMin(date.Day(), QDate(year, date.Month(), 1).daysInMonth())));
        if (day >= today)
            break;
    }
    return day;
}

} // namespace

// One request with its admitting switch and the threshold being tested.
struct TAlertMaster::TRequest
{
    TAlertMsg msg;
    int keepList = 0;
    bool ownSwitch = false;
    bool raised = false;
    // the current threshold; none for the checks without thresholds
    const TAlertItem *threshold = nullptr;
    Money maxValue;
    // what a category alert is about: the category (the posted line's own or
    // an ancestor's) and its month ("YYYY-MM"), which a deferral reads
    int objectId = 0;
    QString month;
};

bool TAlertMaster::Raise(TRequest &request, TAlertType raisedType, const QString &text)
{
    TGlobalObject &global = Global();
    const TDateTime today = TDateTime::Today();
    const TAlertMsg &msg = request.msg;
    // One of these a thing and day: a card reminder comes once a day
    // however often the book is opened, like a plan's or a birthday's.
    if ((raisedType == alPlan || raisedType == alEvent || raisedType == alBirthDay || raisedType == alFollowUp
         || raisedType == alOverDraft)
        && RaisedToday(raisedType, request.objectId ? request.objectId : msg.ObjecID))
        return false;
    TAlertPoolItem *row = FAlertPool->NewItem();
    row->SetAlertType(raisedType);
    row->SetAlertDate(today);
    row->SetCurrID(msg.CurrID);
    row->SetActualValue(msg.Amount);
    row->SetDetail(text);
    row->SetUserKnown(false);
    row->SetObjectID(request.objectId ? request.objectId : msg.ObjecID);
    const TAlertItem *t = request.threshold;
    row->SetMinValue(t ? t->MinValue() : Money());
    row->SetMaxValue(t ? t->MaxValue() : request.maxValue);
    row->SetFlag(!request.month.isEmpty() ? request.month : t ? t->Flag() : QString());
    row->SetValueType(t ? t->ValueType() : 0);
    row->SetComment(t ? t->Comment() : QString());
    row->SetKeepToDate(today.AddDays(request.keepList));
    try {
        row->Add();
    } catch (...) {
        FAlertPool->Delete(row->Index());
        throw;
    }
    const int poolId = row->ID();
    if (global.InTrans()) {
        // The row goes with a rollback of the poster's transaction.
        TAlertPool *pool = FAlertPool.get();
        global.OnTransEnd([pool, poolId, alive = FAlive](bool committed) {
            if (!committed && *alive)
                pool->DeleteByID(poolId);
        });
    }
    request.raised = true;
    const bool inForce = !t || TDateTime::Now() > t->BeginDate();
    if (inForce && today != FPauseDay && OnAlertMessage)
        OnAlertMessage(this, raisedType, poolId);
    return true;
}

bool TAlertMaster::RaisedSince(TAlertType kind, int objectId, const TDateTime &day)
{
    return NullToInt(Global().SqlOneValue(
               QStringLiteral("SELECT Count(id) FROM AlertPool WHERE AlertType=:AlertType AND Date(AlertDate)>=:AlertDate"
                              " AND ObjectID=:ObjeID"),
               QVariantList{int(kind), day.ToDateText(), objectId}))
           > 0;
}

bool TAlertMaster::RaisedToday(TAlertType kind, int objectId)
{
    // Date() of the stored text compares with the ten-character day.
    return NullToInt(Global().SqlOneValue(
               QStringLiteral("SELECT Count(id) FROM AlertPool WHERE  AlertType=:AlertType AND Date(AlertDate)=:AlertDate"
                              " AND ObjectID=:ObjeID"),
               QVariantList{int(kind), TDateTime::Today().ToDateText(), objectId}))
           > 0;
}

bool TAlertMaster::HandleAlertMessage(const TAlertMsg &alertMsg)
{
    TRequest request;
    request.msg = alertMsg;
    const TAlertType kind = alertMsg.AlertType;
    TAlertMasterItem *sw = FindSwitch(kind, true);
    request.ownSwitch = sw != nullptr;
    if (!sw && kind == alInex)
        sw = FindSwitch(alBudget, true);
    if (!sw && kind == alBalance)
        sw = FindSwitch(alGoal, true);
    if (!sw)
        return false;
    request.keepList = sw->KeepList();

    switch (kind) {
    case alPlan:
    case alEvent:
        CheckPlan(request);
        break;
    case alBirthDay:
        CheckBirthDay(request);
        break;
    case alFollowUp:
        Raise(request, alFollowUp, alertMsg.ParamA + alertMsg.ParamB);
        break;
    default:
        break;
    }

    const TDateTime today = TDateTime::Today();
    // A line on a sub-category is a line of its parent too: the parent's
    // thresholds and budget rows are tested as well.
    const QList<int> objects = kind == alInex ? CategoryChain(alertMsg.ObjecID) : QList<int>{alertMsg.ObjecID};
    const auto inForce = [&](const TAlertItem *t) {
        return objects.contains(t->ObjectID()) && t->AlertType() == kind && today >= t->BeginDate().DateOnly();
    };
    bool budgetChecked = false;
    // A category's thresholds hold its month total in the base currency,
    // whatever the currency of the line that moved it.
    bool anyInForce = false;
    for (int i = 0; i < FAlert->Count() && !anyInForce; ++i)
        anyInForce = inForce(FAlert->GetItem(i));
    if (kind == alBalance && anyInForce)
        AccountValueRequest(request.msg);
    // The loop may raise rows but never changes the thresholds.
    for (int i = 0; i < FAlert->Count() && anyInForce; ++i) {
        const TAlertItem *t = FAlert->GetItem(i);
        if (!inForce(t) || (kind != alInex && t->CurrID() != request.msg.CurrID))
            continue;
        request.threshold = t;
        switch (kind) {
        case alBalance:
            if (request.ownSwitch)
                CheckBalanceLimits(request);
            for (int g = 0; g < FAlert->Count(); ++g)
                if (FAlert->GetItem(g)->AlertType() == alGoal) {
                    request.threshold = FAlert->GetItem(g);
                    CheckGoal(request);
                }
            break;
        case alOverDraft:
            Raise(request, alOverDraft,
                  NameIn(AcctList(Global()), alertMsg.ObjecID) + QStringLiteral("本账单月已消费")
                      + AlertNumberText(alertMsg.Amount.Abs()) + QStringLiteral("，别忘了及时还款啊！"));
            break;
        case alCurrency:
        case alSecurity:
        case alOpenFund:
        case alGold:
            CheckPriceLimits(request);
            break;
        case alGoal:
            CheckGoal(request);
            break;
        case alInex:
            if (request.ownSwitch)
                CheckMonthLimit(request, t->ObjectID());
            request.threshold = nullptr;
            // one budget test per line, whichever thresholds matched
            if (!budgetChecked)
                CheckBudget(request);
            budgetChecked = true;
            break;
        case alBudget:
            CheckBudget(request);
            break;
        default:
            break;
        }
    }
    request.threshold = nullptr;
    if (kind == alInex && request.ownSwitch)
        CheckCategoryBudget(request, objects);
    return request.raised;
}

QList<int> TAlertMaster::CategoryChain(int categoryId)
{
    QList<int> chain{categoryId};
    TInexCategory *categories = Global().InexCategoryList();
    for (auto *c = categories ? dynamic_cast<TInexCategoryItem *>(categories->FindItemID(categoryId)) : nullptr;
         c && c->ParentID() != 0 && !chain.contains(c->ParentID());
         c = dynamic_cast<TInexCategoryItem *>(categories->FindItemID(c->ParentID())))
        chain << c->ParentID();
    return chain;
}

// An account's thresholds hold the balance the account list shows, in the
// account's currency: a multi-currency account posts the balance of one of
// its currencies and a holding account the trade's money, so the request
// takes the account's whole value instead.
void TAlertMaster::AccountValueRequest(TAlertMsg &msg)
{
    TAccount *accounts = AcctList(Global());
    const TAcctBasicItem *acct = accounts ? accounts->FindItemID(msg.ObjecID) : nullptr;
    if (!acct || (msg.CurrID == acct->CurrID() && !TAcctBasicItem::IsMultiHoldKind(acct->AcctType())))
        return;
    msg.CurrID = acct->CurrID();
    msg.Amount = acct->Balance();
}

void TAlertMaster::CheckPlan(TRequest &request)
{
    auto *plans = dynamic_cast<TSchedule *>(Global().PlanList());
    auto *plan = plans ? static_cast<TScheduleItem *>(plans->FindItemID(request.msg.ObjecID)) : nullptr;
    if (!plan || !(TDateTime::Now() > plan->GetAlertBeginDate()))
        return;
    if (request.msg.AlertType == alPlan)
        Raise(request, alPlan, plan->Name() + QStringLiteral("计划就要到下次执行日期") + AlertDateText(plan->NextDate()));
    else
        Raise(request, alEvent, QStringLiteral("请别忘记") + AlertDateText(plan->NextDate()) + plan->Name());
}

void TAlertMaster::CheckBirthDay(TRequest &request)
{
    const TAlertMsg &msg = request.msg;
    const std::optional<TDateTime> date = ReadDate(msg.ParamA);
    if (!date)
        return;
    const TDateTime today = TDateTime::Today();
    if (NextYearlyDay(*date, today) > today.AddDays(3))
        return;
    Raise(request, alBirthDay,
          NameIn(Global().ContactList(), msg.ObjecID) + QStringLiteral("的") + msg.ParamA + msg.ParamB
              + QStringLiteral("快到了！"));
}

void TAlertMaster::CheckBalanceLimits(TRequest &request)
{
    const TAlertMsg &msg = request.msg;
    const TAlertItem *t = request.threshold;
    const QString head = NameIn(AcctList(Global()), msg.ObjecID) + QStringLiteral("余额为")
        + NameIn(Global().CurrencyList(), msg.CurrID) + AlertNumberText(msg.Amount);
    if (!t->MaxValue().IsZero() && msg.Amount > t->MaxValue())
        Raise(request, alBalance, head + kHigh + AlertNumberText(t->MaxValue()));
    if (!t->MinValue().IsZero() && msg.Amount < t->MinValue())
        Raise(request, alBalance, head + kLow + AlertNumberText(t->MinValue()));
}

void TAlertMaster::CheckPriceLimits(TRequest &request)
{
    const TAlertMsg &msg = request.msg;
    const TAlertItem *t = request.threshold;
    TGlobalObject &global = Global();
    TVtCollection *objects = nullptr;
    switch (msg.AlertType) {
    case alCurrency: objects = global.CurrencyList(); break;
    case alSecurity: objects = global.SecurityList(); break;
    case alOpenFund: objects = global.OpenFundList(); break;
    default: objects = global.GoldList(); break;
    }
    const QString head = NameIn(objects, msg.ObjecID) + AlertDateText(msg.TranDate)
        + (msg.AlertType == alOpenFund ? QStringLiteral("净值为") : QStringLiteral("价格为")) + AlertNumberText(msg.Amount);
    if (!t->MaxValue().IsZero() && msg.Amount > t->MaxValue())
        Raise(request, msg.AlertType, head + kHigh + AlertNumberText(t->MaxValue()));
    else if (!t->MinValue().IsZero() && msg.Amount < t->MinValue())
        Raise(request, msg.AlertType, head + kLow + AlertNumberText(t->MinValue()));
}

void TAlertMaster::CheckGoal(TRequest &request)
{
    const TAlertItem *t = request.threshold;
    const std::optional<TDateTime> until = ReadDate(t->Flag());
    if (!until) {
        qCDebug(lcAlert) << "goal threshold" << t->ID() << "has no readable date; skipped";
        return;
    }
    // A posting asks until the date; the scan of reminder dates
    // (AlertGoalDates) asks on the first opening on or after it. Quiet until
    // the month a deferral set.
    const bool dateScan = request.msg.AlertType == alGoal;
    if ((!dateScan && TDateTime::Today() > *until) || TDateTime::Today() < t->BeginDate().DateOnly())
        return;
    TGoalListBase *goals = GoalList(Global());
    auto *goal = goals ? dynamic_cast<TGoalItemBase *>(goals->FindItemID(t->ObjectID())) : nullptr;
    if (!goal) {
        if (goals)
            qCDebug(lcAlert) << "goal" << t->ObjectID() << "is not in the goal list; skipped";
        return;
    }
    if (goal->Ended())
        return;
    const Money balance = goal->GetBalance();
    if (t->MaxValue() > balance) {
        // The row names the goal, whatever account's balance asked: a
        // deferral and the goal's deletion find it by that.
        request.objectId = goal->ID();
        Raise(request, alGoal,
              goal->Name() + QStringLiteral("在") + t->Flag() + QStringLiteral("日完成") + AlertNumberText(balance)
                  + QStringLiteral("，未能达到提醒金额") + AlertNumberText(t->MaxValue()));
        request.objectId = 0;
    }
}

void TAlertMaster::CheckMonthLimit(TRequest &request, int categoryId)
{
    const TAlertMsg &msg = request.msg;
    const TAlertItem *t = request.threshold;
    if (t->MaxValue().IsZero())
        return;
    auto *category = dynamic_cast<TInexCategoryItem *>(Global().InexCategoryList()->FindItemID(categoryId));
    if (!category)
        return;
    const Money total = category->MonthSum(msg.TranDate);
    if (total > t->MaxValue()) {
        RaiseCategoryMonth(request, categoryId,
                           category->Name() + QString::number(msg.TranDate.Month()) + QStringLiteral("月份合计为")
                               + AlertNumberText(total) + kHigh + AlertNumberText(t->MaxValue()));
    }
}

void TAlertMaster::RaiseCategoryMonth(TRequest &request, int categoryId, const QString &text)
{
    request.objectId = categoryId;
    request.month = request.msg.TranDate.ToDateText().left(7);
    Raise(request, alInex, text);
    request.objectId = 0;
    request.month.clear();
}

void TAlertMaster::CheckBudget(TRequest &request)
{
    const TAlertMsg &msg = request.msg;
    const int year = msg.TranDate.Year();
    const TAlertItem *t = request.threshold;
    TBudgetListBase *budgets = nullptr;
    auto budgetOf = [&](const TAlertItem *item) -> TBudgetItemBase * {
        auto *b = budgets ? dynamic_cast<TBudgetItemBase *>(budgets->FindItemID(item->ObjectID())) : nullptr;
        return b && b->BudgetYear() == year ? b : nullptr;
    };
    if (!t) {
        // From a category request: the last budget threshold of that year.
        bool any = false;
        for (int i = 0; i < FAlert->Count() && !any; ++i)
            any = FAlert->GetItem(i)->AlertType() == alBudget;
        if (!any)
            return;
        budgets = BudgetList(Global());
        for (int i = 0; i < FAlert->Count(); ++i)
            if (FAlert->GetItem(i)->AlertType() == alBudget && budgetOf(FAlert->GetItem(i)))
                t = FAlert->GetItem(i);
        if (!t)
            return;
        request.threshold = t;
    } else {
        budgets = BudgetList(Global());
    }
    TBudgetItemBase *budget = budgetOf(t);
    // Quiet until the month a deferral set.
    if (!budget || TDateTime::Today() < t->BeginDate().DateOnly())
        return;
    const int m = msg.TranDate.Month();
    const Money actual = budget->GetActualMonthSum(m);
    const Money budgeted = budget->GetBudgetMonthSum(m);
    if (budgeted.IsZero())
        return; // no ratio to a month without a budget
    // actual / budgeted x 100 >= MaxValue, exactly
    const __int128 lhs = __int128(actual.Raw()) * 1000000;
    const __int128 rhs = __int128(t->MaxValue().Raw()) * budgeted.Raw();
    if (budgeted > Money() ? lhs >= rhs : lhs <= rhs) {
        // The row names the budget, not the category whose line asked.
        request.objectId = budget->ID();
        Raise(request, alBudget,
              QStringLiteral("本月预算收支余额") + AlertNumberText(actual) + QStringLiteral("，已超过预算") + budget->Name()
                  + AlertNumberText(budgeted) + QStringLiteral("的提醒比例") + AlertNumberText(t->MaxValue())
                  + QStringLiteral("%"));
        request.objectId = 0;
    }
}

void TAlertMaster::CheckCategoryBudget(TRequest &request, const QList<int> &categories)
{
    const TAlertMsg &msg = request.msg;
    const int year = msg.TranDate.Year();
    const int m = msg.TranDate.Month();
    // Only a budget of that year can have a line for the category.
    TGlobalObject &global = Global();
    TBudgetListBase *budgets = BudgetList(global);
    if (!budgets || !budgets->BudgetOfYear(year))
        return;
    // The rows of the category and of its ancestors, each for an expense
    // category without a threshold of its own and not deferred past today.
    QString marks;
    QVariantList params{year};
    for (int i = 0; i < categories.size(); ++i) {
        marks += (i ? QStringLiteral(",:C") : QStringLiteral(":C")) + QString::number(i);
        params << categories.at(i);
    }
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("SELECT C.CategoryID,C.CategoryName,Month") + QString::number(m)
            + QStringLiteral(",B.AlertBeginDate FROM BudgetList A,BudgetItem B,InexCategory C WHERE A.BudgetYear=:BudgetYear"
                             " AND B.CategoryID IN (") + marks
            + QStringLiteral(") AND C.CategoryType=1 AND A.BudgetID=B.BudgetID AND B.CategoryID=C.CategoryID AND Not Exists"
                             " (SELECT ID FROM AlertSetItem WHERE AlertSetItem.AlertType=8 AND"
                             " AlertSetItem.ObjectID=B.CategoryID)"),
        params);
    struct TLine
    {
        int id;
        QString name;
        Money budget;
        TDateTime quietUntil;
    };
    std::vector<TLine> lines;
    for (q->First(); !q->Eof(); q->Next())
        lines.push_back({NullToInt(q->Fields(0).Value()), NullToStr(q->Fields(1).Value()),
                         NullToCurr(q->Fields(2).Value()).Abs(), NullToDate(q->Fields(3).Value())});
    global.CloseSql(q);
    // the line's own category first, then its parent
    std::stable_sort(lines.begin(), lines.end(), [&](const TLine &a, const TLine &b) {
        return categories.indexOf(a.id) < categories.indexOf(b.id);
    });
    const TDateTime today = TDateTime::Today();
    for (const TLine &line : lines) {
        // 本月不提醒 moved the row's alert date to next month's first day.
        if (line.budget.IsZero() || today < line.quietUntil.DateOnly())
            continue;
        auto *category = dynamic_cast<TInexCategoryItem *>(global.InexCategoryList()->FindItemID(line.id));
        if (!category)
            continue;
        const Money total = category->MonthSum(msg.TranDate);
        if (!(total > line.budget))
            continue;
        request.maxValue = line.budget;
        RaiseCategoryMonth(request, line.id,
                           line.name + QString::number(m) + QStringLiteral("月份合计为") + AlertNumberText(total)
                               + QStringLiteral("，已超过") + AlertNumberText(line.budget) + QStringLiteral("预算！"));
        request.maxValue = Money();
    }
}

// --- scans at book opening -------------------------------------------------------------

int TAlertMaster::AlertPayCard()
{
    TGlobalObject &global = Global();
    const TDateTime today = TDateTime::Today();
    int posted = 0;
    std::vector<const TAlertItem *> due;
    for (int i = 0; i < FAlert->Count(); ++i)
        if (FAlert->GetItem(i)->AlertType() == alOverDraft && FAlert->GetItem(i)->BeginDate().DateOnly() <= today)
            due.push_back(FAlert->GetItem(i));
    for (const TAlertItem *t : due) {
        const int days = int(t->MaxValue().Trunc());
        auto *card = dynamic_cast<TAcctCardItem *>(AcctList(global)->FindItemID(t->ObjectID()));
        if (!card || card->WriteOff() || card->AcctType() != 50)
            continue;
        const TDateTime payDay = card->GetCurrentPayDay().DateOnly();
        const Money shouldPay = card->GetShouldPay();
        if (!(shouldPay > Money()) || (!t->MinValue().IsZero() && shouldPay.Abs() < t->MinValue().Abs()))
            continue;
        if (!(today < payDay) || today < payDay.AddDays(-days))
            continue;
        TAlertMsg msg;
        msg.TranDate = today;
        msg.AlertType = alOverDraft;
        msg.ObjecID = card->ID();
        msg.CurrID = card->CurrID();
        msg.Amount = shouldPay;
        HandleAlertMessage(msg);
        ++posted;
    }
    return posted;
}

int TAlertMaster::AlertGoalDates()
{
    const TDateTime today = TDateTime::Today();
    // Goals whose reminder date has come, whether or not any of their
    // accounts has a balance limit that would ask on a posting: a book not
    // opened on the day hears of it at the next opening.
    struct TDue
    {
        int goalId, currId;
        TDateTime until;
    };
    std::vector<TDue> due;
    for (int i = 0; i < FAlert->Count(); ++i) {
        const TAlertItem *t = FAlert->GetItem(i);
        if (t->AlertType() != alGoal)
            continue;
        const std::optional<TDateTime> until = ReadDate(t->Flag());
        if (until && *until <= today)
            due.push_back({t->ObjectID(), t->CurrID(), *until});
    }
    int posted = 0;
    for (const auto &[goalId, currId, until] : due) {
        // Once: a later opening finds the alert raised since the date.
        if (RaisedSince(alGoal, goalId, until))
            continue;
        TAlertMsg msg;
        msg.TranDate = today;
        msg.AlertType = alGoal;
        msg.ObjecID = goalId;
        msg.CurrID = currId;
        if (HandleAlertMessage(msg))
            ++posted;
    }
    return posted;
}

int TAlertMaster::AlertBirthDay()
{
    TGlobalObject &global = Global();
    const TDateTime today = TDateTime::Today();
    const int year = today.Year();
    // The year stored is that of the day last reminded, which for a day in
    // early January reminded in late December is next year: a contact
    // reminded this year may still be due for next year's day.
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("SELECT A.ContactID,A.BirthDay,A.Anniversary,A.AlertBirthDay,A.AlertAnniversary,B.BirthDayYear,"
                       "B.AnniversaryYear FROM ContactDetail A,Contact B WHERE A.ContactID=B.ContactID  AND "
                       "((AlertBirthDay=:t1 and  BirthDayYear<:byear ) or (AlertAnniversary=:t2 and AnniversaryYear<:byear))"),
        QVariantList{true, year + 1, true, year + 1});
    struct TRow { int id; QString birthDay, anniversary; bool alertBirthDay, alertAnniversary; int birthDayYear, anniversaryYear; };
    std::vector<TRow> rows;
    for (q->First(); !q->Eof(); q->Next())
        rows.push_back({NullToInt(q->Fields(0).Value()), NullToStr(q->Fields(1).Value()), NullToStr(q->Fields(2).Value()),
                        NullToBool(q->Fields(3).Value()), NullToBool(q->Fields(4).Value()), NullToInt(q->Fields(5).Value()),
                        NullToInt(q->Fields(6).Value())});
    global.CloseSql(q);
    auto post = [&](int contactId, const QString &date, int remindedYear, const QString &what, const char *column) {
        const std::optional<TDateTime> read = ReadDate(date);
        // The year of the day that would be reminded now.
        const int dayYear = read ? NextYearlyDay(*read, today).Year() : year;
        if (dayYear <= remindedYear)
            return;
        TAlertMsg msg;
        msg.TranDate = today;
        msg.AlertType = alBirthDay;
        msg.ObjecID = contactId;
        msg.ParamA = date;
        msg.ParamB = what;
        if (HandleAlertMessage(msg))
            global.ExecSql(QStringLiteral("UPDATE Contact SET ") + QLatin1String(column)
                               + QStringLiteral("=:AYear WHERE ContactID=:AID"),
                           QVariantList{dayYear, contactId});
    };
    for (const TRow &row : rows) {
        if (row.alertBirthDay)
            post(row.id, row.birthDay, row.birthDayYear, QStringLiteral("生日"), "BirthDayYear");
        if (row.alertAnniversary)
            post(row.id, row.anniversary, row.anniversaryYear, QStringLiteral("纪念日"), "AnniversaryYear");
    }
    return 0;
}

int TAlertMaster::AlertFollowUp()
{
    TGlobalObject &global = Global();
    // The program's clock in the stored text form: SQLite's own "now" is UTC
    // and cannot be pinned.
    const QVariant now = ToVariant(TDateTime::Now());
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM TranFollowup  WHERE AlertedDay<AlertDate AND "
                                                  ":Now>=AlertDate AND AlertFollowup<>0"),
                                   QVariantList{now});
    struct TRow { int id; int tranId; TDateTime alertDate; QString notes; };
    std::vector<TRow> rows;
    for (q->First(); !q->Eof(); q->Next())
        rows.push_back({NullToInt(q->Value(QStringLiteral("ID"))), NullToInt(q->Value(QStringLiteral("TranID"))),
                        NullToDateTime(q->Value(QStringLiteral("AlertDate"))), NullToStr(q->Value(QStringLiteral("Notes")))});
    global.CloseSql(q);
    for (const TRow &row : rows) {
        TAlertMsg msg;
        msg.TranDate = row.alertDate;
        msg.AlertType = alFollowUp;
        msg.ObjecID = row.id;
        msg.ParamB = row.notes;
        TVtQueryPtr tran = global.OpenSql(QStringLiteral("SELECT B.TranType,(B.DebitA+B.CreditA) AS AlertAmount FROM "
                                                         "TranFollowup A,TranRecord B WHERE A.TranID=:ID AND A.TranID=B.TranID"),
                                          QVariantList{row.tranId});
        const int tranType = tran->IsEmpty() ? 0 : NullToInt(tran->Fields(0).Value());
        const QString amount = tran->IsEmpty() ? QString() : NullToStr(tran->Fields(1).Value());
        global.CloseSql(tran);
        msg.ParamA = row.alertDate.ToDateText() + QStringLiteral("的")
            + GetTranTypeName(VtEnumFromOrdinal<TTranType>(tranType).value_or(ttNone)) + QStringLiteral("交易，金额") + amount
            + QStringLiteral("，");
        global.ExecSql(QStringLiteral("UPDATE TranFollowup  SET AlertedDay=:Now WHERE ID=:ID"), QVariantList{now, row.id});
        HandleAlertMessage(msg);
    }
    AlertGoalDates();
    return int(rows.size());
}

// --- deferral ------------------------------------------------------------------------------

bool TAlertMaster::AlertCanBeDefer(int poolId)
{
    const int kind = NullToInt(
        Global().SqlOneValue(QStringLiteral("SELECT AlertType FROM AlertPool WHERE ID=:ID"), QVariantList{poolId}));
    return kind <= int(alGold);
}

bool TAlertMaster::DeferAlert(int poolId)
{
    TGlobalObject &global = Global();
    int kind = 0;
    int objectId = 0;
    QString flag;
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM AlertPool WHERE ID=:ID"), QVariantList{poolId});
    if (!q->IsEmpty()) {
        kind = NullToInt(q->Value(QStringLiteral("AlertType")));
        objectId = NullToInt(q->Value(QStringLiteral("ObjectID")));
        flag = NullToStr(q->Value(QStringLiteral("Flag")));
    }
    global.CloseSql(q);
    const TDateTime next = TVtDateTime::StartOfTheMonth(TDateTime::Today()).AddMonths(1);
    if (kind >= int(alBalance) && kind <= int(alGold)) {
        global.ExecSql(QStringLiteral("UPDATE AlertSetItem SET BeginDate=:ADate WHERE AlertType=:AType AND ObjectID=:AID"),
                       QVariantList{ToVariant(next), kind, objectId});
        for (int i = 0; i < FAlert->Count(); ++i) {
            TAlertItem *t = FAlert->GetItem(i);
            if (int(t->AlertType()) == kind && t->ObjectID() == objectId)
                t->SetBeginDate(next);
        }
        if (kind == int(alInex)) {
            // The budget of the month the alert is about (its Flag), which
            // for a record entered late is not this year's.
            TBudgetListBase *budgets = BudgetList(global);
            const int year = flag.size() >= 7 ? flag.left(4).toInt() : 0;
            if (TBudgetItemBase *budget = !budgets ? nullptr : year > 0 ? budgets->BudgetOfYear(year) : budgets->ThisYearBudget())
                global.ExecSql(QStringLiteral("UPDATE BudgetItem SET AlertBeginDate=:ADate WHERE BudgetID=:ABID AND "
                                              "CategoryID=:AID"),
                               QVariantList{ToVariant(next), budget->ID(), objectId});
        }
        return true;
    }
    if (kind == int(alPlan) || kind == int(alEvent)) {
        global.ExecSql(QStringLiteral("UPDATE PlanList SET AlertBeginDate=:ADate WHERE PlanID=:AID"),
                       QVariantList{ToVariant(next), objectId});
        return true;
    }
    return false;
}
