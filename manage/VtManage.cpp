/*
 * Connects this layer to the rest of the program at start-up. RegisterManageClasses puts page and
 * wizard classes into the form registry under text names, then hands lambdas to setters whose
 * callers need not include the dialog headers. The lambdas turn what a launcher returns into plain
 * values: a list item becomes its ID, a null item becomes 0, and the wizard's text IDs become
 * integers. The investment kinds share one template that installs an add and an edit adapter
 * together. Nothing is opened here; a dialog runs only when a stored lambda is called.
 */
#include "VtManage.h"

#include "AcctDeleteFrm.h"
#include "AcctGridListFrm.h"
#include "AcctWizBankFrm.h"
#include "AcctWizCardFrm.h"
#include "AcctWizCashFrm.h"
#include "AcctWizCurrentFrm.h"
#include "AcctWizFixFrm.h"
#include "AcctWizForeignFrm.h"
#include "AcctWizGroupFrm.h"
#include "AcctWizInsureFrm.h"
#include "AcctWizJuanFrm.h"
#include "AcctWizMultiFrm.h"
#include "AcctWizRightDebtFrm.h"
#include "AcctWizSecurityFrm.h"
#include "AcctWizValuableFrm.h"
#include "VtAccount.h"
#include "VtBusinessDlg.h"
#include "VtClassRegistry.h"
#include "VtEntryServices.h"
#include "VtOjectCombo.h"
#include "VtRegisterServices.h"
#include "ContactDlgFrm.h"
#include "ContactHomePageUnit.h"
#include "ContactPersonFrm.h"
#include "InexCategoryPageFrm.h"
#include "InventoryDlgFrm.h"
#include "CurrencyPageUnit.h"
#include "FinanceInfoPages.h"
#include "SecuObjectFrm.h"
#include "VtTranObjectCurrency.h"
#include "TypeTreeDlgFrm.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtTranObjectContact.h"

namespace {

// One kind's add launcher behind its picker's "新建" and its edit launcher
// behind the registers' hook; both answer the object's ID, 0 for nothing.
template <class Item>
void RegisterObjectDialogs(TVtAddKind AKind, Item *(*AAdd)(QWidget *, const QString &),
                           Item *(*AEdit)(int, QWidget *), TVtEditObjectDlg (*ASetEditHook)(TVtEditObjectDlg))
{
    // AAdd is captured by value because the lambda is kept after this function has returned;
    // capturing the parameter by reference would leave it dangling.
    SetVtAddRecordDialog(AKind, [AAdd](QWidget *parent, const QString &name) {
        Item *item = AAdd(parent, name);
        // A cancelled dialog returns null, so the ID may be read only behind this test; the caller
        // sees 0 and must treat it as "no object".
        return item ? item->ID() : 0;
    });
    // The setter also returns a TVtEditObjectDlg, which is dropped here, so nothing at this point
    // can put back a hook that was set before.
    ASetEditHook([AEdit](int id) {
        // The hook receives an ID and no widget, so the edit dialog opened this way has no parent.
        Item *item = AEdit(id, nullptr);
        return item ? item->ID() : 0;
    });
}

} // namespace

void RegisterManageClasses()
{
    // Held by reference, so the registrations go into the shared registry and not into a copy that
    // would vanish at the end of this function.
    TVtClassRegistry &classes = VtFormClasses();
    // The string is the key a class is found by, independent of the C++ identifier. Renaming a
    // class therefore needs a decision about its key too, since the compiler cannot notice when
    // the two drift apart.
    classes.RegisterClass<TAcctGridListPage>(QStringLiteral("TAcctGridListPage"));
    classes.RegisterClass<TAcctWizGroupForm>(QStringLiteral("TAcctWizGroupForm"));
    classes.RegisterClass<TAcctWizCashForm>(QStringLiteral("TAcctWizCashForm"));
    classes.RegisterClass<TAcctWizCurrentForm>(QStringLiteral("TAcctWizCurrentForm"));
    classes.RegisterClass<TAcctWizJuanForm>(QStringLiteral("TAcctWizJuanForm"));
    classes.RegisterClass<TAcctWizValuableForm>(QStringLiteral("TAcctWizValuableForm"));
    classes.RegisterClass<TAcctWizSecurityForm>(QStringLiteral("TAcctWizSecurityForm"));
    classes.RegisterClass<TAcctWizOpenFundForm>(QStringLiteral("TAcctWizOpenFundForm"));
    classes.RegisterClass<TAcctWizOtherInveForm>(QStringLiteral("TAcctWizOtherInveForm"));
    classes.RegisterClass<TAcctWizBankForm>(QStringLiteral("TAcctWizBankForm"));
    classes.RegisterClass<TAcctWizBondForm>(QStringLiteral("TAcctWizBondForm"));
    classes.RegisterClass<TAcctWizGoldForm>(QStringLiteral("TAcctWizGoldForm"));
    classes.RegisterClass<TAcctWizForeignForm>(QStringLiteral("TAcctWizForeignForm"));
    classes.RegisterClass<TAcctWizMultiForm>(QStringLiteral("TAcctWizMultiForm"));
    classes.RegisterClass<TAcctWizCardForm>(QStringLiteral("TAcctWizCardForm"));
    classes.RegisterClass<TAcctWizFixForm>(QStringLiteral("TAcctWizFixForm"));
    classes.RegisterClass<TAcctWizInsureForm>(QStringLiteral("TAcctWizInsureForm"));
    classes.RegisterClass<TAcctWizRightDebtForm>(QStringLiteral("TAcctWizRightDebtForm"));
    classes.RegisterClass<TCurrencyPage>(QStringLiteral("TCurrencyPage"));
    classes.RegisterClass<TContactHomePage>(QStringLiteral("TContactHomePage"));
    classes.RegisterClass<TContactPersonPage>(QStringLiteral("TContactPersonPage"));
    classes.RegisterClass<TInexCategoryPage>(QStringLiteral("TInexCategoryPage"));
    // The key is spelled with a capital "FI" while the class is TFiBankCardPage; code that asks
    // for this page by name has to use the key's spelling.
    classes.RegisterClass<TFiBankCardPage>(QStringLiteral("TFIBankCardPage"));
    classes.RegisterClass<TFIBankRatePage>(QStringLiteral("TFIBankRatePage"));
    classes.RegisterClass<TFICompanyPage>(QStringLiteral("TFICompanyPage"));
    classes.RegisterClass<TFIInsurePage>(QStringLiteral("TFIInsurePage"));
    classes.RegisterClass<TFIIntrustPage>(QStringLiteral("TFIIntrustPage"));
    classes.RegisterClass<TFISecuRightPage>(QStringLiteral("TFISecuRightPage"));
    classes.RegisterClass<TFISecurityFeePage>(QStringLiteral("TFISecurityFeePage"));
    classes.RegisterClass<TFITaxPage>(QStringLiteral("TFITaxPage"));
    classes.RegisterClass<TSecuObjectPage>(QStringLiteral("TSecuObjectPage"));
    classes.RegisterClass<TSecurityObjectPage>(QStringLiteral("TSecurityObjectPage"));
    classes.RegisterClass<TOpenFundObjectPage>(QStringLiteral("TOpenFundObjectPage"));
    classes.RegisterClass<TBondObjectPage>(QStringLiteral("TBondObjectPage"));
    classes.RegisterClass<TBankFinanceObjectPage>(QStringLiteral("TBankFinanceObjectPage"));
    classes.RegisterClass<TGoldObjectPage>(QStringLiteral("TGoldObjectPage"));
    classes.RegisterClass<TOtherInveObjectPage>(QStringLiteral("TOtherInveObjectPage"));

    // The hook takes the parent first and the account type second, while the launcher takes the
    // list, the type and then the parent, so the arguments are reordered here.
    SetVtAddAccountWizard([](QWidget *parent, int acctType) {
        QStringList added;
        ShowAddAccountWizard(added, acctType, parent);
        // The launcher reports IDs as decimal text covering both accounts and groups. They are
        // converted in order, so "1001", "1002" becomes 1001, 1002, and an empty list means that
        // nothing was created.
        QList<int> ids;
        for (const QString &id : added)
            ids << id.toInt();
        return ids;
    });
    // The group wizard and the currency list have no name to fill.
    SetVtAddRecordDialog(TVtAddKind::AcctGroup, [](QWidget *parent, const QString &) {
        TAcctGroupItem *group = ShowAddAccountGroupWizard(parent);
        return group ? group->ID() : 0;
    });

    // The deposit, insurance, loan and valuables registers delete their
    // account through the same dialog.
    SetVtShowAcctDeleteDlg([](int acctId) { return ShowAcctDeleteForm(acctId); });

    // The name parameter stays in the signature, unnamed, because all add kinds share one callback
    // type.
    SetVtAddRecordDialog(TVtAddKind::Currency, [](QWidget *parent, const QString &) {
        TCurrencyItem *currency = AddCurrencyDlg(parent);
        return currency ? currency->ID() : 0;
    });
    SetVtAddRecordDialog(TVtAddKind::InexCategory, [](QWidget *parent, const QString &name) {
        TInexCategoryItem *category = AddInexCategoryDlg(parent, name);
        return category ? category->ID() : 0;
    });
    SetVtAddRecordDialog(TVtAddKind::Contact, [](QWidget *parent, const QString &name) {
        TContactItem *contact = AddContactDlg(parent, name);
        return contact ? contact->ID() : 0;
    });
    // The type trees and the household-item class dialog of the items page.
    SetVtFillTypeTree([](QTreeWidget *tree, const QString &table) { VtFillTypeTree(tree, table); });
    // The mode arrives as a plain integer: 2 deletes, 1 updates, and every other value, 0
    // included, adds. A new mode must be tested here or it falls through to adding.
    SetVtInventoryClassDlg([](int mode) {
        return ShowInventoryClassDlg(mode == 2 ? asDelete : mode == 1 ? asUpdate : asAdd);
    });
    // The household item dialog of the items page and the registers' "购买物品".
    SetVtAddInventoryDlg([](const QString &name) { return ShowAddInventoryDlg(name); });
    SetVtAddInventoryForAccountDlg([] { return ShowAddInventoryForAccountDlg(); });
    SetVtEditInventoryDlg([](int id) { return ShowEditInventoryDlg(id); });
    SetVtDeleteInventory([](int id) { return AskDeleteInventory(id); });

    // The investment objects: the pickers' "新建" and the holdings registers'
    // object edit.
    RegisterObjectDialogs(TVtAddKind::Security, AddSecurityInPickerDlg, ShowEditSecurityDlg, SetVtEditSecurityDlg);
    // Like securities, open funds use the picker variant of the add dialog, which accepts a blank
    // price; the kinds below use their ordinary add dialog.
    RegisterObjectDialogs(TVtAddKind::OpenFund, AddOpenFundInPickerDlg, ShowEditOpenFundDlg, SetVtEditOpenFundDlg);
    // AddBondDlg has default arguments, but these are lost through a function pointer, so the
    // template passes both parent and name explicitly.
    RegisterObjectDialogs(TVtAddKind::Bond, AddBondDlg, ShowEditBondDlg, SetVtEditBondDlg);
    RegisterObjectDialogs(TVtAddKind::OtherInve, AddOtherInveDlg, ShowEditOtherInveDlg, SetVtEditOtherInveDlg);
    RegisterObjectDialogs(TVtAddKind::Gold, AddGoldDlg, ShowEditGoldDlg, SetVtEditGoldDlg);
    // An add, an edit and a setter of different kinds could be mixed only as far as the types
    // allow: Item is deduced from both launchers, so these two must return the same class, while
    // the kind and the setter are matched by hand.
    RegisterObjectDialogs(TVtAddKind::BankFinance, AddBankFinanceDlg, ShowEditBankFinanceDlg,
                          SetVtEditBankFinanceDlg);
}
