// The web browser of a plug-in form: a view over a profile of its own that
// keeps nothing on disk (no cookies, cache or history outlive the form), one
// per form. It shows only http and https pages; permission requests
// (camera, location, notifications, ...), downloads and new windows are
// refused. It reports the end of each main-frame load with the page's address
// (DocumentComplete) and the page's request to close its window.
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

class QNetworkCookieJar;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

class TVtBrowser : public QWidget, public TVtBrowserPort
{
    Q_OBJECT
public:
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

signals:
    void DocumentComplete(const QUrl &address);
    void LoadFailed(const QUrl &address);
    void WindowCloseRequested();

private:
    void RunScript(const QString &script, std::function<void(const QVariant &)> done);

    QWebEngineProfile *FProfile = nullptr;
    QWebEngineView *FView = nullptr;
    QString FUnavailable;
    QList<QNetworkCookie> FCookies;
    // Counts the page's loads; an answer is given only to the load it asked.
    int FGeneration = 0;
};
