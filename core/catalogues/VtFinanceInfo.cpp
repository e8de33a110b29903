/*
 * Reads and writes the rows of the financial reference tables, such as companies, bank cards,
 * taxes, fees and rates, one record object per row. The base class holds the shared fields, builds
 * the SQL and reaches the open book through Global(); each derived class names its table and adds
 * its own columns. A new row goes from Add through NextID to InsertRow, a changed one from Update
 * to UpdateRow, and Import chooses between the two. Loading is a relay: the base opens FLoadQuery
 * and reads the shared columns, then the derived class reads its own from the same query and
 * closes it. A new column therefore has to be added to Clear, the written columns and the loader
 * together.
 */
#include "VtFinanceInfo.h"

#include "VtGlobal.h"

namespace {

} // namespace

// --- TFinanceInfoBase ----------------------------------------------------------------

TFinanceInfoBase::TFinanceInfoBase(const QString &className, const QString &tableName, const QString &chineseName)
    : FTableName(tableName), FChineseName(chineseName), FClassName(className)
{
    // The qualified name runs this class's own Clear; the derived parts do not exist yet while the
    // base is being built, so each derived constructor calls its own Clear again.
    TFinanceInfoBase::Clear();
    // These are starting values only: the constructors of the derived classes replace them through
    // SetFlags.
    FinanceType = ftBase;
    InputWay = imNet;
    FAllowAdd = FAllowUpdate = FAllowDelete = true;
    // The table name is joined into the text because SQL cannot bind an identifier as a parameter;
    // the item name stays a bound value. For InfoInsure the result is "SELECT Count(ItemName) FROM
    // InfoInsure WHERE ItemName=:ItemName".
    AddOnlyStr = QStringLiteral("SELECT Count(ItemName) FROM ") + FTableName + QStringLiteral(" WHERE ItemName=:ItemName");
    // ID<>:ID leaves the record itself out of the count, so saving a record under its unchanged
    // name finds no duplicate.
    UpdateOnlyStr = QStringLiteral("SELECT Count(ItemName) FROM ") + FTableName
                    + QStringLiteral(" WHERE ID<>:ID AND ItemName=:ItemName");
}

TFinanceInfoBase::~TFinanceInfoBase() = default;

// Derived constructors call this after Clear. The flags describe the kind of table, not one
// record, which is why Clear leaves them alone. Add, Update and Delete do not consult them.
void TFinanceInfoBase::SetFlags(TFinanceType financeType, TInputWay inputWay, bool allowAdd, bool allowUpdate,
                                bool allowDelete)
{
    FinanceType = financeType;
    InputWay = inputWay;
    FAllowAdd = allowAdd;
    FAllowUpdate = allowUpdate;
    FAllowDelete = allowDelete;
}

// Turns a missing book into an exception, so the other methods can use the result without testing
// for null. It is asked for anew on each use rather than kept in the record.
TGlobalObject &TFinanceInfoBase::Global()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        throw EVtError(QStringLiteral("没有打开的账簿"));
    return *global;
}

// True means that no row matched. The params must stand in the order in which the placeholders
// appear in the SQL.
bool TFinanceInfoBase::CountIsZero(const QString &sql, const QVariantList &params)
{
    // A check that cannot be made is no proof of uniqueness: the error goes
    // to the caller.
    return NullToInt(Global().SqlOneValue(sql, params)) == 0;
}

// Looks for the current ItemName in the whole table. A class that puts other placeholders into
// AddOnlyStr must override this too, since exactly one value is passed here.
bool TFinanceInfoBase::CheckAddOnly()
{
    return CountIsZero(AddOnlyStr, QVariantList{ItemName});
}

// The values follow the placeholders of UpdateOnlyStr: ID first, then ItemName. ID must already be
// that of the stored row, or the row would count as its own duplicate.
bool TFinanceInfoBase::CheckUpdateOnly()
{
    return CountIsZero(UpdateOnlyStr, QVariantList{ID, ItemName});
}

// Resets the fields that the tables share; each derived Clear calls this first and then resets its
// own. An ID of 0 marks a record without a row, and NextID gives such a record a number when it is
// added.
void TFinanceInfoBase::Clear()
{
    ID = 0;
    StandardCode.clear();
    ItemName.clear();
    Comment.clear();
    // Update writes this date as the record carries it and does not refresh it, so a caller that
    // wants a new date must set it before saving.
    UpdateDate = TDateTime::Now();
    SystemData = false;
}

// The base knows no columns to write, so it reports success and leaves the table untouched. The
// derived classes put their INSERT here.
bool TFinanceInfoBase::Add()
{
    return true;
}

// Like Add, this writes nothing; the derived classes put their UPDATE here.
bool TFinanceInfoBase::Update()
{
    return true;
}

// Deletes by ID alone, which serves every table here without an override. The ID is an integer, so
// it can be joined into the text without quoting. An ID with no row matches nothing, and the
// result is still true.
bool TFinanceInfoBase::Delete()
{
    Global().ExecSql(QStringLiteral("DELETE FROM ") + FTableName + QStringLiteral(" WHERE ID=") + QString::number(ID));
    return true;
}

// Takes over a record whose fields were filled from elsewhere. IDs below SC_FIUserLow belong to
// system rows and are kept; from that limit on they are user rows, whose numbers mean nothing in
// another book and which are therefore matched by name.
void TFinanceInfoBase::Import()
{
    // No existing row is looked for here: NextID keeps a system ID, so the row is inserted under
    // its own number. That number has to be free, for instance after DeleteAllSystem. An ID of 0
    // or less also comes this way and gets a fresh number.
    if (ID < Global().Code().SC_FIUserLow()) {
        Add();
        return;
    }
    auto q = Global().OpenSql(QStringLiteral("SELECT ID FROM ") + FTableName + QStringLiteral(" WHERE ItemName=:ItemName"),
                              QVariantList{ItemName});
    // The query is closed on both paths before anything is written to the same table.
    if (q->IsEmpty()) {
        Global().CloseSql(q);
        Add(); // a fresh user ID, not the row's own
        return;
    }
    q->First();
    // The record takes the ID of the row that has its name, so that Update overwrites that row
    // instead of looking for the imported number.
    ID = NullToInt(q->Value(QStringLiteral("ID")));
    Global().CloseSql(q);
    Update();
}

// Loads the row whose number is in ID, so ID must be set first. FLoadQuery stays open on return,
// because the derived loaders go on to read their own columns from it; they must end with
// CloseLoadQuery.
void TFinanceInfoBase::LoadOneRecFromDB()
{
    // Closes a query that an earlier load may have left open, for instance when an exception came
    // before its closing call.
    CloseLoadQuery();
    FLoadQuery = Global().OpenSql(QStringLiteral("SELECT * FROM ") + FTableName + QStringLiteral(" WHERE ID=:ID"),
                                  QVariantList{ID});
    // Moves to the row before any column is read; the Load helpers read from the query's current
    // row.
    FLoadQuery->First();
    StandardCode = LoadStr(QStringLiteral("StandardCode"));
    ItemName = LoadStr(QStringLiteral("ItemName"));
    Comment = LoadStr(QStringLiteral("Comment"));
    UpdateDate = LoadDate(QStringLiteral("UpdateDate"));
    SystemData = LoadBool(QStringLiteral("SystemData"));
}

// May be called whether or not a load has taken place: without a query it does nothing.
void TFinanceInfoBase::CloseLoadQuery()
{
    if (FLoadQuery)
        Global().CloseSql(FLoadQuery);
}

// Empties the system range of the table and leaves the user rows, which start at SC_FIUserLow
// itself. The test is on the ID, not on the SystemData column.
bool TFinanceInfoBase::DeleteAllSystem()
{
    Global().ExecSql(QStringLiteral("DELETE FROM ") + FTableName + QStringLiteral(" WHERE ID<:id"),
                     QVariantList{Global().Code().SC_FIUserLow()});
    return true;
}

// The version date of a table is kept in ProgSystem under the class name given to the constructor.
// That name is thus a stored key: changing the string would make the date already in a book
// unfindable.
TDateTime TFinanceInfoBase::GetVerDate()
{
    try {
        const QString text = VtTrim(NullToStr(Global().SqlOneValue(
            QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName=:ParamName"), QVariantList{FClassName})));
        // A missing entry and a blank one are treated alike: the table has no version date.
        if (text.isEmpty())
            return EmptyDate();
        return TextToDateTime(text);
    } catch (const std::exception &) {
        // A failed query or a text that is no date also counts as having no version date, so the
        // caller gets EmptyDate instead of an error.
        return EmptyDate();
    }
}

// Settles the ID just before an insert. If the user range began at 1000, an ID of 5 would be kept
// as a system number, while 0, -3 and 1000 would each be replaced by the next number for this
// table. Adding a loaded user record therefore makes a second row and changes the ID in the
// object.
void TFinanceInfoBase::NextID()
{
    TVtCode &code = Global().Code();
    if (ID <= 0 || ID >= code.SC_FIUserLow())
        ID = code.FinanceInfoNextID(FTableName);
}

// Builds names, placeholders and values in one pass, so the three lists cannot get out of step and
// the callers may order the columns freely. ID and ItemName give "(ID,ItemName) VALUES
// (:ID,:ItemName)" with the two values in that order. Column names go into the SQL as they are, so
// they must be fixed names from the code.
void TFinanceInfoBase::InsertRow(const QList<TColumnValue> &columns)
{
    QStringList names;
    QStringList params;
    QVariantList values;
    for (const TColumnValue &c : columns) {
        names << c.Column;
        params << QLatin1Char(':') + c.Column;
        values << c.Value;
    }
    Global().ExecSql(QStringLiteral("INSERT INTO ") + FTableName + QStringLiteral(" (") + names.join(QLatin1Char(','))
                         + QStringLiteral(") VALUES (") + params.join(QLatin1Char(',')) + QLatin1Char(')'),
                     values);
}

// Writes the given columns to the rows that meet the condition. The condition brings its own
// placeholders, with their values in conditionValues; an empty condition would leave a bare WHERE
// and make the statement invalid.
void TFinanceInfoBase::UpdateRow(const QList<TColumnValue> &columns, const QString &condition,
                                 const QVariantList &conditionValues)
{
    QStringList sets;
    QVariantList values;
    for (const TColumnValue &c : columns) {
        sets << c.Column + QStringLiteral("=:") + c.Column;
        values << c.Value;
    }
    // The condition stands after SET in the statement, so its values must come last. ItemName with
    // the condition "ID=:ID" gives "SET ItemName=:ItemName WHERE ID=:ID" and the values ItemName,
    // ID.
    values << conditionValues;
    Global().ExecSql(QStringLiteral("UPDATE ") + FTableName + QStringLiteral(" SET ") + sets.join(QLatin1Char(','))
                         + QStringLiteral(" WHERE ") + condition,
                     values);
}

// This and the Load helpers below need an open FLoadQuery, so they may be used only between the
// opening of a load and CloseLoadQuery. A NULL column goes through the matching NullTo function,
// so the loaders need no test of their own.
QString TFinanceInfoBase::LoadStr(const QString &column) const
{
    return NullToStr(FLoadQuery->Value(column));
}

int TFinanceInfoBase::LoadInt(const QString &column) const
{
    return NullToInt(FLoadQuery->Value(column));
}

Money TFinanceInfoBase::LoadCurr(const QString &column) const
{
    return NullToCurr(FLoadQuery->Value(column));
}

bool TFinanceInfoBase::LoadBool(const QString &column) const
{
    return NullToBool(FLoadQuery->Value(column));
}

TDateTime TFinanceInfoBase::LoadDate(const QString &column) const
{
    return NullToDateTime(FLoadQuery->Value(column));
}

// --- TFICompany ----------------------------------------------------------------------

TFICompany::TFICompany() : TFinanceInfoBase(QStringLiteral("TFICompany"), QStringLiteral("InfoCompany"), QStringLiteral("机构类"))
{
    // Clear runs before SetFlags in each derived constructor, but the two touch different fields;
    // the base constructor has already set the table name that the SQL needs.
    TFICompany::Clear();
    SetFlags(ftInfo, imUser, true, true, true);
}

void TFICompany::Clear()
{
    TFinanceInfoBase::Clear();
    ShortName.clear();
    Address.clear();
    ContactTel.clear();
    ServiceTel.clear();
    URL.clear();
    Capital.clear();
    WorkType.clear();
    // A new company starts as a banking institution rather than with an empty Flag.
    Flag = QStringLiteral("银行机构");
}

// NextID must come first: the ID it settles is one of the values inserted. The object keeps that
// ID afterwards, so a following Update or Delete finds the new row.
bool TFICompany::Add()
{
    NextID();
    InsertRow({{QStringLiteral("ID"), ID},
               {QStringLiteral("StandardCode"), StandardCode},
               {QStringLiteral("ItemName"), ItemName},
               {QStringLiteral("ShortName"), ShortName},
               {QStringLiteral("Address"), Address},
               {QStringLiteral("ContactTel"), ContactTel},
               {QStringLiteral("ServiceTel"), ServiceTel},
               {QStringLiteral("URL"), URL},
               {QStringLiteral("Capital"), Capital},
               {QStringLiteral("WorkType"), WorkType},
               {QStringLiteral("Flag"), Flag},
               {QStringLiteral("Comment"), Comment},
               {QStringLiteral("UpdateDate"), ToVariant(UpdateDate)},
               {QStringLiteral("SystemData"), SystemData}});
    return true;
}

bool TFICompany::Update()
{
    // ID appears only in the condition and not among the columns, so an update can never renumber
    // a row. The other Update methods here keep to the same rule.
    UpdateRow({{QStringLiteral("StandardCode"), StandardCode},
               {QStringLiteral("ItemName"), ItemName},
               {QStringLiteral("ShortName"), ShortName},
               {QStringLiteral("Address"), Address},
               {QStringLiteral("ContactTel"), ContactTel},
               {QStringLiteral("ServiceTel"), ServiceTel},
               {QStringLiteral("URL"), URL},
               {QStringLiteral("Capital"), Capital},
               {QStringLiteral("WorkType"), WorkType},
               {QStringLiteral("Comment"), Comment},
               {QStringLiteral("UpdateDate"), ToVariant(UpdateDate)},
               {QStringLiteral("SystemData"), SystemData}},
              QStringLiteral("ID=:ID"), QVariantList{ID});
    return true;
}

// The base call opens the query and reads the shared columns, so it has to come before the first
// Load call; closing comes last, once all columns are read.
void TFICompany::LoadOneRecFromDB()
{
    TFinanceInfoBase::LoadOneRecFromDB();
    ShortName = LoadStr(QStringLiteral("ShortName"));
    Address = LoadStr(QStringLiteral("Address"));
    ContactTel = LoadStr(QStringLiteral("ContactTel"));
    ServiceTel = LoadStr(QStringLiteral("ServiceTel"));
    URL = LoadStr(QStringLiteral("URL"));
    Capital = LoadStr(QStringLiteral("Capital"));
    WorkType = LoadStr(QStringLiteral("WorkType"));
    Flag = LoadStr(QStringLiteral("Flag"));
    CloseLoadQuery();
}

// --- TFIBankCard ---------------------------------------------------------------------

TFIBankCard::TFIBankCard()
    : TFinanceInfoBase(QStringLiteral("TFIBankCard"), QStringLiteral("InfoBankCard"), QStringLiteral("银行卡"))
{
    TFIBankCard::Clear();
    SetFlags(ftInfo, imUser, true, true, true);
}

// The three amounts go back to 0 as plain integers; they are written without ToVariant and read
// back with LoadInt, unlike the Money fields of other tables.
void TFIBankCard::Clear()
{
    TFinanceInfoBase::Clear();
    BankName.clear();
    CardType.clear();
    AnnualFee = 0;
    MaxOverdraft = 0;
    OverdraftDay = 0;
}

bool TFIBankCard::Add()
{
    NextID();
    InsertRow({{QStringLiteral("ID"), ID},
               {QStringLiteral("StandardCode"), StandardCode},
               {QStringLiteral("ItemName"), ItemName},
               {QStringLiteral("BankName"), BankName},
               {QStringLiteral("CardType"), CardType},
               {QStringLiteral("AnnualFee"), AnnualFee},
               {QStringLiteral("MaxOverdraft"), MaxOverdraft},
               {QStringLiteral("OverdraftDay"), OverdraftDay},
               {QStringLiteral("Comment"), Comment},
               {QStringLiteral("UpdateDate"), ToVariant(UpdateDate)},
               {QStringLiteral("SystemData"), SystemData}});
    return true;
}

bool TFIBankCard::Update()
{
    UpdateRow({{QStringLiteral("StandardCode"), StandardCode},
               {QStringLiteral("ItemName"), ItemName},
               {QStringLiteral("BankName"), BankName},
               {QStringLiteral("CardType"), CardType},
               {QStringLiteral("AnnualFee"), AnnualFee},
               {QStringLiteral("MaxOverdraft"), MaxOverdraft},
               {QStringLiteral("OverdraftDay"), OverdraftDay},
               {QStringLiteral("Comment"), Comment},
               {QStringLiteral("UpdateDate"), ToVariant(UpdateDate)},
               {QStringLiteral("SystemData"), SystemData}},
              QStringLiteral("ID=:ID"), QVariantList{ID});
    return true;
}

void TFIBankCard::LoadOneRecFromDB()
{
    TFinanceInfoBase::LoadOneRecFromDB();
    BankName = LoadStr(QStringLiteral("BankName"));
    CardType = LoadStr(QStringLiteral("CardType"));
    AnnualFee = LoadInt(QStringLiteral("AnnualFee"));
    MaxOverdraft = LoadInt(QStringLiteral("MaxOverdraft"));
    OverdraftDay = LoadInt(QStringLiteral("OverdraftDay"));
    CloseLoadQuery();
}

// --- TFITax --------------------------------------------------------------------------

TFITax::TFITax() : TFinanceInfoBase(QStringLiteral("TFITax"), QStringLiteral("InfoTax"), QStringLiteral("税种及税率"))
{
    TFITax::Clear();
    // Tax rows may be changed but not added or deleted, according to these flags; Add still works,
    // and Import uses it.
    SetFlags(ftCalc, imNet, false, true, false);
    // Replaces the base's check: a tax item is unique by StandardCode and ItemName together, so
    // the same item name may stand under two codes. The text has two placeholders, so CheckAddOnly
    // must pass two values in the same order.
    AddOnlyStr = QStringLiteral("SELECT Count(ItemName) FROM ") + FTableName
                 + QStringLiteral(" WHERE StandardCode=:StandardCode AND ItemName=:ItemName");
    UpdateOnlyStr = QStringLiteral("SELECT Count(ItemName) FROM ") + FTableName
                    + QStringLiteral(" WHERE ID<>:ID AND StandardCode=:StandardCode AND ItemName=:ItemName");
}

// Overridden because the base passes ItemName alone, which would not fill both placeholders of
// this class's AddOnlyStr.
bool TFITax::CheckAddOnly()
{
    return CountIsZero(AddOnlyStr, QVariantList{StandardCode, ItemName});
}

// Three values for three placeholders: the record's own ID to leave out, then the pair that must
// be unique.
bool TFITax::CheckUpdateOnly()
{
    return CountIsZero(UpdateOnlyStr, QVariantList{ID, StandardCode, ItemName});
}

// Bounds, rate and deduction are whole numbers here, as the loader reads them with LoadInt;
// TaxBase is text.
void TFITax::Clear()
{
    TFinanceInfoBase::Clear();
    ItemClass = 0;
    BottomAmount = 0;
    TopAmount = 0;
    TaxRate = 0;
    DeductAmount = 0;
    TaxBase.clear();
}

bool TFITax::Add()
{
    NextID();
    InsertRow({{QStringLiteral("ID"), ID},
               {QStringLiteral("StandardCode"), StandardCode},
               {QStringLiteral("ItemName"), ItemName},
               {QStringLiteral("ItemClass"), ItemClass},
               {QStringLiteral("BottomAmount"), BottomAmount},
               {QStringLiteral("TopAmount"), TopAmount},
               {QStringLiteral("TaxRate"), TaxRate},
               {QStringLiteral("DeductAmount"), DeductAmount},
               {QStringLiteral("TaxBase"), TaxBase},
               {QStringLiteral("Comment"), Comment},
               {QStringLiteral("UpdateDate"), ToVariant(UpdateDate)},
               {QStringLiteral("SystemData"), SystemData}});
    return true;
}

bool TFITax::Update()
{
    UpdateRow({{QStringLiteral("StandardCode"), StandardCode},
               {QStringLiteral("ItemName"), ItemName},
               {QStringLiteral("ItemClass"), ItemClass},
               {QStringLiteral("BottomAmount"), BottomAmount},
               {QStringLiteral("TopAmount"), TopAmount},
               {QStringLiteral("TaxRate"), TaxRate},
               {QStringLiteral("DeductAmount"), DeductAmount},
               {QStringLiteral("TaxBase"), TaxBase},
               {QStringLiteral("Comment"), Comment},
               {QStringLiteral("UpdateDate"), ToVariant(UpdateDate)},
               {QStringLiteral("SystemData"), SystemData}},
              QStringLiteral("ID=:ID"), QVariantList{ID});
    return true;
}

void TFITax::LoadOneRecFromDB()
{
    TFinanceInfoBase::LoadOneRecFromDB();
    ItemClass = LoadInt(QStringLiteral("ItemClass"));
    BottomAmount = LoadInt(QStringLiteral("BottomAmount"));
    TopAmount = LoadInt(QStringLiteral("TopAmount"));
    TaxRate = LoadInt(QStringLiteral("TaxRate"));
    DeductAmount = LoadInt(QStringLiteral("DeductAmount"));
    TaxBase = LoadStr(QStringLiteral("TaxBase"));
    CloseLoadQuery();
}

// --- TFISecurityFee ------------------------------------------------------------------

TFISecurityFee::TFISecurityFee()
    : TFinanceInfoBase(QStringLiteral("TFISecurityFee"), QStringLiteral("InfoSecurityFee"), QStringLiteral("证券交易费率"))
{
    TFISecurityFee::Clear();
    SetFlags(ftInfo, imUser, false, true, false);
}

// Builds its SQL on the spot rather than using UpdateOnlyStr, because the schedule to search
// depends on the record's AcctFeeID.
bool TFISecurityFee::CheckUpdateOnly()
{
    // The default schedule and each account's own schedule are kept apart:
    // a security type may appear once in each.
    if (AcctFeeID < Global().Code().SC_AccountLow())
        return CountIsZero(QStringLiteral("SELECT Count(ItemName) FROM ") + FTableName
                               + QStringLiteral(" WHERE ID<>:ID AND AcctFeeID=0 AND ItemName=:ItemName"),
                           QVariantList{ID, ItemName});
    // The record belongs to an account, so only rows with the same AcctFeeID count. The same
    // ItemName in the default schedule or under another account is no duplicate.
    return CountIsZero(QStringLiteral("SELECT Count(ItemName) FROM ") + FTableName
                           + QStringLiteral(" WHERE ID<>:ID AND AcctFeeID=:AcctFeeID AND ItemName=:ItemName"),
                       QVariantList{ID, AcctFeeID, ItemName});
}

void TFISecurityFee::Clear()
{
    TFinanceInfoBase::Clear();
    // 0 stands for the default schedule, the value that CheckUpdateOnly searches for. To work on
    // an account's own schedule, AcctFeeID must be set after Clear.
    AcctFeeID = 0;
    BuyTaxRate = SellTaxRate = BuyCommRate = MinBuyComm = SellCommRate = MinSellComm = Money();
    SpecialFee = AccountRate = MinAccount = SettleRate = MaxSettle = ManageRate = Money();
}

namespace {
// The twelve money columns, in one list for both Add and Update, so that the two cannot write
// different sets. A rate added here also needs its line in Clear and in LoadOneRecFromDB.
QList<TFinanceInfoBase::TColumnValue> FeeRates(const TFISecurityFee &f)
{
    return {{QStringLiteral("BuyTaxRate"), ToVariant(f.BuyTaxRate)},     {QStringLiteral("SellTaxRate"), ToVariant(f.SellTaxRate)},
            {QStringLiteral("BuyCommRate"), ToVariant(f.BuyCommRate)},   {QStringLiteral("MinBuyComm"), ToVariant(f.MinBuyComm)},
            {QStringLiteral("SellCommRate"), ToVariant(f.SellCommRate)}, {QStringLiteral("MinSellComm"), ToVariant(f.MinSellComm)},
            {QStringLiteral("SpecialFee"), ToVariant(f.SpecialFee)},     {QStringLiteral("AccountRate"), ToVariant(f.AccountRate)},
            {QStringLiteral("MinAccount"), ToVariant(f.MinAccount)},     {QStringLiteral("SettleRate"), ToVariant(f.SettleRate)},
            {QStringLiteral("MaxSettle"), ToVariant(f.MaxSettle)},       {QStringLiteral("ManageRate"), ToVariant(f.ManageRate)}};
}
} // namespace

// Follows the same steps as the base's Import but matches by ItemName and AcctFeeID. By name
// alone, a rate of one account could overwrite the row of the same name in the default schedule or
// in another account's.
void TFISecurityFee::Import()
{
    if (ID < Global().Code().SC_FIUserLow()) {
        Add();
        return;
    }
    const QVariant found = Global().SqlOneValue(QStringLiteral("SELECT ID FROM ") + FTableName
                                                    + QStringLiteral(" WHERE ItemName=:ItemName AND AcctFeeID=:AcctFeeID"),
                                                QVariantList{ItemName, AcctFeeID});
    // A null value means that no such row exists, since the lookup asks for nothing but the ID.
    if (found.isNull()) {
        Add(); // a fresh user ID, not the row's own
        return;
    }
    ID = NullToInt(found);
    Update();
}

// Unlike the other tables' Add, this writes no StandardCode; the row is told apart by AcctFeeID
// and ItemName.
bool TFISecurityFee::Add()
{
    NextID();
    QList<TColumnValue> columns{{QStringLiteral("ID"), ID},
                                {QStringLiteral("AcctFeeID"), AcctFeeID},
                                {QStringLiteral("ItemName"), ItemName}};
    columns << FeeRates(*this);
    columns << TColumnValue{QStringLiteral("Comment"), Comment} << TColumnValue{QStringLiteral("UpdateDate"), ToVariant(UpdateDate)}
            << TColumnValue{QStringLiteral("SystemData"), SystemData};
    InsertRow(columns);
    return true;
}

bool TFISecurityFee::Update()
{
    // AcctFeeID is not among the columns set, so an update cannot move a row from one schedule to
    // another.
    QList<TColumnValue> columns = FeeRates(*this);
    columns << TColumnValue{QStringLiteral("Comment"), Comment} << TColumnValue{QStringLiteral("UpdateDate"), ToVariant(UpdateDate)}
            << TColumnValue{QStringLiteral("SystemData"), SystemData};
    // A default row is found by its ID alone. For an account's row AcctFeeID must match as well,
    // so a record carrying the wrong account changes nothing, though the result is still true.
    if (AcctFeeID < Global().Code().SC_AccountLow())
        UpdateRow(columns, QStringLiteral("ID=:ID"), QVariantList{ID});
    else
        UpdateRow(columns, QStringLiteral("ID=:ID AND AcctFeeID=:AcctFeeID"), QVariantList{ID, AcctFeeID});
    return true;
}

// Does not call the base's loader, because the row is sought by AcctFeeID and ID together; both
// must be set before the call. StandardCode and UpdateDate are not read and keep the values the
// object had.
void TFISecurityFee::LoadOneRecFromDB()
{
    CloseLoadQuery();
    FLoadQuery = Global().OpenSql(QStringLiteral("SELECT * FROM InfoSecurityFee WHERE AcctFeeID=:FeeID AND ID=:ID"),
                                  QVariantList{AcctFeeID, ID});
    FLoadQuery->First();
    AcctFeeID = LoadInt(QStringLiteral("AcctFeeID"));
    ItemName = LoadStr(QStringLiteral("ItemName"));
    BuyTaxRate = LoadCurr(QStringLiteral("BuyTaxRate"));
    SellTaxRate = LoadCurr(QStringLiteral("SellTaxRate"));
    BuyCommRate = LoadCurr(QStringLiteral("BuyCommRate"));
    MinBuyComm = LoadCurr(QStringLiteral("MinBuyComm"));
    SellCommRate = LoadCurr(QStringLiteral("SellCommRate"));
    MinSellComm = LoadCurr(QStringLiteral("MinSellComm"));
    SpecialFee = LoadCurr(QStringLiteral("SpecialFee"));
    AccountRate = LoadCurr(QStringLiteral("AccountRate"));
    MinAccount = LoadCurr(QStringLiteral("MinAccount"));
    SettleRate = LoadCurr(QStringLiteral("SettleRate"));
    MaxSettle = LoadCurr(QStringLiteral("MaxSettle"));
    ManageRate = LoadCurr(QStringLiteral("ManageRate"));
    Comment = LoadStr(QStringLiteral("Comment"));
    SystemData = LoadBool(QStringLiteral("SystemData"));
    CloseLoadQuery();
}

// --- TFISecuRight --------------------------------------------------------------------

TFISecuRight::TFISecuRight()
    : TFinanceInfoBase(QStringLiteral("TFISecuRight"), QStringLiteral("InfoSecuRight"), QStringLiteral("权证资料"))
{
    TFISecuRight::Clear();
    SetFlags(ftInfo, imUser, true, true, true);
}

void TFISecuRight::Clear()
{
    TFinanceInfoBase::Clear();
    RightAttr.clear();
    RightPrice = RightPercent = Quantity = SettlePrice = Money();
    // Both dates start as today, without a time of day, while UpdateDate takes the current moment.
    BeginDate = EndDate = TDateTime::Today();
    GoalCode.clear();
    GoalName.clear();
    RightWay.clear();
    SettleWay.clear();
}

namespace {
// Every column but the ID, shared by Add and Update. Add puts the ID in front, while Update needs
// it only in its condition.
QList<TFinanceInfoBase::TColumnValue> RightColumns(const TFISecuRight &r)
{
    return {{QStringLiteral("StandardCode"), r.StandardCode},
            {QStringLiteral("ItemName"), r.ItemName},
            {QStringLiteral("RightAttr"), r.RightAttr},
            {QStringLiteral("RightPrice"), ToVariant(r.RightPrice)},
            {QStringLiteral("RightPercent"), ToVariant(r.RightPercent)},
            {QStringLiteral("BeginDate"), ToVariant(r.BeginDate)},
            {QStringLiteral("EndDate"), ToVariant(r.EndDate)},
            {QStringLiteral("GoalCode"), r.GoalCode},
            {QStringLiteral("GoalName"), r.GoalName},
            {QStringLiteral("RightWay"), r.RightWay},
            {QStringLiteral("Quantity"), ToVariant(r.Quantity)},
            {QStringLiteral("SettleWay"), r.SettleWay},
            {QStringLiteral("SettlePrice"), ToVariant(r.SettlePrice)},
            {QStringLiteral("Comment"), r.Comment},
            {QStringLiteral("UpdateDate"), ToVariant(r.UpdateDate)},
            {QStringLiteral("SystemData"), r.SystemData}};
}
} // namespace

bool TFISecuRight::Add()
{
    NextID();
    QList<TColumnValue> columns{{QStringLiteral("ID"), ID}};
    columns << RightColumns(*this);
    InsertRow(columns);
    return true;
}

bool TFISecuRight::Update()
{
    UpdateRow(RightColumns(*this), QStringLiteral("ID=:ID"), QVariantList{ID});
    return true;
}

void TFISecuRight::LoadOneRecFromDB()
{
    TFinanceInfoBase::LoadOneRecFromDB();
    RightAttr = LoadStr(QStringLiteral("RightAttr"));
    RightPrice = LoadCurr(QStringLiteral("RightPrice"));
    RightPercent = LoadCurr(QStringLiteral("RightPercent"));
    // Read straight from the query with NullToDate, as LoadDate would go through NullToDateTime
    // and these two are plain dates. The query is still open from the base's load.
    BeginDate = NullToDate(FLoadQuery->Value(QStringLiteral("BeginDate")));
    EndDate = NullToDate(FLoadQuery->Value(QStringLiteral("EndDate")));
    GoalCode = LoadStr(QStringLiteral("GoalCode"));
    GoalName = LoadStr(QStringLiteral("GoalName"));
    RightWay = LoadStr(QStringLiteral("RightWay"));
    Quantity = LoadCurr(QStringLiteral("Quantity"));
    SettleWay = LoadStr(QStringLiteral("SettleWay"));
    SettlePrice = LoadCurr(QStringLiteral("SettlePrice"));
    CloseLoadQuery();
}

// --- TFIBankRate ---------------------------------------------------------------------

TFIBankRate::TFIBankRate()
    : TFinanceInfoBase(QStringLiteral("TFIBankRate"), QStringLiteral("InfoBankRate"), QStringLiteral("存贷款利率"))
{
    TFIBankRate::Clear();
    SetFlags(ftCalc, imNet, false, true, false);
    // As with taxes, a rate is unique by StandardCode and ItemName together; the two checks below
    // pass their values to match these placeholders.
    AddOnlyStr = QStringLiteral("SELECT Count(ItemName) FROM ") + FTableName
                 + QStringLiteral(" WHERE StandardCode=:StandardCode AND ItemName=:ItemName");
    UpdateOnlyStr = QStringLiteral("SELECT Count(ItemName) FROM ") + FTableName
                    + QStringLiteral(" WHERE ID<>:ID AND StandardCode=:StandardCode AND ItemName=:ItemName");
}

bool TFIBankRate::CheckAddOnly()
{
    return CountIsZero(AddOnlyStr, QVariantList{StandardCode, ItemName});
}

bool TFIBankRate::CheckUpdateOnly()
{
    return CountIsZero(UpdateOnlyStr, QVariantList{ID, StandardCode, ItemName});
}

void TFIBankRate::Clear()
{
    TFinanceInfoBase::Clear();
    // A new rate is in yuan; the code here and the name in CurrName are separate columns and must
    // be changed together.
    CurrCode = QStringLiteral("CNY");
    YearRate = Money();
    CalcMonth = 0;
    CurrName = QStringLiteral("人民币");
    BrFlag.clear();
    BrType.clear();
    BrTime.clear();
}

namespace {
// The columns that Add and Update share, without the ID, as in RightColumns.
QList<TFinanceInfoBase::TColumnValue> RateColumns(const TFIBankRate &r)
{
    return {{QStringLiteral("StandardCode"), r.StandardCode},
            {QStringLiteral("ItemName"), r.ItemName},
            {QStringLiteral("CurrCode"), r.CurrCode},
            {QStringLiteral("YearRate"), ToVariant(r.YearRate)},
            {QStringLiteral("CalcMonth"), r.CalcMonth},
            {QStringLiteral("CurrName"), r.CurrName},
            {QStringLiteral("BrFlag"), r.BrFlag},
            {QStringLiteral("BrType"), r.BrType},
            {QStringLiteral("BrTime"), r.BrTime},
            {QStringLiteral("Comment"), r.Comment},
            {QStringLiteral("UpdateDate"), ToVariant(r.UpdateDate)},
            {QStringLiteral("SystemData"), r.SystemData}};
}
} // namespace

bool TFIBankRate::Add()
{
    NextID();
    QList<TColumnValue> columns{{QStringLiteral("ID"), ID}};
    columns << RateColumns(*this);
    InsertRow(columns);
    return true;
}

bool TFIBankRate::Update()
{
    UpdateRow(RateColumns(*this), QStringLiteral("ID=:ID"), QVariantList{ID});
    return true;
}

void TFIBankRate::LoadOneRecFromDB()
{
    TFinanceInfoBase::LoadOneRecFromDB();
    CurrCode = LoadStr(QStringLiteral("CurrCode"));
    YearRate = LoadCurr(QStringLiteral("YearRate"));
    CalcMonth = LoadInt(QStringLiteral("CalcMonth"));
    CurrName = LoadStr(QStringLiteral("CurrName"));
    BrFlag = LoadStr(QStringLiteral("BrFlag"));
    BrType = LoadStr(QStringLiteral("BrType"));
    BrTime = LoadStr(QStringLiteral("BrTime"));
    CloseLoadQuery();
}

// Looks up a yearly rate in the table, whatever this record holds. It uses a query of its own, so
// neither the record's fields nor FLoadQuery change.
Money TFIBankRate::GetRate(const QString &currCode, const QString &brType, int calcMonth, const QString &extraFlag)
{
    TGlobalObject &global = Global();
    TVtQueryPtr q;
    // A given extraFlag is matched against BrTime and calcMonth is then ignored; with an empty one
    // the term in months decides. So a call with calcMonth 12 and a flag finds the row for the
    // flag, whatever its CalcMonth.
    if (!extraFlag.isEmpty())
        q = global.OpenSql(
            QStringLiteral("SELECT * FROM InfoBankRate WHERE CurrCode=:CurrCode AND BrType=:BrType AND BrTime=:BrTime"),
            QVariantList{currCode, brType, extraFlag});
    else
        q = global.OpenSql(
            QStringLiteral("SELECT * FROM InfoBankRate WHERE CurrCode=:CurrCode AND BrType=:BrType AND CalcMonth=:CalcMonth"),
            QVariantList{currCode, brType, calcMonth});
    // Stays at its default when no row matches, so a missing rate is not reported as an error.
    Money rate;
    if (!q->IsEmpty()) {
        // The first row returned decides; further matches are not looked at.
        q->First();
        rate = NullToCurr(q->Value(QStringLiteral("YearRate")));
    }
    global.CloseSql(q);
    return rate;
}

// --- TFIInsure -----------------------------------------------------------------------

TFIInsure::TFIInsure() : TFinanceInfoBase(QStringLiteral("TFIInsure"), QStringLiteral("InfoInsure"), QStringLiteral("保险产品"))
{
    TFIInsure::Clear();
    SetFlags(ftInfo, imUser, true, true, true);
}

void TFIInsure::Clear()
{
    TFinanceInfoBase::Clear();
    InsureType.clear();
    Company.clear();
    YearsOld.clear();
    FeeWay.clear();
    InsureTerm.clear();
    Feature.clear();
    Liability.clear();
}

namespace {
// Shared by Add and Update, without the ID. All the insurance fields are text, so only the date
// needs ToVariant.
QList<TFinanceInfoBase::TColumnValue> InsureColumns(const TFIInsure &r)
{
    return {{QStringLiteral("StandardCode"), r.StandardCode},
            {QStringLiteral("ItemName"), r.ItemName},
            {QStringLiteral("InsureType"), r.InsureType},
            {QStringLiteral("Company"), r.Company},
            {QStringLiteral("YearsOld"), r.YearsOld},
            {QStringLiteral("FeeWay"), r.FeeWay},
            {QStringLiteral("InsureTerm"), r.InsureTerm},
            {QStringLiteral("Feature"), r.Feature},
            {QStringLiteral("Liability"), r.Liability},
            {QStringLiteral("Comment"), r.Comment},
            {QStringLiteral("UpdateDate"), ToVariant(r.UpdateDate)},
            {QStringLiteral("SystemData"), r.SystemData}};
}
} // namespace

bool TFIInsure::Add()
{
    NextID();
    QList<TColumnValue> columns{{QStringLiteral("ID"), ID}};
    columns << InsureColumns(*this);
    InsertRow(columns);
    return true;
}

bool TFIInsure::Update()
{
    UpdateRow(InsureColumns(*this), QStringLiteral("ID=:ID"), QVariantList{ID});
    return true;
}

void TFIInsure::LoadOneRecFromDB()
{
    TFinanceInfoBase::LoadOneRecFromDB();
    InsureType = LoadStr(QStringLiteral("InsureType"));
    Company = LoadStr(QStringLiteral("Company"));
    YearsOld = LoadStr(QStringLiteral("YearsOld"));
    FeeWay = LoadStr(QStringLiteral("FeeWay"));
    InsureTerm = LoadStr(QStringLiteral("InsureTerm"));
    Feature = LoadStr(QStringLiteral("Feature"));
    Liability = LoadStr(QStringLiteral("Liability"));
    CloseLoadQuery();
}

// --- TFIIntrust ----------------------------------------------------------------------

TFIIntrust::TFIIntrust()
    : TFinanceInfoBase(QStringLiteral("TFIIntrust"), QStringLiteral("InfoIntrust"), QStringLiteral("信托产品"))
{
    TFIIntrust::Clear();
    SetFlags(ftInfo, imUser, true, true, true);
}

// MinAmount and MarginRate are text in this table, cleared as strings and read with LoadStr, so
// they cannot be used in calculations as they are.
void TFIIntrust::Clear()
{
    TFinanceInfoBase::Clear();
    Company.clear();
    Country.clear();
    TrustTerm.clear();
    MinAmount.clear();
    MarginRate.clear();
}

namespace {
// One list for Add and Update; a new trust column belongs here, in Clear and in the loader.
QList<TFinanceInfoBase::TColumnValue> IntrustColumns(const TFIIntrust &r)
{
    return {{QStringLiteral("StandardCode"), r.StandardCode},
            {QStringLiteral("ItemName"), r.ItemName},
            {QStringLiteral("Company"), r.Company},
            {QStringLiteral("Country"), r.Country},
            {QStringLiteral("TrustTerm"), r.TrustTerm},
            {QStringLiteral("MinAmount"), r.MinAmount},
            {QStringLiteral("MarginRate"), r.MarginRate},
            {QStringLiteral("Comment"), r.Comment},
            {QStringLiteral("UpdateDate"), ToVariant(r.UpdateDate)},
            {QStringLiteral("SystemData"), r.SystemData}};
}
} // namespace

bool TFIIntrust::Add()
{
    NextID();
    QList<TColumnValue> columns{{QStringLiteral("ID"), ID}};
    columns << IntrustColumns(*this);
    InsertRow(columns);
    return true;
}

bool TFIIntrust::Update()
{
    UpdateRow(IntrustColumns(*this), QStringLiteral("ID=:ID"), QVariantList{ID});
    return true;
}

// Relies on the base to find the row by ID and to leave the query open, then closes it after the
// last column.
void TFIIntrust::LoadOneRecFromDB()
{
    TFinanceInfoBase::LoadOneRecFromDB();
    Company = LoadStr(QStringLiteral("Company"));
    Country = LoadStr(QStringLiteral("Country"));
    TrustTerm = LoadStr(QStringLiteral("TrustTerm"));
    MinAmount = LoadStr(QStringLiteral("MinAmount"));
    MarginRate = LoadStr(QStringLiteral("MarginRate"));
    CloseLoadQuery();
}
