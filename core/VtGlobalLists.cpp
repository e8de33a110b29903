// The lists of the global object whose classes live in this library. Each is
// created on first use; the kinds marked "loaded" fill themselves from the
// book at once, ObjeList and InventoryList are created empty.
#include "VtGlobal.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInventory.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"

namespace {

// A list that is created empty.
template <class T>
TGlobalListFactory EmptyList()
{
    return [](TGlobalObject &global) -> std::unique_ptr<TPersistent> { return std::make_unique<T>(&global); };
}

// A list that fills itself from the book when it is created; one that fails
// to load is dropped, not kept half-filled.
template <class T>
TGlobalListFactory LoadedList()
{
    return [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
        auto list = std::make_unique<T>(&global);
        list->LoadFromDB();
        return list;
    };
}

} // namespace

TGlobalListFactory VtCoreListFactory(TGlobalList kind)
{
    switch (kind) {
    case TGlobalList::ObjeList:
        return EmptyList<TObjeList>();
    case TGlobalList::CurrencyList:
        return LoadedList<TCurrency>();
    case TGlobalList::SecurityList:
        return LoadedList<TSecurity>();
    case TGlobalList::OpenFundList:
        return LoadedList<TOpenFund>();
    case TGlobalList::BondList:
        return LoadedList<TBond>();
    case TGlobalList::OtherInveList:
        return LoadedList<TOtherInve>();
    case TGlobalList::GoldList:
        return LoadedList<TGold>();
    case TGlobalList::BankFinanceList:
        return LoadedList<TBankFinance>();
    case TGlobalList::ContactList:
        return LoadedList<TContact>();
    case TGlobalList::InexCategoryList:
        return LoadedList<TInexCategory>();
    case TGlobalList::InventoryList:
        return EmptyList<TInventory>();
    default:
        return nullptr;
    }
}
