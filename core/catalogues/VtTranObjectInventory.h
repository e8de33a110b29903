// The household inventory: durable goods with what they cost, what they are
// worth now, their warranty and service contacts, where they are kept and
// whether they count in the household's net worth. Items are grouped in the
// class tree of table TypeInventory.
//
// The list of the global object is created empty; the inventory page reads
// the table itself and loads single items with AssignFromDB.
#pragma once

#include "VtClasses.h"

class TGlobalObject;

class TInventoryItem : public TVtCollectionItem
{
public:
    // Dated today, in the book's base currency, counted in net worth.
    TInventoryItem();

    // Every property but ObjeType.
    void Assign(const TPersistent &source) override;
    void Add() override;
    void Delete() override;
    void Update() override;
    // The ID a new item takes (counter "TINVENTORY").
    virtual int NextID();

    // Fills the item from its row; a missing row gives empty values, ID 0
    // and the empty date. TypeName and ObjeType are left alone.
    void AssignFromDB(int id);

    int TypeID() const { return FTypeID; }
    void SetTypeID(int value) { FTypeID = value; }
    int TypeID0() const { return FTypeID0; }
    void SetTypeID0(int value) { FTypeID0 = value; }
    int TypeID1() const { return FTypeID1; }
    void SetTypeID1(int value) { FTypeID1 = value; }
    int TypeID2() const { return FTypeID2; }
    void SetTypeID2(int value) { FTypeID2 = value; }
    int TypeID3() const { return FTypeID3; }
    void SetTypeID3(int value) { FTypeID3 = value; }
    // Class name for display, filled by the caller, not stored.
    const QString &TypeName() const { return FTypeName; }
    void SetTypeName(const QString &value) { FTypeName = value; }
    Money Quantity() const { return FQuantity; }
    void SetQuantity(Money value) { FQuantity = value; }
    const QString &QuantityUnit() const { return FQuantityUnit; }
    void SetQuantityUnit(const QString &value) { FQuantityUnit = value; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    Money PurchaseCost() const { return FPurchaseCost; }
    void SetPurchaseCost(Money value) { FPurchaseCost = value; }
    // The value counted in net worth.
    Money CurrentValue() const { return FCurrentValue; }
    void SetCurrentValue(Money value) { FCurrentValue = value; }
    Money ReplaceValue() const { return FReplaceValue; }
    void SetReplaceValue(Money value) { FReplaceValue = value; }
    const QString &PurchaseAt() const { return FPurchaseAt; }
    void SetPurchaseAt(const QString &value) { FPurchaseAt = value; }
    const TDateTime &PurchaseDate() const { return FPurchaseDate; }
    void SetPurchaseDate(const TDateTime &value) { FPurchaseDate = value; }
    const QString &MakeModel() const { return FMakeModel; }
    void SetMakeModel(const QString &value) { FMakeModel = value; }
    const QString &SerialNumber() const { return FSerialNumber; }
    void SetSerialNumber(const QString &value) { FSerialNumber = value; }
    const TDateTime &WarrantyExpire() const { return FWarrantyExpire; }
    void SetWarrantyExpire(const TDateTime &value) { FWarrantyExpire = value; }
    const QString &WarrantyAt() const { return FWarrantyAt; }
    void SetWarrantyAt(const QString &value) { FWarrantyAt = value; }
    const QString &WarrantyDetails() const { return FWarrantyDetails; }
    void SetWarrantyDetails(const QString &value) { FWarrantyDetails = value; }
    const QString &ServicePhone() const { return FServicePhone; }
    void SetServicePhone(const QString &value) { FServicePhone = value; }
    const QString &ServiceWebsite() const { return FServiceWebsite; }
    void SetServiceWebsite(const QString &value) { FServiceWebsite = value; }
    const QString &Insure() const { return FInsure; }
    void SetInsure(const QString &value) { FInsure = value; }
    const QString &Location() const { return FLocation; }
    void SetLocation(const QString &value) { FLocation = value; }
    const QString &PhotoLocation() const { return FPhotoLocation; }
    void SetPhotoLocation(const QString &value) { FPhotoLocation = value; }
    // Counts in net worth.
    bool AsAssetDebt() const { return FAsAssetDebt; }
    void SetAsAssetDebt(bool value) { FAsAssetDebt = value; }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }
    // Always otInventory.
    TObjeType ObjeType() const { return FObjeType; }
    void SetObjeType(TObjeType value) { FObjeType = value; }
    // The transaction that bought the item, 0 for none.
    int TranRecordID() const { return FTranRecordID; }
    void SetTranRecordID(int value) { FTranRecordID = value; }

    // The global object of the owning list, else that of the open book;
    // raises when there is none.
    TGlobalObject &Global() const;

private:
    int FTypeID = 0;
    int FTypeID0 = 0;
    int FTypeID1 = 0;
    int FTypeID2 = 0;
    int FTypeID3 = 0;
    QString FTypeName;
    Money FQuantity;
    QString FQuantityUnit;
    int FCurrID = 0;
    Money FPurchaseCost;
    Money FCurrentValue;
    Money FReplaceValue;
    QString FPurchaseAt;
    TDateTime FPurchaseDate;
    QString FMakeModel;
    QString FSerialNumber;
    TDateTime FWarrantyExpire;
    QString FWarrantyAt;
    QString FWarrantyDetails;
    QString FServicePhone;
    QString FServiceWebsite;
    QString FInsure;
    QString FLocation;
    QString FPhotoLocation;
    bool FAsAssetDebt = true;
    QString FComment;
    TObjeType FObjeType = otInventory;
    int FTranRecordID = 0;
};

class TInventory : public TVtCollection
{
public:
    // A list of the given book; with none, the list works on the open book.
    explicit TInventory(TGlobalObject *global = nullptr);
    ~TInventory() override;

    TInventoryItem *Items(int index) const { return static_cast<TInventoryItem *>(TVtCollection::Items(index)); }

    // The value of the items counted in net worth, in the base currency:
    // each CurrentValue times the current rate of its currency. An item whose
    // currency is not in the object list does not count.
    Money Balance();
    // The name of an item class; empty when there is none.
    QString GetTypeName(int typeId);

    // The global object the list works on; raises when there is none.
    TGlobalObject &Global() const;

private:
    TGlobalObject *FGlobal;
};
