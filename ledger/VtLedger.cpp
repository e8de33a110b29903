#include "VtLedger.h"

#include "VtAccount.h"

void VtRegisterLedger()
{
    TGlobalObject::RegisterListFactory(TGlobalList::AcctList, [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
        auto list = std::make_unique<TAccount>(&global);
        list->LoadFromDB();
        return list;
    });
    TGlobalObject::RegisterListFactory(TGlobalList::AcctGroupList,
                                       [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
                                           auto list = std::make_unique<TAcctGroup>(&global);
                                           list->LoadFromDB();
                                           return list;
                                       });
}
