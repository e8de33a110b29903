/*
 * Keeps the in-memory lists of securities and open-end funds in step with their database rows. An
 * item writes and deletes its own rows: one in its own table, one in the shared ObjeList and, when
 * it has a price, an entry in the price history. The list classes load items, change names, codes
 * and prices in both places, and take in quotes through Import, which either creates an item or
 * passes the differences to UpdateNameCode and UpdatePrice. Those updates find items by ID in the
 * loaded list, so LoadFromDB has to run before stored items can be matched. Both halves follow the
 * same pattern, so a change to one usually concerns the other.
 */
#include "VtTranObjectSecurity.h"

#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"

namespace {

// The string is built on the first call and then shared, so the returned reference stays valid for
// later error reports. The price methods report under this name, the remaining methods under
// VtTranObjectUnit().
const QString &UnitSecurity()
{
    static const QString unit = QStringLiteral("VtSecurity");
    return unit;
}

// Account type codes whose holdings the imports test.
constexpr int SecurityAcctType = 20;
// Bound to the AcctType test in TOpenFund::Import, as 20 is in TSecurity::Import, so a holding
// counts only in an account of the matching kind.
constexpr int OpenFundAcctType = 21;

} // namespace

// --- TSecurityItem ------------------------------------------------------------------

TSecurityItem::TSecurityItem() : FSecuType(QStringLiteral("沪A股"))
{
    // Add writes this kind into the ObjeList row, while the later updates and deletes filter on
    // otSecurity, so the two must agree or those statements would miss the row.
    FObjeType = otSecurity;
}

// The pointer form of dynamic_cast gives null for a source of another class, so such a source
// leaves the security type unchanged and only the base part is assigned.
void TSecurityItem::Assign(const TPersistent &source)
{
    if (const auto *item = dynamic_cast<const TSecurityItem *>(&source))
        FSecuType = item->FSecuType;
    TTranObjectItem::Assign(source);
}

// Securities and funds draw their IDs from separate generator calls. Add calls this once per
// insert and uses the one number for both tables.
int TSecurityItem::NextID()
{
    return Global()->Code().SecurityNextID();
}

// Writes the ObjeSecurity row, the ObjeList row and the first history entry under one new ID.
// QuickAdd and Import put the item in the list before calling this and take it out again in their
// catch blocks, so a failure here has to leave as an exception.
void TSecurityItem::Add()
{
    try {
        TGlobalObject *global = Global();
        const int id = NextID();
        global->ExecSql(QStringLiteral("INSERT INTO ObjeSecurity (ObjeID,SecuName,StandardCode,SecuType,Price,PriceDate,CurrName) "
                                       "VALUES (:ObjeID,:SecuName,:StandardCode,:SecuType,:Price,:PriceDate,:CurrName)"),
                        QVariantList{id, FName, FStandardCode, FSecuType, PriceValue(), PriceDateValue(), FCurrName});
        TObjeList::InsertRow(global, id, FObjeType, FName, FStandardCode, PriceDateValue(), PriceValue(), FCurrName);
        // An unpriced item gets no history entry, so the history never starts with a price nobody
        // quoted.
        if (!Unpriced())
            TPriceHistory::Insert(global, TPriceHistoryKey{otSecurity, FStandardCode}, FPriceDate, FPrice);
        // Set last, so an insert that throws leaves the item's previous ID in place instead of one
        // whose rows were not all written.
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TSecurityItem.Add"));
    }
}

// Works from the item's own FID and FStandardCode, so both must match what is stored. Only
// database rows go; taking the item out of its list is left to the caller.
void TSecurityItem::Delete()
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("DELETE FROM ObjeSecurity WHERE ObjeID=:ObjeID"), QVariantList{FID});
        // The ObjeList table holds several kinds of object, hence the extra test on the type,
        // which the ObjeSecurity delete does not need.
        global->ExecSql(QStringLiteral("DELETE FROM ObjeList WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{FID, int(otSecurity)});
        global->ExecSql(QStringLiteral("DELETE FROM ObjeTradePrice WHERE ObjeID=:ObjeID"), QVariantList{FID});
        // Securities of one code share their history; it goes with the last.
        TPriceHistory::DeleteUnshared(global, TPriceHistoryKey{otSecurity, FStandardCode}, QStringLiteral("ObjeSecurity"),
                                      QStringLiteral("StandardCode"), FID);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TSecurityItem.Delete"));
    }
}

// --- TSecurity ----------------------------------------------------------------------

TSecurityItem *TSecurity::Items(int index) const
{
    // A null from the base class and an item of another class both end in the exception, so
    // callers can use the result without a null test.
    auto *item = dynamic_cast<TSecurityItem *>(TTranObject::Items(index));
    if (!item)
        throw EVtError(QStringLiteral("列表项%1不是证券").arg(index));
    return item;
}

// Replaces the list's contents with one item per ObjeSecurity row. Clearing first keeps a second
// load from doubling the entries.
void TSecurity::LoadFromDB()
{
    Clear();
    TGlobalObject *global = Global();
    auto q = global->OpenSql(QStringLiteral("SELECT * FROM ObjeSecurity"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TSecurityItem>();
        item->SetID(q->FieldByName(QStringLiteral("ObjeID")).AsInteger());
        item->SetName(q->FieldByName(QStringLiteral("SecuName")).AsString());
        item->SetStandardCode(q->FieldByName(QStringLiteral("StandardCode")).AsString());
        // Date and price may be NULL in the table, so they are read as raw values and go through
        // the NullTo helpers rather than the typed field readers.
        item->SetPriceDate(NullToDate(q->Value(QStringLiteral("PriceDate"))));
        item->SetPrice(NullToCurr(q->Value(QStringLiteral("Price"))));
        item->SetSecuType(q->FieldByName(QStringLiteral("SecuType")).AsString());
        item->SetCurrName(q->FieldByName(QStringLiteral("CurrName")).AsString());
    }
    global->CloseSql(q);
}

// Changes the database first and the loaded item afterwards, so a statement that throws skips the
// setters and the item keeps its old values. The price is untouched; that is UpdatePrice's work.
void TSecurity::UpdateNameCode(int objeId, const QString &secuName, const QString &standardCode,
                               const QString &currName, const QString &secuType)
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET ObjeName=:ObjeName,StandardCode=:StandardCode,CurrName=:CurrName "
                                       "WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{secuName, standardCode, currName, objeId, int(otSecurity)});
        // The security type is stored only in this table, which is why the ObjeList statement
        // above does not carry it.
        global->ExecSql(QStringLiteral("UPDATE ObjeSecurity SET SecuName=:SecuName,StandardCode=:StandardCode,"
                                       "SecuType=:SecuType,CurrName=:CurrName WHERE ObjeID=:ObjeID"),
                        QVariantList{secuName, standardCode, secuType, currName, objeId});
        // An ID that is not in the loaded list gives null here: the rows are still updated and
        // there is simply no item to refresh.
        if (auto *item = dynamic_cast<TSecurityItem *>(FindItemID(objeId))) {
            item->SetName(secuName);
            item->SetStandardCode(standardCode);
            item->SetSecuType(secuType);
            item->SetCurrName(currName);
        }
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TSecurity.UpdateNameCode"));
    }
}

// Takes the same route as UpdateNameCode, both tables and then the loaded item, but leaves name,
// type and currency as they are.
void TSecurity::ConvertCode(int objeId, const QString &standardCode)
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET StandardCode=:StandardCode WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{standardCode, objeId, int(otSecurity)});
        global->ExecSql(QStringLiteral("UPDATE ObjeSecurity SET StandardCode=:StandardCode WHERE ObjeID=:ObjeID"),
                        QVariantList{standardCode, objeId});
        if (auto *item = dynamic_cast<TSecurityItem *>(FindItemID(objeId)))
            item->SetStandardCode(standardCode);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TSecurity.ConvertCode"));
    }
}

// Needs the loaded item, because the history key is built from its current code. Import therefore
// calls UpdateNameCode before this method. An ID that is not in the list changes nothing and
// raises no error.
void TSecurity::UpdatePrice(int objeId, Money price, const TDateTime &priceDate)
{
    try {
        auto *item = dynamic_cast<TSecurityItem *>(FindItemID(objeId));
        if (!item)
            return;
        // EnterPrice is shared with the funds; the history key, the table name and the last
        // argument tell it which catalogue it works for. It is also told whether the object has
        // transactions.
        EnterPrice(item, TPriceHistoryKey{otSecurity, item->StandardCode()}, Global()->ExistObjeTran(objeId),
                   QStringLiteral("ObjeSecurity"), price, priceDate, alSecurity);
    } catch (const std::exception &e) {
        RaiseError(e, UnitSecurity(), QStringLiteral("TSecurity.UpdatePrice"));
    }
}

// Hands the trades to WriteTradePrices with this catalogue's history key and table. An ID that is
// not in the loaded list is passed over silently.
void TSecurity::FollowTrades(int objeId, const std::vector<TTradePrice> &trades)
{
    try {
        if (auto *item = dynamic_cast<TSecurityItem *>(FindItemID(objeId)))
            WriteTradePrices(item, TPriceHistoryKey{otSecurity, item->StandardCode()}, QStringLiteral("ObjeSecurity"),
                             trades);
    } catch (const std::exception &e) {
        RaiseError(e, UnitSecurity(), QStringLiteral("TSecurity.FollowTrades"));
    }
}

// Searches the ObjeList table, not the loaded list, so a security that is stored but not loaded is
// still found and not created twice. Only the name and the kind are compared; if several rows
// match, the first one returned gives the ID.
int TSecurity::QuickAdd(const QString &name)
{
    TGlobalObject *global = Global();
    auto q = global->OpenSql(QStringLiteral("SELECT * FROM ObjeList WHERE  ObjeName=:ObjeName AND ObjeType=:ObjeType"),
                             QVariantList{name, int(otSecurity)});
    if (!q->IsEmpty()) {
        const int id = q->FieldByName(QStringLiteral("ObjeID")).AsInteger();
        global->CloseSql(q);
        return id;
    }
    global->CloseSql(q);

    // The security type is not set here, so a security made this way keeps the constructor's 沪A股.
    auto *item = Add<TSecurityItem>();
    item->SetName(name);
    // Securities created here all get this one code, and since the history key holds only kind and
    // code, they share one price history.
    item->SetStandardCode(QStringLiteral("其它"));
    // No price is known: a made-up one would value every holding at it.
    item->SetUnpriced();
    item->SetCurrName(QStringLiteral("人民币"));
    try {
        item->Add();
    } catch (...) {
        // The item is already in the list but has no complete set of rows, so it is dropped before
        // the same exception goes on to the caller.
        DropItem(item);
        throw;
    }
    // Valid only because Add has returned normally, which is when it sets the ID.
    return item->ID();
}

// GetSecuTypeCurr compares against these exact spellings, so a name changed here must be changed
// there too, and a new type that does not trade in CNY needs its own case there.
void TSecurity::GetSecuType(QStringList &value)
{
    value << QStringLiteral("沪A股") << QStringLiteral("沪B股") << QStringLiteral("沪基金") << QStringLiteral("沪债券")
          << QStringLiteral("沪权证") << QStringLiteral("沪指数") << QStringLiteral("沪其它") << QStringLiteral("深A股")
          << QStringLiteral("深B股") << QStringLiteral("深基金") << QStringLiteral("深债券") << QStringLiteral("深权证")
          << QStringLiteral("深指数") << QStringLiteral("深其它") << QStringLiteral("香港H股")
          << QStringLiteral("NASDAQ股") << QStringLiteral("其它");
}

// Picks a currency code for the type and looks up its ID. CNY is the default, so 沪A股 and also an
// empty or unknown name give CNY; 沪B股 gives USD while 深B股 gives HKD, as the two B-share markets
// trade in different currencies.
int TSecurity::GetSecuTypeCurr(const QString &value) const
{
    if (value == QStringLiteral("其它"))
        return 0;
    QString code = QStringLiteral("CNY");
    if (value == QStringLiteral("沪B股") || value == QStringLiteral("NASDAQ股"))
        code = QStringLiteral("USD");
    else if (value == QStringLiteral("香港H股") || value == QStringLiteral("深B股"))
        code = QStringLiteral("HKD");
    const TCurrency *currencies = Global()->CurrencyList();
    // Without a currency list the result is 0, the same value as for 其它, so callers cannot tell
    // the two cases apart.
    return currencies ? currencies->GetIDByStandardCode(code) : 0;
}

// Runs in three steps: the optional holding test, the search for a matching item, then either
// creation or an update of what differs. This method catches nothing for good, so an error stops
// the import of this quote and reaches the caller.
void TSecurity::Import(const QString &standardCode, const QString &secuName, const QString &currName,
                       const QString &secuType, Money price, const TDateTime &priceDate, bool onlyHold)
{
    TGlobalObject *global = Global();
    if (onlyHold) {
        // Counts balance rows in accounts of type 20 for this code and security type. The amount
        // held is not part of the condition, so the existence of a row is enough.
        const int held = NullToInt(global->SqlOneValue(
            QStringLiteral("SELECT Count(*)  from AcctBasic A,AcctBalance B,ObjeSecurity C WHERE A.AcctID=B.AcctID "
                           "AND A.AcctType=:AAcctType AND B.ObjeID=C.ObjeID AND C.SecuType=:ASecuType  "
                           "AND C.StandardCode=:AStandardCode"),
            QVariantList{SecurityAcctType, secuType, standardCode}));
        if (held == 0)
            return;
    }
    // Both type and code must match, because one code can belong to securities of different types.
    // A quote for a known code under another type therefore creates a second security. The loop
    // stops at the first match.
    TSecurityItem *found = nullptr;
    for (int i = 0; i < Count() && !found; ++i) {
        TSecurityItem *item = Items(i);
        if (item->SecuType() == secuType && item->StandardCode() == standardCode)
            found = item;
    }
    if (!found) {
        auto *item = Add<TSecurityItem>();
        item->SetStandardCode(standardCode);
        item->SetName(secuName);
        item->SetSecuType(secuType);
        item->SetCurrName(currName);
        // Price and date are set as quoted, and SetUnpriced follows when the price is 0 or
        // negative. It has to come before Add, which checks Unpriced() to decide on the history
        // entry.
        item->SetPrice(price);
        item->SetPriceDate(priceDate);
        // A quote without a price makes an object with none, which follows
        // its trades until a quote comes, never one worth 0.
        if (price <= Money())
            item->SetUnpriced();
        try {
            item->Add();
        } catch (...) {
            // Without this the list would keep a security that was not fully stored, and the next
            // quote for the same code would find it and try to update it instead of creating it.
            DropItem(item);
            throw;
        }
        return;
    }
    // Compares before writing, so repeating an unchanged quote runs no update statements.
    if (found->Name() != secuName || found->StandardCode() != standardCode || found->CurrName() != currName
        || found->SecuType() != secuType)
        UpdateNameCode(found->ID(), secuName, standardCode, currName, secuType);
    // A new date alone is enough: with 10.00 stored for Monday, a quote of 10.00 for Tuesday still
    // goes to UpdatePrice, while the same quote for Monday does not. A price of 0 leaves the
    // stored one standing.
    if (price > Money() && (found->Price() != price || found->PriceDate() != priceDate))
        UpdatePrice(found->ID(), price, priceDate);
}

// --- TOpenFundItem ------------------------------------------------------------------

TOpenFundItem::TOpenFundItem() : FObjectClass(QStringLiteral("股票型"))
{
    // Must agree with the otOpenFund used in this class's delete and in TOpenFund's updates, since
    // Add stores this value in ObjeList.
    FObjeType = otOpenFund;
}

// Copies the two rates, the class and the conductor only from another fund item; the base fields
// are assigned in either case.
void TOpenFundItem::Assign(const TPersistent &source)
{
    if (const auto *item = dynamic_cast<const TOpenFundItem *>(&source)) {
        FSgRate = item->FSgRate;
        FShRate = item->FShRate;
        FObjectClass = item->FObjectClass;
        FConductor = item->FConductor;
    }
    TTranObjectItem::Assign(source);
}

int TOpenFundItem::NextID()
{
    return Global()->Code().OpenFundNextID();
}

// Same order as for a security: fund row, ObjeList row, history entry if priced, and the ID last,
// so that an insert that throws leaves the old ID.
void TOpenFundItem::Add()
{
    try {
        TGlobalObject *global = Global();
        const int id = NextID();
        // The rates, class and conductor are stored only here; the ObjeList row that follows takes
        // just the fields common to both kinds.
        global->ExecSql(QStringLiteral("INSERT INTO ObjeOpenFund (ObjeID,OpenFundName,StandardCode,CurrName,SgRate,ShRate,"
                                       "Price,PriceDate,ObjectClass,Conductor) VALUES (:ObjeID,:OpenFundName,:StandardCode,"
                                       ":CurrName,:SgRate,:ShRate,:Price,:PriceDate,:ObjectClass,:Conductor)"),
                        QVariantList{id, FName, FStandardCode, FCurrName, ToVariant(FSgRate), ToVariant(FShRate), PriceValue(),
                                     PriceDateValue(), FObjectClass, FConductor});
        TObjeList::InsertRow(global, id, FObjeType, FName, FStandardCode, PriceDateValue(), PriceValue(), FCurrName);
        if (!Unpriced())
            TPriceHistory::Insert(global, TPriceHistoryKey{otOpenFund, FStandardCode}, FPriceDate, FPrice);
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TOpenFundItem.Add"));
    }
}

// Removes the fund's own row, its ObjeList row and its trade prices by ID, then lets
// DeleteUnshared decide about the history by code. The item stays in its list until the caller
// drops it.
void TOpenFundItem::Delete()
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("DELETE FROM ObjeOpenFund WHERE ObjeID=:ObjeID"), QVariantList{FID});
        global->ExecSql(QStringLiteral("DELETE FROM ObjeList WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{FID, int(otOpenFund)});
        global->ExecSql(QStringLiteral("DELETE FROM ObjeTradePrice WHERE ObjeID=:ObjeID"), QVariantList{FID});
        TPriceHistory::DeleteUnshared(global, TPriceHistoryKey{otOpenFund, FStandardCode}, QStringLiteral("ObjeOpenFund"),
                                      QStringLiteral("StandardCode"), FID);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TOpenFundItem.Delete"));
    }
}

// --- TOpenFund ----------------------------------------------------------------------

TOpenFundItem *TOpenFund::Items(int index) const
{
    // The cast checks the class at run time, so an entry that is not a fund ends in the exception
    // and never in a null result.
    auto *item = dynamic_cast<TOpenFundItem *>(TTranObject::Items(index));
    if (!item)
        throw EVtError(QStringLiteral("列表项%1不是开放式基金").arg(index));
    return item;
}

// Unlike the securities, funds take price and date from ObjeList, joined by ID. The join is an
// inner one, so a fund row without an ObjeList row is not loaded.
void TOpenFund::LoadFromDB()
{
    Clear();
    TGlobalObject *global = Global();
    auto q = global->OpenSql(QStringLiteral("SELECT a.ObjeID,a.OpenFundName,a.StandardCode,b.Pricedate,b.price,a.CurrName,"
                                            "a.SgRate,a.ShRate,a.ObjectClass,a.Conductor FROM ObjeOpenFund a,ObjeList b "
                                            "Where a.ObjeID=b.ObjeID"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TOpenFundItem>();
        item->SetID(q->FieldByName(QStringLiteral("ObjeID")).AsInteger());
        item->SetName(q->FieldByName(QStringLiteral("OpenFundName")).AsString());
        item->SetStandardCode(q->FieldByName(QStringLiteral("StandardCode")).AsString());
        item->SetPriceDate(NullToDate(q->Value(QStringLiteral("PriceDate"))));
        item->SetPrice(NullToCurr(q->Value(QStringLiteral("Price"))));
        item->SetCurrName(q->FieldByName(QStringLiteral("CurrName")).AsString());
        // Both rates may be NULL in the table, so they go through NullToCurr as the price does.
        item->SetSgRate(NullToCurr(q->Value(QStringLiteral("SgRate"))));
        item->SetShRate(NullToCurr(q->Value(QStringLiteral("ShRate"))));
        item->SetObjectClass(q->FieldByName(QStringLiteral("ObjectClass")).AsString());
        item->SetConductor(q->FieldByName(QStringLiteral("Conductor")).AsString());
    }
    global->CloseSql(q);
}

// Name, code and currency go to both tables; rates, class and conductor go to ObjeOpenFund alone.
// The loaded item is changed last, so it keeps its old values if a statement throws.
void TOpenFund::UpdateNameCode(int objeId, const QString &openFundName, const QString &standardCode,
                               const QString &currName, Money sgRate, Money shRate, const QString &objectClass,
                               const QString &conductor)
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET ObjeName=:ObjeName,StandardCode=:StandardCode,CurrName=:CurrName "
                                       "WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{openFundName, standardCode, currName, objeId, int(otOpenFund)});
        global->ExecSql(QStringLiteral("UPDATE ObjeOpenFund SET OpenFundName=:OpenFundName,StandardCode=:StandardCode,"
                                       "CurrName=:CurrName,SgRate=:SgRate,ShRate=:ShRate,ObjectClass=:ObjectClass,"
                                       "Conductor=:Conductor WHERE ObjeID=:ObjeID"),
                        QVariantList{openFundName, standardCode, currName, ToVariant(sgRate), ToVariant(shRate), objectClass, conductor,
                                     objeId});
        if (auto *item = dynamic_cast<TOpenFundItem *>(FindItemID(objeId))) {
            item->SetName(openFundName);
            item->SetStandardCode(standardCode);
            item->SetCurrName(currName);
            item->SetSgRate(sgRate);
            item->SetShRate(shRate);
            item->SetObjectClass(objectClass);
            item->SetConductor(conductor);
        }
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TOpenFund.UpdateNameCode"));
    }
}

// Builds the history key from the loaded item's code, so a code change has to be applied first, as
// Import does. An ID missing from the list is ignored without an error.
void TOpenFund::UpdatePrice(int objeId, Money price, const TDateTime &priceDate)
{
    try {
        auto *item = dynamic_cast<TOpenFundItem *>(FindItemID(objeId));
        if (!item)
            return;
        EnterPrice(item, TPriceHistoryKey{otOpenFund, item->StandardCode()}, Global()->ExistObjeTran(objeId),
                   QStringLiteral("ObjeOpenFund"), price, priceDate, alOpenFund);
    } catch (const std::exception &e) {
        RaiseError(e, UnitSecurity(), QStringLiteral("TOpenFund.UpdatePrice"));
    }
}

// The counterpart of TSecurity::FollowTrades, with the fund history key and table. Nothing is
// written for an ID that is not loaded.
void TOpenFund::FollowTrades(int objeId, const std::vector<TTradePrice> &trades)
{
    try {
        if (auto *item = dynamic_cast<TOpenFundItem *>(FindItemID(objeId)))
            WriteTradePrices(item, TPriceHistoryKey{otOpenFund, item->StandardCode()}, QStringLiteral("ObjeOpenFund"),
                             trades);
    } catch (const std::exception &e) {
        RaiseError(e, UnitSecurity(), QStringLiteral("TOpenFund.FollowTrades"));
    }
}

// Takes the same steps as TSecurity::Import, but the code alone identifies a fund, as there is no
// type to tell two of the same code apart.
void TOpenFund::Import(const QString &standardCode, const QString &secuName, const QString &currName, Money price,
                       const TDateTime &priceDate, Money sgRate, Money shRate, const QString &objectClass,
                       const QString &conductor, bool onlyHold)
{
    TGlobalObject *global = Global();
    if (onlyHold) {
        // Looks for balance rows in accounts of type 21 only, so the same fund held in an account
        // of another type does not count.
        const int held = NullToInt(global->SqlOneValue(
            QStringLiteral("SELECT Count(*)  from AcctBasic A,AcctBalance B,ObjeOpenFund C WHERE A.AcctID=B.AcctID "
                           "AND A.AcctType=:AAcctType AND B.ObjeID=C.ObjeID AND C.StandardCode=:AStandardCode"),
            QVariantList{OpenFundAcctType, standardCode}));
        if (held == 0)
            return;
    }
    // A negative index means that the loaded list has no fund of this code, and a new one is
    // created.
    const int index = ItemIndexByStandardCode(standardCode);
    if (index < 0) {
        auto *item = Add<TOpenFundItem>();
        item->SetStandardCode(standardCode);
        item->SetName(secuName);
        item->SetCurrName(currName);
        // As with securities, a price of 0 or below is followed by SetUnpriced, so Add writes no
        // history entry for it.
        item->SetPrice(price);
        item->SetPriceDate(priceDate);
        // A quote without a price makes an object with none, which follows
        // its trades until a quote comes, never one worth 0.
        if (price <= Money())
            item->SetUnpriced();
        item->SetSgRate(sgRate);
        item->SetShRate(shRate);
        item->SetObjectClass(objectClass);
        item->SetConductor(conductor);
        try {
            item->Add();
        } catch (...) {
            // Takes the unstored fund out of the list, so a later quote for its code creates it
            // afresh, then passes the exception on.
            DropItem(item);
            throw;
        }
        return;
    }
    TOpenFundItem *found = Items(index);
    // The rates, class and conductor are compared too, so a quote that changes only a fee rate
    // still rewrites the fund's details, even when it has no price.
    if (found->Name() != secuName || found->StandardCode() != standardCode || found->CurrName() != currName
        || found->SgRate() != sgRate || found->ShRate() != shRate || found->ObjectClass() != objectClass
        || found->Conductor() != conductor)
        UpdateNameCode(found->ID(), secuName, standardCode, currName, sgRate, shRate, objectClass, conductor);
    // Runs after the details are updated and only for a price above 0. Either a different price or
    // a different date is enough to enter it.
    if (price > Money() && (found->Price() != price || found->PriceDate() != priceDate))
        UpdatePrice(found->ID(), price, priceDate);
}
