/*
 * Keeps the catalogues of bonds, other investments, gold and bank products in step with their
 * database tables. A list class fills itself from the database in LoadFromDB, and its item class
 * writes one object back through Add, Update and Delete. An object is spread over a detail table
 * of its kind, a row in ObjeList, which the kinds share and tell apart by ObjeType, and its price
 * history. Add takes a new ID, writes those places in that order and only then sets FID, which
 * Update and Delete use to find the rows. The statements run one after another and no transaction
 * is opened here, so a caller that needs them to succeed or fail together has to provide it.
 */
#include "VtTranObjectInvest.h"

#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"

namespace {

// The base currency of the open book, the currency of a new object.
int DefaultCurrID()
{
    // Items are constructed through this function, possibly before a global object exists, so a
    // null pointer falls back to a fixed currency ID instead of being dereferenced.
    const TGlobalObject *global = VtGlobalObject();
    return global ? global->Code().SC_BASECURR() : 50000001;
}

// The currency list's name for a currency ID; empty when it is not there.
QString CurrencyName(TGlobalObject *global, int currId)
{
    // A missing currency list gives an empty name as well, so a save still goes through and stores
    // an empty CurrName.
    const TCurrency *currencies = global->CurrencyList();
    return currencies ? currencies->GetNameByID(currId) : QString();
}

// Objects whose ID is their code: the key of their history rows.
TPriceHistoryKey IdKey(TObjeType type, int id)
{
    // An object with ID 123 gets the code "123", the same text that Add hands to
    // TObjeList::InsertRow. DeleteIdHistory builds its code the same way, so the two have to
    // change together or old rows would no longer be found.
    return TPriceHistoryKey{type, QString::number(id)};
}

// Removes the rows of every date for one object. The type belongs in the condition because the
// code is just a number written as text, which an object of another type may also use. Gold must
// not come through here, since its history is keyed by name.
void DeleteIdHistory(TGlobalObject *global, TObjeType type, int id)
{
    global->ExecSql(QStringLiteral("DELETE FROM HistSecuPrice WHERE StandardCode=:StandardCode AND ObjeType=:ObjeType"),
                    QVariantList{QString::number(id), int(type)});
}

} // namespace

// --- TBondItem ----------------------------------------------------------------------

TBondItem::TBondItem()
    : FBondType(QStringLiteral("政府债券")),
      FCurrID(DefaultCurrID()),
      FPubDate(TDateTime::Today()),
      FTermUnit(QStringLiteral("年")),
      FEndDate(TDateTime::Today().AddMonths(12)),
      FPayType(QStringLiteral("付息式")),
      FPayWay(QStringLiteral("一次性")),
      FParValue(Money(100))
{
    // FObjeType is a base class member, so it can't go in the initialiser list and is set in the
    // body. The defaults agree with each other: FBondTerm starts at 1 and the unit is the year, so
    // the end date lies 12 months after the issue date.
    FObjeType = otBond;
}

// Copies the bond fields only when the source really is a bond; for any other class just the base
// part runs. A new field has to be added to this list by hand, or copies of a bond silently lose
// it.
void TBondItem::Assign(const TPersistent &source)
{
    if (const auto *item = dynamic_cast<const TBondItem *>(&source)) {
        FBondType = item->FBondType;
        FCurrID = item->FCurrID;
        FPubber = item->FPubber;
        FPubDate = item->FPubDate;
        FBondTerm = item->FBondTerm;
        FTermUnit = item->FTermUnit;
        FEndDate = item->FEndDate;
        FAnnualRate = item->FAnnualRate;
        FPayType = item->FPayType;
        FPayWay = item->FPayWay;
        FPayMonth1 = item->FPayMonth1;
        FPayMonth2 = item->FPayMonth2;
        FPayDay1 = item->FPayDay1;
        FPayDay2 = item->FPayDay2;
        FParValue = item->FParValue;
        FTaxFree = item->FTaxFree;
        FBondComment = item->FBondComment;
    }
    TTranObjectItem::Assign(source);
}

// Add asks for the ID right before its first INSERT. The number comes from the bond's own
// generator, and each item class here overrides this method to use the generator of its kind.
int TBondItem::NextID()
{
    return Global()->Code().BondNextID();
}

// Stores the bond in its detail table, in ObjeList and in the price history. A bond has no
// separate price here: its par value and issue date are written as price and price date, and
// FPrice and FPriceDate are not used.
void TBondItem::Add()
{
    try {
        TGlobalObject *global = Global();
        // Looked up afresh from FCurrID, so a name left over from an earlier currency choice can't
        // reach ObjeList.
        FCurrName = CurrencyName(global, FCurrID);
        const int id = NextID();
        // The values stand in the order of the placeholders, not of the class fields. PayWay comes
        // before PayType here while the class declares them the other way round; both are strings,
        // so a swap would be stored without an error.
        global->ExecSql(QStringLiteral("INSERT INTO ObjeBond (ObjeID,BondName,BondType,CurrID,Pubber,PubDate,BondTerm,"
                                       "TermUnit,EndDate,AnnualRate,PayWay,PayType,PayMonth1,PayMonth2,PayDay1,PayDay2,"
                                       "ParValue,TaxFree,Comment) VALUES (:ObjeID,:BondName,:BondType,:CurrID,:Pubber,"
                                       ":PubDate,:BondTerm,:TermUnit,:EndDate,:AnnualRate,:PayWay,:PayType,:PayMonth1,"
                                       ":PayMonth2,:PayDay1,:PayDay2,:ParValue,:TaxFree,:Comment)"),
                        QVariantList{id, FName, FBondType, FCurrID, FPubber, ToVariant(FPubDate), FBondTerm, FTermUnit,
                                     ToVariant(FEndDate), ToVariant(FAnnualRate), FPayWay, FPayType, FPayMonth1, FPayMonth2, FPayDay1,
                                     FPayDay2, ToVariant(FParValue), FTaxFree, FBondComment});
        TObjeList::InsertRow(global, id, otBond, FName, QString::number(id), FPubDate, FParValue, FCurrName);
        TPriceHistory::Insert(global, IdKey(otBond, id), FPubDate, FParValue);
        // Set last, so an Add that fails in one of the writes leaves the item with the ID it had
        // before.
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TBondItem.Add"));
    }
}

// Rewrites the three places that Add filled, found by FID, so the bond must have been added or
// loaded first. The history statement has no date in its condition: when the issue date changes,
// the existing row moves to the new date and no second one appears.
void TBondItem::Update()
{
    try {
        TGlobalObject *global = Global();
        FCurrName = CurrencyName(global, FCurrID);
        // ObjeList is addressed by ID and type together, because it also holds objects of the
        // other kinds. StandardCode is left out, since a bond's code is its ID and never changes.
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET ObjeName=:ObjeName,PriceDate=:PriceDate,Price=:Price,"
                                       "CurrName=:CurrName WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{FName, ToVariant(FPubDate), ToVariant(FParValue), FCurrName, FID, int(otBond)});
        global->ExecSql(QStringLiteral("UPDATE ObjeBond SET BondName=:BondName,BondType=:BondType,CurrID=:CurrID,"
                                       "Pubber=:Pubber,PubDate=:PubDate,BondTerm=:BondTerm,TermUnit=:TermUnit,"
                                       "EndDate=:EndDate,AnnualRate=:AnnualRate,PayWay=:PayWay,PayType=:PayType,"
                                       "PayMonth1=:PayMonth1,PayMonth2=:PayMonth2,PayDay1=:PayDay1,PayDay2=:PayDay2,"
                                       "ParValue=:ParValue,TaxFree=:TaxFree,Comment=:Comment WHERE ObjeID=:ObjeID"),
                        QVariantList{FName, FBondType, FCurrID, FPubber, ToVariant(FPubDate), FBondTerm, FTermUnit,
                                     ToVariant(FEndDate), ToVariant(FAnnualRate), FPayWay, FPayType, FPayMonth1, FPayMonth2, FPayDay1,
                                     FPayDay2, ToVariant(FParValue), FTaxFree, FBondComment, FID});
        // The one history row of a bond is its par value at the issue date.
        global->ExecSql(QStringLiteral("UPDATE HistSecuPrice SET PriceDate=:PriceDate,Price=:Price "
                                       "WHERE StandardCode=:StandardCode AND ObjeType=:ObjeType"),
                        QVariantList{ToVariant(FPubDate), ToVariant(FParValue), QString::number(FID), int(otBond)});
    } catch (const std::exception &e) {
        // RaiseError receives the unit and method name, so the error tells which operation failed.
        // Only exceptions derived from std::exception take this way; others pass through
        // unchanged.
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TBondItem.Update"));
    }
}

// Works from FID alone, so unsaved changes to the other fields don't matter. The item itself stays
// in the list; taking it out is up to the caller.
void TBondItem::Delete()
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("DELETE FROM ObjeBond WHERE ObjeID=:ObjeID"), QVariantList{FID});
        global->ExecSql(QStringLiteral("DELETE FROM ObjeList WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{FID, int(otBond)});
        DeleteIdHistory(global, otBond, FID);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TBondItem.Delete"));
    }
}

// --- TBond --------------------------------------------------------------------------

TBondItem *TBond::Items(int index) const
{
    // The base list hands out the general item type. The checked cast turns an item of the wrong
    // class into an EVtError that names the index, so callers never get a null pointer from here.
    auto *item = dynamic_cast<TBondItem *>(TTranObject::Items(index));
    if (!item)
        throw EVtError(QStringLiteral("列表项%1不是债券").arg(index));
    return item;
}

// Rebuilds the list from scratch, so item pointers fetched before the call must not be used
// afterwards. Price, price date and currency name come from ObjeList, the rest from ObjeBond.
void TBond::LoadFromDB()
{
    Clear();
    TGlobalObject *global = Global();
    auto q = global->OpenSql(QStringLiteral("SELECT  a.ObjeID,a.BondName,a.BondType,b.Pricedate,b.price,a.CurrID,a.Pubber,a.PubDate,")
                             + QStringLiteral("a.BondTerm,a.TermUnit,a.Enddate,a.AnnualRate,a.PayWay,a.PayType,a.PayMonth1,")
                             + QStringLiteral("a.PayMonth2,a.PayDay1,a.PayDay2,a.ParValue,a.TaxFree,b.CurrName,a.Comment")
                             + QStringLiteral(" from ObjeBond a,ObjeList b Where a.ObjeID=b.ObjeID"));
    // Columns are fetched by name, and some names differ in case from the SELECT, such as EndDate
    // and Enddate, so the lookup has to ignore case. Dates, amounts and the tax flag go through
    // the NullTo helpers because their columns may hold NULL.
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TBondItem>();
        item->SetID(q->FieldByName(QStringLiteral("ObjeID")).AsInteger());
        item->SetName(q->FieldByName(QStringLiteral("BondName")).AsString());
        item->SetBondType(q->FieldByName(QStringLiteral("BondType")).AsString());
        item->SetPriceDate(NullToDate(q->Value(QStringLiteral("PriceDate"))));
        item->SetPrice(NullToCurr(q->Value(QStringLiteral("Price"))));
        item->SetCurrID(q->FieldByName(QStringLiteral("CurrID")).AsInteger());
        item->SetPubber(q->FieldByName(QStringLiteral("Pubber")).AsString());
        item->SetPubDate(NullToDate(q->Value(QStringLiteral("PubDate"))));
        item->SetBondTerm(q->FieldByName(QStringLiteral("BondTerm")).AsInteger());
        item->SetTermUnit(q->FieldByName(QStringLiteral("TermUnit")).AsString());
        item->SetEndDate(NullToDate(q->Value(QStringLiteral("EndDate"))));
        item->SetAnnualRate(NullToCurr(q->Value(QStringLiteral("AnnualRate"))));
        item->SetPayWay(q->FieldByName(QStringLiteral("PayWay")).AsString());
        item->SetPayType(q->FieldByName(QStringLiteral("PayType")).AsString());
        item->SetPayMonth1(q->FieldByName(QStringLiteral("PayMonth1")).AsString());
        item->SetPayMonth2(q->FieldByName(QStringLiteral("PayMonth2")).AsString());
        item->SetPayDay1(q->FieldByName(QStringLiteral("PayDay1")).AsString());
        item->SetPayDay2(q->FieldByName(QStringLiteral("PayDay2")).AsString());
        item->SetParValue(NullToCurr(q->Value(QStringLiteral("ParValue"))));
        item->SetTaxFree(NullToBool(q->Value(QStringLiteral("TaxFree"))));
        // This is the name stored by the last Add or Update, not a fresh lookup by CurrID.
        item->SetCurrName(q->FieldByName(QStringLiteral("CurrName")).AsString());
        item->SetComment(q->FieldByName(QStringLiteral("Comment")).AsString());
    }
    global->CloseSql(q);
}

int TBond::GetCurrIDByID(int id) const
{
    // A dynamic_cast of a null pointer yields null again, so an unknown ID and an item of another
    // class both end in the 0 below.
    const auto *item = dynamic_cast<const TBondItem *>(FindItemID(id));
    return item ? item->CurrID() : 0;
}

// --- TOtherInveItem -----------------------------------------------------------------

TOtherInveItem::TOtherInveItem()
    : FQuantityUnit(QStringLiteral("个")),
      FObjeClass(QStringLiteral("其它")),
      FCurrID(DefaultCurrID()),
      FOtherInveMature(MaxDate())
{
    // The maturity starts at MaxDate(), so an object whose maturity was never entered doesn't
    // count as due on any ordinary date.
    FObjeType = otOtherInve;
}

// Follows the pattern of TBondItem::Assign: own fields only from an object of the same class, then
// the base part for any source.
void TOtherInveItem::Assign(const TPersistent &source)
{
    if (const auto *item = dynamic_cast<const TOtherInveItem *>(&source)) {
        FQuantityUnit = item->FQuantityUnit;
        FObjeClass = item->FObjeClass;
        FCurrID = item->FCurrID;
        FOtherInveDest = item->FOtherInveDest;
        FOtherInveDetail = item->FOtherInveDetail;
        FOtherInveMature = item->FOtherInveMature;
    }
    TTranObjectItem::Assign(source);
}

int TOtherInveItem::NextID()
{
    return Global()->Code().OtherInveNextID();
}

// Unlike a bond, this object has a price of its own, and Add stores it three times: in the detail
// row, in ObjeList and as the first history entry. The currency name is looked up for the ObjeList
// row only and FCurrName stays as it is.
void TOtherInveItem::Add()
{
    try {
        TGlobalObject *global = Global();
        const int id = NextID();
        global->ExecSql(QStringLiteral("INSERT INTO ObjeOtherInve (ObjeID,ObjeName,QuantityUnit,ObjeClass,CurrID,"
                                       "OtherInveDest,OtherInveDetail,OtherInveMature,Price,PriceDate) VALUES (:ObjeID,"
                                       ":ObjeName,:QuantityUnit,:ObjeClass,:CurrID,:OtherInveDest,:OtherInveDetail,"
                                       ":OtherInveMature,:Price,:PriceDate)"),
                        QVariantList{id, FName, FQuantityUnit, FObjeClass, FCurrID, FOtherInveDest, FOtherInveDetail,
                                     ToVariant(FOtherInveMature), ToVariant(FPrice), ToVariant(FPriceDate)});
        TObjeList::InsertRow(global, id, otOtherInve, FName, QString::number(id), FPriceDate, FPrice,
                          CurrencyName(global, FCurrID));
        TPriceHistory::Insert(global, IdKey(otOtherInve, id), FPriceDate, FPrice);
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TOtherInveItem.Add"));
    }
}

// Price and price date are held in both tables and have to be written to both: LoadFromDB reads
// them from ObjeOtherInve, so changing ObjeList alone would be lost at the next load.
void TOtherInveItem::Update()
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET ObjeName=:ObjeName,Price=:Price,PriceDate=:PriceDate,"
                                       "CurrName=:CurrName WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{FName, ToVariant(FPrice), ToVariant(FPriceDate), CurrencyName(global, FCurrID), FID,
                                     int(otOtherInve)});
        global->ExecSql(QStringLiteral("UPDATE ObjeOtherInve SET ObjeName=:ObjeName,QuantityUnit=:QuantityUnit,"
                                       "ObjeClass=:ObjeClass,CurrID=:CurrID,OtherInveDest=:OtherInveDest,"
                                       "OtherInveDetail=:OtherInveDetail,OtherInveMature=:OtherInveMature,Price=:Price,"
                                       "PriceDate=:PriceDate WHERE ObjeID=:ObjeID"),
                        QVariantList{FName, FQuantityUnit, FObjeClass, FCurrID, FOtherInveDest, FOtherInveDetail,
                                     ToVariant(FOtherInveMature), ToVariant(FPrice), ToVariant(FPriceDate), FID});
        // Every update records the price of its date.
        TPriceHistory::Write(global, IdKey(otOtherInve, FID), FPriceDate, FPrice);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TOtherInveItem.Update"));
    }
}

void TOtherInveItem::Delete()
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("DELETE FROM ObjeOtherInve WHERE ObjeID=:ObjeID"), QVariantList{FID});
        global->ExecSql(QStringLiteral("DELETE FROM ObjeList WHERE ObjeID=:ObjeID"), QVariantList{FID});
        // The code is the object's own ID, so no other object of this type can share the history
        // and it goes without a further check. Compare TGoldItem::Delete.
        DeleteIdHistory(global, otOtherInve, FID);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TOtherInveItem.Delete"));
    }
}

// --- TOtherInve ---------------------------------------------------------------------

TOtherInveItem *TOtherInve::Items(int index) const
{
    auto *item = dynamic_cast<TOtherInveItem *>(TTranObject::Items(index));
    if (!item)
        throw EVtError(QStringLiteral("列表项%1不是其它投资").arg(index));
    return item;
}

// One table is enough, because ObjeOtherInve carries its own copy of the price and its date. The
// currency name is not among its columns, so only the ID is loaded.
void TOtherInve::LoadFromDB()
{
    Clear();
    TGlobalObject *global = Global();
    auto q = global->OpenSql(QStringLiteral("SELECT * from ObjeOtherInve"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TOtherInveItem>();
        item->SetID(q->FieldByName(QStringLiteral("ObjeID")).AsInteger());
        item->SetName(q->FieldByName(QStringLiteral("ObjeName")).AsString());
        item->SetQuantityUnit(q->FieldByName(QStringLiteral("QuantityUnit")).AsString());
        item->SetObjeClass(q->FieldByName(QStringLiteral("ObjeClass")).AsString());
        item->SetCurrID(q->FieldByName(QStringLiteral("CurrID")).AsInteger());
        item->SetOtherInveDest(q->FieldByName(QStringLiteral("OtherInveDest")).AsString());
        item->SetOtherInveDetail(q->FieldByName(QStringLiteral("OtherInveDetail")).AsString());
        item->SetOtherInveMature(NullToDate(q->Value(QStringLiteral("OtherInveMature"))));
        item->SetPrice(NullToCurr(q->Value(QStringLiteral("Price"))));
        item->SetPriceDate(NullToDate(q->Value(QStringLiteral("PriceDate"))));
    }
    global->CloseSql(q);
}

int TOtherInve::GetCurrIDByID(int id) const
{
    // Goes by the loaded list and not by the database, so an object added elsewhere is unknown
    // until the next LoadFromDB.
    const auto *item = dynamic_cast<const TOtherInveItem *>(FindItemID(id));
    return item ? item->CurrID() : 0;
}

// --- TGoldItem ----------------------------------------------------------------------

TGoldItem::TGoldItem()
{
    // Gold adds no fields to the base item, which is why the class has no Assign of its own. Its
    // currency is held only as the name in FCurrName, without an ID.
    FObjeType = otGold;
}

int TGoldItem::NextID()
{
    return Global()->Code().GoldNextID();
}

void TGoldItem::Add()
{
    try {
        TGlobalObject *global = Global();
        const int id = NextID();
        global->ExecSql(QStringLiteral("INSERT INTO ObjeGold (ObjeID,ObjeName,Price,PriceDate,CurrName) "
                                       "VALUES (:ObjeID,:ObjeName,:Price,:PriceDate,:CurrName)"),
                        QVariantList{id, FName, ToVariant(FPrice), ToVariant(FPriceDate), FCurrName});
        // The name is passed twice, once as the object's name and once as its code, where the
        // other kinds pass the ID as text.
        TObjeList::InsertRow(global, id, otGold, FName, FName, FPriceDate, FPrice, FCurrName);
        TPriceHistory::Insert(global, TPriceHistoryKey{otGold, FName}, FPriceDate, FPrice);
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TGoldItem.Add"));
    }
}

// Since the name is also the code, ObjeName and StandardCode must change together. The price is
// then recorded under the present name: after a change from "Gold A" to "Gold B" it goes to "Gold
// B", and the earlier entries stay under "Gold A".
void TGoldItem::Update()
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("UPDATE ObjeGold SET ObjeName=:ObjeName,Price=:Price,PriceDate=:PriceDate,"
                                       "CurrName=:CurrName WHERE ObjeID=:ObjeID"),
                        QVariantList{FName, ToVariant(FPrice), ToVariant(FPriceDate), FCurrName, FID});
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET ObjeName=:ObjeName,StandardCode=:StandardCode,Price=:Price,"
                                       "PriceDate=:PriceDate,CurrName=:CurrName WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{FName, FName, ToVariant(FPrice), ToVariant(FPriceDate), FCurrName, FID, int(otGold)});
        TPriceHistory::Write(global, TPriceHistoryKey{otGold, FName}, FPriceDate, FPrice);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TGoldItem.Update"));
    }
}

// The history is found by the FName held in memory, so an item whose name was changed but not
// saved would look under the wrong key. The two tables are addressed by FID and don't depend on
// the name.
void TGoldItem::Delete()
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("DELETE FROM ObjeGold WHERE ObjeID=:ObjeID"), QVariantList{FID});
        global->ExecSql(QStringLiteral("DELETE FROM ObjeList WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{FID, int(otGold)});
        // Gold keys its history by name: it stays while another gold of that
        // name still uses it.
        TPriceHistory::DeleteUnshared(global, TPriceHistoryKey{otGold, FName}, QStringLiteral("ObjeGold"),
                                      QStringLiteral("ObjeName"), FID);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TGoldItem.Delete"));
    }
}

// --- TGold --------------------------------------------------------------------------

TGoldItem *TGold::Items(int index) const
{
    auto *item = dynamic_cast<TGoldItem *>(TTranObject::Items(index));
    if (!item)
        throw EVtError(QStringLiteral("列表项%1不是黄金").arg(index));
    return item;
}

void TGold::LoadFromDB()
{
    Clear();
    TGlobalObject *global = Global();
    // ObjeGold holds the currency name itself, so no join with ObjeList is needed.
    auto q = global->OpenSql(QStringLiteral("SELECT ObjeID,ObjeName,Price,PriceDate,CurrName FROM ObjeGold"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TGoldItem>();
        item->SetID(q->FieldByName(QStringLiteral("ObjeID")).AsInteger());
        item->SetName(q->FieldByName(QStringLiteral("ObjeName")).AsString());
        item->SetPrice(NullToCurr(q->Value(QStringLiteral("Price"))));
        item->SetPriceDate(NullToDate(q->Value(QStringLiteral("PriceDate"))));
        item->SetCurrName(q->FieldByName(QStringLiteral("CurrName")).AsString());
    }
    global->CloseSql(q);
}

// Changes only the name, without writing the price or a history entry as Update would.
void TGold::UpdateName(int objeId, const QString &goldName)
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET ObjeName=:ObjeName,StandardCode=:StandardCode "
                                       "WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{goldName, goldName, objeId, int(otGold)});
        global->ExecSql(QStringLiteral("UPDATE ObjeGold SET ObjeName=:ObjeName WHERE ObjeID=:ObjeID"),
                        QVariantList{goldName, objeId});
        // The loaded item is renamed after both statements have succeeded, so a failed write
        // leaves the list with the old name. A gold that is not loaded is still renamed in the
        // database.
        if (auto *item = dynamic_cast<TGoldItem *>(FindItemID(objeId)))
            item->SetName(goldName);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TGold.UpdateName"));
    }
}

// Finds the gold in the loaded list and leaves the writing to the base class's EnterPrice. That
// gets the history key, built from the item's current name, the detail table to update, and the
// result of ExistObjeTran for this ID.
void TGold::UpdatePrice(int objeId, Money price, const TDateTime &priceDate)
{
    try {
        auto *item = dynamic_cast<TGoldItem *>(FindItemID(objeId));
        // An ID that is not in the list is passed over without an error and nothing is written.
        if (!item)
            return;
        EnterPrice(item, TPriceHistoryKey{otGold, item->Name()}, Global()->ExistObjeTran(objeId),
                   QStringLiteral("ObjeGold"), price, priceDate, alGold);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TGold.UpdatePrice"));
    }
}

// Matches by exact name, including case, against the loaded list, so the list should be up to date
// before an import. With two golds of the same name the first one gets the price. The currency
// name is used only for a new gold; a known one keeps its own.
void TGold::Import(const QString &goldName, const QString &currName, Money price, const TDateTime &priceDate)
{
    TGoldItem *found = nullptr;
    for (int i = 0; i < Count() && !found; ++i)
        if (Items(i)->Name() == goldName)
            found = Items(i);
    if (!found) {
        // Two different methods called Add are at work: this one, of the list, creates an empty
        // item in memory, and the item's own Add further down writes it to the database.
        auto *item = Add<TGoldItem>();
        item->SetName(goldName);
        item->SetPrice(price);
        item->SetPriceDate(priceDate);
        item->SetCurrName(currName);
        // A failed Add is passed on, so the caller rolls back what the import
        // wrote before it.
        try {
            item->Add();
        } catch (...) {
            // The item joined the list before it was stored. Without this step a failed import
            // would leave a gold in the list that has no rows and no valid ID. The bare throw then
            // passes on the original exception.
            DropItem(item);
            throw;
        }
        return;
    }
    // Either difference is enough. With 480 stored for Monday, a quote of 480 for Tuesday is
    // entered, while importing Monday's 480 again writes nothing, so repeating a file does no
    // extra work.
    if (found->Price() != price || found->PriceDate() != priceDate)
        UpdatePrice(found->ID(), price, priceDate);
}

// --- TBankFinanceItem ---------------------------------------------------------------

TBankFinanceItem::TBankFinanceItem()
    : FBeginDate(EmptyDate()), FEndDate(EmptyDate()), FCurrID(DefaultCurrID())
{
    // Both dates start empty. Add uses the begin date as the price date in ObjeList and in the
    // history, so it should be set before the product is stored.
    FObjeType = otBankFinance;
}

// The product's note is kept in the base field FComment, unlike the bond's, so it is not in this
// list and is left to the base Assign.
void TBankFinanceItem::Assign(const TPersistent &source)
{
    if (const auto *item = dynamic_cast<const TBankFinanceItem *>(&source)) {
        FCompany = item->FCompany;
        FBeginDate = item->FBeginDate;
        FEndDate = item->FEndDate;
        FCurrID = item->FCurrID;
        FAdminTerm = item->FAdminTerm;
        FAdminTermUnit = item->FAdminTermUnit;
        FMarginRate = item->FMarginRate;
        FMarginType = item->FMarginType;
        FContractNo = item->FContractNo;
        FProductNo = item->FProductNo;
    }
    TTranObjectItem::Assign(source);
}

int TBankFinanceItem::NextID()
{
    return Global()->Code().BankFinanceNextID();
}

// The detail table has no price column; the price goes only to ObjeList and the history, both
// dated with the begin date.
void TBankFinanceItem::Add()
{
    try {
        TGlobalObject *global = Global();
        const int id = NextID();
        global->ExecSql(QStringLiteral("INSERT INTO ObjeBankFinance (ObjeID,ObjeName,Company,BeginDate,EndDate,CurrID,"
                                       "AdminTerm,AdminTermUnit,MarginRate,MarginType,ContractNo,ProductNo,Comment) "
                                       "VALUES (:ObjeID,:ObjeName,:Company,:BeginDate,:EndDate,:CurrID,:AdminTerm,"
                                       ":AdminTermUnit,:MarginRate,:MarginType,:ContractNo,:ProductNo,:Comment)"),
                        QVariantList{id, FName, FCompany, ToVariant(FBeginDate), ToVariant(FEndDate), FCurrID, FAdminTerm,
                                     FAdminTermUnit, ToVariant(FMarginRate), FMarginType, FContractNo, FProductNo, FComment});
        // A bank product is held at its amount: its price is 1 for good.
        TObjeList::InsertRow(global, id, otBankFinance, FName, QString::number(id), FBeginDate, Money(1),
                          CurrencyName(global, FCurrID));
        TPriceHistory::Insert(global, IdKey(otBankFinance, id), FBeginDate, Money(1));
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TBankFinanceItem.Add"));
    }
}

void TBankFinanceItem::Update()
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("UPDATE ObjeBankFinance SET ObjeName=:ObjeName,Company=:Company,"
                                       "BeginDate=:BeginDate,EndDate=:EndDate,CurrID=:CurrID,AdminTerm=:AdminTerm,"
                                       "AdminTermUnit=:AdminTermUnit,MarginRate=:MarginRate,MarginType=:MarginType,"
                                       "ContractNo=:ContractNo,ProductNo=:ProductNo,Comment=:Comment WHERE ObjeID=:ObjeID"),
                        QVariantList{FName, FCompany, ToVariant(FBeginDate), ToVariant(FEndDate), FCurrID, FAdminTerm, FAdminTermUnit,
                                     ToVariant(FMarginRate), FMarginType, FContractNo, FProductNo, FComment, FID});
        // Price is left out on purpose of the statement's column list, so the 1 written by Add
        // stays in force; only name, date and currency name follow the item.
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET ObjeName=:ObjeName,PriceDate=:PriceDate,CurrName=:CurrName "
                                       "WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{FName, ToVariant(FBeginDate), CurrencyName(global, FCurrID), FID, int(otBankFinance)});
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TBankFinanceItem.Update"));
    }
}

void TBankFinanceItem::Delete()
{
    try {
        TGlobalObject *global = Global();
        global->ExecSql(QStringLiteral("DELETE FROM ObjeBankFinance WHERE ObjeID=:ObjeID"), QVariantList{FID});
        global->ExecSql(QStringLiteral("DELETE FROM ObjeList WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{FID, int(otBankFinance)});
        // Removes the entry that Add wrote under the decimal ID; the key doesn't depend on the
        // product's name, so a renamed product is found as well.
        DeleteIdHistory(global, otBankFinance, FID);
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TBankFinanceItem.Delete"));
    }
}

// --- TBankFinance -------------------------------------------------------------------

TBankFinanceItem *TBankFinance::Items(int index) const
{
    auto *item = dynamic_cast<TBankFinanceItem *>(TTranObject::Items(index));
    if (!item)
        throw EVtError(QStringLiteral("列表项%1不是银行理财产品").arg(index));
    return item;
}

// Reads the detail table only. Price, price date and currency name live in ObjeList and are not
// set on the items here.
void TBankFinance::LoadFromDB()
{
    Clear();
    TGlobalObject *global = Global();
    auto q = global->OpenSql(QStringLiteral("SELECT * FROM ObjeBankFinance"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TBankFinanceItem>();
        item->SetID(q->FieldByName(QStringLiteral("ObjeID")).AsInteger());
        item->SetName(q->FieldByName(QStringLiteral("ObjeName")).AsString());
        item->SetCompany(q->FieldByName(QStringLiteral("Company")).AsString());
        item->SetBeginDate(NullToDate(q->Value(QStringLiteral("BeginDate"))));
        item->SetEndDate(NullToDate(q->Value(QStringLiteral("EndDate"))));
        item->SetCurrID(q->FieldByName(QStringLiteral("CurrID")).AsInteger());
        item->SetAdminTerm(q->FieldByName(QStringLiteral("AdminTerm")).AsInteger());
        // The unit is a number here, while a bond keeps its TermUnit as text, so the two can't be
        // exchanged.
        item->SetAdminTermUnit(q->FieldByName(QStringLiteral("AdminTermUnit")).AsInteger());
        item->SetMarginRate(NullToCurr(q->Value(QStringLiteral("MarginRate"))));
        item->SetMarginType(q->FieldByName(QStringLiteral("MarginType")).AsString());
        item->SetContractNo(q->FieldByName(QStringLiteral("ContractNo")).AsString());
        item->SetProductNo(q->FieldByName(QStringLiteral("ProductNo")).AsString());
        item->SetComment(q->FieldByName(QStringLiteral("Comment")).AsString());
    }
    global->CloseSql(q);
}

int TBankFinance::GetCurrIDByID(int id) const
{
    const auto *item = dynamic_cast<const TBankFinanceItem *>(FindItemID(id));
    return item ? item->CurrID() : 0;
}

// Compares name and company together, because two issuers may sell products of the same name:
// "Plan A" of one bank is not found when asked for with another bank's name. The result points to
// the list's own item, so it must not be kept across a LoadFromDB.
TBankFinanceItem *TBankFinance::FindItem(const QString &name, const QString &company) const
{
    for (int i = 0; i < Count(); ++i) {
        TBankFinanceItem *item = Items(i);
        if (item->Name() == name && item->Company() == company)
            return item;
    }
    return nullptr;
}
