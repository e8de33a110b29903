#include "VtBrowser.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLabel>
#include <QLibraryInfo>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

bool ShownScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// A text as a script literal: the page's texts and ours never become code.
QString Literal(const QString &text)
{
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    return json.mid(1, json.size() - 2);
}

class TVtBrowserPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        // Frames may start blank; anything else outside the web (local files,
        // other schemes) is never shown.
        return ShownScheme(url) || url.toString() == QLatin1String("about:blank");
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

} // namespace

TVtBrowser::TVtBrowser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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

    auto *page = new TVtBrowserPage(FProfile, this);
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
        ++FGeneration;
        if (ok)
            emit DocumentComplete(page->url());
        else
            emit LoadFailed(page->url());
    });
    connect(page, &QWebEnginePage::windowCloseRequested, this, &TVtBrowser::WindowCloseRequested);

    FView = new QWebEngineView(this);
    FView->setPage(page);
    layout->addWidget(FView);
}

TVtBrowser::~TVtBrowser()
{
    // The page goes before its profile.
    if (FView)
        delete FView->page();
    delete FView;
}

bool TVtBrowser::EngineAvailable(QString *reason)
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        if (reason)
            *reason = QStringLiteral("内置浏览器不能启动：没有可用的图形显示。");
        return false;
    }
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

bool TVtBrowser::Navigate(const QUrl &address)
{
    if (!FView || !ShownScheme(address))
        return false;
    ++FGeneration;
    FView->setUrl(address);
    return true;
}

QUrl TVtBrowser::Address() const
{
    return FView ? FView->url() : QUrl();
}

void TVtBrowser::RunScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (!FView)
        return;
    const int generation = FGeneration;
    QPointer<TVtBrowser> self(this);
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

void TVtBrowser::SetElementValue(const QString &id, const QString &value, std::function<void(bool)> done)
{
    RunScript(QStringLiteral("(function (id, v) { var e = document.getElementById(id);"
                             " if (!e) return false; e.value = v; return true; })(%1, %2)")
                  .arg(Literal(id), Literal(value)),
              [done = std::move(done)](const QVariant &result) { done(result.toBool()); });
}

void TVtBrowser::SubmitForm(const QString &id, std::function<void(bool)> done)
{
    RunScript(QStringLiteral("(function (id) { var f = document.getElementById(id);"
                             " if (!f || !f.submit) return false; f.submit(); return true; })(%1)")
                  .arg(Literal(id)),
              [done = std::move(done)](const QVariant &result) { done(result.toBool()); });
}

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
    for (QNetworkCookie cookie : Cookies(address.host())) {
        if (cookie.domain().isEmpty())
            cookie.setDomain(address.host());
        if (jar->insertCookie(cookie) || jar->updateCookie(cookie))
            ++copied;
    }
    return copied;
}
