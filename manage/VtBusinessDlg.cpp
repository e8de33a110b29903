/*
 * Opens the dialogs that add, edit, merge and delete accounts, currencies, categories and
 * investment objects, and hands their results to the caller. An add or edit runs a modal form and
 * answers the form's result pointer; an edit first looks the object up and gives the form a copy.
 * Currencies and investment objects are deleted here in a fixed order: usage checks, confirmation,
 * database rows with their alerts in one transaction, then the entry in the in-memory list.
 * Categories leave that work to their own dialogs. The investment kinds share two templates and
 * one delete routine, steered by a small options structure.
 */
#include "VtBusinessDlg.h"

#include "AccountDlgFrm.h"
#include "AcctWizGroupFrm.h"
#include "AddCurrencyFrm.h"
#include "BankFinanceDlgFrm.h"
#include "BondDlgFrm.h"
#include "OtherInveDlgFrm.h"
#include "SecurityDlgFrm.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "CurrencyDlgFrm.h"
#include "InexCategoryDelDlgFrm.h"
#include "InexCategoryDlgFrm.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtPlanningBase.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtAccount.h"
#include "VtAcctDisplay.h"

#include <QCheckBox>
#include <optional>
#include <QVBoxLayout>

void ShowAddAccountWizard(QStringList &AAddedAccounts, int AAcctType, QWidget *AParent)
{
    TAccountDlgForm dialog(AParent);
    // If the form cannot be set up, the caller's list is left as it was. Once the dialog has run,
    // the list is replaced however the dialog was closed.
    if (!dialog.InitForm(AAcctType))
        return;
    VtExecModal(dialog);
    AAddedAccounts = dialog.FormDsp->AddedAccount();
}

// Wraps the group page of the account wizard in a bare modal form built on the spot, with the page
// switched to single-form use and its chxnew box hidden.
TAcctGroupItem *ShowAddAccountGroupWizard(QWidget *AParent)
{
    TModalForm dialog(AParent);
    dialog.setObjectName(QStringLiteral("AcctGroupWizardDlg"));
    dialog.SetFormTitle(QStringLiteral("账户组"));
    auto *layout = new QVBoxLayout(dialog.TitleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is a Qt child of the dialog and is destroyed with it, so NewItem has to be read
    // before this function returns.
    auto *wizard = new TAcctWizGroupForm(dialog.TitleBar);
    wizard->SetSingleForm(true);
    wizard->chxnew->setVisible(false);
    layout->addWidget(wizard);
    VtExecModal(dialog);
    return static_cast<TAcctGroupItem *>(wizard->NewItem());
}

// ---------------------------------------------------------------------------
// currencies

TCurrencyItem *AddCurrencyDlg(QWidget *AParent)
{
    TAddCurrencyForm dialog(AParent);
    dialog.InitForm();
    VtExecModal(dialog);
    // The modal result is not looked at: what the caller gets is whatever the form left in
    // FDlResult.
    return dialog.FDlResult;
}

TCurrencyItem *EditCurrencyDlg(int ACurrID, QWidget *AParent)
{
    TCurrency *list = VtRequireGlobal().CurrencyList();
    // The cast gives null both for an unknown ID and for an item of another class, so one test
    // covers both.
    const auto *item = dynamic_cast<const TCurrencyItem *>(list->FindItemID(ACurrID));
    if (!item)
        return nullptr;
    TCurrencyDlgForm dialog(AParent);
    dialog.FActionState = asUpdate;
    // The form works on a copy, so the listed currency is not touched by filling the form. The
    // state and the copy are in place before InitForm runs.
    dialog.TempObject()->Assign(*item);
    dialog.InitForm();
    VtExecModal(dialog);
    return dialog.FDlResult;
}

bool DeleteCurrency(int ACurrID)
{
    TGlobalObject &global = VtRequireGlobal();
    TCurrency *list = global.CurrencyList();
    auto *item = dynamic_cast<TCurrencyItem *>(list->FindItemID(ACurrID));
    if (!item)
        return false;
    const QString name = item->Name();
    // Checked before the question is asked, so the user is never asked to confirm a deletion that
    // would then be refused.
    if (!list->CanDelCurrency(ACurrID)) {
        // The objects quoted in it are named: they hold its name, not its
        // ID, and would drop out of their pages with it.
        const QStringList quoting = list->QuotingObjectNames(ACurrID);
        QString message = name + QStringLiteral("已经被使用了，不能删除！");
        if (!quoting.isEmpty())
            message += QStringLiteral("\n以它计价的投资对象：") + quoting.join(QStringLiteral("、"));
        ShowPlainMessage(message);
        return false;
    }
    // Any answer other than Yes, closing the box included, leaves everything as it was.
    if (ShowMessageDlg(QStringLiteral("确实要删除") + name + QStringLiteral("吗？"), mtWarning, mbYes | mbNo) != mrYes)
        return false;
    // The currency's rows and its alerts go in one transaction; a book without an alert list skips
    // the second step.
    VtInTrans(global, QStringLiteral("VtBusinessDlg"), QStringLiteral("DeleteCurrency"), [&] {
        item->Delete();
        if (TAlertMasterBase *alerts = global.AlertList())
            alerts->DeleteObjectAlertItem(ACurrID, alCurrency);
    });
    // Out of the list once its rows are gone for good.
    list->DeleteByID(ACurrID);
    return true;
}

// ---------------------------------------------------------------------------
// income and expense categories

TInexCategoryItem *AddInexCategoryDlg(QWidget *AParent, const QString &AName)
{
    TInexCategoryDlgForm dialog(AParent);
    dialog.FActionState = asAdd;
    dialog.InitForm();
    // Filled in after InitForm, so that the form's own set-up cannot overwrite the suggested name.
    if (!AName.isEmpty())
        dialog.edtname->setText(AName);
    VtExecModal(dialog);
    return dialog.FDlResult;
}

TInexCategoryItem *EditInexCategoryDlg(int ACategoryID, QWidget *AParent)
{
    // A plain static cast: it relies on the category list holding nothing but TInexCategoryItem. A
    // null from the lookup stays null and is caught below.
    const auto *item = static_cast<const TInexCategoryItem *>(VtRequireGlobal().InexCategoryList()->FindItemID(ACategoryID));
    if (!item)
        return nullptr;
    TInexCategoryDlgForm dialog(AParent);
    dialog.FActionState = asUpdate;
    dialog.TempObject()->Assign(*item);
    dialog.InitForm();
    VtExecModal(dialog);
    return dialog.FDlResult;
}

// Deletes nothing itself: the dialog receives the ID, and true means only that it was closed with
// OK.
bool DeleteInexCategoryDlg(int ACategoryID, QWidget *AParent)
{
    TInexCategoryDelDlgForm dialog(AParent);
    dialog.FDelObjectID = ACategoryID;
    dialog.InitForm();
    return VtExecModal(dialog) == mrOk;
}

bool MergeInexCategoryDlg(int ACategoryID, QWidget *AParent)
{
    TInexCategoryMergeDlgForm dialog(AParent);
    // The ID must be set before InitForm, as in the deletion above; the answer again depends on OK
    // alone.
    dialog.FMergeObjectID = ACategoryID;
    dialog.InitForm();
    return VtExecModal(dialog) == mrOk;
}

// ---------------------------------------------------------------------------
// investment objects

namespace {

// Item appears only in the result, so callers name both types, and they must pair them correctly:
// FDlResult is cast without a check. A new Dialog type also needs FActionState, FPriceOptional,
// edtname, InitForm and FDlResult.
template <class Dialog, class Item>
Item *RunAddObjectDlg(QWidget *AParent, const QString &AName, bool APriceOptional = false)
{
    Dialog dialog(AParent);
    dialog.FActionState = asAdd;
    dialog.FPriceOptional = APriceOptional;
    dialog.InitForm();
    if (!AName.isEmpty())
        dialog.edtname->setText(AName);
    VtExecModal(dialog);
    return static_cast<Item *>(dialog.FDlResult);
}

// The list and Item must belong together. With the wrong list the dynamic cast fails and the
// function answers null without opening a dialog, just as for an unknown ID.
template <class Dialog, class Item>
Item *RunEditObjectDlg(TTranObject *AList, int AObjectID, QWidget *AParent)
{
    const auto *item = dynamic_cast<const Item *>(AList->FindItemID(AObjectID));
    if (!item)
        return nullptr;
    Dialog dialog(AParent);
    dialog.FActionState = asUpdate;
    dialog.TempObject()->Assign(*item);
    dialog.InitForm();
    VtExecModal(dialog);
    return static_cast<Item *>(dialog.FDlResult);
}

// Callers fill this by member name, as in {.Alerts = alGold, .ThresholdsKeep = true}. C++ requires
// such names in declaration order, so moving a member can break those calls.
struct TObjectDeletion
{
    // Said after the name when ledger lines use the object.
    QString UsedText = QStringLiteral("已经被使用，不能删除！");
    // The thresholds of this kind go with the object; a metal's thresholds
    // also keep it (ThresholdsKeep).
    std::optional<TAlertType> Alerts;
    // Has no effect unless Alerts is set too, because the threshold count needs an alert type.
    bool ThresholdsKeep = false;
};

// Answers true only after the object has really been removed; an unknown ID, an object in use and
// a declined question all give false.
bool DeleteCatalogueObject(TTranObject *AList, int AObjectID, const TObjectDeletion &AHow)
{
    TGlobalObject &global = VtRequireGlobal();
    auto *item = dynamic_cast<TTranObjectItem *>(AList->FindItemID(AObjectID));
    if (!item)
        return false;
    const QString name = item->Name();
    // One ledger line is enough to keep the object, whatever kind it is: the count looks at ObjeID
    // alone.
    bool used = NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(ID) FROM TranBill WHERE ObjeID=:ObjeID"),
                                             QVariantList{AObjectID}))
                > 0;
    // Asked only when no ledger line was found. For kinds without ThresholdsKeep the thresholds do
    // not stand in the way and are deleted together with the object further down.
    if (!used && AHow.ThresholdsKeep && AHow.Alerts)
        used = NullToInt(global.SqlOneValue(
                   QStringLiteral("SELECT COUNT(ID) FROM AlertSetItem WHERE ObjectID=:ObjeID AND AlertType=:AlertType"),
                   QVariantList{AObjectID, int(*AHow.Alerts)}))
               > 0;
    // A plan that buys or sells it could not be entered without it.
    QStringList plans;
    {
        // The object can stand on either side of a planned record, so its ID is bound twice, once
        // for each parameter.
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT l.PlanName FROM PlanList l,PlanRecord r WHERE l.PlanID=r.PlanID"
                                                      " AND (r.ObjeIDA=:AID OR r.ObjeIDB=:BID) ORDER BY l.PlanID"),
                                       QVariantList{AObjectID, AObjectID});
        for (q->First(); !q->Eof(); q->Next())
            plans << NullToStr(q->Value(QStringLiteral("PlanName")));
        global.CloseSql(q);
    }
    // Plans alone are enough to refuse. The message then still opens with UsedText, followed by a
    // second line naming the plans.
    if (used || !plans.isEmpty()) {
        QString message = name + AHow.UsedText;
        if (!plans.isEmpty())
            message += QStringLiteral("\n使用它的计划：") + plans.join(QStringLiteral("、"));
        ShowPlainMessage(message);
        return false;
    }
    if (ShowMessageDlg(QStringLiteral("确实要删除") + name + QStringLiteral("吗？"), mtWarning, mbYes | mbNo) != mrYes)
        return false;
    // The rows and the thresholds go together, so that no threshold is left pointing at a deleted
    // object. The list entry is kept until afterwards, because item is still used inside the
    // transaction.
    VtInTrans(global, QStringLiteral("VtBusinessDlg"), QStringLiteral("DeleteCatalogueObject"), [&] {
        item->Delete();
        if (AHow.Alerts)
            if (TAlertMasterBase *alerts = global.AlertList())
                alerts->DeleteObjectAlertItem(AObjectID, *AHow.Alerts);
    });
    // Out of the list once its rows are gone for good.
    AList->DeleteByID(AObjectID);
    return true;
}

} // namespace

TSecurityItem *AddSecurityDlg(QWidget *AParent, const QString &AName)
{
    return RunAddObjectDlg<TSecurityDlgForm, TSecurityItem>(AParent, AName);
}

// Differs from AddSecurityDlg only in the last argument, which makes the price optional in the
// form.
TSecurityItem *AddSecurityInPickerDlg(QWidget *AParent, const QString &AName)
{
    return RunAddObjectDlg<TSecurityDlgForm, TSecurityItem>(AParent, AName, true);
}

TSecurityItem *ShowEditSecurityDlg(int AObjectID, QWidget *AParent)
{
    return RunEditObjectDlg<TSecurityDlgForm, TSecurityItem>(VtRequireGlobal().SecurityList(), AObjectID, AParent);
}

bool DeleteSecurity(int AObjectID)
{
    // Thresholds set on a security do not keep it; they are removed with it. Ledger lines and
    // plans do keep it.
    return DeleteCatalogueObject(VtRequireGlobal().SecurityList(), AObjectID, {.Alerts = alSecurity});
}

TOpenFundItem *AddOpenFundDlg(QWidget *AParent, const QString &AName)
{
    return RunAddObjectDlg<TOpenFundDlgForm, TOpenFundItem>(AParent, AName);
}

TOpenFundItem *AddOpenFundInPickerDlg(QWidget *AParent, const QString &AName)
{
    // As for securities, true lifts the demand for a price when the fund is added from a picker.
    return RunAddObjectDlg<TOpenFundDlgForm, TOpenFundItem>(AParent, AName, true);
}

TOpenFundItem *ShowEditOpenFundDlg(int AObjectID, QWidget *AParent)
{
    return RunEditObjectDlg<TOpenFundDlgForm, TOpenFundItem>(VtRequireGlobal().OpenFundList(), AObjectID, AParent);
}

bool DeleteOpenFund(int AObjectID)
{
    return DeleteCatalogueObject(VtRequireGlobal().OpenFundList(), AObjectID, {.Alerts = alOpenFund});
}

TBondItem *AddBondDlg(QWidget *AParent, const QString &AName)
{
    return RunAddObjectDlg<TBondDlgForm, TBondItem>(AParent, AName);
}

TBondItem *ShowEditBondDlg(int AObjectID, QWidget *AParent)
{
    return RunEditObjectDlg<TBondDlgForm, TBondItem>(VtRequireGlobal().BondList(), AObjectID, AParent);
}

bool DeleteBond(int AObjectID)
{
    // Empty options: the standard refusal text, and no thresholds to count or delete.
    return DeleteCatalogueObject(VtRequireGlobal().BondList(), AObjectID, {});
}

TOtherInveItem *AddOtherInveDlg(QWidget *AParent, const QString &AName)
{
    return RunAddObjectDlg<TOtherInveDlgForm, TOtherInveItem>(AParent, AName);
}

TOtherInveItem *ShowEditOtherInveDlg(int AObjectID, QWidget *AParent)
{
    return RunEditObjectDlg<TOtherInveDlgForm, TOtherInveItem>(VtRequireGlobal().OtherInveList(), AObjectID, AParent);
}

bool DeleteOtherInve(int AObjectID)
{
    // Only the wording changes; the checks are those of a bond, with no alert type involved.
    return DeleteCatalogueObject(VtRequireGlobal().OtherInveList(), AObjectID,
                                 {.UsedText = QStringLiteral("其它投资项目已经被使用，不能删除！")});
}

TGoldItem *AddGoldDlg(QWidget *AParent, const QString &AName)
{
    return RunAddObjectDlg<TGoldDlgForm, TGoldItem>(AParent, AName);
}

TGoldItem *ShowEditGoldDlg(int AObjectID, QWidget *AParent)
{
    return RunEditObjectDlg<TGoldDlgForm, TGoldItem>(VtRequireGlobal().GoldList(), AObjectID, AParent);
}

bool DeleteGold(int AObjectID)
{
    // With ThresholdsKeep a single threshold refuses the deletion, so the user has to remove the
    // thresholds first. For the other kinds, such as securities, they would simply go along.
    return DeleteCatalogueObject(VtRequireGlobal().GoldList(), AObjectID, {.Alerts = alGold, .ThresholdsKeep = true});
}

TBankFinanceItem *AddBankFinanceDlg(QWidget *AParent, const QString &AName)
{
    return RunAddObjectDlg<TBankFinanceDlgForm, TBankFinanceItem>(AParent, AName);
}

TBankFinanceItem *ShowEditBankFinanceDlg(int AObjectID, QWidget *AParent)
{
    return RunEditObjectDlg<TBankFinanceDlgForm, TBankFinanceItem>(VtRequireGlobal().BankFinanceList(), AObjectID,
                                                                     AParent);
}

bool DeleteBankFinance(int AObjectID)
{
    // Treated like a bond: ledger lines and plans can keep the product, and no alerts are touched.
    return DeleteCatalogueObject(VtRequireGlobal().BankFinanceList(), AObjectID, {});
}
