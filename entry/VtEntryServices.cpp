/*
 * Lets the entry code call dialogs and helpers that are implemented elsewhere, through one
 * replaceable handler per service. A SetVt function installs a handler and returns the one it
 * displaced; the matching service function forwards its arguments to whatever is installed. With
 * no handler installed, the call is logged and yields null, 0 or false, or simply returns. The
 * handlers are process-wide variables with no locking, so registration has to be finished before
 * another thread could call a service.
 */
#include "VtEntryServices.h"

#include <QLoggingCategory>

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
TVtShowAddAccountWizard g_addAccountWizard;
TVtShowReportOptionDlg g_reportOption;
TVtShowTranDetail g_tranDetail;
TVtCreatePlanFromEntry g_createPlan;
TVtTranToGrid g_tranToGrid;

// Installs the handler and hands back the previous one, so a caller can put it back later. Passing
// an empty handler switches the service off again.
template <class Handler>
Handler Replace(Handler &slot, Handler handler)
{
    // The old handler is moved out first; what a moved-from slot holds is not defined, so the next
    // line must fill it before it is used.
    Handler previous = std::move(slot);
    slot = std::move(handler);
    return previous;
}

void NotRegistered(const char *service)
{
    qCDebug(lcEntry) << "nothing registered for" << service << "; nothing done";
}

} // namespace

TVtAddInventoryDlg SetVtAddInventoryDlg(TVtAddInventoryDlg handler)
{
    return Replace(g_addInventory, std::move(handler));
}

TInventoryItem *AddInventoryDlg(const QString &AName)
{
    // h refers to the slot itself, not to a copy, so a handler must not replace its own
    // registration while it is running.
    if (auto &h = g_addInventory)
        return h(AName);
    NotRegistered("AddInventoryDlg");
    return nullptr;
}

TVtAddInventoryForAccountDlg SetVtAddInventoryForAccountDlg(TVtAddInventoryForAccountDlg handler)
{
    return Replace(g_addInventoryForAccount, std::move(handler));
}

int AddInventoryForAccountDlg()
{
    // The 0 returned below stands for no inventory added.
    if (auto &h = g_addInventoryForAccount)
        return h();
    NotRegistered("AddInventoryForAccountDlg");
    return 0;
}

TVtEditInventoryDlg SetVtEditInventoryDlg(TVtEditInventoryDlg handler)
{
    return Replace(g_editInventory, std::move(handler));
}

TInventoryItem *EditInventoryDlg(int AInventoryID)
{
    if (auto &h = g_editInventory)
        return h(AInventoryID);
    NotRegistered("EditInventoryDlg");
    return nullptr;
}

TVtDeleteInventory SetVtDeleteInventory(TVtDeleteInventory handler)
{
    return Replace(g_deleteInventory, std::move(handler));
}

bool DeleteInventory(int AInventoryID)
{
    // A false result does not tell a caller whether the handler declined or none was installed;
    // only the log shows the difference.
    if (auto &h = g_deleteInventory)
        return h(AInventoryID);
    NotRegistered("DeleteInventory");
    return false;
}

TVtInventoryClassDlg SetVtInventoryClassDlg(TVtInventoryClassDlg handler)
{
    return Replace(g_inventoryClass, std::move(handler));
}

bool InventoryClassDlg(int AMode)
{
    if (auto &h = g_inventoryClass)
        return h(AMode);
    NotRegistered("InventoryClassDlg");
    return false;
}

TVtFillTypeTree SetVtFillTypeTree(TVtFillTypeTree handler)
{
    return Replace(g_fillTypeTree, std::move(handler));
}

void FillTypeTree(QTreeWidget *ATree, const QString &ATableName)
{
    if (auto &h = g_fillTypeTree) {
        h(ATree, ATableName);
        return;
    }
    NotRegistered("FillTypeTree");
}

TVtShowAddAccountWizard SetVtShowAddAccountWizard(TVtShowAddAccountWizard handler)
{
    return Replace(g_addAccountWizard, std::move(handler));
}

void ShowAddAccountWizard(QStringList &AAdded, int AWizardPage)
{
    // With no handler AAdded is left untouched, so the caller must pass in a list that is already
    // in a meaningful state.
    if (auto &h = g_addAccountWizard) {
        h(AAdded, AWizardPage);
        return;
    }
    NotRegistered("ShowAddAccountWizard");
}

// Resets by assigning a default-constructed option, so a member's default belongs in its
// declaration and needs no line here.
void TReportOption::InitParam()
{
    *this = TReportOption();
}

// Puts a column name into a condition written with a %1 marker: "%1>=:F AND %1<=:T" with column
// "A.TranDate" becomes "A.TranDate>=:F AND A.TranDate<=:T". The values stay in Params, in the same
// order, to be bound by the query.
TVtSqlCondition TReportOption::ForColumn(const TVtSqlCondition &ACondition, const QString &AColumn)
{
    // An empty condition has no marker to replace, and QString::arg would log a warning about it.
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
    if (auto &h = g_reportOption)
        return h(AOption);
    NotRegistered("ShowReportOptionDlg");
    return false;
}

TVtShowTranDetail SetVtShowTranDetail(TVtShowTranDetail handler)
{
    return Replace(g_tranDetail, std::move(handler));
}

bool ShowTranDetail(const QString &ADetailSql, const QVariantList &AParams)
{
    if (auto &h = g_tranDetail)
        return h(ADetailSql, AParams);
    NotRegistered("ShowTranDetail");
    return false;
}

TVtCreatePlanFromEntry SetVtCreatePlanFromEntry(TVtCreatePlanFromEntry handler)
{
    return Replace(g_createPlan, std::move(handler));
}

bool VtCreatePlanFromEntry(const QString &APlanName, const TTransact &AEntry, TTranType APlanType)
{
    if (auto &h = g_createPlan)
        return h(APlanName, AEntry, APlanType);
    NotRegistered("CreatePlanFromEntry");
    return false;
}

TVtTranToGrid SetVtTranToGrid(TVtTranToGrid handler)
{
    return Replace(g_tranToGrid, std::move(handler));
}

void VtTransactToGrid(TTranSenderType ASenderType, TActionState AAction, const TTransact &AOrigin, int ARow,
                      int ASenderID, VtGrid *AGrid, const TTransact &AValue)
{
    // ATransact-style results are not returned here: the grid is the output, and without a handler
    // it stays unchanged.
    if (auto &h = g_tranToGrid) {
        h(ASenderType, AAction, AOrigin, ARow, ASenderID, AGrid, AValue);
        return;
    }
    NotRegistered("TransactToGrid");
}
