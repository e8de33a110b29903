// The financial reference tables of a book: institutions, card products, tax
// brackets, securities fee schedules, warrants, deposit and loan rates,
// insurance and trust products.
//
// One object stands for one row: the reference-data pages and the exchange
// import create an object, fill its public fields and call Add, Update,
// Delete or Import, or set ID and call LoadOneRecFromDB. Rows below
// TVtCode::SC_FIUserLow (1000000000) come with the maker's reference data
// (system rows) and are replaced when it is updated; rows from there up are
// the user's own and survive updates, merged by name.
#pragma once

#include "VtClasses.h"
#include "VtDB.h"

class TGlobalObject;

// How a table is used and mainly maintained; tags for the pages, the classes
// do not act on them.
#define VT_ENUM_TFinanceType(X) X(ftBase) X(ftCalc) X(ftInfo)
enum TFinanceType : int { VT_ENUM_TFinanceType(VT_ENUM_VALUE_) };
template <>
struct VtEnumInfo<TFinanceType>
{
    static constexpr const char *Names[] = {VT_ENUM_TFinanceType(VT_ENUM_NAME_)};
    static constexpr int Count = int(sizeof(Names) / sizeof(Names[0]));
};

#define VT_ENUM_TInputWay(X) X(imNet) X(imFile) X(imUser)
enum TInputWay : int { VT_ENUM_TInputWay(VT_ENUM_VALUE_) };
template <>
struct VtEnumInfo<TInputWay>
{
    static constexpr const char *Names[] = {VT_ENUM_TInputWay(VT_ENUM_NAME_)};
    static constexpr int Count = int(sizeof(Names) / sizeof(Names[0]));
};

class TFinanceInfoBase : public TPersistent
{
public:
    // One column of a row with its value, in the order of the statement.
    struct TColumnValue
    {
        QString Column;
        QVariant Value;
    };

    ~TFinanceInfoBase() override;

    const QString &TableName() const { return FTableName; }
    const QString &ChineseName() const { return FChineseName; }
    // The class name, also the key of the table's version date in ProgSystem.
    const QString &ClassName() const { return FClassName; }
    bool AllowAdd() const { return FAllowAdd; }
    void SetAllowAdd(bool value) { FAllowAdd = value; }
    bool AllowUpdate() const { return FAllowUpdate; }
    void SetAllowUpdate(bool value) { FAllowUpdate = value; }
    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool value) { FAllowDelete = value; }
    bool OnlineMode() const { return FOnlineMode; }
    void SetOnlineMode(bool value) { FOnlineMode = value; }

    // True when no row of the table carries the object's key; a failing
    // query raises.
    virtual bool CheckAddOnly();
    // True when no other row (another ID) carries the key; a failing query
    // raises.
    virtual bool CheckUpdateOnly();
    // ID 0, empty texts, UpdateDate now, SystemData false; subclasses clear
    // their own fields after this.
    virtual void Clear();
    // Takes the ID (NextID) and inserts the row; nothing in the base.
    virtual bool Add();
    // Rewrites the row of that ID; nothing in the base.
    virtual bool Update();
    virtual bool Delete();
    // Stores one row of reference data: a system row (or one without an ID)
    // is added under its own ID; a user row updates the row of the same name
    // or is added with a fresh user ID.
    virtual void Import();
    // Fills the object from the row of its ID; a missing row gives empty
    // values.
    virtual void LoadOneRecFromDB();
    // Removes every system row of the table.
    virtual bool DeleteAllSystem();

    // The version date of the table's reference data; the empty date when
    // the book has none.
    TDateTime GetVerDate();
    // A user row or a row without an ID gets the next user ID; a system row
    // keeps its own.
    void NextID();

    TFinanceType FinanceType = ftBase;
    TInputWay InputWay = imNet;
    int ID = 0;
    QString StandardCode;
    QString ItemName;
    QString Comment;
    TDateTime UpdateDate;
    bool SystemData = false;

protected:
    TFinanceInfoBase(const QString &className, const QString &tableName, const QString &chineseName);
    void SetFlags(TFinanceType financeType, TInputWay inputWay, bool allowAdd, bool allowUpdate,
                  bool allowDelete);
    // The base part of LoadOneRecFromDB leaves the query open in FLoadQuery
    // for the subclass, which reads its own columns and closes it.
    void CloseLoadQuery();
    static TGlobalObject &Global();
    // True when the count the statement returns is 0; a failing query raises.
    static bool CountIsZero(const QString &sql, const QVariantList &params);
    // INSERT of the given columns into the table.
    void InsertRow(const QList<TColumnValue> &columns);
    // UPDATE of the given columns, limited by the condition and its values.
    void UpdateRow(const QList<TColumnValue> &columns, const QString &condition, const QVariantList &conditionValues);
    // Reading helpers over the open load query.
    QString LoadStr(const QString &column) const;
    int LoadInt(const QString &column) const;
    Money LoadCurr(const QString &column) const;
    bool LoadBool(const QString &column) const;
    TDateTime LoadDate(const QString &column) const;

    QString FTableName;
    QString FChineseName;
    QString FClassName;
    bool FAllowAdd = true;
    bool FAllowUpdate = true;
    bool FAllowDelete = true;
    bool FOnlineMode = false;
    TVtQueryPtr FLoadQuery;
    QString AddOnlyStr;
    QString UpdateOnlyStr;
};

// A financial institution; ItemName is its full name.
class TFICompany : public TFinanceInfoBase
{
public:
    TFICompany();
    void Clear() override;
    bool Add() override;
    // Every column but Flag, which keeps its stored kind.
    bool Update() override;
    void LoadOneRecFromDB() override;

    QString ShortName;
    QString Address;
    QString ContactTel;
    QString ServiceTel;
    QString URL;
    QString Capital;
    QString WorkType;
    QString Flag; // kind of institution, "银行机构" after Clear
};

// A bank-card product.
class TFIBankCard : public TFinanceInfoBase
{
public:
    TFIBankCard();
    void Clear() override;
    bool Add() override;
    bool Update() override;
    void LoadOneRecFromDB() override;

    QString BankName;
    QString CardType;
    int AnnualFee = 0;
    int MaxOverdraft = 0;
    int OverdraftDay = 0;
};

// One bracket of a tax; unique by StandardCode and ItemName.
class TFITax : public TFinanceInfoBase
{
public:
    TFITax();
    bool CheckAddOnly() override;
    bool CheckUpdateOnly() override;
    void Clear() override;
    bool Add() override;
    bool Update() override;
    void LoadOneRecFromDB() override;

    int ItemClass = 0;
    int BottomAmount = 0;
    int TopAmount = 0;
    int TaxRate = 0;
    int DeductAmount = 0;
    QString TaxBase;
};

// The trading fees of one security type; AcctFeeID 0 is the default
// schedule, otherwise the securities account whose own schedule the row is.
// Rates are in percent. The table has no StandardCode column.
class TFISecurityFee : public TFinanceInfoBase
{
public:
    TFISecurityFee();
    // Unique by ItemName within the row's own schedule.
    bool CheckUpdateOnly() override;
    // As the base, but a user row updates the row of the same ItemName in
    // its own schedule (AcctFeeID), never another schedule's.
    void Import() override;
    void Clear() override;
    bool Add() override;
    bool Update() override;
    void LoadOneRecFromDB() override;

    int AcctFeeID = 0;
    Money BuyTaxRate;
    Money SellTaxRate;
    Money BuyCommRate;
    Money MinBuyComm;
    Money SellCommRate;
    Money MinSellComm;
    Money SpecialFee;
    Money AccountRate;
    Money MinAccount;
    Money SettleRate;
    Money MaxSettle;
    Money ManageRate;
};

// A warrant; StandardCode is its code.
class TFISecuRight : public TFinanceInfoBase
{
public:
    TFISecuRight();
    // Both exercise dates become today.
    void Clear() override;
    bool Add() override;
    bool Update() override;
    void LoadOneRecFromDB() override;

    QString RightAttr;
    Money RightPrice;
    Money RightPercent;
    TDateTime BeginDate;
    TDateTime EndDate;
    QString GoalCode;
    QString GoalName;
    QString RightWay;
    Money Quantity;
    QString SettleWay;
    Money SettlePrice;
};

// One deposit or loan rate; unique by StandardCode and ItemName.
class TFIBankRate : public TFinanceInfoBase
{
public:
    TFIBankRate();
    bool CheckAddOnly() override;
    bool CheckUpdateOnly() override;
    // Currency "CNY" / "人民币".
    void Clear() override;
    bool Add() override;
    bool Update() override;
    void LoadOneRecFromDB() override;

    // The annual rate (percent) of the first row of that currency code and
    // rate kind, matched by the notice period text when extraFlag is given,
    // else by the term in months; 0 when there is none.
    static Money GetRate(const QString &currCode, const QString &brType, int calcMonth,
                         const QString &extraFlag);

    QString CurrCode;
    Money YearRate;
    int CalcMonth = 0;
    QString CurrName;
    QString BrFlag;
    QString BrType;
    QString BrTime;
};

// An insurance product.
class TFIInsure : public TFinanceInfoBase
{
public:
    TFIInsure();
    void Clear() override;
    bool Add() override;
    bool Update() override;
    void LoadOneRecFromDB() override;

    QString InsureType;
    QString Company;
    QString YearsOld;
    QString FeeWay;
    QString InsureTerm;
    QString Feature;
    QString Liability;
};

// A trust product.
class TFIIntrust : public TFinanceInfoBase
{
public:
    TFIIntrust();
    void Clear() override;
    bool Add() override;
    bool Update() override;
    void LoadOneRecFromDB() override;

    QString Company;
    QString Country;
    QString TrustTerm;
    QString MinAmount;
    QString MarginRate;
};
