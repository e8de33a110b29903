// The catalogues of bonds, other investments, gold and bank products.
//
// All four rewrite every row of an object from the item's fields in Update.
// Bonds, other investments and bank products carry a currency ID of their own
// and use the object ID (in decimal) as their code; gold uses its name.
#pragma once

#include "VtTranObject.h"

class TBondItem : public TTranObjectItem
{
public:
    TBondItem();

    void Assign(const TPersistent &source) override;
    int NextID() override;
    void Add() override;
    void Update() override;
    void Delete() override;

    const QString &BondType() const { return FBondType; }
    void SetBondType(const QString &value) { FBondType = value; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    const QString &Pubber() const { return FPubber; }
    void SetPubber(const QString &value) { FPubber = value; }
    const TDateTime &PubDate() const { return FPubDate; }
    void SetPubDate(const TDateTime &value) { FPubDate = value; }
    int BondTerm() const { return FBondTerm; }
    void SetBondTerm(int value) { FBondTerm = value; }
    const QString &TermUnit() const { return FTermUnit; }
    void SetTermUnit(const QString &value) { FTermUnit = value; }
    const TDateTime &EndDate() const { return FEndDate; }
    void SetEndDate(const TDateTime &value) { FEndDate = value; }
    Money AnnualRate() const { return FAnnualRate; }
    void SetAnnualRate(Money value) { FAnnualRate = value; }
    const QString &PayType() const { return FPayType; }
    void SetPayType(const QString &value) { FPayType = value; }
    const QString &PayWay() const { return FPayWay; }
    void SetPayWay(const QString &value) { FPayWay = value; }
    const QString &PayMonth1() const { return FPayMonth1; }
    void SetPayMonth1(const QString &value) { FPayMonth1 = value; }
    const QString &PayMonth2() const { return FPayMonth2; }
    void SetPayMonth2(const QString &value) { FPayMonth2 = value; }
    const QString &PayDay1() const { return FPayDay1; }
    void SetPayDay1(const QString &value) { FPayDay1 = value; }
    const QString &PayDay2() const { return FPayDay2; }
    void SetPayDay2(const QString &value) { FPayDay2 = value; }
    Money ParValue() const { return FParValue; }
    void SetParValue(Money value) { FParValue = value; }
    bool TaxFree() const { return FTaxFree; }
    void SetTaxFree(bool value) { FTaxFree = value; }
    // The bond's own note, stored in ObjeBond.Comment (the base Comment stays
    // apart).
    const QString &Comment() const { return FBondComment; }
    void SetComment(const QString &value) { FBondComment = value; }

private:
    QString FBondType;
    int FCurrID;
    QString FPubber;
    TDateTime FPubDate;
    int FBondTerm = 1;
    QString FTermUnit;
    TDateTime FEndDate;
    Money FAnnualRate;
    QString FPayType;
    QString FPayWay;
    QString FPayMonth1;
    QString FPayMonth2;
    QString FPayDay1;
    QString FPayDay2;
    Money FParValue;
    bool FTaxFree = false;
    QString FBondComment;
};

class TBond : public TTranObject
{
public:
    explicit TBond(TGlobalObject *global = nullptr) : TTranObject(global) {}

    TBondItem *Items(int index) const;
    TBondItem *GetItem(int index) const { return Items(index); }
    void SetItem(int index, const TBondItem &value) { TTranObject::SetItem(index, value); }

    void LoadFromDB() override;
    // The bond's own CurrID; 0 when the ID is not in the list.
    int GetCurrIDByID(int id) const override;
};

class TOtherInveItem : public TTranObjectItem
{
public:
    TOtherInveItem();

    void Assign(const TPersistent &source) override;
    int NextID() override;
    void Add() override;
    // Rewrites the rows and records the price of its date in the history.
    void Update() override;
    void Delete() override;

    const QString &QuantityUnit() const { return FQuantityUnit; }
    void SetQuantityUnit(const QString &value) { FQuantityUnit = value; }
    const QString &ObjeClass() const { return FObjeClass; }
    void SetObjeClass(const QString &value) { FObjeClass = value; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    const QString &OtherInveDest() const { return FOtherInveDest; }
    void SetOtherInveDest(const QString &value) { FOtherInveDest = value; }
    const QString &OtherInveDetail() const { return FOtherInveDetail; }
    void SetOtherInveDetail(const QString &value) { FOtherInveDetail = value; }
    const TDateTime &OtherInveMature() const { return FOtherInveMature; }
    void SetOtherInveMature(const TDateTime &value) { FOtherInveMature = value; }

private:
    QString FQuantityUnit;
    QString FObjeClass;
    int FCurrID;
    QString FOtherInveDest;
    QString FOtherInveDetail;
    TDateTime FOtherInveMature;
};

class TOtherInve : public TTranObject
{
public:
    explicit TOtherInve(TGlobalObject *global = nullptr) : TTranObject(global) {}

    TOtherInveItem *Items(int index) const;
    TOtherInveItem *GetItem(int index) const { return Items(index); }
    void SetItem(int index, const TOtherInveItem &value) { TTranObject::SetItem(index, value); }

    void LoadFromDB() override;
    // The object's own CurrID; 0 when the ID is not in the list.
    int GetCurrIDByID(int id) const override;
};

class TGoldItem : public TTranObjectItem
{
public:
    TGoldItem();

    int NextID() override;
    void Add() override;
    // Rewrites the rows and records the price of its date in the history.
    void Update() override;
    // Deletes the gold's rows; its price history too, unless another gold of
    // the same name still uses it.
    void Delete() override;
};

class TGold : public TTranObject
{
public:
    explicit TGold(TGlobalObject *global = nullptr) : TTranObject(global) {}

    TGoldItem *Items(int index) const;
    TGoldItem *GetItem(int index) const { return Items(index); }
    void SetItem(int index, const TGoldItem &value) { TTranObject::SetItem(index, value); }

    void LoadFromDB() override;
    // Renames the gold (its name is its code); the history stays under the
    // old name.
    void UpdateName(int objeId, const QString &goldName);
    // A price typed or fetched for a date (the price-entry rule).
    void UpdatePrice(int objeId, Money price, const TDateTime &priceDate);
    // One gold quote of an exchange file: a new name is added, a known one
    // gets the price when price or date differ.
    void Import(const QString &goldName, const QString &currName, Money price, const TDateTime &priceDate);
};

class TBankFinanceItem : public TTranObjectItem
{
public:
    TBankFinanceItem();

    void Assign(const TPersistent &source) override;
    int NextID() override;
    void Add() override;
    void Update() override;
    void Delete() override;

    const QString &Company() const { return FCompany; }
    void SetCompany(const QString &value) { FCompany = value; }
    const TDateTime &BeginDate() const { return FBeginDate; }
    void SetBeginDate(const TDateTime &value) { FBeginDate = value; }
    const TDateTime &EndDate() const { return FEndDate; }
    void SetEndDate(const TDateTime &value) { FEndDate = value; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    int AdminTerm() const { return FAdminTerm; }
    void SetAdminTerm(int value) { FAdminTerm = value; }
    int AdminTermUnit() const { return FAdminTermUnit; }
    void SetAdminTermUnit(int value) { FAdminTermUnit = value; }
    Money MarginRate() const { return FMarginRate; }
    void SetMarginRate(Money value) { FMarginRate = value; }
    const QString &MarginType() const { return FMarginType; }
    void SetMarginType(const QString &value) { FMarginType = value; }
    const QString &ContractNo() const { return FContractNo; }
    void SetContractNo(const QString &value) { FContractNo = value; }
    const QString &ProductNo() const { return FProductNo; }
    void SetProductNo(const QString &value) { FProductNo = value; }

private:
    QString FCompany;
    TDateTime FBeginDate;
    TDateTime FEndDate;
    int FCurrID;
    int FAdminTerm = 1;
    int FAdminTermUnit = 0;
    Money FMarginRate;
    QString FMarginType;
    QString FContractNo;
    QString FProductNo;
};

class TBankFinance : public TTranObject
{
public:
    explicit TBankFinance(TGlobalObject *global = nullptr) : TTranObject(global) {}

    TBankFinanceItem *Items(int index) const;
    TBankFinanceItem *GetItem(int index) const { return Items(index); }
    void SetItem(int index, const TBankFinanceItem &value) { TTranObject::SetItem(index, value); }

    void LoadFromDB() override;
    // The product's own CurrID; 0 when the ID is not in the list.
    int GetCurrIDByID(int id) const override;
    // The first product with exactly that name and issuer; none otherwise.
    TBankFinanceItem *FindItem(const QString &name, const QString &company) const;
};
