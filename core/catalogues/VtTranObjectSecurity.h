// The catalogues of listed securities and of open-end funds.
//
// Both keep their price history in HistSecuPrice under the object's code and
// kind (1 securities, 2 funds). A security's type is not part of that key, so
// two securities with the same code share one price history.
#pragma once

#include "VtTranObject.h"

class TSecurityItem : public TTranObjectItem
{
public:
    TSecurityItem();

    void Assign(const TPersistent &source) override;
    int NextID() override;
    void Add() override;
    // Deletes the security's rows; its price history too, unless another
    // security of the same code still uses it.
    void Delete() override;

    const QString &SecuType() const { return FSecuType; }
    void SetSecuType(const QString &value) { FSecuType = value; }

private:
    QString FSecuType;
};

class TSecurity : public TTranObject
{
public:
    explicit TSecurity(TGlobalObject *global = nullptr) : TTranObject(global) {}

    TSecurityItem *Items(int index) const;
    TSecurityItem *GetItem(int index) const { return Items(index); }
    void SetItem(int index, const TSecurityItem &value) { TTranObject::SetItem(index, value); }

    void LoadFromDB() override;

    void UpdateNameCode(int objeId, const QString &secuName, const QString &standardCode, const QString &currName,
                        const QString &secuType);
    // Sets the code alone.
    void ConvertCode(int objeId, const QString &standardCode);
    // A price typed or fetched for a date (the price-entry rule).
    void UpdatePrice(int objeId, Money price, const TDateTime &priceDate);
    void FollowTrades(int objeId, const std::vector<TTradePrice> &trades) override;
    // The ID of the security of that name, created (code "其它", no price:
    // it follows its trades until a quote comes) when the book has none.
    int QuickAdd(const QString &name);
    // Appends the 17 security type names; the list is not cleared first.
    static void GetSecuType(QStringList &value);
    // The trading currency of a security type: 0 for "其它".
    int GetSecuTypeCurr(const QString &value) const;
    // One quote of an exchange file or reference update. With onlyHold set, a
    // code that no securities account holds changes nothing. A quote without
    // a price (0) changes no price: a new security is made unpriced.
    void Import(const QString &standardCode, const QString &secuName, const QString &currName,
                const QString &secuType, Money price, const TDateTime &priceDate, bool onlyHold);
};

class TOpenFundItem : public TTranObjectItem
{
public:
    TOpenFundItem();

    void Assign(const TPersistent &source) override;
    int NextID() override;
    void Add() override;
    // Deletes the fund's rows; its price history too, unless another fund of
    // the same code still uses it.
    void Delete() override;

    Money SgRate() const { return FSgRate; }
    void SetSgRate(Money value) { FSgRate = value; }
    Money ShRate() const { return FShRate; }
    void SetShRate(Money value) { FShRate = value; }
    const QString &ObjectClass() const { return FObjectClass; }
    void SetObjectClass(const QString &value) { FObjectClass = value; }
    const QString &Conductor() const { return FConductor; }
    void SetConductor(const QString &value) { FConductor = value; }

private:
    Money FSgRate;
    Money FShRate;
    QString FObjectClass;
    QString FConductor;
};

class TOpenFund : public TTranObject
{
public:
    explicit TOpenFund(TGlobalObject *global = nullptr) : TTranObject(global) {}

    TOpenFundItem *Items(int index) const;
    TOpenFundItem *GetItem(int index) const { return Items(index); }
    void SetItem(int index, const TOpenFundItem &value) { TTranObject::SetItem(index, value); }

    void LoadFromDB() override;

    void UpdateNameCode(int objeId, const QString &openFundName, const QString &standardCode,
                        const QString &currName, Money sgRate, Money shRate, const QString &objectClass,
                        const QString &conductor);
    // A net value typed or fetched for a date (the price-entry rule).
    void UpdatePrice(int objeId, Money price, const TDateTime &priceDate);
    void FollowTrades(int objeId, const std::vector<TTradePrice> &trades) override;
    // One fund quote of an exchange file or reference update. With onlyHold
    // set, a code that no fund account holds changes nothing. A quote without
    // a net value (0) changes no price: a new fund is made unpriced.
    void Import(const QString &standardCode, const QString &secuName, const QString &currName, Money price,
                const TDateTime &priceDate, Money sgRate, Money shRate, const QString &objectClass,
                const QString &conductor, bool onlyHold);
};
