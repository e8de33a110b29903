/*
 * Stores household goods as rows of ObjeInventory and adds up what they are worth. Each item
 * writes, changes, deletes and reads its own row, and the list supplies the book to work on and
 * the total. Add and Update take their values from one function, StoredValues, so its order and
 * the column order of both statements have to agree. A new stored field therefore needs a place
 * there, in both statements, in AssignFromDB and in Assign.
 */
#include "VtTranObjectInventory.h"

#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"

namespace {

const QString kUnit = QStringLiteral("VtInventory");

// The stored columns after the key, in the order the row is written.
QVariantList StoredValues(const TInventoryItem &i)
{
    // The values are matched to the placeholders by position. Swapping two of them here without
    // changing both statements would put them into each other's columns. The class name is left
    // out, as it is not stored.
    return {i.Name(),           i.TypeID(),         i.TypeID0(),        i.TypeID1(),
            i.TypeID2(),        i.TypeID3(),        ToVariant(i.Quantity()),  i.CurrID(),
            i.QuantityUnit(),   ToVariant(i.PurchaseCost()), ToVariant(i.CurrentValue()), ToVariant(i.ReplaceValue()),
            i.PurchaseAt(),     ToVariant(i.PurchaseDate()), i.MakeModel(),     i.SerialNumber(),
            ToVariant(i.WarrantyExpire()), i.ServicePhone(), i.Insure(),        i.Location(),
            i.PhotoLocation(),  i.Comment(),        i.WarrantyAt(),     i.ServiceWebsite(),
            i.AsAssetDebt(),    i.WarrantyDetails(), i.TranRecordID()};
}

} // namespace

// --- TInventoryItem ------------------------------------------------------------------

TInventoryItem::TInventoryItem()
    : FCurrID(VtGlobalObject() ? VtGlobalObject()->Code().SC_BASECURR() : 50000001),
      FPurchaseDate(TDateTime::Today()),
      FWarrantyExpire(TDateTime::Today())
{
}

TGlobalObject &TInventoryItem::Global() const
{
    // An item in an inventory list works on that list's book, even if another book is the open
    // one. An item with no collection, or in one of another class, gives a null cast and falls
    // through to the open book.
    if (const auto *list = dynamic_cast<const TInventory *>(FVtCollection))
        return list->Global();
    return VtRequireGlobal(VtGlobalObject());
}

void TInventoryItem::Assign(const TPersistent &source)
{
    // A source of another class skips this block, and just the base class part below is run.
    if (const auto *i = dynamic_cast<const TInventoryItem *>(&source)) {
        FTypeID = i->FTypeID;
        FTypeID0 = i->FTypeID0;
        FTypeID1 = i->FTypeID1;
        FTypeID2 = i->FTypeID2;
        FTypeID3 = i->FTypeID3;
        FTypeName = i->FTypeName;
        FQuantity = i->FQuantity;
        FQuantityUnit = i->FQuantityUnit;
        FCurrID = i->FCurrID;
        FPurchaseCost = i->FPurchaseCost;
        FCurrentValue = i->FCurrentValue;
        FReplaceValue = i->FReplaceValue;
        FPurchaseAt = i->FPurchaseAt;
        FPurchaseDate = i->FPurchaseDate;
        FMakeModel = i->FMakeModel;
        FSerialNumber = i->FSerialNumber;
        FWarrantyExpire = i->FWarrantyExpire;
        FWarrantyAt = i->FWarrantyAt;
        FWarrantyDetails = i->FWarrantyDetails;
        FServicePhone = i->FServicePhone;
        FServiceWebsite = i->FServiceWebsite;
        FInsure = i->FInsure;
        FLocation = i->FLocation;
        FPhotoLocation = i->FPhotoLocation;
        FAsAssetDebt = i->FAsAssetDebt;
        FComment = i->FComment;
        FTranRecordID = i->FTranRecordID;
    }
    // Called for either kind of source. The name and the ID are not copied above, so whatever is
    // taken over of them is up to the base class.
    TVtCollectionItem::Assign(source);
}

int TInventoryItem::NextID()
{
    // Each call asks the book's counter for a number, so call it once per new row and keep the
    // result, as Add does.
    return Global().Code().InventoryNextID();
}

void TInventoryItem::Add()
{
    TGlobalObject &global = Global();
    int newId = 0;
    // The new ID is held in a local variable until the transaction helper has returned. If the
    // insert fails and the helper raises, the item keeps the ID it had.
    VtInTrans(global, kUnit, QStringLiteral("TInventoryItem.Add"), [&] {
        newId = NextID();
        QVariantList values{newId};
        // Appends the values one by one behind the ID, not as a nested list, which gives the order
        // of the column list below.
        values << StoredValues(*this);
        global.ExecSql(
            QStringLiteral("insert into ObjeInventory (InventoryID,InventoryName,TypeID,TypeID0,TypeID1,TypeID2,TypeID3,"
                           "Quantity,CurrID,QuantityUnit,PurchaseCost,CurrentValue,ReplaceValue,PurchaseAt,PurchaseDate,"
                           "MakeModel,SerialNumber,WarrantyExpire,ServicePhone,Insure,Location,PhotoLocation,Comment,"
                           "WarrantyAt,ServiceWebsite,AsAssetDebt,WarrantyDetails,TranRecordID)"
                           " values (:id,:name,:TypeID,:TypeID0,:TypeID1,:TypeID2,:TypeID3,"
                           ":Quantity,:CurrID,:QuantityUnit,:PurchaseCost,:CurrentValue,:ReplaceValue,:PurchaseAt,:PurchaseDate,"
                           ":MakeModel,:SerialNumber,:WarrantyExpire,:ServicePhone,:Insure,:Location,:PhotoLocation,:Comment,"
                           ":WarrantyAt,:ServiceWebsite,:AsAssetDebt,:WarrantyDetails,:TranRecordID)"),
            values);
    });
    FID = newId;
}

void TInventoryItem::Update()
{
    try {
        QVariantList values = StoredValues(*this);
        // The ID goes last here, where Add has it first, because its placeholder stands in the
        // WHERE clause at the end. An ID without a row matches nothing, which SQL does not treat
        // as an error.
        values << FID;
        Global().ExecSql(
            QStringLiteral("UPDATE ObjeInventory SET InventoryName=:InventoryName,TypeID=:TypeID,TypeID0=:TypeID0,"
                           "TypeID1=:TypeID1,TypeID2=:TypeID2,TypeID3=:TypeID3,Quantity=:Quantity,CurrID=:CurrID,"
                           "QuantityUnit=:QuantityUnit,PurchaseCost=:PurchaseCost,CurrentValue=:CurrentValue,"
                           "ReplaceValue=:ReplaceValue,PurchaseAt=:PurchaseAt,PurchaseDate=:PurchaseDate,MakeModel=:MakeModel,"
                           "SerialNumber=:SerialNumber,WarrantyExpire=:WarrantyExpire,ServicePhone=:ServicePhone,"
                           "Insure=:Insure,Location=:Location,PhotoLocation=:PhotoLocation,Comment=:Comment,"
                           "WarrantyAt=:WarrantyAt,ServiceWebsite=:ServiceWebsite,"
                           "AsAssetDebt=:AsAssetDebt,WarrantyDetails=:WarrantyDetails,TranRecordID=:TranRecordID WHERE InventoryID=:InventoryID"),
            values);
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TInventoryItem.Update"));
    }
}

void TInventoryItem::Delete()
{
    try {
        // Removes the row and nothing else: the item object stays as it is, with its ID, and
        // taking it out of a list is left to the caller.
        Global().ExecSql(QStringLiteral("delete from ObjeInventory where InventoryID=:id"), QVariantList{FID});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TInventoryItem.Delete"));
    }
}

void TInventoryItem::AssignFromDB(int id)
{
    TGlobalObject &global = Global();
    auto q = global.OpenSql(QStringLiteral("SELECT * FROM ObjeInventory WHERE InventoryID=:InventoryID"), QVariantList{id});
    q->First();
    // Reads through the open query by reference, so it can be used up to the CloseSql at the end
    // and not after it.
    auto v = [&](const char *column) { return q->Value(QString::fromLatin1(column)); };
    // Taken from the row and not from the parameter, so the ID becomes 0 when no row was found.
    // The NullTo helpers likewise turn a null column into an empty value.
    FID = NullToInt(v("InventoryID"));
    FName = NullToStr(v("InventoryName"));
    FTypeID = NullToInt(v("TypeID"));
    FTypeID0 = NullToInt(v("TypeID0"));
    FTypeID1 = NullToInt(v("TypeID1"));
    FTypeID2 = NullToInt(v("TypeID2"));
    FTypeID3 = NullToInt(v("TypeID3"));
    // The quantity is held as a money value, so it passes through the same conversion as the
    // amounts.
    FQuantity = NullToCurr(v("Quantity"));
    FCurrID = NullToInt(v("CurrID"));
    FQuantityUnit = NullToStr(v("QuantityUnit"));
    FPurchaseCost = NullToCurr(v("PurchaseCost"));
    FCurrentValue = NullToCurr(v("CurrentValue"));
    FReplaceValue = NullToCurr(v("ReplaceValue"));
    FPurchaseAt = NullToStr(v("PurchaseAt"));
    FPurchaseDate = NullToDate(v("PurchaseDate"));
    FMakeModel = NullToStr(v("MakeModel"));
    FSerialNumber = NullToStr(v("SerialNumber"));
    FWarrantyExpire = NullToDate(v("WarrantyExpire"));
    FServicePhone = NullToStr(v("ServicePhone"));
    FInsure = NullToStr(v("Insure"));
    FLocation = NullToStr(v("Location"));
    FPhotoLocation = NullToStr(v("PhotoLocation"));
    FComment = NullToStr(v("Comment"));
    FWarrantyAt = NullToStr(v("WarrantyAt"));
    FServiceWebsite = NullToStr(v("ServiceWebsite"));
    FAsAssetDebt = NullToBool(v("AsAssetDebt"));
    FWarrantyDetails = NullToStr(v("WarrantyDetails"));
    FTranRecordID = NullToInt(v("TranRecordID"));
    global.CloseSql(q);
}

// --- TInventory ----------------------------------------------------------------------

TInventory::TInventory(TGlobalObject *global) : FGlobal(global) {}

TInventory::~TInventory() = default;

TGlobalObject &TInventory::Global() const
{
    // The choice is made at each call, so a list created without a book follows whichever book is
    // open at that time. The pointer is borrowed: the list does not delete the book.
    return VtRequireGlobal(FGlobal ? FGlobal : VtGlobalObject());
}

Money TInventory::Balance()
{
    TGlobalObject &global = Global();
    // The database does the multiplying and adding: items worth 100 at a rate of 7.2 and 50 at a
    // rate of 1 give 770. Quantity plays no part, so CurrentValue has to be the worth of the whole
    // entry. With no matching rows SUM is null, which becomes 0.
    const Money sum = NullToCurr(global.SqlOneValue(
        QStringLiteral("Select SUM(b.price*a.currentvalue) from ObjeInventory a,ObjeList b"
                       " where a.currid=b.ObjeID AND  a.AsAssetDebt<>0")));
    TCurrency *currencies = global.CurrencyList();
    if (!currencies)
        return sum;
    // The sum is already in the base currency, and ConvertToBase returns an amount in that
    // currency unchanged, so this gives the same figure as the return above.
    return currencies->ConvertToBase(global.Code().SC_BASECURR(), sum);
}

QString TInventory::GetTypeName(int typeId)
{
    // Asks the database at each call; nothing is cached, so a renamed class shows at once.
    return NullToStr(Global().SqlOneValue(QStringLiteral("SELECT TypeName From TypeInventory WHERE TypeID=:TypeID"),
                                          QVariantList{typeId}));
}

// --- the global object's accessor ----------------------------------------------------

TInventory *TGlobalObject::InventoryList()
{
    // Gives null when the list is absent or of another class, so callers have to test the result.
    return dynamic_cast<TInventory *>(List(TGlobalList::InventoryList));
}
