/*
 * Leads a browser through 建行's pages and collects the records of the result pages in one detail
 * document. Start opens the login page; from then on each completed page picks the next step by
 * its address: query frame, date form, result table, next page. Browser answers arrive through
 * callbacks, which carry the page count of their request and give up when Current refuses it. The
 * run ends in OnFinished with the document's text or in OnFailed with a message.
 */
#include "VtCcbCapture.h"

#include "VtError.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCcbCapture, "vantrel.plugins.ccb")

TCcbCapture::TCcbCapture(TVtBrowserPort &browser, const QUrl &site) : FBrowser(browser), FSite(site) {}

QUrl TCcbCapture::Address(const QString &path, const QString &query) const
{
    QUrl url = FSite;
    url.setPath(path);
    url.setQuery(query);
    return url;
}

void TCcbCapture::Start(const TDateTime &from, const TDateTime &end)
{
    // Counting up here too makes answers still due from an earlier run stale.
    ++FPage;
    FRange = {from, end};
    FQueryFalse = 0;
    // Made once per run, so the rows of successive result pages gather in the same document.
    FDetail = std::make_unique<TDetailXmlWriter>(dskBank, VtCcbBankName(), from, end);
    FStep = csLogin;
    FBrowser.Navigate(Address(QStringLiteral("/accounts/login_savings_ope.gsp")));
}

void TCcbCapture::DocumentComplete(const QUrl &address)
{
    // Counted before any test, since even a page that is ignored has replaced the one a pending
    // answer belongs to.
    ++FPage;
    if (FStep == csIdle || FStep == csFinished)
        return;
    // Only the bank's own pages lead the capture on: a page of another host
    // (or the bank's address over plain http) whose address merely names the
    // bank's paths is never read as the bank's records.
    if (address.scheme().compare(FSite.scheme(), Qt::CaseInsensitive) != 0
        || address.host().compare(FSite.host(), Qt::CaseInsensitive) != 0
        || address.port(FSite.scheme() == QLatin1String("http") ? 80 : 443)
               != FSite.port(FSite.scheme() == QLatin1String("http") ? 80 : 443)) {
        // The query is left out of the log.
        qCWarning(lcCcbCapture).noquote() << "a page of another origin, not read:" << address.toString(QUrl::RemoveQuery);
        return;
    }
    const QString text = address.toString();
    if (text.contains(QStringLiteral("main_savings_ope.gsp")))
        OpenQueryFrame();
    if (text.contains(QStringLiteral("list_savings_ope.gsp?query=false"))) {
        // Only the second completion opens the query; a third does not submit it again. Start
        // resets the count.
        if (++FQueryFalse == 2)
            OpenQuery();
    }
    if (text.contains(QStringLiteral("list_savings_ope.gsp")) && !text.contains(QStringLiteral("?query=false"))
        && !text.contains(QStringLiteral("#this")))
        ParseHtml();
}

void TCcbCapture::OpenQueryFrame()
{
    FStep = csQueryFrame;
    FBrowser.Navigate(Address(QStringLiteral("/accounts/list_savings_ope.gsp"), QStringLiteral("query=false")));
}

void TCcbCapture::OpenQuery()
{
    const int page = FPage;
    const QString from = FRange.From.Date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = FRange.End.Date().toString(QStringLiteral("yyyy-MM-dd"));
    // The calls are nested so that the end date waits for the answer to the start date, and the
    // submit for both.
    FBrowser.SetElementValue(QStringLiteral("q_from_date"), from, [this, page, end](bool) {
        if (!Current(page))
            return;
        FBrowser.SetElementValue(QStringLiteral("q_to_date"), end, [this, page](bool) {
            if (!Current(page))
                return;
            // The submit's answer may never come: the page it leaves drops it.
            FStep = csQuerying;
            FBrowser.SubmitForm(QStringLiteral("dcclistform"), [](bool) {});
        });
    });
}

void TCcbCapture::ParseHtml()
{
    FStep = csReading;
    const int page = FPage;
    FBrowser.ReadBodyText([this, page](const QString &body) {
        // A page without "摘要" is passed over, and the capture waits for the next completed page.
        if (!Current(page) || !body.contains(QStringLiteral("摘要")))
            return;
        ReadResultTable(page);
    });
}

void TCcbCapture::ReadResultTable(int page)
{
    FBrowser.ReadTable(QStringLiteral("t_data"), [this, page](const TVtBrowserPort::TTableRows &rows) {
        if (!Current(page) || !rows)
            return;
        try {
            // A table without records is passed over: neither next page nor end.
            if (!VtCcbWriteTable(*rows, clLong, FRange, *FDetail))
                return;
        } catch (const std::exception &e) {
            Fail(QStringLiteral("解析数据时发生错误：") + VtExceptionMessage(e));
            return;
        }
        NextPage(page);
    });
}

void TCcbCapture::NextPage(int page)
{
    // A successful click loads another result page, which comes back through DocumentComplete to
    // ParseHtml; without a link to click, the run is complete.
    FBrowser.ClickAnchorByTitle(QStringLiteral("下一页"), [this, page](bool clicked) {
        if (!Current(page) || clicked)
            return;
        FStep = csFinished;
        if (OnFinished)
            OnFinished(FDetail->ToText());
    });
}

void TCcbCapture::Fail(const QString &status)
{
    // Set before the handler runs, so that a handler calling Start does not have its new step
    // overwritten. Pages completed while idle are ignored.
    FStep = csIdle;
    if (OnFailed)
        OnFailed(status);
}
