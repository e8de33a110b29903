// Shared pieces of the investment register tests: a kind page opened on one
// account of the fixture book, and the row of a grid that shows a text.
#pragma once

#include "VtRegisterTestKit.h"

namespace regtest {

template <class Page>
std::unique_ptr<Page> OpenInvePage(TRegisterBook &book, const char *acct, TPageTag tag)
{
    auto page = std::make_unique<Page>();
    page->SetPageTag(tag);
    page->SetBusinessTag(book.Acct(acct));
    page->ActivatePage();
    return page;
}

// The first data row whose cell in ACol is AText; -1 when none is.
inline int RowOf(const VtGrid *grid, int col, const QString &text)
{
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->Cells(col, r) == text)
            return r;
    return -1;
}

} // namespace regtest
