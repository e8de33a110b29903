/*
 * Keeps a book's currencies in step between the loaded list and the tables ObjeCurrency, ObjeList
 * and HistCurrPrice, and converts amounts with the loaded rates. LoadFromDB fills the list, and
 * the conversions and most of the changes look a currency up in it, so it has to be loaded first.
 * New rates for a listed currency, whether typed, fetched or imported, end in EnterPrice; an
 * import of an unlisted code creates the item and its rows instead. A rename writes the tables
 * before the loaded items and registers handlers that put the old names back if the surrounding
 * transaction rolls back.
 */
#include "VtTranObjectCurrency.h"

#include "VtGlobal.h"

namespace {

const QString &UnitCurrency()
{
    static const QString unit = QStringLiteral("VtCurrency");
    return unit;
}

// The history is keyed by type and code, not by ID, so two currencies with the same code share one
// history. Delete has to allow for that.
TPriceHistoryKey CurrencyKey(const QString &code)
{
    return TPriceHistoryKey{otCurrency, code};
}

// The ID written as decimal text, as ExchangeRate takes it.
int IdFromText(const QString &text)
{
    bool ok = false;
    // Blanks around the number are accepted, so " 12 " gives 12. Empty text, "1.5" or a number too
    // large for an int clears ok and raises below, quoting the text as it was passed in.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EVtError(QStringLiteral("'%1'不是有效的整数值").arg(text));
    return value;
}

} // namespace

// --- TGlobalObject ------------------------------------------------------------------

TCurrency *TGlobalObject::CurrencyList()
{
    // The cast gives null when the list is absent or of another class; TInventory::Balance tests
    // for that.
    return dynamic_cast<TCurrency *>(List(TGlobalList::CurrencyList));
}

// --- TCurrencyItem ------------------------------------------------------------------

TCurrencyItem::TCurrencyItem()
{
    FObjeType = otCurrency;
}

void TCurrencyItem::Add()
{
    try {
        TGlobalObject *global = Global();
        // NextID returns the ID the caller has already set, so no counter is drawn here. The same
        // ID goes into both object rows, which is what lets LoadFromDB join them.
        const int id = NextID();
        // A new currency always starts its rate history, used or not.
        TPriceHistory::Insert(global, CurrencyKey(FStandardCode), FPriceDate, FPrice);
        global->ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID,ChineseName,StandardCode,Price,PriceDate) "
                                       "VALUES (:id,:name,:code,:Price,:PriceDate)"),
                        QVariantList{id, FName, FStandardCode, ToVariant(FPrice), ToVariant(FPriceDate)});
        TObjeList::InsertRow(global, id, otCurrency, FName, FStandardCode, FPriceDate, FPrice, QStringLiteral("人民币"));
        // Set after the three writes, so an exception in one of them skips it.
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, VtTranObjectUnit(), QStringLiteral("TCurrencyItem.Add"));
    }
}

void TCurrencyItem::Delete()
{
    try {
        TGlobalObject *global = Global();
        // Both object rows have to go: LoadFromDB joins ObjeCurrency with ObjeList on ObjeID, and
        // RenameQuotingObjects and TInventory::Balance read ObjeList on its own.
        global->ExecSql(QStringLiteral("DELETE FROM ObjeCurrency WHERE ObjeID=:id"), QVariantList{FID});
        global->ExecSql(QStringLiteral("DELETE FROM ObjeList WHERE ObjeID=:id"), QVariantList{FID});
        // The history is keyed by the code: it stays while another currency of
        // the book still has that code.
        global->ExecSql(QStringLiteral("DELETE FROM HistCurrPrice WHERE StandardCode=:StandardCode "
                                       "AND NOT EXISTS (SELECT 1 FROM ObjeCurrency "
                                       "WHERE StandardCode=:StandardCode AND ObjeID<>:id)"),
                        QVariantList{FStandardCode, FStandardCode, FID});
        // RuleType is tested as well as the ID, so a rule of another type that happens to hold the
        // same number in RuleDest stays.
        global->ExecSql(QStringLiteral("DELETE FROM SyncNetRule WHERE RuleType=0 AND RuleDest=:id"),
                        QVariantList{FID});
    } catch (const std::exception &e) {
        RaiseError(e, UnitCurrency(), QStringLiteral("TCurrencyItem.Delete"));
    }
}

// --- TCurrency ----------------------------------------------------------------------

TCurrencyItem *TCurrency::Items(int index) const
{
    auto *item = dynamic_cast<TCurrencyItem *>(TTranObject::Items(index));
    // An item of another class raises here instead of coming back as null, so NetUpdate and
    // ExchangeRate can use the result without a test.
    if (!item)
        throw EVtError(QStringLiteral("列表项%1不是货币").arg(index));
    return item;
}

int TCurrency::BaseCurrID() const
{
    // Asked of the book's codes at each call and not kept in the list, so no copy here can go
    // stale when the base currency changes.
    return Global()->Code().SC_BASECURR();
}

void TCurrency::LoadFromDB()
{
    // Emptied first, so a second load does not double the entries. Pointers to items taken before
    // a reload must not be used after it.
    Clear();
    TGlobalObject *global = Global();
    // The rate and its date come from ObjeList, not from the columns of the same name in
    // ObjeCurrency. The inner join leaves out a currency that lacks either row. No order is asked
    // for, so a list position says nothing about the ID.
    auto q = global->OpenSql(QStringLiteral("SELECT a.ObjeID,a.ChineseName,a.StandardCode,b.Pricedate,b.price "
                                            "FROM ObjeCurrency a,ObjeList b WHERE a.ObjeID=b.ObjeID and a.ObjeID>=:AObjeID"),
                             QVariantList{global->Code().SC_CurrencyLow()});
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TCurrencyItem>();
        item->SetID(q->FieldByName(QStringLiteral("ObjeID")).AsInteger());
        item->SetName(q->FieldByName(QStringLiteral("ChineseName")).AsString());
        item->SetStandardCode(q->FieldByName(QStringLiteral("StandardCode")).AsString());
        item->SetPriceDate(NullToDate(q->Value(QStringLiteral("PriceDate"))));
        // Every digit the book keeps: the statements convert with them.
        item->SetStoredPrice(q->Value(QStringLiteral("Price")).toDouble());
    }
    global->CloseSql(q);
}

void TCurrency::UpdateNameCode(int objeId, const QString &chineseName, const QString &standardCode)
{
    try {
        TGlobalObject *global = Global();
        auto *item = dynamic_cast<TCurrencyItem *>(FindItemID(objeId));
        // The old name has to be read before the updates below overwrite it. A currency that is
        // not loaded is looked up in the table. An unknown ID gives an empty name, and the rename
        // of quoting objects is then skipped, as it would otherwise match objects whose currency
        // name is blank.
        const QString oldName = item ? item->Name()
                                     : NullToStr(global->SqlOneValue(
                                           QStringLiteral("SELECT ChineseName FROM ObjeCurrency WHERE ObjeID=:ObjeID"),
                                           QVariantList{objeId}));
        // The type test keeps the update to the currency's own row in ObjeList, which holds
        // objects of other kinds too.
        global->ExecSql(QStringLiteral("UPDATE ObjeList SET ObjeName=:ObjeName,StandardCode=:StandardCode "
                                       "WHERE ObjeID=:ObjeID AND ObjeType=:ObjeType"),
                        QVariantList{chineseName, standardCode, objeId, int(otCurrency)});
        global->ExecSql(QStringLiteral("UPDATE ObjeCurrency SET ChineseName=:ChineseName,StandardCode=:StandardCode "
                                       "WHERE ObjeID=:ObjeID"),
                        QVariantList{chineseName, standardCode, objeId});
        // Objects name their currency by its name: they follow the rename, or
        // they would lose their currency.
        if (!oldName.isEmpty() && oldName != chineseName)
            RenameQuotingObjects(oldName, chineseName);
        if (item) {
            // This has to come before the two setters, because it records the name and code the
            // item holds at that moment. The item is changed after the statements, so one that
            // fails leaves it as it was.
            RestoreNameOnRollback(item);
            item->SetName(chineseName);
            item->SetStandardCode(standardCode);
        }
    } catch (const std::exception &e) {
        RaiseError(e, UnitCurrency(), QStringLiteral("TCurrency.UpdateNameCode"));
    }
}

// The link is the text of the name, so the old name must match exactly, in the tables as in the
// loaded items. A new kind of object that stores CurrName needs an entry in both arrays here and
// in QuotingObjectNames.
void TCurrency::RenameQuotingObjects(const QString &oldName, const QString &newName)
{
    TGlobalObject *global = Global();
    // Constant table names; the names are bound.
    static const char *const tables[] = {"ObjeList", "ObjeSecurity", "ObjeOpenFund", "ObjeGold"};
    for (const char *table : tables) {
        global->ExecSql(QStringLiteral("UPDATE %1 SET CurrName=:NewName WHERE CurrName=:OldName").arg(QLatin1String(table)),
                        QVariantList{newName, oldName});
    }
    // The loaded items of the kinds that name their currency; a list not
    // loaded yet reads the new rows when it loads.
    static const TGlobalList lists[] = {TGlobalList::SecurityList, TGlobalList::OpenFundList, TGlobalList::GoldList};
    for (TGlobalList kind : lists) {
        // Asked before List is called, so a list that is not there is passed over.
        if (!global->HasList(kind))
            continue;
        auto *list = dynamic_cast<TTranObject *>(global->List(kind));
        if (!list)
            continue;
        for (int i = 0; i < list->Count(); ++i) {
            TTranObjectItem *object = list->Items(i);
            if (object->CurrName() != oldName)
                continue;
            if (global->InTrans()) {
                // The handler runs at the end of the transaction, when the object may already be
                // deleted. The weak token tells whether the raw pointer is still good without
                // keeping the object alive.
                const std::weak_ptr<const void> life = object->LifeToken();
                global->OnTransEnd([object, oldName, life](bool committed) {
                    if (!committed && !life.expired())
                        object->SetCurrName(oldName);
                });
            }
            object->SetCurrName(newName);
        }
    }
}

void TCurrency::RestoreNameOnRollback(TCurrencyItem *item)
{
    TGlobalObject *global = Global();
    // Outside a transaction there is no rollback to wait for, so nothing is registered.
    if (!global->InTrans())
        return;
    const QString oldName = item->Name();
    const QString oldCode = item->StandardCode();
    const std::weak_ptr<const void> life = item->LifeToken();
    // The name and code are captured as copies, since the handler runs after this method has
    // returned and the item has taken its new values.
    global->OnTransEnd([item, oldName, oldCode, life](bool committed) {
        if (committed || life.expired())
            return;
        item->SetName(oldName);
        item->SetStandardCode(oldCode);
    });
}

void TCurrency::UpdatePrice(int objeId, Money price, const TDateTime &priceDate)
{
    try {
        auto *item = dynamic_cast<TCurrencyItem *>(FindItemID(objeId));
        // The base currency's rate is 1 for good.
        if (!item || objeId == BaseCurrID())
            return;
        // EnterPrice gets the item, its history key, whether transactions exist in the currency,
        // the table to write and the alert kind. NetUpdate passes the same set, so a change to one
        // call belongs in the other too.
        EnterPrice(item, CurrencyKey(item->StandardCode()), Global()->ExistCurrTran(objeId),
                   QStringLiteral("ObjeCurrency"), price, priceDate, alCurrency);
    } catch (const std::exception &e) {
        RaiseError(e, UnitCurrency(), QStringLiteral("TCurrency.UpdatePrice"));
    }
}

void TCurrency::NetUpdate(const QString &standardCode, Money price, const TDateTime &priceDate)
{
    try {
        // The base currency is recognised by the ID behind the code and left alone, as in
        // UpdatePrice, because its rate stays 1.
        if (GetIDByStandardCode(standardCode) == BaseCurrID())
            return;
        const int index = ItemIndexByStandardCode(standardCode);
        if (index < 0)
            return;
        // A rate brought in from outside follows the same rule as one typed
        // in: an older date than the newest rate fills in the history and
        // leaves the current rate, so the home page and today's balance
        // sheet read one rate.
        TCurrencyItem *item = Items(index);
        EnterPrice(item, CurrencyKey(standardCode), Global()->ExistCurrTran(item->ID()), QStringLiteral("ObjeCurrency"),
                   price, priceDate, alCurrency);
    } catch (const std::exception &e) {
        RaiseError(e, UnitCurrency(), QStringLiteral("TCurrency.NetUpdate"));
    }
}

void TCurrency::Import(const QString &standardCode, const QString &chineseName, Money price,
                       const TDateTime &priceDate)
{
    Q_UNUSED(chineseName); // a known currency keeps its name, a new one takes the reference name
    // The list is asked before the reference table, so a listed currency gets its rate even when
    // InfoCurrency has no row for the code.
    if (ItemIndexByStandardCode(standardCode) >= 0) {
        NetUpdate(standardCode, price, priceDate);
        return;
    }
    TGlobalObject *global = Global();
    auto q = global->OpenSql(QStringLiteral("SELECT * FROM InfoCurrency WHERE StandardCode=:Code"),
                             QVariantList{standardCode});
    if (q->IsEmpty()) {
        // The query is closed before the throw, since the close further down is not reached on
        // this path.
        global->CloseSql(q);
        throw EVtError(QStringLiteral("不支持") + standardCode + QStringLiteral("货币的导入"));
    }
    // The fields are copied out while the query is open; the item is built from the copies after
    // it is closed.
    const int currId = q->FieldByName(QStringLiteral("CurrID")).AsInteger();
    const QString currName = q->FieldByName(QStringLiteral("CurrName")).AsString();
    global->CloseSql(q);

    // This Add puts an empty item into the list, while item->Add() below writes the rows. The ID
    // must be set between the two, because NextID hands it back as the new row's ID.
    auto *item = Add<TCurrencyItem>();
    item->SetID(currId);
    item->SetStandardCode(standardCode);
    item->SetName(currName);
    item->SetPrice(price);
    item->SetPriceDate(priceDate);
    try {
        item->Add();
    } catch (...) {
        // Without this a failed write would leave a currency in the list that has no rows. The
        // bare throw passes the original exception on unchanged.
        DropItem(item);
        throw;
    }
}

Money TCurrency::ConvertAtRate(Money amount, double rate)
{
    // The product is formed in double and rounded once at the end: 100 at 0.138888889 is
    // 13.8888889 and becomes 13.8889.
    return Money::FromDouble(amount.ToDouble() * rate);
}

Money TCurrency::ConvertToBase(int currId, Money amount) const
{
    // Tested before the lookup, so a base amount comes back unchanged even when the list is empty.
    // TInventory::Balance relies on this.
    if (currId == BaseCurrID())
        return amount;
    const auto *item = dynamic_cast<const TCurrencyItem *>(FindItemID(currId));
    if (!item)
        return Money();
    // The stored rate is used when it has more digits than the money value. With 0.138888889
    // stored, the rounded rate 0.1389 would turn 100 into 13.89 instead of 13.8889.
    if (item->HasFinerPrice())
        return ConvertAtRate(amount, item->StoredPrice());
    return amount * item->Price();
}

Money TCurrency::ConvertCurrency(int fromCurrId, int toCurrId, Money amount) const
{
    if (fromCurrId == toCurrId)
        return amount;
    const auto *from = dynamic_cast<const TCurrencyItem *>(FindItemID(fromCurrId));
    const auto *to = dynamic_cast<const TCurrencyItem *>(FindItemID(toCurrId));
    // A missing currency or a zero target rate gives 0, not an error, so a caller cannot tell it
    // from a true zero. The test also guards the divisions below.
    if (!from || !to || to->Price().IsZero())
        return Money();
    if (from->HasFinerPrice() || to->HasFinerPrice())
        return ConvertAtRate(amount, from->StoredPrice() / to->StoredPrice());
    // amount x from / to, rounded once.
    return Money::FromRaw(VtDivRoundHalfEven(__int128(amount.Raw()) * from->Price().Raw(), to->Price().Raw()));
}

Money TCurrency::ExchangeRate(const QString &a, const QString &b, int way) const
{
    if (way < 0 || way > 2)
        return Money();
    const TCurrencyItem *itemA = nullptr;
    const TCurrencyItem *itemB = nullptr;
    // Every item is tested against both texts; the last match wins.
    for (int i = 0; i < Count(); ++i) {
        const TCurrencyItem *item = Items(i);
        bool matchA = false;
        bool matchB = false;
        switch (way) {
        case 0:
            matchA = item->StandardCode() == a;
            matchB = item->StandardCode() == b;
            break;
        case 1:
            matchA = item->Name() == a;
            matchB = item->Name() == b;
            break;
        default:
            // The texts are parsed inside the loop, so a text that is no number raises as soon as
            // there is an item to compare; with an empty list the result is 0.
            matchA = item->ID() == IdFromText(a);
            matchB = item->ID() == IdFromText(b);
            break;
        }
        if (matchA)
            itemA = item;
        if (matchB)
            itemB = item;
    }
    // As in ConvertCurrency, an unmatched text or a zero rate for B gives 0. With A at 7.2 and B
    // at 0.9 the result is 8.
    if (!itemA || !itemB || itemB->Price().IsZero())
        return Money();
    if (itemA->HasFinerPrice() || itemB->HasFinerPrice())
        return Money::FromDouble(itemA->StoredPrice() / itemB->StoredPrice());
    return itemA->Price() / itemB->Price();
}

// Stops at the first use found. The tables listed hold the currency's ID; plans and thresholds are
// counted separately, as their conditions differ. The last test goes by name and takes the name
// from the loaded list, so the list must be loaded. A new table with a CurrID column has to be
// added to the array.
bool TCurrency::CanDelCurrency(int currId)
{
    static const char *const tables[] = {"TranBill", "AcctBasic", "BudgetList", "GoalList", "ObjeOtherInve",
                                         "ObjeBankFinance", "ObjeBond", "ObjeInventory"};
    TGlobalObject *global = Global();
    for (const char *table : tables) {
        const QString sql = QStringLiteral("SELECT Count(CurrID) FROM %1 WHERE CurrID=:AID").arg(QLatin1String(table));
        if (NullToInt(global->SqlOneValue(sql, QVariantList{currId})) > 0)
            return false;
    }
    // A threshold kept in the currency uses it too; the currency's own rate
    // thresholds go with it.
    return NullToInt(global->SqlOneValue(
               QStringLiteral("SELECT Count(*) FROM PlanRecord WHERE CurrIDA=:AID OR CurrIDB=:BID"),
               QVariantList{currId, currId}))
               == 0
           && NullToInt(global->SqlOneValue(QStringLiteral("SELECT Count(*) FROM AlertSetItem WHERE CurrID=:AID"
                                                           " AND NOT (ObjectID=:BID AND AlertType=:AlertType)"),
                                            QVariantList{currId, currId, int(alCurrency)}))
                  == 0
           && QuotingObjectNames(currId).isEmpty();
}

QStringList TCurrency::QuotingObjectNames(int currId) const
{
    QStringList names;
    const TVtCollectionItem *item = FindItemID(currId);
    if (!item)
        return names;
    // The kinds that name their currency (see RenameQuotingObjects); the
    // table and column names are constants, the name is bound.
    static const char *const kinds[][2] = {{"ObjeSecurity", "SecuName"}, {"ObjeOpenFund", "OpenFundName"},
                                           {"ObjeGold", "ObjeName"}};
    TGlobalObject *global = Global();
    for (const auto &kind : kinds) {
        // The pair is stored as table, then column, but the statement needs the column first,
        // hence kind[1] before kind[0].
        auto q = global->OpenSql(QStringLiteral("SELECT %1 FROM %2 WHERE CurrName=:CurrName ORDER BY ObjeID")
                                            .arg(QLatin1String(kind[1]), QLatin1String(kind[0])),
                                        QVariantList{item->Name()});
        for (q->First(); !q->Eof(); q->Next())
            names << NullToStr(q->Value(QString::fromLatin1(kind[1])));
        global->CloseSql(q);
    }
    return names;
}

bool TCurrency::ExistCurr(int currId) const
{
    // The same lower bound as in LoadFromDB. An ID below it is refused even if an item with that
    // ID is in the list.
    if (currId < Global()->Code().SC_CurrencyLow())
        return false;
    return HasItemID(currId);
}
