/*
 * Stores the items of the family financial plan in their tables and flags the forecasts that a
 * change makes out of date. An item class lists its columns once, in Fields(), and small visitors
 * turn that list into column names, statement parameters, a copy or a read row. TCFPItem builds
 * its INSERT, UPDATE, DELETE and SELECT from them, and its writes end by setting a flag row in
 * CFPParam through MarkStale(). Parameters have SQL of their own and are looked up by name.
 * CFPToNewBase() works on the tables directly, without item objects, when the base currency
 * changes.
 */
#include "VtCFP.h"

#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"

#include <typeinfo>

namespace {

const QString kUnit = QStringLiteral("VtCFP");

// Joins the two with a dot for RaiseError: "TFamilyItem" and "Add" give "TFamilyItem.Add".
QString ProcName(const char *className, const char *method)
{
    return QString::fromLatin1(className) + QLatin1Char('.') + QString::fromLatin1(method);
}

// The column names, in order.
class TNames : public TCFPFieldVisitor
{
public:
    // Entry i belongs to entry i of TValues::values. Add() and Update() pair the two lists by
    // position, so both visitors must append exactly one entry per Field() call.
    QStringList names;
    void Field(const char *c, QString &) override { names << QString::fromLatin1(c); }
    void Field(const char *c, int &) override { names << QString::fromLatin1(c); }
    void Field(const char *c, Money &) override { names << QString::fromLatin1(c); }
    void Field(const char *c, bool &) override { names << QString::fromLatin1(c); }
    void Field(const char *c, TDateTime &) override { names << QString::fromLatin1(c); }
};

// The values as statement parameters, in order.
class TValues : public TCFPFieldVisitor
{
public:
    QVariantList values;
    void Field(const char *, QString &v) override { values << v; }
    void Field(const char *, int &v) override { values << v; }
    void Field(const char *, Money &v) override { values << ToVariant(v); }
    void Field(const char *, bool &v) override { values << v; }
    void Field(const char *, TDateTime &v) override { values << ToVariant(v); }
};

// Sets the fields from the values TValues collected of another item.
class TSetValues : public TCFPFieldVisitor
{
public:
    // Holds only a reference to the list, which therefore has to outlive the visitor.
    explicit TSetValues(const QVariantList &values) : m_values(values) {}
    void Field(const char *, QString &v) override { v = Next().toString(); }
    void Field(const char *, int &v) override { v = Next().toInt(); }
    void Field(const char *, Money &v) override { v = Next().value<Money>(); }
    void Field(const char *, bool &v) override { v = Next().toBool(); }
    void Field(const char *, TDateTime &v) override { v = Next().value<TDateTime>(); }

private:
    // Moves on one entry per Field() call, so the target must visit its fields in the order the
    // source did. Past the end, value() returns an invalid QVariant instead of failing.
    QVariant Next() { return m_values.value(m_next++); }
    const QVariantList &m_values;
    int m_next = 0;
};

// Reads the fields from a row; without a row every field becomes empty.
class TReadRow : public TCFPFieldVisitor
{
public:
    explicit TReadRow(const TVtQuery *q) : m_q(q) {}
    void Field(const char *c, QString &v) override { v = NullToStr(Value(c)); }
    void Field(const char *c, int &v) override { v = NullToInt(Value(c)); }
    void Field(const char *c, Money &v) override { v = NullToCurr(Value(c)); }
    void Field(const char *c, bool &v) override { v = NullToBool(Value(c)); }
    void Field(const char *c, TDateTime &v) override { v = NullToDate(Value(c)); }
    // Public because LoadRow() also reads UniID, UserID and ID with it, which the Fields() lists
    // leave out. Without a query it returns a null variant, and the NullTo helpers turn that into
    // the empty value of each type.
    QVariant Value(const char *c) const { return m_q ? m_q->Value(QString::fromLatin1(c)) : QVariant(); }

private:
    const TVtQuery *m_q;
};

} // namespace

// --- the shared item --------------------------------------------------------------

TGlobalObject &TCFPItem::Global() const
{
    return VtRequireGlobal(FGlobal);
}

void TCFPItem::Assign(const TPersistent &source)
{
    // Only an item of exactly the same class is copied, not a base or derived one: the values are
    // matched by position, and another class's list would put them into the wrong members. UniID,
    // UserID and ID are not in the lists, so this step leaves the identity of the target alone.
    if (typeid(source) == typeid(*this)) {
        // Fields() only reads the source here.
        TValues values;
        const_cast<TCFPItem &>(static_cast<const TCFPItem &>(source)).Fields(values);
        TSetValues set(values.values);
        Fields(set);
    }
    TVtCollectionItem::Assign(source);
}

void TCFPItem::MarkStale()
{
    TCFPParamItem::SetNeedReFore(QString::fromLatin1(Module()));
}

// Takes new numbers, inserts the row and marks the module stale. FID is set only after the INSERT
// has gone through, while FUniID and FUserID are set before it because the statement uses them.
void TCFPItem::Add()
{
    try {
        TVtCollectionItem::Add();
        TGlobalObject &global = Global();
        const QString table = QString::fromLatin1(TableName());
        const int id = NextID(global);
        FUniID = NextUniID(global);
        FUserID = global.UserID();
        TNames names;
        Fields(names);
        TValues values;
        Fields(values);
        // The ":" before the first field name comes from the literal and the others from the ",:"
        // separator. Fields CategoryID and MonthAmount give
        // "(UniID,UserID,ID,CategoryID,MonthAmount) VALUES
        // (:UniID,:UserID,:ID,:CategoryID,:MonthAmount)". The value list has to keep that same
        // order.
        global.ExecSql(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (UniID,UserID,ID,")
                           + names.names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (:UniID,:UserID,:ID,:")
                           + names.names.join(QStringLiteral(",:")) + QLatin1Char(')'),
                       QVariantList{FUniID, FUserID, id} + values.values);
        FID = id;
        MarkStale();
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, ProcName(ClassName(), "Add"));
    }
}

// Writes all the listed fields, changed or not, so the item must hold a complete row before this
// is called. UserID and ID stay as stored.
void TCFPItem::Update()
{
    try {
        TVtCollectionItem::Update();
        TNames names;
        Fields(names);
        TValues values;
        Fields(values);
        QStringList sets;
        for (const QString &n : names.names)
            sets << n + QStringLiteral("=:") + n;
        // FUniID is appended last because :UniID is the last placeholder, after those of the SET
        // list.
        Global().ExecSql(QStringLiteral("UPDATE ") + QString::fromLatin1(TableName()) + QStringLiteral(" SET ")
                             + sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE UniID=:UniID"),
                         values.values << FUniID);
        MarkStale();
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, ProcName(ClassName(), "Update"));
    }
}

// Removes the row, then the rows of the one dependent table the class may name, and notes the
// UniID as used up. The base class call comes last, after all uses of FUniID.
void TCFPItem::Delete()
{
    try {
        TGlobalObject &global = Global();
        global.ExecSql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(TableName()) + QStringLiteral(" WHERE UniID=:UniID"),
                       QVariantList{FUniID});
        const TDependents dependents = Dependents();
        if (dependents.table) {
            // Shared by the count and the DELETE so that both cover the same rows.
            const QString where = QStringLiteral(" FROM ") + QString::fromLatin1(dependents.table) + QStringLiteral(" WHERE ")
                                + QString::fromLatin1(dependents.column) + QStringLiteral("=:UniID");
            // Counting first means that the dependents' module is marked stale only if rows of it
            // really go.
            if (NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*)") + where, QVariantList{FUniID})) > 0) {
                global.ExecSql(QStringLiteral("DELETE") + where, QVariantList{FUniID});
                TCFPParamItem::SetNeedReFore(QString::fromLatin1(dependents.module));
            }
        }
        RetireUniID(global);
        MarkStale();
        TVtCollectionItem::Delete();
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, ProcName(ClassName(), "Delete"));
    }
}

// The ObjeName of the ProgCode row that remembers the highest deleted UniID of this table:
// "CFPIncome" gives "TCFPINCOME".
QString TCFPItem::RetiredName() const
{
    return QLatin1Char('T') + QString::fromLatin1(TableName()).toUpper();
}

// Takes the largest of up to three candidates, so that a new item does not get the number of a
// deleted one and with it rows that still refer to that number. If GenUniID() offers 5 and the
// highest retired number is 7, the result is 8; if the dependents' column then yields 10, it is
// 10.
int TCFPItem::NextUniID(TGlobalObject &global) const
{
    int next = global.Code().GenUniID(QString::fromLatin1(TableName()));
    // A null result counts as 0, which makes this candidate 1.
    next = std::max(next, NullToInt(global.SqlOneValue(QStringLiteral("SELECT CurrentID FROM ProgCode WHERE ObjeName=:ObjeName"),
                                                       QVariantList{RetiredName()}))
                              + 1);
    const TDependents dependents = Dependents();
    if (dependents.table)
        next = std::max(next, global.Code().GenSerialID(QString::fromLatin1(dependents.column),
                                                        QString::fromLatin1(dependents.table)));
    return next;
}

void TCFPItem::RetireUniID(TGlobalObject &global) const
{
    // Makes sure that the row exists, starting at 0, because the UPDATE below can only change an
    // existing one. An existing row is left as it is.
    global.ExecSql(QStringLiteral("INSERT OR IGNORE INTO ProgCode (ObjeName,LowLimit,CurrentID,AllowDuplicate,TBName,TBIDField,"
                                  "ShareTable) VALUES (:ObjeName,0,0,0,:TBName,'UniID',0)"),
                   QVariantList{RetiredName(), QString::fromLatin1(TableName())});
    // Only ever raises the mark: after 7 has been retired, deleting item 3 leaves it at 7. FUniID
    // is passed twice, once as the new value and once for the comparison.
    global.ExecSql(QStringLiteral("UPDATE ProgCode SET CurrentID=:CurrentID WHERE ObjeName=:ObjeName AND CurrentID<:Retired"),
                   QVariantList{FUniID, RetiredName(), FUniID});
}

// Fills the item from the row with this UniID. If there is none, nothing is thrown and the item is
// cleared, FUniID included, so a caller can recognise a missing row by FUniID being 0.
void TCFPItem::LoadRow(int uniId)
{
    TGlobalObject &global = Global();
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(TableName())
                                       + QStringLiteral(" WHERE UniID=:UniID"),
                                   QVariantList{uniId});
    // Keeps a plain pointer into q, so the query may be closed only after the last read.
    TReadRow read(q->IsEmpty() ? nullptr : q.get());
    FUniID = NullToInt(read.Value("UniID"));
    FUserID = NullToInt(read.Value("UserID"));
    FID = NullToInt(read.Value("ID"));
    Fields(read);
    global.CloseSql(q);
}

// FEndDate copies FBeginDate, which works only while FBeginDate is declared first in the class,
// since members are initialised in declaration order. Asking for today once also keeps both dates
// equal around midnight.
TCFPSpanItem::TCFPSpanItem() : FBeginDate(TDateTime::Today()), FEndDate(FBeginDate)
{
}

// --- parameters -------------------------------------------------------------------

void TCFPParamItem::Assign(const TPersistent &source)
{
    // FID is not among the copied members, so the target goes on standing for its own CFPParam
    // row.
    if (const auto *s = dynamic_cast<const TCFPParamItem *>(&source)) {
        FParamName = s->FParamName;
        FParamCaption = s->FParamCaption;
        FParamValue = s->FParamValue;
        FParamComment = s->FParamComment;
    }
    TVtCollectionItem::Assign(source);
}

// Unlike the plan items, a parameter has no UniID and marks no module stale. FID takes the new
// number only once the row is stored.
void TCFPParamItem::Add()
{
    try {
        TGlobalObject &global = VtRequireGlobal();
        const int id = global.Code().CFPParamNextID();
        global.ExecSql(QStringLiteral("INSERT INTO CFPParam (ID,ParamName,ParamCaption,ParamValue,ParamComment) VALUES "
                                      "(:ID,:ParamName,:ParamCaption,:ParamValue,:ParamComment)"),
                       QVariantList{id, FParamName, FParamCaption, ToVariant(FParamValue), FParamComment});
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TCFPParamItem.Add"));
    }
}

void TCFPParamItem::Update()
{
    try {
        // The row is found by FID, so ParamName itself can be changed here; the static functions
        // below search by that name.
        VtRequireGlobal().ExecSql(QStringLiteral("UPDATE CFPParam SET ParamName=:ParamName,ParamCaption=:ParamCaption,"
                                                 "ParamValue=:ParamValue,ParamComment=:ParamComment WHERE ID=:ID"),
                                  QVariantList{FParamName, FParamCaption, ToVariant(FParamValue), FParamComment, FID});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TCFPParamItem.Update"));
    }
}

void TCFPParamItem::Delete()
{
    try {
        VtRequireGlobal().ExecSql(QStringLiteral("DELETE FROM CFPParam WHERE ID=:ID"), QVariantList{FID});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TCFPParamItem.Delete"));
    }
}

// A null result becomes zero, so the caller cannot tell it from a stored 0.
Money TCFPParamItem::GetValue(const QString &AParamName)
{
    return NullToCurr(VtRequireGlobal().SqlOneValue(QStringLiteral("SELECT ParamValue FROM CFPParam WHERE ParamName=:ParamName"),
                                                    QVariantList{AParamName}));
}

// Changes existing rows only: a name without a row in CFPParam is not added.
void TCFPParamItem::SetValue(const QString &AParamName, Money AValue)
{
    VtRequireGlobal().ExecSql(QStringLiteral("Update CFPParam SET ParamValue=:ParamValue WHERE ParamName=:ParamName"),
                              QVariantList{ToVariant(AValue), AParamName});
}

// Sets the flag of a module to 1, meaning that its forecast has to be computed again. As with
// SetValue(), the flag row must already exist.
void TCFPParamItem::SetNeedReFore(const QString &AParamName)
{
    VtRequireGlobal().ExecSql(QStringLiteral("Update CFPParam SET ParamValue=1 WHERE ParamName=:ParamName"),
                              QVariantList{AParamName});
}

// Counterpart of SetNeedReFore(), putting the flag back to 0. It belongs after a finished
// forecast, since a write to the module's items sets 1 again.
void TCFPParamItem::SetHasReFore(const QString &AParamName)
{
    VtRequireGlobal().ExecSql(QStringLiteral("Update CFPParam SET ParamValue=0 WHERE ParamName=:ParamName"),
                              QVariantList{AParamName});
}

// --- the item classes -------------------------------------------------------------

TFamilyItem::TFamilyItem()
    : FGender(QStringLiteral("男")), FFamilyRelation(QStringLiteral("其他")), FBirthday(TDateTime::Today())
{
}

// The strings go unchanged into the SQL and into the lookup of row values, so each must be a
// column of the item's table. A new stored member needs a line here and the column; the statements
// then pick it up by themselves.
void TFamilyItem::Fields(TCFPFieldVisitor &v)
{
    v.Field("MemberName", FMemberName);
    v.Field("Gender", FGender);
    v.Field("FamilyRelation", FFamilyRelation);
    v.Field("Birthday", FBirthday);
    v.Field("RetireAge", FRetireAge);
    v.Field("LifeTime", FLifeTime);
    v.Field("City", FCity);
    v.Field("Alimony", FAlimony);
    v.Field("AlimonyFromAge", FAlimonyFromAge);
    v.Field("AlimonyEndAge", FAlimonyEndAge);
    v.Field("InPlanner", FInPlanner);
}

// ID is a second number beside UniID, with its own generator for each table. Updates, deletes and
// loads find the row by UniID, not by this one.
int TFamilyItem::NextID(TGlobalObject &global) const
{
    return global.Code().CFPFamilyNextID();
}

void TCFPIncomeItem::Fields(TCFPFieldVisitor &v)
{
    v.Field("IncomeClass", FIncomeClass);
    v.Field("IncomeType", FIncomeType);
    v.Field("MemberID", FMemberID);
    v.Field("IncomeName", FIncomeName);
    v.Field("AnnualAmount", FAnnualAmount);
    v.Field("GrowRate", FGrowRate);
    v.Field("GrowEndDate", FGrowEndDate);
    v.Field("BeginDate", FBeginDate);
    v.Field("EndDate", FEndDate);
    v.Field("Period", FPeriod);
    v.Field("EmployType", FEmployType);
    v.Field("SocialInsure", FSocialInsure);
    v.Field("TaxRate", FTaxRate);
    v.Field("InPlanner", FInPlanner);
}

int TCFPIncomeItem::NextID(TGlobalObject &global) const
{
    return global.Code().CFPIncomeNextID();
}

void TCFPIncomeEventItem::Fields(TCFPFieldVisitor &v)
{
    v.Field("IncomeID", FIncomeID);
    v.Field("EventType", FEventType);
    v.Field("EventName", FEventName);
    v.Field("BeginDate", FBeginDate);
    v.Field("EndDate", FEndDate);
    v.Field("Amount", FAmount);
    // 0 marks Amount as money, which CFPToNewBase() converts; with other values it is a share and
    // stays unchanged.
    v.Field("AmountType", FAmountType);
    v.Field("AnnualGrowth", FAnnualGrowth);
}

int TCFPIncomeEventItem::NextID(TGlobalObject &global) const
{
    return global.Code().CFPIncomeEventNextID();
}

void TCFPLiveExpenseItem::Fields(TCFPFieldVisitor &v)
{
    v.Field("CategoryID", FCategoryID);
    v.Field("MonthAmount", FMonthAmount);
}

int TCFPLiveExpenseItem::NextID(TGlobalObject &global) const
{
    return global.Code().CFPLiveExpenseNextID();
}

// Empties the table in one statement, for all users. It does not go through Delete(), so no UniID
// is retired, and the members of this object keep their values.
void TCFPLiveExpenseItem::DeleteAll()
{
    try {
        Global().ExecSql(QStringLiteral("DELETE FROM CFPLiveExpense"));
        MarkStale();
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TCFPLiveExpenseItem.DeleteAll"));
    }
}

void TCFPAdjustExpenseItem::Fields(TCFPFieldVisitor &v)
{
    v.Field("AdjustName", FAdjustName);
    v.Field("MemberID", FMemberID);
    v.Field("BeginDate", FBeginDate);
    v.Field("EndDate", FEndDate);
    v.Field("IncDecType", FIncDecType);
    // The opposite of the income events: here 0 marks Amount as a share and other values mark it
    // as money.
    v.Field("AmountType", FAmountType);
    v.Field("Amount", FAmount);
    v.Field("InPlanner", FInPlanner);
}

int TCFPAdjustExpenseItem::NextID(TGlobalObject &global) const
{
    return global.Code().CFPAdjustExpenseNextID();
}

void TCFPEducationExpenseItem::Fields(TCFPFieldVisitor &v)
{
    v.Field("EducationName", FEducationName);
    v.Field("MemberID", FMemberID);
    v.Field("BeginDate", FBeginDate);
    v.Field("EndDate", FEndDate);
    v.Field("SchoolLength", FSchoolLength);
    v.Field("AnnualAmount", FAnnualAmount);
    v.Field("Inflation", FInflation);
    v.Field("StudentLoan", FStudentLoan);
    v.Field("CashGap", FCashGap);
    v.Field("MonthSave", FMonthSave);
}

int TCFPEducationExpenseItem::NextID(TGlobalObject &global) const
{
    return global.Code().CFPEducationExpenseNextID();
}

// Works from any instance, stored or not, because only AID selects the rows and only Module() is
// needed for the flag. The module is marked stale even if the member had no rows.
void TCFPEducationExpenseItem::DeleteAllByMemberID(int AID)
{
    try {
        Global().ExecSql(QStringLiteral("DELETE FROM CFPEducationExpense WHERE  MemberID=:MemberID"), QVariantList{AID});
        MarkStale();
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TCFPEducationExpenseItem.DeleteAllByMemberID"));
    }
}

// Rewrites the stored money amounts for a new base currency, converting each with oldBaseRate.
// Amounts are overwritten in place, so it must run exactly once per change; a second run would
// convert them again. It opens no transaction and catches nothing, so after an error the tables
// already done stay converted unless the caller rolls back.
void CFPToNewBase(TGlobalObject &global, double oldBaseRate)
{
    struct TAmounts
    {
        const char *table;
        const char *key;
        QStringList columns;
        const char *where; // rows whose amount is money, not a share
    };
    // A money column added to one of the plan tables has to be entered here too, or its figures
    // stay in the old currency. The two conditions differ because AmountType has opposite meanings
    // in the two tables.
    const TAmounts amounts[] = {
        {"CFPFamily", "UniID", {QStringLiteral("Alimony")}, ""},
        {"CFPIncome", "UniID", {QStringLiteral("AnnualAmount")}, ""},
        {"CFPIncomeEvent", "UniID", {QStringLiteral("Amount")}, " WHERE AmountType=0"},
        {"CFPLiveExpense", "UniID", {QStringLiteral("MonthAmount")}, ""},
        {"CFPAdjustExpense", "UniID", {QStringLiteral("Amount")}, " WHERE AmountType<>0"},
        {"CFPEducationExpense",
         "UniID",
         {QStringLiteral("AnnualAmount"), QStringLiteral("StudentLoan"), QStringLiteral("CashGap"), QStringLiteral("MonthSave")},
         ""},
        {"CFPForecast", "ID", {QStringLiteral("CFPValue")}, ""},
    };
    for (const TAmounts &a : amounts) {
        const QString table = QLatin1String(a.table);
        const QString key = QLatin1String(a.key);
        // The rows are collected first and written after the query is closed, so that no table is
        // updated while it is still being read.
        std::vector<QVariantList> rows;
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT ") + key + QLatin1Char(',') + a.columns.join(QLatin1Char(','))
                                       + QStringLiteral(" FROM ") + table + QLatin1String(a.where));
        for (q->First(); !q->Eof(); q->Next()) {
            QVariantList row;
            // Column 0 of the result is the key, hence the i + 1. A null amount is converted as
            // zero and written back as a value.
            for (int i = 0; i < a.columns.size(); ++i)
                row << ToVariant(TCurrency::ConvertAtRate(NullToCurr(q->Fields(i + 1).Value()), oldBaseRate));
            // The key goes to the end of the row because :Key is the last placeholder of the
            // UPDATE.
            row << q->Fields(0).Value();
            rows.push_back(row);
        }
        global.CloseSql(q);
        // Builds, for example, "AnnualAmount=:AnnualAmount,StudentLoan=:StudentLoan", in the
        // column order that the rows were filled in.
        QString sets;
        for (const QString &c : a.columns)
            sets += (sets.isEmpty() ? QString() : QStringLiteral(",")) + c + QStringLiteral("=:") + c;
        for (const QVariantList &row : rows)
            global.ExecSql(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets + QStringLiteral(" WHERE ") + key
                               + QStringLiteral("=:Key"),
                           row);
    }
    // Does the same as SetNeedReFore() for the FAMILY flag, but through the global object passed
    // in, like the other statements here.
    global.ExecSql(QStringLiteral("Update CFPParam SET ParamValue=1 WHERE ParamName=:ParamName"),
                   QVariantList{QStringLiteral("FAMILY")});
}
