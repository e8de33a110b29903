/*
 * Opens the modal dialog in which a transaction is entered or edited, and fills the class registry
 * the dialog is found in. Both public launchers end in RunTransactDlg, which turns the type into a
 * class, creates the form, initialises it with the caller's object, attaches the pending save
 * work, runs it and returns its Success(). The link between the two halves is text:
 * RegisterEntryClasses stores each class under a name, and GetTransactFormClass looks up the name
 * its table gives for the type. Registration therefore has to come before the first launch. The
 * same start-up call also hands launchers and dialog hooks to code that opens these dialogs
 * through them.
 */
#include "VtTransactDlg.h"
#include "VtHomeServices.h"
#include "VtGlobal.h"
#include "FastAcctOptionFrm.h"

#include "AdjustTransactFrm.h"
#include "ApportTransactFrm.h"
#include "BalanceTransactFrm.h"
#include "CardPeriodTransactFrm.h"
#include "CardTransactFrm.h"
#include "FixTransactFrm.h"
#include "InsureTransactFrm.h"
#include "RightDebtReimburseTransactFrm.h"
#include "RightDebtTransactFrm.h"
#include "ValuableTransactFrm.h"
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
#include "FundAdjustTransactFrm.h"
#include "FundBonusTransactFrm.h"
#include "FundBuyTransactFrm.h"
#include "FundNewTransactFrm.h"
#include "FundReInvestTransactFrm.h"
#include "FundSellTransactFrm.h"
#include "FundSplitTransactFrm.h"
#include "BondAdjustTransactFrm.h"
#include "BondBonusTransactFrm.h"
#include "BondBuyTransactFrm.h"
#include "BondMatureTransactFrm.h"
#include "BondSellTransactFrm.h"
#include "BondWithDrawTransactFrm.h"
#include "OtherInveAdjustTransactFrm.h"
#include "OtherInveBuyTransactFrm.h"
#include "OtherInveInexTransactFrm.h"
#include "OtherInveReInvestTransactFrm.h"
#include "OtherInveSellTransactFrm.h"
#include "BankAdjustTransactFrm.h"
#include "BankBonusTransactFrm.h"
#include "BankBuyTransactFrm.h"
#include "BankWithDrawTransactFrm.h"
#include "GoldAdjustTransactFrm.h"
#include "GoldBonusTransactFrm.h"
#include "GoldBuyTransactFrm.h"
#include "GoldSellTransactFrm.h"
#include "TransactFrm.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtTransact.h"
#include "VtTransactSaveWork.h"
#include "VtUiServices.h"
#include "VtVclFormRelation.h"
#include "WasteBookFrm.h"
#include "SalaryFrm.h"
#include "EnterTemplateFrm.h"
#include "FastEnterOptionFrm.h"
#include "SpendBookFrm.h"
#include "InventoryFrm.h"
#include "InveBookFrm.h"

#include <memory>

namespace {

// Shared body of the two launchers. AType chooses the dialog class, while ATypeChanged tells
// InitForm whether the record is moving to a new type. False covers several outcomes alike: no
// registered class, a class that is not a transaction form, a failed InitForm, or a dialog closed
// without success.
bool RunTransactDlg(TTranType AType, TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact,
                    VtGrid *AGrid, int ASenderID, int ARow, bool ATypeChanged)
{
    // Taken ahead of every early return, so a launch that is refused also collects its work. On
    // those paths the work is dropped together with this local and is not passed to a form.
    std::function<void()> saveWork = VtTakeTransactSaveWork();
    // The lookup has two steps: the type's ordinal gives a name, and the name gives a class. For
    // example ttSecuBuy, ordinal 13, gives "TSecuBuyTransactForm", which RegisterSecuritiesDialogs
    // registered. An empty result means that nothing is registered under the name.
    const TVtFormClass formClass = GetTransactFormClass(AType);
    if (!formClass) {
        // Never another dialog in its place: that one would save the record
        // under a type it does not know.
        ShowMessageDlg(QStringLiteral("暂不能录入此类交易：") + GetTranTypeName(AType), mtInformation, mbOK);
        return false;
    }
    // Created without a parent, so this pointer is the sole owner and destroys the form on each
    // way out, including an exception that the handler below does not catch.
    std::unique_ptr<QWidget> widget(formClass(nullptr));
    // The registry also holds pages such as TWasteBookPage, so a found class need not be a
    // transaction form. A null widget ends here too, because qobject_cast gives null for null.
    auto *form = qobject_cast<TTransactForm *>(widget.get());
    if (!form)
        return false;
    // InitForm has to succeed before the form may be shown. ttNone gets this far because its empty
    // table row falls back to TAdjustTransactForm, so the class test above does not stop it.
    // Exceptions other than EVtError pass on to the caller.
    try {
        form->InitForm(ASenderType, AAction, ATransact, AGrid, ASenderID, ARow, ATypeChanged);
    } catch (const EVtError &e) {
        // The factory has no class for the type (ttNone): nothing to enter.
        ShowMessageDlg(e.Message(), mtError, mbOK);
        return false;
    }
    // Attached after InitForm has succeeded and before the modal run, since saving takes place
    // while the dialog is open. The local is moved from here and must not be used again.
    form->SetSaveWork(std::move(saveWork));
    VtExecModal(*form);
    // The answer comes from the form's own state and not from how the modal run ended. The form
    // must still exist at this point, which is why the owner is a local of this function.
    return form->Success();
}

} // namespace

// Takes the type from the caller's object, so that object must already carry the type to be
// entered.
bool ShowTransactDlg(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                     int ASenderID, int ARow)
{
    return RunTransactDlg(ATransact.TranType(), ASenderType, AAction, ATransact, AGrid, ASenderID, ARow, false);
}

bool ShowTransactDlgNewType(TTranType ANewType, TTranSenderType ASenderType, TActionState AAction,
                            TTransact &ATransact, VtGrid *AGrid, int ASenderID, int ARow)
{
    // Must precede the launch, because InitForm receives this same object and has to find the new
    // type in it. The change also stays when the launch is refused for want of a dialog, so a
    // caller that needs the old type has to keep it beforehand.
    ATransact.SetTranType(ANewType);
    return RunTransactDlg(ANewType, ASenderType, AAction, ATransact, AGrid, ASenderID, ARow, true);
}

// The securities dialogs.
static void RegisterSecuritiesDialogs(TVtClassRegistry &classes)
{
    // The text must be spelled as in kFormClasses of VtVclFormRelation.cpp. A mismatch still
    // compiles and shows up at run time, when the type is refused with the message in
    // RunTransactDlg.
    classes.RegisterClass<TSecuBuyTransactForm>(QStringLiteral("TSecuBuyTransactForm"));
    classes.RegisterClass<TSecuNewTransactForm>(QStringLiteral("TSecuNewTransactForm"));
    classes.RegisterClass<TSecuMatchTransactForm>(QStringLiteral("TSecuMatchTransactForm"));
    classes.RegisterClass<TSecuSellTransactForm>(QStringLiteral("TSecuSellTransactForm"));
    classes.RegisterClass<TSecuMatureTransactForm>(QStringLiteral("TSecuMatureTransactForm"));
    classes.RegisterClass<TRightNoUseTransactForm>(QStringLiteral("TRightNoUseTransactForm"));
    classes.RegisterClass<TSecuAdjustTransactForm>(QStringLiteral("TSecuAdjustTransactForm"));
    classes.RegisterClass<TSecuBonusTransactForm>(QStringLiteral("TSecuBonusTransactForm"));
    classes.RegisterClass<TSecuDonateTransactForm>(QStringLiteral("TSecuDonateTransactForm"));
    // One registration serves three types: the rows of ttSecuRight, ttSecuRightBuy and
    // ttSecuRightSell all name this class.
    classes.RegisterClass<TSecuRightTransactForm>(QStringLiteral("TSecuRightTransactForm"));
}

// Funds, bonds, other investments, bank products and gold.
static void RegisterInveKindDialogs(TVtClassRegistry &classes)
{
    // A new type in these groups needs both its row in kFormClasses, at the position of its
    // ordinal, and a registration here.
    classes.RegisterClass<TFundBuyTransactForm>(QStringLiteral("TFundBuyTransactForm"));
    classes.RegisterClass<TFundNewTransactForm>(QStringLiteral("TFundNewTransactForm"));
    classes.RegisterClass<TFundSellTransactForm>(QStringLiteral("TFundSellTransactForm"));
    classes.RegisterClass<TFundAdjustTransactForm>(QStringLiteral("TFundAdjustTransactForm"));
    classes.RegisterClass<TFundBonusTransactForm>(QStringLiteral("TFundBonusTransactForm"));
    classes.RegisterClass<TFundReInvestTransactForm>(QStringLiteral("TFundReInvestTransactForm"));
    classes.RegisterClass<TFundSplitTransactForm>(QStringLiteral("TFundSplitTransactForm"));
    classes.RegisterClass<TBondBuyTransactForm>(QStringLiteral("TBondBuyTransactForm"));
    classes.RegisterClass<TBondSellTransactForm>(QStringLiteral("TBondSellTransactForm"));
    classes.RegisterClass<TBondWithDrawTransactForm>(QStringLiteral("TBondWithDrawTransactForm"));
    classes.RegisterClass<TBondMatureTransactForm>(QStringLiteral("TBondMatureTransactForm"));
    classes.RegisterClass<TBondAdjustTransactForm>(QStringLiteral("TBondAdjustTransactForm"));
    classes.RegisterClass<TBondBonusTransactForm>(QStringLiteral("TBondBonusTransactForm"));
    classes.RegisterClass<TOtherInveBuyTransactForm>(QStringLiteral("TOtherInveBuyTransactForm"));
    classes.RegisterClass<TOtherInveSellTransactForm>(QStringLiteral("TOtherInveSellTransactForm"));
    classes.RegisterClass<TOtherInveAdjustTransactForm>(QStringLiteral("TOtherInveAdjustTransactForm"));
    classes.RegisterClass<TOtherInveInexTransactForm>(QStringLiteral("TOtherInveInexTransactForm"));
    classes.RegisterClass<TOtherInveReInvestTransactForm>(QStringLiteral("TOtherInveReInvestTransactForm"));
    classes.RegisterClass<TBankWithDrawTransactForm>(QStringLiteral("TBankWithDrawTransactForm"));
    classes.RegisterClass<TBankBuyTransactForm>(QStringLiteral("TBankBuyTransactForm"));
    classes.RegisterClass<TBankBonusTransactForm>(QStringLiteral("TBankBonusTransactForm"));
    classes.RegisterClass<TBankAdjustTransactForm>(QStringLiteral("TBankAdjustTransactForm"));
    classes.RegisterClass<TGoldBuyTransactForm>(QStringLiteral("TGoldBuyTransactForm"));
    classes.RegisterClass<TGoldSellTransactForm>(QStringLiteral("TGoldSellTransactForm"));
    classes.RegisterClass<TGoldAdjustTransactForm>(QStringLiteral("TGoldAdjustTransactForm"));
    classes.RegisterClass<TGoldBonusTransactForm>(QStringLiteral("TGoldBonusTransactForm"));
}

// The dialogs of the account kinds: fixed deposits, credit cards,
// valuables, insurance, receivables and debts.
static void RegisterAccountKindDialogs(TVtClassRegistry &classes)
{
    // The grouping is for the reader: the launcher finds a class by name, so neither the order
    // within a group nor the order of the groups affects it.
    classes.RegisterClass<TFixDepositTransactForm>(QStringLiteral("TFixDepositTransactForm"));
    classes.RegisterClass<TFixWithDrawTransactForm>(QStringLiteral("TFixWithDrawTransactForm"));
    classes.RegisterClass<TFixExtendTransactForm>(QStringLiteral("TFixExtendTransactForm"));
    classes.RegisterClass<TCardPayTransactForm>(QStringLiteral("TCardPayTransactForm"));
    classes.RegisterClass<TCardCashTransactForm>(QStringLiteral("TCardCashTransactForm"));
    classes.RegisterClass<TCardPeriodTransactForm>(QStringLiteral("TCardPeriodTransactForm"));
    classes.RegisterClass<TValuableBuyTransactForm>(QStringLiteral("TValuableBuyTransactForm"));
    classes.RegisterClass<TValuableSellTransactForm>(QStringLiteral("TValuableSellTransactForm"));
    classes.RegisterClass<TValuableAddTransactForm>(QStringLiteral("TValuableAddTransactForm"));
    classes.RegisterClass<TValuableAdjustTransactForm>(QStringLiteral("TValuableAdjustTransactForm"));
    classes.RegisterClass<TValuableInexTransactForm>(QStringLiteral("TValuableInexTransactForm"));
    classes.RegisterClass<TInsurePayTransactForm>(QStringLiteral("TInsurePayTransactForm"));
    classes.RegisterClass<TInsureGatherTransactForm>(QStringLiteral("TInsureGatherTransactForm"));
    classes.RegisterClass<TInsureCancelTransactForm>(QStringLiteral("TInsureCancelTransactForm"));
    classes.RegisterClass<TInsureBonusTransactForm>(QStringLiteral("TInsureBonusTransactForm"));
    classes.RegisterClass<TInsureAdjustTransactForm>(QStringLiteral("TInsureAdjustTransactForm"));
    classes.RegisterClass<TRightDebtLendTransactForm>(QStringLiteral("TRightDebtLendTransactForm"));
    classes.RegisterClass<TRightDebtBorrowTransactForm>(QStringLiteral("TRightDebtBorrowTransactForm"));
    classes.RegisterClass<TRightDebtGatherTransactForm>(QStringLiteral("TRightDebtGatherTransactForm"));
    classes.RegisterClass<TRightDebtPayTransactForm>(QStringLiteral("TRightDebtPayTransactForm"));
    classes.RegisterClass<TRightDebtPeriodGatherTransactForm>(QStringLiteral("TRightDebtPeriodGatherTransactForm"));
    classes.RegisterClass<TRightDebtPeriodPayTransactForm>(QStringLiteral("TRightDebtPeriodPayTransactForm"));
    classes.RegisterClass<TRightDebtBadDebtTransactForm>(QStringLiteral("TRightDebtBadDebtTransactForm"));
    classes.RegisterClass<TRightDebtInexTransactForm>(QStringLiteral("TRightDebtInexTransactForm"));
    classes.RegisterClass<TRightDebtPayForRepaidTransactForm>(QStringLiteral("TRightDebtPayForRepaidTransactForm"));
    classes.RegisterClass<TRightDebtReimburseTransactForm>(QStringLiteral("TRightDebtReimburseTransactForm"));
}

// The book upgrade registered first changes the names of two types, 7 (ttBalance) and 49
// (ttBadDebt), so 借款坏帐 becomes 借款坏账. Its instr test skips names without the old character, so
// running it again alters nothing.
void RegisterEntryClasses()
{
    // Quick-entry links chosen when the type tables wrote 对帐 and 借款坏帐
    // keep the names of then: they read as the types are named now.
    // (char(24080) is 帐, char(36134) 账.)
    VtRegisterBookUpgrade(
        QStringLiteral("UPDATE TypeTranFastLink SET TypeTranName=REPLACE(TypeTranName,char(24080),char(36134))"
                       " WHERE TypeTranID IN (7,49) AND instr(TypeTranName,char(24080))>0"));
    // This is the registry that GetTransactFormClass searches; the helpers below receive it by
    // reference and add to the same one.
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
    RegisterAccountKindDialogs(classes);
    // No row of kFormClasses names this class, so the launchers do not choose it for any type. The
    // same holds for the book and inventory pages registered here.
    classes.RegisterClass<TApportTransactForm>(QStringLiteral("TApportTransactForm"));
    classes.RegisterClass<TWasteBookPage>(QStringLiteral("TWasteBookPage"));
    RegisterInveKindDialogs(classes);
    classes.RegisterClass<TSpendBookPage>(QStringLiteral("TSpendBookPage"));
    classes.RegisterClass<TInventoryPage>(QStringLiteral("TInventoryPage"));
    classes.RegisterClass<TInveBookPage>(QStringLiteral("TInveBookPage"));
    // The journal gets its dialogs as one set, so the fields are filled before SetWasteBookDialogs
    // is called.
    TWasteBookDialogs journalDialogs;
    journalDialogs.Salary = [] { return ShowSalaryDlg(); };
    // Any result of the batch-entry dialog is dropped here, whereas the hook set by
    // SetVtBatchEntryDlg below returns it.
    journalDialogs.BatchEntry = [](int registerId) { ShowEnterTemplateDlg(registerId); };
    journalDialogs.FastEnterOption = [](int registerId) { return ShowFastEnterOptionDlg(registerId); };
    SetWasteBookDialogs(journalDialogs);
    SetVtBatchEntryDlg({[](int book) { return ShowEnterTemplateDlg(book); }});
    // The first handler takes a book and the second a page. Both are plain int, so swapping the
    // two would compile and open the wrong dialog.
    SetVtFastLinkOptionDlgs({[](int book) { return ShowFastEnterOptionDlg(book); },
                             [](int page) { return ShowFastAcctOptionDlg(page); }});
    // Handed over after the classes are registered, so a launch through either hook finds them.
    // The second launcher is a separate hook because it takes the new type as an extra first
    // argument and writes it into the object.
    SetVtTransactDlgLauncher(ShowTransactDlg);
    SetVtTransactDlgNewTypeLauncher(ShowTransactDlgNewType);
}
