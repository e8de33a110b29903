// The catalogues of traded objects: what every kind shares.
//
// Every object an account can hold besides plain money (a currency, a security,
// a fund, a bond, another investment, gold, a bank product, an inventory item)
// has one row in its kind's table and one row in the index table ObjeList,
// which ties the object ID to its kind, name, code, current price, price date
// and currency name. Ledger lines, holdings, alerts and reports name an object
// by its ID alone and look it up in ObjeList.
//
// The current price of an object is the one with the newest date. History rows
// (HistCurrPrice for currencies, HistSecuPrice for the other kinds) are kept
// only for objects that ledger lines use; a price entered with an older date
// than the newest history row fills in history without moving the current
// price.
//
// The item classes write their own rows (Add, Delete, Update) but never change
// the in-memory list and never begin a database transaction: the caller adds
// the item to the list, begins the transaction, calls Add and commits, and on
// any error removes the item again and rolls back.
#pragma once

#include "VtClasses.h"

#include <QDate>

#include <iterator>
#include <map>
#include <optional>
#include <vector>

class TGlobalObject;
class TVtDataBase;
class TTranObject;

// Where the price history of one object lives: currencies in HistCurrPrice by
// their code; every other kind in HistSecuPrice by its key (code, ID or name)
// together with its kind.
struct TPriceHistoryKey
{
    TObjeType ObjeType = otNone;
    QString StandardCode;

    bool IsCurrency() const { return ObjeType == otCurrency; }
};

// The reads and writes of the two history tables.
class TPriceHistory
{
public:
    // The largest PriceDate of the key's rows; the empty date 1949-10-01 when
    // there is none or it cannot be read.
    static TDateTime NewestDate(TGlobalObject *global, const TPriceHistoryKey &key);
    // Whether a price of this date lies after today. The update paths refuse
    // such a quote or rate (and say so in their logs): today's value is the
    // current price, and a later one would make it two.
    static bool IsAhead(const TDateTime &priceDate);
    // What an update log says of such a price: "日期YYYY-MM-DD晚于今天，未采用".
    static QString AheadNote(const TDateTime &priceDate);
    // Whether a row of the key with exactly this date exists.
    static bool HasRow(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &priceDate);
    // Adds a row without looking for one of the same date.
    static void Insert(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &priceDate, Money price);
    // Sets the price of the row of exactly this date; nothing when there is none.
    static void SetPrice(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &priceDate, Money price);
    // Sets the price of the row of this date, or adds the row when there is none.
    static void Write(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &priceDate, Money price);
    // Deletes the key's rows unless another object of the kind still uses
    // them: one whose keyColumn in kindTable holds the key's code (objects of
    // one code, or of one name for gold, share their history).
    static void DeleteUnshared(TGlobalObject *global, const TPriceHistoryKey &key, const QString &kindTable,
                               const QString &keyColumn, int objeId);

    // Thins one history table (currencies or the other kinds) for a smaller
    // book without moving any month-end value: per object (a currency's
    // code; an object's code with its kind) it keeps the first and the newest
    // day, each month's last day and, for every month's end, the day the
    // reports price that end at (the one in force then), so a balance
    // sheet of any month's end, and today's, reads the prices it read
    // before. Every row of a kept day stays.
    static void Thin(TGlobalObject *global, bool currencies);
    // The same on a connection of its own (safe on a worker thread).
    static void Thin(TVtDataBase &db, bool currencies);
    // The history day the reports price a day at: the latest on or before
    // it (a price published later was not known that day, however near),
    // the first day for a day before the history starts; none for an empty
    // history. Days are "YYYY-MM-DD".
    template <class TDays>
    static typename TDays::const_iterator NearestDay(const TDays &days, const QString &day);

    // The price of a day as the reports take it: that of the history day in
    // force on it (NearestDay); the current price when the key has no
    // history. Days are "YYYY-MM-DD".
    static double Nearest(const std::map<QString, double> &history, const QString &day, double current);
    // The same read from the key's rows.
    static Money PriceOn(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &day, Money current);
};

template <class TDays>
typename TDays::const_iterator TPriceHistory::NearestDay(const TDays &days, const QString &day)
{
    const auto later = days.upper_bound(day);
    if (later == days.begin())
        return later;
    return std::prev(later);
}

class TTranObjectItem : public TVtCollectionItem
{
public:
    TTranObjectItem();

    // Copies ObjeType, StandardCode, PriceDate, Price, CurrName and Comment
    // from another catalogue item, then the base fields.
    void Assign(const TPersistent &source) override;
    // The ID that Add gives a new object of the kind; every kind decides.
    virtual int NextID();

    const QString &StandardCode() const { return FStandardCode; }
    void SetStandardCode(const QString &value) { FStandardCode = value; }
    const TDateTime &PriceDate() const { return FPriceDate; }
    void SetPriceDate(const TDateTime &value) { FPriceDate = value; }
    Money Price() const { return FPrice; }
    void SetPrice(Money value)
    {
        FPrice = value;
        FStoredPrice.reset();
    }
    // The price as the book stores it (a REAL). A currency's rate worked out
    // on a change of base currency keeps every digit there, and the
    // statements multiply by it; Price() is it to four decimals, for showing.
    double StoredPrice() const { return FStoredPrice.value_or(FPrice.ToDouble()); }
    // Whether the stored price has more than four decimals.
    bool HasFinerPrice() const { return FStoredPrice.has_value(); }
    void SetStoredPrice(double value);
    // An object made with no price (a trade dialog's picker with the price
    // left blank, an import that knows none) has none yet: price 0 on the
    // empty date, stored as NULLs with no history row. From then on it
    // follows its trades until a quote comes (TTranObject::FollowTrades).
    bool Unpriced() const { return FPrice == Money() && FPriceDate == EmptyDate(); }
    void SetUnpriced()
    {
        SetPrice(Money());
        FPriceDate = EmptyDate();
    }
    // The price and its date as the rows store them: NULLs when unpriced.
    QVariant PriceValue() const;
    QVariant PriceDateValue() const;
    const QString &CurrName() const { return FCurrName; }
    void SetCurrName(const QString &value) { FCurrName = value; }
    TObjeType ObjeType() const { return FObjeType; }
    void SetObjeType(TObjeType value) { FObjeType = value; }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }

    // The global object of the owning list, else that of the open book;
    // raises when there is none.
    TGlobalObject *Global() const;

protected:
    QString FStandardCode;
    TDateTime FPriceDate;
    Money FPrice;
    std::optional<double> FStoredPrice;
    QString FCurrName;
    TObjeType FObjeType = otNone;
    QString FComment;
};

// One priced trade of an object: its day and its price a unit.
struct TTradePrice
{
    TDateTime Day;
    Money Price;
};

// The list of one kind of traded object.
class TTranObject : public TVtCollection
{
public:
    // A list of the given book; with none, the list works on the open book.
    explicit TTranObject(TGlobalObject *global = nullptr);

    TTranObjectItem *Items(int index) const;
    TTranObjectItem *GetItem(int index) const { return Items(index); }
    // Copies the value into the item at that position.
    void SetItem(int index, const TTranObjectItem &value);

    // Price of the first item with that ID; 0 when there is none.
    Money GetPriceByID(int id) const;
    // Position of the first item whose code equals the argument exactly (case
    // and blanks count); -1 when there is none.
    int ItemIndexByStandardCode(const QString &code) const;
    QString GetStandardCodeByID(int id) const;
    // ID of the first item whose code equals the argument exactly; 0 when none.
    int GetIDByStandardCode(const QString &standardCode) const;
    // The currency of an object: the ID of the currency named by the item's
    // CurrName; 0 when the item or the currency is not found.
    virtual int GetCurrIDByID(int id) const;

    // The global object the list works on; raises when there is none.
    TGlobalObject *Global() const;

    // Whether the object's price follows its trades: it was made without a
    // price (ObjeTradePrice holds its ID) and no quote has come since.
    static bool FollowsTrades(TGlobalObject *global, int objeId);
    // Gives an object that follows its trades the price of its trades, handed
    // over in the order they happened (date, then entry): the current price
    // is the last one's, dated its day (today at the latest, so a quote of
    // today still wins), and, when no other object shares the history, the
    // history holds each trading day at the day's last price. With no trade
    // left the object is unpriced again. Written in the caller's
    // transaction; the item comes back on a rollback. Only the kinds a trade
    // dialog can make unpriced (securities, funds) follow; the others ignore it.
    virtual void FollowTrades(int objeId, const std::vector<TTradePrice> &trades);

protected:
    // FollowTrades for an item of this list with its history key and kind
    // table.
    void WriteTradePrices(TTranObjectItem *item, const TPriceHistoryKey &key, const QString &kindTable,
                          const std::vector<TTradePrice> &trades);
    // The price-entry rule for an item of this list, whichever path a price
    // comes by: fills in the history when the object is used by ledger lines,
    // makes the price current (in ObjeList, the kind table and the item) when
    // its date is not older than the newest history row nor the current
    // price's date, and raises the price alert whatever was written. A
    // price entered so is a quote: the object no longer follows its trades.
    void EnterPrice(TTranObjectItem *item, const TPriceHistoryKey &key, bool usedByLedger,
                    const QString &kindTable, Money price, const TDateTime &priceDate, TAlertType alertType);
    // The item's price and price date come back when the open transaction
    // rolls back (nothing outside a transaction).
    void RestorePriceOnRollback(TTranObjectItem *item);
    // Hands the price alert of an item to the alert model.
    void RaisePriceAlert(const TTranObjectItem *item, TAlertType alertType, Money price,
                         const TDateTime &priceDate);

    // Removes an item of this list that a failed Add left behind.
    void DropItem(TTranObjectItem *item);

private:
    TGlobalObject *FGlobal;
};

// The object index: answers questions about an object of any kind straight
// from ObjeList. It holds no items.
class TObjeList : public TTranObject
{
public:
    explicit TObjeList(TGlobalObject *global = nullptr) : TTranObject(global) {}

    // ObjeName of the object's row; empty when there is none.
    QString GetObjectName(int id);
    // The object's kind; otNone for an ID of 0 or below (no query) and for an
    // ID without a row.
    TObjeType GetObjectType(int id);

    // Writes the index row of a new object.
    static void InsertRow(TGlobalObject *global, int id, TObjeType type, const QString &name, const QString &code,
                          const TDateTime &priceDate, Money price, const QString &currName);
    // The same with the price pair as stored: NULLs for an unpriced object,
    // which then follows its trades until a quote comes.
    static void InsertRow(TGlobalObject *global, int id, TObjeType type, const QString &name, const QString &code,
                          const QVariant &priceDate, const QVariant &price, const QString &currName);
};

// The unit name that the errors of the catalogues carry.
const QString &VtTranObjectUnit();
