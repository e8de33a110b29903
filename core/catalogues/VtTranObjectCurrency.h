// The currency catalogue of a book and the conversions between currencies.
//
// A currency's ID is fixed: it is the ID of its row in the reference table
// InfoCurrency. Its rate (Price) is the value of one unit in the book's base
// currency (TVtCode::SC_BASECURR), whose rate is always 1. Rates and amounts
// are money values; every conversion rounds once, to four decimals with ties
// to the even neighbour. A rate worked out on a change of base currency has
// more digits in the book than a money value holds: the conversions take the
// rate the book stores (StoredPrice), as the statements do, so a figure is
// the same whether a statement or the list converted it.
#pragma once

#include "VtTranObject.h"

#include <QStringList>

class TCurrencyItem : public TTranObjectItem
{
public:
    TCurrencyItem();

    // The caller sets ID to the currency's InfoCurrency ID before Add.
    int NextID() override { return ID(); }
    // Writes the first history row, the ObjeCurrency row and the ObjeList row.
    void Add() override;
    // Deletes the currency's rows, its rate history (unless another currency
    // of the book has the same code) and its import-mapping rules. It does not
    // test whether the currency is used: callers ask CanDelCurrency first.
    void Delete() override;
};

class TCurrency : public TTranObject
{
public:
    explicit TCurrency(TGlobalObject *global = nullptr) : TTranObject(global) {}

    TCurrencyItem *Items(int index) const;
    TCurrencyItem *GetItem(int index) const { return Items(index); }
    void SetItem(int index, const TCurrencyItem &value) { TTranObject::SetItem(index, value); }

    void LoadFromDB() override;

    // Renames the currency in ObjeList, ObjeCurrency and the list item; the
    // history keeps the old code. The securities, funds and gold quoted in
    // the currency (their CurrName, in ObjeList, their kind tables and the
    // loaded items) take the new name. In the caller's transaction the
    // loaded items get their old names back when it rolls back.
    void UpdateNameCode(int objeId, const QString &chineseName, const QString &standardCode);
    // A rate typed or fetched for a date (the price-entry rule). Nothing for
    // the base currency or a currency not in the list.
    void UpdatePrice(int objeId, Money price, const TDateTime &priceDate);
    // A rate from the online update or an import, by its code: the
    // price-entry rule of UpdatePrice (an older date only fills in history).
    void NetUpdate(const QString &standardCode, Money price, const TDateTime &priceDate);
    // One currency rate of an exchange file or reference update: a known code
    // goes to NetUpdate, an unknown one is added from InfoCurrency.
    void Import(const QString &standardCode, const QString &chineseName, Money price, const TDateTime &priceDate);

    // An amount at a rate the book stores (a REAL with every digit), rounded
    // once to four decimals as the statements' figures are read.
    static Money ConvertAtRate(Money amount, double rate);
    // The amount in the base currency; 0 for a currency not in the list.
    Money ConvertToBase(int currId, Money amount) const;
    Money ConvertCurrency(int fromCurrId, int toCurrId, Money amount) const;
    // rate(A) / rate(B), the currencies named by code (way 0), by name (way 1)
    // or by their ID as decimal text (way 2).
    Money ExchangeRate(const QString &a, const QString &b, int way) const;

    // True when nothing in the book uses the currency: no row holds its ID
    // (ledger lines, accounts, budgets, goals, objects, plans, thresholds
    // other than its own rate thresholds) and no security, fund or metal is
    // quoted in it (those hold its name).
    bool CanDelCurrency(int currId);
    // The names of the securities, funds and metals quoted in the currency,
    // in kind order; empty for a currency not in the list.
    QStringList QuotingObjectNames(int currId) const;
    // False below SC_CurrencyLow; else whether the currency is in the list.
    bool ExistCurr(int currId) const;

private:
    int BaseCurrID() const;
    void RenameQuotingObjects(const QString &oldName, const QString &newName);
    void RestoreNameOnRollback(TCurrencyItem *item);
};
