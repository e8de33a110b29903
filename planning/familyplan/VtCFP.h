// The family financial plan: its stored items (members, incomes, salary
// events, living expense, other expense changes, education stages), the
// parameters with one staleness flag per module (CFPParam), and the yearly
// forecast built from them (TCFP, CFPForecast).
//
// Items are not kept in lists: a page or dialog makes one item, fills it or
// loads it by UniID, calls Add, Update or Delete inside a database
// transaction of its own, and frees it. Every write marks the item's module
// stale; only the forecast clears the mark, once it has rebuilt the module.
#pragma once

#include "VtClasses.h"
#include "VtDateValue.h"
#include "VtMoney.h"

class TGlobalObject;
class TVtQuery;

// Visits the stored fields of an item in column order.
class TCFPFieldVisitor
{
public:
    virtual ~TCFPFieldVisitor() = default;
    virtual void Field(const char *column, QString &value) = 0;
    virtual void Field(const char *column, int &value) = 0;
    virtual void Field(const char *column, Money &value) = 0;
    virtual void Field(const char *column, bool &value) = 0;
    virtual void Field(const char *column, TDateTime &value) = 0;
};

// What the item classes share: the three keys (UniID, UserID, ID), one row of
// their table by UniID, and the module flag their writes set.
class TCFPItem : public TVtCollectionItem
{
public:
    // Copies every own field when the source is of the same class, then the
    // keys and the name.
    void Assign(const TPersistent &source) override;
    // A new ID from the table's counter, a new UniID (kept at once; see
    // NextUniID), one INSERT of every column, then the ID; marks the module
    // stale.
    void Add() override;
    // Deletes the row of the item's UniID and the rows that name it (a
    // salary's events, a member's school stages), keeps the UniID from being
    // given out again, and marks the module (and the dependents' module,
    // when it had rows) stale.
    void Delete() override;
    // Rewrites every column but the keys of the row of the item's UniID
    // (none when it is gone) and marks the module stale.
    void Update() override;

    TGlobalObject &Global() const;
    void SetGlobal(TGlobalObject *global) { FGlobal = global; }

protected:
    // The own fields, in column order.
    virtual void Fields(TCFPFieldVisitor &visitor) = 0;
    virtual const char *TableName() const = 0;
    virtual const char *ClassName() const = 0;
    // The module flag of CFPParam the writes set.
    virtual const char *Module() const = 0;
    virtual int NextID(TGlobalObject &global) const = 0;
    // The rows of another module that name an item of this class by its
    // UniID: they belong to the item and go with it.
    struct TDependents
    {
        const char *table = nullptr; // none when null
        const char *column = nullptr;
        const char *module = nullptr;
    };
    virtual TDependents Dependents() const { return {}; }
    // Fills every field, the keys included, from the row of that UniID; a
    // missing row leaves every field empty (0, '', false, the empty date).
    void LoadRow(int uniId);
    // Marks the module stale; the caller holds the transaction.
    void MarkStale();

private:
    // Above every UniID the table holds, ever held (a deleted item's UniID
    // is kept in ProgCode under the table's name) or that a dependent row
    // still names (rows a deleted item left behind in older books), so a
    // new item never takes over what belonged to another.
    int NextUniID(TGlobalObject &global) const;
    // Keeps a deleted UniID from being given out again; the caller holds the
    // transaction.
    void RetireUniID(TGlobalObject &global) const;
    QString RetiredName() const;

    TGlobalObject *FGlobal = nullptr;
};

// An item that spans a time: BeginDate and EndDate, both today when created.
class TCFPSpanItem : public TCFPItem
{
public:
    TCFPSpanItem();
    const TDateTime &BeginDate() const { return FBeginDate; }
    void SetBeginDate(const TDateTime &value) { FBeginDate = value; }
    const TDateTime &EndDate() const { return FEndDate; }
    void SetEndDate(const TDateTime &value) { FEndDate = value; }

protected:
    TDateTime FBeginDate;
    TDateTime FEndDate;
};

class TCFPParamItem : public TVtCollectionItem
{
public:
    void Assign(const TPersistent &source) override;
    // Writes without touching any flag; nothing in the program calls them.
    void Add() override;
    void Delete() override;
    void Update() override;

    // The value of a parameter, 0 without its row or for an unreadable value.
    static Money GetValue(const QString &AParamName);
    // Changes nothing for a name without a row.
    static void SetValue(const QString &AParamName, Money AValue);
    // Marks a module stale (1) or current (0).
    static void SetNeedReFore(const QString &AParamName);
    static void SetHasReFore(const QString &AParamName);

    const QString &ParamName() const { return FParamName; }
    void SetParamName(const QString &value) { FParamName = value; }
    const QString &ParamCaption() const { return FParamCaption; }
    void SetParamCaption(const QString &value) { FParamCaption = value; }
    Money ParamValue() const { return FParamValue; }
    void SetParamValue(Money value) { FParamValue = value; }
    const QString &ParamComment() const { return FParamComment; }
    void SetParamComment(const QString &value) { FParamComment = value; }

private:
    QString FParamName;
    QString FParamCaption;
    Money FParamValue;
    QString FParamComment;
};

// A household member (CFPFamily).
class TFamilyItem : public TCFPItem
{
public:
    TFamilyItem();
    void LoadDBByUniID(int AUniID) { LoadRow(AUniID); }

    const QString &MemberName() const { return FMemberName; }
    void SetMemberName(const QString &value) { FMemberName = value; }
    const QString &Gender() const { return FGender; }
    void SetGender(const QString &value) { FGender = value; }
    const QString &FamilyRelation() const { return FFamilyRelation; }
    void SetFamilyRelation(const QString &value) { FFamilyRelation = value; }
    const TDateTime &Birthday() const { return FBirthday; }
    void SetBirthday(const TDateTime &value) { FBirthday = value; }
    int RetireAge() const { return FRetireAge; }
    void SetRetireAge(int value) { FRetireAge = value; }
    int LifeTime() const { return FLifeTime; }
    void SetLifeTime(int value) { FLifeTime = value; }
    const QString &City() const { return FCity; }
    void SetCity(const QString &value) { FCity = value; }
    Money Alimony() const { return FAlimony; }
    void SetAlimony(Money value) { FAlimony = value; }
    int AlimonyFromAge() const { return FAlimonyFromAge; }
    void SetAlimonyFromAge(int value) { FAlimonyFromAge = value; }
    int AlimonyEndAge() const { return FAlimonyEndAge; }
    void SetAlimonyEndAge(int value) { FAlimonyEndAge = value; }
    bool InPlanner() const { return FInPlanner; }
    void SetInPlanner(bool value) { FInPlanner = value; }

protected:
    void Fields(TCFPFieldVisitor &v) override;
    const char *TableName() const override { return "CFPFamily"; }
    const char *ClassName() const override { return "TFamilyItem"; }
    const char *Module() const override { return "FAMILY"; }
    int NextID(TGlobalObject &global) const override;
    TDependents Dependents() const override { return {"CFPEducationExpense", "MemberID", "EDUCATION"}; }

private:
    QString FMemberName;
    QString FGender;
    QString FFamilyRelation;
    TDateTime FBirthday;
    int FRetireAge = 60;
    int FLifeTime = 90;
    QString FCity;
    Money FAlimony;
    int FAlimonyFromAge = 0;
    int FAlimonyEndAge = 22;
    bool FInPlanner = true;
};

// A salary (IncomeClass 0) or another income (1) (CFPIncome).
class TCFPIncomeItem : public TCFPSpanItem
{
public:
    void LoadDBByUniID(int AUniID) { LoadRow(AUniID); }
    // The INCOME rows of the forecast, from every stored income.
    void FillForecast();

    int IncomeClass() const { return FIncomeClass; }
    void SetIncomeClass(int value) { FIncomeClass = value; }
    int IncomeType() const { return FIncomeType; }
    void SetIncomeType(int value) { FIncomeType = value; }
    int MemberID() const { return FMemberID; }
    void SetMemberID(int value) { FMemberID = value; }
    const QString &IncomeName() const { return FIncomeName; }
    void SetIncomeName(const QString &value) { FIncomeName = value; }
    Money AnnualAmount() const { return FAnnualAmount; }
    void SetAnnualAmount(Money value) { FAnnualAmount = value; }
    Money GrowRate() const { return FGrowRate; }
    void SetGrowRate(Money value) { FGrowRate = value; }
    const TDateTime &GrowEndDate() const { return FGrowEndDate; }
    void SetGrowEndDate(const TDateTime &value) { FGrowEndDate = value; }
    int Period() const { return FPeriod; }
    void SetPeriod(int value) { FPeriod = value; }
    int EmployType() const { return FEmployType; }
    void SetEmployType(int value) { FEmployType = value; }
    bool SocialInsure() const { return FSocialInsure; }
    void SetSocialInsure(bool value) { FSocialInsure = value; }
    Money TaxRate() const { return FTaxRate; }
    void SetTaxRate(Money value) { FTaxRate = value; }
    bool InPlanner() const { return FInPlanner; }
    void SetInPlanner(bool value) { FInPlanner = value; }

protected:
    void Fields(TCFPFieldVisitor &v) override;
    const char *TableName() const override { return "CFPIncome"; }
    const char *ClassName() const override { return "TCFPIncomeItem"; }
    const char *Module() const override { return "INCOME"; }
    int NextID(TGlobalObject &global) const override;
    TDependents Dependents() const override { return {"CFPIncomeEvent", "IncomeID", "INCOMEEVENT"}; }

private:
    int FIncomeClass = 0;
    int FIncomeType = 0;
    int FMemberID = 0;
    QString FIncomeName;
    Money FAnnualAmount;
    Money FGrowRate;
    TDateTime FGrowEndDate = TDateTime::Today();
    int FPeriod = 0;
    int FEmployType = 0;
    bool FSocialInsure = true;
    Money FTaxRate;
    bool FInPlanner = true;
};

// A planned change of a salary (CFPIncomeEvent; IncomeID = the salary's UniID).
class TCFPIncomeEventItem : public TCFPSpanItem
{
public:
    void LoadDbByUniID(int AUniID) { LoadRow(AUniID); }
    // Applies every event whose salary exists to that salary's INCOME rows.
    void FillForecast();

    int IncomeID() const { return FIncomeID; }
    void SetIncomeID(int value) { FIncomeID = value; }
    int EventType() const { return FEventType; }
    void SetEventType(int value) { FEventType = value; }
    const QString &EventName() const { return FEventName; }
    void SetEventName(const QString &value) { FEventName = value; }
    Money Amount() const { return FAmount; }
    void SetAmount(Money value) { FAmount = value; }
    int AmountType() const { return FAmountType; }
    void SetAmountType(int value) { FAmountType = value; }
    Money AnnualGrowth() const { return FAnnualGrowth; }
    void SetAnnualGrowth(Money value) { FAnnualGrowth = value; }

protected:
    void Fields(TCFPFieldVisitor &v) override;
    const char *TableName() const override { return "CFPIncomeEvent"; }
    const char *ClassName() const override { return "TCFPIncomeEventItem"; }
    const char *Module() const override { return "INCOMEEVENT"; }
    int NextID(TGlobalObject &global) const override;

private:
    int FIncomeID = 0;
    int FEventType = 0;
    QString FEventName;
    Money FAmount;
    int FAmountType = 0;
    Money FAnnualGrowth;
};

// The planned monthly expense of a category (CFPLiveExpense); CategoryID 0 is
// the yearly total of the living-expense page's total mode.
class TCFPLiveExpenseItem : public TCFPItem
{
public:
    // Removes every row and marks LIVEEXPENSE stale.
    void DeleteAll();
    // The LIVEEXPENSE rows over the years the forecast already spans.
    void FillForecast();

    int CategoryID() const { return FCategoryID; }
    void SetCategoryID(int value) { FCategoryID = value; }
    Money MonthAmount() const { return FMonthAmount; }
    void SetMonthAmount(Money value) { FMonthAmount = value; }

protected:
    void Fields(TCFPFieldVisitor &v) override;
    const char *TableName() const override { return "CFPLiveExpense"; }
    const char *ClassName() const override { return "TCFPLiveExpenseItem"; }
    const char *Module() const override { return "LIVEEXPENSE"; }
    int NextID(TGlobalObject &global) const override;

private:
    int FCategoryID = 0;
    Money FMonthAmount;
};

// An expected change of daily spending (CFPAdjustExpense).
class TCFPAdjustExpenseItem : public TCFPSpanItem
{
public:
    void LoadDbByUniID(int AUniID) { LoadRow(AUniID); }
    // Applies every change to the LIVEEXPENSE rows of its years.
    void FillForecast();

    const QString &AdjustName() const { return FAdjustName; }
    void SetAdjustName(const QString &value) { FAdjustName = value; }
    int MemberID() const { return FMemberID; }
    void SetMemberID(int value) { FMemberID = value; }
    int IncDecType() const { return FIncDecType; }
    void SetIncDecType(int value) { FIncDecType = value; }
    int AmountType() const { return FAmountType; }
    void SetAmountType(int value) { FAmountType = value; }
    Money Amount() const { return FAmount; }
    void SetAmount(Money value) { FAmount = value; }
    bool InPlanner() const { return FInPlanner; }
    void SetInPlanner(bool value) { FInPlanner = value; }

protected:
    void Fields(TCFPFieldVisitor &v) override;
    const char *TableName() const override { return "CFPAdjustExpense"; }
    const char *ClassName() const override { return "TCFPAdjustExpenseItem"; }
    const char *Module() const override { return "ADJUSTEXPENSE"; }
    int NextID(TGlobalObject &global) const override;

private:
    QString FAdjustName;
    int FMemberID = 0;
    int FIncDecType = 1;
    int FAmountType = 1;
    Money FAmount;
    bool FInPlanner = true;
};

// A stage of schooling (CFPEducationExpense; MemberID = the student's UniID).
class TCFPEducationExpenseItem : public TCFPSpanItem
{
public:
    void LoadFromDBByUniID(int AUniID) { LoadRow(AUniID); }
    // Removes the stages of a member (by the member's UniID) and marks
    // EDUCATION stale.
    void DeleteAllByMemberID(int AID);
    // The EDUCATION rows of every stage.
    void FillForecast();

    const QString &EducationName() const { return FEducationName; }
    void SetEducationName(const QString &value) { FEducationName = value; }
    int MemberID() const { return FMemberID; }
    void SetMemberID(int value) { FMemberID = value; }
    int SchoolLength() const { return FSchoolLength; }
    void SetSchoolLength(int value) { FSchoolLength = value; }
    Money AnnualAmount() const { return FAnnualAmount; }
    void SetAnnualAmount(Money value) { FAnnualAmount = value; }
    Money Inflation() const { return FInflation; }
    void SetInflation(Money value) { FInflation = value; }
    Money StudentLoan() const { return FStudentLoan; }
    void SetStudentLoan(Money value) { FStudentLoan = value; }
    Money CashGap() const { return FCashGap; }
    void SetCashGap(Money value) { FCashGap = value; }
    Money MonthSave() const { return FMonthSave; }
    void SetMonthSave(Money value) { FMonthSave = value; }

protected:
    void Fields(TCFPFieldVisitor &v) override;
    const char *TableName() const override { return "CFPEducationExpense"; }
    const char *ClassName() const override { return "TCFPEducationExpenseItem"; }
    const char *Module() const override { return "EDUCATION"; }
    int NextID(TGlobalObject &global) const override;

private:
    QString FEducationName;
    int FMemberID = 0;
    int FSchoolLength = 0;
    Money FAnnualAmount;
    Money FInflation;
    Money FStudentLoan;
    Money FCashGap;
    Money FMonthSave;
};

// Rebuilds the yearly forecast (CFPForecast) from the items, module by
// module, as the flags of CFPParam say. Each page that shows the forecast
// owns one.
class TCFP : public TPersistent
{
public:
    // Rebuilds every part that a stale flag reaches, in the order of the full
    // rebuild (income and salary events, education, living expense, other
    // expense): FAMILY, INCOME or INCOMEEVENT rebuild everything, EDUCATION
    // education and the living expense that spans its years, LIVEEXPENSE or
    // ADJUSTEXPENSE living and other expense. One call, one database
    // transaction, every flag clear afterwards; nothing when no flag is set.
    // A failure leaves the forecast and every flag as they were and raises.
    void ReForecast();
    // The steps; each clears its own module's flag. The income step empties
    // the whole forecast first.
    void ReForeIncome();
    void ReForeIncomeEvent();
    void ReForeLiveExpense();
    void ReForeAdjustExpense();
    void ReForeEducationExpense();
};

// A yearly figure of the forecast, ascending by year.
struct TCFPYearValue
{
    int Year = 0;
    Money Value;
};
using TCFPYearValues = QList<TCFPYearValue>;

// What the forecast pages read, one figure per year: the net surplus
// ("节余", signed), income ("收入"), expense ("支出", positive), salary
// ("工资收入"), other income ("其它收入"), living and other expense
// ("日常及其它支出", positive) and education ("教育支出", positive).
TCFPYearValues CFPNetSurplusByYear();
TCFPYearValues CFPIncomeByYear();
TCFPYearValues CFPExpenseByYear();
TCFPYearValues CFPSalaryByYear();
TCFPYearValues CFPOtherIncomeByYear();
TCFPYearValues CFPLiveExpenseByYear();
TCFPYearValues CFPEducationByYear();
// The first three over the years AFromYear .. AToYear (the planning centre).
TCFPYearValues CFPNetSurplusInYears(int AFromYear, int AToYear);
TCFPYearValues CFPIncomeInYears(int AFromYear, int AToYear);
TCFPYearValues CFPExpenseInYears(int AFromYear, int AToYear);

// The plan's amounts are in the base currency: a new base converts every one
// (alimony, incomes, a salary change or other expense given as an amount,
// monthly living expense, education costs, the forecast) at the old base's
// rate, four decimals each, and marks the whole forecast for a rebuild. The
// caller holds the transaction.
void CFPToNewBase(TGlobalObject &global, double oldBaseRate);

// The months of ABegin .. AEnd that fall in the calendar year AYear (0 to
// 12): a month counts from its first day, so a span ending on the first of
// a month leaves that month out.
int CFPMonthsInYear(const TDateTime &ABegin, const TDateTime &AEnd, int AYear);
// Each year's running total: AStart plus the values of that year and of
// every year before it (the assets a plan's yearly surpluses add up to).
TCFPYearValues CFPAccumulated(Money AStart, const TCFPYearValues &AYears);

// The number of whole calendar years from ABegin to AEnd: the years that can
// be added to ABegin (IncYear) without passing AEnd; 0 when AEnd is earlier.
int CFPWholeYears(const TDateTime &ABegin, const TDateTime &AEnd);
