/*
 * Holds one replaceable handler for each entry service and routes calls to it, so a caller needs
 * only the service function and not the form behind it. A Set function installs a handler and
 * hands back the one it displaced; the matching call function passes its arguments on, or logs and
 * returns a neutral answer while the slot is empty. Two services differ: the account wizard is
 * fetched through VtAddAccountWizard on each call, and the grid push falls back to the register
 * grids' own filler. The slots are plain globals without a lock, so registration and calls belong
 * on one thread.
 */
#include "VtEntryServices.h"

#include "TransToGrid.h"
#include "VtOjectCombo.h"

#include <QApplication>

#include <QLoggingCategory>

// Qt's logging rules can switch these messages on or off by this category name.
Q_LOGGING_CATEGORY(lcEntry, "vantrel.entry")

namespace {

// The registered handlers; several services share a signature, so each has
// its own variable.
TVtAddInventoryDlg g_addInventory;
TVtAddInventoryForAccountDlg g_addInventoryForAccount;
TVtEditInventoryDlg g_editInventory;
TVtDeleteInventory g_deleteInventory;
TVtInventoryClassDlg g_inventoryClass;
TVtFillTypeTree g_fillTypeTree;
TVtShowReportOptionDlg g_reportOption;
TVtShowTranDetail g_tranDetail;
TVtCreatePlanFromEntry g_createPlan;
TVtTranToGrid g_tranToGrid;

// Returning the displaced handler lets a caller, such as a test, put it back afterwards. Passing
// an empty handler unregisters the service.
template <class Handler>
Handler Replace(Handler &slot, Handler handler)
{
    // The old handler has to leave the slot first, as the next assignment overwrites it.
    Handler previous = std::move(slot);
    slot = std::move(handler);
    return previous;
}

void NotRegistered(const char *service)
{
    qCDebug(lcEntry) << "nothing registered for" << service << "; nothing done";
}

// Hands a call to the registered handler; with none, logs it and answers
// the fallback.
template <class Handler, class Result, class... Args>
Result Forward(const Handler &handler, const char *service, Result fallback, Args &&...args)
{
    if (handler)
        return handler(std::forward<Args>(args)...);
    NotRegistered(service);
    return fallback;
}

// A separate template because a void service has no fallback value from which a result type could
// be deduced.
template <class Handler, class... Args>
void ForwardCall(const Handler &handler, const char *service, Args &&...args)
{
    if (handler)
        handler(std::forward<Args>(args)...);
    else
        NotRegistered(service);
}

} // namespace

// Asks without calling or logging anything. The account wizard and the grid push have no case
// here.
bool VtHasEntryService(TVtEntryService AService)
{
    switch (AService) {
    case TVtEntryService::AddInventory: return bool(g_addInventory);
    case TVtEntryService::AddInventoryForAccount: return bool(g_addInventoryForAccount);
    case TVtEntryService::EditInventory: return bool(g_editInventory);
    case TVtEntryService::DeleteInventory: return bool(g_deleteInventory);
    case TVtEntryService::InventoryClass: return bool(g_inventoryClass);
    case TVtEntryService::FillTypeTree: return bool(g_fillTypeTree);
    case TVtEntryService::ReportOption: return bool(g_reportOption);
    case TVtEntryService::TranDetail: return bool(g_tranDetail);
    case TVtEntryService::CreatePlanFromEntry: return bool(g_createPlan);
    }
    // Reached only by a value outside the cases above; with no default label, the compiler can
    // warn when a new enumerator lacks its case.
    return false;
}

TVtAddInventoryDlg SetVtAddInventoryDlg(TVtAddInventoryDlg handler)
{
    return Replace(g_addInventory, std::move(handler));
}

TInventoryItem *AddInventoryDlg(const QString &AName)
{
    // The cast is needed: Forward deduces its result type from the fallback, and a bare nullptr
    // would make that std::nullptr_t instead of a pointer to the item.
    return Forward(g_addInventory, "AddInventoryDlg", static_cast<TInventoryItem *>(nullptr), AName);
}

TVtAddInventoryForAccountDlg SetVtAddInventoryForAccountDlg(TVtAddInventoryForAccountDlg handler)
{
    return Replace(g_addInventoryForAccount, std::move(handler));
}

int AddInventoryForAccountDlg()
{
    return Forward(g_addInventoryForAccount, "AddInventoryForAccountDlg", 0);
}

TVtEditInventoryDlg SetVtEditInventoryDlg(TVtEditInventoryDlg handler)
{
    return Replace(g_editInventory, std::move(handler));
}

TInventoryItem *EditInventoryDlg(int AInventoryID)
{
    return Forward(g_editInventory, "EditInventoryDlg", static_cast<TInventoryItem *>(nullptr), AInventoryID);
}

TVtDeleteInventory SetVtDeleteInventory(TVtDeleteInventory handler)
{
    return Replace(g_deleteInventory, std::move(handler));
}

bool DeleteInventory(int AInventoryID)
{
    // False also stands for "no handler"; a caller that must tell this from a handler's own false
    // asks VtHasEntryService first.
    return Forward(g_deleteInventory, "DeleteInventory", false, AInventoryID);
}

TVtInventoryClassDlg SetVtInventoryClassDlg(TVtInventoryClassDlg handler)
{
    return Replace(g_inventoryClass, std::move(handler));
}

bool InventoryClassDlg(int AMode)
{
    return Forward(g_inventoryClass, "InventoryClassDlg", false, AMode);
}

TVtFillTypeTree SetVtFillTypeTree(TVtFillTypeTree handler)
{
    return Replace(g_fillTypeTree, std::move(handler));
}

void FillTypeTree(QTreeWidget *ATree, const QString &ATableName)
{
    ForwardCall(g_fillTypeTree, "FillTypeTree", ATree, ATableName);
}

void ShowAddAccountWizard(QStringList &AAdded, int AWizardPage)
{
    // Held as a local copy, so the handler being run does not depend on the registration staying
    // unchanged while the wizard is open.
    const TVtAddAccountWizard wizard = VtAddAccountWizard();
    if (!wizard) {
        NotRegistered("ShowAddAccountWizard");
        return;
    }
    // The new IDs are appended as text; what AAdded already held stays. The parent is null when no
    // window of the application is active.
    for (int id : wizard(QApplication::activeWindow(), AWizardPage))
        AAdded << QString::number(id);
}

// Assigning a fresh object resets every field to its default, including fields added later.
void TReportOption::InitParam()
{
    *this = TReportOption();
}

// Puts a column name into a condition template. With the text "%1 IN (?, ?)" and the column "t.id"
// the result is "t.id IN (?, ?)"; the parameters keep their order, since the column adds none.
TVtSqlCondition TReportOption::ForColumn(const TVtSqlCondition &ACondition, const QString &AColumn)
{
    // An empty condition has no place marker to fill, so it is answered before arg is called.
    if (ACondition.IsEmpty())
        return TVtSqlCondition();
    return TVtSqlCondition{ACondition.Text.arg(AColumn), ACondition.Params};
}

TVtShowReportOptionDlg SetVtShowReportOptionDlg(TVtShowReportOptionDlg handler)
{
    return Replace(g_reportOption, std::move(handler));
}

bool ShowReportOptionDlg(TReportOption &AOption)
{
    // AOption travels by reference through Forward, so a handler that takes a reference writes
    // into the caller's object.
    return Forward(g_reportOption, "ShowReportOptionDlg", false, AOption);
}

TVtShowTranDetail SetVtShowTranDetail(TVtShowTranDetail handler)
{
    return Replace(g_tranDetail, std::move(handler));
}

bool ShowTranDetail(const QString &ADetailSql, const QVariantList &AParams)
{
    return Forward(g_tranDetail, "ShowTranDetail", false, ADetailSql, AParams);
}

TVtCreatePlanFromEntry SetVtCreatePlanFromEntry(TVtCreatePlanFromEntry handler)
{
    return Replace(g_createPlan, std::move(handler));
}

bool VtCreatePlanFromEntry(const QString &APlanName, const TTransact &AEntry, TTranType APlanType)
{
    return Forward(g_createPlan, "CreatePlanFromEntry", false, APlanName, AEntry, APlanType);
}

TVtTranToGrid SetVtTranToGrid(TVtTranToGrid handler)
{
    return Replace(g_tranToGrid, std::move(handler));
}

void VtTransactToGrid(TTranSenderType ASenderType, TActionState AAction, const TTransact &AOrigin, int ARow,
                      int ASenderID, VtGrid *AGrid, const TTransact &AValue)
{
    // A registered handler replaces the default entirely and is called even when AGrid is null.
    // Mind the argument order: the handler takes AOrigin third and AValue last, while the default
    // filler takes AValue third and the origin last, as a pointer.
    if (g_tranToGrid) {
        g_tranToGrid(ASenderType, AAction, AOrigin, ARow, ASenderID, AGrid, AValue);
        return;
    }
    // The register grids' own filler is the default; a handler (tests) may
    // stand in for it.
    if (AGrid)
        TTranToGrid::TransactToGrid(ASenderType, AAction, AValue, AGrid, ASenderID, ARow, &AOrigin);
}

// Several types may share one caption (43, 52 and 80 do), so a caption cannot be turned back into
// a type. An unknown type gives an empty string.
QString VtAcctKindCaption(int AAcctType)
{
    switch (AAcctType) {
    case 10: return QStringLiteral("现金");
    case 11: return QStringLiteral("活期");
    case 12: return QStringLiteral("定期");
    case 13: return QStringLiteral("外汇交易");
    case 14: return QStringLiteral("证券资金");
    case 15: return QStringLiteral("储值");
    case 20: return QStringLiteral("股票");
    case 21: return QStringLiteral("开放式基金");
    case 22: return QStringLiteral("债券");
    case 23: return QStringLiteral("其它投资");
    case 24: return QStringLiteral("保险");
    case 25: return QStringLiteral("银行理财产品");
    case 26: return QStringLiteral("黄金");
    case 43:
    case 52:
    case 80: return QStringLiteral("借款和贷款");
    case 44: return QStringLiteral("重大资产");
    case 50: return QStringLiteral("信用卡");
    default: return QString();
    }
}
