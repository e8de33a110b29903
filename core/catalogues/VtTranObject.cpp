/*
 * Keeps an object's price in step across its history rows, its row in ObjeList, its row in its
 * kind's own table and the loaded item. A price comes from one of two sources: a row in
 * ObjeTradePrice marks an object whose price follows its own trades, written by WriteTradePrices,
 * and EnterPrice removes that row as soon as a quote is entered. Both register the old in-memory
 * price for a rollback before they change the item, so lists and database agree again after a
 * failure. UpdateHolderPrice runs a batch of fetched quotes, giving each its own transaction and
 * passing it to the list of its kind.
 */
#include "VtTranObject.h"

#include "VtDB.h"
#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"

#include <algorithm>
#include <set>

namespace {

} // namespace

// --- TPriceHistory ------------------------------------------------------------------

TDateTime TPriceHistory::NewestDate(TGlobalObject *global, const TPriceHistoryKey &key)
{
    // A currency's history is keyed by code alone, the other kinds' by code and ObjeType, so one
    // code used by two kinds has two separate histories. Max over no rows yields a single NULL,
    // which is why the result goes through NullToDate.
    const QVariant newest = key.IsCurrency()
        ? global->SqlOneValue(QStringLiteral("SELECT Max(PriceDate) FROM HistCurrPrice WHERE StandardCode=:ACode"),
                              QVariantList{key.StandardCode})
        : global->SqlOneValue(QStringLiteral("SELECT Max(PriceDate) FROM HistSecuPrice "
                                             "WHERE StandardCode=:ACode AND ObjeType=:AType"),
                              QVariantList{key.StandardCode, int(key.ObjeType)});
    return NullToDate(newest);
}

// The map is keyed by ISO day text, whose text order is also its date order. The empty map is
// handled first because the result of NearestDay is dereferenced at once; current is the answer in
// that case alone.
double TPriceHistory::Nearest(const std::map<QString, double> &history, const QString &day, double current)
{
    if (history.empty())
        return current;
    return NearestDay(history, day)->second;
}

void TPriceHistory::Thin(TGlobalObject *global, bool currencies)
{
    Thin(*global->UniDB(), currencies);
}

// Gathers the row IDs by object and day, then deletes the days that are not kept. An object keeps
// its first and last day and, month by month, the day NearestDay finds for the month's end and the
// last day inside the month. No transaction is opened here, so a caller who needs all or nothing
// must hold one.
void TPriceHistory::Thin(TVtDataBase &db, bool currencies)
{
    const QString table = currencies ? QStringLiteral("HistCurrPrice") : QStringLiteral("HistSecuPrice");
    // Code and kind joined by '|' form one map key, so objects with the same code but different
    // ObjeType are thinned apart.
    const QString key = currencies ? QStringLiteral("StandardCode") : QStringLiteral("StandardCode||'|'||ObjeType");
    // Per object, its days and the rows of each day.
    std::map<QString, std::map<QString, QList<qint64>>> objects;
    // Cutting the date to ten characters puts rows of one day with different times together; their
    // IDs are then kept or dropped as a group.
    db.ForEachRow(QStringLiteral("SELECT ID,") + key + QStringLiteral(",substr(PriceDate,1,10) FROM ") + table, QVariant(),
                  [&objects](TVtQuery &q) {
                      objects[NullToStr(q.Fields(1).Value())][NullToStr(q.Fields(2).Value())].append(
                          q.Fields(0).Value().toLongLong());
                  });

    QList<qint64> dropped;
    for (const auto &[object, days] : objects) {
        // An object enters the map with its first row, so days has at least one entry and begin()
        // and rbegin() are valid. Keeping the last day with all its rows also leaves the answer of
        // NewestDate unchanged by the thinning.
        std::set<QString> kept{days.begin()->first, days.rbegin()->first};
        const QDate first = QDate::fromString(days.begin()->first, Qt::ISODate);
        const QDate last = QDate::fromString(days.rbegin()->first, Qt::ISODate);
        if (first.isValid() && last.isValid()) {
            // From the month before the first day to the month of the newest.
            for (QDate month = QDate(first.year(), first.month(), 1).addMonths(-1); month <= last;
                 month = month.addMonths(1)) {
                // month is the first of its month, so the last day lies daysInMonth() - 1 days
                // further on: 2024-02-01 plus 28 is 2024-02-29.
                const QString end = month.addDays(month.daysInMonth() - 1).toString(Qt::ISODate);
                kept.insert(NearestDay(days, end)->first);
                // The month's last day, when the month has one.
                auto within = days.upper_bound(end);
                // NearestDay may settle on a day outside this month. With rows on 2024-01-20 and
                // 2024-02-01, upper_bound of 2024-01-31 stops at 02-01 and one step back gives
                // 01-20, which is not before 01-01 and so is kept for January. The test against
                // begin() must come first, since stepping back from begin() is undefined.
                if (within != days.begin() && std::prev(within)->first >= month.toString(Qt::ISODate))
                    kept.insert(std::prev(within)->first);
            }
        }
        for (const auto &[day, ids] : days)
            if (!kept.contains(day))
                dropped += ids;
    }
    for (qint64 id : dropped)
        db.ExecSql(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID=:ID"), QVariantList{id});
}

// Fetches at most two rows, one from each side of the day, and lets Nearest choose between them,
// so the full history is not loaded. A row of the day itself belongs to the first half. The
// caller's current price is returned when the object has no history.
Money TPriceHistory::PriceOn(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &day, Money current)
{
    // The last row up to the day and the first after it are the candidates.
    const QString table = key.IsCurrency() ? QStringLiteral("HistCurrPrice") : QStringLiteral("HistSecuPrice");
    const QString own = key.IsCurrency() ? QStringLiteral("StandardCode=:C") : QStringLiteral("StandardCode=:C AND ObjeType=:T");
    const QString text = day.Date().toString(Qt::ISODate);
    // SQLite applies ORDER BY and LIMIT to a compound select as a whole, so each half is wrapped
    // in a subselect to have its own. One half tests <= and the other >, so they cannot return the
    // same row.
    const QString sql = QStringLiteral("SELECT * FROM (SELECT substr(PriceDate,1,10) AS PDay,Price FROM %1 WHERE %2"
                                       " AND substr(PriceDate,1,10)<=:D1 ORDER BY PriceDate DESC LIMIT 1)"
                                       " UNION ALL SELECT * FROM (SELECT substr(PriceDate,1,10),Price FROM %1 WHERE %3"
                                       " AND substr(PriceDate,1,10)>:D2 ORDER BY PriceDate LIMIT 1)")
                            .arg(table, own, QString(own).replace(QLatin1String(":C"), QLatin1String(":C2"))
                                                 .replace(QLatin1String(":T"), QLatin1String(":T2")));
    // The values follow the placeholders from left to right: code, type and day for the first
    // half, then the same for the second. That makes six values, or four for a currency, which has
    // no type.
    QVariantList values{key.StandardCode};
    if (!key.IsCurrency())
        values << int(key.ObjeType);
    values << text << key.StandardCode;
    if (!key.IsCurrency())
        values << int(key.ObjeType);
    values << text;
    std::map<QString, double> rows;
    auto q = global->OpenSql(sql, values);
    for (q->First(); !q->Eof(); q->Next())
        rows[NullToStr(q->Fields(0).Value())] = q->Fields(1).Value().toDouble();
    global->CloseSql(q);
    if (rows.empty())
        return current;
    // rows is not empty at this point, so the 0 passed as the fallback is not used.
    return Money::FromDouble(Nearest(rows, text, 0));
}

// Compares whole days: a quote stamped later today is not ahead, one stamped at midnight tomorrow
// is.
bool TPriceHistory::IsAhead(const TDateTime &priceDate)
{
    return priceDate.DateOnly() > TDateTime::Today();
}

QString TPriceHistory::AheadNote(const TDateTime &priceDate)
{
    return QStringLiteral("日期") + priceDate.Date().toString(Qt::ISODate) + QStringLiteral("晚于今天，未采用");
}

// Matches the complete stored PriceDate, not its first ten characters as PriceOn and Thin do, so
// the caller must pass the date in the same form as it was written.
bool TPriceHistory::HasRow(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &priceDate)
{
    const QVariant count = key.IsCurrency()
        ? global->SqlOneValue(QStringLiteral("SELECT Count(ID) FROM HistCurrPrice "
                                             "WHERE StandardCode=:ACode AND PriceDate=:APriceDate"),
                              QVariantList{key.StandardCode, ToVariant(priceDate)})
        : global->SqlOneValue(QStringLiteral("SELECT Count(ID) FROM HistSecuPrice "
                                             "WHERE StandardCode=:ACode AND ObjeType=:AType AND PriceDate=:APriceDate"),
                              QVariantList{key.StandardCode, int(key.ObjeType), ToVariant(priceDate)});
    return NullToInt(count) > 0;
}

void TPriceHistory::Insert(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &priceDate,
                           Money price)
{
    if (key.IsCurrency())
        global->ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (StandardCode,PriceDate,Price) "
                                       "VALUES (:StandardCode,:PriceDate,:Price)"),
                        QVariantList{key.StandardCode, ToVariant(priceDate), ToVariant(price)});
    else
        global->ExecSql(QStringLiteral("INSERT INTO HistSecuPrice (StandardCode,PriceDate,Price,ObjeType) "
                                       "VALUES (:StandardCode,:PriceDate,:Price,:ObjeType)"),
                        QVariantList{key.StandardCode, ToVariant(priceDate), ToVariant(price), int(key.ObjeType)});
}

// Changes nothing, and reports nothing, when the date has no row; Write therefore asks HasRow
// first.
void TPriceHistory::SetPrice(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &priceDate,
                             Money price)
{
    if (key.IsCurrency())
        global->ExecSql(QStringLiteral("UPDATE HistCurrPrice SET Price=:Price "
                                       "WHERE StandardCode=:StandardCode AND PriceDate=:PriceDate"),
                        QVariantList{ToVariant(price), key.StandardCode, ToVariant(priceDate)});
    else
        global->ExecSql(QStringLiteral("UPDATE HistSecuPrice SET Price=:Price "
                                       "WHERE StandardCode=:StandardCode AND ObjeType=:ObjeType AND PriceDate=:PriceDate"),
                        QVariantList{ToVariant(price), key.StandardCode, int(key.ObjeType), ToVariant(priceDate)});
}

// Entering a second price for the same date replaces the first instead of adding another row,
// which Insert alone would attempt.
void TPriceHistory::Write(TGlobalObject *global, const TPriceHistoryKey &key, const TDateTime &priceDate,
                          Money price)
{
    if (HasRow(global, key, priceDate))
        SetPrice(global, key, priceDate, price);
    else
        Insert(global, key, priceDate, price);
}

// Clears the history of the code unless a row of kindTable with another ObjeID carries it too; the
// delete then matches nothing and the other object keeps its prices. The code is passed twice
// because its placeholder occurs twice. This works on HistSecuPrice, so it does not serve
// currencies.
void TPriceHistory::DeleteUnshared(TGlobalObject *global, const TPriceHistoryKey &key, const QString &kindTable,
                                   const QString &keyColumn, int objeId)
{
    // kindTable and keyColumn are the callers' own constants, never user text.
    global->ExecSql(QStringLiteral("DELETE FROM HistSecuPrice WHERE StandardCode=:StandardCode AND ObjeType=:ObjeType "
                                   "AND NOT EXISTS (SELECT 1 FROM ")
                        + kindTable + QStringLiteral(" WHERE ") + keyColumn
                        + QStringLiteral("=:StandardCode AND ObjeID<>:ObjeID)"),
                    QVariantList{key.StandardCode, int(key.ObjeType), key.StandardCode, objeId});
}

const QString &VtTranObjectUnit()
{
    static const QString unit = QStringLiteral("VtTranObject");
    return unit;
}

// --- TTranObjectItem ----------------------------------------------------------------

TTranObjectItem::TTranObjectItem()
    : FPriceDate(TDateTime::Today()), FPrice(Money(1)), FCurrName(QStringLiteral("人民币"))
{
}

// FPrice and FStoredPrice are copied as a pair, since the second holds the digits the first could
// not. A source of another type skips this block and is left to the base class.
void TTranObjectItem::Assign(const TPersistent &source)
{
    if (const auto *item = dynamic_cast<const TTranObjectItem *>(&source)) {
        FObjeType = item->FObjeType;
        FStandardCode = item->FStandardCode;
        FPriceDate = item->FPriceDate;
        FPrice = item->FPrice;
        FStoredPrice = item->FStoredPrice;
        FCurrName = item->FCurrName;
        FComment = item->FComment;
    }
    TVtCollectionItem::Assign(source);
}

// The price is converted to Money and back to see whether anything was lost. If the round trip
// returns the same double, Money is enough and FStoredPrice is emptied; otherwise the exact double
// is kept beside the rounded price.
void TTranObjectItem::SetStoredPrice(double value)
{
    FPrice = Money::FromDouble(value);
    if (FPrice.ToDouble() == value)
        FStoredPrice.reset();
    else
        FStoredPrice = value;
}

// An unpriced item yields null, so its price columns are stored as NULL and not as the placeholder
// price of 1 set by the constructor. PriceDateValue follows the same rule, which keeps the two
// columns null together.
QVariant TTranObjectItem::PriceValue() const
{
    return Unpriced() ? QVariant() : ToVariant(FPrice);
}

QVariant TTranObjectItem::PriceDateValue() const
{
    return Unpriced() ? QVariant() : ToVariant(FPriceDate);
}

int TTranObjectItem::NextID()
{
    return 0;
}

// An item outside a collection, or in one that is not a TTranObject, falls through to the general
// global object.
TGlobalObject *TTranObjectItem::Global() const
{
    if (const auto *list = dynamic_cast<const TTranObject *>(VtCollection()))
        return list->Global();
    return &VtRequireGlobal();
}

// --- TTranObject --------------------------------------------------------------------

TTranObject::TTranObject(TGlobalObject *global) : FGlobal(global) {}

TGlobalObject *TTranObject::Global() const
{
    return &VtRequireGlobal(FGlobal);
}

// Raises when the entry is not a trade object, so callers may use the result without a null test.
// The lookups by ID or code below do not go through here and answer with an empty value instead.
TTranObjectItem *TTranObject::Items(int index) const
{
    auto *item = dynamic_cast<TTranObjectItem *>(TVtCollection::Items(index));
    if (!item)
        throw EVtError(QStringLiteral("列表项%1不是交易对象").arg(index));
    return item;
}

void TTranObject::SetItem(int index, const TTranObjectItem &value)
{
    Items(index)->Assign(value);
}

Money TTranObject::GetPriceByID(int id) const
{
    const auto *item = dynamic_cast<const TTranObjectItem *>(FindItemID(id));
    return item ? item->Price() : Money();
}

// Reads FItems directly, so an entry of another type is passed over and does not raise. If two
// items share a code, the first one in list order is found.
int TTranObject::ItemIndexByStandardCode(const QString &code) const
{
    for (int i = 0; i < Count(); ++i) {
        const auto *item = dynamic_cast<const TTranObjectItem *>(FItems[size_t(i)].get());
        if (item && item->StandardCode() == code)
            return i;
    }
    return -1;
}

QString TTranObject::GetStandardCodeByID(int id) const
{
    const auto *item = dynamic_cast<const TTranObjectItem *>(FindItemID(id));
    return item ? item->StandardCode() : QString();
}

int TTranObject::GetIDByStandardCode(const QString &standardCode) const
{
    const int index = ItemIndexByStandardCode(standardCode);
    return index < 0 ? 0 : FItems[size_t(index)]->ID();
}

// An item stores its currency by name, so the ID has to be looked up in the currency list. 0
// stands for an unknown object as well as for a currency list that is not there.
int TTranObject::GetCurrIDByID(int id) const
{
    const auto *item = dynamic_cast<const TTranObjectItem *>(FindItemID(id));
    if (!item)
        return 0;
    const TCurrency *currencies = Global()->CurrencyList();
    return currencies ? currencies->GetIDByName(item->CurrName()) : 0;
}

bool TTranObject::FollowsTrades(TGlobalObject *global, int objeId)
{
    return NullToInt(global->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM ObjeTradePrice WHERE ObjeID=:ObjeID"),
                                         QVariantList{objeId}))
           > 0;
}

void TTranObject::FollowTrades(int, const std::vector<TTradePrice> &) {}

// trades must be in date order, oldest first: a later entry overwrites an earlier one of the same
// day, and the last entry gives the current price. If today is 06-10 and the trades are 06-08 at
// 10, 06-12 at 11 and 06-15 at 12, the history gets 06-08 at 10 and 06-10 at 12, and the current
// price is 12 dated 06-10.
void TTranObject::WriteTradePrices(TTranObjectItem *item, const TPriceHistoryKey &key, const QString &kindTable,
                                   const std::vector<TTradePrice> &trades)
{
    TGlobalObject *global = Global();
    // A day after today counts as today: a later-dated price would keep
    // today's quote from becoming current.
    const TDateTime today = TDateTime::Today();
    std::map<TDateTime, Money> days;
    for (const TTradePrice &trade : trades)
        days[std::min(trade.Day.DateOnly(), today)] = trade.Price;
    // Objects of one code share a history (kindTable is the caller's own
    // constant): another object's history is not this one's trades to write.
    const bool shared = NullToInt(global->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM ") + kindTable
                                                          + QStringLiteral(" WHERE StandardCode=:StandardCode "
                                                                           "AND ObjeID<>:ObjeID"),
                                                      QVariantList{key.StandardCode, item->ID()}))
                        > 0;
    // When the code is shared, the history stays untouched, but the object's own current price is
    // still rewritten below.
    if (!shared) {
        // No quote has come, so every row of the history is a trade's.
        TPriceHistory::DeleteUnshared(global, key, kindTable, QStringLiteral("StandardCode"), item->ID());
        for (const auto &[day, price] : days)
            TPriceHistory::Insert(global, key, day, price);
    }
    // Must run before the item changes, because it records the price and date the item has now.
    RestorePriceOnRollback(item);
    if (days.empty()) {
        item->SetUnpriced();
    } else {
        item->SetPriceDate(days.rbegin()->first);
        item->SetPrice(trades.back().Price);
    }
    // Read after the item was changed, so an object left without trades writes NULL into both
    // tables. Both statements take the same three values in the same order.
    const QVariantList values{item->PriceDateValue(), item->PriceValue(), item->ID()};
    global->ExecSql(QStringLiteral("UPDATE ObjeList SET PriceDate=:PriceDate,Price=:Price WHERE ObjeID=:ObjeID"), values);
    global->ExecSql(QStringLiteral("UPDATE ") + kindTable
                        + QStringLiteral(" SET PriceDate=:PriceDate,Price=:Price WHERE ObjeID=:ObjeID"),
                    values);
}

// The caller decides through usedByLedger whether the price goes into the history; the current
// price changes only if the entry is not older than what is known. With a newest date of 05-10, a
// price for 05-08 can reach the history alone, while one for 05-10 or later also becomes current.
void TTranObject::EnterPrice(TTranObjectItem *item, const TPriceHistoryKey &key, bool usedByLedger,
                             const QString &kindTable, Money price, const TDateTime &priceDate,
                             TAlertType alertType)
{
    TGlobalObject *global = Global();
    // A quote: from now on the object keeps its quotes, not its trades'
    // prices.
    global->ExecSql(QStringLiteral("DELETE FROM ObjeTradePrice WHERE ObjeID=:ObjeID"), QVariantList{item->ID()});
    // Read before the history is written: a row of this very date must not
    // make the date count as newest. The current price counts too: an object
    // no ledger line uses keeps no history after its first row, and an older
    // price must not replace its newer current one either.
    const TDateTime newest = std::max(TPriceHistory::NewestDate(global, key), item->PriceDate());
    if (usedByLedger)
        TPriceHistory::Write(global, key, priceDate, price);
    if (priceDate >= newest) {
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET PriceDate=:PriceDate,Price=:Price "
                                       "WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{ToVariant(priceDate), ToVariant(price), item->ID(), int(item->ObjeType())});
        global->ExecSql(QStringLiteral("UPDATE ") + kindTable
                            + QStringLiteral(" SET PriceDate=:PriceDate,Price=:Price WHERE ObjeID=:ObjeID"),
                        QVariantList{ToVariant(priceDate), ToVariant(price), item->ID()});
        RestorePriceOnRollback(item);
        item->SetPriceDate(priceDate);
        item->SetPrice(price);
    }
    // Raised for an older price too, even if it left the current one as it was.
    RaisePriceAlert(item, alertType, price, priceDate);
}

// Call it before changing the item. Outside a transaction there is nothing to roll back and it
// returns at once.
void TTranObject::RestorePriceOnRollback(TTranObjectItem *item)
{
    TGlobalObject *global = Global();
    if (!global->InTrans())
        return;
    const Money oldPrice = item->Price();
    const TDateTime oldDate = item->PriceDate();
    // The item may be deleted before the transaction ends. The weak token expires with it, and the
    // handler then leaves the dangling pointer alone.
    const std::weak_ptr<const void> life = item->LifeToken();
    global->OnTransEnd([item, oldPrice, oldDate, life](bool committed) {
        if (committed || life.expired())
            return;
        item->SetPrice(oldPrice);
        item->SetPriceDate(oldDate);
    });
}

void TTranObject::RaisePriceAlert(const TTranObjectItem *item, TAlertType alertType, Money price,
                                  const TDateTime &priceDate)
{
    TGlobalObject *global = Global();
    TAlertMsg msg;
    msg.TranDate = priceDate;
    msg.AlertType = alertType;
    msg.ObjecID = item->ID();
    const TCurrency *currencies = global->CurrencyList();
    msg.CurrID = currencies ? currencies->GetIDByName(item->CurrName()) : 0;
    msg.Amount = price;
    global->HandleAlert(msg);
}

// Index() is the item's place in its own collection, so the owner is compared first; otherwise an
// item of another list would remove whatever stands at that place here.
void TTranObject::DropItem(TTranObjectItem *item)
{
    const int index = item->Index();
    if (index >= 0 && item->VtCollection() == this)
        Delete(index);
}

// --- TObjeList ----------------------------------------------------------------------

void TObjeList::InsertRow(TGlobalObject *global, int id, TObjeType type, const QString &name, const QString &code,
                          const TDateTime &priceDate, Money price, const QString &currName)
{
    InsertRow(global, id, type, name, code, ToVariant(priceDate), ToVariant(price), currName);
}

void TObjeList::InsertRow(TGlobalObject *global, int id, TObjeType type, const QString &name, const QString &code,
                          const QVariant &priceDate, const QVariant &price, const QString &currName)
{
    global->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName) "
                                   "VALUES (:ObjeID,:ObjeType,:ObjeName,:StandardCode,:PriceDate,:Price,:CurrName)"),
                    QVariantList{id, int(type), name, code, priceDate, price, currName});
    // A null price marks the object as following its trades, the state FollowsTrades reads. OR
    // REPLACE keeps a mark already present for this ID from causing a key conflict.
    if (price.isNull())
        global->ExecSql(QStringLiteral("INSERT OR REPLACE INTO ObjeTradePrice (ObjeID) VALUES (:ObjeID)"), QVariantList{id});
}

QString TObjeList::GetObjectName(int id)
{
    return NullToStr(Global()->SqlOneValue(QStringLiteral("SELECT ObjeName FROM ObjeList WHERE ObjeID=:AID"),
                                           QVariantList{id}));
}

// otNone covers an ID of 0 or less, which is not looked up at all, an ID without a row, and a
// stored number that is no member of TObjeType.
TObjeType TObjeList::GetObjectType(int id)
{
    if (id <= 0)
        return otNone;
    const QVariant type =
        Global()->SqlOneValue(QStringLiteral("SELECT ObjeType FROM ObjeList WHERE ObjeID=:AID"), QVariantList{id});
    if (type.isNull())
        return otNone;
    return VtEnumFromOrdinal<TObjeType>(NullToInt(type)).value_or(otNone);
}

// --- TGlobalObject: the catalogue lists and the price update --------------------------

TObjeList *TGlobalObject::ObjeList()
{
    // The cast gives null when the slot is empty or holds another type, here and in the getters
    // that follow, so callers must test the result as UpdateHolderPrice does.
    return dynamic_cast<TObjeList *>(List(TGlobalList::ObjeList));
}

TSecurity *TGlobalObject::SecurityList()
{
    return dynamic_cast<TSecurity *>(List(TGlobalList::SecurityList));
}

TOpenFund *TGlobalObject::OpenFundList()
{
    return dynamic_cast<TOpenFund *>(List(TGlobalList::OpenFundList));
}

TBond *TGlobalObject::BondList()
{
    return dynamic_cast<TBond *>(List(TGlobalList::BondList));
}

TOtherInve *TGlobalObject::OtherInveList()
{
    return dynamic_cast<TOtherInve *>(List(TGlobalList::OtherInveList));
}

TGold *TGlobalObject::GoldList()
{
    return dynamic_cast<TGold *>(List(TGlobalList::GoldList));
}

TBankFinance *TGlobalObject::BankFinanceList()
{
    return dynamic_cast<TBankFinance *>(List(TGlobalList::BankFinanceList));
}

// Returns how many quotes changed the book and marks those holders IsUpdated. total counts every
// fetched holder, including those skipped later, so the progress may end below it: with five
// fetched, one dated tomorrow and one not in the lists, the last callback reports 3 of 5.
int TGlobalObject::UpdateHolderPrice(QList<THolder> &holders)
{
    int updated = 0;
    int total = 0;
    for (const THolder &holder : holders)
        if (holder.IsGeted)
            ++total;
    for (THolder &holder : holders) {
        // A quote dated after today is not taken: today has one value, the
        // current price. The price-update page notes it in its log.
        if (!holder.IsGeted || holder.Price <= Money() || TPriceHistory::IsAhead(holder.PriceDate))
            continue;
        // Each price is written whole or not at all; the prices written
        // before a failure stay, and so do their IsUpdated marks.
        // Only a price that reached the book counts: an object the lists do
        // not hold, or a price older than the stored history, writes nothing.
        const qint64 changesBefore = FDataBase->TotalChanges();
        bool written = false;
        int ticket = 0;
        BeginTrans(ticket);
        try {
            switch (holder.ObjeType) {
            case otSecurity:
                if (TSecurity *list = SecurityList())
                    list->UpdatePrice(holder.ObjeID, holder.Price, holder.PriceDate);
                break;
            case otOpenFund:
                if (TOpenFund *list = OpenFundList())
                    list->UpdatePrice(holder.ObjeID, holder.Price, holder.PriceDate);
                break;
            case otCurrency:
                if (TCurrency *list = CurrencyList())
                    list->UpdatePrice(holder.ObjeID, holder.Price, holder.PriceDate);
                break;
            case otGold:
                if (TGold *list = GoldList())
                    list->UpdatePrice(holder.ObjeID, holder.Price, holder.PriceDate);
                break;
            default:
                break;
            }
            // UpdatePrice's outcome is judged by the connection's running count of changed rows:
            // the same count as before means nothing was written. Kinds that reach the default
            // branch end up here unchanged as well.
            written = FDataBase->TotalChanges() != changesBefore;
            CommitTrans(ticket);
        } catch (const std::exception &e) {
            RollBackTrans(ticket, e, QStringLiteral("VtGlobal"), QStringLiteral("TGlobalObject.UpdateHolderPrice"),
                          holder.ObjeName);
        }
        if (!written)
            continue;
        holder.IsUpdated = true;
        ++updated;
        // Called after the commit, so a listener that reads the book sees the new price.
        if (OnUpateHolderPrice)
            OnUpateHolderPrice(this, holder.ObjeName, holder.Price, updated, total);
    }
    return updated;
}
