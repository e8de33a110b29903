/*
 * Keeps the program-wide slots that link pages to the main window, the help, the dialogs and the
 * report statements. Setters fill the slots at start-up, and the show and notify calls forward
 * through them, logging and giving up when a slot is empty. A page added to the host first gets
 * the host and its navigation values; activation then makes it the current page, which receives
 * the record notifications. Work for a dialog's save is parked in one slot for the length of a
 * single call. The slots have no locking, so calls belong on one thread.
 */
#include "VtUiServices.h"

#include "CommPageUnit.h"
#include "VtFormDisplay.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtTranProtect.h"
#include "VtTransactSaveWork.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcUi, "vantrel.ui")

namespace {

// The host and the page are not owned here. These pointers turn null by themselves when the object
// is destroyed, so the getters answer null and not a dangling address.
QPointer<TVtPageDisplay> g_mainPageDisplay;
QPointer<TCommPage> g_currentPage;
// Held as text of its own, so it outlives the page it came from: the topic can still be set while
// CurrentPageForm answers null.
QString g_currentTopic;
TVtHelpTopicHandler g_helpHandler;
TVtTransactDlgLauncher g_transactDlg;
TVtTransactDlgNewTypeLauncher g_transactDlgNewType;
// The work the next transaction dialog runs inside its save.
std::function<void()> g_transactSaveWork;
TVtAddPlanDlg g_addPlanDlg;
TVtInfoUpdateDlg g_infoUpdateDlg;
TVtAcctValueTrendSql g_acctValueTrendSql;
TVtInexRatioSql g_incomeRatioSql;
TVtInexRatioSql g_expenseRatioSql;
TVtInexCompareSql g_inexCompareSql;
TVtBalanceRatioSql g_assetRatioSql;
TVtBalanceRatioSql g_debtRatioSql;

// Puts a new handler in a slot and hands the old one back, so a caller can restore it later. The
// old value must move out first, or the assignment would destroy it. T is deduced from both
// arguments, so a builder of another type does not compile.
template <class T>
T Exchange(T &slot, T value)
{
    T previous = std::move(slot);
    slot = std::move(value);
    return previous;
}

} // namespace

void SetVtMainPageDisplay(TVtPageDisplay *host)
{
    g_mainPageDisplay = host;
    if (host) {
        host->OnChanging = VtMainPageChanging;
        host->AfterAddForm = VtMainPageAfterAddForm;
    }
}

TVtPageDisplay *VtMainPageDisplay()
{
    return g_mainPageDisplay;
}

void VtMainPageChanging(QObject *, QWidget *NewForm, bool &)
{
    // A hosted form of another class leaves the previous page and topic current.
    auto *page = qobject_cast<TCommPage *>(NewForm);
    if (!page)
        return;
    // During ActivatePage the previous page is still the current one: a record notification sent
    // from inside it goes there. If it throws, the current page and topic stay as they were.
    page->ActivatePage();
    g_currentPage = page;
    // A page shown again (后退, the tray) is the one F1 asks about.
    g_currentTopic = VtPageTopicID(page);
}

void VtMainPageAfterAddForm(QObject *Sender, QWidget *NewForm)
{
    // Sender must be the host itself. With any other sender the page gets no navigation values and
    // the topic does not change.
    auto *host = qobject_cast<TVtPageDisplay *>(Sender);
    if (host)
        host->Hide();
    auto *page = qobject_cast<TCommPage *>(NewForm);
    if (!page || !host)
        return;
    // The host's Added values belong to the addition in progress, so they are copied to the page
    // here, before it is activated. g_currentPage is left alone; VtMainPageChanging sets it.
    page->SetPageAdmin(host);
    page->SetPageTag(TPageTag(host->AddedPageTag()));
    page->SetBusinessTag(host->AddedBusinessTag());
    page->SetParamTag(host->AddedParamTag());
    page->SetLongParam(host->AddedLongParam());
    g_currentTopic = VtPageTopicID(page);
}

QString VtPageTopicID(const TCommPage *page)
{
    if (!page)
        return QString();
    // A page of one kind of a shared class names its kind's topic.
    const QString kindTopic = page->property("vtHelpTopic").toString();
    // A page that never set the property yields an empty string, which falls back to TopicID.
    return kindTopic.isEmpty() ? page->TopicID : kindTopic;
}

TCommPage *CurrentPageForm()
{
    return g_currentPage;
}

QString VtCurrentTopicID()
{
    return g_currentTopic;
}

void VtNotifyRecordAdded(int tranId)
{
    // A page destroyed since its activation reads as null here, so the ID is logged and dropped,
    // not queued for the next page.
    if (TCommPage *page = g_currentPage)
        page->RecordAdded(tranId);
    else
        qCDebug(lcUi) << "no current page; record added" << tranId << "not delivered";
}

void VtNotifyRecordChanged(int tranId)
{
    if (TCommPage *page = g_currentPage)
        page->RecordChanged(tranId);
    else
        qCDebug(lcUi) << "no current page; record changed" << tranId << "not delivered";
}

TVtHelpTopicHandler SetVtHelpTopicHandler(TVtHelpTopicHandler handler)
{
    TVtHelpTopicHandler previous = std::move(g_helpHandler);
    g_helpHandler = std::move(handler);
    return previous;
}

void ShowHelpTopic(const QString &Topic)
{
    if (g_helpHandler)
        g_helpHandler(Topic);
    else
        qCDebug(lcUi) << "no help handler; topic" << Topic << "not shown";
}

// ---------------------------------------------------------------------------
// transaction dialogs, plan editor, report statements

TVtTransactDlgLauncher SetVtTransactDlgLauncher(TVtTransactDlgLauncher launcher)
{
    return Exchange(g_transactDlg, std::move(launcher));
}

TVtTransactDlgNewTypeLauncher SetVtTransactDlgNewTypeLauncher(TVtTransactDlgNewTypeLauncher launcher)
{
    return Exchange(g_transactDlgNewType, std::move(launcher));
}

bool VtShowTransactDlg(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                       int ASenderID, int ARow)
{
    // Calling an empty std::function throws, so the slot is tested first; callers see false, the
    // same answer as for a dialog that saved nothing.
    if (!g_transactDlg) {
        qCDebug(lcUi) << "no transaction dialog registered; nothing opened";
        return false;
    }
    return g_transactDlg(ASenderType, AAction, ATransact, AGrid, ASenderID, ARow);
}

std::function<void()> VtTakeTransactSaveWork()
{
    // Exchanged with an empty function, not just moved out: a moved-from std::function is in an
    // unspecified state and might still test as set.
    return std::exchange(g_transactSaveWork, std::function<void()>());
}

bool VtShowTransactDlgSaving(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                             int ASenderID, int ARow, std::function<void()> AInSave)
{
    g_transactSaveWork = std::move(AInSave);
    bool saved = false;
    try {
        saved = VtShowTransactDlg(ASenderType, AAction, ATransact, AGrid, ASenderID, ARow);
    } catch (...) {
        // Work left in the slot would run inside the save of the next, unrelated dialog.
        g_transactSaveWork = {};
        throw;
    }
    // Empties the slot on the normal path too. If the launcher took the work, this is empty and
    // nothing more runs. If it did not, a true result runs the work below, while false (cancelled,
    // or no launcher registered) drops it.
    std::function<void()> untaken = VtTakeTransactSaveWork();
    if (saved && untaken) {
        TGlobalObject &global = VtRequireGlobal();
        VtInTrans(global, QStringLiteral("VtUiServices"), QStringLiteral("VtShowTransactDlgSaving"), untaken);
    }
    return saved;
}

bool VtShowTransactDlgNewType(TTranType ANewType, TTranSenderType ASenderType, TActionState AAction,
                              TTransact &ATransact, VtGrid *AGrid, int ASenderID, int ARow)
{
    // The new type is set by the launcher, not here, so without one ATransact keeps its old type.
    if (!g_transactDlgNewType) {
        qCDebug(lcUi) << "no transaction dialog registered; type change not opened";
        return false;
    }
    return g_transactDlgNewType(ANewType, ASenderType, AAction, ATransact, AGrid, ASenderID, ARow);
}

bool VtSayTranGone(int ATranID)
{
    if (VtTranStored(ATranID))
        return false;
    ShowMessageDlg(QStringLiteral("该记录已被删除"), mtInformation, mbOK);
    return true;
}

TVtAddPlanDlg SetVtAddPlanDlg(TVtAddPlanDlg dialog)
{
    return Exchange(g_addPlanDlg, std::move(dialog));
}

bool VtHasAddPlanDlg()
{
    return bool(g_addPlanDlg);
}

bool VtShowAddPlanDlg(TActionState APlanAction, TVtCollectionItem *AValue, bool AEventAlert, TTranType ATranType)
{
    if (!g_addPlanDlg) {
        qCDebug(lcUi) << "no plan editor registered; nothing opened";
        return false;
    }
    // AValue is passed on unchecked; the registered editor has to cope with whatever item the
    // caller gives.
    return g_addPlanDlg(APlanAction, AValue, AEventAlert, ATranType);
}

TVtInfoUpdateDlg SetVtInfoUpdateDlg(TVtInfoUpdateDlg dialog)
{
    return Exchange(g_infoUpdateDlg, std::move(dialog));
}

bool VtHasInfoUpdateDlg()
{
    return bool(g_infoUpdateDlg);
}

void VtShowInfoUpdateDlg()
{
    if (!g_infoUpdateDlg) {
        qCDebug(lcUi) << "no reference-data update dialog registered; nothing opened";
        return;
    }
    g_infoUpdateDlg();
}

TVtAcctValueTrendSql SetVtAcctValueTrendSql(TVtAcctValueTrendSql builder)
{
    return Exchange(g_acctValueTrendSql, std::move(builder));
}

// Answers a reference to the slot itself, so a later registration shows through it. Test it before
// calling: unlike the show calls, this getter neither logs nor stands in for an empty builder.
const TVtAcctValueTrendSql &VtAcctValueTrendSql()
{
    return g_acctValueTrendSql;
}

// Income and expense builders share one type, so the compiler does not notice if a registration
// swaps them.
TVtInexRatioSql SetVtIncomeRatioSql(TVtInexRatioSql builder)
{
    return Exchange(g_incomeRatioSql, std::move(builder));
}

TVtInexRatioSql SetVtExpenseRatioSql(TVtInexRatioSql builder)
{
    return Exchange(g_expenseRatioSql, std::move(builder));
}

TVtInexCompareSql SetVtInexCompareSql(TVtInexCompareSql builder)
{
    return Exchange(g_inexCompareSql, std::move(builder));
}

// Asset and debt builders share a type as well; the setter's name alone tells them apart.
TVtBalanceRatioSql SetVtAssetRatioSql(TVtBalanceRatioSql builder)
{
    return Exchange(g_assetRatioSql, std::move(builder));
}

TVtBalanceRatioSql SetVtDebtRatioSql(TVtBalanceRatioSql builder)
{
    return Exchange(g_debtRatioSql, std::move(builder));
}

const TVtInexRatioSql &VtIncomeRatioSql()
{
    return g_incomeRatioSql;
}

const TVtInexRatioSql &VtExpenseRatioSql()
{
    return g_expenseRatioSql;
}

const TVtInexCompareSql &VtInexCompareSql()
{
    return g_inexCompareSql;
}

const TVtBalanceRatioSql &VtAssetRatioSql()
{
    return g_assetRatioSql;
}

const TVtBalanceRatioSql &VtDebtRatioSql()
{
    return g_debtRatioSql;
}
