/*
 * Collects use-count increments and account balances per database connection while a transaction
 * is open, so that many ledger lines touching one row end in one statement. The VtHold functions
 * ask Held for the connection's rows and change them in memory; without an open transaction they
 * get null and run the SQL directly. The first hold on a table also hands the database a callback
 * to Flush, which writes that table's rows and empties them. The entry is dropped at the end of
 * the transaction, whatever its outcome.
 */
#include "VtHeldCounts.h"

#include "VtTransactImport.h"

#include <QHash>
#include <map>
#include <utility>
#include <vector>

namespace {

const QString kCategoryUseOne = QStringLiteral("UPDATE InexCategory SET UseCount=UseCount+1 WHERE CategoryID=:CategoryID");
const QString kCategoryUse = QStringLiteral("UPDATE InexCategory SET UseCount=UseCount+:N WHERE CategoryID=:CategoryID");
const QString kAccountUseOne = QStringLiteral("UPDATE AcctBasic SET UseCount=UseCount+1 WHERE AcctID=:AcctID");
const QString kAccountUse = QStringLiteral("UPDATE AcctBasic SET UseCount=UseCount+:N WHERE AcctID=:AcctID");
const QString kPlainBalance = QStringLiteral("Update AcctBalance Set Quantity=:Balance Where AcctID=:AcctID");
const QString kCurrencyRead = QStringLiteral("SELECT Quantity FROM AcctBalance WHERE AcctID=:AcctID AND ObjeID=:CurrID");
const QString kCurrencyUpdate =
    QStringLiteral("Update AcctBalance Set Quantity=:Balance Where AcctID=:AcctID AND ObjeID=:CurrID");
const QString kCurrencyInsert = QStringLiteral("Insert into AcctBalance (AcctID,CurrID,ObjeID,Quantity,ISMultiHold)"
                                               " VALUES (:AcctID,:CurrID,:ObjeID,:Quantity,:ISMultiHold)");

struct TCurrencyRow
{
    int AcctID;
    int CurrID;
    Money Quantity;
    bool Stored; // the book has the row already
};

// Each table is held and written on its own: a statement on one of them
// leaves the others held.
enum TTable { tbCategory, tbAccount, tbBalance, tbCount };

// Counts are held as increments, balances as final quantities. The maps write their rows in
// ascending ID order.
struct THeldRows
{
    std::map<int, int> CategoryUse;
    std::map<int, int> AccountUse;
    std::map<int, Money> PlainBalance;
    std::vector<TCurrencyRow> CurrencyRows; // in the order the postings made them
    // True from the first hold on a table until its Flush, so one callback is registered per round
    // of holding.
    bool Holding[tbCount] = {false, false, false};
};

// One entry per connection with an open transaction that holds something;
// it goes when the transaction ends.
QHash<TVtDataBase *, THeldRows> &HeldByBook()
{
    static QHash<TVtDataBase *, THeldRows> held;
    return held;
}

// UseCount+n of each row, with the one-line statement where n is 1.
void WriteCounts(TVtDataBase *db, const std::map<int, int> &counts, const QString &one, const QString &many)
{
    // The values are bound by position: the increment comes before the ID, as in the SQL text.
    for (const auto &[id, n] : counts)
        db->ExecSql(n == 1 ? one : many, n == 1 ? QVariantList{id} : QVariantList{n, id});
}

void Flush(TVtDataBase *db, TTable table)
{
    auto it = HeldByBook().find(db);
    if (it == HeldByBook().end())
        return;
    THeldRows &rows = *it;
    // Cleared before writing, and the rows are moved out first, so a later hold registers a new
    // callback and no row is written twice.
    rows.Holding[table] = false;
    switch (table) {
    case tbCategory:
        WriteCounts(db, std::exchange(rows.CategoryUse, {}), kCategoryUseOne, kCategoryUse);
        break;
    case tbAccount:
        WriteCounts(db, std::exchange(rows.AccountUse, {}), kAccountUseOne, kAccountUse);
        break;
    case tbBalance: {
        const auto plain = std::exchange(rows.PlainBalance, {});
        const auto currency = std::exchange(rows.CurrencyRows, {});
        for (const auto &[id, quantity] : plain)
            db->ExecSql(kPlainBalance, QVariantList{ToVariant(quantity), id});
        // A row created and changed within one round is still a single insert, carrying its last
        // quantity.
        for (const TCurrencyRow &row : currency) {
            if (row.Stored)
                db->ExecSql(kCurrencyUpdate, QVariantList{ToVariant(row.Quantity), row.AcctID, row.CurrID});
            else
                db->ExecSql(kCurrencyInsert, QVariantList{row.AcctID, row.CurrID, row.CurrID, ToVariant(row.Quantity), true});
        }
        break;
    }
    case tbCount:
        break;
    }
}

// What the open transaction holds for the table, null outside a
// transaction.
THeldRows *Held(TGlobalObject &global, TTable table)
{
    TVtDataBase *db = global.UniDB();
    if (!db || !db->InTrans())
        return nullptr;
    auto it = HeldByBook().find(db);
    if (it == HeldByBook().end()) {
        it = HeldByBook().insert(db, THeldRows());
        // Registered only when the entry is made, hence once per transaction, even if tables are
        // flushed and held again in between.
        db->OnTransEnd([db](bool) { HeldByBook().remove(db); });
    }
    if (!it->Holding[table]) {
        static const char *const names[tbCount] = {"InexCategory", "AcctBasic", "AcctBalance"};
        it->Holding[table] = true;
        // The callback captures the connection and looks the entry up again, because a pointer
        // into the hash may not survive another insertion.
        db->HoldWrites({QLatin1String(names[table])}, [db, table] { Flush(db, table); });
    }
    return &*it;
}

} // namespace

namespace {
// A depth rather than a flag, so nested scopes work: counting resumes when the last one ends. It
// is shared by all books and does not affect balances.
int gKeepUseCounts = 0;
}

TKeepUseCounts::TKeepUseCounts() { ++gKeepUseCounts; }
TKeepUseCounts::~TKeepUseCounts() { --gKeepUseCounts; }
bool TKeepUseCounts::Active() { return gKeepUseCounts > 0; }

void VtHoldCategoryUse(TGlobalObject &global, int categoryId)
{
    if (TKeepUseCounts::Active())
        return;
    // A new key starts at 0, so three postings to one category hold 3 and are written as
    // UseCount+3.
    if (THeldRows *held = Held(global, tbCategory))
        ++held->CategoryUse[categoryId];
    else
        global.ExecSql(kCategoryUseOne, QVariantList{categoryId});
}

void VtHoldAccountUse(TGlobalObject &global, int acctId)
{
    if (TKeepUseCounts::Active())
        return;
    if (THeldRows *held = Held(global, tbAccount))
        ++held->AccountUse[acctId];
    else
        global.ExecSql(kAccountUseOne, QVariantList{acctId});
}

void VtHoldPlainBalance(TGlobalObject &global, int acctId, Money quantity)
{
    // A later quantity replaces the held one, since it is absolute.
    if (THeldRows *held = Held(global, tbBalance))
        held->PlainBalance[acctId] = quantity;
    else
        global.ExecSql(kPlainBalance, QVariantList{ToVariant(quantity), acctId});
}

Money VtHoldCurrencyBalance(TGlobalObject &global, int acctId, int currId, Money change)
{
    THeldRows *held = Held(global, tbBalance);
    if (held) {
        // With 100 stored, a change of -30 reads the book and holds 70; a following +5 finds the
        // row here and makes it 75 without another read.
        for (TCurrencyRow &row : held->CurrencyRows) {
            if (row.AcctID == acctId && row.CurrID == currId) {
                row.Quantity += change;
                return row.Quantity;
            }
        }
    }
    // No held write touches this row: it reads as stored.
    const QVariant stored = held ? global.UniDB()->SqlOneValueKeepingHeld(kCurrencyRead, QVariantList{acctId, currId})
                                 : global.SqlOneValue(kCurrencyRead, QVariantList{acctId, currId});
    // With no stored row the change itself is the opening quantity.
    const Money quantity = stored.isValid() ? NullToCurr(stored) + change : change;
    if (held)
        held->CurrencyRows.push_back({acctId, currId, quantity, stored.isValid()});
    else if (stored.isValid())
        global.ExecSql(kCurrencyUpdate, QVariantList{ToVariant(quantity), acctId, currId});
    else
        global.ExecSql(kCurrencyInsert, QVariantList{acctId, currId, currId, ToVariant(quantity), true});
    return quantity;
}
