/*
 * Embeds a Qt WebEngine page in a widget and lets the program read and operate that page by
 * script. The constructor either builds profile, address row and view, or leaves a label with the
 * reason why the engine cannot start; FView tells later calls which of the two happened. Navigate
 * opens http and https addresses, and the engine's load signals come back as DocumentComplete or
 * LoadFailed. FGeneration links loads with script answers: it moves on when a load starts or ends,
 * and an answer asked for under an earlier count is dropped. Cookies the in-memory profile reports
 * are mirrored in FCookies for copying to a network cookie jar.
 */
#include "VtBrowser.h"

#include "VtDialogs.h"
#include "VtTheme.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

// Both Navigate and the page's own navigation filter ask here, so the two agree on what may open.
// An empty address has no scheme and is refused.
bool ShownScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// A text as a script literal: the page's texts and ours never become code.
QString Literal(const QString &text)
{
    // The text travels inside an array, whose brackets are then cut off: a"b is serialised as
    // ["a\"b"] and leaves "a\"b", quotes and escapes included. The result is put into a script
    // without further quoting.
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    return json.mid(1, json.size() - 2);
}

class TVtBrowserPage : public QWebEnginePage
{
public:
    TVtBrowserPage(QWebEngineProfile *profile, TVtBrowser *browser) : QWebEnginePage(profile, browser), FBrowser(browser)
    {
    }

protected:
    // False drops the request and the current document stays. Type and main-frame flag are
    // ignored, so the top page and its frames follow the same rule.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        // Frames may start blank; anything else outside the web (local files,
        // other schemes) is never shown.
        return ShownScheme(url) || url.toString() == QLatin1String("about:blank");
    }
    // Null refuses the new window, so a link or script that asks for one opens nothing.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    // A page's dialogs say which site speaks, so a page cannot pass its
    // words off as the program's; and they are bounded.
    void javaScriptAlert(const QUrl &origin, const QString &message) override
    {
        // Alert, confirm and prompt share one counter in the browser. It must be asked before the
        // dialog opens, as the call itself counts the dialog.
        if (FBrowser->PageDialogAllowed(origin))
            ShowMessageDlg(FromSite(origin) + message, mtInformation, mbOK);
    }
    bool javaScriptConfirm(const QUrl &origin, const QString &message) override
    {
        // A suppressed question reaches the page as Cancel, and the short circuit keeps the box
        // from opening.
        return FBrowser->PageDialogAllowed(origin)
            && ShowMessageDlg(FromSite(origin) + message, mtConfirmation, mbOK | mbCancel) == mrOk;
    }
    bool javaScriptPrompt(const QUrl &origin, const QString &message, const QString &value, QString *result) override
    {
        if (!FBrowser->PageDialogAllowed(origin))
            return false;
        bool ok = false;
        const QString text = QInputDialog::getText(FBrowser->window(), QStringLiteral("网页消息"),
                                                   FromSite(origin) + message, QLineEdit::Normal, value, &ok);
        // The page's result is written on OK alone; after Cancel the page gets no text.
        if (ok && result)
            *result = text;
        return ok;
    }

private:
    static QString FromSite(const QUrl &origin)
    {
        // An origin without a host is named by its whole address. Callers append the message after
        // arg() has run, so a %1 in the page's words stays plain text.
        return QStringLiteral("来自网页“%1”的消息：\n").arg(origin.host().isEmpty() ? origin.toString() : origin.host());
    }

    // Not owned: the browser is the page's parent and deletes it in its own destructor.
    TVtBrowser *FBrowser;
};

} // namespace

TVtBrowser::TVtBrowser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A failed check fills FUnavailable, which becomes the label's text. Returning here leaves
    // FView null, the state that Page, Navigate, Address and RunScript test for.
    if (!EngineAvailable(&FUnavailable)) {
        auto *label = new QLabel(FUnavailable, this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
        return;
    }
    // A profile without a storage name keeps everything in memory only.
    FProfile = new QWebEngineProfile(this);
    FProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    FProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineCookieStore *cookies = FProfile->cookieStore();
    // The cookie store reports by signal, so the list is kept up to date here. Identity is name,
    // domain and path: sid=1 followed by sid=2 for the same site and path leaves one entry, sid=2.
    connect(cookies, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie &cookie) {
        for (qsizetype i = 0; i < FCookies.size(); ++i) {
            if (FCookies.at(i).hasSameIdentifier(cookie)) {
                FCookies[i] = cookie;
                return;
            }
        }
        FCookies.append(cookie);
    });
    connect(cookies, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie &cookie) {
        FCookies.removeIf([&](const QNetworkCookie &c) { return c.hasSameIdentifier(cookie); });
    });
    connect(FProfile, &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadRequest *download) {
        download->cancel();
    });

    // Where the user is: the address and whether the connection is secure.
    auto *where = new QHBoxLayout;
    where->setContentsMargins(0, 0, 0, 0);
    FSecurity = new QLabel(this);
    FSecurity->setObjectName(QStringLiteral("lblsecurity"));
    FAddress = new QLineEdit(this);
    FAddress->setObjectName(QStringLiteral("edtaddress"));
    // The address can be selected and copied but not typed over, and click focus keeps the field
    // out of the Tab order.
    FAddress->setReadOnly(true);
    FAddress->setFocusPolicy(Qt::ClickFocus);
    where->addWidget(FSecurity);
    where->addWidget(FAddress, 1);
    layout->addLayout(where);

    auto *page = new TVtBrowserPage(FProfile, this);
    // The refusal is given at once, without a question to the user. The page is also the
    // connection's context, so the captured pointer cannot outlive it.
    connect(page, &QWebEnginePage::featurePermissionRequested, page,
            [page](const QUrl &origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(page, &QWebEnginePage::fileSystemAccessRequested, page,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::registerProtocolHandlerRequested, page,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::fullScreenRequested, page,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::loadStarted, this, [this] { ++FGeneration; });
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
        // The count must rise before the signal goes out: a slot of DocumentComplete that starts a
        // script then does so under the new count and gets its answer. A script sent while the
        // page was still loading loses its answer here.
        ++FGeneration;
        if (ok)
            emit DocumentComplete(page->url());
    });
    // A load the next one replaced (stopped) is no failure.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            emit LoadFailed(info.url(), LoadFailedText(info));
    });
    // Following the page's own signal keeps the row right for links and redirects too, not just
    // for Navigate.
    connect(page, &QWebEnginePage::urlChanged, this, &TVtBrowser::ShowAddress);
    connect(page, &QWebEnginePage::windowCloseRequested, this, &TVtBrowser::WindowCloseRequested);

    FView = new QWebEngineView(this);
    FView->setPage(page);
    layout->addWidget(FView, 1);
    ShowAddress(QUrl());
}

// ShowAddress compares this text to choose its tooltip, so a changed wording has to change there
// as well. Other schemes give an empty text, which hides the label.
QString TVtBrowser::SecurityText(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return QStringLiteral("安全连接");
    if (scheme == QLatin1String("http"))
        return QStringLiteral("不安全连接");
    return QString();
}

void TVtBrowser::ShowAddress(const QUrl &address)
{
    const QString mark = SecurityText(address);
    FSecurity->setText(mark);
    FSecurity->setVisible(!mark.isEmpty());
    VtSetTextRole(FSecurity, address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
                                 ? QStringLiteral("secondary")
                                 : QStringLiteral("warning"));
    FSecurity->setToolTip(mark == QStringLiteral("安全连接")
                              ? QStringLiteral("与此网站的连接经过加密（https），证书已验证。")
                              : QStringLiteral("与此网站的连接没有加密（http），请勿在此输入密码。"));
    // Never a user name or password the address may carry.
    const QString shown = address.isEmpty() ? QString() : address.toDisplayString(QUrl::RemoveUserInfo);
    FAddress->setText(shown);
    // A long address is shown from its start, where scheme and host stand, not from its end.
    FAddress->setCursorPosition(0);
    FAddress->setToolTip(shown);
}

QString TVtBrowser::LoadFailedText(const QWebEngineLoadingInfo &info)
{
    const QUrl url = info.url();
    const QString site = url.host().isEmpty() ? url.toDisplayString(QUrl::RemoveUserInfo) : url.host();
    // The error domain picks the sentence. For HTTP errors the code is the server's status, so a
    // missing page reads "HTTP 404".
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        return QStringLiteral("网站“%1”的安全证书不可信，已拒绝连接。").arg(site);
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return QStringLiteral("找不到网站“%1”，请检查网址和网络连接。").arg(site);
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        return QStringLiteral("无法连接网站“%1”，请检查网络连接后重试。").arg(site);
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return QStringLiteral("网站“%1”返回错误（HTTP %2）。").arg(site).arg(info.errorCode());
    default:
        return QStringLiteral("网页“%1”未能打开。").arg(site);
    }
}

// Lets MaxPageDialogs dialogs through, then asks the user before the next one. Navigate resets the
// count; a page that moves itself to another address keeps it.
bool TVtBrowser::PageDialogAllowed(const QUrl &origin)
{
    if (FDialogsStopped)
        return false;
    if (FPageDialogs >= MaxPageDialogs) {
        const QString site = origin.host().isEmpty() ? origin.toString() : origin.host();
        const int answer = ShowMessageDlg(
            QStringLiteral("网页“%1”已连续弹出%2个对话框。\n要阻止此网页继续弹出对话框吗？").arg(site).arg(FPageDialogs),
            mtConfirmation, mbYes | mbNo);
        // An answer other than No blocks further dialogs. The signal goes out once per block,
        // because later calls stop at the first test.
        if (answer != mrNo) {
            FDialogsStopped = true;
            emit PageDialogsStopped();
            return false;
        }
        // After No the count restarts, and the dialog that prompted the question is counted as the
        // first of the new series.
        FPageDialogs = 0;
    }
    ++FPageDialogs;
    return true;
}

// Left to QObject, the children would be deleted in the order they were created, which puts the
// profile ahead of the page.
TVtBrowser::~TVtBrowser()
{
    // The page goes before its profile.
    if (FView)
        delete FView->page();
    delete FView;
}

// Needs no engine object, so it can be asked before one is created. The reason may be null and is
// left untouched on success.
bool TVtBrowser::EngineAvailable(QString *reason)
{
    // Platforms that draw to no screen, such as offscreen, fail here. The prefix test also takes
    // in variants such as wayland-egl.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        if (reason)
            *reason = QStringLiteral("内置浏览器不能启动：没有可用的图形显示。");
        return false;
    }
    // The environment variable wins over Qt's own directory. A helper that is missing fails the
    // test below just as one without execute permission does.
    const QString helper = qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH")
        ? qEnvironmentVariable("QTWEBENGINEPROCESS_PATH")
        : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    if (!QFileInfo(helper).isExecutable()) {
        if (reason)
            *reason = QStringLiteral("内置浏览器不能启动：找不到浏览器的辅助程序。");
        return false;
    }
    return true;
}

QWebEnginePage *TVtBrowser::Page() const
{
    return FView ? FView->page() : nullptr;
}

// True means that the load was requested, not that it succeeded. On false the current page, the
// count and the dialog state are unchanged.
bool TVtBrowser::Navigate(const QUrl &address)
{
    if (!FView || !ShownScheme(address))
        return false;
    // The engine reports the start of the load later; counting here already drops answers about
    // the old document that arrive in between.
    ++FGeneration;
    // The program's own step: the page it goes to may speak again.
    FPageDialogs = 0;
    FDialogsStopped = false;
    FView->setUrl(address);
    return true;
}

QUrl TVtBrowser::Address() const
{
    return FView ? FView->url() : QUrl();
}

// Returns at once; the answer comes later through done. Without an engine, or when the document
// has changed meanwhile, done is not called, so a caller must not depend on it to finish its work.
void TVtBrowser::RunScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (!FView)
        return;
    const int generation = FGeneration;
    // The answer may arrive after the widget is gone, so the callback holds a guarded pointer and
    // tests it before reading the count.
    QPointer<TVtBrowser> self(this);
    // The application world shares the document with the page but not its script variables, so
    // functions the page has redefined do not affect ours.
    FView->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                 [self, generation, done = std::move(done)](const QVariant &result) {
                                     if (self && self->FGeneration == generation && done)
                                         done(result);
                                 });
}

void TVtBrowser::ReadBodyText(std::function<void(const QString &)> done)
{
    RunScript(QStringLiteral("document.body ? document.body.innerText : ''"),
              [done = std::move(done)](const QVariant &result) { done(result.toString()); });
}

// An empty id takes the first table of the document. A missing table gives nullopt, while a table
// without rows gives an empty list. Merged cells appear once, so rows may differ in length.
void TVtBrowser::ReadTable(const QString &id, std::function<void(const TTableRows &)> done)
{
    const QString script = QStringLiteral(
        "(function (id) {"
        "  var t = id ? document.getElementById(id) : document.getElementsByTagName('table')[0];"
        "  if (!t || !t.rows) return null;"
        "  var rows = [];"
        "  for (var i = 0; i < t.rows.length; i++) {"
        "    var cells = [], r = t.rows[i];"
        "    for (var j = 0; j < r.cells.length; j++) cells.push(r.cells[j].innerText);"
        "    rows.push(cells);"
        "  }"
        "  return rows;"
        "})(%1)")
                               .arg(Literal(id));
    RunScript(script, [done = std::move(done)](const QVariant &result) {
        // The script's null for a missing table is not a list, and this test turns it into
        // nullopt.
        if (result.typeId() != QMetaType::QVariantList) {
            done(std::nullopt);
            return;
        }
        QList<QStringList> rows;
        for (const QVariant &row : result.toList()) {
            QStringList cells;
            for (const QVariant &cell : row.toList())
                cells << cell.toString().trimmed();
            rows << cells;
        }
        done(rows);
    });
}

// Answers false when no element has the id. Setting the value by script fires no input or change
// event in the page. Both literals go in through one arg() call, so a %2 inside the id is not
// replaced by the value.
void TVtBrowser::SetElementValue(const QString &id, const QString &value, std::function<void(bool)> done)
{
    RunScript(QStringLiteral("(function (id, v) { var e = document.getElementById(id);"
                             " if (!e) return false; e.value = v; return true; })(%1, %2)")
                  .arg(Literal(id), Literal(value)),
              [done = std::move(done)](const QVariant &result) { done(result.toBool()); });
}

// Submitting by script bypasses the form's submit handler and its field validation. The load that
// follows raises FGeneration, so done may be skipped if that load is reported before the answer.
void TVtBrowser::SubmitForm(const QString &id, std::function<void(bool)> done)
{
    RunScript(QStringLiteral("(function (id) { var f = document.getElementById(id);"
                             " if (!f || !f.submit) return false; f.submit(); return true; })(%1)")
                  .arg(Literal(id)),
              [done = std::move(done)](const QVariant &result) { done(result.toBool()); });
}

// Looks in the title attribute, not in the visible caption, and clicks the first match in document
// order. Part of the title is enough and letter case counts: "Export" finds "Export list" but not
// "export list".
void TVtBrowser::ClickAnchorByTitle(const QString &text, std::function<void(bool)> done)
{
    RunScript(QStringLiteral("(function (t) { var all = document.getElementsByTagName('*');"
                             " for (var i = 0; i < all.length; i++) {"
                             "   var e = all[i];"
                             "   if (e.tagName === 'A' && (e.getAttribute('title') || '').indexOf(t) >= 0) {"
                             "     e.click(); return true; } }"
                             " return false; })(%1)")
                  .arg(Literal(text)),
              [done = std::move(done)](const QVariant &result) { done(result.toBool()); });
}

QList<QNetworkCookie> TVtBrowser::Cookies(const QString &host) const
{
    QList<QNetworkCookie> cookies;
    const QString wanted = host.toLower();
    for (const QNetworkCookie &cookie : FCookies) {
        QString domain = cookie.domain().toLower();
        if (domain.startsWith(QLatin1Char('.')))
            domain.remove(0, 1);
        if (domain.isEmpty() || wanted == domain || wanted.endsWith(QLatin1Char('.') + domain))
            cookies << cookie;
    }
    return cookies;
}

int TVtBrowser::CopyCookiesTo(QNetworkCookieJar *jar, const QUrl &address) const
{
    int copied = 0;
    // Works on a copy, so filling in the domain leaves FCookies unchanged. The jar picks cookies
    // for a request by domain, hence the address's host where none is given.
    for (QNetworkCookie cookie : Cookies(address.host())) {
        if (cookie.domain().isEmpty())
            cookie.setDomain(address.host());
        // The update is tried when the insert is refused; a cookie the jar takes neither way is
        // left out of the returned count.
        if (jar->insertCookie(cookie) || jar->updateCookie(cookie))
            ++copied;
    }
    return copied;
}
