// The web capture of 中国建设银行's account details, one state machine per
// run: the user logs in on the bank's own page; the page after login leads to
// the query frame; its second completion fills in the range and submits the
// query; each result page's table is read and its "下一页" link followed until
// the last page, whose reading hands the document back.
//
// Each step is advanced by a main-frame load (DocumentComplete) or by the
// answer of a script the step ran. An answer that arrives after the page has
// moved on belongs to a page no longer shown and is dropped.
#pragma once

#include "VtBrowserPort.h"
#include "VtCcbRows.h"

#include <QUrl>
#include <functional>
#include <memory>

class TCcbCapture
{
public:
    enum TStep {
        csIdle,      // not started, or stopped by an error
        csLogin,     // the login page is shown; the user logs in
        csQueryFrame, // the query frame is loading
        csQuerying,  // the query was submitted
        csReading,   // result pages are read
        csFinished,  // the document was handed back
    };

    // site: the bank's account-service site ("https://host"), a setting.
    TCcbCapture(TVtBrowserPort &browser, const QUrl &site);

    // The login button: a fresh document for the range, the query count
    // reset, the login page shown. Pressing it again starts over.
    void Start(const TDateTime &from, const TDateTime &end);
    // A main-frame load ended at the address.
    void DocumentComplete(const QUrl &address);

    TStep Step() const { return FStep; }
    // How often the query frame completed since the last login.
    int QueryFalse() const { return FQueryFalse; }
    const TDetailXmlWriter *Detail() const { return FDetail.get(); }

    // The whole document once the last result page is read.
    std::function<void(const QString &detailXml)> OnFinished;
    // A failure, as the status line shows it; the capture stops.
    std::function<void(const QString &status)> OnFailed;

private:
    QUrl Address(const QString &path, const QString &query = QString()) const;
    void OpenQueryFrame();
    void OpenQuery();
    void ParseHtml();
    void ReadResultTable(int page);
    void NextPage(int page);
    void Fail(const QString &status);
    // Whether an answer still belongs to the page shown.
    bool Current(int page) const { return page == FPage && FStep != csIdle && FStep != csFinished; }

    TVtBrowserPort &FBrowser;
    QUrl FSite;
    TDetailRange FRange;
    std::unique_ptr<TDetailXmlWriter> FDetail;
    TStep FStep = csIdle;
    int FQueryFalse = 0;
    int FPage = 0;
};
