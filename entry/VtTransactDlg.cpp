/*
 * Opens the modal entry dialog that belongs to a transaction type and registers the classes that
 * can be opened by name. Both ShowTransactDlg variants end in RunTransactDlg, which finds the form
 * class, creates the form, initialises it with the transaction and runs it. RegisterEntryClasses
 * has to run before the first dialog is requested: it fills the class registry and installs the
 * two launchers through which other code reaches these functions.
 */
#include "VtTransactDlg.h"

#include "AdjustTransactFrm.h"
#include "ApportTransactFrm.h"
#include "BalanceTransactFrm.h"
#include "DepositTransactFrm.h"
#include "ExchangeTransactFrm.h"
#include "ForeignTransactFrm.h"
#include "SplitTransactFrm.h"
#include "TransferTransactFrm.h"
#include "ExpenseTransactFrm.h"
#include "IncomeTransactFrm.h"
#include "RightNoUseTransactFrm.h"
#include "SecuAdjustTransactFrm.h"
#include "SecuBonusTransactFrm.h"
#include "SecuBuyTransactFrm.h"
#include "SecuDonateTransactFrm.h"
#include "SecuMatchTransactFrm.h"
#include "SecuMatureTransactFrm.h"
#include "SecuNewTransactFrm.h"
#include "SecuRightTransactFrm.h"
#include "SecuSellTransactFrm.h"
#include "TransactFrm.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtTransact.h"
#include "VtUiServices.h"
#include "VtVclFormRelation.h"
#include "WasteBookFrm.h"
#include "SpendBookFrm.h"
#include "InventoryFrm.h"
#include "InveBookFrm.h"

#include <memory>

namespace {

// Returns true only when the form reports success. A type without a dialog, a class that is not a
// transaction form and a failed initialisation all return false without a dialog having been run.
bool RunTransactDlg(TTranType AType, TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact,
                    VtGrid *AGrid, int ASenderID, int ARow, bool ATypeChanged)
{
    const TVtFormClass formClass = GetTransactFormClass(AType);
    if (!formClass) {
        // Never another dialog in its place: that one would save the record
        // under a type it does not know.
        ShowMessageDlg(QStringLiteral("暂不能录入此类交易：") + GetTranTypeName(AType), mtInformation, mbOK);
        return false;
    }
    // Created without a parent, so the unique_ptr is the sole owner and destroys the form on every
    // way out, exceptions included.
    std::unique_ptr<QWidget> widget(formClass(nullptr));
    auto *form = qobject_cast<TTransactForm *>(widget.get());
    // The registry creates plain widgets and also holds pages such as TWasteBookPage, so the cast
    // has to confirm that this one is a transaction form.
    if (!form)
        return false;
    try {
        // Must come before the form is shown, as it gives the form its transaction, grid and
        // sender. Only EVtError is turned into a message; any other exception passes on to the
        // caller.
        form->InitForm(ASenderType, AAction, ATransact, AGrid, ASenderID, ARow, ATypeChanged);
    } catch (const EVtError &e) {
        // The factory has no class for the type (ttNone): nothing to enter.
        ShowMessageDlg(e.Message(), mtError, mbOK);
        return false;
    }
    VtExecModal(*form);
    // The outcome is read from the form, not from the modal call, and while the form still exists.
    return form->Success();
}

} // namespace

// Opens the dialog for the type the transaction already has, with the type-changed flag off.
bool ShowTransactDlg(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                     int ASenderID, int ARow)
{
    return RunTransactDlg(ATransact.TranType(), ASenderType, AAction, ATransact, AGrid, ASenderID, ARow, false);
}

bool ShowTransactDlgNewType(TTranType ANewType, TTranSenderType ASenderType, TActionState AAction,
                            TTransact &ATransact, VtGrid *AGrid, int ASenderID, int ARow)
{
    // The type is written to the caller's transaction before the dialog opens, and nothing here
    // restores it. After a false result the transaction still carries the new type, so a caller
    // that needs the old one must keep it.
    ATransact.SetTranType(ANewType);
    return RunTransactDlg(ANewType, ASenderType, AAction, ATransact, AGrid, ASenderID, ARow, true);
}

// The securities dialogs.
static void RegisterSecuritiesDialogs(TVtClassRegistry &classes)
{
    // The strings must equal the class names exactly: TAdjustTransactForm::StandsInForOwnType
    // compares the form class name of a type with the name from the Qt meta-object. A renamed
    // class needs its string changed too.
    classes.RegisterClass<TSecuBuyTransactForm>(QStringLiteral("TSecuBuyTransactForm"));
    classes.RegisterClass<TSecuNewTransactForm>(QStringLiteral("TSecuNewTransactForm"));
    classes.RegisterClass<TSecuMatchTransactForm>(QStringLiteral("TSecuMatchTransactForm"));
    classes.RegisterClass<TSecuSellTransactForm>(QStringLiteral("TSecuSellTransactForm"));
    classes.RegisterClass<TSecuMatureTransactForm>(QStringLiteral("TSecuMatureTransactForm"));
    classes.RegisterClass<TRightNoUseTransactForm>(QStringLiteral("TRightNoUseTransactForm"));
    classes.RegisterClass<TSecuAdjustTransactForm>(QStringLiteral("TSecuAdjustTransactForm"));
    classes.RegisterClass<TSecuBonusTransactForm>(QStringLiteral("TSecuBonusTransactForm"));
    classes.RegisterClass<TSecuDonateTransactForm>(QStringLiteral("TSecuDonateTransactForm"));
    classes.RegisterClass<TSecuRightTransactForm>(QStringLiteral("TSecuRightTransactForm"));
}

void RegisterEntryClasses()
{
    // Dialogs and book pages share this one registry, so a name must be unique across both kinds.
    TVtClassRegistry &classes = VtFormClasses();
    classes.RegisterClass<TIncomeTransactForm>(QStringLiteral("TIncomeTransactForm"));
    classes.RegisterClass<TExpenseTransactForm>(QStringLiteral("TExpenseTransactForm"));
    classes.RegisterClass<TAdjustTransactForm>(QStringLiteral("TAdjustTransactForm"));
    classes.RegisterClass<TTransferTransactForm>(QStringLiteral("TTransferTransactForm"));
    classes.RegisterClass<TDepositTransactForm>(QStringLiteral("TDepositTransactForm"));
    classes.RegisterClass<TWithDrawTransactForm>(QStringLiteral("TWithDrawTransactForm"));
    classes.RegisterClass<TExchangeTransactForm>(QStringLiteral("TExchangeTransactForm"));
    classes.RegisterClass<TForeignTransactForm>(QStringLiteral("TForeignTransactForm"));
    classes.RegisterClass<TBalanceTransactForm>(QStringLiteral("TBalanceTransactForm"));
    classes.RegisterClass<TSplitTransactForm>(QStringLiteral("TSplitTransactForm"));
    RegisterSecuritiesDialogs(classes);
    classes.RegisterClass<TApportTransactForm>(QStringLiteral("TApportTransactForm"));
    classes.RegisterClass<TWasteBookPage>(QStringLiteral("TWasteBookPage"));
    classes.RegisterClass<TSpendBookPage>(QStringLiteral("TSpendBookPage"));
    classes.RegisterClass<TInventoryPage>(QStringLiteral("TInventoryPage"));
    classes.RegisterClass<TInveBookPage>(QStringLiteral("TInveBookPage"));
    // The launchers hold plain functions with no state of their own, so they stay valid for the
    // life of the program.
    SetVtTransactDlgLauncher(ShowTransactDlg);
    SetVtTransactDlgNewTypeLauncher(ShowTransactDlgNewType);
}
