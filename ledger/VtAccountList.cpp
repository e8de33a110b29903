// The account list of the open book: loading by type code, the finders and
// tests by ID, proposed names and the net-worth totals.
#include "VtAccountInternal.h"
#include "VtRelation.h"

using namespace vtacct;

// Reads the accounts of a book from AcctBasic into a list of items whose class follows the type
// code, then answers lookups and adds up totals over that list. LoadFromDB has to run before the
// finders and totals, which walk the loaded items, while the proposed names and the inventory
// value are queried from the database on each call. Both CalcBalance overloads take the same path:
// clear the result, pass each item through AddTotals, then call FinishTotals once. A global object
// given at construction takes precedence over the program-wide one.
TAccount::TAccount(TGlobalObject *global) : FGlobal(global) {}

TGlobalObject &TAccount::Global() const
{
    // The fallback is looked up on each call, so a list built with a null global follows whatever
    // VtGlobalObject() returns at that moment.
    return VtRequireGlobal(FGlobal ? FGlobal : VtGlobalObject());
}

// Appends one item per row and removes nothing first, so the caller decides what the list holds
// beforehand. The ListOrder, AcctType sorting becomes the list order, and with it decides which
// account a finder returns when several match.
void TAccount::LoadFromDB()
{
    TGlobalObject &global = Global();
    // The joined Balance is the quantity of the single balance row of an
    // account that is not multi-holding (null without one); the rows of the
    // multi-holding accounts are left out so each account comes once.
    auto q = global.OpenSql(
        QStringLiteral(" SELECT c.*,d.Balance  FROM AcctBasic c LEFT JOIN"
                       " (SELECT AcctID,SUM(Quantity) AS Balance FROM AcctBalance WHERE IFNULL(ISMultiHold,0)=0"
                       " GROUP BY AcctID) d"
                       " ON  c.AcctID=d.AcctID WHERE c.AcctID>=:LowID ORDER BY ListOrder,AcctType"),
        QVariantList{global.Code().SC_AccountLow()});
    for (q->First(); !q->Eof(); q->Next()) {
        const int acctType = NullToInt(q->Value(QStringLiteral("AcctType")));
        // Combined lending and borrowing accounts load as loans. A type code
        // without a class loads as a plain account item that accepts no
        // transactions, so the row stays visible and is written back as it is.
        TAcctItemClass itemClass = acctType == 80 ? AcctItemClass<TAcctDebtItem>() : GetAcctItemClass(acctType);
        TAcctBasicItem *item = itemClass ? itemClass() : new TAcctBasicItem();
        // The list has the item before its fields are filled; the assignments below reach the same
        // object through the raw pointer, and nothing here deletes it.
        TVtCollection::Add(item);

        // Every column the account writes is read back, so that an Update of
        // a loaded account keeps what is stored.
        item->SetID(NullToInt(q->Value(QStringLiteral("AcctID"))));
        item->SetNameField(NullToStr(q->Value(QStringLiteral("AcctName"))));
        item->FAcctUsage = NullToInt(q->Value(QStringLiteral("AcctUsage")));
        // The value the new item already carries from its construction is handed in as the
        // alternative to the stored one. The same holds for the two class columns below.
        item->FAcctCategory = EnumOr(q->Value(QStringLiteral("AcctCategory")), item->FAcctCategory);
        item->FAcctClass1 = EnumOr(q->Value(QStringLiteral("AcctClass1")), item->FAcctClass1);
        item->FAcctClass2 = EnumOr(q->Value(QStringLiteral("AcctClass2")), item->FAcctClass2);
        // The stored code is kept, not one derived from the class: a row of type 80 becomes a
        // TAcctDebtItem but still reports 80, which GetNextAcctName and AddTotals rely on.
        item->FAcctType = acctType;
        item->FCurrID = NullToInt(q->Value(QStringLiteral("CurrID")));
        item->FMultiCurr = NullToBool(q->Value(QStringLiteral("MultiCurr")));
        item->FAcctOwner = NullToStr(q->Value(QStringLiteral("AcctOwner")));
        item->FParentID = NullToInt(q->Value(QStringLiteral("ParentID")));
        item->FGroupID = NullToInt(q->Value(QStringLiteral("GroupID")));
        item->FRelateAcct = NullToInt(q->Value(QStringLiteral("RelateAcct")));
        item->FWriteOff = NullToBool(q->Value(QStringLiteral("WriteOff")));
        item->FHide = NullToBool(q->Value(QStringLiteral("Hide")));
        item->FAsAssetDebt = NullToBool(q->Value(QStringLiteral("AsAssetDebt")));
        item->FFlag = NullToStr(q->Value(QStringLiteral("Flag")));
        item->FComment = NullToStr(q->Value(QStringLiteral("Comment")));
        item->FUseCount = NullToInt(q->Value(QStringLiteral("UseCount")));
        item->FListOrder = NullToCurr(q->Value(QStringLiteral("ListOrder")));
        item->FInstitution = NullToStr(q->Value(QStringLiteral("Institution")));
        item->FAcctNo = NullToStr(q->Value(QStringLiteral("AcctNo")));
        item->FCardNo = NullToStr(q->Value(QStringLiteral("CardNo")));
        item->FClientNo = NullToStr(q->Value(QStringLiteral("ClientNo")));
        item->FAnnualRate = NullToCurr(q->Value(QStringLiteral("AnnualRate")));
        item->FLevyInterest = NullToBool(q->Value(QStringLiteral("LevyInterest")));
        item->FLevyRate = NullToCurr(q->Value(QStringLiteral("LevyRate")));
        item->FContactWay = NullToStr(q->Value(QStringLiteral("ContactWay")));
        item->FContactPhone = NullToStr(q->Value(QStringLiteral("ContactPhone")));
        item->FPassWord = NullToStr(q->Value(QStringLiteral("AcctPassWord")));
        item->FIsSyncora = NullToBool(q->Value(QStringLiteral("IsSyncora")));
        item->FNetPlugIn = NullToStr(q->Value(QStringLiteral("NetPlugIn")));
        item->FNetBalanceDate = NullToDate(q->Value(QStringLiteral("NetBalanceDate")));
        item->FNetBalance = NullToCurr(q->Value(QStringLiteral("NetBalance")));
        item->FFinanceComment = NullToStr(q->Value(QStringLiteral("FinanceComment")));
        item->FGuidID = NullToStr(q->Value(QStringLiteral("GuidID")));
        item->FCreateTime = NullToDateTime(q->Value(QStringLiteral("CreateTime")));
        item->FUpdateTime = NullToDateTime(q->Value(QStringLiteral("UpdateTime")));
        const QVariant balance = q->Value(QStringLiteral("Balance"));
        // Null means the join found no single balance row, as for a multi-holding account.
        // FBalance then keeps what the constructor gave it instead of being overwritten.
        if (!balance.isNull())
            item->FBalance = NullToCurr(balance);
    }
    global.CloseSql(q);
}

// --- finders -------------------------------------------------------------------------------

TAcctBasicItem *TAccount::FindItemID(int id) const
{
    // The unchecked cast holds only while everything in this list derives from TAcctBasicItem, as
    // all items added by LoadFromDB do. The casts in the other finders rest on the same rule.
    return static_cast<TAcctBasicItem *>(TVtCollection::FindItemID(id));
}

// The comparison is exact and case-sensitive. With duplicate names the first in list order wins;
// FindItemByNameType narrows the search by type.
TAcctBasicItem *TAccount::FindItemName(const QString &name) const
{
    for (const auto &item : FItems)
        if (item->Name() == name)
            return static_cast<TAcctBasicItem *>(item.get());
    return nullptr;
}

TAcctBasicItem *TAccount::FindItemByGuid(const QString &guid) const
{
    for (const auto &item : FItems) {
        auto *account = static_cast<TAcctBasicItem *>(item.get());
        // An empty guid is compared like any other value, so it matches the first account whose
        // own GuidID is empty.
        if (account->GuidID() == guid)
            return account;
    }
    return nullptr;
}

TAcctBasicItem *TAccount::FindItemByNameType(const QString &name, int acctType) const
{
    for (const auto &item : FItems) {
        auto *account = static_cast<TAcctBasicItem *>(item.get());
        if (account->Name() == name && account->AcctType() == acctType)
            return account;
    }
    return nullptr;
}

bool TAccount::ExistAcct(int acctId) const
{
    // Account IDs lie below the category range: a category's ID is never an
    // account, whatever the list holds.
    const TVtCode &code = Global().Code();
    // The lower bound belongs to the accounts and the upper one does not: SC_InExLow itself is
    // already a category.
    if (acctId < code.SC_AccountLow() || acctId >= code.SC_InExLow())
        return false;
    return FindItemID(acctId) != nullptr;
}

// Gives 0 for an ID that is not in the list. The ID range is not tested here, which is why the
// kind tests below call ExistAcct first.
int TAccount::GetAcctType(int acctId) const
{
    const TAcctBasicItem *item = FindItemID(acctId);
    return item ? item->AcctType() : 0;
}

int TAccount::GetAcctCurrID(int acctId) const
{
    const TAcctBasicItem *item = FindItemID(acctId);
    // An unknown account counts as being in the base currency, so callers get a currency ID in
    // either case.
    return item ? item->CurrID() : Global().Code().SC_BASECURR();
}

bool TAccount::IsCapitalAccount(int acctId) const
{
    return ExistAcct(acctId) && TAcctBasicItem::IsCapitalKind(GetAcctType(acctId));
}

// Cash and capital accounts are one and the same test, so a change to IsCapitalAccount changes
// this answer too.
bool TAccount::IsCashAccount(int acctId) const
{
    return IsCapitalAccount(acctId);
}

bool TAccount::IsSecuAttrAccount(int acctId) const
{
    return ExistAcct(acctId) && TAcctBasicItem::IsHoldingKind(GetAcctType(acctId));
}

// --- names and totals ------------------------------------------------------------------

QString TAccount::GetNextAcctName(int acctType)
{
    TGlobalObject &global = Global();
    // These three types share one numbering, whichever of them is asked for.
    const bool lending = acctType == 43 || acctType == 52 || acctType == 80;
    const int count = lending
                          ? NullToInt(global.SqlOneValue(
                                QStringLiteral("SELECT Count(AcctID) FROM AcctBasic WHERE AcctType in (43,52,80)")))
                          : NullToInt(global.SqlOneValue(
                                QStringLiteral("SELECT Count(AcctID) FROM AcctBasic WHERE AcctType=:AcctType"),
                                QVariantList{acctType}));
    const QString typeName = NullToStr(
        global.SqlOneValue(QStringLiteral("SELECT TypeName FROM TypeAcct WHERE TypeID=:TypeID"), QVariantList{acctType}));
    // With two accounts of type 43, one of 52 and one of 80 the count is 4, so the next name of
    // any of the three ends in 5. The text before the number still comes from the requested type.
    return typeName + QString::number(count + 1);
}

Money TAccount::GetInventoryValue()
{
    // Values are converted by the price of their currency, and a row whose currency is missing
    // from ObjeCurrency drops out of the join. SUM over no rows is null, hence NullToCurr.
    return NullToCurr(Global().SqlOneValue(QStringLiteral("SELECT SUM(A.CurrentValue*B.Price)  FROM ObjeInventory A,ObjeCurrency B"
                                                          " WHERE A.CurrID=B.ObjeID AND A.AsAssetDebt<>0")));
}

// Debts carry negative balances and so reduce the sum by plain addition.
Money TAccount::NetBalance()
{
    Money sum;
    for (int i = 0; i < Count(); ++i)
        sum += Items(i)->BaseBalance();
    return sum + GetInventoryValue();
}

// The sign of the amount, not the account type, chooses between the two sums. A cash account at
// -200 adds -200 to both DebtSum and Cash, while a card in credit raises AssetSum. DebtSum
// therefore never rises above zero.
void TAccount::AddTotals(TAcctBasicItem *item, Money amount, TAcctBalanceType &value) const
{
    if (amount > Money())
        value.AssetSum += amount;
    else
        value.DebtSum += amount;
    switch (item->AcctType()) {
    case 10: value.Cash += amount; break;
    case 11: value.Current += amount; break;
    case 12: value.Fix += amount; break;
    case 13: value.Foreign += amount; break;
    case 14: value.SecuCash += amount; break;
    case 15: value.Juan += amount; break;
    case 20: value.Security += amount; break;
    case 21: value.OpenFund += amount; break;
    case 22: value.Bond += amount; break;
    case 23: value.OtherInve += amount; break;
    case 24: {
        // A type 24 item that is not a TAcctInsureItem, or has any other insurance class, is
        // counted under CInsure.
        const auto *policy = dynamic_cast<const TAcctInsureItem *>(item);
        if (policy && policy->InsureClass() == QStringLiteral("社会保险"))
            value.SInsure += amount;
        else
            value.CInsure += amount;
        break;
    }
    case 25: value.Bank += amount; break;
    case 26: value.Gold += amount; break;
    case 27: value.Trust += amount; break;
    case 28: value.Future += amount; break;
    case 41: value.Car += amount; break;
    case 42: value.House += amount; break;
    case 43: value.Right += amount; break;
    case 44: value.Valuable += amount; break;
    case 50: value.Card += amount; break;
    case 52: value.Debt += amount; break;
    default: break; // 40 and 80 count in the sums only
    }
}

// Must run once, after the last AddTotals: the groups are built from the finished per-type fields,
// and AssetSum is added to rather than assigned, so a second call would count the inventory twice.
void TAccount::FinishTotals(TAcctBalanceType &value)
{
    value.Inventory = GetInventoryValue();
    // Has to precede acgInvest, which includes it.
    value.Insure = value.CInsure + value.SInsure;
    value.acgCashBank = value.Cash + value.Current + value.Fix + value.SecuCash;
    value.acgInvest = value.OtherInve + value.Foreign + value.Security + value.OpenFund + value.Bond + value.Insure
                      + value.Bank + value.Gold + value.Trust + value.Future;
    value.acgOtherAsset = value.Right + value.Car + value.House + value.Inventory + value.Valuable + value.Juan;
    value.acgDebt = value.Debt + value.Card;
    value.AssetSum += value.Inventory;
    // Debts are already negative, so the groups are simply added. Cash 1000, Card -300 and
    // Inventory 200 give 1000 + 0 + 200 - 300 = 900, with AssetSum 1200 and DebtSum -300.
    value.TotalBalalance = value.acgCashBank + value.acgInvest + value.acgOtherAsset + value.acgDebt;
}

void TAccount::CalcBalance(TAcctBalanceType &value)
{
    // AddTotals only accumulates, so figures left in a reused structure would otherwise carry
    // over.
    ClearAcctBalance(value);
    for (int i = 0; i < Count(); ++i)
        AddTotals(Items(i), Items(i)->BaseBalance(), value);
    FinishTotals(value);
}

void TAccount::CalcBalance(const TDateTime &date, TAcctBalanceType &value)
{
    ClearAcctBalance(value);
    // Each account's dated balance, in the base currency at the rate of the
    // date.
    TGlobalObject &global = Global();
    for (int i = 0; i < Count(); ++i) {
        TAcctBasicItem *item = Items(i);
        // A dated balance of 100 at a rate of 7 enters the totals as 700. Converting before
        // AddTotals matters because its sums mix accounts of different currencies.
        AddTotals(item, item->CalcBalance(date) * vtacct::CurrencyRateOn(global, item->CurrID(), date), value);
    }
    FinishTotals(value);
}

// --- the lists of the global object ---------------------------------------------------

TAccount *AcctList(TGlobalObject &global)
{
    // The result is null when the object registered under this key is not a TAccount, so callers
    // need to test it. AcctGroupList below behaves likewise for its class.
    return dynamic_cast<TAccount *>(global.List(TGlobalList::AcctList));
}

TAcctGroup *AcctGroupList(TGlobalObject &global)
{
    return dynamic_cast<TAcctGroup *>(global.List(TGlobalList::AcctGroupList));
}
