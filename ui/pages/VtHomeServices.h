// What the home page (shell) asks of the entry layer above it: batch entry
// from templates and the quick-link options. (The planning models it reads,
// the open goals and this year's budget month, are hooks of
// VtPlanningBase.h.) The entry layer registers
// its part at start-up; while a hook is empty the home page shows the command
// disabled or the panel's empty state. Every setter returns the hook it
// replaces, so tests can put a stand-in and restore the original.
#pragma once

#include "VtMoney.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace vthome_detail {
template <typename T> T &Slot()
{
    static T hook;
    return hook;
}
template <typename T> T Replace(T hook)
{
    T previous = std::move(Slot<T>());
    Slot<T>() = std::move(hook);
    return previous;
}
} // namespace vthome_detail

// Batch entry from templates for a register (business tag); true when it
// saved anything.
struct TVtBatchEntryDlg
{
    std::function<bool(int ABook)> Run;
};
inline TVtBatchEntryDlg SetVtBatchEntryDlg(TVtBatchEntryDlg dialog)
{
    return vthome_detail::Replace(std::move(dialog));
}
inline const TVtBatchEntryDlg &VtBatchEntryDlg()
{
    return vthome_detail::Slot<TVtBatchEntryDlg>();
}

// The quick-link option dialogs: transaction links of a book, account links
// of a page; each true when the links changed.
struct TVtFastLinkOptionDlgs
{
    std::function<bool(int ABookID)> Transactions;
    std::function<bool(int APageID)> Accounts;
};
inline TVtFastLinkOptionDlgs SetVtFastLinkOptionDlgs(TVtFastLinkOptionDlgs dialogs)
{
    return vthome_detail::Replace(std::move(dialogs));
}
inline const TVtFastLinkOptionDlgs &VtFastLinkOptionDlgs()
{
    return vthome_detail::Slot<TVtFastLinkOptionDlgs>();
}
