// The web browser of a plug-in form: a view over a profile of its own that
// keeps nothing on disk (no cookies, cache or history outlive the form), one
// per form. It shows only http and https pages; permission requests
// (camera, location, notifications, ...), downloads and new windows are
// refused. It reports the end of each main-frame load with the page's address
// (DocumentComplete), a load that failed with a sentence saying why
// (LoadFailed: a refused certificate, no such site, no connection, ...) and
// the page's request to close its window.
//
// Above the page a line shows where the user is: the address (never a user
// name or password it may carry) and whether the connection is secure
// (https) or not. A page's own dialogs (alert, confirm, prompt) name the site
// they come from; after MaxPageDialogs of them in a row the user is asked
// whether to stop them, and a stopped page shows none until the program
// navigates again.
//
// The script helpers run in a world of their own, apart from the page's
// scripts, and answer through a callback; an answer that arrives after the
// page moved on is dropped, so a step never acts on a page no longer shown.
//
// The engine needs a display and its helper process. Where either is missing
// Available() is false: the view is never created, Navigate fails and
// UnavailableText() says why, for the form's status line.
#pragma once

#include "VtBrowserPort.h"

#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QNetworkCookieJar;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

class TVtBrowser : public QWidget, public TVtBrowserPort
{
    Q_OBJECT
public:
    // Dialogs a page may show before the user is asked to stop them.
    static constexpr int MaxPageDialogs = 3;

    explicit TVtBrowser(QWidget *parent = nullptr);
    ~TVtBrowser() override;

    // Whether the engine can run in this session (a display, its helper).
    static bool EngineAvailable(QString *reason = nullptr);
    bool Available() const { return FView != nullptr; }
    QString UnavailableText() const { return FUnavailable; }

    bool Navigate(const QUrl &address) override;
    QUrl Address() const;
    void ReadBodyText(std::function<void(const QString &)> done) override;
    void ReadTable(const QString &id, std::function<void(const TTableRows &)> done) override;
    void SetElementValue(const QString &id, const QString &value, std::function<void(bool)> done) override;
    void SubmitForm(const QString &id, std::function<void(bool)> done) override;
    void ClickAnchorByTitle(const QString &text, std::function<void(bool)> done) override;

    // The cookies the pages set for the host (its own and its domains').
    QList<QNetworkCookie> Cookies(const QString &host) const;
    // Copies them into a cookie jar, so requests outside the browser carry
    // the login made in it.
    int CopyCookiesTo(QNetworkCookieJar *jar, const QUrl &address) const;

    QWebEnginePage *Page() const;

    // The address line and its security mark (null without the engine).
    QLineEdit *AddressLine() const { return FAddress; }
    QLabel *SecurityMark() const { return FSecurity; }
    // What the security mark says of an address.
    static QString SecurityText(const QUrl &address);
    // The sentence for a failed load.
    static QString LoadFailedText(const QWebEngineLoadingInfo &info);

    // Asked by the page before each of its dialogs: false when it must not
    // show (the user stopped the page's dialogs).
    bool PageDialogAllowed(const QUrl &origin);
    bool DialogsStopped() const { return FDialogsStopped; }

signals:
    void DocumentComplete(const QUrl &address);
    void LoadFailed(const QUrl &address, const QString &reason);
    // The user stopped the page's dialogs.
    void PageDialogsStopped();
    void WindowCloseRequested();

private:
    void RunScript(const QString &script, std::function<void(const QVariant &)> done);
    void ShowAddress(const QUrl &address);

    QWebEngineProfile *FProfile = nullptr;
    QWebEngineView *FView = nullptr;
    QLineEdit *FAddress = nullptr;
    QLabel *FSecurity = nullptr;
    QString FUnavailable;
    // The page's dialogs since the program last navigated or the user let
    // them go on.
    int FPageDialogs = 0;
    bool FDialogsStopped = false;
    QList<QNetworkCookie> FCookies;
    // Counts the page's loads; an answer is given only to the load it asked.
    int FGeneration = 0;
};
