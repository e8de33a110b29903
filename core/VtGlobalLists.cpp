// The lists of the global object whose classes live in this library. Each is
// created on first use; the kinds marked "loaded" fill themselves from the
// book at once, ObjeList and InventoryList are created empty.
#include "VtGlobal.h"

TGlobalListFactory VtCoreListFactory(TGlobalList kind)
{
    switch (kind) {
    default:
        return nullptr;
    }
}
