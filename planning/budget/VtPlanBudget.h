// Yearly budgets: one TBudgetItem per BudgetList row, its category rows in
// BudgetItem and, for a budget limited to some accounts, BudgetAcct.
//
// Amounts carry the category's sign: income positive, expense negative. A
// category row keeps its amount in every granularity at once (the periodic
// amount of its Period, calendar months 1..12 of BudgetYear whatever the
// fiscal month, quarters, half-years, the year and the month average), so
// that a screen never recomputes. Conversions keep four decimals, one
// rounding each, ties to the even neighbour.
//
// No operation opens a database transaction; callers that write several rows
// wrap them in one.
#pragma once

#include "VtBudgetGoalBase.h"
#include "VtDateValue.h"

#include <array>

class TGlobalObject;

// A category of the book is top-level when its ParentID is 0. The budget side
// of the month sums and the parent synchronisation of a save both ask here.
bool VtIsTopLevelCategory(int parentId);
// The same test on InexCategory's ParentID in SQL, for the table alias given.
QString VtTopLevelCategorySql(const QString &alias);

// The actual amounts of a date window per category, the rule of the automatic
// budget and of the budget page: every ledger line on a category that belongs
// to a transaction detail gives Credit x Price (income) or Debit x Price
// (expense), Price that of the line's currency in ObjeList; a line counts for
// its category and once more for the category's parent. One row per category
// with lines: ItemID, ParentID, CategoryType, CategoryName, GroupName,
// ListOrder, InexAttr, TotalAmount, TotalCount, ordered by InexAttr,
// CategoryType, ListOrder. Bound: :FromDate and :ToDate (VtSqlDay values);
// the window ends at :ToDate included when AEndInclusive, else before it.
QString VtBudgetActualSql(bool AEndInclusive);

// The twenty amount columns of a category row that follow its period, in
// table order: Month1..Month12, Quarter1..Quarter4, HalfYear1, HalfYear2,
// YearSum, MonthAvg.
const QStringList &VtBudgetAmountColumns();

// The twenty columns of a category row that follow its period.
struct TBudgetAmounts
{
    std::array<Money, 12> Months{};
    std::array<Money, 4> Quarters{};
    std::array<Money, 2> HalfYears{};
    Money YearSum;
    Money MonthAvg;

    // Every month the average, quarters three times and half-years six times it.
    static TBudgetAmounts Even(Money monthAvg, Money yearSum);
};

class TBudgetItem : public TBudgetItemBase
{
public:
    // Defaults: the base currency, this calendar year, the fiscal year that
    // holds today, the page's period view, all accounts.
    TBudgetItem();

    void Assign(const TPersistent &source) override;
    // Stores the BudgetList row under a new ID; the ID changes only once the
    // row is written. No category or account rows.
    void Add() override;
    // Rewrites the BudgetList row.
    void Update() override;
    // Removes the budget's rows (BudgetList, BudgetItem, BudgetAcct) and its
    // alBudget thresholds. The item stays in its list.
    void Delete() override;

    void SetBudgetWay(int ABudgetWay);
    void SetCategoryColor(int ACategoryID, int AColor);
    void SetCategoryGroup(int ACategoryID, const QString &AGroupName);
    // The category's rows and those of its sub-categories.
    void DeleteCategory(int ACategoryID);

    // Days of the budget's year: 366 when the calendar year of FromDate is a
    // leap year.
    int DaysInYear() const;
    // The period conversions of a periodic name ("每天" .. "每年"); any other
    // text converts to 0.
    Money GetMonthAvg(Money AValue, const QString &APeriod) const;
    Money GetYearSum(Money AValue, const QString &APeriod) const;
    Money CalcPeriodAvg(Money AYearValue, const QString &APeriod) const;

    // A periodic amount spread evenly; the result as SaveCustom.
    int SavePeriod(int ACategoryID, Money AValue, const QString &APeriod, bool ASyncParent);
    // Saves one category's row: 1 when only that row changed, 2 when its
    // parent row followed (the screens reload the whole budget then). The
    // split names take the months ("分月"), quarters ("分季度"), half-years
    // ("分半年") or the year ("分年") of AAmounts; a periodic name takes its
    // month average and year sum only. With ASyncParent, a sub-category's
    // parent row moves by the difference between the new and the old row.
    int SaveCustom(int ACategoryID, Money AAmount, const QString &APeriod, const TBudgetAmounts &AAmounts,
                   bool ASyncParent);

    // Budgeted net of a month over the top-level rows (income positive,
    // expense negative).
    Money GetBudgetMonthSum(int AMonth) override;
    // Actual net of a month in the base currency: every ledger line of a
    // category with a row here, sub-categories included.
    Money GetActualMonthSum(int AMonth) override;
    // Budgeted income, budgeted expense (a positive figure), actual income and
    // actual expense of a month.
    void CalcMonthSum(int AMonth, Money &ABIn, Money &ABEx, Money &AAIn, Money &AAEx);

    int BudgetYear() const override { return FBudgetYear; }
    void SetBudgetYear(int value) { FBudgetYear = value; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    const TDateTime &FromDate() const { return FFromDate; }
    void SetFromDate(const TDateTime &value) { FFromDate = value; }
    const TDateTime &EndDate() const { return FEndDate; }
    void SetEndDate(const TDateTime &value) { FEndDate = value; }
    int BudgetWay() const { return FBudgetWay; }
    int AcctWay() const { return FAcctWay; }
    void SetAcctWay(int value) { FAcctWay = value; }
    bool ShowGroup() const { return FShowGroup; }
    void SetShowGroup(bool value) { FShowGroup = value; }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }

    TGlobalObject &Global() const;

    // The category tree changed under the budget. A category that moves from
    // one parent to another (0: the first level) keeps its row; the old
    // parent's row gives its amounts up and the new parent's row takes them
    // (a new parent without a row gets one), so a parent row is again its
    // own share and its children's rows.
    void FollowMove(int ACategoryID, int AOldParentID, int ANewParentID);
    // The source's records went to the target: the source's own share (its
    // row less its children's rows) leaves it and its parent and goes to
    // the target and the target's parent (rows made where missing). A source
    // without budgeted children loses its row.
    void FollowMerge(int ASourceID, int ATargetID);

private:
    friend class TBudget;
    struct TStoredRow
    {
        bool Exists = false;
        Money Amount;
        QString Period;
        std::array<Money, 20> Values{};
    };
    TStoredRow ReadRow(int ACategoryID);
    // Adds ADelta to the twenty columns of the category's row. The periodic
    // amount follows when APeriod, the period of what moved, is the row's own
    // periodic name; otherwise the row becomes "分月". A missing row is made
    // when AMake, with APeriod and AAmount, else nothing happens.
    void ShiftRow(int ACategoryID, const std::array<Money, 20> &ADelta, const QString &APeriod, Money AAmount,
                  bool AMake);
    // Writes the category's row: a new one in the group and list order
    // given, or the stored one rewritten.
    void InsertRow(int ACategoryID, Money AAmount, const QString &APeriod, const std::array<Money, 20> &AValues,
                   const QString &AGroup, Money AOrder);
    void UpdateRow(int ACategoryID, Money AAmount, const QString &APeriod, const std::array<Money, 20> &AValues);
    struct TMonthSums
    {
        Money BIn, BEx, BNet, AIn, AEx, ANet;
    };
    TMonthSums MonthSums(int AMonth, bool ABudget, bool AActual);

    int FCurrID = 0;
    int FBudgetYear = 0;
    TDateTime FFromDate;
    TDateTime FEndDate;
    int FBudgetWay = 0;
    int FAcctWay = 0;
    bool FShowGroup = false;
    QString FComment;
};

class TBudget : public TBudgetListBase
{
public:
    explicit TBudget(TGlobalObject *global = nullptr) : FGlobal(global) {}

    // Every budget, latest BudgetYear first.
    void LoadFromDB() override;
    TBudgetItem *GetItem(int index) const { return static_cast<TBudgetItem *>(Items(index)); }
    void SetItem(int index, const TBudgetItem &value) { SetItems(index, value); }
    // The first budget of that year in list order, or none.
    TBudgetItem *GetYearBudget(int AYear) const;
    bool HasYearBudget(int AYear) const { return GetYearBudget(AYear) != nullptr; }
    // The ID of the budget of the current calendar year, 0 when none.
    int GetThisYearBudget() const;

    TGlobalObject *GlobalObject() const { return FGlobal; }

private:
    TGlobalObject *FGlobal;
};

// Every budget of the book follows a category's move or merge (the category
// list's budget follower).
void VtBudgetsFollowMove(TGlobalObject &global, int categoryId, int oldParentId, int newParentId);
void VtBudgetsFollowMerge(TGlobalObject &global, int sourceId, int targetId);

// The budgets kept in the old base currency take the new one: every amount of
// their rows converted at the old base's rate (four decimals each), and their
// CurrID, in the book and in the loaded list (given back on a rollback).
void VtBudgetsToNewBase(TGlobalObject &global, int oldBase, int newBase, double oldBaseRate);

// This year's budgeted amount of a category for a month (1..12), as a
// positive figure; 0 without a budget of this year or a row for the category.
// The registers read it through VtCategoryMonthBudget.
Money VtBudgetCategoryMonth(TGlobalObject &global, int categoryId, int month);
