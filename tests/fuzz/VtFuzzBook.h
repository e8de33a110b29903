// The scratch book of the harnesses that write into a book: one copy of the
// empty template beside the harness, made on the first call (the ledger and
// whatever registerMore adds registered first, then prepare run on it). Each
// input is rolled back, so the book stays the same across inputs.
#pragma once

#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtTestBook.h"

#include <functional>

namespace vtfuzz {

inline TGlobalObject &ScratchBook(const std::function<void()> &registerMore = {},
                                  const std::function<void(TGlobalObject &)> &prepare = {})
{
    static VtTestBook *book = [&] {
        VtRegisterLedger();
        if (registerMore)
            registerMore();
        auto *made = new VtTestBook;
        if (prepare)
            prepare(*made->Global());
        return made;
    }();
    return *book->Global();
}

} // namespace vtfuzz
