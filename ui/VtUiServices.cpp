/*
 * Holds the main window's page host, the current page, the help topic and the registered callbacks
 * in file-level variables, and passes calls on to them. Registering a host wires its two events to
 * the handlers here: adding a page prepares it and sets the help topic, changing the page
 * activates it and makes it current. Record notices go to that current page.
 */
#include "VtUiServices.h"

#include "CommPageUnit.h"
#include "VtFormDisplay.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcUi, "vantrel.ui")

namespace {

// QPointer turns null when its object is destroyed, so a closed page or host reads as null instead
// of a dangling pointer.
QPointer<TVtPageDisplay> g_mainPageDisplay;
QPointer<TCommPage> g_currentPage;
QString g_currentTopic;
TVtHelpTopicHandler g_helpHandler;
TVtTransactDialog g_transactDialog;
TVtTransactDialogNewType g_transactDialogNewType;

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
    auto *page = qobject_cast<TCommPage *>(NewForm);
    // A widget that is not a TCommPage leaves the previous page current.
    if (!page)
        return;
    // During ActivatePage, CurrentPageForm still answers the page that was current before.
    page->ActivatePage();
    g_currentPage = page;
}

void VtMainPageAfterAddForm(QObject *Sender, QWidget *NewForm)
{
    auto *host = qobject_cast<TVtPageDisplay *>(Sender);
    if (host)
        host->Hide();
    auto *page = qobject_cast<TCommPage *>(NewForm);
    if (!page || !host)
        return;
    page->SetPageAdmin(host);
    page->SetPageTag(TPageTag(host->AddedPageTag()));
    page->SetBusinessTag(host->AddedBusinessTag());
    page->SetParamTag(host->AddedParamTag());
    page->SetLongParam(host->AddedLongParam());
    // Only adding a page changes the topic; going back to an earlier page leaves it as it is.
    g_currentTopic = page->TopicID;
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

void SetVtTransactDialogs(TVtTransactDialog show, TVtTransactDialogNewType showNewType)
{
    g_transactDialog = std::move(show);
    g_transactDialogNewType = std::move(showNewType);
}

bool VtShowTransactDialog(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                          int ASenderID, int ARow)
{
    // Calling an empty std::function throws, so the unregistered case is answered here with false.
    if (!g_transactDialog) {
        qCDebug(lcUi) << "no transaction dialogs registered; nothing opened";
        return false;
    }
    return g_transactDialog(ASenderType, AAction, ATransact, AGrid, ASenderID, ARow);
}

bool VtShowTransactDialogNewType(TTranType ANewType, TTranSenderType ASenderType, TActionState AAction,
                                 TTransact &ATransact, VtGrid *AGrid, int ASenderID, int ARow)
{
    if (!g_transactDialogNewType) {
        qCDebug(lcUi) << "no transaction dialogs registered; nothing opened";
        return false;
    }
    return g_transactDialogNewType(ANewType, ASenderType, AAction, ATransact, AGrid, ASenderID, ARow);
}

TVtHelpTopicHandler SetVtHelpTopicHandler(TVtHelpTopicHandler handler)
{
    // The old handler is moved out before it is overwritten, so the caller can put it back later.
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
